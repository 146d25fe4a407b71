// The estimate window's keys and clicks through the X server with a window manager, where
// the key presses, releases and clicks come as a user's do: the type dialog by Alt+T, dialogs
// closed by a click into the estimate behind them, a group row passed through without a
// change, the Esc too many at the bare main window and a printout shown side by side.
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <string>

namespace lurax::test {
namespace {

// A point of the estimate's rows outside the front window (a dialog over the rows).
bool PunktPozaOknem(TXRoad& x, int& px, int& py) {
    int gl = 0, gt = 0, gw = 0, gh = 0, ol = 0, ot = 0, ow = 0, oh = 0;
    if (std::sscanf(x.Sonda("prostokat grid").c_str(), "%d %d %d %d", &gl, &gt, &gw, &gh) != 4) return false;
    if (std::sscanf(x.Sonda("prostokat okno").c_str(), "%d %d %d %d", &ol, &ot, &ow, &oh) != 4) return false;
    const int punkty[][2] = {
        {gl + 20, gt + gh - 20}, {gl + gw - 20, gt + gh - 20}, {gl + 20, gt + 40}, {gl + gw - 20, gt + 40}};
    for (const auto& p : punkty) {
        if (p[0] >= ol && p[0] < ol + ow && p[1] >= ot && p[1] < ot + oh) continue;
        px = p[0], py = p[1];
        return true;
    }
    return false;
}

// A dialog that closes on a click outside it closes on a click into the estimate's rows
// behind it, and the rows have the keyboard again.
void KlikPoza(TXRoad& x, const std::string& klasa) {
    int px = 0, py = 0;
    ASSERT_TRUE(PunktPozaOknem(x, px, py)) << x.Sonda("prostokat grid") << x.Sonda("prostokat okno");
    x.Klik(px, py);
    EXPECT_TRUE(x.FokusW("TKosztorys", "grid", 5000)) << klasa << " stays after a click into the estimate";
    EXPECT_EQ(x.Sonda("okna").find(klasa), std::string::npos) << x.Sonda("okna");
    ASSERT_TRUE(WrocDoWierszy(x));
}

TEST_F(XRoadTest, EstimateTypeByAltTAndDialogsClosedByAClickOutside) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "nowak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001");
    if (HasFatalFailure()) return;

    // Alt+T acts on its release, as a click on "Typ kosztorysu" does.
    x->Klawisz("alt+t");
    EXPECT_TRUE(x->FokusW("TKosztTyp", "*", 8000));
    ASSERT_TRUE(WrocDoWierszy(*x));

    // The type dialog opened by a click on the caption closes on a click into the rows.
    int px = 0, py = 0;
    ASSERT_TRUE(SrodekKontrolki(*x, "pCapTypKoszt", px, py)) << x->Sonda("prostokat pCapTypKoszt");
    x->Klik(px, py);
    ASSERT_TRUE(x->FokusW("TKosztTyp", "*"));
    KlikPoza(*x, "TKosztTyp");
    if (HasFatalFailure()) return;

    // The print menu likewise.
    ASSERT_TRUE(MenuWydruku(*x));
    KlikPoza(*x, "TKosztDrukMenu");
}

// Enter through every field of a group row changes nothing: the estimate closes by Esc
// without asking to keep changes. Then one Esc too many at the bare main window asks to close
// the program with "Nie" at hand: an Enter keeps it open.
TEST_F(XRoadTest, GroupRowPassedThroughAndEscAtTheBareMainWindow) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wisniewski");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRG00001");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("Home");
    x->Klawisz("Down");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwGrupa) + " "));
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "brak"));
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("Escape");
    EXPECT_FALSE(x->CzekajNa("modal", "TMsgOkienko", 3000)) << "a question after a pass through the group row";
    for (int i = 0; i < 3 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));

    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Zamykanie programu"));
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_EQ(x->CzekajNaKoniec(2000), -1) << "the program closed on Enter";
}

// `n` estimate windows, each in its print mode with the printout's pages.
bool StronyWszedzie(TXRoad& x, int n, int limitMs) {
    QElapsedTimer t;
    t.start();
    do {
        const std::string s = x.Sonda("tryby");
        int okna = 0;
        bool wszedzie = true;
        for (std::size_t a = 0; (a = s.find("tryb=", a)) != std::string::npos; ++a, ++okna)
            wszedzie = wszedzie && s.compare(a, 9, "tryb=35 s") == 0 && s.compare(a + 8, 9, "strony=0\n") != 0;
        if (okna == n && wszedzie) return true;
        QThread::msleep(200);
    } while (t.elapsed() < limitMs);
    return false;
}

// A printout shown side by side: Okna > Rozmieść sąsiadująco shows the same estimate in a
// second window, which shows the printout's pages as the first does.
TEST_F(XRoadTest, SecondViewOfAPrintoutShowsItsPages) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kowalczyk");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRS00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MenuWydruku(*x));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    ASSERT_TRUE(StronyWszedzie(*x, 1, 40000)) << x->Sonda("tryby");
    ASSERT_TRUE(x->Menu("alt+o"));
    x->Klawisz("r");
    ASSERT_TRUE(x->CzekajNa("okna", "TKosztorys|", 20000));
    EXPECT_TRUE(StronyWszedzie(*x, 2, 20000)) << x->Sonda("tryby") << x->Sonda("okna");
}

// Both views of a printout offer what the finished printout allows: its buttons act in the
// second view as in the first, F7 opening the saving and sending window.
TEST_F(XRoadTest, SecondViewOfAPrintoutOffersItsButtons) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kowalewska");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRS00002");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MenuWydruku(*x));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    ASSERT_TRUE(StronyWszedzie(*x, 1, 40000)) << x->Sonda("tryby");
    ASSERT_TRUE(x->Menu("alt+o"));
    x->Klawisz("r");
    ASSERT_TRUE(StronyWszedzie(*x, 2, 20000)) << x->Sonda("tryby");
    for (int okno = 1; okno <= 2; ++okno) {
        ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad")) << "view " << okno;
        for (const char* b : {"bWydEdytuj", "bWydWyslij", "bWydExcel", "bWydDoOkna"})
            EXPECT_TRUE(x->CzekajNa(std::string("tekst ") + b, "|wl|", 10000)) << "view " << okno << ": " << b;
        x->Klawisz("F7");
        EXPECT_TRUE(x->FokusW("TWydrukiWyslij", "*", 10000)) << "view " << okno << ": " << x->Fokus();
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad")) << "view " << okno;
        x->Klawisz("ctrl+Tab");
    }
}

// Tab, advertised as "Tab - Tabela Elementów Scalonych", opens the table from the estimate's
// header row too (the row of no group), as it does from a group's rows; Esc back. Twice.
TEST_F(XRoadTest, TabOnTheHeaderRowOpensTheTableOfCompositeElements) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "tabnaglowek");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001", nullptr, "0202010301", "2");
    if (HasFatalFailure()) return;
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        x->Klawisz("ctrl+Home");
        ASSERT_TRUE(x->CzekajNa("siatka", "wiersz=0 ")) << x->Sonda("siatka");
        x->Klawisz("Tab");
        EXPECT_TRUE(x->FokusW("TKosztTES", "grid")) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    }
}

}  // namespace
}  // namespace lurax::test
