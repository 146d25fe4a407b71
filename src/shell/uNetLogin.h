// The login dialog of the online service: logs the user in or creates a new account,
// explains refusals in the program's boxes and can remember the login on this computer.
// The name is kept in the user registry ("Software\LuraxNET", value "user"); the password
// only in the desktop's secret store (SecretStore.h) in its scrambled form. Without a
// secret store only the name is remembered. Main (GUI) thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lurax {

class THintBar;

inline constexpr const char* kKluczLogowania = "Software\\LuraxNET";
inline constexpr int kMaxLogin = 50, kMaxHaslo = 20;

// Process-wide counts of refused passwords (the boxes of `BladHasla` follow them).
struct TLicznikiHasla {
    std::string ostatni;   // the last refused name
    int tegoSamego = 1;    // tries of the same name (any letter case)
    int identycznych = 1;  // tries typed exactly the same way
    int imionPodRzad = 1;  // different names in a row
};
TLicznikiHasla& LicznikiHasla();

class TNetLogin : public QDialog {
public:
    explicit TNetLogin(QWidget* owner = nullptr);

    // ---- Components.
    QRadioButton *rbLoguj, *rbNoweKonto;
    QLabel *lblLoguj, *lblNoweKonto;
    QLabel *lblUser, *lblPass, *lblPass2;
    QLineEdit *edUser, *edPass, *edPass2;
    QCheckBox* cbZapamietaj;
    QPushButton* btnLostPass;
    THintBar* hb;

    // ---- Handlers (tests call them as the controls do).
    void rbTrybClick();
    void hbAccept(QObject* sender);
    void hbCancel(QObject* sender);
    void btnLostPassClick();
    // True when the user is signed in (the dialog is then accepted); refusals are shown.
    bool ZalogujUzytkownika(const std::string& name, const std::string& password, bool newAccount);
    // The box for a wrong password, after the counts of refusals.
    static void BladHasla(const std::string& name);
    // Remembers the name and the password; an empty name forgets them (only these two:
    // other values under the key stay).
    static void ZapiszLogin(const std::string& name, const std::string& password);
    // The remembered name and password; false when no name is remembered.
    static bool WczytajLogin(std::string& name, std::string& password);

    // The edit's error text shown when it is empty or wrong (cp1250).
    static std::string BladPola(const QLineEdit* edit);

    // ---- Hooks.
    // The login itself; without it the online client's `Zaloguj` for its user.
    static inline std::function<void(const std::string& name, const std::string& password, bool newAccount)> Logowanie;
    // The main window's account item shows the user (after a successful login).
    static inline std::function<void(const std::string& name)> OdswiezKonto;
    // The password-reset page; empty: the service's address with "haslo".
    static inline std::string AdresResetuHasla;
    static std::string StronaResetuHasla();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ZbudujTryby();
    void ZbudujPola();
    void ZbudujPasek();
    bool PokazBladPola(QLineEdit* edit);
    // A key or paste the edit refuses: the bar says what the edit takes, with a beep; the
    // words stay while the user types on in that edit.
    void OdmowZnaku(const QLineEdit* edit);

    bool odmowa_ = false;  // the bar shows a refused letter
};

}  // namespace lurax
