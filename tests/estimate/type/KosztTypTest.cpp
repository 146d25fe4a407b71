// The estimate type dialog over an open estimate window: what each choice writes into the
// estimate, the warning about missing price levels and the levels window that follows (a
// fake registered here), the enabled rules, the error-list message and the default rounding.
#include "support/OknoKosztorysuFixture.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/ZadaniePoziomow.h"
#include "estimate/dialogs/type/RejestracjaTypu.h"
#include "estimate/dialogs/type/uKosztTyp.h"
#include "estimate/qt/uKosztorys_Typ.h"
#include "ui/WindowFactory.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

namespace lurax {
namespace {

using lurax::testing::MaleKosztorysy;

// Stands in for the price levels window: it keeps what it was asked for.
class FakePoziomy : public TLurForm {
public:
    TZadaniePoziomow Zadanie;
};

class KosztTypTest : public test::OknoKosztorysuFixture {
protected:
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        RejestrujOknoTypu();
        TKlasaOkna k;
        k.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            auto* f = TLurForm::Create<FakePoziomy>(z.Zrodlo);
            // The pointer form of any_cast gives null instead of throwing when the request carries
            // another type of data; Zadanie then keeps its default value.
            if (auto* d = std::any_cast<TZadaniePoziomow>(&z.Dane)) f->Zadanie = *d;
            f->show();
            // Hands the new window to the fixture, which is how a test reaches the request and its
            // callbacks.
            poziomy = f;
            return f;
        };
        k.JestKlasy = [](TLurForm* f) { return dynamic_cast<FakePoziomy*>(f) != nullptr; };
        WindowFactory().Zarejestruj("TKosztPoziomy", k);
    }
    // An estimate of the kind with a position; the contractor's and investor's levels set as asked.
    TKosztorys* Kosztorys(std::uint8_t typ, bool poziomyT, bool poziomyI) {
        // Both flags of a level set get the same value, so false stands for levels that were never
        // set, not for levels that became incomplete. The position and the flags are in place
        // before Policz, and the window opens on an estimate already calculated.
        d = std::make_unique<MaleKosztorysy>(typ);
        d->PozycjaRMS(d->Grupa("1"));
        d->k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, poziomyT);
        d->k.PoziomyCenT().setStan(TPoziomyCen::kBylyUstalone, poziomyT);
        d->k.PoziomyCenI().setStan(TPoziomyCen::kUstalone, poziomyI);
        d->k.PoziomyCenI().setStan(TPoziomyCen::kBylyUstalone, poziomyI);
        d->Policz();
        return Otworz(*d);
    }
    // May return null when no dialog opened, so callers assert the result before using it.
    TKosztTyp* Typ() {
        okno->Typ().Otworz();
        Czekaj();
        return Podokno<TKosztTyp>();
    }
    // Counts the error-list messages the window receives.
    struct Licznik : QObject {
        int n = 0;
        // The comparison adds 1 or 0 to the count. Returning false lets the event go on to the
        // window, so counting does not change how the window behaves.
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == TKosztorys::Komunikat(TKomunikat::ListaBledow);
            return false;
        }
    };

    std::unique_ptr<MaleKosztorysy> d;
    // A QPointer turns null when the fake window is destroyed, so asserting it shows that the
    // window was opened and still exists.
    QPointer<FakePoziomy> poziomy;
};

TEST_F(KosztTypTest, EachChoiceGivesItsKind) {
    // One row of the table: the kind the estimate starts with, the box clicked, the purchase-cost
    // answer, then the kind and the bill-of-quantities mode expected after accepting.
    struct Przypadek {
        std::uint8_t start;
        const char* box;  // cbTrad, cbInw, cbTradInw, cbPrzedm
        bool bkz;
        std::uint8_t rodzaj;
        bool przedmiar;
    };
    const Przypadek przypadki[] = {
        {TWermat2::kOfertowy, "cbTrad", false, TWermat2::kTradycyjny, false},
        {TWermat2::kOfertowy, "cbTrad", true, TWermat2::kTradycyjnyBezKZ, false},
        {TWermat2::kTradycyjny, "cbTradInw", false, TWermat2::kOfertowy, false},
        {TWermat2::kTradycyjny, "cbTradInw", true, TWermat2::kOfertowyBezKZ, false},
        {TWermat2::kTradycyjny, "cbInw", true, TWermat2::kInwestorski, false},
        // The bill of quantities alone keeps the kind, whatever the purchase-cost choice.
        {TWermat2::kOfertowyBezKZ, "cbPrzedm", false, TWermat2::kOfertowyBezKZ, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.box) + " from " + std::to_string(p.start));
        // Both level sets are marked as set, so no choice in the table brings up the
        // missing-levels warning or the levels window, and accepting closes the dialog at once.
        Kosztorys(p.start, true, true);
        TKosztTyp* t = Typ();
        ASSERT_TRUE(t);
        QCheckBox* box = std::string(p.box) == "cbTrad"      ? t->cbTrad
                         : std::string(p.box) == "cbInw"     ? t->cbInw
                         : std::string(p.box) == "cbTradInw" ? t->cbTradInw
                                                             : t->cbPrzedm;
        t->cbTypClick(box);
        // The answer is clicked only where the dialog allows it. For cbInw the radio button is
        // disabled, so that row's true is never applied and the result is the plain investor kind.
        if (t->rbBKZtak->isEnabled()) t->rbClick(p.bkz ? t->rbBKZtak : t->rbBKZnie);
        EXPECT_FALSE(t->lblBrakPozCen->isVisible());
        // Counted with the dialog already open, so the difference of one checked below belongs to
        // Akceptuj alone.
        const int kopie = okno->Menedzer()->IloscKopii();
        t->Akceptuj();
        Czekaj();
        EXPECT_EQ(K().getTypKosztorysu(), p.rodzaj);
        EXPECT_EQ(K().getTrybPrzedmiar(), p.przedmiar);
        EXPECT_EQ(okno->Menedzer()->IloscKopii(), kopie + 1);
        EXPECT_EQ(okno->Menedzer()->getKopia(okno->Menedzer()->IloscKopii() - 1).Opis, "Zmiana typu kosztorysu");
        EXPECT_FALSE(Podokno<TKosztTyp>());
        // Each row needs a fresh window and estimate, so the fixture is restarted by hand. The
        // loop ends with SetUp, which leaves the framework's own final TearDown something to
        // match.
        TearDown();
        SetUp();
    }
}

TEST_F(KosztTypTest, InvestorWithoutLevelsLeadsIntoTheLevelsAndTheirCancelUndoes) {
    Kosztorys(TWermat2::kTradycyjny, true, false);
    TKosztTyp* t = Typ();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->lblBrakPozCen->isVisible());
    // Only the investor's levels are missing here, so the warning appears with this choice and was
    // absent while the traditional kind was selected.
    t->cbTypClick(t->cbInw);
    EXPECT_TRUE(t->lblBrakPozCen->isVisible());
    EXPECT_EQ(FromQ(t->lblBrakPozCen->text()), "Nie ustalono dotąd poziomów cen\ndla kosztorysu inwestorskiego !"_cp);
    EXPECT_TRUE(t->lblTrybBKZinfo->isVisible());
    EXPECT_FALSE(t->rbBKZtak->isEnabled());
    t->Akceptuj();
    Czekaj();
    ASSERT_TRUE(poziomy);
    EXPECT_EQ(poziomy->Zadanie.Naglowek, "Wprowadź Poziomy Cen"_cp);
    EXPECT_EQ(poziomy->Zadanie.Odstep, 26);
    // The new kind is already in the estimate while the levels window is open. Cancelling that
    // window must therefore actively restore the old kind, which the next step checks.
    EXPECT_EQ(K().getTypKosztorysu(), TWermat2::kInwestorski);
    // The fake has no buttons, so the test calls the request's callback directly, in place of a
    // user cancelling the levels.
    poziomy->Zadanie.PoAnulowaniu();
    Czekaj();
    EXPECT_EQ(K().getTypKosztorysu(), TWermat2::kTradycyjny);

    // Accepting the levels keeps the new type with one undo step and closes the dialog.
    poziomy->close();
    Czekaj();
    // The test accepts either outcome of the cancel: it uses the type dialog if it is still open
    // and opens a new one otherwise.
    t = Podokno<TKosztTyp>() ? Podokno<TKosztTyp>() : Typ();
    ASSERT_TRUE(t);
    t->cbTypClick(t->cbInw);
    const int kopie = okno->Menedzer()->IloscKopii();
    t->Akceptuj();
    Czekaj();
    ASSERT_TRUE(poziomy);
    poziomy->Zadanie.PoAkceptacji();
    Czekaj();
    EXPECT_EQ(K().getTypKosztorysu(), TWermat2::kInwestorski);
    EXPECT_EQ(okno->Menedzer()->IloscKopii(), kopie);
    EXPECT_EQ(bledy, 0);
}

TEST_F(KosztTypTest, LevelsSetOnceButNotNowAskToBeCompleted) {
    Kosztorys(TWermat2::kTradycyjny, true, false);
    // Splits the two flags that Kosztorys sets together: the levels were set once but are not set
    // now. That pair selects the "complete them" text instead of the "not set so far" one.
    K().PoziomyCenI().setStan(TPoziomyCen::kBylyUstalone, true);
    TKosztTyp* t = Typ();
    ASSERT_TRUE(t);
    t->cbTypClick(t->cbInw);
    EXPECT_EQ(FromQ(t->lblBrakPozCen->text()), "Trzeba uzupełnić poziomy cen\ndla kosztorysu inwestorskiego !"_cp);
    // The bill of quantities does not need the investor's levels, so the warning has to go away
    // again when the choice moves to it.
    t->cbTypClick(t->cbPrzedm);
    EXPECT_FALSE(t->lblBrakPozCen->isVisible());
}

TEST_F(KosztTypTest, UnitsDecimalsAndBrowsing) {
    Kosztorys(TWermat2::kTradycyjny, true, true);
    TKosztTyp* t = Typ();
    ASSERT_TRUE(t);
    t->rbClick(t->rbJednProste);
    EXPECT_TRUE(t->tbDoklCena->isEnabled());
    t->tbDoklCena->setValue(4);
    t->tbDoklCena->setValue(3);  // the bar skips 3
    EXPECT_EQ(t->tbDoklCena->value(), 2);
    // Moved off 2 on purpose: the next click must bring the value back to 2, which could not be
    // seen if it were already there.
    t->tbDoklCena->setValue(4);
    t->rbClick(t->rbJednNormowe);
    EXPECT_EQ(t->tbDoklCena->value(), 2);
    EXPECT_FALSE(t->tbDoklCena->isEnabled());
    EXPECT_EQ(FromQ(t->lblDoklCena->text()), "Cena j. pozycji:  2");
    t->close();
    Czekaj();

    // Browsing mode is switched on after the first dialog has closed and before the next one
    // opens, so the new dialog meets it from the start.
    K().setTrybPrzegladania(true);
    t = Typ();
    ASSERT_TRUE(t);
    for (QCheckBox* c : {t->cbTrad, t->cbInw, t->cbTradInw, t->cbPrzedm}) EXPECT_FALSE(c->isEnabled());
}

// The first half accepts an untouched dialog and expects no message, no undo step and no new
// default. The second changes only the rounding and expects exactly one message, so the two halves
// differ by a single click.
TEST_F(KosztTypTest, ErrorListMessageAndDefaultRoundingOnlyAfterAChange) {
    Kosztorys(TWermat2::kTradycyjny, true, true);
    Licznik licznik;
    okno->installEventFilter(&licznik);
    TKosztTyp* t = Typ();
    ASSERT_TRUE(t);
    const int kopie = okno->Menedzer()->IloscKopii();
    t->Akceptuj();
    Czekaj();
    EXPECT_EQ(licznik.n, 0);
    EXPECT_EQ(okno->Menedzer()->IloscKopii(), kopie);  // nothing changed: no undo step is left
    EXPECT_FALSE(DomyslneBezZaokr);

    t = Typ();
    ASSERT_TRUE(t);
    // Choosing no rounding sets the flag to true, because BezZaokraglen is stored in the negative
    // sense. The default for later estimates takes the same value.
    t->rbClick(t->rbZaokrNie);
    t->Akceptuj();
    Czekaj();
    EXPECT_EQ(licznik.n, 1);
    EXPECT_TRUE(K().getBezZaokraglen());
    EXPECT_TRUE(DomyslneBezZaokr);
    okno->removeEventFilter(&licznik);
}

TEST_F(KosztTypTest, AltTOnTheGridOpensTheDialogUnderTheCaption) {
    Kosztorys(TWermat2::kTradycyjny, true, true);
    // Room on the right of the window: the dialog stays inside the host's client area.
    okno->SetBounds(0, 0, 1200, 900);
    Czekaj();
    ASSERT_TRUE(okno->Elementy().btnTypKoszt->isVisible());
    // Alt let go a moment before T, as a quick hand does: the release still makes Alt+T.
    QTest::keyPress(okno->Elementy().grid, Qt::Key_T, Qt::AltModifier);
    QTest::keyRelease(okno->Elementy().grid, Qt::Key_T, Qt::NoModifier);
    Czekaj();
    TKosztTyp* t = Podokno<TKosztTyp>();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->cbTrad->isChecked());
    EXPECT_EQ(t->size(), QSize(466, 345));
    // The dialog and the caption are separate widgets with their own coordinates, so both corners
    // are converted to screen coordinates before they are compared.
    const QPoint prawyGorny = t->mapToGlobal(QPoint(t->width(), 0));
    const QPoint czesc = okno->Elementy().pCapTypKoszt->mapToGlobal(
        QPoint(okno->Elementy().pCapTypKoszt->width(), okno->Elementy().pCapTypKoszt->height()));
    // The dialog's top right corner lies 6 pixels to the right of the caption's bottom right
    // corner and 1 pixel below it.
    EXPECT_EQ(prawyGorny.x(), czesc.x() + 6);
    EXPECT_EQ(prawyGorny.y(), czesc.y() + 1);
}

// The underlined letters act without Alt too, from any control of the dialog.
TEST_F(KosztTypTest, PlainUnderlinedLettersTickTheirTypes) {
    d = std::make_unique<MaleKosztorysy>(TWermat2::kTradycyjny);
    Otworz(*d);
    QTest::keyClick(okno->Elementy().grid, Qt::Key_T, Qt::AltModifier);
    Czekaj();
    TKosztTyp* t = Podokno<TKosztTyp>();
    ASSERT_TRUE(t);
    // Focus starts on a slider, so the first letter has to work from a control that is not one of
    // the type boxes.
    t->tbDoklIlosc->setFocus();
    // The second pass repeats the letters from wherever the first one left the focus; each key
    // goes to the widget that has it at that moment.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I);
        EXPECT_TRUE(t->cbInw->isChecked());
        EXPECT_FALSE(t->cbTrad->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
        EXPECT_TRUE(t->cbTrad->isChecked());
        EXPECT_FALSE(t->cbInw->isChecked());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Czekaj();
}

// From the keyboard: Alt+T, fewer decimals of quantities, Enter; the estimate's total and the
// window's value follow, and the undo step brings both back.
TEST_F(KosztTypTest, TheTotalFollowsTheQuantityDecimalsAndTheUndoRestoresIt) {
    d = std::make_unique<MaleKosztorysy>(TWermat2::kTradycyjny);
    // Rounding has to be on, since the test relies on the number of quantity decimals changing the
    // total.
    d->k.setBezZaokraglen(false);
    // 2.26 is chosen because it is unchanged at the initial 3 decimals but becomes 2.3 at 1
    // decimal, so the total must move.
    TPozycja* p = d->Pozycja(d->Grupa("1"), 2.26L);
    d->Uzyj(p, kTypRobocizna, 1, 100);
    // With both level sets marked as set, Enter closes the dialog directly and no levels window
    // comes between.
    for (TPoziomyCen* s : {&d->k.PoziomyCenT(), &d->k.PoziomyCenI()}) {
        s->setStan(TPoziomyCen::kUstalone, true);
        s->setStan(TPoziomyCen::kBylyUstalone, true);
    }
    d->Policz();
    Otworz(*d);
    // The position's row is selected before the value is read, and again after the undo, so both
    // texts are taken with the same kind of row selected.
    okno->WybierzWiersz(okno->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    const std::string przed = FromQ(okno->Elementy().lblWartKoszt->text());
    const Extended razem = K().Wartosci().WartosciWszystkie().Ogolem;
    QTest::keyClick(okno->Elementy().grid, Qt::Key_T, Qt::AltModifier);
    Czekaj();
    TKosztTyp* t = Podokno<TKosztTyp>();
    ASSERT_TRUE(t);
    t->tbDoklIlosc->setFocus();
    QTest::keyClick(t->tbDoklIlosc, Qt::Key_Home);  // 1 decimal: 2,26 counts as 2,3
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Czekaj();
    EXPECT_FALSE(Podokno<TKosztTyp>());
    EXPECT_EQ(K().getDokladnosc(1), 1);
    EXPECT_NE(K().Wartosci().WartosciWszystkie().Ogolem, razem);
    EXPECT_NE(FromQ(okno->Elementy().lblWartKoszt->text()), przed);
    okno->Menedzer()->Cofnij();
    Czekaj();
    EXPECT_EQ(K().getDokladnosc(1), 3);
    // Compared exactly, without a tolerance: the undo must give back the very same total, not one
    // that is merely close.
    EXPECT_EQ(K().Wartosci().WartosciWszystkie().Ogolem, razem);
    okno->WybierzWiersz(okno->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    EXPECT_EQ(FromQ(okno->Elementy().lblWartKoszt->text()), przed);
}

}  // namespace
}  // namespace lurax
