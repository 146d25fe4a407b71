#include "estimate/KosztorysMapa.h"

#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysOkno.h"

#include <algorithm>

namespace lurax {

namespace {

constexpr std::uint16_t Bit(int n) { return static_cast<std::uint16_t>(1u << n); }

bool Zwiniety(const TWermatObj& o) { return o.getFlaga(0); }

// How many items ahead the walk asks for the lines it reads of every item: its flags, how it
// was calculated and the count of its sub-items, on its first two lines (TPozycja keeps
// them there). The items of a large estimate lie far apart and out of the caches, and
// these waits, one after another, were most of the build; asked ahead, they overlap.
constexpr int kPozycjiNaprzod = 16;

template <typename Czesc>
const char* OstatniBajt(const Czesc& czesc) {
    return reinterpret_cast<const char*>(&czesc) + sizeof(Czesc) - 1;
}

// Item `i` of the list, or past its end of the list walked next: a group holds a few tens
// of items, and a look-ahead that stopped at its end would wait for the next group's first
// items one by one.
void ZapowiedzPozycje(const TPozycje& pozycje, const TPozycje* dalej, int i) {
    ZapowiedzZawsze();
    const TPozycje* lista = &pozycje;
    if (i > pozycje.GetCount()) {
        i -= pozycje.GetCount();
        lista = dalej;
    }
    if (!lista || i > lista->GetCount()) return;
    const TPozycja& p = *lista->GetItem(i);
    // Each line read and no more: the walk is bound by the lines it waits for, and a range
    // from the item's start would take the line of its first bytes, read by nobody, when
    // the item starts late on a line. The flags close the object's header, so its last
    // byte lies on their line; the calculation mode lies on that line or the list's.
    __builtin_prefetch(OstatniBajt<TWermatObj>(p));
    p.PozycjeScal().ZapowiedzSiebie();
}

// The estimate's own structure count: a change in another estimate leaves the map alone.
std::uint64_t LicznikStruktury(const TWermat2* k) {
    return k ? k->LicznikStruktury() : TWermatLista::LicznikStruktury();
}

}  // namespace

struct TMapaWierszy::TBudowa {
    std::uint16_t tag = 0;
    const TWermatObj* cel = nullptr;
    TRodzajWiersza celRodzaj = rwNull;
    int wybrany = -1;
    bool pozycjeGrup = false;
    bool przedmiar = false, tradycyjny = false;
    bool podsumowania = false;
    bool bezCR = false;  // layouts without the works price rows
    // Asked of the window and the layout once per build, not once per row.
    bool rozliczanie = false;
    bool kompaktowy = false;
    int wysokosci[kRodzajowWierszy] = {};
};

TMapaWierszy::TMapaWierszy(IKosztorysOkno& okno, const TKosztWymiary& wymiary) : fOkno(okno), fWymiary(wymiary) {}

bool TMapaWierszy::Aktualna() const {
    return fKosztorys == fOkno.Kosztorys() && fLicznik == LicznikStruktury(fKosztorys);
}

void TMapaWierszy::Wyczysc() {
    fWiersze.clear();
    fWysokosci.clear();
    fKosztorys = nullptr;
}

// ---- building

TMapaWierszy::TWynik TMapaWierszy::Buduj(const TWermatObj* cel, TRodzajWiersza celRodzaj) {
    fWiersze.clear();
    fWysokosci.clear();
    TWynik wynik;
    TWermat2* k = fOkno.Kosztorys();
    fKosztorys = k;
    if (!k) {
        fWiersze.push_back({});
        fWysokosci.push_back(fOkno.Tryb() == 32 ? 40 : fWymiary.WysokoscWiersza(rwGrupa));
        wynik.Pusta = true;
        fLicznik = LicznikStruktury(k);
        return wynik;
    }
    TBudowa b;
    b.cel = cel;
    b.celRodzaj = celRodzaj;
    b.przedmiar = k->getTrybPrzedmiar();
    b.tradycyjny = k->JestTradycyjny();
    b.podsumowania = fOkno.PodsumowaniaPozI() || fOkno.OknoSamouczka();
    const int w = fWymiary.Wariant();
    b.bezCR = w <= 3 || w == 12;
    b.rozliczanie = fOkno.Rozliczanie();
    b.kompaktowy = fWymiary.Kompaktowy();
    for (int r = 0; r < kRodzajowWierszy; ++r) b.wysokosci[r] = fWymiary.WysokoscWiersza(r);
    Dodaj(b, rwNagKoszt, k);
    Grupy(b, k->getGrupyGlowne(), 0, nullptr);
    wynik.Wybrany = b.wybrany;
    wynik.TrybNaglowka = b.pozycjeGrup ? 2 : 1;
    fLicznik = LicznikStruktury(k);
    return wynik;
}

void TMapaWierszy::Dodaj(TBudowa& b, TRodzajWiersza rodzaj, TWermatObj* obj) {
    int h = b.wysokosci[rodzaj];
    if (rodzaj == rwPozOpis) {
        h = 20;
        if (WysokoscOpisu)
            h = std::max(20, WysokoscOpisu(static_cast<TPozycja&>(*obj), fWymiary.Pozycja.Opis.Szer()) + 2);
    }
    if (b.cel && obj == b.cel && rodzaj == b.celRodzaj) {
        b.wybrany = Ilosc();
        b.cel = nullptr;
    }
    fWiersze.push_back({obj, b.tag, rodzaj});
    fWysokosci.push_back(h);
}

void TMapaWierszy::Grupy(TBudowa& b, TGrupyRO& grupy, int poziom, const TPozycje* dalej) {
    const int n = grupy.GetCount();
    for (int i = 0; i < n; ++i) {
        TGrupa& g = *grupy.Grupa(i + 1);
        TGrupyRO& podgrupy = g.getPodGrupy(0);
        const bool pozycje = GrupaMaPozycje(g) && !Zwiniety(g);
        const bool pod = podgrupy.GetCount() > 0;
        if (pozycje || pod) b.tag |= Bit(BitPoziomuGrupy(poziom));
        if (i == n - 1 && poziom > 0) b.tag &= ~Bit(BitPoziomuGrupy(poziom - 1));
        Dodaj(b, rwGrupa, &g);
        const TPozycje* poPodgrupach = i + 1 < n ? &grupy.Grupa(i + 2)->Pozycje() : dalej;
        if (pozycje) {
            b.pozycjeGrup = true;
            Pozycje(b, g.Pozycje(), poziom, 0, pod, pod ? &podgrupy.Grupa(1)->Pozycje() : poPodgrupach);
        }
        if (pod) Grupy(b, podgrupy, poziom + 1, poPodgrupach);
    }
}

bool TMapaWierszy::Pomijana(const TBudowa& b, const TPozycja& p) {
    // The estimate's mode was asked once per build: every item walked is of that estimate.
    return b.rozliczanie && !b.przedmiar && Rowne(p.getIloscOkresu(), 0);
}

void TMapaWierszy::Pozycje(TBudowa& b, TPozycje& pozycje, int poziom, int zaglebienie, bool podgrupy,
                           const TPozycje* dalej) {
    // The last position shown closes the lines of its level, also when positions after it
    // are skipped.
    int ostatnia = pozycje.GetCount();
    while (ostatnia >= 1 && Pomijana(b, *pozycje.GetItem(ostatnia))) --ostatnia;
    for (int i = 1; i <= std::min(kPozycjiNaprzod, ostatnia); ++i) ZapowiedzPozycje(pozycje, nullptr, i);
    for (int i = 1; i <= ostatnia; ++i) {
        ZapowiedzPozycje(pozycje, dalej, i + kPozycjiNaprzod);
        TPozycja& p = *pozycje.GetItem(i);
        if (Pomijana(b, p)) continue;
        const bool c = PokazujSrodki(p) && !Zwiniety(p);
        // The content line runs down only to content rows that will be there.
        const bool zawartosc = c && (p.PoliczonaJako == 1                             ? !p.KolejnoscWierszy().empty()
                                     : (p.PoliczonaJako == 2 || p.PoliczonaJako == 5) ? !b.bezCR
                                                                                      : false);
        const bool d = c && (p.PoliczonaJako == 0 || p.PoliczonaJako == 3);
        // The flags first: the measurement lines and the description lie apart from the
        // item, and most items show neither.
        const bool m = p.getFlaga(1) && PokazujSkladniki(p) && p.Skladniki().GetCount() > 0;
        const int linie = m ? p.Skladniki().GetCount() : 0;
        const bool o = !b.kompaktowy && p.getFlaga(2) && p.MaOpis();
        if (zawartosc) b.tag |= Bit(kBitZawartosci);
        if (m) b.tag |= Bit(kBitSkladnikow);
        if (d) b.tag |= Bit(BitPoziomuPozycji(zaglebienie));
        if (i == ostatnia) {
            if (p.Nadrzedna()) b.tag &= ~Bit(BitPoziomuPozycji(zaglebienie - 1));
            else if (!podgrupy) b.tag &= ~Bit(BitPoziomuGrupy(poziom));
        }
        Dodaj(b, rwPozycja, &p);
        if (o) Dodaj(b, rwPozOpis, &p);
        if (m) {
            TSkladniki& s = p.Skladniki();
            for (int j = 1; j <= linie; ++j) {
                if (j == linie) b.tag &= ~Bit(kBitSkladnikow);
                Dodaj(b, rwSkladnik, s.GetItem(j));
            }
        }
        if (c) Zawartosc(b, p);
        b.tag &= ~(Bit(kBitZawartosci) | Bit(kBitSkladnikow));
        if (d) Pozycje(b, p.PozycjeScal(), poziom, zaglebienie + 1, false, nullptr);
    }
}

void TMapaWierszy::Zawartosc(TBudowa& b, TPozycja& p) {
    if (p.PoliczonaJako == 1) {
        const std::string& uklad = p.KolejnoscWierszy();
        TPozSrodki& srodki = p.Srodki();
        TListaKz& kz = p.ListaKz();
        int nrSrodka = 0, nrKz = 0;
        const int n = static_cast<int>(uklad.size());
        for (int i = 0; i < n; ++i) {
            if (i >= n - 2) b.tag &= ~Bit(kBitZawartosci);
            switch (uklad[static_cast<std::size_t>(i)]) {
                case 'r':
                case 'm':
                case 's':
                case 'j': {
                    // A layout that names more uses than the position has (a stale layout)
                    // gets no row for them.
                    if (nrSrodka >= srodki.GetCount()) break;
                    TPozSrodek* u = srodki.GetItem(++nrSrodka);
                    const char l = uklad[static_cast<std::size_t>(i)];
                    Dodaj(b, l == 'j' ? rwSrPozKjs : p.Typ() == kTypNorma ? rwSrodek : rwSrPozRMS, u);
                    break;
                }
                case 't':
                    if (nrKz < kz.GetCount()) Dodaj(b, rwSrodekT, kz.GetItem(++nrKz));
                    break;
                case '%': Dodaj(b, rwMaterPom, &p.MaterPom()); break;
                case 'R': Dodaj(b, rwPozR, &p); break;
                case 'M': Dodaj(b, rwPozM, &p); break;
                case 'S': Dodaj(b, rwPozS, &p); break;
                case 'T': Dodaj(b, rwPozT, &p); break;
                default: break;
            }
        }
        if (b.podsumowania && !uklad.empty() && !b.przedmiar && !b.tradycyjny) Dodaj(b, rwRazemPozI, &p);
    } else if ((p.PoliczonaJako == 2 || p.PoliczonaJako == 5) && !b.bezCR) {
        Dodaj(b, rwPozCR, &p.getCena());
    }
}

void TMapaWierszy::WstawNowy(int row, TRodzajWiersza rodzaj) {
    const int h = fWymiary.WysokoscWiersza(rodzaj);
    if (row <= 0 || row > Ilosc()) {
        if (fWiersze.empty()) {
            fWiersze.push_back({});
            fWysokosci.push_back(h);
        }
        const std::size_t i = row <= 0 ? 0 : fWiersze.size() - 1;
        fWiersze[i] = {nullptr, 0, rwNowy};
        fWysokosci[i] = h;
        return;
    }
    fWiersze.insert(fWiersze.begin() + row, TWierszMapy{nullptr, 0, rwNowy});
    fWysokosci.insert(fWysokosci.begin() + row, h);
}

// ---- lookups

const TWermatObj* TMapaWierszy::ZapisanyObiekt(int row, TRodzajWiersza& rodzaj) const {
    if (row < 0 || row >= Ilosc()) {
        rodzaj = rwNull;
        return nullptr;
    }
    const TWierszMapy& w = fWiersze[static_cast<std::size_t>(row)];
    rodzaj = w.Rodzaj;
    return w.Obiekt;
}

bool TMapaWierszy::Poza(int row) const { return row < 0 || row >= Ilosc() || !Aktualna(); }

void TMapaWierszy::RodzajWiersza(int Row, TRodzajWiersza& Kind, TWermatObj*& Obj) const {
    if (Poza(Row)) {
        Kind = rwNull;
        Obj = nullptr;
        return;
    }
    const TWierszMapy& w = fWiersze[static_cast<std::size_t>(Row)];
    Kind = w.Rodzaj;
    Obj = w.Obiekt;
}

std::uint16_t TMapaWierszy::TagWiersza(int Row) const {
    return Poza(Row) ? 0 : fWiersze[static_cast<std::size_t>(Row)].Tag;
}

TWermatObj* TMapaWierszy::ObiektRodzaju(int Row, TRodzajeWierszy Kinds) const {
    TRodzajWiersza r;
    TWermatObj* o;
    RodzajWiersza(Row, r, o);
    return WZbiorze(Kinds, r) ? o : nullptr;
}

TPozycja* TMapaWierszy::PozycjaObiektu(TWermatObj* Obj) {
    if (!Obj) return nullptr;
    if (auto* p = dynamic_cast<TPozycja*>(Obj)) return p;
    if (auto* s = dynamic_cast<TSkladnik*>(Obj)) return &s->Pozycja();
    if (auto* u = dynamic_cast<TPozSrodek*>(Obj)) return &u->Pozycja();
    if (auto* m = dynamic_cast<TMaterPom*>(Obj)) return &m->Pozycja();
    if (auto* t = dynamic_cast<TPozycjaKz*>(Obj)) return t->Pozycja();
    if (auto* c = dynamic_cast<TPozCena*>(Obj)) return &c->Pozycja();
    return nullptr;
}

TPozycja* TMapaWierszy::PozycjaWiersza(int Row) const {
    TRodzajWiersza r;
    TWermatObj* o;
    RodzajWiersza(Row, r, o);
    if (r <= rwGrupa || r >= rwRazemGrT || !o) return nullptr;
    if ((r >= rwSrodek && r <= rwSkladnik) || r == rwPozCR) return PozycjaObiektu(o);
    return static_cast<TPozycja*>(o);
}

TGrupa* TMapaWierszy::GrupaWiersza(int Row) const {
    TRodzajWiersza r;
    TWermatObj* o;
    RodzajWiersza(Row, r, o);
    if (r == rwGrupa) return static_cast<TGrupa*>(o);
    TPozycja* p = PozycjaWiersza(Row);
    return p ? &p->Grupa() : nullptr;
}

int TMapaWierszy::ZnajdzWiersz(int From, bool Backward, const TWermatObj* Obj, TRodzajeWierszy Kinds) const {
    if (!Aktualna()) return -1;
    const int krok = Backward ? -1 : 1;
    for (int r = From + krok; r >= 0 && r < Ilosc(); r += krok) {
        const TWierszMapy& w = fWiersze[static_cast<std::size_t>(r)];
        if (WZbiorze(Kinds, w.Rodzaj) && (!Obj || w.Obiekt == Obj)) return r;
    }
    return -1;
}

// ---- rules of what is shown

bool TMapaWierszy::GrupaMaPozycje(const TGrupa& Group) { return Group.Pozycje().GetCount() > 0; }

bool TMapaWierszy::PokazujSrodki(const TPozycja& Pos) const {
    switch (Pos.PoliczonaJako) {
        case 1: return !fWymiary.Kompaktowy();
        case 3:
        case 4: return false;
        case 2:
        case 5: {
            const int w = fWymiary.Wariant();
            return !(w <= 3 || w == 12);
        }
        default: return true;
    }
}

bool TMapaWierszy::PokazujSkladniki(const TPozycja& Pos) const {
    if (fWymiary.Kompaktowy() || Pos.JestRusztowaniem()) return false;
    if (Pos.Skladniki().GetCount() == 0 && (Pos.PoliczonaJako != 0 || Zwiniety(Pos))) return false;
    return true;
}

}  // namespace lurax
