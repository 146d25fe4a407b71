// The title page, the technical description and the attachments: the built-in title page
// in its variants, the template's strips as the whole page, and attachments of rich text.
#include "EstimateFixture.h"
#include "PrintProbe.h"

#include "print/Jednostki.h"
#include "print/RysujRtf.h"
#include "engine/WermatMgr_Uslugi.h"
#include "print/WydrukiWermat.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/Zrzut.h"
#include "print/Znaki.h"
#include "print/qt/DrukQt.h"

#include "support/Golden.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::KosztorysWydruku;

// Works for a printout class that can be default-constructed and then given its estimate. Wermat
// must be set before Przygotuj builds the content, and Paginuj must follow before the layout is
// dumped. The printout only borrows k, and the returned text outlives it.
template <class T>
std::string Uklad(TWermat2& k) {
    T w;
    w.Wermat = &k;
    w.Przygotuj();
    w.Paginuj();
    return ZrzutUkladu(w.Tekst());
}

// Each variant gets its own estimate, so an option set for one can't leak into the next. The dumps
// are joined under "====" headings and compared with a single golden file, so a new variant or a
// changed order means a new golden text.
TEST(PrintTitlePage, BuiltInVariants) {
    testing::NaglowkiWbudowane wbudowane;
    KosztorysWydruku zwykly;
    zwykly.k->ParamWydruku().setTekst(TParamWydruku::kKosztorysant, "Jan Kowalski");
    std::string w = "==== offer\n" + Uklad<TWydrukStronaTyt>(*zwykly.k);
    KosztorysWydruku zwolniony;
    zwolniony.k->PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0);
    w += "==== VAT-exempt\n" + Uklad<TWydrukStronaTyt>(*zwolniony.k);
    KosztorysWydruku slepy;
    slepy.k->ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);
    w += "==== blind\n" + Uklad<TWydrukStronaTyt>(*slepy.k);
    KosztorysWydruku przedmiar(TWermat2::kOfertowy, true);
    w += "==== bill of quantities\n" + Uklad<TWydrukStronaTyt>(*przedmiar.k);
    // Reuses the first estimate, including the estimator's name set above.
    w += "==== technical description\n" + Uklad<TWydrukOpisTechn>(*zwykly.k);
    EXPECT_TRUE(test::MatchesGolden("print/strona-tytulowa.txt", w));
}

TEST(PrintTitlePage, TemplateStripsAreTheWholePage) {
    KosztorysWydruku e;
    // The list holds bare pointers; the first statement of each turn hands the current one to a
    // unique_ptr, which deletes it.
    for (auto* w : std::initializer_list<TWydrukWermata*>{new TWydrukStronaTyt, new TWydrukOpisTechn}) {
        std::unique_ptr<TWydrukWermata> wydruk(w);
        wydruk->Wermat = e.k.get();
        wydruk->Przygotuj();
        TMLine& r = wydruk->Tekst().Korzen();
        // At least four strips are required, so the loop over them below can't pass merely because
        // the page is empty.
        ASSERT_GT(r.Wstepne.Count(), 3);
        EXPECT_TRUE(r.Wstepne.MoznaDzielic);
        for (int i = 0; i < r.Wstepne.Count(); ++i) EXPECT_EQ(r.Wstepne.GetLinia(i).Pole(0).Rodzaj, TPole::rObraz);
        EXPECT_EQ(r.Stopka.Count(), 0);
        EXPECT_EQ(r.Naglowek.Count(), 0);
    }
}

// Every character of the text is one line: "a" 24 units high, any other `wiersz` high.
class TRysownikWierszyTytulu : public IRysownikRtf {
public:
    // Starts at character pozycja and takes lines while they fit. On return pozycja is the next
    // character to draw, or 0 when the text is finished, and the result is the height used. With
    // height 60, wiersz 24 and "xxx", two lines take 48, a third would need 72, so it returns 48
    // with pozycja 2.
    int RysujRtf(TKanwa* kanwa, const TProstokat& r, std::string_view rtf, int& pozycja, double, bool) override {
        int h = 0;
        int i = pozycja;
        for (; i < static_cast<int>(rtf.size()); ++i) {
            const int w = rtf[i] == 'a' ? 24 : wiersz;
            // Checked before drawing, so no line is cut. If even the first line is too tall, the
            // result is 0 and pozycja stays where it was.
            if (h + w > r.Wysokosc()) break;
            // Without a canvas the call only measures, with the same result. The drawn text
            // carries the character's index, so a test can see which characters reached which
            // page.
            if (kanwa) kanwa->Tekst(r.Left, r.Top + h, "rtf " + std::to_string(i));
            h += w;
        }
        pozycja = i < static_cast<int>(rtf.size()) ? i : 0;
        return h;
    }
    // Public, so that a test can set the line height in relation to the page height.
    int wiersz = 24;
};

// Every text of a page, pictures placed on it included, joined by "|".
std::string TekstyStrony(const TObraz& o) {
    std::string t;
    for (const auto& e : o.Elementy()) {
        // A run is resolved through the picture that holds it, so nested runs are read with their
        // own picture in the recursion below. Nested texts appear at the point where the picture
        // was placed.
        if (const auto* r = std::get_if<TRunTekstu>(&e)) t += Utf16NaUtf8(o.Tekst(*r)) + "|";
        if (const auto* p = std::get_if<TPodobraz>(&e); p && p->Obraz) t += TekstyStrony(*p->Obraz);
    }
    return t;
}

// Goes through the same steps as Uklad but keeps only the texts, of all pages in order, so a test
// can search for words without depending on positions.
std::string StronaTytulowa(TWermat2& k) {
    TWydrukStronaTyt w;
    w.Wermat = &k;
    w.Przygotuj();
    w.Paginuj();
    std::string t;
    for (const auto& s : w.Tekst().Strony()) t += TekstyStrony(*s);
    return t;
}

// The estimator comes from the print options, else from the preparer of the title data; a
// bill of quantities names itself in the date and estimator labels.
TEST(PrintTitlePage, TemplateNamesTheEstimatorAndWhatWasPrepared) {
    InstalujDrukQt();
    KosztorysWydruku e;
    e.k->ParamWydruku().setOpcja(TParamWydruku::kOpcjaDataJest, true);
    // The estimator in the print options is not set yet, so the preparer's name has to be used.
    e.k->Nazwy().setPole(TNazwyKoszt::kSporzNazwa1, "Anna Nowak");
    std::string t = StronaTytulowa(*e.k);
    EXPECT_NE(t.find("Kosztorys sporządził"), std::string::npos) << t;
    EXPECT_NE(t.find("Anna Nowak"), std::string::npos) << t;
    // The preparer's name stays in the title data; its absence from the next print shows that the
    // print option replaces it rather than being added to it.
    e.k->ParamWydruku().setTekst(TParamWydruku::kKosztorysant, "Jan Kowalski");
    t = StronaTytulowa(*e.k);
    EXPECT_NE(t.find("Jan Kowalski"), std::string::npos) << t;
    EXPECT_EQ(t.find("Anna Nowak"), std::string::npos) << t;

    KosztorysWydruku przedmiar(TWermat2::kOfertowy, true);
    przedmiar.k->ParamWydruku().setOpcja(TParamWydruku::kOpcjaDataJest, true);
    przedmiar.k->ParamWydruku().setTekst(TParamWydruku::kKosztorysant, "Jan Kowalski");
    t = StronaTytulowa(*przedmiar.k);
    EXPECT_NE(t.find("Przedmiar sporządził"), std::string::npos) << t;
    EXPECT_NE(t.find("Data opracowania przedmiaru"), std::string::npos) << t;
    EXPECT_EQ(t.find("Kosztorys sporządził"), std::string::npos) << t;
    EXPECT_EQ(t.find("Data opracowania kosztorysu"), std::string::npos) << t;
    OdinstalujDrukQt();
}

// The estimate's comment closes the title page; without one nothing is printed in its place.
TEST(PrintTitlePage, TemplateEndsWithTheComment) {
    InstalujDrukQt();
    KosztorysWydruku e;
    // The print without a comment is the reference for the last check, where an emptied comment
    // must give exactly the same texts again.
    const std::string bez = StronaTytulowa(*e.k);
    // The comment may be plain text or RTF. In both cases the words must be printed, and the
    // control word "rtf1" must not show up as text.
    for (const char* komentarz : {"Uwaga do robot", "{\\rtf1\\ansi Uwaga do robot\\par}"}) {
        e.k->Nazwy().setKomentarz(komentarz);
        const std::string t = StronaTytulowa(*e.k);
        EXPECT_NE(t.find("Uwaga do robot"), std::string::npos) << komentarz << "\n" << t;
        EXPECT_EQ(t.find("rtf1"), std::string::npos) << t;
    }
    e.k->Nazwy().setKomentarz("");
    EXPECT_EQ(StronaTytulowa(*e.k), bez);
    OdinstalujDrukQt();
}

TEST(PrintAttachment, RichTextRunsOverPagesAndAnEmptyOneIsOnePage) {
    TRysownikWierszyTytulu rysownik;
    // Three such lines are always higher than the page, because H / 3 is rounded down before 1 is
    // added. Five characters therefore run over pages as 2 + 2 + 1, which gives the three pages
    // expected below.
    rysownik.wiersz = WysokoscStrony() / 3 + 1;  // two lines to a page
    IRysownikRtf* poprzedni = UstawRysownikRtf(&rysownik);
    KosztorysWydruku e;
    for (const auto& [tekst, strony] : {std::pair<std::string, std::size_t>{"", 1}, {"xxxxx", 3}}) {
        e.k->ParamWydruku().setZalacznik(10, tekst);
        TWydrukZalacznik z(10);
        z.Wermat = e.k.get();
        z.Przygotuj();
        z.Paginuj();
        // The attachment's title has its own numbering: element 10 is titled as number 2.
        EXPECT_EQ(z.Tytul, "Załącznik 2"_cp);
        EXPECT_EQ(z.Tekst().Strony().size(), strony) << tekst;
    }
    // The installed drawer is a local object, so the previous one must be back before this
    // function ends.
    UstawRysownikRtf(poprzedni);
}

TEST(PrintAttachment, AFreshPageTooShortForALineDrawsItClipped) {
    TRysownikWierszyTytulu rysownik;
    rysownik.wiersz = 4 * WysokoscStrony();  // taller than any page
    IRysownikRtf* poprzedni = UstawRysownikRtf(&rysownik);
    TMLineWydruk d;
    // "a" is 24 units high and fits, but "b" does not fit below it and moves to page two, where it
    // is still too tall. It has to be drawn there all the same, or paging would never advance; "c"
    // then takes page three.
    d.NowaLinia().DodajRtf(132, "abc");
    d.Paginuj();
    // The pages already hold their drawn texts, so they can be examined after the drawer is
    // replaced.
    UstawRysownikRtf(poprzedni);
    std::vector<std::string> teksty;
    for (const auto& s : d.Strony())
        for (const std::string& t : testing::Teksty(*s))
            if (t.starts_with("rtf")) teksty.push_back(t);
    EXPECT_EQ(teksty, (std::vector<std::string>{"rtf 0", "rtf 1", "rtf 2"}));
    EXPECT_EQ(d.Strony().size(), 3u);
}

class PrintTitlePagePdf : public ::testing::Test {
protected:
    void SetUp() override { InstalujFabrykeWydrukow(); }
    void TearDown() override { UstawFabrykeWydrukow(nullptr); }
    test::TempDir tmp_;
};

// Runs the whole way from a saved estimate through the command-line tool to a PDF, then reads the
// text back with pdftotext. The words looked for include the estimate's own data as well as the
// fixed headings.
TEST_F(PrintTitlePagePdf, DefaultTemplatesPrintTitleNamesAndParties) {
    KosztorysWydruku e;
    const std::string plik = (std::filesystem::path(tmp_.Path()) / "k.lur").string();
    e.k->ZapiszDoPliku(plik);
    const std::string pdf = (std::filesystem::path(tmp_.Path()) / "w.pdf").string();
    const auto r =
        lurax::testing::RunTool(LURAX_LURTOOL, {"print", plik, "--element", "1", "--element", "8", "--pdf", pdf});
    // Without a successful print there is no PDF to read, so the test stops here and shows the
    // tool's error output.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The final "-" sends the extracted text to standard output, and the encoding is fixed to
    // UTF-8 so that the Polish words match.
    const auto t = lurax::testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    for (const char* s : {"KOSZTORYS", "Remont świetlicy wiejskiej", "Inwestor:", "Gmina Próbna", "OPIS TECHNICZNY"})
        EXPECT_NE(t.out.find(s), std::string::npos) << s << "\n" << t.out;
}

}  // namespace
}  // namespace lurax
