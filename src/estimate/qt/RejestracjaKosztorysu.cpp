#include "estimate/qt/RejestracjaKosztorysu.h"

namespace lurax {

void RejestrujOknaKosztorysu() {
    // The library holds the tree of estimates and the data module, which the estimate window
    // ("TKosztorys") builds on; that window registers here once it is part of the library, and
    // until then the menu items that open it stay disabled.
}

}  // namespace lurax
