// The heading line of an item and the tables of measurement lines and of scaffolding time,
// shared by the calculation, the bill of quantities and the labour calculation.
#include "print/WydrukiWermat.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"

#include <cstdio>

namespace lurax {

std::string TWydrukWermata::Podstawa(TPozycja& pozycja, TZbWyk* wyk) {
    std::string tekst;
    // Without a collection of catalogues, whatever symbol is asked about counts as "KNR".
    auto katalog = [wyk](std::string_view symbol) {
        return wyk ? wyk->TypKatalogu(std::string(symbol)) : std::string("KNR");
    };
    PodstawaPozycji(pozycja.getLiteraTypu(), pozycja.Symbol(), katalog, tekst);
    return tekst;
}

// Returns false when the item has no content to print and "BRAK NORMY" stands in place of its
// name, unit and figures. kolumna is set before either return, so the caller can use the name's
// starting column in both cases.
bool TWydrukWermata::WierszPozycji(TMLine& blok, TPozycja& p, std::string_view styl, bool zCenami, bool zSpec,
                                   bool zSymbolem, TZbWyk* wyk, int& kolumna) {
    TWermat2& k = *Wermat;
    blok.Wstepne.MoznaDzielic = false;
    blok.NowaLinia().DodajDoLewej(" ", 122, "OdsMLiniami");
    TLinia* l = &blok.NowaLinia();
    l->Styl = std::string(styl);
    l->DodajDoLewej(p.Grupa().getSymbolPelny(), SzerSymbolu).BezZawijania = true;
    const std::string numer = p.getNumerPelny();
    const auto kropka = numer.find('.');
    const std::string gora = numer.substr(0, kropka);
    const std::string reszta = kropka == std::string::npos ? std::string() : numer.substr(kropka);
    // The number is split at its first dot and the leading part is right-aligned, so the dots line
    // up. "12.3" gives "12" in 3 columns and ".3" in the other 4 of numW = 2 + 5 = 7. A leading
    // part of four digits gets 4 columns, taken from the rest.
    const int numW = static_cast<int>(reszta.size()) + 5;
    const int goraW = gora.size() > 3 ? 4 : 3;
    l->DodajDoPrawej(gora, goraW).BezZawijania = true;
    l->DodajDoLewej(reszta, numW - goraW).BezZawijania = true;
    if (zSymbolem) {
        if (!p.Symbol2().empty()) {
            l->DodajDoLewej(p.Symbol2(), 23);
        } else {
            l->DodajDoLewej(Podstawa(p, wyk), 5).BezZawijania = true;
            l->DodajDoPrawej(UsunZnacznikBraku(p.Symbol()), 18);
        }
    }
    // An empty specification number is dropped here, otherwise it would force a second line with
    // nothing above the name.
    if (p.NumSpec().empty()) zSpec = false;
    if (zSpec) {
        if (zSymbolem) l->DodajOdstep(3);
        l->DodajDoLewej(p.NumSpec(), 40);
    }
    kolumna = SzerSymbolu + numW;
    // With a symbol or a specification number the first line is taken, so the name moves to a
    // second one. The indent equals the width of the group symbol and number, so the name starts
    // in the same column either way.
    if (zSymbolem || zSpec) {
        l = &blok.NowaLinia();
        l->Styl = std::string(styl);
        l->DodajOdstep(kolumna);
    }
    const int dIlosci = k.getDokladnosc(1), dCeny = k.getDokladnosc(2);
    const int qtyW = dIlosci + (k.getTypJednostek() == 1 ? 8 : 6);
    const int priceW = dCeny + 12, valueW = 14;
    // The name gets what the other columns leave of 122. With 3 decimals and unit type 1, qtyW is
    // 11, and a number with numW = 7 leaves 94 - SzerSymbolu for the name. The unit and quantity
    // then take 1 + 8 + 12 and end the line at 122.
    int nameW = 112 - SzerSymbolu - numW - qtyW;
    if (zCenami) {
        // From here zCenami means that this line prints the price and value itself. With 2 price
        // decimals they take 14 + 14 + 2 = 30 columns from the name.
        zCenami = k.getTrybPrzedmiar() || !k.JestTradycyjny() || Param().KalkTypWydr == 2;
        // The R/M/S form keeps the three value columns of the sums (14 + 15 + 14) free.
        nameW -= zCenami ? priceW + valueW + 2 : 43;
    }
    // Only an item with PoliczonaJako 1 or 4 counts as empty when it has no resources; with other
    // settings it is printed normally.
    const bool tresc = !((p.PoliczonaJako == 1 || p.PoliczonaJako == 4) && p.Srodki().GetCount() == 0);
    if (!tresc) {
        l->DodajDoLewej("BRAK NORMY", nameW);
        return false;
    }
    l->DodajDoLewej(UsunZnacznikBraku(p.getNazwa()), nameW);
    l->DodajOdstep(1);
    l->DodajNaSrodku(p.getNazwaJM(), 8).DoDolu = true;
    l->DodajDoPrawej(FixStr(dIlosci, p.IloscJedn), qtyW + 1).DoDolu = true;
    if (zCenami) {
        l->DodajDoPrawej(TekstKwoty(priceW, NumStr(dCeny, p.WartosciJedn().Ogolem)), priceW + 1).DoDolu = true;
        l->DodajDoPrawej(TekstKwoty(valueW, NumStr2(p.WartosciPoz().Ogolem)), valueW + 1).DoDolu = true;
    }
    return true;
}

void TWydrukWermata::TabelaSkladnikow(TMLine& blok, TSkladniki& lista, int dostepne, int lewy, bool zNaglowkiem) {
    TWermat2& k = *Wermat;
    blok.Wstepne.MoznaDzielic = true;
    const int p = lista.MnozNSstr().empty() ? 0 : 15;
    const int q = lista.MnozJMstr().empty() ? 0 : 10;
    const int qtyW = k.getDokladnosc(1) + (k.getTypJednostek() == 1 ? 9 : 7);
    // The fixed 8 covers the number and the gaps of a row. With dostepne 122, lewy 10, no
    // multipliers and qtyW 10, reszta is 94, split into 31 for the name and 63 for the
    // calculation.
    const int reszta = dostepne - (lewy + p + q + qtyW + 8);
    const int nameW = k.getTrybPrzedmiar() ? 30 : reszta / 3;
    const int calcW = reszta - nameW;
    TLinia* l;
    if (zNaglowkiem) {
        blok.NowaLinia().DodajDoLewej(" ", 122, "OdsMLiniami2");
        l = &blok.NowaLinia();
        l->Styl = "prSkladniki";
        l->DodajOdstep(lewy);
        l->DodajDoPrawej("Lp", 3, "prNaglSklad");
        l->DodajOdstep(2);
        l->DodajDoLewej("Nazwa", nameW - 9, "prNaglSklad");
        l->DodajOdstep(10);
        l->DodajDoLewej("Obliczenie ilości"_cp, calcW, "prNaglSklad");
        l->DodajOdstep(p + q + 3);
    } else {
        l = &blok.NowaLinia();
        l->Styl = "prSkladniki";
        // The 9 matches the gaps of the heading above, so the thin rule lies over the quantity
        // column with or without a heading.
        l->DodajOdstep(lewy + nameW + calcW + p + q + 9);
    }
    l->DodajCienkaKreske(qtyW - 1).SetStyl("prPozycja");
    for (int i = 1; i <= lista.GetCount(); ++i) {
        TSkladnik& s = *lista.GetItem(i);
        TLinia& w = blok.NowaLinia();
        w.Styl = "prSkladniki";
        w.DodajOdstep(lewy);
        w.DodajDoPrawej(std::to_string(s.Numer()), 3).BezZawijania = true;
        w.DodajOdstep(2);
        const int rodzaj = s.getRodzaj();
        if (rodzaj == 1 || rodzaj == 2) {
            w.DodajDoLewej(s.Nazwa(), nameW);
            w.DodajOdstep(1);
            w.DodajDoLewej(UsunZnacznikBraku(s.getOpisWyniku()) + " ", calcW);
        } else {
            w.DodajDoLewej(s.Nazwa(), nameW + calcW + 1);
        }
        // Kind 1 shows its calculation text but no result, and kinds other than 1 and 2 only a
        // name across both columns. Multipliers and the value belong to kind 2.
        if (rodzaj != 2) continue;
        if (p > 0) {
            w.DodajDoPrawej(lista.MnozNSstr(), p - 2);
            w.DodajOdstep(2);
        }
        if (q > 0) {
            w.DodajDoPrawej(lista.MnozJMstr(), q - 2);
            w.DodajOdstep(2);
        }
        w.DodajDoPrawej(FixStr(k.getDokladnosc(1), s.getWartosc()), qtyW + 2);
    }
}

// The heading, the rows and the sums below are separate sets of widths that each end at column
// 112, so a change in one must be carried to the others.
void TWydrukWermata::TabelaRusztowania(TMLine& blok, TRusztLista& lista) {
    blok.Wstepne.MoznaDzielic = true;
    blok.NowaLinia().DodajDoLewej(" ", 122, "OdsMLiniami2");
    TLinia& n = blok.NowaLinia();
    n.Styl = "prSkladniki";
    n.DodajOdstep(7);
    n.DodajDoLewej("\rDz", 2, "prNaglSklad").BezZawijania = true;
    n.DodajDoPrawej("\rPoz", 5, "prNaglSklad");
    n.DodajOdstep(1);
    n.DodajNaSrodku("\rNazwa Pozycji", 40, "prNaglSklad");
    n.DodajOdstep(25);
    n.DodajNaSrodku("Ilość\rR-godz"_cp, 8, "prNaglSklad");
    n.DodajNaSrodku("Skład\rzespołu"_cp, 7, "prNaglSklad");
    n.DodajDoLewej("  Wsp.\rprzestoju", 9, "prNaglSklad");
    n.DodajNaSrodku("Ilość\rM-godz"_cp, 8, "prNaglSklad");
    for (int i = 1; i <= lista.GetCount(); ++i) {
        TRusztPozycja& r = *lista.GetItem(i);
        TPozycja& p = r.Pozycja();
        TLinia& l = blok.NowaLinia();
        l.Styl = "prSkladniki";
        l.DodajOdstep(7);
        l.DodajDoLewej(p.Grupa().Symbol(), 2).BezZawijania = true;
        l.DodajDoPrawej(FixStr0(p.Numer()), 5).BezZawijania = true;
        l.DodajOdstep(1);
        const std::string nazwa = UsunZnacznikBraku(p.getNazwa());
        // A quantity of its own takes 21 columns from the name, 40 + 21 = 61, so the hours start
        // in the same column in both cases.
        if (r.MaIloscWlasna()) {
            l.DodajDoLewej(nazwa, 40).Wielokropek = true;
            l.DodajDoPrawej(p.getNazwaJM() + "  " + FixStr3(r.getIlosc()), 21);
        } else {
            l.DodajDoLewej(nazwa, 61).Wielokropek = true;
        }
        l.DodajDoPrawej(FixStr2(r.getRoboczogodziny()), 12);
        l.DodajDoPrawej(FixStr0(r.SkladZespolu), 5);
        l.DodajDoPrawej(FixStr2(r.WspPrzestoju), 6);
        l.DodajDoPrawej(FixStr3(r.getCzasPracy()), 13);
    }
    TLinia& k = blok.NowaLinia();
    k.DodajOdstep(100);
    k.DodajCienkaKreske(12);
    const std::string jm = NazwaJednostki(lista.getSJM());
    char bufor[160];
    // A long unit name is cut to fit the buffer, which holds 159 bytes and the terminator.
    std::snprintf(bufor, sizeof bufor, "Suma (czas pracy rusztowania na jedn. %s) :", jm.c_str());
    TLinia& s = blok.NowaLinia();
    s.DodajOdstep(55);
    s.DodajDoLewej(bufor, 44);
    // The total is read from the list, not added up from the rows above, so it must be up to date
    // before this call.
    s.DodajDoPrawej(FixStr3(lista.CzasPracy), 13);
    // For a size of 1 the line with the scaffolding's size is left out.
    if (lista.getIloscNor() != 1) {
        TLinia& w = blok.NowaLinia();
        w.DodajOdstep(55);
        w.DodajDoLewej(K("wielkość rusztowania"_cp), 35);
        w.DodajDoPrawej(jm, 8);
        w.DodajOdstep(1);
        w.DodajDoPrawej(FixStr3(lista.getIloscNor()), 13);
    }
}

void TWydrukWermata::Opis(TMLine& blok, TPozycja& pozycja) {
    TLinia& l = blok.NowaLinia();
    // The indent matches the name's column in WierszPozycji for a number without a dot, where numW
    // is 5. Under a longer number the description starts further left than the name.
    l.DodajOdstep(SzerSymbolu + 5);
    l.DodajRtf(98, pozycja.Opis());
}

}  // namespace lurax
