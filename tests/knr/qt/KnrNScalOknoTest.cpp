// The composite elements window driven offscreen by keys against the reference service:
// browsing the levels down to the third level of items, the excavation catalogue, a new own
// element copied from a pattern, an item changed into its own copy, the row editor's rules,
// the coefficients, an excavation's quantities after its parameters, and the picker.
#include "KnrNormyFixture.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "estimate/ZadaniaPozycji.h"
#include "knr/qt/RejestracjaNScal.h"
#include "knr/qt/uKnrNScal.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "knr/qt/uKnrNScalWsp.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/LurGridEdit.h"

#include <QLabel>
#include <QTabBar>

namespace lurax {
namespace {

class KnrNScalOknoTest : public test::KnrNormyFixture {
protected:
    TKnrNScal* OtworzNScal(const std::string& symbol = {}, bool wykopy = false) {
        auto* f = TLurForm::Create<TKnrNScal>(host.get());
        f->SymbolWybrany = symbol;
        f->TrybWykopow = wykopy;
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Otwarty(); });
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
        return f;
    }
    static void Klucz(TKnrNScal* f, Qt::Key key, Qt::KeyboardModifiers mod = {}) {
        QWidget* w = f->Edycja() && f->editor->FieldEditor() ? f->editor->FieldEditor()
                     : PoziomListy(f->Poziom())              ? static_cast<QWidget*>(f->grid1)
                                                             : static_cast<QWidget*>(f->grid2);
        w->setFocus();
        QTest::keyClick(w, key, mod);
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
    }
    static void Symbol(TKnrNScal* f, const std::string& s) {
        f->edSymbol->setFocus();
        f->edSymbol->SetText(s);
        QTest::keyClick(f->edSymbol, Qt::Key_Return);
        f->DoczytajWszystko();
        QCoreApplication::processEvents();
    }
    static void Pole(TKnrNScal* f, const std::string& text) {
        QCoreApplication::processEvents();
        ASSERT_NE(f->editor->FieldEditor(), nullptr);
        f->editor->SetEditText(text);
        QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> Lista(TKnrNScal* f) {
        std::vector<std::string> s;
        for (int r = 0; r < f->grid1->RowCount(); ++r) s.push_back(f->grid1->Cells(0, r));
        return s;
    }
    static std::vector<std::string> Kolumna(TKnrNScal* f, int k) {
        std::vector<std::string> s;
        for (int r = 0; r < static_cast<int>(f->Wiersze().size()); ++r) s.push_back(f->WartoscKolumny(k, r));
        return s;
    }
    static int Wiersz(TKnrNScal* f, const std::string& numer) {
        for (int r = 0; r < static_cast<int>(f->Wiersze().size()); ++r)
            if (f->WartoscKolumny(0, r) == numer) return r;
        return -1;
    }
    std::vector<TWierszNS> Wlasne(const char* tabela, const char* symbol) {
        TMagazynNScalSerwis m;
        std::vector<TWierszNS> w;
        for (auto& r : m.WlasneOdPrefiksu(tabela, symbol)) w.push_back(r);
        return w;
    }
};

TEST_F(KnrNScalOknoTest, LevelsGoDownToTheThirdLevelOfItemsAndBack) {
    TKnrNScal* f = OtworzNScal();
    EXPECT_EQ(f->Poziom(), kNScKatalogi);
    EXPECT_EQ(f->Caption(), "ELEMENTY SCALONE - Wybór"_cp);
    const auto katalogi = Lista(f);
    for (auto& k : katalogi) fprintf(stderr, "KAT[%s]\n", k.c_str());
    for (auto& b : prompter.boxes) fprintf(stderr, "BOX[%s|%s]\n", b.caption.c_str(), b.text.c_str());
    ASSERT_NE(std::find(katalogi.begin(), katalogi.end(), "A301"), katalogi.end());
    f->grid1->SetRow(static_cast<int>(std::find(katalogi.begin(), katalogi.end(), "A301") - katalogi.begin()));
    for (int poziom : {kNScRozdzialy, kNScTablice, kNScElementyTablicy}) {
        Klucz(f, Qt::Key_Return);
        EXPECT_EQ(f->Poziom(), poziom);
    }
    EXPECT_EQ(Lista(f), (std::vector<std::string>{"A301-01-01-01-00", "A301-01-01-02-00"}));
    Klucz(f, Qt::Key_Return);
    ASSERT_EQ(f->Poziom(), kNScElement);
    EXPECT_EQ(f->Caption(), "ELEMENTY SCALONE - Aktualizacja");
    EXPECT_EQ(Kolumna(f, 1), (std::vector<std::string>{" ", " ", "A", "W", "R", "M", "S"}));
    EXPECT_EQ(f->WartoscKolumny(6, 0), "2,00000");
    std::string key;
    f->GetViewKey(key);
    EXPECT_EQ(key, "30000");
    // The catalogue element: Right shows the item's content read from its reference ...
    f->grid2->SetRow(Wiersz(f, "A003"));
    Klucz(f, Qt::Key_Right);
    ASSERT_EQ(f->Poziom(), kNScPoz1);
    EXPECT_EQ(f->tabs->tabText(5).toStdString(), "Poz. A003");
    EXPECT_EQ(Kolumna(f, 0), (std::vector<std::string>{"A001", "A002"}));
    // ... and the own copy two levels further.
    f->grid2->SetRow(1);
    Klucz(f, Qt::Key_Right);
    ASSERT_EQ(f->Poziom(), kNScPoz2);
    EXPECT_EQ(Kolumna(f, 1), (std::vector<std::string>{"M"}));
    EXPECT_EQ(f->WartoscKolumny(2, 0), "1510101");
    // A modified norm item shows its own inputs.
    Klucz(f, Qt::Key_Backspace);
    Klucz(f, Qt::Key_Backspace);
    ASSERT_EQ(f->Poziom(), kNScElement);
    EXPECT_EQ(f->WartoscKolumny(0, f->grid2->Row()), "A003");
    f->grid2->SetRow(Wiersz(f, "A002"));
    Klucz(f, Qt::Key_Right);
    ASSERT_EQ(f->Poziom(), kNScPoz1);
    EXPECT_FALSE(f->Pozycje());
    EXPECT_EQ(Kolumna(f, 0), (std::vector<std::string>{"R", "M"}));
    EXPECT_EQ(f->WartoscKolumny(4, 0), "3,00000");
    Klucz(f, Qt::Key_Escape);
    EXPECT_EQ(f->Poziom(), kNScElement);
    Klucz(f, Qt::Key_Escape);
    EXPECT_TRUE(f->edSymbol->hasFocus());
}

TEST_F(KnrNScalOknoTest, AStartWhoseListIsEmptyClimbsAndPlusStepsToTheNextElement) {
    // No tables in chapter 05: its (empty) list gives way to the chapters of A301.
    TKnrNScal* f = OtworzNScal("A301-05-01-01-00");
    EXPECT_EQ(f->Poziom(), kNScRozdzialy);
    EXPECT_EQ(Lista(f), (std::vector<std::string>{"A301-01"}));
    f->UstawPoziom(kNScElement, "A301-01-01-01-00");
    Klucz(f, Qt::Key_Plus);
    EXPECT_EQ(TrimRight(f->Symbol()), "A301-01-01-02-00");
    Klucz(f, Qt::Key_Minus);
    EXPECT_EQ(TrimRight(f->Symbol()), "A301-01-01-01-00");
}

TEST_F(KnrNScalOknoTest, TheExcavationCatalogueShowsOnlyA300AndStopsAtItsChapters) {
    TKnrNScal* f = OtworzNScal({}, true);
    EXPECT_EQ(f->Poziom(), kNScRozdzialy);
    EXPECT_EQ(f->Caption(), "ZENOLIKS WYKOPÓW - Wybór"_cp);
    std::string temat;
    f->GetHelpTopic(nullptr, temat);
    EXPECT_EQ(temat, "Nor,NorsWykopy");
    for (const std::string& s : Lista(f)) EXPECT_TRUE(s.starts_with("A300")) << s;
    Klucz(f, Qt::Key_Backspace);
    EXPECT_EQ(f->Poziom(), kNScRozdzialy);
    // A new own excavation from its pattern takes the header and the data; its quantities
    // are the pattern's formulas over that data, and follow a new depth from the dialog.
    Symbol(f, "A300-10-03-02-00");
    EXPECT_EQ(TrimRight(f->edSymbol->Text()), "A300-10-03-02-00+");
    ASSERT_TRUE(f->edSymbWz->isVisible());
    f->edSymbWz->SetText("A300-10-03-01-00");
    QTest::keyClick(f->edSymbWz, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Poziom(), kNScElement);
    ASSERT_TRUE(f->Wykop());
    EXPECT_EQ(Wlasne("NORS", "A30010030020+").size(), 1u);
    EXPECT_EQ(f->WartoscKolumny(6, Wiersz(f, "A002")), "3,00");
    // The parameters dialog, faked behind its request: it deepens the trench and goes on.
    TZadanieNorB widziane;
    TKlasaOkna k;
    k.Utworz = [&widziane](const TZadanieOkna& z) -> TLurForm* {
        const auto& d = std::any_cast<const TZadanieNorB&>(z.Dane);
        widziane.Symbol = d.Symbol;
        widziane.Blokady = d.Blokady;
        if (d.Cel && d.OnDalej) {
            d.Cel->setZmienna(TDaneNorB::kH, 2.25f);
            d.OnDalej(true, d.Symbol);
        }
        return nullptr;
    };
    WindowFactory().Zarejestruj("TKosztNorB", k);
    f->grid2->setFocus();
    f->btnParamWykClick();
    WindowFactory().Wyrejestruj("TKosztNorB");
    EXPECT_EQ(TrimRight(widziane.Symbol), "A300-10-03-02-00+");
    EXPECT_EQ(widziane.Blokady, 1);
    EXPECT_EQ(f->WartoscKolumny(6, Wiersz(f, "A002")), "4,50");
    EXPECT_TRUE(f->edSymbol->isEnabled());
    // An invalid excavation symbol stays in the field with its reason.
    Symbol(f, "A300-10-09-05-01");
    EXPECT_TRUE(f->edSymbol->hasFocus());
    EXPECT_FALSE(f->edSymbWz->isVisible());
}

TEST_F(KnrNScalOknoTest, ANewElementGetsThePlusAndItsContentFromThePattern) {
    TKnrNScal* f = OtworzNScal("A301-01-01-01-00");
    Symbol(f, "A301-01-01-05-00");
    EXPECT_EQ(TrimRight(f->edSymbol->Text()), "A301-01-01-05-00+");
    ASSERT_TRUE(f->edSymbWz->isVisible());
    EXPECT_FALSE(f->lblInfoNowy->isVisible());
    // Back from the pattern the symbol still names no element: the creation hint says so.
    QTest::keyClick(f->edSymbWz, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->edSymbol->hasFocus());
    EXPECT_TRUE(f->lblInfoNowy->isVisible());
    EXPECT_EQ(f->hb->TextCenter(), "Wpisz symbol nowego elementu,  ENTER - Dalej");
    QTest::keyClick(f->edSymbol, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->edSymbWz->isVisible());
    EXPECT_FALSE(f->lblInfoNowy->isVisible());
    f->edSymbWz->SetText("A301-01-01-02-00");
    QTest::keyClick(f->edSymbWz, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Poziom(), kNScElement);
    EXPECT_EQ(Kolumna(f, 1), (std::vector<std::string>{"R", "M"}));
    EXPECT_EQ(Wlasne("NORS", "A30101010050+").size(), 2u);
    std::string jm, nazwa;
    ASSERT_TRUE(f->Magazyn().Nazwa("A30101010050+", jm, nazwa));
    EXPECT_EQ(nazwa, "Przykanalik");

    // An item changed into its own copy: the question, then its content under its key.
    f->grid2->SetRow(0);
    Klucz(f, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    Klucz(f, Qt::Key_Escape);
    EXPECT_FALSE(f->Edycja());
}

TEST_F(KnrNScalOknoTest, TheEditorNumbersChecksAndFillsTheRow) {
    TKnrNScal* f = OtworzNScal("A301-01-01-01-00");
    Symbol(f, "A301-01-01-06-00");
    f->edSymbWz->SetText("A301-01-01-02-00");
    QTest::keyClick(f->edSymbWz, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Poziom(), kNScElement);
    f->grid2->setFocus();
    f->grid2->SetRow(1);
    // Adding after the last row proposes the next number.
    Klucz(f, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->WartosciPol()[kPozNumer], "A003");
    Pole(f, "A003");
    // Kind R fills symbol, name and unit.
    Pole(f, "R");
    EXPECT_EQ(f->editor->WartosciPol()[kPozSymbol], "999");
    EXPECT_EQ(f->editor->WartosciPol()[kPozNazwa], "Robotnik budowlany");
    EXPECT_EQ(f->editor->WartosciPol()[kPozJm], "149");
    Klucz(f, Qt::Key_Escape);
    ASSERT_FALSE(f->Edycja());

    // The element's own symbol, and a cycle through another element, are refused.
    f->grid2->SetRow(0);
    Klucz(f, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Pole(f, "A010");
    Pole(f, "A");
    Pole(f, "A301-01-01-06-00+");
    EXPECT_EQ(f->editor->ActiveField, kPozSymbol);
    // A blank symbol makes an own item marked "M".
    Pole(f, "");
    EXPECT_EQ(f->editor->WartosciPol()[kPozZnak], "M");
    Klucz(f, Qt::Key_Escape);

    // A number that exists already jumps to its row.
    f->grid2->SetRow(0);
    Klucz(f, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Pole(f, "A002");
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(f->WartoscKolumny(0, f->grid2->Row()), "A002");
}

TEST_F(KnrNScalOknoTest, CoefficientsStoredAsZeroShowAsOne) {
    TKnrNScal* f = OtworzNScal("A301-01-01-01-00");
    f->UstawPoziom(kNScElement, "A301-01-01-01-00");
    f->grid2->setFocus();
    f->grid2->SetRow(Wiersz(f, "A001"));
    Klucz(f, Qt::Key_F9);
    TKnrNScalWsp* d = nullptr;
    for (QWidget* o : QApplication::allWidgets())
        if (auto* w = dynamic_cast<TKnrNScalWsp*>(o)) d = w;
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double>(d->edR->Liczba()), 1.2);
    EXPECT_DOUBLE_EQ(static_cast<double>(d->edM->Liczba()), 1.0);
    // A catalogue element shows them only.
    EXPECT_FALSE(d->edR->isEnabled());
    d->close();
}

TEST_F(KnrNScalOknoTest, APickerHandsTheChosenElementBack) {
    RejestrujOknaElementowScalonych();
    std::vector<std::string> wybrane;
    TZadanieOkna z("Wybor", "A301-01-01-02-00");
    z.PoWyborze = [&](const std::vector<std::string>& p) { wybrane = p; };
    auto* f = static_cast<TKnrNScal*>(WindowFactory().Klasa("TKnrNScal")->Utworz(z));
    host->ActivateChild(f);
    Czekaj([f] { return f->Otwarty(); });
    f->DoczytajWszystko();
    EXPECT_EQ(f->Poziom(), kNScElementyTablicy);
    f->grid1->setFocus();
    f->grid1->SetRow(1);
    QTest::keyClick(f->grid1, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(wybrane, (std::vector<std::string>{"A301-01-01-02-00", "Przykanalik", "060"}));
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(KnrNScalOknoTest, TheKeyButtonsDoNotOverlap) {
    RejestrujOknaOpisow();
    TKnrNScal* f = OtworzNScal("A301-01-01-01-00");
    ASSERT_FALSE(f->bOpis->isHidden());
    for (bool tresc : {false, true}) {
        if (tresc) Klucz(f, Qt::Key_Return);
        std::vector<TLurBtn*> widoczne;
        for (TLurBtn* b : f->bWybor->parentWidget()->findChildren<TLurBtn*>())
            if (!b->isHidden()) widoczne.push_back(b);
        for (std::size_t i = 0; i < widoczne.size(); ++i)
            for (std::size_t j = i + 1; j < widoczne.size(); ++j)
                EXPECT_FALSE(widoczne[i]->geometry().intersects(widoczne[j]->geometry()))
                    << widoczne[i]->Opis() << " / " << widoczne[j]->Opis();
    }
    WindowFactory().Wyrejestruj("TKnrOpisy2");
    WindowFactory().Wyrejestruj("TKnrOpisy");
    WindowFactory().Wyrejestruj("TKnrOpisyTab");
}

TEST_F(KnrNScalOknoTest, TypingASymbolMovesToTheElementAndKeepsTheField) {
    TKnrNScal* f = OtworzNScal();
    f->edSymbol->setFocus();
    f->edSymbol->SelectAll();
    QTest::keyClicks(f->edSymbol, "A30101010200");
    f->DoczytajWszystko();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Poziom(), kNScElement);
    EXPECT_EQ(TrimRight(f->Symbol()), "A301-01-01-02-00");
    EXPECT_FALSE(f->Wiersze().empty());
    EXPECT_TRUE(f->edSymbol->hasFocus());
    EXPECT_EQ(TrimRight(f->edSymbol->Text()), "A301-01-01-02-00");
    // Enter then gives the keyboard to the element's items.
    QTest::keyClick(f->edSymbol, Qt::Key_Return);
    EXPECT_TRUE(f->grid2->hasFocus());
}

TEST_F(KnrNScalOknoTest, AnItemMarkedModifiedGetsItsCopyAndLosesItWithTheRow) {
    TKnrNScal* f = OtworzNScal("A301-01-01-01-00");
    Symbol(f, "A301-01-01-07-00");
    f->edSymbWz->SetText("A301-01-01-01-00");
    QTest::keyClick(f->edSymbWz, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Poziom(), kNScElement);
    // The whole pattern came, its own copies three levels deep with it.
    EXPECT_EQ(Wlasne("NORS", "A30101010070+").size(), 10u);
    EXPECT_EQ(Wlasne("NORSM", "A30101010070+").size(), 2u);
    // The norm item shows its norm's inputs; changing them first asks for the copy.
    f->grid2->setFocus();
    f->grid2->SetRow(Wiersz(f, "A001"));
    Klucz(f, Qt::Key_Right);
    ASSERT_EQ(f->Poziom(), kNScPoz1);
    EXPECT_FALSE(f->Zmodyfikowany());
    prompter.answers = {mrOk};
    Klucz(f, Qt::Key_F7);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Potwierdź modyfikację pozycji"_cp);
    EXPECT_TRUE(f->Zmodyfikowany());
    ASSERT_TRUE(f->Edycja());
    Klucz(f, Qt::Key_Escape);
    std::size_t naklady = 0;
    for (const auto& r : Wlasne("NORSM", "A30101010070+")) naklady += lurax::Pole(r, "LP1") == "A001";
    EXPECT_GT(naklady, 0u);
    // Deleting the marked row asks with the extra line and takes its copy too.
    Klucz(f, Qt::Key_Backspace);
    ASSERT_EQ(f->Poziom(), kNScElement);
    f->grid2->SetRow(Wiersz(f, "A001"));
    EXPECT_EQ(f->WartoscKolumny(3, f->grid2->Row()), "M");
    prompter.answers = {mrTak};
    Klucz(f, Qt::Key_F8);
    EXPECT_NE(prompter.boxes.back().text.find("(razem ze zmodyfikowaną zawartością)"_cp), std::string::npos);
    EXPECT_EQ(Wiersz(f, "A001"), -1);
    for (const auto& r : Wlasne("NORSM", "A30101010070+")) EXPECT_NE(lurax::Pole(r, "LP1"), "A001");
}

TEST_F(KnrNScalOknoTest, TheMakersElementsStayAsTheyAre) {
    TKnrNScal* f = OtworzNScal("A301-01-01-01-00");
    f->UstawPoziom(kNScElement, "A301-01-01-01-00");
    f->grid2->setFocus();
    // Outside the update mode nothing of a catalogue element can be edited.
    EXPECT_FALSE(f->bPopraw->isEnabled());
    Klucz(f, Qt::Key_F7);
    EXPECT_FALSE(f->Edycja());
    // The table's name in the names panel: an empty one is refused, the maker's stays.
    TLurEdit* tabela = f->edGrupy[2];
    ASSERT_TRUE(tabela->isVisible());
    tabela->setFocus();
    tabela->SetText("");
    QTest::keyClick(tabela, Qt::Key_Return);
    EXPECT_TRUE(tabela->hasFocus());
    tabela->SetText("Inna nazwa");
    QTest::keyClick(tabela, Qt::Key_Return);
    QCoreApplication::processEvents();
    std::string jm, nazwa;
    ASSERT_TRUE(f->Magazyn().Nazwa("A3010101", jm, nazwa));
    EXPECT_EQ(nazwa, "Kanały z rur"_cp);
    f->grid2->setFocus();
    // In the update mode a write is refused by the store, and the element keeps its rows.
    f->PrzelaczAktualizacje();
    EXPECT_TRUE(f->lblAktualizacja->isVisible());
    f->grid2->SetRow(Wiersz(f, "A005"));
    prompter.answers = {mrTak};
    Klucz(f, Qt::Key_F8);
    EXPECT_EQ(Wiersz(f, "A005"), 4);
}

}  // namespace
}  // namespace lurax
