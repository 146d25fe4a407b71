// A new own norm or composite element made from estimate objects: the norms and composite
// elements windows against the reference service, with a transfer source standing in for
// the estimate window, driven offscreen by keys through the paste window.
#include "KnrNormyFixture.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "knr/qt/uKnrNScal.h"
#include "knr/qt/uKnrWklej.h"
#include "support/KosztorysDoWklejania.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridLayout.h"
#include "ui/vcl/VclText.h"

#include <QLabel>

namespace lurax {
namespace {

// The estimate window's side of a transfer: what a test marked, handed over as the estimate
// window hands it.
class ZrodloTestowe : public TLurForm {
public:
    // The tests use 2 for groups, 4 for items and 5 for a single resource of an item.
    std::uint8_t Rodzaj = 0;  // nothing marked
    TPrzerzutLista Obiekty;
    // Goes up only when the receiving window reports the transfer done, so it must stay 0 after a
    // refusal or a failed accept.
    int Wykonane = 0;
    // With nothing marked the call leaves through Abort and never returns a kind of 0; the refusal
    // test expects a worded error for that case.
    std::uint8_t PrzerzutSprawdz(bool& single, bool) override {
        if (Rodzaj == 0) Abort();
        single = Obiekty.size() == 1;
        return Rodzaj;
    }
    // Appends, so whatever the caller's list already holds stays. The pointers lead to the
    // estimate's own objects, not to copies.
    void PrzerzutPobierz(std::uint8_t, TPrzerzutLista& items) override {
        items.insert(items.end(), Obiekty.begin(), Obiekty.end());
    }
    void PrzerzutWykonany() override { ++Wykonane; }
};

class KnrWklejOknoTest : public test::KnrNormyFixture {
protected:
    void SetUp() override {
        KnrNormyFixture::SetUp();
        TKlasaOkna k;
        // The class is registered only to be recognised: nothing is created through it, and
        // JestKlasy lets the test source pass for the estimate window.
        k.Utworz = [](const TZadanieOkna&) -> TLurForm* { return nullptr; };
        k.JestKlasy = [](TLurForm* f) { return dynamic_cast<ZrodloTestowe*>(f) != nullptr; };
        WindowFactory().Zarejestruj("TKosztorys", k);
        // Two items sharing cement, in kilograms and in hundreds of kilograms.
        TGrupa* g = e.Grupa("Parter", 2);
        // The last number is the item's quantity. Against the group's 2 the wall's 4 gives 2 and
        // the plaster's 2 gives 1, which the element test relies on.
        mur = test::KosztorysDoWklejania::Pozycja(g->Pozycje(), kTypNorma, "", "Mur z cegły"_cp, 4);
        tynk = test::KosztorysDoWklejania::Pozycja(g->Pozycje(), kTypNorma, "", "Tynk", 2);
        e.Uzyj(mur, kTypRobocizna, "", "149", "Robotnik budowlany", 2);
        e.Uzyj(mur, kTypMaterial, "1510101", "033", "Cement", 5);
        e.Uzyj(tynk, kTypMaterial, "1510101", "039", "Cement portlandzki CEM I 32,5", 0.5L);
        grupa = g;
        zrodlo = TLurForm::Create<ZrodloTestowe>(host.get());
    }
    // The host must let go of the source and the factory of the class while the base fixture still
    // stands, so the base goes last.
    void TearDown() override {
        host->SetZrodloKopii(nullptr);
        WindowFactory().Wyrejestruj("TKosztorys");
        KnrNormyFixture::TearDown();
    }
    void Zaznacz(std::uint8_t rodzaj, TPrzerzutLista obiekty) {
        zrodlo->Rodzaj = rodzaj;
        zrodlo->Obiekty = std::move(obiekty);
        host->SetZrodloKopii(zrodlo);
    }
    // The paste window is the subform of the window that opened it. Null means that there is no
    // subform or that it is of another kind; pending events run first so that an opening or
    // closing has taken effect.
    static TKnrWklej* Wklejanie(TLurForm* f) {
        QCoreApplication::processEvents();
        return dynamic_cast<TKnrWklej*>(f->SubForm());
    }
    // Each row becomes kind, symbol, unit and quantity, as in "M|1510101|033|55,000". Column 3
    // holds the name with its mark and is left out, as is column 2, which the element test checks
    // by itself.
    static std::vector<std::string> Wiersze(TKnrWklej* w) {
        std::vector<std::string> s;
        for (int r = 0; r < w->grid->RowCount(); ++r)
            s.push_back(w->grid->Cells(0, r) + "|" + w->grid->Cells(1, r) + "|" + w->grid->Cells(4, r) + "|" +
                        w->grid->Cells(5, r));
        return s;
    }
    // The column number is used as an index unchecked, so the name must be one the set has.
    static std::string PoleWlasne(const TDaneWlasne& d, const std::vector<TSqlWartosc>& w, const char* kolumna) {
        return TrimRight(w[static_cast<std::size_t>(d.Kolumna(kolumna))].Tekst());
    }

    test::KosztorysDoWklejania e;
    // Plain pointers into the estimate e, which keeps the objects; they are set in SetUp and not
    // freed here.
    TGrupa* grupa = nullptr;
    TPozycja *mur = nullptr, *tynk = nullptr;
    ZrodloTestowe* zrodlo = nullptr;
};

TEST_F(KnrWklejOknoTest, MarkedItemsBecomeAnOwnNormThatIsThereAfterARestart) {
    Zaznacz(4, {mur, tynk});
    TKnrNormy* f = Otworz("0202-01-03-01-00");
    ASSERT_TRUE(f->Elementy().lblInfoWklej->isVisibleTo(f));
    // No own norm has this symbol yet and items are marked, so entering it opens the paste window.
    Wpisz(f, "0202-01-03-04-00+");
    ASSERT_EQ(f->Tryb(), TZbNorm::kNormy);
    TKnrWklej* w = Wklejanie(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "0202-01-03-04-00+ - Tworzenie NORMY z pozycji w kosztorysie");
    // Labour first; the cement of both items in one row, 5 kg + 0.5 x 100 kg.
    EXPECT_EQ(Wiersze(w), (std::vector<std::string>{"R|999|149|2,000", "M|1510101|033|55,000"}));
    // The name offered is that of the first marked item.
    EXPECT_EQ(ZKoduWewn(w->Nazwa()), "Mur z cegły"_cp);
    EXPECT_EQ(w->Jm(), "020");
    // The estimate's other name of the cement is behind the "!" of its name; the mouse
    // leaving the mark hides it again.
    const TGridRect r = w->grid->CellRect(3, 1);
    // The mark sits at the right end of the name cell: 5 pixels in from that edge hits it, 5 from
    // the left edge misses.
    const QPoint znak(r.Right - 5, (r.Top + r.Bottom) / 2);
    int kol = 0, wiersz = 0;
    EXPECT_TRUE(w->NaZnaczniku(znak.x(), znak.y(), kol, wiersz));
    EXPECT_FALSE(w->NaZnaczniku(r.Left + 5, znak.y(), kol, wiersz));
    QTest::mouseClick(w->grid->viewport(), Qt::LeftButton, {}, znak);
    ASSERT_TRUE(w->NotkaWidoczna());
    EXPECT_EQ(ZKoduWewn(w->TekstNotki()), ZKoduWewn(NaglowekKosztorysu()) + "\"Cement\"");
    QTest::mouseMove(w->grid->viewport(), QPoint(r.Left + 5, znak.y()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->NotkaWidoczna());

    // Enter: name, unit, list, accept.
    w->edNazwa->setFocus();
    w->edNazwa->SetText(NaKodWewn("Mur własny"_cpv));
    Klawisz(w->edNazwa, Qt::Key_Return);
    EXPECT_TRUE(w->edSymJm->hasFocus());
    Klawisz(w->edSymJm, Qt::Key_Return);
    EXPECT_TRUE(w->grid->hasFocus());
    Klawisz(w->grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Wklejanie(f), nullptr);
    EXPECT_EQ(zrodlo->Wykonane, 1);
    ASSERT_EQ(f->Tryb(), TZbNorm::kNormy);
    // One labour row and one row of merged cement.
    EXPECT_EQ(f->Elementy().zbiorNor->RecordCount(), 2);
    EXPECT_EQ(FromQKodWewn(f->Elementy().lblNorma->text()), NaKodWewn("Mur własny"_cpv));
    auto n = MagazynWlasny()->Dane("NAZNORM2");
    ASSERT_EQ(n->wiersze.size(), 1u);
    // The stored form drops the hyphens and widens the fourth part to three digits and narrows the
    // fifth to one: 04-00 becomes 0040.
    EXPECT_EQ(PoleWlasne(*n, n->wiersze[0], "SYMBOL"), "020201030040+");
    EXPECT_EQ(PoleWlasne(*n, n->wiersze[0], "NAZWA"), "Mur własny"_cp);

    // After a restart the norm is found in the norms window.
    f->close();
    host->SetZrodloKopii(nullptr);
    // The order matters: the closed window is really destroyed first, then the own catalogues and
    // the cache are dropped, and only then is the account set again. Otherwise the second window
    // could show what memory still held instead of what was written.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZwolnijKatalogiWlasne();
    zb_cache::Wyczysc();
    UstawKatalogiKonta("Zbyszek");
    TKnrNormy* g = Otworz("0202-01-03-04-00+");
    Wpisz(g, "0202-01-03-04-00+");
    ASSERT_EQ(g->Tryb(), TZbNorm::kNormy);
    EXPECT_EQ(g->Elementy().zbiorNor->RecordCount(), 2);
    EXPECT_EQ(FromQKodWewn(g->Elementy().lblNorma->text()), NaKodWewn("Mur własny"_cpv));
    EXPECT_EQ(Wklejanie(g), nullptr);
}

TEST_F(KnrWklejOknoTest, TheNormRoadRefusesWhatItCannotTake) {
    TKnrNormy* f = Otworz("0202-01-03-01-00");
    struct P {
        std::uint8_t rodzaj;
        TPrzerzutLista obiekty;
        std::string symbol, blad;
    };
    // Nothing marked, a whole group where at most items are taken, and a good item aimed at a
    // symbol without the plus, which is read-only.
    const P przypadki[] = {
        {0, {}, "0202-01-03-04-00+", "Nie zaznaczono nic w kosztorysie!"},
        {2, {grupa}, "0202-01-03-04-00+", "Zmień zaznaczenie w kosztorysie\r(najwyżej pojedyncze pozycje/nakłady)"_cp},
        {4, {mur}, "0202-01-03-02-00", TekstTylkoDoOdczytu()},
    };
    for (const P& p : przypadki) {
        Zaznacz(p.rodzaj, p.obiekty);
        f->Elementy().edSymbol->SetText(p.symbol);
        try {
            // Called directly and not by a key, so that the exception reaches the test with its
            // text.
            f->NormaZKosztorysu();
            ADD_FAILURE() << p.blad;
        } catch (const ESafeException& x) {
            EXPECT_EQ(std::string(x.what()), p.blad);
        }
        EXPECT_EQ(Wklejanie(f), nullptr);
    }
    EXPECT_EQ(zrodlo->Wykonane, 0);
}

TEST_F(KnrWklejOknoTest, AcceptWantsANameAndAKnownUnit) {
    // Items count from 1: labour was added first, so 2 is the cement, with its 5 kg unchanged.
    Zaznacz(5, {mur->Srodki().GetItem(2)});
    TKnrNormy* f = Otworz("0202-01-03-01-00");
    f->Elementy().edSymbol->SetText("0202-01-03-04-00+");
    f->NormaZKosztorysu();
    TKnrWklej* w = Wklejanie(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Wiersze(w), (std::vector<std::string>{"M|1510101|033|5,000"}));
    w->edNazwa->SetText("");
    // Enter in the list accepts. A refusal keeps the window open and puts the keyboard in the
    // field at fault, first the empty name, then the unknown unit.
    Klawisz(w->grid, Qt::Key_Return);
    EXPECT_TRUE(w->edNazwa->hasFocus());
    w->edNazwa->SetText("Nazwa");
    w->edSymJm->SetText("998");
    Klawisz(w->grid, Qt::Key_Return);
    EXPECT_TRUE(w->edSymJm->hasFocus());
    EXPECT_EQ(Wklejanie(f), w);
    EXPECT_EQ(zrodlo->Wykonane, 0);
    // The set may not exist at all before the first write, so null passes as well as a set without
    // rows.
    EXPECT_FALSE(MagazynWlasny()->Dane("NAZNORM2") && !MagazynWlasny()->Dane("NAZNORM2")->wiersze.empty());
    Klawisz(w->grid, Qt::Key_Escape);
    EXPECT_EQ(Wklejanie(f), nullptr);
}

TEST_F(KnrWklejOknoTest, TwoMarkedGroupsBecomeTwoOwnItemsOfANewElement) {
    TGrupa* druga = e.Grupa("Piętro"_cp, 1);
    test::KosztorysDoWklejania::Pozycja(druga->Pozycje(), kTypNorma, "0202-01-03-01-00", "Ściany", 3);
    Zaznacz(2, {grupa, druga});
    auto* f = TLurForm::Create<TKnrNScal>(host.get());
    f->SymbolWybrany = "A001-01-01-01-00";
    f->show();
    host->ActivateChild(f);
    // Opening goes on after show returns, so the window is used only once it reports itself open.
    Czekaj([f] { return f->Otwarty(); });
    f->DoczytajWszystko();
    ASSERT_TRUE(f->lblInfoWklej->isVisibleTo(f));
    f->edSymbol->setFocus();
    // Typed without the plus; the caption below shows that the element road adds it.
    f->edSymbol->SetText("A001-01-01-05-00");
    QTest::keyClick(f->edSymbol, Qt::Key_Return);
    TKnrWklej* w = Wklejanie(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "A001-01-01-05-00+ - Tworzenie ELEMENTU SCALONEGO z pozycji w kosztorysie");
    // Against the estimate's 10 pieces: the groups' 2 and 1; their items against them.
    EXPECT_EQ(Wiersze(w), (std::vector<std::string>{"A||020|0,20000", "-N||020|2,00000", "-N||020|1,00000",
                                                    "A||020|0,10000", "-N|0202-01-03-01-00|020|3,00000"}));
    EXPECT_EQ(w->grid->Cells(2, 0) + w->grid->Cells(2, 3), "MM");
    EXPECT_EQ(w->Nazwa(), "Dom");
    Klawisz(w->grid, Qt::Key_Return);
    EXPECT_EQ(Wklejanie(f), nullptr);
    EXPECT_EQ(zrodlo->Wykonane, 1);
    EXPECT_EQ(f->Poziom(), kNScElement);
    TMagazynNScalSerwis m;
    std::vector<std::string> lp;
    for (const TWierszNS& r : m.WlasneOdPrefiksu("NORS", "A00101010050+"))
        lp.push_back(Pole(r, "LP1") + "/" + Pole(r, "LP2") + " " + Pole(r, "MOD"));
    // Sorted, so the check does not depend on the order in which the store returns the records.
    std::sort(lp.begin(), lp.end());
    // LP1 numbers the group and LP2 the item in it, empty for the group itself. Only the item with
    // a catalogue symbol, 0202-01-03-01-00, has no M.
    EXPECT_EQ(lp, (std::vector<std::string>{"A001/ M", "A001/A001 M", "A001/A002 M", "A002/ M", "A002/A001 "}));
}

TEST_F(KnrWklejOknoTest, TheElementRoadRefusesAZeroReference) {
    // Items are counted per unit of their group, 4 / 2 for the wall, so a quantity of 0 leaves
    // nothing to divide by. The error must name the group.
    grupa->JednOdnies().setIlosc(0);
    Zaznacz(2, {grupa});
    auto* f = TLurForm::Create<TKnrNScal>(host.get());
    f->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->Otwarty(); });
    try {
        f->ZPozycjiKosztorysu("A001-01-01-05-00+");
        ADD_FAILURE();
    } catch (const ESafeException& x) {
        EXPECT_NE(std::string(x.what()).find("\"Parter\""), std::string::npos) << x.what();
    }
    EXPECT_EQ(Wklejanie(f), nullptr);
    Zaznacz(5, {mur->Srodki().GetItem(1)});
    // A single resource, here the labour, is refused for an element although the norm road takes
    // one.
    EXPECT_THROW(f->ZPozycjiKosztorysu("A001-01-01-05-00+"), ESafeException);
}

}  // namespace
}  // namespace lurax
