// The table: header, columns, change notices, the sum row and the XML document.
#include "wki/WkiTabela.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiXml.h"

#include <filesystem>

namespace lurax {

// ---------------------------------------------------------------- TWkiKolumny

TWkiKolumny::TWkiKolumny(TWkiTabela& tabela) : fTabela(tabela) {}
// Defined here because deleting the owned columns needs the complete TWkiKolumna type.
TWkiKolumny::~TWkiKolumny() = default;

TWkiKolumna& TWkiKolumny::Kolumna(int i) const {
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
    return *fKolumny[static_cast<std::size_t>(i)];
}

TWkiKolumna& TWkiKolumny::Dodaj(std::unique_ptr<TWkiKolumna> k) { return Wstaw(Count(), std::move(k)); }

// Takes ownership and accepts i equal to Count() as an append. Inserting at 1 among three columns
// moves the old 1 and 2 to 2 and 3; the rows get a cell at the same place, because cells belong to
// columns by position alone. PoWczytaniu is not called here, so the caller runs it once the
// columns are complete.
TWkiKolumna& TWkiKolumny::Wstaw(int i, std::unique_ptr<TWkiKolumna> k) {
    if (i < 0 || i > Count()) RaiseListIndexError(i);
    k->Tabela = &fTabela;
    TWkiKolumna& nowa = *k;
    fKolumny.insert(fKolumny.begin() + i, std::move(k));
    for (int j = i; j < Count(); ++j) fKolumny[static_cast<std::size_t>(j)]->Indeks = j;
    fTabela.Wiersze.WstawKomorke(i);
    fTabela.Zmieniono(*this);
    return nowa;
}

// Leaves the rows' cells alone and sends no notice; TWkiTabela::Wyczysc empties the rows before
// calling it.
void TWkiKolumny::Wyczysc() { fKolumny.clear(); }

// Runs when all columns are in, as kinds look up their neighbours by position. Event 1 is then
// sent once for the whole table, through the first column or, with no columns, through the sum
// row's substitute cell.
void TWkiKolumny::PoWczytaniu() {
    for (const auto& k : fKolumny) k->PoWczytaniu();
    if (!fKolumny.empty()) fTabela.ZdarzenieKolumny(*fKolumny.front(), 1, {});
    else if (fTabela.OnKolumna) fTabela.ZdarzenieKolumny(fTabela.KomorkaRazem(-1), 1, {});
}

// ---------------------------------------------------------------- TWkiTabela

TWkiTabela::TWkiTabela() : Kolumny(*this), Wiersze(*this, nullptr), fKomorkaRazem(std::make_unique<TWkiKolTekst>()) {
    // This spare column stands for sum-row cells that have no sum. Index -1 marks that it is not
    // among the table's columns.
    fKomorkaRazem->Tabela = this;
    fKomorkaRazem->Indeks = -1;
}

// The handlers go first, so that tearing the table down calls nobody outside.
TWkiTabela::~TWkiTabela() {
    OnZmiana = nullptr;
    OnKolumna = nullptr;
    Wiersze.Zablokuj();
    Zwolnij();
}

// The file name without folder and extension: "tabele/szkola.xml" gives "szkola".
std::string TWkiTabela::Symbol() const { return std::filesystem::path(fPlik).stem().string(); }

// Setting the same text again is no change: it neither marks the table nor sends a notice.
void TWkiTabela::UstawPole(std::string& pole, const std::string& s) {
    if (pole == s) return;
    pole = s;
    Zmieniono(*this);
}

void TWkiTabela::setCPVsymbol(const std::string& s) { UstawPole(fCPVsymbol, s); }
void TWkiTabela::setCPVnazwa(const std::string& s) { UstawPole(fCPVnazwa, s); }
void TWkiTabela::setNazwa(const std::string& s) { UstawPole(fNazwa, s); }
void TWkiTabela::setLokalizacja(const std::string& s) { UstawPole(fLokalizacja, s); }
void TWkiTabela::setLokalizacja2(const std::string& s) { UstawPole(fLokalizacja2, s); }
void TWkiTabela::setBudowa(const std::string& s) { UstawPole(fBudowa, s); }

// Goes through the setters, so each field that differs marks the table as changed. fBudowa is not
// copied.
void TWkiTabela::KopiujNaglowek(const TWkiTabela& t) {
    setCPVsymbol(t.fCPVsymbol);
    setCPVnazwa(t.fCPVnazwa);
    setNazwa(t.fNazwa);
    setLokalizacja(t.fLokalizacja);
    setLokalizacja2(t.fLokalizacja2);
}

// The flag is set before the handler runs, so the handler already sees a changed table.
void TWkiTabela::Zmieniono(TWkiObiekt& obiekt) {
    fZmieniona = true;
    if (OnZmiana) OnZmiana(obiekt);
}

void TWkiTabela::ZdarzenieKolumny(TWkiKolumna& kolumna, int kod, const std::string& tekst) {
    if (OnKolumna) OnKolumna(kolumna, kod, tekst);
}

// Fields are cleared directly, since the setters would send notices. The changed flag is reset
// last, so nothing done while clearing leaves it set. The file path is kept.
void TWkiTabela::Wyczysc(bool /*uklad*/) {
    Wiersze.Wyczysc();
    Kolumny.Wyczysc();
    BuforEdycji.clear();
    fCPVsymbol.clear();
    fCPVnazwa.clear();
    fNazwa.clear();
    fLokalizacja.clear();
    fLokalizacja2.clear();
    fBudowa.clear();
    fZmieniona = false;
}

std::unique_ptr<TWkiKolumna> TWkiTabela::KlasaKolumny(const std::string& typ) {
    if (auto k = UtworzKolumneWki(typ)) return k;
    // A kind this table does not know keeps its cells and its key, so the file keeps it too.
    auto k = std::make_unique<TWkiKolumna>();
    k->UstawKlucz(typ);
    k->Szerokosc = k->SzerokoscDomyslna();
    return k;
}

namespace {

// Writes a sum held in ten-thousandths without trailing zeros: 125000 gives "12,5", 30000 gives
// "3" and -5000 gives "-0,5". The sign is split off in unsigned arithmetic, so even the lowest
// 64-bit value has a magnitude.
std::string KwotaRazem(std::int64_t suma) {
    const bool ujemna = suma < 0;
    const unsigned long long u =
        ujemna ? 0ULL - static_cast<unsigned long long>(suma) : static_cast<unsigned long long>(suma);
    std::string s = (ujemna ? "-" : "") + std::to_string(u / 10000);
    // Adding 10000 and dropping the first digit keeps leading zeros: 250 becomes 10250, then
    // "0250", and "025" once the end is trimmed.
    std::string ulamek = std::to_string(u % 10000 + 10000).substr(1);
    while (!ulamek.empty() && ulamek.back() == '0') ulamek.pop_back();
    if (!ulamek.empty()) s += "," + ulamek;
    return s;
}

}  // namespace

// Returns a shared object, not a fresh cell: either the column itself bound to no row, or the
// spare column. The result must be used before the next binding. A summed column is returned
// itself so that its own scale and format apply to the total.
TWkiKolumna& TWkiTabela::KomorkaRazem(int i) {
    if (i >= 0 && i < Kolumny.Count()) {
        TWkiKolumna& k = Kolumny.Kolumna(i);
        if (auto* n = dynamic_cast<TWkiKolLiczba*>(&k); n && n->WRazem) {
            // The sum is taken before Wiaz, as summing the rows may bind this same column to them.
            const std::string tekst = "?" + KwotaRazem(Wiersze.Suma(i));
            k.Wiaz(nullptr, tekst);
            return k;
        }
        fKomorkaRazem->Wiaz(nullptr, dynamic_cast<TWkiKolNazwa*>(&k) ? "R A Z E M :" : "");
        return *fKomorkaRazem;
    }
    // Reached for an index outside the columns, such as the -1 passed by TWkiKolumny::PoWczytaniu.
    fKomorkaRazem->Wiaz(nullptr, {});
    return *fKomorkaRazem;
}

namespace {

// Goes through sub-rows at every depth, whether or not their parent is expanded.
void ZnacznikDrzewa(TWkiWiersze& l, int n, bool b) {
    for (int i = 0; i < l.Count(); ++i) {
        l.Wiersz(i).UstawZnacznik(n, b);
        ZnacznikDrzewa(l.Wiersz(i).Podwiersze(), n, b);
    }
}

bool JestZnacznikDrzewa(const TWkiWiersze& l, int n) {
    for (int i = 0; i < l.Count(); ++i)
        if (l.Wiersz(i).Znacznik(n) || JestZnacznikDrzewa(l.Wiersz(i).Podwiersze(), n)) return true;
    return false;
}

}  // namespace

void TWkiTabela::UstawZnacznik(int n, bool wartosc) { ZnacznikDrzewa(Wiersze, n, wartosc); }
bool TWkiTabela::JestZnacznik(int n) const { return JestZnacznikDrzewa(Wiersze, n); }

// ---------------------------------------------------------------- XML

namespace {

// Empty text adds no text node, but the element made by the caller stays.
void DodajTekst(pugi::xml_node el, const std::string& tekst) {
    if (!tekst.empty()) el.append_child(pugi::node_pcdata).set_value(WkiNaUtf8(tekst).c_str());
}

// Each cell gets a "pole" element even when empty, because the reader matches cells to columns by
// order alone; a skipped one would shift the rest. Sub-rows are nested inside their parent's
// element.
void ZapiszWiersz(pugi::xml_node rodzic, const TWkiWiersz& w) {
    pugi::xml_node el = rodzic.append_child("wiersz");
    if (w.Rozwiniety()) el.append_attribute("rozwin") = "1";
    for (const std::string& k : w.Komorki()) DodajTekst(el.append_child("pole"), k);
    for (int i = 0; i < w.Podwiersze().Count(); ++i) ZapiszWiersz(el, w.Podwiersze().Wiersz(i));
}

std::string TekstDziecka(const pugi::xml_node& el, const char* nazwa) {
    return WkiZUtf8(el.child(nazwa).child_value());
}

// One object serves the whole read, so the row limit counts rows of all levels together rather
// than of each list.
struct TCzytanieWierszy {
    TWkiTabela& tabela;
    int wierszy = 0;

    void Czytaj(const pugi::xml_node& el, TWkiWiersze& lista, int poziom) {
        // The method calls itself for each level of sub-rows, so this limit also bounds the
        // recursion.
        if (poziom > kWkiMaksPoziomow)
            throw EWkiError("Nieprawidłowy plik tabeli (zbyt głębokie zagnieżdżenie wierszy)."_cp);
        for (const pugi::xml_node& x : el.children("wiersz")) {
            if (++wierszy > kWkiMaksWierszy) throw EWkiError("Nieprawidłowy plik tabeli (zbyt wiele wierszy)."_cp);
            TWkiWiersz& w = lista.Dodaj();
            if (WkiAtrybutInt(x, "rozwin") != 0) w.setRozwiniety(true);
            int i = 0;
            for (const pugi::xml_node& p : x.children("pole")) {
                // A row with more cells than columns stops the read, and the message gives its
                // position number when the table has such a column. Fewer cells are accepted.
                if (i >= tabela.Kolumny.Count()) {
                    const int lp = tabela.Kolumny.Szukaj<TWkiKolLP>();
                    throw EWkiError("Nieprawidłowy plik tabeli (wiersz "_cp +
                                    (lp >= 0 ? ZKoduWewn(w.Tekst(lp)) : std::string()) + ").");
                }
                w.UstawWczytany(i++, WkiZUtf8(p.child_value()));
            }
            // Stored sums are kept as stored: the sub-rows do not reset their parent's cells.
            w.Podwiersze().Zablokuj();
            Czytaj(x, w.Podwiersze(), poziom + 1);
            w.Podwiersze().Odblokuj(false, false);
        }
    }
};

}  // namespace

void TWkiTabela::ZapiszXml(pugi::xml_node& el) {
    pugi::xml_node cpv = el.append_child("cpv");
    cpv.append_attribute("symbol") = WkiNaUtf8(fCPVsymbol).c_str();
    DodajTekst(cpv, fCPVnazwa);
    DodajTekst(el.append_child("nazwa"), fNazwa);
    DodajTekst(el.append_child("lokalizacja"), fLokalizacja);
    DodajTekst(el.append_child("lokalizacja2"), fLokalizacja2);
    DodajTekst(el.append_child("budowa"), fBudowa);
    for (int i = 0; i < Kolumny.Count(); ++i) {
        pugi::xml_node k = el.append_child("kolumna");
        Kolumny.Kolumna(i).ZapiszXml(k);
    }
    for (int i = 0; i < Wiersze.Count(); ++i) ZapiszWiersz(el, Wiersze.Wiersz(i));
}

// Writes the fields directly, so loading sends no notices for them. An element absent from the
// file gives an empty text.
void TWkiTabela::WczytajNaglowek(const pugi::xml_node& el) {
    const pugi::xml_node cpv = el.child("cpv");
    fCPVsymbol = WkiZUtf8(cpv.attribute("symbol").value());
    fCPVnazwa = WkiZUtf8(cpv.child_value());
    fNazwa = TekstDziecka(el, "nazwa");
    fLokalizacja = TekstDziecka(el, "lokalizacja");
    fLokalizacja2 = TekstDziecka(el, "lokalizacja2");
    fBudowa = TekstDziecka(el, "budowa");
}

// Columns must be complete before the rows, since cells are counted against them and the kinds
// must know their neighbours. The rows stay locked from the first one read to the last.
void TWkiTabela::WczytajXml(const pugi::xml_node& el) {
    WczytajNaglowek(el);
    for (const pugi::xml_node& x : el.children("kolumna")) {
        if (Kolumny.Count() >= kWkiMaksKolumn) throw EWkiError("Nieprawidłowy plik tabeli (zbyt wiele kolumn)."_cp);
        std::string typ = WkiZUtf8(x.attribute("typ").value());
        // Kinds are matched in lower case, so "CENA" in a file finds the price column.
        typ = AnsiLowerCase(typ);
        std::unique_ptr<TWkiKolumna> k = KlasaKolumny(typ);
        k->Tabela = this;
        k->WczytajXml(x);
        Kolumny.Dodaj(std::move(k));
    }
    Kolumny.PoWczytaniu();
    TCzytanieWierszy czytanie{*this};
    Wiersze.Zablokuj();
    czytanie.Czytaj(el, Wiersze, 1);
    Wiersze.Odblokuj(false, true);
}

std::string TWkiTabela::TekstXml() {
    // Cells waiting as "?" are worked out first, so a file reads back as it was written.
    Wiersze.Przelicz();
    pugi::xml_document dok;
    pugi::xml_node el = dok.append_child("tabela");
    ZapiszXml(el);
    return WkiZapiszDokument(dok);
}

// The old content is dropped before parsing, so a failed read leaves an empty table, not the
// previous one, and the error goes on to the caller.
void TWkiTabela::CzytajTekstXml(const std::string& dane) {
    Wyczysc(false);
    try {
        pugi::xml_document dok;
        WkiParsujDokument(dok, dane);
        const pugi::xml_node el = dok.document_element();
        if (std::string(el.name()) != "tabela")
            throw EWkiError("Nieprawidłowy plik tabeli (brak elementu \"tabela\")."_cp);
        WczytajXml(el);
        Wiersze.WyliczPominieteWartosci();
        Wiersze.Przelicz();
    } catch (...) {
        // An error among the rows leaves the list locked by WczytajXml, so it is unlocked before
        // the half-read table is emptied.
        Wiersze.Odblokuj(false, false);
        Wyczysc(false);
        throw;
    }
    // Adding the columns has marked the table as changed; one just read counts as unchanged.
    fZmieniona = false;
}

}  // namespace lurax
