// The estimate's group list: adding, moving, copying and deleting groups, renumbering the
// symbols of following groups, sorting by keys, the fixed amounts across top groups and
// the stored form with its parent and text blocks.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Czesci.h"
#include "engine/Wermat2_Watki.h"
#include "engine/Wermat2_ZapisKopii.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Zaokr.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace lurax {
namespace {

bool TylkoCyfry(std::string_view t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a numeric symbol (empty counts as 0); large values saturate.
long long Liczba(std::string_view t) {
    long long n = 0;
    for (char c : t) n = std::min<long long>(n * 10 + (c - '0'), 999999999999LL);
    return n;
}

// How the symbols of one level compare: as numbers, as Roman numerals, or as texts.
enum class TRodzajPoziomu { Nieustalony, Liczbowy, Rzymski, Mieszany };

// Compares two symbols of siblings the way the sort orders them.
int PorownajSymbole(const std::string& a, const std::string& b) {
    const std::string ua = DuzeAscii(a), ub = DuzeAscii(b);
    if (TylkoCyfry(ua) && TylkoCyfry(ub)) {
        const long long x = Liczba(ua), y = Liczba(ub);
        return x < y ? -1 : x > y;
    }
    if (!ua.empty() && !ub.empty() && ZnakiRzymskie(ua) && ZnakiRzymskie(ub)) {
        const int x = RzymskaNaLiczbe(ua), y = RzymskaNaLiczbe(ub);
        return x < y ? -1 : x > y;
    }
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0;
}

}  // namespace

// ---- TGrupyRO

TGrupa* TGrupyRO::Grupa(int i) const { return static_cast<TGrupa*>(GetItem(i)); }

TGrupa* TGrupyRO::SzukajSymbolu(const std::string& symbol, const TGrupa* oprocz) const {
    for (int i = 1; i <= GetCount(); ++i) {
        TGrupa* g = Grupa(i);
        if (g != oprocz && g->Symbol() == symbol) return g;
    }
    return nullptr;
}

void TGrupyRO::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    for (int i = 1; i <= GetCount(); ++i) callback(node, "Grupa: " + Grupa(i)->getSymbolPelny(), nullptr);
}

// ---- TGrupy: life cycle and changes

TGrupy::~TGrupy() {
    // The estimate is going: groups leave without notices.
    fNiszczenie = true;
    Clear();
}

void TGrupy::Clear() {
    const bool bylo = fUsuwaWszystkie;
    fUsuwaWszystkie = true;
    try {
        TWermatLista::Clear();
    } catch (...) {
        fUsuwaWszystkie = bylo;
        throw;
    }
    fUsuwaWszystkie = bylo;
}

void TGrupy::Powiadom(int rodzaj) {
    if (!fNiszczenie) fKosztorys.Changed(this, rodzaj, kMaskaEl1do8);
}

int TGrupy::MaxPoziom() {
    if (fMaxPoziom < 0) {
        fMaxPoziom = 0;
        for (int i = 1; i <= GetCount(); ++i) fMaxPoziom = std::max(fMaxPoziom, Grupa(i)->getPoziom());
    }
    return fMaxPoziom;
}

TGrupa* TGrupy::Dodaj(TGrupa* grupa) { return Wstaw(GetCount() + 1, grupa); }

TGrupa* TGrupy::Wstaw(int index, TGrupa* grupa) {
    TWermatLista::Wstaw(index, grupa);
    Powiadom(kZmianaGrup);
    return grupa;
}

TGrupa* TGrupy::DodajNowa() { return Dodaj(new TGrupa(fKosztorys)); }

TGrupa* TGrupy::WstawNowa(int index, TGrupa* nadrzedna) {
    TWermatUpdate update(fKosztorys);
    auto* g = new TGrupa(fKosztorys);
    Wstaw(index, g);
    g->setNadrzedna(nadrzedna);
    return g;
}

void TGrupy::PrzesunGrupe(int z, int na) {
    TWermatUpdate update(fKosztorys);
    TGrupa* g = Grupa(z);
    const int rozmiar = 1 + g->getPodGrupy(1).GetCount();
    if (na >= z && na <= z + rozmiar) return;        // into its own place or subtree
    if (na < 1 || na > GetCount() + 1) GetItem(na);  // the range error
    // The subtree stands in one run from z; move it entry by entry, keeping its order.
    for (int k = 0; k < rozmiar; ++k) {
        if (na < z) TWermatLista::Przesun(z + k, na + k);
        else TWermatLista::Przesun(z, na - 1);
    }
    Powiadom(kZmianaGrup);
}

void TGrupy::Usun(int index) {
    if (fNiszczenie) {
        TWermatLista::Usun(index);
        return;
    }
    TWermatUpdate update(fKosztorys);
    // No scaffolding list may keep a link to the group's items once they are gone; the
    // subgroups see to their own items as the group's destructor removes them.
    if (!fKosztorys.Czyszczenie()) {
        TPozycje& pozycje = Grupa(index)->Pozycje();
        for (int i = 1; i <= pozycje.GetCount(); ++i) UsunOdwolaniaRusztowan(fKosztorys, *pozycje.GetItem(i));
    }
    TWermatLista::Usun(index);
    Powiadom(kZmianaGrup);
}

void TGrupy::UsunZostawPodgrupy(int index) {
    TWermatUpdate update(fKosztorys);
    TGrupa* g = Grupa(index);
    TGrupyRO& pod = g->getPodGrupy(0);
    std::vector<TGrupa*> dzieci;
    for (int i = 1; i <= pod.GetCount(); ++i) dzieci.push_back(pod.Grupa(i));
    for (TGrupa* d : dzieci) d->PrzeniesPod(g->Nadrzedna());
    for (TGrupa* a = g; a; a = a->Nadrzedna()) a->KasujPodGrupy();
    Usun(IndexOf(g));
}

TGrupa* TGrupy::KopiujGrupe(const TGrupa& zrodlo, TGrupa* nadrzedna, bool wszystkiePozycje, bool zNarzutami) {
    TWermatUpdate update(fKosztorys);
    TGrupa* g = DodajNowa();
    try {
        g->setNadrzedna(nadrzedna);
        g->Assign(zrodlo, zNarzutami, wszystkiePozycje);
        TGrupyRO& pod = const_cast<TGrupa&>(zrodlo).getPodGrupy(0);
        std::vector<TGrupa*> dzieci;
        for (int i = 1; i <= pod.GetCount(); ++i) dzieci.push_back(pod.Grupa(i));
        for (TGrupa* d : dzieci) KopiujGrupe(*d, g, wszystkiePozycje, zNarzutami);
    } catch (...) {
        if (const int i = IndexOf(g); i > 0) Usun(i);
        throw;
    }
    return g;
}

// ---- Symbols and order

void TGrupy::PrzenumerujNastepne(TGrupa& grupa) {
    TGrupyRO& rodzenstwo = grupa.Nadrzedna() ? grupa.Nadrzedna()->getPodGrupy(0) : fKosztorys.getGrupyGlowne();
    const int a = rodzenstwo.IndexOf(&grupa);
    if (a == 0) return;
    std::string s = grupa.Symbol();
    bool rzymskie = ZnakiRzymskie(DuzeAscii(s));
    for (int i = a + 1; i <= rodzenstwo.GetCount(); ++i) {
        if (!NastepnySymbolGrupy(s, rzymskie)) break;
        rodzenstwo.Grupa(i)->UstawSymbol(s);
    }
    fKosztorys.Changed(this, kZmianaTekstow, kMaskaEl1do8);
}

bool TGrupy::PrzenumerujSymbole(TGrupa& grupa) {
    TGrupyRO& rodzenstwo = grupa.Nadrzedna() ? grupa.Nadrzedna()->getPodGrupy(0) : fKosztorys.getGrupyGlowne();
    const int a = rodzenstwo.IndexOf(&grupa);
    if (a == 0 || a == rodzenstwo.GetCount()) return false;
    if (a > 1) {
        if (PorownajSymbole(grupa.Symbol(), rodzenstwo.Grupa(a - 1)->Symbol()) <= 0) return false;
        const int wynik =
            PokazOkienko("Zmiana symboli grup", "Czy zmienić automatycznie\rsymbole pozostałych grup ?"_cp, mbQuestion,
                         mbTak | mbNie | mbAnuluj);
        if (wynik == mrAnuluj) throw EAbort();
        if (wynik != mrTak) return false;
    }
    PrzenumerujNastepne(grupa);
    return true;
}

void TGrupy::Sortuj() {
    const int n = GetCount();
    // Each level's kind and, for numbers, the widest value, so keys compare as numbers.
    std::vector<TRodzajPoziomu> rodzaje;
    std::vector<size_t> szerokosci;
    std::vector<int> poziomy(n + 1);
    for (int i = 1; i <= n; ++i) {
        TGrupa* g = Grupa(i);
        const int p = poziomy[i] = g->getPoziom();
        if (p >= static_cast<int>(rodzaje.size())) {
            rodzaje.resize(p + 1, TRodzajPoziomu::Nieustalony);
            szerokosci.resize(p + 1, 3);
        }
        const std::string s = DuzeAscii(g->Symbol());
        const bool liczba = TylkoCyfry(s), rzymska = !s.empty() && ZnakiRzymskie(s);
        TRodzajPoziomu& r = rodzaje[p];
        if (r == TRodzajPoziomu::Nieustalony)
            r = liczba ? TRodzajPoziomu::Liczbowy : rzymska ? TRodzajPoziomu::Rzymski : TRodzajPoziomu::Mieszany;
        else if ((r == TRodzajPoziomu::Liczbowy && !liczba) || (r == TRodzajPoziomu::Rzymski && !rzymska))
            r = TRodzajPoziomu::Mieszany;
        const long long v = liczba ? Liczba(s) : rzymska ? RzymskaNaLiczbe(s) : 0;
        szerokosci[p] = std::max(szerokosci[p], std::to_string(v).size());
    }
    for (int i = 1; i <= n; ++i) {
        TGrupa* g = Grupa(i);
        const int p = poziomy[i];
        std::string klucz = DuzeAscii(g->Symbol());
        if (rodzaje[p] != TRodzajPoziomu::Mieszany) {
            const long long v = rodzaje[p] == TRodzajPoziomu::Liczbowy ? Liczba(klucz) : RzymskaNaLiczbe(klucz);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%0*lld", static_cast<int>(szerokosci[p]), v);
            klucz = buf;
        }
        g->fSymbSort = g->Nadrzedna() ? g->Nadrzedna()->fSymbSort + "." + klucz : klucz;
    }
    // The keys are the list's own: only a new order is a change of the estimate (a group that
    // changed its symbol or parent told the estimate so itself).
    std::vector<const TGrupa*> przed(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) przed[static_cast<std::size_t>(i - 1)] = Grupa(i);
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        return static_cast<const TGrupa*>(a)->fSymbSort < static_cast<const TGrupa*>(b)->fSymbSort;
    });
    for (int i = 1; i <= n; ++i) {
        if (Grupa(i) != przed[static_cast<std::size_t>(i - 1)]) {
            Powiadom(kZmianaGrup);
            return;
        }
    }
}

TGrupa* TGrupy::SzukajSymboluPelnego(const std::string& symbol, const TGrupa* oprocz) const {
    for (int i = 1; i <= GetCount(); ++i) {
        TGrupa* g = Grupa(i);
        if (g != oprocz && g->getSymbolPelny() == symbol) return g;
    }
    return nullptr;
}

// ---- Fixed amounts

Extended TGrupy::SumaKwotKosztow() const {
    Extended s = 0;
    TGrupyRO& glowne = fKosztorys.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) s += glowne.Grupa(i)->getKwKoszt();
    return s;
}

Extended TGrupy::SumaKwotZysku() const {
    Extended s = 0;
    TGrupyRO& glowne = fKosztorys.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) s += glowne.Grupa(i)->getKwZysku();
    return s;
}

bool TGrupy::MaKwotyKosztow() const {
    TGrupyRO& glowne = fKosztorys.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i)
        if (Rozne(glowne.Grupa(i)->getKwKoszt(), 0)) return true;
    return false;
}

bool TGrupy::MaKwotyZysku() const {
    TGrupyRO& glowne = fKosztorys.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i)
        if (Rozne(glowne.Grupa(i)->getKwZysku(), 0)) return true;
    return false;
}

void TGrupy::ZerujKwotyKosztow() {
    TGrupyRO& glowne = fKosztorys.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) glowne.Grupa(i)->setKwKoszt(0);
}

void TGrupy::ZerujKwotyZysku() {
    TGrupyRO& glowne = fKosztorys.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) glowne.Grupa(i)->setKwZysku(0);
}

// ---- Stored form

void TGrupy::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    const int n = GetCount();
    BlkWriteInt(stream, n);
    for (int i = 1; i <= n; ++i) {
        fKosztorys.Postep(i + 1, n + 3);
        CzescGrupy(fKosztorys, stream, kCzescRekord, i, [&] {
            TGrupa& g = *Grupa(i);
            g.Zapisz(stream, TZakresCechPozycji::Miejsce(fKosztorys, i, g.Pozycje().GetCount()));
        });
    }
}

void TGrupy::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    if (WczytajGrupyWCzesciach(fKosztorys, *this, stream, wersja, n)) return;
    // A thread that works alone only for now (a build nobody waits for yet, beside the one an
    // undo needs first) looks before each group whether it still does: once that build ends,
    // the groups left are read in parts, as they would have been had it ended before the read.
    // Only once the kept threads are free (or it comes first to them): held by another caller
    // at that moment, they would have left it alone for all the groups left.
    bool samNaRazie = watki::Sam();
    for (int i = 1; i <= n; ++i) {
        if (samNaRazie && !watki::Sam() && (watki::Pierwszy() || watki::Wolne())) {
            samNaRazie = false;
            if (WczytajGrupyWCzesciach(fKosztorys, *this, stream, wersja, n, i - 1)) return;
        }
        fKosztorys.Postep(i + 1, n + 3);
        Dodaj(TGrupa::CreateFromStream(fKosztorys, wersja, stream).release());
    }
}

void TGrupy::ZapiszBloki(TStream& stream) const {
    for (int i = 1; i <= GetCount(); ++i)
        CzescGrupy(fKosztorys, stream, kCzescBloki, i,
                   [&] { Grupa(i)->ZapiszBloki(stream, TZakresCechPozycji::Cechy(fKosztorys, i)); });
}

void TGrupy::ZapiszRodzicow(TStream& stream) const {
    // Positions from one map: looking each parent up in the list grows as groups squared.
    std::unordered_map<const TGrupa*, int> pozycje;
    pozycje.reserve(static_cast<size_t>(GetCount()));
    for (int i = 1; i <= GetCount(); ++i) pozycje.emplace(Grupa(i), i);
    for (int i = 1; i <= GetCount(); ++i) {
        const TGrupa* n = Grupa(i)->Nadrzedna();
        const auto it = n ? pozycje.find(n) : pozycje.end();
        BlkWriteInt(stream, it != pozycje.end() ? it->second : 0);
    }
}

void TGrupy::WczytajRodzicow(TStream& stream) {
    const int n = GetCount();
    std::vector<std::int32_t> rodzice(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        rodzice[i] = BlkGetInt(stream);
        // A parent stands before its children: anything else (a cycle, a position outside
        // the list) is damage, refused before any link is made.
        if (rodzice[i] < 0 || rodzice[i] >= i) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "TGrupy - Przekroczenie zakresu: %d/%d", rodzice[i], i - 1);
            throw EWermatReadError("Nieprawidłowe dane\r("_cp + buf + ")");
        }
    }
    for (int i = 1; i <= n; ++i) Grupa(i)->setNadrzedna(rodzice[i] ? Grupa(rodzice[i]) : nullptr);
    KasujPozycje();
    KasujPodgrupyWszystkich();
    // The estimate's caches of top groups and items follow the new links.
    Powiadom(kZmianaGrup);
}

void TGrupy::ZapiszTeksty(TStream& stream) const {
    for (int i = 1; i <= GetCount(); ++i) BlkWriteStr(stream, Grupa(i)->TekstGrupy);
}

void TGrupy::WczytajTeksty(TStream& stream) {
    for (int i = 1; i <= GetCount(); ++i) BlkReadStr(stream, Grupa(i)->TekstGrupy);
}

void TGrupy::OdswiezJednOdnies() {
    for (int i = 1; i <= GetCount(); ++i) {
        TJednOdnies& j = Grupa(i)->JednOdnies();
        j.setDomyslne(j.Domyslne());
    }
}

}  // namespace lurax
