// Saving an edited reference unit of an estimate from the aggregation window: written under
// the store's lock with a backup, refused with the access message when the estimate is held
// elsewhere or open here, and nothing written when neither unit nor quantity changed.
#include "estimate/dialogs/limit/KosztZbiorczy.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

constexpr const char* kSymbol = "ABC12345";

class JednostkaZbiorczy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        UstawWermatStore(&store);
        MaleKosztorysy d;
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        store.wpisy[kSymbol].dane.assign(static_cast<const char*>(c.Memory()), static_cast<std::size_t>(c.Size()));
        stan.Dodaj("ABC-12-345", "Kosztorys", 3);
    }
    void TearDown() override { ResetProgramState(); }
    // The stored estimate's main reference unit and quantity.
    std::pair<std::string, Extended> Zapisane() {
        TWermat2 k;
        TPamiecKontenera c;
        const std::string& d = store.wpisy[kSymbol].dane;
        c.WriteBuffer(d.data(), static_cast<std::int64_t>(d.size()));
        c.SetPosition(0);
        k.WczytajStrumien(c);
        return {k.JednOdnies().SJM(), k.JednOdnies().Ilosc()};
    }

    test::FakeWermatStore store;
    test::ScriptedPrompter prompter;
    TZbiorczyStan stan;
};

TEST_F(JednostkaZbiorczy, SavedWithABackupUnderTheLockAndTheLockLetGo) {
    EXPECT_TRUE(stan.ZmienJednostke(0, " 050 ", 12.5L));
    EXPECT_EQ(Zapisane().first, "050");
    EXPECT_NEAR(static_cast<double>(Zapisane().second), 12.5, 1e-9);
    EXPECT_EQ(store.wpisy[kSymbol].kopie.size(), 1u);
    EXPECT_TRUE(store.wpisy[kSymbol].blokada.empty());
    EXPECT_EQ(stan.Wiersze[0].Jm, "050");
    // The same unit and a quantity equal to 3 decimals change nothing.
    const int zapisy = store.zapisy;
    EXPECT_FALSE(stan.ZmienJednostke(0, "050", 12.5001L));
    EXPECT_EQ(store.zapisy, zapisy);
    // Without a unit the quantity goes too.
    EXPECT_TRUE(stan.ZmienJednostke(0, "", 7));
    EXPECT_EQ(Zapisane().first, "");
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(JednostkaZbiorczy, HeldElsewhereOrOpenHereIsRefusedAndNothingIsSaved) {
    struct Przypadek {
        const char* nazwa;
        bool blokada, otwarty;
    } przypadki[] = {{"locked by another copy", true, false}, {"open in a window here", false, true}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        store.wpisy[kSymbol].blokada = p.blokada ? "B" : "";
        stan.Otwarty = [&](const std::string& s) { return p.otwarty && s == kSymbol; };
        const std::string przed = store.wpisy[kSymbol].dane;
        prompter.boxes.clear();
        EXPECT_THROW(stan.ZmienJednostke(0, "050", 3), EAbort);
        EXPECT_EQ(store.wpisy[kSymbol].dane, przed);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, "Błąd"_cp);
        EXPECT_EQ(prompter.boxes[0].text,
                  "Brak dostępu do pliku ABC-12-345\rSprawdź, czy kosztorys ten nie jest właśnie otwarty !"_cp);
        EXPECT_EQ(stan.Wiersze[0].Jm, "");
        EXPECT_EQ(store.wpisy[kSymbol].blokada, p.blokada ? "B" : "");
    }
}

}  // namespace
}  // namespace lurax
