/*
 * Checks the entry of catalogue symbols twice: first the rules as free functions, then the same
 * rules through key presses in a real field. Options select a mask; the typed text, with
 * underscores for blanks, is then either completed or refused with a message followed by a hint.
 * In the field, Enter triggers that judgement: an accepted symbol lets the user leave to the
 * right, a refused one keeps them there and shows the message in a balloon.
 */
#include "EditFixture.h"

#include "core/CpLiteral.h"
#include "ui/edit/LurNorma.h"

namespace lurax {
namespace {

using test::EditFixture;

TNormaOpcje OpcjeNormy(bool fragment = false, bool warianty = true, bool plus = false) {
    TNormaOpcje o;
    o.DozwolonyFragment = fragment;
    o.EdycjaWariantow = warianty;
    o.Plus = plus;
    return o;
}

// In these masks c is an optional character of any kind, 9 an optional digit, and a backslash
// makes the next character a literal. Each option changes its own part: Plus appends a c,
// switching off variants turns the last pair into two dots, and the last two options fix the
// beginning as literals.
TEST(LurNormaRules, MasksFollowTheOptions) {
    TNormaOpcje o;
    EXPECT_EQ(NormaMaska(o), "c999-99-99-99-99;1;_");
    o.Plus = true;
    EXPECT_EQ(NormaMaska(o), "c999-99-99-99-99c;1;_");
    o = {};
    o.EdycjaWariantow = false;
    EXPECT_EQ(NormaMaska(o), "c999-99-99-99-..;1;_");
    o = {};
    o.TylkoScalone = true;
    EXPECT_EQ(NormaMaska(o), "\\A999-99-99-99-99;1;_");
    o.TylkoWykopy = true;
    EXPECT_EQ(NormaMaska(o), "\\A\\3\\0\\0\\-99-99-99-99;1;_");
}

// Parts are judged from the left and the first bad one is named: "Brak" if it is wholly blank,
// "Niepełny" if partly. Only the last pair is filled with zeros, so _2 there becomes 02 while _9
// in the pair before is refused. When a fragment is allowed, an incomplete earlier part is blanked
// with everything after it, and a half-typed last pair stays as it is.
TEST(LurNormaRules, CompletingAndRefusingSymbols) {
    const std::string hint = NormaPodpowiedz(false);
    struct Case {
        const char* typed;
        TNormaOpcje o;
        bool focused;
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"K123-45-67-89-__", OpcjeNormy(), true, "K123-45-67-89-00", ""},
        {"K123-45-67-89-1_", OpcjeNormy(), true, "K123-45-67-89-10", ""},
        {"K123-45-67-89-_2", OpcjeNormy(), true, "K123-45-67-89-02", ""},
        {"_123-45-67-89-12", OpcjeNormy(), true, "_123-45-67-89-12", ""},  // the letter may stay blank
        {"K123-45-67-89-1_", OpcjeNormy(true), true, "K123-45-67-89-1_", ""},
        {"K123-45-67-89-__", OpcjeNormy(true), true, "K123-45-67-89-00", ""},
        {"K123-45-6_-89-12", OpcjeNormy(true), true, "K123-45-__-__-__", ""},
        {"K123-4_-67-89-12", OpcjeNormy(true), true, "K123-__-__-__-__", ""},
        {"K12_-45-67-89-12", OpcjeNormy(true), true, "____-__-__-__-__", ""},
        {"K123-45", OpcjeNormy(true), true, "K123-45-__-__-__", ""},  // trimmed and padded
        {"________________", OpcjeNormy(), true, "", "Brak symbolu katalogu !"_cp + hint},
        {"K12_-__-__-__-__", OpcjeNormy(), true, "", "Niepełny symbol katalogu !"_cp + hint},
        {"K123-__-__-__-__", OpcjeNormy(), true, "", "Brak symbolu rozdziału !"_cp + hint},
        {"K123-45-6_-__-__", OpcjeNormy(), true, "", "Niepełny symbol tabeli !"_cp + hint},
        {"K123-45-67-_9-__", OpcjeNormy(), true, "", "Niepełny symbol kolumny !"_cp + hint},
        {"K12_-__-__-__-__", OpcjeNormy(), false, "K12_-__-__-__-__", ""},  // without focus: as typed
        {"K123-45-67-89-..", OpcjeNormy(false, false), true, "K123-45-67-89-..", ""},
        {"K123-45-67-89-12+", OpcjeNormy(false, true, true), true, "K123-45-67-89-12+", ""},
        {"K123-45-67-89-12+", OpcjeNormy(), true, "K123-45-67-89-12", ""},
        {"A300-12-34-56-78", OpcjeNormy(), true, "A300-12-34-56-78", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TNormaOcena r = OcenSymbolNormy(c.typed, c.o, c.focused);
        EXPECT_EQ(r.Ok, c.message.empty());
        EXPECT_EQ(r.Tekst, c.text);
        EXPECT_EQ(r.Komunikat, c.message);
    }
    EXPECT_TRUE(NormaPodpowiedz(true).ends_with("wariant kolumny|  17 1 ewentualny plus"));
    EXPECT_NE(NormaPodpowiedz(true).find(" X999-99-99-99-99+|"), std::string::npos);
}

class LurNormaTest : public EditFixture {
protected:
    TLurNorma* Field() {
        TLurNorma* n = Add<TLurNorma>(QRect(10, 10, 160, 21));
        n->OnLeaveRight = [this](QObject*) { ++leaves; };
        Focus(n);
        // Set after the focus, so typing starts at the first character wherever entering the field
        // left the caret.
        n->SetCursor(0);
        return n;
    }
    int leaves = 0;
};

// The mask's first position takes any character, so these limits are the field's own. A digit that
// is no catalogue letter moves on to the first digit position, as 2 does, while 1 and 0 stay in
// front; a space leaves the letter blank.
TEST_F(LurNormaTest, FirstCharacterRules) {
    struct Case {
        const char* typed;
        const char* editText;
    };
    const Case cases[] = {
        {"k1", "K1__-__-__-__-__"},         {"x", "____-__-__-__-__"},  // dropped
        {"2", "_2__-__-__-__-__"},                                      // no catalogue letter
        {"12", "12__-__-__-__-__"},                                     // "1" is a catalogue letter
        {"0202010301", "0202-01-03-01-__"},                             // a catalogue numbered "0202" types as printed
        {" 3", "_3__-__-__-__-__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TLurNorma* n = Field();
        QTest::keyClicks(n, c.typed);
        EXPECT_EQ(n->EditText(), c.editText);
        delete n;
    }
}

TEST_F(LurNormaTest, DashesAreRefusedAndTheSymbolCompletesOnEnter) {
    TLurNorma* n = Field();
    QTest::keyClicks(n, "K1234567");
    // The caret has already skipped the dash after 67, so a typed one is refused. It changes
    // nothing: 89 then lands in the next pair.
    QTest::keyClick(n, Qt::Key_Minus);
    ASSERT_TRUE(n->CurrentPopup());
    EXPECT_EQ(n->CurrentPopup()->Lines().front(), "Błędna wartość"_cp);
    QTest::keyClicks(n, "89");
    QTest::keyClick(n, Qt::Key_Return);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(n->Text(), "K123-45-67-89-00");
}

TEST_F(LurNormaTest, EmptySymbolShowsTheSchemaInTheBalloon) {
    TLurNorma* n = Field();
    // Nothing was typed, so the modified flag is set by hand before Enter.
    n->SetModified(true);
    QTest::keyClick(n, Qt::Key_Return);
    EXPECT_EQ(leaves, 0);
    ASSERT_TRUE(n->CurrentPopup());
    const std::vector<std::string>& lines = n->CurrentPopup()->Lines();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Brak symbolu katalogu !");
    EXPECT_EQ(lines[3], " X999-99-99-99-99");
    EXPECT_EQ(lines[5], "   6 2 rozdział"_cp);
    // A catalogue part with two digits: incomplete, the same part named.
    QTest::keyClicks(n, "K12");
    QTest::keyClick(n, Qt::Key_Return);
    ASSERT_TRUE(n->CurrentPopup());
    // The balloon is fetched again, because the lines reference above belongs to the earlier one.
    EXPECT_EQ(n->CurrentPopup()->Lines()[0], "Niepełny symbol katalogu !"_cp);
}

TEST_F(LurNormaTest, PlusPositionAndOptions) {
    TLurNorma* n = Field();
    n->SetPlus(true);
    n->SetEditText("K123-45-67-89-12_");
    n->SetCursor(16);
    QTest::keyClick(n, Qt::Key_Equal);
    EXPECT_EQ(n->EditText(), "K123-45-67-89-12+");
    n->SetCursor(16);
    QTest::keyClick(n, Qt::Key_A);
    ASSERT_TRUE(n->CurrentPopup());
    EXPECT_EQ(n->EditText(), "K123-45-67-89-12+");

    // Switching this on also switches on TylkoScalone, and switching it off does not undo that.
    n->SetTylkoWykopy(true);
    EXPECT_TRUE(n->TylkoScalone());
    n->SetTylkoWykopy(false);
    EXPECT_TRUE(n->TylkoScalone());
    n->SetEdycjaWariantow(false);
    EXPECT_EQ(n->EditMask(), "\\A999-99-99-99-..c;1;_");
    n->SetEditText("A123-45-67-89-..");
    n->SetModified(true);
    QTest::keyClick(n, Qt::Key_Return);
    // The optional plus stays blank on Enter; zeros are not put in its place.
    EXPECT_EQ(n->EditText(), "A123-45-67-89-.._");
}

}  // namespace
}  // namespace lurax
