// The printout component (`TWydruk`): the base of every printout of the program. It owns one
// printout document, builds it through two virtual operations each printout overrides
// (`Przygotuj`, then the styles in `UstawStyle`), lays it out into pages while reporting
// progress, and hands each finished page to a page receiver (`Viewer`) and to `OnNextPage`.
//
// Calling order: create, set `Viewer` and the events, `Przygotuj`, `Paginuj`. Calling
// `Paginuj` again replays the same pages when neither the styles nor the document's layout
// settings changed. Pages are shared: a receiver may keep them after the printout lays
// itself out again.
//
// A printout in short:
//   class TWydrukCennika : public TWydruk {
//       void UstawStyle() override {
//           TWydruk::UstawStyle();
//           Tekst().Style.UstawStyl("NORM", 0, "Courier New", 0, 132);
//       }
//       void Przygotuj() override {
//           TWydruk::Przygotuj();
//           TLinia& n = Tekst().NowaLiniaNaglowka();   // repeated on every page
//           n.Styl = "NORM";
//           n.DodajDoLewej("Symbol", 20);
//           n.DodajNaSrodku("Strona %n", 20).Rodzaj = TPole::rNumerStrony;
//           TMLine& b = Tekst().NowyBlok();
//           b.Styl = "NORM";
//           b.Wstepne.MoznaDzielic = true;
//           for (...) { TLinia& l = b.NowaLinia(); l.DodajDoLewej(symbol, 20); l.DodajLiczbe(kwota, 16); }
//       }
//   };
// The pages go to PDF through print/qt/DrukPdf.h; tests compare print/Zrzut.h dumps with
// golden files.
//
// Main thread only; progress and page events fire synchronously and may call `Przerwij`.
#pragma once

#include "print/LineDruk.h"

#include <functional>
#include <memory>
#include <string>

namespace lurax {

// Whatever shows or collects pages (the page viewer, a print job, a PDF writer).
class IOdbiorcaStron {
public:
    virtual ~IOdbiorcaStron() = default;
    virtual void DodajStrone(const std::shared_ptr<const TStronaWydruku>& strona) = 0;
};

class TWydruk {
public:
    // `drukowanie` is true while pages are laid out, false while the content is built.
    using TWydrukProgress = std::function<void(TWydruk& sender, bool drukowanie, int postep)>;
    using TWydrukNextPage = std::function<void(TWydruk& sender, const std::shared_ptr<const TStronaWydruku>& strona)>;

    TWydruk();
    virtual ~TWydruk();
    TWydruk(const TWydruk&) = delete;
    TWydruk& operator=(const TWydruk&) = delete;

    // Builds the content. A descendant calls the inherited operation first (it clears the
    // document and defines the styles), then adds its lines and blocks, calling `DoProgress`.
    virtual void Przygotuj();
    // Sets the lines per page from the program's default print parameters; a descendant
    // calls it first, then defines its styles.
    virtual void UstawStyle();

    void DoProgress(int zrobione, int razem);
    void Paginuj();
    void Przerwij();

    TWydrukProgress OnProgress;
    TWydrukNextPage OnNextPage;
    IOdbiorcaStron* Viewer = nullptr;

    // The printout file (".wyd", Wydruki_Plik.cpp): a block-stream header naming "Wydruk",
    // then the document's record stream compressed with zlib. Saving goes through a
    // temporary name, so a failed save keeps the old file; a damaged file raises
    // EReadFileError (or EStreamError for a wrong header) and leaves the document partly
    // filled for the caller to discard. After `Wczytaj` the caller runs `Paginuj`.
    void Zapisz(const std::string& sciezka);
    void Wczytaj(const std::string& sciezka);
    const std::string& Tytul() const { return fTytul; }
    const std::string& WczytanyPlikNazwa() const { return fWczytanyPlikNazwa; }
    const std::string& WczytanyPlikSciezka() const { return fWczytanyPlikSciezka; }

    TMLineWydruk& Tekst() { return fTekst; }
    int Etap() const { return fEtap; }  // 0 idle, 1 building, 2 laying out
    bool Przerwano() const { return fPrzerwano; }
    bool Gotowy() const { return fGotowy; }

protected:
    void LiniaGotowa();
    void StronaGotowa(const std::shared_ptr<const TStronaWydruku>& strona);

private:
    TMLineWydruk fTekst;
    int fEtap = 0;
    bool fPrzerwano = false;
    bool fGotowy = false;
    std::string fTytul;
    std::string fWczytanyPlikNazwa = "WYDRUK";
    std::string fWczytanyPlikSciezka;
};

// The record stream compressed as one zlib stream, and back. Inflating stops at
// `kMaksRozpakowany` bytes or at damage and returns what came out whole, so the record
// reader reports the record that was cut.
inline constexpr std::size_t kMaksRozpakowany = std::size_t{512} << 20;
std::string SpakujWydruk(std::string_view dane);
std::string RozpakujWydruk(std::string_view dane);
// Reads the block-stream header of a printout file; EStreamError "Plik nie zawiera
// prawidłowego wydruku" when it does not name "Wydruk".
void SprawdzNaglowekWydruku(TStream& s);
// Writes a printout file whose record stream `rekordy` writes, through a temporary name.
void ZapiszPlikWydruku(const std::string& sciezka, const std::function<void(TStream&)>& rekordy);

}  // namespace lurax
