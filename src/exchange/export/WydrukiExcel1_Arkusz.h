// The frame of the .xls exports (internal): a sheet that first only counts its rows and
// then writes them, so a sheet too long for the format is refused before the file exists.
// Main thread only.
#pragma once

#include "exchange/xls/XLSWrite.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;

class TXlsArkusz {
public:
    explicit TXlsArkusz(TXLSWrite* xls) : xls_(xls) {}

    void Tekst(int kol, int wiersz, const std::string& tekst, int format);
    void Liczba(int kol, int wiersz, double x, int format);
    void Wzor(int kol, int wiersz, const std::string& wzor, double wynik, int format);
    // A sum that a BIFF5 formula cannot hold any more (hundreds of ranges) is written as
    // its figure; `miejsca` rounds it to so many decimals (-1 not).
    void Suma(int kol, int wiersz, const std::vector<std::string>& zakresy, double wynik, int format, int miejsca = -1);
    void Wysokosc(int wiersz, int twipy);
    bool Liczenie() const { return xls_ == nullptr; }
    int Wierszy() const { return wierszy_; }

private:
    void Wiersz(int w) {
        if (w + 1 > wierszy_) wierszy_ = w + 1;
    }
    TXLSWrite* xls_;
    int wierszy_ = 0;
};

// One export: widths of columns A..., the scaling, then the body run twice (counting, then
// writing). Returns nothing; failures as the exports describe.
struct TXlsEksport {
    std::vector<int> Szerokosci;
    int Skala = 75;
    bool Przedmiar = false;  // the bill of quantities' formats
    // Rows the sheet takes at least (one per item, say), known without laying it out: a
    // sheet surely too long is refused before the whole layout is worked through.
    int WierszyCoNajmniej = 0;
    std::function<void(TXlsArkusz&)> Tresc;
};
void ZapiszXls(const std::string& sciezka, const TXlsEksport& eksport);

// Title at row 1, the title data from row 3; returns the first row of the body (after one
// empty row).
int TytulXls(TXlsArkusz& a, int kolTytulu, const std::string& tytul, TWermat2& k, int kolEtykiety, int kolTekstu,
             const std::string& slowoNazwy);

// Rows of the net, the VAT and the gross from row `w` on (0-based), below the total in column
// `kol` of row `wierszSumy` (0-based), whose program figure is `sumaArkusza`; the labels in
// column `kolEtykiety`. Returns the row after them. A blind estimate has none. Where the
// total already is the net, rounded, `podstawaNetto` is the net before rounding (a formula)
// and no row of the net is written.
int WierszeVATXls(TXlsArkusz& a, TWermat2& k, int w, int wierszSumy, long double sumaArkusza, int kolEtykiety, int kol,
                  const std::string& podstawaNetto = {});

// The money a blind estimate hides.
double Kwota(const TWermat2& k, long double x);
// A1-style row number of a 0-based row.
std::string Nr(int wiersz);

}  // namespace lurax
