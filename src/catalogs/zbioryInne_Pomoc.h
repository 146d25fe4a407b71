// Small helpers shared by the units of the other local tables (not a public interface).
// Main thread only.
#pragma once

#include "catalogs/zbiory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace lurax::inne {

// True when the file passes the check of an older declaration or asks only for a conversion.
inline bool Pasuje(TZbiorDBF& t, TPolaDBF& pola) {
    try {
        t.SprawdzPola(pola);
    } catch (const EZbioryKonwersja&) {
        return true;
    } catch (const EZbioryStruktura&) {
        return false;
    }
    return true;
}

// The class name of an exception as error boxes show it (without the namespace).
inline std::string NazwaKlasyWyjatku(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                             std::free);
    std::string name = status == 0 && d ? d.get() : typeid(e).name();
    if (const auto p = name.rfind("::"); p != std::string::npos) name.erase(0, p + 2);
    return name;
}

// Opens the table for the duration of a routine when it was closed, and closes it again.
class TOtwarty {
public:
    explicit TOtwarty(TZbiorDBF& t) : t_(t), byl_(t.Active()) {
        if (!byl_) t_.Aktywuj();
    }
    ~TOtwarty() {
        if (byl_) return;
        try {
            t_.Zamknij();
        } catch (...) {
            // Closing after a failure: the failure is what the caller hears of.
        }
    }
    TOtwarty(const TOtwarty&) = delete;
    TOtwarty& operator=(const TOtwarty&) = delete;

private:
    TZbiorDBF& t_;
    bool byl_;
};

// Puts the current index back when the routine ends.
class TIndeksPrzywroc {
public:
    explicit TIndeksPrzywroc(TTabelaDbf& t) : t_(t), tag_(t.IndexName()) {}
    ~TIndeksPrzywroc() {
        try {
            if (t_.Active()) t_.CheckBrowseMode();
            t_.SetIndexName(tag_);
        } catch (...) {
            // The table stays in the order it had at the failure.
        }
    }
    TIndeksPrzywroc(const TIndeksPrzywroc&) = delete;
    TIndeksPrzywroc& operator=(const TIndeksPrzywroc&) = delete;

private:
    TTabelaDbf& t_;
    std::string tag_;
};

}  // namespace lurax::inne
