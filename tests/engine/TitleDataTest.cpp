/*
 * Checks the estimate's title data and its print templates, mostly by writing them to memory
 * streams and reading them back. The title data are tried alone, inside an estimate that must hear
 * of their changes, and against a fake dictionary with company cards. The template tests use a
 * small builder that lays down the stored blocks one by one, so the reader meets input its own
 * writer did not produce, and the writer is compared with it byte for byte. Streams have to be
 * rewound between writing and reading, and block sequences close with an end marker.
 */
#include "engine/Wermat2.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

using namespace lurax;

namespace {

TEST(TitleData, NamesAndParties) {
    TNazwyKoszt n(nullptr);
    // The split starts switched on, and the name then comes from kRodzajRobot. With it off,
    // kProstaNazwa is used instead, without its trailing blanks: "Remont  " gives "Remont".
    EXPECT_TRUE(n.PodzialBudObRR());
    EXPECT_EQ(n.getNazwa(), "");
    n.setPole(TNazwyKoszt::kProstaNazwa, "Remont  ");
    n.setPole(TNazwyKoszt::kRodzajRobot, "Roboty");
    EXPECT_EQ(n.getNazwa(), "Roboty");
    n.setPodzialBudObRR(false);
    EXPECT_EQ(n.getNazwa(), "Remont");

    n.setPole(TNazwyKoszt::kZamawNazwa1, "A");
    n.setPole(TNazwyKoszt::kZamawAdres, "B");
    // The party's second name is empty here, yet its separator stays, so the address keeps its
    // place as the third line. Empty lines at the ends are dropped: the contractor below has only
    // a second name and gives plain "X".
    EXPECT_EQ(n.getFirma(7), "A\r\rB");
    n.setPole(TNazwyKoszt::kWykonNazwa2, "X");
    EXPECT_EQ(n.getFirma(10), "X");

    // Either kind of line break separates the lines. There are two location fields, so the third
    // line is lost, and reading back joins the two with \r\n whatever stood between them.
    n.setLokalizacja("linia 1\r\nlinia 2\nlinia 3");
    EXPECT_EQ(n.getPole(TNazwyKoszt::kLokaliz1), "linia 1");
    EXPECT_EQ(n.getPole(TNazwyKoszt::kLokaliz2), "linia 2");
    EXPECT_EQ(n.getLokalizacja(), "linia 1\r\nlinia 2");

    n.setPole(TNazwyKoszt::kBudowa, "Budowa");
    // kObiekt was not set, and the gap in the middle shows as "..." instead of being closed up.
    EXPECT_EQ(n.getOpis(100), "Budowa / ... / Roboty");
}

TEST(TitleData, ChangesReachTheEstimateAsTexts) {
    TWermat2 k;
    int zmiany = 0;
    k.OnChange = [&](TWermat2& w) {
        ++zmiany;
        // The kinds of change are a bit mask. Comparing the whole mask shows that no other kind
        // comes along with the text change.
        EXPECT_EQ(w.RodzajeZmian(), 1u << kZmianaTekstow);
    };
    // Set by hand, without a calculation, so that the check below can show that text changes leave
    // the results valid.
    k.fPoliczony = true;
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Hala");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Hala");
    k.Nazwy().setCPVsymbol("45000000-7");
    // Three calls but two notices: the second setPole brings the same text and is silent.
    EXPECT_EQ(zmiany, 2);
    EXPECT_TRUE(k.fPoliczony);

    TNazwyKoszt rowne(nullptr);
    rowne.Assign(k.Nazwy());
    // The address is kept to show that equal data do not even replace the object.
    TNazwyKoszt* przed = &k.Nazwy();
    k.setNazwy(rowne);  // equal title data are ignored
    EXPECT_EQ(&k.Nazwy(), przed);
    EXPECT_EQ(zmiany, 2);
    rowne.setKomentarz("inny");
    k.setNazwy(rowne);
    // Taking over different data gives one notice for the whole set, from 2 to 3.
    EXPECT_EQ(zmiany, 3);
    EXPECT_EQ(k.Nazwy().getKomentarz(), "inny");
}

TEST(TitleData, BlocksRoundTrip) {
    TNazwyKoszt n(nullptr);
    // Fields are numbered from 1 to kPola inclusive. The number inside each text makes swapped
    // fields show up.
    for (int i = 1; i <= TNazwyKoszt::kPola; ++i) n.setPole(i, "tekst " + std::to_string(i) + "  ");
    // Longer than the 59 characters the header record allows, so the same text shows that the
    // blocks keep it whole and the header cuts it.
    n.setPole(TNazwyKoszt::kBudowa, std::string(70, 'x'));
    n.setPole(TNazwyKoszt::kZamawNazwa1, "Gmina Łódź"_cp);
    n.setPodzialBudObRR(false);
    n.setKomentarz("komentarz");
    n.setCPVsymbol("45000000-7");
    n.setCPVnazwa("Roboty budowlane");

    TMemoryStream s;
    n.Zapisz101(s);
    n.Zapisz120(s);
    n.Zapisz121(s);
    // An empty block with id 1 ends the sequence; BlkReadBlocks below is given the same id to stop
    // at.
    BlkWriteBlock(s, 1, 0);
    s.SetPosition(0);
    TNazwyKoszt odczyt(nullptr);
    BlkReadBlocks(s, 1, [&](std::uint16_t id, std::int32_t) {
        if (id == 101) odczyt.Wczytaj101(s);
        if (id == 120) odczyt.Wczytaj120(s);
        if (id == 121) odczyt.Wczytaj121(s);
    });
    EXPECT_TRUE(odczyt.Rowne(n));
    EXPECT_EQ(odczyt.getPole(TNazwyKoszt::kBudowa).size(), 70u);

    // The header record keeps five texts, each cut to 59 characters.
    TMemoryStream h;
    n.setPodzialBudObRR(true);
    n.ZapiszNaglowek(h);
    h.SetPosition(0);
    TNazwyKoszt naglowek(nullptr);
    naglowek.WczytajNaglowek(h, 10);
    EXPECT_EQ(naglowek.getPole(TNazwyKoszt::kBudowa), std::string(59, 'x'));
    EXPECT_EQ(naglowek.getPole(TNazwyKoszt::kZamawNazwa1), "Gmina Łódź"_cp);
    EXPECT_EQ(naglowek.getPole(TNazwyKoszt::kZamawAdres), "tekst 9");
    EXPECT_EQ(naglowek.getPole(TNazwyKoszt::kObiekt), "tekst 3");
    EXPECT_EQ(naglowek.getPole(TNazwyKoszt::kRodzajRobot), "tekst 4");
    // n does hold a simple name, but with the split on it is not among the stored texts.
    EXPECT_EQ(naglowek.getPole(TNazwyKoszt::kProstaNazwa), "");
    // The reader must consume exactly the record, or whatever follows it in a stream would be read
    // from the wrong place.
    EXPECT_EQ(h.Position(), h.Size());

    // A record with another tag is refused.
    TMemoryStream zly;
    BlkWriteStr(zly, "$INNY$");
    zly.SetPosition(0);
    EXPECT_THROW(naglowek.WczytajNaglowek(zly, 10), EWermatReadError);
}

struct Slownik : ISlownikNazw {
    std::map<int, std::string> nazwy;
    std::int32_t karty[3] = {};
    std::vector<std::string> zapisy;
    // The count comes first because operator[] alone would add an empty entry for a missing
    // number.
    std::string Nazwa(std::string_view, int r) override { return nazwy.count(r) ? nazwy[r] : std::string(); }
    void KartyFirm(std::string_view, bool, std::int32_t& z, std::int32_t& w, std::int32_t& s) override {
        z = karty[0], w = karty[1], s = karty[2];
    }
    void ZapiszNazwe(std::string_view, int r, std::string_view n) override {
        zapisy.push_back(std::to_string(r) + ":" + std::string(n));
    }
    void ZapiszKarty(std::string_view, std::int32_t, std::int32_t, std::int32_t) override { zapisy.push_back("karty"); }
};

struct Karty : IKartyFirm {
    bool ZnajdzKarte(std::int32_t nr, TKartaFirmy& k) override {
        // For an unknown number k is left untouched.
        if (nr != 7) return false;
        k = {"Firma", "Sp. z o.o.", "ul. Długa 1"};
        return true;
    }
};

TEST(TitleData, Dictionary) {
    Slownik slownik;
    slownik.nazwy = {{1, "Osiedle"}, {2, "Kraków\r\nul. Krótka"}, {3, "Blok A"}};
    slownik.karty[0] = 7;   // the ordering party has a card
    slownik.karty[1] = 99;  // the contractor's card does not exist
    Karty karty;
    TNazwyKoszt n(nullptr);
    n.WczytajZeSlownika(slownik, karty);
    EXPECT_EQ(n.getPole(TNazwyKoszt::kBudowa), "Osiedle");
    EXPECT_EQ(n.getPole(TNazwyKoszt::kLokaliz2), "ul. Krótka");
    EXPECT_EQ(n.getFirma(7), "Firma\rSp. z o.o.\rul. Długa 1");
    // The contractor's missing card does not count as a difference, as the fields read from it
    // stayed empty too.
    EXPECT_TRUE(n.PorownajZeSlownikiem(slownik, karty));

    n.setPole(TNazwyKoszt::kObiekt, "Blok B");
    n.setPole(TNazwyKoszt::kZamawNazwa2, "S.A.");
    EXPECT_FALSE(n.PorownajZeSlownikiem(slownik, karty));
    EXPECT_TRUE(n.RozneObiekt);
    EXPECT_TRUE(n.RozneZamaw);
    EXPECT_FALSE(n.RozneWykon);
    EXPECT_FALSE(n.RozneBudowa);

    n.ZapiszDoSlownika(slownik, false);  // the dictionary has both names: only the cards
    EXPECT_EQ(slownik.zapisy, std::vector<std::string>{"karty"});
    n.ZapiszDoSlownika(slownik, true);
    // The list is not cleared between the calls: one entry from the call before and four from this
    // one.
    EXPECT_EQ(slownik.zapisy.size(), 5u);
}

// Block 200 as the print templates' own writers give it, built by hand: a header (212 with
// its name, an unused flag, the in-use flag and the side, or the older 210 without the unused
// flag), the mode (213) and the body (211).
struct Wzorce {
    TMemoryStream s;
    Wzorce& Naglowek(std::uint8_t typ, bool wUzyciu, bool tradycyjny, bool stary = false) {
        BlkBeginBlock(s, stary ? 210 : 212);
        BlkWriteByte(s, typ);
        BlkWriteStr(s, "#NOWY#");
        if (!stary) BlkWriteBool(s, false);
        BlkWriteBool(s, wUzyciu);
        BlkWriteBool(s, tradycyjny);
        BlkEndBlock(s);
        return *this;
    }
    Wzorce& Przedmiar() {
        BlkBeginBlock(s, 213);
        BlkWriteByte(s, 1);
        BlkWriteBool(s, true);
        BlkEndBlock(s);
        return *this;
    }
    Wzorce& Tresc(const char* t) {
        BlkWriteBlock(s, 211, static_cast<std::int32_t>(std::strlen(t)));
        BlkWrite(s, t, static_cast<std::int64_t>(std::strlen(t)));
        return *this;
    }
    // Rewinds the stream for the reader. The returned reference points into the builder, which
    // must outlive the reading. Without the marker the sequence simply breaks off.
    TMemoryStream& Koniec(bool zZnacznikiem = true) {
        if (zZnacznikiem) BlkWriteBlock(s, 290, 0);
        s.SetPosition(0);
        return s;
    }
};

std::string Tresc(TWermatSzablon& w) {
    // The body has no terminating zero, so the length comes from the stream.
    return std::string(static_cast<const char*>(w.Stream.Memory()), static_cast<size_t>(w.Stream.Size()));
}

TEST(PrintTemplates, ReadsTheStoredForm) {
    Wzorce w;
    w.Naglowek(3, true, false).Przedmiar().Tresc("przedmiar");
    w.Naglowek(2, true, true).Tresc("kalkulacja");
    w.Naglowek(1, false, true, true).Tresc("odrzucony");  // older header, not in use
    w.Naglowek(0, true, true, true).Tresc("tytul");
    TWermatSzablony sz(nullptr);
    sz.Wczytaj(w.Koniec());

    // Four templates were written and the one not in use is dropped, so "tytul" moves up to number
    // 3. Items count from 1.
    ASSERT_EQ(sz.GetCount(), 3);
    EXPECT_TRUE(sz.GetItem(1).Przedmiar);
    EXPECT_EQ(Tresc(sz.GetItem(1)), "przedmiar");
    EXPECT_EQ(Tresc(sz.GetItem(3)), "tytul");
    EXPECT_FALSE(sz.GetItem(2).Wlasny);
    // A bill-of-quantities template answers for either side; the others only for their own.
    EXPECT_EQ(sz.Znajdz(true, true, 3), &sz.GetItem(1));
    EXPECT_EQ(sz.Znajdz(true, false, 3), &sz.GetItem(1));
    EXPECT_EQ(sz.Znajdz(false, true, 2), &sz.GetItem(2));
    EXPECT_EQ(sz.Znajdz(false, false, 2), nullptr);
    // Type 1 was stored, but only in the discarded template.
    EXPECT_EQ(sz.Znajdz(false, true, 1), nullptr);
}

TEST(PrintTemplates, WritesTheStoredForm) {
    TWermatSzablony sz(nullptr);
    auto a = std::make_unique<TWermatSzablon>();
    a->Typ = 3;
    a->Przedmiar = true;
    a->Wlasny = true;
    // WriteBuffer leaves the stream at its end; the saved block must still hold the body from its
    // first byte.
    a->Stream.WriteBuffer("przedmiar", 9);
    sz.Dodaj(std::move(a));
    auto b = std::make_unique<TWermatSzablon>();
    b->Typ = 2;
    b->Tradycyjny = true;
    b->Stream.WriteBuffer("kalkulacja", 10);
    sz.Dodaj(std::move(b));
    TMemoryStream zapis;
    sz.Zapisz(zapis);

    Wzorce w;
    BlkBeginBlock(w.s, 200);
    w.Naglowek(3, true, false).Przedmiar().Tresc("przedmiar");
    w.Naglowek(2, true, true).Tresc("kalkulacja");
    BlkWriteBlock(w.s, 290, 0);
    BlkEndBlock(w.s);
    // Stops here on a size mismatch, so that memcmp does not read past the shorter buffer.
    ASSERT_EQ(zapis.Size(), w.s.Size());
    EXPECT_EQ(std::memcmp(zapis.Memory(), w.s.Memory(), static_cast<size_t>(zapis.Size())), 0);

    // Wczytaj expects to stand at the contents of block 200, so the header of that block is
    // stepped over.
    zapis.SetPosition(kBlkHeaderSize);
    TWermatSzablony odczyt(nullptr);
    odczyt.Wczytaj(zapis);
    sz.GetItem(1).Wlasny = false;  // what the set owns is not stored
    EXPECT_TRUE(odczyt.Rowne(sz));
}

TEST(PrintTemplates, DamagedSequencesAreRefused) {
    // A template is a header, an optional mode, then one body. Each case breaks that order. In the
    // last one the header is not in use, yet it still accounts for its one body, so a second is
    // refused like any other.
    const std::vector<std::pair<const char*, std::function<void(Wzorce&)>>> przypadki = {
        {"body before any header", [](Wzorce& w) { w.Tresc("x"); }},
        {"mode before any header", [](Wzorce& w) { w.Przedmiar(); }},
        {"second body", [](Wzorce& w) { w.Naglowek(1, true, true).Tresc("a").Tresc("b"); }},
        {"mode after the body", [](Wzorce& w) { w.Naglowek(1, true, true).Tresc("a").Przedmiar(); }},
        {"body after a discarded template", [](Wzorce& w) { w.Naglowek(1, false, true).Tresc("a").Tresc("b"); }},
    };
    for (const auto& [opis, buduj] : przypadki) {
        // The same error is expected with and without the end marker, so the damage has to be
        // noticed in either form.
        for (bool zZnacznikiem : {true, false}) {
            Wzorce w;
            buduj(w);
            TWermatSzablony sz(nullptr);
            try {
                sz.Wczytaj(w.Koniec(zZnacznikiem));
                // FAIL returns from the test at once, so a sequence that is wrongly accepted also
                // skips the remaining cases.
                FAIL() << opis;
            } catch (const EWermatReadError& e) {
                EXPECT_EQ(e.Message(), "Uszkodzony zapis wzorców wydruku"_cp) << opis;
            }
            // Holds also where a complete template came before the damage, as in "second body": a
            // refused read leaves no partial set.
            EXPECT_EQ(sz.GetCount(), 0) << opis;
        }
    }
    Wzorce bezKonca;  // a sound template, but the sequence never ends
    bezKonca.Naglowek(1, true, true).Tresc("a");
    TWermatSzablony sz(nullptr);
    EXPECT_THROW(sz.Wczytaj(bezKonca.Koniec(false)), EWermatReadError);
}

}  // namespace
