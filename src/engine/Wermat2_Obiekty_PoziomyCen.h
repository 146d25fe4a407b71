// Price levels (`TPoziomyCen` with `TPoziomyCenT` for the contractor's side and
// `TPoziomyCenI` for the investor's side): where an estimate takes its prices from (the
// symbols and names of its price lists) and which coefficients and rates it charges. Every
// estimate owns one of each; the program keeps one default object of each class without
// owner. Rates and coefficients are stored as singles: a setter rounds the extended value
// at the field's step first and only then narrows it. Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lurax {

class TMyIniFile;
class TStream;
class TWermat2;

// One row of the block table (CEN\BLOK): the lists a predefined block of levels names.
struct TBlokPoziomow {
    std::string Nazwa;
    std::string P_RO, P_RO2, P_CR, P_CS, P_MA, P_SP, P_NA, P_NA2;
};

// A labour-rate record of an RO list.
struct TPoziomRO {
    std::string Nazwa;
    Extended StawkaR = 0;
};

// An overhead level of an NA list.
struct TPoziomNA {
    std::string Nazwa;
    Extended StawkaKz = 0;
    Extended StawkaKo = 0;
    std::uint8_t OdCzegoKo = 0;
    Extended StawkaZysk = 0;
    std::uint8_t OdCzegoZysk = 0;
};

// The server data sets that applying a block reads: the block table, the labour-rate and
// overhead lists and the names of the price lists. Symbols reach it validated. Any method
// may raise (no connection, a failed query).
class IZbioryPoziomow {
public:
    virtual ~IZbioryPoziomow() = default;
    // The block of the side ('T' or 'I') at the position; false when there is none.
    virtual bool ZnajdzBlok(char strona, std::string_view pozycja, TBlokPoziomow& blok) = 0;
    // The name of a price list by its symbol (cp1250), empty when unknown.
    virtual std::string NazwaCennika(std::string_view symbol) = 0;
    virtual bool ZnajdzRO(std::string_view symbol, std::string_view klucz, TPoziomRO& poziom) = 0;
    virtual bool ZnajdzNA(std::string_view symbol, std::string_view klucz, TPoziomNA& poziom) = 0;
};

class TPoziomyCen : public TWermatObj {
public:
    static constexpr int kSloty = 12;
    static constexpr int kStawki = 7;

    // Bits of `Stan`, numbered from 1.
    enum : int { kUstalone = 1, kBylyUstalone = 2, kKonwersjaDOS = 3 };
    // Rates.
    enum : int { kStawkaR = 1, kStawkaKz, kStawkaKo, kStawkaZysk, kStawkaDopl, kStawkaVAT, kStawkaDopR };

    ~TPoziomyCen() override;

    // A new object of the same side (T or I) holding a copy of these levels.
    virtual std::unique_ptr<TPoziomyCen> CreateKopia(TWermat2* wlasciciel) const = 0;
    // True for the contractor's side.
    virtual bool JestT() const = 0;

    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TWermat2* Wlasciciel() const { return fWlasciciel; }

    void Wyczysc();
    // Copies everything but `Zmienione` (which it clears) and the owner.
    void Assign(const TPoziomyCen& inne);
    // Empty lists everywhere, `Stan` set and ever set (prices stripped from an estimate).
    void UstawPuste();

    bool getStan(int n) const;
    void setStan(int n, bool wartosc);
    std::uint8_t Stan() const { return fStan; }
    bool getZmienione(int n) const { return n >= 1 && n <= 8 && fZmienione[n - 1]; }
    void WyczyscZmiany();
    // Takes the other levels' `Zmienione` flags (a previewed copy accepted back).
    void PrzejmijZmienione(const TPoziomyCen& inne) { std::copy(inne.fZmienione, inne.fZmienione + 8, fZmienione); }

    Extended getWsp(int n) const;
    void setWsp(int n, Extended wartosc);  // rounded to 0.001
    // Index as the slot table: 1 block, 2 RO, 3/4 materials T/I, 5/6 equipment T/I, 7 CR,
    // 8 SJ, 9 NA, 10 the own side's first materials list, 11 its first equipment list,
    // 12 the derived unit-cost list, 13 second materials, 14 second equipment, 15 CRs.
    std::string getSymbol(int n) const;
    void setSymbol(int n, std::string_view tekst);
    std::string getNazwa(int n) const;
    void setNazwa(int n, std::string_view tekst);
    Extended getStawka(int n) const;
    void setStawka(int n, Extended wartosc);  // StawkaR to 0.01, the others to 0.001
    std::uint8_t getOdCzegoDopl(int n) const;
    void setOdCzegoDopl(int n, std::uint8_t zbior);

    bool JestCennik(int n) const;
    bool JestMA2() const;
    bool JestSP2() const;
    bool SaUstalone() const;
    static std::string SymbolWlasnyMA() { return "MA000W"; }
    static std::string SymbolWlasnySP() { return "SP000W"; }

    // Marks in `Zmienione` what differs from the other (older) levels.
    virtual void OznaczRoznice(const TPoziomyCen& inne);

    // ---- Defaults in the settings file (sections "DomyslnePozCenT", "DomyslnePozCenI").
    virtual void WczytajDomyslne(TMyIniFile& ustawienia);
    void ZapiszDomyslne(TMyIniFile& ustawienia);

    // Applies the block named by the block symbol; a failure leaves the levels as they were.
    void WczytajBlok(IZbioryPoziomow& zbiory);
    // What a labour-rate record and an overhead level bring into the levels.
    void PobierzRO(const TPoziomRO& poziom);
    void PobierzNA(const TPoziomNA& poziom);

    // ---- The container record and the blocks 130 to 133.
    void Zapisz(TStream& stream);
    void Wczytaj(TStream& stream, int wersja);
    // Blocks 130 (T) / 131 (I): the second materials and equipment lists; 132 / 133: the
    // composite works list. Writers write whole blocks, readers their content.
    void ZapiszCenniki2(TStream& stream) const;
    void WczytajCenniki2(TStream& stream);
    void ZapiszCennikScalony(TStream& stream) const;
    void WczytajCennikScalony(TStream& stream);

    TWermatNarzuty& NarzutyKo() { return *fNarzutyKo; }
    TWermatNarzuty& NarzutyZysk() { return *fNarzutyZysk; }
    const TWermatNarzuty& NarzutyKo() const { return *fNarzutyKo; }
    const TWermatNarzuty& NarzutyZysk() const { return *fNarzutyZysk; }

    std::string OpisDoplaty;
    bool VATzwolniony = false;
    Extended DodDoplata = 0;
    Extended KwotaZysku = 0;
    Extended KwotaKosztow = 0;

protected:
    explicit TPoziomyCen(TWermat2* wlasciciel);
    // The 0-based slot of an accessor index, -1 for none (12 is derived).
    int Slot(int n) const;
    void UstawZmienione(int n) { fZmienione[n - 1] = true; }
    // A symbol from outside (a file, the settings, a data set) that is not a well-formed
    // level symbol becomes the slot's empty form, so it never names a table or a query.
    void OczyscSymbol(int n);

private:
    TWermat2* fWlasciciel;
    std::uint8_t fStan = 0;
    bool fZmienione[8] = {};
    Single fWsp[3] = {1, 1, 1};
    std::string fSymbole[kSloty];
    std::string fNazwy[kSloty];
    Single fStawki[kStawki] = {};
    std::uint8_t fOdCzego[3] = {};
    std::unique_ptr<TWermatNarzuty> fNarzutyKo;
    std::unique_ptr<TWermatNarzuty> fNarzutyZysk;
};

class TPoziomyCenT : public TPoziomyCen {
public:
    explicit TPoziomyCenT(TWermat2* wlasciciel = nullptr) : TPoziomyCen(wlasciciel) {}
    const char* ClassName() const override { return "TPoziomyCenT"; }
    std::unique_ptr<TPoziomyCen> CreateKopia(TWermat2* wlasciciel) const override;
    bool JestT() const override { return true; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;
    void OznaczRoznice(const TPoziomyCen& inne) override;
};

class TPoziomyCenI : public TPoziomyCen {
public:
    explicit TPoziomyCenI(TWermat2* wlasciciel = nullptr) : TPoziomyCen(wlasciciel) {}
    const char* ClassName() const override { return "TPoziomyCenI"; }
    std::unique_ptr<TPoziomyCen> CreateKopia(TWermat2* wlasciciel) const override;
    bool JestT() const override { return false; }
};

// Price-level symbols: an empty level (code "0000", or an empty works list) and an own-price
// list ("MA000W", "SP000W").
bool PustyPoziomCen(std::string_view symbol);
bool CennikWlasny(std::string_view symbol);
// A well-formed level symbol: RO, NA, CR, MA, SP or SJ and four digits or capital letters.
bool SymbolPoziomuPoprawny(std::string_view symbol);

}  // namespace lurax
