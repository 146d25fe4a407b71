// Entering resources into items: a new use with its resource and price variants found or
// added, copies of uses from other items, and the replacement of a use by new catalogue
// data, which decides (asking the user when it is not obvious) whether a change made on one
// item applies to every item that shares the resource or its price.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include "catalogs/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"

#include <cmath>
#include <cstdio>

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
    TWermat2& k = fPozycja.Kosztorys();
    // Symbols compare in the form the resource keeps them.
    std::string symbol = symbolPodany;
    NormalizujSymbol(typ & 0x7F, symbol);
    const bool kjs = (typ & 0x7F) == kTypSprzet && jm == "020";

    TSrodek* r = nullptr;
    TSrCenaT* t = nullptr;
    TSrCenaI* i = nullptr;
    bool zmTyp = false, zmSymbol = false, zmTozsamosc = false, zmCenaT = false, zmCenaI = false, zmJm = false;
    if (u) {
        if (IndexOf(u) <= 0 || !u->Srodek() || !u->CenaT() || !u->CenaI())
            throw EWermatError("TPozSrodki.DodajWymien - wymieniany środek nie pochodzi z tej pozycji"_cp);
        ilosc = u->Pozycja().ZaokraglijNaklad(ilosc);
        ZaokraglijDo(cena, 0.01L);
        r = u->Srodek();
        t = u->CenaT();
        i = u->CenaI();
        zmTyp = typ != r->Typ();
        zmSymbol = symbol != r->Symbol();
        zmJm = jm != r->SJM();
        zmTozsamosc = zmTyp || zmSymbol || nazwa != r->Nazwa() || zmJm;
        const bool zmIlosc = std::fabs(ilosc - u->IloscNor()) >= 1e-6L;
        if (zmSymbol) {
            zmCenaT = zmCenaI = true;
        } else if (cena >= 0) {
            if (k.JestT()) zmCenaT = Rozne(cena, t->Cena());
            else zmCenaI = Rozne(cena, i->getCena(i->WliczoneKZ()));
        }
        if (!zmTozsamosc && !zmCenaT && !zmCenaI) {
            if (!zmIlosc) return u;
            if (r->JestKjs()) u->setOdleglosc(KmZIlosci(ilosc));
            else u->setIloscNor(ilosc);
            return u;
        }
    } else {
        r = k.Srodki().Znajdz(typ, symbol, jm, nazwa);
        if (r && r->CenyT().GetCount() > 0) t = r->CenyT().GetItem(1);
        if (r && r->CenyI().GetCount() > 0) i = r->CenyI().GetItem(1);
    }

    // All items or this one alone: asked only when the shared object serves several items.
    bool wszystkie = false;
    if (u && !zmTyp) {
        int n = 0;
        std::string_view tytul, wzor;
        if (zmTozsamosc) {
            if (r->CenyT().GetCount() <= 1 && r->CenyI().GetCount() <= 1) {
                n = r->Pozycje().GetCount();
                tytul = "Modyfikacja środka"_cpv;
                wzor =
                    "Środek występuje w %d pozycjach\rw całym kosztorysie\rCzy chcesz dokonać wymiany\r"
                    "we wszystkich tych pozycjach ?"_cpv;
            }
        } else {
            n = zmCenaT ? t->Pozycje().GetCount() : i->Pozycje().GetCount();
            tytul = "Modyfikacja ceny środka"_cpv;
            wzor =
                "Środek z taką samą ceną występuje w %d\rpozycjach w całym kosztorysie\rCzy chcesz dokonać "
                "wymiany\rwe wszystkich tych pozycjach ?"_cpv;
        }
        if (n >= 2) {
            const int odp =
                PokazOkienko(std::string(tytul), TekstZLiczba(wzor, n), mbQuestion, mbTak | mbNie | mbAnuluj);
            if (odp == mrTak) wszystkie = true;
            else if (odp != mrNie) throw EAbort();
        }
    }

    // Starting prices.
    TCeny c;
    if (!r || (u && zmSymbol)) {
        const TPoziomyCen& pT = k.PoziomyCenT();
        const TPoziomyCen& pI = k.PoziomyCenI();
        const bool ustT = pT.getStan(TPoziomyCen::kUstalone), ustI = pI.getStan(TPoziomyCen::kUstalone);
        switch (typ & 0x7F) {
            case kTypRobocizna:
                if (ustT) c.PT = pT.getStawka(TPoziomyCen::kStawkaR);
                if (ustI) c.PI = pI.getStawka(TPoziomyCen::kStawkaR);
                break;
            case kTypMaterial:
                c.PT = CenaZDwochCennikow(typ, symbol, jm, nullptr, cenniki.KatalogMat, cenniki.CennikMT1,
                                          cenniki.CennikMT2);
                c.PI = CenaZDwochCennikow(typ, symbol, jm, &c.FI, cenniki.KatalogMat, cenniki.CennikMI1,
                                          cenniki.CennikMI2);
                if (ustI) c.SI = pI.getStawka(TPoziomyCen::kStawkaKz);
                break;
            case kTypSprzet:
                if (kjs) break;  // a one-off cost has no unit price
                c.PT = CenaZDwochCennikow(typ, symbol, jm, nullptr, cenniki.KatalogMat, cenniki.CennikST1,
                                          cenniki.CennikST2);
                c.PI = CenaZDwochCennikow(typ, symbol, jm, nullptr, cenniki.KatalogMat, cenniki.CennikSI1,
                                          cenniki.CennikSI2);
                break;
            default: break;
        }
    } else {
        if (t) {
            c.PT = t->Cena();
            c.ZT = t->Zamrozona();
            c.WT = t->WM();
            c.ST = t->Stawka();
        }
        if (i) {
            c.FI = i->WliczoneKZ();
            c.PI = i->getCena(c.FI);
            c.ZI = i->Zamrozona();
            c.MI = i->MatInw();
            c.SI = i->Stawka();
        }
        if (u && zmJm) {
            c.PT = CenaWJednostce(r->SJM(), jm, c.PT);
            c.PI = CenaWJednostce(r->SJM(), jm, c.PI);
            if (wszystkie) {
                t->setCena(c.PT);
                i->setCena(c.FI, c.PI);
            }
        }
    }

    // A given price overrides the side the estimate shows; whether it freezes the variant
    // depends on how it relates to the prices the resource already has.
    if (cena >= 0) {
        const bool bezZmianySymbolu = !u || !zmSymbol;
        if (k.JestT()) {
            c.PT = cena;
            if (r && bezZmianySymbolu) {
                const TSrCenaT* pierwsza = r->CenyT().GetCount() > 0 ? r->CenyT().GetItem(1) : nullptr;
                if (Rowne(cena, 0)) c.ZT = true;
                else if (pierwsza && Rowne(cena, pierwsza->Cena())) c.ZT = false;
                else if (!wszystkie && t && t->Pozycje().GetCount() >= 2) c.ZT = true;
            }
        } else {
            c.PI = cena;
            c.FI = cenaIzKZ;
            if (r && bezZmianySymbolu) {
                const TSrCenaI* pierwsza = r->CenyI().GetCount() > 0 ? r->CenyI().GetItem(1) : nullptr;
                if (Rowne(cena, 0)) c.ZI = true;
                else if (pierwsza && Rowne(cena, pierwsza->getCena(c.FI))) c.ZI = false;
                else if (!wszystkie && i && i->Pozycje().GetCount() >= 2) c.ZI = true;
            }
        }
    }

    TPozSrodek* wynik;
    if (wszystkie) {
        TWermatUpdate update(k);
        if (zmTozsamosc) {
            r->setTyp(typ);
            r->setSymbol(symbol);
            r->setNazwa(nazwa);
            r->setSJM(jm);
        }
        if (zmCenaT) {
            t->setCena(c.PT);
            t->setStawka(c.ST);
            t->setWM(c.WT);
            t->setZamrozona(c.ZT);
            if ((r->Typ() & 0x7F) == kTypRobocizna) k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, t->getCenaZKZ());
        }
        if (zmCenaI) {
            i->setCena(c.FI, c.PI);
            i->setStawka(c.SI);
            i->setMatInw(c.MI);
            i->setZamrozona(c.ZI);
            if ((r->Typ() & 0x7F) == kTypRobocizna) k.PoziomyCenI().setStawka(TPoziomyCen::kStawkaR, i->getCenaZKZ());
        }
        k.Srodki().Scal(*r);
        // The variants may have been merged into others of the resource: follow the use.
        r->CenyT().Scal(*u->CenaT());
        r->CenyI().Scal(*u->CenaI());
        if (r->JestKjs()) u->setOdleglosc(KmZIlosci(ilosc));
        else u->setIloscNor(ilosc);
        u->setLiczMaterPom(liczMaterPom);
        wynik = u;
    } else {
        if (u) Usun(IndexOf(u));
        wynik =
            DodajSrodek(typ, symbol, c.SI, c.FI, c.ZI, c.PI, c.ST, c.WT, c.ZT, c.PT, liczMaterPom, ilosc, jm, nazwa);
        Sortuj();
        k.Srodki().Sortuj();
        if (k.JestT()) wynik->Srodek()->CenyT().Sortuj();
        else wynik->Srodek()->CenyI().Sortuj();
    }

    TSrodek* s = wynik->Srodek();
    if (s && s->JestKjs() && cenniki.KosztyKJS && cenniki.KosztyKJS->Aktywny())
        s->Kjs().UzupelnijZKatalogu(cenniki.KosztyKJS);
    return wynik;
}

}  // namespace lurax
