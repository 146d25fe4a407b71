// The folders the user last chose in the choosers that have no folder setting of their own:
// saved printouts (saved and opened), PDF files, spreadsheets of printouts, colour files,
// style sheets, texts and pictures. The program's settings load and save them with the other
// folders in "UstawieniaOgolne"; empty until the user chooses one. A chooser proposes one
// through `platform::ProposedFolder`, so a folder gone since falls back to the documents
// folder. Paths are UTF-8 with a closing '/'. Main thread only.
#pragma once

#include <string>

namespace lurax {

struct TOstatnieKatalogi {
    std::string ZapisWydrukow;     // "Zapisz/Wyślij" of a printout saved into it
    std::string OtwarcieWydrukow;  // a saved printout opened from it
    std::string ZapisPdf;          // a printout printed into a PDF file
    std::string EksportExcel;      // a printout exported to a spreadsheet
    std::string Kolory;            // a colour file saved or read
    std::string Style;             // a style sheet saved or read
    std::string Teksty;            // a text of the text editor saved or read
    std::string Obrazki;           // a picture inserted into a text
};

TOstatnieKatalogi& OstatnieKatalogi();

}  // namespace lurax
