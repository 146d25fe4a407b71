#include "XRoad.h"

#include "support/SkalaLimitow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lurax::test {

namespace {

QString Program(const char* nazwa) { return QStandardPaths::findExecutable(QString::fromLatin1(nazwa)); }

void Spij(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// Ends a process started in its own session: politely, then for good.
void Zakoncz(std::unique_ptr<QProcess>& p, int grzecznieMs) {
    if (!p) return;
    if (p->state() != QProcess::NotRunning) {
        ::kill(-static_cast<pid_t>(p->processId()), SIGTERM);
        if (!p->waitForFinished(grzecznieMs)) {
            ::kill(-static_cast<pid_t>(p->processId()), SIGKILL);
            p->waitForFinished(3000);
        }
    }
    p.reset();
}

// The output goes to `wyjscie` (none: dropped): nobody reads a pipe while the test waits.
std::unique_ptr<QProcess> Uruchom(const QString& program, const QStringList& argumenty, const QProcessEnvironment& env,
                                  const std::string& wyjscie = {}) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(wyjscie.empty() ? QProcess::nullDevice() : QString::fromStdString(wyjscie));
    p->setChildProcessModifier([] { ::setsid(); });
    p->start(program, argumenty);
    return p;
}

}  // namespace

std::string TXRoad::Brakuje() {
    std::string b;
    for (const char* p : {"Xvfb", "openbox", "xdotool", "setxkbmap"})
        if (Program(p).isEmpty()) b += std::string(b.empty() ? "" : ", ") + p;
    return b.empty() ? b : "X-level runs need " + b + " (scripts/install-deps installs them)";
}

namespace {

// The service of a test stops by itself after a minute without requests (so that one a killed
// test leaves behind goes too); a window typed into field by field, as a person does, goes
// longer than that without a request, and the service must still be there when it is accepted.
std::vector<std::string> ZCzasemBezczynnosci(std::vector<std::string> argumenty) {
    argumenty.insert(argumenty.begin(), {"--idle-timeout", "900"});
    return argumenty;
}

}  // namespace

TXRoad::TXRoad(std::vector<std::string> argumentySerwisu) : service(ZCzasemBezczynnosci(std::move(argumentySerwisu))) {
    for (const char* d : {"run", "home", "config", "state", "data", "cache"}) mkdir((home / d).c_str(), 0700);
}

TXRoad::~TXRoad() {
    Zakoncz(program_, 8000);
    Zakoncz(wm_, 2000);
    Zakoncz(x_, 2000);
}

bool TXRoad::UruchomX(bool menedzerOkien) {
    // A display number of our own: the first whose socket and lock are free and whose server
    // stays up (another run may take the same number a moment earlier).
    for (int n = 90 + getpid() % 300, proby = 0; proby < 20; ++n, ++proby) {
        const std::string gniazdo = "/tmp/.X11-unix/X" + std::to_string(n);
        if (std::filesystem::exists(gniazdo) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            continue;
        display_ = ":" + std::to_string(n);
        // No autorepeat: on a loaded machine xdotool's release may come later than the repeat
        // delay, and the server would add presses of its own (a menu's letter then also
        // reached the window behind the menu).
        x_ = Uruchom(
            Program("Xvfb"),
            {QString::fromStdString(display_), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset", "-r"},
            QProcessEnvironment::systemEnvironment(), home / "xvfb.err");
        x_->waitForStarted(5000);
        QElapsedTimer t;
        t.start();
        // Waiting for its end lets the process object see an early exit.
        while (!std::filesystem::exists(gniazdo) && !x_->waitForFinished(50) && t.elapsed() < 10000) {}
        if (std::filesystem::exists(gniazdo) && x_->state() == QProcess::Running) break;
        Zakoncz(x_, 1000);
    }
    if (!x_) {
        std::ifstream in(home / "xvfb.err");
        blad_ = "no free X display for Xvfb: " +
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    env.insert("HOME", QString::fromStdString(home / "home"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    if (!menedzerOkien) return UkladPolski(env);
    wm_ = Uruchom(Program("openbox"), {"--sm-disable"}, env);
    // The window manager is up when it owns the screen's manager selection; xdotool can tell
    // once it reports a desktop.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(Program("xdotool"), {"get_num_desktops"});
        q.waitForFinished(3000);
        if (q.exitCode() == 0 && !q.readAllStandardOutput().trimmed().isEmpty()) return UkladPolski(env);
        Spij(100);
    }
    blad_ = "openbox did not start";
    return false;
}

// The keyboard of a Polish estimator: the Polish letters on AltGr. Without them on the
// keyboard xdotool lends a spare key to each letter in turn and the program, reading the
// changed key map after the key came, gets a letter too few or the wrong case.
bool TXRoad::UkladPolski(const QProcessEnvironment& env) {
    QProcess q;
    q.setProcessEnvironment(env);
    q.start(Program("setxkbmap"), {"pl"});
    q.waitForFinished(10000);
    if (q.exitStatus() == QProcess::NormalExit && q.exitCode() == 0) return true;
    blad_ = "setxkbmap pl failed: " + q.readAllStandardError().toStdString();
    return false;
}

bool TXRoad::UruchomProgram() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", QString::fromStdString(home / "home"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home / "run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
    env.insert("XDG_CACHE_HOME", QString::fromStdString(home / "cache"));
    env.insert("LURAX_SONDA", QString::fromStdString(home / "sonda"));
    // A synchronised call from a thread the main thread is blocked on ends the program with
    // the reason, instead of a hang.
    env.insert("LURAX_KONTROLA_WATKOW", "1");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("http_proxy");
    env.remove("https_proxy");
    program_ = Uruchom(LURAX_EXE, {QString::fromStdString("url=" + service.Url())}, env, home / "lurax.err");
    if (!program_->waitForStarted(5000)) {
        blad_ = "the program did not start";
        return false;
    }
    QElapsedTimer t;
    t.start();
    ostatniaOdpowiedzMs_ = -1;
    przerwany_ = false;
    while (t.elapsed() < 20000 * kSkalaLimitow) {
        if (!Sonda("fokus", 1000).empty()) return true;
        if (program_->state() == QProcess::NotRunning) break;
        Spij(100);
    }
    blad_ = "the program's probe did not answer: " + StderrProgramu();
    return false;
}

int TXRoad::CzekajNaKoniec(int limitMs) {
    ostatniaOdpowiedzMs_ = -1;  // an ending program stops answering
    if (!program_) return -1;
    if (!program_->waitForFinished(limitMs * kSkalaLimitow)) {
        Zakoncz(program_, 1000);
        return -1;
    }
    const int kod = program_->exitStatus() == QProcess::NormalExit ? program_->exitCode() : -1;
    return kod;
}

int TXRoad::Zatrzymaj(int limitMs) {
    if (!program_ || program_->state() == QProcess::NotRunning) return -1;
    ::kill(static_cast<pid_t>(program_->processId()), SIGTERM);
    return CzekajNaKoniec(limitMs);
}

void TXRoad::Zabij() {
    ostatniaOdpowiedzMs_ = -1;
    if (!program_ || program_->state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(program_->processId()), SIGKILL);
    program_->waitForFinished(5000);
}

void TXRoad::Sygnal(int sygnal) {
    ostatniaOdpowiedzMs_ = -1;
    if (!program_ || program_->state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(program_->processId()), sygnal);
    program_->waitForFinished(10000);
}

std::string TXRoad::StderrProgramu() {
    std::ifstream in(home / "lurax.err");
    std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's error reports (where an exception came from) beside it.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(home.Path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string nazwa = it->path().filename().string();
        if (nazwa.rfind("errlog", 0) != 0) continue;
        std::ifstream r(it->path());
        t += "\n" + it->path().string() + ":\n" +
             std::string((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
    }
    return t;
}

// xdotool reads the text it types in the locale's encoding: UTF-8 whatever the test's is.
QProcessEnvironment TXRoad::SrodowiskoXdotool() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    env.insert("LC_ALL", "C.UTF-8");
    return env;
}

// Input sent while the program waits for the service would be dropped by the wait: the
// driver waits as a person waits for the hourglass (the probe answers during a wait).
void TXRoad::PoCzekaniu() {
    BezBledu();
    QElapsedTimer t;
    t.start();
    while (Sonda("czeka", 2000) == "tak\n" && t.elapsed() < 20000) Spij(50);
}

void TXRoad::Klawisze(const std::vector<std::string>& klawisze) {
    PoCzekaniu();
    QStringList arg{"key", "--clearmodifiers", "--delay", "80"};
    for (const std::string& k : klawisze) arg << QString::fromStdString(k);
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"), arg);
    q.waitForFinished(20000);
    // The program takes a key's work before the next step looks.
    Spij(150);
}

void TXRoad::Klik(int x, int y, int przycisk) {
    PoCzekaniu();
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"),
            {"mousemove", QString::number(x), QString::number(y), "click", QString::number(przycisk)});
    q.waitForFinished(10000);
    Spij(150);
}

void TXRoad::KlikZShiftem(int x, int y) {
    PoCzekaniu();
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"),
            {"mousemove", QString::number(x), QString::number(y), "keydown", "shift", "click", "1", "keyup", "shift"});
    q.waitForFinished(10000);
    Spij(150);
}

void TXRoad::Wskaz(int x, int y) {
    PoCzekaniu();
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"), {"mousemove", QString::number(x), QString::number(y)});
    q.waitForFinished(10000);
    Spij(150);
}

std::string TXRoad::NarzedzieX(const std::string& program, const std::vector<std::string>& argumenty) {
    const QString sciezka = Program(program.c_str());
    if (sciezka.isEmpty()) return {};
    QStringList a;
    for (const std::string& s : argumenty) a << QString::fromStdString(s);
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(sciezka, a);
    q.waitForFinished(10000);
    return q.readAllStandardOutput().toStdString();
}

::testing::AssertionResult TXRoad::KliknijPanel(const std::string& pozycja) {
    const std::string m = Sonda("miejsce " + pozycja);
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(m.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
        return ::testing::AssertionFailure() << "the start panel shows no " << pozycja << ": " << m;
    Klik(x + w / 2, y + h / 2);
    return ::testing::AssertionSuccess();
}

void TXRoad::Pisz(const std::string& tekst) {
    PoCzekaniu();
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"), {"type", "--clearmodifiers", "--delay", "40", "--", QString::fromStdString(tekst)});
    q.waitForFinished(60000);
    Spij(150);
}

void TXRoad::KlawiszeOdRazu(const std::vector<std::string>& klawisze, int odstepMs) {
    QStringList arg{"key", "--clearmodifiers", "--delay", QString::number(odstepMs)};
    for (const std::string& k : klawisze) arg << QString::fromStdString(k);
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"), arg);
    q.waitForFinished(20000);
}

void TXRoad::KlawiszeNaRaz(const std::vector<std::string>& klawisze) {
    if (!program_ || program_->state() == QProcess::NotRunning) return;
    const auto pid = static_cast<pid_t>(program_->processId());
    ::kill(pid, SIGSTOP);
    KlawiszeOdRazu(klawisze, 0);
    // The X server has them queued for the program once xdotool has ended; a moment more for
    // the last of them to be written out to it.
    QThread::msleep(200);
    ::kill(pid, SIGCONT);
}

void TXRoad::PiszOdRazu(const std::string& tekst, int odstepMs) {
    QProcess q;
    q.setProcessEnvironment(SrodowiskoXdotool());
    q.start(Program("xdotool"),
            {"type", "--clearmodifiers", "--delay", QString::number(odstepMs), "--", QString::fromStdString(tekst)});
    q.waitForFinished(60000);
}

namespace {

std::int64_t TerazMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every thread's stack of the process, as gdb sees it.
std::string Stosy(qint64 pid) {
    if (Program("gdb").isEmpty()) return "(gdb is missing: no stacks)";
    QProcess g;
    g.start(Program("gdb"), {"-batch", "-p", QString::number(pid), "-ex", "thread apply all bt"});
    if (!g.waitForFinished(60000)) g.kill();
    return g.readAllStandardOutput().toStdString() + g.readAllStandardError().toStdString();
}

// Titles of the program-fault windows (the error dialog and the last-resort box).
bool OknoBledu(const std::string& odpowiedz) {
    return odpowiedz.find("BŁĄD w programie") != std::string::npos ||
           odpowiedz.find("Błąd w programie") != std::string::npos;
}

}  // namespace

void TXRoad::Przerwij(const std::string& powod) {
    przerwany_ = true;
    std::string stosy;
    if (program_ && program_->state() == QProcess::Running) stosy = Stosy(program_->processId());
    // A service that has ended (its own idle stop, a crash) shows as a zombie ("Z") until the
    // test stops it: the program's connection errors then come from the test, not the program.
    std::ifstream st("/proc/" + std::to_string(service.Pid()) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(st)), std::istreambuf_iterator<char>());
    const std::size_t nawias = stat.rfind(')');
    const bool serwisSkonczyl = nawias == std::string::npos || stat.compare(nawias, 3, ") Z") == 0;
    ADD_FAILURE() << powod << "\nevery thread's stack:\n"
                  << stosy << "\nprogram's stderr:\n"
                  << StderrProgramu() << (serwisSkonczyl ? "\nthe service has ended" : "");
    Zabij();
    throw TZawieszony(powod);
}

void TXRoad::BezBledu() {
    if (przerwany_ || ostatniaOdpowiedzMs_ < 0) return;
    const std::string okna = Sonda("modal") + Sonda("okna");
    if (OknoBledu(okna)) {
        Zrzut("program-fault");
        Przerwij("a program-fault window is open: " + okna);
    }
}

std::string TXRoad::Sonda(const std::string& prosba, int limitMs) {
    if (przerwany_) return {};
    std::string odp = SondaRaz(prosba, limitMs);
    const std::int64_t teraz = TerazMs();
    if (!odp.empty()) {
        ostatniaOdpowiedzMs_ = teraz;
        return odp;
    }
    const bool dziala = program_ && program_->state() == QProcess::Running;
    if (dziala && ostatniaOdpowiedzMs_ >= 0 && teraz - ostatniaOdpowiedzMs_ >= 15000 * kSkalaLimitow) {
        // One more look with the whole limit: a probe that merely came late is no hang.
        odp = SondaRaz("fokus", 5000);
        if (!odp.empty()) {
            ostatniaOdpowiedzMs_ = TerazMs();
            return SondaRaz(prosba, limitMs);
        }
        Przerwij("the program stopped answering its window probe for " +
                 std::to_string((teraz - ostatniaOdpowiedzMs_) / 1000) + " s (\"" + prosba + "\")");
    }
    return odp;
}

std::string TXRoad::SondaRaz(const std::string& prosba, int limitMs) {
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(home / "sonda"));
    if (!s.waitForConnected(limitMs)) return {};
    s.write(QByteArray::fromStdString(prosba + "\n"));
    s.flush();
    QByteArray odp;
    QElapsedTimer t;
    t.start();
    // The answer ends with an empty line.
    while (!odp.endsWith("\n\n") && t.elapsed() < limitMs) {
        if (s.waitForReadyRead(100)) odp += s.readAll();
        if (s.state() != QLocalSocket::ConnectedState) break;
    }
    if (!odp.endsWith("\n\n")) return {};
    odp.chop(1);
    return odp.toStdString();
}

::testing::AssertionResult TXRoad::FokusW(const std::string& okno, const std::string& nazwa, int limitMs) {
    QElapsedTimer t;
    t.start();
    std::string f;
    ++krok_;
    do {
        BezBledu();
        f = Fokus();
        const std::size_t a = f.find('|'), b = f.find('|', a + 1), c = f.find('|', b + 1);
        if (a != std::string::npos && c != std::string::npos) {
            const std::string w = f.substr(0, a), klasa = f.substr(a + 1, b - a - 1), n = f.substr(b + 1, c - b - 1);
            if (w == okno && (nazwa == "*" || n == nazwa || klasa == nazwa)) return ::testing::AssertionSuccess();
        }
        Spij(100);
    } while (t.elapsed() < limitMs * kSkalaLimitow);
    return ::testing::AssertionFailure() << "step " << krok_ << ": the keyboard should be in " << okno << "/" << nazwa
                                         << ", it is in " << f;
}

::testing::AssertionResult TXRoad::CzekajNa(const std::string& prosba, const std::string& fragment, int limitMs) {
    QElapsedTimer t;
    t.start();
    std::string odp;
    do {
        odp = Sonda(prosba);
        if (!OknoBledu(fragment)) BezBledu();
        if (odp.find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
        Spij(100);
    } while (t.elapsed() < limitMs * kSkalaLimitow);
    return ::testing::AssertionFailure() << "\"" << prosba << "\" should show \"" << fragment
                                         << "\", it shows: " << odp;
}

::testing::AssertionResult TXRoad::Menu(const std::string& klawisz) {
    for (int i = 0; i < 4; ++i) {
        Klawisz(klawisz);
        // Pressed again only after a long wait: a second press behind a first that is merely
        // late picks the menu's item of that letter, and the item's own key then goes to
        // the window (seen on a loaded machine: the assistant and the price levels both open).
        if (!CzekajNa("modal", "QMenu", 15000)) continue;
        // A press that came late through a loaded X server may be followed by the next one,
        // which closes the menu the first opened (the item's letter would then go to the
        // window): the menu must still be open a moment later.
        Spij(500);
        if (CzekajNa("modal", "QMenu", 100)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << klawisz << " opened no menu; the keyboard is in " << Fokus();
}

void TXRoad::Zrzut(const std::string& nazwa) {
    const char* d = std::getenv("LURAX_SHOTS_DIR");
    const QString katalog = QString::fromUtf8(d && *d ? d : LURAX_SHOTS_DEFAULT);
    QDir().mkpath(katalog);
    Sonda("zrzut " + (katalog + "/" + QString::fromStdString(nazwa) + ".png").toStdString());
}

}  // namespace lurax::test
