/*
 * Shows the estimate tree as a scrolled list of rows of one height and turns keys and mouse into
 * selection, expansion and marking. The rows, the selection and the marks live in `dane_`; the
 * code here keeps the scroll bar and the viewport in step with them and raises the owner's events.
 * The scroll bar counts rows, not pixels, so its value is the index of the first row shown. A
 * reader thread reports on nodes through queued calls, which check the generation of the rows
 * before they touch a node. `ladowanie_` and `czyszczenie_` silence selection, expansion and
 * scrolling events while they are set.
 */
#include "estimate/qt/kostree/KosTree.h"

#include "catalogs/zbInne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "ui/rtf/RtfRoutines.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/VclColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <cstdio>
#include <cxxabi.h>
#include <typeinfo>

namespace lurax {

namespace {

// The name without its namespace: `std::out_of_range` gives `out_of_range`. When demangling fails
// the raw type name is used instead. The demangler allocates its result with malloc, hence `free`,
// which also accepts null.
std::string NazwaKlasy(const std::exception& e) {
    int status = 0;
    char* n = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && n ? n : typeid(e).name();
    std::free(n);
    const auto p = s.rfind("::");
    return p == std::string::npos ? s : s.substr(p + 2);
}

}  // namespace

TKosTree::TKosTree(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One step is one row, as the bar's range is in rows.
    verticalScrollBar()->setSingleStep(1);
    ColorUnfocusedSelected = color_;
    dane_.OnProgress = [this](int n) {
        if (OnProgress) OnProgress(n);
    };
    czytnik_ = std::make_unique<TKTDataThread>(dane_);
    czytnik_->RtfNaTekst = [](std::string_view rtf) { return RtfNaTekst(rtf); };
    // The reader never touches the rows: its report reaches the tree as a queued call, which
    // Qt drops when the tree is gone first.
    czytnik_->OnNodeUpdate = [this](TKTNode* node, int flagi) {
        // Copied now, while the node is being reported: the raw pointer may be dead when the
        // queued call runs, and this number is what tells.
        const std::uint64_t pokolenie = node->Pokolenie;
        QMetaObject::invokeMethod(
            this, [this, node, flagi, pokolenie] { wmNodeUpdate(node, flagi, pokolenie); }, Qt::QueuedConnection);
    };
    dane_.UstawCzytnik(czytnik_.get());
}

// The thread is stopped while the tree is still whole, since its callbacks capture `this`.
TKosTree::~TKosTree() {
    // A search job that still holds nodes finds no reader from here on.
    czytnik_->StopWatku();
    dane_.UstawCzytnik(nullptr);
}

// ---------------------------------------------------------------- reader's reports

void TKosTree::wmNodeUpdate(TKTNode* node, int flagi, std::uint64_t pokolenie) {
    // Two kinds of report come here. Without `kKTSamodzielny` the rows stay as they are and at
    // most three of them are repainted: the node's, its parent's and its grandparent's. With it
    // the set of rows may change, so the scroll position is noted before the update and restored
    // after it.
    try {
        // The generation is compared first: when it differs the node may no longer exist, so it
        // must not be dereferenced before this test.
        if (pokolenie != dane_.Pokolenie() || !node->Item) return;
        if (!(flagi & kKTSamodzielny)) {
            OdswiezWezel(node);
            if (flagi & kKTNazwaRodzica) OdswiezWezel(node->Rodzic());
            if ((flagi & kKTNazwaDziadka) && node->Rodzic()) OdswiezWezel(node->Rodzic()->Rodzic());
            return;
        }
        // The view stays put: a selected row below the top keeps its height in the window,
        // otherwise the first visible row (or the next one still there) stays first.
        QScrollBar* sb = verticalScrollBar();
        const auto& przed = dane_.Widoczne();
        const int gora = sb->value();
        const int wybrany = dane_.Wybrany() ? dane_.IndeksWidocznego(dane_.Wybrany()) : -1;
        // With the top at 10 and the selection at 14 this is 4; if the update moves the selected
        // row to 20, the bar goes to 16. A selection at the top, above it or missing gives -1 and
        // the first visible rows decide.
        const int wysokosc = wybrany > gora ? wybrany - gora : -1;
        std::vector<TKTElement*> zGory;
        // At most three candidates, from the top row down. When the update removes all three, the
        // bar stays where the new range leaves it.
        for (std::size_t i = static_cast<std::size_t>(std::max(gora, 0)); i < przed.size() && zGory.size() < 3; ++i)
            zGory.push_back(przed[i]);
        TKTElement* wybranyEl = dane_.Wybrany();
        std::vector<TKTElement*> usuwane;
        const auto staryUsuwanie = dane_.OnUsuwanie;
        // For the length of the update the removal callback also collects the removed elements.
        // Those pointers may be dead afterwards, so they are compared with `zGory` and not
        // dereferenced. The previous callback still runs.
        dane_.OnUsuwanie = [&](TKTElement* e) {
            usuwane.push_back(e);
            if (staryUsuwanie) staryUsuwanie(e);
        };
        // Puts the previous callback back even when the update throws; otherwise `dane_` would
        // keep a lambda that refers to locals already gone.
        struct TPrzywroc {
            TKosTreeDane& d;
            std::function<void(TKTElement*)> f;
            ~TPrzywroc() { d.OnUsuwanie = std::move(f); }
        } przywroc{dane_, staryUsuwanie};
        dane_.AktualizacjaWezla(node, flagi, pokolenie);
        // The range has to fit the new number of rows first, because `setValue` clamps to it.
        UstawPaski();
        if (wysokosc > 0 && dane_.Wybrany() == wybranyEl) {
            sb->setValue(dane_.IndeksWidocznego(wybranyEl) - wysokosc);
        } else {
            for (TKTElement* e : zGory) {
                if (std::find(usuwane.begin(), usuwane.end(), e) != usuwane.end()) continue;
                sb->setValue(dane_.IndeksWidocznego(e));
                break;
            }
        }
        viewport()->update();
    } catch (const std::exception& e) {
        // The call comes from the event queue, where no caller could handle the exception, so it
        // ends in the log.
        DebugLog("TKosTree.wmNodeUpdate - " + TekstWyjatku(e));
    }
}

// Repaints one row if it is in view. Null and a node without a row are accepted, so callers pass a
// parent without checking it.
void TKosTree::OdswiezWezel(TKTNode* node) {
    if (!node || !node->Item) return;
    const QRect r = ProstokatWiersza(node->Item);
    if (!r.isEmpty() && r.intersects(viewport()->rect())) viewport()->update(r);
}

void TKosTree::SetBorderColor(TColor c) {
    borderColor_ = c;
    // Colour 0 means no frame. `BorderSingle` is read only here, so in this code a change of it
    // shows at the next call.
    const bool ramka = BorderSingle && c != 0;
    setFrameStyle(ramka ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    if (ramka) {
        // A plain QFrame box is drawn in the palette's WindowText colour, so the border colour
        // goes there.
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, ToQColor(c));
        setPalette(pal);
        setLineWidth(1);
    }
}

void TKosTree::SetTyp(TKosTreeType typ) {
    // Setting the same type again keeps the rows; a different one empties the tree and marks it as
    // not loaded.
    if (typ == dane_.Typ) return;
    Clear();
    dane_.Typ = typ;
    dane_.Wczytane = false;
    uklad_.Slownik = typ == TKosTreeType::kttSlownik;
}

void TKosTree::SetSlownik(TZbSlownik* slownik) {
    // The tree owns the adapter and `zrodla_` holds a bare pointer to it. The assignment frees the
    // old adapter, so the pointer has to be renewed right after; a null dictionary clears both.
    slownik_ = slownik ? std::make_unique<TKTSlownikZb>(*slownik) : nullptr;
    zrodla_.Slownik = slownik_.get();
}

void TKosTree::Odrysuj() {
    UstawPaski();
    viewport()->update();
}

void TKosTree::UstawPaski() {
    const int wiersze = static_cast<int>(dane_.Widoczne().size());
    // Whole rows that fit, at least 1 even when the window is lower than a row. With 100 rows and
    // room for 20 the range is 0 to 80; when all the rows fit it is 0 to 0.
    const int strona = std::max(1, viewport()->height() / kWysokoscWiersza);
    verticalScrollBar()->setPageStep(strona);
    verticalScrollBar()->setRange(0, std::max(0, wiersze - strona));
}

// ---------------------------------------------------------------- operations

void TKosTree::Odswiez() {
    TBusyCursorScope busy;
    // Until this is cleared `GetWybrany` returns null, so an owner called during the load sees no
    // selection.
    ladowanie_ = true;
    // Runs also when the load throws: without it the tree would stay silent and with its updates
    // switched off.
    struct TKoniec {
        TKosTree& t;
        ~TKoniec() {
            t.ladowanie_ = false;
            t.setUpdatesEnabled(true);
            t.Odrysuj();
        }
    } koniec{*this};
    setUpdatesEnabled(false);
    WczytajZrodlo(dane_, zrodla_);
    ladowanie_ = false;
    PokazWybrany();
}

void TKosTree::Clear() {
    // Set around the removal alone, so that nothing called from it can reach, through
    // `GetWybrany`, an element on its way out.
    czyszczenie_ = true;
    dane_.Clear();
    czyszczenie_ = false;
    verticalScrollBar()->setValue(0);
    Odrysuj();
}

void TKosTree::KopiujUstawienia(const TKosTree& inny) {
    SetTyp(inny.Typ());
    SetKatalog(inny.Katalog());
}

std::string TKosTree::GetSymbol() const {
    const TKTNode* n = GetWybrany();
    return n ? n->Symbol : std::string();
}

// 0 also stands for no selection.
std::uint8_t TKosTree::GetRodzaj() const {
    const TKTNode* n = GetWybrany();
    return n ? n->Rodzaj.load() : 0;
}

TKTNode* TKosTree::GetWybrany() const {
    if (ladowanie_ || czyszczenie_ || !dane_.Wybrany()) return nullptr;
    return dane_.Wybrany()->Wezel;
}

// A selection made by the program: `OnChanging` is not asked, but `OnChange` follows if the
// selection has moved. `Wybierz` is the path that can be refused.
bool TKosTree::UstawSymbol(const std::string& tekst) {
    TKTElement* przed = dane_.Wybrany();
    const bool wynik = dane_.UstawSymbol(tekst);
    ZmianaWyboru(przed);
    return wynik;
}

bool TKosTree::NastepnyRodzaju(TRodzajeWezlow rodzaje) {
    TKTElement* przed = dane_.Wybrany();
    const bool wynik = dane_.NastepnyRodzaju(rodzaje);
    ZmianaWyboru(przed);
    return wynik;
}

void TKosTree::ZaznaczWszystkie(bool stan) {
    dane_.ZaznaczWszystkie(stan);
    viewport()->update();
}

void TKosTree::Wybierz(TKTElement* item) {
    TKTElement* przed = dane_.Wybrany();
    // While loading every change is allowed and none is reported.
    if (item != przed && !ladowanie_ && OnChanging && !OnChanging(this, item)) return;
    dane_.Wybierz(item);
    ZmianaWyboru(przed);
}

// Called after the selection was set in `dane_`, with the selection from before. The bar's range
// is renewed first, because the change may have opened branches and `PokazWybrany` can scroll only
// within the range. `OnChange` comes last, when the view already agrees with the data.
void TKosTree::ZmianaWyboru(TKTElement* przed) {
    UstawPaski();
    PokazWybrany();
    viewport()->update();
    if (przed != dane_.Wybrany() && !ladowanie_ && OnChange) OnChange(this);
}

void TKosTree::RozwinZwinWszystko() {
    // The present state gives the direction: with everything closed all branches open, otherwise
    // all close.
    const bool rozwin = dane_.WszystkieZwiniete();
    dane_.RozwinWszystko(rozwin);
    // A selection inside a closed branch moves up to its top-level row, as when the branch
    // is closed by hand: a hidden row would take the next Enter.
    TKTElement* przed = dane_.Wybrany();
    TKTElement* gora = przed;
    while (gora && gora->Rodzic) gora = gora->Rodzic;
    if (!rozwin && gora != przed) dane_.Wybierz(gora);
    ZmianaWyboru(przed);
    // One event stands for the whole operation, raised for the top-level row of the selection;
    // without a selection there is none. `OnExpanding` and `OnCollapsing` are not asked.
    if (ladowanie_ || czyszczenie_ || !gora) return;
    if (rozwin && OnExpanded) OnExpanded(this, gora);
    if (!rozwin && OnCollapsed) OnCollapsed(this, gora);
}

// Scrolls as little as possible. With the top at 10 and 20 rows to a page, row 5 becomes the first
// row, while row 35 moves the top to 16 and is the last whole row.
void TKosTree::PokazWybrany() {
    const int i = dane_.Wybrany() ? dane_.IndeksWidocznego(dane_.Wybrany()) : -1;
    if (i < 0) return;
    QScrollBar* sb = verticalScrollBar();
    const int strona = std::max(1, viewport()->height() / kWysokoscWiersza);
    if (i < sb->value()) sb->setValue(i);
    else if (i >= sb->value() + strona) sb->setValue(i - strona + 1);
}

TKosTreeUklad TKosTree::Uklad() const {
    TKosTreeUklad u = uklad_;
    // The visible scroll bar is added back to the width, so the columns do not jump when the bar
    // appears or goes away.
    u.Szerokosc = viewport()->width() + (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    u.PasekPrzewijania = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return u;
}

TKosTreeKolumny TKosTree::ObliczKolumny(const TKTElement* item) const {
    return Uklad().ObliczKolumny(item ? item->Poziom() : 0, item ? item->Wezel->Rodzaj.load() : 0);
}

TKTElement* TKosTree::ElementW(int y) const {
    // Tested before the division, which rounds toward zero: a y just above the viewport would
    // otherwise hit the first row shown.
    if (y < 0) return nullptr;
    const auto& w = dane_.Widoczne();
    const std::size_t i = static_cast<std::size_t>(y / kWysokoscWiersza + verticalScrollBar()->value());
    return i < w.size() ? w[i] : nullptr;
}

// Empty for a row hidden in a closed branch. A row that is merely scrolled away gets a rectangle
// outside the viewport, so callers test for the overlap themselves.
QRect TKosTree::ProstokatWiersza(const TKTElement* item) const {
    const int i = dane_.IndeksWidocznego(item);
    if (i < 0) return {};
    return QRect(0, (i - verticalScrollBar()->value()) * kWysokoscWiersza, viewport()->width(), kWysokoscWiersza);
}

int TKosTree::HitTest(int x, int y) const {
    const TKTElement* e = ElementW(y);
    return Uklad().HitTest(x, e != nullptr, e ? e->Poziom() : 0, e ? e->Wezel->Rodzaj.load() : 0);
}

// ---------------------------------------------------------------- marking

bool TKosTree::ZacznijZaznaczanie() {
    // The owner accepts by setting `Zaznaczanie` in its handler; if it is still false afterwards,
    // the start was declined.
    if (!Zaznaczanie && OnStartZaznacz) OnStartZaznacz(this);
    return Zaznaczanie;
}

void TKosTree::Przelacz(TKTElement* e) {
    if (!e || !ZacznijZaznaczanie()) return;
    // The owner may refuse here, and then neither the mark nor `OnChecked` follows.
    if (OnChecking && !OnChecking(this, e)) return;
    dane_.Przelacz(e);
    if (OnChecked) OnChecked(this, e);
    viewport()->update();
}

void TKosTree::PrzelaczRozwiniecie(TKTElement* e) {
    if (e->Dzieci.empty()) return;
    const bool cichy = ladowanie_ || czyszczenie_;
    // Chosen by the state before the change: an open branch asks `OnCollapsing`, a closed one
    // `OnExpanding`. Below `Rozwin` the same flag already holds the new state, which picks the
    // event to report.
    const TKTAllowEvent& pytanie = e->Rozwiniety ? OnCollapsing : OnExpanding;
    if (!cichy && pytanie && !pytanie(this, e)) return;
    dane_.Rozwin(e, !e->Rozwiniety);
    if (!cichy && e->Rozwiniety && OnExpanded) OnExpanded(this, e);
    if (!cichy && !e->Rozwiniety && OnCollapsed) OnCollapsed(this, e);
    // A selection inside a closed branch moves up to the branch.
    for (TKTElement* s = dane_.Wybrany(); s; s = s->Rodzic)
        if (s->Rodzic == e && !e->Rozwiniety) {
            dane_.Wybierz(e);
            break;
        }
    Odrysuj();
}

// ---------------------------------------------------------------- events

bool TKosTree::event(QEvent* e) {
    // Tab belongs to the tree (its owner handles it), not to the focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    // Other exceptions are wrapped with the event's number, the class and the text; the two types
    // above the last handler pass through unchanged.
    try {
        return QAbstractScrollArea::event(e);
    } catch (const EAbort&) {
        throw;
    } catch (const ESafeException&) {
        // A message for the user, raised by an owner's key handler ("Nie zaznaczono żadnego
        // kosztorysu !"): wrapped, it would come as an error report instead of its plain box.
        throw;
    } catch (const std::exception& ex) {
        char num[16];
        // The number is in hex after the dollar sign: a key press, type 6, reads `msg=$6`.
        std::snprintf(num, sizeof num, "%x", static_cast<unsigned>(e->type()));
        throw Exception("Błąd w TKosTree.WndProc, msg=$"_cp + num + "\r" + NazwaKlasy(ex) + "\r" + TekstWyjatku(ex));
    }
}

void TKosTree::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    const TShiftState shift = ShiftStateOf(e->modifiers());
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // The handler swallows a key by setting it to 0; then there is no navigation and no
    // `OnKeyPress`. A key it replaces with another goes on to `Klawisz`, while the character below
    // still comes from the original event.
    if (key == 0) return;
    Klawisz(key, e->modifiers());
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && OnKeyPress) {
        char c = static_cast<char>(e->text().at(0).toLatin1());
        OnKeyPress(this, c);
    }
}

void TKosTree::Klawisz(int key, Qt::KeyboardModifiers mods) {
    // The keypad flag is masked out, so keys of the numeric pad count as unmodified. The asterisk
    // asks for that flag separately: the one on the main keyboard does not open or close the tree.
    const bool bezModyfikatorow = (mods & ~Qt::KeypadModifier) == Qt::NoModifier;
    TKTElement* w = dane_.Wybrany();
    if (key == Qt::Key_Asterisk && (mods & Qt::KeypadModifier) && bezModyfikatorow && w) {
        RozwinZwinWszystko();
        return;
    }
    if (key == Qt::Key_Insert && bezModyfikatorow && w) {
        // A declined start of marking leaves the selection where it is too.
        if (!ZacznijZaznaczanie()) return;
        Przelacz(w);
        // Moves on to the next row, so repeated Insert marks one row after another.
        Nawigacja(Qt::Key_Down);
        return;
    }
    if (key == Qt::Key_Space && bezModyfikatorow && WyswietlIkonke() && OnIkonkaClick) {
        // The hint over the information icon offers the space bar as well as the click.
        if (const TKTNode* n = GetWybrany(); n && n->JestKosztorysem()) OnIkonkaClick(this);
        // With the icon shown the space bar is used up here, even on a row that is not an
        // estimate.
        return;
    }
    Nawigacja(key);
    // Every other character is swallowed: the tree has no incremental search.
}

void TKosTree::Nawigacja(int key) {
    const auto& v = dane_.Widoczne();
    if (v.empty()) return;
    TKTElement* w = dane_.Wybrany();
    // -1 without a selection, which makes Down and Up both land on row 0.
    const int i = w ? dane_.IndeksWidocznego(w) : -1;
    const int n = static_cast<int>(v.size());
    const int strona = std::max(1, viewport()->height() / kWysokoscWiersza);
    int cel = -1;
    switch (key) {
        case Qt::Key_Down: cel = std::min(i + 1, n - 1); break;
        case Qt::Key_Up: cel = std::max(i - 1, 0); break;
        case Qt::Key_PageDown: cel = std::min(i + strona, n - 1); break;
        case Qt::Key_PageUp: cel = std::max(i - strona, 0); break;
        case Qt::Key_Home: cel = 0; break;
        case Qt::Key_End: cel = n - 1; break;
        // The first press opens a closed branch, the next moves to its first child, which stands
        // right below it. Left does the reverse: it closes the branch, then goes to the parent.
        case Qt::Key_Right:
            if (w && !w->Dzieci.empty() && !w->Rozwiniety) PrzelaczRozwiniecie(w);
            else if (w && !w->Dzieci.empty()) cel = i + 1;
            break;
        case Qt::Key_Left:
            if (w && w->Rozwiniety) PrzelaczRozwiniecie(w);
            else if (w && w->Rodzic) cel = dane_.IndeksWidocznego(w->Rodzic);
            break;
        case Qt::Key_Plus:
            if (w && !w->Rozwiniety) PrzelaczRozwiniecie(w);
            break;
        case Qt::Key_Minus:
            if (w && w->Rozwiniety) PrzelaczRozwiniecie(w);
            break;
        default: break;
    }
    // Keys that only open or close a branch leave `cel` at -1, and the selection is not set from
    // here.
    if (cel >= 0) Wybierz(dane_.Widoczne()[static_cast<std::size_t>(cel)]);
}

void TKosTree::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const QPoint p = e->position().toPoint();
    // The owner hears of the press first and the row is looked up afterwards, so a handler that
    // scrolls or reloads does not leave a stale element here.
    if (OnMouseDown) OnMouseDown(this, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
    TKTElement* el = ElementW(p.y());
    if (e->button() == Qt::LeftButton) {
        // Remembered also for a press outside the rows; the release compares its own part with it.
        czescWcisnieta_ = HitTest(p.x(), p.y());
        if (!el) return;
        if (czescWcisnieta_ == kCzescPlus) {
            PrzelaczRozwiniecie(el);
            return;
        }
        Wybierz(el);
    } else if (e->button() == Qt::RightButton && el) {
        TKTElement* dawny = dane_.Wybrany();
        const bool stan = el->Zaznaczony;
        // Shift with the right button, once marking is on, gives the range from the former
        // selection to the clicked row the state opposite to the clicked row's. Both values are
        // read above, before `Wybierz` moves the selection.
        if ((e->modifiers() & Qt::ShiftModifier) && Zaznaczanie) {
            Wybierz(el);
            dane_.ZaznaczZakres(dawny, el, !stan);
            viewport()->update();
            return;
        }
        Wybierz(el);
        Przelacz(el);
        // Only when this click put the mark on; after a refusal or an unmarking the branch stays
        // as it was.
        if (el->Zaznaczony && !stan) {
            dane_.RozwinCalosc(el);
            UstawPaski();
            // The marked branch is shown whole as far as the window allows.
            TKTElement* ostatni = el;
            while (!ostatni->Dzieci.empty() && ostatni->Rozwiniety) ostatni = ostatni->Dzieci.back();
            const int i = dane_.IndeksWidocznego(ostatni);
            const int strona = std::max(1, viewport()->height() / kWysokoscWiersza);
            // The marked row itself must stay in view. With 20 rows to a page, the row at 12 and
            // its last descendant at 40, the end alone would ask for 21; the smaller 12 puts the
            // marked row at the top.
            if (i >= verticalScrollBar()->value() + strona)
                verticalScrollBar()->setValue(std::min(i - strona + 1, dane_.IndeksWidocznego(el)));
            viewport()->update();
        }
    }
}

void TKosTree::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OnMouseUp) OnMouseUp(this, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
    if (e->button() != Qt::LeftButton) return;
    const int czesc = HitTest(p.x(), p.y());
    const int wcisnieta = czescWcisnieta_;
    // Cleared before the comparison, so a press serves one release. A click counts when both fall
    // on the same part.
    czescWcisnieta_ = kCzescBrak;
    if (czesc != wcisnieta) return;
    if (czesc == kCzescIkonka && OnIkonkaClick) OnIkonkaClick(this);
    if (czesc == kCzescLewy && OnMyLeftClick) OnMyLeftClick(this);
    if (czesc == kCzescPrawy && OnMyRightClick) OnMyRightClick(this);
}

// Qt sends this in place of the second press, and the base class is not called, so a double click
// does not toggle a branch twice. The release after it finds `kCzescBrak` and raises no click.
void TKosTree::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (OnDblClick) OnDblClick(this);
    // Enter goes to the owner's handler alone; `Klawisz` does not see it and the returned key is
    // not used.
    if (DblClickEnter) {
        int key = Qt::Key_Return;
        if (OnKeyDown) OnKeyDown(this, key, ShiftStateOf(e->modifiers()));
    }
}

void TKosTree::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TKosTree::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // A new height changes how many whole rows fit, and with it the page step and the range.
    UstawPaski();
}

void TKosTree::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
    if (OnEnter) OnEnter(this);
}

void TKosTree::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
    if (OnExit) OnExit(this);
}

// `dy` is in rows, as the bar is, so it cannot serve as a pixel shift; the whole viewport is
// repainted instead.
void TKosTree::scrollContentsBy(int, int dy) {
    viewport()->update();
    if (dy != 0 && !ladowanie_ && !czyszczenie_ && OnScrolling) OnScrolling(this);
}

}  // namespace lurax
