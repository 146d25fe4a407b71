// Copies of composite-element content: the dependent rows of an item key, the re-keying of
// a copied element into an item's level, the copy of a norm's inputs or of an element's
// content under a key, applying an item's "M" mark and moving dependent rows after an item
// was renumbered. Every copy is one change of the tables (`TZmianaNS`): the source rows are
// read first, then the destination rows are replaced; when a write fails, what was already
// written is taken back, so the destination is as it was, and the failure goes on to the
// caller. Messages go through the prompter.
// Main (GUI) thread only.
#pragma once

#include "knr/KnrNScalMagazyn.h"

#include <optional>
#include <string>
#include <vector>

namespace lurax {

// The key of an element (blank numbers) or of an item; the symbol in its 17-character form.
struct TKluczNS {
    std::string Symbol;
    std::string LP1, LP2, LP3;
    // How many item numbers the key gives (the depth of a copy under it).
    int Glebokosc() const;
    const std::string& LP(int n) const { return n == 1 ? LP1 : n == 2 ? LP2 : LP3; }
    std::string& LP(int n) { return n == 1 ? LP1 : n == 2 ? LP2 : LP3; }
};
TKluczNS KluczWiersza(const TWierszNS& w);  // of a stored row (its SYMBOL in key form)
TWierszNS WierszKlucza(const TKluczNS& k);  // SYMBOL in key form and the numbers

// Whether a row depends on a key: same element, every given number equal; the row exactly
// at the key counts only in "NORSM" (there it is the item's own input).
bool Zalezny(const std::string& tabela, const TWierszNS& w, const TKluczNS& k);
// The numbers a source row takes under a destination key of depth 0..2, none when the row
// lies too deep for it.
std::optional<TKluczNS> Przekluczuj(const TWierszNS& zrodlo, const TKluczNS& cel);

// Several writes and deletes applied as one.
class TZmianaNS {
public:
    explicit TZmianaNS(IMagazynNScal& m) : m_(m) {}
    void Usun(const std::string& tabela, const TWierszNS& w);
    // `stary`: the row the write replaces, when it is not deleted in this change.
    void Zapisz(const std::string& tabela, const TWierszNS& w, const TWierszNS* stary = nullptr);
    bool Pusta() const { return ops_.empty(); }
    // Applies the operations in order; after a failure the applied ones are reversed and the
    // failure is raised again.
    void Wykonaj();

private:
    struct TOp {
        bool Usun;
        std::string Tabela;
        TWierszNS Wiersz;
        std::optional<TWierszNS> Stary;
    };
    void Cofnij(std::size_t ile);
    IMagazynNScal& m_;
    std::vector<TOp> ops_;
};

class TKopieNScal {
public:
    explicit TKopieNScal(IMagazynNScal& m) : m_(m) {}

    std::vector<TWierszNS> Podrzedne(const std::string& tabela, const TKluczNS& k);
    void UsunPodrzedne(TZmianaNS& z, const std::string& tabela, const TKluczNS& k);

    // A catalogue norm's inputs into "NORSM" under the key, per unit of the item; false when
    // the norm is missing (after the message).
    bool KopiujNorme(const std::string& norma, const TKluczNS& k, const std::string& jmPozycji);
    // An element's content under the key (depth 0..2); false when nothing was copied.
    bool KopiujElement(const std::string& zrodlo, const TKluczNS& k, const std::string& jmPozycji);
    // After an item row was written: its dependent rows go and, for an item marked "M" with
    // a reference, the reference's content is copied under it. True when a copy was made.
    bool ZastosujModyfikacje(const TWierszNS& pozycja);
    // The rows under an item move to its new number (`nowy` at the item's level).
    void PrzenumerujPodrzedne(const TKluczNS& stary, const std::string& nowy);
    // Whether taking `odwolanie` into element `element` would make a cycle of references.
    bool Zapetlenie(const std::string& element, const std::string& odwolanie);

    // The same steps, collected into a change the caller applies.
    bool KopiujNorme(TZmianaNS& z, const std::string& norma, const TKluczNS& k, const std::string& jmPozycji);
    bool KopiujElement(TZmianaNS& z, const std::string& zrodlo, const TKluczNS& k, const std::string& jmPozycji);

private:
    // What an element copy reads before it touches the destination.
    struct TZrodloElementu {
        std::string uzyte;  // the source, or its base pattern when the source has no rows
        std::string tresc;  // where the content lies (an excavation header may refer on)
        std::string jmZrodla;
        std::vector<TWierszNS> zrodlowe, wiersze, glowkaB, naklady, nazwy, daneB;
    };
    std::optional<TZrodloElementu> CzytajZrodlo(const std::string& zrodlo, const TKluczNS& k,
                                                const std::string& jmPozycji);
    bool CzytajTresc(TZrodloElementu& zr);
    // Only the header of an excavation element is written when it has none yet: true then.
    bool WstawGlowkeWykopu(TZmianaNS& z, const TZrodloElementu& zr, const TKluczNS& k);
    // True when rows nested too deep for the key were left out.
    bool KopiujPozycje(TZmianaNS& z, const TZrodloElementu& zr, const TKluczNS& k, const std::string& jmPozycji,
                       bool doWykopu);
    void KopiujDane(TZmianaNS& z, const TZrodloElementu& zr, const TKluczNS& k, bool naGlowke);
    std::vector<TWierszNS> Wiersze(const std::string& tabela, const std::string& symbol);
    IMagazynNScal& m_;
};

}  // namespace lurax
