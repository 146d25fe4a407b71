// The row editor's catalogue pickers and the CPV dictionary, opened through the window
// factory as sub-windows of the estimate window. A class that is not registered offers no
// choice: nothing stands in for a missing picker.
#include "estimate/qt/uKosztEdytor.h"

#include "core/Exceptions.h"
#include "estimate/dialogs/item/ZadaniaPozycji.h"
#include "estimate/qt/uKosztorys.h"
#include "ui/WindowFactory.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/VclText.h"

namespace lurax {

namespace {
// The colour of the estimate window's caption icon (its scheme's first colour).
constexpr TColor kIkonaKosztorysu = 0x1FAAED;

struct TWybierak {
    const char* Klasa = nullptr;
    const char* Tryb = "Wybor";
};

// The catalogue window a letter picks from; Shift swaps a norm for the works price list and
// a composite element for the composite-elements window.
TWybierak Wybierak(char litera, bool shift) {
    switch (litera) {
    case ' ': return shift ? TWybierak{"TKnrCennik", "Wybor"} : TWybierak{"TKnrNormy", "Wybor"};
    case 'A': return shift ? TWybierak{"TKnrNScal", "Wybor"} : TWybierak{"TKnrCennik", "WyborScalone"};
    case 'C': return {"TKnrCennik", "Wybor"};
    case 'J': return {"TCenKJSprz", "Wybor"};
    case 'M': return {"TCenMater", "Wybor"};
    case 'S':
    case 'Z': return {"TCenSprzet", "Wybor"};
    case 'W': return {"TKnrNScal", "WyborWykopy"};
    default: return {};
    }
}

// The letter a chosen symbol takes by the class of the window it came from.
char LiteraKlasy(const std::string& klasa) {
    if (klasa == "TKnrNScal") return 'A';
    if (klasa == "TKnrCennik") return 'C';
    if (klasa == "TCenMater") return 'M';
    if (klasa == "TCenSprzet") return 'S';
    if (klasa == "TCenKJSprz") return 'J';
    if (klasa == "TKnrNormy") return ' ';
    return 0;
}
}  // namespace

bool TKosztEdytorOkno::JestWybierak(char litera, bool shift) const {
    const TWybierak w = Wybierak(litera, shift);
    return w.Klasa && WindowFactory().Jest(w.Klasa);
}

bool TKosztEdytorOkno::OtworzWybierak(char litera, const std::string& tekst, bool shift) {
    const TWybierak w = Wybierak(litera, shift);
    const TKlasaOkna* klasa = w.Klasa ? WindowFactory().Klasa(w.Klasa) : nullptr;
    if (!klasa || !klasa->Utworz) return false;
    const char l = LiteraKlasy(w.Klasa);
    std::weak_ptr<int> zycie = fZycie;
    auto odpowiedz = [this, zycie, l](const std::string& symbol) {
        if (zycie.expired()) return;
        try {
            fEdytor->PoWyborze(l, symbol);
        } catch (const EAbort&) {
        }
    };
    TZadanieOkna z(w.Tryb, tekst);
    z.Zrodlo = &fOkno;
    z.Tytul = FromQ(fOkno.windowTitle()) + " - ";
    z.PoWyborze = [odpowiedz](const std::vector<std::string>& pola) {
        if (!pola.empty()) odpowiedz(pola[0]);
    };
    TLurForm* f = nullptr;
    try {
        f = klasa->Utworz(z);
    } catch (const std::exception& e) {
        PokazBlad(e);
        return false;
    }
    if (auto* k = dynamic_cast<TOknoKatalogu*>(f)) {
        k->PrefiksTytulu = z.Tytul;
        // The estimate window's scheme, so the picker reads as its sub-window.
        k->UstawKolory("Koszt1", kIkonaKosztorysu);
        k->PoWyborze = [odpowiedz](TOknoKatalogu* o) {
            if (o->CzyWybrano) odpowiedz(o->SymbolWybrany);
        };
    }
    return f != nullptr;
}

bool TKosztEdytorOkno::JestSlownikCPV() const { return WindowFactory().Jest("TKosztCPV"); }

bool TKosztEdytorOkno::SlownikCPV(const std::string& kod) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztCPV");
    if (!klasa || !klasa->Utworz) return false;
    std::weak_ptr<int> zycie = fZycie;
    TZadanieOkna z("Wybor", kod);
    z.Zrodlo = &fOkno;
    z.PoWyborze = [this, zycie](const std::vector<std::string>& pola) {
        if (zycie.expired() || pola.size() < 2) return;
        try {
            fEdytor->PoWyborzeCPV(pola[0], pola[1]);
        } catch (const EAbort&) {
        }
    };
    try {
        return klasa->Utworz(z) != nullptr;
    } catch (const std::exception& e) {
        PokazBlad(e);
        return false;
    }
}

bool TKosztEdytorOkno::Wspolczynniki(const TWspRMS& wsp) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztWspRMS");
    if (!klasa || !klasa->Utworz) return false;
    std::weak_ptr<int> zycie = fZycie;
    TZadanieWspRMS z;
    z.Wsp = &wsp;
    z.OnAkceptacja = [this, zycie](std::unique_ptr<TWspRMS> w) {
        if (!zycie.expired()) fEdytor->PoWspolczynnikach(std::move(w));
    };
    TZadanieOkna zad;
    zad.Zrodlo = &fOkno;
    zad.Dane = z;
    try {
        return klasa->Utworz(zad) != nullptr;
    } catch (const std::exception& e) {
        PokazBlad(e);
        return false;
    }
}

bool TKosztEdytorOkno::JestOknoJednostek() const { return WindowFactory().Jest("TKosztJednOdn"); }

}  // namespace lurax
