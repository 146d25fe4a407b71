// TRoznicowanie: rows, cells and edits of the per-group differentiation of overheads.
#include "estimate/dialogs/levels/PoziomyRoznic.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"

#include <utility>

namespace lurax {

// Kind 0 and the amount subjects start with groups only. The levels' amounts are remembered as
// they are at opening, because Zamknij falls back on them.
TRoznicowanie::TRoznicowanie(TUchwytKosztorysu kopia, int rodzaj, int temat)
    : k_(std::move(kopia)), rodzaj_(rodzaj), temat_(temat), grupyTylko_(rodzaj == 0 || temat >= 3) {
    // The letters define the grid: column 2 shows the first one, so in "RMTS" column 4 is T.
    // Wartosc, UstawWartosc and Podpowiedz all index this string with the column less 2, and
    // amount subjects leave it empty.
    switch (temat) {
        case 0: kolumny_ = "RS"; break;
        case 1: kolumny_ = "RMTS"; break;
        case 2: kolumny_ = "RMTSK"; break;
        default: break;
    }
    const TPoziomyCen& p = k_->getPoziomyCen();
    kwotaKosztow_ = p.KwotaKosztow;
    kwotaZysku_ = p.KwotaZysku;
}

std::string TRoznicowanie::Tytul() const {
    static const char* const rodzaje[3] = {"Kosztorys tradycyjny: ", "Kosztorys ofertowy: ", "Kosztorys inwestorski: "};
    // A kind outside 0 to 2 takes the first title instead of reading past the array.
    std::string s = std::string(rodzaje[rodzaj_ < 0 || rodzaj_ > 2 ? 0 : rodzaj_]) + k_->getSymbol();
    switch (temat_) {
        case 0:
        case 1: return s + "  - Różnicowanie kosztów pośrednich"_cp;
        case 2: return s + "  - Różnicowanie zysku"_cp;
        case 3:
        case 4: return s + "  - Kwotowe różnicowanie kosztów pośrednich"_cp;
        default: return s + "  - Kwotowe różnicowanie zysku"_cp;
    }
}

// Gives the levels' set that the subject's groups and items inherit from, which is why
// TekstPrzywroc describes this one.
TWermatNarzuty& TRoznicowanie::NarzutyPoziomow() const {
    if (temat_ == 0) return k_->PoziomyCenI().NarzutyKo();
    return temat_ == 2 ? k_->PoziomyCenT().NarzutyZysk() : k_->PoziomyCenT().NarzutyKo();
}

std::string TRoznicowanie::TekstPrzywroc() const {
    const TWermatNarzuty& n = NarzutyPoziomow();
    return (n.StawkiRozne() ? "Przywróć stawki: "_cp : "Przywróć domyślną stawkę: "_cp) + n.Opis();
}

// With groups three levels deep the width is 21 * 3 + 33 = 96.
int TRoznicowanie::SzerokoscLP() const { return 21 * k_->Grupy().MaxPoziom() + 33; }

// Picks which overhead set of a group or item the subject edits;
// TPoziomyEdycja::RoznicowanieAktywne looks for changes under the same numbers.
int TRoznicowanie::Zbior() const { return temat_ == 0 ? 0 : temat_ == 2 ? 2 : 1; }

TWermatNarzuty& TRoznicowanie::Narzuty(const TWierszRoznic& w) const {
    return w.Pozycja ? w.Pozycja->getNarzuty(Zbior()) : w.Grupa->getNarzuty(Zbior());
}

void TRoznicowanie::Wypelnij() { Wypelnij(*k_); }

// Const because reading the rows may have to refill them, hence the mutable members. The structure
// count is recorded with the rows, and the rows only borrow pointers to groups and items.
void TRoznicowanie::Wypelnij(TWermat2& k) const {
    wiersze_.clear();
    struktura_ = k.LicznikStruktury();
    TGrupy& g = k.Grupy();
    for (int i = 1; i <= g.GetCount(); ++i) {
        TGrupa* grupa = g.Grupa(i);
        // Amounts belong to the top-level groups only.
        if (TrybKwot() && grupa->Nadrzedna()) continue;
        wiersze_.push_back({grupa, nullptr});
        // An item row keeps its group as well, so the test for an item is Pozycja, not Grupa.
        for (int j = 1; !grupyTylko_ && j <= grupa->Pozycje().GetCount(); ++j)
            wiersze_.push_back({grupa, grupa->Pozycje().GetItem(j)});
    }
}

const std::vector<TWierszRoznic>& TRoznicowanie::Wiersze() const {
    TWermat2& k = *k_;
    // A differing count means the stored pointers may belong to groups that are gone. The refill
    // replaces the vector's contents, so a row obtained earlier must not be kept across a later
    // call.
    if (k.LicznikStruktury() != struktura_) Wypelnij(k);
    return wiersze_;
}

// Rows count from 0 here, unlike the engine's groups and items, which count from 1.
const TWierszRoznic* TRoznicowanie::Wiersz(int wiersz) const {
    const std::vector<TWierszRoznic>& w = Wiersze();
    return wiersz < 0 || wiersz >= static_cast<int>(w.size()) ? nullptr : &w[static_cast<std::size_t>(wiersz)];
}

void TRoznicowanie::PrzelaczGrupy() {
    // Kind 0 and the amounts have no item rows to show, so the switch does nothing there.
    if (rodzaj_ == 0 || TrybKwot()) return;
    grupyTylko_ = !grupyTylko_;
    Wypelnij();
}

// In the amounts mode only column 2 of a group row has a value. Anything outside the rows or rate
// columns gives an empty text.
std::string TRoznicowanie::Wartosc(int kol, int wiersz) const {
    const TWierszRoznic* r = Wiersz(wiersz);
    if (!r) return {};
    const TWierszRoznic& w = *r;
    if (TrybKwot()) {
        if (kol != 2 || w.Pozycja) return {};
        return FixStr(2, temat_ == 5 ? w.Grupa->getKwZysku() : w.Grupa->getKwKoszt());
    }
    const int i = kol - 2;
    if (i < 0 || i >= static_cast<int>(kolumny_.size())) return {};
    const TWermatNarzuty& n = Narzuty(w);
    Single s = 0;
    switch (kolumny_[i]) {
        case 'R': s = n.StawkaOdR(); break;
        case 'M': s = n.StawkaOdM(); break;
        case 'T': s = n.StawkaOdKz(); break;
        case 'S': s = n.StawkaOdS(); break;
        default: s = n.StawkaOdKo(); break;
    }
    // Stored fractions are shown as percent with one decimal: 0.657 appears as 65,7.
    return FixStr(1, s * 100.0L);
}

std::string TRoznicowanie::Komorka(int kol, int wiersz) const {
    const TWierszRoznic* r = Wiersz(wiersz);
    if (!r) return {};
    const TWierszRoznic& w = *r;
    if (kol == 0) return w.Pozycja ? std::to_string(w.Pozycja->Numer()) : " " + w.Grupa->getSymbolPelny();
    if (kol == 1) return ZKoduWewn2(UsunZnacznikBraku(w.Pozycja ? w.Pozycja->getNazwa() : w.Grupa->getNazwa()));
    return Wartosc(kol, wiersz);
}

// The inverse of Wartosc: 65.7 typed into a rate column is stored as 0.657, while an amount is
// stored as typed. Cells that Wartosc leaves empty are ignored without a message.
void TRoznicowanie::UstawWartosc(int kol, int wiersz, Extended wartosc) {
    const TWierszRoznic* r = Wiersz(wiersz);
    if (!r) return;
    const TWierszRoznic& w = *r;
    if (TrybKwot()) {
        if (kol != 2 || w.Pozycja) return;
        if (temat_ == 5) w.Grupa->setKwZysku(wartosc);
        else w.Grupa->setKwKoszt(wartosc);
        return;
    }
    const int i = kol - 2;
    if (i < 0 || i >= static_cast<int>(kolumny_.size())) return;
    TWermatNarzuty& n = Narzuty(w);
    const auto s = static_cast<Single>(wartosc / 100);
    switch (kolumny_[i]) {
        case 'R': n.setStawkaOdR(s); break;
        case 'M': n.setStawkaOdM(s); break;
        case 'T': n.setStawkaOdKz(s); break;
        case 'S': n.setStawkaOdS(s); break;
        default: n.setStawkaOdKo(s); break;
    }
}

std::string TRoznicowanie::Podpowiedz(int kol) const {
    if (TrybKwot())
        return temat_ == 5 ? "Wprowadź wartość zysku dla tej grupy"_cp
                           : "Wprowadź wartość kosztów pośrednich dla tej grupy"_cp;
    const int i = kol - 2;
    if (i < 0 || i >= static_cast<int>(kolumny_.size())) return {};
    switch (kolumny_[i]) {
        case 'K': return "Podaj stawkę dla kosztów pośrednich"_cp;
        case 'M': return "Podaj stawkę dla materiału"_cp;
        case 'R': return "Podaj stawkę dla robocizny"_cp;
        case 'S': return "Podaj stawkę dla sprzętu"_cp;
        // The remaining letter is T, the purchase costs, matching StawkaOdKz in Wartosc.
        default: return "Podaj stawkę dla kosztów zakupu"_cp;
    }
}

// Clears the change marks in the subject's set only, so restoring profit leaves the indirect costs
// differentiated. Amounts have no such marks and are not restored here.
void TRoznicowanie::Przywroc() {
    if (TrybKwot()) return;
    TGrupy& g = k_->Grupy();
    // Hidden items too: the restore is of the whole estimate, not of the rows shown.
    for (int i = 1; i <= g.GetCount(); ++i) {
        TGrupa* grupa = g.Grupa(i);
        grupa->getNarzuty(Zbior()).KasujZmienione();
        for (int j = 1; j <= grupa->Pozycje().GetCount(); ++j)
            grupa->Pozycje().GetItem(j)->getNarzuty(Zbior()).KasujZmienione();
    }
}

// Carries the groups' amounts back to the levels. Groups of 200, 300 and 100 give 600. When they
// total zero, the amount held at opening is put back, so closing without any group amounts does
// not wipe the lump sum.
void TRoznicowanie::Zamknij() {
    if (!TrybKwot()) return;
    TPoziomyCen& p = k_->getPoziomyCen();
    if (temat_ == 5) {
        const Extended suma = k_->Grupy().SumaKwotZysku();
        p.KwotaZysku = Rowne(suma, 0) ? kwotaZysku_ : suma;
    } else {
        const Extended suma = k_->Grupy().SumaKwotKosztow();
        p.KwotaKosztow = Rowne(suma, 0) ? kwotaKosztow_ : suma;
    }
}

}  // namespace lurax
