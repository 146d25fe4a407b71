// What the item dialogs take from their openers through the window factory (`TZadanieOkna::
// Dane`), for windows of other libraries that open them by class name: "TKosztWspRMS",
// "TKosztRusztowanie", "TKosztJednOdn", "TKosztNorB". No windows here, so any library may
// include it. Main (GUI) thread only, as the windows.
#pragma once

#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace lurax {

class TKosztDM;
class TRusztLista;
class TWermatMgr;

// The excavation norm table as the excavation dialog reads it: the record of a norm symbol.
class IZbiorNormB {
public:
    virtual ~IZbiorNormB() = default;
    // The record standing on the symbol (17 characters), nullptr when there is none.
    virtual IRekordNorB* Znajdz(const std::string& symbol) = 0;
};

// A grid row in the opener's coordinates: the coefficients window goes under the row when
// the row lies in the grid's upper half, else over it.
struct TMiejsceWiersza {
    bool Podane = false;
    int LewaSiatki = 0, GoraSiatki = 0, WysokoscSiatki = 0;
    int GoraWiersza = 0, DolWiersza = 0;
};

struct TZadanieWspRMS {
    const TWspRMS* Wsp = nullptr;                    // copied; all coefficients 1 without it
    std::array<bool, 3> Widoczne{true, true, true};  // R, M, S: the item has resources of the kind
    std::function<void(std::unique_ptr<TWspRMS>)> OnAkceptacja;
    TMiejsceWiersza Miejsce;
};

struct TZadanieRusztowania {
    TRusztLista* Lista = nullptr;
    std::string Symbol, Nazwa;
    TKosztDM* KosztDM = nullptr;
    std::function<void()> OnInit, OnAccept, OnPoAkceptacji, OnPoAnulowaniu;
};

struct TZadanieJednOdn {
    TWermatMgr* WermatMgr = nullptr;
    std::function<void()> OnZamkniecie;
    // The field being edited in the opener's coordinates (the window goes 10 pixels left of
    // it and 22 below); none: centred.
    bool PodanePole = false;
    int PoleX = 0, PoleY = 0;
};

struct TZadanieNorB {
    // The catalogue sets: the opener's estimate data module, or the three sets themselves.
    TKosztDM* KosztDM = nullptr;
    IZbiorNormB* ZbiorNormB = nullptr;
    ITabelaBSW* ZbiorSzerokosci = nullptr;
    IZbiorNorm* ZbiorNazw = nullptr;
    int Blokady = 0;
    std::string Symbol, Nazwa;
    bool Wyprowadz = false;
    const TDaneNorB* Dane = nullptr;
    // "Dalej": `Cel` (when given) receives the parameters, then the callback learns whether
    // they changed and the new symbol. Without it "Dalej" is disabled.
    TDaneNorB* Cel = nullptr;
    std::function<void(bool zmiana, const std::string& symbol)> OnDalej;
    // Where the window goes in the opener's coordinates; none: centred.
    bool PodaneMiejsce = false;
    int X = 0, Y = 0;
};

}  // namespace lurax
