// The list choice: a header over a list of lines and a hint bar; the caller sets the texts,
// the size follows the lines unless given. Texts are cp1250. Main (GUI) thread only.
#pragma once

#include "ui/dialogs/XDialog.h"

#include <QRect>

#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace lurax {

// The window's size for the list: `width`/`height` of 0 or less mean automatic, at least
// their absolute value. `frame` is the non-client size, `area` where the window is centred.
QSize RozmiarListy(int width, int height, int widestLine, int lines, int itemHeight, int headerHeight,
                   int hintBarHeight, QSize frame, QRect area);

class TXListBoxWybor : public TXDialog {
public:
    explicit TXListBoxWybor(QWidget* parent = nullptr);

    QLabel* pTop;
    QListWidget* lb;

    void Setup(const std::vector<std::string>* items, int width, const std::string& header, const std::string& caption,
               int height);
    bool Execute(int& index);
    void Pokaz();
    void Akceptuj() override;

private:
    QRect Obszar() const;
};

}  // namespace lurax
