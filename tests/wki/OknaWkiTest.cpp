// The table windows driven by keys offscreen: the choice panel and new tables, the grid with
// its row editor, deleting, expanding, closing questions.
#include "WkiTestSupport.h"

#include "catalogs/KnrOpis.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryInne.h"
#include "catalogs/zbioryInne2.h"
#include "core/Classes.h"
#include "core/Katalogi.h"
#include "core/ext_Tekst.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "ui/vcl/VclText.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurLiczba.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/UkladOkna.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "wki/qt/uWkiInw.h"
#include "wki/qt/uWkiNazwy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace lurax {
namespace {

using test::Pytania;

namespace fs = std::filesystem;

class OknaWki : public ::testing::Test {
protected:
    void SetUp() override {
        KatalogWKI = dir.Path() + "/";
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override {
        for (TLurForm* f : okna_)
            if (f) delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KatalogWKI.clear();
        TWki::Uslugi() = {};
    }
    template <class T>
    T* Otworz() {
        T* f = TLurForm::Create<T>(&host);
        okna_.push_back(f);
        f->PokazWybor();
        f->show();
        host.ActivateChild(f);
        Przetworz();
        return f;
    }
    static void Przetworz() {
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static void Klawisz(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), m);
        Przetworz();
    }
    static void Wpisz(const std::string& tekst) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(tekst.c_str()));
        Przetworz();
    }
    // Saves a table of the kind with rows given as LP texts (nested by "."), no header.
    template <class T>
    void Zapisz(const std::string& symbol, const std::function<void(T&)>& wypelnij = {}) {
        T t;
        t.Otworz(true, KatalogWKI + symbol + "." + t.Rozszerzenie());
        if (wypelnij) wypelnij(t);
        t.setNazwa("Inwestycja " + symbol);
        t.Zamknij(true);
    }
    TWkiNazwy* Nazwy(TWki* w) { return dynamic_cast<TWkiNazwy*>(w->SubForm()); }

    test::TempDir dir;
    TTestHost host{QSize(1000, 700)};
    std::vector<QPointer<TLurForm>> okna_;
};

// ---------------------------------------------------------------- choice panel

TEST_F(OknaWki, EmptyFolderGoesToNewTableModeAndEscCloses) {
    auto* f = Otworz<TWkiInw>();
    QPointer<TWkiInw> okno(f);
    EXPECT_TRUE(f->NowaTabela);
    EXPECT_EQ(f->Caption(), "Wartość Kosztorysowa Inwestycji - NOWY"_cp);
    EXPECT_EQ(f->gridWybor->Cells(1, 0), "- brak zapisanych plików -"_cp);
    EXPECT_EQ(QApplication::focusWidget(), f->edNowySymbol);
    Klawisz(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull());
}

TEST_F(OknaWki, NewSymbolRules) {
    const struct {
        const char* symbol;
        const char* plik;  // the file made, empty: refused
    } przypadki[] = {
        {"ABC-", "ABC"}, {"ABC", "ABC"}, {"ABC-12", "ABC-12"}, {"AB", ""}, {"A C", ""}, {"ABC-1X", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.symbol);
        auto* f = Otworz<TWkiPkrb>();
        ASSERT_TRUE(f->NowaTabela);
        f->edNowySymbol->SetEditMask("");
        f->edNowySymbol->SetText(p.symbol);
        f->hb->OnAccept(nullptr);
        Przetworz();
        TWkiNazwy* d = Nazwy(f);
        EXPECT_EQ(d != nullptr, *p.plik != 0);
        if (d) {
            EXPECT_TRUE(fs::exists(KatalogWKI + p.plik + ".KRB"));
            d->close();  // cancelled: the new file goes
            Przetworz();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(fs::exists(KatalogWKI + p.plik + ".KRB"));
            EXPECT_TRUE(f->pWybor->isVisible());
        }
        delete f;
    }
}

// A letter typed at a digit place of a new table's symbol is refused in words beside the
// field, as in a new estimate's symbol; the place still takes a digit afterwards.
TEST_F(OknaWki, ALetterAtADigitPlaceOfTheNewSymbolIsRefusedInWords) {
    auto* f = Otworz<TWkiInw>();
    ASSERT_EQ(QApplication::focusWidget(), f->edNowySymbol);
    QTest::keyClicks(f->edNowySymbol, "ABC-1");
    EXPECT_EQ(f->edNowySymbol->CurrentPopup(), nullptr);
    QTest::keyClicks(f->edNowySymbol, "X");
    ASSERT_NE(f->edNowySymbol->CurrentPopup(), nullptr);
    EXPECT_EQ(f->edNowySymbol->CurrentPopup()->Lines(), std::vector<std::string>{OdmowaCyfrySymbolu()});
    QTest::keyClicks(f->edNowySymbol, "2");
    EXPECT_EQ(f->edNowySymbol->Text(), "ABC-12");
}

TEST_F(OknaWki, NoTableWithoutTheAccountsFolder) {
    auto* f = Otworz<TWkiInw>();
    KatalogWKI.clear();
    f->edNowySymbol->SetText("ABC");
    EXPECT_THROW(f->hb->OnAccept(nullptr), ESafeException);
    EXPECT_EQ(Nazwy(f), nullptr);
    EXPECT_FALSE(fs::exists("ABC.WKI"));
}

TEST_F(OknaWki, TitleDataAcceptedShowsTheNewTableAndKeepsItsFile) {
    Pytania pytania;
    auto* f = Otworz<TWkiInw>();
    QTest::keyClicks(f->edNowySymbol, "KOS");
    f->rbNowyTrybQuanbel->setChecked(true);
    f->hb->OnAccept(nullptr);
    Przetworz();
    TWkiNazwy* d = Nazwy(f);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Caption(), "WKI KOS - NAZWY");
    d->edNazwa->SetText("Szkoła"_cp);
    d->edCPVsymbol->SetText("45214200-2");
    d->edCPVnazwa->SetText("Roboty budowlane");
    d->edCPVsymbol->setFocus();
    QTest::keyClick(d->edCPVsymbol, Qt::Key_Delete);  // Del empties the code and its name
    EXPECT_EQ(d->edCPVsymbol->Text(), "");
    EXPECT_EQ(d->edCPVnazwa->Text(), "");
    d->hb->OnAccept(nullptr);
    Przetworz();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(f->pTabela->isVisible());
    EXPECT_EQ(f->Tabela->Nazwa(), "Szkoła"_cp);
    // The title data again, accepted unchanged: the table stays unmodified.
    f->Tabela->Zapisz();
    Klawisz(Qt::Key_F12);
    ASSERT_TRUE(Nazwy(f));
    EXPECT_EQ(Nazwy(f)->edNazwa->Text(), "Szkoła"_cp);
    Nazwy(f)->hb->OnAccept(nullptr);
    Przetworz();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f->Tabela->Zmieniona());
    EXPECT_TRUE(fs::exists(KatalogWKI + "KOS.WKI"));
    // F11's column dialog would keep none of its marks: its button stays off and the key
    // opens nothing, while the title data's F12 beside it is on.
    EXPECT_FALSE(f->bTabKolumny->isEnabled());
    EXPECT_TRUE(f->bTabNazwy->isEnabled());
    Klawisz(Qt::Key_F11);
    EXPECT_EQ(dynamic_cast<TWkiEdKol*>(f->SubForm()), nullptr);
    // The model layout: six rows; the cursor stands on row "3".
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 6);
    ASSERT_TRUE(f->BiezacyWiersz());
    EXPECT_EQ(f->BiezacyWiersz()->Tekst(0), "3");
    EXPECT_EQ(f->Caption(), "WKI KOS: Szkoła"_cp);
    // Closing a new table with Nie deletes it and shows the choice list again.
    pytania.odpowiedzi = {mrNie};
    f->close();
    Przetworz();
    ASSERT_EQ(pytania.pytania.size(), 1u);
    EXPECT_EQ(pytania.pytania[0], "Zamykanie pliku|"_cp + "Czy zapisać ten nowy plik ?"_cp);
    EXPECT_FALSE(fs::exists(KatalogWKI + "KOS.WKI"));
    EXPECT_TRUE(f->pWybor->isVisible());
    EXPECT_TRUE(f->NowaTabela);  // no files left: straight back to a new table
}

// A user types the name, Enter, the CPV code, Enter, ... as on paper: Enter goes on to the
// next field, and only the last location line accepts.
TEST_F(OknaWki, TitleDataEnterStepsThroughTheFieldsAndTheLastLineAccepts) {
    auto* f = Otworz<TWkiInw>();
    QTest::keyClicks(f->edNowySymbol, "KOS");
    f->hb->OnAccept(nullptr);
    Przetworz();
    QPointer<TWkiNazwy> d = Nazwy(f);
    ASSERT_TRUE(d);
    ASSERT_EQ(QApplication::focusWidget(), d->edNazwa);
    Wpisz("Szkola");
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(QApplication::focusWidget(), d->edNazwa);
    EXPECT_TRUE(d->pNazwy->isAncestorOf(QApplication::focusWidget()));
    // The fields without the keyboard take the panel's colour, so only their frame shows them.
    for (TLurEdit* e : {d->edCPVsymbol, d->edCPVnazwa, d->edNazwa, d->edLokaliz1, d->edLokaliz2})
        EXPECT_TRUE(e->hasFrame()) << e->x() << "," << e->y();
    d->edLokaliz1->setFocus();
    Przetworz();
    Wpisz("Lesna 1");
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(d);
    EXPECT_EQ(QApplication::focusWidget(), d->edLokaliz2);
    Wpisz("Krakow");
    Klawisz(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    ASSERT_TRUE(f->pTabela->isVisible());
    EXPECT_EQ(f->Tabela->Nazwa(), "Szkola");
    EXPECT_EQ(f->Tabela->Lokalizacja(), "Lesna 1");
    EXPECT_EQ(f->Tabela->Lokalizacja2(), "Krakow");
}

// Alt+A accepts the title data; the main window's "&Administracja" menu stays shut.
TEST_F(OknaWki, TitleDataAltAAcceptsBeforeTheMainMenu) {
    auto* menu = new QMenuBar(&host);
    int otwarte = 0;
    QObject::connect(menu->addMenu("&Administracja"), &QMenu::aboutToShow, [&otwarte] { ++otwarte; });
    menu->show();
    auto* f = Otworz<TWkiInw>();
    QTest::keyClicks(f->edNowySymbol, "KOS");
    f->hb->OnAccept(nullptr);
    Przetworz();
    QPointer<TWkiNazwy> d = Nazwy(f);
    ASSERT_TRUE(d);
    Wpisz("Szkola");
    Klawisz(Qt::Key_A, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(otwarte, 0);
    EXPECT_EQ(f->Tabela->Nazwa(), "Szkola");
}

TEST_F(OknaWki, NewTableFromABuildingOfTheDictionary) {
    fs::create_directories(dir / "dane");
    KatalogDanych = dir / "dane/";
    {
        TSlownikDBF s;
        s.UtworzZbior();
        s.Aktywuj();
        for (const auto& [sym, naz] :
             {std::pair{"ABC A", "Szkoła w Lesie"_cp}, {"ABC B", "Kraków\r\nul. Długa 1"_cp}, {"XY", "inny"}}) {
            s.Append();
            s.UstawPoleStr(TSlownikDBF::SYM, sym);
            s.UstawPoleStr(TSlownikDBF::NAZ, naz);
            s.Post();
        }
    }
    auto* f = Otworz<TWkiInw>();
    ASSERT_TRUE(f->NowaTabela);
    ASSERT_EQ(f->gridWybBud->RowCount(), 1);
    EXPECT_EQ(f->gridWybBud->Cells(0, 0), "ABC");
    // A digit typed after the first part becomes its dash and the digit.
    f->edNowySymbol->setFocus();
    QTest::keyClicks(f->edNowySymbol, "ABC1");
    EXPECT_EQ(Trim(f->edNowySymbol->Text()), "ABC-1");
    f->edNowySymBud->SetText("ABC");
    f->hb->OnAccept(nullptr);
    Przetworz();
    ASSERT_TRUE(Nazwy(f));
    EXPECT_EQ(f->Tabela->Symbol(), "ABC-1");
    EXPECT_EQ(f->Tabela->Nazwa(), "Szkoła w Lesie"_cp);
    EXPECT_EQ(f->Tabela->Lokalizacja(), "Kraków"_cp);
    EXPECT_EQ(f->Tabela->Lokalizacja2(), "ul. Długa 1"_cp);
    EXPECT_EQ(f->Tabela->Budowa(), "ABC");
    KatalogDanych.clear();
}

TEST_F(OknaWki, EnterOpensAndTheCloseQuestionDecides) {
    Pytania pytania;
    Zapisz<TWkiTabPkrb>("BUD-1");
    Zapisz<TWkiTabPkrb>("ABC");
    auto* f = Otworz<TWkiPkrb>();
    EXPECT_FALSE(f->NowaTabela);
    EXPECT_EQ(f->Caption(), "Planowanie Kosztów Robót Budowlanych - WYBÓR"_cp);
    ASSERT_EQ(f->gridWybor->RowCount(), 2);
    EXPECT_EQ(f->gridWybor->Cells(0, 0), "ABC");  // sorted by path
    EXPECT_EQ(f->gridWybor->Cells(0, 1), "BUD-1");
    EXPECT_TRUE(f->bWybWejdz->isEnabled());
    EXPECT_FALSE(f->bWybOst->isEnabled());
    f->gridWybor->SetRow(1);
    f->gridWybor->setFocus();
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->pTabela->isVisible());
    EXPECT_EQ(f->Tabela->Symbol(), "BUD-1");
    EXPECT_FALSE(f->editor->isVisible());
    EXPECT_EQ(f->hb->TextCenter(), "F7 - Dodaj");
    Klawisz(Qt::Key_F7);
    EXPECT_TRUE(f->editor->isVisible());
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 1);
    Klawisz(Qt::Key_Escape);  // the new row goes
    EXPECT_FALSE(f->editor->isVisible());
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 0);
    f->Tabela->setNazwa("Zmieniona");
    // Anuluj keeps the window and the table; Tak saves and goes back to the list.
    pytania.odpowiedzi = {mrAnuluj, mrTak};
    f->close();
    Przetworz();
    EXPECT_TRUE(f->pTabela->isVisible());
    EXPECT_EQ(pytania.pytania.back(), "Zamykanie pliku|"_cp + "Czy zapisać zmiany w pliku ?"_cp);
    EXPECT_EQ(pytania.przyciski.back(), mbTak | mbNie | mbAnuluj);
    f->close();
    Przetworz();
    EXPECT_TRUE(f->pWybor->isVisible());
    EXPECT_EQ(f->gridWybor->Cells(1, 1), "Zmieniona");
    // Reopened, the table is as saved, and an unchanged table closes without a question.
    f->gridWybor->SetRow(1);
    f->gridWybor->setFocus();
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->pTabela->isVisible());
    EXPECT_EQ(f->Tabela->Nazwa(), "Zmieniona");
    const std::size_t pytan = pytania.pytania.size();
    f->close();
    Przetworz();
    EXPECT_EQ(pytania.pytania.size(), pytan);
    EXPECT_TRUE(f->pWybor->isVisible());
    // A table open elsewhere is refused and the list stays.
    {
        TWkiTabPkrb inny;
        inny.Otworz(false, KatalogWKI + "ABC.KRB");
        EXPECT_THROW(f->OtworzTabele("ABC"), ESafeException);
        EXPECT_TRUE(f->pWybor->isVisible());
    }
    // A damaged file is let go unsaved: the file keeps what it held.
    const std::string zly = "<tabela><kolumna typ=\"lp\" szer=\"x\"/></tabela>";
    std::ofstream(KatalogWKI + "ABC.KRB", std::ios::binary | std::ios::trunc) << zly;
    EXPECT_ANY_THROW(f->OtworzTabele("ABC"));
    EXPECT_TRUE(f->pWybor->isVisible());
    EXPECT_FALSE(f->Tabela->Otwarta());
    std::ifstream in(KatalogWKI + "ABC.KRB", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), zly);
}

TEST_F(OknaWki, HintsFollowTheFocusedControl) {
    Zapisz<TWkiTabInw>("ABC");
    auto* f = Otworz<TWkiInw>();
    f->gridWybor->setFocus();
    Przetworz();
    f->UstawHinty();
    EXPECT_EQ(f->hb->TextCenter(), "ENTER - Wybór"_cp);
    Klawisz(Qt::Key_N);
    ASSERT_TRUE(f->NowaTabela);
    EXPECT_EQ(f->hb->TextCenter(), "Podaj co najmniej 3-znakowy symbol inwestycji"_cp);
    f->edNowySymBud->setFocus();
    Przetworz();
    EXPECT_EQ(f->hb->TextCenter(), "Podaj ewentualny symbol budowy,   ENTER - Dalej");
    // Esc leaves new-table mode while the list has files.
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(f->NowaTabela);
    EXPECT_TRUE(f->pWybor->isVisible());
}

TEST_F(OknaWki, FileDeletionAsksOverARedRow) {
    Pytania pytania;
    Zapisz<TWkiTabInw>("ABC");
    Zapisz<TWkiTabInw>("XYZ");
    auto* f = Otworz<TWkiInw>();
    f->gridWybor->SetRow(1);
    f->gridWybor->setFocus();
    TColor wTrakcie = 0;
    pytania.wTrakcie = [&] { wTrakcie = f->gridWybor->SelColor(); };
    pytania.odpowiedzi = {mrNie, mrTak};
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(wTrakcie, clRed);
    EXPECT_NE(f->gridWybor->SelColor(), clRed);
    EXPECT_EQ(pytania.pytania[0], "Potwierdź|"_cp + "Czy na pewno usunąć plik XYZ.WKI ?"_cp);
    EXPECT_TRUE(fs::exists(KatalogWKI + "XYZ.WKI"));
    Klawisz(Qt::Key_F8);
    EXPECT_FALSE(fs::exists(KatalogWKI + "XYZ.WKI"));
    EXPECT_EQ(f->gridWybor->RowCount(), 1);
}

// ---------------------------------------------------------------- grid

class SiatkaWki : public OknaWki {
protected:
    // An investment value table in the regulation layout (rows "1" to "7"); row "1" gets a
    // sub-row with a sub-row of its own.
    TWkiInw* Tabela(bool drzewo) {
        Zapisz<TWkiTabInw>("INW", [drzewo](TWkiTabInw& t) {
            if (!drzewo) return;
            TWkiWiersz& pod = t.Wiersze.Wiersz(0).Podwiersze().Dodaj();
            pod.Podwiersze().Dodaj();
        });
        auto* f = Otworz<TWkiInw>();
        f->OtworzTabele("INW");
        Przetworz();
        f->gridTabela->setFocus();
        Przetworz();
        return f;
    }
    static std::string Lp(TWkiWiersz* w) { return w ? w->Tekst(0) : std::string("-"); }
};

TEST_F(SiatkaWki, F7OnAnEmptyTopLevelRowAsksTheKindOfRow) {
    Pytania pytania;
    auto* f = Tabela(false);
    ASSERT_EQ(f->LiczbaWierszySiatki(), 8);  // seven rows and the sum row
    f->gridTabela->SetRow(2);
    pytania.odpowiedzi = {mrAnuluj};
    Klawisz(Qt::Key_F7);
    ASSERT_EQ(pytania.pytania.size(), 1u);
    EXPECT_EQ(pytania.pytania[0],
              "Rodzaj nowego wiersza|"_cp + "Czy chcesz dopisywać składniki\rwewnątrz tego wiersza ?"_cp);
    EXPECT_FALSE(f->editor->isVisible());
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 7);

    // Tak: a sub-row of row "3", opened in the editor.
    pytania.odpowiedzi = {mrTak};
    Klawisz(Qt::Key_F7);
    ASSERT_TRUE(f->editor->isVisible());
    TWkiWiersz& trzeci = f->Tabela->Wiersze.Wiersz(2);
    ASSERT_EQ(trzeci.Podwiersze().Count(), 1);
    EXPECT_EQ(f->BiezacyWiersz(), &trzeci.Podwiersze().Wiersz(0));
    EXPECT_EQ(f->hb->TextCancel(), "Anuluj");
    EXPECT_EQ(f->hb->TextAccept(), "");

    // Accepting the empty new row (Enter through its fields) starts a sub-row of it.
    for (int i = 0; i < 8 && f->BiezacyWiersz() == &trzeci.Podwiersze().Wiersz(0); ++i) Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->editor->isVisible());
    TWkiWiersz& pierwszy = trzeci.Podwiersze().Wiersz(0);
    ASSERT_EQ(pierwszy.Podwiersze().Count(), 1);
    EXPECT_EQ(f->BiezacyWiersz(), &pierwszy.Podwiersze().Wiersz(0));
    Klawisz(Qt::Key_Escape);  // that new row goes, the cursor returns to its parent
    EXPECT_FALSE(f->editor->isVisible());
    EXPECT_EQ(pierwszy.Podwiersze().Count(), 0);
    EXPECT_EQ(f->BiezacyWiersz(), &pierwszy);

    // F7 on a sub-row adds a sibling copy; a value accepted starts a further sibling.
    Klawisz(Qt::Key_F7);
    ASSERT_TRUE(f->editor->isVisible());
    ASSERT_EQ(trzeci.Podwiersze().Count(), 2);
    TWkiWiersz* drugi = &trzeci.Podwiersze().Wiersz(1);
    EXPECT_EQ(drugi->Tekst(0), "2");
    while (f->editor->isVisible() && f->editor->ActiveField < 5) Klawisz(Qt::Key_Tab);
    ASSERT_EQ(f->editor->ActiveField, 5);  // the value field
    Wpisz("12");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(drugi->Tekst(5), "12000,0");
    ASSERT_EQ(trzeci.Podwiersze().Count(), 3);
    EXPECT_TRUE(f->editor->isVisible());
    EXPECT_EQ(f->BiezacyWiersz(), &trzeci.Podwiersze().Wiersz(2));
    Klawisz(Qt::Key_Escape);
    EXPECT_EQ(f->BiezacyWiersz(), drugi);
    EXPECT_TRUE(f->Tabela->Zmieniona());
}

// F7 on row "3" of the run 1..7, answered as a further row: the copy is offered the first
// number that no row holds, and Enter through it keeps it (its neighbour's "4" was refused).
TEST_F(SiatkaWki, F7InTheMiddleOfTheRunOffersAFreeNumber) {
    Pytania pytania;
    auto* f = Tabela(false);
    f->gridTabela->SetRow(2);
    pytania.odpowiedzi = {mrNie};
    Klawisz(Qt::Key_F7);
    ASSERT_TRUE(f->editor->isVisible());
    TWkiWiersz* kopia = f->BiezacyWiersz();
    ASSERT_TRUE(kopia);
    EXPECT_EQ(f->Tabela->Wiersze.Indeks(*kopia), 3);
    EXPECT_EQ(kopia->TekstEdycji(0), "8");
    for (int i = 0; i < 8 && f->BiezacyWiersz() == kopia; ++i) Klawisz(Qt::Key_Return);
    EXPECT_NE(f->BiezacyWiersz(), kopia) << "the row editor kept the copy";
    Klawisz(Qt::Key_Escape);  // the row started after it goes
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 8);
    const int i = f->Tabela->Wiersze.ZnajdzLp("8");
    ASSERT_GE(i, 0);
    EXPECT_EQ(&f->Tabela->Wiersze.Wiersz(i), kopia);
}

// The indicator column holds whole zloty: "1234,56" typed there is refused with a word and
// never stored as 123456.
TEST_F(SiatkaWki, ADecimalCommaInThePriceIsRefusedNotMultiplied) {
    auto* f = Tabela(false);
    f->gridTabela->SetRow(2);
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->editor->isVisible());
    while (f->editor->ActiveField < 3) Klawisz(Qt::Key_Tab);
    Wpisz("2");
    Klawisz(Qt::Key_Return);
    ASSERT_EQ(f->editor->ActiveField, 4);  // the indicator (price) field
    Wpisz("1234,");
    auto* pole = dynamic_cast<TLurLiczba*>(QApplication::focusWidget());
    ASSERT_TRUE(pole);
    ASSERT_TRUE(pole->CurrentPopup());
    EXPECT_EQ(pole->CurrentPopup()->Lines().front(), "Przecinek niedozwolony w tym miejscu");
    Wpisz("56");  // the decimals the column cannot hold
    Klawisz(Qt::Key_Return);
    TWkiWiersz* w = f->BiezacyWiersz();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Edytor() ? w->TekstEdycji(4) : w->Tekst(4), "1234");
}

TEST_F(SiatkaWki, ExpandAllOpensALevelAtATimeThenClosesAll) {
    auto* f = Tabela(true);
    TWkiWiersz& a = f->Tabela->Wiersze.Wiersz(0);
    TWkiWiersz& a1 = a.Podwiersze().Wiersz(0);
    EXPECT_EQ(f->LiczbaWierszySiatki(), 8);
    f->bTabRozwin->PerformClick();
    EXPECT_TRUE(a.Rozwiniety());
    EXPECT_FALSE(a1.Rozwiniety());
    EXPECT_EQ(f->LiczbaWierszySiatki(), 9);
    f->bTabRozwin->PerformClick();
    EXPECT_TRUE(a1.Rozwiniety());
    EXPECT_EQ(f->LiczbaWierszySiatki(), 10);
    f->gridTabela->SetRow(2);  // the deepest row
    f->bTabRozwin->PerformClick();
    EXPECT_FALSE(a.Rozwiniety());
    EXPECT_FALSE(a1.Rozwiniety());
    EXPECT_EQ(f->LiczbaWierszySiatki(), 8);
    EXPECT_EQ(f->BiezacyWiersz(), &a);  // its nearest visible ancestor
}

TEST_F(SiatkaWki, LeftAndRightCollapseExpandAndClimb) {
    auto* f = Tabela(true);
    TWkiWiersz& a = f->Tabela->Wiersze.Wiersz(0);
    f->gridTabela->SetRow(0);
    Klawisz(Qt::Key_Right);
    EXPECT_TRUE(a.Rozwiniety());
    f->gridTabela->SetRow(1);
    Klawisz(Qt::Key_Left);  // a collapsed sub-row: up to its parent
    EXPECT_EQ(f->BiezacyWiersz(), &a);
    Klawisz(Qt::Key_Left);
    EXPECT_FALSE(a.Rozwiniety());
    f->gridTabela->SetRow(3);
    Klawisz(Qt::Key_Right);  // no sub-rows: nothing
    EXPECT_EQ(f->LiczbaWierszySiatki(), 8);
}

// A price-list symbol of 16 characters as a sub-row's number: the column widens to show it
// whole beside the tree's indent (its stored width counts twelve characters), but never past
// a third of the grid nor into the names' twenty letters; a number cut in a narrow window
// shows whole in the mouse's tip.
TEST_F(SiatkaWki, ALongPositionNumberShowsWholeWithinAThirdOfTheGrid) {
    const std::string symbol = "2-02-0101-01.04A";
    Zapisz<TWkiTabInw>("INW", [&](TWkiTabInw& t) {
        TWkiWiersz& a = t.Wiersze.Wiersz(0);
        a.Podwiersze().Dodaj().UstawTekst(0, symbol);
        a.setRozwiniety(true);
    });
    auto* f = Otworz<TWkiInw>();
    f->OtworzTabele("INW");
    Przetworz();
    ASSERT_EQ(f->WierszSiatki(1)->Tekst(0), symbol);
    QFont czcionka = f->gridTabela->font();
    SetStdFont(czcionka, 0, false);
    const int potrzeba = 10 + 18 + QFontMetrics(czcionka).horizontalAdvance(QString::fromLatin1(symbol.c_str()));
    EXPECT_GE(f->gridTabela->ColWidths(0), potrzeba);
    EXPECT_EQ(f->Tabela->Kolumny.Kolumna(0).Szerokosc, 12 * 7 + 10 + 24);  // the file keeps its width
    const auto wskazTip = [&] {
        const TGridRect r = f->gridTabela->CellRect(0, 1);
        const QPointF p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QMouseEvent ruch(QEvent::MouseMove, p, f->gridTabela->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(f->gridTabela->viewport(), &ruch);
        return f->gridTabela->viewport()->toolTip();
    };
    EXPECT_EQ(wskazTip(), "");

    // Beside a neighbour window the names keep twenty letters: the number gives way first.
    int nazwy = -1;
    for (int i = 0; i < f->Tabela->Kolumny.Count() && nazwy < 0; ++i)
        if (f->Tabela->Kolumny.Kolumna(i).Szerokosc == 0) nazwy = i;
    ASSERT_GT(nazwy, 0);
    const int dwadziescia = QFontMetrics(f->gridTabela->font()).horizontalAdvance(QString(20, 'n'));
    for (int szerokosc : {640, 560}) {
        host.resize(szerokosc, 700);
        Przetworz();
        const int lp = f->gridTabela->ColWidths(0), nazwa = f->gridTabela->ColWidths(nazwy);
        EXPECT_TRUE(nazwa >= dwadziescia || lp <= f->Tabela->Kolumny.Kolumna(0).Szerokosc)
            << szerokosc << ": the number takes " << lp << ", the names keep " << nazwa;
    }

    host.resize(300, 700);
    Przetworz();
    const int trzecia = f->gridTabela->viewport()->width() / 3;
    ASSERT_LT(trzecia, potrzeba);
    // Too narrow for the names' twenty letters: the number keeps only its stored width.
    EXPECT_EQ(f->gridTabela->ColWidths(0), f->Tabela->Kolumny.Kolumna(0).Szerokosc);
    EXPECT_EQ(wskazTip(), QString::fromLatin1(symbol.c_str()));
}

TEST_F(SiatkaWki, DeleteAsksOverTheRowAndItsSubRowsInRed) {
    Pytania pytania;
    auto* f = Tabela(true);
    f->bTabRozwin->PerformClick();
    f->bTabRozwin->PerformClick();
    f->gridTabela->SetRow(0);
    int tryb = -1, od = -1, dod = -1;
    pytania.wTrakcie = [&] {
        tryb = f->TrybKolorow;
        od = f->OdWiersza;
        dod = f->DoWiersza;
    };
    pytania.odpowiedzi = {mrNie, mrTak};
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(pytania.pytania[0], "Potwierdź|"_cp + "Czy na pewno usunąć ten wiersz ?"_cp);
    EXPECT_EQ(tryb, 1);
    EXPECT_EQ(od, 0);
    EXPECT_EQ(dod, 3);  // the row and both levels below it
    EXPECT_EQ(f->TrybKolorow, 0);
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 7);
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 6);
    EXPECT_EQ(f->LiczbaWierszySiatki(), 7);
    EXPECT_EQ(Lp(f->BiezacyWiersz()), "2");
}

// ---------------------------------------------------------------- the three windows

// A stand-in for another library's window: a plain form counted by the factory.
class OknoObce : public TLurForm {};

class TrzyOkna : public OknaWki {
protected:
    void SetUp() override {
        OknaWki::SetUp();
        fs::create_directories(dir / "sys");
        KatalogSys = dir / "sys/";
        KatalogBibliotek = dir / "lur/";
        fs::create_directories(dir / "konto");
        KatalogKonta = dir / "konto/";
        dir.Write("lur/R2PKRB.RTF", "{\\rtf1 PKRB}");
    }
    void TearDown() override {
        OknaWki::TearDown();
        WindowFactory().Wyrejestruj("TXRtfViewer");
        WindowFactory().Wyrejestruj("TKnrOpisy2");
        KatalogSys.clear();
        KatalogBibliotek.clear();
        KatalogKonta.clear();
    }
    // A new row of the PKPP table "PRJ" with a value of works typed: the code list follows.
    TWkiPkpp* WierszZWartoscia() {
        Zapisz<TWkiTabPkpp>("PRJ");
        auto* f = Otworz<TWkiPkpp>();
        f->OtworzTabele("PRJ");
        Przetworz();
        f->gridTabela->setFocus();
        Klawisz(Qt::Key_F7);
        for (int i = 0; i < 3; ++i) Klawisz(Qt::Key_Tab);
        Wpisz("2000");
        Klawisz(Qt::Key_Return);
        return f;
    }
    void Obce(const char* klasa) {
        TKlasaOkna k;
        k.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            zadania.push_back(z.Tytul + "|" + z.Plik);
            auto* f = TLurForm::Create<OknoObce>(z.Zrodlo);
            f->show();
            return f;
        };
        k.JestKlasy = [](TLurForm* f) { return dynamic_cast<OknoObce*>(f) != nullptr; };
        WindowFactory().Zarejestruj(klasa, k);
    }
    // The user's own indicators: category 1 by value, building codes 1.01 with three kinds
    // below it.
    void TabelaPkpp() {
        TPkppDBF t;
        t.DatabaseName = KatalogKonta;
        t.UtworzZbior();
        t.Aktywuj();
        auto dodaj = [&](const std::string& kod, const std::string& opis, const char* kat, int prog, Extended min) {
            t.Append();
            t.UstawPoleStr(TPkppDBF::KOD, kod);
            t.UstawPoleStr(TPkppDBF::OPIS, opis);
            t.UstawPoleStr(TPkppDBF::KAT_PODST, kat);
            t.UstawPoleInt(TPkppDBF::WART_MIN, prog);
            t.UstawPoleFloat(TPkppDBF::WSK_MIN, min);
            t.Post();
        };
        dodaj(" kat1", "", "", 0, 9.0L);
        dodaj(" kat1", "", "", 1000, 8.0L);
        dodaj("1", "Budynki", "", 0, 0);
        dodaj("1.01", "Mieszkalne", "", 0, 0);
        dodaj("1.01.1", "Jednorodzinne", "1", 0, 0);
        dodaj("1.01.2", "Wielorodzinne", "", 0, 7.5L);
        dodaj("1.01.3", "Zbiorowe", "", 0, 6.0L);
    }
    std::vector<std::string> zadania;
};

TEST_F(TrzyOkna, PkppCodeListAndIndicatorFillTheRow) {
    TabelaPkpp();
    Zapisz<TWkiTabPkpp>("PRJ");
    auto* f = Otworz<TWkiPkpp>();
    f->OtworzTabele("PRJ");
    Przetworz();
    f->gridTabela->setFocus();
    Klawisz(Qt::Key_F7);
    ASSERT_TRUE(f->editor->isVisible());
    // Without a value of works neither the code nor the indicator can be entered.
    EXPECT_EQ(f->editor->OpisPol()[4][0], 'N');
    EXPECT_EQ(f->editor->OpisPol()[5][0], 'N');
    Klawisz(Qt::Key_Tab);  // LP
    Klawisz(Qt::Key_Tab);  // CPV
    Klawisz(Qt::Key_Tab);  // name
    ASSERT_EQ(f->editor->ActiveField, 3);
    Wpisz("2000");  // thousands
    Klawisz(Qt::Key_Return);
    ASSERT_EQ(f->editor->ActiveField, 4);
    // In the code field the list of codes shows, for the value (2 000 thousand).
    ASSERT_TRUE(f->pKody->isVisible());
    ASSERT_GE(f->lbKody->count(), 1);
    EXPECT_FALSE(f->pKodyWsk->isVisible());
    f->editor->SetEditText("1");  // the first character chooses the field's mask
    f->editor->SetEditText("1.01.2");
    EXPECT_EQ(f->editor->GetEditText(), "1.01.2");
    f->PokazKody(true, false);
    int jeden = -1;
    for (int i = 0; i < f->lbKody->count(); ++i)
        if (FromQ(f->lbKody->item(i)->data(Qt::UserRole + 1).toString()).rfind("1.01.1\x01", 0) == 0) jeden = i;
    ASSERT_GE(jeden, 0);
    f->WybierzKod(jeden);
    Przetworz();
    ASSERT_TRUE(f->pKodyWsk->isVisible());
    EXPECT_NEAR(static_cast<double>(f->edWsk1->Liczba()), 8.0, 1e-9);  // category 1 above 1 000
    f->edWsk1->SetLiczba(8);
    f->edWsk2->SetLiczba(1.5L);
    f->btnKodyDalej->PerformClick();
    Przetworz();
    TWkiWiersz& w = f->Tabela->Wiersze.Wiersz(0);
    EXPECT_EQ(w.Tekst(4), "1.01.1");
    EXPECT_EQ(w.Tekst(5), "12,00");
    EXPECT_EQ(w.Komorka(6).TekstWidoku(), "240,0");  // 12 % of 2 000 thousand
    Klawisz(Qt::Key_Escape);                         // the next new row goes
    EXPECT_EQ(f->Tabela->Wiersze.Count(), 1);
}

// The code column holds the stored 50 pixels of a narrower font: on the screen it widens so
// the grid cell and the field show a whole code through its mask.
TEST_F(TrzyOkna, PkppCodeColumnShowsAWholeCode) {
    auto* f = WierszZWartoscia();
    ASSERT_EQ(f->editor->ActiveField, 4);
    Wpisz("1");
    auto* pole = dynamic_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(pole);
    for (const char* kod : {"1.01.2", "2.W.1w"}) {
        const int potrzeba = QFontMetrics(f->gridTabela->font()).horizontalAdvance(QString::fromLatin1(kod));
        EXPECT_GE(f->gridTabela->ColWidths(4), potrzeba + 4) << kod;
        const QRect tekst = pole->contentsRect().marginsRemoved(pole->textMargins());
        EXPECT_GE(tekst.width() - 4, pole->fontMetrics().horizontalAdvance(QString::fromLatin1(kod))) << kod;
    }
    EXPECT_EQ(f->Tabela->Kolumny.Kolumna(4).Szerokosc, 50);  // the file keeps its width
}

// The code typed key by key narrows the list as it goes: the first digit sets the field's
// mask, and the next digits land after it, not back at the field's start.
TEST_F(TrzyOkna, PkppCodeTypedDigitByDigitNarrowsTheList) {
    auto* f = WierszZWartoscia();
    ASSERT_EQ(f->editor->ActiveField, 4);
    Wpisz("1");
    EXPECT_EQ(f->editor->GetEditText().substr(0, 2), "1.");
    Wpisz("01");
    EXPECT_EQ(f->editor->GetEditText().substr(0, 5), "1.01.");
    bool dzieci = false;
    for (int i = 0; i < f->lbKody->count(); ++i)
        dzieci |= FromQ(f->lbKody->item(i)->data(Qt::UserRole + 1).toString()).rfind("1.01.1\x01", 0) == 0;
    EXPECT_TRUE(dzieci) << "the kinds under 1.01 should be listed";
}

// A code and its indicator chosen from the list of a PKPP row with a value of works.
void WybierzKodPkpp(TWkiPkpp* f, const std::string& kod) {
    f->editor->SetEditText(kod.substr(0, 1));  // the first character chooses the field's mask
    f->editor->SetEditText(kod);
    f->PokazKody(true, false);
    int i = f->lbKody->count() - 1;
    while (i >= 0 && FromQ(f->lbKody->item(i)->data(Qt::UserRole + 1).toString()).rfind(kod + "\x01", 0) != 0) --i;
    std::string jest = f->editor->GetEditText() + ":";
    for (int k = 0; k < f->lbKody->count(); ++k)
        jest += " [" + FromQ(f->lbKody->item(k)->data(Qt::UserRole + 1).toString()) + "]";
    ASSERT_GE(i, 0) << kod << " in " << jest;
    f->WybierzKod(i);
}

// Without a table of the user's own, the list shows the example the program carries, named
// as an example in its file and in the list, and its codes fill a row as any table's do.
TEST_F(TrzyOkna, PkppWithoutOwnTableOffersTheExample) {
    auto* f = WierszZWartoscia();
    ASSERT_TRUE(f->pKody->isVisible());
    EXPECT_TRUE(f->Przyklad());
    EXPECT_TRUE(fs::exists(dir / "lur/PKPP_PRZYKLAD.DBF"));
    EXPECT_FALSE(fs::exists(dir / "konto/PKPP.DBF"));  // the user's folder gets nothing
    // Every code of the example can stand in its field: each fits the mask its first
    // character chooses, the building branch too.
    {
        TPkppDBF przyklad;
        przyklad.DatabaseName = dir / "lur/";
        przyklad.TableName = "PKPP_PRZYKLAD";
        przyklad.Aktywuj();
        int kody = 0;
        for (przyklad.First(); !przyklad.Eof(); przyklad.Next()) {
            const std::string kod = TrimRight(przyklad.PoleStr(TPkppDBF::KOD));
            if (kod.empty() || kod[0] == ' ') continue;
            f->editor->SetEditText(kod.substr(0, 1));
            f->editor->SetEditText(kod);
            // A group's code leaves the mask's later places empty.
            std::string pole = f->editor->GetEditText();
            while (!pole.empty() && (pole.back() == ' ' || pole.back() == '.')) pole.pop_back();
            EXPECT_EQ(pole, kod);
            ++kody;
        }
        EXPECT_GE(kody, 10);
    }
    WybierzKodPkpp(f, "1.01.2");
    if (HasFatalFailure()) return;
    Przetworz();
    EXPECT_EQ(TrimRight(f->editor->GetEditText()), "1.01.2");
    WybierzKodPkpp(f, "2.A.1");
    if (HasFatalFailure()) return;
    Przetworz();
    EXPECT_NE(FromQ(f->lblKodyInfo->text()).find("PRZYKŁADOWA"_cp), std::string::npos);
    ASSERT_TRUE(f->pKodyWsk->isVisible());
    EXPECT_NEAR(static_cast<double>(f->edWsk1->Liczba()), 6.0, 1e-9);
    f->btnKodyDalej->PerformClick();
    Przetworz();
    TWkiWiersz& w = f->Tabela->Wiersze.Wiersz(0);
    EXPECT_EQ(TrimRight(w.Tekst(4)), "2.A.1");  // the field keeps its mask's width
    EXPECT_EQ(w.Tekst(5), "6,00");
    EXPECT_EQ(w.Komorka(6).TekstWidoku(), "120,0");  // 6 % of 2 000 thousand
}

// "Tabela wskaźników": the user's own table is checked, kept in the account's folder and
// used at once instead of the example; a file that is no such table changes nothing.
TEST_F(TrzyOkna, OwnIndicatorTableReplacesTheExample) {
    fs::create_directories(dir / "pobrane");
    {
        TPkppDBF t;
        t.DatabaseName = dir / "pobrane/";
        t.TableName = "MOJE";
        t.UtworzZbior();
        t.Aktywuj();
        for (const char* kod : {"2", "2.5", "2.5.1"}) {
            t.Append();
            t.UstawPoleStr(TPkppDBF::KOD, kod);
            t.UstawPoleStr(TPkppDBF::OPIS, "Własne "_cp + kod);
            t.UstawPoleFloat(TPkppDBF::WSK_MIN, std::string(kod) == "2.5.1" ? 3.0L : 0);
            t.Post();
        }
    }
    dir.Write("pobrane/ZLY.DBF", "to nie jest tabela");
    auto* f = WierszZWartoscia();
    ASSERT_TRUE(f->Przyklad());
    EXPECT_THROW(f->WczytajWskaznikiZ(dir / "pobrane/ZLY.DBF"), Exception);
    EXPECT_FALSE(fs::exists(dir / "konto/PKPP.DBF"));
    f->WczytajWskaznikiZ(dir / "pobrane/MOJE.DBF");
    EXPECT_FALSE(f->Przyklad());
    EXPECT_TRUE(fs::exists(dir / "konto/PKPP.DBF"));
    WybierzKodPkpp(f, "2.5.1");
    if (HasFatalFailure()) return;
    Przetworz();
    ASSERT_TRUE(f->pKodyWsk->isVisible());
    EXPECT_NEAR(static_cast<double>(f->edWsk1->Liczba()), 3.0, 1e-9);
    EXPECT_EQ(FromQ(f->lblKodyInfo->text()).find("PRZYKŁADOWA"_cp), std::string::npos);
}

// The texts the program carries for "Opis": once unpacked, both windows offer the key, and
// the PKPP text is a description the description window reads.
TEST_F(TrzyOkna, CarriedTextsEnableOpisInPkppAndPkrb) {
    fs::remove(dir / "lur/R2PKRB.RTF");
    for (const char* plik : {"R2PKPP.RTX", "R2PKRB.RTF"})
        ASSERT_TRUE(QFile::copy(QString(":/lur/") + plik, QString::fromStdString(KatalogBibliotek + plik))) << plik;
    Obce("TXRtfViewer");
    Obce("TKnrOpisy2");
    auto* pkpp = Otworz<TWkiPkpp>();
    EXPECT_TRUE(pkpp->bOpis->isEnabled());
    auto* pkrb = Otworz<TWkiPkrb>();
    EXPECT_TRUE(pkrb->bOpis->isEnabled());

    std::ifstream in(KatalogBibliotek + "R2PKPP.RTX", std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TMemoryStream s;
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    s.SetPosition(0);
    TKnrOpis opis;
    opis.Wczytaj(s);
    EXPECT_NE(opis.JakoRtf().find("PKPP"), std::string::npos);
    EXPECT_GE(opis.Elementy().size(), 4u);
}

// A window narrower than its two button rows: the regulation buttons give way to the table's
// keys ("F9 Dokop.", "F4 Wybór") rather than lie over them.
TEST_F(TrzyOkna, RegulationButtonsNeverCoverTheTableKeys) {
    Zapisz<TWkiTabPkpp>("PRJ");
    auto* f = Otworz<TWkiPkpp>();
    f->OtworzTabele("PRJ");
    Przetworz();
    ASSERT_TRUE(f->pBtnsTabela->isVisible());
    for (int szer : {1000, 850, 700}) {
        f->resize(szer, 500);
        Przetworz();
        EXPECT_EQ(test::BledyUkladu(*f).join(", ").toStdString(), "") << szer;
    }
    f->resize(1000, 500);
    Przetworz();
    EXPECT_TRUE(f->pBtnsRozporz->isVisible());
}

TEST_F(TrzyOkna, F6TwiceBringsTheOpenViewerToTheFront) {
    Obce("TXRtfViewer");
    Zapisz<TWkiTabPkrb>("ABC");
    auto* f = Otworz<TWkiPkrb>();
    ASSERT_TRUE(f->bOpis->isEnabled());
    f->gridWybor->setFocus();
    Klawisz(Qt::Key_F6);
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0], "PKRB: Rozporządzenie z 18.05.2004 r. - rozdział 3|"_cp + KatalogBibliotek + "R2PKRB.RTF");
    host.ActivateChild(f);
    f->gridWybor->setFocus();
    Klawisz(Qt::Key_F6);
    EXPECT_EQ(zadania.size(), 1u);
    EXPECT_EQ(host.GetChild(0), f->SubForm());
}

// A window without saved tables opens with the keyboard in the new symbol; the "F6 Opis" it
// shows acts there too.
TEST_F(TrzyOkna, F6ActsInTheNewTableFields) {
    Obce("TXRtfViewer");
    auto* f = Otworz<TWkiPkrb>();
    ASSERT_TRUE(f->NowaTabela);
    ASSERT_EQ(QApplication::focusWidget(), f->edNowySymbol);
    Klawisz(Qt::Key_F6);
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0], "PKRB: Rozporządzenie z 18.05.2004 r. - rozdział 3|"_cp + KatalogBibliotek + "R2PKRB.RTF");
}

TEST_F(TrzyOkna, ActionsOfUnregisteredWindowsOrMissingTextsAreDisabled) {
    WindowFactory().Wyrejestruj("TXRtfViewer");
    auto* f = Otworz<TWkiPkpp>();
    EXPECT_FALSE(f->bOpis->isEnabled());
    EXPECT_FALSE(f->bRozporz->isEnabled());
    EXPECT_FALSE(f->hb->TextAccept() == "Wydruk");
    Obce("TXRtfViewer");
    auto* g = Otworz<TWkiPkrb>();
    EXPECT_TRUE(g->bOpis->isEnabled());      // its text is there
    EXPECT_FALSE(g->bRozporz->isEnabled());  // "R2.RTF" is not
}

TEST_F(TrzyOkna, NewRegulationTableStartsOnRowThree) {
    auto* f = Otworz<TWkiInw>();
    QTest::keyClicks(f->edNowySymbol, "REG");
    f->hb->OnAccept(nullptr);
    Przetworz();
    ASSERT_TRUE(Nazwy(f));
    Nazwy(f)->hb->OnAccept(nullptr);
    Przetworz();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Przetworz();
    ASSERT_EQ(f->Tabela->Wiersze.Count(), 7);
    EXPECT_FALSE(f->Tabela->Wiersze.Wiersz(0).MaPodwiersze());
    EXPECT_EQ(f->BiezacyWiersz(), &f->Tabela->Wiersze.Wiersz(2));
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// With a preview window to print to, the bar's accept is the printout; Enter on a row still
// corrects that row, as the grid's hint says ("ENTER - Popraw").
TEST_F(SiatkaWki, EnterOnARowCorrectsItWhenThePrintoutIsOffered) {
    int podglady = 0;
    TKlasaOkna podglad;
    podglad.Utworz = [&podglady](const TZadanieOkna&) -> TLurForm* {
        ++podglady;
        return nullptr;
    };
    WindowFactory().Zarejestruj(kWkiKlasaPodglad, podglad);
    auto wyrejestruj = qScopeGuard([] { WindowFactory().Wyrejestruj(kWkiKlasaPodglad); });
    auto* f = Tabela(false);
    f->gridTabela->SetRow(2);
    Przetworz();
    ASSERT_FALSE(f->hb->TextAccept().empty());
    Klawisz(Qt::Key_Return);
    EXPECT_TRUE(f->editor->isVisible());
    EXPECT_EQ(podglady, 0);
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(f->editor->isVisible());
}

}  // namespace
}  // namespace lurax
