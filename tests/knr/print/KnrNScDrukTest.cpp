// The range dialog of the bill of quantities of composite elements opened by F2 in the
// composite elements window on the reference service's catalogue: the start from the window,
// the end taking the start, a field without a catalogue refused, and "Dalej" showing the
// preview of the service's catalogue (the pair of elements that refer to each other ends, a
// catalogue given alone is printed whole).
#include "knr/print/qt/uKnrNScDruk.h"
#include "support/WidgetProbe.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "knr/print/KnrWydrukNScal.h"
#include "knr/print/qt/RejestracjaKnrDruk.h"
#include "knr/qt/KnrNormyFixture.h"
#include "knr/qt/uKnrNScal.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/LinieWydruku.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"

#include <algorithm>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace lurax::test {
namespace {

using testing::LinieWydruku;
using testing::Razem;

std::string K(const std::string& t) { return NaKodWewn2(t); }

class KnrNScDrukTest : public KnrNormyFixture {
protected:
    void SetUp() override {
        KnrNormyFixture::SetUp();
        RejestrujOknaDrukuKnr();
        RejestrujOknaWydrukowKosztorysu();
    }
    // Windows land in the host whatever their owner.
    template <class T>
    static T* Znajdz() {
        return test::ZnajdzOkno<T>();
    }
    TKnrNScal* OtworzNScal(const std::string& symbol) {
        auto* f = TLurForm::Create<TKnrNScal>(host.get());
        f->SymbolWybrany = symbol;
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Otwarty(); });
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
        return f;
    }
    // F2 on the element list of the window, the dialog it opens.
    TKnrNScDruk* Dialog(const std::string& symbol) {
        TKnrNScal* f = OtworzNScal(symbol);
        f->grid1->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->bWydruk->isEnabled());
        QTest::keyClick(f->grid1, Qt::Key_F2);
        QCoreApplication::processEvents();
        return Znajdz<TKnrNScDruk>();
    }
    // "Dalej" by Enter; the preview's printout built.
    std::vector<std::string> Dalej(TKnrNScDruk* d) {
        d->cbStrony->setFocus();
        QTest::keyClick(d->cbStrony, Qt::Key_Return);
        QCoreApplication::processEvents();
        auto* p = Znajdz<TWydrukiPodglad>();
        if (!p || !p->Wydruk) return {};
        EXPECT_EQ(p->Caption(), "WYDRUK ELEMENTÓW SCALONYCH"_cp);
        p->Wydruk->UstawStyle();
        p->Wydruk->Przygotuj();
        return LinieWydruku(p->Wydruk->Tekst());
    }
};

TEST_F(KnrNScDrukTest, F2OnATableAndDalejWithTheFullExpansionShowTheTablesElementsAndThePairEnds) {
    TKnrNScDruk* d = Dialog("A301-01-02-01-00");
    ASSERT_NE(d, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->Caption(), "Drukowanie elementów scalonych"_cp);
    EXPECT_EQ(d->width(), TKnrNScDruk::kSzerokosc);
    EXPECT_EQ(d->height(), TKnrNScDruk::kWysokosc);
    EXPECT_EQ(TrimRight(d->edSymbOd->Text()), "A301-01-02-  -0");
    EXPECT_EQ(d->Szczegoly(), 0);
    EXPECT_TRUE(d->cbStrony->isChecked());
    EXPECT_FALSE(d->btnWybOd->isEnabled());

    // Leaving the start with a blank end copies it.
    d->edSymbOdExit();
    EXPECT_EQ(d->edSymbDo->Text(), d->edSymbOd->Text());
    d->rbSzczegoly3->setChecked(true);

    const auto l = Dalej(d);
    const std::string znak = TWydrukNormScal::ZnakPowtorzenia();
    EXPECT_EQ("",
              testing::PierwszyBrak(l, {"Nag2: " + K("PRZEDMIARY ELEMENTÓW SCALONYCH"_cp),
                                        "BOLD: TABLICA|A301-01-02-..-0.|" + K("Elementy powiązane"_cp),
                                        "BOLD: NORMA|A301-01-02-01-00|_|Pierwszy z pary|m3",
                                        "NORM: A001|_|A|A301-01-02-02-00|_||Drugi z pary|m3|1,00000",
                                        "NORM: .A001|_|A|A301-01-02-01-00|_|" + znak + "|Pierwszy z pary|m3|2,00000",
                                        "BOLD: NORMA|A301-01-02-02-00|_|Drugi z pary|m3"}))
        << Razem(l);
    EXPECT_EQ(Razem(l).find("A301-01-01-"), std::string::npos) << Razem(l);
}

// Opened from the menu the window lists the catalogues: F2 starts the range at the
// catalogue the user stands on, so Enter reaches the preview at once.
TEST_F(KnrNScDrukTest, F2OnTheCatalogueListStartsAtTheCurrentCatalogue) {
    TKnrNScal* f = OtworzNScal("");
    const std::string katalog = f->SymbolListy();
    ASSERT_FALSE(katalog.empty());
    f->grid1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(f->grid1, Qt::Key_F2);
    QCoreApplication::processEvents();
    TKnrNScDruk* d = Znajdz<TKnrNScDruk>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TrimRight(d->edSymbOd->Text()).substr(0, 4), katalog.substr(0, 4));
    EXPECT_FALSE(Dalej(d).empty());
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.back().text;
}

TEST_F(KnrNScDrukTest, ACatalogueAloneWithTheEndLeftEmptyPrintsTheWholeCatalogue) {
    TKnrNScDruk* d = Dialog("A300-10-03-01-00");
    ASSERT_NE(d, nullptr);
    d->edSymbOd->SetText("A300");
    d->edSymbDo->SetText("");
    const auto l = Dalej(d);
    EXPECT_EQ(d->edSymbDo->Text(), d->edSymbOd->Text());
    EXPECT_EQ("", testing::PierwszyBrak(
                      l, {"BOLD: KATALOG|A300|Elementy scalone - wykopy",
                          "BOLD: NORMA|A300-00-03-00-00|_|" + K("Wykop bazowy pod rurociąg jednorurowy"_cp) + "|metr",
                          "BOLD: NORMA|A300-10-03-01-00|_|" + K("Wykop pod rurociąg jednorurowy"_cp) + "|metr"}))
        << Razem(l);
    EXPECT_EQ(Razem(l).find("A301"), std::string::npos) << Razem(l);
}

TEST_F(KnrNScDrukTest, AFieldWithoutACatalogueStopsDalej) {
    TKnrNScDruk* d = Dialog("A301-01-02-01-00");
    ASSERT_NE(d, nullptr);
    d->edSymbOd->SetText("");
    d->edSymbDo->SetText("");
    EXPECT_TRUE(Dalej(d).empty());
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Błąd !"_cp);
    EXPECT_EQ(prompter.boxes.back().text, "Musisz podać co najmniej\rsymbol katalogu."_cp);
    EXPECT_TRUE(d->edSymbOd->hasFocus());
    EXPECT_EQ(Znajdz<TWydrukiPodglad>(), nullptr);
}

// An element is stored as one row per item: the window's lists and the printout walking them
// show each table and element once, with the element's items named and counted.
TEST_F(KnrNScDrukTest, EachTableAndElementIsListedAndPrintedOnceWhateverRowsItHolds) {
    TKnrNScal* f = OtworzNScal("");
    auto enter = [f] {
        f->grid1->setFocus();
        QTest::keyClick(f->grid1, Qt::Key_Return);
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
    };
    auto lista = [f] {
        std::vector<std::string> s;
        for (int r = 0; r < f->grid1->RowCount(); ++r) s.push_back(TrimRight(f->grid1->Cells(0, r)));
        return s;
    };
    ASSERT_EQ(f->SymbolListy().substr(0, 4), "A001");
    enter();
    ASSERT_EQ(f->Poziom(), kNScRozdzialy);
    for (int raz = 0; raz < 2; ++raz) {
        f->grid1->setFocus();
        QTest::keyClick(f->grid1, Qt::Key_F2);
        QCoreApplication::processEvents();
        TKnrNScDruk* d = Znajdz<TKnrNScDruk>();
        ASSERT_NE(d, nullptr);
        const auto l = Dalej(d);
        const std::string r = Razem(l);
        const auto ile = [&](const std::string& t) {
            return std::count_if(l.begin(), l.end(), [&](const std::string& x) { return x.find(t) != x.npos; });
        };
        EXPECT_EQ(ile("TABLICA|A001-01-01-"), 1) << r;
        EXPECT_EQ(ile("NORMA|A001-01-01-01-00|"), 1) << r;
        EXPECT_EQ(ile("NORM: A001|"), 1) << r;
        EXPECT_EQ("",
                  testing::PierwszyBrak(
                      l, {"BOLD: NORMA|A001-01-01-01-00|_|" + K("Ściana z cegły pełnej 1 ceg. z kotwami"_cp) + "|m2",
                          "NORM: A001|_| |0202-01-03-01-00|_||" + K("Mur z cegły pełnej gr. 1 ceg."_cp) + "|m2|1,00000",
                          "NORM: A003|_|R||_||Robotnik budowlany|r-godz|0,20000"}))
            << r;
        delete Znajdz<TWydrukiPodglad>();
        delete d;
        QCoreApplication::processEvents();
    }
    enter();
    ASSERT_EQ(f->Poziom(), kNScTablice);
    EXPECT_EQ(lista(), (std::vector<std::string>{"A001-01-01-..-."}));
    enter();
    ASSERT_EQ(f->Poziom(), kNScElementyTablicy);
    EXPECT_EQ(lista(), (std::vector<std::string>{"A001-01-01-01-00"}));
}

}  // namespace
}  // namespace lurax::test
