// "Współczynniki RMS": the small dialog of a norm item's labour, material and equipment
// coefficients in the composite elements window. Without an accept callback it only shows
// them ("Cofnij"). Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "ui/uLurForm.h"

#include <functional>

namespace lurax {

class TLurLiczba;

class TKnrNScalWsp : public TLurForm {
public:
    TLurLiczba *edR = nullptr, *edM = nullptr, *edS = nullptr;
    // Set by the owner when the values may be saved.
    std::function<void(Extended r, Extended m, Extended s)> OnAkceptuj;
    void UstawWartosci(Extended r, Extended m, Extended s);
    void Akceptuj();

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void PrzyjmijWpis();
};

}  // namespace lurax
