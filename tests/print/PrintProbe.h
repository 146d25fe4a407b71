// Small probes of recorded pages for the printout tests.
#pragma once

#include "print/Jednostki.h"
#include "print/Obraz.h"
#include "print/Znaki.h"

#include <string>
#include <vector>

namespace lurax::testing {

// The texts of a page's runs in drawing order, UTF-8.
inline std::vector<std::string> Teksty(const TObraz& o) {
    std::vector<std::string> t;
    for (const auto& e : o.Elementy())
        if (auto* r = std::get_if<TRunTekstu>(&e)) t.push_back(Utf16NaUtf8(o.Tekst(*r)));
    return t;
}

inline std::vector<TRunTekstu> Runy(const TObraz& o) {
    std::vector<TRunTekstu> t;
    for (const auto& e : o.Elementy())
        if (auto* r = std::get_if<TRunTekstu>(&e)) t.push_back(*r);
    return t;
}

inline std::vector<TOdcinek> Odcinki(const TObraz& o) {
    std::vector<TOdcinek> t;
    for (const auto& e : o.Elementy())
        if (auto* r = std::get_if<TOdcinek>(&e)) t.push_back(*r);
    return t;
}

// Catches the layout's diagnostic notes while alive.
class TDziennikProbny {
public:
    TDziennikProbny() {
        UstawDziennikDruku([this](const std::string& s) { Wpisy.push_back(s); });
    }
    ~TDziennikProbny() { UstawDziennikDruku(nullptr); }
    std::vector<std::string> Wpisy;
};

}  // namespace lurax::testing
