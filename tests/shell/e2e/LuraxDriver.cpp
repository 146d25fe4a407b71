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
// ended). Environment: LURAX_E2E_USER,
// LURAX_E2E_PASSWORD, LURAX_E2E_SHOT (PNG file; the filled login dialog goes beside it as
// "-login.png").
#include "assistant/qt/uAssist.h"
#include "ui/LurBtn.h"
#include "shell/ProgramStart.h"
#include "shell/uAbout.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uUstawKoszt.h"
#include "estimate/qt/KosTree.h"
#include "engine/Wermat2.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "ui/okienko.h"
#include "shell/uNetLogin.h"
#include "catalogs/zbWlasne.h"
#include "knr/qt/uKnrNormy.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/HintBar.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include "ui/bajery.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <cstdlib>

namespace {

using namespace lurax;

QByteArray Env(const char* name) { return qgetenv(name); }

void Say(const QString& text) {
    std::fprintf(stderr, "E2E: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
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
    return a && a->isVisible() ? QString::fromStdString(a->BiezacySkrypt() + "," + a->BiezacaStrona()) : QStringLiteral("none");
}

TKosztorys* OknoKosztorysu(TMainForm* main);
void Gdy(TMainForm* main, std::function<bool()> warunek, std::function<void()> dalej, int ms);

// The tutorial's first lesson at the fastest speed: the pointer glides to the start panel's
// "new estimate" item, where the system reports it; the click opens the tutorial's estimate
// window, where the typed symbol moves the lesson on and creates nothing; then the program
// closes.
void Lekcja(TMainForm* main) {
    auto koniec = [main] {
        main->SetClosing(true);
        main->close();
    };
    TMainMenu* menu = MainMenuOf(*main);
    if (QAction* item = menu ? menu->Pozycja("Pomoc/Szkółka") : nullptr) item->trigger();
    TAssist* a = TAssist::Instancja();
    if (!a) return koniec();
    a->PokazKrok("01.nowy");
    a->UstawPredkosc(25);
    a->RunTimerTimer(a->BRunPlay);
    QTimer::singleShot(2500, main, [main, koniec] {
        const QRect cel = AssistUslugi().ProstokatPozycjiPanelu ? AssistUslugi().ProstokatPozycjiPanelu("KosNowy") : QRect();
        Say(QStringLiteral("pointer %1 the new-estimate item").arg(!cel.isEmpty() && cel.contains(QCursor::pos()) ? "on" : "off"));
        // The lesson typed the whole symbol: the tutorial's window took it as accepted.
        Gdy(main, [] { return Strona() == QLatin1String("Szkolka,02.nazwy"); }, [main, koniec] {
            TKosztorys* k = OknoKosztorysu(main);
            Say(QStringLiteral("lesson window: %1%2, symbol %3")
                    .arg(k ? ToQ(k->Caption()) : QStringLiteral("missing"), k && k->Szkolka ? " (tutorial)" : "",
                         k ? ToQ(k->Symbol()) : QString()));
            Say(QStringLiteral("lesson after the symbol: %1, estimate %2")
                    .arg(Strona(), TWermat2::IstniejeWSieci("SZK00001") ? "created" : "not created"));
            koniec();
        }, 5000);
    });
}

// The estimate window in front, if any.
TKosztorys* OknoKosztorysu(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(main->GetChild(i)); k && !k->Destroying()) return k;
    return nullptr;
}

// A key to whatever has the focus (the window itself when nothing has).
void Klawisz(QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : fallback, key, m);
}

void ZamknijProgram(TMainForm* main) {
    main->SetClosing(true);
    main->close();
}

// Runs `dalej` once `warunek` holds (checked every 100 ms), or after `ms` regardless: a
// loaded machine may take longer than a fixed pause.
void Gdy(TMainForm* main, std::function<bool()> warunek, std::function<void()> dalej, int ms = 15000) {
    auto* t = new QTimer(main);
    auto czas = std::make_shared<QElapsedTimer>();
    czas->start();
    QObject::connect(t, &QTimer::timeout, main, [t, czas, warunek, dalej, ms] {
        if (!warunek() && czas->elapsed() < ms) return;
        t->stop();
        t->deleteLater();
        dalej();
    });
    t->start(100);
}

// The price levels window over the estimate window, if any.
TKosztPoziomy* OknoPoziomow(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* p = dynamic_cast<TKosztPoziomy*>(main->GetChild(i)); p && !p->Destroying()) return p;
    return nullptr;
}

// A new estimate asks for its price levels: Enter takes the defaults ("Dalej"), the question
// that follows is answered Tak; `dalej` runs once the estimate window is in its update mode.
void PoPoziomach(TMainForm* main, TKosztorys* k, std::function<void()> dalej) {
    auto potem = [main, k, dalej] { Gdy(main, [k] { return k->Tryb() == kTrybAktualizacja; }, dalej); };
    TKosztPoziomy* p = OknoPoziomow(main);
    if (!p) return potem();
    Say(QStringLiteral("price levels: Dalej"));
    Klawisz(p, Qt::Key_Return);
    Gdy(main, [main] { return !OknoPoziomow(main); }, potem, 5000);
}

int TrybOkna(TMainForm* main) {
    TKosztorys* k = OknoKosztorysu(main);
    return k ? k->Tryb() : -1000;
}

// The estimate road, keys only: Kosztorysy -> Otwórz, N, a symbol, Enter opens the new
// estimate, whose first group gets a name; Esc ends the next add, Esc with Tak to the save
// question returns to the choice, whose tree lists it;
// Enter opens it again, Esc closes it and Esc the window. Then the tutorial's first lesson.
void KosztorysZKlawiatury(TMainForm* main) {
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_K, Qt::AltModifier);
    Gdy(main, [] { return QApplication::activePopupWidget() != nullptr; }, [main] {
        if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_O);
        Gdy(main, [main] { return TrybOkna(main) == kTrybWybor; }, [main] {
            TKosztorys* k = OknoKosztorysu(main);
            Say(k ? QStringLiteral("estimate window opened in mode %1").arg(k->Tryb()) : QStringLiteral("estimate window missing"));
            if (!k) return ZamknijProgram(main);
            Klawisz(k, Qt::Key_N);
            Gdy(main, [k] { return k->Tryb() == kTrybNowy; }, [main, k] {
                Say(QStringLiteral("new estimate mode %1").arg(k->Tryb()));
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("E2E00001"));
                Klawisz(k, Qt::Key_Return);
                Gdy(main, [main, k] { return k->Tryb() == kTrybAktualizacja || OknoPoziomow(main); }, [main, k] {
                    PoPoziomach(main, k, [main, k] {
                    Say(QStringLiteral("new estimate opened in mode %1, rows %2").arg(k->Tryb()).arg(k->grid->RowCount()));
                    // The first group starts by itself: its name, Enter; Esc ends the next
                    // add, and Esc then closes the estimate.
                    Gdy(main, [k] { return k->EdytorPracuje(); }, [main, k] {
                    // Without a window manager the question box leaves no active window.
                    QApplication::setActiveWindow(main);
                    k->EdytorOkna->Kontrolka()->setFocus();
                    QTest::keyClicks(k->EdytorOkna->Kontrolka(), QStringLiteral("Grupa"));
                    Klawisz(k, Qt::Key_Return);
                    Gdy(main, [k] { return k->EdytorPracuje() && k->Kosztorys() && !k->Kosztorys()->BrakGrup(); }, [main, k] {
                    Klawisz(k, Qt::Key_Escape);
                    Gdy(main, [k] { return !k->EdytorPracuje(); }, [main, k] {
                    Klawisz(k, Qt::Key_Escape);
                    Gdy(main, [k] { return k->Tryb() == kTrybWybor && k->kostree->ZnajdzSymbol("E2E00001"); }, [main, k] {
                        const bool jest = k->kostree->ZnajdzSymbol("E2E00001") != nullptr;
                        Say(QStringLiteral("back to the choice in mode %1, tree %2").arg(k->Tryb()).arg(jest ? "lists it" : "misses it"));
                        // Without a window manager nothing gives the main window back its
                        // activation when the question box closes.
                        QApplication::setActiveWindow(main);
                        k->kostree->setFocus();
                        // Enter goes down the tree (building, object) and opens the estimate.
                        auto wcisniecia = std::make_shared<int>(0);
                        Gdy(main, [k, wcisniecia] {
                            if (k->Tryb() == kTrybAktualizacja) return true;
                            if (k->Tryb() == kTrybWybor && (*wcisniecia)++ % 10 == 0) Klawisz(k, Qt::Key_Return);
                            return false;
                        }, [main, k] {
                            Say(QStringLiteral("reopened in mode %1, rows %2").arg(k->Tryb()).arg(k->grid->RowCount()));
                            Say(QStringLiteral("values panel %1, estimate value %2")
                                    .arg(k->pDolnyKos->isVisible() ? "shown" : "hidden", k->lblWartKoszt->text()));
                            // An estimate with errors opens with its error list beside it.
                            if (TLurForm* lista = k->SubForm()) {
                                Say(QStringLiteral("beside it: %1").arg(lista->windowTitle()));
                                lista->close();
                            }
                            QApplication::setActiveWindow(main);
                            k->grid->setFocus();
                            Klawisz(k, Qt::Key_Escape);
                            Gdy(main, [k] { return k->Tryb() == kTrybWybor; }, [main] {
                                if (TKosztorys* w = OknoKosztorysu(main)) Klawisz(w, Qt::Key_Escape);
                                Gdy(main, [main] { return !OknoKosztorysu(main); }, [main] {
                                    Say(OknoKosztorysu(main) ? QStringLiteral("estimate window still open")
                                                             : QStringLiteral("estimate window closed"));
                                    Lekcja(main);
                                }, 5000);
                            });
                        });
                    });
                    });
                    });
                    });
                    });
                });
            });
        });
    }, 3000);
}

// Types a symbol into the norms window's symbol field and presses Enter there.
void Wpisz(TKnrNormy* f, const char* symbol) {
    f->edSymbol->setFocus();
    f->edSymbol->SetText(symbol);
    QTest::keyClick(f->edSymbol, Qt::Key_Return);
}

// The norms window from the menu: a norm's inputs priced, the own norm among its table's;
// then the estimate road.
void NormyZMenu(TMainForm* main, const QString& shot) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr, {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Sciana wlasna"}});
    MagazynWlasny()->Zapisz("NORMA", nullptr,
                            {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Normy/Normy proste") : nullptr;
    if (item && item->isEnabled()) item->trigger();
    QTimer::singleShot(1000, main, [main, shot] {
        auto* f = dynamic_cast<TKnrNormy*>(main->LastActive());
        Say(QStringLiteral("norms window ") + (f ? "opened" : "missing"));
        if (f) {
            Say(QStringLiteral("norms window rows %1").arg(f->gridWybor->RowCount()));
            Wpisz(f, "0202-01-03-01-00");
            f->btnCenyClick();
            f->edCenyM1->SetText("MA241R");
            f->edCenyS1->SetText("SP241R");
            f->btnCenyOkClick();
            Say(QStringLiteral("norm inputs %1, level %2, total %3")
                    .arg(f->zbiorNor->RecordCount())
                    .arg(f->Tryb())
                    .arg(f->lblWartNormy->text()));
            if (!shot.isEmpty())
                main->grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String("-normy.png")));
            f->gridNorma->setFocus();
            QTest::keyClick(f->gridNorma, Qt::Key_Backspace);
        }
        QTimer::singleShot(1500, main, [main, f] {
            bool wlasna = false;
            if (f)
                for (int r = 0; r < f->gridWybor->RowCount(); ++r)
                    wlasna = wlasna || f->gridWybor->Cells(0, r) == "0202-01-03-09-00";
            Say(QStringLiteral("own norm ") + (wlasna ? "listed" : "missing"));
            if (f) f->close();
            QTimer::singleShot(300, main, [main] { KosztorysZKlawiatury(main); });
        });
    });
}


// The assistant from F1 in the settings window, then "Pomoc" and "Szkółka" from the menu; the
// settings are accepted and the program closes.
void Pomoc(TMainForm* main, const QString& shot, TUstawKoszt* ustaw) {
    Say(QStringLiteral("assistant after F1: ") + Strona());
    if (TAssist* a = TAssist::Instancja(); a && !shot.isEmpty())
        a->grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String("-f1.png")));
    if (ustaw) ustaw->hbAccept(nullptr);
    TMainMenu* menu = MainMenuOf(*main);
    if (QAction* item = menu ? menu->Pozycja("Pomoc/Pomoc") : nullptr) item->trigger();
    Say(QStringLiteral("assistant after Pomoc: ") + Strona());
    if (QAction* item = menu ? menu->Pozycja("Pomoc/Szkółka") : nullptr) item->trigger();
    Say(QStringLiteral("assistant after Szkolka: ") + Strona());
    if (TAssist* a = TAssist::Instancja(); a && !shot.isEmpty())
        a->grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String("-szkolka.png")));
    // The assistant took the activation; the norms window is worked in the main window again.
    delete TAssist::Instancja();
    QApplication::setActiveWindow(main);
    NormyZMenu(main, shot);
}

// Opens the estimate settings from the menu, turns the autosave off and accepts, then closes
// the program.
void UstawieniaZMenu(TMainForm* main, const QString& shot) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Ustawienia/Ustawienia kosztorysu") : nullptr;
    if (item && item->isEnabled()) item->trigger();
    QTimer::singleShot(500, main, [main, shot] {
        auto* ustaw = dynamic_cast<TUstawKoszt*>(main->LastActive());
        Say(QStringLiteral("settings window ") + (ustaw ? "opened" : "missing"));
        if (ustaw) {
            if (!shot.isEmpty())
                main->grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String("-ustawienia.png")));
            ustaw->edAutozapis->setValue(0);
            // F1 in the window opens the assistant at the window's help page.
            ustaw->edAutozapis->setFocus();
            QTest::keyClick(ustaw->edAutozapis, Qt::Key_F1);
        }
        QTimer::singleShot(500, main, [main, shot, ustaw] { Pomoc(main, shot, ustaw); });
    });
}

void Drive() {
    static int phase = 0;  // 0 login, 1 waiting for the start, 2 closing
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    if (since.elapsed() > 50000) {
        Say(QStringLiteral("time-out in phase %1").arg(phase));
        std::_Exit(5);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* login = dynamic_cast<TNetLogin*>(modal); login && phase == 0) {
        phase = 1;
        QTest::mouseClick(login->rbNoweKonto, Qt::LeftButton, {}, QPoint(5, 10));
        QTest::keyClicks(login->edUser, QString::fromUtf8(Env("LURAX_E2E_USER")));
        QTest::keyClicks(login->edPass, QString::fromUtf8(Env("LURAX_E2E_PASSWORD")));
        QTest::keyClicks(login->edPass2, QString::fromUtf8(Env("LURAX_E2E_PASSWORD")));
        login->cbZapamietaj->setChecked(true);
        Say(QStringLiteral("login dialog: new account"));
        if (QString shot = QString::fromUtf8(Env("LURAX_E2E_SHOT")); !shot.isEmpty())
            login->grab().save(shot.replace(QLatin1String(".png"), QLatin1String("-login.png")));
        QTest::mouseClick(login->hb->AcceptButton(), Qt::LeftButton);
        return;
    }
    if (auto* box = dynamic_cast<TMsgOkienko*>(modal); box && phase == 2) {
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text();
        if (text.contains(QStringLiteral("Czy akceptujesz podane poziomy cen ?"))) {
            Say(QStringLiteral("price levels question: Tak"));
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        if (text.contains(QStringLiteral("Czy chcesz zapisać ten nowy kosztorys ?"))) {
            // Enter presses the box's first button, "Tak".
            Say(QStringLiteral("save question: Tak"));
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    }
    if (modal) {
        // Anything else that asks is a fault of the run: report it and close it.
        QString text = modal->windowTitle();
        for (QLabel* l : modal->findChildren<QLabel*>()) text += " | " + l->text();
        Say(QStringLiteral("unexpected window: ") + text);
        modal->close();
        return;
    }
    TMainForm* main = MainForm();
    if (phase != 1 || !main || !main->StartupComplete || !main->MainMenu->isEnabled()) return;
    phase = 2;
    Say(QStringLiteral("main window enabled, catalogues %1").arg(main->CatalogsUsable ? "usable" : "unusable"));
    QTimer::singleShot(500, main, [main] {
        const QString shot = QString::fromUtf8(Env("LURAX_E2E_SHOT"));
        if (!shot.isEmpty()) Say(QStringLiteral("screenshot ") + (main->grab().save(shot) ? "saved" : "failed"));
        // The About window from the keyboard: Alt+P opens "Pomoc", O its "O Programie".
        // Without a window manager nothing activates the window for the keys.
        QApplication::setActiveWindow(main);
        QTest::keyClick(main, Qt::Key_P, Qt::AltModifier);
        QTimer::singleShot(400, main, [main, shot] {
            QWidget* popup = QApplication::activePopupWidget();
            Say(popup ? QStringLiteral("menu Pomoc opened") : QStringLiteral("menu Pomoc not opened"));
            if (popup) QTest::keyClick(popup, Qt::Key_O);
            QTimer::singleShot(600, main, [main, shot] {
                TAboutForm* about = AboutWindow(main);
                Say(about ? QStringLiteral("about window shown") : QStringLiteral("about window missing"));
                if (about) {
                    if (!shot.isEmpty()) about->grab().save(QString(shot).replace(QLatin1String(".png"), QLatin1String("-about.png")));
                    // Enter in its field accepts the window.
                    QWidget* f = QApplication::focusWidget();
                    if (!f || !about->isAncestorOf(f)) {
                        Say(QStringLiteral("about window opened without the focus"));
                        about->mWersja->setFocus();
                        f = about->mWersja;
                    }
                    QTest::keyClick(f, Qt::Key_Return);
                }
                QTimer::singleShot(400, main, [main, shot] {
                    if (!AboutWindow(main)) Say(QStringLiteral("about window closed"));
                    UstawieniaZMenu(main, shot);
                });
            });
        });
    });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
