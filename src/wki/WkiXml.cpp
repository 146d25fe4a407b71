/*
 * Converts cost tables between file bytes, a pugixml tree and the program's CP1250 strings. On
 * reading, WkiParsujDokument settles the encoding, hands the text to pugixml and refuses a
 * document with a doctype; on writing, WkiZapiszDokument walks the tree and escapes everything
 * beyond plain ASCII in texts and attribute values. WkiNaUtf8 and WkiZUtf8 carry single strings
 * into and out of the tree and must stay mirror images, since they share a private range for
 * control characters. Bad input is reported as EWkiError.
 */
#include "wki/WkiXml.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "wki/WkiTabela.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace lurax {
namespace {

// XML 1.0 cannot hold most control characters, so byte b travels as U+E000 + b: 0x07 becomes
// U+E007.
constexpr char32_t kPrywatne = 0xE000;

// The leading byte tells the length and each following byte carries six bits: U+0142 gives C5 82.
void DodajUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of a UTF-8 text; a malformed sequence gives U+FFFD and moves one byte.
char32_t NastepnyZnak(std::string_view s, std::size_t& i) {
    // The caller must make sure that i is inside the text.
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // n is the number of bytes that follow the leading one; -1 marks a byte that cannot begin a
    // sequence. A sequence cut off by the end of the text is malformed as well.
    const int n = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Moving by one byte only keeps the next good character: C5 41 gives U+FFFD and then "A".
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (d & 0x3F);
    }
    i += static_cast<std::size_t>(n) + 1;
    return c;
}

bool PoprawneUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (NastepnyZnak(s, i) == 0xFFFD) return false;
    return true;
}

// Below 0x20 XML 1.0 allows just tab, LF and CR.
bool ZnakDozwolony(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

void Odwolanie(std::string& out, unsigned kod) { out += "&#" + std::to_string(kod) + ";"; }

// Every code unit above "~" as a decimal reference; `atrybut` adds the quote and the white
// space that attribute normalisation would change.
void PiszTekst(std::string& out, std::string_view utf8, bool atrybut) {
    for (std::size_t i = 0; i < utf8.size();) {
        // The start is kept to look back two bytes: in element text ">" needs escaping only after
        // "]]", because "]]>" may not appear there.
        const std::size_t poczatek = i;
        const char32_t c = NastepnyZnak(utf8, i);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>' && !atrybut && poczatek >= 2 && utf8.substr(poczatek - 2, 2) == "]]") out += "&gt;";
        else if (atrybut && c == '"') out += "&#34;";
        else if (atrybut && c == '\n') out += "&#xA;";
        else if (atrybut && c == '\t') out += "&#9;";
        else if (c == '\r') out += "&#13;";  // a raw CR would come back as LF
        else if (c > 0x7E || (c < 0x20 && !ZnakDozwolony(static_cast<unsigned char>(c)))) {
            if (c > 0xFFFF) {
                Odwolanie(out, 0xD800 + ((c - 0x10000) >> 10));
                Odwolanie(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                // For example U+0142 is written as "&#322;", so the output does not depend on the
                // reader's encoding.
                Odwolanie(out, static_cast<unsigned>(c));
            }
        } else out += static_cast<char>(c);
    }
}

void PiszElement(std::string& out, const pugi::xml_node& el, int poziom) {
    const std::string wciecie(static_cast<std::size_t>(poziom) * 2, ' ');
    out += wciecie + "<" + el.name();
    for (const pugi::xml_attribute& a : el.attributes()) {
        out += " ";
        out += a.name();
        out += "=\"";
        PiszTekst(out, a.value(), true);
        out += "\"";
    }
    bool elementy = false;
    std::string tekst;
    // All text pieces of an element, CDATA included, are joined and written ahead of its child
    // elements. Other nodes, such as comments, are not written.
    for (const pugi::xml_node& d : el.children()) {
        if (d.type() == pugi::node_element) elementy = true;
        else if (d.type() == pugi::node_pcdata || d.type() == pugi::node_cdata) tekst += d.value();
    }
    if (!elementy && tekst.empty()) {
        out += "/>\n";
        return;
    }
    out += ">";
    PiszTekst(out, tekst, false);
    // Line breaks and indentation are added only around child elements. An element with text alone
    // stays on one line, so its text comes back without extra white space.
    if (elementy) {
        out += "\n";
        for (const pugi::xml_node& d : el.children())
            if (d.type() == pugi::node_element) PiszElement(out, d, poziom + 1);
        out += wciecie;
    }
    out += "</";
    out += el.name();
    out += ">\n";
}

// The encoding a file names in its declaration, lower case; empty without one.
std::string DeklarowaneKodowanie(const std::string& bajty) {
    // A file that begins with a byte order mark does not match here and counts as undeclared; the
    // caller goes by the mark instead.
    if (bajty.compare(0, 5, "<?xml") != 0) return {};
    const std::size_t koniec = bajty.find("?>");
    // A declaration that does not close within the first 512 bytes is treated as missing.
    if (koniec == std::string::npos || koniec > 512) return {};
    const std::string deklaracja = bajty.substr(0, koniec);
    const std::size_t p = deklaracja.find("encoding");
    if (p == std::string::npos) return {};
    std::size_t q = deklaracja.find_first_of("\"'", p);
    if (q == std::string::npos) return {};
    // XML allows either kind of quote, so the closing one must be the same as the opening one.
    const std::size_t r = deklaracja.find(deklaracja[q], q + 1);
    if (r == std::string::npos) return {};
    std::string nazwa = deklaracja.substr(q + 1, r - q - 1);
    for (char& c : nazwa) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return nazwa;
}

}  // namespace

std::string WkiNaUtf8(std::string_view tekst) {
    std::string s;
    s.reserve(tekst.size());
    for (char ch : tekst) {
        const auto b = static_cast<unsigned char>(ch);
        // Byte 0xB3 is U+0142 in CP1250 and becomes C5 82; control bytes other than tab, LF and CR
        // go to the private range.
        DodajUtf8(s, ZnakDozwolony(b) ? static_cast<char32_t>(ToUnicode(CodePage::Cp1250, b)) : kPrywatne + b);
    }
    return s;
}

std::string WkiZUtf8(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NastepnyZnak(utf8, i);
        // Undoes the shift made by WkiNaUtf8, before the code page lookup, which would not give
        // the control byte back.
        if (c >= kPrywatne && c < kPrywatne + 0x20) {
            s += static_cast<char>(c - kPrywatne);
            continue;
        }
        const int b = FromUnicode(CodePage::Cp1250, c);
        // A character that CP1250 lacks becomes "?", so such text does not survive the trip
        // unchanged.
        s += b < 0 ? '?' : static_cast<char>(b);
    }
    return s;
}

// Writes the top-level elements only and no XML declaration. WkiParsujDokument reads such output
// back as UTF-8, since ASCII passes its test for undeclared files.
std::string WkiZapiszDokument(const pugi::xml_document& dokument) {
    std::string out;
    for (const pugi::xml_node& el : dokument.children())
        if (el.type() == pugi::node_element) PiszElement(out, el, 0);
    return out;
}

void WkiParsujDokument(pugi::xml_document& dokument, const std::string& bajty) {
    // The size is checked before any copy or conversion is made.
    if (bajty.size() > kWkiMaksRozmiar) throw EWkiError("Plik tabeli jest zbyt duży (ponad 16 MB)."_cp);
    std::string tekst;
    pugi::xml_encoding kodowanie = pugi::encoding_utf8;
    const std::string deklarowane = DeklarowaneKodowanie(bajty);
    // The order of the tests matters: a byte order mark outweighs the declaration, a declared
    // UTF-8 is taken without checking the bytes, and an undeclared file has to pass as UTF-8.
    if (bajty.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        tekst = bajty.substr(3);
    } else if (bajty.compare(0, 2, "\xFF\xFE") == 0 || bajty.compare(0, 2, "\xFE\xFF") == 0) {
        tekst = bajty;
        // UTF-16 is left to pugixml, which recognises it by the mark kept in the text.
        kodowanie = pugi::encoding_auto;
    } else if (deklarowane == "utf-8" || deklarowane == "utf8" || (deklarowane.empty() && PoprawneUtf8(bajty))) {
        tekst = bajty;
    } else {
        // The rest is converted from CP1250 first, as pugixml is told to expect UTF-8. The extra
        // quarter leaves room for letters that grow to two or more bytes.
        tekst.reserve(bajty.size() + bajty.size() / 4);
        for (char ch : bajty) DodajUtf8(tekst, ToUnicode(CodePage::Cp1250, static_cast<unsigned char>(ch)));
    }
    // parse_ws_pcdata_single keeps white space that is an element's only content, as in "<a>
    // </a>", but drops the indentation between elements. parse_doctype puts the doctype in the
    // tree; by default pugixml skips it and the loop below would never find one.
    const unsigned opcje = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    const pugi::xml_parse_result wynik = dokument.load_buffer(tekst.data(), tekst.size(), opcje, kodowanie);
    // The reported offset counts in the text given to pugixml, which after conversion can differ
    // from the position in the file.
    if (!wynik)
        throw EWkiError("Błąd pliku XML: "_cp + wynik.description() + " (znak " + std::to_string(wynik.offset) + ").");
    for (const pugi::xml_node& n : dokument.children())
        if (n.type() == pugi::node_doctype)
            throw EWkiError("Nieprawidłowy plik tabeli (deklaracja typu dokumentu)."_cp);
}

int WkiAtrybutInt(const pugi::xml_node& element, const char* nazwa) {
    std::string s = element.attribute(nazwa).value();
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    // A missing attribute reads as an empty text in pugixml, so missing, empty and blank all give
    // 0.
    if (a == std::string::npos) return 0;
    s = s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    long long v = 0;
    bool cyfry = false;
    for (; i < s.size(); ++i) {
        // Stopping once v exceeds INT_MAX keeps the next multiplication well inside long long,
        // however many digits follow.
        if (s[i] < '0' || s[i] > '9' || v > INT_MAX) {
            cyfry = false;
            break;
        }
        v = v * 10 + (s[i] - '0');
        cyfry = true;
    }
    // cyfry is false for a lone sign and after any stray character, as in "12a". The range test
    // works on the magnitude, so the accepted values run from -2147483647 to 2147483647.
    if (!cyfry || v > INT_MAX)
        throw EWkiError("Błąd pliku XML: '"_cp + WkiZUtf8(s) + "' nie jest liczbą całkowitą ("_cp + nazwa + ").");
    return static_cast<int>(s[0] == '-' ? -v : v);
}

}  // namespace lurax
