/*
 * Keeps one file per estimate symbol in a private folder, written through a temporary name and
 * listed back for recovery. The account name set by UstawKontoKopiiAwaryjnych is the shared state,
 * guarded by a mutex; KatalogKopiiAwaryjnych reads it on each call, so the account has to be set
 * before copies are saved, removed or listed for it. Saving, removing and listing apply the same
 * test to symbols, so a listed symbol can be passed on to removal.
 */
#include "engine/KopiaAwaryjna.h"

#include "platform/XdgDirs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

constexpr const char* kRozszerzenie = ".LUR";

std::mutex kontoMutex;
std::string konto;  // the account's folder name, or empty

// A symbol as a file name: letters (also the national ones), digits, "_" and "-"; anything else would reach
// outside the folder or confuse the listing.
bool BezpiecznySymbol(const std::string& symbol) {
    if (symbol.empty() || symbol.size() > 16) return false;
    return std::all_of(symbol.begin(), symbol.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c >= 0x80;
    });
}

bool ZapiszCalosc(int fd, const std::string& bytes) {
    std::size_t zapisane = 0;
    while (zapisane < bytes.size()) {
        // A write may take only part of the bytes or be interrupted by a signal; the loop goes on
        // from where it stopped.
        const ssize_t n = write(fd, bytes.data() + zapisane, bytes.size() - zapisane);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        zapisane += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void UstawKontoKopiiAwaryjnych(const std::string& folderKonta) {
    // A folder name of its own only: never a path.
    const bool prosta = folderKonta.find('/') == std::string::npos && folderKonta != "." && folderKonta != "..";
    std::lock_guard lock(kontoMutex);
    // A rejected name counts as no account: copies then go straight into "AWARYJNE/".
    konto = prosta ? folderKonta : std::string();
}

std::string KatalogKopiiAwaryjnych() {
    std::string katalog = platform::XdgProgramFolder(platform::XdgKind::Data) + "AWARYJNE/";
    // The result is ignored because an existing folder also makes mkdir fail; a real failure shows
    // when the file is opened.
    mkdir(katalog.c_str(), 0700);
    std::lock_guard lock(kontoMutex);
    if (konto.empty()) return katalog;
    katalog += konto + "/";
    mkdir(katalog.c_str(), 0700);
    return katalog;
}

bool ZapiszKopieAwaryjna(const std::string& symbol, const std::string& bytes) {
    if (!BezpiecznySymbol(symbol)) return false;
    const std::string cel = KatalogKopiiAwaryjnych() + symbol + kRozszerzenie;
    const std::string tymczasowy = cel + ".tmp";
    // O_TRUNC clears what an interrupted save left behind, and O_NOFOLLOW makes the open fail on a
    // symbolic link.
    const int fd = open(tymczasowy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // Synced before the rename, so the final name passes to complete bytes and the previous copy
    // stays until then.
    const bool ok = ZapiszCalosc(fd, bytes) && fsync(fd) == 0;
    close(fd);
    if (!ok || std::rename(tymczasowy.c_str(), cel.c_str()) != 0) {
        unlink(tymczasowy.c_str());
        return false;
    }
    return true;
}

void UsunKopieAwaryjna(const std::string& symbol) {
    if (!BezpiecznySymbol(symbol)) return;
    const std::string sciezka = KatalogKopiiAwaryjnych() + symbol + kRozszerzenie;
    unlink(sciezka.c_str());
}

std::vector<TKopiaAwaryjna> KopieAwaryjne() {
    std::vector<TKopiaAwaryjna> kopie;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list, not an exception.
    for (const auto& wpis : std::filesystem::directory_iterator(KatalogKopiiAwaryjnych(), ec)) {
        const std::string nazwa = wpis.path().filename().string();
        const std::size_t n = std::char_traits<char>::length(kRozszerzenie);
        if (nazwa.size() <= n || nazwa.compare(nazwa.size() - n, n, kRozszerzenie) != 0) continue;
        struct stat st {};
        // lstat does not follow links, so a symbolic link is passed over like a folder.
        if (lstat(wpis.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string symbol = nazwa.substr(0, nazwa.size() - n);
        if (!BezpiecznySymbol(symbol)) continue;
        kopie.push_back({symbol, wpis.path().string(), st.st_mtime});
    }
    std::sort(kopie.begin(), kopie.end(), [](const auto& a, const auto& b) { return a.czas < b.czas; });
    return kopie;
}

bool CzytajKopieAwaryjna(const TKopiaAwaryjna& kopia, std::string& bytes) {
    std::ifstream in(kopia.sciezka, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace lurax
