// The fixture of the catalogue tests that run against the reference service: a service of
// their own with the sample catalogue, a logged-in client, and the program-wide value caches
// empty before and after each test.
#pragma once

#include "catalogs/zb.h"

#include "core/CpLiteral.h"
#include "support/ServiceProcess.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <gtest/gtest.h>

namespace lurax::test {

class ZbServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TNetRequest::ResetConnectionSettings();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Zbyszek", "hasło"_cp, false, true);
        zb_cache::Wyczysc();
    }
    void TearDown() override {
        ZamknijKlienta();
        ShutdownHttpThreads();
        TNetRequest::ResetConnectionSettings();
        zb_cache::Wyczysc();
    }
    long long Queries() const { return service.Count("runQuery"); }

    TServiceProcess service;
};

}  // namespace lurax::test
