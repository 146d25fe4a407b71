// The range dialog of the materials list ("Drukowanie materiałów"): the catalogue level to
// list (branches, groups, assortments or all articles), the index range and, with all
// articles, whether the prices of the price columns are printed; "Dalej" opens the print
// preview with a new printout built from the dialog's fields and its own materials data set,
// which carries the opener's price columns. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <memory>
#include <string>

class QCheckBox;
class QRadioButton;

namespace lurax {

class TLurEdit;
class TWydrukMater;
class TZbMater;

class TCenMatDruk : public TLurForm {
public:
    static constexpr int kSzerokosc = 290, kWysokosc = 270;

    TCenMatDruk();
    ~TCenMatDruk() override;

    QRadioButton *rbZak1 = nullptr, *rbZak2 = nullptr, *rbZak3 = nullptr, *rbZak4 = nullptr;
    QCheckBox* cbCeny = nullptr;
    TLurEdit* edSymbOd = nullptr;
    TLurEdit* edSymbDo = nullptr;

    // The dialog's own materials data set; shared with the printouts it makes, which the
    // preview may keep after the dialog is gone.
    std::shared_ptr<TZbMater> zbMater;

    // Checks the kind button 1..4; any other number leaves the choice as it is.
    void UstawRodzaj(int rodzaj);
    // 0..3 for the checked button.
    int Rodzaj() const;
    // A new printout reading this dialog's fields whenever it is built.
    std::shared_ptr<TWydrukMater> NowyWydruk();

    void edSymbOdExit();
    void hbAccept(QObject* sender) override;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void RodzajZmieniony(int rodzaj);

    bool pokazany_ = false;
};

}  // namespace lurax
