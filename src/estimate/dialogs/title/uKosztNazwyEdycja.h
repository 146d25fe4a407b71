// The title names editor ("Nazwy kosztorysowe"): the name of the works (or building, object
// and kind of works), the location, the three parties and the CPV code of the estimate open
// in an estimate window. As a step of creating a new estimate it continues or abandons the
// creation; opened by F12 it edits the open estimate. Applying takes one undo copy and
// restores it when anything fails.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace lurax {

class IKartyFirm;
class ISlownikNazw;
class TCustomLurEdit;
class TLurBtn;
class TLurEdit;
class TLurTekst;
class TPanelEx;
class TSlownikNazw;
class TWermatMgr;

class TKosztNazwyEdycja : public TLurForm {
public:
    TKosztNazwyEdycja() = default;
    ~TKosztNazwyEdycja() override;

    // ---- What the opener hands over before showing.
    bool TrybNowy = false;  // a step of creating a new estimate
    TWermatMgr* Menedzer = nullptr;
    ISlownikNazw* Slownik = nullptr;
    IKartyFirm* Karty = nullptr;
    // A CPV code by its first 8 digits: true with the full code and its name.
    std::function<bool(const std::string& kod8, std::string& kod, std::string& nazwa)> SzukajCPV;
    // New-estimate mode: told on closing whether the names were accepted.
    std::function<void(TKosztNazwyEdycja* Sender, bool zaakceptowane)> OnZamkniecie;
    // The names were written into the estimate (the owner's tree of estimates reloads).
    std::function<void()> OnZapisano;
    // The dictionary over the estimate window's data sets, when the opener makes one here.
    std::unique_ptr<TSlownikNazw> SlownikDM;

    // ---- Controls.
    QCheckBox *cbBezPodzialu, *cbZapiszSlownik;
    TPanelEx* pNazwyBudObRR;
    QPlainTextEdit* edKosztorys;
    TLurTekst *edBudowa, *edObiekt, *edRRobot, *edLokaliz1, *edLokaliz2;
    TLurTekst *edZamawNazwa1, *edZamawNazwa2, *edZamawAdres;
    TLurTekst *edWykonNazwa1, *edWykonNazwa2, *edWykonAdres;
    TLurTekst *edSporzNazwa1, *edSporzNazwa2, *edSporzAdres;
    TLurEdit *edZamawOpis, *edWykonOpis, *edSporzOpis;
    TLurEdit* edCPVsymbol;
    TLurTekst* edCPVnazwa;
    TLurBtn *btnKomentarz, *btnOpisTechn, *btnWyborCPV, *btnWyborZamaw, *btnWyborWykon, *btnWyborSporz;
    QLabel *lblZamawAdres, *lblWykonAdres, *lblSporzAdres;

    // Sets the code (its mask following its length) without the change handler, and the name.
    void UstawCPV(const std::string& kod, const std::string& nazwa);
    const std::string& KodCPV() const { return kodCPV_; }
    // Writes the fields into the estimate under one undo copy; a failure restores it.
    void Zapisz();
    // Opens the CPV browser on the code typed.
    void OtworzCPV();
    void btnKomentarzClick();
    void Laduj();

    void GetHelpTopic(QWidget* control, std::string& key) override;
    void UpdateActiveLook() override;
    void ShowFirstTip(bool immediate) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Zbuduj();
    void ZbudujStrony(QWidget* p);
    void UstawTryb();
    void WczytajSlownik();
    void UaktualnijEvent();
    void UstawFokus();
    void edCPVsymbolChange();
    bool Pyta() const;
    TLurTekst* Pole(int n) const;
    QWidget* NastepnaKontrolka(QWidget* w, bool naprzod) const;

    std::string kodCPV_;
    bool zaakceptowane_ = false;
    bool ustawianieCPV_ = false;
    // The dictionary's names of the estimate symbol and the parties' card numbers and texts.
    std::string slownikBudowa_, slownikObiekt_, slownikLokalizacja_;
    std::int32_t karty_[3] = {0, 0, 0};
    std::string kartyTekst_[3];
    QWidget* ostatniaEdycja_ = nullptr;
    QMetaObject::Connection fokus_;
};

}  // namespace lurax
