/*
 * Converts columns between numbers and letters, finds and adds pugixml elements, and prepares
 * cp1250 text for XML. The element helpers lean on pugixml's null handles: a lookup that finds
 * nothing gives an empty node or text instead of an error.
 */
#include "exchange/xlsx/ooXML_util.h"

#include "platform/CodePage.h"

namespace lurax {

// The letters have no zero digit, hence the minus one. For 28, 27 % 26 = 1 gives "B", then 27 / 26
// = 1 gives "A" in front. Zero or less gives an empty text.
std::string ColumnLetters(int column) {
    std::string s;
    while (column > 0) {
        const int r = (column - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        column = (column - 1) / 26;
    }
    return s;
}

int ColumnNumber(std::string_view letters) {
    int n = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        // Stops at the first character that is no letter, so "AB12" gives 28.
        if (c < 'A' || c > 'Z') break;
        n = n * 26 + (c - 'A' + 1);
    }
    return n;
}

pugi::xml_node FindElement(pugi::xml_node parent, const char* name, const char* attr, std::string_view value) {
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name))
        if (value == n.attribute(attr).value()) return n;
    return {};
}

std::string ChildAttribute(pugi::xml_node parent, const char* child, const char* attr) {
    return parent.child(child).attribute(attr).value();
}

pugi::xml_node AddElement(pugi::xml_node parent, const char* name, pugi::xml_node before) {
    return before ? parent.insert_child_before(name, before) : parent.append_child(name);
}

pugi::xml_node AddElementWithText(pugi::xml_node parent, const char* name, std::string_view utf8) {
    pugi::xml_node n = parent.append_child(name);
    // set_value needs a terminated string, which a view does not promise, hence the copy.
    n.append_child(pugi::node_pcdata).set_value(std::string(utf8).c_str());
    return n;
}

pugi::xml_node GetOrAddChild(pugi::xml_node parent, const char* name) {
    pugi::xml_node n = parent.child(name);
    return n ? n : parent.append_child(name);
}

void RemoveChild(pugi::xml_node parent, const char* name) {
    while (pugi::xml_node n = parent.child(name)) parent.remove_child(n);
}

std::string XmlText(std::string_view cp1250) {
    std::string clean;
    clean.reserve(cp1250.size());
    for (size_t i = 0; i < cp1250.size(); ++i) {
        const auto c = static_cast<unsigned char>(cp1250[i]);
        if (c == '\r') {
            clean += '\n';
            // Skips the LF of a CR LF pair, which would otherwise become two line breaks.
            if (i + 1 < cp1250.size() && cp1250[i + 1] == '\n') ++i;
        } else if (c >= 0x20 || c == '\n' || c == '\t') {
            clean += static_cast<char>(c);
        }
    }
    return ToUtf8(clean, CodePage::Cp1250);
}

}  // namespace lurax
