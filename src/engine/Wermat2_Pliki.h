// Where stored estimates live: the interface of the online estimate store as the estimate
// uses it, the memory stream that carries a container to and from the store, and an
// in-memory store (tests, tools). The operations themselves are methods of `TWermat2`
// (Wermat2.h, Wermat2_Pliki.cpp).
//
// Main thread only, like the whole estimate model. Install the store at start (or in a test
// scope) while no estimate is being read or written.
#pragma once

#include "core/Classes.h"

#include <map>
#include <set>
#include <string>

namespace lurax {

// A container held in memory on its way to or from the store. Unlike the estimate manager's
// working copies it carries no display flags of the objects, as a file does not.
class TPamiecKontenera : public TMemoryStream {
public:
    TStreamKind Kind() const override { return TStreamKind::Other; }
};

class IMagazynKosztorysow {
public:
    virtual ~IMagazynKosztorysow() = default;
    // Fills `cel` with the stored estimate, whole or only its head, without locking it.
    // A missing estimate or a failing store raises the store's error.
    virtual void Otworz(const std::string& symbol, bool calosc, TPamiecKontenera& cel) = 0;
    // Stores the container under the symbol, creating the estimate when it is absent; with
    // `kopia` the store keeps a backup copy of what it replaces.
    virtual void Zapisz(const std::string& symbol, TPamiecKontenera& tresc, bool kopia) = 0;
    virtual bool Istnieje(const std::string& symbol) = 0;
    // Deletes the estimate; `kopie` is the store's backups parameter (0 with its backups).
    virtual void Usun(const std::string& symbol, int kopie) = 0;
    // Whether someone holds the estimate's lock (asked without fetching or locking).
    virtual bool Zablokowany(const std::string& symbol) = 0;
};

// The store the estimates use; without one every store operation raises EWermatError.
IMagazynKosztorysow* MagazynKosztorysow();
// Installs `magazyn` (nullptr: none) and returns the previous one.
IMagazynKosztorysow* UstawMagazynKosztorysow(IMagazynKosztorysow* magazyn);

class TZakresMagazynu {
public:
    explicit TZakresMagazynu(IMagazynKosztorysow& m) : fPoprzedni(UstawMagazynKosztorysow(&m)) {}
    ~TZakresMagazynu() { UstawMagazynKosztorysow(fPoprzedni); }
    TZakresMagazynu(const TZakresMagazynu&) = delete;
    TZakresMagazynu& operator=(const TZakresMagazynu&) = delete;

private:
    IMagazynKosztorysow* fPoprzedni;
};

// A store in memory: estimates by symbol, backup copies, locks set by the caller.
class TMagazynWPamieci : public IMagazynKosztorysow {
public:
    void Otworz(const std::string& symbol, bool calosc, TPamiecKontenera& cel) override;
    void Zapisz(const std::string& symbol, TPamiecKontenera& tresc, bool kopia) override;
    bool Istnieje(const std::string& symbol) override { return fKosztorysy.count(symbol) != 0; }
    void Usun(const std::string& symbol, int kopie) override;
    bool Zablokowany(const std::string& symbol) override { return fBlokady.count(symbol) != 0; }

    void Zablokuj(const std::string& symbol, bool blokada);
    // The stored bytes of an estimate (empty when absent) and the number of its backups.
    std::string Tresc(const std::string& symbol) const;
    int LiczbaKopii(const std::string& symbol) const;

private:
    std::map<std::string, std::string> fKosztorysy;
    std::multimap<std::string, std::string> fKopie;
    std::set<std::string> fBlokady;
};

}  // namespace lurax
