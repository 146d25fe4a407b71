// The resource prices window of one open estimate: every price variant of its side and the
// works prices entered by hand, with bands, sums and the estimate's totals, a row editor for
// names, quantities, prices, rates, markers and the frozen flag, and a values panel. It works
// on the estimate of its manager under one undo copy: accepting keeps the changes, cancelling
// undoes them all. Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/prices/CenyKomorki.h"
#include "estimate/dialogs/prices/CenyOdswiez.h"
#include "estimate/dialogs/prices/CenySesja.h"
#include "estimate/dialogs/prices/CenyUklad.h"
#include "estimate/dialogs/prices/CenyWiersze.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lurax {

class TGridHeader;
class TKosztDM;
class TLurGrid;
class TLurGridEdit;
class TWermatMgr;

class TKosztCeny : public TLurForm {
public:
    TKosztCeny();
    ~TKosztCeny() override;

    // Set by the opener before the window shows; the data module may be absent (no refresh).
    void UstawMgr(TWermatMgr* mgr, TKosztDM* dm) {
        mgr_ = mgr;
        dm_ = dm;
    }
    std::string NazwaSrodka;
    TOpcjeOdswiezania Opcje;
    std::function<void()> OnZatwierdz, OnAnuluj;
    // 26 from the estimate window, 50 from the price levels window.
    int Odstep = 50;

    QPushButton *bPopraw = nullptr, *bTabela = nullptr, *bEdycjaCen = nullptr;
    QCheckBox *cbRoboc = nullptr, *cbMater = nullptr, *cbSprzet = nullptr, *cbCenRob = nullptr;
    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* edit = nullptr;
    QFrame* pWartosci = nullptr;

    const TWiersze& Wiersze() const { return wiersze_; }
    bool StronaT() const { return stronaT_; }
    bool Zmieniono() const { return sesja_ && sesja_->Zmieniono(); }

    void BudujWiersze();
    void Sortuj(int kol);
    void Popraw(bool tylkoCena, int pole = -1);
    void PokazWartosci(bool pokaz);
    void UaktualnijStan();
    // F2: the limit printout of the rows shown (uKosztCeny_Wydruk.cpp).
    bool MoznaDrukowac() const;
    void Drukuj();

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void UpdateActiveLook() override;

private:
    void Kontrolki();
    void PanelWartosci();
    void Kolumny();
    void PierwszePokazanie();
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void RysujPas(QPainter& c, const TWierszCen& w, QRect r);
    void gridKeyDown(int& key, TShiftState shift);
    void editAccept();
    void editFieldEnter();
    void editFieldExit();
    void KoniecEdycji();
    TSrCena* CenaWiersza() const;
    TKontekstKomorek Kontekst() const;

    TWermatMgr* mgr_ = nullptr;
    TKosztDM* dm_ = nullptr;
    std::unique_ptr<TSesjaCen> sesja_;
    TListyCen listy_;
    TWiersze wiersze_;
    TSortowanie sort_;
    std::array<TKolumnaCen, 11> kolumny_{};
    TTrybEdycji tryb_ = TTrybEdycji::Zwykly;
    int poleStartowe_ = -1;
    std::string cenaPrzedEdycja_;
    bool stronaT_ = true;
    bool pokazany_ = false;
    bool zaakceptowany_ = false;
    bool budowanieWierszy_ = false;
    std::vector<QLabel*> kwoty_;
};

}  // namespace lurax
