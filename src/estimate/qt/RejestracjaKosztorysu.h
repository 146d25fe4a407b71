// The windows of the estimate library, registered with the window factory by one function
// that the shell calls at start. Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaKosztorysu();

}  // namespace lurax
