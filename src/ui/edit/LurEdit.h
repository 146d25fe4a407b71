// The edit controls of every window: keyboard-first single-line fields, optionally over a
// mask (ui/edit/MaskEngine.h). Enter, Tab and the arrows at the edges of the text leave the
// field in a direction the owner handles (`OnLeaveRight`, `OnLeaveLeft`; without a handler
// the focus moves to the next or previous control), Esc restores the value and cancels
// (`OnCancel`), and a refused value is shown in a red balloon under the field (`TErrorPopup`)
// while the action that caused it ends with the silent abort (`EAbort`).
//
// `TCustomLurEdit` is the base of `TLurEdit` (the plain field), `TLurTekst` (text with letter
// case rules, internal letter code and a wrapping multi-line form), `TLurLiczba` (numbers,
// LurLiczba.h) and `TLurNorma` (norm symbols, LurNorma.h). Text inside the controls is
// Unicode; `Text`/`SetText` take cp1250 (or the internal letter code where a control says so).
// Main (GUI) thread only.
#pragma once

#include "core/CpLiteral.h"
#include "ui/edit/MaskEngine.h"
#include "ui/vcl/VclTypes.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTimer;

namespace lurax {

class TLurBtn;
class TErrorPopup;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// (Sender, Button, Shift, X, Y) in the field's coordinates.
using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)>;

// What a grid cell editor tells the fields lying on it (the grid's editor implements it).
class IGridEditHost {
public:
    virtual ~IGridEditHost() = default;
    virtual QWidget* EditorWidget() = 0;
    virtual int RestingHeight() const = 0;
};

class TCustomLurEdit : public QLineEdit {
public:
    explicit TCustomLurEdit(QWidget* parent = nullptr);
    ~TCustomLurEdit() override;

    // ---- Published properties.
    bool AutoSizeOnMask() const { return autoSizeOnMask_; }
    void SetAutoSizeOnMask(bool value) { autoSizeOnMask_ = value; }
    bool StyleMultiLine() const { return styleMultiLine_; }
    void SetStyleMultiLine(bool value);
    bool PasswordMode() const { return passwordMode_; }
    void SetPasswordMode(bool value);
    int BtnWidth() const { return btnWidth_; }
    void SetBtnWidth(int value);  // negative counts as 0; 0 frees the button
    TLurBtn* Button() const { return button_; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool Ctl3D() const { return ctl3d_; }
    void SetCtl3D(bool value) { ctl3d_ = value; }
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    int MaxLength() const { return maxLength_; }
    virtual void SetMaxLength(int value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value) { charCase_ = value; }

    std::string ErrorMessage = "Błędna wartość"_cp;
    // Shown by the next rejection instead of ErrorMessage; every rejection clears it, so it
    // never surfaces at a later, unrelated one.
    std::string OneTimeError;
    int ErrorShown = 0;  // balloons shown since the last key press
    unsigned char LeftWithEnter = 0;
    // Filling the last mask position leaves the field as Enter would. A field whose leaving
    // does something the user cannot take back (creating an estimate) turns it off, so that
    // only a key the user presses leaves it.
    bool LeaveWhenFull = true;
    // What the field says, in a balloon beside it, when a character other than a digit is
    // typed at a place of its mask that takes only a digit (a symbol's number part); empty:
    // the refusal is a beep alone.
    std::string OdmowaMiejscaCyfry;
    bool Released() const { return released_; }

    TNotifyEvent OnBtnClick, OnLeaveLeft, OnLeaveRight, OnCancel, OnPrzedostZnak;
    TNotifyEvent OnEnter, OnExit, OnChange, OnClick, OnDblClick;
    TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // ---- The mask (empty: none).
    const std::string& EditMask() const { return mask_.Mask(); }
    void SetEditMask(const std::string& mask);
    bool IsMasked() const { return mask_.IsMasked(); }
    const TMaskEngine& MaskState() const { return mask_; }
    // The edit text: with a mask its literals and blanks, else the whole text.
    virtual QString EditText() const;
    virtual void SetEditText(const QString& text);
    // The text: cp1250 (subclasses may use another letter code); with a mask blanks read as
    // spaces and literals are left out unless saved.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // The text as a file or folder path (UTF-8, as the file system names it), and a path
    // shown in the edit. Paths never pass through cp1250: a name with a letter it lacks, or
    // a folder picked in the chooser, must reach the disk as it was typed or found.
    // Setting a path marks the edit as one that holds paths: it then takes every letter.
    std::string Sciezka() const;
    void SetSciezka(const std::string& path);
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

    // ---- Caret and selection in the edit text (multi-line forms answer for their editor).
    virtual int SelStart() const;
    virtual int SelLength() const;
    virtual void SetSel(int start, int length);
    void SetCursor(int pos) { SetSel(pos, 0); }
    void SelectAll() { SetSel(0, int(EditText().size())); }

    // ---- Operations.
    virtual void Reset();          // the text it had when it got the focus, when modified
    virtual void ValidateEdit();   // refuses (ValidateError) a text that breaks the mask
    virtual void ValidateError();  // the balloon (once per key press), a beep, the silent abort
    void FitWidthToMask();
    void BtnClick();
    // Frees the control after the handlers on the stack have returned.
    void Release();
    // Leaves the field as the keys do: validates a masked text first.
    void Leave(bool forwards, bool withEnter);

    // The grid cell editor the field lies on, if any.
    IGridEditHost* GridEditHost() const { return gridHost_; }
    void SetGridEditHost(IGridEditHost* host) { gridHost_ = host; }

    TErrorPopup* CurrentPopup() const { return popup_; }

    // The beep of refused input and rejections (tests count it).
    static inline std::function<void()> Beep;
    static void DoBeep();

protected:
    // Keys as the control sees them: `KeyDown` first (a key set to 0 is consumed), then a
    // typed character through `KeyPress` (a character set to 0 is dropped).
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyPress(char16_t& ch);
    // The default typing: through the mask, or inserted into the plain text.
    void TypeChar(char16_t ch);
    virtual void InsertPlain(const QString& text);
    virtual bool MultiLineKeys() const { return false; }
    virtual bool AcceptsLineBreak() const { return false; }
    // A letter the text's code page lacks would be stored as "?": it is refused in words.
    virtual bool ZnakZapisywalny(char16_t ch) const;
    void OdmowZnaku();
    void OdmowZnakuMaski(char16_t ch);
    virtual void FocusIn();
    virtual void FocusOut();
    // Selects what typing replaces (the filled part under a mask, else the text with
    // `AutoSelect`), as on gaining the focus.
    void SelectEntry();
    // A number field takes a new value when typed over: a click that gives it the focus
    // selects its entry as the keys do, rather than placing the caret.
    bool selectOnClick_ = false;
    void LogAfterRelease(const char* method) const;
    // Masked editing keys (Delete, Backspace, paste, cut); true when handled.
    bool MaskedEditKey(QKeyEvent* e);
    void PasteText(const QString& text);
    // Writes the engine's text and selection into the widget (without change events) and
    // raises OnChange once when the text differs.
    void ShowMaskState();
    TMaskEngine& Engine() { return mask_; }
    void RaiseChange();
    // The shown text becomes the baseline of change events (a new look of the same value).
    void ForgetChange() { lastText_ = EditText(); }
    // Runs a key through the control's handling; false when it went on unhandled.
    bool HandleKey(QKeyEvent* e);
    bool HandleKeyRelease(QKeyEvent* e);

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend class TErrorPopup;
    void NextControl(bool forwards);
    void ApplyButton();
    void ApplyAlignment();
    void MaskedEnd();
    void MaskedHome();
    int CaretForArrows() const;
    void PlainKey(int& key);
    void ArrowAcross(int& key);

    TMaskEngine mask_;
    bool autoSizeOnMask_ = false, styleMultiLine_ = true, passwordMode_ = false;
    bool autoSelect_ = true, ctl3d_ = true, modified_ = false, released_ = false, sciezka_ = false;
    bool focusLentToPopup_ = false, focusByClick_ = false;
    int btnWidth_ = 0, maxLength_ = 0;
    TAlignment alignment_ = taLeftJustify;
    TBorderStyle borderStyle_ = bsNone;
    TColor color_;
    TEditCharCase charCase_ = ecNormal;
    TLurBtn* button_ = nullptr;
    QString oldValue_;
    int changeDetached_ = 0;
    QString lastText_;
    QPointer<TErrorPopup> popup_;
    IGridEditHost* gridHost_ = nullptr;
};

// The plain field: mask, alignment, letter case and maximum length, nothing of its own.
class TLurEdit : public TCustomLurEdit {
public:
    explicit TLurEdit(QWidget* parent = nullptr) : TCustomLurEdit(parent) {}
};

// Text fields. `WielkieLitery` 0 leaves letters as typed, 1 makes the first character upper
// case, 2 every letter. A negative MaxLength makes a wrapping multi-line text whose height
// follows its lines (`UpdateHeight`, `OnHeightChanged` may change it). With the internal
// letter code (`SetKodWewnetrzny`, the fonts of the estimate texts) `Text` speaks that code
// and Ctrl+Alt with A C E L N O S X Z types the Polish letters, with 0 2 3 the ligature fi and
// the superscripts two and three.
class TLurTekst : public TCustomLurEdit {
public:
    explicit TLurTekst(QWidget* parent = nullptr);

    int WielkieLitery() const { return wielkieLitery_; }
    void SetWielkieLitery(int value);  // values above 2 are ignored
    void SetMaxLength(int value) override;
    bool KodWewnetrzny() const { return kodWewn_; }
    void SetKodWewnetrzny(bool value) { kodWewn_ = value; }
    std::function<void(QObject* Sender, int& NewHeight)> OnHeightChanged;

    std::string Text() const override;
    void SetText(const std::string& text) override;
    QString EditText() const override;
    void SetEditText(const QString& text) override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSel(int start, int length) override;
    void UpdateHeight();
    QPlainTextEdit* Memo() const { return memo_; }
    // Whether the next typed letter is upper case by the rules above (Shift and Caps Lock
    // differing make it upper case too).
    bool UpperAt(int pos, bool shiftDiffersFromCaps) const;

protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char16_t& ch) override;
    bool ZnakZapisywalny(char16_t ch) const override;
    void InsertPlain(const QString& text) override;
    bool MultiLineKeys() const override { return memo_ != nullptr; }
    bool AcceptsLineBreak() const override { return memo_ != nullptr; }
    void FocusIn() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildMemo(bool on);
    bool settingMemo_ = false;
    int wielkieLitery_ = 0;
    bool kodWewn_ = false;
    QPlainTextEdit* memo_ = nullptr;
};

// The red balloon under a field that refused its value. It lives for the given seconds, or
// until the field has handled its next key, or until another control becomes active; freeing
// it lets the field show a balloon again.
class TErrorPopup : public QWidget {
public:
    // Shows `text` (cp1250, lines split at "|") under `edit` for `seconds`.
    TErrorPopup(TCustomLurEdit* edit, int seconds, const std::string& text);
    ~TErrorPopup() override;
    const std::vector<std::string>& Lines() const { return lines_; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    friend class TCustomLurEdit;
    QPointer<TCustomLurEdit> edit_;
    std::vector<std::string> lines_;
    QTimer* timer_;
};

// Each field checked in turn, focused first so that a refusal shows at it; false at the first
// one refused.
bool PolaPoprawne(std::initializer_list<TCustomLurEdit*> pola);

}  // namespace lurax
