// The summary table of an estimate (`TWermatTabela`): a flat list of rows (`TWierszTabeli`)
// with, for every group, its values split into labour, materials, purchase costs, equipment,
// indirect costs, profit and total, followed by the estimate's totals, surcharges, VAT and
// gross total. The table printout, the on-screen table, copying into spreadsheets and the
// summary over several estimates all read it, and each row formats its own columns so every
// consumer shows the same texts. Built either from one calculated estimate (`Buduj`,
// `BudujWgParametrow`) or as a summary over many estimates (`Rozpocznij`, `DodajSekcje`,
// `DodajKosztorys`, `Zakoncz`). The data rows can also be read as a tree by nesting level.
//
// Every row text is in the internal letter code (core/ext_Kody.h): names taken from an
// estimate are converted, the fixed labels are held in that code.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty_Wartosci.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TParamWydruku;
class TPoziomyCen;
class TWermat2;
class TGrupa;
class TWartosciGrupa;

class TWierszTabeli {
public:
    // Row kinds: 0 gap, 1 small gap, 2 strong rule, 3 rule, 4 short rule under the total
    // column, 5 data row. Kinds 0 to 4 carry nothing else.
    enum : std::uint8_t { kOdstep = 0, kMalyOdstep = 1, kLiniaGruba = 2, kLinia = 3, kLiniaKrotka = 4, kDane = 5 };
    // Which value columns a data row shows.
    enum : std::uint8_t { kZakresWszystkie = 0, kZakresRKoZ = 1, kZakresOgolem = 2, kZakresBrak = 3 };
    // Row styles of the printout.
    enum : std::int32_t { kStylZwykly = 0, kStylOgolem = 2, kStylVAT = 3, kStylMatInw = 4 };

    explicit TWierszTabeli(std::uint8_t rodzaj = kOdstep) : Rodzaj(rodzaj) {}
    TWierszTabeli(const TWierszTabeli&) = delete;
    TWierszTabeli& operator=(const TWierszTabeli&) = delete;

    std::uint8_t Rodzaj;
    // First column: a group or estimate symbol, or one to three blanks that place the row;
    // empty for the rows of the final totals.
    std::string Symbol;
    std::string Kod;    // the estimate's CPV code in a summary of totals only
    std::string Nazwa;  // name or label
    Single Stawka = 0;  // rate shown after the label (a fraction), 0 for none
    TWartosci Wartosci;
    std::string JM;  // reference unit's name; empty when the row shows no indicators
    Extended Ilosc = 0;
    Extended Wskaznik = 0;
    std::uint8_t Zakres = kZakresWszystkie;
    bool Procentowy = false;  // each component as its share, the total as 100 %
    bool Nawias = false;      // a bracketed breakdown row
    std::int32_t Styl = kStylZwykly;
    std::int32_t Poziom = 0;
    // The row's children in the tree (rows of the table, not owned); filled when the
    // table's tree is built.
    std::vector<TWierszTabeli*> Wiersze;

    int GetCount() const { return static_cast<int>(Wiersze.size()); }
    // Child i (1-based); outside 1..count the list's range error.
    TWierszTabeli* GetWiersz(int i) const;

    // Column texts. An overflowed amount starts with the character 1 and shows "#" marks.
    std::string TekstR() const;
    std::string TekstM() const;
    std::string TekstT() const;
    std::string TekstS() const;
    std::string TekstKo() const;
    std::string TekstZ() const;
    std::string TekstOgolem() const;
    // Two blanks and the rate as a percentage; empty for a rate of exactly 0.
    std::string TekstProcent() const;
    std::string TekstIlosc() const;
    std::string TekstWskaznik() const;

    // Whether the row is the investor-materials row (its label, compared exactly).
    bool JestMatInw() const;

private:
    std::string TekstSkladnika(int pole, std::uint8_t maksZakres, int szerokosc) const;
};

class TWermatTabela {
public:
    TWermatTabela();
    ~TWermatTabela();
    TWermatTabela(const TWermatTabela&) = delete;
    TWermatTabela& operator=(const TWermatTabela&) = delete;

    // Drops the tree and every row (their storage stays for the next build). The summary's
    // flags, values and sums stay.
    void Clear();

    int GetCount() const { return static_cast<int>(fIlosc); }
    // Row i (1-based); outside 1..count the list's range error.
    TWierszTabeli* GetWiersz(int i) const;
    // The top level of the tree of data rows, built from the rows present at the first of
    // these calls after `Clear`.
    int GetCountDrzewa();
    TWierszTabeli* GetWierszDrzewa(int i);

    TWierszTabeli* DodajWiersz(std::uint8_t rodzaj);
    // A data row with a copy of the values (amounts and overflow flags), all columns shown.
    TWierszTabeli* DodajWartosci(std::string_view symbol, std::string_view nazwa, const TWartosci& wartosci);
    // A data row showing one amount in the total column (flagged when it passes 9 digits).
    TWierszTabeli* DodajKwote(std::string_view symbol, std::string_view nazwa, Extended kwota);
    // A data row with texts only.
    TWierszTabeli* DodajTekst(std::string_view symbol, std::string_view nazwa);

    // The table of one calculated estimate by its own print parameters, or by the given
    // ones. The estimate is read as it stands: the caller calculates it first.
    void Buduj(TWermat2& kosztorys);
    void BudujWgParametrow(TWermat2& kosztorys, const TParamWydruku& parametry);

    // The summary over estimates: `Rozpocznij` once, then per estimate (already read and
    // calculated) `DodajSekcje` when a new section of the list begins and `DodajKosztorys`,
    // and `Zakoncz` once at the end.
    void Rozpocznij(bool szczegolowo, bool wskazniki, bool zVAT);
    // A section heading; an empty symbol starts a part of the list without a heading.
    void DodajSekcje(std::string_view symbol, std::string_view nazwa);
    void DodajKosztorys(TWermat2& kosztorys);
    void Zakoncz();

    // Summary over estimates: every estimate with its component values and extra amounts
    // (otherwise one total per estimate); indicators on the estimate rows (only when not
    // `Szczegolowo`); a VAT row after every estimate.
    bool Szczegolowo = false;
    bool Wskazniki = false;
    bool ZVAT = false;
    TWartosci Wartosci;  // sum of the estimates' component values
    Extended SumaCenRobot = 0, SumaKosztow = 0, SumaZysku = 0, SumaDoplat = 0;
    Extended SumaNetto = 0, SumaVAT = 0, SumaBrutto = 0, SumaMatInw = 0;
    TWierszTabeli* Sekcja = nullptr;  // heading row of the current section, not owned

private:
    struct TBudowa;
    void BudujDrzewo();
    void DodajWierszeGrupy(TBudowa& b, TGrupa& g, const std::string& symbol, const char* sufiks,
                           const TWartosciGrupa& r, int poziom);
    TWierszTabeli* WierszWartosci(const TBudowa& b, std::string_view symbol, std::string_view nazwa,
                                  const TWartosci& wartosci);
    void WierszeKoncowe(TWermat2& k, const TBudowa& b);
    void Zaokraglij(Extended& x) const;
    void DodajKosztorysSzczegolowo(TWermat2& kosztorys, const std::string& nazwa);
    void DodajKosztorysOgolem(TWermat2& kosztorys, const std::string& nazwa);

    // The rows in use are the first `fIlosc`; the rest are the rows of an earlier build,
    // made afresh in place when they are taken again (a table is built anew after every
    // change, and allocating and freeing its thousands of rows each time led the profile
    // of a large estimate's build).
    std::vector<std::unique_ptr<TWierszTabeli>> fWiersze;
    std::size_t fIlosc = 0;
    std::unique_ptr<std::vector<TWierszTabeli*>> fDrzewo;
};

// The print parameters of the on-screen table: a copy of the estimate's with options 10
// and 11 off and option 14 on.
std::unique_ptr<TParamWydruku> ParametryTabeliNaEkranie(TWermat2& kosztorys);

// The fixed labels of the table, in the internal letter code.
namespace EtykietyTabeli {
const std::string& Ogolem();    // the word for total in spaced capitals
const std::string& Netto();     // total, three blanks, "N E T T O"
const std::string& Brutto();    // total with VAT
const std::string& DoplataR();  // the labour surcharge
const std::string& KosztyPosrednie();
const std::string& Doplata();         // prefix of a surcharge, counterpart of "opust "
const std::string& Opust();           // "opust "
const std::string& DoplatyOpusty();   // surcharges and discounts together
const std::string& RazemKosztorys();  // total of one estimate in a summary
const std::string& MatInw();          // investor materials
const std::string& Przypis();         // footnote to the bracketed rows
const std::string& CenyRobot();       // "ceny robót"
const std::string& Zysk();            // "zysk"
const std::string& PodatekVAT();      // "P o d a t e k   V A T"
// The surcharge's label by the price levels: their own description, else the prefix (or
// "opust " for a negative rate) and the surcharge's base.
std::string EtykietaDoplaty(const TPoziomyCen& poziomy);
}  // namespace EtykietyTabeli

}  // namespace lurax
