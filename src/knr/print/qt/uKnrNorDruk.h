// The range dialog of the list of installed norms ("Drukowanie norm"): the kind of the list
// (catalogues, chapters, tables or norms) and the range of symbols; "Dalej" opens the print
// preview with a new printout built from the dialog's fields. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <memory>
#include <string>

class QRadioButton;

namespace lurax {

class IWykazNorm;
class TLurNorma;
class TWydrukNorm;

class TKnrNorDruk : public TLurForm {
public:
    static constexpr int kSzerokosc = 276, kWysokosc = 349;

    QRadioButton *rbZak1 = nullptr, *rbZak2 = nullptr, *rbZak3 = nullptr, *rbZak4 = nullptr;
    TLurNorma* edSymbOd = nullptr;
    TLurNorma* edSymbDo = nullptr;

    // The level lists the printouts walk; the catalogue's data sets unless a test gives others.
    std::shared_ptr<IWykazNorm> Wykaz;

    // Checks the kind button 1..4; any other number leaves none checked.
    void UstawRodzaj(int rodzaj);
    // 0..3 for the checked button, -1 for none.
    int Rodzaj() const;
    // A new printout reading this dialog's fields whenever it is built.
    std::shared_ptr<TWydrukNorm> NowyWydruk();

    void edSymbOdExit();
    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Knr,NorDruk"; }

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    bool pokazany_ = false;
};

}  // namespace lurax
