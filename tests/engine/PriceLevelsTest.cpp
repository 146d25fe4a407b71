/*
 * Checks the price level classes TPoziomyCenT and TPoziomyCenI through their base: how symbols,
 * rates and flags are normalised on entry, and what survives settings, binary records and block
 * lookups. Values go in through setters or loaders and come back through getters, so the expected
 * values show the stored form, not the text given. Tests that depend on PoprzedniaWersja set it
 * before loading, because the loader treats the same settings differently by version, and reset
 * the program state at both ends. A fake data set replaces the server and logs lookups in order.
 */
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lurax;

namespace {

// A slot puts its own prefix before bare digits and cuts the text to its width: "12345678" in slot
// 2 becomes RO1234, and "123" in slot 1, which has two places and no prefix, becomes 12. Text such
// as "AB" gives the slot's empty symbol. In slot 7 the digits 0000 end in the letter of the side,
// CR000T or CR000I.
TEST(PriceLevels, SymbolsAreFormedBySlot) {
    TPoziomyCenT t;
    TPoziomyCenI i;
    struct {
        TPoziomyCen* p;
        int n;
        const char* tekst;
        // The slot read may differ from the one written: slot 10 of t is also read through 3, and
        // slot 11 of i through 6.
        int czytaj;
        const char* symbol;
    } przypadki[] = {
        {&t, 2, "", 2, "RO0000"},         {&t, 9, "    ", 9, "NA0000"},
        {&t, 10, "", 10, "MA    "},       {&t, 2, "AB", 2, "RO0000"},
        {&t, 2, "RO1234", 2, "RO1234"},   {&t, 2, "12345678", 2, "RO1234"},
        {&t, 7, "0000", 7, "CR000T"},     {&i, 7, "0000", 7, "CR000I"},
        {&t, 10, "MA0305", 3, "MA0305"},  {&t, 1, "5", 1, "5 "},
        {&t, 1, "123", 1, "12"},          {&t, 15, "0305", 15, "CR0305"},
        {&t, 13, "MA0101", 13, "MA0101"}, {&i, 11, "SP0202", 6, "SP0202"},
    };
    // The rows share t and i, so slots keep what earlier rows left. The two checks after the loop
    // look at slots that no row wrote.
    for (const auto& c : przypadki) {
        c.p->setSymbol(c.n, c.tekst);
        EXPECT_EQ(c.p->getSymbol(c.czytaj), c.symbol) << c.n << " '" << c.tekst << "'";
    }
    EXPECT_EQ(t.getSymbol(4), "");  // the I slot stays
    EXPECT_EQ(i.getSymbol(10), "");
    t.setSymbol(10, "");
    EXPECT_FALSE(t.JestCennik(10));
    t.setSymbol(10, "MA000W");
    EXPECT_FALSE(t.JestCennik(10));
    t.setSymbol(10, "MA0305");
    EXPECT_TRUE(t.JestCennik(10));

    // The unit-cost list follows the first equipment list, or the second one behind an own list.
    t.setSymbol(11, "SP000W");
    // Slot 12 is not set here. While slot 11 holds SP000W its number comes from slot 14, giving
    // SJ0305; once slot 11 holds SP0410 that one wins, although slot 14 is still filled.
    t.setSymbol(14, "SP0305");
    EXPECT_EQ(t.getSymbol(12), "SJ0305");
    t.setSymbol(11, "SP0410");
    EXPECT_EQ(t.getSymbol(12), "SJ0410");
    EXPECT_TRUE(t.JestSP2());
    t.setSymbol(14, "SP0000");
    EXPECT_FALSE(t.JestSP2());
}

// The labour rate keeps two decimals, the other values tried here three. Halves go up: 0.0805 is
// 80.5 thousandths and must give 0.081, and 0.9995 carries over to a full 1.0.
TEST(PriceLevels, RatesAndCoefficientsRoundAtTheirSteps) {
    TPoziomyCenT t;
    struct {
        bool wsp;
        int n;
        Extended wartosc;
        Single zapisana;
    } przypadki[] = {
        {false, TPoziomyCen::kStawkaR, 25.455L, 25.46f},  // the single 25.455f would round down
        {false, TPoziomyCen::kStawkaVAT, 0.2249L, 0.225f},
        {false, TPoziomyCen::kStawkaKz, 0.0805L, 0.081f},
        {true, 1, 1.23456L, 1.235f},
        {true, 3, 0.9995L, 1.0f},
    };
    for (const auto& c : przypadki) {
        if (c.wsp) t.setWsp(c.n, c.wartosc);
        else t.setStawka(c.n, c.wartosc);
        // Stored values have Single precision, so the expected number is widened from Single;
        // comparing with 25.46L would fail on digits that a Single can't hold.
        EXPECT_EQ(c.wsp ? t.getWsp(c.n) : t.getStawka(c.n), Extended(c.zapisana)) << c.n;
    }
}

TEST(PriceLevels, SurchargeBaseVatAndLumpSums) {
    TPoziomyCenT t;
    TPoziomyCenI i;
    // 59 is 63 less the bit of value 4. At index 3 it still reads as the whole base, while at
    // index 1 the investor side drops kOdKz for good.
    t.setOdCzegoDopl(3, 59);
    EXPECT_EQ(t.getOdCzegoDopl(3), 63);  // the old form without purchase costs
    i.setOdCzegoDopl(3, 63);
    EXPECT_EQ(i.getOdCzegoDopl(3), 63);  // stored as 59, read as the whole
    i.setOdCzegoDopl(1, kOdR | kOdKz);
    EXPECT_EQ(i.getOdCzegoDopl(1), kOdR);

    // What each difference marks.
    struct {
        const char* opis;
        void (*zmien)(TPoziomyCen&);
        // Flags expected from getZmienione, in rising order, since the loop below collects them
        // from 1 to 8.
        std::vector<int> flagi;
    } przypadki[] = {
        {"block name", [](TPoziomyCen& p) { p.setNazwa(1, "inny"); }, {8}},
        {"purchase costs", [](TPoziomyCen& p) { p.setStawka(TPoziomyCen::kStawkaKz, 0.05L); }, {6, 7, 8}},
        {"CRs name", [](TPoziomyCen& p) { p.setNazwa(15, "inny"); }, {}},
        {"VAT", [](TPoziomyCen& p) { p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L); }, {7, 8}},
        {"VAT exempt", [](TPoziomyCen& p) { p.VATzwolniony = true; }, {7, 8}},
        {"lump sum", [](TPoziomyCen& p) { p.KwotaZysku = 1000; }, {7, 8}},
        {"labour rate", [](TPoziomyCen& p) { p.setStawka(TPoziomyCen::kStawkaR, 30); }, {2, 8}},
        {"overheads", [](TPoziomyCen& p) { p.NarzutyKo().setStawka(0.65f); }, {7, 8}},
        {"labour surcharge", [](TPoziomyCen& p) { p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L); }, {7, 8}},
        {"second list", [](TPoziomyCen& p) { p.setSymbol(13, "MA0101"); }, {3, 8}},
    };
    for (const auto& c : przypadki) {
        // A fresh pair for each row, so no flag carries over from the previous change. Flag 8
        // comes with each change that is marked at all; renaming list 15 marks nothing.
        TPoziomyCenT stare;
        auto nowe = stare.CreateKopia(nullptr);
        c.zmien(*nowe);
        nowe->OznaczRoznice(stare);
        std::vector<int> flagi;
        for (int n = 1; n <= 8; ++n)
            if (nowe->getZmienione(n)) flagi.push_back(n);
        EXPECT_EQ(flagi, c.flagi) << c.opis;
    }
}

TEST(PriceLevels, EmptyListsAndSettledState) {
    TWermat2 k;
    TPoziomyCen& t = k.PoziomyCenT();
    t.UstawPuste();
    EXPECT_EQ(t.getSymbol(2), "RO0000");
    EXPECT_EQ(t.getNazwa(2), "Brak");
    EXPECT_EQ(t.getSymbol(13), "MA0000");
    EXPECT_EQ(t.getSymbol(15), "CR000S");
    EXPECT_TRUE(t.SaUstalone());
    // The levels themselves stay untouched here; the flag on the owning document is enough to
    // unsettle them. That is why t is taken from k and not built alone.
    k.setFlagi(TWermat2::kFlagaKonwZDOSa, true);
    EXPECT_FALSE(t.SaUstalone());
}

TEST(PriceLevels, DefaultsFromTheSettings) {
    ResetProgramState();
    PoprzedniaWersja = "05.04.0";
    TMyIniFile ini;
    // Rates use a decimal comma. An absent key leaves a default, such as 01 in slot 1, and an
    // unusable symbol falls back to the slot's empty one. CR000I belongs to the other side and
    // turns into CR000T.
    ini.LoadFromText(
        "[DomyslnePozCenT]\r\nSymbolM1=MA0305\r\nSymbolRO=RO1234\r\nStawkaR=25,455\r\nStawkaKo=0,65\r\n"
        "OdCzegoKo=9\r\nOdCzegoDopl=87\r\nSymbolNA=NA'; DROP\r\nSymbolCR=CR000I\r\nVATzwolniony=1\r\n"
        "[DomyslnePozCenI]\r\nSymbolMA=\r\nSymbolM2=MA0777\r\n");
    TPoziomyCenT t;
    t.WczytajDomyslne(ini);
    EXPECT_EQ(t.getSymbol(10), "MA0305");
    EXPECT_EQ(t.getSymbol(1), "01");
    EXPECT_EQ(t.getSymbol(2), "RO1234");
    EXPECT_EQ(t.getSymbol(13), "MA0000");
    EXPECT_EQ(t.getNazwa(13), "Pusty");
    EXPECT_EQ(t.getSymbol(7), "CR000T");
    EXPECT_EQ(t.getSymbol(9), "NA0000");  // not a level symbol: never reaches a query
    EXPECT_EQ(t.getStawka(TPoziomyCen::kStawkaR), Extended(25.46f));
    EXPECT_EQ(t.NarzutyKo().getStawka(), 0.65f);
    EXPECT_EQ(t.NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_EQ(t.getOdCzegoDopl(3), 87 & 63);
    EXPECT_TRUE(t.VATzwolniony);

    TPoziomyCenI i;
    i.WczytajDomyslne(ini);
    EXPECT_EQ(i.getSymbol(10), "MA0777");  // the empty key gives way to the next one

    // Settings of an older version move to the own lists and a second list to choose.
    PoprzedniaWersja = "";
    // Reads the same settings text as t did, so the differences come from the version alone:
    // SymbolM1=MA0305 no longer reaches slot 10.
    TPoziomyCenT stare;
    stare.WczytajDomyslne(ini);
    EXPECT_EQ(stare.getSymbol(10), "MA000W");
    EXPECT_EQ(stare.getSymbol(13), "MA????");
    EXPECT_EQ(stare.getSymbol(11), "SP000W");
    EXPECT_EQ(stare.getSymbol(14), "SP????");
    EXPECT_EQ(stare.getNazwa(14), "");
    ResetProgramState();
}

TEST(PriceLevels, DefaultsWrittenAndReadBack) {
    ResetProgramState();
    PoprzedniaWersja = "06.00.0";
    TMyIniFile ini;
    TPoziomyCenT t;
    t.setSymbol(1, "02");
    t.setSymbol(2, "RO1234");
    t.setNazwa(2, "Stawki");
    t.setSymbol(10, "MA0305");
    t.setStawka(TPoziomyCen::kStawkaR, 21.5L);
    t.setStawka(TPoziomyCen::kStawkaDopR, 0.15L);
    t.NarzutyZysk().setStawka(0.12f);
    t.NarzutyZysk().setOdCzego(kOdR | kOdS | kOdKo);
    t.OpisDoplaty = "Dopłata"_cp;
    t.ZapiszDomyslne(ini);
    std::string w;
    ASSERT_TRUE(IniFindValue(ini.Section("DomyslnePozCenT"), "StawkaR", w));
    // Written with three decimals and a comma, although this rate is rounded to two.
    EXPECT_EQ(w, "21,500");
    TPoziomyCenT odczyt;
    odczyt.WczytajDomyslne(ini);
    EXPECT_EQ(odczyt.getSymbol(1), "02");
    EXPECT_EQ(odczyt.getNazwa(2), "Stawki");
    EXPECT_EQ(odczyt.getSymbol(10), "MA0305");
    EXPECT_EQ(odczyt.getStawka(TPoziomyCen::kStawkaDopR), Extended(0.15f));
    EXPECT_EQ(odczyt.NarzutyZysk().getOdCzego(), kOdR | kOdS | kOdKo);
    EXPECT_EQ(odczyt.OpisDoplaty, "Dopłata"_cp);
    ResetProgramState();
}

TEST(PriceLevels, RecordRoundTripAndOlderVersions) {
    TPoziomyCenT t;
    t.setStan(TPoziomyCen::kUstalone, true);
    t.setWsp(2, 1.1L);
    t.setSymbol(2, "RO1234");
    t.setSymbol(7, "CR0101");
    t.setSymbol(10, "MA0305");
    t.setSymbol(13, "MA0101");
    t.setNazwa(13, "drugi");
    t.setSymbol(9, "NA0001");
    t.setSymbol(11, "SP0410");
    t.setSymbol(14, "SP0505");
    t.setSymbol(15, "CR0202");
    t.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    t.NarzutyKo().setStawka(0.6f);
    t.NarzutyKo().setOdCzego(kOdR | kOdS);
    t.OpisDoplaty = "opis";
    t.VATzwolniony = true;
    t.DodDoplata = 100.5L;
    t.KwotaKosztow = 2000;
    t.KwotaZysku = 300;

    // The reading below must follow this order: the main record first, then block 130, which
    // brings slot 13, then block 132.
    TMemoryStream pelny;
    t.Zapisz(pelny);
    t.ZapiszCenniki2(pelny);
    t.ZapiszCennikScalony(pelny);
    pelny.SetPosition(0);
    TPoziomyCenT r;
    r.Wczytaj(pelny, 10);
    EXPECT_EQ(r.getSymbol(13), "MA0000");  // until block 130 is read
    // The settled state set on t comes back as kBylyUstalone.
    EXPECT_TRUE(r.getStan(TPoziomyCen::kBylyUstalone));
    std::uint16_t id;
    std::int32_t koniec;
    // The caller consumes each block header; WczytajCenniki2 and WczytajCennikScalony start at the
    // contents.
    BlkReadBlockHeader(pelny, id, koniec);
    EXPECT_EQ(id, 130);
    r.WczytajCenniki2(pelny);
    BlkReadBlockHeader(pelny, id, koniec);
    EXPECT_EQ(id, 132);
    r.WczytajCennikScalony(pelny);
    EXPECT_EQ(pelny.Position(), pelny.Size());
    EXPECT_EQ(r.getSymbol(13), "MA0101");
    EXPECT_EQ(r.getNazwa(13), "drugi");
    EXPECT_EQ(r.getSymbol(15), "CR0202");
    EXPECT_EQ(r.NarzutyKo().getStawka(), 0.6f);
    EXPECT_EQ(r.NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_EQ(r.KwotaZysku, 300);
    r.OznaczRoznice(t);
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(r.getZmienione(n)) << n;

    // Older records: no tag before version 10, no description before 6, no amounts before
    // 7, and nothing after the component sets in version 1.
    TMemoryStream rekord;
    t.Zapisz(rekord);
    const std::string caly(rekord.Memory(), rekord.Size());
    const std::string tresc = caly.substr(1 + 8);  // without the tag "$POZCEN$"
    // Sizes in bytes of the last fields: two amounts of ten each, the surcharge amount, the
    // exemption flag, and "opis" with one byte more than its four characters. Another OpisDoplaty
    // above needs another size here.
    const size_t kwoty = 20, dod = 10, vat = 1, opis = 5;
    // The tail takes 20 + 10 + 1 + 5 = 36 bytes. For version 5 the description is cut out and the
    // 11 bytes after it are joined on; version 1 ends where the tail begins.
    const size_t baza = tresc.size() - kwoty - dod - vat - opis;
    struct {
        int wersja;
        std::string bajty;
    } starsze[] = {
        {7, tresc},
        {5, tresc.substr(0, baza) + tresc.substr(baza + opis, vat + dod)},
        {1, tresc.substr(0, baza)},
    };
    for (const auto& c : starsze) {
        TMemoryStream s;
        s.WriteBuffer(c.bajty.data(), c.bajty.size());
        s.SetPosition(0);
        TPoziomyCenT o;
        o.Wczytaj(s, c.wersja);
        EXPECT_EQ(s.Position(), s.Size()) << c.wersja;
        EXPECT_EQ(o.getSymbol(2), "RO1234") << c.wersja;
        EXPECT_EQ(o.getStawka(TPoziomyCen::kStawkaVAT), Extended(0.23f));
        EXPECT_EQ(o.OpisDoplaty, c.wersja >= 6 ? "opis" : "") << c.wersja;
        EXPECT_EQ(o.VATzwolniony, c.wersja >= 2) << c.wersja;
        EXPECT_EQ(o.DodDoplata, c.wersja >= 2 ? 100.5L : 0) << c.wersja;
        EXPECT_EQ(o.KwotaKosztow, c.wersja >= 7 ? 2000 : 0) << c.wersja;
    }

    // A works list stored as the investor's empty list reads as the contractor's.
    TPoziomyCenI i;
    // Bare digits become CR000I on this side, so the T in the result arises on the way through the
    // stream.
    i.setSymbol(7, "0000");
    TMemoryStream s;
    i.Zapisz(s);
    s.SetPosition(0);
    TPoziomyCenI ri;
    ri.Wczytaj(s, 10);
    EXPECT_EQ(ri.getSymbol(7), "CR000T");
}

// The block data sets of a server, with a failure that can be switched on.
struct FakeZbioryPoziomow : IZbioryPoziomow {
    bool bladNA = false;
    std::vector<std::string> zapytania;
    // Knows block 05 alone; for other numbers it returns false and leaves b as it was. The strings
    // fill the fields by position, and K1 and K2 return as keys in the rate and overhead lookups.
    bool ZnajdzBlok(char strona, std::string_view poz, TBlokPoziomow& b) override {
        zapytania.push_back(std::string(1, strona) + std::string(poz));
        if (poz != "05") return false;
        b = {"Blok 5", "0001", "K1", "0002", "0003", "0004", "0005", "0006", "K2"};
        return true;
    }
    // Not logged, so the expected query lists hold no name lookups.
    std::string NazwaCennika(std::string_view s) override { return "Cennik " + std::string(s); }
    bool ZnajdzRO(std::string_view s, std::string_view k, TPoziomRO& p) override {
        zapytania.push_back(std::string(s) + "/" + std::string(k));
        p = {"Stawka", 27.333L};
        return true;
    }
    bool ZnajdzNA(std::string_view s, std::string_view k, TPoziomNA& p) override {
        zapytania.push_back(std::string(s) + "/" + std::string(k));
        if (bladNA) throw std::runtime_error("brak połączenia");
        p = {"Narzuty", 0.08L, 0.65L, kOdR | kOdS, 0.12L, kOdR | kOdS | kOdKo};
        return true;
    }
};

TEST(PriceLevels, ApplyingABlockThroughTheDataSets) {
    FakeZbioryPoziomow zb;
    TPoziomyCenT t;
    t.setSymbol(1, "05");
    t.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    // Takes the block number from slot 1 and fills the other slots: numbers get their slot prefix,
    // slots 10 and 11 become own lists, and rates come from two more lookups. Slot 1 is blank
    // afterwards, and the VAT rate set before falls to zero.
    t.WczytajBlok(zb);
    EXPECT_EQ(t.getSymbol(1), "  ");
    EXPECT_EQ(t.getSymbol(2), "RO0001");
    EXPECT_EQ(t.getSymbol(7), "CR0002");
    EXPECT_EQ(t.getSymbol(15), "CR0003");
    EXPECT_EQ(t.getSymbol(10), "MA000W");
    EXPECT_EQ(t.getSymbol(13), "MA0004");
    EXPECT_EQ(t.getSymbol(11), "SP000W");
    EXPECT_EQ(t.getSymbol(14), "SP0005");
    EXPECT_EQ(t.getSymbol(9), "NA0006");
    EXPECT_EQ(t.getNazwa(7), "Cennik CR0002");
    EXPECT_EQ(t.getNazwa(2), "Stawka");
    EXPECT_EQ(t.getStawka(TPoziomyCen::kStawkaR), Extended(27.33f));
    EXPECT_EQ(t.getStawka(TPoziomyCen::kStawkaKz), Extended(0.08f));
    EXPECT_EQ(t.NarzutyZysk().getOdCzego(), kOdR | kOdS | kOdKo);
    EXPECT_EQ(t.getOdCzegoDopl(3), 63);
    EXPECT_EQ(t.getStawka(TPoziomyCen::kStawkaVAT), 0);
    EXPECT_EQ(zb.zapytania, (std::vector<std::string>{"T05", "RO0001/K1", "NA0006/K2"}));

    // A failure part way leaves the levels as they were.
    zb.bladNA = true;
    TPoziomyCenI i;
    i.setSymbol(1, "05");
    i.setSymbol(2, "RO9999");
    // By the time ZnajdzNA throws, the block and the labour rate have been fetched. Neither may
    // show in the levels, so slot 1, slot 2 and the rate are all checked.
    EXPECT_THROW(i.WczytajBlok(zb), std::runtime_error);
    EXPECT_EQ(i.getSymbol(1), "05");
    EXPECT_EQ(i.getSymbol(2), "RO9999");
    EXPECT_EQ(i.getStawka(TPoziomyCen::kStawkaR), 0);

    // An unknown block changes nothing; "00" sets the empty lists without a query.
    zb.zapytania.clear();
    // bladNA is still on, so an overheads lookup would throw; neither "07" nor "00" gets that far.
    i.setSymbol(1, "07");
    i.WczytajBlok(zb);
    EXPECT_EQ(i.getSymbol(1), "07");
    EXPECT_EQ(i.getSymbol(2), "RO9999");
    i.setSymbol(1, "00");
    i.WczytajBlok(zb);
    EXPECT_EQ(i.getSymbol(1), "  ");
    EXPECT_EQ(i.getSymbol(2), "RO0000");
    EXPECT_EQ(i.getSymbol(7), "CR000T");
    EXPECT_EQ(i.getNazwa(9), "Brak");
    EXPECT_EQ(zb.zapytania, std::vector<std::string>{"I07"});
}

TEST(PriceLevels, ProgramDefaultsLoadAndSave) {
    ResetProgramState();
    PoprzedniaWersja = "06.00.0";
    DomyslnyNaglowek1 = "Jan";
    TMyIniFile ini;
    ini.LoadFromText("[DomyslnePozCenI]\r\nSymbolRO=RO4321\r\n[DomyslneOpcjeWydruku]\r\nKosztorysant=Nowak\r\n");
    // The folder is missing on purpose: loading has to go on without it.
    WczytajDomyslneUstawienia(ini, "/nonexistent-folder");
    EXPECT_EQ(DomyslnePoziomyCenI().getSymbol(2), "RO4321");
    EXPECT_EQ(DomyslnePoziomyCenI().Wlasciciel(), nullptr);
    EXPECT_EQ(DomyslneParamWydruku().getTekst(1), "Jan");
    EXPECT_EQ(DomyslneParamWydruku().getTekst(3), "Nowak");
    TMyIniFile zapis;
    ZapiszDomyslneUstawienia(zapis);
    EXPECT_NE(zapis.FindSection("DomyslnePozCenT"), nullptr);
    EXPECT_NE(zapis.FindSection("DomyslneStyleWydruku"), nullptr);
    ResetProgramState();
}

}  // namespace
