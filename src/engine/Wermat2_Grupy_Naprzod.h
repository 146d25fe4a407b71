// The groups' starts found on a kept thread while the calling thread reads the resources.
// Threads: the calling thread of one estimate's read; the pass runs on a kept thread within.
#pragma once

#include "engine/Wermat2_Grupy_Poczatki.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace lurax {

class TStream;

// The bytes from which an estimate's groups are read in parts (and their starts found ahead):
// below them (a few thousand items) the read takes a few milliseconds, which the wake of the
// kept threads and the join would eat.
inline constexpr std::int64_t kNajmniejBajtowCzesci = 1 << 20;

// The fewest items from which the steps of a read that go item by item after the groups (the
// per-item blocks of texts and overhead sets) are split over the kept threads, and a quarter
// of the fewest uses from which their link is. Below them a step takes a millisecond or less
// on one thread, and each split wakes the kept threads anew: at 5 000 items, five such splits
// a read cost more than their parts gave back. One value for the process.
int NajmniejPozycjiWCzesciach();

// While one lives, those steps split from `pozycji` items on (a small estimate read in the
// parts a large one's is read in). Not to be nested across threads.
class TNajmniejPozycjiWCzesciach {
public:
    explicit TNajmniejPozycjiWCzesciach(int pozycji);
    ~TNajmniejPozycjiWCzesciach();
    TNajmniejPozycjiWCzesciach(const TNajmniejPozycjiWCzesciach&) = delete;
    TNajmniejPozycjiWCzesciach& operator=(const TNajmniejPozycjiWCzesciach&) = delete;

private:
    int fPoprzednio;
};

// The stream's bytes from its position to its end, seen where they lie (the position kept),
// when they are at least `najmniej`; empty otherwise or when the stream holds them elsewhere.
std::span<const char> ResztaWprost(TStream& stream, std::int64_t najmniej);

// For the scope of a whole estimate's read. Runs `czytaj` (the resources' read, from the
// resources' list in `stream`) on the calling thread while a kept thread steps over the same
// bytes to where each group's record starts, so that the groups' read in parts need not
// find them after. A small estimate, busy threads or a container older than tagged objects
// run `czytaj` alone, as before; its errors are thrown here as they are.
class TPoczatkiNaprzod {
public:
    TPoczatkiNaprzod(TStream& stream, int wersja, const std::function<void()>& czytaj);
    ~TPoczatkiNaprzod();
    TPoczatkiNaprzod(const TPoczatkiNaprzod&) = delete;
    TPoczatkiNaprzod& operator=(const TPoczatkiNaprzod&) = delete;

private:
    friend std::optional<std::vector<std::int64_t>> PoczatkiGrupGotowe(std::span<const char>, int, int, bool);
    bool Obok(TStream& stream, int wersja, const std::function<void()>& czytaj);

    const char* fBajty = nullptr;  // where the resources' list lay
    int fWersja = 0;
    bool fFlagi = false;
    std::optional<TPoczatkiZaSrodkami> fPoczatki;
    TPoczatkiNaprzod* fPoprzedni;
};

// PoczatkiGrup over the group records at `bajty`, taken from what a TPoczatkiNaprzod of this
// thread found ahead where it stepped to the same first record and count (once), else found
// now.
std::optional<std::vector<std::int64_t>> PoczatkiGrupGotowe(std::span<const char> bajty, int n, int wersja, bool flagi);

}  // namespace lurax
