// Starting and watching the DOS converter, reading its result file and placing its table.
#include "exchange/legacy/WermatDOS.h"

#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "platform/Process.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace lurax {

namespace {

const char* const kWynik = "wynik.txt";

fs::path Sciezka(const std::string& katalog, const char* nazwa) { return fs::path(katalog) / nazwa; }

std::string Tekst(const fs::path& p) { return FromUtf8(p.string()); }

// Removes the converter's files when a run ends, however it ends.
class TSprzatanie {
public:
    explicit TSprzatanie(const std::string& katalog) : katalog_(katalog) {}
    // The error_code form of remove does not throw, so a file that was not produced, or cannot be
    // deleted, does not disturb an unwinding EAbort.
    ~TSprzatanie() {
        std::error_code ec;
        for (const char* n : {"x.dbf", "y.dbf", kWynik}) fs::remove(Sciezka(katalog_, n), ec);
    }
    TSprzatanie(const TSprzatanie&) = delete;
    TSprzatanie& operator=(const TSprzatanie&) = delete;

private:
    std::string katalog_;
};

// A DOS estimate name is a short word; it is the converter's only argument and must not
// read as an option.
bool NazwaPoprawna(const std::string& a) {
    // The length and the leading character are tested before the character loop: "KOSZT-1" (7
    // characters) passes, "-KOSZT" is refused for its first character, and a name of 9 characters
    // is refused for its length.
    if (a.empty() || a.size() > 8 || a[0] == '-') return false;
    // The bytes are taken as unsigned char because isalnum has undefined behaviour for negative
    // values, which letters above 127 would give as plain char.
    for (const unsigned char c : a)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

[[noreturn]] void NieMoznaUruchomic(const std::string& przyczyna) {
    OkienkoBlad("BŁĄD - Nie można wywołać programu VEVADEZ.EXE"_cp,
                "Wystąpił błąd:\r"_cp + przyczyna + "\r" +
                    "Program konwertujący dane LURAXa dla DOSa nie jest zainstalowany\r"_cp +
                    "(ustawienie \"KonwerterDOS\" w sekcji \"UstawieniaOgolne\")."_cp);
    throw EAbort();
}

long long Rozmiar(const fs::path& p) {
    std::error_code ec;
    const auto r = fs::file_size(p, ec);
    // A missing or unreadable file gives -1, which stays distinct from an existing empty file with
    // size 0.
    return ec ? -1 : static_cast<long long>(r);
}

// Waits while the converter runs and its result is not complete; a converter still running
// then (or past the time limit) is ended.
void CzekajNaWynik(const TKonwerterDOS& k, pid_t pid) {
    const fs::path wynik = Sciezka(k.KatalogDanych, kWynik);
    const auto start = std::chrono::steady_clock::now();
    // Rozmiar returns -1 or more, so -2 matches no reading and the first pass can never count as a
    // size that held.
    long long poprzedni = -2;
    int kod = 0;
    bool dziala = true;
    while (true) {
        dziala = !platform::ProcessEnded(pid, kod);
        if (!dziala) break;
        // A file the converter still writes may be unlocked between its writes: its size
        // must also hold for one step.
        const long long r = Rozmiar(wynik);
        // With sizes 0, 120, 120 on three passes, the third ends the wait, provided the file can
        // be locked then. The time limit is tested only after this, so a result completed on the
        // last pass still counts.
        if (WynikGotowy(k.KatalogDanych) && r == poprzedni) break;
        poprzedni = r;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(k.LimitMs)) break;
        CzekajKrokami(k.KrokMs, std::min(k.KrokMs, 100));
    }
    // Only a converter still running is ended here. The method does not report which way the wait
    // finished; KonwertujDOS finds out by testing WynikGotowy again.
    if (dziala) platform::EndProcess(pid);
}

std::vector<std::string> Linie(const fs::path& p) {
    // A file that cannot be opened gives no lines at all, the same as an empty one, and BladWyniku
    // turns both into the unspecified error. Binary mode keeps the bytes as written, so the
    // carriage return of a DOS line end is cut off by hand below.
    std::ifstream f(p, std::ios::binary);
    std::vector<std::string> linie;
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        linie.push_back(l);
    }
    return linie;
}

// The converter's error, empty for none.
std::string BladWyniku(const fs::path& p) {
    const std::vector<std::string> linie = Linie(p);
    // Success needs at least one line. The second line carries the error text in the Mazovia code
    // page; if it is absent or blank, the conversion counts as successful.
    if (linie.empty()) return "Podczas konwersji przedmiaru wystąpił nieokreślony błąd !"_cp;
    if (linie.size() > 1 && !Trim(linie[1]).empty())
        return "Podczas konwersji przedmiaru wystąpił błąd:\r\""_cp + MazoviaNaWin(linie[1]) + "\"";
    return {};
}

void Przenies(const fs::path& z, const fs::path& na) {
    std::error_code ec;
    // The error_code form lets a failed rename fall through to the copy. The copy and the removal
    // use the throwing forms, so a failure there reaches the caller as an exception.
    fs::rename(z, na, ec);
    if (!ec) return;
    // Another file system: copy, then remove the source.
    fs::copy_file(z, na, fs::copy_options::overwrite_existing);
    fs::remove(z);
}

}  // namespace

bool WynikGotowy(const std::string& katalogDanych) {
    const fs::path p = Sciezka(katalogDanych, kWynik);
    const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // LOCK_NB makes this a probe that returns at once instead of blocking the main thread. The
    // lock is given back immediately, so true describes only the moment of the call.
    const bool wolny = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (wolny) ::flock(fd, LOCK_UN);
    ::close(fd);
    return wolny;
}

bool KonwertujDOS(const TKonwerterDOS& k, const std::string& argument) {
    const bool indeksy = argument == "idxall";
    std::error_code ec;
    // Nothing converted must never leave the previous estimate's table to be read again.
    fs::remove(Sciezka(k.KatalogTmp, "PRZED_DOS.DBF"), ec);
    if (!indeksy && !NazwaPoprawna(argument)) {
        OkienkoBlad("Błąd konwersji"_cp, "Nieprawidłowa nazwa kosztorysu: "_cp + argument);
        return false;
    }
    if (k.Program.empty()) NieMoznaUruchomic("Nie wskazano programu konwertującego."_cp);
    // Created before the start, so each return or exception from here on removes the working
    // files. A nested call has a guard of its own.
    TSprzatanie sprzatanie(k.KatalogDanych);
    // A result left by an earlier run could be taken for this one's while the converter is still
    // starting.
    fs::remove(Sciezka(k.KatalogDanych, kWynik), ec);
    pid_t pid = 0;
    if (const int e = platform::StartProcess({k.Program, argument}, pid, k.KatalogDanych); e != 0)
        NieMoznaUruchomic(FromUtf8(std::strerror(e)));
    CzekajNaWynik(k, pid);

    const fs::path wynik = Sciezka(k.KatalogDanych, kWynik);
    if (!WynikGotowy(k.KatalogDanych)) {
        OkienkoBlad("Błąd konwersji"_cp, "Nie mogę otworzyć pliku "_cp + Tekst(wynik));
        if (indeksy) throw EAbort();
        return false;
    }
    const std::string blad = BladWyniku(wynik);
    if (indeksy) {
        if (!blad.empty()) throw EAbort();
        return true;
    }
    if (!blad.empty()) {
        // The message is upper-cased first, so an error naming "kosz.ntx" also counts as an index
        // problem and leads to the offer of a rebuild instead of a plain error box.
        if (AnsiUpperCase(blad).find(".NTX") == std::string::npos) {
            OkienkoBlad("Błąd konwersji"_cp, blad);
            return false;
        }
        const bool tak =
            OkienkoTakNie("Błąd konwersji"_cp, blad + "\r\r" + "Wybierz \"Tak\", aby przeprowadzić teraz\r"_cp +
                                                   "porządkowanie zbiorów Luraxa dla DOSa\r"_cp +
                                                   "lub \"Nie\", aby anulować konwersję."_cp);
        if (!tak) throw EAbort();
        // The rebuild either returns true or throws, so its result needs no test, and the estimate
        // is converted again only after a rebuild that succeeded. That second run starts from the
        // beginning and may ask the same question again.
        KonwertujDOS(k, "idxall");
        UpdateAllForms();
        return KonwertujDOS(k, argument);
    }
    const fs::path y = Sciezka(k.KatalogDanych, "y.dbf");
    if (!fs::exists(y)) {
        OkienkoBlad("Błąd konwersji"_cp, "Nie mogę otworzyć pliku "_cp + Tekst(y));
        return false;
    }
    // The table must be moved before the return, because the guard's destructor deletes "y.dbf"
    // from the data folder.
    Przenies(y, Sciezka(k.KatalogTmp, "PRZED_DOS.DBF"));
    return true;
}

void PoprawNazwyDOS(const std::string& katalogTmp) {
    auto t = dbase::Table::Open(Sciezka(katalogTmp, "PRZED_DOS.DBF"));
    const int naz = t->FieldIndex("NAZ");
    if (naz < 0) return;
    const std::uint32_t n = t->RecordCount();
    // Record numbers start at 1 and the last one equals the record count.
    for (std::uint32_t i = 1; i <= n; ++i) {
        dbase::Record r = t->Read(i);
        const std::string surowe = r.GetRaw(naz);
        // Padding at the end of the field is cut before the conversion. The comparison below uses
        // the raw field after it is set, so a name of plain ASCII letters should cause no write.
        r.SetString(naz, MazoviaNaWin(TrimRight(surowe)));
        if (r.GetRaw(naz) != surowe) t->Write(r);
    }
}

}  // namespace lurax
