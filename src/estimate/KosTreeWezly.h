// The nodes of a tree of estimates: one `TKTNode` per row (building, object or estimate) with
// its header record and its two search-text slots, the tree's own structure entry for each
// row (`TKTElement`: parent, children, expansion, mark, colour), and `TKTNodes`, a queue of
// node references in tree order.
//
// Nodes live apart from the structure entries, so removing a row never frees a node that the
// background header reader still holds: an orphaned node waits in the tree until the reader
// has stopped. The record is guarded by the node's own lock. The search-text slots are atomic
// pointers to immutable lists, published with release and read with acquire; the "not
// requested" and "empty" markers are static and never freed, "requested" is the null pointer.
// Threads: structure entries and the node field `Item` belong to the main thread; `Symbol`
// never changes after the node is made; `Rodzaj` and `Nadrzedny` are changed only by the main
// thread and read from any; the record and the slots may be used from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class IKTCzytnik;
class TKosTreeDane;
class TKTNode;

// The way from a load's nodes to the tree's header reader. It lives with the nodes, not with
// the tree, so a job that still holds nodes of a tree being cleared or destroyed asks nobody
// instead of a reader that is gone; the tree detaches it, waiting for requests in flight.
class TKTBramka {
public:
    void WczytajWezel(TKTNode* node, bool wait);
    void Podlacz(IKTCzytnik* czytnik);

private:
    std::shared_mutex lock_;
    IKTCzytnik* czytnik_ = nullptr;
};

// Header record of a node (texts in cp1250).
struct TKTNodeRec {
    std::string Nazwa;
    std::string Adres;  // two lines joined by CR LF
    std::string DataUtw;
    std::string DataMod;
    std::string Zamawiajacy;  // name 1, name 2 and address joined by CR
    std::string Wykonawca;
    std::string Sporzadzajacy;
};

// One line of a search text; a list is a chain of lines and never changes once published.
struct TKTLinia {
    const TKTLinia* Nastepna = nullptr;
    std::string Tekst;
};

// A row's place in the tree's structure.
struct TKTElement {
    TKTNode* Wezel = nullptr;
    TKTElement* Rodzic = nullptr;
    std::vector<TKTElement*> Dzieci;
    bool Rozwiniety = false;
    bool Zaznaczony = false;  // the row's check state, which marks it
    std::int32_t Kolor = 0;   // TColor of the node's kind
    int Poziom() const;
};

// Node kinds.
enum : std::uint8_t { kRodzajBudowa = 1, kRodzajObiekt = 2, kRodzajKosztorys = 3, kRodzajSamodzielny = 4 };

// One search line: tag, ":", tab, then the prefix and ", " when there is one, then the text
// with CR and LF as blanks, trimmed. The highlight markers chr(1) and chr(2) are dropped from
// prefix and text, so a source cannot fake or break a highlight. Empty when the text is.
std::string LiniaSzukania(std::string_view tag, std::string_view prefiks, std::string_view tekst);

class TKTNode {
public:
    TKTNode(TKosTreeDane* tree, std::uint8_t rodzaj, std::string symbol);
    ~TKTNode();
    TKTNode(const TKTNode&) = delete;
    TKTNode& operator=(const TKTNode&) = delete;

    // Slot markers.
    static const TKTLinia* const kNiezadany;  // not requested
    static const TKTLinia* const kPusty;      // empty

    TKosTreeDane* Tree;
    TKTElement* Item = nullptr;  // cleared when its row is removed
    std::atomic<std::uint8_t> Rodzaj;
    const std::string Symbol;  // at most 8 characters; buildings and objects hold their prefix
    // The parent row's node, for threads that may not touch the rows.
    std::atomic<TKTNode*> Nadrzedny{nullptr};
    // The tree's load the node belongs to (see TKosTreeDane::Pokolenie) and its way to the
    // reader.
    const std::uint64_t Pokolenie;
    TKTBramka* Bramka = nullptr;

    bool JestKosztorysem() const { return Rodzaj == kRodzajKosztorys || Rodzaj == kRodzajSamodzielny; }
    // The symbol with dashes.
    std::string GetSymbol() const;
    TKTNode* Rodzic() const;

    bool MaDane() const;
    // Has a record and neither slot waits for the reader.
    bool Zaladowany() const;
    // Asks the tree's header reader for the node when it is not loaded; gives the loaded state.
    bool Zaladuj(bool wait);
    // A copy of the record (empty when none), after loading with wait.
    TKTNodeRec GetDane();
    std::string GetNazwa();
    // The name, and the address after two line breaks when it holds more than a line break.
    std::string GetOpis();
    void SetNazwa(const std::string& tekst);
    void SetDane(const TKTNodeRec& rekord);
    // Stores name and address; builds the header search text when slot 0 is not requested and
    // makes slot 1 empty when it is not requested. The node is then loaded.
    void UstawDane(const std::string& nazwa, const std::string& adres);
    // The record without loading (none when absent), under the lock.
    bool KopiaDanych(TKTNodeRec& rekord) const;

    // ---- search-text slots (0 header, 1 content)
    const TKTLinia* Slot(int n) const { return slots_[n].load(std::memory_order_acquire); }
    // The search text of the slot (always the header for a building or object), asking the
    // reader for the content and waiting for it; none when the slot is empty or the reader
    // gave up. Any thread.
    const TKTLinia* GetTekstSzukania(int slot);
    // Publishes a list (or a marker); a replaced list is kept until the node dies, because a
    // reader may still walk it.
    void UstawSlot(int n, const TKTLinia* lista);
    // A new list from lines (empty lines give none); the marker "empty" when nothing is left.
    static const TKTLinia* NowaLista(const std::vector<std::string>& linie);
    // Builds the header lines from a record as the search matches them.
    std::vector<std::string> LinieNaglowka(const TKTNodeRec& rekord) const { return LinieNaglowka(Rodzaj, rekord); }
    static std::vector<std::string> LinieNaglowka(std::uint8_t rodzaj, const TKTNodeRec& rekord);

private:
    mutable std::mutex lock_;
    std::unique_ptr<TKTNodeRec> dane_;
    std::atomic<const TKTLinia*> slots_[2];
    std::vector<const TKTLinia*> stare_;  // lists this node owns, freed with it
};

// A queue of node references; freeing it never frees the nodes.
class TKTNodes {
public:
    void PushFront(TKTNode* node) { wezly_.push_front(node); }
    void PushBack(TKTNode* node) { wezly_.push_back(node); }
    // The front node, or none when the queue is empty; a cursor on it moves to the next one.
    TKTNode* Pop();
    int Count() const { return static_cast<int>(wezly_.size()); }
    void Reset() { kursor_ = 0; }
    void Clear() {
        wezly_.clear();
        kursor_ = 0;
    }
    // The next node after the cursor, none after the last.
    TKTNode* GetNext();
    TKTNode* operator[](int i) const { return wezly_[static_cast<std::size_t>(i)]; }

private:
    std::deque<TKTNode*> wezly_;
    std::size_t kursor_ = 0;  // index of the next node GetNext gives
};

}  // namespace lurax
