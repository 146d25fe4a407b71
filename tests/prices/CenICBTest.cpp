// The price search window driven offscreen by keys, against the tests' client.
#include "FakeIcb.h"

#include "core/CpLiteral.h"
#include "prices/qt/uCenICB.h"
#include "support/LurFormFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/LurApplication.h"

#include <QLabel>
#include <QTimer>

using namespace lurax;
using namespace lurax::test;

namespace {

// Holds the shared setup and the window's test scenarios. SetUp fills the client with a small
// catalogue and saves the login, Otworz shows a window, and a test then types criteria, presses
// keys and checks the results, hints and boxes. Errors thrown in event handling land in bledy,
// while answers to message boxes are queued in prompter before the key that raises them. A key
// click that starts a search returns once the search has ended, so results can be checked on the
// next line.
class CenICB : public LurFormFixture {
protected:
    void SetUp() override {
        LurFormFixture::SetUp();
        // The handler captures the fixture, so TearDown has to replace it before the fixture goes
        // away.
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                bledy.push_back(x.what());
            }
        });
        UslugiIcb() = {};
        TUstawieniaIcb u;
        u.Uzytkownik = "jan";
        u.Haslo = "tajne";
        ZapiszUstawieniaIcb(u);
        TIcbQueryThread::OdstepPostepu = std::chrono::milliseconds(5);
        // Gives symbols 0010000 to 0010039, names "Cement 0" to "Cement 39" and prices 10 to 49.
        // Record 12 alone has a non-zero last price, which the column count in the first test
        // depends on.
        for (int i = 0; i < 40; ++i)
            klient.k->Baza.push_back({Rms("00" + std::to_string(10000 + i), "Cement " + std::to_string(i), "033",
                                          10.0f + i, i == 12 ? 9.0f : 0.0f)});
        klient.k->Baza.push_back({Rms("20001", "Koparka", "148", 150), false});
    }
    // Pending window deletions run first, while the handler and bledy still exist. The progress
    // interval is static, so it is put back for later tests.
    void TearDown() override {
        FlushDeletes();
        LurApplication::SetExceptionHandler({});
        TIcbQueryThread::OdstepPostepu = std::chrono::milliseconds(500);
        LurFormFixture::TearDown();
    }
    // Processing events lets the work posted by the show finish, including an error from
    // connecting, before a test acts.
    TCenICB* Otworz() {
        TCenICB* w = Show(Make<TCenICB>());
        QCoreApplication::processEvents();
        return w;
    }
    // Replaces the whole text without key events, so an earlier entry needs no clearing.
    void Wpisz(TLurEdit* e, const std::string& tekst) {
        e->setFocus();
        e->SetText(tekst);
    }

    KlientTestowy klient;
    ScriptedPrompter prompter;
    std::vector<std::string> bledy;
};

}  // namespace

TEST_F(CenICB, EnterSearchesAndShowsTheResultsSortedByName) {
    TCenICB* w = Otworz();
    EXPECT_EQ(w->hb->TextAccept(), "SZUKAJ");
    Wpisz(w->edNazwa, "cement 1");
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    // The streamed front() is evaluated just when the assertion fails, when the vector is not
    // empty.
    ASSERT_TRUE(bledy.empty()) << bledy.front();
    // "Cement 1" and "Cement 10".."Cement 19".
    ASSERT_EQ(w->Wyniki.size(), 11u);
    EXPECT_EQ(w->Caption(), "Wyszukiwanie cen w bazie InterCenBud (wczytano 11 rekordów)"_cp);
    EXPECT_EQ(w->grid->Cells(1, 0), "Cement 1");
    EXPECT_EQ(w->grid->ColCount(), 7);  // one result has a wholesale price
    EXPECT_EQ(w->hb->TextCancel(), "Cofnij");
    EXPECT_EQ(klient.k->Wywolania.front(), "InitDbDLL(1,https://icb.example)");
    EXPECT_EQ(klient.k->OstatnieLogowanie.Tekst(0, 41), "jan");
    // Esc drops the results, a second one closes the window.
    QTest::keyClick(w->grid, Qt::Key_Escape);
    EXPECT_TRUE(w->Wyniki.empty());
    // Closing defers the deletion, so the pointer turns null after FlushDeletes, not right after
    // Esc.
    QPointer<TCenICB> p(w);
    QTest::keyClick(w->edNazwa, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(p.isNull());
}

// The letters of the buttons' keys act in the results list: S searches among equipment and
// drops the results, U shows the settings; typed into a criterion they stay text.
TEST_F(CenICB, TheButtonsLettersActInTheResultsAndAreTypedInTheCriteria) {
    TCenICB* w = Otworz();
    QTest::keyClick(w->edNazwa, Qt::Key_M);
    EXPECT_EQ(w->edNazwa->Text(), "m");
    Wpisz(w->edNazwa, "cement 1");
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    ASSERT_FALSE(w->Wyniki.empty());
    ASSERT_TRUE(w->btnM->Down());
    w->grid->setFocus();
    QTest::keyClick(w->grid, Qt::Key_S);
    EXPECT_TRUE(w->btnS->Down());
    EXPECT_FALSE(w->btnM->Down());
    EXPECT_TRUE(w->Wyniki.empty());
    // Back to materials, since the "Cement" records are not found among equipment.
    w->btnM->PerformClick();
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    ASSERT_FALSE(w->Wyniki.empty());
    w->grid->setFocus();
    QTest::keyClick(w->grid, Qt::Key_U);
    EXPECT_TRUE(w->UstawieniaWidoczne());
}

TEST_F(CenICB, ThreeWordsWarnAndASevenCharacterSymbolIsWidenedToFive) {
    TCenICB* w = Otworz();
    Wpisz(w->edNazwa, "cement bardzo szary");
    prompter.answers = {mrAnuluj};
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Wyszukiwanie");
    EXPECT_TRUE(w->Wyniki.empty());

    // The three-word name would otherwise still be part of the next search.
    Wpisz(w->edNazwa, "");
    Wpisz(w->edSymbol, "0010099");
    // Boxes accumulate, so the old warning must go for index 0 to be the new question.
    prompter.boxes.clear();
    prompter.answers = {mrTak};
    QTest::keyClick(w->edSymbol, Qt::Key_Return);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Zmniejszenie kryteriów"_cp);
    EXPECT_EQ(w->edSymbol->Text(), "00100");
    // No record has symbol 0010099, but all forty cement symbols begin with 00100; Koparka's 20001
    // does not.
    EXPECT_EQ(w->Wyniki.size(), 40u);
}

TEST_F(CenICB, EscDuringTheDownloadAnsweredTakKeepsTheRecordsReceived) {
    // Forty records at 30 ms take about 1200 ms, so Esc at 400 ms falls after roughly a dozen of
    // them. This is what makes the bounds above 0 and below 40 hold.
    klient.k->OpoznienieRekordu = std::chrono::milliseconds(30);
    TCenICB* w = Otworz();
    Wpisz(w->edNazwa, "cement");
    prompter.answers = {mrTak};
    // Must be scheduled before Return, because that key click does not come back until the search
    // is over.
    QTimer::singleShot(400, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    ASSERT_TRUE(bledy.empty()) << bledy.front();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Trwa pobieranie wyników...\rCzy na pewno przerwać ?"_cp);
    EXPECT_GT(w->Wyniki.size(), 0u);
    EXPECT_LT(w->Wyniki.size(), 40u);
    EXPECT_FALSE(w->Zajety);
}

TEST_F(CenICB, AStopBeforeTheAnswerNeedsTAKAndAStuckClientTurnsTheSearchOff) {
    klient.k->Zawieszony = true;
    TCenICB* w = Otworz();
    Wpisz(w->edNazwa, "cement");
    prompter.answers = {mrTak};
    QTimer::singleShot(300, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, mbConfirm);
    EXPECT_TRUE(w->Wyniki.empty());
    EXPECT_TRUE(IcbWylaczona());
    EXPECT_TRUE(NieZwalniaj());
    // Lets the stuck client go on before the fixture is torn down.
    klient.k->Zwolnij();
}

TEST_F(CenICB, WithALoadedPriceFileMAndSAreDisabledAndTheFileIsFiltered) {
    TIcbCommPamiec::TPlik plik;
    plik.Elementy = {Rms("0010001", "Cegła"_cp, "020", 1.2f), Rms("20001", "Koparka", "148", 150)};
    // The records come from this map by path; the file created on disk below stays empty.
    klient.k->Pliki["/tmp/ceny.icb"] = plik;
    TUstawieniaIcb u = CzytajUstawieniaIcb();
    u.Lokalnie = true;
    u.Plik = "/tmp/ceny.icb";
    ZapiszUstawieniaIcb(u);
    // The chooser checks that the file exists.
    QFile f("/tmp/ceny.icb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TCenICB* w = Otworz();
    Wpisz(w->edNazwa, "a");
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    ASSERT_TRUE(bledy.empty()) << bledy.front();
    ASSERT_TRUE(w->PlikIcb);
    EXPECT_FALSE(w->btnM->isEnabled());
    EXPECT_FALSE(w->btnS->isEnabled());
    // Both names contain "a", one a material and one equipment, so the kinds are not separated
    // here. The client's database has just Koparka matching, so two results show that the file was
    // searched.
    EXPECT_EQ(w->Wyniki.size(), 2u);
    f.remove();
}

TEST_F(CenICB, TheSystemsOwnClientIsReportedAndTheSettingsStayUsable) {
    // Removes the tests' client, then releases what was connected, so that opening the window has
    // to connect anew.
    UstawKlientaIcb({});
    ZwolnijIcb();
    TCenICB* w = Otworz();
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Biblioteka klienta Intercenbudu nie jest dostępna"_cp), std::string::npos);
    ASSERT_FALSE(w->isHidden());
    w->btnUstaw->PerformClick();
    EXPECT_TRUE(w->UstawieniaWidoczne());
    w->edUzytkownik->SetText("anna");
    // Return in a settings field saves the settings, hides them and connects again.
    QTest::keyClick(w->edUzytkownik, Qt::Key_Return);
    EXPECT_FALSE(w->UstawieniaWidoczne());
    EXPECT_EQ(CzytajUstawieniaIcb().Uzytkownik, "anna");
    EXPECT_EQ(bledy.size(), 2u);  // reconnecting says it again
}

TEST_F(CenICB, TransferHandsTheChosenResultToTheOpener) {
    // The factory can create the window by its class name once this has registered it.
    RejestrujOknaCennikow();
    std::string nazwa;
    TZadanieOkna z("Przerzut");
    TPrzerzutIcb p;
    p.Rodzaj = 4;
    p.Nazwa = "Koparka";
    // Writes to a local by reference, so nazwa must outlive the window.
    p.PoPrzerzucie = [&](const TMyIcbRMS& e) { nazwa = e.Nazwa; };
    z.Dane = p;
    TLurForm* f = WindowFactory().Klasa("TCenICB")->Utworz(z);
    auto* w = dynamic_cast<TCenICB*>(f);
    ASSERT_TRUE(w);
    // The factory path bypasses Otworz, so the posted opening work is run here before the criteria
    // are read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->Materialy());
    EXPECT_EQ(w->edNazwa->Text(), "Koparka");
    QPointer<TCenICB> okno(w);
    QTest::keyClick(w->edNazwa, Qt::Key_Return);
    EXPECT_EQ(w->hb->TextAccept(), "Przerzut");
    // The first Return searched; this one, in the list, calls PoPrzerzucie with the chosen row and
    // closes the window.
    QTest::keyClick(w->grid, Qt::Key_Return);
    EXPECT_EQ(nazwa, "Koparka");
    FlushDeletes();
    EXPECT_TRUE(okno.isNull());
}
