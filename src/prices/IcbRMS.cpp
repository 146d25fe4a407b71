/*
 * Copies one item between the client's element record, where each field has a fixed place, and a
 * struct of strings and floats, and fills the record that asks the service for items. Both
 * directions use the same positions from `PolaElementu`, so a field added to one has to be added
 * to the other, or it is lost on the way back.
 */
#include "prices/IcbRMS.h"

namespace lurax {

namespace E = PolaElementu;
namespace Z = PolaZapytania;

TMyIcbRMS TMyIcbRMS::ZRekordu(const TIcbRekordElementu& r) {
    TMyIcbRMS e;
    e.Nazwa = r.Tekst(E::Nazwa.Od, E::Nazwa.Rozmiar);
    e.Symbol = r.Tekst(E::Symbol.Od, E::Symbol.Rozmiar);
    e.JmKod = r.Tekst(E::JmKod.Od, E::JmKod.Rozmiar);
    e.JmNazwa = r.Tekst(E::JmNazwa.Od, E::JmNazwa.Rozmiar);
    e.CenaProducenta = r.Liczba(E::CenaProducenta);
    e.CenaHurtowa = r.Liczba(E::CenaHurtowa);
    e.CenaKoncowa = r.Liczba(E::CenaKoncowa);
    e.Producent = r.Tekst(E::Producent.Od, E::Producent.Rozmiar);
    return e;
}

TIcbRekordElementu TMyIcbRMS::NaRekord() const {
    TIcbRekordElementu r;
    r.UstawTekst(E::Nazwa.Od, E::Nazwa.Rozmiar, Nazwa);
    r.UstawTekst(E::Symbol.Od, E::Symbol.Rozmiar, Symbol);
    r.UstawTekst(E::JmKod.Od, E::JmKod.Rozmiar, JmKod);
    r.UstawTekst(E::JmNazwa.Od, E::JmNazwa.Rozmiar, JmNazwa);
    r.UstawLiczbe(E::CenaProducenta, CenaProducenta);
    r.UstawLiczbe(E::CenaHurtowa, CenaHurtowa);
    r.UstawLiczbe(E::CenaKoncowa, CenaKoncowa);
    r.UstawTekst(E::Producent.Od, E::Producent.Rozmiar, Producent);
    return r;
}

TIcbRekordZapytania RekordZapytania(const std::string& nazwa, const std::string& symbol, bool materialy,
                                    const std::string& producent) {
    TIcbRekordZapytania r;
    // Empty criteria leave their fields as the fresh record has them: "rura" is sent as "*rura",
    // but an empty name does not become a lone "*".
    if (!nazwa.empty()) r.UstawTekst(Z::Nazwa.Od, Z::Nazwa.Rozmiar, "*" + nazwa);
    if (!symbol.empty()) r.UstawTekst(Z::Symbol.Od, Z::Symbol.Rozmiar, symbol);
    r.Bajty[Z::Rodzaj] = materialy ? 'M' : 'S';
    if (!producent.empty()) r.UstawTekst(Z::Producent.Od, Z::Producent.Rozmiar, producent);
    return r;
}

}  // namespace lurax
