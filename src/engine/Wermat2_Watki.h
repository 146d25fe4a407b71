// A few threads kept for the whole process, which one whole-estimate operation at a time
// borrows to split its work into parts that touch nothing in common (the links of a large
// read, each part its own resources' lists). Another operation that asks meanwhile (the undo
// copy's preparing thread reading beside the main thread) is told so and does its work
// alone: parts of two operations never share the threads.
#pragma once

#include <functional>

namespace lurax::watki {

// How many parts `Rozloz` runs at once: the kept threads and the caller (1 with no threads).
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
// or with no parts.
bool Obok(const std::function<void()>& wlasna, int czesci, const std::function<void(int)>& czesc);

}  // namespace lurax::watki
