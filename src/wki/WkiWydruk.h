// The printout of an investment cost table: a title block with the header data, the table
// header repeated on every page, the rows as nested blocks (a collapsed row prints without its
// sub-rows) and the sum row, on a grid of 110 columns. Main thread only.
#pragma once

#include "print/Wydruki.h"

#include <string>
#include <vector>

namespace lurax {

class TWkiTabela;
class TWkiWiersze;

class TWkiWydruk : public TWydruk {
public:
    static constexpr int kKolumny = 110;

    TWkiWydruk(std::string tytul, TWkiTabela& tabela) : Tytul(std::move(tytul)), Tabela(tabela) {}

    std::string Tytul;
    TWkiTabela& Tabela;

    void UstawStyle() override;
    void Przygotuj() override;

    // The width of every column in grid columns for the rows of a list (nullptr: no row):
    // -1 for a column left out; raises EWkiError for more than 11 columns.
    std::vector<int> ustawTabSzer(TWkiWiersze* lista);

private:
    void Tytulowe();
    void Naglowek();
    void Wiersze(TWkiWiersze& lista, TMLine& blok);
    void Suma();
};

}  // namespace lurax
