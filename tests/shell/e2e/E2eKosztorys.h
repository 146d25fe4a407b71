// The estimate window of an end-to-end run, worked by keys, and estimates in the account's
// online store: stored before the program opens them, read back after the program saved
// them. Main (GUI) thread only, once signed in.
#pragma once

#include "E2eDriver.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "net/net_Store.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <functional>
#include <string>

namespace lurax::e2e {

inline TKosztorys* OknoKosztorysu() { return MainForm() ? Okno<TKosztorys>(MainForm()) : nullptr; }

inline TKosztPoziomy* OknoPoziomow() { return MainForm() ? Okno<TKosztPoziomy>(MainForm()) : nullptr; }

// The estimate window's mode; -1000 without the window.
inline int TrybKosztorysu() { return OknoKosztorysu() ? OknoKosztorysu()->Tryb() : -1000; }

// Whether the window's editor works on a row of kind `rodzaj`.
inline bool Edytuje(int rodzaj) {
    TKosztorys* k = OknoKosztorysu();
    return k && k->EdytorPracuje() && k->Edytor->RodzajEdytowany() == rodzaj;
}

// The field the window's editor stands in; -1 when it does not work.
inline int Pole() {
    TKosztorys* k = OknoKosztorysu();
    return k && k->EdytorPracuje() ? k->Edytor->Pole() : -1;
}

// The first position of the open estimate's first group.
inline TPozycja* PierwszaPozycja() {
    TKosztorys* k = OknoKosztorysu();
    if (!k || !k->JestWermat() || k->Kosztorys()->Grupy().GetCount() == 0) return nullptr;
    TGrupa* g = k->Kosztorys()->Grupy().Grupa(1);
    return g->Pozycje().GetCount() ? g->Pozycje().GetItem(1) : nullptr;
}

// The estimate's value on the values panel, without its spaces.
inline QString PanelWartosci() { return OknoKosztorysu() ? OknoKosztorysu()->lblWartKoszt->text().remove(' ') : QString(); }

// Without a window manager nothing gives the main window back its activation when a question
// closes: the driver does, and puts the focus where the user's next key goes (the editor's
// control or the grid in the update mode). The widget that gets the keys.
inline QWidget* Fokus() {
    TMainForm* main = MainForm();
    if (QApplication::activeWindow() != main) QApplication::setActiveWindow(main);
    TKosztorys* k = OknoKosztorysu();
    QWidget* cel = QApplication::focusWidget();
    if (k && k->Tryb() == kTrybAktualizacja)
        cel = k->EdytorPracuje() && k->EdytorOkna->Kontrolka() ? static_cast<QWidget*>(k->EdytorOkna->Kontrolka())
                                                               : static_cast<QWidget*>(k->grid);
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
    Say(QStringLiteral("screenshot %1 %2").arg(QLatin1String(nazwa), MainForm()->grab().save(shot) ? "saved" : "failed"));
}

// `k` stored under `symbol` in the account's store, as the program saves it.
inline void ZapiszWSieci(TWermat2& k, const std::string& symbol) {
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    TNetLurMemStream s(symbol);
    s.WriteBuffer(c.Memory(), c.Size());
    s.SetPosition(0);
    s.SaveFile(true, false);
}

// The estimate stored under `symbol` read into `k` and calculated.
inline void CzytajZSieci(const std::string& symbol, TWermat2& k) {
    TNetLurMemStream s(symbol);
    s.OpenForRead(true);
    TPamiecKontenera c;
    c.WriteBuffer(s.Memory(), s.Size());
    c.SetPosition(0);
    k.WczytajStrumien(c);
    k.Przelicz();
}

// Opens the stored estimate `symbol` in an estimate window as the menu does and reports it
// ("estimate open"); `dalej` gets the window in its update mode. Without it the program closes.
inline void OtworzZapisany(TMainForm* main, const std::string& symbol, std::function<void(TKosztorys*)> dalej) {
    if (TMainMenu* menu = MainMenuOf(*main)) menu->OtworzOkno("TKosztorys", TZadanieOkna("Otworz", symbol), true);
    auto otwarty = [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        return k && k->Tryb() == kTrybAktualizacja ? k : nullptr;
    };
    Gdy(main, [otwarty] { return otwarty() != nullptr; }, [main, otwarty, dalej] {
        TKosztorys* k = otwarty();
        Say(std::string("estimate ") + (k ? "open" : "not open"));
        if (!k) return Zamknij(main);
        dalej(k);
    });
}

}  // namespace lurax::e2e
