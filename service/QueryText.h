// The text of a client's statement and of the answer document, shared by the catalogue's
// query engines: the words and the LIMIT a statement ends with, the rewrites both engines
// need, the cells of a row and how they travel in the document.
// Plain functions without state: any thread.
#pragma once

#include "Catalog.h"

#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <string>
#include <vector>

namespace lurax::service {

// Whether the word (upper case) stands at `at`, not followed by more of a name.
bool StartsWithWord(const std::string& text, std::size_t at, const char* word);
std::size_t SkipBlanks(const std::string& text, std::size_t at);
std::size_t FindWordFrom(const std::string& text, std::size_t from, const char* word);
// "LIMIT o,n", "LIMIT n OFFSET o" or "LIMIT n" at the very end: the statement without it.
bool SplitLimit(const std::string& sql, std::string& base, long long& count, long long& offset);
// "SELECT COUNT(DISTINCT a,b) ... FROM ..." counted over a sub-select.
std::string RewriteCountDistinct(const std::string& sql);
// A statement of the program as either catalogue runs it: one SELECT within `maxLength`
// bytes, in UTF-8, its distinct counts rewritten, into `sql`. What refuses it, in the
// program's words; empty when it may run.
std::string CheckStatement(const std::string& statement, std::size_t maxLength, std::string& sql);
// The first call, outside literals, of a PostgreSQL function whose value grows with the rows it
// reads or with a number it is given (an aggregate into one string or array, a repetition or
// padding): such a value is bounded by no answer's size, so a statement calling one is
// refused. A name quoted, qualified or parted from its parenthesis by blanks or comments is
// still found; empty when there is none.
std::string GrowingFunction(const std::string& sql);
// "LIKE" outside literals and quoted names becomes "ILIKE": SQLite's LIKE ignores case.
std::string CaseBlindLike(const std::string& sql);
// Tables a statement reads (each in a FROM list or after a JOIN, at any depth): the rows of a
// join may grow as the product of its tables'.
int TablesNamed(const std::string& sql);
// The recent list changes with every opened estimate: statements over it are not cached.
bool MentionsRecent(const std::string& sql);

// Row counts of paged statements without their LIMIT, by owner and statement: the catalogue
// does not change while the service runs. Bounded: a flood of different statements starts
// it afresh. Any thread.
class TCountCache {
public:
    // -1 when not kept.
    long long Find(const std::string& key);
    void Keep(const std::string& key, long long count);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, long long> counts_;
};

// The kinds of a cell (the numbers SQLite gives its storage classes).
enum : int { kCellInteger = 1, kCellReal = 2, kCellText = 3, kCellBlob = 4, kCellNull = 5 };

struct TCell {
    int kind = kCellNull;
    long long integer = 0;
    double real = 0;
    std::string bytes;  // text (UTF-8) or blob
};

std::string XmlEscape(const std::string& text);
// The type of a column no metadata names, judged from its cells.
TColumnType Fallback(const std::vector<std::vector<TCell>>& rows, std::size_t column);
// A cell's bytes as the client reads them (cp1250 texts, numbers with the column's decimals).
std::string CellBytes(const TCell& cell, const TColumnType& type);
// What a row adds to the answer document before its texts (for the answer's size cap).
inline std::size_t RowOverhead(std::size_t columns) { return 7 + 7 * columns; }
inline std::size_t CellOverhead(std::size_t bytes) { return bytes / 3 * 4 + 4; }
// The answer document of rows read: `head` holds the <c> elements of the columns.
std::string AnswerDocument(const std::string& head, const std::vector<std::vector<TCell>>& rows,
                           const std::vector<TColumnType>& types, long long total);
// The <c> element of one column.
std::string ColumnHead(const TColumnType& type, const std::string& name);

}  // namespace lurax::service
