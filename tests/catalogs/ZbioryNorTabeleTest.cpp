// The tables of a local norm catalogue: their files as created, the conditional lists of
// NAZNORM2, the name lookup of norms through a names table, the carrying over of names from
// NAZNORM/NAZWY, the removal of obsolete standard records, and the small searches.
#include "catalogs/zbioryNor.h"
#include "catalogs/zbioryNorS.h"

#include "support/TempDir.h"
#include "ZbioryDbfFixture.h"
#include "catalogs/dbase/DbfTable.h"
#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// Creates the tables of a norm catalogue in a temporary folder and checks their declared
// structure, their tags and the operations that span several of them. Norms are written by display
// symbol and read back through the current tag, so the lists below show both its order and its
// condition. Inputs and composite elements hold no names of their own; they borrow them from a
// names table attached by pointer. Creating that names table also pulls in the names of two older
// ones when they are present. The folders are global and have to be set before any table object is
// made.
const std::string kKlucz = "KAT C4,ROZ C2,TAB C2,KOL C2,WAR1 C1,WAR2 C1,PLUS C1";
// WAR1 stands before KOL, so the columns of one table variant lie together, right after the
// heading that has a blank column.
const std::string kXnor = "XNOR=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS";

// The fields of the open file as "NAME Tn[.d]" joined by commas.
std::string PolaTabeli(TZbiorDBF& t) {
    std::string out;
    for (const auto& f : t.Tabela()->Fields()) {
        if (!out.empty()) out += ",";
        out += f.name + " " + f.type;
        // Lengths are written for character and numeric fields alone: a memo gives "OPIS M", a
        // quantity "ILOSC N13.5".
        if (f.type == 'C' || f.type == 'N') out += std::to_string(f.length);
        // Zero decimals are left out, as in "SKLAD N2".
        if (f.decimals) out += "." + std::to_string(f.decimals);
    }
    return out;
}

// The tags of the open file as declaration lines joined by ";", and the current one.
std::string Tagi(TZbiorDBF& t) {
    std::string out;
    for (const auto& d : t.IndexDefs()) {
        if (!out.empty()) out += ";";
        // A condition follows the expression after a bar, as in XKAT=Upper(KAT)|ROZ="  "; a tag
        // without one has no bar.
        out += d.name + "=" + d.expression + (d.condition.empty() ? "" : "|" + d.condition);
    }
    // The current tag follows the @. A table with no tags and none current therefore gives just "
    // @".
    return out + " @" + t.IndexName();
}

// Norm, system-data and temporary folders of one test; the tables take them when made.
class NorFolder : public ::testing::Test {
protected:
    NorFolder() {
        // The folders end with a slash because the file name is joined to them directly.
        KatalogNorm = dir.Path() + "/";
        KatalogSys = dir.Path() + "/sys/";
        KatalogTmp = dir.Path() + "/tmp/";
        // Just the temporary folder is made here; sys/ is not, though several tables are created
        // in it.
        fs::create_directories(KatalogTmp);
    }
    ~NorFolder() override { ResetProgramState(); }

    // Appends a norm-keyed record: display symbol, then field texts from field 8 on.
    static void Dodaj(TZbiorNormowyDBF& t, const std::string& symbol, const std::vector<std::string>& pola) {
        t.Append();
        t.UstawSymbolWyswietlany(symbol);
        // The symbol fills fields 1 to 7, so pola[0] lands in field 8. Fields beyond the end of
        // the list keep what Append gave them.
        for (std::size_t i = 0; i < pola.size(); ++i) t.UstawPoleStr(static_cast<int>(i) + 8, pola[i]);
        t.Post();
    }
    static void Nowa(TZbiorDBF& t) {
        // The file is created first and opened second; the checks and the current tag come with
        // the opening.
        t.UtworzZbior();
        t.Aktywuj();
    }
    std::vector<std::string> Symbole(TZbiorNormowyDBF& t) {
        std::vector<std::string> out;
        // Follows the current tag, so a conditional tag shortens the list and not merely reorders
        // it. The table is left at its end.
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.SymbolWyswietlany());
        return out;
    }

    test::TempDir dir;
};

using V = std::vector<std::string>;

TEST_F(NorFolder, EveryTableIsCreatedWithItsFieldsAndTags) {
    struct Przypadek {
        // A maker and not an object, because every case needs two of them: one to create the file,
        // one to open it again.
        std::function<std::unique_ptr<TZbiorDBF>()> nowa;
        std::string plik, pola, tagi;
    };
    const std::string sys = "sys/";
    // The expected texts are in the form PolaTabeli and Tagi produce. A table may have tags and
    // still none current, as WYKATH shows with its bare @.
    const Przypadek przypadki[] = {
        {[] { return std::make_unique<TNazwyDBF>(); }, "NAZWY.DBF", kKlucz + ",NAZWA M", kXnor + " @XNOR"},
        // W1, W2 and NAZWA2 are declared but never created.
        {[] { return std::make_unique<TNazNormDBF>(); }, "NAZNORM.DBF", kKlucz + ",SJM C3,NAZWANORMY C59",
         kXnor + " @XNOR"},
        {[] { return std::make_unique<TNazNorm2DBF>(); }, "NAZNORM2.DBF",
         kKlucz + ",SJM C3,NAZWA C59,NAZWA2 M,NAZWADL M",
         kXnor + ";XKAT=Upper(KAT)|ROZ=\"  \";XROZ=KAT+ROZ|TAB=\"  \";XTAB=KAT+ROZ+TAB+WAR1|KOL=\"  \" @XNOR"},
        {[] { return std::make_unique<TNormaDBF>(); }, "NORMA.DBF",
         kKlucz + ",WS C1,IND_SR C14,KOD_SWW C3,IL_SR N8.3,WYR C1", kXnor + "+WS+IND_SR @XNOR"},
        {[] { return std::make_unique<TNopisDBF>(); }, "NOPIS.DBF", "SYMNS C9,NazOpis M", "SYMNS=SYMNS @SYMNS"},
        {[] { return std::make_unique<TOpisyDBF>(); }, "OPISY.DBF", "SYM C9,OPIS B", "XSYM=SYM @XSYM"},
        {[] { return std::make_unique<TRusztDBF>(); }, sys + "RUSZT.DBF", "SYM C7", " @"},
        {[] { return std::make_unique<TRusztSDBF>(); }, sys + "RUSZTS.DBF", "SYMOD C10,SYMDO C10,SKLAD N2", " @"},
        {[] { return std::make_unique<TRusztWDBF>(); }, sys + "RUSZTW.DBF", "IND C6,WSP N4.2", " @"},
        {[] { return std::make_unique<TWykAthDBF>(); }, sys + "WYKATH.DBF",
         "AKAT C15,ANR1 C9,ANR2 C7,SKAT C4,SROZ C5,STAB C5,SKOL C5,SWAR C3",
         "XATH=AKAT+ANR1+ANR2;XLUR=SKAT+SROZ+STAB+SKOL+SWAR @"},
        {[] { return std::make_unique<TNorSPozDBF>(); }, "NORS.DBF",
         kKlucz + ",LP1 C4,LP2 C4,LP3 C4,TYP C1,MOD C1,SYMB C13,SJM C3,ILOSC N13.5,WZOR M,OPIS M,"
                  "WSPR N6.3,WSPM N6.3,WSPS N6.3",
         "XNORS=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS+LP1+LP2+LP3 @XNORS"},
        {[] { return std::make_unique<TNorSModDBF>(); }, "NORSM.DBF",
         kKlucz + ",LP1 C4,LP2 C4,LP3 C4,WS C1,INDE C8,SJM C3,ILOSC N10.5,WYR C1",
         "XNORS=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS+LP1+LP2+LP3+WS+INDE @XNORS"},
        {[] { return std::make_unique<TNorSNazDBF>(); }, "NORSN.DBF", kKlucz + ",LP1 C4,LP2 C4,LP3 C4,NAZWA C59",
         "XNORS=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS+LP1+LP2+LP3 @XNORS"},
        {[] { return std::make_unique<TNorSDaneBDBF>(); }, "NORSB.DBF",
         kKlucz + ",LP1 C4,LP2 C4,LP3 C4,TYP C6,D N4.2,H N4.2,S N4.2,M N4.2,PO N4.2,OB N4.2",
         "XNORS=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS+LP1+LP2+LP3 @XNORS"},
        {[] { return std::make_unique<TNorBSwDBF>(); }, sys + "B-SW.DBF", "A C1,D N4.2,SP N4.2,SS N4.2,H N4.2",
         "XD=A+STR(D,4,2) @XD"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        auto t = p.nowa();
        Nowa(*t);
        // Compared as paths, so that a different separator does not count as a difference.
        EXPECT_EQ(fs::path(t->PelnaNazwa()), fs::path(dir.Path()) / p.plik);
        EXPECT_EQ(PolaTabeli(*t), p.pola);
        EXPECT_EQ(Tagi(*t), p.tagi);
        // Read back: a second object opens the file with its structure check and tags.
        t->Zamknij();
        auto drugi = p.nowa();
        EXPECT_NO_THROW(drugi->Aktywuj());
        EXPECT_EQ(Tagi(*drugi), p.tagi);
    }
}

TEST_F(NorFolder, Naznorm2ListsCataloguesChaptersAndTablesThroughItsConditionalTags) {
    TNazNorm2DBF n;
    Nowa(n);
    // The symbols are given out of order on purpose, so that the sorted lists below prove the work
    // of the tags. Each record has its own symbol as its name.
    for (const char* s : {"0202-01-01-01-1", "0202", "0202-01", "0202-01-01-  -1", "0202-01-01-  -2", "0202-02", "0203",
                          "0202-01-01-02-1", "0203-04"})
        Dodaj(n, s, {"", s});
    n.SetIndexName("XKAT");
    // A blank chapter is the condition, which leaves the two bare catalogues out of nine records.
    EXPECT_EQ(Symbole(n), (V{"0202-  -  -  -   ", "0203-  -  -  -   "}));
    // Each list holds the headings above its level too; the norms stay out of all three.
    const V rozdzialy{"0202-  -  -  -   ", "0202-01-  -  -   ", "0202-02-  -  -   ", "0203-  -  -  -   ",
                      "0203-04-  -  -   "};
    n.SetIndexName("XROZ");
    EXPECT_EQ(Symbole(n), rozdzialy);
    n.SetIndexName("XTAB");
    // WAR1 is part of this key, so the variants 1 and 2 of table 01 are separate entries. The
    // norms have a column filled in and fall out.
    EXPECT_EQ(Symbole(n), (V{"0202-  -  -  -   ", "0202-01-  -  -   ", "0202-01-01-  -1  ", "0202-01-01-  -2  ",
                             "0202-02-  -  -   ", "0203-  -  -  -   ", "0203-04-  -  -   "}));

    // The catalogue list's key buffer holds the catalogue only.
    n.SetIndexName("XKAT");
    n.SetKey();
    // The whole symbol is given, but the XKAT key takes just 0203 from it. The search therefore
    // stops at the catalogue heading and does not run past it.
    n.UstawSymbolWyswietlany("0203-04-01-01");
    n.GotoNearest();
    EXPECT_EQ(n.PoleStr(TNazNorm2DBF::NAZWA), "0203");
}

// Names of headings and norms in NAZNORM2; inputs of a few norms in NORMA.
class NazwyNorm : public NorFolder {
protected:
    void SetUp() override {
        Nowa(nazwy);
        // Neither catalogue 0203 nor table 0202-01-02 has a heading here, though NORMA has norms
        // in both; they supply the cases of a missing name. The last symbol has a "+" that its
        // counterpart in NORMA lacks.
        const std::pair<const char*, const char*> naglowki[] = {
            {"0202", "Katalog ą"},          {"0202-01", "Rozdział"},         {"0202-01-01-  -1", "Tablica 1"},
            {"0202-01-01-01-1", "Kolumna"}, {"0202-01-01-02-1 +", "Własna"},
        };
        // Fields 8 and 9 are SJM and NAZWA: all the records get unit 060.
        for (const auto& [s, nazwa] : naglowki) Dodaj(nazwy, s, {"060", Cp(nazwa)});
        Nowa(norma);
        for (const char* s : {"0202-01-01-01-1", "0202-01-01-02-1", "0202-01-02-01-1", "0203-01-01-01"})
            Dodaj(norma, s, {"A", "I1"});
        // A plain pointer to the other member; nazwy has to stay alive and open while lists are
        // taken from norma.
        norma.NazNor2 = &nazwy;
    }
    static std::string Cp(const char* utf8) { return FromUtf8(utf8); }
    std::vector<std::string> Lista(TZbiorNormowyDBF& t, const std::string& prefiks) {
        // The prefix picks the level: an empty one lists catalogues, 0202 its chapters, 0202-01
        // its tables, and a table symbol its norms. WykazRestart must come before the first
        // WykazNastepny.
        t.WykazRestart(prefiks);
        std::vector<std::string> out;
        std::string s, n, j;
        while (t.WykazNastepny(s, n, j)) out.push_back(s + "|" + n + "|" + j);
        return out;
    }
    // As members of the derived class both tables are made after the base constructor has set the
    // folders, and destroyed before the base removes them. nazwy is declared first, so it also
    // outlives norma, which points to it.
    TNazNorm2DBF nazwy;
    TNormaDBF norma;
};

TEST_F(NazwyNorm, TheInputsTableNamesItsGroupsThroughTheNamesTable) {
    // A missing name is shown as 59 dots, the width of NAZWA.
    const std::string kropki(59, '.');
    const std::string ka = NaKodWewn(Cp("Katalog ą"));
    EXPECT_NE(ka, Cp("Katalog ą"));  // the name is given in the internal letter code
    // The unit is empty at this level although the heading record holds 060.
    EXPECT_EQ(Lista(norma, ""), (V{"0202|" + ka + "|", "0203|" + kropki + "|"}));
    EXPECT_EQ(Lista(norma, "0202"), (V{"0202-01|" + NaKodWewn(Cp("Rozdział")) + "|"}));
    // From the table level on, the unit is named.
    const std::string m3 = NazwaJednostki("060");
    // The dots in the symbol mark the parts the group leaves open, column and second variant.
    // Columns 01 and 02 of table 01 thus fold into one line, and 060 is shown as the unit's name.
    EXPECT_EQ(Lista(norma, "0202-01"), (V{"0202-01-01-..-1.|Tablica 1|" + m3, "0202-01-02-..-1.|" + kropki + "|"}));
    // A user's norm is found by its "+" when the plain symbol has no name.
    EXPECT_EQ(Lista(norma, "0202-01-01-  -1"),
              (V{"0202-01-01-01-1  |Kolumna|" + m3, "0202-01-01-02-1  |" + NaKodWewn(Cp("Własna")) + "|" + m3}));

    // Without a companion every name is missing.
    TNormaDBF sama;
    // A second object on the NORMA.DBF that norma still has open. NazNor2 is not set on it, and
    // that is the whole difference from the first list.
    sama.Aktywuj();
    EXPECT_EQ(Lista(sama, ""), (V{"0202|" + kropki + "|", "0203|" + kropki + "|"}));
}

TEST_F(NazwyNorm, TheNamesTablesNameTheirOwnHeadings) {
    // The heading record is the group's first; a group without one has dots.
    Dodaj(nazwy, "0202-01-02-01-1", {"040", "bez naglowka"});
    EXPECT_EQ(Lista(nazwy, "0202-01"), (V{"0202-01-01-..-1.|Tablica 1|" + NazwaJednostki("060"),
                                          "0202-01-02-..-1.|" + std::string(59, '.') + "|"}));

    TNazNormDBF stare;
    Nowa(stare);
    // NAZWANORMY is field 9 in this older table, the same place as NAZWA in NAZNORM2, so the lists
    // of values have the same form.
    Dodaj(stare, "0204", {"", "Stary"});
    Dodaj(stare, "0204-01", {"", "Rozdz"});
    EXPECT_EQ(Lista(stare, "0204"), (V{"0204-01|Rozdz|"}));
}

TEST_F(NazwyNorm, CompositeElementsTakeTheNameAndUnitAsStored) {
    TNorSPozDBF nors;
    Nowa(nors);
    // Field 8 of this table is LP1, hence the position text A001.
    for (const char* s : {"0202-01-01-01-1", "0202-01-01-02-1", "0202-01-02-01-1"}) Dodaj(nors, s, {"A001"});
    nors.NazNor2 = &nazwy;
    // The name stays in the code page and the unit stays the code 060, whereas the inputs table
    // converts the one and spells out the other.
    EXPECT_EQ(Lista(nors, "0202-01"),
              (V{"0202-01-01-..-1.|" + Cp("Tablica 1") + "|060", "0202-01-02-..-1.|" + std::string(59, '.') + "|"}));
    // Only the exact symbol counts: the user's norm is not looked up with its "+".
    EXPECT_EQ(Lista(nors, "0202-01-01-  -1"),
              (V{"0202-01-01-01-1  |Kolumna|060", "0202-01-01-02-1  |" + std::string(59, '.') + "|"}));
}

// ---------------------------------------------------------------- names conversion

class KonwersjaNazw : public NorFolder {
protected:
    // Leaves NAZNORM and NAZWY on disk, with their objects closed at the end of the method, and no
    // NAZNORM2. Each test then starts the carrying over by creating NAZNORM2.
    void SetUp() override {
        TNazNormDBF stare;
        Nowa(stare);
        Dodaj(stare, "0202", {"", Cp("Katalog ż")});
        Dodaj(stare, "0202-01-01-01-1", {"060", "Norma 1"});
        Dodaj(stare, "0202-01-01-02-1 +", {"040", "Norma 2"});
        TNazwyDBF dlugie;
        Nowa(dlugie);
        // One norm of the two gets a long name, so the other shows what happens when NAZWY has no
        // match.
        Dodaj(dlugie, "0202-01-01-01-1", {Cp("Długa nazwa normy 1")});
    }
    static std::string Cp(const char* utf8) { return FromUtf8(utf8); }
    std::vector<std::string> Zawartosc(TNazNorm2DBF& n) {
        std::vector<std::string> out;
        for (n.First(); !n.Eof(); n.Next())
            out.push_back(n.SymbolWyswietlany() + "|" + n.PoleStr(TNazNorm2DBF::SJM) + "|" +
                          n.PoleStr(TNazNorm2DBF::NAZWA) + "|" + n.PoleStr(TNazNorm2DBF::NAZWADL));
        return out;
    }
};

TEST_F(KonwersjaNazw, CreatingNaznorm2CarriesTheNamesOverAndRebuildsTheTags) {
    // Set up before the table is created, so that a question or message raised on the way would be
    // recorded; the empty list below proves there was none.
    test::TSkryptowanePytania pytania(true);
    TNazNorm2DBF n;
    Nowa(n);
    EXPECT_TRUE(pytania.Pytania.empty());
    // Short names and units come from NAZNORM, the long name from NAZWY by the same symbol. The
    // catalogue and the second norm have no long name and end with an empty field.
    EXPECT_EQ(Zawartosc(n),
              (V{"0202-  -  -  -   ||" + Cp("Katalog ż") + "|",
                 "0202-01-01-01-1  |060|Norma 1|" + Cp("Długa nazwa normy 1"), "0202-01-01-02-1 +|040|Norma 2|"}));
    n.SetIndexName("XKAT");
    // The tag sees the carried-over catalogue and leaves out the two norms, so it was built over
    // the new records.
    EXPECT_EQ(Symbole(n), (V{"0202-  -  -  -   "}));
}

TEST_F(KonwersjaNazw, RenamedFieldsAreMappedBetweenTheNamesTables) {
    TNazNorm2DBF n2;
    Nowa(n2);
    TNazNormDBF stare;
    stare.Aktywuj();
    TNazwyDBF dlugie;
    dlugie.Aktywuj();
    // The receiving table is asked, and it answers with a field of the source. NAZWA of NAZWY must
    // lead to NAZWADL: a match by equal names would pick the short NAZWA, which NAZNORM2 has too.
    EXPECT_EQ(dlugie.PoleZrodlowe(n2, dlugie.Pole(TNazwyDBF::NAZWA)), &n2.FieldByName("NAZWADL"));
    EXPECT_EQ(stare.PoleZrodlowe(n2, stare.Pole(TNazNormDBF::NAZWANORMY)), &n2.FieldByName("NAZWA"));
    EXPECT_EQ(n2.PoleZrodlowe(stare, n2.Pole(TNazNorm2DBF::NAZWA)), &stare.FieldByName("NAZWANORMY"));
    // SJM has the same name on both sides and needs no mapping.
    EXPECT_EQ(n2.PoleZrodlowe(stare, n2.Pole(TNazNorm2DBF::SJM)), &stare.FieldByName("SJM"));
}

TEST_F(KonwersjaNazw, NamesWithoutNazwyAreCarriedOverToo) {
    fs::remove(dir.Path() + "/NAZWY.DBF");
    // The long names are memo texts, so the table has a second file that must go with it.
    fs::remove(dir.Path() + "/NAZWY.DBT");
    TNazNorm2DBF n;
    Nowa(n);
    EXPECT_EQ(Zawartosc(n).size(), 3u);
    // The short name and the unit are carried over as before and just the long name is empty.
    EXPECT_EQ(Zawartosc(n)[1], "0202-01-01-01-1  |060|Norma 1|");
}

TEST_F(KonwersjaNazw, AFailedConversionIsShownAndStops) {
    // NAZNORM of a foreign structure: its names cannot be read.
    fs::remove(dir.Path() + "/NAZNORM.DBF");
    fs::remove(dir.Path() + "/NAZNORM.MDX");
    // The file can be opened as a table but has none of the expected fields, so the failure arises
    // inside the conversion.
    dbase::Table::Create(dir.Path() + "/NAZNORM.DBF", {dbase::CharField("INNE", 5)})->Close();
    test::TSkryptowanePytania pytania(true);
    TNazNorm2DBF n;
    // The error of the conversion is turned into a message and does not reach the caller creating
    // the table.
    EXPECT_NO_THROW(Nowa(n));
    ASSERT_EQ(pytania.Pytania.size(), 1u);
    // Compares the first line alone, up to the carriage return: title, bar and text. The details
    // after it are checked separately below.
    EXPECT_EQ(pytania.Pytania[0].substr(0, pytania.Pytania[0].find('\r')),
              Cp("Błąd konwersji|Błąd podczas konwersji z NAZNORM/NAZWY do NAZNORM2:"));
    EXPECT_NE(pytania.Pytania[0].find("EZbioryBrakPola - TNazNormDBF - "), std::string::npos);
    // The new table is left open and usable, merely without the old names.
    EXPECT_TRUE(n.Active());
    EXPECT_TRUE(n.IsEmpty());
}

// ---------------------------------------------------------------- obsolete standard records

TEST_F(NorFolder, ObsoleteStandardNamesAreRemoved) {
    TNazNormDBF n;
    Nowa(n);
    // The standard name that marks an unchanged placeholder; a record whose name differs was
    // altered by the user.
    const std::string modyf = "Norma do modyfikacji";
    // The first three are dropped for their symbols: two with a blank catalogue and one with C000.
    Dodaj(n, "", {"", "pusty 1"});
    Dodaj(n, "    -01", {"", "pusty 2"});
    Dodaj(n, "C000", {"", "C"});
    Dodaj(n, " 000-00-00-00-00", {"", modyf});
    Dodaj(n, " 000-00-00-09-00", {"", modyf});
    // The symbol is of the standard kind, but the changed name saves it.
    Dodaj(n, " 000-00-00-05-00", {"", "zmieniona przez użytkownika"});
    Dodaj(n, " 000-10-00-00-00", {"", FromUtf8("Własna cena robót")});
    Dodaj(n, "0202-01-01-01", {"", "zwykła"});
    n.UzupelnijZbior();
    // Two of eight remain, listed in tag order: a leading blank sorts before a digit, so the
    // user's record comes first.
    EXPECT_EQ(Symbole(n), (V{" 000-00-00-05-00 ", "0202-01-01-01-   "}));
}

TEST_F(NorFolder, ObsoleteStandardInputsAreRemoved) {
    TNormaDBF n;
    Nowa(n);
    // Fields from 8: WS, IND_SR, KOD_SWW, IL_SR, WYR.
    Dodaj(n, "", {"A", "x"});  // short symbols first: removed
    Dodaj(n, "    -01-01", {"A", "x"});
    Dodaj(n, "0202-01-01", {"A", "x"});                // one after a longer symbol: kept
    Dodaj(n, " 000-00-00-00-00", {"A", "", "", "1"});  // the standard input: removed
    Dodaj(n, " 000-00-00-01-00", {"A", "", "", "1"});  // with a second input: kept
    // The second input of norm 01. With it the norm is no longer the bare standard one, so both of
    // its inputs stay.
    Dodaj(n, " 000-00-00-01-00", {"B", "M1", "", "2"});
    // The quantity is given as text with a decimal comma.
    Dodaj(n, " 000-00-00-02-00", {"A", "", "", "1,5"});     // another quantity: kept
    Dodaj(n, " 000-00-00-03-00", {"A", "", "", "1", "X"});  // a worked-out input: kept
    Dodaj(n, " 000-00-00-09-00", {"A", "", "", "1"});       // removed
    Dodaj(n, "0202-01-01-01-1", {"A", "x", "", "1"});
    n.UzupelnijZbior();
    // Norm 01 is listed twice, once for each input. In tag order 0202-01-01 comes after the longer
    // symbols with a leading blank, which is why the removal of leading short symbols does not
    // reach it.
    EXPECT_EQ(Symbole(n), (V{" 000-00-00-01-00 ", " 000-00-00-01-00 ", " 000-00-00-02-00 ", " 000-00-00-03-00 ",
                             "0202-01-01-  -   ", "0202-01-01-01-1  "}));
}

// ---------------------------------------------------------------- small searches

TEST_F(NorFolder, InputKindsAndScaffoldingSearch) {
    TNormaDBF n;
    Nowa(n);
    // A gives R, F gives S, and B, D and E share M. C and an empty kind have no group and give a
    // blank.
    const std::pair<const char*, char> rodzaje[] = {{"A", 'R'}, {"B", 'M'}, {"D", 'M'}, {"E", 'M'},
                                                    {"F", 'S'}, {"C", ' '}, {"", ' '}};
    for (const auto& [ws, rodzaj] : rodzaje) {
        Dodaj(n, "0202-01-01-01", {ws, std::string("I") + ws});
        // Dodaj leaves the new record current, so these calls read the one just written.
        EXPECT_EQ(n.RodzajSrodka(), rodzaj) << ws;
        EXPECT_EQ(n.SrodekTypuD(), std::string(ws) == "D") << ws;
    }

    TRusztDBF r;
    Nowa(r);
    // The first symbol shares three characters with the key sought and the other two share six,
    // which shows how much has to agree.
    for (const char* s : {"ABC1234", "ABCDEF1", "ABCDEF2"}) {
        r.Append();
        r.UstawPoleStr(1, s);
        r.Post();
    }
    // No record ends in 9; agreement in the first six characters, ABCDEF, is enough here.
    ASSERT_TRUE(r.ZnajdzKlucz("ABCDEF9"));
    EXPECT_EQ(r.PoleStr(1), "ABCDEF1");  // the first of the file
    // The sixth character differs, X against F, so nothing is found and the table is left at its
    // end.
    EXPECT_FALSE(r.ZnajdzKlucz("ABCDEX"));
    EXPECT_TRUE(r.Eof());
}

}  // namespace
}  // namespace lurax
