/*
 * Holds the nodes of the tree: a data record guarded by a mutex and two lists of search lines in
 * atomic slots. A slot is kNiezadany until asked for, null while its text is awaited, then kPusty
 * or a list. Missing data is fetched through Zaladuj, which passes the node to the reader
 * connected to TKTBramka. Lists are walked without a lock, so a replaced one is kept until the
 * node dies.
 */
#include "estimate/KosTreeWezly.h"

#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "estimate/KosTreeDane.h"

namespace lurax {

namespace {

// Markers are told apart by address, not by text, and are static, so they must never reach the
// delete in the destructor.
const TKTLinia kNiezadanyRek{nullptr, "<niezadany>"};
const TKTLinia kPustyRek{nullptr, "<pusty>"};

bool JestZnacznikiem(const TKTLinia* l) { return l == &kNiezadanyRek || l == &kPustyRek; }

// CR and LF become blanks and the highlight markers go; the result is trimmed.
std::string JednaLinia(std::string_view zrodlo) {
    std::string tekst;
    tekst.reserve(zrodlo.size());
    for (char c : zrodlo) {
        if (c == '\x01' || c == '\x02') continue;
        tekst += c == '\r' || c == '\n' ? ' ' : c;
    }
    return Trim(tekst);
}

}  // namespace

// Empty text gives no line even with a prefix. "bud" with "Dom\r\nA" gives "bud:\tDom  A", CR and
// LF each becoming a blank.
std::string LiniaSzukania(std::string_view tag, std::string_view prefiks, std::string_view tekst) {
    const std::string t = JednaLinia(tekst);
    if (t.empty()) return {};
    std::string linia(tag);
    linia += ":\t";
    if (!prefiks.empty()) linia += JednaLinia(prefiks) + ", ";
    return linia + t;
}

const TKTLinia* const TKTNode::kNiezadany = &kNiezadanyRek;
const TKTLinia* const TKTNode::kPusty = &kPustyRek;

int TKTElement::Poziom() const {
    int n = 0;
    for (const TKTElement* r = Rodzic; r; r = r->Rodzic) ++n;
    return n;
}

TKTNode::TKTNode(TKosTreeDane* tree, std::uint8_t rodzaj, std::string symbol)
    : Tree(tree), Rodzaj(rodzaj), Symbol(std::move(symbol)), Pokolenie(tree ? tree->Pokolenie() : 0) {
    slots_[0].store(kNiezadany, std::memory_order_relaxed);
    slots_[1].store(kNiezadany, std::memory_order_relaxed);
}

TKTNode::~TKTNode() {
    for (int n = 0; n < 2; ++n) {
        const TKTLinia* l = slots_[n].load(std::memory_order_acquire);
        // Current lists join the retired ones so that one loop frees them all; no thread may still
        // be reading a list by now.
        if (l && !JestZnacznikiem(l)) stare_.push_back(l);
    }
    for (const TKTLinia* lista : stare_) {
        while (lista) {
            const TKTLinia* nast = lista->Nastepna;
            delete lista;
            lista = nast;
        }
    }
}

std::string TKTNode::GetSymbol() const { return SymbKosZKreskami(Symbol); }

TKTNode* TKTNode::Rodzic() const { return Item && Item->Rodzic ? Item->Rodzic->Wezel : nullptr; }

bool TKTNode::MaDane() const {
    std::lock_guard lock(lock_);
    return dane_ != nullptr;
}

// Null means requested but not delivered. A slot still at kNiezadany counts as loaded, since
// nobody has asked for its text.
bool TKTNode::Zaladowany() const { return MaDane() && Slot(0) != nullptr && Slot(1) != nullptr; }

bool TKTNode::Zaladuj(bool wait) {
    if (!Zaladowany() && Bramka) Bramka->WczytajWezel(this, wait);
    return Zaladowany();
}

void TKTBramka::WczytajWezel(TKTNode* node, bool wait) {
    // The shared lock lasts for the whole read, so Podlacz waits for running reads and no call
    // uses the old reader once it returns. A reader must not call Podlacz from inside
    // WczytajWezel, which would deadlock.
    std::shared_lock lock(lock_);
    if (czytnik_) czytnik_->WczytajWezel(node, wait);
}

void TKTBramka::Podlacz(IKTCzytnik* czytnik) {
    std::unique_lock lock(lock_);
    czytnik_ = czytnik;
}

bool TKTNode::KopiaDanych(TKTNodeRec& rekord) const {
    std::lock_guard lock(lock_);
    if (!dane_) return false;
    rekord = *dane_;
    return true;
}

TKTNodeRec TKTNode::GetDane() {
    Zaladuj(true);
    TKTNodeRec r;
    KopiaDanych(r);
    return r;
}

std::string TKTNode::GetNazwa() {
    Zaladuj(true);
    std::lock_guard lock(lock_);
    return dane_ ? dane_->Nazwa : std::string();
}

std::string TKTNode::GetOpis() {
    const TKTNodeRec r = GetDane();
    if (r.Adres.empty() || r.Adres == "\r\n") return r.Nazwa;
    return r.Nazwa + "\r\n\r\n" + r.Adres;
}

void TKTNode::SetNazwa(const std::string& tekst) {
    std::lock_guard lock(lock_);
    if (!dane_) dane_ = std::make_unique<TKTNodeRec>();
    dane_->Nazwa = tekst;
}

void TKTNode::SetDane(const TKTNodeRec& rekord) {
    std::lock_guard lock(lock_);
    dane_ = std::make_unique<TKTNodeRec>(rekord);
}

void TKTNode::UstawDane(const std::string& nazwa, const std::string& adres) {
    TKTNodeRec r;
    r.Nazwa = nazwa;
    r.Adres = adres;
    SetDane(r);
    // Only slots nobody has asked for are filled; a null one is left to the reader. kPusty in slot
    // 1 means that no contents will be requested.
    if (Slot(0) == kNiezadany) UstawSlot(0, NowaLista(LinieNaglowka(r)));
    if (Slot(1) == kNiezadany) UstawSlot(1, kPusty);
}

const TKTLinia* TKTNode::GetTekstSzukania(int slot) {
    if (!JestKosztorysem()) slot = 0;
    if (slot == 0 && Slot(0) == kNiezadany) {
        const TKTNodeRec r = GetDane();
        // Checked again because GetDane may have loaded the node and filled the slot meanwhile.
        if (Slot(0) == kNiezadany) UstawSlot(0, NowaLista(LinieNaglowka(r)));
    } else if (slot == 1) {
        const TKTLinia* oczekiwany = kNiezadany;
        // Moves the slot from not asked to awaited only, so a list already delivered survives. The
        // null makes Zaladowany false, which is what lets Zaladuj call the reader.
        slots_[1].compare_exchange_strong(oczekiwany, nullptr, std::memory_order_acq_rel);
    }
    Zaladuj(true);
    const TKTLinia* l = Slot(slot);
    // Null covers both an empty text and one that could not be loaded; a returned list stays valid
    // as long as the node.
    return JestZnacznikiem(l) ? nullptr : l;
}

void TKTNode::UstawSlot(int n, const TKTLinia* lista) {
    const TKTLinia* stara = slots_[n].exchange(lista, std::memory_order_acq_rel);
    if (stara && !JestZnacznikiem(stara)) {
        std::lock_guard lock(lock_);
        stare_.push_back(stara);
    }
}

const TKTLinia* TKTNode::NowaLista(const std::vector<std::string>& linie) {
    TKTLinia* glowa = nullptr;
    // Points at the link to fill next, so lines are appended in order. If none remain the result
    // is kPusty, because null would read as awaited.
    TKTLinia** koniec = &glowa;
    for (const std::string& l : linie) {
        if (l.empty()) continue;
        *koniec = new TKTLinia{nullptr, l};
        koniec = const_cast<TKTLinia**>(&(*koniec)->Nastepna);
    }
    return glowa ? glowa : kPusty;
}

std::vector<std::string> TKTNode::LinieNaglowka(std::uint8_t rodzaj, const TKTNodeRec& r) {
    std::vector<std::string> linie;
    auto dodaj = [&](const char* tag, const std::string& tekst) {
        std::string l = LiniaSzukania(tag, {}, tekst);
        if (!l.empty()) linie.push_back(std::move(l));
    };
    static const char* const kTagi[] = {"", "bud", "ob", "rr", "naz"};
    // The kind is the index into kTagi, so the range test also guards the array.
    if (rodzaj >= kRodzajBudowa && rodzaj <= kRodzajSamodzielny) dodaj(kTagi[rodzaj], r.Nazwa);
    if (rodzaj == kRodzajBudowa || rodzaj == kRodzajSamodzielny) {
        dodaj("adr", r.Adres);
        dodaj("zam", r.Zamawiajacy);
        dodaj("wyk", r.Wykonawca);
        dodaj("spo", r.Sporzadzajacy);
    }
    return linie;
}

// ---------------------------------------------------------------- queue

TKTNode* TKTNodes::Pop() {
    if (wezly_.empty()) return nullptr;
    TKTNode* n = wezly_.front();
    wezly_.pop_front();
    // The cursor stays on the same next element, which has moved one place forward.
    if (kursor_ > 0) --kursor_;
    return n;
}

TKTNode* TKTNodes::GetNext() {
    if (kursor_ >= wezly_.size()) return nullptr;
    // Nodes are passed without being removed. At the end the cursor stays, so a node appended
    // later is returned by the next call.
    return wezly_[kursor_++];
}

}  // namespace lurax
