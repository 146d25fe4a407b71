/*
 * Builds the main window's menu bar and opens the program's windows from it. Zbuduj creates the
 * menus in bar order and records most items in elementy_, with the window class each one needs.
 * UstawMenu later goes through that list and sets what is enabled from the start-up state, modal
 * windows, usable catalogues and the classes the window factory knows. A chosen command mostly
 * ends in OtworzOkno, which brings a fitting open window forward or creates one. PodlaczMenu ties
 * the menu to the main window and to program-wide hooks, some of which the destructor clears.
 */
#include "shell/uMainMenu.h"

#include "core/ext_Czekanie.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "shell/Ustawienia.h"
#include "shell/uKolory.h"
#include "shell/uMain.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/grid/GridHeader.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QAction>
#include <QTimer>
#include <QDesktopServices>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace lurax {

namespace {

// The menu's caption without the hot-key marks, for paths.
std::string BezAmp(const QString& caption) {
    // Only the ampersands go: "&Nowy" under "&Kosztorysy" gives "Kosztorysy/Nowy". Padding spaces
    // in a caption stay in the path.
    QString s = caption;
    s.remove('&');
    return s.toStdString();
}

// Runs a command as the application runs event handlers: a failure goes to the
// application's exception handler, a silent abort ends it quietly.
std::function<void()> Bezpiecznie(QObject* receiver, std::function<void()> f) {
    // The receiver is held as a plain pointer, so it must outlive the returned function. Catching
    // here also matters because Qt does not support exceptions leaving a slot.
    return [receiver, f = std::move(f)] {
        try {
            f();
        } catch (...) {
            LurApplication::HandleException(receiver, std::current_exception());
        }
    };
}

// The assistant's items follow its service, not a window class.
constexpr const char* kAsystent = "*Asystent";

// "&Inwestycje" and "&Internet" share their hot key. Left alone, Alt+I would open them in
// turn, so the same keys would open a different menu from one press to the next; as in the
// menus the program's users know, the key opens the first enabled menu that carries it.
// A window's own Alt key comes first (the application's filter of the Alt letters gives it
// to the window before it reaches the menu): "&od:" in a print dialog moves to its field.
class TPierwszyZKlawiszem : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        // The cast holds because the filter is installed on the menu bar alone.
        auto* pasek = static_cast<QMenuBar*>(o);
        const auto* se = static_cast<QShortcutEvent*>(e);
        // A key carried by a single menu takes Qt's normal way.
        if (!se->isAmbiguous()) return false;
        for (QAction* a : pasek->actions())
            if (a->isVisible() && a->isEnabled() && a->menu() && QKeySequence::mnemonic(a->text()) == se->key()) {
                pasek->setActiveAction(a);
                return true;
            }
        return false;
    }
};

}  // namespace

// The window owns the menu as its child, and the object name set here is what MainMenuOf searches
// for.
TMainMenu::TMainMenu(TMainForm& main) : QObject(&main), main_(main) {
    setObjectName("MainMenuCommands");
    // These are defaults. The commands read Uslugi when they run, so a service replaced later
    // takes effect without rebuilding the menu.
    Uslugi.OtworzStrone = [](const std::string& url) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    };
    Uslugi.Zapytaj = [](const std::string& caption, const std::string& prompt, std::string& value) {
        return XEdytujTekst(caption, prompt, value);
    };
    Zbuduj();
}

// A null "before" appends the menu at the end of the bar.
QMenu* TMainMenu::Menu(std::string_view caption, QAction* before) {
    auto* menu = new QMenu(ToQ(caption), main_.MainMenu);
    main_.MainMenu->insertMenu(before, menu);
    return menu;
}

// The class name decides in UstawMenu whether the item is enabled; with an empty one the loop
// there leaves the item's state alone.
QAction* TMainMenu::Dodaj(QMenu* menu, std::string_view caption, std::function<void()> action,
                          const std::string& klasa) {
    QAction* a = menu->addAction(ToQ(caption));
    connect(a, &QAction::triggered, this, Bezpiecznie(&main_, std::move(action)));
    elementy_.push_back({a, klasa, false, BezAmp(menu->title()) + "/" + BezAmp(a->text())});
    return a;
}

// Adds an item without a command. The true flag in its record makes UstawMenu keep it disabled
// whatever the program's state.
QAction* TMainMenu::Martwa(QMenu* menu, std::string_view caption, bool hidden) {
    QAction* a = menu->addAction(ToQ(caption));
    a->setEnabled(false);
    a->setVisible(!hidden);
    elementy_.push_back({a, {}, true, BezAmp(menu->title()) + "/" + BezAmp(a->text())});
    return a;
}

// The price hook and the hint handler are program-wide and hold this menu's address, so they must
// be cleared before it is gone.
TMainMenu::~TMainMenu() {
    ZwolnijPoziomCen = nullptr;
    SetHintCloseHandler({}, nullptr);
}

// Finds an item by its path without ampersands, such as "Kosztorysy/Ostatnie"; gives null when
// there is none.
QAction* TMainMenu::Pozycja(const std::string& path) const {
    for (const Element& e : elementy_)
        if (e.sciezka == path) return e.akcja;
    return nullptr;
}

// The first groups are inserted before the windows menu, so the order of the calls is their order
// on the bar. ZbudujPozostale appends its menus after it.
void TMainMenu::Zbuduj() {
    QAction* okna = main_.mnuOkna->menuAction();
    actMenu = new QAction(ToQ("MENU     "), this);
    actMenu->setCheckable(true);
    main_.MainMenu->insertAction(okna, actMenu);
    connect(actMenu, &QAction::triggered, this, Bezpiecznie(&main_, [this] {
                // Qt has already flipped the mark when triggered arrives, so flipping it again
                // restores the earlier state. setChecked does not emit triggered, so this does not
                // call itself.
                actMenu->setChecked(!actMenu->isChecked());  // the toggle decides the mark
                PrzelaczMenu(true);
            }));
    ZbudujKosztorysy(okna);
    ZbudujKatalogi(okna);
    ZbudujPozostale();
    main_.MainMenu->installEventFilter(new TPierwszyZKlawiszem(main_.MainMenu));
    // Starts with the bar's menus mostly disabled; PodlaczMenu sets them again from the real
    // start-up state.
    UstawMenu(true);
}

void TMainMenu::ZbudujKosztorysy(QAction* before) {
    mnuKosztorysy = Menu("&Kosztorysy", before);
    // The last argument skips the search for an open window, so each use asks for a new one.
    Dodaj(
        mnuKosztorysy, "&Nowy", [this] { OtworzOkno("TKosztorys", TZadanieOkna("Nowy"), true); }, "TKosztorys");
    Dodaj(
        mnuKosztorysy, "&Otwórz"_cpv, [this] { OtworzOkno("TKosztorys", TZadanieOkna("Wybor")); }, "TKosztorys");
    mnuOstatnie = mnuKosztorysy->addMenu(ToQ("O&statnie"));
    szablonOstatnich_ = mnuOstatnie->addAction(QString());
    szablonOstatnich_->setVisible(false);
    // A submenu does not pass through Dodaj, so its record is added by hand; UstawMenu then
    // enables it only if "TKosztorys" can be opened.
    elementy_.push_back({mnuOstatnie->menuAction(), "TKosztorys", false, "Kosztorysy/Ostatnie"});
    // The list is refreshed each time the submenu is about to open.
    connect(mnuOstatnie, &QMenu::aboutToShow, this, Bezpiecznie(&main_, [this] { OdswiezOstatnie(); }));
    QMenu* ust = mnuKosztorysy->addMenu(ToQ("&Ustawienia"));
    Dodaj(
        ust, "Domyślne &Poziomy Cen"_cpv, [this] { OtworzOkno("TKosztPoziomy", TZadanieOkna("Domyslne")); },
        "TKosztPoziomy");
    Dodaj(
        ust, "Domyślne Opcje &Wydruków"_cpv, [this] { OtworzOkno("TWydrukiOpcje", TZadanieOkna("Domyslne")); },
        "TWydrukiOpcje");
    Dodaj(
        ust, "&Kolory ekranowe", [this] { OtworzOkno("TKoloryKoszt"); }, "TKoloryKoszt");
    Dodaj(
        ust, "&Ustawienia kosztorysu", [this] { OtworzOkno("TUstawKoszt"); }, "TUstawKoszt");

    mnuRozliczenia = Menu("&Rozliczenia", before);
    // The same class as the cost estimates; the request "Rozliczenia" tells the two uses apart.
    Dodaj(
        mnuRozliczenia, "&Wykonawcze", [this] { OtworzOkno("TKosztorys", TZadanieOkna("Rozliczenia")); }, "TKosztorys");
    Martwa(mnuRozliczenia, "&Faktury");
    Martwa(mnuRozliczenia, "&Kartoteka");

    mnuInwestycje = Menu("&Inwestycje", before);
    for (const auto& [caption, klasa] : {std::pair{"&WKI", "TWkiInw"}, {"PK&RB", "TWkiPkrb"}, {"PK&PP", "TWkiPkpp"}}) {
        // Each command keeps its own copy of the class name after the loop ends.
        const std::string k = klasa;
        Dodaj(
            mnuInwestycje, caption, [this, k] { Inwestycje(k); }, k);
    }
}

void TMainMenu::ZbudujKatalogi(QAction* before) {
    mnuNormy = Menu("&Normy", before);
    Dodaj(
        mnuNormy, "N&azwy norm", [this] { OtworzOkno("TKnrNazwy"); }, "TKnrNazwy");
    Dodaj(
        mnuNormy, "&Normy proste", [this] { OtworzOkno("TKnrNormy"); }, "TKnrNormy");
    Dodaj(
        mnuNormy, "&Elementy scalone", [this] { OtworzOkno("TKnrNScal", TZadanieOkna("Normalny")); }, "TKnrNScal");
    // Shares its class with the item above, so only the request separates them when an open window
    // is looked for.
    Dodaj(
        mnuNormy, "&Wykopy", [this] { OtworzOkno("TKnrNScal", TZadanieOkna("Wykopy")); }, "TKnrNScal");
    Martwa(mnuNormy, "( Wykopiowanie katalogu )", true);
    Dodaj(
        mnuNormy, "Usuwanie &blokowe",
        [this] {
            // Bulk deletion starts only with no child window open; otherwise the user gets a
            // message and nothing is opened.
            if (main_.GetChildCount() > 0) {
                OkienkoInfo(
                    "Zamknij najpierw wszystkie okna !",
                    "Przed wywołaniem tej opcji musisz najpierw\rzamknąć wszystkie pozostałe okna programu."_cp);
                return;
            }
            OtworzOkno("TKnrUsuwBlok", {}, true);
        },
        "TKnrUsuwBlok");
    Dodaj(
        mnuNormy, "Wyka&z powiązań KNR"_cpv, [this] { OtworzOkno("TKnrWykAth", {}, true); }, "TKnrWykAth");

    mnuCenniki = Menu("&Cenniki", before);
    Dodaj(
        mnuCenniki, "&Materiały"_cpv, [this] { OtworzOkno("TCenMater"); }, "TCenMater");
    Dodaj(
        mnuCenniki, "&Sprzęt"_cpv, [this] { OtworzOkno("TCenSprzet"); }, "TCenSprzet");
    Dodaj(
        mnuCenniki, "&Cennik robót"_cpv, [this] { OtworzOkno("TKnrCennik", TZadanieOkna("Zwykle")); }, "TKnrCennik");
    Dodaj(
        mnuCenniki, "&Elementy scalone", [this] { OtworzOkno("TKnrCennik", TZadanieOkna("Scalone")); }, "TKnrCennik");
    Martwa(mnuCenniki, "Ceny &kwartalne");
    Martwa(mnuCenniki, "( &Liczenie cennika robót )"_cpv, true);
    Dodaj(
        mnuCenniki, "Stawki &robocizny", [this] { OtworzOkno("TCenStawkiRob"); }, "TCenStawkiRob");
    Dodaj(
        mnuCenniki, "&Narzuty kosztów"_cpv, [this] { OtworzOkno("TCenNarzuty"); }, "TCenNarzuty");
    Dodaj(
        mnuCenniki, "&Intercenbud", [this] { OtworzOkno("TCenICB"); }, "TCenICB");

    mnuAdministracja = Menu("&Administracja     ", before);
    // Kept in a field because UstawMenu gives this item a rule of its own after the common loop.
    actSkojarzenia = Dodaj(
        mnuAdministracja, "&Skojarzenia plików"_cpv, [this] { OtworzOkno("TInstRozsz"); }, "TInstRozsz");
    for (std::string_view c :
         std::initializer_list<std::string_view>{"&Katalogi", "&Aktualizacja", "&Archiwum", "&Wykopiowanie listy KNR",
                                                 "&Nowy użytkownik"_cpv, "&Porządkowanie"_cpv, "&Czyszczenie"})
        Martwa(mnuAdministracja, c);
}

void TMainMenu::ZbudujPozostale() {
    mnuInternet = Menu("&Internet", nullptr);
    // The address is joined when the item is chosen, so Adresy may be filled after the menu is
    // built.
    Dodaj(mnuInternet, "Strona programu", [this] { Uslugi.OtworzStrone(Uslugi.Adresy.Strona); });
    Dodaj(mnuInternet, "Sklep internetowy", [this] { Uslugi.OtworzStrone(Uslugi.Adresy.Strona + "/sklep-serwis"); });
    Dodaj(mnuInternet, "Forum dyskusyjne", [this] { Uslugi.OtworzStrone(Uslugi.Adresy.Strona + "/forum"); });
    Dodaj(mnuInternet, "Kontakt poprzez e-mail", [this] { EMailDoFirmy(); });
    Dodaj(mnuInternet, "Kontakt przez stronę www"_cpv,
          [this] { Uslugi.OtworzStrone(AdresStrony("/kontakt-formularz,")); });
    Dodaj(mnuInternet, "Sprawdź wersję programu"_cpv, [this] { Uslugi.OtworzStrone(AdresStrony("/program-wersja,")); });

    mnuPomoc = Menu("&Pomoc", nullptr);
    Dodaj(
        mnuPomoc, "&Szkółka"_cpv,
        [this] {
            // The service is optional: without it the command does nothing, and UstawMenu disables
            // the item.
            if (Uslugi.Asystent) Uslugi.Asystent("Szkolka");
        },
        kAsystent);
    Dodaj(
        mnuPomoc, "&Pomoc",
        [this] {
            if (Uslugi.Asystent) Uslugi.Asystent("");
        },
        kAsystent);
    actOProgramie = Dodaj(
        mnuPomoc, "&O Programie", [this] { OtworzOkno("TAboutForm"); }, "TAboutForm");
    Dodaj(mnuPomoc, "&Zdalna pomoc techniczna", [this] { ZdalnaPomoc(); });
    // The lambda reads the field when it runs, after the assignment has finished, and passes the
    // action on as the source of the change.
    actPodpowiedzi = Dodaj(mnuPomoc, "Wyświetlaj podpowiedzi"_cpv, [this] { KomendaPodpowiedzi(actPodpowiedzi); });
    actPodpowiedzi->setCheckable(true);
    actResetPodpowiedzi = Dodaj(mnuPomoc, "Resetuj ukryte podpowiedzi", [this] { ResetujPodpowiedzi(); });

    actZamknij = new QAction(ToQ("     &Zamknij     "), this);
    main_.MainMenu->addAction(actZamknij);
    connect(actZamknij, &QAction::triggered, &main_, [this] { main_.close(); });
    auto* inde = new QAction(ToQ("[ INDE:- ]"), this);
    inde->setVisible(false);
    inde->setEnabled(false);
    main_.MainMenu->addAction(inde);

    // The hidden menu's keys work while the menu itself is not shown.
    mnuUkryte = Menu("Ukryte", nullptr);
    mnuUkryte->menuAction()->setVisible(false);
    QAction* db = Martwa(mnuUkryte, "DBEditor");
    db->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8));
    actWermatReader = Dodaj(
        mnuUkryte, "WermatReader", [this] { WermatReader(); }, "TWermatReader");
    actWermatReader->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8));
    // A shortcut needs a visible widget that owns its action. Adding both actions to the window
    // provides one, though the disabled "DBEditor" still does not react.
    main_.addAction(db);
    main_.addAction(actWermatReader);
}

// ---- Menu states

void TMainMenu::UstawMenu(bool startingUp) {
    // Works out all states anew from the main window, so it can be called after any change.
    // Commands need a finished start and no modal window; the catalogue menus also need usable
    // catalogues.
    const bool modal = main_.Modalny();
    const bool a = !startingUp && !modal && main_.StartupComplete;
    const bool c = main_.CatalogsUsable;
    actMenu->setEnabled(a && main_.GetChildCount() > 0);
    for (QMenu* m : {mnuCenniki, mnuNormy, mnuKosztorysy, mnuRozliczenia, mnuInwestycje})
        m->menuAction()->setEnabled(a && c);
    for (QMenu* m : {mnuAdministracja, main_.mnuOkna, mnuInternet}) m->menuAction()->setEnabled(a);
    // Items follow what exists: a window class not built in cannot be opened.
    const TWindowFactory& f = WindowFactory();
    // The records are tested in this order: items without a command stay off, assistant items
    // follow the service, and the others follow their window class.
    for (const Element& e : elementy_) {
        if (e.bezFunkcji) e.akcja->setEnabled(false);
        else if (e.klasa == kAsystent) e.akcja->setEnabled(static_cast<bool>(Uslugi.Asystent));
        else if (!e.klasa.empty()) e.akcja->setEnabled(f.Jest(e.klasa));
    }
    // These two lines must follow the loop, since they replace its result: one adds the catalogue
    // condition, the other the state of the program.
    actSkojarzenia->setEnabled(c && f.Jest("TInstRozsz"));
    actOProgramie->setEnabled(a && f.Jest("TAboutForm"));
    mnuUkryte->menuAction()->setVisible(false);

    if (!startingUp && main_.StartupComplete && !plikPoStarcie_.empty()) {
        // The exchange empties the stored name at once, so another call of UstawMenu cannot open
        // the same file twice. The zero timer puts the opening off until control is back in the
        // event loop.
        QTimer::singleShot(0, this,
                           Bezpiecznie(&main_, [this, plik = std::exchange(plikPoStarcie_, {})] { OtworzPlik(plik); }));
    }
    if (Uslugi.UstawPanel) Uslugi.UstawPanel(!modal, !startingUp && main_.TrybInst() == 0, c);
    // Animations are allowed only while no child window is open and no assistant exists; a missing
    // AsystentIstnieje counts as no assistant.
    if (Uslugi.UstawAnimacje)
        Uslugi.UstawAnimacje(main_.GetChildCount() == 0 && !(Uslugi.AsystentIstnieje && Uslugi.AsystentIstnieje()));
}

// ---- Opening windows

TLurForm* TMainMenu::Znajdz(const TKlasaOkna& k, const TZadanieOkna& z) const {
    for (int i = 0; i < main_.GetChildCount(); ++i) {
        TLurForm* f = main_.GetChild(i);
        // Windows being destroyed and forms placed inside another form are passed over, as is a
        // class that gives no way to recognise its windows.
        if (f->Destroying() || f->ParentForm() || !k.JestKlasy || !k.JestKlasy(f)) continue;
        // A class without Przyjmuje takes any request, so its first open window fits.
        if (!k.Przyjmuje || k.Przyjmuje(f, z)) return f;
    }
    return nullptr;
}

// Returns null for a class the factory does not know. With "nowe" set an open window is not looked
// for.
TLurForm* TMainMenu::OtworzOkno(const std::string& klasa, const TZadanieOkna& zadanie, bool nowe) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k) return nullptr;
    if (!nowe) {
        if (TLurForm* f = Znajdz(*k, zadanie)) {
            main_.ActivateChild(f);
            return f;
        }
    }
    TLurForm* f = k->Utworz(zadanie);
    // Utworz may give no form, or one without a host; only a hosted one is activated as a child.
    if (f && f->Host()) main_.ActivateChild(f);
    return f;
}

void TMainMenu::Inwestycje(const std::string& klasa) { OtworzOkno(klasa, TZadanieOkna("Wybor")); }

// ---- Wiring

TMainMenu* MainMenuOf(TMainForm& main) {
    // Only direct children are searched, so an object of this name deeper in the window is not
    // taken.
    return main.findChild<TMainMenu*>("MainMenuCommands", Qt::FindDirectChildrenOnly);
}

TMainMenu& PodlaczMenu(TMainForm& main) {
    // A second call returns the existing menu, so the hooks below are not installed twice. That
    // matters for ZapiszUstawienia, which would otherwise wrap itself again.
    if (TMainMenu* m = MainMenuOf(main)) return *m;
    auto* menu = new TMainMenu(main);
    // Takes the place of the simple hook PodlaczStart installs, which that function sets only when
    // none is there yet.
    main.UstawMenu = [menu](TMainForm&, bool disable) { menu->UstawMenu(disable); };
    main.ZakonczWidokMenu = [menu] { menu->ZakonczWidokMenu(); };
    main.OnOtworzPlik = [menu](TMainForm& m, const QString& file) {
        try {
            menu->OtworzPlik(file.toStdString());
        } catch (...) {
            // Errors are caught here as in Bezpiecznie, because this hook is called directly and
            // not through a menu action.
            LurApplication::HandleException(&m, std::current_exception());
        }
    };
    // The setting is read at each question, so switching the hints works at once.
    LurFormServices().Podpowiedzi = [] { return ParametrySystemu.Podpowiedzi; };
    // A tip shown while the program waits for the service would take the keyboard away from
    // the window the user is working in once the wait ends.
    LurFormServices().InBlockingWait = [] { return MainThreadWaiting(); };
    LurFormServices().UstawKoloryGrida = [](QWidget* header, QWidget* grid, const std::string& schemat) {
        // The cast gives null for a header of another type, and the grid is passed on all the
        // same.
        UstawKoloryGrida(dynamic_cast<TGridHeader*>(header), grid, schemat);
    };
    ZwolnijPoziomCen = [menu](int kind, const std::string& symbol) { menu->ZmianaCen(kind, symbol); };
    // The close cross of a tip balloon is the hints switch.
    SetHintCloseHandler([menu](QObject*, THintPanel* panel) { menu->KomendaPodpowiedzi(panel); }, menu);
    // The program's settings go back into the settings object before it is saved, but only
    // when this run read them: defaults must never overwrite the user's file.
    main.ZapiszUstawienia = [poprzedni = main.ZapiszUstawienia] {
        // This is the free function, not the window's hook of the same name. It runs before the
        // previous hook, so that one already finds the values put back.
        if (UstawieniaWczytane()) ZapiszUstawienia();
        if (poprzedni) poprzedni();
    };
    // If the start has already finished, this enables the menus straight away; otherwise they wait
    // for a later call of the hook.
    menu->UstawMenu(!main.StartupComplete);
    return *menu;
}

}  // namespace lurax
