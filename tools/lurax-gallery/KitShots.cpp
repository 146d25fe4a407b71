// The shots of the row editor over a grid, the key list, the level selector and the window of
// slow table work.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "ui/dbProgress.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"

#include <QApplication>

#include <string>

namespace lurax {
namespace {

// Shows single widgets of the interface kit with fixed sample data, without a form host or the
// service. The row editor and the key list lie on a plain board as its children, while the other
// shots return the widget itself. Each function brings its widget into a state that normally comes
// from user input, so the order of calls matters: content first, then selection or opening, then
// the change made on top of it.
QWidget* Board(int w, int h) {
    auto* board = new QWidget;
    board->resize(w, h);
    board->setAutoFillBackground(true);
    return board;
}

QWidget* GridEditShot() {
    QWidget* board = Board(560, 190);
    auto* grid = new TLurGrid(board);
    grid->setGeometry(10, 10, 540, 170);
    grid->SetColCount(4);
    grid->SetFixedCols(0);
    grid->SetRowCount(7);
    grid->SetDefaultRowHeight(20);
    // Added to the options already set, so the grid keeps its other defaults.
    grid->SetOptions(grid->Options() | goRowSelect);
    const int widths[] = {90, 280, 50, 100};
    for (int c = 0; c < 4; ++c) grid->SetColWidths(c, widths[c]);
    grid->SetColsAlignment("LLLR");
    const char* rows[][4] = {
        {"0101010", "Cement portlandzki 32,5", "t", "412,00"},   {"0101020", "Wapno hydratyzowane", "t", "398,50"},
        {"0201030", "Piasek do zapraw", "m3", "58,20"},          {"0301010", "Cegła budowlana pełna", "szt.", "1,12"},
        {"0301020", "Bloczki gazobetonowe", "m3", "238,00"},     {"0401010", "Stal zbrojeniowa A-III", "t", "3250,00"},
        {"0501010", "Deski iglaste obrzynane", "m3", "1180,00"},
    };
    // The table holds plain UTF-8 literals, so each cell is converted here. The bounds 7 and 4
    // must agree with the row and column counts set above and with the size of the table.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c) grid->SetCells(c, r, FromUtf8(rows[r][c]));
    // Rows count from 0, so this selects 0301010, the row whose values the strip receives below.
    grid->SetRow(3);
    auto* strip = new TLurGridEdit(board);
    strip->SetGrid(grid);
    strip->SetOpisPol({"N M x 9999999;0;_", "T T 1 40", "T M x cccc;0; ", "T L + 7 2"});
    strip->SetWartosciPol({"0301010", "Cegła budowlana pełna"_cp, "szt.", "1,12"});
    // GridRowTop is given no row number and goes by the grid's own state, so SetRow has to come
    // first. The strip then starts one pixel left of and above the grid's inner edge at that row.
    strip->move(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + GridRowTop(*grid) - 1);
    // Names the field to open, counted from 0, so it is set before StartEdit. The new text follows
    // StartEdit because it replaces what the opened field shows.
    strip->NextField = 1;
    strip->StartEdit();
    strip->SetEditText("Cegła pełna klasy 15"_cp);
    return board;
}

QWidget* ListBoxShot() {
    QWidget* board = Board(260, 280);
    auto* edit = new TLurEdit(board);
    edit->setGeometry(20, 20, 120, 21);
    edit->SetBorderStyle(bsSingle);
    edit->SetText("M");
    auto* list = new TLurListBox(board);
    // The top is the field's bottom edge, 20 + 21 = 41; the list is dropped down at the same
    // point.
    list->setGeometry(20, 41, 160, 100);
    list->SetItems({"KG", "M2", "M3", "MB", "SZT", "T", "KPL", "R-G", "M-G", "L"});
    list->DropDownAt(20, 41, nullptr);
    // Lets the dropped list settle before a key is chosen in it. No key is exactly M, so the first
    // one beginning with it, M2, is taken.
    QApplication::processEvents();
    list->LocateText("M");
    return board;
}

QWidget* WybZakresShot() {
    auto* w = new TWybZakres;
    w->SetWybrany(2);
    // Makes the selector an ordinary widget instead of a window of its own. Changing the flags
    // hides a widget in Qt, so this has to come before Popup.
    w->setWindowFlags(Qt::Widget);
    w->Popup();
    return w;
}

QWidget* DBProgressShot() {
    auto* dlg = new TDBProgressDlg;
    // No conversion runs here: the title, the position and the step text are simply set one after
    // another on an opened window.
    dlg->Begin("Konwersja zbioru:\r/home/kosztorysant/.local/share/lurax/KAL1/MATER.DBF"_cp);
    dlg->SetPosition(40);
    dlg->Refresh(std::string("Tworzenie indeksu SYMBOL"));
    return dlg;
}

QWidget* WybPozCenShot() {
    auto* wpc = new TWybPozCen;
    wpc->Typ = wpcMater;
    wpc->Tytul = "Ceny";
    wpc->Items = {"BRAK   (kolumna wyłączona)"_cp,
                  "MA000W - Ceny własne                            "_cp,
                  "MA234R - Ceny materiałów IV kw 2023             "_cp,
                  "MA241M - Ceny materiałów I kw 2024 MRRiB        "_cp,
                  "MA241R - Ceny materiałów I kw 2024              "_cp,
                  "MA241S - Ceny materiałów I kw 2024 (średnie)    "_cp};
    // Copied from the list so that the preset matches an entry exactly; the items must be filled
    // before this line.
    wpc->DodWybor = wpc->Items[0];
    wpc->Szerokosc = 70;
    auto* w = new TPopupWindow(*wpc, 4);
    // Reparenting makes the popup the Qt owner of the chooser, so deleting the returned widget
    // deletes both.
    wpc->setParent(w);
    w->move(0, 0);
    return w;
}

}  // namespace

std::vector<GalleryShot> KitShots() {
    return {
        {"gridedit", "row editor over a price grid: symbol fixed, the name open for typing, unit and price waiting",
         GridEditShot},
        {"lurlistbox", "key list dropped down under a field, the first key from M chosen", ListBoxShot},
        {"wybzakres", "level selector with the tables chosen: the sample shows the positions tables take",
         WybZakresShot},
        {"wybpozcen", "price-level drop-down: title tab, levels coloured by source, the preset level highlighted",
         WybPozCenShot},
        {"dbprogress", "window of slow table work: conversion of a table, index step, bar at 40%", DBProgressShot},
    };
}

}  // namespace lurax
