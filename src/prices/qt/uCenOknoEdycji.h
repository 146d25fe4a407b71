// The common ground of the price-list windows that edit rows of one grid in place (the rate
// level windows and the block levels window): the row editor and its two entries (Enter,
// F7), the key grammar, and Esc and closing that end an open editor first. Main (GUI) thread only.
#pragma once

#include "ui/katalog/OknoKatalogu.h"

namespace lurax {

class TDataSet;
class TLurGridEdit;

class TCenOknoEdycji : public TOknoKatalogu {
public:
    TLurGridEdit* editor = nullptr;
    bool Edycja() const;
    // Enter: the row editor on the current row; F7: on a new row. Neither while a row is
    // edited or before the rows are read; Enter not on an empty list (read afresh first).
    void bPoprawClick();
    void bDodajClick();

protected:
    // The data set of the grid's rows.
    virtual TDataSet& ZbiorWierszy() const = 0;
    // Opens the row editor on the current row or on a new one.
    virtual void OtworzEdytor(bool nowy) = 0;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;
    bool FormCloseQuery() override;

    TKlawiszeKatalogu klawisze_;
};

}  // namespace lurax
