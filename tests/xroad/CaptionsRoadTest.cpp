// Titles too long for the place they are drawn in, through the X server with a window manager:
// a message box is as wide as its whole title as the window manager shows it (the program's
// name after it, in the window manager's font, beside its frame's icon and buttons), and the
// tab of a price-level pick list shows its whole title.
#include "XRoadKroki.h"
#include "XRoadTytul.h"

#include "catalogs/dbase/DbfHeader.h"
#include "catalogs/dbase/DbfTable.h"

#include <filesystem>
#include <string>

namespace lurax::test {
namespace {
namespace napisy {

namespace fs = std::filesystem;

// The open box is wide enough for its whole title as the window manager shows it.
void CalyTytulModalu(TXRoad& x, const std::string& tytul) {
    ASSERT_TRUE(x.CzekajNa("modal", "TMsgOkienko|" + tytul + "|", 10000)) << StanProgramu(x);
    EXPECT_TRUE(TytulAktywnegoCaly(x)) << x.Sonda("prostokat modal");
}

// A bill of quantities of the DOS edition with one estimate, in `folder`.
void DaneDOS(const fs::path& folder) {
    fs::create_directories(folder);
    auto przed = dbase::Table::Create(folder / "PRZED.DBF", {dbase::CharField("SYM_KAL", 8)});
    dbase::Record r = przed->NewRecord();
    r.SetString(0, "DOM01001");
    przed->Append(r);
    dbase::Table::Create(folder / "SLOWNIK.DBF", {dbase::CharField("SYM", 10), dbase::CharField("NAZ", 60)});
}

// The box that closes a new estimate names its symbol at the title's end; the box of a DOS
// conversion without its converter has a long title of its own. Each twice in one start.
TEST_F(XRoadTest, AMessageBoxIsWideEnoughForItsWholeTitle) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "tytuly");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 2; ++i) {
        x->Klawisz("Escape");
        for (int j = 0; j < 3 && !x->CzekajNa("modal", "Zamykanie", 1500); ++j) x->Klawisz("Escape");
        CalyTytulModalu(*x, "Zamykanie kosztorysu XRT-00-001");
        if (HasFatalFailure()) return;
        x->Klawisz("a");  // "Anuluj": the estimate stays open
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid", 5000)) << StanProgramu(*x);
    }
    ZapiszIZamknij(*x);
    if (HasFatalFailure()) return;

    const std::string dane = std::string(x->home / "home") + "/Dane DOS łąka/";
    DaneDOS(fs::u8path(dane));
    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 2; ++i) {
        x->Klawisz("F11");
        ASSERT_TRUE(x->CzekajNa("modal", "-||QMenu", 5000)) << StanProgramu(*x);
        x->Klawisz("d");
        // Nothing to convert at the folder the list starts from: a box or an empty list, and
        // Esc from the list goes back to the folder.
        for (int j = 0; j < 3 && !x->FokusW("TKosztWykaz", "TLurEdit", 2000); ++j)
            x->Klawisz(x->Sonda("modal").find("TMsgOkienko") != std::string::npos ? "Return" : "Escape");
        ASSERT_TRUE(x->FokusW("TKosztWykaz", "TLurEdit", 5000)) << StanProgramu(*x);
        x->Klawisz("ctrl+a");
        x->Pisz(dane);
        x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("drzewo", "DOM-01-001\n", 10000)) << x->Sonda("drzewo");
        x->Klawisz("space");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKosztWykaz", "grid", 5000)) << StanProgramu(*x);
        x->Klawisz("alt+d");
        CalyTytulModalu(*x, "BŁĄD - Nie można wywołać programu VEVADEZ.EXE");
        if (HasFatalFailure()) return;
        x->Klawisz("Return");
        for (int j = 0; j < 4 && !x->FokusW("TKosztorys", "TKosTree", 1500); ++j) x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 3000)) << StanProgramu(*x);
    }
}

// The pick list of material price levels (F9 in the estimate's prices) drops under a narrow
// column: its tab is as wide as its title. Twice in one start.
TEST_F(XRoadTest, APriceLevelPickListsTabShowsItsWholeTitle) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zakladki");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00002", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid", 5000)) << StanProgramu(*x);
    for (int i = 0; i < 2; ++i) {
        x->Klawisz("F9");
        ASSERT_TRUE(x->CzekajNa("modal", "TPopupWindow", 5000)) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("zakladka"), "Wybierz cennik materiałów|caly\n");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztCeny", "grid", 5000)) << StanProgramu(*x);
    }
}

}  // namespace napisy
}  // namespace
}  // namespace lurax::test
