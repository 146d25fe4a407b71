// The program's folders and its one settings object, set up once at start and given back
// at the end. Folder names are UTF-8 and end with '/'. The copy's temporary folder is a slot
// of the private base folder (platform/TempSlots.h); `KatalogTmp`, `KatalogDanych` and the
// other shared names live in ProgramState.h. Main thread only.
#pragma once

#include "core/Exceptions.h"
#include "core/MyIniFiles.h"

#include <string>
#include <string_view>

namespace lurax {

// A failure of the start: the shell shows it in the start-error box and ends with code 1.
LURAX_EXCEPTION(EBladUruchomienia, Exception);

inline std::string KatalogExe;        // the program folder, or the one given by "katEXE="
inline std::string KatalogBibliotek;  // KatalogTmp + "LUR/": unpacked libraries and templates
inline std::string NapedCD;           // mount point of the first CD/DVD volume, or empty

// The same value as `KatalogExe`, under the second name some windows use.
std::string KatalogExe2();
// The data folder's own name ("KAL1/"), and the archive folder of estimates: that name under
// the lasting archive root "$XDG_DATA_HOME/lurax/ARCHIWUM/".
std::string NazwaKataloguDanych();
std::string KatalogDanychArchiwum();
// The system-data folder's own name ("SYS/") under the copy's temporary folder.
std::string NazwaKataloguSystemowego();

// The folder of the running program file, with a closing '/'.
std::string FolderPlikuProgramu();

// Sets `KatalogExe` from "katEXE=" when given, takes a temporary slot (`UtworzKatalogTmp`),
// finds `NapedCD`, sets `KatalogBibliotek`, `KatalogDanych` and `KatalogSys` (made here)
// and creates the settings object. Raises EBladUruchomienia with the message to show.
void UstawKatalogi();
// Takes the first free slot in the private base folder and makes its folders; `dir` is the
// slot folder. Raises EBladUruchomienia ("Zbyt dużo uruchomionych kopii programu" when all
// five are held).
void UtworzKatalogTmp(std::string& dir);
// Closes "lock.tmp", deletes the temporary folder with everything in it and frees the
// settings object.
void ZwolnijKatalogi();
// Deletes the temporary folder and gives its slot up.
void UsunKatalogTmp();
// The number of the slot held (0..4), -1 when none.
int NumerSlotu();

// ---- The program's settings object (nullptr outside UstawKatalogi..ZwolnijKatalogi) and
// shortcuts to its sections. Texts are cp1250.
TMyIniFile* Ustawienia();
// The settings object; Exception when used before the start.
TMyIniFile& UstawieniaIni();
TMyIniSection& IniSekcja(std::string_view section);
bool IniCzytajBool(std::string_view section, std::string_view key, bool def);
void IniCzytajStr(std::string_view section, std::string_view key, std::string_view def, std::string& value);
void IniPiszBool(std::string_view section, std::string_view key, bool value);
void IniPiszStr(std::string_view section, std::string_view key, std::string_view value);

}  // namespace lurax
