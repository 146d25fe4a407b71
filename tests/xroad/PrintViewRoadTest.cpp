// Printouts through the X server with a window manager: "Do okna" (F11) in the estimate
// window puts the printout into a window of its own and takes the user back to updating the
// estimate, where the keys act on the rows; the printout window is found again through the
// "Okna" menu and its own F11 leads back to the estimate. The limit printout (F2 in "Limit /
// Ceny kosztorysu") gives the keys back to the prices when its preview closes.
#include "XRoadKroki.h"

#include "print/Wydruki.h"
#include "print/Zrzut.h"

#include <QRect>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

// The estimate's printout shown in its window: Alt+D, "Dalej", the run ended ("Do okna" is
// enabled only then).
::testing::AssertionResult WydrukWOknie(TXRoad& x) {
    if (auto m = MenuWydruku(x); !m) return m;
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKosztorys", "wydPodglad", 40000); !f) return f;
    return x.CzekajNa("tekst bWydDoOkna", "|wl|", 40000);
}

struct TPrzycisk {
    std::string opis;
    QRect r;
};

// The buttons of the window with the keyboard as the probe places them on the screen.
std::vector<TPrzycisk> MiejscaPrzyciskow(TXRoad& x) {
    std::vector<TPrzycisk> wynik;
    std::istringstream in(x.Sonda("miejsca-przyciskow"));
    for (std::string linia; std::getline(in, linia);) {
        const std::size_t k = linia.rfind('|');
        int l = 0, t = 0, w = 0, h = 0;
        if (k == std::string::npos || std::sscanf(linia.c_str() + k + 1, "%d %d %d %d", &l, &t, &w, &h) != 4) continue;
        wynik.push_back({linia.substr(0, k), QRect(l, t, w, h)});
    }
    return wynik;
}

// No button of the window lies over another, and all of them lie within the window.
::testing::AssertionResult PrzyciskiOsobno(TXRoad& x) {
    const auto przyciski = MiejscaPrzyciskow(x);
    if (przyciski.size() < 3) return ::testing::AssertionFailure() << "buttons: " << x.Sonda("miejsca-przyciskow");
    int l = 0, t = 0, w = 0, h = 0;
    const std::string f = x.Sonda("prostokat formularz");
    if (std::sscanf(f.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4) return ::testing::AssertionFailure() << f;
    const QRect okno(l, t, w, h);
    for (std::size_t i = 0; i < przyciski.size(); ++i) {
        if (!okno.contains(przyciski[i].r))
            return ::testing::AssertionFailure() << przyciski[i].opis << " leaves the window";
        for (std::size_t j = i + 1; j < przyciski.size(); ++j)
            if (przyciski[i].r.intersects(przyciski[j].r))
                return ::testing::AssertionFailure() << przyciski[i].opis << " lies over " << przyciski[j].opis;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(XRoadTest, F11PutsThePrintoutAsideAndGoesBackToTheRows) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kaminski");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WydrukWOknie(*x));

    x->Klawisz("F11");
    ASSERT_TRUE(x->CzekajNa("okna", "TKosztWydruk|", 20000)) << x->Sonda("okna");
    // Back to updating: the rows have the keyboard, not the page viewer, and take its keys.
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid")) << x->Sonda("tryby");
    EXPECT_TRUE(x->CzekajNa("tryby", "tryb=32 ")) << x->Sonda("tryby");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    x->Klawisz("Home");
    EXPECT_TRUE(KlawiszDziala(*x, "End"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 5000));

    // The printout window is the second of "Okna"; its F11 goes back to the estimate.
    ASSERT_TRUE(x->Menu("alt+o"));
    x->Klawisz("2");
    ASSERT_TRUE(x->FokusW("TKosztWydruk", "*"));
    x->Klawisz("F11");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
}

// Back from the printout to the rows and on to it again with nothing changed: the printout is
// not made anew, and the hint bar offers printing ("&Drukuj") as after the first run, not the
// way into print mode ("Wy&druk") that the rows offer.
TEST_F(XRoadTest, AReturnToAnUnchangedPrintoutOffersPrinting) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wrona");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRD00003", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WydrukWOknie(*x));
    EXPECT_TRUE(x->CzekajNa("tekst btnAccept", "&Drukuj|", 5000)) << x->Sonda("tekst btnAccept");

    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(x->CzekajNa("tekst btnAccept", "Wy&druk|", 5000)) << x->Sonda("tekst btnAccept");
    ASSERT_TRUE(WydrukWOknie(*x));
    EXPECT_TRUE(x->CzekajNa("tekst btnAccept", "&Drukuj|", 5000)) << x->Sonda("tekst btnAccept");
    // The caption's key acts: Alt+D chooses the printer.
    x->Klawisz("alt+d");
    EXPECT_TRUE(x->FokusW("TWydrukiDrukuj", "*", 10000)) << x->Fokus();
    x->Klawisz("Escape");
}

// The print dialog as the window manager shows it, opened twice from the estimate's printout
// and twice from the limit's preview: none of its buttons lies over another or leaves the
// window, the hint bar's accept and cancel among them, with the advanced options shown by
// Alt+O and hidden again by Alt+O.
TEST_F(XRoadTest, ThePrintDialogsButtonsLieApart) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dudek");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRD00004", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WydrukWOknie(*x));
    auto okno = [&](const std::string& droga, const std::string& klawisz, const std::string& wraca) {
        for (int raz = 1; raz <= 2; ++raz) {
            const std::string opis = droga + ", time " + std::to_string(raz);
            x->Klawisz(klawisz);
            ASSERT_TRUE(x->FokusW("TWydrukiDrukuj", "*", 10000)) << opis << ": " << x->Fokus();
            x->Zrzut("drukuj-" + droga + std::to_string(raz));
            EXPECT_TRUE(PrzyciskiOsobno(*x)) << opis;
            x->Klawisz("alt+o");
            ASSERT_TRUE(x->CzekajNa("miejsca-przyciskow", "|Schowaj zaawansowane opcje drukowania|", 5000))
                << opis << ": " << x->Sonda("miejsca-przyciskow");
            x->Zrzut("drukuj-zaawansowane-" + droga + std::to_string(raz));
            EXPECT_TRUE(PrzyciskiOsobno(*x)) << "advanced shown, " << opis;
            // The options' button has the keyboard now; its letter hides them again, as it does
            // every time (the main menu's "Okna" shares it).
            x->Klawisz("alt+o");
            ASSERT_TRUE(x->CzekajNa("miejsca-przyciskow", "|Opcje zaawansowane (rozwiązywanie problemów)|", 5000))
                << opis << ": " << x->Sonda("miejsca-przyciskow");
            EXPECT_TRUE(PrzyciskiOsobno(*x)) << "advanced hidden again, " << opis;
            x->Klawisz("Escape");
            ASSERT_TRUE(x->FokusW(wraca, "*", 10000)) << opis << ": " << x->Fokus();
        }
    };
    ASSERT_TRUE(x->CzekajNa("tekst btnAccept", "&Drukuj|", 5000)) << x->Sonda("tekst btnAccept");
    okno("kosztorys", "alt+d", "TKosztorys");
    if (HasFatalFailure()) return;
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid"));
    x->Klawisz("F2");
    ASSERT_TRUE(x->FokusW("TWydrukiPodglad", "*"));
    ASSERT_TRUE(x->CzekajNa("tekst btnAccept", "|wl|", 40000)) << x->Sonda("tekst btnAccept");
    okno("limit", "Return", "TWydrukiPodglad");
}

// L opens the prices with their values panel in sight; F2 shows the limit printout, Esc closes
// it and the prices have the keys again, where Down moves to the next row.
TEST_F(XRoadTest, TheLimitPrintoutGivesTheKeysBackToThePrices) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "pawlak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRL00002", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid"));
    ASSERT_TRUE(x->CzekajNa("tekst pWartosci", "|widoczny"));
    x->Klawisz("F2");
    ASSERT_TRUE(x->FokusW("TWydrukiPodglad", "*"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid", 8000));
    const std::string wiersz = x->Sonda("siatka");
    x->Klawisz("Down");
    EXPECT_TRUE(x->FokusW("TKosztCeny", "grid", 5000));
    EXPECT_TRUE(x->CzekajNa("siatka", "wiersz=", 5000));
    EXPECT_NE(x->Sonda("siatka"), wiersz);
}

// The investor materials are ticked in the print options of an estimate that has none: the
// printout leaves them out, and the printout saved by F7 holds the same elements as shown,
// without an empty page of its own that would shift the page numbers after it.
TEST_F(XRoadTest, ASavedPrintoutLeavesOutTheEmptyInvestorMaterials) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zielinska");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRM00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MenuWydruku(*x));
    x->Klawisz("F3");
    ASSERT_TRUE(x->FokusW("TWydrukiOpcje", "*"));
    for (int i = 0; i < 6; ++i) x->Klawisz("Down");
    x->Klawisz("space");
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TKosztDrukMenu", "*"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    ASSERT_TRUE(x->CzekajNa("tekst bWydEdytuj", "|wl|", 40000));

    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TWydrukiWyslij", "*"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "Zapisanie wydruków|"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "Zapisano wszystkie wydruki !|"));
    x->Klawisz("Return");

    // The saved document's elements, by their block names.
    TWydruk zapisany;
    ASSERT_NO_THROW(zapisany.Wczytaj(x->home / "data/lurax/wydruki/XRM-00-001.wyd"));
    const std::string uklad = ZrzutUkladu(zapisany.Tekst());
    EXPECT_NE(uklad.find("block name=\"Kalkulacja\""), std::string::npos) << uklad.substr(0, 2000);
    EXPECT_EQ(uklad.find("block name=\"Zest. mat. inw.\""), std::string::npos);
}

// The print dialog's pages typed and Enter: without a print queue the run asks for its PDF file,
// in a window of its own that has the keyboard in the file's name; Esc there goes back to the
// print dialog's pages, and Esc again to the printout, twice in one start.
TEST_F(XRoadTest, EscLeavesThePdfFileOfAPrintRunAndThenThePrintDialog) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zięba");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRD00005", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WydrukWOknie(*x));
    for (int raz = 1; raz <= 2; ++raz) {
        SCOPED_TRACE("time " + std::to_string(raz));
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TWydrukiDrukuj", "*", 10000)) << x->Fokus();
        x->Klawisz("alt+s");
        ASSERT_TRUE(x->FokusW("TWydrukiDrukuj", "QLineEdit", 5000));
        x->Pisz("1-2");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TXZapiszWyslij", "edPlik", 10000)) << x->Sonda("okna");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TWydrukiDrukuj", "QLineEdit", 5000)) << x->Sonda("okna");
        EXPECT_EQ(x->Sonda("okna").find("TXZapiszWyslij"), std::string::npos) << x->Sonda("okna");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 5000)) << x->Sonda("okna");
    }
}

}  // namespace
}  // namespace lurax::test
