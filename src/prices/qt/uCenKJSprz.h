// The one-off equipment costs window "SPRZĘT - Koszty jednorazowe": the equipment catalogue
// with the assembly, loading and two transport costs of each unit from one chosen level of
// one-off costs (kept as the data set's price index 4). Costs are corrected into an own
// level; the service's levels are read-only. Opens the equipment window on the current unit
// (S), the price-level files (F3) and the search (F5); a picker hands a unit back (F11).
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbSprzet.h"
#include "ui/katalog/OknoKatalogu.h"

#include <memory>
#include <string>

class QLabel;

namespace lurax {

class TGridHeader;
class TLurDBGrid;
class TLurGridEdit;
class TWybPozCen;

class TCenKJSprz : public TOknoKatalogu {
public:
    enum : int { kIndeks = 0, kNazwa = 1, kMont = 2, kZala = 3, kTra1 = 4, kTra2 = 5 };

    TCenKJSprz();
    ~TCenKJSprz() override;

    std::unique_ptr<TZbSprzet> zbSprzet;
    TZbSprzet* Zbior() const { return zbSprzet.get(); }

    TGridHeader* gridhdr = nullptr;
    TLurDBGrid* grid = nullptr;
    TLurGridEdit* editor = nullptr;
    QLabel* lblPoziom = nullptr;
    TLurBtn *bPopraw = nullptr, *bSprzet = nullptr, *bAktPoz = nullptr, *bSzukaj = nullptr, *bPorzadek = nullptr,
            *bWybPoz = nullptr, *bPrzerzut = nullptr;
    TWybPozCen* wpc = nullptr;
    bool ZapamietujPoziomy = true;

    // "BRAK" or empty: none; "?": the last level of the SJ list (none when it is empty).
    void UstawPoziom(const std::string& symbol);
    void ZwolnijPoziom(const std::string& symbol);
    std::string Poziom() const { return zbSprzet->CennikKJS(); }
    // uCenKatalog_Kolumny.cpp: the one level as an opener's only column.
    std::vector<std::string> KolumnyCen() const override;
    void UstawKolumnyCen(const std::vector<std::string>& kolumny) override;
    // Positions the window on a unit (the equipment window's J).
    void Pokaz(const std::string& inde);
    bool Edycja() const;
    std::string TekstKomorki(int kolumna) const;

    void Popraw();
    void WybierzPoziom(bool zNaglowka);

    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ZbudujPrzyciski();
    void ZbudujSiatke();
    void ZbudujEdytor();
    void ZbudujKlawisze();
    void PokazPrzyciski();
    void PokazHinty();
    void UlozKolumny();
    void Zapisz();
    TLurForm* Otworz(const char* klasa, const std::string& tryb);

    TKlawiszeKatalogu klawisze_;
    QMetaObject::Connection focusConn_;
    bool wOtwarciu_ = true;
};

}  // namespace lurax
