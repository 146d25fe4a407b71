// The norms window against the reference service, driven by keys: the start on the catalogue
// list, typed symbols, moves down, up and by tab, an empty level, the picker's choice, an own
// norm, and the prices of a norm's inputs.
#include "KnrNormyFixture.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/GridHeader.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "ui/grid/WybPozCen.h"
#include "knr/qt/RejestracjaKnr.h"

#include <QCheckBox>

#include <algorithm>
#include <QLabel>
#include <QTabBar>

namespace lurax {
namespace {

using N = TZbNorm;

class KnrNormyTest : public test::KnrNormyFixture {};

TEST_F(KnrNormyTest, StartsOnTheCatalogueListInItsGroupsWith201Selected) {
    TKnrNormy* f = Otworz();
    EXPECT_EQ(f->Tryb(), N::kKatalogi);
    EXPECT_EQ(f->Caption(), "NORMY - Wybór"_cp);
    // Each group's heading before its first catalogue, in the order of the catalogue list.
    // The composite elements' catalogue is not a norm catalogue: its group stays away.
    EXPECT_EQ(Symbole(f), (std::vector<std::string>{" ", "0201", "0202", " ", " 201"}));
    EXPECT_EQ(f->Elementy().gridWybor->Cells(1, 0), NaKodWewn("Katalogi Nakładów Rzeczowych"_cp));
    EXPECT_EQ(Wybrany(f), " 201");
    std::string key;
    f->GetViewKey(key);
    EXPECT_EQ(key, "1");
}

TEST_F(KnrNormyTest, AKeyBeforeTheRememberedRowArrivesKeepsTheUsersRow) {
    TKnrNormy* f = Otworz();
    // The tables of 0202-01 with table 0202-01-04 to select: it arrives second.
    f->Elementy().edSymbol->setFocus();
    f->Elementy().edSymbol->SetText("0202-01-04");
    QTest::keyClick(f->Elementy().edSymbol, Qt::Key_Return);
    ASSERT_EQ(f->Tryb(), N::kTablice);
    ASSERT_TRUE(f->DoczytajListe());
    Klawisz(f->Elementy().gridWybor, Qt::Key_Down);
    // The sample's table rows carry no table variant.
    EXPECT_EQ(Wybrany(f), "0202-01-03-..-.");

    // Without a key the remembered row takes the selection when it arrives.
    f->Elementy().edSymbol->setFocus();
    f->Elementy().edSymbol->SetText("0202-01-04");
    QTest::keyClick(f->Elementy().edSymbol, Qt::Key_Return);
    f->DoczytajWszystko();
    EXPECT_EQ(Wybrany(f), "0202-01-04-..-.");
}

TEST_F(KnrNormyTest, TypedSymbolsLandOnTheirLevels) {
    struct Case {
        const char* typed;
        bool warianty;
        int mode;
        const char* row;  // the selected row, or the symbol shown at the inputs
    };
    const Case cases[] = {
        {"0299", false, N::kKatalogi, "0202"},
        {"0202", false, N::kRozdzialy, "0202-01"},
        {"0202-01-03-02-00", false, N::kNormy, "0202-01-03-02-00"},
        // A column without its variants: the column's norm.
        {"0202-01-03-02", false, N::kNormy, "0202-01-03-02-00"},
        // A table typed with variants shown lands on its columns.
        {"0202-01-04", true, N::kKolumny, "0202-01-04-01-.."},
        {"0202-01-04-01-11", true, N::kNormy, "0202-01-04-01-11"},
    };
    TKnrNormy* f = Otworz();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (f->Elementy().cbWarianty->isChecked() != c.warianty) {
            f->Elementy().cbWarianty->setChecked(c.warianty);
            f->cbWariantyClick();
            f->DoczytajWszystko();
        }
        Wpisz(f, c.typed);
        EXPECT_EQ(f->Tryb(), c.mode);
        if (c.mode == N::kNormy) {
            EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), c.row);
        } else {
            EXPECT_EQ(Wybrany(f), c.row);
        }
    }
    // A symbol the search found: its inputs, without variants.
    EXPECT_TRUE(f->PokazZnaleziona("0202-02-01-01-00"));
    EXPECT_FALSE(f->Elementy().cbWarianty->isChecked());
    EXPECT_EQ(f->Tryb(), N::kNormy);
}

TEST_F(KnrNormyTest, DownUpAndByTab) {
    TKnrNormy* f = Otworz();
    f->Elementy().gridWybor->setFocus();
    while (Wybrany(f) != "0202") QTest::keyClick(f->Elementy().gridWybor, Qt::Key_Up);
    Klawisz(f->Elementy().gridWybor, Qt::Key_Return);
    EXPECT_EQ(f->Tryb(), N::kRozdzialy);
    EXPECT_EQ(f->Elementy().tabs->currentIndex(), 1);
    EXPECT_EQ(f->Elementy().lblKatalog->text(),
              QString::fromUtf8("KNR 2-02 Konstrukcje budowlane i roboty ogólnobudowlane"));
    Klawisz(f->Elementy().gridWybor, Qt::Key_Right);
    EXPECT_EQ(f->Tryb(), N::kTablice);
    EXPECT_EQ(Wybrany(f), "0202-01-03-..-.");
    Klawisz(f->Elementy().gridWybor, Qt::Key_Return);
    EXPECT_EQ(f->Tryb(), N::kNormyWariantu);
    Klawisz(f->Elementy().gridWybor, Qt::Key_Return);
    EXPECT_EQ(f->Tryb(), N::kNormy);
    EXPECT_TRUE(f->Elementy().pGridNorma->isVisible());
    EXPECT_EQ(f->Caption(), "NORMY - Aktualizacja");
    Klawisz(f->Elementy().gridNorma, Qt::Key_Backspace);
    EXPECT_EQ(f->Tryb(), N::kNormyWariantu);
    Klawisz(f->Elementy().gridWybor, Qt::Key_Left);
    EXPECT_EQ(f->Tryb(), N::kTablice);
    // Numeric "+": the tables of the next chapter.
    Klawisz(f->Elementy().gridWybor, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f->Elementy().edSymbol->Text().substr(0, 7), "0202-02");
    // Ctrl with a grid key does nothing.
    Klawisz(f->Elementy().gridWybor, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(f->Tryb(), N::kTablice);

    // From the catalogue list the tab "Nakłady" goes only one level down.
    Wpisz(f, "0299");
    ASSERT_EQ(f->Tryb(), N::kKatalogi);
    f->Elementy().tabs->setCurrentIndex(4);
    f->tabsChange(true);
    f->DoczytajWszystko();
    EXPECT_EQ(f->Tryb(), N::kRozdzialy);
    EXPECT_EQ(f->Elementy().tabs->currentIndex(), 1);
}

TEST_F(KnrNormyTest, VariantsSwitchedOffOnTheirTabGoToTheNormsOfTheTable) {
    TKnrNormy* f = Otworz();
    f->Elementy().cbWarianty->setChecked(true);
    f->cbWariantyClick();
    Wpisz(f, "0202-01-03");
    ASSERT_EQ(f->Tryb(), N::kKolumny);
    Klawisz(f->Elementy().gridWybor, Qt::Key_Return);
    ASSERT_EQ(f->Tryb(), N::kKolumna);
    EXPECT_EQ(f->Elementy().tabs->currentIndex(), 4);
    ASSERT_EQ(f->Elementy().tabs->count(), 6);
    f->Elementy().cbWarianty->setChecked(false);
    f->cbWariantyClick();
    f->DoczytajWszystko();
    EXPECT_EQ(f->Elementy().tabs->count(), 5);
    EXPECT_EQ(f->Elementy().tabs->currentIndex(), 3);
    EXPECT_EQ(f->Tryb(), N::kNormyWariantu);
    EXPECT_EQ(f->Elementy().edSymbol->Text().substr(14, 1), "0");
}

TEST_F(KnrNormyTest, AnEmptyLevelClimbsAndAnEmptyListSaysSo) {
    TKnrNormy* f = Otworz();
    Wpisz(f, " 201-02");
    EXPECT_EQ(f->Tryb(), N::kRozdzialy);
    EXPECT_EQ(Wybrany(f), " 201-02");
}

TEST_F(KnrNormyTest, PickerChoosesWithF11AndHandsTheSymbolOver) {
    RejestrujOknaKnr();
    TZadanieOkna z("Wybor", "0202-01-03-02-00");
    auto* okno = dynamic_cast<TOknoKatalogu*>(WindowFactory().Klasa("TKnrNormy")->Utworz(z));
    ASSERT_NE(okno, nullptr);
    auto* f = static_cast<TKnrNormy*>(okno);
    std::string wybrany;
    int zamkniecia = 0;
    okno->PoWyborze = [&](TOknoKatalogu* w) { wybrany = w->SymbolWybrany; };
    okno->PoZamknieciu = [&](void*, TOknoKatalogu*) { ++zamkniecia; };
    host->ActivateChild(f);
    Czekaj([f] { return f->Tryb() != 0; });
    f->DoczytajWszystko();
    QCoreApplication::processEvents();
    // The start symbol's norm selected in the norms of its table.
    EXPECT_EQ(f->Tryb(), N::kNormyWariantu);
    EXPECT_EQ(Wybrany(f), "0202-01-03-02-00");
    EXPECT_TRUE(f->Elementy().bPrzerzut->isVisible());
    EXPECT_FALSE(f->Elementy().bPopraw->isVisible());
    Klawisz(f->Elementy().gridWybor, Qt::Key_Return);
    ASSERT_EQ(f->Tryb(), N::kNormy);
    f->Elementy().gridNorma->setFocus();
    f->UaktualnijWidok();
    EXPECT_EQ(f->hb->TextAccept(), "Przerzut");
    EXPECT_TRUE(f->Elementy().bPrzerzut->isEnabled());
    // The first tip points at the choice key.
    f->ShowFirstTip(true);
    ASSERT_NE(LastHintPanel(), nullptr);
    EXPECT_EQ(LastHintPanel()->State(), THintPanel::psShown);
    CloseHintPanels();
    Klawisz(f->Elementy().gridNorma, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TrimRight(wybrany), "0202-01-03-02-00");
    EXPECT_EQ(zamkniecia, 1);
}

TEST_F(KnrNormyTest, AnOwnNormShowsInItsTableWithItsInputs) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr,
                            {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Sciana moja"}});
    MagazynWlasny()->Zapisz(
        "NORMA", nullptr,
        {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    TKnrNormy* f = Otworz();
    Wpisz(f, "0202-01-03-01-00");
    Klawisz(f->Elementy().gridNorma, Qt::Key_Backspace);
    ASSERT_EQ(f->Tryb(), N::kNormyWariantu);
    const auto rows = Symbole(f);
    // Listed with the "+" that marks it, so choosing the row opens the own norm.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "0202-01-03-09-00+"), rows.end());
    Wpisz(f, "0202-01-03-09-00+");
    EXPECT_EQ(f->Tryb(), N::kNormy);
    EXPECT_EQ(f->Elementy().lblNorma->text().toStdString(), "Sciana moja");
    EXPECT_EQ(f->Elementy().zbiorNor->RecordCount(), 1);
}

// ------------------------------------------------------------------------------ prices
class KnrNormyCenyTest : public test::KnrNormyFixture {
protected:
    static int Czerwony(QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
};

TEST_F(KnrNormyCenyTest, WithoutDefaultListsTheSwitchOpensThePanel) {
    TKnrNormy* f = Otworz("0202-01-03-01-00");
    Wpisz(f, "0202-01-03-01-00");
    ASSERT_EQ(f->Tryb(), N::kNormy);
    f->Elementy().cbCeny->setChecked(false);
    f->cbCenyClick(true);
    f->Elementy().cbCeny->click();
    EXPECT_FALSE(f->Elementy().cbCeny->isChecked());
    EXPECT_TRUE(f->Elementy().pPozCen->isVisible());
    EXPECT_EQ(f->Elementy().edCenyM1->Text(), "");
}

TEST_F(KnrNormyCenyTest, PricedInputsTotalsAndTheNarrowWindow) {
    DomyslnePoziomyCenT().setSymbol(10, "MA241R");
    DomyslnePoziomyCenT().setSymbol(11, "SP241R");
    TKnrNormy* f = Otworz();
    f->Elementy().zbiorNor->SetStawkaR(30);
    Wpisz(f, "0202-01-03-01-00");
    ASSERT_EQ(f->Tryb(), N::kNormy);
    ASSERT_TRUE(f->Elementy().cbCeny->isChecked());
    EXPECT_EQ(f->MaxWidth(), 840);
    EXPECT_EQ(f->width(), 840);
    EXPECT_GT(f->Elementy().gridNorma->ColWidths(8), 0);
    // "Razem" once per kind: labour, materials, equipment.
    std::vector<std::string> razem, rodzaje;
    for (f->Elementy().zbiorNor->First(); !f->Elementy().zbiorNor->Eof(); f->Elementy().zbiorNor->Next()) {
        bool b = false;
        TColor k = 0;
        const std::string t = f->TekstKomorki(8, b, k);
        if (!t.empty()) {
            razem.push_back(t);
            rodzaje.push_back(f->Elementy().zbiorNor->RodzajSrodka());
            EXPECT_TRUE(b);
        }
    }
    EXPECT_EQ(rodzaje, (std::vector<std::string>{"R", "M", "S"}));
    EXPECT_EQ(razem[0], "75,00");  // 2,5 h x 30 zł
    EXPECT_FALSE(Czerwony(f->Elementy().lblWartNormy));
    // A material without a price in the lists: the total turns red.
    Wpisz(f, "0202-02-01-01-00");
    ASSERT_EQ(f->Tryb(), N::kNormy);
    EXPECT_TRUE(Czerwony(f->Elementy().lblWartNormy));
    // 660 pixels or less: no price columns even with the prices on.
    f->SetBounds(0, 0, 650, 500);
    f->UlozKontrolki();
    EXPECT_EQ(f->Elementy().gridNorma->ColWidths(6), 0);
    EXPECT_EQ(f->Elementy().gridNorma->ColWidths(8), 0);
    EXPECT_EQ(f->Elementy().gridNorma->ColWidths(4), 80);
    EXPECT_FALSE(f->Elementy().pCeny->isVisible());
}

TEST_F(KnrNormyCenyTest, TypedRatesAndListsTakeEffectOnAccept) {
    TKnrNormy* f = Otworz();
    Wpisz(f, "0202-01-03-01-00");
    f->btnCenyClick();
    ASSERT_TRUE(f->Elementy().pPozCen->isVisible());
    f->Elementy().edCenyR->SetLiczba(40);
    f->Elementy().edCenyKz->SetLiczba(10);
    f->Elementy().edCenyM1->SetText("MA241R");
    f->Elementy().edCenyS1->SetText("SP241R");
    f->btnCenyOkClick();
    EXPECT_FALSE(f->Elementy().pPozCen->isVisible());
    EXPECT_TRUE(f->Elementy().cbCeny->isChecked());
    EXPECT_EQ(f->Elementy().zbiorNor->StawkaR(), 40.0F);
    EXPECT_FLOAT_EQ(f->Elementy().zbiorNor->StawkaKz(), 0.1F);
    EXPECT_EQ(f->Elementy().zbiorNor->GetCennik(1, TZbNorCen::kMaterialy), "MA241R");
    EXPECT_EQ(f->Elementy().lblWartNormy->text().isEmpty(), false);
    EXPECT_GT(f->Elementy().gridNorma->ColWidths(7), 0);
    // Leaving the panel for the grid closes it and keeps what it held.
    f->btnCenyClick();
    ASSERT_TRUE(f->Elementy().pPozCen->isVisible());
    f->Elementy().gridNorma->setFocus();
    EXPECT_FALSE(f->Elementy().pPozCen->isVisible());
    EXPECT_EQ(f->Elementy().zbiorNor->GetCennik(1, TZbNorCen::kMaterialy), "MA241R");
    // An unknown list stops the accept at its field.
    f->btnCenyClick();
    f->Elementy().edCenyM2->SetText("MA999X");
    EXPECT_ANY_THROW(f->btnCenyOkClick());
    EXPECT_TRUE(f->Elementy().pPozCen->isVisible());
    EXPECT_EQ(f->Elementy().zbiorNor->GetCennik(2, TZbNorCen::kMaterialy), "");
}

TEST_F(KnrNormyCenyTest, AWindowOpenedFromAnEstimateTakesItsPriceSettings) {
    TZbNorCen szacunek;
    szacunek.SetStawkaR(33);
    szacunek.SetCennik(1, TZbNorCen::kMaterialy, "MA241M");
    szacunek.SetCennik(1, TZbNorCen::kSprzet, "SP241R");
    TKnrNormy* f = Otworz();
    f->KopiujUstawieniaCen(&szacunek);
    f->btnCenyClick();
    EXPECT_EQ(f->Elementy().edCenyM1->Text(), "MA241M");
    EXPECT_EQ(f->Elementy().edCenyS1->Text(), "SP241R");
    EXPECT_EQ(static_cast<double>(f->Elementy().edCenyR->Liczba()), 33.0);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(KnrNormyCenyTest, OwnPriceLevelsAreInTheChoosersLists) {
    ASSERT_TRUE(UtworzPoziomCen("MA0001", "Ceny moje"));
    TKnrNormy* f = Otworz();
    f->btnCenyClick();  // the price panel loads the lists of known levels
    f->Elementy().wpcMat->WczytajPoziomy();
    const auto& linie = f->Elementy().wpcMat->Items;
    auto jest = [&](const std::string& poczatek) {
        return std::any_of(linie.begin(), linie.end(), [&](const std::string& l) { return l.rfind(poczatek, 0) == 0; });
    };
    EXPECT_TRUE(jest("MA0001 - Ceny moje"));
    EXPECT_TRUE(jest("MA241R - "));
    EXPECT_FALSE(jest("SP241R"));
    f->Elementy().wpcSpr->WczytajPoziomy();
    EXPECT_TRUE(std::any_of(f->Elementy().wpcSpr->Items.begin(), f->Elementy().wpcSpr->Items.end(),
                            [](const std::string& l) { return l.rfind("SP241R", 0) == 0; }));
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The pick list's lines per kind from the program's level lists (the service's names and the
// account's own levels), with the colour of each line's source.
TEST_F(KnrNormyCenyTest, ChooserLinesAndColoursPerKind) {
    ASSERT_TRUE(UtworzPoziomCen("MA0001", "Ceny moje"));
    for (int k = kPozRO; k <= kPozSJ; ++k) ListaPozCen(k).Wczytaj(nullptr);
    struct Case {
        TTypWPC typ;
        std::vector<std::string> symbole;  // sorted
    };
    const Case cases[] = {
        {wpcMater, {"MA0000", "MA0001", "MA000W", "MA241M", "MA241R"}},
        {wpcMaterTrad, {"MA0000", "MA0001", "MA000W", "MA241R"}},
        {wpcMaterInw, {"MA241M"}},
        {wpcSprzet, {"SP0000", "SP000W", "SP241R"}},
        {wpcKJSprz, {"SJ0000", "SJ241R"}},
        {wpcRoboc, {"RO241R"}},
        {wpcNarzuty, {"NA241R"}},
        {wpcCenRob, {"CR000I", "CR000S", "CR000T", "CR241I", "CR241T"}},
        {wpcCenRobStd, {"CR000I", "CR000T", "CR241I", "CR241T"}},
        {wpcCenRobScal, {"CR000S"}},
        {wpcBlokTrad, {"01 - Z", "02 - Z", "03 - Z", "04 - Z"}},
    };
    TWybPozCen wpc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        wpc.Typ = c.typ;
        wpc.WczytajPoziomy();
        std::vector<std::string> s;
        for (const std::string& l : wpc.Items) s.push_back(l.substr(0, 6));
        std::sort(s.begin(), s.end());
        EXPECT_EQ(s, c.symbole);
    }
    wpc.Typ = wpcMater;
    wpc.DodWybor = "BRAK   (kolumna wyłączona)"_cp;
    wpc.WczytajPoziomy();
    ASSERT_FALSE(wpc.Items.empty());
    EXPECT_EQ(wpc.Items[0], wpc.DodWybor);
    EXPECT_EQ(KolorLiniiWPC(wpcMater, wpc.Items[0], true), 6);
    for (const std::string& l : wpc.Items) {
        const std::string s = l.substr(0, 6);
        const int kolor = s == "MA241M" ? 1 : s == "MA000W" ? 5 : s == "MA241R" ? 3 : 0;
        if (l != wpc.DodWybor) {
            EXPECT_EQ(KolorLiniiWPC(wpcMater, l, false), kolor) << l;
        }
    }
}

}  // namespace
}  // namespace lurax
