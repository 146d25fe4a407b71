/*
 * Keeps norm records under a seven-part symbol and converts that symbol between three forms: the
 * dashed display form, the 13 characters in field order, and the 13 characters in index order,
 * where WAR1 stands before KOL. Searches bring any input to the index order and go to the nearest
 * record. The level list is started by WykazRestart, which sets range, filter and starting key for
 * a prefix; each WykazNastepny then gives one group. Groups already read are replayed from Pamiec,
 * later ones come from the table through CzytajGrupe. Klucz, Biezacy and Koniec carry the position
 * between calls.
 */
#include "catalogs/zbioryNor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <utility>
#include <vector>

namespace lurax {

namespace {

// Widths of the key fields KAT, ROZ, TAB, KOL, WAR1, WAR2, PLUS.
constexpr int kSzer[7] = {4, 2, 2, 2, 1, 1, 1};
// Runs parallel to kSzer: entry i is field number i + 1 of the table, and the widths add up to 13
// characters.
const char* const kNazwy[7] = {"KAT", "ROZ", "TAB", "KOL", "WAR1", "WAR2", "PLUS"};

// Dots count as blanks; a "+" is moved to position `poz` by blanks inserted before it.
std::string PrzygotujSymbol(const std::string& symbol, int poz) {
    // The position counts from 1. "0202+" with position 17 gets 12 blanks before the plus, which
    // makes it the 17th character. A plus already at or beyond the position isn't moved.
    std::string s = ZamienZnak(symbol, '.', ' ');
    const auto p = s.find('+');
    if (p != std::string::npos && static_cast<int>(p) + 1 < poz)
        s.insert(p, static_cast<std::size_t>(poz - 1 - static_cast<int>(p)), ' ');
    return s;
}

// Field-order parts (KAT 1-4, ROZ 5-6, TAB 7-8, KOL 9-10, WAR1 11, WAR2 12, PLUS 13).
void CzesciPelne(const std::string& s, std::string (&c)[7]) {
    c[0] = Wycinek(s, 1, 4);
    c[1] = Wycinek(s, 5, 2);
    c[2] = Wycinek(s, 7, 2);
    c[3] = Wycinek(s, 9, 2);
    c[4] = Wycinek(s, 11, 1);
    c[5] = Wycinek(s, 12, 1);
    c[6] = Wycinek(s, 13, 1);
}

// The level of a prefix by its length without dashes.
int PoziomDlugosci(std::size_t n) {
    // The length alone picks the level, so the numbers don't rise with it: 10 characters (down to
    // KOL) are level 6 and 11 (down to WAR1) are level 4. At length 7 the last character serves
    // only to tell level 3 from level 2; the range uses the first six.
    switch (n) {
        case 0: return 0;
        case 4: return 1;
        case 6: return 2;
        case 7: return 3;
        case 11: return 4;
        case 12: return 5;
        case 10: return 6;
        default: return -1;
    }
}

}  // namespace

TZbiorNormowyDBF::TZbiorNormowyDBF() {
    DatabaseName = KatalogNorm;
    DeklarujKlucz();
}

void TZbiorNormowyDBF::DeklarujKlucz() {
    // The key fields go in first and so hold numbers 1 to 7, which ZapiszKlucz and Czesc rely on.
    for (int i = 0; i < 7; ++i) Pola.Dodaj(TPoleDBF(kNazwy[i], TFieldType::ftString, kSzer[i], 0));
    Indeksy.push_back("XNOR=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS");
    SetIndexName("XNOR");
}

// ---------------------------------------------------------------- symbol forms

std::string TZbiorNormowyDBF::Czesc(int nr) { return PadRight(PoleStr(nr), kSzer[nr - 1]); }

// The padding done by Czesc keeps every part in its column: 0202, 01, 03, 04, 1, a blank WAR2 and
// a plus give "0202-01-03-04-1 +", 17 characters.
std::string TZbiorNormowyDBF::SymbolWyswietlany() {
    return Czesc(KAT) + "-" + Czesc(ROZ) + "-" + Czesc(TAB) + "-" + Czesc(KOL) + "-" + Czesc(WAR1) + Czesc(WAR2) +
           Czesc(PLUS);
}

std::string TZbiorNormowyDBF::SymbolPelny() {
    return Czesc(KAT) + Czesc(ROZ) + Czesc(TAB) + Czesc(KOL) + Czesc(WAR1) + Czesc(WAR2) + Czesc(PLUS);
}

// The same record is "02020103041 +" in SymbolPelny and "02020103104 +" here. Only this form can
// be compared with a key in XNOR order.
std::string TZbiorNormowyDBF::SymbolKlucza() {
    return Czesc(KAT) + Czesc(ROZ) + Czesc(TAB) + Czesc(WAR1) + Czesc(KOL) + Czesc(WAR2) + Czesc(PLUS);
}

void TZbiorNormowyDBF::ZapiszKlucz(const std::string (&czesci)[7]) {
    // One routine serves two targets: in the edit and insert states the parts go into the record,
    // otherwise into the key buffer. A search therefore has to call SetKey before any of the
    // symbol setters.
    const TDataSetState st = State();
    const bool rekord = st == TDataSetState::dsEdit || st == TDataSetState::dsInsert;
    if (rekord) {
        for (int i = 0; i < 7; ++i) UstawPoleStr(i + 1, TrimRight(czesci[i]));
        return;
    }
    // The key buffer of the conditional catalogue tag holds the catalogue only.
    const int ile = IndexName() == "XKAT" ? 1 : 7;
    for (int i = 0; i < ile; ++i) UstawPoleKlucza(kNazwy[i], TFieldValue(TrimRight(czesci[i])));
}

void TZbiorNormowyDBF::UstawSymbolWyswietlany(const std::string& symbol) {
    const std::string s = PrzygotujSymbol(symbol, 17);
    // The start positions 6, 9, 12 and 15 step over the dashes; WAR1, WAR2 and PLUS follow each
    // other without one.
    const std::string c[7] = {Wycinek(s, 1, 4),  Wycinek(s, 6, 2),  Wycinek(s, 9, 2), Wycinek(s, 12, 2),
                              Wycinek(s, 15, 1), Wycinek(s, 16, 1), Wycinek(s, 17, 1)};
    ZapiszKlucz(c);
}

void TZbiorNormowyDBF::UstawSymbolPelny(const std::string& symbol) {
    std::string c[7];
    CzesciPelne(PrzygotujSymbol(symbol, 13), c);
    ZapiszKlucz(c);
}

void TZbiorNormowyDBF::UstawSymbol(const std::string& symbol) {
    const std::string s = PrzygotujSymbol(symbol, 13);
    // Index order: KAT 1-4, ROZ 5-6, TAB 7-8, WAR1 9, KOL 10-11, WAR2 12, PLUS 13.
    const std::string c[7] = {Wycinek(s, 1, 4), Wycinek(s, 5, 2),  Wycinek(s, 7, 2), Wycinek(s, 10, 2),
                              Wycinek(s, 9, 1), Wycinek(s, 12, 1), Wycinek(s, 13, 1)};
    ZapiszKlucz(c);
}

void TZbiorNormowyDBF::UstawPolaKlucza(const std::string& kat, const std::string& roz, const std::string& tab,
                                       const std::string& kol, const std::string& war1, const std::string& war2,
                                       const std::string& plus) {
    const std::string c[7] = {kat, roz, tab, kol, war1, war2, plus};
    ZapiszKlucz(c);
}

// ---------------------------------------------------------------- search

bool TZbiorNormowyDBF::ZnajdzKlucz(const std::string& symbol) {
    // The parts a short symbol leaves out are blanks, so that a later part keeps its place
    // when the key is rearranged; a user's "+" first goes to its place in the display form.
    const std::string p = PadRight(SymbNormyBezKresek(PrzygotujSymbol(symbol, 17)), 13);
    // Moves character 11 (WAR1) in front of characters 9 and 10 (KOL): "02020103041" becomes
    // "02020103104".
    const std::string klucz = TrimRight(Wycinek(p, 1, 8) + Wycinek(p, 11, 1) + Wycinek(p, 9, 2) + Wycinek(p, 12, 2));
    SetKey();
    UstawSymbol(klucz);
    GotoNearest();
    if (IsEmpty() || Eof()) return false;
    // The whole symbol must match, not just its beginning: "0202" succeeds only on a record whose
    // other parts are blank. On failure the cursor stays at the nearest record.
    return TrimRight(SymbolKlucza()) == klucz;
}

bool TZbiorNormowyDBF::SzukajNormy(int rodzaj, const std::string& symbol, bool zPlusem) {
    std::string s;
    switch (rodzaj) {
        case 1: s = Wycinek(symbol, 1, 4); break;
        case 2: s = Wycinek(symbol, 1, 7); break;
        // Blanks out KOL but keeps WAR1: "0202-01-03-04-1" is searched as "0202-01-03-  -1".
        case 3: s = Wycinek(symbol, 1, 10) + "-  -" + Wycinek(symbol, 15, 1); break;
        default: s = symbol; break;
    }
    if (ZnajdzKlucz(s)) return true;
    // The second attempt uses the full symbol, not the shortened one, with the plus as its 17th
    // character.
    return zPlusem && ZnajdzKlucz(PadRight(symbol, 16) + "+");
}

// ---------------------------------------------------------------- the level list

void TZbiorNormowyDBF::PodajNazweNormy(const std::string& /*klucz*/) {}

// Writes into the list record at Biezacy, which must already be set; CzytajGrupe does that before
// it asks for the name.
void TZbiorNormowyDBF::BrakNazwy() {
    Biezacy->Nazwa = std::string(59, '.');
    Biezacy->Jm.clear();
}

void TZbiorNormowyDBF::NazwaZRekordu(TZbiorDBF& nazwy, int nrNazwy, int nrJm, bool surowe) {
    const std::string nazwa = nazwy.PoleStr(nrNazwy);
    Biezacy->Nazwa = surowe ? nazwa : NaKodWewn(nazwa);
    Biezacy->Jm.clear();
    // The lists of levels 0 and 1 carry no unit, so the unit field isn't read for them.
    if (Poziom < 2) return;
    const std::string sjm = nazwy.PoleStr(nrJm);
    Biezacy->Jm = surowe ? sjm : NazwaJednostki(sjm);
}

void TZbiorNormowyDBF::NazwaZBiezacego(const std::string& klucz, int nrNazwy, int nrJm) {
    // Both sides are cut and trimmed: a key without variant ends in blanks, and a user's norm
    // carries its "+" as the 13th character.
    if (IsEmpty() || Eof() || TrimRight(Wycinek(SymbolPelny(), 1, 12)) != TrimRight(Wycinek(klucz, 1, 12))) {
        BrakNazwy();
        return;
    }
    NazwaZRekordu(*this, nrNazwy, nrJm, false);
}

void TZbiorNormowyDBF::ZakresPoziomu(const std::string& p) {
    using TKlucz = std::vector<std::pair<std::string, TFieldValue>>;
    const std::string kat = Wycinek(p, 1, 4), roz = Wycinek(p, 5, 2), tab = Wycinek(p, 7, 2), kol = Wycinek(p, 9, 2),
                      war1 = Wycinek(p, 11, 1);
    // Blanks sort before "0". With zeros as the lower bound, records whose lower parts are blank
    // fall outside the range; with blanks they belong to it.
    const bool zera = ZakresOdZer();
    const std::string z2 = zera ? "00" : "", z1 = zera ? "0" : "";
    // Start and end keys in the order of XNOR: KAT ROZ TAB WAR1 KOL WAR2 PLUS.
    auto klucz = [](std::string a, std::string b, std::string c, std::string d, std::string e, std::string f,
                    std::string g) {
        return TKlucz{{"KAT", a}, {"ROZ", b}, {"TAB", c}, {"WAR1", d}, {"KOL", e}, {"WAR2", f}, {"PLUS", g}};
    };
    TKlucz od, doK;
    switch (Poziom) {
        case 1:
            od = klucz(kat, z2, z2, z1, z2, z1, "");
            doK = klucz(kat, "99", "99", "9", "99", "9", "+");
            break;
        case 2:
        case 3:
            od = klucz(kat, roz, z2, z1, z2, z1, "");
            doK = klucz(kat, roz, "99", "9", "99", "9", "+");
            break;
        case 4:
            od = klucz(kat, roz, tab, war1, z2, z1, "");
            doK = klucz(kat, roz, tab, war1, "99", "9", "+");
            break;
        default:  // 5 and 6
            // XNOR sorts by WAR1 before KOL, so the records of one column don't lie together. The
            // range covers the whole table and the filter below picks the column.
            od = klucz(kat, roz, tab, z1, z2, z1, "");
            doK = klucz(kat, roz, tab, "9", "99", "9", "+");
            break;
    }
    SetRangeKeys(od, doK);
    // A list of one table (or one column) filters the rest out of the range; the other
    // levels must not inherit such a filter from an earlier list.
    if (Poziom == 5) {
        SetFilterText("TAB='" + tab + "'");
        SetFiltered(true);
    } else if (Poziom == 6) {
        SetFilterText("KOL='" + kol + "'");
        SetFiltered(true);
    } else {
        SetFiltered(false);
    }
}

void TZbiorNormowyDBF::WykazRestart(const std::string& prefiks) {
    const std::string p = TrimRight(SymbNormyBezKresek(prefiks));
    const int poziom = PoziomDlugosci(p.size());
    // A prefix of unsuitable length is refused before any list state changes, so an earlier list
    // remains usable.
    if (poziom < 0) throw EZbiory(NazwaKlasy() + ".WykazRestart - nieprawidłowy parametr ("_cp + prefiks + ")");
    Poziom = static_cast<std::uint8_t>(poziom);
    Prefiks = p;
    if (Poziom == 0) {
        SetFiltered(false);
        CancelRange();
    } else {
        ZakresPoziomu(p);
    }

    // The memory outlives a restart: a prefix listed before is replayed from it, without reading
    // those groups from the table again.
    if (!Pamiec) Pamiec = std::make_unique<TZbiorIdx>();
    Biezacy = Pamiec->Znajdz(Prefiks);
    if (Biezacy) {
        Klucz.clear();  // the list is replayed from memory first
    } else {
        switch (Poziom) {
            // The slash is the character just before "0". CzytajGrupe raises it by one, so
            // "02020/" becomes "020200" and the search starts at the first possible chapter of
            // catalogue 0202.
            case 0: Klucz = " 00/"; break;
            case 1: Klucz = Wycinek(p, 1, 4) + "0/"; break;
            case 2:
            case 3: Klucz = Wycinek(p, 1, 6) + "0/"; break;
            default: Klucz = Wycinek(p, 1, 8) + "0/"; break;
        }
    }
    Koniec = false;
}

// The keys of levels 0, 1 and 2 have 4, 6 and 11 characters. With the last part filled, these are
// the prefix lengths that open levels 1, 2 and 4.
std::string TZbiorNormowyDBF::KluczGrupy() {
    switch (Poziom) {
        case 0: return Czesc(KAT);
        case 1: return Czesc(KAT) + Czesc(ROZ);
        case 2: return Czesc(KAT) + Czesc(ROZ) + Czesc(TAB) + "  " + Czesc(WAR1);
        case 3: return Czesc(KAT) + Czesc(ROZ) + Czesc(TAB);
        case 5: return Czesc(KAT) + Czesc(ROZ) + Czesc(TAB) + Czesc(KOL) + Czesc(WAR1);
        default: return SymbolPelny();  // 4 and 6
    }
}

std::string TZbiorNormowyDBF::KluczNazwy(const std::string& grupa) {
    // A level 3 group has no WAR1 of its own, so the name is looked up with that of the record the
    // search stopped at.
    if (Poziom == 3) return grupa + "  " + Czesc(WAR1);
    if (Poziom == 5) return SymbolPelny();
    return grupa;
}

std::string TZbiorNormowyDBF::SymbolDoWydania(const std::string& grupa) const {
    const std::string s = SymbNormyZKreskami(grupa);
    switch (Poziom) {
        // Dots stand for the parts a group leaves open: level 2 gives "0202-01-03-..-1." and level
        // 5 gives "0202-01-03-04-..".
        case 2: return Wycinek(s, 1, 10) + "-..-" + Wycinek(s, 15, 1) + ".";
        case 3: return Wycinek(s, 1, 10) + "-..-..";
        case 5: return Wycinek(s, 1, 13) + "-..";
        default: return s;
    }
}

void TZbiorNormowyDBF::Wydaj(const TZbiorIdxRec& r, std::string& symbol, std::string& nazwa, std::string& jm) const {
    symbol = SymbolDoWydania(r.Klucz);
    nazwa = r.Nazwa;
    jm = r.Jm;
}

bool TZbiorNormowyDBF::CzytajGrupe(std::string& symbol, std::string& nazwa, std::string& jm) {
    if (!Active() || IsEmpty()) return false;
    // Just above the group read last: its last character (a column's last at level 5) raised.
    std::string nast = Klucz;
    // At level 0 "0202" becomes "0203", which jumps over all the remaining records of the
    // catalogue. At level 5 the tenth character is raised instead, the last one of KOL, so
    // "02020103041" becomes "02020103051".
    const std::size_t poz = Poziom == 5 ? 9 : nast.size() - 1;
    if (poz >= nast.size()) return false;
    nast[poz] = static_cast<char>(static_cast<unsigned char>(nast[poz]) + 1);
    SetKey();
    UstawSymbolPelny(nast);
    GotoNearest();
    if (Eof()) return false;

    const std::string grupa = KluczGrupy();
    // Each group must lie above the last one; without this test a search that lands on an earlier
    // record could repeat groups without end.
    if (grupa <= Klucz) return false;
    // After the last column of one WAR1 the index goes on to the next WAR1, where the same column
    // may come up: "02020103042" is above "02020103041" but is no new column, so the list ends.
    if (Poziom == 5 && Wycinek(grupa, 1, 10) == Wycinek(Klucz, 1, 10)) return false;
    Klucz = grupa;

    // The record has to be linked in before PodajNazweNormy runs, because the name helpers write
    // through Biezacy.
    Biezacy = Pamiec->Dodaj(Prefiks, Biezacy);
    Biezacy->Klucz = grupa;
    PodajNazweNormy(KluczNazwy(grupa));
    Wydaj(*Biezacy, symbol, nazwa, jm);
    return true;
}

bool TZbiorNormowyDBF::WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) {
    symbol.clear();
    nazwa.clear();
    jm.clear();
    if (Koniec) return false;
    // An empty Klucz with Biezacy set marks the replay; a filled Klucz means reading from the
    // table.
    if (Klucz.empty() && Biezacy) {
        TZbiorIdxRec* r = Biezacy;
        if (r->Nastepny) {
            Biezacy = r->Nastepny;
        } else {
            // Biezacy stays on this last record, so the next group read is added after it. A list
            // broken off earlier is thus continued where it stopped.
            Klucz = r->Klucz;  // the memory ends here: the table goes on after this group
        }
        Wydaj(*r, symbol, nazwa, jm);
        return true;
    }
    if (!Klucz.empty() && CzytajGrupe(symbol, nazwa, jm)) return true;
    Klucz.clear();
    Biezacy = nullptr;
    // Further calls return false at once until WykazRestart clears the flag.
    Koniec = true;
    return false;
}

}  // namespace lurax
