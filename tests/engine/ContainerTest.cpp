// The estimate container: round trips of a whole estimate, the display flags, the blocks
// written only when needed, older versions, and what damaged or foreign streams give.
#include "ContainerFixture.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Kontener.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Reads a container and writes it again, without the editing period the read opened, so
// the copy holds what the original held.
std::string Kopia(TMemoryStream& zrodlo, TPamiecKontenera& cel) {
    TWermat2 k;
    Wczytaj(k, zrodlo);
    k.HistZmian().UsunOstatnia();
    Zapisz(k, cel);
    return Drzewo(k);
}

// The first read brings what a live estimate leaves open to its stored form (default
// price-level symbols, measurement lines counted); from then on a write of what was read
// gives the same bytes, the same tree and the same totals.
TEST(Container, WholeEstimateRoundTrip) {
    StalyCzas czas;
    Kosztorys d;
    ZbudujPelny(d);
    const std::vector<std::string> sumy = OpisWartosciKosztorysu(d.k);
    TPamiecKontenera a, b, c;
    Zapisz(d.k, a);
    Kopia(a, b);
    Kopia(b, c);
    EXPECT_EQ(Bajty(b), Bajty(c));
    TWermat2 ka, kb, kc;
    Wczytaj(ka, a);
    Wczytaj(kb, b);
    Wczytaj(kc, c);
    const std::string drzewoA = Drzewo(ka);
    EXPECT_EQ(Drzewo(kb), Drzewo(kc));
    EXPECT_NE(sumy[0], "R\t0,00");
    EXPECT_EQ(OpisWartosciKosztorysu(ka), sumy);
    EXPECT_EQ(OpisWartosciKosztorysu(kc), sumy);

    // What the tree shows came back: a sample of every kind of object.
    for (const char* tekst :
         {"Szko", "Sala gimnastyczna", "ALT-1", "ST-01", "sztuki", "Opis pozycji", "Podpozycja", "anna", "jan"})
        EXPECT_NE(drzewoA.find(tekst), std::string::npos) << tekst;
    TGrupy& g = ka.Grupy();
    ASSERT_EQ(g.GetCount(), 4);
    EXPECT_EQ(g.Grupa(3)->Nadrzedna(), g.Grupa(2));
    EXPECT_EQ(g.Grupa(2)->Nadrzedna(), g.Grupa(1));
    TPozycja* wykop = g.Grupa(1)->Pozycje().GetItem(1);
    EXPECT_EQ(wykop->Typ(), kTypWykop);
    EXPECT_EQ(wykop->Symbol2(), wykop->Symbol());  // stored with its symbol when it has no second one
    EXPECT_NEAR(static_cast<double>(wykop->getDaneNorB().getZmienna(TDaneNorB::kH)), 1.5, 1e-6);
    TPozycja* ruszt = g.Grupa(1)->Pozycje().GetItem(2);
    ASSERT_TRUE(ruszt->JestRusztowaniem());
    ASSERT_EQ(ruszt->Rusztowanie()->GetCount(), 1);
    EXPECT_EQ(&ruszt->Rusztowanie()->GetItem(1)->Pozycja(), g.Grupa(3)->Pozycje().GetItem(1));
    EXPECT_EQ(g.Grupa(2)->Pozycje().GetItem(1)->PozycjeScal().GetCount(), 1);
    EXPECT_EQ(g.Grupa(3)->TekstGrupy, "Tekst grupy");
    ASSERT_EQ(ka.Szablony().GetCount(), 1);
    EXPECT_TRUE(ka.Szablony().GetItem(1).Przedmiar);
    EXPECT_EQ(ka.HistZmian().GetCount(), 4);  // three stored periods and the reader's own
    EXPECT_FALSE(ka.fZmieniony);
}

TEST(Container, DisplayFlagsTravelOnlyInPlainMemoryStreams) {
    Kosztorys d;
    d.Pozycja(1)->setFlaga(3, true);
    d.g->setFlaga(1, true);
    TMemoryStream robocza;
    TPamiecKontenera magazyn;
    Zapisz(d.k, robocza);
    Zapisz(d.k, magazyn);
    TWermat2 z, bez;
    Wczytaj(z, robocza);
    Wczytaj(bez, magazyn);
    EXPECT_TRUE(z.Grupy().Grupa(1)->getFlaga(1));
    EXPECT_TRUE(z.Grupy().Grupa(1)->Pozycje().GetItem(1)->getFlaga(3));
    EXPECT_FALSE(bez.Grupy().Grupa(1)->getFlaga(1));
    EXPECT_FALSE(bez.Grupy().Grupa(1)->Pozycje().GetItem(1)->getFlaga(3));
}

// The ids of the blocks of the tagged section, in order (top level only).
std::vector<int> Bloki(TPamiecKontenera& m) {
    // The offset follows the title data record; found the way the reader finds it.
    TPamiecKontenera kopia;
    UstawBajty(kopia, Bajty(m));
    kopia.SetPosition(0);
    BlkReadHeader(kopia, "Wermat");
    BlkGetWord(kopia);
    BlkGetByte(kopia);
    TNazwyKoszt n(nullptr);
    n.WczytajNaglowek(kopia, 10);
    const std::int32_t offset = BlkGetInt(kopia);
    std::vector<int> ids;
    kopia.SetPosition(offset);
    BlkReadBlocks(kopia, 2, [&](std::uint16_t id, std::int32_t) { ids.push_back(id); });
    return ids;
}

bool Ma(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST(Container, ItemTextBlocksOnlyWhenNeeded) {
    Kosztorys d;
    TPozycja* a = d.Pozycja(1);
    TPozycja* b = d.Pozycja(1);
    TPamiecKontenera m;
    Zapisz(d.k, m);
    for (int id : {304, 307, 308, 309}) EXPECT_FALSE(Ma(Bloki(m), id)) << id;

    a->setNumSpec("ST-1");
    Zapisz(d.k, m);
    std::vector<int> ids = Bloki(m);
    EXPECT_TRUE(Ma(ids, 307));
    EXPECT_FALSE(Ma(ids, 308));
    TWermat2 k;
    Wczytaj(k, m);
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->NumSpec(), "ST-1");
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(2)->NumSpec(), "");

    b->setNumSpec("B-2");
    Zapisz(d.k, m);
    ids = Bloki(m);
    EXPECT_TRUE(Ma(ids, 308));
    Wczytaj(k, m);
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->NumSpec(), "ST-1");
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(2)->NumSpec(), "B-2");
}

// The per-item blocks after the records visit only the items the record pass marked as
// having something of their own: every item's texts, description and overhead sets come
// back to that item, whichever of its neighbours (in its group and in the next) has them.
TEST(Container, PerItemPartsComeBackToTheirOwnItems) {
    struct Wlasne {
        const char* symbol2;
        const char* numSpec;
        const char* jm;
        const char* opis;
        float stawka;  // own sets KoI and ZyskT; 0: inherited
    };
    const std::vector<Wlasne> wiersze = {
        {"", "", "", "", 0},
        {"A-1", "", "", "", 0},
        {"", "ST-3", "", "", 0},
        {"", "", "", "", 0.4f},
        {"", "X-4", "kpl", "", 0},
        {"", "", "", "Opis", 0},
        {"B-6", "ST-6", "m2x", "Opis 6", 0.7f},
        {"", "", "", "", 0},
    };
    Kosztorys d;
    TGrupa* g2 = d.Grupa("2");
    std::vector<TPozycja*> pozycje;
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        const Wlasne& w = wiersze[i];
        TPozycja* p = d.Pozycja(1, i % 3 == 2 ? g2 : d.g);
        p->setSymbol2(w.symbol2);
        p->setNumSpec(w.numSpec);
        p->setNazwaJM(w.jm);
        p->setOpis(w.opis);
        if (w.stawka != 0)
            for (int n : {TPozycja::kNarzutyKoI, TPozycja::kNarzutyZyskT}) p->getNarzuty(n).setStawka(w.stawka);
        pozycje.push_back(p);
    }
    TPamiecKontenera m;
    Zapisz(d.k, m);
    TWermat2 k;
    Wczytaj(k, m);
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        SCOPED_TRACE(i);
        const Wlasne& w = wiersze[i];
        const TPozycja& z = *pozycje[i];
        TGrupa& g = *k.Grupy().Grupa(z.Grupa().Symbol() == "2" ? 2 : 1);
        TPozycja& p = *g.Pozycje().GetItem(z.Grupa().Pozycje().IndexOf(&z));
        EXPECT_EQ(p.Symbol2(), w.symbol2);
        EXPECT_EQ(p.NumSpec(), w.numSpec);
        EXPECT_EQ(p.NazwaJMWlasna(), w.jm);
        EXPECT_EQ(p.Opis(), w.opis);
        for (int n : {TPozycja::kNarzutyKoI, TPozycja::kNarzutyZyskT}) {
            EXPECT_EQ(p.NarzutyDoOdczytu(n).Zmienione(), w.stawka != 0) << n;
            if (w.stawka != 0) {
                EXPECT_EQ(p.NarzutyDoOdczytu(n).getStawka(), w.stawka) << n;
            }
        }
    }
}

// Streams built by hand in the layouts of the older versions: records without tags, no
// flags byte before version 2, groups without fixed amounts before version 9.
std::string StaraWersja(int wersja, bool zBlokami) {
    TPamiecKontenera m;
    BlkWriteHeader(m, "Wermat");
    BlkWriteWord(m, static_cast<std::uint16_t>(wersja));
    if (wersja >= 2) BlkWriteByte(m, zBlokami ? 8 : 0);
    for (const char* t : {"Budowa", "Zamawiajacy", "Adres", "Obiekt", "Roboty"}) BlkWriteStr(m, t);
    const std::int64_t poleBlokow = m.Position();
    BlkWriteInt(m, 0);
    BlkWriteInt(m, 1);
    BlkWriteInt(m, 0);
    for (int b : {2, 0, 1, 0}) BlkWriteByte(m, static_cast<std::uint8_t>(b));  // investor's kind
    BlkWriteBool(m, false);
    BlkWriteInt(m, 0);  // resources
    BlkWriteInt(m, 1);  // groups
    BlkWriteStr(m, "I");
    BlkWriteStr(m, "Roboty ziemne");
    BlkWriteSingle(m, -1);
    BlkWriteInt(m, 0);  // items
    if (wersja > 8) {
        BlkWriteExtended(m, 0);
        BlkWriteExtended(m, 0);
    }
    for (int poziom = 0; poziom < 2; ++poziom) {
        BlkWriteByte(m, 0);
        for (int i = 0; i < 3; ++i) BlkWriteSingle(m, 1);
        for (int i = 0; i < 18; ++i) BlkWriteStr(m, "");
        for (int i = 0; i < 7; ++i) BlkWriteSingle(m, i == 5 ? 0.08f : 0);
        for (int i = 0; i < 3; ++i) BlkWriteByte(m, 0);
        if (wersja >= 6) BlkWriteStr(m, "");
        if (wersja >= 2) {
            BlkWriteBool(m, false);
            BlkWriteExtended(m, 0);
        }
        if (wersja >= 7) {
            BlkWriteExtended(m, 0);
            BlkWriteExtended(m, 0);
        }
    }
    BlkWriteByte(m, 0);
    if (wersja >= 4) {
        BlkWriteWord(m, 0);
        BlkWriteWord(m, 0);
    }
    for (int i = 0; i < (wersja >= 8 ? 18 : 17); ++i) BlkWriteByte(m, 0);
    for (int i = 0; i < (wersja >= 5 ? 6 : 5); ++i) BlkWriteInt(m, 0);
    for (int i = 0; i < 6; ++i) BlkWriteStr(m, "");
    if (wersja == 0) BlkWriteStr(m, "");
    else BlkWriteInt(m, 0);
    const TDateTime data = 0;
    BlkWrite(m, &data, sizeof data);
    if (zBlokami) {
        const std::int64_t bloki = m.Position();
        m.SetPosition(poleBlokow);
        BlkWriteInt(m, static_cast<std::int32_t>(bloki));
        m.SetPosition(bloki);
        BlkBeginBlock(m, 103);
        BlkWriteByte(m, 2);  // sub-version 2: default precisions
        BlkWriteByte(m, 0);
        BlkWriteBool(m, true);
        BlkEndBlock(m);
        BlkWriteBlock(m, 1, 0);
        BlkBeginBlock(m, 306);
        BlkWriteStr(m, "Stary tekst");
        BlkEndBlock(m);
        BlkWriteBlock(m, 2, 0);
    }
    return Bajty(m);
}

TEST(Container, OlderVersionsAreRead) {
    for (int wersja : {9, 5, 1}) {
        SCOPED_TRACE(wersja);
        const bool zBlokami = wersja >= 2;
        TPamiecKontenera m;
        UstawBajty(m, StaraWersja(wersja, zBlokami));
        TWermat2 k;
        k.WczytajStrumien(m);
        EXPECT_EQ(k.Nazwy().getPole(TNazwyKoszt::kBudowa), "Budowa");
        EXPECT_EQ(k.getTypKosztorysu(), TWermat2::kInwestorski);
        ASSERT_EQ(k.Grupy().GetCount(), 1);
        EXPECT_EQ(k.Grupy().Grupa(1)->getNazwa(), "Roboty ziemne");
        EXPECT_EQ(k.ParamWydruku().KalkTypWydr, 1);
        EXPECT_EQ(k.getBezZaokraglen(), zBlokami);
        EXPECT_EQ(k.Grupy().Grupa(1)->TekstGrupy, zBlokami ? "Stary tekst" : "");
        EXPECT_EQ(k.getDokladnosc(1), 3);
    }
}

TEST(Container, ForeignAndNewerStreamsAreRefused) {
    Kosztorys d;
    TPamiecKontenera m;
    Zapisz(d.k, m);
    const std::string dobre = Bajty(m);

    std::string nowsza = dobre;
    nowsza[9 + 7] = 11;  // the version after the magic and the name "Wermat"
    std::string wydruk;
    {
        TPamiecKontenera w;
        BlkWriteHeader(w, "Wydruk");
        BlkWriteWord(w, 10);
        wydruk = Bajty(w);
    }
    struct Przypadek {
        std::string bajty;
        const char* komunikat;
    } przypadki[] = {
        {nowsza, "Nieprawidłowa wersja pliku !"},
        {wydruk, "Plik nie jest kosztorysem Luraxa !"},
        {"LURAX2001" + std::string("\x06wermat"), "Plik nie jest kosztorysem Luraxa !"},
        {std::string("ZIP") + std::string(20, '\0'), "Plik nie jest kosztorysem Luraxa !"},
    };
    for (const Przypadek& p : przypadki) {
        TPamiecKontenera s;
        UstawBajty(s, p.bajty);
        TWermat2 k;
        try {
            k.WczytajStrumien(s);
            ADD_FAILURE() << p.komunikat;
        } catch (const EWermatReadError& e) {
            EXPECT_EQ(e.Message(), FromUtf8(p.komunikat));
        }
    }
}

TEST(Container, DamagedStreamsGiveTheReadError) {
    StalyCzas czas;
    Kosztorys d;
    ZbudujPelny(d);
    TPamiecKontenera m;
    Zapisz(d.k, m);
    const std::string dobre = Bajty(m);

    // Cut anywhere: never a crash, always a read error (the head) or a damaged estimate.
    for (size_t dlugosc = 0; dlugosc < dobre.size(); dlugosc += 7) {
        TPamiecKontenera s;
        UstawBajty(s, dobre.substr(0, dlugosc));
        TWermat2 k;
        EXPECT_THROW(k.WczytajStrumien(s), EReadError) << dlugosc;
    }

    // A block end moved back into the middle of its content makes the next header unreadable.
    TPamiecKontenera s;
    TWermat2 k;
    std::string zle = dobre;
    const size_t blok306 = dobre.find(std::string("BLOCK\x32\x01", 7));
    ASSERT_NE(blok306, std::string::npos);
    zle[blok306 + 7] = static_cast<char>(zle[blok306 + 7] - 3);
    UstawBajty(s, zle);
    EXPECT_THROW(k.WczytajStrumien(s), EReadError);

    // With tolerant reading the same damage leaves what was read and marks the estimate.
    k.CzytanieTolerancyjne = true;
    s.SetPosition(0);
    EXPECT_NO_THROW(k.WczytajStrumien(s));
    EXPECT_TRUE(k.Uszkodzony);
    EXPECT_EQ(k.Grupy().GetCount(), 4);
}

// A block sequence that meets something other than a block before its end marker, or a
// tagged section that does not start where the untagged records end, is damage: reading on
// would silently drop what follows (sub-items, overhead sets) and change the totals.
TEST(Container, CutOffBlockSequencesAreRefused) {
    StalyCzas czas;
    Kosztorys d;
    ZbudujPelny(d);
    TPamiecKontenera m;
    Zapisz(d.k, m);
    const std::string dobre = Bajty(m);
    auto znacznik = [&](std::uint16_t id) {
        std::string naglowek = "BLOCK";
        naglowek.append(reinterpret_cast<const char*>(&id), 2);
        naglowek.append(4, '\0');  // end markers have length 0: their end is their own offset
        for (size_t p = dobre.find("BLOCK"); p != std::string::npos; p = dobre.find("BLOCK", p + 1)) {
            std::int32_t koniec;
            std::memcpy(&koniec, &dobre[p + 7], 4);
            if (dobre.compare(p, 7, naglowek, 0, 7) == 0 && koniec == static_cast<std::int32_t>(p + 11)) return p;
        }
        return std::string::npos;
    };
    // The offset of the tagged section: the one 32-bit field of the head that names the
    // first tagged block.
    auto poleBlokow = [&] {
        for (size_t p = 0; p + 4 < dobre.size(); ++p) {
            std::int32_t v;
            std::memcpy(&v, &dobre[p], 4);
            if (v > static_cast<std::int32_t>(p) && static_cast<size_t>(v) + 5 < dobre.size() &&
                dobre.compare(static_cast<size_t>(v), 5, "BLOCK") == 0)
                return p;
        }
        return std::string::npos;
    };
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> przypadki = {
        {"sub-items without 420", [&](std::string& b) { b.replace(znacznik(420), 5, "XXXXX"); }},
        {"tagged section without 2", [&](std::string& b) { b.replace(znacznik(2), 5, "XXXXX"); }},
        {"tagged section offset past its first block",
         [&](std::string& b) {
             std::int32_t v;
             std::memcpy(&v, &b[poleBlokow()], 4);
             std::int32_t koniec;
             std::memcpy(&koniec, &b[static_cast<size_t>(v) + 7], 4);
             std::memcpy(&b[poleBlokow()], &koniec, 4);
         }},
    };
    for (const auto& [opis, zepsuj] : przypadki) {
        SCOPED_TRACE(opis);
        std::string zle = dobre;
        zepsuj(zle);
        ASSERT_NE(zle, dobre);
        TPamiecKontenera s;
        UstawBajty(s, zle);
        TWermat2 k;
        try {
            k.WczytajStrumien(s);
            ADD_FAILURE();
        } catch (const EWermatReadError& e) {
            EXPECT_EQ(e.Message(), "Plik jest uszkodzony !");
        }
    }
}

// Reading the sub-items of a composite item is no change, not even a sub-item that carries
// its own indirect-cost rate: a bill-of-quantities estimate keeps its price levels "set"
// over a save and a fresh read, and the sub-item keeps its rate as its own.
TEST(Container, BillOfQuantitiesKeepsItsSetLevels) {
    Kosztorys d;
    TPozycja* scalona = d.Pozycja(2);
    scalona->setTyp(kTypScalona);
    TPozycja* pod = scalona->PozycjeScal().DodajNowa();
    pod->setNazwa("Podpozycja");
    pod->getNarzuty(TPozycja::kNarzutyKoI).setStawka(0.65f);
    d.k.setTrybPrzedmiar(true);
    d.k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
    d.k.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);
    TPamiecKontenera a, b;
    Zapisz(d.k, a);
    TWermat2 k;
    Wczytaj(k, a);
    ASSERT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->PozycjeScal().GetCount(), 1);
    EXPECT_TRUE(k.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_TRUE(k.PoziomyCenI().getStan(TPoziomyCen::kUstalone));
    EXPECT_FALSE(k.fZmieniony);
    Zapisz(k, b);
    TWermat2 k2;
    Wczytaj(k2, b);
    EXPECT_TRUE(k2.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_TRUE(k2.PoziomyCenI().getStan(TPoziomyCen::kUstalone));
    TWermatNarzuty& n = k2.Grupy().Grupa(1)->Pozycje().GetItem(1)->PozycjeScal().GetItem(1)->NarzutyDoOdczytu(0);
    EXPECT_TRUE(n.Zmienione());
    EXPECT_FLOAT_EQ(n.StawkaOdR(), 0.65f);
    EXPECT_FLOAT_EQ(n.StawkaOdS(), 0.65f);
}

// A damaged block 400 whose item kind is neither composite nor excavation is refused like
// any other damage: read as it was, the sub-items would vanish at the next save.
TEST(Container, SubItemBlockWithAnotherKindIsRefused) {
    Kosztorys d;
    TPozycja* scalona = d.Pozycja(2);
    scalona->setTyp(kTypScalona);
    scalona->PozycjeScal().DodajNowa()->setNazwa("Podpozycja");
    TPamiecKontenera m;
    Zapisz(d.k, m);
    std::string b = Bajty(m);
    // Block 400: header, version byte 7, the item reference (two 32-bit numbers), the kind.
    const size_t blok = b.find(std::string("BLOCK\x90\x01", 7));
    ASSERT_NE(blok, std::string::npos);
    const size_t rodzaj = blok + 11 + 1 + 8;
    ASSERT_EQ(b[rodzaj], static_cast<char>(kTypScalona));
    for (const char zly : {char{1}, char{2}, char{9}}) {
        b[rodzaj] = zly;
        TPamiecKontenera s;
        UstawBajty(s, b);
        TWermat2 k;
        try {
            k.WczytajStrumien(s);
            ADD_FAILURE() << int{zly};
        } catch (const EWermatReadError& e) {
            EXPECT_EQ(e.Message(), "Plik jest uszkodzony !");
        }
    }
}

// A per-item block that holds fewer entries than there are items raises the read error
// inside its bounds instead of reading the next block as names.
TEST(Container, ShortPerItemBlockStaysWithinItsBounds) {
    Kosztorys d;
    d.Pozycja(1)->setSymbol2("X");
    d.Pozycja(1)->setSymbol2("Y");
    TPamiecKontenera m;
    Zapisz(d.k, m);
    std::string b = Bajty(m);
    // Block 304 holds "\1X\1Y"; make it end after the first entry.
    const size_t blok = b.find(std::string("BLOCK\x30\x01", 7));
    ASSERT_NE(blok, std::string::npos);
    std::int32_t koniec;
    std::memcpy(&koniec, &b[blok + 7], 4);
    koniec -= 2;
    std::memcpy(&b[blok + 7], &koniec, 4);
    b.erase(static_cast<size_t>(koniec), 2);
    // The read fails in block 304, before the later blocks' (now stale) ends matter.
    TPamiecKontenera s;
    UstawBajty(s, b);
    TWermat2 k;
    EXPECT_THROW(k.WczytajStrumien(s), EReadError);
}

TEST(Container, UnknownBlocksAreSkipped) {
    Kosztorys d;
    d.Pozycja(1)->setNazwa("Po nieznanym");
    TPamiecKontenera m;
    Zapisz(d.k, m);
    std::string b = Bajty(m);
    // A block 999 with three bytes put in before block 305, and every later end moved on.
    const size_t blok = b.find(std::string("BLOCK\x31\x01", 7));
    ASSERT_NE(blok, std::string::npos);
    std::string nowy = "BLOCK" + std::string("\xE7\x03", 2);
    const std::int32_t koniecNowego = static_cast<std::int32_t>(blok + 14);
    nowy.append(reinterpret_cast<const char*>(&koniecNowego), 4);
    nowy += "abc";
    for (size_t p = b.find("BLOCK", blok); p != std::string::npos; p = b.find("BLOCK", p + 1)) {
        std::int32_t koniec;
        std::memcpy(&koniec, &b[p + 7], 4);
        koniec += 14;
        std::memcpy(&b[p + 7], &koniec, 4);
    }
    b.insert(blok, nowy);
    TPamiecKontenera s;
    UstawBajty(s, b);
    TWermat2 k;
    k.WczytajStrumien(s);
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->NazwaWlasna(), "Po nieznanym");
}

// The item lists of a resource and its variants hold an item once per use, in the order
// the uses are read (group by group, then the sub-items of the tagged section), whatever
// order they were made in; a read that fails part-way leaves every use it kept in its lists.
TEST(Container, ResourceItemListsFollowTheReadingOrder) {
    Kosztorys d;
    TGrupa* g2 = d.Grupa("2");
    TPozycja* a = d.Pozycja(1, g2);
    TPozycja* b = d.Pozycja(2);
    TPozycja* c = d.Pozycja(1);
    c->setTyp(kTypScalona);
    TPozycja* pod = c->PozycjeScal().DodajNowa();
    pod->setSJMnor("020");
    pod->setSJM("020");
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1000001", "020", "M");
    TSrCenaT* t1 = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10);
    TSrCenaT* t2 = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 12);
    TSrCenaI* i1 = s->CenyI().ZnajdzLubDodaj(false, false, 0, 10);
    pod->Srodki().Dodaj(*s, *t1, *i1, 3);
    a->Srodki().Dodaj(*s, *t2, *i1, 1);
    b->Srodki().Dodaj(*s, *t1, *i1, 1);
    b->Srodki().Dodaj(*s, *t2, *i1, 2);
    TPamiecKontenera m;
    Zapisz(d.k, m);

    TWermat2 k;
    Wczytaj(k, m);
    const TPozycja* ra = k.Grupy().Grupa(2)->Pozycje().GetItem(1);
    const TPozycja* rb = k.Grupy().Grupa(1)->Pozycje().GetItem(1);
    const TPozycja* rpod = k.Grupy().Grupa(1)->Pozycje().GetItem(2)->PozycjeScal().GetItem(1);
    auto lista = [](const TPozycjeRO& l) {
        std::vector<const TWermatObj*> w;
        for (int i = 1; i <= l.GetCount(); ++i) w.push_back(l.GetItem(i));
        return w;
    };
    ASSERT_EQ(k.Srodki().GetCount(), 1);
    const TSrodek* rs = k.Srodki().Srodek(1);
    using W = std::vector<const TWermatObj*>;
    EXPECT_EQ(lista(rs->Pozycje()), (W{rb, rb, ra, rpod}));
    EXPECT_EQ(lista(rs->CenyT().GetItem(1)->Pozycje()), (W{rb, rpod}));
    EXPECT_EQ(lista(rs->CenyT().GetItem(2)->Pozycje()), (W{rb, ra}));
    EXPECT_EQ(lista(rs->CenyI().GetItem(1)->Pozycje()), (W{rb, rb, ra, rpod}));
    EXPECT_EQ(rb->Srodki().GetItem(2)->CenaT(), rs->CenyT().GetItem(2));

    // Cut anywhere: each kept use stands in the three lists of what it points to.
    const std::string dobre = Bajty(m);
    for (size_t dlugosc = 0; dlugosc < dobre.size(); ++dlugosc) {
        TPamiecKontenera cz;
        UstawBajty(cz, dobre.substr(0, dlugosc));
        TWermat2 u;
        EXPECT_THROW(u.WczytajStrumien(cz), EReadError) << dlugosc;
        int uzyc = 0;
        std::function<void(const TPozycja&)> policz = [&](const TPozycja& p) {
            uzyc += p.Srodki().GetCount();
            for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i) policz(*p.PozycjeScal().GetItem(i));
        };
        for (int g = 1; g <= u.Grupy().GetCount(); ++g) {
            const TPozycje& poz = u.Grupy().Grupa(g)->Pozycje();
            for (int p = 1; p <= poz.GetCount(); ++p) policz(*poz.GetItem(p));
        }
        int wpisow = 0;
        for (int i = 1; i <= u.Srodki().GetCount(); ++i) wpisow += u.Srodki().Srodek(i)->Pozycje().GetCount();
        EXPECT_EQ(wpisow, uzyc) << dlugosc;
    }
}

// A resource with more price variants than the read counts in place (65 535) takes the
// read's other path for its counts; its uses still land in the right lists, in reading order,
// the investor variants found past every offer variant.
TEST(Container, UsesOfAResourceWithVeryManyVariantsAreLinked) {
    Kosztorys d;
    TPozycja* a = d.Pozycja(1);
    TPozycja* b = d.Pozycja(2);
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1000001", "020", "M");
    constexpr int kWariantow = 0xFFFF + 2;
    for (int i = 1; i < kWariantow; ++i) s->CenyT().TWermatLista::Add(std::make_unique<TSrCenaT>(s));
    TSrCenaT* ostatni = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 99);
    ASSERT_EQ(s->CenyT().GetCount(), kWariantow);
    TSrCenaI* i1 = s->CenyI().ZnajdzLubDodaj(false, false, 0, 10);
    TSrCenaI* i2 = s->CenyI().ZnajdzLubDodaj(false, false, 0, 12);
    a->Srodki().Dodaj(*s, *ostatni, *i2, 1);
    a->Srodki().Dodaj(*s, *s->CenyT().GetItem(1), *i1, 2);
    b->Srodki().Dodaj(*s, *s->CenyT().GetItem(1), *i2, 3);
    TPamiecKontenera m;
    Zapisz(d.k, m);

    TWermat2 k;
    Wczytaj(k, m);
    ASSERT_EQ(k.Srodki().GetCount(), 1);
    const TSrodek* rs = k.Srodki().Srodek(1);
    ASSERT_EQ(rs->CenyT().GetCount(), kWariantow);
    const TPozycja* ra = k.Grupy().Grupa(1)->Pozycje().GetItem(1);
    const TPozycja* rb = k.Grupy().Grupa(1)->Pozycje().GetItem(2);
    auto lista = [](const TPozycjeRO& l) {
        std::vector<const TWermatObj*> w;
        for (int i = 1; i <= l.GetCount(); ++i) w.push_back(l.GetItem(i));
        return w;
    };
    using W = std::vector<const TWermatObj*>;
    EXPECT_EQ(ra->Srodki().GetItem(1)->CenaT(), rs->CenyT().GetItem(kWariantow));
    EXPECT_EQ(ra->Srodki().GetItem(1)->CenaI(), rs->CenyI().GetItem(2));
    EXPECT_EQ(rb->Srodki().GetItem(1)->CenaT(), rs->CenyT().GetItem(1));
    EXPECT_EQ(lista(rs->Pozycje()), (W{ra, ra, rb}));
    EXPECT_EQ(lista(rs->CenyT().GetItem(kWariantow)->Pozycje()), (W{ra}));
    EXPECT_EQ(lista(rs->CenyT().GetItem(1)->Pozycje()), (W{ra, rb}));
    EXPECT_EQ(lista(rs->CenyT().GetItem(2)->Pozycje()), W{});
    EXPECT_EQ(lista(rs->CenyI().GetItem(1)->Pozycje()), (W{ra}));
    EXPECT_EQ(lista(rs->CenyI().GetItem(2)->Pozycje()), (W{ra, rb}));
}

// A block's window reads no further than the block, however its source reads: over memory
// straight from it, over any other stream through the stream. A window inside a window and
// the window around it agree on where they stand.
TEST(Container, BlockWindowsReadOnlyTheirBlock) {
    // Reads through the virtual calls only, as a file does.
    class Przekaz : public TStream {
    public:
        explicit Przekaz(TMemoryStream& m) : fM(m) {}
        std::int64_t Read(void* b, std::int64_t n) override { return fM.Read(b, n); }
        std::int64_t Write(const void* b, std::int64_t n) override { return fM.Write(b, n); }
        std::int64_t Seek(std::int64_t o, TSeekOrigin z) override { return fM.Seek(o, z); }

    private:
        TMemoryStream& fM;
    };
    TMemoryStream pamiec;
    const std::string bajty = "0123456789abcdef";
    UstawBajty(pamiec, bajty);
    Przekaz przekaz(pamiec);
    for (TStream* zrodlo : {static_cast<TStream*>(&pamiec), static_cast<TStream*>(&przekaz)}) {
        SCOPED_TRACE(zrodlo == &pamiec ? "pamiec" : "przekaz");
        zrodlo->SetPosition(2);
        TWidokBloku zewn(*zrodlo, 12);
        char b[8] = {};
        zewn.ReadBuffer(b, 2);
        EXPECT_EQ(std::string(b, 2), "23");
        {
            TWidokBloku wewn(zewn, 20);  // ends with the window around it
            EXPECT_EQ(wewn.Size(), 12);
            wewn.ReadBuffer(b, 3);
            EXPECT_EQ(std::string(b, 3), "456");
            EXPECT_EQ(zewn.Position(), 7);
            EXPECT_THROW(wewn.ReadBuffer(b, 6), EReadError);
        }
        zewn.SetPosition(8);
        zewn.ReadBuffer(b, 4);
        EXPECT_EQ(std::string(b, 4), "89ab");
        EXPECT_EQ(zewn.Position(), 12);
        EXPECT_THROW(zewn.ReadBuffer(b, 1), EReadError);
        zewn.SetPosition(11);
        EXPECT_EQ(zewn.Read(b, 4), 1);
    }
}

}  // namespace

namespace {

// Every use of the estimate, item by item (sub-items included), as the resource's name and
// the prices of its two variants: what a use's record must name, whatever the positions.
std::vector<std::string> OpisUzyc(const TWermat2& k) {
    std::vector<std::string> w;
    std::function<void(const TPozycja&)> opisz = [&](const TPozycja& p) {
        for (int i = 1; i <= p.Srodki().GetCount(); ++i) {
            const TPozSrodek& u = *p.Srodki().GetItem(i);
            w.push_back(u.Srodek()->Nazwa() + " T" + std::to_string(static_cast<double>(u.CenaT()->Cena())) + " I" +
                        std::to_string(static_cast<double>(u.CenaI()->Cena())));
        }
        for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i) opisz(*p.PozycjeScal().GetItem(i));
    };
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        const TPozycje& poz = k.Grupy().Grupa(g)->Pozycje();
        for (int p = 1; p <= poz.GetCount(); ++p) opisz(*poz.GetItem(p));
    }
    return w;
}

}  // namespace

// A write names each use's resource and variants by their positions, which uses keep from
// the last read or write while no resource or variant entered, left or moved in its list.
// After each kind of such change, on the estimate as built and as read back, the uses read
// from the next write still stand for the same resources at the same prices.
TEST(Container, UsesNameTheirResourceAndVariantsAfterTheirListsChange) {
    struct Przypadek {
        const char* nazwa;
        std::function<void(TWermat2&)> zmiana;
    };
    const auto material = [](TWermat2& k, const std::string& nazwa) {
        for (int i = 1; i <= k.Srodki().GetCount(); ++i)
            if (k.Srodki().Srodek(i)->Nazwa() == nazwa) return k.Srodki().Srodek(i);
        throw std::runtime_error("no resource " + nazwa);
    };
    const std::vector<Przypadek> przypadki = {
        {"resources sorted", [](TWermat2& k) { k.Srodki().Sortuj(); }},
        {"offer variants sorted after a price change",
         [&](TWermat2& k) {
             TSrodek* s = material(k, "M-b");
             s->CenyT().GetItem(1)->setCena(99);
             s->CenyT().Sortuj();
         }},
        {"a use moved off an investor variant, which goes",
         [&](TWermat2& k) {
             TSrodek* s = material(k, "M-b");
             TSrCenaI* stara = s->CenyI().GetItem(1);
             TPozSrodki& us = static_cast<TPozycja*>(stara->Pozycje().GetItem(1))->Srodki();
             for (int i = 1; i <= us.GetCount(); ++i)
                 if (us.GetItem(i)->CenaI() == stara)
                     us.GetItem(i)->setCenaI(*s->CenyI().ZnajdzLubDodaj(false, false, 0, 7));
         }},
        {"resources merged",
         [&](TWermat2& k) {
             TSrodek* a = material(k, "M-a");
             const TSrodek* z = material(k, "M-z");
             a->setSymbol(z->Symbol());
             a->setNazwa(z->Nazwa());
             k.Srodki().ScalWszystkie({});
         }},
        {"first resource's last item deleted", [](TWermat2& k) { k.Grupy().Grupa(1)->Pozycje().Usun(1); }},
        {"a resource and an offer variant moved within their lists",
         [&](TWermat2& k) {
             k.Srodki().Przesun(1, k.Srodki().GetCount());
             TSrodek* s = material(k, "M-k");
             s->CenyT().Przesun(s->CenyT().GetCount(), 1);
         }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Kosztorys d;
        // Resources added out of their sorted order, each with several variants.
        const std::vector<std::string> nazwy = {"M-z", "M-b", "M-k", "M-a"};
        for (int n = 0; n < 6; ++n) {
            TPozycja* poz = d.Pozycja(1 + n);
            for (int j = 0; j < 3; ++j) {
                const std::string& nazwa = nazwy[static_cast<std::size_t>((n + j) % 4)];
                TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "10" + std::to_string(nazwa[2]), "020", nazwa);
                TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10 + (n + j) % 3);
                TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, 0, 20 + n % 2 + j);
                poz->Srodki().Dodaj(*s, *t, *i, 1 + j);
            }
        }
        TPamiecKontenera m;
        Zapisz(d.k, m);  // the uses keep their positions
        TWermat2 odczytany;
        Wczytaj(odczytany, m);  // the read uses keep those they were read with
        for (TWermat2* k : {&d.k, &odczytany}) {
            p.zmiana(*k);
            const std::vector<std::string> oczekiwane = OpisUzyc(*k);
            TPamiecKontenera po;
            Zapisz(*k, po);
            TWermat2 z;
            Wczytaj(z, po);
            EXPECT_EQ(OpisUzyc(z), oczekiwane);
        }
    }
}

// A use keeps its variants' positions for the next write only while they fit the width it
// keeps them in; uses on variants far down a long list are named by looking them up, on the
// estimate as built, as read (its uses keep what they were read with) and written twice.
TEST(Container, UsesOnVariantsFarDownTheirListsAreNamedRight) {
    Kosztorys d;
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1000001", "020", "M");
    for (int i = 1; i <= 300; ++i) s->CenyT().ZnajdzLubDodaj(false, 0, 0, i);
    for (int i = 1; i <= 260; ++i) s->CenyI().ZnajdzLubDodaj(false, false, 0, 1000 + i);
    const std::vector<std::pair<int, int>> warianty = {{1, 1}, {255, 255}, {256, 2}, {3, 256}, {300, 260}};
    for (std::size_t n = 0; n < warianty.size(); ++n) {
        const auto [t, i] = warianty[n];
        d.Pozycja(static_cast<int>(n) + 1)->Srodki().Dodaj(*s, *s->CenyT().GetItem(t), *s->CenyI().GetItem(i), 1);
    }
    const std::vector<std::string> oczekiwane = OpisUzyc(d.k);
    TPamiecKontenera m1, m2;
    Zapisz(d.k, m1);
    Zapisz(d.k, m2);  // with the positions the first write kept
    for (TPamiecKontenera* m : {&m1, &m2}) {
        TWermat2 k;
        Wczytaj(k, *m);
        EXPECT_EQ(OpisUzyc(k), oczekiwane);
        for (int raz = 0; raz < 2; ++raz) {  // with the positions the read kept, then the write
            TPamiecKontenera po;
            Zapisz(k, po);
            TWermat2 z;
            Wczytaj(z, po);
            EXPECT_EQ(OpisUzyc(z), oczekiwane);
        }
    }
}
