// The estimate windows against the reference service with the price levels window registered
// as the program registers it, its defaults written to a settings file of the test's own.
// Main thread; for test executables that link the levels window.
#pragma once

#include "core/MyIniFiles.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "support/OknaKosztorysuWSerwisie.h"

#include <QCoreApplication>

namespace lurax::test {

class OknoPoziomowWSerwisie : public OknaKosztorysuWSerwisie {
protected:
    void SetUp() override {
        OknaKosztorysuWSerwisie::SetUp();
        if (HasFatalFailure()) return;
        ZainstalujWermatMgrNet();
        ustawienia.FileName = tmp.Path() + "/LUR2006.INI";
        UslugiPoziomow() = {};
        UslugiPoziomow().Ustawienia = [this] { return &ustawienia; };
        RejestrujOknaPoziomow();
    }
    void TearDown() override {
        UslugiPoziomow() = {};
        OknaKosztorysuWSerwisie::TearDown();
    }

    // Lets the posted messages and the events they cause run.
    static void Czekaj() {
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    TMyIniFile ustawienia;
};

}  // namespace lurax::test
