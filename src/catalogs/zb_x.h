// Small routines shared by the norm data sets: rounding of amounts and quantities, the
// tolerance of amount comparisons, the forms of norm symbols and a character-table
// substitution into the program's own letter code.
// Threads: any thread; nothing here keeps state.
#pragma once

#include "core/Types.h"

#include <string>
#include <string_view>

namespace lurax {

// Rounds value to a multiple of step, half away from zero with a margin of one millionth
// (a fraction above 0.5 - 1e-6 rounds up). A zero step leaves the value as it is.
void ZaokraglijX(Extended& value, Extended step);
// Rounds a quantity to three significant places or so: step 0.01 below 10, 0.1 below 100,
// 1 below 1000, 10 below 10000, else 100.
Extended ZaokraglijWielkosc(Extended x);
// True when a and b differ by less than 1e-6.
bool RowneX(Extended a, Extended b);
void DodajX(Extended& value, Extended x);  // value := value + x

// cp1250 Polish letters (both cases) and the three special characters "Ý", "ř", "Ů" into
// the program's own letter code (the same table as `NaKodWewn`).
std::string NaKodLiter(std::string_view text);

// Norm symbols: dashes added before positions 5, 7, 9 and 11 of an undashed text (as far as
// it reaches); the characters at 5, 7, 9 and 11 deleted in turn.
std::string SymbolZKreskamiX(std::string_view text);
std::string SymbolBezKresekX(std::string_view text);
// Key order of an undashed display form: trimmed on the right, characters 1-8, then (for a
// text longer than 10) character 11, characters 9-10 and 12-13. A text of 9 or 10 characters
// gives its first 8 only.
std::string SymbolNaKluczX(std::string_view text);

// The kind of resource of a norm input by its WS letter: "A" labour 'R', "B", "D", "E"
// material 'M', "F" equipment 'S', anything else ' '.
char RodzajSrodkaWS(std::string_view ws);
// The WS letter written for a resource kind: 'R' "A", 'M' "B", 'S' "F"; null for any other.
const char* LiteraWS(char rodzaj);

// First character; a blank for an empty text.
char PierwszyZnakX(std::string_view text);
// Padded on the right with blanks to exactly n characters (a longer text is cut).
std::string DopelnijX(std::string_view text, int n);
// Every character of text found in from becomes the character at the same position of to
// (the first occurrence in from decides; positions beyond to stay).
std::string ZamienZnakiTabela(std::string_view text, std::string_view from, std::string_view to);
// Every character a becomes b.
std::string ZamienZnakX(std::string_view text, char a, char b);

}  // namespace lurax
