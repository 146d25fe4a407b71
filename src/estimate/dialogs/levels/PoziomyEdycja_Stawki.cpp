// TPoziomyEdycja: typed rates and bases, amounts, the comparison with the estimate, the
// acceptance and the labour prices that follow a new labour rate.
#include "estimate/dialogs/levels/PoziomyEdycja.h"

#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/WermatMgr.h"

namespace lurax {

namespace {

// Codes whose value is a percentage.
bool Procent(int kod) { return (kod >= ksKz && kod <= ksVAT) || (kod >= ksOdR && kod <= ksOdK); }

// Takes x by value, so ZaokraglijDo rounds a local copy and the caller's number stays as it was.
Extended Zaokraglona(Extended x, Extended krok) {
    ZaokraglijDo(x, krok);
    return x;
}

// Groups are numbered from 1. The walk has no early exit: a callback that has found its answer is
// still called for the remaining groups, so callbacks gather their result in a captured flag.
template <class F>
void KazdaGrupa(TWermat2& k, F&& f) {
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) f(*k.Grupy().Grupa(i));
}

}  // namespace

// nowa must arrive already rounded to krok, as UstawStawke passes it; only the stored value is
// rounded here. A rate kept as Single and widened to Extended is not exactly 0.08, and the
// rounding brings it back onto the step before the comparison.
bool TPoziomyEdycja::PorownajIZmien(Extended stara, Extended nowa, Extended krok) {
    // Compared on the rate's step: 8,0 typed over a stored 8 % is no change.
    return Rozne(Zaokraglona(stara, krok), nowa);
}

void TPoziomyEdycja::UstawStawke(int kod, Extended wartosc) {
    const Extended krok = kod == ksStawkaR ? 0.01L : 0.001L;
    const Extended v = Zaokraglona(Procent(kod) ? wartosc * 0.01L : wartosc, krok);
    TPoziomyCen& p = Biezace();
    TWermatNarzuty& ko = p.NarzutyKo();
    // Read before any case below writes to the set, because RegulaInwestora has to tell a rate
    // that rises from zero from one that was already there.
    const Single koPrzed = ko.getStawka();
    // A rate typed by hand leaves the labour-rate or overhead file behind.
    auto zmien = [&](Extended stara, int slot) {
        // An equal rate stops here, so retyping the same value keeps both the slot's symbol and
        // the stored rate.
        if (!PorownajIZmien(stara, v, krok)) return false;
        UstawSymbol(slot, slot == 1 ? "RO0000" : "NA0000", "");
        return true;
    };
    // The setter comes as a member pointer, so the five per-base cases share one path: compare,
    // drop the symbol of slot 8, write.
    auto odBazy = [&](Single stara, auto ustaw) {
        TWermatNarzuty* od = NarzutyOd();
        if (od && zmien(stara, 8)) (od->*ustaw)(static_cast<Single>(v));
        // Compared by address: the investor rule concerns the indirect-cost set only and must not
        // run when the open per-base set is another one. It runs even when the typed rate equalled
        // the stored one.
        if (od == &ko) RegulaInwestora(koPrzed, true);
    };
    switch (kod) {
        case ksStawkaR:
            if (zmien(p.getStawka(TPoziomyCen::kStawkaR), 1)) p.setStawka(TPoziomyCen::kStawkaR, v);
            break;
        case ksKz:
            if (zmien(p.getStawka(TPoziomyCen::kStawkaKz), 8)) p.setStawka(TPoziomyCen::kStawkaKz, v);
            break;
        case ksKo:
            if (zmien(ko.getStawka(), 8)) ko.setStawka(static_cast<Single>(v));
            // Called whether or not the rate changed, so the investor side gets its permitted
            // bases back after each entry here.
            RegulaInwestora(koPrzed, false);
            break;
        case ksZysk:
            if (zmien(p.NarzutyZysk().getStawka(), 8)) p.NarzutyZysk().setStawka(static_cast<Single>(v));
            break;
        case ksDopR:
            // This rate is read from and written to the T side, whichever side is current.
            if (zmien(Strona(true).getStawka(TPoziomyCen::kStawkaDopR), 8))
                Strona(true).setStawka(TPoziomyCen::kStawkaDopR, v);
            break;
        // This rate, VAT and the three coefficients are written without a comparison and leave the
        // slot symbols alone.
        case ksDopl: p.setStawka(TPoziomyCen::kStawkaDopl, v); break;
        case ksVAT: p.setStawka(TPoziomyCen::kStawkaVAT, v); break;
        case ksWspR:
        case ksWspM:
        // Turns the codes into indexes 1 to 3 for R, M and S, the order in which the window reads
        // them back. It relies on the three codes being consecutive.
        case ksWspS: p.setWsp(kod - ksWspR + 1, v); break;
        case ksOdR:
            // The test is needed here as well as inside odBazy, because the old rate is read
            // through the pointer while the argument is being built.
            if (NarzutyOd()) odBazy(NarzutyOd()->StawkaOdR(), &TWermatNarzuty::setStawkaOdR);
            break;
        case ksOdM:
            if (NarzutyOd()) odBazy(NarzutyOd()->StawkaOdM(), &TWermatNarzuty::setStawkaOdM);
            break;
        case ksOdT:
            if (NarzutyOd()) odBazy(NarzutyOd()->StawkaOdKz(), &TWermatNarzuty::setStawkaOdKz);
            break;
        case ksOdS:
            if (NarzutyOd()) odBazy(NarzutyOd()->StawkaOdS(), &TWermatNarzuty::setStawkaOdS);
            break;
        case ksOdK:
            if (NarzutyOd()) odBazy(NarzutyOd()->StawkaOdKo(), &TWermatNarzuty::setStawkaOdKo);
            break;
        default: break;
    }
}

// Keeps the investor side's indirect costs on bases R and S unless WolnePodstawyI lifts the limit.
// przed is the whole-set rate before the edit and matters only when perBase is false.
void TPoziomyEdycja::RegulaInwestora(Single przed, bool perBase) {
    if (StronaT) return;
    TWermatNarzuty& ko = Biezace().NarzutyKo();
    if (perBase) {
        // Rates of their own on R and S stay as typed; only bases outside R+S go. Moving the
        // set to R+S as a whole would flatten the two rates into one.
        if (WolnePodstawyI) return;
        ko.setStawkaOdM(0), ko.setStawkaOdKz(0), ko.setStawkaOdKo(0);
        return;
    }
    // Without free bases the set goes back to R+S each time. With them it does so only when the
    // rate leaves zero: 0 to 0.65 sets R+S as a starting choice, while 0.60 to 0.65 keeps the
    // bases the user picked.
    if (!WolnePodstawyI || (Rowne(przed, 0) && Rozne(ko.getStawka(), 0))) ko.setOdCzego(kOdR | kOdS);
}

// On the investor side without free bases the ko argument is ignored, so the choice cannot get
// round the R+S rule; the profit and surcharge bases are taken on both sides.
void TPoziomyEdycja::UstawPodstawy(TOdCzego ko, TOdCzego zysk, TOdCzego dopl) {
    TPoziomyCen& p = Biezace();
    if (StronaT || WolnePodstawyI) p.NarzutyKo().setOdCzego(ko);
    p.NarzutyZysk().setOdCzego(zysk);
    p.setOdCzegoDopl(3, dopl);
}

// Switching the exemption on clears the rate. Switching it off does not bring the earlier rate
// back; it stays 0 until one is entered.
void TPoziomyEdycja::PrzelaczVAT() {
    TPoziomyCen& p = Biezace();
    p.VATzwolniony = !p.VATzwolniony;
    if (p.VATzwolniony) p.setStawka(TPoziomyCen::kStawkaVAT, 0);
}

// A description that reads the same as the standard label is stored as empty, meaning no text of
// its own. The comparison is on the decoded text, while the coded form is what gets stored.
void TPoziomyEdycja::UstawOpisDoplaty(const std::string& opis, const std::string& etykieta) {
    Biezace().OpisDoplaty = ZKoduWewn2(opis) == etykieta ? std::string() : opis;
}

// Replaces the rates per base with the R rate, passed for the bases now in use, or for R alone
// when there are none. With R at 0.65 and S at 0.60, it is 0.65 that is passed on.
void TPoziomyEdycja::AnulujZroznicowanie() {
    TWermatNarzuty* od = NarzutyOd();
    if (!od) return;
    TWermatNarzuty& n = *od;
    // Rate and bases are both copied out before UstawStawki writes to the same set.
    const Single r = n.StawkaOdR();
    const TOdCzego bazy = n.getOdCzego();
    n.UstawStawki(bazy ? bazy : static_cast<TOdCzego>(kOdR), r);
}

std::string TPoziomyEdycja::EtykietaKo() const {
    return "Koszty pośrednie "_cp + OpisOdCzego(Biezace().NarzutyKo().getOdCzego(), false);
}

std::string TPoziomyEdycja::EtykietaZysk() const {
    return "Zysk " + OpisOdCzego(Biezace().NarzutyZysk().getOdCzego(), false);
}

std::string TPoziomyEdycja::EtykietaDopl() const {
    const Extended s = Biezace().getStawka(TPoziomyCen::kStawkaDopl);
    // The sign picks the word: zero gives the neutral label, 0.05 a surcharge, -0.05 a discount.
    const std::string poczatek = Rowne(s, 0) ? "Dopłata / opust "_cp : s > 0 ? "Dopłata "_cp : "Opust ";
    return poczatek + OpisOdCzego(Biezace().getOdCzegoDopl(3), false);
}

// The result is the kind TRoznicowanie is built with: 2 for the investor side whatever the
// estimate's type, 1 for the T side of the two offer types, 0 for the T side of other types.
int TPoziomyEdycja::RodzajRoznicowania() const {
    const std::uint8_t typ = Kopia().getTypKosztorysu();
    if (StronaT && (typ == TWermat2::kOfertowy || typ == TWermat2::kOfertowyBezKZ)) return 1;
    return StronaT ? 0 : 2;
}

// Tells whether any group or item departs from the levels. An open lump sum is judged by the
// groups' own amounts, otherwise the change marks of the overhead sets decide. Defaults have no
// groups to look at.
bool TPoziomyEdycja::RoznicowanieAktywne(bool zysk) const {
    if (TrybDomyslny()) return false;
    TWermat2& k = Kopia();
    bool aktywne = false;
    if (zysk ? KwotaZyskuOtwarta : KwotaKosztowOtwarta) {
        KazdaGrupa(k, [&](TGrupa& g) {
            // Amounts are kept on top-level groups, so a group that has a parent is passed over.
            if (!g.Nadrzedna() && Rozne(zysk ? g.KwZyskuWlasna() : g.KwKosztWlasna(), 0)) aktywne = true;
        });
        return aktywne;
    }
    const int rodzaj = RodzajRoznicowania();
    // The set numbers must agree with TRoznicowanie::Zbior: 0 investor, 1 offer indirect costs, 2
    // offer profit. On the investor side both questions look at set 0.
    const int zbior = rodzaj == 2 ? 0 : zysk ? 2 : 1;
    KazdaGrupa(k, [&](TGrupa& g) {
        if (g.getNarzuty(zbior).Zmienione()) aktywne = true;
        // Kind 0 is differentiated by group only, so its items are not searched; for the other
        // kinds the search stops at the first marked item.
        for (int i = 1; rodzaj != 0 && !aktywne && i <= g.Pozycje().GetCount(); ++i)
            if (g.Pozycje().GetItem(i)->getNarzuty(zbior).Zmienione()) aktywne = true;
    });
    return aktywne;
}

// Returns false only when the user refuses, and then neither the levels' amount nor the groups'
// amounts have been touched.
bool TPoziomyEdycja::UstawKwote(bool zysk, Extended kwota) {
    // The field is taken in whenever the keyboard leaves it, and the window's opening passes
    // through both lump sums: a sum left as it was zeroes nothing and asks nothing.
    if (!Rozne(kwota, zysk ? Biezace().KwotaZysku : Biezace().KwotaKosztow)) return true;
    TGrupy& g = Kopia().Grupy();
    const Extended suma = zysk ? g.SumaKwotZysku() : g.SumaKwotKosztow();
    // Group amounts adding up to the typed sum may stay. With groups totalling 1000, typing 1000
    // is taken silently, while 1200 would contradict them and asks before zeroing. When the groups
    // total zero there is nothing to lose and no question.
    if (Rozne(suma, 0) && Rozne(kwota, suma)) {
        const std::string tekst = "Zmiana ta spowoduje wyzerowanie wszystkich ustawień "_cp +
                                  (zysk ? "zysku" : "kosztów"_cp) +
                                  " indywidualnych dla grup, czy na pewno zmienić?"_cp;
        if (!OkienkoTakNie("Na pewno?", tekst)) return false;
        if (zysk) g.ZerujKwotyZysku();
        else g.ZerujKwotyKosztow();
    }
    (zysk ? Biezace().KwotaZysku : Biezace().KwotaKosztow) = kwota;
    return true;
}

// ---- Comparison and acceptance.

bool TPoziomyEdycja::SaZmiany(bool t, bool i) {
    auto rozne = [&](bool strona) {
        TPoziomyCen& p = Strona(strona);
        // The yardstick is the stored defaults in the default mode, otherwise the estimate's
        // levels of the same side.
        const TPoziomyCen& wzor = TrybDomyslny() ? Domyslne(strona)
                                  : strona       ? Kosztorys().PoziomyCenT()
                                                 : Kosztorys().PoziomyCenI();
        // Writes the change marks into the working levels, so this question has a side effect that
        // PowodPytania and AktualizujCenySrodkow depend on.
        p.OznaczRoznice(wzor);
        return p.getZmienione(8);
    };
    // Both sides are marked before the answer: the acceptance reads the change flags.
    const bool zmT = t && rozne(true);
    const bool zmI = i && rozne(false);
    bool grupy = false;
    // Edits made in groups do not show in the levels, so a group with fPoliczona unset counts as a
    // change too.
    if (!TrybDomyslny()) KazdaGrupa(Kopia(), [&](TGrupa& g) { grupy = grupy || !g.fPoliczona; });
    return grupy || zmT || zmI;
}

// True while the estimate still carries the levels of its ATH file: not yet set, on the side the
// estimate itself is of, and not a bill of quantities. The acceptance sets kUstalone, after which
// this is false.
bool TPoziomyEdycja::PoziomyZPliku() const {
    if (TrybDomyslny()) return false;
    const TWermat2& k = Kopia();
    return k.getFlagi(TWermat2::kFlagaATH) && !Biezace().getStan(TPoziomyCen::kUstalone) && StronaT == k.JestT() &&
           !k.getTrybPrzedmiar();
}

// Overwrites the marks left by SaZmiany, so it has to run after that call and before PowodPytania
// reads them.
void TPoziomyEdycja::OznaczZmianyWzgledemPliku() {
    // The estimate's levels with the lists the file named (none): its rates stay the
    // estimate's, so a labour rate or purchase-cost rate is a change only when edited.
    std::unique_ptr<TPoziomyCen> plik = Kosztorys().getPoziomyCen().CreateKopia(nullptr);
    // The symbols are blanked on a copy, so the estimate keeps its own. A list chosen in the
    // window then differs from the blank.
    for (int n : {7, 10, 11, 13, 14, 15}) plik->setSymbol(n, "");
    Biezace().OznaczRoznice(*plik);
}

// Reads marks left by the last OznaczRoznice call, so it is meaningful only after SaZmiany. Apart
// from those marks, levels being entered, never set before, or of the other side are reason enough
// to ask.
bool TPoziomyEdycja::PowodPytania() {
    const TPoziomyCen& p = Biezace();
    return WprowadzaniePoziomow || !p.getStan(TPoziomyCen::kBylyUstalone) || StronaT != Kosztorys().JestT() ||
           p.getZmienione(5) || p.getZmienione(3) || p.getZmienione(4);
}

// Takes over both sides, not just the one shown. Without a settings file the new defaults are
// changed in memory only; no undo copy or recalculation is involved.
TWynikAkceptacji TPoziomyEdycja::AkceptujDomyslne(TMyIniFile* ustawienia) {
    Domyslne(true).Assign(Strona(true));
    Domyslne(false).Assign(Strona(false));
    if (ustawienia) {
        Domyslne(true).ZapiszDomyslne(*ustawienia);
        Domyslne(false).ZapiszDomyslne(*ustawienia);
        ustawienia->Save();
    }
    return TWynikAkceptacji::Zamknij;
}

// Runs in a fixed order: refuse missing levels, mark changes, ask, store an undo copy, write the
// working copy back, set the estimate's states, then prices and recalculation. Pozostaje is
// returned only before the write-back, and a failure after the undo copy is undone and rethrown.
TWynikAkceptacji TPoziomyEdycja::Akceptuj(TMyIniFile* ustawienia, const std::function<bool(bool, bool)>& otworzCeny,
                                          const std::function<void(TWermat2&)>& przypiszCenniki) {
    // A bill of quantities carries no prices, so missing levels do not hold it up.
    if (!StronaPrzedmiaru)
        for (int slot = 1; slot <= kSloty; ++slot)
            if (Brak(slot)) {
                OkienkoBlad("Błędy w poziomach cen !"_cp, "Popraw najpierw\rwszystkie brakujące poziomy"_cp);
                return TWynikAkceptacji::Pozostaje;
            }
    if (TrybDomyslny()) return AkceptujDomyslne(ustawienia);
    bool pytanie = false;
    if (!StronaPrzedmiaru) {
        TPoziomyCen& p = Biezace();
        // A lump sum whose field is closed is not in force, so its amount and the groups' shares
        // are cleared. This comes before SaZmiany so that the clearing is part of what is
        // compared.
        if (!KwotaKosztowOtwarta) p.KwotaKosztow = 0, Kopia().Grupy().ZerujKwotyKosztow();
        if (!KwotaZyskuOtwarta) p.KwotaZysku = 0, Kopia().Grupy().ZerujKwotyZysku();
        if (SaZmiany(StronaT, !StronaT)) Kopia().Changed(nullptr, 4, 510);
        if (PoziomyZPliku()) OznaczZmianyWzgledemPliku();
        pytanie = PowodPytania();
        if (pytanie && !OkienkoTakNie("Zmiana poziomów cen"_cp, "Czy akceptujesz podane poziomy cen ?"_cp))
            return TWynikAkceptacji::Pozostaje;
    }
    // Read before the write-back marks the levels set and not converted. A file's levels count
    // as set even where an earlier version stored them unset: its prices are the file's.
    const bool nigdyUstalone = !Biezace().getStan(TPoziomyCen::kBylyUstalone) && !PoziomyZPliku();
    const bool poKonwersjiDOS = Biezace().getStan(TPoziomyCen::kKonwersjaDOS);
    // Stored before the write-back, so that the undo has the estimate as it was to return to.
    mgr_->DodajKopie("Zmiana poziomów cen"_cp);
    bool zapisana = false;
    try {
        mgr_->ZatwierdzWermatTymczasowy();
        // Set only once the write-back has returned: if that call itself throws, the catch block
        // takes the plain undo instead of CofnijAkceptacje.
        zapisana = zapisana_ = true;
        TWermat2& k = Kosztorys();
        k.setTrybPrzedmiar(StronaPrzedmiaru);
        if (!StronaPrzedmiaru) {
            if (StronaT != k.JestT()) k.setOfertowy(StronaT);
            TPoziomyCen& p = k.getPoziomyCen();
            p.setStan(TPoziomyCen::kBylyUstalone, true);
            p.setStan(TPoziomyCen::kUstalone, true);
            p.setStan(TPoziomyCen::kKonwersjaDOS, false);
            k.setFlagi(TWermat2::kFlagaKonwZDOSa, false);
        }
        k.setFlagi(TWermat2::kFlagaPokazPC, false);
        k.setTrybPrzegladania(false);
        if (StronaPrzedmiaru) {
            mgr_->Przelicz();
            return TWynikAkceptacji::Zamknij;
        }
        if (przypiszCenniki) przypiszCenniki(k);
        // The prices step is offered only after a confirmed question and only when there are
        // items. When otworzCeny returns true, the price update and recalculation below are
        // skipped; when it returns false they run here.
        if (pytanie && !k.BrakPozycji() && otworzCeny && otworzCeny(nigdyUstalone, poKonwersjiDOS))
            return TWynikAkceptacji::CenyOtwarte;
        AktualizujCenySrodkow();
        mgr_->Przelicz();
        return TWynikAkceptacji::Zamknij;
    } catch (...) {
        // Written back, the working copy is the estimate: it comes back with the edits.
        if (zapisana) CofnijAkceptacje();
        else mgr_->Cofnij();
        throw;
    }
}

void TPoziomyEdycja::CofnijAkceptacje() {
    // The levels are the working copy's again whichever way this ends; when the undo fails
    // that is the estimate as it was before the acceptance, and the edits are lost.
    zapisana_ = false;
    mgr_->CofnijDoTymczasowego();
    TWermat2& k = Kosztorys();
    TWermat2& c = Kopia();
    // What the acceptance set on the copy besides the user's edits.
    if (c.JestT() != k.JestT()) c.setOfertowy(k.JestT());
    // From here the estimate's own states are copied over those on the working copy, so a second
    // acceptance starts from the same facts as the first. With kBylyUstalone left set,
    // PowodPytania could miss a reason to ask.
    c.setTrybPrzedmiar(k.getTrybPrzedmiar());
    for (bool t : {true, false}) {
        TPoziomyCen& p = t ? c.PoziomyCenT() : c.PoziomyCenI();
        const TPoziomyCen& z = t ? k.PoziomyCenT() : k.PoziomyCenI();
        for (int bit : {TPoziomyCen::kBylyUstalone, TPoziomyCen::kUstalone, TPoziomyCen::kKonwersjaDOS})
            p.setStan(bit, z.getStan(bit));
    }
    for (int flaga : {TWermat2::kFlagaKonwZDOSa, TWermat2::kFlagaPokazPC}) c.setFlagi(flaga, k.getFlagi(flaga));
    c.setTrybPrzegladania(k.TrybPrzegladania());
}

// Carries a changed labour rate, and on the investor side a changed purchase-cost rate, into the
// resource prices. It relies on the marks made before the write-back and leaves the prices alone
// when neither is set.
void TPoziomyEdycja::AktualizujCenySrodkow() {
    const TPoziomyCen& zm = Biezace();
    const bool r = zm.getZmienione(2), kz = !StronaT && zm.getZmienione(6);
    if (!r && !kz) return;
    TWermat2& k = Kosztorys();
    const TPoziomyCen& p = k.getPoziomyCen();
    const Extended stawkaR = p.getStawka(TPoziomyCen::kStawkaR), stawkaKz = p.getStawka(TPoziomyCen::kStawkaKz);
    TWermatUpdate zmiana(k);
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        TSrodek& s = *k.Srodki().Srodek(i);
        // The high bit is masked off so that a type carrying it still matches the plain type
        // constants.
        const int typ = s.Typ() & 0x7F;
        if (StronaT) {
            // The type test sits in the loop condition, so resources other than labour make no
            // pass at all. Frozen prices keep their value.
            for (int j = 1; typ == kTypRobocizna && j <= s.CenyT().GetCount(); ++j)
                if (!s.CenyT().GetItem(j)->Zamrozona()) s.CenyT().GetItem(j)->setCena(stawkaR);
            continue;
        }
        for (int j = 1; j <= s.CenyI().GetCount(); ++j) {
            TSrCenaI& c = *s.CenyI().GetItem(j);
            if (c.Zamrozona()) continue;
            // Labour takes the rate as its price before purchase costs. Material keeps its price
            // and gets only the new purchase-cost rate; other types are left as they are.
            if (typ == kTypRobocizna) c.setCenaBezKZ(stawkaR);
            else if (typ == kTypMaterial) c.setStawka(stawkaKz);
        }
    }
}

}  // namespace lurax
