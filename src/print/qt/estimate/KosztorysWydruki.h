// What the printout windows of this library need of the estimate window they serve, and the
// requests other windows open them with through the window factory. The estimate window
// implements `IKosztorysWydruki`; the print menu, the printout window and the sending window
// reach it only through this. Main (GUI) thread only.
#pragma once

#include "ui/WindowFactory.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace lurax {

class TEmfViewer;
class TLurForm;
class TWermatMgr;
class TWydruk;

class IKosztorysWydruki {
public:
    virtual ~IKosztorysWydruki() = default;
    virtual TWermatMgr* MenedzerWydrukow() = 0;
    // The print view's page viewer (its pages are the estimate's current printout).
    virtual TEmfViewer* PodgladWydrukow() = 0;
    // Posts a print step (1 entry, 3 menu, 4 restart, 5 run) to the window.
    virtual void KrokWydruku(int krok) = 0;
    // Pops up the spreadsheet exports under the given button.
    virtual void MenuExcel(QWidget* przycisk) = 0;
    // Opens the price levels on the estimate side of a bill of quantities.
    virtual void PoziomyStronyKosztorysu() = 0;
    // The printout window closed (it drops out of the window's list).
    virtual void OknoWydrukuZamkniete(TLurForm* okno) = 0;
};

// A printout window kept by the estimate window.
class IOknoWydruku {
public:
    virtual ~IOknoWydruku() = default;
    virtual int Numer() const = 0;
    virtual void OznaczNieaktualny() = 0;
};

// `TZadanieOkna::Dane` of "TKosztWydruk": the number the new printout window gets; its
// `Zrodlo` is the estimate window.
struct TZadanieOknaWydruku {
    int Numer = 1;
};

// `TZadanieOkna::Tryb` of "TWydrukiPodglad" for the estimate window's F6 and the print menu:
// a preview that may open other files and send; without it a given printout (`Dane` a
// std::shared_ptr<TWydruk>) may be sent, a file (`Plik`) is shown alone.
inline constexpr const char* kPodgladOtworz = "Otworz";

}  // namespace lurax
