// The R/M/S coefficients dialog by keys: products built with F4 and undone with "Cofnij",
// a product ended by a factor 1, overflow refusing the accept, moves between kinds, the
// width by the longest product, an item without resources, the copy handed over after an
// accept, and the money of the worked traditional estimate with R = 1.5 x 2.
#include "OknoPozycjiFixture.h"

#include "core/CpLiteral.h"
#include "estimate/dialogs/item/uKosztWspRMS.h"
#include "support/CalculationFixture.h"
#include "ui/HintBar.h"
#include "ui/edit/LurLiczba.h"

#include <QAbstractButton>
#include <QLabel>

namespace lurax {
namespace {

using test::OknoPozycjiFixture;

// The window closes itself and is deleted, so the tests watch it through the QPointer okno: null
// means closed, non-null means the close or accept was refused. The accepted coefficients land in
// przyjete, which stays null until an accept goes through.
class KosztWspRMSTest : public OknoPozycjiFixture {
protected:
    // Names the focused control for failure messages, counting from 0: "ed0" is the total of the
    // first kind, "edx01" the second factor of its product. Any other widget gives its class name.
    static std::string Opis(TKosztWspRMS* f) {
        QWidget* w = Fokus();
        for (int k = 0; k < 3; ++k) {
            if (w == f->ed[k]) return "ed" + std::to_string(k);
            for (int i = 0; i < 8; ++i)
                if (w == f->edx[k][i]) return "edx" + std::to_string(k) + std::to_string(i);
        }
        return w ? w->metaObject()->className() : "none";
    }
    // The coefficients and the visible kinds are set before the show, because the first-show work
    // already depends on them. UstawWidoczny counts kinds from 1, the arrays from 0. When the
    // window closes itself during the show, the returned pointer dangles and only okno may be
    // looked at.
    TKosztWspRMS* Okno(const TWspRMS& wsp, std::array<bool, 3> widoczne = {true, true, true}) {
        auto* f = TLurForm::Create<TKosztWspRMS>(host.get());
        f->UstawWspolczynniki(wsp);
        for (int k = 0; k < 3; ++k) f->UstawWidoczny(k + 1, widoczne[k]);
        f->OnAkceptacja = [this](std::unique_ptr<TWspRMS> w) { przyjete = std::move(w); };
        // Set before Pokaz, so that a window gone during its first show is already tracked and
        // reads as null.
        okno = f;
        return Pokaz(f);
    }
    TKosztWspRMS* Okno() { return Okno(TWspRMS(nullptr)); }
    // Czekaj also runs the deferred deletes, so after an accept that went through okno is null on
    // return.
    void Zaakceptuj() {
        okno->hb->AcceptButton()->click();
        Czekaj();
    }

    QPointer<TKosztWspRMS> okno;
    std::unique_ptr<TWspRMS> przyjete;
};

TEST_F(KosztWspRMSTest, ProductByF4AndCofnijRestoresTheTypedTotal) {
    TKosztWspRMS* f = Okno();
    ASSERT_EQ(Fokus(), f->ed[0]);
    Pisz("1,5");
    Klawisz(Qt::Key_F4);
    // F4 has made the typed total the first factor of the product.
    EXPECT_FLOAT_EQ(f->Wspolczynniki().getWspRx(1), 1.5f);
    ASSERT_EQ(Fokus(), f->edx[0][1]);  // straight on to the second factor
    EXPECT_EQ(f->hb->TextCancel(), "Cofnij");
    EXPECT_TRUE(f->hb->TextAccept().empty());
    Pisz("2");
    Klawisz(Qt::Key_Return);
    EXPECT_FLOAT_EQ(f->Wspolczynniki().getWsp(1), 3.0f);
    EXPECT_EQ(f->ed[0]->Text(), "3,000");
    EXPECT_TRUE(f->lbl0[0]->isVisible());
    // One free field is shown past the factors given: with 1.5 and 2 entered the third appears and
    // takes the keyboard, while the fourth stays hidden.
    EXPECT_TRUE(f->edx[0][2]->isVisible());
    EXPECT_EQ(Fokus(), f->edx[0][2]);
    EXPECT_FALSE(f->edx[0][3]->isVisible());

    Klawisz(Qt::Key_Escape);  // "Cofnij": back to the total typed before F4
    ASSERT_TRUE(okno);
    EXPECT_EQ(Fokus(), f->ed[0]);
    EXPECT_FLOAT_EQ(f->Wspolczynniki().getWsp(1), 1.5f);
    // A count of 0 means no product: the total stands on its own, here as 1.5 and not as the 3.0
    // reached since.
    EXPECT_EQ(f->Wspolczynniki().IloscWsp(1), 0);
    EXPECT_FALSE(f->edx[0][0]->isVisible());
}

TEST_F(KosztWspRMSTest, FactorOneEndsTheProductAndTheTotalCollapsesIt) {
    TWspRMS w(nullptr);
    w.setWspRx(1, 1.5f);
    w.setWspRx(2, 2);
    TKosztWspRMS* f = Okno(w);
    f->edx[0][1]->setFocus();
    Czekaj();
    // Replaces the 2 of 1.5 x 2, so the product shrinks to its first factor and the total falls
    // from 3 to 1.5.
    Pisz("1");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->Wspolczynniki().IloscWsp(1), 1);
    EXPECT_FLOAT_EQ(f->Wspolczynniki().getWsp(1), 1.5f);
    // Entering the total drops a product of a single factor: the count goes from 1 to 0 and the
    // value 1.5 stays.
    f->ed[0]->setFocus();
    Czekaj();
    EXPECT_EQ(f->Wspolczynniki().IloscWsp(1), 0) << Opis(f);
    EXPECT_FLOAT_EQ(f->Wspolczynniki().getWsp(1), 1.5f);
    EXPECT_FALSE(f->lbl0[0]->isVisible());
}

TEST_F(KosztWspRMSTest, EightLargeFactorsTurnRedAndAcceptingIsRefused) {
    TKosztWspRMS* f = Okno();
    // Nothing was typed before F4, so the keyboard stops on the first factor instead of going on
    // to the second.
    Klawisz(Qt::Key_F4);
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(Fokus(), f->edx[0][i - 1]) << i << " " << Opis(f);
        Pisz("99,999");  // a full field moves on by itself
    }
    // The eighth field is the last, so filling it moves the focus nowhere. The product is now
    // about 10 to the 16th.
    EXPECT_EQ(Fokus(), f->edx[0][7]);
    EXPECT_EQ(f->Wspolczynniki().IloscWsp(1), 8);
    EXPECT_TRUE(f->Przekroczenie());
    EXPECT_EQ(f->ed[0]->Color(), clRed);
    EXPECT_TRUE(f->hb->ErrorState());
    EXPECT_EQ(f->width(), 8 * 65 + 125);
    Zaakceptuj();
    ASSERT_TRUE(okno);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Przekroczenie dozwolonej wartości !"_cp);
    EXPECT_FALSE(przyjete);
}

TEST_F(KosztWspRMSTest, UpAndDownSkipHiddenKinds) {
    // The third kind is hidden, so Up from the first total wraps round to the second, and Down
    // from there wraps back to the first.
    TKosztWspRMS* f = Okno(TWspRMS(nullptr), {true, true, false});
    EXPECT_FALSE(f->ed[2]->isVisible());
    EXPECT_FALSE(f->lbl[2]->isVisible());
    // Nor its product: no "=" and no factor fields beside the hidden total.
    EXPECT_FALSE(f->lbl0[2]->isVisible());
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(f->edx[2][i]->isVisible()) << i;
    Klawisz(Qt::Key_Up);
    EXPECT_EQ(Fokus(), f->ed[1]);
    Klawisz(Qt::Key_Down);
    EXPECT_EQ(Fokus(), f->ed[0]);
}

TEST_F(KosztWspRMSTest, WidthFollowsTheLongestProduct) {
    struct Przypadek {
        int r, m, s, szerokosc;
    };
    // The width is 65 for each field shown plus 125, with one free field after the longest
    // product, at least four fields and at most eight: 5 factors give 6 x 65 + 125 = 515, none
    // give 4 x 65 + 125 = 385, 7 give 8 x 65 + 125 = 645.
    for (const Przypadek& p : {Przypadek{5, 2, 0, 515}, Przypadek{0, 0, 0, 385}, Przypadek{0, 7, 0, 645}}) {
        TWspRMS w(nullptr);
        for (int i = 1; i <= p.r; ++i) w.setWspRx(i, 2);
        for (int i = 1; i <= p.m; ++i) w.setWspMx(i, 2);
        for (int i = 1; i <= p.s; ++i) w.setWspSx(i, 2);
        TKosztWspRMS* f = Okno(w);
        EXPECT_EQ(f->width(), p.szerokosc) << p.r << " " << p.m << " " << p.s;
        EXPECT_EQ(f->edx[0][4]->isVisible(), p.r == 5);
        delete f;
    }
}

TEST_F(KosztWspRMSTest, AnItemWithoutResourcesCannotBeEdited) {
    // The result is not used: with no kind visible the window reports the error and closes during
    // its own show.
    Okno(TWspRMS(nullptr), {false, false, false});
    EXPECT_FALSE(okno);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "BŁĄD!"_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Brak środków w pozycji"_cp);
}

TEST_F(KosztWspRMSTest, EnterOnTheLastTotalAcceptsAndHandsTheCopyOver) {
    TKosztWspRMS* f = Okno();
    Pisz("2");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(Fokus(), f->ed[1]);
    // Enter on the untouched second total just moves on and leaves that coefficient at 1.
    Klawisz(Qt::Key_Return);
    Pisz("1,25");
    Klawisz(Qt::Key_Return);
    EXPECT_FALSE(okno);
    ASSERT_TRUE(przyjete);
    EXPECT_FLOAT_EQ(przyjete->getWsp(1), 2);
    EXPECT_FLOAT_EQ(przyjete->getWsp(2), 1);
    EXPECT_FLOAT_EQ(przyjete->getWsp(3), 1.25f);
    // The copy outlives the window, so it must not carry a change handler over.
    EXPECT_FALSE(przyjete->OnChange);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(KosztWspRMSTest, CancellingAChangeAsksAndNieKeepsTheWindow) {
    Okno();
    Pisz("2");
    Klawisz(Qt::Key_Return);
    // The answers are used up in order: the first close gets Nie and leaves the window open, the
    // second gets Tak.
    prompter.answers = {mrNie, mrTak};
    okno->close();
    Czekaj();
    ASSERT_TRUE(okno);
    EXPECT_EQ(prompter.boxes.back().caption, "Anulowanie zmian");
    okno->close();
    Czekaj();
    EXPECT_FALSE(okno);
    EXPECT_FALSE(przyjete);
}

// The traditional estimate of the calculation tests with R = 1.5 x 2 = 3 on its first item:
// labour 3 x 60 = 180, Ko 60 % of 180 + 40 = 132, Z 10 % of 352 = 35.20, group 1 total
// 450.20; surcharge R 18, Ko 10.80, Z 2.88: 31.68. All: 450.20 + 31.68 + 165 + 16.50 =
// 663.38; discount -33.169 -> -33.17; net 630.21; VAT 23 % 144.9483 -> 144.95; gross 775.16.
TEST_F(KosztWspRMSTest, LabourCoefficientTriplesTheFirstItemAndTheTotalsFollow) {
    using namespace testing;
    Kosztorys d;
    TPozycja* a = ZbudujTradycyjny(d).first;
    d.Policz();
    Okno(a->WspRMS());
    // Takes the place of the fixture's handler: the accepted copy goes into the item itself, and
    // przyjete stays null in this test.
    okno->OnAkceptacja = [a](std::unique_ptr<TWspRMS> w) { a->setWspRMS(*w); };
    Pisz("1,5");
    Klawisz(Qt::Key_F4);
    Pisz("2");
    Klawisz(Qt::Key_Return);
    Zaakceptuj();
    ASSERT_FALSE(okno);
    EXPECT_FLOAT_EQ(a->WspRMS().getWsp(1), 3);
    // The amounts are calculated again here, since the first Policz ran with the old coefficient.
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_KW(d.g->Wartosci().WartosciPozZwykle().Robocizna, 180);
    EXPECT_KW(d.g->Wartosci().WartosciPozZwykle().KosztyOgolne, 132);
    EXPECT_KW(d.g->Wartosci().WartosciPozZwykle().Ogolem, 450.2L);
    EXPECT_KW(d.g->Wartosci().WartosciDoplataR().Ogolem, 31.68L);
    EXPECT_KW(w.WartosciWszystkie().Ogolem, 663.38L);
    EXPECT_KW(w.WartoscDoplaty, -33.17L);
    EXPECT_KW(w.WartoscKosztNetto, 630.21L);
    EXPECT_KW(w.WartoscVAT, 144.95L);
    EXPECT_KW(w.WartoscKosztBrutto, 775.16L);
    EXPECT_KW(w.IloscRoboczogodzin, 9 + 1);
}

}  // namespace
}  // namespace lurax
