// The estimate type dialog ("Typ kosztorysu"): a small frameless pop-up under the estimate
// window's caption in which the user sets the type of the open estimate and how it is
// calculated. Accepting writes everything as one undo step; when the new type's price levels
// were never set, the price levels window follows and its cancel takes the change back.
// The rules live in TypKosztorysu.h; the window only shows them. Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/type/TypKosztorysu.h"
#include "ui/uLurForm.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace lurax {

class TWermatMgr;

class TKosztTyp : public TLurForm {
public:
    TKosztTyp() = default;
    ~TKosztTyp() override = default;

    // Set by the opener before the window is shown.
    TWermatMgr* WermatMgr = nullptr;
    // Opens the price levels window for the estimate; it calls back with true on acceptance,
    // false on cancel. Without it the type is kept and the dialog closes.
    std::function<bool(TKosztTyp&, std::function<void(bool)>)> OtworzPoziomy;
    // Something changed and the estimate window should look at its errors (message $824).
    std::function<void()> OnZmiana;

    QCheckBox *cbTrad = nullptr, *cbInw = nullptr, *cbTradInw = nullptr, *cbPrzedm = nullptr;
    QLabel* lblBrakPozCen = nullptr;
    QLabel *lblTrybJedn = nullptr, *lblTrybBKZ = nullptr, *lblTrybBKZinfo = nullptr, *lblTrybZaokr = nullptr;
    QRadioButton *rbJednNormowe = nullptr, *rbJednProste = nullptr, *rbBKZnie = nullptr, *rbBKZtak = nullptr,
                 *rbZaokrTak = nullptr, *rbZaokrNie = nullptr;
    QLabel *lblDokl = nullptr, *lblDoklIlosc = nullptr, *lblDoklCena = nullptr;
    QSlider *tbDoklIlosc = nullptr, *tbDoklCena = nullptr;

    // What the controls say now.
    TWyborTypu Wybor() const;
    // Operations the controls run (tests drive them too).
    void cbTypClick(QCheckBox* box);
    void rbClick(QRadioButton* rb);
    void Akceptuj();
    void OdswiezWlaczenia();

protected:
    void FormCreate() override;
    void FormInit() override;
    void UpdateActiveLook() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    // The types' and pairs' Alt keys are the window's own, not the main menu's ("&Pomoc",
    // "&Inwestycje", "&Okna", "&Kosztorysy" share their letters).
    bool KlawiszOkna(int key, TShiftState shift) const override;
    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

private:
    struct TPara {
        QLabel* lbl;
        QRadioButton *a, *b;
    };
    void BudujTypy();
    void BudujPary();
    void BudujDokladnosc();
    void Pokaz(const TWyborTypu& w);
    void SprawdzPoziomy();
    void Zaznacz(QRadioButton* rb);
    const TPara* ParaRadia(QRadioButton* rb) const;
    void PrzelaczPare(const TPara& p);
    std::array<QCheckBox*, 4> Typy() const { return {cbTrad, cbInw, cbTradInw, cbPrzedm}; }

    std::array<TPara, 3> pary_{};
    bool pokazany_ = false;
};

}  // namespace lurax
