// The range dialog of the bill of quantities of composite elements ("Drukowanie elementów
// scalonych"): how deep the items' content is expanded, the range of symbols and whether each
// chapter starts a new page; "Dalej" opens the print preview with a new printout built from
// the dialog's fields. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <memory>
#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace lurax {

class IMagazynNScal;
class IWykazNorm;
class TLurNorma;
class TWydrukNormScal;

class TKnrNScDruk : public TLurForm {
public:
    static constexpr int kSzerokosc = 276, kWysokosc = 324;

    QRadioButton *rbSzczegoly1 = nullptr, *rbSzczegoly2 = nullptr, *rbSzczegoly3 = nullptr;
    TLurNorma* edSymbOd = nullptr;
    TLurNorma* edSymbDo = nullptr;
    QPushButton *btnWybOd = nullptr, *btnWybDo = nullptr;
    QCheckBox* cbStrony = nullptr;

    // The catalogue the printouts read: the composite catalogue's data sets unless a test
    // gives its own.
    std::shared_ptr<IWykazNorm> Wykaz;
    std::shared_ptr<IMagazynNScal> Magazyn;

    // 0..2 for the checked detail.
    int Szczegoly() const;
    // A new printout reading this dialog's fields whenever it is built.
    std::shared_ptr<TWydrukNormScal> NowyWydruk();

    void edSymbOdExit();
    // Checks the fields; false (with the field focused) when one lacks a catalogue.
    bool Sprawdz();
    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Nor,NScDruk"; }

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void Otworz();
    bool pokazany_ = false;
};

// Registers "TKnrNScDruk" with the window factory.
void RejestrujNScDruk();

}  // namespace lurax
