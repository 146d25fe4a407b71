// The common base of the overheads window "Narzuty kosztów" and the labour-rates window
// "Stawki Robocizny": the groups of one level of their kind in a grid under the level's
// label, the level chooser (F9, the label, the header), the row editor that corrects, adds
// and deletes groups of the user's own levels (the service's levels refuse), and the
// price-level files window of the kind (F3). The derived windows give the columns, the
// editor's fields and how a group is written.
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbCen.h"
#include "catalogs/zbWlasne.h"
#include "prices/qt/uCenOknoEdycji.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace lurax {

class TGridHeader;
class TLurDBGrid;
class TLurGridEdit;
class TWybPozCen;

// Closes `zamykane` and brings the window of the class to the front, opening one when none is open.
void PrzejdzDoOkna(const char* klasa, TLurForm* zamykane);

class TCenStawkiBaza : public TCenOknoEdycji {
public:
    TCenStawkiBaza(std::unique_ptr<TZbCen> zb, int rodzaj);
    ~TCenStawkiBaza() override;

    std::unique_ptr<TZbCen> zbCen;
    TGridHeader* gridhdr = nullptr;
    TLurDBGrid* grid = nullptr;
    QLabel* lblPoziom = nullptr;
    TWybPozCen* wpc = nullptr;
    TLurBtn *bWybPoz = nullptr, *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr, *bAktPoz = nullptr,
            *bSzukaj = nullptr;
    bool ZapamietujPoziomy = true;

    // "BRAK" is empty; "?" the newest level of the kind (empty when none). A non-empty symbol
    // becomes the shown level; the remembered default follows while the window remembers.
    void UstawPoziom(const std::string& symbol);
    void ZwolnijPoziom(const std::string& symbol);
    std::string Poziom() const { return zbCen->Cennik(); }
    int Rodzaj() const { return rodzaj_; }
    // The shown text of a grid column for the current group.
    virtual std::string TekstKomorki(int kolumna) const = 0;
    void WybierzPoziom(bool zNaglowka);
    void bUsunClick();

    void UpdateActiveLook() override;

protected:
    // ---- what the derived window gives
    virtual std::string Tytul() const = 0;
    virtual std::string EtykietaPoziomu() const = 0;
    virtual std::string* Domyslny() const = 0;
    virtual void Kolumny(std::vector<std::string>& naglowek, std::vector<int>& szerokosci,
                         std::string& prawe) const = 0;
    virtual std::vector<std::string> OpisPol(bool nowy) const = 0;
    virtual std::string Podpowiedz(int pole) const = 0;
    // The group's record from the editor's fields.
    virtual TRekordWlasny Rekord(const std::vector<std::string>& pola) const = 0;
    virtual void PoczatekNowego(std::vector<std::string>&) const {}
    virtual int OstatniaKolumnaWyboru() const = 0;
    virtual void PoWejsciuPola() {}
    virtual void PoWyjsciuPola() {}
    virtual bool KlawiszPola(int&, TShiftState) { return false; }
    TDataSet& ZbiorWierszy() const override { return *zbCen; }

    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    TPanelEx* panelPrzyciskow_ = nullptr;
    void PokazPrzyciski();
    void UlozKolumny();

private:
    void ZbudujPrzyciski(int szerokosc);
    void ZbudujPasekPoziomu(int szerokosc);
    void ZbudujSiatke();
    void ZbudujEdytor();
    void ZbudujKlawisze();
    void OtworzEdytor(bool nowy) override;
    bool SprawdzKod();
    void Zapisz();
    void OpisPoziomu();
    void Przeczytaj(const std::string& gc);

    int rodzaj_;
    QMetaObject::Connection focusConn_;
    std::unique_ptr<TZbCen> zbSprawdz_;
    std::string gcEdytowany_;
    bool wOtwarciu_ = true;
};

}  // namespace lurax
