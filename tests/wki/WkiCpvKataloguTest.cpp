// The CPV column checks a typed code in the service's CPV catalogue, the one its F4 chooser
// lists: a code the chooser offers can be typed.
#include "WkiTestSupport.h"

#include "catalogs/ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class WkiCpvKatalogu : public test::ZbServiceFixture {
protected:
    void SetUp() override {
        test::ZbServiceFixture::SetUp();
        test::NowyUklad(t);
    }
    TWkiTabPkrb t;
};

TEST_F(WkiCpvKatalogu, TypedCodeTakesTheCataloguesFormAndAnUnknownOneOpensTheChooser) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    test::EdytorTestowy ed;
    w.RozpocznijEdycje(ed);
    EXPECT_TRUE(ed.Wpisz(w, test::kCpv, "45200000-0"));  // the check digit does not count
    EXPECT_EQ(w.TekstEdycji(test::kCpv), "45200000-9");
    EXPECT_FALSE(ed.F4);
    EXPECT_FALSE(ed.Wpisz(w, test::kCpv, "45205000-2"));
    EXPECT_TRUE(ed.F4);
    w.AnulujEdycje();
}

}  // namespace
}  // namespace lurax
