// Every Polish letter in both cases and the special characters an estimate keeps (en dash,
// Polish quotes, section sign, degree, micro sign, the superscripts two and three) through
// each way out of an estimate, read back by a reader that is not ours: the ATH file as cp1250
// text, the .xls by xlrd, the .xlsx by openpyxl, the printout by pdftotext, and the saved
// printout (.wyd) printed again to PDF. The texts sit in the title data, a group's name, an
// item's name, a resource's name and an item's description. The export files write the
// superscripts as the digits "2" and "3", the printouts as they are.
#include "ExportFixture.h"
#include "XlsTestUtil.h"

#include "core/ext_Kody.h"
#include "engine/Wermat2_Srodki.h"
#include "platform/CodePage.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// UTF-8 as the readers give it back; the estimate gets the same texts in its own letter code.
const std::string kLitery = "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";
const std::string kZnaki = "– „cytat” § 5° µm";
const std::string kTytul = "Tytuł " + kLitery + " " + kZnaki;
const std::string kGrupa = "Dział " + kLitery;
const std::string kPozycja = "Pozycja " + kLitery + " " + kZnaki;
const std::string kMaterial = "Materiał " + kLitery + " " + kZnaki;
const std::string kOpis = "Opis " + kLitery;

// The internal letter code of a UTF-8 text; "²" and "³" stand for the code's superscripts.
std::string Wewn(const std::string& utf8) {
    std::string s = utf8;
    for (const auto& [z, na] : {std::pair<std::string, std::string>{"²", "ř"}, {"³", "Ů"}})
        for (size_t i; (i = s.find(z)) != std::string::npos;) s.replace(i, z.size(), na);
    return NaKodWewn(FromUtf8(s));
}

std::string Python(const std::string& skrypt, const std::string& plik) {
    int status = -1;
    const std::string out = RunPython(skrypt, {plik}, status);
    EXPECT_EQ(status, 0) << skrypt;
    return out;
}

// The printout's text with every run of blanks and line ends as one space: a long name wraps.
std::string PdfText(const std::string& pdf) {
    const auto t = lurax::testing::RunTool("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf, "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    std::string tekst;
    for (const char c : t.out) {
        const bool bialy = c == ' ' || c == '\n' || c == '\r' || c == '\f';
        if (!bialy) tekst += c;
        else if (!tekst.empty() && tekst.back() != ' ') tekst += ' ';
    }
    return tekst;
}

class LettersWayOut : public ::testing::Test {
public:  // the ways out below reach the files
    TempDir dir;
    TKosztorysTestowy d;
    std::string lur = dir / "LIT.lur";

    void SetUp() override {
        if (!std::filesystem::exists(LURAX_LURTOOL)) GTEST_SKIP() << "lurtool is not built";
        d.k.Nazwy().setPole(TNazwyKoszt::kProstaNazwa, FromUtf8(kTytul));
        TGrupa* g = d.Grupa("1", FromUtf8(kGrupa));
        TPozycja* p = d.Pozycja(g, 2, FromUtf8(kPozycja));
        p->setNazwa(Wewn(kPozycja + " m² m³"));
        p->setOpis("{\\rtf1\\ansi\\ansicpg1250 " + FromUtf8(kOpis) + "\\par}");
        TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1599778", "020", Wewn(kMaterial + " m²"));
        p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10),
                          *s->CenyI().ZnajdzLubDodaj(false, false, 0, 10), 1.5L);
        d.Uzyj(p, kTypRobocizna, 1, 20);
        for (int o : {22, 32, 40, 41, 42, 44}) d.k.ParamWydruku().setOpcja(o, true);  // with descriptions
        d.k.Przelicz();
        d.k.ZapiszDoPliku(lur);
    }
    void Narzedzie(const std::vector<std::string>& argumenty) {
        const auto r = lurax::testing::RunTool(LURAX_LURTOOL, argumenty);
        ASSERT_EQ(r.exitCode, 0) << argumenty[0] << ": " << r.err;
    }
};

struct TDroga {
    const char* nazwa;
    const char* modul;  // the Python module the reader needs, or nullptr
    std::function<std::string(LettersWayOut&)> tekst;
    std::vector<std::string> oczekiwane;
};

TEST_F(LettersWayOut, EveryWayOutCarriesEveryLetter) {
    const std::vector<TDroga> drogi = {
        {"ath",
         nullptr,
         [](LettersWayOut& t) {
             t.Narzedzie({"ath-export", t.lur, t.dir / "k.ath"});
             return Python("import sys\nprint(open(sys.argv[1], encoding='cp1250').read())", t.dir / "k.ath");
         },
         {kTytul, kGrupa, kPozycja + " m2 m3", kMaterial + " m2"}},
        {"xls",
         "xlrd",
         [](LettersWayOut& t) {
             std::string tekst;
             for (const char* rodzaj : {"kalkulacja", "limit"}) {
                 t.Narzedzie({"xls-export", rodzaj, t.lur, t.dir / (std::string(rodzaj) + ".xls")});
                 tekst += Python(
                     "import sys, xlrd\n"
                     "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "for r in range(s.nrows):\n"
                     "    print('|'.join(str(v) for v in s.row_values(r)))\n",
                     t.dir / (std::string(rodzaj) + ".xls"));
             }
             return tekst;
         },
         {kTytul, kGrupa, kPozycja + " m2 m3", kMaterial + " m2"}},
        {"xlsx",
         "openpyxl",
         [](LettersWayOut& t) {
             t.Narzedzie({"xls-export", "calosc", t.lur, t.dir / "k.xlsx"});
             return Python(
                 "import sys, openpyxl\n"
                 "for ws in openpyxl.load_workbook(sys.argv[1]):\n"
                 "    for row in ws.iter_rows(values_only=True):\n"
                 "        print('|'.join('' if v is None else str(v) for v in row))\n",
                 t.dir / "k.xlsx");
         },
         {kTytul, kGrupa, kPozycja + " m2 m3", kMaterial + " m2"}},
        {"pdf",
         nullptr,
         [](LettersWayOut& t) {
             t.Narzedzie({"print", t.lur, "--built-in-headers", "--pdf", t.dir / "k.pdf"});
             return PdfText(t.dir / "k.pdf");
         },
         {kTytul, kGrupa, kPozycja + " m² m³", kMaterial + " m²", kOpis}},
        {"wyd",
         nullptr,
         [](LettersWayOut& t) {
             t.Narzedzie({"print", t.lur, "--built-in-headers", "--wyd", t.dir / "k.wyd"});
             t.Narzedzie({"print", t.dir / "k.wyd", "--pdf", t.dir / "w.pdf"});
             return PdfText(t.dir / "w.pdf");
         },
         {kTytul, kGrupa, kPozycja + " m² m³", kMaterial + " m²", kOpis}},
    };
    for (const TDroga& droga : drogi) {
        SCOPED_TRACE(droga.nazwa);
        if (droga.modul && !PythonHas(droga.modul)) continue;
        const std::string tekst = droga.tekst(*this);
        for (const std::string& szukany : droga.oczekiwane)
            EXPECT_NE(tekst.find(szukany), std::string::npos) << droga.nazwa << " lacks \"" << szukany << "\":\n"
                                                              << tekst;
    }
}

}  // namespace
