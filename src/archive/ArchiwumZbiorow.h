// The archives of the local catalogue tables: the table of archived data sets, the rotating
// archive names in the archive root, building an archive with its comment, the list shown in
// the window, the choice of tables to restore and the restore itself. Plain C++, main thread
// (the window's), over folders given by the caller so tests run on temporary folders.
#pragma once

#include "core/Exceptions.h"

#include <array>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::archiwum {

// ---- the table of archived data sets

// Kinds: 0 price data sets, 1 norm data sets, 2 card data sets, 3 the dictionary.
struct TWpisTabeli {
    int rodzaj;
    const char* wzorzec;  // without extension; "?" stands for any one character
};
const std::array<TWpisTabeli, 24>& TabelaZbiorow();
// The number (1..24) of the first entry matching the base name (any letter case), or 0.
int ZnajdzWpis(std::string_view nazwaBazowa);
// The patterns of the kinds under a category check box joined by ", " (0 CEN, 1 KNR, 2 KART
// with kinds 2 and 3).
std::string WzorceKategorii(int kategoria);
int KategoriaRodzaju(int rodzaj);

// ---- folders

struct TFoldery {
    std::string archiwum;                // the archive root
    std::array<std::string, 4> rodzaje;  // the folder of each kind
    const std::string& Rodzaju(int rodzaj) const { return rodzaje.at(static_cast<std::size_t>(rodzaj)); }
};
// The program's own folders: the lasting archive root under the user's data folder and the
// folders where the catalogues keep their tables. Raises ESafeException when a table folder
// is not set yet (no account signed in), so nothing is ever taken from the current folder.
TFoldery FolderyProgramu();
// The archive root alone (created on demand by the callers).
std::string KatalogArchiwum();

// ---- file operations, injectable so tests can make a removal fail

struct TOperacjePlikow {
    // Clears the owner's write protection and removes the file; true when it is gone.
    std::function<bool(const std::string&)> usun;
    std::function<bool(const std::string&, const std::string&)> przenies;
};
TOperacjePlikow OperacjeSystemowe();

// ---- names

inline constexpr int kLiczbaArchiwow = 5;
std::string NazwaRotacyjna(int numer);  // "LURARCH" + numer + ".ZIP"
// The file of the named archive in `folder` regardless of letter case, or folder + nazwa.
std::string PlikWFolderze(const std::string& folder, const std::string& nazwa);
// The first free rotating name in the root; when all five exist, number 1 is removed and
// 2..5 move to 1..4, and number 5 is given. Failures raise ESafeException with the
// program's texts ("Nie można usunąć zbioru\r", "Nie można przesunąć zbioru\r" + path).
std::string NastepnaNazwa(const std::string& katalog, const TOperacjePlikow& io = OperacjeSystemowe());
// The proposed name under Shift: "lurarch-yy.mm.dd" of the given day.
std::string NazwaZDaty(const std::tm& dzien);
// The default description: "utworzone ręcznie dd-mm-yyyy hh:nn".
std::string OpisDomyslny(const std::tm& czas);
// "Archiwum zbiorów Luraxa\r\n" + description.
std::string KomentarzArchiwum(const std::string& opis);

// ---- building

using TPostep = std::function<void(int pozycja, int razem, const std::string& plik)>;
// The files put in an archive, as full paths, in table order.
std::vector<std::string> PlikiDoArchiwum(const TFoldery& foldery);
// Writes the archive `plik` (deflate level 3, no folders, no ".MDX", the comment) through a
// temporary name renamed over it when complete. A failure of the zip library raises
// EArchiwumZip with libzip's code, leaving any old archive untouched.
void UtworzArchiwum(const std::string& plik, const std::string& komentarz, const TFoldery& foldery,
                    const TPostep& postep = {});

// ---- copying out and in (whole archives: no spanning over removable disks)

// Copies the archive into `katalogDocelowy` under its own name, through a temporary name.
// Raises ESafeException "Wykopiowanie przerwane\rKod błedu: " + the system's error code.
void WykopiujArchiwum(const std::string& plik, const std::string& katalogDocelowy);
// Copies `zrodlo` in under the next rotating name of the root (rotating as a new archive
// does); gives the target path. The source must be a readable zip archive. Raises
// ESafeException "Dokopiowanie przerwane\rKod błedu: " + code on failure.
std::string DokopiujArchiwum(const std::string& zrodlo, const std::string& katalog,
                             const TOperacjePlikow& io = OperacjeSystemowe());

// ---- the list

struct TArchiwum {
    std::string nazwa;
    std::time_t data = 0;
    std::string Linia() const;  // name + "|" + "dd-mm-yyyy"
};
// The zip files of the root sorted by file date (oldest first, names breaking ties).
std::vector<TArchiwum> ListaArchiwow(const std::string& katalog);
// The index of the line named `wybrany` (any letter case), or, with `wybrany` empty or not
// found, of the newest (the first of equal dates); -1 for an empty list.
int WybranaLinia(const std::vector<TArchiwum>& lista, const std::string& wybrany);

// ---- the choice and the restore

enum class TTrybWyboru { Wszystkie, Katalogi, Indywidualne };
struct TWybor {
    TTrybWyboru tryb = TTrybWyboru::Wszystkie;
    std::array<bool, 3> kategorie{};  // CEN, KNR, KART
    std::set<std::string> zbiory;     // upper-case base names
};
// Whether a stored entry name may be written: a bare name, no folder, drive or "..".
bool NazwaWpisuBezpieczna(const std::string& wpis);
// Raises ESafeException with the program's message when the choice cannot be restored.
void SprawdzWybor(bool wybraneArchiwum, const TWybor& wybor);
// The base names (upper case) of the ".DBF" entries matching a table entry, by the three
// lists of the individual choice (prices, norms, others).
std::array<std::vector<std::string>, 3> ZbioryWArchiwum(const std::vector<std::string>& wpisy);

struct TPlikDoOdtworzenia {
    std::string wpis;  // as stored
    std::string cel;   // folder of its kind + entry name in upper case
    int rodzaj = 0;
};
std::vector<TPlikDoOdtworzenia> WybraneWpisy(const std::vector<std::string>& wpisy, const TWybor& wybor,
                                             const TFoldery& foldery);

// Asked while a target cannot be removed: true to try again ("Powtórz").
using TPytaniePowtorz = std::function<bool(const std::string& tekst)>;
std::string TekstBrakDostepu(const std::string& plik);
// Removes the file, asking while it still exists; false when the user gave up.
bool UsunPlikZPowtorzeniem(const std::string& plik, const TPytaniePowtorz& pytanie,
                           const TOperacjePlikow& io = OperacjeSystemowe());

// The user gave up on a locked file: a silent abort that names the tables already replaced
// (they stay replaced, and their indexes must still be rebuilt).
class EOdtwarzaniePrzerwane : public EAbort {
public:
    explicit EOdtwarzaniePrzerwane(std::vector<std::string> odtworzone) : Odtworzone(std::move(odtworzone)) {}
    std::vector<std::string> Odtworzone;
};

// Extracts every listed entry into a private folder under `katalogTmp` first, then replaces
// each target (removing the old ".DBF", ".DBT" and ".MDX" of a table in any letter case).
// Gives the restored ".DBF" targets (their indexes must be rebuilt); throws
// EOdtwarzaniePrzerwane when the user gives up on a locked file.
std::vector<std::string> PrzywrocZbiory(const std::string& archiwum, const std::vector<TPlikDoOdtworzenia>& pliki,
                                        const std::string& katalogTmp, const TPytaniePowtorz& pytanie,
                                        const TPostep& postep = {}, const TOperacjePlikow& io = OperacjeSystemowe());

}  // namespace lurax::archiwum
