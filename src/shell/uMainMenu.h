// The main window's menu: its items with their actions, the rules that enable them, the
// recent estimates, the opening of a handed-over file by its extension, the hints switch,
// the web pages and the e-mail to the maker, the estimate diagnostic viewer and the
// broadcasts from one window to the others. Windows are opened through the window factory
// (ui/WindowFactory.h); an item whose window class is not registered stays disabled.
// The start panel calls the same operations. Main (GUI) thread only.
#pragma once

#include "ui/WindowFactory.h"

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;

namespace lurax {

class TMainForm;
class TStart;

// The maker's outside addresses; any configured values serve.
struct TAdresyProducenta {
    std::string Strona = "https://www.quanbel.example";
    std::string EMail = "pomoc@quanbel.example";
    // Remote support is a page with instructions: nothing is downloaded or run.
    std::string ZdalnaPomoc = "https://www.quanbel.example/zdalna-pomoc";
};

// What the menu needs from the rest of the program; each may be empty.
struct TMenuUslugi {
    // The user's recent estimates, each the symbol in display form, two blanks and a text.
    std::function<std::vector<std::string>()> PobierzOstatnie;
    // The start panel: its recent items, its hints switch, its state and its animation, its
    // start tip.
    std::function<void()> OdswiezOstatniePanelu;
    std::function<void()> OdswiezPodpowiedziPanelu;
    std::function<void(bool enabled, bool itemsEnabled, bool catalogsUsable)> UstawPanel;
    std::function<void(bool run)> UstawAnimacje;
    std::function<void(bool immediate)> PokazStartowa;
    // The assistant: whether it exists, and a topic ("Szkolka") or its list (empty topic).
    std::function<bool()> AsystentIstnieje;
    std::function<void(const std::string& topic)> Asystent;
    // Opens an address in the browser; default the desktop's.
    std::function<bool(const std::string& url)> OtworzStrone;
    // The signed-in user's login (cp1250).
    std::function<std::string()> Login;
    // Asks for a file name (caption and prompt cp1250, the value UTF-8); false when cancelled.
    // Default: a line-edit dialog.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> Zapytaj;
    TAdresyProducenta Adresy;
};

class TMainMenu : public QObject {
public:
    // Builds the menu into the main window's menu bar around its window menu.
    explicit TMainMenu(TMainForm& main);
    ~TMainMenu() override;

    TMenuUslugi Uslugi;
    TMainForm& Main() const { return main_; }

    // ---- Items (the tests reach them; captions as the user sees them).
    QAction* actMenu;  // "MENU     " (the start panel toggle)
    QMenu *mnuKosztorysy, *mnuOstatnie, *mnuRozliczenia, *mnuInwestycje, *mnuNormy, *mnuCenniki, *mnuAdministracja,
        *mnuInternet, *mnuPomoc, *mnuUkryte;
    QAction *actSkojarzenia, *actOProgramie, *actPodpowiedzi, *actResetPodpowiedzi, *actZamknij, *actWermatReader;
    // Every item by its caption path ("&Kosztorysy/&Nowy"); nullptr when there is none.
    QAction* Pozycja(const std::string& path) const;

    // ---- Menu states.
    // `startingUp` true during start-up (and while the hook is told so); see the rules there.
    void UstawMenu(bool startingUp);
    // Rebuilds the recent-estimates submenu as it is when it opens.
    void OdswiezOstatnie();

    // ---- Commands (the start panel calls them too).
    void PrzelaczMenu(bool byUser);
    // Any window activated over the start panel brings every hidden window back.
    void ZakonczWidokMenu();
    // The hints switch: sender none (bring the mark in line), the menu item or the start
    // panel (a user action), or a hint balloon.
    void KomendaPodpowiedzi(QObject* sender);
    void ShowTip(bool immediate);
    void ResetujPodpowiedzi();
    void OtworzOstatni(const std::string& symbol);
    // A file handed to the program (file name UTF-8), by its extension.
    void OtworzPlik(const std::string& file);
    void OtworzKosztorys(const std::string& file, bool zipped);
    void OtworzATH(const std::string& file);
    void OtworzWydruk(const std::string& file);
    void Inwestycje(const std::string& klasa);
    void WermatReader();
    void EMailDoFirmy();
    void ZdalnaPomoc();
    // "/kontakt-formularz," or "/program-wersja," with the program code and version.
    std::string AdresStrony(const std::string& path) const;

    // ---- Broadcasts.
    void ZmianaCen(int kind, const std::string& symbol);
    void OdswiezOkna();
    void ZmianaZaokraglenia();
    void ZmianaOpcjiWydruku();

    // Opens a window of a class: the first open window of the class that is not a
    // sub-window and takes the request is activated, else a new one is created; with
    // `nowe` always a new one. nullptr when nothing opened.
    TLurForm* OtworzOkno(const std::string& klasa, const TZadanieOkna& zadanie = {}, bool nowe = false);

    // Every window class the menu and its commands ask the factory for.
    std::vector<std::string> KlasyOkien() const;

private:
    // An estimate file handed over before the start was complete waits for its end.
    std::string plikPoStarcie_;
    bool przelaczanie_ = false;  // the toggle hides or shows the windows now
    struct Element {
        QAction* akcja;
        std::string klasa;        // the window class it opens, empty for a command
        bool bezFunkcji = false;  // no function in this system: always disabled
        std::string sciezka;
    };
    QMenu* Menu(std::string_view caption, QAction* before);
    QAction* Dodaj(QMenu* menu, std::string_view caption, std::function<void()> action, const std::string& klasa = {});
    QAction* Martwa(QMenu* menu, std::string_view caption, bool hidden = false);
    void Zbuduj();
    void ZbudujKosztorysy(QAction* before);
    void ZbudujKatalogi(QAction* before);
    void ZbudujPozostale();
    TLurForm* Znajdz(const TKlasaOkna& k, const TZadanieOkna& z) const;
    void PokazInfoPodpowiedzi();

    TMainForm& main_;
    std::vector<Element> elementy_;
    QAction* szablonOstatnich_ = nullptr;
};

// Builds the menu into the main window and wires its hooks (menu states, the file to
// open, the hints setting of the windows, the price-level notice, the program's settings
// written at exit). The menu is owned by the window.
TMainMenu& PodlaczMenu(TMainForm& main);
// The start-up steps read the program's settings (with the secret store behind the
// password) and the program's default price levels and print parameters, and bring the
// hints switch in line through the menu; the exit writes the defaults back.
void PodlaczMenuDoStartu(TStart& start, TMainMenu& menu);
// The menu of the main window, or nullptr.
TMainMenu* MainMenuOf(TMainForm& main);

}  // namespace lurax
