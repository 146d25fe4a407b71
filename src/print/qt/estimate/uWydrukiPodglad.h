// The printout preview ("Podgląd wydruków"): builds and paginates a printout given by the
// calling window, or loads a saved printout file (".wyd"), shows its pages, lets the user
// change margins, lines per page and the first page number (kept for the whole program in
// `UstawieniaPodgladu`), and offers printing, saving or sending, and opening another file.
// The printout object is the window's from the moment it is handed over.
//
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

class QSpinBox;

namespace lurax {

class THintBar;
class TLurBtn;
class TPanelEx;
class TMLineWydruk;
class TWidokWydrukow;
class TWydruk;
struct TUstawieniaPodgladu;

// Margins alone change only the viewer; lines per page, the first page number or the frame
// need a new pagination.
bool PodgladTrzebaStronicowac(const TMLineWydruk& dokument, const TUstawieniaPodgladu& u, bool siatka);

class TWydrukiPodglad : public TLurForm {
public:
    ~TWydrukiPodglad() override;

    // Handed over by the opener, which keeps no other use of it.
    std::shared_ptr<TWydruk> Wydruk;
    std::string PlikWydruku;  // UTF-8
    bool MoznaOtwierac = false;
    bool MoznaWysylac = false;

    // The file chooser; false when cancelled. Tests replace it.
    static std::function<bool(TLurForm* okno, std::string& plik)> WybierzPlik;

    TPanelEx* pBtns = nullptr;
    TLurBtn *bWydOtworz = nullptr, *bWydWyslij = nullptr, *bWydOpcje = nullptr;
    TWidokWydrukow* widok = nullptr;
    TPanelEx* pPostep = nullptr;
    QWidget* lblPostep = nullptr;
    QWidget* gPostep = nullptr;
    TPanelEx* pOpcje = nullptr;
    QSpinBox *edMargT = nullptr, *edMargB = nullptr, *edMargL = nullptr, *edMargR = nullptr, *edLiniiNaStr = nullptr,
             *edNumerujOd = nullptr;
    TLurBtn *bOpcjeDomyslne = nullptr, *bOpcjeWiecej = nullptr, *bOpcjeGrid = nullptr;
    THintBar* hbOpcje = nullptr;

    bool Gotowy() const;
    bool Zamykanie() const { return zamykanie_; }
    void UstawMarginesy();
    void Stronicuj();
    // F6: `przycisk` asks for the file even when one is known.
    void bWydOtworzClick(bool przycisk);
    void bWydWyslijClick();
    void bWydOpcjeClick();
    void OpcjeDomyslne();
    void OpcjeOK();
    void OpcjeAnuluj();

    void hbAccept(QObject* sender) override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,WybWydr"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormClose(TCloseAction& action) override;
    void FormResize() override;

private:
    void BudujOpcje();
    void PokazPrzygotowanie();
    void Postep(int procent);
    void PodlaczWydruk();
    void Odswiez();

    bool zamykanie_ = false;
};

}  // namespace lurax
