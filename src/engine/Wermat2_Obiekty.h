// The base of every object of the estimate model (`TWermatObj`) and of every list of such
// objects (`TWermatLista`): the tag that opens an object's stored record, eight display flag
// bits, and the self-description through which a generic viewer shows any estimate as a tree.
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"
#include "engine/Wermat2_Pula.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lurax {

class TStream;
class TWermat2;
class TWermatObj;

// To the compiler, asking for memory ahead is no effect: a function that does only that, and
// that it sees whole without inlining it, is taken for one without effects, and every call
// to it is dropped without a word. Such a function starts with this (no instruction).
inline void ZapowiedzZawsze() { asm volatile(""); }

// Asks the processor for every cache line of an object from its start to the end of field
// `pole`: a walk over many separate objects overlaps their fetches this way. One line is
// not enough, since an object seldom starts on a line and its fields lie past its header.
template <typename T>
inline void ZapowiedzDoPola(const void* obiekt, const T& pole) {
    constexpr std::uintptr_t kLinia = 64;
    const auto od = reinterpret_cast<std::uintptr_t>(obiekt) & ~(kLinia - 1);
    const auto doBajtu = reinterpret_cast<std::uintptr_t>(&pole) + sizeof(T) - 1;
    for (std::uintptr_t a = od; a <= doBajtu; a += kLinia) __builtin_prefetch(reinterpret_cast<const void*>(a));
}

// The same for one field alone.
template <typename T>
inline void ZapowiedzPole(const T& pole) {
    ZapowiedzDoPola(&pole, pole);
}

// Receives the lines of a self-description: a field line has no child; a child line carries
// the child's caption and the child, which the receiver may ask to describe itself.
// `node` is the receiver's own handle, passed through unchanged.
using TOpisCallback = std::function<void(void* node, const std::string& linia, TWermatObj* dziecko)>;

// Whether a stream carries the display flags of the objects: only plain memory streams (the
// estimate manager's working and undo copies) do; files and the online store's stream do not.
// Writers and readers both ask this, so they always agree.
bool StrumienZFlagami(const TStream& stream);

// The counters of one estimate: what its lists and objects move when they know the
// estimate they belong to (see TWermatLista::LicznikStruktury and
// TWermatObj::LicznikCichychZmian). Every estimate starts its structure count at a number
// of its own, so a holder that compares counts never takes a new estimate at the address of
// a freed one for the old.
struct TLicznikiModelu {
    TLicznikiModelu();
    TLicznikiModelu(const TLicznikiModelu&) = delete;
    TLicznikiModelu& operator=(const TLicznikiModelu&) = delete;
    std::uint64_t Struktura;
    std::uint64_t Ciche = 0;
    // Moves whenever a resource or price variant enters, leaves or moves within its list:
    // the positions a written use names its resource and variants by (TPozSrodek keeps them
    // with this count). Never 0, which a use takes for nothing kept.
    std::uint32_t Polozenia = 1;
    void ZmianaPolozen() {
        if (++Polozenia == 0) Polozenia = 1;
    }
    inline void ZmianaStruktury();
};

// The changes made by a part of one estimate's calculation that runs on a kept thread beside
// the others (`watki::Rozloz`): counted here, on the part's thread, and added to the
// estimate's counters by the caller once every part has ended. The counters then move by
// what one thread doing all the parts would have moved them, and no two threads write them.
struct TZmianyCzesci {
    TLicznikiModelu* Liczniki = nullptr;
    std::uint64_t Struktura = 0;
    std::uint64_t Ciche = 0;
    // A part of a read, whose groups enter the estimate's list only when the parts join: what
    // its groups would have told the estimate as they were read waits here (TGrupa), the
    // notices counted by kind (the last entry: any other kind), and goes to the estimate with
    // the counts above (TWermat2::ZmianyCzesci).
    bool Odczyt = false;
    std::array<std::uint64_t, 8> Rodzaje{};
    std::uint64_t WGrupach = 0;
    std::uint64_t KwotyGrup = 0;
};
// The calling thread's, while it runs such a part (nullptr otherwise).
inline constinit thread_local TZmianyCzesci* tZmianyCzesci = nullptr;

void TLicznikiModelu::ZmianaStruktury() {
    if (TZmianyCzesci* z = tZmianyCzesci; z && z->Liczniki == this) ++z->Struktura;
    else ++Struktura;
}

// Sets a long double to 0 as zero bytes (all-zero bits are 0.0). Fields given `= 0` one by
// one made the compiler load each from the one written before it, and an 80-bit store is
// not forwarded to a load: every field waited until the last was in the cache, so an object
// built in memory not yet cached stalled on each of its amounts in turn. For the amounts of
// the objects every read builds; `ZerujBajty(a, b, ...)` clears several.
template <typename... T>
inline void ZerujBajty(T&... x) noexcept {
    static_assert((std::is_same_v<T, Extended> && ...));
    (std::memset(static_cast<void*>(&x), 0, sizeof x), ...);
}

// The tags of the model's objects. An object keeps the number of its tag in this table, one
// byte beside its flags (a pointer to the class's literal was eight bytes in each of the
// million objects of a large estimate, and pushed every object's fields eight bytes on).
inline constexpr std::string_view kTagiObiektow[] = {
    "*",        "#",        "$GR$",    "$POZ$",    "$SR$",  "*WSP*", "*SKL*", "*PSR*", "*MP*",      "*KJS*",  "*CR*",
    "$POZCEN$", "$PARWYD$", "$NAZWY$", "#SRODKI#", "#SKL#", "#PSR#", "#CT#",  "#CI#",  "#POZYCJE#", "#GRUPY#"};

// A tag of the table above, named by its text where an object is made; a text that is not
// there fails to compile.
class TTagObiektu {
public:
    // Not explicit: written as the literal it names.
    consteval TTagObiektu(const char* tag) : fNr(Numer(tag)) {}
    std::uint8_t Nr() const { return fNr; }

private:
    static consteval std::uint8_t Numer(std::string_view tag) {
        for (std::size_t i = 0; i < std::size(kTagiObiektow); ++i)
            if (kTagiObiektow[i] == tag) return static_cast<std::uint8_t>(i);
        throw "not a tag of the model";
    }
    std::uint8_t fNr;
};
static_assert(std::size(kTagiObiektow) <= 256);

class TWermatObj {
public:
    TWermatObj() = default;
    TWermatObj(const TWermatObj&) = delete;
    TWermatObj& operator=(const TWermatObj&) = delete;
    virtual ~TWermatObj() = default;

    // Every object of the model takes its memory from the model's pool (Wermat2_Pula.h);
    // deletion passes the size of the object's own class through the virtual destructor.
    static void* operator new(std::size_t rozmiar) { return pula::Przydziel(rozmiar); }
    static void operator delete(void* blok, std::size_t rozmiar) noexcept { pula::Zwolnij(blok, rozmiar); }

    virtual const char* ClassName() const { return "TWermatObj"; }
    // Asks for the blocks that freeing this object reaches outside its own lines (its
    // texts, its lists' arrays, the parts it owns elsewhere): a list freed whole asks it of
    // an object two frees ahead, whose own lines it asked for a free before, so that the
    // object's free does not wait for them one by one.
    virtual void ZapowiedzCzesciZwalniane() const noexcept {}
    // Describes the object's fields and children; overrides call the inherited one first.
    virtual void OpiszPola(void* node, const TOpisCallback& callback);

    std::string_view Tag() const { return kTagiObiektow[fNrTagu]; }
    std::uint8_t Flagi() const { return fFlagi; }
    void setFlagi(std::uint8_t flagi) {
        if (flagi == fFlagi) return;
        fFlagi = flagi;
        CichaZmiana();
    }
    // Bits 0..7; higher bit numbers are ignored (set) or false (get).
    void setFlaga(int bit, bool wartosc);
    // Inline: walks over every row of a large estimate (the grid's map) ask it of each.
    bool getFlaga(int bit) const { return bit >= 0 && bit <= 7 && (fFlagi >> bit) & 1; }

    // Object header: the tag (container version 10 and later), then the flags byte in a
    // plain memory stream. A different tag raises EWermatReadError "Plik jest uszkodzony !".
    void WczytajNaglowek(TStream& stream, int wersja);
    void ZapiszNaglowek(TStream& stream) const;
    // The header's bytes put at `cel` (room for kMaksNaglowka), their count returned; 0 for a
    // tag too long to go this way. `flagi`: StrumienZFlagami of the stream it is meant for.
    static constexpr std::size_t kMaksNaglowka = 34;
    std::size_t Naglowek(char* cel, bool flagi) const;

    // Display flags change without a change notice (they are no edit of the estimate), and
    // so do the orders of some lists (sorted or moved in place), yet undo copies carry both:
    // an object that knows its estimate counts such a change there (`Liczniki`), any other
    // in this count of the calling thread's, so a copy that reuses parts of the last one
    // knows when it cannot (TWermat2::LicznikCichychZmian adds the two). Per thread: a model
    // belongs to one thread, and background readers fill scratch estimates of their own.
    static std::uint64_t LicznikCichychZmian() { return tLicznikCichych; }
    // The counters of the estimate the object belongs to, when it knows it.
    virtual TLicznikiModelu* Liczniki() const { return nullptr; }
    // A mark never handed out before (any thread): what undo copies compare to tell that an
    // object is the one they saw and unchanged since. Marks are only ever compared for
    // equality, so each thread takes them in blocks: a group marks itself at every item a read
    // adds, and reads on several threads at once (the undo copy's preparing thread beside the
    // main one, the kept threads) then took the one counter's line from each other at each.
    static std::uint64_t NowyZnacznik() {
        if (tZnacznik == tKoniecZnacznikow) [[unlikely]] {
            tZnacznik = sZnaczniki.fetch_add(kBlokZnacznikow, std::memory_order_relaxed) + 1;
            tKoniecZnacznikow = tZnacznik + kBlokZnacznikow;
        }
        return tZnacznik++;
    }

protected:
    void CichaZmiana() const {
        // A part's silent changes all count for its estimate (the caller adds them).
        if (TZmianyCzesci* z = tZmianyCzesci) ++z->Ciche;
        else if (TLicznikiModelu* l = Liczniki()) ++l->Ciche;
        else ++tLicznikCichych;
    }

    // The tag is one of the table's (kTagiObiektow): every object of the model carries only
    // its number (a string of its own in each of hundreds of thousands of objects was a third
    // of the smaller ones and a copy at every construction).
    explicit TWermatObj(TTagObiektu tag) : fNrTagu(tag.Nr()) {}

private:
    // With the table's pointer the header is ten bytes: a derived class's first fields lie
    // in the six bytes after it.
    std::uint8_t fNrTagu = 0;  // "*"
    std::uint8_t fFlagi = 0;
    inline static thread_local std::uint64_t tLicznikCichych = 0;
    static constexpr std::uint64_t kBlokZnacznikow = 4096;
    // The calling thread's next mark and the end of its block.
    inline static constinit thread_local std::uint64_t tZnacznik = 0;
    inline static constinit thread_local std::uint64_t tKoniecZnacznikow = 0;
    inline static std::atomic<std::uint64_t> sZnaczniki{0};
};

// The list of the model, 1-based. An owning list (`wlasna`) frees what it deletes; a view
// only takes the entry out. All deletion goes through the virtual `Usun`; a derived list
// whose `Usun` does more than that must call `Clear` in its own destructor.
class TWermatLista : public TWermatObj {
public:
    explicit TWermatLista(bool wlasna = true) : TWermatObj("#"), fWlasna(wlasna) {}
    ~TWermatLista() override;

    const char* ClassName() const override { return "TWermatLista"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    bool Wlasna() const { return fWlasna; }
    // Appends and returns the new 1-based index; an owning list takes the object over.
    int Add(TWermatObj* obj);
    int Add(std::unique_ptr<TWermatObj> obj) { return Add(obj.release()); }
    // Appends `n` objects at once (the list grows once).
    void DodajWiele(TWermatObj* const* obiekty, int n);
    // Appends `n` empty entries at once and returns the first: a reader that knows where
    // each of its objects goes fills them in place, before anything else sees the list.
    TWermatObj** DolaczPuste(int n);
    // Its changes count nowhere (not owning, no positions named): lists of this kind may grow
    // on several threads at once, each list on one.
    bool ZmianyBezLicznikow() const { return !fWlasna && !fPolozenia; }
    // Takes back the last `n` entries without freeing what they hold (a fill that failed).
    void UsunOstatnie(int n);
    // Takes entry `index` out (raising the range error outside 1..count) and, in an owning
    // list, frees it.
    virtual void Usun(int index);
    // Inserts at 1-based position `index` (1..count+1); an owning list takes the object over.
    void Wstaw(int index, TWermatObj* obj);
    // Moves entry `z` to position `na` (both 1..count); the entries between shift by one.
    void Przesun(int z, int na);
    // Reorders the entries by a strict weak order (stable: equal entries keep their order).
    void SortujWg(const std::function<bool(const TWermatObj*, const TWermatObj*)>& mniejszy);
    // Takes every entry the predicate picks out in one pass (an owning list frees them).
    void UsunGdy(const std::function<bool(const TWermatObj*)>& usun);
    // Takes entry `index` out without freeing it; the caller owns it then.
    TWermatObj* Wyjmij(int index);
    // Deletes the object through `Usun` when present.
    void Remove(TWermatObj* obj);
    // Deletes every entry through `Usun`, from the last to the first.
    void Clear();
    int GetCount() const { return static_cast<int>(fItems.size()); }
    // Room for `n` entries in all, so a reader that knows the count grows the list once.
    void Rezerwuj(int n) {
        if (n > 0) fItems.reserve(static_cast<std::size_t>(n));
    }
    // Asks for the list itself (up to where its entries are kept).
    void ZapowiedzSiebie() const { ZapowiedzDoPola(this, fItems); }
    // Asks for the array of entries, which freeing the list gives back: for a free ahead. An
    // array in a run goes back unread and unwritten (pula::WBiegu): only an owning list, whose
    // free reads its entries, asks for it then.
    void ZapowiedzTablice() const noexcept {
        if (fItems.empty()) return;
        if (!pula::WBiegu(fItems.data(), fItems.capacity() * sizeof(TWermatObj*))) __builtin_prefetch(fItems.data(), 1);
        else if (fWlasna) __builtin_prefetch(fItems.data(), 0);
    }
    // Asks the processor for entry `index`'s slot ahead of use; nothing outside 1..count.
    void ZapowiedzWpis(int index) const {
        if (index >= 1 && index <= GetCount()) __builtin_prefetch(&fItems[static_cast<std::size_t>(index - 1)]);
    }
    // 1-based position, 0 when absent.
    int IndexOf(const TWermatObj* obj) const;
    // The last position of the object (entries are most often taken out in reverse order
    // of their adding), 0 when absent.
    int IndexOfOdKonca(const TWermatObj* obj) const;
    // Raises EWermatError "%s - Przekroczenie zakresu: %d/%d" outside 1..count. Inline: the
    // container's writer and the calculation fetch hundreds of thousands of entries.
    TWermatObj* GetItem(int index) const {
        if (index < 1 || index > GetCount()) [[unlikely]]
            SprawdzIndeks(index);
        return fItems[static_cast<std::size_t>(index - 1)];
    }

    // Structure counts: one moves whenever an object enters or leaves an owning list (moves
    // and views do not count). Whoever keeps pointers into the model outside a change (the
    // estimate grid's row map, the calculation's kept look-ups) records the count and never
    // follows a pointer once it moved. A list that knows its estimate moves that estimate's
    // count (`Liczniki`), so a change in one estimate costs the holders of another nothing;
    // any other list moves this one, which every estimate's count includes
    // (TWermat2::LicznikStruktury). Background readers fill scratch estimates of their own,
    // so this one is atomic.
    static std::uint64_t LicznikStruktury() { return sLicznikStruktury.load(std::memory_order_relaxed); }
    static void ZmianaStruktury() { sLicznikStruktury.fetch_add(1, std::memory_order_relaxed); }
    TLicznikiModelu* Liczniki() const override { return fLiczniki; }

protected:
    // Lists of the model with a tag of their own ("#GRUPY#", "#SRODKI#" ...).
    TWermatLista(TTagObiektu tag, bool wlasna) : TWermatObj(tag), fWlasna(wlasna) {}
    // The counters of the estimate the list belongs to, which must outlive it. `polozenia`:
    // the positions of its entries are what written uses name (TLicznikiModelu::Polozenia).
    void NalezyDo(TLicznikiModelu* liczniki, bool polozenia = false) {
        fLiczniki = liczniki;
        fPolozenia = polozenia && liczniki;
    }
    // Takes every entry out from the last, freeing them in an owning list, with one
    // structure notice and nothing of a derived list's `Usun`: for an owner that is going.
    void ZwolnijWszystkie();

protected:
    // As `ZwolnijWszystkie`, for an owning list whose every entry is an object of one final
    // class of `rozmiar` bytes whose destructor would now do nothing but end its life: the
    // blocks go back to the pool without a visit to the objects.
    void ZwolnijBloki(std::size_t rozmiar) noexcept;
    // The same for entries of the final class `T` whose destructor would do nothing but give
    // back the array of a view they hold (`widok`): the arrays and the blocks go back, and of
    // each entry only the view's line is read and nothing is written. A destructor run for
    // each read and wrote every line of the entry, which are not in the caches when a large
    // estimate goes (the price variants of its resources, several to each resource).
    template <typename T, typename W>
    void ZwolnijBlokiZWidokami(W T::*widok) noexcept {
        static_assert(std::is_final_v<T> && std::is_base_of_v<TWermatObj, T> && std::is_base_of_v<TWermatLista, W>);
        if (fItems.empty()) return;
        Zmiana();
        for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
            T* obj = static_cast<T*>(*it);
            ZwolnijTabliceWidoku(obj->*widok);
            pula::Zwolnij(obj, sizeof(T));
        }
        fItems.clear();
    }
    // Asks for the objects that a free from the end reaches next, while the first `zostaje`
    // entries are left.
    void ZapowiedzZwalniane(std::size_t zostaje) const;
    // How many bytes from its start freeing an entry reads of it (the look-ahead asks for no
    // more of each object; 0: all up to the next entry, its own parts laid there by a read).
    // Kept in the list, not asked of a virtual: a list is freed by its base's destructor.
    void ZwalnianeBajtyWpisu(std::size_t bajty) { fLiniiWpisu = static_cast<std::uint16_t>((bajty + 63) / 64); }

private:
    void SprawdzIndeks(int index) const;
    // A view's array goes back with nothing else of the view read or written; the view is
    // never used again (its holder's block goes back without a destructor).
    static void ZwolnijTabliceWidoku(TWermatLista& widok) noexcept {
        if (!widok.fItems.empty()) widok.ZmianaPolozen();
        std::destroy_at(&widok.fItems);
    }

    void Zmiana() {
        ZmianaPolozen();
        if (!fWlasna) return;
        if (fLiczniki) fLiczniki->ZmianaStruktury();
        else sLicznikStruktury.fetch_add(1, std::memory_order_relaxed);
    }

    void ZmianaPolozen() {
        if (fPolozenia) fLiczniki->ZmianaPolozen();
    }

    // The flags first: they take the base's tail padding, so the list grows by no more than
    // the counters' pointer.
    bool fWlasna;
    bool fPolozenia = false;
    std::uint16_t fLiniiWpisu = 0;  // see ZwalnianeBajtyWpisu (in the room before fItems)
    // From the pool: a resource's or a price variant's item list that the read links lies in
    // the read's runs (pula::PrzydzielTablice).
    using TTablicaWpisow = std::vector<TWermatObj*, pula::TAlokatorTablic<TWermatObj*>>;
    TTablicaWpisow fItems;
    TLicznikiModelu* fLiczniki = nullptr;
    inline static std::atomic<std::uint64_t> sLicznikStruktury{0};
};

// The estimate's counters (for the lists and objects whose classes see TWermat2 only
// declared).
TLicznikiModelu* LicznikiKosztorysu(TWermat2& kosztorys);

// Field-line formatters for `OpiszPola`; the name comes padded by the caller.
std::string OpisPolaStr(std::string_view nazwa, std::string_view tekst);
std::string OpisPolaNapis(std::string_view nazwa, std::string_view tekst);
std::string OpisPolaBool(std::string_view nazwa, bool wartosc);
std::string OpisPolaInt(std::string_view nazwa, long long wartosc);
std::string OpisPolaNr(std::string_view nazwa, long long wartosc);
std::string OpisPolaExt(std::string_view nazwa, Extended wartosc);
std::string OpisPolaData(std::string_view nazwa, TDateTime data);
std::string OpisPolaHex(std::string_view nazwa, const void* bajty, int n);
std::string OpisListy(std::string_view nazwa, const TWermatLista* lista);

}  // namespace lurax
