// The common ground of the price-list windows that edit rows of one grid in place (the rate
// level windows and the block levels window): the row editor, the key grammar, and Esc and
// closing that end an open editor first. Main (GUI) thread only.
#pragma once

#include "ui/katalog/OknoKatalogu.h"

namespace lurax {

class TLurGridEdit;

class TCenOknoEdycji : public TOknoKatalogu {
public:
    TLurGridEdit* editor = nullptr;
    bool Edycja() const;

protected:
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;
    bool FormCloseQuery() override;

    TKlawiszeKatalogu klawisze_;
};

}  // namespace lurax
