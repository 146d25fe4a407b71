// Keys typed in one burst with a key whose work the program does after the key's own event: a
// symbol recognised as it is typed goes on by itself, an accepted position opens its
// measurement lines, a left excavation symbol opens its parameters, a closed picker gives the
// row back. The keys after it reach what it opened, in their order, none lost. The keys reach
// the program all at once, as on a loaded machine; each case twice in one start.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <functional>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace odlozone {

// The keyboard stays in a control of `okno` whose probe line holds `fragment`, and the hint
// bar holds `podpowiedz`: what opened late would take the keyboard after the first look.
::testing::AssertionResult Zostaje(TXRoad& x, const std::string& okno, const std::string& fragment,
                                   const std::string& podpowiedz) {
    for (int krok = 0; krok < 2; ++krok) {
        const int limit = krok == 0 ? 5000 : 100;
        if (!x.CzekajNa("fokus", fragment, limit) || x.Fokus().rfind(okno + "|", 0) != 0)
            return ::testing::AssertionFailure() << "the keyboard is at " << x.Fokus();
        if (!podpowiedz.empty() && !x.CzekajNa("podpowiedz", podpowiedz, limit))
            return ::testing::AssertionFailure() << "the hint reads " << x.Sonda("podpowiedz");
        if (krok == 0) QThread::msleep(700);
    }
    return ::testing::AssertionSuccess();
}

// `klawisz` given and its effect on the probe's answer to `prosba` waited for (3 s at most).
void KlawiszIZmiana(TXRoad& x, const std::string& klawisz, const std::string& prosba) {
    const std::string przed = x.Sonda(prosba);
    x.Klawisz(klawisz);
    for (int i = 0; i < 60 && x.Sonda(prosba) == przed; ++i) QThread::msleep(50);
}

// One burst: the steps up to its first key, the keys, where the keyboard is then.
struct TSeria {
    const char* opis;
    std::function<void(TXRoad&, int)> przygotuj;  // `n` tells the rows of the tries apart; may be empty
    std::vector<std::string> klawisze;
    const char* okno;
    const char* fokus;       // a fragment of the probe's line of the control with the keyboard
    const char* podpowiedz;  // a fragment of the hint bar then, or ""
    // What the keys leave looks as it did before them: the look waits for them to be done.
    bool jakPrzed = false;
};

// Each burst twice; after each, Esc (Enter on a message) until the keyboard is back where the
// bursts start, which `wrocono` tells.
void Przejdz(TXRoad& x, const std::vector<TSeria>& serie, const std::function<bool(TXRoad&, int)>& wrocono) {
    for (int proba = 0; proba < 2; ++proba)
        for (std::size_t i = 0; i < serie.size(); ++i) {
            const TSeria& s = serie[i];
            SCOPED_TRACE(std::string(s.opis) + ", try " + std::to_string(proba));
            if (s.przygotuj) s.przygotuj(x, static_cast<int>(proba * serie.size() + i));
            if (::testing::Test::HasFatalFailure()) return;
            x.KlawiszeNaRaz(s.klawisze);
            if (s.jakPrzed) QThread::msleep(1500);
            EXPECT_TRUE(Zostaje(x, s.okno, s.fokus, s.podpowiedz)) << StanProgramu(x);
            for (int k = 0; k < 6 && !wrocono(x, 300); ++k)
                KlawiszIZmiana(x, x.Fokus().rfind("TMsgOkienko|", 0) == 0 ? "Return" : "Escape", "fokus");
            ASSERT_TRUE(wrocono(x, 20000)) << StanProgramu(x);
        }
}

// A new input of a norm, the material's symbol field open.
void SymbolMaterialu(TXRoad& x) {
    x.Klawisz("F7");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj rodzaj")) << StanProgramu(x);
    x.Pisz("m");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj symbol materia")) << StanProgramu(x);
}

// Normy > Normy proste, a new own norm's inputs: the symbol of a material in the table goes on
// to the unit by itself as its last but one character is typed; the keys typed with that
// character go to the unit and on. The materials picker (F4) closed by Esc gives the symbol
// back, and the keys typed with the Esc go into it; a material taken there by F11 goes on to
// the unit as if typed, and the keys typed with the F11 follow it.
TEST_F(XRoadTest, KeysTypedWithADeferredKeyInANormsInputsReachWhatItOpened) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "żaneta");
    if (HasFatalFailure()) return;
    NowaNorma(*x, "020102010800+");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << StanProgramu(*x);

    // The rows the cases add (the first and the last of each try) have materials of their own.
    static const char* const symbole[] = {"151010", "155010", "155010", "152010",
                                          "153010", "156010", "156010", "154010"};
    const std::vector<TSeria> serie = {
        {"a known symbol, Enter at the unit and a quantity",
         [](TXRoad& xr, int n) {
             SymbolMaterialu(xr);
             xr.Pisz(symbole[n]);
         },
         {"1", "Return", "2"},
         "TKnrNormy",
         "| 2",
         "Podaj ilo"},
        {"a known symbol, then Esc at the unit",
         [](TXRoad& xr, int n) {
             SymbolMaterialu(xr);
             xr.Pisz(symbole[n]);
         },
         {"1", "Escape"},
         "TKnrNormy",
         "|gridNorma|",
         ""},
        {"the picker closed by Esc, then a symbol",
         [](TXRoad& xr, int) {
             SymbolMaterialu(xr);
             xr.Klawisz("F4");
             ASSERT_TRUE(xr.FokusW("TCenMater", "grid")) << StanProgramu(xr);
         },
         {"Escape", "1", "5"},
         "TKnrNormy",
         "|15",
         "Podaj symbol materia"},
        {"a material taken in the picker by F11, Enter at the unit and a quantity",
         [](TXRoad& xr, int n) {
             SymbolMaterialu(xr);
             xr.Pisz(symbole[n]);
             xr.Klawisz("F4");
             ASSERT_TRUE(xr.FokusW("TCenMater", "grid")) << StanProgramu(xr);
             // It stands at the material's assortment, the nearest to the text.
             const std::string wiersz = "INDE=" + std::string(symbole[n]) + "1|";
             for (int i = 0; i < 3 && !xr.CzekajNa("wiersz", wiersz, 1000); ++i) xr.Klawisz("Down");
             ASSERT_TRUE(xr.CzekajNa("wiersz", wiersz)) << StanProgramu(xr);
         },
         {"F11", "Return", "3"},
         "TKnrNormy",
         "| 3",
         "Podaj ilo"},
    };
    Przejdz(*x, serie, [](TXRoad& xr, int limit) { return bool(xr.FokusW("TKnrNormy", "gridNorma", limit)); });
}

// Enter through the new position's fields up to field `n`, each Enter waiting for its effect.
::testing::AssertionResult DoPolaPozycjiPoKolei(TXRoad& x, int n) {
    for (int i = 0; i < 8 && x.Sonda("edytor").find(PolePozycji(n)) == std::string::npos; ++i)
        KlawiszIZmiana(x, "Return", "edytor");
    return x.CzekajNa("edytor", PolePozycji(n), 3000);
}

// A new position of the norm whose editor stands at its quantity, left empty.
void PozycjaBezIlosci(TXRoad& x) {
    x.Klawisz("F7");
    for (int i = 0; i < 20 && !x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja), 250); ++i)
        if (x.Fokus().rfind("TMsgOkienko|", 0) == 0) x.Klawisz("alt+p");
    ASSERT_TRUE(DoPolaPozycjiPoKolei(x, 3)) << StanProgramu(x);
    x.Pisz("0202010301");
    ASSERT_TRUE(DoPolaPozycjiPoKolei(x, 7)) << StanProgramu(x);
}

// A position left without a quantity opens its measurement lines: the keys typed with the
// Enter that accepted it go into the first line; Esc typed with it leaves the line, the
// estimate and its rows stay.
TEST_F(XRoadTest, KeysTypedWithTheEnterThatOpensMeasurementLinesGoIntoThem) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "łucja");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRP00001");
    if (HasFatalFailure()) return;
    const auto pozycja = [](TXRoad& xr, int) { PozycjaBezIlosci(xr); };
    const std::vector<TSeria> serie = {
        {"Enter, Enter at the line's number and its name",
         pozycja,
         {"Return", "Return", "s", "zacute", "c", "i", "a", "n", "a"},
         "TKosztorys",
         "cian",
         "Podaj nazwę składnika"},
        // The line left at once: the position's quantity is asked for again.
        {"Enter and Esc", pozycja, {"Return", "Escape"}, "TKosztorys", "0,000", "Podaj ilość pozycji", true},
    };
    Przejdz(*x, serie, [](TXRoad& xr, int limit) { return bool(xr.FokusW("TKosztorys", "grid", limit)); });
}

// Normy > Elementy scalone, a new element's new item of type W: its symbol left by Enter opens
// the excavation's parameters, and the keys typed with that Enter go into them; Esc typed with
// it closes them, back at the item's symbol.
TEST_F(XRoadTest, KeysTypedWithTheEnterThatLeavesAnExcavationSymbolGoIntoItsParameters) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "bożena");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(NowyElementScalony(*x, "A00101010600", "00101010100")) << StanProgramu(*x);
    x->Klawisz("F7");
    for (int i = 0; i < 4 && !x->CzekajNa("podpowiedz", "typ", 1000); ++i) x->Klawisz("Return");
    x->Pisz("W");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj symbol wykopu")) << StanProgramu(*x);
    x->Pisz("10030100");
    const std::vector<TSeria> serie = {
        {"Enter, Enter at the diameter and a depth", {}, {"Return", "Return", "2"}, "TKosztNorB", "|ed_H|2", ""},
        {"Enter and Esc", {}, {"Return", "Escape"}, "TKnrNScal", "|A300-10-03-01-00", "Podaj symbol wykopu", true},
    };
    Przejdz(*x, serie, [](TXRoad& xr, int limit) {
        return xr.FokusW("TKnrNScal", "TLurNorma", limit) && xr.CzekajNa("podpowiedz", "Podaj symbol wykopu", limit);
    });
}

}  // namespace odlozone
}  // namespace
}  // namespace lurax::test
