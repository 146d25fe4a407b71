// A new estimate copied from template estimates of the store: one template gives its
// settings (and, when asked, its prices) and its top groups; several each give a group
// "Kosztorys: ..." holding their top groups. Read errors name the template and the reason.
// Main (GUI) thread only, like the whole estimate model.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;

struct TWzorzecKosztorysu {
    std::string Symbol;  // 8 characters, as the store names it
    std::string Wpis;    // the list entry (the symbol in display form)
};

struct TKopiowanieWzorcow {
    bool Ceny = false;  // one template only: its prices come too
    // True when the user goes on although the template is open somewhere (asked before
    // reading it); none: nothing is asked.
    std::function<bool(const std::string& symbol)> OtwartyGdzieIndziej;
    // The template now read, and a step of the bar per copied group.
    std::function<void(const std::string& symbol)> OnWzorzec;
    std::function<void()> OnGrupa;
};

// Copies the templates into `k` (inside one change bracket), then reorganises each top group
// with more than 5 subgroups. Refusals abort silently; read errors raise ESafeException
// "Nie można otworzyć kosztorysu ... !".
void KopiujWzorce(TWermat2& k, const std::vector<TWzorzecKosztorysu>& wzorce, const TKopiowanieWzorcow& opcje);

// A top group with more than 5 subgroups takes its first subgroup's symbol and that
// subgroup's subgroups; the emptied subgroup stays where it is.
void ReorganizujGrupy(TWermat2& k);

}  // namespace lurax
