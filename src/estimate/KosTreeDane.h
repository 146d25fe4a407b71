// What a tree of estimates holds, without its widget: the rows as buildings, objects and
// estimates in tree order, the selected row, marks, expansion, the rows now visible, look-ups
// by symbol and the queues of nodes that the search and the block operations take.
//
// Rows are added by the loaders in ascending symbol order; an estimate under an object brings
// its building and object with it. Look-ups by symbol go through an index, so selecting a
// typed symbol costs no walk over the rows.
// Threads: main thread only; the nodes' records and search texts may be read from any thread
// (KosTreeWezly.h).
#pragma once

#include "core/Exceptions.h"
#include "estimate/KosTreeWezly.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lurax {

enum class TKosTreeType : std::uint8_t {
    kttLurax2001 = 0,     // estimate files in a folder
    kttLurax2001zip = 1,  // zipped estimates in a folder
    kttLuraxNET = 2,      // the online estimate store
    kttLurax2000 = 3,     // tables of the older generation
    kttLuraxDOS = 4,      // the DOS version's bill of quantities and dictionary
    kttSlownik = 5,       // the dictionary of building and object names
};

// DOS data that cannot be read is the user's to mend: a plain box, not a program fault.
LURAX_EXCEPTION(EKosTreeDOSError, ESafeException);

// The background reader of estimate headers that fills what a source does not give.
class IKTCzytnik {
public:
    virtual ~IKTCzytnik() = default;
    // Puts the node first in the reader's queue, starting the reader when needed; with `wait`
    // returns once the node is loaded or the reader has ended.
    virtual void WczytajWezel(TKTNode* node, bool wait) = 0;
    virtual void StartWatku() = 0;
    // Asks the reader to end and waits for it.
    virtual void StopWatku() = 0;
};

// A set of node kinds (bit n for kind n).
using TRodzajeWezlow = unsigned;
constexpr TRodzajeWezlow RodzajeWezlow(std::initializer_list<int> rodzaje) {
    TRodzajeWezlow s = 0;
    for (int r : rodzaje) s |= 1u << r;
    return s;
}
inline constexpr TRodzajeWezlow kKosztorysy = RodzajeWezlow({kRodzajKosztorys, kRodzajSamodzielny});

class TKosTreeDane {
public:
    TKosTreeDane();
    ~TKosTreeDane();
    TKosTreeDane(const TKosTreeDane&) = delete;
    TKosTreeDane& operator=(const TKosTreeDane&) = delete;

    TKosTreeType Typ = TKosTreeType::kttLurax2001;
    std::string Katalog;  // source folder
    bool WyswietlNowe = false;
    bool Wczytane = false;
    std::string OstatnieSzukanie;
    IKTCzytnik* Czytnik() const { return czytnik_; }
    // Attaches the header reader (none: detaches it, waiting for the nodes' requests in flight).
    void UstawCzytnik(IKTCzytnik* czytnik);
    std::function<void(int)> OnProgress;  // 0 start, n estimates so far, -1 end
    // A row is being removed (before its node becomes an orphan).
    std::function<void(TKTElement*)> OnUsuwanie;

    // ---- rows
    const std::vector<TKTElement*>& Korzenie() const { return korzenie_; }
    bool IsEmpty() const { return korzenie_.empty(); }
    int Count() const { return static_cast<int>(elementy_.size()); }
    // A new row with a new node under the parent (none: top level), before `przed` or last.
    TKTElement* Dodaj(TKTElement* rodzic, std::uint8_t rodzaj, const std::string& symbol, TKTElement* przed = nullptr);
    // An estimate of kind 3 (under its object, which comes with its building) or 4.
    TKTElement* DodajKosztorys(const std::string& symbol, std::uint8_t rodzaj);
    // A building row, reused when it is the last building added.
    TKTElement* DodajBudowe(const std::string& symbol);
    TKTElement* DodajObiekt(const std::string& symbol);
    // The building and object the last estimate went under (none for kind 4).
    TKTElement* OstatniaBudowa() const { return ostBudowa_; }
    TKTElement* OstatniObiekt() const { return ostObiekt_; }
    // Removes a row and everything under it; their nodes wait among the orphans.
    void Usun(TKTElement* element);
    // Stops the reader, frees the orphans, drops the selection, frees every node and row.
    void Clear();
    int Sieroty() const { return static_cast<int>(magazyn_->sieroty.size()); }

    // ---- tree order
    TKTElement* Pierwszy() const { return korzenie_.empty() ? nullptr : korzenie_.front(); }
    static TKTElement* Nastepny(TKTElement* e);
    template <class F>
    void Dla(F&& f) const {
        for (TKTElement* e : korzenie_) DlaPoddrzewa(e, f);
    }
    template <class F>
    static void DlaPoddrzewa(TKTElement* e, F& f) {
        f(e);
        for (TKTElement* d : e->Dzieci) DlaPoddrzewa(d, f);
    }
    // Every row in tree order.
    std::vector<TKTElement*> Porzadek() const;
    // The first row whose node symbol is exactly the text.
    TKTElement* ZnajdzSymbol(const std::string& symbol) const;
    std::unique_ptr<TKTNodes> GetWszystkie() const;
    std::unique_ptr<TKTNodes> GetZaznaczone() const;
    // The rows whose symbol and the text agree over the shorter of the two.
    std::unique_ptr<TKTNodes> GetGalaz(const std::string& symbol) const;

    // ---- selection
    TKTElement* Wybrany() const { return wybrany_; }
    // Selects a row and opens its ancestors so that it can be seen.
    void Wybierz(TKTElement* element);
    bool UstawSymbol(const std::string& tekst);
    bool NastepnyRodzaju(TRodzajeWezlow rodzaje);

    // ---- marks
    // Toggles a row's mark: alone for an expanded row of the dictionary source, else with
    // everything under it; clearing also clears its ancestors. Gives the new state.
    bool Przelacz(TKTElement* element);
    void UstawZaznaczenie(TKTElement* element, bool stan);
    // Every row from one to the other (either order, both included, hidden ones too) gets the
    // state, each with the rules of a single toggle.
    void ZaznaczZakres(TKTElement* od, TKTElement* do_, bool stan);
    void ZaznaczWszystkie(bool stan);
    // A row below this one is marked.
    static bool ZaznaczonyPonizej(const TKTElement* element);

    // ---- expansion and visible rows
    void Rozwin(TKTElement* element, bool rozwin);
    void RozwinCalosc(TKTElement* element);
    void RozwinWszystko(bool rozwin);
    bool WszystkieZwiniete() const;
    const std::vector<TKTElement*>& Widoczne() const;
    // Position among the visible rows, -1 when hidden.
    int IndeksWidocznego(const TKTElement* element) const;

    // ---- the header reader
    void WczytajWezel(TKTNode* node, bool wait);
    void StartWatku();
    void StopWatku();
    // The number of the present load: it changes when the tree is cleared, so a report about
    // a node of an earlier load is recognised and dropped.
    std::uint64_t Pokolenie() const { return pokolenie_.load(std::memory_order_acquire); }
    // Keeps the present load's nodes alive for a job that walks them off the main thread,
    // even when the tree is cleared meanwhile.
    std::shared_ptr<const void> Trzymaj() const { return magazyn_; }

    // What the reader reported for a node (flags of KosTreeCzytnik.h), handled on the main
    // thread. A standalone estimate moves to the top level, just before the building that
    // followed its former building, and its object and building go when left empty. Gives
    // false when the report is about a node no longer shown.
    bool AktualizacjaWezla(TKTNode* node, int flagi, std::uint64_t pokolenie);

private:
    void Zmieniono() { widoczneAktualne_ = false; }
    void UsunRekurencyjnie(TKTElement* element);
    void ZaznaczPoddrzewo(TKTElement* element, bool stan);

    struct TMagazyn {
        TKTBramka bramka;  // freed after the nodes that point to it
        std::unordered_map<TKTNode*, std::unique_ptr<TKTNode>> wezly;
        std::vector<std::unique_ptr<TKTNode>> sieroty;
    };
    IKTCzytnik* czytnik_ = nullptr;
    void Usamodzielnij(TKTElement* element);

    std::unordered_map<TKTElement*, std::unique_ptr<TKTElement>> elementy_;
    std::shared_ptr<TMagazyn> magazyn_ = std::make_shared<TMagazyn>();
    std::atomic<std::uint64_t> pokolenie_{1};
    std::vector<TKTElement*> korzenie_;
    std::unordered_map<std::string, TKTElement*> symbole_;
    TKTElement* wybrany_ = nullptr;
    TKTElement* ostBudowa_ = nullptr;
    TKTElement* ostObiekt_ = nullptr;
    mutable std::vector<TKTElement*> widoczne_;
    mutable std::unordered_map<const TKTElement*, int> indeksy_;
    mutable bool widoczneAktualne_ = false;
};

}  // namespace lurax
