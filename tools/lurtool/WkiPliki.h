// The table object for a kind name or a file's extension, for the wki-* commands.
#pragma once

#include "wki/WkiTabele.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

namespace lurtool {

inline std::unique_ptr<lurax::TWkiTabela> TabelaRodzaju(std::string rodzaj) {
    for (char& c : rodzaj) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (rodzaj == "WKI") return std::make_unique<lurax::TWkiTabInw>();
    if (rodzaj == "KPP") return std::make_unique<lurax::TWkiTabPkpp>();
    if (rodzaj == "KRB") return std::make_unique<lurax::TWkiTabPkrb>();
    return nullptr;
}

// Opens an existing table file of the kind its extension names.
inline std::unique_ptr<lurax::TWkiTabela> OtworzTabele(const std::string& plik) {
    std::string ext = std::filesystem::path(plik).extension().string();
    auto t = TabelaRodzaju(ext.empty() ? ext : ext.substr(1));
    if (!t) throw lurax::EWkiError("Nieznany rodzaj tabeli: " + plik);
    t->Otworz(false, plik);
    return t;
}

}  // namespace lurtool
