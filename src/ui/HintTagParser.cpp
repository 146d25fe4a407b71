/*
 * Turns the tagged centre text into pieces of plain text and settles the style of each piece.
 * ParseHintTags cuts the text, asking TagAt about each '#' it meets, and StripHintTags joins the
 * same pieces, so both agree on what a tag is. The style of a piece is HintBaseStyle with
 * ApplyHintTag run over the TagAfter of the pieces before it. Nothing is kept between calls.
 */
#include "ui/HintTagParser.h"

#include <array>

namespace lurax {
namespace {

struct TagName {
    std::string_view name;
    THintTag tag;
};
constexpr std::array<TagName, 7> kTags = {{
    {"SYMBOL", THintTag::Symbol},
    {"MARLETT", THintTag::Marlett},
    {"WINGDINGS", THintTag::Wingdings},
    {"RED", THintTag::Red},
    {"YELLOW", THintTag::Yellow},
    {"WHITE", THintTag::White},
    {"NORMAL", THintTag::Normal},
}};

// The tag that begins at `pos` (a '#'), with its length, or None.
THintTag TagAt(std::string_view text, size_t pos, size_t& length) {
    for (const TagName& t : kTags) {
        // Index of the closing '#': for "#RED#" at 0 it is 4, and the length is 5. A text that
        // ends before it, such as "#RED", holds no tag.
        const size_t end = pos + 1 + t.name.size();
        if (end < text.size() && text[end] == '#' && text.compare(pos + 1, t.name.size(), t.name) == 0) {
            length = t.name.size() + 2;
            return t.tag;
        }
    }
    return THintTag::None;
}

}  // namespace

std::vector<THintSegment> ParseHintTags(std::string_view text) {
    std::vector<THintSegment> out;
    size_t start = 0;
    for (size_t pos = text.find('#'); pos != std::string_view::npos; pos = text.find('#', pos)) {
        size_t length = 0;
        const THintTag tag = TagAt(text, pos, length);
        if (tag == THintTag::None) {
            // The start stays where it was, so "##RED#" keeps its first '#' as text and still
            // finds the tag.
            ++pos;
            continue;
        }
        out.push_back({std::string(text.substr(start, pos - start)), tag});
        // Skips the closing '#' too, so it cannot open another tag: "#RED#WHITE#" gives RED, then
        // the text "WHITE#".
        start = pos += length;
    }
    out.push_back({std::string(text.substr(start)), THintTag::None});
    return out;
}

std::string StripHintTags(std::string_view text) {
    std::string out;
    for (const THintSegment& s : ParseHintTags(text)) out += s.Text;
    return out;
}

THintStyle HintBaseStyle(bool active, bool errorState) {
    if (!active) return {THintFace::Centre, kHintBarInactiveText};
    return {THintFace::Centre, errorState ? kHintBarErrorText : clLime};
}

THintStyle ApplyHintTag(THintStyle current, THintTag tag, bool active, bool errorState) {
    switch (tag) {
        case THintTag::Symbol: current.Face = THintFace::Symbol; break;
        case THintTag::Marlett: current.Face = THintFace::Marlett; break;
        case THintTag::Wingdings: current.Face = THintFace::Wingdings; break;
        case THintTag::Red:
            if (active) current.Color = kHintTagRed;
            break;
        case THintTag::Yellow:
            if (active) current.Color = kHintTagYellow;
            break;
        case THintTag::White:
            if (active) current.Color = clWhite;
            break;
        // Drops face and colour together; on an active bar in the error state this gives the error
        // colour, not lime.
        case THintTag::Normal: current = HintBaseStyle(active, errorState); break;
        case THintTag::None: break;
    }
    return current;
}

}  // namespace lurax
