// What every block editor of the page editor shares: opening in place of the block's panel,
// OK and Anuluj, the edit bar, the fields (heights, colours, hints, the typing limit, the
// choice list) and the font toolbar.
#include "print/qt/editor/uEdytorStrony_Edytor.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "print/EdytorStrony.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/HintBar.h"
#include "print/Wermat2_Szablony.h"
#include "ui/KitControls.h"
#include "ui/uLurForm.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace lurax {

namespace {

// TColor keeps red in the low byte, so these values read as blue, green, red. The first of each
// pair is the colour at rest, the second the one used while the field has the keyboard.
constexpr TColor kPoleEdycji = 0xC0C0C0, kPoleEdycjiAktywne = 0xFFFFFF;
// Same byte order: 0xB0B0FF is red FF with green and blue B0, a light red, which sets read-only
// fields apart from the grey of editable ones.
constexpr TColor kPoleOdczytu = 0xB0B0FF, kPoleOdczytuAktywne = 0xD0D0FF;
constexpr TColor kZolty = 0x00FFFF;

// Converts points to pixels at 96 dpi, rounded to the nearest: 10 points give 13.33, so 13; 12
// points give exactly 16.
int Piksele(int punkty) { return static_cast<int>(std::lround(punkty * 96.0 / 72.0)); }

// Builds a font from the block's stored one. The style is a bit set: 1 bold, 2 italic, 4
// underline, so 5 is bold and underlined. The size is stored in points and goes to VclFont in
// pixels.
QFont CzcionkaQ(const TCzcionkaBloku& c) {
    unsigned styl = 0;
    if (c.Styl & 1) styl |= fsBold;
    if (c.Styl & 2) styl |= fsItalic;
    if (c.Styl & 4) styl |= fsUnderline;
    return VclFont(c.Nazwa, Piksele(c.Rozmiar), styl);
}

// A TCustomLurEdit takes its background through its own colour setter; other widgets get it
// through the Base role of their palette, with the remaining roles kept.
void TloPola(QWidget* w, TColor kolor) {
    if (auto* e = dynamic_cast<TCustomLurEdit*>(w)) {
        e->SetColor(kolor);
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ToQColor(kolor));
    w->setPalette(p);
}

}  // namespace

// Text of any field kind, cp1250 with CR LF line ends.
std::string TekstPolaEdytora(const QWidget* w) {
    // The kinds are told apart by dynamic_cast, and a null or unknown widget ends in an empty
    // string.
    if (auto* e = dynamic_cast<const TCustomLurEdit*>(w)) return e->Text();
    if (auto* r = dynamic_cast<const TRWRichEdit*>(w)) return r->PlainText();
    if (auto* m = dynamic_cast<const QPlainTextEdit*>(w)) {
        std::string t = FromQ(m->toPlainText()), wynik;
        // The memo's plain text separates lines with a bare LF, so a CR is put before each one:
        // "a", LF, "b" becomes "a", CR, LF, "b".
        for (char c : t) {
            if (c == '\n') wynik += '\r';
            wynik += c;
        }
        return wynik;
    }
    return {};
}

// Measures the whole text as one run in the field's current font, without wrapping and without any
// margin added. Set the font first, or the width belongs to the old one.
int SzerokoscTekstuPola(const QWidget* w) {
    return QFontMetrics(w->font()).horizontalAdvance(ToQ(TekstPolaEdytora(w)));
}

// Writes line edits and memos; any other widget is left unchanged. On a field already registered
// with DodajPole a changed text also emits textChanged, which lays the editor out again.
void UstawTekstPolaEdytora(QWidget* w, const std::string& t) {
    if (auto* e = dynamic_cast<TCustomLurEdit*>(w)) e->SetText(t);
    else if (auto* m = dynamic_cast<QPlainTextEdit*>(w)) m->setPlainText(ToQLinie(t));
}

// Focus, keys and text changes of the open editor's fields, and the size of its panel.
class TEdytorStronyEdytor::TFiltrPol : public QObject {
public:
    explicit TFiltrPol(TEdytorStronyEdytor& e) : QObject(&e.forma_), e_(e) {}
    // Watches both the editor's panel and its fields. Focus events are noted and passed on; a key
    // press is the one event that can be swallowed, when KlawiszPola returns true.
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* w = qobject_cast<QWidget*>(o);
        // ZamknijEdytor clears fEdytor but deletes the panel later, so events of fields that are
        // about to go stop here.
        if (!w || !e_.fEdytor) return false;
        if (w == e_.fEdytor.data()) {
            // The layout may itself resize the panel; fUkladanie keeps that resize from starting
            // another layout inside the first.
            if (ev->type() == QEvent::Resize && e_.fBlokEdytowany && !e_.fUkladanie) e_.UlozEdytor();
            return false;
        }
        // A widget missing from fPola is not a field of the open editor, and its events pass
        // untouched. ZamknijEdytor empties fPola before hiding the panel, so the focus leaving a
        // field at that moment changes nothing.
        if (!e_.Pole(w)) return false;
        switch (ev->type()) {
            case QEvent::FocusIn: e_.WejscieDoPola(w); break;
            case QEvent::FocusOut: e_.WyjscieZPola(); break;
            case QEvent::KeyPress: return e_.KlawiszPola(w, static_cast<QKeyEvent*>(ev));
            default: break;
        }
        return false;
    }

private:
    TEdytorStronyEdytor& e_;
};

// ---- Building the toolbar, the edit bar and the choice list

namespace {

// A button of the page editor's toolbar at x, which moves past it.
TLurBtn* PrzyciskPaskaEdytoraStrony(QWidget* pasek, int& x, const char* nazwa, const std::string& opis,
                                    const std::string& podp, int szer) {
    auto* b = new TLurBtn(pasek);
    b->setObjectName(nazwa);
    b->SetMargines(-2);
    b->SetOpis(opis);
    b->setToolTip(ToQ(podp));
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 3, szer, 22);
    x += szer + 2;
    return b;
}

}  // namespace

// The filter goes before the base window frees the fields it watches, whose last events must
// not reach the editor.
TEdytorStronyEdytor::~TEdytorStronyEdytor() { delete fFiltrPol; }

// Takes over the page's and the toolbar's controls before building its own. BudujPasekEdycji
// places buttons on ToolBarTop and panels on pTlo, so these pointers must be set first.
void TEdytorStronyEdytor::Zbuduj(const TKontrolkiStrony& strona, const TPasekEdytora& pasek) {
    Panel3 = strona.Panel3;
    pTlo = strona.pTlo;
    ScrollBar = strona.ScrollBar;
    fFiltr = strona.Filtr;
    ToolBarTop = pasek.ToolBarTop;
    cbFontNames = pasek.cbFontNames;
    cbFontSize = pasek.cbFontSize;
    BudujPasekEdycji();
}

void TEdytorStronyEdytor::BudujPasekEdycji() {
    fFiltrPol = new TFiltrPol(*this);
    // Asks for a colour, starting from the one passed in. A cancelled dialog returns an invalid
    // colour: the result is then false and the argument keeps its value. It is held as a callable
    // member, so the colour button tests it before use.
    WybierzKolor = [this](std::int32_t& kolor) {
        const QColor c = QColorDialog::getColor(ToQColor(static_cast<TColor>(kolor)), &forma_);
        if (!c.isValid()) return false;
        kolor = static_cast<std::int32_t>(FromQColor(c));
        return true;
    };
    // The first free position on the toolbar, moved on by each button's width plus 2. Bold stands
    // at 268, italic at 294, underline at 320; with the gap of 4 the left button starts at 350,
    // the colour button at 406 and undo at 510.
    int x = 268;
    BudujPrzyciskiTekstu(x);
    x += 4;
    BudujPrzyciskiSchowka(x);
    cbFontNames->setToolTip(ToQ("Rodzaj czcionki"));
    cbFontSize->setToolTip(ToQ("Rozmiar tekstu"));
    // Neither the lists nor the buttons take the focus by a click or Tab, so the field keeps its
    // selection while the toolbar is used.
    cbFontNames->setFocusPolicy(Qt::NoFocus);
    cbFontSize->setFocusPolicy(Qt::NoFocus);
    // textActivated is emitted for a choice made by the user, not for setCurrentText, so filling
    // the toolbar from a field does not come back as a change.
    QObject::connect(cbFontNames, &QComboBox::textActivated, &forma_, [this] { ZmianaPaska(); });
    QObject::connect(cbFontSize, &QComboBox::textActivated, &forma_, [this] { ZmianaPaska(); });
    BudujKlawiszeEdycji();

    // The list is a child of the page, not of the editor's panel, so it outlives each editor and
    // can reach beyond the panel's edges. One list serves the fields in turn; fPoleWyboru tells
    // whose it is.
    lbOpis = new TLurListBox(pTlo);
    lbOpis->setObjectName("lbOpis");
    lbOpis->SetSorted(false);
    lbOpis->hide();
    lbOpis->OnAccept = [this](QObject*) { WybranoZListy(); };
    lbOpis->OnCancel = [this](QObject*) {
        lbOpis->hide();
        if (fPoleWyboru) fPoleWyboru->setFocus();
    };
}

// Bold, italic, underline; left or centred; the colour and a picture.
void TEdytorStronyEdytor::BudujPrzyciskiTekstu(int& x) {
    auto przycisk = [&](const char* nazwa, const std::string& opis, const std::string& podp, int szer) {
        return PrzyciskPaskaEdytoraStrony(ToolBarTop, x, nazwa, opis, podp, szer);
    };
    // A toggle flips its own state first and then reports the change, because StanPaska reads the
    // state back from the buttons.
    auto przelacznik = [&](const char* nazwa, const std::string& opis, const std::string& podp, int szer) {
        TLurBtn* b = przycisk(nazwa, opis, podp, szer);
        b->OnClick = [this, b](QObject*) {
            b->SetDown(!b->Down());
            ZmianaPaska();
        };
        return b;
    };
    btnBold = przelacznik("btnBold", "B", "Czcionka pogrubiona", 24);
    btnItalic = przelacznik("btnItalic", "I", "Czcionka pochyła"_cp, 24);
    btnUnderline = przelacznik("btnUnderline", "U", "Czcionka podkreślona"_cp, 24);
    x += 4;
    // Left and centre work as a pair: the clicked one goes down and the other up. Clicking the one
    // already down leaves it down, so one of the two stays chosen.
    auto wyrownanie = [&](const char* nazwa, const std::string& opis, const std::string& podp) {
        TLurBtn* b = przycisk(nazwa, opis, podp, 24);
        b->OnClick = [this, b](QObject*) {
            btnLeft->SetDown(b == btnLeft);
            btnCenter->SetDown(b == btnCenter);
            ZmianaPaska();
        };
        return b;
    };
    btnLeft = wyrownanie("btnLeft", "|<", "Równaj do lewej"_cp);
    btnCenter = wyrownanie("btnCenter", "><", "Centrowanie");
    x += 4;
    btnKolor = przycisk("btnKolor", "Kolor", "Kolor tekstu", 48);
    btnKolor->OnClick = [this](QObject*) {
        // The dialog works on a copy, so cancelling leaves fKolor alone. KolorPrzycisku must store
        // the new colour before ZmianaPaska, which reads it back through StanPaska.
        std::int32_t k = fKolor;
        if (WybierzKolor && WybierzKolor(k)) {
            KolorPrzycisku(k);
            ZmianaPaska();
        }
    };
    btnImage = przycisk("btnImage", "Obraz", "Wstaw obrazek z pliku...", 48);
    btnImage->OnClick = [this](QObject*) { okno_.ObrazekEdytora(); };
}

// Undo and the clipboard, acting on the field being edited.
void TEdytorStronyEdytor::BudujPrzyciskiSchowka(int& x) {
    // The operation is called by its slot name, since line edits, memos and rich edits share undo,
    // cut, copy and paste without a common base class declaring them. The name is kept as a bare
    // pointer, so it must be a string literal.
    auto operacja = [&](const char* nazwa, const std::string& opis, const std::string& podp, const char* metoda) {
        TLurBtn* b = PrzyciskPaskaEdytoraStrony(ToolBarTop, x, nazwa, opis, podp, 44);
        b->OnClick = [this, metoda](QObject*) {
            // The last field entered counts as active even after it lost the focus, because
            // WyjscieZPola does not clear fPoleAktywne.
            if (QWidget* w = fPoleAktywne) {
                QMetaObject::invokeMethod(w, metoda);
                w->setFocus();
            }
        };
        return b;
    };
    btnUndo = operacja("btnUndo", "Cofnij", "Cofnij ostatnią operację"_cp, "undo");
    btnCut = operacja("btnCut", "Wytnij", "Wytnij zaznaczony tekst do schowka", "cut");
    btnCopy = operacja("btnCopy", "Kopiuj", "Kopiuj zaznaczony tekst do schowka", "copy");
    btnPaste = operacja("btnPaste", "Wklej", "Wklej ze schowka", "paste");
}

// OK and Cancel of the block being edited, and "change everywhere".
void TEdytorStronyEdytor::BudujKlawiszeEdycji() {
    // The bar belongs to the page and is built once; PolozPrzyciskiEdycji moves it to whichever
    // editor is open. Its buttons refuse the focus, so clicking OK does not send the field a
    // focus-out event.
    pButtonsEdit = new TPanelEx(pTlo);
    pButtonsEdit->setObjectName("pButtonsEdit");
    pButtonsEdit->hide();
    auto klawisz = [&](const char* nazwa, const std::string& opis) {
        auto* b = new TLurBtn(pButtonsEdit);
        b->setObjectName(nazwa);
        b->SetMargines(-2);
        b->SetOpis(opis);
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(62, 22);
        return b;
    };
    btnOk = klawisz("btnOk", "&OK");
    btnOk->OnClick = [this](QObject*) { okno_.OkEdycji(); };
    btnWyjdz = klawisz("btnWyjdz", "&Anuluj");
    btnWyjdz->OnClick = [this](QObject*) { okno_.AnulujEdycji(); };
    cbZmienWszedzie = new QCheckBox(ToQ("Zmień &wszędzie"_cp), pButtonsEdit);
    cbZmienWszedzie->setObjectName("cbZmienWszedzie");
    cbZmienWszedzie->setToolTip(ToQ("Aktualizuje również pozostałe strony wydruku"_cp));
    cbZmienWszedzie->setFocusPolicy(Qt::NoFocus);
    cbZmienWszedzie->resize(cbZmienWszedzie->sizeHint().width(), 22);
}

// ---- Keys

bool TEdytorStronyEdytor::ListaOtwarta() const { return lbOpis->isVisible(); }

void TEdytorStronyEdytor::UkryjListe() { lbOpis->hide(); }

// Enter in the open editor; true when taken here.
bool TEdytorStronyEdytor::KlawiszEnter() {
    // Read-only fields and memos without line breaks pass Enter on to the next field;
    // the others take it themselves.
    QWidget* w = QApplication::focusWidget();
    const TPole* p = Pole(w);
    const bool dalej = p && (p->TylkoOdczyt || (w->inherits("QPlainTextEdit") && !w->property("wiersze").toBool()));
    if (!dalej || lbOpis->isVisible()) return false;
    forma_.FocusNext();
    return true;
}

// Passes the change on to the template set when the box is ticked and a set is loaded. The lurax::
// prefix is needed: inside the class the plain name finds this method, not the free function.
void TEdytorStronyEdytor::ZmienWszedzie(int czesc) {
    if (cbZmienWszedzie->isChecked() && d_.Szablony) lurax::ZmienWszedzie(*d_.Szablony, *d_.Szablon, czesc);
}

// ---- Fields

TPanelEx* TEdytorStronyEdytor::PanelEdytora() const { return dynamic_cast<TPanelEx*>(fEdytor.data()); }

// Creates the yellow panel the fields are placed on and makes it the current editor. It must come
// before NowaLinia and NowyMemo, which use it as the parent of their fields. It stays hidden until
// Edytuj has laid it out.
TPanelEx* TEdytorStronyEdytor::NowyPanelEdytora(const char* nazwa, int minSzerokosc, const recBlok& blok) {
    auto* p = new TPanelEx(pTlo);
    p->setObjectName(nazwa);
    p->SetBevelOuter(bvNone);
    p->SetColor(kZolty);
    p->SetMinWidth(minSzerokosc);
    // The stored rectangle, at least 25 high, is the fallback; when the block has a panel, that
    // panel's geometry replaces it. In both cases the width is raised to minSzerokosc.
    QRect g(blok.Prostokat.Left, blok.Prostokat.Top, blok.Szerokosc, std::max(blok.Wysokosc, 25));
    if (TPanelEx* pb = okno_.PanelBlokuEdytora(blok)) g = pb->geometry();
    p->setGeometry(g.x(), g.y(), std::max(g.width(), minSzerokosc), g.height());
    p->OnAfterPaint = [](QObject* s, QPainter& c) {
        auto* w = static_cast<QWidget*>(s);
        c.setPen(Qt::black);
        c.setBrush(Qt::NoBrush);
        // A one-pixel outline drawn with drawRect covers one pixel more than the rectangle's size,
        // so the right and bottom edges are pulled in to stay inside the panel.
        c.drawRect(w->rect().adjusted(0, 0, -1, -1));
    };
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on hovering over the edges.
    p->setMouseTracking(true);
    // The two side zones answer as window borders, so dragging them changes the width; everything
    // between them answers as a caption, so dragging there moves the panel.
    p->OnHitTest = [](QObject* s, int x, int, int& wynik) {
        const TStrefaBloku z = StrefaBloku(x, static_cast<QWidget*>(s)->width());
        wynik = z == TStrefaBloku::Lewa ? htLeft : z == TStrefaBloku::Prawa ? htRight : htCaption;
    };
    p->OnSetCursor = [](QObject*, int strefa, Qt::CursorShape& k, bool& wybrany) {
        wybrany = true;
        k = strefa == htLeft || strefa == htRight ? Qt::SizeHorCursor : Qt::ArrowCursor;
    };
    // The width changes lay the fields out (the resize event); the end scrolls it into view.
    p->OnExitSizeMove = [this](QObject*) {
        // The order matters: the layout settles the height, scrolling needs that height, and the
        // button bar is placed last because its side depends on the scroll position.
        UlozEdytor();
        PrzewinDoEdytora();
        PolozPrzyciskiEdycji();
    };
    p->hide();
    fEdytor = p;
    // Qt calls the filter installed last first, so the page's mouse filter sees the panel's events
    // before fFiltrPol, and what it takes does not reach the latter.
    p->installEventFilter(fFiltrPol);
    p->installEventFilter(fFiltr);
    return p;
}

// Text set before DodajPole registers the field is not treated as a change, since ZmianaTekstuPola
// finds no entry for it.
QWidget* TEdytorStronyEdytor::NowaLinia(const char* nazwa) {
    auto* e = new TLurEdit(PanelEdytora());
    e->setObjectName(nazwa);
    e->SetBorderStyle(bsNone);
    e->SetAutoSelect(false);
    QObject::connect(e, &QLineEdit::textChanged, &forma_, [this, e] { ZmianaTekstuPola(e); });
    return e;
}

// wiersze tells whether Enter breaks the line. It is kept as a property of the widget, where
// KlawiszEnter reads it: false makes Enter go to the next field.
QWidget* TEdytorStronyEdytor::NowyMemo(const char* nazwa, bool wiersze) {
    auto* m = new QPlainTextEdit(PanelEdytora());
    m->setObjectName(nazwa);
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves to the next field instead of typing a tab character.
    m->setTabChangesFocus(true);
    m->setProperty("wiersze", wiersze);
    m->document()->setDocumentMargin(1);
    QObject::connect(m, &QPlainTextEdit::textChanged, &forma_, [this, m] { ZmianaTekstuPola(m); });
    return m;
}

// Registers a field: from here on its focus, keys and text are followed. The kind is adjusted to
// the read-only flag, so a read-only field passed as Edytowalne becomes TylkoOdczyt, and an
// editable one keeps KodCPV but otherwise becomes Edytowalne. The returned reference lets the
// caller fill in the rest; it points into fPola and ends at the latest when the editor closes.
TEdytorStronyEdytor::TPole& TEdytorStronyEdytor::DodajPole(QWidget* w, bool opis, bool tylkoOdczyt,
                                                           TRodzajPola rodzaj) {
    TPole p;
    p.W = w;
    p.Opis = opis;
    p.TylkoOdczyt = tylkoOdczyt;
    // The read-only hints belong to read-only fields only; the CPV fields keep theirs.
    if (tylkoOdczyt) p.Rodzaj = rodzaj == TRodzajPola::Edytowalne ? TRodzajPola::TylkoOdczyt : rodzaj;
    else p.Rodzaj = rodzaj == TRodzajPola::KodCPV ? rodzaj : TRodzajPola::Edytowalne;
    if (auto* e = dynamic_cast<QLineEdit*>(w)) e->setReadOnly(tylkoOdczyt);
    if (auto* m = dynamic_cast<QPlainTextEdit*>(w)) m->setReadOnly(tylkoOdczyt);
    TloPola(w, tylkoOdczyt ? kPoleOdczytu : kPoleEdycji);
    w->installEventFilter(fFiltrPol);
    fPola.push_back(std::move(p));
    return fPola.back();
}

// Returns nullptr for a widget that is not a registered field, which callers use as their test.
TEdytorStronyEdytor::TPole* TEdytorStronyEdytor::Pole(const QWidget* w) {
    for (TPole& p : fPola)
        if (p.W == w) return &p;
    return nullptr;
}

// The height the text needs in the field's font and width; an empty last line counts.
int TEdytorStronyEdytor::WysokoscPola(QWidget* w) const {
    std::string t = TekstPolaEdytora(w);
    // An empty text, or one ending in a line break, gets sample letters so that its last line is
    // measured too: "a" with a line break counts as two lines.
    if (t.empty() || t.back() == '\n') t += "Ij";
    const QFontMetrics fm(w->font());
    int h;
    if (dynamic_cast<QLineEdit*>(w)) {
        h = fm.height() + 4;
    } else {
        // Wrapping is counted for memos that wrap; a rich edit is measured by its own line breaks
        // alone. The width is kept at 1 or more for a field not yet sized, and the tall rectangle
        // leaves the height unlimited.
        const bool zawijanie = dynamic_cast<QPlainTextEdit*>(w) &&
                               static_cast<QPlainTextEdit*>(w)->lineWrapMode() != QPlainTextEdit::NoWrap;
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, w->width() - 4), 100000),
                                        zawijanie ? Qt::TextWordWrap : 0, ToQLinie(t));
        h = r.height() + 4;
    }
    return h < 2 ? 25 : h;
}

// Makes the field the active one and brings the toolbar in line with its font. A rich edit is
// skipped there, as its formatting can differ from one selection to another.
void TEdytorStronyEdytor::WejscieDoPola(QWidget* w) {
    TPole* p = Pole(w);
    if (!p) return;
    fPoleAktywne = w;
    TloPola(w, p->TylkoOdczyt ? kPoleOdczytuAktywne : kPoleEdycjiAktywne);
    auto* rtf = dynamic_cast<TRWRichEdit*>(w);
    if (!rtf) PasekZPola(w);
    if (auto* e = dynamic_cast<QLineEdit*>(w)) e->selectAll();
    else if (auto* m = dynamic_cast<QPlainTextEdit*>(w)) m->selectAll();
    else if (rtf && !rtf->acceptRichText()) rtf->selectAll();
    // The text on entry is the baseline WyjscieZPola compares with to learn whether the user
    // changed anything.
    fTekstPola = TekstPolaEdytora(w);
    forma_.hb->ShowInfo(PodpowiedzPola(p->Rodzaj));
}

// Compares the field with its text on entry and marks the editor as changed. The baseline is then
// renewed, so a second call for the same field finds no difference; fPoleAktywne is kept for the
// toolbar.
void TEdytorStronyEdytor::WyjscieZPola() {
    QWidget* w = fPoleAktywne;
    TPole* p = w ? Pole(w) : nullptr;
    if (!p) return;
    TloPola(w, p->TylkoOdczyt ? kPoleOdczytu : kPoleEdycji);
    const std::string teraz = TekstPolaEdytora(w);
    if (PoleZmienione(fTekstPola, teraz)) fEdytorZmieniony = true;
    fTekstPola = teraz;
}

// Handles a key before the field does; true means the field does not get it.
bool TEdytorStronyEdytor::KlawiszPola(QWidget* w, QKeyEvent* e) {
    TPole* p = Pole(w);
    if (!p) return false;
    if (e->key() == Qt::Key_F4 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
        p->Rodzaj == TRodzajPola::KodCPV) {
        // The button is found by its object name and cast without a check, so whatever is named
        // btnRozne must be a TLurBtn. F4 is taken even when the button is absent or disabled.
        if (QWidget* b = PanelEdytora()->findChild<QWidget*>("btnRozne"); b && b->isEnabled())
            static_cast<TLurBtn*>(b)->PerformClick();
        return true;
    }
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier) && !p->Wybor.empty()) {
        PokazWybor(w);
        return true;
    }
    // Moving, erasing and leaving must work in a full field too, so these keys pass before the
    // limit is asked about.
    switch (e->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Insert:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt: return false;
        default: break;
    }
    // For the remaining keys Pelne decides: true swallows the key. A field without it has no
    // limit.
    return p->Pelne && p->Pelne();
}

void TEdytorStronyEdytor::ZmianaTekstuPola(QWidget* w) {
    TPole* p = Pole(w);
    if (!p) return;
    // A changed label is what makes PolozPrzyciskiEdycji offer the "change everywhere" box; the
    // field named edPoKosztorysie counts as one even when not registered as a label.
    if (p->Opis || w->objectName() == "edPoKosztorysie") fOpisyZmienione = true;
    UlozEdytor();
}

// ---- Choice lists

void TEdytorStronyEdytor::PokazWybor(QWidget* pole) {
    TPole* p = Pole(pole);
    if (!p) return;
    if (lbOpis->isVisible()) {
        lbOpis->hide();
        return;
    }
    if (p->WyborPrzyPrzycisku) fPoleAktywne = pole;
    // The focus moves to the list, so the field is remembered here for WybranoZListy and for
    // cancelling.
    fPoleWyboru = pole;
    lbOpis->SetItems(p->Wybor);
    // The list is a child of the page, so the field's lower left corner is converted to page
    // coordinates. The list is as wide as the field, but no narrower than 160.
    const QPoint lg = pole->mapTo(pTlo, QPoint(0, pole->height()));
    lbOpis->setGeometry(lg.x(), lg.y(), std::max(pole->width(), 160), lbOpis->height());
    lbOpis->DropDownBelow(lg.y(), pTlo);
    lbOpis->LocateText(TekstPolaEdytora(pole));
    lbOpis->show();
    lbOpis->raise();
    lbOpis->setFocus();
}

void TEdytorStronyEdytor::WybranoZListy() {
    QWidget* pole = fPoleWyboru;
    lbOpis->hide();
    if (!pole) return;
    const std::string t = lbOpis->GetSelectedText();
    if (t != TekstPolaEdytora(pole)) {
        // Marked directly, because the text changes while the list has the focus: on return
        // WejscieDoPola takes the new text as its baseline and no difference would be seen.
        fEdytorZmieniony = true;
        if (auto* e = dynamic_cast<TCustomLurEdit*>(pole)) e->SetText(t);
        else UstawTekstPolaEdytora(pole, t);
        fTekstPola = t;
    }
    pole->setFocus();
}

// ---- The toolbar

TPasekCzcionki TEdytorStronyEdytor::StanPaska() const {
    // Reads the toolbar back into one record. A size that is not a number converts to 0 and, like
    // a negative one, is replaced by 10.
    TPasekCzcionki p;
    p.Nazwa = FromQ(cbFontNames->currentText());
    p.Rozmiar = cbFontSize->currentText().toInt();
    if (p.Rozmiar <= 0) p.Rozmiar = 10;
    p.Kolor = fKolor;
    p.Pogrubiona = btnBold->Down();
    p.Kursywa = btnItalic->Down();
    p.Podkreslona = btnUnderline->Down();
    p.DoLewej = btnLeft->Down();
    p.Centrowanie = btnCenter->Down();
    return p;
}

// Shows a font on the toolbar without counting as the user's change: ZmianaPaska does nothing
// while fWypelnianiePaska is set. Alignment follows Centrowanie alone; DoLewej of the argument is
// not read.
void TEdytorStronyEdytor::UstawPasek(const TPasekCzcionki& p) {
    fWypelnianiePaska = true;
    // A font or size missing from the list is added first, so that it can be selected; a list that
    // cannot be typed into ignores an unknown text.
    if (cbFontNames->findText(ToQ(p.Nazwa)) < 0) cbFontNames->addItem(ToQ(p.Nazwa));
    cbFontNames->setCurrentText(ToQ(p.Nazwa));
    if (cbFontSize->findText(QString::number(p.Rozmiar)) < 0) cbFontSize->addItem(QString::number(p.Rozmiar));
    cbFontSize->setCurrentText(QString::number(p.Rozmiar));
    KolorPrzycisku(p.Kolor);
    btnBold->SetDown(p.Pogrubiona);
    btnItalic->SetDown(p.Kursywa);
    btnUnderline->SetDown(p.Podkreslona);
    btnLeft->SetDown(!p.Centrowanie);
    btnCenter->SetDown(p.Centrowanie);
    fWypelnianiePaska = false;
}

// Keeps the colour in fKolor, which StanPaska reads, and paints the button with it. The caption
// turns black or white as NapisCzarny decides, to stay readable.
void TEdytorStronyEdytor::KolorPrzycisku(std::int32_t kolor) {
    fKolor = kolor;
    btnKolor->SetColor(static_cast<TColor>(kolor));
    QPalette pal = btnKolor->palette();
    pal.setColor(QPalette::ButtonText, ToQColor(NapisCzarny(kolor) ? clBlack : clWhite));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
    btnKolor->setPalette(pal);
}

void TEdytorStronyEdytor::PasekZPola(QWidget* w) {
    TPole* p = Pole(w);
    if (!p || !fBlokEdytowany) return;
    const TCzcionkaBloku& c = p->Opis ? fBlokEdytowany->CzcionkaOpisu : fBlokEdytowany->CzcionkaWartosci;
    UstawPasek(PasekZCzcionki(c));
}

// Applies a font, colour and alignment to a whole field. Wyrownanie 2 means centred; any other
// value is treated as left.
void TEdytorStronyEdytor::UstawCzcionkePola(QWidget* pole, const TCzcionkaBloku& c) {
    const QFont f = CzcionkaQ(c);
    const QColor kolor = ToQColor(static_cast<TColor>(c.Kolor));
    pole->setFont(f);
    QPalette pal = pole->palette();
    pal.setColor(QPalette::Text, kolor);
    pole->setPalette(pal);
    const Qt::Alignment wyr = c.Wyrownanie == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto* e = dynamic_cast<TCustomLurEdit*>(pole)) {
        e->SetAlignment(c.Wyrownanie == 2 ? taCenter : taLeftJustify);
    } else if (auto* r = dynamic_cast<TRWRichEdit*>(pole)) {
        // The selection handler is taken off while the cursor and formats are changed here, so
        // these steps do not look like the user moving the selection. It must be put back as the
        // last step.
        const TNotifyEvent zdarzenie = std::move(r->OnSelectionChange);
        r->OnSelectionChange = nullptr;
        QTextCharFormat cf;
        cf.setFont(f);
        cf.setForeground(kolor);
        r->document()->setDefaultFont(f);
        QTextCursor k(r->document());
        k.select(QTextCursor::Document);
        k.mergeCharFormat(cf);
        QTextBlockFormat bf;
        bf.setAlignment(wyr);
        k.mergeBlockFormat(bf);
        k.setPosition(0);
        r->setTextCursor(k);
        // Merging into the document touches existing characters only; this gives text typed next,
        // also in an empty field, the same look.
        r->setCurrentCharFormat(cf);
        r->OnSelectionChange = zdarzenie;
    } else if (auto* m = dynamic_cast<QPlainTextEdit*>(pole)) {
        QTextOption o = m->document()->defaultTextOption();
        o.setAlignment(wyr);
        m->document()->setDefaultTextOption(o);
    }
}

// An editor with labels first takes the label font, then every editor the value font; the
// toolbar is left showing the value font.
void TEdytorStronyEdytor::WczytajCzcionki() {
    // Needs an open block: fBlokEdytowany is used without a test.
    recBlok& b = *fBlokEdytowany;
    const bool opisy = std::any_of(fPola.begin(), fPola.end(), [](const TPole& p) { return p.Opis; });
    if (opisy) {
        UstawPasek(PasekZCzcionki(b.CzcionkaOpisu));
        for (TPole& p : fPola)
            if (p.Opis) UstawCzcionkePola(p.W, b.CzcionkaOpisu);
    }
    UstawPasek(PasekZCzcionki(b.CzcionkaWartosci));
    // Formatted text carries its own fonts, so the block font must not overwrite them. That holds
    // for comment blocks and for text blocks with stored RTF; a text block whose RTF is empty
    // still gets the value font.
    const bool tekstRtf = (b.Rodzaj == kBlokTekst && !b.TekstRtf.empty()) || b.Rodzaj == kBlokKomentarz;
    for (TPole& p : fPola)
        if (!p.Opis && !(tekstRtf && dynamic_cast<TRWRichEdit*>(p.W))) UstawCzcionkePola(p.W, b.CzcionkaWartosci);
}

// The user's change of a font is a change of the editor, as a typed text is: Anuluj asks, OK
// marks the template, so closing the page asks before the font is lost.
void TEdytorStronyEdytor::ZmianaPaska() {
    if (fWypelnianiePaska || !fBlokEdytowany || !fEdytor) return;
    fEdytorZmieniony = true;
    ZastosujCzcionke();
}

// Carries the toolbar's state into the block and its fields. What it affects depends on the block:
// the selection in formatted text, all labels when a label is active, otherwise the value fields.
void TEdytorStronyEdytor::ZastosujCzcionke() {
    recBlok* b = fBlokEdytowany;
    if (!b || b->Rodzaj == kBlokStempel || b->Rodzaj == kBlokMiejsce) return;
    const TPasekCzcionki pasek = StanPaska();
    QWidget* aktywne = fPoleAktywne;
    TPole* pole = aktywne ? Pole(aktywne) : nullptr;
    // A rich edit is recognised only as the first registered field, so the order of DodajPole
    // calls matters here.
    if (auto* r = dynamic_cast<TRWRichEdit*>(fPola.empty() ? nullptr : fPola.front().W)) {
        if (b->Rodzaj == kBlokTekst || b->Rodzaj == kBlokKomentarz) {
            // Formatted text: the change goes to the selection only.
            QTextCharFormat cf;
            cf.setFontFamilies({ToQ(pasek.Nazwa)});
            cf.setFontPointSize(pasek.Rozmiar);
            cf.setForeground(ToQColor(static_cast<TColor>(pasek.Kolor)));
            cf.setFontWeight(pasek.Pogrubiona ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(pasek.Kursywa);
            cf.setFontUnderline(pasek.Podkreslona);
            r->mergeCurrentCharFormat(cf);
            r->setAlignment(pasek.Centrowanie ? Qt::AlignHCenter : Qt::AlignLeft);
            CzcionkaZPaska(pasek, b->CzcionkaWartosci);
        } else {
            CzcionkaZPaska(pasek, b->CzcionkaWartosci);
            UstawCzcionkePola(r, b->CzcionkaWartosci);
        }
    } else if (pole && pole->Opis) {
        CzcionkaZPaska(pasek, b->CzcionkaOpisu);
        for (TPole& p : fPola)
            if (p.Opis) UstawCzcionkePola(p.W, b->CzcionkaOpisu);
    } else {
        CzcionkaZPaska(pasek, b->CzcionkaWartosci);
        // In these three kinds the new font is shown just in the active value field, while in the
        // others it goes to all value fields. The block's value font is updated either way.
        const bool rozne = b->Rodzaj == kBlokData || b->Rodzaj == kBlokKosztorysant || b->Rodzaj == kBlokCPV;
        for (TPole& p : fPola)
            if (!p.Opis && (!rozne || p.W == aktywne)) UstawCzcionkePola(p.W, b->CzcionkaWartosci);
    }
    // A new font changes the heights the fields need, so the layout follows; then the keyboard
    // returns to the field.
    UlozEdytor();
    if (aktywne) aktywne->setFocus();
}

// ---- Laying out and placing

void TEdytorStronyEdytor::UlozEdytor() {
    TPanelEx* p = PanelEdytora();
    if (!p || !fUklad || fUkladanie) return;
    fUkladanie = true;
    fUklad();
    fUkladanie = false;
    // The block's width follows the panel during editing; its rectangle is written only by
    // ZatwierdzBlok.
    if (fBlokEdytowany) fBlokEdytowany->Szerokosc = p->width();
    PolozPrzyciskiEdycji();
}

// Leaves the page alone when the whole panel is already in view. Otherwise it centres the panel,
// or aligns its top when it is taller than the view.
void TEdytorStronyEdytor::PrzewinDoEdytora() {
    TPanelEx* p = PanelEdytora();
    if (!p) return;
    const int widoczna = Panel3->height();
    const int v = ScrollBar->value();
    if (p->y() >= v && p->geometry().bottom() < v + widoczna) return;
    // With a view of 600 and a panel at 700 that is 100 high, the target is 700 - 250 = 450, which
    // leaves 250 above and below it. The result is then clamped to the scroll bar's range.
    const int cel = p->height() > widoczna ? p->y() : p->y() - (widoczna - p->height()) / 2;
    ScrollBar->setEnabled(true);
    ScrollBar->setValue(std::clamp(cel, ScrollBar->minimum(), ScrollBar->maximum()));
}

void TEdytorStronyEdytor::PolozPrzyciskiEdycji() {
    TPanelEx* p = PanelEdytora();
    if (!p) return;
    const bool wszedzie = fOpisyZmienione && fBlokEdytowany && ZmienWszedzieDlaRodzaju(fBlokEdytowany->Rodzaj);
    cbZmienWszedzie->setVisible(wszedzie);
    btnOk->move(3, 2);
    btnWyjdz->move(btnOk->geometry().right() + 5, 2);
    // Buttons of 62 give 62 + 62 + 7 = 131: OK covers 3 to 64, Cancel 69 to 130, and the check
    // box, when shown, starts at 131.
    int szer = btnOk->width() + btnWyjdz->width() + 7;
    if (wszedzie) {
        cbZmienWszedzie->move(szer, 2);
        szer += cbZmienWszedzie->width() + 7;
    }
    const QRect g = p->geometry();
    // Lines the bar up with the panel's right edge, kept on the page: a panel at 100 that is 300
    // wide puts a bar of 131 at 269. The inner max keeps the upper limit from falling below 0,
    // which std::clamp does not allow.
    const int lewa = std::clamp(g.x() + g.width() - szer, 0, std::max(0, pTlo->width() - szer));
    const int wys = 26;
    // The bar goes above the panel when it would pass the bottom of the view. Unscrolled, with a
    // view of 600, a panel at 500 that is 90 high ends at 590; 590 + 26 exceeds 600, so the bar
    // goes to 474.
    const bool ponad = g.y() + g.height() + wys > ScrollBar->value() + Panel3->height();
    pButtonsEdit->setGeometry(lewa, ponad ? g.y() - wys : g.y() + g.height(), szer, wys);
    pButtonsEdit->show();
    pButtonsEdit->raise();
}

// ---- Opening, OK and Anuluj

void TEdytorStronyEdytor::Edytuj() {
    recBlok* b = d_.Bloki->Zaznaczony();
    if (!b || okno_.EdycjaEdytora() || b->Rodzaj == kBlokStempel || b->Rodzaj == kBlokMiejsce) return;
    TPanelEx* panelBloku = okno_.PanelBlokuEdytora(*b);
    if (!panelBloku) return;
    fEdytorZmieniony = false;
    if (okno_.WstawianieEdytora()) okno_.ZamknijWstawianieEdytora();
    {
        TLockUpdateScope<TLurForm> blokada(forma_);
        // Set before loading, because the layout, the toolbar and the fonts all read the block
        // being edited.
        fBlokEdytowany = b;
        fPola.clear();
        try {
            okno_.WczytajRodzaj(b->Rodzaj);
            if (!fEdytor) throw Exception("brak edytora bloku");
            UlozEdytor();
        } catch (const std::exception&) {
            // The page stays as it was.
            ZamknijEdytor();
            return;
        }
        // The block's own panel is hidden only after the editor was loaded and laid out, so a
        // failure above leaves it visible.
        panelBloku->hide();
        fEdytor->show();
        fEdytor->raise();
        if (fPierwszePole) fPierwszePole->setFocus(Qt::OtherFocusReason);
        PrzewinDoEdytora();
    }
    btnImage->setEnabled(b->Rodzaj == kBlokTekst);
    // Filling the fields may already have marked the labels as changed, so the flag is cleared
    // after loading. PolozPrzyciskiEdycji below then places the bar without the check box.
    fOpisyZmienione = false;
    cbZmienWszedzie->setChecked(false);
    okno_.UkryjBelkeBlokow();
    PolozPrzyciskiEdycji();
    okno_.OdswiezKontrolkiEdytora();
    // AnulujBlok later calls WklejBlok on this block, so its state has to be remembered while
    // nothing has been typed yet.
    d_.Bloki->ZapamietajBlok(*b);
    d_.Bloki->OdswiezPanele(nullptr);
}

// Ends editing without saving; also used when opening fails, with or without a panel.
// fEdytorZmieniony is deliberately not reset, since ZatwierdzBlok still reads it afterwards.
void TEdytorStronyEdytor::ZamknijEdytor() {
    lbOpis->hide();
    pButtonsEdit->hide();
    // The fields and callbacks are dropped before the panel is hidden, so events caused by hiding
    // find nothing to act on.
    fPola.clear();
    fPoleAktywne = nullptr;
    fPierwszePole = nullptr;
    fPoleWyboru = nullptr;
    fUklad = nullptr;
    fZapisz = nullptr;
    fBlokEdytowany = nullptr;
    if (QWidget* e = fEdytor) {
        e->removeEventFilter(fFiltrPol);
        e->hide();
        // Deletion waits for the event loop, because closing can be started from an event of one
        // of the panel's own fields.
        e->deleteLater();
    }
    fEdytor = nullptr;
    forma_.hb->SetTextCenter({});
}

void TEdytorStronyEdytor::ZatwierdzBlok() {
    if (!fEdytor || !fBlokEdytowany) return;
    // The OK button does not take the focus, so the active field may not have had its focus-out
    // event; its last change is collected here.
    WyjscieZPola();
    // The reference is taken now because ZamknijEdytor clears fBlokEdytowany, while the block is
    // still needed below.
    recBlok& b = *fBlokEdytowany;
    const QRect g = fEdytor->geometry();
    // Right and bottom are position plus size, one past the last pixel, unlike QRect::right() and
    // bottom(). A panel at 10 that is 200 wide gives 10 and 210.
    b.Prostokat = {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    b.Szerokosc = g.width();
    if (fZapisz) fZapisz();
    ZamknijEdytor();
    d_.Bloki->RysujBlok(d_.Bloki->IndeksBloku(&b), false);
    if (TPanelEx* p = okno_.PanelBlokuEdytora(b)) {
        p->setGeometry(b.Prostokat.Left, b.Prostokat.Top, b.Szerokosc, b.Wysokosc);
        p->show();
    }
    // Once confirmed, the block is no longer one that AnulujBlok would remove.
    b.BrakDanychBloku = false;
    d_.Bloki->OdznaczWszystkie();
    b.Zaznaczony = true;
    okno_.UstawBelkeEdytora();
    d_.Bloki->UstalProstokaty();
    // The edited block may have grown over its neighbours; the rectangles are settled first, and
    // blocks are pushed apart only when there is a collision.
    if (d_.Bloki->Koliduje(b.Prostokat, &b)) d_.Bloki->Rozsun(&b);
    d_.Bloki->OdswiezPanele(nullptr);
    if (fEdytorZmieniony) okno_.ZmianaEdytora();
    okno_.WlaczWstawianieEdytora();
    okno_.OdswiezKontrolkiEdytora();
    fTekstPola.clear();
    if (TPanelEx* p = okno_.PanelBlokuEdytora(b)) p->setFocus(Qt::OtherFocusReason);
}

// Asks only when something changed. Yes confirms the block, No restores it, and any other answer
// keeps the editor open with the focus back in the field.
void TEdytorStronyEdytor::AnulujBlok() {
    if (!fEdytor || !fBlokEdytowany) return;
    WyjscieZPola();
    if (fEdytorZmieniony) {
        const int r = PokazOkienko("Na pewno?", "Dane zostały zmienione.\rCzy je zachować?"_cp, mbQuestion,
                                   mbTak | mbNie | mbAnuluj);
        if (r == mrTak) {
            ZatwierdzBlok();
            // ZatwierdzBlok has already reported the change by then, so the flag can be cleared.
            fEdytorZmieniony = false;
            return;
        }
        if (r != mrNie) {
            if (QWidget* w = fPoleAktywne) w->setFocus();
            return;
        }
    }
    recBlok& b = *fBlokEdytowany;
    d_.Bloki->WklejBlok(b);
    ZamknijEdytor();
    // A block still carrying this flag was not confirmed with OK, so cancelling removes it from
    // the page. Its reference must not be used after that call, which is why the block bar is set
    // in the other branch.
    if (b.BrakDanychBloku) {
        okno_.UsunBlokEdytora(b);
    } else {
        if (TPanelEx* p = okno_.PanelBlokuEdytora(b)) {
            p->show();
            p->setFocus(Qt::OtherFocusReason);
        }
        okno_.UstawBelkeEdytora();
    }
    d_.Bloki->OdswiezPanele(nullptr);
    okno_.WlaczWstawianieEdytora();
    okno_.OdswiezKontrolkiEdytora();
}

}  // namespace lurax
