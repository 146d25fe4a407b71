// The rules of the materials window that need no window: which level a price column shows
// when the remembered symbol is "?" or unknown, the form of a typed material index and the
// key it is stored under, and which own levels may take typed prices.
// Pure functions: any thread may call them.
#pragma once

#include <string>
#include <vector>

namespace lurax {

// The level price column n (1..3) shows for a requested symbol: "BRAK" and empty switch the
// column off (empty result); "?" or a symbol missing from `lista` (the materials levels in
// list order) takes the list's entry count - 3 + n when the list is long enough, else none.
std::string PoziomKolumny(const std::vector<std::string>& lista, int n, const std::string& symbol);

// A typed index (the mask's blanks kept) has the form of a branch, group, assortment or
// material: 2, 3, 5 or 7 digits before the first blank.
bool IndeksMaterialuPoprawny(const std::string& wpisany);
// The error balloon of a malformed index.
std::string BladIndeksuMaterialu();
// The key a typed index is stored under: trimmed, with "+" after 7 digits at service level 0
// (the user's own material).
std::string KluczMaterialu(const std::string& wpisany, int poziomSerwisowy);

// A level symbol of the materials kind ("MA" and four digits or capitals).
bool SymbolPoziomuMA(const std::string& symbol);
// A materials level whose prices are the user's (the own list or a level file of the
// account): only such a level takes typed or computed prices.
bool PoziomMAWlasny(const std::string& symbol);

// The settings of section "UstawieniaCenniki" the materials window reads and writes. They
// point at the program's settings once the shell has installed them; before that (tools,
// tests) at values of their own with the program's defaults.
struct TUstawieniaMater {
    std::string* PozCenMA[3];
    bool* MaterNoweNazwy;
    bool* UkryjZeroweCeny;
    std::string* DodKolumnyMA;
    bool* KosF4MatPopr;  // section "PokazInfo": the picker's notice on correcting
};
TUstawieniaMater& UstawieniaMater();
// Back to the values of its own (tests).
void ResetUstawienMater();

}  // namespace lurax
