/*
 * Appends the records a cursor shows to another table, field by field. BatchAppend turns the
 * mapped names into index pairs once, then runs CopyValue over the pairs for each record. The
 * cursor's order and filter decide which records are copied and in what sequence, and a completed
 * run leaves the cursor at its end.
 */
#include "catalogs/dbase/DbfBatch.h"

#include "catalogs/dbase/DbfError.h"
#include "core/CpLiteral.h"

namespace lurax::dbase {

std::vector<FieldMapping> SameNameMappings(const Table& target, const Table& source) {
    std::vector<FieldMapping> out;
    for (const auto& f : target.Fields())
        if (source.FieldIndex(f.name) >= 0) out.push_back({f.name, f.name});
    return out;
}

// The target's field type picks the getter and setter pair, whatever the source type is; letters
// not listed are handled as numbers. Null is passed on first, so it is never converted to a value.
void CopyValue(const Record& from, int fromField, Record& to, int toField) {
    const char type = to.Owner().Fields()[static_cast<std::size_t>(toField)].type;
    if (from.IsNull(fromField)) {
        to.SetNull(toField);
        return;
    }
    switch (type) {
        case 'C':
        case 'M': to.SetString(toField, from.GetString(fromField)); return;
        case 'B':
        case 'G': to.SetRaw(toField, from.GetRaw(fromField)); return;
        case 'D':
        case '@': to.SetDate(toField, from.GetDate(fromField)); return;
        case 'L': to.SetBool(toField, from.GetBool(fromField)); return;
        default: to.SetNumber(toField, from.GetNumber(fromField)); return;
    }
}

std::uint32_t BatchAppend(Table& target, Cursor& source, const std::vector<FieldMapping>& mappings) {
    const std::vector<FieldMapping> used = mappings.empty() ? SameNameMappings(target, source.GetTable()) : mappings;
    std::vector<std::pair<int, int>> pairs;  // (source, target)
    for (const auto& m : used) {
        const int s = source.GetTable().FieldIndex(m.source);
        const int t = target.FieldIndex(m.target);
        // All names are resolved before the batch starts, so a missing field raises with nothing
        // appended.
        if (s < 0 || t < 0)
            RaiseDbf(DbfErrorKind::Other, "Brak pola: "_cp + (s < 0 ? m.source : m.target), target.Path().string());
        pairs.emplace_back(s, t);
    }
    std::uint32_t moved = 0;
    AppendBatch batch(target);
    Record out = target.NewRecord();
    for (bool more = source.First(); more; more = source.Next()) {
        // Starting from a new record keeps anything from the previous one out of target fields
        // that have no mapping.
        out = target.NewRecord();
        for (const auto& [s, t] : pairs) CopyValue(source.Current(), s, out, t);
        target.Append(out);
        ++moved;
    }
    // Reached only when every record was appended; if a copy raises, the batch is destroyed
    // without Finish.
    batch.Finish();
    return moved;
}

}  // namespace lurax::dbase
