// The rich-text control: page-break markers and their protection, links, read-only and
// scrolling behaviour, rendering, and the clipboard monitor.
#include "ui/rtf/ClipMon.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfFormat.h"
#include "support/IleWystapien.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPicture>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace lurax;

namespace {

// Tests take positions from this string's length instead of fixed numbers, so they follow the
// control's marker if its wording changes.
const QString kMarker = QString::fromLatin1(TRWRichEdit::kZnacznik);

// The control is given a fixed size and its pending show and layout events run before the test
// body, because the scrolling, clicking and rendering tests measure real geometry.
struct RichEdit : ::testing::Test {
    TRWRichEdit edit;
    RichEdit() {
        edit.resize(300, 200);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QApplication::processEvents();
    }
    QString Text() const { return edit.toPlainText(); }
    // A cursor's charFormat describes the character before its position. Selecting pos to pos + 1
    // therefore yields the format of the character at pos, which must exist.
    QTextCharFormat FormatAt(int pos) const {
        QTextCursor c(edit.document());
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        return c.charFormat();
    }
    // Equal arguments place a bare caret; otherwise the anchor stays at from and the caret ends at
    // to.
    void Select(int from, int to) {
        QTextCursor c(edit.document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    // The RTF must be loaded first, since the conversion works on the text already in the control;
    // passing false turns the markers back into page breaks.
    void WithMarkers(const std::string& rtf) {
        edit.SetRtfText(rtf);
        edit.ConvertPageBreaks(true);
    }
};

}  // namespace

TEST_F(RichEdit, PageBreaksShowAsProtectedMarkersAndComeBackAsPageBreaks) {
    WithMarkers(R"({\rtf1 one\par\page two\page three\par})");
    EXPECT_EQ(Text(), "one\n" + kMarker + "\ntwo\n" + kMarker + "\nthree");
    // "one" and its line break take positions 0 to 3, so the first marker starts at 4. Searching
    // from 5 skips it and finds the second.
    for (int start : {4, static_cast<int>(Text().indexOf(kMarker, 5))}) {
        const QTextCharFormat f = FormatAt(start + 3);
        EXPECT_TRUE(rtf::Chronione(f));
        EXPECT_EQ(f.foreground().color(), QColor(Qt::red));
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
    }
    EXPECT_TRUE(edit.MarkersShown());
    edit.ConvertPageBreaks(false);
    const std::string rtf = edit.GetRtfText();
    EXPECT_EQ(IleWystapien(rtf, "\\page "), 2) << rtf;
    EXPECT_EQ(IleWystapien(rtf, "\\protect"), 0);
    EXPECT_EQ(Text(), "one\ntwo\nthree");
    // Over and over the same: no blank lines creep in.
    WithMarkers(rtf);
    edit.ConvertPageBreaks(false);
    EXPECT_EQ(edit.GetRtfText(), rtf);
}

// The typed line has the same characters as a real marker, yet only the break loaded from RTF is
// written back as one. The conversion therefore can't go by the text alone.
TEST_F(RichEdit, ATypedMarkerStaysText) {
    WithMarkers(R"({\rtf1 a\par\page b})");
    QTextCursor c(edit.document());
    c.movePosition(QTextCursor::End);
    edit.setTextCursor(c);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, kMarker);
    edit.ConvertPageBreaks(false);
    const std::string rtf = edit.GetRtfText();
    EXPECT_EQ(IleWystapien(rtf, "\\page "), 1);
    EXPECT_EQ(Text(), "a\nb\n" + kMarker);
}

TEST_F(RichEdit, DeleteTakesWholeMarkersOnly) {
    WithMarkers(R"({\rtf1 abc\par\page def})");
    const int m = static_cast<int>(Text().indexOf(kMarker));
    // Reaching into the marker from the text before it: refused.
    Select(1, m + 3);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(Text(), "abc\n" + kMarker + "\ndef");
    // Backspace into the marker's line break, typing inside it: refused.
    Select(m + kMarker.size() + 1, m + kMarker.size() + 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    Select(3, 3);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(Text(), "abc\n" + kMarker + "\ndef");
    // Exactly the marker's text, as a user selects it: it goes with its line breaks.
    Select(m, m + kMarker.size());
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(Text(), "abc\ndef");
    // The format at the caret must not keep the marker's protection, or text typed next would
    // inherit it.
    EXPECT_FALSE(rtf::Chronione(edit.currentCharFormat()));
}

TEST_F(RichEdit, ACaretInAMarkerSelectsItWhole) {
    WithMarkers(R"({\rtf1 abc\par\page def})");
    // The marker starts at 4, after "abc" and its break, so position 8 is inside it.
    Select(8, 8);
    const QTextCursor c = edit.textCursor();
    // The selection takes in the breaks on both sides, which selectedText returns as paragraph
    // separators, not newlines. Deleting it still leaves one break, so "abc" and "def" don't run
    // together.
    EXPECT_EQ(c.selectedText(), QChar(QChar::ParagraphSeparator) + kMarker + QChar(QChar::ParagraphSeparator));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(Text(), "abc\ndef");
}

TEST_F(RichEdit, InsertPageBreakPutsAMarkerAfterABlank) {
    edit.SetRtfText(R"({\rtf1 abcdef})");
    edit.ConvertPageBreaks(true);
    Select(3, 3);
    edit.InsertPageBreak();
    EXPECT_EQ(Text(), "abc \n" + kMarker + "\ndef");
    // The caret moves past the marker to the text that followed the insertion point, so typing
    // goes on there.
    EXPECT_EQ(edit.textCursor().position(), static_cast<int>(Text().indexOf("def")));
    edit.ConvertPageBreaks(false);
    EXPECT_EQ(IleWystapien(edit.GetRtfText(), "\\page "), 1);
}

TEST_F(RichEdit, LinksShowTheirTextAndReportTheirIdentifier) {
    edit.SetRtfText(R"({\rtf1 A [[run,demo;Kliknij tutaj]] B [[pomoc]] C [[x;tab[1]]] D})");
    edit.ParseLinks();
    ASSERT_EQ(edit.Links().size(), 3u);
    // Each link's text ends in its four-digit index, counted from 0. Without a semicolon the
    // identifier doubles as the text, and in "tab[1]]]" the first bracket still belongs to the
    // text.
    struct Case {
        std::string id, text;
    } cases[] = {{"run,demo", "Kliknij tutaj0000"}, {"pomoc", "pomoc0001"}, {"x", "tab[1]0002"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(edit.Links()[i].ID, cases[i].id);
        EXPECT_EQ(edit.Links()[i].Tekst, cases[i].text);
        EXPECT_EQ(edit.LinkID(cases[i].text), cases[i].id);
    }
    // A text that matches no link comes back unchanged.
    EXPECT_EQ(edit.LinkID("inny"), "inny");
    EXPECT_EQ(Text().toStdString(), "A Kliknij tutaj0000 B pomoc0001 C tab[1]0002 D");
    // The index stays in the plain text but is hidden by its character format, while position 2,
    // the "K" of the first link, stays visible.
    EXPECT_TRUE(rtf::Ukryte(FormatAt(static_cast<int>(Text().indexOf("0000")))));
    EXPECT_FALSE(rtf::Ukryte(FormatAt(2)));
    EXPECT_EQ(edit.textCursor().position(), 0);

    std::string url, id;
    Qt::MouseButton button = Qt::NoButton;
    edit.OnURLClickWithID = [&](QObject*, const std::string& u, const std::string& i, Qt::MouseButton b) {
        url = u;
        id = i;
        button = b;
    };
    QTextCursor c(edit.document());
    c.setPosition(5);
    // cursorRect uses viewport coordinates, so the click goes to the viewport; position 5 is three
    // letters into the first link.
    const QPoint at = edit.cursorRect(c).center() + QPoint(2, 0);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(url, "Kliknij tutaj0000");
    EXPECT_EQ(id, "run,demo");
    EXPECT_EQ(button, Qt::LeftButton);
}

TEST_F(RichEdit, ReadOnlyScrollsByPagesAndShowsNoCaret) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 100; ++i) rtf += "wiersz " + std::to_string(i) + "\\par ";
    edit.SetRtfText(rtf + "}");
    edit.SetReadOnly(true);
    QApplication::processEvents();
    // Cleared after loading, so the final check sees only changes made by the keys and the click.
    edit.document()->setModified(false);
    const int caret = edit.textCursor().position();
    QScrollBar* sb = edit.verticalScrollBar();
    ASSERT_EQ(sb->value(), 0);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    EXPECT_EQ(sb->value(), sb->pageStep());
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(sb->value(), sb->pageStep() + TRWRichEdit::kKrok);
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(sb->value(), sb->maximum());
    QTest::keyClicks(&edit, "xyz");
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(edit.textCursor().position(), caret);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    EXPECT_EQ(edit.cursorWidth(), 0);
    EXPECT_EQ(edit.textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(edit.document()->isModified());
}

TEST_F(RichEdit, TheWheelMovesThreeStepsOf25Pixels) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 100; ++i) rtf += "wiersz\\par ";
    edit.SetRtfText(rtf + "}");
    QApplication::processEvents();
    QScrollBar* sb = edit.verticalScrollBar();
    // Starting at 200 leaves room for the first upward turn, which would otherwise stop at 0.
    sb->setValue(200);
    // A delta of 120 is one notch, or 3 * 25 = 75 pixels: 200 - 75 = 125, then two notches down
    // give 125 + 150 = 275. Ten notches up would pass the start, so the value stops at 0.
    auto krec = [&](int delta) {
        QWheelEvent e(QPointF(10, 10), edit.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit.viewport(), &e);
    };
    krec(120);  // away from the user: towards the start
    EXPECT_EQ(sb->value(), 125);
    krec(-240);
    EXPECT_EQ(sb->value(), 275);
    krec(1200);
    EXPECT_EQ(sb->value(), 0);
    EXPECT_EQ(sb->singleStep(), 25);
}

TEST_F(RichEdit, RenderingTakesTheWholeTextAtTheControlsWidth) {
    int w = 0, h = 0;
    auto pusty = edit.RenderToMetafile(w, h);
    // Even an empty text reports a height of 1, never 0.
    EXPECT_EQ(h, 1);
    EXPECT_EQ(w, edit.viewport()->width() - 1);
    edit.SetRtfText(R"({\rtf1 jeden})");
    // One line's height is measured first and serves as the unit, so the test doesn't depend on
    // the font.
    int jednaLinia = 0;
    edit.RenderToMetafile(w, jednaLinia);
    edit.SetRtfText(R"({\rtf1 jeden\par dwa\par trzy})");
    auto trzy = edit.RenderToMetafile(w, h);
    EXPECT_GT(jednaLinia, 5);
    EXPECT_NEAR(h, 3 * jednaLinia, 2);
    EXPECT_FALSE(trzy->isNull());
}

TEST_F(RichEdit, ResizeRequestGivesTheHeightTheTextAsks) {
    int asked = 0;
    // Set before loading, because the height is read as soon as SetRtfText returns, with no event
    // processing between.
    edit.OnResizeRequest = [&](QObject*, int h) { asked = h; };
    edit.SetRtfText(R"({\rtf1 a})");
    const int one = asked;
    edit.SetRtfText(R"({\rtf1 a\par b\par c\par d})");
    EXPECT_GT(one, 0);
    EXPECT_GT(asked, one);
}

TEST(ClipboardMonitor, FiresOnEveryChangeWhileEnabled) {
    TClipboardMonitor mon;
    int changes = 0;
    mon.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &mon);
        ++changes;
    };
    EXPECT_TRUE(mon.Enabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("jeden"));
    QApplication::processEvents();
    // One clipboard change may be announced more than once, so only a minimum is checked; once
    // disabled, the count must stay exactly the same.
    EXPECT_GE(changes, 1);
    const int przed = changes;
    mon.SetEnabled(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("dwa"));
    QApplication::processEvents();
    EXPECT_EQ(changes, przed);
}
