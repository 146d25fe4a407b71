// A few threads kept for the whole process, which one whole-estimate operation at a time
// borrows to split its work into parts that touch nothing in common (the links of a large
// read, each part its own resources' lists). Another operation that asks meanwhile (the undo
// copy's preparing thread reading beside the main thread) is told so and does its work
// alone: parts of two operations never share the threads. A thread may also decline them
// for a while (`TSam`): a build nobody waits for yet reads and calculates alone, so that it
// never holds the threads when the build an undo asks for next wants them; and the build an
// undo waits for comes first to them (`TPierwszy`).
#pragma once

#include <functional>

namespace lurax::watki {

// How many parts `Rozloz` runs at once: the kept threads and the caller (1 with no threads,
// and on a thread that works alone for now).
int Rownolegle();

// Runs czesc(0) .. czesc(czesci - 1) on the calling thread and the kept threads, each part
// once, and returns once every part has ended; an exception of a part is thrown here
// then (the first one, should several throw). False, having run nothing, when another caller
// holds the threads or none could be started.
bool Rozloz(int czesci, const std::function<void(int)>& czesc);

// Runs `wlasna` on the calling thread while the kept threads run czesc(0) .. czesc(czesci - 1)
// beside it (the caller takes the parts none has taken once `wlasna` is done), and returns
// once every part has ended: for work that must stay on the calling thread. An exception of
// `wlasna` is thrown first, then one of a part. False, having run nothing, as Rozloz says
// (a thread working alone for now included) or with no parts.
bool Obok(const std::function<void()>& wlasna, int czesci, const std::function<void(int)>& czesc);

// While one lives, its thread's operations work alone (`Rozloz` runs nothing and returns
// false, `Rownolegle` is 1) as long as `dopoki` holds; asked at each operation, so that the
// thread takes the kept threads again once it no longer does. Without `dopoki`: always.
class TSam {
public:
    explicit TSam(std::function<bool()> dopoki = {});
    ~TSam();
    TSam(const TSam&) = delete;
    TSam& operator=(const TSam&) = delete;

private:
    std::function<bool()> fDopoki;
    const TSam* fPoprzedni;
    friend bool Sam();
};

// Whether this thread works alone now (a `TSam` of its own holds).
bool Sam();

// While one lives and `dopoki` holds, its thread comes first to the kept threads: an operation
// that finds them held by another caller waits for that one's operation to end instead of
// working alone. For the build an undo waits for: split, it takes a third of its time alone,
// and another caller's operation (the main thread's, a part of a read) is shorter than that.
// Others are not held back meanwhile (the main thread's work is the user's too); a build for
// later declines the threads while this one is built (`TSam`). Asked at each operation, as
// `TSam`, which holds over it.
class TPierwszy {
public:
    explicit TPierwszy(std::function<bool()> dopoki = {});
    ~TPierwszy();
    TPierwszy(const TPierwszy&) = delete;
    TPierwszy& operator=(const TPierwszy&) = delete;

private:
    std::function<bool()> fDopoki;
    const TPierwszy* fPoprzedni;
    friend bool Pierwszy();
};

// Whether this thread comes first to the kept threads now (a `TPierwszy` of its own holds).
bool Pierwszy();

// Whether an operation asked now would find the kept threads free. Only a hint (another
// caller may take them first), for work that would prepare its parts in vain otherwise.
bool Wolne();

}  // namespace lurax::watki
