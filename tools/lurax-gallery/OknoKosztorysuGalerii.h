// The gallery's estimate windows, made by the maker every test fixture of the estimate window
// uses (tests/support/OknaKosztorysuTestu.h), so that a shot shows the window the tests drive.
// A shot's window lives as long as the shot's host, which frees it. Main thread.
#pragma once

#include "support/OknaKosztorysuTestu.h"

namespace lurax {

// A new estimate window on the host, not yet shown (the shot sets it up before its start).
inline TKosztorys* NoweOknoKosztorysu(QWidget* host) {
    static test::OknaKosztorysuTestu okna;
    return okna.Utworz(host);
}

}  // namespace lurax
