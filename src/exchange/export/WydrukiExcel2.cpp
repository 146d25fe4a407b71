// The .xlsx exports: the title block, the sheets "Tabela" and "Limit", and the entries.
#include "exchange/export/WydrukiExcel2.h"

#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "platform/CodePage.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/EksportWspolne.h"
#include "exchange/export/WydrukiExcel2_Arkusze.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"

namespace lurax {

// Writes an estimate to .xlsx workbooks: builds the "Tabela" and "Limit" sheets, supplies cell,
// title and VAT helpers, and holds the export entries. Each entry passes ZapiszSkoroszyt() a
// callback that adds its sheets; that function recalculates the estimate first and saves the file
// last. The builders share the workbook's cursor and current format, so a helper writes wherever
// the previous call left them. Sums rest on areas: rows marked with AddRowToArea() between
// BeginArea() and EndArea() are the ones a sum formula takes in, so these calls must stay paired,
// and nested areas keep a parent's sum to its direct children.
void KomorkaTekst(TExcelXML& x, const char* kolumna, const std::string& tekst) {
    x.GotoColName(kolumna);
    x.WriteText(tekst);
}
void KomorkaLiczba(TExcelXML& x, const char* kolumna, double liczba) {
    x.GotoColName(kolumna);
    x.WriteNumber(liczba);
}
void KomorkaWzor(TExcelXML& x, const char* kolumna, const std::string& wzor) {
    x.GotoColName(kolumna);
    x.WriteFormula(wzor);
}

std::string SumaObszaru(const TExcelXMLarea& obszar, const std::string& kolumna) {
    return SumaFormula(ZakresyWierszy(kolumna, obszar.Rows()), 255, ',');
}

void KomorkaSumy(TExcelXML& x, const char* kolumna, const TExcelXMLarea& obszar) {
    if (obszar.IsEmpty()) KomorkaLiczba(x, kolumna, 0);
    else KomorkaWzor(x, kolumna, SumaObszaru(obszar, kolumna));
}

// Leaves the cursor in column 1, below everything the block wrote, with preset 0 selected.
// Naglowki() relies on this, as it writes the column headings in the current row without moving
// down.
void BlokTytulowy(TExcelXML& x, TWermat2& k, const std::string& tytul) {
    TExcelXMLformat& f = x.Format();
    f.SelectPreset(1);
    x.NewLine();
    x.Merge(5, 1);
    x.WriteText(k.getSymbol() + " :  " + tytul);
    x.GotoRow(x.Row() + 2);
    x.GotoCol(1);
    f.SelectPreset(2);
    const TNazwyKoszt& n = k.Nazwy();
    // A split name takes three labelled lines, fields 2 to 4, each with a label in column 1 and
    // its text merged over four columns beside it. Otherwise field 1 alone is merged over five
    // columns.
    if (n.PodzialBudObRR()) {
        const std::pair<const char*, int> wiersze[] = {{"bud:", 2}, {"ob:", 3}, {"rob:", 4}};
        for (auto [etykieta, pole] : wiersze) {
            x.GotoCol(1);
            x.WriteText(etykieta);
            x.Merge(4, 1);
            x.WriteTextWrapped(n.getPole(pole));
            x.GotoRow(x.Row() + 1);
        }
    } else {
        x.GotoCol(1);
        x.Merge(5, 1);
        x.WriteTextWrapped(n.getPole(1));
        x.GotoRow(x.Row() + 1);
    }
    f.SelectPreset(0);
    x.GotoRow(x.MaxRow() + 2);
    x.GotoCol(1);
}

void WierszeVAT(TExcelXML& x, TWermat2& k, int wierszSumy, long double sumaArkusza, const char* kolEtykiety, int scal,
                const char* kolumna, const char* kolProgramu) {
    if (k.getTrybPrzedmiar()) return;
    const TStopkaVAT s = StopkaVAT(k, sumaArkusza);
    TExcelXMLformat& f = x.Format();
    // The cells that make up the taxable base, as SUM arguments. With the total in I40 this starts
    // as "I40", and a remainder written in row 42 makes it "I40,I42".
    std::string komorki = kolumna + std::to_string(wierszSumy);
    // Writes one labelled row below the last used one and leaves the cursor on it. The code after
    // each call reads x.Row() to get that row's cell for later formulas, so nothing may move the
    // cursor in between.
    auto wiersz = [&](const std::string& etykieta, bool wzor, const std::string& tresc, Extended program) {
        x.GotoRow(x.MaxRow() + 1);
        f.SelectPreset(5);
        x.GotoColName(kolEtykiety);
        if (scal > 1) x.Merge(scal, 1);
        x.WriteText(etykieta);
        f.SetNumFmt(9);
        if (wzor) KomorkaWzor(x, kolumna, tresc);
        else KomorkaLiczba(x, kolumna, static_cast<double>(program));
        if (kolProgramu) {
            // The tint marks only the program's own figure; it goes back to 0 so that the next row
            // starts plain.
            f.SetTint(50);
            KomorkaLiczba(x, kolProgramu, static_cast<double>(program));
            f.SetTint(0);
        }
    };
    x.GotoRow(x.MaxRow() + 1);
    // The part of the net that the sheet's rows do not hold has no cells to be computed from, so
    // it goes in as a plain number. Its cell then joins the base, otherwise the net and VAT
    // formulas would miss it.
    if (s.Pozostale != 0) {
        wiersz(s.EtykietaPozostalych, false, {}, s.Pozostale);
        komorki += "," + std::string(kolumna) + std::to_string(x.Row());
    }
    const std::string podstawa = "SUM(" + komorki + ")";
    // Net and VAT are both worked from the same base, with the factors 1 and the rate; VAT is not
    // taken from the net cell. The gross adds the two cells above it, so it agrees with the rows
    // as they stand on the sheet.
    wiersz(s.EtykietaNetto, true, s.Wzor(podstawa, 1), s.Netto);
    const std::string netto = kolumna + std::to_string(x.Row());
    wiersz(s.EtykietaVAT, true, s.Wzor(podstawa, s.Stawka), s.VAT);
    const std::string vat = kolumna + std::to_string(x.Row());
    wiersz(s.EtykietaBrutto, true, "SUM(" + netto + "," + vat + ")", s.Brutto);
}

// ---- "Tabela"

namespace {

struct TNaglowek {
    const char* kolumna;
    int szerokosc;  // 0 hides the column
    std::string_view tekst;
};

void Naglowki(TExcelXML& x, std::initializer_list<TNaglowek> naglowki) {
    x.Format().SelectPreset(3);
    for (const TNaglowek& n : naglowki) {
        x.GotoColName(n.kolumna);
        x.ColWidth(n.szerokosc);
        x.WriteText(n.tekst);
    }
}

class TTabelaXlsx {
public:
    TTabelaXlsx(TExcelXML& x, TWermat2& k, IEksportPostep& postep) : x_(x), f_(x.Format()), k_(k), postep_(postep) {}

    void Zapisz() {
        // Grupa() reports one step per call, subgroups included, so the count comes from Grupy()
        // and not from the main groups walked below.
        postep_.Etap("Tabela", k_.Grupy().GetCount());
        BlokTytulowy(x_, k_, "TABELA ELEMENTÓW SCALONYCH"_cp);
        Naglowki(x_, {{"A", 6, "Dział"_cpv},
                      {"B", 45, "Nazwa"},
                      {"C", 10, "R"},
                      {"D", 10, "M"},
                      {"E", 9, "T"},
                      {"F", 10, "S"},
                      {"G", 10, "K"},
                      {"H", 10, "Z"},
                      {"I", 12, "Ogółem"_cpv},
                      {"J", 2, ""},
                      {"K", 0, "Ogółem\r\n(lurax)"_cpv}});
        // This outer area receives only the main groups' rows. A group with subgroups opens an
        // area of its own for them, so the grand total does not count their amounts twice.
        x_.BeginArea();
        TGrupyRO& glowne = k_.getGrupyGlowne();
        for (int i = 1; i <= glowne.GetCount(); ++i) Grupa(*glowne.Grupa(i));
        auto glowneWiersze = x_.EndArea();
        const TWartosciKosztorys& w = k_.Wartosci();
        f_.SelectPreset(0);
        x_.GotoRow(x_.MaxRow() + 2);
        x_.GotoCol(1);
        // Kept because rows may follow below, while the sums and the VAT block refer to this one.
        const int razem = x_.Row();
        f_.SetBold(true);
        KomorkaTekst(x_, "B", "R A Z E M :");
        SumyKolumn(*glowneWiersze);
        f_.SetNumFmt(9);
        KomorkaLiczba(x_, "K", static_cast<double>(w.WartosciPozZwykle().Ogolem));
        // The extra rows and the second total appear only when the whole exceeds the ordinary
        // items by more than half a grosz. With 100.00 ordinary, a whole of 100.004 adds nothing,
        // while 100.01 does.
        if (w.WartosciWszystkie().Ogolem > w.WartosciPozZwykle().Ogolem + 0.005L) {
            std::vector<int> wiersze{razem};
            f_.SelectPreset(0);
            f_.SetItalic(true);
            // Wiersz() returns false when it leaves a row out. The row number is taken only after
            // true, otherwise the total already listed would be listed again and counted twice.
            if (Wiersz(2, "", "- dopłata do robocizny"_cp, w.WartosciDoplataR())) wiersze.push_back(x_.Row());
            if (Wiersz(3, "", "- pozycje uproszczone"_cp, w.WartosciPozCRupr())) wiersze.push_back(x_.Row());
            f_.SelectPreset(0);
            f_.SetBold(true);
            x_.NewLine();
            f_.SetNumFmt(9);
            KomorkaWzor(x_, "I", SumaFormula(ZakresyWierszy("I", wiersze), 255, ','));
            KomorkaLiczba(x_, "K", static_cast<double>(w.WartosciWszystkie().Ogolem));
            // The VAT block now starts from the second total, so the program figure passed with it
            // must include the two extras that this total adds to the groups' rows.
            const Extended dodatki = w.WartosciDoplataR().Ogolem + w.WartosciPozCRupr().Ogolem;
            WierszeVAT(x_, k_, x_.Row(), SumaArkusza() + dodatki, "B", 1, "I", "K");
            return;
        }
        WierszeVAT(x_, k_, razem, SumaArkusza(), "B", 1, "I", "K");
    }

private:
    TExcelXML& x_;
    TExcelXMLformat& f_;
    TWermat2& k_;
    IEksportPostep& postep_;

    // The components of a row as written.
    static Extended Skladniki(const TWartosci& r, bool tylkoRKZ = false) {
        // Each amount passes through double, as it does when written to its cell, so the result
        // can be compared with what the row's SUM will give. With tylkoRKZ only indexes 0, 4 and 5
        // count, the ones a surcharge row fills.
        Extended s = 0;
        for (int i = 0; i < 6; ++i)
            if (!tylkoRKZ || i == 0 || i == 4 || i == 5) s += static_cast<double>(r.Kwota(i));
        return s;
    }
    // What the groups' rows add up to (a group with subgroups sums its children's rows).
    Extended SumaArkusza() const {
        // Takes the same total of ordinary items that Grupa() writes in its rows. Surcharges and
        // simplified items stay out, as their rows belong to no area.
        return SumaTabeliGrup(k_, [](const TWartosciGrupa& r) { return r.WartosciPozZwykle().Ogolem; });
    }

    // A value row on a new line: kind 1 a group's components with their sum, kind 2 the
    // labour surcharge (R, K, Z), kind 3 the simplified items (the total alone). Rows of
    // kinds 2 and 3 without a total are left out; false then.
    bool Wiersz(int rodzaj, const std::string& a, const std::string& b, const TWartosci& r) {
        // Returns before NewLine(), so a row left out uses up no line and the cursor stays on the
        // previous row. Kind 1 is written even when its total is zero.
        if (rodzaj > 1 && !Rozne(r.Ogolem, 0)) return false;
        x_.NewLine();
        const std::string nr = std::to_string(x_.Row());
        if (!a.empty()) KomorkaTekst(x_, "A", a);
        x_.GotoColName("B");
        x_.WriteTextWrapped(b);
        // The caller's number format is put back at the end; its tint and italics are never
        // touched, so they apply to the whole row.
        const int numFmt = f_.NumFmt();
        f_.SetNumFmt(4);
        static const char* kKolumny[6] = {"C", "D", "E", "F", "G", "H"};
        static const int kSkladniki[6] = {0, 1, 2, 3, 4, 5};  // R, M, Kz, S, Ko, Z
        // Kind 1 fills C to H, kind 2 only C, G and H, and kind 3 none of them. The cells left
        // empty add nothing to the SUM in column I.
        if (rodzaj == 1 || rodzaj == 2)
            for (int i = 0; i < 6; ++i)
                if (rodzaj == 1 || i == 0 || i == 4 || i == 5)
                    KomorkaLiczba(x_, kKolumny[i], static_cast<double>(r.Kwota(kSkladniki[i])));
        f_.SetNumFmt(9);
        // Outside the traditional kinds a group's total adds up its items' totals, each rounded
        // on its own, not the components: the sum of the row would miss it by a grosz or two.
        if (rodzaj == 3 || Rozne(Skladniki(r, rodzaj == 2), r.Ogolem))
            KomorkaLiczba(x_, "I", static_cast<double>(r.Ogolem));
        else KomorkaWzor(x_, "I", "SUM(C" + nr + ":H" + nr + ")");
        KomorkaLiczba(x_, "K", static_cast<double>(r.Ogolem));
        f_.SetNumFmt(numFmt);
        return true;
    }

    // These rows are for information: they are not added to the open area, so neither the parent
    // group nor the grand total sums them. The indent is two spaces per level.
    void Dodatkowe(const TWartosciGrupa& r, int poziom) {
        const std::string wciecie(static_cast<size_t>(2 * poziom), ' ');
        f_.SetItalic(true);
        Wiersz(2, "", wciecie + "- dopłata do robocizny"_cp, r.WartosciDoplataR());
        Wiersz(3, "", wciecie + "- pozycje uproszczone"_cp, r.WartosciPozCRupr());
        f_.SetItalic(false);
    }

    // Writes the group's row, then its subgroups by recursion. The row first gets the group's own
    // figures; if there are subgroups, it is revisited at the end and its amounts are replaced by
    // sums of the rows below.
    void Grupa(TGrupa& g) {
        postep_.Krok();
        const int poziom = g.getPoziom();
        const std::string wciecie(static_cast<size_t>(2 * poziom), ' ');
        const std::string nazwa = NazwaEksport(g.getNazwa());
        f_.SelectPreset(0);
        // Deeper groups get a stronger tint, capped at 90: level 1 gives 25, level 3 gives 75, and
        // level 4 would give 100 but stays at 90.
        f_.SetTint(std::min(90, 25 * poziom));
        Wiersz(1, g.getSymbolPelny() + ".", wciecie + nazwa, g.Wartosci().WartosciPozZwykle());
        const int wlasny = x_.Row();
        // Must come before BeginArea() below, so that the row is counted in the parent's area and
        // not among its own children.
        x_.AddRowToArea();
        Dodatkowe(g.Wartosci(), poziom);
        TGrupyRO& pod = g.getPodGrupy(0);
        // A group without subgroups keeps the amounts already written. No area has been opened
        // yet, so none is left to close.
        if (pod.GetCount() == 0) return;
        x_.BeginArea();
        // The group's own items, or the amounts it carries of its own without them.
        if (g.Pozycje().GetCount() > 0 || Rozne(g.WartosciPoz().WartosciPozRazem().Ogolem, 0) ||
            Rozne(g.WartosciPoz().WartosciDoplataR().Ogolem, 0)) {
            // Counts as one more child beside the subgroups. Group 1 with its own items and a
            // subgroup 1.1 gives the rows "1.", "1.xx" and "1.1.", and the first is the sum of the
            // other two.
            Wiersz(1, g.getSymbolPelny() + ".xx", wciecie + "  " + nazwa, g.WartosciPoz().WartosciPozZwykle());
            x_.AddRowToArea();
            Dodatkowe(g.WartosciPoz(), poziom + 1);
        }
        for (int i = 1; i <= pod.GetCount(); ++i) Grupa(*pod.Grupa(i));
        auto dzieci = x_.EndArea();
        // The group's own row becomes the sum of its children's rows, keeping its styles.
        const int wiersz = x_.Row();
        x_.GotoRow(wlasny);
        f_.SelectPreset(255);
        // With the group in row 10 and its children in rows 11 and 14, C10 becomes the sum of C11
        // and C14. Column K is not in the list and keeps the program's figure.
        for (const char* kolumna : {"C", "D", "E", "F", "G", "H", "I"}) KomorkaSumy(x_, kolumna, *dzieci);
        // Back to the last row written, so that the next group follows the children instead of
        // continuing from the group's own row.
        x_.GotoRow(wiersz);
        f_.SelectPreset(0);
    }

    // Writes in the current row, so the cursor must already stand on the total's row. Column K is
    // left to the caller, which has the program's figure for it.
    void SumyKolumn(const TExcelXMLarea& obszar) {
        f_.SetNumFmt(4);
        for (const char* kolumna : {"C", "D", "E", "F", "G", "H"}) KomorkaSumy(x_, kolumna, obszar);
        f_.SetNumFmt(9);
        KomorkaSumy(x_, "I", obszar);
    }
};

}  // namespace

void ArkuszTabela(TExcelXML& x, TWermat2& k, IEksportPostep& postep) {
    x.AddSheet("Tabela");
    TTabelaXlsx(x, k, postep).Zapisz();
}

// ---- "Limit"

namespace {

// The limit's rows: each kind of resource an area summed by its "Razem" row.
class TLimitXlsx {
public:
    explicit TLimitXlsx(TExcelXML& x) : x_(x), f_(x.Format()) {}

    // Expects the rows in the limit's order: a kind's heading, its resources, then its sum. Row
    // kinds not listed here write nothing.
    void Wiersz(const TLimitWiersz& r) {
        switch (r.RodzajWiersza) {
            case TLimitWiersz::kNaglowekTypu: NaglowekTypu(r); break;
            case TLimitWiersz::kNaglowekGrupy:
                // A group heading neither opens nor closes an area, so a kind's sum runs on across
                // the groups within it.
                f_.SelectPreset(4);
                x_.NewLine();
                KomorkaTekst(x_, "B", " Grupa: " + r.Symbol);
                KomorkaTekst(x_, "C", NazwaEksport(r.Nazwa));
                break;
            case TLimitWiersz::kSrodek: Srodek(r); break;
            case TLimitWiersz::kSumaTypu: SumaTypu(); break;
            default: break;
        }
    }

    // The limit's total: the sum rows of the resource kinds; 0 for an estimate without
    // resources, whose net (lump sums only) follows all the same.
    void Razem(TWermat2& k) {
        while (otwarte_-- > 0) x_.EndArea();
        f_.SelectPreset(5);
        x_.GotoRow(x_.MaxRow() + 2);
        x_.GotoColName("D");
        x_.Merge(2, 1);
        x_.WriteText("Razem limit:");
        f_.SetNumFmt(9);
        if (sumy_.empty()) KomorkaLiczba(x_, "G", 0);
        else KomorkaWzor(x_, "G", SumaFormula(ZakresyWierszy("G", sumy_), 255, ','));
        // The base is the cell just written, and razem_ is the program's figure for it. The null
        // column means this sheet shows no program figures beside the formulas.
        WierszeVAT(x_, k, x_.Row(), razem_, "D", 2, "G", nullptr);
    }

private:
    TExcelXML& x_;
    TExcelXMLformat& f_;
    // Areas opened here and not yet closed. NaglowekTypu() closes the previous one before opening
    // the next, so there is at most one.
    int otwarte_ = 0;
    // Sheet rows of the "Razem:" lines that hold an amount; the final total adds these and not the
    // single resources.
    std::vector<int> sumy_;
    // The program's values of the resource rows added up, kept beside the formulas for the VAT
    // block.
    Extended razem_ = 0;

    void NaglowekTypu(const TLimitWiersz& r) {
        f_.SelectPreset(4);
        f_.SetUnderline(true);
        x_.NewLine();
        x_.Merge(3, 1);
        x_.WriteText(r.Typ == 1 ? "ROBOCIZNA" : r.Typ == 2 ? "MATERIAŁY"_cp : "SPRZĘT"_cp);
        if (otwarte_ > 0) x_.EndArea(), --otwarte_;
        x_.BeginArea();
        ++otwarte_;
    }

    // Quantity and price are numbers and the value is their rounded product: 3 at 1.333 gives
    // 3.999, shown as 4.00. The program's own value goes only into razem_, not into a cell.
    void Srodek(const TLimitWiersz& r) {
        f_.SelectPreset(0);
        x_.NewLine();
        const std::string nr = std::to_string(x_.Row());
        x_.WriteItemNumber(r.Numer);
        KomorkaTekst(x_, "B", r.Symbol);
        x_.GotoColName("C");
        x_.WriteTextWrapped(NazwaEksport(r.Nazwa));
        x_.GotoColName("D");
        x_.WriteTextCentered(NazwaEksport(r.Jednostka));
        f_.SetNumFmt(5);
        KomorkaLiczba(x_, "E", static_cast<double>(r.Ilosc));
        f_.SetNumFmt(9);
        KomorkaLiczba(x_, "F", static_cast<double>(r.Cena));
        // Rounded to the grosz as the limit rounds each value, so a kind's sum is the printed one.
        KomorkaWzor(x_, "G", ZaokraglonyIloczyn("E" + nr + "*F" + nr, 2, ','));
        razem_ += r.Wartosc;
        x_.AddRowToArea();
    }

    void SumaTypu() {
        f_.SelectPreset(5);
        x_.NewLine();
        x_.GotoColName("D");
        x_.Merge(2, 1);
        x_.WriteText("Razem:");
        // Without an open area an empty one stands in, so the check below covers both that case
        // and a kind without resources.
        auto obszar = otwarte_ > 0 ? x_.EndArea() : std::make_unique<TExcelXMLarea>();
        if (otwarte_ > 0) --otwarte_;
        f_.SetNumFmt(9);
        // A kind without resources keeps its label but gets no amount, and its row stays out of
        // sumy_, so the final total never refers to an empty cell.
        if (!obszar->IsEmpty()) {
            KomorkaSumy(x_, "G", *obszar);
            sumy_.push_back(x_.Row());
        }
    }
};

}  // namespace

// The title block has to precede the headings, which use the row it leaves the cursor on. Razem()
// comes after the loop, as it needs the sum rows and values gathered from all the rows.
void ArkuszLimit(TExcelXML& x, TWermat2& k, TWermatLimit& limit, IEksportPostep& postep) {
    x.AddSheet("Limit");
    postep.Etap("Limit", limit.GetCount());
    BlokTytulowy(x, k, "LIMIT ILOŚCIOWO - WARTOŚCIOWY"_cp);
    Naglowki(x, {{"A", 6, "Lp"},
                 {"B", 10, "Symbol"},
                 {"C", 60, "Nazwa"},
                 {"D", 9, "Jedn"},
                 {"E", 10, "Ilość"_cpv},
                 {"F", 10, "Cena"},
                 {"G", 12, "Wartość"_cpv}});
    TLimitXlsx arkusz(x);
    for (const TLimitWiersz& r : limit.Wiersze()) {
        postep.Krok();
        arkusz.Wiersz(r);
    }
    arkusz.Razem(k);
}

// ---- the entries

namespace {

void Zapisz(TExcelXML& x, const std::string& sciezka, IEksportPostep& postep) {
    // Announced with 0 steps, because the save is a single call that reports no progress of its
    // own.
    postep.Etap("Zapisywanie pliku", 0);
    x.SaveToFile(sciezka);
}

std::string Tytul(TWermat2& k) { return "Eksport do Excela: " + k.getSymbol(); }

}  // namespace

namespace {

// Calculates the estimate, writes the sheets into a new workbook and saves it, with the wait
// window open meanwhile.
template <typename Arkusze>
void ZapiszSkoroszyt(const std::string& sciezka, TWermat2& k, IEksportPostep& postep, Arkusze arkusze) {
    // Runs before the callback, because the sheets copy the program's figures as numbers and would
    // otherwise show those from before the recalculation.
    k.Przelicz();
    // A named object, so the wait window stays open until the function is left, after the save or
    // on an exception.
    TPostepScope okno(postep, Tytul(k));
    TExcelXML x;
    arkusze(x);
    Zapisz(x, sciezka, postep);
}

}  // namespace

void ZapiszKosztorysXlsx(const std::string& sciezka, TWermat2& k, IEksportPostep& postep, TZbWyk* wyk) {
    ZapiszSkoroszyt(sciezka, k, postep, [&](TExcelXML& x) {
        // Built inside the callback, which runs after Przelicz(), so the limit is drawn from the
        // recalculated estimate.
        TWermatLimit limit;
        limit.Buduj(k);
        ArkuszTabela(x, k, postep);
        ArkuszKosztorys(x, k, wyk, postep);
        ArkuszPrzedmiar(x, k, wyk, postep);
        ArkuszLimit(x, k, limit, postep);
    });
}

void ZapiszTabeleXlsx(const std::string& sciezka, TWermat2& k, IEksportPostep& postep) {
    ZapiszSkoroszyt(sciezka, k, postep, [&](TExcelXML& x) { ArkuszTabela(x, k, postep); });
}

// Unlike the entries that take the estimate itself, this one and the "Przedmiar" entry get both
// the estimate and the catalogues from the manager.
void ZapiszKalkulacjeXlsx(const std::string& sciezka, TWermatMgr& mgr, IEksportPostep& postep) {
    TWermat2& k = mgr.getWermat();
    ZapiszSkoroszyt(sciezka, k, postep, [&](TExcelXML& x) { ArkuszKosztorys(x, k, mgr.zbiorWyk, postep); });
}

void ZapiszPrzedmiarXlsx(const std::string& sciezka, TWermatMgr& mgr, IEksportPostep& postep) {
    TWermat2& k = mgr.getWermat();
    ZapiszSkoroszyt(sciezka, k, postep, [&](TExcelXML& x) { ArkuszPrzedmiar(x, k, mgr.zbiorWyk, postep); });
}

// The limit comes from the caller and is written as it stands, so it has to be built from this
// estimate beforehand; only the full workbook builds its own.
void ZapiszLimitXlsx(const std::string& sciezka, TWermat2& k, TWermatLimit& limit, IEksportPostep& postep) {
    ZapiszSkoroszyt(sciezka, k, postep, [&](TExcelXML& x) { ArkuszLimit(x, k, limit, postep); });
}

}  // namespace lurax
