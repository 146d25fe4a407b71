// The body rows of a first-generation table: groups, items, their symbols, resources,
// auxiliary materials, partial coefficients, measurement lines and works prices; then one
// unfrozen price variant per resource and side.
#include "exchange/legacy/Wermat1_Wiersze.h"

#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"
#include "core/SysUtils.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"

#include <cmath>

namespace lurax {

namespace {

// Trims on the right alone, because group codes such as " 01" begin with a blank that the
// comparisons rely on.
std::string Tekst(TStaryWermatDBF& t, int n) { return TrimRight(t.PoleStr(n)); }

// Counts from 1 and gives what is left near the end: ("ABCDE", 4, 4) is "DE".
std::string WycinekTresci(const std::string& s, std::size_t od, std::size_t ile) {
    return od - 1 < s.size() ? s.substr(od - 1, ile) : std::string();
}

// A number the first generation wrote with a decimal point.
Extended LiczbaZKropka(const std::string& tekst) {
    // The point is turned into the comma that StrToFloat is given here; its error on an unreadable
    // number is not handled and passes on.
    std::string s = Trim(tekst);
    for (char& c : s)
        if (c == '.') c = ',';
    return StrToFloat(s);
}

bool TrybCeny(const std::string& s) { return s == "C" || s == "M"; }

// Cuts or pads to exactly `szer` characters, which restores the column width lost by trimming:
// ("ab", 4) gives "ab" and two blanks.
std::string Pole(const std::string& s, std::size_t szer) {
    std::string w = s.substr(0, std::min(s.size(), szer));
    w.resize(szer, ' ');
    return w;
}

// Identity rests on these seven key and text fields; amounts and prices are not compared.
bool TenSam(const TWierszWermat1& a, const TWierszWermat1& b) {
    return a.GR == b.GR && a.LPK == b.LPK && a.TYP == b.TYP && a.SYM == b.SYM && a.NAZ == b.NAZ && a.SJM == b.SJM &&
           a.NJM == b.NJM;
}

}  // namespace

// ---------------------------------------------------------------- rows

TZrodloWermat1::TZrodloWermat1(TStaryWermatDBF& tabela) : t_(tabela) {
    // The first row is loaded at once, so after construction Wiersz() is valid unless Koniec() is
    // true.
    t_.First();
    Wczytaj();
}

void TZrodloWermat1::Dalej() {
    t_.Next();
    Wczytaj();
}

void TZrodloWermat1::Wczytaj() {
    koniec_ = t_.Eof();
    // At the end the row keeps its last values, so callers must ask Koniec() before using it.
    if (koniec_) return;
    using T = TStaryWermatDBF;
    // The same object is filled again for each row; a reference taken before Dalej shows the new
    // row afterwards.
    TWierszWermat1& w = wiersz_;
    w.GR = Tekst(t_, T::GR);
    w.LPK = t_.PoleInt(T::LPK);
    w.TYP = t_.PoleInt(T::TYP);
    w.SYM = Tekst(t_, T::SYM);
    w.NAZ = Tekst(t_, T::NAZ);
    w.SJM = Tekst(t_, T::SJM);
    w.NJM = Tekst(t_, T::NJM);
    w.P1 = t_.PoleFloat(T::P1);
    w.P2 = t_.PoleFloat(T::P2);
    w.WART = t_.PoleFloat(T::WART);
    w.WYR = Tekst(t_, T::WYR);
    w.CBW = Tekst(t_, T::CBW);
    w.WM = Tekst(t_, T::WM);
    w.KTZ = t_.PoleFloat(T::KTZ);
    w.P1I = t_.PoleFloat(T::P1I);
    w.P2I = t_.PoleFloat(T::P2I);
    w.WARTI = t_.PoleFloat(T::WARTI);
    w.WYRI = Tekst(t_, T::WYRI);
    w.CBWI = Tekst(t_, T::CBWI);
    w.WMI = Tekst(t_, T::WMI);
    w.KTZI = t_.PoleFloat(T::KTZI);
}

// ---------------------------------------------------------------- body

void TCzytnikWermat1::Tresc() {
    while (!z.Koniec()) {
        // A copy, because Dalej below overwrites the reader's row while TenSam still needs the old
        // one.
        const TWierszWermat1 w = z.Wiersz();
        Wiersz(w);
        // Repeated identical rows are one row.
        do z.Dalej();
        while (!z.Koniec() && TenSam(z.Wiersz(), w));
    }
}

void TCzytnikWermat1::Wiersz(const TWierszWermat1& w) {
    switch (w.TYP) {
        case 9:
            if (w.LPK != 0) return;
            grupa_ = k.Grupy().DodajNowa();
            // Characters 2 and 3 of the group code: " 01" gives "01".
            grupa_->setSymbol(WycinekTresci(w.GR, 2, 2));
            grupa_->setNazwa(NaKodWewn(w.NAZ));
            return;
        case 10: Pozycja(w); return;
        case 11: Symbol(w); return;
        case 12:
        case 13:
        case 15:
        case 19: {
            TPozycja& p = Biezaca(w);
            // An item that Symbol judged to be a material by its symbol's length is corrected by
            // its resource row: kind 12 makes it labour, 15 equipment. Once it is no longer a
            // material, later resource rows leave its type alone.
            if (p.Typ() == kTypMaterial)
                p.setTyp(w.TYP == 12 ? kTypRobocizna : w.TYP == 15 ? kTypSprzet : kTypMaterial);
            DodajZasobWermat1(p, w);
            return;
        }
        case 14: {
            TMaterPom& m = Biezaca(w).MaterPom();
            // A percentage: 2.5 becomes 0.025. A symbol other than "%M" or "%R" leaves the base
            // unchanged.
            m.setStawka(w.P1 * 0.01L);
            const std::string s = Trim(w.SYM);
            if (s == "%M") m.setTyp(TMaterPom::kOdM);
            else if (s == "%R") m.setTyp(TMaterPom::kOdR);
            return;
        }
        case 40:
        case 41:
        case 42: Czesciowe(w); return;
        case 50: Pomiar(w); return;
        case 51: {
            TPozycja& p = Biezaca(w);
            p.CenaT().setCena(1, w.P1);
            p.CenaI().setCena(1, w.P1I);
            return;
        }
        case 53: {
            TPozycja& p = Biezaca(w);
            // Zero means no second price here, while kind 51 above stores the first price even
            // when it is zero.
            if (w.KTZ != 0) p.CenaT().setCena(2, w.KTZ);
            if (w.KTZI != 0) p.CenaI().setCena(2, w.KTZI);
            return;
        }
        // Other kinds are passed over without an error.
        default: return;
    }
}

// A row that belongs to an item needs one before it: a table without it is broken, and
// dropping the row would lose its data without a word.
TPozycja& TCzytnikWermat1::Biezaca(const TWierszWermat1& w) {
    if (!pozycja_)
        throw EWermatError("Wiersz bez pozycji: "_cp + w.GR + " " + std::to_string(w.LPK) + " " +
                           std::to_string(w.TYP));
    return *pozycja_;
}

void TCzytnikWermat1::Pozycja(const TWierszWermat1& w) {
    // An item that comes before any group row gets a group made from its own group code, without a
    // name.
    if (!grupa_) {
        grupa_ = k.Grupy().DodajNowa();
        grupa_->setSymbol(WycinekTresci(w.GR, 2, 2));
    }
    TPozycja& p = *grupa_->Pozycje().DodajNowa();
    pozycja_ = &p;
    // Provisional: the symbol row that follows sets the type from the symbol's length.
    p.setTyp(kTypNorma);
    p.CenaT().setAktywna(w.KTZI == 1 || w.KTZI == 2);
    p.CenaI().setAktywna(w.KTZI == 1 || w.KTZI > 2);
    p.setNumer(w.LPK);
    // Both units start out equal; the symbol row later replaces SJMnor and leaves SJM.
    p.setSJMnor(w.SJM);
    p.setSJM(w.SJM);
    p.setIloscEd(w.P1);
    if (k.PoziomyCenI().getStan(TPoziomyCen::kBylyUstalone) && !k.getFlagi(TWermat2::kFlagaKonwZDOSa))
        p.getNarzuty(0).setStawka(static_cast<Single>(w.WARTI * 0.01L));
    // The item row's name holds three numbers, six characters wide and seven apart: "1.0000 1.2000
    // 0.9000" gives coefficients 1, 1.2 and 0.9 from positions 1, 8 and 15.
    for (int i = 0; i < 3; ++i) p.WspRMS().setWsp(i + 1, LiczbaZKropka(WycinekTresci(w.NAZ, 1 + 7 * i, 6)));
}

void TCzytnikWermat1::Symbol(const TWierszWermat1& w) {
    TPozycja& p = Biezaca(w);
    if (w.SYM.compare(0, 3, "ZZZ") == 0) {
        // A "ZZZ" row continues the item's name, joined without a separator; it is ignored while
        // the item is empty.
        if (!p.JestPusta()) p.setNazwa(p.getNazwa() + NaKodWewn(w.NAZ));
        return;
    }
    const std::string s = Trim(w.SYM);
    const std::size_t n = s.size();
    // The trimmed length decides: up to 4 characters labour, 5 or 6 equipment, 7 or 8 material, 9
    // and more a norm.
    p.setTyp(n < 5 ? kTypRobocizna : n < 7 ? kTypSprzet : n < 9 ? kTypMaterial : kTypNorma);
    if (w.SYM.size() < 9) {
        p.setSymbol(w.SYM);
    } else {
        // Long symbols are split 4-2-2-2-3: "ABCD010203004" becomes "ABCD-01-02-03-004".
        p.setSymbol(WycinekTresci(w.SYM, 1, 4) + "-" + WycinekTresci(w.SYM, 5, 2) + "-" + WycinekTresci(w.SYM, 7, 2) +
                    "-" + WycinekTresci(w.SYM, 9, 2) + "-" + WycinekTresci(w.SYM, 11, 3));
    }
    p.setNazwa(NaKodWewn(w.NAZ));
    p.setSJMnor(w.SJM);
    p.setIloscNor(w.P1);
}

void TCzytnikWermat1::Czesciowe(const TWierszWermat1& w) {
    TWspRMS& wsp = Biezaca(w).WspRMS();
    int poz = 0;
    std::size_t a = 0;
    // The name is a list separated by "*": "1.1*x*0.9" sets position 1 to 1.1 and position 2 to
    // 0.9. `a` may equal the size, which is an empty last piece, and passes it after the last
    // piece, ending the loop.
    while (a <= w.NAZ.size()) {
        // Without a further "*" find gives npos, and the minimum makes the piece run to the end of
        // the name.
        const std::size_t b = std::min(w.NAZ.find('*', a), w.NAZ.size());
        Extended x = 0;
        std::string kawalek = Trim(w.NAZ.substr(a, b - a));
        for (char& c : kawalek)
            if (c == '.') c = ',';
        // A piece that is no number takes no position.
        if (TryStrToFloat(kawalek, x)) {
            ++poz;
            const auto s = static_cast<Single>(x);
            if (w.TYP == 40) wsp.setWspRx(poz, s);
            else if (w.TYP == 41) wsp.setWspMx(poz, s);
            else wsp.setWspSx(poz, s);
        }
        a = b + 1;
    }
}

void TCzytnikWermat1::Pomiar(const TWierszWermat1& w) {
    TPozycja& p = Biezaca(w);
    // The quantity read from the item row is put back at the end, so whatever adding the line does
    // to it does not last.
    const Extended ilosc = p.getIloscEd();
    // The measurement text runs across seven columns. Padded to their widths, 60+3+8+1+1+1+1, they
    // make 75 characters, cut below into a 26-character name and a 49-character formula; without
    // the padding the cut would fall in the wrong place.
    const std::string tekst = Pole(w.NAZ, 60) + Pole(w.SJM, 3) + Pole(w.NJM, 8) + Pole(w.WYR, 1) + Pole(w.CBW, 1) +
                              Pole(w.WM, 1) + Pole(w.CBWI, 1);
    TSkladnik& l = *p.Skladniki().DodajNowy();
    l.setNazwa(NaKodWewn(TrimRight(tekst.substr(0, 26))));
    l.setWzor(NaKodWewn(TrimRight(tekst.substr(26, 49))));
    l.setTyp(w.WMI == "W" ? TSkladnik::kWzor : TSkladnik::kWymiary);
    l.setNumer(static_cast<std::int32_t>(std::llround(w.P1)));
    // A measurement row reuses the amount columns: P2 is the length, WART the width, KTZ the
    // height and P1I the multiplier.
    l.setDlugosc(w.P2);
    l.setSzerokosc(w.WART);
    l.setWysokosc(w.KTZ);
    l.setKrotnosc(w.P1I);
    p.setIloscEd(ilosc);
}

// ---------------------------------------------------------------- resources

void DodajZasobWermat1(TPozycja& p, const TWierszWermat1& w) {
    std::uint8_t typ;
    switch (w.TYP) {
        case 12: typ = kTypRobocizna; break;
        case 13:
        case 19: typ = kTypMaterial; break;
        case 15: typ = kTypSprzet; break;
        // Raised before the item is touched.
        default: throw EWermatError("Nieznany typ: "_cp + std::to_string(w.TYP));
    }
    std::string jm = w.SJM;
    // Labour is forced to unit "149". Equipment keeps "148" or "020" and otherwise gets "148"; a
    // material keeps its own unit.
    if (typ == kTypRobocizna) jm = "149";
    else if (typ == kTypSprzet && jm != "148" && jm != "020") jm = "148";
    TWermat2& k = p.Kosztorys();

    Extended cenaT = 0, stawkaT = 0;
    std::uint8_t wm = 0;
    bool zamrT = false;
    // A side whose prices were not fixed keeps the zero defaults above, and the row's price
    // columns are ignored. Flagi must have set this state before.
    if (k.PoziomyCenT().getStan(TPoziomyCen::kBylyUstalone)) {
        cenaT = w.P2;
        zamrT = TrybCeny(w.WYR);
        // A zero price is replaced unless it is frozen; a frozen zero stays a real price of 0.
        if (cenaT == 0 && !zamrT) {
            cenaT = -1;  // from the price lists
            wm = 5;
        } else {
            // Right-trimming turns a blank mark into an empty text, so the blank is put back for
            // WMZeZnaku.
            wm = static_cast<std::uint8_t>(WMZeZnaku(w.WM.empty() ? ' ' : w.WM[0]));
            stawkaT = w.KTZ * 0.01L;
        }
    }
    Extended cenaI = 0, stawkaI = 0;
    bool zamrI = false, zKZ = false, matInw = false;
    if (k.PoziomyCenI().getStan(TPoziomyCen::kBylyUstalone)) {
        zKZ = w.WMI == "B";
        cenaI = w.P2I;
        zamrI = TrybCeny(w.WYRI);
        if (cenaI == 0 && !zamrI) {
            // The same price-list mark as on the T side; the rate stays 0 and `matInw` false.
            cenaI = -1;
        } else {
            // With the "B" mark the row's own rate is dropped, otherwise 15 becomes 0.15.
            stawkaI = zKZ ? 0 : w.KTZI * 0.01L;
            matInw = w.CBWI == "$";
        }
    }
    TPozSrodek* u = p.Srodki().DodajSrodek(typ, Trim(w.SYM), stawkaI, zKZ, zamrI, cenaI, stawkaT, wm, zamrT, cenaT,
                                           w.CBW != "^", w.P1, jm, NaKodWewn(w.NAZ));
    if (matInw) u->CenaI()->setMatInw(true);
}

// ---------------------------------------------------------------- price variants

namespace {

// Of the variants not frozen, the one most items use stays so (the earlier on a tie); with
// all frozen the first is thawed: every resource keeps one price the calculation may change.
template <class TCeny>
void JednaNiezamrozona(TCeny& ceny) {
    if (ceny.GetCount() == 0) return;
    // Items count from 1, so 0 means none found; starting the uses at -1 lets a variant with no
    // items win.
    int najlepsza = 0, uzycia = -1;
    for (int i = 1; i <= ceny.GetCount(); ++i) {
        TSrCena& c = *ceny.GetItem(i);
        // "<=" keeps the earlier variant on a tie: uses of 3, 5 and 5 choose the second.
        if (c.Zamrozona() || c.Pozycje().GetCount() <= uzycia) continue;
        najlepsza = i;
        uzycia = c.Pozycje().GetCount();
    }
    if (najlepsza == 0) {
        ceny.GetItem(1)->setZamrozona(false);
        return;
    }
    for (int i = 1; i <= ceny.GetCount(); ++i)
        if (i != najlepsza && !ceny.GetItem(i)->Zamrozona()) ceny.GetItem(i)->setZamrozona(true);
}

}  // namespace

void TCzytnikWermat1::Ceny() {
    TSrodki& srodki = k.Srodki();
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        TSrodek* s = srodki.Srodek(i);
        if (!s) continue;
        // The two sides are settled independently. This must come before the sorting, because ties
        // go to the variant that stands earlier in the list.
        JednaNiezamrozona(s->CenyT());
        JednaNiezamrozona(s->CenyI());
    }
    srodki.Sortuj();
    // A second pass, as Sortuj has reordered the resources; now each one's price lists are sorted
    // too.
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        if (TSrodek* s = srodki.Srodek(i)) {
            s->CenyT().Sortuj();
            s->CenyI().Sortuj();
        }
    }
}

}  // namespace lurax
