// Text dumps of printouts for tests and diagnostics: the layout of a document (styles,
// blocks, runs with their flags, lines, fields with kind, alignment, x, width, style and
// decoded text) and the content of recorded pages. Both are UTF-8 and stable, so printouts
// are compared as text against golden files, never as pixels. Main thread only.
#pragma once

#include "print/LineDruk.h"
#include "print/Obraz.h"

#include <string>

namespace lurax {

std::string ZrzutUkladu(TMLineWydruk& dokument);
std::string ZrzutObrazu(const TObraz& obraz);
// Every page in order, each headed by its number.
std::string ZrzutStron(const std::vector<std::shared_ptr<const TStronaWydruku>>& strony);

}  // namespace lurax
