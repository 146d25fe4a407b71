// The printouts of an estimate: layout dumps compared with golden files over a matrix of
// estimate kinds, calculation print types and blind mode; the edge cases of each element;
// the estimate manager's print run through the factory; PDF from the command line read
// back with pdftotext.
#include "EstimateFixture.h"
#include "PrintProbe.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Tabela.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/WermatMgr.h"
#include "print/WydrukiWermat.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/Zrzut.h"
#include "support/Golden.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace lurax {
namespace {

using testing::KosztorysWydruku;

template <class T>
std::string Zrzut(TWermat2& k, T& w) {
    w.Wermat = &k;
    w.Przygotuj();
    w.Paginuj();
    return ZrzutUkladu(w.Tekst());
}

template <class T>
std::string Zrzut(TWermat2& k) {
    T w;
    return Zrzut(k, w);
}

// All texts of a document in order, decoded, one line of the document per line.
std::string Teksty(TMLineWydruk& d) {
    std::string wynik;
    const std::string z = ZrzutUkladu(d);
    const std::regex pole(R"(text="([^"]*)\")");
    std::size_t start = 0;
    for (std::size_t i = z.find("\n"); i != std::string::npos; start = i + 1, i = z.find("\n", start)) {
        const std::string l = z.substr(start, i - start);
        if (l.find("line style") != std::string::npos) wynik += "\n";
        std::smatch m;
        if (std::regex_search(l, m, pole)) wynik += m[1].str() + "|";
    }
    return wynik;
}

template <class T>
std::string Teksty(TWermat2& k) {
    T w;
    w.Wermat = &k;
    w.Przygotuj();
    return Teksty(w.Tekst());
}

struct Rodzaj {
    const char* nazwa;
    std::uint8_t typ;
    bool przedmiar;
};
const Rodzaj kRodzaje[] = {
    {"tradycyjny", TWermat2::kTradycyjny, false},
    {"ofertowy", TWermat2::kOfertowy, false},
    {"inwestorski", TWermat2::kInwestorski, false},
    {"przedmiar", TWermat2::kOfertowy, true},
};

// The calculation of every kind in the three print types, with and without blind mode, and
// the other elements of every kind.
TEST(EstimatePrint, GoldenMatrixOfKindsTypesAndBlindMode) {
    testing::NaglowkiWbudowane wbudowane;
    for (const Rodzaj& r : kRodzaje) {
        KosztorysWydruku e(r.typ, r.przedmiar);
        TParamWydruku& p = e.k->ParamWydruku();
        p.setParametr(TParamWydruku::kKalkRozwScal, 1);
        std::string kalk;
        for (std::uint8_t typ : {0, 1, 2}) {
            for (bool slepy : {false, true}) {
                p.KalkTypWydr = typ;
                p.setOpcja(TParamWydruku::kOpcjaSlepy, slepy);
                kalk += "==== type " + std::to_string(typ) + (slepy ? " blind\n" : "\n");
                kalk += Zrzut<TWydrukKalkulacja>(*e.k);
            }
        }
        EXPECT_TRUE(test::MatchesGolden(std::string("print/kalkulacja-") + r.nazwa + ".txt", kalk)) << r.nazwa;
        p.KalkTypWydr = 0;
        p.setOpcja(TParamWydruku::kOpcjaSlepy, false);
        std::string inne = "==== 2\n" + Zrzut<TWydrukTabelaElScal>(*e.k) + "==== 4\n" + Zrzut<TWydrukPrzedmiar>(*e.k) +
                           "==== 5\n" + Zrzut<TWydrukLimit>(*e.k) + "==== 6\n" + Zrzut<TWydrukZestMatInw>(*e.k) +
                           "==== 7\n" + Zrzut<TWydrukRobocizny>(*e.k);
        EXPECT_TRUE(test::MatchesGolden(std::string("print/elementy-") + r.nazwa + ".txt", inne)) << r.nazwa;
    }
}

// Merged items: -1 expands every level, 1 only the top one, 0 none.
TEST(EstimatePrint, CompositeItemsExpandByTheParameter) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    TParamWydruku& p = e.k->ParamWydruku();
    struct Przypadek {
        int rozw;
        bool deskowanie, prety;
    } przypadki[] = {{-1, true, true}, {1, true, false}, {0, false, false}};
    for (const Przypadek& c : przypadki) {
        p.setParametr(TParamWydruku::kKalkRozwScal, c.rozw);
        const std::string t = Teksty<TWydrukKalkulacja>(*e.k);
        EXPECT_EQ(t.find("Deskowanie") != std::string::npos, c.deskowanie) << c.rozw;
        EXPECT_EQ(t.find("Pręty") != std::string::npos, c.prety) << c.rozw;
    }
}

// Lump sums of indirect costs and profit change the totals' first label and add their lines.
TEST(EstimatePrint, LumpSumsInTheUnitPriceTotals) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    e.k->PoziomyCenT().KwotaKosztow = 100;
    e.k->PoziomyCenT().KwotaZysku = 50;
    e.k->fPoliczony = false;
    e.k->Przelicz();
    const std::string t = Teksty<TWydrukKalkulacja>(*e.k);
    EXPECT_NE(t.find("Ogółem bez kosztów pośr. i zysku"), std::string::npos);
    EXPECT_NE(t.find("Koszty pośrednie"), std::string::npos);
    EXPECT_NE(t.find("OGÓLEM KOSZTORYS  "), std::string::npos);
}

// The make-up under an item of an offer estimate adds up to its price: the direct costs hold
// its purchase costs, and with no overheads only the price is shown, without direct costs.
TEST(EstimatePrint, TheUnitPriceMakeUpAddsUpToThePrice) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    const TWartosci& wj = e.robota->WartosciJedn();
    ASSERT_NE(wj.KosztyZakupu, 0);
    ASSERT_NE(wj.KosztyOgolne, 0);
    const std::string t = Teksty<TWydrukKalkulacja>(*e.k);
    EXPECT_NE(t.find("K. Bezpośrednie|" + NumStr(2, wj.Ogolem - wj.KosztyOgolne - wj.Zysk) + "|"), std::string::npos)
        << t;

    for (TPoziomyCen* pc : {&e.k->PoziomyCenT(), &e.k->PoziomyCenI()}) {
        pc->NarzutyKo().UstawStawki(kOdR | kOdS, 0);
        pc->NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0);
    }
    for (int i = 1; i <= e.k->Grupy().GetCount(); ++i) e.k->Grupy().Grupa(i)->KasujPoliczone(true);
    e.k->fPoliczony = false;
    e.k->Przelicz();
    ASSERT_EQ(e.robota->WartosciJedn().KosztyOgolne, 0);
    const std::string bez = Teksty<TWydrukKalkulacja>(*e.k);
    EXPECT_EQ(bez.find("K. Bezpośrednie"), std::string::npos) << bez;
    EXPECT_NE(bez.find("Pozycja|" + NumStr(2, e.robota->WartosciJedn().Ogolem) + "|"), std::string::npos) << bez;
}

// With settlement periods the items without a quantity in the current period and the groups
// without a value are left out; in a bill of quantities the titles say "OBMIAR".
TEST(EstimatePrint, SettlementPeriods) {
    testing::NaglowkiWbudowane wbudowane;
    KosztorysWydruku e(TWermat2::kOfertowy);
    e.k->OkresyRozl().Dodaj("01/2026");
    e.k->OkresyRozl().setAktywne(true);
    e.robota->setIloscOkresu(5);
    e.k->Przelicz();
    const std::string t = Teksty<TWydrukKalkulacja>(*e.k);
    EXPECT_NE(t.find("Wykopy ręczne"), std::string::npos) << t;
    EXPECT_NE(t.find("|5,000|"), std::string::npos) << t;
    EXPECT_EQ(t.find("Zasypka"), std::string::npos) << t;
    EXPECT_EQ(t.find("Rusztowania"), std::string::npos) << t;
    e.k->setTrybPrzedmiar(true);
    e.k->Przelicz();
    const std::string p = Teksty<TWydrukPrzedmiar>(*e.k);
    EXPECT_NE(p.find("OBMIAR ROBÓT  000-00-001"), std::string::npos) << p;
    EXPECT_NE(p.find("OBMIAR  000-00-001"), std::string::npos) << p;
    EXPECT_EQ(p.find("Zasypka"), std::string::npos) << p;
}

// An estimate without groups has a symbol column of 3; nothing else breaks.
// Item descriptions follow the item's heading line as rich-text fields, each printout by its
// own option.
TEST(EstimatePrint, ItemDescriptionsByTheirOptions) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    e.robota->setOpis("{\\rtf1 Opis robot}");
    TParamWydruku& p = e.k->ParamWydruku();
    const std::string pole = R"(kind=7 align=0 x=)";
    for (bool wlaczone : {false, true}) {
        p.setOpcja(22, wlaczone);
        p.setOpcja(32, wlaczone);
        for (const std::string& z : {Zrzut<TWydrukKalkulacja>(*e.k), Zrzut<TWydrukPrzedmiar>(*e.k)}) {
            const auto i = z.find(pole);
            EXPECT_EQ(i != std::string::npos, wlaczone);
            if (i != std::string::npos) {
                EXPECT_NE(z.find("Opis robot", i), std::string::npos);
            }
        }
    }
}

TEST(EstimatePrint, EstimateWithoutGroups) {
    TWermat2 k;
    TWydrukKalkulacja w;
    w.Wermat = &k;
    w.Przygotuj();
    EXPECT_EQ(w.SzerSymbolu, 3);
    TWydrukRobocizny r;
    EXPECT_NE(Zrzut(k, r).find("OGÓŁEM KALKULACJA ROBOCIZNY:"), std::string::npos);
}

// The labour calculation pays each labour rate: 1.5 h x 20 + 0.5 h x 30 = 45 per unit, 2 h,
// so the rate shown is 22,50; the item has 12.5 units: 562,50 and 25,00 h.
TEST(EstimatePrint, LabourCalculationValuesEveryLabourRate) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    e.k->ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);  // labour is shown anyway
    const std::string t = Teksty<TWydrukRobocizny>(*e.k);
    EXPECT_NE(t.find("Robotnik budowlany|r-godz|2,000|22,50|"), std::string::npos) << t;
    EXPECT_NE(t.find("45,00|562,50|25,00|r-godz|"), std::string::npos) << t;
}

// A merged item's labour is its sub-items': "Ława fundamentowa" (2 units) holds "Deskowanie",
// 1 unit of 2 h at 20, so 1 h and 20,00 per unit, 40,00 and 2 h in all. The estimate's total
// is then the one the limit lists for labour: 562,50 + 40,00 and 25 + 2 h.
TEST(EstimatePrint, LabourCalculationCountsMergedItems) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    const std::string t = Teksty<TWydrukRobocizny>(*e.k);
    EXPECT_NE(t.find("Robotnik budowlany|r-godz|1,000|20,00|"), std::string::npos) << t;
    EXPECT_NE(t.find("20,00|40,00|2,00|r-godz|"), std::string::npos) << t;
    EXPECT_NE(t.find("Fundamenty| |40,00|2,00|r-godz|"), std::string::npos) << t;
    EXPECT_NE(t.find("Roboty ziemne| |602,50|27,00|r-godz|"), std::string::npos) << t;
    EXPECT_NE(t.find("ROBOCIZNY:|602,50|27,00|r-godz|"), std::string::npos) << t;

    // Made a plain norm, the item keeps its sub-items until it is saved, but the estimate no
    // longer counts them: neither does the printout.
    e.scalona->setTyp(kTypNorma);
    e.k->Przelicz();
    const std::string n = Teksty<TWydrukRobocizny>(*e.k);
    EXPECT_EQ(n.find("20,00|40,00|2,00|r-godz|"), std::string::npos) << n;
    EXPECT_NE(n.find("ROBOCIZNY:|562,50|25,00|r-godz|"), std::string::npos) << n;
}

// A style changed in the print parameters keeps its grid columns and takes font, colour
// and attributes; a bill of quantities prints coefficients different from 1 only.
TEST(EstimatePrint, UserStyleAndCoefficientLines) {
    KosztorysWydruku e(TWermat2::kOfertowy, true);
    TParamWydruku& p = e.k->ParamWydruku();
    p.setStyl("kaGrupa", {"Arial", 0x0000FF, 1});
    p.setOpcja(36, true);
    TWspRMS w(nullptr);
    w.setWspRx(1, 1.2f);
    w.setWspRx(2, 1.5f);
    e.robota->setWspRMS(w);
    e.k->Przelicz();
    TWydrukPrzedmiar d;
    d.Wermat = e.k.get();
    d.Przygotuj();
    TStyl& s = d.Tekst().Style.Styl("kaGrupa");
    EXPECT_EQ(s.Czcionka, "Arial");
    EXPECT_EQ(s.Kolor, 0x0000FF);
    EXPECT_EQ(s.Atrybuty, 1);
    EXPECT_EQ(s.Kolumny, 122);
    const std::string t = Teksty(d.Tekst());
    EXPECT_NE(t.find("wsp:   R = 1,800   (1,200*1,500)"), std::string::npos) << t;
    EXPECT_EQ(t.find("wsp:   M"), std::string::npos);
}

// A limit list handed in is printed as it stands and never freed by the printout (the
// sanitizer build would catch a free of this stack object).
TEST(EstimatePrint, HandedInLimitListIsPrintedUnchanged) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    TWermatLimit lista;
    lista.Buduj(*e.k);
    const int ile = lista.GetCount();
    std::string przed;
    {
        TWydrukLimit w;
        w.UstawLimit(&lista);
        przed = Zrzut(*e.k, w);
    }
    e.k->ParamWydruku().setOpcja(41, false);  // the estimate's own list would drop materials
    TWydrukLimit w;
    w.UstawLimit(&lista);
    EXPECT_EQ(Zrzut(*e.k, w), przed);
    EXPECT_EQ(lista.GetCount(), ile);
    TWydrukLimit wlasny;
    EXPECT_NE(Zrzut(*e.k, wlasny), przed);
}

// The collective table prints a table filled by its caller under its collective title.
TEST(EstimatePrint, CollectiveTable) {
    KosztorysWydruku a(TWermat2::kOfertowy);
    auto* zbiorczy = new TWermat2();
    zbiorczy->Zbiorczy = 1;
    zbiorczy->getKosztorysySkladowe().push_back({"00000001|Remont", 2});
    // A fixed printing date, as the fixture's estimate has: the golden must not depend on today.
    zbiorczy->ParamWydruku().setOpcja(TParamWydruku::kOpcjaDataZmiana, true);
    zbiorczy->ParamWydruku().DataWydruku = 46000;
    TWydrukTabelaElScal w;
    w.Wermat = zbiorczy;
    w.WlasnyWermat = true;
    w.Tabela().Rozpocznij(true, false, true);
    w.Tabela().DodajKosztorys(*a.k);
    w.Tabela().Zakoncz();
    w.Przygotuj();
    EXPECT_EQ(w.Tytul, "Zbiorcza Tabela El.Scal.");
    // The collective table prints today's date in its page header.
    EXPECT_TRUE(test::MatchesGolden("print/tabela-zbiorcza.txt", ZrzutUkladu(w.Tekst()), test::DateTimeMasks()));
}

// Investor materials: empty without the investor's materials; two variants listed twice.
TEST(EstimatePrint, InvestorMaterials) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    TWydrukZestMatInw w;
    w.Wermat = e.k.get();
    w.Przygotuj();
    EXPECT_FALSE(w.Pusty);
    const std::string t = Teksty(w.Tekst());
    // 25 units of cement (2 per item unit x 12.5) at 15,00: 375,00.
    EXPECT_NE(t.find("25,000|15,00|375,00|"), std::string::npos) << t;
    EXPECT_NE(t.find("R A Z E M|375,00|"), std::string::npos) << t;
    KosztorysWydruku bez(TWermat2::kOfertowy);
    for (int i = 1; i <= bez.k->Srodki().GetCount(); ++i)
        for (int j = 1; j <= bez.k->Srodki().Srodek(i)->CenyT().GetCount(); ++j)
            bez.k->Srodki().Srodek(i)->CenyT().GetItem(j)->setWM(0);
    TWydrukZestMatInw pusty;
    pusty.Wermat = bez.k.get();
    pusty.Przygotuj();
    EXPECT_TRUE(pusty.Pusty);
}

// ---- The estimate manager's run through the factory.

class EstimatePrintRun : public ::testing::Test {
protected:
    void SetUp() override { InstalujFabrykeWydrukow(); }
    void TearDown() override { UstawFabrykeWydrukow(nullptr); }
    std::string Plik(TWermat2& k) {
        const std::string p = (std::filesystem::path(tmp_.Path()) / "k.lur").string();
        k.ZapiszDoPliku(p);
        return p;
    }
    test::TempDir tmp_;
};

TEST_F(EstimatePrintRun, EntriesInPrintOrderWithContinuousPages) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    TParamWydruku& p = e.k->ParamWydruku();
    p.setZakres(ElementWyd(2) | ElementWyd(3) | ElementWyd(4) | ElementWyd(5) | ElementWyd(6) | ElementWyd(7));
    const std::string plik = Plik(*e.k);
    TWermatMgr m;
    m.OtworzZPliku(plik);
    int strony = 0;
    // The number each page prints, beside the page's place in the run.
    std::vector<std::pair<int, std::string>> numery;
    m.OnWydrukNextPage = [&](TWermatMgr&, int, TStronaWydruku*& s) {
        if (!s) return;
        ++strony;
        for (const std::string& t : testing::Teksty(*s))
            if (t.starts_with("Strona ")) {
                numery.emplace_back(strony, t);
                break;
            }
    };
    m.Drukuj();
    const TParamWydruku& q = m.getWermat().ParamWydruku();
    std::vector<int> oczekiwane;
    for (int i = 1; i <= q.IloscKolejnosci(); ++i)
        if (q.getZakres() & ElementWyd(q.getKolejnosc(i)) && FabrykaWydrukowWermata().UtworzElement(q.getKolejnosc(i)))
            oczekiwane.push_back(q.getKolejnosc(i));
    ASSERT_EQ(m.WydrukiIlosc(), static_cast<int>(oczekiwane.size()));
    int nastepna = 1;
    for (int i = 0; i < m.WydrukiIlosc(); ++i) {
        EXPECT_EQ(m.WydrukiRodzaj(i), oczekiwane[static_cast<std::size_t>(i)]);
        EXPECT_EQ(m.WydrukiStrona(i), nastepna);
        EXPECT_GT(m.WydrukiLiczbaStron(i), 0);
        nastepna += m.WydrukiLiczbaStron(i);
    }
    EXPECT_EQ(strony, nastepna - 1);
    // One numbering through the whole run, as the printout file that joins the elements has.
    ASSERT_GE(numery.size(), static_cast<std::size_t>(m.WydrukiIlosc()));
    for (const auto& [nr, tekst] : numery) EXPECT_EQ(tekst, "Strona " + std::to_string(nr));
}

TEST_F(EstimatePrintRun, InvestorMaterialsLeftOutWhenEmptyAndAStopMidRun) {
    KosztorysWydruku e(TWermat2::kOfertowy);
    for (int i = 1; i <= e.k->Srodki().GetCount(); ++i)
        for (int j = 1; j <= e.k->Srodki().Srodek(i)->CenyT().GetCount(); ++j)
            e.k->Srodki().Srodek(i)->CenyT().GetItem(j)->setWM(0);
    e.k->ParamWydruku().setZakres(ElementWyd(3) | ElementWyd(6) | ElementWyd(7));
    TWermatMgr m;
    m.OtworzZPliku(Plik(*e.k));
    m.Drukuj();
    for (int i = 0; i < m.WydrukiIlosc(); ++i) EXPECT_NE(m.WydrukiRodzaj(i), 6);
    EXPECT_EQ(m.WydrukiIlosc(), 2);

    m.getWermat().ParamWydruku().ZmienioneWyd = 4094;
    m.OnWydrukProgress = [](TWermatMgr& s, int wydruk, int, bool drukowanie) {
        if (wydruk == 3 && !drukowanie) s.PrzerwijDrukowanie();
    };
    m.Drukuj();
    EXPECT_LT(m.WydrukiIlosc(), 2);
    EXPECT_FALSE(m.WydrukiGotowe());
}

// ---- PDF from the command line.

class EstimatePrintPdf : public EstimatePrintRun {
protected:
    std::string Pdf(const std::string& plik, std::vector<std::string> args) {
        const std::string pdf = (std::filesystem::path(tmp_.Path()) / "w.pdf").string();
        args.insert(args.begin(), plik);
        args.insert(args.begin(), "print");
        args.push_back("--pdf");
        args.push_back(pdf);
        const auto r = lurax::testing::RunTool(LURAX_LURTOOL, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto t = lurax::testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
        EXPECT_EQ(t.exitCode, 0) << t.err;
        return t.out;
    }
};

TEST_F(EstimatePrintPdf, TraditionalCalculationEndsWithTheNetOfEstCalc) {
    KosztorysWydruku e(TWermat2::kTradycyjny);
    const std::string plik = Plik(*e.k);
    const std::string tekst = Pdf(plik, {"--element", "3"});
    const auto calc = lurax::testing::RunTool(LURAX_LURTOOL, {"est-calc", plik});
    ASSERT_EQ(calc.exitCode, 0) << calc.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(calc.out, m, std::regex(R"((^|\n)estimate\.net = (-?[0-9]+)\.(\d\d))"))) << calc.out;
    const std::string netto = m[2].str() + "," + m[3].str();  // the printout's decimal comma
    const auto koniec = tekst.rfind("OGÓŁEM KOSZTORYS");
    ASSERT_NE(koniec, std::string::npos) << tekst;
    std::string ostatnia = tekst.substr(koniec, tekst.find('\n', koniec) - koniec);
    // The printout groups thousands, est-calc does not.
    std::erase(ostatnia, ' ');
    EXPECT_NE(ostatnia.find(netto), std::string::npos) << ostatnia << " / " << netto;
    // The sand's unit keeps its superscript on paper, as on the screen.
    EXPECT_NE(tekst.find("m³"), std::string::npos) << tekst;
}

TEST_F(EstimatePrintPdf, BlindAndBillOfQuantitiesHoldNoAmount) {
    const std::regex kwota(R"(\d,\d\d(\s|$))");
    KosztorysWydruku e(TWermat2::kOfertowy);
    const std::string slepy = Pdf(Plik(*e.k), {"--element", "3", "--blind"});
    EXPECT_NE(slepy.find("OGÓLEM KOSZTORYS"), std::string::npos);
    EXPECT_FALSE(std::regex_search(slepy, kwota)) << slepy;
    KosztorysWydruku p(TWermat2::kOfertowy, true);
    p.k->ParamWydruku().setOpcja(35, false);  // scaffolding hours have two decimals too
    const std::string przedmiar = Pdf(Plik(*p.k), {"--element", "3", "--element", "4"});
    EXPECT_NE(przedmiar.find("PRZEDMIAR"), std::string::npos);
    EXPECT_FALSE(std::regex_search(przedmiar, kwota)) << przedmiar;
}

}  // namespace
}  // namespace lurax
