// The row editor without widgets: numbering, active fields, moves and Esc, the checks of
// header, group and position fields against a fake catalogue, and the commit as one undo
// step with its rollback.
#include "KosztEdytorFixture.h"

#include "core/ext_Tekst.h"

#include <functional>
#include <utility>
#include <vector>

namespace lurax {
namespace {

using namespace test_edytor;
using test::ScriptedPrompter;

TEST_F(KosztEdytorTest, NumbersAnAddedPositionByTheStep) {
    struct Przypadek {
        std::vector<int> zajete;
        int oczekiwany;
    };
    const Przypadek przypadki[] = {
        {{23}, 30},
        {{23, 30}, 24},
        {{23, 24, 25, 26, 27, 28, 29, 30}, 31},
        {{23, 24, 25, 26, 27, 28, 29, 30, 31, 32}, 30},
    };
    for (const auto& p : przypadki) {
        grupa->Pozycje().Clear();
        TPozycja* ref = nullptr;
        for (int n : p.zajete) {
            TPozycja* x = Pozycja(n);
            if (n == 23) ref = x;
        }
        ed.Rozpocznij(rwPozycja, ref, 0, 1);
        EXPECT_EQ(ed.Wartosc(1), std::to_string(p.oczekiwany)) << p.zajete.size();
        ed.Przerwij();
    }
    // 24-32 taken: the proposed 30 is then refused as a duplicate number in mode 3.
    TPozycja* p23 = grupa->Pozycje().SzukajNumeru(23, nullptr);
    ed.Rozpocznij(rwPozycja, p23, 0, 3);
    widok.tekst = "30";
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    ASSERT_FALSE(widok.odrzucone.empty());
    EXPECT_EQ(widok.odrzucone.back(), "Pozycja o tym numerze już istnieje !"_cp);
}

TEST_F(KosztEdytorTest, ActiveFieldsByModeLetterAndLayout) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol(' ', kNorma);
    p->setNazwa("Wykopy");
    p->setSJMnor("060");
    p->setSJM("060");
    struct Przypadek {
        int tryb, wariant;
        bool kolumnaSST;
        std::set<int> pola;
    };
    const Przypadek przypadki[] = {
        {0, 0, false, {2, 3, 5, 6, 7}},
        {0, 0, true, {2, 3, 4, 5, 6, 7}},
        {0, 12, false, {2, 3, 5, 6, 7, 8}},
        {3, 0, false, {1}},
        {4, 0, false, {2}},
        {5, 0, false, {8}},
        {6, 0, false, {9}},
    };
    for (const auto& c : przypadki) {
        widok.wariant = c.wariant;
        widok.kolumnaSST = c.kolumnaSST;
        ed.Rozpocznij(rwPozycja, p, 0, c.tryb);
        EXPECT_EQ(ed.AktywnePola(), c.pola) << c.tryb << "/" << c.wariant;
        ed.Przerwij();
    }
    // An added position: number offered, the not-found placeholder name skipped.
    widok.wariant = 0;
    widok.kolumnaSST = false;
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    EXPECT_EQ(ed.AktywnePola(), (std::set<int>{1, 2, 3, 6, 7}));
    EXPECT_EQ(ed.Wartosc(3), "0202");  // the catalogue part of the previous norm
    ed.Przerwij();
}

TEST_F(KosztEdytorTest, NormSymbolBringsNameUnitAndFragmentsOpenThePicker) {
    TPozycja* p = Pozycja(10);
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");  // number
    Wpisz(" ");   // letter
    ASSERT_EQ(ed.Pole(), 3);
    Wpisz(kNorma);
    EXPECT_EQ(ed.Wartosc(5), "Wykopy");
    EXPECT_EQ(ed.Wartosc(6), "060");
    EXPECT_TRUE(ed.PodmienTresc);
    EXPECT_FALSE(ed.BrakWKatalogu);
    ed.Przerwij();

    // A fragment matching several norms: refused, "BRAK" with the marker, F4 posted.
    katalog.warianty = 3;
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");
    Wpisz(" ");
    widok.klawisze.clear();
    widok.tekst = "0202-01-03-01-..";
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    EXPECT_EQ(ed.Wartosc(5), "\001BRAK ");
    EXPECT_EQ(widok.klawisze, std::vector<int>{kKlawiszF4});
    ed.Przerwij();

    // Not in the catalogue: the not-found name, unit "020".
    katalog.warianty = 1;
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");
    Wpisz(" ");
    Wpisz("0999-01-01-01-00");
    EXPECT_TRUE(JestNazwaBraku(ed.Wartosc(5)));
    EXPECT_EQ(ed.Wartosc(6), "020");
    EXPECT_TRUE(ed.BrakWKatalogu);
    ed.Przerwij();
}

// A norm symbol typed up to its column variant goes on by itself only when the catalogue has it
// and no own norm carries it with "+"; otherwise the field waits for the "+" or Enter.
TEST_F(KosztEdytorTest, ANormSymbolWaitsForItsPlusWhereAnOwnNormMayFollow) {
    const std::string kWlasna = "0202-01-03-01-00+";
    struct Przypadek {
        std::string wpisane;
        bool wlasnyBlizniak, dalej;
    };
    const Przypadek przypadki[] = {
        {kNorma, false, true},
        {kNorma, true, false},
        {"0202-01-03-01-07 ", false, false},  // only an own norm can have it
    };
    TPozycja* p = Pozycja(10);
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.wpisane + (c.wlasnyBlizniak ? " with an own twin" : ""));
        katalog.normy.erase(kWlasna);
        if (c.wlasnyBlizniak) katalog.normy[kWlasna] = {"Wykopy własne"_cp, "060"};
        ed.Rozpocznij(rwPozycja, p, 0, 1);
        Wpisz("20");
        Wpisz(" ");
        ASSERT_EQ(ed.Pole(), 3);
        widok.klawisze.clear();
        widok.tekst = c.wpisane;
        ed.PrzedostatniZnak();
        EXPECT_EQ(widok.klawisze, c.dalej ? std::vector<int>{kKlawiszEnter} : std::vector<int>{});
        ed.Przerwij();
    }
}

TEST_F(KosztEdytorTest, TypeLetterResetsTheRowOrKeepsIt) {
    TPozycja* p = PozycjaNormy(10);
    ed.Rozpocznij(rwPozycja, p, 2, 0);
    Wpisz("C");
    EXPECT_EQ(ed.Wartosc(3), kNorma);  // a norm turned into works price keeps its symbol
    ed.Przerwij();
    ed.Rozpocznij(rwPozycja, p, 2, 0);
    Wpisz("R");
    EXPECT_EQ(ed.Wartosc(3), "999");
    EXPECT_EQ(ed.Wartosc(6), "149");
    ed.Przerwij();
    ed.Rozpocznij(rwPozycja, p, 2, 0);
    widok.tekst = "Q";
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    EXPECT_EQ(widok.klawisze.back(), kKlawiszF4);
    ed.Przerwij();
    EXPECT_EQ(LiteraZSymbolu("A300-01-01-01-00"), 'W');
    EXPECT_EQ(LiteraZSymbolu("A001-01-01-01-00"), 'A');
    EXPECT_EQ(LiteraZSymbolu("0202-01-01-01-00"), ' ');
}

TEST_F(KosztEdytorTest, GroupSymbolChecks) {
    EXPECT_EQ(SymbolNadrzedny("1.2.3"), "1.2");
    EXPECT_EQ(SymbolWlasny("1.2.3"), "3");
    EXPECT_EQ(SymbolWlasny("7"), "7");
    struct Przypadek {
        std::string symbol, komunikat;
    };
    const Przypadek przypadki[] = {
        {"  ", "Podaj symbol grupy !"},
        {"9.1", "Nie istnieje grupa o symbolu: \"9\" !"},
        {"1.", "Symbol podgrupy nie może być pusty !"_cp},
    };
    for (const auto& c : przypadki) {
        ed.Rozpocznij(rwGrupa, grupa, 1, 0);
        widok.tekst = c.symbol;
        EXPECT_THROW(ed.NastepnePole(true), EAbort) << c.symbol;
        EXPECT_EQ(widok.odrzucone.back(), c.komunikat);
        ed.Przerwij();
    }
    // An existing symbol while adding: the editor stands on that group, the add is cancelled.
    ed.Rozpocznij(rwGrupa, grupa, 0, 1);
    Wpisz("1");
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(ed.Obiekt(), grupa);
    EXPECT_EQ(widok.usuniete, 1);
}

TEST_F(KosztEdytorTest, DuplicateNumberWhileAddingStandsOnThatPosition) {
    TPozycja* p10 = Pozycja(10);
    Pozycja(20);
    ed.Rozpocznij(rwPozycja, p10, 0, 1);
    Wpisz("20");
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(ed.Obiekt(), grupa->Pozycje().SzukajNumeru(20, nullptr));
}

TEST_F(KosztEdytorTest, EscGoesToTheFirstFieldThenCancels) {
    TPozycja* p = Pozycja(10);
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");
    ASSERT_EQ(ed.Pole(), 2);
    ed.Anuluj();
    EXPECT_EQ(ed.Pole(), 1);
    EXPECT_TRUE(ed.Pracuje());
    ed.Anuluj();
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(widok.usuniete, 1);
    EXPECT_EQ(mgr.IloscKopii(), 0);
}

TEST_F(KosztEdytorTest, CommitWritesOneUndoStepOrNone) {
    TPozycja* p = PozycjaNormy(10);
    // Unchanged: no undo step.
    ed.Rozpocznij(rwPozycja, p, 7, 0);
    ed.Zakoncz(true);
    EXPECT_EQ(mgr.IloscKopii(), 0);
    // A new norm position: one step "Dopisanie pozycji", content loaded from the catalogue.
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");
    Wpisz(" ");
    Wpisz(kNorma);
    Wpisz("Wykopy");
    Wpisz("060");
    Wpisz("5");
    EXPECT_FALSE(ed.Pracuje());
    ASSERT_EQ(mgr.IloscKopii(), 1);
    EXPECT_EQ(mgr.getKopia(0).Opis, "Dopisanie pozycji");
    EXPECT_EQ(katalog.zaladowane, 1);
    TPozycja* nowa = grupa->Pozycje().SzukajNumeru(20, nullptr);
    ASSERT_NE(nowa, nullptr);
    EXPECT_EQ(nowa->getNazwa(), "Wykopy");
    EXPECT_EQ(ed.DomyslnaLitera, ' ');
}

TEST_F(KosztEdytorTest, FailedWriteRestoresTheEstimateAndTheTemporaryRow) {
    TPozycja* p = Pozycja(10);
    katalog.zawiedz = true;
    const int przed = grupa->Pozycje().GetCount();
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");
    Wpisz(" ");
    Wpisz(kNorma);
    Wpisz("Wykopy");
    Wpisz("060");
    Wpisz("5");
    EXPECT_TRUE(ed.Pracuje());  // the edit goes on at the field
    EXPECT_EQ(widok.bledy, 1);
    EXPECT_EQ(widok.wstawione, 1);
    EXPECT_EQ(mgr.IloscKopii(), 0);
    TGrupa* g = mgr.getWermat().Grupy().Grupa(1);
    EXPECT_EQ(g->Pozycje().GetCount(), przed);
    EXPECT_EQ(ed.Obiekt(), g->Pozycje().GetItem(1));  // found again in the restored estimate
}

TEST_F(KosztEdytorTest, CompositeSubPositionKeepsItsShareAsALine) {
    TPozycja* s = Pozycja(10);
    s->setTypSymbol('A', "A001-01-01-01-00 ");
    s->setSJMed("060");
    s->setIloscEd(10);
    TPozycja* pod = s->PozycjeScal().DodajNowa();
    pod->setNumer(1);
    pod->setSJMed("060");
    ed.Rozpocznij(rwPozycja, pod, 7, 0);
    widok.tekst = "2,5";
    ed.NastepnePole(true);
    ASSERT_EQ(pod->Skladniki().GetCount(), 1);
    EXPECT_EQ(pod->Skladniki().GetItem(1)->Wzor(), "2,50000 / 10,000");
}

TEST_F(KosztEdytorTest, CancellingTheFirstGroupDiscardsTheNewEstimateAfterOk) {
    mgr.getWermat().Grupy().Clear();
    ed.Rozpocznij(rwGrupa, nullptr, 0, 1);
    EXPECT_EQ(ed.Pole(), 2);
    EXPECT_EQ(ed.Wartosc(1), "1");
    prompter.answers = {mrAnuluj};
    ed.Anuluj();
    EXPECT_TRUE(ed.Pracuje());
    prompter.answers = {mrOk};
    ed.Anuluj();
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_FALSE(mgr.JestWermat());
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(KosztEdytorTest, KeysF3ShiftF7AndDefaultReferenceUnit) {
    // F3 at the name opens the works-standard number field of a layout without its column.
    TPozycja* p = Pozycja(10);
    p->setTypSymbol(' ', kNorma);
    p->setNazwa("Wykopy");
    p->setSJMnor("060");
    p->setSJM("060");
    ed.Rozpocznij(rwPozycja, p, 5, 0);
    EXPECT_FALSE(ed.AktywnePola().count(4));
    EXPECT_TRUE(ed.KlawiszF3());
    EXPECT_EQ(ed.Pole(), 4);
    EXPECT_TRUE(ed.AktywnePola().count(4));
    EXPECT_FALSE(ed.KlawiszF3());  // once per edit
    ed.Przerwij();

    // Shift+F7 at an added group's symbol turns it into the first subgroup.
    ed.Rozpocznij(rwGrupa, grupa, 0, 1);
    EXPECT_EQ(ed.Wartosc(1), "2");
    ASSERT_FALSE(widok.notatki.empty());
    EXPECT_EQ(widok.notatki.back(), NaKodWewn("Aby dodać podgrupę naciśnij Shift+F7"_cp));
    EXPECT_TRUE(ed.KlawiszShiftF7());
    EXPECT_EQ(ed.Wartosc(1), "1.1");
    EXPECT_TRUE(ed.Podgrupa);
    ed.Przerwij();

    // F10 at a group's unit takes the estimate's reference unit.
    k().JednOdnies().setSJM("060");
    k().JednOdnies().setIlosc(250);
    ed.Rozpocznij(rwGrupa, grupa, 1, 0);
    widok.tekst = "1";
    ed.NastepnePole(true);
    widok.tekst = "Roboty";
    ed.NastepnePole(true);
    ASSERT_EQ(ed.Pole(), 3);
    EXPECT_TRUE(ed.KlawiszF10());
    EXPECT_EQ(ed.Wartosc(3), "060");
    EXPECT_EQ(ed.Wartosc(4), "250,000");
    ed.Przerwij();
}

TEST_F(KosztEdytorTest, UnitChangeConvertsTheQuantityAndAsksWhenLinesExist) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol('C', "KALK-01");
    p->setNazwa("Tynk");
    p->setSJMnor("050");
    p->setSJM("050");
    p->UstawIlosc("050", true, 300);
    ed.Rozpocznij(rwPozycja, p, 6, 0);
    widok.tekst = "055";  // 100 m2
    ed.NastepnePole(true);
    EXPECT_EQ(ed.Wartosc(7), "3,000");
    EXPECT_TRUE(prompter.boxes.empty());
    ed.Przerwij();

    TSkladnik* l = p->Skladniki().DodajNowy();
    l->setNumer(1);
    l->setTekst("300");
    ed.Rozpocznij(rwPozycja, p, 6, 0);
    widok.tekst = "055";
    prompter.answers = {mrAnuluj};
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Usunięcie składników obmiarowych pozycji"_cp);
    EXPECT_EQ(ed.Pole(), 6);
    ed.Przerwij();
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(KosztEdytorTest, ChoiceListsOfTypeLettersAndReferenceUnits) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol(' ', kNorma);
    p->setSJM("060");
    // Changing only the type (mode 4): "C" and the letter of the symbol's kind.
    ed.Rozpocznij(rwPozycja, p, 0, 4);
    ed.Wybierz();
    EXPECT_EQ(widok.lista.Pozycje, (std::vector<std::string>{"N - norma", NaKodWewn2("C - cena robót"_cp)}));
    EXPECT_EQ(widok.tekstListy, "N");
    EXPECT_EQ(widok.lista.DlugoscKlucza, 1);
    ed.PoWyborzeListy(1, "C");
    EXPECT_EQ(widok.tekst, "C");
    EXPECT_EQ(widok.klawisze.back(), kKlawiszEnter);
    ed.Przerwij();

    // A group's unit: the estimate's reference units and "inne...", which switches to all
    // units; Esc in those goes back to the reference units.
    k().JednOdnies().setSJM("060");
    k().JednOdnies().setIlosc(250);
    k().JednOdnies().DodajJednostke(1);
    k().JednOdnies().setSJMx(1, "050");
    k().JednOdnies().setIloscx(1, 12);
    ed.Rozpocznij(rwGrupa, grupa, 3, 0);
    ed.Wybierz();
    ASSERT_EQ(widok.lista.Pozycje.size(), 3u);
    EXPECT_EQ(widok.lista.Tag, TListaWyboru::kJednostkiOdniesienia);
    EXPECT_EQ(widok.lista.Pozycje.back(), "inne...");
    EXPECT_EQ(widok.lista.Pozycje[0].substr(0, 4), "060 ");
    EXPECT_EQ(widok.lista.Pozycje[0].substr(widok.lista.Pozycje[0].size() - 9), "  250,000");
    ed.PoWyborzeListy(2, "");
    EXPECT_EQ(widok.klawisze.back(), kKlawiszF4);
    EXPECT_EQ(ed.ListaWyboru().Tag, TListaWyboru::kWszystkieJednostki);
    EXPECT_EQ(ed.ListaWyboru().DlugoscKlucza, 3);
    EXPECT_GT(ed.ListaWyboru().Pozycje.size(), 10u);
    ed.AnulujListe();
    EXPECT_EQ(ed.Pole(), 3);
    EXPECT_EQ(ed.ListaWyboru().Tag, TListaWyboru::kJednostkiOdniesienia);
    ed.PoWyborzeListy(1, "");
    EXPECT_EQ(widok.tekst, "050");
    EXPECT_EQ(ed.Wartosc(4), "12,000");
    ed.Przerwij();
}

TEST_F(KosztEdytorTest, PeriodFillTakesThePercentOfWhatRemains) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol('C', "KALK-01");
    p->setSJMnor("020");
    p->setSJM("020");
    p->setSJMed("020");
    p->UstawIlosc("020", true, 100);
    k().setTrybPrzedmiar(true);
    k().OkresyRozl().setAktywne(true);
    p->setIloscOkresu(40);
    k().OkresyRozl().Dodaj("B");
    ASSERT_TRUE(k().OkresyWPrzedmiarze());
    ed.Rozpocznij(rwPozycja, p, 0, 6);
    ASSERT_EQ(ed.Pole(), 9);
    // Cancelled: nothing changes, no undo step.
    EXPECT_FALSE(ed.KlawiszF10());
    EXPECT_EQ(mgr.IloscKopii(), 0);
    widok.procent = 50;
    EXPECT_TRUE(ed.KlawiszF10());
    EXPECT_EQ(widok.tytulProcentu, "Wypełnienie ilości obmiarowej pozycji"_cp);
    EXPECT_NEAR(static_cast<double>(p->getIloscOkresu()), 30.0, 1e-9);
    EXPECT_EQ(widok.tekst, "30,000");
    ASSERT_EQ(mgr.IloscKopii(), 1);
    EXPECT_EQ(mgr.getKopia(0).Opis, "Wypełnienie ilości obmiarowej pozycji"_cp);
    ed.Przerwij();
}

TEST_F(KosztEdytorTest, ScaffoldingIsProposedAfterANormUsingScaffoldEquipment) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol(' ', kNorma);
    p->setSJMnor("060");
    p->setSJM("060");
    p->Srodki().DodajWymien(nullptr, kTypSprzet, "48010", "Rusztowanie stojakowe", "148", 2, -1, false, false, {});
    katalog.rusztowania = {kNorma.substr(0, 6)};
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    EXPECT_EQ(ed.Wartosc(1), "11");
    EXPECT_EQ(ed.Wartosc(2), "Z");
    EXPECT_EQ(ed.Wartosc(3).substr(0, 5), "48010");
    EXPECT_EQ(ed.Wartosc(5), "Czas pracy rusztowania");
    EXPECT_EQ(ed.Wartosc(6), "148");
    EXPECT_EQ(ed.Pole(), 3);  // 11 is free: the number needs no typing
    EXPECT_TRUE(ed.PodmienTresc);
    ASSERT_NE(ed.ListaRusztowania(), nullptr);
    EXPECT_EQ(ed.ListaRusztowania()->PozycjaNor(), p);
    // A failed write restores the estimate: the list belongs to a stand-in in the restored one,
    // never to the position the add follows (the list's calculation writes into its owner).
    katalog.zawiedz = true;
    katalog.sprzet[ed.Wartosc(3)] = {"Rusztowanie", ""};
    Wpisz(ed.Wartosc(3));
    Wpisz(ed.Wartosc(5));
    ASSERT_EQ(ed.Pole(), 7);
    Wpisz("10");
    EXPECT_TRUE(ed.Pracuje());
    EXPECT_EQ(widok.bledy, 1);
    ASSERT_NE(ed.ListaRusztowania(), nullptr);
    EXPECT_NE(&ed.ListaRusztowania()->Pozycja(), ed.Obiekt());
    EXPECT_EQ(&ed.ListaRusztowania()->Pozycja().Kosztorys(), &mgr.getWermat());
    katalog.zawiedz = false;
    ed.Przerwij();
    // Without a record in the scaffolding table (or with Shift) a plain position follows.
    katalog.rusztowania.clear();
    ed.Rozpocznij(rwPozycja, mgr.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1), 0, 1);
    EXPECT_EQ(ed.Wartosc(2), " ");
    EXPECT_EQ(ed.Wartosc(1), "20");
    ed.Przerwij();
}

// "cofnij się klawiszem Escape" to add an ordinary position: the Esc from the proposal's
// symbol goes back to the first field of a plain add, the type the position above gives.
TEST_F(KosztEdytorTest, EscFromAScaffoldingProposalLeavesAnOrdinaryAdd) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol(' ', kNorma);
    p->Srodki().DodajWymien(nullptr, kTypSprzet, "48010", "Rusztowanie stojakowe", "148", 2, -1, false, false, {});
    katalog.rusztowania = {kNorma.substr(0, 6)};
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    ASSERT_EQ(ed.Wartosc(2), "Z");
    ASSERT_EQ(ed.Pole(), 3);
    ed.Anuluj();
    ASSERT_TRUE(ed.Pracuje());
    EXPECT_EQ(ed.Pole(), 1);
    EXPECT_EQ(ed.Wartosc(2), " ");
    EXPECT_NE(ed.Wartosc(3).substr(0, 5), "48010");
    EXPECT_NE(ed.Wartosc(5), "Czas pracy rusztowania");
    EXPECT_FALSE(ed.PodmienTresc);
    EXPECT_EQ(ed.ListaRusztowania(), nullptr);
    EXPECT_FALSE(ed.JestRusztowanie());
    ed.Anuluj();
    EXPECT_FALSE(ed.Pracuje());
}

TEST_F(KosztEdytorTest, LabourPositionGetsItsOneResource) {
    TPozycja* p = Pozycja(10);
    ed.Rozpocznij(rwPozycja, p, 0, 1);
    Wpisz("20");
    Wpisz("R");
    EXPECT_EQ(ed.Wartosc(3), "999");
    EXPECT_EQ(ed.Wartosc(6), "149");
    ASSERT_EQ(ed.Pole(), 5);  // labour has no symbol to type
    Wpisz(ed.Wartosc(5));
    Wpisz("149");
    Wpisz("8");
    ASSERT_FALSE(ed.Pracuje());
    EXPECT_EQ(katalog.zaladowane, 0);
    TPozycja* nowa = grupa->Pozycje().SzukajNumeru(20, nullptr);
    ASSERT_NE(nowa, nullptr);
    ASSERT_EQ(nowa->Srodki().GetCount(), 1);
    const TPozSrodek* u = nowa->Srodki().GetItem(1);
    EXPECT_EQ(u->Srodek()->Typ(), kTypRobocizna);
    EXPECT_EQ(u->Srodek()->Nazwa(), NaKodWewn2("Robotnik budowlany"_cp));
}

TEST_F(KosztEdytorTest, F10TakesTheNameAndTheWorksPriceFromTheCatalogue) {
    TPozycja* p = Pozycja(10);
    p->setTypSymbol('C', "KALK-01");
    katalog.nazwy[p->Symbol()] = {"Tynk cementowy", "050"};
    p->setNazwa("inna");
    p->setSJMnor("050");
    p->setSJM("050");
    widok.wariant = 12;
    ed.Rozpocznij(rwPozycja, p, 5, 0);
    EXPECT_TRUE(ed.KlawiszF10());
    EXPECT_EQ(widok.tekst, "Tynk cementowy");
    Wpisz("inna");
    Wpisz("055");  // 100 m2
    Wpisz(widok.tekst);
    ASSERT_EQ(ed.Pole(), 8);
    EXPECT_EQ(ed.JednostkaNormy, "050");
    EXPECT_EQ(ed.Wartosc(6), "055");
    // 12,50 per m2 is 1250 per 100 m2.
    EXPECT_TRUE(ed.KlawiszF10());
    EXPECT_NEAR(static_cast<double>(StrToFloatOrZero(widok.tekst)), 1250.0, 1e-9);
    ed.Przerwij();
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Each letter's symbol looked up: found, the catalogue's name and unit; not found, the
// not-found name, the letter's unit and no F10.
TEST_F(KosztEdytorTest, EachLetterFoundAndNotFound) {
    TPozycja* ref = Pozycja(10);
    std::string sprzet = "48010", material = "1200101";
    NormalizujSymbol(kTypSprzet, sprzet);
    NormalizujSymbol(kTypMaterial, material);
    katalog.sprzet[sprzet] = {"Rusztowanie", ""};
    katalog.materialy[material] = {"Cegła"_cp, "033"};
    katalog.nazwy["0202-05-01-01-00 "] = {"Tynk", "050"};
    struct Przypadek {
        char litera;
        std::string symbol, nazwa, jm;
        bool brak;
    };
    const std::string brak = NaKodWewn2("Brak w zbiorze, podaj własną nazwę !"_cp);
    const Przypadek przypadki[] = {
        {' ', kNorma, "Wykopy", "060", false},
        {' ', "0202-09-09-09-00", brak, "020", true},
        {'C', "0202-05-01-01-00", "Tynk", "050", false},
        {'C', "0202-05-09-01-00", brak, "020", true},
        {'S', "48010", "Rusztowanie", "148", false},
        {'S', "47777", brak, "148", true},
        {'M', "1200101", NaKodWewn2("Cegła"_cp), "033", false},
        {'M', "1299999", brak, "020", true},
        // An own symbol (no catalogue index) asks for the own name, as in a resource row.
        {'M', "0000000", NaKodWewn2("Własny symbol materiału, podaj nazwę !"_cp), "020", true},
        {'S', "00000", NaKodWewn2("Własny symbol sprzętu, podaj nazwę !"_cp), "148", true},
        {'J', "00000", NaKodWewn2("Własny symbol sprzętu, podaj nazwę !"_cp), "020", true},
        {'Z', "48010", "Czas pracy rusztowania", "148", false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(1, c.litera) + c.symbol);
        ed.Rozpocznij(rwPozycja, ref, 0, 1);
        Wpisz("20");
        ASSERT_NO_THROW(Wpisz(std::string(1, c.litera)));
        ASSERT_EQ(ed.Pole(), 3) << c.litera;
        ASSERT_NO_THROW(Wpisz(c.symbol));
        EXPECT_EQ(ed.Wartosc(5), c.nazwa) << c.litera << c.symbol;
        EXPECT_EQ(ed.Wartosc(6), c.jm) << c.litera << c.symbol;
        EXPECT_EQ(ed.BrakWKatalogu, c.brak) << c.litera << c.symbol;
        ed.Przerwij();
    }
    // A composite symbol of an excavation turns the letter into "W" and asks for the
    // excavation's parameters; without the dialog the symbol is refused.
    ed.Rozpocznij(rwPozycja, ref, 0, 1);
    Wpisz("20");
    Wpisz("A");
    widok.tekst = "A300-01-01-01-00";
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    EXPECT_EQ(ed.Wartosc(2), "W");
    ASSERT_EQ(widok.wykopy.size(), 1u);
    EXPECT_EQ(widok.wykopy[0], "A300-01-01-01-00");
    ed.Przerwij();
}

TEST_F(KosztEdytorTest, FastEntryAndTheExchangeSymbolQuestion) {
    TPozycja* ref = Pozycja(10);
    ed.Ustawienia.SzybkieDopisPoz = true;
    ed.Rozpocznij(rwPozycja, ref, 0, 1);
    EXPECT_TRUE(ed.SzybkieDopisywanie);
    Wpisz("20");
    Wpisz(" ");
    Wpisz(kNorma);
    EXPECT_EQ(ed.Pole(), 7);  // number, type, symbol and quantity only
    ed.Przerwij();
    ed.Ustawienia.SzybkieDopisPoz = false;

    // An own symbol that is an exchange-format symbol: the question, and Tak takes the
    // catalogue's symbol.
    katalog.ath["2-02 0103-01"] = kNorma;
    widok.shift = true;
    ed.Rozpocznij(rwPozycja, ref, 0, 1);
    widok.shift = false;
    EXPECT_TRUE(ed.WlasnySymbol);
    Wpisz("20");
    Wpisz(" ");
    ASSERT_EQ(ed.Pole(), 3);
    widok.tekst = "2-02 0103-01";
    prompter.answers = {mrTak};
    EXPECT_TRUE(ed.KlawiszEnter());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Zmiana symbolu normy na format Luraxa");
    EXPECT_FALSE(ed.WlasnySymbol);
    EXPECT_EQ(ed.Wartosc(3), kNorma);
    EXPECT_EQ(widok.klawisze.back(), kKlawiszEnter);
    ed.Przerwij();
}

TEST_F(KosztEdytorTest, ReplacingANormWithLinesAsksWhetherToKeepThem) {
    katalog.normy["0202-02-01-01-00 "] = {"Mury", "060"};
    TPozycja* p = PozycjaNormy(10);
    TSkladnik* l = p->Skladniki().DodajNowy();
    l->setNumer(1);
    l->setTekst("4");
    const int kopie = mgr.IloscKopii();
    struct Przypadek {
        int odpowiedz;
        int linie;
        std::string symbol;
    };
    // Anuluj rolls the write back; Nie drops the lines; a new variant of the same norm
    // (the first 13 characters kept) keeps them without asking.
    const Przypadek przypadki[] = {
        {mrAnuluj, 1, kNorma},
        {mrNie, 0, "0202-02-01-01-00 "},
    };
    for (const auto& c : przypadki) {
        TPozycja* x = mgr.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1);
        ed.Rozpocznij(rwPozycja, x, 3, 0);
        prompter.answers = {c.odpowiedz};
        widok.tekst = "0202-02-01-01-00";
        ed.NastepnePole(true);
        ed.Zakoncz(true);
        ASSERT_FALSE(prompter.boxes.empty());
        EXPECT_EQ(prompter.boxes.back().caption, "Wymiana pozycji");
        x = mgr.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1);
        EXPECT_EQ(x->Skladniki().GetCount(), c.linie);
        EXPECT_EQ(x->Symbol(), c.symbol);
        if (c.odpowiedz == mrAnuluj) {
            EXPECT_TRUE(ed.Pracuje());  // the edit goes on after the rollback
            EXPECT_EQ(mgr.IloscKopii(), kopie);
            ed.Przerwij();
        }
    }
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Where the layout offers a norm position's unit price (wider than 900 points), Enter
// through the whole row changes nothing: the price stays calculated from the resources, so a
// later change of the labour rate still moves it. Only a typed price becomes the position's own.
TEST_F(KosztEdytorTest, EnterThroughAnUnchangedRowKeepsTheNormPriced) {
    struct Przypadek {
        const char* cena;  // typed over field 8; empty: left as shown
        bool wlasna;       // the position's own works price
    };
    const Przypadek przypadki[] = {{"", false}, {"500", true}};
    int numer = 10;
    for (const Przypadek& c : przypadki) {
        TPozycja* p = PozycjaNormy(numer);
        numer += 10;
        p->Srodki().DodajSrodek(kTypRobocizna, "999", 0, false, false, 30, 0, 0, false, 30, false, 2.5, "149",
                                NaKodWewn2("Robotnik budowlany"_cp));
        p->UstawIlosc("060", true, 1);
        k().Przelicz();
        widok.wariant = 12;
        ed.Rozpocznij(rwPozycja, p, 0, 0);
        ASSERT_TRUE(ed.Pracuje());
        ASSERT_TRUE(ed.AktywnePola().count(8));
        for (int i = 0; i < 12 && ed.Pracuje(); ++i) {
            if (ed.Pole() == 8 && *c.cena) widok.tekst = c.cena;
            ed.NastepnePole(true);
        }
        ASSERT_FALSE(ed.Pracuje()) << c.cena;
        EXPECT_EQ(p->getCena().Wlasna(), c.wlasna) << c.cena;
        if (!c.wlasna) {
            EXPECT_FALSE(p->getCena().Aktywna());
            EXPECT_EQ(p->getLiteraTypu(), ' ');
        }
        EXPECT_EQ(p->Srodki().GetCount(), 1) << c.cena;
    }
}

// A position brought in from an exchange file keeps the file's symbol as its own symbol and
// may have no norm symbol: Enter through every field leaves it as it was, with no undo step.
TEST_F(KosztEdytorTest, EnterThroughAnImportedPositionChangesNothing) {
    const std::string normy[] = {"", kNorma};
    int numer = 10;
    for (const std::string& norma : normy) {
        TPozycja* p = Pozycja(numer);
        numer += 10;
        p->setTyp(kTypNorma);
        p->setSymbol(norma);
        p->setSymbol2("KNR 2-01 0211-02");
        p->setNazwa("Wykopy");
        p->setSJMnor("060");
        p->setSJM("060");
        p->UstawIlosc("060", true, 12.5L);
        k().Przelicz();
        const int kopie = mgr.IloscKopii();
        ed.Rozpocznij(rwPozycja, p, 0, 0);
        ASSERT_TRUE(ed.Pracuje());
        for (int i = 0; i < 12 && ed.Pracuje(); ++i) ed.NastepnePole(true);
        ASSERT_FALSE(ed.Pracuje()) << norma;
        EXPECT_EQ(mgr.IloscKopii(), kopie) << norma;
        EXPECT_EQ(TrimRight(p->Symbol()), TrimRight(norma));
        EXPECT_EQ(p->Symbol2(), "KNR 2-01 0211-02");
    }
}

// A control's key or a dialog's answer that comes after the edit ended (a posted Enter, the
// excavation dialog left open while the user undid the add) finds the editor at rest: it
// neither starts the edit again nor reads the objects the undo freed.
TEST_F(KosztEdytorTest, LateKeysAndAnswersAfterTheEditEndedDoNothing) {
    const std::vector<std::pair<const char*, std::function<void(TKosztEdytor&)>>> spoznione = {
        {"Enter", [](TKosztEdytor& e) { e.NastepnePole(true); }},
        {"Shift+Tab", [](TKosztEdytor& e) { e.PoprzedniePole(); }},
        {"Esc", [](TKosztEdytor& e) { e.Anuluj(); }},
        {"excavation", [](TKosztEdytor& e) { e.PoWykopie("A300-01", nullptr); }},
    };
    int numer = 10;
    for (const auto& [nazwa, zdarzenie] : spoznione) {
        SCOPED_TRACE(nazwa);
        ed.Rozpocznij(rwPozycja, PozycjaNormy(numer++), 0, 1);
        Wpisz("20");
        Wpisz(" ");
        Wpisz(kNorma);
        Wpisz("Wykopy");
        Wpisz("060");
        Wpisz("5");
        ASSERT_FALSE(ed.Pracuje());
        const int kopie = mgr.IloscKopii();
        ASSERT_GT(kopie, 0);
        mgr.PrzywrocKopie(kopie - 1);
        grupa = k().Grupy().Grupa(1);
        const int poCofnieciu = mgr.IloscKopii();
        widok.klawisze.clear();
        zdarzenie(ed);
        EXPECT_FALSE(ed.Pracuje());
        EXPECT_TRUE(widok.klawisze.empty());
        EXPECT_EQ(mgr.IloscKopii(), poCofnieciu);
    }
}

}  // namespace
}  // namespace lurax
