/*
 * Turns the current cell style into an index into the `cellXfs` list of a pugixml style sheet. The
 * constructor makes the empty lists and registers the first styles. After that, setters and
 * SelectPreset only change fields and, when a value really differs, reset the cached `index_`.
 * StyleIndex does the work: it prints the fields into a text key and looks it up. For a new key it
 * appends an `xf`, and NumFmtId and FontId add their own elements on demand. The maps and counters
 * must stay in step with the XML lists, because a stored number is an element's position.
 */
#include "exchange/xlsx/ooXML_fmt.h"

#include <cstdio>

namespace lurax {
namespace {

// Indexed by the number-format code. NumFmtId answers codes 0, 4 and 9 without this table, and
// entry 0 also serves codes outside 0-12.
const char* const kNumFmtCodes[13] = {"General",   "0",          "0\\.",       "0.0",     "0.00",
                                      "0.000",     "0.0000",     "0.00000",    "#,##0.0", "#,##0.00",
                                      "#,##0.000", "#,##0.0000", "#,##0.00000"};
const char* const kHorizontal[4] = {"general", "left", "center", "right"};
const char* const kVertical[3] = {"top", "center", "bottom"};

// A tint in hundredths as the document's fraction: 5 "0.05", -30 "-0.3", 100 "1".
std::string TintText(int t) {
    char buf[16];
    // The sign is printed apart because integer division loses it: -30 / 100 is 0, yet the text
    // must be "-0.30".
    std::snprintf(buf, sizeof buf, "%s%d.%02d", t < 0 ? "-" : "", (t < 0 ? -t : t) / 100, (t < 0 ? -t : t) % 100);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // The point stops the loop above, so 100 goes "1.00", "1.", "1" and 0 ends as "0", not as
    // nothing.
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

TExcelXMLformat::TExcelXMLformat(pugi::xml_node styleSheet) {
    // The lists are created in the order the SpreadsheetML schema asks for, so later additions can
    // simply be appended to each.
    numFmts_ = styleSheet.append_child("numFmts");
    fonts_ = styleSheet.append_child("fonts");
    fills_ = styleSheet.append_child("fills");
    borders_ = styleSheet.append_child("borders");
    cellXfs_ = styleSheet.append_child("cellXfs");
    // A bare `xf` takes index 0, the one cells without a style attribute use. Built styles
    // therefore count from 1.
    cellXfs_.append_child("xf");
    styles_.emplace("", 0);
    xfCount_ = 1;
    // The one fill and the one border every style uses; sides as bare elements, since an
    // empty style attribute makes strict readers refuse the file.
    fills_.append_child("fill").append_child("patternFill").append_attribute("patternType") = "none";
    pugi::xml_node border = borders_.append_child("border");
    for (const char* side : {"left", "right", "top", "bottom"}) border.append_child(side);
    SelectPreset(0);
    // Called for its effect: it adds the `xf` of preset 0 at index 1 and the first font at index
    // 0.
    StyleIndex();
}

void TExcelXMLformat::SelectPreset(int preset) {
    // Rows 4 and 5 are equal, but the preset number is part of the style key, so they still get
    // separate `xf` elements.
    static const struct {
        int size, bold, italic, horizontal;
    } kPresets[6] = {{9, 0, 0, 0}, {11, 1, 0, 1}, {10, 1, 0, 1}, {8, 0, 1, 2}, {10, 1, 0, 0}, {10, 1, 0, 0}};
    Set(preset_, preset);
    // A preset outside the table, such as 255, keeps size, weight and alignment; number format,
    // tint and colour are reset all the same.
    if (preset >= 0 && preset < 6) {
        const auto& p = kPresets[preset];
        Set(size_, p.size), Set(bold_, p.bold), Set(italic_, p.italic), Set(underline_, 0);
        Set(horizontal_, p.horizontal), Set(vertical_, 0), Set(wrap_, 0);
    }
    Set(numFmt_, 0);
    Set(tint_, 0);
    // `color_` is unsigned and cannot bind to the int reference of Set, so the change test and
    // index reset are written out.
    if (color_ != 0) color_ = 0, index_ = -1;
}

// Codes 0, 4 and 9 are built into the format as ids 0, 2 and 4 and need no element. Others get 100
// plus the code, declared once: code 6 gives id 106 with "0.0000".
int TExcelXMLformat::NumFmtId() {
    if (numFmt_ == 0 || numFmt_ == 4 || numFmt_ == 9) return numFmt_ == 0 ? 0 : numFmt_ == 4 ? 2 : 4;
    const int id = numFmt_ + 100;
    if (!numFmtsAdded_[numFmt_]) {
        numFmtsAdded_[numFmt_] = true;
        pugi::xml_node n = numFmts_.append_child("numFmt");
        n.append_attribute("numFmtId") = id;
        n.append_attribute("formatCode") = kNumFmtCodes[numFmt_ >= 0 && numFmt_ <= 12 ? numFmt_ : 0];
    }
    return id;
}

int TExcelXMLformat::FontId() {
    char key[64];
    std::snprintf(key, sizeof key, "%d.%08X.%d.%d%d%d", size_, color_, tint_, bold_, italic_, underline_);
    // `fontCount_` is stored only if the key is new; it is then the position of the font appended
    // below.
    auto [it, added] = fontIds_.emplace(key, fontCount_);
    if (!added) return it->second;
    ++fontCount_;
    pugi::xml_node f = fonts_.append_child("font");
    f.append_child("family").append_attribute("val") = "2";
    f.append_child("name").append_attribute("val") = "Calibri";
    f.append_child("sz").append_attribute("val") = size_;
    pugi::xml_node c = f.append_child("color");
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "%08X", color_);
    c.append_attribute("rgb") = rgb;
    c.append_attribute("tint") = TintText(tint_).c_str();
    if (bold_) f.append_child("b");
    if (italic_) f.append_child("i");
    if (underline_) f.append_child("u");
    return it->second;
}

int TExcelXMLformat::StyleIndex() {
    if (preset_ == 255) return -1;
    // Valid until a setter changes something, so runs of equally styled cells skip building the
    // key.
    if (index_ >= 0) return index_;
    char key[96];
    // The separators keep neighbouring numbers apart. Preset 1 unchanged gives
    // "1.0:11.0+(0).100:100".
    std::snprintf(key, sizeof key, "%d.%d:%d.%x+(%d).%d%d%d:%d%d%d", preset_, numFmt_, size_, color_, tint_, bold_,
                  italic_, underline_, horizontal_, vertical_, wrap_);
    auto [it, added] = styles_.emplace(key, xfCount_);
    if (added) {
        ++xfCount_;
        pugi::xml_node xf = cellXfs_.append_child("xf");
        xf.append_attribute("numFmtId") = NumFmtId();
        xf.append_attribute("borderId") = 0;
        xf.append_attribute("fillId") = 0;
        xf.append_attribute("fontId") = FontId();
        for (const char* a : {"applyNumberFormat", "applyBorder", "applyFill", "applyFont", "applyAlignment"})
            xf.append_attribute(a) = "1";
        pugi::xml_node al = xf.append_child("alignment");
        // The mask keeps the index within the four names, while the key holds the unmasked value.
        al.append_attribute("horizontal") = kHorizontal[horizontal_ & 3];
        al.append_attribute("vertical") = kVertical[vertical_ >= 0 && vertical_ <= 2 ? vertical_ : 0];
        al.append_attribute("wrapText") = wrap_ ? "1" : "0";
    }
    index_ = it->second;
    return index_;
}

}  // namespace lurax
