// The estimate manager against an in-memory store: the life of an estimate (new, edit,
// save, close, reopen), the close questions, locks and read failures, undo copies,
// autosave on the idle clock, events, display flags, disk copies and printing over fake
// elements.
#include "support/FakeWermatStore.h"
#include "support/FakeTimers.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ZrzutPrzeliczenia.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/UchwytKosztorysu.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Dziennik.h"
#include "engine/Wermat2_Watki.h"
#include "engine/WermatMgr_Przygotowanie.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lurax {
namespace {

using test::FakeWermatStore;
using test::ScriptedPrompter;

constexpr const char* kSymbol = "ABC12345";

// The calculation of `kopia` read afresh (and calculated, where the copy holds no values):
// what a restore built from it must give.
std::string ZrzutSwiezego(TWermatKopia& kopia, bool przelicz) {
    TWermat2 swiezy("ABC12346");
    kopia.Dane.SetPosition(0);
    swiezy.WczytajStrumien(kopia.Dane);
    if (przelicz) swiezy.Przelicz();
    return testing::ZrzutPrzeliczenia(swiezy);
}

// The test estimate of kind `typ` read into `cel`, as the store gives an opened one.
void WczytajWzor(TWermat2& cel, std::uint8_t typ) {
    auto wzor = testing::KosztorysDoZrzutu(typ, 1);
    TMemoryStream bajty;
    wzor->ZapiszStrumien(bajty);
    bajty.SetPosition(0);
    cel.WczytajStrumien(bajty);
}

// What a save of `k` writes.
std::string Zapis(TWermat2& k) {
    TMemoryStream bajty;
    k.ZapiszStrumien(bajty);
    return std::string(bajty.Memory(), static_cast<std::size_t>(bajty.Size()));
}

class WermatMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        ObslugaWyjatkow = [this](std::exception_ptr) { ++bledyObslugi; };
    }
    void TearDown() override {
        // Its threads (restores being prepared) read the program's settings until joined.
        wlasny.reset();
        ObslugaWyjatkow = nullptr;
        ResetProgramState();
    }
    // A stored estimate with one group holding `pozycji` items.
    void Zapisany(const std::string& symbol, int pozycji = 1) {
        mgr.Nowy(symbol);
        TGrupa* g = mgr.getWermat().Grupy().DodajNowa();
        g->setNazwa("Roboty");
        for (int i = 0; i < pozycji; ++i) g->Pozycje().DodajNowa()->setNazwa("P" + std::to_string(i));
        mgr.ZapiszIZamknij();
    }
    int Grup() { return mgr.getWermat().Grupy().GetCount(); }
    void Dodaj(const std::string& nazwa) { mgr.getWermat().Grupy().DodajNowa()->setNazwa(nazwa); }

    test::TempDir tmp;
    FakeWermatStore store;
    ScriptedPrompter prompter;
    std::unique_ptr<TWermatMgr> wlasny = std::make_unique<TWermatMgr>();
    TWermatMgr& mgr = *wlasny;
    int bledyObslugi = 0;
};

TEST_F(WermatMgrTest, NewEstimateIsStoredFlaggedNewAndClosesByItsAnswers) {
    mgr.Nowy(kSymbol);
    ASSERT_TRUE(mgr.JestWermat());
    EXPECT_TRUE(mgr.JestNowy());
    EXPECT_TRUE(mgr.getWermat().getFlagi(TWermat2::kFlagaNowy));
    {
        TWermat2 zapisany;
        TPamiecKontenera s;
        s.WriteBuffer(store.wpisy.at(kSymbol).dane.data(),
                      static_cast<std::int64_t>(store.wpisy.at(kSymbol).dane.size()));
        s.SetPosition(0);
        zapisany.WczytajStrumien(s);
        EXPECT_TRUE(zapisany.getFlagi(TWermat2::kFlagaNowy));
    }
    // Unchanged: closed with "restore" and without a question.
    mgr.ZamknijPytaj(false);
    EXPECT_FALSE(mgr.JestWermat());
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(store.zamkniecia.back(), std::string(kSymbol) + ":restore");
    EXPECT_TRUE(mgr.ZamknietyBezZmian());

    // A changed new estimate without items: "Nie" deletes it without the typed confirmation.
    store.wpisy.clear();
    mgr.Nowy(kSymbol);
    Dodaj("G");
    prompter.answers = {mrNie};
    const std::string tytul = "Zamykanie kosztorysu "_cp + mgr.getWermat().getSymbol();
    mgr.ZamknijPytaj(false);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy chcesz zapisać ten nowy kosztorys ?"_cp);
    EXPECT_EQ(prompter.boxes[0].caption, tytul);
    EXPECT_EQ(store.zamkniecia.back(), std::string(kSymbol) + ":delete");
    EXPECT_EQ(store.wpisy.count(kSymbol), 0u);
    EXPECT_FALSE(mgr.ZamknietyBezZmian());

    // Saved by the user (Ctrl+S) and changed again: "Nie" drops only the later change, every way
    // a new estimate is closed without saving.
    for (const bool pytaj : {true, false}) {
        store.wpisy.clear();
        mgr.Nowy(kSymbol);
        Dodaj("Zapisana");
        mgr.Zapisz();
        EXPECT_TRUE(mgr.getWermat().getFlagi(TWermat2::kFlagaNowy));
        Dodaj("Porzucona");
        prompter.answers = {mrNie};
        if (pytaj) mgr.ZamknijPytaj(false);
        else mgr.ZamknijNowyBezZapisu();
        EXPECT_FALSE(mgr.JestWermat());
        EXPECT_EQ(store.zamkniecia.back(), std::string(kSymbol) + ":restore");
        ASSERT_EQ(store.wpisy.count(kSymbol), 1u);
        mgr.Otworz(kSymbol);
        EXPECT_EQ(Grup(), 1);
        mgr.ZamknijBezZapisu();
    }
    // Its last group deleted, a saved new estimate goes from the store all the same.
    store.wpisy.clear();
    mgr.Nowy(kSymbol);
    Dodaj("Zapisana");
    mgr.Zapisz();
    mgr.ZamknijNowyBezZapisu(true);
    EXPECT_EQ(store.zamkniecia.back(), std::string(kSymbol) + ":delete");
    EXPECT_EQ(store.wpisy.count(kSymbol), 0u);
}

TEST_F(WermatMgrTest, CloseQuestionAnswers) {
    Zapisany(kSymbol);
    struct Case {
        std::vector<int> odpowiedzi;
        bool tylkoZapisz;
        bool otwarty;
        const char* zamkniecie;  // nullptr: still locked
        int kopiiWMagazynie;
    } cases[] = {
        {{mrAnuluj}, false, true, nullptr, 0},
        {{mrExtra}, true, true, nullptr, 1},            // saved with backup, kept open
        {{mrNie, mrNie}, false, true, nullptr, 0},      // typed confirmation refused
        {{mrNie, mrTak}, false, false, ":restore", 0},  // confirmed: changes dropped
        {{mrTak}, false, false, ":plain", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odpowiedzi.front());
        store.wpisy.at(kSymbol).kopie.clear();
        store.zamkniecia.clear();
        prompter.boxes.clear();
        mgr.Otworz(kSymbol);
        mgr.DodajKopie("Dopisanie ");
        Dodaj("zmiana");
        prompter.answers.assign(c.odpowiedzi.begin(), c.odpowiedzi.end());
        mgr.ZamknijPytaj(c.tylkoZapisz);
        EXPECT_EQ(prompter.boxes[0].text, "Czy chcesz zachować dokonane zmiany ?"_cp);
        EXPECT_EQ(mgr.JestWermat(), c.otwarty);
        EXPECT_EQ(store.wpisy.at(kSymbol).kopie.size(), static_cast<std::size_t>(c.kopiiWMagazynie));
        if (c.zamkniecie) EXPECT_EQ(store.zamkniecia.back(), kSymbol + std::string(c.zamkniecie));
        else EXPECT_TRUE(store.zamkniecia.empty());
        if (c.tylkoZapisz) {
            EXPECT_FALSE(mgr.getWermat().fZmieniony);
            EXPECT_EQ(mgr.IloscKopii(), 0);
        }
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
    }
}

// A stop without questions keeps what was typed: the change is saved with the stored version
// as a backup and the lock let go; an unchanged estimate is only released; a duplicate lets
// go of its primary first.
TEST_F(WermatMgrTest, StopWithoutQuestionsSavesTheChangesAndReleases) {
    Zapisany(kSymbol);
    for (bool zmiana : {true, false}) {
        SCOPED_TRACE(zmiana);
        store.wpisy.at(kSymbol).kopie.clear();
        store.zamkniecia.clear();
        mgr.Otworz(kSymbol);
        bool zwolniony = false;
        TWermatMgr dup([&] { zwolniony = true; });
        dup.UstawDuplikat(mgr);
        if (zmiana) Dodaj("po sygnale");
        mgr.ZamknijPrzyKoncu();
        EXPECT_TRUE(prompter.boxes.empty());
        EXPECT_TRUE(zwolniony);
        EXPECT_FALSE(mgr.JestWermat());
        EXPECT_EQ(store.wpisy.at(kSymbol).kopie.size(), zmiana ? 1u : 0u);
        EXPECT_EQ(store.zamkniecia.back(), kSymbol + std::string(zmiana ? ":plain" : ":restore"));
    }
    mgr.Otworz(kSymbol);
    EXPECT_EQ(Grup(), 2);
    mgr.ZamknijBezZapisu();
}

TEST_F(WermatMgrTest, SaveKeepsLockAndUndoCopiesAndReopensWithTheChange) {
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    store.zamkniecia.clear();
    const std::size_t kopii = store.wpisy.at(kSymbol).kopie.size();
    mgr.DodajKopie("Dopisanie ");
    Dodaj("druga");
    mgr.Zapisz();
    EXPECT_EQ(mgr.IloscKopii(), 1);  // Ctrl+S keeps the undo list
    EXPECT_TRUE(store.zamkniecia.empty());
    EXPECT_EQ(store.wpisy.at(kSymbol).kopie.size(), kopii + 1);
    mgr.getWermat().setTrybPrzegladania(true);
    const int zapisy = store.zapisy;
    mgr.Zapisz();  // browse mode: nothing
    EXPECT_EQ(store.zapisy, zapisy);
    mgr.ZamknijBezZapisu();  // the save made the restore point: nothing is lost
    mgr.Otworz(kSymbol);
    EXPECT_EQ(Grup(), 2);
}

TEST_F(WermatMgrTest, LockedOrUnreadableEstimateLeavesTheManagerClosed) {
    Zapisany(kSymbol);
    store.sesja = "B";
    mgr.Otworz(kSymbol);
    store.sesja = "A";
    TWermatMgr drugi;
    EXPECT_THROW(drugi.Otworz(kSymbol), FakeWermatStore::Blad);
    EXPECT_FALSE(drugi.JestWermat());
    mgr.Zamknij();

    store.wpisy.at(kSymbol).dane = "not an estimate";
    store.zamkniecia.clear();
    EXPECT_THROW(mgr.Otworz(kSymbol), EWermatReadError);
    EXPECT_FALSE(mgr.JestWermat());
    EXPECT_EQ(store.zamkniecia, std::vector<std::string>{std::string(kSymbol) + ":plain"});
    EXPECT_THROW(mgr.getWermat(), EWermatMgr);
}

// Undo and a committed working copy replace the manager's estimate: views of it must
// rebuild, while another open estimate's views keep their row maps.
TEST_F(WermatMgrTest, ReplacingTheEstimateMovesOnlyItsOwnStructureCount) {
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    TWermat2 inny("XYZ00001");
    inny.Grupy().DodajNowa()->setNazwa("Inny");
    const std::uint64_t innego = inny.LicznikStruktury();

    mgr.DodajKopie("krok");
    const std::uint64_t przed = mgr.getWermat().LicznikStruktury();
    mgr.Cofnij();
    EXPECT_NE(mgr.getWermat().LicznikStruktury(), przed);
    EXPECT_EQ(inny.LicznikStruktury(), innego);

    mgr.UtworzWermatTymczasowy();
    const std::uint64_t kopii = mgr.getWermatTymczasowy().LicznikStruktury();
    const std::uint64_t glownego = mgr.getWermat().LicznikStruktury();
    mgr.ZatwierdzWermatTymczasowy();
    EXPECT_NE(mgr.getWermat().LicznikStruktury(), kopii);
    EXPECT_NE(mgr.getWermatTymczasowy().LicznikStruktury(), glownego);
    EXPECT_EQ(inny.LicznikStruktury(), innego);
}

// Taking an undo copy makes the memory of its restore ready (the pool's first restore would
// otherwise ask the system for every page of it): the restore then asks for none.
TEST_F(WermatMgrTest, AfterAnUndoCopyTheRestoreTakesMemoryMadeReady) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    mgr.DodajKopie("krok");
    CzekajNaZwolnienia();
    const pula::TStanBiegow przed = pula::StanBiegow();
    EXPECT_GT(przed.WUzyciu, 0u);
    EXPECT_GE(przed.WZapasie, przed.WUzyciu);
    mgr.Cofnij();
    EXPECT_EQ(pula::StanBiegow().ZSystemu, przed.ZSystemu);
}

// The window asks for prepared restores in its idle time after opening, before any step:
// the memory of the first two restores is made ready then, and the first copy is prepared as
// soon as it is taken, twice, as every later one is (taking the copy drops those
// preparations, whose estimates are freed on the freeing thread).
TEST_F(WermatMgrTest, AskedBeforeTheFirstStepTheFirstCopyIsPreparedAtOnce) {
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    mgr.PrzygotujCofniecie();
    CzekajNaZwolnienia();
    if (pula::Czynna()) {
        const pula::TStanBiegow s = pula::StanBiegow();
        EXPECT_GE(s.WZapasie, 2 * s.WUzyciu);
    }
    const std::uint64_t zwolnione = ZwolnioneWTle();
    mgr.DodajKopie("krok");
    mgr.getKopia(0);
    CzekajNaZwolnienia();
    EXPECT_EQ(ZwolnioneWTle(), zwolnione + 2) << "the first copy was not prepared twice";
    Dodaj("G");
    mgr.Cofnij();
    EXPECT_EQ(mgr.getWermat().Grupy().GetCount(), 1);
    EXPECT_TRUE(mgr.getWermat().fPoliczony);
}

TEST_F(WermatMgrTest, UndoCopiesAreBoundedRestoreFlagsAndDropNewerOnes) {
    MaxKopieWermata = 3;
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    for (int i = 1; i <= 4; ++i) {
        mgr.DodajKopie("krok " + std::to_string(i));
        Dodaj("G" + std::to_string(i));
    }
    std::vector<std::string> linie;
    mgr.ListaKopii(linie);
    EXPECT_EQ(linie, (std::vector<std::string>{"krok 4", "krok 3", "krok 2"}));
    try {
        mgr.getKopia(5);
        FAIL();
    } catch (const EWermatMgr& e) {
        EXPECT_STREQ(e.what(), "TWermatMgr - przekroczenie indeksu kopii (6/3)");
    }
    mgr.getWermat().Grupy().Grupa(1)->setFlaga(0, true);  // collapsed before "krok 5"
    mgr.DodajKopie("krok 5");
    mgr.getWermat().Grupy().Grupa(1)->setFlaga(0, false);
    TWermat2* przed = &mgr.getWermat();
    const std::uint64_t struktura = mgr.getWermat().LicznikStruktury();
    mgr.Cofnij();
    EXPECT_NE(&mgr.getWermat(), przed);
    EXPECT_NE(mgr.getWermat().LicznikStruktury(), struktura);
    EXPECT_TRUE(mgr.getWermat().Grupy().Grupa(1)->getFlaga(0));  // memory copies carry flags
    EXPECT_EQ(Grup(), 5);
    EXPECT_EQ(mgr.IloscKopii(), 2);
    mgr.PrzywrocKopie(0);  // "krok 3": two groups were added after it
    EXPECT_EQ(Grup(), 3);
    EXPECT_EQ(mgr.IloscKopii(), 0);
    EXPECT_TRUE(mgr.getWermat().fZmieniony);

    // A copy taken of an unchanged estimate brings the flag back clear.
    mgr.ZapiszTylko();
    mgr.DodajKopie("x");
    Dodaj("y");
    mgr.Cofnij();
    EXPECT_FALSE(mgr.getWermat().fZmieniony);

    // Fewer than one copy means one.
    MaxKopieWermata = 0;
    mgr.DodajKopie("a");
    mgr.DodajKopie("b");
    EXPECT_EQ(mgr.IloscKopii(), 1);
}

// An undo restore leaves the estimate it replaces to the freeing thread, which frees it
// while this thread goes on with the restored one (edits, copies, further undo steps); each
// replaced estimate is freed once that thread is done, none kept.
TEST_F(WermatMgrTest, RestoreFreesTheReplacedEstimateOffTheUsersPath) {
    Zapisany(kSymbol, 200);
    mgr.Otworz(kSymbol);
    CzekajNaZwolnienia();
    const std::uint64_t przed = ZwolnioneWTle();
    for (int i = 1; i <= 3; ++i) {
        mgr.DodajKopie("krok " + std::to_string(i));
        Dodaj("G" + std::to_string(i));
    }
    for (int i = 3; i >= 1; --i) {
        mgr.Cofnij();
        EXPECT_EQ(Grup(), i);
        Dodaj("nowa");
        mgr.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1)->setNazwa("zmieniona");
    }
    CzekajNaZwolnienia();
    EXPECT_EQ(ZwolnioneWTle(), przed + 3);
    EXPECT_EQ(Grup(), 2);
    EXPECT_EQ(mgr.getWermat().Grupy().Grupa(1)->Pozycje().GetCount(), 200);
}

// An undo prepared in idle time swaps in an estimate read from the copy and calculated
// already: every use, item, group, resource and total is what a fresh calculation of the
// copy gives, whether the undone step changed one item, an overhead rate or a price level
// (which touch every item). A newer copy drops the preparation and the undo reads the copy
// itself, and calculates it; two undo steps in a row are each prepared.
TEST_F(WermatMgrTest, PreparedUndoRestoresTheValuesOfAFreshCalculation) {
    auto bajty = [](TWermatKopia& kopia) {
        return std::string(kopia.Dane.Memory(), static_cast<std::size_t>(kopia.Dane.Size()));
    };
    // The copy read anew and calculated whole, at the rounding level of the moment.
    auto swieze = [](const std::string& kopia) {
        TMemoryStream m;
        m.WriteBuffer(kopia.data(), static_cast<std::int64_t>(kopia.size()));
        m.SetPosition(0);
        TWermat2 k("ABC12346");
        k.WczytajStrumien(m);
        return testing::ZrzutPrzeliczenia(k);
    };
    auto wczytaj = [](TWermat2& cel, std::uint8_t typ) {
        auto wzor = testing::KosztorysDoZrzutu(typ, 1);
        TMemoryStream m;
        wzor->ZapiszStrumien(m);
        m.SetPosition(0);
        cel.WczytajStrumien(m);
        cel.Przelicz();
    };
    struct Krok {
        const char* nazwa;
        std::function<void(TWermat2&)> zmien;
    };
    const Krok kroki[] = {
        {"ilosc", [](TWermat2& k) { k.Grupy().Grupa(2)->Pozycje().GetItem(1)->UstawIlosc("050", true, 7.25L); }},
        {"narzut", [](TWermat2& k) { k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR | kOdS, 0.712f); }},
        {"poziom",
         [](TWermat2& k) {
             k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.083L);
             k.PoziomyCenT().setWsp(2, 1.021L);
         }},
    };
    for (std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy}) {
        for (const Krok& krok : kroki) {
            SCOPED_TRACE(std::string(krok.nazwa) + " rodzaj " + std::to_string(typ));
            TWermatMgr m;
            m.Nowy(kSymbol);
            wczytaj(m.getWermat(), typ);
            m.DodajKopie("krok");
            const std::string oczekiwane = swieze(bajty(m.getKopia(0)));
            krok.zmien(m.getWermat());
            m.getWermat().Przelicz();
            // Waited for by the undo if it is not ready.
            m.PrzygotujCofniecie();
            m.Cofnij();
            EXPECT_TRUE(m.getWermat().fPoliczony);
            EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), oczekiwane);
            m.ZamknijNowyBezZapisu();
        }
    }

    // Two steps undone one after the other, each prepared; then a preparation that a newer
    // copy dropped.
    TWermatMgr m;
    m.Nowy(kSymbol);
    wczytaj(m.getWermat(), TWermat2::kOfertowy);
    m.DodajKopie("1");
    const std::string przed1 = swieze(bajty(m.getKopia(0)));
    m.getWermat().PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 31.5L);
    m.getWermat().Przelicz();
    m.DodajKopie("2");
    const std::string przed2 = swieze(bajty(m.getKopia(1)));
    m.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(2)->UstawIlosc("050", true, 3);
    m.getWermat().Przelicz();
    m.PrzygotujCofniecie();
    m.Cofnij();
    EXPECT_TRUE(m.getWermat().fPoliczony);
    EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), przed2);
    m.PrzygotujCofniecie();
    m.Cofnij();
    EXPECT_TRUE(m.getWermat().fPoliczony);
    EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), przed1);

    m.DodajKopie("3");
    m.PrzygotujCofniecie();
    m.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(2)->UstawIlosc("050", true, 9);
    m.DodajKopie("4");
    const std::string przed4 = swieze(bajty(m.getKopia(1)));
    m.getWermat().Grupy().Grupa(1)->Pozycje().GetItem(2)->UstawIlosc("050", true, 11);
    m.Cofnij();
    EXPECT_TRUE(m.getWermat().fPoliczony) << "read here, calculated all the same";
    EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), przed4);
    m.ZamknijNowyBezZapisu();
}

// In idle time the estimate as it stands is written as the next step's copy would be, and
// its restore prepared: the step takes that copy over only when its own bytes are the same,
// and then with its own label and modified flag. A change between the idle time and the step
// leaves it; an estimate not calculated is not written (a calculation sets prices silently).
// After an undo the restored copy stands for the next step's.
TEST_F(WermatMgrTest, AStepTakesTheCopyWrittenInIdleTimeOnlyWithTheSameBytes) {
    struct Przypadek {
        const char* nazwa;
        std::function<void(TWermat2&)> poBezczynnosci;
        bool przejeta;
    };
    auto pozycja = [](TWermat2& k) { return k.Grupy().Grupa(2)->Pozycje().GetItem(1); };
    const Przypadek przypadki[] = {
        {"bez zmian", [](TWermat2&) {}, true},
        {"flaga zmian", [](TWermat2& k) { k.fZmieniony = !k.fZmieniony; }, true},
        {"ilosc",
         [&](TWermat2& k) {
             pozycja(k)->UstawIlosc("050", true, 4.5L);
             k.Przelicz();
         },
         false},
        {"nazwa", [&](TWermat2& k) { pozycja(k)->setNazwa("Żółta ściana"_cp); }, false},
        {"grupa",
         [](TWermat2& k) {
             k.Grupy().DodajNowa()->setNazwa("Nowa");
             k.Przelicz();
         },
         false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TWermatMgr m;
        m.Nowy(kSymbol);
        WczytajWzor(m.getWermat(), TWermat2::kOfertowy);
        m.PrzygotujCofniecie();
        EXPECT_EQ(m.KopiaNastepna(), nullptr) << "written before the estimate was calculated";
        m.getWermat().Przelicz();
        m.PrzygotujCofniecie();
        const TWermatKopia* nastepna = m.KopiaNastepna();
        ASSERT_NE(nastepna, nullptr);
        p.poBezczynnosci(m.getWermat());
        const bool zmieniony = m.getWermat().fZmieniony;
        const std::string przed = testing::ZrzutPrzeliczenia(m.getWermat()), zapisPrzed = Zapis(m.getWermat());
        const TWermatKopia* wziete = nullptr;
        m.OnKopia = [&](TWermatMgr&, bool tworzenie, TWermatKopia* k) {
            if (tworzenie) wziete = k;
        };
        m.DodajKopie("Modyfikacja pozycji");
        EXPECT_EQ(wziete == nastepna, p.przejeta);
        EXPECT_EQ(m.KopiaNastepna(), nullptr);
        std::vector<std::string> opisy;
        m.ListaKopii(opisy);
        EXPECT_EQ(opisy, std::vector<std::string>{"Modyfikacja pozycji"});
        pozycja(m.getWermat())->UstawIlosc("050", true, 9);
        m.getWermat().Przelicz();
        m.Cofnij();
        EXPECT_TRUE(m.getWermat().fPoliczony);
        EXPECT_EQ(m.getWermat().fZmieniony, zmieniony);
        EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), przed);
        EXPECT_EQ(Zapis(m.getWermat()), zapisPrzed);
        // The restored copy holds what the estimate holds now: the next step takes it.
        const TWermatKopia* przywrocona = m.KopiaNastepna();
        ASSERT_NE(przywrocona, nullptr);
        m.DodajKopie("Dopisanie pozycji");
        EXPECT_EQ(wziete, przywrocona);
        pozycja(m.getWermat())->UstawIlosc("050", true, 12);
        m.getWermat().Przelicz();
        m.Cofnij();
        EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), przed);
        EXPECT_EQ(Zapis(m.getWermat()), zapisPrzed);
        m.OnKopia = nullptr;
        m.ZamknijNowyBezZapisu();
    }
}

// Steps undone at once, with no idle time between them: each step's undo, a step taken
// straight from the restored estimate (its copy the same bytes as the undone one's) and its
// undo, two steps undone one after the other, and a step after a change made without one.
// Whichever restore each undo takes (the first of the copy, the second begun with the step,
// or one read on the spot), the estimate is what it was before the step, value for value and
// byte for byte.
TEST_F(WermatMgrTest, StepsUndoneAtOnceRestoreWhatWasBeforeThem) {
    auto pozycja = [](TWermat2& k, int i) { return k.Grupy().Grupa(2)->Pozycje().GetItem(i); };
    TWermatMgr m;
    m.Nowy(kSymbol);
    WczytajWzor(m.getWermat(), TWermat2::kOfertowy);
    m.getWermat().Przelicz();
    m.PrzygotujCofniecie();  // the window's idle time after opening, once
    struct TStan {
        std::string zrzut, bajty;
    };
    auto stan = [&] { return TStan{testing::ZrzutPrzeliczenia(m.getWermat()), Zapis(m.getWermat())}; };
    auto jak = [&](const TStan& s, const char* po) {
        SCOPED_TRACE(po);
        EXPECT_TRUE(m.getWermat().fPoliczony);
        EXPECT_EQ(testing::ZrzutPrzeliczenia(m.getWermat()), s.zrzut);
        EXPECT_EQ(Zapis(m.getWermat()), s.bajty);
    };
    auto krok = [&](const char* opis, const std::function<void(TWermat2&)>& zmien) {
        m.DodajKopie(opis);
        zmien(m.getWermat());
        m.getWermat().Przelicz();
    };
    const std::function<void(TWermat2&)> zmiany[] = {
        [&](TWermat2& k) { pozycja(k, 1)->UstawIlosc("050", true, 7.25L); },
        [](TWermat2& k) { k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR | kOdS, 0.712f); },
        [](TWermat2& k) { k.Grupy().DodajNowa()->setNazwa("Nowa"); },
        [](TWermat2& k) { k.Grupy().Grupa(2)->Pozycje().Usun(1); },
    };
    const TStan poczatek = stan();
    for (const auto& zmien : zmiany) {
        krok("krok", zmien);
        m.Cofnij();
        jak(poczatek, "a step undone at once");
    }

    krok("1", zmiany[0]);
    const TStan po1 = stan();
    krok("2", zmiany[1]);
    m.Cofnij();
    jak(po1, "the second step undone");
    m.Cofnij();
    jak(poczatek, "then the first");

    pozycja(m.getWermat(), 2)->setNazwa("Bez kroku");
    const TStan poZmianie = stan();
    krok("3", zmiany[2]);
    m.Cofnij();
    jak(poZmianie, "a step after a change made without one");
    m.ZamknijNowyBezZapisu();
}

// The first step after opening: its copy takes over the restore read beside the opening from
// the stored bytes, whether the window had its idle time before the step or not, and the
// undo, the step made again and a second undo each give the estimate as it was before the
// step. A change made without a step after opening gives the step's copy other bytes: that
// copy is then prepared itself, and the undo gives the changed estimate.
TEST_F(WermatMgrTest, TheFirstStepAfterOpeningIsUndoneExactly) {
    mgr.Nowy(kSymbol);
    WczytajWzor(mgr.getWermat(), TWermat2::kOfertowy);
    mgr.ZapiszIZamknij();
    mgr.PrzygotowujOdOtwarcia();
    auto pozycja = [this] { return mgr.getWermat().Grupy().Grupa(2)->Pozycje().GetItem(1); };
    const struct {
        bool bezczynnosc, zmiana;
    } przypadki[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(::testing::Message() << "idle time " << p.bezczynnosc << ", changed without a step " << p.zmiana);
        mgr.Otworz(kSymbol);
        EXPECT_NE(mgr.KopiaNastepna(), nullptr) << "not begun with the opening";
        mgr.ZwinRozwinWszystko(1, -1, -1, -1, -1, false);  // the window's layout of it
        mgr.getWermat().Przelicz();
        if (p.zmiana) pozycja()->setNazwa("Bez kroku");
        if (p.bezczynnosc) mgr.PrzygotujCofniecie();
        const std::string zrzut = testing::ZrzutPrzeliczenia(mgr.getWermat()), bajty = Zapis(mgr.getWermat());
        for (int i = 0; i < 2; ++i) {
            mgr.DodajKopie("krok");
            pozycja()->UstawIlosc("050", true, 7.25L);
            mgr.getWermat().Przelicz();
            mgr.Cofnij();
            EXPECT_TRUE(mgr.getWermat().fPoliczony);
            EXPECT_EQ(testing::ZrzutPrzeliczenia(mgr.getWermat()), zrzut);
            EXPECT_EQ(Zapis(mgr.getWermat()), bajty);
        }
        mgr.ZamknijBezZapisu();
    }
}

// A save or a close straight after opening lets go of the stored bytes the opening's second
// read may still be reading (the sanitizer builds see a read past their end).
TEST_F(WermatMgrTest, SavingOrClosingStraightAfterOpeningStopsItsSecondRead) {
    Zapisany(kSymbol, 300);
    mgr.PrzygotowujOdOtwarcia();
    for (int i = 0; i < 6; ++i) {
        mgr.Otworz(kSymbol);
        if (i % 2) mgr.ZapiszIZamknij();
        else mgr.ZamknijBezZapisu();
    }
    mgr.Otworz(kSymbol);
    EXPECT_EQ(mgr.getWermat().Grupy().Grupa(1)->Pozycje().GetCount(), 300);
}

// A prepared undo brings the error check of the estimate it restores: the problem the undone
// step had mended is back, about the restored estimate's own use, and the list is the one a
// fresh check of the copy gives.
TEST_F(WermatMgrTest, PreparedUndoBringsTheCheckOfTheRestoredEstimate) {
    auto linie = [](TWermat2& k) {
        std::vector<std::string> l;
        for (const TBlad& b : k.getBledy().Wszystkie()) l.push_back(std::to_string(b.Kod) + " " + b.Linia);
        return l;
    };
    auto uzycie = [](TWermat2& k) { return k.Grupy().Grupa(2)->Pozycje().GetItem(1)->Srodki().GetItem(1); };
    TWermatMgr m;
    m.Nowy(kSymbol);
    WczytajWzor(m.getWermat(), TWermat2::kTradycyjny);
    uzycie(m.getWermat())->setIloscNor(0);
    m.getWermat().Przelicz();
    const std::vector<std::string> przed = linie(m.getWermat());
    m.DodajKopie("krok");
    uzycie(m.getWermat())->setIloscNor(2.5L);
    m.getWermat().Przelicz();
    ASSERT_LT(linie(m.getWermat()).size(), przed.size());
    m.PrzygotujCofniecie();
    m.Cofnij();
    TWermat2& k = m.getWermat();
    EXPECT_EQ(linie(k), przed);
    bool jest = false;
    for (const TBlad& b : k.getBledy().Wszystkie())
        jest = jest || (b.Kod == kBladIlosciSrodka && b.Obiekt == uzycie(k));
    EXPECT_TRUE(jest);
    m.ZamknijNowyBezZapisu();
}

// The journal of a prepared undo, which the undo benchmark reads to tell where a slow undo's
// time went: the restore asked for, begun, read, calculated and checked on its own thread,
// before the undo has it; the replaced estimate freed on the freeing thread; nothing at all
// while the journal is off.
TEST_F(WermatMgrTest, TheJournalTellsTheStepsOfAPreparedUndo) {
    using dziennik::TCo;
    auto od = [](std::int64_t ns) {
        std::vector<dziennik::TWpis> v;
        for (const dziennik::TWpis& w : dziennik::Wpisy())
            if (w.Ns > ns) v.push_back(w);
        return v;
    };
    auto cofnij = [](bool wlaczony) {
        TWermatMgr m;
        m.Nowy(kSymbol);
        WczytajWzor(m.getWermat(), TWermat2::kTradycyjny);
        m.getWermat().Przelicz();
        dziennik::Wlacz(wlaczony);
        m.PrzygotujCofniecie();
        m.DodajKopie("krok");
        m.getWermat().Grupy().Grupa(2)->Pozycje().GetItem(1)->Srodki().GetItem(1)->setIloscNor(2.5L);
        m.Cofnij();
        CzekajNaZwolnienia();
        dziennik::Wlacz(false);
        m.ZamknijNowyBezZapisu();
    };
    const auto teraz = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::int64_t t0 = teraz();
    cofnij(false);
    EXPECT_TRUE(od(t0).empty());

    t0 = teraz();
    cofnij(true);
    const std::vector<dziennik::TWpis> wpisy = od(t0);
    const auto wez = std::find_if(wpisy.begin(), wpisy.end(), [](const auto& w) { return w.Co == TCo::Wez; });
    ASSERT_NE(wez, wpisy.end());
    const int kto = wez->Kto;
    EXPECT_GT(kto, 0);
    // The restore's own entries in order, each phase once.
    std::vector<TCo> kolejne;
    long watek = 0;
    for (const dziennik::TWpis& w : wpisy) {
        if (w.Kto != kto) continue;
        kolejne.push_back(w.Co);
        if (w.Co == TCo::Poczatek) watek = w.Watek;
        if (w.Co == TCo::Odczytana || w.Co == TCo::Sprawdzona) {
            EXPECT_EQ(w.Watek, watek);
        }
    }
    auto pozycja = [&](TCo co) { return std::find(kolejne.begin(), kolejne.end(), co) - kolejne.begin(); };
    EXPECT_LT(pozycja(TCo::Zadana), pozycja(TCo::Poczatek));
    EXPECT_LT(pozycja(TCo::Poczatek), pozycja(TCo::Odczytana));
    EXPECT_LT(pozycja(TCo::Odczytana), pozycja(TCo::Policzona));
    EXPECT_LT(pozycja(TCo::Policzona), pozycja(TCo::Sprawdzona));
    EXPECT_LT(pozycja(TCo::Sprawdzona), pozycja(TCo::Wzieta));
    EXPECT_LT(pozycja(TCo::Wzieta), static_cast<std::ptrdiff_t>(kolejne.size()));
    EXPECT_NE(watek, wez->Watek);  // built off the undo's thread
    const auto wzieta =
        std::find_if(wpisy.begin(), wpisy.end(), [&](const auto& w) { return w.Kto == kto && w.Co == TCo::Wzieta; });
    EXPECT_EQ(wzieta->Arg, 1);
    const auto zwolnila = std::find_if(wpisy.begin(), wpisy.end(), [](const auto& w) {
        return w.Kto == dziennik::kZwalniajacy && w.Co == TCo::Zwolnila;
    });
    ASSERT_NE(zwolnila, wpisy.end());
    EXPECT_GT(zwolnila->Ns, wzieta->Ns);
}

// A restore prepared at one rounding level and taken at another is calculated again at the
// new one; a copy whose read fails prepares nothing, and its undo reads it and fails as before.
TEST(PrzygotowanieCofnieciaTest, APreparationTakenAtAnotherRoundingLevelIsCalculatedAgain) {
    ResetProgramState();
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kTradycyjny, 0);
    wzor->Przelicz();
    auto kopia = std::make_shared<TWermatKopia>(*wzor, "krok");
    TPrzygotowanieCofniecia przygotowanie;
    ASSERT_TRUE(przygotowanie.Zacznij(kopia, std::make_unique<TWermat2>("ABC12346")));
    EXPECT_TRUE(przygotowanie.Przygotowuje(*kopia));
    przygotowanie.Czekaj();
    SetPoziomZaokraglania(2);
    EXPECT_FALSE(przygotowanie.Wez(*kopia, "INNY0001"));  // made for another estimate
    EXPECT_FALSE(przygotowanie.Przygotowuje(*kopia));
    ASSERT_TRUE(przygotowanie.Zacznij(kopia, std::make_unique<TWermat2>("ABC12346")));
    przygotowanie.Czekaj();
    SetPoziomZaokraglania(3);
    std::unique_ptr<TWermat2> k = przygotowanie.Wez(*kopia, "ABC12346");
    ASSERT_TRUE(k);
    EXPECT_EQ(testing::ZrzutPrzeliczenia(*k), ZrzutSwiezego(*kopia, false));

    auto uszkodzona = std::make_shared<TWermatKopia>(*wzor, "krok");
    uszkodzona->Dane.SetSize(uszkodzona->Dane.Size() / 2);
    ASSERT_TRUE(przygotowanie.Zacznij(uszkodzona, std::make_unique<TWermat2>("ABC12346")));
    przygotowanie.Czekaj();
    EXPECT_FALSE(przygotowanie.Wez(*uszkodzona, "ABC12346"));
    ResetProgramState();
}

// A thread started ahead of its first build, which meanwhile takes memory for its heap, ends
// at once when nothing is asked of it, and prepares the build asked next as any other does.
TEST(PrzygotowanieCofnieciaTest, AThreadStartedAheadEndsAtOnceOrPreparesTheNextBuild) {
    ResetProgramState();
    {
        TPrzygotowanieCofniecia nieuzyta;
        nieuzyta.Rozgrzej();
    }
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kTradycyjny, 0);
    wzor->Przelicz();
    auto kopia = std::make_shared<TWermatKopia>(*wzor, "krok");
    TPrzygotowanieCofniecia przygotowanie;
    przygotowanie.Rozgrzej();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(przygotowanie.Zacznij(kopia, std::make_unique<TWermat2>("ABC12346")));
    std::unique_ptr<TWermat2> k = przygotowanie.Wez(*kopia, "ABC12346");
    ASSERT_TRUE(k);
    EXPECT_EQ(testing::ZrzutPrzeliczenia(*k), ZrzutSwiezego(*kopia, false));
    ResetProgramState();
}

// A preparation dropped while its copy is being read stops there (the read goes no further
// than the group it was at), and the thread then prepares the copy asked for next whole: the
// stop of the one dropped does not reach it.
TEST(PrzygotowanieCofnieciaTest, ABuildDroppedWhileReadStopsAndTheNextIsPreparedWhole) {
    ResetProgramState();
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kTradycyjny, 0);
    wzor->Przelicz();
    auto porzucona = std::make_shared<TWermatKopia>(*wzor, "krok");
    wzor->Grupy().Grupa(1)->Pozycje().GetItem(1)->UstawIlosc("050", true, 6.5L);
    wzor->Przelicz();
    auto nastepna = std::make_shared<TWermatKopia>(*wzor, "krok");

    std::promise<void> czyta, porzucony;
    std::shared_future<void> porzuconyF = porzucony.get_future().share();
    int raportowPoPorzuceniu = -1;
    auto pusty = std::make_unique<TWermat2>("ABC12346");
    pusty->OnProgress = [&, pierwszy = true](TWermat2&, int) mutable {
        if (!pierwszy) {
            ++raportowPoPorzuceniu;
            return;
        }
        pierwszy = false;
        czyta.set_value();
        porzuconyF.wait();
        raportowPoPorzuceniu = 0;
    };
    TPrzygotowanieCofniecia przygotowanie;
    ASSERT_TRUE(przygotowanie.Zacznij(porzucona, std::move(pusty)));
    czyta.get_future().wait();
    ASSERT_TRUE(przygotowanie.Zacznij(nastepna, std::make_unique<TWermat2>("ABC12346")));
    porzucony.set_value();
    przygotowanie.Czekaj();
    std::unique_ptr<TWermat2> k = przygotowanie.Wez(*nastepna, "ABC12346");
    EXPECT_EQ(raportowPoPorzuceniu, 0);
    ASSERT_TRUE(k) << "the next copy's build was stopped as well";
    EXPECT_EQ(testing::ZrzutPrzeliczenia(*k), ZrzutSwiezego(*nastepna, true));
    ResetProgramState();
}

// A restore for later begins as soon as it is asked for, beside the build before it, and reads
// alone (without the kept threads) while that one is built: its read begins while the one
// before is held midway, its calculation only once that one is done, and each gives the
// estimate a fresh read of the copy gives. A restore for later holds nothing back until a step
// makes it the newest copy's.
TEST(PrzygotowanieCofnieciaTest, ARestoreForLaterBeginsAtOnceAloneBesideTheBuildBeforeIt) {
    ResetProgramState();
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kTradycyjny, 0);
    wzor->Przelicz();
    auto kopia = std::make_shared<TWermatKopia>(*wzor, "krok");

    std::promise<void> czyta, pusc;
    std::shared_future<void> puscF = pusc.get_future().share();
    std::atomic<int> pierwszeSamo{-1}, drugieSamo{-1};
    auto pusty = std::make_unique<TWermat2>("ABC12346");
    pusty->OnProgress = [&, pierwszy = true](TWermat2&, int) mutable {
        if (!std::exchange(pierwszy, false)) return;
        pierwszeSamo = watki::Sam() ? 1 : 0;
        czyta.set_value();
        puscF.wait();
    };
    auto drugiPusty = std::make_unique<TWermat2>("ABC12346");
    drugiPusty->OnProgress = [&](TWermat2&, int) {
        if (drugieSamo < 0) drugieSamo = watki::Sam() ? 1 : 0;
    };

    const auto nic = std::make_shared<const std::atomic<bool>>(false);
    TPrzygotowanieCofniecia pierwsze, drugie;
    ASSERT_TRUE(pierwsze.Zacznij(kopia, std::move(pusty), nic));
    czyta.get_future().wait();
    EXPECT_FALSE(*pierwsze.Buduje()) << "a restore for later holds nothing back";
    pierwsze.Najnowsza();
    EXPECT_TRUE(*pierwsze.Buduje());
    ASSERT_TRUE(drugie.Zacznij(kopia, std::move(drugiPusty), pierwsze.Buduje()));
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (drugieSamo < 0 && std::chrono::steady_clock::now() < koniec)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool drugieCzeka = drugie.Zajete();
    pusc.set_value();
    ASSERT_GE(drugieSamo.load(), 0) << "the restore for later waited for the build before it";
    EXPECT_TRUE(drugieCzeka) << "calculated before the build before it was done";
    drugie.Czekaj();
    pierwsze.Czekaj();
    EXPECT_FALSE(*pierwsze.Buduje());
    EXPECT_EQ(pierwszeSamo.load(), 0) << "the newest copy's restore works alone";
    EXPECT_EQ(drugieSamo.load(), 1) << "the restore for later took the kept threads";
    std::unique_ptr<TWermat2> a = pierwsze.Wez(*kopia, "ABC12346"), b = drugie.Wez(*kopia, "ABC12346");
    ASSERT_TRUE(a && b);
    const std::string swiezy = ZrzutSwiezego(*kopia, false);
    EXPECT_EQ(testing::ZrzutPrzeliczenia(*a), swiezy);
    EXPECT_EQ(testing::ZrzutPrzeliczenia(*b), swiezy);
    ResetProgramState();
}

// A restore for later that an undo asks for is no longer for later: while the undo waits for
// it, its flag holds back a restore for later asked after it and its thread comes first to
// the kept threads; the undo gets the copy's estimate.
TEST(PrzygotowanieCofnieciaTest, ARestoreForLaterAnUndoWaitsForHoldsTheNextBackAndComesFirst) {
    ResetProgramState();
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kTradycyjny, 0);
    wzor->Przelicz();
    auto kopia = std::make_shared<TWermatKopia>(*wzor, "krok");

    std::promise<void> czyta, pusc;
    std::shared_future<void> puscF = pusc.get_future().share();
    std::atomic<int> pierwszyPotem{-1};
    auto pusty = std::make_unique<TWermat2>("ABC12346");
    pusty->OnProgress = [&, raz = 0](TWermat2&, int) mutable {
        if (++raz == 1) {
            czyta.set_value();
            puscF.wait();
        } else if (pierwszyPotem < 0) {
            pierwszyPotem = watki::Pierwszy() ? 1 : 0;
        }
    };
    const auto nic = std::make_shared<const std::atomic<bool>>(false);
    TPrzygotowanieCofniecia przygotowanie;
    ASSERT_TRUE(przygotowanie.Zacznij(kopia, std::move(pusty), nic));
    czyta.get_future().wait();
    EXPECT_FALSE(*przygotowanie.Buduje()) << "a restore for later holds nothing back";
    auto cofniecie = std::async(std::launch::async, [&] { return przygotowanie.Wez(*kopia, "ABC12346"); });
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!*przygotowanie.Buduje() && std::chrono::steady_clock::now() < koniec)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(*przygotowanie.Buduje()) << "waited for by an undo and still for later";
    pusc.set_value();
    std::unique_ptr<TWermat2> k = cofniecie.get();
    ASSERT_TRUE(k);
    EXPECT_EQ(pierwszyPotem.load(), 1) << "its thread does not come first to the kept threads";
    EXPECT_FALSE(*przygotowanie.Buduje());
    EXPECT_EQ(testing::ZrzutPrzeliczenia(*k), ZrzutSwiezego(*kopia, false));
    ResetProgramState();
}

// A restore for later asked while an opening's bytes are read a second time (the first undo's
// restore) begins its read only once that read is done and calculates only once that build is
// done, unless an undo asks for it first; it gives the copy's estimate either way.
TEST(PrzygotowanieCofnieciaTest, ARestoreForLaterBeginsAfterTheOpeningsRead) {
    ResetProgramState();
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kTradycyjny, 0);
    wzor->Przelicz();
    auto kopia = std::make_shared<TWermatKopia>(*wzor, "krok");
    const std::string swiezy = ZrzutSwiezego(*kopia, false);
    for (const bool wzieta : {false, true}) {
        SCOPED_TRACE(wzieta ? "asked for first" : "waits for the read");
        std::promise<void> czyta, pusc;
        std::shared_future<void> puscF = pusc.get_future().share();
        auto pusty = std::make_unique<TWermat2>("ABC12346");
        pusty->OnProgress = [&, pierwszy = true](TWermat2&, int) mutable {
            if (!std::exchange(pierwszy, false)) return;
            czyta.set_value();
            puscF.wait();
        };
        std::atomic<bool> drugieCzyta{false};
        auto drugiPusty = std::make_unique<TWermat2>("ABC12346");
        drugiPusty->OnProgress = [&](TWermat2&, int) { drugieCzyta = true; };

        TPrzygotowanieCofniecia pierwsze, drugie;
        ASSERT_TRUE(pierwsze.ZacznijOdOtwarcia(static_cast<const char*>(kopia->Dane.Memory()), kopia->Dane.Size(),
                                               TStreamKind::Memory, std::make_shared<TWermatKopia>(),
                                               std::move(pusty)));
        czyta.get_future().wait();
        EXPECT_TRUE(*pierwsze.Otwiera());
        ASSERT_TRUE(drugie.Zacznij(kopia, std::move(drugiPusty), pierwsze.Buduje(), pierwsze.Otwiera()));
        std::unique_ptr<TWermat2> b;
        if (wzieta) {
            b = drugie.Wez(*kopia, "ABC12346");
            EXPECT_TRUE(drugieCzyta);
            pusc.set_value();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_FALSE(drugieCzyta) << "read beside the opening's read";
            pusc.set_value();
            // The opening's build waits now for the copy that takes it over.
            const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!drugieCzyta && std::chrono::steady_clock::now() < koniec)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_FALSE(*pierwsze.Otwiera());
            EXPECT_TRUE(*pierwsze.Buduje());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(drugie.Zajete()) << "calculated before the opening's build was done";
            pierwsze.PuscBajty();
            pierwsze.Porzuc();
            drugie.Czekaj();
            b = drugie.Wez(*kopia, "ABC12346");
        }
        ASSERT_TRUE(b);
        EXPECT_EQ(testing::ZrzutPrzeliczenia(*b), swiezy);
        pierwsze.PuscBajty();
        pierwsze.Porzuc();
    }
    ResetProgramState();
}

// A thread's stop flag ends its read (the tolerant read included, which keeps going past
// damage), its calculation and its error check, and reaches no other thread; with the flag
// clear each runs whole.
TEST(PrzerwanieBudowyTest, TheFlagStopsTheReadAndTheCalculationOfItsThreadOnly) {
    ResetProgramState();
    auto wzor = testing::KosztorysDoZrzutu(TWermat2::kOfertowy, 1);
    TMemoryStream bajty;
    wzor->ZapiszStrumien(bajty);
    struct Przypadek {
        const char* nazwa;
        std::function<void(TWermat2&)> buduj;
    };
    auto czytaj = [&](bool tolerancyjnie) {
        return [&, tolerancyjnie](TWermat2& k) {
            k.CzytanieTolerancyjne = tolerancyjnie;
            bajty.SetPosition(0);
            k.WczytajStrumien(bajty);
        };
    };
    const Przypadek przypadki[] = {
        {"odczyt", czytaj(false)},
        {"odczyt tolerancyjny", czytaj(true)},
        {"przeliczenie",
         [&](TWermat2& k) {
             {
                 std::atomic<bool> wolna{false};
                 const TPrzerwanieBudowy przerwanie(wolna);
                 czytaj(false)(k);
             }
             k.Przelicz();
         }},
        {"sprawdzenie",
         [&](TWermat2& k) {
             {
                 std::atomic<bool> wolna{false};
                 const TPrzerwanieBudowy przerwanie(wolna);
                 czytaj(false)(k);
                 k.Przelicz();
             }
             k.getPoziomBledow();
         }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::atomic<bool> flaga{true};
        {
            const TPrzerwanieBudowy przerwanie(flaga);
            TWermat2 k("ABC12346");
            EXPECT_THROW(p.buduj(k), EAbort);
            std::thread inny([&] {
                TWermat2 k2("ABC12346");
                EXPECT_NO_THROW(p.buduj(k2));
            });
            inny.join();
        }
        TWermat2 k("ABC12346");
        EXPECT_NO_THROW(p.buduj(k)) << "the flag outlived its scope";
        flaga = false;
        const TPrzerwanieBudowy przerwanie(flaga);
        TWermat2 k2("ABC12346");
        EXPECT_NO_THROW(p.buduj(k2));
        EXPECT_EQ(testing::ZrzutPrzeliczenia(k2), testing::ZrzutPrzeliczenia(k));
    }
    ResetProgramState();
}

// A window's handle reaches the estimate the manager holds at each use: the restored copy
// after an undo (the replaced object is freed), the working copy while there is one, the
// duplicate's primary, and nothing once the estimate is closed or the manager is gone.
TEST_F(WermatMgrTest, HandleReachesTheEstimateHeldNowAndNothingAfterTheEnd) {
    Zapisany(kSymbol);
    auto drugi = std::make_unique<TWermatMgr>();
    const TUchwytKosztorysu uchwyt(mgr), tymczasowy(mgr, TUchwytKosztorysu::TRodzaj::Tymczasowy), duplikatu(*drugi),
        pusty;
    EXPECT_FALSE(uchwyt);
    EXPECT_THROW(*uchwyt, EWermatMgr);
    mgr.Otworz(kSymbol);
    EXPECT_EQ(uchwyt.Wskaznik(), &mgr.getWermat());
    EXPECT_EQ(uchwyt.Menedzer(), &mgr);
    drugi->UstawDuplikat(mgr);
    EXPECT_EQ(duplikatu.Wskaznik(), &mgr.getWermat());

    mgr.DodajKopie("krok");
    Dodaj("G");
    const TWermat2* stary = uchwyt.Wskaznik();
    mgr.Cofnij();
    CzekajNaZwolnienia();
    ASSERT_NE(&mgr.getWermat(), stary);
    EXPECT_EQ(uchwyt.Wskaznik(), &mgr.getWermat());
    EXPECT_EQ(uchwyt->Grupy().GetCount(), 1) << "read from the restored estimate";

    EXPECT_FALSE(tymczasowy);
    mgr.UtworzWermatTymczasowy();
    EXPECT_EQ(tymczasowy.Wskaznik(), &mgr.getWermatTymczasowy());
    mgr.UsunWermatTymczasowy();
    EXPECT_FALSE(tymczasowy);

    drugi.reset();
    EXPECT_FALSE(duplikatu) << "its manager is gone";
    EXPECT_EQ(duplikatu.Menedzer(), nullptr);
    EXPECT_TRUE(uchwyt) << "the primary keeps its estimate";
    mgr.ZamknijBezZapisu();
    EXPECT_FALSE(uchwyt);
    EXPECT_FALSE(pusty);
    EXPECT_EQ(TUchwytKosztorysu::Staly(nullptr).Wskaznik(), nullptr);
}

// A copy reserves the size of the previous one; what it holds stays exactly the written
// bytes whether the reserve fits, is too small or far too large (the estimate shrank).
TEST(WermatKopiaTest, HoldsExactlyTheWrittenBytesWhateverItsReserve) {
    TWermat2 k(kSymbol);
    TGrupa* g = k.Grupy().DodajNowa();
    for (int i = 0; i < 20; ++i) g->Pozycje().DodajNowa()->setNazwa("P" + std::to_string(i));
    TWermatKopia wzor(k, "a");
    const std::int64_t n = wzor.Dane.Size();
    for (std::int64_t rezerwa : {std::int64_t{0}, n / 3, n, 5 * n}) {
        TWermatKopia kopia(k, "b", rezerwa);
        ASSERT_EQ(kopia.Dane.Size(), n) << rezerwa;
        EXPECT_EQ(kopia.Dane.Position(), n) << rezerwa;
        EXPECT_EQ(std::memcmp(kopia.Dane.Memory(), wzor.Dane.Memory(), static_cast<std::size_t>(n)), 0) << rezerwa;
    }
}

// Also with restores prepared ahead: the copy that failed does not stand for the next step's.
TEST_F(WermatMgrTest, FailedUndoKeepsTheEstimateAndTheCopies) {
    Zapisany(kSymbol);
    for (const bool przygotowania : {false, true}) {
        SCOPED_TRACE(przygotowania);
        prompter.boxes.clear();
        TWermatMgr m;
        m.Otworz(kSymbol);
        if (przygotowania) m.PrzygotujCofniecie();
        m.DodajKopie("a");
        m.getWermat().Grupy().DodajNowa()->setNazwa("x");
        m.DodajKopie("b");
        TWermatKopia& b = m.getKopia(1);
        b.Dane.SetSize(b.Dane.Size() / 2);
        TWermat2* przed = &m.getWermat();
        EXPECT_THROW(m.Cofnij(), EAbort);
        EXPECT_EQ(&m.getWermat(), przed);
        EXPECT_EQ(m.getWermat().Grupy().GetCount(), 2);
        EXPECT_EQ(m.IloscKopii(), 2);
        EXPECT_EQ(m.KopiaNastepna(), nullptr);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].kind, mbError);
        m.PrzywrocKopie(0);  // the older copy still works
        EXPECT_EQ(m.getWermat().Grupy().GetCount(), 1);
        m.ZamknijBezZapisu();
    }
}

TEST_F(WermatMgrTest, AutosaveOnTheIdleClockIsUndoneByACloseWithoutSaving) {
    test::FakeTimers zegar;
    CoIleAutoZapis = 2;
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    TAutozapisMgr autozapis(mgr);
    autozapis.Start();
    const std::size_t kopii = store.wpisy.at(kSymbol).kopie.size();
    Dodaj("autozapis");
    autozapis.Bezczynnosc();
    const int zapisy = store.zapisy;
    EXPECT_EQ(store.zapisy, zapisy);  // not due yet
    zegar.Advance(2 * 60 * 1000);
    autozapis.Bezczynnosc();
    EXPECT_EQ(store.zapisy, zapisy + 1);
    EXPECT_TRUE(mgr.Autozapisany());
    EXPECT_TRUE(mgr.getWermat().fZmieniony);
    EXPECT_EQ(store.wpisy.at(kSymbol).kopie.size(), kopii);  // no backup
    zegar.Advance(2 * 60 * 1000);
    autozapis.Bezczynnosc();  // no change since: nothing written
    EXPECT_EQ(store.zapisy, zapisy + 1);
    Dodaj("znowu");
    mgr.Autozapis();
    EXPECT_EQ(store.zapisy, zapisy + 2);

    mgr.ZamknijBezZapisu();
    mgr.Otworz(kSymbol);
    EXPECT_EQ(Grup(), 1);  // the autosaves were undone
}

TEST_F(WermatMgrTest, TheAutosaveClockStopsWhenDueAndRestartsAfterAFailedSave) {
    test::FakeTimers zegar;
    CoIleAutoZapis = 1;
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    TAutozapisMgr autozapis(mgr);
    autozapis.Start();
    Dodaj("zmiana");
    zegar.Advance(60 * 1000);
    EXPECT_TRUE(autozapis.Nalezny());
    EXPECT_FALSE(autozapis.Dziala());  // due: no further ticks until it has run
    store.bledyZapisu = 1;
    const int zapisy = store.zapisy;
    EXPECT_THROW(autozapis.Bezczynnosc(), FakeWermatStore::Blad);
    EXPECT_FALSE(autozapis.Nalezny());
    EXPECT_TRUE(autozapis.Dziala());
    zegar.Advance(60 * 1000);
    autozapis.Bezczynnosc();
    EXPECT_EQ(store.zapisy, zapisy + 1);
    autozapis.Zatrzymaj();
    zegar.Advance(10 * 60 * 1000);
    EXPECT_FALSE(autozapis.Nalezny());
}

TEST_F(WermatMgrTest, FileEstimateIsNeverSavedNorOfferedSaving) {
    TWermat2 k;
    k.Grupy().DodajNowa()->setNazwa("Z pliku");
    const std::string plik = tmp / "ABC12345.lur";
    k.ZapiszDoPliku(plik);
    mgr.OtworzZPliku(plik);
    EXPECT_TRUE(mgr.ZPliku());
    EXPECT_EQ(Grup(), 1);
    Dodaj("zmiana");
    mgr.Autozapis();
    prompter.answers = {mrNie};
    mgr.ZamknijPytaj(true);  // the typed confirmation only, refused
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, mbConfirm);
    EXPECT_TRUE(mgr.JestWermat());
    mgr.ZapiszIZamknij();
    EXPECT_FALSE(mgr.JestWermat());
    EXPECT_EQ(store.zapisy, 0);
    EXPECT_TRUE(store.wpisy.empty());
}

TEST_F(WermatMgrTest, EventsArriveInOrderWithTheirKinds) {
    Zapisany(kSymbol);
    std::vector<std::string> zdarzenia;
    std::vector<std::uint8_t> rodzaje;
    mgr.OnOtwarcie = [&](TWermatMgr&) { zdarzenia.push_back("otwarcie"); };
    mgr.OnZamkniecie = [&](TWermatMgr&) { zdarzenia.push_back("zamkniecie"); };
    mgr.OnZmieniony = [&](TWermatMgr& m) {
        zdarzenia.push_back("zmieniony");
        rodzaje.push_back(m.getWermat().RodzajeZmian());
    };
    mgr.OnPoliczony = [&](TWermatMgr&) { zdarzenia.push_back("policzony"); };
    mgr.OnProgress = [&](TWermatMgr&, int, const std::string& msg) {
        if (zdarzenia.empty() || zdarzenia.back() != msg) zdarzenia.push_back(msg);
    };
    mgr.OnKopia = [&](TWermatMgr&, bool tworzenie, TWermatKopia*) {
        zdarzenia.push_back(tworzenie ? "kopia+" : "kopia-");
    };
    mgr.Otworz(kSymbol);
    mgr.DodajKopie("a");
    mgr.getWermat().Grupy().Grupa(1)->setNazwa("Nowa nazwa");
    mgr.Przelicz();
    mgr.Cofnij();
    mgr.Zamknij();
    EXPECT_EQ(zdarzenia,
              (std::vector<std::string>{"zamkniecie", "Wczytywanie kosztorysu", "zmieniony", "otwarcie", "kopia+",
                                        "zmieniony", "policzony", "zmieniony", "kopia-", "zamkniecie"}));
    ASSERT_GE(rodzaje.size(), 2u);
    EXPECT_EQ(rodzaje[1], 1u << kZmianaTekstow);

    // A handler's exception goes to the application's handler only.
    mgr.OnOtwarcie = [](TWermatMgr&) { throw Exception("handler"); };
    EXPECT_NO_THROW(mgr.Otworz(kSymbol));
    EXPECT_EQ(bledyObslugi, 1);
    // The manager outlives this body and closes in the fixture: its handlers must not reach
    // the lists above by then.
    mgr.OnZamkniecie = nullptr;
    mgr.OnZmieniony = nullptr;
    mgr.OnPoliczony = nullptr;
    mgr.OnProgress = nullptr;
    mgr.OnKopia = nullptr;
}

TEST_F(WermatMgrTest, DuplicateFollowsThePrimaryAndRefusesOwnOperations) {
    Zapisany(kSymbol);
    mgr.Otworz(kSymbol);
    bool zwolniony = false;
    TWermatMgr dup([&] { zwolniony = true; });
    int zmiany = 0, zmianyGlownego = 0;
    dup.OnZmieniony = [&](TWermatMgr&) { ++zmiany; };
    mgr.OnZmieniony = [&](TWermatMgr&) { ++zmianyGlownego; };
    EXPECT_EQ(&dup.UstawDuplikat(mgr), &mgr);
    EXPECT_EQ(&dup.getWermat(), &mgr.getWermat());
    Dodaj("x");
    EXPECT_GT(zmiany, 0);
    EXPECT_EQ(zmiany, zmianyGlownego);
    EXPECT_THROW(dup.Zapisz(), EWermatError);
    EXPECT_THROW(mgr.Otworz(kSymbol), EWermatError);
    mgr.ZamknijPytaj(false);  // closes the duplicate's window first, then asks
    EXPECT_TRUE(zwolniony);
    EXPECT_EQ(mgr.Duplikat(), nullptr);
}

TEST_F(WermatMgrTest, DisplayFlagsCollapseAndExpand) {
    mgr.Nowy(kSymbol);
    TWermat2& k = mgr.getWermat();
    TGrupa* g1 = k.Grupy().DodajNowa();
    TGrupa* g2 = k.Grupy().DodajNowa();
    TPozycja* p = g1->Pozycje().DodajNowa();
    int zwijania = 0;
    mgr.OnZwijanie = [&](TWermatMgr&) { ++zwijania; };

    mgr.ZwinRozwin(*g1, 0, -1);
    EXPECT_TRUE(g1->getFlaga(0));
    mgr.ZwinRozwin(*g1, 0, -1);  // no change, still reported
    mgr.ZwinRozwin(*p, 1, 0);
    mgr.ZwinRozwin(*p, 1, 0);
    EXPECT_FALSE(p->getFlaga(1));
    EXPECT_EQ(zwijania, 4);

    // All open but one: expanding opens that group and leaves the items alone.
    EXPECT_TRUE(mgr.ZwinRozwinStopniowo(k, false, true, true, true));
    EXPECT_FALSE(g1->getFlaga(0));
    EXPECT_FALSE(p->getFlaga(1));
    EXPECT_EQ(zwijania, 5);

    EXPECT_TRUE(mgr.ZwinRozwinWszystko(-1, 0, 0, 0, 0, true));
    EXPECT_TRUE(g1->getFlaga(0) && g2->getFlaga(0));
    EXPECT_FALSE(mgr.ZwinRozwinWszystko(-1, 0, 0, 0, 0, true));
    EXPECT_EQ(zwijania, 6);

    TWermatMgr::UstawFlage(*p, 4);
    EXPECT_TRUE(p->CenaT().getFlaga(4));
    mgr.WyczyscFlage(4);
    EXPECT_FALSE(p->getFlaga(4) || p->CenaT().getFlaga(4));

    // The working copy is a memory copy: the flags come back with it.
    mgr.UtworzWermatTymczasowy();
    EXPECT_TRUE(mgr.getWermatTymczasowy().Grupy().Grupa(1)->getFlaga(0));
    mgr.getWermatTymczasowy().Grupy().Grupa(2)->setFlaga(0, false);
    mgr.ZatwierdzWermatTymczasowy();
    EXPECT_FALSE(mgr.getWermat().Grupy().Grupa(2)->getFlaga(0));
    EXPECT_TRUE(mgr.getWermat().Grupy().Grupa(1)->getFlaga(0));
    // Saving keeps them in memory; the store's copy carries none.
    mgr.Zapisz();
    EXPECT_TRUE(mgr.getWermat().Grupy().Grupa(1)->getFlaga(0));
}

// ---- Disk copies.

class DiskCopiesTest : public WermatMgrTest {
protected:
    std::string Kopia(int n) { return TWermatMgr::NazwaKopiiDysk(kSymbol, n); }
    // Copies with their contents, each older than the one before.
    void Utworz(std::initializer_list<std::pair<int, int>> kopie) {
        std::filesystem::create_directories(KatalogRob());
        const auto teraz = std::filesystem::file_time_type::clock::now();
        for (auto [n, wiek] : kopie) {
            std::ofstream(Kopia(n)) << "copy" << n;
            std::filesystem::last_write_time(Kopia(n), teraz - std::chrono::minutes(wiek));
        }
    }
    std::string Tresc(int n) {
        std::ifstream f(Kopia(n));
        std::string s;
        f >> s;
        return s;
    }
};

TEST_F(DiskCopiesTest, RotationKeepsTheNewestFirst) {
    struct Case {
        std::initializer_list<std::pair<int, int>> kopie;  // number, age in minutes
        std::vector<std::string> po;                       // contents of copies 1..3 after
    };
    const Case cases[] = {
        {{{0, 1}, {1, 2}, {2, 3}}, {"copy0", "copy1", "copy2"}},
        {{{0, 9}, {1, 2}, {2, 3}}, {"copy1", "copy2", "copy0"}},
        {{{0, 1}, {2, 3}}, {"copy0", "copy2", ""}},
        {{{0, 5}, {2, 3}}, {"copy2", "copy0", ""}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(KatalogRob());
        Utworz(c.kopie);
        TWermatMgr::RotujKopieDysk(kSymbol, false, true);
        EXPECT_FALSE(std::filesystem::exists(Kopia(0)));
        EXPECT_EQ((std::vector<std::string>{Tresc(1), Tresc(2), Tresc(3)}), c.po);
    }
}

// ---- Printing.

struct FakeElement : IElementWydruku {
    int strony = 1, przygotowan = 0, odtworzen = 0;
    bool brak = false;
    TPostep postep;
    TNowaStrona nowa;
    void Ustaw(TWermat2&, TPostep p, TNowaStrona n, TZbWyk*, TZbNorma*) override {
        postep = std::move(p);
        nowa = std::move(n);
    }
    void Przygotuj() override { ++przygotowan; }
    void UstawStyle() override {}
    void Odtworz() override {
        ++odtworzen;
        for (int i = 0; i < strony; ++i) {
            postep(*this, true, (i + 1) * 100 / strony);
            nowa(nullptr);
        }
    }
    void Przerwij() override {}
    bool BrakDanych() const override { return brak; }
};

struct FakeFabryka : IFabrykaWydrukow {
    FakeFabryka() { UstawFabrykeWydrukow(this); }
    ~FakeFabryka() override { UstawFabrykeWydrukow(nullptr); }
    std::unique_ptr<IElementWydruku> UtworzElement(int e) override {
        auto el = std::make_unique<FakeElement>();
        elementy[e] = el.get();
        return el;
    }
    std::unique_ptr<IWydrukZbiorczy> UtworzWydruk() override { return nullptr; }
    FakeElement* elementy[12] = {};
};

TEST_F(WermatMgrTest, PrintingNumbersPagesContinuouslyAndPreparesOnlyStaleElements) {
    FakeFabryka fabryka;
    TWermatMgr druk;
    druk.Nowy("DRU00001");
    TParamWydruku& p = druk.getWermat().ParamWydruku();
    p.setKolejnosci(TParamWydruku::TKolejnosc{1, 3, 6, 4});
    p.setZakres(ElementWyd(1) | ElementWyd(3) | ElementWyd(4) | ElementWyd(6));
    fabryka.elementy[1]->strony = 2;
    fabryka.elementy[3]->strony = 5;
    fabryka.elementy[4]->strony = 1;
    fabryka.elementy[6]->brak = true;
    std::vector<std::string> strony;
    druk.OnWydrukNextPage = [&](TWermatMgr&, int e, TStronaWydruku*&) { strony.push_back(std::to_string(e)); };
    int stopy = 0;
    druk.OnWydrukStop = [&](TWermatMgr&) { ++stopy; };
    druk.Drukuj();
    ASSERT_EQ(druk.WydrukiIlosc(), 3);
    const int oczekiwane[3][3] = {{1, 1, 2}, {3, 3, 5}, {4, 8, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(druk.WydrukiRodzaj(i), oczekiwane[i][0]);
        EXPECT_EQ(druk.WydrukiStrona(i), oczekiwane[i][1]);
        EXPECT_EQ(druk.WydrukiLiczbaStron(i), oczekiwane[i][2]);
    }
    EXPECT_EQ(druk.WydrukNaStronie(7), 1);
    EXPECT_EQ(druk.WydrukNaStronie(9), -1);
    std::string opis;
    druk.WydrukiOpis(2, opis);
    EXPECT_EQ(opis, "  8 - " + NazwaElementuWydruku(4, false) + " (1)");
    EXPECT_THROW(druk.WydrukiRodzaj(3), EWermatError);
    EXPECT_EQ(strony.size(), 3u + 8u);  // one nil page per element, then its pages
    EXPECT_EQ(stopy, 1);
    EXPECT_TRUE(druk.WydrukiGotowe());
    EXPECT_EQ(fabryka.elementy[6]->odtworzen, 0);

    druk.Drukuj();  // nothing changed: nothing prepared, all played again
    EXPECT_EQ(fabryka.elementy[3]->przygotowan, 1);
    EXPECT_EQ(fabryka.elementy[3]->odtworzen, 2);

    // Stopped from a progress handler: no stop event, not ready.
    druk.OnWydrukProgress = [&](TWermatMgr& m, int e, int, bool drukowanie) {
        if (e == 3 && drukowanie) m.PrzerwijDrukowanie();
    };
    druk.Drukuj();
    EXPECT_EQ(stopy, 2);
    EXPECT_FALSE(druk.WydrukiGotowe());
    EXPECT_EQ(druk.WydrukiIlosc(), 2);
    druk.ZamknijNowyBezZapisu();
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The manager's own messages reach the user in the program's code page, as every other text
// of the program does (a bare literal would show its letters garbled in the error box).
TEST(WermatMgrTexts, MessagesAreInTheProgramsCodePage) {
    IWermatStore* poprzedni = UstawWermatStore(nullptr);
    TWermatMgr mgr;
    try {
        mgr.Otworz("00000001");
        ADD_FAILURE() << "opened without a store";
    } catch (const EWermatMgr& e) {
        EXPECT_EQ(e.Message(), "TWermatMgr - Brak magazynu kosztorysów"_cp);
    }
    UstawWermatStore(poprzedni);
}

}  // namespace
}  // namespace lurax
