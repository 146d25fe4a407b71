// Opening the printout preview from a dialog of an estimate: the dialog's printout is handed
// to a new preview window, which belongs to the dialog (it closes with it, so a printout that
// reads the dialog's rows never outlives them) and owns the printout from then on.
// Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

namespace lurax {

class TLurForm;
class TWydruk;

// The preview captioned `tytul`, placed `odstep` pixels below the top of `okno` (no move
// when negative), zoomed to the page's width with `szerokoscStrony`; nullptr when the program
// has no preview window. Raises what the preview raises while it is set up (it is freed then).
TLurForm* PokazPodgladWydruku(TLurForm* okno, std::shared_ptr<TWydruk> wydruk, const std::string& tytul,
                              int odstep = -1, bool szerokoscStrony = false);
// Whether F2 in a dialog can lead anywhere.
bool JestPodgladWydruku();

}  // namespace lurax
