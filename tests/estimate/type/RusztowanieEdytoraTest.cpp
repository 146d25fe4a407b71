// The working time of a scaffolding position calculated from the row editor, by keys: F11 at
// the position's quantity hands the choice of positions to the window, Enter and Esc there
// come back to the editor, and the time dialog (a fake that keeps its request) answers
// through its four callbacks.
#include "support/OknoKosztorysuFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "estimate/KosztEdytor.h"
#include "estimate/ZadaniaPozycji.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"

#include <any>
#include <optional>

namespace lurax {
namespace {

using lurax::testing::MaleKosztorysy;

class RusztowanieEdytora : public test::OknoKosztorysuFixture {
protected:
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        TKlasaOkna k;
        k.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            zadanie = std::any_cast<const TZadanieRusztowania&>(z.Dane);
            return TLurForm::Create<TLurForm>(z.Zrodlo);
        };
        k.JestKlasy = [](TLurForm*) { return false; };
        WindowFactory().Zarejestruj("TKosztRusztowanie", k);
    }
    void TearDown() override {
        WindowFactory().Wyrejestruj("TKosztRusztowanie");
        OknoKosztorysuFixture::TearDown();
    }
    // Three norm positions and a scaffolding position (the fourth) loaded by the first two,
    // sized by the first; the editor stands at the scaffolding's quantity.
    void OtworzWEdytorze() {
        TGrupa* g = d.Grupa("1");
        TPozycja* a = d.Pozycja(g, 2, "0202-01-03-01-00");
        TPozycja* b = d.Pozycja(g, 3, "0202-01-06-01-00");
        TPozycja* c = d.Pozycja(g, 4, "0202-01-07-01-00");
        for (TPozycja* p : {a, b, c}) d.Uzyj(p, kTypRobocizna);
        TPozycja* r = d.Pozycja(g, 1, "48010");
        r->setTypSymbol('Z', "48010");
        d.Uzyj(r, kTypSprzet, 1, 5, "148", "48010");
        r->Rusztowanie()->Add(new TRusztPozycja(*a));
        r->Rusztowanie()->Add(new TRusztPozycja(*b));
        r->Rusztowanie()->setPozycjaNor(a);
        d.Policz();
        Otworz(d);
        okno->WybierzWiersz(okno->Wiersze().Mapa().ZnajdzWiersz(-1, false, Poz(4), Rodzaje({rwPozycja})));
        okno->Edycja().Edytuj(rwPozycja, Poz(4), 7, 7);
        Czekaj();
        ASSERT_TRUE(okno->EdytorPracuje());
        ASSERT_EQ(Ed().Pole(), 7);
        ASSERT_TRUE(Ed().JestRusztowanie());
    }
    TPozycja* Poz(int nr) { return K().Grupy().Grupa(1)->Pozycje().GetItem(nr); }
    TKosztEdytor& Ed() { return okno->OknoEdytora()->Edytor(); }
    void KlawiszEdytora(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        ASSERT_TRUE(okno->OknoEdytora()->Kontrolka());
        QTest::keyClick(okno->OknoEdytora()->Kontrolka(), Qt::Key(key), m);
        Czekaj();
    }
    void KlawiszSiatki(int key) {
        QTest::keyClick(okno->Elementy().grid, Qt::Key(key));
        Czekaj();
    }

    MaleKosztorysy d;
    std::optional<TZadanieRusztowania> zadanie;
};

TEST_F(RusztowanieEdytora, ChosenPositionsGoToTheDialogAndItsTimeToTheQuantity) {
    OtworzWEdytorze();
    KlawiszEdytora(Qt::Key_F11);
    ASSERT_TRUE(okno->Zaznaczanie().WyborRusztowania);
    EXPECT_FALSE(okno->EdytorPracuje());
    EXPECT_TRUE(Poz(1)->getFlaga(3));
    EXPECT_TRUE(Poz(2)->getFlaga(3));
    EXPECT_FALSE(Poz(3)->getFlaga(3));

    // The first unmarked, the third marked; Enter in the window ends the choice.
    Poz(1)->setFlaga(3, false);
    Poz(3)->setFlaga(3, true);
    KlawiszSiatki(Qt::Key_Return);
    EXPECT_FALSE(okno->Zaznaczanie().WyborRusztowania);
    ASSERT_TRUE(okno->EdytorPracuje());
    EXPECT_EQ(Ed().Pole(), 7);
    ASSERT_TRUE(zadanie && zadanie->Lista);
    TRusztLista& lista = *zadanie->Lista;
    EXPECT_EQ(lista.GetCount(), 2);
    EXPECT_EQ(lista.IndeksPozycji(Poz(1)), 0);
    EXPECT_GT(lista.IndeksPozycji(Poz(3)), 0);
    EXPECT_EQ(zadanie->Symbol, "48010");
    // The position's own list is untouched until the take-over.
    EXPECT_GT(Poz(4)->Rusztowanie()->IndeksPozycji(Poz(1)), 0);

    // The warning names the position that sizes the scaffolding.
    zadanie->OnInit();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Uwaga - Sprawdź wielkość rusztowania !"_cp);
    const std::string miejsce = "[gr:1 poz:" + std::to_string(Poz(1)->Numer()) + "].";
    EXPECT_NE(prompter.boxes.back().text.find(miejsce), std::string::npos) << prompter.boxes.back().text;

    // The total (sum of the times x size) becomes the quantity: a total past the quantity
    // field's digits is refused, whatever the sum; another one is taken over, not the sum.
    lista.CzasPracy = 12.5L;
    lista.Ilosc = 1e12L;
    EXPECT_THROW(zadanie->OnAccept(), ESafeException);
    lista.Ilosc = 37.5L;
    EXPECT_NO_THROW(zadanie->OnAccept());
    zadanie->OnPoAkceptacji();
    EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatOrZero(okno->OknoEdytora()->Kontrolka()->Text())), 37.5);
    EXPECT_EQ(Ed().ListaRusztowania(), &lista);

    Ed().Zakoncz(true);
    ASSERT_FALSE(okno->EdytorPracuje());
    EXPECT_EQ(Poz(4)->Rusztowanie()->IndeksPozycji(Poz(1)), 0);
    EXPECT_GT(Poz(4)->Rusztowanie()->IndeksPozycji(Poz(3)), 0);
    EXPECT_EQ(bledy, 0);
}

TEST_F(RusztowanieEdytora, EscAndTheDialogsCancelGoBackWithoutChanges) {
    OtworzWEdytorze();
    KlawiszEdytora(Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_TRUE(okno->Zaznaczanie().WyborRusztowania);
    // Shift: the calculation forgets the position that sizes the scaffolding.
    ASSERT_TRUE(Ed().ListaWyliczenia());
    EXPECT_EQ(Ed().ListaWyliczenia()->PozycjaNor(), nullptr);
    EXPECT_EQ(Ed().ListaWyliczenia()->getIloscNor(), 1);

    Poz(3)->setFlaga(3, true);
    KlawiszSiatki(Qt::Key_Escape);
    EXPECT_FALSE(okno->Zaznaczanie().WyborRusztowania);
    ASSERT_TRUE(okno->EdytorPracuje()) << "Esc in the choice must not close the estimate";
    EXPECT_EQ(Ed().Pole(), 7);
    EXPECT_FALSE(zadanie);
    EXPECT_FALSE(Ed().ListaWyliczenia());
    EXPECT_EQ(Ed().ListaRusztowania()->GetCount(), 2);
    EXPECT_EQ(Ed().ListaRusztowania()->IndeksPozycji(Poz(3)), 0);

    // The dialog's cancel goes back to the choice with the same list.
    KlawiszEdytora(Qt::Key_F11);
    KlawiszSiatki(Qt::Key_Return);
    ASSERT_TRUE(zadanie);
    zadanie->OnPoAnulowaniu();
    Czekaj();
    EXPECT_TRUE(okno->Zaznaczanie().WyborRusztowania);
    EXPECT_TRUE(Poz(1)->getFlaga(3));
    KlawiszSiatki(Qt::Key_Escape);
    EXPECT_TRUE(okno->EdytorPracuje());
    EXPECT_FALSE(okno->Zaznaczanie().WyborRusztowania);
    EXPECT_EQ(bledy, 0);
}

}  // namespace
}  // namespace lurax
