/*
 * Turns a client's SELECT into text the query engines can run, and turns the rows read back into
 * the XML answer. CheckStatement comes first on the way in: it converts the statement to UTF-8,
 * refuses what is not a lone SELECT and passes the rest through RewriteCountDistinct. The other
 * scanners read SQL character by character without building a syntax tree, each tracking only the
 * quotes or parentheses it needs. On the way out, AnswerDocument puts each cell that is not null
 * through CellBytes, using the column types given to it. Only TCountCache keeps state between
 * calls, under its own mutex.
 */
#include "QueryText.h"

#include "platform/Digest.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace lurax::service {
namespace {

std::string Number(double value, int decimals) {
    // NaN and the infinities have no decimal form to print, so they go out as a plain zero.
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 10), value);
    std::string s = text;
    // A small negative value can round to zero: -0.004 with 2 decimals prints as "-0.00" and
    // leaves here as "0.00".
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0.00"
    return s;
}

std::string ShortNumber(double value) {
    std::string s = Number(value, 10);
    // The point must be there before zeros are cut: "100.0000000000" becomes "100." and then
    // "100". The bare "0" that Number gives for a non-finite value has no point, and cutting its
    // zeros would leave an empty string.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

// Only the end of the word is checked here; a caller that cares what stands before `at` must look
// itself. The text is upper-cased while it is compared, so `word` has to be given in upper case. A
// position at the end of the text is allowed and gives false.
bool StartsWithWord(const std::string& text, std::size_t at, const char* word) {
    const std::size_t n = std::strlen(word);
    if (text.size() < at + n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return text.size() == at + n || !(std::isalnum(static_cast<unsigned char>(text[at + n])) || text[at + n] == '_');
}

std::size_t SkipBlanks(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// The word must stand at the start of the text or after a blank, so "xFROM" does not match FROM.
// The character before `from` is looked at too.
std::size_t FindWordFrom(const std::string& text, std::size_t from, const char* word) {
    for (std::size_t i = from; i < text.size(); ++i)
        if ((i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]))) && StartsWithWord(text, i, word))
            return i;
    return std::string::npos;
}

// "LIMIT o,n", "LIMIT n OFFSET o" or "LIMIT n" at the very end: the statement without it.
bool SplitLimit(const std::string& sql, std::string& base, long long& count, long long& offset) {
    // Searched from the end, so the last LIMIT is the one tried and one inside an earlier
    // sub-select is not reached. If what follows that word is not a complete limit, the answer is
    // false at once, with `base` and `count` untouched.
    for (std::size_t at = sql.size(); at-- > 0;) {
        if (!std::isspace(static_cast<unsigned char>(at > 0 ? sql[at - 1] : ' ')) || !StartsWithWord(sql, at, "LIMIT"))
            continue;
        std::size_t p = SkipBlanks(sql, at + 5);
        // Reads digits at `p` and moves `p` past them; false when there are none. Stopping after
        // 18 digits keeps the value within a long long, and a 19th digit is left over and fails
        // the end-of-text check below.
        auto number = [&](long long& value) {
            const std::size_t start = p;
            value = 0;
            while (p < sql.size() && std::isdigit(static_cast<unsigned char>(sql[p])) && p - start < 18)
                value = value * 10 + (sql[p++] - '0');
            return p > start;
        };
        // -1 marks that no second number was read, which a parsed number can never be.
        long long first = 0, second = -1;
        offset = 0;
        if (!number(first)) return false;
        p = SkipBlanks(sql, p);
        if (p < sql.size() && sql[p] == ',') {
            p = SkipBlanks(sql, p + 1);
            if (!number(second)) return false;
        } else if (StartsWithWord(sql, p, "OFFSET")) {
            p = SkipBlanks(sql, p + 6);
            if (!number(offset)) return false;
        }
        // Anything but blanks after the numbers means this LIMIT does not close the statement, as
        // with one inside parentheses.
        if (SkipBlanks(sql, p) != sql.size()) return false;
        base = sql.substr(0, at);
        // With a comma the offset comes first: "LIMIT 20,10" gives count 10 and offset 20, while
        // "LIMIT 10 OFFSET 20" gives the same pair through the other branch.
        count = second >= 0 ? second : first;
        if (second >= 0) offset = first;
        return true;
    }
    return false;
}

// "SELECT COUNT(DISTINCT a,b )<rest> FROM ..." is not SQLite: counted over a sub-select.
std::string CheckStatement(const std::string& statement, std::size_t maxLength, std::string& sql) {
    // The length is that of the client's bytes, before ToUtf8 may lengthen them. `sql` can already
    // be filled when a later check refuses, so use it only when the returned text is empty.
    if (statement.size() > maxLength) return "Zapytanie jest zbyt długie";
    sql = ToUtf8(statement);
    if (!StartsWithWord(sql, SkipBlanks(sql, 0), "SELECT"))
        return "Niedozwolone zapytanie (dozwolone jest tylko SELECT)";
    // One statement, not even closed by ";" (the client never sends one).
    const auto last = sql.find_last_not_of(" \t\r\n");
    if (last != std::string::npos && sql[last] == ';')
        return "Niedozwolone zapytanie (po pierwszym poleceniu nie może być nic więcej)";
    sql = RewriteCountDistinct(sql);
    return {};
}

// Each step that does not find the expected shape returns the statement unchanged. "SELECT
// COUNT(DISTINCT a,b) AS n FROM t WHERE x" becomes, blanks aside, "SELECT COUNT(*) AS n FROM
// (SELECT DISTINCT a,b FROM t WHERE x) AS lurax_distinct".
std::string RewriteCountDistinct(const std::string& sql) {
    std::size_t p = SkipBlanks(sql, 0);
    if (!StartsWithWord(sql, p, "SELECT")) return sql;
    p = SkipBlanks(sql, p + 6);
    if (!StartsWithWord(sql, p, "COUNT")) return sql;
    p = SkipBlanks(sql, p + 5);
    if (p >= sql.size() || sql[p] != '(') return sql;
    p = SkipBlanks(sql, p + 1);
    if (!StartsWithWord(sql, p, "DISTINCT")) return sql;
    const std::size_t columns = p + 8;
    const std::size_t close = sql.find(')', columns);
    // Without a comma before the parenthesis there is one column, which SQLite counts as it
    // stands. When there is no comma at all, find gives npos, which is also greater than `close`.
    if (close == std::string::npos || sql.find(',', columns) > close) return sql;
    const std::size_t from = FindWordFrom(sql, close + 1, "FROM");
    if (from == std::string::npos) return sql;
    // Text between the parenthesis and FROM, such as an alias, stays with the outer count;
    // everything from FROM on moves into the sub-select. The sub-select is named because
    // PostgreSQL, before version 16, demands an alias there.
    return "SELECT COUNT(*)" + sql.substr(close + 1, from - close - 1) + " FROM (SELECT DISTINCT " +
           sql.substr(columns, close - columns) + " " + sql.substr(from) + ") AS lurax_distinct";
}

namespace {

// Past blanks and comments ("--" to the line's end, "/* */" nested as PostgreSQL reads them).
std::size_t SkipBlanksAndComments(const std::string& sql, std::size_t at) {
    while (at < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[at]))) {
            ++at;
        } else if (sql.compare(at, 2, "--") == 0) {
            // Stops on the line's end itself, which the next turn of the loop skips as a blank.
            at = sql.find('\n', at);
            if (at == std::string::npos) return sql.size();
        } else if (sql.compare(at, 2, "/*") == 0) {
            int depth = 0;
            do {
                if (sql.compare(at, 2, "/*") == 0) ++depth, at += 2;
                else if (sql.compare(at, 2, "*/") == 0) --depth, at += 2;
                else ++at;
            } while (depth > 0 && at < sql.size());
        } else {
            break;
        }
    }
    return at;
}

// Compared in lower case whether or not the name was quoted, so a quoted "REPEAT" is caught as
// well.
bool Growing(std::string name) {
    static const std::set<std::string> names = {
        "string_agg", "array_agg", "json_agg", "jsonb_agg", "json_object_agg", "jsonb_object_agg", "xmlagg",
        "range_agg",  "repeat",    "lpad",     "rpad",      "array_fill",      "format",           "array"};
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return names.count(name) > 0;
}

// Bytes from 0x80 up belong to UTF-8 letters, which PostgreSQL accepts in unquoted names.
bool NameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Past a literal starting at `at` ('...', E'...' with backslash escapes when `escapes`, or a
// dollar-quoted $tag$...$tag$); `at` itself when none starts there.
std::size_t SkipLiteral(const std::string& sql, std::size_t at, bool escapes) {
    // `at` must lie inside the text, since the character there is read without a check.
    if (sql[at] == '\'') {
        for (std::size_t i = at + 1; i < sql.size(); ++i) {
            // Steps over the escaped character as well, so E'a\'b' ends at its last quote and not
            // at the middle one.
            if (escapes && sql[i] == '\\') ++i;
            else if (sql[i] == '\'') return i + 1;  // a doubled quote closes and opens again
        }
        return sql.size();
    }
    // A dollar right after a name character is part of that name, as in a$b, and opens no literal.
    if (sql[at] != '$' || (at > 0 && NameChar(static_cast<unsigned char>(sql[at - 1])))) return at;
    std::size_t tagEnd = at + 1;
    while (tagEnd < sql.size() && sql[tagEnd] != '$' &&
           (std::isalpha(static_cast<unsigned char>(sql[tagEnd])) || sql[tagEnd] == '_' ||
            (tagEnd > at + 1 && std::isdigit(static_cast<unsigned char>(sql[tagEnd])))))
        ++tagEnd;
    if (tagEnd >= sql.size() || sql[tagEnd] != '$') return at;  // a parameter ($1), not a literal
    // The tag includes both dollars, so $q$it's$q$ closes only at the next $q$ and the quote
    // inside means nothing. An unclosed literal takes the rest of the text.
    const std::string tag = sql.substr(at, tagEnd - at + 1);
    const auto close = sql.find(tag, tagEnd + 1);
    return close == std::string::npos ? sql.size() : close + tag.size();
}

}  // namespace

// Walks token by token: literals, names, then blanks, comments and single characters. Of a
// qualified call such as pg_catalog.repeat(...), the first name is followed by a dot and passes,
// and the second is read as a name of its own and found.
std::string GrowingFunction(const std::string& sql) {
    std::size_t at = 0;
    bool escapes = false;  // the word just read was E: a literal right after it takes escapes
    while (at < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[at]);
        if (const std::size_t past = SkipLiteral(sql, at, escapes); past != at) {
            at = past;
            escapes = false;
            continue;
        }
        escapes = false;
        std::string name;
        if (c == '"') {  // a quoted name is the name as written
            const auto end = sql.find('"', at + 1);
            if (end == std::string::npos) return {};
            name = sql.substr(at + 1, end - at - 1);
            at = end + 1;
        } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
            const std::size_t start = at;
            while (at < sql.size() && NameChar(static_cast<unsigned char>(sql[at]))) ++at;
            name = sql.substr(start, at - start);
            // A name written with Unicode escapes cannot be read here: refused as it is.
            if ((name == "U" || name == "u") && sql.compare(at, 2, "&\"") == 0) return "U&";
            escapes = name == "E" || name == "e";
        } else {
            // SkipBlanksAndComments may return `at` unchanged, on an operator or a digit for
            // example; taking at least one step keeps the loop from standing still.
            at = std::max(at + 1, SkipBlanksAndComments(sql, at));
            continue;
        }
        // Only a name followed by a parenthesis is a call, so a column named "format" passes.
        const std::size_t next = SkipBlanksAndComments(sql, at);
        if (next < sql.size() && sql[next] == '(' && Growing(name)) return name;
    }
    return {};
}

std::string CaseBlindLike(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote closes and opens again
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if ((i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_')) &&
                   StartsWithWord(sql, i, "LIKE")) {
            out += "ILIKE";
            // Three here and one from the loop step past the four letters of LIKE. "NOT LIKE"
            // becomes "NOT ILIKE", while an ILIKE already written stays, because its LIKE follows
            // a letter.
            i += 3;
            continue;
        }
        out += c;
    }
    return out;
}

// "FROM a, b WHERE x IN (SELECT y FROM c, d)" gives 4: each FROM counts its first table and each
// comma in its list one more.
int TablesNamed(const std::string& sql) {
    int tables = 0;
    std::vector<bool> listing(1, false);  // per depth: inside a FROM clause's list of tables
    auto word = [&](std::size_t at) {
        return at == 0 || !(std::isalnum(static_cast<unsigned char>(sql[at - 1])) || sql[at - 1] == '_');
    };
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            const std::size_t end = sql.find(c, i + 1);
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '(') {
            // A new depth starts outside any table list, so the comma in "JOIN b ON f(x, y)" is
            // not taken for another table.
            listing.push_back(false);
        } else if (c == ')') {
            // The bottom entry stays even when parentheses do not balance, because listing.back()
            // needs an element.
            if (listing.size() > 1) listing.pop_back();
        } else if (c == ',' && listing.back()) {
            ++tables;
        } else if (word(i) && StartsWithWord(sql, i, "FROM")) {
            ++tables;
            listing.back() = true;
        } else if (word(i) && StartsWithWord(sql, i, "JOIN")) {
            ++tables;
        } else if (word(i) && (StartsWithWord(sql, i, "WHERE") || StartsWithWord(sql, i, "GROUP") ||
                               StartsWithWord(sql, i, "ORDER") || StartsWithWord(sql, i, "LIMIT") ||
                               StartsWithWord(sql, i, "HAVING") || StartsWithWord(sql, i, "UNION"))) {
            // The list of tables ends here, so commas in GROUP BY or ORDER BY at this depth are
            // not counted.
            listing.back() = false;
        }
    }
    return tables;
}

// Sought anywhere, even in a literal or inside a longer name; by the rule that such statements are
// not cached, a chance match costs only the caching.
bool MentionsRecent(const std::string& sql) { return DuzeAscii(sql).find("OSTATNIE") != std::string::npos; }

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters have no place in XML 1.0.
                out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : c;
        }
    }
    return out;
}

// The first integer, real or blob cell decides, even after texts; nulls are passed over. The text
// size is counted after FromUtf8, one byte a letter in cp1250: "żółw" is 7 bytes in UTF-8 but
// counts 4. With no rows, or only nulls and empty texts, it is 255.
TColumnType Fallback(const std::vector<std::vector<TCell>>& rows, std::size_t column) {
    std::size_t longest = 0;
    for (const auto& row : rows) {
        const TCell& cell = row[column];
        if (cell.kind == kCellInteger) return {"integer", 10, 0};
        if (cell.kind == kCellReal) return {"real", 15, 4};
        if (cell.kind == kCellBlob) return {"blob", 0, 0};
        if (cell.kind == kCellText) longest = std::max(longest, FromUtf8(cell.bytes).size());
    }
    return {"string", longest == 0 ? 255 : static_cast<int>(longest), 0};
}

std::string CellBytes(const TCell& cell, const TColumnType& type) {
    if (type.type == "integer") {
        // A real in an integer column is rounded, halves away from zero: 2.5 goes out as "3".
        if (cell.kind == kCellReal) return std::to_string(std::llround(cell.real));
        if (cell.kind == kCellInteger) return std::to_string(cell.integer);
        return FromUtf8(cell.bytes);
    }
    if (type.type == "real") {
        if (cell.kind == kCellInteger) return Number(static_cast<double>(cell.integer), type.decimals);
        return Number(cell.real, type.decimals);
    }
    // For the remaining types the cell's own kind decides the form. Reals have no decimals set by
    // the column, so ShortNumber drops their trailing zeros, and blobs go out without conversion.
    if (cell.kind == kCellInteger) return std::to_string(cell.integer);
    if (cell.kind == kCellReal) return ShortNumber(cell.real);
    if (cell.kind == kCellBlob) return cell.bytes;
    return FromUtf8(cell.bytes);  // texts travel as cp1250
}

// A kept count of 0 is a real result; only -1 means the statement has to be counted.
long long TCountCache::Find(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(key);
    return it == counts_.end() ? -1 : it->second;
}

void TCountCache::Keep(const std::string& key, long long count) {
    std::lock_guard lock(mutex_);
    // Checked before adding, so at most 50000 entries are held. Losing them costs only new
    // counting. A key already present keeps its first count, as emplace does not overwrite.
    if (counts_.size() >= 50000) counts_.clear();
    counts_.emplace(key, count);
}

// Only the name is escaped; the type's word goes into the attribute as it is and must hold no
// markup characters.
std::string ColumnHead(const TColumnType& type, const std::string& name) {
    return "<c t=\"" + type.type + "\" s=\"" + std::to_string(type.size) + "\">" + XmlEscape(name) + "</c>";
}

// `types` needs an entry for each cell of the widest row, as it is indexed without a check. The r
// attribute is the number of rows in this answer and a is the caller's total, so a page of 10 out
// of 250 rows has r="10" a="250".
std::string AnswerDocument(const std::string& head, const std::vector<std::vector<TCell>>& rows,
                           const std::vector<TColumnType>& types, long long total) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"0\"><e></e><i></i><co>" + head +
                      "</co></h><d r=\"" + std::to_string(rows.size()) + "\" a=\"" + std::to_string(total) + "\">";
    for (const auto& row : rows) {
        xml += "<w>";
        for (std::size_t i = 0; i < row.size(); ++i) {
            // An empty text gives an empty <v></v>, so null needs its own mark. Its 10 characters
            // fit the 7 of RowOverhead plus the 4 of CellOverhead(0); a change to these tags must
            // be matched there, or the size cap counts wrongly.
            if (row[i].kind == kCellNull) xml += "<v n=\"1\"/>";
            else xml += "<v>" + Base64Encode(CellBytes(row[i], types[i])) + "</v>";
        }
        xml += "</w>";
    }
    return xml + "</d></q>\n";
}

}  // namespace lurax::service
