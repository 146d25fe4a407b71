// The limit window: the labour, materials and equipment one estimate uses, read-only, with
// quantities and on request prices and values, for the whole estimate or group by group;
// search, re-sorting and the spreadsheet export. It borrows the estimate's limit print
// options while open and gives them back on every close. Opened on a browsed or
// bill-of-quantities estimate, and on a collective estimate, which it then owns. Over the
// estimate window it follows that window's estimate, which an undo may replace by another
// object: the list is rebuilt after every change, the print preview of the replaced
// estimate closes, and the window closes with the estimate.
// Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "estimate/qt/uKosztorys_Widok.h"
#include "ui/uLurForm.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lurax {

class TGridHeader;
class TKosztLimitStan;
class TLurGrid;
class TWermat2;
class TWydrukLimit;

class TKosztLimit : public TLurForm, public IWidokKosztorysu {
public:
    TKosztLimit();
    ~TKosztLimit() override;

    // Set before the window is shown: the estimate window's estimate, whatever object it is
    // at each use.
    void UstawWermat(TUchwytKosztorysu k);
    // Set before the window is shown: an estimate no manager replaces. With `wlasny` the
    // window frees it with itself.
    void UstawWermat(TWermat2* k, bool wlasny = false);
    TWermat2* Wermat() const;
    bool WlasnyWermat() const { return static_cast<bool>(wlasny_); }
    const TKosztLimitStan* Stan() const { return stan_.get(); }

    QPushButton *btnSzukaj = nullptr, *btnPorzadek = nullptr, *btnWydruk = nullptr, *btnExcel = nullptr;
    QRadioButton *rbIloscWart = nullptr, *rbIlosciowy = nullptr;
    QCheckBox *cbRoboc = nullptr, *cbMater = nullptr, *cbSprzet = nullptr, *cbGrupy = nullptr;
    QSpinBox* edDokl = nullptr;
    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;

    // The search box; tests answer it. False: cancelled.
    std::function<bool(std::string& tekst)> PodajTekst;

    void Buduj();
    // The list waits for a rebuild after a change of the estimate; nothing is drawn from it.
    bool Nieaktualny() const { return nieaktualny_; }
    // The print preview opened from the window, while it is open.
    TLurForm* Podglad() const { return podglad_; }

    // A window that owns its estimate ignores both.
    void KosztorysZmieniony(TWermat2& biezacy) override;
    void KosztorysZamykany() override;

    void Sortuj(int kol);
    void Szukaj();
    void NastepnyPorzadek();
    void Excel();
    void Drukuj();

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormClose(TCloseAction& action) override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void UpdateActiveLook() override;

private:
    void Kontrolki();
    void ZbudujSiatke();
    void PodlaczPasek();
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);
    void RysujPas(QPainter& c, const std::string& tytul, std::uint8_t typ, QRect r);
    void DopasujNazwe();
    bool Ilosciowy() const;
    void PrzyciskiStan();
    void BudujListe();
    // Rebuilds a list that waits for it.
    void Aktualizuj();

    // The owned estimate outlives the state that points at it.
    std::unique_ptr<TWermat2> wlasny_;
    std::unique_ptr<TKosztLimitStan> stan_;
    TUchwytKosztorysu wermat_;
    QPointer<TLurForm> podglad_;
    // The printout of the preview, which reads the estimate object it was made from.
    std::weak_ptr<const TWydrukLimit> wydruk_;
    bool pokazany_ = false;
    bool budowanie_ = false;
    bool nieaktualny_ = false;
    // The options went back to the estimate: the window touches it no more.
    bool zamkniety_ = false;
};

}  // namespace lurax
