// "L" in the estimate window: the limit window opens for a browsed or bill-of-quantities
// estimate, through the window factory as the program registers it, and not for one whose
// prices can be edited. Open, it follows the window's estimate through edits and undos
// (which put another estimate object in place) and closes with it.
#include "estimate/dialogs/limit/RejestracjaLimitu.h"
#include "estimate/dialogs/limit/KosztLimit.h"
#include "estimate/dialogs/limit/uKosztLimit.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeWermatStore.h"
#include "support/OknoKosztorysuFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

class LimitZOkna : public test::OknoKosztorysuFixture {
protected:
    LimitZOkna() : OknoKosztorysuFixture(QSize(1100, 750), false) {}
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        czekajUsuwa = true;
        RejestrujOknaLimitu();
        UslugiKosztorysu().OtworzOkno = [](const std::string& klasa, TLurForm* w) -> TLurForm* {
            const TKlasaOkna* k = WindowFactory().Klasa(klasa);
            if (!k) return nullptr;
            TZadanieOkna z;
            z.Zrodlo = w;
            return k->Utworz(z);
        };
    }
    // One group with one norm position, opened in a window of its own size.
    TKosztorys* Otwarte() {
        MaleKosztorysy d;
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        Otwarcie o;
        o.rozmiar = {};
        o.odswiez = o.fokus = false;
        return Otworz(d, o);
    }
    // A bill of quantities with one item (quantity 2: labour, one material, one piece of
    // equipment, each at norm 1) and its limit window open.
    TKosztLimit* OtwartyLimit(TKosztorys*& k) {
        k = Otwarte();
        k->Menedzer()->getWermat().setTrybPrzedmiar(true);
        k->Elementy().bAktLimit->OnClick(k->Elementy().bAktLimit);
        Czekaj();
        return Limit();
    }
    static TPozycja& Pozycja(TKosztorys& k) {
        return *k.Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1);
    }
    // The quantity of the material's row: which estimate, before or after the edit, the list
    // was built from.
    static double IloscMaterialu(const TKosztLimit& l) {
        for (const TLimitWiersz& w : l.Stan()->Limit().Wiersze())
            if (w.RodzajWiersza == TLimitWiersz::kSrodek && w.Typ == kTypMaterial) return static_cast<double>(w.Ilosc);
        return -1;
    }
    TKosztLimit* Limit() const {
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* l = dynamic_cast<TKosztLimit*>(w); l && l->isVisible()) return l;
        return nullptr;
    }
};

TEST_F(LimitZOkna, TheLButtonOpensTheLimitOfABrowsedOrBillOfQuantitiesEstimate) {
    struct Przypadek {
        const char* nazwa;
        bool przegladanie, przedmiar;
        const char* tytul;  // nullptr: no limit window
    } przypadki[] = {
        {"browsed", true, false, "Limit Kosztorysu"},
        {"bill of quantities", false, true, "Limit"},
        {"priced and editable", false, false, nullptr},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TKosztorys* k = Otwarte();
        TWermat2& w = k->Menedzer()->getWermat();
        w.setTrybPrzegladania(p.przegladanie);
        w.setTrybPrzedmiar(p.przedmiar);
        ASSERT_TRUE(k->Elementy().bAktLimit->OnClick);
        k->Elementy().bAktLimit->OnClick(k->Elementy().bAktLimit);
        Czekaj();
        TKosztLimit* l = Limit();
        if (!p.tytul) {
            EXPECT_FALSE(l);
        } else {
            ASSERT_TRUE(l);
            EXPECT_EQ(l->Caption(), p.tytul);
            EXPECT_EQ(l->Wermat(), &w);
            EXPECT_FALSE(l->WlasnyWermat());
            delete l;
        }
        k->Menedzer()->ZamknijBezZapisu();
        delete k;
        Czekaj();
    }
    EXPECT_EQ(bledy, 0);
}

// The undo puts a new estimate object in the manager and frees the old one on a thread. The
// limit follows: it shows the manager's estimate, lists the restored quantities, rebuilds
// and closes on it, and gives back the options the estimate had before the window opened.
// The preview it printed to read the old estimate and closes.
TEST_F(LimitZOkna, AfterAnUndoTheLimitShowsTheRestoredEstimate) {
    RejestrujOknaWydrukowKosztorysu();
    TKosztorys* k = nullptr;
    TKosztLimit* l = OtwartyLimit(k);
    ASSERT_TRUE(l);
    const TWermat2* przed = &k->Menedzer()->getWermat();
    const TOpcjeLimitu opcje = l->Stan()->Zapamietane();
    l->edDokl->setValue(3);
    l->cbGrupy->setChecked(!l->cbGrupy->isChecked());
    ASSERT_NE(TOpcjeLimitu::Czytaj(k->Menedzer()->getWermat().ParamWydruku()), opcje) << "the window's choices";
    EXPECT_EQ(IloscMaterialu(*l), 2);
    l->grid->setFocus();
    QTest::keyClick(l->grid, Qt::Key_F2);
    Czekaj();
    QPointer<TLurForm> podglad = l->Podglad();
    ASSERT_TRUE(podglad);

    k->Menedzer()->DodajKopie("Zmiana ilości"_cp);
    Pozycja(*k).UstawIlosc("020", true, 5);
    Czekaj();
    EXPECT_EQ(IloscMaterialu(*l), 5) << "an edit is followed too";
    EXPECT_TRUE(podglad) << "an edit keeps the estimate object, and the preview";

    k->Menedzer()->Cofnij();
    const TWermat2* po = &k->Menedzer()->getWermat();
    ASSERT_NE(po, przed);
    ASSERT_EQ(l->Wermat(), po);
    ASSERT_EQ(&l->Stan()->Kosztorys(), po);
    EXPECT_TRUE(l->Nieaktualny()) << "nothing is drawn from the old list";
    Czekaj();
    EXPECT_FALSE(podglad);
    EXPECT_FALSE(l->Nieaktualny());
    EXPECT_EQ(IloscMaterialu(*l), 2);

    // A rebuild, the keys and the close work on the restored estimate.
    l->cbGrupy->setChecked(!l->cbGrupy->isChecked());
    EXPECT_EQ(IloscMaterialu(*l), 2);
    EXPECT_EQ(TOpcjeLimitu::Czytaj(po->ParamWydruku()).Grupy, l->cbGrupy->isChecked());
    QTest::keyClick(l->grid, Qt::Key_F6);
    QTest::keyClick(l->grid, Qt::Key_F2);
    Czekaj();
    EXPECT_TRUE(l->Podglad());
    QPointer<TKosztLimit> okno(l);
    l->close();
    Czekaj();
    EXPECT_FALSE(okno);
    EXPECT_EQ(TOpcjeLimitu::Czytaj(k->Menedzer()->getWermat().ParamWydruku()), opcje);
    EXPECT_EQ(bledy, 0);
}

// Closing the estimate, opening another in its place, or the end of the session (which frees
// the window before it closes the estimate) closes its limit, which gives back the
// estimate's options while it is still there.
TEST_F(LimitZOkna, ClosingTheEstimateClosesItsLimit) {
    enum { kZamkniety, kInny, kKoniecSesji };
    for (const int jak : {kZamkniety, kInny, kKoniecSesji}) {
        SCOPED_TRACE(jak == kInny ? "another estimate opened" : jak == kZamkniety ? "closed" : "the session ends");
        TKosztorys* k = nullptr;
        QPointer<TKosztLimit> l = OtwartyLimit(k);
        ASSERT_TRUE(l);
        const TOpcjeLimitu opcje = l->Stan()->Zapamietane();
        l->edDokl->setValue(3);
        TOpcjeLimitu oddane;
        k->Menedzer()->OnZamkniecie = [&oddane, k](TWermatMgr& m) {
            k->Czesci().Zdarzenia.Zamkniecie();
            if (m.JestWermat()) oddane = TOpcjeLimitu::Czytaj(m.getWermat().ParamWydruku());
        };
        if (jak == kInny) k->Menedzer()->Otworz(kSymbol);
        else if (jak == kZamkniety) k->Menedzer()->ZamknijBezZapisu();
        else static_cast<TLurForm*>(k)->PrzedKoncemSesji();  // frees the window, then closes
        EXPECT_FALSE(l);
        EXPECT_EQ(oddane, opcje);
        Czekaj();
        if (k->JestWermat()) k->Menedzer()->ZamknijBezZapisu();
        delete k;
        Czekaj();
    }
    EXPECT_EQ(bledy, 0);
}

}  // namespace
}  // namespace lurax
