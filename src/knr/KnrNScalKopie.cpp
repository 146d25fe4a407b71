// Copies of composite-element content.
#include "knr/KnrNScalKopie.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "knr/KnrNScalPoziom.h"

#include <set>

namespace lurax {

namespace {

// Turns an element's or a norm's content into a queue of deletes and writes, and applies that
// queue in one go. A copy reads its source, queues the removal of rows that depend on the
// destination key, then queues the source rows under numbers worked out by Przekluczuj; the store
// changes only when Wykonaj runs. Reads made while a change is being collected therefore still
// show the old tables. The copies without a change argument build and apply their own, while those
// with one leave applying to the caller, as ZastosujModyfikacje does. Renumbering uses the same
// queue; the cycle check only reads.
const char* const kTabele[] = {"NORS", "NORSM", "NORSN", "NORSB"};

// The form in which a header stores its reference in SYMB. The symbol is padded to 17 characters
// for the conversion and loses its trailing blanks afterwards.
std::string SymbOdwolania(const std::string& symbol) { return TrimRight(SymbNormyBezKresek(PadRight(symbol, 17))); }

// Only LP1 decides: a row with a blank first number is the element's header, every other row
// belongs to an item.
bool Glowka(const TWierszNS& w) { return Trim(Pole(w, "LP1")).empty(); }

}  // namespace

// Counts up to the first blank number, so levels must be filled from the left: "2", blank, "5" has
// depth 1, not 2.
int TKluczNS::Glebokosc() const {
    if (Trim(LP1).empty()) return 0;
    if (Trim(LP2).empty()) return 1;
    if (Trim(LP3).empty()) return 2;
    return 3;
}

// The numbers are trimmed here so that later comparisons do not depend on how a table pads them.
TKluczNS KluczWiersza(const TWierszNS& w) {
    return {SymbolNScal(Pole(w, "SYMBOL")), Trim(Pole(w, "LP1")), Trim(Pole(w, "LP2")), Trim(Pole(w, "LP3"))};
}

// Gives a new row with the key columns alone. Callers add the content columns they want, and a
// column they leave out reads as empty through Pole.
TWierszNS WierszKlucza(const TKluczNS& k) {
    return {{"SYMBOL", KluczNScal(k.Symbol)}, {"LP1", Trim(k.LP1)}, {"LP2", Trim(k.LP2)}, {"LP3", Trim(k.LP3)}};
}

// Blank numbers in the key match anything. For key 2, row 2/1 depends on it, row 3/1 does not, and
// row 2 itself counts only in "NORSM". For a key without numbers, all the item rows depend on it
// but the header does not, again except in "NORSM".
bool Zalezny(const std::string& tabela, const TWierszNS& w, const TKluczNS& k) {
    if (TrimRight(Pole(w, "SYMBOL")) != KluczNScal(k.Symbol)) return false;
    bool dokladnie = true;
    for (int n = 1; n <= 3; ++n) {
        const std::string dany = Trim(k.LP(n)), jest = Trim(Pole(w, "LP" + std::to_string(n)));
        if (!dany.empty() && dany != jest) return false;
        // A number below the level the key gives means the row lies under the key, not at it.
        if (dany.empty() && !jest.empty()) dokladnie = false;
    }
    return tabela == "NORSM" || !dokladnie;
}

// Shifts the source numbers right by the depth of the destination. Under key 2, source 3/1 becomes
// 2/3/1 and 3/1/4 has no room; under 2/5, source 3 becomes 2/5/3 and 3/1 has no room. A source row
// without numbers lands on the destination key itself, which is how an element's own name and
// inputs become those of the item.
std::optional<TKluczNS> Przekluczuj(const TWierszNS& zrodlo, const TKluczNS& cel) {
    const std::string s1 = Trim(Pole(zrodlo, "LP1")), s2 = Trim(Pole(zrodlo, "LP2")), s3 = Trim(Pole(zrodlo, "LP3"));
    TKluczNS k{cel.Symbol, {}, {}, {}};
    switch (cel.Glebokosc()) {
        case 0: k.LP1 = s1, k.LP2 = s2, k.LP3 = s3; return k;
        case 1:
            if (!s3.empty()) return std::nullopt;
            k.LP1 = Trim(cel.LP1), k.LP2 = s1, k.LP3 = s2;
            return k;
        case 2:
            // Testing the second number is enough, because a third one is given only below a
            // second.
            if (!s2.empty()) return std::nullopt;
            k.LP1 = Trim(cel.LP1), k.LP2 = Trim(cel.LP2), k.LP3 = s1;
            return k;
        default: return std::nullopt;
    }
}

// ---- one change

void TZmianaNS::Usun(const std::string& tabela, const TWierszNS& w) {
    // Steps of one copy may name a row twice; it goes once.
    for (const TOp& op : ops_)
        if (op.Usun && op.Tabela == tabela && TenSamKlucz(tabela, op.Wiersz, w)) return;
    // The row is stored with all its columns, not just the key, because Cofnij writes it back from
    // here.
    ops_.push_back({true, tabela, w, std::nullopt});
}

// `stary` is copied, so the pointer has to be valid only during the call. Without it Cofnij takes
// the row for a new one and deletes it, so a write over an existing row needs either `stary` or an
// earlier Usun of that row in the same change.
void TZmianaNS::Zapisz(const std::string& tabela, const TWierszNS& w, const TWierszNS* stary) {
    ops_.push_back({false, tabela, w, stary ? std::optional(*stary) : std::nullopt});
}

void TZmianaNS::Wykonaj() {
    // Counts finished operations only: the one that threw is not included and so is not reversed.
    std::size_t wykonane = 0;
    try {
        for (; wykonane < ops_.size(); ++wykonane) {
            const TOp& op = ops_[wykonane];
            if (op.Usun) m_.Usun(op.Tabela, op.Wiersz);
            else m_.Zapisz(op.Tabela, op.Wiersz);
        }
    } catch (...) {
        Cofnij(wykonane);
        throw;
    }
    // Reached only on success, so the object can then collect another change. After a failure the
    // list stays as it was.
    ops_.clear();
}

// Reverses the first `ile` operations. With delete A, write A' under the same key and a failure on
// the third step, `ile` is 2: A' is deleted first, then A is written back.
void TZmianaNS::Cofnij(std::size_t ile) {
    // Backwards, so a row deleted and then written anew under its key comes back as it was.
    while (ile-- > 0) {
        const TOp& op = ops_[ile];
        // Each step has its own try, so one that cannot be reversed does not keep the earlier ones
        // from being reversed.
        try {
            if (op.Usun) m_.Zapisz(op.Tabela, op.Wiersz);
            else if (op.Stary) m_.Zapisz(op.Tabela, *op.Stary);
            else m_.Usun(op.Tabela, op.Wiersz);
        } catch (...) {
            // The failure that started the undo is the one the user hears of.
        }
    }
}

// ---- copies

std::vector<TWierszNS> TKopieNScal::Wiersze(const std::string& tabela, const std::string& symbol) {
    return m_.Wiersze(tabela, KluczNScal(symbol));
}

std::vector<TWierszNS> TKopieNScal::Podrzedne(const std::string& tabela, const TKluczNS& k) {
    std::vector<TWierszNS> w;
    // Wiersze returns a temporary list of its own, so matching rows can be moved out of it instead
    // of copied.
    for (TWierszNS& r : Wiersze(tabela, k.Symbol))
        if (Zalezny(tabela, r, k)) w.push_back(std::move(r));
    return w;
}

// Looks for rows in the store, not in `z`, so rows queued for writing earlier in the same change
// are not found.
void TKopieNScal::UsunPodrzedne(TZmianaNS& z, const std::string& tabela, const TKluczNS& k) {
    for (const TWierszNS& w : Podrzedne(tabela, k)) z.Usun(tabela, w);
}

// When the inner copy returns false or throws, the change is dropped unapplied and the tables keep
// their content.
bool TKopieNScal::KopiujNorme(const std::string& norma, const TKluczNS& k, const std::string& jmPozycji) {
    TZmianaNS z(m_);
    if (!KopiujNorme(z, norma, k, jmPozycji)) return false;
    z.Wykonaj();
    return true;
}

bool TKopieNScal::KopiujNorme(TZmianaNS& z, const std::string& norma, const TKluczNS& k, const std::string& jmPozycji) {
    const std::string klucz = KluczNScal(norma);
    std::string jmNormy, nazwa;
    // The norm's unit is needed to convert each quantity, so a missing name record stops the copy
    // before anything is queued.
    if (!m_.Nazwa(klucz, jmNormy, nazwa))
        throw ESafeException("Nieznana jednostka miary normy "_cp + Trim(norma) +
                             "\r(nie znaleziono rekordu w NAZNORM) !");
    std::vector<TWierszNS> naklady;
    if (!m_.Naklady(klucz, naklady)) {
        OkienkoBlad("Uwaga!", "Nie znaleziono normy\ro symbolu: " + Trim(norma));
        return false;
    }
    TKluczNS kNakladu = k;
    // Only "NORSM" is cleared, since a norm brings nothing but inputs. When ZastosujModyfikacje
    // has already queued these deletes, Usun drops the repeats.
    for (const TWierszNS& w : Podrzedne("NORSM", kNakladu)) z.Usun("NORSM", w);
    for (const TWierszNS& n : naklady) {
        // All inputs share the item's numbers; WS and INDE, also key columns in "NORSM", keep them
        // apart.
        TWierszNS w = WierszKlucza(k);
        w["WS"] = Pole(n, "WS");
        w["INDE"] = Pole(n, "IND_SR");
        w["SJM"] = Pole(n, "KOD_SWW");
        w["WYR"] = Pole(n, "WYR");
        // Turns a quantity per unit of the norm into one per unit of the item. TekstLiczby then
        // keeps at most six decimals.
        w["ILOSC"] = TekstLiczby(m_.Przelicz(jmNormy, jmPozycji, PoleLiczba(n, "IL_SR")));
        z.Zapisz("NORSM", w);
    }
    return true;
}

bool TKopieNScal::KopiujElement(const std::string& zrodlo, const TKluczNS& k, const std::string& jmPozycji) {
    TZmianaNS z(m_);
    if (!KopiujElement(z, zrodlo, k, jmPozycji)) return false;
    z.Wykonaj();
    return true;
}

// Gathers everything the copy needs and queues nothing. A missing source or content gives a
// message and no result; a missing unit raises an exception.
std::optional<TKopieNScal::TZrodloElementu> TKopieNScal::CzytajZrodlo(const std::string& zrodlo, const TKluczNS& k,
                                                                      const std::string& jmPozycji) {
    TZrodloElementu zr;
    // The padding also keeps the substr(5, 2) below within the string when the symbol is short.
    zr.uzyte = PadRight(zrodlo, 17);
    zr.zrodlowe = Wiersze("NORS", zr.uzyte);
    // The base pattern stands in only for an excavation symbol without rows, copied under an item,
    // whose sixth and seventh characters are not "00". A copy onto a whole element (depth 0) never
    // falls back.
    if (zr.zrodlowe.empty() && k.Glebokosc() > 0 && JestWykopem(zr.uzyte) && zr.uzyte.substr(5, 2) != "00") {
        zr.uzyte = PadRight(TDaneNorB::SymbolNormyBazowej(zr.uzyte), 17);
        zr.zrodlowe = Wiersze("NORS", zr.uzyte);
    }
    const bool inne = Trim(zr.uzyte) != Trim(zrodlo);
    if (zr.zrodlowe.empty()) {
        std::string t = "Nie znaleziono elementu scalonego\ro symbolu: " + Trim(zrodlo);
        if (inne) t += "\rani wzorcowego: " + Trim(zr.uzyte);
        OkienkoBlad("Uwaga!", t);
        return std::nullopt;
    }
    std::string nazwa;
    // The unit is looked up only if the item has one. Otherwise jmZrodla stays empty and
    // KopiujPozycje leaves the quantities alone.
    if (!Trim(jmPozycji).empty() && !m_.Nazwa(KluczNScal(zr.uzyte), zr.jmZrodla, nazwa))
        throw ESafeException("Nieznana jednostka miary dla " + Trim(zrodlo) +
                             (inne ? " / " + Trim(zr.uzyte) : std::string()) +
                             "\r(nie znaleziono rekordu w NAZNORM) !");
    if (!CzytajTresc(zr)) return std::nullopt;
    // The header's excavation data come from the element used, even when its other content is read
    // from the element it refers to.
    for (const TWierszNS& w : Wiersze("NORSB", zr.uzyte))
        if (Glowka(w)) zr.glowkaB.push_back(w);
    zr.naklady = Wiersze("NORSM", zr.tresc);
    zr.nazwy = Wiersze("NORSN", zr.tresc);
    zr.daneB = Wiersze("NORSB", zr.tresc);
    return zr;
}

bool TKopieNScal::CzytajTresc(TZrodloElementu& zr) {
    // An excavation pattern may hold its content under the element its header refers to.
    zr.tresc = zr.uzyte;
    const TWierszNS* glowka = nullptr;
    for (const TWierszNS& w : zr.zrodlowe)
        if (Glowka(w)) glowka = &w;
    // One reference is followed, no further: the header of the element reached is not examined for
    // another.
    if (JestWykopem(zr.uzyte) && glowka && !Trim(Pole(*glowka, "SYMB")).empty())
        zr.tresc = SymbolOdwolania(Pole(*glowka, "SYMB"));
    // Without a redirection the rows already read are reused instead of being queried again.
    zr.wiersze = Trim(zr.tresc) == Trim(zr.uzyte) ? zr.zrodlowe : Wiersze("NORS", zr.tresc);
    if (Trim(zr.tresc) != Trim(zr.uzyte) && zr.wiersze.empty()) {
        OkienkoBlad("Uwaga!", "Wybrany element wzorcowy "_cp + Trim(zr.uzyte) + "\r" +
                                  "odwołuje się do nieistniejącego "_cp + Trim(zr.tresc));
        return false;
    }
    return true;
}

bool TKopieNScal::KopiujElement(TZmianaNS& z, const std::string& zrodlo, const TKluczNS& k,
                                const std::string& jmPozycji) {
    const int glebokosc = k.Glebokosc();
    // A key with all three numbers leaves no level for the copied items.
    if (glebokosc > 2) return false;
    // The source rows are all read before the destination is touched.
    const std::optional<TZrodloElementu> zr = CzytajZrodlo(zrodlo, k, jmPozycji);
    if (!zr) return false;

    for (const char* t : kTabele) UsunPodrzedne(z, t, k);
    const bool doWykopu = JestWykopem(k.Symbol);
    const bool naGlowke = doWykopu && glebokosc == 0;
    // An excavation element without a header gets just a header with a reference, and the copy
    // ends there. If it has one, the call queues that header's removal and returns false, and the
    // content is copied below.
    if (naGlowke && WstawGlowkeWykopu(z, *zr, k)) return true;

    const bool pominiete = KopiujPozycje(z, *zr, k, jmPozycji, doWykopu);
    KopiujDane(z, *zr, k, naGlowke);
    if (pominiete)
        OkienkoInfo(
            "UWAGA !",
            "Ze względu na ograniczenie struktury zbioru,\rbardziej zagnieżdżone modyfikacje w pozycjach\rwybranego elementu scalonego zostały pominięte !"_cp);
    return true;
}

bool TKopieNScal::WstawGlowkeWykopu(TZmianaNS& z, const TZrodloElementu& zr, const TKluczNS& k) {
    bool maGlowke = false;
    for (const TWierszNS& w : Wiersze("NORS", k.Symbol))
        if (Glowka(w)) {
            z.Usun("NORS", w);
            maGlowke = true;
        }
    if (maGlowke) return false;
    TDaneNorB dane;
    // The destination's own symbol decides its type. A source of another type is not referred to
    // directly: a pattern symbol built for the destination's type takes its place.
    dane.setTyp(dane.TypZSymbolu(k.Symbol));
    TDaneNorB wzor;
    std::string wzorzec = zr.tresc;
    if (wzor.TypZSymbolu(zr.tresc) != dane.Typ()) wzorzec = dane.BudujSymbol("A300-00-..-..-.. ");
    TWierszNS g = WierszKlucza(k);
    g["TYP"] = "W";
    g["MOD"] = "";
    g["SYMB"] = SymbOdwolania(wzorzec);
    z.Zapisz("NORS", g);
    if (!zr.glowkaB.empty()) {
        for (const TWierszNS& w : Wiersze("NORSB", k.Symbol))
            if (Glowka(w)) z.Usun("NORSB", w);
        TWierszNS b = zr.glowkaB.front();
        // Only the key columns are overwritten, so the pattern's other values pass to the new
        // header.
        for (auto& [pole, wartosc] : WierszKlucza(k)) b[pole] = wartosc;
        z.Zapisz("NORSB", b);
    }
    return true;
}

bool TKopieNScal::KopiujPozycje(TZmianaNS& z, const TZrodloElementu& zr, const TKluczNS& k,
                                const std::string& jmPozycji, bool doWykopu) {
    bool pominiete = false;
    for (const TWierszNS& w : zr.wiersze) {
        // The header of an excavation pattern is not content: under an item it would land on
        // the item's own row.
        if (Glowka(w)) continue;
        auto nowy = Przekluczuj(w, k);
        if (!nowy) {
            // The row is left out but the copy goes on; the caller reports the omission once at
            // the end.
            pominiete = true;
            continue;
        }
        TWierszNS r = WierszKlucza(*nowy);
        for (const char* p : {"TYP", "MOD", "SYMB", "SJM", "WZOR", "OPIS"}) r[p] = Pole(w, p);
        // Quantities are not carried into an excavation element. Elsewhere only first-level source
        // rows are converted to the item's unit: row 3 is, row 3/1 keeps its number.
        if (!doWykopu) {
            Extended ilosc = PoleLiczba(w, "ILOSC");
            if (!Trim(jmPozycji).empty() && Trim(Pole(w, "LP2")).empty())
                ilosc = m_.Przelicz(zr.jmZrodla, jmPozycji, ilosc);
            r["ILOSC"] = TekstLiczby(ilosc);
        }
        // Rows of a blank type alone carry these factors, and a zero factor is left out of the new
        // row.
        if (Pole(w, "TYP") == " " || Pole(w, "TYP").empty())
            for (const char* p : {"WSPR", "WSPM", "WSPS"})
                if (Rozne(PoleLiczba(w, p), 0)) r[p] = Pole(w, p);
        z.Zapisz("NORS", r);
    }
    return pominiete;
}

// Copies the rows that go with the items. Rows too deep for the key are passed over silently, as
// KopiujPozycje already reports such omissions.
void TKopieNScal::KopiujDane(TZmianaNS& z, const TZrodloElementu& zr, const TKluczNS& k, bool naGlowke) {
    auto kopiuj = [&](const char* tabela, const std::vector<TWierszNS>& zrodla, std::initializer_list<const char*> pola,
                      bool tylkoPozycje) {
        for (const TWierszNS& w : zrodla) {
            if (tylkoPozycje && Glowka(w)) continue;
            auto nowy = Przekluczuj(w, k);
            if (!nowy) continue;
            TWierszNS r = WierszKlucza(*nowy);
            for (const char* p : pola) r[p] = Pole(w, p);
            z.Zapisz(tabela, r);
        }
    };
    kopiuj("NORSM", zr.naklady, {"WS", "INDE", "SJM", "ILOSC", "WYR"}, false);
    kopiuj("NORSN", zr.nazwy, {"NAZWA"}, false);
    if (!naGlowke) {
        kopiuj("NORSB", zr.glowkaB, {"TYP", "D", "H", "S", "M", "PO", "OB"}, false);
        // Headers are skipped here because the line above has already queued them from glowkaB;
        // otherwise two writes could fall on the same key.
        kopiuj("NORSB", zr.daneB, {"TYP", "D", "H", "S", "M", "PO", "OB"}, true);
    }
}

// Clearing and copying form one change, so an exception while the copy is being prepared leaves
// the old rows in place.
bool TKopieNScal::ZastosujModyfikacje(const TWierszNS& pozycja) {
    const TKluczNS k = KluczWiersza(pozycja);
    const std::string typ = Pole(pozycja, "TYP");
    const std::string odwolanie = Trim(Pole(pozycja, "SYMB"));
    const bool znak = Pole(pozycja, "MOD") == "M";
    TZmianaNS z(m_);
    for (const char* t : kTabele) UsunPodrzedne(z, t, k);
    bool zrobione = false;
    // An own item (marked, without a reference) has no content to copy: it keeps what the
    // user enters.
    if (znak && !odwolanie.empty()) {
        const std::string symbol = SymbolOdwolania(odwolanie);
        // A blank type refers to a norm, "A" and "W" to an element; with another type nothing is
        // copied.
        if (typ == " " || typ.empty()) zrobione = KopiujNorme(z, symbol, k, Pole(pozycja, "SJM"));
        else if (typ == "A" || typ == "W") zrobione = KopiujElement(z, symbol, k, Pole(pozycja, "SJM"));
    }
    // Runs even when no copy was made, so the old dependent rows go also after the mark is removed
    // or the reference is not found.
    z.Wykonaj();
    return znak && zrobione;
}

void TKopieNScal::PrzenumerujPodrzedne(const TKluczNS& stary, const std::string& nowy) {
    const int poziom = stary.Glebokosc();
    // A key without numbers is the element itself and has no number to change.
    if (poziom < 1) return;
    TZmianaNS z(m_);
    for (const char* t : kTabele) {
        const std::string tabela = t;
        for (const TWierszNS& w : Wiersze(tabela, stary.Symbol)) {
            // The item's own name, inputs and excavation data move with it; its row in
            // "NORS" is the editor's.
            const bool podrzedny = Zalezny(tabela, w, stary);
            // Asking as if for "NORSM" makes Zalezny accept the row exactly at the key as well.
            const bool wlasny = tabela != "NORS" && Zalezny("NORSM", w, stary);
            if (!podrzedny && !wlasny) continue;
            TWierszNS r = w;
            // Only the number at the item's level changes: moving 2/3 to 7 turns 2/3/1 into 2/7/1.
            r["LP" + std::to_string(poziom)] = nowy;
            // The delete comes first because both operations name the same key when the new number
            // equals the old one.
            z.Usun(tabela, w);
            z.Zapisz(tabela, r);
        }
    }
    z.Wykonaj();
}

// Walks the references onward from `odwolanie` and reports a cycle if it reaches `element`. An
// element that refers to itself is found on the first step.
bool TKopieNScal::Zapetlenie(const std::string& element, const std::string& odwolanie) {
    const std::string cel = KluczNScal(element);
    std::set<std::string> odwiedzone;
    std::vector<std::string> doSprawdzenia{KluczNScal(odwolanie)};
    while (!doSprawdzenia.empty()) {
        const std::string s = doSprawdzenia.back();
        doSprawdzenia.pop_back();
        if (s == cel) return true;
        // Each element is expanded once, so the walk ends even if the stored references already
        // form a loop.
        if (!odwiedzone.insert(s).second) continue;
        for (const TWierszNS& w : m_.Wiersze("NORS", s)) {
            const std::string typ = Pole(w, "TYP");
            const std::string symb = Trim(Pole(w, "SYMB"));
            // Only "A" and "W" rows lead to other elements; references of other types are not
            // followed.
            if ((typ == "A" || typ == "W") && !symb.empty()) doSprawdzenia.push_back(KluczNScal(SymbolOdwolania(symb)));
        }
    }
    return false;
}

}  // namespace lurax
