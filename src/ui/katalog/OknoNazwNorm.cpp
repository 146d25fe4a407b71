/*
 * Builds the controls of a window that browses names on four levels and keeps its keys, focus,
 * hints and row editing in step. The building methods depend on each other: the names grid comes
 * before the row editor, which is placed on the grid's parent, and the symbol field and key
 * buttons exist before the keys are bound to them. Clicks and keys are first checked against the
 * state of the row editor, then reach the window through its virtual methods or the callbacks it
 * passed in. A cancelled edit or range choice returns through UaktualnijWidok().
 */
#include "ui/katalog/OknoNazwNorm.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace lurax {

// Goes by what is visible, not by the editor's own editing state, so it can stay true for a moment
// after a cancel, until the delayed hide has run. False while no editor has been built.
bool TOknoNazwNorm::Edycja() const { return editor && editor->isVisible(); }

void TOknoNazwNorm::bPoprawClick() {
    // BrakRekordu() is asked last, since it may read the data set afresh and need not when the
    // earlier checks already refuse.
    if (Edycja() || !WierszeEdytowalne() || BrakRekordu()) return;
    OtworzEdytor(false);
}

void TOknoNazwNorm::bDodajClick() {
    // An empty list is no obstacle here: its first record is added this way.
    if (Edycja() || !WierszeEdytowalne()) return;
    OtworzEdytor(true);
}

// ------------------------------------------------------------------------------ building
void TOknoNazwNorm::ZbudujTrybNazw(QWidget* rodzic, const QRect& miejsce, std::function<bool()> gotowe,
                                   std::function<void()> poZmianie) {
    pTrybNazwy = new TPanelEx(rodzic);
    pTrybNazwy->SetColor(clBlack);
    pTrybNazwy->setGeometry(miejsce);
    pTrybNazwy->hide();
    rbStare = new QRadioButton(ToQ("stare nazwy"), pTrybNazwy);
    rbNowe = new QRadioButton(ToQ("nowe nazwy"), pTrybNazwy);
    rbStare->setObjectName("rbStare");
    rbNowe->setObjectName("rbNowe");
    for (QRadioButton* r : {rbStare, rbNowe}) {
        r->setFont(VclFont("MS Sans Serif", 11));
        // White captions on the black panel; the mark keeps the text colour on its white circle.
        QPalette paleta = r->palette();
        paleta.setColor(QPalette::WindowText, Qt::white);
        r->setPalette(paleta);
        r->setFocusPolicy(Qt::NoFocus);
        // The signal comes from a user's click and not from setChecked(), so setting the marks
        // below does not run poZmianie.
        QObject::connect(r, &QRadioButton::clicked, this, [this, gotowe, poZmianie] {
            if (!gotowe()) return;
            // Stored before poZmianie runs, so that whatever it reloads already sees the new
            // choice.
            NorScNoweNazwy = rbNowe->isChecked();
            poZmianie();
        });
    }
    rbStare->setGeometry(4, 2, 95, 18);
    rbNowe->setGeometry(100, 2, 95, 18);
    rbNowe->setChecked(NorScNoweNazwy);
    rbStare->setChecked(!NorScNoweNazwy);
}

void TOknoNazwNorm::ZbudujPoleSymbolu(QWidget* rodzic, const QRect& miejsce) {
    edSymbol = new TLurNorma(rodzic);
    edSymbol->setObjectName("edSymbol");
    edSymbol->setFont(VclFont("Courier New", 17));
    edSymbol->SetPlus(true);
    edSymbol->SetDozwolonyFragment(true);
    edSymbol->setGeometry(miejsce);
}

void TOknoNazwNorm::ZbudujZakladki(QWidget* rodzic, std::function<void(int)> klik) {
    tabs = ZakladkiPoziomow(rodzic, VclFont("MS Sans Serif", 11), {"Katalogi", "Rozdziały"_cp, "Tablice", "Kolumny"},
                            QRect(4, 32, 400, 24), [this, klik](int index) {
                                // A click before the window is open or during editing is dropped,
                                // so the level cannot change under a record being typed.
                                if (otwarty_ && !Edycja()) klik(index);
                            });
}

TPanelEx* TOknoNazwNorm::ZbudujSiatkeNazw(int szerokosc, const std::vector<TKolumnaNazw>& kolumny) {
    auto* p = new TPanelEx(pFrame);
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    hdrNaz = new TGridHeader(p);
    hdrNaz->resize(szerokosc, 20);
    SetAlign(hdrNaz, alTop);
    gridNaz = new TLurDBGrid(p);
    gridNaz->setObjectName("gridNaz");
    SetAlign(gridNaz, alClient);
    gridNaz->setFont(VclFont("Courier New", 15));
    std::vector<std::string> naglowki;
    // Columns and captions are added in one pass, so a caption's index is its column's index.
    for (const TKolumnaNazw& k : kolumny) {
        gridNaz->AddColumn({}, k.Szerokosc, k.Wyrownanie);
        naglowki.push_back(k.Naglowek);
    }
    hdrNaz->SetGrid(gridNaz);
    hdrNaz->SetColumns(naglowki);
    DodajSiatke(hdrNaz, gridNaz);
    gridNaz->DblClickEnter = true;
    return p;
}

void TOknoNazwNorm::ZbudujEdytorWiersza(std::function<void()> akceptuj) {
    // A child of the grid's parent, not of the grid, so it can be laid over the grid's rows or
    // below them.
    editor = new TLurGridEdit(gridNaz->parentWidget());
    editor->setObjectName("editor");
    editor->setFont(VclFont("Courier New", 16, fsBold));
    editor->SetGrid(gridNaz);
    editor->hide();
    editor->OnAccept = [akceptuj](QObject*) { akceptuj(); };
    // The units list goes at once, but the editor is hidden only on the next turn of the event
    // loop, after its own handler has returned. If it has been opened again by then, it stays. The
    // timer is tied to the window, so nothing runs once the window is destroyed.
    editor->OnCancel = [this](QObject*) {
        lbJM->hide();
        QTimer::singleShot(0, this, [this] {
            if (!editor->Editing()) editor->hide();
            UaktualnijWidok();
        });
    };
    editor->OnExit = [this](QObject*) {
        // Focus passing to the units list is still part of editing, and so the row must not be
        // cancelled then.
        if (lbJM->isVisible() || Blocked()) return;
        editor->NextField = -1;
        editor->Cancel();
    };
    // Needs the editor to exist. The handlers above read lbJM only when they run, so it may be
    // created after them.
    lbJM = ListaJednostekEdytora(gridNaz->parentWidget(), editor);
}

void TOknoNazwNorm::ZbudujKlawiszePoziomow(const std::vector<QWidget*>& siatki, std::function<bool()> naPelnejLiscie,
                                           std::function<void()> idz) {
    klawisze_.Siatki(siatki);
    klawisze_.Dodaj(Qt::Key_Backspace, siatki, bWstecz);
    klawisze_.Dodaj(Qt::Key_Left, siatki, bWstecz);
    klawisze_.Dodaj(Qt::Key_Right, siatki, bWejdz);
    // The level is asked at each press and not when the key is bound, so the same Enter opens the
    // row editor on a full leaf and goes one level in elsewhere.
    auto enter = [this, naPelnejLiscie] { (naPelnejLiscie() ? bPopraw : bWejdz)->PerformClick(); };
    klawisze_.Dodaj(Qt::Key_Return, siatki, enter);
    // Qt reports the Enter of the numeric keypad as a key of its own, hence the paired entries
    // here and for the symbol field.
    klawisze_.Dodaj(Qt::Key_Enter, siatki, enter);
    klawisze_.Dodaj(Qt::Key_Escape, siatki, [this] { hbCancel(nullptr); });
    std::vector<QWidget*> zSymbolem = siatki;
    zSymbolem.push_back(edSymbol);
    // The buttons are taken as they are at this moment; one created later would not be reached by
    // its key.
    klawisze_.Dodaj(Qt::Key_F4, zSymbolem, bWybor);
    klawisze_.Dodaj(Qt::Key_Return, {edSymbol}, idz);
    klawisze_.Dodaj(Qt::Key_Enter, {edSymbol}, idz);
    klawisze_.Dodaj(Qt::Key_Escape, {edSymbol}, [this] { close(); });
}

// ------------------------------------------------------------------------------ range chooser
void TOknoNazwNorm::PokazWyborZakresu(std::string probka, std::function<void(int)> wybrano) {
    // The chooser is made on first use and kept. Only its accept handler is replaced at each
    // opening, because the callback may differ from call to call.
    if (!wybZakres) {
        wybZakres = new TWybZakres(this);
        wybZakres->OnAnuluj = [this](QObject*) { UaktualnijWidok(); };
    }
    wybZakres->OnAkceptuj = [this, wybrano](QObject*) { wybrano(wybZakres->Wybrany()); };
    // Pads a short symbol to a fuller pattern: "0123" becomes "0123-..", and "0123-45" becomes
    // "0123-45-..-..-..". The else matters, since the first result is itself 7 characters long and
    // would be padded again. Other lengths stay as they are.
    if (probka.size() == 4) probka += "-..";
    else if (probka.size() == 7) probka += "-..-..-..";
    wybZakres->SetWiersze({probka, "____            |Katalogi", " ....__         |Rozdziały"_cp,
                           " .......__.  ._ |Tablice", " ..........__.._|Kolumny"});
    // The range rows stand in the order of the tabs, so the current tab's index serves as the
    // range marked at first.
    wybZakres->SetWybrany(tabs->currentIndex());
    wybZakres->move(tabs->mapTo(this, QPoint(20, tabs->height())));
    wybZakres->Popup();
    hb->ShowInfo("Wybierz zakres przeglądania"_cp);
}

// ------------------------------------------------------------------------------ state display
void TOknoNazwNorm::UlozPrzyciski(const std::vector<QWidget*>& przyciski, int minSzerokosc, int margines) {
    QWidget* rzad = bWybor->parentWidget();
    std::vector<QWidget*> widoczne;
    // Asks isHidden() because isVisible() is false for every button until the window itself is
    // shown, and the row would come out empty.
    for (QWidget* b : przyciski)
        if (!b->isHidden()) widoczne.push_back(b);
    // The extra share is for the printout button. In a row 624 wide with five buttons shown, (624
    // - 24) / 6 gives 100 each, unless minSzerokosc is larger; they start at 2, 102 and so on up
    // to 402. With a margin of 4 the printout button stands at 520.
    const int szer = std::max(minSzerokosc, (rzad->width() - 24) / (static_cast<int>(widoczne.size()) + 1));
    int x = 2;
    for (QWidget* b : widoczne) {
        b->setGeometry(x, 2, szer, rzad->height() - 4);
        x += szer;
    }
    bWydruk->setGeometry(rzad->width() - margines - szer, 2, szer, rzad->height() - 4);
}

void TOknoNazwNorm::PrzywrocFokus(bool wolne, const std::vector<QWidget*>& siatki) {
    const bool zakres = wybZakres && wybZakres->isVisible();
    if (!wolne || zakres || edSymbol->hasFocus() || lbJM->isVisible() || !Active()) return;
    if (Edycja()) {
        // Focus on the editor or its field is left alone. The grids are not tried while the editor
        // is open, since leaving the editor cancels the row.
        if (editor->FieldEditor() && !editor->FieldEditor()->hasFocus() && !editor->hasFocus())
            editor->FieldEditor()->setFocus();
        return;
    }
    // The first grid shown is the one the level uses.
    for (QWidget* s : siatki) {
        if (s->isHidden()) continue;
        if (!s->hasFocus()) s->setFocus();
        return;
    }
}

void TOknoNazwNorm::PokazHintyPoziomow(int zakladka, bool siatka, int poleJednostki, const std::string& pelnaLista) {
    hb->SetTextCancel(edSymbol->hasFocus() ? "Zamknij" : Edycja() ? "Anuluj" : "Cofnij");
    // F4 means different things by place: in the unit field of an open editor it picks a unit,
    // otherwise in a grid it changes the range, and elsewhere the hint is empty.
    bWybor->setToolTip(ToQ(Edycja() && editor->ActiveField == poleJednostki ? "F4 - Wybór jednostki"_cp
                           : siatka                                         ? "F4 - Zmiana zakresu"
                                                                            : ""));
    // The first level has nothing to go back to and the last nothing to go into, so those entries
    // are empty.
    const std::string wstecz[] = {"", "Backspace - Cofnięcie do wyboru katalogu"_cp,
                                  "Backspace - Cofnięcie do wyboru rozdziału"_cp,
                                  "Backspace - Cofnięcie do wyboru tabeli"_cp};
    const std::string wejdz[] = {"Enter - Przejście do wyboru rozdziału"_cp, "Enter - Przejście do wyboru tabeli"_cp,
                                 "Enter - Przejście do "_cp + pelnaLista, ""};
    // A tab bar with no current tab reports -1; the clamp keeps the index within both tables.
    const int i = std::clamp(zakladka, 0, 3);
    bWstecz->setToolTip(ToQ(wstecz[i]));
    bWejdz->setToolTip(ToQ(wejdz[i]));
}

std::string TOknoNazwNorm::HintSymbolu() { return "Podaj symbol normy (lub katalogu/rozdziału/tabeli)"_cp; }

std::string TOknoNazwNorm::HintJednostki() { return "Podaj symbol jednostki miary (F4-Wybór)"_cp; }

std::string TOknoNazwNorm::HintNazwy(int zakladka, const std::string& nazwaNormy) {
    return zakladka == 0   ? "Podaj nazwę katalogu"_cp
           : zakladka == 1 ? "Podaj nazwę rozdziału"_cp
           : zakladka == 2 ? "Podaj nazwę tabelki"_cp
                           : nazwaNormy;
}

// Changes the painter's font and pen and leaves them changed, so it has to run before the row's
// text is drawn.
void TOknoNazwNorm::RysujNaglowek(QPainter& c, const QRect& r, bool wybrany) const {
    // TColor holds red in its low byte and blue in its high one, so 0xCC0000 is a blue.
    constexpr TColor kNaglowek = 0xCC0000, kCzerwony = 0x0000FF;
    QFont f = c.font();
    f.setBold(true);
    c.setFont(f);
    // Under a red selection only the bold is applied: no fill covers the red, and the text keeps
    // the pen it had.
    if (wybrany && gridNaz->SelColor() != kCzerwony) {
        c.fillRect(r, ToQColor(kNaglowek));
        c.setPen(Qt::white);
    } else if (!wybrany) {
        c.setPen(ToQColor(kNaglowek));
    }
}

void TOknoNazwNorm::PokazEtykieteSerwisowa(bool widoczna) {
    ts->setVisible(widoczna);
    // Worked out from the current widths, a bar of 600 and a label of 80 giving 516, so it must be
    // called again after either changes.
    ts->move(pCapText->width() - ts->width() - 4, 1);
}

}  // namespace lurax
