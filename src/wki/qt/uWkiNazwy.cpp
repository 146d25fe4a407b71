/*
 * Runs two dialogs of the cost table window. The title dialog copies the texts of `Tabela` into
 * its edits in FormInit and writes them back only in hbAccept. The outcome reaches the owner late:
 * hbAccept sets a flag, and the destructor picks one of the two callbacks by it, so whatever
 * closes the dialog without accepting counts as a cancel. The CPV code and name come from a
 * separate chooser window that answers through a callback. The column dialog fills a checkable
 * list from `Kolumny`, one row per column in the same order. The owner has to set `Tabela` or
 * `Kolumny` before FormInit runs, else the fields or the list stay empty.
 */
#include "wki/qt/uWkiNazwy.h"

#include "core/CpLiteral.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabela.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace lurax {

// ---------------------------------------------------------------- title data

TWkiNazwy::~TWkiNazwy() {
    // The callbacks run as the dialog goes; either may show or close the owner's table.
    auto cb = zaakceptowany_ ? std::move(PoAkceptacji) : std::move(PoAnulowaniu);
    // Both members are emptied before the call, so what they captured is released and `cb` holds
    // the only callback left to run.
    PoAkceptacji = nullptr;
    PoAnulowaniu = nullptr;
    if (!cb) return;
    try {
        cb();
    } catch (...) {
        // Nothing may leave a destructor; the owner shows its own errors.
    }
}

namespace {

// Labels name their edits' Alt keys.
QLabel* EtykietaNazwWki(QWidget* panel, const std::string& t, int y) {
    // The label sits 3 pixels below the edit's top to line up with its text, and ends at x = 120,
    // just before the edits that start at 124.
    auto* l = new QLabel(ToQ(t), panel);
    l->setFont(VclFont("MS Sans Serif", 11));
    l->setGeometry(10, y + 3, 110, 16);
    return l;
}

}  // namespace

// The panel is made before the fields because PoleNazw parents each edit to `pNazwy`.
void TWkiNazwy::FormCreate() {
    SetBorderIcons(0);
    // Alt+A accepts: the window claims its accept letter before the main menu's "&Administracja".
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Anuluj");
    hb->SetHelpButton(false);
    pNazwy = new TPanelEx(pFrame);
    pNazwy->SetBevelOuter(bvNone);
    SetAlign(pNazwy, alClient);
    QLabel* lNazwa = EtykietaNazwWki(pNazwy, "&Nazwa inwestycji:", 10);
    edNazwa = PoleNazw(124, 10, 524);
    lNazwa->setBuddy(edNazwa);
    QLabel* lCpv = EtykietaNazwWki(pNazwy, "Kod &CPV:", 44);
    edCPVsymbol = PoleNazw(124, 44, 90);
    lCpv->setBuddy(edCPVsymbol);
    // The code cannot be typed: it changes only through the chooser or the Delete key, so it stays
    // paired with the name that came with it.
    edCPVsymbol->setReadOnly(true);
    btnWyborCPV = new TLurBtn(pNazwy);
    btnWyborCPV->SetTyp(sbF4);
    btnWyborCPV->SetOpis("");
    btnWyborCPV->setGeometry(216, 44, 26, 21);
    btnWyborCPV->setToolTip(ToQ("F4 - Wybór danych z kartoteki"_cp));
    btnWyborCPV->OnClick = [this](QObject*) { WyborCPV(); };
    // The button works only in a program where the chooser window is registered; WyborCPV checks
    // the same again before opening it.
    btnWyborCPV->setEnabled(WindowFactory().Jest("TKosztCPV"));
    edCPVnazwa = PoleNazw(246, 44, 402);
    QLabel* lLok = EtykietaNazwWki(pNazwy, "&Lokalizacja:", 78);
    edLokaliz1 = PoleNazw(124, 78, 524);
    lLok->setBuddy(edLokaliz1);
    edLokaliz2 = PoleNazw(124, 102, 524);
    auto* bevel = KitPanel(pNazwy, QFrame::Sunken);
    bevel->setGeometry(6, 134, 646, 2);
    edLokaliz2->OnLeaveRight = [this](QObject*) { hbAccept(nullptr); };
    KlawiszeCpv();
    SetFixedWidth(670);
    SetFixedHeight(230);
    CenterWindow(670, 230);
}

// Makes one edit on `pNazwy` with the handlers the fields share: entering it recolours all fields
// and changes the hint, and its cancel key closes the dialog.
TLurEdit* TWkiNazwy::PoleNazw(int x, int y, int w) {
    auto* e = new TLurEdit(pNazwy);
    // Fields drawn on the panel colour while another has the keyboard keep their frame.
    e->SetBorderStyle(bsSingle);
    e->setGeometry(x, y, w, 21);
    e->OnEnter = [this, e](QObject*) { Wejscie(e); };
    e->OnCancel = [this](QObject*) { hbCancel(nullptr); };
    return e;
}

// F4 in the CPV fields chooses from the register; Delete in the code clears both.
void TWkiNazwy::KlawiszeCpv() {
    for (TLurEdit* e : {edCPVsymbol, edCPVnazwa})
        e->OnKeyDown = [this, e](QObject*, int& key, TShiftState shift) {
            // Combinations with a modifier are left to the edit; a key handled here is set to 0 so
            // that nobody else acts on it.
            if (shift != 0) return;
            if (key == Qt::Key_F4) {
                key = 0;
                btnWyborCPV->PerformClick();
            } else if (key == Qt::Key_Delete && e == edCPVsymbol) {
                key = 0;
                edCPVsymbol->SetText("");
                edCPVnazwa->SetText("");
                // The field is entered again in code because its hint depends on the text: with
                // the code gone, the offer to delete it must go too.
                Wejscie(e);
            }
        };
}

void TWkiNazwy::FormInit() {
    if (!Tabela) return;
    edCPVsymbol->SetText(Tabela->CPVsymbol());
    edCPVnazwa->SetText(Tabela->CPVnazwa());
    edNazwa->SetText(Tabela->Nazwa());
    edLokaliz1->SetText(Tabela->Lokalizacja());
    edLokaliz2->SetText(Tabela->Lokalizacja2());
    // Long texts show their beginning.
    for (TLurEdit* e : {edCPVnazwa, edLokaliz1, edLokaliz2}) e->SetCursor(0);
    edNazwa->setFocus();
}

// Gives the keyboard to the name field when the window becomes active with the focus outside the
// panel. `edNazwa` is tested because the look may be updated before FormCreate has made the
// fields.
void TWkiNazwy::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (Active() && edNazwa && !pNazwy->isAncestorOf(QApplication::focusWidget())) edNazwa->setFocus();
}

// Enter in a field belongs to the field: it steps to the next one, and the last location
// line accepts (its leaving to the right); the window's own Enter would accept from any field.
void TWkiNazwy::FormKeyDown(int& key, TShiftState shift) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && shift == 0 && pNazwy->isAncestorOf(QApplication::focusWidget())) return;
    TLurForm::FormKeyDown(key, shift);
}

// Marks the field that has the keyboard with the window colour, paints the other four in the panel
// colour and shows the field's hint. It walks all five edits, so they must exist before the first
// one is entered.
void TWkiNazwy::Wejscie(TLurEdit* e) {
    for (TLurEdit* x : {edCPVsymbol, edCPVnazwa, edNazwa, edLokaliz1, edLokaliz2})
        x->SetColor(x == e ? clWindow : pNazwy->Color());
    std::string t;
    if (e == edCPVsymbol && !e->Text().empty()) t = "F4 - Wybór kodu CPV     DEL - Usunięcie kodu"_cp;
    else if (e == edCPVsymbol || e == edCPVnazwa) t = "F4 - Wybór kodu robót ze Wspólnego Słownika Zamówień"_cp;
    else if (e == edNazwa) t = "Podaj nazwę inwestycji"_cp;
    else t = "Podaj adres inwestycji";
    hb->ShowInfo(t);
}

void TWkiNazwy::WyborCPV() {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztCPV");
    if (!k || !k->Utworz) return;
    // The focus goes to the code field unless the name field already has it, so it returns to a
    // CPV field after the choice.
    if (!edCPVnazwa->hasFocus()) edCPVsymbol->setFocus();
    TZadanieOkna z("WyborCPV", edCPVsymbol->Text());
    z.Zrodlo = this;
    // The chooser may answer after this dialog is gone; the guarded pointer turns such an answer
    // into nothing.
    QPointer<TWkiNazwy> ja(this);
    z.PoWyborze = [ja](const std::vector<std::string>& pola) {
        // An empty answer changes nothing. An answer with the code alone clears the name, so an
        // old name never stays beside a new code.
        if (!ja || pola.empty()) return;
        ja->edCPVsymbol->SetText(pola[0]);
        ja->edCPVnazwa->SetText(pola.size() > 1 ? pola[1] : std::string());
    };
    try {
        k->Utworz(z);
    } catch (...) {
        // A chooser that cannot open leaves the dialog as it was.
    }
}

void TWkiNazwy::hbAccept(QObject*) {
    if (Tabela) {
        Tabela->setCPVsymbol(edCPVsymbol->Text());
        Tabela->setCPVnazwa(edCPVnazwa->Text());
        Tabela->setNazwa(edNazwa->Text());
        Tabela->setLokalizacja(edLokaliz1->Text());
        Tabela->setLokalizacja2(edLokaliz2->Text());
    }
    // The flag must be set before close(), since the destructor reads it to choose the callback.
    zaakceptowany_ = true;
    close();
}

// The flag stays false and `Tabela` is not touched, so the destructor runs `PoAnulowaniu`.
void TWkiNazwy::hbCancel(QObject*) { close(); }

// ---------------------------------------------------------------- columns

void TWkiEdKol::FormCreate() {
    SetCaption("Edycja kolumn tabeli");
    hb->SetTextAccept("Akceptuj");
    hb->SetTextCancel("Anuluj");
    pMain = new TPanelEx(pFrame);
    pMain->SetBevelOuter(bvNone);
    SetAlign(pMain, alClient);
    auto* boczny = new TPanelEx(pMain);
    boczny->SetBevelOuter(bvNone);
    boczny->resize(124, 10);
    SetAlign(boczny, alRight);
    lista = new QListWidget(pMain);
    SetAlign(lista, alClient);
    lista->setFont(VclFont("MS Sans Serif", 11));
    auto przycisk = [boczny](const std::string& opis, TLurBtnTyp typ, int y) {
        auto* b = new TLurBtn(boczny);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setGeometry(4, y, 116, 40);
        return b;
    };
    btnPopraw = przycisk("Zmień nazwę"_cp, sbEnter, 6);
    btnDodaj = przycisk("Dodaj kolumnę"_cp, sbF7, 50);
    btnUsun = przycisk("Usuń kolumnę"_cp, sbF8, 94);
    SetFixedWidth(300);
    SetMinHeight(260);
    SetMaxHeight(360);
    CenterWindow(300, 260);
}

// Refills the list from the start, so row i stands for column i of `Kolumny`. A column without a
// caption is shown by its key in brackets, which keeps its row recognisable.
void TWkiEdKol::FormInit() {
    lista->clear();
    if (!Kolumny) return;
    for (int i = 0; i < Kolumny->Count(); ++i) {
        TWkiKolumna& k = Kolumny->Kolumna(i);
        // A caption's two header lines ("|") read as one.
        std::string naglowek = k.Naglowek.empty() ? "(" + k.Klucz() + ")" : k.Naglowek;
        std::replace(naglowek.begin(), naglowek.end(), '|', ' ');
        auto* item = new QListWidgetItem(ToQJednaLinia(naglowek), lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(k.Widoczna() ? Qt::Checked : Qt::Unchecked);
    }
    lista->setCurrentRow(0);
    lista->setFocus();
}

}  // namespace lurax
