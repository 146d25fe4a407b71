// Price-level files in a private price-level folder: the table of each kind, own-price lists,
// the names and block tables, creating and deleting levels with the user's answers, and the
// folder scan of the level lists.
#include "catalogs/zbioryCen.h"

#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// Exercises the price-level functions on real files in a temporary folder and checks what lands on
// disk as well as what the user is asked. SetUp points the program-wide KatalogCen and KatalogTmp
// at that folder, so the tables, the names table and the folder scans meet there, and prompter
// records each box and supplies the scripted answers. Tests make files through UtworzPlikPozCen,
// Cennik or UtworzPoziomCen, open them again through a table object and compare records, trash and
// lists. Folders must be set before a table object is used, because a table is named by its symbol
// alone.
class ZbioryCenTest : public ::testing::Test {
protected:
    void SetUp() override {
        KatalogCen = dir.Path() + "/";
        KatalogTmp = dir.Path() + "/tmp/";
        fs::create_directories(KatalogTmp);
        // Deleted files go to the trash under the data home, so redirecting it keeps them inside
        // the test folder, where WKoszu looks, and out of the real user's trash.
        xdg.emplace("XDG_DATA_HOME", dir / "data");
    }
    void TearDown() override {
        ResetProgramState();
        // Ended by hand while the folder still exists. Left to the destructors, xdg would go after
        // dir, since members are destroyed in reverse order of declaration.
        xdg.reset();
    }

    bool Jest(const std::string& name) const { return fs::exists(dir / name); }
    bool WKoszu(const std::string& name) const { return fs::exists(dir / ("data/Trash/files/" + name)); }

    // A price table with one record written through the table object.
    void Cennik(const std::string& symbol, const std::string& indeks, Extended cena) {
        // The price goes into field 2, so the helper suits kinds that keep their amount there,
        // such as MA and SP. RO keeps it in field 6 and the CR lists in field 8. The true argument
        // also makes the index file.
        UtworzPlikPozCen(symbol, true);
        auto t = NowyZbiorPozCen(symbol);
        t->Aktywuj();
        t->Append();
        t->UstawPoleStr(1, indeks);
        t->UstawPoleFloat(2, cena);
        t->Post();
    }

    std::optional<test::ZmiennaSrodowiska> xdg;
    test::TempDir dir;
    test::ScriptedPrompter prompter;
};

// ---------------------------------------------------------------- tables of every kind

TEST_F(ZbioryCenTest, EachKindCreatesItsTableAndReadsItBack) {
    struct Przypadek {
        const char* symbol;
        const char* klasa;
        const char* klucz;  // written into field 1 (or the norm symbol)
        int polePary;       // field holding the amount
    };
    const Przypadek przypadki[] = {
        {"RO052R", "TPoziomRDBF", "01", 6},   {"NA052R", "TPoziomNDBF", "02", 3},
        {"CR053T", "TCennikRobTDBF", "", 8},  {"CR053S", "TCennikRobTDBF", "", 8},
        {"CR053I", "TCennikRobIDBF", "", 8},  {"MA052M", "TCennikMDBF", "15010101", 2},
        {"MA000W", "TCennikMDBF", "1501", 2}, {"SP052R", "TCennikSDBF", "0101", 2},
        {"SP000W", "TCennikSDBF", "0101", 2}, {"SJ052R", "TCennikSJDBF", "0202", 2},
    };
    const std::string norma = "0202-01-01-03-A  ";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.symbol);
        UtworzPlikPozCen(p.symbol, true);
        EXPECT_TRUE(Jest(std::string(p.symbol) + ".DBF"));
        EXPECT_TRUE(Jest(std::string(p.symbol) + ".MDX"));

        auto t = NowyZbiorPozCen(p.symbol);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->NazwaKlasy(), p.klasa);
        EXPECT_EQ(t->TableName, p.symbol);
        t->Aktywuj();
        // Field C belongs to own-price lists only.
        EXPECT_EQ(t->Tabela()->FieldIndex("C") >= 0, std::string(p.symbol).ends_with("000W"));
        t->Append();
        // Tables of works are keyed by a norm symbol that has its own setter. The cast yields null
        // for the others, which take their key as plain text in field 1, and the same test picks
        // the search key further down.
        auto* norm = dynamic_cast<TZbiorNormowyDBF*>(t.get());
        if (norm) norm->UstawSymbolWyswietlany(norma);
        else t->UstawPoleStr(1, p.klucz);
        t->UstawPoleFloat(p.polePary, 12.5L);
        t->Post();
        // Closing and opening again makes the search work on what was stored in the files, not on
        // what the object still holds from the edit.
        t->Zamknij();

        t->Aktywuj();
        EXPECT_TRUE(t->ZnajdzKlucz(norm ? norma : std::string(p.klucz)));
        // 12.5 has an exact binary form, so plain equality is enough here.
        EXPECT_EQ(t->PoleFloat(p.polePary), 12.5L);
        // The norm key differs from the stored one in a single digit, 04 for 03, so a search that
        // settled for the nearest key would show up.
        EXPECT_FALSE(t->ZnajdzKlucz(norm ? "0202-01-01-04-A" : "99"));
    }
}

TEST_F(ZbioryCenTest, SymbolsWithoutATableAreRefused) {
    // There are two kinds of refusal. With a known prefix and a bad remainder NowyZbiorPozCen
    // returns an empty pointer and UtworzPlikPozCen throws EZbiory, while an unknown prefix such
    // as XX makes even NowyZbiorPozCen throw.
    EXPECT_FALSE(NowyZbiorPozCen("CR053X"));
    try {
        UtworzPlikPozCen("CR053X", true);
        FAIL();
    } catch (const EZbiory& e) {
        EXPECT_EQ(e.Message(), "Nie można założyć zbioru cennika\r(nieprawidłowy symbol: CR053X)"_cp);
    }
    // A symbol names a file: nothing that could reach outside the folder passes.
    for (const char* s : {"MA/../", "MA05_1", "MA052MX", "MA05"}) {
        // Each sample breaks the form in its own way: slashes and dots, an underscore among the
        // digits, seven characters, and four characters.
        SCOPED_TRACE(s);
        EXPECT_FALSE(NowyZbiorPozCen(s));
        EXPECT_THROW(UtworzPlikPozCen(s, true), EZbiory);
    }
    EXPECT_THROW(NowyZbiorPozCen("XX0000"), Exception);
    EXPECT_FALSE(Jest("CR053X.DBF"));
}

TEST_F(ZbioryCenTest, CenaZCennikaReadsTheLocalPrice) {
    Cennik("MA052M", "15010101", 12.34L);
    TCennikMDBF t;
    t.TableName = "MA052M";
    t.Aktywuj();
    // The comparison is exact, so the stored decimal text must be read at full Extended precision.
    // Where long double is wider than double, a detour through double would already fail for
    // 12.34.
    EXPECT_EQ(CenaZCennika(t, "15010101"), 12.34L);
    EXPECT_EQ(CenaZCennika(t, "1501"), 0);  // no partial match
    // An unknown key gives 0 and no exception, so a caller cannot tell it from a price of zero by
    // the result alone.
    EXPECT_EQ(CenaZCennika(t, "99999999"), 0);
}

// ---------------------------------------------------------------- own-price lists

TEST_F(ZbioryCenTest, OwnPriceListWithoutFieldCIsConverted) {
    {
        // Written through the lower table layer to get a structure the price class would not make
        // itself. The block ends this object before the price class opens the same file.
        auto t = dbase::Table::Create(dir / "MA000W.DBF", {dbase::CharField("INDE", 8), dbase::NumField("CENA", 9, 2)});
        auto r = t->NewRecord();
        r.SetString(0, "1501");
        r.SetNumber(1, 7.5L);
        t->Append(r);
    }
    TCennikMDBF t;
    t.TableName = "MA000W";
    try {
        t.Aktywuj();
        FAIL();
    } catch (const EZbioryKonwersja& e) {
        // Aktywuj changes nothing and just reports: kind 0 with a note naming the missing field.
        // The conversion itself is left to OtworzLubUtworz.
        EXPECT_EQ(e.Typ, 0);
        EXPECT_EQ(e.Opis, "Brak pola: C");
    }
    t.OtworzLubUtworz(true);  // converts without asking
    ASSERT_TRUE(t.Active());
    EXPECT_GE(t.Tabela()->FieldIndex("C"), 0);
    // The price survived the conversion and is found by key, although the hand-made file came
    // without an index.
    EXPECT_EQ(CenaZCennika(t, "1501"), 7.5L);
    EXPECT_TRUE(Jest("MA000W.DB$"));  // the old data kept beside

    // Any other list without C is sound as it is.
    { auto f = dbase::Table::Create(dir / "MA052M.DBF", {dbase::CharField("INDE", 8), dbase::NumField("CENA", 9, 2)}); }
    TCennikMDBF m;
    m.TableName = "MA052M";
    EXPECT_NO_THROW(m.Aktywuj());
    // An own list that lacks another field as well is no conversion case.
    { auto f = dbase::Table::Create(dir / "SP000W.DBF", {dbase::CharField("INDE", 6)}); }
    TCennikSDBF s;
    s.TableName = "SP000W";
    // With INDE as its sole field the list lacks its price as well as C, so the missing-field
    // error is raised.
    EXPECT_THROW(s.Aktywuj(), EZbioryBrakPola);
}

// ---------------------------------------------------------------- names and blocks

std::vector<std::string> Rekordy(TZbiorDBF& t, int pola) {
    std::vector<std::string> out;
    // Walks in the order of the current tag, or in record order when the index name is blank, and
    // leaves the table at its end. With pola at 2 a row reads like "MA0000|Pusty".
    for (t.First(); !t.Eof(); t.Next()) {
        std::string r;
        for (int i = 1; i <= pola; ++i) r += (i > 1 ? "|" : "") + t.PoleStr(i);
        out.push_back(r);
    }
    return out;
}

TEST_F(ZbioryCenTest, NamesTableCarriesTheStandardNames) {
    const std::vector<std::string> standard = {
        "CR000I|Pusty"_cp, "CR000T|Pusty"_cp, "CR000S|Pusty"_cp,  "MA0000|Pusty"_cp,
        "SP0000|Pusty"_cp, "SJ0000|Pusty"_cp, "MA000W|Własny"_cp, "SP000W|Własny"_cp,
    };
    for (bool tagi : {true, false}) {
        SCOPED_TRACE(tagi);
        // Each pass starts without the table. On the first pass there is nothing to remove, which
        // fs::remove reports by its result and not by throwing.
        fs::remove(dir / "NAZWYPC.DBF");
        fs::remove(dir / "NAZWYPC.MDX");
        TNazwyPCDBF t;
        t.NowyZIndeksem = tagi;
        t.UtworzZbior();
        // UtworzZbior leaves the new table closed, so it has to be opened before its records can
        // be read.
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(Jest("NAZWYPC.MDX"), tagi);
        EXPECT_EQ(t.IndexName(), "XSYM");
        t.SetIndexName("");  // record order: the order of creation
        t.Aktywuj();
        EXPECT_EQ(Rekordy(t, 2), standard);
    }

    // Completing: lost standard names come back, other names stay, the table closes again.
    TNazwyPCDBF t;
    // Opens the table left by the last pass, which was created without tags, yet the key searches
    // below already need them.
    t.Aktywuj();
    ASSERT_TRUE(t.ZnajdzKlucz("MA000W"));
    t.Delete();
    ASSERT_TRUE(t.ZnajdzKlucz("CR000T"));
    t.Edit();
    t.UstawPoleStr(2, "Mój pusty"_cp);
    t.Post();
    t.Append();
    t.UstawPoleStr(1, "MA052M");
    t.UstawPoleStr(2, "Ceny");
    t.Post();
    t.Zamknij();
    t.UzupelnijZbior();
    EXPECT_FALSE(t.Active());
    t.Aktywuj();
    // Eight standard names less the deleted MA000W plus the added MA052M make eight, and
    // completing brings MA000W back, which makes nine.
    EXPECT_EQ(t.RecordCount(), 9);
    ASSERT_TRUE(t.ZnajdzKlucz("MA000W"));
    EXPECT_EQ(t.PoleStr(2), "Własny"_cp);
    ASSERT_TRUE(t.ZnajdzKlucz("CR000T"));
    // Completing goes by the symbol: a standard level that the user renamed counts as present and
    // keeps its new name.
    EXPECT_EQ(t.PoleStr(2), "Mój pusty"_cp);
    t.UzupelnijZbior();  // on an open table: stays open, adds nothing
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 9);
    EXPECT_FALSE(t.ZnajdzKlucz("MA000"));  // exact, not the nearest
}

TEST_F(ZbioryCenTest, BlockTableCarriesFourBlocksOfEachSide) {
    TBlokoweDBF t;
    t.NowyZIndeksem = false;
    t.UtworzZbior();
    EXPECT_FALSE(Jest("BLOK.MDX"));
    t.Aktywuj();  // the tags are made at the first opening
    EXPECT_TRUE(Jest("BLOK.MDX"));
    EXPECT_EQ(Rekordy(t, 3),
              (std::vector<std::string>{"I|01|Zestaw budow ...", "I|02|Zestaw sanit ...", "I|03|Zestaw elekt ...",
                                        "I|04|Zestaw inżyn ..."_cp, "T|01|Zestaw budow ...", "T|02|Zestaw sanit ...",
                                        "T|03|Zestaw elekt ...", "T|04|Zestaw inżyn ..."_cp}));
}

// ---------------------------------------------------------------- creating and deleting levels

std::string NazwaWTabeli(const std::string& symbol) {
    TNazwyPCDBF t;
    // A new table object for every question reads what was saved, and "(brak)" tells a missing
    // record from one whose name is blank.
    t.Aktywuj();
    return t.ZnajdzKlucz(symbol) ? t.PoleStr(2) : "(brak)";
}

TEST_F(ZbioryCenTest, CreatingANewLevelWritesItsFileAndName) {
    EXPECT_TRUE(UtworzPoziomCen("MA052M", "Ceny materiałów II kw 2005 MRRiB"_cp));
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(Jest("MA052M.DBF"));
    EXPECT_FALSE(Jest("MA052M.MDX"));  // its tags come at the first opening
    EXPECT_EQ(NazwaWTabeli("MA052M"), "Ceny materiałów II kw 2005 MRRiB"_cp);
    EXPECT_EQ(NazwaWTabeli("SP000W"), "Własny"_cp);  // the names table was made with its standard names
}

TEST_F(ZbioryCenTest, CreatingOverAnExistingFileAsksFirst) {
    Cennik("MA052M", "1501", 5);
    const std::string pytanie = "Plik \"MA052M.DBF\" już istnieje.\r"_cp;

    // Without the overwrite flag: told, refused, nothing changes.
    EXPECT_FALSE(UtworzPoziomCen("MA052M", "Ceny"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Plik już istnieje"_cp);
    EXPECT_EQ(prompter.boxes[0].text, pytanie + "Aby utworzyć ten poziom, musisz go najpierw usunąć"_cp);
    EXPECT_EQ(prompter.boxes[0].kind, mbInfo);

    // With it, the T-A-K confirmation decides; refused, nothing changes either.
    EXPECT_FALSE(UtworzPoziomCen("MA052M", "Ceny", true));
    // boxes grows over the whole test, so two entries mean that this call asked exactly once. No
    // answer was scripted, and that counts as a refusal.
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].caption, "Potwierdź"_cp);
    EXPECT_EQ(prompter.boxes[1].text, pytanie + "Czy chcesz go pokryć ?"_cp);
    EXPECT_EQ(prompter.boxes[1].kind, mbConfirm);
    EXPECT_FALSE(WKoszu("MA052M.DBF"));
    EXPECT_FALSE(Jest("NAZWYPC.DBF"));  // refused before the names were touched

    // Confirmed: the old file goes to the trash and an empty level takes its place.
    prompter.answers = {mrTak};
    EXPECT_TRUE(UtworzPoziomCen("MA052M", "Ceny", true));
    // One question was enough: Cennik wrote a price file but no entry in the names table, so there
    // was no old name to ask about.
    EXPECT_EQ(prompter.boxes.size(), 3u);
    EXPECT_TRUE(WKoszu("MA052M.DBF"));
    EXPECT_TRUE(WKoszu("MA052M.MDX"));
    TCennikMDBF t;
    t.TableName = "MA052M";
    t.Aktywuj();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(NazwaWTabeli("MA052M"), "Ceny");
}

TEST_F(ZbioryCenTest, CreatingOverAnExistingNameAsksFirst) {
    ASSERT_TRUE(UtworzPoziomCen("MA052M", "Stara nazwa"));
    // Removing just the table leaves its entry in the names table, so the file check passes and
    // the name check is the one that stops the creation.
    fs::remove(dir / "MA052M.DBF");
    const std::string tekst = "Istnieje już nazwa poziomu \"MA052M\"\rStara nazwa\r"_cp;

    EXPECT_FALSE(UtworzPoziomCen("MA052M", "Nowa nazwa"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Nazwa poziomu już istnieje"_cp);
    EXPECT_EQ(prompter.boxes[0].text, tekst + "Aby utworzyć ten poziom, musisz ją najpierw usunąć"_cp);
    EXPECT_EQ(prompter.boxes[0].kind, mbError);

    prompter.answers = {mrNie};
    EXPECT_FALSE(UtworzPoziomCen("MA052M", "Nowa nazwa", true));
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, tekst + "Czy chcesz ją pokryć ?"_cp);
    EXPECT_EQ(prompter.boxes[1].kind, mbQuestion);
    // The name question comes before the file is made, so a refusal leaves neither a new table nor
    // a changed name.
    EXPECT_FALSE(Jest("MA052M.DBF"));
    EXPECT_EQ(NazwaWTabeli("MA052M"), "Stara nazwa");

    prompter.answers = {mrTak};
    EXPECT_TRUE(UtworzPoziomCen("MA052M", "Nowa nazwa", true));
    EXPECT_TRUE(Jest("MA052M.DBF"));
    EXPECT_EQ(NazwaWTabeli("MA052M"), "Nowa nazwa");
    EXPECT_EQ(prompter.boxes.size(), 3u);
    // The same name again is no question at all.
    fs::remove(dir / "MA052M.DBF");
    EXPECT_TRUE(UtworzPoziomCen("MA052M", "Nowa nazwa"));
    EXPECT_EQ(prompter.boxes.size(), 3u);
}

TEST_F(ZbioryCenTest, DeletingALevelAsksTheWindowsFirst) {
    Cennik("SP052R", "0101", 5);
    std::vector<std::pair<int, std::string>> zwolnienia;
    bool trzyma = true;
    // The hook is called before anything is deleted, so that whoever uses the level can let go of
    // it. Abort() inside it vetoes the deletion: UsunPoziomCen then returns false and both files
    // stay.
    ZwolnijPoziomCen = [&](int rodzaj, const std::string& symbol) {
        zwolnienia.emplace_back(rodzaj, symbol);
        if (trzyma) Abort();
    };
    EXPECT_FALSE(UsunPoziomCen("SP052R"));
    EXPECT_TRUE(Jest("SP052R.DBF"));
    EXPECT_TRUE(Jest("SP052R.MDX"));

    trzyma = false;
    EXPECT_TRUE(UsunPoziomCen("SP052R"));
    EXPECT_FALSE(Jest("SP052R.DBF"));
    EXPECT_FALSE(Jest("SP052R.MDX"));
    EXPECT_TRUE(WKoszu("SP052R.DBF"));
    // One entry comes from the vetoed attempt and one from the successful one. The 4 is the same
    // kind number that TListaPozCen takes for SP lists.
    EXPECT_EQ(zwolnienia, (std::vector<std::pair<int, std::string>>{{4, "SP052R"}, {4, "SP052R"}}));

    EXPECT_THROW(UsunPoziomCen("XX0000"), Exception);
    EXPECT_THROW(UsunPoziomCen("SP/../"), EZbiory);
    // Still two entries: bad symbols are rejected before the hook is called.
    EXPECT_EQ(zwolnienia.size(), 2u);
}

// ---------------------------------------------------------------- the folder scan

TEST_F(ZbioryCenTest, ScanListsTheSoundLevelFilesInOrder) {
    for (const char* s : {"MA052M", "MA241R", "MA991M", "MA000W", "MA0000", "SP000W"}) UtworzPlikPozCen(s, true);
    fs::copy_file(dir / "MA052M.DBF", dir / "MA05_1.DBF");  // not a level's name
    fs::copy_file(dir / "SP000W.DBF", dir / "SPRZET.DBF");  // the equipment catalogue fits the mask
    dir.Write("MA053M.DBF", "this is no table");            // damaged: left out without a word

    TListaPozCen ma(3);
    ma.Przeszukaj();
    std::vector<std::string> symbole;
    for (int i = 1; i <= ma.Count(); ++i) symbole.push_back(ma.Pozycja(i)->Symbol);
    // MA0000 and MA000W lead, then the dated lists run from oldest to newest. The first two digits
    // count as a year, with 99 placed before 05 and 24, so plain text order would be wrong here.
    EXPECT_EQ(symbole, (std::vector<std::string>{"MA0000", "MA000W", "MA991M", "MA052M", "MA241R"}));
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(ma.Pozycja(1)->Obecny);
    EXPECT_NE(ma.Pozycja(1)->DataPliku, 0);
    EXPECT_EQ(ma.Katalog(), KatalogCen);

    EXPECT_EQ(ma.Symbol(2), "MA052M");  // the newest ministerial list
    // The second argument counts back from the newest match. Filter 2 lets through MA991M and
    // MA052M, so 2 gives the older one and 3 finds nothing and returns an empty string.
    EXPECT_EQ(ma.SymbolPasujacego(2, 2), "MA991M");
    EXPECT_EQ(ma.SymbolPasujacego(2, 3), "");
    EXPECT_EQ(ma.Symbol(1), "MA241R");
    // Filter 0 takes every list, so the answer is the last entry of the whole order.
    EXPECT_EQ(ma.Symbol(0), "MA241R");
    EXPECT_EQ(ma.Znajdz("MA991M"), ma.Pozycja(3));
    EXPECT_EQ(ma.Znajdz("ma991m"), nullptr);

    std::vector<std::string> linie;
    ma.Pozycja(4)->Nazwa = "Ceny";
    // DoListy writes the entries passing the filter, with the name padded to 40 characters: "Ceny"
    // has 4, so 36 blanks follow, and an empty name gives 40.
    ma.DoListy(linie, 2);
    EXPECT_EQ(linie,
              (std::vector<std::string>{"MA991M - " + std::string(40, ' '), "MA052M - Ceny" + std::string(36, ' ')}));

    // A second scan follows the folder: a deleted file leaves the list.
    TPlikPozCen* zostaje = ma.Znajdz("MA052M");
    fs::remove(dir / "MA241R.DBF");
    ma.Przeszukaj();
    EXPECT_EQ(ma.Count(), 4);
    EXPECT_EQ(ma.Znajdz("MA241R"), nullptr);
    // The pointer itself is compared: a rescan keeps the entry object of a file that is still
    // there, so pointers held elsewhere and the name set above stay good.
    EXPECT_EQ(ma.Znajdz("MA052M"), zostaje);  // kept, with its name
    EXPECT_EQ(zostaje->Nazwa, "Ceny");

    TListaPozCen sp(4);
    sp.Przeszukaj();
    ASSERT_EQ(sp.Count(), 1);
    EXPECT_EQ(sp.Pozycja(1)->Symbol, "SP000W");

    // Another folder: the list starts anew.
    test::TempDir inny;
    KatalogCen = inny.Path() + "/";
    ma.Przeszukaj();
    EXPECT_EQ(ma.Count(), 0);
}

TEST_F(ZbioryCenTest, FiltersOfTheWorksList) {
    for (const char* s : {"CR000I", "CR053I", "CR053T", "CR053S", "CR054T"}) UtworzPlikPozCen(s, true);
    TListaPozCen cr(2);
    cr.Przeszukaj();
    auto pasujace = [&](int filtr) {
        std::vector<std::string> out;
        // Positions count from 1, and the symbols are collected in the list's own order, which the
        // expected rows rely on.
        for (int i = 1; i <= cr.Count(); ++i)
            if (cr.Pasuje(*cr.Pozycja(i), filtr)) out.push_back(cr.Pozycja(i)->Symbol);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(pasujace(0), (V{"CR000I", "CR053I", "CR053S", "CR053T", "CR054T"}));
    EXPECT_EQ(pasujace(1), (V{"CR053T", "CR054T"}));
    EXPECT_EQ(pasujace(2), (V{"CR000I", "CR053I"}));
    EXPECT_EQ(pasujace(3), (V{"CR053S", "CR053T", "CR054T"}));
    EXPECT_EQ(pasujace(4), (V{"CR000I", "CR053I", "CR053T", "CR054T"}));
    EXPECT_EQ(pasujace(5), (V{"CR053S"}));
    // A number without a meaning of its own filters nothing, just like 0. For works lists 1 keeps
    // T, 2 keeps I, 3 drops I, 4 drops S and 5 keeps S.
    EXPECT_EQ(pasujace(9), pasujace(0));
}

}  // namespace
}  // namespace lurax
