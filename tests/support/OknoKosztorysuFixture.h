// An estimate window on a test host with a small estimate opened from an in-memory store in
// its update mode; questions go to a scripted prompter, errors are counted.
#pragma once

#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/Classes.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace lurax::test {

class OknoKosztorysuFixture : public ::testing::Test {
protected:
    static constexpr const char* kSymbol = "ABC12345";

    void SetUp() override {
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        RejestrujOknaKosztorysu();
        UstawWermatStore(&store);
        SetPrompter(&prompter);
        UslugiKosztorysu() = {};
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr) { ++bledy; });
        host = std::make_unique<TTestHost>(QSize(1600, 1000));
        host->show();
    }
    void TearDown() override {
        if (okno) {
            if (okno->EdytorPracuje()) okno->EdytorOkna->Edytor().Przerwij();
            if (okno->JestWermat()) okno->WermatMgr->ZamknijBezZapisu();
            delete okno.data();
        }
        host.reset();
        Czekaj();
        LurApplication::SetExceptionHandler(nullptr);
        ResetProgramState();
    }
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    TKosztorys* Otworz(lurax::testing::MaleKosztorysy& d) {
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        store.wpisy[kSymbol].dane.assign(static_cast<const char*>(c.Memory()), static_cast<std::size_t>(c.Size()));
        auto* k = TLurForm::Create<TKosztorys>(host.get());
        okno = k;
        k->FTryb = kTrybStart;
        k->WermatMgr->zbiorWyk = nullptr;
        k->WermatMgr->zbiorNorma = nullptr;
        k->resize(1560, 960);
        k->show();
        Czekaj();
        k->edSym->SetText(SymbKosZKreskami(kSymbol));
        k->WermatMgr->Otworz(kSymbol);
        k->UstawTryb(kTrybAktualizacja);
        Czekaj();
        k->OdswiezStan();
        Czekaj();
        k->grid->setFocus();
        return k;
    }
    TWermat2& K() { return okno->WermatMgr->getWermat(); }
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
    QPointer<TKosztorys> okno;
    int bledy = 0;
};

}  // namespace lurax::test
