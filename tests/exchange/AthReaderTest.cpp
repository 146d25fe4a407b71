// Reading ATH files: line and value syntax, the repair of quoted-printable files, each
// section's rules and the errors of damaged or oversized files.
#include "AthTestUtil.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Ext.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lurax::testing {
namespace {

// Feeds short ATH texts to TPlikATH and checks the records, rates, messages and exceptions that
// come out. Section headers open a record or set the current context, and the key lines below fill
// it, so the order of sections in each text is part of what is tested: an overhead or multiplier
// means something else before a group, inside one or after an item. Inputs point to resources by
// section number and are checked through the index they resolve to. Doubtful content ends as an
// entry in Komunikaty, while a damaged number or an unreadable file throws. Text is held in cp1250
// and converted with ToUtf8 where Polish letters are compared.
TEST(AthReader, SectionHeadersAndKeys) {
    TPlikATH f;
    Czytaj(f,
           "wk=5\n"  // above the first header: dropped
           "[KOSZTORYS ATHENASOFT]\n"
           "NAN=Wielkie litery\n"
           "nan=drugi raz\n"
           "opn =2\n"
           "wk=0\n"
           "[RMS ZEST12]\nty=R\nna=bez odstępu\n"
           "[NARZUTY NORMA 2]\nna=VAT\nwa=23\n"
           "[ELEMENT 2]\nna=G\n"
           "[RUSZTOWANIA]\nna=numer sekcji wcześniejszej\n"
           "[RMS ZEST 1]\nty=R\nna=Robotnik\n");
    // Here the key matches in capitals too, and the first of two equal keys wins, so the later
    // "drugi raz" is ignored.
    EXPECT_EQ(ToUtf8(f.NazwaKosztorysu), "Wielkie litery");
    EXPECT_FALSE(f.Inwestorski);  // "opn " is not the key opn
    EXPECT_FLOAT_EQ(f.Stawki[TPlikATH::kStawkaVAT], 0.23f);
    ASSERT_EQ(f.Zasoby.size(), 1u);  // [RMS ZEST12] is the unknown section "RMS ZES"
    EXPECT_EQ(f.Zasoby[0]->Numer, 1);
    ASSERT_EQ(f.Pozycje.size(), 1u);
    // [RUSZTOWANIA] has no number of its own, so the 2 of [ELEMENT 2] is still in force and
    // becomes the scaffold's number.
    EXPECT_EQ(f.Pozycje[0]->NrRusztowania, 2);
    // Neither the line above the first header nor the unknown section leaves a message; both are
    // dropped silently.
    EXPECT_TRUE(f.Komunikaty.empty());
}

// PoleATH counts fields from 1, splits at real TABs and only then decodes ESC plus two decimal
// digits, so an escaped TAB cannot split a field; a field past the last is empty. The literals are
// cut after \x1b because the compiler would otherwise take the digits that follow as part of the
// hex escape.
TEST(AthReader, ValueFields) {
    struct Case {
        std::string wartosc;
        int pole;
        std::string wynik;
    } cases[] = {
        {"A\x1b"
         "09B",
         1, "A B"},  // an escaped TAB is a blank
        {"A\x1b"
         "1XB",
         1, "A?B"},          // not two digits: one "?"
        {"A\x1b", 1, "A?"},  // cut short at the end
        {"\x1b"
         "27"
         "09",
         1,
         "\x1b"
         "09"},  // decoded once, never again
        {"a\tb\tc", 2, "b"},
        {"a\tb", 3, ""},
        {"x\x1b"
         "13\x1b"
         "10y",
         1, "x\r\ny"},
    };
    for (const Case& c : cases) EXPECT_EQ(PoleATH(c.wartosc, c.pole), c.wynik) << c.wartosc;
}

TEST(AthReader, NumbersAndIntegers) {
    // Both "." and "," serve as the decimal sign. In "1 234,5" reading stops at the blank, which
    // gives 1 and a warning, while an empty value is a plain 0 without one.
    struct Case {
        std::string wk;
        long double wartosc;
        bool ostrzezenie;
    } cases[] = {
        {"12.5", 12.5L, false}, {"12,5", 12.5L, false}, {"1 234,5", 1, true}, {"", 0, false}, {"-0.25", -0.25L, false},
    };
    for (const Case& c : cases) {
        TPlikATH f;
        Czytaj(f, "[KOSZTORYS ATHENASOFT]\nwf=1\nwk=" + c.wk + "\n");
        EXPECT_EQ(f.Wartosc, c.wartosc) << c.wk;
        ASSERT_EQ(f.Komunikaty.size(), c.ostrzezenie ? 1u : 0u) << c.wk;
        if (c.ostrzezenie) {
            EXPECT_EQ(ToUtf8(f.Komunikaty[0]),
                      "Podejrzana wartość w wierszu 2: wk=... - spacja zamiast znaku tabulacji?");
        }
    }
    struct Blad {
        std::string tekst, komunikat;
    } bledy[] = {
        {"[KOSZTORYS ATHENASOFT]\nwf=1\n\nwk=1.2.3\n", "Nieprawidłowa liczba w wierszu 3: wk=1,2.3"},
        {"[KOSZTORYS ATHENASOFT]\nopn=2x\n", "Nieprawidłowa liczba w wierszu 1: opn=2x"},
        {"[KOSZTORYS ATHENASOFT]\nopn=2147483648\n", "Nieprawidłowa liczba w wierszu 1: opn=2147483648"},
        {"[RMS ZEST 99999999999]\nty=R\n", "Nieprawidłowa liczba w wierszu 0: RMS ZEST=99999999999"},
        {"[POZYCJA]\nru=$10\n", "Nieprawidłowa liczba w wierszu 1: ru=$10"},
    };
    // ADD_FAILURE is reached only if the text was accepted. An exception of another type is not
    // caught here and fails the test as well.
    for (const Blad& b : bledy) {
        TPlikATH f;
        try {
            Czytaj(f, b.tekst);
            ADD_FAILURE() << b.tekst;
        } catch (const EConvertError& e) {
            EXPECT_EQ(ToUtf8(e.Message()), b.komunikat);
        }
    }
    TPlikATH f;  // what was read before the damage stays
    EXPECT_THROW(Czytaj(f, "[KOSZTORYS ATHENASOFT]\nnan=N\n[RMS ZEST 1]\nty=M\nce=x\n"), EConvertError);
    EXPECT_EQ(f.NazwaKosztorysu, "N");
}

// Three lines with "=3D" after the key start the repair, two do not. Decoding turns
// "nan=3DNazwa=20=B9" into "nan=Nazwa", a blank and the cp1250 byte B9, which is "ą". The same
// object is read into again and again, which also shows that messages of an earlier read are
// cleared.
TEST(AthReader, QuotedPrintableRepair) {
    TPlikATH f;
    Czytaj(f, "[KOSZTORYS ATHENASOFT]\nwf=3D1\nnan=3DNazwa=20=B9\nopn=3D0\nwk=3D0\n");
    ASSERT_EQ(f.Komunikaty.size(), 1u);
    EXPECT_EQ(ToUtf8(f.Komunikaty[0]), "Podejrzane kodowanie pliku: Quoted-Printable ! Próbuję zdekodować...");
    EXPECT_EQ(ToUtf8(f.NazwaKosztorysu), "Nazwa ą");
    Czytaj(f, "[KOSZTORYS ATHENASOFT]\nwf=3D1\nnan=3DNazwa\nopn=0\n");  // two lines only
    EXPECT_TRUE(f.Komunikaty.empty());
    EXPECT_EQ(f.NazwaKosztorysu, "3DNazwa");
    Czytaj(f, "[STRONA TYT]\nni=3D1\nai=3DA=\nnw=3DB=4\n");  // a "=" without two characters after it stays
    EXPECT_EQ(f.TekstyTytulu[1], "A=");
    EXPECT_EQ(f.TekstyTytulu[2], "B=4");
    // Unlike a "=" cut short, "=ZZ" has its two characters but they are not hex digits, and that
    // ends the whole read.
    EXPECT_THROW(Czytaj(f, "[KOSZTORYS ATHENASOFT]\nwf=3D1\nnan=3DA=ZZ\nopn=3D0\n"), EConvertError);
}

TEST(AthReader, LineEndsAndEmptyFiles) {
    // The three fixtures must break into the same number of records and messages, whichever line
    // end they use.
    for (const char* nazwa : {"ofertowy.ath", "ofertowy-lf.ath", "ofertowy-cr.ath"}) {
        TPlikATH f;
        f.Wczytaj(Fixture(nazwa));
        EXPECT_EQ(f.Pozycje.size(), 5u) << nazwa;
        EXPECT_EQ(f.Naklady.size(), 11u) << nazwa;
        EXPECT_EQ(f.Komunikaty.size(), 3u) << nazwa;
    }
    TPlikATH f;
    // Empty text is not an error: nothing is created and no message is left, yet the name passed
    // in is still stored.
    f.WczytajTekst("pusty", "");
    EXPECT_TRUE(f.Komunikaty.empty());
    EXPECT_TRUE(f.Zasoby.empty() && f.Grupy.empty() && f.Pozycje.empty());
    EXPECT_EQ(f.NazwaPliku, "pusty");
}

TEST(AthReader, LabourNames) {
    // When the labour resources all bear the name "Robotnik" they become "Robotnik budowlany". Two
    // different labour names are left as they are, and so is a material that happens to be called
    // "Robotnik".
    struct Case {
        std::string zasoby;
        std::vector<std::string> nazwy;
    } cases[] = {
        {"[RMS ZEST 1]\nty=R\nna=Robotnik\n[RMS ZEST 2]\nty=M\nna=Cegła\n[RMS ZEST 3]\nty=R\nna=Robotnik\n",
         {"Robotnik budowlany", "Cegła", "Robotnik budowlany"}},
        {"[RMS ZEST 1]\nty=R\nna=Murarz\n[RMS ZEST 2]\nty=R\nna=Cieśla\n", {"Murarz", "Cieśla"}},
        {"[RMS ZEST 1]\nty=M\nna=Robotnik\n", {"Robotnik"}},
    };
    for (const Case& c : cases) {
        TPlikATH f;
        Czytaj(f, c.zasoby);
        ASSERT_EQ(f.Zasoby.size(), c.nazwy.size());
        for (std::size_t i = 0; i < c.nazwy.size(); ++i) EXPECT_EQ(ToUtf8(f.Zasoby[i]->Nazwa), c.nazwy[i]);
    }
}

TEST(AthReader, OverheadsAndTheirBases) {
    // The name in na picks the rate and wa is a percentage, so 65 is stored as 0.65. The n* or g*
    // keys choose the base set, and profit and the final surcharge in the NORMA form also take in
    // the overheads before them: nr=1 gives R and Ko for profit, and R, Ko and Z for the
    // surcharge. In the STRIX form nn instead lists earlier overheads by their order in the file.
    // In "-1 9 1 0 2" the first two are skipped, 1 adds the purchase costs, 0 stops, and 2 is not
    // reached.
    struct Case {
        const char* opis;
        std::string tekst;
        int stawka;
        float wartosc;
        int baza;  // index of the stored base set, -1 none
        int zbior;
    } cases[] = {
        {"Ko on R and S", "[NARZUTY NORMA 1]\nna=Koszty pośrednie\nwa=65\nnr=10\nns=10\n", TPlikATH::kStawkaKo, 0.65f,
         TPlikATH::kBazaKo, kOdR | kOdS},
        {"Ko with nm 1", "[NARZUTY NORMA 1]\nna=Koszty pośrednie\nwa=65\nnr=10\nnm=1\nns=10\n", TPlikATH::kStawkaKo,
         0.65f, TPlikATH::kBazaKo, kOdR | kOdM | kOdKz | kOdS},
        {"Ko with nm 1, investor",
         "[KOSZTORYS ATHENASOFT]\nopn=2\n[NARZUTY NORMA 1]\nna=Koszty ogólne\nwa=65\nnr=10\nnm=1\nns=10\n",
         TPlikATH::kStawkaKo, 0.65f, TPlikATH::kBazaKo, kOdR | kOdM | kOdS},
        {"profit", "[NARZUTY NORMA 1]\nna=Zysk\nwa=12\nnr=1\n", TPlikATH::kStawkaZ, 0.12f, TPlikATH::kBazaZ,
         kOdR | kOdKo},
        {"final surcharge", "[NARZUTY NORMA 1]\nna=Dopłata końcowa\nwa=-3\nnr=1\n", TPlikATH::kStawkaDopl, -0.03f,
         TPlikATH::kBazaDopl, kOdR | kOdKo | kOdZ},
        {"purchase costs", "[NARZUTY NORMA 2]\nna=KOSZTY ZAKUPU\nwa=5\nnm=10\n", TPlikATH::kStawkaKz, 0.05f, -1, 0},
        {"labour surcharge", "[NARZUTY NORMA 2]\nna=Dopłata do robocizny\nwa=10\nnr=1\n", TPlikATH::kStawkaDopR, 0.1f,
         -1, 0},
        {"STRIX profit on Ko",
         "[NARZUTY OGÓLNE STRIX]\nna=Koszty ogólne\nwa=60\ngr=x\n"
         "[NARZUTY SZCZEGÓŁOWE STRIX]\nna=Zysk\nwa=10\ngr=x\ngs=x\nnn=1\n",
         TPlikATH::kStawkaZ, 0.1f, TPlikATH::kBazaZ, kOdR | kOdS | kOdKo},
        {"STRIX: out-of-range and negative references skipped, 0 ends",
         "[NARZUTY OGÓLNE STRIX]\nna=Koszty zakupu\nwa=5\n[NARZUTY SZCZEGÓŁOWE STRIX]\nna=Dopłata końcowa\nwa=2\n"
         "gm=1\nnn=-1\t9\t1\t0\t2\n",
         TPlikATH::kStawkaDopl, 0.02f, TPlikATH::kBazaDopl, kOdM | kOdKz},
    };
    for (const Case& c : cases) {
        TPlikATH f;
        Czytaj(f, c.tekst);
        EXPECT_FLOAT_EQ(f.Stawki[c.stawka], c.wartosc) << c.opis;
        // Purchase costs and the labour surcharge keep no base set, so there is none to compare.
        if (c.baza >= 0) {
            EXPECT_EQ(f.OdCzego[c.baza], c.zbior) << c.opis;
        }
        EXPECT_TRUE(f.Komunikaty.empty()) << c.opis;
        EXPECT_FALSE(f.BezWartosci) << c.opis;
    }

    // Overheads outside the general list: an unknown one is reported only if its rate is not zero,
    // so Narzut X passes in silence and Narzut Y does not. Those given under a group or an item
    // are left out with a message naming the place.
    TPlikATH f;
    Czytaj(f,
           "[KOSZTORYS ATHENASOFT]\nwk=0\n[NARZUTY NORMA 1]\nna=Narzut X\nwa=0\n[NARZUTY NORMA 1]\nna=Narzut Y\nwa=5\n"
           "[ELEMENT 1]\nna=G\n[NARZUTY NORMA 1]\nna=Zysk\nwa=9\n[POZYCJA]\nna=P\n[NARZUTY NORMA 1]\nna=Zysk\nwa=8\n");
    ASSERT_EQ(f.Komunikaty.size(), 3u);
    EXPECT_EQ(ToUtf8(f.Komunikaty[0]), "Pominięte (nierozpoznane) narzuty: Narzut Y");
    EXPECT_EQ(ToUtf8(f.Komunikaty[1]), "Pominięto indywidualne narzuty dla 1. grupy: Zysk");
    EXPECT_EQ(ToUtf8(f.Komunikaty[2]), "Pominięto indywidualne narzuty dla 1. pozycji (gr.1.): Zysk");
    // Neither the 9 of the group nor the 8 of the item may leak into the estimate's own profit
    // rate.
    EXPECT_EQ(f.Stawki[TPlikATH::kStawkaZ], 0);
    // wk=0 with nothing priced marks an estimate without values; the cases above give no wk and
    // are not marked.
    EXPECT_TRUE(f.BezWartosci);
}

TEST(AthReader, ResourcesAndUnits) {
    TPlikATH f;
    Czytaj(f,
           "[KOSZTORYS ATHENASOFT]\nwk=0\n"
           "[RMS ZEST 4]\nty=U\t1\nna=Piasek\nid=123\t3\njm=m3\t60\nce=1\nil=0\niin=\n"
           "[RMS ZEST 5]\nty=X\nna=Obce\nid=9\nce=7\n"
           "[RMS ZEST 6]\nty=S\nna=Dźwig\nid=1234567\t3\njm=szt\t777\nce=0\n"
           "[RMS ZEST 7]\nty=M\nna=Drut\nid= 1904011+\t3\njm=kg\t777\niin=0\n"
           "[RMS ZEST 8]\nty=R\nna=Murarz\njm=r-g\t149\nce=31.5\n");
    ASSERT_EQ(f.Zasoby.size(), 5u);
    // The unit code is padded to three digits, 60 to "060", and the index with blanks to eight
    // places. An iin key with an empty value sets MatInw, whereas iin=0 on the wire below does
    // not. With il=0 the price goes to CenaT.
    const TAthRMS& piasek = *f.Zasoby[0];
    EXPECT_EQ(piasek.Typ, kAthM);
    EXPECT_TRUE(piasek.Pomocniczy);
    EXPECT_EQ(piasek.KodJM, "060");
    EXPECT_TRUE(piasek.MatInw);
    EXPECT_EQ(piasek.RodzajCenyT, 4);
    EXPECT_EQ(piasek.CenaT, 1);
    // The index becomes the resource's symbol where it fits the symbol of its kind.
    EXPECT_EQ(piasek.SymbolDomyslny, "123     ");
    // A resource of unknown type stays in the list with its name, so that later ones keep their
    // places, but its index and price are not taken over.
    const TAthRMS& obce = *f.Zasoby[1];
    EXPECT_EQ(obce.Typ, kAthNieznany);
    EXPECT_EQ(ToUtf8(obce.Nazwa), "Obce");
    EXPECT_TRUE(obce.Indeks.empty());
    EXPECT_EQ(obce.Cena, 0);
    EXPECT_EQ(f.Zasoby[2]->KodJM, "148");              // equipment with a code the table lacks
    EXPECT_EQ(f.Zasoby[2]->SymbolDomyslny, "00000 ");  // seven places: no equipment symbol
    // The leading blank of the index is dropped, which leaves exactly the eight places a material
    // symbol has.
    EXPECT_EQ(f.Zasoby[3]->SymbolDomyslny, "1904011+");
    EXPECT_EQ(f.Zasoby[3]->KodJM, "033");  // by the unit's name
    EXPECT_FALSE(f.Zasoby[3]->MatInw);
    EXPECT_FALSE(f.BezWartosci);  // the labour price counts; ce 1 with il 0 did not
    // The price of the labour resource also becomes the estimate's labour rate.
    EXPECT_FLOAT_EQ(f.Stawki[TPlikATH::kStawkaR], 31.5f);
    // The code is trimmed and padded, and a known code decides even though the unit name "x" means
    // nothing. With no code and an unknown name the result is "020".
    EXPECT_EQ(KodJednostkiATH(false, " 60 ", "x"), "060");
    EXPECT_EQ(KodJednostkiATH(false, "", "nieznana"), "020");
}

TEST(AthReader, GroupsItemsAndMultipliers) {
    TPlikATH f;
    Czytaj(f,
           "[MNOŻNIKI RMS]\nwr=1.5\n"
           "[POZYCJA]\nna=Przed grupą\npd=\tKNR 2-\t0101-01\n"
           "[ELEMENT 3]\nna=Trzeci\n"
           "[POZYCJA]\nna=P\npd=\t\t0101\nob=2\njm=m2\t50\n"
           "[MNOŻNIKI RMS]\nwr=1.2\t\t1,2\nws=0.9\n"
           "[ELEMENT 70]\nna=Głęboko\n"
           "[TRANSPORT]\nna=T\nob=12\n");
    // A nameless 1 for the first item; 1 and 2 before 3; 4 to 63 before 64.
    ASSERT_EQ(f.Grupy.size(), 65u);
    // Numbers in [ELEMENT n] are levels, and skipped levels are filled with nameless groups. The
    // item before any group makes one, [ELEMENT 3] adds levels 1 to 3, and level 70, cut to 64,
    // adds 4 to 64: 1 + 3 + 61 = 65.
    EXPECT_EQ(f.Grupy[0]->Poziom, 1);
    EXPECT_EQ(f.Grupy[1]->Poziom, 1);
    EXPECT_EQ(f.Grupy[2]->Poziom, 2);
    EXPECT_EQ(f.Grupy[3]->Poziom, 3);
    EXPECT_EQ(f.Grupy[4]->Poziom, 4);
    EXPECT_EQ(f.Grupy.back()->Poziom, 64);
    // The multipliers at the top of the text have no item to belong to and are dropped with this
    // message; the later ones follow a [POZYCJA] and go to that item.
    EXPECT_EQ(ToUtf8(f.Komunikaty[0]), "Pominięto współczynniki RMS globalne dla kosztorysu/grupy");
    EXPECT_EQ(ToUtf8(f.Komunikaty[1]), "Poziom grupy 70 zmniejszono do 64.");
    ASSERT_EQ(f.Pozycje.size(), 3u);
    EXPECT_EQ(f.Pozycje[0]->Podstawa, "KNR 2-0101-01");  // a catalogue ending in "-" gets no blank
    EXPECT_EQ(f.Pozycje[0]->Grupa, 0);
    const TAthPoz& p = *f.Pozycje[1];
    EXPECT_EQ(p.Podstawa, "0101");
    // Grupa is an index into Grupy, counted from 0, so 3 is the group "Trzeci" after its two
    // nameless parents.
    EXPECT_EQ(p.Grupa, 3);
    EXPECT_EQ(p.KodJM, "050");
    EXPECT_FLOAT_EQ(p.Wsp[0], 1.2f);
    // No multiplier was given for this kind, so it stays at the neutral 1.
    EXPECT_FLOAT_EQ(p.Wsp[1], 1.0f);
    EXPECT_FLOAT_EQ(p.Wsp[2], 0.9f);
    // The third field of wr is kept as written, comma included, beside the number from the first
    // field.
    EXPECT_EQ(p.WspTekst[0], "1,2");
    // [TRANSPORT] makes an item of its own in the current group. No number of trips is given, so
    // it is 1.
    EXPECT_EQ(f.Pozycje[2]->Kursy, 1);
    EXPECT_EQ(f.Pozycje[2]->Grupa, static_cast<int>(f.Grupy.size()) - 1);
}

TEST(AthReader, MeasurementLinesAndInputs) {
    TPlikATH f;
    Czytaj(f,
           "[PRZEDMIAR]\nwo=\t1\t5\n[RMS 1]\nnz=1\n"  // before any item: ignored
           "[RMS ZEST 1]\nty=R\nna=R\n[RMS ZEST 2]\nty=M\nna=M\n"
           "[POZYCJA]\nna=P\nob=4\n"
           "[PRZEDMIAR]\nwo=\t1\t2*[3+4]\nwo=\t1\t50%\nwo=\t1\t2.5*3\nKO=\tx\nWO=\t1\t9\nko=\tTekst\n"
           "wo=7.5\t1\tdługość a\nwo=0.0\t1\tbez wartości\nwo=1\t0\t2\n"
           "[RMS 1]\nnz=8\t1\nmn=0.5\n"
           "[RMS 7]\nnz=1\nnp=0\n"
           "[RMS 2]\nnz=3\nop=%R\n"
           "[RMS 2]\nnz=2\nop=M\n"
           "[RMS 2]\nnz=2\nop=%X\n");
    // Of the eleven lines in the text six remain. The one before the item goes, as do KO and WO,
    // since capitals are not accepted here, and the line whose second field is 0.
    ASSERT_EQ(f.Skladniki.size(), 6u);
    // Formulas are rewritten on reading: square brackets become round ones, 50% becomes 50/100 and
    // the decimal point a comma. With an empty first field the formula is the third field. With a
    // value there, 7.5 becomes the formula and the third field its comment, but a value of 0.0
    // leaves just a text line.
    const std::pair<std::uint8_t, std::string> linie[] = {
        {TAthSkl::kWzor, "2*(3+4)"}, {TAthSkl::kWzor, "50/100"}, {TAthSkl::kWzor, "2,5*3"},
        {TAthSkl::kTekst, "Tekst"},  {TAthSkl::kWzor, "7,5"},    {TAthSkl::kTekst, "bez wartości"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.Skladniki[i]->Rodzaj, linie[i].first) << i;
        EXPECT_EQ(ToUtf8(f.Skladniki[i]->Tekst), linie[i].second) << i;
    }
    EXPECT_EQ(ToUtf8(f.Skladniki[4]->Komentarz), "długość a");
    ASSERT_EQ(f.Naklady.size(), 5u);
    EXPECT_EQ(f.Naklady[0].Zasob, 0);
    EXPECT_EQ(f.Naklady[0].Ilosc, 1);  // 8 x 0.5 per the item's whole quantity of 4
    EXPECT_TRUE(f.Naklady[0].LiczPomocnicze);
    // No resource has the number 7, yet the input is kept, with -1 for its resource. Its np=0
    // turns off LiczPomocnicze, which is on when np is absent.
    EXPECT_EQ(f.Naklady[1].Zasob, -1);
    EXPECT_FALSE(f.Naklady[1].LiczPomocnicze);
    EXPECT_EQ(f.Naklady[2].Pomocniczy, TAthNaklad::kProcentR);
    // "M" without the per cent sign is read as a percentage of materials and keeps its link to
    // resource 2. The unknown "%X" below falls back to the same kind but loses the link.
    EXPECT_EQ(f.Naklady[3].Pomocniczy, TAthNaklad::kProcentM);
    EXPECT_EQ(f.Naklady[3].Zasob, 1);
    EXPECT_EQ(f.Naklady[4].Pomocniczy, TAthNaklad::kProcentM);
    EXPECT_EQ(f.Naklady[4].Zasob, -1);
}

// An input takes the first resource of its number, whatever the numbers: out of order,
// repeated, far beyond the count, or first seen beyond it and repeated once within it.
TEST(AthReader, InputsFindTheFirstResourceOfTheirNumber) {
    std::string t = "[RMS ZEST 100]\nty=M\nna=pierwszy 100\n";
    // Counting down puts number i at index 61 - i, after the first 100 at index 0: 60 is at 1 and
    // 7 at 54. The three added next take 61 to 63, so the largest number is at 62 and the second 7
    // at 63.
    for (int i = 60; i >= 1; --i) t += "[RMS ZEST " + std::to_string(i) + "]\nty=M\nna=M" + std::to_string(i) + "\n";
    t += "[RMS ZEST 100]\nty=M\nna=drugi 100\n[RMS ZEST 2147483647]\nty=M\nna=duży\n[RMS ZEST 7]\nty=M\nna=drugi 7\n";
    t += "[POZYCJA]\nna=P\nob=1\n";
    // Pairs of the number asked for and the index expected; 61 is within the count of resources
    // but no section bears it, so it gives -1.
    const std::pair<std::int32_t, std::int32_t> naklady[] = {{100, 0}, {7, 54}, {2147483647, 62}, {61, -1}, {60, 1}};
    for (const auto& [numer, zasob] : naklady) t += "[RMS " + std::to_string(numer) + "]\nnz=1\n";
    TPlikATH f;
    Czytaj(f, t);
    ASSERT_EQ(f.Zasoby.size(), 64u);
    ASSERT_EQ(f.Naklady.size(), std::size(naklady));
    for (std::size_t i = 0; i < std::size(naklady); ++i) {
        EXPECT_EQ(f.Naklady[i].NumerZasobu, naklady[i].first) << i;
        EXPECT_EQ(f.Naklady[i].Zasob, naklady[i].second) << i;
    }
}

TEST(AthReader, FilesThatCannotBeRead) {
    TFolder d;
    TPlikATH f;
    try {
        f.Wczytaj(d / "brak.ath");
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        // Only the start of the message is compared, up to the opening bracket; the reason given
        // after it is left open.
        EXPECT_EQ(ToUtf8(e.Message()).rfind("Błąd odczytu pliku\r\"" + d / "brak.ath" + "\" !\r(", 0), 0u)
            << ToUtf8(e.Message());
    }
    const std::string duzy = d / "duzy.ath";
    Zapisz(duzy, "[KOSZTORYS ATHENASOFT]\r\n");
    // Growing the file to one byte over the limit avoids having to write that much text; the
    // header at its start is valid, so only the size can be the cause of the refusal.
    std::filesystem::resize_file(duzy, kMaxRozmiarATH + 1);
    try {
        f.Wczytaj(duzy);
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(ToUtf8(e.Message()), "Plik \"" + duzy + "\" jest za duży.");
    }
    EXPECT_TRUE(f.Zasoby.empty());
}

}  // namespace
}  // namespace lurax::testing
