// The query thread of the price search: one query to the price database (a local folder or
// the internet server) on a thread of its own, reading the found items into its own list
// with its progress reported on the way ("pobieranie: %d%%"), and the query always closed.
//
// Nothing here is ever killed: `Terminate` asks the thread to stop between items, and a
// client waiting for the server's answer gives up when asked. A thread that still does not
// end is let go (`Porzuc`); what it shares with the caller lives until it ends.
//
// Threads: the object belongs to the main thread. `OnPostep` and `OnKoniec` run on the query
// thread: they must only hand their news on (the window posts them to itself).
#pragma once

#include "prices/IcbComm.h"
#include "prices/IcbRMS.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace lurax {

struct TKryteriaIcb {
    std::string Nazwa, Symbol, Producent;
    bool Materialy = true;
};

class TIcbQueryThread {
public:
    // The progress in per cent (0 first, once the answer came); the end of the thread.
    using TPostep = std::function<void(int procent)>;
    using TKoniec = std::function<void()>;

    // Starts at once. Sets `NieZwalniaj`: the client must outlive the thread.
    TIcbQueryThread(std::shared_ptr<IIcbComm> klient, int polaczenie, TKryteriaIcb kryteria, TPostep postep,
                    TKoniec koniec = {});
    // Waits for the end unless the thread was let go.
    ~TIcbQueryThread();
    TIcbQueryThread(const TIcbQueryThread&) = delete;
    TIcbQueryThread& operator=(const TIcbQueryThread&) = delete;

    void Terminate();
    bool Terminated() const;
    bool Zakonczony() const;
    // Waits up to `czas` for the end; true when it ended.
    bool CzekajNaKoniec(std::chrono::milliseconds czas);
    // Lets the thread go: it ends on its own, the results are dropped.
    void Porzuc();

    // After the end: the error text (empty on success), the number the server reported.
    const std::string& Blad() const;
    int Znalezione() const;
    // After the end: moves the items into `lista` (room made first); the thread's list is empty.
    void PrzekazWyniki(TListaIcb& lista);

    // How often the progress is reported while items arrive (tests shorten it).
    static inline std::chrono::milliseconds OdstepPostepu{500};

private:
    struct TStan;
    std::shared_ptr<TStan> stan_;
    std::jthread watek_;
    bool porzucony_ = false;
};

}  // namespace lurax
