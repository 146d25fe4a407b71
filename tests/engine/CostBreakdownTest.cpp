/*
 * Pins down the arithmetic of two engine types with GoogleTest: TWartosci, a record of six cost
 * components plus a stored total, and TWermatNarzuty, a set of surcharge rates applied to chosen
 * components. The Wartosci tests build a record through the local helper, run an operation and
 * read the fields back. The Narzuty tests set rates, then check the derived rate, bases, text,
 * amount and stream record. Change notices go to an INarzutyWlasciciel, played here by a recording
 * owner.
 */
#include "engine/Wermat2_Obiekty_Wartosci.h"

#include "core/BlkStream.h"
#include "core/Classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lurax;

namespace {

// A fresh record with the seven amounts (records are objects of the model: not copyable).
std::unique_ptr<TWartosci> Wartosci(Extended r, Extended m, Extended kz, Extended s, Extended ko, Extended z,
                                    Extended razem) {
    auto p = std::make_unique<TWartosci>();
    TWartosci& w = *p;
    w.Robocizna = r;
    w.Material = m;
    w.KosztyZakupu = kz;
    w.Sprzet = s;
    w.KosztyOgolne = ko;
    w.Zysk = z;
    w.Ogolem = razem;
    return p;
}

}  // namespace

TEST(Wartosci, ComponentSetSums) {
    const auto pw = Wartosci(1, 2, 4, 8, 16, 32, 1000);
    const TWartosci& w = *pw;  // the total deliberately off
    // Powers of two make each subset sum unique, so a wrongly mapped bit shows up. The total of
    // 1000 is not the component sum 63, so 2000 proves that kOdCalosci reads Ogolem. Mask 62
    // leaves out only R: (63 - 1) * 2 = 124.
    struct Case {
        TOdCzego zbior;
        Extended wynik;
    } cases[] = {{kOdCalosci, 2000}, {0, 0}, {kOdR, 2}, {kOdR | kOdKz, 10}, {kOdS | kOdKo | kOdZ, 112}, {62, 124}};
    for (const auto& c : cases) EXPECT_EQ(SumaOdCzego(w, c.zbior, 2), c.wynik) << int(c.zbior);
}

TEST(Wartosci, FitsDigits) {
    // Only 1 to 9 digits are accepted: 0, 10 and -1 fail even for tiny amounts. The limit applies
    // to the magnitude, and a value within half a millionth of 1e9 already counts as too long.
    struct Case {
        int cyfry;
        Extended x;
        bool miesci;
    } cases[] = {
        {9, 999999999.99L, true},
        {9, 1e9L, false},
        {9, -1e9L, false},
        {9, 1e9L - 0.0000005L, false},
        {0, 0, false},
        {1, 9.5L, true},
        {1, -10, false},
        {8, 12345678, true},
        {10, 1, false},
        {-1, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MiesciSie(c.cyfry, c.x), c.miesci) << c.cyfry << " " << double(c.x);

    // 1e8 has nine digits, so the same amount overflows the 8-digit limit for R but fits the
    // 9-digit limit for M.
    auto pw = Wartosci(1e8L, 1e8L, 0, 0, 0, 0, 1e9L);
    TWartosci& w = *pw;
    w.SprawdzZakres(8, 9, 9);
    EXPECT_TRUE(w.Przekroczenia[0]);   // R with 8 digits
    EXPECT_FALSE(w.Przekroczenia[1]);  // M with 9
    EXPECT_TRUE(w.Przekroczenia[6]);   // the total with 9
    w.Zeruj();
    EXPECT_FALSE(w.Przekroczenia[0]);
    EXPECT_EQ(w.Ogolem, 0);
}

TEST(Wartosci, ArithmeticRoundingAndShares) {
    auto pw = Wartosci(1.005L, 2.004L, 0.125L, 3, 0, 0, 0);
    TWartosci& w = *pw;
    w.Sumuj();
    EXPECT_EQ(w.Ogolem, 1.005L + 2.004L + 0.125L + 3);
    // Purchase costs (0.125) stay out of the direct costs, though Sumuj adds them to the total.
    EXPECT_EQ(w.KosztyBezposrednie(), 1.005L + 2.004L + 3);
    TWartosci k;
    k.Kopiuj(w);
    // False rounds to hundredths with halves going up here (0.125 to 0.13); true rounds to whole
    // units.
    k.Zaokraglij(false);
    EXPECT_EQ(k.Robocizna, 1.01L);
    EXPECT_EQ(k.KosztyZakupu, 0.13L);
    EXPECT_EQ(k.Material, 2.0L);
    k.Zaokraglij(true);
    EXPECT_EQ(k.Robocizna, 1);
    ZaokraglijWartosci(w, 1);
    EXPECT_EQ(w.Material, 2.0L);
    w.Dodaj(k);
    w.Pomnoz(2);
    // Sprzet: 3 + 3 from the added copy, then doubled.
    EXPECT_EQ(w.Sprzet, 12);

    // Prefilled with nines so that any field left untouched can be told from one that was written.
    auto pu = Wartosci(9, 9, 9, 9, 9, 9, 9);
    TWartosci& udzialy = *pu;
    Wartosci(1, 1, 0, 2, 0, 0, 4)->Udzialy(udzialy);
    EXPECT_EQ(udzialy.Robocizna, 0.25L);
    EXPECT_EQ(udzialy.Sprzet, 0.5L);
    EXPECT_EQ(udzialy.Ogolem, 9);  // only the six components
    // A zero total gives zero shares instead of a division, and this path also clears Ogolem,
    // which the normal path leaves alone.
    Wartosci(1, 1, 0, 0, 0, 0, 0)->Udzialy(udzialy);
    EXPECT_EQ(udzialy.Robocizna, 0);
    EXPECT_EQ(udzialy.Ogolem, 0);
}

namespace {

// Counts the changes its sets report.
struct TLicznikZmian final : INarzutyWlasciciel {
    // Non-owning pointers in order of arrival; they may outlive their sets, so compare them but
    // don't dereference them.
    std::vector<const TWermatNarzuty*> zmiany;
    void NarzutyZmienione(TWermatNarzuty& n) override { zmiany.push_back(&n); }
};

}  // namespace

TEST(Narzuty, RatesRoundToTenThousandthsAndNotifyOnRealChanges) {
    TLicznikZmian licznik;
    TWermatNarzuty n(&licznik);
    EXPECT_TRUE(n.setStawkaOdR(0.12345f));
    EXPECT_FLOAT_EQ(n.StawkaOdR(), 0.1235f);
    EXPECT_TRUE(n.Zmienione());
    EXPECT_EQ(licznik.zmiany.size(), 1u);
    EXPECT_FALSE(n.setStawkaOdR(0.12349f));  // rounds to the same rate
    EXPECT_EQ(licznik.zmiany.size(), 1u);
    // The second real change; the clearing below adds the third notice.
    EXPECT_TRUE(n.setStawkaOdKo(-0.00005f));  // half away from zero
    EXPECT_FLOAT_EQ(n.StawkaOdKo(), -0.0001f);

    n.KasujZmienione();
    EXPECT_FALSE(n.Zmienione());
    EXPECT_EQ(licznik.zmiany.size(), 3u);
    n.KasujZmienione();  // already inherited: no notice
    EXPECT_EQ(licznik.zmiany.size(), 3u);
}

TEST(Narzuty, CommonRateBasesAndDescriptions) {
    TWermatNarzuty n;
    EXPECT_EQ(n.getStawka(), 0);
    EXPECT_EQ(n.getOdCzego(), 0);
    EXPECT_FALSE(n.StawkiRozne());
    EXPECT_EQ(n.Opis(), "0,0%");
    n.setStawka(0.2f);  // no bases yet: labour alone
    EXPECT_EQ(n.getOdCzego(), kOdR);
    EXPECT_FLOAT_EQ(n.getStawka(), 0.2f);

    // The common rate spreads to the newly added base, so M takes over 0.2 from R.
    n.setOdCzego(kOdR | kOdM);
    EXPECT_FLOAT_EQ(n.StawkaOdM(), 0.2f);
    n.setStawka(0.65f);
    EXPECT_EQ(n.Opis(), "65,0%");
    EXPECT_FLOAT_EQ(n.StawkaOdR(), 0.65f);
    EXPECT_FLOAT_EQ(n.StawkaOdM(), 0.65f);

    TWermatNarzuty r;
    r.setStawkaOdR(0.125f);
    r.setStawkaOdS(0.125f);
    r.setStawkaOdM(0.1f);
    // Zero here means "no common rate", not "no surcharge"; StawkiRozne tells the two apart. Bases
    // 11 are R, M and S together.
    EXPECT_EQ(r.getStawka(), 0);
    EXPECT_EQ(r.getOdCzego(), 11);
    EXPECT_TRUE(r.StawkiRozne());
    // Components with equal rates share one group. Unlike the common-rate text, whole percentages
    // here drop the decimal.
    EXPECT_EQ(r.Opis(), "R,S:12,5%  M:10%");
    r.setOdCzego(kOdR | kOdM);  // differing rates collapse to 0 on the new bases
    EXPECT_EQ(r.StawkaOdR(), 0);
    EXPECT_EQ(r.StawkaOdM(), 0);
    EXPECT_EQ(r.StawkaOdS(), 0);

    TWermatNarzuty t;
    t.setStawkaOdKz(0.05f);
    t.setStawkaOdKo(0.3f);
    EXPECT_EQ(t.Opis(), "T:5%  Ko:30%");
}

TEST(Narzuty, AmountCopyEqualityAndStoredRecord) {
    TWermatNarzuty n;
    n.UstawStawki(kOdR | kOdS | kOdKo, 0.5f);
    const auto w = Wartosci(100, 50, 20, 10, 40, 0, 0);
    // Half of R 100, S 10 and Ko 40; M and Kz are not bases and add nothing.
    EXPECT_EQ(n.Kwota(*w), 50 + 5 + 20);

    TLicznikZmian licznik;
    TWermatNarzuty kopia(&licznik);
    // The flag decides whether the copy ends up marked as changed. Rowne compares rates only,
    // since the unmarked copy equals the marked source, and neither copy notifies the owner.
    kopia.Kopiuj(n, false);
    EXPECT_TRUE(kopia.Rowne(n));
    EXPECT_FALSE(kopia.Zmienione());
    kopia.Kopiuj(n, true);
    EXPECT_TRUE(kopia.Zmienione());
    EXPECT_TRUE(licznik.zmiany.empty());

    TMemoryStream s;
    n.Zapisz(s);
    // One flag byte plus 20 bytes of rates; changing this size breaks reading of records already
    // stored.
    EXPECT_EQ(s.Size(), 21);
    EXPECT_EQ(s.Memory()[0], 1);  // Zmienione first
    // Writing leaves the position at the end, so rewind before reading.
    s.SetPosition(0);
    TWermatNarzuty odczytany;
    odczytany.Wczytaj(s);
    EXPECT_TRUE(odczytany.Rowne(n));
    EXPECT_TRUE(odczytany.Zmienione());
    EXPECT_FLOAT_EQ(odczytany.StawkaOdKo(), 0.5f);
    odczytany.setStawkaOdM(0.0002f);
    EXPECT_FALSE(odczytany.Rowne(n));

    // Only the flag byte is present, so reading the rates must throw rather than accept a
    // truncated record.
    TMemoryStream krotki;
    BlkWriteBool(krotki, true);
    krotki.SetPosition(0);
    EXPECT_THROW(odczytany.Wczytaj(krotki), EReadError);
}

// Each set reports its changes to its own owner only, also after another set is gone.
TEST(Narzuty, EachChangeReachesItsOwnOwner) {
    TLicznikZmian a, b;
    auto pierwszy = std::make_unique<TWermatNarzuty>(&a);
    TWermatNarzuty drugi(&b), trzeci(&b);
    pierwszy->setStawkaOdR(0.1f);
    drugi.setStawkaOdM(0.2f);
    trzeci.setStawkaOdS(0.3f);
    EXPECT_EQ(a.zmiany, std::vector<const TWermatNarzuty*>{pierwszy.get()});
    // The extra parentheses keep the comma inside the braces from splitting the macro arguments.
    EXPECT_EQ(b.zmiany, (std::vector<const TWermatNarzuty*>{&drugi, &trzeci}));
    // From here on the pointer held in a.zmiany dangles, so only the size is checked. Destroying a
    // set sends no notice, and the third entry in b comes from drugi being cleared.
    pierwszy.reset();
    drugi.KasujZmienione();
    EXPECT_EQ(a.zmiany.size(), 1u);
    EXPECT_EQ(b.zmiany.size(), 3u);
}
