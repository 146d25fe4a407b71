// A printout document flattened into text lines, so that tests state a printout as the
// sequence of blocks, lines, fields and styles it produces. Layout order: a block opens with
// "[<style>", then its page-header lines (prefixed "H "), its leading lines, its sub-blocks,
// its closing lines (prefixed "F ") and "]". A line is "<style>: " and its fields joined by
// "|": a text field as its bytes (cp1250 or the internal letter code, as stored), "_" for a
// spacer, "=<kind>" for a rule of that kind, "." for a thin rule, with "{<style>}" after a
// field whose style is not the line's. Header-only. Main thread only.
#pragma once

#include "print/LineDruk.h"

#include <string>
#include <vector>

namespace lurax::testing {

inline std::string LiniaWydruku(TLinia& l) {
    std::string s = l.Styl + ": ";
    for (int i = 0; i < l.Count(); ++i) {
        TPole& p = l.Pole(i);
        if (i > 0) s += "|";
        if (p.Rodzaj == TPole::rOdstep) s += "_";
        else if (p.Rodzaj == TPole::rKreska) s += p.Tekst().empty() ? "." : "=" + std::to_string(p.RodzajKreski);
        else s += p.Tekst();
        if (p.Styl() != l.Styl && p.Styl() != "Domyslny") s += "{" + p.Styl() + "}";
    }
    return s;
}

inline void LinieBloku(TMLine& b, std::vector<std::string>& out) {
    out.push_back("[" + b.Styl);
    for (int i = 0; i < b.Naglowek.Count(); ++i) out.push_back("H " + LiniaWydruku(b.Naglowek.GetLinia(i)));
    for (int i = 0; i < b.Wstepne.Count(); ++i) out.push_back(LiniaWydruku(b.Wstepne.GetLinia(i)));
    for (int i = 0; i < b.IloscBlokow(); ++i) LinieBloku(b.Blok(i), out);
    for (int i = 0; i < b.Stopka.Count(); ++i) out.push_back("F " + LiniaWydruku(b.Stopka.GetLinia(i)));
    out.push_back("]");
}

inline std::vector<std::string> LinieWydruku(TMLineWydruk& d) {
    std::vector<std::string> out;
    LinieBloku(d.Korzen(), out);
    return out;
}

// The first of `szukane` that does not occur in `linie` after the ones before it (they are
// looked for in this order, not necessarily next to each other); empty when all do.
inline std::string PierwszyBrak(const std::vector<std::string>& linie, const std::vector<std::string>& szukane) {
    std::size_t j = 0;
    for (const std::string& l : linie)
        if (j < szukane.size() && l == szukane[j]) ++j;
    return j == szukane.size() ? std::string() : "missing: " + szukane[j];
}

inline std::string Razem(const std::vector<std::string>& linie) {
    std::string s;
    for (const std::string& l : linie) s += l + "\n";
    return s;
}

}  // namespace lurax::testing
