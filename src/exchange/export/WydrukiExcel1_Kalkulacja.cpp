// The .xls calculation and bill of quantities.
#include "exchange/export/WydrukiExcel1.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "platform/CodePage.h"
#include "core/ext_Liczby.h"
#include "exchange/export/EksportWspolne.h"
#include "exchange/export/WydrukiExcel1_Arkusz.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"

#include <algorithm>
#include <cstdio>

namespace lurax {
namespace {

// Columns 1 and 2 of an item row: the second symbol, or the basis word and the symbol.
void SymbolPozycji(TXlsArkusz& a, int w, const TPozycja& p, TZbWyk* wyk) {
    if (!p.Symbol2().empty()) {
        a.Tekst(1, w, NazwaEksport(p.Symbol2()), 0);
        return;
    }
    a.Tekst(1, w, PodstawaEksport(p, wyk), 0);
    a.Tekst(2, w, p.Symbol(), 1);
}

std::string Procent1(Extended stawka) { return FixStr1(stawka * 100); }

class TKalkulacjaXls {
public:
    TKalkulacjaXls(TWermat2& k, TXlsArkusz& a, TZbWyk* wyk) : k_(k), a_(a), wyk_(wyk) {}

    void Zapisz() {
        const std::string tytul = Tytul() + k_.getSymbol();
        w_ = TytulXls(a_, 3, tytul, k_, 2, 3, "Nazwa robót:"_cp);
        TGrupy& grupy = k_.Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) Grupa(*grupy.Grupa(i));
        ++w_;
        Podsumowanie();
    }

private:
    // The title follows the estimate's kind: an offer is not the investor's estimate.
    std::string Tytul() const {
        if (k_.getTrybPrzedmiar()) return "KOSZTORYS ŚLEPY "_cp;
        if (!k_.JestT()) return "KOSZTORYS INWESTORSKI "_cp;
        return k_.JestTradycyjny() ? "KOSZTORYS " : "KOSZTORYS OFERTOWY ";
    }

    TWermat2& k_;
    TXlsArkusz& a_;
    TZbWyk* wyk_;
    int w_ = 0;
    std::vector<int> stopki_;  // 1-based rows of the group footers

    void Grupa(TGrupa& g) {
        ++w_;
        a_.Wysokosc(w_, 350);
        a_.Tekst(0, w_, "DZIAŁ"_cp, 10);
        a_.Tekst(2, w_, g.getSymbolPelny(), 10);
        a_.Tekst(3, w_, Skroc255(NazwaEksport(g.getNazwa())), 10);
        const int naglowek = w_++;
        TPozycje& lista = g.Pozycje();
        Extended wiersze = 0;  // what the rows above the footer hold
        for (int i = 1; i <= lista.GetCount(); ++i) wiersze += Pozycja(*lista.GetItem(i));
        if (lista.GetCount() == 0) return;
        Extended koszty = 0, zysk = 0;
        NarzutyGrupy(g, koszty, zysk);
        if (Rozne(koszty, 0)) Kwota1("Koszty pośrednie:"_cp, koszty);
        if (Rozne(zysk, 0)) Kwota1("Zysk:", zysk);
        wiersze += koszty + zysk;
        a_.Tekst(5, w_, "Razem:", 9);
        // The rows' sum where it is the group's total; where the program works the total
        // otherwise (from the components of the items, rounded to whole złoty), its figure.
        const Extended razem = g.WartosciPoz().WartosciPozRazem().Ogolem;
        if (Rowne(wiersze, razem))
            a_.Wzor(7, w_, "SUM(H" + Nr(naglowek + 1) + ":H" + Nr(w_ - 1) + ")", Kwota(k_, razem), 5);
        else a_.Liczba(7, w_, Kwota(k_, razem), 5);
        stopki_.push_back(w_ + 1);
        ++w_;
    }

    void Kwota1(const std::string& etykieta, Extended x) {
        a_.Tekst(5, w_, etykieta, 8);
        a_.Liczba(7, w_, Kwota(k_, x), 4);
        ++w_;
    }

    // Returns the item's value.
    Extended Pozycja(TPozycja& p) {
        a_.Liczba(0, w_, p.Numer(), 2);
        SymbolPozycji(a_, w_, p, wyk_);
        a_.Tekst(3, w_, Skroc255(NazwaEksport(p.getNazwa())), 11);
        a_.Tekst(4, w_, NazwaEksport(p.getNazwaJM()), 0);
        a_.Liczba(5, w_, static_cast<double>(p.IloscJedn), 6);
        a_.Liczba(6, w_, Kwota(k_, p.WartosciJedn().Ogolem), 4);
        const double wartosc = Kwota(k_, p.WartosciPoz().Ogolem);
        const std::string wzor = WzorWartosci(p, wartosc);
        if (!wzor.empty()) a_.Wzor(7, w_, wzor, wartosc, 4);
        else a_.Liczba(7, w_, wartosc, 4);
        ++w_;
        return p.WartosciPoz().Ogolem;
    }

    // The item's value as the program rounds it: the product of the row's quantity and unit
    // price, or in the traditional kinds each component of the unit price by the quantity,
    // rounded and added. Empty where neither gives the program's figure (an item summed from
    // its sub-items, a blind estimate's zeros), which then stands as a number.
    std::string WzorWartosci(const TPozycja& p, double wartosc) const {
        const int miejsca = MiejscaPozycji(k_);
        const Extended krok = miejsca == 0 ? 1.0L : 0.01L;
        const Extended ilosc = static_cast<double>(p.IloscJedn);
        const std::string f = "F" + Nr(w_);
        Extended iloczyn = ilosc * Kwota(k_, p.WartosciJedn().Ogolem);
        ZaokraglijDo(iloczyn, krok);
        if (Rowne(iloczyn, wartosc)) return ZaokraglonyIloczyn(f + "*G" + Nr(w_), miejsca, ';');
        if (!k_.JestTradycyjny() || p.PoliczonaJako != 1 || Kwota(k_, 1) == 0) return {};
        std::string wzor;
        Extended suma = 0;
        for (int c = 0; c < 6; ++c) {
            const Extended u = p.WartosciJedn().Kwota(c);
            if (u == 0) continue;
            Extended x = ilosc * static_cast<double>(u);
            ZaokraglijDo(x, krok);
            suma += x;
            wzor += (wzor.empty() ? "" : "+") + ZaokraglonyIloczyn(f + "*" + LiczbaXls(u), miejsca, ';');
        }
        return Rowne(suma, wartosc) ? wzor : std::string();
    }

    // A unit price in an .xls formula: ten decimals at most, with the decimal comma.
    static std::string LiczbaXls(Extended x) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10f", static_cast<double>(x));
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    }

    // The footers added up: one SUM over the footer cells (nested when long), rounded to
    // `miejsca` decimals (-1 not).
    void SumaStopek(int w, Extended wynik, int format, int miejsca = -1) {
        std::vector<std::string> komorki;
        for (int s : stopki_) komorki.push_back("H" + std::to_string(s));
        if (komorki.empty()) a_.Liczba(7, w, Kwota(k_, wynik), format);
        else a_.Suma(7, w, komorki, Kwota(k_, wynik), format, miejsca);
    }

    void Podsumowanie() {
        const TWartosciKosztorys& wk = k_.Wartosci();
        const TPoziomyCen& poziomy = k_.getPoziomyCen();
        const bool koszty = Rozne(wk.WartoscKwotaKosztow, 0);
        const bool zysk = Rozne(wk.WartoscKwotaZysku, 0);
        const Extended doplataR = wk.WartosciDoplataR().Ogolem;
        const bool jestDoplataR = Rozne(doplataR, 0);
        const bool jestDoplata = Rozne(wk.WartoscDoplaty, 0);
        const std::string ogolem = "OGÓŁEM KOSZTORYS "_cp + k_.getSymbol() + ":";
        // What the net holds beyond the rows below (the amounts of groups without items of
        // their own): a row of its own, so that the sheet adds up to the net.
        Extended arkusz = Stopki();
        if (jestDoplataR) arkusz += doplataR;
        arkusz += wk.WartoscKwotaKosztow + wk.WartoscKwotaZysku + wk.WartoscDoplaty;
        const Extended brak = NettoPrzedZaokr() - arkusz;
        const bool pozostale = Rozne(brak, 0);
        if (!koszty && !zysk && !jestDoplataR && !jestDoplata && !pozostale) {
            // The net is rounded as the program rounds it (to whole złoty at some levels).
            a_.Tekst(4, w_, ogolem, 9);
            SumaStopek(w_, wk.WartoscKosztNetto, 5, StopkaVAT(k_, arkusz).Miejsca);
            ++w_;
            std::vector<std::string> komorki;
            for (int s : stopki_) komorki.push_back("H" + std::to_string(s));
            const std::string podstawa = komorki.empty() ? "H" + Nr(w_ - 1) : SumaFormula(komorki, 30, ';');
            w_ = WierszeVATXls(a_, k_, w_, w_ - 1, NettoPrzedZaokr(), 4, 7, podstawa);
            return;
        }
        const int q = w_;
        a_.Tekst(4, w_,
                 koszty && zysk ? "Ogółem bez kosztów pośr. i zysku:"_cp
                 : koszty       ? "Ogółem bez kosztów pośrednich:"_cp
                 : zysk         ? "Ogółem bez zysku:"_cp
                                : "Ogółem:"_cp,
                 9);
        SumaStopek(w_, Stopki(), 5);
        ++w_;
        if (jestDoplataR)
            WierszKwoty("Dopłata do robocizny "_cp + Procent1(poziomy.getStawka(TPoziomyCen::kStawkaDopR)) + " %:",
                        doplataR);
        if (koszty) WierszKwoty("Koszty pośrednie:"_cp, wk.WartoscKwotaKosztow);
        if (zysk) WierszKwoty("Zysk:", wk.WartoscKwotaZysku);
        // What the groups without items of their own carry is part of the base of a surcharge.
        if (pozostale) WierszKwoty(StopkaVAT(k_, arkusz).EtykietaPozostalych, brak);
        if (jestDoplata) WierszDoplaty(q);
        const int ostatni = w_ - 1;
        ++w_;
        a_.Tekst(4, w_, ogolem, 9);
        const std::string podstawa = "SUM(H" + Nr(q) + ":H" + Nr(ostatni) + ")";
        a_.Wzor(7, w_, ZaokraglonyWzor(podstawa, StopkaVAT(k_, arkusz).Miejsca, ';'), Kwota(k_, wk.WartoscKosztNetto),
                5);
        ++w_;
        w_ = WierszeVATXls(a_, k_, w_, w_ - 1, NettoPrzedZaokr(), 4, 7, podstawa);
    }

    void WierszKwoty(const std::string& etykieta, Extended x) {
        a_.Tekst(4, w_, etykieta, 9);
        a_.Liczba(7, w_, Kwota(k_, x), 5);
        ++w_;
    }

    // The final surcharge (or discount): on the whole, a formula over the rows from `q` on.
    void WierszDoplaty(int q) {
        const TWartosciKosztorys& wk = k_.Wartosci();
        const TPoziomyCen& poziomy = k_.getPoziomyCen();
        const Extended stawka = poziomy.getStawka(TPoziomyCen::kStawkaDopl);
        const TOdCzego odCzego = poziomy.getOdCzegoDopl(3);
        const bool calosc = odCzego == kOdCalosci;
        std::string etykieta = poziomy.OpisDoplaty.empty() ? "Dopłaty (opusty)"_cp : NazwaEksport(poziomy.OpisDoplaty);
        etykieta += "  " + Procent1(stawka) + " %";
        if (!calosc && poziomy.OpisDoplaty.empty()) etykieta += " " + OpisOdCzego(odCzego, false);
        a_.Tekst(4, w_, etykieta + ":", 9);
        // Rounded as the program rounds the surcharge, or the net would no longer be its rows.
        if (calosc)
            a_.Wzor(
                7, w_,
                ZaokraglonyWzor(FixStr3(stawka) + " * SUM(H" + Nr(q) + ":H" + Nr(w_ - 1) + ")", MiejscaGrup(k_), ';'),
                Kwota(k_, wk.WartoscDoplaty), 5);
        else a_.Liczba(7, w_, Kwota(k_, wk.WartoscDoplaty), 5);
        ++w_;
    }

    // The program's figures of the group footers.
    Extended Stopki() const {
        Extended s = 0;
        TGrupy& grupy = k_.Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            TGrupa& g = *grupy.Grupa(i);
            if (g.Pozycje().GetCount() > 0) s += g.WartosciPoz().WartosciPozRazem().Ogolem;
        }
        return s;
    }

    // The net as the calculation adds it up before rounding: the row above the VAT is that net.
    Extended NettoPrzedZaokr() const {
        const TWartosciKosztorys& wk = k_.Wartosci();
        return wk.WartosciWszystkie().Ogolem + wk.WartoscKwotaKosztow + wk.WartoscKwotaZysku + wk.WartoscDoplaty;
    }
};

// "%7.2f" with the program's decimal comma.
std::string Wymiar(Extended x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.2f", static_cast<double>(x));
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

class TPrzedmiarXls {
public:
    TPrzedmiarXls(TWermat2& k, TXlsArkusz& a, TZbWyk* wyk) : k_(k), a_(a), wyk_(wyk) {}

    void Zapisz() {
        w_ = TytulXls(a_, 3, "PRZEDMIAR ROBÓT "_cp + k_.getSymbol(), k_, 2, 4, "Nazwa robót:"_cp);
        TGrupy& grupy = k_.Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            TGrupa& g = *grupy.Grupa(i);
            ++w_;
            a_.Wysokosc(w_, 350);
            a_.Tekst(0, w_, "DZIAŁ"_cp, 10);
            a_.Tekst(2, w_, g.getSymbolPelny(), 10);
            a_.Tekst(4, w_, Skroc255(NazwaEksport(g.getNazwa())), 10);
            ++w_;
            TPozycje& lista = g.Pozycje();
            for (int j = 1; j <= lista.GetCount(); ++j) Pozycja(*lista.GetItem(j));
        }
    }

private:
    TWermat2& k_;
    TXlsArkusz& a_;
    TZbWyk* wyk_;
    int w_ = 0;

    void Pozycja(TPozycja& p) {
        const int r = w_;
        a_.Liczba(0, r, p.Numer(), 2);
        SymbolPozycji(a_, r, p, wyk_);
        a_.Tekst(4, r, Skroc255(NazwaEksport(p.getNazwa())), 11);
        a_.Tekst(5, r, NazwaEksport(NazwaJednostki(p.SJM())), 1);
        TSkladniki& linie = p.Skladniki();
        const int n = linie.GetCount();
        if (n == 0) {
            a_.Liczba(7, r, static_cast<double>(p.Ilosc()), 6);
            ++w_;
            return;
        }
        a_.Wysokosc(r + 1, 50);
        Extended suma = 0;
        for (int i = 1; i <= n; ++i) {
            TSkladnik& l = *linie.GetItem(i);
            const int w = r + 1 + i;
            a_.Liczba(2, w, l.Numer(), 3);
            a_.Tekst(4, w, Skroc255(NazwaEksport(l.Nazwa())), 13);
            std::string opis;
            if (l.Typ() == TSkladnik::kWymiary) {
                opis = Wymiar(l.Dlugosc());
                if (l.Szerokosc() != 0) opis += "  *  " + Wymiar(l.Szerokosc());
                if (l.Wysokosc() != 0) opis += "  *  " + Wymiar(l.Wysokosc());
            } else {
                opis = Skroc255(l.Wzor());
            }
            a_.Tekst(5, w, opis, 13);
            a_.Liczba(6, w, static_cast<double>(l.Krotnosc()), 7);
            // A definition line feeds the other lines' formulas; only quantity lines add
            // up to the item's quantity, so only they stand in the summed column.
            if (l.getRodzaj() == TSkladnik::kIlosc) {
                const Extended x = l.getWartosc();
                suma += x;
                a_.Liczba(7, w, static_cast<double>(x), 7);
            }
        }
        // A quantity typed over the lines is the item's own: a number, the lines listed under it.
        const std::string wzor = "SUM(H" + Nr(r + 2) + ":H" + Nr(r + n + 1) + ")";
        if (IloscZLinii(p)) a_.Wzor(7, r, wzor, static_cast<double>(suma), 6);
        else a_.Liczba(7, r, static_cast<double>(p.Ilosc()), 6);
        a_.Wysokosc(r + n + 2, 100);
        w_ = r + n + 3;
    }
};

}  // namespace

void ZapiszKalkulacjeXls(const std::string& sciezka, TWermatMgr& mgr) {
    TWermat2& k = mgr.getWermat();
    k.Przelicz();
    TXlsEksport e;
    e.Szerokosci = {1900, 1700, 4200, 14000, 2000, 3200, 2700, 3700};
    e.WierszyCoNajmniej = k.getPozycje().GetCount();
    e.Tresc = [&](TXlsArkusz& a) { TKalkulacjaXls(k, a, mgr.zbiorWyk).Zapisz(); };
    ZapiszXls(sciezka, e);
}

void ZapiszPrzedmiarXls(const std::string& sciezka, TWermatMgr& mgr) {
    TWermat2& k = mgr.getWermat();
    k.Przelicz();
    TXlsEksport e;
    e.Szerokosci = {2500, 1900, 5200, 300, 17000, 6900, 3000, 4000};
    e.Skala = 60;
    e.Przedmiar = true;
    e.WierszyCoNajmniej = k.getPozycje().GetCount();
    e.Tresc = [&](TXlsArkusz& a) { TPrzedmiarXls(k, a, mgr.zbiorWyk).Zapisz(); };
    ZapiszXls(sciezka, e);
}

}  // namespace lurax
