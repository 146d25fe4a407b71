// Native counterparts of positions read from the exchange format: such a position keeps its
// foreign basis in its second symbol; here it is looked up in the program's own catalogues,
// a counterpart position is added beside it, or a position of a native copy of the whole
// estimate is turned into its counterpart. No Qt; the catalogues are reached through
// `IKatalogOdpowiednikow`, which the estimate window answers from its data module.
// Main (GUI) thread only, as the windows that use it.
#pragma once

#include "engine/Wermat2_Srodki.h"

#include <memory>
#include <string>

namespace lurax {

class TKatalogEdytoraDM;
class TKosztDM;
class TPozycja;
class TWermat2;

class IKatalogOdpowiednikow {
public:
    virtual ~IKatalogOdpowiednikow() = default;
    // The catalogue symbol the exchange symbol maps to; empty when none.
    virtual std::string SymbolZAth(const std::string& symbol) = 0;
    // The norms a pattern with "." for any character matches; `symbol` becomes the first.
    virtual int Warianty(std::string& symbol) = 0;
    // The norm of exactly this display symbol and its name (cp1250); false when none.
    virtual bool Norma(const std::string& symbol, std::string& nazwa) = 0;
    virtual bool Sprzet(const std::string& symbol, std::string& nazwa) = 0;
    virtual bool Material(const std::string& symbol, std::string& nazwa) = 0;
    // A norm position's content and both its works prices from the catalogues.
    virtual void ZaladujTresc(TPozycja& p) = 0;
    virtual TCennikiSrodkow Cenniki(TWermat2& k) = 0;
};

// The catalogues of an estimate window's data module.
class TKatalogOdpowiednikowDM : public IKatalogOdpowiednikow {
public:
    explicit TKatalogOdpowiednikowDM(TKosztDM& dm);
    ~TKatalogOdpowiednikowDM() override;
    std::string SymbolZAth(const std::string& symbol) override;
    int Warianty(std::string& symbol) override;
    bool Norma(const std::string& symbol, std::string& nazwa) override;
    bool Sprzet(const std::string& symbol, std::string& nazwa) override;
    bool Material(const std::string& symbol, std::string& nazwa) override;
    void ZaladujTresc(TPozycja& p) override;
    TCennikiSrodkow Cenniki(TWermat2& k) override;

private:
    TKosztDM& fDM;
    std::unique_ptr<TKatalogEdytoraDM> fKatalog;
};

struct TOdpowiednik {
    std::string Nazwa;       // internal letter code
    std::string Symbol;      // with the not-in-catalogue marker in front when variants exist
    std::string Znaleziony;  // the symbol as looked up (the pattern)
    char Litera = ' ';
};

enum class TWynikOdpowiednika { Brak, Znaleziony, Warianty };

// Looks the position's second symbol up. With `pytajOWarianty` a pattern matching several
// norms gives `Warianty` (the caller offers the choice); without it the first match is taken
// and marked.
TWynikOdpowiednika SzukajOdpowiednika(IKatalogOdpowiednikow& kat, const TPozycja& p, bool pytajOWarianty,
                                      TOdpowiednik& o);

// Adds the counterpart after `p` in its list, under the first number after p's that the list
// does not use, and sorts the list; inside the caller's change bracket. Returns it.
TPozycja& DodajOdpowiednik(IKatalogOdpowiednikow& kat, TPozycja& p, const TOdpowiednik& o, bool zostawNazwe);

// Turns a position of a native copy into its counterpart (merged and excavation positions
// through their sub-positions); a position without one stays. `warianty` is set when some
// position took the first of several variants.
void KonwertujPozycje(IKatalogOdpowiednikow& kat, TPozycja& p, bool zostawNazwy, bool& warianty);

// The symbol proposed for the native copy: the displayed symbol with its 10th character "A".
std::string SymbolKopiiNatywnej(const std::string& wyswietlany);

}  // namespace lurax
