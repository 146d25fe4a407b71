// The program itself, driven by keys for the end-to-end run of the estimate window's update
// actions: it signs in with a new account, opens Kosztorysy -> Otwórz, makes a new estimate
// with N, its symbol and Enter, takes the sample's price levels (preset 0) and goes on; the
// first group starts by itself and gets a name, the next row is a position whose catalogue
// symbol brings its name, unit and resources, its quantity is typed, Esc ends the next add;
// Ctrl+S saves, Esc closes without a question; Enter on the tree reopens the estimate, F8 and
// Tak delete the position, Alt+Backspace, Enter and Tak bring it back, Ctrl+S and Esc end.
// Each step is reported on stderr ("E2E: ..."), the stored estimate read back through the
// engine, and screenshots kept ($LURAX_E2E_SHOT with a suffix per step); E2eDriver.h runs it.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_SHOT.
#include "E2eKosztorys.h"

#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztEdytor.h"
#include "ui/edit/LurEdit.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <typeinfo>

namespace {

using namespace lurax;

using namespace lurax::e2e;

constexpr const char* kSymbol = "E2E00007";

// The stored estimate read back and calculated by the engine.
QString Zapisany(bool opis) {
    TWermat2 k;
    k.WczytajZSieci(kSymbol, true);
    k.Przelicz();
    const QString suma = ToQ(KwotaStr(true, k.Wartosci().WartosciPozRazem().Ogolem)).remove(' ');
    if (!opis) return suma;
    QString t = QStringLiteral("groups %1").arg(k.Grupy().GetCount());
    if (k.Grupy().GetCount()) {
        TGrupa* g = k.Grupy().Grupa(1);
        t += QStringLiteral(", group %1").arg(ToQ(g->Symbol()));
        if (g->Pozycje().GetCount()) {
            TPozycja* p = g->Pozycje().GetItem(1);
            t += QStringLiteral(", position %1 \"%2\" quantity %3")
                     .arg(p->Numer())
                     .arg(ToQ(p->Symbol()).trimmed())
                     .arg(ToQ(FixStr(1, p->Ilosc())));
        }
    }
    return t + ", total " + suma;
}

std::deque<TKrok> Plan() {
    std::deque<TKrok> kroki;
    auto Krok = [&kroki](std::function<bool()> gotowe, std::function<void()> wykonaj) {
        kroki.push_back({std::move(gotowe), std::move(wykonaj)});
    };
    Krok([] { return true; },
         [] {
             QApplication::setActiveWindow(MainForm());
             QTest::keyClick(MainForm(), Qt::Key_K, Qt::AltModifier);
         });
    Krok([] { return QApplication::activePopupWidget() != nullptr; },
         [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O); });
    Krok([] { return TrybKosztorysu() == kTrybWybor; },
         [] {
             Say(QStringLiteral("estimate window opened in mode %1").arg(TrybKosztorysu()));
             Klawisz(Qt::Key_N);
         });
    Krok([] { return TrybKosztorysu() == kTrybNowy; },
         [] {
             Pisz(QString::fromLatin1(kSymbol));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return PoziomyGotowe(); },
         [] {
             TKosztPoziomy* p = WybierzDomyslnePoziomy();
             Say(QStringLiteral("price levels %1 %2").arg(ToQ(p->Edycja().Symbol(1)), ToQ(p->Edycja().Symbol(8))));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return TrybKosztorysu() == kTrybAktualizacja && Edytuje(rwGrupa); },
         [] {
             Say(QStringLiteral("first group started, field %1").arg(Pole()));
             Pisz(QStringLiteral("Roboty ziemne"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Edytuje(rwPozycja); },
         [] {
             Say(QStringLiteral("next row a position, field %1").arg(Pole()));
             Klawisz(Qt::Key_Return);  // the number
         });
    Krok([] { return Pole() == 2; }, [] { Klawisz(Qt::Key_Return); });  // the type
    Krok([] { return Pole() == 3; },
         [] {
             // Typed as the catalogue prints it; the mask puts the dashes.
             Fokus();
             QTest::keyClicks(OknoKosztorysu()->OknoEdytora()->Kontrolka(), QStringLiteral("0202010301"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Pole() > 3; },
         [] {
             TKosztorys* k = OknoKosztorysu();
             Say(QStringLiteral("symbol accepted, name \"%1\" unit \"%2\"")
                     .arg(ToQ(k->OknoEdytora()->Edytor().TekstPola(5)), ToQ(k->OknoEdytora()->Edytor().TekstPola(6))));
             Zdjecie("pozycja");
             for (int i = 0; i < 4 && Pole() != 7 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
             Say(QStringLiteral("quantity field %1").arg(Pole()));
             Pisz(QStringLiteral("12,5"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Edytuje(rwPozycja) && PierwszaPozycja() && PierwszaPozycja()->Ilosc() > 0; },
         [] {
             Say(QStringLiteral("position written with %1 resources, next add offered")
                     .arg(PierwszaPozycja()->Srodki().GetCount()));
             Klawisz(Qt::Key_Escape);
         });
    Krok([] { return OknoKosztorysu() && !OknoKosztorysu()->EdytorPracuje(); },
         [] {
             Say(QStringLiteral("next add ended, values panel %1").arg(PanelWartosci()));
             Zdjecie("dopisana");
             Klawisz(Qt::Key_S, Qt::ControlModifier);
             Say(QStringLiteral("saved, engine %1, equal %2")
                     .arg(Zapisany(false), Zapisany(false) == PanelWartosci() ? "yes" : "no"));
             Klawisz(Qt::Key_Escape);
         });
    Krok([] { return TrybKosztorysu() == kTrybWybor && OknoKosztorysu()->Elementy().kostree->ZnajdzSymbol(kSymbol); },
         [] {
             Say(QStringLiteral("closed without a question, the tree lists it"));
             QApplication::setActiveWindow(MainForm());
             OknoKosztorysu()->Elementy().kostree->setFocus();
         });
    auto wcisniecia = std::make_shared<int>(0);
    Krok(
        [wcisniecia] {
            if (TrybKosztorysu() == kTrybAktualizacja) return true;
            if (TrybKosztorysu() == kTrybWybor && (*wcisniecia)++ % 10 == 0) Klawisz(Qt::Key_Return);
            return false;
        },
        [] {
            Say(QStringLiteral("reopened, values panel %1").arg(PanelWartosci()));
            TKosztorys* k = OknoKosztorysu();
            k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, PierwszaPozycja(), Rodzaje({rwPozycja})));
            k->Elementy().grid->setFocus();
            Klawisz(Qt::Key_F8);
        });
    Krok([] { return OknoKosztorysu() && !PierwszaPozycja(); },
         [] {
             Say(QStringLiteral("position deleted, values panel %1").arg(PanelWartosci()));
             Zdjecie("usunieta");
             // The undo list waits in its own loop for the choice: Enter takes its newest entry.
             auto lista = [] {
                 TKosztorys* k = OknoKosztorysu();
                 return k && k->WyborZListy() && k->WyborZListy()->Popup() && k->WyborZListy()->Popup()->isVisible()
                            ? k->WyborZListy()->Popup()
                            : nullptr;
             };
             Gdy(
                 MainForm(), [lista] { return lista() != nullptr; },
                 [lista] {
                     if (QWidget* popup = lista()) QTest::keyClick(popup, Qt::Key_Return);
                 });
             Klawisz(Qt::Key_Backspace, Qt::AltModifier);
         });
    Krok([] { return PierwszaPozycja() != nullptr; },
         [] {
             Say(QStringLiteral("position back, values panel %1").arg(PanelWartosci()));
             Klawisz(Qt::Key_S, Qt::ControlModifier);
             Say(QStringLiteral("stored: %1").arg(Zapisany(true)));
             Klawisz(Qt::Key_Escape);
         });
    Krok([] { return TrybKosztorysu() == kTrybWybor; },
         [] {
             Say(QStringLiteral("closed again"));
             if (TMainForm* main = MainForm()) Zamknij(main);
         });
    return kroki;
}

// Where the run stood when its time ran out.
std::string Stan() {
    Zdjecie("time-out");
    return QStringLiteral("mode %1, editing kind %2 field %3, focus %4")
               .arg(TrybKosztorysu())
               .arg(OknoKosztorysu() && OknoKosztorysu()->EdytorPracuje()
                        ? OknoKosztorysu()->GetEdytor()->RodzajEdytowany()
                        : -1)
               .arg(Pole())
               .arg(QApplication::focusWidget() ? QString::fromLatin1(typeid(*QApplication::focusWidget()).name())
                                                : QString())
               .toStdString() +
           ", " + StanPoziomow();
}

void InstallDriver() { SterujKrokami(Plan, Stan, 80000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
