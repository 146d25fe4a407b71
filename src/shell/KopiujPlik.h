// Copying a file the program hands to the user (an exported bill of quantities into the
// folder the user chose), with the retry question when the target is locked or the copy
// fails. The new file is written beside the target under a temporary name, flushed and
// renamed over it, so a failed copy never loses the file that was there. A dBASE table
// takes its memo and index files along. Main thread (it asks through the prompter).
#pragma once

#include <string>

namespace lurax {

// The program's use: no skipping.
bool KopiujPlik(const std::string& zrodlo, const std::string& cel);

// `cel` may name a folder (ending in '/' or existing as one): the source's name is added.
// With `moznaPominac` the question offers to skip the file (false). "P&rzerwij" ends the
// whole operation with the silent abort. `moznaOdlozyc` is accepted for the callers' sake:
// a rename replaces a file that is open, so nothing is ever left for the next start.
bool KopiujPlikOpcje(const std::string& zrodlo, const std::string& cel, bool moznaPominac, bool moznaOdlozyc);

}  // namespace lurax
