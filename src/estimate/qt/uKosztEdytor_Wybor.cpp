// The row editor's catalogue pickers and the CPV dictionary, opened through the window
// factory as sub-windows of the estimate window. A class that is not registered offers no
// choice: nothing stands in for a missing picker.
#include "estimate/qt/uKosztEdytor.h"

#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "estimate/KosztDM.h"
#include "estimate/ZadaniaPozycji.h"
#include "ui/uLurForm.h"
#include "ui/WindowFactory.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/VclText.h"

namespace lurax {

namespace {
// The estimate's price level of the one-off equipment costs list.
constexpr int kPoziomKjs = 12;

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
        } catch (const EAbort&) {}
    };
    TZadanieOkna z(w.Tryb, tekst);
    // A price-list picker opens over whatever sub-window the estimate window shows; the norm
    // catalogues belong to the estimate window itself.
    const bool cennik = l == 'M' || l == 'S' || l == 'J';
    z.Zrodlo = cennik ? fForma.LastSubForm() : &fForma;
    z.Tytul = fForma.Caption() + " - ";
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
        k->PlaceInParent(26);
        KolumnyWybieraka(*k, w.Klasa);
    }
    return f != nullptr;
}

void TKosztEdytorOkno::KolumnyWybieraka(TOknoKatalogu& okno, const std::string& klasa) {
    TWermat2* kosztorys = fOkno.Kosztorys();
    if (!kosztorys) return;
    const TPoziomyCen& poziomy = kosztorys->getPoziomyCen();
    if (klasa == "TCenKJSprz") {
        if (poziomy.getStan(TPoziomyCen::kUstalone)) okno.UstawKolumnyCen({poziomy.getSymbol(kPoziomKjs)});
        return;
    }
    TKolumnyCen::TRodzaj rodzaj = TKolumnyCen::kRoboty;
    if (klasa == "TCenMater") rodzaj = TKolumnyCen::kMaterialy;
    else if (klasa == "TCenSprzet") rodzaj = TKolumnyCen::kSprzet;
    else if (klasa != "TKnrCennik" && klasa != "TKnrNormy") return;
    // The norms window has no price columns: its closing only links the norm sets again.
    if (klasa != "TKnrNormy") {
        const auto kolumny = fKolumnyCen.Kolumny(rodzaj, poziomy, kosztorys->getTrybPrzedmiar());
        const std::size_t ile = rodzaj == TKolumnyCen::kRoboty ? 2 : 3;
        okno.UstawKolumnyCen(std::vector<std::string>(kolumny.begin(), kolumny.begin() + ile));
    } else if (TKosztDM* dm = fOkno.DaneKatalogow()) {
        // It prices norms as the estimate does: with the rates and price lists of its levels.
        dm->UstawCenyNormy(kosztorys);
        okno.KopiujUstawieniaCen(&dm->Norma);
    }
    std::weak_ptr<int> zycie = fZycie;
    okno.ZapamietajKolumnyCen = [this, zycie, rodzaj](const std::vector<std::string>& v) {
        if (!zycie.expired()) ZapamietajKolumnyCen(rodzaj, v);
    };
}

void TKosztEdytorOkno::ZapamietajKolumnyCen(TKolumnyCen::TRodzaj rodzaj, const std::vector<std::string>& kolumny) {
    TWermat2* kosztorys = fOkno.Kosztorys();
    if (!kosztorys) return;
    // A catalogue window may have taken the data module's norm sets for itself.
    fOkno.DaneKatalogow()->PodlaczZbiory(kosztorys);
    if (kolumny.empty()) return;  // a window without price columns
    std::array<std::string, 3> a;
    for (std::size_t i = 0; i < a.size() && i < kolumny.size(); ++i) a[i] = kolumny[i];
    fKolumnyCen.Zapamietaj(rodzaj, a, kosztorys->getTrybPrzedmiar());
}

bool TKosztEdytorOkno::JestSlownikCPV() const { return WindowFactory().Jest("TKosztCPV"); }

bool TKosztEdytorOkno::SlownikCPV(const std::string& kod) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztCPV");
    if (!klasa || !klasa->Utworz) return false;
    std::weak_ptr<int> zycie = fZycie;
    TZadanieOkna z("Wybor", kod);
    z.Zrodlo = &fForma;
    z.PoWyborze = [this, zycie](const std::vector<std::string>& pola) {
        if (zycie.expired() || pola.size() < 2) return;
        try {
            fEdytor->PoWyborzeCPV(pola[0], pola[1]);
        } catch (const EAbort&) {}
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
    zad.Zrodlo = &fForma;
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
