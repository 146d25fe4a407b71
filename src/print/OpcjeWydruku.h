// What openers hand to the print options window (class "TWydrukiOpcje" of the window factory,
// in `TZadanieOkna::Dane`; the mode "Domyslne" opens the program-wide defaults without it),
// and the rules of its element list that need no window. Main thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include <functional>
#include <string>
#include <vector>

class QObject;

namespace lurax {

class TWermat2;
class TWermatMgr;

struct TZadanieOpcjiWydruku {
    TWermatMgr* Mgr = nullptr;  // the estimate whose options are edited
    int Element = 1;            // the element selected first
    // Called after a successful acceptance with the window.
    std::function<void(QObject* okno)> PoAkceptacji;
};

// What the style editor (class "TWydrukiStyle") edits: the style list of `Param`; `Kosztorys`
// when the options belong to an estimate.
struct TZadanieStyluWydruku {
    TParamWydruku* Param = nullptr;
    TUchwytKosztorysu Kosztorys;
};

// The folder of the default attachment texts of new estimates: the signed-in user's lasting
// folder, or the running copy's folder before anyone signed in.
std::string KatalogZalacznikowDomyslnych();

// One row of the element list.
struct TWierszElementu {
    int Element = 0;
    std::string Nazwa;  // cp1250
    bool Wlaczony = false;
};

// The list name of an element (the bill-of-quantities names for elements 2 and 3).
std::string NazwaNaLiscie(int element, bool przedmiar);
// The rows of the current side's order.
std::vector<TWierszElementu> WierszeElementow(const TParamWydruku& p, bool przedmiar);
// The row to select for the element: its row, or when it is disabled the first enabled row
// after it; 0 when neither exists.
int WierszDoWyboru(const std::vector<TWierszElementu>& wiersze, int element);
// The built-in set and order of a side ("Przywróć domyślne" in the defaults mode).
void UstawWbudowanyZakres(TParamWydruku& p, TParamWydruku::TStrona strona);
// Where the drop at `y` (list pixels, rows `wysokosc` high, `gora` rows scrolled away) of a
// drag that began at `yStart` on row `z` lands: -1 while within half a row of the start or
// on the dragged row itself.
int CelPrzeciagania(int z, int yStart, int y, int wysokosc, int gora, int wierszy);

}  // namespace lurax
