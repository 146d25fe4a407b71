// "Wykaz wkopiowanych grup": the groups of an estimate right after groups were copied into it
// from template estimates. The user fixes repeated group symbols, deletes unwanted groups and
// may lift the extra level that copying several templates made. Changes go into the estimate
// at once. The list follows the estimate window's estimate, which an undo may replace by
// another object. The opener must free the window before the estimate.
// Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "estimate/qt/uKosztorys_Widok.h"
#include "ui/uLurForm.h"

#include <functional>
#include <vector>

class QLineEdit;

namespace lurax {

class TGrupa;
class TLurBtn;
class TLurGrid;
class TWermat2;

class TKosztWzorzec : public TLurForm, public IWidokKosztorysu {
public:
    TKosztWzorzec();
    ~TKosztWzorzec() override;

    TLurGrid* grid = nullptr;
    QLineEdit* ed = nullptr;
    TPanelEx *pBtns = nullptr, *pInfo = nullptr;
    TLurBtn *btnPopraw = nullptr, *btnUsun = nullptr, *btnUsunPodzial = nullptr;

    // Set before the window is shown.
    void Ustaw(TUchwytKosztorysu k, bool podzial);
    // Runs once the window has gone (the next step opens a window of the same owner).
    std::function<void()> OnDalej;
    std::function<void(TKosztWzorzec*)> OnAnuluj;

    void Odswiez(bool sortuj);
    TWermat2* Kosztorys() const { return kosztorys_.Wskaznik(); }
    // The rows read the groups afresh; the marks of repeated symbols follow once the event
    // loop turns (the change may come from this window's own action, which refreshes after).
    void KosztorysZmieniony(TWermat2& biezacy) override;
    void KosztorysZamykany() override { kosztorys_ = {}; }
    bool Powtorzenia() const;
    const std::vector<bool>& Oznaczone() const { return powtorzone_; }
    void Popraw();
    // The row editor's text; false (with the field's message) when it is refused.
    bool ZatwierdzSymbol(const std::string& tekst);
    void Usun();
    void UsunPodzial();

protected:
    void FormCreate() override;
    void FormInit() override;
    void AppActivate() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormClose(TCloseAction& action) override;
    void hbAccept(QObject* sender) override;

private:
    TGrupa* GrupaWiersza(int wiersz) const;
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void ZamknijEdytor();
    void Szerokosci();
    void StanPrzyciskow();

    TUchwytKosztorysu kosztorys_;
    std::vector<bool> powtorzone_;
    bool zaakceptowane_ = false;
    bool doOdswiezenia_ = false;  // the estimate changed while a symbol was being typed
    QMetaObject::Connection fokus_;
};

}  // namespace lurax
