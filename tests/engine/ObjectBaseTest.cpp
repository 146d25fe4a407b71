#include "engine/Wermat2_Obiekty.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/Exceptions.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Kontener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace lurax;

namespace {

class TGrupaTestowa : public TWermatObj {
public:
    TGrupaTestowa() : TWermatObj("$GR$") {}
    const char* ClassName() const override { return "TGrupaTestowa"; }
};

// The online store keeps estimates in a memory stream of its own that carries no flags.
class TStrumienMagazynu : public TMemoryStream {
public:
    TStreamKind Kind() const override { return TStreamKind::Other; }
};

std::string Komunikat(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST(WermatObj, NewObjectsAndFlagBits) {
    TWermatObj o;
    TWermatLista l;
    EXPECT_EQ(o.Tag(), "*");
    EXPECT_EQ(l.Tag(), "#");
    EXPECT_EQ(o.Flagi(), 0);
    o.setFlaga(8, true);
    o.setFlaga(-1, true);
    EXPECT_EQ(o.Flagi(), 0);
    EXPECT_FALSE(o.getFlaga(8));
    o.setFlaga(0, true);
    o.setFlaga(7, true);
    EXPECT_EQ(o.Flagi(), 0x81);
    EXPECT_TRUE(o.getFlaga(7));
    o.setFlaga(0, false);
    EXPECT_EQ(o.Flagi(), 0x80);
}

TEST(WermatObj, FlagsTravelOnlyInPlainMemoryStreams) {
    TGrupaTestowa zapisany;
    zapisany.setFlaga(0, true);
    zapisany.setFlaga(3, true);

    TMemoryStream pamiec;
    zapisany.ZapiszNaglowek(pamiec);
    TStrumienMagazynu magazyn;
    zapisany.ZapiszNaglowek(magazyn);
    EXPECT_EQ(pamiec.Size(), 6);  // string "$GR$" and the flags byte
    EXPECT_EQ(magazyn.Size(), 5);

    char szablon[] = "/tmp/lurax-obj-XXXXXX";
    const int fd = ::mkstemp(szablon);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        TFileStream plik(szablon, fmCreate);
        zapisany.ZapiszNaglowek(plik);
        EXPECT_EQ(plik.Size(), 5);
        plik.SetPosition(0);
        TGrupaTestowa odczytany;
        odczytany.setFlaga(5, true);
        odczytany.WczytajNaglowek(plik, 10);
        EXPECT_EQ(odczytany.Flagi(), 0x20);  // a file carries no flags: nothing read over them
    }
    std::filesystem::remove(szablon);

    pamiec.SetPosition(0);
    TGrupaTestowa zPamieci;
    zPamieci.WczytajNaglowek(pamiec, 10);
    EXPECT_EQ(zPamieci.Flagi(), 0x09);
    EXPECT_EQ(pamiec.Position(), pamiec.Size());
}

TEST(WermatObj, TagIsCheckedFromVersionTen) {
    TMemoryStream s;
    TWermatObj inny;
    inny.ZapiszNaglowek(s);  // tag "*"
    s.SetPosition(0);
    TGrupaTestowa g;
    EXPECT_EQ(Komunikat([&] { g.WczytajNaglowek(s, 10); }), "Plik jest uszkodzony !");
    s.SetPosition(0);
    EXPECT_THROW(g.WczytajNaglowek(s, 10), EWermatReadError);

    // Version 9 has no tag: only the flags byte of the memory stream is read.
    TMemoryStream v9;
    BlkWriteByte(v9, 0x04);
    v9.SetPosition(0);
    g.WczytajNaglowek(v9, 9);
    EXPECT_EQ(g.Flagi(), 0x04);
    EXPECT_EQ(v9.Position(), 1);
}

// From memory a header is checked where it lies. A tag that differs in its letters or its
// length is damage even with bytes enough behind it to take a header of the right length,
// and in a block that ends inside the header the read fails instead of taking the next
// block's bytes.
TEST(WermatObj, HeaderCheckedInPlaceRefusesOtherTagsAndStopsAtTheBlockEnd) {
    for (const char* tag : {"$GX$", "$GR", "$GR$$", "$gr$"}) {
        TMemoryStream s;
        BlkWriteStr(s, tag);
        BlkWriteByte(s, 0x01);
        BlkWriteStr(s, "dalsze bajty rekordu");
        s.SetPosition(0);
        TGrupaTestowa g;
        EXPECT_EQ(Komunikat([&] { g.WczytajNaglowek(s, 10); }), "Plik jest uszkodzony !") << tag;
    }
    TMemoryStream s;
    TGrupaTestowa zapisany;
    zapisany.setFlaga(2, true);
    zapisany.ZapiszNaglowek(s);  // 6 bytes: the tag as a string, then the flags
    BlkWriteByte(s, 0x7F);       // the next block's first byte
    s.SetPosition(0);
    TWidokBloku blok(s, 5);  // ends before the flags byte
    TGrupaTestowa g;
    EXPECT_EQ(Komunikat([&] { g.WczytajNaglowek(blok, 10); }), kSReadError);
    s.SetPosition(0);
    TWidokBloku caly(s, 6);
    TGrupaTestowa h;
    h.WczytajNaglowek(caly, 10);
    EXPECT_EQ(h.Flagi(), 0x04);
    EXPECT_EQ(s.Position(), 6);
}

namespace {

int gZywe = 0;
std::vector<int> gUsuniete;

class TLicznik : public TWermatObj {
public:
    explicit TLicznik(int n) : nr(n) { ++gZywe; }
    ~TLicznik() override { --gZywe; }
    const char* ClassName() const override { return "TLicznik"; }
    int nr;
};

// A list that records the order in which entries are deleted.
class TListaZapisujaca : public TWermatLista {
public:
    ~TListaZapisujaca() override { Clear(); }
    const char* ClassName() const override { return "TListaZapisujaca"; }
    void Usun(int index) override {
        gUsuniete.push_back(static_cast<TLicznik*>(GetItem(index))->nr);
        TWermatLista::Usun(index);
    }
};

}  // namespace

TEST(WermatLista, IndexingRangeErrorsAndDeletionOrder) {
    gZywe = 0;
    gUsuniete.clear();
    {
        TListaZapisujaca l;
        EXPECT_EQ(l.Add(std::make_unique<TLicznik>(1)), 1);
        EXPECT_EQ(l.Add(std::make_unique<TLicznik>(2)), 2);
        auto* trzeci = new TLicznik(3);
        EXPECT_EQ(l.Add(trzeci), 3);
        EXPECT_EQ(l.IndexOf(trzeci), 3);
        EXPECT_EQ(l.GetItem(3), trzeci);
        EXPECT_EQ(Komunikat([&] { l.GetItem(0); }), "TListaZapisujaca - Przekroczenie zakresu: 0/3");
        EXPECT_EQ(Komunikat([&] { l.GetItem(4); }), "TListaZapisujaca - Przekroczenie zakresu: 4/3");
        EXPECT_THROW(l.Usun(4), EWermatError);

        TLicznik obcy(9);
        EXPECT_EQ(l.IndexOf(&obcy), 0);
        l.Remove(&obcy);
        EXPECT_EQ(l.GetCount(), 3);
        EXPECT_TRUE(gUsuniete.empty());

        l.Clear();
        EXPECT_EQ(gUsuniete, (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(gZywe, 1);  // only `obcy`: the owning list freed its entries
        l.Add(std::make_unique<TLicznik>(4));
    }
    EXPECT_EQ(gZywe, 0);  // the destructor deleted entry 4 through Usun
    EXPECT_EQ(gUsuniete.back(), 4);
}

TEST(WermatLista, ViewOnlyTakesEntriesOut) {
    gZywe = 0;
    TLicznik a(1), b(2);
    {
        TWermatLista widok(false);
        widok.Add(&a);
        widok.Add(&b);
        widok.Remove(&a);
        EXPECT_EQ(widok.GetCount(), 1);
        EXPECT_EQ(widok.GetItem(1), &b);
    }
    EXPECT_EQ(gZywe, 2);
}

TEST(WermatLista, DescribesItsEntriesAsChildren) {
    TWermatLista l;
    l.Add(std::make_unique<TLicznik>(1));
    l.Add(std::make_unique<TGrupaTestowa>());
    std::vector<std::pair<std::string, TWermatObj*>> linie;
    int wezel = 0;
    l.OpiszPola(&wezel, [&](void* node, const std::string& linia, TWermatObj* dziecko) {
        EXPECT_EQ(node, &wezel);
        linie.emplace_back(linia, dziecko);
    });
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_EQ(linie[0].first, "TLicznik (1)");
    EXPECT_EQ(linie[0].second, l.GetItem(1));
    EXPECT_EQ(linie[1].first, "TGrupaTestowa (2)");
}

// Whoever keeps pointers into the model outside a change learns from the counter that
// objects came or went; moves, flags and views do not count.
TEST(WermatLista, StructureCounterFollowsAddsAndRemovalsOfOwningLists) {
    TWermatLista lista;
    TWermatLista widok(false);
    auto licznik = [] { return TWermatLista::LicznikStruktury(); };
    std::uint64_t przed = licznik();
    auto* a = new TGrupaTestowa;
    lista.Add(a);
    EXPECT_NE(licznik(), przed);
    przed = licznik();
    widok.Add(a);
    lista.Wstaw(1, new TGrupaTestowa);
    EXPECT_NE(licznik(), przed);
    przed = licznik();
    lista.Przesun(1, 2);
    a->setFlaga(3, true);
    widok.Usun(1);
    EXPECT_EQ(licznik(), przed);
    delete lista.Wyjmij(2);
    EXPECT_NE(licznik(), przed);
    przed = licznik();
    lista.UsunGdy([](const TWermatObj*) { return false; });
    EXPECT_EQ(licznik(), przed);
    lista.Clear();
    EXPECT_NE(licznik(), przed);
}

TEST(WermatObj, MarksAreNeverHandedOutTwiceAcrossThreads) {
    // Threads take their marks in blocks: past several blocks each, with the main thread
    // taking its own meanwhile, no mark may come twice, and none is 0.
    constexpr int kWatkow = 4, kZnacznikow = 10000;
    std::vector<std::vector<std::uint64_t>> wziete(kWatkow + 1);
    std::vector<std::thread> watki;
    for (int w = 0; w < kWatkow; ++w)
        watki.emplace_back([&wziete, w] {
            for (int i = 0; i < kZnacznikow; ++i)
                wziete[static_cast<std::size_t>(w)].push_back(TWermatObj::NowyZnacznik());
        });
    for (int i = 0; i < kZnacznikow; ++i) wziete[kWatkow].push_back(TWermatObj::NowyZnacznik());
    for (auto& w : watki) w.join();
    std::vector<std::uint64_t> wszystkie;
    for (const auto& w : wziete) wszystkie.insert(wszystkie.end(), w.begin(), w.end());
    std::sort(wszystkie.begin(), wszystkie.end());
    EXPECT_NE(wszystkie.front(), 0u);
    EXPECT_EQ(std::adjacent_find(wszystkie.begin(), wszystkie.end()), wszystkie.end());
}

TEST(WermatObj, FieldLineFormatters) {
    TWermatLista l;
    l.Add(std::make_unique<TWermatObj>());
    const unsigned char bajty[] = {0x0A, 0xFF};
    struct Case {
        std::string linia, oczekiwana;
    } cases[] = {
        {OpisPolaStr("fSymbol  ", "ABC"), "fSymbol   = ABC"},
        {OpisPolaNapis("fNazwa", "x y"), "fNazwa = \"x y\""},
        {OpisPolaBool("fFlaga", true), "fFlaga = TRUE"},
        {OpisPolaBool("fFlaga", false), "fFlaga = FALSE"},
        {OpisPolaInt("fIle", -7), "fIle = -7"},
        {OpisPolaNr("fPoz", 3), "fPoz = (3)"},
        {OpisPolaExt("fKwota", 1234.5L), "fKwota = 1234,50"},
        {OpisPolaData("fData", 2.0), "fData = 01-01-1900"},
        {OpisPolaHex("fBajty", bajty, 2), "fBajty = 0A FF (hex)"},
        {OpisListy("Grupy", &l), "Grupy (1 szt)"},
        {OpisListy("Grupy", nullptr), "Grupy"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.linia, c.oczekiwana);
}
