// The two comparison sources of the resource prices window without any widget: each is a
// materials and an equipment price list opened by symbol, or another estimate read whole
// from the online store, owned here and told to the
// estimate's resource list so that each resource gives its comparison price; the header
// and hint texts of a source; and the sources remembered while the own lists are shown.
// Main thread only (the data sets and the estimate).
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "estimate/dialogs/prices/CenyPrzerzut.h"

#include <memory>
#include <string>

namespace lurax {

class TKosztorysCennik;
class TWermat2;
class TZbCenMA;
class TZbCenSP;

class TZrodlaCen {
public:
    explicit TZrodlaCen(TUchwytKosztorysu kosztorys);
    ~TZrodlaCen();
    TZrodlaCen(const TZrodlaCen&) = delete;
    TZrodlaCen& operator=(const TZrodlaCen&) = delete;

    // Source n (1 or 2) becomes the lists of these symbols; an empty symbol or the symbol of
    // an empty level opens no list. False when the source already showed exactly these.
    // A list that cannot be opened raises its error and leaves the source without lists.
    bool Ustaw(int n, std::string symbolM, std::string symbolS);
    // Both sources leave the resource list for good (acceptance, cancelling): the estimate
    // may be replaced by its undo copy afterwards, so nothing here touches it again.
    void Odlacz();
    // Source n becomes the estimate of this symbol, read whole from the online store. False
    // when the source already showed it; a read failure raises and leaves the source empty.
    bool UstawKosztorys(int n, const std::string& symbol);

    // The estimate the sources were told to; none once they left it.
    const TWermat2* Kosztorys() const { return fKosztorys.Wskaznik(); }
    const std::string& SymbolM(int n) const { return z(n).SymbolM; }
    const std::string& SymbolS(int n) const { return z(n).SymbolS; }
    // The stored symbol of the estimate source n shows; empty for price lists.
    const std::string& SymbolK(int n) const { return z(n).SymbolK; }
    // The display symbol of that estimate (empty for price lists).
    std::string SymbolKosztorysu(int n) const;
    bool OtwartyM(int n) const;
    bool OtwartyS(int n) const;
    // "MA 0012|SP  0012" over column 3 or 4.
    std::string Naglowek(int n) const;
    // The table names of the open lists joined by "/" (the transfer's question and list).
    std::string OpisKolumny(int n) const;
    // The table of the materials (or equipment) list, in the hints and the bands.
    std::string Tabela(int n, bool sprzet) const;
    // Works out the comparison prices of every resource (kept on the resources), its lists'
    // keys queued first so that each list is asked once: painting never waits for them.
    void Wczytaj(int n);
    // What the transfer needs to know.
    TOpisZrodla Opis(int n) const;

    // The sources shown before the own lists took their place for the price-column marks;
    // `Przywroc` hands them back once (false when nothing was remembered).
    void Zapamietaj();
    // An estimate source comes back as its symbol in `symbolK` (lists empty).
    bool Przywroc(std::string symbolM[2], std::string symbolS[2], std::string symbolK[2]);

private:
    struct TZrodlo {
        std::string SymbolM, SymbolS, SymbolK;
        std::unique_ptr<TWermat2> K;
        std::unique_ptr<TZbCenMA> M;
        std::unique_ptr<TZbCenSP> S;
        std::unique_ptr<TKosztorysCennik> AdM, AdS;
    };
    const TZrodlo& z(int n) const { return fZrodla[n == 2 ? 1 : 0]; }
    TZrodlo& z(int n) { return fZrodla[n == 2 ? 1 : 0]; }
    void Zamknij(int n);
    static void Otworz(TZrodlo& s);

    TUchwytKosztorysu fKosztorys;
    TZrodlo fZrodla[2];
    std::string fPamiec[2][3];
    bool fZapamietane = false;
};

}  // namespace lurax
