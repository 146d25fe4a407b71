// Reading the answer document of a query.
#include "net/net_QueryXml.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "net/net_Errors.h"
#include "net/netcrypt.h"
#include "platform/CodePage.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

namespace lurax {
namespace {

[[noreturn]] void Malformed(const std::string& what) { throw ENetError("Nieprawidłowa odpowiedź serwera: "_cp + what); }

// The encoding named in the XML declaration (lower case), empty when none is named.
std::string DeclaredEncoding(const std::string& bytes) {
    // A search backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (bytes.rfind("<?xml", 0) != 0) return {};
    const auto end = bytes.find("?>");
    // When the declaration is not closed, only the first 200 bytes are searched.
    const std::string declaration = MaleAscii(bytes.substr(0, end == std::string::npos ? 200 : end));
    const auto at = declaration.find("encoding");
    if (at == std::string::npos) return {};
    const auto quote = declaration.find_first_of("\"'", at);
    if (quote == std::string::npos) return {};
    // The closing quote must be the same character as the opening one: encoding='cp1250' gives
    // cp1250. Without it the rest of the declaration is returned, which matches no known name.
    const auto close = declaration.find(declaration[quote], quote + 1);
    return declaration.substr(quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1);
}

// A whole integer attribute; absent gives the default, anything else is malformed.
std::int32_t IntAttribute(const pugi::xml_node& node, const char* name, std::int32_t absent) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return absent;
    std::string text = attribute.value();
    // Blank text becomes empty here and is then refused for having no digits, unlike an absent
    // attribute, which gives the default.
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // Ten digits at most keep std::stoll from overflowing; 9999999999 still fits a long long and
    // is refused by the range test below.
    if (digits.empty() || digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        Malformed(std::string("atrybut ") + name);
    const long long value = std::stoll(digits);
    // The test is on the value without its sign, so the accepted range is symmetrical: -2147483647
    // passes and -2147483648 does not.
    if (value > INT32_MAX) Malformed(std::string("atrybut ") + name);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string Text(const pugi::xml_node& node) { return FromUtf8(node.text().get()); }

// Counts element children from 0 on each call, so the cost grows with n. No row, a negative n or
// one past the last cell gives a null node; pugixml answers calls on such a node with empty
// results, so the callers need no test.
pugi::xml_node Cell(const pugi::xml_node& row, int n) {
    if (!row || n < 0) return {};
    int i = 0;
    for (const pugi::xml_node cell : row.children()) {
        if (cell.type() != pugi::node_element) continue;  // indentation is not a cell
        if (i++ == n) return cell;
    }
    return {};
}

// Attributes are found by their place, not by name, so their order in the document matters.
pugi::xml_attribute AttributeAt(const pugi::xml_node& node, int n) {
    pugi::xml_attribute attribute = node.first_attribute();
    for (int i = 0; attribute && i < n; ++i) attribute = attribute.next_attribute();
    return attribute;
}

}  // namespace

// These are handles into document_, not copies: they are valid only until the next load, so
// Wczytaj resets them before it parses.
struct TNetDBXML::TNodes {
    pugi::xml_node data;
    pugi::xml_node row;
};

std::string TNETDB::ColumnName(int n) const {
    if (n < 0 || n >= ColumnCount()) return {};
    const std::string& entry = columns_[static_cast<std::size_t>(n)];
    // "ID;1=int;11" gives "ID".
    return entry.substr(0, entry.find(';'));
}

TNetDBXML::TNetDBXML() : document_(std::make_unique<pugi::xml_document>()), nodes_(std::make_unique<TNodes>()) {}

TNetDBXML::~TNetDBXML() = default;

void TNetDBXML::Wczytaj(TStream& stream) {
    stream.SetPosition(0);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    *nodes_ = TNodes{};
    columns_.clear();
    // Everything from the previous document is dropped before parsing, so a refused document does
    // not leave the old figures behind.
    error_ = rowCount_ = totalCount_ = rowNo_ = 0;
    errorText_.clear();
    infoText_.clear();

    // The XML library does not decode windows-1250: such documents become UTF-8 first.
    const std::string encoding = DeclaredEncoding(bytes);
    pugi::xml_parse_result parsed;
    if (encoding == "windows-1250" || encoding == "cp1250" || encoding == "x-cp1250") {
        const std::string utf8 = ToUtf8(bytes);
        // The encoding is stated because the declaration inside the text still names windows-1250.
        // load_buffer makes its own copy, so the converted string may go out of scope.
        parsed = document_->load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        parsed = document_->load_buffer(bytes.data(), bytes.size());
    }
    if (!parsed) Malformed(parsed.description());

    const pugi::xml_node root = document_->document_element();
    const pugi::xml_node head = root.child("h");
    if (!head) Malformed("brak elementu h");
    error_ = IntAttribute(head, "e", 0);
    // The head has both an attribute "e", the error number, and a child element "e", the error
    // text; the element is required even when there is no error.
    const pugi::xml_node errorNode = head.child("e");
    if (!errorNode) Malformed("brak elementu e");
    errorText_ = Text(errorNode);
    if (const pugi::xml_node info = head.child("i")) infoText_ = Text(info);
    const pugi::xml_node columns = head.child("co");
    if (!columns) Malformed("brak elementu co");
    int position = 0;
    for (const pugi::xml_node column : columns.children()) {
        if (column.type() != pugi::node_element) continue;
        const pugi::xml_attribute type = AttributeAt(column, 0);
        const pugi::xml_attribute size = AttributeAt(column, 1);
        if (!type || !size) Malformed("kolumna bez typu i rozmiaru");
        // A first column with the text ID and the attribute values int and 11 is stored as
        // "ID;1=int;11". ColumnName and ColumnType cut this entry apart again, so its form must
        // change together with them.
        columns_.push_back(Text(column) + ";" + std::to_string(++position) + "=" + FromUtf8(type.value()) + ";" +
                           FromUtf8(size.value()));
    }
    nodes_->data = root.child("d");
    if (!nodes_->data) Malformed("brak elementu d");
    // Both counts are the ones the document states; the rows themselves are not counted here.
    rowCount_ = IntAttribute(nodes_->data, "r", 0);
    totalCount_ = IntAttribute(nodes_->data, "a", 0);
}

// Leaves the first row current, with the number 0; text and comment nodes between rows are
// skipped. False means there are no rows. Reading a document does not select a row, so this or
// Last must come before the cell methods.
bool TNetDBXML::First() {
    nodes_->row = nodes_->data.first_child();
    while (nodes_->row && nodes_->row.type() != pugi::node_element) nodes_->row = nodes_->row.next_sibling();
    rowNo_ = 0;
    return static_cast<bool>(nodes_->row);
}

bool TNetDBXML::Next() {
    // Once a step has left the rows there is no current row, and Next and Prior both refuse
    // without changing the number; only First or Last selects a row again. With three rows, the
    // third Next after First returns false and leaves rowNo_ at 3.
    if (!nodes_->row) return false;
    do {
        nodes_->row = nodes_->row.next_sibling();
    } while (nodes_->row && nodes_->row.type() != pugi::node_element);
    ++rowNo_;
    return static_cast<bool>(nodes_->row);
}

bool TNetDBXML::Prior() {
    if (!nodes_->row) return false;
    do {
        nodes_->row = nodes_->row.previous_sibling();
    } while (nodes_->row && nodes_->row.type() != pugi::node_element);
    --rowNo_;
    return static_cast<bool>(nodes_->row);
}

bool TNetDBXML::Last() {
    nodes_->row = nodes_->data.last_child();
    while (nodes_->row && nodes_->row.type() != pugi::node_element) nodes_->row = nodes_->row.previous_sibling();
    rowNo_ = rowCount_;
    return static_cast<bool>(nodes_->row);
}

std::string TNetDBXML::CellAttrText(int n) {
    const pugi::xml_attribute attribute = AttributeAt(Cell(nodes_->row, n), 1);
    return attribute ? FromUtf8(attribute.value()) : std::string();
}

std::string TNetDBXML::ColumnType(int n) {
    if (n < 0 || n >= ColumnCount()) return {};
    const std::string& entry = columns_[static_cast<std::size_t>(n)];
    const auto equals = entry.find('=');
    // "ID;1=int;11" is first cut to "int;11" and then to "int".
    const std::string value = entry.substr(equals + 1);
    return value.substr(0, value.find(';'));
}

std::int32_t TNetDBXML::CellAttrInt(int n) {
    const pugi::xml_attribute attribute = AttributeAt(Cell(nodes_->row, n), 3);
    return attribute ? attribute.as_int(0) : 0;
}

// A missing cell, or no current row, has no attributes either and so is reported as not NULL.
bool TNetDBXML::CellIsNull(int n) { return static_cast<bool>(Cell(nodes_->row, n).first_attribute()); }

// Adds one value for each cell element, NULL cells included, so that the indexes agree with those
// of CellIsNull.
void TNetDBXML::RowValues(std::vector<std::string>& values) {
    values.clear();
    if (!nodes_->row) return;
    for (const pugi::xml_node cell : nodes_->row.children()) {
        if (cell.type() != pugi::node_element) continue;
        // Base64 text may be broken over lines, so white space is removed before decoding. The
        // decoded bytes are not converted to another code page.
        std::string text = cell.text().get();
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
                   text.end());
        values.push_back(Base64DecodeChecked(text));
    }
}

}  // namespace lurax
