// The range of the catalogue printout dialogs: the group " Zakres symboli: " and its two
// fields, each a catalogue symbol that may stop at any part and end in "+", under a label
// whose accelerator leads to it. Main (GUI) thread only.
#pragma once

#include <string>

class QGroupBox;
class QWidget;

namespace lurax {

class TLurNorma;

// Where a field and its label stand inside the group.
struct TUkladPolaZakresu {
    int xEtykiety = 16, szerEtykiety = 36;
    int xPola = 56, szerPola = 186;
};

// The group at `y` of `okno`, `wysokosc` pixels high.
QGroupBox* GrupaZakresu(QWidget* okno, int y, int wysokosc);

// A field named `nazwa` at `y` in `grupa`; `czego` names the symbol in its error balloon
// ("normy", "elementu scalonego").
TLurNorma* PoleZakresu(QGroupBox* grupa, const char* nazwa, const char* etykieta, int y, const std::string& czego,
                       const TUkladPolaZakresu& uklad = {});

// Both fields checked in turn, each refused when it breaks its mask or names no catalogue
// ("Musisz podać co najmniej\rsymbol katalogu."); false at the first refused, which has the focus.
bool ZakresZKatalogiem(TLurNorma* od, TLurNorma* doSymbolu);

// On leaving the first field: a second field holding nothing but dashes and blanks takes the
// first one's symbol, so that a single symbol is a range of one.
void UzupelnijKoniecZakresu(TLurNorma* od, TLurNorma* doSymbolu);

}  // namespace lurax
