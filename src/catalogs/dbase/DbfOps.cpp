/*
 * Walks records through cursors and index orders and changes them through the table's own calls.
 * DeleteKeyRange and RewritePrefix work in two passes: they gather record numbers first and touch
 * records afterwards, so no walk runs over records being altered. CopyRecords leaves the copying
 * to BatchAppend and only swaps the target's order around it. An unknown field name raises in
 * FieldOrRaise before a record is read.
 */
#include "catalogs/dbase/DbfOps.h"

#include "catalogs/dbase/DbfError.h"
#include "core/CpLiteral.h"

#include <set>

namespace lurax::dbase {
namespace {

int FieldOrRaise(const Table& table, std::string_view field) {
    const int f = table.FieldIndex(field);
    if (f < 0) RaiseDbf(DbfErrorKind::Other, "Brak pola: "_cp + std::string(field), table.Path().string());
    return f;
}

}  // namespace

std::vector<std::string> DistinctValues(Table& table, std::string_view field) {
    const int f = FieldOrRaise(table, field);
    std::set<std::string> values;
    Cursor c(table);
    // The set removes duplicates and sorts by bytes at once, so the result needs no further pass.
    for (bool ok = c.First(); ok; ok = c.Next()) values.insert(c.Current().GetString(f));
    return {values.begin(), values.end()};
}

std::uint32_t DeleteKeyRange(ProductionIndex& index, std::string_view tag, std::string_view low,
                             std::string_view high) {
    IndexOrder order(index.Tag(tag));
    order.SetRange(order.Tag().KeyFromText(low), order.Tag().KeyFromText(high));
    // The records are collected first: deleting changes no key, but the walk stays simple.
    std::vector<std::uint32_t> found;
    for (std::uint32_t r = order.First(); r != 0; r = order.Next(r)) found.push_back(r);
    Table& table = index.GetTable();
    std::uint32_t deleted = 0;
    for (std::uint32_t r : found) {
        // A record already marked is neither rewritten nor counted.
        if (table.IsDeleted(r)) continue;
        table.Delete(r);
        ++deleted;
    }
    return deleted;
}

std::uint32_t RewritePrefix(Table& table, std::string_view field, std::string_view oldPrefix,
                            std::string_view newPrefix) {
    const int f = FieldOrRaise(table, field);
    const FieldDescriptor& fd = table.Fields()[static_cast<std::size_t>(f)];
    if (fd.type != 'C') RaiseDbf(DbfErrorKind::Other, "Pole nie jest tekstowe: "_cp + fd.name, table.Path().string());
    std::vector<std::pair<std::uint32_t, std::string>> changes;
    Cursor c(table);
    for (bool ok = c.First(); ok; ok = c.Next()) {
        const std::string v = c.Current().GetString(f);
        // An empty oldPrefix matches every value, so newPrefix is then put in front. With AB
        // replaced by XYZ, AB12 becomes XYZ12 and needs a field of at least 5 bytes.
        if (v.compare(0, oldPrefix.size(), oldPrefix) != 0 || v.size() < oldPrefix.size()) continue;
        std::string nv = std::string(newPrefix) + v.substr(oldPrefix.size());
        if (nv.size() > static_cast<std::size_t>(fd.length))
            RaiseDbf(DbfErrorKind::Other, "Wartość nie mieści się w polu "_cp + fd.name + " (\"" + nv + "\")",
                     table.Path().string());
        changes.emplace_back(c.RecNo(), std::move(nv));
    }
    Record r = table.NewRecord();
    for (auto& [recno, value] : changes) {
        // ReadInto replaces the whole content of r, so one buffer serves every change and Write
        // overwrites the record just read.
        table.ReadInto(recno, r);
        r.SetString(f, value);
        table.Write(r);
    }
    return static_cast<std::uint32_t>(changes.size());
}

std::uint32_t CopyRecords(Cursor& target, Cursor& source, const std::vector<FieldMapping>& mappings) {
    std::unique_ptr<RecordOrder> kept = target.ExchangeOrder(std::make_unique<NaturalOrder>(target.GetTable()));
    // Declared after kept, so it is destroyed first and can still hand the order back. An
    // exception leaving the destructor during unwinding would end the program.
    struct Restore {
        Cursor& c;
        std::unique_ptr<RecordOrder>& order;
        ~Restore() {
            try {
                c.SetOrder(std::move(order));
            } catch (...) {
                // The cursor keeps the natural order; the copy's own failure is what counts.
            }
        }
    } restore{target, kept};
    return BatchAppend(target.GetTable(), source, mappings);
}

}  // namespace lurax::dbase
