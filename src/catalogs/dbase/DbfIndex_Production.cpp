#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfMdx.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::dbase {
namespace fs = std::filesystem;
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

ProductionIndex::Stamp ProductionIndex::StampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

ProductionIndex::ProductionIndex(Table& table) : table_(table) {}

ProductionIndex::~ProductionIndex() {
    try {
        Close();
    } catch (...) {
        // The keys are rebuilt from the table at the next opening; nothing is lost.
    }
    if (attached_ && table_.Observer() == this) table_.SetObserver(nullptr);
}

fs::path ProductionIndex::MdxPath() const { return CompanionFile(table_.Path(), ".MDX"); }

std::unique_ptr<ProductionIndex> ProductionIndex::Open(Table& table) {
    std::unique_ptr<ProductionIndex> pi(new ProductionIndex(table));
    pi->LoadDirectory();
    pi->BuildAll();
    table.SetObserver(pi.get());
    pi->attached_ = true;
    return pi;
}

std::unique_ptr<ProductionIndex> ProductionIndex::Rebuild(Table& table, const std::vector<TagDefinition>& tags) {
    std::unique_ptr<ProductionIndex> pi(new ProductionIndex(table));
    std::vector<std::shared_ptr<IndexTag>> parsed;
    for (const auto& d : tags) parsed.push_back(std::make_shared<IndexTag>(table, d));
    pi->Install(std::move(parsed));
    pi->BuildAll();
    pi->Write();
    table.SetObserver(pi.get());
    pi->attached_ = true;
    return pi;
}

std::unique_ptr<ProductionIndex> ProductionIndex::OpenDeclared(Table& table, const std::vector<TagDefinition>& declared,
                                                               bool rebuildDamaged) {
    // A declaration that cannot be parsed is the caller's error, before any file changes.
    for (const auto& d : declared) IndexTag(table, d);
    const bool writable = !table.ReadOnly();
    const bool exists = StampOf(CompanionFile(table.Path(), ".MDX")).exists;
    // Without the file the header must not promise one to other readers.
    if (!exists && table.ProductionIndex() && writable) table.SetProductionIndex(false);
    std::unique_ptr<ProductionIndex> pi;
    try {
        pi = Open(table);
    } catch (const EDbfError& e) {
        if (e.Kind() != DbfErrorKind::Damaged || !rebuildDamaged) throw;
        return Rebuild(table, declared);  // read-only: in memory, the file stays as it is
    }
    if (writable && exists && pi->tags_.empty()) pi->RemoveAll();
    std::vector<TagDefinition> missing;
    for (const auto& d : declared)
        if (!pi->Find(d.name)) missing.push_back(d);
    if (!missing.empty()) pi->AddTags(missing);
    return pi;
}

void ProductionIndex::Close() {
    if (!attached_) return;
    struct Detach {
        ProductionIndex& pi;
        ~Detach() {
            if (pi.table_.Observer() == &pi) pi.table_.SetObserver(nullptr);
            pi.attached_ = false;
        }
    } detach{*this};
    if (changed_ && !table_.ReadOnly()) {
        Refresh();
        Write();
    }
}

void ProductionIndex::TableClosing() {
    // The table detaches this observer itself; a failure to write leaves the old file, which
    // the next opening rebuilds from the table if it no longer fits.
    attached_ = attached_ && table_.Observer() == this;
    try {
        if (changed_ && !table_.ReadOnly()) Write();
    } catch (...) {}
    attached_ = false;
}

std::vector<TagDefinition> ProductionIndex::Tags() const {
    std::vector<TagDefinition> r;
    for (const auto& t : tags_) r.push_back(t->Definition());
    return r;
}

std::shared_ptr<IndexTag> ProductionIndex::Find(std::string_view name) const {
    for (const auto& t : tags_)
        if (SameName(t->Name(), name)) return t;
    return nullptr;
}

bool ProductionIndex::HasTag(std::string_view name) const { return Find(name) != nullptr; }

std::optional<TagDefinition> ProductionIndex::Describe(std::string_view name) const {
    const auto t = Find(name);
    if (!t) return std::nullopt;
    return t->Definition();
}

std::shared_ptr<IndexTag> ProductionIndex::Tag(std::string_view name) {
    Refresh();
    auto t = Find(name);
    if (!t) RaiseDbf(DbfErrorKind::Other, "Brak indeksu "_cp + std::string(name), MdxPath().string());
    return t;
}

std::unique_ptr<IndexOrder> ProductionIndex::Order(std::string_view name) {
    return std::make_unique<IndexOrder>(Tag(name));
}

void ProductionIndex::AddTag(const TagDefinition& definition) { AddTags({definition}); }

// On a read-only table the tags live in memory only (Write leaves the files alone).
void ProductionIndex::AddTags(const std::vector<TagDefinition>& definitions) {
    // Everything is parsed before anything changes.
    std::vector<std::shared_ptr<IndexTag>> made;
    for (const auto& d : definitions) made.push_back(std::make_shared<IndexTag>(table_, d));
    Refresh();
    std::vector<std::shared_ptr<IndexTag>> tags = tags_;
    for (auto& m : made) {
        auto same =
            std::find_if(tags.begin(), tags.end(), [&](const auto& t) { return SameName(t->Name(), m->Name()); });
        if (same != tags.end()) *same = m;  // declared again: replaced
        else tags.push_back(m);
    }
    if (tags.size() > static_cast<std::size_t>(kMaxTags))
        RaiseDbf(DbfErrorKind::Other, "Za dużo indeksów"_cp, MdxPath().string());
    std::vector<IndexTag*> fresh;
    for (auto& m : made) fresh.push_back(m.get());
    IndexTag::BuildAll(table_, fresh);
    tags_ = std::move(tags);
    Write();
}

void ProductionIndex::RemoveAll() {
    if (table_.ReadOnly()) RaiseDbf(DbfErrorKind::Other, "Tabela otwarta tylko do odczytu"_cp, table_.Path().string());
    tags_.clear();
    Write();
}

void ProductionIndex::Reindex() {
    BuildAll();
    Write();
}

void ProductionIndex::Save() { Write(); }

void ProductionIndex::LoadDirectory() {
    const fs::path mdx = MdxPath();
    mdxStamp_ = StampOf(mdx);
    if (!mdxStamp_.exists) {
        tags_.clear();
        return;
    }
    std::vector<std::shared_ptr<IndexTag>> tags;
    for (const MdxTagInfo& info : ReadMdxDirectory(mdx, table_.FileCodePage())) {
        std::shared_ptr<IndexTag> t;
        try {
            t = std::make_shared<IndexTag>(table_, TagDefinition{info.name, info.expression, info.condition});
        } catch (const EDbfError& e) {
            // A tag this engine cannot evaluate (or whose fields are gone) is an index that
            // no longer fits the table: rebuilding it from the declaration repairs it.
            RaiseDbf(DbfErrorKind::Damaged, e.Message(), mdx.string());
        }
        const bool numeric = t->Type() == KeyType::Numeric;
        if (info.keyType != (numeric ? 'N' : 'C') || (!numeric && info.keyLength != t->KeyLength()) ||
            (numeric && info.keyLength != kMdxNumericKeyLength))
            RaiseDbf(DbfErrorKind::Damaged, "Zbiór indeksowy nie pasuje do tabeli ("_cp + info.name + ")",
                     mdx.string());
        tags.push_back(std::move(t));
    }
    Install(std::move(tags));
}

void ProductionIndex::Install(std::vector<std::shared_ptr<IndexTag>> tags) {
    // Tags that stay as they were keep their objects, so that cursor orders over them live on.
    for (auto& t : tags) {
        const auto old = Find(t->Name());
        if (old && old->Definition() == t->Definition()) t = old;
    }
    tags_ = std::move(tags);
}

void ProductionIndex::BuildAll() {
    std::vector<IndexTag*> all;
    for (auto& t : tags_) all.push_back(t.get());
    IndexTag::BuildAll(table_, all);
    dbfStamp_ = StampOf(table_.Path());
}

void ProductionIndex::Refresh() {
    const Stamp mdx = StampOf(MdxPath());
    const Stamp dbf = StampOf(table_.Path());
    bool rebuild = !(dbf == dbfStamp_);
    if (!(mdx == mdxStamp_)) {
        // Another copy rewrote the index file (perhaps with other tags): take its directory.
        try {
            LoadDirectory();
        } catch (const EDbfError&) {
            mdxStamp_ = mdx;  // unreadable now: keep the tags this copy knows
        }
        rebuild = true;
    }
    if (rebuild) BuildAll();
}

void ProductionIndex::Write() {
    if (table_.ReadOnly()) return;
    const fs::path mdx = MdxPath();
    if (tags_.empty()) {
        if (StampOf(mdx).exists && ::unlink(mdx.c_str()) != 0)
            RaiseDbf(DbfErrorKind::Locked, "Nie można usunąć pliku:\r"_cp + mdx.string(), mdx.string());
        if (table_.ProductionIndex()) table_.SetProductionIndex(false);
    } else {
        std::vector<const IndexTag*> tags;
        for (const auto& t : tags_) tags.push_back(t.get());
        WriteMdxFile(mdx, BuildMdx(table_.Path().stem().string(), tags, table_.FileCodePage()));
        if (!table_.ProductionIndex()) table_.SetProductionIndex(true);
    }
    MarkFields();
    mdxStamp_ = StampOf(mdx);
    // The header bytes changed here are this copy's own.
    dbfStamp_ = StampOf(table_.Path());
    changed_ = false;
}

void ProductionIndex::MarkFields() {
    for (int f = 0; f < table_.FieldCount(); ++f) {
        bool tagged = false;
        for (const auto& t : tags_)
            tagged = tagged || (t->Expression().PlainField() == f && t->ForCondition().Empty() &&
                                SameName(t->Name(), table_.Fields()[static_cast<std::size_t>(f)].name));
        if (table_.Fields()[static_cast<std::size_t>(f)].indexFlag != tagged) table_.SetFieldIndexFlag(f, tagged);
    }
}

void ProductionIndex::RecordWritten(const Record& record) {
    for (auto& t : tags_) t->Update(record);
    changed_ = true;
}

void ProductionIndex::RecordFlagged(std::uint32_t, bool) {
    // dBASE keeps deleted records in its tags; cursors hide them.
}

void ProductionIndex::FileWritten() { dbfStamp_ = StampOf(table_.Path()); }

}  // namespace lurax::dbase
