/*
 * Splits a form body into parts without copying the values. BoundaryOf takes the boundary from the
 * content type, and ParseMultipart walks the body from one boundary line to the next, handing each
 * header block to ReadHeaders, which fills the part and refuses one with an unknown disposition or
 * no name. FindPart and Field then look parts up by name. Each part's value is a view into the
 * body, so the body must stay unchanged in memory while the parts are used.
 */
#include "Multipart.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cctype>

namespace lurax::service {
namespace {

constexpr std::size_t kMaxParts = 1000;
constexpr std::size_t kMaxBoundary = 200;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Takes off one outer pair of quotes; backslash escapes inside are left as they are. The size
// check keeps a lone quote from being taken for both ends of a pair.
std::string Unquote(std::string_view s) {
    s = TrimBlanks(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// "form-data; name="x"; filename="y"" into the part.
void ReadDisposition(std::string_view value, TPart& part) {
    std::size_t start = 0;
    bool first = true;
    // The `<=` lets an empty value through once, as an empty first item. After the last item start
    // is size + 1, which ends the loop.
    while (start <= value.size()) {
        // A quoted parameter may hold ";": cut at ";" outside quotes only.
        std::size_t end = start;
        bool quoted = false;
        while (end < value.size() && (quoted || value[end] != ';')) {
            if (value[end] == '"') quoted = !quoted;
            ++end;
        }
        const std::string_view item = TrimBlanks(value.substr(start, end - start));
        // The first item is the disposition type and later ones are key=value. An item without "="
        // is ignored, and a repeated key overwrites the earlier value.
        if (first) {
            part.disposition = MaleAscii(item);
            first = false;
        } else if (const auto eq = item.find('='); eq != std::string_view::npos) {
            const std::string key = MaleAscii(TrimBlanks(item.substr(0, eq)));
            if (key == "name") part.name = Unquote(item.substr(eq + 1));
            if (key == "filename") part.fileName = Unquote(item.substr(eq + 1));
        }
        start = end + 1;
    }
}

bool ReadHeaders(std::string_view headers, TPart& part, std::string& error) {
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        // The caller cuts the block before its blank line, so the last header has no line break of
        // its own and runs to the end.
        if (end == std::string_view::npos) end = headers.size();
        const std::string_view line = headers.substr(start, end - start);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            error = "malformed part header";
            return false;
        }
        const std::string name = MaleAscii(TrimBlanks(line.substr(0, colon)));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (name == "content-disposition") ReadDisposition(value, part);
        if (name == "content-type") part.contentType = std::string(value);
        start = end + 2;
    }
    // Checked after all the lines, so headers may come in any order; a part without a
    // Content-Disposition still has an empty type and is refused here.
    if (part.disposition != "form-data" && part.disposition != "file") {
        error = "unknown disposition";
        return false;
    }
    if (part.name.empty()) {
        error = "part without a name";
        return false;
    }
    return true;
}

}  // namespace

std::string BoundaryOf(std::string_view contentType) {
    const std::string lower = MaleAscii(contentType);
    if (lower.rfind("multipart/form-data", 0) != 0) return {};
    const auto pos = lower.find("boundary=");
    if (pos == std::string::npos) return {};
    // The position was found in the MaleAscii copy but is applied to the original, so the boundary
    // keeps its letter case; this relies on both having the same length. 9 is the length of
    // "boundary=".
    std::string_view rest = contentType.substr(pos + 9);
    rest = rest.substr(0, rest.find(';'));
    std::string boundary = Unquote(rest);
    // An overlong boundary is given back as empty, the same as an absent one; ParseMultipart then
    // refuses a non-empty body with "no boundary".
    return boundary.size() <= kMaxBoundary ? boundary : std::string();
}

// On failure `parts` still holds the parts read before the fault, so callers must go by the
// result, not by whether the list is empty.
bool ParseMultipart(std::string_view boundary, std::string_view body, std::vector<TPart>& parts, std::string& error) {
    parts.clear();
    if (body.empty()) return true;
    if (boundary.empty()) {
        error = "no boundary";
        return false;
    }
    const std::string delimiter = "--" + std::string(boundary);
    // The line break before a boundary belongs to the boundary, not to the value. The opening one
    // is searched without it, since it may stand at the very start of the body.
    const std::string next = "\r\n" + delimiter;
    std::size_t pos = body.find(delimiter);
    if (pos == std::string_view::npos) {
        error = "no opening boundary";
        return false;
    }
    pos += delimiter.size();
    while (true) {
        // Whatever follows the closing line is ignored. In a body cut off here substr gives fewer
        // than two bytes, which match neither test, so it is refused as malformed.
        if (body.substr(pos, 2) == "--") return true;  // the closing line
        if (body.substr(pos, 2) != "\r\n") {
            error = "malformed boundary line";
            return false;
        }
        pos += 2;
        const auto headersEnd = body.find("\r\n\r\n", pos);
        if (headersEnd == std::string_view::npos) {
            error = "part headers not ended";
            return false;
        }
        TPart part;
        if (!ReadHeaders(body.substr(pos, headersEnd - pos), part, error)) return false;
        const std::size_t valueStart = headersEnd + 4;
        // With boundary B, "abc\r\n--B--" gives the value "abc", and pos then lands on the closing
        // "--".
        const auto valueEnd = body.find(next, valueStart);
        if (valueEnd == std::string_view::npos) {
            error = "part not ended";
            return false;
        }
        part.value = body.substr(valueStart, valueEnd - valueStart);
        // Tested before adding, so 1000 parts pass and the next one is refused.
        if (parts.size() >= kMaxParts) {
            error = "too many parts";
            return false;
        }
        parts.push_back(std::move(part));
        pos = valueEnd + next.size();
    }
}

// The pointer leads into the caller's vector and holds only until that vector is changed or
// destroyed.
const TPart* FindPart(const std::vector<TPart>& parts, std::string_view name) {
    const auto it = std::find_if(parts.begin(), parts.end(), [&](const TPart& p) { return p.name == name; });
    return it == parts.end() ? nullptr : &*it;
}

// Copies the bytes, so the result may outlive the body. A missing part and an empty one look alike
// here; FindPart tells them apart.
std::string Field(const std::vector<TPart>& parts, std::string_view name) {
    const TPart* part = FindPart(parts, name);
    return part ? std::string(part->value) : std::string();
}

}  // namespace lurax::service
