// The RTF parser on its own: text, code pages, destinations, formats, pictures, and input
// that is damaged or too big.
#include "ui/rtf/RtfParser.h"

#include <gtest/gtest.h>

#include <string>

using namespace lurax;

namespace {

// Puts '|' between paragraphs and "[obraz]" for a picture, so one string shows text, paragraph
// ends and picture places. An empty paragraph appears as two bars together, and no bar follows the
// last one.
std::u16string Tekst(const TRtfDokument& d) {
    std::u16string s;
    for (std::size_t i = 0; i < d.Akapity.size(); ++i) {
        if (i > 0) s += u'|';
        for (const auto& f : d.Akapity[i].Fragmenty) s += f.Obrazek >= 0 ? u"[obraz]" : f.Tekst;
    }
    return s;
}

std::u16string Czytaj(const std::string& rtf) { return Tekst(ParsujRtf(rtf)); }

// Finds the first run whose whole text equals tekst, so a run split or joined differently is not
// found. The result refers into d, which must outlive it.
const TRtfZnaki& ZnakiOd(const TRtfDokument& d, const std::u16string& tekst) {
    for (const auto& a : d.Akapity)
        for (const auto& f : a.Fragmenty)
            if (f.Tekst == tekst) return f.Znaki;
    // Static so that the returned reference stays valid. The failure is recorded without stopping
    // the test, and the caller goes on to compare default formats.
    static TRtfZnaki brak;
    ADD_FAILURE() << "no run with that text";
    return brak;
}

}  // namespace

// A font's charset outranks the document's code page: b3 is ł under charset 238 even though the
// document names 1252. The raw-byte literal is split before d because C++ would otherwise read d
// as another digit of the \xf3 escape.
TEST(RtfParser, TextInTheCodePageOfItsFontOrDocument) {
    struct Case {
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1250 \'b3\'f3d\'9f})", u"łódź"},
        {"{\\rtf1\\ansi\\ansicpg1250 \xb3\xf3"
         "d\x9f}",
         u"łódź"},  // raw bytes count as the code page too
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset238 Arial;}}\f0 \'b3})", u"ł"},
        {R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f1\fcharset186 Baltic;}}\f1 \'e0\'e8})", u"ąč"},
        {R"({\rtf1\ansi{\fonttbl{\f2\fcharset204 Cyr;}}\f2 \'c6\'e0})", u"Жа"},
        {R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f3\fcharset0 Western;}}\f3 \'e9})", u"é"},
        {R"({\rtf1\ansi \'e9})", u"é"},  // no code page named: 1252
        {R"({\rtf1 a\\b\{c\}d\~e})", u"a\\b{c}d\u00A0e"},
    };
    for (const auto& c : cases) EXPECT_EQ(Czytaj(c.rtf), c.text) << c.rtf;
}

TEST(RtfParser, UnicodeCharactersSkipTheirFallbacks) {
    struct Case {
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {R"({\rtf1\ansicpg1250 \u321\'a3x})", u"Łx"},
        {R"({\rtf1 \u1046?a})", u"Жa"},
        {R"({\rtf1 \uc2\u1046??a})", u"Жa"},
        {R"({\rtf1 \uc0\u1046 a})", u"Жa"},
        {R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
        {R"({\rtf1 {\uc3\u1046 x}yz})", u"Жyz"},  // a group's end ends the fallback
        {R"({\rtf1 \u1046\par b})", u"Ж|b"},      // so does a control word
    };
    for (const auto& c : cases) EXPECT_EQ(Czytaj(c.rtf), c.text) << c.rtf;
}

// Known destinations such as \header or \pntext are dropped by name, and unknown ones when marked
// with \*, together with their nested groups. The picture pair must give one picture, since
// \nonshppict repeats the one in \shppict. Reading ends at the brace that closes the first group.
TEST(RtfParser, DestinationsOutsideTheTextAreSkipped) {
    struct Case {
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}}a})", u"a"},
        {R"({\rtf1{\info{\title T}{\author X}}{\*\generator Y;}a{\*\unknown {deep {deeper}} text}b})", u"ab"},
        {R"({\rtf1 a{\header H}{\footer F}{\*\bkmkstart m}b{\pntext 1.}c})", u"abc"},
        {R"({\rtf1 a{\b {\i b}c}d})", u"abcd"},
        {R"({\rtf1 a}trailing)", u"a"},
        {R"({\rtf1{\*\shppict{\pict\pngblip 89}}{\nonshppict{\pict\wmetafile8 00}}})", u"[obraz]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Czytaj(c.rtf), c.text) << c.rtf;
}

// Each brace group inherits the current formats and gives them back when it closes. The runs have
// distinct texts so that ZnakiOd can find each by its text.
TEST(RtfParser, CharacterFormatsFollowTheGroups) {
    const TRtfDokument d = ParsujRtf(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1\fcharset238 Verdana;}})"
        R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
        R"(\fs20 plain {\b\i\ul bold} {\f1\fs32\strike\cf1\cb2 big} {\highlight1 mark}{\protect\v hid}\b )"
        R"({\plain reset}{\ul under\ulnone none})"
        R"({\field{\*\fldinst HYPERLINK "run,demo"}{\fldrslt link}}{\field{\*\fldinst {HYPERLINK} bare }{\fldrslt b2}}})");
    // \fs counts half-points, so 20 is 10 pt.
    EXPECT_EQ(ZnakiOd(d, u"plain ").Rozmiar, 20);
    EXPECT_EQ(ZnakiOd(d, u"plain ").Czcionka, u"Arial");
    const TRtfZnaki& b = ZnakiOd(d, u"bold");
    EXPECT_TRUE(b.Pogrubienie && b.Kursywa && b.Podkreslenie);
    const TRtfZnaki& big = ZnakiOd(d, u"big");
    EXPECT_EQ(big.Czcionka, u"Verdana");
    EXPECT_EQ(big.Rozmiar, 32);
    EXPECT_TRUE(big.Przekreslenie);
    // The empty entry before the first semicolon takes index 0 of the colour table, so 1 is red
    // and 2 is blue.
    EXPECT_EQ(big.Kolor, 0xFF0000u);
    EXPECT_EQ(big.Tlo, 0x0000FFu);
    // Bold was set inside the previous group and must not leak out of it.
    EXPECT_FALSE(big.Pogrubienie);
    // \highlight sets the same background as \cb and uses the same colour table.
    EXPECT_EQ(ZnakiOd(d, u"mark").Tlo, 0xFF0000u);
    EXPECT_TRUE(ZnakiOd(d, u"hid").Chronione);
    EXPECT_TRUE(ZnakiOd(d, u"hid").Ukryte);
    // \plain goes back to the default size of 24, not to the 20 set earlier, and also clears the
    // \b given just before this group.
    EXPECT_EQ(ZnakiOd(d, u"reset").Rozmiar, 24);
    EXPECT_FALSE(ZnakiOd(d, u"reset").Pogrubienie);
    EXPECT_FALSE(ZnakiOd(d, u"none").Podkreslenie);
    EXPECT_EQ(ZnakiOd(d, u"link").Link, u"run,demo");
    // The address may come without quotes and with HYPERLINK in a group of its own. The spaces
    // around it are not part of the link.
    EXPECT_EQ(ZnakiOd(d, u"b2").Link, u"bare");
    EXPECT_TRUE(ZnakiOd(d, u"mark").Link.empty());
}

// \line stays within the paragraph as U+2028. The cells of a row are joined by tabs and \row ends
// the paragraph, without a tab after the last cell. The final \par adds no empty paragraph.
TEST(RtfParser, ParagraphsBreaksAndTables) {
    const TRtfDokument d = ParsujRtf(R"({\rtf1\pard\qc\li720\ri360\fi-240\sb120\sa60 one\line two\tab x\par)"
                                     R"(\qr right\par\pard\qj just\page next\par\page\page after\par)"
                                     R"(\trowd\cellx100\cellx200 a\cell b\cell\row tail\par})");
    EXPECT_EQ(Tekst(d), u"one\u2028two\tx|right|just|next||after|a\tb|tail");
    const auto& a = d.Akapity;
    EXPECT_EQ(a[0].Wyrownanie, TRtfWyrownanie::Srodek);
    EXPECT_EQ(a[0].Lewe, 720);
    EXPECT_EQ(a[0].Prawe, 360);
    EXPECT_EQ(a[0].Pierwsza, -240);
    EXPECT_EQ(a[0].Przed, 120);
    EXPECT_EQ(a[0].Po, 60);
    EXPECT_EQ(a[1].Wyrownanie, TRtfWyrownanie::Prawo);
    EXPECT_EQ(a[1].Lewe, 720);  // paragraph settings hold until \pard
    EXPECT_EQ(a[2].Wyrownanie, TRtfWyrownanie::Obustronnie);
    // \pard cleared the 720 that the paragraph before had kept.
    EXPECT_EQ(a[2].Lewe, 0);
    // One entry per paragraph, as the loop uses the paragraph number as index. \page inside text
    // ends that paragraph and marks the next one. After \par it only marks the paragraph already
    // open, so \page\page gives an empty marked one and then "after".
    const bool strony[] = {false, false, false, true, true, true, false, false};
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].NowaStrona, strony[i]) << i;
}

TEST(RtfParser, PicturesKeepTheirBytesAndSize) {
    const TRtfDokument d = ParsujRtf(
        "{\\rtf1 a{\\pict\\pngblip\\picw2\\pich3\\picwgoal300\\pichgoal450 89 50\r\n4e47}"
        "{\\pict\\jpegblip\\picw10\\pich10\\bin3 \xff\xd8\xff}"
        "{\\pict\\wmetafile8\\picw100\\pich50\\picscalex50 0102}b}");
    ASSERT_EQ(d.Obrazki.size(), 3u);
    EXPECT_EQ(Tekst(d), u"a[obraz][obraz][obraz]b");
    EXPECT_EQ(d.Obrazki[0].Typ, TRtfObrazek::Png);
    // Spaces and line breaks between the hex digits are skipped.
    EXPECT_EQ(d.Obrazki[0].Dane, "\x89PNG");
    EXPECT_EQ(d.Obrazki[0].SzerokoscTw, 300);
    EXPECT_EQ(d.Obrazki[0].WysokoscTw, 450);
    EXPECT_EQ(d.Obrazki[1].Typ, TRtfObrazek::Jpeg);
    // \bin3 takes the next three bytes as they are, after the single space that ends the control
    // word.
    EXPECT_EQ(d.Obrazki[1].Dane, "\xff\xd8\xff");
    EXPECT_EQ(d.Obrazki[1].SzerokoscTw, 150);  // 10 pixels at 15 twips
    EXPECT_EQ(d.Obrazki[2].Typ, TRtfObrazek::Inny);
    // A type other than PNG or JPEG keeps its control word with the number, so the kind of picture
    // is not lost.
    EXPECT_EQ(d.Obrazki[2].Slowo, "wmetafile8");
    EXPECT_EQ(d.Obrazki[2].Dane, "\x01\x02");
    // No goal size is given, so 100 pixels at 15 twips make 1500, and \picscalex50 halves that to
    // 750.
    EXPECT_EQ(d.Obrazki[2].SzerokoscTw, 750);
    EXPECT_FALSE(d.Uszkodzony);
}

TEST(RtfParser, DamagedInputIsReadAsFarAsItGoes) {
    TRtfLimity male;
    // The "too deep" case opens 51 groups. Text below the limit is dropped, but braces are still
    // matched, so the b after them is read.
    male.Glebokosc = 20;
    // In bytes. The case with eight keeps the picture's place in the text and marks the document
    // as damaged.
    male.Obrazek = 4;
    // A longer font name is cut to this many characters, without counting as damage.
    male.Nazwa = 8;
    struct Case {
        const char* name;
        std::string rtf;
        std::u16string text;
        // Set for input that is cut, malformed or over the depth or picture limit. Odd values,
        // such as a colour index outside the table or a negative \bin, are tolerated and leave it
        // false.
        bool damaged;
    } cases[] = {
        {"cut in a group", R"({\rtf1 ab{\b cd)", u"abcd", true},
        {"cut in a control word", R"({\rtf1 ab\pa)", u"ab", true},
        {"cut in a hex escape", R"({\rtf1 ab\'4)", u"ab4", true},
        {"bad hex escape", R"({\rtf1 a\'zzb})", u"azzb", true},
        {"not RTF", "plain words", u"plain words", true},
        {"too deep", "{\\rtf1 a" + std::string(50, '{') + "x" + std::string(50, '}') + "b}", u"ab", true},
        {"deep and unbalanced", "{\\rtf1 a" + std::string(100000, '{'), u"a", true},
        {"binary longer than the text", R"({\rtf1 a{\pict\pngblip\bin999999 xy}})", u"a", true},
        {"picture over its limit", R"({\rtf1 a{\pict\pngblip 0102030405060708}b})", u"a[obraz]b", true},
        {"endless control word", "{\\rtf1 a\\" + std::string(5000, 'x') + " b}", u"ab", true},
        {"huge numbers", R"({\rtf1\fs99999999999999999999 a\u99999999999999?b\li-99999999999 c})", u"a\uFFFFbc", false},
        {"negative binary", R"({\rtf1 a\bin-5 b})", u"ab", false},
        {"colour index out of range", R"({\rtf1\cf77 a\cb-1 b})", u"ab", false},
        {"long font name", R"({\rtf1{\fonttbl{\f0 AVeryLongFontName;}}\f0 a})", u"a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRtfDokument d;
        // A throw ends the test here, since d would hold nothing worth comparing.
        ASSERT_NO_THROW(d = ParsujRtf(c.rtf, male));
        EXPECT_EQ(Tekst(d), c.text);
        EXPECT_EQ(d.Uszkodzony, c.damaged);
    }
    // The case table compares text only, so the cut name is checked separately: the first eight
    // characters are AVeryLon.
    const TRtfDokument d = ParsujRtf(R"({\rtf1{\fonttbl{\f0 AVeryLongFontName;}}\f0 a})", male);
    EXPECT_EQ(d.Akapity[0].Fragmenty[0].Znaki.Czcionka, u"AVeryLon");
}

// Unlike the other limits, this one throws instead of returning a partly read document. The inputs
// are 208 and 88 bytes long, one on each side of 100.
TEST(RtfParser, TextOverTheSizeLimitIsRefused) {
    TRtfLimity male;
    male.Rozmiar = 100;
    EXPECT_THROW(ParsujRtf("{\\rtf1 " + std::string(200, 'a') + "}", male), ERtfError);
    EXPECT_NO_THROW(ParsujRtf("{\\rtf1 " + std::string(80, 'a') + "}", male));
}
