// Saving printouts as files or sending them by e-mail, without windows: the self-viewing
// package (the viewer program followed by the printout files), the checks of the file name,
// and the accept action of the sending window, which asks its questions through the
// installed prompter and hands mail to the core's mailer. Paths are UTF-8, names and
// messages cp1250. Main thread only.
#pragma once

#include "core/Classes.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// The lasting folder of saved printouts and of the kept copies of sent ones (made if
// missing), with a closing '/'.
std::string KatalogWydrukow();
// The folder printouts were last saved into (kept in the settings; empty before the first
// save); the choosers that open saved printouts start there.
std::string& KatalogOstatniegoZapisu();
// Where a chooser of saved printouts opens: the folder printouts were last saved into, else
// the folder a printout was last opened from, else the user's documents folder (the first of
// them that exists).
std::string KatalogOtwieraniaWydrukow();
// Keeps the folder of a printout file opened through a chooser.
void ZapamietajOtwarcieWydruku(const std::string& plik);

// The file's modification time as a DOS stamp (date in the high word, time in the low one),
// in local time; 0 when the file cannot be read.
std::uint32_t DosCzasPliku(const std::string& file);

// Appends one file to a package: a ".wyd" file (extension compared upper-cased) gets its
// header (name length, the name as a block string, stamp, size) before its bytes, any other
// file goes in as its bytes alone. `file` is UTF-8; the header name is written in cp1250.
void DopiszDoPaczki(TStream& out, const std::string& file);
// Writes the package `target`: the viewer program, then each file of the list. The file is
// written to a temporary name and renamed. Failures raise ESafeException with the user's
// texts.
void ZapiszPaczke(const std::string& target, const std::string& viewer, const std::vector<std::string>& files);

// True when `name` (cp1250, without folder or extension) can name a file in the chosen
// folder: not empty, at most kMaxNazwaPliku bytes, no separator, no "..", no control
// character and none of " * / : < > ? \ |.
inline constexpr std::size_t kMaxNazwaPliku = 200;
bool NazwaPlikuPoprawna(std::string_view name);
// The same check raising ESafeException with the message the user sees.
void SprawdzNazwePliku(std::string_view name);
// The characters the name field refuses as typed.
bool ZnakZabronionyWNazwie(char c);

// The state of the sending window that its accept action reads.
struct TWysylkaWydrukow {
    bool Wyslij = false;             // by e-mail; else saved into `Katalog`
    bool Biezacy = true;             // the current printout; else the files of `Lista`
    bool LurPokaz = false;           // wrapped into one package with the viewer
    bool KatalogProgramu = true;     // `Katalog` is the folder of saved printouts
    std::string Katalog;             // the target folder (UTF-8)
    std::string Plik;                // the file name without extension (cp1250)
    std::string Nazwa;               // the current printout's name (cp1250)
    std::vector<std::string> Lista;  // printout files saved earlier (UTF-8)
    std::string Przegladarka;        // the viewer program's file; empty when there is none
    std::string KatalogTmp;          // the copy's temporary folder, closing '/'
    std::string KatalogProg;         // the folder of saved printouts, closing '/'
    std::string WczytanyZ;           // the file the current printout was loaded from, if any
    // Saves the current printout into the given file (UTF-8).
    std::function<void(const std::string& file)> ZapiszBiezacy;
    // Shows a text in the wait window; may be empty.
    std::function<void(const std::string& text)> Czekaj;
};

// The name the name field gets: "Paczka " + the date for a package, else the current
// printout's name, else "*.*".
std::string DomyslnaNazwaWysylki(const TWysylkaWydrukow& w, std::time_t today);

// The files the action puts out (step by step as the window's accept does); `kopia` keeps
// a copy of the current printout in the folder of saved printouts.
std::vector<std::string> PrzygotujPlikiWysylki(const TWysylkaWydrukow& w, bool kopia);

// The window's "Dalej": true when the action ended normally (the window then closes), false
// on a declined question. Failures raise ESafeException and leave everything as it was.
bool WykonajWysylke(const TWysylkaWydrukow& w);

// The address of the viewer's download page that the mail without a package names.
inline constexpr const char* kAdresPrzegladarki = "https://lurax.pl/lurpokaz";

}  // namespace lurax
