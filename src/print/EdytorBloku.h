// The rules of the page editor's block editors that need no window: the words the title
// fields offer, the labels of the three parties, the rows of the price-levels editor that
// show, when an edited field marks its editor changed, the hint of a field, the caption colour of the colour button and
// the font a toolbar sets.
//
// Main thread only.
#pragma once

#include "print/BlokiDanych.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

// ---- Title block.

// The word before the title: the bill-of-quantities printout's template keeps its own.
std::string SlowoKosztorysu(int typSzablonu, bool przedmiar, const std::string& tekstBloku);
// The words the word field's list offers (cp1250).
std::vector<std::string> SlowaKosztorysu();
// The words the title field's list offers.
std::vector<std::string> SlowaTytulu(int typSzablonu, bool przedmiar, bool okresy);

// ---- Party blocks (3, 4, 6).

struct TStronaBloku {
    std::string recSzablon::*Opis = nullptr;
    std::vector<std::string> Wybor;  // the label's choices, cp1250
    int PierwszePole = 0;            // title field of the first name line
    bool Slepy = false;              // "Drukuj na wydruku ślepym" shown
};
// nullptr for another kind.
const TStronaBloku* StronaBloku(int rodzaj);

// ---- Price-levels editor rows, in the order they are laid out.

enum TWierszPoziomow : int {
    wpRobot,
    wpRobocizna,
    wpStawka,
    wpDoplR,
    wpMaterialy,
    wpMaterialy2,
    wpKz,
    wpSprzet,
    wpSprzet2,
    wpKoszty,
    wpZysk,
    wpDoplaty,
    wpVAT,
    kWierszyPoziomow
};
// Bit i set: row i shows (its bit in both the chosen rows and the rows with data; the
// second materials and equipment rows only when both of their bits are).
std::uint16_t WidocznoscPoziomow(std::uint16_t maska, std::uint16_t maskaDanych);
// Bit i set: values row i (0-5) shows.
std::uint8_t WidocznoscWartosci(std::uint8_t maska, std::uint8_t maskaDanych);

// ---- Fields.

// The text a field had when it got the focus and the text it has when it loses it mark the
// editor changed whenever they differ, an empty start included: typing into an empty field
// and cancelling must not lose what was typed without a question.
inline bool PoleZmienione(const std::string& przed, const std::string& po) { return przed != po; }
// "Zmień wszędzie" is offered for these kinds.
bool ZmienWszedzieDlaRodzaju(int rodzaj);

enum class TRodzajPola { Edytowalne, TylkoOdczytPoziomow, DataBloku, TylkoOdczyt, KodCPV };
std::string PodpowiedzPola(TRodzajPola rodzaj);

// The colour button's caption: black on a light face, white on a dark one ($00BBGGRR).
bool NapisCzarny(std::int32_t kolor);

// What the toolbar holds, applied to a block's font.
struct TPasekCzcionki {
    std::string Nazwa;
    int Rozmiar = 10;
    std::int32_t Kolor = 0;
    bool Pogrubiona = false, Kursywa = false, Podkreslona = false;
    bool DoLewej = false, Centrowanie = false;
};
void CzcionkaZPaska(const TPasekCzcionki& pasek, TCzcionkaBloku& czcionka);
TPasekCzcionki PasekZCzcionki(const TCzcionkaBloku& czcionka);

}  // namespace lurax
