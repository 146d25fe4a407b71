// Native counterparts of exchange-format positions.
#include "estimate/KosztOdpowiednik.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorKatalog.h"

namespace lurax {

namespace {

// Put in front of a symbol by `NormaOdpowiednika` when a pattern had several matches;
// `KonwertujPozycje` recognises that case by this first character.
constexpr char kBrak = '\001';

// A false return means no counterpart and leaves `wynik` as it was. For a symbol with a dot,
// `Warianty` first replaces `o.Symbol` with a matching norm, so the name lookup below gets a
// concrete symbol.
bool NormaOdpowiednika(IKatalogOdpowiednikow& kat, bool pytaj, TOdpowiednik& o, TWynikOdpowiednika& wynik) {
    int warianty = 1;
    if (o.Symbol.find('.') != std::string::npos) {
        warianty = kat.Warianty(o.Symbol);
        if (warianty == 0) return false;
        // The choice is left to the caller before any name is read: `o.Nazwa` is still empty here,
        // and `o.Symbol` already holds the first match.
        if (warianty > 1 && pytaj) {
            wynik = TWynikOdpowiednika::Warianty;
            return true;
        }
    }
    std::string nazwa;
    // A norm whose name is blank counts as not found.
    if (!kat.Norma(o.Symbol, nazwa) || Trim(nazwa).empty()) return false;
    o.Nazwa = NaKodWewn2(nazwa);
    // The marker goes in only after the lookup, which needs the plain symbol.
    if (warianty > 1) o.Symbol.insert(o.Symbol.begin(), kBrak);
    wynik = TWynikOdpowiednika::Znaleziony;
    return true;
}

// The resource use of a position whose content is one resource (letters J, M, R, S, Z).
void JedenSrodek(IKatalogOdpowiednikow& kat, TPozycja& n, char litera, const std::string& nazwa, int odleglosc) {
    std::uint8_t typ = n.Typ();
    std::string jm = n.SJM();
    Extended ilosc = 1;
    // Equipment under "J" ignores the position's own type and unit, and its quantity is the
    // distance instead of 1: a distance of 12 gives 12, and no distance gives 0.
    if (litera == 'J') {
        typ = kTypSprzet;
        jm = "020";
        ilosc = odleglosc;
    }
    n.Srodki().DodajWymien(nullptr, typ, n.Symbol(), nazwa, jm, ilosc, -1, true, false, kat.Cenniki(n.Kosztorys()));
}

// Norms get their content from the catalogue, the five resource letters get a single resource, and
// for other letters nothing is added.
void Tresc(IKatalogOdpowiednikow& kat, TPozycja& n, char litera, const std::string& nazwa, int odleglosc) {
    if (litera == ' ' || litera == 'C') kat.ZaladujTresc(n);
    else if (std::string_view("JMRSZ").find(litera) != std::string_view::npos)
        JedenSrodek(kat, n, litera, nazwa, odleglosc);
}

// Only a one-off equipment counterpart ("J") takes the distance, and only such a first use has
// one: any other raises.
int PierwszaOdleglosc(const TPozycja& p, char litera) {
    // The resource list counts from 1, so the count is checked before item 1 is read; an empty
    // list gives distance 0.
    return litera == 'J' && p.Srodki().GetCount() > 0 ? p.Srodki().GetItem(1)->getOdleglosc() : 0;
}

}  // namespace

// Only a reference to `dm` is kept, so the data module must outlive this object.
TKatalogOdpowiednikowDM::TKatalogOdpowiednikowDM(TKosztDM& dm)
    : fDM(dm), fKatalog(std::make_unique<TKatalogEdytoraDM>(dm)) {}
// Defined here because the header only forward-declares `TKatalogEdytoraDM`, and `unique_ptr`
// needs the complete type to delete it.
TKatalogOdpowiednikowDM::~TKatalogOdpowiednikowDM() = default;
std::string TKatalogOdpowiednikowDM::SymbolZAth(const std::string& symbol) { return fKatalog->SymbolZAth(symbol); }
int TKatalogOdpowiednikowDM::Warianty(std::string& symbol) { return fDM.Norma.SzukajWariantow(symbol); }

bool TKatalogOdpowiednikowDM::Norma(const std::string& symbol, std::string& nazwa) {
    // `PokazNorme` succeeding is not enough: the norm it shows must carry the requested symbol,
    // trailing blanks aside, or the lookup fails.
    if (!fDM.Norma.PokazNorme(symbol) || TrimRight(fDM.Norma.SymbolPelny()) != TrimRight(symbol)) return false;
    nazwa = ZKoduWewn(fDM.Norma.NazwaNormy());  // the data set's names are in the internal code
    return true;
}

bool TKatalogOdpowiednikowDM::Sprzet(const std::string& symbol, std::string& nazwa) {
    return fKatalog->Sprzet(symbol, nazwa);
}

bool TKatalogOdpowiednikowDM::Material(const std::string& symbol, std::string& nazwa) {
    // The catalogue call also returns a unit, which is dropped here.
    std::string jm;
    return fKatalog->Material(symbol, nazwa, jm);
}

void TKatalogOdpowiednikowDM::ZaladujTresc(TPozycja& p) { fKatalog->ZaladujTresc(p); }
TCennikiSrodkow TKatalogOdpowiednikowDM::Cenniki(TWermat2& k) { return fKatalog->Cenniki(k); }

TWynikOdpowiednika SzukajOdpowiednika(IKatalogOdpowiednikow& kat, const TPozycja& p, bool pytajOWarianty,
                                      TOdpowiednik& o) {
    o = {};
    // When the basis does not split into a letter and a symbol, the whole text is mapped through
    // the catalogue and treated as a norm, with a blank letter.
    if (!RozbierzPodstawe(p.Symbol2(), o.Litera, o.Symbol)) {
        o.Litera = ' ';
        o.Symbol = kat.SymbolZAth(p.Symbol2());
    }
    // Kept before the lookup, since `NormaOdpowiednika` may overwrite `o.Symbol` with the first
    // match and put the marker before it.
    o.Znaleziony = o.Symbol;
    if (Trim(o.Symbol).empty()) return TWynikOdpowiednika::Brak;
    TWynikOdpowiednika wynik = TWynikOdpowiednika::Znaleziony;
    switch (o.Litera) {
        case ' ':
        case 'C': return NormaOdpowiednika(kat, pytajOWarianty, o, wynik) ? wynik : TWynikOdpowiednika::Brak;
        case 'J':
        case 'S':
        case 'Z': {
            std::string nazwa;
            if (!kat.Sprzet(o.Symbol, nazwa)) return TWynikOdpowiednika::Brak;
            // For "Z" the equipment must still exist in the catalogue, but its name there gives
            // way to a fixed one.
            o.Nazwa = o.Litera == 'Z' ? NaKodWewn2("Czas pracy rusztowania") : NaKodWewn2(nazwa);
            return wynik;
        }
        case 'M': {
            std::string nazwa;
            if (!kat.Material(o.Symbol, nazwa)) return TWynikOdpowiednika::Brak;
            o.Nazwa = NaKodWewn2(nazwa);
            return wynik;
        }
        // Labour is not looked up, so a non-blank symbol is enough.
        case 'R': o.Nazwa = NaKodWewn2("Robotnik budowlany"); return wynik;
        default: return wynik;
    }
}

TPozycja& DodajOdpowiednik(IKatalogOdpowiednikow& kat, TPozycja& p, const TOdpowiednik& o, bool zostawNazwe) {
    TPozycje& lista = p.getLista();
    // Takes the first free number after p's: for position 5 with 6 and 7 in use, the new one gets
    // 8.
    std::int32_t numer = p.Numer() + 1;
    while (lista.SzukajNumeru(numer, nullptr)) ++numer;
    p.setFlaga(0, false);
    TPozycja& n = *lista.DodajNowa();
    n.setFlaga(0, false);
    n.setNumer(numer);
    n.setTypSymbol(o.Litera, o.Symbol);
    n.setNazwa(zostawNazwe ? p.getNazwa() : o.Nazwa);
    n.setSJM(p.SJM());
    // A single resource loads no norm, so the norm unit is taken from `p`; without it the quantity
    // transfer below would have no unit to compare.
    if (o.Litera != ' ' && o.Litera != 'C') n.setSJMnor(p.SJMnor());
    Tresc(kat, n, o.Litera, o.Nazwa, PierwszaOdleglosc(p, o.Litera));
    // Must follow `Tresc`, which may set the norm unit. Only with matching units do p's components
    // and quantity carry over; otherwise the new position takes the norm's basic unit and no
    // quantity from `p`. With an empty norm unit neither branch runs, and p's unit stays.
    if (!n.SJMnor().empty() && JednostkaPasuje(n.SJMnor(), n.SJM())) {
        if (p.JestRusztowaniem()) n.setRusztowanie(p.Rusztowanie());
        else n.setSkladniki(p.Skladniki());
        n.setIloscEd(PrzeliczJednostke(n.SJM(), n.getSJMed(), false, p.Ilosc()));
    } else if (!n.SJMnor().empty()) {
        n.setSJM(JednostkaPodstawowa(n.SJMnor()));
    }
    lista.Sortuj();
    return n;
}

void KonwertujPozycje(IKatalogOdpowiednikow& kat, TPozycja& p, bool zostawNazwy, bool& warianty) {
    // A merged position is not looked up itself; its sub-positions are converted one by one, at
    // whatever depth they lie.
    if (p.JestScalona()) {
        for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i)
            KonwertujPozycje(kat, *p.PozycjeScal().GetItem(i), zostawNazwy, warianty);
        return;
    }
    TOdpowiednik o;
    // Called without asking, so a pattern with several matches comes back as found, with the first
    // match marked.
    if (SzukajOdpowiednika(kat, p, false, o) != TWynikOdpowiednika::Znaleziony) return;
    // Read before the marker is stripped from the symbol below.
    const bool wiele = !o.Symbol.empty() && o.Symbol[0] == kBrak;
    // Read before `Clear` empties the resource list it comes from.
    const int odleglosc = PierwszaOdleglosc(p, o.Litera);
    p.setTypSymbol(o.Litera, UsunZnacznikBraku(o.Symbol));
    p.setSymbol2("");
    if (!zostawNazwy) p.setNazwa(o.Nazwa);
    // `JedenSrodek` appends to the list, so the old resources must go first or they would stay
    // beside the new one.
    if (o.Litera != ' ' && o.Litera != 'C') p.Srodki().Clear();
    Tresc(kat, p, o.Litera, o.Nazwa, odleglosc);
    // Done after `Tresc`, so the content is loaded for the first variant's plain symbol before the
    // marked pattern replaces it.
    if (wiele) {
        // The pattern stays visible, drawn as not found, for the user to choose the variant.
        p.setSymbol(std::string(1, kBrak) + o.Znaleziony);
        // Only ever set, not reset, so one flag can gather the result over many positions; the
        // caller must start it at false.
        warianty = true;
    }
}

std::string SymbolKopiiNatywnej(const std::string& wyswietlany) {
    std::string s = wyswietlany;
    // A symbol shorter than 10 characters comes back unchanged.
    if (s.size() >= 10) s[9] = 'A';
    return s;
}

}  // namespace lurax
