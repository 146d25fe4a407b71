// Whether a changed resource price is also written into the user's own price lists. Saving
// own prices is switched off in this program: every setter puts the question on "never", so
// the question is answered "no" without a window. The row editor and the resource prices
// window ask through `Zapytaj`; the estimate dialogs' library installs the window that asks.
// Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace lurax {

class TKosztDM;
class TSrCena;

class TKosztWlasne {
public:
    enum : std::uint8_t { kTak = 0, kNie = 1, kNigdy = 2 };

    // One state for the whole program run.
    static std::uint8_t StanPytania;

    static bool CzyZapisCen() { return false; }
    static bool CzyZapisCenWlasnych() { return false; }
    static void UstawZapisCen() { StanPytania = kNigdy; }
    static void UstawZapisCenWlasnych(bool) { StanPytania = kNigdy; }

    // False at once on "never"; otherwise the question `pokaz` asks (true for "yes"). No way
    // of asking, or a question closed without an answer, counts as "no" for the callers.
    static bool Zapytaj(const std::function<bool()>& pokaz);
    // The same for a price variant of the estimate open with the data module, asked through
    // the installed window.
    static bool Zapytaj(TSrCena& wariant, TKosztDM* dm);

    // The window that asks (true for "TAK"; raises EAbort when closed without an answer).
    static std::function<bool(TSrCena& wariant, TKosztDM* dm)>& Okno();
};

}  // namespace lurax
