// The program's main block: fixed formats, the hand-off to a running copy, the screen check,
// the temporary slot and folders, the main window and its message loop, and the cleanup at
// the end. Main thread only.
#pragma once

#include <functional>
#include <string>

#include <memory>

class QMessageBox;

namespace lurax {

inline constexpr int kMinSzerokoscEkranu = 800;
// The title of the application's windows.
inline constexpr const char* kTytulAplikacji = "Lurax";

// The start-error box: the cp1250 text under the title "Błąd przy uruchamianiu programu !"
// with the error icon. The text also goes to stderr; on a platform with nothing to see
// (offscreen, minimal) only there.
void PokazBladUruchomienia(const std::string& text);
// The box itself, not yet shown.
std::unique_ptr<QMessageBox> OknoBleduUruchomienia(const std::string& text);
// The box, then the end of the process with exit code 1.
[[noreturn]] void BladUruchomienia(const std::string& text);

// True when the primary screen is at least 800 pixels wide (only the width counts).
bool EkranWystarczajacy();

// Installed by the online client: shuts its threads and sessions down at the end.
inline std::function<void()> ZamknijKlientaUslugi;

// The whole run; returns the process's exit code.
int UruchomProgram(int argc, char** argv);

}  // namespace lurax
