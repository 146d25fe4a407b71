// A position's content corrected in place in the estimate window: Enter on each content row
// starts the row editor on that row, and a typed price reaches the estimate's values. The
// estimate sits in an in-memory store; questions are answered by a scripted prompter.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "support/OknoKosztorysuFixture.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QImage>
#include <QLabel>
#include <QListWidgetItem>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

class KosztorysTresc : public test::OknoKosztorysuFixture {
protected:
    // The estimate opened for update with every position's content shown.
    TKosztorys* Otwarte(MaleKosztorysy& d) {
        for (int g = 1; g <= d.k.Grupy().GetCount(); ++g)
            for (int i = 1; i <= d.k.Grupy().Grupa(g)->Pozycje().GetCount(); ++i)
                d.k.Grupy().Grupa(g)->Pozycje().GetItem(i)->setFlaga(0, false);
        d.Policz();
        return Otworz(d);
    }
    static int Wiersz(TKosztorys& k, TRodzajWiersza rodzaj) {
        return k.Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rodzaj}));
    }
    static void Klawisz(QWidget* w, int key) {
        QTest::keyClick(w, Qt::Key(key));
        Czekaj();
    }
};

// Every content row kind: Enter on the row edits that row, at its first active field.
TEST_F(KosztorysTresc, EnterOnEachContentRowEditsThatRow) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.PozycjaRMS(g);
    d.Linia(p, "2*3");
    p->MaterPom().setTyp(TMaterPom::kOdR);
    p->MaterPom().setStawka(0.015L);
    // A labour position: its one resource is its price row.
    TPozycja* r = d.Pozycja(g);
    r->setTypSymbol('R', "999");
    d.Uzyj(r, kTypRobocizna);
    TKosztorys* k = Otwarte(d);
    // Its measurement lines shown.
    k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1)->setFlaga(1, true);
    k->Menedzer()->ZglosZwijanie();
    Czekaj();
    struct Przypadek {
        TRodzajWiersza rodzaj;
        int pole;
    };
    for (const Przypadek& c :
         {Przypadek{rwSrodek, 1}, Przypadek{rwSkladnik, 1}, Przypadek{rwMaterPom, 1}, Przypadek{rwSrPozRMS, 6}}) {
        const int w = Wiersz(*k, c.rodzaj);
        ASSERT_GE(w, 0) << int(c.rodzaj);
        k->WybierzWiersz(w);
        k->Elementy().grid->setFocus();
        Klawisz(k->Elementy().grid, Qt::Key_Return);
        ASSERT_TRUE(k->EdytorPracuje()) << int(c.rodzaj);
        EXPECT_EQ(k->GetEdytor()->RodzajEdytowany(), c.rodzaj);
        EXPECT_EQ(k->GetEdytor()->Pole(), c.pole) << int(c.rodzaj);
        Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Escape);
        EXPECT_FALSE(k->EdytorPracuje());
    }
    EXPECT_EQ(bledy, 0);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// By keys from the position's row: Down to its labour, Enter, Enter to the price, a new
// price and Enter: one undo step, the labour's price and the estimate's total follow, and the
// window stays on the row with its values panel up to date.
TEST_F(KosztorysTresc, AResourcePriceCorrectedByKeysChangesTheTotal) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1"));
    TKosztorys* k = Otwarte(d);
    TWermat2& w = k->Menedzer()->getWermat();
    const Extended przed = w.Wartosci().WartosciPozRazem().Ogolem;
    k->WybierzWiersz(Wiersz(*k, rwPozycja));
    const QString panel = k->Elementy().lblWartKoszt->text();
    k->Elementy().grid->setFocus();
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    for (int i = 0; i < 4 && r != rwSrodek; ++i) {
        Klawisz(k->Elementy().grid, Qt::Key_Down);
        k->Wiersze().RodzajWiersza(k->Elementy().grid->Row(), r, o);
    }
    ASSERT_EQ(r, rwSrodek);
    ASSERT_EQ(static_cast<TPozSrodek*>(o)->Srodek()->Typ(), kTypRobocizna);
    Klawisz(k->Elementy().grid, Qt::Key_Return);
    ASSERT_TRUE(k->EdytorPracuje());
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    while (ed.Pracuje() && ed.Pole() < 6) Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Return);
    ASSERT_EQ(ed.Pole(), 6);
    // The row is painted as the edited row (its black frame) while the control has the focus.
    const TGridRect c = k->Elementy().grid->CellRect(0, k->Elementy().grid->Row());
    const QImage obraz = k->Elementy().grid->viewport()->grab().toImage();
    EXPECT_EQ(obraz.pixelColor(c.Left + 1, c.Top).rgb() & 0xFFFFFF, 0u);
    k->OknoEdytora()->Kontrolka()->SelectAll();
    QTest::keyClicks(k->OknoEdytora()->Kontrolka(), "25");
    Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Return);
    EXPECT_FALSE(ed.Pracuje());
    EXPECT_EQ(bledy, 0);
    ASSERT_EQ(k->Menedzer()->IloscKopii(), 1);
    EXPECT_EQ(k->Menedzer()->getKopia(0).Opis, "Modyfikacja środka"_cp);
    TPozSrodek* u = w.Grupy().Grupa(1)->Pozycje().GetItem(1)->Srodki().GetItem(1);
    EXPECT_NEAR(static_cast<double>(u->CenaT()->Cena()), 25.0, 1e-9);
    // Labour's norm 1 on a quantity of 2: the total grows by 2 x (25 - 10), overheads none.
    EXPECT_NEAR(static_cast<double>(w.Wartosci().WartosciPozRazem().Ogolem - przed), 30.0, 1e-6);
    // The window stands on the written row and its values panel shows the new total.
    k->Wiersze().RodzajWiersza(k->Elementy().grid->Row(), r, o);
    EXPECT_EQ(o, u);
    EXPECT_NE(k->Elementy().lblWartKoszt->text(), panel);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// A price-list picker as the editor sees one: it takes its columns and hands back the ones
// the user left, while it closes.
struct FakeCennik : TOknoKatalogu {
    static inline std::vector<std::vector<std::string>> dane;
    std::vector<std::string> kolumny;
    ~FakeCennik() override { ZakonczWybor(); }
    std::vector<std::string> KolumnyCen() const override { return kolumny; }
    void UstawKolumnyCen(const std::vector<std::string>& k) override {
        dane.push_back(k);
        kolumny = k;
    }
};

// The materials picker opened from a resource's symbol gets the estimate's lists as its
// columns and the closing remembers the user's: an emptied first column comes back as
// "BRAK" in the next picker.
TEST_F(KosztorysTresc, MaterialsPickerColumnsComeFromTheLevelsAndAreRemembered) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1"));
    d.k.getPoziomyCen().setStan(TPoziomyCen::kUstalone, true);
    d.k.getPoziomyCen().setSymbol(10, "MA241R");
    d.k.getPoziomyCen().setSymbol(13, "MA241M");
    TKosztorys* k = Otwarte(d);
    QPointer<FakeCennik> okno;
    std::string tryb, symbol;
    TKlasaOkna fake;
    fake.Utworz = [&](const TZadanieOkna& z) -> TLurForm* {
        tryb = z.Tryb;
        symbol = z.Symbol;
        okno = TLurForm::Create<FakeCennik>(z.Zrodlo);
        return okno.data();
    };
    WindowFactory().Zarejestruj("TCenMater", fake);
    struct TSprzatanie {
        ~TSprzatanie() { WindowFactory().Wyrejestruj("TCenMater"); }
    } sprzatanie;
    FakeCennik::dane.clear();
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    auto otworz = [&] {
        k->WybierzWiersz(Wiersz(*k, rwSrodek));  // the labour, made a material
        k->Elementy().grid->setFocus();
        Klawisz(k->Elementy().grid, Qt::Key_Return);
        ASSERT_TRUE(ed.Pracuje());
        QTest::keyClicks(k->OknoEdytora()->Kontrolka(), "M");  // a complete letter goes on by itself
        Czekaj();
        ASSERT_EQ(ed.Pole(), 2);
        ASSERT_TRUE(ed.MoznaWybrac());
        Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_F4);
        ASSERT_TRUE(okno);
    };
    otworz();
    EXPECT_EQ(tryb, "Wybor");
    EXPECT_EQ(okno->PrefiksTytulu, k->Caption() + " - ");
    EXPECT_EQ(okno->Schemat(), "Koszt1");
    ASSERT_EQ(FakeCennik::dane.size(), 1u);
    EXPECT_EQ(FakeCennik::dane[0], (std::vector<std::string>{"", "MA241M", "MA241R"}));
    // The user empties the first column and closes the picker.
    okno->kolumny = {"", "MA241M", "MA241R"};
    delete okno.data();
    Czekaj();
    ed.Przerwij();
    otworz();
    ASSERT_EQ(FakeCennik::dane.size(), 2u);
    EXPECT_EQ(FakeCennik::dane[1], (std::vector<std::string>{"BRAK", "MA241M", "MA241R"}));
    delete okno.data();
    ed.Przerwij();
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The program's settings reach the editor at the start of an edit: a measurement line added
// after line 2 with a numbering step of 5 proposes 7. A choice list paints base units blue.
TEST_F(KosztorysTresc, SettingsReachTheEditorAndBaseUnitsAreBlue) {
    MaleKosztorysy d;
    TPozycja* p = d.PozycjaRMS(d.Grupa("1"));
    d.Linia(p, "2")->setNumer(2);
    TKosztorys* k = Otwarte(d);
    k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1)->setFlaga(1, true);
    k->Menedzer()->ZglosZwijanie();
    Czekaj();
    UslugiKosztorysu().UstawieniaEdytora = [] {
        TUstawieniaEdytora u;
        u.CoIleNumSklad = 5;
        return u;
    };
    k->WybierzWiersz(Wiersz(*k, rwSkladnik));
    k->Elementy().grid->setFocus();
    Klawisz(k->Elementy().grid, Qt::Key_F7);
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    ASSERT_TRUE(ed.Pracuje());
    ASSERT_EQ(ed.RodzajEdytowany(), rwSkladnik);
    EXPECT_EQ(ed.Wartosc(1), "7");

    TListaWyboru lista;
    lista.Pozycje = {"020 szt", "033 kg", "034 t"};
    lista.Podstawowe = {false, true, false};
    lista.DlugoscKlucza = 3;
    lista.Szerokosc = 130;
    k->OknoEdytora()->PokazListe(lista, "020");
    TLurListBox* l = k->OknoEdytora()->Lista();
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(l->item(1)->foreground().color(), QColor(Qt::blue));
    EXPECT_NE(l->item(0)->foreground().color(), QColor(Qt::blue));
    ed.Przerwij();
}

}  // namespace
}  // namespace lurax
