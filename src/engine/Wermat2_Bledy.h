// The problem list of an estimate: what the validation found (empty parts, missing symbols
// and names, wrong units, missing prices, amounts that do not fit the printouts), one line
// per problem with its code and object, and the highest severity found. The estimate builds
// it lazily (Wermat2_Zmiany.cpp); groups, items and resources add their own problems through
// `Dodaj` with the place they stand at. Main thread only, like the whole estimate model.
#pragma once

#include "core/CpLiteral.h"
#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TWermatObj;

// Where a problem lies: the group's full symbol, the item's number text and the resource's
// symbol, each empty when the problem's object does not lie under such a thing.
struct TMiejsceBledu {
    std::string Grupa;
    std::string Pozycja;
    std::string Srodek;
};

// Problem codes of the validation.
enum : std::uint8_t {
    kBladDoplaty = 1,        // surcharge rate without a base (on the price levels)
    kBladPusty = 2,          // no groups or no items in the estimate
    kBladWartosciKoszt = 3,  // an estimate total overflows
    kBladSymbolGrupy = 4,
    kBladNazwaGrupy = 5,
    kBladGrupaPusta = 6,
    kBladWartosciGrupy = 7,
    kBladPozycjaPusta = 8,
    kBladSymbolPozycji = 9,
    kBladNazwaPozycji = 10,
    kBladJednostki = 11,
    kBladIlosciZero = 12,
    kBladWartosciPozycji = 13,
    kBladBezTresci = 14,
    kBladNormaBezTresci = 15,
    kBladBrakCenyRobot = 16,
    kBladSymbolSrodka = 17,
    kBladNazwaSrodka = 18,
    kBladJednostkaSrodka = 19,
    kBladSrodekSpozaZbioru = 20,
    kBladIlosciSrodka = 21,
    kBladCenySrodka = 22,
    kBladWartosciSrodka = 23,
    kBladWzoruObmiaru = 24,
    kBladWartosciObmiaru = 25,
};

struct TBlad {
    std::string Linia;  // the place "%s\t  %s\t  %s\t", two blanks, the message
    std::uint8_t Kod = 0;
    TWermatObj* Obiekt = nullptr;  // not owned: the object the problem is about
};

class TBledy {
public:
    void Clear();
    // Appends a problem and raises the level to the code's severity.
    void Dodaj(std::uint8_t kod, TWermatObj* obiekt, const TMiejsceBledu& miejsce, std::string_view komunikat);
    // Appends another list's problems after these, in their order, and takes its level.
    void Dolacz(TBledy&& inne);

    int GetCount() const { return static_cast<int>(fBledy.size()); }
    // Problem i, 1-based; EWermatError for an index outside the list.
    const TBlad& GetItem(int i) const;
    std::uint8_t Poziom() const { return fPoziom; }
    const std::vector<TBlad>& Wszystkie() const { return fBledy; }

private:
    std::vector<TBlad> fBledy;
    std::uint8_t fPoziom = 0;
};

// "Przekroczenie %s (%.2n)": the amount's name and the amount with two decimals and
// thousands separated. The name comes in the internal letter code and so does the result.
std::string TekstPrzekroczenia(std::string_view nazwa, Extended kwota);

// Messages of the validation, in cp1250 where the problem list shows them as they are, and
// in the internal letter code where the list keeps internal-code texts (KomunikatWewn).
namespace komunikaty {
inline constexpr std::string_view kKosztorysPusty = "Kosztorys jest pusty !!!";
inline constexpr std::string_view kBrakPozycji = "Brak pozycji w kosztorysie !!!";
inline constexpr std::string_view kGrupaPusta = "Grupa jest pusta !";
inline constexpr std::string_view kBrakSymboluGrupy = "Brak symbolu grupy";
inline constexpr std::string_view kBrakNazwyGrupy = "Brak nazwy grupy";
inline constexpr std::string_view kBrakNormy = "Brak normy !";
inline constexpr std::string_view kBrakRobotnika = "Brak robotnika !";
inline constexpr std::string_view kBrakSymboluPozycji = "Brak symbolu pozycji";
inline constexpr std::string_view kBrakNazwyPozycji = "Brak nazwy pozycji";
inline constexpr std::string_view kBrakCenyRobot = "Brak ceny robót !"_cpv;
}  // namespace komunikaty

// The internal-code messages of the codes whose wording is ours (1, 8 for materials,
// equipment and other kinds, 11, 12, 14, 15, 17 to 22, 24, 25), keyed by code; for 8 the
// item kind picks the text. Empty for any other code.
std::string KomunikatWewn(int kod, int typPozycji = 0);
// The internal-code name of an amount for the overflow texts: 0 R ... 6 the total as in
// `TWartosci`, 7 net value, 8 gross value, 9 quantity, 10 price, 11 value, 12 the R, M and S
// coefficients, 13 auxiliary materials, 14 purchase costs, 15 measurement line.
std::string NazwaKwoty(int n);

}  // namespace lurax
