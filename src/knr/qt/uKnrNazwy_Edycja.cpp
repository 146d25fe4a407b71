// The norm names window's row editor: correcting and adding names at the full list, the
// symbol typed in its stored form, the unit list, accepting into the user's own store, and
// deleting a name with the stronger question when a norm has that symbol.
#include "knr/qt/uKnrNazwy.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QPainter>

#include <algorithm>

namespace lurax {

namespace {

// Lets a user correct or add one name row in the grid and delete names, with the row editor
// holding five text values until they are accepted. Opening loads the values and the field
// descriptions; the enter and exit hooks then normalise the symbol and open or close other fields
// as its level changes. Accepting turns the values into a record, stores it and reads the data set
// again. The key remembered at opening tells the store which record is replaced. The column
// numbers below index the grid, the editor's values and its field descriptions alike, so all three
// must keep one order.
enum : int { kKolNazSymbol = 0, kKolNazWarianty = 1, kKolNazNazwa = 2, kKolNazNazwaDl = 3, kKolNazJednostka = 4 };

// The stored key of a symbol as the names field shows it (dots for empty parts).
std::string KluczNazwy(std::string symbol) {
    // Works on its own copy, so the caller's text keeps its dots: "X 12.01" goes to KluczSymbolu
    // as "X 12 01".
    std::replace(symbol.begin(), symbol.end(), '.', ' ');
    return KluczSymbolu(symbol);
}

// The empty test has to come first, since the first character is read after it; upper-casing makes
// "a" count like "A".
bool KatalogA(const std::string& symbol) { return !symbol.empty() && AnsiUpCase(symbol[0]) == 'A'; }

}  // namespace

// Wires the row editor's hooks once; the values and the editable fields come later, from
// PrzygotujEdytor, at each opening.
void TKnrNazwy::ZbudujEdytor() {
    ZbudujEdytorWiersza([this] { editorAccept(); });
    // Both names go in in the internal letter code: the editor shows and takes them so.
    editor->PolaKoduWewn = {kKolNazNazwa, kKolNazNazwaDl};
    editor->OnFieldEnter = [this](QObject*) {
        // The long name is typed in a second line under the name.
        const int wiersz = std::max(20, gridNaz->CurrentRowRect().height()) + 2;
        // The field about to be entered decides the height, and with no such field (negative) the
        // active one does. A row 18 high gives max(20, 18) + 2 = 22, so the editor is 44 high for
        // the long name and 22 otherwise.
        editor->resize(editor->width(), editor->NextField == kKolNazNazwaDl ||
                                                (editor->NextField < 0 && editor->ActiveField == kKolNazNazwaDl)
                                            ? 2 * wiersz
                                            : wiersz);
        // WyjsciePola leaves the normalised symbol in the value, so it is turned back into its
        // editing form each time the field is entered.
        if (editor->ActiveField == kKolNazSymbol)
            editor->SetFieldValue(kKolNazSymbol, SymbolDoEdycji(editor->WartosciPol()[kKolNazSymbol]));
        OdswiezJednostke();
        UaktualnijWidok();
    };
    // A false result from WyjsciePola is passed on through FieldRejected; without it a wrong
    // symbol or unit would count as accepted.
    editor->OnFieldExit = [this](QObject*) {
        TBusyCursorScope busy;
        if (!WyjsciePola(editor->ActiveField)) editor->FieldRejected = true;
    };
    // The long name's input is moved under the name column, into the lower half of the doubled
    // editor, and is at least 60 wide however narrow that column is.
    editor->OnEditCreate = [this](QObject*, TCustomLurEdit* edit) {
        if (editor->ActiveField != kKolNazNazwaDl) return;
        edit->setGeometry(editor->FieldLeft(kKolNazNazwa) + 2, editor->height() / 2,
                          std::max(60, editor->FieldWidth(kKolNazNazwa) - 4), edit->height());
    };
    // Plain keys only: with a modifier held the key goes on untouched. Setting key to 0 marks it
    // as used up here.
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (shift != 0) return;
        auto post = [this](int k) { PostujKlawisz(editor->FieldEditor(), k); };
        const int poziom = PoziomSymbolu(editor->WartosciPol()[kKolNazSymbol]);
        // Down in a norm's name leads to its long name. The field is made editable before Return
        // is posted, because PrzygotujEdytor leaves it closed when the norm has no long name and
        // the check box is off.
        if (key == Qt::Key_Down && editor->ActiveField == kKolNazNazwa && poziom == kNazwyNorma &&
            !KatalogA(editor->WartosciPol()[kKolNazSymbol])) {
            key = 0;
            editor->SetFieldEditable(kKolNazNazwaDl, true);
            post(Qt::Key_Return);
            return;
        }
        // The way back from the long name: Home comes first so that Left starts from the beginning
        // of the text and not from the middle of it.
        if (key == Qt::Key_Up && editor->ActiveField == kKolNazNazwaDl) {
            key = 0;
            post(Qt::Key_Home);
            post(Qt::Key_Left);
            return;
        }
        if (key == Qt::Key_F4 && editor->ActiveField == kKolNazJednostka) {
            key = 0;
            OtworzPoKlawiszu(this, [this] { ListaJednostek(); });
        }
    };
    // Draws the unit's name beside its code. The text starts 30 from the left while the unit is
    // being typed, leaving room for the code in the input, and 3 otherwise; an empty name, as
    // OdswiezJednostke sets for an incomplete code, draws nothing.
    editor->OnPaintAfter = [this](QObject*, QPainter& c, int pole, QRect r, int, int) {
        if (pole != kKolNazJednostka || nazwaJednostkiEd_.empty()) return;
        const bool edytowane = editor->Editing() && editor->ActiveField == kKolNazJednostka;
        c.drawText(r.adjusted(edytowane ? 30 : 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ToQKodWewn(nazwaJednostkiEd_));
    };
}

// ------------------------------------------------------------------------------ starting
void TKnrNazwy::PrzygotujEdytor(bool nowy) {
    std::vector<std::string> w(5);
    for (int c : {0, 2, 3, 4}) w[static_cast<std::size_t>(c)] = TekstKolumny(c);
    // The substitute variants start as the symbol's text and are not stored.
    w[kKolNazWarianty] = w[kKolNazSymbol];
    // A new row keeps the current row's symbol and unit as a starting point and clears only the
    // two names.
    if (nowy) w[kKolNazNazwa] = w[kKolNazNazwaDl] = "";
    editor->SetNewRowMode(nowy);
    const int poziom = PoziomSymbolu(w[kKolNazSymbol]);
    const bool a = KatalogA(w[kKolNazSymbol]);
    // The long name is open for tables and norms outside the "A" catalogues, when the box asks for
    // it or a text is already there. For a new row the text has just been cleared, so the box
    // alone decides.
    const bool dl = (poziom == kNazwyTablica || poziom == kNazwyNorma) && !a &&
                    (cbDlugieNazwy->isChecked() || !Trim(w[kKolNazNazwaDl]).empty());
    auto e = [](bool on) { return std::string(on ? "T" : "N"); };
    // Only the leading T or N is worked out here, and it says whether the field can be edited: the
    // symbol just when adding, the variants at service level 2, the unit above level 10002. The
    // descriptions stand in column order.
    editor->SetOpisPol({e(nowy) + " N F - 1", e(PoziomSerwisowy() == 2) + " M X 99;1;_", a ? "T T 1 -1" : "T T 1 59",
                        e(dl) + " T 1 -1", e(poziom > 10002) + " M X 999;1;_"});
    // The values must be set before the unit is refreshed, because OdswiezJednostke reads the
    // symbol and the unit back from the editor.
    editor->SetWartosciPol(w);
    OdswiezJednostke();
}

// The last argument is true only for a new row in a grid that already has records; adding to an
// empty data set passes false.
void TKnrNazwy::UlozEdytor() { UlozEdytorWiersza(editor, *gridNaz, editor->NewRowMode() && !zbiorNaz->IsEmpty()); }

void TKnrNazwy::StartEdytora() {
    UlozEdytor();
    // A correction starts on the name, since the symbol cannot be edited in an existing row.
    editor->ActiveField = editor->NewRowMode() ? kKolNazSymbol : kKolNazNazwa;
    // Cleared before StartEdit, so that the height worked out on entering a field follows the
    // active field and not a target left from the last editing.
    editor->NextField = -1;
    editor->show();
    editor->raise();
    editor->StartEdit();
    UaktualnijWidok();
}

bool TKnrNazwy::BrakRekordu() { return zbiorNaz->IsEmpty(); }

void TKnrNazwy::OtworzEdytor(bool nowy) {
    // Taken from the record before editing begins. editorAccept hands it to the store as the old
    // record's key, so it has to stay unchanged while the editor is open; a new row has none.
    kluczEdytowany_ = nowy ? std::string() : TrimRight(zbiorNaz->SymbolKlucza());
    PrzygotujEdytor(nowy);
    StartEdytora();
}

// ------------------------------------------------------------------------------ fields
void TKnrNazwy::OdswiezJednostke() {
    std::string kod;
    // While the unit is being typed, its text is read from the live input; in other cases it comes
    // from the stored field values.
    if (editor->Editing() && editor->ActiveField == kKolNazJednostka && editor->FieldEditor()) {
        kod = editor->GetEditText();
    } else {
        // The symbol may have moved to another level, so whether the unit can be edited is decided
        // again here, by the same bound of 10002 as at opening.
        editor->SetFieldEditable(kKolNazJednostka, PoziomSymbolu(editor->WartosciPol()[kKolNazSymbol]) > 10002);
        kod = editor->WartosciPol()[kKolNazJednostka];
    }
    kod = Trim(kod);
    // Only a code of exactly three characters is looked up; after two typed characters the name is
    // empty and the paint hook shows none.
    nazwaJednostkiEd_ = kod.size() == 3 ? NazwaJednostki(kod) : std::string();
    editor->update();
}

bool TKnrNazwy::WyjsciePola(int pole) {
    // A copy, because SetFieldValue below changes the values while the old text may still be
    // needed.
    const std::string v = editor->WartosciPol()[static_cast<std::size_t>(pole)];
    if (pole == kKolNazSymbol) {
        const auto s = NormalizujSymbolNazwy(TrimRight(v), PoziomSerwisowy());
        if (!s) {
            editor->SetFieldError(" ");
            return false;
        }
        const std::string klucz = KluczNazwy(*s);
        // Only a key ending in "+" can end the adding here. The empty test protects back(), which
        // must not be called on an empty string.
        if (editor->NewRowMode() && !klucz.empty() && klucz.back() == '+' && !zbiorNaz->KluczWolny({klucz})) {
            // An own name is kept under that symbol already: the grid stands on it and the
            // adding ends, so that accepting never writes over it. (A level's name is keyed
            // without the plus and is meant to stand over the service's one.)
            editor->Cancel();
            gridNaz->setFocus();
            UaktualnijWidok();
            // True although nothing was accepted: the editing is already cancelled, so the exit
            // must not be reported as rejected.
            return true;
        }
        // The normalised symbol goes back into the field first, so that the unit's refresh below
        // works on its new level.
        editor->SetFieldValue(kKolNazSymbol, *s);
        const int poziom = PoziomSymbolu(*s);
        // The rule of PrzygotujEdytor applied again to the new symbol; a long name already typed
        // keeps the field open even with the box off.
        editor->SetFieldEditable(
            kKolNazNazwaDl, (poziom == kNazwyTablica || poziom == kNazwyNorma) && !KatalogA(*s) &&
                                (cbDlugieNazwy->isChecked() || !Trim(editor->WartosciPol()[kKolNazNazwaDl]).empty()));
        gridNaz->InvalidateGrid();
        OdswiezJednostke();
        return true;
    }
    if (pole == kKolNazJednostka) {
        // An empty unit is accepted; anything else is checked without its surrounding blanks.
        const bool ok = Trim(v).empty() || JednostkaPasuje("", Trim(v));
        OdswiezJednostke();
        if (!ok) {
            // A refused code opens the unit list at once and still returns false, so the field
            // counts as rejected.
            OtworzPoKlawiszu(this, [this] { ListaJednostek(); });
            editor->SetFieldError(" ");
        }
        return ok;
    }
    return true;
}

void TKnrNazwy::ListaJednostek() {
    // Does nothing unless the unit is being edited, so a call that arrives after the editor has
    // closed or moved on has no effect.
    if (!Edycja() || editor->ActiveField != kKolNazJednostka) return;
    // The list starts 180 before the end of the columns, but not left of 0: with the editor at 0,
    // columns 500 wide give 320 and columns 150 wide give 0.
    PokazListeJednostek(lbJM, editor, kKolNazJednostka, std::max(0, editor->x() + gridNaz->ColumnsWidth() - 180));
}

// ------------------------------------------------------------------------------ accepting
void TKnrNazwy::Przeczytaj(const std::string& klucz) {
    // Sets the mode the data set already has, with an empty range, to read the records again; the
    // position is then looked up by key, and an empty key skips that.
    zbiorNaz->ZmienTryb(zbiorNaz->TrybRozszerzony(), "");
    if (!klucz.empty()) zbiorNaz->FindKey({klucz});
}

void TKnrNazwy::editorAccept() {
    TBusyCursorScope busy;
    // A reference into the editor, still read after hide() below; anything that resets the values
    // has to come after the last use of w.
    const auto& w = editor->WartosciPol();
    const std::string klucz = KluczNazwy(w[kKolNazSymbol]);
    // Names lose trailing blanks and leave the internal letter code before storing. The name goes
    // to NAZWA2 or NAZWA by the data set's switch, and a unit is stored only from table level
    // upwards: below it the field's text is replaced by an empty one.
    TRekordWlasny nowy{
        {"SYMBOL", klucz},
        {zbiorNaz->DrugieNazwy ? "NAZWA2" : "NAZWA", ZKoduWewn(TrimRight(w[kKolNazNazwa]))},
        {"NAZWADL", ZKoduWewn(TrimRight(w[kKolNazNazwaDl]))},
        {"SJM", PoziomSymbolu(w[kKolNazSymbol]) >= kNazwyTablica ? Trim(w[kKolNazJednostka]) : std::string()}};
    std::optional<TRekordWlasny> stary;
    // Carries the key from opening, not the one in the fields; a new row leaves it unset and the
    // store gets a null old record.
    if (!editor->NewRowMode()) stary = TRekordWlasny{{"SYMBOL", kluczEdytowany_}};
    // A refused write leaves the editor open on its row; the next new row follows a stored one.
    if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    MagazynWlasny()->Zapisz("NAZNORM2", stary ? &*stary : nullptr, nowy);
    const bool nowyWiersz = editor->NewRowMode();
    editor->hide();
    // The symbol's index entry is dropped only after the write succeeded, and before the records
    // are read again.
    zbiorNaz->KasujIndeks(w[kKolNazSymbol], false);
    Przeczytaj(klucz);
    gridNaz->setFocus();
    if (nowyWiersz) PostujKlawisz(gridNaz, Qt::Key_F7);
    else zbiorNaz->Next();
    UaktualnijWidok();
}

// ------------------------------------------------------------------------------ deleting
void TKnrNazwy::bUsunClick() {
    // Deleting needs level 10005, a record to stand on and no editing under way; otherwise the key
    // does nothing.
    if (Edycja() || Poziom() != 10005 || zbiorNaz->IsEmpty()) return;
    // Two forms of the same symbol, both read before anything is deleted: the full one serves the
    // norm lookup and the index, the key serves the store.
    const std::string symbol = zbiorNaz->SymbolPelny();
    const std::string klucz = TrimRight(zbiorNaz->SymbolKlucza());
    // Outside service mode only a key ending in "+" may go; trailing blanks were cut above, as
    // they would hide the plus.
    if (!klucz.ends_with("+") && PoziomSerwisowy() == 0) {
        OkienkoInfo("Błąd !"_cp, "Można usuwać tylko nazwy dodane przez siebie\r(z plusem na końcu symbolu)"_cp);
        return;
    }
    bool jestNorma = false;
    {
        // The busy cursor is confined to this block, so it is gone before the question appears.
        TBusyCursorScope busy;
        if (zbiorNor->Active()) zbiorNor->Close();
        hb->ShowInfoNow("Otwieranie zbioru NORMA");
        hb->ShowInfoNow("");
        jestNorma = zbiorNor->PokazNorme(symbol);
    }
    const std::string pytanie =
        jestNorma ? "UWAGA: Istnieje norma o tym symbolu !!!\rCzy na pewno chcesz usunąć jej nazwę ?"_cp
                  : "Czy na pewno usunąć wybraną nazwę ?"_cp;
    if (PotwierdzUsuniecie(*gridNaz, pytanie)) {
        try {
            zbiorNaz->KasujIndeks(symbol, false);
            if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
            MagazynWlasny()->Usun("NAZNORM2", {{"SYMBOL", klucz}});
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        // Runs after a failure as well as after a deletion, so the grid shows what the store
        // really holds.
        Przeczytaj(klucz);
    }
    UaktualnijWidok();
}

}  // namespace lurax

namespace lurax {

// ------------------------------------------------------------------------------ the long-name button
void TKnrNazwy::ZbudujDlugaNazwe() {
    // The button and the panel are children of the grid's parent, which is why the placing code
    // adds the grid's own position to each coordinate.
    QWidget* p = gridNaz->parentWidget();
    btnDlugaNazwa = new QPushButton(p);
    btnDlugaNazwa->setObjectName("btnDlugaNazwa");
    btnDlugaNazwa->setFlat(true);
    // A click must not take the keyboard: while editing, it would leave the field whose input is
    // to get the posted key.
    btnDlugaNazwa->setFocusPolicy(Qt::NoFocus);
    btnDlugaNazwa->setToolTip(ToQ("Rozszerzona nazwa normy"));
    btnDlugaNazwa->resize(15, 19);
    btnDlugaNazwa->setFont(VclFont("MS Sans Serif", 13, fsBold));
    btnDlugaNazwa->hide();
    QObject::connect(btnDlugaNazwa, &QPushButton::clicked, this, [this] { btnDlugaNazwaClick(); });
    pDlugaNazwa = new QLabel(p);
    pDlugaNazwa->setObjectName("pDlugaNazwa");
    pDlugaNazwa->setWordWrap(true);
    pDlugaNazwa->setFont(VclFont("Courier New", 15, fsBold));
    pDlugaNazwa->setAutoFillBackground(true);
    pDlugaNazwa->setFrameShape(QFrame::Box);
    // The panel needs the focus to receive the key that closes it; eventFilter sees that key
    // through the filter installed next.
    pDlugaNazwa->setFocusPolicy(Qt::StrongFocus);
    pDlugaNazwa->installEventFilter(this);
    pDlugaNazwa->hide();
    // Each move to another record places the button again, or hides it.
    zbiorNaz->AfterScroll = [this](TDataSet&) { UstawPrzyciskNazwy(); };
}

void TKnrNazwy::UstawPrzyciskNazwy() {
    if (!btnDlugaNazwa || !otwarty_) return;
    bool widoczny = false;
    if (zbiorNaz->Active() && !zbiorNaz->IsEmpty()) {
        // While editing, the button belongs to the two name fields of a norm; otherwise it shows
        // when the record's symbol has a non-empty part 6.
        if (Edycja())
            widoczny = (editor->ActiveField == kKolNazNazwa || editor->ActiveField == kKolNazNazwaDl) &&
                       PoziomSymbolu(editor->WartosciPol()[kKolNazSymbol]) == kNazwyNorma;
        else widoczny = !zbiorNaz->CzescSymbolu(6).empty();
    }
    btnDlugaNazwa->setVisible(widoczny);
    if (!widoczny) return;
    const QRect r = gridNaz->CurrentRowRect();
    int kol4 = 0;
    // Each of the four columns before the unit counts with one pixel of grid line. Widths 80, 0,
    // 400 and 0 add up to 484, and 16 less puts the 15 wide button just inside their right edge.
    for (int c = 0; c < kKolNazJednostka; ++c) kol4 += gridNaz->ColWidths(c) + 1;
    const int x = gridNaz->x() + gridNaz->BorderOffset() + kol4 - 16;
    btnDlugaNazwa->move(x, gridNaz->y() + gridNaz->BorderOffset() + r.top());
    // True when a click would open the long name, shown by an arrow down; the arrow points up
    // while the panel is shown or the long name is being edited.
    const bool w = pDlugaNazwa->isHidden() && !(Edycja() && editor->ActiveField == kKolNazNazwaDl);
    btnDlugaNazwa->setText(QString(w ? QChar(0x2193) : QChar(0x2191)));
    QPalette pal = btnDlugaNazwa->palette();
    pal.setColor(QPalette::Button, ToQColor(Edycja() ? editor->Colors.Background : gridNaz->SelColor()));
    pal.setColor(QPalette::ButtonText, Edycja() ? ToQColor(editor->Colors.Text) : QColor(Qt::white));
    btnDlugaNazwa->setPalette(pal);
    btnDlugaNazwa->setAutoFillBackground(true);
    btnDlugaNazwa->raise();
}

void TKnrNazwy::btnDlugaNazwaClick() {
    if (Edycja()) {
        QWidget* w = editor->FieldEditor();
        if (!w) return;
        // During editing a click only stands in for Down or Up, so the rules in OnKeyDown decide
        // what happens; other fields give 0 and no key.
        const int k = editor->ActiveField == kKolNazNazwa     ? Qt::Key_Down
                      : editor->ActiveField == kKolNazNazwaDl ? Qt::Key_Up
                                                              : 0;
        if (k) PostujKlawisz(w, k);
        return;
    }
    // The button takes no focus, so a click on it leaves the panel visible and this branch closes
    // it.
    if (pDlugaNazwa->isVisible()) {
        pDlugaNazwa->hide();
        UstawPrzyciskNazwy();
        return;
    }
    const std::string dl = TekstKolumny(kKolNazNazwaDl);
    pDlugaNazwa->setText(ToQKodWewn(Trim(dl).empty() ? NaKodWewn("(ta norma nie ma rozszerzonej nazwy)") : dl));
    QPalette pal = pDlugaNazwa->palette();
    pal.setColor(QPalette::Window, ToQColor(gridNaz->SelColor()));
    pal.setColor(QPalette::WindowText, Qt::white);
    pDlugaNazwa->setPalette(pal);
    // The editor's field positions are used although it is not open here, which lines the panel up
    // with the name column.
    const int left = gridNaz->x() + gridNaz->BorderOffset() + editor->FieldLeft(kKolNazNazwa) - 1;
    const int szer = editor->FieldWidth(kKolNazNazwa) + 1;
    // The height follows from the text wrapped to this width, so the text must be set before; 6 is
    // added for the frame.
    pDlugaNazwa->setGeometry(left, btnDlugaNazwa->y() + btnDlugaNazwa->height(), szer,
                             pDlugaNazwa->heightForWidth(szer) + 6);
    pDlugaNazwa->show();
    pDlugaNazwa->raise();
    pDlugaNazwa->setFocus();
    // Called after show(), because the arrow's direction depends on whether the panel is hidden.
    UstawPrzyciskNazwy();
}

bool TKnrNazwy::eventFilter(QObject* watched, QEvent* e) {
    if (watched == pDlugaNazwa) {
        // Any key closes the panel; leaving it too.
        if (e->type() == QEvent::KeyPress) {
            pDlugaNazwa->hide();
            gridNaz->setFocus();
            UaktualnijWidok();
            // The key is used up by closing the panel; passed on, it would also act in the window.
            return true;
        }
        // The visibility test keeps an already hidden panel from refreshing the view again; the
        // event itself still goes on to the base class.
        if (e->type() == QEvent::FocusOut && pDlugaNazwa->isVisible()) {
            pDlugaNazwa->hide();
            UaktualnijWidok();
        }
    }
    return TOknoKatalogu::eventFilter(watched, e);
}

}  // namespace lurax
