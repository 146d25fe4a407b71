// Estimate windows against the reference service: signed in as "Ola" with the default price
// levels a fresh settings file gives, the estimate windows registered with the factory, and
// a host window for them. A test adds its own set-up after this one's; the estimate windows it
// makes through `oknaKosztorysu` are closed at this one's tear-down. Main thread.
#pragma once

#include "catalogs/zb.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr_Uslugi.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "support/NetTestSupport.h"
#include "support/OknaKosztorysuTestu.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace lurax::test {

class OknaKosztorysuWSerwisie : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        KatalogTmp = tmp.Path() + "/";
        ASSERT_TRUE(ZalogujDoSerwisu(service, "Ola", "haslo-Ola"));
        TMyIniFile ini;
        DomyslnePoziomyCenT().WczytajDomyslne(ini);
        DomyslnePoziomyCenI().WczytajDomyslne(ini);
        RejestrujOknaKosztorysu();
        UslugiKosztorysu() = {};
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        oknaKosztorysu.Zamknij();
        host.reset();
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        RozpakujLuz = nullptr;
        ZamknijKlienta();
        NetClientTest::TearDown();
        zb_cache::Wyczysc();
        ResetProgramState();
    }

    TServiceProcess service;
    TempDir tmp;
    std::unique_ptr<TTestHost> host;
    OknaKosztorysuTestu oknaKosztorysu;
};

}  // namespace lurax::test
