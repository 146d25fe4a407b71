// The printout window ("... - Wydruk"): a child window of the main window holding copies of
// the pages of the estimate window's print view, so that the user keeps a printout on screen
// and prints it while going on with the estimate. It tells when the estimate changed after
// it was made, and goes with the estimate window. Main (GUI) thread only.
#pragma once

#include "print/qt/estimate/KosztorysWydruki.h"
#include "ui/uLurForm.h"

#include <QPointer>
#include <QRect>

class QLabel;

namespace lurax {

class TEmfViewer;
class TLurBtn;
class TPanelEx;

// Where printout window `numer` goes in a client area of the given size: a third across
// plus 5 pixels per number, 50 down plus 20 per number, in a cycle of five, reaching the
// right and bottom edges; moved back only by what the minimum size does not let shrink.
QRect PolozenieOknaWydruku(int numer, int szerokosc, int wysokosc, int minSzer, int minWys);

class TKosztWydruk : public TLurForm, public IOknoWydruku {
public:
    ~TKosztWydruk() override;

    TPanelEx *pTop = nullptr, *pViewer = nullptr;
    TEmfViewer* viewer = nullptr;
    TLurBtn* btnDoKoszt = nullptr;
    QLabel* lblZmieniony = nullptr;

    // Takes the estimate window's pages, caption and place; `kosztorys` implements
    // IKosztorysWydruki.
    void Ustaw(TLurForm* kosztorys, int numer);
    int Numer() const override { return numer_; }
    void OznaczNieaktualny() override;

    void hbAccept(QObject* sender) override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,KosztWyd"; }

protected:
    void FormCreate() override;

private:
    void DoKosztorysu();

    QPointer<TLurForm> kosztorys_;
    int numer_ = 0;
};

}  // namespace lurax
