// The rules of the equipment windows that need no window: the form of a typed equipment
// index and the key it is stored under, and the settings the equipment, one-off costs and
// level-file windows read and write.
// Pure functions and plain settings: main thread (the settings), any thread (the rules).
#pragma once

#include <string>

namespace lurax {

// A typed index (the mask's blanks kept) of a group, subgroup or unit: 1, 2 or 5 digits
// before the first blank.
bool IndeksSprzetuPoprawny(const std::string& wpisany);
std::string BladIndeksuSprzetu();
// Trimmed, with "+" after 5 digits at service level 0 (the user's own unit).
std::string KluczSprzetu(const std::string& wpisany, int poziomSerwisowy);
// An equipment price level the user can write prices into: the own level, or a level kept
// in the user's own store.
bool PoziomSPWlasny(const std::string& symbol);

// Section "UstawieniaCenniki" ("PozCenSP1".."PozCenSP3", "PozCenSJ"), "PokazInfo"
// ("KosF4SprPopr") and the folder level files were last brought from ("KatDokopPozCen").
// They point at the program's settings once the shell has installed them; before that at
// values of their own with the program's defaults.
struct TUstawieniaSprzet {
    std::string* PozCenSP[3];
    std::string* PozCenSJ;
    bool* KosF4SprPopr;
    std::string* KatDokopPozCen;
    bool* CenSzukajPodpowiedz;  // the hint of the search by words is still shown
};
TUstawieniaSprzet& UstawieniaSprzet();
void ResetUstawienSprzet();

}  // namespace lurax
