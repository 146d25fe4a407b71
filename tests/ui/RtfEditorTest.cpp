// The RTF editor driven by keys (results, formats, toolbar, layout, height) and the RTF
// viewer opened through the window factory (editing a file, a missing file).
#include "core/CpLiteral.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"
#include "support/IleWystapien.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfFormat.h"
#include "ui/rtf/uXRtfEditor.h"
#include "ui/rtf/uXRtfViewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <QUrl>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace lurax;
using lurax::test::ModalGuard;
using lurax::test::WhenModal;

namespace {

// Runs the editor modally on `rtf` with `act` done inside; returns whether it was accepted.
bool Edytuj(TXRtfEditor& ed, std::string& rtf, std::function<void(TXRtfEditor*)> act) {
    ModalGuard guard;
    WhenModal<TXRtfEditor>(std::move(act));
    return ed.Execute(rtf);
}

TEST(RtfEditor, EmptyDescriptionComesBackEmptyAndEscCancels) {
    TXRtfEditor ed;
    std::string rtf;
    EXPECT_TRUE(Edytuj(ed, rtf, [](TXRtfEditor* d) {
        QTest::keyClicks(d->editor, "x");
        QTest::keyClick(d->editor, Qt::Key_Backspace);
        QTest::keyClick(d->editor, Qt::Key_A, Qt::AltModifier);
    }));
    EXPECT_EQ(rtf, "");

    rtf = R"({\rtf1\ansi stary})";
    EXPECT_FALSE(Edytuj(ed, rtf, [](TXRtfEditor* d) {
        QTest::keyClicks(d->editor, "nowy ");
        QTest::keyClick(d->editor, Qt::Key_Escape);
    }));
    EXPECT_EQ(rtf, R"({\rtf1\ansi stary})");
}

// Page breaks show as marker lines while editing and come back as breaks, unprotected; F10
// brings the default text.
TEST(RtfEditor, PageBreaksRoundTripAndF10LoadsTheDefaultText) {
    TXRtfEditor ed;
    std::string rtf = R"({\rtf1\ansi raz\par\page dwa\par\page trzy})";
    EXPECT_TRUE(Edytuj(ed, rtf, [](TXRtfEditor* d) {
        EXPECT_EQ(d->editor->toPlainText().count(QString::fromLatin1(TRWRichEdit::kZnacznik)), 2);
        QTest::keyClick(d->editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(d->editor, " cztery");
        d->btnAkceptuj->click();
    }));
    EXPECT_EQ(IleWystapien(rtf, "\\page"), 2) << rtf;
    EXPECT_EQ(IleWystapien(rtf, "\\protect"), 0) << rtf;
    EXPECT_NE(rtf.find("trzy cztery"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find(TRWRichEdit::kZnacznik), std::string::npos) << rtf;

    ed.DomyslnyTekst = R"({\rtf1\ansi\ansicpg1250 {\b domy\'9clny} opis})";
    std::string pusty;
    EXPECT_TRUE(Edytuj(ed, pusty, [](TXRtfEditor* d) {
        QTest::keyClick(d->editor, Qt::Key_F10);
        EXPECT_EQ(d->editor->toPlainText(), QString::fromUtf8("domyślny opis"));
        d->btnAkceptuj->click();
    }));
    EXPECT_NE(pusty.find("\\b domy\\'9clny"), std::string::npos) << pusty;
}

QTextCharFormat ZnakiNa(TXRtfEditor& ed, int pos) {
    QTextCursor c(ed.editor->document());
    c.setPosition(pos + 1);
    return c.charFormat();
}

Qt::Alignment Wyrownanie(TXRtfEditor& ed) { return ed.editor->document()->firstBlock().blockFormat().alignment(); }

// In place justified paragraphs show left and keep their mark for the writer.
bool Wyjustowany(TXRtfEditor& ed) {
    const QTextBlockFormat f = ed.editor->document()->firstBlock().blockFormat();
    return f.boolProperty(rtf::kWyjustowany) && ed.editor->GetRtfText().find("\\qj") != std::string::npos;
}

// Each key changes the selection's format or the paragraph; the buttons follow the selection.
TEST(RtfEditor, FormatKeysUndoRedoAndTheToolbarFollows) {
    TXRtfEditor ed;
    ed.WczytajTekst({});
    ed.show();
    QTest::keyClicks(ed.editor, "Ala ma kota");
    QTextCursor c = ed.editor->textCursor();
    c.setPosition(4);
    c.setPosition(6, QTextCursor::KeepAnchor);  // "ma"
    ed.editor->setTextCursor(c);
    struct Klawisz {
        Qt::Key key;
        std::function<bool()> efekt;
        TLurBtn* przycisk;
    };
    const Klawisz klawisze[] = {
        {Qt::Key_B, [&] { return ZnakiNa(ed, 4).fontWeight() == QFont::Bold; }, ed.btnFontStyleB},
        {Qt::Key_I, [&] { return ZnakiNa(ed, 4).fontItalic(); }, ed.btnFontStyleI},
        {Qt::Key_U, [&] { return ZnakiNa(ed, 4).fontUnderline(); }, ed.btnFontStyleU},
        {Qt::Key_E, [&] { return Wyrownanie(ed) == Qt::AlignHCenter; }, ed.btnAlignC},
        {Qt::Key_J, [&] { return Wyjustowany(ed); }, ed.btnAlignJ},
        {Qt::Key_R, [&] { return Wyrownanie(ed) == Qt::AlignRight; }, ed.btnAlignR},
        {Qt::Key_L, [&] { return Wyrownanie(ed) == Qt::AlignLeft; }, ed.btnAlignL},
    };
    for (const Klawisz& k : klawisze) {
        QTest::keyClick(ed.editor, k.key, Qt::ControlModifier);
        EXPECT_TRUE(k.efekt()) << QTest::toString(QKeySequence(k.key));
        EXPECT_TRUE(k.przycisk->Down()) << QTest::toString(QKeySequence(k.key));
    }
    EXPECT_EQ(ed.editor->toPlainText(), QStringLiteral("Ala ma kota"));  // Ctrl+I typed no tab
    EXPECT_TRUE(ed.btnWytnij->isEnabled());

    // The caret in plain text: the style buttons come up, cut and copy are off.
    c.setPosition(1);
    ed.editor->setTextCursor(c);
    EXPECT_FALSE(ed.btnFontStyleB->Down());
    EXPECT_FALSE(ed.btnFontStyleI->Down());
    EXPECT_FALSE(ed.btnWytnij->isEnabled());
    c.setPosition(5);
    ed.editor->setTextCursor(c);
    EXPECT_TRUE(ed.btnFontStyleB->Down());

    EXPECT_TRUE(ed.btnUndo->isEnabled());
    EXPECT_FALSE(ed.btnRedo->isEnabled());
    QTest::keyClick(ed.editor, Qt::Key_Z, Qt::ControlModifier);  // the last alignment goes
    EXPECT_EQ(Wyrownanie(ed), Qt::AlignRight);
    EXPECT_TRUE(ed.btnRedo->isEnabled());
    QTest::keyClick(ed.editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Wyrownanie(ed), Qt::AlignLeft);
}

TEST(RtfEditor, ToolbarLayout) {
    // Groups start 5 px after the previous control, members 1 px (or their own gap) apart,
    // hidden controls take no room.
    const std::vector<TElementPaska> el = {{150, 0, true, 1}, {44, 0, true, 2}, {23, 0, true, 1},
                                           {44, 1, false, 1}, {23, 2, true, 1}, {23, 2, true, 1}};
    EXPECT_EQ(UlozPasek(el), (std::vector<int>{5, 157, 202, -1, 230, 254}));

    TXRtfEditor ed;
    QWidget komorka;
    komorka.setGeometry(20, 100, 760, 100);
    ed.NadKomorka(&komorka, QRect(10, 40, 700, 20));
    ed.SetGrupa(gpWyrownanie, true);
    const int poKolorze = ed.btnAlignL->x();
    EXPECT_EQ(poKolorze, ed.btnKolor->x() + ed.btnKolor->width() + 5);
    ed.SetGrupa(gpKolor, false);
    EXPECT_FALSE(ed.btnKolor->isVisibleTo(&ed));
    EXPECT_EQ(ed.btnAlignL->x(), ed.btnFontStyleU->x() + ed.btnFontStyleU->width() + 5);
    // The window covers the cell, 3 px wider on each side and 2 px higher and lower.
    const QRect okno = ed.geometry();
    const QPoint k = komorka.mapToGlobal(QPoint(10, 40));
    EXPECT_EQ(okno.left(), k.x() - 3);
    EXPECT_EQ(okno.width(), 706);
    EXPECT_EQ(ed.pEditor->mapToGlobal(QPoint(0, 0)).y(), k.y() - 2);
    // A cell narrower than the toolbar: the window widens to it, the editor keeps the cell's width.
    ed.NadKomorka(&komorka, QRect(10, 40, 100, 20));
    EXPECT_EQ(ed.pEditor->width(), 106);
    EXPECT_EQ(ed.width(), ed.btnWklej->x() + ed.btnWklej->width() + 3);
}

// The editor grows with its text within its bounds and stops at the work area's bottom.
TEST(RtfEditor, AutomaticHeightStaysWithinItsBounds) {
    const QRect obszar = QGuiApplication::primaryScreen()->availableGeometry();
    std::string wiersze = R"({\rtf1\ansi )";
    for (int i = 0; i < 40; ++i) wiersze += "wiersz\\par ";
    wiersze += "}";
    struct Przypadek {
        int gora;
        std::string rtf;
    };
    for (const Przypadek& p : {Przypadek{obszar.top() + 50, R"({\rtf1\ansi jeden})"},
                               Przypadek{obszar.top() + 50, wiersze}, Przypadek{obszar.bottom() - 150, wiersze}}) {
        TXRtfEditor ed;
        ed.NadKomorka(nullptr, QRect(obszar.left() + 20, p.gora, 300, 20));
        ed.show();
        ed.WczytajTekst(p.rtf);
        QApplication::processEvents();
        const int wys = ed.pEditor->height();
        EXPECT_GE(wys, ed.MinWysokosc);
        EXPECT_LE(wys, ed.MaxWysokosc);
        EXPECT_LE(ed.geometry().bottom(), obszar.bottom());
        if (p.rtf == wiersze && p.gora < obszar.center().y()) {
            EXPECT_EQ(wys, ed.MaxWysokosc);
        }
    }
}

TEST(RtfEditor, LargeWindowIsAnA4PageWide) {
    TXRtfEditor ed;
    ed.DuzeOkno("Edycja załącznika"_cp);
    const QScreen* ekran = QGuiApplication::primaryScreen();
    const int a4 = qRound(210 / 25.4 * ekran->logicalDotsPerInchX());
    EXPECT_GE(ed.width(), a4 + 4);
    EXPECT_EQ(ed.y(), ekran->availableGeometry().top() + 40);
    EXPECT_EQ(ed.height(), ekran->availableGeometry().height() - 80);
    EXPECT_EQ(ed.windowTitle(), QString::fromUtf8("Edycja załącznika"));
    for (int g = 0; g < kGrupPaska; ++g) EXPECT_TRUE(ed.Grupa(static_cast<TGrupaPaska>(g)));
    EXPECT_FALSE(ed.AutoWysokosc());
}

// Ctrl+Shift+S saves with page breaks, Ctrl+Shift+Alt+S as shown (markers), Ctrl+Shift+L
// loads a file and shows its breaks as markers; a cancelled choice does nothing.
TEST(RtfEditor, FilesSavedAndLoadedByKeys) {
    test::TempDir dir;
    TXRtfEditor ed;
    std::string wybor;
    ed.WybierzPlik = [&](bool) { return wybor; };
    ed.WczytajTekst(R"({\rtf1\ansi raz\par\page dwa})");
    const QString znacznik = QString::fromLatin1(TRWRichEdit::kZnacznik);

    wybor = dir / "podzialy.rtf";
    QTest::keyClick(ed.editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string podzialy = TrescPliku(wybor);
    EXPECT_EQ(IleWystapien(podzialy, "\\page"), 1) << podzialy;
    EXPECT_EQ(podzialy.find(TRWRichEdit::kZnacznik), std::string::npos);
    EXPECT_EQ(ed.editor->toPlainText().count(znacznik), 1);  // still shown while editing

    wybor = dir / "znaczniki.rtf";
    QTest::keyClick(ed.editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const std::string znaczniki = TrescPliku(wybor);
    EXPECT_EQ(IleWystapien(znaczniki, "\\page"), 0) << znaczniki;
    EXPECT_NE(znaczniki.find(TRWRichEdit::kZnacznik), std::string::npos) << znaczniki;

    wybor = dir.Write("inny.rtf", R"({\rtf1\ansi jeden\par\page dwa\par\page trzy})");
    QTest::keyClick(ed.editor, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ed.editor->toPlainText().count(znacznik), 2);
    wybor.clear();
    QTest::keyClick(ed.editor, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ed.editor->toPlainText().startsWith(QStringLiteral("jeden")));
}

// A bitmap with Shift loses its background (the bottom-left pixel's colour) to the editor's;
// a metafile goes in as an RTF picture with its bytes and its size from its header.
TEST(RtfEditor, PicturesGoStraightIntoTheText) {
    test::TempDir dir;
    QImage bmp(4, 4, QImage::Format_RGB32);
    bmp.fill(QColor(255, 0, 255));
    bmp.setPixel(1, 1, qRgb(0, 0, 0));
    const std::string plikBmp = dir / "a.bmp";
    ASSERT_TRUE(bmp.save(QString::fromStdString(plikBmp), "BMP"));
    TXRtfEditor ed;
    ed.WczytajTekst({});
    ed.WstawObrazek(plikBmp, true);
    QTextCursor c(ed.editor->document());
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    ASSERT_TRUE(c.charFormat().isImageFormat());
    const QImage wstawiony = ed.editor->document()
                                 ->resource(QTextDocument::ImageResource, QUrl(c.charFormat().toImageFormat().name()))
                                 .value<QImage>();
    EXPECT_EQ(QColor(wstawiony.pixel(0, 3)), ed.editor->palette().color(QPalette::Base));
    EXPECT_EQ(QColor(wstawiony.pixel(1, 1)), QColor(0, 0, 0));
    EXPECT_NE(ed.editor->GetRtfText().find("\\pngblip"), std::string::npos);

    // An enhanced metafile's header: record 1, bounds, then the frame 0..2540 x 0..1270 (0.01 mm).
    std::string emf(88, '\0');
    const std::int32_t pola[] = {1, 88, 0, 0, 100, 50, 0, 0, 2540, 1270};
    std::memcpy(emf.data(), pola, sizeof pola);
    ed.WczytajTekst({});
    ed.WstawObrazek(dir.Write("b.emf", emf), false);
    const std::string rtf = ed.editor->GetRtfText();
    EXPECT_NE(rtf.find("\\emfblip"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\picwgoal1440\\pichgoal720"), std::string::npos) << rtf;
}

const TKlasaOkna& Przegladarka() {
    RejestrujOknaRtf();
    const TKlasaOkna* k = WindowFactory().Klasa("TXRtfViewer");
    EXPECT_NE(k, nullptr);
    return *k;
}

// Ctrl+F9 opens the file in the large editor; what is accepted is shown and saved.
TEST(RtfViewer, OpensThroughTheFactoryEditsAndSaves) {
    TTestHost host;
    host.show();
    test::TempDir dir;
    const std::string plik = dir.Write("rozp.rtf", R"({\rtf1\ansi\ansicpg1250 Rozporz\'b9dzenie\par\page dalej})");
    TZadanieOkna z;
    z.Plik = plik;
    z.Tytul = "PKRB: Rozporządzenie"_cp;
    QPointer<TLurForm> okno = Przegladarka().Utworz(z);
    auto* v = dynamic_cast<TXRtfViewer*>(okno.data());
    ASSERT_NE(v, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(v->Caption(), "PKRB: Rozporządzenie"_cp);
    EXPECT_TRUE(v->richedit->toPlainText().startsWith(QString::fromUtf8("Rozporządzenie")));
    EXPECT_TRUE(v->richedit->isReadOnly());

    ModalGuard guard;
    QTest::keyClick(v->richedit, Qt::Key_F9, Qt::ControlModifier);
    WhenModal<TXRtfEditor>([](TXRtfEditor* d) {
        EXPECT_TRUE(d->Duze());
        EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("Edycja pliku: ")));
        QTest::keyClick(d->editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(d->editor, " nowe");
        d->btnAkceptuj->click();
    });
    QApplication::processEvents();
    const std::string zapisany = TrescPliku(plik);
    EXPECT_NE(zapisany.find("dalej nowe"), std::string::npos) << zapisany;
    EXPECT_EQ(IleWystapien(zapisany, "\\page"), 1) << zapisany;
    EXPECT_TRUE(v->richedit->toPlainText().endsWith(QStringLiteral("dalej nowe")));
    delete okno.data();
}

TEST(RtfViewer, MissingFileShowsTheErrorAndCloses) {
    TTestHost host;
    host.show();
    test::ScriptedPrompter prompter;
    test::TempDir dir;
    TZadanieOkna z;
    z.Plik = dir / "brak.rtf";
    QPointer<TLurForm> okno = Przegladarka().Utworz(z);
    for (int i = 0; i < 5 && okno; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd"_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Błąd odczytu pliku: \r"_cp + z.Plik);
    EXPECT_TRUE(okno.isNull());
}

}  // namespace
