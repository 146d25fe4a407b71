// The markup of the hint bar's centre text: "#SYMBOL#", "#MARLETT#", "#WINGDINGS#" switch to
// a symbol face, "#RED#", "#YELLOW#", "#WHITE#" change the colour and "#NORMAL#" restores the
// centre font. Tags are matched exactly (capitals); any other "#" is ordinary text, so a
// malformed tag simply shows. Plain code without Qt: any thread.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace lurax {

enum class THintTag { None, Symbol, Marlett, Wingdings, Red, Yellow, White, Normal };

struct THintSegment {
    std::string Text;   // cp1250 (or bytes of a symbol face)
    THintTag TagAfter;  // the tag that follows the text, None after the last one
};

// Cuts the text at every exact tag; the result has at least one segment.
std::vector<THintSegment> ParseHintTags(std::string_view text);
// The text with every exact tag removed (what the centring measures).
std::string StripHintTags(std::string_view text);

enum class THintFace { Centre, Symbol, Marlett, Wingdings };

struct THintStyle {
    THintFace Face = THintFace::Centre;
    TColor Color = clLime;
    bool operator==(const THintStyle&) const = default;
};

// The style the centre text starts with.
THintStyle HintBaseStyle(bool active, bool errorState);
// The style after a tag: faces keep the colour, colour tags act only on an active bar,
// NORMAL returns to the base style.
THintStyle ApplyHintTag(THintStyle current, THintTag tag, bool active, bool errorState);

// Colours of the bar.
constexpr TColor kHintBarInactiveText = clSilver;
constexpr TColor kHintBarErrorText = clRed;
constexpr TColor kHintBarErrorShadow = clYellow;
constexpr TColor kHintTagRed = 0x4444FF;
constexpr TColor kHintTagYellow = 0x44FFFF;

}  // namespace lurax
