/*
 * Carries out one paste into an estimate in three steps that must run in order. Przygotuj turns
 * the place tag into a target (parent group, position list or single position) plus the first free
 * symbol or number. Wklej then sends each object by its kind and the tag to a copying method,
 * which uses up fSymbol or fNumer and leaves the next value there. Zakoncz gives symbols or
 * numbers to the rows that had to make way and sorts. Refusals throw part-way, with some objects
 * possibly already inserted.
 */
#include "estimate/KosztorysWklej.h"

#include "estimate/KosztorysPrzerzut.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>

namespace lurax {

namespace {

// Indexes for setFlaga and getFlaga. PrzesunNumery relies on kWklejony to tell the new positions
// from the ones it has to renumber.
constexpr int kZwiniety = 0, kWklejony = 4;

// The next multiple of the step above n.
std::int32_t NastepnaWielokrotnosc(std::int32_t n, std::int32_t krok) { return (n / krok + 1) * krok; }

void Oznacz(TWermatObj& o) {
    o.setFlaga(kWklejony, true);
    o.setFlaga(kZwiniety, true);
}

[[noreturn]] void Odmowa(const std::string& powod) { throw ESafeException("Nie można wkleić !\r"_cp + powod); }

// Tries the conversion with an amount of 1 and drops the result. Only EJednosError means "not
// convertible"; other exceptions pass through to the caller.
bool Przeliczalne(const std::string& z, const std::string& na) {
    if (z == na) return true;
    try {
        PrzeliczJednostke(z, na, false, 1);
        return true;
    } catch (const EJednosError&) {
        return false;
    }
}

}  // namespace

// Merged positions are handled as plain positions from here on, so later tests of fRodzaj need
// only kPrzerzutPozycje.
TWklejanie::TWklejanie(TWermat2& cel, const TMiejsceWklejania& miejsce, int tag, std::uint8_t rodzaj)
    : fCel(cel),
      fM(miejsce),
      fTag(tag),
      fRodzaj(rodzaj == kPrzerzutScalone ? std::uint8_t(kPrzerzutPozycje) : rodzaj) {}

// ---------------------------------------------------------------- the place

void TWklejanie::Przygotuj() {
    // At least 1, because NastepnaWielokrotnosc and PrzesunNumery divide by the step.
    fKrok = std::max(1, KrokPozycji);
    switch (fTag) {
        case kWklejGrTutaj: PrzygotujGrupeTutaj(); break;
        case kWklejGrKoniec: {
            // fNadrzedna stays null here, which makes the pasted groups main groups; the symbols
            // start at "1" when the estimate has no groups yet.
            fBezNadrzednej = true;
            TGrupyRO& glowne = fCel.getGrupyGlowne();
            fSymbol = glowne.GetCount() ? glowne.Grupa(glowne.GetCount())->NowySymbol(false, false) : "1";
            break;
        }
        case kWklejPodGrupy:
            fNadrzedna = fM.Grupa;
            fSymbol = fM.Grupa->NowySymbol(true, false);
            break;
        case kWklejPScKonPoz:
        case kWklejPozKonPoz: {
            // The target is the merged position itself, or the one that holds the current
            // position. Inside it numbers run by one, so after a last number of 4 comes 5.
            TPozycja* s = fM.Pozycja->JestScalona() ? fM.Pozycja : fM.Pozycja->Nadrzedna();
            fLista = &s->PozycjeScal();
            fKrok = 1;
            fNumer = fLista->GetCount() ? fLista->GetItem(fLista->GetCount())->Numer() + 1 : 1;
            break;
        }
        case kWklejPScKonGr:
        case kWklejPozKonGr:
            // With a step of 10, a last number of 25 gives 30 and a last number of 30 gives 40; an
            // empty list starts at 10.
            fLista = &fM.Grupa->Pozycje();
            fNumer =
                fLista->GetCount() ? NastepnaWielokrotnosc(fLista->GetItem(fLista->GetCount())->Numer(), fKrok) : fKrok;
            break;
        case kWklejSrodki:
            fPozycja = fM.Pozycja;
            fPozycja->setFlaga(kZwiniety, false);
            break;
        case kWklejSkladniki: PrzygotujSkladniki(); break;
        case kWklejPScTutaj:
        case kWklejPozTutaj: PrzygotujPozycjeTutaj(); break;
        default: Abort();
    }
    // Kept so that PrzesunNumery can work out how many numbers the paste took.
    fPierwszyNumer = fNumer;
}

// Before a group: the group and its following siblings give up their symbols to the pasted
// ones and take the next ones when the paste ends.
void TWklejanie::PrzygotujGrupeTutaj() {
    TGrupa& g = *fM.Grupa;
    fNadrzedna = g.Nadrzedna();
    fBezNadrzednej = !fNadrzedna;
    fSymbol = g.Symbol();
    TGrupyRO& rodzenstwo = fNadrzedna ? fNadrzedna->getPodGrupy(0) : fCel.getGrupyGlowne();
    std::vector<TGrupa*> dalsze;
    // Indexes are 1-based. The groups are collected first, so the walk does not depend on what
    // clearing a symbol does to the list.
    for (int i = std::max(1, rodzenstwo.IndexOf(&g)); i <= rodzenstwo.GetCount(); ++i)
        dalsze.push_back(rodzenstwo.Grupa(i));
    // The empty symbol is also the mark by which Zakoncz finds these groups again.
    for (TGrupa* b : dalsze) b->UstawSymbol(std::string());
}

// Components at the end of an item's components, numbered on from the last one.
void TWklejanie::PrzygotujSkladniki() {
    fPozycja = fM.Pozycja;
    // Runs before anything is numbered or added, since it may abort the paste.
    if (UproscJednostke) UproscJednostke(*fPozycja);
    fKrok = std::max(1, KrokSkladnikow);
    auto& skladniki = fPozycja->Skladniki();
    fNumer =
        skladniki.GetCount() ? NastepnaWielokrotnosc(skladniki.GetItem(skladniki.GetCount())->Numer(), fKrok) : fKrok;
    fPozycja->setFlaga(1, true);
}

// Before an item: numbered on from the item before it; items of a composite count by one.
void TWklejanie::PrzygotujPozycjeTutaj() {
    // With a step of 10 and positions 10, 20, 30, pasting before 20 gives fOdNumeru 20 and fNumer
    // 20. The pasted position shares that number with the current one until PrzesunNumery moves
    // the latter up.
    TPozycja& p = *fM.Pozycja;
    fLista = &p.getLista();
    if (p.Nadrzedna()) fKrok = 1;
    const int i = p.getIndeks();
    fOdNumeru = p.Numer();
    fNumer = i <= 1 ? fKrok : NastepnaWielokrotnosc(fLista->GetItem(i - 1)->Numer(), fKrok);
}

// ---------------------------------------------------------------- the objects

void TWklejanie::Wklej(const std::vector<void*>& lista) {
    TWermatUpdate zmiana(fCel);
    // The pointers must have been stored as TWermatObj*: a cast from void* cannot adjust an
    // address taken from a derived class.
    for (void* o : lista) WklejObiekt(*static_cast<TWermatObj*>(o));
}

// The range tests depend on the numeric order of the tags: 0-2 paste as groups, 3-5 as merged
// positions, 6-8 as positions. A kind that has no action for the chosen place is passed over
// without a message.
void TWklejanie::WklejObiekt(TWermatObj& o) {
    if (fRodzaj == kPrzerzutSrodki) {
        auto& u = static_cast<TPozSrodek&>(o);
        if (fTag == kWklejSrodki) SrodekDoPozycji(u);
        else if (fTag >= kWklejPozTutaj && fTag <= kWklejPozKonGr) PozycjaZeSrodka(u);
        return;
    }
    if (fRodzaj == kPrzerzutSkladniki) {
        if (fTag == kWklejSkladniki) SkladnikDoPozycji(static_cast<TSkladnik&>(o));
        return;
    }
    if (auto* g = dynamic_cast<TGrupa*>(&o)) return WklejGrupe(*g);
    auto* p = dynamic_cast<TPozycja*>(&o);
    if (!p) return;
    if (fTag <= kWklejPodGrupy) {
        // NowaGrupa has to come first, because its first call sets fNumer for the positions that
        // follow.
        TGrupa& n = NowaGrupa();
        KopiujPozycje(*p, n.Pozycje(), fNumer);
    } else if (fTag >= kWklejPozTutaj && fTag <= kWklejPozKonGr) {
        KopiujPozycje(*p, *fLista, fNumer);
    }
}

void TWklejanie::WklejGrupe(const TGrupa& g) {
    if (fTag <= kWklejPodGrupy) {
        // Positions pasted as a group make one new group; their groups go under it.
        TGrupa* pod = fRodzaj == kPrzerzutPozycje ? &NowaGrupa() : fNadrzedna;
        const int poziom = pod ? pod->getPoziom() + 1 : 0;
        // Levels count from 0 for main groups. Under a parent of level 2 the copy lands on level
        // 3, so a subgroup depth of 1 still passes and 2 is refused.
        if (poziom + const_cast<TGrupa&>(g).GlebokoscPodgrup() > 4) Odmowa("Przekroczono dopuszczalny poziom podgrup.");
        TGrupa* kopia = fCel.Grupy().KopiujGrupe(g, pod, false, CenyZrodla);
        // Only groups placed directly at the target use the running fSymbol; those under the new
        // group get a symbol from that group, leaving the running one untouched.
        if (pod == fNadrzedna) NastepnySymbol(*kopia);
        else kopia->setSymbol(pod->NowySymbol(true, false));
        DoGrupy(*kopia);
        return;
    }
    if (fTag <= kWklejPScKonGr) {
        // The number is passed by value, so it is advanced here.
        GrupaJakoScalona(g, *fLista, fNumer);
        fNumer += fKrok;
        return;
    }
    if (fTag <= kWklejPozKonGr) PozycjeGrupy(g);
}

// Created at the first need and then reused, so all positions of one paste share one group. Their
// numbering starts at fKrok.
TGrupa& TWklejanie::NowaGrupa() {
    if (fNowa) return *fNowa;
    TGrupa* g = fCel.Grupy().DodajNowa();
    g->setNadrzedna(fNadrzedna);
    fNowa = g;
    NastepnySymbol(*g);
    DoGrupy(*g);
    fNumer = fKrok;
    return *g;
}

void TWklejanie::DoGrupy(TGrupa& g) {
    Oznacz(g);
    TGrupyRO& pod = g.getPodGrupy(1);
    for (int i = 1; i <= pod.GetCount(); ++i) Oznacz(*pod.Grupa(i));
    Zapamietaj(&g);
}

// The symbol is set before asking for the next one, because g works out the successor from its own
// place.
void TWklejanie::NastepnySymbol(TGrupa& g) {
    g.setSymbol(fSymbol);
    fSymbol = g.NowySymbol(false, false);
}

// Turns a group into a merged position, and its subgroups into merged positions nested inside,
// after the group's own positions. Two positions and one subgroup get the numbers 1, 2 and 3. A
// subgroup without a reference unit refuses the paste as well.
void TWklejanie::GrupaJakoScalona(const TGrupa& g, TPozycje& lista, std::int32_t numer) {
    TJednOdnies& j = g.JednOdnies();
    if (j.SJM().empty()) Odmowa("Nie podano jednostki odniesienia dla grupy "_cp + ZKoduWewn(g.getSymbolPelny()));
    TPozycja* s = lista.DodajNowa();
    s->setNumer(numer);
    s->setTyp(kTypScalona);
    s->setSymbol2("Grupa " + g.getSymbolPelny());
    s->setNazwa(g.getNazwa());
    s->setSJMnor(j.SJM());
    s->setSJM(j.SJM());
    // Set before the contents are copied: LiniaWScalonej divides each inner quantity by this one.
    s->UstawIlosc(j.SJM(), true, j.Ilosc());
    Oznacz(*s);
    Zapamietaj(s);
    if (lista.PozycjaNadrzedna()) LiniaWScalonej(*s);
    std::int32_t n = 1;
    for (int i = 1; i <= g.Pozycje().GetCount(); ++i) KopiujPozycje(*g.Pozycje().GetItem(i), s->PozycjeScal(), n);
    TGrupyRO& pod = const_cast<TGrupa&>(g).getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) GrupaJakoScalona(*pod.Grupa(i), s->PozycjeScal(), n++);
}

// Flattens the group into fLista, its own positions first and then each subgroup in turn.
// Scaffolding positions are left out.
void TWklejanie::PozycjeGrupy(const TGrupa& g) {
    for (int i = 1; i <= g.Pozycje().GetCount(); ++i) {
        const TPozycja& p = *g.Pozycje().GetItem(i);
        if (!p.JestRusztowaniem()) KopiujPozycje(p, *fLista, fNumer);
    }
    TGrupyRO& pod = const_cast<TGrupa&>(g).getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) PozycjeGrupy(*pod.Grupa(i));
}

// Advances the caller's number by one inside a merged position and by fKrok elsewhere, so
// successive calls continue the sequence.
TPozycja& TWklejanie::KopiujPozycje(const TPozycja& p, TPozycje& lista, std::int32_t& numer) {
    TPozycja* q = lista.DodajKopie(p, CenyZrodla ? 1 : 0);
    if (p.Nadrzedna() && !lista.PozycjaNadrzedna()) {
        // A sub-position's quantity counted per unit of its merged position; out on its
        // own it keeps what the user typed and loses the lines that tied it there.
        q->Skladniki().Clear();
        q->setIloscEd(p.getIloscEd());
    }
    Oznacz(*q);
    q->setNumer(numer);
    Zapamietaj(q);
    if (lista.PozycjaNadrzedna()) {
        LiniaWScalonej(*q);
        numer += 1;
    } else {
        numer += fKrok;
    }
    return *q;
}

// A position inside a merged one counts per unit of it: its own quantity divided by the
// merged position's norm quantity, kept as a line so the user sees where it came from.
void TWklejanie::LiniaWScalonej(TPozycja& q) {
    const TPozycja& s = *q.Nadrzedna();
    const Extended qn = s.IloscNor();
    if (Rowne(qn, 0)) return;  // no "q / 0" line: the plain quantity stays
    // Read before the lines are cleared. A quantity of 12 in a merged position of 40 becomes the
    // line "12 / 40" (0.3 per unit), apart from the decimals FixStr writes.
    const Extended ilosc = q.getIloscEd();
    q.Skladniki().Clear();
    TSkladnik* l = q.Skladniki().DodajNowy();
    l->setNumer(1);
    l->setTekst(FixStr(5, ilosc) + " / " + FixStr(3, qn));
}

// The resource lends the position its type, symbol, name and unit. The use's norm quantity moves
// to the position and the copied use gets a norm of 1, so a norm of 0.35 becomes 0.35 units of the
// position at 1 each.
void TWklejanie::PozycjaZeSrodka(const TPozSrodek& u) {
    const TSrodek& r = *u.Srodek();
    TPozycja* p = fLista->DodajNowa();
    p->setNumer(fNumer);
    p->setTyp(r.Typ());
    p->setSymbol(r.Symbol());
    p->setNazwa(r.Nazwa());
    p->setSJMnor(r.SJM());
    p->setSJM(r.SJM());
    TPozSrodek* kopia = p->Srodki().DodajKopie(u, CenyZrodla ? 1 : 2, false);
    kopia->setIloscNor(1);
    p->UstawIlosc(r.SJM(), true, u.IloscNor());
    Oznacz(*p);
    Zapamietaj(p);
    if (fLista->PozycjaNadrzedna()) LiniaWScalonej(*p);
    fNumer += fLista->PozycjaNadrzedna() ? 1 : fKrok;
}

void TWklejanie::SrodekDoPozycji(const TPozSrodek& u) {
    const TSrodek& r = *u.Srodek();
    TPozSrodek* jest = nullptr;
    // A resource with an empty symbol, or one starting with kZnacznikBraku, skips the duplicate
    // check, as such a symbol does not identify it.
    if (!r.Symbol().empty() && r.Symbol()[0] != kZnacznikBraku &&
        fPozycja->Srodki().SzukajTypSymbol(nullptr, r.Typ(), r.Symbol(), jest))
        Odmowa("W pozycji jest już środek o tym samym symbolu !\r("_cp + std::string(1, ZnakTypu(r.Typ())) + " " +
               TrimRight(ZKoduWewn(r.Symbol())) + " - " + ZKoduWewn(r.Nazwa()) + ")");
    const std::string& z = u.Pozycja().SJMnor();
    const bool auto_ = Przeliczalne(z, fPozycja->SJMnor());
    const Extended f = auto_ ? 1 : Przelicznik(z, u.Pozycja().getNazwaJM());
    TPozSrodek* kopia = fPozycja->Srodki().DodajKopie(u, CenyZrodla ? 1 : 2, auto_);
    // Without an automatic conversion the user's factor scales the norm: 2 with a factor of 0.5
    // becomes 1.
    if (!auto_) kopia->setIloscNor(kopia->IloscNor() * f);
    kopia->setFlaga(kWklejony, true);
    // The position is remembered, not the use, because the window selects a group or position row.
    Zapamietaj(fPozycja);
}

void TWklejanie::SkladnikDoPozycji(const TSkladnik& s) {
    const std::string& z = s.Pozycja().SJM();
    const bool auto_ = Przeliczalne(z, fPozycja->SJM());
    const Extended f = auto_ ? 1 : Przelicznik(z, s.Pozycja().getNazwaJM());
    // Conversion is requested only when the units differ and can be converted; with equal units
    // the line is copied as it is.
    TSkladnik* kopia = fPozycja->Skladniki().DodajKopie(s, auto_ && z != fPozycja->SJM());
    if (!auto_) kopia->setKrotnosc(kopia->Krotnosc() * f);
    kopia->setFlaga(kWklejony, true);
    kopia->setNumer(fNumer);
    fNumer += fKrok;
    Zapamietaj(fPozycja);
}

Extended TWklejanie::Przelicznik(const std::string& zJm, const std::string& zNazwa) {
    // Several objects with the same source unit ask only once per target position. A stored factor
    // of 0 is not reused, so the question comes back.
    if (fPrzelicznikPoz == fPozycja && fPrzelicznikJm == zJm && !Rowne(fPrzelicznik, 0)) return fPrzelicznik;
    // Unit names keep the internal code's superscripts, which a message box's code page has
    // not: "m²" would read "m˛". They are shown as the export files write them ("m2").
    const std::string z = ZKoduWewnEksport(zNazwa);
    const std::string na = ZKoduWewnEksport(fPozycja->getNazwaJM());
    const std::string pytanie =
        "Nie można automatycznie przeliczyć ilości\r(zmiana jednostki miary: \""_cp + z + "\" > \"" + na + "\")";
    Extended f = 1;
    for (;;) {
        const int odp =
            PokazOkienkoZPrzyciskiem("Uwaga !", pytanie, mbError, mbOk | mbAnuluj | mbExtra, "&Podaj przelicznik", 150);
        // Ok accepts the quantities unchanged with a factor of 1; closing or cancelling aborts the
        // whole paste.
        if (odp == mrOk) break;
        if (odp != mrExtra) Abort();
        // A cancelled number dialog asks the question again.
        Extended x = 1;
        if (PodajLiczbe && PodajLiczbe(z, na, x)) {
            f = x;
            break;
        }
    }
    fPrzelicznikJm = zJm;
    fPrzelicznikPoz = fPozycja;
    fPrzelicznik = f;
    return f;
}

void TWklejanie::Zapamietaj(TWermatObj* o) {
    if (!fPierwszy) fPierwszy = o;
}

// ---------------------------------------------------------------- the end

void TWklejanie::Zakoncz() {
    TWermatUpdate zmiana(fCel);
    switch (fTag) {
        case kWklejGrTutaj: {
            // The siblings are walked afresh: groups of a move within this estimate may be
            // marked for removal and keep no symbol.
            TGrupyRO& rodzenstwo = fNadrzedna ? fNadrzedna->getPodGrupy(0) : fCel.getGrupyGlowne();
            std::vector<TGrupa*> bez;
            for (int i = 1; i <= rodzenstwo.GetCount(); ++i)
                if (TGrupa* g = rodzenstwo.Grupa(i); g->Symbol().empty() && !(PomijajZaznaczone && g->getFlaga(3)))
                    bez.push_back(g);
            // Continues from the symbol after the last pasted group, so the groups that made way
            // follow it in their former order.
            std::string s = fSymbol;
            for (TGrupa* g : bez) {
                g->setSymbol(s);
                s = g->NowySymbol(false, false);
            }
            // Sorting waits until every group that takes a symbol has one.
            fCel.Grupy().Sortuj();
            break;
        }
        case kWklejGrKoniec:
        case kWklejPodGrupy: fCel.Grupy().Sortuj(); break;
        case kWklejPScTutaj:
        case kWklejPozTutaj: PrzesunNumery(); break;
        case kWklejSrodki: fPozycja->Srodki().Sortuj(); break;
        case kWklejSkladniki: fPozycja->Skladniki().Sortuj(); break;
        default: break;
    }
}

// The positions from the current one on move up by the numbers the pasted ones took.
void TWklejanie::PrzesunNumery() {
    // With a step of 10 and positions 10 and 12, two pasted before 12 take 20 and 30. The shift is
    // 40 - 20 = 20, so 12 becomes 32 and stays behind them. Nothing pasted gives 0 and changes
    // nothing.
    std::int32_t o = fNumer - fPierwszyNumer;
    if (o <= 0) return;
    o = (o + fKrok - 1) / fKrok * fKrok;
    const std::int32_t od = fOdNumeru;
    for (int i = 1; i <= fLista->GetCount(); ++i) {
        TPozycja* p = fLista->GetItem(i);
        // Pasted positions may have numbers at or above fOdNumeru too, so without the flag test
        // they would move along and the clash would remain.
        if (!p->getFlaga(kWklejony) && p->Numer() >= od) p->setNumer(p->Numer() + o);
    }
    fLista->Sortuj();
}

}  // namespace lurax
