/*
 * Shapes typed, pasted or assigned text by a mask, one character per mask position. Parse turns
 * the mask into pos_, and text_ is kept at the same length, with literals in their places and
 * blank_ in the empty ones. The keys and Paste go through Input, which checks a character with
 * Fits; the Set methods store text without that check, so Validate is the one to find a misfit.
 * Selection changes go through SetSel or only shorten the selection, which keeps it inside the
 * text.
 */
#include "ui/edit/MaskEngine.h"

#include <algorithm>

namespace lurax {

bool MaskIsLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    // The two codes left out are the multiplication and division signs, which sit among the
    // Latin-1 letters.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    return false;
}

namespace {

// Latin Extended-A pairs an upper-case letter with the next code, from an even or an odd
// start depending on the block.
bool UpperFirstIsEven(char16_t c) { return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177); }
bool UpperFirstIsOdd(char16_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

}  // namespace

// Examples: 0x105 lies in an even-first block and is odd, so it gives 0x104; 0x142 lies in an
// odd-first block and is even, so it gives 0x141. A code without a pair in these ranges, such as
// 0xDF, comes back unchanged.
char16_t MaskUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    if (UpperFirstIsEven(c) && c % 2 == 1) return char16_t(c - 1);
    if (UpperFirstIsOdd(c) && c % 2 == 0) return char16_t(c - 1);
    return c;
}

char16_t MaskLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    if (UpperFirstIsEven(c) && c % 2 == 0) return char16_t(c + 1);
    if (UpperFirstIsOdd(c) && c % 2 == 1) return char16_t(c + 1);
    return c;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

TMaskKind KindOf(char c) {
    switch (c) {
        case '0': return TMaskKind::Digit;
        case '9': return TMaskKind::DigitOpt;
        case '#': return TMaskKind::DigitOrSign;
        case 'L': return TMaskKind::Letter;
        case 'l': return TMaskKind::LetterOpt;
        case 'A': return TMaskKind::AlNum;
        case 'a': return TMaskKind::AlNumOpt;
        case 'C': return TMaskKind::Any;
        case 'c': return TMaskKind::AnyOpt;
        default: return TMaskKind::Literal;
    }
}

}  // namespace

void TMaskEngine::Parse(std::string_view mask) {
    mask_ = std::string(mask);
    pos_.clear();
    saveLiterals_ = true;
    blank_ = u'_';
    size_t i = 0;
    signed char caseShift = 0;
    // Stops at the first semicolon that is not escaped; an escaped one is consumed inside the loop
    // as a literal.
    for (; i < mask.size() && mask[i] != ';'; ++i) {
        const char c = mask[i];
        // A backslash at the very end has nothing to escape and becomes a literal itself. The cast
        // to unsigned char keeps bytes from 0x80 up from being sign-extended; they are widened as
        // they are, with no code page conversion.
        if (c == '\\' && i + 1 < mask.size()) {
            pos_.push_back({TMaskKind::Literal, char16_t(static_cast<unsigned char>(mask[++i])), 0});
        } else if (c == '>' || c == '<') {
            // "<>" is recognised at its "<", and its ">" is skipped so that it does not switch to
            // upper case: in ">L<>L" only the first letter is raised.
            const bool reset = c == '<' && i + 1 < mask.size() && mask[i + 1] == '>';
            caseShift = reset ? 0 : c == '>' ? 1 : -1;
            if (reset) ++i;
        } else {
            pos_.push_back({KindOf(c), char16_t(static_cast<unsigned char>(c)), caseShift});
        }
    }
    // For ";1;_" the rest is "1;_", so saved is "1" and the blank is "_". A missing or empty
    // second part means that literals are saved.
    if (i < mask.size()) {  // ";saved;blank"
        const std::string_view rest = mask.substr(i + 1);
        const size_t semi = rest.find(';');
        const std::string_view saved = rest.substr(0, semi);
        saveLiterals_ = saved.empty() || saved[0] != '0';
        if (semi != std::string_view::npos && semi + 1 < rest.size())
            blank_ = char16_t(static_cast<unsigned char>(rest[semi + 1]));
    }
}

void TMaskEngine::SetMask(std::string_view mask) {
    Parse(mask);
    text_.assign(pos_.size(), blank_);
    for (int i = 0; i < MaxLength(); ++i)
        if (!IsEditPos(i)) text_[size_t(i)] = Literal(i);
    SetSel(0, 0);
}

// The old text, blank and selection are copied first because SetMask resets them. Characters move
// index by index, without a check against the new kinds or a change of case.
void TMaskEngine::SetMaskKeepText(std::string_view mask) {
    const std::u16string old = text_;
    const char16_t oldBlank = blank_;
    const int start = selStart_, length = selLength_;
    SetMask(mask);
    for (int i = 0; i < MaxLength() && i < int(old.size()); ++i)
        if (IsEditPos(i)) text_[size_t(i)] = old[size_t(i)] == oldBlank ? blank_ : old[size_t(i)];
    SetSel(start, length);
}

// Reads Kind without a bounds check, so the index must be a valid position; Fits and Validate test
// IsEditPos first.
bool TMaskEngine::IsRequired(int i) const {
    switch (Kind(i)) {
        case TMaskKind::Digit:
        case TMaskKind::Letter:
        case TMaskKind::AlNum:
        case TMaskKind::Any: return true;
        default: return false;
    }
}

int TMaskEngine::NextEditPos(int i) const {
    for (i = std::max(i, 0); i < MaxLength(); ++i)
        if (IsEditPos(i)) return i;
    return -1;
}

int TMaskEngine::PrevEditPos(int i) const {
    for (i = std::min(i, MaxLength() - 1); i >= 0; --i)
        if (IsEditPos(i)) return i;
    return -1;
}

bool TMaskEngine::Fits(int i, char16_t ch) const {
    if (!IsEditPos(i)) return false;
    // A space or the blank is settled before the kind is looked at, so a space typed at an
    // optional position empties it.
    if (ch == u' ' || ch == blank_) return !IsRequired(i);
    switch (Kind(i)) {
        case TMaskKind::Digit:
        case TMaskKind::DigitOpt: return IsDigit(ch);
        case TMaskKind::DigitOrSign: return IsDigit(ch) || ch == u'+' || ch == u'-';
        case TMaskKind::Letter:
        case TMaskKind::LetterOpt: return MaskIsLetter(ch);
        case TMaskKind::AlNum:
        case TMaskKind::AlNumOpt: return MaskIsLetter(ch) || IsDigit(ch);
        case TMaskKind::Any:
        case TMaskKind::AnyOpt: return ch >= 32;
        case TMaskKind::Literal: break;
    }
    return false;
}

char16_t TMaskEngine::Cased(int i, char16_t ch) const {
    const signed char shift = pos_[size_t(i)].caseShift;
    return shift > 0 ? MaskUpper(ch) : shift < 0 ? MaskLower(ch) : ch;
}

// The character is not tested with Fits here; Input does that before calling.
void TMaskEngine::SetCharAt(int i, char16_t ch) {
    if (!IsEditPos(i)) return;
    text_[size_t(i)] = ch == u' ' || ch == blank_ ? blank_ : Cased(i, ch);
}

void TMaskEngine::SetEditText(std::u16string_view text) {
    for (int i = 0; i < MaxLength(); ++i) {
        if (!IsEditPos(i)) text_[size_t(i)] = Literal(i);
        else SetCharAt(i, i < int(text.size()) ? text[size_t(i)] : blank_);
    }
}

std::u16string TMaskEngine::Text() const {
    std::u16string out;
    for (int i = 0; i < MaxLength(); ++i) {
        if (!saveLiterals_ && !IsEditPos(i)) continue;
        // A literal that happens to equal the blank character is kept; only empty editable
        // positions turn into spaces.
        out += text_[size_t(i)] == blank_ && IsEditPos(i) ? u' ' : text_[size_t(i)];
    }
    return out;
}

void TMaskEngine::SetText(std::u16string_view text) {
    if (saveLiterals_) {
        SetEditText(text);
        return;
    }
    // The text holds no literals here, so k advances at editable positions only: "1234" under
    // "99-99;0" gives "12-34".
    size_t k = 0;
    for (int i = 0; i < MaxLength(); ++i)
        if (IsEditPos(i)) SetCharAt(i, k < text.size() ? text[k++] : blank_);
}

int TMaskEngine::Validate() const {
    for (int i = 0; i < MaxLength(); ++i) {
        if (!IsEditPos(i)) continue;
        if (IsBlankAt(i) ? IsRequired(i) : !Fits(i, text_[size_t(i)])) return i;
    }
    return -1;
}

// The caret may stand after the last character, hence the inclusive upper limit. With 17
// positions, SetSel(15, 5) selects 15 and 16.
void TMaskEngine::SetSel(int start, int length) {
    start = std::clamp(start, 0, MaxLength());
    selStart_ = start;
    selLength_ = std::clamp(length, 0, MaxLength() - start);
}

std::u16string TMaskEngine::SelectedText() const { return text_.substr(size_t(selStart_), size_t(selLength_)); }

// Leaves the caret at the selection's start and reports a change only if some editable position
// was filled.
bool TMaskEngine::ClearSelection() {
    bool changed = false;
    for (int i = selStart_; i < selStart_ + selLength_; ++i)
        if (IsEditPos(i) && !IsBlankAt(i)) {
            text_[size_t(i)] = blank_;
            changed = true;
        }
    selLength_ = 0;
    return changed;
}

bool TMaskEngine::Input(char16_t ch) {
    // The selection is gone even if the character is then refused.
    ClearSelection();
    // A literal typed where it stands (the comma of a number) moves past it, and only past
    // it: a fixed prefix such as "MA" is typed letter by letter as well as skipped.
    for (int q = selStart_; q < MaxLength() && !IsEditPos(q); ++q)
        if (Literal(q) == ch) {
            SetCursor(q + 1);
            return true;
        }
    const int e = NextEditPos(selStart_);
    if (e < 0 || !Fits(e, ch)) return false;
    SetCharAt(e, ch);
    // The caret jumps over literals at once: under "99-99" a digit typed at 1 moves it to 3. After
    // the last editable position it stands just behind it.
    const int next = NextEditPos(e + 1);
    SetCursor(next < 0 ? e + 1 : next);
    return true;
}

// Nothing shifts left: the position is blanked and the caret stays where it was.
bool TMaskEngine::DeleteKey() {
    if (selLength_ > 0) return ClearSelection();
    const int e = NextEditPos(selStart_);
    if (e < 0 || IsBlankAt(e)) return false;
    text_[size_t(e)] = blank_;
    return true;
}

bool TMaskEngine::Backspace() {
    if (selLength_ > 0) return ClearSelection();
    const int e = PrevEditPos(selStart_ - 1);
    if (e < 0) return false;
    // The caret moves even when the position was already blank, so a false result does not mean
    // that the caret stayed.
    SetCursor(e);
    if (IsBlankAt(e)) return false;
    text_[size_t(e)] = blank_;
    return true;
}

void TMaskEngine::CaretLeft() {
    const int e = PrevEditPos(selStart_ - 1);
    SetCursor(e < 0 ? selStart_ : e);
}

void TMaskEngine::CaretRight() {
    const int e = NextEditPos(selStart_ + 1);
    // With no editable position ahead the caret goes just behind the last one, but never backwards
    // if it already stands further right.
    SetCursor(e < 0 ? std::max(selStart_, LastEditPos() + 1) : e);
}

// Pasting "12-34" under "99-99" works although the caret is already past the dash after "2": Input
// refuses the dash, it is skipped, and "34" lands at 3 and 4.
bool TMaskEngine::Paste(std::u16string_view text) {
    bool changed = ClearSelection();
    for (char16_t ch : text) {
        if (NextEditPos(selStart_) < 0) break;
        if (ch != u'\r' && ch != u'\n' && Input(ch)) changed = true;
    }
    return changed;
}

}  // namespace lurax
