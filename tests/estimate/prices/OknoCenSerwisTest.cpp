// The resource prices window on the reference service's sample lists, driven by keys and the
// mouse: the comparison columns with their headers, marks moving from column 3 to column 4,
// the transfer into the estimate, a price-column mark writing into the user's own list with
// the own lists on view for two seconds, F10 in the editor, and a line of the price error
// list starting the edit of its row.
#include "OknoCenFixture.h"

#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/ExpectKw.h"

#include "catalogs/zb.h"
#include "catalogs/zbCen.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/dialogs/prices/CenyZrodla.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace lurax {
namespace {

class OknoCenSerwis : public test::OknoCenFixture {
protected:
    const char* SymbolKosztorysu() const override { return "CEN00003"; }
    void Wypelnij(TWermat2& k) override {
        test::PozycjaZeSrodkami(k, {{kTypMaterial, "1510101", "033", 0.5, 100},  // 0,55 in MA241R, 0,60 in MA241M
                                    {kTypMaterial, "1520101", "060", 5, 1},      // 85 in MA241R only
                                    {kTypSprzet, "11101", "148", 100, 1}});      // 180 in SP241R
        test::PoziomyUslugi(k);
    }
    TSrCenaT* Cena(const char* symbol) const {
        if (Wiersz(symbol) < 0) throw std::runtime_error(std::string("no row ") + symbol);
        return static_cast<TSrCenaT*>(okno->Wiersze().Wiersze[Wiersz(symbol)].Cena);
    }
    static void Klawisz(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key), mods);
        Czekaj();
    }
    std::string Srodek() const { return okno->hb->TextCenter(); }

    test::FakeTimers zegar;
};

// Opened after levels set for the first time, the window takes every price from the lists.
// That refresh is no change of the user's: Esc closes without the question and still undoes it.
TEST_F(OknoCenSerwis, RefreshOnOpeningIsUndoneByCancelWithoutTheQuestion) {
    mgr.getWermat().Przelicz();
    const Extended przed = mgr.getWermat().Wartosci().WartosciPozZwykle().Material;
    auto* f = TLurForm::Create<TKosztCeny>(host.get());
    okno = f;
    f->UstawMgr(&mgr, &dm);
    f->Opcje.WszystkieCeny = true;
    int anulowano = 0;
    f->OnAnuluj = [&anulowano] { ++anulowano; };
    f->show();
    host->ActivateChild(f);
    Czekaj();
    ASSERT_TRUE(bledy.empty()) << bledy.front();
    EXPECT_KW(Cena("1510101")->Cena(), 0.55);
    EXPECT_FALSE(f->Zmieniono());

    // The first Esc closes the values panel, the second the window.
    Klawisz(f->grid, Qt::Key_Escape);
    ASSERT_TRUE(okno);
    Klawisz(f->grid, Qt::Key_Escape);
    EXPECT_FALSE(okno);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    EXPECT_EQ(anulowano, 1);
    mgr.getWermat().Przelicz();
    EXPECT_KW(mgr.getWermat().Wartosci().WartosciPozZwykle().Material, przed);
}

TEST_F(OknoCenSerwis, ComparisonMarksMoveToColumnFourAndF11TakesThemIntoTheEstimate) {
    TKosztCeny* f = Otworz();
    EXPECT_EQ(Naglowek(3), "MA 241R|SP  241R");
    EXPECT_EQ(Naglowek(4), "MA 0000|SP  0000");
    f->UstawZrodlo(2, "MA241M", "SP0000");
    EXPECT_EQ(Naglowek(4), "MA 241M|SP  0000");
    TSrCenaT* cement = Cena("1510101");
    EXPECT_KW(cement->Srodek()->CenaPorownawcza(1), 0.55);
    EXPECT_KW(cement->Srodek()->CenaPorownawcza(2), 0.60);

    // F10 in the price field offers source 1's price.
    f->grid->SetRow(Wiersz("1510101"));
    Klawisz(f->grid, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(f->edit->isVisible());
    Klawisz(f->edit->FieldEditor(), Qt::Key_F10);
    EXPECT_EQ(QString::fromStdString(f->edit->GetEditText()).trimmed().toStdString(), "0,55");
    Klawisz(f->edit->FieldEditor(), Qt::Key_Escape);
    ASSERT_FALSE(f->edit->isVisible());

    // Insert marks column 3 and moves down; on the same row again it moves the mark to 4.
    f->grid->SetRow(Wiersz("1510101"));
    Klawisz(f->grid, Qt::Key_Insert);
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*cement, 3));
    EXPECT_EQ(f->grid->Row(), Wiersz("1510101") + 1);
    EXPECT_EQ(Srodek(), "Zaznaczanie cen...    F11 - Przerzut do kosztorysu"_cp);
    EXPECT_TRUE(f->bPrzerzut->isVisible());
    EXPECT_FALSE(f->bPopraw->isEnabled());
    f->grid->SetRow(Wiersz("1510101"));
    Klawisz(f->grid, Qt::Key_Insert);
    EXPECT_FALSE(TZaznaczenia::Zaznaczony(*cement, 3));
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*cement, 4));

    const Extended przed = mgr.getWermat().Wartosci().WartosciPozZwykle().Material;
    prompter.answers = {mrOk};
    Klawisz(f->grid, Qt::Key_F11);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Przerzucić zaznaczone ceny\rdo bieżącego kosztorysu ?"_cp);
    EXPECT_KW(Cena("1510101")->Cena(), 0.60);
    EXPECT_FALSE(f->Zaznaczenia()->Cokolwiek());
    EXPECT_TRUE(f->Zmieniono());
    mgr.getWermat().Przelicz();
    // 100 per unit on 2 units: 200 x (0,60 - 0,50) more.
    EXPECT_KW(mgr.getWermat().Wartosci().WartosciPozZwykle().Material, przed + 20);
    EXPECT_EQ(Srodek(), "ENTER - Poprawianie");

    // Cancelling with marks clears them and keeps the window.
    f->grid->SetRow(Wiersz("1520101"));
    Klawisz(f->grid, Qt::Key_Insert);
    ASSERT_TRUE(f->Zaznaczenia()->Cokolwiek());
    Klawisz(f->grid, Qt::Key_Escape);
    EXPECT_TRUE(okno);
    EXPECT_FALSE(f->Zaznaczenia()->Cokolwiek());
    EXPECT_TRUE(bledy.empty()) << bledy.front();
}

TEST_F(OknoCenSerwis, PriceColumnMarkWritesTheOwnListShownForTwoSeconds) {
    TKosztCeny* f = Otworz();
    const int r = Wiersz("1520101");
    const TGridRect kom = f->grid->CellRect(6, r);
    QTest::mouseClick(f->grid->viewport(), Qt::RightButton, {},
                      QPoint((kom.Left + kom.Right) / 2, (kom.Top + kom.Bottom) / 2));
    Czekaj();
    ASSERT_TRUE(TZaznaczenia::Zaznaczony(*Cena("1520101"), 6));
    // No column could receive: the own lists take source 1's place.
    EXPECT_EQ(Naglowek(3), "MA 000W|SP  000W");
    EXPECT_EQ(Srodek(), "Zaznaczanie cen...    F11 - Przerzut do cennika"_cp);

    prompter.answers = {mrOk};
    Klawisz(f->grid, Qt::Key_F11);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Przerzucić zaznaczone ceny\rdo cennika MA000W/SP000W ?"_cp);
    EXPECT_TRUE(f->PodgladWlasnych());
    EXPECT_EQ(Srodek(), "podgląd cen własnych..."_cp);
    EXPECT_KW(Cena("1520101")->Srodek()->CenaPorownawcza(1), 5);
    zegar.Advance(1999);
    EXPECT_TRUE(f->PodgladWlasnych());
    zegar.Advance(1);
    EXPECT_FALSE(f->PodgladWlasnych());
    EXPECT_EQ(Naglowek(3), "MA 241R|SP  241R");
    EXPECT_EQ(Naglowek(4), "MA 0000|SP  0000");
    EXPECT_EQ(Srodek(), "ENTER - Poprawianie");

    TZbCenMA wlasny;
    wlasny.SetZbiorTabela("MA000W");
    wlasny.Open();
    EXPECT_KW(wlasny.Cena("1520101"), 5);
    EXPECT_TRUE(bledy.empty()) << bledy.front();
}

TEST_F(OknoCenSerwis, PriceErrorLineStartsEditingItsRowAndReopensTheList) {
    TWermat2& k = mgr.getWermat();
    k.Srodki().Srodek(2)->CenyT().GetItem(1)->setCena(0);
    k.Przelicz();
    TKosztCeny* f = Otworz();
    std::vector<std::pair<std::string, TWermatObj*>> braki;
    k.Srodki().BrakiCen(&braki);
    ASSERT_EQ(braki.size(), 1u);
    PostFormMessage(f, FormMessageType(TKosztCeny::kMsgBledyCen), 0);
    Czekaj();
    ASSERT_TRUE(f->edit->isVisible());
    EXPECT_EQ(f->edit->ActiveField, 6);
    EXPECT_EQ(f->Wiersze().Wiersze[f->grid->Row()].Cena, braki[0].second);
    EXPECT_TRUE(bledy.empty()) << bledy.front();
}

}  // namespace
}  // namespace lurax
