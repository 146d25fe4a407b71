#include "EditFixture.h"

#include "core/CpLiteral.h"
#include "ui/edit/LurLiczba.h"
#include "ui/edit/kalk.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace lurax {
namespace {

using test::EditFixture;

std::u16string U16(std::string_view s) { return std::u16string(s.begin(), s.end()); }

TEST(LurLiczbaRules, MaskAndTextOfTheFocusedForm) {
    EXPECT_EQ(LiczbaMaska(5, 2, true, false), " 99990,00;1;_");
    EXPECT_EQ(LiczbaMaska(5, 2, true, true), "-99990,00;1;_");
    EXPECT_EQ(LiczbaMaska(3, 0, false, false), "990;1;_");
    EXPECT_EQ(LiczbaMaska(1, 3, false, false), "0,000;1;_");
    EXPECT_EQ(LiczbaTekstMaski(12.5L, 5, 2, true), u"    12,50");
    EXPECT_EQ(LiczbaTekstMaski(-3.1L, 5, 2, true), u"-    3,10");
    EXPECT_EQ(LiczbaTekstMaski(7, 3, 0, false), u"  7");
}

TEST(LurLiczbaRules, ReadingTypedTexts) {
    struct Case {
        const char* typed;
        int przed, po;
        bool ujemne;
        bool ok;
        const char* shown;
        long double value;
    };
    const Case cases[] = {
        {" ___12,__", 5, 2, true, true, " ___12,00", 12},
        {" 12___,__", 5, 2, true, true, " ___12,00", 12},  // right-aligned
        {" _____,__", 5, 2, true, true, " ____0,00", 0},   // an empty integral part is 0
        {"-____0,00", 5, 2, true, true, " ____0,00", 0},   // zero loses its sign
        {"-___12,5_", 5, 2, true, true, "-___12,50", -12.5L},
        {" 12___,5_", 5, 2, true, false, "", 0},  // a gap followed by digits
        {" ___12,_5", 5, 2, true, false, "", 0},  // a blank required decimal
        {"1__", 3, 0, false, true, "__1", 1},
        {"_4_", 3, 0, false, true, "__4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TLiczbaOcena r = OcenLiczbe(U16(c.typed), c.przed, c.po, c.ujemne);
        EXPECT_EQ(r.Ok, c.ok);
        if (!c.ok) {
            EXPECT_GE(r.BadPos, 0);
            continue;
        }
        EXPECT_EQ(r.Tekst, U16(c.shown));
        EXPECT_EQ(r.Wartosc, c.value);
    }
}

class LurLiczbaTest : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        saved = PamiecKalk();
    }
    void TearDown() override {
        PamiecKalk() = saved;
        EditFixture::TearDown();
    }
    TLurLiczba* Field(long double value) {
        TLurLiczba* e = Add<TLurLiczba>();
        e->SetLiczba(value);
        e->OnLeaveRight = [this](QObject*) { ++leaves; };
        return e;
    }
    static QString Shown(TLurLiczba* e) { return e->EditText(); }
    // Runs the posted operand window (or calculator) with `act` on it once it is up.
    void WithPopup(std::function<void(QWidget*)> act) {
        QTimer::singleShot(0, [act] {
            QPointer<QWidget> popup = QApplication::activePopupWidget();
            if (!popup) {
                ADD_FAILURE() << "no pop-up";
                return;
            }
            act(popup);
            if (popup && popup->isVisible()) {
                ADD_FAILURE() << "the pop-up stayed open";
                popup->hide();
            }
        });
        Settle();
        // The headless screen hands activation to every new window, pop-ups included.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    TPamiecKalk saved;
    int leaves = 0;
};

TEST_F(LurLiczbaTest, FocusShowsTheMaskAndTypingRightAlignsBeforeTheComma) {
    TLurLiczba* e = Field(12.5L);
    EXPECT_EQ(Shown(e), "12,50");  // plain form without the focus
    Focus(e);
    EXPECT_EQ(e->EditMask(), " 99990,00;1;_");
    EXPECT_EQ(Shown(e), " ___12,50");
    EXPECT_EQ(e->SelStart(), 1);  // everything but the sign is selected
    EXPECT_EQ(e->SelLength(), 8);
    QTest::keyClicks(e, "12,");
    EXPECT_EQ(Shown(e), " ___12,__");
    EXPECT_EQ(e->SelStart(), 7);  // on the first decimal
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(e->Liczba(), 12);
    EXPECT_EQ(Shown(e), " ___12,00");
    QTest::keyClick(e, Qt::Key_Tab);
    e->clearFocus();
    EXPECT_EQ(Shown(e), "12,00");
}

TEST_F(LurLiczbaTest, RefusedTextsAndCommas) {
    TLurLiczba* e = Field(0);
    Focus(e);
    QTest::keyClicks(e, "12");
    e->SetCursor(7);
    QTest::keyClick(e, Qt::Key_5);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(leaves, 0);
    ASSERT_TRUE(e->CurrentPopup());
    EXPECT_EQ(e->CurrentPopup()->Lines().front(), "Błędna wartość"_cp);
    EXPECT_EQ(e->Liczba(), 0);

    e->SelectAll();
    QTest::keyClicks(e, "1.");  // "." types the comma
    EXPECT_EQ(Shown(e), " ____1,__");
    Settle();
    const int beepsBefore = beeps;
    QTest::keyClick(e, Qt::Key_Comma);  // right after the comma: ignored
    EXPECT_EQ(beeps, beepsBefore);
    EXPECT_EQ(e->SelStart(), 7);
    QTest::keyClicks(e, "5,");  // anywhere else: refused with its own message
    ASSERT_TRUE(e->CurrentPopup());
    EXPECT_EQ(e->CurrentPopup()->Lines().front(), "Przecinek niedozwolony w tym miejscu");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(e->Liczba(), 1.5L);
}

TEST_F(LurLiczbaTest, MinusTogglesTheSignButZeroStaysUnsigned) {
    TLurLiczba* e = Field(0);
    Focus(e);
    e->SetCursor(5);
    QTest::keyClick(e, Qt::Key_Minus);
    EXPECT_EQ(Shown(e), "-____0,00");
    EXPECT_EQ(e->EditMask(), "-99990,00;1;_");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(Shown(e), " ____0,00");
    EXPECT_EQ(e->Liczba(), 0);
    // On a number the sign stays; the selection moves off the sign position.
    e->SetLiczba(7);
    e->SetSel(0, 1);
    QTest::keyClick(e, Qt::Key_Minus);
    EXPECT_EQ(e->SelStart(), 1);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(e->Liczba(), -7);
}

TEST_F(LurLiczbaTest, NullFieldsStayEmptyUntilAValueIsSet) {
    TLurLiczba* e = Field(4);
    e->NullOk = true;
    Focus(e);
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_TRUE(e->IsNull());
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(leaves, 1);
    e->clearFocus();
    EXPECT_EQ(Shown(e), "");
    EXPECT_TRUE(e->IsNull());
    Focus(e);  // passing through keeps it null
    e->clearFocus();
    EXPECT_TRUE(e->IsNull());
    e->SetLiczba(3);
    EXPECT_EQ(Shown(e), "3,00");
    EXPECT_FALSE(e->IsNull());
}

TEST_F(LurLiczbaTest, ValidationOnExitKeepsTheLastGoodValueQuietly) {
    TLurLiczba* e = Field(4);
    e->ValOnExit = true;
    int changes = 0;
    e->OnChange = [&](QObject*) { ++changes; };
    Focus(e);
    EXPECT_EQ(changes, 0);  // the focused form is a new look, not a change
    QTest::keyClicks(e, "9");
    e->SetCursor(7);
    QTest::keyClick(e, Qt::Key_5);
    changes = 0;
    e->clearFocus();
    EXPECT_EQ(e->Liczba(), 4);
    EXPECT_EQ(Shown(e), "4,00");
    EXPECT_EQ(e->CurrentPopup(), nullptr);
    EXPECT_EQ(beeps, 0);
    Focus(e);
    QTest::keyClicks(e, "8");
    EXPECT_GT(changes, 0);
    e->clearFocus();
    EXPECT_EQ(e->Liczba(), 8);
    changes = 0;
    e->SetLiczba(8);  // the same value again is no change
    EXPECT_EQ(changes, 0);
    e->SetLiczba(2);
    EXPECT_EQ(changes, 1);
}

// A value typed and left otherwise than by Enter or Tab (a label's Alt letter that hands the
// keyboard to another field, a click on a button) is the value the field holds and the
// button's action reads; twice in a row, as a user repeats it. A text that is no number keeps
// the last good value and says so.
TEST_F(LurLiczbaTest, ATypedValueIsTakenWhenAnAltLetterOrAClickLeavesTheField) {
    TLurLiczba* e = Field(1);
    TLurLiczba* drugie = Add<TLurLiczba>(QRect(100, 70, 150, 21));
    auto* etykieta = new QLabel("&Drugie:", form.get());
    etykieta->setBuddy(drugie);
    etykieta->setGeometry(10, 70, 80, 21);
    etykieta->show();
    auto* mnoz = new QPushButton(QString::fromUtf8("Mnóż"), form.get());
    mnoz->setGeometry(10, 40, 80, 24);
    mnoz->show();
    std::vector<long double> odczyty;
    QObject::connect(mnoz, &QPushButton::clicked, [&] { odczyty.push_back(e->Liczba()); });
    struct Przypadek {
        bool klik;
        const char* wpisane;
        long double wartosc;
        const char* widac;
    };
    const Przypadek przypadki[] = {
        {false, "1,15", 1.15L, "1,15"},
        {true, "2,5", 2.5L, "2,50"},
        {false, "3,25", 3.25L, "3,25"},
        {true, "0,5", 0.5L, "0,50"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.klik ? "click, " : "Alt+D, ") + p.wpisane);
        Focus(e);
        QTest::keyClicks(e, p.wpisane);
        if (p.klik) {
            const size_t przed = odczyty.size();
            QTest::mouseClick(mnoz, Qt::LeftButton);
            QTRY_COMPARE(odczyty.size(), przed + 1);
            EXPECT_NEAR(double(odczyty.back()), double(p.wartosc), 1e-12);
        } else {  // the release goes where the letter took the keyboard, as the X server sends it
            QTest::keyPress(e, Qt::Key_D, Qt::AltModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            EXPECT_TRUE(drugie->hasFocus());
        }
        EXPECT_FALSE(e->hasFocus());
        EXPECT_NEAR(double(e->Liczba()), double(p.wartosc), 1e-12);
        EXPECT_EQ(Shown(e).toStdString(), p.widac);
    }
    EXPECT_EQ(beeps, 0);

    // A gap in the whole part followed by a digit: refused aloud, the last good value stays.
    Focus(e);
    QTest::keyClicks(e, "12");
    e->SetCursor(7);
    QTest::keyClick(e, Qt::Key_5);
    QTest::mouseClick(mnoz, Qt::LeftButton);
    QTRY_COMPARE(odczyty.size(), size_t(3));
    EXPECT_EQ(beeps, 1);
    EXPECT_NEAR(double(odczyty.back()), 0.5, 1e-12);
    EXPECT_EQ(Shown(e), "0,50");
}

TEST_F(LurLiczbaTest, DigitCountsAndSignOption) {
    TLurLiczba* e = Field(123.45L);
    e->SetPrzedPrzecinkiem(3);
    EXPECT_EQ(e->Liczba(), 123.45L);
    e->SetPrzedPrzecinkiem(2);
    EXPECT_EQ(e->Liczba(), 0);
    e->SetPrzedPrzecinkiem(5);
    e->SetLiczba(-12.5L);
    e->SetUjemne(false);
    EXPECT_EQ(e->Liczba(), 12.5L);
    e->SetPoPrzecinku(0);
    EXPECT_EQ(Shown(e), "13");
    Focus(e);
    EXPECT_EQ(e->EditMask(), "99990;1;_");
}

// A field of whole units (a price in whole zloty) has no place for decimals: the comma and the
// decimals typed after it are refused with a word, never read as more whole units.
TEST_F(LurLiczbaTest, ACommaInAWholeNumberFieldIsRefusedWithItsDecimals) {
    for (const char* typed : {"1234,56", "1234.56"}) {
        SCOPED_TRACE(typed);
        TLurLiczba* e = Field(0);
        e->SetUjemne(false);
        e->SetPrzedPrzecinkiem(7);
        e->SetPoPrzecinku(0);
        Focus(e);
        e->SelectAll();
        QTest::keyClicks(e, typed);
        ASSERT_TRUE(e->CurrentPopup());
        EXPECT_EQ(e->CurrentPopup()->Lines().front(), "Przecinek niedozwolony w tym miejscu");
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->Liczba(), 1234);
        // Any other key ends the dropping: digits go on as usual.
        e->SelectAll();
        QTest::keyClicks(e, "77");
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->Liczba(), 77);
    }
}

TEST_F(LurLiczbaTest, OperandWindowAppliesAndRemembersTheOperand) {
    TLurLiczba* e = Field(12.5L);
    PamiecKalk().Mnoz = 2;
    Focus(e);
    QTest::keyClick(e, Qt::Key_Asterisk);
    WithPopup([](QWidget* popup) {
        auto* k = dynamic_cast<Tkalk*>(popup);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->l1->Liczba(), 12.5L);
        EXPECT_EQ(k->l2->Liczba(), 2);
        EXPECT_EQ(k->znak->text(), "*");
        EXPECT_TRUE(k->l2->Focused());
        QTest::keyClick(k->l2, Qt::Key_3);
        QTest::keyClick(k->l2, Qt::Key_Return);
    });
    EXPECT_EQ(e->Liczba(), 37.5L);
    EXPECT_EQ(PamiecKalk().Mnoz, 3.0f);
    EXPECT_EQ(Shown(e), " ___37,50");

    // Division by zero: the balloon, the value and the remembered operand unchanged.
    PamiecKalk().Dziel = 4;
    QTest::keyClick(e, Qt::Key_Slash);
    WithPopup([](QWidget* popup) {
        auto* k = dynamic_cast<Tkalk*>(popup);
        ASSERT_TRUE(k);
        QTest::keyClick(k->l2, Qt::Key_0);
        QTest::keyClick(k->l2, Qt::Key_Return);
    });
    EXPECT_EQ(e->Liczba(), 37.5L);
    EXPECT_EQ(PamiecKalk().Dziel, 4.0f);
    ASSERT_TRUE(e->CurrentPopup());
    EXPECT_EQ(e->CurrentPopup()->Lines().front(), "Przez zero się nie dzieli !!!"_cp);

    // Esc cancels without a change.
    QTest::keyClick(e, Qt::Key_Plus);
    WithPopup([](QWidget* popup) { QTest::keyClick(dynamic_cast<Tkalk*>(popup)->l2, Qt::Key_Escape); });
    EXPECT_EQ(e->Liczba(), 37.5L);
}

TEST_F(LurLiczbaTest, FieldFreedWhileItsOperandWindowIsOpen) {
    QPointer<TLurLiczba> e = Field(3);
    Focus(e);
    QTest::keyClick(e, Qt::Key_Plus);
    WithPopup([e](QWidget*) { delete e.data(); });  // the window closing under the pop-up
    EXPECT_FALSE(e);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(LurLiczbaTest, WithoutNegativesMinusSubtractsAndANegativeResultBecomesZero) {
    TLurLiczba* e = Field(5);
    e->SetUjemne(false);
    PamiecKalk().Minus = 1;
    Focus(e);
    QTest::keyClick(e, Qt::Key_Minus);
    WithPopup([](QWidget* popup) {
        auto* k = dynamic_cast<Tkalk*>(popup);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->znak->text(), "-");
        QTest::keyClick(k->l2, Qt::Key_8);
        QTest::keyClick(k->l2, Qt::Key_Return);
    });
    EXPECT_EQ(e->Liczba(), 0);
    EXPECT_EQ(PamiecKalk().Minus, 8.0f);
}

TEST_F(LurLiczbaTest, ShiftF9CalculatorEvaluatesAFormula) {
    TLurLiczba* e = Field(2);
    Focus(e);
    QTest::keyClick(e, Qt::Key_F9, Qt::ShiftModifier);
    WithPopup([](QWidget* popup) {
        auto* kalkulator = dynamic_cast<TKalkulator*>(popup);
        ASSERT_TRUE(kalkulator);
        TLurEdit* line = kalkulator->Linia;
        EXPECT_EQ(line->Text(), "2");
        line->SelectAll();
        QTest::keyClicks(line, "1/0");
        QTest::keyClick(line, Qt::Key_Return);  // refused in a balloon, the window stays
        ASSERT_TRUE(line->CurrentPopup());
        EXPECT_EQ(line->CurrentPopup()->Lines().front(), "Przez zero się nie dzieli !!!"_cp);
        EXPECT_TRUE(popup->isVisible());
        line->SelectAll();
        QTest::keyClicks(line, "2*(3+4,5)");
        QTest::keyClick(line, Qt::Key_Return);
    });
    EXPECT_EQ(e->Liczba(), 15);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// A number field takes its new value when typed over, whichever way the user came in: by
// Tab, or by a click anywhere in it (the caret the click would place is not kept), also a
// second click into the field that has the keyboard already.
TEST_F(LurLiczbaTest, TypingOverTheValueReplacesItByKeysAndByMouse) {
    struct Przypadek {
        int klikniecia;  // 0: Tab
        int przed, po;
        bool ujemne;
        long double start;
        const char* wpisane;
        long double wynik;
    };
    const Przypadek przypadki[] = {
        {0, 5, 1, false, 0, "23", 23},    {1, 5, 1, false, 0, "23", 23},  {0, 9, 3, true, 0, "1", 1},
        {1, 9, 3, true, 0, "10", 10},     {2, 3, 1, false, 15, "10", 10}, {2, 9, 3, true, 15, "10", 10},
        {2, 3, 1, false, 15, "101", 101},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.klikniecia) + " clicks, " + p.wpisane);
        TLurLiczba* inne = Add<TLurLiczba>(QRect(10, 40, 150, 21));
        TLurLiczba* e = Add<TLurLiczba>();
        e->SetUjemne(p.ujemne);
        e->SetPrzedPrzecinkiem(p.przed);
        e->SetPoPrzecinku(p.po);
        e->SetLiczba(p.start);
        Focus(inne);
        if (p.klikniecia == 0) QTest::keyClick(inne, Qt::Key_Tab);
        for (int k = 1; k <= p.klikniecia; ++k)
            QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(e->width() * k / 3, e->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClicks(e, p.wpisane);
        // Nothing typed went on into the next field.
        EXPECT_TRUE(e->hasFocus());
        e->ValidateEdit();
        EXPECT_EQ(e->Liczba(), p.wynik) << Shown(e).toStdString();
        delete e;
        delete inne;
    }
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Keys that reach a number field before its focus-in does (the window's activation still on
// its way when the user types at once, as in the row editor's quantity right after Enter)
// type over the proposed value: "1" over 0,000 is 1, not 10; and the focus that comes after
// keeps what they typed.
TEST_F(LurLiczbaTest, KeysBeforeTheFocusTypeOverTheValue) {
    struct Przypadek {
        const char* wpisane;
        bool fokusPotem;
        long double wynik;
    };
    const Przypadek przypadki[] = {{"1", false, 1}, {"10", false, 10}, {"1", true, 1}, {"12,5", true, 12.5L}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.wpisane) + (p.fokusPotem ? " then the focus" : ""));
        TLurLiczba* e = Add<TLurLiczba>();
        e->SetPrzedPrzecinkiem(9);
        e->SetPoPrzecinku(3);
        e->SetLiczba(0);
        ASSERT_FALSE(e->hasFocus());
        ASSERT_EQ(Shown(e), "0,000");
        QTest::keyClick(e, p.wpisane[0]);
        if (p.fokusPotem) Focus(e);
        QTest::keyClicks(e, p.wpisane + 1);
        if (!p.fokusPotem) Focus(e);
        e->ValidateEdit();
        EXPECT_EQ(e->Liczba(), p.wynik) << Shown(e).toStdString();
        delete e;
    }
    // A field hidden with such an entry shows its plain form again.
    TLurLiczba* e = Add<TLurLiczba>();
    e->SetLiczba(3);
    QTest::keyClick(e, '7');
    e->hide();
    EXPECT_EQ(Shown(e), "3,00");
    delete e;
}

}  // namespace
}  // namespace lurax
