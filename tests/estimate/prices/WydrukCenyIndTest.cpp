// The printout of the resource prices window as the lines, fields and styles it produces:
// the kinds the window shows, its sort order, the band styles, the closing blocks and the
// source of the comparison prices.
#include "estimate/dialogs/prices/WydrukCenyInd.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "print/qt/DrukQt.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lurax;
using lurax::testing::LinieWydruku;
using lurax::testing::PierwszyBrak;
using lurax::testing::Razem;

namespace {

// Labour, two materials, equipment and an item priced by hand, calculated.
struct KosztorysWydruku {
    TWermat2 k;
    TGrupa* g;
    TPozycja* p;
    KosztorysWydruku() {
        k.setSymbol("MAG02001");
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
        p = Pozycja();
        Uzyj(kTypRobocizna, "", "Robotnicy", 20, 10);
        Uzyj(kTypMaterial, "1111111", NaKodWewn("Cegła"_cp), 5, 3);
        Uzyj(kTypMaterial, "2222222", "Beton", 7, 2);
        Uzyj(kTypSprzet, "12345", "Koparka", 100, 2);
        TPozycja* reczna = Pozycja();
        reczna->setSymbol("KNR 2-01 0101-01");
        reczna->setNazwa(std::string(120, 'N'));
        reczna->getCena().setCenaWlasna(12);
        TNazwyKoszt& n = k.Nazwy();
        n.setPodzialBudObRR(true);
        n.setPole(2, NaKodWewn("Szkoła"_cp));
        n.setPole(3, "Sala");
        n.setPole(4, "Remont");
        n.setPole(TNazwyKoszt::kZamawNazwa1, "Gmina");
        k.Przelicz();
    }
    ~KosztorysWydruku() { k.Srodki().WyczyscPorownanie(1); }
    TPozycja* Pozycja() {
        TPozycja* x = g->Pozycje().DodajNowa();
        x->setTyp(kTypNorma);
        x->setSJMnor("020");
        x->setSJM("020");
        x->UstawIlosc("020", true, 1);
        return x;
    }
    void Uzyj(std::uint8_t typ, const std::string& symbol, const std::string& nazwa, Extended cena, Extended ilosc) {
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, "033", nazwa);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
        p->Srodki().Dodaj(*s, *t, *s->CenyI().ZnajdzLubDodaj(false, false, 0, cena), 1);
        t->Ilosc = ilosc;
    }
    std::vector<std::string> Drukuj(const TWiersze& w) {
        TWydrukCenyInd d;
        d.Wermat = [this]() -> TWermat2& { return k; };
        d.Wiersze = [&w]() -> const std::vector<TWierszCen>& { return w.Wiersze; };
        d.Kontekst = [this] {
            TKontekstKomorek c;
            c.Wartosci = &k.Wartosci();
            return c;
        };
        d.Przygotuj();
        return LinieWydruku(d.Tekst());
    }
};

// The lines of a band or sum block lie on the table's grid ("NAG_C"), their texts in the
// block's style. The main line: title, two spacers, source, two spacers, amount.
std::string Glowna(const std::string& styl, const std::string& tytul, const std::string& kwota,
                   const std::string& zrodlo = {}) {
    const std::string s = styl == "NAG_C" ? "" : "{" + styl + "}";
    return "NAG_C: " + tytul + s + "|_|_|" + zrodlo + "|_|_|" + kwota + s;
}
std::string Pusta(const std::string& styl) { return styl == "NAG_C" ? "NAG_C:  " : "NAG_C:  {" + styl + "}"; }

bool Zawiera(const std::vector<std::string>& linie, const std::string& poczatek) {
    return std::any_of(linie.begin(), linie.end(), [&](const std::string& l) { return l.rfind(poczatek, 0) == 0; });
}

// The rows of price variants, as their names.
std::vector<std::string> Nazwy(const std::vector<std::string>& linie) {
    std::vector<std::string> n;
    for (const std::string& l : linie) {
        const std::size_t a = l.find('|');
        if (l.rfind("NORM: ", 0) != 0 || a == std::string::npos) continue;
        n.push_back(l.substr(a + 1, l.find('|', a + 1) - a - 1));
    }
    return n;
}

TEST(WydrukCenyInd, TitleTitleDataAndPageHeader) {
    KosztorysWydruku d;
    const auto l = d.Drukuj(BudujWiersze(WypelnijListy(d.k, true), {}, false, "", true));
    EXPECT_EQ(
        PierwszyBrak(
            l, {"[NORM", "H NORM: =2",
                "H NORM: Symbol{NAGL}| Nazwa środka{NAGL}| Jm{NAGL}|Cennik  {NAGL}|Ilość {NAGL}|Cena {NAGL}|"
                "Wartość {NAGL}"_cp,
                "H NORM: =2", "NORM: LIMIT ILOŚCIOWO-WARTOŚCIOWY\rKOSZTORYS MAG-02-001{START}"_cp, "NORM:  {START}",
                "START2: Budowa:|Szkoła"_cp, "START2: Obiekt:|Sala", "START2: Rodzaj robót:|Remont"_cp,
                "START2: Inwestor:|Gmina", "NORM:  {START}", "NORM:  {START}"}),
        "")
        << Razem(l);
    EXPECT_FALSE(Zawiera(l, "START2: Nazwa robót:"_cp));
}

TEST(WydrukCenyInd, KindsShownDecideTheBands) {
    KosztorysWydruku d;
    const TListyCen listy = WypelnijListy(d.k, true);
    const auto tylkoM = d.Drukuj(BudujWiersze(listy, {false, true, false, false}, false, "", true));
    EXPECT_EQ(PierwszyBrak(tylkoM, {"[NAG_M",
                                    Pusta("NAG_M"),
                                    Glowna("NAG_M", "MATERIAŁY"_cp, "12"),
                                    "NAG_C: =1",
                                    "[NORM",
                                    "NORM: 1111111 |" + NaKodWewn("Cegła"_cp) + "|kg||1,000|5,00|5",
                                    "]",
                                    "[NORM",
                                    "NORM: 2222222 |Beton|kg||1,000|7,00|7",
                                    "]",
                                    "F NAG_C: =1",
                                    "]",
                                    "[NAG_C",
                                    Glowna("NAG_C", "RAZEM Materiały: "_cp, "12"),
                                    "]",
                                    "[NAG_C",
                                    "NAG_C:  ",
                                    "NAG_C:  ",
                                    "NAG_C: =0",
                                    Glowna("NAG_C", "Koszty bezpośrednie: "_cp, "144"),
                                    "F NAG_C:  ",
                                    "]",
                                    "[NAG_C",
                                    "NAG_C:  ",
                                    Glowna("NAG_C", "Koszty zakupu: ", "0"),
                                    "]",
                                    "[NAG_C",
                                    "NAG_C:  ",
                                    Glowna("NAG_C", "Koszty pośrednie: "_cp, "0"),
                                    "]",
                                    "[NAG_C",
                                    "NAG_C:  ",
                                    Glowna("NAG_C", "Zysk: ", "0"),
                                    "]",
                                    "[NAG_C",
                                    "NAG_C:  ",
                                    "NAG_C: =0",
                                    Glowna("NAG_C", "WARTOŚĆ KOSZTORYSU"_cp, "144"),
                                    "F NAG_C: =0",
                                    "]"}),
              "")
        << Razem(tylkoM);
    EXPECT_FALSE(Zawiera(tylkoM, "[NAG_R")) << Razem(tylkoM);
    EXPECT_FALSE(Zawiera(tylkoM, "[NAG_S")) << Razem(tylkoM);
    EXPECT_FALSE(Zawiera(tylkoM, "NAG_C: RAZEM Robocizna")) << Razem(tylkoM);

    const auto bezKZ = d.Drukuj(BudujWiersze(listy, {false, true, false, false}, false, "", false));
    EXPECT_FALSE(Zawiera(bezKZ, "NAG_C: Koszty zakupu: ")) << Razem(bezKZ);
    EXPECT_TRUE(Zawiera(bezKZ, "NAG_C: Koszty pośrednie: "_cp));
}

TEST(WydrukCenyInd, WorksPricesPrintInTheLabourStyleShortened) {
    KosztorysWydruku d;
    const auto l = d.Drukuj(BudujWiersze(WypelnijListy(d.k, true), {false, false, false, true}, false, "", true));
    EXPECT_EQ(PierwszyBrak(l, {"[NAG_R", Pusta("NAG_R"), Glowna("NAG_R", "CENY ROBÓT"_cp, "12"), "NAG_C: =1"}), "")
        << Razem(l);
    const auto wiersz =
        std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("NORM: KNR", 0) == 0; });
    ASSERT_NE(wiersz, l.end()) << Razem(l);
    const std::string pole = wiersz->substr(6, wiersz->find('|') - 6);
    EXPECT_EQ(pole.size(), 65u) << pole;
    EXPECT_EQ(pole.substr(62), "...");
}

TEST(WydrukCenyInd, RowsInTheWindowsSortOrder) {
    KosztorysWydruku d;
    TListyCen listy = WypelnijListy(d.k, true);
    TSortowanie stan;
    const std::string cegla = NaKodWewn("Cegła"_cp);
    ASSERT_TRUE(Sortuj(listy, stan, 1));
    EXPECT_EQ(Nazwy(d.Drukuj(BudujWiersze(listy, {false, true, false, false}, stan.Odwrotnie, "", true))),
              (std::vector<std::string>{"Beton", cegla}));
    ASSERT_TRUE(Sortuj(listy, stan, 1));
    EXPECT_EQ(Nazwy(d.Drukuj(BudujWiersze(listy, {false, true, false, false}, stan.Odwrotnie, "", true))),
              (std::vector<std::string>{cegla, "Beton"}));
}

TEST(WydrukCenyInd, AnotherEstimateAsFirstSourceNamesTheMaterialsAndEquipmentBands) {
    KosztorysWydruku d;
    TWermat2 inny;
    inny.setSymbol("MAG02007");
    d.k.Srodki().UstawPorownanieKosztorys(1, &inny);
    const auto l = d.Drukuj(BudujWiersze(WypelnijListy(d.k, true), {}, false, "", true));
    EXPECT_TRUE(Zawiera(l, Glowna("NAG_M", "MATERIAŁY"_cp, "12", "MAG-02-007"))) << Razem(l);
    EXPECT_TRUE(Zawiera(l, Glowna("NAG_S", "SPRZĘT"_cp, "100", "MAG-02-007"))) << Razem(l);
    EXPECT_TRUE(Zawiera(l, Glowna("NAG_R", "ROBOCIZNA", "20"))) << Razem(l);
    EXPECT_EQ(ZrodloPasa("R", d.k), "");
}

TEST(WydrukCenyInd, PrintedToPdfItReadsAsTheWindowShows) {
    InstalujDrukQt();
    KosztorysWydruku d;
    TWydrukCenyInd w;
    const TWiersze wiersze = BudujWiersze(WypelnijListy(d.k, true), {}, false, "", true);
    w.Wermat = [&d]() -> TWermat2& { return d.k; };
    w.Wiersze = [&wiersze]() -> const std::vector<TWierszCen>& { return wiersze.Wiersze; };
    w.Kontekst = [&d] {
        TKontekstKomorek c;
        c.Wartosci = &d.k.Wartosci();
        return c;
    };
    const std::string t = lurax::testing::TekstPdf(w, "ceny-ind");
    OdinstalujDrukQt();
    for (const char* s :
         {"LIMIT ILOŚCIOWO-WARTOŚCIOWY", "KOSZTORYS MAG-02-001", "Budowa:", "Szkoła", "Nazwa środka", "MATERIAŁY",
          "Cegła", "RAZEM Materiały:", "Koszty bezpośrednie:", "WARTOŚĆ KOSZTORYSU", "144"})
        EXPECT_NE(t.find(lurax::testing::JednaSpacja(s)), std::string::npos) << s << "\n" << t;
}
}  // namespace
