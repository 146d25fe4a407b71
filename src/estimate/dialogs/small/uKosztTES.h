// "Tabela Elementów Scalonych": the summary table of composite elements of the estimate open
// in an estimate window, read-only, with the group of the window's current row selected.
// Nothing is written into the estimate. The opener must free the window before the estimate.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <memory>
#include <string>

namespace lurax {

class TGridHeader;
class TLurGrid;
class TWermat2;
class TWermatTabela;

class TKosztTES : public TLurForm {
public:
    TKosztTES();
    ~TKosztTES() override;

    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;

    // Set before the window is shown: the estimate and the full symbol to select.
    void Ustaw(TWermat2& k, const std::string& symbol);
    const TWermatTabela* Tabela() const { return tabela_.get(); }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;

private:
    void Zbuduj();
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void Szerokosci();

    TWermat2* kosztorys_ = nullptr;
    std::string symbol_;
    std::unique_ptr<TWermatTabela> tabela_;
    int szerSymbolu_ = 0;
};

}  // namespace lurax
