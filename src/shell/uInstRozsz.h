// The file associations window ("Skojarzenia plików"): four check boxes for the program's
// file kinds, set from the present associations and written on accept (Skojarzenia.h).
// Main (GUI) thread only.
#pragma once

#include "shell/Skojarzenia.h"
#include "ui/uLurForm.h"

#include <array>

class QCheckBox;

namespace lurax {

class TInstRozsz : public TLurForm {
public:
    explicit TInstRozsz(TMiejscaSkojarzen miejsca = MiejscaSkojarzen());

    QCheckBox *cbLUR, *cbLUZ, *cbATH, *cbWYD;
    std::array<QCheckBox*, 4> Pola() const { return {cbLUR, cbLUZ, cbATH, cbWYD}; }

    void hbAccept(QObject* sender) override;

protected:
    void FormCreate() override;

private:
    TMiejscaSkojarzen miejsca_;
};

void RejestrujOknoSkojarzen();

}  // namespace lurax
