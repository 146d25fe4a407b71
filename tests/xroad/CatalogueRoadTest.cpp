// Each catalogue window reached from an open estimate the way an estimator reaches it: its
// menu by the Alt key and the item's letter, the keyboard in its list or symbol, an advertised
// key that acts, and Esc back to the estimate with the keyboard in its rows. One program start
// serves every window.
#include "XRoad.h"

#include <QElapsedTimer>
#include <QThread>

#include <string>
#include <vector>

namespace lurax::test {
namespace {

struct TOkno {
    const char* menu;                   // the main menu's Alt key
    const char* pozycja;                // the item's letter
    const char* klasa;                  // the window
    const char* kontrolka;              // where the keyboard lands
    std::vector<const char*> klawisze;  // advertised keys, each of which must show its effect
};

const TOkno kOkna[] = {
    {"alt+n", "a", "TKnrNazwy", "gridNaz", {"Down", "Return", "BackSpace"}},
    {"alt+n", "n", "TKnrNormy", "edSymbol", {"F4"}},
    {"alt+n", "e", "TKnrNScal", "edSymbol", {"F4"}},
    {"alt+n", "w", "TKnrNScal", "edSymbol", {"F4"}},
    {"alt+c", "m", "TCenMater", "grid", {"F5"}},
    {"alt+c", "s", "TCenSprzet", "grid", {"F5"}},
    {"alt+c", "c", "TKnrCennik", "gridKnr", {"Return"}},
    {"alt+c", "e", "TKnrCennik", "gridKnr", {"Return"}},
    {"alt+c", "r", "TCenStawkiRob", "grid", {"Return"}},
    {"alt+c", "n", "TCenNarzuty", "grid", {"Return"}},
    {"alt+n", "z", "TKnrWykAth", "Grid", {"F5"}},
    // "&Inwestycje" shares its key with "&Internet": Alt+I opens the first of them every time.
    // A user without tables starts with a new one: the symbol takes what is typed.
    {"alt+i", "w", "TWkiInw", "TLurEdit", {"x"}},
    {"alt+i", "r", "TWkiPkrb", "TLurEdit", {"x"}},
    {"alt+i", "p", "TWkiPkpp", "TLurEdit", {"x"}},
};

// What a person sees of the program: the keyboard, the windows, a question, the grid's row,
// the hint.
std::string Stan(TXRoad& x) {
    return x.Fokus() + x.Sonda("okna") + x.Sonda("modal") + x.Sonda("wiersz") + x.Sonda("podpowiedz");
}

// The key shows an effect: something of what the program shows changes.
::testing::AssertionResult Dziala(TXRoad& x, const std::string& klawisz) {
    const std::string przed = Stan(x);
    x.Klawisz(klawisz);
    std::string po;
    // A key goes through the X server before the program sees it: on a loaded machine that
    // takes a while, so the effect is looked for over a few seconds, not a few probes.
    QElapsedTimer t;
    t.start();
    do {
        if ((po = Stan(x)) != przed) return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 8000);
    return ::testing::AssertionFailure() << klawisz << " changed nothing in 8 s: " << po;
}

// Esc, as often as the window's levels need, back to the estimate's rows.
::testing::AssertionResult DoKosztorysu(TXRoad& x) {
    for (int i = 0; i < 5 && !x.FokusW("TKosztorys", "grid", 1500); ++i) x.Klawisz("Escape");
    return x.FokusW("TKosztorys", "grid");
}

// Signed up, a new estimate with its first group: the estimate window's rows have the keyboard.
void Kosztorys(TXRoad& x) {
    ASSERT_TRUE(x.FokusW("TNetLogin", "*", 30000));
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edUser"));
    x.Pisz("nowak");
    x.Klawisz("Tab");
    x.Pisz("Tajne!123");
    x.Klawisz("Tab");
    x.Pisz("Tajne!123");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x.CzekajNa("modal", "-||", 30000));
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz("XRK00001");
    x.Klawisz("Return");
    for (int i = 0; i < 8 && !x.CzekajNa("edytor", "rodzaj=3 ", 3000); ++i) x.Klawisz("Return");
    x.Pisz("Grupa");
    x.Klawisz("Return");
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

TEST_F(XRoadTest, CatalogueWindows) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Kosztorys(*x);
    if (HasFatalFailure()) return;
    for (const TOkno& o : kOkna) {
        SCOPED_TRACE(std::string(o.klasa) + " from " + o.menu + " " + o.pozycja);
        ASSERT_TRUE(x->Menu(o.menu));
        x->Klawisz(o.pozycja);
        ASSERT_TRUE(x->FokusW(o.klasa, o.kontrolka));
        for (const char* k : o.klawisze) {
            EXPECT_TRUE(Dziala(*x, k));
            ASSERT_TRUE(x->CzekajNa("fokus", "|")) << "the keyboard went nowhere after " << k;
        }
        ASSERT_TRUE(DoKosztorysu(*x));
    }

    // The assistant comes with the keyboard, and Esc closes it rather than asking to close
    // the program.
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TAssist", "RichEdit"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||", 5000));

    // The estimate's price levels ("P"): after Esc the estimate's editing keys are alive at
    // once, without moving the selection.
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
    // The window reads its price files after it has the keyboard; an Esc that comes inside a
    // wait for the service is dropped by the wait, so a second one may be needed.
    x->Klawisz("Escape");
    ASSERT_TRUE(DoKosztorysu(*x));
    EXPECT_TRUE(x->CzekajNa("tekst bAktDodaj", "|wl|", 5000));
    x->Klawisz("F7");
    EXPECT_TRUE(x->CzekajNa("modal", "Rodzaj nowego wiersza"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
}

}  // namespace
}  // namespace lurax::test
