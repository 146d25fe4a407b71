/*
 * Keeps window classes by name and opens a window by running the creator stored for its class. A
 * registration has to come before the first request for that name, or the request returns false.
 */
#include "ui/WindowFactory.h"

namespace lurax {

void TWindowFactory::Zarejestruj(const std::string& nazwa, TKlasaOkna klasa) {
    if (!klasa.Utworz) {
        klasy_.erase(nazwa);
        return;
    }
    klasy_[nazwa] = std::move(klasa);
}

void TWindowFactory::Wyrejestruj(const std::string& nazwa) { klasy_.erase(nazwa); }

bool TWindowFactory::Jest(const std::string& nazwa) const { return klasy_.count(nazwa) != 0; }

const TKlasaOkna* TWindowFactory::Klasa(const std::string& nazwa) const {
    const auto it = klasy_.find(nazwa);
    // The pointer leads into the map and holds until this name is erased; registering other names
    // does not move it.
    return it == klasy_.end() ? nullptr : &it->second;
}

TWindowFactory& WindowFactory() {
    static TWindowFactory factory;
    return factory;
}

bool OtworzOknoKlasy(const std::string& klasa, TLurForm* zrodlo, const std::string& tytul, std::any dane,
                     const std::string& tryb) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return false;
    TZadanieOkna z(tryb);
    z.Tytul = tytul;
    z.Zrodlo = zrodlo;
    z.Dane = std::move(dane);
    // The request lives only during this call, so the creator has to copy what its window keeps.
    k->Utworz(z);
    return true;
}

}  // namespace lurax
