// The print menu ("Drukowanie kosztorysu"): a pop-up over the estimate window's hint bar
// before a print run, where the user chooses the form of the calculation printout, opens
// the print options or a saved printout, exports to a spreadsheet, or, in bill-of-quantities
// mode, leaves that mode. Its acceptance posts the run to the estimate window.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace lurax {

class IKosztorysWydruki;
class TLurBtn;
class TPanelEx;
class TParamWydruku;
class TWermatMgr;

// The menu's calculation form: the first checked of full, short, simplified (-1 none) and
// the blind box, read from and written into print parameters.
struct TTypKalkulacji {
    int Typ = -1;
    bool Slepy = false;
};
TTypKalkulacji CzytajTypKalkulacji(const TParamWydruku& p);
// Unchanged type when none is chosen; option 5 follows the blind box.
void ZapiszTypKalkulacji(TParamWydruku& p, const TTypKalkulacji& t);

class TKosztDrukMenu : public TLurForm {
public:
    TLurBtn *btnOpcje = nullptr, *btnOtworz = nullptr, *btnExcel = nullptr, *btnDoKoszt = nullptr;
    TPanelEx *pTypWydruku = nullptr, *pPrzedmiar = nullptr;
    QRadioButton *rbPelny = nullptr, *rbSkrocony = nullptr, *rbUproszczony = nullptr;
    QCheckBox* cbSlepy = nullptr;
    QLabel* lblPrzedmiar = nullptr;

    // Sets the menu up for the owner's estimate and shows it over the owner's hint bar.
    void Pokaz();
    void WczytajTyp();
    void ZapiszTyp();

    void hbAccept(QObject* sender) override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,DrukMenu"; }

    void btnOpcjeClick(QObject* sender);
    void btnOtworzClick();
    void btnExcelClick();
    void btnDoKosztClick();

protected:
    void FormCreate() override;

private:
    IKosztorysWydruki* Kosztorys() const;
    TWermatMgr* mgr_ = nullptr;
};

}  // namespace lurax
