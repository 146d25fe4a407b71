// Memory for building, laying out and writing large printouts. A printout of thousands of
// items allocates and frees hundreds of megabytes page by page; without a standing arena the
// allocator hands every emptied segment back to the system and the next page faults it in
// again, which cost three quarters of the time of a PDF of a 5 000-item calculation. The
// first printout reserves and commits an arena once for the rest of the process; its pages
// become resident as they are first touched and are then kept for reuse (a large printout
// leaves its high-water mark resident on purpose).
#pragma once

namespace lurax {

// Idempotent and cheap after the first call; any thread.
void ZarezerwujPamiecWydruku();

}  // namespace lurax
