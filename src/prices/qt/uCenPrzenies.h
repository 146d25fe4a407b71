// The price transfer window: the prices of one materials or equipment level copied into an
// own level of the kind, multiplied by a coefficient, for all codes or a range, for the
// maker's codes, the user's own or both. The run goes on a worker with its progress shown
// here; Esc or closing asks it to stop and the window goes once it has.
// Main (GUI) thread only; the copy itself runs on the window's worker thread.
#pragma once

#include "core/WatekPracy.h"
#include "prices/CenPrzenies.h"
#include "ui/uLurForm.h"

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace lurax {

class TLurEdit;
class TLurLiczba;
class TPanelEx;

class TCenPrzenies : public TLurForm {
public:
    ~TCenPrzenies() override;

    // Kinds 3 (materials) and 4 (equipment); any other raises.
    void Otworz(int rodzaj);
    int Rodzaj() const { return rodzaj_; }

    QComboBox *comboZ = nullptr, *comboDo = nullptr;
    QRadioButton *rbWszystkie = nullptr, *rbPrzedzial = nullptr;
    TLurEdit *edOd = nullptr, *edDo = nullptr;
    TLurLiczba* edWsp = nullptr;
    QCheckBox *cbQuanbel = nullptr, *cbWlasne = nullptr;
    TPanelEx* pPostep = nullptr;
    QLabel *lblRekord = nullptr, *lblCzas = nullptr;
    QProgressBar* pasek = nullptr;

private:
    // The abort request, shared with the worker (which may outlive the window by a record).
    std::shared_ptr<std::atomic<bool>> przerwij_ = std::make_shared<std::atomic<bool>>(false);

public:
    std::atomic<bool>& Przerwij = *przerwij_;

    bool Trwa() const { return trwa_; }
    long Zapisane() const { return zapisane_; }
    // The settings as the controls hold them.
    TParametryPrzeniesienia Parametry() const;
    void WypelnijListy();
    void Przenies();

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    TPanelEx* obszar_ = nullptr;  // the client area under the caption
    QLabel* Etykieta(QWidget* rodzic, const std::string& tekst, int x, int y, int w);
    void ZbudujPoziomy();
    void ZbudujPrzedzial();
    void ZbudujOpcje();
    void ZbudujPostep();
    void ZbudujPodpowiedzi();
    void WybierzKod(TLurEdit* ed);
    void Koniec(bool przerwano, std::exception_ptr blad);
    void Blokuj(bool on);
    void PokazPostep();

    int rodzaj_ = 3;
    bool trwa_ = false;
    bool zamknijPoKoncu_ = false;
    long zapisane_ = 0;
    TWatekPracy watek_;
};

}  // namespace lurax
