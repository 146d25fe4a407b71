// The keys a hint text names ("F7 - Dopisanie", "Ctrl+S - Zapis", "ENTER - Popraw,  (Shift) F7
// - Dodaj"), in the X keysym spelling a key is pressed by ("F7", "ctrl+s", "Return",
// "shift+F7"), each once, in the order the text names them. A word that only looks like a
// key ("Tabela", "tab.", "Del" in a longer word) is text. Plain code without Qt: any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurax {

std::vector<std::string> KlawiszeWTekscie(std::string_view tekst);

}  // namespace lurax
