// The norms window's tests: a reference service with the sample catalogue and a signed-in
// client, the account's own folders in a temporary folder, a test host for the windows, and
// the idle fill held so that a test steps it itself.
#pragma once

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Domyslne.h"
#include "knr/qt/uKnrNormy.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace lurax::test {

class KnrNormyFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = new TServiceProcess(); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }

    void SetUp() override {
        xdg.emplace("XDG_DATA_HOME", dane.Path());
        ASSERT_TRUE(ZalogujDoSerwisu(*service));
        UstawKatalogiKonta("Zbyszek");
        for (int k = 0; k < 6; ++k) ListaPozCen(k) = TListaPozCen(static_cast<std::uint8_t>(k));
        // No default price lists unless a test sets them.
        for (int n : {10, 11, 13, 14}) DomyslnePoziomyCenT().setSymbol(n, "");
        NormyPokazCeny = true;
        TLadowaczListy::WstrzymajCzasomierze(true);
        host = std::make_unique<TTestHost>(QSize(900, 700));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TLadowaczListy::WstrzymajCzasomierze(false);
        ZwolnijKatalogiWlasne();
        WylogujZSerwisu();
        xdg.reset();
    }

    // A norms window shown and past its first-show work, its level list filled.
    TKnrNormy* Otworz(const std::string& symbol = {}, bool wybor = false) {
        auto* f = TLurForm::Create<TKnrNormy>(host.get());
        f->SymbolWybrany = symbol;
        f->TrybWyboru = wybor;
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Tryb() != 0; });
        f->DoczytajWszystko();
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
    // Types a symbol into the symbol field as the user does (the dashes are the mask's) and
    // presses Enter there.
    static void Wpisz(TKnrNormy* f, const std::string& symbol) {
        TLurNorma* e = f->Elementy().edSymbol;
        e->setFocus();
        e->SelectAll();
        // Each key goes where the keyboard is, as the user's would.
        auto fokus = [e] { return QApplication::focusWidget() ? QApplication::focusWidget() : e; };
        for (char c : symbol)
            if (c != '-') QTest::keyClick(fokus(), c);
        QTest::keyClick(fokus(), Qt::Key_Return);
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
    }
    static void Klawisz(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mod = {}) {
        w->setFocus();
        QTest::keyClick(w, key, mod);
        if (auto* f = dynamic_cast<TKnrNormy*>(TLurForm::FormOf(w))) f->DoczytajWszystko();
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> Symbole(TKnrNormy* f) {
        std::vector<std::string> s;
        for (int r = 0; r < f->Elementy().gridWybor->RowCount(); ++r) s.push_back(f->Elementy().gridWybor->Cells(0, r));
        return s;
    }
    static std::string Wybrany(TKnrNormy* f) {
        return f->Elementy().gridWybor->Cells(0, f->Elementy().gridWybor->Row());
    }

    static inline TServiceProcess* service = nullptr;
    TempDir dane;
    std::optional<ZmiennaSrodowiska> xdg;
    ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
};

}  // namespace lurax::test
