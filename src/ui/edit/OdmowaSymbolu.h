// Symbol fields whose letters are A to Z only (an estimate's symbol): a Polish letter typed
// into one is refused in words beside the field. The field's mask alone takes any letter, and
// the symbol would only be refused at Enter, after it was typed whole.
// Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TCustomLurEdit;

// What the field says beside itself when a letter outside A to Z is typed.
std::string OdmowaLiterySymbolu();

// The field refuses every character outside ASCII as it is typed (it takes its OnKeyPress).
void TylkoLiteryAsciiWSymbolu(TCustomLurEdit& edit);

}  // namespace lurax
