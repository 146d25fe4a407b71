// The wait window of the spreadsheet exports: "Eksport do Excela: " and the estimate symbol,
// a label naming the sheet being written and a bar moved once per unit of work.
// Main (GUI) thread only.
#pragma once

#include "exchange/export/EksportPostep.h"

#include <memory>

namespace lurax {

class TWorkingDlg;

class TEksportPostepOkno : public IEksportPostep {
public:
    TEksportPostepOkno();
    ~TEksportPostepOkno() override;

    void Start(const std::string& tytul) override;
    void Etap(const std::string& opis, int ile) override;
    void Krok() override;
    void Zamknij() override;

    const TWorkingDlg& Okno() const { return *okno_; }

private:
    std::unique_ptr<TWorkingDlg> okno_;
};

}  // namespace lurax
