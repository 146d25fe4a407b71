// The store's lists: the estimates, the recent ones and the backups, answered as the
// catalogue's XML document from the list cells kept with each estimate (never parsed from it).
#include "Store.h"

#include "platform/Digest.h"
#include "StoreOpis.h"

#include <cstdio>
#include <cstring>

namespace lurax::service {
namespace {

// Each cell is packed as a four-byte length in the machine's own byte order, then that many bytes:
// lengths 2 and 0 around "ab" give the cells "ab" and "". Reading stops at kListCells cells, at a
// tail shorter than a length, or at a length that overruns the text; cells read before that are
// kept.
std::vector<std::string> Unpack(const std::string& packed) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (at + 4 <= packed.size() && cells.size() < kListCells) {
        std::uint32_t n = 0;
        std::memcpy(&n, packed.data() + at, sizeof n);
        at += 4;
        // The loop condition keeps `at` within the text, so the subtraction cannot wrap, and a
        // huge length is refused before substr would quietly cut it short.
        if (n > packed.size() - at) break;
        cells.push_back(packed.substr(at, n));
        at += n;
    }
    // Pads to the full row with empty cells, because Row writes cells 0 and 3 without checking the
    // count.
    cells.resize(kListCells);
    return cells;
}

// The error document of a list: the mode comes from outside, so its bytes are made plain
// ASCII (control characters and bytes that are not UTF-8 would break the document).
std::string ListError(const std::string& message) {
    // Works byte by byte, so a two-byte UTF-8 letter becomes two question marks.
    std::string text;
    for (unsigned char c : message) {
        if (c == '<') text += "&lt;";
        else if (c == '>') text += "&gt;";
        else if (c == '&') text += "&amp;";
        else if (c == '"') text += "&quot;";
        else if (c < 0x20 || c >= 0x7F) text += '?';
        else text += static_cast<char>(c);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"1\"><e>" + text +
           "</e><i></i><co/></h><d r=\"0\" a=\"0\"/></q>\n";
}

}  // namespace

// Cells 0 and 3 come from the database row and replace whatever was packed there. Base64 lets
// cells in any code page, or with markup characters in them, stand in a UTF-8 document.
std::string TStore::Row(const std::string& fileName, const std::string& date, const std::string& opis) {
    std::vector<std::string> cells = Unpack(opis);
    cells[0] = fileName;
    cells[3] = date;
    std::string row = "<w>";
    for (const auto& cell : cells) row += "<v>" + Base64Encode(cell) + "</v>";
    return row + "</w>";
}

std::string TStore::List(std::int64_t user, const std::string& mode, const std::string& symbol) {
    std::string rows;
    int count = 0;
    auto add = [&](const std::string& fileName, const std::string& date, const std::string& opis) {
        rows += Row(fileName, date, opis);
        ++count;
    };
    // Each branch fills `found` inside a transaction and builds the rows after it has ended, so
    // encoding does not prolong the transaction.
    std::vector<TDbRow> found;
    auto query = [&](const char* sql, const TDbParams& params) {
        lasting_.Transact([&](TDbTx& tx) { found = tx.Query(sql, params); }, false);
    };
    if (mode == "std") {
        query("SELECT symb, saved, opis FROM est WHERE uid = $1 ORDER BY symb", {user});
        for (const auto& r : found) add(r[0].Bytes() + ".LUR", r[1].Bytes(), r[2].Bytes());
    } else if (mode == "ost") {
        // The join skips recent symbols that have no row in est.
        query(
            "SELECT e.symb, e.saved, e.opis FROM rec r JOIN est e ON e.uid = r.uid AND e.symb = r.symb"
            " WHERE r.uid = $1 ORDER BY r.used DESC",
            {user});
        for (const auto& r : found) add(r[0].Bytes() + ".LUR", r[1].Bytes(), r[2].Bytes());
    } else if (mode == "pop" && !symbol.empty()) {
        query("SELECT num, saved, opis FROM bak WHERE uid = $1 AND symb = $2 ORDER BY num", {user, symbol});
        for (const auto& r : found) {
            // Backup 7 becomes ".B07"; only the last two digits are used, so 107 would read the
            // same.
            char ext[8];
            std::snprintf(ext, sizeof ext, ".B%02d", static_cast<int>(r[0].Int() % 100));
            add(symbol + ext, r[1].Bytes(), r[2].Bytes());
        }
    } else if (mode == "pop") {
        // Estimates that have backups, described by their newest backup.
        query(
            "SELECT b.symb, b.saved, b.opis FROM bak b WHERE b.uid = $1 AND b.num ="
            " (SELECT MAX(num) FROM bak c WHERE c.uid = b.uid AND c.symb = b.symb) ORDER BY b.symb",
            {user});
        for (const auto& r : found) add(r[0].Bytes() + ".LUR", r[1].Bytes(), r[2].Bytes());
    } else {
        return ListError("Nieznany rodzaj listy: " + mode);
    }
    std::string columns;
    // Declares columns C0 to C29, one for each cell that Row writes; the two must change together.
    for (int i = 0; i < kListCells; ++i) columns += "<c t=\"string\" s=\"255\">C" + std::to_string(i) + "</c>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"0\"><e></e><i></i><co>" + columns +
           "</co></h><d r=\"" + std::to_string(count) + "\" a=\"" + std::to_string(count) + "\">" + rows + "</d></q>\n";
}

// Unlike the "ost" list this reads rec alone, so a symbol is returned whether or not est has a row
// for it.
std::vector<std::string> TStore::Recent(std::int64_t user) {
    std::vector<std::string> symbols;
    lasting_.Transact(
        [&](TDbTx& tx) {
            for (const auto& r : tx.Query("SELECT symb FROM rec WHERE uid = $1 ORDER BY used DESC", {user}))
                symbols.push_back(r[0].Bytes());
        },
        false);
    return symbols;
}

}  // namespace lurax::service
