/*
 * Ties the assistant to the main window, its menus and the child windows by filling in callbacks,
 * which do their work later, when they are called. Requests to show a topic share one lambda that
 * goes through GetAssist under an exception guard. Notices of focus, context and application
 * events ask Instancja for the assistant each time and do nothing when it returns null.
 */
#include "shell/uMainAsystent.h"

#include "assistant/qt/uAssist.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "estimate/qt/uKosztorys_Asystent.h"
#include "shell/uMain.h"
#include "shell/uMainFormMenu.h"
#include "shell/uMainMenu.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace lurax {
namespace {

// The errors of opening the assistant go to the program's error handling.
template <class F>
void OtworzBezpiecznie(QObject* kto, F&& f) {
    try {
        f();
    } catch (...) {
        LurApplication::HandleException(kto, std::current_exception());
    }
}

// A menu item's rectangle on the screen: the bar's item, else an item of an open submenu.
QRect ProstokatAkcji(TMainForm& main, const std::string& nazwa) {
    const QString n = QString::fromStdString(nazwa);
    for (QAction* a : main.MainMenu->actions())
        if (a->objectName() == n) {
            // actionGeometry is relative to the bar, so only the corner is mapped to the screen;
            // the size carries over.
            const QRect r = main.MainMenu->actionGeometry(a);
            return QRect(main.MainMenu->mapToGlobal(r.topLeft()), r.size());
        }
    // findChildren searches recursively, so nested submenus are covered too. Closed ones are
    // skipped, and an item found nowhere yields a null rectangle.
    for (QMenu* m : main.MainMenu->findChildren<QMenu*>()) {
        if (!m->isVisible()) continue;
        for (QAction* a : m->actions())
            if (a->objectName() == n) {
                const QRect r = m->actionGeometry(a);
                return QRect(m->mapToGlobal(r.topLeft()), r.size());
            }
    }
    return {};
}

}  // namespace

void PodlaczAsystenta(TMainForm& main, TMainMenu& menu, TMainFormMenu* panel) {
    TAssistUslugi& u = AssistUslugi();
    // The guarded pointer turns null when the panel is destroyed, so the callbacks test it before
    // use. main and menu are captured by reference and must outlive these callbacks.
    QPointer<TMainFormMenu> p(panel);
    u.GlowneOkno = [&main] { return static_cast<QWidget*>(&main); };
    u.OdswiezMenu = [&main, &menu] { menu.UstawMenu(!main.StartupComplete); };
    u.ProstokatPozycjiPanelu = [p](const std::string& nazwa) { return p ? p->ProstokatElementu(nazwa) : QRect(); };
    u.KliknijMenu = [p, &menu] {
        if (p && !p->isVisible()) menu.actMenu->trigger();
    };
    u.ProstokatMenu = [&main](const std::string& nazwa) { return ProstokatAkcji(main, nazwa); };
    u.FolderyExec = {KatalogExe, KatalogBibliotek};
    u.Kosztorys = [](QWidget* okno) { return KosztorysAsystenta(okno); };
    UstawSzkolkeKosztorysu(&SzkolkaOknaKosztorysu());

    auto pokaz = [&main](const std::string& skrypt, const std::string& strona, bool zLista) {
        OtworzBezpiecznie(&main, [&] { TAssist::GetAssist()->PokazTemat(skrypt, strona, zLista); });
    };
    menu.Uslugi.AsystentIstnieje = [] { return TAssist::AssistExists(); };
    menu.Uslugi.Asystent = [pokaz](const std::string& temat) { pokaz(temat, "", true); };
    TLurFormServices& s = LurFormServices();
    s.PokazTemat = pokaz;
    s.AssistExists = [] { return TAssist::AssistExists(); };
    s.FocusAssist = [] {
        if (TAssist* a = TAssist::Instancja()) a->FocusAssist();
    };
    // Windows whose view changes without a focus change (the estimate window's buttons
    // following its current row) tell the assistant themselves.
    s.ZmianaKontekstu = [](TLurForm*) {
        if (TAssist* a = TAssist::Instancja()) a->AssistZmianaKontekstu();
    };
    // The text selects the action and must match what TMainForm sends: F1 sends "Lista tematów",
    // leaving the application sends "Przełączenie aplikacji", and other texts, such as "Zmiana
    // interfejsu", count as a context change.
    main.PowiadomAsystenta = [pokaz](const std::string& co) {
        TAssist* a = TAssist::Instancja();
        if (co == "Lista tematów"_cp) {
            pokaz("", "", true);
            // The instance is fetched again because `a` was read before pokaz ran and may be out
            // of date.
            if (TAssist* b = TAssist::Instancja()) b->FocusAssist();
        } else if (co == "Przełączenie aplikacji"_cp) {
            if (a) a->ZatrzymajSkrypt(co);
        } else if (a) {
            a->AssistZmianaKontekstu();
        }
    };
    // The hook captures nothing and returns false, as the main window's click hook does, so it
    // only observes events.
    if (LurApplication* app = LurApplication::Instance())
        app->AddHook(hsAssistant, [](QObject* r, QEvent* e) {
            if (TAssist* a = TAssist::Instancja()) a->FiltrKomunikatu(r, e);
            return false;
        });
    // The assistant goes before the main window, whose menus it refreshes on its way out.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &main, [] { delete TAssist::Instancja(); });
}

}  // namespace lurax
