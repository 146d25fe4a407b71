// The price refresh of the resource prices window against its estimate window's data
// module: the decisions (asking about new prices), the keys of every resource queued in the
// shared value caches of the catalogues and the side's price lists so that names and prices
// come with one query per table, then the refresh of every resource. Main thread only.
#pragma once

#include "estimate/dialogs/prices/CenyOdswiez.h"

#include <functional>
#include <string>

namespace lurax {

class TKosztDM;
class TWermat2;

struct TPytaniaOdswiezania {
    // "Zmieniono poziom ..." under "Pobieranie nowych cen"; the text is whole.
    std::function<bool(const std::string&)> NoweCeny;
    // "Czy uzupełnić automatycznie\rceny w miejsce zerowych ?"
    std::function<bool()> Zerowe;
    std::function<void(const std::string& tytul, int maksimum)> Postep;
    std::function<void()> Krok;
    std::function<void(const std::string&)> BladJednostki;
};

extern const std::string kPytanieOZerowe;

// Returns whether the estimate's bracket notified a change.
bool SprawdzCeny(TWermat2& kosztorys, TKosztDM& dm, bool stronaT, const TOpcjeOdswiezania& opcje,
                 const TPytaniaOdswiezania& pytania);

}  // namespace lurax
