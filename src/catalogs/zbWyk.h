// The tables that describe the norm catalogues themselves: the list of catalogues (LUR\WYK)
// with their names, types and labour coefficients grouped under header rows, kept in memory
// by `TWykLista`; and the mapping (LUR\WYKATH) between the catalogue, table and column
// numbers that ATH exchange files write and the program's own norm symbols, both ways.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"
#include "core/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TZbWyk;

// The catalogue list in the table's row order, each catalogue under its group header.
// Positions are 0-based; a negative position stands for none.
class TWykLista {
public:
    struct TWpis {
        TWpis* Naglowek = nullptr;  // none for a header
        int PozycjaNaglowka = -1;
        std::string Kod;    // padded on the left to 4 characters; empty for a header
        std::string Nazwa;  // headers only
        bool Znacznik = false;
    };

    void Zbuduj(TZbWyk& wyk);
    void Wyczysc();
    void KasujZnaczniki();

    int Licznik() const { return static_cast<int>(wpisy_.size()); }
    // Position of the catalogue's entry (code padded to 4 characters), negative when unknown.
    int IndeksKatalogu(const std::string& code) const;
    // Position of the header of entry i; -1 for a header or an unknown entry.
    int IndeksNaglowka(int i) const;
    TWpis* Rekord(int i) const;
    // The catalogue's header the first time it is asked for (then marked); none when it was
    // already marked or does not exist. Printouts print each group header once this way.
    TWpis* NaglowekKatalogu(const std::string& code, int& position, int& headerPosition);

private:
    std::vector<std::unique_ptr<TWpis>> wpisy_;
    std::map<std::string, int> indeks_;
};

class TZbWyk : public TZbior {
public:
    enum : int { kWgKodu = 0, kWgTypu = 1, kWgWierszy = 2 };

    explicit TZbWyk(int pageSize = 50);
    ~TZbWyk() override;
    void DefiniujPola() override;

    // 0 index "KNR" on KNR, 1 "XTY" on TY,KNR, 2 "ROWID" on ROWID (the table's own order).
    void UstawIndeksWyk(int mode);
    int TrybWyk() const { return trybWyk_; }

    bool RekordNaPoziomie() override { return false; }
    std::string WarunekPoziomu() override { return {}; }
    // Keys are compared as given: no trimming, no upper-casing.
    std::string NormalizujKlucz(int /*i*/, const std::string& value) override { return value; }

    // Built on first use from the table's rows and kept until the data set is freed.
    TWykLista& GetLista();

    // WSPR of the catalogue of a norm symbol, 1 when the catalogue is not in the table. The
    // data set stays restricted to that catalogue afterwards.
    Extended WspolczynnikKatalogu(const std::string& symbol);
    // TYP of that catalogue, "KNR" when it is not in the table.
    void TypKatalogu(const std::string& symbol, std::string& type);
    std::string TypKatalogu(const std::string& symbol);
    // Codes (padded on the left to 4 characters) of the rows marked with "!" in TY: cleared,
    // sorted, without duplicates. Reads within the range a catalogue look-up left in force.
    void KatalogiOznaczone(std::vector<std::string>& list);

private:
    bool ZnajdzKatalog(const std::string& symbol);

    int trybWyk_ = kWgKodu;
    std::unique_ptr<TWykLista> lista_;
};

class TZbWykAth : public TZbior {
public:
    enum : int { kXATH = 0, kXLUR = 1 };

    explicit TZbWykAth(int pageSize = 50);
    void DefiniujPola() override;

    // 0 "XATH" on AKAT,ANR1,ANR2; 1 "XLUR" on SKAT,SROZ,STAB,SKOL,SWAR; both compare only as
    // much of the key as is searched.
    void UstawIndeks(int mode);
    int Tryb() const { return tryb_; }

    // Own display-symbol pattern for an ATH symbol ("KNR 2-02 0101-01" -> "0202-01-01-01-.."),
    // empty when nothing matches.
    void SymbolZAth(const std::string& athSymbol, std::string& symbol);
    std::string SymbolZAth(const std::string& athSymbol);
    // ATH symbol for an own display symbol, empty when nothing matches.
    void SymbolDoAth(const std::string& symbol, std::string& athSymbol);
    std::string SymbolDoAth(const std::string& symbol);

    // The ATH symbol rewritten to the catalogue spelling the mapping table uses.
    static std::string PoprawPisownie(const std::string& athSymbol);
    // A from-to range value holds the searched text: offset := its number minus from's.
    static bool PasujeZakres(const std::string& value, const std::string& searched, int& offset);
    // An own value (empty, fixed or a from-to range) for the text of the other side.
    static std::string Mapuj(const std::string& own, const std::string& atText, int offset);

private:
    struct TTrafienie {
        int OffsetTablicy = 0;
        int OffsetKolumny = 0;
    };
    bool Szukaj(const std::string& catalogue, const std::string& table, const std::string& column, std::string& result);
    bool Dopasuj(const std::string& catalogue, const std::string& table, const std::string& column, TTrafienie& hit);
    bool DopasujRaz(const std::string& catalogue, const std::string& table, const std::string& column, TTrafienie& hit);
    bool PasujeWiersz(const std::string& catalogue, const std::string& table, const std::string& column,
                      TTrafienie& hit) const;
    bool PasujeWierszLur(const std::vector<std::string>& parts, TTrafienie& hit) const;
    void Przygotuj(int mode);

    int tryb_ = kXATH;
};

}  // namespace lurax
