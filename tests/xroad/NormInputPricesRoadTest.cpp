// The prices at the inputs level of the norms window follow the inputs the user types: a new
// own norm, labour typed into it, then a material; the norm's total counts the material as soon
// as it is accepted, the same total the norm shows when it is opened again. The totals stand
// right under the inputs whichever norm is opened.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <sstream>
#include <string>

namespace lurax::test {
namespace {

// The norm's total under the inputs, once it shows one.
std::string Razem(TXRoad& x) {
    x.CzekajNa("tekst lblWartNormy", ",", 5000);
    const std::string t = x.Sonda("tekst lblWartNormy");
    return t.substr(0, t.find('|'));
}

// One input typed into the open row editor: its kind, then Enter through the fields up to the
// quantity (the symbol, when given, typed on the way) and on; the next new input starts at once.
void WpiszSrodek(TXRoad& x, const std::string& rodzaj, const std::string& symbol, const std::string& ilosc) {
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj rodzaj")) << x.Sonda("podpowiedz");
    x.Klawisze({"ctrl+a"});
    x.Pisz(rodzaj);
    x.Klawisz("Return");
    if (!symbol.empty()) {
        ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj symbol")) << x.Sonda("podpowiedz");
        x.Pisz(symbol);
    }
    for (int i = 0; i < 3 && !x.CzekajNa("podpowiedz", "Podaj ilo", 1500); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj ilo")) << x.Sonda("podpowiedz");
    x.Pisz(ilosc);
    // A material's mark after its quantity is left blank.
    for (int i = 0; i < 3 && !x.CzekajNa("podpowiedz", "Podaj rodzaj", 1500); ++i) x.Klawisz("Return");
}

TEST_F(XRoadTest, AnInputAddedToAnOwnNormCountsInItsPricesAtOnce) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "cenynakladow");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    for (const std::string symbol : {"020102010700+", "020102010800+"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol")) << x->Fokus();
        x->Klawisze({"ctrl+a"});
        x->Pisz(symbol);
        x->Klawisz("Return");
        // No pattern; a name with Polish letters and a unit.
        ASSERT_TRUE(x->FokusW("TKnrNormy", "k_.edWzorzec")) << x->Fokus();
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "k_.edNorma")) << x->Fokus();
        x->Pisz("Wykop żółwia");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "k_.edNorJM")) << x->Fokus();
        x->Pisz("060");
        x->Klawisz("Return");
        WpiszSrodek(*x, "r", "", "8,5");
        if (HasFatalFailure()) return;
        const std::string robocizna = Razem(*x);
        WpiszSrodek(*x, "m", "1520101", "2");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj rodzaj")) << x->Sonda("podpowiedz");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << x->Fokus();
        const std::string zMaterialem = Razem(*x);
        EXPECT_NE(zMaterialem, robocizna) << "the material added is missing from the total";
        // The norm opened again from its table's list.
        x->Klawisz("BackSpace");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "gridWybor")) << x->Fokus();
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << x->Fokus();
        EXPECT_EQ(Razem(*x), zMaterialem);
        x->Klawisz("Escape");
    }
}

struct TProstokat {
    int x = 0, y = 0, w = 0, h = 0;
};

TProstokat Prostokat(TXRoad& x, const std::string& nazwa) {
    TProstokat p;
    std::istringstream(x.Sonda("prostokat " + nazwa)) >> p.x >> p.y >> p.w >> p.h;
    return p;
}

// Normy > Normy proste, a norm typed, then one with more inputs: each time the totals panel
// lies inside the inputs panel, right under the inputs grid, which shows every input.
TEST_F(XRoadTest, TheNormTotalsStandUnderTheInputsOfEachNormOpened) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sumynormy");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    for (const std::string symbol : {"0201-02-01-01-00", "0202-01-03-01-00", "0201-02-01-01-00"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol")) << x->Fokus();
        x->Klawisze({"ctrl+a"});
        x->Pisz(symbol);
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << x->Fokus();
        ASSERT_TRUE(x->CzekajNa("tekst lblWartNormy", ",", 5000));
        const TProstokat sumy = Prostokat(*x, "pWartosci"), siatka = Prostokat(*x, "gridNorma"),
                         panel = Prostokat(*x, "pGridNorma");
        EXPECT_LE(sumy.y + sumy.h, panel.y + panel.h) << "the totals reach below the window";
        EXPECT_EQ(siatka.y + siatka.h, sumy.y) << "the totals are not right under the inputs";
        x->Klawisz("Escape");
    }
}

}  // namespace
}  // namespace lurax::test
