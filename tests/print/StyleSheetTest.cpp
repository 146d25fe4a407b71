// Style sheet files and the style editor: an empty sheet, a round trip, a damaged file; in the
// editor loading a sheet over existing styles, pointing at internal and editable styles, a
// click that changes one style and one face for all tables.
#include "core/Prompter.h"
#include "core/ProgramState.h"
#include "engine/UchwytKosztorysu.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Zwalnianie.h"
#include "print/LineDruk.h"
#include "print/Wydruki.h"
#include "print/OpcjeWydruku.h"
#include "print/WydrukiStyle.h"
#include "print/qt/DrukQt.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "print/qt/options/uWydrukiStyle.h"
#include "support/FakeWermatStore.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXFontWybor.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace lurax {
namespace {

// Reads through stream buffer iterators, which skip no whitespace; the empty braces are the end
// iterator. A file that cannot be opened gives an empty string.
std::string Bajty(const std::string& plik) {
    std::ifstream f(plik, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

class StyleSheetFile : public ::testing::Test {
protected:
    // The Qt printing support is installed before a test builds its documents and removed after
    // the test body has destroyed them.
    void SetUp() override { InstalujDrukQt(); }
    void TearDown() override { OdinstalujDrukQt(); }
    test::TempDir dir;
};

TEST_F(StyleSheetFile, EmptySheetIsFourZeroBytesAndLoadsAsNothing) {
    TMLineWydruk d;
    const std::string plik = dir.Path() + "/pusty.sty";
    d.Style.ZapiszDoPliku(plik);
    // A new sheet already holds one style at index 0, which is not saved: the file has only a
    // record count of zero.
    EXPECT_EQ(Bajty(plik), std::string(4, '\0'));
    TMLineWydruk e;
    e.Style.UstawStyl("tabela", 5, "Arial", 1, 132);
    e.Style.CzytajZPliku(plik);
    // The two are the built-in style and "tabela": loading adds to a sheet and does not clear it
    // first. A file that does not exist, below, is likewise no error and changes nothing.
    EXPECT_EQ(e.Style.Count(), 2);
    e.Style.CzytajZPliku(dir.Path() + "/brak.sty");
    EXPECT_EQ(e.Style.Count(), 2);
}

TEST_F(StyleSheetFile, RoundTripAndDamagedFileKeepsStylesReadBefore) {
    TMLineWydruk d;
    d.Style.UstawStylOpis("kaPozycja", 0x0000FF, 0, "Pozycja", "Arial", 3, 132).SetCharset(238);
    d.Style.UstawStyl("kaSrodki", 0x00FF00, "Times New Roman", 2, 160);
    const std::string plik = dir.Path() + "/arkusz.sty";
    d.Style.ZapiszDoPliku(plik);

    TMLineWydruk e;
    e.Style.CzytajZPliku(plik);
    // Three are the built-in style at index 0 and the two loaded ones, which follow from index 1
    // in the order they were set.
    ASSERT_EQ(e.Style.Count(), 3);
    const TStyl& s = e.Style.Items(1);
    EXPECT_EQ(s.Nazwa, "kaPozycja");
    EXPECT_EQ(s.Opis, "Pozycja");
    EXPECT_EQ(s.Kolor, 0x0000FF);
    EXPECT_EQ(s.Czcionka, "Arial");
    EXPECT_EQ(s.Atrybuty, 3);
    EXPECT_EQ(s.Charset, 238);
    EXPECT_EQ(s.Grupa, 0);
    EXPECT_EQ(e.Style.Items(2).Kolumny, 160);

    // Cut inside the second record.
    const std::string b = Bajty(plik);
    const std::string uszkodzony = dir.Path() + "/uszkodzony.sty";
    std::ofstream(uszkodzony, std::ios::binary) << b.substr(0, b.size() - 6);
    TMLineWydruk f;
    // Reading is not undone on failure: the first record was complete and stays, so the count
    // below is the built-in style plus "kaPozycja".
    EXPECT_THROW(f.Style.CzytajZPliku(uszkodzony), EReadFileError);
    ASSERT_EQ(f.Style.Count(), 2);
    EXPECT_EQ(f.Style.Items(1).Nazwa, "kaPozycja");

    // A count no file could hold.
    std::ofstream(uszkodzony, std::ios::binary) << std::string("\xFF\xFF\xFF\x7F", 4);
    TMLineWydruk g;
    // The four bytes read as 2147483647 with the lowest byte first. The load has to fail on the
    // missing records and leave only the built-in style.
    EXPECT_THROW(g.Style.CzytajZPliku(uszkodzony), EReadFileError);
    EXPECT_EQ(g.Style.Count(), 1);
}

class StyleEditor : public ::testing::Test {
protected:
    void SetUp() override {
        InstalujDrukQt();
        RejestrujOknaOpcjiWydruku();
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
        TZadanieOkna z;
        // The second member is an empty estimate handle, so the editor works on its own sample,
        // and the parameters stay owned by the fixture.
        z.Dane = TZadanieStyluWydruku{&param, {}};
        okno_ = dynamic_cast<TWydrukiStyle*>(WindowFactory().Klasa("TWydrukiStyle")->Utworz(z));
        ASSERT_TRUE(okno_);
        QCoreApplication::processEvents();
        // The window prepares itself when it is first shown; if the events processed so far have
        // not brought that about, it is done here, so that tests find the sample built.
        if (!okno_->Przygotowany()) okno_->Przygotuj();
        // Replaces the font dialog, which would block the test. It notes the font the editor
        // offered, hands back the prepared one and reports acceptance.
        TWydrukiStyle::WybierzCzcionke = [this](QWidget*, TCzcionka& c) {
            ++pytania;
            ostatnia = c;
            c = wybrana;
            return true;
        };
    }
    void TearDown() override {
        // The window goes first, while the parameters, the host and the printing support it uses
        // still exist. Deleting is harmless if the pointer has already been cleared.
        delete okno_.data();
        // Objects queued for later deletion are destroyed now, before the printing support is
        // removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hooks are static and their lambdas refer to the fixture or to locals of a test, so
        // they must not outlive it.
        TWydrukiStyle::WybierzCzcionke = nullptr;
        TWydrukiStyle::WybierzPlik = nullptr;
        OdinstalujDrukQt();
    }
    // The panel point over the first field found on the shown page whose style passes.
    std::optional<QPoint> Punkt(const std::function<bool(TStyl&)>& pasuje) {
        TMLineWydruk& d = okno_->Pokazany().Tekst();
        const TStronaWydruku& s = *d.Strony().front();
        // The page is drawn with a margin of 5 pixels on each side of the panel, hence 10 less in
        // both directions.
        const int szer = okno_->pbStrona->width() - 10, wys = okno_->pbStrona->height() - 10;
        // The page is probed on a grid of 15 units, so a field smaller than that in either
        // direction can be passed over.
        for (int y = 0; y < s.Wysokosc(); y += 15)
            for (int x = 0; x < s.Szerokosc(); x += 15) {
                d.SzukajX = x;
                d.SzukajY = y;
                d.ZnalezionyStyl = nullptr;
                d.TrybSzukania = 1;
                d.Szukaj();
                // The search mode is set again after each probe, so the document is left in mode 1
                // whatever the search did to it.
                d.TrybSzukania = 1;
                if (!d.ZnalezionyStyl || !pasuje(*d.ZnalezionyStyl)) continue;
                const TProstokat& r = d.ZnalezionePole->Prostokat();
                const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
                // Scales the field's centre from page units to panel pixels: on a page 800 wide in
                // a panel 610 wide, a centre at 400 gives 5 + 400 * 600 / 800 = 305. The product
                // is taken in 64 bits so that it cannot overflow.
                return QPoint(5 + static_cast<int>(static_cast<long long>(cx) * szer / s.Szerokosc()),
                              5 + static_cast<int>(static_cast<long long>(cy) * wys / s.Wysokosc()));
            }
        return std::nullopt;
    }

    TParamWydruku param;
    TTestHost host_{QSize(1000, 800)};
    // A guarded pointer: it becomes null if the window is destroyed by someone else, for example
    // with its parent.
    QPointer<TWydrukiStyle> okno_;
    test::TempDir dir;
    int pytania = 0;
    // The font that the replaced dialog returns; the tests look for its face, attributes 1 and
    // colour 0x00FF00 in the changed styles.
    TCzcionka ostatnia, wybrana{"DejaVu Serif", 13, 1, 0x00FF00, 238};
};

// The editor opened over an estimate's options builds its sample when it first shows; an
// undo before that replaces the estimate object and frees the old one: the sample takes the
// kind of the estimate the manager holds then.
TEST(StyleEditorOfAnEstimate, SampleComesFromTheEstimateHeldAfterAnUndo) {
    ResetProgramState();
    test::TempDir dir;
    KatalogDanych = dir.Path() + "/";
    test::FakeWermatStore store;
    InstalujDrukQt();
    RejestrujOknaOpcjiWydruku();
    TTestHost host(QSize(1000, 800));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    TWermatMgr mgr;
    mgr.Nowy("ABC12345");
    mgr.getWermat().setTypKosztorysu(TWermat2::kInwestorski);
    // The copy is taken while the estimate is of the investor kind and the kind changes only
    // afterwards, so the undo has to bring the investor kind back.
    mgr.DodajKopie("Zmiana rodzaju");
    mgr.getWermat().setTypKosztorysu(TWermat2::kOfertowy);
    TParamWydruku param;
    TZadanieOkna z;
    // The handle is made from the manager and not from the estimate object, so it can follow the
    // replacement made by the undo.
    z.Dane = TZadanieStyluWydruku{&param, TUchwytKosztorysu(mgr)};
    QPointer<TWydrukiStyle> okno = dynamic_cast<TWydrukiStyle*>(WindowFactory().Klasa("TWydrukiStyle")->Utworz(z));
    ASSERT_TRUE(okno);
    mgr.Cofnij();
    // Waits until the old estimate is really freed; before that, a pointer kept to it could still
    // seem to work.
    CzekajNaZwolnienia();
    QCoreApplication::processEvents();
    if (!okno->Przygotowany()) okno->Przygotuj();
    EXPECT_EQ(okno->Przyklad().getTypKosztorysu(), TWermat2::kInwestorski);
    // The window holds a handle to the manager, so it is destroyed before the estimate is closed.
    delete okno.data();
    mgr.ZamknijBezZapisu();
    OdinstalujDrukQt();
    ResetProgramState();
}

TEST_F(StyleEditor, OpensOnTheCalculationOfTheSample) {
    EXPECT_EQ(okno_->PokazanyNr(), 1);
    EXPECT_EQ(okno_->Skala(), 60);
    EXPECT_EQ(okno_->Przyklad().SymbolBezKresek(), "00101010");
    EXPECT_FALSE(okno_->Pokazany().Tekst().Strony().empty());
    // The scale is a percentage of the visible width; one pixel is allowed for rounding.
    EXPECT_NEAR(okno_->pbStrona->width(), okno_->sbStrona->viewport()->width() * 60 / 100, 1);
    okno_->UstawSkale(95);
    EXPECT_NEAR(okno_->pbStrona->width(), okno_->sbStrona->viewport()->width() * 95 / 100, 1);
    okno_->UstawSkale(120);
    // A scale of 120 does not take effect: the value stays at 95.
    EXPECT_EQ(okno_->Skala(), 95);
}

TEST_F(StyleEditor, PointingAtInternalStyleHighlightsNothingAndClickChangesNothing) {
    const auto p = Punkt([](TStyl& s) { return !s.Edytowalny(); });
    ASSERT_TRUE(p);
    QTest::mouseMove(okno_->pbStrona, *p);
    // Pointing is also called directly, so the check does not depend on the simulated mouse move
    // being delivered.
    okno_->Wskaz(*p);
    EXPECT_EQ(okno_->Podswietlony(), nullptr);
    QTest::mouseClick(okno_->pbStrona, Qt::LeftButton, {}, *p);
    EXPECT_EQ(pytania, 0);
    EXPECT_TRUE(okno_->ParamPrzykladu().Style().empty());
}

TEST_F(StyleEditor, ClickOnItemStyleChangesItAndTheStoredList) {
    const auto p = Punkt([](TStyl& s) { return s.Nazwa == "kaPozycja"; });
    ASSERT_TRUE(p);
    okno_->Wskaz(*p);
    ASSERT_TRUE(okno_->Podswietlony());
    EXPECT_EQ(okno_->Podswietlony()->Nazwa, "kaPozycja");
    QTest::mouseClick(okno_->pbStrona, Qt::LeftButton, {}, *p);
    EXPECT_EQ(pytania, 1);
    // Changing a style touches two places, the sheet of the shown printout and the list in the
    // sample's parameters, and both are checked.
    const TStyl& s = okno_->Pokazany().Tekst().Style.Styl("kaPozycja");
    EXPECT_EQ(s.Czcionka, "DejaVu Serif");
    EXPECT_EQ(s.Kolor, 0x00FF00);
    EXPECT_EQ(s.Atrybuty, 1);
    TStylWydruku zapisany;
    ASSERT_TRUE(okno_->ParamPrzykladu().getStyl("kaPozycja", zapisany));
    EXPECT_EQ(zapisany.Czcionka, "DejaVu Serif");
    EXPECT_EQ(zapisany.Kolor, 0x00FF00u);
    // Only acceptance gives the list to the edited parameters.
    EXPECT_FALSE(param.getStyl("kaPozycja", zapisany));
    okno_->hbAccept(nullptr);
    EXPECT_TRUE(param.getStyl("kaPozycja", zapisany));
}

TEST_F(StyleEditor, CommonFontSetsEveryTableStyle) {
    okno_->WspolnaCzcionka();
    EXPECT_EQ(ostatnia.Charset, 186);
    TStyle& arkusz = okno_->Pokazany().Tekst().Style;
    int ustawione = 0;
    for (std::string_view n : StyleTabel()) {
        TStyl& s = arkusz.Styl(n);
        // Looking up a name the sheet lacks gives the built-in style at index 0. Comparing
        // addresses skips those names, which the common font does not have to reach.
        if (&s == &arkusz.Items(0)) continue;
        ++ustawione;
        EXPECT_EQ(s.Czcionka, "DejaVu Serif") << n;
        TStylWydruku z;
        ASSERT_TRUE(okno_->ParamPrzykladu().getStyl(n, z)) << n;
        // The chosen font carries green, but only the face is common to all tables; the stored
        // colour must equal the one in the sheet.
        EXPECT_EQ(z.Kolor, static_cast<std::uint32_t>(s.Kolor)) << "each keeps its own colour";
    }
    // Without a lower bound the loop could skip every name and still pass.
    EXPECT_GE(ustawione, 19);
    // The change reaches the other sample printouts too, not just the one on show.
    EXPECT_EQ(okno_->Wydruk(4).Tekst().Style.Styl("kaPozycja").Czcionka, "DejaVu Serif");
}

TEST_F(StyleEditor, LoadedStylesWinOverExistingOnes) {
    TMLineWydruk d;
    d.Style.UstawStyl("kaPozycja", 0x123456, "DejaVu Sans Mono", 2, 132);
    d.Style.UstawStyl("prPozycja", 0x654321, "DejaVu Sans Mono", 0, 132);
    const std::string plik = dir.Path() + "/moje.sty";
    d.Style.ZapiszDoPliku(plik);
    // Returns the prepared path only when asked for a file to load, and an empty one for saving.
    TWydrukiStyle::WybierzPlik = [&](QWidget*, bool zapis, const std::string&) { return zapis ? "" : plik; };
    okno_->Wczytaj();
    for (int i = 0; i < 5; ++i) {
        const TStyl& s = okno_->Wydruk(i).Tekst().Style.Styl("kaPozycja");
        EXPECT_EQ(s.Czcionka, "DejaVu Sans Mono") << i;
        EXPECT_EQ(s.Kolor, 0x123456) << i;
    }
    TStylWydruku z;
    // A loaded style must also enter the parameters' list, since that list is what acceptance
    // hands over.
    ASSERT_TRUE(okno_->ParamPrzykladu().getStyl("prPozycja", z));
    EXPECT_EQ(z.Kolor, 0x654321u);

    // Saving writes the shown sheet, which now holds the loaded values.
    const std::string zapis = dir.Path() + "/zapis.sty";
    TWydrukiStyle::WybierzPlik = [&](QWidget*, bool, const std::string&) { return zapis; };
    okno_->Zapisz();
    // A fresh document does the reading, so the colour can only have come from the saved file.
    TMLineWydruk e;
    e.Style.CzytajZPliku(zapis);
    EXPECT_EQ(e.Style.Styl("kaPozycja").Kolor, 0x123456);
}

}  // namespace
}  // namespace lurax
