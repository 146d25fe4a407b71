// The program itself, driven for the end-to-end run of printing an estimate: it signs in with
// a new account, stores the worked estimate under "WYD00001", opens it from the menu, presses
// Enter ("Wy&druk"), accepts the print menu, waits for the print mode's tabs, presses Enter
// again and prints through the print dialog's PDF entry into $LURAX_E2E_DIR/kosztorys.pdf;
// then F7 saves the printout as $LURAX_E2E_DIR/kosztorys.wyd and F6 opens that file in the
// preview. It reports each step and the estimate's net, and closes the program the normal way.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_DIR.
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys.h"
#include "net/net_Store.h"
#include "print/qt/CelDrukuQt.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uKosztDrukMenu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "print/qt/estimate/uWydrukiWyslij.h"
#include "print/qt/uWydrukiDrukuj.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "support/KosztorysPoziomow.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/okienko.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace lurax;

constexpr const char* kSymbol = "WYD00001";

void Say(const std::string& text) {
    std::fprintf(stderr, "E2E: %s\n", text.c_str());
    std::fflush(stderr);
}

std::string Katalog() { return qgetenv("LURAX_E2E_DIR").toStdString(); }

// Runs `dalej` once `warunek` holds (checked every 100 ms), or after `ms` regardless.
void Gdy(QObject* ctx, std::function<bool()> warunek, std::function<void()> dalej, int ms = 15000) {
    auto* t = new QTimer(ctx);
    auto czas = std::make_shared<QElapsedTimer>();
    czas->start();
    QObject::connect(t, &QTimer::timeout, ctx, [t, czas, warunek, dalej, ms] {
        if (!warunek() && czas->elapsed() < ms) return;
        t->stop();
        t->deleteLater();
        dalej();
    });
    t->start(100);
}

template <class T> T* Okno(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* f = dynamic_cast<T*>(main->GetChild(i)); f && !f->Destroying()) return f;
    return nullptr;
}

void Zamknij(TMainForm* main) {
    main->SetClosing(true);
    main->close();
}

void ZapiszKosztorys() {
    TWermat2 k;
    test::ZbudujKosztorysPoziomow(k);
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    TNetLurMemStream s(kSymbol);
    s.WriteBuffer(c.Memory(), c.Size());
    s.SetPosition(0);
    s.SaveFile(true, false);
}

void Podglad(TMainForm* main, TKosztorys* k) {
    const std::string wyd = Katalog() + "/kosztorys.wyd";
    TWydrukiPodglad::WybierzPlik = [wyd](TLurForm*, std::string& plik) { return plik = wyd, true; };
    k->bWydOtworzClick();
    Gdy(main, [main] {
        auto* p = Okno<TWydrukiPodglad>(main);
        return p && p->Gotowy();
    }, [main] {
        auto* p = Okno<TWydrukiPodglad>(main);
        Say("preview pages " + std::to_string(p ? p->widok->wydPodglad->IloscStron() : 0));
        QTimer::singleShot(300, main, [main] { Zamknij(main); });
    });
}

void Zapisz(TMainForm* main, TKosztorys* k) {
    k->bWydWyslijClick();
    auto* w = Okno<TWydrukiWyslij>(main);
    Say(std::string("send window ") + (w ? "opened" : "missing"));
    if (!w) return Zamknij(main);
    w->rbZapiszKat3->setChecked(true);
    w->edKat->setText(QString::fromStdString(Katalog()));
    w->edPlik->setText(QStringLiteral("kosztorys"));
    w->hbAccept(nullptr);
    Gdy(main, [] { return std::filesystem::exists(Katalog() + "/kosztorys.wyd"); }, [main, k] {
        Say(std::string("wyd ") + (std::filesystem::exists(Katalog() + "/kosztorys.wyd") ? "saved" : "missing"));
        Podglad(main, k);
    });
}

void Drukuj(TMainForm* main, TKosztorys* k) {
    Say("tabs " + std::to_string(k->Widok->wydZakladki->count()) + " pages " +
        std::to_string(k->Widok->wydPodglad->IloscStron()));
    QTest::keyClick(k->Widok->wydPodglad, Qt::Key_Return);
    auto* d = Okno<TWydrukiDrukuj>(main);
    Say(std::string("print dialog ") + (d ? "opened" : "missing"));
    if (!d) return Zamknij(main);
    QPointer<TWydrukiDrukuj> dialog(d);
    // The printer list is filled when the dialog first shows.
    Gdy(main, [dialog] { return !dialog || dialog->cbDrukarki->count() > 0; }, [main, k, dialog] {
        if (!dialog) return Zamknij(main);
        const std::string pdf = Katalog() + "/kosztorys.pdf";
        dialog->Cel = [pdf](const TPozycjaDrukarki&) { return std::make_unique<TCelPdf>(pdf); };
        dialog->cbDrukarki->setCurrentIndex(dialog->cbDrukarki->count() - 1);
        dialog->cbKolorowy->setChecked(true);
        Say("printer " + dialog->cbDrukarki->currentText().toStdString());
        dialog->hbAccept(nullptr);
        Gdy(main, [pdf] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; }, [main, k, pdf] {
            Say(std::string("pdf ") + (std::filesystem::exists(pdf) ? "written" : "missing"));
            Zapisz(main, k);
        });
    });
}

void Kosztorys(TMainForm* main) {
    ZapiszKosztorys();
    TMainMenu* menu = MainMenuOf(*main);
    if (menu) menu->OtworzOkno("TKosztorys", TZadanieOkna("Otworz", kSymbol), true);
    Gdy(main, [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        return k && k->Tryb() == kTrybAktualizacja;
    }, [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        Say(std::string("estimate ") + (k && k->Tryb() == kTrybAktualizacja ? "open" : "not open"));
        if (!k || k->Tryb() != kTrybAktualizacja) return Zamknij(main);
        TWermat2& w = k->WermatMgr->getWermat();
        w.Przelicz();
        Say("net " + KwotaStr(true, w.Wartosci().WartoscKosztNetto));
        k->IgnorujBledy = true;  // the error list is a window of its own, not this run's
        k->hbAccept(nullptr);
        Gdy(main, [main] { return Okno<TKosztDrukMenu>(main) != nullptr; }, [main, k] {
            TKosztDrukMenu* m = Okno<TKosztDrukMenu>(main);
            Say(std::string("print menu ") + (m ? m->Caption() : "missing"));
            if (m) m->hbAccept(nullptr);
            Gdy(main, [k] { return k->Tryb() == kTrybWydruki && !k->hb->TextAccept().empty(); },
                [main, k] { Drukuj(main, k); });
        });
    });
}

void Drive() {
    static int phase = 0;  // 0 login, 1 waiting for the start, 2 working
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    if (since.elapsed() > 80000) {
        Say("time-out in phase " + std::to_string(phase));
        std::_Exit(5);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* login = dynamic_cast<TNetLogin*>(modal); login && phase == 0) {
        phase = 1;
        QTest::mouseClick(login->rbNoweKonto, Qt::LeftButton, {}, QPoint(5, 10));
        login->edUser->clear();
        QTest::keyClicks(login->edUser, QString::fromUtf8(qgetenv("LURAX_E2E_USER")));
        QTest::keyClicks(login->edPass, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
        QTest::keyClicks(login->edPass2, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
        QTest::mouseClick(login->hb->AcceptButton(), Qt::LeftButton);
        return;
    }
    if (auto* box = dynamic_cast<TMsgOkienko*>(modal)) {
        // Questions are answered with their first button; each is reported.
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text();
        Say("question: " + text.simplified().toStdString());
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    if (modal) {
        QString text = modal->windowTitle();
        for (QLabel* l : modal->findChildren<QLabel*>()) text += " | " + l->text();
        Say("unexpected window: " + text.simplified().toStdString());
        modal->close();
        return;
    }
    TMainForm* main = MainForm();
    if (phase != 1 || !main || !main->StartupComplete || !main->MainMenu->isEnabled()) return;
    phase = 2;
    Say("main window enabled");
    QApplication::setActiveWindow(main);
    QTimer::singleShot(300, main, [main] { Kosztorys(main); });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
