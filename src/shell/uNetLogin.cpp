/*
 * Builds the sign-in window of the online service and carries an attempt from the typed fields to
 * the network and back. hbAccept checks the fields and hands them to ZalogujUzytkownika, which
 * turns each kind of refusal into its own box and closes the dialog only on success. Wrong
 * passwords go on to BladHasla, whose counters outlive a single dialog and choose the wording.
 * ZapiszLogin and WczytajLogin mirror each other: the name stored in the registry is also what the
 * password is scrambled with, so the two belong together. The controls must exist before the
 * constructor fills them and before rbTrybClick lays them out.
 */
#include "shell/uNetLogin.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Koduj.h"
#include "core/ext_System.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "shell/NetDialogs.h"
#include "shell/SecretStore.h"
#include "ui/vcl/VclText.h"
#include "shell/UserRegistry.h"
#include "ui/HintBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace lurax {

namespace {

// The minimum length of the scrambled password: twice the field's length plus 8.
constexpr int kMinDlugoscHasla = 2 * kMaxHaslo + 8;

// Compares two names without regard to letter case, so "Jan" and "JAN" count as the same user when
// BladHasla counts its refusals. Reading the bytes as Latin-1 turns each byte into exactly one
// character.
bool Rowne(const std::string& a, const std::string& b) {
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The local static is made on the first call and lives as long as the process, so closing the
// dialog and opening it again does not start the counts afresh.
TLicznikiHasla& LicznikiHasla() {
    static TLicznikiHasla liczniki;
    return liczniki;
}

TNetLogin::TNetLogin(QWidget* owner) : QDialog(owner) {
    setObjectName("NetLogin");
    setWindowTitle(ToQ("Logowanie"_cpv));
    setModal(true);
    setFixedSize(480, 215);
    ZbudujTryby();
    ZbudujPola();
    ZbudujPasek();
    std::string name, password;
    // A remembered name ticks the box too: with the box left empty, the next successful sign-in
    // would pass an empty name to ZapiszLogin and forget the user.
    if (WczytajLogin(name, password)) {
        cbZapamietaj->setChecked(true);
        edUser->setText(ToQ(name));
        edPass->setText(ToQ(password));
    }
    // Called by hand because no toggle has happened yet; it also gives the check box and the reset
    // button their places, which ZbudujPola leaves open.
    rbTrybClick();

    // One third across the owner's area, a little above its middle.
    QRect obszar;
    if (owner) obszar = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (const QScreen* s = QGuiApplication::primaryScreen()) obszar = s->availableGeometry();
    // The dialog's centre falls on one third of the width, but its left edge never goes below 10.
    // An owner at 0 and 1200 wide gives 400 - 240 = 160; one 600 wide gives 200 - 240 = -40, so 10
    // is taken.
    move(std::max(10, obszar.left() + obszar.width() / 3 - width() / 2), obszar.top() + obszar.height() / 2 - 30);
}

// Signing in or a new account, each with its explanation.
void TNetLogin::ZbudujTryby() {
    rbLoguj = new QRadioButton(ToQ("Za&loguj..."_cpv), this);
    rbLoguj->setObjectName(QStringLiteral("rbLoguj"));
    rbLoguj->setGeometry(10, 10, 200, 20);
    lblLoguj = new QLabel(
        ToQLinie("Jeśli posiadasz już własny login i hasło\r\nna serwerze Luraxa (tu lub na www)."_cp), this);
    lblLoguj->setGeometry(28, 30, 200, 40);
    rbNoweKonto = new QRadioButton(ToQ("Załóż &nowe konto..."_cpv), this);
    rbNoweKonto->setObjectName(QStringLiteral("rbNoweKonto"));
    rbNoweKonto->setGeometry(10, 80, 200, 20);
    lblNoweKonto =
        new QLabel(ToQLinie("Dla nowych użytkowników - musisz\r\nzdefiniować swój własny login i hasło."_cp), this);
    lblNoweKonto->setGeometry(28, 100, 200, 40);
    for (QLabel* l : {lblLoguj, lblNoweKonto}) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPixelSize(10);
        l->setFont(f);
    }
    // Set before ZbudujPasek connects the signal, so rbTrybClick does not run while the edits it
    // works on are still missing. The two radio buttons share a parent, which makes Qt keep just
    // one of them checked.
    rbLoguj->setChecked(true);
}

// The login and the password (twice for a new account), with the remembering.
void TNetLogin::ZbudujPola() {
    // Makes one row: a label at x 240 and its edit at x 340, handing the label back through `lbl`.
    // Letters can enter an edit in two ways, so there are two guards: the event filter for typed
    // keys and FiltrujWklejone for pasted text.
    auto pole = [this](const char* label, int top, int max, bool masked, QLabel*& lbl) {
        lbl = new QLabel(ToQ(label), this);
        lbl->setGeometry(240, top + 2, 100, 18);
        auto* e = new QLineEdit(this);
        e->setGeometry(340, top, 130, 21);
        e->setMaxLength(max);
        if (masked) e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        FiltrujWklejone(e, masked ? TRodzajPolaSieci::Haslo : TRodzajPolaSieci::Login, [this, e] {
            // After the edit's own handlers, which put the bar's hint back on any change.
            QTimer::singleShot(0, this, [this, e] { OdmowZnaku(e); });
        });
        return e;
    };
    // The object names are more than labels for tests: BladPola chooses its message by them, so a
    // renamed edit would get the text of the repeated password.
    edUser = pole("login:", 12, kMaxLogin, false, lblUser);
    edUser->setObjectName("edUser");
    edPass = pole("hasło:"_cp.c_str(), 42, kMaxHaslo, true, lblPass);
    edPass->setObjectName("edPass");
    edPass2 = pole("hasło - powtórz:"_cp.c_str(), 72, kMaxHaslo, true, lblPass2);
    edPass2->setObjectName("edPass2");

    // Neither control gets a geometry here, since their places depend on whether the second
    // password row is shown.
    cbZapamietaj = new QCheckBox(ToQ("&Zapamiętaj na tym komputerze"_cpv), this);
    btnLostPass = new QPushButton(ToQ("Nie &pamiętam hasła..."_cpv), this);
    btnLostPass->setObjectName("btnLostPass");
}

// The hint bar's keys and the buttons' actions.
void TNetLogin::ZbudujPasek() {
    hb = new THintBar(this);
    hb->setGeometry(0, height() - 30, width(), 30);
    hb->SetHelpButton(false);
    hb->SetTextAccept("Dalej");
    hb->SetTextCancel("Zamknij");
    hb->SetTextCenter("ENTER - Dalej");
    hb->OnAccept = [this](QObject* s) { hbAccept(s); };
    hb->OnCancel = [this](QObject* s) { hbCancel(s); };

    // A field typed into after its error puts the bar's own hint back: the error no longer holds.
    for (QLineEdit* e : {edUser, edPass, edPass2})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited comes from the user's typing and not from setText. While `odmowa_` is set
            // the words about a refused letter stay, so that they can be read while typing goes
            // on.
            if (hb->ErrorState() && !odmowa_) hb->ShowInfo("ENTER - Dalej");
        });
    // One of the two buttons is enough: they exclude each other, so each change of mode toggles
    // this one exactly once.
    connect(rbLoguj, &QRadioButton::toggled, this, [this] { rbTrybClick(); });
    connect(btnLostPass, &QPushButton::clicked, this, [this] { btnLostPassClick(); });
}

// Fits the right-hand column to the mode. A new account shows the second password and hides the
// reset button; signing in does the reverse.
void TNetLogin::rbTrybClick() {
    const bool nowe = rbNoweKonto->isChecked();
    lblPass2->setVisible(nowe);
    edPass2->setVisible(nowe);
    btnLostPass->setVisible(!nowe);
    const QLineEdit* ostatnie = nowe ? edPass2 : edPass;
    // QRect::bottom() is the last row inside the edit, hence the + 1. Signing in: the password
    // edit ends at 62, so the box goes to 62 + 1 + 25 - 21 + 4 = 71 and the reset button to 101.
    // New account: the edit ends at 92 and the box goes to 101, the place the hidden button left.
    cbZapamietaj->setGeometry(240, ostatnie->geometry().bottom() + 1 + 25 - 21 + 4, 230, 20);
    if (!nowe) btnLostPass->setGeometry(240, cbZapamietaj->geometry().top() + 30, 150, 22);
    // Also before the dialog is first shown: the keys typed as it opens belong in the login,
    // not on the mode's radio button that comes first in the tab order.
    if (edUser->isEnabled()) edUser->setFocus();
}

// Any name other than the first two falls through to the text about repeating the password.
std::string TNetLogin::BladPola(const QLineEdit* edit) {
    const std::string name = edit->objectName().toStdString();
    if (name == "edUser") return "Podaj nazwę użytkownika (login)"_cp;
    if (name == "edPass") return "Podaj swoje hasło"_cp;
    return "Powtórz to samo hasło, dla weryfikacji"_cp;
}

// A refused letter is named on the bar, not dropped silently: a name typed with Polish
// letters would otherwise go to the service shortened without a word.
void TNetLogin::OdmowZnaku(const QLineEdit* edit) {
    // Tells the textEdited handler to leave these words alone. The flag is cleared when an edit
    // loses the focus or when PokazBladPola has an error of its own to show.
    odmowa_ = true;
    hb->ShowErrorBeep(edit == edUser ? "Znak niedozwolony w loginie: tylko A-Z, a-z, 0-9, - . @ _"_cp
                                     : "Znak niedozwolony w haśle: tylko A-Z, a-z, 0-9, spacja, -.@_!#$%&()*,;^"_cp);
}

bool TNetLogin::PokazBladPola(QLineEdit* edit) {
    // Cleared before the focus moves: setFocus sends FocusOut to the edit being left, and with the
    // flag still set eventFilter would put the plain hint over the error just shown.
    odmowa_ = false;
    hb->ShowErrorBeep(BladPola(edit));
    edit->setFocus();
    return false;
}

// Stops at the first bad field, from top to bottom, so that one error is shown at a time and the
// focus lands where it must be mended.
void TNetLogin::hbAccept(QObject*) {
    if (edUser->text().isEmpty()) return void(PokazBladPola(edUser));
    if (edPass->text().isEmpty()) return void(PokazBladPola(edPass));
    const bool nowe = rbNoweKonto->isChecked();
    // An empty repetition and a differing one get the same message; the comparison is exact,
    // letter case included.
    if (nowe && (edPass2->text().isEmpty() || edPass2->text() != edPass->text())) return void(PokazBladPola(edPass2));
    const std::string name = FromQ(edUser->text());
    // The account hook runs only after a success, when the dialog has already been accepted and
    // the login stored.
    if (ZalogujUzytkownika(name, FromQ(edPass->text()), nowe) && OdswiezKonto) OdswiezKonto(name);
}

void TNetLogin::hbCancel(QObject*) { done(QDialog::Rejected); }

// Returns false after showing a box, with the dialog still open for another try; true means that
// done() has been called.
bool TNetLogin::ZalogujUzytkownika(const std::string& name, const std::string& password, bool newAccount) {
    try {
        // Declared inside the try block, so the scope ends while the exception unwinds, before any
        // of the boxes below opens.
        TBusyCursorScope busy;
        // The hook, when set, replaces the network client altogether. With neither a hook nor a
        // client the ENetError thrown here ends in the last handler below, like any other
        // communication error.
        if (Logowanie) Logowanie(name, password, newAccount);
        else if (TNetUser* user = NetUser()) Zaloguj(*user, name, password, false, newAccount);
        else throw ENetError("Brak połączenia z serwerem"_cp);
    } catch (const ENetUserExists&) {
        // Handlers are tried in the order written: a handler for a base type placed higher would
        // take the derived refusals and their own messages would be lost.
        OkienkoBlad("Błąd"_cp,
                    "Użytkownik \""_cp + name + "\" już istnieje!\rAby założyć nowe konto, podaj inny login."_cp);
        return false;
    } catch (const ENetUserUnknown&) {
        OkienkoBlad("Błąd"_cp, "Nie ma takiego użytkownika: \""_cp + name +
                                   "\"!\rAby założyć konto, przestaw opcję po lewej..."_cp);
        return false;
    } catch (const ENetUserPassword&) {
        BladHasla(name);
        return false;
    } catch (const ENetUser& e) {
        OkienkoBlad("Błąd logowania"_cp, e.Message());
        return false;
    } catch (const ENetError& e) {
        OkienkoBlad("Błąd komunikacji"_cp, e.Message());
        return false;
    }
    // A session without a signed-in user (result 0) goes on, but remembers nobody.
    const bool signedIn = Logowanie || (NetUser() && NetUser()->SignedIn());
    // With the box unticked an empty name is passed, which erases what was remembered earlier.
    // Without a signed-in user nothing is written, so an older entry stays.
    if (signedIn) ZapiszLogin(cbZapamietaj->isChecked() ? name : std::string(), password);
    done(QDialog::Accepted);
    return true;
}

// Counts the refusal first, then chooses the box. The very first refusal differs from the empty
// `ostatni`, so `imionPodRzad` goes from 1 to 2; the third different name in a row brings it to 4
// and to the last box.
void TNetLogin::BladHasla(const std::string& name) {
    TLicznikiHasla& l = LicznikiHasla();
    if (!Rowne(name, l.ostatni)) {
        l.tegoSamego = 1;
        l.identycznych = 1;
        ++l.imionPodRzad;
    } else {
        // Letter case matters only for `identycznych`: "Jan" followed by "JAN" gives 2 tries of
        // the same name but still 1 identical, so the milder text is shown again.
        ++l.tegoSamego;
        if (name == l.ostatni) ++l.identycznych;
        l.imionPodRzad = 1;
    }
    l.ostatni = name;
    // Tested first, so it wins over the texts below. The fourth refusal of one name in a row gets
    // here: 1, 2, 3, 4.
    if (l.tegoSamego >= 4) {
        OkienkoBlad(
            "Błąd logowania"_cp,
            "\vWciąż podajesz złe hasło dla tego użytkownika!\rNa pewno taki właśnie masz login na TYM serwerze?\rKliknij \"Nie pamiętam hasła\", aby je zresetować..."_cp);
    } else if (l.imionPodRzad < 4) {
        if (l.identycznych < 2)
            OkienkoInfo("Błąd logowania"_cp, "To nie jest właściwe hasło\rdla użytkownika: \""_cp + name + "\"!");
        else
            OkienkoInfo("Błąd logowania"_cp, "\vWciąż niewłaściwe hasło dla: \""_cp + name +
                                                 "\".\rSprawdź wielkość liter - również login!"_cp);
    } else {
        OkienkoBlad("Błąd logowania"_cp, "\vTo nie jest właściwe hasło użytkownika: \""_cp + name +
                                             "\"!\rSpróbuj skorzystać z opcji \"Nie pamiętam hasła\"..."_cp);
    }
}

// Keeps the registry and the secret store in step. If the secret cannot be written, the old one is
// deleted, or a password from an earlier save would stay beside the new name.
void TNetLogin::ZapiszLogin(const std::string& name, const std::string& password) {
    TUserRegistry reg;
    ISecretStore& store = SecretStore();
    if (name.empty()) {
        if (reg.OpenKey(kKluczLogowania, false)) reg.DeleteValue("user");
        store.Usun(kSekretLogowania);
        return;
    }
    if (reg.OpenKey(kKluczLogowania, true)) reg.WriteString("user", name);
    // The password goes nowhere but the secret store; without one it is not remembered.
    if (!store.Zapisz(kSekretLogowania, ZakodujTekst(password, name, kMinDlugoscHasla))) store.Usun(kSekretLogowania);
}

// Both results are cleared at once, so false leaves no stale text with the caller. True promises
// only a name: the password may still be empty.
bool TNetLogin::WczytajLogin(std::string& name, std::string& password) {
    name.clear();
    password.clear();
    TUserRegistry reg;
    if (!reg.OpenKey(kKluczLogowania, false) || !reg.ValueExists("user")) return false;
    name = reg.ReadString("user");
    if (name.empty()) return false;
    if (const auto coded = SecretStore().Czytaj(kSekretLogowania)) {
        try {
            // The name works as the key, so it must be the one given to ZakodujTekst when the
            // password was saved.
            password = OdkodujTekst(*coded, name);
        } catch (const Exception&) {
            password.clear();  // kept for another name, or damaged: typed again
        }
    }
    return true;
}

// Keeps the service's address up to the first slash after the host and puts "haslo" behind it.
// With "://" found at index 5 the search starts at 8, past its two slashes; an address without a
// path gets the slash added.
std::string TNetLogin::StronaResetuHasla() {
    if (!AdresResetuHasla.empty()) return AdresResetuHasla;
    std::string url = TNetRequest::GetURL();
    const auto proto = url.find("://");
    const auto path = url.find('/', proto == std::string::npos ? 0 : proto + 3);
    return (path == std::string::npos ? url + "/" : url.substr(0, path + 1)) + "haslo";
}

void TNetLogin::btnLostPassClick() {
    if (PokazOkienko(
            "Przypomnienie hasła"_cp,
            "Przejdziesz teraz na WWW Luraxa,\rgdzie - po podaniu niezbędnych danych -\rmożesz odtworzyć zapomniany login/hasło."_cp,
            mbQuestion, mbOk | mbAnuluj) == mrOk)
        OtworzStrone(StronaResetuHasla());
}

void TNetLogin::keyPressEvent(QKeyEvent* e) {
    // The keypad's Enter carries KeypadModifier, so that one is masked out; any other modifier
    // leaves the key to QDialog.
    if (e->modifiers() & ~Qt::KeypadModifier) return QDialog::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return hbAccept(nullptr);
    if (e->key() == Qt::Key_Escape) return hbCancel(nullptr);
    QDialog::keyPressEvent(e);
}

bool TNetLogin::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut && odmowa_) {
        // The refused letter's words go with the edit they were about.
        odmowa_ = false;
        if (hb->ErrorState()) hb->ShowInfo("ENTER - Dalej");
    }
    // The casts below rest on this check and on the filter being installed on the edits alone.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    auto* edit = static_cast<QLineEdit*>(watched);
    // Enter in the login leads on to an empty password and signs in only when both are filled.
    // Returning true ends the key here, so keyPressEvent does not accept a second time.
    if (edit == edUser && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        !(k->modifiers() & ~Qt::KeypadModifier)) {
        if (edUser->text().isEmpty()) PokazBladPola(edUser);
        else if (edPass->text().isEmpty()) edPass->setFocus();
        else hbAccept(nullptr);
        return true;
    }
    // A refused key is swallowed and never reaches the edit, so textEdited is not sent for it.
    if (!DozwolonyKlawisz(k, edit == edUser ? TRodzajPolaSieci::Login : TRodzajPolaSieci::Haslo)) {
        OdmowZnaku(edit);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TNetLogin::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // The same event comes on restoring the window too, so the state itself has to be checked.
    if (e->type() == QEvent::WindowStateChange && isMinimized()) MinimalizujAplikacje(this);
}

}  // namespace lurax
