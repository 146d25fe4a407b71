// Resources of the estimate and the resource list: kinds, symbols, comparison prices,
// default prices, copies between the two sides, look-ups through the symbol index,
// merging and the stored form.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Granice.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <unordered_set>

namespace lurax {
namespace {

void Zglos() {
    if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
}

}  // namespace

bool SrodekPrzed(const TSrodek& a, const TSrodek& b) {
    const int ta = a.Typ() & 0x7F, tb = b.Typ() & 0x7F;
    if (ta != tb) return ta < tb;
    if (a.Symbol() != b.Symbol()) return a.Symbol() < b.Symbol();
    if (a.Nazwa() != b.Nazwa()) return a.Nazwa() < b.Nazwa();
    return a.SJM() < b.SJM();
}

// ---- TSrodek

TSrodek::TSrodek(TWermat2& kosztorys)
    : TSrodekBaza("$SR$"),
      fKosztorys(kosztorys),
      fCenyT(std::make_unique<TSrCenyT>(this)),
      fCenyI(std::make_unique<TSrCenyI>(this)) {}

TSrodek::~TSrodek() {
    // Whatever the totals held for this resource goes with it.
    fKosztorys.ZmianaPowiazanSrodkow();
}

void TSrodek::ZapowiedzCzesciZwalniane() const noexcept {
    // A resource read is followed by its two price lists and their variants, asked for with
    // it; what its free reaches elsewhere are the arrays of its lists and of its variants'
    // item lists, and a longer name.
    __builtin_prefetch(fNazwa.data(), 1);
    fPozycje.ZapowiedzTablice();
    // Of each variant, only the line its free reads (the classes are final: no call through
    // the variant's table, whose line the free never needs).
    fCenyT->ZapowiedzTablice();
    for (int i = 1; i <= fCenyT->GetCount(); ++i) fCenyT->GetItem(i)->ZapowiedzCzesciZwalniane();
    fCenyI->ZapowiedzTablice();
    for (int i = 1; i <= fCenyI->GetCount(); ++i) fCenyI->GetItem(i)->ZapowiedzCzesciZwalniane();
}

std::unique_ptr<TSrodek> TSrodek::CreateFromStream(TWermat2& k, int wersja, TStream& stream) {
    auto s = std::make_unique<TSrodek>(k);
    s->WczytajNaglowek(stream, wersja);
    BlkReadByte(stream, s->fTyp);
    if (s->fTyp == 3) s->fTyp = kTypMaterial;
    BlkReadStr(stream, s->fSymbol);
    BlkReadStr(stream, s->fNazwa);
    BlkReadStr(stream, s->fSJM);
    if (s->JestKjs() && wersja > 2) s->Kjs().Wczytaj(stream, wersja);
    // In a read's runs the price lists' arrays lie by their variants and go back with the
    // estimate unwritten, and stay off the free lists that the items' arrays are taken from.
    pula::TTabliceWBiegach tablice;
    s->fCenyT->Wczytaj(stream, wersja);
    s->fCenyI->Wczytaj(stream, wersja);
    return s;
}

void TSrodek::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteByte(stream, fTyp);
    BlkWriteStr(stream, fSymbol);
    BlkWriteStr(stream, fNazwa);
    BlkWriteStr(stream, fSJM);
    if (JestKjs()) const_cast<TSrodek*>(this)->Kjs().Zapisz(stream);
    fCenyT->Zapisz(stream);
    fCenyI->Zapisz(stream);
}

void TSrodek::Ustaw(std::uint8_t typ, const std::string& symbol, const std::string& jm, const std::string& nazwa) {
    fTyp = typ;
    fSymbol = symbol;
    NormalizujSymbol(typ & 0x7F, fSymbol);
    fSJM = jm;
    fNazwa = nazwa;
    fKosztorys.Srodki().KasujIndeks();
    fKosztorys.ZmianaRodzajuSrodka();
    fKosztorys.ZmianaWyboruCen();
}

void TSrodek::setTyp(std::uint8_t t) {
    if (t == fTyp) return;
    fTyp = t;
    fKosztorys.Srodki().KasujIndeks();
    fKosztorys.ZmianaRodzajuSrodka();
    fKosztorys.ZmianaWyboruCen();
    Zmiana(kZmianaNormy);
}

void TSrodek::setSymbol(const std::string& s) {
    std::string n = s;
    NormalizujSymbol(fTyp & 0x7F, n);
    if (n == fSymbol) return;
    fSymbol = n;
    fKosztorys.Srodki().KasujIndeks();
    Zmiana(kZmianaNormy);
}

void TSrodek::setSJM(const std::string& kod) {
    if (kod == fSJM) return;
    fSJM = kod;
    fKosztorys.ZmianaRodzajuSrodka();  // a one-off equipment cost is known by its unit
    Zmiana(kZmianaNormy);
}

void TSrodek::setNazwa(const std::string& s) {
    if (s == fNazwa) return;
    fNazwa = s;
    fKosztorys.Srodki().KasujIndeks();
    Zmiana(kZmianaTekstow);
}

void TSrodek::Zmiana(int rodzaj) {
    {
        TWermatUpdate update(fKosztorys);
        for (int i = 1; i <= fPozycje.GetCount(); ++i)
            static_cast<TPozycja*>(fPozycje.GetItem(i))->Changed(this, rodzaj, kMaskaEl1do8);
    }
    if (rodzaj != kZmianaTekstow) ZerujPorownawcze(0);
}

bool TSrodek::JestKjs() const { return (fTyp & 0x7F) == kTypSprzet && fSJM == "020"; }

TSrKjs& TSrodek::Kjs() {
    if (!JestKjs()) {
        const char litera = ZnakTypu(fTyp) ? ZnakTypu(fTyp) : ' ';
        throw EWermatError("TSrodek.Kjs - Niewłaściwe odwołanie (Typ="_cp + std::string(1, litera) + ", Sjm=" + fSJM +
                           ")");
    }
    if (!fKjs) fKjs = std::make_unique<TSrKjs>(*this);
    return *fKjs;
}

bool TSrodek::BezIndeksu() const { return SymbolBezIndeksu(fTyp & 0x7F, fSymbol, true); }
bool TSrodek::BezIndeksuWlasnego() const { return SymbolBezIndeksu(fTyp & 0x7F, fSymbol, false); }

void TSrodek::UsunCeny() {
    if (JestKjs()) Kjs().Zeruj();
    for (int i = 1; i <= fCenyT->GetCount(); ++i) fCenyT->GetItem(i)->Wyczysc();
    for (int i = 1; i <= fCenyI->GetCount(); ++i) fCenyI->GetItem(i)->Wyczysc();
}

// ---- Comparison prices

void TSrodek::ZerujPorownawcze(int n) {
    if (n == 0 || n == 1) fPorownanie[0].Wazna = false;
    if (n == 0 || n == 2) fPorownanie[1].Wazna = false;
}

void TSrodek::LiczPorownawcza(int n) {
    TPorownanie& p = fPorownanie[n - 1];
    p = TPorownanie{};
    const TSrodki::TPorownanie& z = fKosztorys.Srodki().Porownanie(n);
    const int typ = fTyp & 0x7F;
    try {
        if (z.Kosztorys) {
            // A resource the other estimate lacks has no comparison price (0).
            p.Cena = z.Kosztorys->CenaZWermata(fTyp, fSymbol, p.ZKZ, fSJM, fNazwa);
        } else if (typ == kTypRobocizna) {
            return;  // labour has no comparison price; asked again next time
        } else {
            IZbiorWermata* cennik = typ == kTypMaterial ? z.CennikM : typ == kTypSprzet ? z.CennikS : nullptr;
            if (cennik && cennik->Aktywny()) p.Cena = CenaZCennikaBuforem(*cennik, z.KatalogMat, p.ZKZ);
        }
    } catch (...) {
        p.Cena = 0;
        p.ZKZ = false;
    }
    p.Wazna = true;
}

// A price window asks every resource in turn: the list's value cache answers the run of
// look-ups; it is switched off again whatever the look-up did.
Extended TSrodek::CenaZCennikaBuforem(IZbiorWermata& cennik, IZbiorWermata* katalogMat, bool& zKZ) const {
    cennik.BuforCen(true);
    Extended cena = 0;
    try {
        cena = CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, katalogMat, &cennik);
    } catch (...) {
        cennik.BuforCen(false);
        throw;
    }
    cennik.BuforCen(false);
    return cena;
}

Extended TSrodek::CenaPorownawcza(int n) {
    if (n != 1 && n != 2) return 0;
    if (!fPorownanie[n - 1].Wazna) LiczPorownawcza(n);
    return fPorownanie[n - 1].Cena;
}

bool TSrodek::CenaPorownawczaZKZ(int n) {
    if (n != 1 && n != 2) return false;
    if (!fPorownanie[n - 1].Wazna) LiczPorownawcza(n);
    return fPorownanie[n - 1].ZKZ;
}

Extended TSrodek::CenaZCennika(IZbiorWermata* cennik, IZbiorWermata* katalogMat) const {
    return CenaZCennikaZb(fTyp, fSymbol, fSJM, nullptr, katalogMat, cennik);
}

// ---- Default prices

Extended TSrodek::CenaZPoziomow(bool t, bool& zKZ) const {
    zKZ = false;
    const TWermat2& k = fKosztorys;
    IZbiorWermata* m1 = k.Zbior(t ? zbCennikMT1 : zbCennikMI1);
    IZbiorWermata* m2 = k.Zbior(t ? zbCennikMT2 : zbCennikMI2);
    IZbiorWermata* s1 = k.Zbior(t ? zbCennikST1 : zbCennikSI1);
    IZbiorWermata* s2 = k.Zbior(t ? zbCennikST2 : zbCennikSI2);
    IZbiorWermata* mater = k.Zbior(zbMater);
    const TPoziomyCen& poziomy = t ? k.PoziomyCenT() : k.PoziomyCenI();
    const int typ = fTyp & 0x7F;
    if (!m1 || !m2 || !s1 || !s2 || (typ == kTypMaterial && !mater) || !poziomy.getStan(TPoziomyCen::kUstalone))
        return 0;
    Extended cena = 0;
    try {
        switch (typ) {
            case kTypRobocizna: cena = poziomy.getStawka(TPoziomyCen::kStawkaR); break;
            case kTypMaterial:
                cena = CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, mater, m1);
                if (Rowne(cena, 0)) cena = CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, mater, m2);
                break;
            case kTypSprzet:
                cena = CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, mater, s1);
                if (Rowne(cena, 0)) cena = CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, mater, s2);
                break;
            default: break;
        }
    } catch (...) {
        Zglos();
    }
    return cena;
}

Extended TSrodek::CenaZPoziomowT(bool& zKZ) const { return CenaZPoziomow(true, zKZ); }
Extended TSrodek::CenaZPoziomowI(bool& zKZ) const { return CenaZPoziomow(false, zKZ); }

Extended TSrodek::CenaWlasna(bool& zKZ) const {
    zKZ = false;
    const int typ = fTyp & 0x7F;
    try {
        if (typ == kTypMaterial) {
            IZbiorWermata* mw = fKosztorys.Zbior(zbCennikMW);
            IZbiorWermata* mater = fKosztorys.Zbior(zbMater);
            if (!mw || !mater) return 0;
            return CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, mater, mw);
        }
        if (typ == kTypSprzet) {
            IZbiorWermata* sw = fKosztorys.Zbior(zbCennikSW);
            return sw ? CenaZCennikaZb(fTyp, fSymbol, fSJM, &zKZ, nullptr, sw) : 0;
        }
    } catch (...) {
        Zglos();
    }
    return 0;
}

// ---- Copies between the sides

void TSrodek::KopiujCenyTDoI() {
    TWermatUpdate update(fKosztorys);
    if (fCenyT->GetCount() == 0) return;  // no use refers to any variant
    for (int i = 1; i <= fCenyT->GetCount(); ++i) {
        TSrCenaT* t = fCenyT->GetItem(i);
        auto* nowa = new TSrCenaI(this);
        fCenyI->Add(nowa);
        nowa->setCenaBezKZ(t->Cena());
        nowa->setZamrozona(t->Zamrozona());
        // Each entry of t's items is one use; every use of t moves to the new variant,
        // leaving the old investor variants without uses, which frees them.
        for (int j = t->Pozycje().GetCount(); j >= 1; --j) {
            auto* p = static_cast<TPozycja*>(t->Pozycje().GetItem(j));
            TPozSrodki& uz = p->Srodki();
            for (int u = 1; u <= uz.GetCount(); ++u)
                if (uz.GetItem(u)->CenaT() == t && uz.GetItem(u)->CenaI() != nowa) {
                    uz.GetItem(u)->setCenaI(*nowa);
                    break;
                }
        }
    }
    // Variants that no use referred to go as well.
    for (int i = fCenyI->GetCount(); i >= 1; --i)
        if (fCenyI->GetItem(i)->Pozycje().GetCount() == 0) fCenyI->Usun(i);
}

void TSrodek::KopiujCenyIDoT() {
    TWermatUpdate update(fKosztorys);
    if (fCenyI->GetCount() == 0) return;
    for (int i = 1; i <= fCenyI->GetCount(); ++i) {
        TSrCenaI* c = fCenyI->GetItem(i);
        auto* nowa = new TSrCenaT(this);
        fCenyT->Add(nowa);
        nowa->setCena(c->WliczoneKZ() ? 0 : c->getCenaWpisana());
        nowa->setZamrozona(c->Zamrozona());
        for (int j = c->Pozycje().GetCount(); j >= 1; --j) {
            auto* p = static_cast<TPozycja*>(c->Pozycje().GetItem(j));
            TPozSrodki& uz = p->Srodki();
            for (int u = 1; u <= uz.GetCount(); ++u)
                if (uz.GetItem(u)->CenaI() == c && uz.GetItem(u)->CenaT() != nowa) {
                    uz.GetItem(u)->setCenaT(*nowa);
                    break;
                }
        }
    }
    for (int i = fCenyT->GetCount(); i >= 1; --i)
        if (fCenyT->GetItem(i)->Pozycje().GetCount() == 0) fCenyT->Usun(i);
}

void TSrodek::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaStr("Typ", std::string(1, ZnakTypu(fTyp))), nullptr);
    callback(node, OpisPolaNapis("Symbol", fSymbol), nullptr);
    callback(node, OpisPolaNapis("Nazwa ", fNazwa), nullptr);
    callback(node, OpisPolaNapis("SJM   ", fSJM), nullptr);
    if (JestKjs()) callback(node, "Kjs", &Kjs());
    callback(node, OpisListy("CenyT", fCenyT.get()), fCenyT.get());
    callback(node, OpisListy("CenyI", fCenyI.get()), fCenyI.get());
    callback(node, OpisListy("Pozycje", &fPozycje), &fPozycje);
}

// ---- TSrodki

TSrodki::TSrodki(TWermat2& kosztorys) : TWermatLista("#SRODKI#", true), fKosztorys(kosztorys) {
    NalezyDo(LicznikiKosztorysu(kosztorys), true);
}

TSrodki::~TSrodki() {
    fNiszczenie = true;
    Clear();
}

TSrodek* TSrodki::Srodek(int i) const { return static_cast<TSrodek*>(GetItem(i)); }

std::size_t THashKluczaSrodka::operator()(const TWidokKluczaSrodka& k) const {
    const std::hash<std::string_view> h;
    return (h(k.Symbol) * 31 + h(k.Nazwa)) * 8 + k.Typ;
}

// Every look-up asks for the name too: keyed by kind and symbol alone, the resources that
// share a kind's default symbol (all of an imported estimate's) would be walked name by name
// for each look-up.
TWidokKluczaSrodka TSrodki::Klucz(const TSrodek& s) {
    return {static_cast<std::uint8_t>(s.Typ() & 0x7F), s.Symbol(), s.Nazwa()};
}

int TSrodki::IndeksSrodka(const TSrodek* s) const {
    const auto trafia = [&] {
        return s->fNrWLiscie >= 1 && s->fNrWLiscie <= GetCount() && GetItem(s->fNrWLiscie) == s;
    };
    if (trafia()) return s->fNrWLiscie;
    // The list changed since: every resource learns its place again in one walk.
    for (int i = 1; i <= GetCount(); ++i) Srodek(i)->fNrWLiscie = i;
    return trafia() ? s->fNrWLiscie : 0;
}

void TSrodki::Indeksuj() {
    // Entries added or taken out past this list's own operations show in the count.
    if (fIndeksWazny && fIndeks.size() == static_cast<size_t>(GetCount())) return;
    fIndeks.clear();
    fIndeks.reserve(static_cast<size_t>(GetCount()));
    for (int i = 1; i <= GetCount(); ++i)
        fIndeks.emplace(
            TKluczSrodka{static_cast<std::uint8_t>(Srodek(i)->Typ() & 0x7F), Srodek(i)->Symbol(), Srodek(i)->Nazwa()},
            Srodek(i));
    fIndeksWazny = true;
}

void TSrodki::Usun(int index) {
    TSrodek* s = Srodek(index);
    // While the whole estimate is cleared its items are gone already and their uses left
    // without unlinking (see TPozSrodek::Rozlacz): the lists of items are dropped unread.
    if (!fNiszczenie && !fKosztorys.Czyszczenie()) {
        // The uses of the resource go first, each from its item; the last one frees the
        // resource through this list again.
        while (s->Pozycje().GetCount() > 0) {
            auto* p = static_cast<TPozycja*>(s->Pozycje().GetItem(s->Pozycje().GetCount()));
            TPozSrodek* u = p->Srodki().SzukajSrodka(s, nullptr);
            if (!u) {
                s->Pozycje().TWermatLista::Usun(s->Pozycje().GetCount());
                continue;
            }
            const bool ostatni = s->Pozycje().GetCount() == 1;
            p->Srodki().Usun(u->getIndeks());
            if (ostatni) return;
        }
    }
    if (fNiszczenie || fKosztorys.Czyszczenie()) ZapowiedzZwalniane(static_cast<std::size_t>(index - 1));
    if (fIndeksWazny && (fNiszczenie || fKosztorys.Czyszczenie())) {
        // Every resource is going: the index goes at once instead of entry by entry (each a
        // key built and hashed), and is built again when it is next asked.
        fIndeks.clear();
        fIndeksWazny = false;
    } else if (fIndeksWazny) {
        auto zakres = fIndeks.equal_range(Klucz(*s));
        for (auto it = zakres.first; it != zakres.second; ++it)
            if (it->second == s) {
                fIndeks.erase(it);
                break;
            }
    }
    // Still at its place unless removing its uses moved the list (a clear walks from the end).
    TWermatLista::Usun(index <= GetCount() && Srodek(index) == s ? index : IndexOf(s));
}

void TSrodki::Sortuj() {
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        return SrodekPrzed(*static_cast<const TSrodek*>(a), *static_cast<const TSrodek*>(b));
    });
}

TSrodek* TSrodki::Szukaj(const TSrodek* oprocz, std::uint8_t typ, const std::string& jm, const std::string& nazwa,
                         const std::string& symbol) {
    std::string s = symbol;
    NormalizujSymbol(typ & 0x7F, s);
    Indeksuj();
    TSrodek* wynik = nullptr;
    int pozycja = 0;
    auto zakres = fIndeks.equal_range(TWidokKluczaSrodka{static_cast<std::uint8_t>(typ & 0x7F), s, nazwa});
    for (auto it = zakres.first; it != zakres.second; ++it) {
        TSrodek* r = it->second;
        if (r == oprocz || (!jm.empty() && r->SJM() != jm)) continue;
        if (!wynik) {
            wynik = r;
            continue;
        }
        // Several fit: the first in the list wins.
        if (pozycja == 0) pozycja = IndexOf(wynik);
        const int p = IndexOf(r);
        if (p < pozycja) {
            wynik = r;
            pozycja = p;
        }
    }
    return wynik;
}

TSrodek* TSrodki::ZnajdzLubDodaj(std::uint8_t typ, const std::string& symbol, const std::string& jm,
                                 const std::string& nazwa) {
    if (TSrodek* s = Znajdz(typ, symbol, jm, nazwa)) return s;
    Indeksuj();
    auto* s = new TSrodek(fKosztorys);
    s->fTyp = typ;
    s->fSymbol = symbol;
    NormalizujSymbol(typ & 0x7F, s->fSymbol);
    s->fSJM = jm;
    s->fNazwa = nazwa;
    Add(s);
    fIndeks.emplace(TKluczSrodka{static_cast<std::uint8_t>(typ & 0x7F), s->Symbol(), s->Nazwa()}, s);
    return s;
}

// Moves d's variants and uses over to r; d is left without either.
void TSrodki::Przejmij(TSrodek& r, TSrodek& d) {
    fKosztorys.ZmianaPowiazanSrodkow();
    while (d.CenyT().GetCount() > 0) {
        auto* c = static_cast<TSrCenaT*>(d.CenyT().Wyjmij(1));
        c->setSrodek(&r);
        r.CenyT().Add(c);
    }
    while (d.CenyI().GetCount() > 0) {
        auto* c = static_cast<TSrCenaI*>(d.CenyI().Wyjmij(1));
        c->setSrodek(&r);
        r.CenyI().Add(c);
    }
    for (int i = d.Pozycje().GetCount(); i >= 1; --i) {
        auto* p = static_cast<TPozycja*>(d.Pozycje().GetItem(i));
        if (TPozSrodek* u = p->Srodki().SzukajSrodka(&d, nullptr)) u->PrzeniesSrodek(r);
    }
    d.Pozycje().Clear();
    fKosztorys.Changed(this, kZmianaTekstow, 96);
}

// Merges the equals of r into it; the emptied resources are only marked, so that a run
// over the whole list takes them out in one pass.
bool TSrodki::ScalDo(TSrodek& r, std::unordered_set<const TSrodek*>& usuniete) {
    Indeksuj();
    bool zmiana = false;
    auto zakres = fIndeks.equal_range(Klucz(r));
    std::vector<TSrodek*> rowne;
    for (auto it = zakres.first; it != zakres.second; ++it) {
        TSrodek* d = it->second;
        if (d != &r && !usuniete.count(d) && d->SJM() == r.SJM()) rowne.push_back(d);
    }
    for (TSrodek* d : rowne) {
        Przejmij(r, *d);
        usuniete.insert(d);
        zmiana = true;
    }
    return zmiana;
}

void TSrodki::UsunOznaczone(const std::unordered_set<const TSrodek*>& usuniete) {
    if (usuniete.empty()) return;
    UsunGdy([&](const TWermatObj* o) { return usuniete.count(static_cast<const TSrodek*>(o)) > 0; });
    fIndeksWazny = false;
}

void TSrodki::Scal(TSrodek& r) {
    std::unordered_set<const TSrodek*> usuniete;
    if (!ScalDo(r, usuniete)) return;
    UsunOznaczone(usuniete);
    Sortuj();
}

void TSrodki::ScalWszystkie(const std::function<void(int)>& postep) {
    TWermatUpdate update(fKosztorys);
    if (postep) postep(0);
    std::unordered_set<const TSrodek*> usuniete;
    const int n = GetCount();
    bool zmiana = false;
    for (int i = 1; i <= n; ++i) {
        TSrodek* s = Srodek(i);
        if (usuniete.count(s)) continue;
        zmiana |= ScalDo(*s, usuniete);
        for (int j = 1; j <= s->CenyT().GetCount(); ++j) s->CenyT().Scal(*s->CenyT().GetItem(j));
        for (int j = 1; j <= s->CenyI().GetCount(); ++j) s->CenyI().Scal(*s->CenyI().GetItem(j));
        if (postep) postep(static_cast<int>(static_cast<long long>(i) * 100 / n));
    }
    UsunOznaczone(usuniete);
    if (zmiana) Sortuj();
    if (postep) postep(100);
}

void TSrodki::UstawPorownanieKosztorys(int n, TWermat2* kosztorys) {
    WyczyscPorownanie(n);
    fPorownanie[n == 2 ? 1 : 0].Kosztorys = kosztorys;
}

void TSrodki::UstawPorownanieCenniki(int n, IZbiorWermata* cennikM, IZbiorWermata* katalogMat, IZbiorWermata* cennikS) {
    WyczyscPorownanie(n);
    TPorownanie& p = fPorownanie[n == 2 ? 1 : 0];
    p.CennikM = cennikM;
    p.KatalogMat = katalogMat;
    p.CennikS = cennikS;
}

void TSrodki::WyczyscPorownanie(int n) {
    fPorownanie[n == 2 ? 1 : 0] = TPorownanie{};
    for (int i = 1; i <= GetCount(); ++i) Srodek(i)->ZerujPorownawcze(n == 2 ? 2 : 1);
}

void TSrodki::KopiujCenyTDoI() {
    TWermatUpdate update(fKosztorys);
    for (int i = 1; i <= GetCount(); ++i) Srodek(i)->KopiujCenyTDoI();
}

void TSrodki::KopiujCenyIDoT() {
    TWermatUpdate update(fKosztorys);
    for (int i = 1; i <= GetCount(); ++i) Srodek(i)->KopiujCenyIDoT();
}

bool TSrodki::BrakiCen(std::vector<std::pair<std::string, TWermatObj*>>* linie) {
    bool braki = false;
    const bool t = fKosztorys.JestT();
    for (int i = 1; i <= GetCount(); ++i) {
        TSrodek* s = Srodek(i);
        if (s->JestKjs()) continue;
        const int n = t ? s->CenyT().GetCount() : s->CenyI().GetCount();
        for (int j = 1; j <= n; ++j) {
            TSrCena* c = t ? static_cast<TSrCena*>(s->CenyT().GetItem(j)) : s->CenyI().GetItem(j);
            if (!c->CenaZerowa()) continue;
            braki = true;
            if (!linie) continue;
            std::string powod;
            switch (s->Typ() & 0x7F) {
                case kTypRobocizna: powod = "Brak stawki robocizny"; break;
                case kTypMaterial: powod = NaKodWewn("Brak ceny materiału ("_cpv) + s->Symbol() + ")"; break;
                default: powod = NaKodWewn("Brak ceny sprzętu ("_cpv) + s->Symbol() + ")"; break;
            }
            char buf[64];
            std::snprintf(buf, sizeof buf, "%c  %-8s  ", ZnakTypu(s->Typ()) ? ZnakTypu(s->Typ()) : ' ',
                          s->Symbol().c_str());
            linie->emplace_back(buf + powod, c);
        }
    }
    return braki;
}

void TSrodki::Wczytaj(TStream& stream, int wersja) {
    Clear();
    fPorownanie[0] = fPorownanie[1] = TPorownanie{};
    WczytajNaglowek(stream, wersja);
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    TOdroczoneUzycia* odroczone = fKosztorys.OdroczoneUzycia();
    // A resource's record takes more than 16 bytes (bounds a damaged count's reserve).
    if (odroczone) odroczone->RezerwujSrodki(static_cast<int>(std::min<std::int64_t>(n, Zostalo(stream) / 16)));
    for (int i = 0; i < n; ++i) {
        TSrodek* s = TSrodek::CreateFromStream(fKosztorys, wersja, stream).release();
        Add(s);
        if (odroczone) odroczone->DodajSrodek(*s);
    }
    fIndeksWazny = false;
}

namespace {

// The next of what writing a resource reads (step `etap` of kEtapyZapisu): the resource, its
// two price lists and its long texts, the lists' entries, the variants. Always inlined: a
// function that only asks ahead has no effect the compiler must keep, and a call to it was
// dropped whole.
constexpr int kEtapyZapisu = 4;

template <typename Lista>
[[gnu::always_inline]] inline void ZapowiedzCeny(const Lista& lista, int etap) {
    const int n = lista.GetCount();
    if (etap == 1) lista.ZapowiedzSiebie();
    else if (etap == 2)
        for (int i = 1; i <= n; i += 8) lista.ZapowiedzWpis(i);
    else if (etap == 3)
        for (int i = 1; i <= n; ++i) ZapowiedzDoPola(lista.GetItem(i), *lista.GetItem(i));
}

[[gnu::always_inline]] inline void ZapowiedzZapisSrodka(const TSrodek& s, int etap) {
    if (etap == 0) {
        ZapowiedzDoPola(&s, s);
        return;
    }
    ZapowiedzCeny(s.CenyT(), etap);
    ZapowiedzCeny(s.CenyI(), etap);
    if (etap != 1) return;
    for (const std::string* t : {&s.Symbol(), &s.Nazwa()})
        if (t->size() > 15) __builtin_prefetch(t->data());
}

}  // namespace

void TSrodki::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    const int n = GetCount();
    BlkWriteInt(stream, n);
    // A pipeline: while resource i is written, resource i + 1 takes the last step of asking,
    // i + 2 the one before, and so on. A resource added among items being built lies apart
    // from its neighbours in the list, and without this every one of its objects was a wait.
    for (int i = 1 - kEtapyZapisu; i <= n; ++i) {
        for (int etap = 0; etap < kEtapyZapisu; ++etap)
            if (const int j = i + kEtapyZapisu - etap; j >= 1 && j <= n) ZapowiedzZapisSrodka(*Srodek(j), etap);
        if (i >= 1) Srodek(i)->Zapisz(stream);
    }
}

}  // namespace lurax
