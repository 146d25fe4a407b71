// The summary table: its rows, their column texts, the fixed labels, the tree of data rows
// and the table of one calculated estimate. The summary over many estimates is in
// Wermat2_Tabela_Zestawienie.cpp.
#include "engine/Wermat2_Tabela.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Wartosci.h"

#include <algorithm>
#include <unordered_map>

namespace lurax {

// ---- Labels

namespace EtykietyTabeli {
namespace {
// Each label is converted once into the internal letter code and kept.
#define LURAX_ETYKIETA(Nazwa, Tekst)                         \
    const std::string& Nazwa() {                             \
        static const std::string e = NaKodWewn(Tekst##_cpv); \
        return e;                                            \
    }
}  // namespace

LURAX_ETYKIETA(Ogolem, "O G Ó Ł E M")
LURAX_ETYKIETA(Netto, "O G Ó Ł E M   N E T T O")
LURAX_ETYKIETA(Brutto, "O G Ó Ł E M   Z   P O D A T K I E M   V A T")
LURAX_ETYKIETA(DoplataR, "dopłata do rob.")
LURAX_ETYKIETA(KosztyPosrednie, "koszty pośrednie")
LURAX_ETYKIETA(Doplata, "dopłata ")
LURAX_ETYKIETA(Opust, "opust ")
LURAX_ETYKIETA(DoplatyOpusty, "dopłaty / opusty")
LURAX_ETYKIETA(RazemKosztorys, "O g ó ł e m   k o s z t o r y s")
LURAX_ETYKIETA(MatInw, "M a t e r i a ł y   i n w e s t o r a")
LURAX_ETYKIETA(Przypis, "  * - wiersze w nawiasach to procentowy podział cen uproszczonych robót")
LURAX_ETYKIETA(CenyRobot, "ceny robót")
LURAX_ETYKIETA(Zysk, "zysk")
LURAX_ETYKIETA(PodatekVAT, "P o d a t e k   V A T")
#undef LURAX_ETYKIETA

std::string EtykietaDoplaty(const TPoziomyCen& poziomy) {
    if (!poziomy.OpisDoplaty.empty()) return poziomy.OpisDoplaty;
    const std::string& przedrostek = poziomy.getStawka(TPoziomyCen::kStawkaDopl) >= 0 ? Doplata() : Opust();
    return przedrostek + NaKodWewn2(OpisOdCzego(poziomy.getOdCzegoDopl(3), false));
}
}  // namespace EtykietyTabeli

// ---- Rows

namespace {

// Asks for every line of an object, to be read (a group, its value records) or written
// (a row of the table about to be made afresh).
template <typename T>
void ZapowiedzObiektTabeli(const T& o) {
    ZapowiedzZawsze();
    const auto* od = reinterpret_cast<const char*>(&o);
    ZapowiedzDoPola(od, od[sizeof(T) - 1]);
}

void ZapowiedzDoZapisu(const TWierszTabeli& w) {
    ZapowiedzZawsze();
    constexpr std::uintptr_t kLinia = 64;
    const auto od = reinterpret_cast<std::uintptr_t>(&w) & ~(kLinia - 1);
    for (auto a = od; a < reinterpret_cast<std::uintptr_t>(&w + 1); a += kLinia)
        __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
}

// The build reads of every group its record, then the record of its values, then the
// value records that hold; each is found through the one before. Asked for in three steps
// over the groups ahead, the waits of a large estimate, whose groups and values lie far
// apart, overlap. (The values of a group's own items, which only a group with subgroups
// shows, are not asked for: one group in several has them.)
constexpr int kGrupNaprzod = 8;

void ZapowiedzGrupy(const TGrupy& grupy, int i, bool razem) {
    ZapowiedzZawsze();
    const int n = grupy.GetCount();
    if (i + kGrupNaprzod <= n) ZapowiedzObiektTabeli(*grupy.Grupa(i + kGrupNaprzod));
    if (i + kGrupNaprzod / 2 <= n) {
        const TGrupa& g = *grupy.Grupa(i + kGrupNaprzod / 2);
        ZapowiedzObiektTabeli(g.Wartosci());
        g.Pozycje().ZapowiedzSiebie();
    }
    if (i + kGrupNaprzod / 4 <= n) {
        const TWartosciGrupa& r = grupy.Grupa(i + kGrupNaprzod / 4)->Wartosci();
        ZapowiedzObiektTabeli(razem ? r.WartosciPozRazem() : r.WartosciPozZwykle());
        ZapowiedzPole(r.WartosciDoplataR().Ogolem);
        ZapowiedzPole(r.WartosciPozCRupr().Ogolem);
    }
}

std::string TekstUdzialu(Extended x) { return FixStr1(x * 100) + " %"; }

std::string TekstKwoty(Extended kwota, bool przekroczona, int szerokosc) {
    if (przekroczona) return '\x01' + std::string(static_cast<size_t>(szerokosc), '#') + ",##";
    return FixStr2(kwota);
}

}  // namespace

TWierszTabeli* TWierszTabeli::GetWiersz(int i) const {
    if (i < 1 || i > GetCount()) RaiseListIndexError(i - 1);
    return Wiersze[static_cast<size_t>(i - 1)];
}

std::string TWierszTabeli::TekstSkladnika(int pole, std::uint8_t maksZakres, int szerokosc) const {
    if (Procentowy) return TekstUdzialu(Wartosci.Kwota(pole));
    if (Zakres > maksZakres) return {};
    return TekstKwoty(Wartosci.Kwota(pole), Wartosci.Przekroczenia[pole], szerokosc);
}

std::string TWierszTabeli::TekstR() const { return TekstSkladnika(0, 1, 8); }
std::string TWierszTabeli::TekstM() const { return TekstSkladnika(1, 0, 9); }
std::string TWierszTabeli::TekstT() const { return TekstSkladnika(2, 0, 8); }
std::string TWierszTabeli::TekstS() const { return TekstSkladnika(3, 0, 8); }
std::string TWierszTabeli::TekstKo() const { return TekstSkladnika(4, 1, 8); }
std::string TWierszTabeli::TekstZ() const { return TekstSkladnika(5, 1, 8); }

std::string TWierszTabeli::TekstOgolem() const {
    if (Procentowy) return TekstUdzialu(1);
    if (Zakres > 2) return {};
    if (Wartosci.Przekroczenia[6]) return "\x01### ### ###,##";
    return NumStr2(Wartosci.Ogolem);
}

std::string TWierszTabeli::TekstProcent() const { return Stawka != 0 ? "  " + TekstUdzialu(Stawka) : std::string(); }

std::string TWierszTabeli::TekstIlosc() const { return !JM.empty() && Ilosc != 0 ? FixStr3(Ilosc) : std::string(); }

std::string TWierszTabeli::TekstWskaznik() const {
    return !JM.empty() && Wskaznik != 0 ? FixStr2(Wskaznik) : std::string();
}

bool TWierszTabeli::JestMatInw() const { return Nazwa == EtykietyTabeli::MatInw(); }

// ---- The table

TWermatTabela::TWermatTabela() = default;

TWermatTabela::~TWermatTabela() { Clear(); }

void TWermatTabela::Clear() {
    fDrzewo.reset();
    fIlosc = 0;
}

TWierszTabeli* TWermatTabela::GetWiersz(int i) const {
    if (i < 1 || i > GetCount()) RaiseListIndexError(i - 1);
    return fWiersze[static_cast<size_t>(i - 1)].get();
}

int TWermatTabela::GetCountDrzewa() {
    if (!fDrzewo) BudujDrzewo();
    return static_cast<int>(fDrzewo->size());
}

TWierszTabeli* TWermatTabela::GetWierszDrzewa(int i) {
    if (!fDrzewo) BudujDrzewo();
    if (i < 1 || i > static_cast<int>(fDrzewo->size())) RaiseListIndexError(i - 1);
    return (*fDrzewo)[static_cast<size_t>(i - 1)];
}

// Each data row becomes a child of the nearest earlier data row of a lower level, or a top
// row when there is none. The open path is kept on a stack, so deep nesting costs no
// recursion and every row is pushed and popped once.
void TWermatTabela::BudujDrzewo() {
    fDrzewo = std::make_unique<std::vector<TWierszTabeli*>>();
    std::vector<TWierszTabeli*> sciezka;
    for (std::size_t i = 0; i < fIlosc; ++i) {
        TWierszTabeli* w = fWiersze[i].get();
        if (w->Rodzaj != TWierszTabeli::kDane) continue;
        w->Wiersze.clear();
        while (!sciezka.empty() && w->Poziom <= sciezka.back()->Poziom) sciezka.pop_back();
        (sciezka.empty() ? *fDrzewo : sciezka.back()->Wiersze).push_back(w);
        sciezka.push_back(w);
    }
}

TWierszTabeli* TWermatTabela::DodajWiersz(std::uint8_t rodzaj) {
    // The row a few ahead is written soon: asked for now, its lines come while these are
    // filled.
    constexpr std::size_t kNaprzod = 4;
    if (fIlosc + kNaprzod < fWiersze.size()) ZapowiedzDoZapisu(*fWiersze[fIlosc + kNaprzod]);
    if (fIlosc == fWiersze.size()) {
        fWiersze.push_back(std::make_unique<TWierszTabeli>(rodzaj));
    } else {
        // Made afresh, so a row taken again is what a new one would be.
        TWierszTabeli* w = fWiersze[fIlosc].get();
        std::destroy_at(w);
        std::construct_at(w, rodzaj);
    }
    return fWiersze[fIlosc++].get();
}

TWierszTabeli* TWermatTabela::DodajTekst(std::string_view symbol, std::string_view nazwa) {
    TWierszTabeli* w = DodajWiersz(TWierszTabeli::kDane);
    w->Symbol = symbol;
    w->Nazwa = nazwa;
    w->Zakres = TWierszTabeli::kZakresBrak;
    return w;
}

TWierszTabeli* TWermatTabela::DodajWartosci(std::string_view symbol, std::string_view nazwa,
                                            const TWartosci& wartosci) {
    TWierszTabeli* w = DodajTekst(symbol, nazwa);
    w->Zakres = TWierszTabeli::kZakresWszystkie;
    w->Wartosci.Kopiuj(wartosci);
    return w;
}

TWierszTabeli* TWermatTabela::DodajKwote(std::string_view symbol, std::string_view nazwa, Extended kwota) {
    TWierszTabeli* w = DodajTekst(symbol, nazwa);
    w->Zakres = TWierszTabeli::kZakresOgolem;
    w->Wartosci.Zeruj();
    w->Wartosci.Ogolem = kwota;
    w->Wartosci.Przekroczenia[6] = !MiesciSie(9, kwota);
    return w;
}

// ---- The table of one estimate

// What the build of one estimate's table reads over and over: the switches, and for every
// group its level, full symbol, whether it has subgroups and how deep its top group's
// subtree reaches. The group facts come from one pass over the group list, since asking
// each group for its subgroups would walk the whole list once per group.
struct TWermatTabela::TBudowa {
    bool Przedmiar = false;
    bool Opcja10 = false, Opcja11 = false, Opcja12 = false, Opcja13 = false, Opcja15 = false;
    struct TGrupaInfo {
        int Poziom = 0;
        std::string SymbolPelny;
        bool MaPodgrupy = false;
        const TGrupa* Glowna = nullptr;
        int MaksPoziom = 0;  // for a top group: the deepest level of its descendants
    };
    std::unordered_map<const TGrupa*, TGrupaInfo> Grupy;

    TGrupaInfo& Info(const TGrupa* g) {
        auto it = Grupy.find(g);
        if (it != Grupy.end()) return it->second;
        // A group first met as a parent (parents normally stand before their subgroups).
        TGrupaInfo i;
        const TGrupa* p = g->Nadrzedna();
        if (p) {
            const TGrupaInfo& ip = Info(p);
            i.Poziom = ip.Poziom + 1;
            i.SymbolPelny = ip.SymbolPelny + "." + g->Symbol();
            i.Glowna = ip.Glowna;
        } else {
            i.SymbolPelny = g->Symbol();
            i.Glowna = g;
        }
        return Grupy.emplace(g, std::move(i)).first->second;
    }

    void Zbierz(const TGrupy& grupy) {
        Grupy.reserve(static_cast<size_t>(grupy.GetCount()));
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            const TGrupa* g = grupy.Grupa(i);
            TGrupaInfo& info = Info(g);
            if (g->Nadrzedna()) Info(g->Nadrzedna()).MaPodgrupy = true;
            TGrupaInfo& glowna = Info(info.Glowna);
            glowna.MaksPoziom = std::max(glowna.MaksPoziom, info.Poziom);
        }
    }
};

TWierszTabeli* TWermatTabela::WierszWartosci(const TBudowa& b, std::string_view symbol, std::string_view nazwa,
                                             const TWartosci& wartosci) {
    TWierszTabeli* w = DodajWartosci(symbol, nazwa, wartosci);
    if (b.Opcja10) w->Zakres = TWierszTabeli::kZakresOgolem;
    return w;
}

void TWermatTabela::Buduj(TWermat2& kosztorys) { BudujWgParametrow(kosztorys, kosztorys.ParamWydruku()); }

void TWermatTabela::BudujWgParametrow(TWermat2& kosztorys, const TParamWydruku& parametry) {
    Clear();
    TBudowa b;
    b.Przedmiar = kosztorys.getTrybPrzedmiar();
    b.Opcja10 = parametry.getOpcja(10);
    b.Opcja11 = parametry.getOpcja(11);
    b.Opcja12 = parametry.getOpcja(12);
    b.Opcja13 = parametry.getOpcja(13);
    b.Opcja15 = parametry.getOpcja(15);
    const TGrupy& grupy = kosztorys.Grupy();
    b.Zbierz(grupy);

    int maks = 0;
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        ZapowiedzGrupy(grupy, i, b.Opcja10);
        TGrupa& g = *grupy.Grupa(i);
        const TBudowa::TGrupaInfo& info = b.Info(&g);
        const int poziom = info.Poziom;
        if (poziom == 0) maks = info.MaksPoziom;
        if (i > 1) {
            if (poziom == 0 && !b.Przedmiar) DodajWiersz(TWierszTabeli::kOdstep);
            for (int n = poziom; n < maks; ++n) DodajWiersz(TWierszTabeli::kMalyOdstep);
        }
        DodajWierszeGrupy(b, g, info.SymbolPelny, "", g.Wartosci(), poziom);
        if (b.Przedmiar || !info.MaPodgrupy) continue;
        DodajWiersz(poziom == 0 ? TWierszTabeli::kLinia : TWierszTabeli::kLiniaKrotka);
        if (g.Pozycje().GetCount() > 0) DodajWierszeGrupy(b, g, info.SymbolPelny, ".xx", g.WartosciPoz(), poziom + 1);
    }
    WierszeKoncowe(kosztorys, b);
}

void TWermatTabela::DodajWierszeGrupy(TBudowa& b, TGrupa& g, const std::string& symbolPelny, const char* sufiks,
                                      const TWartosciGrupa& r, int poziom) {
    const TWartosci& x = b.Opcja10 ? static_cast<const TWartosci&>(r.WartosciPozRazem()) : r.WartosciPozZwykle();
    const std::string symbol = symbolPelny + sufiks;
    const std::string nazwa = UsunZnacznikBraku(g.getNazwa());
    if (b.Przedmiar) {
        DodajTekst(symbol, nazwa)->Poziom = poziom;
        return;
    }
    TWierszTabeli* w;
    if (b.Opcja11) {
        DodajWiersz(TWierszTabeli::kMalyOdstep);
        DodajTekst(symbol, nazwa)->Poziom = poziom;
        w = WierszWartosci(b, "", "", x);
    } else {
        w = WierszWartosci(b, symbol, nazwa, x);
    }
    w->Poziom = poziom;
    if (b.Opcja15 && *sufiks == 0) {
        const TJednOdnies& j = g.JednOdnies();
        w->JM = j.getNazwaJM();
        w->Ilosc = j.Ilosc();
        w->Wskaznik = j.Wskaznik();
    }
    if (Rozne(r.WartosciDoplataR().Ogolem, 0)) {
        TWierszTabeli* d = WierszWartosci(b, "   ", EtykietyTabeli::DoplataR(), r.WartosciDoplataR());
        d->Zakres = b.Opcja10 ? TWierszTabeli::kZakresOgolem : TWierszTabeli::kZakresRKoZ;
        d->Poziom = poziom;
    }
    if (Rozne(r.WartosciPozCRupr().Ogolem, 0) && !b.Opcja10) {
        TWierszTabeli* c = WierszWartosci(b, "   ", EtykietyTabeli::CenyRobot(), r.WartosciPozCRupr());
        if (b.Opcja12) c->Nawias = true;
        else c->Zakres = TWierszTabeli::kZakresOgolem;
        c->Poziom = poziom;
    }
}

// The totals under the groups: the items' total, surcharges and lump sums, net, VAT and
// gross. In bill-of-quantities mode only the closing rules.
void TWermatTabela::WierszeKoncowe(TWermat2& k, const TBudowa& b) {
    const TWartosciKosztorys& w = k.Wartosci();
    const TPoziomyCen& v = k.getPoziomyCen();
    namespace E = EtykietyTabeli;
    if (!b.Przedmiar) {
        DodajWiersz(TWierszTabeli::kLiniaGruba);
        DodajWiersz(TWierszTabeli::kOdstep);
        const TWartosci& pozycje =
            b.Opcja10 || b.Opcja12 ? static_cast<const TWartosci&>(w.WartosciPozRazem()) : w.WartosciPozZwykle();
        TWierszTabeli* razem = WierszWartosci(b, " ", E::Ogolem(), pozycje);
        const TJednOdnies& j = k.JednOdnies();
        if (b.Opcja15 && !j.SJM().empty()) {
            razem->JM = j.getNazwaJM();
            razem->Ilosc = j.Ilosc();
            if (Rozne(razem->Ilosc, 0)) razem->Wskaznik = razem->Wartosci.Ogolem / razem->Ilosc;
        }
        if (Rozne(w.WartosciDoplataR().Ogolem, 0)) {
            TWierszTabeli* d = WierszWartosci(b, " ", E::DoplataR() + "  ", w.WartosciDoplataR());
            d->Stawka = static_cast<Single>(k.PoziomyCenT().getStawka(TPoziomyCen::kStawkaDopR));
            d->Zakres = b.Opcja10 ? TWierszTabeli::kZakresOgolem : TWierszTabeli::kZakresRKoZ;
        }
        if (b.Opcja13) WierszWartosci(b, " ", "", w.RozbicieProcentowe())->Procentowy = true;
        if (Rozne(w.WartosciPozCRupr().Ogolem, 0) && !b.Opcja10 && !b.Opcja12)
            WierszWartosci(b, " ", E::CenyRobot(), w.WartosciPozCRupr())->Zakres = TWierszTabeli::kZakresOgolem;
        if (Rozne(w.WartoscKwotaKosztow, 0)) DodajKwote(" ", E::KosztyPosrednie(), w.WartoscKwotaKosztow);
        if (Rozne(w.WartoscKwotaZysku, 0)) DodajKwote(" ", E::Zysk(), w.WartoscKwotaZysku);
        if (Rozne(w.WartoscDoplaty, 0))
            DodajKwote(" ", E::EtykietaDoplaty(v) + "  ", w.WartoscDoplaty)->Stawka =
                static_cast<Single>(v.getStawka(TPoziomyCen::kStawkaDopl));
    }
    DodajWiersz(TWierszTabeli::kOdstep);
    DodajWiersz(TWierszTabeli::kLiniaGruba);
    if (b.Przedmiar) return;
    DodajKwote("", E::Netto(), w.WartoscKosztNetto)->Styl = TWierszTabeli::kStylOgolem;
    const Single vat = static_cast<Single>(v.getStawka(TPoziomyCen::kStawkaVAT));
    if (Rozne(vat, 0)) {
        DodajKwote("", E::PodatekVAT(), w.WartoscVAT)->Styl = TWierszTabeli::kStylVAT;
        TWierszTabeli* brutto = DodajKwote("", E::Brutto() + "  ", w.WartoscKosztBrutto);
        brutto->Stawka = vat;
        brutto->Styl = TWierszTabeli::kStylOgolem;
    }
    DodajWiersz(TWierszTabeli::kLiniaGruba);
    if (Rozne(w.WartosciPozCRupr().Ogolem, 0) && b.Opcja12) {
        DodajWiersz(TWierszTabeli::kOdstep);
        DodajTekst("", E::Przypis());
    }
}

std::unique_ptr<TParamWydruku> ParametryTabeliNaEkranie(TWermat2& kosztorys) {
    auto p = TParamWydruku::CreateKopia(&kosztorys, kosztorys.ParamWydruku());
    p->setOpcja(10, false);
    p->setOpcja(11, false);
    p->setOpcja(14, true);
    return p;
}

}  // namespace lurax
