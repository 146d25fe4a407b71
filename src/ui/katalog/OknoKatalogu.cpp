// The kit of the catalogue windows: key grammar, service chords, picker protocol, idle level
// loader and the delete question.
#include "ui/katalog/OknoKatalogu.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/PytaniePrzyWierszu.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QCloseEvent>
#include <QTimer>

namespace lurax {

// ------------------------------------------------------------------------------ key grammar
void TKlawiszeKatalogu::Dodaj(int key, std::vector<QWidget*> gdzie, TLurBtn* przycisk, TShiftState shift) {
    // Entries are matched in the order they were added, and the first match ends the search, so of
    // two entries with the same key, modifiers and controls the earlier one wins.
    TWpis w{key, shift, {}, przycisk, {}};
    for (QWidget* g : gdzie) w.Gdzie.emplace_back(g);
    wpisy_.push_back(std::move(w));
}

void TKlawiszeKatalogu::Dodaj(int key, std::vector<QWidget*> gdzie, std::function<void()> akcja, TShiftState shift) {
    TWpis w{key, shift, {}, nullptr, std::move(akcja)};
    for (QWidget* g : gdzie) w.Gdzie.emplace_back(g);
    wpisy_.push_back(std::move(w));
}

// The pointers are guarded and turn null when a control is destroyed, so an entry whose controls
// are gone simply stops matching. A null focus matches nothing.
bool TKlawiszeKatalogu::W(const std::vector<QPointer<QWidget>>& gdzie, QWidget* fokus) {
    for (const QPointer<QWidget>& g : gdzie)
        if (g && fokus && (g == fokus || g->isAncestorOf(fokus))) return true;
    return false;
}

// Two passes: first an entry with exactly these modifiers, then the swallowing of grid chords.
// With only a plain Backspace entry, Ctrl+Backspace in a grid finds nothing in the first pass,
// matches by key alone in the second and returns true with no action run; Shift+Backspace returns
// false and stays the grid's.
bool TKlawiszeKatalogu::Obsluz(QWidget* fokus, int key, TShiftState shift) const {
    const TShiftState mod = shift & (ssShift | ssCtrl | ssAlt);
    for (const TWpis& w : wpisy_) {
        if (w.Key != key || w.Shift != mod || !W(w.Gdzie, fokus)) continue;
        if (w.Przycisk) w.Przycisk->PerformClick();
        else if (w.Akcja) w.Akcja();
        return true;
    }
    if (!(mod & (ssCtrl | ssAlt))) return false;
    // The grids are stored as plain pointers, so they must still exist whenever a key under Ctrl
    // or Alt gets this far.
    std::vector<QPointer<QWidget>> siatki(siatki_.begin(), siatki_.end());
    if (!W(siatki, fokus)) return false;
    // A grid key under Ctrl or Alt does nothing, but the grid must not act on it either.
    for (const TWpis& w : wpisy_)
        if (w.Key == key && W(siatki, fokus)) return true;
    return false;
}

// ------------------------------------------------------------------------------ service chords
bool TAkordySerwisowe::AkordEdycji(int key, TShiftState shift) {
    return key == Qt::Key_F9 && (shift & (ssShift | ssCtrl | ssAlt)) == ssCtrl;
}

// From both levels off, Ctrl+S then Ctrl+F12 turns both on, and a lone Ctrl+F12 after that turns
// both off.
int TAkordySerwisowe::Klawisz(int key, TShiftState shift) {
    const TShiftState mod = shift & (ssShift | ssCtrl | ssAlt);
    if (mod == ssCtrl && key == Qt::Key_S) {
        prefiks_ = true;
        return -1;
    }
    const bool poPrefiksie = prefiks_;
    // Ctrl may be let go and pressed again between S and F12, and that press arrives as a key of
    // its own, so it must not clear the prefix. Another key does clear it.
    if (key != Qt::Key_Control) prefiks_ = false;
    if (mod != ssCtrl || key != Qt::Key_F12) return 0;
    TCustomLurEdit::DoBeep();
    if (poPrefiksie) {
        // The second level is never on without the first: switching the second on brings the first
        // along, and switching the first off below drops the second.
        poziom2_ = !poziom2_;
        if (poziom2_) poziom1_ = true;
        return 2;
    }
    poziom1_ = !poziom1_;
    if (!poziom1_) poziom2_ = false;
    return 1;
}

// ------------------------------------------------------------------------------ picker protocol
TOknoKatalogu::~TOknoKatalogu() {
    // The derived part is already gone here, so KolumnyCen() would give the base's empty list.
    // That is why a window with price columns has to make this call in its own destructor; the
    // flag then turns this one into nothing.
    ZakonczWybor();
    if (PoZamknieciu) Wywolaj([this] { PoZamknieciu(PoZamknieciuDane, this); });
}

void TOknoKatalogu::closeEvent(QCloseEvent* e) {
    TLurForm::closeEvent(e);
    // The base class may refuse to close; the keys are held only for a window that really goes and
    // has someone to report to.
    if (e->isAccepted() && (PoWyborze || PoZamknieciu)) KlawiszeDoZamkniecia(this);
}

// The callbacks run from destructors, where an escaping exception would end the program. Each has
// its own call, so a failure in one does not skip the next.
void TOknoKatalogu::Wywolaj(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

void TOknoKatalogu::ZakonczWybor() {
    if (poWyborzeWywolane_) return;
    // Set before the callbacks run, so a call made from inside one of them does not report twice.
    poWyborzeWywolane_ = true;
    // A window left without a choice after a correction skips PoWyborze but still runs PoZmianie
    // and hands back its price columns.
    if (PoWyborze && CzyWybrano) Wywolaj([this] { PoWyborze(this); });
    if (PoZmianie && (CzyWybrano || Zmieniono)) Wywolaj([this] { PoZmianie(this); });
    if (ZapamietajKolumnyCen) Wywolaj([this] { ZapamietajKolumnyCen(KolumnyCen()); });
}

void TOknoKatalogu::DodajSiatke(TGridHeader* header, QWidget* grid) { siatki_.emplace_back(header, grid); }

void TOknoKatalogu::UstawKolory(const std::string& schemat, TColor ikona) {
    schemat_ = schemat;
    // Only the grids registered so far are coloured, so DodajSiatke must come before this call.
    // The scheme's name is kept even when no colouring service is set.
    if (const auto& ustaw = LurFormServices().UstawKoloryGrida)
        for (auto& [header, grid] : siatki_) ustaw(header.data(), grid.data(), schemat);
    if (pCapIkona) pCapIkona->SetColor(ikona);
}

void TOknoKatalogu::Wybierz(const std::string& symbol) {
    // The result is stored before close(), because closing can lead to the callbacks that read it.
    SymbolWybrany = symbol;
    CzyWybrano = true;
    close();
}

// ------------------------------------------------------------------------------ idle loader
namespace {
// One switch shared by all loaders; it holds back only the timers, not direct calls of Krok().
bool g_wstrzymane = false;
}

TLadowaczListy::TLadowaczListy(std::function<bool()> krok) : krok_(std::move(krok)), timer_(new QTimer) {
    timer_->setInterval(0);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (!g_wstrzymane) Krok();
    });
}

TLadowaczListy::~TLadowaczListy() { delete timer_; }

void TLadowaczListy::WstrzymajCzasomierze(bool on) { g_wstrzymane = on; }

void TLadowaczListy::Start(bool kompletna) {
    ++start_;
    kompletna_ = kompletna;
    if (kompletna_) timer_->stop();
    else timer_->start();
}

// Leaves the list marked as it was, so an incomplete one can still be stepped by hand.
void TLadowaczListy::Stop() { timer_->stop(); }

bool TLadowaczListy::Krok() {
    if (kompletna_) return false;
    bool dalej = false;
    // The step may itself call Start() for another level. Its result then belongs to the abandoned
    // list and must not mark the new one complete, which the changed counter reveals.
    const int start = start_;
    try {
        dalej = krok_();
    } catch (...) {
        // A failed list counts as complete, otherwise the timer would raise the same failure again
        // and again. Only a new Start() resumes loading.
        kompletna_ = true;
        timer_->stop();
        throw;
    }
    // The last step may have moved the window to another level, whose list starts empty.
    if (start_ != start) return !kompletna_;
    if (!dalej) {
        kompletna_ = true;
        timer_->stop();
    }
    return dalej;
}

int TLadowaczListy::DoKonca(int max) {
    int n = 0;
    // The step that reports the end is counted too: a list whose third step returns false gives 3.
    // The limit stops a step function that never ends.
    while (!kompletna_ && n < max) {
        Krok();
        ++n;
    }
    return n;
}

// ------------------------------------------------------------------------------ key buttons
TPanelEx* PanelPrzyciskow(QWidget* rodzic, int szerokosc) {
    auto* p = new TPanelEx(rodzic);
    p->setObjectName("pPrzyciski");
    p->SetBevelOuter(bvNone);
    p->resize(szerokosc, 38);
    SetAlign(p, alBottom);
    return p;
}

TLurBtn* PrzyciskKatalogu(QWidget* panel, const std::string& opis, TLurBtnTyp typ, std::function<void()> klik) {
    auto* b = new TLurBtn(panel);
    b->SetOpis(opis);
    b->SetTyp(typ);
    b->setFocusPolicy(Qt::NoFocus);
    b->OnClick = [klik = std::move(klik)](QObject*) { klik(); };
    return b;
}

TPanelEx* PasekPrzyciskow(QWidget* rodzic, int szerokosc, std::vector<TOpisPrzycisku> przyciski) {
    TPanelEx* p = PanelPrzyciskow(rodzic, szerokosc);
    // Each button is written into the window's member through the pointer given, so the members
    // are usable as soon as the strip is returned.
    for (TOpisPrzycisku& o : przyciski) {
        *o.Przycisk = PrzyciskKatalogu(p, o.Opis, o.Typ, std::move(o.Klik));
        (*o.Przycisk)->setToolTip(ToQ(o.Podpowiedz));
    }
    return p;
}

// ------------------------------------------------------------------------------ row editing
bool PotwierdzUsuniecie(QWidget& grid, const std::string& pytanie) {
    constexpr TColor kCzerwony = 0x0000FF;
    auto* g = dynamic_cast<TLurGrid*>(&grid);
    auto* d = dynamic_cast<TLurDBGrid*>(&grid);
    // A control that is neither kind of grid has no selection colour to change; it is only
    // repainted.
    const TColor dawny = g ? g->SelColor() : d ? d->SelColor() : kCzerwony;
    auto ustaw = [&](TColor c) {
        if (g) g->SetSelColor(c);
        if (d) d->SetSelColor(c);
        // A grid's own update paints only its frame.
        if (auto* s = dynamic_cast<TGridCore*>(&grid)) s->viewport()->update();
        else grid.update();
    };
    ustaw(kCzerwony);
    // The old colour comes back on every way out, including an exception thrown while the question
    // is open.
    struct TPrzywroc {
        std::function<void()> f;
        ~TPrzywroc() { f(); }
    } przywroc{[&] { ustaw(dawny); }};
    // Just below the current row, which stays in sight with its red.
    if (auto* s = dynamic_cast<TGridCore*>(&grid)) return TakNiePrzyWierszu(*s, "Potwierdź"_cp, pytanie);
    return PokazOkienko("Potwierdź"_cp, pytanie, mbQuestion, mbTak | mbNie) == mrTak;
}

}  // namespace lurax
