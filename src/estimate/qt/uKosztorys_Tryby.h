// The estimate window's mode machine (`TKosztorysTryby`): what entering each mode does to the
// window, the refresh of the current mode, Enter and Esc per mode, the hint bar, and the
// opening's sequence of checks (names, then price levels, then updating). The mode record
// itself is `TKosztorysTryb`; this part keeps the steps around it. The window owns one,
// forwards its messages and the hint bar's keys to it; the part reads and changes the window's
// model, names the parts below it, hears the opening's and the layout's steps through the
// model's events and asks the rest of `IKosztorysOkno`. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lurax {

class IKosztorysOkno;
class TKosztorysDruk;
class TKosztorysPrzyciski;
class TKosztorysSklad;
class TLurForm;
class IOknoDrzewaKosztorysow;
class TKosztorysNaglowek;
class TKosztorysWybor;
class TModelKosztorysu;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

// What the mode machine asks of the estimate window beyond `IKosztorysOkno`.
// The opening's checks: which were done, and whether the last step succeeded (a refresh in
// mode 31 posts the next check only then).
struct TKrokiOtwarcia {
    bool OtwarcieUdane = false;
    bool NazwySprawdzone = false;
    bool PoziomySprawdzone = false;
};

class TKosztorysTryby {
public:
    struct TCzesci {
        TModelKosztorysu& model;  // the mode record, the roles, the editor, the waiting ATH file
        TKosztorysDruk& druk;
        TKosztorysPrzyciski& przyciski;
        TKosztorysSklad& sklad;
        TKosztorysNaglowek& naglowek;
        TKosztorysWybor& wybor;
    };
    TKosztorysTryby(IKosztorysOkno& okno, IOknoDrzewaKosztorysow& drzewo, TCzesci czesci);
    TKosztorysTryby(const TKosztorysTryby&) = delete;
    TKosztorysTryby& operator=(const TKosztorysTryby&) = delete;

    // Told of every mode the window enters (the assistant follows the window through it).
    void UstawOnZmianaTrybu(std::function<void(int tryb)> f) { onZmiana_ = std::move(f); }

    // Enters the mode now, with its steps, and refreshes the window in it.
    void UstawTryb(int n);
    // The window follows its state: the planned mode or the close, focus, buttons, hints.
    void OdswiezStan();
    void UstawHintBar();
    // Enter and Esc of the hint bar per mode.
    void Akceptuj();
    void Anuluj();
    // The choice or the new estimate's mode, by the new button (`przelacz`: the button clicked).
    void NowyLubWybor(bool przelacz);
    // The price levels' window was cancelled: what the next refresh enters.
    void PoziomyAnulowane();

    // ---- the opening's checks (mode 31), each posted after the one before
    void KomunikatOdswiez();
    void OtworzNazwy();
    void OknoPoziomow();
    TKrokiOtwarcia& Kroki() { return kroki_; }
    // The symbol of edSym without dashes and blanks.
    std::string Symbol() const;

    // ---- what the other steps read and change
    // The estimate was chosen in the tree: its Esc goes back to the choice.
    bool PoWyborze() const { return poWyborze_; }
    // The limit hint (message $804) is due at the next refresh in updating.
    void UstawPokazLimit(bool p) { pokazLimit_ = p; }

private:
    void WejdzDoTrybu(int n, int stary);
    void WejdzDoWyboru(int n);
    void WejdzDoNazw(int stary);
    void WejdzDoWzorca();
    void WejdzDoAktualizacji();
    void UstawFokus();
    void ZamknijKosztorysEsc();
    void PowrotDoWyboru();
    bool JestWermat() const;
    int Tryb() const;
    TLurForm* OtworzOknoKlasy(const std::string& klasa);
    void Wyslij(TKomunikat k, std::intptr_t wParam = 0);

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoDrzewaKosztorysow& drzewo_;
    const TKontrolkiKosztorysu& k_;
    TCzesci c_;
    std::function<void(int tryb)> onZmiana_;
    TKrokiOtwarcia kroki_;
    bool poWyborze_ = false;
    bool pokazLimit_ = false;
};

}  // namespace lurax
