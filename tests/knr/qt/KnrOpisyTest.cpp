// The description windows driven offscreen by keys against the reference service: the
// description editor with its table lines, the table editor, the list of works, and
// the table picture.
#include "KnrNormyFixture.h"

#include "catalogs/KnrOpis.h"
#include "catalogs/zbOpis.h"
#include "knr/qt/opisy/KnrTabelkaRys.h"
#include "knr/qt/opisy/LinijkaOpisu.h"
#include "knr/qt/opisy/uKnrOpisy.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "knr/qt/opisy/uKnrOpisyTab.h"
#include "ui/rtf/RWRichEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTextBlock>
#include <QTextCursor>

namespace lurax::test {
namespace {

class TProbeOwner : public TLurForm {};

class KnrOpisyTest : public KnrNormyFixture {
protected:
    TKnrOpisy2* Opisy(const std::string& symbol) {
        auto* f = dynamic_cast<TKnrOpisy2*>(TKnrOpisy2::PokazOpisNormy(symbol, nullptr));
        EXPECT_NE(f, nullptr);
        if (f) host->ActivateChild(f);
        QCoreApplication::processEvents();
        return f;
    }
    static TTabelka Tabelka(const std::string& tytul) {
        TTabelka t;
        t.UstawTytul(tytul);
        return t;
    }
    // The stored description of a key as the user's table keeps it.
    static TKnrOpis Zapisany(const std::string& klucz) {
        TZbOpisy z;
        z.FiltrujKlucz({klucz});
        z.Open();
        TKnrOpis opis;
        if (z.IsEmpty()) return opis;
        auto s = z.CreateBlobStream(z.Pole(2));
        s->SetPosition(0);
        opis.Wczytaj(*s);
        return opis;
    }
    static std::vector<std::string> Tytuly(const TKnrOpis& o) {
        std::vector<std::string> v;
        for (const auto& e : o.Elementy())
            if (const auto* t = std::get_if<TTabelka>(&e)) v.push_back(t->Tytul());
        return v;
    }
    static void Kursor(TKnrOpisy2* f, int pozycja) {
        QTextCursor c = f->edytor->textCursor();
        c.setPosition(pozycja);
        f->edytor->setTextCursor(c);
    }
    static int Linia(TKnrOpisy2* f, int n) {
        QTextCursor c = f->edytor->document()->find(TKnrOpis::kLiniaTabelki);
        for (int i = 0; i < n; ++i) c = f->edytor->document()->find(TKnrOpis::kLiniaTabelki, c);
        return c.block().position();
    }
    TKnrOpisyTab* OknoTabelki() {
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<TKnrOpisyTab*>(w); t && t->isVisible()) return t;
        return nullptr;
    }
};

TEST_F(KnrOpisyTest, AcceptingANewTableBetweenTwoWritesThemInTextOrder) {
    TKnrOpisy2* f = Opisy("0202-01-03-01-00");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Poziom(), TKnrOpisy2::pTab);
    // Two tables with a paragraph between them, saved as the user's text.
    TKnrOpis opis;
    TKnrOpis::TAkapit a;
    a.Teksty.push_back({0, "między"_cp});
    opis.Dodaj(Tabelka("pierwsza"));
    opis.Dodaj(a);
    opis.Dodaj(Tabelka("druga"));
    f->Opis() = opis;
    f->ZapiszOpis(f->KluczOpisu());
    f->UstawPoziom(TKnrOpisy2::pTab);
    ASSERT_EQ(Tytuly(f->Opis()), (std::vector<std::string>{"pierwsza", "druga"}));

    QTest::keyClick(f->edytor, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(f->Edycja());
    // A protected table line refuses typing.
    const QString przed = f->edytor->toPlainText();
    Kursor(f, Linia(f, 0) + 3);
    EXPECT_TRUE(f->btnUsunTabelke->isVisibleTo(f));  // the buttons follow the caret
    QTest::keyClicks(f->edytor, "xy");
    QTest::keyClick(f->edytor, Qt::Key_Delete);
    EXPECT_EQ(f->edytor->toPlainText(), przed);

    // A new table after the first paragraph between the tables.
    Kursor(f, Linia(f, 1) - 1);
    EXPECT_FALSE(f->btnUsunTabelke->isVisibleTo(f));
    f->EdytujTabelke();
    TKnrOpisyTab* t = OknoTabelki();
    ASSERT_NE(t, nullptr);
    host->ActivateChild(t);
    EXPECT_TRUE(t->Nowa());
    t->edTitle->setFocus();
    QTest::keyClicks(t->edTitle, "nowa");
    QTest::keyClick(t->edTitle, Qt::Key_Return, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Tabelki().Liczba(), 3);
    host->ActivateChild(f);
    f->edytor->setFocus();
    QTest::keyClick(f->edytor, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(Tytuly(Zapisany("020201030")), (std::vector<std::string>{"pierwsza", "nowa", "druga"}));
    f->close();
}

TEST_F(KnrOpisyTest, CancellingANewTableLeavesTextAndListAlone) {
    TKnrOpisy2* f = Opisy("0202-01-03-01-00");
    ASSERT_NE(f, nullptr);
    f->PokazTekst(true);
    const QString tekst = f->edytor->toPlainText();
    const int tabel = f->Tabelki().Liczba();
    // A double click on a table line opens that table; cancelled, nothing changes.
    Kursor(f, Linia(f, 0) + 3);
    const QPoint na = f->edytor->cursorRect().center();
    QTest::mouseDClick(f->edytor->viewport(), Qt::LeftButton, {}, na);
    TKnrOpisyTab* t = OknoTabelki();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->Nowa());
    host->ActivateChild(t);
    t->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(OknoTabelki(), nullptr);
    host->ActivateChild(f);
    Kursor(f, 0);
    f->EdytujTabelke();
    t = OknoTabelki();
    ASSERT_NE(t, nullptr);
    host->ActivateChild(t);
    t->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(OknoTabelki(), nullptr);
    EXPECT_EQ(f->Tabelki().Liczba(), tabel);
    EXPECT_EQ(f->edytor->toPlainText(), tekst);
    EXPECT_TRUE(prompter.boxes.empty());
    f->close();
}

TEST_F(KnrOpisyTest, EstimateModeFollowsTheOwner) {
    auto* owner = TLurForm::Create<TProbeOwner>(host.get());
    owner->SetBounds(10, 10, 800, 600);
    owner->show();
    auto* f = TLurForm::Create<TKnrOpisy2>(owner);
    f->Kat = "0202";
    f->Roz = "01";
    f->Tab = "030";
    f->TrybKosztorysu = true;
    f->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->height(), f->DefHeight());
    EXPECT_EQ(f->geometry().bottom(), owner->geometry().bottom() - 10);
    f->UstawPoziom(TKnrOpisy2::pRoz);
    EXPECT_EQ(f->height(), owner->height() - 100);
    EXPECT_EQ(f->geometry().center().x(), owner->geometry().center().x());
    f->close();
}

TEST_F(KnrOpisyTest, TableEditorRowsAndBorders) {
    auto* t = TLurForm::Create<TKnrOpisyTab>(host.get());
    t->UstawTabele(TTabelka{}, 0, true);
    t->show();
    QCoreApplication::processEvents();
    // Deleting the only row is refused with the error.
    t->UsunWiersz();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nie można usunąć ostatniego, jedynego wiersza."_cp);
    EXPECT_EQ(t->Tabela().LiczbaWierszy(), 1);
    // Down in the last row adds a row and moves into it.
    t->grid->setFocus();
    QTest::keyClick(t->grid, Qt::Key_Down);
    EXPECT_EQ(t->Tabela().LiczbaWierszy(), 2);
    EXPECT_EQ(t->Wiersz(), 1);
    // A border dragged far to the left stops at 20 pixels.
    const int prawa = t->grid->columnViewportPosition(0) + t->grid->columnWidth(0) - 1;
    QWidget* vp = t->grid->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(prawa, 5));
    QMouseEvent ruch(QEvent::MouseMove, QPointF(prawa - 300, 5), vp->mapToGlobal(QPointF(prawa - 300, 5)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(vp, &ruch);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(prawa - 300, 5));
    EXPECT_EQ(t->Tabela().Kolumna(0).Szerokosc, 20);
    EXPECT_EQ(TKnrOpisyTab::SzerokoscPoPrzeciagnieciu(100, 900, 300, 500), 400);
    t->close();
    QCoreApplication::processEvents();
}

TEST_F(KnrOpisyTest, ListOfWorksAsksOnEscAfterAChange) {
    auto* f = TLurForm::Create<TKnrOpisy>(host.get());
    f->Kat = "0202";
    f->Roz = "01";
    f->Tab = "030";
    f->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->btnTab->isChecked());
    f->memo->setFocus();
    QTest::keyClicks(f->memo, "abc");
    EXPECT_TRUE(f->Zmieniony());
    prompter.answers = {mrAnuluj, mrTak};
    QTest::keyClick(f->memo, Qt::Key_Escape);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy zapisać wprowadzone zmiany ?"_cp);
    EXPECT_EQ(prompter.boxes[0].caption, "Zamykanie wyszczególnienia robót"_cp);
    EXPECT_TRUE(f->isVisible());
    // Saved under a key without a record: the record is added.
    QTest::keyClick(f->memo, Qt::Key_Escape);
    QCoreApplication::processEvents();
    TZbNOpis n;
    n.FiltrujKlucz({"020201030"});
    n.Open();
    ASSERT_FALSE(n.IsEmpty());
    EXPECT_NE(n.PoleStr(2).find("abc"), std::string::npos);
}

// "Zapisz zmiany" keeps to the bar's right edge, and in a narrow window it stays beside the
// level buttons instead of covering "Wyszczególnienie robót".
TEST_F(KnrOpisyTest, SaveButtonNeverCoversTheLevelButtons) {
    auto* f = TLurForm::Create<TKnrOpisy>(host.get());
    f->Kat = "0202";
    f->Roz = "01";
    f->Tab = "030";
    f->show();
    QCoreApplication::processEvents();
    f->memo->setFocus();
    QTest::keyClicks(f->memo, "x");
    ASSERT_TRUE(f->btnZapisz->isVisible());
    for (const int szerokosc : {900, 480}) {
        f->resize(szerokosc, f->height());
        QCoreApplication::processEvents();
        const QRect zapisz = f->btnZapisz->geometry(), poziom = f->btnTab->geometry();
        EXPECT_FALSE(zapisz.intersects(poziom)) << szerokosc;
        if (f->btnZapisz->parentWidget()->width() - 102 > poziom.right()) {
            EXPECT_EQ(zapisz.right(), f->btnZapisz->parentWidget()->width() - 3) << szerokosc;
        }
    }
    prompter.answers = {mrNie};
    f->close();
    QCoreApplication::processEvents();
}

TEST_F(KnrOpisyTest, TableEditorCellIsAGrowingMemoThatHandsArrowsToTheGrid) {
    TTabelka tab;
    tab.DodajKolumne(1);
    tab.DodajWiersz(1);
    auto* t = TLurForm::Create<TKnrOpisyTab>(host.get());
    t->UstawTabele(tab, 0, false);
    t->show();
    host->ActivateChild(t);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t->editor->isVisible());
    const int wysokosc = t->editor->height();
    // Enter breaks the line inside the cell; row and editor grow with it.
    QTest::keyClicks(t->editor, "ab");
    QTest::keyClick(t->editor, Qt::Key_Return);
    QTest::keyClicks(t->editor, "cd");
    EXPECT_EQ(t->Tabela().Komorka(0, 0).Tekst, "ab\ncd");
    EXPECT_GT(t->editor->height(), wysokosc);
    EXPECT_GT(t->grid->rowHeight(0), t->grid->rowHeight(1));
    // Up on the second line stays in the cell; Right at the end goes to the next column.
    QTest::keyClick(t->editor, Qt::Key_Up);
    EXPECT_EQ(t->Wiersz(), 0);
    QTest::keyClick(t->editor, Qt::Key_End);
    QTest::keyClick(t->editor, Qt::Key_Right);
    EXPECT_EQ(t->Kolumna(), 0);  // not yet at the end of the text
    t->editor->moveCursor(QTextCursor::End);
    QTest::keyClick(t->editor, Qt::Key_Right);
    EXPECT_EQ(t->Kolumna(), 1);
    // Left at the start comes back; Tab never goes into the text.
    QTest::keyClick(t->editor, Qt::Key_Left);
    EXPECT_EQ(t->Kolumna(), 0);
    QTest::keyClick(t->editor, Qt::Key_Tab);
    EXPECT_EQ(t->Kolumna(), 1);
    EXPECT_EQ(t->Tabela().Komorka(0, 1).Tekst, "");
    // Down on the last line of the last row adds a row.
    QTest::keyClick(t->editor, Qt::Key_Down);
    EXPECT_EQ(t->Wiersz(), 1);
    QTest::keyClick(t->editor, Qt::Key_Down);
    EXPECT_EQ(t->Tabela().LiczbaWierszy(), 3);
    EXPECT_EQ(t->Wiersz(), 2);
    EXPECT_EQ(t->Tabela().Komorka(0, 0).Tekst, "ab\ncd");
    // Scrolled away, the current cell comes along into the rows that can be seen.
    for (int i = 0; i < 40; ++i) QTest::keyClick(t->editor, Qt::Key_Down);
    ASSERT_GT(t->Wiersz(), 30);
    t->grid->verticalScrollBar()->setValue(0);
    EXPECT_GE(t->Wiersz(), t->grid->rowAt(0));
    EXPECT_LE(t->Wiersz(), t->grid->rowAt(t->grid->viewport()->height() - 1));
    EXPECT_TRUE(t->grid->viewport()->rect().intersects(t->editor->geometry()));
    // Header centring without a numbering row reports none and clears every cell's centring.
    prompter.answers = {mrOk};
    t->cellCenterNag->click();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_NE(prompter.boxes.back().text.find("Rozpoznano >> 0 wierszy <<"), std::string::npos);
    for (int w = 0; w < t->Tabela().LiczbaWierszy(); ++w) EXPECT_FALSE(t->Tabela().Komorka(w, 0).Wysrodkowana);
    prompter.answers = {mrTak};
    t->close();
    QCoreApplication::processEvents();
}

TEST_F(KnrOpisyTest, CtrlIMakesItalicWithoutATab) {
    TKnrOpisy2* f = Opisy("0202-01-03-01-00");
    ASSERT_NE(f, nullptr);
    f->PokazTekst(true);
    f->edytor->setFocus();
    Kursor(f, 0);
    const QString przed = f->edytor->toPlainText();
    QTest::keyClick(f->edytor, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClicks(f->edytor, "q");
    EXPECT_TRUE(f->atrI->isChecked());
    EXPECT_EQ(f->edytor->toPlainText(), "q" + przed);
    EXPECT_TRUE(f->edytor->currentCharFormat().fontItalic());
    prompter.answers = {mrTak};
    f->close();
}

TEST_F(KnrOpisyTest, KeypadStepsThroughTheStoredDescriptions) {
    // Three records: the catalogue, the chapter and the service's table.
    TKnrOpis opis;
    TKnrOpis::TAkapit a;
    a.Teksty.push_back({0, "x"});
    opis.Dodaj(a);
    TMemoryStream m;
    opis.Zapisz(m);
    const std::string b(m.Memory(), static_cast<std::size_t>(m.Size()));
    ZapiszWlasnyTekst("OPISY", "SYM", "0202", "OPIS", b);
    ZapiszWlasnyTekst("OPISY", "SYM", "020201", "OPIS", b);
    TKnrOpisy2* f = Opisy("0202-01-03-01-00");
    ASSERT_NE(f, nullptr);
    f->edytor->setFocus();
    // The main keyboard's "+" is not a step.
    QTest::keyClick(f->edytor, Qt::Key_Plus);
    EXPECT_EQ(f->KluczOpisu(), "020201030");
    // "+" on the last record changes nothing.
    QTest::keyClick(f->edytor, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f->KluczOpisu(), "020201030");
    QTest::keyClick(f->edytor, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(f->KluczOpisu(), "020201");
    EXPECT_EQ(f->Poziom(), TKnrOpisy2::pRoz);
    QTest::keyClick(f->edytor, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(f->KluczOpisu(), "0202");
    EXPECT_EQ(f->Poziom(), TKnrOpisy2::pKat);
    f->close();
}

TEST_F(KnrOpisyTest, BulkConversionOfACatalogue) {
    // Old plain texts: a table and a chapter of this catalogue, a table of another one.
    ZapiszWlasnyTekst("NOPIS", "SYMNS", "020201030", "NAZOPIS", "1. Kopanie rowów.\r\n2. Zasypanie."_cp);
    ZapiszWlasnyTekst("NOPIS", "SYMNS", "020202", "NAZOPIS", "Założenia rozdziału."_cp);
    ZapiszWlasnyTekst("NOPIS", "SYMNS", "030301010", "NAZOPIS", "Obcy katalog.");
    TKnrOpisy2* f = Opisy("0202-01-03-01-00");
    ASSERT_NE(f, nullptr);
    // Refused: nothing happens.
    prompter.answers = {mrNie};
    f->btnKonwKnr->click();
    EXPECT_EQ(Zapisany("020202").Elementy().size(), 0u);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Konwersja opisów"_cp);
    EXPECT_NE(prompter.boxes[0].text.find("KNR-0202\r"), std::string::npos);
    prompter.answers = {mrTak};
    f->btnKonwKnr->click();
    // The service's description of the table is replaced by the converted one.
    auto tekst = [](const TKnrOpis& o) {
        std::string s;
        for (const auto& e : o.Elementy())
            if (const auto* a = std::get_if<TKnrOpis::TAkapit>(&e))
                for (const auto& t : a->Teksty) s += t.Tekst + "|";
        return s;
    };
    EXPECT_NE(tekst(Zapisany("020201030")).find("Kopanie"), std::string::npos);
    EXPECT_NE(tekst(Zapisany("020202")).find("rozdziału"_cp), std::string::npos);
    // The service's old texts are converted as well.
    EXPECT_NE(tekst(Zapisany("020201020")).find("Wykopanie"), std::string::npos);
    EXPECT_TRUE(Zapisany("030301010").Elementy().empty());
    EXPECT_TRUE(Tytuly(Zapisany("020201030")).empty());
    EXPECT_TRUE(f->btnKonwKnr->isHidden());
    EXPECT_TRUE(f->btnKonwAll->isHidden());
    // Shown again at the level it stood on.
    EXPECT_FALSE(f->Edycja());
    EXPECT_TRUE(f->edytor->toPlainText().contains("Kopanie"));
    f->close();
}

TEST_F(KnrOpisyTest, RulerMarkersSetTheParagraph) {
    TKnrOpisy2* f = Opisy("0202-01-03-01-00");
    ASSERT_NE(f, nullptr);
    f->PokazTekst(true);
    Kursor(f, 0);
    TLinijkaOpisu* r = f->linijka;
    ASSERT_TRUE(r->isVisible());
    auto blok = [f] { return f->edytor->textCursor().blockFormat(); };
    // The first-line marker dragged 40 pixels right: 30 points, following lines kept.
    const int x = r->X(TLinijkaOpisu::zIndent), lewa = r->X(TLinijkaOpisu::zLmargin);
    QTest::mousePress(r, Qt::LeftButton, {}, QPoint(x, 3));
    QMouseEvent ruch(QEvent::MouseMove, QPointF(x + 40, 3), r->mapToGlobal(QPointF(x + 40, 3)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(r, &ruch);
    QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(x + 40, 3));
    EXPECT_EQ(r->Akapit().Pierwsza, TLinijkaOpisu::Punkty(x + 40 - lewa) + r->Akapit().Lewa);
    EXPECT_EQ(r->X(TLinijkaOpisu::zLmargin), lewa);
    EXPECT_EQ(static_cast<int>(blok().leftMargin() + blok().textIndent()),
              TLinijkaOpisu::Piksele(r->Akapit().Pierwsza));
    // A click on the groove sets a tab stop; dragged below the ruler it goes again.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(lewa + 100, 10));
    ASSERT_EQ(blok().tabPositions().size(), 1);
    // Stops are laid out from the first line's start.
    EXPECT_EQ(static_cast<int>(blok().tabPositions()[0].position + blok().leftMargin() + blok().textIndent()),
              TLinijkaOpisu::Piksele(TLinijkaOpisu::Punkty(100)));
    const int xt = r->X(TLinijkaOpisu::zTab1);
    QTest::mousePress(r, Qt::LeftButton, {}, QPoint(xt, 16));
    QMouseEvent precz(QEvent::MouseMove, QPointF(xt, 60), r->mapToGlobal(QPointF(xt, 60)), Qt::NoButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(r, &precz);
    QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(xt, 60));
    EXPECT_TRUE(blok().tabPositions().isEmpty());
    EXPECT_EQ(r->Akapit().Tab[0], -1);
    // Indents and a tab stop reach the saved paragraph.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(lewa + 60, 10));
    const TLinijkaOpisu::TAkapitLinijki ustawiony = r->Akapit();
    f->Akceptuj();
    const TKnrOpis zapisany = Zapisany("020201030");
    const auto* akapit = std::get_if<TKnrOpis::TAkapit>(&zapisany.Elementy().at(0));
    ASSERT_NE(akapit, nullptr);
    EXPECT_EQ(akapit->WciecieZLewej, ustawiony.Lewa);
    EXPECT_EQ(akapit->WcieciePierwszejLinii, ustawiony.Pierwsza - ustawiony.Lewa);
    EXPECT_EQ(akapit->Tabulatory[0], ustawiony.Tab[0]);
    // Points and pixels truncate toward zero.
    EXPECT_EQ(TLinijkaOpisu::Punkty(7), 5);
    EXPECT_EQ(TLinijkaOpisu::Piksele(5), 6);
    EXPECT_EQ(TLinijkaOpisu::Punkty(-7), -5);
    f->close();
}

TEST(KnrTabelkaObrazTest, PictureSizeAndColours) {
    TTabelka t;
    t.DodajKolumne(1);
    t.DodajWiersz(1);
    t.UstawSzerokosc(0, 50);
    t.UstawSzerokosc(1, 60);
    t.UstawTekst(0, 0, "a");
    t.UstawTekst(0, 1, "01");
    t.UstawTekst(1, 1, "12");
    const QImage obraz = ObrazTabelki(t);
    // Column lines 2, 58, 124: the picture is 126 wide.
    EXPECT_EQ(obraz.width(), 126);
    // Header cells (the numbering row) blue, the values column below it green, others plain.
    const int yNum = 9;  // no title: the first row line is at 5
    EXPECT_EQ(obraz.pixelColor(10, yNum + 4), QColor(0xF0, 0xCA, 0xA6));
    EXPECT_EQ(obraz.pixelColor(70, obraz.height() - 6), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(obraz.pixelColor(10, obraz.height() - 6), QColor(0xF0, 0xFB, 0xFF));
    EXPECT_EQ(obraz.pixelColor(0, 0), QColor(Qt::white));
}

// A description read outside its window (the default text of a position's own description)
// shows each table as its picture between the paragraphs, never the editor's placeholder.
TEST(KnrTabelkaObrazTest, ShownDescriptionCarriesTheTablePicture) {
    TKnrOpis opis;
    TKnrOpis::TAkapit a;
    a.Teksty.push_back({0, "mur {gr. 1 ceg.} z C:\\"});
    opis.Dodaj(a);
    TTabelka t;
    t.UstawSymbol("1");
    t.UstawSzerokosc(0, 80);
    opis.Dodaj(t);
    opis.Dodaj(a);
    TRWRichEdit ed;
    ed.SetRtfText(opis.RtfDoPokazania(RtfObrazuTabelki));
    const QString tekst = ed.document()->toPlainText();
    EXPECT_FALSE(tekst.contains(QStringLiteral("###"))) << tekst.toStdString();
    EXPECT_EQ(tekst.count(QStringLiteral("mur {gr. 1 ceg.} z C:\\")), 2) << tekst.toStdString();
    int obrazy = 0, szerokosc = 0;
    for (QTextBlock b = ed.document()->begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (const QTextImageFormat i = f.fragment().charFormat().toImageFormat(); i.isValid()) {
                ++obrazy;
                szerokosc = static_cast<int>(i.width());
            }
    EXPECT_EQ(obrazy, 1);
    EXPECT_EQ(szerokosc, ObrazTabelki(t).width());
}

}  // namespace
}  // namespace lurax::test
