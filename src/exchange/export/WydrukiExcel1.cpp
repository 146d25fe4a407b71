// The frame of the .xls exports, the table of composite elements and the resource limit.
#include "exchange/export/WydrukiExcel1.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Zaokr.h"
#include "exchange/export/EksportWspolne.h"
#include "exchange/export/WydrukiExcel1_Arkusz.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Wartosci.h"

#include <sys/stat.h>

namespace lurax {
namespace {

// Compared with a strict greater-than, so a sheet of exactly 16384 rows, whose last 0-based row is
// 16383, still passes.
constexpr int kMaxWierszy = 16384;

// A failing stat, whatever its cause, counts as no file; the answer only chooses which message a
// failed write gives.
bool PlikIstnieje(const std::string& sciezka) {
    struct stat st {};
    return ::stat(sciezka.c_str(), &st) == 0;
}

[[noreturn]] void NieMoznaNadpisac() {
    throw ESafeException(
        "Nie można nadpisać podanego pliku !\rSprawdź, czy nie jest on wciąż otwarty\r"
        "w innym programie (np. w Excelu)."_cp);
}

}  // namespace

// ---- the sheet

void TXlsArkusz::Tekst(int kol, int wiersz, const std::string& tekst, int format) {
    // The row is counted before the writer is looked at, as in the other writing methods: the
    // counting pass has no writer and leaves nothing behind but the count. A cell in 0-based row
    // 41 raises it to at least 42.
    Wiersz(wiersz);
    if (xls_) xls_->WriteText(kol, wiersz, tekst, format);
}

void TXlsArkusz::Liczba(int kol, int wiersz, double x, int format) {
    Wiersz(wiersz);
    if (xls_) xls_->WriteNumber(kol, wiersz, x, format);
}

void TXlsArkusz::Wzor(int kol, int wiersz, const std::string& wzor, double wynik, int format) {
    Wiersz(wiersz);
    if (!xls_) return;
    try {
        xls_->WriteFormula(kol, wiersz, wzor, wynik, format);
    } catch (const EFormulaError&) {
        // Past the record's size (a sum over hundreds of cells) the figure stands alone.
        xls_->WriteNumber(kol, wiersz, wynik, format);
    }
}

void TXlsArkusz::Suma(int kol, int wiersz, const std::vector<std::string>& zakresy, double wynik, int format,
                      int miejsca) {
    Wiersz(wiersz);
    if (!xls_) return;
    // A sum of no cells is its figure: "SUM()" is no formula.
    if (zakresy.empty()) {
        xls_->WriteNumber(kol, wiersz, wynik, format);
        return;
    }
    try {
        xls_->WriteFormula(kol, wiersz, ZaokraglonyWzor(SumaFormula(zakresy, 30, ';'), miejsca, ';'), wynik, format);
    } catch (const EFormulaError&) {
        // Every reference takes at least four bytes of the record's 2058: past about 480
        // scattered cells the sum stays a figure.
        xls_->WriteNumber(kol, wiersz, wynik, format);
    }
}

// A row that only gets a height counts towards the sheet's length like one with cells. The height
// is in twips, twentieths of a point: 350 is 17.5 points.
void TXlsArkusz::Wysokosc(int wiersz, int twipy) {
    Wiersz(wiersz);
    if (xls_) xls_->SetRowFormat(wiersz, -1, twipy);
}

// Each amount of money goes through here on its way to a cell, while the callers keep adding up
// and comparing the unhidden figures. Since a blind estimate turns any amount into 0, Kwota(k, 1)
// == 0 also serves as the test for one.
double Kwota(const TWermat2& k, long double x) {
    return k.ParamWydruku().getOpcja(TParamWydruku::kOpcjaSlepy) ? 0.0 : static_cast<double>(x);
}

std::string Nr(int wiersz) { return std::to_string(wiersz + 1); }

// ---- formats and the frame

void UstawFormatyXls(TCustomXLSWrite& xls, bool przedmiar) {
    struct TOpis {
        TTextFormat format;
        const char* kod;
        int charset;
        TExcelFontStyles styl;
        TCellHorizAlignment poziomo;
        bool zawijaj;
    };
    // The position in this table is the format number the exports pass as a literal, so a new
    // format belongs at the end: one put in the middle would shift the look of every cell using a
    // later number. 0 and 1 are plain text left and right, 2 and 3 whole numbers, 4 and 5 money, 6
    // and 7 quantities, 8 to 10 unwrapped text, 11 to 13 wrapped text.
    static const TOpis kFormaty[14] = {
        {tfGeneral, "", 0, {}, chaLeft, false},
        {tfGeneral, "", 0, {}, chaRight, false},
        {tfUser, "0", 0, {}, chaGeneral, false},
        {tfUser, "0", 0, {xfsItalic}, chaGeneral, false},
        {tfUser, "#,##0.00", 0, {}, chaGeneral, false},
        {tfUser, "#,##0.00", 0, {xfsBold}, chaGeneral, false},
        {tfUser, "#,##0.000", 0, {}, chaGeneral, false},
        {tfUser, "#,##0.000", 0, {xfsItalic}, chaGeneral, false},
        {tfGeneral, "", 238, {}, chaLeft, false},
        {tfGeneral, "", 238, {xfsBold}, chaLeft, false},
        {tfGeneral, "", 238, {xfsBold, xfsItalic}, chaLeft, false},
        {tfGeneral, "", 238, {}, chaLeft, true},
        {tfGeneral, "", 238, {xfsBold}, chaLeft, true},
        {tfGeneral, "", 238, {xfsItalic}, chaLeft, true},
    };
    // Cleared first, so that the first format added gets index 0 and the table's positions hold.
    xls.Formats.Clear();
    for (const TOpis& o : kFormaty) {
        TCellFormat& f = xls.Formats.Add();
        f.TextFormat = o.format;
        f.TextFormatUser = o.kod;
        f.Font.Charset = static_cast<std::uint8_t>(o.charset);
        f.Font.Style = o.styl;
        f.HorizAlignment = o.poziomo;
        f.WrapText = o.zawijaj;
        f.VertAlignment = cvaTop;
    }
    // The title, the group headings and the item rows get their own sizes here; formats 3, 7 and
    // 13, used for the measurement lines under an item, keep the default one and so stand out as
    // detail.
    if (przedmiar) {
        xls.Formats[9].Font.Size = 16;
        xls.Formats[10].Font.Size = 11;
        xls.Formats[10].Font.Underline = xulSingle;
        for (int i : {0, 1, 2, 6, 8, 11}) xls.Formats[i].Font.Size = 12;
    }
}

void ZapiszXls(const std::string& sciezka, const TXlsEksport& e) {
    auto zaDlugi = [] {
        return ESafeException(
            "Arkusz przekracza 16384 wiersze formatu Excel 95.\rWybierz format Excel 2007 (.xlsx)."_cp);
    };
    if (e.WierszyCoNajmniej > kMaxWierszy) throw zaDlugi();
    // The body runs here against a sheet without a writer, then again for real below. It must
    // therefore lay out the same rows both times and start from fresh state on each run: a row
    // position or a running sum kept outside it would carry over from the count into the written
    // sheet.
    TXlsArkusz liczenie(nullptr);
    e.Tresc(liczenie);
    if (liczenie.Wierszy() > kMaxWierszy) throw zaDlugi();

    TXLSWrite xls;
    xls.FileName = sciezka;
    UstawFormatyXls(xls, e.Przedmiar);
    xls.PageSetup.MarginLeft = xls.PageSetup.MarginRight = 0.2;
    xls.PageSetup.ScalingFactor = static_cast<std::uint16_t>(e.Skala);
    xls.RecalcFormulas = false;
    // Asked before the workbook is opened, so that nothing the opening does to the path can change
    // the answer.
    const bool istnial = PlikIstnieje(sciezka);
    try {
        xls.OpenFile();
    } catch (const EOleSysError&) {
        // Only a file that was there before can be one that is in use; for a new path the original
        // error goes on to the caller unchanged.
        if (istnial) NieMoznaNadpisac();
        throw;
    }
    for (size_t i = 0; i < e.Szerokosci.size(); ++i)
        xls.SetColWidth(static_cast<int>(i), static_cast<int>(i), e.Szerokosci[i]);
    TXlsArkusz arkusz(&xls);
    e.Tresc(arkusz);
    try {
        xls.CloseFile();
    } catch (const EOleSysError&) {
        // The workbook replaces the file only now, so the file in use shows up here too.
        if (istnial) NieMoznaNadpisac();
        throw;
    }
}

// With three pairs of title data the rows 3, 4 and 5 are filled, row 6 stays empty and 7 is
// returned.
int TytulXls(TXlsArkusz& a, int kolTytulu, const std::string& tytul, TWermat2& k, int kolEtykiety, int kolTekstu,
             const std::string& slowoNazwy) {
    a.Tekst(kolTytulu, 1, tytul, 9);
    int w = 3;
    for (const auto& [etykieta, tekst] : DaneTytulowe(k, slowoNazwy)) {
        a.Tekst(kolEtykiety, w, etykieta, 8);
        a.Tekst(kolTekstu, w, tekst, 11);
        ++w;
    }
    return w + 1;
}

// ---- net, VAT and gross

int WierszeVATXls(TXlsArkusz& a, TWermat2& k, int w, int wierszSumy, long double sumaArkusza, int kolEtykiety, int kol,
                  const std::string& podstawaNetto) {
    // The row comes back unchanged, so the caller can go on from the result without asking about
    // the mode.
    if (k.getTrybPrzedmiar()) return w;
    const TStopkaVAT s = StopkaVAT(k, sumaArkusza);
    // One letter is enough for columns A to Z only, so `kol` must lie between 0 and 25; column 7
    // gives H.
    const std::string litera(1, static_cast<char>('A' + kol));
    std::string komorki = litera + Nr(wierszSumy);
    // What the net holds beyond the sheet's total gets a row of its own, and its cell joins the
    // list the net is summed from. With the total in 0-based row 20 of column H and this row at
    // 21, the list becomes "H21;H22".
    if (s.Pozostale != 0) {
        a.Tekst(kolEtykiety, w, s.EtykietaPozostalych, 9);
        a.Liczba(kol, w, Kwota(k, s.Pozostale), 4);
        komorki += ";" + litera + Nr(w);
        ++w;
    }
    const std::string podstawa = podstawaNetto.empty() ? "SUM(" + komorki + ")" : podstawaNetto;
    // Row of the cell that shows the net, for the gross below: the total's own row when the caller
    // gave the net's formula, otherwise the row written next.
    int netto = wierszSumy;
    if (podstawaNetto.empty()) {
        a.Tekst(kolEtykiety, w, s.EtykietaNetto, 9);
        a.Wzor(kol, w, s.Wzor(podstawa, 1, ';'), Kwota(k, s.Netto), 5);
        netto = w++;
    }
    a.Tekst(kolEtykiety, w, s.EtykietaVAT, 9);
    // The VAT is worked from the same base as the net, with the rate in place of 1, and not from
    // the net's cell, which may already be rounded.
    a.Wzor(kol, w, s.Wzor(podstawa, s.Stawka, ';'), Kwota(k, s.VAT), 5);
    ++w;
    a.Tekst(kolEtykiety, w, s.EtykietaBrutto, 9);
    // `w` has moved past the VAT, so w - 1 is its row. With the net in 0-based row 22 and the VAT
    // in 23 the formula reads "SUM(H23;H24)".
    a.Wzor(kol, w, "SUM(" + litera + Nr(netto) + ";" + litera + Nr(w - 1) + ")", Kwota(k, s.Brutto), 5);
    return w + 1;
}

// ---- the table of composite elements

namespace {

// Writes the group tree depth first: symbol in column A, name in B, value in C. `w` is the next
// free row, 0-based, while the row numbers handed between the calls of Lista are 1-based, ready
// for formulas.
struct TTabelaXls {
    TWermat2& k;
    TXlsArkusz& a;
    bool przedmiar;
    int w = 0;

    // The value the table shows for a group record: its items and their labour surcharge.
    static Extended Wartosc(const TWartosciGrupa& r) {
        // Static, so that the same rule can also be passed to SumaTabeliGrup and the total there
        // is measured as the rows are.
        return r.WartosciPozRazem().Ogolem + r.WartosciDoplataR().Ogolem;
    }

    void Wiersz(const std::string& symbol, const std::string& nazwa, int poziom, Extended wartosc, bool glowna) {
        a.Tekst(0, w, symbol, glowna ? 12 : 11);
        // Two spaces of indent per level, four at level 2; the text is shortened after they are
        // added, so they count towards its length.
        a.Tekst(1, w, Skroc255(std::string(static_cast<size_t>(2 * poziom), ' ') + nazwa), glowna ? 12 : 11);
        if (!przedmiar) a.Liczba(2, w, Kwota(k, wartosc), glowna ? 5 : 4);
    }

    // The rows of a list of sibling groups (spreadsheet row numbers, 1-based).
    std::vector<int> Lista(TGrupyRO& grupy, int poziom) {
        std::vector<int> wiersze;
        const bool glowna = poziom == 0;
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            TGrupa& g = *grupy.Grupa(i);
            // Kept because the recursion moves `w` on, and the sum over the children goes back
            // into this row once their places are known.
            const int wiersz = w;
            Wiersz(g.getSymbolPelny(), NazwaEksport(g.getNazwa()), poziom, Wartosc(g.Wartosci()), glowna);
            wiersze.push_back(w + 1);
            ++w;
            TGrupyRO& pod = g.getPodGrupy(0);
            if (pod.GetCount() > 0) {
                std::vector<int> dzieci;
                // The group's own items, or the amounts it carries of its own without them.
                if (g.Pozycje().GetCount() > 0 || Rozne(Wartosc(g.WartosciPoz()), 0)) {
                    // Without this row the children would add up to less than the group's figure,
                    // which includes what it holds directly.
                    Wiersz(g.getSymbolPelny() + ".xx", NazwaEksport(g.getNazwa()), poziom + 1, Wartosc(g.WartosciPoz()),
                           false);
                    dzieci.push_back(w + 1);
                    ++w;
                }
                const std::vector<int> podgrupy = Lista(pod, poziom + 1);
                // Lista returns the rows of one level only, and that is what the parent may add: a
                // child's cell already holds its whole subtree. With own items in row 6, a child
                // in 7, its subgroup in 8 and a second child in 9, the parent sums 6, 7 and 9;
                // adding 8 would count it twice.
                dzieci.insert(dzieci.end(), podgrupy.begin(), podgrupy.end());
                if (!przedmiar)
                    a.Suma(2, wiersz, ZakresyWierszy("C", dzieci), Kwota(k, Wartosc(g.Wartosci())),
                           poziom <= 0 ? 5 : 4);
            }
            if (glowna) ++w;
        }
        return wiersze;
    }
};

}  // namespace

void ZapiszTabeleXls(const std::string& sciezka, TWermat2& k) {
    // Recalculated once before the layout, so both runs of the body read the same current figures.
    k.Przelicz();
    const bool przedmiar = k.getTrybPrzedmiar();
    TXlsEksport e;
    e.Szerokosci = {2500, 24000, 3000};
    e.Tresc = [&](TXlsArkusz& a) {
        const std::string tytul =
            (przedmiar ? "SPIS DZIAŁÓW PRZEDMIARU  "_cp : "TABELA ELEMENTÓW SCALONYCH KOSZTORYSU  "_cp) + k.getSymbol();
        TTabelaXls t{k, a, przedmiar};
        t.w = TytulXls(a, 1, tytul, k, 0, 1, "Nazwa:");
        const std::vector<int> glowne = t.Lista(k.getGrupyGlowne(), 0);
        if (!przedmiar && !glowne.empty()) {
            const Extended razem = k.Wartosci().WartosciPozRazem().Ogolem + k.Wartosci().WartosciDoplataR().Ogolem;
            a.Suma(2, t.w, ZakresyWierszy("C", glowne), Kwota(k, razem), 5);
            // One empty row separates the total from the VAT rows. The sum passed on is that of
            // the table's own rows, so anything the net holds beyond them appears as the
            // remainder.
            WierszeVATXls(a, k, t.w + 2, t.w, SumaTabeliGrup(k, TTabelaXls::Wartosc), 1, 2);
        }
    };
    ZapiszXls(sciezka, e);
}

// ---- the resource limit

namespace {

std::string TytulLimituXls(TWermat2& k, bool przedmiar, bool wartosci, bool zbiorczy) {
    // Tested first: a collective limit has the same title in every mode and carries no estimate
    // symbol.
    if (zbiorczy) return wartosci ? "ZBIORCZY LIMIT ILOŚCIOWO-WARTOŚCIOWY"_cp : "ZBIORCZY LIMIT ILOŚCIOWY"_cp;
    if (przedmiar) return "LIMIT PRZEDMIARU  " + k.getSymbol();
    return (wartosci ? "LIMIT ILOŚCIOWO-WARTOŚCIOWY KOSZTORYSU  "_cp : "LIMIT ILOŚCIOWY KOSZTORYSU  "_cp) +
           k.getSymbol();
}

// The limit's rows written one after another: a kind's heading, a group's heading, a
// resource, a kind's total (with values only); the rows of the kinds' totals are kept.
struct TArkuszLimituXls {
    TArkuszLimituXls(TWermat2& kosztorys, TXlsArkusz& arkusz, bool zWartosciami)
        : k(kosztorys), a(arkusz), wartosci(zWartosciami) {}

    TWermat2& k;
    TXlsArkusz& a;
    bool wartosci;
    // `w` is the next free row and `naglowek` the row of the latest kind's heading, both 0-based;
    // `sumy` below holds 1-based rows.
    int w = 0, naglowek = 0;
    std::vector<int> sumy;
    Extended razem = 0;

    void Wiersz(const TLimitWiersz& r) {
        switch (r.RodzajWiersza) {
            case TLimitWiersz::kNaglowekTypu: {
                ++w;
                a.Wysokosc(w, 350);
                a.Tekst(1, w,
                        r.Typ == 1   ? "R O B O C I Z N A"_cp
                        : r.Typ == 2 ? "M A T E R I A Ł Y"_cp
                                     : "S P R Z Ę T"_cp,
                        9);
                // The heading's row is remembered as the upper edge of the kind's sum, which
                // starts one row below it.
                naglowek = w++;
                break;
            }
            case TLimitWiersz::kNaglowekGrupy:
                a.Tekst(1, w, " Grupa: " + r.Symbol, 10);
                a.Tekst(2, w, Skroc255(NazwaEksport(r.Nazwa)), 10);
                ++w;
                break;
            case TLimitWiersz::kSrodek:
                a.Liczba(0, w, r.Numer, 2);
                a.Tekst(1, w, r.Symbol, 1);
                a.Tekst(2, w, Skroc255(NazwaEksport(r.Nazwa)), 11);
                a.Tekst(3, w, NazwaEksport(r.Jednostka), 0);
                a.Liczba(4, w, static_cast<double>(r.Ilosc), 6);
                if (wartosci) {
                    a.Liczba(5, w, Kwota(k, r.Cena), 4);
                    // The value rounded to the grosz as the limit rounds it, so a kind's sum is
                    // the printed one.
                    a.Wzor(6, w, ZaokraglonyIloczyn("E" + Nr(w) + "*F" + Nr(w), 2, ';'), Kwota(k, r.Wartosc), 4);
                    // Added up unhidden; a blind estimate's zero is applied only when the total is
                    // written.
                    razem += r.Wartosc;
                }
                ++w;
                break;
            case TLimitWiersz::kSumaTypu:
                if (!wartosci) break;
                a.Tekst(5, w, "Razem:", 9);
                // With the heading in 0-based row 9 and three rows after it, `w` is 13 and the
                // formula "SUM(G11:G13)". Group headings may lie inside the range, as they put
                // nothing in column G.
                a.Wzor(6, w, "SUM(G" + Nr(naglowek + 1) + ":G" + Nr(w - 1) + ")", Kwota(k, r.Wartosc), 5);
                sumy.push_back(w + 1);
                ++w;
                break;
            default: break;
        }
    }
};

}  // namespace

void ZapiszLimitXls(const std::string& sciezka, TWermat2& k, TWermatLimit& limit) {
    k.Przelicz();
    const bool przedmiar = k.getTrybPrzedmiar();
    // A bill of quantities never shows values, whatever the print option says; then no total rows
    // are written and `sumy` stays empty.
    const bool wartosci = !przedmiar && k.ParamWydruku().getOpcja(44);
    const bool zbiorczy = !k.getKosztorysySkladowe().empty();
    const std::string tytul = TytulLimituXls(k, przedmiar, wartosci, zbiorczy);
    TXlsEksport e;
    e.Szerokosci = {1000, 3000, 13000, 2000, 3200, 2700, 3700};
    // The locals are captured by reference, which holds because ZapiszXls runs the body before it
    // returns. The row writer is created inside, so each run starts with empty sums.
    e.Tresc = [&](TXlsArkusz& a) {
        TArkuszLimituXls l(k, a, wartosci);
        l.w = l.naglowek = TytulXls(a, 2, tytul, k, 1, 2, "Nazwa:");
        for (const TLimitWiersz& r : limit.Wiersze()) l.Wiersz(r);
        // The limit's total, then the estimate's net, VAT and gross worked from it: 0 for an
        // estimate without resources, whose net (lump sums only) follows all the same.
        if (!wartosci || zbiorczy) return;
        const int w = l.w + 1;
        a.Tekst(5, w, "Razem limit:", 9);
        // Only the kinds' totals are added, as they already contain the resources; with no totals
        // Suma writes the plain figure.
        a.Suma(6, w, ZakresyWierszy("G", l.sumy), Kwota(k, l.razem), 5);
        WierszeVATXls(a, k, w + 1, w, l.razem, 2, 6);
    };
    ZapiszXls(sciezka, e);
}

}  // namespace lurax
