// Excavation widths: the row of a type and diameter.
#include "catalogs/zbNorBSW.h"

#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"

#include <cstdio>

namespace lurax {

TZbNorBSW::TZbNorBSW(int pageSize) : TZbior(pageSize) {
    UstawSciezke("KNR\\B_SW");
    DodajPoleStr("A", 1);
    for (const char* name : {"D", "SP", "SS", "H"}) DodajPoleFloat(name, 4, 2);
    UstawKlucz("XD", "A,D");
}

bool TZbNorBSW::ZnajdzWierszBSW(TZbior& zbior, const std::string& type, Extended diameter) {
    if (Rowne(diameter, 0)) return false;
    if (!zbior.Active()) zbior.Open();
    if (zbior.IsEmpty()) return false;
    char text[32];
    std::snprintf(text, sizeof text, "%3.2Lf", diameter);  // "." whatever the locale of the program
    zbior.FindKey({type, ZamienZnak(text, ',', '.')});
    const auto letter = [&] { return TrimRight(zbior.FieldByName("A").AsString()); };
    if (letter() > type) zbior.Prior();
    // Below every row of the type the search stands on the type's first row: no match.
    return letter() == type && zbior.FieldByName("D").AsFloat() <= diameter + 1e-6L;
}

}  // namespace lurax
