// Plugs the Qt side of printouts into the Qt-free layout: the real-font measurer, the RTF
// renderer and the diagnostic log. The shell calls it at start; tests call it after creating
// the application.
// Main (GUI) thread only.
#pragma once

namespace lurax {

void InstalujDrukQt();
void OdinstalujDrukQt();

}  // namespace lurax
