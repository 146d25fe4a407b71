// The estimate window against the reference service: the modes it passes through when it
// opens a symbol, shows the choice or creates a new estimate; a locked estimate; closing
// with the save question; Esc back to the choice; the tree's keys.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztWykaz.h"
#include "estimate/qt/uKosztorys_Kanwa.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/LurGrid.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/OdmowaSymbolu.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "catalogs/zbInne.h"
#include "catalogs/zbWlasne.h"
#include "estimate/KosztDM.h"

#include "catalogs/zb.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "core/MyIniFiles.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/qt/kostree/KosTree.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/OknaKosztorysuWSerwisie.h"
#include "support/KosztorysWSklepie.h"
#include "support/NetTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/UkladOkna.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FormMessages.h"
#include "core/ext_Symbole.h"
#include "ui/dialogs/explorator.h"
#include "estimate/dialogs/small/ZadaniaMalych.h"
#include "ui/grid/WybPozCen.h"
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QMenu>

#include <functional>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <QScopeGuard>

#include <algorithm>

#include <string>
#include <vector>

namespace lurax {
namespace {

void Zapisz(const std::string& symbol, TWermat2& k) { test::ZapiszWSklepie(symbol, k); }

void Zapisz(const std::string& symbol, const std::string& nazwa) {
    TWermat2 k;
    k.Grupy().DodajNowa()->setNazwa(nazwa);
    Zapisz(symbol, k);
}

class KosztorysOkno : public test::OknaKosztorysuWSerwisie {
protected:
    void SetUp() override {
        OknaKosztorysuWSerwisie::SetUp();
        sesja = TNetRequest::GetSession();
    }
    // A window made as the factory makes it; `przygotuj` runs before its start.
    TKosztorys* Okno(const std::function<void(TKosztorys&)>& przygotuj = {}) {
        QPointer<TKosztorys> k = oknaKosztorysu.Utworz(host.get());
        k->Czesci().Tryby.UstawOnZmianaTrybu([this](int t) { tryby.push_back(t); });
        if (przygotuj) przygotuj(*k);
        k->show();
        Czekaj();
        return k.data();  // none when the window closed itself
    }
    static void Czekaj() {
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // The estimate of two groups stored under `symbol` ("EDY00001") and opened for update.
    TKosztorys* OtworzZGrupami(const std::string& symbol);
    static void Klawisz(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, Qt::Key(key), m);
        Czekaj();
    }

    test::ScriptedPrompter prompter;
    std::vector<int> tryby;
    std::string sesja;
};

TEST_F(KosztorysOkno, ModeTracesFromTheStart) {
    Zapisz("TRA00001", "Roboty ziemne");
    struct Wiersz {
        std::string symbol;
        bool nowy;
        std::vector<int> tryby;
    };
    const Wiersz tabela[] = {
        {"TRA-00-001", false, {0, 30, 31, 32}},
        {"TRA-00-00", false, {0, 10}},
        {"TRA-00-00", true, {0, 20}},
    };
    for (const Wiersz& w : tabela) {
        tryby.clear();
        TKosztorys* k = Okno([&](TKosztorys& o) {
            o.Elementy().edSym->SetText(w.symbol);
            o.Elementy().bWybNowy->SetDown(w.nowy);
        });
        EXPECT_EQ(tryby, w.tryby) << w.symbol;
        if (k->Tryb() == kTrybAktualizacja) {
            EXPECT_TRUE(k->JestWermat());
            EXPECT_EQ(k->Caption(), "Kosztorys: TRA-00-001");
            k->Menedzer()->ZamknijBezZapisu();
        }
        delete k;
    }
}

TEST_F(KosztorysOkno, NewEstimateFromATypedSymbolIsSavedAfterTheQuestion) {
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    k->Elementy().bWybNowy->PerformClick();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybNowy);
    EXPECT_TRUE(k->Elementy().edSym->hasFocus() || !k->isActiveWindow());
    tryby.clear();
    k->Elementy().edSym->setFocus();
    QTest::keyClicks(k->Elementy().edSym, "NOW00001");
    Klawisz(k->Elementy().edSym, Qt::Key_Return);
    ASSERT_FALSE(tryby.empty());
    EXPECT_EQ(tryby.front(), kTrybOtwarty);
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    ASSERT_TRUE(k->JestWermat());
    EXPECT_TRUE(k->Menedzer()->JestNowy());
    // The first group's editor starts by itself; once it is left, Esc asks whether to save
    // the new estimate; Tak saves it and the window goes back to the choice, whose tree lists it.
    Czekaj();
    if (k->EdytorPracuje()) k->OknoEdytora()->Edytor().Przerwij();
    prompter.answers = {mrTak};
    k->hbCancel(nullptr);
    Czekaj();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Czy chcesz zapisać ten nowy kosztorys ?"_cp);
    EXPECT_FALSE(k->JestWermat());
    EXPECT_TRUE(TWermat2::IstniejeWSieci("NOW00001"));
    EXPECT_EQ(k->Tryb(), kTrybWybor);
    EXPECT_NE(k->Elementy().kostree->ZnajdzSymbol("NOW00001"), nullptr);
}

// A letter typed at a digit place of a new estimate's symbol is refused in words beside the
// field, not by a beep alone; a letter at a letter place says nothing, and the digits typed
// after the refused letter are kept.
TEST_F(KosztorysOkno, ALetterAtADigitPlaceOfTheSymbolIsRefusedInWords) {
    TKosztorys* k = Okno();
    k->Elementy().bWybNowy->PerformClick();
    Czekaj();
    TLurEdit* ed = k->Elementy().edSym;
    ed->setFocus();
    QTest::keyClicks(ed, "abc");
    EXPECT_EQ(ed->CurrentPopup(), nullptr);
    QTest::keyClicks(ed, "D");
    ASSERT_NE(ed->CurrentPopup(), nullptr);
    EXPECT_EQ(ed->CurrentPopup()->Lines(), std::vector<std::string>{OdmowaCyfrySymbolu()});
    QTest::keyClicks(ed, "1234");
    EXPECT_EQ(ed->text(), "ABC-12-34_");
}

// A Polish letter typed into a new estimate's symbol (or a template's) is refused in words
// beside the field, as the letters of a symbol are A to Z; the letters and digits typed after
// it are taken.
TEST_F(KosztorysOkno, APolishLetterInTheSymbolIsRefusedInWords) {
    TKosztorys* k = Okno();
    k->Elementy().bWybNowy->PerformClick();
    Czekaj();
    for (TLurEdit* ed : {k->Elementy().edSym, k->Elementy().edSymWzorzec}) {
        ed->SetText({});
        ed->SetSel(0, 0);
        for (QChar c : QString::fromUtf8("ŁÓ")) {
            QKeyEvent litera(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(ed, &litera);
        }
        EXPECT_EQ(ed->text(), "___-__-___");
        const QList<TErrorPopup*> dymki = ed->findChildren<TErrorPopup*>();
        ASSERT_EQ(dymki.size(), 1);
        EXPECT_EQ(dymki[0]->Lines(), std::vector<std::string>{OdmowaLiterySymbolu()});
        QTest::keyClicks(ed, "lod12345");
        EXPECT_EQ(ed->text(), "LOD-12-345");
    }
}

TEST_F(KosztorysOkno, ASymbolThatExistsIsRefusedAndTheModeStays) {
    Zapisz("ZAJ00001", "Zajęty"_cp);
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().bWybNowy->SetDown(true); });
    k->Elementy().edSym->SetText("ZAJ-00-001");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Kosztorys o tym symbolu już istnieje !"_cp);
    EXPECT_EQ(k->Tryb(), kTrybNowy);
    EXPECT_FALSE(k->JestWermat());
}

TEST_F(KosztorysOkno, LockedEstimateShowsTheLockedMessageThenTheChoiceOrTheWindowCloses) {
    TWermatMgr trzyma;
    trzyma.Nowy("BLK00001");
    ASSERT_TRUE(Polacz(false));
    Zaloguj(*NetUser(), "Ola", "haslo-Ola", false, true);  // the window works in a second login
    const std::string druga = TNetRequest::GetSession();

    // Opened directly: the window closes.
    QPointer<TKosztorys> k = Okno([](TKosztorys& o) { o.Elementy().edSym->SetText("BLK-00-001"); });
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "BŁĄD - Brak dostępu do zbioru !"_cp);
    EXPECT_EQ(prompter.boxes.back().text,
              "Sprawdź, czy kosztorys nie jest już otwarty\r(w innym oknie lub na innym komputerze)."_cp);
    EXPECT_TRUE(k.isNull() || !k->isVisible());

    // Chosen in the tree: back to the choice.
    prompter.boxes.clear();
    TKosztorys* w = Okno();
    ASSERT_EQ(w->Tryb(), kTrybWybor);
    w->Elementy().kostree->UstawSymbol("BLK00001");
    w->Czesci().Wybor.Wejdz();
    Czekaj();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "BŁĄD - Brak dostępu do zbioru !"_cp);
    EXPECT_EQ(w->Tryb(), kTrybWybor);
    EXPECT_FALSE(w->JestWermat());

    TNetRequest::SetSession(sesja);
    trzyma.ZamknijNowyBezZapisu();
    TNetRequest::SetSession(druga);
}

TEST_F(KosztorysOkno, AnulujOnClosingKeepsTheWindowAndItsEstimate) {
    QPointer<TKosztorys> k = Okno([](TKosztorys& o) { o.Elementy().bWybNowy->SetDown(true); });
    k->Elementy().edSym->SetText("ANU-00-001");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    prompter.answers = {mrAnuluj};
    // A new estimate starts its first group's row by itself: the first close only ends that row
    // (as Esc does) and keeps the window; the close that follows asks.
    k->close();
    Czekaj();
    ASSERT_FALSE(k.isNull());
    if (prompter.boxes.empty()) {
        k->close();
        Czekaj();
    }
    ASSERT_FALSE(k.isNull());
    EXPECT_TRUE(k->JestWermat());
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

TEST_F(KosztorysOkno, EscReturnsToTheChoiceAndClosesTheRolesOtherChoiceWindows) {
    Zapisz("ESC00001", "Roboty");
    QPointer<TKosztorys> inny = Okno();
    QPointer<TKosztorys> rozl = Okno([](TKosztorys& o) { o.UstawRozliczanie(true); });
    QPointer<TKosztorys> k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    k->Elementy().kostree->UstawSymbol("ESC00001");
    k->Czesci().Wybor.Wejdz();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    k->hbCancel(nullptr);
    Czekaj();
    ASSERT_FALSE(k.isNull());
    EXPECT_EQ(k->Tryb(), kTrybWybor);
    EXPECT_TRUE(inny.isNull() || !inny->isVisible());
    EXPECT_FALSE(rozl.isNull());

    // Opened directly (never showed the choice): Esc closes the window.
    QPointer<TKosztorys> bezpo = Okno([](TKosztorys& o) { o.Elementy().edSym->SetText("ESC-00-001"); });
    ASSERT_EQ(bezpo->Tryb(), kTrybAktualizacja);
    bezpo->hbCancel(nullptr);
    Czekaj();
    EXPECT_TRUE(bezpo.isNull() || !bezpo->isVisible());
}

TEST_F(KosztorysOkno, TreeKeys) {
    Zapisz("KLA01001", "Pierwszy");
    Zapisz("KLA01002", "Drugi");
    Zapisz("KLB00001", "Inny");
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    TKosTree* t = k->Elementy().kostree;
    t->setFocus();
    // Enter on a building enters its first object, on an object its first estimate.
    t->UstawSymbol("KLA");
    Klawisz(t, Qt::Key_Return);
    EXPECT_EQ(t->GetSymbol(), "KLA01");
    Klawisz(t, Qt::Key_Return);
    EXPECT_EQ(t->GetSymbol(), "KLA01001");
    // Backspace goes back to the object.
    Klawisz(t, Qt::Key_Backspace);
    EXPECT_EQ(t->GetSymbol(), "KLA01");
    // Numpad * expands everything, then collapses it.
    const bool zwiniete = t->WszystkieZwiniete();
    Klawisz(t, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_NE(t->WszystkieZwiniete(), zwiniete);
    // N switches to a new estimate, Tab moves between the tree and the symbol.
    Klawisz(t, Qt::Key_N);
    EXPECT_EQ(k->Tryb(), kTrybNowy);
    t->setFocus();
    t->UstawSymbol("KLA01002");
    Klawisz(t, Qt::Key_Tab);
    EXPECT_FALSE(t->hasFocus());
    // Enter on an estimate in mode 20 puts the focus into the symbol.
    t->setFocus();
    Klawisz(t, Qt::Key_Return);
    EXPECT_TRUE(k->Elementy().edSym->hasFocus() || !k->isActiveWindow());
    Klawisz(t, Qt::Key_N);
    EXPECT_EQ(k->Tryb(), kTrybWybor);
    // Enter on an estimate opens it.
    t->setFocus();
    t->UstawSymbol("KLB00001");
    Klawisz(t, Qt::Key_Return);
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
}

TEST_F(KosztorysOkno, ABurstOfExpandEventsGivesOneUpdate) {
    Zapisz("BUR01001", "Pierwszy");
    TKosztorys* k = Okno();
    int zmiany = 0;
    struct Licznik : QObject {
        int* n;
        QEvent::Type typ;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == typ) ++*n;
            return false;
        }
    } licznik;
    licznik.n = &zmiany;
    licznik.typ = TKosztorys::Komunikat(TKomunikat::ZmianaDrzewa);
    k->installEventFilter(&licznik);
    TKTElement* e = k->Elementy().kostree->ZnajdzSymbol("BUR");
    for (int i = 0; i < 5; ++i) k->Elementy().kostree->OnExpanded(k->Elementy().kostree, e);
    Czekaj();
    EXPECT_EQ(zmiany, 1);
    k->Elementy().kostree->OnCollapsed(k->Elementy().kostree, e);
    Czekaj();
    EXPECT_EQ(zmiany, 2);
    k->removeEventFilter(&licznik);
}

TEST_F(KosztorysOkno, EmptyTreeEnablesOnlyNewInTheRunningWindow) {
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    ASSERT_TRUE(k->Elementy().kostree->IsEmpty());
    std::vector<std::string> wlaczone;
    for (const auto& [n, w] : k->Elementy().Kontrolki)
        if (auto* b = dynamic_cast<TLurBtn*>(w);
            b && b->parentWidget() == static_cast<QWidget*>(k->Elementy().pGoraWyb) && b->isVisible() && b->isEnabled())
            wlaczone.push_back(n);
    // Copying estimates in fills an empty account, and so does an ATH file; previous
    // versions wait for their window.
    EXPECT_EQ(wlaczone, (std::vector<std::string>{"bWybATH", "bWybDokop", "bWybNowy"}));
    EXPECT_EQ(k->hb->TextCancel(), "Zamknij");
    EXPECT_EQ(k->hb->TextCenter(), "ENTER - wybór"_cp);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// What the menu items and handed files ask the factory for.
TEST_F(KosztorysOkno, FactoryRequestsOpenTheWindowInTheirMode) {
    Zapisz("FAB00001", "Z menu");
    host->setObjectName("MainForm");  // the owner the factory gives its windows
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztorys");
    ASSERT_NE(klasa, nullptr);
    struct Wiersz {
        TZadanieOkna zadanie;
        int tryb;
        bool rozliczanie;
    };
    const Wiersz tabela[] = {
        {TZadanieOkna("Nowy"), kTrybNowy, false},
        {TZadanieOkna("Wybor"), kTrybWybor, false},
        {TZadanieOkna("Rozliczenia"), kTrybWybor, true},
        {TZadanieOkna("Otworz", "FAB00001"), kTrybAktualizacja, false},
    };
    for (const Wiersz& w : tabela) {
        QPointer<TKosztorys> k = dynamic_cast<TKosztorys*>(klasa->Utworz(w.zadanie));
        ASSERT_FALSE(k.isNull());
        oknaKosztorysu.Przyjmij(k.data());
        Czekaj();
        ASSERT_FALSE(k.isNull()) << w.zadanie.Tryb;
        EXPECT_EQ(k->Tryb(), w.tryb) << w.zadanie.Tryb;
        EXPECT_EQ(k->Rozliczanie(), w.rozliczanie) << w.zadanie.Tryb;
        // Only a window choosing estimates of the same role takes the next request.
        EXPECT_EQ(klasa->Przyjmuje(k, TZadanieOkna("Wybor")), w.tryb == kTrybWybor && !w.rozliczanie);
        EXPECT_EQ(klasa->Przyjmuje(k, TZadanieOkna("Rozliczenia")), w.tryb == kTrybWybor && w.rozliczanie);
        if (k->JestWermat()) k->Menedzer()->ZamknijBezZapisu();
        delete k.data();
    }
    // An ATH file handed over waits in a new window for the symbol to import it under.
    {
        QPointer<TKosztorys> a = dynamic_cast<TKosztorys*>(
            klasa->Utworz(TZadanieOkna("ImportujATH", {}, std::string(LURAX_FIXTURES_DIR) + "/ath/ofertowy.ath")));
        oknaKosztorysu.Przyjmij(a.data());
        Czekaj();
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a->Tryb(), kTrybNowy);
        EXPECT_TRUE(a->Czesci().Model.CzekaATH());
        delete a.data();
    }

    // A file handed to the program: a window for the choice, then the file opened in it.
    TWermat2 plik;
    plik.Grupy().DodajNowa()->setNazwa("Z dysku");
    plik.ZapiszDoPliku(tmp / "dys00001.lur");
    prompter.answers = {mrOk};
    QPointer<TKosztorys> k = dynamic_cast<TKosztorys*>(klasa->Utworz(TZadanieOkna("Wybor")));
    oknaKosztorysu.Przyjmij(k.data());
    TZadanieOkna z("ImportujPlik", "dys00001", tmp / "dys00001.lur");
    klasa->Wykonaj(k, z);
    Czekaj();
    ASSERT_FALSE(k.isNull());
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(k->Symbol(), "DYS00001");
    EXPECT_EQ(k->Menedzer()->getWermat().Grupy().Grupa(1)->getNazwa(), "Z dysku");
    // Read from the file's own bytes: the store was only asked to make it and lock it.
    EXPECT_NE(service.LastBody("Lur_open").find("\r\n\r\ncreate\r\n"), std::string::npos);
    EXPECT_TRUE(TWermat2::IstniejeWSieci("DYS00001"));
}

TEST_F(KosztorysOkno, TheKindCaptionNeedsAClientWiderThan770) {
    Zapisz("TYP00001", "Typ");
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().edSym->SetText("TYP-00-001"); });
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    const int ramka = k->width() - k->pFrame->width();
    for (const auto& [klient, widoczny] : {std::pair{770, false}, std::pair{771, true}}) {
        k->SetBounds(0, 0, klient + ramka, 600);
        Czekaj();
        ASSERT_EQ(k->pFrame->width(), klient);
        EXPECT_EQ(k->Elementy().pCapTypKoszt->isVisible(), widoczny) << klient;
    }
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(KosztorysOkno, ANewEstimateBesideAnOpenOneMayTakeItsPriceLevels) {
    Zapisz("SAS00001", "Obok");
    TKosztorys* obok = Okno([](TKosztorys& o) { o.Elementy().edSym->SetText("SAS-00-001"); });
    ASSERT_EQ(obok->Tryb(), kTrybAktualizacja);
    TWermat2& zrodlo = obok->Menedzer()->getWermat();
    zrodlo.setTrybPrzedmiar(true);
    zrodlo.PoziomyCenT().setSymbol(2, "RO0007");
    obok->SetDockSide(2, false);
    TKosztorys* k = Okno();
    k->SetDockSide(1, false);
    ASSERT_EQ(k->DockPartner(), obok);
    k->Elementy().bWybNowy->PerformClick();
    Czekaj();
    prompter.boxes.clear();
    prompter.answers = {mrTak};
    k->Elementy().edSym->SetText("SAS-00-002");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes[0].text,
              "Czy skopiować ustawienia Poziomów Cen\rz sąsiedniego kosztorysu (SAS-00-001) ?"_cp);
    ASSERT_TRUE(k->JestWermat());
    const TWermat2& nowy = k->Menedzer()->getWermat();
    EXPECT_TRUE(nowy.getTrybPrzedmiar());
    EXPECT_EQ(nowy.PoziomyCenT().getSymbol(2), "RO0007");
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Two groups, the first with two positions and a subgroup: what the opened window shows.
void KosztorysZGrupami(TWermat2& k) {
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn2("Roboty ziemne"));
    for (const char* symbol : {"KNR 2-01 0101-01", "KNR 2-01 0102-01"}) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn2("Wykop"));
        p->setSJMnor("060");
        p->setSJM("060");
        p->UstawIlosc("060", true, 10);
    }
    g->Pozycje().Przenumeruj();
    TGrupa* pod = k.Grupy().DodajNowa();
    pod->setNadrzedna(g);
    pod->setSymbol("1");
    pod->setNazwa(NaKodWewn2("Zasypanie"));
    TGrupa* g2 = k.Grupy().DodajNowa();
    g2->setSymbol("2");
    g2->setNazwa(NaKodWewn2("Fundamenty"));
}

std::vector<TRodzajWiersza> RodzajeWierszyOkna(const TKosztorys& k) {
    std::vector<TRodzajWiersza> w;
    for (int r = 0; r < k.Elementy().grid->RowCount(); ++r) {
        TRodzajWiersza rodzaj;
        TWermatObj* obj;
        k.Wiersze().RodzajWiersza(r, rodzaj, obj);
        w.push_back(rodzaj);
    }
    return w;
}

TKosztorys* KosztorysOkno::OtworzZGrupami(const std::string& symbol) {
    TWermat2 zapisany;
    KosztorysZGrupami(zapisany);
    Zapisz(symbol, zapisany);
    const std::string pokazany = symbol.substr(0, 3) + "-" + symbol.substr(3, 2) + "-" + symbol.substr(5);
    return Okno([&](TKosztorys& o) { o.Elementy().edSym->SetText(pokazany); });
}

TEST_F(KosztorysOkno, TheOpenedEstimateShowsItsRowsAndLaysThemOutAgainOnResize) {
    TWermat2 zapisany;
    KosztorysZGrupami(zapisany);
    Zapisz("SIA00001", zapisany);
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().edSym->SetText("SIA-00-001"); });
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    ASSERT_TRUE(k->Elementy().grid->isVisible());
    const std::vector<TRodzajWiersza> rodzaje = RodzajeWierszyOkna(*k);
    ASSERT_FALSE(rodzaje.empty());
    EXPECT_EQ(rodzaje[0], rwNagKoszt);
    EXPECT_EQ(std::count(rodzaje.begin(), rodzaje.end(), rwGrupa), 3);
    EXPECT_EQ(std::count(rodzaje.begin(), rodzaje.end(), rwPozycja), 2);
    EXPECT_TRUE(k->Elementy().grid->hasFocus());

    // The grid's own keys move its cursor.
    k->Elementy().grid->SetRow(0);
    Klawisz(k->Elementy().grid, Qt::Key_Down);
    EXPECT_EQ(k->Elementy().grid->Row(), 1);
    Klawisz(k->Elementy().grid, Qt::Key_End);
    EXPECT_EQ(k->Elementy().grid->Row(), k->Elementy().grid->RowCount() - 1);
    Klawisz(k->Elementy().grid, Qt::Key_Home);
    EXPECT_EQ(k->Elementy().grid->Row(), 0);

    // A narrower window: the rows take the grid's new width and the narrow layout.
    const int szeroki = k->Wiersze().Wymiary().Wariant();
    const int ramka = k->width() - k->Elementy().grid->width();
    k->SetBounds(0, 0, 440 + ramka, 600);
    Czekaj();
    ASSERT_EQ(k->Elementy().grid->width(), 440);
    EXPECT_EQ(k->Elementy().grid->ColWidths(0), k->Elementy().grid->Layout().ClientWidth);
    EXPECT_NE(k->Wiersze().Wymiary().Wariant(), szeroki);
    EXPECT_EQ(RodzajeWierszyOkna(*k), rodzaje);
}

TEST_F(KosztorysOkno, AnEstimateWithoutGroupsShowsOnlyItsHeaderRow) {
    TWermat2 pusty;
    Zapisz("PUS00001", pusty);
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().edSym->SetText("PUS-00-001"); });
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(RodzajeWierszyOkna(*k), std::vector<TRodzajWiersza>{rwNagKoszt});
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(KosztorysOkno, ANewEstimateTakesItsTitleDataFromTheDictionary) {
    // The dictionary lives in the account's own folders.
    test::TempDir dane;
    setenv("XDG_DATA_HOME", dane.Path().c_str(), 1);
    UstawKatalogiKonta("Ola");
    auto zwolnij = qScopeGuard([] {
        ZwolnijKatalogiWlasne();
        unsetenv("XDG_DATA_HOME");
    });
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().bWybNowy->SetDown(true); });
    ASSERT_EQ(k->Tryb(), kTrybNowy);
    // Names given before to the building, its location and the object; the ordering party's
    // card kept under the symbol.
    MagazynWlasny()->Zapisz("KART1", nullptr,
                            {{"ID", "7"},
                             {"Nazwa1", "Gmina Kraków"_cp},
                             {"Nazwa2", "Wydział Oświaty"_cp},
                             {"Kod", "31-000"},
                             {"Miasto", "Kraków"_cp},
                             {"Adres", "Plac 1"}});
    TZbSlownik& slownik = k->KosztDM()->Slownik;
    slownik.ZapiszKarty("SLO01002", 7, 0, 0);
    slownik.ZapiszNazwe("SLO01001", 1, "Szkoła nr 3"_cp);
    slownik.ZapiszNazwe("SLO01001", 2, "Kraków\r\nul. Długa 1"_cp);
    slownik.ZapiszNazwe("SLO01001", 3, "Sala gimnastyczna");
    k->Elementy().edSym->SetText("SLO-01-002");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    const TNazwyKoszt& n = k->Menedzer()->getWermat().Nazwy();
    EXPECT_EQ(n.getPole(TNazwyKoszt::kBudowa), "Szkoła nr 3"_cp);
    EXPECT_EQ(n.getPole(TNazwyKoszt::kObiekt), "Sala gimnastyczna");
    EXPECT_EQ(n.getLokalizacja(), "Kraków\r\nul. Długa 1"_cp);
    EXPECT_EQ(n.KartaZamaw, 7);
    EXPECT_EQ(n.getPole(TNazwyKoszt::kZamawNazwa1), "Gmina Kraków"_cp);
    EXPECT_EQ(n.getPole(TNazwyKoszt::kZamawNazwa1 + 2), "31-000 Kraków, Plac 1"_cp);
    EXPECT_EQ(n.KartaWykon, 0);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The window's row messages as they arrive (sent or posted).
struct Komunikaty : QObject {
    std::vector<std::pair<int, std::intptr_t>> lista;
    bool eventFilter(QObject*, QEvent* e) override {
        const int k = int(e->type()) - int(QEvent::User);
        if (k == 0x81A || k == 0x81F || k == 0x820 || k == 0x821 || k == 0x838)
            lista.push_back({k, static_cast<TFormMessage*>(e)->WParam});
        return false;
    }
};

// The row editor on the open window: a position typed in place, field by field with the
// real controls' keys, its norm looked up in the sample catalogue, committed as one undo
// step with its resources; the painted row.
TEST_F(KosztorysOkno, RowEditorAddsANormPositionFromTheCatalogue) {
    TKosztorys* k = OtworzZGrupami("EDY00001");
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    ASSERT_NE(k->OknoEdytora(), nullptr);
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    TPozycja* ostatnia = g->Pozycje().GetItem(g->Pozycje().GetCount());
    ASSERT_TRUE(k->Wiersze().SzukajWiersza(ostatnia, false));
    const int wiersz = k->Elementy().grid->Row() + 1;
    k->Wiersze().WstawWiersz(wiersz, rwPozycja);
    k->UstawWierszEdytowany(wiersz);
    k->OknoEdytora()->WymusAktywne = true;
    k->OknoEdytora()->Rozpocznij(rwPozycja, ostatnia, 0, 1);
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    ASSERT_TRUE(ed.Pracuje());
    EXPECT_EQ(ed.Pole(), 1);
    EXPECT_TRUE(k->EdytorRysujeWiersz(k->Elementy().grid->Row()));
    auto enter = [&] { Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Return); };
    enter();  // the proposed number
    ASSERT_EQ(ed.Pole(), 2);
    enter();  // a norm
    ASSERT_EQ(ed.Pole(), 3);
    k->OknoEdytora()->Kontrolka()->SetText("0202-01-03-01-00");
    enter();
    ASSERT_EQ(ed.Pole(), 5) << ed.Wartosc(5);
    EXPECT_FALSE(JestNazwaBraku(ed.Wartosc(5)));
    EXPECT_FALSE(ed.Wartosc(6).empty());
    enter();  // name
    ASSERT_EQ(ed.Pole(), 6);
    // The unit's note names it with its exponent, as the catalogue's unit table has it.
    EXPECT_EQ(k->OknoEdytora()->PanelNotatki()->text(), QString::fromUtf8("m²"));
    enter();  // unit
    ASSERT_EQ(ed.Pole(), 7);
    QTest::keyClicks(k->OknoEdytora()->Kontrolka(), "5");
    Komunikaty komunikaty;
    k->installEventFilter(&komunikaty);
    enter();
    Czekaj();
    k->removeEventFilter(&komunikaty);
    // The window is asked whether the position needs its content, then told to add the next.
    ASSERT_GE(komunikaty.lista.size(), 2u);
    EXPECT_EQ(komunikaty.lista[0], (std::pair<int, std::intptr_t>{0x81A, 3}));
    EXPECT_EQ(komunikaty.lista[1], (std::pair<int, std::intptr_t>{0x838, 0}));
    ASSERT_GE(k->Menedzer()->IloscKopii(), 1);
    EXPECT_EQ(k->Menedzer()->getKopia(k->Menedzer()->IloscKopii() - 1).Opis, "Dopisanie pozycji");
    TPozycja* nowa = g->Pozycje().GetItem(g->Pozycje().GetCount());
    ASSERT_NE(nowa, ostatnia);
    EXPECT_GT(nowa->Srodki().GetCount(), 0);
    EXPECT_NEAR(static_cast<double>(nowa->getIloscEd()), 5.0, 1e-9);
    // The position has its content: the next one is offered at once, and Esc ends it.
    Czekaj();
    ASSERT_TRUE(ed.Pracuje());
    EXPECT_EQ(ed.TrybEdytora(), 2);
    ed.Zakoncz(false);
    Czekaj();
    const std::vector<TRodzajWiersza> rodzaje = RodzajeWierszyOkna(*k);
    EXPECT_EQ(std::count(rodzaje.begin(), rodzaje.end(), rwPozycja), 3);
    EXPECT_EQ(std::count(rodzaje.begin(), rodzaje.end(), rwNowy), 0);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// What the row editor paints of its row, as the grid's painter would draw it.
struct TeksyWiersza : IKanwaWiersza {
    std::vector<std::string> teksty;
    int linie = 0;
    std::vector<TColor> tla;
    void Wypelnij(const QRect&, TColor kolor) override { tla.push_back(kolor); }
    void Tekst(const QRect&, int, int, bool, const std::string& t, int, bool, bool, TColor) override {
        teksty.push_back(t);
    }
    void Linia(int, int, int, int, TColor) override { ++linie; }
    void Kropki(bool, int, int, int, TColor, TColor) override {}
    void Kwadrat(int, int, int, bool, bool) override {}
    void Trojkat(int, int, int, bool) override {}
    void Kolo(int, int, int) override {}
    void Ikona(int, int, int) override {}
    void Rtf(const QRect&, const std::string&, TColor) override {}
};

// The real controls: F4 drops the type list and a typed key takes the letter, Shift+Tab and
// Tab move between fields, the update panel follows the field, the row is painted with the
// values before the current field, the note panel keeps to the grid's edges, Esc goes back
// to the first field of an add and then cancels it.
TEST_F(KosztorysOkno, RowEditorKeysListNotePanelAndPaintedRow) {
    TKosztorys* k = OtworzZGrupami("EDY00002");
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    TPozycja* ostatnia = g->Pozycje().GetItem(g->Pozycje().GetCount());
    ASSERT_TRUE(k->Wiersze().SzukajWiersza(ostatnia, false));
    const int wiersz = k->Elementy().grid->Row() + 1;
    k->Wiersze().WstawWiersz(wiersz, rwPozycja);
    k->UstawWierszEdytowany(wiersz);
    k->OknoEdytora()->WymusAktywne = true;
    k->OknoEdytora()->Rozpocznij(rwPozycja, ostatnia, 0, 1);
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    auto kontrolka = [&] { return static_cast<QWidget*>(k->OknoEdytora()->Kontrolka()); };
    Klawisz(kontrolka(), Qt::Key_Return);
    ASSERT_EQ(ed.Pole(), 2);
    EXPECT_TRUE(k->Elementy().bAktWybor->isEnabled());

    Klawisz(kontrolka(), Qt::Key_F4);
    TLurListBox* lista = k->OknoEdytora()->Lista();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->GetSelectedKey(), "N");
    EXPECT_EQ(lista->Items().size(), 8u);
    // Every line shows whole ("J - koszty jedn. sprzętu", the longest, was cut short).
    for (int i = 0; i < lista->count(); ++i)
        EXPECT_LE(lista->fontMetrics().horizontalAdvance(lista->item(i)->text()) + 6, lista->viewport()->width())
            << lista->item(i)->text().toStdString();
    EXPECT_TRUE(lista->parentWidget()->rect().contains(lista->geometry()));
    Klawisz(lista, Qt::Key_N);
    EXPECT_FALSE(lista->isVisible());
    ASSERT_EQ(ed.Pole(), 3);
    EXPECT_EQ(ed.Wartosc(2), " ");

    k->OknoEdytora()->Kontrolka()->SetText("0202-01-03-01-00");
    Klawisz(kontrolka(), Qt::Key_Return);
    ASSERT_EQ(ed.Pole(), 5);
    Klawisz(kontrolka(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ed.Pole(), 3);
    Klawisz(kontrolka(), Qt::Key_Tab);
    ASSERT_EQ(ed.Pole(), 5);
    Klawisz(kontrolka(), Qt::Key_Return);
    Klawisz(kontrolka(), Qt::Key_Return);
    ASSERT_EQ(ed.Pole(), 7);

    TeksyWiersza z;
    ASSERT_TRUE(k->OknoEdytora()->RysujWiersz(z, 900, 20));
    ASSERT_FALSE(z.tla.empty());
    EXPECT_EQ(z.tla.front(), 0);  // the black frame
    EXPECT_NE(std::find(z.teksty.begin(), z.teksty.end(), "N"), z.teksty.end());
    EXPECT_NE(std::find(z.teksty.begin(), z.teksty.end(), ed.Wartosc(5)), z.teksty.end());
    EXPECT_EQ(std::find(z.teksty.begin(), z.teksty.end(), ed.Wartosc(7)), z.teksty.end());
    EXPECT_GE(z.linie, 6);

    // A note near the bottom right corner opens left of the edge and above the control.
    QWidget* vp = k->Elementy().grid->viewport();
    kontrolka()->setGeometry(vp->width() - 40, vp->height() - 18, 30, 16);
    k->OknoEdytora()->Notatka("Uwaga - Obmiar na jednostkę pozycji scalonej (na m2) !"_cp);
    const QRect n = k->OknoEdytora()->PanelNotatki()->geometry();
    EXPECT_TRUE(k->OknoEdytora()->PanelNotatki()->isVisible());
    EXPECT_LE(n.right(), vp->width());
    EXPECT_LT(n.bottom(), kontrolka()->geometry().top());

    QPointer<TKosztorys> okno(k);
    Klawisz(kontrolka(), Qt::Key_Escape);
    ASSERT_TRUE(okno) << "window gone";
    EXPECT_EQ(ed.Pole(), 1);
    EXPECT_TRUE(ed.Pracuje());
    Klawisz(kontrolka(), Qt::Key_Escape);
    EXPECT_FALSE(ed.Pracuje());
    const std::vector<TRodzajWiersza> rodzaje = RodzajeWierszyOkna(*k);
    EXPECT_EQ(std::count(rodzaje.begin(), rodzaje.end(), rwNowy), 0);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Changing numbers (mode 3): Down leaves the edit and edits the next position's number.
// A symbol picker is offered only while its window class is registered; the choice made in
// it goes into the symbol field and is checked as if typed.
TEST_F(KosztorysOkno, RowEditorSymbolPickerOnlyWhenRegistered) {
    TKosztorys* k = OtworzZGrupami("EDY00003");
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    TPozycja* ostatnia = g->Pozycje().GetItem(g->Pozycje().GetCount());
    ASSERT_TRUE(k->Wiersze().SzukajWiersza(ostatnia, false));
    const int wiersz = k->Elementy().grid->Row() + 1;
    k->Wiersze().WstawWiersz(wiersz, rwPozycja);
    k->UstawWierszEdytowany(wiersz);
    k->OknoEdytora()->WymusAktywne = true;
    k->OknoEdytora()->Rozpocznij(rwPozycja, ostatnia, 0, 1);
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    auto kontrolka = [&] { return static_cast<QWidget*>(k->OknoEdytora()->Kontrolka()); };
    Klawisz(kontrolka(), Qt::Key_Return);
    Klawisz(kontrolka(), Qt::Key_Return);
    ASSERT_EQ(ed.Pole(), 3);
    WindowFactory().Wyrejestruj("TKnrNormy");
    EXPECT_FALSE(ed.MoznaWybrac());

    std::string tryb, symbol;
    std::function<void(const std::vector<std::string>&)> wybor;
    TKlasaOkna fake;
    fake.Utworz = [&](const TZadanieOkna& z) -> TLurForm* {
        tryb = z.Tryb;
        symbol = z.Symbol;
        wybor = z.PoWyborze;
        return TLurForm::Create<TLurForm>(z.Zrodlo);
    };
    WindowFactory().Zarejestruj("TKnrNormy", fake);
    struct TSprzatanie {
        ~TSprzatanie() { WindowFactory().Wyrejestruj("TKnrNormy"); }
    } sprzatanie;
    EXPECT_TRUE(ed.MoznaWybrac());
    EXPECT_EQ(ed.OpisWyboru(), "symbolu");
    k->OknoEdytora()->Kontrolka()->SetText("0202");
    Klawisz(kontrolka(), Qt::Key_F4);
    EXPECT_EQ(tryb, "Wybor");
    EXPECT_EQ(symbol.substr(0, 4), "0202");
    ASSERT_TRUE(wybor);
    EXPECT_TRUE(ed.PodOknem);
    wybor({"0202-01-03-01-00"});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ed.PodOknem);
    EXPECT_EQ(ed.Wartosc(3).substr(0, 16), "0202-01-03-01-00");
    EXPECT_EQ(ed.Pole(), 5) << "the chosen symbol was checked and left";
    ed.Przerwij();
}

TEST_F(KosztorysOkno, RowEditorDownInTheNumberModeMovesToTheNextPosition) {
    TKosztorys* k = OtworzZGrupami("EDY00003");
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    TPozycja* pierwsza = g->Pozycje().GetItem(1);
    ASSERT_TRUE(k->Wiersze().SzukajWiersza(pierwsza, false));
    k->OknoEdytora()->WymusAktywne = true;
    k->OknoEdytora()->Rozpocznij(rwPozycja, pierwsza, 0, 3);
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    ASSERT_EQ(ed.Pole(), 1);
    Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Down);
    EXPECT_TRUE(ed.Pracuje());
    EXPECT_EQ(ed.TrybEdytora(), 3);
    EXPECT_EQ(ed.Obiekt(), g->Pozycje().GetItem(2));
    EXPECT_EQ(ed.Pole(), 1);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 0);
}

// A number typed in the number mode and left by Down or Up is kept (one undo step each), and
// the next or previous position's number is edited.
TEST_F(KosztorysOkno, RowEditorArrowsInTheNumberModeKeepTheTypedNumber) {
    TKosztorys* k = OtworzZGrupami("EDY00004");
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    ASSERT_GE(g->Pozycje().GetCount(), 2);
    TPozycja* pierwsza = g->Pozycje().GetItem(1);
    TPozycja* druga = g->Pozycje().GetItem(2);
    ASSERT_TRUE(k->Wiersze().SzukajWiersza(druga, false));
    k->OknoEdytora()->WymusAktywne = true;
    k->OknoEdytora()->Rozpocznij(rwPozycja, druga, 0, 3);
    TKosztEdytor& ed = k->OknoEdytora()->Edytor();
    auto wpisz = [&](const char* numer) {
        k->OknoEdytora()->Kontrolka()->SelectAll();
        QTest::keyClicks(k->OknoEdytora()->Kontrolka(), numer);
    };
    // Numbers that keep the positions' order.
    wpisz("7");
    Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Up);
    EXPECT_EQ(druga->Numer(), 7);
    ASSERT_TRUE(ed.Pracuje());
    EXPECT_EQ(ed.TrybEdytora(), 3);
    EXPECT_EQ(ed.Obiekt(), pierwsza);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 1);
    wpisz("5");
    Klawisz(k->OknoEdytora()->Kontrolka(), Qt::Key_Down);
    EXPECT_EQ(pierwsza->Numer(), 5);
    ASSERT_TRUE(ed.Pracuje());
    EXPECT_EQ(ed.Obiekt(), druga);
    EXPECT_EQ(ed.Pole(), 1);
    EXPECT_EQ(k->Menedzer()->IloscKopii(), 2);
    ed.Przerwij();
}

// ---- Second views, the tutorial, the recent list, the ATH import and templates.

TEST_F(KosztorysOkno, ASecondViewShowsTheSameEstimateAndNeverSaves) {
    TKosztorys* k = OtworzZGrupami("DUP00001");
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    auto* d = dynamic_cast<TKosztorys*>(NowyDuplikatKosztorysu(*k));
    oknaKosztorysu.Przyjmij(d);
    Czekaj();
    EXPECT_EQ(d->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(d->Kosztorys(), k->Kosztorys());
    EXPECT_FALSE(k->MoznaRozmiescic());
    d->OdswiezStan();
    k->OdswiezStan();
    Czekaj();
    EXPECT_EQ(d->Elementy().grid->RowCount(), k->Elementy().grid->RowCount());
    // The view's caption tells it from the window it shows the estimate of.
    EXPECT_EQ(k->Caption(), "Kosztorys: DUP-00-001");
    EXPECT_EQ(d->Caption(), "Kosztorys: DUP-00-001 Kopia");
    EXPECT_EQ(d->Elementy().pCapSymbol->Caption(), "DUP-00-001 Kopia");
    EXPECT_THROW(d->Menedzer()->Zapisz(), EWermatError);
    // Closing the view asks nothing and leaves the estimate open in its window.
    d->close();
    Czekaj();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(k->JestWermat());
}

// A second view is made by the estimate window's class: without it the request is refused
// plainly, no window is left behind and the first window keeps its estimate.
TEST_F(KosztorysOkno, WithoutTheWindowClassASecondViewIsRefused) {
    TKosztorys* k = OtworzZGrupami("DUP00002");
    const int okien = host->GetChildCount();
    WindowFactory().Wyrejestruj("TKosztorys");
    EXPECT_THROW(NowyDuplikatKosztorysu(*k), ESafeException);
    Czekaj();
    EXPECT_EQ(host->GetChildCount(), okien);
    EXPECT_TRUE(k->JestWermat());
}

TEST_F(KosztorysOkno, TheTutorialWindowOpensItsEstimateAndRunsItsCommands) {
    TWermat2 w;
    KosztorysZGrupami(w);
    w.Nazwy().setPole(4, "Szkoła");
    TPamiecKontenera c;
    w.ZapiszStrumien(c);
    c.SetPosition(0);
    auto* k = dynamic_cast<TKosztorys*>(OtworzSzkolkeKosztorysu(&c, "lastrow rozwpoz02 usunpoz01 nieznane"));
    oknaKosztorysu.Przyjmij(k);
    for (int i = 0; i < 3; ++i) Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_TRUE(k->OknoSamouczka());
    EXPECT_EQ(k->Caption(), "Kosztorys: szkółka"_cp);
    TGrupa& g = *k->Kosztorys()->Grupy().Grupa(1);
    ASSERT_EQ(g.Pozycje().GetCount(), 1);
    EXPECT_FALSE(g.Pozycje().GetItem(1)->getFlaga(0));  // the second position, expanded
    std::vector<std::string> kopie;
    k->Menedzer()->ListaKopii(kopie);
    ASSERT_FALSE(kopie.empty());
    EXPECT_EQ(kopie.front(), "Usunięcie pozycji"_cp);
    // The same window serves the next tutorial; without a stream it waits for a symbol.
    EXPECT_EQ(OtworzSzkolkeKosztorysu(nullptr, ""), k);
    EXPECT_EQ(k->Tryb(), kTrybNowy);
    EXPECT_FALSE(k->JestWermat());
    TKosztorysSzkolka::Zamknij();
    Czekaj();
}

TEST_F(KosztorysOkno, TheRecentListKeepsTenAndOpensTheChosenSymbol) {
    TWermat2 zapisany;
    KosztorysZGrupami(zapisany);
    Zapisz("OST00011", zapisany);
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    std::vector<std::string> linie;
    for (int i = 1; i <= 12; ++i) linie.push_back(SymbKosZKreskami("OST000" + std::to_string(10 + i)) + " 01-12-2026");
    k->Czesci().Model.OstatnieKosztorysy = [linie] { return linie; };
    std::size_t pokazane = 0;
    int szerokosc = 0;
    QTimer::singleShot(50, k, [k, &pokazane, &szerokosc] {
        ASSERT_TRUE(k->WyborZListy() && k->WyborZListy()->Popup());
        pokazane = k->WyborZListy()->Items.size();
        szerokosc = k->WyborZListy()->Popup()->width();
        k->WyborZListy()->Popup()->CloseWith(0);
    });
    k->Elementy().bWybOst->PerformClick();
    Czekaj();
    EXPECT_EQ(pokazane, 10u);
    // The symbol, date and description of a line need more than the button's 150 pixels.
    EXPECT_GE(szerokosc, 300);
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(k->Menedzer()->getWermat().getSymbol(), "OST-00-011");
}

// One estimate, one editing window: a second editor of an estimate would show its old state
// and its later save would silently replace the first one's. Every way of opening an
// estimate that a window holds brings that window back with the keyboard instead: the
// factory's request (the recent lists of the menu and the start panel, a limit's row), "O"
// in the window, the choice window's tree; a settlement window hears that it is open; a file
// handed over under its symbol is not written over it; a new estimate is held from its start.
TEST_F(KosztorysOkno, AnEstimateOpenInAWindowIsBroughtBackAndNeverOpenedTwice) {
    Zapisz("JED00001", "Jedno okno");
    host->setObjectName("MainForm");
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztorys");
    ASSERT_NE(klasa, nullptr);
    auto trzymajace = [this](const std::string& symbol) {
        int n = 0;
        for (int i = 0; i < host->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<TKosztorys*>(host->GetChild(i));
                k && !k->Destroying() && k->JestWermat() && k->Menedzer()->getWermat().SymbolBezKresek() == symbol)
                ++n;
        return n;
    };
    QPointer<TKosztorys> a = dynamic_cast<TKosztorys*>(klasa->Utworz(TZadanieOkna("Otworz", "JED00001")));
    oknaKosztorysu.Przyjmij(a.data());
    Czekaj();
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a->Tryb(), kTrybAktualizacja);

    TKosztorys* b = Okno();
    ASSERT_EQ(b->Tryb(), kTrybWybor);
    host->ActivateChild(b);
    const int okien = host->GetChildCount();
    EXPECT_EQ(klasa->Utworz(TZadanieOkna("Otworz", "JED-00-001")), a.data());
    Czekaj();
    EXPECT_EQ(host->GetChildCount(), okien);
    EXPECT_TRUE(a->Active());

    a->Czesci().Model.OstatnieKosztorysy = [] { return std::vector<std::string>{"JED-00-001 01-12-2026"}; };
    QTimer::singleShot(50, a, [a] {
        if (a && a->WyborZListy() && a->WyborZListy()->Popup()) a->WyborZListy()->Popup()->CloseWith(0);
    });
    a->Elementy().bAktOst->PerformClick();
    Czekaj();
    EXPECT_EQ(host->GetChildCount(), okien);
    EXPECT_EQ(trzymajace("JED00001"), 1);
    EXPECT_TRUE(a->Active());

    host->ActivateChild(b);
    b->Elementy().kostree->UstawSymbol("JED00001");
    b->Czesci().Wybor.Wejdz();
    Czekaj();
    EXPECT_EQ(b->Tryb(), kTrybWybor);
    EXPECT_FALSE(b->JestWermat());
    EXPECT_TRUE(a->Active());
    EXPECT_EQ(trzymajace("JED00001"), 1);
    EXPECT_TRUE(prompter.boxes.empty());

    TKosztorys* r = Okno([](TKosztorys& o) { o.UstawRozliczanie(true); });
    ASSERT_EQ(r->Tryb(), kTrybWybor);
    r->Elementy().kostree->UstawSymbol("JED00001");
    r->Czesci().Wybor.Wejdz();
    Czekaj();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "BŁĄD - Brak dostępu do zbioru !"_cp);
    EXPECT_EQ(r->Tryb(), kTrybWybor);
    EXPECT_FALSE(r->JestWermat());

    // Confirmed, and agreed to write over the stored one: the window's hold stops it.
    TWermat2 plik;
    plik.Grupy().DodajNowa()->setNazwa("Z dysku");
    plik.ZapiszDoPliku(tmp / "jed00001.lur");
    prompter.boxes.clear();
    prompter.answers = {mrOk, mrTak, mrAnuluj};
    EXPECT_THROW(klasa->Wykonaj(b, TZadanieOkna("ImportujPlik", "jed00001", tmp / "jed00001.lur")), EAbort);
    Czekaj();
    ASSERT_EQ(prompter.boxes.size(), 3u);
    EXPECT_NE(prompter.boxes.back().text.find("Sprawdź, czy kosztorys ten nie jest wciąż otwarty."_cp),
              std::string::npos);
    EXPECT_EQ(trzymajace("JED00001"), 1);
    auto zapisany = [] {
        TWermat2 k;
        k.WczytajZSieci("JED00001", true);
        return k.Grupy().Grupa(1)->getNazwa();
    };
    EXPECT_EQ(zapisany(), "Jedno okno");

    // The one editor saves (without its price levels it shows the estimate read-only).
    a->Kosztorys()->setTrybPrzegladania(false);
    a->Menedzer()->getWermat().Grupy().Grupa(1)->setNazwa("Zmienione");
    a->Menedzer()->Zapisz();
    EXPECT_EQ(zapisany(), "Zmienione");

    // A new estimate (an ATH file imported under a new symbol too) is held from its start.
    TKosztorys* n = Okno([](TKosztorys& o) { o.Elementy().bWybNowy->SetDown(true); });
    ASSERT_EQ(n->Tryb(), kTrybNowy);
    n->Elementy().edSym->SetText("JED-00-002");
    n->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    if (n->EdytorPracuje()) n->OknoEdytora()->Edytor().Przerwij();
    ASSERT_TRUE(n->JestWermat());
    EXPECT_EQ(klasa->Utworz(TZadanieOkna("Otworz", "JED00002")), n);
    Czekaj();
    EXPECT_EQ(trzymajace("JED00002"), 1);
    EXPECT_TRUE(n->Active());
    n->Menedzer()->ZamknijNowyBezZapisu();
}

TEST_F(KosztorysOkno, AnAthFileBecomesANewEstimateUnderTheTypedSymbol) {
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    std::vector<std::string> problemy;
    UslugiKosztorysu().PokazProblemy = [&problemy](const std::vector<std::string>& l) { problemy = l; };
    UslugiKosztorysu().WybierzPlik = [](TExplorer&) { return false; };
    // A file that cannot be read leaves the window as it was.
    EXPECT_THROW(k->Czesci().Wybor.ImportujATH(tmp.Path() + "/brak.ath"), Exception);
    EXPECT_EQ(k->Tryb(), kTrybWybor);
    k->Czesci().Wybor.ImportujATH(std::string(LURAX_FIXTURES_DIR) + "/ath/ofertowy.ath");
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybNowy);
    EXPECT_TRUE(k->Czesci().Model.CzekaATH());
    EXPECT_TRUE(k->Elementy().pImportATH->isVisible());
    // The file's panel stands beside the symbol, covering neither its caption nor its edit.
    EXPECT_EQ(test::BledyUkladu(*k->Elementy().pSymbol).join(", ").toStdString(), "");
    EXPECT_TRUE(k->Elementy().lblImportATHplik->text().endsWith("ofertowy.ath"));
    k->Elementy().edSym->SetText("ATH-00-001");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_TRUE(k->JestWermat());
    EXPECT_FALSE(k->Czesci().Model.CzekaATH());
    EXPECT_FALSE(k->Menedzer()->getWermat().BrakGrup());
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
    (void)problemy;
}

// The list of copied groups, as its library would open it: it goes on at once.
struct OknoWzorca {
    bool podzial = false;
    int otwarte = 0;
    OknoWzorca() {
        TKlasaOkna k;
        k.Utworz = [this](const TZadanieOkna& z) -> TLurForm* {
            const auto* r = std::any_cast<TZadanieWzorca>(&z.Dane);
            ++otwarte;
            podzial = r->Podzial;
            r->OnDalej();
            return nullptr;
        };
        WindowFactory().Zarejestruj("TKosztWzorzec", k);
    }
    ~OknoWzorca() { WindowFactory().Wyrejestruj("TKosztWzorzec"); }
};

TEST_F(KosztorysOkno, TemplatesAreCopiedIntoTheNewEstimate) {
    OknoWzorca lista;
    TWermat2 wzorzec;
    KosztorysZGrupami(wzorzec);
    Zapisz("WZR00001", wzorzec);
    Zapisz("WZR00002", wzorzec);
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().bWybNowy->SetDown(true); });
    ASSERT_EQ(k->Tryb(), kTrybNowy);
    TKosztorys* inny = OtworzZGrupami("WZR00002");  // open elsewhere: the copy asks first
    ASSERT_TRUE(inny->JestWermat());
    host->ActivateChild(k);
    Czekaj();
    k->Elementy().cbWzorzec->setChecked(true);
    k->Elementy().cbWzorzec->show();
    k->Elementy().edSym->SetText("NWZ-00-001");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybWzorzec);
    for (const char* s : {"WZR00001", "WZR00002"}) {
        k->Elementy().edSymWzorzec->SetText(SymbKosZKreskami(s));
        k->Elementy().edSymWzorzec->OnLeaveRight(k->Elementy().edSymWzorzec);
    }
    ASSERT_EQ(k->Czesci().Wybor.SymboleWzorcow(), (std::vector<std::string>{"WZR-00-001", "WZR-00-002"}));
    Czekaj();
    EXPECT_TRUE(k->Elementy().lbWzorzecLista->isVisible());
    prompter.boxes.clear();
    prompter.answers = {mrTak};  // go on although WZR00002 is open
    k->hbAccept(nullptr);
    Czekaj();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.front().caption, "UWAGA !");
    TWermat2& n = k->Menedzer()->getWermat();
    ASSERT_EQ(n.getGrupyGlowne().GetCount(), 2);
    EXPECT_EQ(ZKoduWewn(n.getGrupyGlowne().Grupa(1)->getNazwa()), "Kosztorys: WZR-00-001");
    EXPECT_EQ(lista.otwarte, 1);
    EXPECT_TRUE(lista.podzial);
    EXPECT_EQ(k->Tryb(), kTrybAktualizacja);
}

TEST_F(KosztorysOkno, OneTemplateAsksAboutPricesAndAReadErrorLeavesAnEmptyEstimate) {
    OknoWzorca lista;
    TKosztorys* k = Okno([](TKosztorys& o) { o.Elementy().bWybNowy->SetDown(true); });
    TWermat2 wzorzec;
    KosztorysZGrupami(wzorzec);
    Zapisz("WZC00001", wzorzec);
    k->Elementy().kostree->Odswiez();
    Czekaj();
    k->Elementy().cbWzorzec->setChecked(true);
    k->Elementy().cbWzorzec->show();
    k->Elementy().edSym->SetText("NWC-00-001");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybWzorzec);
    k->Elementy().edSymWzorzec->SetText("WZC-00-001");
    k->Elementy().edSymWzorzec->OnLeaveRight(k->Elementy().edSymWzorzec);
    // Anuluj to the prices question ends the copy with nothing copied.
    prompter.answers = {mrAnuluj};
    EXPECT_THROW(k->hbAccept(nullptr), EAbort);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Czy chcesz skopiować również ceny z kosztorysu wzorcowego ?"_cp);
    EXPECT_TRUE(k->Menedzer()->getWermat().BrakGrup());
    // The template gone from the store: the error names it and the new estimate stays empty.
    TWermat2::UsunZSieci("WZC00001", true);
    prompter.answers = {mrNie};
    EXPECT_THROW(k->Czesci().Wybor.KopiujZWzorcow(), ESafeException);
    EXPECT_TRUE(k->Menedzer()->getWermat().BrakGrup());
    EXPECT_TRUE(k->Menedzer()->getWermat().getFlagi(TWermat2::kFlagaNowy));
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// F9 (archiving) proposes copying to the archive; moving is chosen on purpose.
TEST_F(KosztorysOkno, ArchivingProposesCopyingNotMoving) {
    Zapisz("ARC00001", "Archiwalny");
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    k->Elementy().rbArchPrzenies->setChecked(true);
    k->Elementy().kostree->setFocus();
    Klawisz(k->Elementy().kostree, Qt::Key_F9);
    ASSERT_EQ(k->Tryb(), kTrybArchiwum);
    EXPECT_TRUE(k->Elementy().rbArchKopiuj->isChecked());
    EXPECT_FALSE(k->Elementy().rbArchPrzenies->isChecked());
}

// The archiving strip at the widths a user gives the window: the copy and move choices show
// their whole captions, and no two buttons shown on the window's top panel overlap (the
// choices once lay over one another and over "Przejdź do Archiwum").
TEST_F(KosztorysOkno, ArchivingStripButtonsDoNotOverlap) {
    Zapisz("ARC00002", "Archiwalny");
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    k->Elementy().kostree->setFocus();
    Klawisz(k->Elementy().kostree, Qt::Key_F9);
    ASSERT_EQ(k->Tryb(), kTrybArchiwum);
    bool przejdzWidoczny = false;
    for (const int szerokosc : {640, 800, 1000, 1280, 1600}) {
        host->resize(szerokosc, 700);
        k->resize(szerokosc, 600);
        Czekaj();
        std::vector<std::pair<QAbstractButton*, QRect>> widoczne;
        for (QAbstractButton* b : k->Elementy().pGoraWyb->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(k)) widoczne.push_back({b, QRect(b->mapTo(k, QPoint(0, 0)), b->size())});
        for (QRadioButton* r : {k->Elementy().rbArchKopiuj, k->Elementy().rbArchPrzenies}) {
            if (!r->isVisibleTo(k)) continue;
            EXPECT_GE(r->width(), r->sizeHint().width()) << r->text().toStdString() << " at " << szerokosc;
            EXPECT_TRUE(r->parentWidget()->rect().contains(r->geometry())) << r->text().toStdString();
            EXPECT_TRUE(k->Elementy().pWybZazn->rect().contains(
                QRect(r->mapTo(k->Elementy().pWybZazn, QPoint(0, 0)), r->size())));
        }
        przejdzWidoczny = przejdzWidoczny || k->Elementy().bWybWyswietlArch->isVisibleTo(k);
        for (std::size_t i = 0; i < widoczne.size(); ++i)
            for (std::size_t j = i + 1; j < widoczne.size(); ++j)
                EXPECT_FALSE(widoczne[i].second.intersects(widoczne[j].second))
                    << widoczne[i].first->objectName().toStdString() << " and "
                    << widoczne[j].first->objectName().toStdString() << " overlap at width " << szerokosc;
    }
    EXPECT_TRUE(przejdzWidoczny);
}

std::vector<TKosztWykaz*> Wykazy() {
    std::vector<TKosztWykaz*> w;
    for (QWidget* x : QApplication::allWidgets())
        if (auto* f = dynamic_cast<TKosztWykaz*>(x); f && f->isVisible()) w.push_back(f);
    return w;
}

// The keys the list advertises reach the windows they name: F11 the conversion of older
// versions' estimates from its menu, F12 the names of buildings and objects.
TEST_F(KosztorysOkno, F11AndF12OpenTheirModesOfTheEstimateList) {
    Zapisz("NAZ00001", "Roboty");
    host->setObjectName("MainForm");
    TKosztorys* k = Okno();
    ASSERT_EQ(k->Tryb(), kTrybWybor);
    std::vector<std::string> pozycje;
    UslugiKosztorysu().WyborMenu = [&pozycje](QMenu* m, QPoint) -> QAction* {
        for (QAction* a : m->actions()) pozycje.push_back(a->text().toStdString());
        return m->actions().at(1);
    };
    Klawisz(k->Elementy().kostree, Qt::Key_F11);
    EXPECT_EQ(pozycje, (std::vector<std::string>{"Konwersja z Luraxa dla &DOSa", "Konwersja z Luraxa &2000"}));
    std::vector<TKosztWykaz*> w = Wykazy();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0]->Tryb(), 4);
    delete w[0];
    Czekaj();
    Klawisz(k->Elementy().kostree, Qt::Key_F12);
    w = Wykazy();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0]->Tryb(), 1);
    delete w[0];
}

}  // namespace
}  // namespace lurax
