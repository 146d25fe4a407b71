// What the estimate window does around opening an estimate, without widgets: the message a
// failed opening shows, the price-level check of a freshly opened estimate, and the import
// of an estimate file from another folder into the online store.
// Main thread only (the estimate model and the store are).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace lurax {

class IStrumienMagazynu;
class TPoziomyCen;
class TWermat2;

// How a failed opening is shown: a box with a title and a text, or (Pokaz false) the
// application's own error handling.
struct TBladOtwarcia {
    bool Pokaz = false;
    std::string Tytul, Tekst;
};
TBladOtwarcia BladOtwarcia(std::exception_ptr e);
// The box of an estimate held open elsewhere (another window, another computer).
TBladOtwarcia BladZablokowanego();

// Whether a window of this program holds the estimate (symbol without dashes) open; set by
// the windows, none without them.
std::function<bool(const std::string& symbol)>& KosztorysWOknie();
// The estimate a window of this program holds open (symbol without dashes), with its changes
// not yet saved; null when no window holds it. Set by the windows, none without them.
std::function<TWermat2*(const std::string& symbol)>& KosztorysZOkna();
// Reads the estimate whole as the user sees it: a copy of the one a window holds open, unsaved
// changes included, else the stored one. Runs that export or pack marked estimates read
// through it, so that what they write matches the window.
void WczytajJakWidoczny(TWermat2& k, const std::string& symbol);
// Before an estimate of the store is replaced or deleted: one open in a window of this
// program raises the expected error that says so (its lock is this program's own, not
// another user's).
void SprawdzCzyNieOtwarty(const std::string& symbol);
// The store's answer that someone holds the estimate's lock, as the user reads it: open in a
// window of this program or by another user.
std::string TekstZablokowanego(const std::string& symbol);
// A failure of one estimate of a run as it is shown: the store's locked answer becomes the
// expected error of `TekstZablokowanego`, anything else stays as it is.
std::exception_ptr BladKosztorysu(std::exception_ptr e, const std::string& symbol);

// What the price-level check needs from the window and the settings.
struct TKontekstPoziomow {
    bool Nowy = false;     // the estimate was created in this window
    bool Szkolka = false;  // the tutorial window
    bool NowyKosPokazNAZiPC = false;
    bool ZnalezionyCzeka = false;  // a search hit waits to be shown
    // Opens the estimate's price lists; a throw fails the check.
    std::function<void()> OtworzCenniki;
    // Symbols of the program-wide materials and equipment price-level lists, entry 3.
    std::function<std::string()> SymbolMA3, SymbolSP3;
};
// True when the estimate may go on to update mode without the price-levels window.
bool SprawdzPoziomy(TWermat2& k, const TKontekstPoziomow& kontekst);
// The rates, R/M/S coefficients, overhead bases, lump sums and VAT of `z` put into `p`: what an ATH file gave
// an estimate survives the price lists of the default levels.
void PrzywrocStawki(TPoziomyCen& p, const TPoziomyCen& z);

// Copies an estimate file (".lur", or the one ".lur" of a ".luz") into the store under its
// symbol after the user's confirmations, and gives that symbol. Every refusal and failure
// is shown (through the prompter) and ends in the silent abort. `miejsce` names the store in
// the confirmation.
std::string ImportujPlikDoMagazynu(const std::string& plik, const std::string& miejsce);
// The same, keeping the stored bytes: `przyjety` receives the store stream that holds them
// with the estimate's lock (for `TWermatMgr::OtworzPrzyjety`), or nothing when an older
// container was converted on the way (it is then opened from the store).
std::string ImportujPlikDoMagazynu(const std::string& plik, const std::string& miejsce,
                                   std::unique_ptr<IStrumienMagazynu>& przyjety);

}  // namespace lurax
