#include "shell/ProgramStart.h"
#include "shell/SondaOkien.h"

#include "shell/uMainAsystent.h"

#include "core/CallStack.h"
#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "ui/platform/QtCoreServices.h"
#include "platform/CodePage.h"
#include "ui/vcl/VclText.h"
#include "platform/PrivateTemp.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/qt/DrukQt.h"
#include "shell/uMain.h"
#include "shell/uMainFormMenu.h"
#include "shell/uMainMenu.h"
#include "shell/uUstawKoszt.h"
#include "ui/okienko.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/LurApplication.h"
#include "shell/RejestracjaOkien.h"
#include "shell/SingleInstance.h"
#include "shell/Skojarzenia.h"
#include "shell/uMainInit.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTranslator>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace lurax {

namespace {

bool NothingToSee() {
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// Qt's own dialogs (the colour chooser of a comment, of the palette, of the page editor) speak
// Polish as the rest of the program does. Without Qt's translations on the machine they stay
// in English, which is no reason not to start.
void TlumaczenieQt() {
    auto t = std::make_unique<QTranslator>(qApp);
    if (!t->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(t.release());
}

// A signal that asks the program to stop ends the message loop, so the slot is given back
// as after a normal close. The handler only writes a byte; the loop does the rest.
int gSignalPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const char b = 1;
    [[maybe_unused]] auto n = write(gSignalPipe[1], &b, 1);
}

void CatchStopSignals(QObject* owner) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [owner, notifier] {
        // One stop only: the byte is taken and the notifier quiet, or it would fire again in
        // every wait of the close (a save to the store), closing the window inside its own
        // close and quitting the loop under the save, which then aborts and keeps the lock.
        notifier->setEnabled(false);
        char b[16];
        [[maybe_unused]] auto n = read(gSignalPipe[0], b, sizeof b);
        // A request to stop closes the main window without its question, then the loop.
        if (auto* main = dynamic_cast<TMainForm*>(owner)) {
            main->SetClosing(true);
            main->close();
        }
        QApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// Numbers and dates never follow the system locale: the program's formats are fixed
// (FormatSettings.h), and the C library must not read "," where we write it. The
// application object sets the locale from the environment, so this runs after it.
void FixFormats() {
    std::setlocale(LC_NUMERIC, "C");
    std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(getpid()));
}

// Runs at the end however the loop ended.
struct Cleanup {
    ~Cleanup() {
        if (ZamknijKlientaUslugi) ZamknijKlientaUslugi();
        // The current folder must leave the slot before the slot is deleted.
        if (KatalogExe.empty() || chdir(KatalogExe.c_str()) != 0) [[maybe_unused]]
            const int r = chdir("/");
        ZwolnijKatalogi();
    }
};

int RunMainWindow() {
    Cleanup cleanup;
    // Every question of the program is one of the program's boxes from now on.
    TOkienkoPrompter prompter;
    SetPrompter(&prompter);
    struct PrompterOff {
        ~PrompterOff() { SetPrompter(nullptr); }
    } prompterOff;
    // The error dialog outlives the main window, so errors of its last steps are reported.
    const std::unique_ptr<TErrorDlg> errorDlg(TErrorDlg::Create());

    std::unique_ptr<TMainForm> window;
    try {
        window = std::make_unique<TMainForm>();
    } catch (const EBladUruchomienia& e) {
        BladUruchomienia(e.Message());
    }
    TMainForm* main = window.get();
    // Windows are registered before anything asks the factory what exists.
    RejestrujOkna();
    // The menu first: its rules are the ones the start-up steps switch.
    TMainMenu& menu = PodlaczMenu(*main);
    // The start-up steps run from the start message, once the window is on the screen;
    // their last one opens the file given on the command line.
    TStart& start = PodlaczStart(*main);
    PodlaczMenuDoStartu(start, menu);
    PodlaczKolory(*main, start);
    // The start panel stands in for the progress window of the start-up steps.
    TMainFormMenu* panel = PodlaczPanelStartowy(*main, menu, start);
    // F1, the help buttons, "Pomoc" and "Szkółka" open the assistant.
    PodlaczAsystenta(*main, menu, panel);
    TSingleInstance handoff;
    handoff.OnOtworzPlik = [main](const QString& file) {
        std::fprintf(stderr, "lurax: file handed over: %s\n", file.toUtf8().constData());
        main->OtworzPlik(file);
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
    };
    // Stop signals are caught before the copy shows itself to others through its socket:
    // whoever sees the socket may already ask it to stop.
    CatchStopSignals(main);
    QString why;
    if (!handoff.Start(QString::fromStdString(KatalogTmp + kNazwaGniazda), &why))
        std::fprintf(stderr, "lurax: files cannot be handed to this copy: %s\n", why.toUtf8().constData());
    // The program shows in the user's application menu from its first start on.
    WpiszDoMenuPulpitu(MiejscaSkojarzen());
    // The archive of estimates is a lasting folder the archive window shows from the start.
    if (std::error_code ec; !std::filesystem::create_directories(KatalogDanychArchiwum(), ec) && ec)
        std::fprintf(stderr, "lurax: the archive folder cannot be made: %s\n", ec.message().c_str());
    // Only the tests that drive the program through the X server ask for it.
    const std::unique_ptr<TSondaOkien> sonda = TSondaOkien::ZeSrodowiska(main);
    main->Pokaz();
    const int rc = QApplication::exec();
    window.reset();
    return rc;
}

}  // namespace

std::unique_ptr<QMessageBox> OknoBleduUruchomienia(const std::string& text) {
    return std::make_unique<QMessageBox>(QMessageBox::Critical, ToQLinie("Błąd przy uruchamianiu programu !"_cp),
                                         ToQLinie(text), QMessageBox::Ok);
}

void PokazBladUruchomienia(const std::string& text) {
    std::fprintf(stderr, "%s\n%s\n", ToQLinie("Błąd przy uruchamianiu programu !"_cp).toUtf8().constData(),
                 ToQLinie(text).toUtf8().constData());
    if (!qApp || NothingToSee()) return;
    OknoBleduUruchomienia(text)->exec();
}

void BladUruchomienia(const std::string& text) {
    PokazBladUruchomienia(text);
    // A slot already taken is given back; the process then ends at once, without running
    // destructors under a live application object.
    UsunKatalogTmp();
    std::fflush(nullptr);
    std::_Exit(1);
}

bool EkranWystarczajacy() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().width() >= kMinSzerokoscEkranu;
}

int UruchomProgram(int argc, char** argv) {
    // A fault (a bad address, a division by zero) leaves where it came from on the standard
    // error before the process ends, as an exception's report does.
    InstallFaultHandler();
    UstawParametry(argc, argv);
    KatalogExe = FolderPlikuProgramu();
    LurApplication::PrepareEnvironment();
    LurApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lurax"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kTytulAplikacji));
    LurApplication::ApplyLook();
    TlumaczenieQt();
    FixFormats();
    InstallQtCoreServices();
    // Printouts measure their texts with the fonts they are drawn with.
    InstalujDrukQt();
    InstalujFabrykeWydrukow();
    struct Uninstall {
        ~Uninstall() { UninstallQtCoreServices(); }
    } uninstall;

    // A copy that hands its file over takes no slot at all.
    const std::string file = ParametryStartu().Otworz;
    // A file that is not there is named at once: neither a running copy nor a new one could
    // open it, and a second whole program would only fail on something else.
    if (std::error_code ec; !file.empty() && !std::filesystem::is_regular_file(file, ec))
        BladUruchomienia("Nie znaleziono pliku:\r\""_cp + FromUtf8(file) + "\" !");
    // Nor can a file of another kind be opened, by this copy or a running one.
    if (!file.empty() && !MaRozszerzenieProgramu(file))
        BladUruchomienia("Nie można otworzyć pliku:\r\""_cp + FromUtf8(file) + "\" !");
    if (!file.empty() && PrzekazDoUruchomionej(platform::PrivateTempBase(), file)) return 0;

    if (!EkranWystarczajacy())
        BladUruchomienia("Program wymaga większej rozdzielczości ekranu\r(przynajmniej 800 na 600 pikseli) !"_cp);
    try {
        UstawKatalogi();
    } catch (const EBladUruchomienia& e) {
        BladUruchomienia(e.Message());
    }
    return RunMainWindow();
}

}  // namespace lurax
