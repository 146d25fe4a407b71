// An estimate written into the online store the way the program saves it, under the symbol
// given; the tests' own account must be signed in. Main thread.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "net/net_Store.h"

#include <string>

namespace lurax::test {

inline void ZapiszWSklepie(const std::string& symbol, TWermat2& k) {
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    TNetLurMemStream s(symbol);
    s.WriteBuffer(c.Memory(), c.Size());
    s.SetPosition(0);
    s.SaveFile(true, false);
}

}  // namespace lurax::test
