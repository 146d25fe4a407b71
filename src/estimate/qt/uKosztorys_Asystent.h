// What the assistant reads of an estimate window (its rows, the item in a row, the row
// editor's state and controls) and the tutorial's estimate window it opens and closes. The
// shell hands both to the assistant at start.
// Main (GUI) thread only.
#pragma once

#include "assistant/uAssistKosztorysOkna.h"

class QWidget;

namespace lurax {

// The window's reading face, made on first use and freed with the window; none for a widget
// that is no estimate window.
IKosztorysOknaAsystenta* KosztorysAsystenta(QWidget* okno);

// The tutorial's estimate window: an estimate file of a lesson (read whole, never saved to
// the store) or a new estimate, and its closing.
ISzkolkaKosztorysu& SzkolkaOknaKosztorysu();

}  // namespace lurax
