// The dialog shown at start-up when the online service cannot be reached ("Parametry
// połączenia"): a retry, or a proxy server typed in or taken from the system's settings.
// Host, port and user are remembered in the user registry ("Software\LuraxNET\proxy"); the
// proxy password only in the desktop's secret store. Main (GUI) thread only.
// (The class is `TNetProxyDlg`: `TNetProxy` already names the online client's proxy values.)
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lurax {

class THintBar;

inline constexpr const char* kKluczProxy = "Software\\LuraxNET\\proxy";

class TNetProxyDlg : public QDialog {
public:
    // `szczegoly`: the error details shown by the "szczegóły" button.
    explicit TNetProxyDlg(QWidget* owner = nullptr, const std::string& szczegoly = {});

    // ---- Components.
    QLabel *lblBrak, *lblSprawdz;
    QPushButton* btnErrorMsg;
    QCheckBox* cbProxy;
    QFrame* pProxy;
    QLineEdit *edAdres, *edPort, *edLogin, *edHaslo;
    QCheckBox* cbZapamietaj;
    QPushButton* btnProxyIE;
    THintBar* hb;

    // ---- Handlers.
    void hbAccept(QObject* sender);
    void hbCancel(QObject* sender);
    void btnErrorMsgClick();
    void cbProxyClick();
    void btnProxyIEClick();

    // The remembered proxy; true when a host is remembered.
    static bool CzytajProxy(std::string& host, std::string& port, std::string& user, std::string& password);
    // Remembers the proxy (an empty host forgets it).
    static void ZapiszProxy(const std::string& host, const std::string& port, const std::string& user,
                            const std::string& password);
    // The system's proxy for http ("http_proxy", else "HTTP_PROXY"): host and port.
    static bool ProxySystemu(std::string& host, std::string& port);
    static std::string BladPola(const QLineEdit* edit);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ZbudujKomunikat();
    void ZbudujProxy();
    void ZbudujPasek();
    void WczytajProxy();
    void PokazBladPola(QLineEdit* edit);
    std::string szczegoly_;
};

}  // namespace lurax
