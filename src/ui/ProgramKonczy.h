// Whether the program is ending: the application object going down, or the main window
// closing its children on the way out. A window whose editor is open only ends the edit when
// the user closes it, and closes after all when the program ends, or the program would stay
// open with nothing said.
#pragma once

#include <functional>

namespace lurax {

bool ProgramKonczy();
// The shell tells how the main window's closing is known.
void UstawProgramKonczy(std::function<bool()> pytanie);

}  // namespace lurax
