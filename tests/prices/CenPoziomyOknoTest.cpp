// The price-level files window driven by keys: the list with the service's levels, adding a
// level (a refused symbol keeps the field, a listed one becomes current), renaming, and
// deleting the only own level; opened by F3 of the equipment and the materials windows.
#include "CenMaterFixture.h"

#include "core/ProgramState.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uCenSprzet.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"

#include "support/TekstyNaEkranie.h"

#include <QApplication>
#include <QKeyEvent>

#include <filesystem>

namespace lurax {
namespace {

class CenPoziomyOknoTest : public test::CenMaterFixture {
protected:
    void SetUp() override {
        test::CenMaterFixture::SetUp();
        RejestrujOknaSprzetu();
        RejestrujOknaMaterialow();
    }
    void TearDown() override {
        for (const char* k : {"TCenSprzet", "TCenPoziomy", "TCenMater"}) WindowFactory().Wyrejestruj(k);
        test::CenMaterFixture::TearDown();
    }
    TCenPoziomy* ZnajdzOkno() {
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TCenPoziomy*>(w)) return f;
        return nullptr;
    }
    TCenPoziomy* Otworz(int rodzaj) {
        auto* f = TLurForm::Create<TCenPoziomy>(host.get());
        f->Otworz(rodzaj);
        host->ActivateChild(f);
        Czekaj([f] { return !f->Poziomy.empty(); });
        Chwila();
        f->grid->setFocus();
        return f;
    }
    static void Wpisz(TCenPoziomy* f, const std::string& tekst) {
        auto* e = static_cast<TCustomLurEdit*>(f->editor->FieldEditor());
        ASSERT_NE(e, nullptr);
        e->SelectAll();
        QTest::keyClicks(e, QString::fromStdString(tekst));
    }
};

TEST_F(CenPoziomyOknoTest, F3OfThePriceWindowsOpensTheirKind) {
    auto* s = TLurForm::Create<TCenSprzet>(host.get());
    s->show();
    host->ActivateChild(s);
    Czekaj([s] { return s->Zbior()->Active(); });
    Chwila();
    Klawisz(s->grid, Qt::Key_F3);
    TCenPoziomy* p = ZnajdzOkno();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Rodzaj(), 4);
    EXPECT_EQ(p->Caption(), "SPRZĘT - Poziomy cen"_cp);
    Czekaj([p] { return !p->Poziomy.empty(); });
    p->close();
    Chwila();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* m = Otworz(3);
    EXPECT_TRUE(m->bPrzenies->isVisible());
}

TEST_F(CenPoziomyOknoTest, AddRenameAndDeleteByKeys) {
    TCenPoziomy* f = Otworz(5);
    // The service's SJ levels are listed read-only.
    ASSERT_NE(f->Biezacy(), nullptr);
    EXPECT_FALSE(f->Biezacy()->Wlasny);
    EXPECT_FALSE(f->bUsun->isEnabled());
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    // A dated symbol of the service's own form is refused and keeps the field (four typed
    // characters fill the mask and leave it by themselves).
    Wpisz(f, "241R");
    Chwila();
    EXPECT_EQ(f->editor->ActiveField, TCenPoziomy::kSymbol);
    Wpisz(f, "061X");
    Chwila();
    EXPECT_EQ(f->editor->ActiveField, TCenPoziomy::kNazwa);
    Wpisz(f, "Moje koszty");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    ASSERT_FALSE(f->Edycja());
    ASSERT_NE(f->Biezacy(), nullptr);
    EXPECT_EQ(f->Biezacy()->Symbol, "SJ061X");
    EXPECT_TRUE(f->Biezacy()->Wlasny);
    EXPECT_TRUE(std::filesystem::exists(KatalogCen + "SJ061X.DBF"));
    // Renaming.
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f, "Inne koszty");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    EXPECT_EQ(f->Biezacy()->Nazwa, "Inne koszty");
    // Deleting asks, then the level is gone from the list at once.
    prompter.answers = {mrTak};
    Klawisz(f->grid, Qt::Key_F8);
    Chwila();
    for (const TPoziomCen& p : f->Poziomy) EXPECT_NE(p.Symbol, "SJ061X");
    EXPECT_FALSE(std::filesystem::exists(KatalogCen + "SJ061X.DBF"));
}

// Esc on a new row drops it and gives the list back at the level the user was on, where
// Enter renames again.
TEST_F(CenPoziomyOknoTest, EscOnANewRowGoesBackToTheLevelItLeft) {
    TCenPoziomy* f = Otworz(3);
    ASSERT_GE(f->Poziomy.size(), 2u);
    Klawisz(f->grid, Qt::Key_Down);
    ASSERT_NE(f->Biezacy(), nullptr);
    const std::string byl = f->Biezacy()->Symbol;
    const std::size_t ile = f->Poziomy.size();
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->grid->RowCount(), static_cast<int>(ile) + 1);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    Chwila();
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(f->Poziomy.size(), ile);
    EXPECT_EQ(f->grid->RowCount(), static_cast<int>(ile));
    ASSERT_NE(f->Biezacy(), nullptr);
    EXPECT_EQ(f->Biezacy()->Symbol, byl);
}

// Level names are kept in the internal letter code: typed, stored and drawn in Polish letters.
TEST_F(CenPoziomyOknoTest, PolishNamesAreTypedStoredAndShownWhole) {
    TCenPoziomy* f = Otworz(5);
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f, "061X");
    Chwila();
    // Typed as a keyboard gives Polish letters: key events carrying the text.
    auto* e = static_cast<TCustomLurEdit*>(f->editor->FieldEditor());
    ASSERT_NE(e, nullptr);
    e->SelectAll();
    for (QChar c : QString::fromUtf8("Ceny materiałów własnych")) {
        QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &wcisniety);
    }
    EXPECT_EQ(test::ObceLitery(test::TekstyOkna(*f)), QStringList());
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    ASSERT_NE(f->Biezacy(), nullptr);
    EXPECT_EQ(f->Biezacy()->Nazwa, "Ceny materiałów własnych"_cp);
    const QStringList teksty = test::TekstyOkna(*f);
    EXPECT_TRUE(teksty.contains(QString::fromUtf8("Ceny materiałów własnych"))) << teksty.join('|').toStdString();
    EXPECT_EQ(test::ObceLitery(teksty), QStringList());
}

}  // namespace
}  // namespace lurax
