// The program itself, driven for the end-to-end run of printing an estimate: it signs in with
// a new account, stores the worked estimate under "WYD00001", opens it from the menu, presses
// Enter ("Wy&druk"), accepts the print menu, waits for the print mode's tabs, presses Enter
// again and prints through the print dialog's PDF entry into $LURAX_E2E_DIR/kosztorys.pdf;
// then F7 saves the printout as $LURAX_E2E_DIR/kosztorys.wyd and F6 opens that file in the
// preview. It reports each step and the estimate's net, and closes the program the normal way;
// E2eDriver.h runs it. Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_DIR.
#include "E2eKosztorys.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "print/qt/CelDrukuQt.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uKosztDrukMenu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "print/qt/estimate/uWydrukiWyslij.h"
#include "print/qt/uWydrukiDrukuj.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "support/KosztorysPoziomow.h"
#include "ui/WindowFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QTabBar>

#include <filesystem>

namespace {

using namespace lurax;

using e2e::Gdy;
using e2e::Okno;
using e2e::Say;
using e2e::Zamknij;

constexpr const char* kSymbol = "WYD00001";

std::string Katalog() { return qgetenv("LURAX_E2E_DIR").toStdString(); }

void ZapiszKosztorys() {
    TWermat2 k;
    test::ZbudujKosztorysPoziomow(k);
    k.ZapiszDoSieci(kSymbol, false);
}

void Podglad(TMainForm* main, TKosztorys* k) {
    const std::string wyd = Katalog() + "/kosztorys.wyd";
    TWydrukiPodglad::WybierzPlik = [wyd](TLurForm*, std::string& plik) { return plik = wyd, true; };
    k->Czesci().Druk.Otworz();
    Gdy(
        main,
        [main] {
            auto* p = Okno<TWydrukiPodglad>(main);
            return p && p->Gotowy();
        },
        [main] {
            auto* p = Okno<TWydrukiPodglad>(main);
            Say("preview pages " + std::to_string(p ? p->widok->wydPodglad->IloscStron() : 0));
            QTimer::singleShot(300, main, [main] { Zamknij(main); });
        });
}

void Zapisz(TMainForm* main, TKosztorys* k) {
    k->Czesci().Druk.Wyslij();
    auto* w = Okno<TWydrukiWyslij>(main);
    Say(std::string("send window ") + (w ? "opened" : "missing"));
    if (!w) return Zamknij(main);
    w->rbZapiszKat3->setChecked(true);
    w->edKat->setText(QString::fromStdString(Katalog()));
    w->edPlik->setText(QStringLiteral("kosztorys"));
    w->hbAccept(nullptr);
    Gdy(
        main, [] { return std::filesystem::exists(Katalog() + "/kosztorys.wyd"); },
        [main, k] {
            Say(std::string("wyd ") + (std::filesystem::exists(Katalog() + "/kosztorys.wyd") ? "saved" : "missing"));
            Podglad(main, k);
        });
}

void Drukuj(TMainForm* main, TKosztorys* k) {
    Say("tabs " + std::to_string(k->Czesci().Druk.Widok()->wydZakladki->count()) + " pages " +
        std::to_string(k->Czesci().Druk.Widok()->wydPodglad->IloscStron()));
    QTest::keyClick(k->Czesci().Druk.Widok()->wydPodglad, Qt::Key_Return);
    auto* d = Okno<TWydrukiDrukuj>(main);
    Say(std::string("print dialog ") + (d ? "opened" : "missing"));
    if (!d) return Zamknij(main);
    QPointer<TWydrukiDrukuj> dialog(d);
    // The printer list is filled when the dialog first shows.
    Gdy(
        main, [dialog] { return !dialog || dialog->cbDrukarki->count() > 0; },
        [main, k, dialog] {
            if (!dialog) return Zamknij(main);
            const std::string pdf = Katalog() + "/kosztorys.pdf";
            dialog->Cel = [pdf](const TPozycjaDrukarki&) { return std::make_unique<TCelPdf>(pdf); };
            dialog->cbDrukarki->setCurrentIndex(dialog->cbDrukarki->count() - 1);
            dialog->cbKolorowy->setChecked(true);
            Say("printer " + dialog->cbDrukarki->currentText().toStdString());
            dialog->hbAccept(nullptr);
            Gdy(
                main, [pdf] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; },
                [main, k, pdf] {
                    Say(std::string("pdf ") + (std::filesystem::exists(pdf) ? "written" : "missing"));
                    Zapisz(main, k);
                });
        });
}

void Kosztorys(TMainForm* main) {
    ZapiszKosztorys();
    e2e::OtworzZapisany(main, kSymbol, [main](TKosztorys* k) {
        TWermat2& w = k->Menedzer()->getWermat();
        w.Przelicz();
        Say("net " + KwotaStr(true, w.Wartosci().WartoscKosztNetto));
        k->UstawIgnorujBledy(true);  // the error list is a window of its own, not this run's
        k->hbAccept(nullptr);
        Gdy(
            main, [main] { return Okno<TKosztDrukMenu>(main) != nullptr; },
            [main, k] {
                TKosztDrukMenu* m = Okno<TKosztDrukMenu>(main);
                Say(std::string("print menu ") + (m ? m->Caption() : "missing"));
                if (m) m->hbAccept(nullptr);
                Gdy(
                    main, [k] { return k->Tryb() == kTrybWydruki && !k->hb->TextAccept().empty(); },
                    [main, k] { Drukuj(main, k); });
            });
    });
}

void InstallDriver() {
    e2e::TSterowanie opcje;
    opcje.LimitMs = 80000;
    opcje.ZamknijPoPracy = false;  // the work ends once the preview shows
    opcje.Okno = e2e::OdpowiedzTak;
    e2e::Steruj(Kosztorys, std::move(opcje));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
