// The indicator table of the design-cost planning (PKPP): the user's own table "PKPP" kept
// in the account's folder, else a small example table of our own, "PKPP_PRZYKLAD", built in
// the program's library folder from the rows below. The example's codes and indicators are
// made up to show how the code list works; they are not the regulation's. Threads: the main
// thread (the tables are the session's).
#pragma once

#include "catalogs/zbioryInne2.h"

#include <string>

namespace lurax {

inline constexpr const char* kTabelaPkpp = "PKPP";
inline constexpr const char* kTabelaPkppPrzyklad = "PKPP_PRZYKLAD";

// Opens `t` on the own table in `folderWlasny` when it is there, else on the example in
// `folderPrzykladu` (built when missing or cut short). The own table is found whatever the
// case of its file name ("pkpp.dbf" put there by hand). True when the example is in use. An own table that
// does not open raises the table's error: it is never replaced by the example unnoticed.
bool OtworzTabelePkpp(TPkppDBF& t, const std::string& folderWlasny, const std::string& folderPrzykladu);

// Takes the user's own indicator table from `plik` (a DBF with the fields of "PKPP"): it is
// checked by opening it read-only, then copied into `folderWlasny` as "PKPP" with its index
// built anew. A file that is no such table raises the table's error and changes nothing.
void WczytajWlasnaTabelePkpp(const std::string& plik, const std::string& folderWlasny);

}  // namespace lurax
