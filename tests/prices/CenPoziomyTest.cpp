// The price-level files without windows, against the reference service and an account's
// own folder: the symbol checks, adding, renaming and deleting own levels, the price
// transfer between levels and level files brought from another folder. Python's dbfread
// and index_dump read what was written.
#include "CenMaterFixture.h"

#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "prices/CenDokop.h"
#include "prices/CenPoziomy.h"
#include "prices/CenPrzenies.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"
#include "support/RunTool.h"

#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;

class CenPoziomyTest : public test::CenMaterFixture {
protected:
    void TearDown() override {
        ZwolnijPoziomCen = nullptr;
        test::CenMaterFixture::TearDown();
    }
    static std::string Plik(const std::string& nazwa) { return KatalogCen + nazwa; }
    static bool Jest(const std::string& symbol) {
        for (const TPoziomCen& p : PoziomyRodzaju(RodzajPozCen(symbol)))
            if (p.Symbol == symbol) return true;
        return false;
    }
    // Rows "INDE|CENA" of a level table as Debian's dbfread reads them.
    static std::string Dbfread(const std::string& plik) {
        if (!fs::exists("/usr/lib/python3/dist-packages/dbfread")) return "SKIP";
        const auto r = testing::RunTool("/usr/bin/python3", {"-c",
                                                             "import sys, dbfread\n"
                                                             "for r in dbfread.DBF(sys.argv[1], encoding='cp852'): "
                                                             "print('%s|%.2f' % (r['INDE'].strip(), r['CENA'] or 0))\n",
                                                             plik});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    static Extended Cena(const std::string& symbol, const std::string& inde) {
        auto t = NowyZbiorPozCen(symbol);
        t->ReadOnly = true;
        t->Aktywuj();
        const Extended c = CenaZCennika(*static_cast<TCennikXDBF*>(t.get()), inde);
        t->Zamknij();
        return c;
    }
    // Writes an own level with the given prices.
    static void Ceny(const std::string& symbol, const std::vector<std::pair<std::string, Extended>>& ceny) {
        if (!PoziomWlasny(symbol)) DodajPoziom(symbol, "test");
        auto t = NowyZbiorPozCen(symbol);
        t->Aktywuj();
        for (const auto& [inde, cena] : ceny) {
            t->Append();
            t->UstawPoleStr(1, inde);
            t->UstawPoleFloat(2, cena);
            t->Post();
        }
        t->Zamknij();
    }
};

TEST_F(CenPoziomyTest, SymbolChecksByKind) {
    struct {
        int rodzaj;
        const char* cztery;
        const char* blad;  // the start of the message, empty when allowed
    } const przypadki[] = {
        {kPozCR, "061T", ""},
        {kPozCR, "061I", ""},
        {kPozCR, "061S", "Symbol cennika robót"},
        {kPozMA, "061M", "Symbole z końcówką od M do S"},
        {kPozSP, "242S", "Symbole z końcówką od M do S"},
        {kPozMA, "061X", ""},
        {kPozMA, "AB12", ""},
        {kPozRO, "0000", "Ten symbol jest zarezerwowany"},
        {kPozNA, "0000", "Ten symbol jest zarezerwowany"},
        {kPozMA, "0000", ""},
        {kPozMA, "061", "Podaj 4-znakowy symbol"},
        {kPozMA, "06x1", "Podaj 4-znakowy symbol"},
        {kPozSJ, "06 1", "Podaj 4-znakowy symbol"},
    };
    for (const auto& p : przypadki) {
        const std::string b = BladSymboluPoziomu(p.rodzaj, p.cztery);
        const std::string oczekiwany = FromUtf8(p.blad);
        EXPECT_EQ(b.substr(0, oczekiwany.size()), oczekiwany) << p.rodzaj << " " << p.cztery;
        if (oczekiwany.empty()) {
            EXPECT_EQ(b, "") << p.rodzaj << " " << p.cztery;
        }
    }
    // The works kind's four-character message names the variant, the others the kind.
    EXPECT_NE(BladSymboluPoziomu(kPozCR, "06").find("4 1 typ (T/I)"), std::string::npos);
    EXPECT_NE(BladSymboluPoziomu(kPozMA, "06").find("4 1 rodzaj"), std::string::npos);
}

TEST_F(CenPoziomyTest, AddRenameAndDeleteAnOwnLevel) {
    DodajPoziom("MA061X", "Moje ceny");
    EXPECT_TRUE(fs::exists(Plik("MA061X.DBF")));
    EXPECT_TRUE(fs::exists(Plik("MA061X.MDX")));
    EXPECT_TRUE(PoziomWlasny("MA061X"));
    ASSERT_NE(ListaPozCen(kPozMA).Znajdz("MA061X"), nullptr);
    EXPECT_EQ(ListaPozCen(kPozMA).Znajdz("MA061X")->Nazwa, "Moje ceny");
    // The service's levels stay beside it, read-only.
    bool serwisowy = false;
    for (const TPoziomCen& p : PoziomyRodzaju(kPozMA)) serwisowy = serwisowy || (p.Symbol == "MA241R" && !p.Wlasny);
    EXPECT_TRUE(serwisowy);
    EXPECT_THROW(ZmienNazwePoziomu("MA241R", "x"), EKatalogTylkoDoOdczytu);
    EXPECT_THROW(UsunPoziom("MA241R"), EKatalogTylkoDoOdczytu);
    // A symbol the service or the user already has is refused and nothing is made.
    EXPECT_THROW(DodajPoziom("MA241R", "x"), ESafeException);
    EXPECT_FALSE(fs::exists(Plik("MA241R.DBF")));
    EXPECT_THROW(DodajPoziom("MA061X", "x"), ESafeException);
    ZmienNazwePoziomu("MA061X", "Inna nazwa");
    EXPECT_EQ(ListaPozCen(kPozMA).Znajdz("MA061X")->Nazwa, "Inna nazwa");

    // A window that keeps the level vetoes the deletion: everything stays.
    ZwolnijPoziomCen = [](int, const std::string&) { Abort(); };
    EXPECT_FALSE(UsunPoziom("MA061X"));
    EXPECT_TRUE(Jest("MA061X"));
    EXPECT_TRUE(fs::exists(Plik("MA061X.DBF")));
    // Let go, the files go to the trash and the name is dropped.
    std::vector<std::string> zwolnione;
    ZwolnijPoziomCen = [&](int kind, const std::string& s) { zwolnione.push_back(std::to_string(kind) + s); };
    EXPECT_TRUE(UsunPoziom("MA061X"));
    EXPECT_EQ(zwolnione, std::vector<std::string>{"3MA061X"});
    EXPECT_FALSE(fs::exists(Plik("MA061X.DBF")));
    EXPECT_FALSE(fs::exists(Plik("MA061X.MDX")));
    const fs::path kosz = fs::path(dane.Path()) / "Trash" / "files";
    EXPECT_TRUE(fs::exists(kosz / "MA061X.DBF"));
    EXPECT_TRUE(fs::exists(kosz / "MA061X.MDX"));
    EXPECT_FALSE(Jest("MA061X"));
    EXPECT_EQ(ListaPozCen(kPozMA).Znajdz("MA061X"), nullptr);
}

TEST_F(CenPoziomyTest, TransferCases) {
    Ceny("MA061X", {{"1510101", 10}, {"1520101", 20}, {"1599001+", 5}, {"1600001", 7}});
    Ceny("MA062X", {{"1510101", 1}});
    std::atomic<bool> stop{false};
    TParametryPrzeniesienia p;
    p.Zrodlo = "MA061X";
    p.Cel = "MA062X";
    // No box ticked: refused before anything is written.
    p.Oryginalne = p.Wlasne = false;
    EXPECT_EQ(BladPrzeniesienia(p), "Zaznacz, co ma być uwzględnione"_cp);
    EXPECT_THROW(PrzeniesCeny(p, stop), ESafeException);
    EXPECT_EQ(Cena("MA062X", "1599001+"), 0);
    // Only own codes ("+"): the maker's codes keep their prices; a missing code is appended.
    p.Wlasne = true;
    EXPECT_EQ(PrzeniesCeny(p, stop), 1);
    // All codes of the range "15" with the coefficient 1,100.
    p.Oryginalne = true;
    p.Przedzial = true;
    p.Od = "1500000";
    p.Do = "15";
    p.Wspolczynnik = 1.1L;
    EXPECT_EQ(KoniecPrzedzialu(3, "15"), "1599999+");
    EXPECT_EQ(PrzeniesCeny(p, stop), 3);
    const std::string wynik = Dbfread(Plik("MA062X.DBF"));
    if (wynik != "SKIP") {
        EXPECT_EQ(wynik, "1510101|11.00\n1599001+|5.50\n1520101|22.00\n");
    }
    // The service's level may be the source, never the target.
    p.Przedzial = false;
    p.Wspolczynnik = 1;
    p.Zrodlo = "MA241R";
    EXPECT_EQ(PrzeniesCeny(p, stop), 5);
    EXPECT_EQ(Cena("MA062X", "1560101"), 320);
    p.Cel = "MA241R";
    EXPECT_EQ(BladPrzeniesienia(p), TekstTylkoDoOdczytu());
    EXPECT_EQ(TekstCzasu(75), " 1 min  15 sek");
}

TEST_F(CenPoziomyTest, LevelFilesFromAnotherFolder) {
    // A delivery folder: one good file, one too short, one damaged.
    Ceny("MA061X", {{"1510101", 3.25L}});
    const fs::path obcy = fs::path(dane.Path()) / "dostawa";
    fs::create_directories(obcy);
    fs::copy_file(Plik("MA061X.DBF"), obcy / "ma061x.dbf");
    fs::copy_file(Plik("MA061X.DBF"), obcy / "MAXX.DBF");
    std::ofstream(obcy / "MA063X.DBF") << "nie jest tabelą";
    fs::create_symlink(obcy / "ma061x.dbf", obcy / "MA064X.DBF");
    EXPECT_TRUE(PlikDoDokopiowania(kPozMA, (obcy / "ma061x.dbf").string()));
    EXPECT_FALSE(PlikDoDokopiowania(kPozMA, (obcy / "MAXX.DBF").string()));
    EXPECT_FALSE(PlikDoDokopiowania(kPozMA, (obcy / "MA063X.DBF").string()));
    EXPECT_FALSE(PlikDoDokopiowania(kPozMA, (obcy / "MA064X.DBF").string()));
    EXPECT_FALSE(PlikDoDokopiowania(kPozSP, (obcy / "ma061x.dbf").string()));

    TWierszDokop w = WierszDokop((obcy / "ma061x.dbf").string());
    EXPECT_EQ(w.Plik, "MA061X.DBF");
    EXPECT_EQ(w.Symbol, "MA061X");
    EXPECT_EQ(w.Nazwa, NaKodWewn2(DomyslnaNazwaPozCen("MA061X")));
    // Two rows with one new symbol: the second is refused with the first one's number.
    std::vector<TWierszDokop> wiersze{w, w};
    wiersze[0].Symbol = "MA062X";
    EXPECT_EQ(BladWierszaDokop(kPozMA, wiersze, 1, "MA062X"), "Podany symbol został już wpisany w wierszu 1"_cp);
    EXPECT_EQ(BladWierszaDokop(kPozMA, wiersze, 0, "MA062X"), "");
    EXPECT_NE(BladWierszaDokop(kPozCR, wiersze, 0, "CR061S"), "");

    w.Symbol = "MA062X";
    ASSERT_TRUE(DokopiujPoziom(w));
    EXPECT_EQ(w.Status, "O.K.");
    EXPECT_TRUE(PoziomWlasny("MA062X"));
    EXPECT_EQ(Cena("MA062X", "1510101"), 3.25L);
    const std::string wynik = Dbfread(Plik("MA062X.DBF"));
    if (wynik != "SKIP") {
        EXPECT_EQ(wynik, "1510101|3.25\n");
    }
    if (fs::exists("/usr/bin/index_dump")) {
        const auto r = testing::RunTool("/usr/bin/index_dump", {Plik("MA062X.MDX"), "INDE"});
        EXPECT_NE(r.out.find("1510101"), std::string::npos) << r.out << r.err;
    }
    // Taken symbols are refused by the level routine and nothing is copied.
    w.Status.clear();
    EXPECT_FALSE(DokopiujPoziom(w));
    w.Symbol = "MA241R";
    EXPECT_FALSE(DokopiujPoziom(w));
    EXPECT_FALSE(fs::exists(Plik("MA241R.DBF")));
    // A file that went bad after the choice: the new level is taken back.
    TWierszDokop zly = WierszDokop((obcy / "MA063X.DBF").string());
    EXPECT_THROW(DokopiujPoziom(zly), EZbiory);
    EXPECT_FALSE(fs::exists(Plik("MA063X.DBF")));
    EXPECT_FALSE(Jest("MA063X"));
    EXPECT_EQ(FolderDokopiowania("C:\\"), platform::XdgDocumentsFolder());
    EXPECT_EQ(FolderDokopiowania(obcy.string()), obcy.string() + "/");
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Level names reach the lists in code page 1250, as every window shows them: the choosers'
// lines and the price-level files window alike ("Własny", not "Wůasny").
TEST_F(CenPoziomyTest, LevelNamesKeepTheirPolishLetters) {
    TListaPozCen& lista = ListaPozCen(kPozMA);
    lista.Wczytaj(nullptr);
    std::vector<std::string> linie;
    lista.DoListy(linie, 0);
    auto linia = [&](const std::string& symbol) {
        for (const std::string& l : linie)
            if (l.compare(0, symbol.size(), symbol) == 0) return TrimRight(l);
        return std::string();
    };
    EXPECT_EQ(linia("MA000W"), "MA000W - Własny"_cp);
    EXPECT_EQ(linia("MA241R"), "MA241R - Ceny materiałów I kw 2024 (próbne)"_cp);
    for (const TPoziomCen& p : PoziomyRodzaju(kPozMA)) {
        if (p.Symbol == "MA000W") {
            EXPECT_EQ(p.Nazwa, "Własny"_cp);
        }
    }
}

}  // namespace
}  // namespace lurax
