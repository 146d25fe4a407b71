// The table's file: opening and closing rules, the deny-write lock across objects and
// processes, saving through a temporary file, the XML format read back by independent
// readers, and damaged or oversized files.
#include "WkiTestSupport.h"

#include "core/Classes.h"
#include "support/FaultyFileIo.h"
#include "support/Golden.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "platform/CodePage.h"
#include "wki/WkiXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using test::kCena;
using test::kIlosc;
using test::kJm;
using test::kLp;
using test::kNazwa;
using test::kWart;
using test::Wpisz;

std::string Czytaj(const std::string& plik) {
    std::ifstream in(plik, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Zapisz(const std::string& plik, const std::string& tresc) { std::ofstream(plik, std::ios::binary) << tresc; }

const std::string kBrakDostepu = "Brak dostępu do zbioru !\rSprawdz, czy nie jest on już otwarty."_cp;

class WkiPlik : public ::testing::Test {
protected:
    std::string Plik(const std::string& symbol, const char* ext = "KRB") { return tmp / (symbol + "." + ext); }

    // A table with what the format has to carry: Polish letters in the header and the
    // cells, markup characters, a caption with a line break, the not-in-catalogue marker,
    // an expanded row with sub-rows and computed cells.
    void Wypelnij(TWkiTabela& t) {
        t.setNazwa("Budowa szkoły \"Pod Dębem\" & <sala>"_cp);
        t.setLokalizacja("Łódź"_cp);
        t.setLokalizacja2("ul. Żółta 5\nparter"_cp);
        t.setBudowa("B-01");
        t.setCPVsymbol("45214200-2");
        t.setCPVnazwa("Roboty budowlane w zakresie budowy obiektów szkolnych"_cp);
        t.Kolumny.Kolumna(kNazwa).Naglowek = "Obiekt \"B\"|(robota)";
        TWkiWiersz& a = t.Wiersze.Dodaj();
        ASSERT_TRUE(Wpisz(
            a, {{kNazwa, "\x01" + NaKodWewn("Ściany działowe"_cp)}, {kJm, "m2"}, {kIlosc, "12,5"}, {kCena, "80"}}));
        TWkiWiersz& b = t.Wiersze.Dodaj();
        b.setRozwiniety(true);
        ASSERT_TRUE(Wpisz(b.Podwiersze().Dodaj(), {{kNazwa, "a < b ]]> c"}, {kWart, "7"}}));
        ASSERT_TRUE(Wpisz(b.Podwiersze().Dodaj(), {{kNazwa, "\t tab"}, {kWart, "3"}}));
        b.UstawTekst(kWart, "?");
    }

    test::TempDir tmp;
};

TEST_F(WkiPlik, OpeningAndClosingRules) {
    const std::string plik = Plik("NOWA");
    {
        TWkiTabPkrb t;
        t.Otworz(true, plik);
        EXPECT_TRUE(fs::exists(plik));
        EXPECT_TRUE(t.Nowy());
        EXPECT_EQ(t.Kolumny.Count(), 7);  // laid out and saved at once
        t.Zapisz();
        t.Zamknij(false);  // a new table left without saving leaves nothing behind
        EXPECT_FALSE(fs::exists(plik));
    }
    {
        TWkiTabPkrb t;
        t.Otworz(true, plik);
        t.setNazwa("Pierwsza");
        t.Zamknij(true);
        try {
            t.Otworz(true, plik);
            FAIL() << "created over an existing file";
        } catch (const ESafeException& e) {
            EXPECT_EQ(e.Message(), "Plik o symbolu \"NOWA\" już istnieje !"_cp);
        }
        EXPECT_FALSE(t.Otwarta());
        t.Otworz(false, plik);
        EXPECT_EQ(t.Nazwa(), "Pierwsza");
        EXPECT_FALSE(t.Zmieniona());
        t.setNazwa("Druga");
        EXPECT_TRUE(t.Zmieniona());
        t.Zamknij(false);  // an existing table keeps what was last saved
        EXPECT_NE(Czytaj(plik).find("Pierwsza"), std::string::npos);
        EXPECT_TRUE(fs::exists(plik));
    }
    TWkiTabPkrb t;
    try {
        t.Otworz(false, Plik("BRAK"));
        FAIL() << "opened a missing file";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono pliku:\r"_cp + Plik("BRAK"));
    }
    EXPECT_THROW(t.Zapisz(), EWkiError);  // never saved over anything while closed
    // The header alone, for the list of saved tables.
    TWkiTabPkrb naglowek;
    naglowek.CzytajNaglowekPliku(plik);
    EXPECT_EQ(naglowek.Nazwa(), "Pierwsza");
    EXPECT_EQ(naglowek.Kolumny.Count(), 0);
    EXPECT_EQ(naglowek.Symbol(), "NOWA");
}

// Open in one object, a second object and a second process are refused; once it is closed
// both may open it.
TEST_F(WkiPlik, SecondOpenerIsRefused) {
    const std::string plik = Plik("WSPOLNA");
    TWkiTabPkrb a;
    a.Otworz(true, plik);
    a.Zamknij(true);
    a.Otworz(false, plik);
    TWkiTabPkrb b;
    try {
        b.Otworz(false, plik);
        FAIL() << "a second object opened the table";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), kBrakDostepu);
    }
    EXPECT_FALSE(b.Otwarta());
    const auto inny = testing::RunLurtool({"wki-set", plik, "1", "nazwa=x"});
    EXPECT_EQ(inny.exitCode, 1);
    EXPECT_NE(inny.err.find("Brak dostępu do zbioru"), std::string::npos) << inny.err;
    a.Zamknij(false);
    b.Otworz(false, plik);
    b.Zamknij(false);
    EXPECT_EQ(testing::RunLurtool({"wki-set", plik, "1", "nazwa=x"}).exitCode, 0);
}

TEST_F(WkiPlik, SaveLoadSaveIsByteIdentical) {
    const std::string plik = Plik("KOLO");
    TWkiTabPkrb t;
    t.Otworz(true, plik);
    Wypelnij(t);
    t.Zapisz();
    const std::string pierwszy = Czytaj(plik);
    for (unsigned char c : pierwszy) ASSERT_LT(c, 0x80) << "the file is ASCII";
    EXPECT_NE(pierwszy.find("&#57345;"), std::string::npos);  // the marker 1 as U+E001
    EXPECT_NE(pierwszy.find("<nazwa>Budowa szko&#322;y \"Pod D&#281;bem\" &amp; &lt;sala></nazwa>"), std::string::npos);
    EXPECT_NE(pierwszy.find("nazwa=\"Obiekt &#34;B&#34;|(robota)\""), std::string::npos);
    t.Zamknij(true);  // a new table closed without saving would be deleted

    TWkiTabPkrb u;
    u.Otworz(false, plik);
    EXPECT_EQ(u.Lokalizacja2(), "ul. Żółta 5\nparter"_cp);
    EXPECT_EQ(u.Wiersze.Wiersz(0).Tekst(kNazwa), "\x01" + NaKodWewn("Ściany działowe"_cp));
    EXPECT_EQ(u.Wiersze.Wiersz(1).Podwiersze().Wiersz(1).Tekst(kNazwa), "\t tab");
    EXPECT_TRUE(u.Wiersze.Wiersz(1).Rozwiniety());
    EXPECT_EQ(u.Wiersze.Wiersz(1).Tekst(kWart), "?10000,0");
    EXPECT_EQ(u.Kolumny.Kolumna(kNazwa).Naglowek, "Obiekt \"B\"|(robota)");
    u.Zapisz();
    EXPECT_EQ(Czytaj(plik), pierwszy);
    u.Zamknij(false);
}

// Stored computed cells are kept as stored; "?" alone is worked out on load; a row written
// with "rozwin" 0 is collapsed; the plain reference of the marker character reads too.
TEST_F(WkiPlik, LoadKeepsStoredCellsAndWorksOutTheRest) {
    const std::string plik = Plik("STARA");
    Zapisz(
        plik,
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<tabela><cpv symbol=\"\"/><nazwa>Sala \xB3\xB9ka</nazwa>"
        "<kolumna typ=\"lp\" nazwa=\"Lp\" szer=\"25\"/><kolumna typ=\"nazwa\" nazwa=\"N\" szer=\"0\"/>"
        "<kolumna typ=\"jm\" nazwa=\"Jm\" szer=\"60\"/><kolumna typ=\"ilosc\" nazwa=\"I\" szer=\"62\" cyfry1=\"5\" "
        "cyfry2=\"1\"/>"
        "<kolumna typ=\"cena\" nazwa=\"C\" szer=\"78\" cyfry1=\"7\" cyfry2=\"0\"/>"
        "<kolumna typ=\"wart\" nazwa=\"W\" szer=\"78\" cyfry1=\"6\" cyfry2=\"1\"/>"
        "<wiersz "
        "rozwin=\"0\"><pole>1</pole><pole>&#1;x</pole><pole>m</pole><pole>2,0</pole><pole>50</pole><pole>?999,0</pole>"
        "<wiersz><pole>1</pole></wiersz></wiersz>"
        "<wiersz><pole>2</pole><pole/><pole>m</pole><pole>3,0</pole><pole>7</pole><pole>?</pole></wiersz></tabela>");
    TWkiTabInw t;
    t.Otworz(false, plik);
    EXPECT_EQ(t.Nazwa(), "Sala łąka"_cp);  // windows-1250 bytes transcoded
    EXPECT_EQ(t.Wiersze.Wiersz(0).Tekst(1), "\x01x");
    EXPECT_FALSE(t.Wiersze.Wiersz(0).Rozwiniety());
    EXPECT_EQ(t.Wiersze.Wiersz(0).Tekst(5), "?999,0");
    EXPECT_EQ(t.Wiersze.Wiersz(1).Tekst(5), "?21,0");
    EXPECT_EQ(t.Kolumny.Kolumna(3).Szerokosc, 62);
    EXPECT_FALSE(t.Zmieniona());
    t.Zamknij(false);
}

// Copies stored before copies were priced: a quantity and a typed price with no value. On
// opening the value is worked out as an edit of the row would (3 x 12, 1,5 % of 40 000) and
// the stored sum above it takes it in; a typed value, a row without a price and a priced row
// stay as stored. Opening alone leaves the table unchanged for saving.
TEST_F(WkiPlik, CopiesStoredWithoutTheirValueAreWorkedOutOnOpening) {
    const std::string plik = Plik("KOPIE");
    Zapisz(plik,
           "<tabela><cpv symbol=\"\"/><nazwa>Kopie</nazwa>"
           "<kolumna typ=\"lp\" nazwa=\"Lp\" szer=\"25\"/><kolumna typ=\"nazwa\" nazwa=\"N\" szer=\"0\"/>"
           "<kolumna typ=\"jm\" nazwa=\"Jm\" szer=\"60\"/>"
           "<kolumna typ=\"ilosc\" nazwa=\"I\" szer=\"62\" cyfry1=\"5\" cyfry2=\"1\"/>"
           "<kolumna typ=\"cena\" nazwa=\"C\" szer=\"78\" cyfry1=\"7\" cyfry2=\"0\"/>"
           "<kolumna typ=\"wart\" nazwa=\"W\" szer=\"78\" cyfry1=\"6\" cyfry2=\"1\"/>"
           "<wiersz rozwin=\"1\"><pole>1</pole><pole>Grupa</pole><pole/><pole/><pole/><pole>?24,0</pole>"
           "<wiersz><pole>1</pole><pole>Wzór</pole><pole>m</pole><pole>2,0</pole><pole>12</pole><pole>?24,0</pole>"
           "</wiersz>"
           "<wiersz><pole>2</pole><pole>Kopia</pole><pole>m</pole><pole>3,0</pole><pole>12</pole><pole/></wiersz>"
           "</wiersz>"
           "<wiersz><pole>2</pole><pole>Narzut</pole><pole>%</pole><pole>1,5</pole><pole>40000</pole><pole/></wiersz>"
           "<wiersz><pole>3</pole><pole>Wpisana</pole><pole>m</pole><pole>4,0</pole><pole/><pole>100,0</pole></wiersz>"
           "<wiersz><pole>4</pole><pole>Bez ceny</pole><pole>m</pole><pole>5,0</pole><pole/><pole/></wiersz>"
           "</tabela>");
    constexpr int cena = 4, wart = 5;  // the file's own columns
    TWkiTabInw t;
    t.Otworz(false, plik);
    const TWkiWiersz& grupa = t.Wiersze.Wiersz(0);
    EXPECT_EQ(grupa.Podwiersze().Wiersz(1).Tekst(wart), "?36,0");
    EXPECT_EQ(grupa.Podwiersze().Wiersz(0).Tekst(wart), "?24,0");
    EXPECT_EQ(grupa.Tekst(wart), "?60,0");
    EXPECT_EQ(t.Wiersze.Wiersz(1).Tekst(wart), "?600,0");
    EXPECT_EQ(t.Wiersze.Wiersz(2).Tekst(wart), "100,0");
    EXPECT_EQ(t.Wiersze.Wiersz(2).Tekst(cena), "");
    EXPECT_EQ(t.Wiersze.Wiersz(3).Tekst(wart), "");
    EXPECT_EQ(t.Wiersze.Suma(wart), (60 + 600 + 100) * 10000);
    EXPECT_FALSE(t.Zmieniona());
    t.Zamknij(false);
}

TEST_F(WkiPlik, EmptyTableSavesTheHeaderOnly) {
    TWkiTabela t;
    EXPECT_EQ(
        t.TekstXml(),
        "<tabela>\n  <cpv symbol=\"\"/>\n  <nazwa/>\n  <lokalizacja/>\n  <lokalizacja2/>\n  <budowa/>\n</tabela>\n");
    t.CzytajTekstXml(t.TekstXml());
    EXPECT_EQ(t.Kolumny.Count(), 0);
    EXPECT_EQ(t.Wiersze.Count(), 0);
}

// A save that fails on the disk leaves the old file as it was and no temporary file.
TEST_F(WkiPlik, FailedSaveKeepsTheOldFile) {
    const std::string plik = Plik("BEZPIECZNA");
    TWkiTabPkrb t;
    t.Otworz(true, plik);
    t.setNazwa("Zapisana");
    t.Zapisz();
    const std::string przed = Czytaj(plik);
    t.setNazwa("Niezapisana");
    {
        test::FullDiskIo pelny(100);
        ScopedFileIo io(pelny);
        EXPECT_THROW(t.Zapisz(), EStreamError);
    }
    {
        test::FailingSyncIo bladSync;
        ScopedFileIo io(bladSync);
        EXPECT_THROW(t.Zapisz(), EStreamError);
    }
    EXPECT_EQ(Czytaj(plik), przed);
    EXPECT_TRUE(t.Zmieniona());
    int pliki = 0;
    for (const auto& e : fs::directory_iterator(tmp.Path())) pliki += e.path().extension() != ".lck";
    EXPECT_EQ(pliki, 1);
    t.Zamknij(false);
}

// Every damage ends the load with an error; the table is then cleared and closed, so nothing
// can be saved over the file, and the file stays as it was.
TEST_F(WkiPlik, DamagedAndOversizedFilesAreRefused) {
    const std::string kol = "<kolumna typ=\"lp\" szer=\"25\"/>";
    std::string gleboki = "<tabela>" + kol;
    for (int i = 0; i < 33; ++i) gleboki += "<wiersz><pole>1</pole>";
    for (int i = 0; i < 33; ++i) gleboki += "</wiersz>";
    gleboki += "</tabela>";
    std::string kolumny = "<tabela>";
    for (int i = 0; i < 65; ++i) kolumny += "<kolumna typ=\"tekst\"/>";
    kolumny += "</tabela>";
    std::string duzy = "<tabela><nazwa>" + std::string(kWkiMaksRozmiar, 'x') + "</nazwa></tabela>";
    struct {
        const char* opis;
        std::string tresc;
        std::string komunikat;  // empty: any message
    } przypadki[] = {
        {"not XML", "to nie jest XML", ""},
        {"cut short", "<tabela><kolumna typ=\"lp\"", ""},
        {"other root", "<tablica/>", ""},
        {"document type", "<!DOCTYPE tabela [<!ENTITY x \"y\">]><tabela/>", ""},
        {"width not a number", "<tabela><kolumna typ=\"lp\" szer=\"abc\"/></tabela>", ""},
        {"digits not a number", "<tabela><kolumna typ=\"wart\" cyfry1=\"1.5\"/></tabela>", ""},
        {"more fields than columns",
         "<tabela>" + kol + "<kolumna typ=\"nazwa\"/><wiersz><pole>7a</pole><pole/><pole>!</pole></wiersz></tabela>",
         "Nieprawidłowy plik tabeli (wiersz 7a)."_cp},
        {"33 levels of rows", gleboki, ""},
        {"65 columns", kolumny, ""},
        {"over 16 MiB", duzy, "Plik tabeli jest zbyt duży (ponad 16 MB)."_cp},
    };
    const std::string plik = Plik("USZKODZONA");
    for (const auto& p : przypadki) {
        Zapisz(plik, p.tresc);
        TWkiTabPkrb t;
        try {
            t.Otworz(false, plik);
            ADD_FAILURE() << p.opis << ": loaded";
        } catch (const Exception& e) {
            if (!p.komunikat.empty()) {
                EXPECT_EQ(e.Message(), p.komunikat) << p.opis;
            }
        }
        EXPECT_FALSE(t.Otwarta()) << p.opis;
        EXPECT_EQ(t.Kolumny.Count(), 0) << p.opis;
        EXPECT_THROW(t.Zapisz(), EWkiError) << p.opis;
        EXPECT_EQ(Czytaj(plik).size(), p.tresc.size()) << p.opis;
    }
}

// The command-line face: a new model-layout table, cells entered through the checks, the
// tree shown with its sum row.
TEST_F(WkiPlik, LurtoolCommands) {
    const auto nowa = testing::RunLurtool({"wki-new", "WKI", tmp.Path(), "INW", "--wzorzec"});
    ASSERT_EQ(nowa.exitCode, 0) << nowa.err;
    const std::string plik = tmp / "INW.WKI";
    EXPECT_EQ(nowa.out, plik + "\n");
    EXPECT_EQ(testing::RunLurtool({"wki-set", plik, "3", "jm=m2", "ilosc=2", "cena=1500"}).exitCode, 0);
    EXPECT_EQ(testing::RunLurtool({"wki-set", plik, "1.2", "wart=40"}).exitCode, 0);
    const auto dublet = testing::RunLurtool({"wki-set", plik, "1.2", "lp=1"});
    EXPECT_EQ(dublet.exitCode, 1);
    EXPECT_NE(dublet.err.find("Wiersz o tym numerze już istnieje!"), std::string::npos) << dublet.err;
    const auto zablokowana = testing::RunLurtool({"wki-set", plik, "1", "wart=5"});  // a row with sub-rows
    EXPECT_EQ(zablokowana.exitCode, 1);
    const auto widok = testing::RunLurtool({"wki-show", plik});
    ASSERT_EQ(widok.exitCode, 0) << widok.err;
    EXPECT_NE(widok.out.find(
                  "Kolumny: Lp (lp) | Nazwa (nazwa) | Jm (jm) | Ilość (ilosc) | Wsk [zł] (cena) | Wki [tys.] (wart)"),
              std::string::npos)
        << widok.out;
    EXPECT_NE(widok.out.find("    3 | Koszty robót budowlanych | m2 | 2,0 | 1500,- | 3,0\n"), std::string::npos)
        << widok.out;
    EXPECT_NE(widok.out.find("      2 | Nabycie nieruchomości i praw |  |  |  | 40,0\n"), std::string::npos)
        << widok.out;
    EXPECT_NE(widok.out.find("[+] 1 | Koszty przygotowania inwestycji |  |  |  | 40,0\n"), std::string::npos)
        << widok.out;
    EXPECT_NE(widok.out.find("     | R A Z E M : |  |  |  | 43,0\n"), std::string::npos) << widok.out;
}

// An account's tables live in its lasting data folder, never in the temporary slot.
TEST_F(WkiPlik, AccountFolder) {
    const char* stary = std::getenv("XDG_DATA_HOME");
    const std::string poprzedni = stary ? stary : "";
    setenv("XDG_DATA_HOME", tmp.Path().c_str(), 1);
    const std::string katalog = KatalogWKIKonta("jan.kowalski");
    EXPECT_EQ(katalog, tmp.Path() + "/lurax/jan.kowalski/WKI/");
    EXPECT_EQ(fs::status(katalog).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_THROW(KatalogWKIKonta("../inne"), EWkiError);
    EXPECT_THROW(KatalogWKIKonta(".."), EWkiError);
    if (stary) setenv("XDG_DATA_HOME", poprzedni.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// Inputs kept from the fuzzer and from damage (attributes of 2^31 - 1 or below zero, more
// cells than columns, a file cut off inside a row, rows nested or columns repeated beyond
// the limits) are replayed: each must end in a load or an error; the seed loads.
TEST(WkiRegresja, KeptFuzzInputs) {
    const fs::path folder = fs::path(test::RegressFolder()) / "wki";
    ASSERT_TRUE(fs::exists(folder)) << folder;
    TWkiTabPkpp seed;
    std::ifstream wzor(folder / "seed-pkpp.xml", std::ios::binary);
    std::stringstream tekst;
    tekst << wzor.rdbuf();
    seed.CzytajTekstXml(tekst.str());
    EXPECT_EQ(seed.Wiersze.Count(), 1);
    int przypadki = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        ++przypadki;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        TWkiTabPkpp t;
        try {
            t.CzytajTekstXml(s.str());
            t.TekstXml();
        } catch (const Exception&) {}
    }
    EXPECT_GE(przypadki, 2);
}

// Independent readers: xmllint accepts the file and Debian's Python XML parser reads back
// the header, the columns and the row tree the model holds.
TEST_F(WkiPlik, IndependentReadersReadTheFile) {
    const std::string plik = Plik("OBCA");
    TWkiTabPkrb t;
    t.Otworz(true, plik);
    Wypelnij(t);
    t.Zamknij(true);

    const auto lint = testing::RunTool("/usr/bin/xmllint", {"--noout", plik});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;

    const std::string skrypt =
        "import sys, xml.etree.ElementTree as ET\n"
        "sys.stdout.reconfigure(encoding='utf-8')\n"
        "r = ET.parse(sys.argv[1]).getroot()\n"
        "print(r.findtext('nazwa')); print(r.find('cpv').get('symbol'))\n"
        "print('|'.join(k.get('typ') + ':' + k.get('szer') for k in r.findall('kolumna')))\n"
        "def w(x, d):\n"
        "    for y in x.findall('wiersz'):\n"
        "        print(' ' * d + (y.get('rozwin') or '0') + ' ' + '|'.join(p.text or '' for p in y.findall('pole')))\n"
        "        w(y, d + 1)\n"
        "w(r, 0)\n";
    const auto py = testing::RunTool("/usr/bin/python3", {"-c", skrypt, plik});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    const std::string oczekiwane =
        "Budowa szkoły \"Pod Dębem\" & <sala>\n45214200-2\n"
        "lp:25|cpv:100|nazwa:0|jm:60|ilosc:62|cena:78|wart:78\n"
        "0 1||\xEE\x80\x81" +
        ToUtf8(NaKodWewn("Ściany działowe"_cp)) +
        "|m2|12,5|80|?1000,0\n"  // as held
        "1 2||||||?10000,0\n"
        " 0 1||a < b ]]> c||||7000,0\n"
        " 0 2||\t tab||||3000,0\n";
    EXPECT_EQ(py.out, oczekiwane);
}

}  // namespace
}  // namespace lurax
