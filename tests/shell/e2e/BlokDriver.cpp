// The program itself, driven for the end-to-end run of the operations on marked estimates: it
// creates a new account, stores two estimates in it, opens "Kosztorysy / Otwórz", copies the
// object's two estimates out with F6 into the folder LURAX_E2E_DIR (the summary box is
// answered "Nie"), then finds a group inside an estimate with F5 and opens the estimate at
// it, closes the estimate and then the program the normal way; E2eDriver.h runs it.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_DIR.
#include "E2eDriver.h"

#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztWykop.h"
#include "estimate/qt/uKosztorys.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "ui/edit/LurEdit.h"

#include <QCheckBox>

#include <filesystem>

namespace {

using namespace lurax;

using e2e::Gdy;
using e2e::OknoWidoczne;
using e2e::Say;
using e2e::Zamknij;

void Zapisz(const std::string& symbol, const std::string& grupa) {
    TWermat2 k(symbol);
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkola");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Sala");
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty " + symbol);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn(grupa));
    k.Zapisz(symbol);
}

void Szukaj(TMainForm* main, TKosztorys* k) {
    k->Elementy().kostree->setFocus();
    QTest::keyClick(k->Elementy().kostree, Qt::Key_F5);
    Gdy(
        main, [main] { return OknoWidoczne<TKosztSzukaj>(main) != nullptr; },
        [main, k] {
            TKosztSzukaj* s = OknoWidoczne<TKosztSzukaj>(main);
            Say(std::string("search window ") + (s ? "opened" : "missing"));
            if (!s) return Zamknij(main);
            s->cbox->click();
            QTest::keyClicks(s->edit, "beton");
            Gdy(
                main, [s] { return !s->Wyniki().empty() && s->szukThread.State() == 0; },
                [main, k, s] {
                    Say("search hits " + std::to_string(s->Wyniki().size()) +
                        (s->Wyniki().empty() ? std::string() : ": " + s->Wyniki()[0].Linia.substr(0, 3)));
                    QTest::keyClick(s->edit, Qt::Key_Return);
                    Gdy(
                        main, [k] { return k->Tryb() >= kTrybOtwieranie; },
                        [main, k] {
                            Say("estimate opened at the hit: " + k->Elementy().edSym->Text() + " mode " +
                                std::to_string(k->Tryb()));
                            // The estimate is closed before the program (its store is let go while the
                            // session still lives).
                            QTimer::singleShot(500, main, [main, k] {
                                k->hbCancel(nullptr);
                                Gdy(
                                    main, [k] { return k->Tryb() == kTrybWybor; }, [main] { Zamknij(main); });
                            });
                        });
                });
        });
}

void Wykop(TMainForm* main, TKosztorys* k) {
    k->Elementy().kostree->Wybierz(k->Elementy().kostree->ZnajdzSymbol("ABC01"));
    k->Elementy().kostree->setFocus();
    QTest::keyClick(k->Elementy().kostree, Qt::Key_F6);
    Say("mode after F6 " + std::to_string(k->Tryb()));
    QTest::mouseClick(k->hb->AcceptButton(), Qt::LeftButton);
    Gdy(
        main, [main] { return OknoWidoczne<TKosztWykopUsun>(main) != nullptr; },
        [main, k] {
            TKosztWykopUsun* w = OknoWidoczne<TKosztWykopUsun>(main);
            Say(std::string("copy-out window ") + (w ? "at its destination" : "missing"));
            if (!w) return Zamknij(main);
            w->edKat->SetText(qgetenv("LURAX_E2E_DIR").toStdString());
            QTest::mouseClick(w->hb->AcceptButton(), Qt::LeftButton);
            Gdy(
                main, [main, k] { return !OknoWidoczne<TKosztWykopUsun>(main) && k->Tryb() == kTrybWybor; },
                [main, k] {
                    const std::string dir = qgetenv("LURAX_E2E_DIR").toStdString();
                    Say(std::string("copied out ") + (std::filesystem::exists(dir + "/ABC01001.LUZ") &&
                                                              std::filesystem::exists(dir + "/ABC01002.LUZ")
                                                          ? "both"
                                                          : "not both"));
                    Szukaj(main, k);
                });
        });
}

void Kosztorysy(TMainForm* main) {
    Zapisz("ABC01001", "Roboty betonowe");
    Zapisz("ABC01002", "Rozbiorki");
    TKosztorys* k = e2e::ZMenu<TKosztorys>(main, "Kosztorysy/Otwórz", nullptr, [](TKosztorys* k) {
        return k->isVisible() && k->Tryb() == kTrybWybor && k->Elementy().kostree->ZnajdzSymbol("ABC01002");
    });
    Say(std::string("estimate window ") + (k ? "lists the estimates" : "missing"));
    if (k) Wykop(main, k);
    else Zamknij(main);
}

// The copy-out's summary offers to show the folder: not taken.
bool Podsumowanie(QWidget* modal) {
    auto* box = dynamic_cast<TMsgOkienko*>(modal);
    if (!box) return false;
    QString text;
    for (QLabel* l : box->findChildren<QLabel*>()) text += l->text();
    if (!text.contains(QStringLiteral("Zbiory zostały zapisane"))) return false;
    Say("summary shown: Nie");
    box->close();
    return true;
}

void InstallDriver() {
    e2e::TSterowanie opcje;
    opcje.LimitMs = 40000;
    opcje.ZamknijPoPracy = false;  // the work closes the estimate first
    opcje.Okno = Podsumowanie;
    e2e::Steruj(Kosztorysy, std::move(opcje));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
