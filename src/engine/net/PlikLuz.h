// The writer of a zipped estimate (".LUZ"): a zip archive holding one entry, the estimate file
// under its own base name without any folder, deflated at the highest level, with no comment
// and no password. Its reader is `RozpakujPlikLuz` (WermatMgr_Net.h).
// Any thread (each call works on its own files).
#pragma once

#include "core/Exceptions.h"

#include <string>

namespace lurax {

LURAX_EXCEPTION(EPlikLuz, Exception);

// Packs the estimate file `plikLur` into the archive `plikLuz`, written under a temporary
// name beside it and renamed over it when complete, so a failure leaves no half archive
// (and any old archive untouched). Gives the number of files packed (1); a failure of the
// zip library raises EPlikLuz with its text.
int SpakujPlikLuz(const std::string& plikLur, const std::string& plikLuz);

}  // namespace lurax
