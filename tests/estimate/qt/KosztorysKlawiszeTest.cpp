// The estimate window worked from the keyboard and the mouse: which button each grid key
// presses, what F7 adds on each row kind, the content check, deletion with its questions,
// the undo list, collapsing by levels, Ctrl+S, double clicks, glyph clicks, right-click
// marking, the window's messages and the settlement window's view tabs. The estimate sits in an in-memory store;
// questions are answered by a scripted prompter.
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Klawisze.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/ModalDriver.h"
#include "support/OknoKosztorysuFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/vcl/VclText.h"
#include "estimate/qt/uKosztorys_Zakladki.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace lurax {
namespace {

using testing::MaleKosztorysy;
using A = TAkcjaKlawisza;

TEST(KlawiszeSiatki, EachKeyAndItsModifierGroup) {
    struct Przypadek {
        int key;
        TShiftState shift;
        bool num, zakladki;
        TKlawiszSiatki wynik;
    };
    const auto P = [](const char* n) { return TKlawiszSiatki{A::Przycisk, n}; };
    const auto Z = [](A a) { return TKlawiszSiatki{a, {}}; };
    const std::vector<Przypadek> przypadki = {
        {Qt::Key_F7, 0, false, false, P("bAktDodaj")},
        {Qt::Key_F7, ssCtrl | ssShift, false, false, P("bAktDodaj")},  // the Ctrl group wins
        {Qt::Key_F7, ssAlt, false, false, {}},
        {Qt::Key_Backspace, ssAlt | ssShift, false, false, P("bAktCofnij")},
        {Qt::Key_Backspace, ssShift, false, false, P("bAktGrupy")},
        {Qt::Key_Backspace, 0, false, false, P("bAktGrupy")},
        {Qt::Key_B, ssAlt, false, false, {}},  // without the grid tabs the key passes on
        {Qt::Key_S, ssAlt, false, false, {}},
        {Qt::Key_B, ssAlt, false, true, Z(A::PrzedmiarWl)},
        {Qt::Key_S, ssAlt, false, true, Z(A::PrzedmiarWyl)},
        {Qt::Key_S, ssCtrl, false, false, Z(A::Zapisz)},
        {Qt::Key_Left, ssCtrl, false, false, Z(A::KrokZwin)},
        {Qt::Key_Down, ssCtrl, false, false, Z(A::TenSamRodzajDalej)},
        {Qt::Key_Minus, ssShift, true, false, Z(A::UkryjLinie)},
        {Qt::Key_Minus, ssShift, false, false, {}},
        {Qt::Key_Minus, 0, true, false, Z(A::Zwin)},
        {Qt::Key_Plus, 0, true, false, Z(A::Rozwin)},
        {Qt::Key_Asterisk, 0, true, false, P("bAktRozwin")},
        {Qt::Key_Asterisk, ssShift, false, false, P("bAktRozwin")},  // the main keyboard's Shift+8
        {Qt::Key_Asterisk, 0, false, false, P("bAktRozwin")},
        {Qt::Key_Asterisk, ssCtrl, false, false, {}},
        {Qt::Key_1, 0, false, false, P("bAktLP")},
        {Qt::Key_1, 0, true, false, {}},
        {Qt::Key_Menu, ssShift, false, false, Z(A::MenuWklejania)},
        {Qt::Key_Insert, 0, false, false, Z(A::Zaznacz)},
        {Qt::Key_Return, 0, false, false, Z(A::Enter)},
        {Qt::Key_F12, 0, false, false, Z(A::F12)},
        {Qt::Key_F4, ssShift, false, false, P("bAktWybor")},
        {Qt::Key_F9, 0, false, false, P("bAktWsp")},
        {Qt::Key_T, 0, false, false, P("bAktTabela")},
        {Qt::Key_Up, 0, false, false, {}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(KlawiszSiatki(p.key, p.shift, p.num, p.zakladki), p.wynik) << std::hex << p.key << " " << p.shift;
    EXPECT_EQ(KlawiszSiatkiPuszczony(Qt::Key_T, ssAlt), "btnTypKoszt");
    EXPECT_EQ(KlawiszSiatkiPuszczony(Qt::Key_P, 0), "bAktPozCen");
    EXPECT_EQ(KlawiszSiatkiPuszczony(Qt::Key_P, ssShift), "");
    EXPECT_EQ(KlawiszSiatkiPuszczony(Qt::Key_T, 0), "");
}

class KosztorysKlawisze : public test::OknoKosztorysuFixture {
protected:
    // Wide enough for every update button to flow into the panel (a hidden one's key does
    // nothing), the panels flowed again for that size, the grid focused.
    TKosztorys* Otwarte(MaleKosztorysy& d) { return Otworz(d); }
    static int Wiersz(TKosztorys& k, TRodzajWiersza rodzaj, int od = -1) {
        return k.Wiersze().Mapa().ZnajdzWiersz(od, false, nullptr, Rodzaje({rodzaj}));
    }
    static TWermatObj* Obiekt(TKosztorys& k, int row) {
        TRodzajWiersza r;
        TWermatObj* o = nullptr;
        k.Wiersze().RodzajWiersza(row, r, o);
        return o;
    }
    static TRodzajWiersza Rodzaj(TKosztorys& k, int row) {
        TRodzajWiersza r;
        TWermatObj* o = nullptr;
        k.Wiersze().RodzajWiersza(row, r, o);
        return r;
    }
    // Group 1 with a position of three resources and a line, group 2 with one position.
    static void DwieGrupy(MaleKosztorysy& d) {
        TGrupa* g1 = d.Grupa("1");
        d.Linia(d.PozycjaRMS(g1), "2");
        d.PozycjaRMS(d.Grupa("2"));
        d.Policz();
    }
    // A point of the row whose hit test gives the column code.
    static QPoint Punkt(TKosztorys& k, int row, int pole) {
        const TGridRect c = k.Elementy().grid->CellRect(0, row);
        for (int y = c.Top + 1; y < c.Bottom; y += 2)
            for (int x = c.Left; x < c.Right; ++x) {
                int f = 0, r = -1;
                TWermatObj* o = nullptr;
                TRodzajWiersza rw;
                k.Wiersze().PoleWPunkcie(x, y, f, o, rw, r);
                if (f == pole && r == row) return {x, y};
            }
        ADD_FAILURE() << "no column " << pole << " in row " << row;
        return {};
    }
    // Every named update button reports its presses here instead of acting.
    std::vector<std::string> Szpieg(TKosztorys& k) {
        for (auto& [nazwa, w] : k.Elementy().Kontrolki)
            if (auto* b = dynamic_cast<TLurBtn*>(w); b && nazwa.rfind("bAkt", 0) == 0) {
                b->setEnabled(true);
                b->show();
                b->OnClick = [this, n = nazwa](QObject*) { nacisniete.push_back(n); };
            }
        return {};
    }
    // Picks line `n` of the undo or versions list once it waits for the choice (not while it
    // still opens: it checks its focus then).
    static void WybierzPozniej(TKosztorys& k, int n) {
        QTimer::singleShot(50, &k, [&k, n] {
            ASSERT_TRUE(k.WyborZListy() && k.WyborZListy()->Popup());
            k.WyborZListy()->Popup()->CloseWith(n);
        });
    }

    std::vector<std::string> nacisniete;
};

TEST_F(KosztorysKlawisze, KeysPressTheirButtonsEvenWhenConsumedForNothing) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    k->WybierzWiersz(Wiersz(*k, rwPozycja));
    Szpieg(*k);
    QTest::keyClick(k->Elementy().grid, Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(k->Elementy().grid, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    QTest::keyClick(k->Elementy().grid, Qt::Key_Return);
    QTest::keyClick(k->Elementy().grid, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(k->Elementy().grid, Qt::Key_Slash);
    QTest::keyClick(k->Elementy().grid, Qt::Key_P);  // on release
    QTest::keyClick(k->Elementy().grid, Qt::Key_1);
    QTest::keyClick(k->Elementy().grid, Qt::Key_F5);
    EXPECT_EQ(nacisniete, (std::vector<std::string>{"bAktDodaj", "bAktCofnij", "bAktUsun", "bAktPopraw", "bAktRozwin",
                                                    "bAktObmiar", "bAktPozCen", "bAktLP", "bAktModyf"}));
    // A disabled button's key is consumed and does nothing; an unmapped one passes on.
    nacisniete.clear();
    k->Elementy().bAktUsun->setEnabled(false);
    int key = Qt::Key_F8;
    k->gridKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    key = Qt::Key_B;
    k->gridKeyDown(key, ssAlt);
    EXPECT_EQ(key, int(Qt::Key_B));
    EXPECT_TRUE(nacisniete.empty());
}

TEST_F(KosztorysKlawisze, F7OnEachRowKind) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1"));
    d.Grupa("2")->setNazwa("");
    d.Grupa("3");
    d.Policz();
    TKosztorys* k = Otwarte(d);
    TGrupa* g1 = k->Kosztorys()->Grupy().Grupa(1);
    TGrupa* g2 = k->Kosztorys()->Grupy().Grupa(2);
    TGrupa* g3 = k->Kosztorys()->Grupy().Grupa(3);
    struct Przypadek {
        TRodzajWiersza wiersz;
        TGrupa* grupa;
        TRodzajWiersza nowy;
        std::vector<int> odpowiedzi;
        bool pyta;
    };
    const std::vector<Przypadek> przypadki = {
        {rwNagKoszt, nullptr, rwGrupa, {}, false},
        {rwGrupa, g1, rwGrupa, {}, false},           // a group with positions: another group
        {rwGrupa, g2, rwPozycja, {}, false},         // nameless: a position at once
        {rwGrupa, g3, rwPozycja, {mrExtra1}, true},  // "&Pozycję"
        {rwGrupa, g3, rwGrupa, {mrExtra2}, true},    // "&Grupę"
        {rwPozycja, nullptr, rwPozycja, {}, false},
    };
    for (const Przypadek& p : przypadki) {
        const int row =
            p.grupa ? k->Wiersze().Mapa().ZnajdzWiersz(-1, false, p.grupa, Rodzaje({rwGrupa})) : Wiersz(*k, p.wiersz);
        k->WybierzWiersz(row);
        prompter.boxes.clear();
        prompter.answers.assign(p.odpowiedzi.begin(), p.odpowiedzi.end());
        const int ile = k->Elementy().grid->RowCount();
        QTest::keyClick(k->Elementy().grid, Qt::Key_F7);
        ASSERT_TRUE(k->EdytorPracuje()) << int(p.wiersz);
        EXPECT_EQ(k->GetEdytor()->RodzajEdytowany(), p.nowy);
        EXPECT_EQ(k->GetEdytor()->TrybEdytora(), 1);
        EXPECT_EQ(k->Elementy().grid->RowCount(), ile + 1);
        EXPECT_EQ(Rodzaj(*k, k->Elementy().grid->Row()), rwNowy);
        EXPECT_EQ(k->OknoEdytora()->Edytor().Obiekt(), p.wiersz == rwNagKoszt ? static_cast<TWermatObj*>(g3)
                                                       : p.grupa              ? p.grupa
                                                                              : Obiekt(*k, row));
        ASSERT_EQ(prompter.boxes.size(), p.pyta ? 1u : 0u);
        if (p.pyta) {
            EXPECT_EQ(prompter.boxes[0].caption, "Rodzaj nowego wiersza");
        }
        k->OknoEdytora()->Edytor().Zakoncz(false);
        EXPECT_EQ(k->Elementy().grid->RowCount(), ile);
    }
    // Anuluj to the question adds nothing; the next add of a run adds a position in mode 2.
    k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, g3, Rodzaje({rwGrupa})));
    QTest::keyClick(k->Elementy().grid, Qt::Key_F7);
    EXPECT_FALSE(k->EdytorPracuje());
    SendKomunikatKosztorysu(k, TKomunikat::DalszeDopisywanie);
    ASSERT_TRUE(k->EdytorPracuje());
    EXPECT_EQ(k->GetEdytor()->RodzajEdytowany(), rwPozycja);
    EXPECT_EQ(k->GetEdytor()->TrybEdytora(), 2);
    EXPECT_FALSE(k->Czesci().Model.DopisywanieDalej);
}

TEST_F(KosztorysKlawisze, TheFirstGroupOfAnEmptyEstimateStartsByItself) {
    MaleKosztorysy d;
    TKosztorys* k = Otwarte(d);
    PostKomunikatKosztorysu(k, TKomunikat::PierwszaGrupa);
    Czekaj();
    ASSERT_TRUE(k->EdytorPracuje());
    EXPECT_EQ(k->GetEdytor()->RodzajEdytowany(), rwGrupa);
    EXPECT_EQ(k->Elementy().grid->Row(), 0);
}

TEST_F(KosztorysKlawisze, ContentCheckAfterAnAdd) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    d.Pozycja(g)->setFlaga(0, false);
    d.PozycjaRMS(g);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    TPozycja* pusta = k->Kosztorys()->Grupy().Grupa(1)->Pozycje().GetItem(1);
    TPozycja* pelna = k->Kosztorys()->Grupy().Grupa(1)->Pozycje().GetItem(2);
    k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, pusta, Rodzaje({rwPozycja})));
    TPozycja* p = static_cast<TPozycja*>(Obiekt(*k, k->Elementy().grid->Row()));
    EXPECT_EQ(SendKomunikatKosztorysu(k, TKomunikat::Wiersz81A, 3), 2);
    EXPECT_TRUE(p->getFlaga(0));  // collapsed: its content is modified next
    Szpieg(*k);
    Czekaj();
    EXPECT_EQ(nacisniete, std::vector<std::string>{"bAktModyf"});
    // A position with its content: nothing, or expanded with the setting on; then the next
    // add is offered.
    k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, pelna, Rodzaje({rwPozycja})));
    EXPECT_EQ(SendKomunikatKosztorysu(k, TKomunikat::Wiersz81A, 3), 0);
    k->OknoEdytora()->Edytor().Ustawienia.ModZawartPozycji = true;
    EXPECT_EQ(SendKomunikatKosztorysu(k, TKomunikat::Wiersz81A, 3), 1);
}

TEST_F(KosztorysKlawisze, DeletionAsksByKindAndLabelsItsUndoStep) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    TWermat2& w = k->Menedzer()->getWermat();
    // A group: the T-A-K confirmation.
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    prompter.answers = {mrTak};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, mbConfirm);
    EXPECT_EQ(prompter.boxes[0].text,
              "Czy na pewno chcesz usunąć całą GRUPĘ\r(łącznie z ewentualnymi podgrupami i pozycjami) ?"_cp);
    EXPECT_EQ(w.Grupy().GetCount(), 1);
    std::vector<std::string> etykiety;
    k->Menedzer()->ListaKopii(etykiety);
    EXPECT_EQ(etykiety, std::vector<std::string>{"Usunięcie grupy"_cp});
    // The last resource use asks to delete the position; Anuluj leaves everything.
    TPozycja* p = w.Grupy().Grupa(1)->Pozycje().GetItem(1);
    while (p->Srodki().GetCount() > 1) p->Srodki().Usun(1);
    w.Przelicz();
    k->ZmianaKosztorysu();
    p->setFlaga(0, false);
    k->Menedzer()->ZglosZwijanie();
    const int srodek = Wiersz(*k, rwSrodek) >= 0 ? Wiersz(*k, rwSrodek) : Wiersz(*k, rwSrPozRMS);
    ASSERT_GE(srodek, 0);
    k->WybierzWiersz(srodek);
    prompter.boxes.clear();
    prompter.answers = {mrTak, mrAnuluj};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].caption, "Nie może istnieć pozycja bez żadnego nakładu !"_cp);
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetCount(), 1);
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1)->Srodki().GetCount(), 1);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 1);  // the refused run left no step of its own
    EXPECT_FALSE(k->Menedzer()->getWermat().Grupy().Grupa(1)->getFlaga(5));
    // The only group: "UWAGA - ostatnia grupa !", then the estimate is discarded.
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    prompter.boxes.clear();
    prompter.answers = {mrTak, mrTak};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].caption, "UWAGA - ostatnia grupa !");
    EXPECT_FALSE(k->JestWermat());
}

TEST_F(KosztorysKlawisze, DeletingTheLastPositionOfAGroupDeletesTheGroup) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    TGrupa* g2 = k->Menedzer()->getWermat().Grupy().Grupa(2);
    k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, g2->Pozycje().GetItem(1), Rodzaje({rwPozycja})));
    prompter.answers = {mrTak, mrOk};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy na pewno chcesz usunąć \rzaznaczoną pozycję ?"_cp);
    EXPECT_EQ(prompter.boxes[1].text.substr(0, 54), "Usunięcie ostatniej pozycji spowoduje usunięcie grupy\r"_cp);
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().GetCount(), 1);
    std::vector<std::string> etykiety;
    k->Menedzer()->ListaKopii(etykiety);
    EXPECT_EQ(etykiety, std::vector<std::string>{"Usunięcie pozycji"_cp});
}

TEST_F(KosztorysKlawisze, MarkedRowsGoTogetherAndRightClickWithShiftMarksARange) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    for (int i = 0; i < 4; ++i) d.PozycjaRMS(g);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    const int p1 = Wiersz(*k, rwPozycja), p2 = Wiersz(*k, rwPozycja, p1), p3 = Wiersz(*k, rwPozycja, p2);
    k->WybierzWiersz(p1);
    QTest::mouseClick(k->Elementy().grid->viewport(), Qt::RightButton, Qt::NoModifier, Punkt(*k, p1, 5));
    QTest::mouseClick(k->Elementy().grid->viewport(), Qt::RightButton, Qt::ShiftModifier, Punkt(*k, p3, 5));
    ASSERT_TRUE(k->Zaznaczanie().ZaznaczanieDoKopii);
    EXPECT_TRUE(k->Wiersze().CzyZaznaczony(p1));
    EXPECT_TRUE(k->Wiersze().CzyZaznaczony(p2));
    EXPECT_TRUE(k->Wiersze().CzyZaznaczony(p3));
    EXPECT_EQ(k->Elementy().grid->Row(), p3);
    // A second Shift click on a marked row unmarks the range.
    k->WybierzWiersz(p2);
    QTest::mouseClick(k->Elementy().grid->viewport(), Qt::RightButton, Qt::ShiftModifier, Punkt(*k, p3, 5));
    EXPECT_FALSE(k->Wiersze().CzyZaznaczony(p2));
    EXPECT_FALSE(k->Wiersze().CzyZaznaczony(p3));
    EXPECT_TRUE(k->Wiersze().CzyZaznaczony(p1));
    // Marked rows go in one step after one question.
    QTest::mouseClick(k->Elementy().grid->viewport(), Qt::RightButton, Qt::NoModifier, Punkt(*k, p3, 5));
    prompter.answers = {mrTak};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy na pewno chcesz usunąć \rwszystkie zaznaczone wiersze ?"_cp);
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetCount(), 2);
    std::vector<std::string> etykiety;
    k->Menedzer()->ListaKopii(etykiety);
    EXPECT_EQ(etykiety, std::vector<std::string>{"Usunięcie zaznaczonych danych"_cp});
    EXPECT_FALSE(k->Zaznaczanie().ZaznaczanieDoKopii);
}

TEST_F(KosztorysKlawisze, UndoOfTheThirdNewestLosesTheTwoNewer) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    for (int i = 0; i < 4; ++i) d.PozycjaRMS(g);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    const int wierszy = k->Elementy().grid->RowCount();
    for (int i = 0; i < 3; ++i) {
        k->WybierzWiersz(Wiersz(*k, rwPozycja));
        prompter.answers = {mrTak};
        QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    }
    ASSERT_EQ(k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetCount(), 1);
    ASSERT_EQ(k->Menedzer()->IloscKopii(), 3);
    prompter.boxes.clear();
    prompter.answers = {mrTak};
    WybierzPozniej(*k, 2);
    QTest::keyClick(k->Elementy().grid, Qt::Key_Backspace, Qt::AltModifier);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Cofanie ostatnich 3 operacji");
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetCount(), 4);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 0);
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    // The rows are the restored estimate's, and the buttons know that nothing is left to undo.
    Czekaj();
    ASSERT_EQ(k->Elementy().grid->RowCount(), wierszy);
    TGrupa* grupa = k->Menedzer()->getWermat().Grupy().Grupa(1);
    int pozycji = 0;
    for (int r = 0; r < wierszy; ++r) {
        TRodzajWiersza rodzaj;
        TWermatObj* obj = nullptr;
        k->Wiersze().RodzajWiersza(r, rodzaj, obj);
        if (rodzaj != rwPozycja) continue;
        EXPECT_EQ(obj, grupa->Pozycje().GetItem(++pozycji)) << r;
    }
    EXPECT_EQ(pozycji, 4);
    EXPECT_FALSE(k->Elementy().bAktCofnij->isEnabled());
}

TEST_F(KosztorysKlawisze, BackspaceCollapsesLevelByLevelThenJumpsBack) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1.1", d.Grupa("1")));
    d.Policz();
    TKosztorys* k = Otwarte(d);
    TGrupa* g1 = k->Kosztorys()->Grupy().Grupa(1);
    TGrupa* g11 = k->Kosztorys()->Grupy().Grupa(2);
    TPozycja* p = g11->Pozycje().GetItem(1);
    k->Menedzer()->ZwinRozwinWszystko(1, 1, 1, 0, 0, true);
    Czekaj();
    ASSERT_FALSE(p->getFlaga(0));
    // Each press hides more rows until nothing more can be collapsed; the next press opens
    // groups and merged positions with the inputs collapsed, and the one after collapses again.
    std::vector<int> wiersze = {k->Elementy().grid->RowCount()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(k->Elementy().grid, Qt::Key_Backspace);
        Czekaj();
        wiersze.push_back(k->Elementy().grid->RowCount());
        if (i == 2) {
            EXPECT_FALSE(g1->getFlaga(0));
            EXPECT_FALSE(g11->getFlaga(0));
            EXPECT_TRUE(p->getFlaga(0));
        }
    }
    EXPECT_LT(wiersze[1], wiersze[0]);
    EXPECT_LT(wiersze[2], wiersze[1]);
    EXPECT_GT(wiersze[3], wiersze[2]);
    EXPECT_LT(wiersze[4], wiersze[3]);
}

TEST_F(KosztorysKlawisze, CtrlSSavesAndTheCloseAsksNothing) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    k->WybierzWiersz(Wiersz(*k, rwGrupa, Wiersz(*k, rwGrupa)));
    prompter.answers = {mrTak};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_TRUE(k->Menedzer()->getWermat().fZmieniony);
    const int zapisy = store.zapisy;
    QTest::keyClick(k->Elementy().grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_GT(store.zapisy, zapisy);
    EXPECT_FALSE(k->Menedzer()->getWermat().fZmieniony);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 1);  // the undo copies stay
    prompter.boxes.clear();
    k->Menedzer()->ZamknijPytaj(true);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_FALSE(k->JestWermat());
}

// "Tylko zapisz" at the close keeps the estimate open with its undo copies dropped: Cofnij,
// which acted before the question, acts no more.
TEST_F(KosztorysKlawisze, OnlySaveAtTheCloseLeavesNothingToUndo) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    k->WybierzWiersz(Wiersz(*k, rwGrupa, Wiersz(*k, rwGrupa)));
    prompter.answers = {mrTak};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    ASSERT_TRUE(k->Elementy().bAktCofnij->isEnabled());
    prompter.answers = {mrExtra};
    QTest::keyClick(k->Elementy().grid, Qt::Key_Escape);
    ASSERT_TRUE(k->JestWermat());
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 0);
    EXPECT_FALSE(k->Menedzer()->getWermat().fZmieniony);
    EXPECT_FALSE(k->Elementy().bAktCofnij->isEnabled());
}

TEST_F(KosztorysKlawisze, AnUndoPastASaveLeavesTheEstimateChanged) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    k->WybierzWiersz(Wiersz(*k, rwGrupa, Wiersz(*k, rwGrupa)));
    prompter.answers = {mrTak};
    QTest::keyClick(k->Elementy().grid, Qt::Key_F8);
    QTest::keyClick(k->Elementy().grid, Qt::Key_S, Qt::ControlModifier);
    // The copy from before the save differs from what is stored now: closing must ask.
    k->Menedzer()->Cofnij();
    EXPECT_TRUE(k->Menedzer()->getWermat().fZmieniony);
}

TEST_F(KosztorysKlawisze, ClicksOnGlyphsAndTogglesFlipTheirBits) {
    MaleKosztorysy d;
    TPozycja* q = d.PozycjaRMS(d.Grupa("1"));
    d.Linia(q, "2");
    q->setOpis("opis");
    d.Policz();
    TKosztorys* k = Otwarte(d);
    TGrupa* g = k->Kosztorys()->Grupy().Grupa(1);
    TPozycja* p = g->Pozycje().GetItem(1);
    struct Przypadek {
        TWermatObj* obj;
        TRodzajWiersza rodzaj;
        int pole, bit;
    };
    for (const Przypadek& c : {Przypadek{g, rwGrupa, -1, 0}, Przypadek{p, rwPozycja, -4, 0},
                               Przypadek{p, rwPozycja, -3, 1}, Przypadek{p, rwPozycja, -2, 2}}) {
        g->setFlaga(0, false);
        k->Menedzer()->ZglosZwijanie();
        Czekaj();
        const int row = k->Wiersze().Mapa().ZnajdzWiersz(-1, false, c.obj, Rodzaje({c.rodzaj}));
        ASSERT_GE(row, 0);
        const bool przed = c.obj->getFlaga(c.bit);
        QTest::mouseClick(k->Elementy().grid->viewport(), Qt::LeftButton, Qt::NoModifier, Punkt(*k, row, c.pole));
        Czekaj();
        EXPECT_NE(c.obj->getFlaga(c.bit), przed) << c.pole;
    }
}

TEST_F(KosztorysKlawisze, DoubleClickEditsTheFieldOrCorrectsTheRow) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    const int grupa = Wiersz(*k, rwGrupa), poz = Wiersz(*k, rwPozycja);
    k->WybierzWiersz(grupa);
    k->Elementy().grid->setProperty("mysz", Punkt(*k, grupa, 2));
    k->gridDblClick();
    ASSERT_TRUE(k->EdytorPracuje());
    EXPECT_EQ(k->GetEdytor()->TrybEdytora(), 8);
    EXPECT_EQ(k->GetEdytor()->RodzajEdytowany(), rwGrupa);
    EXPECT_EQ(k->GetEdytor()->Pole(), 2);
    k->OknoEdytora()->Edytor().Przerwij();
    // A column that is not a field of its own (a position's unit; the bill-of-quantities
    // exclusions are in the column table) corrects the whole row.
    Szpieg(*k);
    k->WybierzWiersz(poz);
    k->Elementy().grid->setProperty("mysz", Punkt(*k, poz, 6));
    k->gridDblClick();
    EXPECT_EQ(nacisniete, std::vector<std::string>{"bAktPopraw"});
}

TEST_F(KosztorysKlawisze, FoundLinesOpenThroughTheirButton) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    Szpieg(*k);
    k->PokazLinieSkladnika(3);
    Czekaj();
    EXPECT_EQ(nacisniete, std::vector<std::string>{"bAktSklad"});
    EXPECT_EQ(k->Elementy().bAktSklad->property("tag").toInt(), 3);
}

// ---- The settlement window's view tabs and quantity editing.

namespace {

TKosztorys* Rozliczenie(TKosztorys* k) {
    k->UstawRozliczanie(true);
    k->OdswiezStan();
    k->Elementy().grid->setFocus();
    return k;
}

void KliknijZakladke(TKosztorys& k, int indeks) {
    QTest::mouseClick(k.Elementy().gridTabs, Qt::LeftButton, Qt::NoModifier,
                      k.Elementy().gridTabs->tabRect(indeks).center());
}

}  // namespace

TEST_F(KosztorysKlawisze, SettlementTabsSwitchTheModeOnlyFromTheGrid) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Rozliczenie(Otwarte(d));
    ASSERT_TRUE(k->Czesci().Naglowek.ZakladkiWidoczne());
    ASSERT_EQ(k->Elementy().gridTabs->count(), 3);
    EXPECT_EQ(FromQ(k->Elementy().gridTabs->tabText(0)), "O&BMIAR");
    EXPECT_EQ(FromQ(k->Elementy().gridTabs->tabText(1)), "KO&SZTORYS");
    EXPECT_EQ(FromQ(k->Elementy().gridTabs->tabText(2)), "&FAKTURA");
    EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), 1);
    struct Krok {
        int key;  // Alt+letter on the grid, else a click on tab `tab`
        int tab;
        bool przedmiar;
        int wynik;
    };
    const std::vector<Krok> kroki = {
        {0, 0, true, 0},           {0, 1, false, 1},
        {Qt::Key_B, -1, true, 0},  {Qt::Key_F, -1, true, 2},  // the invoice refreshes and keeps the mode
        {Qt::Key_S, -1, false, 1},
    };
    for (const Krok& s : kroki) {
        if (s.key) QTest::keyClick(k->Elementy().grid, static_cast<Qt::Key>(s.key), Qt::AltModifier);
        else KliknijZakladke(*k, s.tab);
        EXPECT_EQ(k->Kosztorys()->getTrybPrzedmiar(), s.przedmiar) << s.key << " " << s.tab;
        EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), s.wynik) << s.key << " " << s.tab;
    }
    // With the focus away from the grid the tab stays, and so does the mode.
    auto* inne = new QLineEdit(k);
    inne->show();
    inne->setFocus();
    ASSERT_FALSE(k->Elementy().grid->hasFocus());
    KliknijZakladke(*k, 0);
    EXPECT_FALSE(k->Kosztorys()->getTrybPrzedmiar());
    EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), 1);
    // Another window changing the mode moves the tab with it.
    k->Kosztorys()->setTrybPrzedmiar(true);
    k->Czesci().Naglowek.UkladZakladek();
    EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), 0);
}

TEST_F(KosztorysKlawisze, F12TogglesQuantityEditingAndATabChangeEndsItFirst) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Rozliczenie(Otwarte(d));
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    QTest::keyClick(k->Elementy().grid, Qt::Key_F12);
    EXPECT_TRUE(k->Elementy().bObmIlosci->Down());
    QTest::keyClick(k->Elementy().grid, Qt::Key_F12);
    EXPECT_FALSE(k->Elementy().bObmIlosci->Down());
    // With the button down the editor's control holds the focus; the change ends the editing
    // first, so the grid has the focus again and the change goes through.
    k->Elementy().bObmIlosci->SetDown(true);
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    k->Edycja().Edytuj(rwGrupa, Obiekt(*k, k->Elementy().grid->Row()), 0, 0);
    ASSERT_TRUE(k->EdytorPracuje());
    ASSERT_FALSE(k->Elementy().grid->hasFocus());
    KliknijZakladke(*k, 0);
    EXPECT_FALSE(k->EdytorPracuje());
    EXPECT_TRUE(k->Kosztorys()->getTrybPrzedmiar());
    EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), 0);
    // Without the button the editing stays and the tab with it.
    k->Elementy().bObmIlosci->SetDown(false);
    k->Edycja().Edytuj(rwGrupa, Obiekt(*k, k->Elementy().grid->Row()), 0, 0);
    ASSERT_TRUE(k->EdytorPracuje());
    KliknijZakladke(*k, 1);
    EXPECT_TRUE(k->EdytorPracuje());
    EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), 0);
    k->OknoEdytora()->Edytor().Przerwij();
}

TEST_F(KosztorysKlawisze, ClosingAPeriodByMessageTurnsTheBillOfQuantitiesOn) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Rozliczenie(Otwarte(d));
    const int okresy = k->Kosztorys()->OkresyRozl().GetCount();
    test::ModalGuard straz;
    test::WhenModal<TXEdytuj>([](TXEdytuj* e) {
        e->edit->SetText("Okres drugi");
        e->accept();
    });
    SendKomunikatKosztorysu(k, TKomunikat::NowyOkres);
    EXPECT_EQ(k->Kosztorys()->OkresyRozl().GetCount(), okresy + 1);
    EXPECT_EQ(k->Kosztorys()->OkresyRozl().getNazwaAktualnego(), "Okres drugi");
    EXPECT_TRUE(k->Kosztorys()->getTrybPrzedmiar());
    EXPECT_EQ(k->Elementy().gridTabs->currentIndex(), 0);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Ctrl+F4 or the close box while a row is typed act as Esc on the row: the window and its
// estimate stay, so nothing typed goes with them unasked.
TEST_F(KosztorysKlawisze, ClosingDuringARowEditActsAsEscAndKeepsTheWindow) {
    MaleKosztorysy d;
    DwieGrupy(d);
    TKosztorys* k = Otwarte(d);
    QPointer<TKosztorys> okno(k);
    // A correction: Esc ends it unaccepted.
    k->WybierzWiersz(Wiersz(*k, rwGrupa));
    k->Edycja().Edytuj(rwGrupa, Obiekt(*k, k->Elementy().grid->Row()), 0, 0);
    ASSERT_TRUE(k->EdytorPracuje());
    EXPECT_FALSE(k->close());
    Czekaj();
    ASSERT_FALSE(okno.isNull());
    EXPECT_TRUE(k->isVisible());
    EXPECT_TRUE(k->JestWermat());
    EXPECT_FALSE(k->EdytorPracuje());
    EXPECT_TRUE(prompter.boxes.empty());
}

}  // namespace
}  // namespace lurax
