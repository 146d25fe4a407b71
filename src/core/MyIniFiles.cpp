/*
 * Holds an INI file in memory as sections in file order, each a list of plain text lines, and
 * reads and writes typed values in those lines. An index of lower-cased names leads to the
 * sections, so names match without regard to case while their first spelling is kept for saving.
 * The typed routines all work on one section's lines through the same name search and parse a
 * value anew at each read. Changes reach the disk only through `Save`, and `Load` discards
 * whatever was in memory.
 */
#include "core/MyIniFiles.h"

#include "core/Classes.h"
#include "core/Exceptions.h"
#include "core/FormatSettings.h"
#include "core/SysUtils.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace lurax {
namespace {

std::string ProgramIniName() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the name becomes "lurax.ini" relative to the current folder.
    if (ec) exe = "lurax";
    exe.replace_extension(".ini");
    return exe.string();
}

// The position of the first line whose name matches, or -1.
int IndexOfName(const TMyIniSection& list, std::string_view name) {
    const std::string key = AnsiLowerCase(name);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& line = list[i];
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The name must end exactly at the first "=", with no blanks trimmed: "Key =1" is not
        // found as "Key". Comparing the lengths first saves lower-casing most lines that cannot
        // match.
        if (eq == name.size() && AnsiLowerCase(std::string_view(line).substr(0, eq)) == key) return static_cast<int>(i);
    }
    return -1;
}

// The length test must come first, because `front` and `back` may not be called on an empty text.
bool IsHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// Writes the whole text to `path` through the stream layer, flushed to the disk.
void WriteFileFlushed(const std::string& path, const std::string& text) {
    TFileStream file(path, fmCreate);
    file.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    file.FlushBuffers();
}

}  // namespace

TMyIniFile::TMyIniFile() : FileName(ProgramIniName()) {}

TMyIniFile::~TMyIniFile() { Clear(); }

// Destroys the section objects, so every pointer or reference obtained from `FindSection` or
// `Section` is invalid afterwards; this also holds after `Load` and `LoadFromText`.
void TMyIniFile::Clear() {
    while (!fSections.empty()) fSections.pop_back();
    fIndex.clear();
}

TMyIniSection* TMyIniFile::FindSection(std::string_view name) {
    auto it = fIndex.find(AnsiLowerCase(name));
    return it == fIndex.end() ? nullptr : fSections[it->second].lines.get();
}

TMyIniSection& TMyIniFile::Section(std::string_view name) {
    if (TMyIniSection* s = FindSection(name)) return *s;
    // The lines live in their own heap object, so a reference returned earlier stays valid when
    // `fSections` grows and moves its entries.
    fSections.push_back(Entry{std::string(name), std::make_unique<TMyIniSection>()});
    // Indexed by position, not by address; this works because sections are only appended or
    // cleared all together.
    fIndex.emplace(AnsiLowerCase(name), static_cast<int>(fSections.size()) - 1);
    return *fSections.back().lines;
}

void TMyIniFile::LoadFromText(std::string_view text) {
    Clear();
    TMyIniSection* current = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(i, end - i));
        // CR LF, LF or CR ends a line.
        i = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (line.empty()) continue;
        // A header met a second time returns to the existing section, and its lines are added to
        // the earlier ones. Lines before the first header are dropped; lines without "=" are kept
        // and written back by `Save`.
        if (IsHeader(line)) current = &Section(std::string_view(line).substr(1, line.size() - 2));
        else if (current) current->push_back(line);
    }
}

void TMyIniFile::Load() {
    // Done before the file is looked for, so a missing file leaves empty settings, not the
    // previous ones.
    Clear();
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec)) return;
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    std::string text(static_cast<size_t>(file.Size()), '\0');
    file.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    LoadFromText(text);
}

std::string TMyIniFile::SaveToText() const {
    std::string out;
    for (const Entry& e : fSections) {
        out += '[';
        out += e.name;
        out += "]\r\n";
        for (const std::string& line : *e.lines) {
            out += line;
            out += "\r\n";
        }
        // The blank line between sections does not pile up over repeated saves, since loading
        // skips empty lines.
        out += "\r\n";
    }
    return out;
}

void TMyIniFile::Save() const {
    const std::string text = SaveToText();
    // The text goes to a second file in the same folder, which then replaces the real one by a
    // rename. A failed write leaves the old settings untouched, and a reader sees either the old
    // file or the new one, not a half-written one.
    const std::string temp = FileName + ".tmp~";
    try {
        WriteFileFlushed(temp, text);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), FileName.c_str()) != 0) {
        // Saved at once, because `unlink` may overwrite `errno`.
        const int err = errno;
        ::unlink(temp.c_str());
        throw EFCreateError(FileErrorMessage(kSFCreateError, FileName) + " (" + std::strerror(err) + ")");
    }
}

// ---- Typed routines

bool IniFindValue(const TMyIniSection& list, std::string_view name, std::string& value) {
    const int i = IndexOfName(list, name);
    if (i < 0) {
        value.clear();
        return false;
    }
    // A match means the "=" stands at `name.size()`, so the value is all that follows: "Key=a=b"
    // gives "a=b". "Key=" gives an empty value and true, so the readers do not treat it as a
    // missing key.
    value = list[i].substr(name.size() + 1);
    return true;
}

void IniSetValue(TMyIniSection& list, std::string_view name, std::string_view value) {
    std::string line(name);
    line += '=';
    line += value;
    const int i = IndexOfName(list, name);
    // The whole line is replaced in its place, so the order is kept but the name takes the
    // caller's spelling. With duplicate names, the first line is the one changed, the same one
    // that is read.
    if (i >= 0) list[i] = std::move(line);
    else list.push_back(std::move(line));
}

void IniWriteStr(TMyIniSection& list, std::string_view name, std::string_view text) { IniSetValue(list, name, text); }

void IniWriteBool(TMyIniSection& list, std::string_view name, bool value) {
    IniSetValue(list, name, value ? "1" : "0");
}

void IniWriteInt(TMyIniSection& list, std::string_view name, std::int32_t value) {
    IniSetValue(list, name, std::to_string(value));
}

void IniWriteHex(TMyIniSection& list, std::string_view name, std::int32_t value) {
    char buf[16];
    // The cast keeps the bit pattern of negative values: -1 is written as "$FFFFFFFF".
    std::snprintf(buf, sizeof buf, "$%08" PRIX32, static_cast<std::uint32_t>(value));
    IniSetValue(list, name, buf);
}

void IniWriteFloat(TMyIniSection& list, std::string_view name, Extended value) {
    IniSetValue(list, name, FloatToStrGeneral(value));
}

std::string IniReadStr(const TMyIniSection& list, std::string_view name, std::string_view def) {
    std::string v;
    return IniFindValue(list, name, v) ? v : std::string(def);
}

bool IniReadBool(const TMyIniSection& list, std::string_view name, bool def) {
    std::string v;
    if (!IniFindValue(list, name, v)) return def;
    // The default serves a missing key alone: a key with another text, such as "true" or nothing,
    // reads as false.
    return v == "1" || AnsiLowerCase(v) == "on";
}

std::int32_t IniReadInt(const TMyIniSection& list, std::string_view name, std::int32_t def) {
    std::string v;
    std::int32_t n = 0;
    // Here a value that does not parse also gives the default, as in `IniReadFloat`.
    return IniFindValue(list, name, v) && TryStrToInt(v, n) ? n : def;
}

Extended IniReadFloat(const TMyIniSection& list, std::string_view name, Extended def) {
    std::string v;
    Extended x = 0;
    return IniFindValue(list, name, v) && TryStrToFloat(v, x) ? x : def;
}

bool IniDeleteKey(TMyIniSection& list, std::string_view name) {
    const int i = IndexOfName(list, name);
    if (i < 0) return false;
    list.erase(list.begin() + i);
    return true;
}

void IniWriteSection(TMyIniSection& section, const std::vector<std::string>& list) { section = list; }

void IniReadSection(const TMyIniSection& section, std::vector<std::string>& list) { list = section; }

std::string FloatToStrGeneral(Extended value) {
    char buf[64];
    // Fifteen significant digits, so longer values are rounded: 123456789012345678 becomes
    // "1.23456789012346e+17" and leaves this routine as "1.23456789012346E17", given a point as
    // separator.
    std::snprintf(buf, sizeof buf, "%.15Lg", value);
    std::string s;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.') {
            s += FormatSettings.DecimalSeparator;
        } else if (*p == 'e') {
            // "1e-05" -> "1E-5", "1e+15" -> "1E15"
            s += 'E';
            // A minus is copied, a plus is dropped, and leading zeros are skipped up to the last
            // digit, so the exponent is never left empty.
            ++p;
            if (*p == '-') s += '-';
            if (*p == '-' || *p == '+') ++p;
            while (*p == '0' && p[1]) ++p;
            s += p;
            break;
        } else {
            s += *p;
        }
    }
    return s;
}

}  // namespace lurax
