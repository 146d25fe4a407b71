/*
 * Collects the problems found in an estimate as finished display lines and builds the Polish texts
 * that describe them. Each added entry raises a running severity level, so the worst category is
 * known without walking the list. Partial lists can be merged into one, which keeps both the order
 * of entries and the highest level. The text builders hold no state and return an empty string for
 * a code or number they do not know.
 */
#include "engine/Wermat2_Bledy.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Ext.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace lurax {

void TBledy::Clear() {
    fBledy.clear();
    fPoziom = 0;
}

void TBledy::Dodaj(std::uint8_t kod, TWermatObj* obiekt, const TMiejsceBledu& miejsce, std::string_view komunikat) {
    TBlad b;
    // The line always has four tab-separated columns, even when a place is empty: group "1", item
    // "2" and no resource give "1", "2", an empty column, then the message.
    b.Linia = miejsce.Grupa + "\t  " + miejsce.Pozycja + "\t  " + miejsce.Srodek + "\t";
    b.Linia += "  ";
    b.Linia += komunikat;
    b.Kod = kod;
    b.Obiekt = obiekt;
    fBledy.push_back(std::move(b));
    // The level only rises here; only emptying the list lowers it.
    fPoziom = std::max<std::uint8_t>(fPoziom, static_cast<std::uint8_t>(KategoriaBledu(kod)));
}

void TBledy::Dolacz(TBledy&& inne) {
    if (fBledy.empty()) fBledy = std::move(inne.fBledy);
    else
        fBledy.insert(fBledy.end(), std::make_move_iterator(inne.fBledy.begin()),
                      std::make_move_iterator(inne.fBledy.end()));
    // Moving element by element leaves hollow entries behind, so the source is cleared and its
    // level zeroed to match.
    inne.fBledy.clear();
    fPoziom = std::max(fPoziom, inne.fPoziom);
    inne.fPoziom = 0;
}

const TBlad& TBledy::GetItem(int i) const {
    // Positions count from 1, so an empty list rejects every index.
    if (i < 1 || i > GetCount()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "TBledy - Przekroczenie zakresu: %d/%d", i, GetCount());
        throw EWermatError(buf);
    }
    return fBledy[i - 1];
}

std::string TekstPrzekroczenia(std::string_view nazwa, Extended kwota) {
    return "Przekroczenie " + std::string(nazwa) + " (" + NumStr2(kwota) + ")";
}

std::string KomunikatWewn(int kod, int typPozycji) {
    std::string_view t;
    switch (kod) {
        case kBladDoplaty: t = "Dopłata bez podstawy naliczania"_cpv; break;
        // The only code whose text depends on the item kind.
        case kBladPozycjaPusta:
            t = typPozycji == kTypMaterial ? "Brak materiału !"_cpv
                : typPozycji == kTypSprzet ? "Brak sprzętu !"_cpv
                                           : "Pozycja bez zawartości !"_cpv;
            break;
        case kBladJednostki: t = "Błędna jednostka miary"_cpv; break;
        case kBladIlosciZero: t = "Zerowa ilość pozycji"_cpv; break;
        case kBladBezTresci: t = "Pozycja bez zawartości"_cpv; break;
        case kBladNormaBezTresci: t = "Norma bez zawartości"_cpv; break;
        case kBladSymbolSrodka: t = "Brak symbolu środka"_cpv; break;
        case kBladNazwaSrodka: t = "Brak nazwy środka"_cpv; break;
        case kBladJednostkaSrodka: t = "Nieznana jednostka środka"_cpv; break;
        case kBladSrodekSpozaZbioru: t = "Środka nie ma w katalogu"_cpv; break;
        case kBladIlosciSrodka: t = "Brak ilości nakładu"_cpv; break;
        case kBladCenySrodka: t = "Brak ceny"_cpv; break;
        case kBladWzoruObmiaru: t = "Błąd w przedmiarze, linia"_cpv; break;
        case kBladWartosciObmiaru: t = "Przekroczenie wartości w przedmiarze, linia"_cpv; break;
        default: return {};
    }
    return NaKodWewn(t);
}

std::string NazwaKwoty(int n) {
    static constexpr std::string_view kNazwy[] = {
        "robocizny"_cpv,
        "materiałów"_cpv,
        "kosztów zakupu"_cpv,
        "sprzętu"_cpv,
        "kosztów ogólnych"_cpv,
        "zysku"_cpv,
        "wartości ogółem"_cpv,
        "wartości netto"_cpv,
        "wartości brutto"_cpv,
        "ilości"_cpv,
        "ceny"_cpv,
        "wartości"_cpv,
        "współczynnika"_cpv,
        "materiałów pomocniczych"_cpv,
        "kosztów zakupu"_cpv,
        "wartości linii przedmiaru"_cpv,
    };
    // Callers pass the position in the table, so its order must stay: 2 and 14 give the same
    // words, 16 gives an empty text.
    if (n < 0 || n >= static_cast<int>(std::size(kNazwy))) return {};
    return NaKodWewn(kNazwy[n]);
}

}  // namespace lurax
