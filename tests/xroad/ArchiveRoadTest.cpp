// The archive window through the X server with a window manager: reached from the estimate
// window's selection (F9, "Przejdź do Archiwum"), its tabs by Alt+A and Alt+K, the keys of the
// estimates' tree and the hint bar's accept, and Esc back to the main window.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <string>

namespace lurax::test {
namespace {
namespace archiwum {

// A saved and closed estimate, Kosztorysy > Otwórz, F9, "Przejdź do Archiwum", Ok.
void DoArchiwum(TXRoad& x) {
    NowyKosztorys(x, "XRA00001");
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("ctrl+s");
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorysy", "brak"));
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree")) << StanProgramu(x);
    x.Klawisz("F9");
    int px = 0, py = 0;
    ASSERT_TRUE(x.CzekajNa("fokus", "TKosztorys", 5000));
    for (int i = 0; i < 50 && !SrodekKontrolki(x, "bWybWyswietlArch", px, py); ++i) QThread::msleep(100);
    ASSERT_TRUE(SrodekKontrolki(x, "bWybWyswietlArch", px, py)) << StanProgramu(x);
    x.Klik(px, py);
    ASSERT_TRUE(x.FokusW("TMsgOkienko", "*", 5000)) << StanProgramu(x);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TInstArch", "TKosTree")) << StanProgramu(x);
}

// A message (an error box) comes and Enter takes the keyboard back to the tree.
void Komunikat(TXRoad& x, const std::string& klawisz) {
    x.Klawisz(klawisz);
    std::string fokus;
    for (int i = 0; i < 50; ++i, QThread::msleep(100))
        if (fokus = x.Fokus(); fokus.rfind("TErrorDlg|", 0) == 0 || fokus.rfind("TMsgOkienko|", 0) == 0) break;
    EXPECT_TRUE(fokus.rfind("TInstArch|", 0) != 0) << klawisz << "\n" << StanProgramu(x);
    x.Klawisz("Return");
    EXPECT_TRUE(x.FokusW("TInstArch", "TKosTree", 5000)) << klawisz << "\n" << StanProgramu(x);
}

TEST_F(XRoadTest, ArchiveWindowKeysActUnderTheWindowManager) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "puszczyk");
    if (HasFatalFailure()) return;
    DoArchiwum(*x);
    if (HasFatalFailure()) return;
    // The tabs by their Alt letters, each with the keyboard in its list.
    x->Klawisz("alt+a");
    EXPECT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    x->Klawisz("alt+k");
    EXPECT_TRUE(x->FokusW("TInstArch", "TKosTree", 5000)) << StanProgramu(*x);
    // F5 searches the archive; Esc comes back to the tree.
    x->Klawisz("F5");
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztSzukaj", 5000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TInstArch", "TKosTree", 5000)) << StanProgramu(*x);
    // Nothing archived: deleting and restoring say that no estimate is marked.
    Komunikat(*x, "F8");
    Komunikat(*x, "Return");
    // Esc closes the window.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("TInstArch"), std::string::npos) << x->Sonda("okna");
}

}  // namespace archiwum
}  // namespace
}  // namespace lurax::test
