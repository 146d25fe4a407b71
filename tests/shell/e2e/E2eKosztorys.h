// The estimate window of an end-to-end run, worked by keys or opened on an estimate of the
// account's online store, and a run of steps over it. Main (GUI) thread only, once signed in.
#pragma once

#include "E2eDriver.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/PoziomyEdycja.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <QListWidget>

#include <deque>
#include <functional>
#include <string>

namespace lurax::e2e {

inline TKosztorys* OknoKosztorysu() { return MainForm() ? Okno<TKosztorys>(MainForm()) : nullptr; }

inline TKosztPoziomy* OknoPoziomow() { return MainForm() ? Okno<TKosztPoziomy>(MainForm()) : nullptr; }
// The levels window once it has read its price files: before that a click or a key reaches a
// window whose lists are not yet there.
inline bool PoziomyGotowe() { return OknoPoziomow() && OknoPoziomow()->Gotowe(); }
// The levels window's first preset, the user's default levels, chosen by a click and Enter.
inline TKosztPoziomy* WybierzDomyslnePoziomy() {
    TKosztPoziomy* p = OknoPoziomow();
    QTest::mouseClick(p->pPoziomy, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(p->lbPoziomy, Qt::Key_Return);
    return p;
}

// For a time-out report: the levels window's slots and the block the defaults name.
inline std::string StanPoziomow() {
    TKosztPoziomy* p = OknoPoziomow();
    if (!p) return "no levels window";
    std::string t = std::string("levels window ") + (p->Gotowe() ? "ready" : "not ready") + ", default block \"" +
                    TPoziomyEdycja::Domyslne(true).getSymbol(1) + "\", slots";
    for (int slot = 1; slot <= 8; ++slot) t += " " + p->Edycja().Symbol(slot);
    return t;
}

// The estimate window's mode; -1000 without the window.
inline int TrybKosztorysu() { return OknoKosztorysu() ? OknoKosztorysu()->Tryb() : -1000; }

// Whether the window's editor works on a row of kind `rodzaj`.
inline bool Edytuje(int rodzaj) {
    TKosztorys* k = OknoKosztorysu();
    return k && k->EdytorPracuje() && k->GetEdytor()->RodzajEdytowany() == rodzaj;
}

// The field the window's editor stands in; -1 when it does not work.
inline int Pole() {
    TKosztorys* k = OknoKosztorysu();
    return k && k->EdytorPracuje() ? k->GetEdytor()->Pole() : -1;
}

// The first position of the open estimate's first group.
inline TPozycja* PierwszaPozycja() {
    TKosztorys* k = OknoKosztorysu();
    if (!k || !k->JestWermat() || k->Kosztorys()->Grupy().GetCount() == 0) return nullptr;
    TGrupa* g = k->Kosztorys()->Grupy().Grupa(1);
    return g->Pozycje().GetCount() ? g->Pozycje().GetItem(1) : nullptr;
}

// The estimate's value on the values panel, without its spaces.
inline QString PanelWartosci() {
    return OknoKosztorysu() ? OknoKosztorysu()->Elementy().lblWartKoszt->text().remove(' ') : QString();
}

// Without a window manager nothing gives the main window back its activation when a question
// closes: the driver does, and puts the focus where the user's next key goes (the editor's
// control or the grid in the update mode). The widget that gets the keys.
inline QWidget* Fokus() {
    TMainForm* main = MainForm();
    if (QApplication::activeWindow() != main) QApplication::setActiveWindow(main);
    TKosztorys* k = OknoKosztorysu();
    QWidget* cel = QApplication::focusWidget();
    if (k && k->Tryb() == kTrybAktualizacja)
        cel = k->EdytorPracuje() && k->OknoEdytora()->Kontrolka() ? static_cast<QWidget*>(k->OknoEdytora()->Kontrolka())
                                                                  : static_cast<QWidget*>(k->Elementy().grid);
    if (cel && QApplication::focusWidget() != cel) cel->setFocus();
    return cel ? cel : main;
}

inline void Klawisz(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Fokus(), key, m); }

inline void Pisz(const QString& tekst) { QTest::keyClicks(Fokus(), tekst); }

// A picture of the program beside $LURAX_E2E_SHOT, named with `nazwa`, and reported.
inline void Zdjecie(const char* nazwa) {
    QString shot = QString::fromUtf8(qgetenv("LURAX_E2E_SHOT"));
    if (shot.isEmpty() || !MainForm()) return;
    shot.replace(QLatin1String(".png"), QString::fromLatin1("-%1.png").arg(QLatin1String(nazwa)));
    Say(QStringLiteral("screenshot %1 %2")
            .arg(QLatin1String(nazwa), MainForm()->grab().save(shot) ? "saved" : "failed"));
}

// Opens the stored estimate `symbol` in an estimate window as the menu does and reports it
// ("estimate open"); `dalej` gets the window in its update mode. Without it the program closes.
inline void OtworzZapisany(TMainForm* main, const std::string& symbol, std::function<void(TKosztorys*)> dalej) {
    if (TMainMenu* menu = MainMenuOf(*main)) menu->OtworzOkno("TKosztorys", TZadanieOkna("Otworz", symbol), true);
    auto otwarty = [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        return k && k->Tryb() == kTrybAktualizacja ? k : nullptr;
    };
    Gdy(
        main, [otwarty] { return otwarty() != nullptr; },
        [main, otwarty, dalej] {
            TKosztorys* k = otwarty();
            Say(std::string("estimate ") + (k ? "open" : "not open"));
            if (!k) return Zamknij(main);
            dalej(k);
        });
}

// Takes the steps `plan` gives once the program is up, every question answered Tak; the last
// step ends the program. A time-out reports the steps left and what `stan` adds.
inline void SterujKrokami(std::function<std::deque<TKrok>()> plan, std::function<std::string()> stan, int limitMs) {
    auto zostalo = std::make_shared<std::shared_ptr<const std::deque<TKrok>>>();
    TSterowanie opcje;
    opcje.LimitMs = limitMs;
    opcje.ZamknijPoPracy = false;
    opcje.Okno = OdpowiedzTak;
    opcje.PrzyLimicie = [zostalo, stan] {
        return "steps left " + std::to_string(*zostalo ? (*zostalo)->size() : 0) + ", " + stan();
    };
    Steruj([zostalo, plan](TMainForm* main) { *zostalo = Kolejno(main, plan()); }, std::move(opcje));
}

}  // namespace lurax::e2e
