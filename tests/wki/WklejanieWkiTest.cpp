// Paste into the table windows from fake neighbouring windows (an aggregated table handing
// over summary rows, a works price list handing over marked positions), and collecting.
#include "WkiTestSupport.h"

#include "core/ProgramState.h"
#include "engine/Wermat2_Tabela.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/Przerzut.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "wki/qt/RejestracjaWki.h"
#include "wki/qt/uWkiInw.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <deque>
#include <memory>

namespace lurax {
namespace {

using test::Pytania;

// A neighbouring window offering its marked objects: kind 0 summary rows, kind 1 positions.
class Sasiad : public TLurForm {
public:
    std::uint8_t Rodzaj = 0;
    // Bare pointers that this window does not own: the rows of the fixture's Wiersz() or locals of
    // the test body, which have to outlive each paste.
    TPrzerzutLista Obiekty;
    // Counts the pastes reported as carried out; a paste cancelled at its question leaves it as it
    // was.
    int Wykonane = 0;
    // With nothing marked the check ends in EAbort instead of a kind. `single` is true for exactly
    // one object, so two estimates give false.
    std::uint8_t PrzerzutSprawdz(bool& single, bool) override {
        if (Obiekty.empty()) throw EAbort();
        single = Obiekty.size() == 1;
        return Rodzaj;
    }
    void PrzerzutPobierz(std::uint8_t, TPrzerzutLista& items) override { items = Obiekty; }
    void PrzerzutWykonany() override { ++Wykonane; }
};

class WklejanieWki : public ::testing::Test {
protected:
    // Real neighbours are replaced by Sasiad windows and the popup menu by a lookup, so a paste
    // runs from Ctrl+V to the end with no one clicking. The trailing slash on the folder matters:
    // Okno() appends the symbol directly to it.
    void SetUp() override {
        KatalogWKI = dir.Path() + "/";
        host.show();
        host.activateWindow();
        // Qt gives a widget the keyboard focus only inside an active window, and the focus checks
        // below depend on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // Each creator records the request before making the window, so zadania.back() and
        // zrodla.back() describe the latest neighbour opened, whether by the program or by
        // Zrodlo().
        for (const char* klasa : {"TKosztZbiorczy", "TKnrCennik", "TKosztorys"}) {
            TKlasaOkna k;
            const std::string nazwa = klasa;
            k.Utworz = [this, nazwa](const TZadanieOkna& z) -> TLurForm* {
                zadania.push_back(nazwa + "|" + z.Tryb + "|" + z.Symbol);
                zrodla.push_back(z.Zrodlo);
                auto* s = TLurForm::Create<Sasiad>(&host);
                s->setObjectName(QString::fromStdString(nazwa));
                s->show();
                return s;
            };
            // All three classes are the same C++ type here, so the object name set at creation is
            // what tells them apart.
            k.JestKlasy = [nazwa](TLurForm* f) { return f && f->objectName().toStdString() == nazwa; };
            WindowFactory().Zarejestruj(klasa, k);
        }
        // Stands in for the user's choice: the entry whose text equals `wybor`, or null when there
        // is none. It compares texts alone, so a hidden entry could be returned too.
        TWki::Uslugi().WyborMenu = [this](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (a->text() == wybor) return a;
            return nullptr;
        };
    }
    // The copy source is dropped first because it is one of the host's children freed on the next
    // line. The three TWki classes are unregistered as well, since the collecting test calls
    // RejestrujOknaWki().
    void TearDown() override {
        host.SetZrodloKopii(nullptr);
        host.FreeChildren();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* klasa : {"TKosztZbiorczy", "TKnrCennik", "TKosztorys", "TWkiInw", "TWkiPkrb", "TWkiPkpp"})
            WindowFactory().Wyrejestruj(klasa);
        // The menu hook captures this fixture, so it must not outlive it; resetting the services
        // removes it.
        TWki::Uslugi() = {};
        KatalogWKI.clear();
    }
    // Handling one posted event may post another, hence several rounds. Deferred deletions are not
    // covered: where a window must really be gone, DeferredDelete events are sent explicitly.
    static void Przetworz() {
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Creates the table's file and closes it in an inner scope, so that the window then opens an
    // existing table by its symbol. T is the window class and Tab the table class that belongs to
    // it; the extension comes from the table.
    template <class T, class Tab>
    T* Okno(const std::string& symbol) {
        {
            Tab t;
            t.Otworz(true, KatalogWKI + symbol + "." + t.Rozszerzenie());
            t.Zamknij(true);
        }
        auto* f = TLurForm::Create<T>(&host);
        f->PokazWybor();
        f->show();
        host.ActivateChild(f);
        Przetworz();
        f->OtworzTabele(symbol);
        Przetworz();
        f->gridTabela->setFocus();
        return f;
    }
    // The neighbour with its marked objects; the table window is active again, as after the
    // user's click into it.
    Sasiad* Zrodlo(const char* klasa, std::uint8_t rodzaj, TLurForm* cel) {
        // The cast holds because the creators registered in SetUp make nothing but Sasiad; `klasa`
        // must be one of those three. The empty request also adds an entry to zadania and zrodla.
        auto* s = static_cast<Sasiad*>(WindowFactory().Klasa(klasa)->Utworz(TZadanieOkna()));
        s->Rodzaj = rodzaj;
        host.SetZrodloKopii(s);
        host.ActivateChild(cel);
        return s;
    }
    // Builds an estimate or, given `rodzic`, a summary row below it. The fixture owns the row and
    // the parent keeps a bare pointer; the reference stays valid as wiersze_ grows, because the
    // vector moves the owning pointers and not the rows.
    TWierszTabeli& Wiersz(const std::string& symbol, const std::string& nazwa, Extended wartosc,
                          TWierszTabeli* rodzic = nullptr) {
        auto w = std::make_unique<TWierszTabeli>(TWierszTabeli::kDane);
        w->Symbol = symbol;
        w->Nazwa = nazwa;
        w->Wartosci.Ogolem = wartosc;
        TWierszTabeli& r = *w;
        wiersze_.push_back(std::move(w));
        if (rodzic) rodzic->Wiersze.push_back(&r);
        return r;
    }
    // Flattens the tree depth first into "symbol:name=value" lines, two more spaces for each
    // level. The name and value columns are passed in because they differ between tables.
    static std::vector<std::string> Drzewo(const TWkiWiersze& l, int nazwa, int wart) {
        std::vector<std::string> d;
        for (int i = 0; i < l.Count(); ++i) {
            const TWkiWiersz& w = l.Wiersz(i);
            d.push_back(w.Tekst(0) + ":" + w.Tekst(nazwa) + "=" + w.Tekst(wart));
            for (const std::string& s : Drzewo(w.Podwiersze(), nazwa, wart)) d.push_back("  " + s);
        }
        return d;
    }

    test::TempDir dir;
    TTestHost host{QSize(1000, 700)};
    std::vector<std::unique_ptr<TWierszTabeli>> wiersze_;
    // One "class|Tryb|Symbol" line per neighbour requested, in order.
    std::vector<std::string> zadania;
    std::vector<TLurForm*> zrodla;  // the window each request named as its opener
    QString wybor = "Wklej do tego wiersza";
};

TEST_F(WklejanieWki, TwoEstimatesPastedIntoARowThenRefilledOrLeft) {
    Pytania pytania;
    auto* f = Okno<TWkiInw, TWkiTabInw>("INW");
    Sasiad* zbiorczy = Zrodlo("TKosztZbiorczy", 0, f);
    // The estimates' own values are 0, so a sum in the result can come only from their rows: 1000
    // + 600 = 1600 for A01, with the 70 of the row without a number left out.
    TWierszTabeli& e1 = Wiersz("A01", "Szkoła"_cp, 0);
    TWierszTabeli& c1 = Wiersz("1", "Stan surowy", 1000, &e1);
    Wiersz("", "Bez numeru", 70, &e1);               // not pasted
    Wiersz("", EtykietyTabeli::MatInw(), 600, &e1);  // pasted as "xx"
    TWierszTabeli& e2 = Wiersz("A02", "Boisko", 0);
    Wiersz("1", "Nawierzchnia", 2000, &e2);
    zbiorczy->Obiekty = {&e1, &e2};
    EXPECT_EQ(f->TekstInfoZaznaczenia(), "PRAWY przycisk myszy\r- wklejanie zaznaczonych obok wierszy");
    f->gridTabela->SetRow(2);  // row "3", empty
    TWkiWiersz& r3 = f->Tabela->Wiersze.Wiersz(2);
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);
    Przetworz();
    const int nazwa = 1, wart = 5;
    // Each estimate's value is the sum of its summary rows.
    const std::vector<std::string> raz = {"A01:Szkoła=?1600,0"_cp, "  1:Stan surowy=1000,0",
                                          "  xx:"_cp + NaKodWewn("Materiały dostarczone przez inwestora"_cp) + "=600,0",
                                          "A02:Boisko=?2000,0", "  1:Nawierzchnia=2000,0"};
    EXPECT_EQ(Drzewo(r3.Podwiersze(), nazwa, wart), raz);
    EXPECT_TRUE(pytania.pytania.empty());
    EXPECT_EQ(zbiorczy->Wykonane, 1);
    // The pasted rows are magenta until the current row moves.
    EXPECT_EQ(f->TrybKolorow, 3);
    EXPECT_TRUE(r3.Podwiersze().Wiersz(0).Znacznik(2));
    // A question after the paste, or the neighbour going, takes the keyboard from the grid:
    // the rows stay marked.
    f->gridTabela->setFocus();
    Przetworz();
    ASSERT_TRUE(f->gridTabela->hasFocus());
    f->bTabDokop->setFocus();
    Przetworz();
    EXPECT_EQ(f->TrybKolorow, 3);
    f->gridTabela->setFocus();
    f->gridTabela->SetRow(0);
    EXPECT_EQ(f->TrybKolorow, 0);

    // Again, with a changed value and Tak: both estimates are marked red and refilled in place.
    c1.Wartosci.Ogolem = 1500;
    // The cursor was moved to row 0 above and the paste goes into the current row, so it has to
    // return to r3 first.
    f->gridTabela->SetRow(r3.PozycjaWidoku());
    // -1 is none of the colour modes expected here, so it would show that the question never came
    // up.
    int trybWTrakcie = -1;
    bool oznaczone = false;
    // Runs inside PokazOkienko before the answer is returned, the one moment when the red marking
    // can be seen.
    pytania.wTrakcie = [&] {
        trybWTrakcie = f->TrybKolorow;
        oznaczone = r3.Podwiersze().Wiersz(0).Znacznik(1) && r3.Podwiersze().Wiersz(1).Znacznik(1);
    };
    pytania.odpowiedzi = {mrTak};
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);
    Przetworz();
    // One question covers both estimates already present.
    ASSERT_EQ(pytania.pytania.size(), 1u);
    EXPECT_EQ(pytania.pytania[0].substr(0, 22), "Wklejanie do wiersza|\v");
    EXPECT_EQ(trybWTrakcie, 2);
    EXPECT_TRUE(oznaczone);
    // Only two lines differ: A01 is now 1500 + 600 = 2100. The unchanged number of lines shows
    // that refilling did not add the estimates a second time.
    std::vector<std::string> dwa = raz;
    dwa[0] = "A01:Szkoła=?2100,0"_cp;
    dwa[1] = "  1:Stan surowy=1500,0";
    EXPECT_EQ(Drzewo(r3.Podwiersze(), nazwa, wart), dwa);

    // Nie: the known estimates stay as they are, a new one is added.
    c1.Wartosci.Ogolem = 9999;
    TWierszTabeli& e3 = Wiersz("A03", "Hala", 0);
    zbiorczy->Obiekty = {&e1, &e2, &e3};
    f->gridTabela->SetRow(r3.PozycjaWidoku());
    pytania.odpowiedzi = {mrNie};
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);
    Przetworz();
    std::vector<std::string> trzy = dwa;
    // A03 has no summary rows, so its value is a plain 0,0 without the "?" that the summed values
    // carry. The 9999 must not show anywhere.
    trzy.push_back("A03:Hala=0,0");
    EXPECT_EQ(Drzewo(r3.Podwiersze(), nazwa, wart), trzy);

    // Anuluj ends the paste before anything is written.
    c1.Wartosci.Ogolem = 1;
    f->gridTabela->SetRow(r3.PozycjaWidoku());
    pytania.odpowiedzi = {mrAnuluj};
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);
    Przetworz();
    EXPECT_EQ(Drzewo(r3.Podwiersze(), nazwa, wart), trzy);
    // Four pastes were started; the first, Tak and Nie count, Anuluj does not.
    EXPECT_EQ(zbiorczy->Wykonane, 3);
}

TEST_F(WklejanieWki, InvestorMaterialsRowRules) {
    auto* f = Okno<TWkiInw, TWkiTabInw>("INW");
    // Set by hand because no paste runs here; 0 is the kind of the summary rows.
    f->RodzajZrodla = 0;
    // An ordinary row needs a symbol that is not blank. The investor-materials row goes the other
    // way: it is taken with an empty symbol and refused with "5", and its value decides too, 600
    // passing and 500 not.
    const struct {
        const char* symbol;
        bool matInw;
        Extended wartosc;
        bool wklejany;
    } przypadki[] = {
        {"1", false, 10, true}, {"", false, 10, false}, {"  ", false, 10, false},
        {"", true, 600, true},  {"", true, 500, false}, {"5", true, 600, false},
    };
    for (const auto& p : przypadki) {
        TWierszTabeli& w = Wiersz(p.symbol, p.matInw ? EtykietyTabeli::MatInw() : std::string("x"), p.wartosc);
        EXPECT_EQ(f->CzyWklejacWiersz(&w), p.wklejany)
            << p.symbol << " " << p.matInw << " " << static_cast<double>(p.wartosc);
    }
    // The design-cost window never takes the investor-materials row.
    auto* pkpp = Okno<TWkiPkpp, TWkiTabPkpp>("PRJ");
    pkpp->RodzajZrodla = 0;
    EXPECT_FALSE(pkpp->CzyWklejacWiersz(&Wiersz("", EtykietyTabeli::MatInw(), 600)));
    // An ordinary row is still taken, so the refusal above comes from the kind of row and not from
    // the window refusing everything.
    EXPECT_TRUE(pkpp->CzyWklejacWiersz(&Wiersz("2", "y", 1)));
}

TEST_F(WklejanieWki, PriceListPositionsPastedIntoAConstructionTable) {
    auto* f = Okno<TWkiPkrb, TWkiTabPkrb>("KRB");
    Przetworz();
    // A cell editor that is open after loading is left with Esc before the paste begins.
    if (f->editor->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Sasiad* cennik = Zrodlo("TKnrCennik", 1, f);
    TZaznObj b({"A301-2", "Tynki", "m2", "50,00"});
    TZaznObj a({"A301-10", "Posadzki", "m2", "80,00"});
    // Handed over in the order opposite to the expected one, so the result shows the sorting: as
    // texts "A301-10" comes before "A301-2", because '1' is less than '2'.
    cennik->Obiekty = {&b, &a};
    wybor = "Wklej do tabelki";
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);
    Przetworz();
    ASSERT_EQ(f->Tabela->Wiersze.Count(), 2);
    // Sorted by their position numbers as texts.
    const TWkiWiersz& p0 = f->Tabela->Wiersze.Wiersz(0);
    const TWkiWiersz& p1 = f->Tabela->Wiersze.Wiersz(1);
    EXPECT_EQ(p0.Tekst(0), "A301-10");
    EXPECT_EQ(p1.Tekst(0), "A301-2");
    EXPECT_EQ(p1.Tekst(2), "Tynki");
    EXPECT_EQ(p1.Tekst(3), "m2");
    // The position brings no quantity; the paste enters 1, and the value below is 1 x 50,00.
    EXPECT_EQ(p1.Tekst(4), "1,0");
    EXPECT_EQ(f->Tabela->Wiersze.Wiersz(1).Komorka(6).getWartosc(), "?50,0");
    EXPECT_EQ(cennik->Wykonane, 1);
    // In the value table the menu has no "Wklej do tabelki".
    host.SetZrodloKopii(nullptr);
    auto* inw = Okno<TWkiInw, TWkiTabInw>("INW");
    host.SetZrodloKopii(cennik);
    host.ActivateChild(inw);
    inw->gridTabela->setFocus();
    // `wybor` still names "Wklej do tabelki" and two positions are still on offer, yet the table
    // must gain no rows.
    QTest::keyClick(inw->gridTabela, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(inw->mWklejLuzem->isVisible());
    EXPECT_EQ(inw->Tabela->Wiersze.Count(), 7);
}

TEST_F(WklejanieWki, CollectingStartsEndsAndAsksAfterAPaste) {
    Pytania pytania;
    auto* f = Okno<TWkiInw, TWkiTabInw>("INW");
    // The symbol set here has to come back as the last part of the request for the estimates'
    // window.
    f->Tabela->setBudowa("BUD");
    wybor = QString::fromUtf8("Lurax - lista budów");
    f->bTabDokop->PerformClick();
    Przetworz();
    ASSERT_TRUE(JestWkiDokop());
    EXPECT_EQ(WkiDokop(), f);
    RejestrujOknaWki();
    EXPECT_TRUE(JestWkiDokop("TWkiInw"));
    EXPECT_FALSE(JestWkiDokop("TWkiPkrb"));
    ASSERT_TRUE(WkiDokopZrodlo());
    EXPECT_EQ(zadania.back(), "TKosztorys|WyborDlaWki|BUD");
    // The neighbour belongs to the main window, which tiles the two: a window the table
    // opened as its own would be its sub-window, laid over it.
    EXPECT_EQ(zrodla.back(), nullptr);
    // DokopTag tells what is being collected: 1 from the estimates, 2 from the price list, 0 when
    // nothing is.
    EXPECT_EQ(f->DokopTag, 1);
    EXPECT_FALSE(f->bTabDokop->isEnabled());
    EXPECT_EQ(f->TekstInfoZaznaczenia(), "Przygotuj obok Zbiorczą Tabelę,\rktórą później tutaj wkleisz"_cp);
    EXPECT_EQ(f->hb->TextCancel(), "Anuluj");
    // Esc ends the collecting and frees the neighbour.
    QPointer<TLurForm> sasiad(WkiDokopZrodlo());
    QTest::keyClick(f->gridTabela, Qt::Key_Escape);
    Przetworz();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(JestWkiDokop());
    EXPECT_TRUE(sasiad.isNull());
    EXPECT_EQ(f->DokopTag, 0);
    EXPECT_TRUE(f->bTabDokop->isEnabled());

    // Collecting from the price list; a paste then asks whether to end it.
    wybor = "Lurax - cennik ES,OB";
    f->bTabDokop->PerformClick();
    Przetworz();
    ASSERT_EQ(f->DokopTag, 2);
    EXPECT_EQ(zadania.back(), "TKnrCennik|DokopWki|A301");
    EXPECT_EQ(zrodla.back(), nullptr);
    auto* cennik = static_cast<Sasiad*>(WkiDokopZrodlo());
    // The program opened this neighbour itself, without Zrodlo(), so its kind and its role as copy
    // source are set by hand.
    cennik->Rodzaj = 1;
    host.SetZrodloKopii(cennik);
    host.ActivateChild(f);
    TZaznObj poz({"A301-2", "Tynki", "m2", "50,00"});
    cennik->Obiekty = {&poz};
    f->gridTabela->SetRow(0);
    wybor = "Wklej do tego wiersza";
    // Three answers for two pastes: the first asks only about ending (Nie), the second about
    // overwriting (Tak) and then about ending (Tak).
    pytania.odpowiedzi = {mrNie, mrTak, mrTak};
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);
    Przetworz();
    ASSERT_EQ(pytania.pytania.size(), 1u);
    EXPECT_EQ(pytania.pytania[0], "Wklejanie|"_cp + "Czy zakończyć dokopiowanie ?"_cp);
    EXPECT_TRUE(JestWkiDokop());
    QTest::keyClick(f->gridTabela, Qt::Key_V, Qt::ControlModifier);  // overwrite Tak, end Tak
    Przetworz();
    ASSERT_EQ(pytania.pytania.size(), 3u);
    EXPECT_EQ(pytania.pytania[2], pytania.pytania[0]);
    EXPECT_FALSE(JestWkiDokop());
    // The second paste refilled the same position, so there is one sub-row and not two.
    EXPECT_EQ(f->Tabela->Wiersze.Wiersz(0).Podwiersze().Count(), 1);
}

}  // namespace
}  // namespace lurax
