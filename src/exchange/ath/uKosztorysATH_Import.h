// The importer of ATH records into an estimate, shared by the units that build the estimate
// (uKosztorysATH_Import.cpp) and compare it with the figures the file states
// (uKosztorysATH_Porownanie.cpp).
#pragma once

#include "core/Types.h"
#include "exchange/ath/uKosztorysATH.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lurax {

class TGrupa;
class TPozycja;
class TSrCenaI;
class TSrCenaT;
class TSrodek;
class TWermat2;

class TPlikATH::TImport {
public:
    TImport(TPlikATH& f, TWermat2& k, int krokPoz, int krokSkl) : f(f), k(k), fKrokPoz(krokPoz), fKrokSkl(krokSkl) {}

    void Naglowek();
    void Stawki();
    void Grupy();
    void JednostkiNorm();
    void Pozycje();
    void Zagniezdzenie();
    void Naklady();
    void Scalenie();
    void Rusztowania();
    void Skladniki();
    void Porownaj();

private:
    void Pozycja(const TAthPoz& r, TPozycja& p, int i);
    void CenaPozycji(const TAthPoz& r, TPozycja& p);
    TSrCenaT& WariantT(TSrodek& s, const TAthRMS& r);
    TSrCenaI& WariantI(TSrodek& s, const TAthRMS& r);
    bool PorownajPozycje(const TAthPoz& r, TPozycja& p);
    void Roznica(std::string& komunikat, std::string_view co, Extended obliczona, Extended zPliku, Extended granica);
    void Naklad(const TAthNaklad& n);
    void NakladPomocniczy(const TAthNaklad& n, TPozycja& p);
    void NakladModelu(const TAthNaklad& n, const TAthRMS& r, TPozycja& p);
    void Transport(const TAthPoz& rp, const TAthRMS& r, TPozycja& p);
    void Komunikat(const TPozycja& p, const std::string& tekst);
    struct TCeny;
    TSrodek& Srodek(std::int32_t zasob, const TAthRMS& r);
    const TCeny& Ceny(std::int32_t zasob, const TAthRMS& r);
    void Zwykly(const TAthNaklad& n, const TAthRMS& r, Extended ilosc);
    void WDziesiatkach(const TAthNaklad& n, const TAthRMS& r, Extended cena, Extended ilosc);

    TPlikATH& f;
    TWermat2& k;
    int fKrokPoz, fKrokSkl;
    std::vector<TPozycja*> fPozycje;
    // The estimate's group of each group record (none when folded away).
    std::vector<TGrupa*> fGrupy;
    // File resources of one kind, unit and name share the estimate's resource: each file
    // resource's number of that kind, unit and name (by its position), and the resource of
    // each number (none before its first use).
    std::vector<std::int32_t> fNrSrodka;
    std::vector<TSrodek*> fSrodki;
    bool fPrzezModel = false;
    // A difference found is one that another program's rounding could make.
    bool fZaokraglenia = false;
    // How a file resource's inputs are taken.
    enum : std::uint8_t { kRodzajZwykly, kRodzajNieznany, kRodzajKjs, kRodzajWSztukach };
    void RodzajeZasobow();
    // The price variants each file resource's uses take: a file resource has one price, so
    // the variant found for its first use serves the rest. Inputs added through the model
    // may add variants of their own; the found ones are then looked up again.
    struct TCeny {
        TSrodek* Srodek = nullptr;
        TSrCenaT* T = nullptr;
        TSrCenaI* I = nullptr;
        int Pokolenie = -1;
        // The file resource's uses, for which the lists of the items that use the resource
        // and its variants take room at once rather than growing use by use.
        int Uzyc = 0;
        // How its inputs are taken, read once from the record: every input asking the
        // record itself costs a cache miss per input, the records lying far apart.
        std::uint8_t Rodzaj = kRodzajZwykly;
    };
    std::vector<TCeny> fCeny;
    int fPokolenieCen = 0;
    // Per item record: the norm quantity of its one-off cost that its norm unit makes one
    // (0: none), the unit, and the factor from the file's quantities to that unit's.
    std::vector<Extended> fNormaKjs;
    std::vector<std::string> fJmNormy;
    // Equipment in pieces made a resource of its own in tens of pieces, per file resource.
    std::unordered_map<std::int32_t, TSrodek*> fWDziesiatkach;
};

}  // namespace lurax
