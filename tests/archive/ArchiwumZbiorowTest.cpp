/*
 * Tests the archives of catalogue tables from naming to restoring, on real files in temporary
 * folders. A table name is matched against a list of patterns, which decides whether it is
 * archived, which category it belongs to and which folder it returns to. Restoring goes in steps:
 * WpisyZip reads the entry names, WybraneWpisy turns them and the user's choice into target paths,
 * PrzywrocZbiory replaces the files, and its result tells OdbudujIndeksy which tables need a new
 * index. Failures of the file system are simulated by swapping functions in TOperacjePlikow.
 */
#include "archive/ArchiwumZbiorow.h"
#include "archive/ArchiwumZip.h"
#include "archive/IndeksyZbiorow.h"
#include "catalogs/zbioryNor.h"
#include "core/CpLiteral.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace lurax;
using namespace lurax::archiwum;

namespace {

// An archive with the given entries (name -> content), stored as written.
void ZrobZip(const std::string& plik, const std::vector<std::pair<std::string, std::string>>& wpisy) {
    int blad = 0;
    zip_t* z = zip_open(plik.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    ASSERT_NE(z, nullptr);
    for (const auto& [n, t] : wpisy) {
        // The source keeps a pointer to t, which is a reference into wpisy, so the caller's
        // strings must last until zip_close writes the archive.
        zip_source_t* s = zip_source_buffer(z, t.data(), t.size(), 0);
        ASSERT_GE(zip_file_add(z, n.c_str(), s, ZIP_FL_ENC_RAW), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The last two of the four entries in rodzaje name the same konto folder, so creating the first
// three covers them all. Paths end with a slash because file names are appended directly.
struct ArchiwumZbiorowTest : ::testing::Test {
    test::TempDir dir;
    TFoldery f;
    void SetUp() override {
        f.archiwum = dir.Path() + "/arch/";
        f.rodzaje = {dir.Path() + "/cen/", dir.Path() + "/knr/", dir.Path() + "/konto/", dir.Path() + "/konto/"};
        for (const auto& p : {f.archiwum, f.rodzaje[0], f.rodzaje[1], f.rodzaje[2], dir.Path() + "/tmp/"})
            fs::create_directories(p);
    }
    std::string Tmp() const { return dir.Path() + "/tmp/"; }
    std::vector<std::string> Pliki(const std::string& folder) const {
        std::vector<std::string> w;
        for (const auto& e : fs::directory_iterator(folder)) w.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before a test compares
        // them.
        std::sort(w.begin(), w.end());
        return w;
    }
};

// The result is the number of the matching pattern, or 0 for none. Letter case does not matter,
// but length does: ma0001 gives 5, while MA00011 and MA001 are one character too long or too short
// and give 0.
TEST(TabelaZbiorow, MatchesPatternsOfTheSameLength) {
    const struct {
        const char* nazwa;
        int wpis;
    } przypadki[] = {{"MATER", 1},  {"ma0001", 5},   {"RO0002", 8},    {"MA00011", 0}, {"MA001", 0},
                     {"NORMA", 13}, {"DOK_POZ", 22}, {"SLOWNIK1", 24}, {"XYZ", 0},     {"SPRZET", 2}};
    for (const auto& p : przypadki) EXPECT_EQ(ZnajdzWpis(p.nazwa), p.wpis) << p.nazwa;
    EXPECT_EQ(WzorceKategorii(2), "KART1, DOK, DOK_POZ, WYDRUKI, SLOWNIK1");
}

// With all five names taken, the oldest content is dropped and the rest move down by one: LURARCH1
// now holds "archiwum 2", LURARCH4 holds "archiwum 5", and LURARCH5 is free for the new archive.
// NastepnaNazwa itself moves the files, so calling it is not a mere query.
TEST_F(ArchiwumZbiorowTest, FiveArchivesRotateOnTheNextName) {
    for (int i = 1; i <= 5; ++i) dir.Write("arch/" + NazwaRotacyjna(i), "archiwum " + std::to_string(i));
    EXPECT_EQ(NastepnaNazwa(f.archiwum), f.archiwum + "LURARCH5.ZIP");
    EXPECT_EQ(Pliki(f.archiwum),
              (std::vector<std::string>{"LURARCH1.ZIP", "LURARCH2.ZIP", "LURARCH3.ZIP", "LURARCH4.ZIP"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(TrescPliku(f.archiwum + NazwaRotacyjna(i)), "archiwum " + std::to_string(i + 1));
}

TEST_F(ArchiwumZbiorowTest, CopyingInRotatesAndCopyingOutKeepsTheName) {
    for (int i = 1; i <= 5; ++i) ZrobZip(f.archiwum + NazwaRotacyjna(i), {{"MATER.DBF", std::to_string(i)}});
    ZrobZip(dir.File("obcy.zip"), {{"MATER.DBF", "obcy"}});
    EXPECT_EQ(DokopiujArchiwum(dir.File("obcy.zip"), f.archiwum), f.archiwum + "LURARCH5.ZIP");
    EXPECT_EQ(TrescPliku(f.archiwum + "LURARCH5.ZIP"), TrescPliku(dir.File("obcy.zip")));
    EXPECT_EQ(WpisyZip(f.archiwum + "LURARCH4.ZIP"), std::vector<std::string>{"MATER.DBF"});
    // Something that is no archive rotates nothing.
    dir.Write("tekst.zip", "to nie jest zip");
    // The source has to be recognised as a zip before the rotation starts; otherwise a failed copy
    // would already have cost the oldest archive.
    EXPECT_THROW(DokopiujArchiwum(dir.File("tekst.zip"), f.archiwum), ESafeException);
    EXPECT_EQ(TrescPliku(f.archiwum + "LURARCH5.ZIP"), TrescPliku(dir.File("obcy.zip")));

    fs::create_directories(dir.File("usb"));
    WykopiujArchiwum(f.archiwum + "LURARCH5.ZIP", dir.File("usb"));
    EXPECT_EQ(TrescPliku(dir.File("usb/LURARCH5.ZIP")), TrescPliku(dir.File("obcy.zip")));
    // The target folder is not created when it is missing; the copy fails instead.
    EXPECT_THROW(WykopiujArchiwum(f.archiwum + "LURARCH5.ZIP", dir.File("brak")), ESafeException);
}

TEST_F(ArchiwumZbiorowTest, NextNameFillsGapsAndMatchesAnyLetterCase) {
    // The lower-case name occupies number 1 and LURARCH3 number 3, so 2 is the first free one and
    // no file has to move.
    dir.Write("arch/lurarch1.zip");
    dir.Write("arch/LURARCH3.ZIP");
    EXPECT_EQ(NastepnaNazwa(f.archiwum), f.archiwum + "LURARCH2.ZIP");
}

TEST_F(ArchiwumZbiorowTest, RotationFailuresNameTheFile) {
    for (int i = 1; i <= 5; ++i) dir.Write("arch/" + NazwaRotacyjna(i));
    TOperacjePlikow io = OperacjeSystemowe();
    // All five names are taken, so a rotation is due, and it starts by deleting LURARCH1. The
    // faked refusal makes that first step fail.
    io.usun = [](const std::string&) { return false; };
    try {
        NastepnaNazwa(f.archiwum, io);
        FAIL();
    } catch (const ESafeException& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można usunąć zbioru\r"_cp + f.archiwum + "LURARCH1.ZIP");
    }
    // Taking the system operations again brings the real delete back, leaving the move as the one
    // step that fails.
    io = OperacjeSystemowe();
    io.przenies = [](const std::string&, const std::string&) { return false; };
    EXPECT_THROW(NastepnaNazwa(f.archiwum, io), ESafeException);
}

TEST(NazwyArchiwow, ShiftNameAndDefaultDescription) {
    // std::tm counts years from 1900 and months from 0, so 124, 2 and 5 mean 5 March 2024. The
    // file name puts the year first, 24.03.05, while the description puts the day first.
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    EXPECT_EQ(NazwaZDaty(t) + ".zip", "lurarch-24.03.05.zip");
    EXPECT_EQ(OpisDomyslny(t), "utworzone ręcznie 05-03-2024 09:07"_cp);
}

TEST_F(ArchiwumZbiorowTest, ArchiveHoldsTablesWithoutFoldersOrIndexesAndItsComment) {
    dir.Write("cen/MATER.DBF", "mater");
    dir.Write("cen/MATER.MDX", "indeks");
    dir.Write("cen/MA0001.DBF", "poziom");
    dir.Write("cen/INNY.DBF", "obcy");
    dir.Write("knr/NORMA.DBF", "norma");
    dir.Write("knr/NORMA.DBT", "memo");
    dir.Write("konto/SLOWNIK1.DBF", "slownik");
    const std::string plik = f.archiwum + "LURARCH1.ZIP";
    UtworzArchiwum(plik, KomentarzArchiwum("opis"), f);
    // The order is not alphabetical: MATER precedes MA0001, as their pattern numbers 1 and 5 do,
    // and the folders follow in the order of rodzaje.
    EXPECT_EQ(WpisyZip(plik),
              (std::vector<std::string>{"MATER.DBF", "MA0001.DBF", "NORMA.DBF", "NORMA.DBT", "SLOWNIK1.DBF"}));
    EXPECT_EQ(KomentarzZip(plik), "Archiwum zbiorów Luraxa\r\nopis"_cp);
    // No temporary file may stay beside the finished archive, where it would take up space unseen
    // by the list.
    EXPECT_FALSE(fs::exists(plik + ".tmp"));

    // Other tools read it: deflate, no folders, the comment in cp1250.
    const std::string py =
        "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
        "assert all(i.compress_type==zipfile.ZIP_DEFLATED and '/' not in i.filename for i in z.infolist())\n"
        "assert not any(i.filename.upper().endswith('.MDX') for i in z.infolist())\n"
        "assert z.comment.decode('cp1250')=='Archiwum zbiorów Luraxa\\r\\nopis', z.comment\n"
        "assert z.read('NORMA.DBT')==b'memo'\n";
    dir.Write("check.py", py);
    // A failed assert ends Python with a non-zero status, so 0 means that each check in the script
    // held. The test needs python3 and unzip on the path.
    EXPECT_EQ(std::system(("python3 " + dir.File("check.py") + " " + plik).c_str()), 0);
    EXPECT_EQ(std::system(("unzip -l " + plik + " > /dev/null").c_str()), 0);
}

TEST_F(ArchiwumZbiorowTest, ListIsByDateAndTheNewestIsSelected) {
    using namespace std::chrono_literals;
    // The clock is read once, so that files meant to have equal dates get exactly the same time
    // and the tie is real.
    const auto teraz = fs::file_time_type::clock::now();
    const struct {
        const char* nazwa;
        fs::file_time_type czas;
    } pliki[] = {{"LURARCH2.ZIP", teraz - 48h},
                 {"lurarch-24.03.05.zip", teraz},
                 {"LURARCH1.ZIP", teraz},
                 {"notatki.txt", teraz}};
    for (const auto& p : pliki) fs::last_write_time(dir.Write(std::string("arch/") + p.nazwa), p.czas);
    const auto lista = ListaArchiwow(f.archiwum);
    // notatki.txt is left out because it is not a zip.
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].nazwa, "LURARCH2.ZIP");
    EXPECT_EQ(lista[WybranaLinia(lista, "")].nazwa, "LURARCH1.ZIP");  // first of equal dates
    // A wanted name is found regardless of letter case and wins over the newest date; with an
    // empty name the date decides.
    EXPECT_EQ(lista[WybranaLinia(lista, "lurarch2.zip")].nazwa, "LURARCH2.ZIP");
    // An empty list has no line to select, so callers must expect -1 before using the result as an
    // index.
    EXPECT_EQ(WybranaLinia({}, ""), -1);
    EXPECT_EQ(lista[0].Linia().substr(0, 13), "LURARCH2.ZIP|");
}

TEST_F(ArchiwumZbiorowTest, ChoiceModesAndTheirErrors) {
    // The list mixes known tables, a memo file, the unknown XYZ and three names that carry a
    // folder or a drive. The last four must drop out of both the lists and the targets, although
    // MA0002 and MATER alone would match.
    const std::vector<std::string> wpisy = {"MA0001.DBF",     "RO0002.DBF", "RO0002.DBT",   "XYZ.DBF",
                                            "NORMA.DBF",      "KART1.DBF",  "SLOWNIK1.DBF", "../x/MA0002.DBF",
                                            "/abs/MATER.DBF", "C:MATER.DBF"};
    const auto listy = ZbioryWArchiwum(wpisy);
    // The lists show tables without extensions, so RO0002.DBF and RO0002.DBT make one line.
    EXPECT_EQ(listy[0], (std::vector<std::string>{"MA0001", "RO0002"}));
    EXPECT_EQ(listy[1], (std::vector<std::string>{"NORMA"}));
    EXPECT_EQ(listy[2], (std::vector<std::string>{"KART1", "SLOWNIK1"}));

    // Cutting off the temporary root leaves paths such as /cen/MA0001.DBF, which can be compared
    // with fixed text.
    auto cele = [&](const TWybor& w) {
        std::vector<std::string> c;
        for (const auto& p : WybraneWpisy(wpisy, w, f)) c.push_back(p.cel.substr(dir.Path().size()));
        return c;
    };
    TWybor w;
    // A TWybor left as constructed takes each recognised entry.
    EXPECT_EQ(cele(w), (std::vector<std::string>{"/cen/MA0001.DBF", "/cen/RO0002.DBF", "/cen/RO0002.DBT",
                                                 "/knr/NORMA.DBF", "/konto/KART1.DBF", "/konto/SLOWNIK1.DBF"}));
    w.tryb = TTrybWyboru::Katalogi;
    // The flags follow the order of the lists: cen, knr, konto. Switching off the first removes
    // the three /cen/ targets.
    w.kategorie = {false, true, true};
    EXPECT_EQ(cele(w), (std::vector<std::string>{"/knr/NORMA.DBF", "/konto/KART1.DBF", "/konto/SLOWNIK1.DBF"}));
    w.tryb = TTrybWyboru::Indywidualne;
    w.zbiory = {"RO0002"};
    // Choosing a table by name brings its memo file along, since the two are useful only together.
    EXPECT_EQ(cele(w), (std::vector<std::string>{"/cen/RO0002.DBF", "/cen/RO0002.DBT"}));

    const struct {
        bool wybrane;
        TTrybWyboru tryb;
        bool kategoria;
        bool zbior;
        std::string blad;
    } bledy[] = {{false, TTrybWyboru::Wszystkie, false, false, "Nie wybranego żadnego archiwum !"_cp},
                 {true, TTrybWyboru::Katalogi, false, false, "Nie zaznaczono katalogów do odtworzenia !"_cp},
                 {true, TTrybWyboru::Indywidualne, false, false, "Nie zaznaczono zbiorów do odtworzenia !"_cp},
                 {true, TTrybWyboru::Katalogi, true, false, ""},
                 {true, TTrybWyboru::Indywidualne, false, true, ""}};
    // An empty message marks a choice that must be accepted. The first row has no archive
    // selected, and that error comes up whatever the mode.
    for (const auto& b : bledy) {
        TWybor x;
        x.tryb = b.tryb;
        x.kategorie[2] = b.kategoria;
        if (b.zbior) x.zbiory.insert("MATER");
        if (b.blad.empty()) {
            EXPECT_NO_THROW(SprawdzWybor(b.wybrane, x));
            continue;
        }
        try {
            SprawdzWybor(b.wybrane, x);
            ADD_FAILURE() << b.blad;
        } catch (const ESafeException& e) {
            EXPECT_EQ(std::string(e.what()), b.blad);
        }
    }
}

TEST_F(ArchiwumZbiorowTest, RestoreReplacesTheTableWithItsMemosAndDropsTheOldIndex) {
    // The old files cover three cases: a table to replace, a memo whose name differs in letter
    // case, and an index that describes the old rows. NORSB is in the archive too but not chosen,
    // so it must keep its content.
    dir.Write("knr/NORMA.DBF", "stara");
    dir.Write("knr/norma.dbt", "stare memo");
    dir.Write("knr/NORMA.MDX", "stary indeks");
    dir.Write("knr/NORSB.DBF", "nietknięta");
    const std::string plik = f.archiwum + "LURARCH1.ZIP";
    ZrobZip(plik, {{"NORMA.DBF", "nowa"}, {"NORMA.DBT", "nowe memo"}, {"NORSB.DBF", "z archiwum"}});
    TWybor w;
    w.tryb = TTrybWyboru::Indywidualne;
    w.zbiory = {"NORMA"};
    const auto odtworzone =
        PrzywrocZbiory(plik, WybraneWpisy(WpisyZip(plik), w, f), Tmp(), [](const std::string&) { return false; });
    // The result names the table but not its memo, because it is meant for rebuilding indexes.
    EXPECT_EQ(odtworzone, (std::vector<std::string>{f.rodzaje[1] + "NORMA.DBF"}));
    // Where the file system tells letter case apart, a leftover norma.dbt would show up here
    // beside NORMA.DBT.
    EXPECT_EQ(Pliki(f.rodzaje[1]), (std::vector<std::string>{"NORMA.DBF", "NORMA.DBT", "NORSB.DBF"}));
    EXPECT_EQ(TrescPliku(f.rodzaje[1] + "NORMA.DBF"), "nowa");
    EXPECT_EQ(TrescPliku(f.rodzaje[1] + "NORMA.DBT"), "nowe memo");
    EXPECT_EQ(TrescPliku(f.rodzaje[1] + "NORSB.DBF"), "nietknięta");
    EXPECT_TRUE(Pliki(Tmp()).empty());
}

TEST_F(ArchiwumZbiorowTest, EntriesWithFoldersWriteNothingOutside) {
    dir.Write("cen/MA0001.DBF", "stara");
    const std::string plik = f.archiwum + "zly.zip";
    ZrobZip(plik,
            {{"../x/MA0001.DBF", "zła"}, {"/tmp/MA0001.DBF", "zła"}, {"..\\MA0001.DBF", "zła"}, {"XYZ.DBF", "obca"}});
    // The folder is not stripped to make the name fit: an entry such as ../x/MA0001.DBF is refused
    // as a whole, even though MA0001 is a known table.
    const auto pliki = WybraneWpisy(WpisyZip(plik), TWybor{}, f);
    EXPECT_TRUE(pliki.empty());
    // Even a forged list is refused entry by entry.
    const std::vector<TPlikDoOdtworzenia> podrobione = {{"../x/MA0001.DBF", f.rodzaje[0] + "MA0001.DBF", 0}};
    // This list skips WybraneWpisy and gives a proper target, so it is the entry name that
    // PrzywrocZbiory itself has to reject. It does so without an exception and returns an empty
    // result.
    EXPECT_TRUE(PrzywrocZbiory(plik, podrobione, Tmp(), [](const std::string&) { return false; }).empty());
    EXPECT_EQ(TrescPliku(f.rodzaje[0] + "MA0001.DBF"), "stara");
    EXPECT_FALSE(fs::exists(dir.Path() + "/x"));
}

TEST_F(ArchiwumZbiorowTest, ALockedTargetAsksAgainAndCancelStopsTheRestore) {
    dir.Write("cen/MATER.DBF", "stara");
    dir.Write("cen/SPRZET.DBF", "stary sprzęt");
    dir.Write("cen/BLOK.DBF", "stary blok");
    const std::string plik = f.archiwum + "LURARCH1.ZIP";
    ZrobZip(plik, {{"MATER.DBF", "nowa"}, {"SPRZET.DBF", "nowy sprzęt"}, {"BLOK.DBF", "nowy blok"}});
    TOperacjePlikow io = OperacjeSystemowe();
    const auto systemowe = io.usun;
    // The system delete is copied beforehand because this lambda replaces io.usun; calling io.usun
    // from inside would recurse. Deleting fails for SPRZET alone, which imitates a file held by
    // another program.
    io.usun = [&](const std::string& p) { return p.ends_with("SPRZET.DBF") ? false : systemowe(p); };
    std::vector<std::string> pytania;
    const auto odpowiedz = [&](const std::string& t) {
        pytania.push_back(t);
        // The text is stored before the test: after the first question the size is 1, so the
        // answer is to retry; after the second it is 2, so the answer is to stop.
        return pytania.size() < 2;  // Powtórz, then Anuluj
    };
    try {
        PrzywrocZbiory(plik, WybraneWpisy(WpisyZip(plik), TWybor{}, f), Tmp(), odpowiedz, {}, io);
        ADD_FAILURE() << "the restore went on";
    } catch (const EOdtwarzaniePrzerwane& e) {
        // What was replaced before the stop is named, so its index is rebuilt.
        EXPECT_EQ(e.Odtworzone, std::vector<std::string>{f.rodzaje[0] + "MATER.DBF"});
    }
    ASSERT_EQ(pytania.size(), 2u);
    EXPECT_EQ(pytania[0], TekstBrakDostepu(f.rodzaje[0] + "SPRZET.DBF"));
    // Stopping does not roll back: MATER keeps its new content, while SPRZET, whose delete failed,
    // keeps the old.
    EXPECT_EQ(TrescPliku(f.rodzaje[0] + "MATER.DBF"), "nowa");
    EXPECT_EQ(TrescPliku(f.rodzaje[0] + "SPRZET.DBF"), "stary sprzęt");
    EXPECT_EQ(TrescPliku(f.rodzaje[0] + "BLOK.DBF"), "stary blok");  // the restore stopped before it
    EXPECT_TRUE(Pliki(Tmp()).empty());
}

TEST_F(ArchiwumZbiorowTest, AnArchiveMadeByZipIsRestored) {
    dir.Write("src/MATER.DBF", "z programu zip");
    const std::string plik = f.archiwum + "LURARCH2.ZIP";
    // The -j option stores the bare file name without folders, which the restore requires. The
    // archive path is absolute, so changing the directory first does not affect it.
    ASSERT_EQ(std::system(("cd " + dir.File("src") + " && zip -q -j " + plik + " MATER.DBF").c_str()), 0);
    EXPECT_EQ(
        PrzywrocZbiory(plik, WybraneWpisy(WpisyZip(plik), TWybor{}, f), Tmp(), [](const std::string&) { return false; })
            .size(),
        1u);
    EXPECT_EQ(TrescPliku(f.rodzaje[0] + "MATER.DBF"), "z programu zip");
}

}  // namespace

namespace {

TEST_F(ArchiwumZbiorowTest, RestoredNormTableGetsItsIndexBack) {
    {
        // The table is created and closed in its own block, so that its files are complete and
        // released before they are archived and replaced.
        TNormaDBF norma;
        norma.DatabaseName = f.rodzaje[1];
        norma.OtworzLubUtworz(true);
        norma.Zamknij();
    }
    ASSERT_TRUE(fs::exists(f.rodzaje[1] + "NORMA.MDX"));
    const std::string plik = f.archiwum + "LURARCH1.ZIP";
    UtworzArchiwum(plik, KomentarzArchiwum(""), f);
    dir.Write("knr/NORMA.DBF", "zepsuta");
    const auto odtworzone = PrzywrocZbiory(plik, WybraneWpisy(WpisyZip(plik), TWybor{}, f), Tmp(),
                                           [](const std::string&) { return false; });
    // Restoring only removes the old index; the new one appears when OdbudujIndeksy gets the
    // returned paths. Leaving out that second step would leave the table without its index file.
    EXPECT_FALSE(fs::exists(f.rodzaje[1] + "NORMA.MDX"));
    OdbudujIndeksy(odtworzone);
    EXPECT_TRUE(fs::exists(f.rodzaje[1] + "NORMA.MDX"));
    TNormaDBF norma;
    norma.DatabaseName = f.rodzaje[1];
    // Opening the table proves more than the file's existence: the rebuilt index has to fit the
    // restored data.
    EXPECT_NO_THROW(norma.Aktywuj());
}

}  // namespace
