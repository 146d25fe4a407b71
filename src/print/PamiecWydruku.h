// Memory for building, laying out and writing large printouts. A printout of thousands of
// items allocates and frees hundreds of megabytes page by page; without a standing arena the
// allocator hands every emptied segment back to the system and the next page faults it in
// again, which cost three quarters of the time of a PDF of a 5 000-item calculation. The
// first printout reserves an arena once for the rest of the process; its pages become
// resident as they are first touched, and what a finished run freed goes back to the system
// when the run ends (`OddajPamiecWydruku`), so a large printout does not leave its high-water
// mark resident.
#pragma once

namespace lurax {

// Idempotent and cheap after the first call; any thread.
void ZarezerwujPamiecWydruku();
// Gives the memory freed by a printout run back to the system; at the end of a run, never
// inside one (it costs a walk over the allocator's heaps). Any thread.
void OddajPamiecWydruku();

}  // namespace lurax
