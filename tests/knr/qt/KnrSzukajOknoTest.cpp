// The norm search window over the norms window against the reference service, driven by
// keys: the two-second start after the third character, the hits walked with F3 in the
// opener, the list of hits by level, the symbol search followed at once, and the user's own
// norms found among the service's.
#include "KnrNormyFixture.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "knr/qt/uKnrSzukaj.h"
#include "support/FakeTimers.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QPointer>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {
namespace {

class KnrSzukajOknoTest : public test::KnrNormyFixture {
protected:
    // The norms window at a norm of 0202 and its search window opened by F5.
    TKnrSzukaj* OtworzSzukanie(TKnrNormy*& f) {
        f = Otworz();
        Wpisz(f, "0202-01-03-02-00");
        Klawisz(f->Elementy().gridNorma, Qt::Key_F5);
        TKnrSzukaj* s = f->OknoSzukania();
        if (s) host->ActivateChild(s);
        return s;
    }
    static void Pisz(TKnrSzukaj* s, const char* text) {
        s->edTxt->setFocus();
        QTest::keyClicks(s->edTxt, QString::fromUtf8(text));
    }
    // Waits for the worker's answer to arrive on this thread.
    void CzekajNaWynik(TKnrSzukaj* s) {
        Czekaj([s] { return !s->Szuka() && (s->Wyniki.LiczbaTrafien > 0 || !s->hb->TextLeft().empty()); });
        QCoreApplication::processEvents();
    }
    test::FakeTimers zegar;
};

TEST_F(KnrSzukajOknoTest, ANameSearchStartsTwoSecondsAfterTheThirdCharacterAndF3WrapsInTheOpener) {
    TKnrNormy* f = nullptr;
    TKnrSzukaj* s = OtworzSzukanie(f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Caption(), "SZUKANIE NORM");
    // The restriction is offered for the opener's catalogue.
    ASSERT_TRUE(s->cbTryb1Knr->isVisible());
    EXPECT_NE(s->cbTryb1Knr->text().indexOf("\"0202\""), -1);
    s->rbTrybNaz->click();
    Pisz(s, "ce");
    zegar.Advance(5000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(s->Szuka());
    EXPECT_EQ(s->Wyniki.LiczbaTrafien, 0);

    // Words match in either the short or the long name, each word on its own.
    Pisz(s, "gie grub");
    zegar.Advance(1999);
    QCoreApplication::processEvents();
    EXPECT_EQ(s->Wyniki.LiczbaTrafien, 0);
    zegar.Advance(1);
    CzekajNaWynik(s);
    ASSERT_EQ(s->Wyniki.LiczbaTrafien, 4);
    // The first hit is shown in the opener at once.
    QCoreApplication::processEvents();
    EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), "0202-01-03-01-00");
    EXPECT_NE(s->hb->TextLeft().find("(1/4)"), std::string::npos);

    const char* kolejne[] = {"0202-01-03-01-00+", "0202-01-03-02-00", "0202-01-03-03-00", "0202-01-03-01-00"};
    for (const char* symbol : kolejne) {
        QTest::keyClick(s->edTxt, Qt::Key_F3);
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
        EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), symbol);
    }
    EXPECT_NE(s->hb->TextLeft().find("(1/4)"), std::string::npos);
}

TEST_F(KnrSzukajOknoTest, TheListShowsTheHitsByLevelAndANewKeystrokeDropsThem) {
    TKnrNormy* f = nullptr;
    TKnrSzukaj* s = OtworzSzukanie(f);
    ASSERT_NE(s, nullptr);
    s->rbTrybNaz->click();
    s->cbTryb1Knr->setChecked(false);
    // A long name alone holds "zaprawie" for 0202-01-03-01-00.
    Pisz(s, "zaprawie");
    zegar.Advance(2000);
    CzekajNaWynik(s);
    ASSERT_EQ(s->Wyniki.LiczbaTrafien, 2);
    QTest::keyClick(s->edTxt, Qt::Key_F4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(s->pWyniki->isVisible());
    EXPECT_EQ(s->tabs->currentIndex(), 3);
    EXPECT_EQ(FromQ(s->lblWynikiInfo->text()), "Znalezione normy mające w nazwie: \"zaprawie\""_cp);
    // Catalogue, chapter, table and the two norms.
    EXPECT_EQ(s->Linie().size(), 5u);
    EXPECT_EQ(s->Wyniki[s->Linie()[2]].LiczbaNorm, 2);
    EXPECT_EQ(s->Wyniki.Nazwa(s->Linie()[2]), NaKodWewn("Ściany z cegieł"_cp));
    QTest::keyClick(s->lbox, Qt::Key_Left);
    EXPECT_EQ(s->Linie().size(), 3u);
    QTest::keyClick(s->lbox, Qt::Key_Return);
    EXPECT_EQ(s->tabs->currentIndex(), 3);
    QTest::keyClick(s->lbox, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_TRUE(s->pSzukanie->isVisible());

    // Typing again drops the hits of the old text.
    Pisz(s, "x");
    EXPECT_EQ(s->Wyniki.LiczbaTrafien, 0);
    EXPECT_FALSE(s->btnLista->isEnabled());
}

// The keyboard stays in the search while the opener shows the hits; in the list the line the
// arrows chose is what Enter leaves the opener at.
TEST_F(KnrSzukajOknoTest, TheSearchKeepsTheKeyboardAndEnterLeavesTheOpenerAtTheChosenLine) {
    TKnrNormy* f = nullptr;
    TKnrSzukaj* s = OtworzSzukanie(f);
    ASSERT_NE(s, nullptr);
    QPointer<TKnrSzukaj> okno(s);
    s->rbTrybNaz->click();
    s->cbTryb1Knr->setChecked(false);
    Pisz(s, "zaprawie");
    zegar.Advance(2000);
    CzekajNaWynik(s);
    ASSERT_EQ(s->Wyniki.LiczbaTrafien, 2);
    f->DoczytajWszystko();
    QCoreApplication::processEvents();
    EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), "0202-01-03-01-00");
    EXPECT_TRUE(s->edTxt->hasFocus());
    QTest::keyClick(s->edTxt, Qt::Key_F4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(s->lbox->hasFocus());
    QTest::keyClick(s->lbox, Qt::Key_Down);
    QTest::keyClick(s->lbox, Qt::Key_Return);
    f->DoczytajWszystko();
    QCoreApplication::processEvents();
    EXPECT_FALSE(okno && okno->isVisible());
    EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), "0202-01-03-03-00");
}

TEST_F(KnrSzukajOknoTest, TheSymbolSearchIsFollowedAtOnceAndAnOwnNormIsFoundByAWordOfItsName) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr,
                            {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Ściana kominowa moja"_cp}});
    MagazynWlasny()->Zapisz(
        "NORMA", nullptr,
        {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    TKnrNormy* f = nullptr;
    TKnrSzukaj* s = OtworzSzukanie(f);
    ASSERT_NE(s, nullptr);
    s->rbTrybSym->click();
    ASSERT_TRUE(s->edSym->isVisible());
    s->edSym->setFocus();
    s->edSym->SetText("0202-01-03-03-00");
    f->DoczytajWszystko();
    QCoreApplication::processEvents();
    EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), "0202-01-03-03-00");
    EXPECT_EQ(OstatniTrybSzukania, 0);

    s->rbTrybNaz->click();
    Pisz(s, "KOMINOWA");
    zegar.Advance(2000);
    CzekajNaWynik(s);
    ASSERT_EQ(s->Wyniki.LiczbaTrafien, 1);
    QCoreApplication::processEvents();
    f->DoczytajWszystko();
    EXPECT_EQ(TrimRight(f->Elementy().edSymbol->Text()), "0202-01-03-09-00+");

    // A word that nothing holds says so.
    s->edTxt->SetText("");
    Pisz(s, "nieistniejace");
    zegar.Advance(2000);
    CzekajNaWynik(s);
    EXPECT_EQ(s->hb->TextLeft(), "Nie znaleziono \"nieistniejace\"");
    // Enter closes the window while no search runs.
    QTest::keyClick(s->edTxt, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f->OknoSzukania(), nullptr);
}

// A source whose every statement fails, as a lost service does.
class TZrodloBledne : public IZrodloZapytan {
public:
    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string&, bool, bool) override {
        throw Exception("Brak połączenia"_cp);
    }
    void UsunZBufora() override {}
};

TEST_F(KnrSzukajOknoTest, AFailedSearchIsShownAndClosesTheWindow) {
    TKnrNormy* f = nullptr;
    TKnrSzukaj* s = OtworzSzukanie(f);
    ASSERT_NE(s, nullptr);
    s->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TZrodloBledne bledne;
    UstawZrodloZapytan(&bledne);
    struct TPrzywroc {
        ~TPrzywroc() { UstawZrodloZapytan(nullptr); }
    } przywroc;
    f->Elementy().gridNorma->setFocus();
    f->bSzukajClick();
    s = f->OknoSzukania();
    ASSERT_NE(s, nullptr);
    s->rbTrybNaz->click();
    Pisz(s, "cegla");
    zegar.Advance(2000);
    Czekaj([f] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f->OknoSzukania() == nullptr;
    });
}

}  // namespace
}  // namespace lurax
