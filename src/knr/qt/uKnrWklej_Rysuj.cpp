// The paste window's list drawing and its note of differences.
#include "knr/qt/uKnrWklej.h"
#include "knr/qt/uKnrWklej_Notka.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QMouseEvent>
#include <QPainter>

namespace lurax {

namespace {

// Draws the list cells and handles the note that shows the values differing from a cell's own.
// Roznice is the common source: it decides whether a cell has a "!", and the drawing, the hit test
// and the note all ask it, so they agree on which cells are marked. A click found by NaZnaczniku
// leads to PokazNotke, which builds the text, sizes the note and places it by the cell. The note
// then moves itself while the left button is held.
constexpr int kZnak = 15;         // the "!" box
// Two pixels less than the box, so its left edge does not react.
constexpr int kStrefaZnaku = 13;  // where the cursor becomes a hand

QFont FontZnaku() { return VclFont("MS Sans Serif", 11, fsBold); }

}  // namespace

void RysujZnakRoznicy(QPainter& c, QRect r) {
    // drawRect with a one-pixel pen paints one pixel beyond the given width and height, hence the
    // smaller size. In a cell 100 wide from 0, the box starts at 85 and its frame ends at 99, the
    // cell's last pixel.
    const QRect z(r.right() - kZnak + 1, r.top() + 1, kZnak - 1, r.height() - 3);
    c.save();
    c.setBrush(QColor(255, 255, 0));
    c.setPen(Qt::black);
    c.drawRect(z);
    c.setFont(FontZnaku());
    c.drawText(z, Qt::AlignCenter, "!");
    c.restore();
}

// ------------------------------------------------------------------------------ the note
TNotkaWklejania::TNotkaWklejania(QWidget* parent) : QLabel(parent) {
    setObjectName("pNotka");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    setFont(VclFont("MS Sans Serif", 11));
    setCursor(Qt::SizeAllCursor);
}

void TNotkaWklejania::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    przeciaganie_ = true;
    // The grip point is kept in the note's own coordinates.
    chwyt_ = e->position().toPoint();
}

void TNotkaWklejania::mouseMoveEvent(QMouseEvent* e) {
    // Keeps the gripped point under the mouse: gripped at (10, 5) with the mouse now at (14, 5),
    // the note moves 4 pixels right.
    if (przeciaganie_) move(mapToParent(e->position().toPoint() - chwyt_));
}

void TNotkaWklejania::mouseReleaseEvent(QMouseEvent*) { przeciaganie_ = false; }

TZnakLegendy::TZnakLegendy(QWidget* parent) : QLabel(parent) {
    setObjectName("lblLegenda");
    setFont(VclFont("MS Sans Serif", 11));
    setIndent(kZnak + 6);
    setText(
        ToQ("oznacza różnice między kosztorysem a zbiorami standardowych nazw - kliknij, by zobaczyć szczegóły."_cp));
}

void TZnakLegendy::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    QPainter c(this);
    RysujZnakRoznicy(c, QRect(0, 0, kZnak, height()));
}

// ------------------------------------------------------------------------------ the list
const std::vector<std::string>* TKnrWklej::Roznice(int kolumna, int wiersz) const {
    // Gives null for a row outside the data, a column other than name or unit, or an empty list,
    // so callers need one test only. The result points into the row itself and must not outlive
    // it.
    if (!dane_ || wiersz < 0 || wiersz >= static_cast<int>(dane_->Wiersze().size())) return nullptr;
    const TWierszWklejania& w = dane_->Wiersze()[static_cast<std::size_t>(wiersz)];
    const auto* l = kolumna == 3 ? &w.InneNazwy : kolumna == 4 ? &w.InneJm : nullptr;
    return l && !l->empty() ? l : nullptr;
}

void TKnrWklej::RysujKomorke(QPainter& c, int col, int row, QRect r, bool zaznaczona) {
    c.fillRect(r, c.brush());
    if (!dane_ || row >= static_cast<int>(dane_->Wiersze().size())) return;
    const TWierszWklejania& w = dane_->Wiersze()[static_cast<std::size_t>(row)];
    // Only the kind, symbol, marker and name turn red; the unit and quantity keep the usual
    // colour.
    const bool brak = w.BrakWZbiorach && col <= 3;
    c.setFont(VclFont("MS Sans Serif", 11, brak || zaznaczona ? static_cast<unsigned>(fsBold) : 0u));
    // A selected row keeps the pen it came with, so there a missing entry is not told apart by
    // colour.
    if (brak && !zaznaczona) c.setPen(QColor(255, 0, 0));
    const QString t = col == 4   ? ToQKodWewn(w.Jm.empty() ? std::string() : NazwaJednostki(w.Jm))
                      : col == 3 ? ToQKodWewn(w.Nazwa)
                                 : ToQ(grid->Cells(col, row));
    const bool znak = Roznice(col, row) != nullptr;
    const QRect tekst = r.adjusted(3, 2, znak ? -kZnak - 2 : -3, 0);
    c.drawText(tekst, (col == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, t);
    if (znak) RysujZnakRoznicy(c, r);
}

// The column and row are meant for use only when the result is true.
bool TKnrWklej::NaZnaczniku(int x, int y, int& kolumna, int& wiersz) const {
    int dy = 0, dx = 0;
    if (!grid->CellAtPos(x, y, dy, dx, kolumna, wiersz)) return false;
    if (!Roznice(kolumna, wiersz)) return false;
    return x >= grid->CellRect(kolumna, wiersz).Right - kStrefaZnaku;
}

void TKnrWklej::PokazNotke(int kolumna, int wiersz) {
    const std::vector<std::string>* l = Roznice(kolumna, wiersz);
    if (!l) return;
    std::string tekst = kolumna == 3 && dane_->Tryb() == TKnrWklejDane::kElement ? "Pierwotna nazwa ze zbioru:\r"
                                                                                 : NaglowekKosztorysu();
    if (l->size() == 1) {
        tekst += "\"" + l->front() + "\"";
    } else {
        // Several values become a dashed list, one per line: A and B give "- A\r- B". A single
        // value is quoted instead.
        for (std::size_t i = 0; i < l->size(); ++i) tekst += (i ? "\r- " : "- ") + (*l)[i];
    }
    notka_->setText(ToQKodWewnLinie(tekst));
    // The size must be known before placing, as both position checks below use it.
    notka_->adjustSize();
    const TGridRect r = grid->CellRect(kolumna, wiersz);
    // Touching the cell, so that the mouse can go from the "!" onto the note to drag it.
    QPoint p = grid->viewport()->mapTo(pLista, QPoint(r.Left, r.Bottom - 1));
    // Moved above the cell when it would leave the list panel.
    if (p.y() + notka_->height() > pLista->height())
        p.setY(grid->viewport()->mapTo(pLista, QPoint(0, r.Top)).y() - notka_->height() + 1);
    // Shifts the note left to fit, but not past the panel's left edge: in a panel 560 wide, a note
    // of 300 wanted at 400 goes to 260.
    p.setX(std::min(p.x(), std::max(0, pLista->width() - notka_->width())));
    notka_->move(p);
    notka_->show();
    notka_->raise();
}

bool TKnrWklej::NotkaWidoczna() const { return notka_ && notka_->isVisible(); }

std::string TKnrWklej::TekstNotki() const {
    return notka_ ? FromQKodWewn(QString(notka_->text()).replace('\n', '\r')) : std::string();
}

}  // namespace lurax
