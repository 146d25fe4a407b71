// The first-generation import on tables written by our dBASE engine.
#include "support/StaryWermat.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

using test::W;

// A traditional estimate with both sides' levels established.
std::vector<TWierszWermat1> Naglowek(const std::string& flagi = "TradTTT") { return {W(" 0", 0, 0, "T", flagi)}; }

// Both rows carry the same lpk, which ties them into one item: the first holds the coefficients,
// the second the symbol and name. ktzi decides which prices are active: 1 both, 2 only CenaT, 3
// only CenaI, 0 neither.
std::vector<TWierszWermat1> Pozycja(int lpk, const std::string& sym, int ktzi = 1) {
    TWierszWermat1 p = W(" 01", lpk, 10, "", "1.0000 1.0000 1.0000");
    p.SJM = "020";
    p.P1 = 2;
    p.KTZI = ktzi;
    TWierszWermat1 s = W(" 01", lpk, 11, sym, "Tynk");
    s.SJM = "020";
    s.P1 = 1;
    return {p, s};
}

// The price goes into both P2 and P2I, so the two price fields of a row never differ in these
// tests. The group is fixed at " 01", the same as in Pozycja, so a resource joins the item with
// the same lpk.
TWierszWermat1 Zasob(int lpk, int typ, const std::string& sym, long double cena) {
    TWierszWermat1 r = W(" 01", lpk, typ, sym, "Cement");
    r.SJM = "033";
    r.P1 = 1.5L;
    r.P2 = cena;
    r.P2I = cena;
    return r;
}

class Wermat1 : public ::testing::Test {
protected:
    // Goes straight to CzytajWermat1, with no target name and without the error box of
    // KonwertujWermat1. Each call writes the table under the same name, so a test may open
    // ABC01001.DBF again afterwards.
    std::unique_ptr<TWermat2> Czytaj(std::vector<TWierszWermat1> wiersze) {
        test::ZapiszStaryWermat(dir.Path(), "ABC01001", wiersze);
        auto k = std::make_unique<TWermat2>("ABC01001");
        CzytajWermat1(dir.Path(), "ABC01001", *k);
        return k;
    }
    // The parts are joined in the order given, and that becomes the row order in the table.
    // Resource rows therefore have to come after the rows of their item.
    static std::vector<TWierszWermat1> Z(std::vector<std::vector<TWierszWermat1>> czesci) {
        std::vector<TWierszWermat1> w;
        for (auto& c : czesci) w.insert(w.end(), c.begin(), c.end());
        return w;
    }
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TMagazynWPamieci magazyn;
    // Declared after magazyn, so it is destroyed first and the scope ends while the store it
    // refers to still exists.
    TZakresMagazynu zakres{magazyn};
};

// Binary mode keeps every byte as it is on disk, so two results can be compared to prove that a
// file did not change.
std::string Bajty(const std::string& plik) {
    std::ifstream f(plik, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(Wermat1, ARefusedTableShowsTheConversionErrorAndSavesNothing) {
    // The header differs from a good one only in its symbol column, "X" instead of "T", and that
    // alone is enough for the refusal.
    test::ZapiszStaryWermat(dir.Path(), "ABC01001", {W(" 0", 0, 0, "X", "TradTTT")});
    EXPECT_FALSE(KonwertujWermat1(dir.Path(), "ABC01001", "NOW01001", nullptr));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd konwersji !"_cp);
    // The box shows the table name split 3-2-3, so ABC01001 appears as ABC-01-001.
    EXPECT_EQ(prompter.boxes[0].text, "Błąd odczytu przedmiaru \"ABC-01-001\" !\rKonwersja niemożliwa."_cp);
    EXPECT_FALSE(magazyn.Istnieje("NOW01001"));

    TStaryWermatDBF t;
    t.DatabaseName = dir.Path();
    t.TableName = "ABC01001.DBF";
    // The header reader throws its own, more exact message for the same table; the conversion
    // above shows a general one instead. FAIL catches the case where nothing is thrown.
    try {
        CzytajNaglowekWermat1(t);
        FAIL() << "refused table read";
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "To nie jest prawidłowy zbiór Wermata1"_cp);
    }
}

TEST_F(Wermat1, TheUsersTableIsNeverChanged) {
    test::ZapiszStaryWermat(dir.Path(), "ABC01001",
                            Z({Naglowek(), {W(" 01", 0, 9, "", "Stan surowy")}, Pozycja(1, "1234567890123")}));
    // Taken before the conversion, so the comparison below covers the header and the records
    // alike.
    const std::string przed = Bajty(dir / "ABC01001.DBF");
    // An independent reader sees the table as written.
    std::string out;
    ASSERT_EQ(test::RunProgram({"/usr/bin/python3", "-c",
                                "import sys, dbfread; t = dbfread.DBF(sys.argv[1]); "
                                "print(len(list(t)), [r['TYP'] for r in t][-1])",
                                dir / "ABC01001.DBF"},
                               &out),
              0);
    // One header, one group row and two item rows make 4, and the last of them is the item's type
    // 11 row.
    EXPECT_EQ(out, "4 11\n");
    ASSERT_TRUE(KonwertujWermat1(dir.Path(), "ABC01001", "NOW01001", nullptr));
    EXPECT_EQ(Bajty(dir / "ABC01001.DBF"), przed);
    // Reading must not leave an index file beside the user's table either.
    EXPECT_FALSE(std::filesystem::exists(dir / "ABC01001.MDX"));
    EXPECT_TRUE(magazyn.Istnieje("NOW01001"));
    // NOW01001 did not exist before, so saving it had no earlier estimate to keep as a copy.
    EXPECT_EQ(magazyn.LiczbaKopii("NOW01001"), 0);
    TWermat2 k;
    k.Wczytaj("NOW01001");
    EXPECT_EQ(k.Grupy().Grupa(1)->getNazwa(), NaKodWewn("Stan surowy"));
    // A name reaching outside the folder is refused, not opened.
    EXPECT_FALSE(KonwertujWermat1(dir.Path(), "../ABC01001", "NOW01002", nullptr));
}

TEST_F(Wermat1, AMissingTitleRowCostsOnlyItsOwnSlot) {
    std::vector<TWierszWermat1> t = Naglowek("InweTT");  // an investor's estimate
    // The title rows are deliberately incomplete. Each name must land by its row type and not by
    // its place in the sequence, or a gap would shift the later ones. Type 9 occurs twice: under "
    // 09" it is a title field, under " 01" a group name.
    for (auto [gr, typ, naz] : {std::tuple<const char*, int, std::string>{" 01", 61, "Gmina"_cp},
                                {" 02", 62, "Rynek 1"_cp},
                                {" 03", 1, "Szkoła"_cp},
                                {" 04", 2, "Sala"_cp},
                                {" 05", 3, "Dach"_cp},
                                {" 09", 9, "Kowalski"_cp},
                                {" 31", 31, "Roboty"_cp}})
        t.push_back(W(gr, 0, typ, "", naz));
    t.push_back(W(" 81", 0, 71, "", "900I      9000    9000"));
    // The rate is written as a whole percentage, 23, and is expected in the model as the fraction
    // 0.23.
    t.back().P1 = 23;
    t.push_back(W(" 01", 0, 9, "", "Dach"));
    auto k = Czytaj(t);
    EXPECT_EQ(k->Nazwy().getPole(7), "Gmina");
    EXPECT_EQ(k->Nazwy().getPole(2), "Szkoła"_cp);
    EXPECT_EQ(k->Nazwy().getPole(4), "Dach");
    EXPECT_EQ(k->ParamWydruku().getTekst(3), NaKodWewn("Kowalski"));
    EXPECT_EQ(k->PoziomyCenI().getNazwa(7), NaKodWewn("Roboty"));
    EXPECT_EQ(k->PoziomyCenI().getSymbol(7), "CR000I");
    EXPECT_EQ(k->PoziomyCenI().getSymbol(2), "RO0000");
    EXPECT_EQ(k->PoziomyCenI().getSymbol(10), "MA0000");
    EXPECT_EQ(k->PoziomyCenI().getSymbol(11), "SP0000");
    // A tolerance is used because 0.23 has no exact binary representation.
    EXPECT_NEAR(static_cast<double>(k->PoziomyCenI().getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-6);
    EXPECT_EQ(k->getTypKosztorysu(), TWermat2::kInwestorski);
    EXPECT_TRUE(k->PoziomyCenI().getStan(TPoziomyCen::kUstalone));
    // Only the " 01" row of type 9 makes a group; the " 09" row of the same type must not add a
    // second one.
    ASSERT_EQ(k->Grupy().GetCount(), 1);
    EXPECT_EQ(k->Grupy().Grupa(1)->getNazwa(), NaKodWewn("Dach"));

    // The header reader is now run alone on the table that Czytaj left in the folder, to check
    // that it fills its own structure from the same rows: type 1 gives Budowa, 61 Zamawiajacy, 62
    // the address, 2 Obiekt and 3 RodzajRobot.
    TStaryWermatDBF tab;
    tab.DatabaseName = dir.Path();
    tab.TableName = "ABC01001.DBF";
    const TNaglowekWermat1 n = CzytajNaglowekWermat1(tab);
    EXPECT_EQ(n.Budowa, "Szkoła"_cp);
    EXPECT_EQ(n.Zamawiajacy, "Gmina");
    EXPECT_EQ(n.AdresZamawiajacego, "Rynek 1");
    EXPECT_EQ(n.Obiekt, "Sala");
    EXPECT_EQ(n.RodzajRobot, "Dach");
}

TEST_F(Wermat1, ItemsTheirSymbolsWorksPricesAndPartialCoefficients) {
    // Each case pairs a symbol length with the expected kind: 13 digits a norm, 4 labour, 5
    // equipment, 7 material. The ktzi values 1, 2, 3 and 0 cover the four combinations of active
    // prices. A null symbol means that the shaped text is not compared.
    struct {
        const char* sym;
        int ktzi;
        std::uint8_t typ;
        const char* symbol;
        bool aktT, aktI;
    } przypadki[] = {
        {"1234567890123", 1, kTypNorma, "1234-56-78-90-123", true, true},
        // Shorter symbols are the model's to shape by kind.
        {"1234", 2, kTypRobocizna, nullptr, true, false},
        {"12345", 3, kTypSprzet, nullptr, false, true},
        {"1234567", 0, kTypMaterial, nullptr, false, false},
    };
    std::vector<TWierszWermat1> t = Naglowek();
    int lpk = 0;
    for (const auto& p : przypadki) {
        // lpk is raised before use, so items are numbered from 1 and it still holds 4 after the
        // loop. The two extra rows that follow therefore belong to the last item.
        auto w = Pozycja(++lpk, p.sym, p.ktzi);
        t.insert(t.end(), w.begin(), w.end());
    }
    // The 1.2 stands third in the text but is expected as coefficient 2, so the x takes no slot of
    // its own.
    t.push_back(W(" 01", lpk, 40, "", "1.1*x*1.2"));
    // A second type 11 row for the same item continues its name: "Tynk" and " ciągły" become "Tynk
    // ciągły". It opens no new item, which is why the count below stays at 4.
    t.push_back(W(" 01", lpk, 11, "ZZZ", " ciągły"_cp));
    auto k = Czytaj(t);
    // The table has no type 9 row; the group arises from the " 01" carried by the item rows.
    ASSERT_EQ(k->Grupy().GetCount(), 1);
    TPozycje& poz = k->Grupy().Grupa(1)->Pozycje();
    ASSERT_EQ(poz.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(przypadki[i].sym);
        // The model counts items from 1 while the array of cases counts from 0.
        const TPozycja& p = *poz.GetItem(i + 1);
        EXPECT_EQ(p.Typ(), przypadki[i].typ);
        if (przypadki[i].symbol) {
            EXPECT_EQ(p.Symbol(), przypadki[i].symbol);
        }
        EXPECT_EQ(p.CenaT().Aktywna(), przypadki[i].aktT);
        EXPECT_EQ(p.CenaI().Aktywna(), przypadki[i].aktI);
        EXPECT_EQ(p.Numer(), i + 1);
    }
    const TPozycja& ostatnia = *poz.GetItem(4);
    EXPECT_FLOAT_EQ(ostatnia.WspRMS().getWspRx(1), 1.1f);
    EXPECT_FLOAT_EQ(ostatnia.WspRMS().getWspRx(2), 1.2f);
    EXPECT_EQ(ostatnia.NazwaWlasna(), NaKodWewn("Tynk ciągły"_cp));
}

TEST_F(Wermat1, IdenticalRowsAreOneUseAndTheMostUsedPriceStaysUnfrozen) {
    std::vector<TWierszWermat1> t = Naglowek();
    // Three items buy the cement at 10, one at 12; the first item lists it twice.
    for (int lpk = 1; lpk <= 4; ++lpk) {
        auto w = Pozycja(lpk, "1234567890123");
        t.insert(t.end(), w.begin(), w.end());
        t.push_back(Zasob(lpk, 13, "0101010", lpk == 4 ? 12 : 10));
        // The repeated row is equal in every field, which is what makes it one use and not two.
        if (lpk == 1) t.push_back(t.back());
    }
    auto k = Czytaj(t);
    const TPozycje& poz = k->Grupy().Grupa(1)->Pozycje();
    EXPECT_EQ(poz.GetItem(1)->Srodki().GetCount(), 1);
    // Five resource rows reach the reader, four items' and one repeat, yet they share one symbol
    // and so give one resource with two prices, 10 and 12.
    ASSERT_EQ(k->Srodki().GetCount(), 1);
    const TSrCenyT& ceny = k->Srodki().Srodek(1)->CenyT();
    ASSERT_EQ(ceny.GetCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const TSrCenaT& c = *ceny.GetItem(i);
        // Tied to the price value, so the order of the two prices does not matter. Three items use
        // 10 and one uses 12, so 12 is the frozen one.
        EXPECT_EQ(c.Zamrozona(), c.Cena() == 12);
    }
}

TEST_F(Wermat1, AResourceRowOfAnUnknownKindIsRefused) {
    // A valid item is read first, because the row function needs an existing item to add to.
    auto k = Czytaj(Z({Naglowek(), Pozycja(1, "1234567890123")}));
    TPozycja& p = *k->Grupy().Grupa(1)->Pozycje().GetItem(1);
    try {
        DodajZasobWermat1(p, W(" 01", 1, 16, "X"));
        FAIL() << "kind 16 taken";
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "Nieznany typ: 16");
    }
    // In a table the conversion reports it as a reading error.
    TWierszWermat1 bez = Zasob(1, 13, "0101010", 10);
    // The row's kind, 13, is an accepted one; what the table lacks is any item row before it for
    // the resource to belong to.
    test::ZapiszStaryWermat(dir.Path(), "ABC01002", Z({Naglowek(), {bez}}));
    EXPECT_FALSE(KonwertujWermat1(dir.Path(), "ABC01002", "NOW01002", nullptr));
    EXPECT_FALSE(magazyn.Istnieje("NOW01002"));
}

}  // namespace
}  // namespace lurax
