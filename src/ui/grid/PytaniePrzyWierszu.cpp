// The question box placed below a grid's current row.
#include "ui/grid/PytaniePrzyWierszu.h"

#include "core/Prompter.h"
#include "ui/grid/GridCore.h"
#include "ui/okienko.h"

#include <algorithm>

namespace lurax {

int PytaniePrzyWierszu(const TGridCore& grid, const std::string& tytul, const std::string& tekst, int przyciski) {
    // The box goes 15 pixels right of and below the point given, its caption bar (about 20)
    // above that: the grid's left edge, 6 below the row's bottom, keeps the whole row in sight.
    // The box keeps to the grid's window, not to the grid, so that a grid of a few rows does not
    // send it over the row (it goes above the point only near the window's bottom). A row
    // scrolled out of the view puts it at the grid's edge.
    const QWidget* v = grid.viewport();
    const int dol = std::clamp(GridRowTop(grid) + grid.RowHeights(grid.Row()) + 6, 0, std::max(0, v->height()));
    QWidget* okno = v->window();
    const QPoint p = v->mapTo(okno, QPoint(0, dol));
    return PokazOkienkoXY(tytul, tekst, mbQuestion, przyciski, okno, p.x(), p.y());
}

bool TakNiePrzyWierszu(const TGridCore& grid, const std::string& tytul, const std::string& tekst) {
    return PytaniePrzyWierszu(grid, tytul, tekst, mbTak | mbNie) == mrTak;
}

}  // namespace lurax
