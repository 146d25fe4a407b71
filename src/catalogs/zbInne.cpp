// Recent estimates, the symbol dictionary, firm cards and documents on the online service.
#include "catalogs/zbInne.h"

#include "catalogs/zbWlasne.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "net/net_Store.h"

#include <array>

namespace lurax {

// ---------------------------------------------------------------- recent estimates

TZbOstatnie::TZbOstatnie(int pageSize) : TZbior(pageSize) {
    UstawSciezke("KAL\\OSTATNIE");
    DodajPoleStr("SYMBOL", 8);
    UstawKlucz("XSYMB", "SYMBOL");
    // The service fills the list from the signed-in user's own openings, and it changes with
    // each of them: a cached answer would be another moment's (or another account's) list.
    AddUserID = true;
    UseBuffer = false;
}

// An entry without `Opisany` shows only its name: quoted after two blanks in the multi-line form,
// or on one line with its line breaks turned to blanks and cut to 80. A described entry gives
// site, object and works name in that order. The multi-line parts are parted by a bare CR, with
// none after the last.
std::string TZbOstatnie::OpisOstatniego(const TNetLurFileObj& entry, bool multiLine) {
    if (multiLine) {
        if (!entry.Opisany) return "  \"" + entry.Nazwa + "\"";
        return "- budowa: \""_cp + entry.Budowa + "\"\r" + "- obiekt: \""_cp + entry.Obiekt + "\"\r" +
               "- rodzaj robót: \""_cp + entry.Nazwa + "\"";
    }
    if (!entry.Opisany) return SkrocTekst(CRLFNaSpacje(entry.Nazwa), 80);
    const std::array<std::string, 3> parts{entry.Budowa, entry.Obiekt, entry.Nazwa};
    return PolaczTeksty(parts, " / ", "...", 27, 80);
}

// Replaces whatever `lines` held, so an empty list leaves it empty. The loop reads the list object
// from `ListaPlikowOst`, not the rows of this data set.
void TZbOstatnie::PobierzListe(std::vector<std::string>& lines, bool multiLine) {
    lines.clear();
    auto list = ListaPlikowOst();
    const TNetLurFileObj* entry = nullptr;
    // `entry` is dereferenced only after `Nastepny` returned true; it stays null until the first
    // step.
    while (list->Nastepny(entry))
        lines.push_back(SymbKosZKreskami(entry->Symbol) + "  " + OpisOstatniego(*entry, multiLine));
}

// ---------------------------------------------------------------- dictionary

TZbSlownik::TZbSlownik(int pageSize) : TZbior(pageSize) {
    UstawSciezke("KART\\SLOWNIK1");
    // Keep the order of these fields: the const methods read them by position, counted from 1. SYM
    // is 1, NAZ is 2, and `KartyFirm` takes KART_Z, KART_W and KART_S as 3, 4 and 5.
    DodajPoleStr("SYM", 8);
    DodajPoleMemo("NAZ");
    DodajPoleInt("KART_Z", 8);
    DodajPoleInt("KART_W", 8);
    DodajPoleInt("KART_S", 8);
    UstawKlucz("SYM", "SYM");
}

// Tells the kind from the key's length and ending, the reverse of `KluczSlownika`. Right blanks go
// first, since padding would falsify the length. The " A" or " B" ending is tested before the
// plain lengths, so a key of that shape is kind 1 or 2 even where its length would also fit kind 3
// or 4.
int TZbSlownik::RodzajSymbolu() const {
    if (!Active() || IsEmpty()) return 0;
    const std::string s = TrimRight(PoleStr(1));
    const auto n = static_cast<std::size_t>(SymbKos1);
    if (s.size() == n + 2 && s[n] == ' ' && (s[n + 1] == 'A' || s[n + 1] == 'B')) return s[n + 1] == 'A' ? 1 : 2;
    if (s.size() == static_cast<std::size_t>(SymbKos1 + SymbKos2)) return 3;
    if (s.size() == 8) return 4;
    return 0;
}

// A symbol shorter than the wanted prefix is used whole, without padding. An empty symbol
// therefore gives an empty key for kinds 3 and 4, but " A" and " B" for kinds 1 and 2.
std::string TZbSlownik::KluczSlownika(int kind, const std::string& symbol) {
    // The lower bound of 0 keeps a negative count from turning into a huge unsigned length, which
    // would take the whole symbol.
    auto first = [&](int n) { return symbol.substr(0, static_cast<std::size_t>(std::max(n, 0))); };
    switch (kind) {
        case 1: return first(SymbKos1) + " A";
        case 2: return first(SymbKos1) + " B";
        case 3: return first(SymbKos1 + SymbKos2);
        case 4: return first(8);
        default: return {};
    }
}

// The empty key of an unknown kind is refused first; otherwise it would match a record whose SYM
// is blank.
bool TZbSlownik::JestNaSymbolu(int kind, const std::string& symbol) const {
    const std::string key = KluczSlownika(kind, symbol);
    return !key.empty() && Active() && !IsEmpty() && TrimRight(PoleStr(1)) == key;
}

std::string TZbSlownik::NazwaSymbolu(const std::string& symbol, int kind) const {
    return JestNaSymbolu(kind, symbol) ? TrimRight(PoleStr(2)) : std::string();
}

// Makes no search, so the caller must have placed the data set on the record. The outputs are
// zeroed before the test, so a mismatch never leaves the caller's old numbers. With `shorter`, a
// kind-3 or kind-1 record will do too; a kind-2 record still gives zeros.
void TZbSlownik::KartyFirm(const std::string& symbol, bool shorter, std::int64_t& ordering, std::int64_t& contractor,
                           std::int64_t& preparer) const {
    ordering = contractor = preparer = 0;
    const bool on = JestNaSymbolu(4, symbol) || (shorter && (JestNaSymbolu(3, symbol) || JestNaSymbolu(1, symbol)));
    if (!on) return;
    ordering = PoleInt(3);
    contractor = PoleInt(4);
    preparer = PoleInt(5);
}

namespace {

// Puts the dictionary on the record of a key, a new one when it has none.
bool NaKluczu(TZbSlownik& d, const std::string& key) {
    // Refused before the data set is opened or moved, so a failed call leaves the current record
    // and any pending edit as they were. On true the record is left in edit or append state, and
    // the caller must fill its fields and `Post`.
    if (key.empty() || !MagazynWlasny()) return false;
    if (!d.Active()) d.Open();
    // An edit still pending on another record has to be settled before the key search moves away
    // from it.
    d.CheckBrowseMode();
    if (d.FindKey({key})) {
        d.Edit();
    } else {
        d.Append();
        // Only a new record needs its key written; a found one already carries it.
        d.FieldByName("SYM").SetAsString(key);
    }
    return true;
}

}  // namespace

// Only NAZ is set, so an existing record keeps its card numbers. A kind-4 name and the numbers
// from `ZapiszKarty` share one record, and either may be written first.
void TZbSlownik::ZapiszNazwe(const std::string& symbol, int kind, const std::string& text) {
    if (!NaKluczu(*this, KluczSlownika(kind, symbol))) return;
    FieldByName("NAZ").SetAsString(text);
    Post();
}

void TZbSlownik::ZapiszKarty(const std::string& symbol, std::int64_t ordering, std::int64_t contractor,
                             std::int64_t preparer) {
    if (!NaKluczu(*this, KluczSlownika(4, symbol))) return;
    FieldByName("KART_Z").SetAsInteger(ordering);
    FieldByName("KART_W").SetAsInteger(contractor);
    FieldByName("KART_S").SetAsInteger(preparer);
    Post();
}

void TZbSlownik::Aktualizuj() {
    if (Active()) CheckBrowseMode();
}

// Deletes only when the current record already holds the key; on any other record it does nothing
// and makes no search.
void TZbSlownik::UsunSymbol(int kind, const std::string& symbol) {
    if (JestNaSymbolu(kind, symbol)) Delete();
}

// ---------------------------------------------------------------- cards

TZbKart::TZbKart(int pageSize) : TZbior(pageSize) {
    UstawSciezke("KART\\KART1");
    DodajPoleInt("ID", 8);
    DodajPoleStr("SNF", 18);
    DodajPoleMemo("Nazwa1");
    DodajPoleMemo("Nazwa2");
    DodajPoleStr("Adres", 75);
    DodajPoleStr("Kod", 6);
    DodajPoleStr("Miasto", 35);
    DodajPoleStr("NIP", 13);
    DodajPoleStr("BankNrKon", 55);
    DodajPoleStr("BankNaz", 55);
    for (const char* name : {"Tel1", "Tel2", "Tel3", "Fax"}) DodajPoleStr(name, 30);
    DodajPoleStr("EMail", 50);
    DodajPoleMemo("AdresDK");
    DodajPoleMemo("Osoby");
    DodajPoleMemo("Uwagi");
    for (const char* name : {"Zamaw", "Wykon", "Sporz"}) DodajPoleStr(name, 1);
    // Comes last, as the mode's index is built on the ID field declared above.
    UstawTryb(0);
}

void TZbKart::UstawTryb(int mode) { ZmienTryb(mode, {}); }

// `same` is worked out before the base call, because afterwards `ZbiorTryb()` would be compared
// with the mode just set. `trybUstawiony_` lets the first call through: without it, a first mode
// equal to the initial one would return early and leave the cards with no index. Any mode but 1
// orders by ID.
void TZbKart::setZbiorTryb(int mode) {
    // The same index again would only re-query the server.
    const bool same = trybUstawiony_ && mode == ZbiorTryb();
    TZbior::setZbiorTryb(mode);
    trybUstawiony_ = true;
    if (same) return;
    if (mode == 1) UstawKlucz("SNF", "SNF");
    else UstawKlucz("ID", "ID");
}

// A kind outside 1..3 means all cards: 2 gives WYKON='W' and `rodzaj_` 2, while 7 gives an empty
// filter and `rodzaj_` 0. Nothing is touched when the text and the switch already agree with the
// wanted state.
void TZbKart::UstawRodzaj(int kind) {
    static const char* const filters[] = {"", "ZAMAW='Z'", "WYKON='W'", "SPORZ='S'"};
    const std::string filter = kind >= 1 && kind <= 3 ? filters[kind] : "";
    rodzaj_ = filter.empty() ? 0 : kind;
    if (filter == Filter && Filtered == !filter.empty()) return;
    // Filter and Filtered belong together, so both change inside one update, closed by `Koniec`.
    TZbiorUpdate update(*this, true);
    Filter = filter;
    Filtered = !filter.empty();
    update.Koniec();
}

// The kind filter goes first, or a card of another kind would not be found; mode 0 is needed
// because the searched value is an ID. Both resets happen even for number 0 and stay in force
// after the call, so a caller that wants its kind back must set it again.
bool TZbKart::ZnajdzKarte(std::int64_t number) {
    UstawRodzaj(0);
    UstawTryb(0);
    if (number == 0) return false;
    return FiltrujKlucz({std::to_string(number)});
}

std::string TZbKart::AdresPelny() const {
    std::string text = FieldByName("Kod").AsString();
    DolaczPo(text, FieldByName("Miasto").AsString());
    DolaczPoPrzecinku(text, FieldByName("Adres").AsString());
    return text;
}

// ---------------------------------------------------------------- documents

TZbDokument::TZbDokument(int pageSize) : TZbior(pageSize) {
    UstawSciezke("KART\\DOK");
    DodajPoleInt("DOK_ID", 6);
    DodajPoleInt("DOK_TYP", 15);
    DodajPoleStr("DOK_NR", 20);
    DodajPoleStr("DOK_KOPIA", 20);
    DodajPoleStr("SPO_PLA", 20);
    DodajPoleData("DT_SPR");
    DodajPoleData("DT_PL");
    DodajPoleStr("DT_ILDNI", 2);
    // The first pass declares SPR_NAZ1 to SPR_NIP and then SPR_BANK, the second ODB_NAZ1 to
    // ODB_NIP with no bank. By position SPR_BANK is field 15 and ODB_NAZ1 field 16, so a column
    // added here shifts all later ones.
    for (const char* side : {"SPR", "ODB"}) {
        const std::string p = side;
        DodajPoleMemo(p + "_NAZ1");
        DodajPoleMemo(p + "_NAZ2");
        DodajPoleStr(p + "_ADR", 75);
        DodajPoleStr(p + "_KOD", 6);
        DodajPoleStr(p + "_MIASTO", 35);
        DodajPoleStr(p + "_NIP", 13);
        if (p == "SPR") DodajPoleStr("SPR_BANK", 112);
    }
    for (const char* name : {"TEKST1", "TEKST2", "TEKST3", "TEKST4"}) DodajPoleStr(name, 50);
    DodajPoleStr("MIASTO", 20);
    DodajPoleData("DNIA");
    DodajPoleStr("IM_NAZ_OD", 50);
    DodajPoleStr("IM_NAZ_SPR", 50);
    UstawTryb(0);
}

// Sets the index on each call, also for an unchanged mode, unlike `TZbKart`. A mode other than 1
// or 2 falls back to DOK_ID.
void TZbDokument::setZbiorTryb(int mode) {
    TZbior::setZbiorTryb(mode);
    switch (mode) {
        case 1: UstawKlucz("DOK_NR", "DOK_NR"); break;
        case 2: UstawKlucz("ODB_NIP", "ODB_NIP"); break;
        default: UstawKlucz("DOK_ID", "DOK_ID"); break;
    }
}

TZbDokPozycje::TZbDokPozycje(int pageSize) : TZbior(pageSize) {
    UstawSciezke("KART\\DOK_POZ");
    DodajPoleInt("PR_ID", 6);
    DodajPoleInt("DOK_ID", 6);
    DodajPoleStr("LP", 10);
    DodajPoleStr("NAZWA", 150);
    DodajPoleStr("JM", 20);
    DodajPoleFloat("ILOSC", 10, 3);
    DodajPoleFloat("CENA", 10, 2);
    DodajPoleStr("PODATEK", 2);
    ZmienTryb(0, {});
}

// The mode number goes to the base but chooses nothing here: the lines are keyed by PR_ID in every
// mode.
void TZbDokPozycje::setZbiorTryb(int mode) {
    TZbior::setZbiorTryb(mode);
    UstawKlucz("PR_ID", "PR_ID");
}

}  // namespace lurax
