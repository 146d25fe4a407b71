// The "print-estimate" window library: the print menu, the printout window, the preview and
// the sending window in the window factory. Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaWydrukowKosztorysu();

}  // namespace lurax
