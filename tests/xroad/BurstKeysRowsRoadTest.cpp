// A new row accepted by Enter, and the next keys typed in the same burst (a key macro, a fast
// hand on a loaded machine): the next new row opens at once and takes them, as when they are
// typed after it has opened; Esc typed with the Enter leaves that next row, and the window
// stays open. The same for the key that starts the estimate's manual renumbering. The keys
// reach the program all at once, as on a loaded machine; each case twice in one start.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <functional>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace wiersze {

// The keyboard stays in a control of `okno` whose probe line holds `fragment` (its name or
// its text): a row opened late would take the keyboard after the first look.
::testing::AssertionResult Zostaje(TXRoad& x, const std::string& okno, const std::string& fragment) {
    for (int krok = 0; krok < 2; ++krok) {
        if (!x.CzekajNa("fokus", fragment, krok == 0 ? 5000 : 100) || x.Fokus().rfind(okno + "|", 0) != 0)
            return ::testing::AssertionFailure() << "the keyboard is at " << x.Fokus();
        if (krok == 0) QThread::msleep(700);
    }
    return ::testing::AssertionSuccess();
}

// A window whose row editor goes on to a new row after an added one.
struct TOkno {
    const char* klasa;
    const char* siatka;
    std::function<void(TXRoad&)> otworz;  // from the main window to the grid
    // The row filled up to its last field, whose Enter accepts it (`n` tells the rows apart).
    std::function<void(TXRoad&, int)> wypelnij;
    std::vector<std::string> nastepny;  // typed with the accepting Enter, into the next row
    const char* podpowiedz;             // the hint bar then
    const char* tekst;                  // the start of the field with the keyboard then
};

void Przejdz(const TOkno& o, TXRoad& x) {
    for (int proba = 0; proba < 2; ++proba) {
        SCOPED_TRACE(proba);
        // Enter and the start of the next row at once: the next row has it.
        o.wypelnij(x, 2 * proba);
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<std::string> seria{"Return"};
        seria.insert(seria.end(), o.nastepny.begin(), o.nastepny.end());
        x.KlawiszeNaRaz(seria);
        EXPECT_TRUE(x.CzekajNa("podpowiedz", o.podpowiedz, 5000)) << "the hint reads " << x.Sonda("podpowiedz");
        EXPECT_TRUE(Zostaje(x, o.klasa, "|" + std::string(o.tekst))) << "Enter and the next row's keys at once";
        for (int i = 0; i < 4 && !x.FokusW(o.klasa, o.siatka, 1500); ++i) x.Klawisz("Escape");
        ASSERT_TRUE(x.FokusW(o.klasa, o.siatka)) << StanProgramu(x);

        // Enter and Esc at once: the next row is left, the window and the row accepted stay.
        o.wypelnij(x, 2 * proba + 1);
        if (::testing::Test::HasFatalFailure()) return;
        x.KlawiszeNaRaz({"Return", "Escape"});
        EXPECT_TRUE(Zostaje(x, o.klasa, "|" + std::string(o.siatka) + "|")) << "Enter and Esc at once";
        ASSERT_TRUE(x.FokusW(o.klasa, o.siatka)) << StanProgramu(x);
    }
}

// Cenniki > Materiały: an own material (index, unit, a name with Polish letters).
TEST_F(XRoadTest, TheNextNewMaterialTakesTheKeysTypedWithTheEnterThatAddedOne) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "materialy");
    if (HasFatalFailure()) return;
    const TOkno o{"TCenMater",
                  "grid",
                  [](TXRoad& xr) {
                      ASSERT_TRUE(xr.Menu("alt+c"));
                      xr.Klawisz("m");
                  },
                  [](TXRoad& xr, int n) {
                      xr.Klawisz("F7");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj indeks materiału")) << StanProgramu(xr);
                      xr.Pisz("159977" + std::to_string(n));
                      xr.Klawisz("Return");
                      xr.Pisz("060");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj nazwę materiału")) << StanProgramu(xr);
                      xr.Pisz("Żółta glina " + std::to_string(n));
                      ASSERT_TRUE(xr.CzekajNa("fokus", "Żółta glina " + std::to_string(n))) << xr.Fokus();
                  },
                  {"1", "5", "9", "9", "8"},
                  "Podaj indeks materiału",
                  "15998"};
    o.otworz(*x);
    ASSERT_TRUE(x->FokusW(o.klasa, o.siatka)) << StanProgramu(*x);
    Przejdz(o, *x);
}

// Normy > Normy proste, a new own norm: its materials (kind, symbol, quantity, mark).
TEST_F(XRoadTest, TheNextNewNormInputTakesTheKeysTypedWithTheEnterThatAddedOne) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "normy");
    if (HasFatalFailure()) return;
    const TOkno o{"TKnrNormy",
                  "gridNorma",
                  [](TXRoad& xr) { NowaNorma(xr, "020102010700+"); },
                  [](TXRoad& xr, int n) {
                      static const char* const symbole[] = {"1510101", "1520101", "1530101", "1540101"};
                      xr.Klawisz("F7");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj rodzaj")) << StanProgramu(xr);
                      xr.Pisz("m");
                      xr.Klawisz("Return");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj symbol materia")) << StanProgramu(xr);
                      xr.Pisz(symbole[n]);
                      for (int i = 0; i < 3 && !xr.CzekajNa("podpowiedz", "Podaj ilo", 1500); ++i) xr.Klawisz("Return");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj ilo")) << StanProgramu(xr);
                      xr.Pisz("2");
                      xr.Klawisz("Return");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "nie liczy procent")) << StanProgramu(xr);
                  },
                  {"m", "Return", "1", "5", "6"},
                  "Podaj symbol materiału",
                  "156"};
    o.otworz(*x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW(o.klasa, o.siatka)) << StanProgramu(*x);
    Przejdz(o, *x);
}

// Cenniki > Sprzęt: own equipment (an index of five digits, a name with Polish letters).
TEST_F(XRoadTest, TheNextNewEquipmentTakesTheKeysTypedWithTheEnterThatAddedOne) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sprzet");
    if (HasFatalFailure()) return;
    const TOkno o{"TCenSprzet",
                  "grid",
                  [](TXRoad& xr) {
                      ASSERT_TRUE(xr.Menu("alt+c"));
                      xr.Klawisz("s");
                  },
                  [](TXRoad& xr, int n) {
                      xr.Klawisz("F7");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj indeks sprzętu")) << StanProgramu(xr);
                      xr.Pisz("9970" + std::to_string(n + 1));
                      xr.Klawisz("Return");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj nazwę sprzętu")) << StanProgramu(xr);
                      xr.Pisz("Dźwig " + std::to_string(n));
                      ASSERT_TRUE(xr.CzekajNa("fokus", "Dźwig " + std::to_string(n))) << xr.Fokus();
                  },
                  {"9", "9", "7"},
                  "Podaj indeks sprzętu",
                  "997"};
    o.otworz(*x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW(o.klasa, o.siatka)) << StanProgramu(*x);
    Przejdz(o, *x);
}

// Normy > Zamiana symboli ATH: a mapping row whose catalogue name takes Polish letters, typed
// with the Enter that adds the row before.
TEST_F(XRoadTest, TheNextNewAthMappingTakesTheKeysTypedWithTheEnterThatAddedOne) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zamiana");
    if (HasFatalFailure()) return;
    const TOkno o{"TKnrWykAth",
                  "Grid",
                  [](TXRoad& xr) {
                      ASSERT_TRUE(xr.Menu("alt+n"));
                      xr.Klawisz("z");
                  },
                  [](TXRoad& xr, int n) {
                      xr.Klawisz("F7");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj nazwę katalogu ATH")) << StanProgramu(xr);
                      xr.Klawisze({"ctrl+a"});
                      xr.Pisz("KNR Łąka " + std::to_string(n));
                      ASSERT_TRUE(xr.CzekajNa("fokus", "KNR Łąka " + std::to_string(n))) << xr.Fokus();
                      for (int i = 0; i < 9 && !xr.CzekajNa("podpowiedz", "Podaj wariant", 1500); ++i)
                          xr.Klawisz("Return");
                      ASSERT_TRUE(xr.CzekajNa("podpowiedz", "Podaj wariant")) << StanProgramu(xr);
                  },
                  {"Zabovedot", "oacute", "lstroke", "w"},
                  "Podaj nazwę katalogu ATH",
                  "Żółw"};
    o.otworz(*x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW(o.klasa, o.siatka)) << StanProgramu(*x);
    Przejdz(o, *x);
}

// The estimate's renumbering (1), "Ręczna edycja kolumny LP" (Alt+E) and a number typed at
// once: the number goes into the item's number being edited, not to the estimate's rows; Esc
// typed at once leaves that editing on the rows. Each twice.
TEST_F(XRoadTest, TheNumberTypedWithTheKeyThatStartsManualRenumberingGoesIntoIt) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "numery");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRN00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    for (int proba = 0; proba < 2; ++proba) {
        SCOPED_TRACE(proba);
        for (const bool esc : {false, true}) {
            x->Klawisz("1");
            ASSERT_TRUE(x->FokusW("TKosztPrzenum", "*")) << StanProgramu(*x);
            x->KlawiszeNaRaz({"alt+e", esc ? "Escape" : "7"});
            if (esc) EXPECT_TRUE(Zostaje(*x, "TKosztorys", "|grid|")) << "Alt+E and Esc at once";
            else EXPECT_TRUE(Zostaje(*x, "TKosztorys", "|7")) << "Alt+E and 7 at once";
            ASSERT_TRUE(WrocDoWierszy(*x)) << StanProgramu(*x);
        }
    }
}

}  // namespace wiersze
}  // namespace
}  // namespace lurax::test
