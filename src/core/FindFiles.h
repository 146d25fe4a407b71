// Lists the files of a folder, optionally of its whole tree, that match one or more name
// masks and an attribute filter. Paths are UTF-8 with '/' as the separator. Masks match
// without regard to letter case, as the program's file names always have. Attributes on
// this system: read-only = the owner may not write; hidden = the name begins with '.';
// archive = a regular file; system = never set. Symbolic links to folders are listed but
// not followed. Main thread, or one thread per component.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

LURAX_EXCEPTION(EFindFilesError, Exception);

enum TFindMode { fmDontCare, fmYes, fmNo };

// Attribute bits of TFileObj::Attr.
enum : std::uint8_t { faReadOnly = 1, faArchive = 2, faSysFile = 4, faHidden = 8, faDirectory = 16 };

struct TFileObj {
    std::string BaseDir;  // the search root, ending with '/'
    std::string SubDir;   // below the root, ending with '/' (empty for the root)
    std::string Dir;      // BaseDir + SubDir
    std::string Name;     // without the extension
    std::string Ext;      // with the dot, empty when none
    std::uint8_t Attr = 0;
    TDateTime Time = 0;  // last write, local time
    std::int64_t Size = 0;

    std::string GetFullName() const { return Dir + Name + Ext; }
    std::string GetRelName() const { return SubDir + Name + Ext; }
    std::string GetFileName() const { return Name + Ext; }
};

class TFileList {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    TFileObj* GetItem(int index) const;  // from 0
    void Add(std::unique_ptr<TFileObj> item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    // 0: full name ignoring case; 1: full name, case deciding only between otherwise equal
    // names (lower case first); 2: last-write time, oldest first; other kinds: unchanged.
    void Sort(int kind);

private:
    std::vector<std::unique_ptr<TFileObj>> items_;
};

class TFindFiles {
public:
    std::string Directory;
    std::string Mask = "*.*";
    bool Recurse = false;
    TFindMode aReadOnly = fmNo;
    TFindMode aArchive = fmDontCare;
    TFindMode aSystem = fmNo;
    TFindMode aHidden = fmNo;
    TFindMode aDirectory = fmNo;

    std::function<void(int progress, const std::string& dirName, bool& stop)> OnProgress;
    std::function<void(TFileObj& newFile, bool& accept, bool& stop)> OnAddFile;

    TFileList Files;

    // Runs the search; Stop from an event ends it with EAbort (what was found stays).
    void Execute();

private:
    struct Entry;
    void ScanDir(const std::string& root, const std::string& sub, const std::vector<std::string>& masks,
                 std::vector<std::string>& queue);
    bool PassesFilter(const Entry& e) const;
    void Offer(const std::string& root, const std::string& sub, const Entry& e);
};

// True when the name matches the mask ('*' any run, '?' one character, letter case
// ignored; a closing ".*" also matches a name without an extension).
bool MatchesMask(const std::string& name, const std::string& mask);

}  // namespace lurax
