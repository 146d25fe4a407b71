// Independent readers and writers of RTF: unrtf and LibreOffice read what the writer writes
// (text, bold, colour, alignment, page breaks), unrtf what the editor gives back, and the
// reader reads what LibreOffice writes.
// LibreOffice runs once per test run for each direction, with a private profile.
#include "support/ModalDriver.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"
#include "support/IleWystapien.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"
#include "ui/rtf/uXRtfEditor.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace lurax;
using lurax::testing::RunTool;

namespace {

// UTF-8 text, so it needs fromUtf8 on its way into a Qt document but can be searched for directly
// in the tools' decoded output.
const char* kPolskie = "Zażółć gęślą jaźń";

// Polish letters, bold, red, centred and right-aligned paragraphs, two page breaks.
std::string NaszRtf() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat srodek;
    srodek.setAlignment(Qt::AlignHCenter);
    // A new document already has one empty paragraph, so the first alignment is set on it instead
    // of inserting a block.
    c.setBlockFormat(srodek);
    QTextCharFormat gruby;
    gruby.setFontWeight(QFont::Bold);
    c.insertText(QString::fromUtf8(kPolskie), gruby);
    QTextBlockFormat strona;
    strona.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCharFormat czerwony;
    czerwony.setForeground(QColor(255, 0, 0));
    // The empty character format stops the bold of the first paragraph from carrying over into the
    // new one.
    c.insertBlock(strona, QTextCharFormat());
    c.insertText(QStringLiteral("czerwony"), czerwony);
    // The same block format is used again, so the third paragraph keeps the page break and gains
    // the alignment. That makes two page breaks in all, the number the tests count.
    strona.setAlignment(Qt::AlignRight);
    c.insertBlock(strona, QTextCharFormat());
    c.insertText(QStringLiteral("prawy"), QTextCharFormat());
    return ZapiszRtf(doc);
}

// HTML text with its tags kept and its character references decoded to UTF-8.
std::string Odkoduj(const std::string& html) {
    // nbsp becomes an ordinary blank, so the patterns need not tell the two apart.
    static const std::map<std::string, std::string> nazwane = {
        {"oacute", "ó"}, {"Oacute", "Ó"}, {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"nbsp", " "}};
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const std::size_t sr = html[i] == '&' ? html.find(';', i) : std::string::npos;
        // An ampersand counts as the start of a reference only if a semicolon follows within 10
        // characters; otherwise it is copied as plain text. For &oacute; the distance is 7.
        if (sr == std::string::npos || sr - i > 10) {
            out += html[i];
            continue;
        }
        const std::string ref = html.substr(i + 1, sr - i - 1);
        if (ref.size() > 1 && ref[0] == '#') {
            // Takes decimal references that fit one UTF-16 unit: &#380; gives "ż".
            out += QString(QChar(static_cast<char16_t>(std::stoi(ref.substr(1))))).toStdString();
        } else if (auto it = nazwane.find(ref); it != nazwane.end()) {
            out += it->second;
        } else {
            // An unknown name is written back as it was, so a failure message still shows it.
            out += "&" + ref + ";";
        }
        // Moves to the semicolon; the loop's own increment then steps past it.
        i = sr;
    }
    return out;
}

// With tags and line breaks gone, a phrase is found even if the converter split it over several
// font tags or lines.
std::string BezZnacznikow(const std::string& html) { return std::regex_replace(html, std::regex("<[^>]*>|\n"), ""); }

// One conversion by LibreOffice; returns the output file's text.
std::string LibreOffice(const test::TempDir& dir, const std::string& in, const std::vector<std::string>& filtry,
                        const std::string& wynik) {
    // The profile lies inside the test's temporary directory, so the run does not touch the user's
    // settings or meet an instance that is already open on them.
    std::vector<std::string> args = {"-env:UserInstallation=file://" + dir.Path() + "/profile", "--headless"};
    args.insert(args.end(), filtry.begin(), filtry.end());
    args.insert(args.end(), {"--outdir", dir.Path() + "/out", in});
    const auto r = RunTool("/usr/bin/soffice", args);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The converter names its output after the input file with the new extension, so the expected
    // name must have the same stem as the input.
    return TrescPliku(dir.Path() + "/out/" + wynik);
}

}  // namespace

TEST(RtfTools, UnrtfReadsWhatTheWriterWrites) {
    test::TempDir dir;
    const std::string plik = dir.Write("a.rtf", NaszRtf());
    const auto r = RunTool("/usr/bin/unrtf", {"--html", plik});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string html = Odkoduj(r.out);
    EXPECT_NE(BezZnacznikow(html).find(kPolskie), std::string::npos) << html;
    // The extended grammar matters: its dot also matches a line break, while the dot of the
    // default grammar does not, and the tags may stand on different lines.
    EXPECT_TRUE(std::regex_search(html, std::regex("<center>.*<b>Zażółć", std::regex::extended))) << html;
    EXPECT_NE(html.find("<font color=\"#ff0000\">czerwony"), std::string::npos) << html;
    // Excluding the slash keeps the match in front of any closing tag, so "prawy" must lie inside
    // the right-aligned div itself.
    EXPECT_TRUE(std::regex_search(html, std::regex("<div align=\"right\">[^/]*prawy"))) << html;
    // unrtf shows a page break as a horizontal rule, one for each of the two breaks in NaszRtf.
    EXPECT_EQ(IleWystapien(html, "<hr>"), 2) << html;
}

// What the editor gives back after typing, formatting keys and a page break.
TEST(RtfTools, UnrtfReadsWhatTheEditorSaves) {
    TXRtfEditor ed;
    std::string rtf;
    test::ModalGuard guard;
    // The steps must be registered before Execute, which stays in its modal loop until the accept
    // button is clicked at their end.
    test::WhenModal<TXRtfEditor>([](TXRtfEditor* d) {
        QTest::keyClicks(d->editor, "Opis ");
        QTest::keyClick(d->editor, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(d->editor, "gruby");
        // The second Ctrl+B switches bold off again, so the words typed later are not bold.
        QTest::keyClick(d->editor, Qt::Key_B, Qt::ControlModifier);
        // Centring acts on the paragraph that holds the cursor, so it also covers the words
        // already typed there.
        QTest::keyClick(d->editor, Qt::Key_E, Qt::ControlModifier);
        d->editor->InsertPageBreak();
        QTest::keyClick(d->editor, Qt::Key_I, Qt::ControlModifier);
        d->editor->insertPlainText(QString::fromUtf8("żółty"));  // typed: QTest knows ASCII keys only
        d->btnAkceptuj->click();
    });
    ASSERT_TRUE(ed.Execute(rtf));
    test::TempDir dir;
    const auto r = RunTool("/usr/bin/unrtf", {"--html", dir.Write("e.rtf", rtf)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string html = Odkoduj(r.out);
    // The groups of optional tags let the converter put font tags between the words without
    // failing the test.
    EXPECT_TRUE(std::regex_search(html, std::regex("<center>(<[^>]*>)*Opis (<[^>]*>)*<b>gruby"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("<i>żółty"))) << html;
    EXPECT_EQ(IleWystapien(html, "<hr>"), 1) << html;
    // The marker kZnacznik belongs to the editor's own display and must not reach the saved text.
    EXPECT_EQ(html.find(TRWRichEdit::kZnacznik), std::string::npos) << html;
}

// Two independent checks share one test: first our RTF converted to HTML, then RTF made by
// LibreOffice from HTML and read by CzytajRtf.
TEST(RtfTools, LibreOfficeReadsWhatTheWriterWritesAndWritesWhatTheReaderReads) {
    test::TempDir dir;
    const std::string nasz = dir.Write("nasz.rtf", NaszRtf());
    // Line breaks in HTML text are blanks.
    const std::string html = std::regex_replace(
        LibreOffice(dir, nasz, {"--convert-to", "html:HTML (StarWriter)"}, "nasz.html"), std::regex("\n"), " ");
    EXPECT_TRUE(std::regex_search(html, std::regex("<p align=\"center\"[^>]*>(<[^>]*>| )*<b>Zażółć gęślą jaźń")))
        << html;
    const std::size_t czerwony = html.find("page-break-before: always\"> <font color=\"#ff0000\">");
    EXPECT_NE(czerwony, std::string::npos) << html;
    // Looks only at the 200 characters from the match on, so the word must belong to the red font
    // tag just found and not to a later one.
    EXPECT_NE(html.substr(czerwony, 200).find(">czerwony<"), std::string::npos) << html;
    // Excluding ">" keeps both attributes within one paragraph tag, so the alignment and the page
    // break must belong to the same paragraph.
    EXPECT_TRUE(std::regex_search(html, std::regex("<p align=\"right\"[^>]*page-break-before: always"))) << html;
    EXPECT_EQ(IleWystapien(html, "page-break-before: always"), 2) << html;

    const std::string wzor = dir.Write("wzor.html",
                                       "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
                                       "<p style=\"text-align:center\"><b>Zażółć gęślą jaźń</b></p>"
                                       "<p><span style=\"color:#ff0000\">czerwony</span> i <i>pochyły</i></p>"
                                       "<p style=\"text-align:right\">prawy</p></body></html>");
    // The import filter is named outright, so the choice of document type for the HTML is not left
    // to the converter.
    const std::string rtf =
        LibreOffice(dir, wzor, {"--infilter=HTML (StarWriter)", "--convert-to", "rtf:Rich Text Format"}, "wzor.rtf");
    QTextDocument doc;
    CzytajRtf(rtf, doc);
    // Trimming allows for empty paragraphs that the conversion may add at either end; those
    // between the texts would still fail the test.
    EXPECT_EQ(doc.toPlainText().trimmed(), QString::fromUtf8("Zażółć gęślą jaźń\nczerwony i pochyły\nprawy"));
    // Returns the formats at the first letter of the given text. A cursor reports the character
    // format of the letter before it, so it is placed one past the start of the match; at the
    // start itself it could give the format of the preceding text.
    auto format = [&](const char* tekst) {
        QTextCursor c = doc.find(QString::fromUtf8(tekst));
        EXPECT_FALSE(c.isNull()) << tekst;
        c.setPosition(c.selectionStart() + 1);
        return std::make_pair(c.charFormat(), c.blockFormat());
    };
    EXPECT_EQ(format("gęślą").first.fontWeight(), QFont::Bold);
    // The mask leaves only the horizontal part of the alignment flags for the comparison.
    EXPECT_EQ(format("gęślą").second.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(format("czerwony").first.foreground().color(), QColor(255, 0, 0));
    // The colour and the slant stand in one paragraph, so this shows that the italic of "pochyły"
    // does not spread to its neighbour.
    EXPECT_FALSE(format("czerwony").first.fontItalic());
    EXPECT_TRUE(format("pochyły").first.fontItalic());
    EXPECT_EQ(format("prawy").second.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfTools, LurtoolCopiesAnRtfFile) {
    test::TempDir dir;
    const std::string we = dir.Write("we.rtf", R"({\rtf1\ansi\ansicpg1250 {\b Za\'bf\'f3\'b3\'e6}\par\page dalej})");
    const auto r = lurax::testing::RunLurtool({"rtf-copy", we, dir / "wy.rtf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string wy = TrescPliku(dir / "wy.rtf");
    // The letters must come out as cp1250 hex escapes again, directly after the bold switch.
    EXPECT_NE(wy.find("\\b Za\\'bf\\'f3\\'b3\\'e6"), std::string::npos) << wy;
    EXPECT_EQ(IleWystapien(wy, "\\page "), 1) << wy;
    // brak.rtf is never written: an input that cannot be opened must give exit code 1.
    EXPECT_EQ(lurax::testing::RunLurtool({"rtf-copy", dir / "brak.rtf", dir / "x.rtf"}).exitCode, 1);
}

TEST(RtfTools, LurtoolPrintsThePlainText) {
    test::TempDir dir;
    const std::string we =
        dir.Write("we.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}Ala {\b ma} \'bf\'f3\'b3wego kota})");
    const auto r = lurax::testing::RunLurtool({"rtf-text", we});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The tool prints UTF-8, although the RTF holds cp1250 escapes. The comparison is exact, so a
    // line break added at the end would fail it.
    EXPECT_EQ(r.out, "Ala ma żółwego kota");
    EXPECT_EQ(lurax::testing::RunLurtool({"rtf-text", dir / "brak.rtf"}).exitCode, 1);
}
