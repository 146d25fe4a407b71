// The resource prices window on a test host over an estimate signed in to the reference
// service: the account's own folders in a private XDG_DATA_HOME, questions to a scripted
// prompter, errors collected. A test fixture fills the estimate (`Wypelnij`) before the data
// module opens its lists.
#pragma once

#include "estimate/dialogs/prices/uKosztCeny.h"

#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/ZmiennaSrodowiska.h"
#include "support/TempDir.h"

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "ui/TestHost.h"
#include "ui/grid/GridHeader.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace lurax::test {

class OknoCenFixture : public ::testing::Test {
protected:
    virtual const char* SymbolKosztorysu() const = 0;
    virtual void Wypelnij(TWermat2& k) = 0;

    void SetUp() override {
        ResetProgramState();
        ASSERT_TRUE(ZalogujDoSerwisu(service));
        xdg.emplace("XDG_DATA_HOME", dane.Path());
        UstawKatalogiKonta("Zbyszek");
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr e) {
            bledy.push_back(LurApplication::DescribeException(e));
        });
        KatalogDanych = tmp.Path() + "/";
        mgr.Nowy(SymbolKosztorysu());
        Wypelnij(mgr.getWermat());
        dm.Otworz(nullptr, mgr.getWermat());
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        delete okno.data();
        host.reset();
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
        LurApplication::SetExceptionHandler(nullptr);
        ZwolnijKatalogiWlasne();
        xdg.reset();
        WylogujZSerwisu();
        ResetProgramState();
    }
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    TKosztCeny* Otworz() {
        auto* f = TLurForm::Create<TKosztCeny>(host.get());
        okno = f;
        f->UstawMgr(&mgr, &dm);
        f->show();
        host->ActivateChild(f);
        Czekaj();
        EXPECT_TRUE(bledy.empty()) << bledy.front();
        f->PokazWartosci(false);
        return f;
    }
    // The first row of the resource whose symbol starts with `symbol`; -1 when none.
    int Wiersz(const char* symbol) const {
        const auto& w = okno->Wiersze().Wiersze;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (w[i].Cena && w[i].Cena->Srodek()->Symbol().rfind(symbol, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    std::string Naglowek(int kol) const { return okno->hdr->Columns()[kol]; }

    TServiceProcess service;
    TempDir tmp, dane;
    std::optional<ZmiennaSrodowiska> xdg;
    FakeWermatStore store;
    ScriptedPrompter prompter;
    TWermatMgr mgr;
    TKosztDM dm;
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztCeny> okno;
    std::vector<std::string> bledy;
};

}  // namespace lurax::test
