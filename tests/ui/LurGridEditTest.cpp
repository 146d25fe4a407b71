// The in-place row editor over a three-column grid: the moves through the editable fields,
// the owner's refusals and redirections, the new-row mode, stored values and the growing
// multi-line field, and failures in the row's end events.
#include "EditFixture.h"

#include "core/Exceptions.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/LurApplication.h"

#include <QPlainTextEdit>

#include <stdexcept>

namespace lurax {
namespace {

// Drives a row editor strip laid over a grid, mostly by real key presses, and checks which field
// is open, what was stored and which owner events ran. A test sets descriptions and values, calls
// StartEdit, then sends keys through Key, which aims at the open field's control. Leaving a field
// runs OnFieldExit, and the end of the row runs OnAccept or OnCancel, which the fixture counts.
// The owner steers the strip through shared fields such as NextField and FieldRejected, which the
// strip clears once it has acted on them.
class GridEditTest : public test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        grid = new TLurGrid(form.get());
        grid->SetColCount(3);
        grid->SetRowCount(5);
        grid->SetFixedCols(0);
        grid->SetColWidths(0, 60);
        grid->SetColWidths(1, 140);
        grid->SetColWidths(2, 90);
        grid->setGeometry(5, 5, 330, 200);
        grid->show();
        strip = new TLurGridEdit(form.get());
        strip->SetGrid(grid);
        strip->move(5, 40);
        // The first letter says whether the field may be edited, the second picks its kind. Field
        // 0 is closed, field 1 opens a TLurTekst and field 2 a TLurLiczba with two decimals, so
        // the tests count on 1 as the first stop and 2 as the last.
        strip->SetOpisPol({"N M x 00;1;_", "T T 1 29", "T L + 3 2"});
        strip->SetWartosciPol({"12", "abc", "1,5"});
        strip->OnAccept = [this](QObject*) { ++accepts; };
        strip->OnCancel = [this](QObject*) { ++cancels; };
    }
    void TearDown() override {
        // A test may install a handler that captures its own locals by reference. They are gone
        // once the test body ends, so the handler must go before the base class tears down the
        // rest.
        LurApplication::SetExceptionHandler(nullptr);
        EditFixture::TearDown();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A failed ASSERT here only returns from Key; the calling test runs on.
        ASSERT_NE(strip->FieldEditor(), nullptr);
        QTest::keyClick(Target(), Qt::Key(key), mods);
        Settle();
    }

    // A multi-line text takes its keys in its inner editor.
    QWidget* Target() const {
        auto* tekst = dynamic_cast<TLurTekst*>(strip->FieldEditor());
        if (tekst && tekst->Memo()) return tekst->Memo();
        return strip->FieldEditor();
    }

    // Both are created with the form as parent, which deletes them; the fixture must not.
    TLurGrid* grid = nullptr;
    TLurGridEdit* strip = nullptr;
    int accepts = 0, cancels = 0;
};

TEST_F(GridEditTest, StripTakesTheGridsColumnsAndRowHeight) {
    // Each column takes its width plus one pixel, and one more pixel closes the strip: 1 + 61 +
    // 141 + 91 = 294. Field 2 starts after the first two columns, at 61 + 141 = 202.
    EXPECT_EQ(strip->width(), 1 + 61 + 141 + 91);
    EXPECT_EQ(strip->height(), grid->DefaultRowHeight() + 2);
    EXPECT_EQ(strip->FieldLeft(2), 61 + 141);
    ASSERT_EQ(strip->WartosciPol().size(), 3u);
}

TEST_F(GridEditTest, EnterWalksTheEditableFieldsAndAcceptsAfterTheLast) {
    strip->StartEdit();
    Settle();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(strip->Editing());
    EXPECT_EQ(strip->ActiveField, 1);
    ASSERT_TRUE(dynamic_cast<TLurTekst*>(strip->FieldEditor()));
    EXPECT_EQ(strip->GetEditText(), "abc");

    // Nothing editable before the second field: Left at its start stays there.
    TCustomLurEdit* first = strip->FieldEditor();
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    EXPECT_EQ(strip->ActiveField, 1);
    EXPECT_EQ(strip->FieldEditor(), first);

    Key(Qt::Key_Return);
    EXPECT_EQ(strip->ActiveField, 2);
    ASSERT_TRUE(dynamic_cast<TLurLiczba*>(strip->FieldEditor()));
    Key(Qt::Key_Return);
    EXPECT_EQ(accepts, 1);
    EXPECT_FALSE(strip->Editing());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->FieldEditor(), nullptr);
    EXPECT_EQ(strip->WartosciPol()[1], "abc");
    // Passing through a number field rewrites its text with the described decimals, so the
    // untouched "1,5" comes back as "1,50".
    EXPECT_EQ(strip->WartosciPol()[2], "1,50");
}

TEST_F(GridEditTest, LeftFromTheNumberGoesBackToTheText) {
    // Set before StartEdit, NextField chooses the opening field in place of the first editable
    // one.
    strip->NextField = 2;
    strip->StartEdit();
    Settle();
    EXPECT_EQ(strip->ActiveField, 2);
    // Starts as true so that the check below also fails if OnFieldExit never runs.
    bool wentForward = true;
    strip->OnFieldExit = [&](QObject*) { wentForward = strip->WentForward; };
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(wentForward);
    EXPECT_EQ(strip->ActiveField, 1);
}

TEST_F(GridEditTest, RejectedFieldKeepsItsControlAndShowsTheOwnersMessage) {
    strip->OnFieldExit = [this](QObject*) {
        // The event runs for whichever field is being left; only the text field is refused here.
        if (strip->ActiveField != 1) return;
        strip->SetFieldError("Nie ma takiej jednostki");
        strip->FieldRejected = true;
    };
    strip->StartEdit();
    Settle();
    TCustomLurEdit* edit = strip->FieldEditor();
    Key(Qt::Key_Return);
    EXPECT_EQ(strip->ActiveField, 1);
    EXPECT_EQ(strip->FieldEditor(), edit);
    // The strip takes the refusal back itself, so one rejection does not block the next attempt to
    // leave.
    EXPECT_FALSE(strip->FieldRejected);
    ASSERT_NE(edit->CurrentPopup(), nullptr);
    EXPECT_EQ(edit->CurrentPopup()->Lines(), std::vector<std::string>{"Nie ma takiej jednostki"});
    EXPECT_EQ(accepts, 0);
}

TEST_F(GridEditTest, LeftWithEnterTellsEnterFromTab) {
    std::vector<int> seen;
    // The exit event also runs for the last field, so Enter on field 1 and Tab on field 2 give the
    // two entries 1 and 0.
    strip->OnFieldExit = [&](QObject*) { seen.push_back(strip->LeftWithEnter); };
    strip->StartEdit();
    Settle();
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(strip->LeftWithEnter, 0);
}

TEST_F(GridEditTest, CancelWithNextFieldReopensThatField) {
    strip->StartEdit();
    Settle();
    Key(Qt::Key_Return);
    ASSERT_EQ(strip->ActiveField, 2);
    // OnCancel still runs, but the pending request turns the end of the row into a move to field
    // 1. The request is used up and reads -1 again, which is why the second Cancel closes the
    // strip.
    strip->NextField = 1;
    strip->Cancel();
    Settle();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(strip->Editing());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->ActiveField, 1);
    EXPECT_EQ(strip->NextField, -1);
    ASSERT_NE(strip->FieldEditor(), nullptr);

    strip->Cancel();  // without a request the row ends
    Settle();
    EXPECT_FALSE(strip->Editing());
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(GridEditTest, EscInNewRowModeReturnsToTheFirstEditableFieldThenCancels) {
    strip->SetNewRowMode(true);
    strip->StartEdit();
    Settle();
    Key(Qt::Key_Return);
    ASSERT_EQ(strip->ActiveField, 2);
    // Away from the first editable field Esc only steps back, without telling the owner; OnCancel
    // comes with the second Esc, pressed on field 1.
    Key(Qt::Key_Escape);
    EXPECT_EQ(strip->ActiveField, 1);
    EXPECT_TRUE(strip->Editing());
    EXPECT_EQ(cancels, 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(strip->Editing());
}

TEST_F(GridEditTest, NumberFieldsStoreFixedTextOrNothingWhenNullAllowed) {
    struct Case {
        const char* opis;
        const char* start;
        const char* typed;  // nullptr: left as loaded
        const char* stored;
    };
    const Case cases[] = {
        {"T L + 3 2", "", "1,5", "1,50"},
        {"T L + 3 2 null", "", nullptr, ""},
        {"T L + 3 2 null", "7", nullptr, "7,00"},
        {"T L - 5 3", "-2,5", nullptr, "-2,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        // Field 2 is the only editable one, so StartEdit opens it at once and a single Enter ends
        // the row, leaving the strip ready for the next case.
        strip->SetOpisPol({"N M x 00;1;_", "N T 1 29", c.opis});
        strip->SetFieldValue(2, c.start);
        strip->StartEdit();
        Settle();
        ASSERT_EQ(strip->ActiveField, 2);
        if (c.typed) strip->SetEditText(c.typed);
        Key(Qt::Key_Return);
        EXPECT_FALSE(strip->Editing());
        EXPECT_EQ(strip->WartosciPol()[2], c.stored);
    }
}

// The owner may put a placeholder that is no number (a rate shown as "————") into the number
// field being edited: the field reads zero, as it does when it opens on such a text.
TEST_F(GridEditTest, PlaceholderInTheOpenNumberFieldReadsZero) {
    strip->SetOpisPol({"N M x 00;1;_", "N T 1 29", "T L + 3 1"});
    strip->SetFieldValue(2, "5,0");
    strip->StartEdit();
    Settle();
    ASSERT_EQ(strip->ActiveField, 2);
    const std::string brak(4, '\x97');
    EXPECT_NO_THROW(strip->SetFieldValue(2, brak));
    // Trimmed because only the number matters here, not any blanks around it.
    EXPECT_EQ(QString::fromStdString(strip->GetEditText()).trimmed(), QStringLiteral("0,0"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(strip->Editing());
    // Accepting the row stores the zero, so the placeholder does not survive the edit.
    EXPECT_EQ(strip->WartosciPol()[2], "0,0");
}

TEST_F(GridEditTest, MultiLineTextGrowsTheStripAndItShrinksWhenTheFieldCloses) {
    // At 70 pixels the typed words cannot fit on one line. The strip is handed the grid again
    // after the width change.
    grid->SetColWidths(1, 70);
    strip->SetGrid(grid);
    strip->SetOpisPol({"N M x 00;1;_", "T T 1 -1", "T L + 3 2"});
    strip->StartEdit();
    Settle();
    const int base = strip->BaseHeight();
    QTest::keyClicks(Target(), "one two three four five six");
    Settle();
    EXPECT_GT(strip->height(), base);
    Key(Qt::Key_Tab);
    EXPECT_EQ(strip->ActiveField, 2);
    EXPECT_EQ(strip->height(), base);
    // The typed text replaced the loaded "abc", and its first letter was stored as a capital.
    EXPECT_EQ(strip->WartosciPol()[1], "One two three four five six");
}

TEST_F(GridEditTest, FailuresInTheRowsEndEvents) {
    std::vector<std::string> reported;
    LurApplication::SetExceptionHandler(
        [&](QObject*, std::exception_ptr e) { reported.push_back(LurApplication::DescribeException(e)); });
    // From Accept and Cancel the failure goes to the caller and the row stays open.
    strip->OnAccept = [](QObject*) { throw ESafeException("zapis"); };
    strip->StartEdit();
    Settle();
    EXPECT_THROW(strip->Accept(), ESafeException);
    EXPECT_TRUE(strip->Editing());
    strip->OnCancel = [](QObject*) { throw ESafeException("anulowanie"); };
    EXPECT_THROW(strip->Cancel(), ESafeException);
    EXPECT_TRUE(strip->Editing());
    EXPECT_TRUE(reported.empty());

    // After the last field the failure is reported and the row ends anyway.
    strip->OnCancel = nullptr;
    // The row is still open after both failures. With OnCancel removed, this request moves it to
    // the last field, while OnAccept still throws.
    strip->NextField = 2;
    strip->Cancel();
    Settle();
    ASSERT_EQ(strip->ActiveField, 2);
    // Here the accept starts from a key press with no caller to catch the exception, so it reaches
    // the application's handler.
    Key(Qt::Key_Return);
    EXPECT_FALSE(strip->Editing());
    EXPECT_FALSE(strip->isVisible());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("zapis"), std::string::npos);
}

TEST_F(GridEditTest, OpeningAFieldWithABadDescriptionCancelsTheRow) {
    // Field 1 is the first editable one and has "x" where a number belongs, so the conversion
    // fails while the row is opening. OnCancel runs as well as the exception, so the owner learns
    // that the row is over.
    strip->SetOpisPol({"N M x 00;1;_", "T L + x 2", "T L + 3 2"});
    EXPECT_THROW(strip->StartEdit(), EConvertError);
    EXPECT_FALSE(strip->Editing());
    EXPECT_EQ(cancels, 1);
}

TEST_F(GridEditTest, SetFieldEditableWritesTheFlag) {
    strip->SetOpisPol({"? M x 00;1;_", "? T 1 29", "? L + 3 2"});
    // Only the leading flag changes, "?" to N or T; the rest of the description must stay as it
    // was.
    strip->SetFieldEditable(0, false);
    strip->SetFieldEditable(2, true);
    EXPECT_EQ(strip->OpisPol()[0], "N M x 00;1;_");
    EXPECT_EQ(strip->OpisPol()[2], "T L + 3 2");
    strip->StartEdit();  // "?" counts as editable
    // Field 0 is now N and field 1 still has its "?", so the row opens on field 1.
    EXPECT_EQ(strip->ActiveField, 1);
}

TEST(OpisPola, ReadsKindOptionAndParts) {
    const TOpisPola m = CzytajOpisPola("T M X 99999 9999;0;_");
    EXPECT_TRUE(m.Editable);
    EXPECT_EQ(m.Kind, 'M');
    EXPECT_EQ(m.Option, 'X');
    // Rest keeps everything after the option in one piece, including the space inside it, whereas
    // Parts splits the whole description at the spaces.
    EXPECT_EQ(m.Rest, "99999 9999;0;_");
    const TOpisPola l = CzytajOpisPola("N L + 1 3 null");
    EXPECT_FALSE(l.Editable);
    EXPECT_EQ(l.Parts, (std::vector<std::string>{"N", "L", "+", "1", "3", "null"}));
    EXPECT_EQ(CzytajOpisPola("N T").Kind, 'T');
    // A description with no kind letter gives Kind 0 instead of throwing.
    EXPECT_EQ(CzytajOpisPola("T").Kind, 0);
}

}  // namespace
}  // namespace lurax
