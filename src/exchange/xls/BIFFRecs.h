// The enumerations of the .xls writer's cell formats, fonts, sheets and page setup, and a
// small set type for their option sets. Any thread may use them: they are plain values.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lurax {

// A set of the values of a small enumeration (at most 32 values).
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values) bits_ |= Bit(v);
    }
    constexpr bool Has(E v) const { return (bits_ & Bit(v)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& operator+=(E v) {
        bits_ |= Bit(v);
        return *this;
    }
    constexpr TSet& operator-=(E v) {
        bits_ &= ~Bit(v);
        return *this;
    }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t Bit(E v) { return 1u << static_cast<unsigned>(v); }
    std::uint32_t bits_ = 0;
};

enum TXLSVersion { xls40, xls50, xls97 };

enum TTextFormat {
    tfGeneral,
    tf2Dec,
    tf0Dec1000,
    tf2Dec1000,
    tfPercent,
    tfCurrency0Dec,
    tfCurrency2Dec,
    tfDate,
    tfTime,
    tfText,
    tfUser
};

enum TSheetOption { soGridlines, soRowColHeadings, soProtected };
using TSheetOptions = TSet<TSheetOption>;

enum TExcelFontStyle { xfsBold, xfsItalic, xfsStrikeOut };
using TExcelFontStyles = TSet<TExcelFontStyle>;

enum TExcelUnderline { xulNone, xulSingle, xulDouble, xulSingleAccount, xulDoubleAccount };

// 65 colours: xcBlack, xc1 ... xc38, xcWhite (39), xc40 ... xc63, xcNoColor (64).
enum TExcelColor : int { xcBlack = 0, xcWhite = 39, xcNoColor = 64 };
inline constexpr TExcelColor ExcelColor(int n) { return static_cast<TExcelColor>(n); }

enum TCellProtection { cpLocked, cpHidden };
using TCellProtections = TSet<TCellProtection>;

enum TCellHorizAlignment { chaGeneral, chaLeft, chaCenter, chaRight, chaFill, chaJustify, chaCenterAcross };
enum TCellVertAlignment { cvaTop, cvaCenter, cvaBottom, cvaJustify };

enum TCellBorder { cbLeft, cbTop, cbRight, cbBottom, cbDiag };
using TCellBorders = TSet<TCellBorder>;

enum TPageSetupOption { psoLeftToRight, psoPortrait, psoNoColor, psoDraftQuality, psoPrintNotes };
using TPageSetupOptions = TSet<TPageSetupOption>;

}  // namespace lurax
