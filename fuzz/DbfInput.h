// One fuzz input of the dBASE engine: the bytes are split into a table's ".DBF", ".DBT" and
// ".MDX" files by two 32-bit lengths at the start, written into `folder`, and the table is
// opened read-only, every record read, its production index opened and each tag walked.
// Shared by the fuzz target and the test that replays the kept crashers. Raises whatever the
// engine raises.
#pragma once

#include "catalogs/dbase/DbfCursor.h"
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace lurax::fuzz {

inline std::uint32_t TakeLength(const std::uint8_t*& data, std::size_t& size) {
    std::uint32_t n = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) n |= static_cast<std::uint32_t>(*data) << (8 * i);
    return n;
}

inline void TakeFile(const std::filesystem::path& path, const std::uint8_t*& data, std::size_t& size, std::uint32_t n) {
    const std::size_t take = std::min<std::size_t>(n, size);
    if (take > 0) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), take);
    data += take;
    size -= take;
}

inline void ReadDbfInput(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder) {
    const auto dbf = folder / "T.DBF", dbt = folder / "T.DBT", mdx = folder / "T.MDX";
    for (const auto& p : {dbf, dbt, mdx}) std::filesystem::remove(p);
    const std::uint32_t dbfLength = TakeLength(data, size), dbtLength = TakeLength(data, size);
    TakeFile(dbf, data, size, dbfLength);
    TakeFile(dbt, data, size, dbtLength);
    TakeFile(mdx, data, size, static_cast<std::uint32_t>(size));
    auto table = dbase::Table::Open(dbf, {.readOnly = true});
    const std::uint32_t n = std::min<std::uint32_t>(table->RecordCount(), 10000);
    for (std::uint32_t i = 1; i <= n; ++i) table->Read(i);
    auto index = dbase::ProductionIndex::Open(*table);
    for (const auto& tag : index->Tags()) {
        (void)index->Tag(tag.name);
        dbase::Cursor cursor(*table);
        for (bool ok = cursor.First(); ok; ok = cursor.Next()) {}
    }
}

}  // namespace lurax::fuzz
