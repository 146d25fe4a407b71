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
struct TKopieEdytoraStrony;

class TKosztNazwyEdycja : public TLurForm {
public:
    TKosztNazwyEdycja();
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
    QCheckBox *cbBezPodzialu = nullptr, *cbZapiszSlownik = nullptr;
    TPanelEx* pNazwyBudObRR = nullptr;
    QPlainTextEdit* edKosztorys = nullptr;
    TLurTekst *edBudowa = nullptr, *edObiekt = nullptr, *edRRobot = nullptr, *edLokaliz1 = nullptr,
              *edLokaliz2 = nullptr;
    TLurTekst *edZamawNazwa1 = nullptr, *edZamawNazwa2 = nullptr, *edZamawAdres = nullptr;
    TLurTekst *edWykonNazwa1 = nullptr, *edWykonNazwa2 = nullptr, *edWykonAdres = nullptr;
    TLurTekst *edSporzNazwa1 = nullptr, *edSporzNazwa2 = nullptr, *edSporzAdres = nullptr;
    TLurEdit *edZamawOpis = nullptr, *edWykonOpis = nullptr, *edSporzOpis = nullptr;
    TLurEdit* edCPVsymbol = nullptr;
    TLurTekst* edCPVnazwa = nullptr;
    TLurBtn *btnKomentarz = nullptr, *btnOpisTechn = nullptr, *btnWyborCPV = nullptr, *btnWyborZamaw = nullptr,
            *btnWyborWykon = nullptr, *btnWyborSporz = nullptr;
    QLabel *lblZamawAdres = nullptr, *lblWykonAdres = nullptr, *lblSporzAdres = nullptr;

    // Sets the code (its mask following its length) without the change handler, and the name.
    void UstawCPV(const std::string& kod, const std::string& nazwa);
    const std::string& KodCPV() const { return kodCPV_; }
    // Writes the fields into the estimate under one undo copy; a failure restores it.
    void Zapisz();
    // Opens the CPV browser on the code typed.
    void OtworzCPV();
    void btnKomentarzClick();
    void Laduj();
    // The technical-economic page in the page editor; a saved page is printed
    // (uKosztNazwyEdycja_Szablony.cpp).
    void btnOpisTechnClick();
    bool MoznaEdytowacStrone() const;

    void GetHelpTopic(QWidget* control, std::string& key) override;
    void hbAccept(QObject* sender) override;
    void UpdateActiveLook() override;
    void ShowFirstTip(bool immediate) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Zbuduj();
    void ZbudujNazwy(QWidget* p);
    void ZbudujLokalizacje(QWidget* p);
    void ZbudujStrony(QWidget* p);
    void ZbudujPrzyciski(QWidget* p);
    void UstawTryb();
    void WczytajSlownik();
    void UaktualnijEvent();
    void UstawFokus();
    void edCPVsymbolChange();
    bool Pyta() const;
    TLurTekst* Pole(int n) const;
    void WczytajOpisyStron();
    void StronaTechnZapisana(const TKopieEdytoraStrony& c);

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
