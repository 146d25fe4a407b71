// The real services of the start-up steps: the online client with its login and proxy
// dialogs, its error and progress windows (the start's progress is the start panel's), and the
// main window's hooks for the menus, the settings upload and the end of the session.
#include "shell/uMainInit.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/StartUtils.h"
#include "core/ext_System.h"
#include "ui/platform/ext_Czcionki.h"
#include "net/net_Ini.h"
#include "net/net_Query.h"
#include "net/net_Session.h"
#include "net/net_Wait.h"
#include "shell/HttpMonitor.h"
#include "shell/NetDialogs.h"
#include "shell/NetErrorWindow.h"
#include "shell/ProgramStart.h"
#include "ui/vcl/VclText.h"
#include "shell/SecretStore.h"
#include "shell/uMain.h"
#include "shell/uMainInit_Ustawienia.h"
#include "engine/net/OdzyskanieKopii.h"
#include "shell/uNetLogin.h"
#include "shell/uNetProxy.h"
#include "ui/bajery.h"
#include "ui/vcl/LurApplication.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QMenuBar>

namespace lurax {

namespace {

class TKlientUslugi final : public IKlientStartu {
public:
    std::string DomyslnyAdres() override { return kDefaultServiceUrl; }
    void UstawAdres(const std::string& url) override {
        TNetRequest::SetURL(url);
        if (url.compare(0, 5, "https") == 0) TNetRequest::LoadTls(KatalogBibliotek);
    }
    void UstawProxy(const TNetProxy& p) override { TNetRequest::SetProxy(p.host, p.port, p.user, p.password); }
    std::string OpisPolaczenia() override { return TNetRequest::ServerDescription(); }
    bool Polacz(bool reconnect) override { return lurax::Polacz(reconnect); }
    std::string OstatniBlad() override { return OstatniBladPolaczenia(); }
    bool SprawdzBazeDanych(const std::string&) override { return lurax::SprawdzBazeDanych(); }
    void StartPrefetch() override { TNetThreadBuffers::Create(); }
    bool Logowanie(QWidget* owner) override {
        TNetLogin dlg(owner);
        const bool ok = dlg.exec() == QDialog::Accepted;
        // The keyboard comes back to the program's window: on a display without a window
        // manager nobody else gives it back once the dialog is gone.
        if (owner) owner->window()->activateWindow();
        return ok;
    }
    bool DialogProxy(QWidget* owner, const std::string& blad) override {
        TNetProxyDlg dlg(owner, blad);
        return dlg.exec() == QDialog::Accepted;
    }
    std::string Uzytkownik() override { return NetUser() ? NetUser()->UserName() : std::string(); }
    std::string AdresKomputera() override { return NetUser() ? NetUser()->Address() : std::string(); }
};

// The user's settings file kept by the service. An empty file counts as none, so a fault
// on the server never empties the user's settings.
class TPlikUslugi final : public IPlikUstawienSerwera {
public:
    std::optional<std::string> Pobierz() override {
        std::string text;
        const std::unique_ptr<TMemoryStream> plik = PobierzPlikUstawien(kPlikUstawien, true, text);
        if (!plik || plik->Size() == 0) return std::nullopt;
        return std::string(plik->Memory(), static_cast<std::size_t>(plik->Size()));
    }
    void Wyslij(const std::string& path) override {
        if (!WyslijPlikUstawien(path)) throw ENetError("Błąd przy wysyłce pliku konfiguracyjnego na serwer"_cp);
    }
};

// What the main window owns for the start and the online client; uninstalls them with it.
class TUslugiStartu final : public QObject {
public:
    explicit TUslugiStartu(TMainForm& main)
        : QObject(&main), start(main), bledy(&main, &main), monitor(new THttpMonitor(&main)) {
        monitor->setParent(this);
        start.Klient = &klient;
        start.Zbiory = &ZbioryStartu();
        start.PlikSerwera = &plik;
        start.WolneMB = [](const std::string& folder) { return static_cast<double>(DiskFreeMB(folder)); };
        start.Czcionki = [] {
            QStringList names;
            GetFontNames(names);
            return names;
        };
        start.OtworzStrone = [](const std::string& url) { return OtworzStrone(url); };
        SetSecretStore(&sekrety);
        SetNetErrorWindows(&bledy);
        SetNetTransferMonitor(monitor);
    }
    ~TUslugiStartu() override {
        SetNetErrorWindows(nullptr);
        SetNetTransferMonitor(nullptr);
        SetSecretStore(nullptr);
    }

    TStart start;
    TKlientUslugi klient;
    TPlikUslugi plik;
    TNetErrorWindows bledy;
    THttpMonitor* monitor;
    TKeychainSecretStore sekrety;
};

}  // namespace

TStart& PodlaczStart(TMainForm& main) {
    UruchomKlienta();
    SetNetWersjaProgramu(WersjaProgramuNET());
    SetNetSynchronizedNotifications(true);
    // Failures of requests nobody waits for go to the program's error handler like any
    // other error, on the main thread (a store may report from another one).
    SetNetAsyncErrorHandler([form = QPointer<QObject>(&main)](const std::exception&) {
        std::exception_ptr blad = std::current_exception();
        QMetaObject::invokeMethod(
            qApp, [form, blad] { LurApplication::HandleException(form.data(), blad); }, Qt::QueuedConnection);
    });
    ZamknijKlientaUslugi = [] {
        SetNetAsyncErrorHandler(nullptr);
        ZamknijKlienta();
    };

    auto* uslugi = new TUslugiStartu(main);
    uslugi->start.OdzyskajKopie = OdzyskajKopieAwaryjne;
    main.OnStart = [uslugi](TMainForm&, int code) { uslugi->start.WMStart(code); };
    if (!main.UstawMenu)
        main.UstawMenu = [](TMainForm& m, bool disable) { m.MainMenu->setEnabled(!disable && m.StartupComplete); };
    main.UstawMenu(main, true);
    main.WyslijUstawienia = [uslugi](const std::string& file) { uslugi->plik.Wyslij(file); };
    main.ZakonczSesje = [] {
        if (TNetConnection* c = NetConnection(); c && c->Started) lurax::ZakonczSesje("Close lurax");
    };
    return uslugi->start;
}

}  // namespace lurax
