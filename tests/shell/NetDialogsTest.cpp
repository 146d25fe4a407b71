// The login and proxy dialogs: refusals and their boxes, the counts behind the wrong-password
// boxes, what is remembered where (name in the registry, passwords only in the secret
// store), the checks of the fields and the keys the edits accept.
#include "shell/uNetLogin.h"
#include "shell/uNetProxy.h"

#include "core/CpLiteral.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "core/ext_Koduj.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "platform/CodePage.h"
#include "shell/NetDialogs.h"
#include "shell/SecretStore.h"
#include "shell/UserRegistry.h"
#include "ui/HintBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace lurax {
namespace {

using namespace std::string_literals;

class FakeSecrets final : public ISecretStore {
public:
    bool Dostepny() override { return dostepny; }
    bool Zapisz(const std::string& k, const std::string& s) override {
        if (!dostepny) return false;
        m[k] = s;
        return true;
    }
    std::optional<std::string> Czytaj(const std::string& k) override {
        auto it = m.find(k);
        if (!dostepny || it == m.end()) return std::nullopt;
        return it->second;
    }
    bool Usun(const std::string& k) override { return m.erase(k) > 0; }
    bool dostepny = true;
    std::map<std::string, std::string> m;
};

// A key typing a Polish letter (no key code of its own).
void TypeNonAscii(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ó"));
    QApplication::sendEvent(w, &press);
}

class NetDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        SetSecretStore(&secrets);
        LicznikiHasla() = {};
        TNetLogin::Logowanie = [this](const std::string& n, const std::string& p, bool nowe) {
            calls.push_back(n + ":" + p + (nowe ? ":nowe" : ""));
            if (refusal) std::rethrow_exception(refusal);
        };
        TNetRequest::ResetConnectionSettings();
    }
    void TearDown() override {
        TNetLogin::Logowanie = nullptr;
        SetSecretStore(nullptr);
        TNetRequest::ResetConnectionSettings();
        unsetenv("XDG_CONFIG_HOME");
    }
    std::string Registry(const char* key, const char* value) {
        TUserRegistry reg;
        if (!reg.OpenKey(key, false) || !reg.ValueExists(value)) return "<none>";
        return reg.ReadString(value);
    }

    test::TempDir config;
    test::ScriptedPrompter prompter;
    FakeSecrets secrets;
    std::vector<std::string> calls;
    std::exception_ptr refusal;
};

TEST_F(NetDialogs, WrongPasswordBoxesFollowTheCountsOfRefusals) {
    struct Step {
        const char* name;
        int kind;
        const char* begins;
    } steps[] = {
        {"jan", mbInfo, "To nie jest właściwe hasło\rdla użytkownika: \"jan\"!"},
        {"jan", mbInfo, "\vWciąż niewłaściwe hasło dla: \"jan\"."},
        {"jan", mbInfo, "\vWciąż niewłaściwe hasło dla: \"jan\"."},
        {"jan", mbError, "\vWciąż podajesz złe hasło dla tego użytkownika!"},
        // another name starts the counts again; a letter-case change is the same name but
        // not the same typing
        {"ola", mbInfo, "To nie jest właściwe hasło\rdla użytkownika: \"ola\"!"},
        {"OLA", mbInfo, "To nie jest właściwe hasło\rdla użytkownika: \"OLA\"!"},
        // three different names in a row (the first of the run counted as the second)
        {"ewa", mbInfo, "To nie jest"},
        {"adam", mbInfo, "To nie jest"},
        {"piotr", mbError, "\vTo nie jest właściwe hasło użytkownika: \"piotr\"!"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        prompter.boxes.clear();
        TNetLogin::BladHasla(s.name);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, "Błąd logowania"_cp);
        EXPECT_EQ(prompter.boxes[0].kind, s.kind);
        EXPECT_EQ(prompter.boxes[0].text.rfind(FromUtf8(s.begins), 0), 0u) << prompter.boxes[0].text;
    }
}

TEST_F(NetDialogs, RefusalsAreExplainedAndTheDialogStaysOpen) {
    struct Case {
        std::exception_ptr e;
        const char* caption;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(ENetUserExists("-2")), "Błąd",
         "Użytkownik \"jan\" już istnieje!\rAby założyć nowe konto, podaj inny login."},
        {std::make_exception_ptr(ENetUserUnknown("-1")), "Błąd",
         "Nie ma takiego użytkownika: \"jan\"!\rAby założyć konto, przestaw opcję po lewej..."},
        {std::make_exception_ptr(ENetUser("Konto zablokowane")), "Błąd logowania", "Konto zablokowane"},
        {std::make_exception_ptr(ENetError("Brak danych")), "Błąd komunikacji", "Brak danych"},
    };
    for (const Case& c : cases) {
        prompter.boxes.clear();
        refusal = c.e;
        TNetLogin dlg;
        EXPECT_FALSE(dlg.ZalogujUzytkownika("jan", "haslo1", false));
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, FromUtf8(c.caption));
        EXPECT_EQ(prompter.boxes[0].text, FromUtf8(c.text));
    }
    // Other failures go on to the caller.
    refusal = std::make_exception_ptr(ESafeException("startLur"));
    TNetLogin dlg;
    EXPECT_THROW(dlg.ZalogujUzytkownika("jan", "haslo1", false), ESafeException);
}

TEST_F(NetDialogs, RememberedLoginKeepsThePasswordOnlyInTheSecretStore) {
    {
        TUserRegistry reg;
        reg.OpenKey(kKluczLogowania, true);
        reg.WriteString("inne", "zostaje");
    }
    TNetLogin dlg;
    dlg.cbZapamietaj->setChecked(true);
    ASSERT_TRUE(dlg.ZalogujUzytkownika("jan", "tajne!1", false));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Registry(kKluczLogowania, "user"), "jan");
    EXPECT_EQ(Registry(kKluczLogowania, "pass"), "<none>");
    ASSERT_TRUE(secrets.m.count(kSekretLogowania));
    EXPECT_EQ(secrets.m[kSekretLogowania].size(), 48u);  // scrambled, padded: the length does not show
    EXPECT_EQ(OdkodujTekst(secrets.m[kSekretLogowania], "jan"), "tajne!1");

    // The next dialog fills its fields from them.
    TNetLogin next;
    EXPECT_TRUE(next.cbZapamietaj->isChecked());
    EXPECT_EQ(next.edUser->text(), "jan");
    EXPECT_EQ(next.edPass->text(), "tajne!1");

    // Unticked: the login and password are forgotten, other values of the key stay.
    next.cbZapamietaj->setChecked(false);
    ASSERT_TRUE(next.ZalogujUzytkownika("jan", "tajne!1", false));
    EXPECT_EQ(Registry(kKluczLogowania, "user"), "<none>");
    EXPECT_EQ(Registry(kKluczLogowania, "inne"), "zostaje");
    EXPECT_FALSE(secrets.m.count(kSekretLogowania));
}

TEST_F(NetDialogs, WithoutASecretStoreOnlyTheNameIsRemembered) {
    secrets.dostepny = false;
    TNetLogin::ZapiszLogin("jan", "tajne!1");
    EXPECT_EQ(Registry(kKluczLogowania, "user"), "jan");
    std::string name, password;
    EXPECT_TRUE(TNetLogin::WczytajLogin(name, password));
    EXPECT_EQ(name, "jan");
    EXPECT_EQ(password, "");
    const std::string file = config.Path() + "/lurax/registry.ini";
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("tajne"), std::string::npos);
}

TEST(SecretStore, WithoutASessionBusNothingIsKeptAnywhere) {
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    TKeychainSecretStore store;
    EXPECT_FALSE(store.Dostepny());
    EXPECT_FALSE(store.Zapisz(kSekretLogowania, "x"));
    EXPECT_EQ(store.Czytaj(kSekretLogowania), std::nullopt);
    if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST_F(NetDialogs, AcceptChecksTheFieldsAndCreatesANewAccount) {
    TNetLogin dlg;
    dlg.hbAccept(nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(dlg.hb->ErrorState());
    EXPECT_EQ(dlg.hb->TextCenter(), "Podaj nazwę użytkownika (login)"_cp);
    // Typing into the field ends the error shown for it.
    QTest::keyClicks(dlg.edUser, "n");
    EXPECT_FALSE(dlg.hb->ErrorState());
    EXPECT_EQ(dlg.hb->TextCenter(), "ENTER - Dalej");
    dlg.edUser->setText("nowy");
    dlg.edPass->setText("abc");
    dlg.rbNoweKonto->setChecked(true);
    EXPECT_TRUE(dlg.edPass2->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.btnLostPass->isVisibleTo(&dlg));
    dlg.edPass2->setText("abd");
    dlg.hbAccept(nullptr);
    EXPECT_TRUE(calls.empty());  // the repeated password differs
    dlg.edPass2->setText("abc");
    dlg.hbAccept(nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"nowy:abc:nowe"});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(NetDialogs, EditsAcceptOnlyTheirCharacters) {
    TNetLogin dlg;
    dlg.show();
    QTest::keyClicks(dlg.edUser, "ja n@x.pl!");
    TypeNonAscii(dlg.edUser);
    EXPECT_EQ(dlg.edUser->text(), "jan@x.pl");
    QTest::keyClicks(dlg.edPass, "a b!#(");
    TypeNonAscii(dlg.edPass);
    QTest::keyClicks(dlg.edPass, ")");
    EXPECT_EQ(dlg.edPass->text(), "a b!#()");
    dlg.edUser->clear();
    dlg.edUser->setFocus();
    QTest::keyClick(dlg.edUser, Qt::Key_Return);  // an empty name: its error, no login
    EXPECT_TRUE(calls.empty());
    QTest::keyClicks(dlg.edUser, "jan");
    dlg.edPass->clear();
    QTest::keyClick(dlg.edUser, Qt::Key_Return);  // no password yet: no login either
    EXPECT_TRUE(calls.empty());

    TNetProxyDlg proxy;
    proxy.show();
    proxy.cbProxy->setChecked(true);
    QTest::keyClicks(proxy.edPort, "8a0x8");
    EXPECT_EQ(proxy.edPort->text(), "808");
    // The proxy's user is a name of the company's network: Polish letters stay (AltGr+Shift+L
    // types "Ł"), only the ":" that would end the name is dropped.
    proxy.edLogin->setFocus();
    QTest::keyClicks(proxy.edLogin, "Jan");
    for (const char* litera : {"Ł", ":", "ó", "ż"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::ShiftModifier, QString::fromUtf8(litera));
        QApplication::sendEvent(proxy.edLogin, &press);
    }
    QTest::keyClicks(proxy.edLogin, " K.");
    EXPECT_EQ(proxy.edLogin->text(), QString::fromUtf8("JanŁóż K."));
}

TEST_F(NetDialogs, ProxyAcceptChecksTheFieldsAndRemembersWithoutThePasswordInTheRegistry) {
    TNetProxyDlg dlg(nullptr, "Błąd komunikacji z serwerem!"_cp);
    EXPECT_FALSE(dlg.cbProxy->isChecked());
    dlg.btnErrorMsgClick();  // the details in a plain box
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Błąd komunikacji z serwerem!"_cp);
    EXPECT_EQ(prompter.boxes[0].kind, mbPlain);
    dlg.cbProxy->setChecked(true);
    dlg.edAdres->setText("proxy.firma");
    dlg.edPort->setText("3128");
    dlg.edLogin->setText("ola");
    dlg.hbAccept(nullptr);  // a user without a password is refused
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.edHaslo->setText("pw");
    dlg.cbZapamietaj->setChecked(true);
    dlg.hbAccept(nullptr);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    std::string h, p, u, pw;
    EXPECT_TRUE(TNetRequest::GetProxy(h, p, u, pw));
    EXPECT_EQ(h + ":" + p + ":" + u + ":" + pw, "proxy.firma:3128:ola:pw");
    EXPECT_EQ(Registry(kKluczProxy, "host"), "proxy.firma");
    EXPECT_EQ(Registry(kKluczProxy, "pass"), "<none>");
    EXPECT_TRUE(TNetProxyDlg::CzytajProxy(h, p, u, pw));
    EXPECT_EQ(pw, "pw");

    // Not remembering the user: the proxy is used, but user and password are not kept.
    TNetProxyDlg again;
    EXPECT_TRUE(again.cbProxy->isChecked());
    again.cbZapamietaj->setChecked(false);
    again.hbAccept(nullptr);
    EXPECT_TRUE(TNetProxyDlg::CzytajProxy(h, p, u, pw));
    EXPECT_EQ(u + pw, "");
    EXPECT_FALSE(secrets.m.count(kSekretProxy));
    // The retry after it still has the user for this run, but Enter does not store it.
    TNetProxyDlg retry;
    EXPECT_EQ(retry.edLogin->text(), "ola");
    EXPECT_FALSE(retry.cbZapamietaj->isChecked());
    QTest::keyClick(&retry, Qt::Key_Return);
    EXPECT_EQ(retry.result(), QDialog::Accepted);
    EXPECT_TRUE(TNetProxyDlg::CzytajProxy(h, p, u, pw));
    EXPECT_EQ(u + pw, "");

    // Without the proxy everything is cleared and the key goes.
    TNetProxyDlg none;
    none.cbProxy->setChecked(false);
    none.hbAccept(nullptr);
    EXPECT_FALSE(TNetRequest::GetProxy(h, p, u, pw));
    TUserRegistry reg;
    EXPECT_FALSE(reg.KeyExists(kKluczProxy));

    // A proxy without a user needs no password.
    TNetProxyDlg anonymous;
    anonymous.cbProxy->setChecked(true);
    anonymous.edAdres->setText("p");
    anonymous.edPort->setText("80");
    anonymous.hbAccept(nullptr);
    EXPECT_EQ(anonymous.result(), QDialog::Accepted);
}

TEST_F(NetDialogs, SystemProxyAndPagesThatMayOpen) {
    setenv("http_proxy", "http://10.1.2.3:8081/", 1);
    std::string host, port;
    EXPECT_TRUE(TNetProxyDlg::ProxySystemu(host, port));
    EXPECT_EQ(host + ":" + port, "10.1.2.3:8081");
    unsetenv("http_proxy");
    EXPECT_FALSE(OtworzStrone("file:///etc/passwd"));
    EXPECT_FALSE(OtworzStrone("javascript:x"));
    TNetRequest::SetURL("http://127.0.0.1:9000/svc");
    EXPECT_EQ(TNetLogin::StronaResetuHasla(), "http://127.0.0.1:9000/haslo");
}

// "ENTER - Ponowna próba": Enter retries from any control, also from the details button that
// has the keyboard when the dialog opens (it would open the details instead).
TEST_F(NetDialogs, EnterRetriesFromEveryControlOfTheProxyDialog) {
    for (int i = 0; i < 2; ++i) {
        TNetProxyDlg dlg(nullptr, "Błąd komunikacji z serwerem!"_cp);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.btnErrorMsg->setFocus();
        QTest::keyClick(dlg.btnErrorMsg, Qt::Key_Return);
        EXPECT_TRUE(prompter.boxes.empty());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

TEST_F(NetDialogs, ProxyPanelGrowsTheDialogAndShotsForReview) {
    TNetProxyDlg dlg(nullptr, "Błąd komunikacji z serwerem!\r[111: Connection refused]"_cp);
    const int without = dlg.height();
    dlg.cbProxy->setChecked(true);
    EXPECT_GT(dlg.height(), without);
    EXPECT_TRUE(dlg.pProxy->isVisibleTo(&dlg));
    dlg.cbProxy->setChecked(false);
    EXPECT_EQ(dlg.height(), without);
    if (const char* dir = std::getenv("LURAX_SHOTS_DIR")) {
        dlg.cbProxy->setChecked(true);
        dlg.grab().save(QString::fromUtf8(dir) + "/proxy-dialog.png");
        TNetLogin login;
        login.rbNoweKonto->setChecked(true);
        login.grab().save(QString::fromUtf8(dir) + "/login-dialog.png");
    }
}

}  // namespace
}  // namespace lurax
