// The smaller server data sets against the reference service and its sample catalogue:
// recent estimates, the symbol dictionary, firm cards, documents, scaffolding rules, norm
// descriptions, CPV codes and print templates.
#include "catalogs/KnrOpis.h"
#include "catalogs/zbCpv.h"
#include "catalogs/zbInne.h"
#include "catalogs/zbOpis.h"
#include "catalogs/zbRuszt.h"
#include "catalogs/zbWydruki.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Tekst.h"
#include "net/net_Store.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Runs the smaller data sets through their usual cycle: open, choose a mode or kind, find a row,
// then read fields or derived values from the row they stand on. Tests built on this class work
// with the fixture's service and depend on the rows of its sample catalogue; those written with
// plain TEST check pure text and stream functions without it. Many checks rely on the current
// record, so the order of calls inside a test matters. Kolumna and Blocks are helpers that collect
// a column and build raw stream bytes.
class ZbInneServiceTest : public test::ZbServiceFixture {};

// ---------------------------------------------------------------- recent estimates

TEST(ZbOstatnieTest, DescriptionsOfRecentEstimates) {
    // Opisany selects the three-part description; without it, as in plain below, the name alone is
    // used. Obiekt is left empty to show that the part is still printed.
    TNetLurFileObj split;
    split.Opisany = true;
    split.Budowa = "Szkoła podstawowa nr 12 w Krakowie"_cp;
    split.Obiekt = "";
    split.Nazwa = "Roboty dachowe";
    TNetLurFileObj plain;
    plain.Nazwa = "Garaż\r\nblaszany"_cp;
    EXPECT_EQ(
        TZbOstatnie::OpisOstatniego(split, true),
        "- budowa: \"Szkoła podstawowa nr 12 w Krakowie\"\r- obiekt: \"\"\r- rodzaj robót: \"Roboty dachowe\""_cp);
    EXPECT_EQ(TZbOstatnie::OpisOstatniego(plain, true), "  \"Garaż\r\nblaszany\""_cp);
    // One line: each part but the last cut to 27 characters, an empty part shown as "...".
    EXPECT_EQ(TZbOstatnie::OpisOstatniego(split, false), "Szkoła podstawowa nr 12 ... / ... / Roboty dachowe"_cp);
    // On one line the carriage return and the line feed each become a blank, which is why two
    // blanks stand between the words.
    EXPECT_EQ(TZbOstatnie::OpisOstatniego(plain, false), "Garaż  blaszany"_cp);
    plain.Nazwa = std::string(100, 'x');
    // An undivided name has a limit of 80 characters for the whole line, not the 27 used for the
    // parts.
    EXPECT_EQ(TZbOstatnie::OpisOstatniego(plain, false).size(), 80u);
}

TEST_F(ZbInneServiceTest, RecentEstimatesComeFromTheStore) {
    TNetLurMemStream s("ZLY00001");
    // The stored bytes are no estimate, so the entry must still be listed, with an empty
    // description.
    const std::string bytes = "to nie jest kosztorys";
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s.SaveFile(true, false);

    TZbOstatnie ostatnie;
    // The old entry must be gone afterwards: the list is replaced, not appended to.
    std::vector<std::string> lines{"stale"};
    ostatnie.PobierzListe(lines, true);
    ASSERT_EQ(lines.size(), 1u);
    // The number and two blanks are followed by the multi-line form of an empty name, which itself
    // starts with two blanks before the quotes; that makes four. The one-line form below adds
    // nothing after the first two.
    EXPECT_EQ(lines[0], "ZLY-00-001    \"\"");
    ostatnie.PobierzListe(lines, false);
    EXPECT_EQ(lines, std::vector<std::string>{"ZLY-00-001  "});

    // The same list as a data set: the service answers it only for the user's own rows, and
    // a later opening shows at once (no cached answer of the earlier list).
    ostatnie.Open();
    ASSERT_EQ(ostatnie.RecordCount(), 1);
    EXPECT_EQ(TrimRight(ostatnie.PoleStr(1)), "ZLY00001");
    TNetLurMemStream drugi("ZLY00002");
    drugi.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    drugi.SaveFile(true, false);
    ostatnie.Close();
    ostatnie.Open();
    EXPECT_EQ(ostatnie.RecordCount(), 2);
}

// ---------------------------------------------------------------- dictionary

TEST(ZbSlownikTest, KeysOfTheKinds) {
    // Kinds 1 and 2 share the first three characters and differ in the added letter, kind 3 takes
    // five characters and kind 4 the whole symbol. An unknown kind gives an empty key.
    EXPECT_EQ(TZbSlownik::KluczSlownika(1, "ABC12345"), "ABC A");
    EXPECT_EQ(TZbSlownik::KluczSlownika(2, "ABC12345"), "ABC B");
    EXPECT_EQ(TZbSlownik::KluczSlownika(3, "ABC12345"), "ABC12");
    EXPECT_EQ(TZbSlownik::KluczSlownika(4, "ABC12345"), "ABC12345");
    EXPECT_EQ(TZbSlownik::KluczSlownika(5, "ABC12345"), "");
    EXPECT_EQ(TZbSlownik::BrakNazwy(), "..........");
}

TEST_F(ZbInneServiceTest, DictionaryNamesAndCardsOfTheRecordItStandsOn) {
    TZbSlownik slownik;
    slownik.Open();
    // The three rows are the keys ABC A, ABC B and ABC12 found below. There is none for the whole
    // symbol ABC12345, which is why its name for kind 4 comes back empty.
    EXPECT_EQ(slownik.RecordCount(), 3);

    ASSERT_TRUE(slownik.FindKey({"ABC A"}));
    // The kind is worked out from the key of the current record, so it follows each FindKey.
    EXPECT_EQ(slownik.RodzajSymbolu(), 1);
    EXPECT_TRUE(slownik.JestNaSymbolu(1, "ABC12345"));
    EXPECT_FALSE(slownik.JestNaSymbolu(3, "ABC12345"));
    EXPECT_EQ(slownik.NazwaSymbolu("ABC12345", 1), "Budynek mieszkalny przy ul. Przykładowej 1"_cp);
    EXPECT_EQ(slownik.NazwaSymbolu("ABC12345", 4), "");
    // Starting from -1 proves that the call writes all three numbers, since 0 is itself an answer
    // and means no card.
    std::int64_t z = -1, w = -1, s = -1;
    slownik.KartyFirm("ABC12345", true, z, w, s);
    EXPECT_EQ(std::vector<std::int64_t>({z, w, s}), std::vector<std::int64_t>({1, 2, 2}));
    // Without the shorter keys only the whole symbol's key counts.
    slownik.KartyFirm("ABC12345", false, z, w, s);
    EXPECT_EQ(std::vector<std::int64_t>({z, w, s}), std::vector<std::int64_t>({0, 0, 0}));

    ASSERT_TRUE(slownik.FindKey({"ABC B"}));
    EXPECT_EQ(slownik.RodzajSymbolu(), 2);
    ASSERT_TRUE(slownik.FindKey({"ABC12"}));
    EXPECT_EQ(slownik.RodzajSymbolu(), 3);
    // Kind 3 cuts ABC12999 to ABC12, so symbols that differ after the fifth character share this
    // name.
    EXPECT_EQ(slownik.NazwaSymbolu("ABC12999", 3), "Klatka schodowa A");

    // Deleting another key leaves the record; the server keeps its rows either way.
    slownik.UsunSymbol(1, "ABC12345");
    EXPECT_EQ(slownik.RodzajSymbolu(), 3);
    slownik.UsunSymbol(3, "ABC12345");
    EXPECT_EQ(slownik.RecordCount(), 3);
}

// ---------------------------------------------------------------- cards and documents

std::vector<std::string> Kolumna(TZbior& z, const char* field) {
    // Rows come out in the current order and under the current filter, so the result shows both.
    // The walk ends at Eof, and a caller that needs a certain record must find it again.
    std::vector<std::string> out;
    for (z.First(); !z.Eof(); z.Next()) out.push_back(z.FieldByName(field).AsString());
    return out;
}

TEST_F(ZbInneServiceTest, CardsByKindModeAndNumber) {
    TZbKart karty;
    const long long before = Queries();
    EXPECT_FALSE(karty.ZnajdzKarte(0));
    // Number 0 is answered without asking the service, even though the set has not been opened
    // yet.
    EXPECT_EQ(Queries(), before);
    int events = 0;
    karty.OnZmianaTrybu() = [&](TDataSet&) { ++events; };

    karty.Open();
    EXPECT_EQ(Kolumna(karty, "ID"), (std::vector<std::string>{"1", "2", "3"}));
    karty.UstawRodzaj(TZbKart::kZamawiajacy);
    EXPECT_EQ(Kolumna(karty, "SNF"), std::vector<std::string>{"INWESTOR"});
    karty.UstawRodzaj(TZbKart::kWykonawcy);
    EXPECT_EQ(Kolumna(karty, "SNF"), std::vector<std::string>{"WYKONAWCA"});
    karty.UstawRodzaj(TZbKart::kSporzadzajacy);
    // The same card as for the contractors: one card can belong to several kinds.
    EXPECT_EQ(Kolumna(karty, "SNF"), std::vector<std::string>{"WYKONAWCA"});

    karty.UstawRodzaj(TZbKart::kWszystkie);
    karty.UstawTryb(1);
    // Four changes of kind and one of mode have happened by now, so the event belongs to the mode
    // alone.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Kolumna(karty, "SNF"), (std::vector<std::string>{"BEZKODU", "INWESTOR", "WYKONAWCA"}));

    // A number search drops the kind filter and the name order.
    karty.UstawRodzaj(TZbKart::kZamawiajacy);
    ASSERT_TRUE(karty.ZnajdzKarte(2));
    EXPECT_EQ(karty.ZbiorTryb(), 0);
    EXPECT_FALSE(karty.Filtered);
    // This address starts with the postal code. Card 3 below shows none, and its address begins
    // directly with the town, with no blank left over.
    EXPECT_EQ(karty.AdresPelny(), "30-002 Kraków, ul. Budowlana 2"_cp);
    ASSERT_TRUE(karty.ZnajdzKarte(3));
    EXPECT_EQ(karty.AdresPelny(), "Gdańsk, ul. Krótka 3"_cp);
    EXPECT_FALSE(karty.ZnajdzKarte(99));
}

TEST_F(ZbInneServiceTest, DocumentsByModeAndTheirLines) {
    TZbDokument dok;
    int events = 0;
    dok.OnZmianaTrybu() = [&](TDataSet&) { ++events; };
    dok.Open();
    EXPECT_EQ(Kolumna(dok, "DOK_ID"), (std::vector<std::string>{"1", "2"}));
    dok.UstawTryb(1);
    EXPECT_EQ(Kolumna(dok, "DOK_NR"), (std::vector<std::string>{"FV 1/2024", "FV 2/2024"}));
    dok.UstawTryb(2);
    // FindKey searches by the index of the current mode, so the mode must be set before looking up
    // a tax number.
    EXPECT_EQ(dok.NazwaIndeksu(), "ODB_NIP");
    ASSERT_TRUE(dok.FindKey({"222-222-22-22"}));
    EXPECT_EQ(dok.FieldByName("ODB_NAZ1").AsString(), "Gmina Przykładowo"_cp);
    // Two mode changes, two events: neither opening nor searching raises one.
    EXPECT_EQ(events, 2);

    TZbDokPozycje poz;
    EXPECT_EQ(poz.NazwaIndeksu(), "PR_ID");
    poz.Open();
    ASSERT_TRUE(poz.FindKey({"2"}));
    EXPECT_EQ(poz.FieldByName("NAZWA").AsString(), "Roboty ziemne");
    EXPECT_EQ(poz.FieldByName("ILOSC").AsFloat(), 40.5L);
    // The comparison is exact and 35.2 has no exact binary form, so the field must be converted at
    // the full precision of Extended; a detour through a narrower type would fail here.
    EXPECT_EQ(poz.FieldByName("CENA").AsFloat(), 35.2L);
}

// ---------------------------------------------------------------- scaffolding

TEST_F(ZbInneServiceTest, ScaffoldingRules) {
    TZbRuszt ruszt;
    // The set is passed without an Open call; the lookup has to manage with it as it is.
    EXPECT_TRUE(TZbRuszt::JestRusztowanie(ruszt, "0202-01-03-01-00"));
    EXPECT_FALSE(TZbRuszt::JestRusztowanie(ruszt, "0201-02-01-01-00"));

    // "0202-01" with no upper end covers every symbol that begins with 020201.
    TZbRusztS sklad;
    const std::pair<const char*, std::int64_t> crews[] = {
        {"0202-01-03-01-00", 3}, {"0202-01-99-99-  ", 3}, {"0202-02-01-01-00", 0}, {"0201-02-01-01-00", 0}};
    // One set serves all the lookups, so a hit must not leak into the next call: after two answers
    // of 3 the last two symbols must give 0.
    for (const auto& [symbol, crew] : crews) EXPECT_EQ(TZbRusztS::SkladRusztowania(sklad, symbol), crew) << symbol;

    // The row read last among the matching prefixes wins.
    TZbRusztW wsp;
    // A table row matches when it is a prefix of the index, not the other way round: "1" gives 0
    // although longer indexes starting with 1 have factors. No match also gives 0.
    const std::pair<const char*, Extended> factors[] = {{"12345", 0.9L}, {"1245", 0.8L}, {"9", 0}, {"1", 0}};
    for (const auto& [index, factor] : factors)
        EXPECT_EQ(TZbRusztW::WspolczynnikRusztowania(wsp, index), factor) << index;
}

// ---------------------------------------------------------------- CPV and templates

TEST_F(ZbInneServiceTest, CpvCodesFoundByTheirFirstEightCharacters) {
    TZbCpv cpv;
    cpv.Open();
    ASSERT_TRUE(cpv.ZnajdzKod("45200000-0"));  // the check digit does not count
    EXPECT_EQ(cpv.FieldByName("KOD").AsString(), "45200000-9");
    EXPECT_EQ(cpv.FieldByName("POZ").AsInteger(), 1);
    // Eight characters without a check digit already form the whole key.
    ASSERT_TRUE(cpv.ZnajdzKod("45000000"));
    EXPECT_EQ(cpv.FieldByName("NAZ").AsString(), "Roboty budowlane");
    // A code between two rows stands on the one before it.
    EXPECT_FALSE(cpv.ZnajdzKod("45205000-2"));
    EXPECT_EQ(cpv.FieldByName("KOD").AsString(), "45200000-9");
}

TEST_F(ZbInneServiceTest, SystemPrintTemplates) {
    TZbWydrSys wydr;
    EXPECT_EQ(wydr.Sciezka(), "\\WYDRSYS");
    wydr.Open();
    ASSERT_EQ(wydr.RecordCount(), 2);
    // The checks below depend on the row order: the first row is of type 2, the next one is the
    // start template.
    wydr.First();
    EXPECT_EQ(wydr.TypSzablonu(), 2);
    EXPECT_FALSE(wydr.FlagaTypu());
    EXPECT_FALSE(wydr.SzablonStartowy());
    wydr.Next();
    EXPECT_EQ(wydr.PoleStr(1), "#NOWY#");
    EXPECT_EQ(wydr.TypSzablonu(), 1);
    EXPECT_TRUE(wydr.FlagaTypu());
    EXPECT_TRUE(wydr.Tradycyjny());
    EXPECT_TRUE(wydr.SzablonStartowy());

    TZbWydruki own;
    own.Open();
    // Having no templates of one's own is a normal state: the set opens and is merely empty.
    EXPECT_TRUE(own.IsEmpty());
}

// ---------------------------------------------------------------- descriptions

TEST_F(ZbInneServiceTest, NormDescriptionAsRtf) {
    TZbOpisy opisy;
    // The key is the first nine digits without the dashes: 0202-01-03-01-00 becomes 020201030, so
    // norms that differ only later share a description.
    EXPECT_EQ(TZbOpisy::KluczOpisu("0202-01-03-01-00"), "020201030");
    std::string rtf = "stale";
    opisy.Opis("0202-01-03-01-00", rtf);
    // Polish letters are written as their code page 1250 bytes (\'f3 is ó). Braces become \'7b and
    // \'7d and a backslash is doubled, since RTF would otherwise read them as groups and control
    // words.
    const std::string expected =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl {\\f0\\fswiss\\fprq2\\fcharset238 Verdana;} "
        "{\\f1\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "\\uc1\\pard\\lang1045\\ulnone\\f0\\fs20\r\n"
        "\\pard\\qc\\fi0\\li0\\ri0\\sb120\\plain\\b\\cf1\\f0\\fs20 Wyszczeg\\'f3lnienie rob\\'f3t\\par\r\n"
        "\\pard\\qc\\plain\\cf1\\f0\\fs20 \\b Tablica 1  Grubo\\'9c\\'e6 \\'9cciany\\par\r\n"
        "\\pard\\fi-200\\li600\\ri0\\sb0\\tb600\\tb800\\plain\\cf1\\f0\\fs20 a)\\tab mur \\'7bgr. 1 ceg.\\'7d z C:\\\\"
        "\\plain\\cf1\\f1\\fs20 2\\par\r\n"
        "}\r\n"_cp;
    EXPECT_EQ(rtf, expected);

    // The description windows draw the table: their picture takes the table's place, never
    // the editor's placeholder.
    TZbOpisy::ObrazTabeli() = [](const TTabelka& t) { return "{\\pict " + t.Symbol() + "}"; };
    opisy.Opis("0202-01-03-01-00", rtf);
    // The hook is shared by the whole class, so it must be cleared or later descriptions would
    // still use this lambda.
    TZbOpisy::ObrazTabeli() = nullptr;
    EXPECT_NE(rtf.find("\\pard\\qc\\plain\\cf1\\f0\\fs20 {\\pict 1}\\par\r\n"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("###"), std::string::npos) << rtf;

    opisy.Opis("0201-02-01-01-00", rtf);
    // The string still held the previous description; a norm without one must empty it.
    EXPECT_EQ(rtf, "");
    TZbOpisyNS ns;
    ns.Opis("A001-01-01-01-00", rtf);
    EXPECT_EQ(rtf, "");
}

std::string Blocks(const std::function<void(TMemoryStream&)>& write) {
    TMemoryStream s;
    write(s);
    // The size is passed explicitly because the blocks contain zero bytes, which would end a plain
    // C string.
    return std::string(s.Memory(), static_cast<std::size_t>(s.Size()));
}

TEST(KnrOpisTest, EndOfStreamAndDamage) {
    // Writes a single run whatever the count says, so a count of 1 gives a sound paragraph and a
    // larger one a damaged block.
    auto paragraph = [](TMemoryStream& s, std::int32_t runs) {
        BlkBeginBlock(s, 100);
        for (int i = 0; i < 18; ++i) BlkWriteByte(s, 0);  // settings and tab stops
        BlkWriteInt(s, runs);
        BlkWriteByte(s, 0);
        BlkWriteStr(s, "tekst");
        BlkEndBlock(s);
    };
    TKnrOpis opis;
    TMemoryStream s;
    // Two paragraphs without the end block: both are read.
    const std::string twice = Blocks([&](TMemoryStream& m) {
        paragraph(m, 1);
        paragraph(m, 1);
    });
    s.WriteBuffer(twice.data(), static_cast<std::int64_t>(twice.size()));
    // Writing leaves the position at the end, so without this the reader would find nothing.
    s.SetPosition(0);
    opis.WczytajZeStrumienia(s);
    EXPECT_EQ(opis.Elementy().size(), 2u);

    // A run count beyond the block is refused before anything is allocated for it.
    const std::string damaged = Blocks([&](TMemoryStream& m) { paragraph(m, 1000000); });
    s.Clear();
    s.WriteBuffer(damaged.data(), static_cast<std::int64_t>(damaged.size()));
    s.SetPosition(0);
    EXPECT_THROW(opis.WczytajZeStrumienia(s), EReadError);

    // An empty description: the frame of the text and nothing else.
    s.Clear();
    BlkWriteBlock(s, 900, 0);
    s.SetPosition(0);
    opis.WczytajZeStrumienia(s);
    // The same object held two paragraphs earlier, so reading must drop the old content and not
    // add to it.
    EXPECT_TRUE(opis.Pusty());
    // The closing brace follows the opening settings directly, with no paragraph in between.
    EXPECT_TRUE(opis.TekstRtf().ends_with("\\fs20\r\n}\r\n"));
}

}  // namespace
}  // namespace lurax
