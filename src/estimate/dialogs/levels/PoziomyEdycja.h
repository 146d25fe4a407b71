// What the price levels window does to the levels it edits, without its widgets: the two
// edited level objects (the working copy's, or copies of the program's defaults), the eight
// level slots with their lookup against the chooser lines, the sets of levels (defaults,
// price blocks, the other side, placeholders), the typed rates and bases with their effect
// on the level symbols, the comparison with the estimate, the acceptance that writes the
// working copy back as one undo step, and the labour prices that follow a new labour rate.
//
// Slots are numbered 1 to 8: 1 labour rates, 2 works prices, 3 merged works prices,
// 4 and 5 materials 1 and 2, 6 and 7 equipment 1 and 2, 8 overheads; a set of slots has
// bit n for slot n. Questions go through the prompter; Anuluj ends an action with EAbort.
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TMyIniFile;
class TWermat2;
class TWermatMgr;
class TWermatNarzuty;

// The catalogue side of the window: the chooser lines of each slot, the rows of labour-rate
// and overhead files, the price blocks and the newest dated lists.
class IKatalogPoziomow {
public:
    virtual ~IKatalogPoziomow() = default;
    // The lines "symbol - name" the slot's chooser offers (slot 1..8).
    virtual const std::vector<std::string>& Wpisy(int slot) = 0;
    // Lets the user pick a row of the labour-rate (slot 1) or overhead (slot 8) file; the
    // row's key, empty when nothing was picked.
    virtual std::string WybierzWiersz(int slot, const std::string& symbol) = 0;
    // Copies the row into the levels; false when the file has no such row.
    virtual bool PobierzStawkeR(const std::string& plik, const std::string& wiersz, TPoziomyCen& poziomy) = 0;
    virtual bool PobierzNarzuty(const std::string& plik, const std::string& wiersz, TPoziomyCen& poziomy) = 0;
    // The block of the side with the key; false when there is none.
    virtual bool ZnajdzBlok(bool stronaT, const std::string& poz, TBlokPoziomow& blok) = 0;
    // The newest materials (kind 3) or equipment (kind 4) list of the "TS" filter; empty when none.
    virtual std::string NajnowszySymbol(int rodzaj) = 0;
};

// Codes of `UstawStawke`.
enum TKodStawki : int {
    ksStawkaR = 1,
    ksKz = 11,
    ksKo = 12,
    ksZysk = 13,
    ksDopR = 14,
    ksDopl = 15,
    ksVAT = 16,
    ksWspR = 21,
    ksWspM = 22,
    ksWspS = 23,
    ksOdR = 24,
    ksOdM = 25,
    ksOdT = 26,
    ksOdS = 27,
    ksOdK = 28,
};

// How an acceptance ended.
enum class TWynikAkceptacji { Pozostaje, Zamknij, CenyOtwarte };

class TPoziomyEdycja {
public:
    static constexpr int kSloty = 8;
    // The model's index of a slot (2, 7, 15, 10, 13, 11, 14, 9).
    static int IndeksSlotu(int slot);
    // The empty-list symbol of a slot ("CR000T", "CR000S", "MA0000", "SP0000"; "" for 1 and 8).
    static std::string PustySymbol(int slot);

    // `mgr` null: the defaults mode over copies of the program's defaults.
    TPoziomyEdycja(IKatalogPoziomow& katalog, TWermatMgr* mgr);
    ~TPoziomyEdycja();
    TPoziomyEdycja(const TPoziomyEdycja&) = delete;
    TPoziomyEdycja& operator=(const TPoziomyEdycja&) = delete;

    // Makes the working copy (estimate mode) or the default copies; the side and page
    // follow the copy (`stronaKosztorysu`: the estimate page even for a bill of quantities).
    void Przygotuj(bool stronaKosztorysu);
    // Deletes the working copy (estimate mode).
    void Zwolnij();

    bool TrybDomyslny() const { return mgr_ == nullptr; }
    TWermatMgr* Mgr() const { return mgr_; }
    TWermat2& Kopia() const;      // the working copy
    TWermat2& Kosztorys() const;  // the estimate
    // The levels edited, asked for at each use: the manager replaces the working copy (and,
    // once the edits are written back, the estimate) when a step is undone, and frees the
    // replaced object on another thread.
    TPoziomyCen& Strona(bool t) const;
    TPoziomyCen& Biezace() const { return Strona(StronaT); }
    static TPoziomyCen& Domyslne(bool t);

    bool StronaT = true;
    bool StronaPrzedmiaru = false;
    bool KopiaZT = false, KopiaZI = false;
    bool WolnePodstawyI = false;
    bool WprowadzaniePoziomow = false;
    // The amount panels of indirect costs and profit are open (offer side, estimate mode).
    bool KwotaKosztowOtwarta = false, KwotaZyskuOtwarta = false;
    // The overhead set the per-base panel edits (of the current side), null while it is closed.
    TWermatNarzuty* NarzutyOd() const;
    void WybierzNarzutyOd(bool zysk);
    void BezNarzutowOd() { narzutyOd_.Otwarte = false; }
    // Called when a chosen row moves the focus on.
    std::function<void()> PoWyborzeWiersza;

    // ---- Slots and sets.
    bool Brak(int slot) const { return brak_[slot - 1]; }
    bool PoziomyKompletne() const;
    std::string Symbol(int slot) const;
    std::string Nazwa(int slot) const;
    void UstawNazwe(int slot, const std::string& nazwa);
    bool ZnajdzPoziom(int slot, const std::string& symbol, std::string& nazwa);
    void UstawSymbol(int slot, const std::string& symbol, const std::string& wiersz);
    void SprawdzPoziomy();
    int SlotyDoUstawienia(bool zeStawkami, bool pytaj);
    void WczytajBlokPoziomow(const std::string& blok, bool zeStawkami, bool pytaj);
    void UstawDomyslnePoziomy(bool zeStawkami, bool pytaj);
    void UstalPoziomyStrony();
    void RozwinSymbole(bool zapiszDomyslne);
    void KopiujZDrugiejStrony();
    // Exchanges materials 1 and 2 (`sprzet`: equipment 1 and 2).
    void Zamien(bool sprzet);

    // ---- Rates and bases.
    void UstawStawke(int kod, Extended wartosc);
    // The base sets from the buttons; the investor side keeps indirect costs on R+S.
    void UstawPodstawy(TOdCzego ko, TOdCzego zysk, TOdCzego dopl);
    void PrzelaczVAT();
    // The surcharge description typed (internal letter code); the standard text stores none.
    void UstawOpisDoplaty(const std::string& opis, const std::string& etykieta);
    // Puts the R rate of the per-base set on its current bases.
    void AnulujZroznicowanie();
    // What the window shows for the current side.
    std::string EtykietaKo() const;
    std::string EtykietaZysk() const;
    std::string EtykietaDopl() const;
    // Differentiation per group is in force (`zysk`: for profit).
    bool RoznicowanieAktywne(bool zysk) const;
    // The kind `TKosztRoznic` gets: 1 offer, 0 traditional, 2 investor.
    int RodzajRoznicowania() const;
    // A new amount typed into an amount edit; false when the user kept the groups' sum.
    bool UstawKwote(bool zysk, Extended kwota);

    // ---- Comparison and acceptance.
    bool SaZmiany(bool t, bool i);
    // Estimate mode: the current side's levels are those an imported file (ATH) brought and
    // no acceptance has taken yet: the file's rates, and prices from no list of this program,
    // which the acceptance never takes for those of levels never set.
    bool PoziomyZPliku() const;
    // Marks the current side's change flags against the file's levels, which named no price
    // list: every list counts as changed, so the resource prices window asks whether to take
    // their prices, the same at every import, and takes none unasked.
    void OznaczZmianyWzgledemPliku();
    // Estimate mode: whether the acceptance asks (and the resource prices follow).
    bool PowodPytania();
    // Runs the acceptance. `otworzCeny` opens the resource prices window and answers
    // whether it did; it hears whether the side's levels had never been set and whether they
    // came from a DOS conversion, both as they were before the acceptance marked them set.
    // `przypiszCenniki` hands the estimate its price lists.
    TWynikAkceptacji Akceptuj(TMyIniFile* ustawienia,
                              const std::function<bool(bool nigdyUstalone, bool poKonwersjiDOS)>& otworzCeny,
                              const std::function<void(TWermat2&)>& przypiszCenniki);
    // Defaults mode: the defaults take both sides and are written to the settings.
    TWynikAkceptacji AkceptujDomyslne(TMyIniFile* ustawienia);
    // Undoes a written-back acceptance (the resource prices window it opened was cancelled, or
    // the acceptance failed): the accepted estimate is the working copy again, with the
    // estimate's own state and mode, so the edits stay for another try. The window closes
    // its per-base panel after it.
    void CofnijAkceptacje();
    // Labour (and on the investor side purchase-cost) rates into the unfrozen prices.
    void AktualizujCenySrodkow();

private:
    void PobierzWiersz(int slot, const std::string& symbol, const std::string& wiersz);
    void UstawSlotZestawu(int slot, int sloty, bool zeStawkami, const std::string& symbol, const std::string& wiersz);
    void RegulaInwestora(Single przed, bool perBase);
    bool PorownajIZmien(Extended stara, Extended nowa, Extended krok);

    IKatalogPoziomow& katalog_;
    TWermatMgr* mgr_;
    // The edits are written back to the estimate (an acceptance the prices window follows):
    // the levels are the estimate's until the acceptance is undone.
    bool zapisana_ = false;
    struct {
        bool Otwarte = false, StronaT = true, Zysk = false;
    } narzutyOd_;
    std::unique_ptr<TPoziomyCen> kopiaT_, kopiaI_;
    std::array<bool, kSloty> brak_{};
};

}  // namespace lurax
