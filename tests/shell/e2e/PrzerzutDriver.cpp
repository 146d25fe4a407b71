// The program itself, driven by keys and mouse for the end-to-end run of copying rows
// between two estimate windows: with two estimates of a new account in the store it opens
// "Kosztorysy / Otwórz", opens the first estimate from the tree, goes back with Esc and opens
// it again from the recent list ("O"); a second window opens the other estimate; Ctrl+C and
// "Dwa okna sąsiadująco" put them side by side with marking on; a right click marks a
// position; Ctrl+V in the first window and "Wklej pozycję na końcu tej grupy" pastes it;
// Ctrl+S saves. Then the tiling is switched off, the second window closed, and the main
// window's "Rozmieść sąsiadująco" opens a second view of the remaining estimate. Each step is
// reported on stderr ("E2E: ..."). Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD.
#include "e2e/E2eDriver.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "net/net_Store.h"
#include "shell/ProgramStart.h"
#include "shell/uMainMenu.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/VclText.h"

#include <QListWidget>
#include <QMenu>

#include <typeinfo>
#include <vector>

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::CzekajNa;
using e2e::Klawisz;
using e2e::Say;

std::vector<TKosztorys*> Okna() {
    std::vector<TKosztorys*> v;
    TMainForm* main = MainForm();
    for (int i = 0; main && i < main->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(main->GetChild(i)); k && !k->Destroying()) v.push_back(k);
    return v;
}

TKosztorys* OknoZ(const std::string& symbol) {
    for (TKosztorys* k : Okna())
        if (k->JestWermat() && k->Symbol() == symbol && !k->Menedzer()->Glowny()) return k;
    return nullptr;
}

TKosztorys* OknoWyboru() {
    for (TKosztorys* k : Okna())
        if (k->Tryb() == kTrybWybor) return k;
    return nullptr;
}

void Zapisz(const char* symbol, const char* grupa, int pozycji) {
    TWermat2 k(symbol);
    // Bills of quantities: they open without asking for price levels.
    k.setTrybPrzedmiar(true);
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, NaKodWewn2(grupa));
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn2(grupa));
    for (int i = 1; i <= pozycji; ++i) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(10 * i);
        p->setSymbol("KNR 2-02 010" + std::to_string(i) + "-01");
        p->setNazwa(NaKodWewn2("Roboty " + std::to_string(i)));
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, 10 * i);
    }
    k.Przelicz();
    k.Zapisz(symbol);
}

// The item of the popup menu that opens next, by its text, chosen with Enter. The menu waits
// in its own loop, so the choice is made from outside it, once the menu is up.
void WybierzZMenu(const std::string& tekst) {
    auto menu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    e2e::Gdy(
        qApp, [menu] { return menu() != nullptr; },
        [menu, tekst] {
            QMenu* m = menu();
            if (!m) return Say("no menu for \"" + ZKoduWewn(tekst) + "\"");
            for (QAction* a : m->actions())
                if (a->isVisible() && FromQ(a->text()) == tekst) {
                    m->setActiveAction(a);
                    QTest::keyClick(m, Qt::Key_Return);
                    return;
                }
            Say("menu without \"" + FromQ(m->actions().value(0)->text()) + "\"");
            m->close();
        });
}

int Pozycji(TKosztorys* k) { return k->Kosztorys()->Grupy().Grupa(1)->Pozycje().GetCount(); }

// Opens the estimate of the tree in the window choosing estimates, as Enter on it does.
TKosztorys* OtworzZDrzewa(const std::string& symbol) {
    TMainMenu* menu = MainMenuOf(*MainForm());
    QAction* otworz = menu ? menu->Pozycja("Kosztorysy/Otwórz") : nullptr;
    if (!otworz) return Say("no open item"), nullptr;
    otworz->trigger();
    if (!CzekajNa([] { return OknoWyboru() && !OknoWyboru()->Elementy().kostree->IsEmpty(); })) return nullptr;
    TKosztorys* k = OknoWyboru();
    k->Elementy().kostree->UstawSymbol(symbol);
    Klawisz(k->Elementy().kostree, Qt::Key_Return);
    const bool otwarty = CzekajNa([k] { return k->Tryb() == kTrybAktualizacja; }, 20000);
    if (!otwarty)
        for (int i = 0; i < MainForm()->GetChildCount(); ++i)
            Say("mode " + std::to_string(k->Tryb()) + ", window " + typeid(*MainForm()->GetChild(i)).name());
    return k;
}

void Praca(TMainForm* main) {
    static e2e::TPrompterTak prompter;
    SetPrompter(&prompter);
    Zapisz("PRZ01001", "Roboty murowe", 1);
    Zapisz("PRZ01002", "Roboty ziemne", 2);
    Say("two estimates stored");
    TKosztorys* a = OtworzZDrzewa("PRZ01001");
    if (!a || a->Tryb() != kTrybAktualizacja) return Say("first estimate not opened");
    Say("first estimate opened from the tree");
    Klawisz(a->Elementy().grid, Qt::Key_Escape);
    if (!CzekajNa([a] { return a->Tryb() == kTrybWybor; })) {
        for (int i = 0; i < main->GetChildCount(); ++i)
            Say("mode " + std::to_string(a->Tryb()) + ", window " + typeid(*main->GetChild(i)).name() + " focus " +
                (QApplication::focusWidget() ? typeid(*QApplication::focusWidget()).name() : ""));
        return Say("no way back to the choice");
    }
    // "O": the recent list; Enter on its first line opens it again.
    auto lista = [a] {
        return a->WyborZListy() && a->WyborZListy()->Popup() && a->WyborZListy()->Popup()->isVisible();
    };
    e2e::Gdy(qApp, lista, [a, lista] {
        if (lista()) {
            Say("recent list lines " + std::to_string(a->WyborZListy()->Items.size()) + ", first " +
                a->WyborZListy()->Items.front().substr(0, 10));
            QTest::keyClick(a->WyborZListy()->Popup(), Qt::Key_Return);
        }
    });
    Klawisz(a->Elementy().kostree, Qt::Key_O);
    if (!CzekajNa([a] { return a->Tryb() == kTrybAktualizacja; })) return Say("recent estimate not opened");
    Say("reopened from the recent list: " + a->Symbol());

    TKosztorys* b = OtworzZDrzewa("PRZ01002");
    if (!b || b->Tryb() != kTrybAktualizacja || b == a) return Say("second estimate not opened");
    Say("second window opened");
    main->ActivateChild(b);
    Chwila(200);
    WybierzZMenu("Dwa okna sąsiadująco"_cp);
    Klawisz(b->Elementy().grid, Qt::Key_C, Qt::ControlModifier);
    CzekajNa([main, b] { return main->IsTiled() && b->Zaznaczanie().ZaznaczanieDoKopii; });
    Say(std::string("side by side ") + (main->IsTiled() ? "yes" : "no") + ", marking " +
        (b->Zaznaczanie().ZaznaczanieDoKopii ? "on" : "off"));

    // A right click marks the second position of the second window.
    main->ActivateChild(b);
    Chwila(200);
    b->OdswiezStan();
    TPozycja* druga = b->Kosztorys()->Grupy().Grupa(1)->Pozycje().GetItem(2);
    const int wiersz = b->Wiersze().Mapa().ZnajdzWiersz(-1, false, druga, Rodzaje({rwPozycja}));
    const TGridRect r = b->Elementy().grid->CellRect(0, wiersz);
    b->Elementy().grid->setFocus();
    QTest::mouseClick(b->Elementy().grid->viewport(), Qt::RightButton, {}, QPoint(r.Left + 200, r.Top + 5));
    Chwila(200);
    Say(std::string("position marked ") + (druga->getFlaga(3) ? "yes" : "no"));

    // Ctrl+V in the first window, at its position.
    main->ActivateChild(a);
    Chwila(200);
    a->WybierzWiersz(a->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    WybierzZMenu("Wklej pozycję na końcu tej grupy"_cp);
    Klawisz(a->Elementy().grid, Qt::Key_V, Qt::ControlModifier);
    CzekajNa([a] { return Pozycji(a) == 2; });
    TPozycja* wklejona = a->Kosztorys()->Grupy().Grupa(1)->Pozycje().GetItem(Pozycji(a));
    Say("pasted: positions " + std::to_string(Pozycji(a)) + ", last number " + std::to_string(wklejona->Numer()) +
        " \"" + Trim(wklejona->Symbol()) + "\", source positions " + std::to_string(Pozycji(b)));
    Klawisz(a->Elementy().grid, Qt::Key_S, Qt::ControlModifier);
    TWermat2 zapisany;
    zapisany.Wczytaj("PRZ01001");
    Say("stored positions " + std::to_string(zapisany.Grupy().Grupa(1)->Pozycje().GetCount()));

    // Tiling off, the second window closed: the main window's side-by-side command shows a
    // second view of the remaining estimate.
    main->ActivateChild(b);
    Chwila(200);
    WybierzZMenu("Wyłącz \"Okna sąsiadujące\""_cp);
    Klawisz(b->Elementy().grid, Qt::Key_C, Qt::ControlModifier);
    CzekajNa([main] { return !main->IsTiled(); });
    b->Menedzer()->ZamknijBezZapisu();
    b->close();
    CzekajNa([main] { return main->GetChildCount() == 1; });
    main->ActivateChild(a);
    Chwila(300);
    // The list of the estimate's errors, shown when it opened, goes first.
    for (int i = main->GetChildCount() - 1; i >= 0; --i)
        if (!dynamic_cast<TKosztorys*>(main->GetChild(i))) main->GetChild(i)->close();
    CzekajNa([main] { return main->GetChildCount() == 1; });
    main->ActivateChild(a);
    Chwila(300);
    Say(std::string("before the second view: active ") + (a->Active() ? "yes" : "no") + ", may tile " +
        (a->MoznaRozmiescic() ? "yes" : "no") + ", windows " + std::to_string(main->GetChildCount()));
    main->UpdateWindowMenu();
    main->actRozmiesc->trigger();
    CzekajNa([] { return Okna().size() == 2; });
    int duplikaty = 0;
    for (TKosztorys* k : Okna()) duplikaty += k->Menedzer()->Glowny() ? 1 : 0;
    Say("second view: windows " + std::to_string(Okna().size()) + ", views of another " + std::to_string(duplikaty));
    main->actRozmiesc->trigger();
    Chwila(300);
    if (OknoZ("PRZ01001")) OknoZ("PRZ01001")->Menedzer()->ZamknijBezZapisu();
    Say("done");
}

void Instaluj() { e2e::Steruj(Praca, 80000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instaluj)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
