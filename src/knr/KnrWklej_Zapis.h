// Writing what the paste window's rows make: a new own norm (its name record in "NAZNORM2"
// and one input per row in "NORMA") or a new own composite element (its name record and one
// "NORS" row per list row, numbered A001 on per level, with the own names in "NORSN"). Also
// the program's catalogues the rows are compared with: the service's rows merged with the
// user's own.
// Main (GUI) thread only.
#pragma once

#include "knr/KnrNScalMagazyn.h"
#include "knr/KnrWklej.h"

#include <string>
#include <vector>

namespace lurax {

class TMagazynWlasny;

// The catalogues of the online service merged with the user's own records.
class TZbioryWklejaniaSerwis : public IZbioryWklejania {
public:
    bool Norma(const std::string& symbol, std::string& nazwa, std::string& nazwaDluga) override;
    bool Material(const std::string& indeks, std::string& nazwa, std::string& nazwaLaczona, std::string& jm) override;
    bool Sprzet(const std::string& indeks, std::string& nazwa) override;
};

// The input kind letter R, M, S as the norm table's WS.
std::string WsZRodzaju(char rodzaj);

// Writes the norm of key `klucz` (a key ending "+": the user's own) into the store: the name
// record edited or added, then one input per row. Raises the store's read-only error for a
// key of the maker's catalogue before anything is written.
void ZapiszNormeZWklejania(TMagazynWlasny& m, TKnrWklejDane& d, const std::string& klucz);

// The "NORS" rows of the element (key form `klucz`) in list order, each with its numbers.
struct TWierszNors {
    TWierszNS Wiersz;
    std::string Nazwa;  // the own name for "NORSN" (cp1250), empty when the catalogue's holds
};
std::vector<TWierszNors> WierszeElementu(TKnrWklejDane& d, const std::string& klucz);
// Writes the element's name record and rows through the composite elements' store.
void ZapiszElementZWklejania(IMagazynNScal& m, TKnrWklejDane& d, const std::string& klucz);

}  // namespace lurax
