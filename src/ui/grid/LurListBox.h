// Two small pick lists of the row editors. `TLurListBox` drops down under a field with keys
// (units, symbols, codes) that the user picks by typing the beginning of a key (typing a whole
// key accepts it at once), by the arrows or by the mouse; it keeps its items in the program's
// Polish alphabetical order, never the system locale's. `TWybZakres` (WybZakres.h) asks for
// the level of a norm catalogue. Main (GUI) thread only; the placement rule is a plain
// function (any thread).
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace lurax {

// Where a drop-down of `height` pixels goes between `limitTop` and `limitBottom` when the
// field spans YAbove..YBelow: its top and height.
struct TDropDownPlace {
    int Top = 0;
    int Height = 0;
};
TDropDownPlace DropDownPlace(int height, int yAbove, int yBelow, int limitTop, int limitBottom);

class TLurListBox : public QListWidget {
public:
    explicit TLurListBox(QWidget* parent = nullptr);

    // ---- Items (cp1250); a sorted list keeps them in the Polish alphabetical order.
    void SetItems(std::vector<std::string> items);
    void AddItem(std::string item);
    void ClearItems();
    const std::vector<std::string>& Items() const { return items_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);

    bool AutoFind = true;
    bool KodWewnetrzny = false;  // items in the internal letter code (units' superscripts)
    int CharCount = 0;           // length of the key at the start of each item (0 or less: the whole item)
    TNotifyEvent OnAccept, OnCancel;

    int ItemHeight() const { return itemHeight_; }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    const std::string& TypedKey() const { return typed_; }

    void DropDownAt(int yAbove, int yBelow, QWidget* control);
    void DropDownBelow(int top, QWidget* control);
    void LocateText(const std::string& text);
    std::string GetSelectedText() const;
    std::string GetSelectedKey() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Rebuild();
    void TypeChar(char ch);
    void DoAccept();
    // The limits of a drop-down in the parent's coordinates: the control's, or the parent's
    // client area without one.
    void Limits(QWidget* control, int& top, int& bottom) const;

    std::vector<std::string> items_;
    bool sorted_ = true;
    std::string typed_;
    int lastMouseY_ = -1;
    int itemHeight_ = 16;
};

}  // namespace lurax
