/*
 * Holds the collecting state in one function-local record that registration fills and the end of
 * collecting resets. Its window pointers are QPointers, so a destroyed window reads as none.
 */
#include "ui/DokopWki.h"

#include "ui/WindowFactory.h"
#include "ui/uLurForm.h"

#include <QPointer>

namespace lurax {

namespace {

struct TDokop {
    QPointer<TLurForm> Okno;
    QPointer<TLurForm> Zrodlo;
    std::function<void()> Koniec;
};

TDokop& Stan() {
    static TDokop s;
    return s;
}

}  // namespace

TLurForm* WkiDokop() { return Stan().Okno.data(); }
TLurForm* WkiDokopZrodlo() { return Stan().Zrodlo.data(); }
bool JestWkiDokop() { return !Stan().Okno.isNull(); }

bool JestWkiDokop(const std::string& klasa) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    return JestWkiDokop() && k && k->JestKlasy && k->JestKlasy(WkiDokop());
}

bool UstawWkiDokop(TLurForm* okno, TLurForm* zrodlo, std::function<void()> koniec) {
    TDokop& s = Stan();
    // The same window may register again, replacing its neighbour and callback; only another
    // living window is refused.
    if (s.Okno && s.Okno != okno) return false;
    s.Okno = okno;
    s.Zrodlo = zrodlo;
    s.Koniec = std::move(koniec);
    return true;
}

void ZakonczWkiDokop() { Stan() = {}; }

void WkiOknoZamkniete(TLurForm* okno) {
    TDokop& s = Stan();
    if (!okno) return;
    // The callback is copied before it runs, because it resets the record and would otherwise
    // destroy the function being executed.
    if (okno == s.Zrodlo.data() && s.Okno) {
        // The window ends its collecting itself (its state, its look).
        if (auto koniec = s.Koniec) koniec();
        else ZakonczWkiDokop();
        return;
    }
    if (okno == s.Okno.data()) ZakonczWkiDokop();
}

}  // namespace lurax
