/*
 * Keeps the rows of the tree and changes them as estimates are added, removed, marked, expanded or
 * found to be standalone. Rows belong to elementy_ and nodes to the shared magazyn_, so a node can
 * outlive its row while the reader or a search still holds it. Structural changes end in
 * Zmieniono, which makes Widoczne rebuild its list at the next call. Clear changes the load number
 * before it stops the reader, and AktualizacjaWezla uses that number to drop late reports.
 */
#include "estimate/KosTreeDane.h"

#include "core/ProgramState.h"

#include <algorithm>

namespace lurax {

namespace {

// Colours of the node kinds (blue in the high byte): black, green, navy, maroon.
constexpr std::int32_t kKolory[] = {0x000000, 0x000000, 0x008000, 0x800000, 0x000080};

// A negative length becomes 0; cast directly, -1 would turn into a huge size and substr would take
// the whole text.
std::size_t Dlugosc(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

}  // namespace

TKosTreeDane::TKosTreeDane() = default;

TKosTreeDane::~TKosTreeDane() {
    // The reader goes first: it may still hold nodes.
    StopWatku();
}

// ---------------------------------------------------------------- rows

TKTElement* TKosTreeDane::Dodaj(TKTElement* rodzic, std::uint8_t rodzaj, const std::string& symbol, TKTElement* przed) {
    auto node = std::make_unique<TKTNode>(this, rodzaj, symbol);
    auto el = std::make_unique<TKTElement>();
    el->Wezel = node.get();
    el->Rodzic = rodzic;
    // A kind above 4 would index past the table, so it takes the colour of entry 0.
    el->Kolor = kKolory[rodzaj <= kRodzajSamodzielny ? rodzaj : 0];
    node->Item = el.get();
    node->Bramka = &magazyn_->bramka;
    // Stored with release because the reader loads this pointer with acquire on its own thread.
    node->Nadrzedny.store(rodzic ? rodzic->Wezel : nullptr, std::memory_order_release);
    std::vector<TKTElement*>& lista = rodzic ? rodzic->Dzieci : korzenie_;
    auto gdzie = przed ? std::find(lista.begin(), lista.end(), przed) : lista.end();
    // A `przed` that is not in this parent's list is found as end(), so the row goes last.
    lista.insert(gdzie, el.get());
    // Keeps the row already indexed when the symbol occurs twice.
    symbole_.try_emplace(symbol, el.get());
    TKTElement* wynik = el.get();
    magazyn_->wezly.emplace(node.get(), std::move(node));
    elementy_.emplace(wynik, std::move(el));
    Zmieniono();
    return wynik;
}

// Only the last building is compared, so symbols must come in order or a building gets a second
// row. With SymbKos1 = 3 and SymbKos2 = 2, ABC01001 gives building ABC and object ABC01.
TKTElement* TKosTreeDane::DodajBudowe(const std::string& symbol) {
    const std::string s = symbol.substr(0, Dlugosc(SymbKos1));
    if (ostBudowa_ && ostBudowa_->Wezel->Symbol == s) return ostBudowa_;
    ostBudowa_ = Dodaj(nullptr, kRodzajBudowa, s);
    // The last object belongs to the former building, so no estimate may join it any more.
    ostObiekt_ = nullptr;
    return ostBudowa_;
}

TKTElement* TKosTreeDane::DodajObiekt(const std::string& symbol) {
    // Must run before the test of ostObiekt_, because a new building clears it.
    TKTElement* budowa = DodajBudowe(symbol);
    const std::string s = symbol.substr(0, Dlugosc(SymbKos1 + SymbKos2));
    if (ostObiekt_ && ostObiekt_->Wezel->Symbol == s) return ostObiekt_;
    ostObiekt_ = Dodaj(budowa, kRodzajObiekt, s);
    return ostObiekt_;
}

// Any kind other than 4 is stored as kind 3 and brings its object and building with it.
TKTElement* TKosTreeDane::DodajKosztorys(const std::string& symbol, std::uint8_t rodzaj) {
    if (rodzaj == kRodzajSamodzielny) return Dodaj(nullptr, rodzaj, symbol);
    return Dodaj(DodajObiekt(symbol), kRodzajKosztorys, symbol);
}

// Works from the leaves up, so OnUsuwanie gets a row whose own data, node and parent are still in
// place. It does not touch the parent's Dzieci, which lets the loop above it run on; Usun takes
// the top row out of its list.
void TKosTreeDane::UsunRekurencyjnie(TKTElement* e) {
    for (TKTElement* d : e->Dzieci) UsunRekurencyjnie(d);
    if (OnUsuwanie) OnUsuwanie(e);
    if (wybrany_ == e) wybrany_ = nullptr;
    if (ostBudowa_ == e) ostBudowa_ = nullptr;
    if (ostObiekt_ == e) ostObiekt_ = nullptr;
    auto s = symbole_.find(e->Wezel->Symbol);
    // Another row with the same symbol may own the index entry, and then it stays.
    if (s != symbole_.end() && s->second == e) symbole_.erase(s);
    TKTNode* n = e->Wezel;
    // A null Item marks a node without a row, which AktualizacjaWezla then refuses.
    n->Item = nullptr;
    // The reader may still hold the node: it waits among the orphans until the reader stops.
    auto w = magazyn_->wezly.find(n);
    magazyn_->sieroty.push_back(std::move(w->second));
    magazyn_->wezly.erase(w);
    elementy_.erase(e);
}

void TKosTreeDane::Usun(TKTElement* e) {
    std::vector<TKTElement*>& lista = e->Rodzic ? e->Rodzic->Dzieci : korzenie_;
    // The row must belong to this tree: erasing at end() is undefined.
    lista.erase(std::find(lista.begin(), lista.end(), e));
    UsunRekurencyjnie(e);
    // A symbol whose first row went may still have another row.
    Dla([&](TKTElement* x) { symbole_.try_emplace(x->Wezel->Symbol, x); });
    Zmieniono();
}

void TKosTreeDane::Clear() {
    // The new number comes first: from here on the reader refuses the old nodes.
    pokolenie_.fetch_add(1, std::memory_order_acq_rel);
    // The reader has ended before any row or node is let go.
    StopWatku();
    wybrany_ = ostBudowa_ = ostObiekt_ = nullptr;
    korzenie_.clear();
    symbole_.clear();
    elementy_.clear();
    // A search job may still walk the old nodes: they go when its hold goes, and ask no reader.
    magazyn_->bramka.Podlacz(nullptr);
    // Only this tree's share of the old store is dropped; a holder of Trzymaj() keeps its nodes
    // alive until it lets go. The new store has a gate of its own, so the reader is attached
    // again.
    magazyn_ = std::make_shared<TMagazyn>();
    magazyn_->bramka.Podlacz(czytnik_);
    Zmieniono();
}

// ---------------------------------------------------------------- reader's reports

bool TKosTreeDane::AktualizacjaWezla(TKTNode* node, int flagi, std::uint64_t pokolenie) {
    // The load number is compared before the node is touched, as a node of an earlier load may be
    // freed already; the order of the tests matters.
    if (pokolenie != Pokolenie() || !node || !node->Item) return false;
    if (flagi & 1) Usamodzielnij(node->Item);
    return true;
}

// With top-level rows A, S, B, where A and B are buildings and S is standalone, an estimate
// leaving A lands just before B, after S. When no building follows it goes to the end. A row
// already at the top level is left as it is.
void TKosTreeDane::Usamodzielnij(TKTElement* e) {
    TKTElement* obiekt = e->Rodzic;
    if (!obiekt) return;
    TKTElement* budowa = obiekt->Rodzic;
    TKTElement* gora = budowa ? budowa : obiekt;
    obiekt->Dzieci.erase(std::find(obiekt->Dzieci.begin(), obiekt->Dzieci.end(), e));
    auto za = std::find(korzenie_.begin(), korzenie_.end(), gora);
    // The end is tested first because end() + 1 is not a valid position.
    auto przed = std::find_if(za == korzenie_.end() ? za : za + 1, korzenie_.end(),
                              [](TKTElement* k) { return k->Wezel->Rodzaj == kRodzajBudowa; });
    korzenie_.insert(przed, e);
    e->Rodzic = nullptr;
    e->Kolor = kKolory[kRodzajSamodzielny];
    e->Wezel->Rodzaj = kRodzajSamodzielny;
    e->Wezel->Nadrzedny.store(nullptr, std::memory_order_release);
    // The object goes first: removing it may be what empties the building. Both pointers were
    // taken before the row lost its parent.
    if (obiekt->Dzieci.empty()) Usun(obiekt);
    if (budowa && budowa->Dzieci.empty()) Usun(budowa);
    Zmieniono();
}

// ---------------------------------------------------------------- tree order

TKTElement* TKosTreeDane::Nastepny(TKTElement* e) {
    // Goes to the first child, else to the next sibling of the nearest row that has one. Being
    // static it does not know the top-level list, so it gives null after the last row of a
    // top-level branch. `e` must not be null.
    if (!e->Dzieci.empty()) return e->Dzieci.front();
    while (e) {
        // Children lists are short (objects of a building, estimates of an object), so the
        // sibling is found by a look into the parent's list.
        TKTElement* r = e->Rodzic;
        if (!r) break;
        auto it = std::find(r->Dzieci.begin(), r->Dzieci.end(), e);
        if (++it != r->Dzieci.end()) return *it;
        e = r;
    }
    return nullptr;
}

TKTElement* TKosTreeDane::ZnajdzSymbol(const std::string& symbol) const {
    auto it = symbole_.find(symbol);
    return it == symbole_.end() ? nullptr : it->second;
}

// The queue holds bare pointers and owns no node; a job that walks it off the main thread needs
// Trzymaj() as well.
std::unique_ptr<TKTNodes> TKosTreeDane::GetWszystkie() const {
    auto q = std::make_unique<TKTNodes>();
    Dla([&](TKTElement* e) { q->PushBack(e->Wezel); });
    return q;
}

std::unique_ptr<TKTNodes> TKosTreeDane::GetZaznaczone() const {
    auto q = std::make_unique<TKTNodes>();
    Dla([&](TKTElement* e) {
        if (e->Zaznaczony) q->PushBack(e->Wezel);
    });
    return q;
}

// Takes ancestors as well as descendants: "ABC01" matches ABC, ABC01 and ABC01001 but not ABC02.
// An empty text matches every row.
std::unique_ptr<TKTNodes> TKosTreeDane::GetGalaz(const std::string& symbol) const {
    auto q = std::make_unique<TKTNodes>();
    Dla([&](TKTElement* e) {
        const std::string& s = e->Wezel->Symbol;
        const std::size_t n = std::min(s.size(), symbol.size());
        if (s.compare(0, n, symbol, 0, n) == 0) q->PushBack(e->Wezel);
    });
    return q;
}

// ---------------------------------------------------------------- selection

void TKosTreeDane::Wybierz(TKTElement* e) {
    for (TKTElement* r = e ? e->Rodzic : nullptr; r; r = r->Rodzic)
        if (!r->Rozwiniety) Rozwin(r, true);
    wybrany_ = e;
}

// Uses the text up to the first space and tries building, object and full symbol in turn; a later
// hit replaces an earlier one, so the longest match wins. With lengths 3 and 2, "ABC01999" selects
// object ABC01 when that estimate is missing.
bool TKosTreeDane::UstawSymbol(const std::string& tekst) {
    const std::string t = tekst.substr(0, tekst.find(' '));
    TKTElement* znaleziony = nullptr;
    auto szukaj = [&](std::size_t n) {
        if (t.size() < n) return;
        if (TKTElement* e = ZnajdzSymbol(t.substr(0, n))) znaleziony = e;
    };
    szukaj(Dlugosc(SymbKos1));
    szukaj(Dlugosc(SymbKos1 + SymbKos2));
    if (t.size() == 8) szukaj(8);
    if (znaleziony) {
        Wybierz(znaleziony);
        return true;
    }
    // With no match the selection still moves on to the next estimate, if there is one, though the
    // answer is false.
    NastepnyRodzaju(kKosztorysy);
    return false;
}

// Searches in tree order from just after the selected row, or from the start without one, and does
// not wrap round. kKosztorysy has bits 3 and 4 set, 8 + 16 = 24.
bool TKosTreeDane::NastepnyRodzaju(TRodzajeWezlow rodzaje) {
    const std::vector<TKTElement*> wszystkie = Porzadek();
    auto it = wszystkie.begin();
    if (wybrany_) {
        it = std::find(wszystkie.begin(), wszystkie.end(), wybrany_);
        if (it != wszystkie.end()) ++it;
    }
    for (; it != wszystkie.end(); ++it) {
        if (rodzaje & (1u << (*it)->Wezel->Rodzaj)) {
            Wybierz(*it);
            return true;
        }
    }
    return false;
}

std::vector<TKTElement*> TKosTreeDane::Porzadek() const {
    std::vector<TKTElement*> v;
    v.reserve(elementy_.size());
    Dla([&](TKTElement* e) { v.push_back(e); });
    return v;
}

// ---------------------------------------------------------------- marks

void TKosTreeDane::ZaznaczPoddrzewo(TKTElement* e, bool stan) {
    e->Zaznaczony = stan;
    for (TKTElement* d : e->Dzieci) ZaznaczPoddrzewo(d, stan);
}

void TKosTreeDane::UstawZaznaczenie(TKTElement* e, bool stan) {
    if (Typ == TKosTreeType::kttSlownik && e->Rozwiniety && !e->Dzieci.empty()) e->Zaznaczony = stan;
    else ZaznaczPoddrzewo(e, stan);
    // A marked row stands for its whole branch, so clearing one row clears the marks above it.
    // Setting a mark never marks the ancestors.
    if (!stan)
        for (TKTElement* r = e->Rodzic; r; r = r->Rodzic) r->Zaznaczony = false;
}

bool TKosTreeDane::Przelacz(TKTElement* e) {
    UstawZaznaczenie(e, !e->Zaznaczony);
    return e->Zaznaczony;
}

void TKosTreeDane::ZaznaczZakres(TKTElement* od, TKTElement* do_, bool stan) {
    // Without a starting row the range is the one row `do_`.
    if (!od) od = do_;
    const std::vector<TKTElement*> wszystkie = Porzadek();
    auto a = std::find(wszystkie.begin(), wszystkie.end(), od);
    auto b = std::find(wszystkie.begin(), wszystkie.end(), do_);
    if (a == wszystkie.end() || b == wszystkie.end()) return;
    if (b < a) std::swap(a, b);
    // Marks may reach past the range: outside the dictionary's expanded rows each step also sets
    // everything under its row.
    for (auto it = a; it <= b; ++it) UstawZaznaczenie(*it, stan);
}

void TKosTreeDane::ZaznaczWszystkie(bool stan) {
    Dla([&](TKTElement* e) { e->Zaznaczony = stan; });
}

bool TKosTreeDane::ZaznaczonyPonizej(const TKTElement* e) {
    for (const TKTElement* d : e->Dzieci)
        if (d->Zaznaczony || ZaznaczonyPonizej(d)) return true;
    return false;
}

// ---------------------------------------------------------------- expansion

void TKosTreeDane::Rozwin(TKTElement* e, bool rozwin) {
    // An unchanged state keeps the list of visible rows valid and saves a rebuild.
    if (e->Rozwiniety == rozwin) return;
    e->Rozwiniety = rozwin;
    Zmieniono();
}

void TKosTreeDane::RozwinCalosc(TKTElement* e) {
    if (!e->Dzieci.empty()) Rozwin(e, true);
    for (TKTElement* d : e->Dzieci) RozwinCalosc(d);
}

// Sets the rows directly and marks the visible list as outdated once; rows without children keep
// their state.
void TKosTreeDane::RozwinWszystko(bool rozwin) {
    Dla([&](TKTElement* e) {
        if (!e->Dzieci.empty()) e->Rozwiniety = rozwin;
    });
    Zmieniono();
}

bool TKosTreeDane::WszystkieZwiniete() const {
    return std::none_of(korzenie_.begin(), korzenie_.end(), [](TKTElement* e) { return e->Rozwiniety; });
}

// Walks with a stack, pushing in reverse so that the first row is on top. With A open over A1 and
// A2, and B after it, the stack B, A becomes B, A2, A1 and the result is A, A1, A2, B. The
// returned list is refilled in place after a change, so it must not be kept across one.
const std::vector<TKTElement*>& TKosTreeDane::Widoczne() const {
    if (widoczneAktualne_) return widoczne_;
    widoczne_.clear();
    indeksy_.clear();
    std::vector<TKTElement*> stos(korzenie_.rbegin(), korzenie_.rend());
    while (!stos.empty()) {
        TKTElement* e = stos.back();
        stos.pop_back();
        indeksy_[e] = static_cast<int>(widoczne_.size());
        widoczne_.push_back(e);
        if (e->Rozwiniety) stos.insert(stos.end(), e->Dzieci.rbegin(), e->Dzieci.rend());
    }
    widoczneAktualne_ = true;
    return widoczne_;
}

int TKosTreeDane::IndeksWidocznego(const TKTElement* e) const {
    // Called for its effect: it brings indeksy_ up to date before the look-up.
    Widoczne();
    auto it = indeksy_.find(e);
    return it == indeksy_.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- reader

void TKosTreeDane::UstawCzytnik(IKTCzytnik* czytnik) {
    // The tree does not own the reader, which must stay alive while attached: the destructor and
    // Clear call it.
    czytnik_ = czytnik;
    magazyn_->bramka.Podlacz(czytnik);
}

void TKosTreeDane::WczytajWezel(TKTNode* node, bool wait) {
    if (czytnik_) czytnik_->WczytajWezel(node, wait);
}

void TKosTreeDane::StartWatku() {
    if (czytnik_) czytnik_->StartWatku();
}

void TKosTreeDane::StopWatku() {
    if (czytnik_) czytnik_->StopWatku();
}

}  // namespace lurax
