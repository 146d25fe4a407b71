// The query source that shows the user's own records among the service's: each statement of
// a catalogue data set is answered with the service's rows and the matching own rows in one
// order (the statement's ORDER BY, compared as the service compares), so that pages, record
// numbers, counts, key searches and ranges of the data sets work across both. A page costs
// one service query once its start is known: the start of the next page is remembered, and
// a jump elsewhere finds how many own rows lie before it by a binary search of counts whose
// results are kept. Tables wholly the user's (own price levels, the user's blocks) are
// answered here alone; price columns that join an own level are filled here.
// Threads: one source serves every thread; its caches are guarded by a lock.
#pragma once

#include "catalogs/zb_SqlLokalny.h"
#include "catalogs/zb_net.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lurax {

class TMagazynWlasny;
struct TDaneWlasne;

class TZrodloScalone : public IZrodloZapytan {
public:
    TZrodloScalone(IZrodloZapytan& serwis, TMagazynWlasny& magazyn);
    ~TZrodloScalone() override;

    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool useBuffer, bool addUser) override;
    void UsunZBufora() override { serwis_.UsunZBufora(); }

    IZrodloZapytan& Serwis() const { return serwis_; }
    // Statements sent to the service so far (benchmarks and tests read it).
    long long WyslaneDoSerwisu() const { return wyslane_; }

    struct TBaza;
    struct TZadanie;

private:
    std::optional<TOdpowiedzZapytania> Pytaj(const std::string& sql, const TZadanie& z);
    // Steps of a statement's preparation.
    void Zlaczenia(TZadanie& z);
    void KolumnySerwisu(TZadanie& z);
    void Wykluczenie(TZadanie& z);
    std::optional<TOdpowiedzZapytania> Lokalnie(TZadanie& z);
    std::optional<TOdpowiedzZapytania> Licz(TZadanie& z);
    std::optional<TOdpowiedzZapytania> Strona(TZadanie& z);
    std::shared_ptr<TBaza> Baza(TZadanie& z);
    int WlasnePrzed(TZadanie& z, TBaza& b, long long offset);
    long long SerwisPrzed(TZadanie& z, TBaza& b, int j);
    std::shared_ptr<const std::map<std::string, int>> Indeks(const TSqlZlaczenie& j, const TDaneWlasne& d);
    TSqlWartosc Podzapytanie(const TSqlZapytanie& q, const ISqlWiersz& zewn, const TZadanie& z);
    std::function<TSqlWartosc(const TSqlZapytanie&, const ISqlWiersz&)> Podzapytania(const TZadanie& z);

    IZrodloZapytan& serwis_;
    TMagazynWlasny& magazyn_;
    // Recursive: a wait for the service may run another data set's query on this thread.
    std::recursive_mutex lock_;
    std::map<std::string, std::shared_ptr<TBaza>> bazy_;
    std::map<std::string, std::shared_ptr<const std::map<std::string, int>>> indeksy_;
    long long wyslane_ = 0;
};

}  // namespace lurax
