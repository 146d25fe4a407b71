// The rows of the resource prices window without any widget: the four row lists (labour,
// materials and equipment price variants of one side, works prices entered by hand), their
// sorting, the rows built from them with bands and sums, and the limit form of amounts.
// The lists hold objects of the estimate without owning them. Main thread only.
#pragma once

#include "core/Types.h"

#include <string>
#include <vector>

namespace lurax {

class TPozycja;
class TSrCena;
class TWermat2;

// Rounded to three significant digits from four integer digits up, else to whole units,
// and written with thousands separators and no decimals.
std::string KwotaLimitu(Extended x);

struct TListyCen {
    // 0 labour, 1 materials, 2 equipment: every variant of the side, in the order of the
    // estimate's resources and of each resource's variants.
    std::vector<TSrCena*> Srodki[3];
    // Items whose works price of the side was entered by hand, in item order.
    std::vector<TPozycja*> CenyRobot;
};

// One-off equipment costs have no variants here; everything else of the side is listed.
TListyCen WypelnijListy(TWermat2& kosztorys, bool stronaT);

// A grid row: a price variant, a works price (the item) or a band or sum identified by its
// code ("R", "M", "S", "C" bands; "SR", "SM", "SS", "CR" sums; "KB", "KZ", "KP", "ZY", "RZ").
struct TWierszCen {
    std::string Kod;
    TSrCena* Cena = nullptr;
    TPozycja* Pozycja = nullptr;
    bool MaObiekt() const { return Cena || Pozycja; }
};

struct TRodzajeCen {
    bool R = true, M = true, S = true, C = true;
};

struct TWiersze {
    std::vector<TWierszCen> Wiersze;
    int Biezacy = -1;  // the row to select; -1 when no row carries an object
};

// `nazwaSrodka` picks the current row: the last variant of a resource of that name, else
// the first price row. `pokazKZ` adds the purchase-costs row (only when materials show).
TWiersze BudujWiersze(const TListyCen& listy, const TRodzajeCen& rodzaje, bool odwrotnie,
                      const std::string& nazwaSrodka, bool pokazKZ);

// Sortable columns: 0 symbol, 1 name, 5 quantity, 6 price, 7 value.
struct TSortowanie {
    int Kolumna = -1;
    bool Odwrotnie = false;
};

bool KolumnaSortowana(int kolumna);
// Clicking the sort column flips the order; another column sorts the lists anew, numbers
// highest first and texts in ascending order. False for a column that does not sort.
bool Sortuj(TListyCen& listy, TSortowanie& stan, int kolumna);

}  // namespace lurax
