// The update panel of the estimate window decided without widgets: the enabled set over
// row kind, browse mode, narrow layout, marking and the copy source; the colour sets and
// captions; the hints of the correct, add and delete buttons; the row's key text.
#include "estimate/KosztorysPrzyciski.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysTryby.h"

#include <gtest/gtest.h>

#include <set>

using namespace lurax;

namespace {

// Active, mode 32, editor idle, an estimate with groups and positions, a filled norm
// position on the row.
TStanAktualizacji StanPrzyciskow(int rodzaj) {
    TStanAktualizacji s;
    s.Aktywne = true;
    s.Tryb = kTrybAktualizacja;
    s.MaGrupy = s.MaPozycje = true;
    s.LiczbaKopii = 1;
    s.Rodzaj = rodzaj;
    // Derived from the row kind, so the two cannot contradict each other. A test that changes
    // Rodzaj afterwards would have to update this flag as well.
    s.JestPozycja = RodzajPozycji(rodzaj);
    s.Wypelniona = true;
    return s;
}

std::set<std::string> Wlaczone(const TStanAktualizacji& s) {
    std::set<std::string> w;
    // Disabled names are dropped, so a count of 0 in the result means either disabled or not
    // reported at all. A check that must tell the two apart reads the Wlaczone map with at(), as
    // the bAktICB test does.
    for (const auto& [n, on] : PrzyciskiWiersza(s).Wlaczone)
        if (on) w.insert(n);
    return w;
}

// The common part of the enabled set for every row kind in the table below, given the state from
// StanPrzyciskow. It is a baseline and no guarantee: browse mode takes out bAktNazwy and
// bAktCofnij, marking for copy takes out more, and a working editor can empty it.
const std::set<std::string> kZawsze = {
    "pCapTypKoszt", "btnTypKoszt", "lblAktOtwieran", "lblAktAktualiz", "lblAktPodstCen", "lblAktPozostal",
    "bAktOpcje",    "bAktUstaw",   "lblAktZwijanie", "bAktKopiuj",     "imgAktZazn",     "bAktWybor",
    "bAktOst",      "bAktPop",     "bAktGrupy",      "bAktRozwin",     "bAktObmiar",     "bAktPozCen",
    "bAktLimit",    "bAktBledy",   "bAktNazwy",      "bAktCofnij",     "bAktTabela",     "bAktTES"};

std::set<std::string> Plus(std::initializer_list<const char*> dodatkowe) {
    // Works on a copy, so kZawsze stays the same for each table row.
    std::set<std::string> s = kZawsze;
    for (const char* n : dodatkowe) s.insert(n);
    return s;
}

}  // namespace

TEST(PrzyciskiWiersza, EnabledSetPerRowKind) {
    struct Wiersz {
        int rodzaj;
        // The whole set is compared, so a button enabled by mistake fails the test just as a
        // missing one does. Kinds 8 and 12 add nothing to the baseline, and kind 11 can be deleted
        // but offers no bAktDodaj, unlike 3, 4 and 5.
        std::set<std::string> wlaczone;
    } const tabela[] = {
        {0, Plus({"bAktDodaj"})},
        {2, Plus({"bAktPopraw", "bAktDodaj"})},
        {3, Plus({"bAktPopraw", "bAktDodaj", "bAktUsun"})},
        {4, Plus({"bAktModyf", "bAktOpis", "bAktSklad", "bAktPopraw", "bAktDodaj", "bAktUsun", "bAktWsp", "bAktLP"})},
        {5, Plus({"bAktModyf", "bAktOpis", "bAktSklad", "bAktPopraw", "bAktDodaj", "bAktUsun", "bAktWsp", "bAktLP"})},
        {6, Plus({"bAktModyf", "bAktOpis", "bAktSklad", "bAktPopraw", "bAktWsp", "bAktLP"})},
        {8, Plus({})},
        {11, Plus({"bAktModyf", "bAktOpis", "bAktSklad", "bAktPopraw", "bAktUsun", "bAktWsp", "bAktLP"})},
        {12, Plus({})},
        {16, Plus({"bAktModyf", "bAktOpis", "bAktSklad", "bAktPopraw", "bAktWsp", "bAktLP"})},
    };
    for (const Wiersz& w : tabela) EXPECT_EQ(Wlaczone(StanPrzyciskow(w.rodzaj)), w.wlaczone) << "kind " << w.rodzaj;
}

TEST(PrzyciskiWiersza, BrowseNarrowMarkingAndCopySource) {
    // Browse mode: no editing button, but collapse, expand, copy and the limit act.
    TStanAktualizacji s = StanPrzyciskow(4);
    // The only change from the kind 4 state, whose set in the table above holds all seven of the
    // names expected to be gone here.
    s.TrybPrzegladania = true;
    std::set<std::string> w = Wlaczone(s);
    for (const char* n : {"bAktPopraw", "bAktDodaj", "bAktUsun", "bAktWsp", "bAktLP", "bAktNazwy", "bAktCofnij"})
        EXPECT_FALSE(w.count(n)) << n;
    for (const char* n : {"bAktGrupy", "bAktRozwin", "bAktObmiar", "bAktKopiuj", "bAktLimit"})
        EXPECT_TRUE(w.count(n)) << n;

    // Narrow layout: F7 nowhere; Enter only on the header, group and description rows, and
    // on a not-found position of a converted copy.
    for (int k : {0, 2, 3, 4, 5, 10, 11}) {
        TStanAktualizacji n = StanPrzyciskow(k);
        n.Waski = true;
        const auto z = Wlaczone(n);
        EXPECT_FALSE(z.count("bAktDodaj")) << k;
        // One expression covers both directions: kinds 2, 3 and 11 must have the button, while 0,
        // 4, 5 and 10 must not.
        EXPECT_EQ(z.count("bAktPopraw") == 1, k == 2 || k == 3 || k == 11) << k;
    }
    TStanAktualizacji kopia = StanPrzyciskow(4);
    // Kind 4 loses bAktPopraw in the narrow layout, as the loop above shows. The converted copy
    // and the position missing from the catalogue bring it back together; neither flag is tried
    // alone.
    kopia.Waski = kopia.KopiaKonwersji = kopia.PozycjaBrakWZbiorze = true;
    EXPECT_TRUE(Wlaczone(kopia).count("bAktPopraw"));

    // Marking for copy: only what the marking needs (delete the marked rows, collapse).
    TStanAktualizacji m = StanPrzyciskow(4);
    m.ZaznaczanieDoKopii = true;
    // Of the buttons a kind 4 row adds to the baseline, four survive marking (bAktModyf, bAktOpis,
    // bAktSklad, bAktUsun), while bAktPopraw, bAktDodaj, bAktWsp and bAktLP go.
    EXPECT_EQ(Wlaczone(m),
              (std::set<std::string>{"lblAktZwijanie", "bAktKopiuj", "imgAktZazn", "bAktWybor", "bAktOst", "bAktGrupy",
                                     "bAktRozwin", "bAktObmiar", "bAktModyf", "bAktOpis", "bAktSklad", "bAktUsun"}));
    // The same row without marking has the hint "F8 - Usunięcie pozycji", so the caption must
    // follow the marking and not just the row kind.
    EXPECT_EQ(PrzyciskiWiersza(m).PodpUsun, "F8 - Usunięcie zaznaczonych wierszy"_cp);

    // A duplicate's window offers no previous versions; inactive or blocked, nothing acts
    // but deleting the marked rows.
    TStanAktualizacji d = StanPrzyciskow(4);
    d.Duplikat = true;
    EXPECT_FALSE(Wlaczone(d).count("bAktPop"));
    for (bool aktywne : {false, true}) {
        TStanAktualizacji i = StanPrzyciskow(4);
        i.Aktywne = aktywne;
        // Reusing the loop variable gives two separate cases: false is inactive and not blocked,
        // true is active but blocked. Either condition alone must empty the set.
        i.Zablokowane = aktywne;
        EXPECT_TRUE(Wlaczone(i).empty());
    }
}

TEST(PrzyciskiWiersza, TheOutsidePriceSearchActsOnAMaterialOrEquipmentUseOfAChangeableEstimate) {
    struct Przypadek {
        const char* opis;
        bool uzycieIcb, przegladanie, edytor, zaznaczanie;
        bool wlaczony;
    } const tabela[] = {
        {"material or equipment use", true, false, false, false, true},
        {"labour use, or another row", false, false, false, false, false},
        {"browse mode", true, true, false, false, false},
        {"editor working", true, false, true, false, false},
        {"marking for copy", true, false, false, true, false},
    };
    for (const Przypadek& p : tabela) {
        // The row kind stays 5 throughout, so a labour use is represented only by UzycieIcb being
        // false.
        TStanAktualizacji s = StanPrzyciskow(5);
        s.UzycieIcb = p.uzycieIcb;
        s.TrybPrzegladania = p.przegladanie;
        s.EdytorPracuje = p.edytor;
        s.ZaznaczanieDoKopii = p.zaznaczanie;
        // Reading with at() requires the button to be in the map even when it is disabled; a
        // missing name throws instead of passing as false.
        EXPECT_EQ(PrzyciskiWiersza(s).Wlaczone.at("bAktICB"), p.wlaczony) << p.opis;
    }
}

TEST(PrzyciskiWiersza, SettlementHeaderBillOfQuantitiesAndPeriods) {
    TStanAktualizacji s = StanPrzyciskow(2);
    s.Rozliczanie = true;
    EXPECT_FALSE(Wlaczone(s).count("bAktPopraw"));  // the settlement header is not corrected
    TStanAktualizacji p = StanPrzyciskow(6);
    // A plain kind 6 row has both bAktPopraw and bAktTES, so their absence here comes from the
    // bill of quantities flag alone.
    p.Przedmiar = true;
    const auto w = Wlaczone(p);
    EXPECT_FALSE(w.count("bAktPopraw"));
    EXPECT_FALSE(w.count("bAktTES"));
    TStanAktualizacji o = StanPrzyciskow(4);
    o.OkresyWKosztorysie = true;
    EXPECT_FALSE(Wlaczone(o).count("bAktSklad"));
    TStanAktualizacji pusta = StanPrzyciskow(4);
    // An unfilled position keeps its row kind but loses the three actions listed below; the helper
    // marks positions as filled, so this has to be cleared by hand.
    pusta.Wypelniona = false;
    const auto z = Wlaczone(pusta);
    for (const char* n : {"bAktModyf", "bAktSklad", "bAktWsp"}) EXPECT_FALSE(z.count(n)) << n;
    TStanAktualizacji niena = StanPrzyciskow(4);
    // Only the position's letter differs from the default kind 4 state, in which bAktWsp is
    // enabled.
    niena.LiteraPozycji = 'C';
    EXPECT_FALSE(Wlaczone(niena).count("bAktWsp"));
}

TEST(PrzyciskiWiersza, TheEditorsFieldsDecideWhileItWorks) {
    TStanAktualizacji s = StanPrzyciskow(4);
    s.EdytorPracuje = true;
    // A working editor drops even the baseline buttons. Everything enabled further down has to
    // come from flags describing the field being edited.
    EXPECT_EQ(Wlaczone(s), std::set<std::string>{});
    s.MoznaWybrac = true;
    s.OpisWyboru = "normy";
    s.PoleRMS = true;
    s.EdytorRusztowanie = true;
    s.PoleOpisu = true;
    const TPrzyciskiAktualizacji z = PrzyciskiWiersza(s);
    // The flags set above act together and give exactly four buttons; the rest of the row's usual
    // set stays off although the row is still a filled kind 4 position.
    EXPECT_EQ(Wlaczone(s), (std::set<std::string>{"bAktWybor", "bAktOpis", "bAktSklad", "bAktWsp"}));
    EXPECT_EQ(z.KolorWybor, 0);
    // The hint is put together from a fixed start and OpisWyboru, here "normy". With an idle
    // editor the same button speaks of opening another estimate, and its colour is 2 instead of 0.
    EXPECT_EQ(z.PodpWybor, "F4 - Wybór normy"_cp);
    EXPECT_EQ(z.OpisSklad, "Ruszt");
    EXPECT_EQ(z.PodpSklad, "F11 - Wybór pozycji wpływających na czas pracy rusztowania"_cp);
    EXPECT_FALSE(z.EdytorBezczynny);
    s.TrybEdytora = 6;
    EXPECT_TRUE(Wlaczone(s).count("bAktGrupy"));
    // The state accumulates: the description field is still active, and settlement overrides it.
    s.Rozliczanie = true;
    EXPECT_FALSE(Wlaczone(s).count("bAktOpis"));
}

TEST(PrzyciskiWiersza, ColourSetsCaptionsAndHints) {
    struct Wiersz {
        bool przegladanie, przedmiar, bledy, ruszt;
        int limit, blad;
        // The limit colour is 4 in the plain state and 3 in browse mode or for a bill of
        // quantities; the error colour goes from 3 to 4 when there are errors. The second row sets
        // browse mode and errors together, so each expected number has its own cause.
        std::string sklad;
    } const tabela[] = {
        {false, false, false, false, 4, 3, "Skład"_cp},
        {true, false, true, false, 3, 4, "Skład"_cp},
        {false, true, false, true, 3, 3, "Ruszt"},
    };
    for (const Wiersz& w : tabela) {
        TStanAktualizacji s = StanPrzyciskow(4);
        s.TrybPrzegladania = w.przegladanie;
        s.Przedmiar = w.przedmiar;
        s.MaBledy = w.bledy;
        // With the editor idle the scaffold caption "Ruszt" comes from the position. While the
        // editor works, the test above gets it from EdytorRusztowanie.
        s.PozycjaRusztowanie = w.ruszt;
        const TPrzyciskiAktualizacji z = PrzyciskiWiersza(s);
        EXPECT_EQ(z.KolorWybor, 2);
        EXPECT_EQ(z.PodpWybor, "F4 - Otwarcie innego kosztorysu (w oddzielnym oknie)");
        EXPECT_EQ(z.KolorLimit, w.limit);
        EXPECT_EQ(z.KolorBledy, w.blad);
        EXPECT_EQ(z.OpisSklad, w.sklad);
    }
    struct Podp {
        int rodzaj;
        // An empty optional and an empty string are different answers: kind 12 must give no
        // correct or add hint at all, while the delete hint is a plain string that is merely empty
        // for kinds 2 and 12.
        std::optional<std::string> popraw, dodaj;
        std::string usun;
    } const podp[] = {
        {2, "Enter - Poprawianie nagłówka kosztorysu"_cp, "F7 - Dopisanie nowego działu (grupy)"_cp, ""},
        {3, "Enter - Poprawianie symbolu/nazwy działu (grupy)"_cp,
         "F7 - Dopisanie nowego działu (grupy)\rShift+F7 - Dopisanie nowej podgrupy"_cp,
         "F8 - Usunięcie całej grupy"_cp},
        {4, std::string("Enter - Poprawianie pozycji"),
         std::string("F7 - Dopisanie nowej pozycji\rShift+F7 - Dopisanie na podstawie pozycji ATH"),
         "F8 - Usunięcie pozycji"_cp},
        {9, "Enter - Poprawianie środka"_cp, "F7 - Dopisanie nowego środka"_cp, "F8 - Usunięcie środka"_cp},
        {10, "Enter - Poprawianie składnika przedmiarowego"_cp, "F7 - Dopisanie nowego składnika przedmiarowego"_cp,
         "F8 - Usunięcie składnika przedmiarowego"_cp},
        {12, std::nullopt, std::nullopt, ""},
    };
    for (const Podp& p : podp) {
        const TPrzyciskiAktualizacji z = PrzyciskiWiersza(StanPrzyciskow(p.rodzaj));
        EXPECT_EQ(z.PodpPopraw, p.popraw) << p.rodzaj;
        EXPECT_EQ(z.PodpDodaj, p.dodaj) << p.rodzaj;
        EXPECT_EQ(z.PodpUsun, p.usun) << p.rodzaj;
        EXPECT_TRUE(z.Wskazowki);
    }
}

TEST(PodpowiedzWiersza, KeyTextPerRowKind) {
    const std::string powieksz = "Aby zmodyfikować, powiększ to okno (Ctrl+Enter)"_cp;
    // The narrow layout changes the text in three ways: kind 2 loses its F7 part, kind 3 switches
    // to correcting, and kinds 4, 9 and 16 ask for a larger window. Kind 11 keeps its key list
    // even when narrow.
    struct Wiersz {
        int rodzaj;
        bool waski;
        std::string tekst;
    } const tabela[] = {
        {2, false, "Enter - Parametry ekon.-techn.    F7 - Nowy dział (grupa)"_cp},
        {2, true, "Enter - Parametry ekon.-techn."},
        {3, false, "F7 - Dopisanie nowego działu (grupy)   Shift+F7 - Podgrupa"_cp},
        {3, true, "ENTER - Popraw"},
        {4, true, powieksz},
        {5, false, "F7 - Dopisanie nowego środka"_cp},
        {9, true, powieksz},
        {6, false, "Enter - Poprawianie"},
        {7, false, "Enter - Poprawianie"},
        {16, true, powieksz},
        {10, false, "F7 - Dopisanie nowego składnika"_cp},
        {11, true, "Enter - Poprawianie   F8 - Usunięcie   Shift+F6 - Ukrycie opisu"_cp},
        {12, false, ""},
    };
    for (const Wiersz& w : tabela) {
        TStanPodpowiedzi s;
        s.Rodzaj = w.rodzaj;
        s.Waski = w.waski;
        EXPECT_EQ(PodpowiedzWiersza(s), w.tekst) << w.rodzaj;
    }
}

TEST(PodpowiedzWiersza, PositionsSettlementAndColourTags) {
    TStanPodpowiedzi s;
    s.Rodzaj = 4;
    // The Shift+F6 part depends on the client width: it is present at 800 and gone at 750 further
    // down. These two widths only bracket the limit and do not fix its exact value.
    s.SzerokoscKlienta = 800;
    EXPECT_EQ(PodpowiedzWiersza(s), "F7 - Dopisanie nowej pozycji   Shift+F6 - Wprowadzenie opisu pozycji");
    s.MaOpis = true;
    EXPECT_EQ(PodpowiedzWiersza(s), "F7 - Dopisanie nowej pozycji   Shift+F6 - Wyświetlenie opisu pozycji"_cp);
    s.OpisPokazany = true;
    EXPECT_EQ(PodpowiedzWiersza(s), "F7 - Dopisanie nowej pozycji   Shift+F6 - Ukrycie opisu pozycji");
    s.SzerokoscKlienta = 750;
    EXPECT_EQ(PodpowiedzWiersza(s), "F7 - Dopisanie nowej pozycji");
    s.Normowa = true;
    // A catalogue norm: its stored symbol has dashes, and it is no foreign symbol.
    s.Symbol = "KNR 2-02 0101-01";
    EXPECT_EQ(PodpowiedzWiersza(s), "F7 - Dopisanie nowej pozycji");
    // From here the exchange hint replaces the F7 text instead of being added to it. The #RED# and
    // #NORMAL# tags are part of the returned string, so they are compared too.
    s.SymbolWymiany = true;
    EXPECT_EQ(PodpowiedzWiersza(s), "#RED# Shift+F7 - Katalogowy odpowiednik tej pozycji #NORMAL#");
    s.Flaga5 = true;
    EXPECT_EQ(PodpowiedzWiersza(s),
              "#RED# Shift+F7 - Katalogowy odpowiednik tej pozycji #NORMAL#"
              "  #YELLOW#(Ctrl+F7 - konwertuje cały kosztorys)#NORMAL#"_cp);
    // The exchange flags are still set, so this also shows that a merged position takes precedence
    // over them. The value is put back to 0 below to let the later cases through.
    s.PoliczonaJako = 3;
    EXPECT_EQ(PodpowiedzWiersza(s), "F5 - Modyfikacja zawartości pozycji scalonej"_cp);
    s.PoliczonaJako = 0;
    // A converted copy's position that is not in the catalogue and brought no exchange symbol.
    s.Symbol = "\001ABC";
    s.SymbolWymiany = false;
    s.BrakWZbiorze = s.KopiaKonwersji = true;
    EXPECT_EQ(PodpowiedzWiersza(s), "ENTER - Poprawianie pozycji");
    // For this converted position the narrow layout gives the symbol exchange text, not the
    // request to enlarge the window that a plain kind 4 row gets.
    s.Waski = true;
    EXPECT_EQ(PodpowiedzWiersza(s), "ENTER - Wymiana symbolu normy");

    TStanPodpowiedzi h;
    h.Rodzaj = 2;
    // For the header row the flag is enough by itself and appends to the usual text, with no
    // exchange symbol needed.
    h.Flaga5 = true;
    EXPECT_EQ(PodpowiedzWiersza(h),
              "Enter - Parametry ekon.-techn.    F7 - Nowy dział (grupa)"
              "   #RED# Shift+F7 - Konwersja do symboli LURAXa #NORMAL#"_cp);
    TStanPodpowiedzi p;
    p.Rodzaj = 6;
    // Without this flag a kind 6 row answers "Enter - Poprawianie"; with it the row has no key
    // text, in line with its disabled correct button.
    p.Przedmiar = true;
    EXPECT_EQ(PodpowiedzWiersza(p), "");
    TStanPodpowiedzi r;
    r.Rozliczanie = true;
    r.Rodzaj = 4;
    EXPECT_EQ(PodpowiedzWiersza(r), "Alt+F - Wystawienie faktury");
    // The layout by periods replaces the invoice text on the same settlement row.
    r.UkladOkresow = true;
    EXPECT_EQ(PodpowiedzWiersza(r), "F12 - Edycja kolumny ilości"_cp);
}
