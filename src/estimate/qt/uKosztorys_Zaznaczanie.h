// The estimate window's marking part (`TKosztorysZaznaczanie`): the window as a transfer
// source. It owns the copy menu of Ctrl+C (two windows side by side, marking on and off,
// marking for the norm windows) and answers the kit's transfer operations from the marks of
// the open estimate. The window owns one and forwards the Kopiuj button and the transfer
// operations to it; what the part asks of the window goes through `IKosztorysOkno` and
// `IOknoZaznaczania`. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <QPoint>

#include <cstdint>
#include <string>

class QAction;
class QMenu;

namespace lurax {

class IKosztorysOkno;
class TKosztorysWiersze;
class TLurBtn;
class TLurGrid;

// What the marking part asks of the estimate window beyond `IKosztorysOkno`. Another
// estimate window's marking is ended through it too.
class IOknoZaznaczania {
public:
    virtual ~IOknoZaznaczania() = default;
    // Marking for a transfer ends here (the source's cancel); nothing when not marking.
    virtual void KoniecZaznaczania() = 0;
    // The class of another family's window can be opened.
    virtual bool KlasaDostepna(const std::string& klasa) const = 0;
    // The main window shows its windows side by side; its command switches that.
    virtual bool OknaRozmieszczone() const = 0;
    virtual void RozmiescOkna() = 0;
    // Opens the window of the class for the marked rows of this one.
    virtual void OtworzDlaZaznaczonych(const std::string& klasa) = 0;
};

class TKosztorysZaznaczanie {
public:
    TKosztorysZaznaczanie(TLurForm& forma, IKosztorysOkno& okno, IOknoZaznaczania& zaznaczanie)
        : forma_(forma), okno_(okno), zaznaczanie_(zaznaczanie) {}
    TKosztorysZaznaczanie(const TKosztorysZaznaczanie&) = delete;
    TKosztorysZaznaczanie& operator=(const TKosztorysZaznaczanie&) = delete;

    void Podlacz(TLurGrid& grid, TKosztorysWiersze& wiersze, TLurBtn& kopiuj) {
        grid_ = &grid, wiersze_ = &wiersze, kopiuj_ = &kopiuj;
    }

    // The copy menu under the Kopiuj button (Ctrl+C).
    void Menu();
    // Two windows side by side (or no longer), marking begun.
    void DwaOkna();
    // Marking on, or off with the cancel of the window that marks.
    void PrzelaczZaznaczanie();
    // Marking positions for a simple norm or for a merged element in the norm windows.
    void DlaNormy(bool scalone);
    // Marking begins here (nothing without the grid's rows).
    void Rozpocznij();

    // ---- the source's side of a transfer
    std::uint8_t Sprawdz(bool& single, bool prepare);
    void Pobierz(std::uint8_t kind, TPrzerzutLista& items);

private:
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoZaznaczania& zaznaczanie_;
    TLurGrid* grid_ = nullptr;
    TKosztorysWiersze* wiersze_ = nullptr;
    TLurBtn* kopiuj_ = nullptr;
    QMenu* menu_ = nullptr;  // a child of the window, made at the first use
    QAction *okna_ = nullptr, *zazn_ = nullptr, *separator_ = nullptr, *norma_ = nullptr, *normaScalona_ = nullptr;
};

}  // namespace lurax
