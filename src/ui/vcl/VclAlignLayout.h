// The VCL's alignment of child controls as a Qt layout: controls aligned top or bottom keep
// their height and take the whole remaining width, left or right keep their width and take
// the remaining height, and one client control fills what is left. Controls are placed in
// the order top, bottom, left, right, client, each group in the order they were added, so a
// window described as "Align top, height 21" translates line by line. Hidden controls take
// no room. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QLayout>

#include <vector>

namespace lurax {

class VclAlignLayout : public QLayout {
public:
    explicit VclAlignLayout(QWidget* parent = nullptr);
    ~VclAlignLayout() override;

    // Adds a control with its alignment; it keeps its current size along the free axis.
    void AddControl(QWidget* w, TAlign align);
    void SetAlign(QWidget* w, TAlign align);
    TAlign AlignOf(const QWidget* w) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        TAlign align;
    };
    std::vector<Entry> entries_;
};

// Aligns `w` inside its parent, creating the parent's align layout when it has none.
// The layout's margins stand for the parent's BorderWidth (0 unless set).
void SetAlign(QWidget* w, TAlign align);

}  // namespace lurax
