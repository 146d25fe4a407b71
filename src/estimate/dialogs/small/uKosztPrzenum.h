// "Przenumerowanie pozycji kosztorysu": renumbers the items (column "LP") of the estimate
// open in an estimate window: all of them, those of the current group, or those of the
// current group from the current item on, as one undo step. The opener must free the window
// before the estimate manager it was given.
// Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/small/KosztPrzenum.h"
#include "ui/uLurForm.h"

#include <functional>

class QGroupBox;
class QRadioButton;

namespace lurax {

class TLurBtn;
class TLurLiczba;
class TPozycja;
class TWermatMgr;

class TKosztPrzenum : public TLurForm {
public:
    TKosztPrzenum();
    ~TKosztPrzenum() override;

    QGroupBox* gbZakres = nullptr;
    QRadioButton *rbKosztorys = nullptr, *rbGrupa = nullptr, *rbPozycje = nullptr;
    TLurLiczba *edStart = nullptr, *edInc = nullptr;
    TLurBtn* btnEdytuj = nullptr;

    // Set before the window is shown.
    void Ustaw(TWermatMgr& mgr, TPozycja& pozycja);
    // "Ręczna edycja kolumny LP": called after the window closed.
    std::function<void()> OnEdycja;

    TZakresPrzenum Zakres() const;

protected:
    void FormCreate() override;
    void hbAccept(QObject* sender) override;

private:
    void ZmianaZakresu();

    TWermatMgr* mgr_ = nullptr;
    TPozycja* pozycja_ = nullptr;
};

}  // namespace lurax
