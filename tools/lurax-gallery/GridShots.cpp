// The shots of the grids: a string grid under its header, and a data grid with a failing cell.
#include "Shots.h"

#include "catalogs/dataset/MemDataSet.h"
#include "core/CpLiteral.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"

#include <QObject>

#include <string>
#include <string_view>

namespace lurax {
namespace {

constexpr std::string_view kNames[] = {
    "Wykopy koparkami w gruncie kat. III"_cpv, "Zasypanie wykopów spycharkami"_cpv,
    "Podkłady betonowe na podłożu"_cpv,        "Ściany z bloczków gazobetonowych"_cpv,
    "Tynki wewnętrzne zwykłe kat. III"_cpv,    "Malowanie farbami emulsyjnymi"_cpv,
    "Posadzki cementowe gr. 20 mm"_cpv,        "Izolacje przeciwwilgociowe"_cpv,
};
constexpr std::string_view kUnits[] = {"m3", "m3", "m2", "m2", "m2", "m2", "m2", "m2"};

std::string Price(int i) {
    const int grosze = 1250 + i * 737 % 9000;
    return std::to_string(grosze / 100) + "," + std::to_string(100 + grosze % 100).substr(1);
}

QWidget* Board(int w, int h) {
    auto* board = new QWidget;
    board->resize(w, h);
    board->setAutoFillBackground(true);
    return board;
}

QWidget* GridHeaderShot() {
    QWidget* board = Board(640, 300);
    auto* grid = new TLurGrid(board);
    grid->setGeometry(0, 34, 640, 266);
    grid->SetColCount(5);
    grid->SetRowCount(400);
    grid->SetDefaultRowHeight(20);
    grid->SetOptions(grid->Options() | goRowSelect);
    const int widths[] = {40, 100, 356, 40, 80};
    for (int c = 0; c < 5; ++c) grid->SetColWidths(c, widths[c]);
    grid->SetColsAlignment("RLLCR");
    for (int r = 0; r < grid->RowCount(); ++r) {
        grid->SetCells(0, r, std::to_string(r + 1));
        grid->SetCells(1, r, "2-0" + std::to_string(1 + r % 9) + " 0" + std::to_string(100 + r % 300));
        grid->SetCells(2, r, std::string(kNames[r % 8]));
        grid->SetCells(3, r, std::string(kUnits[r % 8]));
        grid->SetCells(4, r, Price(r));
    }
    grid->SetRow(3);
    auto* header = new TGridHeader(board);
    header->setGeometry(0, 0, 640, 34);
    header->SetGrid(grid);
    header->SetColumns({"Lp.", "Podstawa", "Opis|pozycji kosztorysowej", "j.m.", "Cena"});
    header->SetSelected(2);
    return board;
}

// A price list whose fourth row cannot be read.
class TBrokenPriceList : public TMemDataSet, public QObject {
public:
    explicit TBrokenPriceList(QObject* owner) : QObject(owner) {}

protected:
    bool GetFieldData(const TField& field, TFieldValue* value) override {
        if (field.FieldName() == "CENA" && RecNo() == 4) throw EDatabaseError("Brak ceny"_cp);
        return TMemDataSet::GetFieldData(field, value);
    }
};

QWidget* DbGridBladShot() {
    QWidget* board = Board(640, 240);
    auto* ds = new TBrokenPriceList(board);
    ds->AddMemField("SYMBOL", TFieldType::ftString, 10);
    ds->AddMemField("NAZWA", TFieldType::ftString, 60);
    ds->AddMemField("JM", TFieldType::ftString, 4);
    TField& price = ds->AddMemField("CENA", TFieldType::ftFloat);
    price.DisplayFormat = "0.00";
    for (int i = 0; i < 5000; ++i)
        ds->AppendRow({"M" + std::to_string(1000 + i), std::string(kNames[i % 8]), std::string(kUnits[i % 8]),
                       Extended(1250 + i * 737 % 9000) / 100});
    ds->Open();
    auto* grid = new TLurDBGrid(board);
    grid->setGeometry(0, 30, 640, 210);
    grid->SetScrollBars(ssVertical);
    grid->AddColumn("SYMBOL", 80);
    grid->AddColumn("NAZWA", 360);
    grid->AddColumn("JM", 40, taCenter);
    grid->AddColumn("CENA", 136, taRightJustify);
    grid->SetDataSet(ds);
    ds->MoveBy(1);
    auto* header = new TGridHeader(board);
    header->setGeometry(0, 0, 640, 30);
    header->SetGrid(grid);
    header->SetColumns({"Symbol", "Nazwa materiału"_cp, "j.m.", "Cena"});
    header->SetSelected(0);
    header->SetSelectedDown(false);
    return board;
}

}  // namespace

const std::vector<GalleryShot>& GridGalleryShots() {
    static const std::vector<GalleryShot> shots = {
        {"grid-header",
         "string grid of 400 rows under its header: aligned columns, two-line caption, sort column pressed",
         GridHeaderShot},
        {"dbgrid-blad", "data grid over 5000 records with a field that cannot be read: the red error cell",
         DbGridBladShot},
    };
    return shots;
}

}  // namespace lurax
