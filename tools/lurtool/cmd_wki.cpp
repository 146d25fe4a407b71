// lurtool wki-new, wki-show, wki-set: investment cost tables from the command line.
//   wki-new WKI|KPP|KRB DIR SYMBOL [--wzorzec]   creates DIR/SYMBOL.<kind> with its layout
//   wki-show FILE                                the header, the columns, the row tree with the
//                                                texts the grid shows, and the sum row
//   wki-set FILE LP COLUMN=TEXT...               enters texts into the row with that position
//                                                number ("2.1" for sub-row 1 of row 2; a number
//                                                not there yet appends a row) through the
//                                                column's checks, as the row editor does
// COLUMN is a kind key ("nazwa", "ilosc", "pkppwsk") or a 1-based column number. Texts are
// UTF-8; cells are held in the internal letter code.
#include "Command.h"
#include "WkiPliki.h"

#include "core/ext_Kody.h"
#include "platform/CodePage.h"
#include "wki/WkiEdytor.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabele.h"

#include <filesystem>
#include <iostream>

namespace {

using namespace lurax;

std::string Utf(const std::string& cp) { return ToUtf8(cp); }
// Cell texts take two steps: out of the internal letter code, then to UTF-8. Ustaw does the
// reverse with NaKodWewn(FromUtf8(...)). Header texts such as the table's name skip the first step
// and go through Utf alone.
std::string Komorka(const std::string& wewn) { return ToUtf8(ZKoduWewn(wewn)); }

// Pokaz puts " | " between columns, so a bar inside a heading would look like a column boundary.
// The text is taken by value, which leaves the table's own heading unchanged.
std::string Podpis(std::string s) {
    for (char& c : s)
        if (c == '|') c = ' ';
    return Utf(s);
}

// Catching the error here keeps one unready cell from ending the whole listing. The empty text
// still gets its separators, so the later cells of the row stay in their places. Other exception
// types pass through.
std::string TekstWidoku(TWkiKolumna& k) {
    try {
        return k.TekstWidoku();
    } catch (const EWkiError&) {
        return {};  // a value waiting for its own price shows nothing
    }
}

// Prints depth first: a row, then its sub-rows one level deeper, until a list has no rows.
// Sub-rows are printed below a collapsed row too; "[+]" and "[-]" only report its state. A row at
// level 2 starts with 4 spaces, then the 4-character marker.
void PokazWiersze(TWkiWiersze& l, int poziom) {
    for (int r = 0; r < l.Count(); ++r) {
        TWkiWiersz& w = l.Wiersz(r);
        std::cout << std::string(static_cast<std::size_t>(poziom) * 2, ' ');
        std::cout << (w.MaPodwiersze() ? (w.Rozwiniety() ? "[-] " : "[+] ") : "    ");
        for (int i = 0; i < w.Tabela().Kolumny.Count(); ++i) {
            if (i > 0) std::cout << " | ";
            std::cout << Komorka(TekstWidoku(w.Komorka(i)));
        }
        std::cout << '\n';
        PokazWiersze(w.Podwiersze(), poziom + 1);
    }
}

int Nowa(const lurtool::Args& a) {
    if (a.size() < 3 || a.size() > 4 || (a.size() == 4 && a[3] != "--wzorzec")) {
        std::cerr << "usage: lurtool wki-new WKI|KPP|KRB DIR SYMBOL [--wzorzec]\n";
        return 2;
    }
    // The kind is checked before create_directories, so a mistyped kind leaves no new directory
    // behind.
    std::unique_ptr<TWkiTabela> t = lurtool::TabelaRodzaju(a[0]);
    if (!t) {
        std::cerr << "lurtool wki-new: unknown kind " << a[0] << " (WKI, KPP or KRB)\n";
        return 2;
    }
    // Size 4 is enough to know the flag was given, because the check above already compared its
    // text. It must be set before Otworz creates the table. Kinds that are not a TWkiTabInw accept
    // the flag and ignore it.
    if (auto* inw = dynamic_cast<TWkiTabInw*>(t.get())) inw->WgWzorca = a.size() == 4;
    std::filesystem::create_directories(a[1]);
    const std::string plik = (std::filesystem::path(a[1]) / (a[2] + "." + t->Rozszerzenie())).string();
    t->Otworz(true, plik);
    t->Zamknij(true);
    std::cout << plik << '\n';
    return 0;
}

int Pokaz(const lurtool::Args& a) {
    if (a.size() != 1) {
        std::cerr << "usage: lurtool wki-show FILE\n";
        return 2;
    }
    std::unique_ptr<TWkiTabela> t = lurtool::OtworzTabele(a[0]);
    std::cout << "Tabela: " << t->Symbol() << " (" << t->Rozszerzenie() << ")\n";
    std::cout << "Nazwa: " << Utf(t->Nazwa()) << '\n';
    std::cout << "Lokalizacja: " << Utf(t->Lokalizacja()) << " / " << Utf(t->Lokalizacja2()) << '\n';
    std::cout << "Budowa: " << Utf(t->Budowa()) << '\n';
    std::cout << "CPV: " << Utf(t->CPVsymbol()) << ' ' << Utf(t->CPVnazwa()) << '\n';
    std::cout << "Kolumny: ";
    for (int i = 0; i < t->Kolumny.Count(); ++i) {
        TWkiKolumna& k = t->Kolumny.Kolumna(i);
        // A column without a key shows as "?". For wki-set it can be named by its place in this
        // list, counted from 1.
        std::cout << (i > 0 ? " | " : "") << Podpis(k.Naglowek) << " (" << (k.Klucz().empty() ? "?" : k.Klucz()) << ")";
    }
    std::cout << "\n";
    PokazWiersze(t->Wiersze, 0);
    // Four spaces stand in for the row marker, so the sum row starts level with the top rows.
    std::cout << "    ";
    for (int i = 0; i < t->Kolumny.Count(); ++i)
        std::cout << (i > 0 ? " | " : "") << Komorka(TekstWidoku(t->KomorkaRazem(i)));
    std::cout << '\n';
    t->Zamknij(false);
    return 0;
}

// The row editor as the command line drives it: one field at a time, typed in full.
class TEdytorKonsoli : public IWkiEdytor {
public:
    // Both lists are indexed by column and grow together in UstawPole. Ustaw reads the old value
    // from the first and, from the second, whether the cell can be entered.
    std::vector<std::string> Wartosci, Opisy;
    // Pole is the one text field, reused for each entry in turn. Blad keeps the column's reason
    // for a refusal until Ustaw prints it.
    std::string Pole, Blad;
    int Kursor_ = 0;
    bool F4 = false;

    // Fields may arrive in any order. Setting field 3 first makes four entries, with 0 to 2 empty,
    // and an empty description fails the "T" test in Ustaw.
    void UstawPole(int i, const std::string& wartosc, const std::string& opis) override {
        if (static_cast<int>(Wartosci.size()) <= i) {
            Wartosci.resize(static_cast<std::size_t>(i) + 1);
            Opisy.resize(static_cast<std::size_t>(i) + 1);
        }
        Wartosci[static_cast<std::size_t>(i)] = wartosc;
        Opisy[static_cast<std::size_t>(i)] = opis;
    }
    std::string TekstPola() const override { return Pole; }
    void UstawTekstPola(const std::string& t) override { Pole = t; }
    int Kursor() const override { return Kursor_; }
    void UstawKursor(int p) override { Kursor_ = p; }
    void UstawMaske(const std::string&) override {}
    bool PoleMaFokus() const override { return true; }
    void BladPola(const std::string& k) override { Blad = k; }
    void PrzesunPole(int) override {}
    void WyslijF4() override { F4 = true; }
};

// Returns a 0-based index, or -1 when nothing fits. Keys are tried before numbers, so a key made
// of digits would win over a position.
int KolumnaArg(TWkiTabela& t, const std::string& nazwa) {
    for (int i = 0; i < t.Kolumny.Count(); ++i)
        if (t.Kolumny.Kolumna(i).Klucz() == nazwa) return i;
    // At most three digits reach stoi, so it cannot overflow. "2" gives index 1, while "0" and a
    // number above the column count end as -1.
    if (!nazwa.empty() && nazwa.find_first_not_of("0123456789") == std::string::npos && nazwa.size() < 4) {
        const int n = std::stoi(nazwa);
        if (n >= 1 && n <= t.Kolumny.Count()) return n - 1;
    }
    return -1;
}

// Walks the path one number at a time and adds nothing itself. Null means only the last number is
// missing, so the caller may append it; a missing parent throws. For "2.1" it finds "2", moves to
// that row's sub-rows and looks for "1" there.
TWkiWiersz* ZnajdzLubDodaj(TWkiTabela& t, const std::string& sciezka) {
    TWkiWiersze* lista = &t.Wiersze;
    TWkiWiersz* w = nullptr;
    std::size_t p = 0;
    while (true) {
        const std::size_t q = sciezka.find('.', p);
        const std::string lp = sciezka.substr(p, q == std::string::npos ? std::string::npos : q - p);
        const int i = lista->ZnajdzLp(lp);
        if (i >= 0) w = &lista->Wiersz(i);
        else if (q == std::string::npos) return nullptr;
        else throw EWkiError("Brak wiersza " + lp);
        if (q == std::string::npos) return w;
        lista = &w->Podwiersze();
        p = q + 1;
    }
}

int Ustaw(const lurtool::Args& a) {
    if (a.size() < 3) {
        std::cerr << "usage: lurtool wki-set FILE LP COLUMN=TEXT...\n";
        return 2;
    }
    std::unique_ptr<TWkiTabela> t = lurtool::OtworzTabele(a[0]);
    TWkiWiersz* w = ZnajdzLubDodaj(*t, a[1]);
    const int lp = t->Kolumny.Szukaj<TWkiKolLP>();
    bool nowy = false;
    if (!w) {
        const std::size_t kropka = a[1].rfind('.');
        // The parent lookup cannot give null here: the first call would have thrown if any row
        // above the last number were missing.
        TWkiWiersze& lista =
            kropka == std::string::npos ? t->Wiersze : ZnajdzLubDodaj(*t, a[1].substr(0, kropka))->Podwiersze();
        w = &lista.Dodaj();
        nowy = true;
    }
    TEdytorKonsoli ed;
    w->RozpocznijEdycje(ed);
    std::vector<std::string> wpisy(a.begin() + 2, a.end());
    // A new row first gets its own number, ahead of the user's entries and through the same
    // checks. For "2.5" the text entered is "5", since the parent's list supplies the rest.
    if (nowy && lp >= 0) {
        const std::size_t kropka = a[1].rfind('.');
        wpisy.insert(wpisy.begin(),
                     t->Kolumny.Kolumna(lp).Klucz() + "=" + a[1].substr(kropka == std::string::npos ? 0 : kropka + 1));
    }
    for (const std::string& wpis : wpisy) {
        // Only the first "=" splits the entry, so the text after it may contain more of them.
        const std::size_t rowne = wpis.find('=');
        const int i = rowne == std::string::npos ? -1 : KolumnaArg(*t, wpis.substr(0, rowne));
        if (i < 0) {
            std::cerr << "lurtool wki-set: no column " << wpis.substr(0, rowne) << '\n';
            w->AnulujEdycje();
            return 2;
        }
        if (ed.Opisy[static_cast<std::size_t>(i)].compare(0, 1, "T") != 0) {
            std::cerr << "lurtool wki-set: column " << i + 1 << " cannot be entered in this row\n";
            w->AnulujEdycje();
            return 1;
        }
        TWkiKolumna& k = w->Komorka(i);
        // The order follows a user's editing: the field opens with the old value, then the new
        // text replaces it, then the column reacts to the change. The column may rewrite the field
        // through UstawTekstPola, so WyjscieZPola is given ed.Pole and not the argument's text.
        ed.Pole = ed.Wartosci[static_cast<std::size_t>(i)];
        ed.Blad.clear();
        k.PoUtworzeniuPola(ed);
        ed.Pole = NaKodWewn(FromUtf8(wpis.substr(rowne + 1)));
        w->Komorka(i).PoZmianiePola(ed);
        if (!w->WyjscieZPola(i, true, ed.Pole)) {
            std::cerr << "lurtool wki-set: " << wpis << " refused" << (ed.Blad.empty() ? "" : ": " + ToUtf8(ed.Blad))
                      << (ed.F4 ? " (F4: choose from the list)" : "") << '\n';
            w->AnulujEdycje();
            return 1;
        }
    }
    // Reached only when every entry was accepted. A refusal cancels the row's edit and returns
    // before the table is closed with true.
    w->ZakonczEdycje();
    t->Zamknij(true);
    return 0;
}

lurtool::Registration nowaReg{"wki-new", "WKI|KPP|KRB DIR SYMBOL [--wzorzec]   a new investment cost table", &Nowa};
lurtool::Registration pokazReg{"wki-show", "FILE   an investment cost table: header, columns, rows, sums", &Pokaz};
lurtool::Registration ustawReg{"wki-set", "FILE LP COLUMN=TEXT...   enter cells of a row as the row editor does",
                               &Ustaw};

}  // namespace
