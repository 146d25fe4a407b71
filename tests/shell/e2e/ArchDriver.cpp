// The program itself, driven for the end-to-end run of the archive window: it creates a new
// account with a norm table of its own and one zipped estimate in the archive folder, opens
// "Kosztorysy / Otwórz", goes to the archive mode (F9) and presses "Przejdź do Archiwum"
// (the estimate window closes, the archive window opens on its estimates), restores the
// archived estimate into the online store, then opens the archive window again, switches to
// the data sets with Alt+A, makes a new archive and restores every table from it, and checks
// that the catalogue menus are still usable. Every box and list is accepted; E2eDriver.h runs
// it. Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD.
#include "E2eDriver.h"

#include "archive/qt/uInstArch.h"
#include "catalogs/zbioryNor.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/net/PlikLuz.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztorys.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "ui/ComCtrlsFix.h"
#include "ui/LurBtn.h"
#include "ui/dialogs/XDialog.h"

#include <QPointer>
#include <QPushButton>

#include <filesystem>

namespace {

using namespace lurax;
namespace fs = std::filesystem;

using e2e::Gdy;
using e2e::OknoWidoczne;
using e2e::Say;
using e2e::Zamknij;

// The account's own norm table and an archived estimate that is not in the store.
void Przygotuj() {
    TNormaDBF norma;
    norma.DatabaseName = KatalogNorm;
    norma.OtworzLubUtworz(true);
    norma.Zamknij();
    const std::string arch = KatalogDanychArchiwum();
    fs::create_directories(arch);
    TWermat2 k("ARC01001");
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Archiwum");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Obiekt");
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty archiwalne");
    k.ZapiszDoPliku(arch + "ARC01001.LUR");
    SpakujPlikLuz(arch + "ARC01001.LUR", arch + "ARC01001.LUZ");
    fs::remove(arch + "ARC01001.LUR");
    // The archive mode needs rows in the estimate window's tree.
    TWermat2 w("ABC01001");
    w.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty biezace");
    w.Zapisz("ABC01001");
}

// "Kosztorysy / Otwórz", F9 and "Przejdź do Archiwum"; then `dalej` with the archive window.
void DoArchiwum(TMainForm* main, std::function<void(TInstArch*)> dalej) {
    TKosztorys* k = e2e::ZMenu<TKosztorys>(main, "Kosztorysy/Otwórz", nullptr, [](TKosztorys* k) {
        return k->isVisible() && k->Tryb() == kTrybWybor && k->Elementy().kostree->ZnajdzSymbol("ABC01001");
    });
    if (!k) return Say("estimate window missing"), Zamknij(main);
    k->Elementy().kostree->setFocus();
    QTest::keyClick(k->Elementy().kostree, Qt::Key_F9);
    Say("mode after F9 " + std::to_string(k->Tryb()));
    Say(std::string("archive button ") +
        (k->Elementy().bWybWyswietlArch->isVisible() && k->Elementy().bWybWyswietlArch->isEnabled() ? "shown"
                                                                                                    : "not shown"));
    k->Elementy().bWybWyswietlArch->PerformClick();
    Gdy(
        main, [main] { return OknoWidoczne<TInstArch>(main) && !OknoWidoczne<TKosztorys>(main); },
        [main, dalej] {
            TInstArch* a = OknoWidoczne<TInstArch>(main);
            if (!a) return Say("archive window missing"), Zamknij(main);
            Say(std::string("archive window on ") +
                (a->tabs->currentWidget() == a->tabKosztorysy ? "estimates" : "data sets") +
                ", estimate window closed");
            dalej(a);
        });
}

void Zbiory(TMainForm* main, TInstArch* a) {
    a->kosTree->setFocus();
    QTest::keyClick(a->kosTree, Qt::Key_A, Qt::AltModifier);
    Say(std::string("Alt+A shows ") + (a->tabs->currentWidget() == a->tabZbiory ? "data sets" : "estimates"));
    a->btnZbNowe->PerformClick();
    Say("archives " + std::to_string(a->Archiwa().size()) + ", selected " +
        fs::path(a->WybraneArchiwum()).filename().string());
    QPointer<TInstArch> okno = a;
    QTest::mouseClick(a->hb->AcceptButton(), Qt::LeftButton);
    Gdy(
        main, [okno] { return okno.isNull() || !okno->isVisible(); },
        [main] {
            Say(std::string("after the restore NORMA.MDX ") +
                (fs::exists(KatalogNorm + "NORMA.MDX") ? "rebuilt" : "missing"));
            TMainMenu* menu = MainMenuOf(*main);
            QAction* item = menu ? menu->Pozycja("Cenniki/Materiały") : nullptr;
            const bool uzywalne =
                e2e::CzekajNa([main, item] { return main->CatalogsUsable && item && item->isEnabled(); }, 5000);
            Say(std::string("catalogues ") + (uzywalne ? "usable" : "not usable"));
            Zamknij(main);
        });
}

void Przywroc(TMainForm* main, TInstArch* a) {
    TKosTreeDane& d = a->kosTree->Dane();
    d.UstawZaznaczenie(d.ZnajdzSymbol("ARC01001"), true);
    // A picture of the program at this point, for review.
    if (const QByteArray shot = qgetenv("LURAX_E2E_SHOT"); !shot.isEmpty()) main->grab().save(QString::fromUtf8(shot));
    QPointer<TInstArch> okno = a;
    QTest::mouseClick(a->hb->AcceptButton(), Qt::LeftButton);
    Gdy(
        main, [okno] { return okno.isNull() || !okno->isVisible(); },
        [main] {
            Say(std::string("estimate restored ") +
                (TWermat2::IstniejeWSieci("ARC01001") ? "into the store" : "nowhere"));
            DoArchiwum(main, [main](TInstArch* a) { Zbiory(main, a); });
        });
}

void Kosztorysy(TMainForm* main, TInstArch* a) {
    Gdy(
        main, [a] { return a->kosTree->ZnajdzSymbol("ARC01001") != nullptr; },
        [main, a] {
            if (!a->kosTree->ZnajdzSymbol("ARC01001")) return Say("archived estimate not listed"), Zamknij(main);
            a->kosTree->setFocus();
            QTest::keyClick(a->kosTree, Qt::Key_F5);
            TKosztSzukaj* s = OknoWidoczne<TKosztSzukaj>(main);
            Say(std::string("F5 search ") + (s ? "opened" : "missing"));
            if (s) s->close();
            Gdy(
                main, [main, a] { return !OknoWidoczne<TKosztSzukaj>(main) && a->Active() && !a->Blocked(); },
                [main, a] { Przywroc(main, a); });
        });
}

// Boxes and lists of the run are accepted.
bool Akceptuj(QWidget* modal) {
    if (auto* box = dynamic_cast<TMsgOkienko*>(modal)) {
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text() + " ";
        Say("box: " + text.simplified().left(70).toStdString());
        box->btnOk->click();
        return true;
    }
    if (auto* d = dynamic_cast<TXDialog*>(modal)) {
        Say("dialog: " + d->windowTitle().toStdString());
        d->Akceptuj();
        return true;
    }
    return false;
}

void InstallDriver() {
    e2e::TSterowanie opcje;
    opcje.LimitMs = 50000;
    opcje.ZamknijPoPracy = false;  // the work ends with its checks of the catalogues
    opcje.Okno = Akceptuj;
    e2e::Steruj(
        [](TMainForm* main) {
            Przygotuj();
            DoArchiwum(main, [main](TInstArch* a) { Kosztorysy(main, a); });
        },
        std::move(opcje));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
