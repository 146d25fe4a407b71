// Rows of a new norm or composite element made from estimate objects built through the
// engine's API, compared with a small catalogue; and writing them into the own store.
#include "catalogs/zbioryInne.h"
#include "core/units/zbiorJednos.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "knr/KnrWklej.h"
#include "knr/KnrWklej_Zapis.h"
#include "support/KosztorysDoWklejania.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lurax {
namespace {

// Catalogue: one norm, two materials (the second's NAZWA2 completes a base line), one machine.
class ZbioryTestowe : public IZbioryWklejania {
public:
    // Compares the 16 characters before the sign, so the symbol is found with a plus, a blank or
    // nothing after it.
    bool Norma(const std::string& s, std::string& nazwa, std::string& dluga) override {
        if (s.substr(0, 16) != "0202-01-01-01-00") return false;
        nazwa = "Mury z cegieł"_cp;
        dluga = "Mury z cegieł pełnych"_cp;
        return true;
    }
    bool Material(const std::string& i, std::string& nazwa, std::string& laczona, std::string& jm) override {
        if (i == "1510101") {
            nazwa = "Cement portlandzki";
            laczona = "Cement portlandzki CEM I";
            jm = "033";
            return true;
        }
        // The joined name is left as the caller passed it; this material has just its own name to
        // be compared with.
        if (i == "1520101") {
            nazwa = "Piasek do zapraw";
            jm = "060";
            return true;
        }
        return false;
    }
    bool Sprzet(const std::string& i, std::string& nazwa) override {
        if (i != "21101") return false;
        nazwa = "Betoniarka";
        return true;
    }
};

using Kosztorys = test::KosztorysDoWklejania;

struct Wiersz {
    std::string typ, symbol, nazwa, jm, ilosc;
    bool brak, niezgodna;
    std::vector<std::string> nazwy, jmy;
};

// Nazwa is turned back from the internal code for readable comparisons, but InneNazwy and InneJm
// are copied as they are, which is why the tests wrap the expected other names in NaKodWewn.
std::vector<Wiersz> Wiersze(const TKnrWklejDane& d) {
    std::vector<Wiersz> w;
    for (const auto& r : d.Wiersze())
        w.push_back({r.Typ, r.Symbol, ZKoduWewn(r.Nazwa), r.Jm, d.TekstIlosci(r), r.BrakWZbiorach, r.JmNiezgodna,
                     r.InneNazwy, r.InneJm});
    return w;
}

TEST(KnrWklejTest, UsesMergeIntoInputsByKindRankWithUnitConversion) {
    Kosztorys e;
    TGrupa* g = e.Grupa("G", 1);
    TPozycja* p1 = Kosztorys::Pozycja(g->Pozycje(), kTypNorma, "", "Mur", 1);
    TPozycja* p2 = Kosztorys::Pozycja(g->Pozycje(), kTypNorma, "", "Tynk", 1);
    // Equipment is put first on purpose, as the rows must come out as labour, materials,
    // equipment. Seven uses give five rows: cement is used twice and merges, and the auxiliary
    // materials give none.
    std::vector<TWermatObj*> uzycia = {
        e.Uzyj(p1, kTypSprzet, "21101", "148", "Betoniarka", 0.5L),
        e.Uzyj(p1, kTypMaterial, "1510101", "033", "Cement portlandzki CEM I", 2),  // the joined name agrees
        e.Uzyj(p1, kTypRobocizna, "999", "149", "robocizna", 3),
        &p1->MaterPom(),                                                  // adds nothing
        e.Uzyj(p2, kTypMaterial, "1510101", "039", "Cement", 1),          // 100 kg, converted
        e.Uzyj(p2, kTypMaterial, "1520101", "020", "Piasek", 4),          // pieces do not fit m3
        e.Uzyj(p2, kTypMaterial, "9999999", "033", "Dodatek", 1.23456L),  // not in the catalogue
    };
    ZbioryTestowe z;
    TKnrWklejDane d(z);
    d.UstawTryb(TKnrWklejDane::kNorma, "0202-01-01-01-00+");
    EXPECT_EQ(d.Tytul(), "0202-01-01-01-00+ - Tworzenie NORMY z pozycji w kosztorysie");
    for (TWermatObj* o : uzycia) d.DodajWiersz(o);
    const auto w = Wiersze(d);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[0].typ + w[0].symbol + "|" + w[0].nazwa + "|" + w[0].jm + "|" + w[0].ilosc,
              "R999|Robotnik budowlany|149|3,000");
    // The labour row shows the catalogue's name, and the name from the estimate is kept as a
    // differing one.
    EXPECT_EQ(w[0].nazwy, std::vector<std::string>{NaKodWewn("robocizna")});
    // The second use is 1 of a unit worth 100 of the row's own, so 2 + 1 x 100 = 102. Units that
    // convert are not flagged, but the other unit's name is still recorded in InneJm.
    EXPECT_EQ(w[1].symbol + "|" + w[1].jm + "|" + w[1].ilosc, "1510101|033|102,000");
    EXPECT_EQ(w[1].nazwy, std::vector<std::string>{NaKodWewn("Cement")});
    EXPECT_EQ(w[1].jmy, std::vector<std::string>{NazwaJednostki("039")});
    EXPECT_FALSE(w[1].niezgodna);
    // Pieces cannot be turned into m3, so the 4 is taken unchanged under the catalogue's unit and
    // the row is flagged.
    EXPECT_EQ(w[2].symbol + "|" + w[2].jm + "|" + w[2].ilosc, "1520101|060|4,000");
    EXPECT_TRUE(w[2].niezgodna);
    EXPECT_TRUE(w[3].brak);
    // A material the catalogue lacks keeps the unit of its use and gets a fixed text as its name.
    // Norm quantities are shown to three places, so 1.23456 reads 1,235.
    EXPECT_EQ(w[3].symbol + "|" + w[3].jm + "|" + w[3].ilosc, "9999999|033|1,235");
    EXPECT_EQ(w[3].nazwa, ZKoduWewn(TekstBrakuMaterialu()));
    EXPECT_EQ(w[4].typ + w[4].symbol + "|" + w[4].jm, "S21101|148");
    EXPECT_TRUE(d.SaRoznice());
    // The first use's item names the norm.
    EXPECT_EQ(d.Nazwa, NaKodWewn("Mur"));
    EXPECT_EQ(d.Jm, "020");
    char rodzaj = 0;
    std::string symbol, jm;
    Extended ilosc = 0;
    std::string czytane;
    while (d.NastepnyWierszNormy(rodzaj, symbol, jm, ilosc)) czytane += std::string(1, rodzaj) + symbol + ";";
    // NastepnyWierszNormy moves on by one row per call and returns false after the last, so the
    // loop reads the list once, in list order, including the row missing from the catalogue.
    EXPECT_EQ(czytane, "R999;M1510101;M1520101;M9999999;S21101;");
    // Only uses of inputs can be added as rows; a group is refused with its class name in the
    // message. FAIL leaves the test by return, so the catch below cannot take it for the expected
    // exception.
    try {
        d.DodajWiersz(g);
        FAIL();
    } catch (const Exception& x) {
        EXPECT_STREQ(x.what(), "TKnrWklej.DodajWiersz - błędny parametr: TGrupa"_cp.c_str());
    }
}

// Labour and equipment counted in another dimension than hours (as an exchange file may give
// them) cannot be converted into the catalogue's "r-godz" and "m-godz": the row is flagged and
// the quantity added as it stands, where the conversion used to fail the whole paste.
TEST(KnrWklejTest, UsesInUnitsThatCannotBecomeHoursAreFlaggedNotFailed) {
    Kosztorys e;
    TGrupa* g = e.Grupa("G", 1);
    TPozycja* p = Kosztorys::Pozycja(g->Pozycje(), kTypNorma, "", "Mur", 1);
    ZbioryTestowe z;
    TKnrWklejDane d(z);
    d.UstawTryb(TKnrWklejDane::kNorma, "0202-01-01-01-00+");
    d.DodajWiersz(e.Uzyj(p, kTypRobocizna, "999", "033", "robocizna", 2));
    d.DodajWiersz(e.Uzyj(p, kTypSprzet, "21101", "060", "Betoniarka", 0.5L));
    // This use is in the proper unit and adds 1 to the 2 taken as they stood, giving 3,000. It
    // does not clear the flag the first use set on the shared row.
    d.DodajWiersz(e.Uzyj(p, kTypRobocizna, "999", "149", "robocizna", 1));
    const auto w = Wiersze(d);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].typ + w[0].symbol + "|" + w[0].jm + "|" + w[0].ilosc, "R999|149|3,000");
    EXPECT_TRUE(w[0].niezgodna);
    EXPECT_EQ(w[1].typ + w[1].symbol + "|" + w[1].jm + "|" + w[1].ilosc, "S21101|148|0,500");
    EXPECT_TRUE(w[1].niezgodna);
}

// Estimate (reference 10 szt): group A (2) with a catalogue norm item of 6, an own item of 1
// and subgroup A1 (1) with an item of 3; group B (4) with an item of 8.
struct Drzewo {
    Kosztorys e;
    TGrupa *a, *a1, *b;
    TPozycja *norma, *wlasna;
    // The quantities are chosen so that each share comes out exact: A is 2/10 of the estimate and
    // B is 4/10, A holds 6/2, 1/2 and 1/2, A1 holds 3/1 and B holds 8/4.
    Drzewo() {
        a = e.Grupa("A", 2);
        norma = Kosztorys::Pozycja(a->Pozycje(), kTypNorma, "0202-01-01-01-00", "Mury z cegieł pełnych"_cp, 6);
        wlasna = Kosztorys::Pozycja(a->Pozycje(), kTypNorma, "", "Własna"_cp, 1);
        a1 = e.Grupa("A1", 1, a);
        Kosztorys::Pozycja(a1->Pozycje(), kTypNorma, "0202-01-01-01-00", "Inna nazwa", 3);
        b = e.Grupa("B", 4);
        Kosztorys::Pozycja(b->Pozycje(), kTypNorma, "0202-01-01-01-00", "Mury z cegieł"_cp, 8);
    }
};

// One line per row; Typ itself begins with a dash for each level below the top, so the nesting is
// compared along with the order.
std::vector<std::string> Uklad(const TKnrWklejDane& d) {
    std::vector<std::string> s;
    for (const auto& w : Wiersze(d)) s.push_back(w.typ + "|" + w.symbol + "|" + w.nazwa + "|" + w.ilosc);
    return s;
}

TEST(KnrWklejTest, GroupsAndItemsKeepTheEstimatesStructureAndProportions) {
    ZbioryTestowe z;
    {
        Drzewo t;
        TKnrWklejDane d(z);
        d.UstawTryb(TKnrWklejDane::kElement, "A001-01-01-01-00+");
        // Adds what is inside A without A itself, so its children become top rows divided by A's
        // quantity 2: 6/2 = 3, 1/2 = 0,5 and 1/2 = 0,5. The item in A1 is divided by A1's own 1
        // and stays 3.
        d.DodajZawartosc(t.a);
        EXPECT_EQ(Uklad(d),
                  (std::vector<std::string>{"N|0202-01-01-01-00|Mury z cegieł|3,00000"_cp, "N||Własna|0,50000"_cp,
                                            "A||A1|0,50000", "-N|0202-01-01-01-00|Inna nazwa|3,00000"}));
        EXPECT_EQ(d.Wiersze()[1].Znacznik, "M");
        // The row keeps the name from the estimate and the catalogue's name becomes the differing
        // one. The first item raises no such difference: its name equals the catalogue's long
        // name, and the row shows the short one.
        EXPECT_EQ(d.Wiersze()[3].InneNazwy, std::vector<std::string>{NaKodWewn("Mury z cegieł"_cpv)});
        EXPECT_EQ(d.Nazwa, "A");  // the group whose content it is
    }
    {
        Drzewo t;
        TKnrWklejDane d(z);
        d.UstawTryb(TKnrWklejDane::kElement, "A001-01-01-01-00+");
        // Adds the groups themselves, so A and B become rows with shares of the estimate's 10, and
        // their contents move one level down with the same quantities as before.
        d.DodajPozycje(t.a);
        d.DodajPozycje(t.b);
        EXPECT_EQ(Uklad(d), (std::vector<std::string>{"A||A|0,20000", "-N|0202-01-01-01-00|Mury z cegieł|3,00000"_cp,
                                                      "-N||Własna|0,50000"_cp, "-A||A1|0,50000",
                                                      "--N|0202-01-01-01-00|Inna nazwa|3,00000", "A||B|0,40000",
                                                      "-N|0202-01-01-01-00|Mury z cegieł|2,00000"_cp}));
        EXPECT_EQ(d.Wiersze()[0].Znacznik + d.Wiersze()[5].Znacznik, "MM");
        EXPECT_EQ(d.Nazwa, "Dom");  // top groups: the estimate's title
        // Numbered per level in list order.
        std::string numery;
        // A level below the row's own is left empty, and counting starts again under each parent:
        // A001/A003/A001 is the first item of A1, which is third in A, while B is A002 and its
        // item A002/A001.
        for (const TWierszNors& w : WierszeElementu(d, "A0010101000+"))
            numery += w.Wiersz.at("LP1") + "/" + w.Wiersz.at("LP2") + "/" + w.Wiersz.at("LP3") + " ";
        EXPECT_EQ(numery, "A001// A001/A001/ A001/A002/ A001/A003/ A001/A003/A001 A002// A002/A001/ ");
    }
}

TEST(KnrWklejTest, MissingReferenceQuantitiesStopWithTheirNames) {
    ZbioryTestowe z;
    Drzewo t;
    // B's quantity divides its content, here 8/4, so at 0 its item has no share to be given.
    t.b->JednOdnies().setIlosc(0);
    TKnrWklejDane d(z);
    d.UstawTryb(TKnrWklejDane::kElement, "A001-01-01-01-00+");
    // The inner try checks the text and throws again, so that the macro around it can still check
    // the type.
    EXPECT_THROW(
        try { d.DodajPozycje(t.b); } catch (const ESafeException& x) {
            EXPECT_EQ(std::string(x.what()),
                      "Brak jednostki odniesienia w wierszu grupy \"B\" !\r"
                      "Wycofaj się i uzupełnij najpierw te dane w kosztorysie."_cp);
            throw;
        },
        ESafeException);
    // An own composite item of no quantity cannot divide its sub-items.
    TPozycja* s = Kosztorys::Pozycja(t.a->Pozycje(), kTypScalona, "", "Ściana"_cp, 0);
    // The sub-item is what makes the zero matter: its share would be 5 divided by the quantity 0
    // of the element above.
    Kosztorys::Pozycja(s->PozycjeScal(), kTypNorma, "", "Cegła"_cp, 5);
    try {
        d.DodajZawartosc(s);
        FAIL();
    } catch (const ESafeException& x) {
        EXPECT_NE(std::string(x.what()).find("\"Ściana\""_cp), std::string::npos) << x.what();
    }
    // Top groups are divided by the estimate's own reference quantity, so with 0 there the 2/10 of
    // group A cannot be worked out.
    t.e.k.JednOdnies().setIlosc(0);
    EXPECT_THROW(d.DodajPozycje(t.a), ESafeException);
}

TEST(KnrWklejTest, ContentBelowTheThirdLevelIsLeftOutWithANote) {
    // Has to exist before rows are added, since the note is shown during DodajPozycje and is read
    // from its boxes afterwards.
    test::ScriptedPrompter prompter;
    ZbioryTestowe z;
    Drzewo t;
    // A, A1 and A2 take up the three levels, so the item put into A2 would be on a fourth. A2
    // keeps its own row with 1/1, and just its content is dropped.
    TGrupa* a2 = t.e.Grupa("A2", 1, t.a1);
    Kosztorys::Pozycja(a2->Pozycje(), kTypNorma, "", "Za głęboko"_cp, 1);
    TKnrWklejDane d(z);
    d.UstawTryb(TKnrWklejDane::kElement, "A001-01-01-01-00+");
    d.DodajPozycje(t.a);
    EXPECT_EQ(Uklad(d).back(), "--A||A2|1,00000");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Uwaga");
    EXPECT_EQ(prompter.boxes[0].text,
              "Pominięto zawartość grupy: A2\r(przekracza dopuszczalne zagłębienie el.scalonych)"_cp);
}

TEST(KnrWklejTest, JoinedMaterialNames) {
    struct P {
        std::vector<std::string> linie;
        std::string wynik;
    };
    // Lines run from the material's own line back to the base line. A line indented by blanks
    // completes the nearest dash line, and that one completes the base: "Cement portlandzki CEM
    // I". Starting from a dash line, the other dash line and its indented one are passed over:
    // "Cement hutniczy". An empty line falls back to the given name, and an indented line with no
    // base stands alone, trimmed.
    const P przypadki[] = {
        {{""}, "NAZWA"},
        {{"Cement"}, "Cement"},
        {{"  CEM I", "- portlandzki", "Cement"}, "Cement portlandzki CEM I"},
        {{"- hutniczy", "  CEM I", "- portlandzki", "Cement"}, "Cement hutniczy"},
        {{"  CEM I"}, "CEM I"},
    };
    for (const P& p : przypadki) EXPECT_EQ(NazwaLaczonaMaterialu("NAZWA", p.linie), p.wynik);
}

class KnrWklejZapis : public ::testing::Test {
protected:
    void SetUp() override { UstawKatalogiWlasne(dir / "konto"); }
    // Lets go of the store before dir, which holds its files, is destroyed along with the fixture.
    void TearDown() override { ZwolnijKatalogiWlasne(); }
    test::TempDir dir;
};

TEST_F(KnrWklejZapis, NormWritesItsNameAndOneOwnInputPerRow) {
    Kosztorys e;
    TPozycja* p = Kosztorys::Pozycja(e.Grupa("G", 1)->Pozycje(), kTypNorma, "", "Mur", 1);
    ZbioryTestowe z;
    TKnrWklejDane d(z);
    d.UstawTryb(TKnrWklejDane::kNorma, "0202-01-01-99-00+");
    d.DodajWiersz(e.Uzyj(p, kTypMaterial, "1510101", "033", "Cement", 2.5L));
    d.DodajWiersz(e.Uzyj(p, kTypRobocizna, "999", "149", "r", 1));
    // Set after the uses are added, because the first use gives the norm the name of its item,
    // here "Mur"; these values replace it before writing.
    d.Nazwa = NaKodWewn("Ściana własna"_cpv);
    d.Jm = "050";
    TMagazynWlasny& m = *MagazynWlasny();
    // The maker's catalogue stays untouched.
    EXPECT_THROW(ZapiszNormeZWklejania(m, d, "02020101990"), EKatalogTylkoDoOdczytu);
    // The refusal must come before the first write, or a name would be left without its norm. The
    // table may not exist yet, hence the null test before its rows are read.
    EXPECT_TRUE(!m.Dane("NAZNORM2") || m.Dane("NAZNORM2")->wiersze.empty());
    ZapiszNormeZWklejania(m, d, "020201019900+");
    auto n = m.Dane("NAZNORM2");
    ASSERT_EQ(n->wiersze.size(), 1u);
    EXPECT_EQ(n->wiersze[0][static_cast<std::size_t>(n->Kolumna("NAZWA"))].Tekst(), "Ściana własna"_cp);
    EXPECT_EQ(n->wiersze[0][static_cast<std::size_t>(n->Kolumna("SJM"))].Tekst(), "050");
    auto r = m.Dane("NORMA");
    // A multiset ignores the order of rows in the store but still notices an input written twice.
    // Labour is stored under WS A and material under B, with the quantity as plain decimal text,
    // 2.5, not in the 2,500 form shown on screen.
    std::multiset<std::string> wejscia;
    for (const auto& w : r->wiersze) {
        auto pole = [&](const char* c) { return w[static_cast<std::size_t>(r->Kolumna(c))].Tekst(); };
        wejscia.insert(pole("SYMBOL") + "|" + pole("WS") + "|" + pole("IND_SR") + "|" + pole("KOD_SWW") + "|" +
                       pole("IL_SR"));
    }
    EXPECT_EQ(wejscia, (std::multiset<std::string>{"020201019900+|A|999|149|1", "020201019900+|B|1510101|033|2.5"}));
}

// Records what the composite elements' store is asked to write.
class MagazynZapisow : public IMagazynNScal {
public:
    // Keeps the table name with each row in the order of writing, so the test can see that a name
    // follows the row it belongs to.
    std::vector<std::pair<std::string, TWierszNS>> zapisy;
    std::string nazwa;
    // Reads answer that nothing is stored, so the element is written as a new one and what reaches
    // zapisy comes from the pasted rows.
    std::vector<TWierszNS> Wiersze(const std::string&, const std::string&) override { return {}; }
    void Zapisz(const std::string& t, const TWierszNS& w) override { zapisy.emplace_back(t, w); }
    void Usun(const std::string&, const TWierszNS&) override {}
    bool Nazwa(const std::string&, std::string&, std::string&) override { return false; }
    void ZapiszNazwe(const std::string& s, const std::string& jm, const std::string& n) override {
        nazwa = s + "|" + jm + "|" + n;
    }
    void UsunNazwe(const std::string&) override {}
    bool Naklady(const std::string&, std::vector<TWierszNS>&) override { return false; }
    Extended Przelicz(const std::string&, const std::string&, Extended x) override { return x; }
    bool Material(const std::string&, std::string&, std::string&) override { return false; }
    bool Sprzet(const std::string&, std::string&, std::string&) override { return false; }
    std::vector<TWierszNS> WlasneOdPrefiksu(const std::string&, const std::string&) override { return {}; }
};

TEST(KnrWklejTest, ElementRowsAreWrittenWithReferencesAndOwnNames) {
    ZbioryTestowe z;
    Drzewo t;
    TKnrWklejDane d(z);
    d.UstawTryb(TKnrWklejDane::kElement, "A001-01-01-01-00+");
    d.DodajZawartosc(t.a);
    d.Nazwa = NaKodWewn("Element");
    MagazynZapisow m;
    ZapiszElementZWklejania(m, d, "A0010101000+");
    EXPECT_EQ(m.nazwa, "A0010101000+|020|Element");
    // NORS rows are shown by their type, symbol, mark and quantity, NORSN rows by their name. TYP
    // is a blank for norm items and A for a group, which explains the double space after some
    // numbers. The first item, 6/2 = 3, gets no NORSN row as its name agrees with the catalogue;
    // "Inna nazwa" differs and gets one, though its MOD stays empty.
    std::vector<std::string> s;
    for (auto& [tabela, w] : m.zapisy)
        s.push_back(tabela + " " + w.at("LP1") + "/" + w.at("LP2") + " " +
                    (tabela == "NORS" ? w.at("TYP") + "|" + w.at("SYMB") + "|" + w.at("MOD") + "|" + w.at("ILOSC")
                                      : w.at("NAZWA")));
    // A norm item refers to its norm's key; own rows and differing names keep their names.
    EXPECT_EQ(s, (std::vector<std::string>{"NORS A001/  |020201010100||3", "NORS A002/  ||M|0.5",
                                           "NORSN A002/ Własna"_cp, "NORS A003/ A||M|0.5", "NORSN A003/ A1",
                                           "NORS A003/A001  |020201010100||3", "NORSN A003/A001 Inna nazwa"}));
}

}  // namespace
}  // namespace lurax
