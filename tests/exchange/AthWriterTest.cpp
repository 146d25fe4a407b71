// Writing ATH files and filling them from an estimate: number and text forms, the golden
// export of the sample estimate, the sections an estimate gives or withholds, rewriting a
// file twice, and a failed save.
#include "AthKosztorysy.h"
#include "AthTestUtil.h"

#include "core/Classes.h"
#include "support/FaultyFileIo.h"
#include "support/Golden.h"
#include "engine/Wermat2_Przelicz.h"

#include <gtest/gtest.h>

namespace lurax::testing {
namespace {

std::string Eksport(TWermat2& k) {
    TPlikATH f;
    f.WersjaZapisu = "TEST";
    f.ZKosztorysu(k);
    return f.Tekst();
}

bool Zawiera(const std::string& tekst, const std::string& utf8) {
    return tekst.find(TekstATH(utf8)) != std::string::npos;
}

TEST(AthWriter, NumbersAndTexts) {
    const std::pair<long double, const char*> liczby[] = {
        {2.5L, "2.5"},     {100, "100"},           {0, "0"},      {-0.000001L, "0"},
        {-1.25L, "-1.25"}, {1.234565L, "1.23457"}, {0.1L, "0.1"},
    };
    for (const auto& [x, t] : liczby) EXPECT_EQ(LiczbaATH(x), t) << t;
    EXPECT_EQ(KodujTekstATH("a\r\nb\tc\x01"),
              "a\x1b"
              "13\x1b"
              "10b\x1b"
              "09c\x1b"
              "01");
    EXPECT_EQ(PoleATH(KodujTekstATH("a\r\nb"), 1), "a\r\nb");
}

TEST(AthWriter, GoldenExport) {
    auto k = KosztorysProbny(TWermat2::kOfertowy);
    const std::string tekst = Eksport(*k);
    EXPECT_TRUE(lurax::test::MatchesGolden("ath/ofertowy-eksport.ath", tekst));
}

TEST(AthWriter, SectionsAnEstimateGives) {
    auto k = KosztorysProbny(TWermat2::kOfertowy);
    const std::string t = Eksport(*k);
    // Purchase costs always on M with "10"; Ko on R and S alone gives "10", profit with Ko "1".
    EXPECT_TRUE(Zawiera(t, "[NARZUTY NORMA 2]\nna=Koszty zakupu\nwa=5\t1\t0\nop=1\t1\nnm=10\n\n"));
    EXPECT_TRUE(Zawiera(t, "na=Koszty pośrednie\nwa=65\t1\t0\nop=1\t0\nnr=10\nns=10\n\n"));
    EXPECT_TRUE(Zawiera(t, "na=Zysk\nwa=12\t1\t0\nop=1\t0\nnr=1\nns=1\n\n"));
    EXPECT_TRUE(Zawiera(t, "[NARZUTY NORMA 1]\nna=VAT\nwa=23\t1\t0\nop=0\t0\nnc=1\n\n"));
    // Items beside a subgroup go to a subgroup of their own, before the real subgroups.
    EXPECT_TRUE(Zawiera(t,
                        "[ELEMENT 1]\nna=Roboty ziemne\nwk=2173.94\n\n[ELEMENT 2]\nna=Roboty ziemne "
                        "(pozycje)\n\n[POZYCJA]\nna=Wykop ręczny\n"));
    EXPECT_TRUE(Zawiera(t, "[ELEMENT 2]\nna=Wykopy\nwk=300\n\n[POZYCJA]\nna=Wykop mechaniczny\n"));
    // Multipliers only when one differs from 1, then all three.
    EXPECT_TRUE(Zawiera(t, "[MNOŻNIKI RMS]\nwr=1.2\nwm=1\nws=1\n"));
    // The material at two prices: two resources with consecutive numbers.
    EXPECT_TRUE(Zawiera(t,
                        "[RMS ZEST 2]\nty=M\t0\nna=Cement\nid=1904011 \t3\njm=kg\t033\nce=10\nrc=0\t0\t0\t10\t0\n\n"
                        "[RMS ZEST 3]\nty=M\t0\nna=Cement\nid=1904011 \t3\njm=kg\t033\nce=12\nrc=0\t0\t0\t12\t0\n"));
    // The auxiliary material: once, after the estimate's resources, as a %R input.
    EXPECT_TRUE(Zawiera(t, "[RMS ZEST 7]\nty=M\t1\nna=Materiał pomocniczy\nid=\t3\njm=%\t147\nce=0\n"));
    EXPECT_TRUE(Zawiera(t, "[RMS 7]\nnz=3\nnp=0\nop=R\n"));
    // The active works price: no inputs after the item.
    EXPECT_TRUE(Zawiera(t,
                        "na=Wykop mechaniczny\npd=\t\tKNR 2-01 "
                        "0101-01\nob=2\njm=szt\t020\nop=1\nkj=0\t0\t0\ncj=150\ncr=2\t150\nwpo=300\n\n"
                        "[ELEMENT 1]"));
    // The one-off transport: its distance on the next 5 km, the trips counted.
    EXPECT_TRUE(Zawiera(t, "[TRANSPORT]\nna=Wywóz ziemi\nob=25\nlp=3\nwpo=346.53\n\n[RMS 6]\n"));
    EXPECT_TRUE(Zawiera(t, "km=12\t8\nkt=20\t10\t1.5\n"));
    // Measurement lines: the name as a text line, then the formula.
    EXPECT_TRUE(Zawiera(t, "[PRZEDMIAR]\nko=\tDwie ławy\nwo=\t1\t2*2\n"));
}

TEST(AthWriter, OverheadsAnEstimateWithholds) {
    auto k = KosztorysProbny(TWermat2::kOfertowy);
    TPoziomyCen& p = k->getPoziomyCen();
    p.VATzwolniony = true;
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0);
    p.NarzutyKo().UstawStawki(kOdR, 0.65f);
    p.NarzutyKo().setStawkaOdS(0.6f);
    std::string t = Eksport(*k);
    EXPECT_FALSE(Zawiera(t, "na=VAT"));
    EXPECT_FALSE(Zawiera(t, "na=Zysk"));
    EXPECT_FALSE(Zawiera(t, "na=Koszty pośrednie"));
    p.NarzutyKo().UstawStawki(kOdR | kOdS | kOdKz, 0.6f);
    t = Eksport(*k);
    EXPECT_TRUE(Zawiera(t, "na=Koszty pośrednie\nwa=60\t1\t0\nop=1\t0\nnr=1\nns=1\n\n"));
}

// The export writes the figures the user sees: the estimate keeps its rounding and unit
// type, which the file names for the import.
TEST(AthWriter, ExportLeavesTheEstimatesRoundingAndUnitType) {
    for (const bool bez : {false, true}) {
        auto k = KosztorysProbny(TWermat2::kOfertowy);
        k->setTypJednostek(0);
        k->setBezZaokraglen(bez);
        const std::string t = Eksport(*k);
        EXPECT_EQ(k->getTypJednostek(), 0);
        EXPECT_EQ(k->getBezZaokraglen(), bez);
        EXPECT_TRUE(Zawiera(t, bez ? "\nzao=0\ntj=0\n" : "\nzao=1\ntj=0\n")) << t;
    }
}

// Standard keys hold at most 5 decimals; the exact figures travel beside them.
TEST(AthWriter, ExactFiguresBesideTheStandardForm) {
    TBudowa b(TWermat2::kOfertowy);
    TPozycja* p = b.Pozycja(b.Grupa("G"), "Wykop", 3, "060");
    p->setSJMnor("064");
    b.Uzyj(p, kTypRobocizna, "999", "Robotnik", "149", 12.3456L, 20.17L);
    b.k->setBezZaokraglen(true);
    const std::string t = Eksport(*b.k);
    // 0.12346 r-g per m3 (the engine keeps five decimals of a norm per unit) at 20.17:
    // 2.4901882 a unit.
    EXPECT_TRUE(Zawiera(t, "[RMS 1]\nnz=0.12346\nnp=0\n")) << t;
    EXPECT_TRUE(Zawiera(t, "\ncj=2.49019\ncjx=2.4901882\n")) << t;
    TPlikATH f;
    f.WczytajTekst("x", t);
    EXPECT_NEAR(static_cast<double>(f.Pozycje.at(0)->CenaJedn), 2.4901882, 1e-15);
    // Another program that changed the standard figure is believed.
    TPlikATH g;
    Czytaj(g, "[POZYCJA]\nob=1\ncj=3\ncjx=2.4901882\n");
    EXPECT_EQ(g.Pozycje.at(0)->CenaJedn, 3);
}

TEST(AthWriter, ControlCharactersAreEscaped) {
    TBudowa b(TWermat2::kOfertowy);
    TPozycja* p = b.Pozycja(b.Grupa("G"), "Dwa\r\nwiersze", 1);
    b.Uzyj(p, kTypMaterial, "1\r\n[ELEMENT 9]", "Zły\tsymbol", "020", 1, 1);
    const std::string t = Eksport(*b.k);
    EXPECT_TRUE(Zawiera(t,
                        "na=Dwa\x1b"
                        "13\x1b"
                        "10wiersze\n"));
    const std::size_t id = t.find("\r\nid=");
    ASSERT_NE(id, std::string::npos);
    EXPECT_EQ(t.substr(id, 13),
              "\r\nid=1\x1b"
              "13\x1b"
              "10[");
    TPlikATH f;
    f.WczytajTekst("x", t);
    EXPECT_EQ(f.Grupy.size(), 1u);
    EXPECT_EQ(f.Pozycje[0]->Nazwa, "Dwa\r\nwiersze");
}

// Every input names the record of its own resource and price variant, over enough variants
// that the export's table of their numbers grows several times.
TEST(AthWriter, EachInputNamesItsOwnVariant) {
    TBudowa b(TWermat2::kOfertowy);
    TGrupa* g = b.Grupa("G");
    std::vector<TPozSrodek*> uzycia;
    for (int i = 0; i < 300; ++i) {
        const std::string nr = std::to_string(i % 150);
        uzycia.push_back(b.Uzyj(b.Pozycja(g, "P" + std::to_string(i), 1), kTypMaterial, "10" + nr, "M" + nr, "033", 1,
                                10 + i / 150));
    }
    TPlikATH f;
    f.ZKosztorysu(*b.k);
    ASSERT_EQ(f.Zasoby.size(), 300u);
    ASSERT_EQ(f.Naklady.size(), uzycia.size());
    for (std::size_t i = 0; i < uzycia.size(); ++i) {
        const TAthNaklad& n = f.Naklady[i];
        ASSERT_GE(n.Zasob, 0) << i;
        const TAthRMS& r = *f.Zasoby[static_cast<std::size_t>(n.Zasob)];
        EXPECT_EQ(n.NumerZasobu, r.Numer) << i;
        EXPECT_EQ(r.Nazwa, uzycia[i]->Srodek()->Nazwa()) << i;
        EXPECT_EQ(r.Cena, uzycia[i]->CenaT()->getCenaWsp()) << i;
    }
}

TEST(AthWriter, RewriteIsStable) {
    TFolder d;
    for (const char* nazwa : {"ofertowy.ath", "ofertowy-cr.ath", "inwestorski-strix.ath", "qp.ath"}) {
        TPlikATH f;
        f.Wczytaj(Fixture(nazwa));
        f.ZapiszDoPliku(d / "1.ath");
        TPlikATH g;
        g.Wczytaj(d / "1.ath");
        g.ZapiszDoPliku(d / "2.ath");
        EXPECT_EQ(Plik(d / "1.ath"), Plik(d / "2.ath")) << nazwa;
    }
}

TEST(AthWriter, FailedSaveKeepsTheOldFile) {
    TFolder d;
    const std::string plik = d / "stary.ath";
    Zapisz(plik, "stara treść");
    TPlikATH f;
    f.Wczytaj(Fixture("ofertowy.ath"));
    {
        lurax::test::FullDiskIo dysk(8);
        ScopedFileIo io(dysk);
        EXPECT_THROW(f.ZapiszDoPliku(plik), EStreamError);
    }
    EXPECT_EQ(Plik(plik), "stara treść");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.Path()), std::filesystem::directory_iterator()), 1);
    f.ZapiszDoPliku(plik);
    EXPECT_EQ(Plik(plik).rfind("[KOSZTORYS ATHENASOFT]\r\n", 0), 0u);
}

}  // namespace
}  // namespace lurax::testing
