// Measurement lines of an item ("przedmiar"): each line (`TSkladnik`) is a set of dimensions
// or a formula, and a formula either defines a variable (V1 = 2,5*3) or yields a quantity.
// The list of an item's lines (`TSkladniki`) evaluates the formulas with the variables of its
// own earlier lines, of the excavation data of an excavation item and of the parent items'
// lines, sums the quantity lines and hands the total to the item.
//
// Variables are substituted as whole names (with x and x1 defined, "x1" is never read as "x"
// followed by "1"), as text with the definition's number of decimals; a negative value goes in
// as "(0-value)" so that "3*x" stays a valid formula.
//
// Implementation: Wermat2_Obiekty_Skladniki_Linia.cpp (the line), Wermat2_Obiekty_Skladniki.cpp
// (the list), Wermat2_Obiekty_Skladniki_Wzor.cpp (variables and formula evaluation).
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TPozycja;
class TSkladniki;

// One measurement line.
class TSkladnik : public TWermatObj {
public:
    // Kinds of a line (`getRodzaj`).
    enum : int { kPusta = 0, kZmienna = 1, kIlosc = 2 };
    // Values of `Typ`.
    enum : std::uint8_t { kWymiary = 0, kWzor = 1 };

    // A new line is an empty formula line: length and multiplicity 1, width and height 0.
    explicit TSkladnik(TPozycja& pozycja) : TWermatObj("*SKL*"), fPozycja(pozycja) {}
    // A copy of another line (also of another item) through `Assign`(zrodlo, true).
    static std::unique_ptr<TSkladnik> CreateKopia(TPozycja& pozycja, const TSkladnik& zrodlo);
    static std::unique_ptr<TSkladnik> CreateFromStream(TPozycja& pozycja, int wersja, TStream& stream);
    const char* ClassName() const override { return "TSkladnik"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja& Pozycja() const { return fPozycja; }
    int getIndeks() const;

    // ---- Fields and setters (each does nothing when the value is unchanged). The four
    // dimensions are rounded to 0.001 and count as changed from 1e-6 on.
    std::int32_t Numer() const { return fNumer; }
    std::uint8_t Typ() const { return fTyp; }
    const std::string& Nazwa() const { return fNazwa; }
    const std::string& Wzor() const { return fWzor; }
    Extended Dlugosc() const { return fDlugosc; }
    Extended Szerokosc() const { return fSzerokosc; }
    Extended Wysokosc() const { return fWysokosc; }
    Extended Krotnosc() const { return fKrotnosc; }
    void setNumer(std::int32_t n);
    void setNazwa(const std::string& s);
    void setTyp(std::uint8_t t);
    void setWzor(const std::string& s);
    void setDlugosc(Extended x);
    void setSzerokosc(Extended x);
    void setWysokosc(Extended x);
    void setKrotnosc(Extended x);
    // Makes the line a formula line with this text and multiplicity 1 (when the text differs
    // from `getTekst`).
    void setTekst(const std::string& tekst);
    // Copies another line through the setters, in one change bracket. With `przelicz` the
    // multiplicity is converted from the source item's unit to this item's (a unit error
    // passes to the caller).
    void Assign(const TSkladnik& zrodlo, bool przelicz);

    // ---- Evaluation.
    int getRodzaj() const;
    // The text that is evaluated: "2,500 * 1,200 * 3" or the formula with its multiplicity.
    std::string getTekst() const;
    // The value, computed when stale: a quantity line's value carries the list's factors and
    // is normalised as an item quantity; a definition keeps its raw value. An evaluation
    // error leaves 0, sets the error mark and keeps the message (`KomunikatBledu`).
    Extended getWartosc();
    std::string getNazwaZmiennej() const;
    // Decimals given in the variable's name ("V1[#.##]" gives 2), -1 when none.
    int getPrecyzja() const;
    // The result as lists and printouts show it; a faulty line's text starts with "\001".
    std::string getOpisWyniku();
    bool Policzony() const { return fPoliczony; }
    bool Blad() const { return fBlad; }
    bool Przekroczenie() const { return fPrzekroczenie; }
    const std::string& KomunikatBledu() const { return fKomunikat; }
    const std::string& WzorObliczony() const { return fObliczony; }
    void KasujWartosc() { fPoliczony = false; }
    // The value as a definition puts it into formulas (cached with the value).
    const std::string& getTekstZmiennej();

    // ---- Stored record; after reading, trailing blanks of the texts are gone.
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    // Notifies the item; a change of a variable definition (before or after the change)
    // makes every line of the item stale, since other lines may use the variable.
    void Changed(int rodzaj, bool bylaZmienna);
    void UstawWymiar(Extended& pole, Extended x);

    TPozycja& fPozycja;
    bool fPoliczony = false;
    Extended fWartosc = 0;
    std::int32_t fNumer = 0;
    std::uint8_t fTyp = kWzor;
    std::string fNazwa;
    std::string fWzor;
    std::string fObliczony;
    std::string fKomunikat;
    std::string fTekstZmiennej;
    bool fMaTekstZmiennej = false;
    Extended fDlugosc = 1, fSzerokosc = 0, fWysokosc = 0, fKrotnosc = 1;
    bool fBlad = false;
    bool fPrzekroczenie = false;
};

// The variables of one measurement list: each name with its value as the text that goes
// into formulas. A name set again replaces its value.
class TZmienne {
public:
    void Ustaw(const std::string& nazwa, int precyzja, Extended wartosc);
    void Ustaw(const std::string& nazwa, const std::string& tekst) { fWartosci[nazwa] = tekst; }
    // The value text of a name (exact case), nullptr when the name is not defined.
    const std::string* Szukaj(std::string_view nazwa) const;
    int Count() const { return static_cast<int>(fWartosci.size()); }
    // Lines "name=value" in ascending order compared without regard to case.
    std::vector<std::string> Linie() const;

private:
    std::map<std::string, std::string, std::less<>> fWartosci;
};

// The value text of a variable: `FixStr` with the precision, or five decimals without
// trailing zeros for a negative precision.
std::string TekstZmiennej(int precyzja, Extended wartosc);
// The decimals of a variable name's bracket ("[#.##]" gives 2): -1 when the text holds no
// "["; `poprawny` is false when a bracket is opened but not closed properly.
int PrecyzjaZmiennej(std::string_view tekst, bool& poprawny);
// Replaces every whole name of the text (a run of letters, digits and "_" that begins with a
// letter or "_" and does not follow "$") for which `wartosc` gives a text. A negative value
// ("-2") goes in as "(0-2)".
std::string PodstawZmienne(std::string_view tekst, const std::function<const std::string*(std::string_view)>& wartosc);

// A quantity normalised as an item quantity in the unit of the item's unit values: rounded
// to the estimate's quantity precision, then to 0.001 of the base unit (unless the estimate
// is without rounding).
Extended NormalizujIloscJedn(const TPozycja& pozycja, Extended x);

class TSkladniki : public TWermatLista {
public:
    explicit TSkladniki(TPozycja& pozycja);
    ~TSkladniki() override;
    // Copies of the source's lines; the new list is stale and takes its total to the item.
    static std::unique_ptr<TSkladniki> CreateKopia(TPozycja& pozycja, const TSkladniki& zrodlo);
    // Becomes what CreateKopia would make of `zrodlo` (which may be this list) for its own
    // item: copies of the lines, nothing calculated, the flags clear; no notice. When a
    // copy fails the list stays as it was.
    void Zastap(const TSkladniki& zrodlo);
    const char* ClassName() const override { return "TSkladniki"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja& Pozycja() const { return fPozycja; }
    TSkladnik* GetItem(int i) const { return static_cast<TSkladnik*>(TWermatLista::GetItem(i)); }

    // The lines' values and the sum are current; the item's quantity agrees with the sum
    // (it need not be set from it).
    bool fPoliczoneWart = true;
    bool fPoliczoneDoPoz = true;

    // ---- Lines. Adding, removing and sorting notify the item (kind 2).
    TSkladnik* Dodaj(TSkladnik* linia);
    TSkladnik* DodajNowy();
    // A new line copying the source; removed again when the copy raises.
    TSkladnik* DodajKopie(const TSkladnik& zrodlo, bool przelicz);
    void Usun(int index) override;
    void Sortuj();  // by line number
    TSkladnik* SzukajNumeru(std::int32_t numer, const TSkladnik* oprocz) const;
    // Some line yields a quantity; the list has lines and none yields a quantity.
    bool MaLinieIlosci() const;
    bool MaTylkoZmienne() const { return GetCount() > 0 && !MaLinieIlosci(); }
    // Every line's value becomes stale.
    void KasujWartosci();

    // ---- Evaluation (Wermat2_Obiekty_Skladniki_Wzor.cpp).
    // Recalculates the lines that are stale (all of them when forced or a factor changed)
    // and the sum. An exception leaves the list stale.
    void Przelicz(bool wymus);
    Extended Suma();
    // The variables; recalculates first unless the list is evaluating. nullptr when none.
    const TZmienne* getZmienne();
    // Recalculates; when the item's quantity is due to follow the lines, sets it.
    void Policz();
    // Evaluates one line's text: a definition's name and precision are taken off, the
    // variables substituted, "." "[" "]" "{" "}" turned into "," "(" ")" "(" ")"; raises
    // EWermatError with the message of the fault. `wzor` receives the evaluated formula.
    Extended ObliczWzor(const std::string& tekst, std::string& wzor);
    bool Liczy() const { return fLiczy; }
    Extended MnozJM() const { return fMnozJM; }
    Extended MnozNS() const { return fMnozNS; }
    const std::string& MnozJMstr() const { return fMnozJMstr; }
    const std::string& MnozNSstr() const { return fMnozNSstr; }
    Extended Wartosc() const { return fWartosc; }

    // ---- Stored form: header, count, the line records and the current flag (ignored when
    // read: a list read is stale, and the stored item quantity stands).
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    void Zmiana(bool wszystkieLinie);
    void UstawCzynniki(bool& odswiez);
    void ZmienneWykopu();

    // The flags beside the two above, the pointers before the amounts: no gaps (every item
    // holds its list in place).
    bool fLiczy = false;
    bool fCisza = false;
    TPozycja& fPozycja;
    std::unique_ptr<TZmienne> fZmienne;
    Extended fWartosc = 0;
    Extended fMnozJM = 1;
    Extended fMnozNS = 1;
    std::string fMnozJMstr;
    std::string fMnozNSstr;
};

}  // namespace lurax
