// The user's own catalogue records: a lasting store of dBASE tables in the signed-in
// account's folder ("CEN" for price levels, names of levels, blocks, own materials and
// equipment; "KNR" for own norms, names, composite elements and descriptions), read as rows
// named like the service's columns so that the catalogue data sets show them among the
// service's rows, and written only where the user may write: keys ending "+", every record
// of an own price level, the blocks, and descriptions (the user's text for a key replaces
// the service's). The service's catalogue stays read-only.
// The same store keeps the user's dictionary of names, cards, documents and print templates
// in the account's folder.
// Threads: the store is program-wide; every public operation takes its lock, so data sets
// of several threads may share it. The account folder is set on the main thread.
#pragma once

#include "catalogs/zb_SqlLokalny.h"
#include "catalogs/zb_net.h"
#include "catalogs/zbiory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// A write that would change the maker's catalogue. Expected: shown as a plain box.
LURAX_EXCEPTION(EKatalogTylkoDoOdczytu, ESafeException);
std::string TekstTylkoDoOdczytu();

// ---- the account's folders

// The folder name of a login: lower case, every byte outside [a-z0-9._-] as "%XX"; a name
// made only of dots has its dots encoded too. An empty login raises EZbiory.
std::string NazwaFolderuKonta(std::string_view login);
// "$XDG_DATA_HOME/lurax/" ("~/.local/share/lurax/" when unset or not absolute).
std::string KatalogDanychLurax();
// The account folder of the signed-in user (with a closing '/'), empty before login.
inline std::string KatalogKonta;
// Makes (or checks) the account folder and its "CEN" and "KNR" sub-folders (0700, owned by
// the user, never a link), points `KatalogCen`, `KatalogNorm` and `KatalogKonta` at them
// and opens the store over them. Raises EZbiory when a folder is not safe.
void UstawKatalogiKonta(std::string_view login);
// The same for a given account folder (maintainers' tools, tests).
void UstawKatalogiWlasne(const std::string& folderKonta);
// Forgets the folders and closes the store (sign-out, tests).
void ZwolnijKatalogiWlasne();
// `KatalogCen`, or EZbiory when no account has set it: a level file never lands in the
// current folder.
std::string FolderCenUzytkownika();

// ---- rows

// A record as the data sets hold it: column (upper case) -> text, none for NULL; reals with
// "." as the decimal point.
using TRekordWlasny = std::map<std::string, std::optional<std::string>>;

// The rows of one own table, named like the service's columns.
struct TDaneWlasne {
    std::vector<std::string> kolumny;       // upper case
    std::vector<TKolumnaOdpowiedzi> opisy;  // for answers made of these rows
    std::vector<std::vector<TSqlWartosc>> wiersze;
    std::vector<int> klucz;                     // key columns
    std::uint64_t wersja = 0;                   // changes with every change of the files
    int Kolumna(std::string_view nazwa) const;  // -1 when absent
};

enum class TZasiegWlasny {
    Brak,     // no own records in this table
    Scalany,  // the service's rows and the own ones together
    Lokalny,  // a table wholly the user's (own price level, the user's blocks)
};

class TMagazynWlasny {
public:
    // The account's folder holds the dictionary, cards, documents and print templates;
    // empty: the folder above `folderCen`.
    TMagazynWlasny(std::string folderCen, std::string folderNorm, std::string folderKonta = {});
    ~TMagazynWlasny();

    const std::string& FolderCen() const { return cen_; }
    const std::string& FolderNorm() const { return norm_; }

    // Table names as the statements give them (upper case, no catalogue folder).
    TZasiegWlasny Zasieg(const std::string& tabela);
    // The own rows of a table; none when it has no own store. A missing file gives no rows
    // (an own price list "MA000W"/"SP000W" is made on first use with its standard records).
    std::shared_ptr<const TDaneWlasne> Dane(const std::string& tabela);
    // Whether an own row hides the service's row with an equal key (descriptions, names of
    // levels, own "+" records keyed by one column): the service's rows are asked without
    // those keys.
    bool Nadpisuje(const std::string& tabela) const;
    // Whether that hiding compares the whole key of several columns (the ATH mapping).
    bool KluczZlozony(const std::string& tabela) const;

    // Posts a record: `stary` is the record before an edit (none for a new one). Raises
    // EKatalogTylkoDoOdczytu where the record is the maker's, and changes nothing then.
    // `serwis` answers the service's rows a first own copy of the blocks is made from.
    void Zapisz(const std::string& tabela, const TRekordWlasny* stary, const TRekordWlasny& nowy,
                IZrodloZapytan* serwis = nullptr);
    void Usun(const std::string& tabela, const TRekordWlasny& rekord);
    // Whether a record of the table may be written (its key is the user's).
    bool Wolno(const std::string& tabela, const TRekordWlasny& rekord);

    // The local table behind a service table (not opened); none when it has none.
    std::unique_ptr<TZbiorDBF> NowaTabela(const std::string& tabela) const;

    // The source that shows the own rows among the answers of `serwis`.
    IZrodloZapytan& Scalone(IZrodloZapytan& serwis);

    // Tells the store that its files were changed by someone who did not go through it.
    void Odswiez();

private:
    struct TStan;
    std::shared_ptr<const TDaneWlasne> Wczytaj(const std::string& tabela, TZbiorDBF& t);
    void UtworzBlok(TZbiorDBF& t, IZrodloZapytan* serwis);

    std::string cen_, norm_, konto_;
    std::mutex lock_;
    std::unique_ptr<TStan> stan_;
};

// The program-wide store; null before the account's folders are set.
TMagazynWlasny* MagazynWlasny();

}  // namespace lurax
