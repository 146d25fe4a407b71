// The calculation of one item: its quantity in the unit of its unit values, its unit values
// (from a works price, from its sub-items or from its resource uses, with auxiliary
// materials, purchase-cost lines and, outside the traditional kinds, its own overheads) and
// its final values; then the content signature of an item priced by its resources.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Zaokr.h"

#include <cmath>

namespace lurax {
namespace {

int TypSrodka(const TPozSrodek& u) { return u.Srodek() ? u.Srodek()->Typ() & 0x7F : kTypMaterial; }

// The kinds' letters are plain ASCII capitals (or a space): no locale needed to change case.
char Mala(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Wielka(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An item priced by its resources had its unit values rounded before its own overheads were
// charged (`poNarzutach`): only those and the total are rounded again. A rounded amount
// divided by its step lands within far less than the rounding's margin of a whole number,
// so rounding it again would give it back to the last bit and only cost a division.
void ZaokraglijJednostkowe(TWartosciPozycja& w, int miejsc, bool poNarzutach) {
    if (!poNarzutach) {
        ZaokraglijWartosci(w, miejsc);
        return;
    }
    ZaokraglijDoMiejsc(w.KosztyOgolne, miejsc);
    ZaokraglijDoMiejsc(w.Zysk, miejsc);
    ZaokraglijDoMiejsc(w.Ogolem, miejsc);
}

}  // namespace

// Waiting for memory, not arithmetic, was most of pricing a use: the uses, resources and
// variants lie apart. Asked for all at once they arrive together.
void ZapowiedzSrodki(const TPozSrodki& uzycia, bool t, bool same, bool powiazane) {
    ZapowiedzZawsze();
    const int n = uzycia.GetCount();
    if (same)
        for (int i = 1; i <= n; ++i) uzycia.GetItem(i)->Zapowiedz();
    if (powiazane)
        for (int i = 1; i <= n; ++i) uzycia.GetItem(i)->ZapowiedzPowiazane(t);
}

// Each stage needs what the stage before asked for one item earlier, which a whole item's
// calculation has had time to bring. An item that is up to date asks for nothing more
// unless `wszystkie` (its uses are walked all the same).
void ZapowiedzKolejne(const TPozycje& pozycje, int i, bool t, bool wszystkie, bool powiazane) {
    ZapowiedzZawsze();
    const int n = pozycje.GetCount();
    auto uzycia = [&](int k) -> const TPozSrodki* {
        if (k > n) return nullptr;
        const TPozycja& p = *pozycje.GetItem(k);
        return wszystkie || !p.fPoliczonaJedn ? &p.Srodki() : nullptr;
    };
    if (i + 4 <= n) {
        const TPozycja& p = *pozycje.GetItem(i + 4);
        ZapowiedzPole(p.fPoliczonaJedn);
        p.Srodki().ZapowiedzSiebie();
    }
    if (const TPozSrodki* u = uzycia(i + 3)) {
        u->ZapowiedzWpis(1);
        u->ZapowiedzWpis(u->GetCount());
        // The item's value records, zeroed and filled first thing, lie apart from the item.
        const TPozycja& p = u->Pozycja();
        p.ZapowiedzWartosci();
        // So do the measurement lines it counts, the purchase-cost lines it clears and
        // rebuilds, and the works price it sets from its values.
        p.Skladniki().ZapowiedzSiebie();
        p.ListaKz().ZapowiedzSiebie();
        p.ListaKz().ZapowiedzWpis(1);
        ZapowiedzPole(t ? p.CenaT() : p.CenaI());
    }
    if (const TPozSrodki* u = uzycia(i + 2)) {
        for (int j = 1; j <= u->GetCount(); ++j) u->GetItem(j)->Zapowiedz();
        const TListaKz& kz = u->Pozycja().ListaKz();
        if (kz.GetCount() > 0) __builtin_prefetch(kz.GetItem(1));
    }
    if (!powiazane) return;
    if (const TPozSrodki* u = uzycia(i + 1))
        for (int j = 1; j <= u->GetCount(); ++j) u->GetItem(j)->ZapowiedzPowiazane(t);
}

void TPozycja::Przelicz() {
    PoliczPomiar();
    const bool zmiana = !fPoliczonaJedn || !fPoliczona;
    if (!fPoliczonaJedn) {
        LiczJednostkowe();
        fPoliczona = false;  // the final values were zeroed with the unit values
    }
    if (!fPoliczona) LiczKoncowe();
    LiczZgodnosc(SumaPomiaru());
    // The resource totals follow the item's new quantities while the data is at hand.
    if (zmiana) Kosztorys().PoprawSumySrodkow(*this);
}

// A scaffolding item recounts its scaffolding list (in automatic mode that sets its
// quantity), any other item its measurement lines, which set the quantity when their total
// is due to be taken over.
void TPozycja::PoliczPomiar() {
    if (JestRusztowaniem()) fRusztowanie->Policz();
    else fSkladniki.Policz();
}

Extended TPozycja::SumaPomiaru() const { return fSkladniki.GetCount() > 0 ? fSkladniki.Suma() : 0; }

// ---- Unit values

void TPozycja::LiczJednostkowe() {
    TWermat2& k = Kosztorys();
    // The grid's rows follow the layout: it keeps them while the estimate's structure count
    // stays, which the purchase-cost lines, kept from run to run, no longer move. The layout
    // is set anew at the end (or dropped, should the calculation stop on an error).
    struct TUklad {
        TPozycja& p;
        bool gotowy = false;
        ~TUklad() {
            if (!gotowy) p.UstawSklad({});
        }
    } uklad{*this};
    TObliczone& wartosci = Obliczone();
    wartosci.Jedn.Zeruj();
    wartosci.Poz.Zeruj();
    // Lines and auxiliary materials of an earlier pricing by resources must not outlive it.
    TListaKz::TOdbudowa odbudowa(fListaKz);
    fMaterPom.Wartosc = 0;
    fMaterPom.Przekroczenie = false;
    const TPozCena& cena = getCena();
    if (cena.Wlasna()) CenaZCR();
    else if (JestScalona()) CenaZPodpozycji();
    else CenaZeSrodkow();
    if ((PoliczonaJako == 3 || PoliczonaJako == 4) && cena.Aktywna()) CenaZCR();
    if (PoliczonaJako == 2 || PoliczonaJako == 5) RoboczogodzinyZeSrodkow();
    if (PoliczonaJako != 0 && PoliczonaJako != 3) {
        if (!k.getBezZaokraglen())
            ZaokraglijJednostkowe(WartosciJedn(), PelneJednostkowe() ? 0 : k.getDokladnosc(2),
                                  PoliczonaJako == 1 && !k.getTrybPrzedmiar());
        if (PoliczonaJako != 2) WartosciJedn().Sumuj();
        SprawdzWartosci(WartosciJedn());
    }
    fPoliczonaJedn = true;
    fListaKz.Zakoncz();
    if (PoliczonaJako == 1) BudujSklad();
    else UstawSklad({});
    uklad.gotowy = true;
}

void TPozycja::UstawSklad(std::string_view sklad) {
    if (sklad == fSklad) return;
    fSklad.assign(sklad);
    LicznikiKosztorysu(Kosztorys())->ZmianaStruktury();
}

// The works price is per norm unit; the unit values are per unit of the unit values. A
// unit error here is the units table's and reaches the caller.
void TPozycja::CenaZCR() {
    const Extended c = getCena().Cena();
    if (Rowne(c, 0)) {
        PoliczonaJako = 5;
        return;
    }
    PoliczonaJako = 2;
    if (Kosztorys().getTrybPrzedmiar()) return;
    const std::string jedn = getSJMjedn();
    // Equal codes need no conversion, known or not: the works price is kept as entered
    // instead of failing the whole calculation on a unit the catalogue lacks.
    WartosciJedn().Ogolem = fSJMnor == jedn ? c : PrzeliczJednostke(fSJMnor, jedn, true, c);
}

// The final values of the sub-items add up; the unit values follow from the quantity.
void TPozycja::CenaZPodpozycji() {
    if (fPozycjeScal.GetCount() == 0) {
        PoliczonaJako = 3;
        return;
    }
    PoliczonaJako = 0;
    for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) {
        TPozycja* s = fPozycjeScal.GetItem(i);
        s->Przelicz();
        TWartosciPozycja& wp = WartosciPoz();
        wp.Dodaj(s->WartosciPoz());
        wp.IloscRoboczogodzin += s->WartosciPoz().IloscRoboczogodzin;
    }
}

void TPozycja::CenaZeSrodkow() {
    if (fSrodki.GetCount() == 0) {
        PoliczonaJako = 4;
        return;
    }
    PoliczonaJako = 1;
    TWermat2& k = Kosztorys();
    Extended podstawaMP = 0;
    // The levels' rate and coefficients, each put on its step once for all the uses (in a
    // run, once for all the items).
    const TPoziomyCen& poziomy = k.getPoziomyCen();
    const std::uint64_t przebieg = k.PrzebiegCen();
    const TStawkiPoziomow stawki = przebieg ? k.UzyciaRachunku().Stawki(poziomy, przebieg) : TStawkiPoziomow(poziomy);
    const Extended stawkaKz = stawki.StawkaKz;
    const TWspolneUzyc wspolne = WspolneUzyc(*this, stawki.Wsp);
    // A run prices the uses from its table by number, without their resources and variants.
    ZapowiedzSrodki(fSrodki, wspolne.T, true, wspolne.Pokolenie == 0);
    for (int i = 1; i <= fSrodki.GetCount(); ++i) DodajSrodek(*fSrodki.GetItem(i), stawkaKz, wspolne, podstawaMP);
    if (!k.getTrybPrzedmiar()) LiczMaterPom(podstawaMP);
    // Every line is in: what the last calculation left beyond them goes.
    fListaKz.Zakoncz();
    if (!k.getTrybPrzedmiar()) {
        TWartosciPozycja& w = WartosciJedn();
        w.Material += fMaterPom.Wartosc;
        w.KosztyZakupu = fListaKz.Policz(k);
        if (!k.getBezZaokraglen()) ZaokraglijWartosci(w, PelneJednostkowe() ? 0 : k.getDokladnosc(2));
        // The traditional kinds charge indirect costs and profit on their groups instead.
        if (!k.JestTradycyjny()) NarzutyPozycji();
    }
    // A single line (the usual case) is in order already.
    if (fListaKz.GetCount() > 1) fListaKz.Sortuj();
}

void TPozycja::DodajSrodek(TPozSrodek& u, Extended stawkaKz, const TWspolneUzyc& wspolne, Extended& podstawaMP) {
    TWermat2& k = Kosztorys();
    u.LiczWartosci(wspolne);
    const TWartosciSrodek& v = u.Wartosci();
    TWartosciPozycja& w = WartosciJedn();
    const int typ = u.TypRachunku();
    if (typ == kTypRobocizna) w.IloscRoboczogodzin += v.IloscWsp;
    if (k.getTrybPrzedmiar()) return;
    if (typ == kTypRobocizna) {
        w.Robocizna += v.Wartosc;
        return;
    }
    if (typ == kTypSprzet) {
        w.Sprzet += v.Wartosc;
        return;
    }
    const TSrCenaT* cenaT = u.CenaT();
    const std::uint8_t wm = k.JestT() ? u.WMRachunku() : cenaT ? cenaT->WM() : 0;
    if (k.JestT() && !k.BezKZ()) {
        switch (wm) {
            case 0:
            case 3: fListaKz.DodajProcent(v.Wartosc, stawkaKz); break;
            case 1: fListaKz.DodajMasowy(u.Srodek()->SJM(), v.IloscWsp, cenaT->Stawka()); break;
            case 2: fListaKz.DodajProcent(v.Wartosc, cenaT->Stawka()); break;
            default: break;
        }
    }
    const bool inwZKZ = k.BezKZ() && wm == 3;
    if (k.JestT() && inwZKZ) podstawaMP += cenaT->getCenaWspKZ() * v.IloscWsp;
    else if (u.LiczMaterPom()) podstawaMP += v.Wartosc;
    if (!v.MatInw || inwZKZ) w.Material += v.Wartosc;
}

void TPozycja::LiczMaterPom(Extended podstawa) {
    TWermat2& k = Kosztorys();
    TMaterPom& mp = fMaterPom;
    Extended x = 0;
    if (mp.Typ() == TMaterPom::kOdR) x = mp.Stawka() * WartosciJedn().Robocizna;
    else if (mp.Typ() == TMaterPom::kOdM) x = mp.Stawka() * podstawa;
    if (!k.getBezZaokraglen()) {
        if (PoziomZaokraglania == 0) ZaokraglijDo(x, 1);
        else if (k.getTypJednostek() == 0) ZaokraglijDo(x, 0.01L);
        else if (k.getTypJednostek() == 1) ZaokraglijDo(x, 0.0001L);
    }
    mp.Wartosc = Ograniczona(x);
    mp.Przekroczenie = !MiesciSie(8, mp.Wartosc);
    if (mp.Typ() != TMaterPom::kBrak && k.JestT() && !k.BezKZ())
        fListaKz.DodajProcent(mp.Wartosc, StawkaPoziomow(k.getPoziomyCen(), TPoziomyCen::kStawkaKz));
}

// Profit after indirect costs, so that a profit rate on Ko applies to them. A lump sum in
// the price levels replaces the item's rates.
void TPozycja::NarzutyPozycji() {
    TWermat2& k = Kosztorys();
    TPoziomyCen& p = k.getPoziomyCen();
    TWartosciPozycja& w = WartosciJedn();
    w.KosztyOgolne = Rozne(p.KwotaKosztow, 0) ? 0 : getNarzuty(k.JestT() ? kNarzutyKoT : kNarzutyKoI).Kwota(w);
    if (Rozne(p.KwotaZysku, 0)) w.Zysk = 0;
    else w.Zysk = k.JestT() ? getNarzuty(kNarzutyZyskT).Kwota(w) : p.NarzutyZysk().Kwota(w);
}

// An item priced by a works price still reports the labour hours of its resources.
void TPozycja::RoboczogodzinyZeSrodkow() {
    for (int i = 1; i <= fSrodki.GetCount(); ++i) {
        TPozSrodek& u = *fSrodki.GetItem(i);
        if (TypSrodka(u) != kTypRobocizna) continue;
        u.LiczIlosc();
        WartosciJedn().IloscRoboczogodzin += u.Wartosci().IloscWsp;
    }
}

// ---- Final values

void TPozycja::LiczKoncowe() {
    TWermat2& k = Kosztorys();
    const bool bez = k.getBezZaokraglen();
    IloscCala = PrzeliczIlosc(fSJM, getSJMjedn(), fIlosc);
    IloscJedn = k.OkresyRozl().Aktywne() ? getIloscOkresu() : IloscCala;
    if (!bez) {
        ZaokraglijDoMiejsc(IloscCala, k.getDokladnosc(1));
        ZaokraglijDoMiejsc(IloscJedn, k.getDokladnosc(1));
    }
    if (k.getTypJednostek() == 0) fIloscPrzekroczona = !MiesciSie(5, IloscJedn);
    else if (k.getTypJednostek() == 1) fIloscPrzekroczona = !MiesciSie(7, IloscJedn);
    TWartosciPozycja& wp = WartosciPoz();
    if (PoliczonaJako != 0 && PoliczonaJako != 3) {
        wp.Kopiuj(WartosciJedn());
        wp.Pomnoz(IloscJedn);
        wp.Zaokraglij(!bez && PelneKoncowe());
        if (PoliczonaJako != 2 && k.JestTradycyjny()) wp.Sumuj();
    } else if (Rozne(IloscJedn, 0)) {
        WartosciJedn().Kopiuj(wp);
        WartosciJedn().Pomnoz(1 / IloscJedn);
        SprawdzWartosci(WartosciJedn());
    }
    SprawdzWartosci(wp);
    fPoliczona = true;
    if (PoliczonaJako <= 1) getCena().UstawZWartosci();
}

// ---- Content signature

// One letter per use ("r", "m", "s"), each kind closed by its capital; auxiliary materials
// as "%" among the materials, purchase-cost lines as "t"s closed by "T" before equipment.
void TPozycja::BudujSklad() {
    // Built where it was left: the uses' kinds are as the pricing just took them. Built apart
    // (in a buffer kept by the thread) and taken only when it differs.
    thread_local std::string s;
    s.clear();
    char poprzedni = 0;
    int poprzedniTyp = -1;
    for (int i = 1; i <= fSrodki.GetCount(); ++i) {
        const int typ = fSrodki.GetItem(i)->TypRachunku();
        const char litera = Mala(ZnakTypu(static_cast<std::uint8_t>(typ)));
        if (poprzedniTyp >= 0 && typ > poprzedniTyp) s += Wielka(poprzedni);
        s += litera;
        poprzedni = litera;
        poprzedniTyp = typ;
    }
    if (poprzedni) s += Wielka(poprzedni);
    const std::uint8_t mp = fMaterPom.Typ();
    if (fTyp == kTypNorma && ((mp == TMaterPom::kOdR && s.find('R') != std::string::npos) ||
                              (mp == TMaterPom::kOdM && s.find('M') != std::string::npos))) {
        const bool maM = s.find('M') != std::string::npos;
        size_t gdzie = s.find('M');
        if (gdzie == std::string::npos) gdzie = s.find('s');
        if (gdzie == std::string::npos) gdzie = s.size();
        s.insert(gdzie, maM ? "%" : "%M");
    }
    if (fListaKz.GetCount() > 0 && Rozne(WartosciJedn().KosztyZakupu, 0)) {
        size_t gdzie = s.find('s');
        if (gdzie == std::string::npos) gdzie = s.size();
        s.insert(gdzie, "T");
        s.insert(gdzie, static_cast<size_t>(fListaKz.GetCount()), 't');
    }
    if (s == "sS" && fSrodki.GetCount() == 1 && fSrodki.GetItem(1)->Srodek() && fSrodki.GetItem(1)->Srodek()->JestKjs())
        s = "jS";
    UstawSklad(s);
}

}  // namespace lurax
