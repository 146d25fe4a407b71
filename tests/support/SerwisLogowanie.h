// Signing the program's client in to a reference service for a test, and out again: the
// connection settings reset, the client started and signed in, the program-wide value caches
// emptied on both ends, so that no test sees another's answers.
#pragma once

#include "catalogs/zb.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace lurax::test {

// Use as ASSERT_TRUE(ZalogujDoSerwisu(service)); the sample catalogue's user by default.
inline ::testing::AssertionResult ZalogujDoSerwisu(const TServiceProcess& service,
                                                   const std::string& uzytkownik = "Zbyszek",
                                                   const std::string& haslo = "hasło"_cp) {
    TNetRequest::ResetConnectionSettings();
    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
    if (!Polacz(false)) return ::testing::AssertionFailure() << "no connection to " << service.Url();
    Zaloguj(*NetUser(), uzytkownik, haslo, false, true);
    zb_cache::Wyczysc();
    return ::testing::AssertionSuccess();
}

inline void WylogujZSerwisu() {
    ZamknijKlienta();
    ShutdownHttpThreads();
    TNetRequest::ResetConnectionSettings();
    zb_cache::Wyczysc();
}

}  // namespace lurax::test
