// Loading items from the norm catalogues: a norm item takes the norm's inputs as resource
// uses; a composite or excavation item takes the composite's elements as sub-items, level by
// level, each filled from the catalogue or from the element's own inputs.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Normy.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatLimity.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace lurax {
namespace {

// Clears an item and fills it again from the norm catalogues. A norm item gets resource uses
// straight from the norm's inputs; a composite or excavation item gets a tree of sub-items, built
// by one loader that calls itself for each nested composite. At each level the elements are read
// first, then the sub-items are created, and only then filled, because filling moves the tables
// the elements come from. A failed load ends in an exception, with the item already cleared.
constexpr std::string_view kRobotnik = "Robotnik budowlany";

// Cuts control characters as well as spaces from both ends; the unsigned cast keeps letters above
// code 127 from counting as negative and being cut.
std::string Przytnij(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// A blank kind becomes a space, which the switches on it pass over.
char Litera(const std::string& ws) { return ws.empty() ? ' ' : ws[0]; }

// Auxiliary materials from a "%R" / "%M" input: type 1 for "%R", else 2.
void UstawMaterPom(TPozycja& p, const std::string& podstawa, Extended stawka) {
    p.MaterPom().setTyp(Przytnij(podstawa) == "%R" ? TMaterPom::kOdR : TMaterPom::kOdM);
    p.MaterPom().setStawka(stawka);
}

std::string TekstBleduJednostki(const std::string& symbol, const std::string& nazwa, const std::string& blad) {
    return "Błąd przeliczania jednostki dla\r\""_cp + symbol + " - " + nazwa + "\"\r(" + blad + ")";
}

// Keeps the symbols of the composites being loaded, to stop a composite that contains itself.
class TPetla {
public:
    // The check comes before the push, so the message shows the path and then the repeated symbol:
    // A, B, A.
    void Wejdz(const std::string& symbol) {
        if (std::find(fSymbole.begin(), fSymbole.end(), symbol) != fSymbole.end()) {
            std::string tekst = "Zapętlenie w zbiorze norm scalonych:\r"_cp;
            for (const std::string& s : fSymbole) tekst += s + "\r";
            throw EWermatError(tekst + symbol);
        }
        fSymbole.push_back(symbol);
    }
    // Called only when a level ends normally. After an exception the path stays as it was, which
    // does no harm because it goes away with the loader.
    void Wyjdz() { fSymbole.pop_back(); }

private:
    std::vector<std::string> fSymbole;
};

// Lives for one load and owns none of its sources, so they must outlive it. The composite tables
// may be null when only WejsciaNormy is called.
class TLadowanie {
public:
    TLadowanie(INormyScalone* elementy, INakladyNorm& naklady, const TZrodlaNormy& zrodla)
        : fElementy(elementy), fNaklady(naklady), fZrodla(zrodla) {}

    void DodajSrodek(TPozycja& p, std::uint8_t typ, const std::string& symbol, const std::string& nazwa,
                     const std::string& jm, Extended ilosc, bool liczMaterPom) {
        // A unit that cannot be converted is reported again with the resource's symbol and name,
        // which the unit error alone does not carry.
        try {
            p.Srodki().DodajWymien(nullptr, typ, symbol, nazwa, jm, ilosc, -1, liczMaterPom, false, fZrodla.Cenniki);
        } catch (const EJednosError& e) {
            throw EWermatError(TekstBleduJednostki(symbol, nazwa, e.Message()));
        }
    }

    // The loading of a norm item from its inputs (field 7 gives the names).
    void WejsciaNormy(TPozycja& p, const std::vector<TNakladNormy>& naklady) {
        for (const TNakladNormy& n : naklady) {
            switch (Litera(n.WS)) {
                case 'A':
                    // Labour is gathered into one use: 1.2 and then 0.3 make a single use of 1.5.
                    // The amount goes to the first use in the list, so this counts on an empty
                    // list at the start and on labour coming before other inputs.
                    if (p.Srodki().GetCount() > 0) {
                        TPozSrodek* u = p.Srodki().GetItem(1);
                        u->setIloscNor(u->getIloscNor() + n.Ilosc);
                    } else {
                        DodajSrodek(p, kTypRobocizna, "999", std::string(kRobotnik), n.Jm, n.Ilosc, false);
                    }
                    break;
                case 'B':
                // A "^" mark turns off liczMaterPom for this material.
                case 'E':
                    DodajSrodek(p, kTypMaterial, n.Symbol, NaKodWewn2(n.Nazwa), n.Jm, n.Ilosc,
                                Przytnij(n.Znacznik) != "^");
                    break;
                case 'F': DodajSrodek(p, kTypSprzet, n.Symbol, NaKodWewn2(n.Nazwa), "148", n.Ilosc, false); break;
                // The amount is a percentage and the rate a fraction: 5 becomes 0.05. The symbol
                // tells what the rate is taken on.
                case 'D': UstawMaterPom(p, n.Symbol, n.Ilosc * 0.01L); break;
                default: break;
            }
        }
    }

    // ---- Composite norms.

    void Poziom(TPozycja& p, std::string symbol, const TKluczeNorS& k) {
        // Blank keys mean the top of a composite; LP1 and LP2 filled in lead one and two levels
        // down inside the same one. With LP3 set there is nothing below.
        if (!k.LP3.empty()) return;
        const bool gora = k.LP1.empty() && k.LP2.empty();
        // Only the top enters the path. Deeper levels carry the same composite's symbol and would
        // be taken for a loop.
        if (gora) fPetla.Wejdz(symbol);
        // Such a symbol may be stored under another one, which then replaces it. If the search
        // fails, an excavation item whose sixth and seventh characters are not "00" uses the base
        // norm's symbol instead. The loop guard keeps the symbol as it was before this.
        if (gora && symbol.starts_with("A300")) {
            std::string znaleziony;
            const bool jest = fElementy->SzukajNormyScalonej(symbol, znaleziony);
            if (jest) symbol = znaleziony;
            if (!jest && p.Typ() == kTypWykop && symbol.starts_with("A300") && symbol.substr(5, 2) != "00")
                symbol = TDaneNorB::SymbolNormyBazowej(symbol);
        }
        // The whole level is read before any sub-item is filled: filling moves the same tables.
        const std::vector<TElementNorS> lista = fElementy->Poziom(symbol, k.LP1, k.LP2, k.LP3);
        // A composite nested deeper than an estimate may hold is refused before its first
        // sub-item, as a loop is.
        if (!lista.empty() && PoziomPozycji(p) + 1 > kMaxPoziomPodpozycji)
            throw EWermatLimit("Nie można wczytać normy scalonej "_cp + Przytnij(symbol) + ".\r" +
                               TekstLimituPodpozycji());
        // Tells which of the three keys holds the number of the sub-items made here.
        const int poziom = k.LP1.empty() ? 1 : k.LP2.empty() ? 2 : 3;
        // Holds pointers into `lista`, which must therefore stay unchanged until the filling is
        // done. The sub-items themselves belong to the parent's list.
        std::vector<std::pair<TPozycja*, const TElementNorS*>> nowe;
        for (const TElementNorS& e : lista) {
            if (TPozycja* s = NowaPodpozycja(p, e, poziom)) nowe.emplace_back(s, &e);
        }
        for (const auto& [s, e] : nowe) Wypelnij(*s, *e);
        if (gora) fPetla.Wyjdz();
    }

private:
    TPozycja* NowaPodpozycja(TPozycja& p, const TElementNorS& e, int poziom) {
        // In an excavation item with a non-zero kH, an element whose formula gives 0 is left out
        // altogether. Elements without a formula are always taken.
        if (p.Typ() == kTypWykop && p.MaDaneNorB() && p.getDaneNorB().getZmienna(TDaneNorB::kH) != 0 &&
            !Przytnij(e.Wzor).empty()) {
            std::string wzor;
            if (p.Skladniki().ObliczWzor(e.Wzor, wzor) == 0) return nullptr;
        }
        TPozycja* s = p.PozycjeScal().DodajNowa();
        s->setKluczeNorS(e.Klucze);
        const std::string& lp = poziom == 1 ? e.Klucze.LP1 : poziom == 2 ? e.Klucze.LP2 : e.Klucze.LP3;
        // The number follows the key's first character: "A012" gives 12, and a key of one
        // character or none gives 0.
        s->setNumer(lp.size() > 1 ? std::atoi(lp.substr(1, 3).c_str()) : 0);
        s->setTypSymbol(e.Typ, e.Symbol);
        s->setNazwa(NaKodWewn2(e.Nazwa));
        s->setSJMnor(e.Jm);
        s->setSJM(e.JmPozycji);
        // The quantity is entered as a single measurement line: the element's formula, or its
        // plain amount when the formula is blank.
        TSkladnik* linia = s->Skladniki().DodajNowy();
        linia->setNumer(1);
        linia->setNazwa(NaKodWewn2(e.NazwaLinii));
        linia->setTekst(e.Wzor);
        if (Przytnij(linia->getTekst()).empty()) linia->setTekst(FixStr5(e.Ilosc));
        if (s->Typ() == kTypNorma) {
            // A 0 means the element gives no coefficient, so the present one stays. The
            // catalogue's coefficient is brought in afterwards, or setWsp would overwrite it.
            for (int k = 0; k < 3; ++k)
                if (e.Wsp[k] != 0) s->WspRMS().setWsp(k + 1, e.Wsp[k]);
            if (fZrodla.Katalogi) s->WspRMS().DodajWsp(1, fZrodla.Katalogi->WspolczynnikKatalogu(s->Symbol()));
        } else if (s->Typ() == kTypWykop) {
            // Without a stored record the excavation data stays as created.
            if (IRekordNorB* r = fElementy->DaneWykopu(e.Klucze)) s->getDaneNorB().WczytajZNormy(*r);
        }
        return s;
    }

    // A modified element brings its own contents; any other is filled from the catalogue under its
    // symbol. Plain labour, material and equipment sub-items get one use of 1 per unit.
    void Wypelnij(TPozycja& s, const TElementNorS& e) {
        s.setFlaga(0, true);  // shown collapsed
        switch (s.Typ()) {
            case kTypNorma:
                if (e.Klucze.Zmodyfikowany) WejsciaElementu(s, fElementy->NakladyElementu(e.Klucze));
                else WejsciaZKatalogu(s);
                break;
            case kTypRobocizna: DodajZKatalogu(s, kTypRobocizna, "999", s.getSJMed(), 1, false); break;
            case kTypMaterial:
                // A percentage symbol is no material to look up: it sets the auxiliary materials,
                // here with rate 0.
                if (s.Symbol().starts_with("%")) UstawMaterPom(s, s.Symbol(), 0);
                else DodajZKatalogu(s, kTypMaterial, s.Symbol(), s.getSJMed(), 1, true);
                break;
            case kTypSprzet: DodajZKatalogu(s, kTypSprzet, s.Symbol(), "148", 1, false); break;
            case kTypScalona:
            case kTypWykop:
                // A modified composite goes on inside the present one with the element's keys. An
                // unmodified one starts from its own top, and so passes the loop check.
                if (e.Klucze.Zmodyfikowany) Poziom(s, e.Klucze.Symbol, e.Klucze);
                else Poziom(s, s.Symbol(), TKluczeNorS{});
                break;
            default: break;
        }
    }

    void WejsciaZKatalogu(TPozycja& s) {
        std::string jm;
        // A norm missing from the catalogue of names leaves the norm unit blank.
        if (!fZrodla.NazwyNorm || !fZrodla.NazwyNorm->ZnajdzNorme(s.Symbol(), jm)) jm.clear();
        s.setSJMnor(jm);
        std::vector<TNakladNormy> naklady;
        std::string jmNormy;
        fNaklady.CzytajNorme(s.Symbol(), true, naklady, jmNormy);
        WejsciaElementu(s, naklady);
    }

    // Inputs of a sub-item, named from the catalogues.
    void WejsciaElementu(TPozycja& s, const std::vector<TNakladNormy>& naklady) {
        // Unlike WejsciaNormy, each labour input makes its own use here, and names are looked up
        // instead of being taken from the input.
        for (const TNakladNormy& n : naklady) {
            switch (Litera(n.WS)) {
                case 'A': DodajZKatalogu(s, kTypRobocizna, n.Symbol, n.Jm, n.Ilosc, false); break;
                case 'D': UstawMaterPom(s, n.Symbol, n.Ilosc * 0.01L); break;
                case 'F': DodajZKatalogu(s, kTypSprzet, n.Symbol, "148", n.Ilosc, false); break;
                case 'B':
                case 'E': DodajZKatalogu(s, kTypMaterial, n.Symbol, n.Jm, n.Ilosc, Przytnij(n.Znacznik) != "^"); break;
                default: break;  // "C" and the rest add nothing
            }
        }
    }

    void DodajZKatalogu(TPozycja& s, std::uint8_t typ, const std::string& symbol, const std::string& jm, Extended ilosc,
                        bool liczMaterPom) {
        // Labour is stored under one symbol and one name whatever the input says, so all of it
        // meets in the same resource.
        DodajSrodek(s, typ, typ == kTypRobocizna ? std::string("999") : symbol, Nazwa(typ, symbol), jm, ilosc,
                    liczMaterPom);
    }

    // A key that is not found, or a catalogue that is absent or inactive, gives a text saying so
    // with the symbol in it. The use is still added and the load goes on.
    std::string Nazwa(std::uint8_t typ, const std::string& symbol) {
        if (typ == kTypRobocizna) return std::string(kRobotnik);
        const std::string klucz = Przytnij(symbol);
        if (typ == kTypMaterial) {
            IZbiorWermata* k = fZrodla.Cenniki.KatalogMat;
            if (k && k->Aktywny() && k->ZnajdzKlucz(klucz))
                return NaKodWewn2(fZrodla.NazwyZGrupami ? k->NazwaZGrupami() : k->PoleStr(3));
            return "\001" + NaKodWewn("BRAK MATERIAŁU"_cpv) + " " + klucz;
        }
        IZbiorWermata* k = fZrodla.KatalogSprz;
        if (k && k->Aktywny() && k->ZnajdzKlucz(klucz)) return NaKodWewn2(k->PoleStr(2));
        return "\001" + NaKodWewn("BRAK SPRZĘTU"_cpv) + " " + klucz;
    }

    INormyScalone* fElementy;
    INakladyNorm& fNaklady;
    const TZrodlaNormy& fZrodla;
    TPetla fPetla;
};

}  // namespace

void TPozycja::SciagnijNorme(INakladyNorm& naklady, const TZrodlaNormy& zrodla) {
    if (fTyp != kTypNorma) throw EWermatError(std::string("TPozycja.SciagnijNorme - pozycja typu ") + ZnakTypu(fTyp));
    // Groups the many changes below into one update of the estimate, closed on return and on an
    // exception alike.
    TWermatUpdate update(Kosztorys());
    const bool jestSymbol = !Przytnij(fSymbol).empty();
    fWspRMS.setWsp(1, jestSymbol && zrodla.Katalogi ? zrodla.Katalogi->WspolczynnikKatalogu(fSymbol) : 1);
    fWspRMS.setWsp(2, 1);
    fWspRMS.setWsp(3, 1);
    // The old uses must go first: WejsciaNormy adds labour to the first use it finds.
    fSrodki.Clear();
    fPozycjeScal.Clear();
    fMaterPom.setTyp(TMaterPom::kBrak);
    // An item with a second symbol is left cleared and takes nothing from the catalogue.
    if (!Symbol2().empty()) return;
    std::vector<TNakladNormy> lista;
    std::string jmNormy;
    naklady.CzytajNorme(fSymbol, false, lista, jmNormy);
    // A norm without inputs keeps the item's present norm unit.
    if (!lista.empty()) setSJMnor(jmNormy);
    TLadowanie(nullptr, naklady, zrodla).WejsciaNormy(*this, lista);
}

void TPozycja::SciagnijNormeScalona(INormyScalone& elementy, INakladyNorm& naklady, const TZrodlaNormy& zrodla) {
    if (!JestScalona())
        throw EWermatError(std::string("TPozycja.SciagnijNormeScalona - pozycja typu ") + ZnakTypu(fTyp));
    TWermatUpdate update(Kosztorys());
    for (int k = 1; k <= 3; ++k) fWspRMS.setWsp(k, 1);
    fSrodki.Clear();
    fPozycjeScal.Clear();
    fMaterPom.setTyp(TMaterPom::kBrak);
    if (!Symbol2().empty()) return;
    TBusyCursorScope kursor;
    // Clears the search conditions on every way out, including the early return below. Nothing may
    // leave the destructor, since an exception thrown there while another is under way would end
    // the program.
    struct TSprzatanie {
        INormyScalone& e;
        INakladyNorm& n;
        ~TSprzatanie() {
            try {
                n.WyczyscWarunki();
                e.WyczyscWarunki();
            } catch (...) {
                // Clearing conditions must not hide the loading's own error.
            }
        }
    } sprzatanie{elementy, naklady};
    // An excavation item has a fixed norm unit. Any other composite must be in the catalogue of
    // names; if it is not, the item stays without sub-items.
    if (fTyp == kTypWykop) {
        setSJMnor("040");
    } else {
        std::string jm;
        if (!zrodla.NazwyNorm || !zrodla.NazwyNorm->ZnajdzNorme(fSymbol, jm)) return;
        setSJMnor(jm);
    }
    TLadowanie(&elementy, naklady, zrodla).Poziom(*this, fSymbol, TKluczeNorS{});
}

}  // namespace lurax
