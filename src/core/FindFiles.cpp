/*
 * Walks a folder, and with Recurse its tree, and collects the entries that pass the masks and the
 * attribute filter. Execute checks the settings, resolves the root and works through a queue of
 * sub-folders; ScanDir reads one folder, hands matching entries to Offer and appends the folders
 * found to that same queue. Offer builds the TFileObj, lets the event refuse it or stop the
 * search, and stores it in Files. Stopping is done by throwing EAbort, so no state needs undoing
 * on the way out. Names and masks are compared as folded code points, not as bytes.
 */
#include "core/FindFiles.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {

namespace {

// Folds one UTF-8 text to lower case: ASCII, Latin-1 and Latin Extended-A letters, which
// covers the Polish ones.
std::u32string Fold(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        size_t k = 1;
        // The loop ends early when the text breaks off inside a sequence; k then counts just the
        // bytes that were there, so i cannot run past the end.
        for (; k <= static_cast<size_t>(extra) && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += k;
        if (c >= 'A' && c <= 'Z') c += 32;
        else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 32;
        else if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
            // Upper case letters of this block sit at even codes with the lower case one above
            // (U+0104 to U+0105), but in these two ranges at odd ones: U+0141 becomes U+0142 and
            // U+017B becomes U+017C. The codes excluded above do not follow the pairing.
            const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
            if (oddUpper ? (c % 2 == 1) : (c % 2 == 0)) c += 1;
        }
        out += c;
    }
    return out;
}

// Compares n from i with m from j. After a star the rest of the mask is tried at each remaining
// position, the end of the name included. For "README" and "*.*" the star tries positions 0 to 5
// in vain; at 6 the name is used up and the remaining ".*" is accepted.
bool Match(const std::u32string& n, size_t i, const std::u32string& m, size_t j, bool dotless) {
    while (j < m.size()) {
        if (m[j] == U'*') {
            while (j < m.size() && m[j] == U'*') ++j;
            if (j == m.size()) return true;
            for (size_t k = i; k <= n.size(); ++k)
                if (Match(n, k, m, j, dotless)) return true;
            return false;
        }
        // A closing ".*" also matches the end of a name, and a closing "." the end of a
        // name without an extension.
        if (i == n.size())
            return m.compare(j, std::u32string::npos, U".*") == 0 ||
                   (dotless && m.compare(j, std::u32string::npos, U".") == 0);
        if (m[j] != U'?' && m[j] != n[i]) return false;
        ++i;
        ++j;
    }
    return i == n.size();
}

TDateTime ToDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // Days from 1899-12-30 to the local calendar day, plus the time of day.
    std::tm day = tm;
    day.tm_hour = 12;
    day.tm_min = day.tm_sec = 0;
    // The local calendar day is read as if it were UTC, so the division gives a whole day number
    // untouched by time zone or daylight saving. For 1970-01-02 06:00 local time, 129600 / 86400
    // gives 1, the day is 25570 and the result 25570.25.
    const std::time_t noon = timegm(&day);
    const long long days = noon / 86400 + 25569;
    return static_cast<TDateTime>(days) + (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

std::vector<std::string> SplitMasks(const std::string& mask) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t p = mask.find(';', start);
        // Blanks around a mask are kept as part of it. Two semicolons in a row, or one at the end,
        // give an empty mask, which matches no entry.
        out.push_back(mask.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

// Only fmYes demands the attribute; fmNo and fmDontCare both pass here. Exclusion by fmNo happens
// in PassesFilter, for hidden, system and folder entries.
bool Wants(TFindMode mode, bool has) { return mode != fmYes || has; }

}  // namespace

bool MatchesMask(const std::string& name, const std::string& mask) {
    return Match(Fold(name), 0, Fold(mask), 0, name.find('.') == std::string::npos);
}

// ---- TFileList

TFileObj* TFileList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) RaiseListIndexError(index);
    return items_[index].get();
}

void TFileList::Sort(int kind) {
    using P = std::unique_ptr<TFileObj>;
    if (kind == 0 || kind == 1) {
        std::vector<std::pair<std::u32string, size_t>> keys;
        for (size_t i = 0; i < items_.size(); ++i) keys.emplace_back(Fold(items_[i]->GetFullName()), i);
        // The keys are folded once beforehand, and the items stay in place until the sort ends
        // because the comparison still reads them through their index. For kind 0, names equal but
        // for case keep their earlier order.
        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            // Equal but for case: lower case first (only for the case-sensitive kind).
            return kind == 1 && items_[a.second]->GetFullName() > items_[b.second]->GetFullName();
        });
        std::vector<P> sorted;
        for (auto& k : keys) sorted.push_back(std::move(items_[k.second]));
        items_ = std::move(sorted);
    } else if (kind == 2) {
        std::stable_sort(items_.begin(), items_.end(), [](const P& a, const P& b) { return a->Time < b->Time; });
    }
}

// ---- TFindFiles

struct TFindFiles::Entry {
    std::string name;
    struct stat st {};
    bool isLink = false;
    std::uint8_t attr = 0;
};

bool TFindFiles::PassesFilter(const Entry& e) const {
    // The listing itself leaves out hidden, system and folder entries unless asked for.
    if ((e.attr & faHidden) && aHidden == fmNo) return false;
    if ((e.attr & faSysFile) && aSystem == fmNo) return false;
    if ((e.attr & faDirectory) && aDirectory == fmNo) return false;
    return Wants(aReadOnly, e.attr & faReadOnly) && Wants(aArchive, e.attr & faArchive) &&
           Wants(aSystem, e.attr & faSysFile) && Wants(aHidden, e.attr & faHidden) &&
           Wants(aDirectory, e.attr & faDirectory);
}

void TFindFiles::Offer(const std::string& root, const std::string& sub, const Entry& e) {
    auto file = std::make_unique<TFileObj>();
    file->BaseDir = root;
    file->SubDir = sub;
    file->Dir = root + sub;
    // The last dot divides the name: "a.tar.gz" gives "a.tar" and ".gz", while ".profile" gives an
    // empty Name and ".profile" as Ext. Name + Ext is the entry's name again in each case.
    const size_t dot = e.name.rfind('.');
    file->Name = dot == std::string::npos ? e.name : e.name.substr(0, dot);
    file->Ext = dot == std::string::npos ? std::string() : e.name.substr(dot);
    file->Attr = e.attr;
    file->Time = ToDateTime(e.st.st_mtime);
    file->Size = S_ISDIR(e.st.st_mode) ? 0 : static_cast<std::int64_t>(e.st.st_size);
    bool accept = true, stop = false;
    if (OnAddFile) {
        try {
            OnAddFile(*file, accept, stop);
        } catch (...) {
            accept = false;  // the entry is dropped with the failure
        }
    }
    if (accept) Files.Add(std::move(file));
    // The stop is acted on after the entry is stored, so a handler that accepts and stops at once
    // keeps that last file in Files.
    if (stop) Abort();
}

// Reads the whole folder and closes it before any event runs, so an EAbort thrown from Offer
// leaves no open directory handle. The sort by name makes the order independent of what readdir
// gives.
void TFindFiles::ScanDir(const std::string& root, const std::string& sub, const std::vector<std::string>& masks,
                         std::vector<std::string>& queue) {
    const std::string dir = root + sub;
    DIR* d = opendir(dir.c_str());
    if (!d) return;  // an inaccessible folder is skipped
    std::vector<Entry> entries;
    while (dirent* de = readdir(d)) {
        Entry e;
        e.name = de->d_name;
        if (e.name == "." || e.name == "..") continue;
        const std::string path = dir + e.name;
        // An entry that vanished since readdir is left out.
        if (lstat(path.c_str(), &e.st) != 0) continue;
        e.isLink = S_ISLNK(e.st.st_mode);
        if (e.isLink) stat(path.c_str(), &e.st);  // a link reports what it points to
        if (S_ISDIR(e.st.st_mode)) e.attr |= faDirectory;
        else e.attr |= faArchive;
        if (!(e.st.st_mode & S_IWUSR)) e.attr |= faReadOnly;
        if (e.name[0] == '.') e.attr |= faHidden;
        entries.push_back(std::move(e));
    }
    closedir(d);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    // Results are grouped by mask, and an entry that fits two masks is offered once for each:
    // "*.txt;a*" offers "a.txt" twice.
    for (const auto& mask : masks)
        for (const auto& e : entries)
            if (MatchesMask(e.name, mask) && PassesFilter(e)) Offer(root, sub, e);
    // Sub-folders are queued whatever the masks and the filter say, so "*.txt" still reaches files
    // below a folder named "docs". Links are left out, since one pointing upwards would make the
    // walk endless.
    if (Recurse)
        for (const auto& e : entries)
            if ((e.attr & faDirectory) && !e.isLink) queue.push_back(sub + e.name + "/");
}

void TFindFiles::Execute() {
    Files.Clear();
    if (Directory.empty()) throw EFindFilesError("Missing \"Directory\" property");
    if (Mask.empty()) throw EFindFilesError("Missing \"Mask\" property");
    // With every attribute refused nothing is searched and Files stays empty, without an error.
    if (aReadOnly == fmNo && aArchive == fmNo && aSystem == fmNo && aHidden == fmNo && aDirectory == fmNo) return;

    char* real = realpath(Directory.c_str(), nullptr);
    struct stat st {};
    // Listing a folder needs the read right, and reaching its entries with lstat the search right.
    const bool ok = real && stat(real, &st) == 0 && S_ISDIR(st.st_mode) && access(real, R_OK | X_OK) == 0;
    std::string root = real ? real : "";
    free(real);
    if (!ok) throw EFindFilesError("Can not access the directory \"" + Directory + "\".");
    if (root.back() != '/') root += '/';

    const auto masks = SplitMasks(Mask);
    std::vector<std::string> queue = {""};  // sub-folders below the root, breadth first
    int reported = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (Recurse && OnProgress) {
            const int progress = static_cast<int>(std::lround(i * 100.0 / queue.size()));
            // The queue grows during the walk, so the plain share can fall: folder 1 of 4 gives
            // 25, then folder 2 of 10 gives 20. The maximum keeps the reported value at 25.
            reported = std::max(reported, progress);
            bool stop = false;
            OnProgress(reported, root + queue[i], stop);
            if (stop) Abort();
        }
        ScanDir(root, std::string(queue[i]), masks, queue);  // a copy: the queue grows
    }
    if (Recurse && OnProgress) {
        bool stop = false;
        OnProgress(100, std::string(), stop);
    }
}

}  // namespace lurax
