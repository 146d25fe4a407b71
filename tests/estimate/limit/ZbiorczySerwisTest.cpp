// The collective limit against the reference service: estimates kept in the service's store
// are checked and combined, an unreadable one reported and left without values.
#include "estimate/dialogs/limit/KosztZbiorczy.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/EstimateGridFixture.h"
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// Fixture that logs a client in to a service process and stores estimates there, so that
// TZbiorczyStan can be tested without a window, loading through the network store.
class ZbiorczySerwis : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        KatalogTmp = tmp.Path() + "/tmp/";
        std::filesystem::create_directories(KatalogTmp);
        // A failed login ends SetUp here, and the test body is then not run.
        ASSERT_TRUE(test::ZalogujDoSerwisu(service, "Ola", "haslo-Ola"));
        ZainstalujWermatMgrNet();
    }
    void TearDown() override {
        // Both stores are detached before the client they work through is closed; the base class
        // cleans up after that.
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        ZamknijKlienta();
        NetClientTest::TearDown();
        ResetProgramState();
    }
    static void Wyslij(const std::string& symbol, const void* dane, std::int64_t ile) {
        TNetLurMemStream s(symbol);
        s.WriteBuffer(dane, ile);
        // Back to the start after writing, so that the whole content is saved.
        s.SetPosition(0);
        s.SaveFile(true, false);
    }
    // One item of 3 units using the material "2010101" at `cena`.
    static void Zapisz(const std::string& symbol, Extended cena) {
        MaleKosztorysy d;
        // 3 units of the item at a norm of 1 need 3 units of the material, whatever the price.
        d.Uzyj(d.Pozycja(d.Grupa("1"), 3), kTypMaterial, 1, cena, "033", "2010101");
        d.k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        d.k.PoziomyCenT().setStan(TPoziomyCen::kBylyUstalone, true);
        d.Policz();
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        Wyslij(symbol, c.Memory(), c.Size());
    }

    test::TServiceProcess service;
    test::TempDir tmp;
};

TEST_F(ZbiorczySerwis, TwoStoredEstimatesGiveOneLimitWithSummedQuantities) {
    Zapisz("ZBR00001", 10);
    Zapisz("ZBR00002", 12);
    const char zepsuty[] = "to nie jest kosztorys";
    // sizeof also counts the closing zero, so 22 bytes are sent that cannot be read as an
    // estimate.
    Wyslij("ZBR00003", zepsuty, sizeof zepsuty);
    TZbiorczyStan stan;
    std::vector<std::string> bledy;
    // Collects the messages about estimates that fail to open; checking goes on in spite of them.
    stan.BladOtwarcia = [&](const std::string& t) { bledy.push_back(t); };
    stan.Wczytaj = [](const std::string& symbol) {
        auto k = std::make_unique<TWermat2>(symbol);
        k->Wczytaj(symbol);
        return k;
    };
    stan.Dodaj("ZBR", "Budowa", 1);
    stan.Dodaj("ZBR-00", "Obiekt", 2);
    // Rows 0 and 1 are the building and the object, so the unreadable ZBR00003 lands in
    // Wiersze[4]. The dashes make it ZBR-00-003, as in the message.
    for (const char* s : {"ZBR00001", "ZBR00002", "ZBR00003"}) stan.Dodaj(SymbKosZKreskami(s), s, 3);
    stan.SprawdzWszystkie();
    EXPECT_FALSE(stan.Inwestorski);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0], "Nie można otworzyć kosztorysu: ZBR-00-003"_cp);
    EXPECT_TRUE(stan.Wiersze[4].Blad);

    stan.Tryb = kZbLimit;
    stan.ZaznaczWszystkie();
    EXPECT_EQ(stan.IleZaznaczonych(), 2) << "the unreadable estimate has nothing to give";
    std::unique_ptr<TWermat2> z = stan.TworzLimit(DomyslneParamWydruku(), nullptr);
    TWermatLimit l;
    l.Buduj(*z);
    Extended ilosc = 0;
    int wiersze = 0;
    // Only resource rows of the material type are added up; headings and sums are skipped, as they
    // would count the same quantity again.
    for (int i = 1; i <= l.GetCount(); ++i)
        if (l.GetWiersz(i).RodzajWiersza == TLimitWiersz::kSrodek && l.GetWiersz(i).Typ == kTypMaterial) {
            ilosc += l.GetWiersz(i).Ilosc;
            ++wiersze;
        }
    // Prices of 10 and 12 do not split the material: both estimates meet in one row, with 3 + 3 =
    // 6 units.
    EXPECT_EQ(wiersze, 1);
    EXPECT_NEAR(static_cast<double>(ilosc), 6.0, 1e-9);
}

}  // namespace
}  // namespace lurax
