// The bill-of-quantities copy-out of the price levels window's bill page: the save-or-send
// box, then the stripped copy written into the chosen folder or handed to the mail program.
// Main (GUI) thread only.
#pragma once

class QWidget;

namespace lurax {

class TWermat2;

// `ath`: an ATH file, else a zipped estimate. Cancelling the box does nothing.
void WykopiujPrzedmiar(QWidget* okno, TWermat2& otwarty, bool ath);

}  // namespace lurax
