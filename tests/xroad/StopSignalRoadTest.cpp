// The program asked to stop by the system (SIGTERM, as at a shutdown) with a new estimate open
// and unsaved: what the user wrote is in the store, its lock let go while the session lived,
// and the service refused nothing on the way out.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace zatrzymanie {

constexpr const char* kUzytkownik = "zatrzymany";

TEST_F(XRoadTest, AStopSignalSavesTheOpenEstimateAndLetsItsLockGoInTheSession) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, kUzytkownik);
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRZ00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->CzekajNa("kosztorys", "G|1|Grupa"));
    EXPECT_EQ(x->Zatrzymaj(30000), 0);
    // Every request of the way out was answered: none came after the session had ended.
    EXPECT_EQ(x->service.Log().find("refused or failed"), std::string::npos) << x->service.Log();

    // Started again in the same HOME: the estimate heads the recent ones, opens for editing
    // (no lock of the old session is in the way) with the group typed before the stop.
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Zaloguj(*x, kUzytkownik);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->KliknijPanel("Ostatni1"));
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=XRZ00001 tryb=32")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "G|1|Grupa")) << StanProgramu(*x);
    EXPECT_EQ(x->Zatrzymaj(30000), 0);
    EXPECT_EQ(x->service.Log().find("refused or failed"), std::string::npos) << x->service.Log();
}

}  // namespace zatrzymanie
}  // namespace
}  // namespace lurax::test
