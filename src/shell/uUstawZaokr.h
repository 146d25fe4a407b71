// The rounding window ("Poziom zaokrąglania do pełnych złotych"): six levels of the
// calculation from which amounts are rounded to whole złoty, with a live sample of an
// estimate rounded at the chosen level. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;

namespace lurax {

// The twelve sample lines (cp1250) for a level 0..5.
std::vector<std::string> PrzykladZaokraglenia(int level);

class TUstawZaokr : public TLurForm {
public:
    QGroupBox* radios;
    QButtonGroup* grupa;
    QPlainTextEdit* Przyklad;

    int Poziom() const;
    void UstawPoziom(int level);
    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,UstawZaokr"; }

protected:
    void FormCreate() override;
    void FormInit() override;
};

}  // namespace lurax
