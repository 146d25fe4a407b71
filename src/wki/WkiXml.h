// The text layer of the investment cost table files. The files are pure ASCII XML: every
// character above "~" is a decimal character reference to its UTF-16 code unit, and program
// texts pass to the document's Unicode through cp1250. A control character other than TAB,
// CR and LF (the not-in-catalogue marker 1 of pasted names) cannot stand in XML 1.0, so it
// is written as the private-use character U+E000 + its code; the reader takes that and the
// plain reference back. Files are read as UTF-8 only when they say so (a byte-order mark, a
// declaration) or are valid UTF-8; anything else is taken as windows-1250 and transcoded
// before pugixml parses it, since pugixml does not decode that code page.
// Any thread (no state).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace lurax {

// A cp1250 program text as the UTF-8 the document holds, and back.
std::string WkiNaUtf8(std::string_view tekst);
std::string WkiZUtf8(std::string_view utf8);

// The document written as the table files hold it: no declaration, no byte-order mark,
// two blanks of indentation per level.
std::string WkiZapiszDokument(const pugi::xml_document& dokument);

// Parses the bytes of a file (at most kWkiMaksRozmiar); a document type declaration, a parse
// error or an oversized file raise EWkiError.
void WkiParsujDokument(pugi::xml_document& dokument, const std::string& bajty);

// A whole decimal integer attribute ("" or missing = 0); anything else raises EWkiError.
int WkiAtrybutInt(const pugi::xml_node& element, const char* nazwa);

}  // namespace lurax
