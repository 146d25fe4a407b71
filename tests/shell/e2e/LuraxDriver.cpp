// The program itself, driven like a user would for the end-to-end test: once the
// application object exists a timer watches the windows; it creates a new account in the
// login dialog, waits for the main window to be enabled after the start, saves a
// screenshot of it, opens and closes the About window from the keyboard, opens the estimate
// settings from the menu (a picture of it goes beside the first as "-ustawienia.png"), turns
// the autosave off, opens the assistant there with F1, then from the menu "Pomoc" and
// "Szkółka", plays the first lesson at the fastest speed (the pointer read back on the start
// panel's item), accepts the settings, opens the norms window from the menu with an own norm written
// into the account's store, types a symbol, prices the norm's inputs through the price panel
// and finds the own norm in its table (a picture "-normy.png"), walks the estimate window's
// road from the keyboard (a new estimate made, saved at the question, listed, opened again
// and closed), and closes the program the normal way (settings saved and sent, session
// ended); E2eDriver.h runs it. Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD,
// LURAX_E2E_SHOT (PNG file; the filled login dialog goes beside it as "-login.png").
#include "E2eDriver.h"

#include "assistant/qt/uAssist.h"
#include "catalogs/zbWlasne.h"
#include "engine/Wermat2.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "knr/qt/uKnrNormy.h"
#include "shell/ProgramStart.h"
#include "shell/uAbout.h"
#include "shell/uUstawKoszt.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QCursor>
#include <QSpinBox>

namespace {

using namespace lurax;
using e2e::Gdy;
using e2e::Say;
using e2e::Zamknij;

QString Zdjecie() { return QString::fromUtf8(qgetenv("LURAX_E2E_SHOT")); }

// The picture beside the main one, named with `przyrostek` ("-about.png").
void Zdjecie(QWidget* w, const char* przyrostek) {
    if (const QString shot = Zdjecie(); !shot.isEmpty())
        w->grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String(przyrostek)));
}

// The open About window, if any (the kit's forms carry no meta-object of their own, so
// they are told apart by their C++ type).
TAboutForm* AboutWindow(QWidget* main) {
    for (QWidget* w : main->findChildren<QWidget*>())
        if (auto* a = dynamic_cast<TAboutForm*>(w); a && a->isVisible()) return a;
    return nullptr;
}

QString Strona() {
    TAssist* a = TAssist::Instancja();
    return a && a->isVisible() ? QString::fromStdString(a->BiezacySkrypt() + "," + a->BiezacaStrona())
                               : QStringLiteral("none");
}

TKosztorys* OknoKosztorysu(TMainForm* main);

// The tutorial's first lesson at the fastest speed: the pointer glides to the start panel's
// "new estimate" item, where the system reports it; the click opens the tutorial's estimate
// window, where the typed symbol moves the lesson on and creates nothing; then the program
// closes.
void Lekcja(TMainForm* main) {
    TMainMenu* menu = MainMenuOf(*main);
    if (QAction* item = menu ? menu->Pozycja("Pomoc/Szkółka") : nullptr) item->trigger();
    TAssist* a = TAssist::Instancja();
    if (!a) return Zamknij(main);
    a->PokazKrok("01.nowy");
    a->UstawPredkosc(25);
    a->RunTimerTimer(a->BRunPlay);
    auto naPozycji = [] {
        const QRect cel =
            AssistUslugi().ProstokatPozycjiPanelu ? AssistUslugi().ProstokatPozycjiPanelu("KosNowy") : QRect();
        return !cel.isEmpty() && cel.contains(QCursor::pos());
    };
    Gdy(
        main, naPozycji,
        [main, naPozycji] {
            Say(QStringLiteral("pointer %1 the new-estimate item").arg(naPozycji() ? "on" : "off"));
            // The lesson typed the whole symbol: the tutorial's window took it as accepted.
            Gdy(
                main, [] { return Strona() == QLatin1String("Szkolka,02.nazwy"); },
                [main] {
                    TKosztorys* k = OknoKosztorysu(main);
                    Say(QStringLiteral("lesson window: %1%2, symbol %3")
                            .arg(k ? ToQ(k->Caption()) : QStringLiteral("missing"),
                                 k && k->OknoSamouczka() ? " (tutorial)" : "", k ? ToQ(k->Symbol()) : QString()));
                    Say(QStringLiteral("lesson after the symbol: %1, estimate %2")
                            .arg(Strona(), TWermat2::IstniejeWSieci("SZK00001") ? "created" : "not created"));
                    Zamknij(main);
                },
                5000);
        },
        5000);
}

// A key to whatever has the focus (the window itself when nothing has).
void Klawisz(QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : fallback, key, m);
}

TKosztorys* OknoKosztorysu(TMainForm* main) { return e2e::Okno<TKosztorys>(main); }

int TrybOkna(TMainForm* main) {
    TKosztorys* k = OknoKosztorysu(main);
    return k ? k->Tryb() : -1000;
}

// The estimate road, keys only: Kosztorysy -> Otwórz, N, a symbol, Enter opens the new
// estimate (its price levels taken with Enter, "Dalej"), whose first group gets a name; Esc
// ends the next add, Esc with Tak to the save question returns to the choice, whose tree lists
// it; Enter opens it again, Esc closes it and Esc the window. Then the tutorial's first lesson.
std::deque<e2e::TKrok> KosztorysZKlawiatury(TMainForm* main) {
    auto k = [main] { return OknoKosztorysu(main); };
    auto tryb = [main] { return TrybOkna(main); };
    auto poziomy = [main] { return e2e::Okno<TKosztPoziomy>(main); };
    std::deque<e2e::TKrok> kroki;
    auto Krok = [&kroki](std::function<bool()> gotowe, std::function<void()> wykonaj) {
        kroki.push_back({std::move(gotowe), std::move(wykonaj)});
    };
    Krok([] { return true; },
         [main] {
             QApplication::setActiveWindow(main);
             QTest::keyClick(main, Qt::Key_K, Qt::AltModifier);
         });
    Krok([] { return QApplication::activePopupWidget() != nullptr; },
         [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O); });
    Krok([tryb] { return tryb() == kTrybWybor; },
         [k] {
             Say(QStringLiteral("estimate window opened in mode %1").arg(k()->Tryb()));
             Klawisz(k(), Qt::Key_N);
         });
    Krok([tryb] { return tryb() == kTrybNowy; },
         [k] {
             Say(QStringLiteral("new estimate mode %1").arg(k()->Tryb()));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("E2E00001"));
             Klawisz(k(), Qt::Key_Return);
         });
    // A new estimate asks for its price levels: Enter takes the defaults ("Dalej"), the
    // question that follows is answered Tak.
    Krok([tryb, poziomy] { return tryb() == kTrybAktualizacja || poziomy(); },
         [poziomy] {
             if (TKosztPoziomy* p = poziomy()) {
                 Say(QStringLiteral("price levels: Dalej"));
                 Klawisz(p, Qt::Key_Return);
             }
         });
    Krok([tryb, poziomy] { return tryb() == kTrybAktualizacja && !poziomy(); },
         [k] {
             Say(QStringLiteral("new estimate opened in mode %1, rows %2")
                     .arg(k()->Tryb())
                     .arg(k()->Elementy().grid->RowCount()));
         });
    // The first group starts by itself: its name, Enter; Esc ends the next add, and Esc then
    // closes the estimate.
    Krok([k] { return k() && k()->EdytorPracuje(); },
         [main, k] {
             // Without a window manager the question box leaves no active window.
             QApplication::setActiveWindow(main);
             k()->OknoEdytora()->Kontrolka()->setFocus();
             QTest::keyClicks(k()->OknoEdytora()->Kontrolka(), QStringLiteral("Grupa"));
             Klawisz(k(), Qt::Key_Return);
         });
    Krok([k] { return k() && k()->EdytorPracuje() && k()->Kosztorys() && !k()->Kosztorys()->BrakGrup(); },
         [k] { Klawisz(k(), Qt::Key_Escape); });
    Krok([k] { return k() && !k()->EdytorPracuje(); }, [k] { Klawisz(k(), Qt::Key_Escape); });
    Krok([tryb, k] { return tryb() == kTrybWybor && k()->Elementy().kostree->ZnajdzSymbol("E2E00001"); },
         [main, k] {
             Say(QStringLiteral("back to the choice in mode %1, tree lists it").arg(k()->Tryb()));
             // Without a window manager nothing gives the main window back its activation when
             // the question box closes.
             QApplication::setActiveWindow(main);
             k()->Elementy().kostree->setFocus();
         });
    // Enter goes down the tree (building, object) and opens the estimate.
    auto wcisniecia = std::make_shared<int>(0);
    Krok(
        [tryb, k, wcisniecia] {
            if (tryb() == kTrybAktualizacja) return true;
            if (tryb() == kTrybWybor && (*wcisniecia)++ % 10 == 0) Klawisz(k(), Qt::Key_Return);
            return false;
        },
        [main, k] {
            Say(QStringLiteral("reopened in mode %1, rows %2").arg(k()->Tryb()).arg(k()->Elementy().grid->RowCount()));
            Say(QStringLiteral("values panel %1, estimate value %2")
                    .arg(k()->Elementy().pDolnyKos->isVisible() ? "shown" : "hidden",
                         k()->Elementy().lblWartKoszt->text()));
            // An estimate with errors opens with its error list beside it.
            if (TLurForm* lista = k()->SubForm()) {
                Say(QStringLiteral("beside it: %1").arg(lista->windowTitle()));
                lista->close();
            }
            QApplication::setActiveWindow(main);
            k()->Elementy().grid->setFocus();
            Klawisz(k(), Qt::Key_Escape);
        });
    Krok([tryb] { return tryb() == kTrybWybor; }, [k] { Klawisz(k(), Qt::Key_Escape); });
    Krok([k] { return !k(); },
         [main] {
             Say(QStringLiteral("estimate window closed"));
             Lekcja(main);
         });
    return kroki;
}

// Types a symbol into the norms window's symbol field and presses Enter there.
void Wpisz(TKnrNormy* f, const char* symbol) {
    f->Elementy().edSymbol->setFocus();
    f->Elementy().edSymbol->SetText(symbol);
    QTest::keyClick(f->Elementy().edSymbol, Qt::Key_Return);
}

bool WlasnaNaLiscie(TKnrNormy* f) {
    for (int r = 0; r < f->Elementy().gridWybor->RowCount(); ++r)
        if (f->Elementy().gridWybor->Cells(0, r) == "0202-01-03-09-00+") return true;
    return false;
}

// The norms window from the menu: a norm's inputs priced, the own norm among its table's;
// then the estimate road.
void NormyZMenu(TMainForm* main) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr,
                            {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Sciana wlasna"}});
    MagazynWlasny()->Zapisz(
        "NORMA", nullptr,
        {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    if (auto* f = e2e::ZMenu<TKnrNormy>(main, "Normy/Normy proste", "norms",
                                        [](TKnrNormy* f) { return f->Elementy().zbiorNaz->Active(); })) {
        // Its grids go on painting from the data sets for a while; the user's pace is kept.
        e2e::Chwila(1000);
        Say(QStringLiteral("norms window rows %1").arg(f->Elementy().gridWybor->RowCount()));
        Wpisz(f, "0202-01-03-01-00");
        f->btnCenyClick();
        f->Elementy().edCenyM1->SetText("MA241R");
        f->Elementy().edCenyS1->SetText("SP241R");
        f->btnCenyOkClick();
        Say(QStringLiteral("norm inputs %1, level %2, total %3")
                .arg(f->Elementy().zbiorNor->RecordCount())
                .arg(f->Tryb())
                .arg(f->Elementy().lblWartNormy->text()));
        Zdjecie(main, "-normy.png");
        // Backspace goes back to the table's norms, the own one among them.
        f->Elementy().gridNorma->setFocus();
        QTest::keyClick(f->Elementy().gridNorma, Qt::Key_Backspace);
        e2e::CzekajNa([f] { return WlasnaNaLiscie(f); }, 5000);
        Say(QStringLiteral("own norm ") + (WlasnaNaLiscie(f) ? "listed" : "missing"));
        f->close();
    }
    QTimer::singleShot(300, main, [main] { e2e::Kolejno(main, KosztorysZKlawiatury(main)); });
}

// The assistant from F1 in the settings window, then "Pomoc" and "Szkółka" from the menu; the
// settings are accepted, then the norms window.
void Pomoc(TMainForm* main, TUstawKoszt* ustaw) {
    Say(QStringLiteral("assistant after F1: ") + Strona());
    if (TAssist* a = TAssist::Instancja()) Zdjecie(a, "-f1.png");
    if (ustaw) ustaw->hbAccept(nullptr);
    TMainMenu* menu = MainMenuOf(*main);
    if (QAction* item = menu ? menu->Pozycja("Pomoc/Pomoc") : nullptr) item->trigger();
    Say(QStringLiteral("assistant after Pomoc: ") + Strona());
    if (QAction* item = menu ? menu->Pozycja("Pomoc/Szkółka") : nullptr) item->trigger();
    Say(QStringLiteral("assistant after Szkolka: ") + Strona());
    if (TAssist* a = TAssist::Instancja()) Zdjecie(a, "-szkolka.png");
    // The assistant took the activation; the norms window is worked in the main window again.
    delete TAssist::Instancja();
    QApplication::setActiveWindow(main);
    NormyZMenu(main);
}

// The estimate settings from the menu: the autosave turned off, F1 there, then the assistant.
void UstawieniaZMenu(TMainForm* main) {
    auto* ustaw = e2e::ZMenu<TUstawKoszt>(main, "Ustawienia/Ustawienia kosztorysu", "settings");
    if (ustaw) {
        Zdjecie(main, "-ustawienia.png");
        ustaw->edAutozapis->setValue(0);
        // F1 in the window opens the assistant at the window's help page.
        ustaw->edAutozapis->setFocus();
        QTest::keyClick(ustaw->edAutozapis, Qt::Key_F1);
        e2e::CzekajNa([] { return Strona() != QLatin1String("none"); }, 5000);
    }
    Pomoc(main, ustaw);
}

// The About window from the keyboard: Alt+P opens "Pomoc", O its "O Programie"; Enter in its
// field accepts it.
void OProgramie(TMainForm* main) {
    // Without a window manager nothing activates the window for the keys.
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_P, Qt::AltModifier);
    e2e::CzekajNa([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
    QWidget* popup = QApplication::activePopupWidget();
    Say(popup ? QStringLiteral("menu Pomoc opened") : QStringLiteral("menu Pomoc not opened"));
    if (popup) QTest::keyClick(popup, Qt::Key_O);
    e2e::CzekajNa([main] { return AboutWindow(main) != nullptr; }, 5000);
    TAboutForm* about = AboutWindow(main);
    Say(about ? QStringLiteral("about window shown") : QStringLiteral("about window missing"));
    if (!about) return;
    Zdjecie(about, "-about.png");
    QWidget* f = QApplication::focusWidget();
    if (!f || !about->isAncestorOf(f)) {
        Say(QStringLiteral("about window opened without the focus"));
        about->mWersja->setFocus();
        f = about->mWersja;
    }
    QTest::keyClick(f, Qt::Key_Return);
    if (e2e::CzekajNa([main] { return !AboutWindow(main); }, 5000)) Say(QStringLiteral("about window closed"));
}

void Praca(TMainForm* main) {
    Say(QStringLiteral("catalogues %1").arg(main->CatalogsUsable ? "usable" : "unusable"));
    if (const QString shot = Zdjecie(); !shot.isEmpty())
        Say(QStringLiteral("screenshot ") + (main->grab().save(shot) ? "saved" : "failed"));
    OProgramie(main);
    UstawieniaZMenu(main);
}

// The new account is remembered (its name only, without a secret store); a picture of the
// filled dialog goes beside the main one.
void Logowanie(TNetLogin* login) {
    login->cbZapamietaj->setChecked(true);
    Say(QStringLiteral("login dialog: new account"));
    Zdjecie(login, "-login.png");
}

// The new estimate's two questions are the work's own.
bool Pytanie(QWidget* modal) {
    auto* box = dynamic_cast<TMsgOkienko*>(modal);
    if (!box) return false;
    QString text;
    for (QLabel* l : box->findChildren<QLabel*>()) text += l->text();
    const char* odpowiedz =
        text.contains(QStringLiteral("Czy akceptujesz podane poziomy cen ?"))      ? "price levels question: Tak"
        : text.contains(QStringLiteral("Czy chcesz zapisać ten nowy kosztorys ?")) ? "save question: Tak"
                                                                                   : nullptr;
    if (!odpowiedz) return false;
    Say(odpowiedz);
    QTest::keyClick(box, Qt::Key_Return);  // the box's first button, "Tak"
    return true;
}

void InstallDriver() {
    e2e::TSterowanie opcje;
    opcje.LimitMs = 50000;
    opcje.ZamknijPoPracy = false;  // the lesson at the end closes the program
    opcje.Okno = Pytanie;
    opcje.PrzedZalogowaniem = Logowanie;
    e2e::Steruj(Praca, std::move(opcje));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
