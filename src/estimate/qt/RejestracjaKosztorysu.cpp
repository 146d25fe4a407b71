#include "estimate/qt/RejestracjaKosztorysu.h"

namespace lurax {

void RejestrujOknaKosztorysu() {
    // The library holds the tree of estimates and the data module, which the estimate window
    // ("TKosztorys") builds on. Its windows register here once they are part of the library;
    // the shell lists the library among those it starts only then, because a listed library
    // must register every window it owns ("TKosztorys", "TWermatReader", "TKosztPoziomy").
}

}  // namespace lurax
