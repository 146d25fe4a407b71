// The money of an estimate through the ATH file and back: generated estimates of every kind
// keep net, VAT and gross to the grosz group by group, or the export names what it could not
// carry; the cases that once lost money each have their own test; an imported estimate
// reads back from its file with every value.
#include "AthKosztorysy.h"
#include "AthPorownanie.h"
#include "AthTestUtil.h"

#include "engine/Wermat2_Przelicz.h"
#include "support/GeneratorKosztorysow.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace lurax::testing {
namespace {

std::string Utf8Ath(const std::string& cp) { return ToUtf8(cp); }

TEST(AthRoundTrip, GeneratedEstimatesKeepTheirMoney) {
    int zPrzedmiarem = 0, zKwotami = 0, zwolnione = 0, zKosztami = 0, zeScalonymi = 0, bezZaokraglen = 0;
    TCechyKosztorysu razem;
    for (std::uint32_t ziarno = 1; ziarno <= 320; ++ziarno) {
        TCechyKosztorysu c;
        auto zrodlo = TGeneratorKosztorysow(ziarno, {.Wszystkie = true}).Kosztorys(&c);
        const bool bez = zrodlo->getBezZaokraglen();
        const int jednostki = zrodlo->getTypJednostek();
        TPlikATH f, g;
        auto cel = PrzezPlik(*zrodlo, f, g);
        const std::string opis = "seed " + std::to_string(ziarno) + " kind " + std::to_string(c.Typ);
        // The export leaves the estimate as it was; the import rounds as it did.
        EXPECT_EQ(zrodlo->getBezZaokraglen(), bez) << opis;
        EXPECT_EQ(zrodlo->getTypJednostek(), jednostki) << opis;
        EXPECT_EQ(cel->getBezZaokraglen(), bez) << opis;
        EXPECT_EQ(cel->getTypJednostek(), jednostki) << opis;
        // What the export could not carry reaches the other side word for word.
        for (const std::string& k : f.Komunikaty)
            EXPECT_NE(std::find(g.Komunikaty.begin(), g.Komunikaty.end(), k), g.Komunikaty.end())
                << opis << ": " << Utf8Ath(k);
        EXPECT_TRUE(f.Komunikaty.empty()) << opis << ": " << Utf8Ath(f.Komunikaty.empty() ? "" : f.Komunikaty[0]);
        EXPECT_TRUE(g.Komunikaty.empty()) << opis << ": " << Utf8Ath(g.Komunikaty.empty() ? "" : g.Komunikaty[0]);
        EXPECT_EQ(cel->getTrybPrzedmiar(), c.Przedmiar) << opis;
        EXPECT_EQ(cel->getPoziomyCen().VATzwolniony, c.VATzwolniony && !c.Przedmiar) << opis;
        PorownajKwotyDoGrosza(Pieniadze(*zrodlo, true), Pieniadze(*cel, false), opis);
        if (!c.Przedmiar) PorownajPozycje(*zrodlo, *cel, opis);
        // Materials and equipment keep their indexes (a one-off cost in an item counted in
        // tens of pieces has a unit of its own).
        for (int i = 1; i <= cel->Srodki().GetCount(); ++i) {
            TSrodek& s = *cel->Srodki().Srodek(i);
            if ((s.Typ() & 0x7F) == kTypRobocizna || s.SJM() == "021") continue;
            EXPECT_NE(zrodlo->Srodki().Znajdz(s.Typ() & 0x7F, s.Symbol(), s.SJM(), s.Nazwa()), nullptr)
                << opis << ": " << s.Symbol() << " " << Utf8Ath(s.Nazwa());
        }
        zPrzedmiarem += c.Przedmiar;
        zKwotami += c.KwotyRyczaltowe;
        zwolnione += c.VATzwolniony;
        zKosztami += c.KosztyJednorazoweWPozycjach > 0;
        zeScalonymi += c.Scalone > 0;
        bezZaokraglen += c.BezZaokraglen;
        for (int wm = 0; wm < 5; ++wm) razem.WM[wm] += c.WM[wm];
        razem.BezKZInwestora += c.BezKZInwestora;
        razem.Zamrozone += c.Zamrozone;
        razem.CenyAktywne += c.CenyAktywne;
        razem.CenyNieaktywne += c.CenyNieaktywne;
    }
    // The sweep reaches every feature it is meant to try.
    EXPECT_GT(zPrzedmiarem, 10);
    EXPECT_GT(zKwotami, 10);
    EXPECT_GT(zwolnione, 10);
    EXPECT_GT(zKosztami, 10);
    EXPECT_GT(zeScalonymi, 10);
    EXPECT_GT(bezZaokraglen, 10);
    for (int wm = 0; wm < 5; ++wm) EXPECT_GT(razem.WM[wm], 10) << wm;
    EXPECT_GT(razem.BezKZInwestora, 10);
    EXPECT_GT(razem.Zamrozone, 10);
    EXPECT_GT(razem.CenyAktywne, 10);
    EXPECT_GT(razem.CenyNieaktywne, 10);
}

// The norm of 100 m3 carries a one-off cost at 25 km: written as 0.01 per m3 with the
// distance in its resource record, it comes back once per 100 m3, not once per m3 and not
// with the quantity taken for a distance.
TEST(AthRoundTrip, OneOffCostOfANormPer100CubicMetres) {
    TBudowa b(TWermat2::kOfertowy);
    b.Stawki();
    TGrupa* g = b.Grupa("Roboty ziemne");
    TPozycja* p = b.Pozycja(g, "Wykop koparką", 0, "060");
    p->setSJMnor("064");
    p->UstawIlosc("060", true, 250);
    b.Uzyj(p, kTypRobocizna, "999", "Robotnik", "149", 12.5L, 20);
    b.Uzyj(p, kTypSprzet, "00200 ", "Koparka", "148", 3.25L, 180);
    TPozycja* t = b.Transport(g, "Koparka - przewóz", 1, 25);
    TPozSrodek* kjs = p->Srodki().Dodaj(*t->Srodki().GetItem(1)->Srodek(), *t->Srodki().GetItem(1)->CenaT(),
                                        *t->Srodki().GetItem(1)->CenaI(), 35);
    ASSERT_EQ(kjs->getOdleglosc(), 35);
    TPlikATH f, i;
    auto cel = PrzezPlik(*b.k, f, i);
    const std::string tekst = f.Tekst();
    EXPECT_NE(tekst.find("nz=0.01\r\n"), std::string::npos);
    EXPECT_NE(tekst.find("kt=70\t35\t1.5\r\n"), std::string::npos) << tekst;  // 20 for 10 km is 70 for 35
    EXPECT_TRUE(i.Komunikaty.empty()) << Utf8Ath(i.Komunikaty.empty() ? "" : i.Komunikaty[0]);
    TPozycja& q = *static_cast<TPozycja*>(cel->getPozycje().GetItem(1));
    EXPECT_EQ(q.SJM(), "060");
    EXPECT_EQ(q.SJMnor(), "064");
    ASSERT_EQ(q.Srodki().GetCount(), 3);
    bool znaleziony = false;
    for (int j = 1; j <= q.Srodki().GetCount(); ++j) {
        TPozSrodek& u = *q.Srodki().GetItem(j);
        if (!u.Srodek()->JestKjs()) continue;
        znaleziony = true;
        EXPECT_EQ(u.getOdleglosc(), 35);
    }
    EXPECT_TRUE(znaleziony);
    PorownajKwotyDoGrosza(Pieniadze(*b.k, true), Pieniadze(*cel, false), "one-off cost per 100 m3");
}

// Lump sums of the estimate and of a group, and a VAT exemption with its rate, travel in keys
// other programs skip; the file's own VAT is 0, as the exemption makes it.
TEST(AthRoundTrip, LumpSumsAndVatExemption) {
    auto zrodlo = KosztorysProbny(TWermat2::kTradycyjny);
    TPoziomyCen& p = zrodlo->getPoziomyCen();
    p.KwotaKosztow = 615;
    p.KwotaZysku = 120.5L;
    zrodlo->Grupy().Grupa(1)->setKwKoszt(230);
    zrodlo->Grupy().Grupa(3)->setKwZysku(44.4L);
    p.VATzwolniony = true;
    TPlikATH f, i;
    auto cel = PrzezPlik(*zrodlo, f, i);
    const std::string tekst = f.Tekst();
    EXPECT_NE(tekst.find("kwk=615\r\n"), std::string::npos);
    EXPECT_NE(tekst.find("vzw=23\r\n"), std::string::npos);
    EXPECT_EQ(tekst.find("na=VAT"), std::string::npos);
    const TPoziomyCen& q = cel->getPoziomyCen();
    EXPECT_EQ(q.KwotaKosztow, 615);
    EXPECT_EQ(q.KwotaZysku, 120.5L);
    EXPECT_TRUE(q.VATzwolniony);
    EXPECT_NEAR(static_cast<double>(q.getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-6);
    // Group 1 has items beside its subgroup: its lump sum is charged on those items, and goes
    // with the subgroup of their own they get in the file.
    EXPECT_EQ(cel->Grupy().Grupa(1)->KwKosztWlasna(), 0);
    EXPECT_EQ(cel->Grupy().Grupa(2)->Nadrzedna(), cel->Grupy().Grupa(1));
    EXPECT_EQ(cel->Grupy().Grupa(2)->KwKosztWlasna(), 230);
    EXPECT_TRUE(f.Komunikaty.empty());
    PorownajKwotyDoGrosza(Pieniadze(*zrodlo, true), Pieniadze(*cel, false), "lump sums");
}

// Title data without a key of the title page (CPV code, object, the split description)
// travel in keys only this program reads; the estimator keeps its Polish letters.
TEST(AthRoundTrip, TitleDataTravelWhole) {
    auto zrodlo = KosztorysProbny(TWermat2::kOfertowy);
    TNazwyKoszt& n = zrodlo->Nazwy();
    n.setPodzialBudObRR(true);
    n.setPole(2, FromUtf8("Szkoła"));
    n.setPole(3, FromUtf8("Sala gimnastyczna"));
    n.setPole(4, FromUtf8("Roboty dachowe"));
    n.setCPVsymbol("45261000-4");
    n.setCPVnazwa(FromUtf8("Wykonywanie pokryć i konstrukcji dachowych"));
    // Every Polish letter, from the internal letter code of the estimate out to the file.
    zrodlo->ParamWydruku().setTekst(3, T("Józef Ćwikła ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    TPlikATH f, i;
    auto cel = PrzezPlik(*zrodlo, f, i);
    const TNazwyKoszt& m = cel->Nazwy();
    EXPECT_TRUE(m.PodzialBudObRR());
    for (const int pole : {2, 3, 4}) EXPECT_EQ(m.getPole(pole), n.getPole(pole)) << pole;
    EXPECT_EQ(m.getCPVsymbol(), "45261000-4");
    EXPECT_EQ(m.getCPVnazwa(), n.getCPVnazwa());
    EXPECT_EQ(cel->ParamWydruku().getTekst(3), T("Józef Ćwikła ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_NE(f.Tekst().find(TekstATH("nk=Józef Ćwikła ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\n")), std::string::npos);
}

// A bill of quantities carries no prices and no rates, so it comes back as one.
TEST(AthRoundTrip, BillOfQuantitiesStaysUnpriced) {
    auto zrodlo = KosztorysProbny(TWermat2::kOfertowy);
    zrodlo->setTrybPrzedmiar(true);
    TPlikATH f, i;
    auto cel = PrzezPlik(*zrodlo, f, i);
    EXPECT_TRUE(i.BezWartosci);
    EXPECT_TRUE(cel->getTrybPrzedmiar());
    cel->setTrybPrzedmiar(false);
    cel->Przelicz();
    EXPECT_EQ(cel->Wartosci().WartoscKosztBrutto, 0);
    EXPECT_NEAR(static_cast<double>(static_cast<TPozycja*>(cel->getPozycje().GetItem(1))->Ilosc()), 12.5, 1e-12);
}

// A traditional estimate charges indirect costs and profit on its groups: composite and
// excavation items travel as their sub-items, on which those are charged again.
TEST(AthRoundTrip, CompositeItemsOfATraditionalEstimateKeepTheirOverheads) {
    for (const std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy}) {
        auto zrodlo = KosztorysProbny(typ);
        TPozycja* s = DodajScalona(*zrodlo, 3);
        s->setTyp(kTypWykop);
        DodajScalona(*zrodlo, 1);
        TPlikATH f, i;
        auto cel = PrzezPlik(*zrodlo, f, i);
        EXPECT_TRUE(f.Komunikaty.empty()) << Utf8Ath(f.Komunikaty.empty() ? "" : f.Komunikaty[0]);
        PorownajKwotyDoGrosza(Pieniadze(*zrodlo, true), Pieniadze(*cel, false), "kind " + std::to_string(typ));
    }
}

// What a file cannot say is said by the export and repeated by the import.
TEST(AthRoundTrip, WhatCannotTravelIsNamedOnBothSides) {
    auto zrodlo = KosztorysProbny(TWermat2::kOfertowy);
    zrodlo->getPoziomyCen().NarzutyKo().setStawkaOdS(0.6f);
    zrodlo->Grupy().Grupa(3)->getNarzuty(1).UstawStawki(kOdR | kOdS, 0.1f);
    TPlikATH f, i;
    PrzezPlik(*zrodlo, f, i);
    const std::vector<std::string> oczekiwane = {
        "Nie można przenieść do pliku ATH: koszty pośrednie - różne stawki na różnych podstawach",
        "Nie można przenieść do pliku ATH: własne stawki narzutów grupy 3",
    };
    std::vector<std::string> eksport, import;
    for (const std::string& k : f.Komunikaty) eksport.push_back(Utf8Ath(k));
    for (const std::string& k : i.Komunikaty) import.push_back(Utf8Ath(k));
    EXPECT_EQ(eksport, oczekiwane);
    // Then the items and groups whose figures the import could not rebuild.
    ASSERT_GT(import.size(), oczekiwane.size());
    EXPECT_EQ(std::vector<std::string>(import.begin(), import.begin() + 2), oczekiwane);
}

// Another program's equipment counted in pieces, with a price and no one-off costs, stays
// equipment at its price (in tens of pieces, since in pieces the estimate would make it a
// one-off cost); the file's rates, title texts and estimator come in as written.
TEST(AthImport, EquipmentInPiecesKeepsItsPrice) {
    TPlikATH f;
    Czytaj(f,
           "[KOSZTORYS ATHENASOFT]\nwk=4000\n[STRONA TYT]\nnk=Józef Ćwikła\n"
           "[NARZUTY NORMA 2]\nna=Koszty pośrednie\nwa=70\nnr=10\nns=10\n"
           "[NARZUTY NORMA 2]\nna=Zysk\nwa=10\nnr=1\nns=1\n"
           "[RMS ZEST 1]\nty=R\nna=Robotnik\njm=r-g\t149\nce=20\n"
           "[RMS ZEST 2]\nty=S\nna=Kontener\njm=szt\t020\nce=330\n"
           "[ELEMENT 1]\nna=G\n[POZYCJA]\nna=Ustawienie kontenera\nob=2\njm=szt\t020\n"
           "[RMS 1]\nnz=1.5\n[RMS 2]\nnz=1\n");
    TWermat2 k;
    f.DoKosztorysu(k);
    k.Przelicz();
    const TWartosci& w = k.Wartosci().WartosciWszystkie();
    EXPECT_NEAR(static_cast<double>(w.Sprzet), 660, 1e-9);
    EXPECT_NEAR(static_cast<double>(w.Robocizna), 60, 1e-9);
    EXPECT_NEAR(static_cast<double>(w.KosztyOgolne), 0.7 * 720, 1e-4);
    EXPECT_EQ(Utf8Ath(ZKoduWewnEksport(k.ParamWydruku().getTekst(3))), "Józef Ćwikła")
        << "held in the internal letter code";
    TPlikATH z;
    z.ZKosztorysu(k);
    EXPECT_EQ(Utf8Ath(z.TekstyTytulu[TPlikATH::kTekstowTytulu - 1]), "Józef Ćwikła");
    EXPECT_EQ(
        std::vector<std::string>{"gr:1 poz: 10 - Sprzęt liczony w sztukach (Kontener) przyjęto w jednostce \"10 szt\""},
        std::vector<std::string>{Utf8Ath(f.Komunikaty.at(0))});
}

// An imported estimate saved and opened again keeps every value, item by item: the project's
// ATH files and generated estimates through the file.
TEST(AthRoundTrip, ImportedEstimateReadsBackWithEveryValue) {
    TFolder katalog;
    auto sprawdz = [&](TWermat2& cel, const std::string& opis) {
        const std::string plik = katalog.File("k.lur");
        cel.ZapiszDoPliku(plik);
        TWermat2 odczyt;
        odczyt.WczytajZPliku(plik, true);
        cel.Przelicz();
        odczyt.Przelicz();
        auto porownaj = [&](const TWartosci& a, const TWartosci& b, const std::string& gdzie) {
            for (int j = 0; j < TWartosci::kPola; ++j)
                EXPECT_EQ(a.Kwota(j), b.Kwota(j)) << opis << ": " << gdzie << " component " << j;
        };
        TPozycjeRO& pa = cel.getPozycje();
        TPozycjeRO& pb = odczyt.getPozycje();
        ASSERT_EQ(pa.GetCount(), pb.GetCount()) << opis;
        for (int j = 1; j <= pa.GetCount(); ++j)
            porownaj(static_cast<TPozycja*>(pa.GetItem(j))->WartosciPoz(),
                     static_cast<TPozycja*>(pb.GetItem(j))->WartosciPoz(), "item " + std::to_string(j));
        for (int j = 1; j <= cel.Grupy().GetCount(); ++j)
            porownaj(cel.Grupy().Grupa(j)->Wartosci().WartosciPozRazem(),
                     odczyt.Grupy().Grupa(j)->Wartosci().WartosciPozRazem(), "group " + std::to_string(j));
        porownaj(cel.Wartosci().WartosciWszystkie(), odczyt.Wartosci().WartosciWszystkie(), "estimate");
        EXPECT_EQ(cel.Wartosci().WartoscKosztBrutto, odczyt.Wartosci().WartoscKosztBrutto) << opis;
    };
    for (const char* nazwa : {"ofertowy.ath", "inwestorski-strix.ath", "qp.ath"}) {
        TPlikATH f;
        f.Wczytaj(Fixture(nazwa));
        TWermat2 cel;
        f.DoKosztorysu(cel);
        sprawdz(cel, nazwa);
    }
    for (std::uint32_t ziarno = 1; ziarno <= 40; ++ziarno) {
        auto zrodlo = TGeneratorKosztorysow(ziarno).Kosztorys();
        TPlikATH f, i;
        auto cel = PrzezPlik(*zrodlo, f, i);
        sprawdz(*cel, "seed " + std::to_string(ziarno));
    }
}

// The command-line tools agree: every ATH fixture imported, exported and imported again
// calculates to the same values.
TEST(AthRoundTrip, ToolsOnEveryFixture) {
    TFolder katalog;
    for (const char* nazwa :
         {"ofertowy.ath", "ofertowy-cr.ath", "ofertowy-lf.ath", "inwestorski-strix.ath", "qp.ath"}) {
        const std::string a = katalog.File("a.lur"), b = katalog.File("b.ath"), c = katalog.File("c.lur");
        ASSERT_EQ(RunTool(LURAX_LURTOOL, {"ath-import", Fixture(nazwa), a}).exitCode, 0) << nazwa;
        ASSERT_EQ(RunTool(LURAX_LURTOOL, {"ath-export", a, b}).exitCode, 0) << nazwa;
        ASSERT_EQ(RunTool(LURAX_LURTOOL, {"ath-import", b, c}).exitCode, 0) << nazwa;
        const ToolOutcome wa = RunTool(LURAX_LURTOOL, {"est-calc", a});
        const ToolOutcome wc = RunTool(LURAX_LURTOOL, {"est-calc", c});
        ASSERT_EQ(wa.exitCode, 0) << nazwa << wa.err;
        EXPECT_EQ(wa.out, wc.out) << nazwa;
        EXPECT_NE(wa.out.find("estimate.gross = "), std::string::npos) << nazwa;
    }
}

}  // namespace
}  // namespace lurax::testing
