// The small dBASE expression language of index tags: key expressions (fields, "+" joins,
// UPPER(), STR()) and FOR conditions (comparisons with literals joined by AND/OR).
// Expressions are parsed once against a table's fields and then evaluated on its records.
// Parsed expressions are immutable; a thread that uses the table may evaluate them.
#pragma once

#include "catalogs/dbase/DbfTable.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::dbase {

enum class KeyType : char { Character = 'C', Numeric = 'N' };

// Width of the sortable form of a numeric key (see EncodeNumericKey).
inline constexpr int kNumericKeyBytes = 8;

// A numeric key as 8 bytes that sort like the numbers; -0 is stored as 0.
std::string EncodeNumericKey(Extended value);
Extended DecodeNumericKey(std::string_view key);

namespace expr {
struct Node;
}

class KeyExpression {
public:
    // Parses `text` (the program's cp1250) against the table's fields. Unknown fields and
    // functions, a mix of character and numeric values in "+", memo, date or logical
    // fields raise EDbfError(Other) with the text.
    static KeyExpression Parse(const Table& table, std::string_view text);

    const std::string& Text() const { return text_; }
    KeyType Type() const { return type_; }
    // Bytes of a character key; kNumericKeyBytes for numeric keys.
    int Length() const { return length_; }
    // The field when the expression is one plain field, else -1.
    int PlainField() const { return plainField_; }

    // The record's key: character keys as the file's bytes (blank-padded to Length()),
    // numeric keys in their sortable form.
    std::string Evaluate(const Record& record) const;

private:
    std::shared_ptr<const expr::Node> root_;
    std::string text_;
    KeyType type_ = KeyType::Character;
    int length_ = 0;
    int plainField_ = -1;
};

// A FOR condition. The empty text is a condition that every record meets.
// Comparisons of texts follow dBASE with SET EXACT OFF: the field's value is compared over
// the length of the literal, so FIELD="10" holds for every value that begins with "10".
class Condition {
public:
    static Condition Parse(const Table& table, std::string_view text);

    const std::string& Text() const { return text_; }
    bool Empty() const { return !root_; }
    bool Matches(const Record& record) const;

private:
    std::shared_ptr<const expr::Node> root_;
    std::string text_;
};

}  // namespace lurax::dbase
