// What the estimate window's selection panel starts in the search and block-operation
// windows: the search on the window's tree (F5) and, on accepting a marking mode, the
// confirmation window of that mode's operation. Both windows are reached through the window
// factory by class name; they and the estimate lists read their estimate window through
// `IOknoDrzewaKosztorysow`. Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TKosTree;
class TLurForm;

// What the selection panel's operations, and the windows they open over the tree, ask of the
// estimate window; the window implements it. A window opened from elsewhere (the archive's
// search over its own tree) has no such source.
class IOknoDrzewaKosztorysow {
public:
    virtual ~IOknoDrzewaKosztorysow() = default;
    // The window itself: the source and owner of the windows it opens.
    virtual TLurForm& FormaOkna() = 0;
    virtual TKosTree& DrzewoKosztorysow() = 0;
    // The window's mode (11 to 17: the marking mode being accepted).
    virtual int Tryb() const = 0;
    // The archive mode moves the marked estimates instead of copying them.
    virtual bool ArchiwumPrzenosi() const = 0;
    // The chosen estimates go to the collective table of the WKI.
    virtual bool DlaWki() const = 0;
    // The search hit a place inside the estimate of the symbol: a position or a group, or
    // (`wTresci`) a resource in its content. The estimate opens there.
    virtual void PokazTrafienie(const std::string& symbol, const std::string& gdzie, const std::string& szczegol,
                                bool wTresci) = 0;
};

// Opens the search window over the window's tree; the tip advertising the search is not
// shown again.
void SzukajKosztorysow(IOknoDrzewaKosztorysow& okno);
// The accept of modes 11 to 15: the confirmation window of the mode's block operation on
// the marked estimates; of modes 16 and 17 the aggregation window. False in any other mode,
// or when that window is not available.
bool OperacjaNaZaznaczonych(IOknoDrzewaKosztorysow& okno);
// F7: the estimate list window copying estimates in from a folder or from the account.
void DokopiujKosztorysy(IOknoDrzewaKosztorysow& okno);
// F12: the estimate list window keeping the names of buildings and objects.
void WykazNazw(IOknoDrzewaKosztorysow& okno);
// F11's menu: the estimate list window converting the DOS or the 2000 version's estimates.
void KonwertujKosztorysy(IOknoDrzewaKosztorysow& okno, bool dos);
// "Przejdź do Archiwum": with no other window open and after a confirmation, the archive
// window opens on its estimates (owned by the main window) and this window closes.
void PrzejdzDoArchiwum(IOknoDrzewaKosztorysow& okno);

}  // namespace lurax
