// The confirmation window of the block operations on marked estimates (`TKosztWykopUsun`):
// it lists the marked estimates, asks for a destination (copy-out or e-mail, ATH and
// spreadsheet exports) or a confirmation (archive, delete), runs the operation behind the
// wait window, reports, closes and tells its owner (the estimate window) to return to its
// selection mode. The operations themselves are `TWykopUsun` (KosztWykop.h).
// Main (GUI) thread only.
#pragma once

#include "estimate/KosztWykop.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/uLurForm.h"

#include <memory>

class QCheckBox;
class QFrame;
class QRadioButton;

namespace lurax {

class TKosTree;
class TListaRysowana;
class TLurEdit;
class TPanelEx;

class TKosztWykopUsun : public TLurForm {
public:
    ~TKosztWykopUsun() override;

    TListaRysowana* lb;
    TPanelEx* pKat;
    QCheckBox* cbPrzedmiar;
    QFrame* bvlPrzedmiar;
    QRadioButton *rbEMail, *rbKat;
    TLurEdit* edKat;
    std::unique_ptr<TWorkingDlg> czekacz;
    TWykopUsun Operacja;

    // ---- entry operations (each fills the list and shows the window; nothing marked ends
    // silently after its message)
    void Wykopiuj(TKosTree& tree);
    void Archiwizuj(TKosTree& tree, bool przenies);
    void Usun(TKosTree& tree);
    void EksportATH(TKosTree& tree);
    void EksportExcel(TKosTree& tree);

    int Tryb() const { return Operacja.Tryb; }
    void WczytajListe(TKosTree& tree);
    std::string SymbolPozycji(int index) const { return Operacja.SymbolPozycji(index); }

    void hbAccept(QObject* sender) override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    void edKatButtonClick();
    void pKatResize();

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormShow() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Otworz(TKosTree& tree, int tryb, const std::string& caption);
    void PokazPanel();
    void Uruchom();
    void RysujLinie(QPainter& p, int i, const QRect& r, bool wybrana);
    QFrame* lbRamka_ = nullptr;
};

// Registers "TKosztWykopUsun" (and, once the spreadsheet export exists, its spreadsheet
// mode) with the window factory.
void RejestrujOknoWykopu();

}  // namespace lurax
