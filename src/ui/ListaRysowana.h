// A list whose lines its owner paints (the search hits, the estimates of a block operation):
// a fixed line height, one current line, the keys of a list (Up and Down one line, PgUp and
// PgDn one page of whole lines, Ctrl+PgUp/Ctrl+Home the first, Ctrl+PgDn/Ctrl+End the last)
// and the double click as acceptance. Main (GUI) thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <functional>

namespace lurax {

class TListaRysowana : public QAbstractScrollArea {
public:
    explicit TListaRysowana(QWidget* parent = nullptr);

    int WysokoscLinii = 16;
    std::function<void(QPainter& p, int indeks, const QRect& r, bool wybrana)> OnRysuj;
    std::function<void()> OnZmiana;    // the current line moved
    std::function<void()> OnAkceptuj;  // double click
    // A line as the owner draws it, in one line of text, for those who read the list without
    // seeing it (the window probe); empty when the owner gives none.
    std::function<QString(int indeks)> OnTekst;

    int Ilosc() const { return ilosc_; }
    void UstawIlosc(int n);
    int Indeks() const { return indeks_; }
    void UstawIndeks(int i);
    // Whole lines the list shows.
    int Strona() const;
    // Handles a list key (also when it arrives at another control); false for any other key.
    bool Klawisz(int key, Qt::KeyboardModifiers mods);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void UstawPaski();
    int ilosc_ = 0;
    int indeks_ = -1;
};

}  // namespace lurax
