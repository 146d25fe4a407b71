// The three table kinds: their initial layouts, the design-cost columns and their rules,
// the code field's keys and masks, and kinds read back from files.
#include "WkiTestSupport.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::EdytorTestowy;
using test::Wpisz;

enum KolKpp { pLp = 0, pCpv, pNazwa, pWrb, pKod, pWsk, pWpp };

std::string Klucze(const TWkiTabela& t) {
    std::string s;
    for (int i = 0; i < t.Kolumny.Count(); ++i) s += (i ? "," : "") + t.Kolumny.Kolumna(i).Klucz();
    return s;
}

TEST(WkiTabele, InitialLayouts) {
    TWkiTabInw inw;
    inw.Wyczysc(true);
    EXPECT_EQ(Klucze(inw), "lp,nazwa,jm,ilosc,cena,wart");
    EXPECT_EQ(inw.Kolumny.Kolumna(4).Naglowek, "Wsk|[zł]"_cp);
    EXPECT_EQ(inw.Kolumny.Kolumna(5).Naglowek, "Wki|[tys.]");
    ASSERT_EQ(inw.Wiersze.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(inw.Wiersze.Wiersz(i).Tekst(0), std::to_string(i + 1));
        EXPECT_FALSE(inw.Wiersze.Wiersz(i).MaPodwiersze());
        EXPECT_FALSE(inw.Wiersze.Wiersz(i).Tekst(1).empty());
    }
    TWkiTabInw wzor;
    wzor.WgWzorca = true;
    wzor.Wyczysc(true);
    ASSERT_EQ(wzor.Wiersze.Count(), 6);
    const int podwiersze[] = {4, 5, 0, 5, 0, 0};
    for (int i = 0; i < 6; ++i) {
        TWkiWiersz& w = wzor.Wiersze.Wiersz(i);
        EXPECT_EQ(w.Podwiersze().Count(), podwiersze[i]) << i;
        EXPECT_FALSE(w.Rozwiniety());
        if (w.MaPodwiersze()) {
            EXPECT_EQ(w.Podwiersze().Wiersz(w.Podwiersze().Count() - 1).Tekst(0), std::to_string(podwiersze[i]));
        }
    }
    TWkiTabPkpp kpp;
    kpp.Wyczysc(true);
    EXPECT_EQ(Klucze(kpp), "lp,cpv,nazwa,pkppwrb,pkppkod,pkppwsk,pkppwpp");
    EXPECT_EQ(kpp.Wiersze.Count(), 0);
    EXPECT_FALSE(kpp.Kolumny.Kolumna(pKod).DoWydruku());
    TWkiTabPkrb krb;
    krb.Wyczysc(true);
    EXPECT_EQ(Klucze(krb), "lp,cpv,nazwa,jm,ilosc,cena,wart");
    EXPECT_EQ(krb.Kolumny.Kolumna(4).Naglowek, "Ilość|n"_cp);
    EXPECT_EQ(krb.Rozszerzenie(), "KRB");
}

class WkiPkpp : public ::testing::Test {
protected:
    void SetUp() override { t.Wyczysc(true); }
    // The code as the window's list writes it.
    static void KodZListy(TWkiWiersz& w, const std::string& kod) { w.UstawTekst(pKod, kod); }
    TWkiTabPkpp t;
};

// 2000 thousand of works at 5 % gives 100 thousand of design work; emptying the works value
// empties the code, the indicator and so the design value.
TEST_F(WkiPkpp, DesignValueFromWorksAndIndicator) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    EdytorTestowy ed;
    w.RozpocznijEdycje(ed);
    EXPECT_EQ(ed.Opisy[pWsk].substr(0, 1), "N");  // no works value yet
    EXPECT_EQ(ed.Opisy[pWpp].substr(0, 1), "T");
    ASSERT_TRUE(ed.Wpisz(w, pWrb, "2000"));
    EXPECT_EQ(ed.Opisy[pWsk].substr(0, 1), "T");
    EXPECT_EQ(ed.Opisy[pWpp].substr(0, 1), "N");
    EXPECT_EQ(ed.Opisy[pKod], "T M x ");
    ASSERT_TRUE(ed.Wpisz(w, pWsk, "5"));
    w.ZakonczEdycje();
    KodZListy(w, "1.05");
    EXPECT_EQ(w.Tekst(pWrb), "2000000,0");
    EXPECT_EQ(w.Tekst(pWsk), "5,00");
    EXPECT_EQ(w.Komorka(pWpp).getWartosc(), "?100000,0");
    EXPECT_EQ(w.Komorka(pWpp).TekstWidoku(), "100,0");
    EXPECT_EQ(w.Komorka(pWsk).TekstWidoku(), "5,00");
    EXPECT_EQ(dynamic_cast<TWkiKolPkppWrb&>(w.Komorka(pWrb)).WartoscTys(), 2000);
    EXPECT_EQ(t.KomorkaRazem(pWpp).TekstWidoku(), "100,0");

    ASSERT_TRUE(Wpisz(w, {{pWrb, ""}}));
    EXPECT_EQ(w.Tekst(pKod), "");
    EXPECT_EQ(w.Tekst(pWsk), "");
    EXPECT_EQ(w.Tekst(pWpp), "");
}

TEST_F(WkiPkpp, WholeThousandsOfWorks) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    w.UstawWczytany(pWrb, "2500999,9");
    EXPECT_EQ(dynamic_cast<TWkiKolPkppWrb&>(w.Komorka(pWrb)).WartoscTys(), 2500);
}

// Only one level of a branch carries an indicator: entering one clears the parent's and
// the direct sub-rows' codes and indicators.
TEST_F(WkiPkpp, IndicatorClearsParentAndChildren) {
    TWkiWiersz& g = t.Wiersze.Dodaj();
    TWkiWiersz& p = g.Podwiersze().Dodaj();
    TWkiWiersz& d = p.Podwiersze().Dodaj();
    for (TWkiWiersz* w : {&g, &p, &d}) {
        w->UstawWczytany(pWrb, "1000,0");
        w->UstawWczytany(pKod, "2.1.a");
        w->UstawWczytany(pWsk, "4,00");
    }
    ASSERT_TRUE(Wpisz(p, {{pWsk, "6"}}));
    EXPECT_EQ(p.Tekst(pWsk), "6,00");
    EXPECT_EQ(p.Tekst(pKod), "2.1.a");
    for (TWkiWiersz* w : {&g, &d}) {
        EXPECT_EQ(w->Tekst(pWsk), "");
        EXPECT_EQ(w->Tekst(pKod), "");
    }
    EXPECT_EQ(d.Tekst(pWpp), "");
}

TEST_F(WkiPkpp, CodeFieldKeysAndMasks) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    w.UstawWczytany(pWrb, "1000,0");
    auto& kod = dynamic_cast<TWkiKolPkppKod&>(w.Komorka(pKod));
    EdytorTestowy ed;
    const std::pair<const char*, const char*> maski[] = {
        {"1.05.", "9.99.9;1;_"}, {"2.a.", "9.>l.9<l;1;_"}, {"3.1.", "9.9.<l;1;_"}, {"", "9.;1;_"}, {"4", "9.;1;_"}};
    for (const auto& [tekst, maska] : maski) {
        ed.Pole = tekst;
        kod.PoUtworzeniuPola(ed);
        EXPECT_EQ(ed.Maska, maska) << tekst;
        EXPECT_EQ(ed.Pole, tekst);  // the text is put back
    }
    struct {
        const char* tekst;
        int kursor;
        char znak;
        const char* poTekst;
        int poKursor;
        char poZnak;  // 0 = consumed
    } klawisze[] = {
        {"1.", 2, '5', "1.05", 5, 0},  {"1.", 2, '1', "1.", 2, '1'},  // "1" is a code of its own
        {"1.5", 3, '.', "1.05", 5, 0}, {"2.", 2, '.', "2.", 2, 0},    // a point is always consumed
        {"2.", 2, 'a', "2.", 2, 'a'},
    };
    for (const auto& k : klawisze) {
        ed.Pole = k.tekst;
        ed.KursorPola = k.kursor;
        char znak = k.znak;
        kod.ZnakPola(ed, znak);
        EXPECT_EQ(ed.Pole, k.poTekst) << k.tekst << " + " << k.znak;
        EXPECT_EQ(ed.KursorPola, k.poKursor) << k.tekst << " + " << k.znak;
        EXPECT_EQ(znak, k.poZnak) << k.tekst << " + " << k.znak;
        EXPECT_TRUE(kod.Wpisany);
    }
    std::vector<std::string> zdarzenia;
    t.OnKolumna = [&](TWkiKolumna&, int kodZd, const std::string& s) {
        zdarzenia.push_back(std::to_string(kodZd) + s);
    };
    kod.PoZmianiePola(ed);
    EXPECT_EQ(zdarzenia, std::vector<std::string>{"301"});
}

// A code is set only from the window's list: typed by hand it is refused; " ." clears it.
TEST_F(WkiPkpp, TypedCodeIsRefused) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    w.UstawWczytany(pWrb, "1000,0");
    std::vector<std::string> zdarzenia;
    t.OnKolumna = [&](TWkiKolumna&, int kod, const std::string& s) { zdarzenia.push_back(std::to_string(kod) + s); };
    EdytorTestowy ed;
    w.RozpocznijEdycje(ed);
    EXPECT_FALSE(ed.Wpisz(w, pKod, "1.05"));
    EXPECT_EQ(ed.Blad, "Nieprawidłowy kod"_cp);
    EXPECT_EQ(zdarzenia.back(), "301x");
    ed.Fokus = false;
    EXPECT_FALSE(ed.Wpisz(w, pKod, "1.05"));
    EXPECT_EQ(ed.Blad, " ");
    // Written by the list, the same text leaves the field.
    w.UstawTekstEdycji(pKod, "1.05");
    EXPECT_TRUE(ed.Wpisz(w, pKod, "1.05"));
    EXPECT_TRUE(ed.Wpisz(w, pKod, " ."));
    w.ZakonczEdycje();
    EXPECT_EQ(w.Tekst(pKod), "");
}

// The design-cost keys read back as their kinds from a KPP file; value and construction
// tables do not know them, read them as plain columns and keep them on saving.
TEST(WkiTabele, DesignCostKeysByTableKind) {
    TWkiTabPkpp kpp;
    kpp.Wyczysc(true);
    const std::string xml = kpp.TekstXml();
    kpp.CzytajTekstXml(xml);
    EXPECT_NE(dynamic_cast<TWkiKolPkppWrb*>(&kpp.Kolumny.Kolumna(pWrb)), nullptr);
    EXPECT_NE(dynamic_cast<TWkiKolPkppKod*>(&kpp.Kolumny.Kolumna(pKod)), nullptr);
    EXPECT_NE(dynamic_cast<TWkiKolPkppWsk*>(&kpp.Kolumny.Kolumna(pWsk)), nullptr);
    EXPECT_NE(dynamic_cast<TWkiKolPkppWpp*>(&kpp.Kolumny.Kolumna(pWpp)), nullptr);
    TWkiTabInw inw;
    inw.CzytajTekstXml(xml);
    TWkiTabPkrb krb;
    krb.CzytajTekstXml(xml);
    for (TWkiTabela* t : {static_cast<TWkiTabela*>(&inw), static_cast<TWkiTabela*>(&krb)}) {
        for (int i : {pWrb, pKod, pWsk, pWpp}) {
            EXPECT_EQ(dynamic_cast<TWkiKolLiczba*>(&t->Kolumny.Kolumna(i)), nullptr);
            EXPECT_EQ(typeid(t->Kolumny.Kolumna(i)), typeid(TWkiKolumna));
        }
        EXPECT_EQ(Klucze(*t), "lp,cpv,nazwa,pkppwrb,pkppkod,pkppwsk,pkppwpp");
    }
}

}  // namespace
}  // namespace lurax
