// The program itself, driven for the end-to-end run of the resource prices window: it signs
// in with a new account, stores an estimate under "CEN00001" whose levels name empty material
// and equipment lists, opens it in an estimate window, opens its price levels as the window's
// "P" does, takes preset 0 (new material and equipment lists, a new labour rate) and accepts
// with Alt+D; the resource prices window that follows asks about the new prices, the question
// is answered Tak, and the window is accepted with Alt+D. Then it saves the estimate, reads
// the stored estimate back and reports its prices and totals, and closes the program.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD.
#include "E2eKosztorys.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/prices/uKosztCeny.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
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

constexpr const char* kSymbol = "CEN00001";

void ZapiszKosztorys() {
    TWermat2 k;
    k.setTypKosztorysu(TWermat2::kTradycyjny);
    k.setTypJednostek(0);
    const std::pair<int, const char*> symbole[] = {{2, "RO241R"},  {7, "CR241T"},  {15, "CR000S"},
                                                   {10, "MA0000"}, {13, "MA0000"}, {11, "SP0000"},
                                                   {14, "SP0000"}, {9, "NA241R"},  {12, "SJ0000"}};
    for (TPoziomyCen* strona : {&k.PoziomyCenT(), &k.PoziomyCenI()}) {
        for (auto [n, s] : symbole) strona->setSymbol(n, s);
        strona->setStan(TPoziomyCen::kBylyUstalone, true);
    }
    TPoziomyCen& p = k.PoziomyCenT();
    p.setStan(TPoziomyCen::kUstalone, true);
    p.setStawka(TPoziomyCen::kStawkaR, 20);
    p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* poz = g->Pozycje().DodajNowa();
    poz->setTyp(kTypNorma);
    poz->setSymbol("KNR 2-02 0101-01");
    poz->setSJMnor("020");
    poz->setSJM("020");
    poz->UstawIlosc("020", true, 2);
    struct {
        std::uint8_t typ;
        const char* symbol;
        const char* jm;
        Extended norma, cena;
    } srodki[] = {{kTypRobocizna, "", "149", 1.5L, 20},
                  {kTypMaterial, "1520101", "060", 3, 5},
                  {kTypSprzet, "11101", "148", 0.5L, 40}};
    for (const auto& s : srodki) {
        TSrodek* r = k.Srodki().ZnajdzLubDodaj(s.typ, s.symbol, s.jm, std::string("N") + s.symbol);
        poz->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, s.cena),
                            *r->CenyI().ZnajdzLubDodaj(false, false, 0, s.cena), s.norma);
    }
    k.Przelicz();
    k.ZapiszDoSieci(kSymbol, false);
    Say("estimate stored");
}

void CzytajZapisany() {
    TWermat2 k;
    k.WczytajZSieci(kSymbol, true);
    k.Przelicz();
    std::string ceny;
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        TSrodek* s = k.Srodki().Srodek(i);
        ceny += " " + std::string(1, ZnakTypu(s->Typ())) + " " + FixStr(2, s->CenyT().GetItem(1)->Cena());
    }
    Say("read back prices" + ceny);
    const TWartosciKosztorys& w = k.Wartosci();
    Say("read back R " + KwotaStr(true, w.WartosciWszystkie().Robocizna) + " net " +
        KwotaStr(true, w.WartoscKosztNetto) + " gross " + KwotaStr(true, w.WartoscKosztBrutto));
}

void Zapisz(TMainForm* main, TKosztorys* k) {
    TWermatMgr& mgr = *k->Menedzer();
    Say("prices accepted, undo " + std::to_string(mgr.IloscKopii()));
    mgr.Zapisz();
    CzytajZapisany();
    // The estimate is closed before the program, as the user closes its window first.
    mgr.ZamknijBezZapisu();
    k->close();
    QTimer::singleShot(500, main, [main] { Zamknij(main); });
}

// The prices window the levels window continues into: its question answered (by the drive
// loop), its rows shown, then accepted with Alt+D from the grid.
void Ceny(TMainForm* main, TKosztorys* k) {
    Gdy(
        main,
        [main] {
            TKosztCeny* c = Okno<TKosztCeny>(main);
            return c && !c->Wiersze().Wiersze.empty() && !QApplication::activeModalWidget();
        },
        [main, k] {
            QPointer<TKosztCeny> c = Okno<TKosztCeny>(main);
            Say(std::string("prices window ") + (c ? "shown" : "missing"));
            if (!c) return Zamknij(main);
            Say("prices window rows " + std::to_string(c->Wiersze().Wiersze.size()) + ", header " +
                c->hdr->Columns()[3]);
            // Without a window manager the program window is not given back the focus after the
            // question: the driver gives it, as the user's click would.
            QApplication::setActiveWindow(main);
            c->grid->setFocus();
            Chwila(100);
            if (!QApplication::focusWidget()) return Say("no focus"), Zamknij(main);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the values panel it opens with
            Chwila(100);
            Say(std::string("values panel ") + (c->pWartosci->isVisible() ? "shown" : "closed"));
            if (!QApplication::focusWidget()) return Say("no focus"), Zamknij(main);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            Gdy(
                main, [c] { return !c || c->Destroying(); },
                [main, k, c] {
                    Say(std::string("prices window ") + (!c || c->Destroying() ? "closed" : "still open"));
                    Zapisz(main, k);
                },
                5000);
        });
}

void Poziomy(TMainForm* main, TKosztorys* k) {
    TLurForm* f = UslugiKosztorysu().OtworzOkno ? UslugiKosztorysu().OtworzOkno("TKosztPoziomy", k) : nullptr;
    auto* p = dynamic_cast<TKosztPoziomy*>(f);
    Say(std::string("levels window ") + (p ? "opened" : "missing"));
    if (!p) return Zamknij(main);
    QPointer<TKosztPoziomy> okno(p);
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
            if (!QApplication::focusWidget()) return Say("no focus"), Zamknij(main);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            Gdy(
                main, [okno] { return !okno; }, [main, k] { Ceny(main, k); }, 5000);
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
