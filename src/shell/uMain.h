// The program's one top-level window. Its client panel holds every other window; it keeps
// the list of those windows (front first), activates, blocks and tiles them, keeps the one
// transfer source, routes the application's events and global keys, runs the start message
// and decides how the program closes and what it saves on the way out.
//
// What later parts of the shell and the estimate windows add (the start-up steps, the main
// menu's commands, the start panel, the settings objects, the online client, the estimate
// windows' own questions) plugs in through the public hooks below; without a hook the main
// window does the minimal sound thing. Main (GUI) thread only.
#pragma once

#include "shell/uMainInit_Ustawienia.h"
#include "ui/ChildManager.h"

#include <QWidget>

#include <functional>
#include <set>
#include <string>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;

namespace lurax {

class TPanelEx;
class TWorkingDlg;

// What the main window asks of estimate windows (subsystem 7); all false without them.
struct TKosztorysOps {
    std::function<bool(TLurForm*)> JestKosztorysem;  // an estimate window
    std::function<bool(TLurForm*)> MoznaRozmiescic;  // may be shown twice
    std::function<bool(TLurForm*)> JestDuplikatem;   // a second view of another window's estimate
    std::function<bool(TLurForm*)> AktywnyPartner;   // its partner view is active
    std::function<void(TLurForm*)> OtworzDuplikat;   // opens a second view of it
    std::function<void(TLurForm*)> AnulujPrzerzut;   // cancels its transfer mode
};

class TMainForm : public QWidget, public TChildManager {
public:
    // Creation: the current folder becomes the temporary folder, the carried files are
    // unpacked, the settings file placed, the window built, the start message posted.
    // Raises EBladUruchomienia when the start cannot go on. The work area and the screen
    // size default to those of the primary screen.
    explicit TMainForm(const QRect& workArea = {}, const QSize& screen = {});
    ~TMainForm() override;

    // ---- Components.
    QFrame* pClientFrame;
    TPanelEx* pClient;
    QMenuBar* MainMenu;
    QMenu* mnuOkna;
    QAction* actRozmiesc;      // side by side
    QAction* actRozmiescPion;  // one above the other
    TWorkingDlg* WorkingDlg;
    QWidget* StartPanel = nullptr;  // fills pClient behind the children (SetStartPanel)

    // Shows the window at its saved place (the first show).
    void Pokaz();
    // Opens a file given on the command line or handed over, after the current event.
    void OtworzPlik(const QString& file);

    // ---- IChildHost.
    QWidget* ClientPanel() const override;
    void TileCommand(TLurForm* caller) override;
    bool SideBySide() const override;
    void ClickSideBySide() override;
    void RefreshWindowMenu() override { UpdateWindowMenu(); }

    // ---- Operations for other windows.
    TLurForm* FindAndActivate(const std::function<bool(TLurForm*)>& isClass);
    TLurForm* FindChild(const std::function<bool(TLurForm*)>& isClass, TLurForm* except) const;
    bool IsTiled() const;
    void CloseHints();
    void SetStartPanel(QWidget* panel);
    // Child windows centre over the start panel's working part.
    int PrzesuniecieOkien() const override { return PrzesuniecieOkienPanelu ? PrzesuniecieOkienPanelu() : 0; }
    std::function<int()> PrzesuniecieOkienPanelu;  // set with the panel
    // The window menu as it is rebuilt when it opens (tests call it directly).
    void UpdateWindowMenu();
    // Runs the tiling command of a menu item (`vertical` for one above the other).
    void TileFromMenu(bool vertical);
    // Chooses a window from the window menu.
    void WindowMenuChosen(TLurForm* form);

    // ---- State.
    bool Started() const { return started_; }
    bool Closing() const { return closing_; }
    void SetClosing(bool value) { closing_ = value; }
    bool StartupComplete = false;
    bool CatalogsUsable = false;
    int TrybInst() const { return ustawienia_.TrybInst; }
    const TUstawieniaOkna& UstawieniaOkna() const { return ustawienia_; }
    TLurForm* SplitCandidate() const { return split_; }
    void SetSplitCandidate(TLurForm* f) { split_ = f; }

    // ---- Hooks.
    // The start message with its code; without a handler the start is complete at once.
    std::function<void(TMainForm&, int code)> OnStart;
    std::function<void(TMainForm&, int code)> OnNowaWersja;
    // A file given on the command line or handed over by another copy.
    std::function<void(TMainForm&, const QString& file)> OnOtworzPlik;
    // Menus follow the modal flag and the start-up (true: disabled).
    std::function<void(TMainForm&, bool disable)> UstawMenu;
    // Switches the "MENU     " toggle off when it is on, bringing the hidden windows back.
    std::function<void()> ZakonczWidokMenu;
    // The settings objects are written into the settings object (before it is saved).
    std::function<void()> ZapiszUstawienia;
    // Sends the saved settings file to the server; raises on failure.
    std::function<void(const std::string& file)> WyslijUstawienia;
    // Ends the online session ("Close lurax"); exceptions are ignored.
    std::function<void()> ZakonczSesje;
    // An estimate window went while the program is not closing.
    std::function<void()> OdswiezOstatnie;
    // Told by an estimate window as it goes.
    void KosztorysZamkniety();
    // Told of application switches, focus changes and F1 (the assistant).
    std::function<void(const std::string& what)> PowiadomAsystenta;
    TKosztorysOps Kosztorys;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    // ---- TChildManager's steps.
    bool ExtraBlocked(TLurForm* f) const override;
    void TileOnActivate(TLurForm* root, TLurForm* previous) override;
    void ModalChanged(bool modal) override;
    void ActivationDone() override;
    void EndStartPanelView() override;
    void ChildUnregistered(TLurForm* f) override;
    // A window's view changed (its mode, its tab): the assistant follows.
    void ContextChanged(TLurForm* f) override;

private:
    // With no window of its own open, the start panel takes the keyboard unless a window
    // holds it, so that the main window's keys (its menus, Esc, F1) act without a click.
    void KlawiaturaStartowi();
    // Steps of the constructor, in their order.
    void BuildFrame();
    void BuildWindowMenu();
    void SetInstallTitle();
    void ConnectApplication();
    // Steps of the tiling.
    void FitScreenForTiling();
    void SetTileMarks(QAction* item, bool sideBySide, bool callerInList);
    void PlaceTiled(const std::vector<TLurForm*>& collected, const std::vector<TLurForm*>& needing,
                    const std::set<int>& free, bool sideBySide);
    void Untile();
    bool GlobalKey(QObject* receiver, QEvent* e);
    void OutsideClick(QObject* receiver, QEvent* e);
    bool CloseQuery();
    void FormClose();
    void AppActivate(bool active);
    void AppIdle();
    bool Kosztorys_(const std::function<bool(TLurForm*)>& test, TLurForm* f) const { return test && f && test(f); }
    std::vector<TLurForm*> TileableChildren() const;
    int TileableCount(TLurForm* front) const;

    TUstawieniaOkna ustawienia_;
    QSize ekran_;  // the screen size the window was made for
    TLurForm* split_ = nullptr;
    QAction* tileItem_ = nullptr;  // the menu item running the tiling command
    bool started_ = false;
    bool closing_ = false;
    bool forwarding_ = false;  // a key is passed to the front window
    bool closeByEsc_ = false;  // the close was asked for by Esc at the bare main window
    int keyHook_ = 0;
    int clickHook_ = 0;
    int idleHook_ = 0;
    IChildHost* previousHost_ = nullptr;
};

// The one main window, or nullptr.
TMainForm* MainForm();

}  // namespace lurax
