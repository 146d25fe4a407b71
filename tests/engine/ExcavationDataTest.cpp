// Excavation data: derived trench volumes, loops in own formulas, excavation norm symbols,
// the exchange with the catalogue tables and the stored form.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include "core/BlkStream.h"
#include "core/Classes.h"

#include <gtest/gtest.h>

#include <map>

using namespace lurax;

namespace {

// Sets all six inputs, so one object can be filled again for another type, and returns it so that
// a call can be chained. With m left at 0 the trench walls are vertical. An own formula set
// earlier is not cleared here.
TDaneNorB& Przyklad(TDaneNorB& b, const std::string& typ, Single m = 0) {
    b.setTyp(typ);
    b.setZmienna(TDaneNorB::kD, 0.2f);
    b.setZmienna(TDaneNorB::kH, 1.5f);
    b.setZmienna(TDaneNorB::kS, 0.8f);
    b.setZmienna(TDaneNorB::kM, m);
    b.setZmienna(TDaneNorB::kPo, 0.1f);
    b.setZmienna(TDaneNorB::kOb, 0.3f);
    return b;
}

// Calls getZmienna, so a faulty chain of formulas can throw from here; the cast is there because
// EXPECT_NEAR compares doubles.
double Z(const TDaneNorB& b, int n) { return static_cast<double>(b.getZmienna(n)); }

TEST(ExcavationData, DerivedVariables) {
    TDaneNorB b;
    // A new object has the letter B and underscores for the five digits not chosen yet.
    EXPECT_EQ(b.Typ(), "B_____");
    Przyklad(b, "B00000");
    // The numbers follow from the sample: Hw = 1.5 + 0.1, Hr = 0.1 + 0.2 + 0.3, W = 1.6 * 0.8. The
    // pipe's 0.0314 is rounded to 0.03, so Wo = 1.28 - 0.03, Zr = 0.6 * 0.8 - 0.03 and Zs = 1.28 -
    // 0.48. The 1e-6 tolerance would not accept an unrounded volume.
    const std::map<int, double> oczekiwane = {{TDaneNorB::kHw, 1.6},  {TDaneNorB::kHr, 0.6},   {TDaneNorB::kW, 1.28},
                                              {TDaneNorB::kWy, 0.03}, {TDaneNorB::kWyp, 0.03}, {TDaneNorB::kWo, 1.25},
                                              {TDaneNorB::kZr, 0.45}, {TDaneNorB::kZs, 0.8},   {TDaneNorB::kZ, 0}};
    for (const auto& [n, w] : oczekiwane) EXPECT_NEAR(Z(b, n), w, 1e-6) << n;
    EXPECT_EQ(b.getWzor(TDaneNorB::kZ), "");
    EXPECT_EQ(b.getNazwa16(), "");

    TDaneNorB b2;
    // The slope widens the trench with depth: (0.8 + 0.5 * 1.6) * 1.6 = 2.56.
    EXPECT_NEAR(Z(Przyklad(b2, "B00000", 0.5f), TDaneNorB::kW), 2.56, 1e-6);

    // Table bits other than 00: Z instead of Zr and Zs; two pipes double the pipe volume.
    TDaneNorB c;
    Przyklad(c, "C01003");
    EXPECT_NEAR(Z(c, TDaneNorB::kWy), 0.06, 1e-6);
    // All of the trench around the pipes: 1.28 - 0.06 = 1.22. P takes the same value here, so Wyp
    // = 0.06 + 1.22 fills the whole 1.28.
    EXPECT_NEAR(Z(c, TDaneNorB::kZ), 1.22, 1e-6);
    EXPECT_EQ(c.getWzor(TDaneNorB::kZr), "");
    EXPECT_EQ(c.getNazwa16(), "Pw");
    EXPECT_NEAR(Z(c, TDaneNorB::kP), 1.22, 1e-6);
    EXPECT_NEAR(Z(c, TDaneNorB::kWyp), 1.28, 1e-6);
    TDaneNorB e;
    // The pipe and the layer under it: 0.03 + 0.1 * 0.8 = 0.11. For B00002 below it is the full
    // height Hr, 0.6 * 0.8 = 0.48.
    EXPECT_NEAR(Z(Przyklad(e, "B00001"), TDaneNorB::kWyp), 0.11, 1e-6);
    EXPECT_EQ(Przyklad(e, "B00002").getNazwa16(), "Po");
    EXPECT_NEAR(Z(e, TDaneNorB::kWyp), 0.48, 1e-6);

    // An own formula may use any name; a faulty one gives 0.
    TDaneNorB d;
    Przyklad(d, "D00000");
    d.setWzorWlasny("SQRT(d)*S");
    // The square root of 0.2 is about 0.447; times 0.8 that is 0.358, rounded to 0.36.
    EXPECT_NEAR(Z(d, TDaneNorB::kWy), 0.36, 1e-6);
    d.setWzorWlasny("d*(");
    EXPECT_NEAR(Z(d, TDaneNorB::kWy), 0, 1e-9);
    d.setWzorWlasny("d/0");
    // The division by zero makes Wy 0, so nothing is taken from W and Wo stays 1.28.
    EXPECT_NEAR(Z(d, TDaneNorB::kWo), 1.28, 1e-6);
}

TEST(ExcavationData, FormulaReferringToItselfIsAnError) {
    // Only the first formula names Wy directly; the others come back to it through variables
    // derived from it, such as Wyp.
    for (const char* wzor : {"Wy*2", "Wo+1", "Zs", "W-Wyp"}) {
        TDaneNorB d;
        Przyklad(d, "D00000");
        d.setWzorWlasny(wzor);
        try {
            d.getZmienna(TDaneNorB::kWy);
            ADD_FAILURE() << wzor;
        } catch (const EWermatError& e) {
            EXPECT_NE(e.Message().find("(zmienna"), std::string::npos) << e.Message();
        }
    }
    // The measurement list of an excavation item passes the error on.
    TWermat2 k;
    TPozycja* p = k.Grupy().DodajNowa()->Pozycje().DodajNowa();
    p->setTyp(kTypWykop);
    p->getDaneNorB().setTyp("D00000");
    p->getDaneNorB().setWzorWlasny("Wyp");
    EXPECT_THROW(p->Skladniki().Suma(), EWermatError);
    // The throw must not leave the list marked as counting: the same list has to give a sum once
    // its formula is corrected below.
    EXPECT_FALSE(p->Skladniki().Liczy());
    p->getDaneNorB().setWzorWlasny("d");
    EXPECT_NO_THROW(p->Skladniki().Suma());
}

TEST(ExcavationData, Symbols) {
    TDaneNorB b;
    b.setTyp("B00000");
    struct {
        Single d;
        const char* symbol;
    } const srednice[] = {{0.15f, "A300-10-01-01-00 "},
                          {0.151f, "A300-10-01-02-00 "},
                          {0, "A300-00-01-00-00 "},
                          {2, "A300-10-01-10-00 "}};
    for (const auto& c : srednice) {
        b.setZmienna(TDaneNorB::kD, c.d);
        EXPECT_EQ(b.SymbolZSrednicy("A300-00-01-00-00 "), c.symbol) << c.d;
    }
    b.setTyp("C00000");
    b.setZmienna(TDaneNorB::kD, 0.6f);
    EXPECT_EQ(b.SymbolZSrednicy("A300-00-01-00-00 "), "A300-20-01-14-00 ");

    // The table number less one gives the three binary digits: 05 is 4, or 100, and 01 is 000.
    // Chapter 20 gives C and 10 gives B.
    EXPECT_EQ(b.TypZSymbolu("A300-20-05-03-12 ").substr(0, 4), "C100");
    EXPECT_EQ(b.TypZSymbolu("A300-10-01-03-12 "), "B00012");
    // Chapter 00 names no letter, so the C set above stays. A table that is not a number, or is
    // past 08 as in the next case, leaves its three digits open.
    EXPECT_EQ(b.TypZSymbolu("A300-00-xx-03-12 "), "C___12");
    EXPECT_EQ(b.TypZSymbolu("A300-00-09-03-12 "), "C___12");

    b.setTyp("B10131");
    // The reverse way: 101 is 5, so table 06, and the last two digits of the type end the symbol.
    // Chapter 30 below is replaced by 00 along with its column.
    EXPECT_EQ(b.BudujSymbol("A300-10-02-07-00a"), "A300-10-06-07-31a");
    EXPECT_EQ(b.BudujSymbol("A300-30-02-07-00a"), "A300-00-06-00-31a");
    b.setTyp("B1_131");
    // An open digit makes the whole table number open, and the missing last character is filled
    // with a blank.
    EXPECT_EQ(b.BudujSymbol("A300-20-02-07-00"), "A300-20-__-07-31 ");
    EXPECT_EQ(TDaneNorB::SymbolNormyBazowej("A300-10-05-07-31a"), "A300-00-05-00-31a");

    EXPECT_EQ(TDaneNorB::DomyslneM("B10000"), 0);
    EXPECT_EQ(TDaneNorB::DomyslneM("B00000"), 1.25L);
    EXPECT_EQ(TDaneNorB::DomyslneM("B00010"), 0.75L);
}

struct Tabela : ITabelaBSW {
    // The answer depends on the letter alone. Row X supplies Po and Ob, row B the width and depth.
    bool ZnajdzWierszBSW(char litera, Single, TWierszBSW& w) override {
        if (litera == 'X') w = {0.15L, 0.3L, 0};
        else if (litera == 'B') w = {1.1L, 0.9L, 2.0L};
        else return false;
        return true;
    }
};

struct Rekord : IRekordNorB {
    std::string symbol;
    std::map<std::string, std::string, std::less<>> teksty;
    std::map<std::string, Extended, std::less<>> liczby;
    std::string Symbol() override { return symbol; }
    // Reading a missing field gives an empty text, or 0 in Liczba, and leaves an entry in the map.
    // A count of 0 in the test therefore means the field was neither written nor read.
    std::string Tekst(std::string_view p) override { return teksty[std::string(p)]; }
    Extended Liczba(std::string_view p) override { return liczby[std::string(p)]; }
    void UstawTekst(std::string_view p, const std::string& w) override { teksty[std::string(p)] = w; }
    void UstawLiczbe(std::string_view p, Extended w) override { liczby[std::string(p)] = w; }
};

struct Normy : IZbiorNorm {
    bool SzukajNormy(const std::string& symbol, std::string& pole3) override {
        // Knows one base norm only, with the closing blank of the fixed width, so a look-up
        // succeeds only after chapter and column have been set to 00.
        if (symbol != "A300-00-05-00-31 ") return false;
        pole3 = "Wykop bazowy";
        return true;
    }
};

TEST(ExcavationData, ExchangeWithCatalogueTables) {
    Tabela t;
    TDaneNorB b;
    Przyklad(b, "B10001");
    b.UstawSzerokosc(t);
    EXPECT_NEAR(Z(b, TDaneNorB::kS), 1.1, 1e-6);
    EXPECT_NEAR(Z(b, TDaneNorB::kH), 2.0, 1e-6);
    b.UstawObsypke(t);
    EXPECT_NEAR(Z(b, TDaneNorB::kPo), 0.15, 1e-6);
    EXPECT_NEAR(Z(b, TDaneNorB::kOb), 0.3, 1e-6);
    b.setTyp("B00000");
    b.UstawObsypke(t);
    EXPECT_EQ(Z(b, TDaneNorB::kPo), 0);

    // An excavation norm of chapter 00 sets only the type and the slope.
    Rekord r;
    r.symbol = "A300-00-02-00-01 ";
    // Every number differs from what b holds now, so a value copied by mistake would show: H must
    // stay 2.0 and not become 3.
    r.liczby = {{"D", 0.5L}, {"H", 3}, {"S", 1}, {"M", 0.75L}, {"PO", 0.2L}, {"OB", 0.4L}};
    b.WczytajZNormy(r);
    // Table 02 gives 001 and the symbol's end gives 01; the letter B is kept from the type set
    // before.
    EXPECT_EQ(b.Typ(), "B00101");
    EXPECT_NEAR(Z(b, TDaneNorB::kM), 0.75, 1e-6);
    EXPECT_NEAR(Z(b, TDaneNorB::kH), 2.0, 1e-6);
    r.symbol = "KNR 2-01";
    r.teksty["TYP"] = "C00011";
    b.WczytajZNormy(r);
    EXPECT_EQ(b.Typ(), "C00011");
    EXPECT_NEAR(Z(b, TDaneNorB::kD), 0.5, 1e-6);
    EXPECT_NEAR(Z(b, TDaneNorB::kOb), 0.4, 1e-6);

    Rekord w;
    w.symbol = "A300-10-02-00-11 ";
    b.ZapiszDoNorSB(w);
    EXPECT_EQ(w.teksty.count("TYP"), 0u);
    EXPECT_NEAR(static_cast<double>(w.liczby["D"]), 0.5, 1e-6);
    EXPECT_EQ(w.liczby.count("S"), 0u);  // the symbol's type differs from the data's
    EXPECT_EQ(w.liczby["M"], 0.75L);
    Rekord x;
    x.symbol = "KNR";
    b.ZapiszDoNorSB(x);
    EXPECT_EQ(x.teksty["TYP"], "C00011");
    EXPECT_NEAR(static_cast<double>(x.liczby["M"]), 0.75, 1e-6);

    Normy n;
    std::string nazwa;
    // The symbol is reduced to A300-00-05-00-31 before the search; table 06 in the last case has
    // no base norm.
    EXPECT_TRUE(TDaneNorB::SzukajNormyBazowej(n, "A300-10-05-07-31 ", nazwa));
    EXPECT_EQ(nazwa, "Wykop bazowy");
    EXPECT_FALSE(TDaneNorB::SzukajNormyBazowej(n, "A300-10-06-07-31 ", nazwa));
}

TEST(ExcavationData, EqualityAndStoredForm) {
    TDaneNorB a;
    Przyklad(a, "D00013");
    a.setWzorWlasny("d*2");
    TDaneNorB b;
    b.Assign(a);
    EXPECT_TRUE(a.Rowne(b));
    b.setWzorWlasny("d*3");
    EXPECT_FALSE(a.Rowne(b));

    TMemoryStream m;
    a.Zapisz(m);
    m.SetPosition(0);
    TDaneNorB r;
    // The position is set back first, since reading starts where writing stopped.
    r.Wczytaj(m, 6);
    EXPECT_TRUE(r.Rowne(a));
    // Before version 5 neither formula nor type is stored.
    m.SetPosition(0);
    TDaneNorB s;
    // The same bytes are read by the older rules, so S must come out right without the formula and
    // type being read.
    s.Wczytaj(m, 4);
    EXPECT_EQ(s.Typ(), "B_____");
    EXPECT_EQ(s.WzorWlasny(), "");
    EXPECT_NEAR(Z(s, TDaneNorB::kS), 0.8, 1e-6);
}

}  // namespace
