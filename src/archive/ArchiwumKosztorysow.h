// The archived estimates: zipped estimate files (".LUZ") in the archive folder, restored into
// the data folder and deleted from the archive. Plain C++; the window supplies the questions
// and the boxes. Main thread (the window's).
#pragma once

#include "archive/ArchiwumZbiorow.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax::archiwum {

// A tree of fewer nodes than this opens fully expanded.
inline constexpr int kWezlyDoRozwiniecia = 30;
inline bool RozwinacDrzewo(int wezly) { return wezly < kWezlyDoRozwiniecia; }

// The archive folder of estimates: the archive root followed by the data folder's name.
std::string KatalogArchiwumKosztorysow();

// The estimate symbol of a marked line (its first 10 characters without separators).
std::string SymbolLinii(const std::string& linia);
// The question before deleting and the message after it.
std::string TekstPytaniaUsuwania(int ile, const std::string& katalog);
std::string TekstUsunieto(int ile);

// One estimate: the entry symbol + ".LUR" of the archive folder's symbol + ".luz" (any letter
// case) is unpacked into a private folder under `katalogTmp` and only then renamed into the
// data folder as symbol + ".lur". Raises ESafeException with the message to show; the old
// file, if any, is left as it was on failure.
void PrzywrocKosztorys(const std::string& katalogArch, const std::string& symbol, const std::string& katalogDanych,
                       const std::string& katalogTmp);

enum class TOdpowiedzPokryj { Tak, Nie, Anuluj, Wszystkie };
struct TPrzywracanieKosztorysow {
    std::function<TOdpowiedzPokryj(const std::string& symbolWyswietlany)> pokryc;
    TPytaniePowtorz powtorz;
    std::function<void(const std::string& symbol)> poPrzywroceniu;  // the dictionary update
    std::function<void(const std::exception&)> blad;                // one estimate's failure
    std::function<void(int pozycja, int razem, const std::string& symbolWyswietlany)> postep;
    TOperacjePlikow io = OperacjeSystemowe();
    // The estimates' home when it is not a folder (the online store): with `doMagazynu` set
    // the data folder is not used. An estimate held open elsewhere is asked about as a
    // locked file is (Powtórz/Anuluj), and is only replaced once the new one is unpacked.
    std::function<bool(const std::string&symbol)> wMagazynie, zablokowany;
    std::function<void(const std::string& plik, const std::string& symbol)> doMagazynu;
};
// Restores the marked lines (display symbol, three blanks, name) in order, into the data
// folder or, with `doMagazynu`, into the store. Gives the number
// restored; "Anuluj" at a question or a refused retry ends the run early (what was restored
// stays). An estimate that fails is reported through `blad` and the run goes on.
int PrzywrocKosztorysy(const std::vector<std::string>& linie, const std::string& katalogArch,
                       const std::string& katalogDanych, const std::string& katalogTmp,
                       const TPrzywracanieKosztorysow& uslugi);

// Deletes archive folder + symbol + ".LUZ" (any letter case) of each line; gives the count.
int UsunKosztorysy(const std::vector<std::string>& linie, const std::string& katalogArch,
                   const TOperacjePlikow& io = OperacjeSystemowe());

}  // namespace lurax::archiwum
