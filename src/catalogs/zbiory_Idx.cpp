// The key-to-chain container and the exception carrying a conversion's differences.
#include "catalogs/zbiory.h"

#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>

namespace lurax {

EZbioryKonwersja::EZbioryKonwersja(std::int32_t typ, std::string opis)
    : EZbioryStruktura("Wymagana konwersja zbioru"), Typ(typ), Opis(std::move(opis)) {}

// Keys differing only in case count as one. The casts matter: toupper is undefined for negative
// char values.
bool TZbiorIdx::TBezWielkosci::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

TZbiorIdx::TWpis* TZbiorIdx::Znajdz(const std::string& name) const {
    auto it = lancuchy_.find(name);
    return it == lancuchy_.end() ? nullptr : it->second.pierwszy;
}

// Adds after the given entry, or at the end when it is null; `after` must belong to this same
// chain. With A, B, adding C after A gives A, C, B and B stays last. Entries are allocated singly,
// so their addresses survive growth of the vector.
TZbiorIdx::TWpis* TZbiorIdx::Dodaj(const std::string& name, TWpis* after) {
    TLancuch& l = lancuchy_[name];
    l.wpisy.push_back(std::make_unique<TWpis>());
    TWpis* w = l.wpisy.back().get();
    if (!after) after = l.ostatni;
    if (!after) {
        l.pierwszy = w;
    } else {
        w->Nastepny = after->Nastepny;
        after->Nastepny = w;
    }
    if (!w->Nastepny) l.ostatni = w;
    return w;
}

// Destroys the whole chain, so pointers obtained from Znajdz or Dodaj for this name become
// invalid.
void TZbiorIdx::Usun(const std::string& name) { lancuchy_.erase(name); }

}  // namespace lurax
