// The estimate window's actions on a position's details and on the estimate as a whole:
// descriptions (Shift+F6, F6), measurement lines (F11), the choice of scaffolding positions,
// the simple unit of measurement lines, the limit and prices button with its blinking, and
// the price taken over from the price search. Other families' windows are fakes registered
// here that keep what they were given.
#include "support/OknoKosztorysuFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "estimate/KosztEdytor.h"
#include "estimate/ZadaniaPozycji.h"
#include "prices/IcbCena.h"
#include "support/ScriptedPrompter.h"
#include "support/ModalDriver.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/edit/LurEdit.h"
#include "ui/rtf/uXRtfEditor.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Edycja.h"

#include <QDialog>
#include <QTimer>

#include <any>
#include <map>
#include <set>

namespace lurax {
namespace {

using lurax::testing::MaleKosztorysy;

// Acts on the description editor once it runs modally. The editor first asks the catalogue
// for its default text, and that wait runs the event loop: the action waits for the editor.
void GdyEdytor(std::function<void(TXRtfEditor*)> akcja, int proby = 500) {
    // One look every 5 ms; with 500 retries left at the start that makes 501 looks, about 2.5 s,
    // before the test fails. The action is captured by value because this call has returned long
    // before the timer fires. Whatever the action itself holds by reference must outlive the wait.
    QTimer::singleShot(5, [akcja, proby] {
        // A modal widget of another class gives null here and counts as one more retry, so a
        // passing dialog doesn't receive the action.
        if (auto* ed = dynamic_cast<TXRtfEditor*>(QApplication::activeModalWidget())) return akcja(ed);
        if (proby > 0) return GdyEdytor(akcja, proby - 1);
        ADD_FAILURE() << "the description editor never opened";
    });
}

// The window classes are replaced in the factory by recorders: a key or a panel call makes the
// window ask for a class, the request lands in zadania, and the test plays the dialog by calling
// the callbacks it carries.
class SzczegolyPozycji : public test::OknoKosztorysuFixture {
protected:
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        for (const char* klasa :
             {"TKnrOpisy2", "TKosztWspRMS", "TKosztRusztowanie", "TKosztCeny", "TKosztLimit", "TCenICB"}) {
            TKlasaOkna k;
            // The request is kept under the class name and no form is made. A second request for
            // the same class overwrites the first, so a reference taken into the map then shows
            // the new one.
            k.Utworz = [this, klasa](const TZadanieOkna& z) -> TLurForm* {
                zadania[klasa] = z;
                return nullptr;
            };
            k.JestKlasy = [](TLurForm*) { return false; };
            WindowFactory().Zarejestruj(klasa, k);
        }
    }
    void TearDown() override {
        // The registered functions hold this fixture's pointer, so they leave the factory before
        // the fixture goes. The list of names must match the one in SetUp.
        for (const char* klasa :
             {"TKnrOpisy2", "TKosztWspRMS", "TKosztRusztowanie", "TKosztCeny", "TKosztLimit", "TCenICB"})
            WindowFactory().Wyrejestruj(klasa);
        OknoKosztorysuFixture::TearDown();
    }
    // Gives -1 when no such row is shown. Without an object the kind alone decides. Rows shift as
    // others appear or hide, so the number is looked up at each use and not stored.
    int Wiersz(TRodzajWiersza rodzaj, const TWermatObj* obj = nullptr) {
        return okno->Wiersze().Mapa().ZnajdzWiersz(-1, false, obj, Rodzaje({rodzaj}));
    }
    // The kind of the row the grid stands on, by which the tests tell where a key has moved the
    // selection.
    TRodzajWiersza Biezacy() {
        TRodzajWiersza r;
        TWermatObj* o = nullptr;
        okno->Wiersze().RodzajWiersza(okno->Elementy().grid->Row(), r, o);
        return r;
    }
    // The key goes to the grid, not to an open row editor's control. When it opens a modal editor,
    // the click returns only after that editor has closed, so the action on the editor must be
    // arranged beforehand.
    void Klawisz(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(okno->Elementy().grid, Qt::Key(key), m);
        Czekaj();
    }
    // Copies are numbered from 0 with the newest last; with none the label is empty, not an error.
    std::string OstatniaKopia() {
        const int n = okno->Menedzer()->IloscKopii();
        return n ? okno->Menedzer()->getKopia(n - 1).Opis : std::string();
    }
    // Numbered from 1, within the first group of the estimate in the window. The tests ask here
    // after Otworz instead of using the pointers they built the estimate with.
    TPozycja* Pozycja(int nr) { return K().Grupy().Grupa(1)->Pozycje().GetItem(nr); }

    MaleKosztorysy d;
    // The last request for each class. Look with count() first: operator[] would add an empty
    // request and a later count() would then find it.
    std::map<std::string, TZadanieOkna> zadania;
};

TEST_F(SzczegolyPozycji, OwnDescriptionEnteredShownAndHidden) {
    d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    Otworz(d);
    TPozycja* p = Pozycja(1);
    okno->WybierzWiersz(Wiersz(rwPozycja, p));
    // The number of undo copies before the key, to show that a cancelled editor leaves no undo
    // step.
    const int kopie = okno->Menedzer()->IloscKopii();

    // Esc in the editor: the temporary row goes, nothing changes.
    test::ModalGuard straz(20000);
    const int wiersze = okno->Elementy().grid->RowCount();
    bool widziany = false;
    // Arranged before the key is pressed, because the checks have to run while the editor is open.
    // The locals are captured by reference, which holds since the key press doesn't return until
    // the editor is done.
    GdyEdytor([&](TXRtfEditor* ed) {
        // A temporary row under the position carries the editor.
        EXPECT_EQ(okno->Elementy().grid->RowCount(), wiersze + 1);
        EXPECT_EQ(okno->Elementy().grid->Row(), Wiersz(rwPozycja, p) + 1);
        EXPECT_TRUE(okno->Blocked());
        EXPECT_TRUE(okno->EdytorOpisuOtwarty(okno->Elementy().grid->Row()));
        widziany = true;
        // Closing comes last: it ends the modal run, after which the temporary row is removed.
        ed->reject();
    });
    Klawisz(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(widziany);
    EXPECT_EQ(okno->Elementy().grid->RowCount(), wiersze);
    EXPECT_FALSE(okno->Blocked());
    EXPECT_FALSE(okno->EdytorOpisuOtwarty(okno->Elementy().grid->Row()));
    EXPECT_FALSE(p->MaOpis());
    EXPECT_EQ(okno->Menedzer()->IloscKopii(), kopie);

    // Accepted: stored hidden under its undo label.
    GdyEdytor([](TXRtfEditor* ed) {
        ed->WczytajTekst("{\\rtf1\\ansi Mur z cegly\\par}");
        ed->accept();
    });
    Klawisz(Qt::Key_F6, Qt::ShiftModifier);
    // Taken again from the estimate, as the edit has gone through an undo copy in between.
    p = Pozycja(1);
    ASSERT_TRUE(p->MaOpis());
    // Flag 2 says whether the description is shown. It is off here, so the description exists but
    // has no row of its own and the grid stays on the position.
    EXPECT_FALSE(p->getFlaga(2));
    EXPECT_EQ(OstatniaKopia(), "Wprowadzenie opisu pozycji");
    EXPECT_EQ(Wiersz(rwPozOpis), -1);
    EXPECT_EQ(Biezacy(), rwPozycja);

    // Shift+F6 shows it and stands on it; again hides it and returns to the position.
    Klawisz(Qt::Key_F6, Qt::ShiftModifier);
    // The same key now switches flag 2 instead of opening the editor, because the position already
    // has a description.
    EXPECT_TRUE(p->getFlaga(2));
    EXPECT_EQ(Biezacy(), rwPozOpis);
    Klawisz(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_FALSE(p->getFlaga(2));
    EXPECT_EQ(Biezacy(), rwPozycja);
    EXPECT_EQ(bledy, 0);
}

TEST_F(SzczegolyPozycji, WorksDescriptionOnlyForCatalogueNorms) {
    TGrupa* g = d.Grupa("1");
    d.Pozycja(g, 1, "0202-01-03-01-00");
    // A material position, whose symbol is not that of a catalogue norm.
    TPozycja* m = d.Pozycja(g, 1, "1000001");
    m->setTypSymbol('M', "1000001");
    d.Policz();
    Otworz(d);
    // The material is tried first, while the map is still empty; after the norm's request the
    // absence could no longer be shown.
    okno->WybierzWiersz(Wiersz(rwPozycja, Pozycja(2)));
    Klawisz(Qt::Key_F6);
    EXPECT_FALSE(zadania.count("TKnrOpisy2"));
    okno->WybierzWiersz(Wiersz(rwPozycja, Pozycja(1)));
    Klawisz(Qt::Key_F6);
    // The descriptions window on the norm's table (it shows the list of works itself when the
    // catalogue has no descriptions).
    ASSERT_TRUE(zadania.count("TKnrOpisy2"));
    EXPECT_EQ(zadania["TKnrOpisy2"].Symbol, "0202-01-03-01-00");
}

TEST_F(SzczegolyPozycji, CoefficientEditsFollowTheResourceKinds) {
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.Pozycja(g);
    d.Uzyj(p, kTypRobocizna);
    // Labour and equipment are used but no material, so of the three switches checked at the end
    // the middle one is off: true, false, true.
    d.Uzyj(p, kTypSprzet, 1, 40, "148");
    d.Policz();
    Otworz(d);
    okno->WybierzWiersz(Wiersz(rwPozycja));
    okno->Elementy().bAktWsp->setEnabled(true);
    Klawisz(Qt::Key_F9);
    ASSERT_TRUE(zadania.count("TKosztWspRMS"));
    // The cast throws when the request carries another type, so it also checks what the window has
    // sent.
    const auto& z = std::any_cast<const TZadanieWspRMS&>(zadania["TKosztWspRMS"].Dane);
    EXPECT_EQ(z.Widoczne, (std::array<bool, 3>{true, false, true}));
}

// F9 at the quantity of a row being edited opens the coefficients of that row; the accepted
// ones are written with the row.
TEST_F(SzczegolyPozycji, F9InTheRowEditorEditsTheRowsCoefficients) {
    TGrupa* g = d.Grupa("1");
    TPozycja* r = d.Pozycja(g, 1, "48010");
    r->setTypSymbol('Z', "48010");
    d.Uzyj(r, kTypSprzet, 1, 5, "148", "48010");
    d.Policz();
    Otworz(d);
    okno->WybierzWiersz(Wiersz(rwPozycja));
    // The editor opens straight at field 7, the quantity.
    okno->Edycja().Edytuj(rwPozycja, Pozycja(1), 7, 7);
    Czekaj();
    ASSERT_TRUE(okno->EdytorPracuje());
    ASSERT_TRUE(okno->OknoEdytora()->Kontrolka());
    okno->Elementy().bAktWsp->setEnabled(true);
    // Sent to the editor's own control, since the Klawisz helper would press the key in the grid.
    QTest::keyClick(okno->OknoEdytora()->Kontrolka(), Qt::Key_F9);
    Czekaj();
    ASSERT_TRUE(zadania.count("TKosztWspRMS"));
    const auto& z = std::any_cast<const TZadanieWspRMS&>(zadania["TKosztWspRMS"].Dane);
    ASSERT_TRUE(z.Wsp && z.OnAkceptacja);
    // The dialog's part is played on a copy: the coefficients in the request stay as they are, and
    // the changed copy is handed over with its ownership.
    std::unique_ptr<TWspRMS> w = TWspRMS::CreateKopia(nullptr, *z.Wsp);
    w->setWsp(3, 1.5);
    z.OnAkceptacja(std::move(w));
    // The accepted value waits in the editor: the position still has 1.0 here and gets 1.5 once
    // Zakoncz(true) writes the row.
    EXPECT_FLOAT_EQ(Pozycja(1)->WspRMS().getWsp(3), 1.0f) << "written only with the row";
    okno->OknoEdytora()->Edytor().Zakoncz(true);
    Czekaj();
    EXPECT_FLOAT_EQ(Pozycja(1)->WspRMS().getWsp(3), 1.5f);
}

TEST_F(SzczegolyPozycji, F11ShowsHidesOrBeginsTheMeasurementLines) {
    TGrupa* g = d.Grupa("1");
    TPozycja* z = d.Pozycja(g);
    d.Linia(z, "2");
    d.Linia(z, "3");
    d.Pozycja(g);
    d.Policz();
    Otworz(d);
    TPozycja* p = Pozycja(1);
    // Flag 1 says whether the measurement lines are shown. Set directly it doesn't touch the grid,
    // hence the rebuilding of the rows before a row is chosen.
    p->setFlaga(1, false);
    okno->Wiersze().PrzebudujWiersze(false);
    okno->WybierzWiersz(Wiersz(rwPozycja, p));
    Klawisz(Qt::Key_F11);
    EXPECT_TRUE(p->getFlaga(1));
    EXPECT_EQ(Biezacy(), rwSkladnik);
    Klawisz(Qt::Key_F11);  // from the line: back to the position, lines hidden
    EXPECT_FALSE(p->getFlaga(1));
    EXPECT_EQ(Biezacy(), rwPozycja);

    // The second position has no lines to show, so the same key begins a new one in the row
    // editor.
    okno->WybierzWiersz(Wiersz(rwPozycja, Pozycja(2)));
    Klawisz(Qt::Key_F11);
    ASSERT_TRUE(okno->EdytorPracuje());
    EXPECT_EQ(okno->OknoEdytora()->Edytor().RodzajEdytowany(), rwSkladnik);
    // The begun line is dropped so that the test doesn't end with an editor at work.
    okno->OknoEdytora()->Edytor().Przerwij();
}

TEST_F(SzczegolyPozycji, ScaffoldingChoiceBringsTheListInLineWithTheMarks) {
    TGrupa* g = d.Grupa("1");
    TPozycja* a = d.Pozycja(g, 2, "0202-01-03-01-00");
    TPozycja* b = d.Pozycja(g, 3, "0202-01-06-01-00");
    TPozycja* c = d.Pozycja(g, 4, "0202-01-07-01-00");
    for (TPozycja* p : {a, b, c}) d.Uzyj(p, kTypRobocizna);
    TPozycja* r = d.Pozycja(g, 1, "4801-01");
    r->setTypSymbol('Z', "4801-01");
    d.Uzyj(r, kTypSprzet, 1, 5, "148", "4801-01");
    r->Rusztowanie()->Add(new TRusztPozycja(*a));
    TRusztPozycja* lb = r->Rusztowanie()->Add(new TRusztPozycja(*b));
    // Values unlike those of the other entry, so that the list can later show whether this entry
    // was kept or made anew.
    lb->SkladZespolu = 2;
    lb->WspPrzestoju = 1.2f;
    d.Policz();
    Otworz(d);
    auto poz = [this](int n) { return Pozycja(n); };
    okno->WybierzWiersz(Wiersz(rwPozycja, poz(4)));
    Klawisz(Qt::Key_F11);
    ASSERT_TRUE(okno->Zaznaczanie().WyborRusztowania);
    // The marks (flag 3) are set from the scaffolding's list, which holds the first two positions
    // and not the third.
    EXPECT_TRUE(poz(1)->getFlaga(3));
    EXPECT_TRUE(poz(2)->getFlaga(3));
    EXPECT_FALSE(poz(3)->getFlaga(3));

    // Nothing marked: refused, the choice goes on.
    for (int i = 1; i <= 3; ++i) poz(i)->setFlaga(3, false);
    okno->hbAccept(okno->Elementy().grid);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Nie zaznaczono żadnej pozycji !"_cp);
    EXPECT_TRUE(okno->Zaznaczanie().WyborRusztowania);

    // The list held positions 1 and 2 and the marks are now on 2 and 3: the first must drop out,
    // the second stay with its values, the third come in. The count is 2 before and after, so each
    // is checked by itself.
    poz(2)->setFlaga(3, true);
    poz(3)->setFlaga(3, true);
    okno->hbAccept(okno->Elementy().grid);
    Czekaj();
    EXPECT_FALSE(okno->Zaznaczanie().WyborRusztowania);
    ASSERT_TRUE(zadania.count("TKosztRusztowanie"));
    const auto& z = std::any_cast<const TZadanieRusztowania&>(zadania["TKosztRusztowanie"].Dane);
    ASSERT_TRUE(z.Lista);
    ASSERT_EQ(z.Lista->GetCount(), 2);
    // Entries are numbered from 1 and 0 means that the position is not in the list.
    EXPECT_EQ(z.Lista->IndeksPozycji(poz(1)), 0);
    const int ib = z.Lista->IndeksPozycji(poz(2));
    ASSERT_GT(ib, 0);
    // The kept entry still has its 2 and 1.2, so unchanged positions are not added afresh.
    EXPECT_FLOAT_EQ(z.Lista->GetItem(ib)->SkladZespolu, 2);
    EXPECT_FLOAT_EQ(z.Lista->GetItem(ib)->WspPrzestoju, 1.2f);
    EXPECT_GT(z.Lista->IndeksPozycji(poz(3)), 0);
    EXPECT_EQ(z.Symbol, poz(4)->Symbol());
    // The dialog calculates on the list: the position's quantity waits for the acceptance.
    const Extended ilosc = poz(4)->Ilosc();
    // Doubling the size changes the list's total when it is calculated, while the position keeps
    // the quantity noted above.
    z.Lista->setIloscNor(z.Lista->getIloscNor() * 2);
    z.Lista->Policz();
    EXPECT_NE(z.Lista->Ilosc, ilosc);
    EXPECT_EQ(poz(4)->Ilosc(), ilosc);

    // Its acceptance stores the list in the scaffolding position, one undo step.
    okno->WybierzWiersz(Wiersz(rwPozycja, poz(4)));
    z.OnAccept();
    EXPECT_EQ(OstatniaKopia(), "Modyfikacja czasu pracy rusztowania");
    EXPECT_EQ(poz(4)->Rusztowanie()->GetCount(), 2);
    EXPECT_EQ(poz(4)->Rusztowanie()->IndeksPozycji(poz(1)), 0);
    // After the acceptance the window no longer holds a list of its own for the calculation.
    EXPECT_FALSE(okno->Czesci().Model.ListaRusztowania.get());
    EXPECT_EQ(bledy, 0);
}

TEST_F(SzczegolyPozycji, MeasurementLinesAskForTheSimpleUnit) {
    TGrupa* g = d.Grupa("1");
    TPozycja* z = d.Pozycja(g);
    z->setSJMnor("055");  // 100 m2
    z->setSJM("055");
    d.Linia(z, "2")->setKrotnosc(2);
    TPozycja* bez = d.Pozycja(g);
    bez->setSJMnor("055");
    bez->setSJM("055");
    d.Policz();
    Otworz(d);
    TPozycja* p = Pozycja(1);
    const int kopie = okno->Menedzer()->IloscKopii();
    prompter.answers = {mrAnuluj};
    // Anuluj ends the whole action by EAbort, before the unit is changed or an undo copy made.
    EXPECT_THROW(okno->Czesci().Sklad.UproscJednostke(*p, true), EAbort);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Modyfikacja składników przedmiarowych pozycji"_cp);
    // The unit's superscript is a digit in the box's code page, not a stray letter.
    EXPECT_EQ(prompter.boxes[0].text,
              "Przedmiar musi być wprowadzany w jednostce prostej !\rCzy przeliczyć "
              "składniki tej pozycji na \"m2\" ?"_cp);
    EXPECT_EQ(p->SJM(), "055");
    EXPECT_EQ(okno->Menedzer()->IloscKopii(), kopie);

    prompter.answers = {mrOk};
    okno->Czesci().Sklad.UproscJednostke(*p, true);
    p = Pozycja(1);
    EXPECT_EQ(p->SJM(), "050");
    // The unit goes from 100 m2 to m2, so the line's multiplier of 2 becomes 2 x 100 = 200 and the
    // measured amount stays the same.
    EXPECT_DOUBLE_EQ(static_cast<double>(p->Skladniki().GetItem(1)->Krotnosc()), 200.0);
    EXPECT_EQ(OstatniaKopia(), "Zmiana jednostki składników"_cp);

    // Without lines: no question.
    okno->Czesci().Sklad.UproscJednostke(*Pozycja(2), true);
    // The unit is changed here too, but silently: the two boxes counted below are the refused and
    // the accepted question about the first position.
    EXPECT_EQ(Pozycja(2)->SJM(), "050");
    EXPECT_EQ(prompter.boxes.size(), 2u);
}

TEST_F(SzczegolyPozycji, LimitOpensThePricesOnTheResourceOrTheLimit) {
    TPozycja* p = d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    Otworz(d);
    // Unfolds the position, since its resources have no rows to stand on while it is folded.
    okno->Menedzer()->ZwinRozwin(*Pozycja(1), 0, 1);
    Czekaj();
    // A resource can appear under either of two row kinds; both carry a TPozSrodek, on which the
    // cast below relies.
    const int w = Wiersz(rwSrodek) >= 0 ? Wiersz(rwSrodek) : Wiersz(rwSrPozRMS);
    ASSERT_GE(w, 0);
    okno->WybierzWiersz(w);
    TWermatObj* o = nullptr;
    TRodzajWiersza r;
    okno->Wiersze().RodzajWiersza(w, r, o);
    const std::string nazwa = static_cast<TPozSrodek*>(o)->Srodek()->Nazwa();
    okno->Czesci().Panel.Limit();
    ASSERT_TRUE(zadania.count("TKosztCeny"));
    EXPECT_EQ(std::any_cast<std::string>(zadania["TKosztCeny"].Dane), nazwa);
    EXPECT_FALSE(zadania.count("TKosztLimit"));

    // In this mode the same call asks for the limit window. The check above that it hadn't been
    // asked for yet makes the one below count.
    K().setTrybPrzedmiar(true);
    okno->Czesci().Panel.Limit();
    EXPECT_TRUE(zadania.count("TKosztLimit"));
    (void)p;
}

TEST_F(SzczegolyPozycji, WithoutResourcesTheLimitRefusesAndTheButtonBlinksSixtyTicks) {
    d.Pozycja(d.Grupa("1"));
    d.Policz();
    Otworz(d);
    okno->Elementy().bAktLimit->setEnabled(true);
    okno->Czesci().Panel.MrugajLimitem();
    ASSERT_TRUE(okno->Elementy().timerLimitBtn->isActive());
    okno->Czesci().Panel.Mrugniecie();
    EXPECT_EQ(okno->Elementy().bAktLimit->Color(), TColor(0xFFFF00));
    // With the tick above these 58 make 59 and the timer still runs; the sixtieth, called below,
    // stops it.
    for (int i = 1; i < 59; ++i) okno->Czesci().Panel.Mrugniecie();
    EXPECT_TRUE(okno->Elementy().timerLimitBtn->isActive());
    okno->Czesci().Panel.Mrugniecie();
    EXPECT_FALSE(okno->Elementy().timerLimitBtn->isActive());

    // Blinking is started again and ticked once, so that the button is coloured when the refusal
    // comes: the call must stop the timer and restore the colour even though it throws.
    okno->Czesci().Panel.MrugajLimitem();
    okno->Czesci().Panel.Mrugniecie();
    // Caught by hand because the message is checked too; the failure line is reached only when
    // nothing was thrown.
    try {
        okno->Czesci().Panel.Limit();
        ADD_FAILURE() << "no refusal";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Brak środków w kosztorysie !"_cp);
    }
    EXPECT_FALSE(okno->Elementy().timerLimitBtn->isActive());
    EXPECT_EQ(okno->Elementy().bAktLimit->Color(), clBtnFace);
    EXPECT_FALSE(zadania.count("TKosztCeny"));
}

TEST_F(SzczegolyPozycji, ThePriceSearchPriceGoesToTheUseCurrentWhenItOpened) {
    d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    Otworz(d);
    okno->Menedzer()->ZwinRozwin(*Pozycja(1), 0, 1);
    Czekaj();
    // The material's row and its use (found anew after the estimate is restored from a copy).
    int w = -1;
    // Gives the use and sets w to its row in one pass. When no material is found it returns null
    // and w keeps its former value, so the result is checked before w is used.
    auto material = [&]() -> TPozSrodek* {
        for (int r = 0; r < okno->Elementy().grid->RowCount(); ++r) {
            TWermatObj* o = nullptr;
            TRodzajWiersza rodzaj;
            okno->Wiersze().RodzajWiersza(r, rodzaj, o);
            auto* u = rodzaj == rwSrodek || rodzaj == rwSrPozRMS ? static_cast<TPozSrodek*>(o) : nullptr;
            // The top bit of the type is masked off before the comparison, so a material with that
            // bit set is found as well.
            if (u && (u->Srodek()->Typ() & 0x7F) == kTypMaterial) return w = r, u;
        }
        return nullptr;
    };
    TPozSrodek* u = material();
    ASSERT_NE(u, nullptr);
    const Extended dotychczasowa = u->CenaT()->Cena();
    okno->WybierzWiersz(w);
    okno->Czesci().Panel.SzukajCeny();
    // The search opens to hand a price back, looking for the material by its name.
    ASSERT_TRUE(zadania.count("TCenICB"));
    // A copy of the request: it stays usable after a later search replaces the entry in the map.
    auto przerzut = std::any_cast<TPrzerzutIcb>(zadania["TCenICB"].Dane);
    EXPECT_EQ(przerzut.Rodzaj, kTypMaterial);
    EXPECT_EQ(przerzut.Nazwa, u->Srodek()->Nazwa());
    EXPECT_TRUE(przerzut.Umiesc);

    // Refused at the confirmation: the estimate is restored and no undo step is left.
    TMyIcbRMS wynik;
    wynik.JmKod = u->Srodek()->SJM();
    wynik.CenaHurtowa = 20;
    const int kopie = okno->Menedzer()->IloscKopii();
    // Hides the fixture's prompter from here to the end of the test. It has no answers yet, and so
    // the confirmation is not given.
    test::ScriptedPrompter prompter;
    EXPECT_THROW(przerzut.PoPrzerzucie(wynik), EAbort);
    EXPECT_EQ(okno->Menedzer()->IloscKopii(), kopie);
    Czekaj();
    // The restored estimate has new objects, so the old pointer must not be read; the row is found
    // again with it.
    u = material();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->CenaT()->Cena(), dotychczasowa);

    okno->WybierzWiersz(w);
    okno->Czesci().Panel.SzukajCeny();
    przerzut = std::any_cast<TPrzerzutIcb>(zadania["TCenICB"].Dane);
    okno->WybierzWiersz(0);  // the user moves on meanwhile
    wynik.CenaHurtowa = 12.5f;
    prompter.answers = {mrTak};
    // Cleared so that the single box counted below is the confirmation of this take-over.
    prompter.boxes.clear();
    przerzut.PoPrzerzucie(wynik);
    // The grid stood on row 0 when the price came, yet it went to the use for which the search was
    // opened.
    EXPECT_DOUBLE_EQ(static_cast<double>(u->CenaT()->Cena()), 12.5);
    EXPECT_EQ(OstatniaKopia(), "Pobranie ceny z Intercenbudu");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Potwierdź"_cp);

    // Once the use is gone (the estimate restored from a copy) the price is refused.
    okno->WybierzWiersz(w);
    okno->Czesci().Panel.SzukajCeny();
    // Undoing the previous take-over restores the estimate from a copy, and the use that this
    // search was opened for no longer exists.
    okno->Menedzer()->Cofnij();
    // The confirmation is answered with yes, so the refusal comes from the missing use. It is
    // ESafeException, not the EAbort of a declined question.
    prompter.answers = {mrTak};
    EXPECT_THROW(std::any_cast<TPrzerzutIcb>(zadania["TCenICB"].Dane).PoPrzerzucie(wynik), ESafeException);
}

// The online store as the estimate file routines see it: which symbols exist.
class FakeMagazyn : public IMagazynKosztorysow {
public:
    // Takes the place of the current store and puts it back when destroyed, so such fakes must end
    // in the reverse order of their creation.
    FakeMagazyn() : poprzedni_(UstawMagazynKosztorysow(this)) {}
    ~FakeMagazyn() override { UstawMagazynKosztorysow(poprzedni_); }
    std::set<std::string> istnieja;
    // Symbols are all this store keeps, so there is no content to open.
    void Otworz(const std::string&, bool, TPamiecKontenera&) override { throw EWermatError("brak"); }
    void Zapisz(const std::string& symbol, TPamiecKontenera&, bool) override { istnieja.insert(symbol); }
    bool Istnieje(const std::string& symbol) override { return istnieja.count(symbol) > 0; }
    void Usun(const std::string& symbol, int) override { istnieja.erase(symbol); }
    bool Zablokowany(const std::string&) override { return false; }

private:
    IMagazynKosztorysow* poprzedni_;
};

TEST_F(SzczegolyPozycji, TheNativeCopyRefusesItsOwnSymbolAndAsksBeforeOverwriting) {
    d.Pozycja(d.Grupa("1"));
    d.Policz();
    Otworz(d);
    FakeMagazyn magazyn;
    // The store's symbols have no hyphens, while the dialog takes them with hyphens.
    magazyn.istnieja = {"ABC12345", "ABC12999"};
    std::string proponowany;
    // Three dialogs follow one another, each after the previous symbol was turned down. The action
    // for the next one is set before the current is accepted, because it opens during the same
    // call.
    test::WhenModal<TXEdytuj>([&](TXEdytuj* e) {
        proponowany = e->edit->Text();
        e->edit->SetText("ABC-12-345");  // the open estimate itself
        test::WhenModal<TXEdytuj>([&](TXEdytuj* e2) {
            e2->edit->SetText("ABC-12-999");  // exists: not to be overwritten
            test::WhenModal<TXEdytuj>([](TXEdytuj* e3) {
                e3->edit->SetText("ABC-12-998");
                e3->accept();
            });
            e2->accept();
        });
        e->accept();
    });
    // One answer for each box in order: the notice about the open estimate's symbol, then no to
    // overwriting. The third symbol is free and brings no box.
    prompter.answers = {mrOk, mrNie};
    test::ModalGuard straz;
    // ABC-12-998 typed in the last dialog comes back without its hyphens.
    EXPECT_EQ(okno->Czesci().Odpowiedniki.SymbolKopii(), "ABC12998");
    EXPECT_EQ(proponowany, "ABC-12-34A");
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text.rfind("To jest symbol otwartego kosztorysu !", 0), 0u);
    EXPECT_EQ(prompter.boxes[1].caption, "Potwierdź"_cp);
    EXPECT_EQ(prompter.boxes[1].text, "Kosztorys o tym symbolu już istnieje !\rCzy mam go pokryć ?"_cp);
}

}  // namespace
}  // namespace lurax
