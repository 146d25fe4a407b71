// A file whose stated figures differ from what its norms and prices give: the import builds
// the estimate from the norms and prices, changes no figure, and names every item, group
// and the estimate whose figures differ by more than a grosz.
#include "AthTestUtil.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"

#include <gtest/gtest.h>

namespace lurax::testing {
namespace {

std::vector<std::string> KomunikatyImportu(const TPlikATH& f) {
    std::vector<std::string> w;
    for (const std::string& k : f.Komunikaty) w.push_back(ToUtf8(k));
    return w;
}

Extended WartoscPozycji(TWermat2& k, int pozycja) {
    return static_cast<TPozycja*>(k.getPozycje().GetItem(pozycja))->WartosciPoz().Ogolem;
}

const char* const kZasobyInnegoPliku =
    "[RMS ZEST 1]\nty=R\nna=Robotnik\njm=r-g\t149\nce=25\n"
    "[RMS ZEST 2]\nty=M\nna=Cement\njm=kg\t033\nce=0.5\n"
    "[RMS ZEST 3]\nty=S\nna=Betoniarka\njm=m-g\t148\nce=40\n";

// Another program numbers its inputs 1, 2, 3 in nz and gives the unit price in cj: read as
// norms, as the format has them, the first item costs 25 + 2 x 0.5 + 3 x 40 = 146 a unit
// where the file says 35. The second item's norms agree with its price.
TEST(AthStatedFigures, NormsMisreadAreNamed) {
    TPlikATH f;
    Czytaj(f, std::string("[KOSZTORYS ATHENASOFT]\nwf=1\npr=INNY\t1\n") + kZasobyInnegoPliku +
                  "[ELEMENT 1]\nna=Fundamenty\n"
                  "[POZYCJA]\nna=Beton\nob=10\njm=m3\t060\ncj=35\n[RMS 1]\nnz=1\n[RMS 2]\nnz=2\n[RMS 3]\nnz=3\n"
                  "[POZYCJA]\nna=Zaprawa\nob=2\njm=kg\t033\ncj=26\n[RMS 1]\nnz=1\n[RMS 2]\nnz=2\n");
    TWermat2 k;
    f.DoKosztorysu(k);
    // No rounding makes 146 of 35: the file's figures are not said to differ by rounding.
    EXPECT_EQ(KomunikatyImportu(f), (std::vector<std::string>{
                                        "gr:1 poz: 10 - Cena jednostkowa 146,00 różni się od podanej w pliku (35,00)",
                                    }));
    // Nothing was changed to agree with the file.
    EXPECT_NEAR(static_cast<double>(WartoscPozycji(k, 1)), 1460, 1e-9);
    EXPECT_NEAR(static_cast<double>(WartoscPozycji(k, 2)), 52, 1e-9);
}

// A price edited in the file without its items: the unit price of one item, the value of
// another (its unit price and quantity), a group's and the estimate's value. Differences of a
// grosz pass; the first two are what rounding in another program could make, and the
// messages say so.
TEST(AthStatedFigures, PriceDifferencesAreNamed) {
    TPlikATH f;
    Czytaj(f, std::string("[KOSZTORYS ATHENASOFT]\nwf=1\nwk=1000\n"
                          "[NARZUTY NORMA 1]\nna=VAT\nwa=23\t1\t0\nop=0\t0\nnc=1\n") +
                  kZasobyInnegoPliku +
                  "[ELEMENT 1]\nna=Tynki\nwk=246.01\n"
                  "[POZYCJA]\nna=Tynk\nob=4\njm=m2\t050\ncj=30.5\n[RMS 1]\nnz=1.2\n"
                  "[POZYCJA]\nna=Gruntowanie\nob=3\njm=m2\t050\ncj=25.01\n[RMS 1]\nnz=1\n"
                  "[ELEMENT 1]\nna=Posadzki\nwk=150\n"
                  "[POZYCJA]\nna=Wylewka\nob=5\njm=m2\t050\ncj=28\n[RMS 1]\nnz=1\n[RMS 2]\nnz=6\n");
    TWermat2 k;
    f.DoKosztorysu(k);
    // Tynk 4 x 30 = 120 (30.50 stated); Gruntowanie 3 x 25 = 75 (a grosz off a unit, 3 grosze
    // off in value: 75.03); Wylewka 5 x 28 = 140; groups 195 and 140; net 335, gross 412.05.
    EXPECT_EQ(KomunikatyImportu(f), (std::vector<std::string>{
                                        "gr:1 poz: 10 - Cena jednostkowa 30,00 różni się od podanej w pliku (30,50)",
                                        "gr:1 poz: 20 - Wartość 75,00 różni się od podanej w pliku (75,03)",
                                        "gr:1 - wartość 195,00 różni się od podanej w pliku (246,01)",
                                        "gr:2 - wartość 140,00 różni się od podanej w pliku (150,00)",
                                        "Wartość kosztorysu 412,05 różni się od podanej w pliku (1000,00)",
                                        "Plik nie podaje zaokrągleń kosztorysu: przeliczono go bez zaokrągleń, kwoty "
                                        "mogą się różnić od podanych w pliku",
                                    }));
    EXPECT_NEAR(static_cast<double>(k.Wartosci().WartoscKosztBrutto), 412.05, 1e-9);
    // Importing again starts from the reading's messages.
    TWermat2 drugi;
    f.DoKosztorysu(drugi);
    EXPECT_EQ(f.Komunikaty.size(), 6u);
}

}  // namespace
}  // namespace lurax::testing
