// The lines of the error and occurrence lists: tab alignment, which lines are drawn red, the
// list's height and the message each mode posts to its owner. Plain C++, no widgets. Main
// (GUI) thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

// Modes of the list window.
enum : int {
    kPokazBledyKosztorysu = 10,
    kPokazBledyCen = 20,
    kPokazWystapienia = 21,
    kPokazBledyKosztorysow = 30,
};

// Private messages posted to the owner window.
enum : unsigned {
    kMsgKrokDruku = 0x806,
    kMsgPokazBlad = 0x825,
    kMsgPokazBladCeny = 0x7F5,
    kMsgPokazWystapienie = 0x7F6,
    kMsgDalejKosztorysy = 0x7F3,
};

// Replaces the first tab of every line by blanks so that the text after it starts in the same
// column in every line that had one; repeated while any line still holds a tab.
void WyrownajTabulatory(std::vector<std::string>& linie);

// The list's height for its lines: never less than three lines, plus the window's frame.
int WysokoscListy(int iloscLinii, int wysokoscWiersza);

// A problem line of an estimate is drawn red when its code is more serious than a hint.
bool LiniaCzerwona(std::uint8_t kodBledu);

// What `btnPokaz` posts for the selected line (0-based), and its second parameter: the line
// index for mode 20 (its first parameter), the 1-based position for mode 21.
struct TKomunikatPokaz {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
};
TKomunikatPokaz KomunikatPokaz(int tryb, int linia);

}  // namespace lurax
