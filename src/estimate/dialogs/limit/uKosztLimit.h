// The limit window: the labour, materials and equipment one estimate uses, read-only, with
// quantities and on request prices and values, for the whole estimate or group by group;
// search, re-sorting and the spreadsheet export. It borrows the estimate's limit print
// options while open and gives them back on every close. Opened on a browsed or
// bill-of-quantities estimate, and on a collective estimate, which it then owns.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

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

class TKosztLimit : public TLurForm {
public:
    TKosztLimit();
    ~TKosztLimit() override;

    // Set before the window is shown. With `wlasny` the window frees the estimate with itself.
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

    // The owned estimate outlives the state that points at it.
    std::unique_ptr<TWermat2> wlasny_;
    std::unique_ptr<TKosztLimitStan> stan_;
    TWermat2* wermat_ = nullptr;
    bool pokazany_ = false;
    bool budowanie_ = false;
};

}  // namespace lurax
