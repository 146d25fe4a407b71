// The per-group differentiation of overheads ("Różnicowanie"): a grid of the working copy's
// groups (and, for offer and investor estimates, their items) with the rates of indirect costs
// or profit per cost component, or the amounts of indirect costs or profit per top-level
// group, edited in place. It works directly on the working copy of the price levels window
// that opened it, so its changes are kept or dropped with the levels. The logic is
// `TRoznicowanie`. Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/levels/PoziomyRoznic.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>

class QPushButton;

namespace lurax {

class TGridHeader;
class TLurGrid;
class TLurGridEdit;
class TPanelEx;
class TWermatMgr;

class TKosztRoznic : public TLurForm {
public:
    TKosztRoznic(TWermatMgr& mgr, int rodzaj, int temat);
    ~TKosztRoznic() override;

    // Called when the window closes in the amounts mode (the levels window takes the total).
    std::function<void()> PoKwotach;

    TRoznicowanie& Model() { return *model_; }
    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* gridedit = nullptr;
    TPanelEx* pPrzyciski = nullptr;
    QPushButton *btnPrzywroc = nullptr, *btnRozwin = nullptr;

    void btnRozwinClick();
    void btnPrzywrocClick();
    // Lays the row editor over the current row (on the remembered field, if any).
    void PolozEdytor();
    void UpdateActiveLook() override;

protected:
    void FormCreate() override;
    void ZbudujSiatkeRoznic();
    void ZbudujEdytorRoznic();
    void FormInit() override;
    void FormResize() override;
    void hbCancel(QObject* sender) override;
    void FormClose(TCloseAction& action) override;

private:
    void Wypelnij();
    void UstawWysokosc();
    void UstawKolumny();
    // The grid's width less its scroll bar when shown: the rows' columns and editor fit in it.
    int SzerokoscWierszy() const;
    void DodajPolozenie();
    // The field under a press at X in the grid or the row editor (`lewa`: where the rates begin).
    void ZapamietajPole(int x, int lewa);
    // Takes what was typed in the current field and ends the edit, without going on to the next
    // row as Enter after the last field does.
    void ZamknijEdycje();
    void grideditKeyDown(int& key, TShiftState shift);
    void gridKeyDown(int& key, TShiftState shift);

    TWermatMgr& mgr_;
    std::unique_ptr<TRoznicowanie> model_;
    int polePoMyszy_ = -1;
    int wierszEdytora_ = -1;
    bool polozenieCzeka_ = false;
    bool zamykaEdycje_ = false;
    bool ulozone_ = false;
};

void RejestrujOknoRoznic();

}  // namespace lurax
