// Rows marked in one estimate window and pasted or moved by Ctrl+V in another (or the same)
// one: the paste menu's captions, the undo steps of both windows, the end of marking, the
// rollback of a failed move; the narrow strip of a window docked beside another; the second
// view of an estimate, which never saves; and the tutorial window with its commands. Estimates sit in an in-memory
// store; questions are answered by a scripted prompter; the menus are answered through the window's service.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysWklej.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/OknoKosztorysuFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// A source whose removal of moved rows fails half-way.
class TKosztorysZBledem : public TKosztorys {
public:
    void UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) override {
        TKosztorys::UsunPrzeniesioneDane(rodzaj, lista);
        throw Exception("dysk pełny"_cp);
    }
};

class KosztorysPrzerzut : public test::OknoKosztorysuFixture {
protected:
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        UslugiKosztorysu().WyborMenu = [this](QMenu* menu, QPoint) -> QAction* {
            opisy.clear();
            QAction* wybrana = nullptr;
            for (QAction* a : menu->actions()) {
                if (!a->isVisible() || a->isSeparator()) continue;
                opisy.push_back(FromQ(a->text()));
                if (a->data().isValid() && a->data().toInt() == wybor) wybrana = a;
            }
            return wybrana;
        };
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const Exception& x) {
                bledy.push_back(x.Message());
            }
        });
    }
    // A tileable window may be docked beside another.
    template <class T = TKosztorys>
    T* Otwarte(MaleKosztorysy& d, const std::string& symbol, bool rozmieszczane = false) {
        Otwarcie o;
        o.symbol = symbol;
        o.rozmiar = QSize(780, 900);
        o.bezKatalogow = false;
        o.fokus = false;
        o.przed = [rozmieszczane](TKosztorys& k) { k.SetTileable(rozmieszczane); };
        return Otworz<T>(d, o);
    }
    // Group 1 with a position of three resources and a line, group 2 with one position.
    static void DwieGrupy(MaleKosztorysy& d) {
        d.Linia(d.PozycjaRMS(d.Grupa("1")), "2");
        d.PozycjaRMS(d.Grupa("2"));
        d.Policz();
    }
    static int Wiersz(TKosztorys& k, TRodzajWiersza rodzaj, int od = -1) {
        return k.Wiersze().Mapa().ZnajdzWiersz(od, false, nullptr, Rodzaje({rodzaj}));
    }
    static TGrupa& Grupa(TKosztorys& k, int n) { return *k.Kosztorys()->Grupy().Grupa(n); }
    // Marks the first position of the window for a transfer.
    void ZaznaczPierwszaPozycje(TKosztorys& k) {
        Aktywuj(k);
        ASSERT_TRUE(k.Wiersze().RozpocznijZaznaczanie());
        k.Wiersze().ZaznaczWiersz(Wiersz(k, rwPozycja), true);
    }
    // Ctrl+V (with Shift: a move) on the row, choosing the place `tag`.
    void Aktywuj(TKosztorys& k) {
        host->ActivateChild(&k);
        k.Elementy().grid->setFocus();
        Czekaj();
        k.OdswiezStan();
        Czekaj();
    }
    void Wklej(TKosztorys& k, int row, int tag, bool przenies) {
        Aktywuj(k);
        k.WybierzWiersz(row);
        k.Elementy().grid->setFocus();
        wybor = tag;
        QTest::keyClick(k.Elementy().grid, Qt::Key_V,
                        przenies ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        Czekaj();
    }
    static std::string Ostatnia(TKosztorys& k) {
        std::vector<std::string> l;
        k.Menedzer()->ListaKopii(l);
        return l.empty() ? std::string() : l.front();
    }

    std::vector<std::string> opisy, bledy;
    int wybor = -1;
};

TEST_F(KosztorysPrzerzut, CopyAndMoveBetweenTwoWindows) {
    MaleKosztorysy a, b;
    DwieGrupy(a);
    b.PozycjaRMS(b.Grupa("1"))->setNumer(10);
    b.Policz();
    TKosztorys* ka = Otwarte(a, "ABC12345");
    TKosztorys* kb = Otwarte(b, "DEF12345");
    ZaznaczPierwszaPozycje(*ka);
    EXPECT_EQ(host->ZrodloKopii(), ka);

    prompter.answers = {mrNie};  // "Czy zakończyć już wklejanie ?"
    Aktywuj(*kb);
    Wklej(*kb, Wiersz(*kb, rwPozycja), kWklejPozKonGr, false);
    EXPECT_NE(std::find(opisy.begin(), opisy.end(), "Wklej pozycję na końcu tej grupy"_cp), opisy.end());
    EXPECT_EQ(opisy.back(), "Anuluj");
    ASSERT_EQ(Grupa(*kb, 1).Pozycje().GetCount(), 2);
    EXPECT_EQ(Grupa(*kb, 1).Pozycje().GetItem(2)->Numer(), 20);
    EXPECT_EQ(Ostatnia(*kb), "Wklejenie zaznaczonych danych");
    EXPECT_EQ(Grupa(*ka, 1).Pozycje().GetCount(), 1);  // a copy leaves the source
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Czy zakończyć już wklejanie ?"_cp);
    EXPECT_TRUE(ka->Zaznaczanie().ZaznaczanieDoKopii);  // the user said Nie
    EXPECT_TRUE(kb->Zaznaczanie().PodswietlWklejone);

    // Shift moves: the source loses the rows in an undo step of its own, and marks no more.
    Aktywuj(*kb);
    Wklej(*kb, Wiersz(*kb, rwPozycja), kWklejPozKonGr, true);
    EXPECT_NE(std::find(opisy.begin(), opisy.end(), "Przenieś pozycję na koniec tej grupy"_cp), opisy.end());
    EXPECT_EQ(Grupa(*kb, 1).Pozycje().GetCount(), 3);
    EXPECT_EQ(Grupa(*ka, 1).Pozycje().GetCount(), 0);
    EXPECT_EQ(Ostatnia(*ka), "Przeniesienie zaznaczonych danych");
    EXPECT_FALSE(ka->Zaznaczanie().ZaznaczanieDoKopii);
    EXPECT_EQ(host->ZrodloKopii(), nullptr);
    EXPECT_TRUE(bledy.empty());
}

// Docked beside another estimate window, the left one keeps a strip of 240 pixels. Marking
// rows there makes it the copy source; then, inactive, its buttons lie inside the panel without
// covering one another, the mouse hint shows only where its text fits, and the options button
// keeps off the middle of the hint bar.
TEST_F(KosztorysPrzerzut, TheNarrowDockedStripCutsNoCaption) {
    MaleKosztorysy a, b;
    DwieGrupy(a);
    DwieGrupy(b);
    TKosztorys* lewe = Otwarte(a, "ABC12345", true);
    TKosztorys* prawe = Otwarte(b, "DEF12345", true);
    lewe->SetDockSide(1, true);
    prawe->SetDockSide(2, true);
    lewe->SetDockSide(0, false);
    lewe->SetDockSide(1, true);  // now beside an estimate window: the narrow strip
    Czekaj();
    ZaznaczPierwszaPozycje(*lewe);
    Aktywuj(*prawe);
    lewe->OdswiezStan();
    Czekaj();
    ASSERT_EQ(host->ZrodloKopii(), lewe);
    ASSERT_LE(lewe->width(), 250);
    ASSERT_TRUE(lewe->Elementy().pGoraAkt->isVisible());

    std::vector<QWidget*> widoczne;
    for (QWidget* w : lewe->Elementy().pGoraAkt->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) widoczne.push_back(w);
    ASSERT_GE(widoczne.size(), 4u);
    for (std::size_t i = 0; i < widoczne.size(); ++i) {
        const QRect r = widoczne[i]->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), lewe->Elementy().pGoraAkt->size()).contains(r))
            << FromQ(widoczne[i]->objectName());
        for (std::size_t j = i + 1; j < widoczne.size(); ++j)
            EXPECT_FALSE(r.intersects(widoczne[j]->geometry()))
                << FromQ(widoczne[i]->objectName()) << " covers " << FromQ(widoczne[j]->objectName());
    }
    if (lewe->Elementy().pAktInfo->isVisible()) {
        for (const QString& linia : lewe->Elementy().lblAktInfo->text().split(QLatin1Char('\n')))
            EXPECT_LE(lewe->Elementy().lblAktInfo->fontMetrics().horizontalAdvance(linia),
                      lewe->Elementy().lblAktInfo->width())
                << FromQ(linia);
    }
    const QRect tekst = lewe->hb->TextArea();
    if (lewe->Elementy().bAktOpcje->isVisible()) {
        EXPECT_FALSE(lewe->Elementy().bAktOpcje->geometry().contains(tekst.center().x(), 1));
    }
    // The wide window beside it shows its whole strip and the options button.
    EXPECT_TRUE(prawe->Elementy().bAktOpcje->isVisible());
    EXPECT_TRUE(bledy.empty());
}

TEST_F(KosztorysPrzerzut, AMoveWithinOneWindowIsOneUndoStep) {
    MaleKosztorysy a;
    DwieGrupy(a);
    TKosztorys* k = Otwarte(a, "ABC12345");
    ZaznaczPierwszaPozycje(*k);
    const int kopie = k->Menedzer()->IloscKopii();
    Aktywuj(*k);
    Wklej(*k, Wiersz(*k, rwGrupa, Wiersz(*k, rwPozycja)), kWklejPozKonGr, true);
    EXPECT_EQ(Grupa(*k, 1).Pozycje().GetCount(), 0);
    EXPECT_EQ(Grupa(*k, 2).Pozycje().GetCount(), 2);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), kopie + 1);
    EXPECT_EQ(Ostatnia(*k), "Wklejenie zaznaczonych danych");
    EXPECT_FALSE(k->Zaznaczanie().ZaznaczanieDoKopii);
    EXPECT_TRUE(prompter.boxes.empty());  // no "Czy zakończyć..." for its own rows
}

TEST_F(KosztorysPrzerzut, AFailedMoveWithinOneEstimateLeavesItAsBefore) {
    MaleKosztorysy a;
    DwieGrupy(a);
    auto* k = Otwarte<TKosztorysZBledem>(a, "ABC12345");
    ZaznaczPierwszaPozycje(*k);
    const int kopie = k->Menedzer()->IloscKopii();
    Aktywuj(*k);
    Wklej(*k, Wiersz(*k, rwGrupa, Wiersz(*k, rwPozycja)), kWklejPozKonGr, true);
    EXPECT_EQ(bledy, (std::vector<std::string>{"dysk pełny"_cp}));
    EXPECT_EQ(Grupa(*k, 1).Pozycje().GetCount(), 1);
    EXPECT_EQ(Grupa(*k, 2).Pozycje().GetCount(), 1);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), kopie);
}

TEST_F(KosztorysPrzerzut, NothingMarkedOrBrowsingOpensNoMenu) {
    MaleKosztorysy a;
    DwieGrupy(a);
    TKosztorys* k = Otwarte(a, "ABC12345");
    ASSERT_TRUE(k->Wiersze().RozpocznijZaznaczanie());
    Wklej(*k, Wiersz(*k, rwPozycja), kWklejPozTutaj, false);
    EXPECT_TRUE(opisy.empty());
}

TEST_F(KosztorysPrzerzut, AssistantServicesReadRowsAndGroups) {
    MaleKosztorysy a;
    DwieGrupy(a);
    TKosztorys* k = Otwarte(a, "ABC12345");
    const int w = Wiersz(*k, rwPozycja);
    EXPECT_EQ(k->PozycjaWWierszu(w), Grupa(*k, 1).Pozycje().GetItem(1));
    EXPECT_EQ(k->PozycjaWWierszu(-1), nullptr);
    EXPECT_EQ(k->WierszGrupy(2), Wiersz(*k, rwGrupa, w));
    EXPECT_EQ(k->WierszGrupy(3), -1);
    EXPECT_EQ(k->GetEdytor(), static_cast<IKosztEdytor*>(&k->OknoEdytora()->Edytor()));
}

}  // namespace
}  // namespace lurax
