/*
 * Makes, lists, copies and restores zip archives of the program's .DBF and .DBT tables. One table
 * of name patterns decides which files belong and to which folder each kind goes; it drives both
 * the gathering of files for UtworzArchiwum and the choice of entries by WybraneWpisy, whose
 * result PrzywrocZbiory puts in place. New archives and copies are written under a temporary name
 * and renamed when complete. Restoring unpacks everything first and only then replaces tables,
 * asking through a callback when an old file cannot be deleted.
 */
#include "archive/ArchiwumZbiorow.h"

#include "archive/ArchiwumZip.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Tekst.h"
#include "platform/XdgDirs.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lurax::archiwum {

namespace {

bool Pasuje(std::string_view nazwa, std::string_view wzorzec) {
    if (nazwa.size() != wzorzec.size()) return false;
    for (std::size_t i = 0; i < nazwa.size(); ++i)
        if (wzorzec[i] != '?' && wzorzec[i] != nazwa[i]) return false;
    return true;
}

// The base name and the upper-case extension (with the dot) of a file name.
std::pair<std::string, std::string> Rozdziel(const std::string& nazwa) {
    // The last dot decides: "a.b.dbf" splits into "A.B" and ".DBF". A name without a dot has an
    // empty extension.
    const auto kropka = nazwa.rfind('.');
    if (kropka == std::string::npos) return {DuzeAscii(nazwa), ""};
    return {DuzeAscii(nazwa.substr(0, kropka)), DuzeAscii(nazwa.substr(kropka))};
}

std::string Dwie(int n) {
    char b[8];
    // Only the last two digits are kept, with a leading zero: 7 gives "07" and 2024 gives "24".
    std::snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

// Drops an unfinished archive without writing it, for the exits by exception in UtworzArchiwum.
struct TPorzuc {
    void operator()(zip_t* z) const { zip_discard(z); }
};

[[noreturn]] void BladZip(zip_t* z, const std::string& co) {
    // The error text and code belong to the handle, so they are copied into the exception before
    // unwinding discards it.
    throw EArchiwumZip(co + ": " + zip_strerror(z), zip_error_code_zip(zip_get_error(z)));
}

// The files of a folder whose upper-case name equals `nazwa` (one on a tidy disk, more when
// letter cases were mixed by hand).
std::vector<std::string> WariantyPliku(const std::string& folder, const std::string& nazwa) {
    // `nazwa` must already be in upper case and `folder` must end with a slash, since it is put
    // straight before the name. A folder that cannot be opened gives an empty list.
    std::vector<std::string> wynik;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder.empty() ? "." : folder, ec))
        if (DuzeAscii(e.path().filename().string()) == nazwa) wynik.push_back(folder + e.path().filename().string());
    return wynik;
}

// The zip library takes only UTF-8 comments, while ours is cp1250 like every text of the
// program: it is written into the end record of the finished archive (which has none yet).
bool DopiszKomentarz(const std::string& plik, const std::string& komentarz) {
    // The zip format keeps the comment length in two bytes, so 65535 bytes is the most it can
    // describe.
    if (komentarz.size() > 0xFFFF) return false;
    std::FILE* f = std::fopen(plik.c_str(), "r+b");
    if (!f) return false;
    struct TZamknijPlik {
        std::FILE* f;
        ~TZamknijPlik() { std::fclose(f); }
    } zamknij{f};
    unsigned char rekord[22];
    // Without a comment the end record is exactly 22 bytes long and closes the file. The signature
    // and a zero comment length are checked before anything is overwritten.
    if (std::fseek(f, -22, SEEK_END) != 0 || std::fread(rekord, 1, 22, f) != 22) return false;
    if (rekord[0] != 0x50 || rekord[1] != 0x4b || rekord[2] != 5 || rekord[3] != 6 || rekord[20] || rekord[21])
        return false;
    // The length is stored low byte first: 300 bytes (0x012C) become 2C 01.
    const unsigned char dlugosc[2] = {static_cast<unsigned char>(komentarz.size() & 0xFF),
                                      static_cast<unsigned char>(komentarz.size() >> 8)};
    // The length field is the last two bytes of the record, and the text follows directly after
    // it. C also requires a seek between reading and writing on the same stream.
    if (std::fseek(f, -2, SEEK_END) != 0 || std::fwrite(dlugosc, 1, 2, f) != 2) return false;
    if (std::fseek(f, 0, SEEK_END) != 0 || std::fwrite(komentarz.data(), 1, komentarz.size(), f) != komentarz.size())
        return false;
    // The data is forced to disk here, before UtworzArchiwum renames the file to its final name.
    return std::fflush(f) == 0 && fsync(fileno(f)) == 0;
}

}  // namespace

const std::array<TWpisTabeli, 24>& TabelaZbiorow() {
    static const std::array<TWpisTabeli, 24> t = {{
        {0, "MATER"},  {0, "SPRZET"}, {0, "NAZWYPC"}, {0, "BLOK"},    {0, "MA????"},   {0, "SP????"},
        {0, "SJ????"}, {0, "RO????"}, {0, "NA????"},  {0, "CR????"},  {0, "INDE_NEW"}, {1, "NAZNORM2"},
        {1, "NORMA"},  {1, "NORS"},   {1, "NORSB"},   {1, "NORSM"},   {1, "NORSN"},    {1, "NOPIS"},
        {1, "OPISY"},  {2, "KART1"},  {2, "DOK"},     {2, "DOK_POZ"}, {2, "WYDRUKI"},  {3, "SLOWNIK1"},
    }};
    return t;
}

// The result counts from one, with 0 for an unknown name: "mater" gives 1. Callers subtract one
// before indexing the table.
int ZnajdzWpis(std::string_view nazwaBazowa) {
    const std::string n = DuzeAscii(nazwaBazowa);
    const auto& t = TabelaZbiorow();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (Pasuje(n, t[i].wzorzec)) return static_cast<int>(i) + 1;
    return 0;
}

// Kinds 2 and 3 form one category; FolderyProgramu gives them the same folder as well.
int KategoriaRodzaju(int rodzaj) { return rodzaj >= 2 ? 2 : rodzaj; }

std::string WzorceKategorii(int kategoria) {
    std::string w;
    // The patterns are joined in table order, so category 2 reads "KART1, DOK, DOK_POZ, WYDRUKI,
    // SLOWNIK1".
    for (const auto& e : TabelaZbiorow())
        if (KategoriaRodzaju(e.rodzaj) == kategoria) w += (w.empty() ? "" : ", ") + std::string(e.wzorzec);
    return w;
}

std::string KatalogArchiwum() { return platform::XdgProgramFolder(platform::XdgKind::Data) + "ARCHIWUM/"; }

TFoldery FolderyProgramu() {
    // The three folder settings must be filled in before archiving or restoring can name its
    // folders, so the call is refused while one of them is empty.
    if (KatalogCen.empty() || KatalogNorm.empty() || KatalogKonta.empty())
        throw ESafeException("Zbiory użytkownika nie są jeszcze dostępne (brak zalogowania)."_cp);
    TFoldery f;
    f.archiwum = KatalogArchiwum();
    // The position in this list is the kind number of TabelaZbiorow, so the order must follow it.
    f.rodzaje = {FolderZUkosnikiem(KatalogCen), FolderZUkosnikiem(KatalogNorm), FolderZUkosnikiem(KatalogKonta),
                 FolderZUkosnikiem(KatalogKonta)};
    return f;
}

TOperacjePlikow OperacjeSystemowe() {
    TOperacjePlikow io;
    io.usun = [](const std::string& p) {
        std::error_code ec;
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove(p, ec);
        // Success means that nothing is left under the path, so a file that was already missing
        // counts as deleted. symlink_status looks at the link itself, so a link with a missing
        // target still counts as present.
        return !fs::exists(fs::symlink_status(p, ec));
    };
    io.przenies = [](const std::string& z, const std::string& na) {
        std::error_code ec;
        // A rename fails between different file systems, so both paths have to lie on the same
        // one.
        fs::rename(z, na, ec);
        return !ec;
    };
    return io;
}

std::string NazwaRotacyjna(int numer) { return "LURARCH" + std::to_string(numer) + ".ZIP"; }

// Gives the path as spelled on disk, whatever the letter case asked for. When nothing matches, the
// plain joined path is returned, so the caller still has to check that the file exists.
std::string PlikWFolderze(const std::string& folder, const std::string& nazwa) {
    const auto w = WariantyPliku(folder, DuzeAscii(nazwa));
    return w.empty() ? folder + nazwa : w.front();
}

// Takes the lowest free number: with 1 and 3 present the answer is 2. When all are taken the call
// itself changes the folder, deleting number 1 and moving the rest down, so ask for a name only
// when about to write the file.
std::string NastepnaNazwa(const std::string& katalog, const TOperacjePlikow& io) {
    std::error_code ec;
    for (int i = 1; i <= kLiczbaArchiwow; ++i) {
        const std::string p = PlikWFolderze(katalog, NazwaRotacyjna(i));
        if (!fs::exists(p, ec)) return katalog + NazwaRotacyjna(i);
    }
    const std::string pierwszy = PlikWFolderze(katalog, NazwaRotacyjna(1));
    if (!io.usun(pierwszy)) throw ESafeException("Nie można usunąć zbioru\r"_cp + pierwszy);
    // Going upwards, each file moves into the number just vacated (2 to 1, then 3 to 2), so no
    // move lands on an archive still to be kept. The last number ends up free.
    for (int i = 2; i <= kLiczbaArchiwow; ++i) {
        const std::string z = PlikWFolderze(katalog, NazwaRotacyjna(i));
        if (!io.przenies(z, katalog + NazwaRotacyjna(i - 1)))
            throw ESafeException("Nie można przesunąć zbioru\r"_cp + z);
    }
    return katalog + NazwaRotacyjna(kLiczbaArchiwow);
}

std::string NazwaZDaty(const std::tm& d) {
    // tm counts years from 1900 and months from 0, so 5 March 2024 gives "lurarch-24.03.05". No
    // extension is added here.
    return "lurarch-" + Dwie(d.tm_year + 1900) + "." + Dwie(d.tm_mon + 1) + "." + Dwie(d.tm_mday);
}

std::string OpisDomyslny(const std::tm& c) {
    return "utworzone ręcznie "_cp + Dwie(c.tm_mday) + "-" + Dwie(c.tm_mon + 1) + "-" +
           std::to_string(c.tm_year + 1900) + " " + Dwie(c.tm_hour) + ":" + Dwie(c.tm_min);
}

std::string KomentarzArchiwum(const std::string& opis) { return "Archiwum zbiorów Luraxa\r\n"_cp + opis; }

std::vector<std::string> PlikiDoArchiwum(const TFoldery& foldery) {
    // One listing per folder: the table is walked per entry, but each folder is read once.
    std::map<std::string, std::vector<std::string>> spisy;
    // The paths come in table order, for each pattern .DBF before .DBT, and by name within that. A
    // file that fits two patterns, as SPRZET.DBF does, is listed twice.
    std::vector<std::string> wynik;
    for (const auto& e : TabelaZbiorow()) {
        const std::string& folder = foldery.Rodzaju(e.rodzaj);
        // Kinds that share a folder also share its listing, because the map is keyed by path.
        auto [it, nowy] = spisy.try_emplace(folder);
        if (nowy) {
            std::error_code ec;
            for (const auto& f : fs::directory_iterator(folder.empty() ? "." : folder, ec))
                if (f.is_regular_file(ec)) it->second.push_back(f.path().filename().string());
            // A directory is read in no particular order; sorting makes the result repeatable.
            std::sort(it->second.begin(), it->second.end());
        }
        for (const char* ext : {".DBF", ".DBT"})
            for (const auto& nazwa : it->second) {
                const auto [baza, roz] = Rozdziel(nazwa);
                if (roz == ext && Pasuje(baza, e.wzorzec)) wynik.push_back(folder + nazwa);
            }
    }
    return wynik;
}

void UtworzArchiwum(const std::string& plik, const std::string& komentarz, const TFoldery& foldery,
                    const TPostep& postep) {
    // All the work goes into the temporary file, so an earlier archive named `plik` is replaced
    // only by a complete one.
    const std::string tymczasowy = plik + ".tmp";
    int blad = 0;
    // ZIP_TRUNCATE empties a temporary file left by an interrupted run instead of adding to it.
    std::unique_ptr<zip_t, TPorzuc> z(zip_open(tymczasowy.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad));
    if (!z) throw EArchiwumZip(tymczasowy, blad);
    const auto pliki = PlikiDoArchiwum(foldery);
    // Holds upper-case names, so an archive gets one entry per table file. It also drops the
    // repeats PlikiDoArchiwum gives for files that fit two patterns.
    std::set<std::string> dodane;
    int nr = 0;
    for (const auto& p : pliki) {
        const std::string nazwa = fs::path(p).filename().string();
        if (postep) postep(++nr, static_cast<int>(pliki.size()), nazwa);
        if (!dodane.insert(DuzeAscii(nazwa)).second) continue;  // two letter cases of one table
        // This only registers the file. Its contents are read during zip_close, so the tables must
        // stay in place until then.
        zip_source_t* zrodlo = zip_source_file(z.get(), p.c_str(), 0, -1);
        if (!zrodlo) BladZip(z.get(), p);
        const zip_int64_t i = zip_file_add(z.get(), nazwa.c_str(), zrodlo, ZIP_FL_ENC_RAW);
        if (i < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // has to be freed here.
            zip_source_free(zrodlo);
            BladZip(z.get(), p);
        }
        if (zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 3) < 0) BladZip(z.get(), p);
    }
    // Compression and writing happen here. A failed close leaves the handle valid, so its error
    // can still be read and the unique_ptr discards it afterwards.
    if (zip_close(z.get()) < 0) {
        const int kod = zip_error_code_zip(zip_get_error(z.get()));
        const std::string tekst = zip_strerror(z.get());
        std::error_code ec;
        fs::remove(tymczasowy, ec);
        throw EArchiwumZip(plik + ": " + tekst, kod);
    }
    // A successful zip_close has already freed the handle, so the pointer must let go of it
    // without calling zip_discard.
    z.release();
    std::error_code ec;
    // The end record that takes the comment exists only once the archive is closed, and the
    // comment must be in before the rename shows the file under its final name.
    if (!DopiszKomentarz(tymczasowy, komentarz)) {
        fs::remove(tymczasowy, ec);
        throw EArchiwumZip(plik + ": comment", ZIP_ER_WRITE);
    }
    fs::rename(tymczasowy, plik, ec);
    if (ec) {
        fs::remove(tymczasowy, ec);
        throw EArchiwumZip(plik + ": " + ec.message(), ZIP_ER_RENAME);
    }
}

namespace {

// A copy through a temporary name; the system's error code, 0 on success.
int Kopiuj(const std::string& z, const std::string& na) {
    // Copying straight to `na` could leave a half-written file there after an error.
    const std::string tymczasowy = na + ".tmp";
    std::error_code ec;
    fs::copy_file(z, tymczasowy, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tymczasowy, na, ec);
    if (ec) {
        // A second error code keeps the result of the clean-up from replacing the code to be
        // returned.
        std::error_code ec2;
        fs::remove(tymczasowy, ec2);
        return ec.value() ? ec.value() : -1;
    }
    return 0;
}

}  // namespace

void WykopiujArchiwum(const std::string& plik, const std::string& katalogDocelowy) {
    // The archive keeps its file name, and a file of that name already in the target folder is
    // replaced.
    const int kod = Kopiuj(plik, FolderZUkosnikiem(katalogDocelowy) + fs::path(plik).filename().string());
    if (kod) throw ESafeException("Wykopiowanie przerwane\rKod błedu: "_cp + std::to_string(kod));
}

std::string DokopiujArchiwum(const std::string& zrodlo, const std::string& katalog, const TOperacjePlikow& io) {
    try {
        // Called only for its exception: a source that cannot be read as a zip is refused before
        // NastepnaNazwa may delete the oldest archive to make room.
        WpisyZip(zrodlo);
    } catch (const EArchiwumZip& e) {
        throw ESafeException("Dokopiowanie przerwane\rKod błedu: "_cp + std::to_string(e.Kod()));
    }
    const std::string cel = NastepnaNazwa(katalog, io);
    const int kod = Kopiuj(zrodlo, cel);
    if (kod) throw ESafeException("Dokopiowanie przerwane\rKod błedu: "_cp + std::to_string(kod));
    return cel;
}

std::string TArchiwum::Linia() const {
    // The date is shown in local time, giving a line such as "LURARCH1.ZIP|05-03-2024".
    std::tm t{};
    localtime_r(&data, &t);
    return nazwa + "|" + Dwie(t.tm_mday) + "-" + Dwie(t.tm_mon + 1) + "-" + std::to_string(t.tm_year + 1900);
}

std::vector<TArchiwum> ListaArchiwow(const std::string& katalog) {
    std::vector<TArchiwum> lista;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(katalog.empty() ? "." : katalog, ec)) {
        const std::string nazwa = e.path().filename().string();
        // Takes regular files with a zip extension in any letter case and leaves out names
        // starting with a dot.
        if (!e.is_regular_file(ec) || nazwa.empty() || nazwa[0] == '.' || Rozdziel(nazwa).second != ".ZIP") continue;
        const auto czas = fs::last_write_time(e.path(), ec);
        if (ec) continue;
        // The file clock may count from a different epoch than the system clock, so the file's age
        // is carried over: one written an hour ago lands an hour before the system's present time.
        const auto sys =
            std::chrono::system_clock::now() +
            std::chrono::duration_cast<std::chrono::system_clock::duration>(czas - fs::file_time_type::clock::now());
        lista.push_back({nazwa, std::chrono::system_clock::to_time_t(sys)});
    }
    // Oldest first; the name settles equal times so that the order stays the same between calls.
    std::sort(lista.begin(), lista.end(), [](const TArchiwum& a, const TArchiwum& b) {
        return a.data != b.data ? a.data < b.data : a.nazwa < b.nazwa;
    });
    return lista;
}

// The named archive wins if it is still listed, in any letter case; otherwise the newest is
// chosen. An empty list gives -1.
int WybranaLinia(const std::vector<TArchiwum>& lista, const std::string& wybrany) {
    if (!wybrany.empty())
        for (std::size_t i = 0; i < lista.size(); ++i)
            if (DuzeAscii(lista[i].nazwa) == DuzeAscii(wybrany)) return static_cast<int>(i);
    int najnowszy = -1;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (najnowszy < 0 || lista[i].data > lista[static_cast<std::size_t>(najnowszy)].data)
            najnowszy = static_cast<int>(i);
    return najnowszy;
}

bool NazwaWpisuBezpieczna(const std::string& wpis) {
    if (wpis.empty() || wpis == "." || wpis == "..") return false;
    // An entry must be a bare file name. Two dots in a row are refused anywhere in it, so "A..DBF"
    // is turned down as well.
    return wpis.find_first_of("/\\:") == std::string::npos && wpis.find("..") == std::string::npos;
}

void SprawdzWybor(bool wybraneArchiwum, const TWybor& w) {
    if (!wybraneArchiwum) throw ESafeException("Nie wybranego żadnego archiwum !"_cp);
    // Each mode checks only its own marks; restoring everything needs nothing beyond a chosen
    // archive.
    if (w.tryb == TTrybWyboru::Katalogi && !(w.kategorie[0] || w.kategorie[1] || w.kategorie[2]))
        throw ESafeException("Nie zaznaczono katalogów do odtworzenia !"_cp);
    if (w.tryb == TTrybWyboru::Indywidualne && w.zbiory.empty())
        throw ESafeException("Nie zaznaczono zbiorów do odtworzenia !"_cp);
}

std::array<std::vector<std::string>, 3> ZbioryWArchiwum(const std::vector<std::string>& wpisy) {
    std::array<std::vector<std::string>, 3> listy;
    for (const auto& w : wpisy) {
        if (!NazwaWpisuBezpieczna(w)) continue;
        const auto [baza, roz] = Rozdziel(w);
        // Only .DBF entries count, so a table with a .DBT beside it is shown once.
        const int nr = roz == ".DBF" ? ZnajdzWpis(baza) : 0;
        if (nr > 0)
            listy[static_cast<std::size_t>(KategoriaRodzaju(TabelaZbiorow()[static_cast<std::size_t>(nr - 1)].rodzaj))]
                .push_back(baza);
    }
    return listy;
}

std::vector<TPlikDoOdtworzenia> WybraneWpisy(const std::vector<std::string>& wpisy, const TWybor& wybor,
                                             const TFoldery& foldery) {
    std::vector<TPlikDoOdtworzenia> wynik;
    // Targets already taken: when two entries differ only in letter case, the first selected one
    // is restored and the later one is dropped.
    std::set<std::string> cele;
    for (const auto& w : wpisy) {
        if (!NazwaWpisuBezpieczna(w)) continue;
        const std::string duze = DuzeAscii(w);
        const auto [baza, roz] = Rozdziel(duze);
        if (roz != ".DBF" && roz != ".DBT") continue;
        const int nr = ZnajdzWpis(baza);
        if (nr == 0) continue;
        const int rodzaj = TabelaZbiorow()[static_cast<std::size_t>(nr - 1)].rodzaj;
        // `baza` is in upper case, so `zbiory` must hold upper-case names without extension, the
        // form ZbioryWArchiwum gives. Choosing "NORMA" brings both its .DBF and its .DBT.
        const bool wybrany = wybor.tryb == TTrybWyboru::Wszystkie ||
                             (wybor.tryb == TTrybWyboru::Katalogi &&
                              wybor.kategorie[static_cast<std::size_t>(KategoriaRodzaju(rodzaj))]) ||
                             (wybor.tryb == TTrybWyboru::Indywidualne && wybor.zbiory.count(baza));
        // The entry keeps the archive's spelling for unpacking, while the target file is always
        // named in upper case.
        if (wybrany && cele.insert(duze).second) wynik.push_back({w, foldery.Rodzaju(rodzaj) + duze, rodzaj});
    }
    return wynik;
}

std::string TekstBrakDostepu(const std::string& plik) {
    return "Nie można pokryć pliku\r\""_cp + plik + "\"\rSprawdź, czy nie jest on otwarty w innym programie."_cp;
}

bool UsunPlikZPowtorzeniem(const std::string& plik, const TPytaniePowtorz& pytanie, const TOperacjePlikow& io) {
    std::error_code ec;
    // The question comes only while the file is really still there, so one that vanished in the
    // meantime counts as deleted. Refusing is the only way out with false.
    while (!io.usun(plik) && fs::exists(fs::symlink_status(plik, ec)))
        if (!pytanie(TekstBrakDostepu(plik))) return false;
    return true;
}

std::vector<std::string> PrzywrocZbiory(const std::string& archiwum, const std::vector<TPlikDoOdtworzenia>& pliki,
                                        const std::string& katalogTmp, const TPytaniePowtorz& pytanie,
                                        const TPostep& postep, const TOperacjePlikow& io) {
    std::string wzor = FolderZUkosnikiem(katalogTmp) + "odtworz-XXXXXX";
    if (!mkdtemp(wzor.data())) throw ESafeException("Nie można utworzyć katalogu tymczasowego"_cp);
    const std::string prywatny = FolderZUkosnikiem(wzor);
    // Removes the private folder on every way out, the exceptions included.
    struct TSprzatanie {
        std::string f;
        ~TSprzatanie() {
            std::error_code ec;
            fs::remove_all(f, ec);
        }
    } sprzatanie{prywatny};

    // Everything is unpacked before any target is touched: a bad archive replaces nothing.
    std::vector<std::pair<const TPlikDoOdtworzenia*, std::string>> gotowe;
    int nr = 0;
    for (const auto& p : pliki) {
        if (!NazwaWpisuBezpieczna(p.wpis)) continue;
        const std::string cel = fs::path(p.cel).filename().string();
        if (postep) postep(++nr, static_cast<int>(pliki.size()), cel);
        const std::string rozpakowany = prywatny + cel;
        // An entry that reports no success is left out, and its target stays as it was.
        if (WypakujWpis(archiwum, p.wpis, rozpakowany)) gotowe.emplace_back(&p, rozpakowany);
    }

    std::vector<std::string> odtworzone;
    for (const auto& [p, rozpakowany] : gotowe) {
        // Cutting off the file name keeps the slash: "/d/NORMY/NORMA.DBF" less 9 characters is
        // "/d/NORMY/".
        const std::string folder = p->cel.substr(0, p->cel.size() - fs::path(p->cel).filename().string().size());
        const auto [baza, roz] = Rozdziel(fs::path(p->cel).filename().string());
        // Every letter-case variant of the target goes, so that no older copy remains beside the
        // new upper-case file.
        std::vector<std::string> stare = WariantyPliku(folder, baza + roz);
        // The .DBT and .MDX beside the old .DBF belong to its old contents and would not fit the
        // new table, so they are removed with it.
        if (roz == ".DBF")
            for (const char* ext : {".DBT", ".MDX"}) {
                // Named outside the lambda: clang 14 cannot capture a structured binding.
                const std::string towarzysz = folder + baza + ext;
                // Entries come in the order of `pliki`, so the new .DBT may already be in place
                // when its .DBF is handled; deleting it here would lose what was just restored.
                const bool przychodzi = std::any_of(gotowe.begin(), gotowe.end(), [&](const auto& g) {
                    return std::string(ext) == ".DBT" && g.first->cel == towarzysz;
                });
                if (przychodzi) continue;  // replaced by its own entry
                for (auto& s : WariantyPliku(folder, baza + ext)) stare.push_back(s);
            }
        for (const auto& s : stare)
            if (!UsunPlikZPowtorzeniem(s, pytanie, io)) throw EOdtwarzaniePrzerwane(odtworzone);
        if (!io.przenies(rozpakowany, p->cel)) throw ESafeException("Błąd przy przenoszeniu pliku\r"_cp + p->cel);
        // Only .DBF targets are reported, so a table restored with its .DBT appears once.
        if (roz == ".DBF") odtworzone.push_back(p->cel);
    }
    return odtworzone;
}

}  // namespace lurax::archiwum
