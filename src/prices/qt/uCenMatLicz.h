// The dialog "Liczenie cen materiałów": the prices of a range of materials in an own
// materials level computed from another level, times the catalogue's quarter coefficient or
// one typed factor. Opened by the materials window at its second service level; the page
// "Średnie" only holds its label.
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbMater.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

class QRadioButton;
class QTabBar;
class QLabel;

namespace lurax {

class TLurEdit;
class TLurLiczba;
class TPanelEx;
class TWybPozCen;

class TCenMatLicz : public TLurForm {
public:
    TCenMatLicz();
    ~TCenMatLicz() override;

    // Set by the opener before the first show.
    std::string Zrodlo, Cel;  // level symbols
    std::string OdSymbolu;
    std::string Kwartal = "1";
    // Told when the user closes the dialog: the opener keeps the two levels it used.
    std::function<void(TCenMatLicz*)> OnZamkniecie;
    // Told after a run, before its report: the opener behind the dialog shows the new prices
    // at once, the dialog staying open for another run.
    std::function<void(TCenMatLicz*)> OnPrzeliczono;

    std::unique_ptr<TZbMater> zbMater;
    QTabBar* tabs = nullptr;
    TPanelEx *tabMnoz = nullptr, *tabSred = nullptr;
    TLurEdit *edMnozCen1 = nullptr, *edMnozCen2 = nullptr, *edSymbOd = nullptr, *edSymbDo = nullptr;
    QRadioButton *rbMnozWsp1 = nullptr, *rbMnozWsp2 = nullptr;
    TLurLiczba* edMnozWsp = nullptr;
    TWybPozCen *wpc = nullptr, *wpcCel = nullptr;

    // The symbol typed in a level box (its first six characters, trimmed).
    static std::string Symbol(const TLurEdit* pole);
    void edSymbOdExit();
    // START: the run over the range; the count of prices computed, -1 when nothing ran.
    int PomnozCeny();
    void UpdateActiveLook() override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void ZbudujMnozenie(const QFont& font);
    void ZbudujZakres(TPanelEx* gora, const QFont& font);
    void edMnozCenBtnClick(TLurEdit* pole, TWybPozCen* chooser);
};

}  // namespace lurax
