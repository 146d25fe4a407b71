#include "EditFixture.h"
#include "support/LurFormFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurLiczba.h"
#include "ui/edit/LurNorma.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWindow>

// Qt's own entry for a key from the window system, the one its test library types with.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace lurax {
namespace {

using test::EditFixture;

class LurEditTest : public EditFixture {
protected:
    TLurEdit* Edit(const char* mask, const QString& editText, int caret) {
        TLurEdit* e = Add<TLurEdit>();
        e->SetEditMask(mask);
        Focus(e);
        e->SetEditText(editText);
        e->SetCursor(caret);
        e->OnLeaveRight = [this](QObject*) { ++right; };
        e->OnLeaveLeft = [this](QObject*) { ++left; };
        return e;
    }
    int right = 0, left = 0;
};

TEST_F(LurEditTest, LeavingTheFieldInBothDirections) {
    struct Case {
        const char* mask;
        const char* text;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int right, left, withEnter;
        const char* why;
    };
    const Case cases[] = {
        {"", "abc", 3, Qt::Key_Right, {}, 1, 0, 0, "Right at the end"},
        {"", "abc", 1, Qt::Key_Right, {}, 0, 0, 7, "Right inside moves the caret"},
        {"", "abc", 1, Qt::Key_Return, {}, 1, 0, 1, "Enter anywhere"},
        {"", "abc", 1, Qt::Key_Tab, {}, 1, 0, 0, "Tab"},
        {"", "abc", 1, Qt::Key_Backtab, Qt::ShiftModifier, 0, 1, 0, "Shift+Tab"},
        {"", "abc", 0, Qt::Key_Left, {}, 0, 1, 0, "Left at the start"},
        {"", "abc", 2, Qt::Key_Left, {}, 0, 0, 7, "Left inside"},
        {"999-99-999", "123-45-678", 9, Qt::Key_Right, {}, 1, 0, 0, "Right on the last editable position"},
        {"999-99-999", "123-45-678", 8, Qt::Key_Right, {}, 0, 0, 7, "Right before it"},
        {"\\A\\3\\0\\0\\-99;1;_", "A300-12", 5, Qt::Key_Left, {}, 0, 1, 0, "Left on the first editable position"},
        {"000;1;_", "12_", 1, Qt::Key_Return, {}, 0, 0, 7, "Enter on a text the mask refuses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        right = left = 0;
        TLurEdit* e = Edit(c.mask, c.text, c.caret);
        e->SetModified(true);
        e->LeftWithEnter = 7;
        QTest::keyClick(e, c.key, c.mods);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(e->LeftWithEnter, c.withEnter);
        delete e;
        Settle();
    }
}

TEST_F(LurEditTest, FillingTheMaskLeavesAsIfByEnterAndTheLastButOnePositionIsAnnounced) {
    TLurEdit* e = Edit("99-99;1;_", "", 0);
    int przedost = 0;
    e->OnPrzedostZnak = [&](QObject*) { ++przedost; };
    QTest::keyClicks(e, "12");
    QTest::keyClick(e, Qt::Key_3);
    EXPECT_EQ(przedost, 1);
    EXPECT_EQ(right, 0);
    QTest::keyClick(e, Qt::Key_4);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(e->LeftWithEnter, 1);
    EXPECT_EQ(e->Text(), "12-34");
    // Without a handler the focus moves on to the next field.
    TLurEdit* next = Add<TLurEdit>(QRect(10, 40, 100, 21));
    e->OnLeaveRight = nullptr;
    Focus(e);
    QTest::keyClick(e, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(next->hasFocus());
}

// A field whose leaving cannot be taken back stays when its mask fills; Enter still leaves.
TEST_F(LurEditTest, AFieldThatWaitsForEnterStaysWhenItsMaskFills) {
    TLurEdit* e = Edit("99-99;1;_", "", 0);
    e->LeaveWhenFull = false;
    QTest::keyClicks(e, "1234");
    EXPECT_EQ(right, 0);
    EXPECT_EQ(e->Text(), "12-34");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(e->LeftWithEnter, 1);
}

// An upper-case field stays upper case whether or not it has a mask (a table's symbol names
// its file: "abc" and "ABC" would be two files).
TEST_F(LurEditTest, LetterCaseHoldsInMaskedFieldsToo) {
    for (const char* mask : {"", "aaac99;0;_"}) {
        SCOPED_TRACE(mask);
        TLurEdit* e = Edit(mask, "", 0);
        e->SetCharCase(ecUpperCase);
        QTest::keyClicks(e, "ab");
        EXPECT_EQ(e->Text().substr(0, 2), "AB");
        e->SetCharCase(ecLowerCase);
        QTest::keyClicks(e, "C");
        EXPECT_EQ(e->Text().substr(0, 3), "ABc");
    }
}

TEST_F(LurEditTest, EscRestoresAndCancelsOnlyWithAHandler) {
    TLurEdit* e = Add<TLurEdit>();
    e->SetText("stare");
    Focus(e);
    QTest::keyClicks(e, "xyz");
    QTest::keyClick(e, Qt::Key_Escape);  // no OnCancel: the key goes on unchanged
    EXPECT_EQ(e->Text(), "xyz");
    int cancels = 0;
    std::string seen;
    e->OnCancel = [&](QObject*) {
        ++cancels;
        seen = e->Text();
    };
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(seen, "stare");  // restored before the handler runs
}

TEST_F(LurEditTest, EllipsisButtonFollowsBtnWidth) {
    TLurEdit* e = Add<TLurEdit>();
    int clicks = 0;
    e->OnBtnClick = [&](QObject*) { ++clicks; };
    e->SetBtnWidth(-5);
    EXPECT_EQ(e->BtnWidth(), 0);
    EXPECT_EQ(e->Button(), nullptr);
    e->SetBtnWidth(16);
    QPointer<TLurBtn> button = e->Button();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->geometry(), QRect(150 - 18, 2, 16, 17));
    EXPECT_EQ(e->textMargins().right(), 18);
    Focus(e);
    QTest::keyClick(e, Qt::Key_F4);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    e->setEnabled(false);
    e->BtnClick();
    EXPECT_EQ(clicks, 2);
    e->SetBtnWidth(0);
    EXPECT_FALSE(button);
    EXPECT_EQ(e->textMargins().right(), 0);
}

TEST_F(LurEditTest, OneBalloonPerKeyAndANewOneAfterAnotherKeyExceptLeftAndF9) {
    struct Case {
        Qt::Key key;
        bool newBalloon;
    };
    for (const Case& c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Left, false}, Case{Qt::Key_F9, false}}) {
        SCOPED_TRACE(c.key);
        beeps = 0;
        TLurEdit* e = Edit("000;1;_", "___", 0);
        e->SetModified(true);
        e->OnKeyDown = [e](QObject*, int& key, TShiftState) {
            if (key == Qt::Key_F9) e->ValidateError();
        };
        QTest::keyClick(e, Qt::Key_Return);
        QPointer<TErrorPopup> first = e->CurrentPopup();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->Lines(), std::vector<std::string>{"Błędna wartość"_cp});
        EXPECT_EQ(e->ErrorShown, 1);
        EXPECT_EQ(beeps, 1);
        EXPECT_THROW(e->ValidateEdit(), EAbort);  // a second rejection without a key
        EXPECT_EQ(e->CurrentPopup(), first.data());
        EXPECT_EQ(beeps, 1);

        QTest::keyClick(e, c.key);
        Settle();
        EXPECT_FALSE(first);  // freed once the key was handled
        EXPECT_EQ(e->CurrentPopup() != nullptr, c.newBalloon);
        EXPECT_EQ(beeps, c.newBalloon ? 2 : 1);
        delete e;
        Settle();
    }
}

TEST_F(LurEditTest, BalloonPlacementAndItsEnds) {
    TLurEdit* e = Edit("000;1;_", "___", 0);
    e->SetModified(true);
    e->ErrorMessage = "Za mało cyfr|drugi wiersz"_cp;
    QTest::keyClick(e, Qt::Key_Return);
    QPointer<TErrorPopup> p = e->CurrentPopup();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pos(), e->mapToGlobal(QPoint(0, e->height())));
    EXPECT_EQ(p->Lines().size(), 2u);
    EXPECT_TRUE(p->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(e->hasFocus());  // the balloon never takes the focus
    // Another control becoming active frees it.
    TLurEdit* other = Add<TLurEdit>(QRect(10, 40, 100, 21));
    Focus(other);
    Settle();
    EXPECT_FALSE(p);
    EXPECT_EQ(e->ErrorShown, 0);
}

TEST_F(LurEditTest, BlankErrorMessageBeepsWithoutABalloon) {
    TLurEdit* e = Edit("000;1;_", "___", 0);
    e->SetModified(true);
    e->ErrorMessage = "   ";
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(e->CurrentPopup(), nullptr);
    EXPECT_EQ(right, 0);
    // A one-time message is used once, then the field's own message again.
    e->OneTimeError = "Raz"_cp;
    e->ErrorShown = 0;
    EXPECT_THROW(e->ValidateError(), EAbort);
    ASSERT_TRUE(e->CurrentPopup());
    EXPECT_EQ(e->CurrentPopup()->Lines().front(), "Raz");
    EXPECT_TRUE(e->OneTimeError.empty());
}

TEST_F(LurEditTest, FocusSelectsTheFilledPartAndHomeEndJumpOverBlanks) {
    TLurEdit* e = Add<TLurEdit>();
    e->SetEditMask("999-99-999");
    e->SetEditText("12_-__-___");
    Focus(e);
    EXPECT_EQ(e->SelStart(), 0);
    EXPECT_EQ(e->SelLength(), 2);
    e->SetEditText("__3-45-___");
    e->SetCursor(0);
    QTest::keyClick(e, Qt::Key_End);  // over the blanks, over "3-45", to the blank after it
    EXPECT_EQ(e->SelStart(), 7);
    QTest::keyClick(e, Qt::Key_Home);  // back to the start of that run
    EXPECT_EQ(e->SelStart(), 2);
    QTest::keyClick(e, Qt::Key_Up);  // consumed
    EXPECT_EQ(e->SelStart(), 2);
    // Typing and deleting through the widget.
    QTest::keyClick(e, Qt::Key_9);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->EditText(), "___-45-___");
}

// The field types and pastes by itself: a read-only one takes neither, plain or masked, while
// its owner's key handler still sees the letters.
TEST_F(LurEditTest, ReadOnlyFieldTakesNoLetterNorPaste) {
    for (const char* maska : {"", "99-99;1;_"}) {
        SCOPED_TRACE(maska);
        TLurEdit* e = Edit(maska, "12-34", 0);
        e->setReadOnly(true);
        const std::string przed = e->Text();
        int litery = 0;
        e->OnKeyPress = [&](QObject*, char&) { ++litery; };
        QTest::keyClicks(e, "56");
        QApplication::clipboard()->setText("78-90");
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->Text(), przed);
        EXPECT_EQ(litery, 2);
    }
}

// A letter cp1250 lacks would be stored as "?": typed or pasted it is refused in words, with
// a beep, and the rest stays; a field that holds a path takes every letter.
TEST_F(LurEditTest, ALetterTheCodePageLacksIsRefusedInWords) {
    int beeps = 0;
    TCustomLurEdit::Beep = [&beeps] { ++beeps; };
    auto* e = Add<TLurEdit>();
    auto* t = Add<TLurTekst>();
    t->SetKodWewnetrzny(true);
    // Letters typed directly, as the X server delivers them with their text.
    const auto pisz = [](QWidget* w, const char* utf8) {
        for (QChar c : QString::fromUtf8(utf8)) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &k);
        }
    };
    for (TCustomLurEdit* pole : {static_cast<TCustomLurEdit*>(e), static_cast<TCustomLurEdit*>(t)}) {
        Focus(pole);
        beeps = 0;
        pisz(pole, "aφ–b");
        EXPECT_EQ(pole->EditText(), QString::fromUtf8("a–b"));
        EXPECT_EQ(beeps, 1);
        ASSERT_NE(pole->CurrentPopup(), nullptr);
        QApplication::clipboard()->setText(QString::fromUtf8("xφy"));
        QTest::keyClick(pole, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pole->EditText(), QString::fromUtf8("a–bxy"));
        EXPECT_EQ(beeps, 2);
    }
    EXPECT_EQ(e->Text(), "a–bxy"_cp);

    auto* k = Add<TLurEdit>();
    k->SetSciezka("/home/jan/");
    Focus(k);
    k->SetCursor(int(k->EditText().size()));
    pisz(k, "φ");
    EXPECT_EQ(k->Sciezka(), "/home/jan/φ");
    TCustomLurEdit::Beep = nullptr;
}

TEST_F(LurEditTest, ReleasedFieldIgnoresTypingAndFreesItselfLater) {
    QPointer<TLurEdit> e = Add<TLurEdit>();
    e->SetText("ab");
    Focus(e);
    int clicks = 0;
    e->OnClick = [&](QObject*) { ++clicks; };
    QTest::mouseClick(e, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    e->Release();
    EXPECT_TRUE(e->Released());
    QTest::keyClicks(e, "xyz");
    EXPECT_EQ(e->Text(), "ab");
    ASSERT_TRUE(e);  // still there while the handlers on the stack return
    Settle();
    EXPECT_FALSE(e);
}

TEST_F(LurEditTest, ChangeEventsOncePerRealChange) {
    TLurEdit* e = Add<TLurEdit>();
    int changes = 0;
    e->OnChange = [&](QObject*) { ++changes; };
    e->SetText("abc");
    e->SetText("abc");
    EXPECT_EQ(changes, 1);
    e->SetEditMask("999;1;_");
    changes = 0;
    Focus(e);
    QTest::keyClick(e, Qt::Key_5);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(e->Modified());
}

TEST_F(LurEditTest, TekstLetterCaseRules) {
    struct Case {
        int wielkie;
        int maxLength;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {1, -1, "ab", "Ab"}, {1, 0, "ab", "Ab"}, {2, 0, "abc", "ABC"},
        {0, 0, "aB", "aB"},  {3, 0, "ab", "ab"},  // values above 2 are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* t = Add<TLurTekst>();
        t->SetMaxLength(c.maxLength);
        t->SetWielkieLitery(c.wielkie);
        Focus(t);
        QTest::keyClicks(t->Memo() ? static_cast<QWidget*>(t->Memo()) : t, c.typed);
        EXPECT_EQ(t->Text(), c.text);
        delete t;
    }
    // "a" typed at any later position stays small.
    auto* t = Add<TLurTekst>();
    t->SetWielkieLitery(1);
    t->SetText("bc");
    Focus(t);
    t->SetCursor(1);
    QTest::keyClick(t, Qt::Key_A);
    t->SetCursor(0);
    QTest::keyClick(t, Qt::Key_A);
    EXPECT_EQ(t->Text(), "Abac");
}

TEST_F(LurEditTest, TekstInInternalLetterCode) {
    auto* t = Add<TLurTekst>();
    t->SetKodWewnetrzny(true);
    const std::string stored = NaKodWewn("Żółw "_cp) + "m\xB2";
    t->SetText(stored);
    EXPECT_EQ(t->EditText(), QString::fromUtf8("Żółw m²"));
    EXPECT_EQ(t->Text(), stored);
    Focus(t);
    t->SetCursor(int(t->EditText().size()));
    QTest::keyClick(t, Qt::Key_Space);
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ą"));
    QApplication::sendEvent(t, &altGr);  // typed directly (AltGr layouts)
    QTest::keyClick(t, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(t, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(t, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(t, Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(t->EditText(), QString::fromUtf8("Żółw m² ąłŚ³ﬁ"));
    EXPECT_EQ(ZKoduWewn(t->Text()), "Żółw "_cp + "m\xF8 " + "ąłŚ"_cp + "\xD9\xDD");
}

// Alt with a letter that no window or button takes (the X server delivers it with the
// letter's text) types nothing into any kind of field.
TEST_F(LurEditTest, AltLettersTypeNothing) {
    auto* e = Add<TLurEdit>();
    auto* t = Add<TLurTekst>(QRect(10, 40, 150, 21));
    auto* m = Add<TLurTekst>(QRect(10, 70, 150, 21));
    m->SetMaxLength(-1);
    ASSERT_NE(m->Memo(), nullptr);
    for (auto* w : std::initializer_list<TCustomLurEdit*>{e, t, m}) {
        SCOPED_TRACE(w == e ? "edit" : w == t ? "text" : "multi-line text");
        w->SetText("ab");
        Focus(w);
        QWidget* cel = w == m ? static_cast<QWidget*>(m->Memo()) : w;
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, "s");
        QApplication::sendEvent(cel, &alt);
        QTest::keyClick(cel, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(w->Text(), "ab");
        QTest::keyClick(cel, Qt::Key_C);
        EXPECT_NE(w->Text(), "ab");  // a plain letter still types
    }
}

TEST_F(LurEditTest, MultiLineTekstBreaksLinesAndFollowsThemInHeight) {
    auto* t = Add<TLurTekst>(QRect(10, 10, 200, 10));
    QFont f = t->font();
    f.setPixelSize(14);
    t->setFont(f);
    t->SetMaxLength(-1);
    ASSERT_NE(t->Memo(), nullptr);
    t->SetColor(clWhite);  // after the editor exists: it follows the field
    EXPECT_EQ(t->Memo()->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(t->Memo()->font().pixelSize(), 14);
    int asked = 0;
    t->OnHeightChanged = [&](QObject*, int& h) { asked = h; };
    Focus(t);
    QTest::keyClicks(t->Memo(), "jeden");
    QTest::keyClick(t->Memo(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(t->Memo(), "dwa");
    EXPECT_EQ(t->Text(), "jeden\r\ndwa");
    EXPECT_EQ(asked, 28);
    EXPECT_EQ(t->height(), 28);
    QTest::keyClick(t->Memo(), Qt::Key_Up);  // moves between lines
    EXPECT_LT(t->SelStart(), 5);
    t->OnLeaveRight = [&](QObject*) { ++right; };
    QTest::keyClick(t->Memo(), Qt::Key_Return);  // Enter still leaves
    EXPECT_EQ(right, 1);
    EXPECT_EQ(t->Text(), "jeden\r\ndwa");
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The fields in a window of the kit: without leave handlers they hand the focus on through
// the window, forwards and backwards.
class TEditForm : public TLurForm {
public:
    TLurEdit* first = nullptr;
    TLurLiczba* second = nullptr;
    TLurNorma* third = nullptr;

protected:
    void FormCreate() override {
        auto* inner = new TPanelEx(pFrame);
        SetAlign(inner, alClient);
        first = new TLurEdit(inner);
        first->setGeometry(10, 10, 120, 21);
        second = new TLurLiczba(inner);
        second->setGeometry(10, 40, 120, 21);
        third = new TLurNorma(inner);
        third->setGeometry(10, 70, 150, 21);
    }
};

class LurEditFormTest : public test::LurFormFixture {};

TEST_F(LurEditFormTest, FieldsWithoutHandlersMoveTheFocusThroughTheWindow) {
    auto* f = Show(Make<TEditForm>());
    f->first->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->first->hasFocus());
    QTest::keyClick(f->first, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->second->hasFocus());
    EXPECT_TRUE(f->second->Focused());
    QTest::keyClicks(f->second, "7");
    QTest::keyClick(f->second, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->second->Liczba(), 7);
    EXPECT_EQ(f->second->EditText(), "7,00");  // the plain form again
    ASSERT_TRUE(f->third->hasFocus());
    QTest::keyClick(f->third, Qt::Key_Left);  // at the start: backwards, but validated first
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->third->hasFocus());
    ASSERT_TRUE(f->third->CurrentPopup());
    f->third->SetDozwolonyFragment(true);
    QTest::keyClick(f->third, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->second->hasFocus());
}

// The window system hands over every key of a burst before the move that Enter asks for:
// the digits typed with it wait for the move and land in the next field, not in the one left.
TEST_F(LurEditFormTest, KeysTypedWithTheEnterLandInTheNextField) {
    auto* f = Show(Make<TEditForm>());
    f->first->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->first->hasFocus());
    QWindow* okno = f->window()->windowHandle();
    ASSERT_TRUE(okno);
    // Straight into the window system's queue: QTest's key clicks run the posted events after
    // each key, which a burst from the X server does not.
    auto wpisz = [okno](Qt::Key k, const QString& tekst) {
        qt_handleKeyEvent(okno, QEvent::KeyPress, k, Qt::NoModifier, tekst, false, 1);
        qt_handleKeyEvent(okno, QEvent::KeyRelease, k, Qt::NoModifier, tekst, false, 1);
    };
    wpisz(Qt::Key_A, "a");
    wpisz(Qt::Key_Return, "\r");
    wpisz(Qt::Key_1, "1");
    wpisz(Qt::Key_2, "2");
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(f->first->Text(), "a");
    EXPECT_TRUE(f->second->hasFocus());
    EXPECT_EQ(f->second->EditText().remove(u'_').trimmed(), "12,");  // in the number's mask
}

}  // namespace
}  // namespace lurax
