// The style sheet of an .xlsx workbook: the current cell style (a preset and its changes) and
// the index of that style in the sheet's cell formats, added on first use. Equal styles share
// one `xf`; fonts, number formats, the fill and the border are shared likewise.
// Threads: one object belongs to one thread, with its workbook.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace lurax {

class TExcelXMLformat {
public:
    // Builds the style sheet's lists under `styleSheet` and registers the style of preset 0.
    explicit TExcelXMLformat(pugi::xml_node styleSheet);

    // 0-5 as below; 255 applies no style (cells keep theirs).
    //   0: 9 pt; 1: 11 pt bold left; 2: 10 pt bold left; 3: 8 pt italic centred; 4, 5: 10 pt bold.
    // Also sets number format 0, colour 0 and tint 0.
    void SelectPreset(int preset);
    // Number-format codes 0-12: general, "0", "0\.", "0.0", "0.00", "0.000", "0.0000",
    // "0.00000", "#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000", "#,##0.00000".
    void SetNumFmt(int code) { Set(numFmt_, code); }
    void SetSize(int points) { Set(size_, points); }
    // Hundredths, -100..100: lighter above 0, darker below.
    void SetTint(int tint) { Set(tint_, tint); }
    void SetBold(bool on) { Set(bold_, on ? 1 : 0); }
    void SetItalic(bool on) { Set(italic_, on ? 1 : 0); }
    void SetUnderline(bool on) { Set(underline_, on ? 1 : 0); }
    // 0 general, 1 left, 2 center, 3 right.
    void SetHorizontal(int h) { Set(horizontal_, h); }
    void SetWrap(bool on) { Set(wrap_, on ? 1 : 0); }

    int Preset() const { return preset_; }
    int NumFmt() const { return numFmt_; }
    int Horizontal() const { return horizontal_; }
    int Wrap() const { return wrap_; }

    // The index of the current style in cellXfs (added when new); -1 with preset 255.
    int StyleIndex();

private:
    void Set(int& field, int value) {
        if (field != value) field = value, index_ = -1;
    }
    int NumFmtId();
    int FontId();

    pugi::xml_node numFmts_, fonts_, fills_, borders_, cellXfs_;
    int preset_ = 0, numFmt_ = 0, size_ = 9, tint_ = 0, bold_ = 0, italic_ = 0, underline_ = 0;
    int horizontal_ = 0, vertical_ = 0, wrap_ = 0;
    std::uint32_t color_ = 0;
    int index_ = -1;
    int xfCount_ = 0;
    int fontCount_ = 0;
    std::unordered_map<std::string, int> styles_;
    std::unordered_map<std::string, int> fontIds_;
    std::unordered_map<int, bool> numFmtsAdded_;
};

}  // namespace lurax
