// Writing undo copies without writing again what did not change. An undo copy is the whole
// container in memory; most of it is each group's parts (its record with its items, its
// share of the per-item blocks, its blocks). A copy keeps a map of where each group's parts
// lie, and the next copy of the same estimate moves the parts of unchanged groups over from
// it instead of walking their items again.
//
// A group's parts are reused only when nothing can have changed them since the last copy:
//   - the estimate is the same object, no change reached it other than through a group (a
//     change of the group list always counts), no display flag or list order changed
//     without a notice anywhere, the
//     program's rounding level is the same, and the resources and their price variants
//     stand where they stood (an item's record names them by position);
//   - no group of the group's top-level tree changed (overhead sets are inherited down a
//     tree and fixed amounts are kept once per path), and the group was calculated when
//     its parts were written (a calculation rewrites item prices without a notice), and it
//     holds no scaffolding item (whose quantity follows items elsewhere);
//   - what a region's parts also depend on is the same (the inherited overhead sets of the
//     price levels, the number of settlement periods);
//   - after the write, the estimate-wide records that feed the calculation (settings, price
//     levels) came out as they did last time; otherwise the copy is written again in full.
// The copy is then byte for byte the container a full write gives.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Classes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lurax {

class TPozycja;
class TWermat2;

// The regions of the container with one part per group, in group order.
enum TCzescGrupy : int {
    kCzescRekord,         // the group's record with its items'
    kCzescNarzuty104,     // its overhead set and its items' in block 104
    kCzescNarzuty106,     // the same in block 106
    kCzescSymbole2,       // its items' second symbols (304)
    kCzescNumSpecST,      // their technical-conditions numbers without the prefix (307)
    kCzescNumSpec,        // the same whole (308)
    kCzescNazwyJM,        // their own unit names (309)
    kCzescBloki,          // its blocks and its items' blocks
    kCzescIlosciOkresow,  // its items' settlement-period quantities (321)
    kCzesciGrupy
};

// Estimate-wide records compared after a write.
enum TCzescWspolna : int { kWspolneNarzuty, kWspolneUstawienia, kWspolnePoziomy, kCzesciWspolnych };

// What the container writer asks while an undo copy is written (`TWermat2::CzesciZapisu`).
class ICzesciGrup {
public:
    virtual ~ICzesciGrup() = default;
    // Group g's (1-based) part of a region: `zapisz` writes it when it cannot be reused.
    virtual void Czesc(TStream& s, TCzescGrupy czesc, int g, const std::function<void()>& zapisz) = 0;
    // A property of group g's part that decides the region's form (whether a per-item block
    // is written at all, and which): `licz` works it out when it cannot be reused.
    virtual std::uint8_t Cecha(TCzescGrupy czesc, int g, const std::function<std::uint8_t()>& licz) = 0;
    // What else a region's parts depend on; parts written under another key are not reused.
    virtual void Klucz(TCzescGrupy czesc, std::uint64_t klucz) = 0;
    // An estimate-wide record, written by `zapisz` and compared with the last copy's.
    virtual void Wspolna(TStream& s, TCzescWspolna czesc, const std::function<void()>& zapisz) = 0;
};

// The writer's side of the hooks: each goes straight to the write outside undo copies.
void CzescGrupy(TWermat2& k, TStream& s, TCzescGrupy czesc, int g, const std::function<void()>& zapisz);
std::uint8_t CechaGrupy(TWermat2& k, TCzescGrupy czesc, int g, const std::function<std::uint8_t()>& licz);
void KluczCzesci(TWermat2& k, TCzescGrupy czesc, std::uint64_t klucz);
void CzescWspolna(TWermat2& k, TStream& s, TCzescWspolna czesc, const std::function<void()>& zapisz);

// Where a stretch of a copy lies, and the end fields of the blocks inside it (relative to
// its start), which move with it.
struct TOdcinekKopii {
    std::int64_t Od = -1;
    std::int64_t Dlugosc = 0;
    std::vector<std::int32_t> Konce;
    bool Jest() const { return Od >= 0; }
};

// What a copy knows of the estimate it was taken from.
struct TMapaKopii {
    struct TGrupaKopii {
        std::uint64_t Znacznik = 0;
        bool Trwala = false;  // its parts may be reused by the next copy
        std::array<TOdcinekKopii, kCzesciGrupy> Czesci;
        std::array<std::int16_t, kCzesciGrupy> Cechy;  // -1: not worked out
        TGrupaKopii() { Cechy.fill(-1); }
    };
    std::uint64_t Kosztorys = 0;
    std::uint64_t ZmianyPoza = 0;
    std::uint64_t Flagi = 0;
    int Zaokraglanie = 0;
    std::vector<const void*> Srodki;  // resources and their variants, in their order
    std::vector<TGrupaKopii> Grupy;
    std::array<std::uint64_t, kCzesciGrupy> Klucze{};
    std::array<TOdcinekKopii, kCzesciWspolnych> Wspolne;
    int Przeniesione = 0;  // parts taken over from the last copy
};

// What the pass over the group records learns of each item for the per-item blocks written
// after it, which would otherwise each walk every item again (on a large estimate every item
// a wait on memory): one byte of these marks per item of a group's list.
enum TCechaPozycji : std::uint8_t {
    kCechaSymbol2 = 1,         // a second symbol to store (304)
    kCechaNumSpec = 2,         // a technical-conditions number (307/308)
    kCechaNumSpecBezST = 4,    // ... without the prefix (308)
    kCechaNazwaJM = 8,         // an own unit name (309)
    kCechaBloki = 16,          // blocks of its own (scaffolding, description, sub-items)
    kCechaNarzutyWlasne = 32,  // overhead set n of its own: this bit shifted by n
};
// The marks of one item, as they stand.
std::uint8_t CechyPozycji(TPozycja& p);

// Holds the marks for one container write of `k` (nested writes each have their own).
class TZakresCechPozycji {
public:
    explicit TZakresCechPozycji(const TWermat2& k);
    ~TZakresCechPozycji();
    TZakresCechPozycji(const TZakresCechPozycji&) = delete;
    TZakresCechPozycji& operator=(const TZakresCechPozycji&) = delete;

    // Room for group g's `n` marks while its record is written (nullptr outside a write).
    static std::uint8_t* Miejsce(const TWermat2& k, int g, int n);
    // Group g's marks when its record was written in this write; nullptr otherwise (its
    // record taken over from the last undo copy), and the items are asked then.
    static const std::uint8_t* Cechy(const TWermat2& k, int g);

private:
    const TWermat2& fK;
    std::vector<std::uint8_t> fCechy;
    std::vector<std::int64_t> fOd;  // per group, where its marks start; -1: none
    TZakresCechPozycji* fPoprzedni;
};

// Writes the estimate into `s` (at its position), reusing what it can of the last copy:
// `poprzednia` with `bajty`, the memory that copy's map describes (both may be absent).
// Returns the new copy's map. The bytes are those of `TWermat2::ZapiszStrumien`.
std::unique_ptr<TMapaKopii> ZapiszKopie(TWermat2& k, TMemoryStream& s, const TMapaKopii* poprzednia, const char* bajty);

}  // namespace lurax
