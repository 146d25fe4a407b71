// Index tags of a table: named key expressions with optional FOR conditions, their keys kept
// in memory in key order, the order in which a cursor walks them (with ranges and searches),
// and the production index that holds every tag of a table, keeps it up to date on every
// write and writes it out as the table's ".MDX" file.
// The keys live in memory only: the B-tree pages of the ".MDX" are written for other
// readers but never read back; the keys are always rebuilt from the table, which also covers
// a file that another copy of the program changed.
// Everything here belongs to the thread that uses the table.
#pragma once

#include "catalogs/dbase/DbfCursor.h"
#include "catalogs/dbase/DbfExpr.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::dbase {

// The longest tag name the index file holds.
inline constexpr int kMaxTagName = 10;
// Tags one index file holds.
inline constexpr int kMaxTags = 47;

struct TagDefinition {
    std::string name;        // stored in upper case
    std::string expression;  // key expression (cp1250)
    std::string condition;   // FOR condition; empty for every record

    // One declaration line: the tag name, "=", the key expression, optionally "|" and the
    // condition (split at the first "|").
    static TagDefinition FromLine(std::string_view line);
    bool operator==(const TagDefinition&) const = default;
};

class IndexTag {
public:
    // Parses the expression and the condition against the table's fields; a text that cannot
    // be parsed raises EDbfError(Other) naming the tag and the text.
    IndexTag(const Table& table, TagDefinition definition);

    const TagDefinition& Definition() const { return def_; }
    const std::string& Name() const { return def_.name; }
    const KeyExpression& Expression() const { return expr_; }
    const Condition& ForCondition() const { return cond_; }
    KeyType Type() const { return expr_.Type(); }
    int KeyLength() const { return expr_.Length(); }

    // The key of a record (or of a key buffer filled field by field), whether or not the
    // record meets the condition.
    std::string KeyOf(const Record& record) const { return expr_.Evaluate(record); }
    // The key of a text the program gives: character keys translated to the file's code page
    // (not padded, so that it works as a partial key); numeric keys parsed ("," or ".").
    std::string KeyFromText(std::string_view text) const;

    std::size_t Size() const { return entries_.size(); }
    bool Contains(std::uint32_t recno) const;
    // The key stored for the record, null when the tag does not hold it.
    const std::string* StoredKey(std::uint32_t recno) const;

    void Clear();
    // Takes the record's current key, or drops it when the record no longer meets the condition.
    void Update(const Record& record);
    // Fills the tag from every record of the table (deleted ones too, as dBASE keeps them).
    void Build(Table& table) { BuildAll(table, {this}); }
    // Fills several tags in one pass over the table.
    static void BuildAll(Table& table, const std::vector<IndexTag*>& tags);

    // Walking in key order (equal keys by record number); 0 for none.
    std::uint32_t First() const;
    std::uint32_t Last() const;
    std::uint32_t Next(std::uint32_t recno) const;
    std::uint32_t Prior(std::uint32_t recno) const;
    // The first record whose key is not below `key` (a shorter key is a prefix).
    std::uint32_t LowerBound(std::string_view key) const;
    // The last record whose key, cut to the length of `key`, is not above it.
    std::uint32_t LastNotAbove(std::string_view key) const;
    // The record's key cut to the length of `key`, compared with it (-1, 0, 1).
    int ComparePrefix(std::uint32_t recno, std::string_view key) const;

    template <typename F>
    void ForEach(F&& visit) const {
        for (const auto& e : entries_) visit(std::string_view(e.key), e.recno);
    }

private:
    struct Entry {
        std::string key;
        std::uint32_t recno;
    };
    struct LowKey {
        std::string_view key;
    };
    struct HighPrefix {
        std::string_view key;
    };
    struct Less {
        using is_transparent = void;
        bool operator()(const Entry& a, const Entry& b) const {
            const int c = a.key.compare(b.key);
            return c != 0 ? c < 0 : a.recno < b.recno;
        }
        bool operator()(const Entry& a, LowKey b) const { return std::string_view(a.key) < b.key; }
        bool operator()(LowKey a, const Entry& b) const { return a.key < std::string_view(b.key); }
        bool operator()(const Entry& a, HighPrefix b) const {
            return std::string_view(a.key).substr(0, b.key.size()) < b.key;
        }
        bool operator()(HighPrefix a, const Entry& b) const {
            return a.key < std::string_view(b.key).substr(0, a.key.size());
        }
    };
    using Set = std::set<Entry, Less>;

    void Drop(std::uint32_t recno);

    TagDefinition def_;
    KeyExpression expr_;
    Condition cond_;
    CodePage codePage_;
    Set entries_;
    std::vector<Set::const_iterator> pos_;  // by record number; end() when not held
};

// A cursor's walk through one tag, optionally kept to a range of keys. Bounds compare over
// their own length, so a partial key bounds every key that begins with it.
class IndexOrder : public RecordOrder {
public:
    explicit IndexOrder(std::shared_ptr<IndexTag> tag) : tag_(std::move(tag)) {}

    IndexTag& Tag() { return *tag_; }
    const IndexTag& Tag() const { return *tag_; }

    // Keys from `low` to `high` (either may be absent: open at that end).
    void SetRange(std::optional<std::string> low, std::optional<std::string> high);
    void CancelRange() { SetRange(std::nullopt, std::nullopt); }
    bool HasRange() const { return low_ || high_; }

    std::uint32_t First() override;
    std::uint32_t Last() override;
    std::uint32_t Next(std::uint32_t recno) override;
    std::uint32_t Prior(std::uint32_t recno) override;
    bool Locate(std::uint32_t recno, const Record& record) override;

    // Searches move a cursor that walks this order. Nearest: to the first record whose key
    // is not below `key`; true when there is one (else the cursor goes to the last record).
    bool FindNearest(Cursor& cursor, std::string_view key);
    // Exact: to the first record whose key begins with `key` (a full-length key from a key
    // buffer must match whole); false leaves the cursor where it was.
    bool FindKey(Cursor& cursor, std::string_view key);

private:
    bool InRange(std::uint32_t recno) const;

    std::shared_ptr<IndexTag> tag_;
    std::optional<std::string> low_;
    std::optional<std::string> high_;
};

// The production index of one open table. While it lives it observes the table (one
// production index per Table object) and keeps every tag up to date.
class ProductionIndex : public TableObserver {
public:
    ~ProductionIndex() override;
    ProductionIndex(const ProductionIndex&) = delete;
    ProductionIndex& operator=(const ProductionIndex&) = delete;

    // Reads the tag directory of the table's ".MDX" (no file: no tags) and builds the keys of
    // every tag from the table. A damaged index file raises EDbfError(Damaged).
    static std::unique_ptr<ProductionIndex> Open(Table& table);
    // Writes a new ".MDX" with the given tags in place of whatever was there (reindexing, a
    // damaged file). No tags: the file is deleted.
    static std::unique_ptr<ProductionIndex> Rebuild(Table& table, const std::vector<TagDefinition>& tags);
    // Opening a table whose tags are declared: a missing index file is created, a damaged one
    // rebuilt (Damaged propagates when `rebuildDamaged` is off), declared tags the file lacks
    // are added, and a file left without any tag while none is declared is deleted. The
    // production-index byte of the table's header follows whether the file exists.
    static std::unique_ptr<ProductionIndex> OpenDeclared(Table& table, const std::vector<TagDefinition>& declared,
                                                         bool rebuildDamaged = true);

    // Writes the ".MDX" when the table changed since it was last written, and stops
    // observing the table. Called by the destructor too (which swallows errors).
    void Close();

    Table& GetTable() { return table_; }
    std::filesystem::path MdxPath() const;

    std::vector<TagDefinition> Tags() const;  // in the order of the file
    bool HasTag(std::string_view name) const;
    // The tag's expression and condition; nothing when there is no such tag.
    std::optional<TagDefinition> Describe(std::string_view name) const;
    // The tag (its keys refreshed first when another copy changed the table). Raises
    // EDbfError(Other) when there is no such tag.
    std::shared_ptr<IndexTag> Tag(std::string_view name);

    // Creates the tag, or replaces the tag of that name, and writes the ".MDX" (on a
    // read-only table the tag is kept in memory only).
    void AddTag(const TagDefinition& definition);
    void AddTags(const std::vector<TagDefinition>& definitions);
    // Deletes the ".MDX" and clears the table's production-index byte.
    void RemoveAll();
    // Rebuilds every tag from the table and writes the ".MDX".
    void Reindex();
    // Writes the ".MDX" now.
    void Save();
    bool Changed() const { return changed_; }

    // A cursor order over the tag; the keys are refreshed first.
    std::unique_ptr<IndexOrder> Order(std::string_view name);
    // Rebuilds the keys when another copy of the program changed the table or its index file
    // (their size or modification time differ from what this copy saw last).
    void Refresh();

    void RecordWritten(const Record& record) override;
    void RecordFlagged(std::uint32_t recno, bool deleted) override;
    void FileWritten() override;
    void TableClosing() override;

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& path);

    explicit ProductionIndex(Table& table);
    void LoadDirectory();
    void BuildAll();
    void Write();
    void Install(std::vector<std::shared_ptr<IndexTag>> tags);
    std::shared_ptr<IndexTag> Find(std::string_view name) const;
    void MarkFields();

    Table& table_;
    std::vector<std::shared_ptr<IndexTag>> tags_;
    bool changed_ = false;
    bool attached_ = false;
    Stamp dbfStamp_;
    Stamp mdxStamp_;
};

}  // namespace lurax::dbase
