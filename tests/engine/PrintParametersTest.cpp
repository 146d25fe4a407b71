/*
 * Checks TParamWydruku, which holds a set of printed elements and their order for each of the
 * sides P, T and I, and besides them options, numeric parameters, texts and styles. Values are
 * read back directly or after passing through settings, attachment files, a document file or a
 * binary record. The set is a bit mask while the order lists element numbers, where 9 to 11 are
 * attachments with separate texts for each side. Calls without a side use the current one, which a
 * document selects by its mode.
 */
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace lurax;

namespace {

using K = TParamWydruku::TKolejnosc;

// Builds a mask from plain element numbers, so that expected sets read as lists.
std::uint16_t El(std::initializer_list<int> el) {
    std::uint16_t z = 0;
    for (int n : el) z |= ElementWyd(n);
    return z;
}

TEST(PrintParameters, BuiltInDefaults) {
    ResetProgramState();
    // Set before p is built, since text 1 is expected to start with it.
    DomyslnyNaglowek1 = "Jan Kowalski";
    TParamWydruku p;
    EXPECT_EQ(p.getZakres(TParamWydruku::kStronaP), El({1, 2, 4}));
    EXPECT_EQ(p.getZakres(TParamWydruku::kStronaI), El({1, 2, 3, 4, 5}));
    // Side P has no 6 and 7 and puts 3 last. The normalising test below fills gaps from these
    // default orders.
    EXPECT_EQ(p.getKolejnosci(TParamWydruku::kStronaP), (K{1, 8, 2, 4, 5, 3}));
    EXPECT_EQ(p.getKolejnosci(), (K{1, 8, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(p.IloscKolejnosci(), 8);
    EXPECT_TRUE(p.getOpcja(2));
    EXPECT_TRUE(p.getOpcja(14));
    EXPECT_FALSE(p.getOpcja(5));
    EXPECT_TRUE(p.getOpcja(44));
    EXPECT_FALSE(p.getOpcja(43));
    EXPECT_EQ(p.getParametr(TParamWydruku::kLiniiNaStr), 84);
    EXPECT_EQ(p.getParametr(TParamWydruku::kKalkRozwScal), 0);
    EXPECT_EQ(p.getTekst(1), "Jan Kowalski");
    // 4094 has bits 1 to 11 set, so a new object starts out marked as changed.
    EXPECT_EQ(p.ZmienioneWyd, 4094);
    ResetProgramState();
}

// Option 10 decides which of the two others can be seen: off, 11 reads as stored and 15 reads
// false; on, the reverse. The stored values stay, as 15 shows without being set again.
// getOpcjaSurowa, used further below, reads past this switch.
TEST(PrintParameters, OptionsReadThroughTheTableSwitch) {
    TParamWydruku p;
    p.setOpcja(11, true);
    p.setOpcja(15, true);
    EXPECT_TRUE(p.getOpcja(11));
    EXPECT_FALSE(p.getOpcja(15));
    p.setOpcja(10, true);
    EXPECT_FALSE(p.getOpcja(11));
    EXPECT_TRUE(p.getOpcja(15));
}

// Repeats and unknown numbers such as 20 are dropped, then each missing default goes in at its
// place in the default order. {5, 1, 1, 5} on side P shrinks to {5, 1}; 8, 2 and 4 enter at places
// 2, 3 and 4, and 3 at place 6, giving {5, 8, 2, 4, 1, 3}. Places count attachments too, so in the
// first row 2 is pushed to the end.
TEST(PrintParameters, OrdersAreNormalised) {
    struct {
        TParamWydruku::TStrona strona;
        K wejscie;
        K wynik;
    } przypadki[] = {
        // Attachments stay where they stand, once each; missing defaults go in at their places.
        {TParamWydruku::kStronaT, {9, 1, 8, 2}, {9, 1, 8, 3, 4, 5, 6, 7, 2}},
        {TParamWydruku::kStronaP, {1, 8, 2, 4, 5, 3, 11, 11, 10}, {1, 8, 2, 4, 5, 3, 11, 10}},
        {TParamWydruku::kStronaP, {5, 1, 1, 5}, {5, 8, 2, 4, 1, 3}},
        {TParamWydruku::kStronaT, {7, 6, 5, 4, 3, 2, 8, 1, 20}, {7, 6, 5, 4, 3, 2, 8, 1}},
        {TParamWydruku::kStronaP, {}, {1, 8, 2, 4, 5, 3}},
    };
    for (const auto& c : przypadki) {
        K k = c.wejscie;
        TParamWydruku::NormalizujKolejnosc(k, c.strona);
        EXPECT_EQ(k, c.wynik);
    }
}

TEST(PrintParameters, AttachmentsInTheOrder) {
    TParamWydruku p;
    // setKolejnosci takes the list as it is, without filling in defaults, so the new attachment
    // becomes entry 4. It gets the free number 10; once 9 to 11 are all in use, DodajZalacznik
    // returns 0 and adds nothing.
    p.setKolejnosci(K{1, 9, 11});
    EXPECT_EQ(p.DodajZalacznik(), 10);
    EXPECT_EQ(p.getKolejnosc(4), 10);
    EXPECT_EQ(p.DodajZalacznik(), 0);
    EXPECT_EQ(p.IloscKolejnosci(), 4);

    p.setZalacznik(11, "{\\rtf1 T}");
    EXPECT_EQ(p.getTekst(7), "{\\rtf1 T}");  // side T: texts 5 to 7
    // The argument is a position in the order: position 3 holds 11, and its text goes too.
    // setZalacznik and getZalacznik take the element number instead.
    p.UsunZalacznik(3);
    EXPECT_EQ(p.getKolejnosci(), (K{1, 9, 10}));
    EXPECT_EQ(p.getTekst(7), "");
    EXPECT_THROW(p.UsunZalacznik(1), Exception);  // not an attachment
    EXPECT_EQ(p.getKolejnosci(), (K{1, 9, 10}));
    // Caught by hand because the message is compared too; FAIL() covers the case where nothing is
    // thrown.
    try {
        p.getZalacznik(4);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TParamWydruku.getZalacznik - błędny parametr"_cp);
    }

    // Both arguments are positions, and the target counts after the element is taken out: moving 1
    // to 3 in {10, 1, 9} leaves {1, 9} and then puts 10 at the end.
    p.PrzesunElement(3, 1);
    EXPECT_EQ(p.getKolejnosci(), (K{10, 1, 9}));
    p.PrzesunElement(1, 3);
    EXPECT_EQ(p.getKolejnosci(), (K{1, 9, 10}));

    // Each side has its own attachment texts.
    TWermat2 w;
    w.setTrybPrzedmiar(true);
    w.ParamWydruku().setZalacznik(9, "P");
    EXPECT_EQ(w.ParamWydruku().getTekst(11), "P");
    w.setTrybPrzedmiar(false);
    w.setOfertowy(false);
    w.ParamWydruku().setZalacznik(9, "I");
    EXPECT_EQ(w.ParamWydruku().getTekst(8), "I");
}

TEST(PrintParameters, AttachmentsInTheOrderSurviveSaveAndReload) {
    const std::string plik = (std::filesystem::temp_directory_path() / "lurax-zalaczniki.lur").string();
    TWermat2 w;
    TParamWydruku& p = w.ParamWydruku();
    // The steps below name attachment 10 directly, so a different number has to stop the test
    // here.
    ASSERT_EQ(p.DodajZalacznik(), 9);
    ASSERT_EQ(p.DodajZalacznik(), 10);
    p.setZalacznik(10, "{\\rtf1 B}");
    p.setZakres(p.getZakres() | ElementWyd(9) | ElementWyd(10));
    const auto kolejnosc = p.getKolejnosci();
    w.ZapiszDoPliku(plik);
    TWermat2 odczyt;
    odczyt.WczytajZPliku(plik, true);
    // Removed before the checks, so a failed expectation leaves no file behind.
    std::filesystem::remove(plik);
    EXPECT_EQ(odczyt.ParamWydruku().getKolejnosci(), kolejnosc);
    EXPECT_EQ(odczyt.ParamWydruku().getZakres() & (ElementWyd(9) | ElementWyd(10)), ElementWyd(9) | ElementWyd(10));
    EXPECT_EQ(odczyt.ParamWydruku().getZalacznik(10), "{\\rtf1 B}");
}

TEST(PrintParameters, Styles) {
    TParamWydruku p;
    // A style is kept as one line: name, font, colour as eight hex digits after $, and style
    // number after ^. Colour 255 becomes 000000FF.
    p.setStyl("Naglowek", {"Arial", 255, 1});
    ASSERT_EQ(p.Style().size(), 1u);
    EXPECT_EQ(p.Style()[0], "Naglowek=Arial$000000FF^1");
    TStylWydruku s;
    ASSERT_TRUE(p.getStyl("Naglowek", s));
    EXPECT_EQ(s.Czcionka, "Arial");
    EXPECT_EQ(s.Kolor, 255u);
    EXPECT_EQ(s.Styl, 1);
    EXPECT_FALSE(p.getStyl("Inny", s));
}

TEST(PrintParameters, MarkingChanges) {
    TParamWydruku stare;
    struct {
        const char* opis;
        void (*zmien)(TParamWydruku&);
        // Expected ZmienioneWyd; 510 is bits 1 to 8.
        std::uint16_t elementy;
        bool kolejn, style, marg, wart;
    } przypadki[] = {
        {"option 41", [](TParamWydruku& p) { p.setOpcja(41, false); }, El({5}), false, false, false, false},
        {"text 1", [](TParamWydruku& p) { p.setTekst(1, "inny"); }, 510, false, false, false, false},
        {"option 12", [](TParamWydruku& p) { p.setOpcja(12, true); }, 510, false, false, false, true},
        {"calc type", [](TParamWydruku& p) { p.KalkTypWydr = 1; }, El({3}), false, false, false, false},
        {"set",
         [](TParamWydruku& p) {
             // Adds 6 to the default set; elements enabled both before and after stay unmarked.
             p.setZakres(El({1, 2, 3, 4, 5, 6}));
         },
         El({6}), false, false, false, false},
        {"order", [](TParamWydruku& p) { p.PrzesunElement(1, 2); }, 0, true, false, false, false},
        {"margin", [](TParamWydruku& p) { p.setParametr(1, 5); }, 0, false, false, true, false},
        {"lines", [](TParamWydruku& p) { p.setParametr(5, 60); }, 0, false, true, false, false},
        {"attachment", [](TParamWydruku& p) { p.setZalacznik(10, "x"); }, El({10}), false, false, false, false},
    };
    for (const auto& c : przypadki) {
        auto nowe = TParamWydruku::CreateKopia(nullptr, stare);
        // Zeroed so that the mask checked below holds nothing but what OznaczZmiany puts in.
        nowe->ZmienioneWyd = 0;
        c.zmien(*nowe);
        // True even where no element is marked: order, margins and lines per page report through
        // flags of their own, the last through ZmianaStylow.
        EXPECT_TRUE(nowe->OznaczZmiany(stare)) << c.opis;
        EXPECT_EQ(nowe->ZmienioneWyd, c.elementy) << c.opis;
        EXPECT_EQ(nowe->ZmianaKolejn, c.kolejn) << c.opis;
        EXPECT_EQ(nowe->ZmianaStylow, c.style) << c.opis;
        EXPECT_EQ(nowe->ZmianaMarg, c.marg) << c.opis;
        EXPECT_EQ(nowe->ZmianaWart, c.wart) << c.opis;
    }
    auto takieSame = TParamWydruku::CreateKopia(nullptr, stare);
    EXPECT_FALSE(takieSame->OznaczZmiany(stare));
}

TEST(PrintParameters, DefaultsFromTheSettings) {
    TMyIniFile ini;
    // An order is stored as one digit per element, so 9182 is {9, 1, 8, 2}, and loading normalises
    // it. A set is stored by position, with T for an enabled element.
    ini.LoadFromText(
        "[DomyslneOpcjeWydruku]\r\njestZestMatInw=1\r\njestLimit=0\r\nKolejnoscT=9182\r\nKolejnoscP=5115\r\n"
        "ZakresI=TTTTTTTTTTTTTTT\r\nTabBrakPodGrup=1\r\nKalkLinieNagl=0\r\nLimitCR=1\r\nMarginesLewy=30\r\n"
        "Kosztorysant=Nowak\r\nKalkTypWydr=2\r\njestObmiar=1\r\n"
        "[DomyslneStyleWydruku]\r\nTytul=Arial$00000000^1\r\n");
    TParamWydruku p;
    // Set beforehand, so the false expected for option 4 has to come from loading.
    p.setOpcja(4, true);
    p.WczytajDomyslne(ini);
    // The attachment of the stored order stays.
    EXPECT_EQ(p.getKolejnosci(TParamWydruku::kStronaT), (K{9, 1, 8, 3, 4, 5, 6, 7, 2}));
    EXPECT_EQ(p.getKolejnosci(TParamWydruku::kStronaP), (K{5, 8, 2, 4, 1, 3}));
    // Elements 1 to 4 and 6 enabled; element 4 again through "jestObmiar".
    EXPECT_EQ(p.getZakres(TParamWydruku::kStronaT), El({1, 2, 3, 4, 6}));
    EXPECT_EQ(p.getZakres(TParamWydruku::kStronaI), El({1, 2, 3, 4, 5, 6, 7, 8}));  // cut to the order
    EXPECT_FALSE(p.getOpcja(14));
    EXPECT_TRUE(p.getOpcja(26));
    EXPECT_TRUE(p.getOpcja(43));
    EXPECT_FALSE(p.getOpcja(4));
    EXPECT_TRUE(p.getOpcja(33));
    EXPECT_TRUE(p.getOpcja(35));
    EXPECT_EQ(p.getParametr(1), 30);
    EXPECT_EQ(p.getParametr(2), 10);  // absent: kept
    EXPECT_EQ(p.getTekst(3), "Nowak");
    EXPECT_EQ(p.KalkTypWydr, 2);
    EXPECT_EQ(p.Style(), std::vector<std::string>{"Tytul=Arial$00000000^1"});

    // Written and read back.
    TMyIniFile zapis;
    p.ZapiszDomyslne(zapis);
    std::string w;
    ASSERT_TRUE(IniFindValue(zapis.Section("DomyslneOpcjeWydruku"), "ZakresT", w));
    EXPECT_EQ(w, "TTTT.T.....");
    ASSERT_TRUE(IniFindValue(zapis.Section("DomyslneOpcjeWydruku"), "KolejnoscP", w));
    EXPECT_EQ(w, "582413");
    TParamWydruku r;
    r.WczytajDomyslne(zapis);
    EXPECT_EQ(r.getZakres(TParamWydruku::kStronaT), p.getZakres(TParamWydruku::kStronaT));
    EXPECT_EQ(r.getKolejnosci(TParamWydruku::kStronaP), p.getKolejnosci(TParamWydruku::kStronaP));
    // Compared raw, since getOpcja would hide differences behind option 10.
    for (const auto& o : OpcjeWydruku()) EXPECT_EQ(r.getOpcjaSurowa(o.Nr), p.getOpcjaSurowa(o.Nr)) << o.Nazwa;
    EXPECT_EQ(r.Style(), p.Style());
}

TEST(PrintParameters, DefaultAttachmentFiles) {
    // The process id keeps parallel runs out of each other's folder.
    const auto katalog = std::filesystem::temp_directory_path() / ("lurax-zal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(katalog);
    { std::ofstream(katalog / "WydZalT2.rtf") << "stary"; }
    TParamWydruku p;
    // File names follow side and number: text 11 belongs to WydZalP1 and text 6 to WydZalT2.
    p.setTekst(11, "{\\rtf1 P1}");
    p.setTekst(6, "");  // T2 empty: the file goes
    p.setTekst(10, "{\\rtf1 I3}");
    p.ZapiszZalaczniki(katalog.string());
    EXPECT_FALSE(std::filesystem::exists(katalog / "WydZalT2.rtf"));
    EXPECT_TRUE(std::filesystem::exists(katalog / "WydZalP1.rtf"));
    TParamWydruku r;
    // Gives the missing file something to clear: without WydZalT2.rtf, loading must empty text 6.
    r.setTekst(6, "zostaje?");
    r.WczytajZalaczniki(katalog.string());
    EXPECT_EQ(r.getTekst(11), "{\\rtf1 P1}");
    EXPECT_EQ(r.getTekst(10), "{\\rtf1 I3}");
    EXPECT_EQ(r.getTekst(6), "");
    std::filesystem::remove_all(katalog);
}

TEST(PrintParameters, RecordAndBlocksRoundTrip) {
    TParamWydruku p;
    p.setZakres(TParamWydruku::kStronaT, El({1, 3, 6}));
    p.setZakres(TParamWydruku::kStronaP, El({1, 4}));
    p.setKolejnosci(TParamWydruku::kStronaI, K{1, 8, 2, 3, 4, 5, 6, 7, 9});
    // Flipped from the stored defaults, so an option lost on the way would show up in r as the
    // default.
    for (int n : {4, 10, 12, 24, 33, 34, 36, 45}) p.setOpcja(n, !p.getOpcjaSurowa(n));
    p.setParametr(6, 4);
    p.setParametr(7, 1);
    p.setTekst(1, "A");
    p.setTekst(3, "Nowak");
    p.setTekst(8, "I1");
    p.setTekst(12, "P2");
    p.setStyl("S", {"Arial", 1, 2});
    p.DataWydruku = 45000.5;
    p.KalkTypWydr = 1;
    // Not carried by the record: r is expected to come back with 4094 whatever p had.
    p.ZmienioneWyd = 0;

    TMemoryStream s;
    p.Zapisz(s);
    p.ZapiszBloki(s);
    // An empty block 2 marks the end. BlkReadBlocks runs up to that id, and WczytajBlok must
    // recognise each block before it.
    BlkWriteBlock(s, 2, 0);
    s.SetPosition(0);
    TParamWydruku r;
    r.Wczytaj(s, 10);
    EXPECT_EQ(r.ZmienioneWyd, 4094);
    BlkReadBlocks(s, 2, [&](std::uint16_t id, std::int32_t) { EXPECT_TRUE(r.WczytajBlok(id, s)); });
    for (const auto& o : OpcjeWydruku()) EXPECT_EQ(r.getOpcjaSurowa(o.Nr), p.getOpcjaSurowa(o.Nr)) << o.Nazwa;
    for (int n = 1; n <= TParamWydruku::kParametry; ++n) EXPECT_EQ(r.getParametr(n), p.getParametr(n)) << n;
    for (int n = 1; n <= TParamWydruku::kTeksty; ++n) EXPECT_EQ(r.getTekst(n), p.getTekst(n)) << n;
    for (auto st : {TParamWydruku::kStronaP, TParamWydruku::kStronaT, TParamWydruku::kStronaI}) {
        EXPECT_EQ(r.getZakres(st), p.getZakres(st)) << st;
    }
    // A stored order comes back with its attachments.
    EXPECT_EQ(r.getKolejnosci(TParamWydruku::kStronaP), p.getKolejnosci(TParamWydruku::kStronaP));
    EXPECT_EQ(r.getKolejnosci(TParamWydruku::kStronaI), (K{1, 8, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(r.Style(), p.Style());
    EXPECT_EQ(r.DataWydruku, 45000.5);
    EXPECT_EQ(r.KalkTypWydr, 1);
}

// An older record written field by field as that version had it.
std::string StaryRekord(int wersja, std::uint8_t elementy) {
    TMemoryStream s;
    BlkWriteByte(s, 0);  // the display flags of a memory stream; no tag before version 10
    BlkWriteByte(s, elementy);
    // The comma keeps both writes under the if, so records before version 4 get neither word.
    if (wersja >= 4) BlkWriteWord(s, 8183), BlkWriteWord(s, 8183);
    // The last of these bytes is written from version 8 on; with the wrong count each later field
    // would be read from the wrong place.
    std::uint8_t p[18] = {};
    p[12] = 0;  // option 3 off
    p[17] = 1;
    BlkWrite(s, p, wersja >= 8 ? 18 : 17);
    // Parameter n holds n * 10, so a value read back shows which field it came from.
    for (int n = 1; n <= (wersja >= 5 ? 6 : 5); ++n) BlkWriteInt(s, n * 10);
    for (const char* t : {"N1", "N2", "", "", "K", "K"}) BlkWriteStr(s, t);
    // Version 0 has a plain text in place of the style list; reading it must yield no styles.
    if (wersja == 0) BlkWriteStr(s, "stare style");
    else BlkWriteStrings(s, {"S=Arial$00000000^0"});
    const double data = 40000;
    BlkWrite(s, &data, 8);
    return std::string(s.Memory(), s.Size());
}

TEST(PrintParameters, OlderRecords) {
    struct {
        int wersja;
        // 60 where the record has a sixth number; 2 can't come from the record, whose numbers then
        // end at 50.
        int parametr6;
        // Byte 12 is 0 in each record, yet version 0 must read option 3 as on.
        bool opcja3;
        size_t style;
    } przypadki[] = {{8, 60, false, 1}, {5, 60, false, 1}, {4, 2, false, 1}, {3, 2, false, 1}, {0, 2, true, 0}};
    for (const auto& c : przypadki) {
        const std::string bajty = StaryRekord(c.wersja, 0x1F | 0x40);
        TMemoryStream s;
        s.WriteBuffer(bajty.data(), bajty.size());
        s.SetPosition(0);
        TParamWydruku r;
        r.Wczytaj(s, c.wersja);
        // The reader has to take exactly the fields of this version, with no byte left over.
        EXPECT_EQ(s.Position(), s.Size()) << c.wersja;
        EXPECT_EQ(r.getParametr(5), 50) << c.wersja;
        EXPECT_EQ(r.getParametr(6), c.parametr6) << c.wersja;
        EXPECT_EQ(r.getOpcjaSurowa(3), c.opcja3) << c.wersja;
        EXPECT_EQ(r.Style().size(), c.style) << c.wersja;
        EXPECT_EQ(r.getTekst(3), "K");
        EXPECT_EQ(r.getZakres(TParamWydruku::kStronaI), El({1, 2, 3, 4, 5}));  // bit 6 adds 4 to T only
        EXPECT_TRUE(r.getOpcjaSurowa(33) && r.getOpcjaSurowa(35));
        EXPECT_TRUE(r.getOpcjaSurowa(26));  // stored inverted
    }
}

}  // namespace
