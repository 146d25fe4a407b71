// An estimate window on a test host with a small estimate opened from an in-memory store in
// its update mode; questions go to a scripted prompter, errors are counted.
#pragma once

#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/Classes.h"
#include "core/ProgramState.h"
#include "core/Timers.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/OknaKosztorysuTestu.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSize>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax::test {

class OknoKosztorysuFixture : public ::testing::Test {
protected:
    static constexpr const char* kSymbol = "ABC12345";

    // `zegarTestu`: the window's clocks advance only through `zegar`; otherwise they run in
    // real time.
    explicit OknoKosztorysuFixture(QSize rozmiarHosta = QSize(1600, 1000), bool zegarTestu = true)
        : rozmiarHosta_(rozmiarHosta), zegarTestu_(zegarTestu) {}

    void SetUp() override {
        ResetProgramState();
        if (!zegarTestu_) SetTimerFactory(nullptr);
        KatalogDanych = tmp.Path() + "/";
        RejestrujOknaKosztorysu();
        UstawWermatStore(&store);
        SetPrompter(&prompter);
        UslugiKosztorysu() = {};
        czekajUsuwa = false;
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr) { ++bledy; });
        host = std::make_unique<TTestHost>(rozmiarHosta_);
        host->show();
    }
    void TearDown() override {
        okna.Zamknij();
        host.reset();
        Czekaj();
        LurApplication::SetExceptionHandler(nullptr);
        UslugiKosztorysu() = {};
        czekajUsuwa = false;
        ResetProgramState();
    }
    // Runs what the window posted; with `czekajUsuwa` also the deletions a window asked for.
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            if (czekajUsuwa) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // How a window opens its estimate.
    struct Otwarcie {
        std::string symbol = kSymbol;
        QSize rozmiar = QSize(1560, 960);  // empty: the window's own size
        // The catalogue lists would ask the online service; the estimate carries its texts.
        bool bezKatalogow = true;
        bool odswiez = true;                     // the panels flow again for the window's size
        bool fokus = true;                       // the grid takes the focus
        std::function<void(TKosztorys&)> przed;  // runs before the window shows
    };
    // A window that skips its start (the store stands in for the online one); the fixture
    // closes it at the end.
    template <class T = TKosztorys>
    T* NoweOkno() {
        T* k = okna.Utworz<T>(host.get());
        okno = k;
        k->TrybOkna().Zmien(kTrybStart);
        return k;
    }
    // The estimate put into the store and opened in a new window in update mode.
    template <class T = TKosztorys>
    T* Otworz(lurax::testing::MaleKosztorysy& d, const Otwarcie& o) {
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        store.wpisy[o.symbol].dane.assign(static_cast<const char*>(c.Memory()), static_cast<std::size_t>(c.Size()));
        T* k = NoweOkno<T>();
        if (o.bezKatalogow) {
            k->Menedzer()->zbiorWyk = nullptr;
            k->Menedzer()->zbiorNorma = nullptr;
        }
        if (o.przed) o.przed(*k);
        if (!o.rozmiar.isEmpty()) k->resize(o.rozmiar);
        k->show();
        Czekaj();
        k->Elementy().edSym->SetText(SymbKosZKreskami(o.symbol));
        k->Menedzer()->Otworz(o.symbol);
        k->UstawTryb(kTrybAktualizacja);
        Czekaj();
        if (o.odswiez) {
            k->OdswiezStan();
            Czekaj();
        }
        if (o.fokus) k->Elementy().grid->setFocus();
        return k;
    }
    TKosztorys* Otworz(lurax::testing::MaleKosztorysy& d) { return Otworz(d, Otwarcie{}); }
    TWermat2& K() { return okno->Menedzer()->getWermat(); }
    // The deepest sub-window of the estimate window of the class.
    template <class T>
    T* Podokno() {
        for (TLurForm* f = okno ? okno->SubForm() : nullptr; f; f = f->SubForm())
            if (auto* t = dynamic_cast<T*>(f)) return t;
        return nullptr;
    }

    FakeTimers zegar;
    TempDir tmp;
    FakeWermatStore store;
    ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
    OknaKosztorysuTestu okna;   // every window the fixture made, closed at the end
    QPointer<TKosztorys> okno;  // the last of them
    int bledy = 0;
    static inline bool czekajUsuwa = false;

private:
    QSize rozmiarHosta_;
    bool zegarTestu_;
};

}  // namespace lurax::test
