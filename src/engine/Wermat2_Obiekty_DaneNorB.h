// Excavation data of an excavation item (`TDaneNorB`): the trench type code and six
// dimensions, the volumes derived from them (which the item's measurement lines use as
// variables), the excavation norm symbols, and the exchange of these values with the
// excavation tables of the norm catalogue (reached through the small interfaces below).
//
// Type code, character by character: 1 "B" one pipe, "C" two pipes, "D" own pipe-volume
// formula; 2-4 the bits of the norm's table number minus 1 ("_" when unknown); 5 the slope
// variant; 6 the variant of the filled volume ("0" to "3").
//
// Implementation: Wermat2_Obiekty_DaneNorB.cpp (data, derived variables, stored form),
// Wermat2_Obiekty_DaneNorB_Symbole.cpp (symbols and catalogue exchange).
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lurax {

class TPozycja;

// A row of the trench width table: the widths with and without shoring and the depth.
struct TWierszBSW {
    Extended SP = 0;
    Extended SS = 0;
    Extended H = 0;
};

// The trench width table of the catalogue.
class ITabelaBSW {
public:
    virtual ~ITabelaBSW() = default;
    // The row for a type letter (or "X" for the bedding row) and a pipe diameter.
    virtual bool ZnajdzWierszBSW(char litera, Single d, TWierszBSW& wiersz) = 0;
};

// A record of the excavation norm table: the norm symbol and the fields "TYP", "D", "H",
// "S", "M", "PO", "OB".
class IRekordNorB {
public:
    virtual ~IRekordNorB() = default;
    virtual std::string Symbol() = 0;
    virtual std::string Tekst(std::string_view pole) = 0;
    virtual Extended Liczba(std::string_view pole) = 0;
    virtual void UstawTekst(std::string_view pole, const std::string& wartosc) = 0;
    virtual void UstawLiczbe(std::string_view pole, Extended wartosc) = 0;
};

// A norm data set as far as the base norm look-up needs it.
class IZbiorNorm {
public:
    virtual ~IZbiorNorm() = default;
    // Finds the norm; its third field on success.
    virtual bool SzukajNormy(const std::string& symbol, std::string& pole3) = 0;
};

class TDaneNorB : public TWermatObj {
public:
    // Variables 1 to 6 (the stored dimensions) and the derived ones 7 to 16.
    enum : int {
        kD = 1,
        kH = 2,
        kS = 3,
        kM = 4,
        kPo = 5,
        kOb = 6,
        kHw = 7,
        kHr = 8,
        kW = 9,
        kWy = 10,
        kWyp = 11,
        kWo = 12,
        kZ = 13,
        kZr = 14,
        kZs = 15,
        kP = 16
    };

    // Type "B_____", dimensions 0, no own formula. The item may be none.
    explicit TDaneNorB(TPozycja* pozycja = nullptr) : fPozycja(pozycja) {}
    explicit TDaneNorB(TPozycja& pozycja) : fPozycja(&pozycja) {}
    const char* ClassName() const override { return "TDaneNorB"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja* Pozycja() const { return fPozycja; }
    const std::string& Typ() const { return fTyp; }
    const std::string& WzorWlasny() const { return fWzorWlasny; }
    // Padded with blanks or cut to 6 characters.
    void setTyp(const std::string& typ);
    void setWzorWlasny(const std::string& wzor);
    // n 1..6; other numbers are ignored.
    void setZmienna(int n, Single x);

    // Copies type, dimensions and formula and notifies; `Kopiuj` copies without notices.
    void Assign(const TDaneNorB& zrodlo);
    void Kopiuj(const TDaneNorB& zrodlo);
    bool Rowne(const TDaneNorB& inne) const;
    // The item (when there is one) is notified and reset with its lines.
    void Zmiana();

    // The value of variable n: 1..6 the dimension, 7..16 computed from its formula with the
    // other variables substituted (two decimals each), rounded to 0.01; an evaluation error
    // gives 0. A formula that refers back to itself, directly or through other variables,
    // raises EWermatError naming the variable. Other numbers give 0.
    Extended getZmienna(int n) const;
    // The formula of derived variable n (7..16); empty when the type gives it none.
    std::string getWzor(int n) const;
    // The name of variable 16 by the filled-volume variant: "Pp", "Po", "Pw", or empty.
    std::string getNazwa16() const;
    // The name of variable n (1..16), empty for an unnamed one.
    std::string NazwaZmiennej(int n) const;

    // ---- Symbols (17-character excavation norm symbols "A300-cc-tt-kk-vvx").
    std::string BudujSymbol(const std::string& baza) const;
    std::string TypZSymbolu(const std::string& symbol) const;
    std::string SymbolZSrednicy(const std::string& symbol) const;
    static std::string SymbolNormyBazowej(const std::string& symbol);
    static bool SzukajNormyBazowej(IZbiorNorm& normy, const std::string& symbol, std::string& nazwa);
    // The default slope ratio of a type: 0 with shoring, else 1.25 or 0.75 by the variant.
    static Extended DomyslneM(const std::string& typ);

    // ---- Exchange with the catalogue tables.
    void UstawSzerokosc(ITabelaBSW& tabela);
    void UstawObsypke(ITabelaBSW& tabela);
    void WczytajZNormy(IRekordNorB& rekord);
    void ZapiszDoNorSB(IRekordNorB& rekord) const;

    // ---- Stored form: six singles d, H, S, m, po, ob; the own formula from content version
    // 5 on, the type from 6 on. The writer writes all three.
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    Extended Zmienna(int n, std::uint32_t liczone) const;
    Single Wymiar(int n) const { return fWymiary[n - 1]; }

    TPozycja* fPozycja;
    std::string fTyp = "B_____";
    Single fWymiary[6] = {};  // d, H, S, m, po, ob
    std::string fWzorWlasny;
};

}  // namespace lurax
