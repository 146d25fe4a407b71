/*
 * Lines up tabbed text and works out the height, colour and owner message for a list of problems
 * or occurrences.
 */
#include "estimate/dialogs/small/KosztPokazLinie.h"

#include "engine/Wermat2_Ext.h"

#include <algorithm>

namespace lurax {

void WyrownajTabulatory(std::vector<std::string>& linie) {
    for (;;) {
        std::size_t p = 0;
        bool jest = false;
        for (const std::string& l : linie) {
            const std::size_t q = l.find('\t');
            if (q == std::string::npos) continue;
            jest = true;
            p = std::max(p, q);
        }
        if (!jest) return;
        // Each pass removes one tab per line, so the loop ends. With "a\tb" and "abc\td", p is 3:
        // two blanks replace the first tab, none the second, and both tails start at column 3.
        for (std::string& l : linie) {
            const std::size_t q = l.find('\t');
            if (q == std::string::npos) continue;
            l.replace(q, 1, p - q, ' ');
        }
    }
}

int WysokoscListy(int iloscLinii, int wysokoscWiersza) { return std::max(iloscLinii, 3) * wysokoscWiersza + 88; }

bool LiniaCzerwona(std::uint8_t kodBledu) { return KategoriaBledu(kodBledu) > 1; }

TKomunikatPokaz KomunikatPokaz(int tryb, int linia) {
    switch (tryb) {
        case kPokazBledyKosztorysu: return {kMsgPokazBlad, linia};
        case kPokazBledyCen: return {kMsgPokazBladCeny, linia};
        case kPokazWystapienia: return {kMsgPokazWystapienie, linia + 1};
        // Other modes, kPokazBledyKosztorysow among them, give message 0.
        default: return {};
    }
}

}  // namespace lurax
