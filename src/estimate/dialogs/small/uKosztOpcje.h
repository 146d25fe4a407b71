// "Zestawienie opcji kosztorysu": a few display options of the estimate window as yes/no
// rows, applied through the estimate window on OK only. Opened by an estimate window as its
// sub-window.
// Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/small/KosztOpcje.h"
#include "ui/uLurForm.h"

#include <memory>

class QLabel;

namespace lurax {

class TGridHeader;
class IKosztorysOkno;
class TLurGrid;

class TKosztOpcje : public TLurForm {
public:
    TKosztOpcje();
    ~TKosztOpcje() override;

    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;
    TPanelEx* pInfo = nullptr;
    QLabel* lblInfo = nullptr;

    // Fills the rows from the estimate window's switch and the program's flags (the window
    // is the form that implements `IKosztorysOkno`; any other form, or none, has no switch).
    void Ustaw(TLurForm* okno);
    const TOpcjeKosztorysu& Opcje() const { return *opcje_; }
    // A press on the grid at a point of the grid's own coordinates.
    void KlikniecieSiatki(int x, int y);
    void RuchMyszy(int x, int y);

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;

private:
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r);

    IKosztorysOkno* Okno() const;

    QPointer<TLurForm> okno_;
    std::unique_ptr<TOpcjeKosztorysu> opcje_;
};

}  // namespace lurax
