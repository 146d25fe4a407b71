/*
 * Exercises a whole estimate in memory: its defaults, setters, copied settings, print parameters,
 * price levels, and the functions that parse item bases, store item references and look up prices.
 * A setter compares the new value with the held one and calls OnChange only on a real difference,
 * which the tests count through a small listener. Where groups and items only need to exist or to
 * record a call, fakes take their place, and price lists are replaced by a map in memory. The
 * symbol layout and the history clock are set through free functions that take no estimate, so
 * they reach beyond the object under test.
 */
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

#include "FakeEstimateParts.h"
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Counts notifications and keeps the change kinds of the latest one only. The callback holds a
// pointer to this object, so a copy made after Podlacz would stay at its old values while the
// original goes on counting.
struct Licznik {
    int zmiany = 0;
    std::uint8_t rodzaje = 0;
    void Podlacz(TWermat2& k) {
        k.OnChange = [this](TWermat2& w) {
            ++zmiany;
            rodzaje = w.RodzajeZmian();
        };
    }
};

TEST(EstimateDocument, NewEstimateDefaults) {
    TWermat2 k;
    EXPECT_EQ(k.getTypKosztorysu(), TWermat2::kOfertowy);
    EXPECT_TRUE(k.JestT());
    EXPECT_FALSE(k.JestTradycyjny());
    EXPECT_EQ(k.getTypJednostek(), 1);
    EXPECT_EQ(k.getDokladnosc(1), 3);
    EXPECT_EQ(k.getDokladnosc(2), 2);
    EXPECT_FALSE(k.getTrybPrzedmiar());
    EXPECT_FALSE(k.getBezZaokraglen());
    EXPECT_EQ(k.Flagi(), 0);
    EXPECT_TRUE(k.BrakGrup());
    EXPECT_TRUE(k.BrakPozycji());
    EXPECT_EQ(k.Srodki().GetCount(), 0);
    EXPECT_EQ(k.HistZmian().GetCount(), 0);  // the creation entry alone
    EXPECT_EQ(k.getSymbol(), "");
    // Addresses are compared, not contents: getPoziomyCen must hand out the very object of the
    // active side, so that a change made through it reaches the estimate.
    EXPECT_EQ(&k.getPoziomyCen(), &k.PoziomyCenT());
    EXPECT_EQ(k.ParamWydruku().ZmienioneWyd, 4094);
    EXPECT_TRUE(k.Nazwy().PodzialBudObRR());
    EXPECT_EQ(k.PoziomyCenT().getWsp(1), 1);
    EXPECT_FALSE(k.fZmieniony);

    // Must precede the constructor that takes a symbol: with 3 and 2 set, "ABC12345" splits into
    // ABC, 12 and the remaining 345.
    SetSymbKos(3, 2);
    TWermat2 zSymbolem("ABC12345");
    EXPECT_EQ(zSymbolem.getSymbol(), "ABC-12-345");
    // A plain try block, since the message is checked as well as the type; FAIL() ends the test if
    // nothing is thrown.
    try {
        TWermat2 zly("AB");
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "Nieprawidłowy symbol kosztorysu: \"AB\""_cp);
    }
}

TEST(EstimateDocument, SettersFireOnlyOnRealChanges) {
    TWermat2 k;
    Licznik l;
    l.Podlacz(k);
    k.JednOdnies().setSJM("060");
    k.JednOdnies().setIlosc(12.5L);
    // One notification for the unit and one for the quantity. The next five calls pass values that
    // are already held, or as good as held, so the count must stay at 2.
    EXPECT_EQ(l.zmiany, 2);
    k.JednOdnies().setIlosc(12.5L + 5e-7L);  // within 1e-6
    k.setTypKosztorysu(TWermat2::kOfertowy);
    k.setBezZaokraglen(false);
    k.setDokladnosc(1, 3);
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "");
    EXPECT_EQ(l.zmiany, 2);

    // The same kind does not reset the calculation printout type; another one does.
    k.ParamWydruku().KalkTypWydr = 2;
    k.setTypKosztorysu(TWermat2::kOfertowy);
    EXPECT_EQ(k.ParamWydruku().KalkTypWydr, 2);
    // A real change of kind does three things at once: it notifies, puts the calculation printout
    // type back to 0 and makes the investor's levels the current ones.
    k.setOfertowy(false);
    EXPECT_EQ(l.zmiany, 3);
    EXPECT_EQ(k.ParamWydruku().KalkTypWydr, 0);
    EXPECT_FALSE(k.JestT());
    EXPECT_EQ(&k.getPoziomyCen(), &k.PoziomyCenI());
}

TEST(EstimateDocument, CopyOfSettingsIsDeepAndIndependent) {
    TWermat2 zrodlo, cel;
    zrodlo.setTypKosztorysu(TWermat2::kTradycyjny);
    zrodlo.setTrybPrzedmiar(true);
    zrodlo.setTypJednostek(0);
    zrodlo.setDokladnosc(1, 2);
    zrodlo.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkoła"_cp);
    zrodlo.PoziomyCenT().setSymbol(2, "RO1234");
    zrodlo.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 25.455L);
    zrodlo.ParamWydruku().setTekst(3, "Kowalski");
    auto szablon = std::make_unique<TWermatSzablon>();
    szablon->Typ = 3;
    szablon->Stream.WriteBuffer("abc", 3);
    // The list takes over ownership, so the template is filled first; the local pointer is empty
    // after the move.
    zrodlo.Szablony().Dodaj(std::move(szablon));

    // The second argument decides whether the price levels are copied along with the other
    // settings.
    cel.KopiujUstawienia(zrodlo, true);
    EXPECT_EQ(cel.getTypKosztorysu(), TWermat2::kTradycyjny);
    EXPECT_TRUE(cel.getTrybPrzedmiar());
    EXPECT_EQ(cel.getTypJednostek(), 0);
    EXPECT_EQ(cel.getDokladnosc(1), 2);
    EXPECT_EQ(cel.Nazwy().getPole(TNazwyKoszt::kBudowa), "Szkoła"_cp);
    EXPECT_EQ(cel.PoziomyCenT().getSymbol(2), "RO1234");
    EXPECT_EQ(cel.ParamWydruku().getTekst(3), "Kowalski");
    ASSERT_EQ(cel.Szablony().GetCount(), 1);

    // Changing the source afterwards leaves the copy as it was.
    zrodlo.Nazwy().setPole(TNazwyKoszt::kBudowa, "Most");
    zrodlo.PoziomyCenT().setSymbol(2, "RO9999");
    zrodlo.ParamWydruku().setTekst(3, "Nowak");
    // Writing to the source's stream must leave the copy at its 3 bytes, which shows that the
    // stream's contents were duplicated and not shared.
    zrodlo.Szablony().GetItem(1).Stream.WriteBuffer("x", 1);
    EXPECT_EQ(cel.Nazwy().getPole(TNazwyKoszt::kBudowa), "Szkoła"_cp);
    EXPECT_EQ(cel.PoziomyCenT().getSymbol(2), "RO1234");
    EXPECT_EQ(cel.ParamWydruku().getTekst(3), "Kowalski");
    EXPECT_EQ(cel.Szablony().GetItem(1).Stream.Size(), 3);
    EXPECT_NE(&cel.Nazwy(), &zrodlo.Nazwy());
    // The copied levels must name the target as their owner; had the owner been copied too, they
    // would point to the source estimate.
    EXPECT_EQ(cel.PoziomyCenT().Wlasciciel(), &cel);

    // Without the levels the target keeps its own.
    TWermat2 bezPoziomow;
    bezPoziomow.KopiujUstawienia(zrodlo, false);
    EXPECT_EQ(bezPoziomow.PoziomyCenT().getSymbol(2), "");
}

TEST(EstimateDocument, ReplacingLevelsNotifiesOnlyOnDifferences) {
    TWermat2 k;
    Licznik l;
    l.Podlacz(k);
    TPoziomyCenT nowe;
    // Starting from an exact copy leaves the name set next as the sole difference, so a count of 0
    // proves that this name is ignored.
    nowe.Assign(k.PoziomyCenT());
    nowe.setNazwa(15, "inna");  // the CRs name is not compared
    k.setPoziomyCenT(nowe);
    EXPECT_EQ(l.zmiany, 0);
    nowe.setStawka(TPoziomyCen::kStawkaKz, 0.1L);
    k.setPoziomyCenT(nowe);
    EXPECT_EQ(l.zmiany, 1);
    // The mask is a set of bits indexed by change kind; equality shows that this was the only kind
    // reported.
    EXPECT_EQ(l.rodzaje, 1u << kZmianaTypu);
    EXPECT_TRUE(k.PoziomyCenT().getZmienione(6));
    EXPECT_TRUE(k.PoziomyCenT().JestT());
}

TEST(EstimateDocument, PrintParametersAreFittedToTheEstimate) {
    TWermat2 k;
    k.setTrybPrzedmiar(true);
    TParamWydruku p;
    p.KalkTypWydr = 1;
    p.setTekst(1, "inny nagłówek"_cp);
    // A quantity-survey estimate forces the calculation type from 1 to 0 but keeps the texts as
    // given.
    k.setParamWydruku(p);
    EXPECT_EQ(k.ParamWydruku().KalkTypWydr, 0);
    EXPECT_EQ(k.ParamWydruku().getTekst(1), "inny nagłówek"_cp);

    TWermat2 t;
    t.setTypKosztorysu(TWermat2::kTradycyjny);
    p.KalkTypWydr = 2;
    t.setParamWydruku(p);
    EXPECT_EQ(t.ParamWydruku().KalkTypWydr, 0);
    // Type 2 is accepted in a traditional estimate once the blind option is on. p still holds 2
    // from before, because the first call corrected the estimate's own copy and not the argument.
    p.setOpcja(TParamWydruku::kOpcjaSlepy, true);
    t.setParamWydruku(p);
    EXPECT_EQ(t.ParamWydruku().KalkTypWydr, 2);
    std::string tekst;
    // With the blind option on, the amount gives way to dots: eight here, five in the short form.
    // The eight do not follow the length of "12,50".
    TekstSlepy("12,50", t, tekst);
    EXPECT_EQ(tekst, "........");
    TekstSlepyKrotki("12,50", t, tekst);
    EXPECT_EQ(tekst, ".....");
}

TEST(EstimateDocument, StrippingPrices) {
    TWermat2 k;
    FakeGrupa& g1 = DodajGrupe(k);
    FakeGrupa& g2 = DodajGrupe(k, &g1);
    // Only the investor's levels are marked as once set, so only they are emptied by UsunCeny; the
    // other side keeps "RO1234".
    k.PoziomyCenI().setStan(TPoziomyCen::kBylyUstalone, true);
    k.PoziomyCenT().setSymbol(2, "RO1234");  // never set: stays as it is
    k.UsunCeny();
    EXPECT_EQ(k.PoziomyCenT().getSymbol(2), "RO1234");
    EXPECT_EQ(k.PoziomyCenI().getSymbol(2), "RO0000");
    EXPECT_EQ(k.PoziomyCenI().getSymbol(7), "CR000T");
    EXPECT_EQ(k.PoziomyCenI().getNazwa(10), "Pusty");
    EXPECT_TRUE(k.PoziomyCenI().getStan(TPoziomyCen::kUstalone));
    EXPECT_EQ(g1.UsunieteCeny, 10);  // a top group
    EXPECT_EQ(g2.UsunieteCeny, 1);
}

// Freeing an estimate sets nothing up again, unlike a clear: a replaced estimate is freed
// on a thread of its own, and the history's clock (read by a clear for the new session)
// belongs to the program's thread.
TEST(EstimateDocument, FreeingReadsNoClock) {
    // Counts both kinds of reading, so neither the date nor the seconds can be fetched unnoticed.
    struct Zegar : IZegarHistorii {
        int odczyty = 0;
        TDateTime Teraz() override {
            ++odczyty;
            return 45000.5;
        }
        std::int64_t Sekundy() override {
            ++odczyty;
            return 100;
        }
    } zegar;
    // Installed before the estimate is built; the previous clock is kept because this one is a
    // local object and must be unhooked before the test returns.
    IZegarHistorii* poprzedni = UstawZegarHistorii(&zegar);
    auto k = std::make_unique<TWermat2>("ABC12345");
    // A group with an item gives the destructor some contents to free.
    k->Grupy().DodajNowa()->Pozycje().DodajNowa()->setNazwa("P");
    // Readings made while building do not count; only those made by the reset below matter.
    zegar.odczyty = 0;
    k.reset();
    EXPECT_EQ(zegar.odczyty, 0);
    UstawZegarHistorii(poprzedni);
}

TEST(EstimateDocument, ProgressIn64Bits) {
    TWermat2 k;
    std::vector<int> procenty;
    k.OnProgress = [&](TWermat2&, int p) { procenty.push_back(p); };
    // A total of 0 must report 0 percent and not divide by it.
    k.Postep(5, 0);
    // 30,000,000 * 100 / 40,000,000 = 75. In the call after it the arguments themselves no longer
    // fit in 32 bits.
    k.Postep(30'000'000, 40'000'000);  // 3e9 overflows 32 bits
    k.Postep(INT64_C(5'000'000'000), INT64_C(10'000'000'000));
    EXPECT_EQ(procenty, (std::vector<int>{0, 75, 50}));
}

TEST(EstimateDocument, ItemBasis) {
    // The letter and symbol matter only where ok is true. A norm symbol of 15 characters gets a
    // leading blank, so that "202" lines up with four-digit catalogues such as "1202"; "RUSZ" is
    // accepted only with a number beginning with 48.
    struct Przypadek {
        const char* tekst;
        bool ok;
        char litera;
        const char* symbol;
    } przypadki[] = {
        {"KNR 202-01-01-01-01", true, ' ', " 202-01-01-01-01"},
        {"  KNNR 1202-01-01-01-01+ ", true, ' ', "1202-01-01-01-01+"},
        {"KNR 202-01-01-01-01+", false, 0, ""},  // 16 characters: no padding
        {"ROB 999", true, 'R', "999"},
        {"RUSZ 48123", true, 'Z', "48123"},
        {"RUSZ 12345", false, 0, ""},
        {"MAT 1234567", true, 'M', "1234567"},
        {"SPR 12345+", true, 'S', "12345+"},
        {"KJS 1234", false, 0, ""},
        {"ABC 202-01-01-01-01", false, 0, ""},
        {"KNR", false, 0, ""},
        {"KNR 202-01-01", false, 0, ""},
    };
    for (const auto& p : przypadki) {
        char litera = 0;
        std::string symbol;
        EXPECT_EQ(RozbierzPodstawe(p.tekst, litera, symbol), p.ok) << p.tekst;
        // After a refusal the outputs carry no meaning, so they are not compared.
        if (!p.ok) continue;
        EXPECT_EQ(litera, p.litera) << p.tekst;
        EXPECT_EQ(symbol, p.symbol) << p.tekst;
    }
    EXPECT_EQ(SlowoPodstawy('W'), "WYKOP");
    EXPECT_EQ(SlowoPodstawy('?'), " ");
    std::string tekst;
    // Catalogue 000 stands for no basis and gives an empty text, whereas 202 without a lookup
    // function gives the bare "KNR".
    PodstawaPozycji(' ', " 000-01-01-01-01", nullptr, tekst);
    EXPECT_EQ(tekst, "");
    PodstawaPozycji(' ', " 202-01-01-01-01", nullptr, tekst);
    EXPECT_EQ(tekst, "KNR");
    // The lookup receives the first four characters, "K202", and its answer becomes the text.
    PodstawaPozycji(
        ' ', "K202-01-01-01-01", [](std::string_view k) { return "KNNR " + std::string(k); }, tekst);
    EXPECT_EQ(tekst, "KNNR K202");
    // For this letter the symbol is not looked at.
    PodstawaPozycji('A', "whatever", nullptr, tekst);
    EXPECT_EQ(tekst, "SCAL");
}

TEST(EstimateDocument, StoredItemReferences) {
    TWermat2 k;
    FakeGrupa& g1 = DodajGrupe(k);
    FakeGrupa& g2 = DodajGrupe(k);
    g1.DodajPozycje();
    g2.DodajPozycje();
    FakePozycja& p = g2.DodajPozycje();
    TMemoryStream s;
    // A reference is a pair of numbers, group then item, and a null item can be stored too. The
    // pair 2, 7 is written by hand: group 2 exists but has only two items.
    ZapiszOdwolaniePozycji(s, &p);
    ZapiszOdwolaniePozycji(s, nullptr);
    BlkWriteInt(s, 2);
    BlkWriteInt(s, 7);
    // The three reads below must follow the order of the writes, since nothing in the stream says
    // which reference comes next.
    s.SetPosition(0);
    TPozycjaBaza* wynik = nullptr;
    CzytajOdwolaniePozycji(s, k, wynik);
    EXPECT_EQ(wynik, &p);
    CzytajOdwolaniePozycji(s, k, wynik);
    EXPECT_EQ(wynik, nullptr);
    try {
        CzytajOdwolaniePozycji(s, k, wynik);
        FAIL();
    } catch (const EWermatReadError& e) {
        // rfind with position 0 tests for a prefix, so whatever follows the bracket in the message
        // is left open.
        EXPECT_EQ(e.Message().rfind("Nieprawidłowe dane\r("_cp, 0), 0u) << e.Message();
    }
}

// A price list held in a map. A missing symbol returns false and leaves the price argument
// untouched; the unit is the same for whatever symbol is asked.
struct FakeZbior : IZbiorWermata {
    bool aktywny = true;
    std::map<std::string, Extended> ceny;
    std::string jm;
    bool zKZ = false;
    bool Aktywny() const override { return aktywny; }
    bool Cena(std::string_view s, Extended& c) override {
        auto it = ceny.find(std::string(s));
        if (it == ceny.end()) return false;
        c = it->second;
        return true;
    }
    bool CennikZKZ() const override { return zKZ; }
    std::string Jednostka(std::string_view) override { return jm; }
};

TEST(EstimateDocument, PriceLookupsThroughTheWindowsDataSets) {
    TWermat2 k;
    k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 21.5L);
    FakeZbior mt, st, katalog;
    mt.ceny["1234567"] = 100;
    mt.zKZ = true;
    st.ceny["12345"] = 40;
    // Starts as true so that the labour lookup, which must set it to false, is seen to write it.
    bool zKZ = true;
    // Labour is priced from the estimate's own rate, 21.5, and not from a list.
    EXPECT_EQ(k.CenaZCennika(kTypRobocizna, "999", zKZ, &mt, nullptr, &st, nullptr, nullptr, ""), 21.5L);
    EXPECT_FALSE(zKZ);
    EXPECT_EQ(k.CenaZCennika(kTypSprzet, "12345", zKZ, &mt, nullptr, &st, nullptr, nullptr, ""), 40);
    // Here zKZ comes back true because the material list itself says that its prices include
    // purchase costs.
    EXPECT_EQ(k.CenaZCennika(kTypMaterial, "1234567", zKZ, &mt, nullptr, &st, nullptr, &katalog, ""), 100);
    EXPECT_TRUE(zKZ);
    // The investor's side reads its own lists, here absent; a closed list gives 0 too.
    k.setOfertowy(false);
    EXPECT_EQ(k.CenaZCennika(kTypMaterial, "1234567", zKZ, &mt, nullptr, &st, nullptr, nullptr, ""), 0);
    mt.aktywny = false;
    EXPECT_EQ(CenaZCennikaZb(kTypMaterial, "1234567", "", nullptr, nullptr, &mt), 0);
}

}  // namespace
