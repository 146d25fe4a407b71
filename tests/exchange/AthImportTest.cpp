// Importing ATH files into a new estimate, and the round trip estimate -> file -> estimate.
#include "AthKosztorysy.h"
#include "AthPorownanie.h"
#include "AthTestUtil.h"

#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Pula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

namespace lurax::testing {
namespace {

std::string U(const std::string& cp) { return ToUtf8(cp); }

std::vector<std::string> Komunikaty(const TPlikATH& f) {
    std::vector<std::string> w;
    for (const std::string& k : f.Komunikaty) w.push_back(U(k));
    return w;
}

TEST(AthImport, TheSampleFile) {
    TPlikATH f;
    f.Wczytaj(Fixture("ofertowy.ath"));
    TWermat2 k;
    f.DoKosztorysu(k);
    EXPECT_EQ(U(k.Nazwy().getPole(1)), "Remont szkoły");
    EXPECT_EQ(U(k.Nazwy().getPole(7)), "Gmina Zielona");
    EXPECT_EQ(U(k.ParamWydruku().getTekst(3)), "Jan Kosztorysant");
    EXPECT_TRUE(k.JestT());
    EXPECT_TRUE(k.getFlagi(TWermat2::kFlagaATH));
    EXPECT_TRUE(k.getBezZaokraglen());
    EXPECT_EQ(k.getTypJednostek(), 1);
    EXPECT_FALSE(k.getTrybPrzedmiar());
    EXPECT_EQ(k.Wartosci().athWartosc, 12345.67L);
    const TPoziomyCen& p = k.getPoziomyCen();
    EXPECT_TRUE(p.getStan(TPoziomyCen::kBylyUstalone));
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaR)), 25.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-6);
    EXPECT_FLOAT_EQ(p.NarzutyKo().getStawka(), 0.65f);
    EXPECT_EQ(p.NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_EQ(p.NarzutyZysk().getOdCzego(), kOdR | kOdS | kOdKo);

    ASSERT_EQ(k.Grupy().GetCount(), 3);
    EXPECT_EQ(k.Grupy().Grupa(3)->getSymbolPelny(), "1.1.1");
    TPozycjeRO& poz = k.getPozycje();
    ASSERT_EQ(poz.GetCount(), 5);
    auto P = [&](int i) { return static_cast<TPozycja*>(poz.GetItem(i)); };
    EXPECT_EQ(P(3)->Numer(), 30);
    TPozycja& a = *P(1);
    EXPECT_EQ(U(a.Symbol2()), "KNR 2-01 0310-01");
    EXPECT_EQ(a.SJM(), "060");
    EXPECT_NEAR(static_cast<double>(a.IloscNor()), 12.5, 1e-12);  // the lines never replace the quantity read
    EXPECT_FLOAT_EQ(a.WspRMS().getWsp(1), 1.2f);
    EXPECT_EQ(a.MaterPom().Typ(), TMaterPom::kOdR);
    ASSERT_EQ(a.Skladniki().GetCount(), 4);
    EXPECT_EQ(U(a.Skladniki().GetItem(1)->Nazwa()), "Wykop pod fundament");
    EXPECT_EQ(a.Skladniki().GetItem(1)->Wzor(), "2,5*(3+2)");
    EXPECT_EQ(a.Skladniki().GetItem(2)->Wzor(), "50/100");
    EXPECT_EQ(a.Skladniki().GetItem(3)->Wzor(), "7,5");
    EXPECT_EQ(U(a.Skladniki().GetItem(3)->Nazwa()), "wymiar a*b");
    EXPECT_EQ(a.Skladniki().GetItem(4)->Numer(), 4);
    // Labour read twice became one use; the merge is reported.
    ASSERT_EQ(a.Srodki().GetCount(), 3);
    EXPECT_EQ(a.Srodki().GetItem(1)->IloscNor(), 3.5L);

    TPozycja& b = *P(2);
    EXPECT_FLOAT_EQ(b.WspRMS().getWsp(2), 1.1f);  // the norm correction joins the multipliers
    EXPECT_TRUE(b.getCena().Aktywna());
    EXPECT_EQ(b.getCena().Cena(), 350.25L);
    TPozycja& r = *P(3);
    EXPECT_EQ(r.Symbol(), "48000 ");
    ASSERT_NE(r.Rusztowanie(), nullptr);
    ASSERT_EQ(r.Rusztowanie()->GetCount(), 1);
    EXPECT_EQ(&r.Rusztowanie()->GetItem(1)->Pozycja(), &b);
    EXPECT_FLOAT_EQ(r.Rusztowanie()->GetItem(1)->SkladZespolu, 2);
    EXPECT_FLOAT_EQ(r.Rusztowanie()->GetItem(1)->WspPrzestoju, 0.8f);
    TPozycja& t = *P(4);
    EXPECT_EQ(t.Typ(), kTypSprzet);
    EXPECT_EQ(t.SJM(), "020");
    EXPECT_NEAR(static_cast<double>(t.IloscNor()), 3, 1e-12);
    EXPECT_EQ(U(t.getNazwa()), "Samochód skrzyniowy");
    TSrodek& kjs = *t.Srodki().GetItem(1)->Srodek();
    EXPECT_EQ(t.Srodki().GetItem(1)->getOdleglosc(), 23);
    EXPECT_EQ(kjs.Kjs().Montaz(), 12);
    EXPECT_EQ(kjs.Kjs().Zalad(), 8);
    EXPECT_EQ(kjs.Kjs().Transp1(), 20);  // 40 for 20 km is 20 for the first 10
    EXPECT_EQ(kjs.Kjs().Transp2(), 7.5L);
    TPozycja& m = *P(5);
    EXPECT_EQ(m.Typ(), kTypMaterial);
    EXPECT_EQ(m.SJM(), "033");
    EXPECT_EQ(U(m.getNazwa()), "Przewóz cementu - Cement portlandzki");
    EXPECT_EQ(m.Srodki().GetItem(1)->CenaT()->Cena(), 99.5L);

    const std::vector<std::string> oczekiwane = {
        "Pominięte (nierozpoznane) narzuty: Narzut tajemniczy",
        "Podejrzana wartość w wierszu 75: ce=... - spacja zamiast znaku tabulacji?",
        "Pominięto indywidualne narzuty dla 3. grupy: Zysk grupy",
        "gr:1 poz: 10 - Pominięto nieprawidłowy środek",
        "gr:1 poz: 10 - Pominięto nieznany rodzaj środka (Coś innego)",
        "gr:1 poz: 10 - Pominięto kolejne nakłady pomocnicze (poza pierwszym: %R)",
        "gr:1 poz: 10 - Poprawiono/zsumowano powtarzające się nakłady w pozycji (R)",
        // What was skipped leaves the estimate short of the file's value, by far more than
        // rounding could make: rounding is not named.
        "Wartość kosztorysu 5532,06 różni się od podanej w pliku (12345,67)",
    };
    EXPECT_EQ(Komunikaty(f), oczekiwane);
    // A second import of the same object keeps the reading messages and gives its own once.
    TWermat2 k2;
    f.DoKosztorysu(k2);
    EXPECT_EQ(Komunikaty(f), oczekiwane);
}

// Labour resources of a file share one symbol whatever their trade or rate: two rates of
// "robocizna" and another trade in one item stay three uses, each at its own rate; only the
// same resource at the same rate read twice is summed. The money holds to the grosz in the
// estimate and through the file written from it.
TEST(AthImport, LabourAtTwoRatesKeepsBothRates) {
    TPlikATH f;
    Czytaj(f,
           "[KOSZTORYS ATHENASOFT]\nopn=0\t0\t0\nwk=0\n[NARZUTY NORMA 1]\nna=VAT\nwa=23\n"
           "[RMS ZEST 1]\nty=R\nna=robocizna\njm=r-g\t149\nce=28.00\n"
           "[RMS ZEST 2]\nty=R\nna=robocizna\njm=r-g\t149\nce=31.00\n"
           "[RMS ZEST 3]\nty=R\nna=Cieśla\njm=r-g\t149\nce=30.00\n"
           "[RMS ZEST 4]\nty=R\nna=robocizna\njm=r-g\t149\nce=28\n"
           "[RMS ZEST 5]\nty=M\nna=Cement\nid=1904011\njm=kg\t033\nce=0.50\n"
           "[ELEMENT 1]\nna=Roboty\n[POZYCJA]\nna=Mur\npd=\tKNR 2-02\t0101-01\nob=10\njm=m3\t060\n"
           "[RMS 1]\nnz=2\n[RMS 2]\nnz=3\n[RMS 3]\nnz=1\n[RMS 4]\nnz=0.5\n[RMS 5]\nnz=100\n");
    TWermat2 k;
    f.DoKosztorysu(k);
    ASSERT_EQ(k.getPozycje().GetCount(), 1);
    const TPozycja& p = *static_cast<TPozycja*>(k.getPozycje().GetItem(1));
    std::vector<std::string> uzycia;
    for (int i = 1; i <= p.Srodki().GetCount(); ++i) {
        const TPozSrodek& u = *p.Srodki().GetItem(i);
        std::ostringstream o;
        o << U(ZKoduWewn(u.Srodek()->Nazwa())) << " " << static_cast<double>(u.IloscNor()) << " x "
          << static_cast<double>(u.CenaT()->Cena());
        uzycia.push_back(o.str());
    }
    std::sort(uzycia.begin(), uzycia.end());
    EXPECT_EQ(uzycia, (std::vector<std::string>{"Cement 100 x 0.5", "Cieśla 1 x 30", "robocizna 2.5 x 28",
                                                "robocizna 3 x 31"}));
    EXPECT_EQ(Komunikaty(f),
              std::vector<std::string>{"gr:1 poz: 10 - Poprawiono/zsumowano powtarzające się nakłady w pozycji (R)"});
    const TPieniadze a = Pieniadze(k, false);
    // 10 x (2.5 x 28 + 3 x 31 + 1 x 30 + 100 x 0.50) = 2430, VAT 23 % of it 558.90
    EXPECT_TRUE(DoGrosza(a.Netto, 2430)) << static_cast<double>(a.Netto);
    EXPECT_TRUE(DoGrosza(a.Brutto, 2988.90L)) << static_cast<double>(a.Brutto);
    TPlikATH e, i;
    auto cel = PrzezPlik(k, e, i);
    std::vector<Extended> stawki;
    for (const auto& r : e.Zasoby)
        if (r->Typ == kAthR) stawki.push_back(r->Cena);
    std::sort(stawki.begin(), stawki.end());
    EXPECT_EQ(stawki, (std::vector<Extended>{28, 30, 31}));
    PorownajKwotyDoGrosza(a, Pieniadze(*cel, false), "through the file");
}

// The import builds the estimate in runs of the object pool: every object it makes must go
// with the estimate, or its run stays taken for the life of the process.
TEST(AthImport, TheImportedEstimateGivesBackItsRuns) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    TPlikATH f;
    f.Wczytaj(Fixture("ofertowy.ath"));
    const std::size_t wUzyciu = pula::StanBiegow().WUzyciu;
    {
        TWermat2 k;
        f.DoKosztorysu(k);
        const std::size_t poPierwszym = pula::StanBiegow().WUzyciu;
        EXPECT_GT(poPierwszym, wUzyciu);
        // Imported again over itself: the first import's objects go at the clearing.
        f.DoKosztorysu(k);
        EXPECT_EQ(pula::StanBiegow().WUzyciu, poPierwszym);
        EXPECT_EQ(U(k.Nazwy().getPole(1)), "Remont szkoły");
    }
    EXPECT_EQ(pula::StanBiegow().WUzyciu, wUzyciu);
}

TEST(AthImport, FilesWithoutValuesOrNames) {
    TPlikATH f;
    Czytaj(f, "[KOSZTORYS ATHENASOFT]\nwk=0\n[RMS ZEST 1]\nty=M\nna=M\nce=0\n[POZYCJA]\nna=P\nob=2\n");
    f.NazwaPliku = "przedmiar";
    TWermat2 k;
    k.getPoziomyCen().setStawka(TPoziomyCen::kStawkaVAT, 0.08L);
    f.DoKosztorysu(k);
    EXPECT_TRUE(k.getTrybPrzedmiar());
    EXPECT_EQ(k.getPoziomyCen().getStawka(TPoziomyCen::kStawkaVAT), 0);  // as Clear left it
    EXPECT_FALSE(k.getPoziomyCen().getStan(TPoziomyCen::kBylyUstalone));
    EXPECT_EQ(k.Nazwy().getPole(1), "przedmiar");
}

TEST(AthImport, GroupsNestedTooDeep) {
    std::string t;
    for (int n = 1; n <= 8; ++n) t += "[ELEMENT " + std::to_string(n) + "]\nna=G" + std::to_string(n) + "\n";
    t += "[POZYCJA]\nna=P\n";
    TPlikATH f;
    Czytaj(f, t);
    TWermat2 k;
    f.DoKosztorysu(k);
    ASSERT_EQ(k.Grupy().GetCount(), 6);
    TGrupa& g = *k.Grupy().Grupa(6);
    EXPECT_EQ(g.getNazwa(), "G6\r\nG7\r\nG8");
    EXPECT_EQ(g.Nadrzedna(), k.Grupy().Grupa(5));
    EXPECT_EQ(g.Pozycje().GetCount(), 1);
    EXPECT_EQ(Komunikaty(f),
              std::vector<std::string>{"Podgrupy powyżej 5. poziomu zagnieżdżenia umieszczono na poziomie 5."});
}

std::vector<std::string> NazwyGrup(TWermat2& k) {
    std::vector<std::string> w;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        const TGrupa& g = *k.Grupy().Grupa(i);
        w.push_back(std::to_string(g.getPoziom()) + ":" + (g.BrakNazwy() ? "-" : U(ZKoduWewn(g.getNazwa()))));
    }
    return w;
}

// Levels 9 and 70 after level 1: the levels the file skips are nameless, the folded groups
// keep only the names the file gave (no group holds items beside subgroups, which the format
// would move into a subgroup of their own), and a second trip through the file keeps both the tree
// and the money of every price kind (a fixed price, labour, material and equipment).
TEST(AthRoundTrip, FoldedLevelsKeepTheFilesNames) {
    TPlikATH f;
    Czytaj(f,
           "[KOSZTORYS ATHENASOFT]\nopn=0\t0\t0\nwk=1\n[NARZUTY NORMA 1]\nna=VAT\nwa=23\n"
           "[RMS ZEST 1]\nty=R\nna=Robotnik\nid=999\njm=r-g\t149\nce=31.37\n"
           "[RMS ZEST 2]\nty=M\nna=Cement\nid=1904011\njm=kg\t033\nce=0.47\n"
           "[RMS ZEST 3]\nty=S\nna=Betoniarka\nid=00100\njm=m-g\t148\nce=12.13\n"
           "[ELEMENT 1]\nna=Jeden\n"
           "[ELEMENT 9]\nna=Dziewięć\n[POZYCJA]\nna=P9\npd=\tKNR 2-01\t0310-02\nob=2.5\njm=m3\t060\nop=0\n"
           "[RMS 1]\nnz=1.23\n[RMS 2]\nnz=10.5\n[RMS 3]\nnz=0.33\n"
           "[ELEMENT 70]\nna=Siedemdziesiąt\n[POZYCJA]\nna=P70\npd=\tKNR 2-01\t0310-03\nob=3\njm=m3\t060\nop=1\n"
           "cj=30.33\n"
           "[ELEMENT 2]\nna=Dwa\n[POZYCJA]\nna=P1\npd=\tKNR 2-01\t0310-01\nob=1\njm=m3\t060\nop=1\ncj=10.07\n"
           "[POZYCJA]\nna=P2\npd=\tKNR 2-01\t0310-04\nob=1\njm=m3\t060\nop=1\ncj=1.01\n");
    TWermat2 k;
    f.DoKosztorysu(k);
    const std::vector<std::string> drzewo{"0:Jeden",          "1:-",  "2:-", "3:-", "4:-", "5:Dziewięć",
                                          "5:Siedemdziesiąt", "1:Dwa"};
    EXPECT_EQ(NazwyGrup(k), drzewo);
    const std::vector<std::string> k1 = Komunikaty(f);
    EXPECT_NE(std::find(k1.begin(), k1.end(), "Poziom grupy 70 zmniejszono do 64."), k1.end());
    TPlikATH e, i;
    auto cel = PrzezPlik(k, e, i);
    EXPECT_EQ(NazwyGrup(*cel), drzewo);
    for (const auto& g : e.Grupy) EXPECT_EQ(g->Nazwa.find("BRAK"), std::string::npos) << U(g->Nazwa);
    const TPieniadze a = Pieniadze(k, false), b = Pieniadze(*cel, false);
    // 10.07 + 2.5 x (1.23 x 31.37 + 10.5 x 0.47 + 0.33 x 12.13) + 3 x 30.33 + 1.01
    EXPECT_TRUE(DoGrosza(a.Netto, 220.88L)) << static_cast<double>(a.Netto);
    PorownajKwotyDoGrosza(a, b, "second trip");
}

// An item without a symbol has no basis to write: it comes back without a second symbol,
// and the project's quoted-printable file keeps its one group and item through two trips.
TEST(AthRoundTrip, AnItemWithoutSymbolGetsNoBasis) {
    TPlikATH f;
    f.Wczytaj(Fixture("qp.ath"));
    TWermat2 k;
    f.DoKosztorysu(k);
    TPlikATH e, i;
    auto raz = PrzezPlik(k, e, i);
    ASSERT_EQ(e.Pozycje.size(), 1u);
    EXPECT_EQ(e.Pozycje[0]->Pozycja, "");
    EXPECT_EQ(e.Tekst().find("KNR"), std::string::npos);
    TPlikATH e2, i2;
    auto dwa = PrzezPlik(*raz, e2, i2);
    for (TWermat2* w : {&k, raz.get(), dwa.get()}) {
        EXPECT_EQ(NazwyGrup(*w), std::vector<std::string>{"0:Grupa±ę"});
        ASSERT_EQ(w->getPozycje().GetCount(), 1);
        EXPECT_EQ(static_cast<TPozycja*>(w->getPozycje().GetItem(1))->Symbol2(), "");
    }
}

// Every ATH sample of the project imported, exported and imported again, twice: the first
// trip may give items beside subgroups a subgroup of their own (the format has no other
// place for them), after that the tree stays as it is, item for item, and so does the money
// of every group to the grosz.
TEST(AthRoundTrip, EverySampleKeepsItsTreeAndMoney) {
    std::vector<std::string> probki;
    for (const auto& plik : std::filesystem::directory_iterator(std::string(LURAX_FIXTURES_DIR) + "/ath")) {
        if (plik.path().extension() != ".ath") continue;
        const std::string nazwa = plik.path().filename().string();
        probki.push_back(nazwa);
        TPlikATH f;
        f.Wczytaj(plik.path().string());
        TWermat2 k;
        f.DoKosztorysu(k);
        TPlikATH e, i, e2, i2;
        auto raz = PrzezPlik(k, e, i);
        auto dwa = PrzezPlik(*raz, e2, i2);
        int grupyZPozycjamiObok = 0;
        for (int g = 1; g <= k.Grupy().GetCount(); ++g)
            grupyZPozycjamiObok +=
                k.Grupy().Grupa(g)->getPodGrupy(0).GetCount() > 0 && k.Grupy().Grupa(g)->Pozycje().GetCount() > 0;
        EXPECT_EQ(raz->Grupy().GetCount(), k.Grupy().GetCount() + grupyZPozycjamiObok) << nazwa;
        if (grupyZPozycjamiObok == 0) {
            EXPECT_EQ(NazwyGrup(*raz), NazwyGrup(k)) << nazwa;
        }
        EXPECT_EQ(NazwyGrup(*dwa), NazwyGrup(*raz)) << nazwa;
        for (TWermat2* w : {raz.get(), dwa.get()})
            EXPECT_EQ(w->getPozycje().GetCount(), k.getPozycje().GetCount()) << nazwa;
        PorownajKwotyDoGrosza(Pieniadze(k, true), Pieniadze(*raz, false), nazwa + ", first trip");
        PorownajKwotyDoGrosza(Pieniadze(*raz, false), Pieniadze(*dwa, false), nazwa + ", second trip");
    }
    EXPECT_NE(std::find(probki.begin(), probki.end(), "qp.ath"), probki.end());
}

// The groups come without symbols: siblings are numbered in file order from 1, past 9, each
// level on its own, and folding a level too deep leaves the numbers without gaps.
TEST(AthImport, GroupSymbolsNumberSiblings) {
    std::string t;
    for (int g = 1; g <= 11; ++g) {
        t += "[ELEMENT 1]\nna=G" + std::to_string(g) + "\n";
        for (int p = 1; p <= (g == 11 ? 12 : 1); ++p) t += "[ELEMENT 2]\nna=P\n[POZYCJA]\nna=x\n";
    }
    for (int n = 3; n <= 7; ++n) t += "[ELEMENT " + std::to_string(n) + "]\nna=D\n";
    t += "[POZYCJA]\nna=y\n";
    TPlikATH f;
    Czytaj(f, t);
    TWermat2 k;
    f.DoKosztorysu(k);
    std::vector<std::string> symbole;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        const TGrupa& g = *k.Grupy().Grupa(i);
        if (g.getPoziom() == 0 || g.getSymbolPelny().rfind("11.", 0) == 0) symbole.push_back(g.getSymbolPelny());
    }
    EXPECT_EQ(symbole,
              (std::vector<std::string>{
                  "1",    "2",    "3",     "4",     "5",     "6",       "7",         "8",           "9",
                  "10",   "11",   "11.1",  "11.2",  "11.3",  "11.4",    "11.5",      "11.6",        "11.7",
                  "11.8", "11.9", "11.10", "11.11", "11.12", "11.12.1", "11.12.1.1", "11.12.1.1.1", "11.12.1.1.1.1"}));
}

TEST(AthImport, OpenCasesOfTransportAndScaffolding) {
    TPlikATH f;
    Czytaj(f,
           "[RMS ZEST 1]\nty=S\nna=Wywrotka\njm=szt\t020\nkm=5\t5\nkt=30\t0\t2\n"
           "[POZYCJA]\nna=Bez rusztowania\n"
           "[RUSZTOWANIA 0]\nna=Rusztowanie zero\nww=1\nsz=1\n"
           "[TRANSPORT]\nna=T\nob=0\n[RMS 1]\nnz=1\n");
    TWermat2 k;
    f.DoKosztorysu(k);
    TPozycja& r = *static_cast<TPozycja*>(k.getPozycje().GetItem(2));
    EXPECT_TRUE(r.Rusztowanie() == nullptr || r.Rusztowanie()->GetCount() == 0);
    TPozycja& t = *static_cast<TPozycja*>(k.getPozycje().GetItem(3));
    EXPECT_EQ(t.Srodki().GetItem(1)->Srodek()->Kjs().Transp1(), 30);
    EXPECT_EQ(Komunikaty(f), std::vector<std::string>{"gr:1 poz: 30 - Zerowa odległość transportu (Wywrotka)"});
}

// ---- Round trip

struct TStan {
    Extended R, M, Kz, S, Ko, Z, Netto, VAT, Brutto;
};

TStan Stan(TWermat2& k) {
    k.Przelicz();
    const TWartosciKosztorys& w = k.Wartosci();
    const TWartosci& a = w.WartosciWszystkie();
    return {a.Robocizna,         a.Material,   a.KosztyZakupu,      a.Sprzet, a.KosztyOgolne, a.Zysk,
            w.WartoscKosztNetto, w.WartoscVAT, w.WartoscKosztBrutto};
}

void PorownajDoGrosza(const TStan& a, const TStan& b, const std::string& opis) {
    const std::pair<const char*, std::pair<Extended, Extended>> pola[] = {
        {"R", {a.R, b.R}},           {"M", {a.M, b.M}},       {"Kz", {a.Kz, b.Kz}},
        {"S", {a.S, b.S}},           {"Ko", {a.Ko, b.Ko}},    {"Z", {a.Z, b.Z}},
        {"net", {a.Netto, b.Netto}}, {"VAT", {a.VAT, b.VAT}}, {"gross", {a.Brutto, b.Brutto}},
    };
    for (const auto& [nazwa, w] : pola)
        EXPECT_NEAR(static_cast<double>(w.first), static_cast<double>(w.second), 0.005) << opis << ": " << nazwa;
}

TEST(AthRoundTrip, TotalsToTheGrosz) {
    for (const std::uint8_t typ :
         {TWermat2::kOfertowy, TWermat2::kTradycyjny, TWermat2::kInwestorski, TWermat2::kOfertowyBezKZ}) {
        auto zrodlo = KosztorysProbny(typ);
        TPlikATH f;
        f.ZKosztorysu(*zrodlo);
        const TStan przed = Stan(*zrodlo);
        TPlikATH g;
        g.WczytajTekst("rt", f.Tekst());
        TWermat2 cel;
        g.DoKosztorysu(cel);
        const std::string opis = "kind " + std::to_string(typ);
        EXPECT_TRUE(g.Komunikaty.empty()) << opis << ": " << U(g.Komunikaty.empty() ? "" : g.Komunikaty[0]);
        PorownajDoGrosza(przed, Stan(cel), opis);
        EXPECT_FALSE(cel.Wartosci().RoznicaAth()) << opis;
        EXPECT_GT(przed.Brutto, 0) << opis;
        // Each source group against the record it became (items beside subgroups went into
        // a subgroup of their own, which its totals include).
        int rekord = 1;
        for (int i = 1; i <= zrodlo->Grupy().GetCount(); ++i) {
            TGrupa& gz = *zrodlo->Grupy().Grupa(i);
            TGrupa& gc = *cel.Grupy().Grupa(rekord);
            EXPECT_NEAR(static_cast<double>(gz.Wartosci().WartosciPozRazem().Ogolem),
                        static_cast<double>(gc.Wartosci().WartosciPozRazem().Ogolem), 0.005)
                << opis << ": group " << i;
            rekord += gz.getPodGrupy(0).GetCount() > 0 && gz.Pozycje().GetCount() > 0 ? 2 : 1;
        }
    }
}

// What the format cannot carry: each loss stays bounded, and the import's 1 % check on the
// gross value tells the user when it is not small.
TEST(AthRoundTrip, LossesTheFormatImposes) {
    struct Strata {
        const char* opis;
        std::function<void(TWermat2&)> zmien;
        double granica;  // largest gross difference
        bool roznica;    // the 1 % check fires
    } straty[] = {
        {"quantity beyond 5 decimals",
         [](TWermat2& k) { static_cast<TPozycja*>(k.getPozycje().GetItem(2))->setIloscNor(4.1234567L); }, 0.01, false},
        {"norm beyond 5 decimals",
         [](TWermat2& k) {
             static_cast<TPozycja*>(k.getPozycje().GetItem(2))->Srodki().GetItem(1)->UstawIloscNor(2.0000049L);
         },
         0.01, false},
        {"transport distance raised to 5 km",
         [](TWermat2& k) { static_cast<TPozycja*>(k.getPozycje().GetItem(4))->Srodki().GetItem(1)->setOdleglosc(23); },
         0.005, false},
        {"transport trips rounded",
         [](TWermat2& k) { static_cast<TPozycja*>(k.getPozycje().GetItem(4))->setIloscNor(2.6L); },
         0.5 * 62.5 * 1.65 * 1.12 * 0.95 * 1.23, true},  // half a trip with the overheads on S and VAT
        {"indirect costs without a common rate", [](TWermat2& k) { k.getPoziomyCen().NarzutyKo().setStawkaOdS(0.6f); },
         1e9, true},
        {"rates of a group", [](TWermat2& k) { k.Grupy().Grupa(3)->getNarzuty(1).UstawStawki(kOdR | kOdS, 0.1f); }, 1e9,
         true},
        // A fixed price carries the item's unit values, not the labour surcharge that the
        // estimate adds on its labour (R 90: 9 with Ko, Z, the final surcharge and VAT).
        {"composite item as a fixed price", [](TWermat2& k) { DodajScalona(k, 3); },
         90 * 0.1 * 1.65 * 1.12 * 0.95 * 1.23 + 0.01, false},
        {"lump sum of indirect costs", [](TWermat2& k) { k.Grupy().Grupa(1)->setKwKoszt(5); },
         5 * 1.12 * 0.95 * 1.23 + 0.01, false},
    };
    for (const Strata& s : straty) {
        auto zrodlo = KosztorysProbny(TWermat2::kOfertowy);
        s.zmien(*zrodlo);
        TPlikATH f;
        f.ZKosztorysu(*zrodlo);
        const TStan przed = Stan(*zrodlo);
        TPlikATH g;
        g.WczytajTekst("rt", f.Tekst());
        TWermat2 cel;
        g.DoKosztorysu(cel);
        const TStan po = Stan(cel);
        EXPECT_LE(std::fabs(static_cast<double>(przed.Brutto - po.Brutto)), s.granica) << s.opis;
        EXPECT_EQ(cel.Wartosci().RoznicaAth(), s.roznica)
            << s.opis << ": " << static_cast<double>(przed.Brutto) << " " << static_cast<double>(po.Brutto);
    }
}

}  // namespace
}  // namespace lurax::testing
