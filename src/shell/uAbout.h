// The About window ("O Programie"): the program's version, the user signed in to the online
// service, the maker's contact data and the program's logo. The page and e-mail labels open
// the browser and the mail program. Main (GUI) thread only.
#pragma once

#include "core/CpLiteral.h"
#include "shell/uMainMenu.h"
#include "ui/uLurForm.h"

#include <string>

class QLabel;
class QLineEdit;

namespace lurax {

// The maker's contact data shown in the window (the program's own sample firm).
struct TDaneProducenta {
    std::string Nazwa = "Lurax";
    std::string Adres = "ul. Przykładowa 12, 00-950 Warszawa"_cp;
    std::string Telefon = "22 000 00 00";
    std::string Faks = "22 000 00 01";
    std::string Konto = "00 0000 0000 0000 0000 0000 0000";
    std::string Nip = "000-000-00-00";
    std::string Regon = "000000000";
    std::string Infolinia = "800 000 000";
};

class TAboutForm : public TLurForm {
public:
    explicit TAboutForm(TAdresyProducenta adresy = {}, TDaneProducenta dane = {});

    QLineEdit *mWersja, *mNazSk;
    QLabel *lblStrona, *lblEMail;

    // The display name of the user signed in; without it the online client's user.
    static inline std::function<std::string()> NazwaZalogowanego;

    // What the two labels do (tests call them as a click does).
    std::function<bool(const std::string& url)> OtworzAdres;
    void lblStronaClick();
    void lblEMailClick();

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void hbAccept(QObject* sender) override;

private:
    QLineEdit* Pamiec(QWidget* parent, const std::string& text, QRect r);
    void PanelProgramu(QWidget* parent);
    void PanelProducenta(QWidget* parent);
    void PanelLogo(QWidget* parent);

    TAdresyProducenta adresy_;
    TDaneProducenta dane_;
};

// The window's registration with the window factory.
void RejestrujOknoAbout();

}  // namespace lurax
