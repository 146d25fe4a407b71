// A new estimate closed without saving: once the user saved it (Ctrl+S), "Nie" at the question
// drops only what changed since, and the estimate opens again as it was saved; one never saved
// is deleted from the store. Twice in one program start: the save of the first estimate must
// not carry over to the next one.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace nowybezzapisu {

// A second group typed after the first: a change the question asks about, with no position, so
// that "Nie" needs no typed confirmation.
void DrugaGrupa(TXRoad& x) {
    const std::string grupa = "rodzaj=" + std::to_string(kRwGrupa) + " ";
    x.Klawisz("F7");
    ASSERT_TRUE(x.CzekajNa("okna", "Rodzaj nowego wiersza")) << StanProgramu(x);
    x.Klawisz("g");
    bool nazwa = false;
    for (int i = 0; i < 3 && !(nazwa = x.CzekajNa("edytor", grupa + "pole=2", 1500)); ++i) x.Klawisz("Return");
    ASSERT_TRUE(nazwa) << StanProgramu(x);
    x.Pisz("Druga");
    x.Klawisz("Return");
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid")) << StanProgramu(x);
    ASSERT_TRUE(x.CzekajNa("kosztorys", "|Druga\n")) << x.Sonda("kosztorys");
}

// Esc on the changed new estimate, "Nie" at the question: no typed confirmation (no position),
// the estimate closed and its window gone.
void ZamknijNie(TXRoad& x) {
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("modal", "Zamykanie kosztorysu")) << StanProgramu(x);
    EXPECT_TRUE(x.CzekajNa("tekst lbl", "Czy chcesz zapisać ten nowy kosztorys ?")) << x.Sonda("tekst lbl");
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak")) << StanProgramu(x);
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorysy", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorysy", "brak")) << StanProgramu(x);
    ASSERT_TRUE(x.CzekajNa("modal", "-||"));
}

}  // namespace nowybezzapisu

TEST_F(XRoadTest, ASavedNewEstimateClosedWithNieKeepsItsSave) {
    using namespace nowybezzapisu;
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zapobiegliwy");
    if (HasFatalFailure()) return;
    for (const char* s : {"XRN00001", "XRN00002"}) {
        const std::string symbol = s;
        SCOPED_TRACE(symbol);
        NowyKosztorys(*x, symbol);
        if (HasFatalFailure()) return;
        x->Klawisz("ctrl+s");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
        DrugaGrupa(*x);
        if (HasFatalFailure()) return;
        ZamknijNie(*x);
        if (HasFatalFailure()) return;

        // Opened again from the recent estimates: the group saved, not the one typed after.
        ASSERT_TRUE(x->Menu("alt+k"));
        x->Klawisz("s");
        ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
        x->Klawisz("1");
        ASSERT_TRUE(x->CzekajNa("kosztorys", "symbol=" + symbol + " tryb=32")) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("kosztorys", "G|1|Grupa\n")) << x->Sonda("kosztorys");
        EXPECT_EQ(x->Sonda("kosztorys").find("Druga"), std::string::npos) << x->Sonda("kosztorys");
        // Esc past the list of the estimate's errors (groups without positions) that opening shows.
        for (int i = 0; i < 4 && !x->CzekajNa("kosztorysy", "brak", 1500); ++i) x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("kosztorysy", "brak")) << StanProgramu(*x);
    }

    // A new estimate never saved: "Nie" drops it from the store; the saved ones stay listed.
    NowyKosztorys(*x, "XRN00003");
    if (HasFatalFailure()) return;
    DrugaGrupa(*x);
    if (HasFatalFailure()) return;
    ZamknijNie(*x);
    if (HasFatalFailure()) return;
    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->CzekajNa("drzewo", "XRN-00-002\n", 10000)) << x->Sonda("drzewo");
    EXPECT_NE(x->Sonda("drzewo").find("XRN-00-001\n"), std::string::npos) << x->Sonda("drzewo");
    EXPECT_EQ(x->Sonda("drzewo").find("XRN-00-003"), std::string::npos) << x->Sonda("drzewo");
}

}  // namespace
}  // namespace lurax::test
