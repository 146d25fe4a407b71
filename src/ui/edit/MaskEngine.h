// The masked input of the edit controls, apart from any widget: a mask in the three-part form
// "mask;literals saved;blank", the edit text it shapes (literals in place, empty positions
// shown by the blank character), overwrite typing, Delete and Backspace that leave blanks,
// literals skipped by the caret, paste through the mask, and the check of a text against it.
//
// Mask characters: 0 required digit, 9 optional digit, # optional digit or sign, L/l letter,
// A/a letter or digit, C/c any character (capital = required, small = optional); > and <
// turn letters after them to upper or lower case ("<>" ends that); \ makes the next character
// a literal; anything else is a literal. The second part "0" keeps literals out of `Text`; the
// third part is the blank character ("_" when absent).
//
// Positions and the caret count characters of the edit text from 0; the caret stands before
// the character of its number. Text is UTF-16, as the widgets hold it. No state beyond one
// object: any thread may use its own engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurax {

enum class TMaskKind : unsigned char {
    Literal,
    Digit,
    DigitOpt,
    DigitOrSign,
    Letter,
    LetterOpt,
    AlNum,
    AlNumOpt,
    Any,
    AnyOpt
};

// Letters and case by the rules of the Latin alphabets the program meets (ASCII, Latin-1 and
// Latin Extended-A, where the Polish letters are).
bool MaskIsLetter(char16_t ch);
char16_t MaskUpper(char16_t ch);
char16_t MaskLower(char16_t ch);

class TMaskEngine {
public:
    TMaskEngine() = default;
    explicit TMaskEngine(std::string_view mask) { SetMask(mask); }

    // A new mask empties the text (literals in place, blanks elsewhere); an empty mask means
    // no mask at all.
    void SetMask(std::string_view mask);
    // A new mask with the same layout (another literal at a position, as the number edit's
    // sign): the text keeps its editable characters.
    void SetMaskKeepText(std::string_view mask);
    const std::string& Mask() const { return mask_; }
    bool IsMasked() const { return !pos_.empty(); }
    bool SaveLiterals() const { return saveLiterals_; }
    char16_t Blank() const { return blank_; }

    // ---- Positions.
    int MaxLength() const { return int(pos_.size()); }
    TMaskKind Kind(int i) const { return pos_[size_t(i)].kind; }
    char16_t Literal(int i) const { return pos_[size_t(i)].literal; }
    bool IsEditPos(int i) const { return i >= 0 && i < MaxLength() && Kind(i) != TMaskKind::Literal; }
    bool IsRequired(int i) const;
    int FirstEditPos() const { return NextEditPos(0); }  // -1 when the mask has none
    int LastEditPos() const { return PrevEditPos(MaxLength() - 1); }
    int NextEditPos(int i) const;  // at or after i; -1 when none
    int PrevEditPos(int i) const;  // at or before i; -1 when none
    // Whether a character may stand at an editable position (a space only where optional).
    bool Fits(int i, char16_t ch) const;

    // ---- Text.
    const std::u16string& EditText() const { return text_; }
    // Literal positions keep the mask's literals; at editable positions a space becomes the
    // blank; the text is cut or filled to the mask's length.
    void SetEditText(std::u16string_view text);
    // With saved literals the edit text with blanks read as spaces; without them only the
    // editable positions.
    std::u16string Text() const;
    void SetText(std::u16string_view text);
    bool IsBlankAt(int i) const { return text_[size_t(i)] == blank_; }
    void SetCharAt(int i, char16_t ch);  // editable positions only; a space is the blank
    // The first position that breaks the mask (a required blank, a character of the wrong
    // kind), or -1 when the text satisfies it.
    int Validate() const;

    // ---- Selection and caret (SelLength 0: a plain caret at SelStart).
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSel(int start, int length);
    void SetCursor(int pos) { SetSel(pos, 0); }

    // ---- Editing, as the keys do it. A selection is cleared first.
    // Overwrites the next editable position with `ch` (a literal typed where it stands moves
    // the caret past it); false when the character fits nowhere there (refused).
    bool Input(char16_t ch);
    bool DeleteKey();   // false when nothing changed
    bool Backspace();   // false when nothing changed
    void CaretLeft();   // to the previous editable position
    void CaretRight();  // to the next editable position, or past the last one
    // Typed through the mask character by character; characters that fit nowhere are skipped.
    bool Paste(std::u16string_view text);
    // The selected part of the edit text; clearing it leaves blanks.
    std::u16string SelectedText() const;
    bool ClearSelection();

private:
    struct Pos {
        TMaskKind kind;
        char16_t literal;
        signed char caseShift;
    };
    void Parse(std::string_view mask);
    char16_t Cased(int i, char16_t ch) const;

    std::string mask_;
    std::vector<Pos> pos_;
    bool saveLiterals_ = true;
    char16_t blank_ = u'_';
    std::u16string text_;
    int selStart_ = 0, selLength_ = 0;
};

}  // namespace lurax
