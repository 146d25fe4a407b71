// The estimate window's messages part (`TKosztorysKomunikaty`): the window's private messages
// (KosztorysTryby.h) are posted through it and each is handed on, when it arrives, to the part
// that owns what it does: the mode machine, the choice panel, the printing entry, the row
// editing, the measurement lines, the grid header. The row editor and other windows (the
// error list, the renumbering dialog) continue the window's update actions through the ones
// that carry two numbers and an answer (KomunikatyKosztorysu.h). A message that fails is
// reported and dropped; the next one runs. The window owns one and forwards its events to it;
// the part reads the window's state from its model and the rest through `IKosztorysOkno`.
// Main (GUI) thread only.
#pragma once

#include "estimate/qt/uKosztorys_Model.h"

#include <QEvent>

#include <cstdint>
#include <memory>

namespace lurax {

class IKosztorysOkno;
class TFormMessage;
class TKosztEdytorOkno;
class TKosztorysDruk;
class TKosztorysEdycja;
class TKosztorysKlawisze;
class TKosztorysNaglowek;
class TKosztorysOtwieranie;
class TKosztorysSklad;
class TKosztorysTryby;
class TKosztorysWiersze;
class TKosztorysWskazowki;
class TKosztorysWybor;
class TLurForm;
class TPozycja;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

class TKosztorysKomunikaty {
public:
    // The parts the messages go to.
    struct TCzesci {
        const std::unique_ptr<TKosztorysWiersze>& wiersze;
        TKosztorysTryby& tryby;
        TKosztorysDruk& druk;
        TKosztorysEdycja& edycja;
        TKosztorysSklad& sklad;
        TKosztorysNaglowek& naglowek;
        TKosztorysKlawisze& klawisze;
        TKosztorysWybor& wybor;
        TKosztorysOtwieranie& otwieranie;
        TKosztorysWskazowki& wskazowki;
    };
    TKosztorysKomunikaty(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci)
        : m_(m), forma_(m.Forma), okno_(okno), k_(m.K), c_(czesci) {}
    TKosztorysKomunikaty(const TKosztorysKomunikaty&) = delete;
    TKosztorysKomunikaty& operator=(const TKosztorysKomunikaty&) = delete;

    // The Qt event type of the window's message.
    static constexpr QEvent::Type Typ(TKomunikat k) { return QEvent::Type(QEvent::User + int(k)); }
    // Posts the message to the window: it runs after the current handler, in order.
    void Wyslij(TKomunikat k, std::intptr_t wParam = 0);
    // The tree changed: one message for a burst of changes (the tree expands and collapses
    // node by node), the choice panel follows once.
    void ZmianaDrzewa();
    // Handles the window's event when it is one of its messages: true when it was.
    bool Obsluz(QEvent* e);

private:
    bool Komunikat(TKomunikat k, TFormMessage& m);
    bool KomunikatAkcji(TKomunikat k, TFormMessage& m);
    int KomunikatWiersza(TKomunikat k, std::intptr_t wParam, std::intptr_t lParam);
    void PozycjaBezIlosci(TPozycja& p);
    void PokazZnalezione();

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    const TKontrolkiKosztorysu& k_;
    TCzesci c_;
    bool zmianaDrzewaCzeka_ = false;  // ZmianaDrzewa posted, not yet run
};

}  // namespace lurax
