// Printout files: write -> read -> write gives the same record stream, positions scale with
// the printout scale, old versions read with their defaults, and every kind of damage gives
// its record's message without touching more than the document being read.
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "print/CzytnikWydruku.h"
#include "print/Emf.h"
#include "print/Jednostki.h"
#include "print/Wydruki.h"
#include "print/WydrukZbiorczy.h"
#include "print/Zrzut.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace lurax {
namespace {
using test::TempDir;

// Gives the bare record stream, without the file header and before compression, which lets the
// tests compare documents by bytes and patch single records.
std::string Strumien(const TMLineWydruk& d) {
    TMemoryStream m;
    d.Zapisz(m);
    return std::string(m.Memory(), static_cast<std::size_t>(m.Size()));
}

void Wczytaj(TMLineWydruk& d, const std::string& bajty) {
    TMemoryStream m;
    m.WriteBuffer(bajty.data(), static_cast<std::int64_t>(bajty.size()));
    // Writing leaves the position at the end, so without this step the reader would find no data.
    m.SetPosition(0);
    d.Wczytaj(m);
}

void ZapiszPlik(const std::string& sciezka, const std::string& tresc) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns. Binary mode keeps the bytes unchanged.
    std::ofstream(sciezka, std::ios::binary) << tresc;
}

// A document that uses many kinds of record at once: styles with a charset, a header and footers,
// a nested block, skipped lines, rules, numbers, a page number and a picture. A field lost in
// saving or reading shows up when its stream is compared.
class TWydrukPelny : public TWydruk {
public:
    void UstawStyle() override {
        TWydruk::UstawStyle();
        Tekst().Style.UstawStylOpis("NORM", 0x123456, 2, "Zwykły"_cp, "Arial", 1, 120);
        // Charset 238 differs from the 186 given to styles from files that do not store one, so a
        // lost value would be noticed.
        Tekst().Style.UstawStyl("MALY", 0, "Courier New", 6, 160).SetCharset(238);
    }
    void Przygotuj() override {
        TWydruk::Przygotuj();
        TMLineWydruk& d = Tekst();
        // This spacing and the offset below are exact in binary floating point, so they can be
        // compared for equality after a round trip.
        d.OdstepLinii = 0.5f;
        d.PrzesuniecieX = 1.25f;
        d.NowaLiniaNaglowka().DodajNaSrodku("Strona %n", 40).Rodzaj = TPole::rNumerStrony;
        TMLine& b = d.NowyBlok();
        b.Nazwa = "Pozycje";
        b.NowaStrona = true;
        b.Styl = "NORM";
        b.Wstepne.MoznaDzielic = true;
        for (int i = 0; i < 30; ++i) {
            TLinia& l = b.NowaLinia();
            l.Pomijaj = i % 7 == 0;
            l.DodajDoLewej("Żółć "_cp + std::to_string(i), 30, "MALY");
            TPole& k = l.DodajKreske(10, 2);
            k.DoDolu = true;
            l.DodajLiczbe("1 234,56", 16).Wielokropek = true;
        }
        TMLine& pod = b.NowyBlok();
        pod.NowaLiniaStopki().DodajObraz(std::make_shared<TObraz>(120, 40));
        d.NowaLiniaStopki().DodajDoLewej("Koniec", 20);
    }
};

TEST(PrintoutFile, WriteReadWriteGivesTheSameRecordStream) {
    TempDir dir;
    TWydrukPelny w;
    w.Przygotuj();
    // Taken before the file is saved, so the comparisons below also catch a save that writes
    // something other than the document as it was prepared.
    const std::string przed = Strumien(w.Tekst());
    const std::string sciezka = dir.File("kosztorys.wyd");
    w.Zapisz(sciezka);
    // Saving leaves the document alone: the closing run keeps its own page flag.
    EXPECT_FALSE(w.Tekst().Korzen().Stopka.NowaStrona);

    // The body after the header is one zlib stream holding exactly the record stream.
    TMemoryStream plik;
    plik.LoadFromFile(sciezka);
    // Besides checking the header, this leaves the position just behind it; the compressed body is
    // taken from there to the end of the file.
    SprawdzNaglowekWydruku(plik);
    EXPECT_EQ(RozpakujWydruk(std::string_view(plik.Memory() + plik.Position(),
                                              static_cast<std::size_t>(plik.Size() - plik.Position()))),
              przed);

    TWydruk r;
    // A document that was not read from a file has a stand-by name; after reading, the name is the
    // file's without folder and extension.
    EXPECT_EQ(r.WczytanyPlikNazwa(), "WYDRUK");
    r.Wczytaj(sciezka);
    EXPECT_EQ(r.Tytul(), sciezka);
    EXPECT_EQ(r.WczytanyPlikSciezka(), sciezka);
    EXPECT_EQ(r.WczytanyPlikNazwa(), "kosztorys");
    // Writing the document just read must reproduce the first stream exactly, which covers all the
    // stored fields without naming them one by one.
    EXPECT_EQ(Strumien(r.Tekst()), przed);
    TStyl& s = r.Tekst().Style.Styl("MALY");
    EXPECT_EQ(s.Charset, 238);
    EXPECT_EQ(s.Atrybuty, 6);
    EXPECT_EQ(r.Tekst().Style.Styl("NORM").Opis, "Zwykły"_cp);

    // The same pages as the original.
    w.Paginuj();
    r.Paginuj();
    EXPECT_EQ(r.Tekst().Strony().size(), w.Tekst().Strony().size());
}

// An outside zlib reads the body after the header "Wydruk": version 7, then the resolution.
TEST(PrintoutFile, BodyIsAPlainZlibStream) {
    TempDir dir;
    TWydrukPelny w;
    w.Przygotuj();
    const std::string sciezka = dir.File("z.wyd");
    w.Zapisz(sciezka);
    // The script finds "Wydruk", skips its six bytes and inflates the rest with Python's own zlib.
    // Byte 0 is the version and the next four are the little-endian resolution; the length must
    // equal that of the uncompressed stream.
    const auto t = lurax::testing::RunTool(
        "/usr/bin/python3", {"-c",
                             "import sys,zlib,struct; d=open(sys.argv[1],'rb').read(); i=d.index(b'Wydruk')+6; "
                             "b=zlib.decompress(d[i:]); print(b[0], struct.unpack('<i', b[1:5])[0], len(b))",
                             sciezka});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    EXPECT_EQ(t.out, "7 180 " + std::to_string(Strumien(w.Tekst()).size()) + "\n");
}

TEST(PrintoutFile, EmptyDocumentWritesAFullRootAndMakesNoPages) {
    TWydruk w;
    const std::string s = Strumien(w.Tekst());
    // version, resolution, spacing, offset, reserved, lines per page, no styles, then the root.
    ASSERT_EQ(s.size(), 1u + 4 + 4 + 4 + 1 + 4 + 4 + (1 + 7 + 7 + 1 + 4 + 7 + 7 + 1 + 2 + 1));
    EXPECT_EQ(s[0], 7);
    // The seven fields before the root take 1 + 4 + 4 + 4 + 1 + 4 + 4 = 22 bytes, so the root's
    // marker is at offset 22. The root adds 38 bytes even when empty: four runs of 7, the
    // sub-block marker with its count, and its name and flags.
    EXPECT_EQ(s[22], znacznik::kBlok);
    TWydruk r;
    Wczytaj(r.Tekst(), s);
    r.Paginuj();
    EXPECT_TRUE(r.Tekst().Strony().empty());
}

TEST(PrintoutFile, PositionsScaleFromTheWritersResolution) {
    TWydrukPelny w;
    w.Przygotuj();
    const std::string s = Strumien(w.Tekst());
    // The stream was written at 180 and is read at 150. The setting is global, so it is put back
    // right after reading, before any check can fail.
    UstawWydruki_WspMM(150);
    TWydruk r;
    Wczytaj(r.Tekst(), s);
    UstawWydruki_WspMM(180);
    TPole& a = w.Tekst().Korzen().Blok(0).Wstepne.GetLinia(3).Pole(2);
    TPole& b = r.Tekst().Korzen().Blok(0).Wstepne.GetLinia(3).Pole(2);
    const float k = 150.0f / 180.0f;
    // Positions are rounded to the nearest unit but widths are cut down. At 150/180 a stored 7
    // becomes 5.83, so as a position it reads as 6 and as a width as 5.
    EXPECT_EQ(b.X, static_cast<int>(std::nearbyint(static_cast<float>(a.X) * k)));
    EXPECT_EQ(b.Szerokosc, static_cast<int>(static_cast<float>(a.Szerokosc) * k));
    // Makes sure the field really shrank; a width of zero would satisfy the equality above without
    // any scaling.
    EXPECT_LT(b.Szerokosc, a.Szerokosc);
    EXPECT_EQ(r.Tekst().OdstepLinii, 0.5f);  // millimetres stay
}

TEST(PrintoutFile, StringLengthPicksTheMarker) {
    struct Przypadek {
        std::size_t dlugosc;
        std::uint8_t znacznik;
    };
    // The lengths lie on both sides of each limit: one length byte reaches 255, two reach 65535,
    // and longer texts need four.
    for (const Przypadek p : {Przypadek{255, 0x65}, {256, 0x66}, {65535, 0x66}, {65536, 0x67}}) {
        TWydruk w;
        w.Tekst().NowaLinia().DodajDoLewej(std::string(p.dlugosc, 'a'), 10);
        const std::string s = Strumien(w.Tekst());
        const std::size_t at = s.find(std::string(p.dlugosc, 'a'));
        ASSERT_NE(at, std::string::npos);
        const std::size_t dl = p.znacznik == 0x65 ? 1 : p.znacznik == 0x66 ? 2 : 4;
        // The marker stands directly before the length bytes. For 256 characters the length takes
        // two bytes, so the marker is three bytes before the text.
        EXPECT_EQ(static_cast<std::uint8_t>(s[at - dl - 1]), p.znacznik) << p.dlugosc;
        TWydruk r;
        Wczytaj(r.Tekst(), s);
        EXPECT_EQ(r.Tekst().Korzen().Wstepne.GetLinia(0).Pole(0).Tekst().size(), p.dlugosc);
    }
}

// Hand-built record streams of every version.
class TBajty {
public:
    std::string b;
    TBajty& B(std::uint8_t v) {
        b += static_cast<char>(v);
        return *this;
    }
    // Copies the four bytes in the machine's own order, as F does for floats.
    TBajty& I(std::int32_t v) {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    TBajty& F(float v) {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    // Uses the marker for a one-byte length, so s must not be longer than 255 bytes.
    TBajty& S(std::string_view s) {
        B(0x65).B(static_cast<std::uint8_t>(s.size()));
        b += s;
        return *this;
    }
    // A run takes seven bytes: the marker, two flags and the number of lines. Only the count is
    // written here; the caller must append that many line records itself.
    TBajty& Run(int linii = 0) { return B(4).B(0).B(0).I(linii); }
};

// Builds the smallest document with one style, one line and one field, leaving out what the given
// version did not store. x and szer are written as they are, so the tests see what scaling the
// reader applies. The damage tests count on this exact layout: a changed field moves their
// offsets.
std::string StaryDokument(int wersja, std::int32_t x, std::int32_t szer) {
    TBajty t;
    t.B(static_cast<std::uint8_t>(wersja));
    // The resolution came with version 5, the lines per page and the block name with 2, the
    // style's charset with 3 and the two extra field flags with 6.
    if (wersja >= 5) t.I(180);
    t.F(0).F(0).B(0);
    if (wersja >= 2) t.I(70);
    t.I(1).B(1).I(0).F(4).I(132).F(1.6f).B(0).I(-1);
    if (wersja >= 3) t.I(238);
    t.S("Courier New").S("NORM").S("");
    // The root block opens with a run of one line, and that line has one field. The field's
    // remaining bytes depend on the version, so the chain is split here.
    t.B(3).Run(1).B(5).B(0).B(1).B(6).I(x).I(szer).B(0).B(1);
    if (wersja >= 6) t.B(1).B(1);
    t.B(1).B(0).S("NORM").S("abc");
    // Closes the root: a second run, no sub-blocks, then two more empty runs.
    t.Run().B(0x0C).I(0).Run().Run();
    if (wersja >= 2) t.B(0x0F).S("R").B(0);
    return t.b;
}

TEST(PrintoutFile, OldVersionsReadWithTheirDefaults) {
    for (int v = 1; v <= 7; ++v) {
        TWydruk r;
        Wczytaj(r.Tekst(), StaryDokument(v, 1200, 2400));
        TPole& p = r.Tekst().Korzen().Wstepne.GetLinia(0).Pole(0);
        // Before version 5 positions were at 1200 per cent.
        EXPECT_EQ(p.X, v >= 5 ? 1200 : 180) << v;
        EXPECT_EQ(p.Szerokosc, v >= 5 ? 2400 : 360) << v;
        // The stream stores both flags as set from version 6 on, so false in earlier versions is
        // the reader's default and not a stored value.
        EXPECT_EQ(p.DoDolu, v >= 6) << v;
        EXPECT_EQ(p.Wielokropek, v >= 6) << v;
        EXPECT_TRUE(p.BezZawijania);
        EXPECT_EQ(r.Tekst().Style.Styl("NORM").Charset, v >= 3 ? 238 : 186) << v;
        // Version 1 has no lines-per-page field, so the value must be the one a new document
        // starts with.
        EXPECT_EQ(r.Tekst().LiniiNaStrone(), v >= 2 ? 70 : TMLineWydruk().LiniiNaStrone()) << v;
        EXPECT_EQ(r.Tekst().Korzen().Nazwa, v >= 2 ? "R" : "") << v;
    }
}

// Reads into a fresh document and returns the message, or an empty string when the reading
// succeeds. Another type of exception passes through and fails the test, so the error type is
// checked as well.
std::string Komunikat(const std::string& bajty) {
    TMLineWydruk d;
    try {
        Wczytaj(d, bajty);
    } catch (const EReadFileError& e) {
        return e.what();
    }
    return "";
}

TEST(PrintoutFile, DamageGivesTheRecordsMessage) {
    const std::string dobry = StaryDokument(7, 10, 20);
    // The undamaged stream must be readable, otherwise the messages below would say nothing about
    // the changed byte.
    ASSERT_EQ(Komunikat(dobry), "");
    // Changes one byte in a copy, so the cases do not build on each other.
    auto zmien = [&](std::size_t at, std::uint8_t v) {
        std::string s = dobry;
        s[at] = static_cast<char>(v);
        return s;
    };
    // Offsets of the markers in the hand-built stream.
    const std::size_t styl = 22, blok = styl + 1 + 4 + 4 + 4 + 4 + 1 + 4 + 4 + 13 + 6 + 2;
    // From the block marker, one byte leads to the run, the run's seven to the line, and three
    // more to the field.
    const std::size_t linie = blok + 1, linia = linie + 7, pole = linia + 3;
    // The tail is five bytes: the 0x0F marker, the string marker, its length, "R" and a flag.
    // Before it come two empty runs of seven bytes and the five-byte sub-block record, which gives
    // the next offset.
    const std::size_t koniec = dobry.size() - 5;
    const std::size_t podbloki = koniec - 14 - 5;
    struct Przypadek {
        std::size_t at;
        int numer;
    };
    // 0x77 is none of the expected markers. The number in the message is the expected marker in
    // decimal: 0x0C gives 12, 0x0F gives 15, and the string marker 0x65, which is 15 bytes into
    // the field, gives 101.
    for (const Przypadek p : {Przypadek{styl, 1},
                              {blok, 3},
                              {linie, 4},
                              {linia, 5},
                              {pole, 6},
                              {podbloki, 12},
                              {koniec, 15},
                              {pole + 15, 101}})
        EXPECT_EQ(Komunikat(zmien(p.at, 0x77)), "Błąd czytania z pliku ["_cp + std::to_string(p.numer) + "]") << p.at;
    EXPECT_EQ(Komunikat(zmien(0, 8)), "Błąd odczytu - nieznana wersja pliku [8]"_cp);
    // The cell height 4.0 is stored as the bytes 00 00 80 40. Replacing the last one with FF makes
    // it minus infinity, which the style record must refuse although its marker is right.
    EXPECT_EQ(Komunikat(zmien(styl + 8, 0xFF)), "Błąd czytania z pliku [1]"_cp);  // cell height -inf
    // Cut anywhere: the record being read reports it.
    for (std::size_t n = 1; n < dobry.size(); ++n) EXPECT_NE(Komunikat(dobry.substr(0, n)), "") << n;
}

TEST(PrintoutFile, HostileCountsAndNestingAreRefusedBeforeAllocating) {
    std::string s = StaryDokument(7, 0, 0);
    std::int32_t duzo = 0x7fffffff;
    std::string liczba = s;
    // Offset 18 is the style count: 1 + 4 + 4 + 4 + 1 + 4 bytes come before it. The stream then
    // claims over two billion styles while holding one.
    std::memcpy(liczba.data() + 18, &duzo, 4);
    EXPECT_EQ(Komunikat(liczba), "Błąd czytania z pliku [1]"_cp);

    TBajty t;
    t.B(7).I(180).F(0).F(0).B(0).I(70).I(0);
    // Each block announces one child, so a hundred levels are opened and none is closed. The error
    // names the block record.
    for (int i = 0; i < 100; ++i) t.B(3).Run().Run().B(0x0C).I(1);
    EXPECT_EQ(Komunikat(t.b), "Błąd czytania z pliku [3]"_cp);

    TBajty l;
    // The root's first run claims 0x10000000 lines, about 268 million, and the stream ends right
    // there. The failure must be reported for the run itself.
    l.B(7).I(180).F(0).F(0).B(0).I(70).I(0).B(3).B(4).B(0).B(0).I(0x10000000);
    EXPECT_EQ(Komunikat(l.b), "Błąd czytania z pliku [4]"_cp);
}

TEST(PrintoutFile, DamagedFilesAndPictures) {
    TempDir dir;
    TWydrukPelny w;
    w.Przygotuj();
    const std::string sciezka = dir.File("a.wyd");
    w.Zapisz(sciezka);
    const std::string plik = TrescPliku(sciezka);

    ZapiszPlik(dir.File("zly.wyd"), "nie wydruk");
    TWydruk r;
    try {
        r.Wczytaj(dir.File("zly.wyd"));
        // Reached only if the bad file was accepted, which would otherwise pass unnoticed because
        // the check sits in the handler.
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Plik nie zawiera prawidłowego wydruku"_cp.c_str());
    }
    // Here the compressed body breaks off, which is reported as a read error rather than as a file
    // that is no printout.
    ZapiszPlik(dir.File("uciety.wyd"), plik.substr(0, plik.size() / 2));
    EXPECT_THROW(r.Wczytaj(dir.File("uciety.wyd")), EReadFileError);

    // A picture whose header claims more bytes than there are.
    TWydruk o;
    o.Tekst().NowaLinia().DodajObraz(std::make_shared<TObraz>(10, 10));
    std::string s = Strumien(o.Tekst());
    // The signature " EMF" is 40 bytes into a metafile header, so stepping back gives the start of
    // the picture. The header's total size is at offset 48, and it is the value overwritten below.
    const std::size_t emf = s.find(" EMF") - 40;
    std::uint32_t n = 1u << 30;
    std::memcpy(s.data() + emf + 48, &n, 4);
    // The damage is reported for the field that holds the picture.
    EXPECT_EQ(Komunikat(s), "Błąd czytania z pliku [6]"_cp);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Three elements whose styles share the name "NORM" but not the cell: the title page's tall
// cells must not reach the others when the joined file is laid out again.
class TElement : public TWydruk {
public:
    // The column count sets the cell of "NORM", the number of lines sets how many pages there are,
    // and the text's first letter tells the elements apart on the joined pages.
    TElement(int kolumny, int wierszy, std::string tekst)
        : fKolumny(kolumny), fWierszy(wierszy), fTekst(std::move(tekst)) {}
    void UstawStyle() override {
        TWydruk::UstawStyle();
        Tekst().Style.UstawStyl("NORM", 0, "Courier New", 0, fKolumny);
    }
    void Przygotuj() override {
        TWydruk::Przygotuj();
        TMLine& b = Tekst().NowyBlok();
        b.Styl = "NORM";
        b.Wstepne.MoznaDzielic = true;
        for (int i = 0; i < fWierszy; ++i) b.NowaLinia().DodajDoLewej(fTekst + std::to_string(i), 20);
    }

private:
    int fKolumny, fWierszy;
    std::string fTekst;
};

TEST(PrintoutFile, JoinedElementsBreakTheirPagesWhereThePrintDoes) {
    TempDir dir;
    TElement tytul(40, 30, "T"), kalk(132, 150, "K"), przedmiar(160, 90, "P");
    TWydrukZbiorczy zbiorczy;
    // The styles of all elements are added in this loop before the next one joins any text.
    for (auto* e : {&tytul, &kalk, &przedmiar}) {
        e->Przygotuj();
        zbiorczy.DodajStyle(e->Tekst());
    }
    for (auto* e : {&tytul, &kalk, &przedmiar}) zbiorczy.DolaczTekst(e->Tekst(), "Element");
    const std::string sciezka = dir.File("razem.wyd");
    zbiorczy.ZapiszDoPliku(sciezka);
    // The joined document is emptied before the elements are checked, so they must still be usable
    // on their own afterwards.
    zbiorczy.Oproznij();

    std::vector<std::size_t> strony;
    for (auto* e : {&tytul, &kalk, &przedmiar}) {
        EXPECT_EQ(e->Tekst().Style.Styl("NORM").Nazwa, "NORM");  // their own documents are untouched
        e->Paginuj();
        // Each element is paged alone, which gives the page counts that the joined file has to
        // match.
        strony.push_back(e->Tekst().Strony().size());
    }
    TWydruk r;
    r.Wczytaj(sciezka);
    r.Paginuj();
    ASSERT_EQ(r.Tekst().Strony().size(), strony[0] + strony[1] + strony[2]);
    // In the joined file a style name carries its element's number, so the second element's "NORM"
    // is found as "2.NORM" with its own 132 columns.
    EXPECT_EQ(r.Tekst().Style.Styl("2.NORM").Kolumny, 132);
    // Page by page the same lines: the first line of every element's page opens a page here.
    const auto& s = r.Tekst().Strony();
    EXPECT_EQ(ZrzutObrazu(*s[strony[0]]).find("K0") != std::string::npos, true);
    // Pages count from 0, so strony[0] is the first page of the second element, and adding
    // strony[1] gives the first page of the third.
    EXPECT_EQ(ZrzutObrazu(*s[strony[0] + strony[1]]).find("P0") != std::string::npos, true);
    EXPECT_EQ(ZrzutObrazu(*s[1]), ZrzutObrazu(*tytul.Tekst().Strony()[1]));
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// A sample with two fonts, a line, a clipped rectangle and polygon, and a bitmap. The first text
// must stay the first element, because a test below reads it by position.
std::shared_ptr<TObraz> Rysunek() {
    auto o = std::make_shared<TObraz>(300, 200);
    TCzcionkaRunu f{"Arial", true, 20, 1.0, true, false, false};
    // One offset for each of the four UTF-16 units of the text, counted from its start.
    const int poz[] = {0, 9, 18, 26};
    o->DodajTekst(o->Czcionka(f), 0x0000FF, 10, 40, u"Żółć", poz, 35);
    TCzcionkaRunu g{"Courier New", true, 12, 1.5, false, true, true};
    const int poz2[] = {0, 9};
    o->DodajTekst(o->Czcionka(g), 0, 50, 90, u"ab", poz2, 18);
    o->Dodaj(TOdcinek{{0x00FF00, 2}, 5, 5, 200, 5});
    o->Dodaj(TObciecie{{0, 0, 150, 150}});
    o->Dodaj(TProstokatEl{{20, 100, 120, 160}, true, {0, 1}, {true, 0xCCCCCC}});
    o->Dodaj(TWielokat{{{1, 1}, {50, 1}, {25, 30}}, true, false, {}, {true, 0xFF0000}});
    // Ends the clipping begun above, so the bitmap added afterwards is not cut by it.
    o->Dodaj(TKoniecObciecia{});
    auto r = std::make_shared<TRastr>();
    r->Szerokosc = 2, r->Wysokosc = 2;
    // Four values for two rows of two pixels. The bitmap is placed in a 40 by 40 rectangle, so it
    // is also stretched.
    r->Piksele = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    o->Dodaj(TRastrEl{r, {200, 100, 240, 140}});
    return o;
}

TEST(PrintoutPictures, WrittenMetafilePlaysBackIntoTheSamePicture) {
    const auto o = Rysunek();
    const std::string emf = ZapiszEmf(*o);
    ASSERT_TRUE(SprawdzEmf(emf));
    // The pictures are compared through their dumps, so a difference shows as text.
    EXPECT_EQ(ZrzutObrazu(*CzytajEmf(emf)), ZrzutObrazu(*o));

    // A nested picture is written flattened into its rectangle.
    TObraz strona(600, 400);
    strona.Dodaj(TPodobraz{o, {0, 0, 600, 400}});
    const auto z = CzytajEmf(ZapiszEmf(strona));
    // The placed picture is gone as an element and its first text takes its place. The 300 by 200
    // picture fills 600 by 400, so everything doubles: X 10 becomes 20, Y 40 becomes 80 and font
    // height 20 becomes 40.
    const auto* t = std::get_if<TRunTekstu>(&z->Elementy().at(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->X, 20);
    EXPECT_EQ(t->Y, 80);
    EXPECT_EQ(z->Czcionki().at(t->Czcionka).Wysokosc, 40);
}

TEST(PrintoutPictures, PictureFieldsKeepTheirBytesAcrossSaves) {
    TWydruk w;
    w.Tekst().NowaLinia().DodajObraz(Rysunek());
    const std::string s = Strumien(w.Tekst());
    TWydruk r;
    Wczytaj(r.Tekst(), s);
    const TPole& p = r.Tekst().Korzen().Wstepne.GetLinia(0).Pole(0);
    // A field that was read offers both the stored metafile and the picture played from it.
    ASSERT_TRUE(p.Emf() && p.Obraz());
    EXPECT_EQ(ZrzutObrazu(*p.Obraz()), ZrzutObrazu(*Rysunek()));
    // The second save must give the same bytes, including those of the metafile.
    EXPECT_EQ(Strumien(r.Tekst()), s);
}

TEST(PrintoutPictures, UnplayableRecordsAreSkippedAndLogged) {
    std::string emf = ZapiszEmf(*Rysunek());
    // Turn the first record after the header into an arc, which is not played.
    const std::uint32_t arc = 45;
    std::uint32_t naglowek;
    // The header record stores its own size at offset 4, and the first record after it starts at
    // that distance.
    std::memcpy(&naglowek, emf.data() + 4, 4);
    // Only the record's type is changed. Its size stays right, so the reader can step over it to
    // the next record.
    std::memcpy(emf.data() + naglowek, &arc, 4);
    std::vector<std::string> log;
    UstawDziennikDruku([&](const std::string& s) { log.push_back(s); });
    const auto o = CzytajEmf(emf);
    // The handler refers to the local log, so it is removed as soon as the picture has been read.
    UstawDziennikDruku(nullptr);
    // The font that record made is missing too, so selecting it fails next.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "PlayEnhMetaFileRecord failed, EMFRType = 45 (EMR_ARC)");
    EXPECT_EQ(log[1], "PlayEnhMetaFileRecord failed, EMFRType = 37 (EMR_SELECTOBJECT)");
    // Two failed records do not stop the playback; the rest of the picture is still there.
    EXPECT_FALSE(o->Pusty());
    EXPECT_EQ(NazwaRekorduEmf(84), "EMR_EXTTEXTOUTW");
    EXPECT_EQ(NazwaRekorduEmf(9999), "?");

    // Sizes that do not hold together are refused before anything is played.
    for (std::size_t at : {std::size_t{4}, std::size_t{48}, std::size_t{naglowek + 4}}) {
        // Starts from a good metafile each time, so exactly one size is wrong: the header's own,
        // the whole file's, or that of the first record after the header.
        std::string zly = ZapiszEmf(*Rysunek());
        // The value is a multiple of four, as record sizes must be, so it is wrong only by being
        // far larger than the data.
        const std::uint32_t duzo = 0x7FFFFFF0;
        std::memcpy(zly.data() + at, &duzo, 4);
        EXPECT_FALSE(SprawdzEmf(zly)) << at;
    }
}

}  // namespace
}  // namespace lurax
