/*
 * Joins printouts into one package file and looks after the folders and file names used on the
 * way. ZapiszPaczke writes the viewer first and then the printouts, each through DopiszDoPaczki,
 * which puts a header before .WYD files and copies other files as they are. Failures to open, read
 * or write reach the caller as ESafeException with a message for the user. The folders last used
 * are kept in the shared OstatnieKatalogi().
 */
#include "print/WydrukiWyslij.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/FormatSettings.h"
#include "core/OstatnieKatalogi.h"
#include "core/ZapisPliku.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace lurax {

namespace fs = std::filesystem;

std::string KatalogWydrukow() {
    std::string dir = platform::XdgProgramFolder(platform::XdgKind::Data) + "wydruki/";
    std::error_code ec;
    // A failure to create the folder is not reported here; the path is returned all the same.
    fs::create_directories(dir, ec);
    return dir;
}

// Returns a reference, so assigning to the result changes the remembered folder.
std::string& KatalogOstatniegoZapisu() { return OstatnieKatalogi().ZapisWydrukow; }

std::string KatalogOtwieraniaWydrukow() {
    // The program's own folder of printouts lies hidden under the data folder: it is proposed
    // as the folder of the last save, never in place of the documents folder.
    return platform::ProposedFolder({KatalogOstatniegoZapisu(), OstatnieKatalogi().OtwarcieWydrukow});
}

void ZapamietajOtwarcieWydruku(const std::string& plik) {
    OstatnieKatalogi().OtwarcieWydrukow = fs::path(plik).parent_path().string() + "/";
}

// Packs the local modification time in the DOS form, date in the upper 16 bits and time in the
// lower. Seconds are halved to fit 5 bits: 14:30:20 gives 14 * 2048 + 30 * 32 + 10 = 29642. A file
// that cannot be examined, or one from before 1980, gives 0.
std::uint32_t DosCzasPliku(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    std::tm t{};
    localtime_r(&st.st_mtime, &t);
    if (t.tm_year < 80) return 0;
    const std::uint32_t date = static_cast<std::uint32_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    const std::uint32_t time = static_cast<std::uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    return (date << 16) | time;
}

void DopiszDoPaczki(TStream& out, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ESafeException("Nie można otworzyć pliku:\r"_cp + FromUtf8(file));
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The header stores the size as a signed 32-bit number, which sets this limit.
    if (ec || size > 0x7FFFFFFFu) throw ESafeException("Wystąpił błąd odczytu pliku:\r"_cp + FromUtf8(file));
    const fs::path p(file);
    // The header is the name's length, the name without extension, the time and the size, in that
    // order. The length is taken after FromUtf8, since it must count the bytes really written.
    if (DuzeAscii(p.extension().string()) == ".WYD") {
        const std::string name = FromUtf8(p.stem().string());
        BlkWriteInt(out, static_cast<std::int32_t>(name.size()));
        BlkWriteStr(out, name);
        BlkWriteInt(out, static_cast<std::int32_t>(DosCzasPliku(file)));
        BlkWriteInt(out, static_cast<std::int32_t>(size));
    }
    char buf[64 * 1024];
    std::uintmax_t left = size;
    while (left > 0) {
        const auto n = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, sizeof buf));
        // A file that became shorter since its size was read fails here, so the contents cannot
        // fall short of the size in the header.
        if (!in.read(buf, n)) throw ESafeException("Wystąpił błąd odczytu pliku:\r"_cp + FromUtf8(file));
        out.WriteBuffer(buf, n);
        left -= static_cast<std::uintmax_t>(n);
    }
}

void ZapiszPaczke(const std::string& target, const std::string& viewer, const std::vector<std::string>& files) {
    try {
        ZapiszPrzezTymczasowy(target, [&](TStream& out) {
            DopiszDoPaczki(out, viewer);
            for (const std::string& f : files) DopiszDoPaczki(out, f);
        });
    } catch (const EFCreateError&) {
        throw ESafeException("Nie można utworzyć pliku:\r"_cp + FromUtf8(target));
    } catch (const EWriteError&) {
        throw ESafeException("Wystąpił błąd zapisu do pliku:\r"_cp + FromUtf8(target));
    }
}

bool ZnakZabronionyWNazwie(char c) { return std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos; }

bool NazwaPlikuPoprawna(std::string_view name) {
    if (name.empty() || name.size() > kMaxNazwaPliku) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: letters above 127 would be negative and be
        // refused as control characters.
        return static_cast<unsigned char>(c) < 32 || c == 127 || ZnakZabronionyWNazwie(c);
    });
}

void SprawdzNazwePliku(std::string_view name) {
    if (!NazwaPlikuPoprawna(name)) throw ESafeException("Nieprawidłowa nazwa pliku:\r\""_cp + std::string(name) + "\"");
}

std::string DomyslnaNazwaWysylki(const TWysylkaWydrukow& w, std::time_t today) {
    if (w.LurPokaz) {
        std::tm t{};
        localtime_r(&today, &t);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", t.tm_mday, FormatSettings.DateSeparator, t.tm_mon + 1,
                      FormatSettings.DateSeparator, t.tm_year + 1900);
        return "Paczka "_cp + buf;
    }
    // Several printouts have no single name, so a pattern is returned; NazwaPlikuPoprawna refuses
    // it because of the asterisks.
    return w.Biezacy ? w.Nazwa : "*.*";
}

}  // namespace lurax
