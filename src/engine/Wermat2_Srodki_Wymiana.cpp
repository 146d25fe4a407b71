// Entering resources into items: a new use with its resource and price variants found or
// added, copies of uses from other items, and the replacement of a use by new catalogue
// data, which decides (asking the user when it is not obvious) whether a change made on one
// item applies to every item that shares the resource or its price.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace lurax {
namespace {

// The price of (kind, symbol, unit) in list 1, else in list 2; `zKZ` (when asked) takes the
// purchase-costs flag of the list that gave it. Lists that are absent or closed count as
// having no price.
Extended CenaZDwochCennikow(std::uint8_t typ, const std::string& symbol, const std::string& jm, bool* zKZ,
                            IZbiorWermata* katalogMat, IZbiorWermata* cennik1, IZbiorWermata* cennik2) {
    bool flaga = false;
    Extended cena = CenaZCennikaZb(typ, symbol, jm, &flaga, katalogMat, cennik1);
    if (Rowne(cena, 0)) cena = CenaZCennikaZb(typ, symbol, jm, &flaga, katalogMat, cennik2);
    if (zKZ) *zKZ = flaga;
    return cena;
}

int KmZIlosci(Extended ilosc) {
    const long double r = std::nearbyint(ilosc);  // an exact half goes to the even neighbour
    if (r > 1e9L) return 1000000000;
    if (r < -1e9L) return -1000000000;
    return static_cast<int>(r);
}

// A price converted to another unit; a unit the table cannot convert leaves it as it is.
Extended CenaWJednostce(const std::string& z, const std::string& na, Extended cena) {
    try {
        return PrzeliczCene(z, na, cena);
    } catch (const EJednosError&) {
        return cena;
    }
}

std::string TekstZLiczba(std::string_view wzor, int n) {
    std::string wynik;
    const std::string liczba = std::to_string(n);
    const std::size_t p = wzor.find("%d");
    if (p == std::string_view::npos) return std::string(wzor);
    wynik.append(wzor.substr(0, p));
    wynik += liczba;
    wynik.append(wzor.substr(p + 2));
    return wynik;
}

// The prices a new or replacing use starts from.
struct TCeny {
    Extended PT = 0, ST = 0;
    bool ZT = false;
    std::uint8_t WT = 0;
    Extended PI = 0, SI = 0;
    bool FI = false, ZI = false, MI = false;
};

// A replacement in the making: what is asked for, the resource and variants it starts from
// and what it changes on the use it replaces (`u`, null when a use is added).
struct TWymiana {
    TWermat2& k;
    TPozSrodek* u;
    std::uint8_t typ;
    std::string symbol;
    const std::string& nazwa;
    const std::string& jm;
    Extended ilosc, cena;
    TSrodek* r = nullptr;
    TSrCenaT* t = nullptr;
    TSrCenaI* i = nullptr;
    bool zmTyp = false, zmSymbol = false, zmTozsamosc = false, zmCenaT = false, zmCenaI = false, zmJm = false;
    bool wszystkie = false;
    TCeny c{};
};

void UstawIloscUzycia(TPozSrodek& u, const TSrodek& r, Extended ilosc) {
    if (r.JestKjs()) u.setOdleglosc(KmZIlosci(ilosc));
    else u.setIloscNor(ilosc);
}

void PorownajZWymienianym(TWymiana& w) {
    w.ilosc = w.u->Pozycja().ZaokraglijNaklad(w.ilosc);
    ZaokraglijDo(w.cena, 0.01L);
    w.r = w.u->Srodek();
    w.t = w.u->CenaT();
    w.i = w.u->CenaI();
    w.zmTyp = w.typ != w.r->Typ();
    w.zmSymbol = w.symbol != w.r->Symbol();
    w.zmJm = w.jm != w.r->SJM();
    w.zmTozsamosc = w.zmTyp || w.zmSymbol || w.nazwa != w.r->Nazwa() || w.zmJm;
    if (w.zmSymbol) {
        w.zmCenaT = w.zmCenaI = true;
    } else if (w.cena >= 0) {
        if (w.k.JestT()) w.zmCenaT = Rozne(w.cena, w.t->Cena());
        else w.zmCenaI = Rozne(w.cena, w.i->getCena(w.i->WliczoneKZ()));
    }
}

void ZnajdzWKosztorysie(TWymiana& w) {
    w.r = w.k.Srodki().Znajdz(w.typ, w.symbol, w.jm, w.nazwa);
    if (w.r && w.r->CenyT().GetCount() > 0) w.t = w.r->CenyT().GetItem(1);
    if (w.r && w.r->CenyI().GetCount() > 0) w.i = w.r->CenyI().GetItem(1);
}

// All items or this one alone: asked only when the shared object serves several items.
bool ZapytajCzyWszystkie(const TWymiana& w) {
    int n = 0;
    std::string_view tytul, wzor;
    if (w.zmTozsamosc) {
        if (w.r->CenyT().GetCount() <= 1 && w.r->CenyI().GetCount() <= 1) {
            n = w.r->Pozycje().GetCount();
            tytul = "Modyfikacja środka"_cpv;
            wzor =
                "Środek występuje w %d pozycjach\rw całym kosztorysie\rCzy chcesz dokonać wymiany\r"
                "we wszystkich tych pozycjach ?"_cpv;
        }
    } else {
        n = w.zmCenaT ? w.t->Pozycje().GetCount() : w.i->Pozycje().GetCount();
        tytul = "Modyfikacja ceny środka"_cpv;
        wzor =
            "Środek z taką samą ceną występuje w %d\rpozycjach w całym kosztorysie\rCzy chcesz dokonać "
            "wymiany\rwe wszystkich tych pozycjach ?"_cpv;
    }
    if (n < 2) return false;
    const int odp = PokazOkienko(std::string(tytul), TekstZLiczba(wzor, n), mbQuestion, mbTak | mbNie | mbAnuluj);
    if (odp == mrTak) return true;
    if (odp != mrNie) throw EAbort();
    return false;
}

// A new resource (or a new symbol) starts from the price levels and the price lists.
TCeny CenyZKatalogu(const TWymiana& w, const TCennikiSrodkow& cenniki) {
    TCeny c;
    const TPoziomyCen& pT = w.k.PoziomyCenT();
    const TPoziomyCen& pI = w.k.PoziomyCenI();
    const bool ustT = pT.getStan(TPoziomyCen::kUstalone), ustI = pI.getStan(TPoziomyCen::kUstalone);
    switch (w.typ & 0x7F) {
        case kTypRobocizna:
            if (ustT) c.PT = pT.getStawka(TPoziomyCen::kStawkaR);
            if (ustI) c.PI = pI.getStawka(TPoziomyCen::kStawkaR);
            break;
        case kTypMaterial:
            c.PT = CenaZDwochCennikow(w.typ, w.symbol, w.jm, nullptr, cenniki.KatalogMat, cenniki.CennikMT1,
                                      cenniki.CennikMT2);
            c.PI = CenaZDwochCennikow(w.typ, w.symbol, w.jm, &c.FI, cenniki.KatalogMat, cenniki.CennikMI1,
                                      cenniki.CennikMI2);
            if (ustI) c.SI = pI.getStawka(TPoziomyCen::kStawkaKz);
            break;
        case kTypSprzet:
            if (w.jm == "020") break;  // a one-off cost has no unit price
            c.PT = CenaZDwochCennikow(w.typ, w.symbol, w.jm, nullptr, cenniki.KatalogMat, cenniki.CennikST1,
                                      cenniki.CennikST2);
            c.PI = CenaZDwochCennikow(w.typ, w.symbol, w.jm, nullptr, cenniki.KatalogMat, cenniki.CennikSI1,
                                      cenniki.CennikSI2);
            break;
        default: break;
    }
    return c;
}

// A known resource starts from its variants' prices, converted when the unit changes (and
// then converted on the shared variants too when the change applies to all items).
TCeny CenyZWariantow(const TWymiana& w) {
    TCeny c;
    if (w.t) {
        c.PT = w.t->Cena();
        c.ZT = w.t->Zamrozona();
        c.WT = w.t->WM();
        c.ST = w.t->Stawka();
    }
    if (w.i) {
        c.FI = w.i->WliczoneKZ();
        c.PI = w.i->getCena(c.FI);
        c.ZI = w.i->Zamrozona();
        c.MI = w.i->MatInw();
        c.SI = w.i->Stawka();
    }
    if (w.u && w.zmJm) {
        c.PT = CenaWJednostce(w.r->SJM(), w.jm, c.PT);
        c.PI = CenaWJednostce(w.r->SJM(), w.jm, c.PI);
        if (w.wszystkie) {
            w.t->setCena(c.PT);
            w.i->setCena(c.FI, c.PI);
        }
    }
    return c;
}

// Whether a given price freezes its variant depends on how it relates to the prices the
// resource already has; none of the cases leaves the flag as the variant had it.
std::optional<bool> ZamrozeniePodanejCeny(Extended cena, std::optional<Extended> cenaPierwszej, const TSrCena* wariant,
                                          bool wszystkie) {
    if (Rowne(cena, 0)) return true;
    if (cenaPierwszej && Rowne(cena, *cenaPierwszej)) return false;
    if (!wszystkie && wariant && wariant->Pozycje().GetCount() >= 2) return true;
    return std::nullopt;
}

// A given price overrides the side the estimate shows.
void NarzucCene(TWymiana& w, bool cenaIzKZ) {
    const bool znanyWariant = w.r && (!w.u || !w.zmSymbol);
    std::optional<Extended> cenaPierwszej;
    if (w.k.JestT()) {
        w.c.PT = w.cena;
        if (!znanyWariant) return;
        if (w.r->CenyT().GetCount() > 0) cenaPierwszej = w.r->CenyT().GetItem(1)->Cena();
        if (auto z = ZamrozeniePodanejCeny(w.cena, cenaPierwszej, w.t, w.wszystkie)) w.c.ZT = *z;
    } else {
        w.c.PI = w.cena;
        w.c.FI = cenaIzKZ;
        if (!znanyWariant) return;
        if (w.r->CenyI().GetCount() > 0) cenaPierwszej = w.r->CenyI().GetItem(1)->getCena(w.c.FI);
        if (auto z = ZamrozeniePodanejCeny(w.cena, cenaPierwszej, w.i, w.wszystkie)) w.c.ZI = *z;
    }
}

// The change made on the shared resource and variants themselves, so every item that uses
// them follows; the use keeps them, merged with their equals where they became equal.
void ZmienWspolne(TWymiana& w, bool liczMaterPom) {
    TWermatUpdate update(w.k);
    if (w.zmTozsamosc) {
        w.r->setTyp(w.typ);
        w.r->setSymbol(w.symbol);
        w.r->setNazwa(w.nazwa);
        w.r->setSJM(w.jm);
    }
    const bool robocizna = (w.r->Typ() & 0x7F) == kTypRobocizna;
    if (w.zmCenaT) {
        w.t->setCena(w.c.PT);
        w.t->setStawka(w.c.ST);
        w.t->setWM(w.c.WT);
        w.t->setZamrozona(w.c.ZT);
        if (robocizna) w.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, w.t->getCenaZKZ());
    }
    if (w.zmCenaI) {
        w.i->setCena(w.c.FI, w.c.PI);
        w.i->setStawka(w.c.SI);
        w.i->setMatInw(w.c.MI);
        w.i->setZamrozona(w.c.ZI);
        if (robocizna) w.k.PoziomyCenI().setStawka(TPoziomyCen::kStawkaR, w.i->getCenaZKZ());
    }
    w.k.Srodki().Scal(*w.r);
    // The variants may have been merged into others of the resource: follow the use.
    w.r->CenyT().Scal(*w.u->CenaT());
    w.r->CenyI().Scal(*w.u->CenaI());
    UstawIloscUzycia(*w.u, *w.r, w.ilosc);
    w.u->setLiczMaterPom(liczMaterPom);
}

}  // namespace

TPozSrodek* TPozSrodki::DodajSrodek(std::uint8_t typ, const std::string& symbol, Extended stawkaI, bool wliczoneKZ,
                                    bool zamrozonaI, Extended cenaI, Extended stawkaT, std::uint8_t wm, bool zamrozonaT,
                                    Extended cenaT, bool liczMaterPom, Extended ilosc, const std::string& jm,
                                    const std::string& nazwa) {
    ilosc = fPozycja.ZaokraglijNaklad(ilosc);
    TSrodek* s = fPozycja.Kosztorys().Srodki().ZnajdzLubDodaj(typ, symbol, jm, nazwa);
    TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(zamrozonaT, wm, stawkaT, cenaT);
    TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(zamrozonaI, wliczoneKZ, stawkaI, cenaI);
    auto u = std::make_unique<TPozSrodek>(fPozycja);
    u->Polacz(*s, *t, *i);
    u->UstawIloscNor(ilosc);
    u->fLiczMaterPom = liczMaterPom;
    TPozSrodek* wynik = u.get();
    Add(u.release());
    fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8);
    return wynik;
}

TPozSrodek* TPozSrodki::DodajKopie(const TPozSrodek& z, int trybCen, bool przeliczJm) {
    TSrodek* zs = z.Srodek();
    if (!zs) return nullptr;
    Extended ilosc = z.getIloscNor();
    if (przeliczJm) ilosc = PrzeliczCene(z.Pozycja().SJMnor(), fPozycja.SJMnor(), ilosc);
    TCeny c;
    if (trybCen == 1) {
        if (const TSrCenaT* t = z.CenaT()) {
            c.PT = t->Cena();
            c.ZT = t->Zamrozona();
            c.WT = t->WM();
            c.ST = t->Stawka();
        }
        if (const TSrCenaI* i = z.CenaI()) {
            c.FI = i->WliczoneKZ();
            c.PI = i->getCena(c.FI);
            c.SI = i->Stawka();
            c.ZI = i->Zamrozona();
        }
    } else if (trybCen == 2) {
        c.PT = c.PI = c.SI = -1;
    }
    TPozSrodek* u = DodajSrodek(zs->Typ(), zs->Symbol(), c.SI, c.FI, c.ZI, c.PI, c.ST, c.WT, c.ZT, c.PT,
                                z.LiczMaterPom(), ilosc, zs->SJM(), zs->Nazwa());
    if (u->Srodek()->JestKjs()) {
        u->Srodek()->Kjs().Assign(zs->Kjs());
        u->setOdleglosc(z.getOdleglosc());
    }
    return u;
}

TPozSrodek* TPozSrodki::DodajWymien(TPozSrodek* u, std::uint8_t typ, const std::string& symbolPodany,
                                    const std::string& nazwa, const std::string& jm, Extended ilosc, Extended cena,
                                    bool liczMaterPom, bool cenaIzKZ, const TCennikiSrodkow& cenniki) {
    TWymiana w{.k = fPozycja.Kosztorys(),
               .u = u,
               .typ = typ,
               .symbol = symbolPodany,
               .nazwa = nazwa,
               .jm = jm,
               .ilosc = ilosc,
               .cena = cena};
    // Symbols compare in the form the resource keeps them.
    NormalizujSymbol(typ & 0x7F, w.symbol);
    if (u) {
        if (IndexOf(u) <= 0 || !u->Srodek() || !u->CenaT() || !u->CenaI())
            throw EWermatError("TPozSrodki.DodajWymien - wymieniany środek nie pochodzi z tej pozycji"_cp);
        PorownajZWymienianym(w);
        if (!w.zmTozsamosc && !w.zmCenaT && !w.zmCenaI) {
            if (std::fabs(w.ilosc - u->IloscNor()) >= 1e-6L) UstawIloscUzycia(*u, *w.r, w.ilosc);
            return u;
        }
        w.wszystkie = !w.zmTyp && ZapytajCzyWszystkie(w);
    } else {
        ZnajdzWKosztorysie(w);
    }
    w.c = (!w.r || (u && w.zmSymbol)) ? CenyZKatalogu(w, cenniki) : CenyZWariantow(w);
    if (w.cena >= 0) NarzucCene(w, cenaIzKZ);

    TPozSrodek* wynik = u;
    if (w.wszystkie) {
        ZmienWspolne(w, liczMaterPom);
    } else {
        if (u) Usun(IndexOf(u));
        const TCeny& c = w.c;
        wynik = DodajSrodek(typ, w.symbol, c.SI, c.FI, c.ZI, c.PI, c.ST, c.WT, c.ZT, c.PT, liczMaterPom, w.ilosc, jm,
                            nazwa);
        Sortuj();
        w.k.Srodki().Sortuj();
        if (w.k.JestT()) wynik->Srodek()->CenyT().Sortuj();
        else wynik->Srodek()->CenyI().Sortuj();
    }

    TSrodek* s = wynik->Srodek();
    if (s && s->JestKjs() && cenniki.KosztyKJS && cenniki.KosztyKJS->Aktywny())
        s->Kjs().UzupelnijZKatalogu(cenniki.KosztyKJS);
    return wynik;
}

}  // namespace lurax
