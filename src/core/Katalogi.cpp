/*
 * Sets up the folders and the settings object of one running copy and gives them up at its end.
 * UstawKatalogi comes first: it takes a temporary slot, derives the other folder paths from it and
 * creates the settings object last. The slot and the settings are held here for the whole run, and
 * ZwolnijKatalogi releases both. The Ini functions reach the settings through UstawieniaIni, which
 * throws outside that span.
 */
#include "core/Katalogi.h"

#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "platform/CodePage.h"
#include "platform/DiskInfo.h"
#include "platform/PrivateTemp.h"
#include "platform/TempSlots.h"
#include "platform/XdgDirs.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace lurax {

namespace {

std::unique_ptr<platform::TempSlot> gSlot;
std::unique_ptr<TMyIniFile> gIni;

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The pattern must contain "%s"; the first one is replaced by the path.
[[noreturn]] void Fail(std::string_view pattern, const std::string& path) {
    // The message is cp1250; the path is a UTF-8 file name.
    const std::string name = FromUtf8(path);
    std::string text(pattern);
    const auto at = text.find("%s");
    text.replace(at, 2, name);
    throw EBladUruchomienia(text);
}

std::string FirstCdVolume() {
    for (const auto& v : platform::MountedVolumes())
        if (v.kind == platform::dkCdRom) return WithSlash(v.mountPoint);
    return {};
}

// The system-data tables of the run (the system print templates, written from the built-in
// ones on first use) live only as long as the copy: nothing the user writes is kept there.
void UtworzKatalogSys() {
    const std::string folder = KatalogTmp + NazwaKataloguSystemowego();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The result of the creation is not looked at; what counts is that a folder is there
    // afterwards, so one that already exists will do. KatalogSys is set only after this check.
    if (!std::filesystem::is_directory(folder, ec))
        Fail("Nie można utworzyć katalogu tymczasowego\r\"%s\""_cpv, folder);
    KatalogSys = folder;
}

}  // namespace

std::string KatalogExe2() { return KatalogExe; }
std::string NazwaKataloguDanych() { return "KAL1/"; }
std::string NazwaKataloguSystemowego() { return "SYS/"; }
// The archive root lasts in the user's data folder: under the copy's temporary folder the
// archived estimates would go with the copy.
std::string KatalogDanychArchiwum() {
    return platform::XdgProgramFolder(platform::XdgKind::Data) + "ARCHIWUM/" + NazwaKataloguDanych();
}

// The link leads to the running executable however it was started; the current folder serves only
// when the link cannot be read.
std::string FolderPlikuProgramu() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return WithSlash(std::filesystem::current_path(ec).string());
    return WithSlash(exe.parent_path().string());
}

void UtworzKatalogTmp(std::string& dir) {
    constexpr auto kFolderMsg = "Nie można utworzyć katalogu tymczasowego\r\"%s\""_cpv;
    std::string why;
    const std::string base = platform::PrivateTempBase(&why);
    if (base.empty()) {
        std::fprintf(stderr, "lurax: %s\n", why.c_str());
        Fail(kFolderMsg, why);
    }
    auto slot = std::make_unique<platform::TempSlot>();
    std::string failed;
    // Each failing case leaves by an exception, as Fail does not return, so no case runs on into
    // the next. dir and gSlot are assigned only after success and keep their earlier values
    // otherwise.
    switch (slot->Take(base, &failed)) {
        case platform::SlotError::None: break;
        case platform::SlotError::TooMany: throw EBladUruchomienia("Zbyt dużo uruchomionych kopii programu"_cp);
        case platform::SlotError::Folder:
        case platform::SlotError::DataFolder: Fail(kFolderMsg, failed);
        case platform::SlotError::LockFile: Fail("Nie można utworzyć pliku tymczasowego\r\"%s\""_cpv, failed);
    }
    dir = slot->Folder();
    gSlot = std::move(slot);
}

void UstawKatalogi() {
    if (KatalogExe.empty()) KatalogExe = FolderPlikuProgramu();
    std::string katExe;
    // The command line must have been set before this. An empty value is passed over because
    // WithSlash would turn it into "/", the root of the file system.
    if (WartoscParametru("katEXE=", katExe) && !katExe.empty()) KatalogExe = WithSlash(katExe);
    // This has to precede the paths below, which are built by appending to KatalogTmp.
    UtworzKatalogTmp(KatalogTmp);
    NapedCD = FirstCdVolume();
    KatalogBibliotek = KatalogTmp + "LUR/";
    KatalogDanych = KatalogTmp + NazwaKataloguDanych();
    UtworzKatalogSys();
    gIni = std::make_unique<TMyIniFile>();
}

// Without a slot, as before the start or on a second call, this does nothing.
void UsunKatalogTmp() {
    if (gSlot) gSlot->Release();
    gSlot.reset();
}

// The paths under the temporary folder are emptied together with it, so none is left naming a
// released folder. KatalogExe and NapedCD keep their values.
void ZwolnijKatalogi() {
    UsunKatalogTmp();
    KatalogTmp.clear();
    KatalogSys.clear();
    KatalogDanych.clear();
    KatalogBibliotek.clear();
    gIni.reset();
}

// Gives -1 while no slot is held.
int NumerSlotu() { return gSlot ? gSlot->Number() : -1; }

// Null before the start and after the release, for callers that can do without settings;
// UstawieniaIni throws instead.
TMyIniFile* Ustawienia() { return gIni.get(); }

TMyIniFile& UstawieniaIni() {
    if (!gIni) throw Exception("Settings object used before the start");
    return *gIni;
}

// The reading and writing functions below all pass through here, so they too throw when there is
// no settings object, and a default value does not prevent that.
TMyIniSection& IniSekcja(std::string_view section) { return UstawieniaIni().Section(section); }

bool IniCzytajBool(std::string_view section, std::string_view key, bool def) {
    return IniReadBool(IniSekcja(section), key, def);
}

void IniCzytajStr(std::string_view section, std::string_view key, std::string_view def, std::string& value) {
    value = IniReadStr(IniSekcja(section), key, def);
}

void IniPiszBool(std::string_view section, std::string_view key, bool value) {
    IniWriteBool(IniSekcja(section), key, value);
}

void IniPiszStr(std::string_view section, std::string_view key, std::string_view value) {
    IniWriteStr(IniSekcja(section), key, value);
}

}  // namespace lurax
