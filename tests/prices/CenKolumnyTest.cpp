// The materials picker's price columns as an opener sets them and gets them back: "BRAK"
// switches a column off, an empty entry leaves it, the program's choice stays, and the
// closing hands back what the columns hold then.
#include "CenMaterFixture.h"

#include <QPointer>

namespace lurax {
namespace {

class CenKolumnyTest : public test::CenMaterFixture {};

TEST_F(CenKolumnyTest, AnOpenersColumnsGoInAndComeBackWhenThePickerCloses) {
    *UstawieniaMater().PozCenMA[0] = "MA241M";
    TCenMater* f = Otworz({}, true);
    const std::string trzecia = f->Poziom(3);
    f->UstawKolumnyCen({"BRAK", "MA000W", ""});
    EXPECT_EQ(f->Poziom(1), "");
    EXPECT_EQ(f->Poziom(2), "MA000W");
    EXPECT_EQ(f->Poziom(3), trzecia);
    EXPECT_EQ(*UstawieniaMater().PozCenMA[0], "MA241M") << "the program's choice stays";
    // The user moves a level in the picker; the opener learns it as the window closes.
    f->UstawPoziom(1, "MA241M");
    EXPECT_EQ(*UstawieniaMater().PozCenMA[0], "MA241M");
    std::vector<std::string> oddane;
    f->ZapamietajKolumnyCen = [&](const std::vector<std::string>& k) { oddane = k; };
    QPointer<TCenMater> p(f);
    Klawisz(f->grid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(p.isNull());
    EXPECT_EQ(oddane, (std::vector<std::string>{"MA241M", "MA000W", trzecia}));
}

}  // namespace
}  // namespace lurax
