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

// What `btnPokaz` posts for the selected line (0-based) and its one parameter, a number the
// receiver checks against what it holds on arrival (a stale one does nothing): mode 10 the
// line of the estimate's problem list (`TWermat2::getBledy`, 0-based), mode 20 the line of the
// price errors (0-based), mode 21 the 1-based position in the price's item list.
struct TKomunikatPokaz {
    unsigned Msg = 0;
    std::intptr_t Parametr = 0;
};
TKomunikatPokaz KomunikatPokaz(int tryb, int linia);

}  // namespace lurax
