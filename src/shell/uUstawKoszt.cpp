/*
 * Lets the user change the settings of the cost estimate and puts them in force together.
 * FormCreate builds the controls from the current global values, and the window writes nothing
 * back before hbAccept, so closing it otherwise needs no undoing. Pole and Liczba enter each
 * field's hint in `podpowiedzi_`, where Podpowiedz looks it up as the focus moves. Enter walks the
 * fields in the order of Kolejnosc; both this walk and hbAccept pass the numbers through
 * PoprawZakres. Apart from the window, PodlaczKolory ties the colour schemes to the main form's
 * loading and saving of settings.
 */
#include "shell/uUstawKoszt.h"

#include "shell/RejestracjaOkien.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "shell/Ustawienia.h"
#include "shell/uKolory.h"
#include "shell/uMain.h"
#include "shell/uMainInit.h"
#include "shell/uMainInit_Ustawienia.h"
#include "shell/uUstawZaokr.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace lurax {

// One object for the whole process, made on the first call. Its handler may be unset, so it is
// tested before being called.
TSygnalyUstawien& SygnalyUstawien() {
    static TSygnalyUstawien s;
    return s;
}

void ZapiszUstawieniaTeraz() {
    // Before the settings have been read, a save would replace the stored values with whatever
    // memory holds at that moment.
    if (!Ustawienia() || !UstawieniaWczytane()) return;
    ZapiszUstawienia();
    ZapiszPlikUstawien();
}

void TUstawKoszt::FormCreate() {
    SetCaption("Ustawienia kosztorysu");
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Anuluj");
    hb->SetBtnWidth(90);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    ZbudujOpcje(w);
    ZbudujLiczby(w);
    ZbudujPrzyciski(w);
    // The connection is kept because qApp outlives this window and the destructor has to cut it by
    // hand.
    fokus_ =
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Podpowiedz(now); });
    SetFixedWidth(641);
    SetFixedHeight(331);
    CenterWindow(641, 331);
}

// The bold font is meant for the title only. Child widgets would inherit it, so Pole and Liczba
// set a font of their own.
QGroupBox* TUstawKoszt::Grupa(QWidget* rodzic, const std::string& tytul, const QRect& r) {
    auto* g = new QGroupBox(ToQ(tytul), rodzic);
    g->setFont(VclFont("MS Sans Serif", 11, fsBold));
    g->setGeometry(r);
    return g;
}

QCheckBox* TUstawKoszt::Pole(QGroupBox* g, const std::string& tytul, int y, bool stan, const std::string& hint) {
    auto* cb = new QCheckBox(ToQ(tytul), g);
    cb->setFont(VclFont("MS Sans Serif", 11));
    cb->setGeometry(12, y, g->width() - 20, 20);
    cb->setChecked(stan);
    cb->setToolTip(ToQLinie(hint));
    // The same hint serves twice: whole in the tool tip, and on the bar if it fits there. The
    // widget's address is the key.
    podpowiedzi_[cb] = hint;
    return cb;
}

// Makes a label with a number field limited to `od`..`doo`, both included.
QSpinBox* TUstawKoszt::Liczba(QGroupBox* g, const std::string& tytul, int y, int od, int doo, int wartosc,
                              const std::string& hint) {
    const QFont font = VclFont("MS Sans Serif", 11);
    KitLabel(g, tytul, font, clBlack)->setGeometry(12, y + 3, 238, 16);
    auto* e = new QSpinBox(g);
    e->setFont(font);
    // The range goes in before the value, as a spin box clamps what it is given: a stored 25 in a
    // field for 3 to 20 shows as 20, and that is what an acceptance would write back.
    e->setRange(od, doo);
    // Left by Tab or the mouse, a number out of range takes the nearest bound, not the old value.
    e->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    e->setValue(wartosc);
    e->setAlignment(Qt::AlignRight);
    e->setGeometry(252, y, 44, 22);
    if (!hint.empty()) e->setToolTip(ToQLinie(hint));
    // Entered even when empty: moving to such a field then clears the bar instead of leaving the
    // previous field's hint on it.
    podpowiedzi_[e] = hint;
    return e;
}

// The left column. Rows inside a group are 22 apart (20, 42, 64, 86), which is why the group of
// four is 112 high and those with one row 48.
void TUstawKoszt::ZbudujOpcje(QWidget* w) {
    const TUstawieniaKosztorys& uk = UstawieniaKosztorys;
    QGroupBox* nowy = Grupa(w, "Nowy kosztorys", {8, 6, 300, 48});
    cbPokazNAZiPC = Pole(nowy, "Wyświetlaj \"Nazwy\" i \"Poziomy Cen\""_cp, 20, uk.NowyKosPokazNAZiPC,
                         "Ekrany \"Nazwy kosztorysowe\" i \"Poziomy Cen\" po wpisaniu symbolu nowego kosztorysu.\r\n"
                         "Polecamy wyłączenie opcji, by od razu przechodzić do wprowadzania grupy/pozycji\r\n"
                         "(ekrany te można zawsze wywołać później poprzez ikony: [F12]-Nazwy, [P]-Poziomy)"_cp);
    QGroupBox* otw = Grupa(w, "Otwieranie kosztorysu", {8, 58, 300, 48});
    cbSprawdzajNazwy = Pole(otw, "Porównuj nazwy bud/ob ze słownikiem"_cp, 20, uk.SprawdzNazwKos,
                            "Czy przy otwieraniu kosztorysu wyświetlać informację w\r\n"
                            "przypadku wykrycia różnic w nazwach budowy/obiektu."_cp);
    // Shown but not open to change: the Enter walk passes over it, and hbAccept writes back the
    // value it was given here.
    cbSprawdzajNazwy->setEnabled(false);
    QGroupBox* akt = Grupa(w, "Aktualizacja kosztorysu", {8, 110, 300, 112});
    cbSzybkieDopis =
        Pole(akt, "Szybkie dopisywanie pozycji", 20, uk.SzybkieDopisPoz,
             "Przeskakuje niektóre pola (typ, nazwa, j.m.) \r\nprzy dopisywania nowej pozycji do kosztorysu.\r\n"
             "Ich edycja możliwa po cofnięciu się Escapem."_cp);
    cbKopiujCalySymbol = Pole(akt, "Kopiuj \"z góry\" cały symbol normy"_cp, 42, uk.KopiujCalySymbol,
                              "Przy dopisywaniu pozycji kopiuje z poprzedniej: \r\n- pełen symbol normy \r\n"
                              "- albo tylko symbol KNR-u"_cp);
    cbModyfikacje = Pole(akt, "Rozwijaj każdą dopisaną pozycję"_cp, 64, uk.ModZawartPozycji,
                         "Wyświetla zawartość RMS każdej nowej pozycji kosztorysu\r\n"
                         "(zamiast natychmiastowego dopisywania następnej pozycji)"_cp);
    cbPodsumowaniaPozI = Pole(akt, "Wyświetlaj podsumowania pozycji"_cp, 86, uk.PodsumowaniaPozI,
                              "Wyświetla podliczenie kosztów pośrednich, zysku itp. każdej pozycji.\r\n"
                              "Wyłącz tę opcję, aby zmieścić na ekranie więcej rozwiniętych pozycji.\r\n"
                              "[dotyczy tylko kosztorysu typu ofertowego lub inwestorkiego]"_cp);
}

void TUstawKoszt::ZbudujLiczby(QWidget* w) {
    const TUstawieniaKosztorys& uk = UstawieniaKosztorys;
    QGroupBox* kopie = Grupa(w, "Kopie zapasowe kosztorysu", {316, 6, 306, 100});
    edKopieDysk = Liczba(kopie, "Liczba \"poprzednich\" wersji na dysku:"_cp, 20, 1, 9, MaxKopieDysk,
                         "Poprzednie wersje tworzone przy zamykaniu kosztorysu (i zapisaniu zmian).");
    edKopiePamiec = Liczba(kopie, "Liczba kopii w pamięci (funkcja \"cofnij\"):"_cp, 45, 3, 20, MaxKopieWermata,
                           "Dostępne operacje cofania ostatnich zmian w otwartym kosztorysie."_cp);
    // Unlike the two counts above, this one may be 0, which switches the automatic save off and
    // brings up the red label.
    edAutozapis = Liczba(kopie, "Automatyczny zapis na dysk (co ile minut):", 70, 0, 30, CoIleAutoZapis,
                         "Po nieprawidłowym zamknięciu programu (np. awaria prądu)\r\n"
                         "zostanie automatycznie przywrócona wersja z ostatniego autozapisu."_cp);
    lblWylaczony = KitLabel(w, "wyłączony"_cp, VclFont("MS Sans Serif", 10), clRed);
    // A child of the panel and not of the group, so the group's position is added by hand: x 316 +
    // 226 = 542, y 6 + 94 = 100. It lies across the group's lower edge at 106 and is visible
    // because it was created later.
    lblWylaczony->setGeometry(316 + 226, 6 + 94, 70, 14);
    lblWylaczony->setAlignment(Qt::AlignRight);
    QGroupBox* num = Grupa(w, "Numeracja wierszy kosztorysu", {316, 118, 306, 76});
    edNumKosztorys = Liczba(num, "Pozycje kosztorysu:", 20, 1, 20, uk.CoIleNumPozycji, "");
    edNumSkladniki = Liczba(num, "Składniki przedmiarowe w pozycji:"_cp, 45, 1, 20, uk.CoIleNumSklad, "");
    // Named for the window probe: two numbers may show the same value.
    for (auto [e, nazwa] : {std::pair{edKopieDysk, "edKopieDysk"}, std::pair{edKopiePamiec, "edKopiePamiec"},
                            std::pair{edAutozapis, "edAutozapis"}, std::pair{edNumKosztorys, "edNumKosztorys"},
                            std::pair{edNumSkladniki, "edNumSkladniki"}})
        e->setObjectName(QString::fromLatin1(nazwa));
    auto pokazWylaczony = [this] { lblWylaczony->setVisible(edAutozapis->value() == 0); };
    QObject::connect(edAutozapis, &QSpinBox::valueChanged, this, pokazWylaczony);
    // The value was set before the signal was connected, so the label's first state has to be
    // worked out here.
    pokazWylaczony();
}

void TUstawKoszt::ZbudujPrzyciski(QWidget* w) {
    auto przycisk = [&](const std::string& caption, TLurBtnTyp typ, int x, std::function<void()> klik) {
        auto* b = new TLurBtn(w);
        b->SetOpis(caption);
        b->SetTyp(typ);
        b->setGeometry(x, 236, 146, 30);
        // `klik` is copied into the handler, since the lambda's parameter is gone by the time the
        // button is pressed.
        b->OnClick = [klik](QObject*) { klik(); };
        return b;
    };
    // show() returns at once, so this window does not wait for the one it opens. The buttons are
    // 146 wide with a gap of 8: 8 + 146 + 8 = 162.
    btnKolory = przycisk("&Kolory ekranowe", sbK, 8, [this] { TLurForm::Create<TKoloryKoszt>(this)->show(); });
    btnZaokraglenia = przycisk("&Zaokrąglenia"_cp, sbZ, 162, [this] { TLurForm::Create<TUstawZaokr>(this)->show(); });
}

// The focus moves while the base form takes its controls down, after this part is gone: the
// hint follower must not hear of it.
TUstawKoszt::~TUstawKoszt() { QObject::disconnect(fokus_); }

// Moving the focus also brings up the first field's hint, through the connection made in
// FormCreate.
void TUstawKoszt::FormInit() { cbPokazNAZiPC->setFocus(); }

void TUstawKoszt::Podpowiedz(QWidget* now) {
    // Climbs through the parents, so that a focus inside a part of a field still finds the field's
    // hint. A null widget, or one with no entry on the way up, leaves the bar as it is.
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        const auto it = podpowiedzi_.find(w);
        if (it != podpowiedzi_.end()) {
            // The bar has one line: a hint longer than its text area stays in the tool tip.
            const QString tekst = ToQJednaLinia(it->second);
            // Measured in 16 pixel bold with 8 pixels to spare: a text area 400 wide takes a hint
            // of up to 391.
            const bool miesci = QFontMetrics(VclFont("MS Sans Serif", 16, fsBold)).horizontalAdvance(tekst) <
                                hb->TextArea().width() - 8;
            hb->ShowInfo(miesci ? it->second : std::string());
            return;
        }
    }
}

// Enter and the acceptance stop at such a field, so that the user sees the value taken before
// going on: the field keeps the keyboard and the bar names the range.
bool TUstawKoszt::PoprawZakres(QSpinBox* e) {
    bool liczba = false;
    // The typed text is read and not value(), which may already differ from what stands in the
    // field. Text that is no number is left to the spin box's own correction.
    const int wpisana = e->cleanText().toInt(&liczba);
    if (!liczba || (wpisana >= e->minimum() && wpisana <= e->maximum())) return false;
    const int przyjeta = std::clamp(wpisana, e->minimum(), e->maximum());
    // In a field for 3 to 20 a typed 2 becomes 3 and the result is true. The next Enter finds 3
    // within the range and goes on.
    e->setValue(przyjeta);
    e->setFocus();
    e->selectAll();
    // Must stay after setFocus: the change of focus runs Podpowiedz, whose hint would otherwise
    // replace this message.
    hb->ShowErrorBeep("Wartość spoza zakresu od "_cp + std::to_string(e->minimum()) + " do " +
                      std::to_string(e->maximum()) + " - przyjęto "_cp + std::to_string(przyjeta));
    return true;
}

// The order of the Enter walk: the left column, then the right. edNumSkladniki has to stay last,
// as FormKeyDown accepts the window there and would skip anything placed after it.
std::vector<QWidget*> TUstawKoszt::Kolejnosc() const {
    return {cbPokazNAZiPC, cbSprawdzajNazwy, cbSzybkieDopis, cbKopiujCalySymbol, cbModyfikacje, cbPodsumowaniaPozI,
            edKopieDysk,   edKopiePamiec,    edAutozapis,    edNumKosztorys,     edNumSkladniki};
}

void TUstawKoszt::FormKeyDown(int& key, TShiftState shift) {
    // The letters on the buttons' key caps open the palette and the rounding windows.
    if (!(shift & (ssShift | ssAlt | ssCtrl)) && KlawiszLiteryPrzycisku(key)) {
        // Zero marks the key as used up, so that it is not handled again further on.
        key = 0;
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Only a plain Enter walks the fields; with Shift, Alt or Ctrl it goes to the base form like
    // any other key.
    if (!enter || (shift & (ssShift | ssAlt | ssCtrl))) {
        TLurForm::FormKeyDown(key, shift);
        return;
    }
    const std::vector<QWidget*> k = Kolejnosc();
    QWidget* fokus = QApplication::focusWidget();
    auto it = std::find_if(k.begin(), k.end(), [fokus](QWidget* w) { return w == fokus || w->isAncestorOf(fokus); });
    // The focus is on something outside the walk, such as one of the buttons, so the base form
    // decides what Enter does.
    if (it == k.end()) {
        TLurForm::FormKeyDown(key, shift);
        return;
    }
    key = 0;
    // A corrected number stops the walk here, and the key is already marked as used.
    if (auto* liczba = qobject_cast<QSpinBox*>(*it); liczba && PoprawZakres(liczba)) return;
    // Enter in the last field accepts the window through the bar's own handler. From any other
    // field the walk goes to the next enabled one: after cbPokazNAZiPC comes cbSzybkieDopis, as
    // the box between them is disabled.
    if (*it == edNumSkladniki) {
        hb->OnAccept(nullptr);
        return;
    }
    // Reached as by Tab: a number's text comes selected, so what is typed next replaces it
    // instead of landing in front of the old digits (where the range refuses it).
    for (++it; it != k.end(); ++it)
        if ((*it)->isEnabled()) {
            (*it)->setFocus(Qt::TabFocusReason);
            return;
        }
}

void TUstawKoszt::hbAccept(QObject*) {
    // All five numbers are checked before the first value is written, so a stop here leaves the
    // settings wholly unchanged.
    for (QSpinBox* e : {edKopieDysk, edKopiePamiec, edAutozapis, edNumKosztorys, edNumSkladniki})
        if (PoprawZakres(e)) return;
    TUstawieniaKosztorys& uk = UstawieniaKosztorys;
    uk.NowyKosPokazNAZiPC = cbPokazNAZiPC->isChecked();
    uk.SprawdzNazwKos = cbSprawdzajNazwy->isChecked();
    uk.SzybkieDopisPoz = cbSzybkieDopis->isChecked();
    uk.KopiujCalySymbol = cbKopiujCalySymbol->isChecked();
    uk.ModZawartPozycji = cbModyfikacje->isChecked();
    uk.PodsumowaniaPozI = cbPodsumowaniaPozI->isChecked();
    // The backup and autosave values are globals of their own, outside the structure that holds
    // the rest.
    MaxKopieDysk = edKopieDysk->value();
    MaxKopieWermata = edKopiePamiec->value();
    CoIleAutoZapis = edAutozapis->value();
    uk.CoIleNumPozycji = edNumKosztorys->value();
    uk.CoIleNumSklad = edNumSkladniki->value();
    // From here on only globals are used, no members of the window. They hold the new values
    // already, so both the save and the listener see them.
    close();
    ZapiszUstawieniaTeraz();
    if (auto& z = SygnalyUstawien().ZmianaUstawien) z();
}

void RejestrujOknaUstawien() {
    RejestrujProsteOkno<TUstawKoszt>("TUstawKoszt");
    RejestrujOknoKolorow();
}

// Hangs the colour schemes on the hooks of the main form and of the start-up. Each call wraps the
// handlers found at that moment, so a second call would save the schemes twice.
void PodlaczKolory(TMainForm& main, TStart& start) {
    // Set once the schemes have been loaded. A save that comes earlier, say when the start is
    // broken off, then leaves the stored schemes alone.
    static bool wczytane = false;
    start.CzytanieUstawien[4] = [] {
        LoadColourSchemes();
        wczytane = true;
    };
    // The old handler is copied into the new one. Calling main.ZapiszUstawienia from inside would
    // call this lambda itself without end. The schemes are saved first, then the earlier handler
    // runs.
    main.ZapiszUstawienia = [poprzedni = main.ZapiszUstawienia] {
        if (wczytane) SaveColourSchemes();
        if (poprzedni) poprzedni();
    };
    // Here the earlier handler goes first and the colour defaults are checked after it.
    main.OnNowaWersja = [poprzedni = main.OnNowaWersja](TMainForm& m, int code) {
        if (poprzedni) poprzedni(m, code);
        CheckColourDefaults("09.03.1");
    };
    // Holds a reference to the main form, which must therefore live as long as this hook can be
    // called. The children are listed anew on each call, so windows opened later are recoloured
    // too.
    KoloryUslugi().ZastosujKolory = [&main] {
        for (int i = 0; i < main.GetChildCount(); ++i) main.GetChild(i)->ApplyColors();
    };
}

}  // namespace lurax
