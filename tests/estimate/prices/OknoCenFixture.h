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
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "testhost/TestHost.h"
#include "ui/grid/GridHeader.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace lurax::test {

// A resource of a test item: kind, symbol, unit, price (both sides), norm, and its name
// ("N" and the symbol unless given).
struct TSrodekTestu {
    std::uint8_t Typ;
    const char* Symbol;
    const char* Jm;
    Extended Cena, Norma;
    const char* Nazwa = nullptr;
};

// One norm item of quantity 2 (unit "020") in a new group "1", with the resources.
inline TPozycja* PozycjaZeSrodkami(TWermat2& k, std::initializer_list<TSrodekTestu> srodki) {
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setTyp(kTypNorma);
    p->setSJMnor("020");
    p->setSJM("020");
    p->UstawIlosc("020", true, 2);
    for (const TSrodekTestu& s : srodki) {
        const std::string nazwa = s.Nazwa ? s.Nazwa : std::string("N") + s.Symbol;
        TSrodek* r = k.Srodki().ZnajdzLubDodaj(s.Typ, s.Symbol, s.Jm, nazwa);
        p->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, s.Cena),
                          *r->CenyI().ZnajdzLubDodaj(false, false, 0, s.Cena), s.Norma);
    }
    return p;
}

// The offer side priced by the reference service's levels (materials MA241R, equipment
// SP241R), as set by the user, and the estimate calculated.
inline void PoziomyUslugi(TWermat2& k) {
    TPoziomyCen& t = k.PoziomyCenT();
    t.setSymbol(7, "CR241T");
    for (auto [n, s] : {std::pair{12, "SJ0000"}, {13, "MA0000"}, {14, "SP0000"}, {15, "CR000S"}}) t.setSymbol(n, s);
    t.setSymbol(10, "MA241R");
    t.setSymbol(11, "SP241R");
    t.setStan(TPoziomyCen::kUstalone, true);
    k.Przelicz();
}

class OknoCenFixture : public ::testing::Test {
protected:
    virtual const char* SymbolKosztorysu() const = 0;
    virtual void Wypelnij(TWermat2& k) = 0;

    void SetUp() override {
        ResetProgramState();
        ASSERT_TRUE(ZalogujDoSerwisu(service));
        xdg.emplace("XDG_DATA_HOME", dane.Path());
        UstawKatalogiKonta("Zbyszek");
        LurApplication::SetExceptionHandler(
            [this](QObject*, std::exception_ptr e) { bledy.push_back(LurApplication::DescribeException(e)); });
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
