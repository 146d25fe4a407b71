// Adding price-level files of one kind from another folder: the user picks level files
// (only files of the kind that open as its tables are offered), gives each a new symbol and
// name, and each becomes a new own level with the file's prices.
// Main (GUI) thread only.
#pragma once

#include "prices/CenDokop.h"
#include "ui/dialogs/explorator.h"
#include "ui/uLurForm.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurGrid;
class TLurGridEdit;

class TCenDokop : public TLurForm {
public:
    enum : int { kPlik = 0, kSymbol = 1, kNazwa = 2, kStatus = 3 };

    // Fixes the kind (0..5), the caption and the chooser's filter, and shows the window.
    void Otworz(int rodzaj);
    int Rodzaj() const { return rodzaj_; }

    TExplorer Explorer;
    // Runs the file chooser and gives the chosen files' paths; tests answer it without the
    // dialog.
    std::function<bool(TExplorer&, std::vector<std::string>&)> WykonajWybor = [](TExplorer& e,
                                                                                 std::vector<std::string>& p) {
        if (!e.Execute()) return false;
        p = e.Pliki();
        if (p.empty() && !e.Plik().empty()) p.push_back(e.Plik());
        return true;
    };

    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* editor = nullptr;
    QLabel *lblInfo1 = nullptr, *lblInfo2 = nullptr;
    TLurBtn* bPonownie = nullptr;
    std::vector<TWierszDokop> Wiersze;
    bool Edycja() const;

    // The chooser; false when nothing was chosen.
    bool WybierzPliki();
    void Popraw();
    void Dokopiuj();

protected:
    void FormCreate() override;
    void ZbudujGoreDokop();
    void ZbudujSiatkeDokop(QWidget* p);
    void ZbudujEdytorDokop(QWidget* p);
    void FormInit() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void PokazWiersze();

    int rodzaj_ = 3;
};

}  // namespace lurax
