/*
 * Turns the results of an estimate into what a spreadsheet export writes: label texts, amounts and
 * the text of formulas. The amounts are read from the model's groups and items, while the formula
 * builders work on strings alone and know nothing of the model. The number of decimals links the
 * two sides: it is chosen from the estimate's rounding settings, and a negative value makes the
 * builders leave out ROUND. StopkaVAT stores that number in its result, so Wzor rounds without
 * asking the estimate again.
 */
#include "exchange/export/EksportWspolne.h"

#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Wartosci.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lurax {

// The marker is removed last, so it is looked for in the converted text, not in the internal code.
std::string NazwaEksport(std::string_view tekst) { return UsunZnacznikBraku(ZKoduWewnEksport(tekst)); }

std::string Skroc255(std::string_view tekst) { return SkrocTekst(tekst, 255); }

std::vector<std::pair<std::string, std::string>> DaneTytulowe(TWermat2& k, const std::string& slowoNazwy) {
    const TNazwyKoszt& n = k.Nazwy();
    std::vector<std::pair<std::string, std::string>> wiersze;
    auto dodaj = [&](std::string etykieta, std::string tekst) {
        if (!tekst.empty()) wiersze.emplace_back(std::move(etykieta), Skroc255(tekst));
    };
    // Empty fields are skipped before the line break is added, so no blank lines appear. If all
    // are empty the result is empty too, and `dodaj` then drops the whole row.
    auto polacz = [&](std::initializer_list<int> pola) {
        std::string t;
        for (int p : pola) {
            const std::string s = n.getPole(p);
            if (s.empty()) continue;
            if (!t.empty()) t += '\n';
            t += s;
        }
        return t;
    };
    if (n.PodzialBudObRR()) {
        dodaj("Inwestor:", polacz({7, 8, 9}));
        dodaj("Budowa:", CRLFNaLF(n.getPole(2)));
        dodaj("Obiekt:", CRLFNaLF(n.getPole(3)));
        dodaj("Rodzaj robót:"_cp, CRLFNaLF(n.getPole(4)));
        dodaj("Lokalizacja:", polacz({5, 6}));
    } else {
        dodaj(slowoNazwy, CRLFNaLF(n.getPole(1)));
    }
    return wiersze;
}

std::string PodstawaEksport(const TPozycja& p, TZbWyk* wyk) {
    std::string slowo;
    std::function<std::string(std::string_view)> katalog;
    // The lambda ignores its argument and looks up the item's own symbol. Without `wyk` the
    // function object stays empty, and PodstawaPozycji receives it that way.
    if (wyk) katalog = [&](std::string_view) { return wyk->TypKatalogu(p.Symbol()); };
    PodstawaPozycji(p.getLiteraTypu(), p.Symbol(), katalog, slowo);
    return slowo;
}

bool IloscZLinii(const TPozycja& p) { return p.IloscZgodna && p.Skladniki().MaLinieIlosci(); }

void NarzutyGrupy(const TGrupa& g, Extended& koszty, Extended& zysk) {
    const TWartosciX& z = g.WartosciPoz().WartosciPozZwykle();
    Extended wPozycjach[2] = {0, 0};
    const TPozycje& lista = g.Pozycje();
    for (int i = 1; i <= lista.GetCount(); ++i) {
        const TPozycja& p = *lista.GetItem(i);
        // Items skipped here are not subtracted, so the difference is right only if the group's
        // figure leaves them out as well. With 120 of costs on the group and items carrying 50 and
        // 40, `koszty` is 30.
        if (p.PoliczonaJako > 1) continue;
        wPozycjach[0] += p.WartosciPoz().KosztyOgolne;
        wPozycjach[1] += p.WartosciPoz().Zysk;
    }
    koszty = z.KosztyOgolne - wPozycjach[0];
    zysk = z.Zysk - wPozycjach[1];
}

int MiejscaGrup(const TWermat2& k) {
    if (k.getBezZaokraglen()) return -1;
    return PelneGrupy() ? 0 : 2;
}

// An estimate without rounding gets 2 here, not -1 as in MiejscaGrup.
int MiejscaPozycji(const TWermat2& k) { return !k.getBezZaokraglen() && PelneKoncowe() ? 0 : 2; }

std::string ZaokraglonyWzor(const std::string& wzor, int miejsca, char separator) {
    if (miejsca < 0) return wzor;
    return "ROUND(" + wzor + separator + std::to_string(miejsca) + ")";
}

// The early return keeps the inner rounding out as well. For C5*D5, 2 places and a comma the
// result is ROUND(ROUND(C5*D5,8),2).
std::string ZaokraglonyIloczyn(const std::string& iloczyn, int miejsca, char separator) {
    if (miejsca < 0) return iloczyn;
    return ZaokraglonyWzor(ZaokraglonyWzor(iloczyn, 8, separator), miejsca, separator);
}

// With a limit of 30, 70 pieces become blocks of 30, 30 and 10, and the second pass wraps these
// three in one SUM. The limit must be at least 2, since blocks of one piece would never reduce the
// count. An empty list gives "SUM()".
std::string SumaFormula(const std::vector<std::string>& pieces, int limit, char separator) {
    auto join = [&](size_t from, size_t to) {
        std::string s = "SUM(";
        for (size_t i = from; i < to; ++i) {
            if (i > from) s += separator;
            s += pieces[i];
        }
        return s + ")";
    };
    if (pieces.size() <= static_cast<size_t>(limit)) return join(0, pieces.size());
    std::vector<std::string> blocks;
    for (size_t i = 0; i < pieces.size(); i += static_cast<size_t>(limit))
        blocks.push_back(join(i, std::min(pieces.size(), i + static_cast<size_t>(limit))));
    return SumaFormula(blocks, limit, separator);
}

// Only a step of exactly one extends a range, so rows should come ascending and without repeats:
// 5, 5, 6 give C5 and C5:C6, which adds row 5 twice.
std::vector<std::string> ZakresyWierszy(const std::string& kolumna, const std::vector<int>& wiersze) {
    std::vector<std::string> out;
    for (size_t i = 0; i < wiersze.size();) {
        size_t j = i;
        while (j + 1 < wiersze.size() && wiersze[j + 1] == wiersze[j] + 1) ++j;
        std::string s = kolumna + std::to_string(wiersze[i]);
        if (j > i) s += ":" + kolumna + std::to_string(wiersze[j]);
        out.push_back(std::move(s));
        i = j + 1;
    }
    return out;
}

// ---- net, VAT and gross

namespace {

// A number in a formula: a decimal point and the digits a double holds.
std::string LiczbaWzoru(Extended x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12g", static_cast<double>(x));
    return buf;
}

}  // namespace

namespace {

// A group without subgroups gives its full record; any other gives its own items plus its
// children, recursively. Own items of 10 with subgroups of 20 and 30 make 60.
Extended WierszGrupy(TGrupa& g, const std::function<Extended(const TWartosciGrupa&)>& wiersz) {
    TGrupyRO& pod = g.getPodGrupy(0);
    if (pod.GetCount() == 0) return wiersz(g.Wartosci());
    Extended s = wiersz(g.WartosciPoz());  // nothing for a group without items and amounts
    for (int i = 1; i <= pod.GetCount(); ++i) s += WierszGrupy(*pod.Grupa(i), wiersz);
    return s;
}

}  // namespace

Extended SumaTabeliGrup(TWermat2& k, const std::function<Extended(const TWartosciGrupa&)>& wiersz) {
    Extended s = 0;
    TGrupyRO& glowne = k.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) s += WierszGrupy(*glowne.Grupa(i), wiersz);
    return s;
}

TStopkaVAT StopkaVAT(TWermat2& k, Extended sumaArkusza) {
    const TWartosciKosztorys& w = k.Wartosci();
    TStopkaVAT s;
    // As the calculation forms the net: the values of all items, the lump sums and the surcharge.
    const Extended netto =
        w.WartosciWszystkie().Ogolem + w.WartoscKwotaKosztow + w.WartoscKwotaZysku + w.WartoscDoplaty;
    s.Pozostale = netto - sumaArkusza;
    // Subtracting two nearly equal sums can leave a tiny binary residue; making it exactly 0 lets
    // a plain comparison with 0 work.
    if (std::fabs(static_cast<double>(s.Pozostale)) < 1e-9) s.Pozostale = 0;
    s.Stawka = StawkaPoziomow(k.getPoziomyCen(), TPoziomyCen::kStawkaVAT);
    s.Miejsca = k.getBezZaokraglen() ? -1 : PelneKosztorysu() ? 0 : 2;
    s.Netto = w.WartoscKosztNetto;
    s.VAT = w.WartoscVAT;
    s.Brutto = w.WartoscKosztBrutto;
    s.EtykietaPozostalych = "Narzuty, kwoty i dopłaty poza sumą:"_cp;
    s.EtykietaNetto = "Wartość kosztorysowa netto:"_cp;
    s.EtykietaVAT = k.getPoziomyCen().VATzwolniony ? "Podatek VAT (zwolniony):"_cp
                                                   : "Podatek VAT " + FixStr1(s.Stawka * 100) + " %:";
    s.EtykietaBrutto = "Wartość kosztorysowa brutto:"_cp;
    return s;
}

// `podstawa` must already use `separator` and be a single term, because the factor is appended
// without brackets: X40+X41 would have only X41 multiplied. SUM(X40;X41) with 0.23, 2 places and a
// semicolon gives ROUND(SUM(X40;X41)*0,23;2).
std::string TStopkaVAT::Wzor(const std::string& podstawa, Extended czynnik, char separator) const {
    std::string w = podstawa;
    if (czynnik != 1) {
        std::string liczba = LiczbaWzoru(czynnik);
        // The .xls formulas are read with the decimal comma beside their ";".
        if (separator == ';') std::replace(liczba.begin(), liczba.end(), '.', ',');
        w += "*" + liczba;
    }
    return ZaokraglonyWzor(w, Miejsca, separator);
}

}  // namespace lurax
