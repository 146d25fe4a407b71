// One found item of the price service (`TMyIcbRMS`): the fields the search reads from the
// client's element record, and the record built back from them (for clients that serve
// items held in memory). Texts are cp1250. Any thread.
#pragma once

#include "prices/IcbComm.h"

#include <memory>
#include <string>
#include <vector>

namespace lurax {

struct TMyIcbRMS {
    std::string Nazwa, Symbol, JmKod, JmNazwa;
    float CenaProducenta = 0, CenaHurtowa = 0, CenaKoncowa = 0;
    std::string Producent;

    static TMyIcbRMS ZRekordu(const TIcbRekordElementu& rekord);
    TIcbRekordElementu NaRekord() const;
};

// A list that owns its items; the addresses of the items stay put while it grows, so views
// of it (`TWidokIcb`) may keep pointing at them.
using TListaIcb = std::vector<std::unique_ptr<TMyIcbRMS>>;
using TWidokIcb = std::vector<const TMyIcbRMS*>;

// The query record: "*" and the name fragment (none without a fragment), the beginning of the
// symbol, "M" or "S", the producer code.
TIcbRekordZapytania RekordZapytania(const std::string& nazwa, const std::string& symbol, bool materialy,
                                    const std::string& producent);

}  // namespace lurax
