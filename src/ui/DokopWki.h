// The one investment cost table window that is collecting rows from a neighbouring window it
// opened (an estimate list or the works price list), and that neighbour. The table window
// registers itself here; the aggregated table and the works price list ask whether a window
// collects (and activate it), and the main window's child-closed routine tells it when a
// window goes, which ends the collecting when the neighbour goes. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class TLurForm;

// The collecting window, or nullptr.
TLurForm* WkiDokop();
// The neighbouring window opened for the collecting, or nullptr.
TLurForm* WkiDokopZrodlo();
// True when a window collects.
bool JestWkiDokop();
// True when a window of the registered class collects (the family's own question).
bool JestWkiDokop(const std::string& klasa);
// Registers the collecting window and its neighbour; `koniec` ends the collecting in the
// window (it calls `ZakonczWkiDokop`). A window collects alone: a second one replaces nothing
// and gets false.
bool UstawWkiDokop(TLurForm* okno, TLurForm* zrodlo, std::function<void()> koniec);
// Forgets the collecting window and its neighbour.
void ZakonczWkiDokop();
// A child window of the main window went: the neighbour ends the collecting, the collecting
// window is forgotten.
void WkiOknoZamkniete(TLurForm* okno);

}  // namespace lurax
