// The help archive: a zip of the index "Assist.xml", the RTF pages, the tutorials' estimates,
// and the optional sound archive beside it. The archive is outside input ("ash=" names any
// file), so members are read into memory by name, matched without regard to letter case with
// "\" and "/" alike; members with "..", absolute names, links or more than 16 MiB are not
// offered at all. Only what must be a file (a sound, a tutorial estimate) is written, under a
// fixed name in the private extraction folder. Any thread, one archive per thread.
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

LURAX_EXCEPTION(EAssistError, Exception);

class TAssistArchiwum {
public:
    static constexpr std::uint64_t kMaksRozmiar = 16u << 20;

    // Opens the archive (path UTF-8). A missing file raises ESafeException "Brak pliku
    // pomocy:\r" + path; a file that is no zip raises EAssistError.
    explicit TAssistArchiwum(const std::string& sciezka);
    ~TAssistArchiwum();
    TAssistArchiwum(const TAssistArchiwum&) = delete;
    TAssistArchiwum& operator=(const TAssistArchiwum&) = delete;

    const std::string& Sciezka() const { return sciezka_; }
    // The member's bytes, or nothing when the archive holds no such (acceptable) member.
    std::optional<std::string> Czytaj(const std::string& nazwa) const;
    bool Zawiera(const std::string& nazwa) const;
    // The acceptable members' names as stored.
    std::vector<std::string> Nazwy() const;
    // Writes the member as `folder` + `plik` (a fixed name of ours), through a temporary name.
    // False when the member is missing.
    bool WypakujPlik(const std::string& nazwa, const std::string& folder, const std::string& plik) const;

    // The key a member is found by: "\" as "/", ASCII upper case.
    static std::string Klucz(const std::string& nazwa);
    // Whether a stored name may be offered: not absolute, no ".." part, not empty.
    static bool NazwaDozwolona(const std::string& nazwa);

private:
    struct Element {
        std::uint64_t indeks;
        std::string nazwa;
    };
    std::string sciezka_;
    void* zip_ = nullptr;  // zip_t*
    std::map<std::string, Element> elementy_;
};

}  // namespace lurax
