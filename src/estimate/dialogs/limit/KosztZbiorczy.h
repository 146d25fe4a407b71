// What the aggregation window decides without widgets: its rows (buildings, objects and
// estimates marked in a tree), each estimate checked once on both sides, the marks and their
// refusals, the side chosen, reference-unit indicators, the component list, and the two
// results: a collective estimate for the collective limit and a collective table of composite
// elements. Estimates are read through `Wczytaj`, which the window points at the store.
// Main thread only, like the estimate model.
#pragma once

#include "core/Types.h"
#include "engine/Wermat2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TWermatTabela;

struct TWierszZbiorczy {
    std::string Symbol;  // as shown, with dashes
    std::string Nazwa;   // cp1250; a building's address follows its name after CR LF
    int Poziom = 0;      // 1 building, 2 object, 3 estimate
    bool Zaznaczony = false;
    // Filled by checking an estimate row.
    bool Sprawdzony = false, Blad = false;
    bool PoziomyT = false, PoziomyI = false;  // its price levels of that side are set
    bool MaT = false, MaI = false;            // a value was worked out on that side
    Extended WartoscT = 0, WartoscI = 0;
    std::uint8_t BledyT = 0, BledyI = 0;
    std::string Jm;  // code of the main reference unit
    Extended Ilosc = 0;

    bool JestKosztorysem() const { return Poziom == 3; }
};

// Modes of the window.
enum : int { kZbLimit = 1, kZbTabela = 2, kZbTabelaWki = 3 };

// The progress of a long build: the label's text and the step reached.
struct IPostepZbiorczy {
    virtual ~IPostepZbiorczy() = default;
    virtual void Etap(const std::string& tekst, int maksimum) = 0;
    virtual void Krok(const std::string& symbol) = 0;
};

class TZbiorczyStan {
public:
    int Tryb = kZbLimit;
    bool Inwestorski = false;    // side I chosen
    bool LimitWartosci = false;  // mode 1: quantity and value limit
    bool LimitBKZ = false;       // mode 1: prices with purchase costs
    bool TabelaRMS = false, TabelaWsk = true, TabelaBezVat = false;

    std::vector<TWierszZbiorczy> Wiersze;
    // Reads an estimate whole by its symbol without dashes; raises when it cannot.
    std::function<std::unique_ptr<TWermat2>(const std::string& symbol)> Wczytaj;
    // "Nie można otworzyć kosztorysu: ..." for a row that cannot be read.
    std::function<void(const std::string& tekst)> BladOtwarcia;

    void Dodaj(const std::string& symbol, const std::string& nazwa, int poziom);

    // Reads the estimate of row i and fills its values on the sides whose levels are set.
    void SprawdzKosztorys(int i);
    // Checks every estimate row and chooses the side: investor when more estimates had set
    // investor levels than contractor ones.
    void SprawdzWszystkie();

    // Whether marking estimates needs a value on the chosen side.
    bool WymagaWartosci() const { return !(Tryb == kZbLimit && !LimitWartosci); }
    // Gives or takes the mark of row i (and of the rows under a building or object); true
    // when the row's mark changed. A refused estimate row sets `odmowa` to the message.
    bool Zaznacz(int i, bool znak, std::string* odmowa = nullptr);
    // Asks every row to be marked; true when any mark changed.
    bool ZaznaczWszystkie();
    int IleZaznaczonych() const;

    // The indicator of row i: value on the chosen side over the quantity, empty without a
    // unit, a quantity or a value.
    std::string Wskaznik(int i) const;
    std::string Wartosc(int i, bool inwestorski) const;
    std::string ZnakBledu(int i, bool inwestorski) const;

    // The component list: every row whose symbol is a marked estimate's symbol, building
    // prefix or object prefix (estimates only when asked).
    std::vector<TWermat2::TKosztorysSkladowy> Skladowe(bool zKosztorysami) const;

    // The collective estimate of every marked estimate's top-level groups.
    std::unique_ptr<TWermat2> TworzLimit(const TParamWydruku& domyslne, IPostepZbiorczy* postep) const;
    // The collective table of the marked estimates; validation messages of the estimates
    // go to `bledy` as "symbol\t   message". The rounding level is 5 while it is built.
    std::unique_ptr<TWermatTabela> TworzTabele(std::vector<std::string>& bledy, IPostepZbiorczy* postep) const;
    // The same into a table of the caller (the collective table printout's own).
    void WypelnijTabele(TWermatTabela& t, std::vector<std::string>& bledy, IPostepZbiorczy* postep) const;
    // The empty estimate the collective table is printed for: the chosen side, flagged
    // collective, the default print parameters and the marked buildings and objects.
    std::unique_ptr<TWermat2> KosztorysTabeli(const TParamWydruku& domyslne) const;

    // Whether the estimate (symbol without dashes) is open in a window of this program.
    std::function<bool(const std::string& symbol)> Otwarty;
    // Sets the main reference unit and its quantity of row i's estimate and saves it with a
    // backup under the store's lock; false when neither changed (the quantity compared as
    // 3-decimal text). An estimate open here or locked elsewhere gets "Brak dostępu do pliku
    // ..." and a silent abort, and nothing is saved.
    bool ZmienJednostke(int i, const std::string& jm, Extended ilosc);

    static std::string TekstKwoty(Extended x);  // no decimals, then ",-"

private:
    bool Wartosciowy(const TWierszZbiorczy& w) const { return Inwestorski ? w.MaI : w.MaT; }
    std::unique_ptr<TWermat2> Czytaj(const TWierszZbiorczy& w) const;
    void NaStrone(TWermat2& k) const;
};

// The refusal shown when an estimate has no value on a side.
std::string OdmowaZaznaczenia(const std::string& symbol, bool inwestorski);

}  // namespace lurax
