// The three title data windows against the reference service: the CPV browser on the
// sample vocabulary, the names editor on a new estimate of the store, and the information
// window reading, refusing and writing comments.
#include "estimate/dialogs/title/RejestracjaTytulu.h"
#include "estimate/SlownikNazw.h"
#include "catalogs/zbInne.h"
#include "estimate/dialogs/title/uKosztCPV.h"
#include "estimate/dialogs/title/uKosztInfo.h"
#include "estimate/dialogs/title/uKosztNazwyEdycja.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"

#include "catalogs/zb.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_Szablony.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "print/BlokiDanych.h"
#include "print/Wermat2_Szablony.h"
#include "print/qt/editor/uEdytorStrony.h"
#include "support/KosztorysWSklepie.h"
#include "support/NetTestSupport.h"
#include "support/OknaKosztorysuTestu.h"
#include "support/RunTool.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>

#include <fstream>

namespace lurax {
namespace {

// Gives the event loop twenty rounds, because focus changes and the closing of windows finish
// there and one event can post another. Around it the tests prepare an estimate in a manager, in
// memory or in the service, open a title window on it and act as a user would with keys, clicks
// and accepts. The outcome is then read from the estimate, from a copy loaded again or from the
// prompter's list of boxes. Accepted windows delete themselves, so the tests watch them through
// QPointer.
void Czekaj() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Writes the estimate to a string of bytes, so two dumps can be compared to show that nothing
// stored has changed. The size is passed explicitly because binary data may contain zero bytes.
std::string Zrzut(TWermat2& k) {
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    return std::string(static_cast<const char*>(c.Memory()), static_cast<std::size_t>(c.Size()));
}

// A dictionary kept in the test; it may refuse to store.
class TSlownikTestowy : public ISlownikNazw, public IKartyFirm {
public:
    // When set, ZapiszNazwe throws before it stores anything, which makes an accept fail halfway.
    bool Odmawia = false;
    std::map<int, std::string> Nazwy;
    std::string Nazwa(std::string_view, int rodzaj) override { return Nazwy[rodzaj]; }
    void KartyFirm(std::string_view, bool, std::int32_t& z, std::int32_t& w, std::int32_t& s) override {
        // Fixed card numbers: the accept test expects to find 1 and 2 in the estimate.
        z = 1, w = 2, s = 0;
    }
    void ZapiszNazwe(std::string_view, int rodzaj, std::string_view nazwa) override {
        if (Odmawia) throw Exception("Słownik niedostępny"_cp);
        Nazwy[rodzaj] = std::string(nazwa);
    }
    void ZapiszKarty(std::string_view, std::int32_t, std::int32_t, std::int32_t) override {}
    // Finds a card for whatever number is asked, with the number in its name: card 2 is "Firma 2".
    bool ZnajdzKarte(std::int32_t nr, TKartaFirmy& k) override {
        k = {"Firma " + std::to_string(nr), "", "00-001 Warszawa"};
        return true;
    }
};

class OknaTytulu : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        ASSERT_TRUE(test::ZalogujDoSerwisu(service, "Ola", "haslo-Ola"));
        // Kept so that a test that logs in a second time can return to the first session.
        sesja = TNetRequest::GetSession();
        // The cache outlives a test, so it is emptied here and again in TearDown; otherwise tables
        // read from an earlier service could be used.
        zb_cache::Wyczysc();
        ZainstalujWermatMgrNet();
        RejestrujOknaTytulu();
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        CloseHintPanels();
        // The estimate windows go before the host that holds them.
        oknaKosztorysu.Zamknij();
        host.reset();
        // A shared hook that some tests set; it must not reach the next one.
        TKosztInfo::KosztorysOtwarty() = nullptr;
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        ZamknijKlienta();
        NetClientTest::TearDown();
        zb_cache::Wyczysc();
        ResetProgramState();
    }

    // Opens the names editor on the manager's estimate with the test dictionary in both roles, as
    // the source of names and of company cards. The mode and the helpers are set before show(), so
    // the window appears with them in place. A test that neither accepts nor closes the window
    // deletes it itself.
    TKosztNazwyEdycja* Nazwy(TWermatMgr& mgr, bool nowy) {
        auto* f = TLurForm::Create<TKosztNazwyEdycja>(host.get());
        f->TrybNowy = nowy;
        f->Menedzer = &mgr;
        f->Slownik = &slownik;
        f->Karty = &slownik;
        f->SzukajCPV = SzukajKoduCPV;
        // Records the outcomes in order: true for an accepted window, false for one closed without
        // accepting.
        f->OnZamkniecie = [this](TKosztNazwyEdycja*, bool z) { koniec.push_back(z); };
        f->show();
        host->ActivateChild(f);
        Czekaj();
        return f;
    }

    // Declared first, so the service is destroyed after the other members.
    test::TServiceProcess service;
    test::TempDir tmp;
    test::ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
    test::OknaKosztorysuTestu oknaKosztorysu;
    TSlownikTestowy slownik;
    std::vector<bool> koniec;
    std::string sesja;
};

// ---------------------------------------------------------------- CPV browser

TEST_F(OknaTytulu, CpvTablesComeFromTheCatalogueInCodeOrder) {
    const std::vector<TRekordCPV> cpv = WczytajRekordyCPV("CPV");
    ASSERT_GE(cpv.size(), 30u);
    EXPECT_EQ(cpv.front().Kod, "45000000-7");
    // The short table holds division 45 alone, while the full one goes on to division 71.
    for (const TRekordCPV& r : cpv) EXPECT_EQ(r.Kod.substr(0, 2), "45");
    const std::vector<TRekordCPV> pelna = WczytajRekordyCPV("CPV_FULL");
    EXPECT_EQ(pelna.back().Kod.substr(0, 2), "71");
    // Comparing the codes as text gives numeric order, because they have the same length.
    EXPECT_TRUE(std::is_sorted(pelna.begin(), pelna.end(), [](auto& a, auto& b) { return a.Kod < b.Kod; }));
}

TEST_F(OknaTytulu, CpvBrowserOpensOnTheDivisionDigitsSelectAndF11HandsTheCodeOver) {
    std::vector<std::string> wybor;
    TZadanieOkna z("", "");
    // The request carries the callback that receives the choice, the code first and the name
    // second.
    z.PoWyborze = [&](const std::vector<std::string>& p) { wybor = p; };
    QPointer<TKosztCPV> f = static_cast<TKosztCPV*>(WindowFactory().Klasa("TKosztCPV")->Utworz(z));
    host->ActivateChild(f);
    Czekaj();
    ASSERT_TRUE(f);
    int beep = 0;
    // The test's own clock, which the window reads through Zegar. It moves 100 ms per key, so the
    // typed digits are taken as one code however slowly the test runs.
    std::int64_t teraz = 0;
    f->Beep = [&] { ++beep; };
    f->Zegar = [&] { return teraz; };
    ASSERT_NE(f->Lista().WybranyWezel(), nullptr);
    EXPECT_EQ(f->Lista().WybranyWezel()->Kod, "45000000-7");
    EXPECT_EQ(f->hb->TextCancel(), "Zamknij");
    std::string widok;
    f->GetViewKey(widok);
    EXPECT_EQ(widok, "klasy");
    f->grid->setFocus();
    // The first three digits lead to 45400000-1. The 9 has no match, so it beeps once and leaves
    // the selection where it was.
    for (char c : std::string("4549")) {
        QTest::keyClick(f->grid, c);
        teraz += 100;
    }
    EXPECT_EQ(beep, 1);  // no code begins 4549
    EXPECT_EQ(f->Lista().WybranyWezel()->Kod, "45400000-1");
    QTest::keyClick(f->grid, Qt::Key_F11);
    Czekaj();
    EXPECT_TRUE(f.isNull());
    ASSERT_EQ(wybor.size(), 2u);
    EXPECT_EQ(wybor[0], "45400000-1");
    EXPECT_EQ(wybor[1], "Roboty wykończeniowe w zakresie obiektów budowlanych"_cp);
}

TEST_F(OknaTytulu, CpvSearchWithoutAHitReturnsToTheTreeWithANotice) {
    auto* f = TLurForm::Create<TKosztCPV>(host.get());
    f->Kod = "45211100-0";
    f->show();
    Czekaj();
    ASSERT_EQ(f->Lista().WybranyWezel()->Kod, "45211100-0");
    // Stands in for the question about the phrase. The comma expression first assigns the phrase
    // and then returns true, as if the user had confirmed it.
    f->PodajFraze = [](std::string& s) { return s = "malarskie", true; };
    f->bSzukajClick();
    EXPECT_EQ(f->Lista().Widok(), TListaCPV::kWyszukiwanie);
    EXPECT_EQ(f->hb->TextAccept(), "OK");
    EXPECT_TRUE(f->pSzuk->isVisible());
    f->PodajFraze = [](std::string& s) { return s = "xyz", true; };
    f->bSzukajClick();
    EXPECT_EQ(f->Lista().Widok(), TListaCPV::kDrzewo);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Nie znaleziono pasujących pozycji."_cp);
    // The phrase is remembered even though nothing was found.
    EXPECT_EQ(TKosztCPV::OstatniaFraza(), "xyz");
    delete f;
}

// ---------------------------------------------------------------- names editor

class NazwyTest : public OknaTytulu {
protected:
    void SetUp() override {
        OknaTytulu::SetUp();
        // The base SetUp comes first, since it logs in and installs the network manager that a new
        // estimate relies on.
        mgr.Nowy("NAZ00001");
    }
    void TearDown() override {
        // Closed before the base TearDown withdraws the store. The check covers a test that has
        // closed the estimate already.
        if (mgr.JestWermat()) mgr.ZamknijNowyBezZapisu();
        OknaTytulu::TearDown();
    }
    TWermatMgr mgr;
};

TEST_F(NazwyTest, WithoutTheSplitOnlyTheNameShowsAndAcceptStoresAllFifteenFields) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    EXPECT_EQ(f->Caption(), "Edycja nazw kosztorysowych");
    f->cbBezPodzialu->setFocus();
    f->cbBezPodzialu->setChecked(true);
    Czekaj();
    f->edKosztorys->setFocus();
    Czekaj();
    EXPECT_TRUE(f->edKosztorys->isVisible());
    EXPECT_FALSE(f->pNazwyBudObRR->isVisible());
    f->edKosztorys->setPlainText(QStringLiteral("Remont\nklatki"));
    for (int i = TNazwyKoszt::kBudowa; i <= TNazwyKoszt::kSporzAdres; ++i) {
        // A different text for each field, so that two fields swapped on the way to the estimate
        // would show.
        const std::string n = "pole " + std::to_string(i);
        // The order must follow the field constants from kBudowa to kSporzAdres, because the index
        // is the constant less kBudowa. These fourteen and the estimate's name make up the
        // fifteen.
        TLurTekst* const pola[] = {f->edBudowa,      f->edObiekt,      f->edRRobot,      f->edLokaliz1,
                                   f->edLokaliz2,    f->edZamawNazwa1, f->edZamawNazwa2, f->edZamawAdres,
                                   f->edWykonNazwa1, f->edWykonNazwa2, f->edWykonAdres,  f->edSporzNazwa1,
                                   f->edSporzNazwa2, f->edSporzAdres};
        pola[i - TNazwyKoszt::kBudowa]->SetText(n);
    }
    QPointer<TKosztNazwyEdycja> okno(f);
    f->hbAccept(nullptr);
    Czekaj();
    EXPECT_TRUE(okno.isNull());
    const TNazwyKoszt& n = mgr.getWermat().Nazwy();
    EXPECT_FALSE(n.PodzialBudObRR());
    // The editor separates lines with "\n", the estimate stores them with "\r\n".
    EXPECT_EQ(n.getPole(1), "Remont\r\nklatki");
    for (int i = TNazwyKoszt::kBudowa; i <= TNazwyKoszt::kSporzAdres; ++i)
        EXPECT_EQ(n.getPole(i), "pole " + std::to_string(i)) << i;
    // The numbers come from the dictionary's KartyFirm and were not typed by the test.
    EXPECT_EQ(n.KartaZamaw, 1);
    EXPECT_EQ(n.KartaWykon, 2);
    // The accept leaves one undo copy, described by what was changed.
    EXPECT_EQ(mgr.IloscKopii(), 1);
    EXPECT_EQ(mgr.getKopia(0).Opis, "Zmiana nazw kosztorysowych");
    EXPECT_TRUE(koniec.empty());  // only the new-estimate step reports its outcome
}

// The hint bar advertises F4 only where it acts: in the CPV fields; the parties' address book
// is not there (its buttons are disabled), so their fields do not offer it.
TEST_F(NazwyTest, TheHintBarOffersF4OnlyWhereItActs) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    const std::pair<QWidget*, std::string> pola[] = {
        {f->edZamawNazwa1, ""},
        {f->edCPVnazwa, "F4 - Wybór ze Wspólnego Słownika Zamówień"_cp},
        {f->edSporzAdres, ""},
    };
    for (const auto& [pole, podpowiedz] : pola) {
        SCOPED_TRACE(pole->objectName().toStdString());
        // The hint follows the focus, so events have to be handled before it is read.
        pole->setFocus();
        Czekaj();
        EXPECT_EQ(f->hb->TextCenter(), podpowiedz);
    }
    EXPECT_FALSE(f->btnWyborZamaw->isEnabled());
    delete f;
}

TEST_F(NazwyTest, TheEighthDigitOfAKnownCodeFillsCodeAndNameAndClearingClearsTheName) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    f->edCPVsymbol->setFocus();
    f->edCPVsymbol->SetCursor(0);
    // Seven digits are not yet a code, so the name stays empty. The eighth completes 45211000,
    // which is looked up: the check digit 9 is added, the name filled in and the mask widened to
    // make room for "-9".
    QTest::keyClicks(f->edCPVsymbol, "4521100");
    EXPECT_TRUE(f->edCPVnazwa->Text().empty());
    QTest::keyClick(f->edCPVsymbol, '0');
    EXPECT_EQ(FromQ(f->edCPVsymbol->EditText()), "45211000-9");
    EXPECT_EQ(f->edCPVsymbol->EditMask(), "99999999-9;1; ");
    EXPECT_EQ(f->edCPVnazwa->Text(),
              "Roboty budowlane w zakresie budynków mieszkalnych wielorodzinnych i jednorodzinnych"_cp);
    // An unknown code stays as typed with the name it had.
    f->UstawCPV({}, {});
    f->edCPVsymbol->SetCursor(0);
    QTest::keyClicks(f->edCPVsymbol, "12345678");
    // An unknown code gets no check digit, and the field keeps the eight digits typed.
    EXPECT_EQ(f->KodCPV(), "12345678");
    EXPECT_TRUE(f->edCPVnazwa->Text().empty());
    f->UstawCPV("45211000-9", "Nazwa");
    f->edCPVsymbol->SelectAll();
    QTest::keyClick(f->edCPVsymbol, Qt::Key_Delete);
    EXPECT_TRUE(f->KodCPV().empty());
    EXPECT_TRUE(f->edCPVnazwa->Text().empty());
    // With the field empty the mask returns to eight digits, ready for typing a new code.
    EXPECT_EQ(f->edCPVsymbol->EditMask(), "99999999;1; ");
    delete f;
}

TEST_F(NazwyTest, F4InTheCodeOpensTheBrowserOnItAndTheChoiceFillsCodeAndName) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    f->UstawCPV("45261210-9", "Wykonywanie pokryć dachowych"_cp);
    // F4 is pressed in the name field, yet the browser has to open on the code in the field beside
    // it.
    f->edCPVnazwa->setFocus();
    QTest::keyClick(f->edCPVnazwa, Qt::Key_F4);
    Czekaj();
    TKosztCPV* cpv = nullptr;
    // The editor hands out no pointer to the browser, so it is searched for among the host's
    // widgets.
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<TKosztCPV*>(w)) cpv = t;
    ASSERT_NE(cpv, nullptr);
    ASSERT_NE(cpv->Lista().WybranyWezel(), nullptr);
    EXPECT_EQ(cpv->Lista().WybranyWezel()->Kod, "45261210-9");
    // The code is given without its check digit; the browser finds the node and hands over the
    // full 45332000-3.
    cpv->Pokaz("45332000", {});
    cpv->bPrzerzutClick();
    Czekaj();
    EXPECT_EQ(FromQ(f->edCPVsymbol->EditText()), "45332000-3");
    EXPECT_EQ(f->edCPVnazwa->Text(), "Roboty instalacyjne wodne i kanalizacyjne");
    delete f;
}

TEST_F(OknaTytulu, F10TakesTheAccountsDictionaryNames) {
    TWermatMgr mgr;
    mgr.Nowy("ABC12001");
    TZbSlownik zbSlownik;
    TZbKart zbKart;
    // The tables are opened before the dictionary built on them is asked for a name.
    zbSlownik.Open();
    zbKart.Open();
    TSlownikNazw prawdziwy(zbSlownik, zbKart);
    auto* f = TLurForm::Create<TKosztNazwyEdycja>(host.get());
    f->Menedzer = &mgr;
    f->Slownik = &prawdziwy;
    f->Karty = &prawdziwy;
    f->show();
    host->ActivateChild(f);
    Czekaj();
    // F10 acts on the field that has the focus, so it is pressed in the two fields in turn.
    for (TLurTekst* e : {f->edBudowa, f->edObiekt}) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_F10);
    }
    EXPECT_EQ(f->edBudowa->Text(), "Budynek mieszkalny przy ul. Przykładowej 1"_cp);
    EXPECT_EQ(f->edObiekt->Text(), "Klatka schodowa A");
    // The window points to the dictionary and the manager, both local to this test, so it is
    // deleted before they go.
    delete f;
    mgr.ZamknijNowyBezZapisu();
}

TEST_F(NazwyTest, ANewEstimateWithoutGroupsAsksNothingEitherWay) {
    // The quiet outcome is tested for an estimate without groups, so that condition is checked
    // first.
    ASSERT_TRUE(mgr.getWermat().BrakGrup());
    TKosztNazwyEdycja* f = Nazwy(mgr, true);
    EXPECT_EQ(f->Caption(), "Wprowadzanie nazw kosztorysowych");
    EXPECT_EQ(f->hb->TextAccept(), "&Dalej");
    EXPECT_TRUE(f->cbZapiszSlownik->isChecked());
    f->hbAccept(nullptr);
    Czekaj();
    // A second window on the same estimate, this time closed and not accepted. The two outcomes
    // are then compared in order, true and false.
    TKosztNazwyEdycja* g = Nazwy(mgr, true);
    g->close();
    Czekaj();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(koniec, (std::vector<bool>{true, false}));
    // Accepted with the dictionary check box: the building went to the dictionary.
    EXPECT_EQ(slownik.Nazwy.count(1), 1u);
}

TEST_F(NazwyTest, EnterOnTheFourthLineOfTheNameMovesToTheNextControl) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    f->cbBezPodzialu->setChecked(true);
    f->UpdateActiveLook();
    f->edKosztorys->setFocus();
    Czekaj();
    // Three lines ended with Enter, and a fourth typed below without it. The text is typed in
    // lower case and comes back with a capital at the start of each line.
    for (const char* linia : {"a", "b", "c"}) {
        QTest::keyClicks(f->edKosztorys, linia);
        QTest::keyClick(f->edKosztorys, Qt::Key_Return);
    }
    QTest::keyClicks(f->edKosztorys, "dach");
    EXPECT_EQ(f->edKosztorys->toPlainText(), QStringLiteral("A\nB\nC\nDach"));
    EXPECT_TRUE(f->edKosztorys->hasFocus());
    QTest::keyClick(f->edKosztorys, Qt::Key_Return);
    Czekaj();
    EXPECT_FALSE(f->edKosztorys->hasFocus());
    // Still four lines: the last Enter moved the focus and added no fifth.
    EXPECT_EQ(f->edKosztorys->document()->blockCount(), 4);
    delete f;
}

TEST_F(NazwyTest, AFailingApplyRestoresTheEstimateAndKeepsTheWindow) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    // The dump is taken before the editing, to be compared byte for byte after the failed accept.
    const std::string przed = Zrzut(mgr.getWermat());
    f->edBudowa->SetText("Nowa budowa");
    slownik.Odmawia = true;
    // Without this box the accept need not write to the dictionary, whose refusal is what makes it
    // fail here.
    f->cbZapiszSlownik->setChecked(true);
    QPointer<TKosztNazwyEdycja> okno(f);
    // The exception reaches the caller, but first the estimate is put back and the undo copy
    // withdrawn, as the dump and the count of zero show.
    EXPECT_THROW(f->hbAccept(nullptr), Exception);
    Czekaj();
    EXPECT_EQ(Zrzut(mgr.getWermat()), przed);
    EXPECT_EQ(mgr.IloscKopii(), 0);
    ASSERT_FALSE(okno.isNull());
    delete f;
}

// The comment window opened from the names editor writes into the estimate the manager holds
// at the accept: an undo meanwhile put a new estimate object in place of the one shown.
TEST_F(NazwyTest, TheCommentGoesIntoTheEstimateTheManagerHoldsAtTheAccept) {
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    f->btnKomentarz->OnClick(f->btnKomentarz);
    Czekaj();
    QPointer<TKosztInfo> info = dynamic_cast<TKosztInfo*>(f->SubForm());
    ASSERT_TRUE(info);
    // Makes an undo copy and then a change, so that Cofnij has a state to return to.
    mgr.DodajKopie("Zmiana");
    mgr.getWermat().Grupy().DodajNowa()->setNazwa("nowa");
    // Kept for comparing addresses only: after the undo it must not be dereferenced.
    const TWermat2* stary = &mgr.getWermat();
    mgr.Cofnij();
    // If the undo reused the same object, the test could not tell a fresh lookup at the accept
    // from a pointer kept since the opening.
    ASSERT_NE(&mgr.getWermat(), stary);
    QTest::keyClick(info->edKomentarz, 'x');
    info->hbAccept(nullptr);
    Czekaj();
    EXPECT_FALSE(info);
    EXPECT_NE(mgr.getWermat().Nazwy().getKomentarz().find('x'), std::string::npos);
    delete f;
}

TEST_F(OknaTytulu, TheNewEstimateStepOpensTheNamesWindowAndItsAcceptGoesOn) {
    RejestrujOknaKosztorysu();
    // These hooks are global, so they are cleared before the test sets its own and again at its
    // end.
    UslugiKosztorysu() = {};
    // Makes the new-estimate path stop at the names step, which is the mode checked below.
    UslugiKosztorysu().NowyKosPokazNAZiPC = [] { return true; };
    // Opens windows by class name through the factory and passes the calling form as the source of
    // the request.
    UslugiKosztorysu().OtworzOkno = [](const std::string& klasa, TLurForm* w) -> TLurForm* {
        TZadanieOkna z;
        z.Zrodlo = w;
        return WindowFactory().Klasa(klasa)->Utworz(z);
    };
    TKosztorys* k = oknaKosztorysu.Utworz(host.get());
    k->Elementy().bWybNowy->SetDown(true);
    k->show();
    Czekaj();
    k->Elementy().edSym->setFocus();
    // The symbol ended with Enter creates the estimate and brings up the names window.
    QTest::keyClicks(k->Elementy().edSym, "NAZ00002");
    QTest::keyClick(k->Elementy().edSym, Qt::Key_Return);
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybNazwy);
    TKosztNazwyEdycja* n = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<TKosztNazwyEdycja*>(w)) n = t;
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->TrybNowy);
    EXPECT_EQ(n->Caption(), "Wprowadzanie nazw kosztorysowych");
    n->edRRobot->SetText("Dach");
    n->hbAccept(nullptr);
    Czekaj();
    // The accept takes the estimate window on from the names mode to the update mode, with the
    // estimate open and the typed text in it.
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    ASSERT_TRUE(k->JestWermat());
    EXPECT_EQ(k->Menedzer()->getWermat().Nazwy().getPole(TNazwyKoszt::kRodzajRobot), "Dach");

    // The names button of the open estimate opens the editor of its names.
    ASSERT_TRUE(k->Elementy().bAktNazwy->OnClick);
    k->Elementy().bAktNazwy->OnClick(k->Elementy().bAktNazwy);
    Czekaj();
    TKosztNazwyEdycja* e = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<TKosztNazwyEdycja*>(w)) e = t;
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->TrybNowy);
    EXPECT_EQ(e->Caption(), "Edycja nazw kosztorysowych");
    EXPECT_EQ(e->edRRobot->Text(), "Dach");
    // The editor is deleted first, then the estimate is closed, and last comes the window that
    // owns the manager.
    delete e;
    k->Menedzer()->ZamknijNowyBezZapisu();
    delete k;
    UslugiKosztorysu() = {};
}

TEST_F(OknaTytulu, TheIconOfAnEstimateInTheTreeOpensItsInformation) {
    TWermat2 zapis;
    // A history entry is made before saving, because the information window is expected to show
    // its history panel.
    zapis.HistZmian().Nowa();
    zapis.Grupy().DodajNowa()->setNazwa("Roboty");
    TPamiecKontenera c;
    zapis.ZapiszStrumien(c);
    TNetLurMemStream s("INF00003");
    // The stream is rewound after the write, so the save starts from its first byte.
    s.WriteBuffer(c.Memory(), c.Size());
    s.SetPosition(0);
    s.SaveFile(true, false);
    RejestrujOknaKosztorysu();
    UslugiKosztorysu() = {};
    UslugiKosztorysu().OtworzOkno = [](const std::string& klasa, TLurForm* w) -> TLurForm* {
        TZadanieOkna z;
        z.Zrodlo = w;
        return WindowFactory().Klasa(klasa)->Utworz(z);
    };
    TKosztorys* k = oknaKosztorysu.Utworz(host.get());
    k->show();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    ASSERT_TRUE(k->Elementy().kostree->UstawSymbol("INF00003"));
    ASSERT_TRUE(k->Elementy().kostree->OnIkonkaClick);
    // Calls the tree's icon handler directly, for the estimate selected just above.
    k->Elementy().kostree->OnIkonkaClick(k->Elementy().kostree);
    Czekaj();
    TKosztInfo* info = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<TKosztInfo*>(w)) info = t;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Caption(), "Kosztorys: INF-00-003");
    EXPECT_TRUE(info->pHistoria->isVisible());
    delete info;
    delete k;
    UslugiKosztorysu() = {};
}

// ---------------------------------------------------------------- information window

void ZapiszKosztorys(const std::string& symbol, TWermat2& k) { test::ZapiszWSklepie(symbol, k); }

TEST(LinieHistorii, CreationAndOneModificationGiveTwoLinesAndTheTotalCountsTheCurrentOpening) {
    THistZmian h;
    // Times are day numbers with the hour as a fraction: .5 is noon and .25 is 06:00, and day
    // 45000 is 15-03-2023. The second argument is a duration in seconds.
    h.Dodaj("Ola", 0, 45000.5);
    h.Dodaj("Jan", 3725, 45001.25);
    h.Dodaj("Ola", 10, 45002.0);  // the current opening: not listed, counted
    const THistoriaInfo i = LinieHistorii(h);
    ASSERT_EQ(i.Linie.size(), 2u);
    // The creation has no duration, so its line ends with the tab.
    EXPECT_EQ(i.Linie[0], "15-03-2023 12:00:00\tOla\t");
    // The duration is padded on the left to 12 characters, which lines the column up on the right.
    EXPECT_EQ(i.Linie[1],
              "16-03-2023 06:00:00\tJan\t" + std::string(12 - CzasTrwaniaStr(3725).size(), ' ') + CzasTrwaniaStr(3725));
    // 0 + 3725 + 10: the current opening counts here although it has no line.
    EXPECT_EQ(i.Razem, 3735);
}

TEST(KolorNapisu, ALightColourGetsABlackCaption) {
    // The two greys at the end lie on either side of the limit: 0x81 in each channel still takes a
    // white caption, 0x84 a black one.
    const struct {
        TColor tlo, napis;
    } przypadki[] = {{clWhite, clBlack},
                     {clBlack, clWhite},
                     {clYellow, clBlack},
                     {clNavy, clWhite},
                     {0x818181, clWhite} /* 37 + 75 + 15 = 127, not above */,
                     {0x848484, clBlack}};
    for (const auto& p : przypadki) EXPECT_EQ(KolorNapisu(p.tlo), p.napis) << std::hex << p.tlo;
}

TEST_F(OknaTytulu, NoTypingAsksNothingOneKeystrokeAsks) {
    TWermat2 k;
    for (bool pisz : {false, true}) {
        auto* f = TLurForm::Create<TKosztInfo>(host.get());
        f->UstawKosztorys(&k);
        f->TylkoKomentarz();
        f->show();
        Czekaj();
        // The accept button has no caption until something has been changed.
        EXPECT_TRUE(f->hb->TextAccept().empty());
        if (pisz) QTest::keyClick(f->edKomentarz, 'x');
        QPointer<TKosztInfo> okno(f);
        // The prompter is shared by both rounds, so the boxes of the earlier one are removed
        // before counting.
        prompter.boxes.clear();
        // Answers no to giving up the changes. After typing, the window therefore stays open and
        // is deleted by hand; without typing nothing is asked and it closes.
        prompter.answers = {mrNie};
        f->close();
        Czekaj();
        EXPECT_EQ(prompter.boxes.size(), pisz ? 1u : 0u);
        EXPECT_EQ(okno.isNull(), !pisz);
        if (pisz) {
            EXPECT_EQ(prompter.boxes[0].caption, "Anulować zmiany ?"_cp);
            EXPECT_EQ(f->hb->TextAccept(), "&Akceptuj");
            delete f;
        }
    }
}

// The tool row shows the size of the text at the cursor, the editor's own font as typed text.
TEST_F(OknaTytulu, TheToolRowShowsTheFontSizeOfTheText) {
    TWermat2 k;
    auto* f = TLurForm::Create<TKosztInfo>(host.get());
    f->UstawKosztorys(&k);
    f->TylkoKomentarz();
    f->show();
    Czekaj();
    // Checked while the comment is still empty: the boxes must show a font even with no text at
    // the cursor.
    EXPECT_FALSE(f->cbFontSize->currentText().isEmpty());
    EXPECT_FALSE(f->cbFontNames->currentText().isEmpty());
    QTest::keyClicks(f->edKomentarz, "abc");
    Czekaj();
    EXPECT_FALSE(f->cbFontSize->currentText().isEmpty());
    f->edKomentarz->document()->setModified(false);
    delete f;
}

// Text typed in the editor's own font keeps its size through a save: the size the tool row
// shows is the size written, and the size shown when the comment is opened again.
TEST_F(OknaTytulu, TheSizeOfTypedTextComesBackTheSame) {
    TWermat2 k;
    std::string rozmiar;
    // The first round types and saves, the second opens the same estimate again and compares the
    // size.
    for (bool drugi : {false, true}) {
        auto* f = TLurForm::Create<TKosztInfo>(host.get());
        f->UstawKosztorys(&k);
        f->TylkoKomentarz();
        f->show();
        Czekaj();
        if (!drugi) {
            QTest::keyClicks(f->edKomentarz, "abc");
            Czekaj();
            // Read before the accept, which closes the window.
            rozmiar = f->cbFontSize->currentText().toStdString();
            ASSERT_FALSE(rozmiar.empty());
            f->hbAccept(nullptr);
            Czekaj();
            // RTF gives the size in half-points, so 12 is written as \fs24. The backslash that
            // follows keeps \fs24 from matching inside \fs240.
            EXPECT_NE(k.Nazwy().getKomentarz().find("\\fs" + std::to_string(2 * std::stoi(rozmiar)) + "\\"),
                      std::string::npos)
                << k.Nazwy().getKomentarz();
            continue;
        }
        EXPECT_EQ(f->cbFontSize->currentText().toStdString(), rozmiar);
        delete f;
    }
}

TEST_F(OknaTytulu, WhiteTextGivesTheColourButtonABlackCaption) {
    TWermat2 k;
    auto* f = TLurForm::Create<TKosztInfo>(host.get());
    f->UstawKosztorys(&k);
    f->show();
    Czekaj();
    // Stands in for the colour dialog: it assigns white and returns true for a confirmed choice.
    f->WybierzKolor = [](TColor& c) { return c = clWhite, true; };
    f->btnKolor->PerformClick();
    EXPECT_EQ(f->KolorPrzycisku(), clWhite);
    EXPECT_EQ(KolorNapisu(f->KolorPrzycisku()), clBlack);
    const QImage obraz = f->btnKolor->grab().toImage();
    // The pixel is taken near the top edge, in the middle of the width, to read the button's
    // background.
    EXPECT_EQ(obraz.pixelColor(obraz.width() / 2, 3), QColor(Qt::white));
    delete f;
}

TEST_F(OknaTytulu, ACommentOfAnEstimateHeldElsewhereIsRefusedAndTheTextStays) {
    TWermat2 k;
    k.HistZmian().Nowa();
    k.Grupy().DodajNowa()->setNazwa("Roboty");
    ZapiszKosztorys("INF00001", k);
    TWermatMgr trzyma;
    // Keeps the estimate open under the first session for the whole loop, which is why the saves
    // below are refused.
    trzyma.Otworz("INF00001");
    ASSERT_TRUE(Polacz(false));
    Zaloguj(*NetUser(), "Ola", "haslo-Ola", false, true);  // this copy works in a second login

    // The refusal is tried both ways: with the hook reporting the estimate open in a window of
    // this program, and with it reporting that it is not, so that the service has to refuse. The
    // message is the same.
    for (bool wOknie : {true, false}) {
        // Captured by value, because the hook is a shared static and outlives the round.
        TKosztInfo::KosztorysOtwarty() = [wOknie](const std::string&) { return wOknie; };
        auto* f = TLurForm::Create<TKosztInfo>(host.get());
        f->UstawPlik("INF00001");
        f->show();
        Czekaj();
        EXPECT_EQ(f->Caption(), "Kosztorys: INF-00-001");
        // The creation and the period saved with it; this opening is counted, not listed.
        ASSERT_EQ(f->lbHistoria->count(), 2);
        EXPECT_TRUE(f->lbHistoria->item(0)->text().endsWith(QLatin1Char('\t')));
        EXPECT_FALSE(f->lbHistoria->item(1)->text().endsWith(QLatin1Char('\t')));
        QTest::keyClicks(f->edKomentarz, "Uwaga");
        prompter.boxes.clear();
        QPointer<TKosztInfo> okno(f);
        try {
            // The accept may end in EAbort once the message has been shown. It is caught here
            // because the box and the surviving window are what the test checks.
            f->hbAccept(nullptr);
        } catch (const EAbort&) {}
        Czekaj();
        ASSERT_FALSE(okno.isNull());
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, "Bład"_cp);
        EXPECT_EQ(prompter.boxes[0].text,
                  "Brak dostępu do pliku INF-00-001\rSprawdź, czy kosztorys nie jest otwarty."_cp);
        EXPECT_EQ(f->edKomentarz->toPlainText(), QStringLiteral("Uwaga"));
        // Clears the mark of unsaved typing before the window is deleted.
        f->edKomentarz->document()->setModified(false);
        delete f;
    }
    TWermat2 zapisany;
    // Read from the service into a fresh object: neither attempt may have stored the comment.
    zapisany.Wczytaj("INF00001");
    EXPECT_TRUE(zapisany.Nazwy().getKomentarz().empty());
    // The estimate was opened in the first session, so that session is restored before it is
    // closed.
    TNetRequest::SetSession(sesja);
    trzyma.ZamknijBezZapisu();
}

TEST_F(OknaTytulu, ACommentWithBoldAndColourIsSavedAndReadBackByUnrtfAndOurReader) {
    TWermat2 k;
    k.HistZmian().Nowa();
    ZapiszKosztorys("INF00002", k);
    auto* f = TLurForm::Create<TKosztInfo>(host.get());
    f->UstawPlik("INF00002");
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->WybierzKolor = [](TColor& c) { return c = clRed, true; };
    f->edKomentarz->setFocus();
    QTest::keyClicks(f->edKomentarz, "Ala ");
    // Ctrl+B switches bold on before "ma" and off after it, so the bold run is those two letters.
    QTest::keyClick(f->edKomentarz, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(f->edKomentarz, "ma");
    QTest::keyClick(f->edKomentarz, Qt::Key_B, Qt::ControlModifier);
    f->btnKolor->PerformClick();
    QTest::keyClicks(f->edKomentarz, " kota");
    QTest::keyClick(f->edKomentarz, Qt::Key_I, Qt::ControlModifier);  // italic, and no tab typed
    EXPECT_TRUE(f->btnItalic->Down());
    QPointer<TKosztInfo> okno(f);
    f->hbAccept(nullptr);
    Czekaj();
    EXPECT_TRUE(okno.isNull());

    TWermat2 zapisany;
    // A fresh object loaded from the service shows what was saved, not what the window held.
    zapisany.Wczytaj("INF00002");
    const std::string rtf = zapisany.Nazwy().getKomentarz();
    ASSERT_FALSE(rtf.empty());
    TRWRichEdit nasz;
    nasz.SetRtfText(rtf);
    EXPECT_EQ(nasz.PlainText(), "Ala ma kota");
    QTextCursor c(nasz.document());
    // A cursor reports the format of the character before it: position 5 gives the "m" of the bold
    // "ma", and position 9 the "o" of the red "kota".
    c.setPosition(5);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(9);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));

    const std::string plik = tmp.Path() + "/komentarz.rtf";
    std::ofstream(plik, std::ios::binary) << rtf;
    // A reader independent of the program checks the RTF too. The closing tags straight after "ma"
    // show that bold ends there.
    const auto r = testing::RunTool("/usr/bin/unrtf", {"--html", plik});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Ala"), std::string::npos);
    EXPECT_NE(r.out.find("ma</font></b>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("#ff0000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("kota"), std::string::npos);
}

// The party captions come from the estimate's title-page template; "Dane techn.-ekonom." edits
// the technical-economic page, and a saved page is printed and kept with the estimate.
TEST_F(NazwyTest, PartyCaptionsFollowTheTemplateAndTheTechnicalPageIsSavedAndPrinted) {
    RejestrujOknaEdytoraStrony();
    TWermat2& k = mgr.getWermat();
    // The templates are installed before one is fetched and changed below.
    InstalujSzablony();
    {
        recSzablon& s = k.Szablony().PobierzSzablon(k.getTrybPrzedmiar(), k.JestT(), 0);
        TBlokiDanych b(s);
        b.Wczytaj(false);
        // Two captions are replaced between loading the blocks and writing them back. The
        // contractor's is not touched, so the window is expected to show "Wykonawca:".
        s.OpisZamaw = "Zleceniodawca:";
        s.OpisSporz = "Autor:";
        b.Zapisz();
        s.Wlasny = true;
    }
    // Counted after the test's own template has been fetched, so a rise would come from the
    // window.
    const int szablonow = k.Szablony().GetCount();
    TKosztNazwyEdycja* f = Nazwy(mgr, false);
    EXPECT_EQ(f->edZamawOpis->Text(), "Zleceniodawca:");
    EXPECT_EQ(f->edWykonOpis->Text(), "Wykonawca:");
    EXPECT_EQ(f->edSporzOpis->Text(), "Autor:");
    EXPECT_FALSE(f->edZamawOpis->isEnabled());
    EXPECT_EQ(k.Szablony().GetCount(), szablonow) << "showing captions adds no template";

    // Bit 0x100 is cleared first, so finding it set later shows that saving the page added it to
    // the printed range.
    const std::uint16_t zakres = k.ParamWydruku().getZakres() & ~0x100;
    k.ParamWydruku().setZakres(zakres);
    ASSERT_TRUE(f->btnOpisTechn->isEnabled());
    f->btnOpisTechn->PerformClick();
    Czekaj();
    TEdytorStrony* e = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* x = dynamic_cast<TEdytorStrony*>(w)) e = x;
    ASSERT_TRUE(e);
    EXPECT_EQ(mgr.getKopia(0).Opis, "Zmiana nazw kosztorysowych") << "the names are applied first";
    // Saves the page as the editor would: the range gains its bit and the page is kept as template
    // 6 of the estimate.
    e->Zapisz();
    Czekaj();
    EXPECT_EQ(k.ParamWydruku().getZakres(), zakres | 0x100);
    TWermatSzablon* t = k.Szablony().Znajdz(k.getTrybPrzedmiar(), k.JestT(), 6);
    ASSERT_TRUE(t);
    EXPECT_GT(t->Stream.Size(), 0);

    // Writes the estimate to memory and reads it into another one, to show that the bit and the
    // page are stored with it. The container is rewound between writing and reading.
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    c.SetPosition(0);
    TWermat2 odczytany("NAZ00001");
    odczytany.WczytajStrumien(c);
    EXPECT_EQ(odczytany.ParamWydruku().getZakres() & 0x100, 0x100);
    TWermatSzablon* o = odczytany.Szablony().Znajdz(k.getTrybPrzedmiar(), k.JestT(), 6);
    ASSERT_TRUE(o);
    EXPECT_EQ(std::string(o->Stream.Memory(), static_cast<std::size_t>(o->Stream.Size())),
              std::string(t->Stream.Memory(), static_cast<std::size_t>(t->Stream.Size())));
}

}  // namespace
}  // namespace lurax
