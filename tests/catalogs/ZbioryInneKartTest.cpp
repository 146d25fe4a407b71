// The dictionary of symbols and the contractor cards: kinds of symbols, the take-over of the
// older files at creation, the standard cards, role filters and short names.
#include "ZbioryInneFixture.h"

#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"

namespace lurax {
namespace {

using test::ZbioryInneTest;

// These tests cover two tables that fill themselves from an older file while they are being
// created. StaryPlik writes the older file, the new table is created beside it under another name,
// and its rows are compared as text built by SymboleSlownika or Karta. A take-over that fails
// shows a box, recorded by the fixture's prompter, and leaves the new table empty but usable. The
// other tests start from a fresh table and check symbol kinds, the two standard cards, role
// filters and searches.
std::vector<std::string> SymboleSlownika(TSlownikDBF& s) {
    std::vector<std::string> v;
    for (s.First(); !s.Eof(); s.Next()) v.push_back(s.PoleStr(TSlownikDBF::SYM) + "=" + s.PoleStr(TSlownikDBF::NAZ));
    return v;
}

TEST_F(ZbioryInneTest, DictionarySymbolsHaveKindsAndKeys) {
    TSlownikDBF s;
    EXPECT_EQ(s.PelnaNazwa(), dir / "dane/SLOWNIK1.DBF");
    Nowa(s);
    // One symbol of each kind, and two of none: "ABC X" has a letter other than A or B after the
    // blank, and "AB" is too short.
    for (const char* sym : {"ABC A", "ABC B", "ABC X", "ABCDE", "ABCDEFGH", "AB"}) {
        s.Append();
        s.UstawPoleStr(TSlownikDBF::SYM, sym);
        // The blanks around the name must be gone from what NazwaSymbolu returns below.
        s.UstawPoleStr(TSlownikDBF::NAZ, std::string("  Nazwa ") + sym + "  ");
        s.Post();
    }
    const struct {
        const char* sym;
        int rodzaj;
    } rodzaje[] = {{"ABC A", 1}, {"ABC B", 2}, {"ABC X", 0}, {"ABCDE", 3}, {"ABCDEFGH", 4}, {"AB", 0}};
    for (const auto& r : rodzaje) {
        // RodzajSymbolu and SymbolPodstawowy judge the record the table stands on, so each check
        // has to find its row first.
        ASSERT_TRUE(s.Locate("SYM", {TFieldValue(std::string(r.sym))}));
        EXPECT_EQ(s.RodzajSymbolu(), r.rodzaj) << r.sym;
    }
    ASSERT_TRUE(s.Locate("SYM", {TFieldValue(std::string("ABC B"))}));
    EXPECT_EQ(s.SymbolPodstawowy(), "ABC");

    // The symbol of each kind is cut from the full one: three characters with " A" or " B" added,
    // the first five, or all eight. Kind 0 has no symbol and gives an empty text.
    EXPECT_EQ(TSlownikDBF::SymbolRodzaju(1, "ABCDEFGH"), "ABC A");
    EXPECT_EQ(TSlownikDBF::SymbolRodzaju(2, "ABCDEFGH"), "ABC B");
    EXPECT_EQ(TSlownikDBF::SymbolRodzaju(3, "ABCDEFGH"), "ABCDE");
    EXPECT_EQ(TSlownikDBF::SymbolRodzaju(4, "ABCDEFGH"), "ABCDEFGH");
    EXPECT_EQ(TSlownikDBF::SymbolRodzaju(0, "ABCDEFGH"), "");

    // The name is looked up under the symbol of the asked kind, so "ABCDEFGH" with kind 1 finds
    // the row "ABC A". A symbol without such a row gives an empty name, not an error.
    EXPECT_EQ(s.NazwaSymbolu("ABCDEFGH", 1), "Nazwa ABC A");
    EXPECT_EQ(s.NazwaSymbolu("ABCDEFGH", 3), "Nazwa ABCDE");
    EXPECT_EQ(s.NazwaSymbolu("ABCDEFGH", 4), "Nazwa ABCDEFGH");
    EXPECT_EQ(s.NazwaSymbolu("XYZ", 1), "");
    // Nothing can be found for kind 0, even though rows beginning with "ABC" exist.
    EXPECT_FALSE(s.ZnajdzRodzaj(0, "ABC"));
    EXPECT_FALSE(s.ZnajdzRodzaj(4, "ABCDEFG"));  // the whole symbol, not its beginning
}

TEST_F(ZbioryInneTest, NewDictionaryTakesOverTheOlderOne) {
    // "ABC C" is taken over as "ABC A" but keeps its own description. The symbols are written out
    // of order, while the new table lists them in symbol order.
    const std::vector<std::string> stare = {"ABCDE", "ABC C", "ABC D", "ABCDEFGH", "AB DE", "XYZ"};
    StaryPlik(dir / "dane/SLOWNIK.DBF", {dbase::CharField("SYM", 8), dbase::CharField("NAZ", 59)},
              static_cast<int>(stare.size()), [&](dbase::Record& r, int i) {
                  r.SetString(0, stare[static_cast<std::size_t>(i)]);
                  r.SetString(1, "Opis " + stare[static_cast<std::size_t>(i)]);
              });
    TSlownikDBF s;
    s.OtworzLubUtworz(true);
    // Five characters without a blank fourth pass ("AB DE" too); "ABC D", eight and three do not.
    EXPECT_EQ(SymboleSlownika(s),
              (std::vector<std::string>{"AB DE=Opis AB DE", "ABC A=Opis ABC C", "ABCDE=Opis ABCDE"}));
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(ZbioryInneTest, FailedTakeOverOfTheOlderDictionaryIsShownAndLeavesTheNewTable) {
    // The older file lacks NAZ, so the take-over stops on a missing field.
    StaryPlik(dir / "dane/SLOWNIK.DBF", {dbase::CharField("SYM", 8)}, 1,
              [](dbase::Record& r, int) { r.SetString(0, "ABCDE"); });
    TSlownikDBF s;
    s.OtworzLubUtworz(true);
    // A fatal check, because the lines after it read the first box and must not run on an empty
    // list.
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd konwersji"_cp);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the message and leaves its end open.
    EXPECT_EQ(prompter.boxes[0].text.rfind("Podczas konwersji ze starego zbioru SLOWNIK wystąpił błąd:\r"_cp +
                                               "EZbioryBrakPola - TSlownikOldDBF - ",
                                           0),
              0u)
        << prompter.boxes[0].text;
    // The error goes no further than the box: the caller gets an open table without records.
    EXPECT_TRUE(s.Active());
    EXPECT_EQ(s.RecordCount(), 0);
}

// ---------------------------------------------------------------- cards

std::string Karta(TKartDBF& k, const char* snf) {
    // Leaves the table standing on the card, which callers use to read its ID afterwards. The
    // check is not fatal, since fatal checks of the test library work only in functions that
    // return nothing.
    EXPECT_TRUE(k.ZnajdzSkrot(snf)) << snf;
    std::string t;
    // The order of these 18 fields is the order of the values in `oczekiwana`; a change here means
    // rewriting all three expected texts.
    for (int n :
         {TKartDBF::ID, TKartDBF::SNF, TKartDBF::Nazwa1, TKartDBF::Nazwa2, TKartDBF::Adres, TKartDBF::Kod,
          TKartDBF::Miasto, TKartDBF::NIP, TKartDBF::Tel1, TKartDBF::Fax, TKartDBF::BankNaz, TKartDBF::BankNrKon,
          TKartDBF::Osoby, TKartDBF::AdresDK, TKartDBF::Uwagi, TKartDBF::Zamaw, TKartDBF::Wykon, TKartDBF::Sporz})
        t += k.PoleStr(n) + "|";
    return t;
}

using Pola = std::vector<dbase::FieldDescriptor>;
using Wartosci = std::vector<std::pair<const char*, const char*>>;

// One older layout with the values written to both of its cards. The short name is missing from
// `wartosci` because the test sets it for each card; every other name listed there must be a field
// of `pola`.
struct TUkladKart {
    const char* nazwa;
    Pola pola;
    Wartosci wartosci;
    std::string oczekiwana;  // the card "SNF1" as Karta() shows it
};

std::vector<TUkladKart> UkladyKart() {
    using dbase::CharField;
    using dbase::MemoField;
    Pola p1, p2, p3;
    // Layout 1 has no ID. FIRMA and PNF2 become the two names, while the street and the town are
    // joined in Adres, so that Kod and Miasto stay empty.
    for (const char* n : {"FIRMA", "PNF2", "PNF3", "PNF4", "NB", "NK"}) p1.push_back(CharField(n, 55));
    for (auto [n, w] : {std::pair{"NIP", 13}, {"SNF", 18}, {"MIASTO", 18}, {"TEL", 18}, {"FAX", 18}})
        p1.push_back(CharField(n, w));
    for (const char* n : {"ADRESDK1", "ADRESDK2", "ADRESDK3"}) p1.push_back(CharField(n, 55));
    p1.push_back(MemoField("UWAGI"));
    // Layout 2 holds postcode and town in one field. It is not split: "00-001 Lodz" is added to
    // Adres after the street.
    for (auto [n, w] : {std::pair{"SNF", 18},
                        {"Nazwa1", 55},
                        {"Nazwa2", 55},
                        {"Adres", 55},
                        {"KodMiasto", 55},
                        {"NIP", 20},
                        {"TEL", 20},
                        {"Kontakt", 30},
                        {"FAX", 20},
                        {"BankNaz", 55},
                        {"BankNrKon", 55}})
        p2.push_back(CharField(n, w));
    p2.push_back(MemoField("Uwagi"));
    for (const char* n : {"AdresDK1", "AdresDK2", "AdresDK3"}) p2.push_back(CharField(n, 55));
    // Layout 3 has its own ID, Kod and Miasto, which pass unchanged into the fields of the same
    // name.
    p3.push_back(dbase::NumField("ID", 8, 0));
    for (auto [n, w] : {std::pair{"SNF", 18},
                        {"Nazwa1", 100},
                        {"Nazwa2", 100},
                        {"Adres", 55},
                        {"Kod", 6},
                        {"Miasto", 55},
                        {"NIP", 13},
                        {"TEL", 50},
                        {"Kontakt", 30},
                        {"FAX", 50},
                        {"BankNaz", 55},
                        {"BankNrKon", 55}})
        p3.push_back(CharField(n, w));
    p3.push_back(MemoField("Uwagi"));
    for (const char* n : {"AdresDK1", "AdresDK2", "AdresDK3"}) p3.push_back(CharField(n, 55));
    // The three AdresDK lines are always joined with line breaks, even when empty: "b1", "" and
    // "b3" give a blank line in the middle, and "c1" alone ends in two breaks. None of the layouts
    // has role fields, so every card taken over receives all three roles, Z, W and S.
    return {
        {"layout 1",
         p1,
         {{"FIRMA", "Firma A"},
          {"PNF2", "Oddzial"},
          {"PNF3", "ul. Polna 1"},
          {"PNF4", "Krakow"},
          {"NB", "Bank"},
          {"NK", "123"},
          {"NIP", "111"},
          {"MIASTO", "Krakow"},
          {"TEL", "12 1"},
          {"FAX", "12 2"},
          {"ADRESDK1", "a1"},
          {"ADRESDK2", "a2"},
          {"ADRESDK3", "a3"},
          {"UWAGI", "uwagi"}},
         "1|SNF1|Firma A|Oddzial|ul. Polna 1 Krakow|||111|12 1|12 2|Bank|123||a1\r\na2\r\na3|uwagi|Z|W|S|"},
        {"layout 2",
         p2,
         {{"Nazwa1", "Firma B"},
          {"Nazwa2", "Dzial"},
          {"Adres", "ul. Lesna 2"},
          {"KodMiasto", "00-001 Lodz"},
          {"NIP", "222"},
          {"TEL", "42 1"},
          {"Kontakt", "Jan"},
          {"FAX", "42 2"},
          {"BankNaz", "Bank"},
          {"BankNrKon", "456"},
          {"Uwagi", "u"},
          {"AdresDK1", "b1"},
          {"AdresDK2", ""},
          {"AdresDK3", "b3"}},
         "1|SNF1|Firma B|Dzial|ul. Lesna 2 00-001 Lodz|||222|42 1|42 2|Bank|456|Jan|b1\r\n\r\nb3|u|Z|W|S|"},
        {"layout 3",
         p3,
         {{"ID", "17"},
          {"Nazwa1", "Firma C"},
          {"Adres", "ul. Krotka 3"},
          {"Kod", "00-002"},
          {"Miasto", "Gdansk"},
          {"NIP", "333"},
          {"TEL", "58 1"},
          {"Kontakt", "Ewa"},
          {"FAX", "58 2"},
          {"BankNaz", "Bank"},
          {"BankNrKon", "789"},
          {"AdresDK1", "c1"}},
         "17|SNF1|Firma C||ul. Krotka 3|00-002|Gdansk|333|58 1|58 2|Bank|789|Ewa|c1\r\n\r\n||Z|W|S|"},
    };
}

TEST_F(ZbioryInneTest, NewCardsTakeOverTheOlderCardsOfEachLayout) {
    for (const auto& u : UkladyKart()) {
        SCOPED_TRACE(u.nazwa);
        // Both the older and the new table go, with memo and index, so that each layout is taken
        // over into a table created afresh.
        for (const char* ext : {"KART.DBF", "KART.DBT", "KART1.DBF", "KART1.DBT", "KART1.MDX"})
            std::filesystem::remove(dir / (std::string("wsp/") + ext));
        StaryPlik(dir / "wsp/KART.DBF", u.pola, 2, [&](dbase::Record& r, int i) {
            const int snf = r.Owner().FieldIndex("SNF");
            r.SetString(snf, "SNF" + std::to_string(i + 1));
            for (const auto& [pole, wartosc] : u.wartosci) r.SetString(r.Owner().FieldIndex(pole), wartosc);
            // Has to follow the loop above, which gives both cards the same values: without it the
            // second card of layout 3 would carry 17 as well.
            if (i == 1 && r.Owner().FieldIndex("ID") >= 0) r.SetString(r.Owner().FieldIndex("ID"), "30");
        });
        TKartDBF k;
        k.UtworzZbior();
        EXPECT_TRUE(prompter.boxes.empty());
        k.Aktywuj();
        EXPECT_EQ(k.RecordCount(), 2);
        EXPECT_EQ(Karta(k, "SNF1"), u.oczekiwana);
        // Cards without an ID are numbered from 1 in file order, giving 1 and 2; layout 3 keeps
        // its 17 and 30.
        EXPECT_EQ(k.PoleInt(TKartDBF::ID), u.oczekiwana.substr(0, 2) == "17" ? 17 : 1);
        ASSERT_TRUE(k.ZnajdzSkrot("SNF2"));
        EXPECT_EQ(k.PoleInt(TKartDBF::ID), u.oczekiwana.substr(0, 2) == "17" ? 30 : 2);
    }
}

TEST_F(ZbioryInneTest, OlderCardsOfAnUnknownLayoutAreReported) {
    // SNF occurs in all three known layouts, but together with NAZWA alone it matches none of
    // them.
    StaryPlik(dir / "wsp/KART.DBF", {dbase::CharField("SNF", 18), dbase::CharField("NAZWA", 40)}, 1,
              [](dbase::Record& r, int) { r.SetString(0, "X"); });
    TKartDBF k;
    k.UtworzZbior();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd konwersji"_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Podczas konwersji ze starego zbioru KART wystąpił błąd:\r"_cp +
                                          "EZbioryStruktura - Nieznana struktura zbioru:\r" + (dir / "wsp/KART.DBF"));
    // The new file was still created, so it opens normally and is merely empty.
    k.Aktywuj();
    EXPECT_EQ(k.RecordCount(), 0);
}

TEST_F(ZbioryInneTest, StandardCardsAreAddedRenamedOrRefreshed) {
    TKartDBF k;
    EXPECT_EQ(k.PelnaNazwa(), dir / "wsp/KART1.DBF");
    Nowa(k);
    // A card under the older short name of the second standard card, and a first standard
    // card that already has the office address.
    const auto dodaj = [&](int id, const char* snf, const std::string& adresDK) {
        k.Append();
        k.UstawPoleInt(TKartDBF::ID, id);
        k.UstawPoleStr(TKartDBF::SNF, snf);
        k.UstawPoleStr(TKartDBF::Nazwa1, "Moja nazwa");
        k.UstawPoleStr(TKartDBF::AdresDK, adresDK);
        k.Post();
    };
    // Found under its older short name, this card is renamed and refilled but keeps ID 5. It
    // starts without roles and ends with all three.
    dodaj(5, kStarySkrotKartyWzorcowej, "");
    dodaj(9, kSkrotKartyDostawcy, "Biuro:\r\nul. Przykładowa 12\r\n"_cp);
    k.UzupelnijZbior();
    // Both cards were recognised, so no second copy of either was added.
    EXPECT_EQ(k.RecordCount(), 2);
    ASSERT_TRUE(k.ZnajdzSkrot(kSkrotKartyWzorcowej));
    EXPECT_EQ(k.PoleInt(TKartDBF::ID), 5);
    EXPECT_EQ(k.PoleStr(TKartDBF::Nazwa1), "Firma Wzorcowa");
    EXPECT_EQ(k.PoleStr(TKartDBF::Zamaw) + k.PoleStr(TKartDBF::Wykon) + k.PoleStr(TKartDBF::Sporz), "ZWS");
    // The search also leaves the table on this card, which is the one the Edit below changes.
    ASSERT_TRUE(k.ZnajdzSkrot(kSkrotKartyDostawcy));
    EXPECT_EQ(k.PoleStr(TKartDBF::Nazwa1), "Moja nazwa");  // the address marker is there: kept

    // Without the marker the first card is refilled; a missing one gets the next number.
    k.Edit();
    k.UstawPoleStr(TKartDBF::AdresDK, "ul. Inna 1");
    k.Post();
    k.UzupelnijZbior();
    ASSERT_TRUE(k.ZnajdzSkrot(kSkrotKartyDostawcy));
    EXPECT_EQ(k.PoleStr(TKartDBF::Nazwa1), "Dostawca Programu Sp. z o.o.");
    EXPECT_EQ(k.PoleInt(TKartDBF::ID), 9);
    // Deletes the card found just above. The highest ID left is then 5, so the card added again
    // gets 6 and not its former 9.
    k.Delete();
    k.UzupelnijZbior();
    ASSERT_TRUE(k.ZnajdzSkrot(kSkrotKartyDostawcy));
    EXPECT_EQ(k.PoleInt(TKartDBF::ID), 6);
    EXPECT_EQ(k.RecordCount(), 2);
}

TEST_F(ZbioryInneTest, CardsAreFilteredByRoleAndFoundByShortName) {
    TKartDBF k;
    Nowa(k);
    const struct {
        const char *snf, *z, *w, *s;
    } karty[] = {{"ZAM", "Z", "", ""}, {"WYK", "", "W", ""}, {"WSZYSCY", "Z", "W", "S"}};
    for (const auto& c : karty) {
        k.Append();
        k.UstawPoleStr(TKartDBF::SNF, c.snf);
        k.UstawPoleStr(TKartDBF::Zamaw, c.z);
        k.UstawPoleStr(TKartDBF::Wykon, c.w);
        k.UstawPoleStr(TKartDBF::Sporz, c.s);
        k.Post();
    }
    // Roles 1, 2 and 3 select by Zamaw, Wykon and Sporz; the card WSZYSCY has all of them and is
    // counted each time. Any other number, tried here as 0 and 7, must also remove the filter set
    // by the role before it.
    for (auto [rola, ile] : {std::pair{1, 2}, {2, 2}, {3, 1}, {0, 3}, {7, 3}}) {
        k.Filtr(rola);
        EXPECT_EQ(k.RecordCount(), ile) << rola;
        // With these cards every real role hides at least one, so a count of 3 means that no
        // filter is on.
        EXPECT_EQ(k.Filtered, ile != 3) << rola;
    }
    // Role 3 leaves only WSZYSCY visible, so WYK could not be found while the filter stays on.
    k.Filtr(3);
    EXPECT_TRUE(k.ZnajdzSkrot("WYK"));  // the search drops the filter
    EXPECT_FALSE(k.Filtered);
    // A short name must match as a whole, and a blank one finds nothing.
    EXPECT_FALSE(k.ZnajdzSkrot("WY"));
    EXPECT_FALSE(k.ZnajdzSkrot("  "));
}

}  // namespace
}  // namespace lurax
