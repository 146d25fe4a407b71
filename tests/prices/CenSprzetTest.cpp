// The equipment window against the reference service, driven by keys: the levels, adding an
// own unit and a refused maker's group, price entry into own levels, an own unit's prices
// following its new index and going with it, and the picker's choice.
#include "CenMaterFixture.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "prices/qt/uCenSprzet.h"
#include "ui/LurBtn.h"

#include <QTabBar>

namespace lurax {
namespace {

using S = TZbSprzet;

class CenSprzetTest : public test::CenMaterFixture {
protected:
    void SetUp() override {
        test::CenMaterFixture::SetUp();
        ResetUstawienSprzet();
        *UstawieniaSprzet().KosF4SprPopr = false;
    }
    void TearDown() override {
        ResetUstawienSprzet();
        test::CenMaterFixture::TearDown();
    }
    TCenSprzet* OtworzSprzet(bool wybor = false, const std::string& symbol = {}) {
        auto* f = TLurForm::Create<TCenSprzet>(host.get());
        f->TrybWyboru = wybor;
        f->SymbolWybrany = symbol;
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Zbior()->Active(); });
        QCoreApplication::processEvents();
        f->grid->setFocus();
        QCoreApplication::processEvents();
        return f;
    }
    static std::string Inde(TCenSprzet* f) { return f->BiezacyIndeks(); }
    static void WpiszPole(TCenSprzet* f, const std::string& tekst) {
        auto* e = static_cast<TCustomLurEdit*>(f->editor->FieldEditor());
        ASSERT_NE(e, nullptr);
        e->SelectAll();
        QTest::keyClicks(e, QString::fromStdString(tekst));
    }
    static Extended Cena(const std::string& symbol, const std::string& inde) {
        auto t = NowyZbiorPozCen(symbol);
        t->ReadOnly = true;
        t->Aktywuj();
        const Extended c = CenaZCennika(*static_cast<TCennikXDBF*>(t.get()), inde);
        t->Zamknij();
        return c;
    }
};

TEST_F(CenSprzetTest, BrowsesByKeysAndChooses) {
    TCenSprzet* f = OtworzSprzet(true, "21101");
    EXPECT_EQ(f->Tryb(), S::kIndeks);
    EXPECT_EQ(Inde(f), "21101");
    EXPECT_EQ(f->Caption(), "SPRZĘT - Wybór"_cp);
    Klawisz(f->grid, Qt::Key_Backspace);
    EXPECT_EQ(f->Tryb(), S::kPodgrupy);
    EXPECT_EQ(f->tabs->currentIndex(), 1);
    Klawisz(f->grid, Qt::Key_Left);
    EXPECT_EQ(f->Tryb(), S::kGrupy);
    Klawisz(f->grid, Qt::Key_Return);
    Klawisz(f->grid, Qt::Key_Return);
    EXPECT_EQ(f->Tryb(), S::kIndeks);
    // F6 orders by name and back.
    Klawisz(f->grid, Qt::Key_F6);
    EXPECT_EQ(f->Tryb(), S::kNazwa);
    Klawisz(f->grid, Qt::Key_F6);
    EXPECT_EQ(f->Tryb(), S::kIndeks);
    // F11 on a group moves on; on a unit it hands the index back.
    std::string wybrany;
    f->PoWyborze = [&](TOknoKatalogu* o) { wybrany = o->SymbolWybrany; };
    ASSERT_TRUE(f->Zbior()->FindKey({"3"}));
    Klawisz(f->grid, Qt::Key_F11);
    EXPECT_EQ(Inde(f), "31");
    ASSERT_TRUE(f->Zbior()->FindKey({"31101"}));
    QPointer<TCenSprzet> okno(f);
    Klawisz(f->grid, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(wybrany, "31101");
}

// F12 starts in the first column whose level the user can write, not in the maker's level
// before it.
TEST_F(CenSprzetTest, PriceEntryStartsInAColumnTheUserCanWrite) {
    DodajPoziom("SP061X", "Moje ceny sprzętu"_cp);
    TCenSprzet* f = OtworzSprzet();
    f->UstawPoziom(1, "SP241R");
    f->UstawPoziom(2, "SP061X");
    f->UstawPoziom(3, "BRAK");
    ASSERT_TRUE(f->Zbior()->FindKey({"11101"}));
    Klawisz(f->grid, Qt::Key_F12);
    Chwila();
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, TCenSprzet::kCena2);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
}

TEST_F(CenSprzetTest, OwnUnitsTheirPricesAndTheMakersRecords) {
    DodajPoziom("SP061X", "Moje ceny sprzętu"_cp);
    DodajPoziom("SP062X", "Drugie"_cp);
    TCenSprzet* f = OtworzSprzet();
    f->UstawPoziom(1, "SP061X");
    f->UstawPoziom(2, "SP241R");
    f->UstawPoziom(3, "SP062X");
    EXPECT_EQ(*UstawieniaSprzet().PozCenSP[0], "SP061X");
    // Adding 12345 at service level 0 stores 12345+.
    ASSERT_TRUE(f->Zbior()->FindKey({"11101"}));
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    // The index waits for the Enter the user types after its last digit, and that Enter goes to
    // the name: it does not accept the name copied from the row F7 was pressed on.
    WpiszPole(f, "12345");
    Chwila();
    EXPECT_EQ(f->editor->ActiveField, TCenSprzet::kIndeks) << "the index's last digit left the field";
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    ASSERT_EQ(f->editor->ActiveField, TCenSprzet::kNazwa);
    WpiszPole(f, "Koparka wlasna");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    ASSERT_TRUE(f->Zbior()->FindKey({"12345+"}));
    // A maker's group is refused with the read-only message.
    prompter.boxes.clear();
    Klawisz(f->grid, Qt::Key_F7);
    WpiszPole(f, "7");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    WpiszPole(f, "Grupa");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, TekstTylkoDoOdczytu());
    if (f->Edycja()) Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    EXPECT_FALSE(f->Zbior()->FindKey({"7"}));

    // Price entry: columns 1 and 3 each store in their own level; the service's refuses.
    ASSERT_TRUE(f->Zbior()->FindKey({"12345+"}));
    Klawisz(f->grid, Qt::Key_F12);
    Chwila();
    ASSERT_TRUE(f->WpisCen());
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, TCenSprzet::kCena1);
    WpiszPole(f, "12,5");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Tab);
    EXPECT_EQ(f->editor->ActiveField, TCenSprzet::kCena2);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Tab);
    WpiszPole(f, "30");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    EXPECT_EQ(Cena("SP061X", "12345+"), 12.5L);
    EXPECT_EQ(Cena("SP062X", "12345+"), 30);
    Klawisz(f->grid, Qt::Key_F12);
    if (f->Edycja()) Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    ASSERT_FALSE(f->WpisCen());

    // The own unit's new index carries its prices in the shown own levels.
    f->UstawPoziomSerwisowy(2);
    ASSERT_TRUE(f->Zbior()->FindKey({"12345+"}));
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    WpiszPole(f, "12346");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    f->UstawPoziomSerwisowy(0);
    EXPECT_FALSE(f->Zbior()->FindKey({"12345+"}));
    ASSERT_TRUE(f->Zbior()->FindKey({"12346+"})) << Inde(f);
    EXPECT_EQ(Cena("SP061X", "12346+"), 12.5L);
    EXPECT_EQ(Cena("SP062X", "12346+"), 30);
    EXPECT_EQ(Cena("SP061X", "12345+"), 0);
    // Deleting the own unit takes its prices from the shown own levels.
    prompter.answers = {mrTak};
    Klawisz(f->grid, Qt::Key_F8);
    EXPECT_FALSE(f->Zbior()->FindKey({"12346+"}));
    EXPECT_EQ(Cena("SP061X", "12346+"), 0);
    EXPECT_EQ(Cena("SP062X", "12346+"), 0);
    // A maker's unit is not deleted.
    ASSERT_TRUE(f->Zbior()->FindKey({"11101"}));
    prompter.boxes.clear();
    Klawisz(f->grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Usuwać można tylko dodane\rprzez siebie pozycje (z plusem)"_cp);
}

}  // namespace
}  // namespace lurax
