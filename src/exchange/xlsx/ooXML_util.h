// Small helpers of the .xlsx writer: column letters and the element operations the package
// documents are built with. Any thread may call them; they keep no state.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace lurax {

// 1 "A", 26 "Z", 27 "AA", 28 "AB".
std::string ColumnLetters(int column);
// The reverse (base 26, A = 1); 0 for a text without letters.
int ColumnNumber(std::string_view letters);

// The first child named `name` whose attribute `attr` has `value`; empty when none.
pugi::xml_node FindElement(pugi::xml_node parent, const char* name, const char* attr, std::string_view value);
// The attribute `attr` of the child `child`; empty when either is missing.
std::string ChildAttribute(pugi::xml_node parent, const char* child, const char* attr);
// Appends an element, or inserts it before `before` when that is given.
pugi::xml_node AddElement(pugi::xml_node parent, const char* name, pugi::xml_node before = {});
pugi::xml_node AddElementWithText(pugi::xml_node parent, const char* name, std::string_view utf8);
pugi::xml_node GetOrAddChild(pugi::xml_node parent, const char* name);
void RemoveChild(pugi::xml_node parent, const char* name);

// A cp1250 text for a document: UTF-8, a line break "\r\n" (or a lone CR) as one LF, and the
// control characters XML cannot carry dropped.
std::string XmlText(std::string_view cp1250);

}  // namespace lurax
