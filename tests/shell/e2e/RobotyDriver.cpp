// The program itself, driven for the end-to-end run of the works price list: it signs in (a
// new account in the first run, the same account in the second) and opens "Cenniki / Cennik
// robót" from the menu. In the first run F3 opens the works price-level files, where keys add
// the own level "CR061T"; the level goes to the ordinary column and the price of the own norm
// "0202-01-03-01-00+" is typed in the row editor. In the second run the column and the price
// are found. The program closes the normal way (the settings file goes back to the service).
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE.
#include "E2eDriver.h"


#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uKnrCennik.h"
#include "shell/ProgramStart.h"
#include "shell/uMainMenu.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Say;

constexpr const char* kNorma = "0202-01-03-01-00+";

void Klawisz(QWidget* w, Qt::Key key) {
    if (!w) return;
    w->setFocus();
    QTest::keyClick(w, key);
    Chwila(100);
}

void Wpisz(TLurGridEdit* editor, const char* tekst) {
    if (auto* e = dynamic_cast<TCustomLurEdit*>(editor->FieldEditor())) {
        e->SelectAll();
        QTest::keyClicks(e, QString::fromUtf8(tekst));
        Chwila(100);
    }
}

TCenPoziomy* OknoPoziomow() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<TCenPoziomy*>(w)) return p;
    return nullptr;
}

void NaNorme(TKnrCennik* f) {
    f->IdzDoSymbolu(kNorma);
    f->gridNaz->setFocus();
    Chwila(100);
}

void Dodaj(TMainForm* main, TKnrCennik* f) {
    NaNorme(f);
    Klawisz(f->gridNaz, Qt::Key_F3);
    TCenPoziomy* p = OknoPoziomow();
    Say(std::string("level files ") + (p ? "opened" : "missing"));
    if (!p) return;
    QElapsedTimer t;
    t.start();
    while (p->Poziomy.empty() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    Klawisz(p->grid, Qt::Key_F7);
    Wpisz(p->editor, "061T");  // four characters fill the mask and move on
    Wpisz(p->editor, "Moje roboty e2e");
    Klawisz(p->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    Say("level added " + std::string(p->Biezacy() ? p->Biezacy()->Symbol : "none"));
    p->close();
    Chwila();
    main->ActivateChild(f);
    f->UstawPoziom(kKolumnaZwykla, "CR061T");
    NaNorme(f);
    Klawisz(f->gridNaz, Qt::Key_Return);
    Say(std::string("price editor ") + (f->Edycja() ? "open" : "closed"));
    Wpisz(f->editor, "77");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    NaNorme(f);
    Say("price typed " + f->TekstKolumny(TKnrCennik::kCena));
}

void Znajdz(TKnrCennik* f) {
    Say("column " + PoziomKolumny(f, kKolumnaZwykla));
    NaNorme(f);
    Say("price found " + f->TekstKolumny(TKnrCennik::kCena));
}

void Cennik(TMainForm* main) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Cenniki/Cennik robót") : nullptr;
    Say(std::string("works item ") + (item && item->isEnabled() ? "enabled" : "disabled"));
    if (!item || !item->isEnabled()) return;
    item->trigger();
    Chwila(1500);
    auto* f = dynamic_cast<TKnrCennik*>(main->LastActive());
    Say(std::string("works window ") + (f && f->Otwarty() ? "opened" : "missing"));
    if (!f || !f->Otwarty()) return;
    if (e2e::PierwszyPrzebieg()) Dodaj(main, f);
    else Znajdz(f);
}

void InstallDriver() { e2e::Steruj(Cennik, 25000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
