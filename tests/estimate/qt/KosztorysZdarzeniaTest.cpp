// The estimate window following its manager, on an estimate held in an in-memory store:
// autosave in idle time, the row an undo returns to, the row a collapse selects, the
// progress strip, the values panel, the update buttons, the header with its periods menu,
// the hint bar in update mode and the help keys.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Obiekty_OkresyRozl.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/ModalDriver.h"
#include "support/OknoKosztorysuFixture.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/vcl/VclText.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QComboBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// An editor that adds a row in the field the test sets.
struct FakeEdytor : IKosztEdytor {
    bool pracuje = true, dopisywanie = true;
    bool Pracuje() const override { return pracuje; }
    int TrybEdytora() const override { return 0; }
    int Pole() const override { return 1; }
    int RodzajEdytowany() const override { return rwPozycja; }
    bool MoznaWybrac() const override { return false; }
    std::string OpisWyboru() const override { return {}; }
    bool PoleRMS() const override { return false; }
    bool PoleOpisu() const override { return false; }
    bool JestRusztowanie() const override { return false; }
    char LiteraTypu() const override { return ' '; }
    bool Dopisywanie() const override { return dopisywanie; }
    bool DopisywanieCiagle() const override { return false; }
};

class KosztorysZdarzenia : public test::OknoKosztorysuFixture {
protected:
    KosztorysZdarzenia() : OknoKosztorysuFixture(QSize(1000, 700)) {}
    void TearDown() override {
        for (QPointer<TKosztorys>& k : okna)
            if (k) k->Czesci().Model.Edytor = nullptr;  // a test's own editor is gone
        OknoKosztorysuFixture::TearDown();
    }
    // The estimate opened in a window of its own size in update mode.
    TKosztorys* Otwarte(MaleKosztorysy& d, const std::function<void(TKosztorys&)>& przed = {}) {
        Otwarcie o;
        o.rozmiar = {};
        o.odswiez = o.fokus = false;
        o.przed = przed;
        return Otworz(d, o);
    }
    // The first row of a kind (with the object when given).
    static int Wiersz(TKosztorys& k, TRodzajWiersza rodzaj, int od = -1) {
        return k.Wiersze().Mapa().ZnajdzWiersz(od, false, nullptr, Rodzaje({rodzaj}));
    }
    static TWermatObj* Obiekt(TKosztorys& k, int row) {
        TRodzajWiersza r;
        TWermatObj* o = nullptr;
        k.Wiersze().RodzajWiersza(row, r, o);
        return o;
    }
    // Two groups, each with a norm position of three resources; the first has a line.
    static void DwieGrupy(MaleKosztorysy& d) {
        TGrupa* g1 = d.Grupa("1");
        d.Linia(d.PozycjaRMS(g1), "2");
        d.PozycjaRMS(d.Grupa("2"));
        d.Policz();
    }
};

TEST_F(KosztorysZdarzenia, AutosaveRunsOnceFromIdleTimeInUpdateMode) {
    CoIleAutoZapis = 1;
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_TRUE(k->Czesci().Zdarzenia.Autozapis().Dziala());
    const int zapisy = store.zapisy;
    k->AppIdle();
    EXPECT_EQ(store.zapisy, zapisy);  // not due yet
    zegar.Advance(60 * 1000);
    k->TrybOkna().Zmien(kTrybWybor);
    k->AppIdle();
    EXPECT_EQ(store.zapisy, zapisy);  // the choice mode leaves it due
    k->TrybOkna().Zmien(kTrybAktualizacja);
    k->AppIdle();
    EXPECT_EQ(store.zapisy, zapisy + 1);
    k->AppIdle();
    EXPECT_EQ(store.zapisy, zapisy + 1);
    EXPECT_TRUE(k->Czesci().Zdarzenia.Autozapis().Dziala());

    // A failing save is reported and the clock runs again.
    k->Menedzer()->getWermat().Grupy().DodajNowa()->setNazwa("zmiana");
    store.bledyZapisu = 1;
    zegar.Advance(60 * 1000);
    k->AppIdle();
    EXPECT_EQ(bledy, 1);
    EXPECT_TRUE(k->Czesci().Zdarzenia.Autozapis().Dziala());
    zegar.Advance(60 * 1000);
    k->AppIdle();
    EXPECT_EQ(store.zapisy, zapisy + 2);
}

TEST_F(KosztorysZdarzenia, TheSettingDecidesAndADuplicateNeverArms) {
    CoIleAutoZapis = 0;
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    EXPECT_FALSE(k->Czesci().Zdarzenia.Autozapis().Dziala());
    CoIleAutoZapis = 5;  // the settings dialog accepted
    k->UstawAutozapis();
    zegar.Advance(5 * 60 * 1000 - 1);
    EXPECT_FALSE(k->Czesci().Zdarzenia.Autozapis().Nalezny());
    zegar.Advance(1);
    const int zapisy = store.zapisy;
    k->AppIdle();
    EXPECT_EQ(store.zapisy, zapisy + 1);

    TKosztorys* kopia = NoweOkno();
    kopia->Menedzer()->UstawDuplikat(*k->Menedzer());
    kopia->UstawAutozapis();
    EXPECT_FALSE(kopia->Czesci().Zdarzenia.Autozapis().Dziala());
    delete kopia;  // the duplicate goes before its primary manager
}

TEST_F(KosztorysZdarzenia, AnUndoReturnsToTheRememberedRow) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    const int druga = Wiersz(*k, rwPozycja, Wiersz(*k, rwPozycja));
    ASSERT_GT(druga, 0);
    k->WybierzWiersz(druga);
    k->Menedzer()->DodajKopie("Zmiana");
    EXPECT_EQ(k->Menedzer()->getKopia(0).Wiersz, druga);
    k->WybierzWiersz(1);
    k->Menedzer()->getWermat().Grupy().DodajNowa()->setNazwa("nowa");
    k->Menedzer()->Przelicz();
    k->Menedzer()->Cofnij();
    EXPECT_EQ(k->Elementy().grid->Row(), druga);
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().GetCount(), 2);

    // While the editor adds a row, the copy keeps the row being added.
    FakeEdytor edytor;
    k->Czesci().Model.Edytor = &edytor;
    k->UstawWierszEdytowany(3);
    k->Menedzer()->DodajKopie("Dopisanie pozycji");
    k->Czesci().Model.Edytor = nullptr;
    k->UstawWierszEdytowany(-1);
    k->WybierzWiersz(1);
    k->Menedzer()->Cofnij();
    EXPECT_EQ(k->Elementy().grid->Row(), 3);
}

TEST_F(KosztorysZdarzenia, CollapsingSelectsThePositionOrItsGroup) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    const int pierwsza = Wiersz(*k, rwPozycja);
    const int srodek = Wiersz(*k, rwSrodek, pierwsza);
    ASSERT_GT(srodek, pierwsza);
    TWermatObj* poz = Obiekt(*k, pierwsza);
    k->WybierzWiersz(srodek);
    k->Menedzer()->ZwinRozwin(*poz, 0, 0);  // the position's content goes
    EXPECT_EQ(Obiekt(*k, k->Elementy().grid->Row()), poz);

    const int druga = Wiersz(*k, rwPozycja, pierwsza);
    const int grupa = Wiersz(*k, rwGrupa, pierwsza);
    ASSERT_GT(grupa, pierwsza);
    TWermatObj* g2 = Obiekt(*k, grupa);
    k->WybierzWiersz(Wiersz(*k, rwSrodek, druga));
    k->Menedzer()->ZwinRozwin(*g2, 0, 0);  // the group collapses: its position is not shown
    EXPECT_EQ(Obiekt(*k, k->Elementy().grid->Row()), g2);
}

TEST_F(KosztorysZdarzenia, AChangeRecalculatesRebuildsAndWidensTheColumns) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    TWermat2& e = k->Menedzer()->getWermat();
    const int poz = Wiersz(*k, rwPozycja);
    auto* p = static_cast<TPozycja*>(Obiekt(*k, poz));
    const int wiersze = k->Elementy().grid->RowCount();
    const std::string lp = k->Elementy().gridHdr->Columns()[9];
    {
        TWermatUpdate u(e);
        p->UstawIlosc("020", true, 123456789);
        e.Grupy().Grupa(1)->Pozycje().DodajNowa()->setNazwa("nowa");
    }
    EXPECT_EQ(k->Elementy().grid->RowCount(), wiersze + 1);  // the new position has its row
    EXPECT_NE(k->Elementy().gridHdr->Columns()[9], lp);      // the value column took the wider total
    // Thousands of millions do not fit the printout's digits: the panel says so.
    EXPECT_TRUE(e.Wartosci().WartosciPozRazem().Przekroczenia[6]);
    EXPECT_EQ(FromQ(k->Elementy().lblWartKoszt->text()), "### ### ###,##");
}

TEST_F(KosztorysZdarzenia, ProgressStrip) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    auto* gauge = static_cast<QProgressBar*>(k->Elementy().gPostep);
    k->Czesci().Zdarzenia.Postep(0, "Autozapis kosztorysu");
    EXPECT_TRUE(k->Elementy().pPostep->isVisible());
    EXPECT_EQ(k->Elementy().lblPostep->text(), QStringLiteral("Autozapis kosztorysu"));
    EXPECT_TRUE(gauge->isVisible());
    k->Czesci().Zdarzenia.Postep(50, "Autozapis kosztorysu");
    EXPECT_EQ(gauge->value(), 50);
    EXPECT_TRUE(k->Elementy().pPostep->isVisible());
    k->Czesci().Zdarzenia.Postep(100, "Autozapis kosztorysu");
    EXPECT_FALSE(k->Elementy().pPostep->isVisible());
}

TEST_F(KosztorysZdarzenia, ValuesPanelFollowsTheRow) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    ASSERT_TRUE(k->Elementy().pDolnyKos->isVisible());
    TWermat2& e = k->Menedzer()->getWermat();
    const int poz = Wiersz(*k, rwPozycja);
    k->WybierzWiersz(Wiersz(*k, rwSrodek, poz));  // a resource row shows its position
    auto* p = static_cast<TPozycja*>(Obiekt(*k, poz));
    EXPECT_EQ(FromQ(k->Elementy().lblWartPoz->text()), NumStr2(p->WartosciPoz().Ogolem));
    EXPECT_EQ(FromQ(k->Elementy().lblWartGrupy->text()), NumStr2(p->Grupa().Wartosci().WartosciPozRazem().Ogolem));
    EXPECT_EQ(FromQ(k->Elementy().lblWartKoszt->text()), NumStr2(e.Wartosci().WartosciPozRazem().Ogolem));
    EXPECT_FALSE(k->Elementy().lblWartPoz->text().isEmpty());
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    EXPECT_TRUE(k->Elementy().lblWartPoz->text().isEmpty());
    EXPECT_FALSE(k->Elementy().lblWartGrupy->text().isEmpty());
    k->Czesci().Naglowek.PokazWartosci(-1);  // no row: the estimate alone
    EXPECT_TRUE(k->Elementy().lblWartGrupy->text().isEmpty());
    EXPECT_FALSE(k->Elementy().lblWartKoszt->text().isEmpty());
    // The labels stand between the panel's left and the composite elements button.
    EXPECT_LT(k->Elementy().lblWartKoszt->geometry().right(), k->Elementy().bAktTES->x());
    EXPECT_GT(k->Elementy().lblWPoz->x(), 0);
}

TEST_F(KosztorysZdarzenia, UpdateButtonsHintBarAndHeaderFollowTheRow) {
    // Print tests in this process may have registered the print menu; this one runs without.
    WindowFactory().Wyrejestruj("TKosztDrukMenu");
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    ASSERT_TRUE(k->Active());
    const int poz = Wiersz(*k, rwPozycja);
    k->WybierzWiersz(poz);
    EXPECT_TRUE(k->Elementy().bAktPopraw->isEnabled());
    EXPECT_TRUE(k->Elementy().bAktModyf->isEnabled());
    EXPECT_FALSE(k->Elementy().bAktICB->isEnabled());
    EXPECT_FALSE(k->Elementy().bAktTES->isEnabled());  // its window is not built yet
    EXPECT_EQ(FromQ(k->Elementy().bAktUsun->toolTip()), "F8 - Usunięcie pozycji"_cp);
    // A catalogue norm's stored symbol has dashes, yet it is no foreign symbol: the add hint.
    // A position that came with an exchange symbol offers its counterpart.
    EXPECT_EQ(k->hb->TextCenter().rfind("F7 - Dopisanie nowej pozycji", 0), 0u) << k->hb->TextCenter();
    static_cast<TPozycja*>(Obiekt(*k, poz))->setSymbol2("KNR 2-02 0101-01");
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    k->WybierzWiersz(poz);
    EXPECT_EQ(k->hb->TextCenter(), "#RED# Shift+F7 - Katalogowy odpowiednik tej pozycji #NORMAL#");
    EXPECT_TRUE(k->hb->TextAccept().empty());  // no print windows: no "Wy&druk"
    EXPECT_FALSE(k->Elementy().pDrukujZaraz->isVisible());
    k->Menedzer()->getWermat().setTrybPrzegladania(true);
    k->WybierzWiersz(poz);
    EXPECT_FALSE(k->Elementy().bAktPopraw->isEnabled());
    EXPECT_TRUE(k->Elementy().bAktGrupy->isEnabled());
    EXPECT_EQ(k->Elementy().bAktLimit->Kolor(), 3);

    std::vector<std::string> tytuly;
    for (const std::string& l : k->Elementy().gridHdr->Columns()) tytuly.push_back(l.substr(l.find(',') + 1));
    EXPECT_EQ(tytuly, (std::vector<std::string>{"", "Lp", "P", "Symbol", "ST", "Nazwa", "Jedn.", "Ilość"_cp, "Cena",
                                                "Wartość"_cp}));
    EXPECT_EQ(k->Elementy().gridHdr->ColAutoSize(), 5);
    // The header's last and first buttons move the grid to its ends.
    k->Elementy().gridHdr->BtnLast()->click();
    // The closing total rows cannot be selected: the last row that can.
    EXPECT_LT(k->Elementy().grid->Row(), k->Elementy().grid->RowCount() - 1);
    for (int r = k->Elementy().grid->Row() + 1; r < k->Elementy().grid->RowCount(); ++r) {
        TRodzajWiersza rodzaj;
        TWermatObj* o;
        k->Wiersze().RodzajWiersza(r, rodzaj, o);
        EXPECT_TRUE(rodzaj == rwSrodekT || (rodzaj >= rwPozR && rodzaj <= rwPozT) ||
                    (rodzaj >= rwCrR && rodzaj <= rwKosztI))
            << r;
    }
    k->Elementy().gridHdr->BtnFirst()->click();
    EXPECT_EQ(k->Elementy().grid->Row(), 0);
}

TEST_F(KosztorysZdarzenia, HeaderSizingLimitsAndTheDefaultLayoutZone) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    TGridHeader* h = k->Elementy().gridHdr;
    ASSERT_TRUE(h->isVisible());
    auto przeciagnij = [h](int col, int dx) {
        int x = 0;
        while (x < h->width() && h->ColBorderAt(x) != col) ++x;
        ASSERT_LT(x, h->width()) << col;
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(x, 10));
        QTest::mouseMove(h, QPoint(x + dx, 10));
        QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(x + dx, 10));
    };
    const std::vector<std::string> przed = h->Columns();
    przeciagnij(1, 15);  // "Lp" keeps its width
    EXPECT_EQ(h->Columns(), przed);
    EXPECT_FALSE(k->Wiersze().Wymiary().WlasneSzerokosci());
    przeciagnij(3, 15);
    EXPECT_TRUE(k->Wiersze().Wymiary().WlasneSzerokosci());
    EXPECT_NE(h->Columns()[3], przed[3]);
    const int c = h->GetColWidth(0) / 2;
    QTest::mouseMove(h, QPoint(c, 12));
    EXPECT_EQ(h->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(FromQ(h->toolTip()), "Domyślny układ kolumn"_cp);
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(c, 12));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(c, 12));
    EXPECT_FALSE(k->Wiersze().Wymiary().WlasneSzerokosci());
    EXPECT_EQ(h->Columns(), przed);
}

TEST_F(KosztorysZdarzenia, SettlementPeriodsMenu) {
    MaleKosztorysy d;
    DwieGrupy(d);
    d.k.OkresyRozl().setAktywne(true);
    d.k.OkresyRozl().Dodaj("02/2026");
    TKosztorys* k = Otwarte(d, [](TKosztorys& w) { w.UstawRozliczanie(true); });
    TOkresyRozl& o = k->Menedzer()->getWermat().OkresyRozl();
    ASSERT_EQ(o.GetCount(), 2);
    o.setAktywne(true);  // the switch lives only in memory: on again, the last period current
    ASSERT_EQ(o.Aktualny(), 2);
    QMenu* m = k->Czesci().Naglowek.BudujMenuOkresow();
    const QList<QAction*> a = m->actions();
    ASSERT_EQ(a.size(), 5);
    EXPECT_TRUE(a[1]->isChecked());
    EXPECT_EQ(a[3]->text(), QStringLiteral("Nowy okres"));
    a[0]->trigger();
    EXPECT_EQ(o.Aktualny(), 1);

    test::ModalGuard guard;
    test::WhenModal<TXEdytuj>([](TXEdytuj* x) {
        x->edit->SetText("okres pierwszy");
        x->hb->OnAccept(nullptr);
    });
    k->Czesci().Naglowek.BudujMenuOkresow()->actions()[4]->trigger();  // "Zmień nazwę"
    EXPECT_EQ(o.getNazwa(1), "okres pierwszy");
    test::WhenModal<TXEdytuj>([](TXEdytuj* x) {
        x->edit->SetText("03/2026");
        x->hb->OnAccept(nullptr);
    });
    k->Czesci().Naglowek.BudujMenuOkresow()->actions()[3]->trigger();  // "Nowy okres"
    EXPECT_EQ(o.GetCount(), 3);
    EXPECT_EQ(o.getNazwaAktualnego(), "03/2026");

    k->Menedzer()->getWermat().setTrybPrzegladania(true);
    for (QAction* x : k->Czesci().Naglowek.BudujMenuOkresow()->actions()) {
        if (x->isSeparator()) continue;
        EXPECT_FALSE(x->isEnabled()) << x->text().toStdString();
    }
}

// The print menu and the error list are other families' windows: registered here as classes
// that only record being asked for.
TEST_F(KosztorysZdarzenia, PrintingEntryGoesThroughTheErrorListAndThePrintMenu) {
    std::vector<std::string> otwarte;
    for (const char* klasa : {"TKosztDrukMenu", "TKosztPokaz"}) {
        TKlasaOkna kl;
        // The error list is asked for in its printing mode, straight through the factory.
        kl.Utworz = [&otwarte, klasa](const TZadanieOkna& z) -> TLurForm* {
            otwarte.push_back(std::string(klasa) + "/" + z.Tryb);
            return nullptr;
        };
        WindowFactory().Zarejestruj(klasa, kl);
    }
    auto wyrejestruj = qScopeGuard([] {
        for (const char* klasa : {"TKosztDrukMenu", "TKosztPokaz"}) WindowFactory().Wyrejestruj(klasa);
    });
    UslugiKosztorysu().OtworzOkno = [&](const std::string& klasa, TLurForm*) -> TLurForm* {
        otwarte.push_back(klasa);
        return nullptr;
    };
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    k->UstawHintBar();
    EXPECT_EQ(k->hb->TextAccept(), "Wy&druk");
    const bool bledy = k->Menedzer()->getWermat().getPoziomBledow() != 0;
    k->Czesci().Druk.Krok(1);
    // A list that does not open lets printing go on.
    const std::vector<std::string> oczekiwane = bledy ? std::vector<std::string>{"TKosztPokaz/Drukuj", "TKosztDrukMenu"}
                                                      : std::vector<std::string>{"TKosztDrukMenu"};
    EXPECT_EQ(otwarte, oczekiwane);
    otwarte.clear();
    k->UstawIgnorujBledy(true);
    k->Czesci().Druk.Krok(1);
    EXPECT_EQ(otwarte, std::vector<std::string>{"TKosztDrukMenu"});
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    k->Czesci().Naglowek.UstawDrukujZaraz(true);
    otwarte.clear();
    k->Czesci().Druk.Krok(2);
    EXPECT_TRUE(otwarte.empty());
    EXPECT_EQ(k->Tryb(), kTrybWydruki);
    EXPECT_EQ(k->Elementy().cTypWydruku->count(), 6);  // an offer estimate: every printout type
}

TEST_F(KosztorysZdarzenia, HelpKeysOfTheWindowAndItsButtons) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    std::string temat;
    LurFormServices().PokazTemat = [&](const std::string& rozdzial, const std::string& t, bool) {
        temat = rozdzial + "," + t;
    };
    auto pomoc = [&](QWidget* w) {
        temat.clear();
        k->HelpFor(w);
        return temat;
    };
    EXPECT_EQ(pomoc(k), "Koszt,KosztAkt");
    EXPECT_EQ(pomoc(k->Elementy().grid), "Koszt,KosztAkt");
    EXPECT_EQ(pomoc(k->Elementy().bAktDodaj), "Koszt,bAktDodaj");
    EXPECT_EQ(pomoc(k->Elementy().pDolnyKos), "Koszt,pKosWartosci");
    k->TrybOkna().Zmien(kTrybWybor);
    EXPECT_EQ(pomoc(k->Elementy().bWybUsun), "Koszt,WybIkony/bWybUsun");
    k->TrybOkna().Zmien(kTrybNowy);
    EXPECT_EQ(pomoc(k->Elementy().bWybUsun), "Koszt,NowyIkony/bWybUsun");
    std::string widok;
    k->GetViewKey(widok);
    EXPECT_EQ(widok, "20");
    k->TrybOkna().Zmien(kTrybAktualizacja);
    LurFormServices().PokazTemat = nullptr;
}

}  // namespace
}  // namespace lurax
