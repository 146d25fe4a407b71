// Element 6, the investor's materials: every price variant of a material that the investor
// supplies, with its quantity in the estimate, price and value, and their sum. The sum adds
// the printed line values, so the column adds up.
#include "print/WydrukiWermat.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Srodki.h"

namespace lurax {

void TWydrukZestMatInw::Przygotuj() {
    TWydrukWermata::Przygotuj();
    TWermat2& k = *Wermat;
    TMLine& r = Tekst().Korzen();
    NaglowekMatInw(r);
    Pusty = true;
    Extended suma = 0;
    k.SumujSrodki();
    TMLine* b = nullptr;
    TSrodki& srodki = k.Srodki();
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        const TSrodek& s = *srodki.Srodek(i);
        if ((s.Typ() & 0x7F) != kTypMaterial) continue;
        if (k.JestT()) {
            for (int j = 1; j <= s.CenyT().GetCount(); ++j) {
                const TSrCenaT& c = *s.CenyT().GetItem(j);
                if (c.WM() == 3 || c.WM() == 4) WierszMatInw(r, b, s, c, suma);
            }
        } else {
            for (int j = 1; j <= s.CenyI().GetCount(); ++j) {
                const TSrCenaI& c = *s.CenyI().GetItem(j);
                if (c.MatInw()) WierszMatInw(r, b, s, c, suma);
            }
        }
    }
    if (!b) return;
    b->NowaLinia().DodajKreske(122, 1);
    TLinia& l = b->NowaLinia();
    if (!k.JestT() || k.BezKZ())
        l.DodajDoLewej(K("Ceny jednostkowe i wartości podano łącznie z kosztami zakupu"_cp), 86, "NaglTabelki");
    else l.DodajDoLewej(" ", 86, "NaglTabelki");
    l.DodajDoPrawej("R A Z E M", 18, "kaGrupa");
    l.DodajDoPrawej(TekstSlepy(NumStr2(suma)), 18, "kaGrupa");
    b->NowaLinia().DodajKreske(122);
    if (!WydrukiBezEdycji) DodajSzablon(5, false);
}

void TWydrukZestMatInw::NaglowekMatInw(TMLine& r) {
    const std::string tytul = "KOSZTORYS  " + SymbolWydruku();
    if (WydrukiBezEdycji) {
        Naglowek("ZESTAWIENIE MATERIAŁÓW INWESTORA"_cp, r);
        OpisKosztorysu(tytul, r);
    } else {
        DodajSzablon(5, true);
    }
    r.Styl = "Start";
    for (int i = 0; i < 2; ++i) r.NowaLinia().DodajNaSrodku(" ", 122, "Tabela");
    NaglowekStrony(tytul);
    TLinia& h = NaglowekTabeli(r);
    // The symbol's heading starts where the symbols do (`WierszMatInw`).
    h.DodajNaSrodku(" ", 10);
    h.DodajDoLewej("SYMBOL MAT.", 11);
    h.DodajNaSrodku(K("NAZWA  MATERIAŁU"_cp), 38);
    h.DodajNaSrodku("JEDN.MIARY", 17);
    h.DodajDoPrawej(K("ILOŚĆ"_cp), 14);
    h.DodajDoPrawej("CENA", 14);
    h.DodajDoPrawej(K("WARTOŚĆ"_cp), 18);
    r.NowaLiniaNaglowka().DodajKreske(122, 2);
}

// One price variant; the block with its title opens at the first. The value is rounded as
// printed, so the sum adds up the column.
void TWydrukZestMatInw::WierszMatInw(TMLine& r, TMLine*& b, const TSrodek& s, const TSrCena& c, Extended& suma) {
    if (!b) {
        b = &r.NowyBlok();
        b->Wstepne.MoznaDzielic = true;
        b->NowaLinia().DodajDoLewej(" ", 53, "kaGrupa");
        TLinia& t = b->NowaLinia();
        t.Styl = "kaGrupa";
        t.DodajOdstep(3);
        t.DodajDoLewej(K("MATERIAŁY INWESTORA"_cp), 50);
        b->NowaLinia().DodajKreske(122, 1);
    }
    Extended ilosc = c.Ilosc;
    ZaokraglijDo(ilosc, 0.001L);
    const Extended cena = c.getCenaWsp();
    Extended wartosc = ilosc * cena;
    ZaokraglijDo(wartosc, 0.01L);
    TLinia& l = b->NowaLinia();
    l.Styl = "Tabela";
    l.DodajOdstep(10);
    l.DodajDoLewej(s.Symbol(), 10);
    l.DodajDoLewej(UsunZnacznikBraku(s.Nazwa()), 42);
    l.DodajDoLewej(NazwaJednostki(s.SJM()), 14);
    l.DodajDoPrawej(NumStr(3, c.Ilosc), 14);
    l.DodajDoPrawej(TekstSlepy(NumStr2(cena)), 14);
    l.DodajDoPrawej(TekstSlepy(NumStr2(wartosc)), 18);
    suma += wartosc;
    Pusty = false;
}

}  // namespace lurax
