/*
 * Turns the estimates marked in a list of buildings, objects and estimates into one collective
 * limit or one table. SprawdzWszystkie reads them, works out their traditional and investor values
 * and sets Inwestorski, the side that later marks, indicators and results go by. Zaznacz keeps the
 * marks, from which Skladowe, TworzLimit and WypelnijTabele take their estimates. These read
 * through the Wczytaj hook and drop what they read without saving; ZmienJednostke alone opens an
 * estimate through a manager and writes it back.
 */
#include "estimate/dialogs/limit/KosztZbiorczy.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Tabela.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "core/Prompter.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <set>

namespace lurax {

namespace {

// The same option numbers that TOpcjeLimitu reads and writes for the limit window.
constexpr int kOpcjaZbR = 40, kOpcjaZbM = 41, kOpcjaZbS = 42, kOpcjaZbWartosci = 44;

// Holds the amount rounding level for a scope and gives back the one it found.
class TPoziomZaokraglania {
public:
    // The level is global, so the destructor gives it back on every way out of the scope,
    // exceptions included. Copies are ruled out because each would restore the level again at its
    // own end.
    explicit TPoziomZaokraglania(int poziom) : stary_(PoziomZaokraglania) { SetPoziomZaokraglania(poziom); }
    ~TPoziomZaokraglania() { SetPoziomZaokraglania(stary_); }
    TPoziomZaokraglania(const TPoziomZaokraglania&) = delete;
    TPoziomZaokraglania& operator=(const TPoziomZaokraglania&) = delete;

private:
    int stary_;
};

// The display symbol up to and including the object part.
std::string PrefiksObiektu(const std::string& symbol) {
    // The part lengths count characters without dashes, so the dashes come off before the cut and
    // go back after it. With SymbKos1 = 2 and SymbKos2 = 2 the first four characters remain; a
    // shorter symbol is kept whole.
    const std::string bez = SymbKosBezKresek(symbol);
    return SymbKosZKreskami(bez.substr(0, static_cast<std::size_t>(std::max(0, SymbKos1 + SymbKos2))));
}

// The message of a validation line: what follows its last tab.
std::string TekstBledu(const std::string& linia) {
    // A line without a tab is taken whole, leading spaces are dropped, and a message of nothing
    // but spaces comes back empty.
    const std::size_t t = linia.find_last_of('\t');
    std::string s = t == std::string::npos ? linia : linia.substr(t + 1);
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a);
}

}  // namespace

std::string OdmowaZaznaczenia(const std::string& symbol, bool inwestorski) {
    return "Kosztorys " + symbol + " nie był liczony jako "_cp + (inwestorski ? "inwestorski" : "tradycyjny") + " !";
}

std::string TZbiorczyStan::TekstKwoty(Extended x) { return NumStr0(x) + ",-"; }

void TZbiorczyStan::Dodaj(const std::string& symbol, const std::string& nazwa, int poziom) {
    TWierszZbiorczy w;
    w.Symbol = symbol;
    w.Nazwa = nazwa;
    w.Poziom = poziom;
    Wiersze.push_back(std::move(w));
}

std::unique_ptr<TWermat2> TZbiorczyStan::Czytaj(const TWierszZbiorczy& w) const {
    if (!Wczytaj) throw Exception("Brak dostępu do kosztorysów."_cp);
    return Wczytaj(SymbKosBezKresek(w.Symbol));
}

void TZbiorczyStan::SprawdzKosztorys(int i) {
    TWierszZbiorczy& w = Wiersze[static_cast<std::size_t>(i)];
    // A second check starts from nothing but the row itself and its mark.
    TWierszZbiorczy nowy;
    nowy.Symbol = std::move(w.Symbol);
    nowy.Nazwa = std::move(w.Nazwa);
    nowy.Poziom = w.Poziom;
    nowy.Zaznaczony = w.Zaznaczony;
    nowy.Sprawdzony = true;
    w = std::move(nowy);
    const std::string& symbol = w.Symbol;
    std::unique_ptr<TWermat2> k;
    try {
        k = Czytaj(w);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        w.Blad = true;
        if (BladOtwarcia) BladOtwarcia("Nie można otworzyć kosztorysu: "_cp + symbol);
        return;
    }
    w.PoziomyT = k->PoziomyCenT().SaUstalone();
    w.PoziomyI = k->PoziomyCenI().SaUstalone();
    // Only a side with established price levels is calculated. The traditional one comes first,
    // and its results are copied out at once, because the investor step switches and recalculates
    // the same object.
    if (w.PoziomyT) {
        if (!k->JestT()) k->setOfertowy(true);
        k->Przelicz();
        w.MaT = true;
        w.WartoscT = k->Wartosci().WartoscKosztNetto;
        w.BledyT = k->getPoziomBledow();
    }
    if (w.PoziomyI) {
        k->setTypKosztorysu(TWermat2::kInwestorski);
        k->Przelicz();
        w.MaI = true;
        w.WartoscI = k->Wartosci().WartoscKosztNetto;
        w.BledyI = k->getPoziomBledow();
    }
    w.Jm = k->JednOdnies().SJM();
    if (!w.Jm.empty()) w.Ilosc = k->JednOdnies().Ilosc();
}

// The larger number of estimates with established levels decides the side: 3 traditional against 4
// investor gives investor, and a tie gives traditional. An estimate with both counts on both
// sides.
void TZbiorczyStan::SprawdzWszystkie() {
    int t = 0, inw = 0;
    for (std::size_t i = 0; i < Wiersze.size(); ++i) {
        if (!Wiersze[i].JestKosztorysem()) continue;
        SprawdzKosztorys(static_cast<int>(i));
        t += Wiersze[i].PoziomyT;
        inw += Wiersze[i].PoziomyI;
    }
    Inwestorski = inw > t;
}

// Returns whether the mark of row i itself changed; changes in the rows below it are not reported.
// `odmowa` may be null, and when several rows refuse it holds the last refusal.
bool TZbiorczyStan::Zaznacz(int i, bool znak, std::string* odmowa) {
    TWierszZbiorczy& w = Wiersze[static_cast<std::size_t>(i)];
    const bool byl = w.Zaznaczony;
    if (w.JestKosztorysem()) {
        // An estimate that could not be read has nothing to give, even to a quantity limit.
        if (znak && w.Blad) {
            if (odmowa) *odmowa = "Nie można otworzyć kosztorysu: "_cp + w.Symbol;
            w.Zaznaczony = false;
        } else if (znak && WymagaWartosci() && !Wartosciowy(w)) {
            if (odmowa) *odmowa = OdmowaZaznaczenia(w.Symbol, Inwestorski);
            w.Zaznaczony = false;
        } else {
            w.Zaznaczony = znak;
        }
        return w.Zaznaczony != byl;
    }
    // The rows under a building or object follow it in the list, one level deeper.
    bool ktorys = false;
    for (std::size_t j = static_cast<std::size_t>(i) + 1;
         j < Wiersze.size() && Wiersze[j].Symbol.compare(0, w.Symbol.size(), w.Symbol) == 0; ++j) {
        // Deeper rows are skipped here because the call for their own parent reaches them.
        if (Wiersze[j].Poziom != w.Poziom + 1) continue;
        Zaznacz(static_cast<int>(j), znak, odmowa);
        ktorys |= Wiersze[j].Zaznaczony;
    }
    // A building or object takes the mark if at least one row directly under it did: with two of
    // three estimates refused it is marked, with all three refused it is not.
    w.Zaznaczony = znak && ktorys;
    return w.Zaznaczony != byl;
}

bool TZbiorczyStan::ZaznaczWszystkie() {
    bool zmiana = false;
    // The marks are compared with a snapshot because the call for a parent already marks the rows
    // under it, whose own calls then report no change.
    std::vector<bool> przed(Wiersze.size());
    for (std::size_t i = 0; i < Wiersze.size(); ++i) przed[i] = Wiersze[i].Zaznaczony;
    for (std::size_t i = 0; i < Wiersze.size(); ++i) Zaznacz(static_cast<int>(i), true);
    for (std::size_t i = 0; i < Wiersze.size(); ++i) zmiana |= przed[i] != Wiersze[i].Zaznaczony;
    return zmiana;
}

int TZbiorczyStan::IleZaznaczonych() const {
    return static_cast<int>(std::count_if(
        Wiersze.begin(), Wiersze.end(), [](const TWierszZbiorczy& w) { return w.JestKosztorysem() && w.Zaznaczony; }));
}

std::string TZbiorczyStan::Wartosc(int i, bool inwestorski) const {
    const TWierszZbiorczy& w = Wiersze[static_cast<std::size_t>(i)];
    // Empty text means that this side was not calculated, unlike an amount of zero, which is
    // printed.
    if (inwestorski ? !w.MaI : !w.MaT) return {};
    return TekstKwoty(inwestorski ? w.WartoscI : w.WartoscT);
}

std::string TZbiorczyStan::ZnakBledu(int i, bool inwestorski) const {
    const TWierszZbiorczy& w = Wiersze[static_cast<std::size_t>(i)];
    const std::uint8_t p = inwestorski ? w.BledyI : w.BledyT;
    if (p == 0) return {};
    return p == 1 || p == 3 ? "!" : "!!";
}

std::string TZbiorczyStan::Wskaznik(int i) const {
    const TWierszZbiorczy& w = Wiersze[static_cast<std::size_t>(i)];
    // Worked from the amount itself, never from its rounded text.
    if (w.Jm.empty() || Rowne(w.Ilosc, 0) || !Wartosciowy(w)) return {};
    return TekstKwoty((Inwestorski ? w.WartoscI : w.WartoscT) / w.Ilosc);
}

// Every marked estimate adds its full symbol and its building and object prefixes to the set, so
// the headings above it are listed whether marked or not. With both part lengths 2, "010203" adds
// "01" and "0102". The second pass keeps the order of Wiersze, and the set prevents nothing from
// being found through several estimates.
std::vector<TWermat2::TKosztorysSkladowy> TZbiorczyStan::Skladowe(bool zKosztorysami) const {
    std::set<std::string> klucze;
    const std::size_t b = static_cast<std::size_t>(std::max(0, SymbKos1));
    const std::size_t o = static_cast<std::size_t>(std::max(0, SymbKos1 + SymbKos2));
    for (const TWierszZbiorczy& w : Wiersze) {
        if (!w.JestKosztorysem() || !w.Zaznaczony) continue;
        const std::string s = SymbKosBezKresek(w.Symbol);
        klucze.insert(s);
        klucze.insert(s.substr(0, b));
        klucze.insert(s.substr(0, o));
    }
    std::vector<TWermat2::TKosztorysSkladowy> wynik;
    for (const TWierszZbiorczy& w : Wiersze) {
        if (w.JestKosztorysem() && !zKosztorysami) continue;
        if (klucze.count(SymbKosBezKresek(w.Symbol)) == 0) continue;
        // The printouts put the dashes back when they print the list.
        wynik.push_back({SymbKosBezKresek(w.Symbol) + "|" + w.Nazwa, w.Poziom});
    }
    return wynik;
}

// Switches the kind only when the estimate is on the other side; one already on the right side
// keeps the kind it came with.
void TZbiorczyStan::NaStrone(TWermat2& k) const {
    if (Inwestorski) {
        if (k.JestT()) k.setTypKosztorysu(TWermat2::kInwestorski);
    } else if (!k.JestT()) {
        k.setOfertowy(true);
    }
}

bool TZbiorczyStan::ZmienJednostke(int i, const std::string& jm, Extended ilosc) {
    TWierszZbiorczy& w = Wiersze[static_cast<std::size_t>(i)];
    const std::string kod = Trim(jm);
    // No unit means no quantity. Quantities are compared as FixStr3 texts, so a difference that
    // does not show there counts as no change and the estimate is not opened at all.
    if (kod.empty()) ilosc = 0;
    if (kod == w.Jm && FixStr3(ilosc) == FixStr3(w.Jm.empty() ? 0 : w.Ilosc)) return false;
    const std::string symbol = SymbKosBezKresek(w.Symbol);
    // Never returns: it shows the message and throws, and the code after each call relies on that.
    auto brakDostepu = [&w] {
        OkienkoBlad("Błąd"_cp, "Brak dostępu do pliku "_cp + w.Symbol + "\r" +
                                   "Sprawdź, czy kosztorys ten nie jest właśnie otwarty !"_cp);
        throw EAbort();
    };
    // A copy read without the lock is never written back: the estimate may be changing.
    if (Otwarty && Otwarty(symbol)) brakDostepu();
    TWermatMgr mgr;
    try {
        mgr.Otworz(symbol);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        brakDostepu();
    }
    // Closes the estimate on every way out, also when saving fails. It stands after `mgr` and so
    // runs before the manager is destroyed. Errors are swallowed because an exception leaving a
    // destructor would end the program.
    struct TZwolnij {
        TWermatMgr& m;
        ~TZwolnij() {
            try {
                if (m.JestWermat()) m.ZamknijBezZapisu();
            } catch (...) {}
        }
    } zwolnij{mgr};
    TWermat2& k = mgr.getWermat();
    k.Przelicz();
    k.JednOdnies().setSJM(kod);
    k.JednOdnies().setIlosc(ilosc);
    mgr.Zapisz();
    // The row follows only after the save, so a failed one leaves the old unit in the list.
    w.Jm = kod;
    w.Ilosc = ilosc;
    return true;
}

std::unique_ptr<TWermat2> TZbiorczyStan::TworzLimit(const TParamWydruku& domyslne, IPostepZbiorczy* postep) const {
    auto z = std::make_unique<TWermat2>();
    if (Inwestorski) z->setTypKosztorysu(TWermat2::kInwestorski);
    else z->setOfertowy(true);
    // Comes after setOfertowy so that this kind is the one that stays.
    if (LimitBKZ && !Inwestorski) z->setTypKosztorysu(TWermat2::kTradycyjnyBezKZ);
    z->Zbiorczy = 1;
    z->getKosztorysySkladowe() = Skladowe(true);
    // The defaults replace the whole parameter set, so the four options have to be set after them.
    z->setParamWydruku(domyslne);
    TParamWydruku& p = z->ParamWydruku();
    p.setOpcja(kOpcjaZbR, true);
    p.setOpcja(kOpcjaZbM, true);
    p.setOpcja(kOpcjaZbS, true);
    p.setOpcja(kOpcjaZbWartosci, LimitWartosci);
    if (postep) postep->Etap("Wczytywanie kosztorysów"_cp, IleZaznaczonych());
    for (const TWierszZbiorczy& w : Wiersze) {
        if (!w.JestKosztorysem() || !w.Zaznaczony) continue;
        if (postep) postep->Krok(w.Symbol);
        // Each source estimate is released at the end of its pass, so only one is held beside the
        // collective one. A failed read leaves through the exception, and no partial limit is
        // returned.
        std::unique_ptr<TWermat2> k = Czytaj(w);
        TGrupy& grupy = k->Grupy();
        std::vector<TGrupa*> glowne;
        // Groups count from 1. Only those without a parent group are passed to KopiujGrupe, which
        // puts them at the top level of the collective estimate.
        for (int g = 1; g <= grupy.GetCount(); ++g)
            if (!grupy.Grupa(g)->Nadrzedna()) glowne.push_back(grupy.Grupa(g));
        for (TGrupa* g : glowne) z->Grupy().KopiujGrupe(*g, nullptr, true, true);
        TRusztLista::KopiujRusztowania(*z, *k);
    }
    if (postep) postep->Etap("Przygotowywanie limitu", 0);
    z->Przelicz();
    return z;
}

std::unique_ptr<TWermatTabela> TZbiorczyStan::TworzTabele(std::vector<std::string>& bledy,
                                                          IPostepZbiorczy* postep) const {
    auto t = std::make_unique<TWermatTabela>();
    WypelnijTabele(*t, bledy, postep);
    return t;
}

// Gives only the frame for a table: type, print parameters and the list of buildings and objects.
// No groups are copied and nothing is calculated.
std::unique_ptr<TWermat2> TZbiorczyStan::KosztorysTabeli(const TParamWydruku& domyslne) const {
    auto z = std::make_unique<TWermat2>();
    if (Inwestorski) z->setTypKosztorysu(TWermat2::kInwestorski);
    else z->setOfertowy(true);
    z->Zbiorczy = 1;
    z->getKosztorysySkladowe() = Skladowe(false);
    z->setParamWydruku(domyslne);
    return z;
}

void TZbiorczyStan::WypelnijTabele(TWermatTabela& tabela, std::vector<std::string>& bledy,
                                   IPostepZbiorczy* postep) const {
    TWermatTabela* t = &tabela;
    // Held to the end of the method, so the closing call to Zakoncz still works at this level.
    TPoziomZaokraglania zaokraglanie(5);
    if (postep) postep->Etap("Wczytywanie kosztorysów"_cp, IleZaznaczonych());
    t->Rozpocznij(TabelaRMS, TabelaWsk, !TabelaBezVat);
    std::string poprzedni;
    bool nadrzednyZaznaczony = false;
    int nadrzedny = -1;
    for (std::size_t i = 0; i < Wiersze.size(); ++i) {
        const TWierszZbiorczy& w = Wiersze[i];
        if (!w.JestKosztorysem()) {
            // Remembers the last heading passed, marked or not; this relies on headings standing
            // before their estimates in the list.
            nadrzednyZaznaczony = w.Zaznaczony;
            nadrzedny = static_cast<int>(i);
            continue;
        }
        if (!w.Zaznaczony) continue;
        if (postep) postep->Krok(w.Symbol);
        const std::string prefiks = PrefiksObiektu(w.Symbol);
        // A section opens when the object part differs from that of the previous marked estimate,
        // so objects with no marked estimate leave no trace in the table.
        if (prefiks != poprzedni) {
            poprzedni = prefiks;
            // In this mode an unmarked heading leaves only a gap between the objects, without a
            // title.
            if (Tryb == kZbTabelaWki && !nadrzednyZaznaczony) {
                t->DodajWiersz(TWierszTabeli::kOdstep);
            } else {
                std::string nazwa;
                for (const TWierszZbiorczy& n : Wiersze)
                    if (!n.JestKosztorysem() && n.Symbol == prefiks) nazwa = n.Nazwa;
                // When no heading has exactly this symbol, or its name is empty, the last heading
                // passed lends its name.
                if (nazwa.empty() && nadrzedny >= 0) nazwa = Wiersze[static_cast<std::size_t>(nadrzedny)].Nazwa;
                t->DodajSekcje(prefiks, nazwa);
            }
        }
        std::unique_ptr<TWermat2> k = Czytaj(w);
        // The side is chosen before the calculation, as the totals and errors taken below must
        // belong to it.
        NaStrone(*k);
        k->Przelicz();
        t->DodajKosztorys(*k);
        const TBledy& b = k->getBledy();
        // Errors count from 1. Each line gets the estimate's symbol and a tab in front, so
        // messages from many estimates can share one list.
        for (int e = 1; e <= b.GetCount(); ++e) bledy.push_back(w.Symbol + "\t   " + TekstBledu(b.GetItem(e).Linia));
    }
    t->Zakoncz();
}

}  // namespace lurax
