// The in-place row editor of the catalogue, price-list and table windows: a strip laid over
// a grid's current row, one field per grid column, that edits one field at a time with a
// fresh edit control of the field's kind (number, masked text, norm symbol or text) lying
// over the field. Each field is described by one line of `OpisPol`:
//   position 1  "N" not editable, any other letter editable (skipped by every move when "N")
//   position 3  kind: "L" number, "M" masked text, "N" norm symbol, "T" text
//   position 5  option: "L" "-" negatives; "M" "X" upper case; "N" "." no variants, "F"
//               fragments, "A" composites only, "W" excavations only; "T" letter-case digit
//   from 7      "L" digits before and after the comma and "null"; "M" the mask; "N" "+";
//               "T" the maximum length (-1: multi-line text growing the strip)
// and holds its value as text in `WartosciPol` (numbers with the decimal comma). Enter, Tab
// and the arrows move through the editable fields; leaving the last one accepts the row
// (`OnAccept`), Esc cancels it (`OnCancel`). Main (GUI) thread only.
#pragma once

#include "ui/edit/LurEdit.h"
#include "ui/grid/GridCore.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace lurax {

struct TSGEColors {
    TColor Background = 0x00FFFF;  // the strip and the fields not being edited
    TColor BackEdit = 0xFFFFFF;    // the field being edited and its control
    TColor Text = 0;
    TColor TextEdit = 0;
    TColor Frame = 0;             // outline of the strip and of the edited field
    TColor VertLines = 0xC0C0C0;  // lines between fields
};

// (Sender, ACanvas, Pole, Rect, X, Y, var DoDefault)
using TSGEPaintEvent1 =
    std::function<void(QObject* Sender, QPainter& ACanvas, int Pole, QRect Rect, int X, int Y, bool& DoDefault)>;
using TSGEPaintEvent2 = std::function<void(QObject* Sender, QPainter& ACanvas, int Pole, QRect Rect, int X, int Y)>;
using TSGECreateEditorEvent = std::function<void(QObject* Sender, TCustomLurEdit* edit)>;

// One line of `OpisPol` read apart.
struct TOpisPola {
    bool Editable = false;
    char Kind = 0;  // 'L', 'M', 'N', 'T' or 0 (none: no control opens)
    char Option = 0;
    std::string Rest;                // from position 7 to the end (a mask keeps its spaces)
    std::vector<std::string> Parts;  // the space-separated parts
};
TOpisPola CzytajOpisPola(const std::string& line);

class TLurGridEdit : public QWidget, public IGridEditHost {
public:
    explicit TLurGridEdit(QWidget* parent = nullptr);
    ~TLurGridEdit() override;

    // ---- Fields: setting either list extends `WartosciPol` with empty lines.
    const std::vector<std::string>& OpisPol() const { return opisPol_; }
    void SetOpisPol(std::vector<std::string> lines);
    const std::vector<std::string>& WartosciPol() const { return wartosciPol_; }
    void SetWartosciPol(std::vector<std::string> lines);
    int FieldCount() const { return static_cast<int>(opisPol_.size()); }
    // Fields whose texts are in the internal letter code (names the window keeps in it);
    // the others are code page 1250.
    std::set<int> PolaKoduWewn;
    // A field's value as it is drawn on one line (by its letter code).
    QString TekstPola(int index) const;
    // Fields that wait for Enter when their mask is full instead of going on by themselves: a
    // key the user types after the last character then stays in the field it was meant for.
    std::set<int> PolaDoEntera;

    TSGEColors Colors;
    int Margines = 3;
    TGridCore* Grid() const { return grid_; }
    void SetGrid(TGridCore* grid);
    // Field geometry from the grid's columns (width + 1 each; 0 without a grid).
    int FieldWidth(int index) const;
    int FieldLeft(int index) const;

    // ---- State the windows read and write.
    int ActiveField = 0;
    int NextField = -1;
    bool FieldRejected = false;
    bool AcceptAfterField = false;
    unsigned char LeftWithEnter = 0;
    bool WentForward = false;
    bool Editing() const { return editing_; }
    TCustomLurEdit* FieldEditor() const { return editor_; }
    bool NewRowMode() const { return newRowMode_; }
    void SetNewRowMode(bool on);
    int BaseHeight() const { return baseHeight_; }

    // ---- Operations.
    void StartEdit();
    void Accept();
    void Cancel();
    // Esc as a field takes it: a new row goes back to its first editable field before the
    // row is given up. For a window whose hint bar takes the Esc key before the field does.
    void Esc();
    void SetEditText(const std::string& text);
    std::string GetEditText() const;
    void SetFieldError(const std::string& message);
    void SetFieldEditable(int index, bool editable);
    void SetFieldValue(int index, const std::string& text);

    // ---- Events (the key events are handed on to every field control as it opens).
    TNotifyEvent OnEnter, OnExit, OnFieldEnter, OnFieldExit, OnFieldChange, OnCancel, OnAccept;
    TMouseEvent OnMouseDown, OnMouseUp;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnPrzedostZnak;
    TSGEPaintEvent1 OnPaintBefore;
    TSGEPaintEvent2 OnPaintAfter, OnPaintEdit;
    TSGECreateEditorEvent OnEditCreate;

    // IGridEditHost: the fields lying on the strip measure their growth against it.
    QWidget* EditorWidget() override { return this; }
    int RestingHeight() const override { return baseHeight_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool FindForward(int from);
    bool FindBackward(int from);
    bool IsEditable(int index) const;
    void OpenField();
    void CreateControl(const TOpisPola& opis);
    void StoreValue();
    void CloseField();
    void EndRow();
    void FocusGrid();
    void MoveBack();
    void MoveForward();
    void FieldEsc();
    void FieldExit();
    void ShowFieldError();
    void Relayout(const TOpisPola& opis, TCustomLurEdit* edit);
    void PaintField(QPainter& p, int index, int x);
    void FitLists();

    std::vector<std::string> opisPol_, wartosciPol_;
    QPointer<TGridCore> grid_;
    QPointer<TCustomLurEdit> editor_;
    bool editing_ = false;
    bool newRowMode_ = false;
    bool opening_ = false;
    int baseHeight_ = 20;
};

}  // namespace lurax
