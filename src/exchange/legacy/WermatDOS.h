// The DOS edition's data: its own converter program (not part of this system) is started
// with an argument list in the DOS data folder, watched until its result file is complete,
// and its converted estimate is moved into the temporary folder as the table "PRZED_DOS",
// whose names are then re-coded from the Mazovia code page. Without a configured converter
// the user is told it is not installed.
// Main thread only: the waits keep the windows alive and the boxes go through the prompter.
#pragma once

#include <string>

namespace lurax {

struct TKonwerterDOS {
    // Paths are UTF-8.
    std::string Program;           // the converter ("UstawieniaOgolne", "KonwerterDOS"); empty: none
    std::string KatalogDanych;     // the DOS data folder, its working folder ("KatalogLurDOS")
    std::string KatalogTmp;        // where "PRZED_DOS.DBF" is placed
    int KrokMs = 500;              // polling step
    int LimitMs = 10 * 60 * 1000;  // a converter still running after this is ended
};

// Runs the converter once for a DOS estimate name (or "idxall", the index rebuild) and
// places its result. True when a new "PRZED_DOS" table lies in the temporary folder; false
// after a shown error. A converter that cannot start and a refused or failed index rebuild
// end with a silent abort (EAbort). "x.dbf", "y.dbf" and "wynik.txt" are removed afterwards
// in every case; the old "PRZED_DOS" before every run.
bool KonwertujDOS(const TKonwerterDOS& konwerter, const std::string& argument);

// "wynik.txt" of the DOS data folder exists and can be locked exclusively (the converter has
// closed it).
bool WynikGotowy(const std::string& katalogDanych);

// Re-codes NAZ of every record of "PRZED_DOS" in the folder from Mazovia, writing only the
// records whose text changes.
void PoprawNazwyDOS(const std::string& katalogTmp);

// The names the estimate list uses for the two steps.
inline bool UruchomKonwerterDOS(const TKonwerterDOS& konwerter, const std::string& argument) {
    return KonwertujDOS(konwerter, argument);
}
inline void PrzekodujPrzedDOS(const std::string& katalogTmp) { PoprawNazwyDOS(katalogTmp); }

// The table name of the converted estimate in the temporary folder.
inline constexpr const char* kPrzedDOS = "PRZED_DOS";

}  // namespace lurax
