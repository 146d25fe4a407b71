// The print run without windows: the page set, the sheets of the three impositions (normal,
// reduced, booklet) with duplex by hand, the geometry of a sheet on a printer, the loop that
// sends sheets to a print target in the right order with its questions, and the test print's
// pages. The print dialog (print/qt/uWydrukiDrukuj.h) is its face.
//
// Questions go through the installed prompter. Main (GUI) thread only.
#pragma once

#include "core/Exceptions.h"
#include "print/CelDruku.h"
#include "print/UstawieniaDrukarki.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

// A wrong page set or page list; shown as a box and the run ends.
LURAX_EXCEPTION(EPrintDlgError, ESafeException);

enum : int { kTrybNormalny = 1, kTrybZmniejszony = 2, kTrybKsiazeczka = 3 };

// Page numbers in the order and with the repetitions of the set ("5-10, 12, 2, 2").
std::vector<int> ZestawStron(const std::string& zestaw, int iloscStron);

// Four positions into the chosen pages, 1-based: front left, front right, back left, back
// right; 0 is a blank.
using TArkusz = std::array<int, 4>;
std::vector<TArkusz> ArkuszeDruku(int iloscWybranych, int tryb, bool dwustronnie);

// Margins in millimetres of the paper.
struct TMarginesyDruku {
    int Lewy = 50, Gorny = 20, Prawy = 20, Dolny = 20;
};

// Where pages go on a sheet, in device units: [0] the single page or the left half, [1] the
// right half; fronts and backs differ when duplex mirrors the margins.
struct TUkladArkusza {
    bool DwieNaArkusz = false;
    std::array<TProstokat, 2> Przod{}, Tyl{};
    std::string ZaMale;  // the sides whose margins the printer cannot keep ("górny, lewy")
};
TUkladArkusza UkladStrony(const TGeometriaDrukarki& g, const TMarginesyDruku& m, int tryb, bool dwustronnie);
// The question asked when margins are too small.
std::string PytanieOMarginesach(const std::string& boki);

class TPetlaDruku {
public:
    TPetlaDruku(ICelDruku& cel, std::vector<std::shared_ptr<const TStronaWydruku>> strony)
        : fCel(cel), fStrony(std::move(strony)) {}

    TUstawieniaDrukarki Opcje;
    TMarginesyDruku Marginesy;
    std::string Tytul;
    // After every sheet side: the steps done and their total. Waiting windows repaint here.
    std::function<void(int zrobione, int razem)> OnPostep;
    // Asked after every sheet side; true ends the run (the job is dropped).
    std::function<bool()> Zatrzymaj;

    // One run over the page set; false when the user stopped it at a question. Raises
    // EPrintDlgError for a wrong set, EAbort when stopped during printing.
    bool Drukuj(bool interaktywny, const std::string& zestaw);

    // A printout rebuilt for the run, each page handed to the receiver as soon as it is laid
    // out (WydrukNaBiezaco.h), so the run never holds the whole printout.
    using TZrodloStron = std::function<void(const std::function<void(const std::shared_ptr<const TStronaWydruku>&)>&)>;
    // Whether this run can take its pages so: all of them once, in reading order, one page a
    // sheet side (normal size, single-sided, one copy, not reversed for a printer).
    bool NaBiezacoMozliwe() const;
    // The run over all pages of `zrodlo`, asking nothing; the progress counts the pages as
    // they come. False when the target could not be prepared; otherwise as `Drukuj`.
    bool DrukujNaBiezaco(const TZrodloStron& zrodlo);

    // The test print: asks for two blank sheets, then prints 4 numbered pages (normal mode)
    // or 8 with the options of this loop, without the confirmation. False when not asked to.
    bool WydrukProbny(const std::function<int(int)>& losuj);

    // For the back question: the pages of the sheet's back printed first in the second pass.
    static std::string StronyTylu(int lewa, int prawa);

private:
    bool Duplex() const { return Opcje.DwieStrony || Opcje.Tryb == kTrybKsiazeczka; }
    bool Potwierdz(const std::string& zestaw, std::size_t arkuszy) const;
    // Geometry, colour and layout of the sheets; false when the user refused small margins.
    bool Przygotuj(bool duplex);
    void Zadanie(int czesc, const std::function<void()>& arkusze);
    void Zadanie(int czesc, const std::vector<const TArkusz*>& kolejnosc, bool tyl);
    void Strona(const TArkusz& a, bool tyl);
    void NowyArkusz();
    void ArkuszGotowy();
    void Rysuj(const TProstokat& r, int pozycja);
    std::string PytanieOTyl(const std::vector<const TArkusz*>& kolejnosc) const;

    ICelDruku& fCel;
    std::vector<std::shared_ptr<const TStronaWydruku>> fStrony;
    std::vector<int> fWybrane;
    TUkladArkusza fUklad;
    int fKrok = 0, fRazem = 0;
    bool fPierwszaStrona = false;
};

// A printout element offered for choice: its name and pages.
struct TRecElemWydr {
    std::string Nazwa;
    int Pierwsza = 0, Ostatnia = 0;
    bool Wybrany = true;
};
// The page set of the chosen elements: consecutive chosen elements make one range.
std::string ZestawElementow(const std::vector<TRecElemWydr>& elementy);

// What the print dialog is opened with by class name (`TZadanieOkna::Dane`).
struct TZadanieDruku {
    std::string Tytul;
    std::vector<std::shared_ptr<const TStronaWydruku>> Strony;
    int PageNr = 0;
    TMarginesyDruku Marginesy;
    std::vector<std::pair<std::string, int>> Elementy;  // name and page count, in page order
};

// The test print's pages: `ilosc` pictures of 420 x 588 units, each with a dotted frame and
// its number in bold at one point (the same on every page) that `losuj(n)` picks from 0..n-1.
std::vector<std::shared_ptr<const TStronaWydruku>> StronyProbne(int ilosc, const std::function<int(int)>& losuj);

}  // namespace lurax
