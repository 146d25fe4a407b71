// The ATH exchange file, the text format in which estimates pass between this program and
// other estimating programs: `TPlikATH` holds the content of one file as plain records
// (resources, groups, items, measurement lines, inputs) that refer to each other by 0-based
// positions. `Wczytaj` reads a file (uKosztorysATH.cpp, sections in uKosztorysATH_Sekcje.cpp),
// `ZapiszDoPliku` writes one (uKosztorysATH_Zapis.cpp), `ZKosztorysu` fills the records from
// an estimate (uKosztorysATH_Eksport.cpp) and `DoKosztorysu` turns them into a new estimate
// (uKosztorysATH_Import.cpp). Texts are cp1250.
//
// Main thread only; each object serves one file and is not shared.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lurax {

class TWermat2;

// Kinds of resources in the file.
enum : std::uint8_t { kAthNieznany = 0, kAthR = 1, kAthM = 2, kAthS = 4 };

struct TAthRMS {
    std::int32_t Numer = 0;
    std::uint8_t Typ = kAthNieznany;
    bool Pomocniczy = false;
    std::string Nazwa, Indeks, NazwaJM, KodJMOdczytany;
    Extended Cena = 0;
    bool MatInw = false;
    Extended KosztMontazu = 0, KosztZaladunku = 0;
    Extended KosztTransportu = 0;
    Single Odleglosc = 0;
    Extended KosztKm = 0;
    // The section carries km or kt: a one-off equipment cost, not equipment counted in pieces.
    bool KosztJednorazowy = false;
    std::string SymbolDomyslny, KodJM;
    Extended CenaT = 0;
    std::uint8_t RodzajCenyT = 0;
    Extended CenaI = 0;
    // The price variant as this program keeps it (key rc, which only this program reads): the
    // stored price before purchase costs and the levels' coefficient, the purchase-cost rate
    // or amount, the frozen flag, the contractor's mode of purchase costs (`WM`: "#" and "$"
    // are both `iin` to other programs) and whether an investor's price includes purchase
    // costs. `ce` stays the price as the calculation uses it, for every other reader.
    bool MaWariant = false;
    Extended CenaWariantu = 0, StawkaWariantu = 0;
    std::uint8_t WM = 0;
    bool Zamrozona = false, WliczoneKZ = false;
};

struct TAthGrupa {
    std::int32_t Poziom = 0;
    std::string Nazwa;
    bool Pusta = true;
    std::int32_t PierwszaPoz = -1, OstatniaPoz = -2;
    // The group's own lump sums of indirect costs and profit (keys kwk and kwz, which only
    // this program reads).
    Extended KwotaKosztow = 0, KwotaZysku = 0;
    // The group's value as the file states it (wk), for the import to compare.
    bool MaWartosc = false;
    Extended Wartosc = 0;
};

struct TAthPoz {
    enum : std::uint8_t { kPozycja = 0, kRusztowanie = 1, kTransport = 2 };
    std::int32_t Grupa = 0;
    std::int32_t PierwszySkl = -1, OstatniSkl = -2;
    std::int32_t PierwszyNaklad = -1, OstatniNaklad = -2;
    std::string Nazwa;
    Single Wsp[3] = {1, 1, 1};
    std::string WspTekst[3];
    std::uint8_t Rodzaj = kPozycja;
    // [POZYCJA]
    std::string Katalog, Pozycja, SymbolWlasny, Podstawa;
    Extended Ilosc = 0;
    Extended KorektaNormy = 1;
    std::string NazwaJM, KodJMOdczytany, KodJM;
    bool CenaStala = false;
    Extended KosztyJedn[3] = {};
    Extended CenaJedn = 0;
    std::int32_t Rusztowanie = 0;
    // Whether the file states the unit price (cj) and the item's value (wpo, which only this
    // program writes), for the import to compare with what it rebuilt.
    bool MaCeneJedn = false, MaWartosc = false;
    Extended WartoscPoz = 0;
    // The works price (key cr, which only this program reads): its state, -1 when the file
    // does not say, and its price per unit of the item.
    enum : std::int8_t { kCenaNieznana = -1, kCenaNieaktywna = 0, kCenaAktywna = 1, kCenaWlasna = 2 };
    std::int8_t StanCeny = kCenaNieznana;
    Extended CenaPozycji = 0;
    // The item's own unit and its quantity in it (key jmp, which only this program reads)
    // where the unit of its values (jm) is another: 81.078 m3 of a norm per 100 m3 keeps its
    // three decimals in m3, not in hundreds.
    std::string KodJMWlasny;
    Extended IloscWlasna = 0;
    // The norm unit (key jmn, which only this program reads) where it is not the unit of the
    // item's values: the inputs (per jm) go back per that unit, where they were rounded, so
    // that none is rounded again (0.0005 per m is 0.05 per 100 m, not 0.001 per m).
    std::string KodJMNormy;
    // [RUSZTOWANIA n]
    std::int32_t NrRusztowania = 0;
    Single ww = 0, sz = 0;
    // [TRANSPORT]
    Extended Odleglosc = 0;
    std::int32_t Kursy = 0;
    Extended Wartosc = 0;
};

struct TAthSkl {
    enum : std::uint8_t { kWzor = 0, kTekst = 1 };
    std::int32_t Pozycja = 0;
    std::uint8_t Rodzaj = kWzor;
    std::string Tekst, Komentarz;
};

// The amounts first and the small fields after them: 48 bytes rather than 64 with the
// padding between, for the most numerous record (eight to an item).
struct TAthNaklad {
    enum : std::uint8_t { kZwykly = 0, kProcentR = 1, kProcentM = 2 };
    Extended Ilosc = 0;
    Extended WartoscPomocn = 0;
    // The resource's position in the resource list, -1 for none.
    std::int32_t Zasob = -1;
    // The resource number the section header names (what the writer writes).
    std::int32_t NumerZasobu = 0;
    std::int32_t Pozycja = 0;
    bool LiczPomocnicze = true;
    std::uint8_t Pomocniczy = kZwykly;
};

// Largest file the reader takes; anything above is refused before it is loaded.
inline constexpr std::int64_t kMaxRozmiarATH = 64LL * 1024 * 1024;
// Deepest group level kept from a file.
inline constexpr int kMaxPoziomATH = 64;

class TPlikATH {
public:
    // Rates, in this order: labour (money per hour), then as fractions Kz, Ko, Z, VAT, the
    // labour surcharge and the final surcharge.
    enum : int { kStawkaR = 0, kStawkaKz, kStawkaKo, kStawkaZ, kStawkaVAT, kStawkaDopR, kStawkaDopl, kStawek };
    // Base sets of Ko, Z and the final surcharge (indexes of `OdCzego`).
    enum : int { kBazaKo = 0, kBazaZ = 1, kBazaDopl = 2 };
    // Title texts ni, ai, nw, aw, nfn, afn, nb, ab, br, nk.
    static constexpr int kTekstowTytulu = 10;

    TPlikATH();
    ~TPlikATH();
    TPlikATH(const TPlikATH&) = delete;
    TPlikATH& operator=(const TPlikATH&) = delete;

    void Wyczysc();
    // Reads the file. A file that cannot be read raises ESafeException; a malformed number
    // raises EConvertError and leaves what was read before.
    void Wczytaj(const std::string& plik);
    // The same from text already in memory (the name is the one messages and the import use).
    void WczytajTekst(const std::string& nazwaPliku, std::string_view tekst);

    // Fills the records from the estimate (recalculated, with its own rounding and unit
    // type, which travel with it). What the file cannot carry is listed in `Komunikaty`
    // ("Nie można przenieść do pliku ATH: ...") and written into the file for the import. `nazwaKatalogu` gives the
    // basis word of a catalogue (the catalogue list's name); none gives the engine's default word.
    void ZKosztorysu(TWermat2& kosztorys, const std::function<std::string(std::string_view)>& nazwaKatalogu = nullptr);
    // Writes the records as a file: to a temporary name beside it, then renamed over.
    void ZapiszDoPliku(const std::string& plik) const;
    // The file's text as `ZapiszDoPliku` writes it.
    std::string Tekst() const;
    // Fills a new estimate from the records (numbering steps of items and measurement lines
    // from the settings), calculates it and lists in `Komunikaty` every item, group and the
    // estimate whose figures differ by more than a grosz from those the file states. A
    // failure empties the estimate and passes on.
    void DoKosztorysu(TWermat2& kosztorys, int krokPozycji = 10, int krokSkladnikow = 1);

    // The program version the writer names; empty: this program's.
    std::string WersjaZapisu;

    std::vector<std::string> Komunikaty;
    int KomunikatowPoOdczycie = 0;

    std::string NazwaPliku;
    std::string ZnacznikFormatu;
    std::string Program[2];
    std::string NazwaKosztorysu;
    bool Inwestorski = false;
    bool BezMatInw = false;
    Extended Wartosc = 0;
    bool BezWartosci = false;
    std::string TekstyTytulu[kTekstowTytulu];
    Single Stawki[kStawek] = {};
    std::uint8_t OdCzego[3] = {};
    // What only this program reads (other programs skip keys they do not know): the
    // estimate's lump sums of indirect costs and profit (kwk, kwz), the VAT rate of an
    // estimate exempt from VAT (vzw), whose file carries VAT 0, and its kind (rk).
    Extended KwotaKosztow = 0, KwotaZysku = 0;
    bool VATzwolniony = false;
    // The estimate's kind (key rk: traditional, offer, with or without purchase costs), -1
    // when the file does not say: where indirect costs and profit are charged and rounded.
    int RodzajKosztorysu = -1;
    // Title data the title page has no key for (keys cpv, cpn, nob, pbo of [STRONA TYT]): the
    // CPV code and its name, the object (title field 3) and the split description switch.
    std::string CPVSymbol, CPVNazwa, Obiekt;
    bool PodzialOpisu = false;
    // The base sets of Ko, Z and the final surcharge exactly (keys bko, bz, bdk), -1 when the
    // file does not say: the NORMA lines describe only some of them.
    int BazyDokladne[3] = {-1, -1, -1};
    Single StawkaVATzwolniona = 0;
    // The estimate's rounding switch and unit type (keys zao, tj), -1 when the file does not
    // say: a file of another program is taken without rounding, as its figures were made.
    int BezZaokraglen = -1, TypJednostek = -1;
    // A file this program wrote: it names the estimate's rounding (key zao), as no other
    // program's file does.
    bool ZTegoProgramu() const { return BezZaokraglen >= 0; }
    // The decimals of quantities and of unit prices (key dok), -1 when the file does not say.
    int DokladnoscIlosci = -1, DokladnoscCen = -1;
    // The levels' coefficients of R, M and S prices (key wsp) and their purchase-cost rate
    // where the standard Kz does not carry it (key kzp: estimates without separate purchase
    // costs and investor's estimates write Kz 0), which the variants of key rc need.
    Single WspPoziomow[3] = {1, 1, 1};
    Single StawkaKzPoziomow = 0;
    bool MaStawkeKzPoziomow = false;
    // What the export could not carry, in the words its messages used (section [UWAGI]):
    // the import repeats them so that the receiving side knows too.
    std::vector<std::string> Nieprzeniesione;

    std::vector<std::unique_ptr<TAthRMS>> Zasoby;
    std::vector<std::unique_ptr<TAthGrupa>> Grupy;
    std::vector<std::unique_ptr<TAthPoz>> Pozycje;
    std::vector<std::unique_ptr<TAthSkl>> Skladniki;
    // The inputs by value, several to a block: a large file has eight or so per item, and each
    // made on its own cost an allocation when read, a free when cleared, and a cache miss at
    // every walk over them (reading, the norm units, the import) once they outgrew the caches.
    // Blocks rather than one array: an array of 400 000 grown by doubling is mapped afresh
    // (and its pages cleared) at every read.
    std::deque<TAthNaklad> Naklady;

private:
    struct TSekcja;
    class TCzytnik;
    friend class TCzytnik;
    class TEksport;
    class TImport;
    void RozbierzNaglowek(std::string_view tekst, int wiersz, TSekcja& sekcja);
    void Przetworz(const TSekcja& s);
    void PoprawNazwyRobocizny();

    // The first resource of each number. Files number their resources from 1 in order, so
    // an array indexed by number serves them (each input asks it, and a node map of a large
    // file's resources missed the cache at every input); a number far beyond the count read
    // so far, or below 0, goes to the map.
    void ZapamietajNumerZasobu(std::int32_t numer, std::int32_t zasob);
    std::int32_t ZasobONumerze(std::int32_t numer) const;

    // Reading state: the highest group level, the STRIX overhead letters and the first
    // resource of each number.
    int fMaxPoziom = 0;
    std::string fLiteryStrix;
    std::vector<std::int32_t> fZasobyWgNumeru;
    std::unordered_map<std::int32_t, std::int32_t> fNumeryZasobow;
};

// The value syntax of the file: field i (from 1) of a TAB-separated value, escapes decoded
// and TABs turned into blanks.
std::string PoleATH(std::string_view wartosc, int i);
// Numbers as the writer writes them: 5 decimals, "." as the separator, trailing zeros gone.
std::string LiczbaATH(Extended x);
// Quantities and prices: the same form with as many decimals as the value needs (up to 10),
// so that a norm converted to a smaller unit (0.012345 per m3) travels whole.
std::string LiczbaATHDokladna(Extended x);
// Control characters written as ESC and two decimal digits.
std::string KodujTekstATH(std::string_view tekst);
// The unit code of a resource or item read from a file.
std::string KodJednostkiATH(bool sprzet, std::string_view kod, std::string_view nazwa);

}  // namespace lurax
