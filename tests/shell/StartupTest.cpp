// The start-up steps run by the start message, with fakes of the online client, the
// settings file on the server, the data sets and the progress: the order of the steps, the
// progress, the failures that end the program and the closing part.
#include "shell/uMainInit.h"
#include "catalogs/zbiory.h"
#include "core/DBProgress.h"
#include "ui/dbProgress.h"

#include "catalogs/zbWlasne.h"

#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "net/net_Errors.h"
#include "shell/uMain.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/FormMessages.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lurax {
namespace {

using namespace std::string_literals;

using Log = std::vector<std::string>;

// Writes the calls whose order matters into the log shared with the other fakes, so a single
// comparison covers the order across the client, the data sets and the progress.
class FakeKlient final : public IKlientStartu {
public:
    explicit FakeKlient(Log& log) : log_(log) {}
    std::string DomyslnyAdres() override { return "http://127.0.0.1:8080/"; }
    void UstawAdres(const std::string& url) override { log_.push_back("adres " + url); }
    void UstawProxy(const TNetProxy& p) override { log_.push_back("proxy " + p.host); }
    // The counter makes each call's text different: "opis 1" on the first read, "opis 2" after a
    // retry, so a test can tell a fresh read from a kept one.
    std::string OpisPolaczenia() override { return "opis " + std::to_string(++opisy); }
    // Takes the front outcome off the queue before running it, so an outcome that throws is used
    // up as well. With one throwing entry the first attempt fails and the second finds the queue
    // empty and succeeds.
    bool Polacz(bool reconnect) override {
        log_.push_back(reconnect ? "reconnect" : "connect");
        if (polaczenia.empty()) return true;
        auto p = std::move(polaczenia.front());
        polaczenia.erase(polaczenia.begin());
        return p();
    }
    std::string OstatniBlad() override { return "Niepoprawny numer wersji programu Lurax"; }
    bool SprawdzBazeDanych(const std::string& sql) override {
        log_.push_back("baza " + sql);
        return true;
    }
    void StartPrefetch() override { log_.push_back("prefetch"); }
    bool Logowanie(QWidget*) override {
        log_.push_back("login");
        return zalogowany;
    }
    // The text is logged because the dialog is the one place where a socket failure is reported;
    // proxyOk then stands for the user confirming or closing it.
    bool DialogProxy(QWidget*, const std::string& blad) override {
        log_.push_back("dialog proxy: " + blad);
        return proxyOk;
    }
    std::string Uzytkownik() override { return "jan"; }
    std::string AdresKomputera() override { return "10.0.0.5"; }

    std::vector<std::function<bool()>> polaczenia;  // each attempt's outcome, then success
    bool zalogowany = true, proxyOk = true;
    int opisy = 0;

private:
    Log& log_;
};

// An empty optional stands for a server that keeps no settings file; uploads are dropped.
class FakePlik final : public IPlikUstawienSerwera {
public:
    std::optional<std::string> Pobierz() override { return plik; }
    void Wyslij(const std::string&) override {}
    std::optional<std::string> plik;
};

class FakeZbiory final : public IZbioryStartu {
public:
    // Takes the fixture's pointer by reference, because this fake is built while main is still
    // null and Start puts a new window there later. A copy of the pointer would stay null.
    explicit FakeZbiory(Log& log, TMainForm*& main) : log_(log), main_(main) {}
    std::vector<std::string> Otwierane() override { return {"TZbKart", "TZbMater", "TZbSprzet"}; }
    std::vector<std::string> Czytane() override { return {"TZbWyk", "TZbCpv"}; }
    void Otworz(const std::string& z) override { Zapisz("otworz " + z); }
    void Przeczytaj(const std::string& z) override { Zapisz("czytaj " + z); }

private:
    // Adds the suffix from the state at the moment of the call, so the log itself shows that a
    // data set was touched only after the settings were complete. It reads through main_, so a
    // window must exist by then.
    void Zapisz(const std::string& what) {
        log_.push_back(what + (main_->StartupComplete ? " (ustawienia gotowe)" : ""));
    }
    Log& log_;
    TMainForm*& main_;
};

class FakePostep final : public IPostepStartu {
public:
    explicit FakePostep(Log& log) : log_(log) {}
    void Dlugosc(int kroki) override { dlugosc = kroki; }
    void Krok(const std::string& napis) override { log_.push_back("krok " + napis); }
    // Adds up over the fixture's whole life and is not reset by Start, so tests read the position
    // after a single start.
    void Postep(int kroki) override { pozycja += kroki; }
    void Koniec() override { log_.push_back("koniec postepu"); }
    int dlugosc = 0, pozycja = 0;

private:
    Log& log_;
};

// Each test gets its own fakes, folders and prompter. What the code under test keeps globally
// (folders, parameters, key state, environment) is set in SetUp and undone in TearDown.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the folders are worked out, so that whatever is looked up through these
        // variables lands in temporary folders and not in those of the person running the tests.
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
        KatalogExe = exe.Path() + "/";
        UstawParametry({}, exe.Path());
        UstawKatalogi();
        errorDlg.reset(TErrorDlg::Create());
        // Reads ctrlShift at each query, so a test can still change it after SetUp; every modifier
        // key gets the same answer.
        SetKeyStateProvider([this](ModifierKey) { return ctrlShift; });
    }
    void TearDown() override {
        // Deleting null does nothing, so a test that deletes the window itself must also set main
        // to null, or it would be deleted twice here.
        delete main;
        errorDlg.reset();
        ZwolnijKatalogi();
        // The installed function holds this fixture's address and must not outlive it.
        SetKeyStateProvider({});
        // Drops the parameters a test has set, such as "otworz=", which the next test would
        // otherwise inherit.
        UstawParametry({}, exe.Path());
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
    }

    // Makes the main window with the fakes and runs its start message.
    void Start(int code = 0) {
        // Overwrites the pointer without deleting the old window, so a test that starts again has
        // to delete main first.
        main = new TMainForm(QRect(0, 0, 1280, 1000), QSize(1280, 1024));
        start = std::make_unique<TStart>(*main);
        start->Klient = &klient;
        start->PlikSerwera = &plik;
        start->Zbiory = &zbiory;
        start->Postep = &postep;
        // This and the next function read the fixture's members when called, so a test changes the
        // disk space or the fonts simply by assigning them before Start.
        start->WolneMB = [this](const std::string&) { return wolneMB; };
        start->Czcionki = [this] { return czcionki; };
        start->OtworzStrone = [this](const std::string& url) {
            log.push_back("strona " + url);
            return true;
        };
        start->BladUruchomienia = [this](const std::string& text) { log.push_back("blad uruchomienia: " + text); };
        for (int i = 0; i < 5; ++i)
            start->CzytanieUstawien[i] = [this, i] {
                // Adds "(gotowe)" if the start is already marked complete. The expected log has
                // these entries without it, which proves that the flag rises only after the fifth
                // reader.
                log.push_back("ustawienia " + std::to_string(i + 1) + (main->StartupComplete ? " (gotowe)" : ""));
            };
        main->UstawMenu = [this](TMainForm&, bool disable) { menu = !disable; };
        main->OnStart = [this](TMainForm&, int c) { start->WMStart(c); };
        // Runs when the window exists and its handlers are wired, but before it is shown, so a
        // test can add handlers or stored settings that the start will meet.
        if (beforeStart) beforeStart(*main);
        main->show();
        // Delivers the start message at once, so the whole start has finished when this function
        // returns. For other codes the waiting message is removed and the step called directly;
        // left in the queue, it could run a full start on top.
        if (code == 0) QCoreApplication::sendPostedEvents(main);
        else {
            QCoreApplication::removePostedEvents(main, FormMsg::Start);  // the first start's message
            start->WMStart(code);
        }
    }

    bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Gives the first position, or -1 if the entry is missing. As -1 is below every real position,
    // "a before b" also holds when a is absent, so such a check needs another one that a was
    // logged.
    long Index(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : it - log.begin();
    }

    test::TempDir config, state, exe;
    test::ScriptedPrompter prompter;
    std::unique_ptr<TErrorDlg> errorDlg;
    Log log;
    // The fakes keep references to log, and zbiory also to main, so both are declared before them:
    // members are built in this order and destroyed in the reverse one.
    FakeKlient klient{log};
    FakePlik plik;
    TMainForm* main = nullptr;
    FakeZbiory zbiory{log, main};
    FakePostep postep{log};
    std::unique_ptr<TStart> start;
    double wolneMB = 1000;
    // Chosen so that no required face is missing; otherwise every start would add a message box
    // and upset the tests that count them.
    QStringList czcionki{"DejaVu Sans", "Liberation Serif", "Liberation Mono"};
    bool ctrlShift = false, menu = false;
    std::function<void(TMainForm&)> beforeStart;
};

TEST_F(StartupTest, FullStartRunsEveryStepInOrderAndEnablesTheMenus) {
    Start();
    // The whole log is compared, so an extra, missing or swapped step fails. The address arrives
    // without the final slash that DomyslnyAdres returns, and the proxy is set even when its host
    // is empty.
    const Log expected = {
        "krok Sprawdzanie systemu",
        "adres http://127.0.0.1:8080",
        "proxy ",
        "krok "s + "Sprawdzanie połączenia"_cp,
        "connect",
        "krok "s + "Sprawdzanie połączenia z bazą danych"_cp,
        "baza SELECT * FROM MATER ORDER BY MATER.INDE LIMIT 0,1",
        "prefetch",
        "krok Logowanie do programu",
        "login",
        "krok "s + "Pobieranie ustawień użytkownika"_cp,
        "krok "s + "Wczytywanie ustawień"_cp,
        "ustawienia 1",
        "ustawienia 2",
        "ustawienia 3",
        "ustawienia 4",
        "ustawienia 5",
        "krok "s + "Sprawdzanie zbiorów"_cp,
        "otworz TZbKart (ustawienia gotowe)",
        "otworz TZbMater (ustawienia gotowe)",
        "otworz TZbSprzet (ustawienia gotowe)",
        "czytaj TZbWyk (ustawienia gotowe)",
        "czytaj TZbCpv (ustawienia gotowe)",
        "krok "s + "Sprawdzanie kosztorysów"_cp,
        "koniec postepu",
    };
    EXPECT_EQ(log, expected);
    // The length is the fixed value for a full start, the same 54 that DlugoscStartu(0) gives. It
    // does not follow the number of data sets, so with the five fake ones the position stops at
    // 23.
    EXPECT_EQ(postep.dlugosc, 54);
    // 14 steps up to the settings, the identity, the data sets (one plus one each), the estimates.
    EXPECT_EQ(postep.pozycja, 14 + 1 + 1 + 5 + 2);
    EXPECT_EQ(start->Pozycja(), postep.pozycja);
    EXPECT_TRUE(main->StartupComplete);
    EXPECT_TRUE(main->CatalogsUsable);
    EXPECT_TRUE(menu);
    EXPECT_FALSE(main->Closing());
    EXPECT_TRUE(prompter.boxes.empty());
    // The connection's description is the report's second line; the login follows the header.
    ASSERT_GE(errorDlg->Log.Lines.size(), 2u);
    EXPECT_EQ(errorDlg->Log.Lines[1], "opis 1");
    EXPECT_NE(errorDlg->Log.Text().find("Login: jan"), std::string::npos);
    // The signed-in account's own catalogue folders are set right after the login.
    const std::string dane = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(KatalogCen, dane + "/lurax/jan/CEN/");
    EXPECT_EQ(KatalogNorm, dane + "/lurax/jan/KNR/");
    EXPECT_TRUE(std::filesystem::is_directory(KatalogCen));
    ZwolnijKatalogiWlasne();
}

TEST_F(StartupTest, DialogsStepInstallsTheProgressWindowAndDataSetErrorsAreMessages) {
    Start();
    EXPECT_NE(dynamic_cast<TDBProgressDlg*>(DBProgress()), nullptr);
    // The error is handed over directly, without a throw. The scripted prompter records the box,
    // so nothing waits for a user.
    ErrorDlgShow(nullptr, EZbioryBrak("Brak zbioru MATER"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "BŁĄD !"_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Brak zbioru MATER");
}

TEST_F(StartupTest, RefusedVersionEndsTheProgramWithTheConnectionMessage) {
    // Returning false is a refusal, unlike a thrown socket error: there is no proxy dialog and no
    // second attempt, and the text of OstatniBlad goes into the message.
    klient.polaczenia = {[] { return false; }};
    Start();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Brak połączenia z serwerem: Niepoprawny numer wersji programu Lurax"_cp);
    EXPECT_FALSE(Has("login"));
    EXPECT_TRUE(main->Closing());
    EXPECT_FALSE(main->StartupComplete);  // nothing is saved at the end
}

TEST_F(StartupTest, SocketErrorOpensTheProxyDialogAndTheRetrySucceeds) {
    // A single failing outcome: the first attempt throws, the queue is then empty and the attempt
    // after the proxy dialog succeeds.
    klient.polaczenia = {[]() -> bool { throw ENetSockError(111, "Connection refused"); }};
    Start();
    EXPECT_TRUE(Has("dialog proxy: "s + "Błąd komunikacji z serwerem!"_cp + "\r[111: Connection refused]"));
    EXPECT_LT(Index("connect"), Index("login"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "connect"), 2);  // a new start, not a reconnect
    EXPECT_EQ(errorDlg->Log.Lines[1], "opis 2");                  // the description read again
    EXPECT_TRUE(main->StartupComplete);
}

TEST_F(StartupTest, ClosedProxyDialogCancelledLoginOrClosingEndTheProgramSilently) {
    for (int przypadek = 0; przypadek < 3; ++przypadek) {
        SCOPED_TRACE(przypadek);
        // Has searches the whole log, so entries of the previous case would spoil the checks of
        // this one.
        log.clear();
        klient.polaczenia.clear();
        if (przypadek == 0) {
            klient.polaczenia = {[]() -> bool { throw ENetSockError(111, "Connection refused"); }};
            klient.proxyOk = false;
        } else if (przypadek == 1) {
            klient.proxyOk = true;
            klient.zalogowany = false;
        } else {
            // The user closes the main window while the login runs: the next step aborts.
            klient.zalogowany = true;
            beforeStart = [this](TMainForm&) {
                // Closing is set inside the connection attempt, which still reports success. The
                // start must therefore notice it by itself before the login, which is why this
                // case logs no "login". The hook stays installed, so this has to be the last case.
                klient.polaczenia = {[this] {
                    main->SetClosing(true);
                    return true;
                }};
            };
        }
        Start();
        EXPECT_TRUE(main->Closing());
        EXPECT_FALSE(main->StartupComplete);
        // Only the cancelled login gets as far as asking for one; the other two cases end earlier.
        EXPECT_EQ(Has("login"), przypadek == 1);
        EXPECT_FALSE(Has("krok "s + "Pobieranie ustawień użytkownika"_cp));
        EXPECT_TRUE(prompter.boxes.empty());
        delete main;
        main = nullptr;
    }
}

TEST_F(StartupTest, NewVersionOfferOpensItsPageAndOnlyARequiredOneEndsTheStart) {
    struct Case {
        const char* params;
        int answer;
        bool continues;
        // The page opens only on mrOk and only if the report names one. Whether the start goes on
        // depends on "force" alone: the third row answers OK and opens the page, yet the program
        // ends; the first cancels and still continues.
        bool page;
    } cases[] = {
        {"7.0.0NET,,Poprawki,https://example.org/nowa", mrAnuluj, true, false},
        {"7.0.0NET,,Poprawki,https://example.org/nowa", mrOk, true, true},
        {"7.0.0NET,force,,https://example.org/nowa", mrOk, false, true},
        {"7.0.0NET,force", mrAnuluj, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        log.clear();
        prompter.boxes.clear();
        prompter.answers = {c.answer};
        const std::string params = c.params;
        // Only the first attempt throws. If the offer is optional, the next one finds the queue
        // empty and succeeds, logged as "reconnect"; a required one leaves no second attempt.
        klient.polaczenia = {[params]() -> bool { throw ENetNewVersion("Nowa wersja", params); }};
        Start();
        ASSERT_FALSE(prompter.boxes.empty());
        const bool forced = params.find("force") != std::string::npos;
        EXPECT_EQ(prompter.boxes[0].caption,
                  (forced ? "WYMAGANA AKTUALIZACJA programu"s : "Dostępna jest aktualizacja programu"_cp) +
                      " - do wersji: 7.0.0NET");
        // Position 0 means that the text begins with this sentence, including its leading control
        // character.
        EXPECT_EQ(prompter.boxes[0].text.find("\vDostępna jest nowsza wersja programu e-LURAX!"_cp), 0u);
        // Only the two optional rows carry the text "Poprawki", so !forced also says whether it
        // should appear.
        EXPECT_EQ(prompter.boxes[0].text.find("\fPoprawki") != std::string::npos, !forced);
        EXPECT_EQ(Has("strona https://example.org/nowa"), c.page);
        EXPECT_EQ(Has("reconnect"), c.continues);  // the next attempt restores the session
        EXPECT_EQ(Has("login"), c.continues);
        EXPECT_EQ(main->Closing(), !c.continues);
        delete main;
        main = nullptr;
    }
}

TEST_F(StartupTest, SettingsFileFromTheServerReplacesTheLocalOne) {
    // The same object is used across both starts: the file from the server has to be loaded into
    // it, as pointers like this one are held elsewhere while the window changes.
    TMyIniFile* ini = Ustawienia();
    Start();  // the server keeps none: the local settings stay
    EXPECT_EQ(ini->FileName, KatalogTmp + "LUR2006.INI");
    delete main;
    main = nullptr;

    plik.plik = "[Instalacja]\r\nSymbKos1=4\r\n";
    Start();
    // The default given here is 3, so a result of 4 can only come from the server's file.
    EXPECT_EQ(IniReadInt(ini->Section("Instalacja"), "SymbKos1", 3), 4);
    // Opened in binary mode, so the comparison covers the line ends too: the file must hold
    // exactly the bytes received.
    std::ifstream in(KatalogTmp + "LUR2006.INI", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), *plik.plik);
}

TEST_F(StartupTest, CtrlShiftSkipsTheDataSets) {
    ctrlShift = true;
    Start();
    EXPECT_FALSE(Has("otworz TZbKart (ustawienia gotowe)"));
    EXPECT_TRUE(Has("krok "s + "Sprawdzanie kosztorysów"_cp));
    // The full start's 23 less the five steps of the single data sets, so 18; the one step that
    // belongs to the data sets as a whole is still counted.
    EXPECT_EQ(postep.pozycja, 14 + 1 + 1 + 2);
}

TEST_F(StartupTest, TooLittleDiskSpaceIsAFatalStartError) {
    // Below the 5 MB the program asks for, while the fixture's usual 1000 is well above it.
    wolneMB = 3;
    Start();
    ASSERT_FALSE(log.empty());
    // Being the last entry also shows that no later step was logged after the error, not even the
    // end of the progress.
    EXPECT_EQ(log.back(), "blad uruchomienia: "s + "Za mało miejsca na dysku "_cp + KatalogTmp + " (3MB) !\r" +
                              "Program wymaga co najmniej 5MB miejsca na pliki tymczasowe.");
    EXPECT_TRUE(main->Closing());
}

TEST_F(StartupTest, MissingFontsOnlyInform) {
    // This face stands in for none of the required ones, so all four are listed, in one box.
    czcionki = {"Noto Sans"};
    Start();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, mbPlain);
    EXPECT_NE(
        prompter.boxes[0].text.find(" - \"Times New Roman\"\r - \"Tahoma\"\r - \"Verdana\"\r - \"Lucida Console\"\r"),
        std::string::npos);
    EXPECT_TRUE(main->StartupComplete);

    // The faces that stand in for them here count as present.
    EXPECT_TRUE(BrakujaceCzcionki({"Liberation Serif", "Liberation Sans", "Liberation Mono"}).empty());
    // These two cover three of the four required names and leave only the serif face missing.
    EXPECT_EQ(BrakujaceCzcionki({"DejaVu Sans", "DejaVu Sans Mono"}), std::vector<std::string>{"Times New Roman"});
}

TEST_F(StartupTest, RestartCodesRunOnlyTheirPartsAndTheNoticesComeOncePerRun) {
    Start(2);  // after a restore: no system, connection, login or settings
    EXPECT_FALSE(Has("connect"));
    EXPECT_FALSE(Has("login"));
    EXPECT_EQ(postep.pozycja, 14 + 1);  // 14 at once, then the identity (catalogues unusable)
    EXPECT_FALSE(main->StartupComplete);

    // The closing part: the update notice, then "Nie przypominaj więcej" switches it off.
    main->CatalogsUsable = true;
    // The notice depends on this stored flag, so it is raised by hand before the closing part
    // runs.
    IniWriteBool(Ustawienia()->Section("Aktualizacja"), "BYLA_AKTUALIZACJA", true);
    prompter.answers = {mrExtra};
    start->WMStart(3);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "AKTUALIZACJA");
    // The default is true, so false proves that the flag was stored as cleared and is not just
    // absent.
    EXPECT_FALSE(IniReadBool(Ustawienia()->Section("Aktualizacja"), "BYLA_AKTUALIZACJA", true));
    // Raised again on purpose: the second pass must stay silent although the flag is set, so the
    // silence is not merely the effect of the flag cleared by the first notice.
    IniWriteBool(Ustawienia()->Section("Aktualizacja"), "BYLA_AKTUALIZACJA", true);
    start->WMStart(3);
    EXPECT_EQ(prompter.boxes.size(), 1u);

    // After a restore of archives (code 1) the catalogues stay usable and nothing runs.
    start->WMStart(1);
    EXPECT_TRUE(main->CatalogsUsable);
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

TEST_F(StartupTest, AnOlderPreviousVersionAsksForTheNewsOfThisOne) {
    int news = 0;
    beforeStart = [&](TMainForm& m) {
        // Written before the window is shown, so that the start already finds "1" as the previous
        // version.
        IniWriteStr(Ustawienia()->Section("ParametrySystemu"), "PoprzedniaWersja", "1");
        m.OnNowaWersja = [&](TMainForm&, int code) { news = code; };
    };
    Start();
    // Delivers what the start may have left queued for the window, so the handler has run by the
    // time news is checked. As news begins at 0, the -1 can only come from that handler.
    QCoreApplication::sendPostedEvents(main);
    EXPECT_EQ(news, -1);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(StartupTest, FileToOpenIsOpenedAfterTheSteps) {
    UstawParametry({"otworz=/tmp/ABC.lur"}, exe.Path());
    std::string opened;
    beforeStart = [&](TMainForm& m) {
        m.OnOtworzPlik = [&](TMainForm&, const QString& f) {
            opened = f.toStdString();
            // Checked inside the handler, at the moment of opening; after Start the log would hold
            // this entry in either order.
            EXPECT_TRUE(Has("koniec postepu"));
        };
    };
    Start();
    EXPECT_EQ(opened, "/tmp/ABC.lur");
}

TEST(StartupParts, VersionReportAndProgressLengths) {
    // The text has a comma of its own, so it cannot be cut at the next comma: it runs up to the
    // page address. The field after the address belongs to neither.
    const TOfertaWersji a =
        OfertaZRaportu(ENetNewVersion("x", "7.1NET,force,Opis, z przecinkiem,https://e.org/v,ABCDEF"));
    EXPECT_TRUE(a.wymagana);
    EXPECT_EQ(a.wersja, "7.1NET");
    EXPECT_EQ(a.tekst, "Opis, z przecinkiem");
    EXPECT_EQ(a.strona, "https://e.org/v");
    // Without an address the text runs to the end of the report, and an empty second field means
    // the version is not required.
    const TOfertaWersji b = OfertaZRaportu(ENetNewVersion("x", "7.1NET,,Tylko tekst"));
    EXPECT_FALSE(b.wymagana);
    EXPECT_EQ(b.tekst, "Tylko tekst");
    EXPECT_TRUE(b.strona.empty());
    // Indexed by the start mode, so the array needs one entry for each mode the loop visits, 0 to
    // 5.
    const int expected[] = {54, 25, 18, 27, 24, 23};
    for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(DlugoscStartu(mode), expected[mode]) << mode;
}

}  // namespace
}  // namespace lurax
