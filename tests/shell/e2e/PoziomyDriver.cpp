// The program itself, driven for the end-to-end run of the price levels window: it signs in
// with a new account, stores the worked traditional estimate under "POZ00001", opens it in an
// estimate window from the menu, opens its price levels as the window's "P" does (through the
// window factory, with the estimate window as the opener), takes preset 0 from the list,
// types a labour rate of 25,00 and accepts with Alt+D; then it saves the estimate, reads the
// stored estimate back and reports its totals, and closes the program the normal way.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD.
#include "E2eKosztorys.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "support/KosztorysPoziomow.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurLiczba.h"
#include "ui/okienko.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Gdy;
using e2e::Okno;
using e2e::Say;
using e2e::Zamknij;

constexpr const char* kSymbol = "POZ00001";

void ZapiszKosztorys() {
    TWermat2 k;
    test::ZbudujKosztorysPoziomow(k);
    k.ZapiszDoSieci(kSymbol, false);
    Say("estimate stored");
}

void CzytajZapisany() {
    TWermat2 k;
    k.WczytajZSieci(kSymbol, true);
    k.Przelicz();
    const TWartosciKosztorys& w = k.Wartosci();
    Say("read back R " + KwotaStr(true, w.WartosciWszystkie().Robocizna) + " net " +
        KwotaStr(true, w.WartoscKosztNetto) + " gross " + KwotaStr(true, w.WartoscKosztBrutto));
}

void Poziomy(TMainForm* main, TKosztorys* k) {
    TLurForm* f = UslugiKosztorysu().OtworzOkno ? UslugiKosztorysu().OtworzOkno("TKosztPoziomy", k) : nullptr;
    auto* p = dynamic_cast<TKosztPoziomy*>(f);
    Say(std::string("levels window ") + (p ? "opened" : "missing"));
    if (!p) return Zamknij(main);
    QPointer<TKosztPoziomy> okno(p);
    // The program closed while the levels window is still open over the opening estimate.
    if (std::getenv("LURAX_E2E_ZAMKNIJ")) return Say("closing with the levels window open"), Zamknij(main);
    Gdy(
        main, [okno] { return okno && okno->edStawkaKz->isVisible() && okno->edStawkaKz->hasFocus(); },
        [main, k, okno] {
            if (!okno) return Zamknij(main);
            QTest::mouseClick(okno->pPoziomy, Qt::LeftButton, {}, QPoint(20, 10));
            Chwila(100);
            Say(std::string("preset list ") + (okno->lbPoziomy->isVisible() ? "shown" : "hidden"));
            QTest::keyClick(okno->lbPoziomy, Qt::Key_Return);
            Chwila(100);
            if (!okno) return Say("levels window closed by the preset"), Zamknij(main);
            Say("preset 0 applied " + okno->Edycja().Symbol(1) + " " + okno->Edycja().Symbol(8));
            okno->edStawkaR->setFocus();
            Chwila(100);
            okno->edStawkaR->SetLiczba(25);
            QTest::keyClick(okno->edStawkaR, Qt::Key_Tab);
            Chwila(100);
            Say("labour rate " + okno->Edycja().Symbol(1) + " " +
                FixStr(2, okno->Edycja().Biezace().getStawka(TPoziomyCen::kStawkaR)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            Gdy(
                main, [okno] { return !okno; },
                [main, k] {
                    TWermatMgr& mgr = *k->Menedzer();
                    Say("levels accepted, undo " + std::to_string(mgr.IloscKopii()) + " " +
                        (mgr.IloscKopii() ? mgr.getKopia(mgr.IloscKopii() - 1).Opis : std::string()));
                    mgr.Zapisz();
                    CzytajZapisany();
                    // The estimate is closed before the program, as the user closes its window first.
                    mgr.ZamknijBezZapisu();
                    k->close();
                    QTimer::singleShot(500, main, [main] { Zamknij(main); });
                },
                5000);
        });
}

void Kosztorys(TMainForm* main) {
    ZapiszKosztorys();
    e2e::OtworzZapisany(main, kSymbol, [main](TKosztorys* k) { Poziomy(main, k); });
}

void InstallDriver() {
    e2e::TSterowanie opcje;
    opcje.LimitMs = 40000;
    opcje.ZamknijPoPracy = false;  // the work ends with its own checks
    opcje.Okno = e2e::OdpowiedzTak;
    e2e::Steruj(Kosztorys, std::move(opcje));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
