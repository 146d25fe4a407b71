// Marking rules and the transfer of marked prices.
#include "estimate/dialogs/prices/CenyPrzerzut.h"
#include "estimate/dialogs/prices/CenyNawias.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Srodki.h"

namespace lurax {

namespace {

// Keeps the user's marks on price variants and transfers the marked prices. A mark is a flag on
// the variant itself, while this object holds a count per kind and the mode, so flag and count
// must change together. The first mark picks the mode, comparison columns or price column, and
// Odmowa then refuses the other; when the counts return to zero the mode falls back to Brak.
// KolumnaDocelowa turns the mode into a target column, and Przerzut writes the prices and clears
// the marks it served.
int Bit(int kolumna) { return kolumna == 3 ? 0 : (kolumna == 4 ? 1 : 2); }

std::uint8_t Rodzaj(const TSrCena& c) { return c.Srodek()->Typ() & 0x7F; }

}  // namespace

bool TZaznaczenia::Zaznaczony(const TSrCena& c, int kolumna) { return c.getFlaga(Bit(kolumna)); }

// Slot 1 counts equipment and slot 0 the rest, in practice materials, because Odmowa refuses other
// kinds.
int& TZaznaczenia::Licznik(const TSrCena& c) { return fLiczba[Rodzaj(c) == kTypSprzet ? 1 : 0]; }

bool TZaznaczenia::Odmowa(TSrCena& c, int kolumna) const {
    // The two modes exclude each other: once column 3 or 4 holds a mark, column 6 is refused, and
    // the reverse. In mode Brak both tests pass, so the mark may start either mode.
    if (fTryb == TTrybZaznaczen::Porownawcze && kolumna == 6) return true;
    if (fTryb == TTrybZaznaczen::Cena && kolumna != 6) return true;
    TSrodek& s = *c.Srodek();
    const std::uint8_t typ = s.Typ() & 0x7F;
    if (typ != kTypMaterial && typ != kTypSprzet) return true;
    if ((typ == kTypMaterial && s.Symbol() == "0000000 ") || (typ == kTypSprzet && s.Symbol() == "00000 ")) return true;
    if (kolumna == 6) return c.CenaZerowa();
    return Rowne(s.CenaPorownawcza(kolumna - 2), 0);
}

// Checks nothing: the caller must know that the flag really changes, or the count drifts from the
// flags.
void TZaznaczenia::Ustaw(TSrCena& c, int kolumna, bool wlacz) {
    c.setFlaga(Bit(kolumna), wlacz);
    Licznik(c) += wlacz ? 1 : -1;
}

// Must run after the counts are updated. With the last mark gone it also ends an own-list preview,
// so the remembered sources come back.
void TZaznaczenia::PoZdjeciu() {
    if (Cokolwiek()) return;
    if (fTryb == TTrybZaznaczen::Cena && fZapamietane) KoniecPodgladu();
    fTryb = TTrybZaznaczen::Brak;
}

void TZaznaczenia::KoniecPodgladu() {
    fZapamietane = false;
    fTryb = TTrybZaznaczen::Brak;
    if (PrzywrocZrodla) PrzywrocZrodla();
}

bool TZaznaczenia::Zaznacz(TSrCena* c, int kolumna, bool wlacz) {
    if (!c || (kolumna != 3 && kolumna != 4 && kolumna != 6) || Odmowa(*c, kolumna)) return false;
    if (Zaznaczony(*c, kolumna) == wlacz) return false;
    if (!wlacz) {
        Ustaw(*c, kolumna, false);
        PoZdjeciu();
        return true;
    }
    if (kolumna != 6) {
        const int druga = kolumna == 3 ? 4 : 3;
        // Columns 3 and 4 exclude each other on one variant. Ustaw is called directly because the
        // count may touch zero here, and PoZdjeciu would then drop the mode in the middle of the
        // move.
        if (Zaznaczony(*c, druga)) Ustaw(*c, druga, false);
    }
    Ustaw(*c, kolumna, true);
    if (fTryb == TTrybZaznaczen::Brak) {
        fTryb = kolumna == 6 ? TTrybZaznaczen::Cena : TTrybZaznaczen::Porownawcze;
        // MoznaPrzerzucic looks at the counts, so this test has to come after Ustaw has counted
        // the new mark.
        if (fTryb == TTrybZaznaczen::Cena && !MoznaPrzerzucic(3) && !MoznaPrzerzucic(4)) {
            fZapamietane = true;
            if (ZapamietajZrodla) ZapamietajZrodla();
        }
    }
    return true;
}

void TZaznaczenia::Przelacz(TSrCena* c) {
    if (!c) return;
    switch (fTryb) {
        case TTrybZaznaczen::Porownawcze:
            // When neither column is refused, the key takes a row from unmarked to column 3, then
            // to 4, then back to unmarked.
            if (Zaznaczony(*c, 4)) Zaznacz(c, 4, false);
            else if (Zaznaczony(*c, 3)) Zaznacz(c, 4, true);
            else if (!Zaznacz(c, 3, true)) Zaznacz(c, 4, true);
            break;
        case TTrybZaznaczen::Cena: Zaznacz(c, 6, !Zaznaczony(*c, 6)); break;
        case TTrybZaznaczen::Brak:
            if (!Zaznacz(c, 3, true) && !Zaznacz(c, 4, true)) Zaznacz(c, 6, true);
            break;
    }
}

void TZaznaczenia::ZaznaczWszystkie(const std::vector<TWierszCen>& wiersze, int kolumna, int typ) {
    auto pasuje = [typ](const TWierszCen& w) { return w.Cena && (typ == 0 || Rodzaj(*w.Cena) == typ); };
    bool jakis = false;
    for (const auto& w : wiersze)
        if (pasuje(w) && Zaznaczony(*w.Cena, kolumna)) jakis = true;
    for (const auto& w : wiersze)
        if (pasuje(w)) Zaznacz(w.Cena, kolumna, !jakis);
}

void TZaznaczenia::UsunZaznaczenia(const std::vector<TWierszCen>& wiersze, int kolumna) {
    for (const auto& w : wiersze) {
        if (!w.Cena) continue;
        for (int k : {3, 4, 6}) {
            if ((kolumna == 0 || kolumna == k) && Zaznaczony(*w.Cena, k)) Ustaw(*w.Cena, k, false);
        }
    }
    if (kolumna == 0) fLiczba[0] = fLiczba[1] = 0;
    PoZdjeciu();
}

bool TZaznaczenia::MoznaPrzerzucic(int kolumna) const {
    if (kolumna == 6) return true;
    if (kolumna != 3 && kolumna != 4) return false;
    const TOpisZrodla& z = Zrodla[kolumna - 3];
    // One kind is enough: with 2 materials and 3 equipment items marked, an own materials list
    // alone makes the column a target, and Przerzut then leaves the equipment marked.
    return !z.Kosztorys && ((fLiczba[0] > 0 && z.WlasnyM) || (fLiczba[1] > 0 && z.WlasnyS));
}

int TZaznaczenia::KolumnaDocelowa() const {
    if (fTryb == TTrybZaznaczen::Porownawcze) return 6;
    const bool m3 = MoznaPrzerzucic(3), m4 = MoznaPrzerzucic(4);
    if (m3 && m4) return 0;
    if (m3) return 3;
    if (m4) return 4;
    throw ESafeException(
        "Ceny można przerzucać tylko do WŁASNYCH cenników!\rWybierz taki cennik w jednej z kolumn podglądu."_cp);
}

TZaznaczenia::TWynik TZaznaczenia::Przerzut(TWermat2& k, const std::vector<TWierszCen>& wiersze, int kolumna,
                                            IZbiorWermata* katalogMat) {
    if (!MoznaPrzerzucic(kolumna)) throw ESafeException("Nie można przerzucić cen do tej kolumny!"_cp);
    IZbiorWermata* listaM = nullptr;
    IZbiorWermata* listaS = nullptr;
    if (kolumna != 6) {
        const auto& por = k.Srodki().Porownanie(kolumna - 2);
        if (Zrodla[kolumna - 3].WlasnyM) listaM = por.CennikM;
        if (Zrodla[kolumna - 3].WlasnyS) listaS = por.CennikS;
    }
    TWynik wynik;
    TNawiasCen nawias(k);
    for (const auto& w : wiersze) {
        TSrCena* c = w.Cena;
        if (!c) continue;
        TSrodek& s = *c->Srodek();
        if (kolumna == 6) {
            const int n = Zaznaczony(*c, 3) ? 1 : (Zaznaczony(*c, 4) ? 2 : 0);
            if (n == 0) continue;
            const Extended cena = s.CenaPorownawcza(n);
            const bool zKZ = s.CenaPorownawczaZKZ(n);
            Extended pierwsza = 0;
            if (fStronaT) {
                static_cast<TSrCenaT*>(c)->setCena(cena);
                pierwsza = s.CenyT().GetItem(1)->Cena();
            } else {
                static_cast<TSrCenaI*>(c)->setCena(zKZ, cena);
                pierwsza = s.CenyI().GetItem(1)->getCena(zKZ);
            }
            if (Rowne(cena, pierwsza)) c->setZamrozona(false);
        } else {
            if (!Zaznaczony(*c, 6)) continue;
            IZbiorWermata* lista = (s.Typ() & 0x7F) == kTypSprzet ? listaS : listaM;
            if (!lista || s.BezIndeksu()) continue;
            Extended cena = 0;
            try {
                cena = c->CenaDoCennika(lista, katalogMat);
            } catch (const EAbort&) {
                // The mark and its count stay, so the price that could not go to this list remains
                // marked and the mode does not end.
                wynik.Ostrzezenie = true;
                continue;
            }
            lista->UstawCene(s.Symbol(), cena);
        }
        for (int kol : {3, 4, 6})
            if (Zaznaczony(*c, kol)) c->setFlaga(Bit(kol), false);
        // One step per variant is right because a variant holds a single mark: 3 and 4 exclude
        // each other and the mode keeps 6 apart.
        --Licznik(*c);
        ++wynik.Zapisane;
    }
    const int zrodlo = kolumna == 6 ? 0 : kolumna - 2;
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) k.Srodki().Srodek(i)->ZerujPorownawcze(zrodlo);
    wynik.Zmiana = nawias.Zamknij();
    if (!Cokolwiek()) {
        // When the preview is due, the mode and fZapamietane are left alone, because the window
        // still has to show the own lists and then call KoniecPodgladu to restore its sources.
        wynik.PodgladWlasnych = fTryb == TTrybZaznaczen::Cena && fZapamietane;
        if (!wynik.PodgladWlasnych) fTryb = TTrybZaznaczen::Brak;
    }
    return wynik;
}

}  // namespace lurax
