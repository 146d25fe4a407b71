// The tutorial's estimate lessons against the real estimate window and the program's own help
// archive: the third lesson's estimate opened by its preparation and followed through the
// conditions on its rows and its row editor; the first lesson's window that moves the lesson
// on instead of creating an estimate; and the user's own estimates, which the tutorial never
// saves over, closes unasked or takes away.
#include "assistant/qt/uAssist.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosztEdytor.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztorys_Asystent.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "catalogs/zb.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/OknaKosztorysuWSerwisie.h"
#include "support/KosztorysWSklepie.h"
#include "support/FakeTimers.h"
#include "support/NetTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace lurax {
namespace {

void ZapiszWSklepie(const std::string& symbol, const std::string& nazwaGrupy) {
    TWermat2 k;
    k.Grupy().DodajNowa()->setNazwa(NaKodWewn2(nazwaGrupy));
    test::ZapiszWSklepie(symbol, k);
}

// The name of the first group of an estimate as the store keeps it.
std::string GrupaWSklepie(const std::string& symbol) {
    TWermatMgr m;
    m.Otworz(symbol);
    const std::string nazwa = ZKoduWewn(m.getWermat().Grupy().Grupa(1)->getNazwa());
    m.ZamknijBezZapisu();
    return nazwa;
}

class KosztorysSzkolka : public test::OknaKosztorysuWSerwisie {
protected:
    void SetUp() override {
        OknaKosztorysuWSerwisie::SetUp();
        if (HasFatalFailure()) return;
        // The assistant wired to the estimate windows as the program wires it.
        AssistUslugi() = {};
        AssistUslugi().Archiwum = LURAX_HELP_ARCHIVE;
        AssistUslugi().GlowneOkno = [this] { return static_cast<QWidget*>(host.get()); };
        AssistUslugi().Kosztorys = [](QWidget* okno) { return KosztorysAsystenta(okno); };
        UstawSzkolkeKosztorysu(&SzkolkaOknaKosztorysu());
        LurFormServices().ZmianaKontekstu = [](TLurForm*) {
            if (TAssist* a = TAssist::Instancja()) a->AssistZmianaKontekstu();
        };
    }
    void TearDown() override {
        delete TAssist::Instancja();
        // The tutorial's windows too, before the tutorial's services go.
        for (TKosztorys* k : Okna()) oknaKosztorysu.Przyjmij(k);
        oknaKosztorysu.Zamknij();
        LurFormServices().ZmianaKontekstu = nullptr;
        UstawSzkolkeKosztorysu(nullptr);
        AssistUslugi() = {};
        OknaKosztorysuWSerwisie::TearDown();
    }
    static void Czekaj() {
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // A window of the user's own, opened on a symbol of the store.
    TKosztorys* OknoUzytkownika(const std::string& symbolZKreskami, bool nowy = false) {
        TKosztorys* k = oknaKosztorysu.Utworz(host.get());
        k->Elementy().edSym->SetText(symbolZKreskami);
        k->Elementy().bWybNowy->SetDown(nowy);
        k->show();
        Czekaj();
        return k;
    }
    static TKosztorys* Szkolka() {
        for (TKosztorys* k : Okna())
            if (k->OknoSamouczka()) return k;
        return nullptr;
    }
    static std::vector<TKosztorys*> Okna() {
        std::vector<TKosztorys*> v;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* k = dynamic_cast<TKosztorys*>(w); k && !k->Destroying() && k->isVisible()) v.push_back(k);
        return v;
    }
    // The user's move, then the context change the program reports, then the assistant's tick.
    void Kontekst(TAssist& a) {
        Czekaj();
        a.AssistZmianaKontekstu();
        timers.Advance(50);
        Czekaj();
    }

    test::ScriptedPrompter prompter;
    test::FakeTimers timers;
};

TEST_F(KosztorysSzkolka, TheThirdLessonOpensItsEstimateAndFollowsTheRowsAndTheEditor) {
    // The user's own work: an estimate under the symbol the tutorial's estimate takes, and an
    // open window with a change not yet saved.
    ZapiszWSklepie("12345678", "Moja grupa");
    ZapiszWSklepie("USR00001", "Robota");
    TKosztorys* moje = OknoUzytkownika("USR-00-001");
    ASSERT_EQ(moje->Tryb(), kTrybAktualizacja);
    moje->Kosztorys()->setTrybPrzegladania(false);  // as accepted price levels leave it
    moje->Kosztorys()->Grupy().Grupa(1)->setNazwa("Zmieniona");
    moje->Kosztorys()->fZmieniony = true;

    TAssist* a = TAssist::GetAssist();
    a->PokazTemat("Szkolka", "03.pozycje", false);  // opened by the user: the preparation runs
    for (int i = 0; i < 3; ++i) Czekaj();
    TKosztorys* k = Szkolka();
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k, moje);
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(k->Caption(), "Kosztorys: szkółka"_cp);
    EXPECT_TRUE(k->Menedzer()->ZPliku());
    EXPECT_EQ(a->BiezacaStrona(), "03.pozycje");
    // The name the second lesson typed, as every printout's title page prints it.
    EXPECT_EQ(k->Kosztorys()->Nazwy().getPole(TNazwyKoszt::kRodzajRobot), "Kosztorys szkółki"_cp);

    // "lastpoz": the last position is the current row; the window reads it as the scripts do.
    IKosztorysOknaAsystenta* kos = KosztorysAsystenta(k);
    ASSERT_EQ(kos, KosztorysAsystenta(k));  // one per window
    EXPECT_EQ(KosztorysAsystenta(host.get()), nullptr);
    const int wiersz = kos->BiezacyWiersz();
    EXPECT_EQ(kos->RodzajWiersza(wiersz), "rwPozycja");
    std::optional<TPozycjaAsystenta> poz = kos->PozycjaWWierszu(wiersz);
    ASSERT_TRUE(poz);
    EXPECT_EQ(poz->Sym, "020201040100");
    EXPECT_FALSE(poz->RozwPoz);
    EXPECT_EQ(WierszKosztorysu(*kos, "last"), kos->LiczbaWierszy() - 1);
    EXPECT_EQ(kos->RodzajWiersza(kos->WierszGrupy(1)), "rwGrupa");
    EXPECT_EQ(kos->WierszGrupy(2), -1);
    EXPECT_FALSE(kos->PozycjaWWierszu(kos->WierszGrupy(1)));
    EXPECT_EQ(kos->RodzajWiersza(kos->LiczbaWierszy()), "");
    // The current row's cell anchors the assistant: the grid's row on the screen.
    const TProstokatAsysty r = a->ProstokatKontrolki(k->Elementy().grid, "0");
    const QRect komorka = kos->KomorkaWiersza(wiersz);
    EXPECT_EQ(QPoint(r.l, r.t), k->Elementy().grid->viewport()->mapToGlobal(komorka.topLeft()));

    // The user expands the position: the lesson moves on to its inputs.
    k->Kosztorys()->setTrybPrzegladania(false);  // the service here lacks the default price lists
    k->OknoEdytora()->WymusAktywne = true;
    k->Elementy().grid->setFocus();
    QTest::keyClick(k->Elementy().grid, Qt::Key_Right);
    Kontekst(*a);
    EXPECT_TRUE(kos->PozycjaWWierszu(kos->BiezacyWiersz())->RozwPoz);
    EXPECT_EQ(a->BiezacaStrona(), "04.naklady");

    // Enter opens the row editor on the position: the lesson moves on to correcting it.
    QTest::keyClick(k->Elementy().grid, Qt::Key_Return);
    Kontekst(*a);
    ASSERT_TRUE(kos->EdytorOtwarty());
    EXPECT_EQ(kos->RodzajEdytowanego(), "rwPozycja");
    EXPECT_EQ(kos->StanEdycji(), 0);
    EXPECT_EQ(a->ZnajdzKontrolke("kosztedytor"), k->OknoEdytora()->Kontrolka());
    EXPECT_EQ(kos->TekstPolaEdytora(2), k->TekstPolaEdytora(2));
    EXPECT_EQ(a->BiezacaStrona(), "05.popraw");

    // Closing the tutorial closes its window unasked and leaves the user's work as it was.
    prompter.answers = {mrTak};
    a->Zamknij();
    Czekaj();
    EXPECT_EQ(Szkolka(), nullptr);
    ASSERT_EQ(prompter.boxes.size(), 1u);  // only the assistant's own question
    EXPECT_TRUE(moje->JestWermat());
    EXPECT_TRUE(moje->Kosztorys()->fZmieniony);
    EXPECT_EQ(GrupaWSklepie("12345678"), "Moja grupa");
}

TEST_F(KosztorysSzkolka, TheFirstLessonsWindowMovesTheLessonOnAndCreatesNothing) {
    TAssist* a = TAssist::GetAssist();
    a->PokazTemat("Szkolka", "00.spis", false);
    // A window opened while another page shows is the user's own.
    TKosztorys* zwykle = OknoUzytkownika("", true);
    EXPECT_FALSE(zwykle->OknoSamouczka());
    // The user's own symbol waits for Enter; the lesson's goes on by its last letter.
    EXPECT_FALSE(zwykle->Elementy().edSym->LeaveWhenFull);
    zwykle->close();
    Czekaj();

    a->PokazKrok("01.nowy");
    // The lesson's click on the start panel's new-estimate item opens an estimate window.
    TKosztorys* k = OknoUzytkownika("", true);
    ASSERT_EQ(k->Tryb(), kTrybNowy);
    EXPECT_TRUE(k->OknoSamouczka());
    EXPECT_TRUE(k->Elementy().edSym->LeaveWhenFull);
    EXPECT_EQ(Szkolka(), k);
    k->Elementy().edSym->setFocus();
    k->Elementy().edSym->SetText("SZK-00-001");
    k->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    EXPECT_EQ(a->BiezacaStrona(), "02.nazwy");
    EXPECT_EQ(k->Tryb(), kTrybNowy);
    EXPECT_FALSE(k->JestWermat());
    EXPECT_FALSE(TWermat2::IstniejeWSieci("SZK00001"));

    // The first lesson's preparation closes the tutorial's window again.
    a->PokazTemat("Szkolka", "01.nowy", false);
    Czekaj();
    EXPECT_EQ(Szkolka(), nullptr);
}

TEST_F(KosztorysSzkolka, TheUsersEstimateInTheTutorialWindowIsNeverTakenAway) {
    ZapiszWSklepie("USR00002", "Robota");
    auto* k = dynamic_cast<TKosztorys*>(OtworzSzkolkeKosztorysu(nullptr, ""));
    Czekaj();
    ASSERT_TRUE(k->OknoSamouczka());
    // The user leaves the tutorial's new estimate for an own one in the same window.
    k->Elementy().edSym->SetText("USR-00-002");
    k->UstawTryb(kTrybOtwieranie);
    for (int i = 0; i < 3; ++i) Czekaj();
    ASSERT_EQ(k->Tryb(), kTrybAktualizacja);
    // Without the price-levels window here the estimate opens read-only; accepted levels
    // would make it changeable.
    k->Kosztorys()->setTrybPrzegladania(false);
    k->Kosztorys()->fZmieniony = true;

    // The next lesson asks before closing it; kept, the window stops being the tutorial's
    // and the lesson gets a window of its own.
    TWermat2 lekcja;
    lekcja.Nazwy().setPole(4, "Lekcja");
    lekcja.Grupy().DodajNowa()->setNazwa("Grupa");
    TPamiecKontenera c;
    lekcja.ZapiszStrumien(c);
    c.SetPosition(0);
    prompter.answers = {mrAnuluj};
    auto* nowe = dynamic_cast<TKosztorys*>(OtworzSzkolkeKosztorysu(&c, ""));
    for (int i = 0; i < 3; ++i) Czekaj();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy chcesz zachować dokonane zmiany ?"_cp);
    EXPECT_NE(nowe, k);
    EXPECT_FALSE(k->OknoSamouczka());
    EXPECT_FALSE(k->Elementy().edSym->LeaveWhenFull);
    EXPECT_EQ(k->Caption(), "Kosztorys: USR-00-002");
    EXPECT_TRUE(k->JestWermat() && k->Kosztorys()->fZmieniony);
    EXPECT_TRUE(nowe->OknoSamouczka());

    // Closing the tutorial's window leaves the kept one alone.
    TKosztorysSzkolka::Zamknij();
    Czekaj();
    EXPECT_EQ(Szkolka(), nullptr);
    EXPECT_TRUE(k->isVisible() && k->JestWermat());
}

}  // namespace
}  // namespace lurax
