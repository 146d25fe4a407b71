// Resource uses of items: linking to a resource and its variants, quantities and
// distances, the values of a use, the use list with its searches and the merging of
// repeated uses, and the stored records.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Przelicz_Uzycia.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/units/zbiorJednos.h"
#include "core/BlkStream.h"
#include "core/Granice.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Zaokr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lurax {
namespace {

void UsunRaz(TPozycjeRO& lista, const TPozycja* p) {
    if (const int i = lista.IndexOfOdKonca(p); i > 0) lista.Usun(i);
}

}  // namespace

TPozSrodek::TPozSrodek(TPozycja& pozycja) : TWermatObj("*PSR*"), fPozycja(pozycja) {
    ZerujBajty(WkladIlosci, fIloscNor);
}

void TPozSrodek::DajWartosci() const { fPozycja.DajWartosciUzyc(*this); }

TPozSrodek::~TPozSrodek() {
    try {
        Rozlacz();
    } catch (...) {
        // Unlinking only takes entries out; nothing may leave a destructor.
    }
}

void TPozSrodek::Polacz(TSrodek& srodek, TSrCenaT& cenaT, TSrCenaI& cenaI) {
    Rozlacz();
    fPolozeniaZapisu = 0;
    fPozycja.Kosztorys().ZmianaPowiazanSrodkow();
    fSrodek = &srodek;
    fCenaT = &cenaT;
    fCenaI = &cenaI;
    srodek.Pozycje().Add(&fPozycja);
    cenaT.Pozycje().Add(&fPozycja);
    cenaI.Pozycje().Add(&fPozycja);
}

void TPozSrodek::setCenaT(TSrCenaT& cena) {
    if (&cena == fCenaT || !fSrodek) return;
    fPozycja.Kosztorys().ZmianaPowiazanSrodkow();
    fPolozeniaZapisu = 0;
    TSrCenaT* stara = fCenaT;
    fCenaT = &cena;
    cena.Pozycje().Add(&fPozycja);
    UsunRaz(stara->Pozycje(), &fPozycja);
    if (stara->Pozycje().GetCount() == 0) fSrodek->CenyT().Remove(stara);
    Zmiana();
}

void TPozSrodek::setCenaI(TSrCenaI& cena) {
    if (&cena == fCenaI || !fSrodek) return;
    fPozycja.Kosztorys().ZmianaPowiazanSrodkow();
    fPolozeniaZapisu = 0;
    TSrCenaI* stara = fCenaI;
    fCenaI = &cena;
    cena.Pozycje().Add(&fPozycja);
    UsunRaz(stara->Pozycje(), &fPozycja);
    if (stara->Pozycje().GetCount() == 0) fSrodek->CenyI().Remove(stara);
    Zmiana();
}

void TPozSrodek::PrzeniesSrodek(TSrodek& srodek) {
    fPolozeniaZapisu = 0;
    fPozycja.Kosztorys().ZmianaPowiazanSrodkow();
    fSrodek = &srodek;
    srodek.Pozycje().Add(&fPozycja);
}

void TPozSrodek::Rozlacz() {
    TSrodek* s = fSrodek;
    TSrCenaT* t = fCenaT;
    TSrCenaI* i = fCenaI;
    fSrodek = nullptr;
    fCenaT = nullptr;
    fCenaI = nullptr;
    fPolozeniaZapisu = 0;
    if (!s) return;
    // The item's estimate is the resource's, and is at hand while a whole estimate is freed.
    TWermat2& k = fPozycja.Kosztorys();
    // A use freed while its estimate is read may not be in any list yet.
    if (TOdroczoneUzycia* odroczone = k.OdroczoneUzycia(); odroczone && odroczone->Usun(*this)) return;
    k.ZmianaPowiazanSrodkow();
    // The whole estimate is being cleared: every resource goes right after the items, so
    // taking each use out of its resource's lists one by one would be work thrown away.
    if (k.Czyszczenie()) return;
    if (t) {
        UsunRaz(t->Pozycje(), &fPozycja);
        if (t->Pozycje().GetCount() == 0) s->CenyT().Remove(t);
    }
    if (i) {
        UsunRaz(i->Pozycje(), &fPozycja);
        if (i->Pozycje().GetCount() == 0) s->CenyI().Remove(i);
    }
    UsunRaz(s->Pozycje(), &fPozycja);
    if (s->Pozycje().GetCount() == 0) {
        TSrodki& lista = s->Kosztorys().Srodki();
        if (const int n = lista.IndexOf(s); n > 0) lista.Usun(n);
    }
}

void TPozSrodek::Zmiana() { fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8); }

int TPozSrodek::getIndeks() const { return fPozycja.Srodki().IndexOf(this); }

Extended TPozSrodek::getIloscNor() const { return fSrodek && fSrodek->JestKjs() ? 1 : fIloscNor; }

Extended TPozSrodek::getIloscNorJedn() const {
    const Extended x = getIloscNor();
    if (fPozycja.Typ() != kTypNorma) return x;
    return PrzeliczCene(fPozycja.SJMnor(), fPozycja.getSJMjedn(), x);
}

void TPozSrodek::setIloscNor(Extended x) {
    if (fSrodek && fSrodek->JestKjs()) throw EWermatError("TPozSrodek.setIloscNor - Nieprawidłowa jednostka miary"_cp);
    x = fPozycja.ZaokraglijNaklad(x);
    if (!Rozne(x, fIloscNor)) return;
    fIloscNor = x;
    Zmiana();
}

int TPozSrodek::getOdleglosc() const {
    if (!fSrodek || !fSrodek->JestKjs())
        throw EWermatError("TPozSrodek.getOdleglosc - To nie są koszty jedn. sprzętu"_cp);
    const long double r = std::nearbyint(fIloscNor);  // halves go to the even neighbour
    if (r > 1e9L) return 1000000000;
    if (r < -1e9L) return -1000000000;
    return static_cast<int>(r);
}

int TPozSrodek::getOdleglosc5() const {
    const int d = getOdleglosc();
    const int reszta = ((d % 5) + 5) % 5;
    return reszta == 0 ? d : d + 5 - reszta;
}

void TPozSrodek::setOdleglosc(int km) {
    if (km == getOdleglosc()) return;
    fIloscNor = km;
    Zmiana();
}

void TPozSrodek::setLiczMaterPom(bool b) {
    b = b && fSrodek && (fSrodek->Typ() & 0x7F) == kTypMaterial;
    if (b == fLiczMaterPom) return;
    fLiczMaterPom = b;
    Zmiana();
}

// ---- Values

// Singles are used as the decimals they were entered as: the item coefficient is put back
// on its setter's step (0.001), as the levels' coefficients are, so 1.05 is 1.05 and not
// the single's 1.0499999523.
TWspolneUzyc WspolneUzyc(const TPozycja& pozycja, const Extended* wspPoziomow) {
    const TWermat2& k = pozycja.Kosztorys();
    TWspolneUzyc w;
    for (int i = 0; i < 3; ++i) {
        const Single s = pozycja.WspRMS().getWsp(i + 1);
        w.WspRMS[i] = s == 1.0f ? 1.0L : Stawka(s, 0.001L);
    }
    w.Przeliczaj = pozycja.Typ() == kTypNorma && pozycja.SJMnor() != pozycja.getSJMjedn();
    w.BezZaokraglen = k.getBezZaokraglen();
    w.TypJednostek = k.getTypJednostek();
    w.Przedmiar = k.getTrybPrzedmiar();
    w.T = k.JestT();
    w.WspPoziomow = wspPoziomow;
    w.Przebieg = wspPoziomow ? k.PrzebiegCen() : 0;
    if (w.Przebieg) {
        w.Uzycia = &k.UzyciaRachunku();
        w.Pokolenie = w.Uzycia->Pokolenie();
    }
    return w;
}

void TPozSrodek::Odswiez(std::uint32_t pokolenie) {
    fTypRach = fSrodek ? fSrodek->Typ() & 0x7F : kTypMaterial;
    fKjsRach = fSrodek && fSrodek->JestKjs();
    fNrCenyT = fCenaT ? fCenaT->NrRachunku() : 0;
    fNrCenyI = fCenaI ? fPozycja.Kosztorys().UzyciaRachunku().NrCenyI(fCenaI->NrRachunku()) : 0;
    fNrSrodka = fSrodek ? fSrodek->NrRachunku() : 0;
    fPokolenie = pokolenie;
}

void TPozSrodek::LiczIlosc(const TWspolneUzyc& w) {
    // In a run the resource is not visited: its kind is kept here since the links changed.
    bool kjs;
    if (w.Pokolenie) {
        if (fPokolenie != w.Pokolenie) Odswiez(w.Pokolenie);
        kjs = fKjsRach;
    } else {
        fTypRach = fSrodek ? fSrodek->Typ() & 0x7F : kTypMaterial;
        kjs = fSrodek && fSrodek->JestKjs();
    }
    const int typ = fTypRach;
    const Extended wsp = w.WspRMS[typ == kTypRobocizna ? 0 : typ == kTypSprzet ? 2 : 1];
    TWartosciSrodek& v = Wartosci();
    v.Zeruj();
    const Extended n = kjs ? 1 : fIloscNor;
    const Extended q = w.Przeliczaj ? PrzeliczCene(fPozycja.SJMnor(), fPozycja.getSJMjedn(), n) : n;
    v.IloscUjemna = q < 0;
    if (q >= 0) {
        v.IloscWsp = wsp * q;
        if (!w.BezZaokraglen) {
            if (w.TypJednostek == 0) ZaokraglijDo(v.IloscWsp, 0.001L);
            else if (w.TypJednostek == 1) ZaokraglijDo(v.IloscWsp, 0.00001L);
        }
    }
    v.PrzekroczenieIlosci = !MiesciSie(4, v.IloscWsp);
}

void TPozSrodek::LiczWartosci(const TWspolneUzyc& w) {
    LiczIlosc(w);
    fWMRach = 0;
    if (w.Przedmiar || !fSrodek) return;
    TWartosciSrodek& v = Wartosci();
    // In a run the variant's price comes from the run's table by the kept number: one
    // visit to each variant in a run instead of one for each of its uses.
    const bool wRunie = w.Pokolenie != 0;
    const TCenaPrzebiegu* c = nullptr;
    Extended cena = 0;
    if (wRunie ? fKjsRach : fSrodek->JestKjs()) {
        cena = fSrodek->Kjs().Koszt(getOdleglosc());
        v.MatInw = false;
    } else if (w.T) {
        if ((c = wRunie ? w.Uzycia->Cena(fNrCenyT, *fCenaT, w.WspPoziomow, w.Przebieg, true) : nullptr)) {
            fWMRach = c->WM();
        } else {
            cena = !fCenaT ? 0 : w.WspPoziomow ? fCenaT->getCenaWsp(w.WspPoziomow, w.Przebieg) : fCenaT->getCenaWsp();
            fWMRach = fCenaT ? fCenaT->WM() : 0;
        }
        v.MatInw = fWMRach == 3 || fWMRach == 4;
    } else if ((c = wRunie ? w.Uzycia->Cena(fNrCenyI, *fCenaI, w.WspPoziomow, w.Przebieg, false) : nullptr)) {
        v.MatInw = c->MatInw();
    } else {
        cena = !fCenaI ? 0 : w.WspPoziomow ? fCenaI->getCenaWsp(w.WspPoziomow, w.Przebieg) : fCenaI->getCenaWsp();
        v.MatInw = fCenaI && fCenaI->MatInw();
    }
    if (c) {
        v.Cena = c->Cena();
        v.BrakCeny = c->BrakCeny();
        v.PrzekroczenieCeny = c->PrzekroczenieCeny();
    } else {
        const TCenaUzycia u(cena);
        v.Cena = u.Cena;
        v.BrakCeny = u.BrakCeny;
        v.PrzekroczenieCeny = u.PrzekroczenieCeny;
    }
    v.Wartosc = Ograniczona(v.IloscWsp * v.Cena);
    if (!w.BezZaokraglen) {
        if (PoziomZaokraglania == 0) ZaokraglijDo(v.Wartosc, 1);
        else if (w.TypJednostek == 0) ZaokraglijDo(v.Wartosc, 0.01L);
        else if (w.TypJednostek == 1) ZaokraglijDo(v.Wartosc, 0.0001L);
    }
    v.PrzekroczenieWartosci = !MiesciSie(8, v.Wartosc);
}

// ---- Stored form

std::string TPozSrodek::Miejsce() const {
    try {
        return "[" + fPozycja.Grupa().getSymbolPelny() + ": " + std::to_string(fPozycja.Numer()) + "]";
    } catch (...) {
        return "[???]";
    }
}

void TPozSrodek::Zapisz(TStream& stream) const {
    const TLicznikiModelu* l = fPozycja.Kosztorys().Liczniki();
    Zapisz(stream, l ? l->Polozenia : 0, StrumienZFlagami(stream));
}

void TPozSrodek::PolozeniaZapisu(std::uint32_t polozenia, std::int32_t nr[3]) const {
    if (polozenia != 0 && fPolozeniaZapisu == polozenia) {
        nr[0] = fNrSrodkaZapisu;
        nr[1] = fNrCenyTZapisu;
        nr[2] = fNrCenyIZapisu;
        return;
    }
    const char* pole = "Srodek";
    try {
        nr[0] = fPozycja.Kosztorys().Srodki().IndeksSrodka(fSrodek);
        pole = "CenaT";
        nr[1] = fCenaT->getListIndex();
        pole = "CenaI";
        nr[2] = fCenaI->getListIndex();
    } catch (const Exception& e) {
        throw EWermatError("TPozSrodek.Zapisz - (błąd przy odczycie "_cp + pole + ")  " + Miejsce() + "\r" +
                           e.Message());
    }
    ZapamietajPolozenia(polozenia, nr[0], nr[1], nr[2]);
}

void TPozSrodek::ZapamietajPolozenia(std::uint32_t polozenia, std::int32_t ns, std::int32_t nt, std::int32_t ni) const {
    constexpr std::int32_t kMaks = std::numeric_limits<std::uint8_t>::max();
    const bool mieszcza = ns >= 1 && nt >= 1 && nt <= kMaks && ni >= 1 && ni <= kMaks;
    fPolozeniaZapisu = mieszcza ? polozenia : 0;
    fNrSrodkaZapisu = ns;
    fNrCenyTZapisu = static_cast<std::uint8_t>(mieszcza ? nt : 0);
    fNrCenyIZapisu = static_cast<std::uint8_t>(mieszcza ? ni : 0);
}

void TPozSrodek::Zapisz(TStream& stream, std::uint32_t polozenia, bool flagi) const {
    const char* brak = !fSrodek ? "Srodek" : !fCenaT ? "CenaT" : !fCenaI ? "CenaI" : nullptr;
    if (brak) throw EWermatError(std::string("TPozSrodek.Zapisz - (") + brak + " = nil)  " + Miejsce());
    std::int32_t nr[3];
    PolozeniaZapisu(polozenia, nr);
    // The header and the record's fixed run (three positions, the quantity, the flag) go
    // out in one transfer.
    constexpr std::size_t kRekord = 3 * 4 + 10 + 1;
    char bajty[kMaksNaglowka + kRekord];
    std::size_t n = Naglowek(bajty, flagi);
    if (n == 0) ZapiszNaglowek(stream);
    std::memcpy(bajty + n, nr, sizeof nr);
    n += sizeof nr;
    std::memcpy(bajty + n, &fIloscNor, 10);
    n += 10;
    bajty[n++] = fLiczMaterPom ? 1 : 0;
    BlkWrite(stream, bajty, static_cast<std::int64_t>(n));
}

std::unique_ptr<TPozSrodek> TPozSrodek::CreateFromStream(TPozycja& pozycja, int wersja, TStream& stream) {
    auto u = std::make_unique<TPozSrodek>(pozycja);
    u->WczytajNaglowek(stream, wersja);
    TRekordStaly<3 * 4 + 10 + 1> r(stream);
    const auto ns = r.Wez<std::int32_t>(), nt = r.Wez<std::int32_t>(), ni = r.Wez<std::int32_t>();
    r.WezExtended(u->fIloscNor);
    u->fLiczMaterPom = r.WezBool();
    if (TOdroczoneUzycia* odroczone = pozycja.Kosztorys().OdroczoneUzycia();
        odroczone && odroczone->Dodaj(*u, ns, nt, ni))
        return u;
    // A part of a read on another thread must not link a use itself (it would write the
    // resource's lists beside the other parts): the read on one thread says what is wrong.
    if (TOdroczoneUzycia::WCzesci()) throw EWermatReadError("Plik jest uszkodzony !");
    try {
        TSrodek* s = pozycja.Kosztorys().Srodki().Srodek(ns);
        TSrCenaT* t = s->CenyT().GetItem(nt);
        TSrCenaI* i = s->CenyI().GetItem(ni);
        u->Polacz(*s, *t, *i);
    } catch (const EWermatError& e) {
        throw EWermatReadError("Nieprawidłowe dane\r("_cp + e.Message() + ")");
    }
    return u;
}

void TPozSrodek::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    // From the list's position map: a walk per use grows with uses times resources.
    const int ns = fSrodek ? fPozycja.Kosztorys().Srodki().IndeksSrodka(fSrodek) : 0;
    callback(node, OpisPolaNr("Srodek", ns), nullptr);
    callback(node, OpisPolaNr("CenaT ", fCenaT ? fCenaT->getListIndex() : 0), nullptr);
    callback(node, OpisPolaNr("CenaI ", fCenaI ? fCenaI->getListIndex() : 0), nullptr);
    callback(node, OpisPolaExt("IloscNor    ", getIloscNor()), nullptr);
    if (fSrodek && fSrodek->JestKjs()) callback(node, OpisPolaInt("Odleglosc   ", getOdleglosc()), nullptr);
    callback(node, OpisPolaBool("LiczMaterPom", fLiczMaterPom), nullptr);
    callback(node, "Wartosci", &Wartosci());
}

// ---- TPozSrodki

// The item is being built: its group is already set (declared before its lists).
TPozSrodki::TPozSrodki(TPozycja& pozycja) : TWermatLista("#PSR#", true), fPozycja(pozycja) {
    NalezyDo(LicznikiKosztorysu(pozycja.Kosztorys()));
}

TPozSrodki::~TPozSrodki() {
    // The base list frees the uses from the last, as `Clear` would, without a notice each.
    fNiszczenie = true;
}

void TPozSrodki::ZwolnijZWlascicielem() {
    fNiszczenie = true;
    // While the whole estimate is cleared, and not read, a use's destructor only notes that
    // links changed (the unlinking is skipped then) and ends a life with nothing to free:
    // the note is made once and the uses' blocks go back unread, 400 000 objects of an
    // estimate of 50 000 items, each a miss when the estimate is not in the caches.
    TWermat2& k = fPozycja.Kosztorys();
    if (k.BlokiBezWizyt()) {
        if (GetCount() > 0) k.ZmianaPowiazanSrodkow();
        ZwolnijBloki(sizeof(TPozSrodek));
        return;
    }
    ZwolnijWszystkie();
}

TPozSrodek* TPozSrodki::Dodaj(TSrodek& srodek, TSrCenaT& cenaT, TSrCenaI& cenaI, Extended iloscNor) {
    auto u = std::make_unique<TPozSrodek>(fPozycja);
    u->Polacz(srodek, cenaT, cenaI);
    u->UstawIloscNor(srodek.JestKjs() ? iloscNor : fPozycja.ZaokraglijNaklad(iloscNor));
    u->fLiczMaterPom = (srodek.Typ() & 0x7F) == kTypMaterial;
    TPozSrodek* wynik = u.get();
    Add(u.release());
    fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8);
    return wynik;
}

TPozSrodek* TPozSrodki::DodajKopie(const TPozSrodek& z, int tryb) {
    const TSrodek* zs = z.Srodek();
    if (!zs || !z.CenaT() || !z.CenaI()) return nullptr;
    TWermat2& k = fPozycja.Kosztorys();
    TSrodek* s;
    TSrCenaT* t;
    TSrCenaI* i;
    if (&zs->Kosztorys() == &k) {
        s = const_cast<TSrodek*>(zs);
        t = z.CenaT();
        i = z.CenaI();
    } else {
        s = k.Srodki().ZnajdzLubDodaj(zs->Typ(), zs->Symbol(), zs->SJM(), zs->Nazwa());
        if (zs->JestKjs() && s->Pozycje().GetCount() == 0) s->Kjs().Assign(const_cast<TSrodek*>(zs)->Kjs());
        const TSrCenaT& zt = *z.CenaT();
        const TSrCenaI& zi = *z.CenaI();
        t = s->CenyT().ZnajdzLubDodaj(zt.Zamrozona(), zt.WM(), zt.Stawka(), tryb == 1 ? zt.Cena() : -1);
        i = s->CenyI().ZnajdzLubDodaj(zi.Zamrozona(), zi.WliczoneKZ(), zi.Stawka(), tryb == 1 ? zi.Cena() : -1);
    }
    TPozSrodek* u = Dodaj(*s, *t, *i, z.IloscNor());
    u->fIloscNor = z.IloscNor();
    u->fLiczMaterPom = z.LiczMaterPom();
    return u;
}

void TPozSrodki::Usun(int index) {
    TWermatLista::Usun(index);
    if (!fNiszczenie) fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8);
}

bool TPozSrodki::PierwszyKjs() const {
    return GetCount() > 0 && GetItem(1)->Srodek() && GetItem(1)->Srodek()->JestKjs();
}

void TPozSrodki::Sortuj() {
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        const TSrodek* x = static_cast<const TPozSrodek*>(a)->Srodek();
        const TSrodek* y = static_cast<const TPozSrodek*>(b)->Srodek();
        if (!x || !y) return x != nullptr && y == nullptr;
        return SrodekPrzed(*x, *y);
    });
}

TPozSrodek* TPozSrodki::SzukajSrodka(const TSrodek* srodek, const TSrCena* cena) const {
    for (int i = 1; i <= GetCount(); ++i) {
        TPozSrodek* u = GetItem(i);
        if (u->Srodek() != srodek) continue;
        if (!cena || u->CenaT() == cena || u->CenaI() == cena) return u;
    }
    return nullptr;
}

bool TPozSrodki::SzukajTypSymbol(const TPozSrodek* oprocz, std::uint8_t typ, const std::string& symbol,
                                 TPozSrodek*& wynik) const {
    for (int i = 1; i <= GetCount(); ++i) {
        TPozSrodek* u = GetItem(i);
        if (u == oprocz || !u->Srodek()) continue;
        if ((u->Srodek()->Typ() & 0x7F) == (typ & 0x7F) && u->Srodek()->Symbol() == symbol) {
            wynik = u;
            return true;
        }
    }
    wynik = nullptr;
    return false;
}

TPozSrodek* TPozSrodki::SzukajSprzetu48() const {
    for (int i = 1; i <= GetCount(); ++i) {
        const TSrodek* s = GetItem(i)->Srodek();
        if (s && JestSymbolemRusztowania(s->Typ() & 0x7F, s->Symbol())) return GetItem(i);
    }
    return nullptr;
}

bool TPozSrodki::MaTypy(std::uint8_t zbior) const {
    for (int i = 1; i <= GetCount(); ++i) {
        const TSrodek* s = GetItem(i)->Srodek();
        const int typ = s ? s->Typ() & 0x7F : 8;
        if (typ < 8 && (zbior >> typ) & 1) return true;
    }
    return false;
}

bool TPozSrodki::ScalPowtorzone(std::string& opis) {
    opis.clear();
    bool wynik = false;
    TWermatUpdate update(fPozycja.Kosztorys());
    for (int i = 1; i <= GetCount(); ++i) {
        TPozSrodek* a = GetItem(i);
        TSrodek* sa = a->Srodek();
        if (!sa || sa->BezIndeksuWlasnego() || sa->JestKjs()) continue;
        // Every labour resource has the one symbol of its kind, which names no trade and no
        // rate: only a use of the same resource at the same prices repeats a labour use.
        const bool robocizna = (sa->Typ() & 0x7F) == kTypRobocizna;
        for (int j = GetCount(); j > i; --j) {
            TPozSrodek* b = GetItem(j);
            TSrodek* sb = b->Srodek();
            if (!sb || sb->JestKjs() || (sb->Typ() & 0x7F) != (sa->Typ() & 0x7F) || sb->Symbol() != sa->Symbol())
                continue;
            if (robocizna && (sb != sa || b->CenaT() != a->CenaT() || b->CenaI() != a->CenaI())) continue;
            Extended ilosc = b->getIloscNor();
            if (sb->SJM() != sa->SJM()) {
                try {
                    ilosc = PrzeliczJednostke(sb->SJM(), sa->SJM(), false, ilosc);
                } catch (const EJednosError&) {
                    continue;  // quantities in units that do not convert are not added
                }
            }
            a->setIloscNor(a->getIloscNor() + ilosc);
            if (!opis.empty()) opis += ", ";
            opis += ZnakTypu(sa->Typ());
            if ((sa->Typ() & 0x7F) != kTypRobocizna) opis += sa->Symbol();
            Usun(j);
            wynik = true;
        }
    }
    return wynik;
}

void TPozSrodki::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    Clear();
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    // A use's record takes more than 16 bytes (bounds a damaged count's reserve).
    Rezerwuj(static_cast<int>(std::min<std::int64_t>(n, Zostalo(stream) / 16)));
    if (const TOdroczoneUzycia* odroczone = fPozycja.Kosztorys().OdroczoneUzycia(); odroczone && wersja >= 10)
        odroczone->ZapowiedzUzycia(stream, n, StrumienZFlagami(stream));
    for (int i = 0; i < n; ++i) Add(TPozSrodek::CreateFromStream(fPozycja, wersja, stream).release());
}

void TPozSrodki::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    const int n = GetCount();
    BlkWriteInt(stream, n);
    // Asked for all at once (cheap when a writer asked ahead already), the fetches overlap.
    for (int etap = 1; etap < kEtapyZapowiedzi; ++etap) Zapowiedz(etap);
    const std::uint32_t polozenia = Polozenia();
    const bool flagi = StrumienZFlagami(stream);
    for (int i = 1; i <= n; ++i) GetItem(i)->Zapisz(stream, polozenia, flagi);
}

std::uint32_t TPozSrodki::Polozenia() const {
    const TLicznikiModelu* l = Liczniki();
    return l ? l->Polozenia : 0;
}

void TPozSrodki::Zapowiedz(int etap) const {
    const int n = GetCount();
    // Uses that keep their positions need nothing of their resource and variants.
    if (etap == 2) {
        const std::uint32_t polozenia = Polozenia();
        bool wszystkie = polozenia != 0;
        for (int i = 1; wszystkie && i <= n; ++i) wszystkie = GetItem(i)->fPolozeniaZapisu == polozenia;
        fPolozeniaZnane = wszystkie;
    }
    if (etap >= 2 && fPolozeniaZnane) return;
    switch (etap) {
        case 0:  // the list's entries (eight to a cache line)
            for (int i = 1; i <= n; i += 8) ZapowiedzWpis(i);
            break;
        case 1: {
            if (n == 0) break;
            // Each use from its header to the last field its record reads, wherever the
            // layout puts them (the flag that once ended the record now opens the object).
            // The same distance for every use: found once.
            static const std::ptrdiff_t kKoniec = [](const TPozSrodek& u) {
                const auto za = [](const auto& pole) { return reinterpret_cast<const char*>(&pole + 1); };
                return std::max({za(u.fLiczMaterPom), za(u.fPolozeniaZapisu), za(u.fNrSrodkaZapisu), za(u.fSrodek),
                                 za(u.fCenaT), za(u.fCenaI), za(u.fIloscNor), za(u.fNrCenyTZapisu),
                                 za(u.fNrCenyIZapisu)}) -
                       reinterpret_cast<const char*>(&u);
            }(*GetItem(1));
            for (int i = 1; i <= n; ++i) {
                const TPozSrodek* u = GetItem(i);
                ZapowiedzDoPola(u, reinterpret_cast<const char*>(u)[kKoniec - 1]);
            }
            break;
        }
        case 2:
            for (int i = 1; i <= n; ++i) {
                const TPozSrodek* u = GetItem(i);
                if (u->fSrodek) u->fSrodek->ZapowiedzSiebie();
                if (u->fCenaT) u->fCenaT->ZapowiedzSiebie();
                if (u->fCenaI) u->fCenaI->ZapowiedzSiebie();
            }
            break;
        case 3:
            for (int i = 1; i <= n; ++i) {
                const TSrodek* s = GetItem(i)->Srodek();
                if (!s) continue;
                s->CenyT().ZapowiedzSiebie();
                s->CenyI().ZapowiedzSiebie();
            }
            break;
        case 4:
            for (int i = 1; i <= n; ++i) {
                const TPozSrodek* u = GetItem(i);
                if (u->CenaT()) u->CenaT()->ZapowiedzIndeks();
                if (u->CenaI()) u->CenaI()->ZapowiedzIndeks();
            }
            break;
        default: break;
    }
}

}  // namespace lurax
