// Associations of the program's four file kinds with the program, the desktop's way and for
// the current user only: a desktop entry, a MIME package that names the kinds, and the
// defaults in the user's mimeapps.list. Plain C++; any thread, one at a time.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lurax {

struct TTypSkojarzenia {
    const char* Rozszerzenie;  // ".lur"
    const char* Mime;          // "application/x-zenoliks-kosztorys"
    const char* Opis;          // the kind's description (cp1250)
};
const std::array<TTypSkojarzenia, 4>& TypySkojarzen();  // .lur, .luz, .ath, .wyd

inline constexpr const char* kWpisPulpitu = "lurax.desktop";

// Where the files go; empty values take the XDG folders of the user.
struct TMiejscaSkojarzen {
    std::string Dane;          // $XDG_DATA_HOME
    std::string Konfiguracja;  // $XDG_CONFIG_HOME
    std::string Program;       // the program file's absolute path
    // The options this copy was started with (its service's address and the like), given
    // again to a copy that a file opened from the desktop starts; the file of this start is
    // not one of them.
    std::vector<std::string> Opcje;
};
TMiejscaSkojarzen MiejscaSkojarzen();

// Writes the entry and the MIME package, and makes the program the default of each checked
// kind (`zaznaczone` in the order of TypySkojarzen); an unchecked kind loses its default only
// where the default is ours. False when a folder could not be written: `blad` names it.
bool UstawSkojarzenia(const TMiejscaSkojarzen& m, const std::array<bool, 4>& zaznaczone, std::string* blad = nullptr);

// The program's entry and icon in the user's application menu, written once: an entry that
// is there already stays. False when it could not be written.
bool WpiszDoMenuPulpitu(const TMiejscaSkojarzen& m);

// The kind's default application is our entry.
bool CzySkojarzony(const TMiejscaSkojarzen& m, const std::string& mime);

// The desktop's caches, refreshed with the tools when they are installed (argument vectors).
void OdswiezBazyPulpitu(const TMiejscaSkojarzen& m);

}  // namespace lurax
