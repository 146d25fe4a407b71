// The estimate structure viewer's model: an estimate shown as a tree of its objects and
// their fields, built from the objects' own descriptions (`OpiszPola`), and the tree's text
// dump. The viewer window (estimate/dialogs/viewer/uWermatReader.h) and `lurtool est-dump` show this tree;
// neither builds lines of its own.
//
// Main thread only, like the whole estimate model.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;
class TWermatObj;

// One line of the description: its depth (the root 0) and its text (cp1250).
using TLiniaOpisu = std::function<void(int glebokosc, std::string tekst)>;

// One line of the tree. The tree owns every node (a large estimate has a million of them, so
// they are kept together rather than allocated one by one); a node points at its children.
struct TWezelWermata {
    std::string Tekst;  // cp1250
    std::vector<TWezelWermata*> Dzieci;
    // Views walk upwards from a node: its parent (none for the root) and its place there.
    TWezelWermata* Rodzic = nullptr;
    int Numer = 0;
};

class TDrzewoWermata {
public:
    TDrzewoWermata() = default;
    TDrzewoWermata(const TDrzewoWermata&) = delete;
    TDrzewoWermata& operator=(const TDrzewoWermata&) = delete;

    // Describes the estimate under a new root "WERMAT:". A description that raises adds the
    // node "###<class>### <message>" under the line being described, counts one error and
    // the display goes on; an exception that escapes the whole description goes to the
    // application's exception handler.
    void Pokaz(TWermatObj& kosztorys, const std::string& tytul);
    // Reads the file whole and calculates it, each step guarded (a failure goes to the
    // application's exception handler and the display shows what was read), then shows it.
    void PokazPlik(const std::string& plik);
    // The reading and calculation of `PokazPlik` alone.
    static void WczytajPlik(TWermat2& kosztorys, const std::string& plik);
    // The lines `Pokaz` makes, handed over in tree order as the objects describe themselves,
    // nothing kept: a dump of a large estimate needs no tree. Returns the description errors.
    static int Opisz(TWermatObj& kosztorys, const TLiniaOpisu& linia);

    const TWezelWermata& Korzen() const { return *fKorzen; }
    // "WermatReader - " and the title.
    const std::string& Tytul() const { return fTytul; }
    int LiczbaBledow() const { return fBledy; }
    // "BŁĘDY: n" when the last display had description errors, else empty (cp1250).
    std::string TekstBledow() const { return TekstBledow(fBledy); }
    static std::string TekstBledow(int bledy);
    // Every node in tree order, one line each: as many blanks as its depth, then its text.
    std::string Tekst() const;
    // Writes `Tekst` to a temporary name and renames it over the file.
    void ZapiszDoPliku(const std::string& plik) const;

private:
    TWezelWermata& Dodaj(TWezelWermata& rodzic, std::string tekst);

    std::deque<TWezelWermata> fWezly{1};
    TWezelWermata* fKorzen = &fWezly.front();
    std::string fTytul;
    int fBledy = 0;
};

}  // namespace lurax
