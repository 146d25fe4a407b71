// The price transfer window and the window that brings level files from another folder,
// opened from the level-files window and driven by keys: a refused run keeps the window
// with its reason, a run copies into an own level, F4 in a range edit picks a code, and
// chosen files become new levels with their rows' symbols.
#include "CenMaterFixture.h"

#include "catalogs/zbioryCen.h"
#include "core/ProgramState.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "prices/qt/uCenDokop.h"
#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uCenPrzenies.h"
#include "prices/qt/uCenSprzet.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/LurGrid.h"

#include <QCheckBox>
#include <QComboBox>

#include <filesystem>

namespace lurax {
namespace {

namespace fs = std::filesystem;

class CenPrzeniesDokopTest : public test::CenMaterFixture {
protected:
    void SetUp() override {
        test::CenMaterFixture::SetUp();
        ResetUstawienSprzet();
        RejestrujOknaSprzetu();
    }
    void TearDown() override {
        for (const char* k : {"TCenSprzet", "TCenPoziomy", "TCenSzukaj", "TCenKJSprz", "TCenPrzenies", "TCenDokop"})
            WindowFactory().Wyrejestruj(k);
        ResetUstawienSprzet();
        test::CenMaterFixture::TearDown();
    }
    template <class T>
    T* Znajdz() {
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<T*>(w)) return f;
        return nullptr;
    }
    TCenPoziomy* Poziomy(int rodzaj) {
        auto* f = TLurForm::Create<TCenPoziomy>(host.get());
        f->Otworz(rodzaj);
        host->ActivateChild(f);
        Czekaj([f] { return !f->Poziomy.empty(); });
        Chwila();
        f->grid->setFocus();
        return f;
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

TEST_F(CenPrzeniesDokopTest, TransferFromTheLevelFilesWindow) {
    DodajPoziom("SP061X", "Moje");
    TCenPoziomy* p = Poziomy(4);
    Klawisz(p->grid, Qt::Key_F3);
    auto* f = Znajdz<TCenPrzenies>();
    ASSERT_NE(f, nullptr);
    Chwila();
    EXPECT_EQ(f->Caption(), "Sprzęt - Przenoszenie cen"_cp);
    // Only own levels may be the target; the source may be the service's.
    EXPECT_EQ(f->comboDo->count(), 1);
    const int z = f->comboZ->findText("SP241R", Qt::MatchStartsWith);
    ASSERT_GE(z, 0);
    f->comboZ->setCurrentIndex(z);
    // No box ticked: the reason is shown and the window stays.
    f->cbQuanbel->setChecked(false);
    f->cbWlasne->setChecked(false);
    QPointer<TCenPrzenies> okno(f);
    Klawisz(f->comboZ, Qt::Key_Return);
    ASSERT_FALSE(okno.isNull());
    EXPECT_FALSE(f->Trwa());
    EXPECT_EQ(Cena("SP061X", "11101"), 0);
    // A typed coefficient left with Tab is kept and goes on to the tick boxes, not into a run;
    // the 2 typed over it and Enter in the field run it: every code with the coefficient 2.
    f->cbQuanbel->setChecked(true);
    f->edWsp->setFocus();
    QTest::keyClicks(f->edWsp, "1,1");
    Klawisz(f->edWsp, Qt::Key_Tab);
    EXPECT_FALSE(f->Trwa());
    EXPECT_EQ(QApplication::focusWidget(), f->cbQuanbel);
    EXPECT_NEAR(double(f->edWsp->Liczba()), 1.1, 1e-9);
    f->edWsp->setFocus();
    QTest::keyClicks(f->edWsp, "2");
    Klawisz(f->edWsp, Qt::Key_Return);
    Czekaj([&okno] { return okno.isNull() || !okno->Trwa(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Cena("SP061X", "11101"), 360);
    EXPECT_EQ(Cena("SP061X", "51101"), 440);
    // Another kind than materials and equipment is refused.
    EXPECT_THROW(WindowFactory().Klasa("TCenPrzenies")->Utworz(TZadanieOkna("2")), ESafeException);
}

TEST_F(CenPrzeniesDokopTest, LevelFilesBroughtFromAnotherFolder) {
    DodajPoziom("MA061X", "Moje");
    auto t = NowyZbiorPozCen("MA061X");
    t->Aktywuj();
    t->Append();
    t->UstawPoleStr(1, "1510101");
    t->UstawPoleFloat(2, 4.5L);
    t->Post();
    t->Zamknij();
    const fs::path obcy = fs::path(dane.Path()) / "dostawa";
    fs::create_directories(obcy);
    fs::copy_file(KatalogCen + "MA061X.DBF", obcy / "MA061X.DBF");
    fs::copy_file(KatalogCen + "MA061X.DBF", obcy / "MA071X.DBF");
    fs::copy_file(KatalogCen + "MA061X.DBF", obcy / "MAXX.DBF");
    TCenPoziomy* p = Poziomy(3);
    // The chooser is answered as the user would: the offered files of the folder, all of them.
    std::vector<std::string> oferowane;
    auto wybor = [&](TExplorer& e, std::vector<std::string>& pliki) {
        oferowane.clear();
        for (const auto& x : fs::directory_iterator(obcy)) {
            std::string opis;
            bool ok = false;
            e.OnDodajPlik(x.path().string(), opis, ok);
            if (!ok) continue;
            oferowane.push_back(x.path().filename().string());
            pliki.push_back(x.path().string());
        }
        return !pliki.empty();
    };
    WindowFactory().Zarejestruj("TCenDokop", [&] {
        TKlasaOkna k = *WindowFactory().Klasa("TCenDokop");
        auto utworz = k.Utworz;
        k.Utworz = [utworz, wybor](const TZadanieOkna& z) {
            TLurForm* f = utworz(z);
            static_cast<TCenDokop*>(f)->WykonajWybor = wybor;
            return f;
        };
        return k;
    }());
    Klawisz(p->grid, Qt::Key_F6);
    auto* d = Znajdz<TCenDokop>();
    ASSERT_NE(d, nullptr);
    Czekaj([d] { return d->Wiersze.size() == 2; });
    std::sort(oferowane.begin(), oferowane.end());
    EXPECT_EQ(oferowane, (std::vector<std::string>{"MA061X.DBF", "MA071X.DBF"}));
    EXPECT_EQ(d->Caption(), "MATERIAŁY - Dokopiowanie plików cenowych (MAxxxx)"_cp);
    // The first row takes a new symbol; the second may not take the same one.
    std::sort(d->Wiersze.begin(), d->Wiersze.end(), [](auto& a, auto& b) { return a.Plik < b.Plik; });
    d->grid->SetRow(0);
    Klawisz(d->grid, Qt::Key_Return);
    ASSERT_TRUE(d->Edycja());
    auto* e = static_cast<TCustomLurEdit*>(d->editor->FieldEditor());
    e->SelectAll();
    QTest::keyClicks(e, "062X");
    Chwila();
    Klawisz(d->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    EXPECT_EQ(d->Wiersze[0].Symbol, "MA062X");
    d->grid->setFocus();
    d->grid->SetRow(1);
    Klawisz(d->grid, Qt::Key_Return);
    e = static_cast<TCustomLurEdit*>(d->editor->FieldEditor());
    e->SelectAll();
    QTest::keyClicks(e, "062X");
    Chwila();
    EXPECT_EQ(d->editor->ActiveField, TCenDokop::kSymbol);
    Klawisz(d->editor->FieldEditor(), Qt::Key_Escape);
    Chwila();
    QPointer<TCenDokop> okno(d);
    d->Dokopiuj();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(Cena("MA062X", "1510101"), 4.5L);
    EXPECT_EQ(Cena("MA071X", "1510101"), 4.5L);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Wszystkie wybrane poziomy cen zostały pomyślnie dokopiowane."_cp);
    EXPECT_EQ(*UstawieniaSprzet().KatDokopPozCen, obcy.string());
}

TEST_F(CenPrzeniesDokopTest, AWorksFileKeepsItsVariantLetter) {
    UtworzPlikPozCen("CR061T", true);
    const fs::path obcy = fs::path(dane.Path()) / "dostawa";
    fs::create_directories(obcy);
    fs::rename(KatalogCen + "CR061T.DBF", obcy / "CR061T.DBF");
    fs::remove(KatalogCen + "CR061T.MDX");
    auto* d = TLurForm::Create<TCenDokop>(host.get());
    d->WykonajWybor = [&](TExplorer&, std::vector<std::string>& pliki) {
        pliki.push_back((obcy / "CR061T.DBF").string());
        return true;
    };
    d->Otworz(2);
    host->ActivateChild(d);
    Czekaj([d] { return d->Wiersze.size() == 1; });
    Chwila();
    Klawisz(d->grid, Qt::Key_Return);
    ASSERT_TRUE(d->Edycja());
    auto* e = static_cast<TCustomLurEdit*>(d->editor->FieldEditor());
    e->SelectAll();
    // Only three characters are the user's: the sixth stays T whatever is typed.
    QTest::keyClicks(e, "062I");
    Chwila();
    for (int i = 0; i < 3 && d->Edycja(); ++i) Klawisz(d->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    EXPECT_EQ(d->Wiersze[0].Symbol, "CR062T");
}

}  // namespace
}  // namespace lurax
