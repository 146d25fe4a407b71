// Alt+A accepts the window that advertises "Akceptuj" with its underlined A, through the
// window's hint bar alone (no shortcut of its own): the window closes and the main menu bar,
// whose "&Administracja" shares the letter, stays shut. Typed through the X server under a
// window manager, where the menu bar's own Alt keys compete.
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <string>

namespace lurax::test {
namespace {

// Waits until no window of class `klasa` is shown and no menu is open.
::testing::AssertionResult Zamkniete(TXRoad& x, const std::string& klasa, int limitMs = 10000) {
    QElapsedTimer t;
    t.start();
    std::string okna, modal;
    do {
        okna = x.Sonda("okna");
        modal = x.Sonda("modal");
        if (okna.find(klasa + "|") == std::string::npos && modal.find("QMenu") == std::string::npos)
            return ::testing::AssertionSuccess();
        QThread::msleep(200);
    } while (t.elapsed() < limitMs);
    return ::testing::AssertionFailure() << klasa << " after Alt+A; windows: " << okna << "modal: " << modal
                                         << "keyboard: " << x.Fokus();
}

// The estimate settings and the screen colours from Kosztorysy > Ustawienia, and the table
// editor of a norm's works description (F6 on a position, Alt+E edits, Alt+T a new table).
TEST_F(XRoadTest, AltAAcceptsTheSettingsColoursAndDescriptionTable) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zielinski");
    if (HasFatalFailure()) return;

    for (const auto& [litera, klasa] : {std::pair{"u", "TUstawKoszt"}, {"k", "TKoloryKoszt"}}) {
        ASSERT_TRUE(x->Menu("alt+k"));
        x->Klawisz("u");
        x->Klawisz(litera);
        ASSERT_TRUE(x->FokusW(klasa, "*"));
        x->Klawisz("alt+a");
        EXPECT_TRUE(Zamkniete(*x, klasa));
    }

    NowyKosztorys(*x, "XRA00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("End");
    x->Klawisz("F6");
    ASSERT_TRUE(x->FokusW("TKnrOpisy2", "*"));
    x->Klawisz("alt+e");
    ASSERT_TRUE(x->CzekajNa("okna", "EDYCJA"));
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->FokusW("TKnrOpisyTab", "*"));
    x->Klawisz("alt+a");
    EXPECT_TRUE(Zamkniete(*x, "TKnrOpisyTab"));
    EXPECT_TRUE(x->FokusW("TKnrOpisy2", "*"));
    // The table's own accept: the description stays in editing, with the new table's line.
    EXPECT_TRUE(x->CzekajNa("okna", "EDYCJA", 3000)) << x->Sonda("okna");
}

}  // namespace
}  // namespace lurax::test
