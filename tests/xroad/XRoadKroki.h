// Steps that several X-level runs share: signing up, a new estimate up to its rows, going back
// to the estimate's rows, waiting for a key's effect. Test thread only.
#pragma once

#include "XRoad.h"

#include <string>

namespace lurax::test {

// Row kinds as the probe's "edytor" names them.
constexpr int kRwGrupa = 3, kRwPozycja = 4;

// What the probe's "edytor" shows while field `n` of a position row is edited.
std::string PolePozycji(int n);
// Enter through the position's fields (from where the row editor stands) up to field `n`.
::testing::AssertionResult DoPolaPozycji(TXRoad& x, int n);

// A new account signed up in the login dialog; the main window has the keyboard afterwards.
void ZalozKonto(TXRoad& x, const std::string& uzytkownik);
// The account signed up by `ZalozKonto` signed in again (the program started anew).
void Zaloguj(TXRoad& x, const std::string& uzytkownik);

// Kosztorysy > Nowy with the symbol, every question before the first group taken with Enter,
// the group named, then, with `norma`, the position that follows by its catalogue symbol with
// `ilosc`; the next add left by Esc: the estimate's rows have the keyboard.
// `poziomy` tells whether "Wprowadź Poziomy Cen" asked on the way.
void NowyKosztorys(TXRoad& x, const std::string& symbol, bool* poziomy = nullptr, const std::string& norma = {},
                   const std::string& ilosc = {});

// Ctrl+S, then Esc as often as it takes: the estimate saved and closed, the main window holds
// no estimate.
void ZapiszIZamknij(TXRoad& x);

// A program started, an account signed up and a new estimate of the symbol saved and closed:
// it heads the start panel's recent estimates and the tree of estimates is not empty.
void ZapisanyKosztorys(TXRoad& x, const std::string& uzytkownik, const std::string& symbol);

// Normy > Normy proste, a new own norm of the symbol (no pattern, a name with Polish letters,
// a unit that waits for its Enter): the first input's editor asks for its kind.
void NowaNormaDoNakladow(TXRoad& x, const std::string& symbol);
// The same, the first input's editor left by Esc: the keyboard in the norm's inputs.
void NowaNorma(TXRoad& x, const std::string& symbol);

// Normy > Elementy scalone, a new element of the symbol copied from the pattern's symbol, its
// name taken as offered: the keyboard in the element's items.
::testing::AssertionResult NowyElementScalony(TXRoad& x, const std::string& symbol, const std::string& wzor);

// Kosztorysy > Otwórz: the tree of estimates has the keyboard.
void WyborKosztorysow(TXRoad& x);

// Inwestycje > a new construction-cost table (PKRB) of the symbol and building name; its first
// row's editor left by Esc, the keyboard in the table's grid.
::testing::AssertionResult NowaTabelaPkrb(TXRoad& x, const std::string& symbol, const std::string& nazwa);

// From a construction-cost table's grid: F9, the works price list, Enter down to its positions
// and to the first one with a unit (the keyboard in the list's grid, nothing marked yet).
::testing::AssertionResult PierwszaPozycjaCennikaPkrb(TXRoad& x);

// The value of a rate as the window shows it, without the blanks of its mask.
std::string Stawka(TXRoad& x, const std::string& pole);

// Alt+D: the print menu; an estimate with errors lists them first, and "Dalej" (Alt+D) goes
// on to the menu.
::testing::AssertionResult MenuWydruku(TXRoad& x);

// The estimate's printout shown in the estimate window: Alt+D, "Dalej", the run ended.
::testing::AssertionResult PokazWydruk(TXRoad& x);

// Esc, as often as the open windows need, back to the estimate's rows.
::testing::AssertionResult WrocDoWierszy(TXRoad& x);

// What a person sees of the program: the keyboard, the windows, a question, the grid's row,
// the hint bar, the tick boxes and radio buttons, the estimate.
std::string StanProgramu(TXRoad& x);

// The key shows an effect: something of what the program shows changes within a few seconds
// (a key through a loaded X server arrives late).
::testing::AssertionResult KlawiszDziala(TXRoad& x, const std::string& klawisz);

// The middle of a control of the window with the keyboard, in screen coordinates, from the
// probe ("miejsce-kontrolki"); false when it is not shown.
bool SrodekKontrolki(TXRoad& x, const std::string& nazwa, int& px, int& py);

}  // namespace lurax::test
