// Marks on the prices of the resource prices window and the transfer of the marked prices,
// without any widget. A price variant carries at most one mark per column (3 source 1,
// 4 source 2, 6 the estimate's price) in its flag bits 0 to 2; marks in the comparison
// columns send prices into the estimate, marks in the price column send the estimate's
// prices into an own price list shown in column 3 or 4. Main thread only.
#pragma once

#include "core/Types.h"
#include "estimate/dialogs/prices/CenyWiersze.h"

#include <functional>
#include <vector>

namespace lurax {

class IZbiorWermata;
class TSrCena;
class TWermat2;

enum class TTrybZaznaczen { Brak, Porownawcze, Cena };

// What the transfer needs to know of a comparison source besides the resource list's
// own record of it (`TSrodki::Porownanie`).
struct TOpisZrodla {
    bool Kosztorys = false;  // another estimate: never receives prices
    bool WlasnyM = false;    // its materials list is open and is the user's own
    bool WlasnyS = false;    // likewise its equipment list
};

class TZaznaczenia {
public:
    explicit TZaznaczenia(bool stronaT) : fStronaT(stronaT) {}

    TTrybZaznaczen Tryb() const { return fTryb; }
    int LiczbaM() const { return fLiczba[0]; }
    int LiczbaS() const { return fLiczba[1]; }
    bool Cokolwiek() const { return fLiczba[0] + fLiczba[1] > 0; }
    bool Zapamietane() const { return fZapamietane; }

    // Sources 1 and 2 as shown; the window keeps them current.
    TOpisZrodla Zrodla[2];
    // Entering the price-column mode with no column able to receive: the window remembers
    // its sources and shows the own lists as source 1; leaving that mode restores them.
    std::function<void()> ZapamietajZrodla;
    std::function<void()> PrzywrocZrodla;

    static bool Zaznaczony(const TSrCena& c, int kolumna);
    // False when refused or already in that state.
    bool Zaznacz(TSrCena* c, int kolumna, bool wlacz);
    // The Insert key on a row.
    void Przelacz(TSrCena* c);
    // All rows of the kind (kTypMaterial, kTypSprzet, 0 both) off when any is marked, else on.
    void ZaznaczWszystkie(const std::vector<TWierszCen>& wiersze, int kolumna, int typ);
    // One column's marks, or every mark for column 0.
    void UsunZaznaczenia(const std::vector<TWierszCen>& wiersze, int kolumna);

    bool MoznaPrzerzucic(int kolumna) const;
    // The target of F11: 6 in the comparison-columns mode; in the price-column mode the one
    // column that can receive, 0 when both can (the window asks). Raises ESafeException
    // when none can.
    int KolumnaDocelowa() const;

    struct TWynik {
        int Zapisane = 0;
        bool Zmiana = false;           // the bracket ended with a notification
        bool Ostrzezenie = false;      // a price with purchase costs could not go to a list without them
        bool PodgladWlasnych = false;  // nothing left marked: show the own lists, then restore
    };
    // The transfer itself (the window asked first). Raises ESafeException for a column that
    // cannot receive.
    TWynik Przerzut(TWermat2& kosztorys, const std::vector<TWierszCen>& wiersze, int kolumna,
                    IZbiorWermata* katalogMat);
    // After the own-list preview: the remembered sources back, mode none.
    void KoniecPodgladu();

private:
    bool Odmowa(TSrCena& c, int kolumna) const;
    void Ustaw(TSrCena& c, int kolumna, bool wlacz);
    int& Licznik(const TSrCena& c);
    void PoZdjeciu();

    bool fStronaT;
    TTrybZaznaczen fTryb = TTrybZaznaczen::Brak;
    int fLiczba[2] = {0, 0};
    bool fZapamietane = false;
};

}  // namespace lurax
