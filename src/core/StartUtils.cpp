/*
 * Builds version texts from file dates, answers questions about the system, prepares the arguments
 * for a restart and keeps the KNR reminder counter. A version text goes from a file's modification
 * time through its local date to the formatted characters. The reminder's logic takes its section
 * and day numbers as parameters; the overload without parameters fetches them from the settings
 * and the clock.
 */
#include "core/StartUtils.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {

namespace {

// The local date of a moment as a day count (whole days only).
TDateTime LocalDate(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

std::string WersjaZDaty(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    char buf[16];
    // For 12 May 2013 this gives 13, 05 and 12 + 87 = 99, the letter c; day 31 gives 118, the
    // letter v.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%c", y % 100, m, static_cast<char>(d <= 9 ? '0' + d : d + 87));
    return buf;
}

std::string WersjaPliku(const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return {};
    return WersjaZDaty(LocalDate(st.st_mtime));
}

// The link leads to the running executable; if it cannot be examined, the text is just "NET".
std::string WersjaProgramuNET() { return WersjaPliku("/proc/self/exe") + "NET"; }

bool IsWinNT() { return true; }
bool IsVistaOrLater() { return true; }
bool IsAdmin() { return geteuid() == 0; }
bool IsUACEnabled() { return false; }

std::string NazwaUzytkownikaSystemu() { return NazwaUzytkownika(); }

std::vector<std::string> ArgumentyAutostartu(const std::string& program, const std::vector<std::string>& args,
                                             const std::string& katalogTmp) {
    auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    std::vector<std::string> out{program};
    bool katIni = lower(program).find("katini=") != std::string::npos;
    for (const auto& a : args) {
        const std::string l = lower(a);
        // This one must match as a whole, whereas "katini=" counts anywhere in an argument.
        if (l == "instbde") continue;
        katIni = katIni || l.find("katini=") != std::string::npos;
        out.push_back(a);
    }
    if (!katIni) out.push_back("katINI=" + katalogTmp);
    return out;
}

void PrzypomnienieWykopKNR(TMyIniSection& aktualizacja, int poprzednieUruchomienie, int dzisiaj) {
    if (!IniReadBool(aktualizacja, "WYKOP_KNR_przypomnij", false)) return;
    int licznik = IniReadInt(aktualizacja, "WYKOP_KNR_licznik", 0);
    // A second start on the same day adds nothing. A stored 13 becomes 14 on a later day, which
    // shows the reminder and writes back 0.
    if (dzisiaj > poprzednieUruchomienie) ++licznik;
    if (licznik > 13) {
        OkienkoInfo("*** P R Z Y P O M N I E N I E ***",
                    "Po ostatnim dokopiowaniu KNR-ów, nie wykonano dyskietki z ich aktualną listą.\r"
                    "Wywołaj opcję: \"Administracja -> Wykopiowanie Listy KNR-ów\" i zachowaj\r"
                    "utworzoną dyskietkę na wypadek konieczności ponownej instalacji Luraxa."_cp);
        licznik = 0;
    }
    IniWriteInt(aktualizacja, "WYKOP_KNR_licznik", licznik);
}

void PrzypomnienieWykopKNR() {
    const int poprzednie = IniReadInt(IniSekcja("ParametrySystemu"), "PoprzednieUruchomienie", 0);
    // The floor drops the time of day. The stored previous start must not have been set to today
    // yet, or the counter does not grow.
    PrzypomnienieWykopKNR(IniSekcja("Aktualizacja"), poprzednie, static_cast<int>(std::floor(Now())));
}

}  // namespace lurax
