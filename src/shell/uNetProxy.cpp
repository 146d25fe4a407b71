/*
 * Shows the window for a failed connection, where the user can retry or enter a proxy server. It
 * opens with the values the requests use now, and hbAccept checks the panel, hands the values to
 * TNetRequest and only then stores them. The dialog itself makes no connection: accepted or
 * rejected is its answer to the caller. CzytajProxy and ZapiszProxy are static and work without a
 * window. They keep the address, port and user in the registry and the password in the secret
 * store, scrambled with the user name, so that name has to be the same in both places.
 */
#include "shell/uNetProxy.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Koduj.h"
#include "net/net.h"
#include "shell/NetDialogs.h"
#include "shell/SecretStore.h"
#include "ui/vcl/VclText.h"
#include "shell/UserRegistry.h"
#include "ui/HintBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>

namespace lurax {

namespace {

// Twice the 20 letters edHaslo takes, plus 8; raising the field's limit calls for raising this as
// well.
constexpr int kMinDlugoscHaslaProxy = 48;
// The window is 175 high without the panel and 175 + 125 = 300 with it.
constexpr int kWysokoscBez = 175, kWysokoscPanelu = 125;

// Sized in pixels because the labels stand in fixed pixel boxes; a size in points would change
// with the screen's resolution and could outgrow them.
QFont CzcionkaProxy(int px) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

}  // namespace

// WczytajProxy comes last: it fills the edits and ends in cbProxyClick, which also places the hint
// bar, so all the controls must be there by then.
TNetProxyDlg::TNetProxyDlg(QWidget* owner, const std::string& szczegoly) : QDialog(owner), szczegoly_(szczegoly) {
    setObjectName("NetProxy");
    setWindowTitle(ToQ("Parametry połączenia"_cpv));
    setModal(true);
    ZbudujKomunikat();
    ZbudujProxy();
    ZbudujPasek();
    WczytajProxy();
}

// What went wrong, with the error's details behind a button.
void TNetProxyDlg::ZbudujKomunikat() {
    lblBrak = new QLabel(ToQ("Brak kontaktu z serwerem !"_cpv), this);
    lblBrak->setFont(CzcionkaProxy(20));
    lblBrak->setGeometry(10, 8, 400, 26);
    lblSprawdz = new QLabel(
        ToQLinie(
            "Sprawdź, czy masz aktywne połączenie z Internetem\r\ni czy jakaś zapora (program typu firewall) go nie blokuje."_cp),
        this);
    lblSprawdz->setFont(CzcionkaProxy(18));
    lblSprawdz->setGeometry(10, 38, 470, 46);
    // Plain text keeps Qt from guessing at rich text.
    for (QLabel* l : {lblBrak, lblSprawdz}) l->setTextFormat(Qt::PlainText);
    btnErrorMsg = new QPushButton(ToQ("szczegóły"_cpv), this);
    btnErrorMsg->setFlat(true);
    btnErrorMsg->setGeometry(410, 10, 70, 20);
    btnErrorMsg->setToolTip(ToQLinie(szczegoly_));
    // Enter is the window's "Ponowna próba", wherever the keyboard is: a button of the dialog
    // must not take it as its own click.
    btnErrorMsg->setAutoDefault(false);
}

// The proxy switch and the panel of its address, port and login.
void TNetProxyDlg::ZbudujProxy() {
    cbProxy = new QCheckBox(ToQ("Połączenie przez serwer &proxy"_cpv), this);
    cbProxy->setGeometry(10, 95, 300, 20);
    cbProxy->setToolTip(ToQLinie(
        "Zaznacz, jeżeli dostęp do Internetu masz tylko za pośrednictwem proxy\r\n(zabezpieczenie stosowane często w większych sieciach firmowych).\r\nJeśli jesteś w domu, na 99% to ustawienie Cię nie dotyczy."_cp));

    // The fields are children of this frame, so hiding it takes them all away in one step and out
    // of the tab order.
    pProxy = new QFrame(this);
    pProxy->setGeometry(0, 120, 490, kWysokoscPanelu);
    // Makes a label and its edit 55 to the right of it. A `max` of 0 would leave Qt's own length
    // limit; `rodzaj` tells which letters a paste may bring in.
    auto pole = [this](const char* label, int x, int y, int w, int max, TRodzajPolaSieci rodzaj) {
        auto* l = new QLabel(ToQ(label), pProxy);
        l->setGeometry(x, y + 2, 55, 18);
        auto* e = new QLineEdit(pProxy);
        e->setGeometry(x + 55, y, w, 21);
        if (max) e->setMaxLength(max);
        l->setBuddy(e);  // the marked letter moves the focus to the edit
        e->installEventFilter(this);
        FiltrujWklejone(e, rodzaj, [] { QApplication::beep(); });  // a dropped letter is heard
        return e;
    };
    edAdres = pole("&adres:", 20, 5, 200, 50, TRodzajPolaSieci::Haslo);
    edAdres->setObjectName("edAdres");
    edPort = pole("port: ", 290, 5, 60, 5, TRodzajPolaSieci::Port);
    edPort->setObjectName("edPort");
    edLogin = pole("&login:", 20, 35, 200, 50, TRodzajPolaSieci::Nazwa);
    edLogin->setObjectName("edLogin");
    edHaslo = pole("&hasło:"_cp.c_str(), 290, 35, 120, 20, TRodzajPolaSieci::Haslo);
    edHaslo->setObjectName("edHaslo");
    edHaslo->setEchoMode(QLineEdit::Password);
    cbZapamietaj = new QCheckBox(ToQ("&Zapamiętaj nazwę użytkownika i hasło"_cpv), pProxy);
    cbZapamietaj->setGeometry(75, 65, 300, 20);
    // The system's proxy settings stand in for the browser's on this platform.
    btnProxyIE = new QPushButton(ToQ("Pobierz z ustawień &systemu"_cpv), pProxy);
    btnProxyIE->setGeometry(75, 92, 220, 24);
    btnProxyIE->setToolTip(ToQ("Odczytanie adresu proxy z ustawień systemu"_cpv));
    // As with the details button, Enter has to stay the retry.
    btnProxyIE->setAutoDefault(false);
}

// The hint bar's keys and the buttons' actions.
void TNetProxyDlg::ZbudujPasek() {
    // No geometry here: the bar's place follows the window's height, which cbProxyClick sets.
    hb = new THintBar(this);
    hb->SetHelpButton(false);
    hb->SetTextAccept("Połącz"_cp);
    hb->SetTextCancel("Zamknij");
    hb->SetTextCenter("ENTER - Ponowna próba"_cp);
    hb->OnAccept = [this](QObject* s) { hbAccept(s); };
    hb->OnCancel = [this](QObject* s) { hbCancel(s); };

    connect(btnErrorMsg, &QPushButton::clicked, this, [this] { btnErrorMsgClick(); });
    connect(cbProxy, &QCheckBox::toggled, this, [this] { cbProxyClick(); });
    connect(btnProxyIE, &QPushButton::clicked, this, [this] { btnProxyIEClick(); });
}

// The proxy the requests use now.
void TNetProxyDlg::WczytajProxy() {
    // Taken from TNetRequest and not from the registry, so a login used for this run alone also
    // appears in the fields.
    std::string host, port, user, password;
    TNetRequest::GetProxy(host, port, user, password);
    edAdres->setText(ToQ(host));
    edPort->setText(ToQ(port));
    edLogin->setText(ToQ(user));
    edHaslo->setText(ToQ(password));
    // Ticked only when the user chose to remember before: a name kept for this run alone
    // must not be stored by a mere retry.
    TUserRegistry reg;
    // The registry's user name serves as the mark of an earlier wish to remember, since hbAccept
    // stores it empty when the box is not ticked.
    cbZapamietaj->setChecked(reg.OpenKey(kKluczProxy, false) && !reg.ReadString("user").empty());
    cbProxy->setChecked(!host.empty());
    // An empty host leaves the box unticked as it was, and then no toggled signal comes; without
    // this call the window would have neither its size nor its bar in place.
    cbProxyClick();
}

// Sets the window's height by the switch and moves the bar to its bottom edge: at 145 without the
// panel, at 270 with it.
void TNetProxyDlg::cbProxyClick() {
    const bool on = cbProxy->isChecked();
    pProxy->setVisible(on);
    const int h = kWysokoscBez + (on ? kWysokoscPanelu : 0);
    setFixedSize(490, h);
    hb->setGeometry(0, h - 30, 490, 30);
    // While the constructor runs the window is not visible yet, and the focus is left alone.
    // Later, switching off gives it to the dialog itself, so that Enter and Escape still arrive in
    // keyPressEvent.
    if (!isVisible()) return;
    if (on) edAdres->setFocus();
    else setFocus();
}

// Chooses by object name; any name but the first three gets the text about the password.
std::string TNetProxyDlg::BladPola(const QLineEdit* edit) {
    const std::string name = edit->objectName().toStdString();
    if (name == "edAdres") return "Podaj nazwę lub adres IP serwera PROXY"_cp;
    if (name == "edPort") return "Podaj numer portu serwera PROXY"_cp;
    if (name == "edLogin") return "Podaj nazwę użytkownika (login)"_cp;
    return "Podaj hasło do serwera PROXY"_cp;
}

void TNetProxyDlg::PokazBladPola(QLineEdit* edit) {
    hb->ShowErrorBeep(BladPola(edit));
    edit->setFocus();
}

// With the proxy switched off all four texts stay empty. SetProxy then gets empty values and
// ZapiszProxy forgets the stored ones, so unticking the switch is also the way to remove a proxy.
void TNetProxyDlg::hbAccept(QObject*) {
    std::string host, port, user, password;
    if (cbProxy->isChecked()) {
        // Spaces alone count as no address, and those around a real one are cut off below as well.
        if (edAdres->text().trimmed().isEmpty()) return PokazBladPola(edAdres);
        if (edPort->text().isEmpty()) return PokazBladPola(edPort);
        // The login is optional, but once given it needs its password.
        if (!edLogin->text().isEmpty() && edHaslo->text().isEmpty()) return PokazBladPola(edHaslo);
        host = FromQ(edAdres->text().trimmed());
        port = FromQ(edPort->text());
        user = FromQ(edLogin->text());
        password = FromQ(edHaslo->text());
    }
    // Must come before the clearing below: the requests get the full login for this run even if
    // the user does not want it remembered.
    TNetRequest::SetProxy(host, port, user, password);
    // Only the login is dropped; the address and the port are remembered in either case.
    if (cbProxy->isChecked() && !cbZapamietaj->isChecked()) user.clear(), password.clear();
    ZapiszProxy(host, port, user, password);
    done(QDialog::Accepted);
}

void TNetProxyDlg::hbCancel(QObject*) { done(QDialog::Rejected); }

void TNetProxyDlg::btnErrorMsgClick() { PokazOkienko("", szczegoly_, mbPlain, mbOk); }

bool TNetProxyDlg::ProxySystemu(std::string& host, std::string& port) {
    const char* v = std::getenv("http_proxy");
    // A variable that is set but empty counts as missing, so the second spelling still gets its
    // turn.
    if (!v || !*v) v = std::getenv("HTTP_PROXY");
    if (!v || !*v) return false;
    QString text = QString::fromUtf8(v);
    // Without a scheme QUrl would take the host for one. "srv:8080" becomes a full address here
    // and then gives the host "srv" and the port 8080.
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty()) return false;
    host = url.host().toStdString();
    // QUrl::port() returns -1 when the address names no port, and 80 is used instead.
    port = url.port() > 0 ? std::to_string(url.port()) : std::string("80");
    return true;
}

void TNetProxyDlg::btnProxyIEClick() {
    TBusyCursorScope busy;
    std::string host, port;
    // Nothing found leaves the fields as the user typed them; the login and password are not
    // touched in any case.
    if (!ProxySystemu(host, port)) return;
    edAdres->setText(QString::fromStdString(host));
    edPort->setText(QString::fromStdString(port));
}

// All four results are cleared first, so an early false returns no old text. The answer depends on
// the host alone: user and password may be empty with true.
bool TNetProxyDlg::CzytajProxy(std::string& host, std::string& port, std::string& user, std::string& password) {
    host.clear(), port.clear(), user.clear(), password.clear();
    TUserRegistry reg;
    if (!reg.OpenKey(kKluczProxy, false)) return false;
    host = reg.ReadString("host");
    port = reg.ReadString("port");
    user = reg.ReadString("user");
    if (const auto coded = SecretStore().Czytaj(kSekretProxy)) {
        try {
            // The user read just above is the key. A secret that cannot be decoded with it counts
            // as no password, and the rest of the proxy stays usable.
            password = OdkodujTekst(*coded, user);
        } catch (const Exception&) {
            password.clear();
        }
    }
    return !host.empty();
}

void TNetProxyDlg::ZapiszProxy(const std::string& host, const std::string& port, const std::string& user,
                               const std::string& password) {
    TUserRegistry reg;
    ISecretStore& store = SecretStore();
    // Without a host the rest has no use, so the whole key goes, together with the secret.
    if (host.empty()) {
        reg.DeleteKey(kKluczProxy);
        store.Usun(kSekretProxy);
        return;
    }
    if (!reg.OpenKey(kKluczProxy, true)) return;
    reg.WriteString("host", host);
    reg.WriteString("port", port);
    reg.WriteString("user", user);
    // An empty password is never written, because the left side is tested first. Both an empty one
    // and a failed write delete the old secret, which would otherwise stay beside a new user name.
    if (password.empty() || !store.Zapisz(kSekretProxy, ZakodujTekst(password, user, kMinDlugoscHaslaProxy)))
        store.Usun(kSekretProxy);
}

void TNetProxyDlg::keyPressEvent(QKeyEvent* e) {
    // KeypadModifier is masked out so that the keypad's Enter works like the main one.
    if (!(e->modifiers() & ~Qt::KeypadModifier)) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return hbAccept(nullptr);
        if (e->key() == Qt::Key_Escape) return hbCancel(nullptr);
    }
    QDialog::keyPressEvent(e);
}

bool TNetProxyDlg::eventFilter(QObject* watched, QEvent* e) {
    // The cast comes last in the condition, after the event is known to be a key press. Returning
    // true keeps the refused key from the port field; keys in the other edits are not checked
    // here.
    if (e->type() == QEvent::KeyPress && watched == edPort &&
        !DozwolonyKlawisz(static_cast<QKeyEvent*>(e), TRodzajPolaSieci::Port)) {
        QApplication::beep();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TNetProxyDlg::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Restoring the window sends the same event, hence the test of the state.
    if (e->type() == QEvent::WindowStateChange && isMinimized()) MinimalizujAplikacje(this);
}

}  // namespace lurax
