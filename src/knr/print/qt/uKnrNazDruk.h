// The range dialog of the norm names printout ("Drukowanie nazw norm"): the kind of the list
// (chapters, tables, norms, or norms with the prices of a works price list chosen in `edSymCR`),
// the range of symbols and whether catalogues and chapters start new pages; "Dalej" opens the
// print preview with a new printout built from the dialog's fields. Registered with the window
// factory as "TKnrNazDruk". Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QRadioButton;

namespace lurax {

class ICennikRobot;
class IRekordyNazw;
class TLurEdit;
class TLurNorma;
class TWybPozCen;
class TWydrukNazNorm;

class TKnrNazDruk : public TLurForm {
public:
    static constexpr int kSzerokosc = 276, kWysokosc = 349;

    QRadioButton *rbZak1 = nullptr, *rbZak2 = nullptr, *rbZak3 = nullptr, *rbZak4 = nullptr;
    TLurEdit* edSymCR = nullptr;
    TLurNorma* edSymbOd = nullptr;
    TLurNorma* edSymbDo = nullptr;
    QCheckBox* cbStrony = nullptr;
    TWybPozCen* wpc = nullptr;

    // The names the printouts walk; the catalogue's data sets unless a test gives others.
    std::shared_ptr<IRekordyNazw> Rekordy;
    // Makes the price list of a level symbol (the data sets unless a test gives another).
    std::function<std::shared_ptr<ICennikRobot>(const std::string& symbol)> NowyCennik;
    // The price list opened by the last accept with `rbZak4`.
    std::shared_ptr<ICennikRobot> Cennik;

    // 1..3 the depth of the list (K), 0 none chosen; `ZCenami` with `rbZak4`.
    int Rodzaj() const;
    bool ZCenami() const;
    // A new printout reading this dialog's fields whenever it is built.
    std::shared_ptr<TWydrukNazNorm> NowyWydruk();

    void UaktualnijRodzaj();
    void edSymCRBtnClick();
    void edSymbOdExit();
    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Knr,NazDruk"; }

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void ZbudujRodzaje(QWidget* w);
    void ZbudujZakres(QWidget* w);
    bool OtworzCennik();
    bool SprawdzSymbole();

    bool pokazany_ = false;
};

// Registers "TKnrNazDruk": opened by the names window and the works price list with the start
// symbol in `Symbol` and, from the price list, the shown works level in `Dane` (a string).
void RejestrujOknoNazDruk();

}  // namespace lurax
