// The estimate window's messages part (`TKosztorysKomunikaty`): the window's private messages
// (KosztorysTryby.h) are posted through it and each is handed on, when it arrives, to the part
// that owns what it does: the mode machine, the choice panel, the printing entry, the row
// editing, the measurement lines, the grid header. The row editor and other windows (the
// error list, the renumbering dialog) continue the window's update actions through the ones
// that carry two numbers and an answer (KomunikatyKosztorysu.h). A message that fails is
// reported and dropped; the next one runs. The window owns one and forwards its events to it;
// what the part asks of the window goes through `IKosztorysOkno` and `IOknoKomunikatow`.
// Main (GUI) thread only.
#pragma once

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
class TKosztorysSklad;
class TKosztorysTryby;
class TKosztorysWiersze;
class TLurForm;
class TPozycja;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

// What the messages part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoKomunikatow {
public:
    virtual ~IOknoKomunikatow() = default;
    // The row editor is editing a row.
    virtual bool EdytorWToku() const = 0;
    // The row editor's controls over the grid, nullptr before the window is created.
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    // The tree of estimates reads the store afresh when it next shows.
    virtual void DrzewoNieaktualne() = 0;
    // The tree's current node changed: the choice panel follows it.
    virtual void DrzewoZmienione() = 0;
    // The grid shows the place the search found.
    virtual void PokazZnalezioneWSiatce() = 0;
    // The hint on the estimate's limit.
    virtual void PokazPodpowiedzLimitu() = 0;
    // The estimate's errors do not stop its printout, nor ask for the error list.
    virtual bool IgnorujBledyDruku() const = 0;
    // The next add continues (message 0x838).
    virtual bool& DalszeDopisywanie() = 0;
};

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
    };
    TKosztorysKomunikaty(TLurForm& forma, IKosztorysOkno& okno, IOknoKomunikatow& komunikaty,
                         const TKontrolkiKosztorysu& k, TCzesci czesci)
        : forma_(forma), okno_(okno), oknoKomunikatow_(komunikaty), k_(k), c_(czesci) {}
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

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoKomunikatow& oknoKomunikatow_;
    const TKontrolkiKosztorysu& k_;
    TCzesci c_;
    bool zmianaDrzewaCzeka_ = false;  // ZmianaDrzewa posted, not yet run
};

}  // namespace lurax
