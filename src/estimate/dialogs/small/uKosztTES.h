// "Tabela Elementów Scalonych": the summary table of composite elements of the estimate open
// in an estimate window, read-only, with the group of the window's current row selected.
// Nothing is written into the estimate. The table follows the estimate window's estimate,
// which an undo may replace by another object: it is built again after every change. The
// opener must free the window before the estimate.
// Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "estimate/qt/uKosztorys_Widok.h"
#include "ui/uLurForm.h"

#include <memory>
#include <string>

namespace lurax {

class TGridHeader;
class TLurGrid;
class TWermat2;
class TWermatTabela;

class TKosztTES : public TLurForm, public IWidokKosztorysu {
public:
    TKosztTES();
    ~TKosztTES() override;

    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;

    // Set before the window is shown: the estimate and the full symbol to select.
    void Ustaw(TUchwytKosztorysu k, const std::string& symbol);
    const TWermatTabela* Tabela() const { return tabela_.get(); }
    TWermat2* Kosztorys() const { return kosztorys_.Wskaznik(); }
    // The table waits for a rebuild after a change of the estimate; nothing is drawn from it.
    bool Nieaktualna() const { return nieaktualna_; }

    void KosztorysZmieniony(TWermat2& biezacy) override;
    void KosztorysZamykany() override { kosztorys_ = {}; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;

private:
    void Zbuduj();
    // Builds a table that waits for it again, on the row it showed.
    void Aktualizuj();
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void Szerokosci();

    TUchwytKosztorysu kosztorys_;
    std::string symbol_;
    std::unique_ptr<TWermatTabela> tabela_;
    int szerSymbolu_ = 0;
    // Widths of the value columns 2 to 8.
    int szerWartosci_[7] = {};
    bool nieaktualna_ = false;
};

}  // namespace lurax
