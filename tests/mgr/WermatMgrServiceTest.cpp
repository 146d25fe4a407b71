// The estimate manager against the reference service: the life of an estimate through the
// online store (new, save with backup, reopen, autosave undone by a restoring close, undo,
// backups), a lock held by another session, and zipped estimates read from files.
#include "core/CpLiteral.h"
#include "core/MainThread.h"
#include "core/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"
#include "engine/KopiaAwaryjna.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/WermatMgr.h"
#include "engine/net/OdzyskanieKopii.h"
#include "engine/net/WermatMgr_Net.h"
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"
#include "net/net_Errors.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "net/net_Thread.h"
#include "net/net_Wait.h"

#include <zip.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

constexpr const char* kSymbol = "MGR00001";

class WermatMgrServiceTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        sesjaA = Zaloguj1("Ala");
        ZainstalujWermatMgrNet();
    }
    void TearDown() override {
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        RozpakujLuz = nullptr;
        ZamknijKlienta();
        NetClientTest::TearDown();
        ResetProgramState();
    }
    std::string Zaloguj1(const std::string& nazwa) {
        EXPECT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), nazwa, "haslo-" + nazwa, false, true);
        return TNetRequest::GetSession();
    }
    void Dodaj(TWermatMgr& m, const std::string& nazwa) { m.getWermat().Grupy().DodajNowa()->setNazwa(nazwa); }
    int Grup(TWermatMgr& m) { return m.getWermat().Grupy().GetCount(); }
    // The groups of the estimate an emergency copy holds (-1: the copy cannot be read).
    static int GrupKopii(const TKopiaAwaryjna& kopia) {
        std::string bytes;
        if (!CzytajKopieAwaryjna(kopia, bytes)) return -1;
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        s.SetPosition(0);
        TWermat2 k;
        k.WczytajStrumien(s);
        return k.Grupy().GetCount();
    }

    test::TServiceProcess service;
    test::TempDir tmp;
    test::ScriptedPrompter prompter;
    std::string sesjaA;
};

// The document's own store entry points by symbol go through the same online store.
TEST_F(WermatMgrServiceTest, AnEstimateIsWrittenAndReadBySymbolThroughTheOnlineStore) {
    EXPECT_FALSE(TWermat2::IstniejeWSieci("DOK00001"));
    {
        TWermat2 estimate;
        estimate.Grupy().DodajNowa()->setNazwa("Fundamenty");
        estimate.ZapiszDoSieci("DOK00001", true);
    }
    EXPECT_TRUE(TWermat2::IstniejeWSieci("DOK00001"));
    EXPECT_FALSE(TWermat2::ZablokowanyWSieci("DOK00001"));
    TWermat2 read;
    read.WczytajZSieci("DOK00001", true);
    ASSERT_EQ(read.Grupy().GetCount(), 1);
    EXPECT_EQ(read.Grupy().Grupa(1)->getNazwa(), "Fundamenty");
    EXPECT_THROW(read.WczytajZSieci("BRAK0001", true), Exception);
    TWermat2::UsunZSieci("DOK00001", true);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("DOK00001"));
}

TEST_F(WermatMgrServiceTest, LifeOfAnEstimateInTheStore) {
    TWermatMgr mgr;
    mgr.Nowy(kSymbol);
    EXPECT_TRUE(mgr.JestNowy());
    Dodaj(mgr, "Roboty ziemne");
    mgr.ZapiszIZamknij();
    EXPECT_FALSE(mgr.JestWermat());

    mgr.Otworz(kSymbol);
    EXPECT_EQ(Grup(mgr), 1);
    EXPECT_EQ(mgr.getWermat().Grupy().Grupa(1)->getNazwa(), "Roboty ziemne");
    // Undo several steps in memory.
    for (int i = 1; i <= 3; ++i) {
        mgr.DodajKopie("krok");
        Dodaj(mgr, "G" + std::to_string(i));
    }
    mgr.Cofnij();
    mgr.Cofnij();
    EXPECT_EQ(Grup(mgr), 2);
    // Autosave, then a close without saving: the store goes back to the version opened.
    mgr.Autozapis();
    EXPECT_TRUE(mgr.Autozapisany());
    {
        TNetLurMemStream stored(kSymbol);
        stored.OpenForRead(true);
        TWermat2 k;
        k.WczytajStrumien(stored);
        EXPECT_EQ(k.Grupy().GetCount(), 2);
    }
    mgr.ZamknijBezZapisu();
    EXPECT_TRUE(mgr.ZamknietyBezZmian());
    mgr.Otworz(kSymbol);
    EXPECT_EQ(Grup(mgr), 1);

    // Saving keeps a backup that can be listed and restored.
    Dodaj(mgr, "Druga");
    mgr.Zapisz();
    std::vector<std::string> linie;
    mgr.ListaKopiiZapasowych(linie);
    ASSERT_FALSE(linie.empty());
    int najnowsza = 0;  // the store numbers its backups upwards
    for (const std::string& l : linie) najnowsza = std::max(najnowsza, std::stoi(l));
    EXPECT_NE(linie[0].find(" (0 pozycji)"), std::string::npos);
    mgr.PrzywrocKopieZapasowa(najnowsza);
    ASSERT_TRUE(mgr.JestWermat());
    EXPECT_EQ(Grup(mgr), 1);
    mgr.Zamknij();
}

// An autosave the store refuses keeps the estimate on this computer (an emergency copy in the
// user's lasting data folder, with the changes); the next successful save removes it.
TEST_F(WermatMgrServiceTest, ARefusedAutosaveLeavesAnEmergencyCopyThatTheNextSaveRemoves) {
    test::ZmiennaSrodowiska dane("XDG_DATA_HOME", tmp.Path() + "/xdg");
    TWermatMgr mgr;
    mgr.Nowy(kSymbol);
    Dodaj(mgr, "Roboty ziemne");
    mgr.Zapisz();
    Dodaj(mgr, "Zmiana po zapisie");
    service.Fault("Lur_save;status=503;code=ELURAX_TECH_BREAK;body=Przerwa;count=1");
    EXPECT_ANY_THROW(mgr.Autozapis());
    const auto kopie = KopieAwaryjne();
    ASSERT_EQ(kopie.size(), 1u);
    EXPECT_EQ(kopie[0].symbol, kSymbol);
    EXPECT_EQ(kopie[0].sciezka.rfind(tmp.Path() + "/xdg/lurax/AWARYJNE/", 0), 0u) << kopie[0].sciezka;
    EXPECT_EQ(GrupKopii(kopie[0]), 2);  // the change the store did not get

    mgr.Zapisz();
    EXPECT_TRUE(KopieAwaryjne().empty());
    mgr.ZamknijBezZapisu();
}

// An estimate over the store's limit is refused in words at every save (Ctrl+S, autosave,
// saving on close, the close question answered "Tak"): it stays open and marked changed,
// its changes kept on this computer, and the stored version stays as it was.
TEST_F(WermatMgrServiceTest, AnEstimateTooLargeForTheStoreIsToldInWordsAndKeptOpenAndHere) {
    test::ZmiennaSrodowiska dane("XDG_DATA_HOME", tmp.Path() + "/xdg");
    ZamknijKlienta();
    {
        test::TServiceProcess maly({"--max-estimate", "20000"});
        TNetRequest::SetURL(maly.Url());
        UruchomKlienta();
        Zaloguj1("Ala");
        TWermatMgr mgr;
        mgr.Nowy(kSymbol);
        Dodaj(mgr, "Roboty ziemne");
        mgr.ZapiszZmiany();
        for (int i = 0; i < 200; ++i) Dodaj(mgr, std::string(200, 'x') + std::to_string(i));
        const std::pair<const char*, std::function<void()>> drogi[] = {
            {"Ctrl+S", [&] { mgr.ZapiszZmiany(); }},
            {"autosave", [&] { mgr.Autozapis(); }},
            {"save on close", [&] { mgr.ZapiszIZamknij(); }},
            {"close question",
             [&] {
                 prompter.answers = {mrTak};
                 mgr.ZamknijPytaj(false);
             }},
        };
        for (const auto& [nazwa, zapisz] : drogi) {
            SCOPED_TRACE(nazwa);
            UsunKopieAwaryjna(kSymbol);
            try {
                zapisz();
                ADD_FAILURE() << "saved";
            } catch (const ESafeException& e) {
                const std::string tekst = ToUtf8(e.Message());
                EXPECT_EQ(tekst.rfind("Kosztorys jest za duży do zapisania: ", 0), 0u) << tekst;
                EXPECT_NE(tekst.find(", najwięcej 20 KB."), std::string::npos) << tekst;
                EXPECT_NE(tekst.find("Kosztorys pozostaje otwarty i niezapisany"), std::string::npos) << tekst;
            }
            ASSERT_TRUE(mgr.JestWermat());
            EXPECT_TRUE(mgr.getWermat().fZmieniony);
            EXPECT_FALSE(mgr.Autozapisany());
            const auto kopie = KopieAwaryjne();
            ASSERT_EQ(kopie.size(), 1u);
            EXPECT_EQ(GrupKopii(kopie[0]), 201);
        }
        TNetLurMemStream stored(kSymbol);
        stored.OpenForRead(true);
        TWermat2 k;
        k.WczytajStrumien(stored);
        EXPECT_EQ(k.Grupy().GetCount(), 1);
        mgr.ZamknijBezZapisu();
        ZamknijKlienta();
    }
    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
}

// The folders that the ending run made for itself (its fixture's own, never removed by it),
// listed in the parent's folder, so that the parent removes them once the run ended.
constexpr const char* kLeftByChild = "/folders-of-the-ended-run";

void RemoveFoldersLeftByChild(const std::string& parentFolder) {
    std::ifstream list(parentFolder + kLeftByChild);
    const auto temp = std::filesystem::temp_directory_path().string() + "/lurax-";
    std::error_code ec;
    for (std::string path; std::getline(list, path);)
        if (path.rfind(temp, 0) == 0 && path.find("/..") == std::string::npos) std::filesystem::remove_all(path, ec);
}

// A request stuck past its release ends the program (freeing it would corrupt memory): before
// that, every open estimate changed since its last save is kept as an emergency copy, and one
// without changes is not. The copies are looked at after the program ended. The request is
// freed on the window thread, or on another thread while the window thread goes on with its
// events (it writes the copies between them).
class WermatMgrLastWordsTest : public WermatMgrServiceTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(FreedOnAnotherThread, WermatMgrLastWordsTest, ::testing::Bool());

TEST_P(WermatMgrLastWordsTest, AProgramEndedByAStuckRequestFirstKeepsItsChangedEstimates) {
    // The ending run is this test started again: it finds the parent's folder in its variable.
    const char* inherited = std::getenv("LURAX_TEST_LAST_WORDS");
    const std::string xdg = inherited ? inherited : tmp.Path() + "/xdg";
    std::filesystem::create_directories(xdg);
    if (inherited) std::ofstream(xdg + kLeftByChild, std::ios::app) << tmp.Path() << "\n" << service.Folder() << "\n";
    test::ZmiennaSrodowiska folder("LURAX_TEST_LAST_WORDS", xdg);
    test::ZmiennaSrodowiska dane("XDG_DATA_HOME", xdg);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const bool anotherThread = GetParam();
    EXPECT_DEATH(
        {
            TWermatMgr changed;
            TWermatMgr untouched;
            changed.Nowy(kSymbol);
            Dodaj(changed, "Roboty ziemne");
            changed.Zapisz();
            Dodaj(changed, "Zmiana po zapisie");
            untouched.Nowy("MGR00002");
            untouched.Zapisz();
            service.Stop();  // its output would hold the ended run's open
            if (!anotherThread) {
                test::FreeARequestStuckInItsErrorCheck();
                std::_Exit(0);  // still here: the stuck request did not end the program
            }
            std::thread([] { test::FreeARequestStuckInItsErrorCheck(); }).detach();
            // The window thread's event loop; the program ends inside it, within a minute.
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (std::chrono::steady_clock::now() < end) {
                WaitForMainThreadWork([] { return false; }, std::chrono::milliseconds(20));
                CheckSynchronize();
            }
            std::_Exit(0);
        },
        "the code of the request \"hello\" did not finish");
    RemoveFoldersLeftByChild(xdg);
    const auto kopie = KopieAwaryjne();
    ASSERT_EQ(kopie.size(), 1u);
    EXPECT_EQ(kopie[0].symbol, kSymbol);
    EXPECT_EQ(GrupKopii(kopie[0]), 2);  // with the change made after the save
}

// At the next start a copy newer than the stored estimate is offered back and, when the user
// agrees, saved beside it as a recovered estimate; the stored one is left as it was. A copy
// not newer than the store is obsolete and goes without a question.
TEST_F(WermatMgrServiceTest, AnEmergencyCopyIsOfferedBackAtStartAsARecoveredEstimate) {
    test::ZmiennaSrodowiska dane("XDG_DATA_HOME", tmp.Path() + "/xdg");
    {
        TNetLurMemStream stored(kSymbol);
        stored.WriteBuffer("zapisany", 8);
        stored.SaveFile(true, false);
    }
    // What a run that crashed while the service was away left behind: newer than the store.
    ASSERT_TRUE(ZapiszKopieAwaryjna(kSymbol, "odzyskany po awarii"));
    const std::string copy = KopieAwaryjne().at(0).sciezka;
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    std::filesystem::last_write_time(copy, later);
    prompter.answers = {mrTak, mrOk};
    OdzyskajKopieAwaryjne();
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_NE(prompter.boxes[0].text.find("MGR000R1"), std::string::npos) << prompter.boxes[0].text;
    auto read = [](const std::string& symbol) {
        TNetLurMemStream s(symbol);
        s.OpenForRead(true);
        return std::string(s.Memory(), static_cast<std::size_t>(s.Size()));
    };
    EXPECT_EQ(read("MGR000R1"), "odzyskany po awarii");
    EXPECT_EQ(read(kSymbol), "zapisany");
    EXPECT_TRUE(KopieAwaryjne().empty());

    // Older than what the store holds: removed, nobody asked.
    ASSERT_TRUE(ZapiszKopieAwaryjna(kSymbol, "stara"));
    std::filesystem::last_write_time(KopieAwaryjne().at(0).sciezka, later - std::chrono::hours(48));
    OdzyskajKopieAwaryjne();
    EXPECT_EQ(prompter.boxes.size(), 2u);
    EXPECT_TRUE(KopieAwaryjne().empty());

    // Each account keeps its own: another account signed in on this computer sees none.
    UstawKontoKopiiAwaryjnych("ala");
    ASSERT_TRUE(ZapiszKopieAwaryjna(kSymbol, "kopia Ali"));
    UstawKontoKopiiAwaryjnych("ola");
    EXPECT_TRUE(KopieAwaryjne().empty());
    UstawKontoKopiiAwaryjnych("ala");
    EXPECT_EQ(KopieAwaryjne().size(), 1u);
    UstawKontoKopiiAwaryjnych("");
}

TEST_F(WermatMgrServiceTest, EstimateLockedByAnotherSessionIsRefusedAndLeavesTheManagerClosed) {
    TWermatMgr mgr;
    mgr.Nowy(kSymbol);
    Zaloguj1("Ala");  // a second session of the same user
    TWermatMgr drugi;
    try {
        drugi.Otworz(kSymbol);
        FAIL() << "opened a locked estimate";
    } catch (const ENetServError& e) {
        EXPECT_EQ(e.ServiceCode(), "ELURAX_FILE_LOCKED");
    }
    EXPECT_FALSE(drugi.JestWermat());
    TNetRequest::SetSession(sesjaA);
    mgr.ZamknijNowyBezZapisu();
    EXPECT_FALSE(IstniejeKosztorys(kSymbol));
}

// ---- Zipped estimates.

std::string Zip(const test::TempDir& tmp, const std::vector<std::pair<std::string, std::string>>& wpisy) {
    const std::string plik = tmp / "kosztorys.luz";
    std::remove(plik.c_str());
    int blad = 0;
    zip_t* z = zip_open(plik.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    for (const auto& [nazwa, dane] : wpisy) {
        auto* kopia = new std::string(dane);
        zip_source_t* src = zip_source_buffer(z, kopia->data(), kopia->size(), 0);
        zip_file_add(z, nazwa.c_str(), src, ZIP_FL_OVERWRITE);
        zip_close(z);
        delete kopia;
        z = zip_open(plik.c_str(), 0, &blad);
    }
    zip_close(z);
    return plik;
}

TEST_F(WermatMgrServiceTest, ZippedEstimateIsReadOnlyWhenItHoldsOneValidEstimate) {
    TWermat2 k;
    k.Grupy().DodajNowa()->setNazwa("Z archiwum");
    k.ZapiszDoPliku(tmp / "src.lur");
    TMemoryStream s;
    s.LoadFromFile(tmp / "src.lur");
    const std::string bajty(s.Memory(), static_cast<std::size_t>(s.Size()));

    TWermatMgr mgr;
    mgr.OtworzZPliku(Zip(tmp, {{"../katalog/ABC12345.LUR", bajty}}));
    EXPECT_TRUE(mgr.ZPliku());
    EXPECT_EQ(Grup(mgr), 1);
    mgr.Zamknij();

    struct Case {
        std::vector<std::pair<std::string, std::string>> wpisy;
        std::string nazwa;
    } cases[] = {
        {{{"ABC12345.LUR", bajty}, {"ABC12346.LUR", bajty}}, "ABC12345.LUR"},
        {{{"opis.txt", bajty}}, "opis.txt"},
        {{{"ABC.LUR", bajty}}, "ABC.LUR"},
    };
    for (const Case& c : cases) {
        try {
            mgr.OtworzZPliku(Zip(tmp, c.wpisy));
            FAIL() << c.nazwa;
        } catch (const EWermatMgr& e) {
            EXPECT_EQ(e.Message(), "Nieprawidłowa zawartość pliku .luz\r"_cp + c.nazwa);
        }
        EXPECT_FALSE(mgr.JestWermat());
    }
    // The cap on the unpacked size.
    std::string nazwa;
    EXPECT_THROW(RozpakujPlikLuz(Zip(tmp, {{"ABC12345.LUR", bajty}}), nazwa, 10), EWermatMgr);
}

}  // namespace
}  // namespace lurax
