// What the estimate window's small dialogs take from their openers beyond the opener itself:
// request types handed over in `TZadanieOkna::Dane` by the windows that open them through the
// window factory (the resource prices window, the aggregated table, the copy from templates).
// Plain C++, no widgets. Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TPozCena;
class TPozycja;
class TSrCena;
class TWermatMgr;

// "TKosztPokaz" in mode 20: the price errors of the estimate's resources, `Linia` (0-based)
// selected when it exists.
struct TZadanieBledowCen {
    TUchwytKosztorysu Kosztorys;
    int Linia = 0;
};

// "TKosztPokaz" in mode 21: the items that use a resource price variant or an item works
// price (one of the two).
struct TZadanieWystapien {
    TSrCena* Cena = nullptr;
    TPozCena* PozCena = nullptr;
};

// "TKosztPokaz" in mode 30: the problem lines of several estimates, given as they are.
struct TZadanieBledowKosztorysow {
    std::vector<std::string> Linie;
};

// "TKosztWzorzec": the estimate groups were copied into, whether several templates were
// copied each under a group of its own, and what the opener does on acceptance or without it.
struct TZadanieWzorca {
    TUchwytKosztorysu Kosztorys;
    bool Podzial = false;
    std::function<void()> OnDalej;
    std::function<void()> OnAnuluj;
};

// "TKosztPrzenum" opened by another window than the estimate window.
struct TZadaniePrzenum {
    TWermatMgr* Menedzer = nullptr;
    TPozycja* Pozycja = nullptr;
    std::function<void()> OnEdycja;  // "Ręczna edycja kolumny LP"
};

}  // namespace lurax
