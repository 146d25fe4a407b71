// Connects the assistant to the main window: the menu's "Pomoc" and "Szkółka", F1 and the help
// buttons of every window, the hook stage that shows it every event, application switches and
// focus changes, the start panel's and the menu's rectangles for its anchors and actions, and
// the engine's view of it. Main (GUI) thread only.
#pragma once

namespace lurax {

class TMainForm;
class TMainMenu;
class TMainFormMenu;

void PodlaczAsystenta(TMainForm& main, TMainMenu& menu, TMainFormMenu* panel);

}  // namespace lurax
