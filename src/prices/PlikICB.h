// A price file of the price service (".icb"), read whole into memory through the client
// (`TPlikICB`), and filtered in memory for each search (`Filtruj`). The file owns its items;
// a filter hands out views of them.
//
// Threads: the main thread. The progress callbacks run there too; they let the window show
// the count, process messages and say whether to go on (false: the user aborted, and the
// reading or filtering ends with the silent abort).
#pragma once

#include "prices/IcbComm.h"
#include "prices/IcbRMS.h"

#include <chrono>
#include <functional>
#include <string>

namespace lurax {

// (text for the progress label; empty clears it) -> go on
using TPostepPliku = std::function<bool(const std::string& tekst)>;

class TPlikICB {
public:
    // Opens and reads the file: its version ("Błąd otwarcia pliku ICB (wersja %.1f)"), every
    // supplier ("%d dostawców", "Błąd odczytu pliku ICB (dostawca nr %d)") and every element
    // ("%d elementów", "Błąd odczytu pliku ICB (element nr %d)"), the numbers counting from 1.
    // The client's file is closed after the reading and cleaned up in every case.
    TPlikICB(IIcbComm& klient, const std::string& plik, const TPostepPliku& postep);

    float Wersja() const { return wersja_; }
    const TListaIcb& Elementy() const { return elementy_; }

    // Appends to `lista` every item (in file order) whose symbol begins with `symbol` (as
    // typed), whose name holds `nazwa` and whose producer code begins with `producent`, the
    // last two compared in upper case; empty criteria hold for all. "%d %%" every 100 items.
    // True when anything was taken.
    bool Filtruj(const std::string& nazwa, const std::string& symbol, const TPostepPliku& postep, TWidokIcb& lista,
                 const std::string& producent) const;

    // How often the reading reports its progress (tests shorten it).
    static inline std::chrono::milliseconds OdstepPostepu{500};

private:
    void CzytajDostawcow(IIcbComm& klient, const TPostepPliku& postep);
    void CzytajElementy(IIcbComm& klient, const TPostepPliku& postep);

    float wersja_ = 0;
    std::int32_t komorka_ = 0;
    TListaIcb elementy_;
};

}  // namespace lurax
