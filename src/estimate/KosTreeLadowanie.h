// The loaders of a tree of estimates, one per source: estimate files of a folder, zipped
// estimates of a folder, the online store's list, the older generation's tables, the DOS
// version's bill of quantities with its dictionary, and the dictionary of names. Each adds
// its rows in ascending symbol order; none reads an estimate's contents.
//
// Only the program's own estimates folder is tidied while it is listed (interrupted saves
// finished, empty and never-filled files deleted); any other folder is only read, so listing
// a folder to copy estimates in from it changes nothing there.
// Threads: main thread (the dictionary and the store list ask the calling thread's worker).
#pragma once

#include "estimate/KosTreeDane.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TNetLurFileList;
struct TNetLurFileObj;
class TZbSlownik;

// The dictionary of building and object names as the loaders read it.
class IKTSlownik {
public:
    virtual ~IKTSlownik() = default;
    virtual void Otworz() = 0;
    // The text of a symbol's entry: kind 1 the building's name, 2 its second line (the
    // address), 3 the object's name. Raises on a database error.
    virtual std::string Nazwa(int rodzaj, const std::string& symbol) = 0;
    // Every entry in key order: the key's kind (1..4, 0 for another form), its symbol part
    // and its name (read lazily: `nazwa()` may raise).
    virtual void Wszystkie(const std::function<void(int rodzaj, const std::string& symbol,
                                                    const std::function<std::string()>& nazwa)>& f) = 0;
};

// The dictionary data set of the catalogue as the loaders' dictionary.
class TKTSlownikZb : public IKTSlownik {
public:
    explicit TKTSlownikZb(TZbSlownik& slownik) : slownik_(slownik) {}
    void Otworz() override;
    std::string Nazwa(int rodzaj, const std::string& symbol) override;
    void Wszystkie(const std::function<void(int, const std::string&, const std::function<std::string()>&)>& f) override;

private:
    TZbSlownik& slownik_;
};

// What a load needs besides the tree's own properties.
struct TKTZrodla {
    IKTSlownik* Slownik = nullptr;
    // The older generation's folder (setting "KatalogKALold") and the DOS settings folder
    // (setting "KatalogLurDOS").
    std::string KatalogKALold;
    std::string KatalogLurDOS;
    // Reads the DOS settings of a folder into lines; false when they cannot be read.
    std::function<bool(const std::string& folder, std::vector<std::string>& lines)> UstawieniaDOS;
    // The store's list of estimates (the "std" list unless replaced).
    std::function<std::unique_ptr<TNetLurFileList>()> ListaStd;
};

// Placeholders of names that no source gives.
std::string KropkiDOS();  // 59 dots

// Clears the tree and runs the loader of its source, between progress 0 and -1.
void WczytajZrodlo(TKosTreeDane& drzewo, const TKTZrodla& zrodla);

void WczytajFolder(TKosTreeDane& drzewo, const TKTZrodla& zrodla);
void WczytajFolderZip(TKosTreeDane& drzewo);
void WczytajNET(TKosTreeDane& drzewo, const TKTZrodla& zrodla);
// One entry of the store's list: a kind-3 estimate under its building and object (which take
// the entry's names when they have none yet) or a kind-4 estimate, with the entry's record.
TKTElement* DodajWpisNET(TKosTreeDane& drzewo, const TNetLurFileObj& wpis);
void Wczytaj2000(TKosTreeDane& drzewo, const TKTZrodla& zrodla);
void WczytajDOS(TKosTreeDane& drzewo, const TKTZrodla& zrodla);
void WczytajSlownik(TKosTreeDane& drzewo, const TKTZrodla& zrodla);

// The folder is the program's own estimates folder (`KatalogDanych`).
bool KatalogWlasny(const std::string& folder);

// The three names of an older-generation estimate table from its title rows: building,
// object and kind of works. Raises EWermatError for a table that is not of that generation.
struct TNaglowekStary {
    std::string Budowa, Obiekt, RodzajRobot;
};
TNaglowekStary CzytajNaglowekStary(const std::string& plik);

}  // namespace lurax
