// The base form inside a test host: creation and the sub-window rule, activation and looks,
// blocked windows, the key preview, help, and closing.
#include "support/LurFormFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/vcl/FormMessages.h"
#include "support/WidgetProbe.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace lurax::test {
namespace {

using LurForm = LurFormFixture;

TEST_F(LurForm, CreationRegistersOwnedWindowsInFrontAfterTheBaseSteps) {
    auto* a = Make<TProbeForm>();
    auto* b = Make<TProbeForm>();
    EXPECT_EQ(b->SerialNo(), a->SerialNo() + 1);
    ASSERT_EQ(host->GetChildCount(), 2);
    EXPECT_EQ(host->GetChild(0), b);
    EXPECT_EQ(b->parentWidget(), host->ClientPanel());
    // FormCreate ran after the base steps: registered, default limits, centred at 300 x 200.
    EXPECT_TRUE(b->sawRegistered);
    EXPECT_EQ(b->geometry(), QRect(250, 200, 300, 200));
    EXPECT_EQ(b->MinWidth(), 300);
    EXPECT_EQ(b->MinHeight(), 200);

    // A window without an owner takes no part.
    std::unique_ptr<TProbeForm> loose(TLurForm::Create<TProbeForm>(nullptr));
    EXPECT_EQ(host->GetChildCount(), 2);
    EXPECT_FALSE(loose->sawRegistered);
    EXPECT_EQ(loose->parentWidget(), nullptr);
}

TEST_F(LurForm, FirstShowWorkWaitsForTheQueueUnlessShownNow) {
    auto* a = Make<TProbeForm>();
    a->show();
    EXPECT_EQ(a->initCalls, 0);
    QCoreApplication::sendPostedEvents(a, FormMsg::FormInit);
    EXPECT_EQ(a->initCalls, 1);
    EXPECT_EQ(a->sourceChanged, 1);  // the show tells the window the transfer-source state

    auto* b = Make<TProbeForm>();
    b->ShowNow();
    EXPECT_EQ(b->initCalls, 1);
    EXPECT_FALSE(b->ShowingNow());
    QCoreApplication::sendPostedEvents(b, FormMsg::FormInit);
    EXPECT_EQ(b->initCalls, 1);
}

TEST_F(LurForm, OneSubWindowPerOwner) {
    auto* owner = Show(Make<TProbeForm>());
    auto* sub = Show(Make<TProbeForm>(owner));
    EXPECT_EQ(owner->SubForm(), sub);
    EXPECT_EQ(sub->ParentForm(), owner);
    try {
        Make<TOtherForm>(owner);
        FAIL() << "a second sub-window was created";
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.Message(),
            "TOtherForm.Create - próba utworzenia drugiego podokna przed zamknięciem poprzedniego (TProbeForm)"_cp);
    }
    EXPECT_EQ(host->GetChildCount(), 2);
    EXPECT_EQ(owner->SubForm(), sub);

    // A loose sub-window gives way to the next one.
    sub->LooseSubForm = true;
    QPointer<TLurForm> old(sub);
    auto* next = Make<TOtherForm>(owner);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(owner->SubForm(), next);
    EXPECT_EQ(host->GetChildCount(), 2);
}

TEST_F(LurForm, ClosingFreesTheWindowAndItsSubWindow) {
    auto* owner = Show(Make<TProbeForm>());
    owner->closeAction = caHide;  // a handler that asks only to hide
    QPointer<TLurForm> o(owner), s(Show(Make<TProbeForm>(owner)));
    owner->close();
    FlushDeletes();
    EXPECT_TRUE(o.isNull());
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(host->GetChildCount(), 0);

    // A window that refuses stays.
    auto* stubborn = Show(Make<TProbeForm>());
    stubborn->closeAction = caNone;
    QPointer<TLurForm> keep(stubborn);
    stubborn->close();
    FlushDeletes();
    EXPECT_FALSE(keep.isNull());
}

// The focus leaving a window that goes reaches no handler of the derived window, which is
// already destroyed when the host activates the next one.
TEST_F(LurForm, AWindowGoingSendsNoFocusEventsToItsControls) {
    struct TZEdycja : TProbeForm {
        QLineEdit* ed = nullptr;
        std::vector<std::string>* log = nullptr;
        ~TZEdycja() override { log->push_back("destroyed"); }
    };
    std::vector<std::string> log;
    Show(Make<TProbeForm>());
    auto* f = Show(Make<TZEdycja>());
    f->log = &log;
    struct TSluchacz : QLineEdit {
        std::vector<std::string>* log = nullptr;
        using QLineEdit::QLineEdit;
        void focusOutEvent(QFocusEvent* e) override {
            log->push_back("focus out");
            QLineEdit::focusOutEvent(e);
        }
    };
    auto* ed = new TSluchacz(f);
    ed->log = &log;
    ed->show();
    QApplication::setActiveWindow(host.get());
    ed->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ed->hasFocus());
    delete f;
    EXPECT_EQ(log, std::vector<std::string>{"destroyed"});
}

TEST_F(LurForm, ClosingASubWindowActivatesItsOwner) {
    auto* a = Show(Make<TProbeForm>());
    auto* other = Show(Make<TProbeForm>());
    auto* sub = Show(Make<TProbeForm>(a));
    EXPECT_TRUE(sub->Active());
    EXPECT_FALSE(other->Active());
    sub->close();
    FlushDeletes();
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(a->Blocked());
    EXPECT_EQ(host->GetChild(0), a);
}

TEST_F(LurForm, ActivationOrderAndLooks) {
    auto* a = Show(Make<TProbeForm>());
    auto* b = Show(Make<TProbeForm>());
    a->SetCaption("Okno A");
    EXPECT_TRUE(b->Active());
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(host->GetChild(0), b);
    EXPECT_EQ(b->pCaption->Color(), clNavy);
    EXPECT_EQ(b->pCapText->FontColor(), clWhite);
    EXPECT_EQ(a->pCaption->Color(), clGray);
    EXPECT_EQ(a->pCapText->FontColor(), clSilver);
    EXPECT_FALSE(a->edit->isEnabled());
    EXPECT_FALSE(a->hb->Active());
    EXPECT_TRUE(b->edit->isEnabled());
    EXPECT_TRUE(b->hb->Active());
    EXPECT_FALSE(b->btnCapMaximize->isEnabled());  // no maximize icon
    // The caption bar is drawn in the look's colour.
    const QImage shotA = Shot(*a), shotB = Shot(*b);
    EXPECT_EQ(PixelAt(shotA, 150, 12), clGray);
    EXPECT_EQ(PixelAt(shotB, 150, 12), clNavy);

    // A click on the inactive window's button activates it and still clicks the button.
    Click(a->button);
    EXPECT_EQ(a->buttonClicks, 1);
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(host->GetChild(0), a);
    EXPECT_EQ(host->LastActive(), a);
    // A click on its edit gives the edit the focus.
    Click(b->edit);
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(QApplication::focusWidget(), b->edit);
    // Activating the other one again returns the focus to the control that had it.
    host->ActivateChild(a);
    host->ActivateChild(b);
    EXPECT_EQ(QApplication::focusWidget(), b->edit);
}

TEST_F(LurForm, BlockedWindowsRefuseKeysAndMouse) {
    auto* owner = Show(Make<TProbeForm>());
    owner->edit->setFocus();
    auto* sub = Show(Make<TProbeForm>(owner));
    EXPECT_TRUE(owner->Blocked());
    EXPECT_TRUE(owner->Active());  // in the active chain, but blocked
    EXPECT_TRUE(sub->Active());
    EXPECT_EQ(host->GetChild(0), sub);

    QTest::keyClicks(owner->edit, "abc");
    EXPECT_EQ(owner->edit->text(), "");
    Click(owner->button);
    EXPECT_EQ(owner->buttonClicks, 0);

    // A press on a blocked window that lost the activation brings its sub-window back.
    auto* other = Show(Make<TProbeForm>());
    EXPECT_FALSE(sub->Active());
    Click(owner->button);
    EXPECT_EQ(owner->buttonClicks, 0);
    EXPECT_TRUE(sub->Active());
    EXPECT_FALSE(other->Active());
    EXPECT_EQ(host->GetChild(0), sub);
    EXPECT_EQ(host->GetChild(1), owner);

    // A loose sub-window does not block its owner.
    sub->close();
    FlushDeletes();
    auto* search = Make<TOtherForm>(owner);
    search->LooseSubForm = true;
    search->show();
    host->ActivateChild(owner);
    EXPECT_FALSE(owner->Blocked());
    QTest::keyClicks(owner->edit, "abc");
    EXPECT_EQ(owner->edit->text(), "abc");
}

TEST_F(LurForm, EnterEscAndF1ThroughTheKeyPreview) {
    auto* a = Show(Make<TProbeForm>());
    a->edit->setFocus();
    // Enter needs a shown accept button.
    QTest::keyClick(a->edit, Qt::Key_Return);
    EXPECT_EQ(a->accepts, 0);
    a->hb->SetTextAccept("Wybierz");
    QTest::keyClick(a->edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(a->accepts, 0);
    EXPECT_EQ(a->editReturns, 2);  // both went on to the control
    QTest::keyClick(a->edit, Qt::Key_Return);
    EXPECT_EQ(a->accepts, 1);
    EXPECT_EQ(a->acceptSender, nullptr);
    EXPECT_EQ(a->editReturns, 2);  // consumed before the control

    // F1 asks the help of the focused control, found on its nearest parent with a key.
    a->topics[a->inner] = "Koszt,UstawKoszt";
    QTest::keyClick(a->edit, Qt::Key_F1);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0], "Koszt|UstawKoszt|0");

    // Shift+Esc does nothing; Esc runs the cancel action, which closes the window.
    QPointer<TLurForm> alive(a);
    QTest::keyClick(a->edit, Qt::Key_Escape, Qt::ShiftModifier);
    FlushDeletes();
    EXPECT_FALSE(alive.isNull());
    QTest::keyClick(a->edit, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(LurForm, HelpKeysAndHelpPickMode) {
    auto* a = Show(Make<TProbeForm>());
    // The window's own key opens the topic list; a key without a comma is a topic alone;
    // no key anywhere gives both empty.
    a->topics[a] = "Okno";
    a->HelpFor(a);
    a->topics.clear();
    a->HelpFor(a->edit);
    EXPECT_EQ(help, (std::vector<std::string>{"|Okno|1", "||0"}));
    help.clear();

    Click(a->btnCapHelp);
    EXPECT_TRUE(a->HelpPicking());
    EXPECT_TRUE(a->btnCapHelp->isChecked());
    a->topics[a->button] = "Rozdzial,Przycisk";
    Click(a->button);  // the press shows help and never reaches the button
    EXPECT_FALSE(a->HelpPicking());
    EXPECT_FALSE(a->btnCapHelp->isChecked());
    EXPECT_EQ(a->buttonClicks, 0);
    EXPECT_EQ(help, (std::vector<std::string>{"Rozdzial|Przycisk|0"}));

    // A caption button or the hint bar ends the mode without help; so does a key.
    Click(a->btnCapHelp);
    Click(a->btnCapClose);
    EXPECT_FALSE(a->HelpPicking());
    Click(a->btnCapHelp);
    QTest::keyClick(a->edit, Qt::Key_A);
    EXPECT_FALSE(a->HelpPicking());
    EXPECT_EQ(a->edit->text(), "");
    EXPECT_EQ(help.size(), 1u);
}

TEST_F(LurForm, PostedClickAndFocusMoves) {
    auto* a = Show(Make<TProbeForm>());
    auto* key = new TLurBtn(a->inner);
    int clicks = 0;
    key->OnClick = [&](QObject*) { ++clicks; };
    key->show();
    a->PostFormClick(key);
    EXPECT_EQ(clicks, 0);
    QCoreApplication::sendPostedEvents(a, FormMsg::FormClick);
    EXPECT_EQ(clicks, 1);

    a->edit->setFocus();
    a->FocusNext();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), a->button);
    a->FocusPrev();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), a->edit);
}

}  // namespace
}  // namespace lurax::test

namespace lurax::test {
namespace {

// The main window's menu has its own Alt letters ("&Administracja"); the window holding the
// focus takes Alt and the underlined letter of its accept caption first, so Alt+A accepts.
TEST_F(LurForm, AltAndTheAcceptLetterAcceptBeforeTheMainMenu) {
    auto* menu = new QMenuBar(host.get());
    int menuOpened = 0;
    QObject::connect(menu->addMenu("&Administracja"), &QMenu::aboutToShow, [&menuOpened] { ++menuOpened; });
    QObject::connect(menu->addMenu("&Dane"), &QMenu::aboutToShow, [&menuOpened] { ++menuOpened; });
    menu->show();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    auto* a = Show(Make<TProbeForm>());
    a->edit->setFocus();
    a->hb->SetTextAccept("&Akceptuj");
    QTest::keyClick(a->edit, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(a->accepts, 1);
    EXPECT_EQ(a->acceptSender, nullptr);
    // Another letter still belongs to the menu; an accept without "&" claims none.
    a->hb->SetTextAccept("&Dalej");
    QTest::keyClick(a->edit, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(a->accepts, 2);
    QTest::keyClick(a->edit, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(a->accepts, 2);
    EXPECT_EQ(menuOpened, 1);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace
}  // namespace lurax::test
