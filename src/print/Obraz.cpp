#include "print/Obraz.h"

namespace lurax {

std::uint32_t TObraz::Czcionka(const TCzcionkaRunu& c) {
    // Pages use a handful of fonts, one after another: look from the most recent.
    for (std::size_t i = fCzcionki.size(); i-- > 0;)
        if (fCzcionki[i] == c) return static_cast<std::uint32_t>(i);
    fCzcionki.push_back(c);
    return static_cast<std::uint32_t>(fCzcionki.size() - 1);
}

void TObraz::ZarezerwujJak(const TObraz& wzor) {
    // A little beyond the other page, so a slightly fuller one still does not grow.
    auto wiecej = [](std::size_t n) { return n + n / 8; };
    fElementy.reserve(wiecej(wzor.fElementy.size()));
    fZnaki.reserve(wiecej(wzor.fZnaki.size()));
    fPozycje.reserve(wiecej(wzor.fPozycje.size()));
}

void TObraz::DodajTekst(std::uint32_t czcionka, TKolor kolor, int x, int y, std::u16string_view tekst,
                        const int* pozycje, int szerokosc) {
    TRunTekstu r;
    r.Czcionka = czcionka;
    r.Kolor = kolor;
    r.X = x;
    r.Y = y;
    r.Szerokosc = szerokosc;
    r.Start = static_cast<std::uint32_t>(fZnaki.size());
    r.Dlugosc = static_cast<std::uint32_t>(tekst.size());
    fZnaki.append(tekst);
    fPozycje.insert(fPozycje.end(), pozycje, pozycje + tekst.size());
    fElementy.push_back(r);
}

}  // namespace lurax
