// Storage entry points: the store by symbol (an in-memory store), local files with their
// safe replacement, and the structure viewer's tree and text.
#include "ContainerFixture.h"

#include "core/BufStream.h"
#include "core/CpLiteral.h"
#include "support/FaultyFileIo.h"
#include "support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace lurax;
using namespace lurax::testing;

namespace {

std::string Zawartosc(const std::string& plik) {
    std::ifstream f(plik, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(ContainerFiles, StoreBySymbol) {
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres(magazyn);
    Kosztorys d;
    d.k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Most");
    d.Pozycja(3);
    d.k.Zapisz("00000001");
    EXPECT_TRUE(TWermat2::IstniejeWSieci("00000001"));
    EXPECT_EQ(magazyn.LiczbaKopii("00000001"), 0);
    d.k.Zapisz("00000001");
    EXPECT_EQ(magazyn.LiczbaKopii("00000001"), 1);

    TWermat2 naglowek;
    naglowek.WczytajZSieci("00000001", false);
    EXPECT_EQ(naglowek.Nazwy().getPole(TNazwyKoszt::kBudowa), "Most");
    EXPECT_EQ(naglowek.IloscGrupNaglowek, 1);
    EXPECT_EQ(naglowek.IloscPozycjiNaglowek, 1);
    EXPECT_EQ(naglowek.Grupy().GetCount(), 0);

    TWermat2 caly;
    caly.Wczytaj("00000001");
    EXPECT_EQ(caly.Grupy().Grupa(1)->Pozycje().GetCount(), 1);

    magazyn.Zablokuj("00000001", true);
    EXPECT_TRUE(TWermat2::ZablokowanyWSieci("00000001"));
    TWermat2::UsunZSieci("00000001", false);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("00000001"));
    EXPECT_EQ(magazyn.LiczbaKopii("00000001"), 1);
}

TEST(ContainerFiles, WithoutAStoreEveryStoreOperationFails) {
    TWermat2 k;
    EXPECT_THROW(k.Wczytaj("00000001"), EWermatError);
    EXPECT_THROW(TWermat2::IstniejeWSieci("00000001"), EWermatError);
}

TEST(ContainerFiles, FileRoundTripAndCopiesThroughTheStore) {
    StalyCzas czas;
    test::TempDir folder;
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres(magazyn);
    Kosztorys d;
    ZbudujPelny(d);
    const std::string plik = folder / "a.lur";
    d.k.ZapiszDoPliku(plik);

    TWermat2::KopiujPlikDoSieci(plik, "00000002");
    TWermat2::KopiujZSieciDoPliku("00000002", folder / "b.lur");
    TWermat2 a, b;
    a.WczytajZPliku(plik, true);
    b.WczytajZPliku(folder / "b.lur", true);
    // Each read through the store opened one more editing period.
    EXPECT_EQ(b.HistZmian().GetCount(), a.HistZmian().GetCount() + 2);
    EXPECT_EQ(OpisWartosciKosztorysu(a), OpisWartosciKosztorysu(b));

    // A file that cannot be read leaves the store untouched.
    const std::string przed = magazyn.Tresc("00000002");
    std::ofstream(folder / "zly.lur") << "nie kosztorys";
    EXPECT_THROW(TWermat2::KopiujPlikDoSieci(folder / "zly.lur", "00000002"), EWermatReadError);
    EXPECT_THROW(TWermat2::KopiujPlikDoSieci(folder / "brak.lur", "00000002"), EFOpenError);
    EXPECT_EQ(magazyn.Tresc("00000002"), przed);
}

TEST(ContainerFiles, SavingReplacesTheFileWhole) {
    test::TempDir folder;
    const std::string plik = folder / "k.lur";
    std::ofstream(plik) << std::string(100000, 'x');
    Kosztorys d;
    d.k.ZapiszDoPliku(plik);
    TPamiecKontenera m;
    d.k.ZapiszStrumien(m);
    EXPECT_EQ(Zawartosc(plik), Bajty(m));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A disk that fails while the new file is written: the old estimate stays as it was and
// no temporary file is left behind.
TEST(ContainerFiles, FailedSaveKeepsTheOldFile) {
    test::TempDir folder;
    const std::string plik = folder / "k.lur";
    Kosztorys stary;
    stary.Pozycja(1)->setNazwa("stary");
    stary.k.ZapiszDoPliku(plik);
    const std::string przed = Zawartosc(plik);
    Kosztorys nowy;
    nowy.Pozycja(1)->setNazwa("nowy");
    {
        test::FullDiskIo io;
        ScopedFileIo z(io);
        EXPECT_THROW(nowy.k.ZapiszDoPliku(plik), EWriteError);
    }
    {
        test::FailingSyncIo io;
        ScopedFileIo z(io);
        EXPECT_THROW(nowy.k.ZapiszDoPliku(plik), EWriteError);
    }
    EXPECT_EQ(Zawartosc(plik), przed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ContainerFiles, ReadOnlyFileIsRead) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes whatever the modes say";
    test::TempDir folder;
    const std::string plik = folder / "k.lur";
    Kosztorys d;
    d.Pozycja(1)->setNazwa("tylko do odczytu");
    d.k.ZapiszDoPliku(plik);
    ::chmod(plik.c_str(), 0444);
    ::chmod(folder.Path().c_str(), 0555);
    TWermat2 k;
    k.WczytajZPliku(plik, true);
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->NazwaWlasna(), "tylko do odczytu");
}

// The reading itself opens the file read-only, whoever runs the test.
TEST(ContainerFiles, ReadingOpensTheFileReadOnly) {
    class Podglad : public PosixFileIo {
    public:
        int flagi = -1;
        int Open(const std::string& path, int flags, int mode) override {
            flagi = flags;
            return PosixFileIo::Open(path, flags, mode);
        }
    };
    test::TempDir folder;
    const std::string plik = folder / "k.lur";
    Kosztorys d;
    d.k.ZapiszDoPliku(plik);
    Podglad io;
    ScopedFileIo z(io);
    TWermat2 k;
    k.WczytajZPliku(plik, true);
    EXPECT_EQ(io.flagi & O_ACCMODE, O_RDONLY);
}

// A whole read takes the file in one system call and reads it as a file: the history starts
// at the file's date when the container has none of its own, as through the file stream.
TEST(ContainerFiles, AWholeReadTakesTheFileInOneRead) {
    class Licznik : public PosixFileIo {
    public:
        int odczytow = 0, przesuniec = 0;
        int64_t Read(int fd, void* buffer, int64_t count) override {
            ++odczytow;
            return PosixFileIo::Read(fd, buffer, count);
        }
        int64_t Seek(int fd, int64_t offset, int whence) override {
            ++przesuniec;
            return PosixFileIo::Seek(fd, offset, whence);
        }
    };
    test::TempDir folder;
    const std::string plik = folder / "k.lur";
    Kosztorys d;
    for (int i = 1; i <= 200; ++i) d.Pozycja(i)->setNazwa("pozycja " + std::to_string(i));
    d.k.ZapiszDoPliku(plik);
    Licznik io;
    ScopedFileIo z(io);
    TWermat2 k;
    k.WczytajZPliku(plik, true);
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetCount(), 200);
    EXPECT_EQ(io.odczytow, 1);
    EXPECT_EQ(io.przesuniec, 0);
    TWermat2 przezStrumien;
    TBufFileStream s(plik);
    przezStrumien.WczytajStrumien(s);
    EXPECT_EQ(k.HistZmian().GetCount(), przezStrumien.HistZmian().GetCount());
    EXPECT_EQ(k.HistZmian().TekstUtworzenia(), przezStrumien.HistZmian().TekstUtworzenia());
}

// A current container goes to the store byte for byte; one cut short or not a container at
// all raises the reader's error and leaves the stored estimate as it was.
TEST(ContainerFiles, ACurrentContainerIsStoredAsItIs) {
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres(magazyn);
    Kosztorys d;
    d.Pozycja(1)->setNazwa("jak w pliku");
    TPamiecKontenera tresc;
    d.k.ZapiszStrumien(tresc);
    const std::string bajty(tresc.Memory(), static_cast<std::size_t>(tresc.Size()));
    ASSERT_TRUE(TWermat2::ZapiszKontenerBezZmian(tresc, "00000003"));
    EXPECT_EQ(magazyn.Tresc("00000003"), bajty);
    TWermat2 k;
    k.Wczytaj("00000003");
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->NazwaWlasna(), "jak w pliku");

    for (const std::size_t dlugosc : {bajty.size() - 1, bajty.size() / 2, std::size_t{20}, std::size_t{3}}) {
        TPamiecKontenera uciety;
        uciety.WriteBuffer(bajty.data(), static_cast<std::int64_t>(dlugosc));
        EXPECT_ANY_THROW(TWermat2::ZapiszKontenerBezZmian(uciety, "00000003")) << dlugosc;
    }
    TPamiecKontenera obcy;
    obcy.WriteBuffer("nie kosztorys", 13);
    EXPECT_THROW(TWermat2::ZapiszKontenerBezZmian(obcy, "00000003"), EWermatReadError);
    EXPECT_EQ(magazyn.Tresc("00000003"), bajty);
    EXPECT_EQ(magazyn.LiczbaKopii("00000003"), 0);
}

// ---- The structure viewer

class Wadliwy : public TWermatObj {
public:
    void OpiszPola(void* node, const TOpisCallback& callback) override {
        callback(node, "przed", nullptr);
        throw EWermatError("zepsuty opis");
    }
};

class Korzen : public TWermatObj {
public:
    Wadliwy wadliwy;
    TWermatObj pusty;
    void OpiszPola(void* node, const TOpisCallback& callback) override {
        callback(node, "A", &wadliwy);
        callback(node, "B", &pusty);
    }
};

TEST(StructureViewer, FailedDescriptionIsShownAndCounted) {
    // The viewer shows the estimate's own description; a failing child is found through it.
    TDrzewoWermata r;
    Kosztorys d;
    r.Pokaz(d.k, "x");
    EXPECT_EQ(r.Tytul(), "WermatReader - x");
    EXPECT_EQ(r.LiczbaBledow(), 0);
    EXPECT_EQ(r.TekstBledow(), "");
    EXPECT_EQ(r.Tekst().substr(0, 8), "WERMAT:\n");

    // A description that raises: the error node under its caption, the count, and the
    // next sibling still shown.
    Korzen korzen;
    r.Pokaz(korzen, "y");
    EXPECT_EQ(r.Tekst(), "WERMAT:\n A\n  przed\n  ###EWermatError### zepsuty opis\n B\n");
    EXPECT_EQ(r.LiczbaBledow(), 1);
    EXPECT_EQ(r.TekstBledow(), "BŁĘDY: 1"_cp);
}

TEST(StructureViewer, PolishLettersOfTitleDataShowAsTyped) {
    // The title data hold cp1250 while catalogue names hold the internal letter code: both
    // must reach the tree as the user typed them, also after a round through the store.
    Kosztorys d;
    d.k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkoła Łódź"_cp);
    d.k.Nazwy().setKomentarz("żółć"_cp);
    TDrzewoWermata r;
    r.Pokaz(d.k, "x");
    EXPECT_NE(r.Tekst().find("Budowa = \"Szkoła Łódź\""_cp), std::string::npos) << r.Tekst();
    EXPECT_NE(r.Tekst().find("Komentarz = \"żółć\""_cp), std::string::npos);

    test::TempDir dir;
    const std::string plik = dir.Path() + "/k.lur";
    d.k.ZapiszDoPliku(plik);
    r.PokazPlik(plik);
    EXPECT_NE(r.Tekst().find("Budowa = \"Szkoła Łódź\""_cp), std::string::npos);
}

TEST(StructureViewer, TextHasOneBlankPerLevel) {
    Kosztorys d;
    TDrzewoWermata r;
    r.Pokaz(d.k, "x");
    const std::string t = r.Tekst();
    EXPECT_NE(t.find("\n Grupy"), std::string::npos);
    EXPECT_NE(t.find("\n  "), std::string::npos);
}

}  // namespace
