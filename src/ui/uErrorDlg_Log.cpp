// The error report without windows: its header, its lines and its files.
#include "ui/uErrorDlg.h"

#include "platform/XdgDirs.h"

#include "core/CallStack.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/StartUtils.h"
#include "platform/CodePage.h"
#include "platform/DiskInfo.h"

#include <QDateTime>
#include <QtGlobal>

#include <cxxabi.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace lurax {

namespace {

// The text is cut at 1023 bytes. The arguments go on as C variadic arguments, so a string must be
// passed as c_str() and each specifier must fit its type, %lld for a long long.
std::string Format(const char* fmt, auto... args) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

struct Pamiec {
    long long totalMB = 0, availMB = 0, swapTotalMB = 0, swapFreeMB = 0;
    int wolneProcent = 0;
};

// When sysinfo fails, the zeroed record is returned, so the report shows 0% and no memory instead
// of raising.
Pamiec CzytajPamiec() {
    Pamiec p;
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return p;
    // sysinfo counts in blocks of mem_unit bytes; a zero unit is taken as one byte.
    const unsigned long long unit = si.mem_unit ? si.mem_unit : 1;
    const unsigned long long total = si.totalram * unit;
    unsigned long long avail = si.freeram * unit;
    // What the system can hand out without swapping is a better figure than the free pages.
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) avail = kb * 1024;
        std::fclose(f);
    }
    p.totalMB = static_cast<long long>(total >> 20);
    p.availMB = static_cast<long long>(avail >> 20);
    p.swapTotalMB = static_cast<long long>((si.totalswap * unit) >> 20);
    p.swapFreeMB = static_cast<long long>((si.freeswap * unit) >> 20);
    // With 16000 in total and 4000 available, the load is 12000 * 100 / 16000 = 75 and the free
    // share 25. The min keeps the unsigned subtraction from wrapping, and a zero total counts as
    // no load.
    const int load = total ? static_cast<int>((total - std::min(avail, total)) * 100 / total) : 0;
    p.wolneProcent = 100 - load;
    return p;
}

std::string Teraz() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")).toStdString();
}

// Writes the text readable by its owner only; false on any failure.
bool ZapiszPrywatnie(const std::string& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to open applies only to a file it creates, so an existing file is narrowed
    // here before any text goes in.
    bool ok = ::fchmod(fd, 0600) == 0;
    // A write may take only part of the text; the next one goes on from `done`.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // close stands first in the condition so that the descriptor is released after a failed write
    // too.
    return ::close(fd) == 0 && ok;
}

// An empty path stays empty: a slash added to it would name the root folder.
std::string SciezkaZUkosnikiem(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

// ---- Figures

std::string MemoryStatusShort() {
    const Pamiec p = CzytajPamiec();
    return Format("%d%% (%lld+%lld)", p.wolneProcent, p.availMB, p.swapFreeMB);
}

std::string MemoryStatusLong() {
    const Pamiec p = CzytajPamiec();
    return Format("%lld+%lldMB (fiz+swap), wolne: %d%% (%lld+%lld)", p.totalMB + 1, p.swapTotalMB, p.wolneProcent,
                  p.availMB, p.swapFreeMB);
}

std::string MemoryLine() {
    std::uint64_t total = 0, avail = 0;
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    // A failed query leaves -1, which prints as "HDD: -1.00MB".
    const double free = platform::DiskSpace(cwd, total, avail) ? static_cast<double>(avail) / 1048576.0 : -1;
    return Format(" RAM: %s   HDD: %.2fMB", MemoryStatusShort().c_str(), free);
}

std::string DiskLine(const std::string& folder) {
    std::uint64_t total = 0, avail = 0;
    double size = -1, free = -1;
    if (platform::DiskSpace(folder, total, avail)) {
        size = static_cast<double>(total) / 1048576.0;
        free = static_cast<double>(avail) / 1048576.0;
    }
    return Format("\"%s\" - %.0fMB (%.2fMB wolne)", FromUtf8(folder).c_str(), size, free);
}

std::vector<std::string> ReportHeader() {
    const auto takNie = [](bool b) { return std::string(b ? "Tak" : "Nie"); };
    // An added line shifts the index of the lines below it, which matters to callers of SetLine
    // and Insert.
    return {
        "Wersja Luraxa: " + WersjaProgramuNET(),
        "",
        "system : " + WindowsVersionText(),
        " admin : " + takNie(IsAdmin()) + "  (UAC: " + takNie(IsUACEnabled()) + ")",
        std::string("Qt           : ") + qVersion(),
        std::string("glibc        : ") + gnu_get_libc_version(),
        "",
        "pamięć : "_cp + MemoryStatusLong(),
        "dysk : ",
        " temp = " + DiskLine(KatalogTmp),
        "",
        "Start programu: " + Teraz(),
        "",
    };
}

std::string ExceptionClassName(const std::exception& e) {
    int status = 0;
    const char* raw = typeid(e).name();
    // The demangler allocates with malloc, hence std::free. If it fails, the raw type name is
    // shown instead.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : raw;
    if (const size_t p = name.rfind("::"); p != std::string::npos) name.erase(0, p + 2);
    return name;
}

std::string ErrorLogFolder() { return platform::XdgProgramFolder(platform::XdgKind::State); }

// ---- The log

TErrorLog::TErrorLog(std::string tmpFolder, std::string savedFolder)
    : tmp_(SciezkaZUkosnikiem(std::move(tmpFolder))), saved_(SciezkaZUkosnikiem(std::move(savedFolder))) {}

std::string TErrorLog::ErrorLogName(int n) const { return (n == 0 ? tmp_ : saved_) + Format("errlog%d.txt", n); }

void TErrorLog::Add(const std::string& text) {
    // Secrets are hidden before the split, while the text is still whole.
    const std::string clean = HideReportSecrets(text);
    size_t start = 0;
    for (;;) {
        // "a\r\nb" gives two lines, "a\n" gives "a" and an empty line, and an empty text gives one
        // empty line.
        const size_t end = clean.find_first_of("\r\n", start);
        Lines.push_back(clean.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + (clean.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void TErrorLog::Insert(int index, const std::string& line) {
    // A negative index inserts at the front and one past the end appends. The max comes before the
    // cast, as a negative number would turn into a huge size_t.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), Lines.size());
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), HideReportSecrets(line));
}

std::string TErrorLog::Text() const {
    std::string all;
    for (const std::string& l : Lines) all += l + '\n';
    // Hiding runs again over the joined text, which also covers secrets registered after their
    // line was added.
    return ToUtf8(HideReportSecrets(all));
}

void TErrorLog::SaveCurrent() const {
    // An empty folder would put the file in the working directory, so nothing is written then, nor
    // in the root.
    if (!tmp_.empty() && tmp_ != "/") ZapiszPrywatnie(ErrorLogName(0), Text());
}

std::string TErrorLog::SaveReport() {
    std::error_code ec;
    std::filesystem::create_directories(saved_, ec);
    if (firstSave_) {
        std::filesystem::remove(ErrorLogName(9), ec);
        // The files move from the highest number down, so each target is already free. Going up,
        // errlog1 would replace errlog2 and then be carried on to errlog9.
        for (int n = 8; n >= 1; --n)
            if (std::filesystem::exists(ErrorLogName(n), ec))
                std::filesystem::rename(ErrorLogName(n), ErrorLogName(n + 1), ec);
        // Later saves of the run rewrite errlog1 with the longer report and push no older one out.
        firstSave_ = false;
    }
    const std::string name = ErrorLogName(1);
    if (!ZapiszPrywatnie(name, Text())) throw EFCreateError(Format(kSFCreateError, FromUtf8(name).c_str()));
    // Reached only after a successful write, so a failed save still leaves the report counted as
    // unsaved.
    unsavedErrors_ = false;
    return name;
}

}  // namespace lurax
