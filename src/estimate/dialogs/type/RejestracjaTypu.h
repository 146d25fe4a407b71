// The estimate type dialog in the window factory ("TKosztTyp", opened with the estimate
// window as its source). Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknoTypu();

}  // namespace lurax
