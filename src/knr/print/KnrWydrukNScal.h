// The bill of quantities of composite elements ("PRZEDMIARY ELEMENTÓW SCALONYCH"): for a range
// of symbols every element with its items under bold catalogue, chapter and table headings,
// the content of element and excavation items expanded to a chosen depth. Elements are
// walked through the level lists of the composite catalogue (`IWykazNorm`, the service's
// records merged with the user's own in the program) and their rows, names and excavation
// data are read through `IMagazynNScal`.
//
// The expansion keeps the path of elements it is inside: an element met again on its own
// path is listed once more, marked, and not expanded, so elements that refer to each other
// end.
// Main thread only.
#pragma once

#include "knr/KnrNScalKopie.h"
#include "knr/print/KnrWydrukNorm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TZbNorS;

// The level lists of the composite catalogue data set: "" the catalogues, a catalogue its
// chapters, a chapter its tables, a table ("A301-01-01-..-0.") its elements. The data set is
// opened on first use.
class TWykazNScalZbioru : public IWykazNorm {
public:
    TWykazNScalZbioru();
    ~TWykazNScalZbioru() override;
    void WykazRestart(const std::string& prefiks) override;
    bool WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) override;

private:
    std::unique_ptr<TZbNorS> zb_;
    std::string rodzic_;  // the listed level's symbol cut to its parent's part
};

// The reads of a store kept in memory for the life of the returned store (rows by table and
// element, names, materials, machines); writes go through and drop what was kept.
std::unique_ptr<IMagazynNScal> PamiecNScal(IMagazynNScal& m);

class TWydrukNormScal : public TWydruk {
public:
    static constexpr int kKolumny = 120;

    TWydrukNormScal(std::shared_ptr<IWykazNorm> wykaz, std::shared_ptr<IMagazynNScal> magazyn);
    ~TWydrukNormScal() override;

    std::shared_ptr<IWykazNorm> Wykaz;
    std::shared_ptr<IMagazynNScal> Magazyn;
    // Called first in `Przygotuj`: the range dialog fills the settings from its fields as
    // they are when the preview builds the printout.
    std::function<void(TWydrukNormScal&)> Odczytaj;
    int Szczegoly = 0;  // 0 main items only, 1 the first expansion, 2 the full expansion
    std::string SymbOd, SymbDo;
    bool OddzielneStrony = true;
    TDateTime Dzis = Now();

    void UstawStyle() override;
    void Przygotuj() override;

    // The texts this printout chooses itself, in the manner of its given heads and words.
    static std::string NaglowekIlosci();   // the quantity column head
    static std::string SlowoRozdzialu();   // the chapter heading word
    static std::string ZnakPowtorzenia();  // the mark of an element met again on its own path

private:
    struct TTresc;
    void Naglowki();
    void Poziom(const std::string& symbol, int glebokosc, const TZakresNorm& z);
    void Element(const std::string& symbol);
    void Naglowek(const std::string& symbol, const std::string& klucz);
    bool Rozwiaz(TKluczNS klucz, TTresc& t);
    void Wypisz(TMLine& blok, const TTresc& t, int glebokosc);
    std::string Nazwa(const std::vector<std::string>& klucze, std::string* jm = nullptr);

    std::unique_ptr<IMagazynNScal> pamiec_;  // reads of one build, kept while it runs
    TMLine* grupa_ = nullptr;                // the heading block the elements go into
    std::string poprzedni_;                  // key of the last element printed
    bool pierwszyRozdzial_ = true;
    std::vector<std::string> sciezka_;  // keys of the elements being expanded
    int zrobione_ = 0, razem_ = 1;
};

}  // namespace lurax
