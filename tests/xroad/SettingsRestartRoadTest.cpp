// Settings changed in the options windows, the program closed and started again in the same
// HOME: what the user set holds.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace ustawienia {

constexpr const char* kUzytkownik = "ustawiajacy";

void Zamknij(TXRoad& x) {
    x.Klawisz("alt+F4");
    for (int i = 0; i < 3 && !x.CzekajNa("fokus", "-|-|-|", 1500); ++i) x.Klawisz("Return");
    EXPECT_EQ(x.CzekajNaKoniec(20000), 0);
}

// Kosztorysy > Ustawienia > Ustawienia kosztorysu, Enter through the fields to the number of
// previous versions kept ("MaxKopieDysk", 3 at first).
void UstawieniaKosztorysu(TXRoad& x) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisze({"u", "u"});
    ASSERT_TRUE(x.FokusW("TUstawKoszt", "*"));
    for (int i = 0; i < 5; ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TUstawKoszt", "QSpinBox", 5000));
}

TEST_F(XRoadTest, EstimateSettingsHoldAfterARestart) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, kUzytkownik);
    if (HasFatalFailure()) return;
    UstawieniaKosztorysu(*x);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("fokus", "|3\n", 3000)) << x->Fokus();
    x->Klawisz("ctrl+a");
    x->Pisz("5");
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 5000));
    Zamknij(*x);
    if (HasFailure()) return;

    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Zaloguj(*x, kUzytkownik);
    if (HasFatalFailure()) return;
    UstawieniaKosztorysu(*x);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("fokus", "|5\n", 3000)) << x->Fokus();
    x->Klawisz("Escape");
    Zamknij(*x);
}

}  // namespace ustawienia
}  // namespace
}  // namespace lurax::test
