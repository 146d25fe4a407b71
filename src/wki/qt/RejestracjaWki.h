// Registration of the investment cost table windows with the window factory ("TWkiInw",
// "TWkiPkrb", "TWkiPkpp"). A request opens a window in its choice panel; an open window
// showing its choice list takes a request instead of a new one. Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaWki();

}  // namespace lurax
