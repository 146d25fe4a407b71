// What the window probe reports of the estimate windows of the main window: the open estimate,
// every window's symbol and mode, the row editor and the row map. The windows are read through
// their shell face (KosztorysPowloki.h). Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TMainForm;

// The open estimate of the front estimate window: "symbol=S tryb=N ogolem=X", then "G|symbol|name"
// for each group and "P|symbol|name|quantity" for each of its positions ("brak" without one).
std::string SondaKosztorys(TMainForm* main);
// Every estimate window, front first: "symbol=S tryb=N aktywne=0|1".
std::string SondaKosztorysy(TMainForm* main);
// The mode of every estimate window, front first, and the pages its print view holds.
std::string SondaTryby(TMainForm* main);
// The row editor of the front estimate window: "rodzaj=N pole=N", "brak" while it is idle.
std::string SondaEdytor(TMainForm* main);
// The rows of the front estimate window as its row map knows them ("brak" without an estimate).
std::string SondaMapaWierszy(TMainForm* main);

}  // namespace lurax
