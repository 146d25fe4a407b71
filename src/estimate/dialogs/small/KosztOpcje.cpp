/*
 * Turns option flags into five text rows and back. The constructor writes each flag as "B1" or
 * "B0", Ustaw rewrites one row, and Zastosuj reads the rows into a fresh TStanOpcji. The
 * own-prices row bypasses that structure: it is read from and written to TKosztWlasne directly, so
 * calling Zastosuj changes program state besides returning a result.
 */
#include "estimate/dialogs/small/KosztOpcje.h"

#include "core/CpLiteral.h"
#include "estimate/KosztWlasne.h"

namespace lurax {

namespace {

std::string B(bool tak) { return tak ? "B1" : "B0"; }

}  // namespace

TOpcjeKosztorysu::TOpcjeKosztorysu(const TStanOpcji& stan) {
    wiersze_[kNaglowek] = {" wyświetlanie "_cp, {}, {}};
    wiersze_[kRozwijanie] = {"rozwijanie dopisanej pozycji"_cp,
                             "Wyświetlanie zawartości każdej nowej pozycji kosztorysu\r(zamiast natychmiastowego "
                             "dopisywania kolejnej pozycji)."_cp,
                             B(stan.ModZawartPozycji)};
    wiersze_[kPodsumowania] = {"podsumowania pozycji"_cp, "Wyłącz podsumowania, aby zaoszczędzić część ekranu."_cp,
                               B(stan.PodsumowaniaPozI)};
    // The row shows the opposite of the flag: IgnorujBledy false gives "B1", and Zastosuj negates
    // it again.
    wiersze_[kListyBledow] = {"listy błędów"_cp, "Przypominanie o błędach w kosztorysie (braki cen itp.)"_cp,
                              B(!stan.IgnorujBledy)};
    wiersze_[kCenyWlasne] = {"zapisywanie cen własnych"_cp, "Umożliwia szybką aktualizację własnego cennika M/S"_cp,
                             B(TKosztWlasne::CzyZapisCenWlasnych())};
}

void TOpcjeKosztorysu::Ustaw(int wiersz, bool tak) {
    // Also stops indexes outside 0 to 4, for which at() would throw.
    if (!MoznaWybrac(wiersz)) return;
    wiersze_[static_cast<std::size_t>(wiersz)].Wartosc = B(tak);
}

TStanOpcji TOpcjeKosztorysu::Zastosuj() const {
    TStanOpcji s;
    s.ModZawartPozycji = Wiersz(kRozwijanie).Tak();
    s.PodsumowaniaPozI = Wiersz(kPodsumowania).Tak();
    s.IgnorujBledy = !Wiersz(kListyBledow).Tak();
    TKosztWlasne::UstawZapisCenWlasnych(Wiersz(kCenyWlasne).Tak());
    return s;
}

TUstawieniaOpcji& UstawieniaOpcji() {
    static TUstawieniaOpcji u;
    return u;
}

}  // namespace lurax
