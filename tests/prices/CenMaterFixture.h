// The materials window's tests: a reference service with the sample catalogue and a signed-in
// client, the account's own folders in a temporary folder, a test host for the windows, and
// the window's settings of its own.
#pragma once

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "prices/CenMater.h"
#include "prices/qt/uCenMater.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <string>

namespace lurax::test {

class CenMaterFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = new TServiceProcess(); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }

    void SetUp() override {
        setenv("XDG_DATA_HOME", dane.Path().c_str(), 1);
        TNetRequest::ResetConnectionSettings();
        TNetRequest::SetURL(service->Url());
        UruchomKlienta();
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Zbyszek", "hasło"_cp, false, true);
        zb_cache::Wyczysc();
        UstawKatalogiKonta("Zbyszek");
        for (int k = 0; k < 6; ++k) ListaPozCen(k) = TListaPozCen(static_cast<std::uint8_t>(k));
        ResetUstawienMater();
        *UstawieniaMater().KosF4MatPopr = false;
        host = std::make_unique<TTestHost>(QSize(900, 600));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZwolnijKatalogiWlasne();
        ZamknijKlienta();
        ShutdownHttpThreads();
        TNetRequest::ResetConnectionSettings();
        zb_cache::Wyczysc();
        ResetUstawienMater();
        unsetenv("XDG_DATA_HOME");
    }

    // A materials window shown and past its first-show work. `przed` runs before the show
    // (what an opener sets).
    template <class F = void (*)(TCenMater*)>
    TCenMater* Otworz(
        const std::string& symbol = {}, bool wybor = false, F przed = [](TCenMater*) {}) {
        auto* f = TLurForm::Create<TCenMater>(host.get());
        f->SymbolWybrany = symbol;
        f->TrybWyboru = wybor;
        przed(f);
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Zbior()->Active(); });
        QCoreApplication::processEvents();
        f->grid->setFocus();
        QCoreApplication::processEvents();
        return f;
    }
    // The bound only ends a wait that would never succeed; a loaded machine may need most of it.
    template <class F>
    static void Czekaj(F gotowe) {
        QElapsedTimer t;
        t.start();
        while (!gotowe() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(gotowe());
    }
    // Lets the steps the window defers (the editor opening on a row) run.
    static void Chwila() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    static void Klawisz(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mod = {}) {
        if (!w) return;
        w->setFocus();
        QTest::keyClick(w, key, mod);
        Chwila();
    }
    static std::string Inde(TCenMater* f) { return Trim(f->Zbior()->FieldByName("INDE").AsString()); }
    static void NaIndeks(TCenMater* f, const std::string& inde) {
        ASSERT_TRUE(f->Zbior()->FindKey({inde})) << inde;
        Chwila();
    }
    // The edit control of the field being edited.
    static QWidget* Pole(TCenMater* f) { return f->editor->FieldEditor(); }
    static void Wpisz(TCenMater* f, const std::string& tekst) {
        ASSERT_NE(Pole(f), nullptr);
        auto* e = static_cast<TCustomLurEdit*>(f->editor->FieldEditor());
        e->SelectAll();
        QTest::keyClicks(e, QString::fromStdString(tekst));
    }

    static inline TServiceProcess* service = nullptr;
    TempDir dane;
    ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
};

}  // namespace lurax::test
