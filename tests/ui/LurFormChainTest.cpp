// What later windows rely on in the base form: the modal chain inside the main window, the
// first tip, nested repaint locks, the context name, the placement routines and the key
// preview of the focused window.
#include "support/LurFormFixture.h"

#include "ui/HintBar.h"
#include "ui/vcl/FormMessages.h"

#include <QLineEdit>

namespace lurax::test {
namespace {

using LurFormChain = LurFormFixture;

class TTipForm : public TProbeForm {
public:
    int tips = 0;
    void ShowFirstTip(bool) override { ++tips; }
};

TEST_F(LurFormChain, ModalChainKeepsTheActivationUntilItIsCleared) {
    auto* a = Show(Make<TProbeForm>());
    auto* other = Show(Make<TProbeForm>());
    auto* dialog = Make<TProbeForm>(a);
    EXPECT_TRUE(dialog->isHidden());
    dialog->BringUp(true);  // a hidden dialog is shown
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Modal());
    EXPECT_TRUE(a->IsModalChain());  // found from the root through the sub-window
    EXPECT_FALSE(other->IsModalChain());

    host->ActivateChild(dialog);
    EXPECT_TRUE(host->Modalny());
    host->ActivateChild(other);  // the chain keeps the activation
    EXPECT_TRUE(dialog->Active());
    EXPECT_TRUE(a->Active());
    EXPECT_TRUE(a->Blocked());
    EXPECT_FALSE(other->Active());
    EXPECT_TRUE(other->Blocked());
    EXPECT_TRUE(host->Modalny());

    dialog->BringUp(false);
    host->ActivateChild(other);
    EXPECT_TRUE(other->Active());
    EXPECT_FALSE(dialog->Active());
    EXPECT_FALSE(host->Modalny());
}

TEST_F(LurFormChain, FirstTipOnlyWhenHintsAreOnAndNothingElseShows) {
    auto* f = Show(Make<TTipForm>());
    struct Case {
        bool hints, assistant, waiting;
        int tips;
    };
    const Case cases[] = {
        {true, false, false, 1}, {false, false, false, 0}, {true, true, false, 0}, {true, false, true, 0}};
    for (const Case& c : cases) {
        f->tips = 0;
        LurFormServices().Podpowiedzi = [&] { return c.hints; };
        LurFormServices().AssistExists = [&] { return c.assistant; };
        LurFormServices().InBlockingWait = [&] { return c.waiting; };
        // Queued tip requests are dropped: one call shows at most one tip.
        PostFormMessage(f, FormMsg::FormTips);
        PostFormMessage(f, FormMsg::FormTips);
        f->ShowTips();
        QCoreApplication::sendPostedEvents(f, FormMsg::FormTips);
        EXPECT_EQ(f->tips, c.tips) << c.hints << c.assistant << c.waiting;
    }
}

TEST_F(LurFormChain, RepaintLocksNestAndYieldToTheHost) {
    auto* f = Show(Make<TProbeForm>());
    f->LockUpdate(true);
    f->LockUpdate(true);
    EXPECT_FALSE(f->updatesEnabled());
    f->LockUpdate(false);
    EXPECT_FALSE(f->updatesEnabled());
    EXPECT_EQ(f->LockCount(), 1);
    f->LockUpdate(false);
    EXPECT_TRUE(f->updatesEnabled());
    f->LockUpdate(false);  // one unlock too many changes nothing
    EXPECT_EQ(f->LockCount(), 0);

    host->Sizing = true;  // while the host arranges, locks are left alone
    f->LockUpdate(true);
    EXPECT_EQ(f->LockCount(), 0);
    host->Sizing = false;

    host->LockUpdate(true);  // under the host's lock the window does not lock itself
    f->LockUpdate(true);
    EXPECT_EQ(f->LockCount(), 1);
    host->LockUpdate(false);
    EXPECT_TRUE(f->updatesEnabled());
    f->LockUpdate(false);
    EXPECT_EQ(f->LockCount(), 0);
}

class TContextHost : public TTestHost {
public:
    std::vector<std::string> changes;
    void ContextChanged(TLurForm* form) override { changes.push_back(form->ContextName()); }
};

TEST_F(LurFormChain, ContextNameTellsTheHostOfChangesOnly) {
    TContextHost ctx;
    std::unique_ptr<TProbeForm> f(TLurForm::Create<TProbeForm>(&ctx));
    f->SetContextName("Kosztorys");
    f->SetContextName("Kosztorys");
    f->SetContextName("Normy");
    EXPECT_EQ(ctx.changes, (std::vector<std::string>{"Kosztorys", "Normy"}));
    EXPECT_EQ(f->ContextName(), "Normy");
    f.reset();
}

TEST_F(LurFormChain, PlacementRoutines) {
    auto* a = Show(Make<TProbeForm>());
    a->SetBounds(100, 80, 400, 300);
    auto* sub = Show(Make<TProbeForm>(a));
    sub->SetMinHeight(100);
    QWidget* panel = host->ClientPanel();
    const QPoint edit = panel->mapFromGlobal(a->edit->mapToGlobal(QPoint(0, 0)));

    sub->PlaceRect(a->edit, 5, 30, 320, 150);
    EXPECT_EQ(sub->geometry(), QRect(edit + QPoint(5, 30), QSize(320, 150)));
    sub->PlaceRect(a->edit, 0, 0, 100, 50);  // the size limits hold
    EXPECT_EQ(sub->size(), QSize(300, 100));
    sub->PlaceAt(a->edit, 0, 20);
    EXPECT_EQ(sub->pos(), edit + QPoint(0, 20));
    EXPECT_EQ(sub->size(), QSize(300, 100));

    // Upper half of the client area: under the line; lower half: over it.
    sub->PlaceAboveOrBelow(a->edit, 10, 4);
    EXPECT_EQ(sub->y(), edit.y() + 10 + 4);
    a->SetBounds(100, 420, 400, 170);
    const QPoint low = panel->mapFromGlobal(a->edit->mapToGlobal(QPoint(0, 0)));
    sub->PlaceAboveOrBelow(a->edit, 0, 4);
    EXPECT_EQ(sub->y(), low.y() - 4 - sub->height());

    a->SetBounds(100, 80, 400, 300);
    sub->PlaceInParent(40);
    EXPECT_EQ(sub->geometry(), QRect(100 + (400 - 300) / 2, 120, 300, 260));
    sub->PlaceInside(a, 250);  // the height limit holds
    EXPECT_EQ(sub->height(), 100);
    EXPECT_EQ(sub->y(), 330);
}

TEST_F(LurFormChain, KeyPreviewIsTheFocusedWindowsOwn) {
    auto* a = Show(Make<TProbeForm>());
    auto* b = Show(Make<TProbeForm>());
    a->hb->SetTextAccept("Wybierz");
    b->hb->SetTextAccept("Wybierz");
    b->SetKeyPreview(false);
    host->ActivateChild(b);
    b->edit->setFocus();
    QTest::keyClick(b->edit, Qt::Key_Return);
    EXPECT_EQ(b->accepts, 0);
    EXPECT_EQ(b->editReturns, 1);  // straight to the control
    EXPECT_EQ(a->accepts, 0);
    host->ActivateChild(a);
    a->edit->setFocus();
    QTest::keyClick(a->edit, Qt::Key_Return);
    EXPECT_EQ(a->accepts, 1);
    EXPECT_EQ(a->editReturns, 0);
}

}  // namespace
}  // namespace lurax::test
