// The settings file in memory: an INI-style text file read whole by `Load`, read and changed
// through the typed routines below, and written whole by `Save`. Nothing touches the disk
// between the two. Section names and value names match without regard to letter case
// (cp1250 rules); lines are kept verbatim in file order, comments and duplicates included.
// Texts are cp1250 bytes; file names are UTF-8. Main thread only: there is no lock.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lurax {

// The lines of one section in file order, each normally name=value but kept verbatim.
using TMyIniSection = std::vector<std::string>;

class TMyIniFile {
public:
    // `FileName` becomes the program's own path with the extension ".ini".
    TMyIniFile();
    TMyIniFile(const TMyIniFile&) = delete;
    TMyIniFile& operator=(const TMyIniFile&) = delete;
    ~TMyIniFile();

    std::string FileName;

    // Frees every section, from the last to the first.
    void Clear();
    // The section's lines; a missing section is created empty and appended under the name
    // given (a lookup never fails). A section keeps the letter case it was created with.
    TMyIniSection& Section(std::string_view name);
    // The section or nullptr; never creates one.
    TMyIniSection* FindSection(std::string_view name);

    int SectionCount() const { return static_cast<int>(fSections.size()); }
    const std::string& SectionName(int index) const { return fSections[index].name; }
    TMyIniSection& SectionAt(int index) { return *fSections[index].lines; }

    // Replaces the contents by the file `FileName`; a missing file gives empty settings.
    // Lines are trimmed, empty ones skipped, lines before the first header dropped; a header
    // that repeats a section (in any letter case) continues it. A file that cannot be read
    // raises the stream's error; the sections read so far remain.
    void Load();
    // Writes all sections in creation order, each header followed by its lines and an empty
    // line, lines ending in CR LF. The text goes to a temporary file in the same folder,
    // flushed and renamed over the old one: a failed save leaves the old file as it was.
    void Save() const;

    // The file's text as `Save` writes it, and the parse of such a text as `Load` does it.
    std::string SaveToText() const;
    void LoadFromText(std::string_view text);

private:
    struct Entry {
        std::string name;
        std::unique_ptr<TMyIniSection> lines;
    };
    std::vector<Entry> fSections;
    std::unordered_map<std::string, int> fIndex;  // lower-cased name -> position
};

// ---- Typed routines on one section (any string list serves). A line matches a name when
// the text before its first "=" equals the name without regard to letter case; the first
// matching line counts.

// The value (everything after the first "=", verbatim) when the name has a line.
bool IniFindValue(const TMyIniSection& list, std::string_view name, std::string& value);
// Replaces the name's line in place, or appends name=value at the end of the section.
void IniSetValue(TMyIniSection& list, std::string_view name, std::string_view value);

void IniWriteStr(TMyIniSection& list, std::string_view name, std::string_view text);
void IniWriteBool(TMyIniSection& list, std::string_view name, bool value);  // "1" / "0"
void IniWriteInt(TMyIniSection& list, std::string_view name, std::int32_t value);
void IniWriteHex(TMyIniSection& list, std::string_view name, std::int32_t value);  // "$000000FF"
void IniWriteFloat(TMyIniSection& list, std::string_view name, Extended value);    // "2,5"

// Each returns the default when the name has no line. A present but empty text is empty.
std::string IniReadStr(const TMyIniSection& list, std::string_view name, std::string_view def);
// True exactly for "1" and, in any letter case, "on".
bool IniReadBool(const TMyIniSection& list, std::string_view name, bool def);
// Decimal or "$" and hexadecimal digits; the default also for a value that is not a number.
std::int32_t IniReadInt(const TMyIniSection& list, std::string_view name, std::int32_t def);
// With the decimal comma; the default also for a value that is not a number.
Extended IniReadFloat(const TMyIniSection& list, std::string_view name, Extended def);

// Deletes the first line of the name; true when one was found.
bool IniDeleteKey(TMyIniSection& list, std::string_view name);
// Replaces all lines of the section by those of the list, or of the list by the section's.
void IniWriteSection(TMyIniSection& section, const std::vector<std::string>& list);
void IniReadSection(const TMyIniSection& section, std::vector<std::string>& list);

// The general form of a number as the settings file writes it: the shortest text with at
// most 15 significant digits, decimal comma, "E" and the exponent for very large or small
// magnitudes.
std::string FloatToStrGeneral(Extended value);

}  // namespace lurax
