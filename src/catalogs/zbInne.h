// Small server data sets of the estimate windows: the user's recently used estimates, the
// dictionary of construction, object and works names keyed by estimate symbols, the cards of
// ordering parties, contractors and preparers, and sales documents with their lines.
// Threads: as every data set, one thread (the recent list asks the calling thread's worker).
#pragma once

#include "catalogs/zb.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

struct TNetLurFileObj;

// KAL\OSTATNIE: the list itself is kept by the online store.
class TZbOstatnie : public TZbior {
public:
    explicit TZbOstatnie(int pageSize = 50);

    // One line per recently used estimate: the symbol with dashes, two blanks and its
    // description (three CR-separated lines in multi-line form).
    void PobierzListe(std::vector<std::string>& lines, bool multiLine);
    // The server keeps the list; nothing to record here.
    void DodajOstatni() {}

    // The description of one store entry as `PobierzListe` writes it.
    static std::string OpisOstatniego(const TNetLurFileObj& entry, bool multiLine);
};

// KART\SLOWNIK1: names and card numbers by a key made from an estimate symbol.
class TZbSlownik : public TZbior {
public:
    explicit TZbSlownik(int pageSize = 50);

    // Kind 1..4 of the current record's key by its form, 0 for another form.
    int RodzajSymbolu() const;
    // The key of a kind for an (undashed) estimate symbol; empty for another kind.
    static std::string KluczSlownika(int kind, const std::string& symbol);
    // The current record holds that key (no search is made).
    bool JestNaSymbolu(int kind, const std::string& symbol) const;
    std::string NazwaSymbolu(const std::string& symbol, int kind) const;
    // The three card numbers when the record stands on the symbol's kind-4 key (or, with
    // `shorter`, its kind-3 or kind-1 key); zeros otherwise.
    void KartyFirm(const std::string& symbol, bool shorter, std::int64_t& ordering, std::int64_t& contractor,
                   std::int64_t& preparer) const;
    void UsunSymbol(int kind, const std::string& symbol);
    static std::string BrakNazwy() { return ".........."; }

    // The name of a kind for a symbol, and the three card numbers of a symbol (kind 4), kept
    // in the user's own dictionary (zbWlasne.h); without a signed-in account nothing is kept.
    void ZapiszNazwe(const std::string& symbol, int kind, const std::string& text);
    void ZapiszKarty(const std::string& symbol, std::int64_t ordering, std::int64_t contractor, std::int64_t preparer);
    // Stores a pending edit.
    void Aktualizuj();
};

// KART\KART1: cards of firms.
class TZbKart : public TZbior {
public:
    enum : int { kWszystkie = 0, kZamawiajacy = 1, kWykonawcy = 2, kSporzadzajacy = 3 };

    explicit TZbKart(int pageSize = 50);

    // Mode 0 orders by "ID", 1 by "SNF"; fires the mode events.
    void UstawTryb(int mode);
    void setZbiorTryb(int mode) override;
    // Restricts the cards to one kind (0 = all).
    void UstawRodzaj(int kind);
    int Rodzaj() const { return rodzaj_; }
    // All cards by number; true when the card exists (0 is no card and asks nothing).
    bool ZnajdzKarte(std::int64_t number);
    // Postcode and town, then ", " and the street address.
    std::string AdresPelny() const;

private:
    int rodzaj_ = 0;
    bool trybUstawiony_ = false;
};

// KART\DOK: sales documents.
class TZbDokument : public TZbior {
public:
    explicit TZbDokument(int pageSize = 50);
    // Mode 0 by "DOK_ID", 1 by "DOK_NR", 2 by "ODB_NIP"; fires the mode events.
    void UstawTryb(int mode) { ZmienTryb(mode, {}); }
    void setZbiorTryb(int mode) override;
};

// KART\DOK_POZ: lines of the documents.
class TZbDokPozycje : public TZbior {
public:
    explicit TZbDokPozycje(int pageSize = 50);
    void setZbiorTryb(int mode) override;
};

}  // namespace lurax
