// The estimate window's mode machine (`TKosztorysTryby`): what entering each mode does to the
// window, the refresh of the current mode, Enter and Esc per mode, the hint bar, and the
// opening's sequence of checks (names, then price levels, then updating). The mode record
// itself is `TKosztorysTryb`; this part keeps the steps around it. The window owns one,
// forwards its messages and the hint bar's keys to it; what the part asks of the window goes
// through `IKosztorysOkno` and `IOknoTrybow`. Main (GUI) thread only.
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
class TModelKosztorysu;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

// What the mode machine asks of the estimate window beyond `IKosztorysOkno`.
class IOknoTrybow {
public:
    virtual ~IOknoTrybow() = default;
    // ---- the window's other steps a mode runs
    virtual void UkladDrzew() = 0;
    virtual void Otwieranie() = 0;
    virtual void SprawdzOtwarty() = 0;
    virtual void WypelnijTypyWydruku() = 0;
    virtual void DrzewoZmienione() = 0;
    virtual void PrzebudujPoZmianie() = 0;
    virtual void UkladOkna() = 0;  // the panels laid out anew for the mode
    virtual void KopiujZaznaczoneWzorce() = 0;
    virtual void OperacjaZaznaczonych() = 0;
    // The tutorial's commands waiting for the rows to show are run after the current handler.
    virtual void PoleceniaPoOtwarciu() = 0;
    // ---- what the mode machine reads of the window
    virtual bool Kompaktowy() const = 0;
    // Where a search found the place to show ("": nothing waits).
    virtual const std::string& MiejsceZnalezione() const = 0;
    // ---- what the program around the window answers
    virtual bool OknaRozmieszczone() const = 0;
    virtual bool ProgramKonczy() const = 0;
    // A new estimate shows its names and price levels before its rows ("NowyKosPokazNAZiPC").
    virtual bool NowyPokazujeNazwy() const = 0;
    // Another family's window of the class can be opened for the window.
    virtual bool MoznaOtworzyc(const std::string& klasa) const = 0;
    // Opens it for the window; nullptr when it did not open.
    virtual TLurForm* OtworzOknoKlasy(const std::string& klasa) = 0;
    // ---- what the mode machine asks the window to do
    // Posts a message of the window (`TKomunikat`) to run after the current handler.
    virtual void PostujKomunikat(TKomunikat k, std::intptr_t wParam) = 0;
};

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
    };
    TKosztorysTryby(TLurForm& forma, IKosztorysOkno& okno, IOknoTrybow& tryby, const TKontrolkiKosztorysu& k,
                    TCzesci czesci)
        : forma_(forma), okno_(okno), oknoTrybow_(tryby), k_(k), c_(czesci) {}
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
    void Wyslij(TKomunikat k, std::intptr_t wParam = 0) { oknoTrybow_.PostujKomunikat(k, wParam); }

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoTrybow& oknoTrybow_;
    const TKontrolkiKosztorysu& k_;
    TCzesci c_;
    std::function<void(int tryb)> onZmiana_;
    TKrokiOtwarcia kroki_;
    bool poWyborze_ = false;
    bool pokazLimit_ = false;
};

}  // namespace lurax
