// The transfer protocol between windows: a source window offers its marked items (it
// registers with the host as the one transfer source), a target asks it what is marked,
// takes the items and tells it the transfer is done. `TZaznObj` is the small item the
// catalogue windows hand over: text fields joined by the character 255.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class IChildHost;

class TZaznObj {
public:
    explicit TZaznObj(const std::vector<std::string>& fields);
    // Field n, counted from 1; empty past the last.
    std::string GetField(int n) const;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// What a target took from the source: the kind code the source gave, whether exactly one
// item is marked, and the items (still the source's).
struct TPrzerzut {
    TLurForm* Zrodlo = nullptr;
    std::uint8_t Rodzaj = 0;
    bool Pojedynczy = false;
    TPrzerzutLista Items;
};

// The target's side: asks `source` what is marked (preparing its items), takes them, lets
// `take` insert them and then tells the source the transfer is done. Nothing marked is the
// source's silent abort, which passes on (targets turn it into their own message); so does
// a kind that `take` refuses.
void PrzerzutZ(TLurForm& source, const std::function<void(TPrzerzut&)>& take);

// The same with the host's registered source; false when no window offers a transfer.
bool PrzerzutOdZrodla(IChildHost& host, const std::function<void(TPrzerzut&)>& take);

}  // namespace lurax
