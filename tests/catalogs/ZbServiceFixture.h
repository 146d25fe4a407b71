// The fixture of the catalogue tests that run against the reference service: a service of
// their own with the sample catalogue, a logged-in client, and the program-wide value caches
// empty before and after each test.
#pragma once

#include "catalogs/zb.h"

#include "core/CpLiteral.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <gtest/gtest.h>

namespace lurax::test {

class ZbServiceFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ZalogujDoSerwisu(service)); }
    void TearDown() override { WylogujZSerwisu(); }
    long long Queries() const { return service.Count("runQuery"); }

    TServiceProcess service;
};

}  // namespace lurax::test
