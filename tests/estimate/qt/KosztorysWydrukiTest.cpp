// The estimate window's print mode over real printouts of a small estimate held in an
// in-memory store: the run's tabs and the calculation shown first, the print kind that
// rewrites the parameters and prints again, F4 where no template editor exists, and the
// printout windows numbered, placed and freed with the estimate window.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"

#include "core/Classes.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "print/WydrukiWermat.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/qt/DrukQt.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uKosztWydruk.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeWermatStore.h"
#include "support/OknoKosztorysuFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTabBar>

#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

class KosztorysWydruki : public test::OknoKosztorysuFixture {
protected:
    KosztorysWydruki() : OknoKosztorysuFixture(QSize(1000, 700), false) {}
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        InstalujDrukQt();
        InstalujFabrykeWydrukow();
        RejestrujOknaWydrukowKosztorysu();
        WydrukiBezEdycji = true;  // the built-in headings: no template tables here
    }
    void TearDown() override {
        OknoKosztorysuFixture::TearDown();
        WydrukiBezEdycji = false;
    }
    // The estimate opened and printed in the print mode.
    void Drukowany() {
        MaleKosztorysy d;
        TGrupa* g = d.Grupa("1");
        for (int i = 0; i < 3; ++i) d.PozycjaRMS(g);
        d.Policz();
        Otwarcie o;
        o.rozmiar = {};
        o.odswiez = o.fokus = false;
        k = Otworz(d, o);
        TParamWydruku& p = k->Menedzer()->getWermat().ParamWydruku();
        p.setZakres(ElementWyd(1) | ElementWyd(3) | ElementWyd(4));
        k->UstawTryb(kTrybWydruki);
        Czekaj();
    }

    QPointer<TKosztorys> k;
};

TEST_F(KosztorysWydruki, RunShowsOneTabPerElementAndTheCalculation) {
    Drukowany();
    ASSERT_EQ(k->Tryb(), kTrybWydruki);
    EXPECT_EQ(bledy, 0);
    EXPECT_EQ(k->hb->TextAccept(), "&Drukuj");
    TWermatMgr& m = *k->Menedzer();
    ASSERT_EQ(m.WydrukiIlosc(), 3);
    ASSERT_EQ(k->Czesci().Druk.Widok()->wydZakladki->count(), 3);
    for (int i = 0; i < 3; ++i) {
        std::string opis;
        m.WydrukiOpis(i, opis);
        EXPECT_EQ(k->Czesci().Druk.Widok()->wydZakladki->tabText(i), ToQ(opis));
    }
    EXPECT_EQ(k->Czesci().Druk.Widok()->ElementZakladki(), 3);
    EXPECT_EQ(k->Czesci().Druk.Widok()->wydPodglad->PageNr(), m.WydrukiStrona(1));
    EXPECT_TRUE(k->Elementy().bWydDoOkna->isEnabledTo(k->Elementy().pGoraWyd));

    // A print kind rewrites the parameters and prints again.
    const int skrocony = k->Elementy().cTypWydruku->findText(QString::fromUtf8("Wydruk skrócony"));
    ASSERT_GE(skrocony, 0);
    k->Elementy().cTypWydruku->setCurrentIndex(skrocony);
    k->Czesci().Druk.ZmianaTypu();
    Czekaj();
    EXPECT_EQ(m.getWermat().ParamWydruku().KalkTypWydr, 1);
    EXPECT_EQ(k->hb->TextAccept(), "&Drukuj");
    EXPECT_EQ(k->Czesci().Druk.Widok()->wydZakladki->count(), 3);
}

TEST_F(KosztorysWydruki, F4WithoutATemplateEditorDoesNothing) {
    int edytory = 0;
    TKlasaOkna kl;
    kl.Utworz = [&](const TZadanieOkna&) -> TLurForm* { return ++edytory, nullptr; };
    WindowFactory().Zarejestruj("TEdytorStrony", kl);
    Drukowany();
    k->Czesci().Druk.EdytujWzorzec(7);
    EXPECT_EQ(edytory, 0) << "the labour calculation has no template";
    k->Czesci().Druk.EdytujWzorzec(3);
    EXPECT_EQ(edytory, 1);
    k->Czesci().Druk.Widok()->Start();  // no pages: no element holds the page shown
    k->Czesci().Druk.Edytuj();
    EXPECT_EQ(edytory, 1);
    WindowFactory().Wyrejestruj("TEdytorStrony");
}

TEST_F(KosztorysWydruki, PrintoutWindowsAreNumberedAfterTheLastAndGoWithTheEstimateWindow) {
    Drukowany();
    std::vector<QPointer<TLurForm>> okna;
    for (int i = 0; i < 3; ++i) {
        k->Czesci().Druk.DoOkna();
        okna.push_back(k->Czesci().Druk.OknaWydrukow().back());
    }
    auto numer = [](TLurForm* f) { return dynamic_cast<IOknoWydruku*>(f)->Numer(); };
    EXPECT_EQ(numer(okna[2]), 3);
    EXPECT_EQ(okna[1]->Caption(), k->Caption() + " - Wydruk (2)");
    EXPECT_EQ(okna[0]->geometry().topLeft() + QPoint(5, 20), okna[1]->geometry().topLeft());
    delete okna[1].data();
    EXPECT_EQ(k->Czesci().Druk.OknaWydrukow().size(), 2u);
    k->Czesci().Druk.DoOkna();
    EXPECT_EQ(numer(k->Czesci().Druk.OknaWydrukow().back()), 4);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Wydruk do okna");

    // A change of the estimate marks the printouts it made as stale.
    auto* pierwsze = dynamic_cast<TKosztWydruk*>(okna[0].data());
    EXPECT_FALSE(pierwsze->lblZmieniony->isVisibleTo(pierwsze));
    k->Czesci().Druk.OznaczNieaktualne();
    EXPECT_TRUE(pierwsze->lblZmieniony->isVisibleTo(pierwsze));
    delete k.data();
    for (const QPointer<TLurForm>& o : okna) EXPECT_FALSE(o);
}

// "Do okna" gives the keys back to the estimate, updating its rows again, but leaves the new
// window in sight, above it.
TEST_F(KosztorysWydruki, F11PutsThePrintoutWindowInFrontAndGoesBackToUpdating) {
    Drukowany();
    k->Czesci().Druk.DoOkna();
    ASSERT_FALSE(k->Czesci().Druk.OknaWydrukow().empty());
    QPointer<TLurForm> okno = k->Czesci().Druk.OknaWydrukow().back();
    ASSERT_TRUE(okno);
    ASSERT_EQ(okno->parentWidget(), k->parentWidget());
    const QObjectList& rodzenstwo = k->parentWidget()->children();
    EXPECT_GT(rodzenstwo.indexOf(okno.data()), rodzenstwo.indexOf(k.data())) << "the printout window is behind";
    EXPECT_TRUE(k->Active());
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_FALSE(k->Elementy().pGoraWyd->isVisibleTo(k.data()));
    EXPECT_GT(dynamic_cast<TKosztWydruk*>(okno.data())->viewer->IloscStron(), 0)
        << "its pages left with the print mode";
    delete k.data();
}

}  // namespace
}  // namespace lurax
