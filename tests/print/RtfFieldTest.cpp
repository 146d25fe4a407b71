// RTF fields continue over pages under the repeated headers. The renderer here is a stand-in
// that fills each rectangle with lines of 24 units and reports the characters left over;
// the rich-text renderer itself lives with the rich-text library.
#include "PrintProbe.h"

#include "print/LineDruk.h"
#include "print/RysujRtf.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Every character of the text is one line 24 units high.
class TRysownikWierszy : public IRysownikRtf {
public:
    int RysujRtf(TKanwa* kanwa, const TProstokat& r, std::string_view rtf, int& pozycja, double, bool) override {
        const int mieszczace = std::max(0, r.Wysokosc() / 24);
        const int reszta = static_cast<int>(rtf.size()) - pozycja;
        const int n = std::min(mieszczace, reszta);
        if (kanwa)
            for (int i = 0; i < n; ++i) kanwa->Tekst(r.Left, r.Top + 24 * i, "rtf " + std::to_string(pozycja + i));
        pozycja = n < reszta ? pozycja + n : 0;
        return 24 * n;
    }
};

TEST(PrintRtfField, ALongTextRunsOverPagesUnderRepeatedHeaders) {
    TRysownikWierszy rysownik;
    IRysownikRtf* poprzedni = UstawRysownikRtf(&rysownik);
    TMLineWydruk d;
    d.NowaLiniaNaglowka().DodajPole(132, "NAG");
    TMLine& b = d.NowyBlok();
    b.NowaLinia().DodajRtf(132, std::string(200, 'x'));  // 200 lines of 24 units
    b.NowaLinia().DodajPole(132, "po");
    d.Paginuj();
    UstawRysownikRtf(poprzedni);
    // Page 1: the header (24) and 0.5 mm (4) above the text, then 82 lines in the rest.
    ASSERT_EQ(d.Strony().size(), 3u);
    for (const auto& s : d.Strony()) EXPECT_EQ(testing::Teksty(*s).front(), "NAG");
    EXPECT_EQ(testing::Teksty(*d.Strony()[0]).size(), 1u + 82u);
    EXPECT_EQ(testing::Teksty(*d.Strony()[1]).size(), 1u + 82u);
    const auto ostatnia = testing::Teksty(*d.Strony()[2]);
    EXPECT_EQ(ostatnia[1], "rtf 164");
    EXPECT_EQ(ostatnia.back(), "po");
    EXPECT_EQ(ostatnia.size(), 1u + 36u + 1u);
}

}  // namespace
}  // namespace lurax
