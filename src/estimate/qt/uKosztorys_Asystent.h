// What the assistant reads of an estimate window (its rows, the item in a row, the row
// editor's state and controls) and the tutorial's estimate window it opens and closes. The
// shell hands both to the assistant at start; the window answers through `IOknoAsystenta`.
// Main (GUI) thread only.
#pragma once

#include "assistant/uAssistKosztorysOkna.h"

class QWidget;

namespace lurax {

class IKosztEdytor;
class TKosztEdytorOkno;
class TKosztorysSzkolka;
class TKosztorysWiersze;
class TLurForm;
class TWermat2;
struct TKontrolkiKosztorysu;

// What the assistant's reading face reads of the estimate window; the window implements it.
class IOknoAsystenta {
public:
    virtual ~IOknoAsystenta() = default;
    // The window itself and its built controls.
    virtual TLurForm& FormaOkna() = 0;
    virtual const TKontrolkiKosztorysu& KontrolkiOkna() const = 0;
    // The open estimate, nullptr while none is.
    virtual TWermat2* Kosztorys() = 0;
    // The grid's rows, nullptr before the window is created.
    virtual const TKosztorysWiersze* WierszeSiatki() const = 0;
    // The row editor in use (nullptr until one is installed) and its controls over the grid
    // (nullptr before the window is created).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    // The tutorial part answers for a row's position, a group's row and the editor's fields.
    virtual TKosztorysSzkolka& CzescSzkolki() = 0;
};

// The window's reading face, made on first use and freed with the window; none for a widget
// that is no estimate window.
IKosztorysOknaAsystenta* KosztorysAsystenta(QWidget* okno);

// The tutorial's estimate window: an estimate file of a lesson (read whole, never saved to
// the store) or a new estimate, and its closing.
ISzkolkaKosztorysu& SzkolkaOknaKosztorysu();

}  // namespace lurax
