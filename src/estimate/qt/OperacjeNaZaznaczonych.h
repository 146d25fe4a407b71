// What the estimate window's selection panel starts in the search and block-operation
// windows: the search on the window's tree (F5) and, on accepting a marking mode, the
// confirmation window of that mode's operation. Both windows are reached through the window
// factory by class name. Main (GUI) thread only.
#pragma once

namespace lurax {

class TKosztorys;

// Opens the search window over the window's tree; the tip advertising the search is not
// shown again.
void SzukajKosztorysow(TKosztorys& okno);
// The accept of modes 11 to 15: the confirmation window of the mode's block operation on
// the marked estimates; of modes 16 and 17 the aggregation window. False in any other mode,
// or when that window is not available.
bool OperacjaNaZaznaczonych(TKosztorys& okno);
// F7: the estimate list window copying estimates in from a folder or from the account.
void DokopiujKosztorysy(TKosztorys& okno);
// F12: the estimate list window keeping the names of buildings and objects.
void WykazNazw(TKosztorys& okno);
// F11's menu: the estimate list window converting the DOS or the 2000 version's estimates.
void KonwertujKosztorysy(TKosztorys& okno, bool dos);
// "Przejdź do Archiwum": with no other window open and after a confirmation, the archive
// window opens on its estimates (owned by the main window) and this window closes.
void PrzejdzDoArchiwum(TKosztorys& okno);

}  // namespace lurax
