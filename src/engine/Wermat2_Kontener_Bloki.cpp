// The blocks of the estimate container's own: settings (103), overhead sets of the levels,
// groups and items (104, 106), and the per-item texts kept out of the item record (304,
// 307/308, 309). Per-item blocks hold one entry per item of the all-items list, in order;
// a block with fewer entries than items ends inside its bounds and raises the read error.
#include "core/BlkStream.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Kontener_Teksty.h"
#include "engine/Wermat2_Narzuty_Czesci.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_ZapisKopii.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace lurax {
namespace {

constexpr std::uint8_t kWersjaUstawien = 4;
constexpr std::string_view kPrefiksST = "ST-";

// The walks over every item wait on memory (each item its own object): the items a few
// places ahead are asked for while this one is handled.
constexpr int kNaprzod = 8;

void KazdaPozycja(TWermat2& k, const std::function<void(TPozycja&)>& f) {
    TPozycjeRO& pozycje = k.getPozycje();
    const int n = pozycje.GetCount();
    for (int i = 1; i <= std::min(n, kNaprzod); ++i) __builtin_prefetch(pozycje.PozycjaBaza(i));
    for (int i = 1; i <= n; ++i) {
        if (i + kNaprzod <= n) __builtin_prefetch(pozycje.PozycjaBaza(i + kNaprzod));
        f(*static_cast<TPozycja*>(pozycje.PozycjaBaza(i)));
    }
}

// An item's unchanged set stores its group's rates: whether set n is the item's own.
std::uint8_t CechaNarzutow(int n) { return static_cast<std::uint8_t>(kCechaNarzutyWlasne << n); }

// Asks for the group's items and their overhead sets `n` (and `m`, when not negative).
void ZapowiedzNarzuty(const TGrupa& grupa, int n, int m = -1) {
    ZapowiedzZawsze();
    const TPozycje& pozycje = grupa.Pozycje();
    for (int i = 1; i <= pozycje.GetCount(); ++i) __builtin_prefetch(pozycje.GetItem(i));
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        pozycje.GetItem(i)->ZapowiedzNarzuty(n);
        if (m >= 0) pozycje.GetItem(i)->ZapowiedzNarzuty(m);
    }
}

// Each group's set n followed by set n of each of its own items, read (the items' sets as
// they are: the reader overwrites them whole).
void CzytajNarzutyGrupIPozycji(TWermat2& k, int n, TStream& s) {
    if (WczytajNarzutyWCzesciach(k, s, n)) return;
    TGrupy& grupy = k.Grupy();
    for (int g = 1; g <= grupy.GetCount(); ++g) CzytajNarzutyGrupy(*grupy.Grupa(g), s, n);
}

// The same written: an item's unchanged set stores its group's rates, taken once per group
// rather than item by item up the group chain.
void ZapiszNarzutyGrupIPozycji(TWermat2& k, int n, TStream& s) {
    TGrupy& grupy = k.Grupy();
    for (int g = 1; g <= grupy.GetCount(); ++g) {
        CzescGrupy(k, s, kCzescNarzuty104, g, [&] {
            TGrupa& grupa = *grupy.Grupa(g);
            // The items' marks say which hold a set of their own: the others are not visited.
            const std::uint8_t* cechy = TZakresCechPozycji::Cechy(k, g);
            if (!cechy) ZapowiedzNarzuty(grupa, n);
            const TWermatNarzuty& grupowe = grupa.getNarzuty(n);
            grupowe.Zapisz(s);
            for (int i = 1; i <= grupa.Pozycje().GetCount(); ++i) {
                if (cechy && !(cechy[i - 1] & CechaNarzutow(n))) {
                    grupowe.ZapiszDziedziczone(s);
                    continue;
                }
                const TWermatNarzuty& wlasne = grupa.Pozycje().GetItem(i)->NarzutyDoOdczytu(n);
                if (wlasne.Zmienione()) wlasne.Zapisz(s);
                else grupowe.ZapiszDziedziczone(s);
            }
        });
    }
}

// The items of group g, the group's share of a per-item block, in the order of the
// all-items list (which is the groups' lists one after another).
void KazdaPozycjaGrupy(TWermat2& k, int g, const std::function<void(TPozycja&)>& f) {
    const TPozycje& pozycje = k.Grupy().Grupa(g)->Pozycje();
    const int n = pozycje.GetCount();
    for (int i = 1; i <= std::min(n, kNaprzod); ++i) __builtin_prefetch(pozycje.GetItem(i));
    for (int i = 1; i <= n; ++i) {
        if (i + kNaprzod <= n) __builtin_prefetch(pozycje.GetItem(i + kNaprzod));
        f(*pozycje.GetItem(i));
    }
}

// A per-item block: its form (`cecha` of the marks of every group's items combined by OR)
// decides whether and how it is written; then each group's share.
std::uint8_t CechyGrup(TWermat2& k, TCzescGrupy czesc, std::uint8_t (*cecha)(std::uint8_t)) {
    std::uint8_t wynik = 0;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g)
        wynik |= CechaGrupy(k, czesc, g, [&] {
            std::uint8_t c = 0;
            if (const std::uint8_t* cechy = TZakresCechPozycji::Cechy(k, g)) {
                const int n = k.Grupy().Grupa(g)->Pozycje().GetCount();
                for (int i = 0; i < n; ++i) c |= cecha(cechy[i]);
            } else {
                KazdaPozycjaGrupy(k, g, [&](TPozycja& p) { c |= cecha(CechyPozycji(p)); });
            }
            return c;
        });
    return wynik;
}

// Each group's share of a per-item block of texts: an item whose marks lack `jest` has an
// empty text there, written without visiting it.
void ZapiszPozycjeGrup(TWermat2& k, TStream& s, TCzescGrupy czesc, std::uint8_t jest,
                       const std::function<void(TPozycja&)>& zapisz) {
    for (int g = 1; g <= k.Grupy().GetCount(); ++g)
        CzescGrupy(k, s, czesc, g, [&] {
            const std::uint8_t* cechy = TZakresCechPozycji::Cechy(k, g);
            if (!cechy) return KazdaPozycjaGrupy(k, g, zapisz);
            const TPozycje& pozycje = k.Grupy().Grupa(g)->Pozycje();
            for (int i = 1; i <= pozycje.GetCount(); ++i) {
                if (cechy[i - 1] & jest) zapisz(*pozycje.GetItem(i));
                else BlkWriteStr(s, {});
            }
        });
}

// The second symbol as stored: a composite or excavation item without one stands with its
// symbol.
std::string Symbol2DoZapisu(const TPozycja& p) {
    if (!p.Symbol2().empty() || !p.JestScalona()) return p.Symbol2();
    return p.Symbol();
}

}  // namespace

std::uint8_t CechyPozycji(TPozycja& p) {
    std::uint8_t c = 0;
    if (!Symbol2DoZapisu(p).empty()) c |= kCechaSymbol2;
    if (const std::string& n = p.NumSpec(); !n.empty())
        c |= std::string_view(n).substr(0, kPrefiksST.size()) != kPrefiksST ? kCechaNumSpec | kCechaNumSpecBezST
                                                                            : kCechaNumSpec;
    if (p.MaNazweJM()) c |= kCechaNazwaJM;
    if (p.JestRusztowaniem() || p.MaOpis() || p.JestScalona()) c |= kCechaBloki;
    for (int n : {TPozycja::kNarzutyKoI, TPozycja::kNarzutyKoT, TPozycja::kNarzutyZyskT})
        if (p.NarzutyDoOdczytu(n).Zmienione()) c |= CechaNarzutow(n);
    return c;
}

// ---- 103: settings

void TWermat2::ZapiszUstawienia(TStream& s) const {
    BlkBeginBlock(s, 103);
    BlkWriteByte(s, kWersjaUstawien);
    BlkWriteByte(s, fDokladnosc[0]);
    BlkWriteBool(s, fBezZaokraglen);
    BlkWrite(s, &fDokladnosc[1], 4);
    BlkWriteBool(s, fTrybPrzedmiar);
    BlkEndBlock(s);
}

void TWermat2::WczytajUstawienia(TStream& s) {
    const std::uint8_t v = BlkGetByte(s);
    fDokladnosc[0] = BlkGetByte(s);
    if (v == 1) return;
    fBezZaokraglen = BlkGetBool(s);
    if (v == 2) {
        fDokladnosc[1] = 3;
        fDokladnosc[2] = 2;
        return;
    }
    BlkRead(s, &fDokladnosc[1], 4);
    if (v != 3) fTrybPrzedmiar = BlkGetBool(s);
}

// ---- 104, 106: overhead sets

void TWermat2::ZapiszNarzuty(TStream& s) {
    BlkBeginBlock(s, 104);
    // The sets that top groups, and through them every group and item, inherit.
    CzescWspolna(*this, s, kWspolneNarzuty, [&] {
        fPoziomyCenT->NarzutyKo().Zapisz(s);
        fPoziomyCenI->NarzutyKo().Zapisz(s);
        fPoziomyCenT->NarzutyZysk().Zapisz(s);
        fPoziomyCenI->NarzutyZysk().Zapisz(s);
    });
    ZapiszNarzutyGrupIPozycji(*this, TPozycja::kNarzutyKoI, s);
    BlkEndBlock(s);
}

void TWermat2::WczytajNarzuty(TStream& s) {
    fPoziomyCenT->NarzutyKo().Wczytaj(s);
    fPoziomyCenI->NarzutyKo().Wczytaj(s);
    fPoziomyCenT->NarzutyZysk().Wczytaj(s);
    fPoziomyCenI->NarzutyZysk().Wczytaj(s);
    CzytajNarzutyGrupIPozycji(*this, TPozycja::kNarzutyKoI, s);
}

void TWermat2::ZapiszNarzutyGrup(TStream& s) {
    BlkBeginBlock(s, 106);
    TGrupy& grupy = *fGrupy;
    for (int g = 1; g <= grupy.GetCount(); ++g) {
        CzescGrupy(*this, s, kCzescNarzuty106, g, [&] {
            TGrupa& grupa = *grupy.Grupa(g);
            const std::uint8_t* cechy = TZakresCechPozycji::Cechy(*this, g);
            if (!cechy) ZapowiedzNarzuty(grupa, TPozycja::kNarzutyKoT, TPozycja::kNarzutyZyskT);
            const TWermatNarzuty& ko = grupa.getNarzuty(TPozycja::kNarzutyKoT);
            const TWermatNarzuty& zysk = grupa.getNarzuty(TPozycja::kNarzutyZyskT);
            ko.Zapisz(s);
            zysk.Zapisz(s);
            for (int i = 1; i <= grupa.Pozycje().GetCount(); ++i) {
                for (const auto& [n, grupowe] : {std::pair<int, const TWermatNarzuty*>{TPozycja::kNarzutyKoT, &ko},
                                                 {TPozycja::kNarzutyZyskT, &zysk}}) {
                    if (cechy && !(cechy[i - 1] & CechaNarzutow(n))) {
                        grupowe->ZapiszDziedziczone(s);
                        continue;
                    }
                    const TWermatNarzuty& wlasne = grupa.Pozycje().GetItem(i)->NarzutyDoOdczytu(n);
                    if (wlasne.Zmienione()) wlasne.Zapisz(s);
                    else grupowe->ZapiszDziedziczone(s);
                }
            }
        });
    }
    BlkEndBlock(s);
}

void TWermat2::WczytajNarzutyGrup(TStream& s) {
    if (WczytajNarzutyWCzesciach(*this, s, TPozycja::kNarzutyKoT, TPozycja::kNarzutyZyskT)) return;
    TGrupy& grupy = *fGrupy;
    for (int g = 1; g <= grupy.GetCount(); ++g)
        CzytajNarzutyGrupy(*grupy.Grupa(g), s, TPozycja::kNarzutyKoT, TPozycja::kNarzutyZyskT);
}

// ---- 304: second symbols

void TWermat2::ZapiszSymbole2(TStream& s) {
    if (!CechyGrup(*this, kCzescSymbole2, [](std::uint8_t c) { return std::uint8_t(c & kCechaSymbol2 ? 1 : 0); }))
        return;
    BlkBeginBlock(s, 304);
    ZapiszPozycjeGrup(*this, s, kCzescSymbole2, kCechaSymbol2,
                      [&](TPozycja& p) { BlkWriteStr(s, Symbol2DoZapisu(p)); });
    BlkEndBlock(s);
}

void TWermat2::WczytajSymbole2(TStream& s) {
    if (WczytajTekstyWCzesciach(*this, s, [](TPozycja& p, std::string&& t) { p.setSymbol2(t); })) return;
    KazdaPozycja(*this, [&](TPozycja& p) { p.setSymbol2(BlkGetStr(s)); });
}

// ---- 307, 308: the items' technical-conditions numbers (NumSpec)

void TWermat2::ZapiszNumSpec(TStream& s) {
    // Bit 1: some item has a number; bit 2: some number lacks the prefix.
    const std::uint8_t cechy = CechyGrup(*this, kCzescNumSpec, [](std::uint8_t c) -> std::uint8_t {
        if (!(c & kCechaNumSpec)) return 0;
        return c & kCechaNumSpecBezST ? 3 : 1;
    });
    if (!(cechy & 1)) return;
    const bool wszystkieST = !(cechy & 2);
    BlkBeginBlock(s, wszystkieST ? 307 : 308);
    ZapiszPozycjeGrup(*this, s, wszystkieST ? kCzescNumSpecST : kCzescNumSpec, kCechaNumSpec, [&](TPozycja& p) {
        const std::string& n = p.NumSpec();
        BlkWriteStr(s, wszystkieST && !n.empty() ? std::string_view(n).substr(kPrefiksST.size()) : std::string_view(n));
    });
    BlkEndBlock(s);
}

void TWermat2::WczytajNumSpecST(TStream& s) {
    const auto ustaw = [](TPozycja& p, std::string&& n) { p.setNumSpec(n.empty() ? n : std::string(kPrefiksST) + n); };
    if (WczytajTekstyWCzesciach(*this, s, ustaw)) return;
    KazdaPozycja(*this, [&](TPozycja& p) { ustaw(p, BlkGetStr(s)); });
}

void TWermat2::WczytajNumSpec(TStream& s) {
    if (WczytajTekstyWCzesciach(*this, s, [](TPozycja& p, std::string&& n) { p.setNumSpec(n); })) return;
    KazdaPozycja(*this, [&](TPozycja& p) { p.setNumSpec(BlkGetStr(s)); });
}

// ---- 309: own unit names

void TWermat2::ZapiszNazwyJM(TStream& s) {
    if (!CechyGrup(*this, kCzescNazwyJM, [](std::uint8_t c) { return std::uint8_t(c & kCechaNazwaJM ? 1 : 0); }))
        return;
    BlkBeginBlock(s, 309);
    ZapiszPozycjeGrup(*this, s, kCzescNazwyJM, kCechaNazwaJM, [&](TPozycja& p) { BlkWriteStr(s, p.NazwaJMWlasna()); });
    BlkEndBlock(s);
}

void TWermat2::WczytajNazwyJM(TStream& s) {
    const auto ustaw = [](TPozycja& p, std::string&& t) { p.PrzypiszTekst(&TPozycja::TTeksty::NazwaJM, std::move(t)); };
    if (WczytajTekstyWCzesciach(*this, s, ustaw)) return;
    KazdaPozycja(*this, [&](TPozycja& p) { p.CzytajTekst(s, &TPozycja::TTeksty::NazwaJM); });
}

}  // namespace lurax
