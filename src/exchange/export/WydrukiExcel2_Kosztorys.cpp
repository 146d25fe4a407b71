// The .xlsx sheets "Kosztorys" and "Przedmiar".
#include "exchange/export/EksportPostep.h"
#include "exchange/export/EksportWspolne.h"
#include "exchange/export/WydrukiExcel2_Arkusze.h"

#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"
#include "platform/CodePage.h"

#include <cmath>

namespace lurax {
namespace {

int LiczbaPozycji(TWermat2& k) {
    int n = 0;
    TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i) n += grupy.Grupa(i)->Pozycje().GetCount();
    return n;
}

void Naglowek(TExcelXML& x, const char* kolumna, int szerokosc, std::string_view tekst, int tint = 0) {
    TExcelXMLformat& f = x.Format();
    f.SetTint(tint);
    x.GotoColName(kolumna);
    x.ColWidth(szerokosc);
    x.WriteText(tekst);
}

// The heading of a group: "DZIAŁ  " and its symbol over A-B, its name over C-E.
void NaglowekGrupy(TExcelXML& x, TGrupa& g) {
    x.Format().SelectPreset(4);
    x.GotoRow(x.MaxRow() + 2);  // a blank row before each group
    x.GotoCol(1);
    x.Merge(2, 1);
    x.WriteText("DZIAŁ  "_cp + g.getSymbolPelny());
    x.GotoColName("C");
    x.Merge(3, 1);
    x.WriteTextWrapped(NazwaEksport(g.getNazwa()));
}

// Columns A-F of an item row.
void OpisPozycji(TExcelXML& x, const TPozycja& p, TZbWyk* wyk) {
    TExcelXMLformat& f = x.Format();
    x.GotoCol(1);
    x.WriteItemNumber(p.Numer());
    const std::string symbol =
        p.Symbol2().empty() ? PodstawaEksport(p, wyk) + " " + p.Symbol() : NazwaEksport(p.Symbol2());
    KomorkaTekst(x, "B", symbol);
    KomorkaTekst(x, "C", p.NumSpec());
    x.GotoColName("D");
    x.WriteTextWrapped(NazwaEksport(p.getNazwa()));
    f.SetSize(8);
    x.GotoColName("F");
    x.WriteTextCentered(NazwaEksport(p.getNazwaJM()));
    f.SetSize(9);
}

// What a sheet builder works with.
class TArkuszXlsx {
public:
    TArkuszXlsx(TExcelXML& x, TWermat2& k, TZbWyk* wyk, IEksportPostep& postep)
        : x_(x), f_(x.Format()), k_(k), wyk_(wyk), postep_(postep) {}

protected:
    TExcelXML& x_;
    TExcelXMLformat& f_;
    TWermat2& k_;
    TZbWyk* wyk_;
    IEksportPostep& postep_;
};

class TKosztorysXlsx : TArkuszXlsx {
public:
    using TArkuszXlsx::TArkuszXlsx;

    void Zapisz() {
        postep_.Etap("Kosztorys", LiczbaPozycji(k_));
        BlokTytulowy(x_, k_, "KOSZTORYS");
        Naglowki();
        x_.BeginArea();
        Extended wszystkie = 0;
        TGrupy& grupy = k_.Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) wszystkie += Grupa(*grupy.Grupa(i));
        auto stopki = x_.EndArea();
        x_.GotoRow(x_.MaxRow() + 2);
        // The groups' totals are the whole net only without lump sums, surcharges and
        // rounding beyond them; otherwise the row says what it holds and the rest follows.
        const TStopkaVAT stopka = StopkaVAT(k_, wszystkie);
        const bool calosc = stopka.Pozostale == 0 && Rowne(stopka.Netto, wszystkie);
        Sumy(*stopki, calosc ? "OGÓŁEM KOSZTORYS:"_cp : "Razem działy:"_cp, wszystkie, wszystkie);
        WierszeVAT(x_, k_, x_.Row(), wszystkie, "F", 11, "X", "AB");
    }

private:
    // Whether the unit components add up to the unit total (they do not for a works price).
    static bool SumaSkladnikow(const TWartosci& j) {
        Extended s = 0;
        for (int i = 0; i < 6; ++i) s += j.Kwota(i);
        return std::fabs(static_cast<double>(s - j.Ogolem)) < 1e-6;
    }

    // The item's value rounded to the grosz as the program rounds it: each component in the
    // traditional kinds (whose total is their sum), else the total.
    std::string WzorWartosci(const TPozycja& p, const std::string& r) const {
        if (k_.JestTradycyjny() && p.PoliczonaJako != 2 && SumaSkladnikow(p.WartosciJedn())) {
            std::string w = "SUM(";
            for (const char* kolumna : {"Q", "R", "S", "T", "U", "V"})
                w += std::string(w.size() > 4 ? "," : "") + ZaokraglonyWzor(kolumna + r, MiejscaPozycji(k_), ',');
            return w + ")";
        }
        return ZaokraglonyWzor("W" + r, MiejscaPozycji(k_), ',');
    }

    void Naglowki() {
        f_.SelectPreset(3);
        Naglowek(x_, "A", 6, "Poz");
        Naglowek(x_, "B", 20, "Symbol");
        Naglowek(x_, "C", 2, "");
        Naglowek(x_, "D", 50, "Nazwa");
        Naglowek(x_, "E", 2, "");
        Naglowek(x_, "F", 8, "Jedn");
        Naglowek(x_, "G", 9, "Ilość"_cpv);
        Naglowek(x_, "H", 2, "");
        const char* jedn[6] = {"R j.", "M j.", "T j.", "S j.", "K j.", "Z j."};
        const char* kolJ[6] = {"I", "J", "K", "L", "M", "N"};
        for (int i = 0; i < 6; ++i) Naglowek(x_, kolJ[i], 0, jedn[i], 60);
        Naglowek(x_, "O", 9, "Cena j.");
        Naglowek(x_, "P", 2, "");
        const char* wart[6] = {"R", "M", "T", "S", "K", "Z"};
        const char* kolW[6] = {"Q", "R", "S", "T", "U", "V"};
        for (int i = 0; i < 6; ++i) Naglowek(x_, kolW[i], 0, wart[i], 60);
        Naglowek(x_, "W", 0, "Wartość (bez zaokr)"_cpv, 30);
        Naglowek(x_, "X", 13, "Wartość"_cpv);
        Naglowek(x_, "Y", 2, "");
        Naglowek(x_, "Z", 2, "");
        Naglowek(x_, "AA", 0, "Cena j.\r\n(lurax)", 50);
        Naglowek(x_, "AB", 0, "Wartość\r\n(lurax)"_cpv, 50);
    }

    // The group, its items and what the group charges on them; returns the group's total of
    // its own items.
    Extended Grupa(TGrupa& g) {
        NaglowekGrupy(x_, g);
        x_.BeginArea();
        TPozycje& lista = g.Pozycje();
        Extended suma = 0;
        for (int i = 1; i <= lista.GetCount(); ++i) suma += Pozycja(*lista.GetItem(i));
        if (lista.GetCount() == 0) {
            x_.EndArea();
            return 0;
        }
        Extended koszty = 0, zysk = 0;
        NarzutyGrupy(g, koszty, zysk);
        if (Rozne(koszty, 0)) Narzut("Koszty pośrednie:"_cp, "U", koszty);
        if (Rozne(zysk, 0)) Narzut("Zysk:", "V", zysk);
        auto wiersze = x_.EndArea();
        const Extended razem = g.WartosciPoz().WartosciPozRazem().Ogolem;
        x_.NewLine();
        Sumy(*wiersze, "Razem:", razem, suma + koszty + zysk);
        x_.AddRowToArea();
        return razem;
    }

    // The indirect costs or profit a group charges on its items' sum, in the component's
    // column and the value's.
    void Narzut(const std::string& etykieta, const char* kolumna, Extended x) {
        f_.SelectPreset(0);
        x_.NewLine();
        x_.GotoColName("F");
        x_.Merge(11, 1);
        x_.WriteText(etykieta);
        f_.SetNumFmt(4);
        f_.SetTint(60);
        KomorkaLiczba(x_, kolumna, static_cast<double>(x));
        f_.SetNumFmt(9);
        f_.SetTint(30);
        KomorkaLiczba(x_, "W", static_cast<double>(x));
        f_.SetTint(0);
        KomorkaLiczba(x_, "X", static_cast<double>(x));
        f_.SetTint(50);
        KomorkaLiczba(x_, "AB", static_cast<double>(x));
        f_.SetTint(0);
        x_.AddRowToArea();
    }

    Extended Pozycja(TPozycja& p) {
        postep_.Krok();
        f_.SelectPreset(0);
        x_.NewLine();
        const std::string r = std::to_string(x_.Row());
        OpisPozycji(x_, p, wyk_);
        f_.SetNumFmt(5);
        KomorkaLiczba(x_, "G", static_cast<double>(p.IloscJedn));
        const TWartosci& j = p.WartosciJedn();
        f_.SetNumFmt(4);
        f_.SetTint(60);
        const char* kolJ[6] = {"I", "J", "K", "L", "M", "N"};
        const char* kolW[6] = {"Q", "R", "S", "T", "U", "V"};
        for (int i = 0; i < 6; ++i) KomorkaLiczba(x_, kolJ[i], static_cast<double>(j.Kwota(i)));
        f_.SetTint(0);
        f_.SetNumFmt(9);
        // A works price, a material item or a unit price the components do not add up to has
        // only its total: the price is that number, not the sum of the empty components.
        if (p.Typ() == kTypMaterial || !SumaSkladnikow(j)) KomorkaLiczba(x_, "O", static_cast<double>(j.Ogolem));
        else KomorkaWzor(x_, "O", "SUM(I" + r + ":N" + r + ")");
        f_.SetNumFmt(4);
        f_.SetTint(60);
        // The products keep eight decimals: a half grosz that the binary product misses by
        // its last bit is still a half, rounded up as the program rounds it.
        for (int i = 0; i < 6; ++i) KomorkaWzor(x_, kolW[i], ZaokraglonyWzor("G" + r + "*" + kolJ[i] + r, 8, ','));
        f_.SetNumFmt(9);
        f_.SetTint(30);
        KomorkaWzor(x_, "W", ZaokraglonyWzor("G" + r + "*O" + r, 8, ','));
        f_.SetTint(0);
        KomorkaWzor(x_, "X", WzorWartosci(p, r));
        f_.SetTint(50);
        f_.SetNumFmt(5);
        KomorkaLiczba(x_, "AA", static_cast<double>(j.Ogolem));
        f_.SetNumFmt(9);
        KomorkaLiczba(x_, "AB", static_cast<double>(p.WartosciPoz().Ogolem));
        x_.AddRowToArea();
        return p.WartosciPoz().Ogolem;
    }

    // A sum row on the current line over the rows of `obszar`, and the program's figure. The
    // value is the sum of the rows where that is the program's figure (`arkusz` is what the
    // rows hold); where the program works it otherwise (a group's total from its components,
    // rounded to whole złoty), the program's figure.
    void Sumy(const TExcelXMLarea& obszar, const std::string& etykieta, Extended program, Extended arkusz) {
        f_.SelectPreset(5);
        x_.GotoColName("F");
        x_.Merge(11, 1);
        x_.WriteText(etykieta);
        f_.SetNumFmt(4);
        f_.SetTint(60);
        for (const char* kolumna : {"Q", "R", "S", "T", "U", "V"}) KomorkaSumy(x_, kolumna, obszar);
        f_.SetNumFmt(9);
        f_.SetTint(30);
        KomorkaSumy(x_, "W", obszar);
        f_.SetTint(0);
        if (Rowne(arkusz, program)) KomorkaSumy(x_, "X", obszar);
        else KomorkaLiczba(x_, "X", static_cast<double>(program));
        f_.SetTint(50);
        KomorkaLiczba(x_, "AB", static_cast<double>(program));
        f_.SetTint(0);
    }
};

class TPrzedmiarXlsx : TArkuszXlsx {
public:
    using TArkuszXlsx::TArkuszXlsx;

    void Zapisz() {
        postep_.Etap("Przedmiar", LiczbaPozycji(k_));
        BlokTytulowy(x_, k_, "PRZEDMIAR ROBÓT"_cp);
        f_.SelectPreset(3);
        Naglowek(x_, "A", 6, "Poz");
        Naglowek(x_, "B", 22, "Symbol");
        Naglowek(x_, "C", 2, "");
        Naglowek(x_, "D", 70, "Nazwa");
        Naglowek(x_, "E", 2, "");
        Naglowek(x_, "F", 8, "Jedn");
        Naglowek(x_, "G", 9, "Ilość"_cpv);
        TGrupy& grupy = k_.Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            TGrupa& g = *grupy.Grupa(i);
            NaglowekGrupy(x_, g);
            TPozycje& lista = g.Pozycje();
            for (int j = 1; j <= lista.GetCount(); ++j) Pozycja(*lista.GetItem(j));
        }
    }

private:
    void Pozycja(TPozycja& p) {
        postep_.Krok();
        f_.SelectPreset(0);
        x_.NewLine();
        const int wiersz = x_.Row();
        OpisPozycji(x_, p, wyk_);
        f_.SetNumFmt(5);
        KomorkaLiczba(x_, "G", static_cast<double>(p.IloscJedn));
        TSkladniki& linie = p.Skladniki();
        if (linie.GetCount() == 0) return;
        f_.SetTint(40);
        f_.SetItalic(true);
        x_.BeginArea();
        for (int i = 1; i <= linie.GetCount(); ++i) {
            TSkladnik& l = *linie.GetItem(i);
            x_.NewLine();
            x_.GotoColName("B");
            x_.Merge(2, 1);
            f_.SetNumFmt(0);
            x_.WriteTextWrapped(std::to_string(l.Numer()) + ") " + NazwaEksport(l.Nazwa()));
            x_.GotoColName("D");
            x_.Merge(3, 1);
            x_.WriteTextWrapped(NazwaEksport(l.getOpisWyniku()));
            // Definition lines feed the others' formulas and add nothing to the quantity.
            if (l.getRodzaj() == TSkladnik::kIlosc) {
                f_.SetNumFmt(5);
                KomorkaLiczba(x_, "G", static_cast<double>(l.getWartosc()));
                x_.AddRowToArea();
            }
        }
        auto obszar = x_.EndArea();
        const int ostatni = x_.Row();
        f_.SetTint(0);
        f_.SetItalic(false);
        // The quantity stands in the unit of the unit values; the lines count in the item's
        // own unit, and sum to it only while they set it.
        if (!obszar->IsEmpty() && IloscZLinii(p) && p.SJM() == p.getSJMjedn()) {
            x_.GotoRow(wiersz);
            f_.SetNumFmt(5);
            KomorkaSumy(x_, "G", *obszar);
        }
        x_.GotoRow(ostatni);
    }
};

}  // namespace

void ArkuszKosztorys(TExcelXML& x, TWermat2& k, TZbWyk* wyk, IEksportPostep& postep) {
    x.AddSheet("Kosztorys");
    TKosztorysXlsx(x, k, wyk, postep).Zapisz();
}

void ArkuszPrzedmiar(TExcelXML& x, TWermat2& k, TZbWyk* wyk, IEksportPostep& postep) {
    x.AddSheet("Przedmiar");
    TPrzedmiarXlsx(x, k, wyk, postep).Zapisz();
}

}  // namespace lurax
