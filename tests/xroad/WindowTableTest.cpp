// The windows the estimate's keys and the menus open, one row each, driven through the X
// server under a window manager: the window opens from its key or menu and takes the
// keyboard, each key its hint bar advertises shows its effect (or is a known no-op), Esc
// closes it and the keyboard goes back where it came from. One program start serves every
// row; a new window is one more row.
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

// A key of a window and what it must show: `widac` a fragment of what the program shows
// afterwards (empty: any change; "=": nothing changes, a documented no-op); `wroc` the keys
// that bring the window back afterwards (a sub-window closed, a page turned back).
struct TKlawiszOkna {
    const char* klawisz;
    const char* widac;
    std::vector<const char*> wroc;
};

struct TOknoTabeli {
    const char* klasa;                // the window
    std::vector<const char*> otworz;  // keys from the estimate's rows; a main menu's Alt key first
    const char* kontrolka;            // where the keyboard lands ("*": anywhere in the window)
    bool pierwszyWiersz;              // its grid shows its first row
    std::vector<TKlawiszOkna> klawisze;
    std::vector<const char*> zamknij;  // the keys that close it
};

// Every row starts and ends at the estimate's rows. A key that moves the keyboard to the next
// control or row shows as a change of what has the keyboard.
const TOknoTabeli kTabelaOkien[] = {
    // The estimate type: Alt+T; "Wybierz" (Enter) takes the choice, "Anuluj" (Esc) leaves it.
    {"TKosztTyp", {"alt+t"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    {"TKosztTyp", {"alt+t"}, "*", false, {}, {"Return"}},
    // The price levels: P; Tab goes from field to field.
    {"TKosztPoziomy", {"p"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    // The print menu: Alt+D (an estimate with errors lists them first, "Dalej" is Alt+D);
    // Down moves to the next printout, "Cofnij" (Esc).
    {"TKosztDrukMenu", {"alt+d"}, "*", false, {{"Down", "", {}}}, {"Escape"}},
    // The estimate's names: F12.
    {"TKosztNazwyEdycja", {"F12"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    // Renumbering of the positions: 1.
    {"TKosztPrzenum", {"1"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    // The coefficients of the position: F9 (from any row, on the nearest position).
    {"TKosztWspRMS", {"F9"}, "*", false, {}, {"Escape"}},
    // The table of composite elements: Tab.
    {"TKosztTES", {"Tab"}, "*", false, {}, {"Escape"}},
    // The estimates' settings: U.
    {"TUstawKoszt", {"u"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    // Kosztorysy > Ustawienia: the estimate's settings, the screen colours, the default print
    // options.
    {"TUstawKoszt", {"menu:alt+k", "u", "u"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    {"TKoloryKoszt", {"menu:alt+k", "u", "k"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    {"TWydrukiOpcje", {"menu:alt+k", "u", "w"}, "*", false, {{"Tab", "", {}}}, {"Escape"}},
    // Pomoc > O Programie.
    {"TAboutForm", {"menu:alt+p", "o"}, "*", false, {}, {"Escape"}},
};

// Its keys pressed; waits for the window to have the keyboard.
::testing::AssertionResult OtworzOkno(TXRoad& x, const TOknoTabeli& o) {
    for (const std::string k : o.otworz) {
        if (k.rfind("menu:", 0) == 0) {
            if (auto r = x.Menu(k.substr(5)); !r) return r;
        } else {
            x.Klawisz(k);
        }
    }
    return x.FokusW(o.klasa, o.kontrolka);
}

::testing::AssertionResult NacisnijWOknie(TXRoad& x, const TKlawiszOkna& k) {
    const std::string widac = k.widac;
    if (widac == "=") {
        const std::string przed = StanProgramu(x);
        x.Klawisz(k.klawisz);
        QThread::msleep(1000);
        const std::string po = StanProgramu(x);
        return po == przed ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << k.klawisz << " should change nothing: " << po;
    }
    if (widac.empty()) return KlawiszDziala(x, k.klawisz);
    x.Klawisz(k.klawisz);
    QElapsedTimer t;
    t.start();
    std::string po;
    do {
        if ((po = StanProgramu(x)).find(widac) != std::string::npos) return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 8000);
    return ::testing::AssertionFailure() << k.klawisz << " should show \"" << widac << "\": " << po;
}

TEST_F(XRoadTest, WindowTable) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "tabela");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    for (const TOknoTabeli& o : kTabelaOkien) {
        SCOPED_TRACE(o.klasa);
        const bool otwarte = OtworzOkno(*x, o);
        EXPECT_TRUE(otwarte) << x->Fokus();
        if (otwarte && o.pierwszyWiersz) {
            const std::string g = x->Sonda("siatka");
            const std::size_t a = g.find("gora="), b = g.find("stale=");
            EXPECT_TRUE(a != std::string::npos && b != std::string::npos &&
                        std::atoi(g.c_str() + a + 5) == std::atoi(g.c_str() + b + 6))
                << "the first row is not shown: " << g;
        }
        if (otwarte) {
            for (const TKlawiszOkna& k : o.klawisze) {
                EXPECT_TRUE(NacisnijWOknie(*x, k));
                for (const char* w : k.wroc) x->Klawisz(w);
                EXPECT_TRUE(x->FokusW(o.klasa, "*", 5000)) << "after " << k.klawisz;
            }
            for (const char* z : o.zamknij) x->Klawisz(z);
            EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 5000)) << o.klasa << " closed";
        }
        ASSERT_TRUE(WrocDoWierszy(*x));
    }
}

}  // namespace
}  // namespace lurax::test
