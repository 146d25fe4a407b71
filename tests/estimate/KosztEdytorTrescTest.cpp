// The row editor on a position's content: resource uses with the auxiliary-materials switch,
// own and unknown symbols, duplicates, unit and price changes, measurement lines, one-off
// costs and the works price, each written as one undo step.
#include "KosztEdytorFixture.h"

#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/WermatLimity.h"

namespace lurax {
namespace {

using namespace test_edytor;

const std::string kPlytka = "0000150 ";  // a catalogue material as stored

std::string BezSpacji(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// A materials catalogue or a price list of the estimate: the symbols it holds and their prices.
struct FakeZbior : IZbiorWermata {
    std::uint8_t rodzaj = 0;
    std::map<std::string, Extended> ceny;
    bool Aktywny() const override { return true; }
    std::uint8_t RodzajKatalogu() const override { return rodzaj; }
    bool ZnajdzKlucz(std::string_view s) override { return ceny.count(BezSpacji(s)) > 0; }
    std::string Jednostka(std::string_view s) override { return ceny.count(BezSpacji(s)) ? "050" : ""; }
    bool Cena(std::string_view s, Extended& c) override {
        auto it = ceny.find(BezSpacji(s));
        if (it == ceny.end()) return false;
        c = it->second;
        return true;
    }
};

class KosztEdytorTrescTest : public KosztEdytorTest {
protected:
    void SetUp() override {
        KosztEdytorTest::SetUp();
        katalog.materialy[kPlytka] = {"Płytka ceramiczna"_cp, "050"};
        katalog.sprzet["148010"] = {"Koparka", ""};
        k().getPoziomyCen().setStawka(TPoziomyCen::kStawkaR, 25);
        poz = PozycjaNormy(10);
    }
    // Adds a resource to `poz` by typing each field's value in turn.
    void DodajSrodek(const std::vector<std::string>& wartosci) {
        ed.Rozpocznij(rwSrodek, poz, 0, 1);
        for (const auto& w : wartosci) {
            ASSERT_TRUE(ed.Pracuje());
            const int pole = ed.Pole();
            try {
                Wpisz(w);
            } catch (const EAbort&) {
                FAIL() << "field " << pole << " refused " << w;
            }
        }
    }
    void M2Na100M2() {
        poz->setSJMnor("055");
        poz->setSJM("050");
        poz->setSJMed("050");
    }
    std::string OstatniaKopia() const {
        return mgr.IloscKopii() ? mgr.getKopia(mgr.IloscKopii() - 1).Opis : std::string();
    }
    // The estimate's materials catalogue and its first and second materials price lists.
    void Cenniki(Extended pierwszy, Extended drugi) {
        mater.rodzaj = kTypMaterial;
        mater.ceny["0000150"] = 0;
        if (pierwszy > 0) ma1.ceny["0000150"] = pierwszy;
        if (drugi > 0) ma2.ceny["0000150"] = drugi;
        k().setZbior(zbMater, &mater);
        k().setZbior(zbCennikMT1, &ma1);
        k().setZbior(zbCennikMT2, &ma2);
    }
    FakeZbior mater, ma1, ma2;
    TPozycja* poz = nullptr;
};

// A composite at the deepest level takes no sub-item: its new row is refused before it is
// typed; the composite above it still takes one.
TEST_F(KosztEdytorTrescTest, ASubItemDeeperThanAnEstimateHoldsIsRefusedAtOnce) {
    TPozycja* p = poz;
    p->setTyp(kTypScalona);
    for (int i = 1; i <= kMaxPoziomPodpozycji; ++i) {
        p = p->PozycjeScal().DodajNowa();
        p->setTyp(kTypScalona);
    }
    EXPECT_THROW(ed.Rozpocznij(rwSrodek, p, 0, 1), EWermatLimit);
    EXPECT_FALSE(ed.Pracuje());
    ed.Rozpocznij(rwSrodek, p->Nadrzedna(), 0, 1);
    EXPECT_TRUE(ed.Pracuje());
}

TEST_F(KosztEdytorTrescTest, TypeLetterResetsTheResourceRow) {
    ed.Rozpocznij(rwSrodek, poz, 0, 1);
    // The first resource of a position starts as labour at the estimate's rate.
    EXPECT_EQ(ed.Wartosc(1), "R");
    EXPECT_EQ(ed.Wartosc(2), "999");
    EXPECT_EQ(ed.Wartosc(3), NaKodWewn2("Robotnik budowlany"_cp));
    EXPECT_EQ(ed.Wartosc(4), "149");
    EXPECT_EQ(ed.Wartosc(6), "25,00");
    Wpisz("M");
    for (int n = 2; n <= 6; ++n) EXPECT_EQ(ed.Wartosc(n), "") << n;
    EXPECT_EQ(ed.Pole(), 2);
    ed.ZamknijPole(false);
    ed.UstawPole(1, false);
    Wpisz("S");
    EXPECT_EQ(ed.Wartosc(4), "148");
    EXPECT_EQ(ed.Wartosc(2), "");
    ed.ZamknijPole(false);
    ed.UstawPole(1, false);
    Wpisz("R");
    EXPECT_EQ(ed.Wartosc(2), "999");
    EXPECT_EQ(ed.Wartosc(4), "149");
    EXPECT_EQ(ed.Wartosc(6), "25,00");
    EXPECT_EQ(ed.Pole(), 3) << "labour has no symbol to type";
    ed.ZamknijPole(false);
    ed.UstawPole(1, false);
    widok.klawisze.clear();
    widok.tekst = "X";
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    EXPECT_EQ(ed.Pole(), 1) << "another letter is refused";
    EXPECT_EQ(widok.klawisze, std::vector<int>{kKlawiszF4});
    ed.Przerwij();
}

TEST_F(KosztEdytorTrescTest, MaterialSymbolsFoundOwnAndUnknown) {
    struct Przypadek {
        std::string symbol, nazwa, jm, cena;
        bool brak;
    };
    const Przypadek przypadki[] = {
        {"0000150", "Płytka ceramiczna"_cp, "050", "0,00", false},
        {"0000000", "Własny symbol materiału, podaj nazwę !"_cp, "020", "0,00", true},
        {"0000050", "Brak w zbiorze, podaj własną nazwę !"_cp, "020", "0,00", true},
    };
    for (const auto& p : przypadki) {
        ed.Rozpocznij(rwSrodek, poz, 0, 1);
        Wpisz("M");
        Wpisz(p.symbol);
        EXPECT_EQ(ed.Wartosc(3), NaKodWewn2(p.nazwa)) << p.symbol;
        EXPECT_EQ(ed.Wartosc(4), p.jm) << p.symbol;
        EXPECT_EQ(ed.Wartosc(6), p.cena) << p.symbol;
        EXPECT_EQ(ed.BrakWKatalogu, p.brak) << p.symbol;
        EXPECT_EQ(ed.Pole(), 3);
        ed.Przerwij();
    }
}

// The last place of a material symbol is its "+": the symbol goes on by itself once its digits
// are typed only when the catalogue has it and no own record carries it with "+"; otherwise
// the field waits for the "+" or Enter.
TEST_F(KosztEdytorTrescTest, ASymbolGoesOnByItselfOnlyWhereNoPlusCanFollow) {
    struct Przypadek {
        std::string wpisane;
        bool wlasnyBlizniak, dalej;
    };
    const Przypadek przypadki[] = {
        {kPlytka, false, true},
        {kPlytka, true, false},
        {"1599101 ", false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpisane);
        katalog.materialy.erase("0000150+");
        if (p.wlasnyBlizniak) katalog.materialy["0000150+"] = {"Moja płytka"_cp, "050"};
        ed.Rozpocznij(rwSrodek, poz, 0, 1);
        Wpisz("M");
        ASSERT_EQ(ed.Pole(), 2);
        widok.klawisze.clear();
        widok.tekst = p.wpisane;
        ed.PrzedostatniZnak();
        EXPECT_EQ(widok.klawisze, p.dalej ? std::vector<int>{kKlawiszEnter} : std::vector<int>{});
        ed.Przerwij();
    }
}

TEST_F(KosztEdytorTrescTest, UnknownSymbolsMayRepeatCatalogueOnesMoveToTheirUse) {
    for (int i = 0; i < 2; ++i) DodajSrodek({"M", "0000050", "Rura", "020", "2", "3"});
    ASSERT_EQ(poz->Srodki().GetCount(), 2) << "two uses of a symbol without a catalogue index";
    DodajSrodek({"M", "0000150", "Płytka", "050", "1", "1"});
    ASSERT_EQ(poz->Srodki().GetCount(), 3);
    TPozSrodek* plytka = poz->Srodki().GetItem(3);
    // Typing it again while adding cancels the add and stands on the use.
    ed.Rozpocznij(rwSrodek, plytka, 0, 1);
    Wpisz("M");
    Wpisz("0000150");
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(ed.Obiekt(), plytka);
    EXPECT_EQ(widok.usuniete, 1);
    EXPECT_EQ(poz->Srodki().GetCount(), 3);
}

TEST_F(KosztEdytorTrescTest, AuxiliaryMaterialsLineAndBack) {
    DodajSrodek({"M", "%R", "4,5"});
    EXPECT_EQ(poz->MaterPom().Typ(), TMaterPom::kOdR);
    EXPECT_NEAR(static_cast<double>(poz->MaterPom().Stawka()), 0.045, 1e-9);
    EXPECT_EQ(ed.Obiekt(), &poz->MaterPom());
    EXPECT_EQ(OstatniaKopia(), "Dopisanie " + "środka"_cp);
    // A second auxiliary line moves to the first one.
    ed.Rozpocznij(rwSrodek, poz, 0, 1);
    Wpisz("M");
    Wpisz("%M");
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(ed.Obiekt(), &poz->MaterPom());
    // The line given a material symbol becomes a resource use.
    ed.Rozpocznij(rwMaterPom, &poz->MaterPom(), 0, 0);
    EXPECT_EQ(ed.Wartosc(2), "%R");
    EXPECT_EQ(ed.Wartosc(5), "4,500");
    Wpisz("M");
    Wpisz("0000150");
    EXPECT_EQ(ed.RodzajEdytowany(), rwSrodek);
    while (ed.Pracuje()) Wpisz(widok.tekst.empty() ? "1" : widok.tekst);
    EXPECT_EQ(poz->MaterPom().Typ(), TMaterPom::kBrak);
    ASSERT_EQ(poz->Srodki().GetCount(), 1);
    EXPECT_EQ(poz->Srodki().GetItem(1)->Srodek()->Symbol(), kPlytka);
}

TEST_F(KosztEdytorTrescTest, CataloguePriceFromTheFirstListsElseTheSecond) {
    struct Przypadek {
        Extended pierwszy, drugi;
        const char* cena;
    };
    for (const auto& p : {Przypadek{5, 7.5L, "5,00"}, Przypadek{0, 7.5L, "7,50"}, Przypadek{0, 0, "0,00"}}) {
        ma1.ceny.clear();
        ma2.ceny.clear();
        Cenniki(p.pierwszy, p.drugi);
        ed.Rozpocznij(rwSrodek, poz, 0, 1);
        Wpisz("M");
        Wpisz("0000150");
        EXPECT_EQ(ed.Wartosc(6), p.cena);
        ed.Przerwij();
    }
}

TEST_F(KosztEdytorTrescTest, UnitChangeConvertsThePriceAndATypedPriceIsOffered) {
    Cenniki(10, 0);
    DodajSrodek({"M", "0000150", "Płytka", "050", "2", "10"});
    TPozSrodek* u = poz->Srodki().GetItem(1);
    ed.Rozpocznij(rwSrodek, u, 4, 0);
    ASSERT_EQ(ed.Pole(), 4);
    Wpisz("055");  // per 100 m2
    EXPECT_EQ(ed.Wartosc(6), "1000,00");
    ed.Przerwij();
    const int przed = katalog.cenyWlasne;
    ed.Rozpocznij(rwSrodek, u, 6, 0);
    Wpisz("12,40");
    EXPECT_FALSE(ed.Pracuje());
    // The write replaces the use: look it up again.
    u = nullptr;
    for (int i = 1; i <= poz->Srodki().GetCount(); ++i)
        if (TPozSrodek* x = poz->Srodki().GetItem(i); x->Srodek() && x->Srodek()->Symbol().rfind("0000150", 0) == 0)
            u = x;
    ASSERT_NE(u, nullptr);
    EXPECT_NEAR(static_cast<double>(u->CenaT()->Cena()), 12.40, 1e-9);
    EXPECT_EQ(katalog.cenyWlasne, przed + 1);
    EXPECT_EQ(OstatniaKopia(), "Modyfikacja " + "środka"_cp);
}

// F10 at a resource price takes the price lists' price; taken, it is no typed price, so the
// own-price question does not follow.
TEST_F(KosztEdytorTrescTest, F10AtThePriceTakesTheListPriceAsNotTyped) {
    Cenniki(10, 0);
    DodajSrodek({"M", "0000150", "Płytka"_cp, "050", "2", "12,40"});
    TPozSrodek* u = poz->Srodki().GetItem(1);
    const int przed = katalog.cenyWlasne;
    ed.Rozpocznij(rwSrodek, u, 6, 0);
    widok.tekst = "99";
    ASSERT_TRUE(ed.KlawiszF10());
    EXPECT_EQ(ed.Pole(), 6) << "the field is shown again";
    EXPECT_EQ(widok.tekst, "10,00");
    EXPECT_FALSE(ed.CenaZmieniona);
    ed.NastepnePole(true);
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(katalog.cenyWlasne, przed);
    EXPECT_NEAR(static_cast<double>(poz->Srodki().GetItem(1)->CenaT()->Cena()), 10.0, 1e-9);
}

TEST_F(KosztEdytorTrescTest, NormQuantityIsWrittenInTheNormUnit) {
    // The position's norm is per 100 m2 while its values are per m2.
    M2Na100M2();
    DodajSrodek({"R", "Robotnik", "149", "2,5", "25"});
    ASSERT_EQ(poz->Srodki().GetCount(), 1);
    EXPECT_NEAR(static_cast<double>(poz->Srodki().GetItem(1)->IloscNor()), 250.0, 1e-9);
}

TEST_F(KosztEdytorTrescTest, MeasurementLines) {
    ed.Rozpocznij(rwSkladnik, poz, 0, 1);
    EXPECT_EQ(ed.Wartosc(1), "1");
    Wpisz("1");
    Wpisz("Ściana");
    EXPECT_EQ(ed.PodpowiedzWyniku("2*3,5"), "Podaj wyliczenie wartości składnika  (bieżący wynik: 7)"_cp);
    EXPECT_EQ(ed.PodpowiedzWyniku("2*("),
              "Podaj wyliczenie wartości składnika  (bieżący wynik: ??"
              "?)"_cp);
    widok.tekst = "2*(";
    EXPECT_THROW(ed.NastepnePole(true), EAbort);
    ASSERT_TRUE(ed.Pracuje()) << "a bad formula is refused";
    ASSERT_EQ(widok.odrzucone.size(), 1u);
    EXPECT_NE(widok.odrzucone[0], " ");
    Wpisz("2*3,5");
    ASSERT_FALSE(ed.Pracuje());
    ASSERT_EQ(poz->Skladniki().GetCount(), 1);
    TSkladnik* linia = poz->Skladniki().GetItem(1);
    EXPECT_EQ(linia->getTekst(), "2*3,5");
    EXPECT_NEAR(static_cast<double>(linia->getWartosc()), 7.0, 1e-9);
    EXPECT_EQ(OstatniaKopia(), "Dopisanie " + "składnika obmiaru"_cp);
    // The next line proposes the following number; typing a taken one moves to that line.
    ed.Rozpocznij(rwSkladnik, linia, 0, 1);
    EXPECT_EQ(ed.Wartosc(1), "2");
    Wpisz("1");
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(ed.Obiekt(), linia);
}

TEST_F(KosztEdytorTrescTest, OneOffCostsAndWorksPrice) {
    DodajSrodek({"S", "148010", "Koparka", "2", "100"});
    TPozSrodek* u = poz->Srodki().GetItem(1);
    // One-off costs hang on equipment in "020".
    TPozSrodek* kjs = poz->Srodki().DodajWymien(nullptr, kTypSprzet, "148010", "Koparka", "020", 10, -1, true, false,
                                                TCennikiSrodkow{});
    ASSERT_NE(kjs, u);
    ed.Rozpocznij(rwSrPozKjs, kjs, 0, 0);
    EXPECT_EQ(ed.AktywnePola(), (std::set<int>{1, 2, 3, 4, 5}));
    for (const char* w : {"100", "20", "30", "5", "25"}) Wpisz(w);
    ASSERT_FALSE(ed.Pracuje());
    EXPECT_NEAR(static_cast<double>(kjs->Srodek()->Kjs().Montaz()), 100.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(kjs->Srodek()->Kjs().Transp2()), 5.0, 1e-9);
    EXPECT_EQ(kjs->getOdleglosc(), 25);
    // In a bill of quantities only the distance is edited.
    k().setTrybPrzedmiar(true);
    ed.Rozpocznij(rwSrPozKjs, kjs, 0, 0);
    EXPECT_EQ(ed.AktywnePola(), (std::set<int>{5}));
    EXPECT_EQ(ed.Wartosc(1), "");
    Wpisz("40");
    EXPECT_EQ(kjs->getOdleglosc(), 40);
    EXPECT_NEAR(static_cast<double>(kjs->Srodek()->Kjs().Montaz()), 100.0, 1e-9);
    k().setTrybPrzedmiar(false);
    // The works price is typed per m2 and kept per the norm unit (100 m2).
    M2Na100M2();
    ed.Rozpocznij(rwPozCR, &poz->getCena(), 0, 0);
    // F10: the works price list's 12,50 per 100 m2, per m2 (four decimals for unit type 1).
    widok.tekst.clear();
    ASSERT_TRUE(ed.KlawiszF10());
    EXPECT_EQ(widok.tekst, "0,1250");
    Wpisz("12,50");
    EXPECT_NEAR(static_cast<double>(poz->getCena().Cena()), 1250.0, 1e-9);
    EXPECT_EQ(OstatniaKopia(), "Modyfikacja " + "ceny robót"_cp);
}

TEST_F(KosztEdytorTrescTest, CancellingTheFirstResourceOfANewPositionRemovesIt) {
    ed.Rozpocznij(rwSrodek, poz, 0, 1);
    prompter.answers = {mrAnuluj};
    ed.Anuluj();
    EXPECT_TRUE(ed.Pracuje()) << "Anuluj keeps the edit";
    prompter.answers = {mrOk};
    ed.Anuluj();
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(grupa->Pozycje().SzukajNumeru(10, nullptr), nullptr);
    // A position with content loses nothing when an add at its top is cancelled.
    TPozycja* druga = PozycjaNormy(20);
    poz = druga;
    DodajSrodek({"R", "Robotnik", "149", "1", "25"});
    prompter.boxes.clear();
    ed.Rozpocznij(rwSrodek, druga, 0, 1);
    ed.Anuluj();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(grupa->Pozycje().SzukajNumeru(20, nullptr), druga);
}

// The F4 choice of each content field, and a picker offered only while its window exists.
TEST_F(KosztEdytorTrescTest, ChoiceOfEachResourceField) {
    struct Przypadek {
        int pole;
        bool bezWybieraka, zWybierakiem;
        std::string opis;
    };
    const Przypadek przypadki[] = {
        {1, true, true, "typu środka"_cp},
        {2, false, true, "symbolu środka"_cp},
        {3, false, true, "innego symbolu"},
        {4, true, true, "jednostki miary"},
        {5, false, false, ""},
        {6, false, false, ""},
    };
    for (bool zarejestrowany : {false, true}) {
        widok.wybieraki = zarejestrowany ? std::set<char>{'M'} : std::set<char>{};
        ed.Rozpocznij(rwSrodek, poz, 0, 1);
        Wpisz("M");
        Wpisz("0000050");  // not in the catalogue: field 3 offers another symbol
        for (const auto& p : przypadki) {
            ed.ZamknijPole(false);
            ed.UstawPole(p.pole, false);
            const bool oczekiwane = zarejestrowany ? p.zWybierakiem : p.bezWybieraka;
            EXPECT_EQ(ed.MoznaWybrac(), oczekiwane) << p.pole << " " << zarejestrowany;
            EXPECT_EQ(ed.OpisWyboru(), oczekiwane ? p.opis : std::string()) << p.pole;
        }
        ed.Przerwij();
    }
    // Field 3's choice goes back to the symbol and opens the materials picker on it.
    widok.wybieraki = {'M'};
    ed.Rozpocznij(rwSrodek, poz, 0, 1);
    Wpisz("M");
    Wpisz("0000050");
    ASSERT_EQ(ed.Pole(), 3);
    ed.Wybierz();
    EXPECT_EQ(ed.Pole(), 2);
    EXPECT_EQ(widok.otwarty, "M:0000050");
    EXPECT_TRUE(ed.PodOknem);
    // The picker's choice goes into the symbol and is checked like a typed one.
    widok.klawisze.clear();
    ed.PoWyborze('M', "0000150");
    EXPECT_FALSE(ed.PodOknem);
    EXPECT_EQ(widok.tekst, "0000150");
    EXPECT_EQ(widok.klawisze, std::vector<int>{kKlawiszEnter});
    ed.Przerwij();
    // Type letters and units are lists.
    ed.Rozpocznij(rwSrodek, poz, 0, 1);
    ed.Wybierz();
    EXPECT_EQ(widok.lista.Pozycje.size(), 3u);
    EXPECT_EQ(widok.lista.DlugoscKlucza, 1);
    ed.Przerwij();
}

TEST_F(KosztEdytorTrescTest, PositionSymbolPickersAndTheCpvName) {
    poz->setSymbol2("WLASNY-1");
    widok.wybieraki = {' ', 'C'};
    ed.Rozpocznij(rwPozycja, poz, 3, 0);
    ASSERT_TRUE(ed.WlasnySymbol);
    EXPECT_TRUE(ed.MoznaWybrac());
    // An own symbol that is neither a basis text nor an exchange symbol: the balloon.
    widok.tekst = "ZLE";
    ed.Wybierz();
    ASSERT_FALSE(widok.odrzucone.empty());
    EXPECT_EQ(widok.odrzucone.back(), "Nieznany symbol katalogu / normy !");
    EXPECT_EQ(widok.otwarty, "");
    // A symbol picked while the position has an own symbol drops it and takes the picker's letter.
    katalog.ath["ATH-1"] = kNorma;
    widok.tekst = "ATH-1";
    ed.Wybierz();
    EXPECT_EQ(widok.otwarty, " :" + kNorma);
    ed.PoWyborze('C', kNorma);
    EXPECT_FALSE(ed.WlasnySymbol);
    EXPECT_EQ(ed.Wartosc(2), "C");
    EXPECT_EQ(widok.tekst, kNorma);
    ed.Przerwij();
    // Without the composite picker a composite letter offers no symbol choice.
    widok.wybieraki = {};
    ed.Rozpocznij(rwPozycja, poz, 3, 0);
    EXPECT_FALSE(ed.MoznaWybrac());
    ed.Przerwij();
    // The CPV dictionary: offered only while it exists; its choice names the group.
    ed.Rozpocznij(rwGrupa, grupa, 2, 0);
    EXPECT_FALSE(ed.MoznaWybrac());
    widok.slownikCPV = true;
    EXPECT_EQ(ed.OpisWyboru(), "kodu i nazwy CPV");
    widok.tekst = "CPV 45000000-7: Roboty budowlane";
    ed.Wybierz();
    EXPECT_EQ(widok.kodCPV, "45000000-7");
    ed.PoWyborzeCPV("45100000-8", "Przygotowanie terenu pod budowę"_cp);
    EXPECT_EQ(widok.tekst, "CPV 45100000-8: " + NaKodWewn2("Przygotowanie terenu pod budowę"_cp));
    ed.Przerwij();
}

// The coefficients dialog works on a copy; its answer reaches the position at the commit.
TEST_F(KosztEdytorTrescTest, CoefficientsEnteredReachThePositionAtTheCommit) {
    poz->WspRMS().setWsp(1, 1.2L);
    ed.Rozpocznij(rwPozycja, poz, 7, 0);
    ASSERT_TRUE(ed.PoleRMS());
    ed.WspolczynnikiRMS();
    ASSERT_NE(ed.Wspolczynniki(), nullptr);
    EXPECT_NEAR(ed.Wspolczynniki()->getWsp(1), 1.2, 1e-6) << "a copy of the position's coefficients";
    auto odpowiedz = TWspRMS::CreateKopia(nullptr, *ed.Wspolczynniki());
    odpowiedz->setWsp(2, 1.5L);
    ed.PoWspolczynnikach(std::move(odpowiedz));
    EXPECT_NEAR(poz->WspRMS().getWsp(2), 1.0, 1e-6) << "nothing written before the commit";
    Wpisz("3");
    ASSERT_FALSE(ed.Pracuje());
    EXPECT_NEAR(poz->WspRMS().getWsp(1), 1.2, 1e-6);
    EXPECT_NEAR(poz->WspRMS().getWsp(2), 1.5, 1e-6);
}

}  // namespace
}  // namespace lurax
