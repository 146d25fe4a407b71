// Small routines of the start that several windows use: version texts of files, questions
// about the system, and the reminder of the KNR list. Main thread only.
#pragma once

#include "core/MyIniFiles.h"
#include "core/Types.h"

#include <string>
#include <vector>

namespace lurax {

// "yy.mm.d" from a date: the year modulo 100 and the month with two digits, then one
// character for the day, "1"-"9" for 1-9 and "a"-"v" for 10-31 ("13.05.c" for 12 May 2013).
std::string WersjaZDaty(TDateTime date);
// The version text of a file: the date-based text of its last change (no file on this
// system carries a version resource); empty when the file cannot be examined.
std::string WersjaPliku(const std::string& file);
// The running program's version text followed by "NET".
std::string WersjaProgramuNET();

// Questions the program asks about the system. There is one kind of system here, with
// separate users and no elevation prompt: the two version tests are true, the user is an
// administrator when running as root, and the elevation prompt is never on.
bool IsWinNT();
bool IsVistaOrLater();
bool IsAdmin();
bool IsUACEnabled();
// The system's name of the user (at most 128 characters; empty when it cannot be read).
std::string NazwaUzytkownikaSystemu();

// The argument vector that restarts the program after a system library update: the program
// file, every argument but "instbde" (in any case), and "katINI=" with the temporary folder
// unless an argument already names one. An argument vector, never a command string.
std::vector<std::string> ArgumentyAutostartu(const std::string& program, const std::vector<std::string>& args,
                                             const std::string& katalogTmp);

// The reminder to make a copy of the KNR list, in the settings section "Aktualizacja":
// when it is on, the counter of days of use grows by one when today (a day number) is later
// than the day of the previous start; past 13 the reminder is shown and the count starts
// again. The counter is written back.
void PrzypomnienieWykopKNR(TMyIniSection& aktualizacja, int poprzednieUruchomienie, int dzisiaj);
// The same on the program's settings, with the previous start of "ParametrySystemu".
void PrzypomnienieWykopKNR();

}  // namespace lurax
