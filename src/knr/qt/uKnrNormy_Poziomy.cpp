// The norms window's levels: moving between levels (typed symbol, down, up, tabs, variants,
// next and previous, range chooser) and the level list filled in idle time.
#include "knr/qt/uKnrNormy_Poziomy.h"

#include "knr/qt/uKnrNormy_Elementy.h"
#include "knr/qt/uKnrNormy_Okno.h"
#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybZakres.h"
#include "ui/edit/LurNorma.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/VclText.h"

#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace lurax {

using N = TZbNorm;

// Moves the norms window between its browse levels and fills the level's list row by row. A move
// first works out the target mode and its symbol, stores the row to select through
// `ZapamietajSymbol`, sets `zrodloZmiany_`, and only then calls `ZmienTryb` on the data set.
// `PrzedZmianaTrybu` uses that source to refresh the name labels and restarts the loader, while
// `PoZmianieTrybu` brings the tabs, labels and status text into line. The loader runs
// `DoczytajListe` step by step, and `klucze_` holds one sort key per grid row, so both must change
// together.
TKnrNormyPoziomy::TKnrNormyPoziomy(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k)
    : forma_(forma),
      okno_(okno),
      k_(k),
      ladowacz_(std::make_unique<TLadowaczListy>([this] { return DoczytajListe(); })) {}

TKnrNormyPoziomy::~TKnrNormyPoziomy() = default;

void TKnrNormyPoziomy::Zatrzymaj() { ladowacz_->Stop(); }

// ------------------------------------------------------------------------------ moving
void TKnrNormyPoziomy::ZmienTryb(int mode, const std::string& param) { k_.zbiorNor->ZmienTryb(mode, param); }

// Source 1 makes `PrzedZmianaTrybu` look the level names up from the symbol, since a jump may have
// nothing to do with the selected row.
void TKnrNormyPoziomy::Skocz(int mode, const std::string& param) {
    zrodloZmiany_ = 1;
    ZmienTryb(mode, param);
}

// Returns whether `TrybDlaSymbolu` judged the match exact; the level is changed either way. In a
// window opened for choosing, the branch for a new own norm is skipped, so the symbol found is
// used as it is.
bool TKnrNormyPoziomy::PokazSymbol(const std::string& symbol, bool otworzNaklady) {
    const std::string szukany = SymbolDoSzukania(symbol, okno_.Warianty());
    std::string znaleziony;
    k_.zbiorNor->SzukajSymbolu(szukany, znaleziony);
    bool dokladny = false;
    int mode = TrybDlaSymbolu(szukany, znaleziony, okno_.Warianty(), otworzNaklady, dokladny);
    // A new own norm typed whole: its empty inputs level is where it is made (named, copied
    // from a pattern or taken from an estimate), not the catalogue's nearest norm.
    if (!forma_.TrybWyboru && NowaNormaWlasna(szukany, znaleziony)) {
        mode = N::kNormy;
        znaleziony = szukany;
    }
    zrodloZmiany_ = 1;
    // Stored before the level changes, because rows are compared with it as they arrive.
    ZapamietajSymbol(znaleziony, mode);
    ZmienTryb(mode, znaleziony);
    return dokladny;
}

// Variants are switched off first, so the search runs on the plain levels. The result tells
// whether the window really landed on the symbol.
bool TKnrNormyPoziomy::PokazZnaleziona(const std::string& symbol) {
    if (k_.cbWarianty->isChecked()) {
        k_.cbWarianty->setChecked(false);
        PrzelaczWarianty();
    }
    PokazSymbol(symbol, true);
    // The symbol field stands in for the row at the inputs level and while the list still has only
    // its placeholder, whose first cell is empty.
    const std::string teraz = okno_.Tryb() == N::kNormy || k_.gridWybor->Cells(0, k_.gridWybor->Row()).empty()
                                  ? k_.edSymbol->Text()
                                  : SymbolWiersza();
    return SymbNormyPasuje(teraz, symbol);
}

// The symbol is read before the level changes, as the change replaces the rows it comes from. An
// empty row, such as the placeholder, leads nowhere.
void TKnrNormyPoziomy::Wejdz() {
    const std::string s = SymbolWiersza();
    if (s.empty()) return;
    const int mode = TrybWejdz(okno_.Tryb(), okno_.Warianty());
    ZapamietajSymbol(s, mode);
    zrodloZmiany_ = 2;
    ZmienTryb(mode, s);
}

void TKnrNormyPoziomy::Wstecz() {
    const std::string s = k_.edSymbol->Text();
    const int mode = TrybWstecz(okno_.Tryb(), okno_.Warianty());
    ZapamietajSymbol(s, mode);
    // Source 0 leaves the name labels alone: those of the higher levels still hold on the way up.
    zrodloZmiany_ = 0;
    ZmienTryb(mode, s);
}

void TKnrNormyPoziomy::ZmianaZakladki(bool zUzytkownika, bool zWariantow) {
    const int cel = TrybZakladki(k_.tabs->currentIndex(), okno_.Warianty());
    // A tab deeper than the present level goes down one step through the selected row, not
    // straight to the tab clicked. The tab is then set to the level really reached, which also
    // puts it back when the row was empty and `Wejdz` did nothing.
    if (zUzytkownika && PoziomTrybu(cel) > PoziomTrybu(okno_.Tryb())) {
        Wejdz();
        k_.tabs->setCurrentIndex(ZakladkaTrybu(okno_.Tryb(), okno_.Warianty()));
        return;
    }
    std::string param = okno_.Tryb() == N::kNormy ? k_.edSymbol->Text() : SymbolWiersza();
    if (zWariantow && !okno_.Warianty()) param = ParametrBezWariantow(param, k_.tabs->currentIndex());
    ZapamietajSymbol(param, cel);
    zrodloZmiany_ = 2;
    ZmienTryb(cel, param);
}

void TKnrNormyPoziomy::PrzelaczWarianty() {
    const bool w = okno_.Warianty();
    // The count tells whether the variants tab is already there: 5 tabs without it, 6 with it at
    // index 4. A repeated call therefore neither adds nor removes a second one.
    if (w && k_.tabs->count() == 5) {
        k_.tabs->insertTab(4, "Warianty");
    } else if (!w && k_.tabs->count() == 6) {
        // The selection leaves the variants tab before it is removed, so the level read from the
        // current tab below is index 3 and not a neighbour picked by the tab bar.
        if (k_.tabs->currentIndex() == 4) k_.tabs->setCurrentIndex(3);
        k_.tabs->removeTab(4);
    }
    if (!okno_.Otwierane() && k_.zbiorNor->ZbiorTryb() >= N::kKatalogi) ZmianaZakladki(false, true);
}

// The data set is asked directly, without setting `zrodloZmiany_`, which rests at 1 between moves.
void TKnrNormyPoziomy::Plus() {
    if (okno_.Tryb() == N::kKolumny || okno_.Tryb() == N::kKolumna) return;
    k_.zbiorNor->PrzejdzDalej(k_.edSymbol->Text());
}

void TKnrNormyPoziomy::Minus() {
    if (okno_.Tryb() == N::kKolumny || okno_.Tryb() == N::kKolumna) return;
    k_.zbiorNor->PrzejdzWstecz(k_.edSymbol->Text());
}

void TKnrNormyPoziomy::Zakres() {
    if (!k_.wybZakres) {
        k_.wybZakres = new TWybZakres(&forma_);
        k_.wybZakres->OnAkceptuj = [this](QObject*) {
            // `ZmianaZakladki` takes its target from the current tab, so the chosen range has to
            // be set there first.
            k_.tabs->setCurrentIndex(k_.wybZakres->Wybrany());
            ZmianaZakladki(true);
            okno_.UaktualnijWidok();
        };
        k_.wybZakres->OnAnuluj = [this](QObject*) { okno_.UaktualnijWidok(); };
    }
    k_.wybZakres->SetWiersze(WierszeZakresu(SymbolWiersza(), okno_.Warianty()));
    k_.wybZakres->SetWybrany(k_.tabs->currentIndex());
    k_.wybZakres->move(k_.tabs->mapTo(&forma_, QPoint(20, k_.tabs->height())));
    k_.wybZakres->Popup();
    forma_.hb->ShowInfo("Wybierz zakres przeglądania"_cp);
}

// ------------------------------------------------------------------------------ level changes
void TKnrNormyPoziomy::PrzedZmianaTrybu() {
    const int nowy = k_.zbiorNor->ZbiorNowyTryb();
    const std::string param = k_.zbiorNor->ZbiorTrybParam();
    k_.edSymbol->SetText(ZamienZnak(param, '.', ' '));
    k_.btnRozwinNazwy->setChecked(nowy != N::kNormy);
    // The name of the row entered becomes the label of the level just left, without a lookup. It
    // has to be read here, before the grid is cut to its placeholder row below.
    if (zrodloZmiany_ == 2) {
        const std::string nazwa = k_.gridWybor->Cells(1, k_.gridWybor->Row());
        if (nowy == N::kRozdzialy) k_.lblKatalog->setText(ToQKodWewn(nazwa));
        else if (nowy == N::kTablice || nowy == N::kWariantyTablic) k_.lblRozdzial->setText(ToQKodWewn(nazwa));
        else if (nowy == N::kNormyWariantu || nowy == N::kKolumny) k_.lblTabela->setText(ToQKodWewn(nazwa));
    } else if (zrodloZmiany_ == 1) {
        PokazNazwyPoziomu(nowy, param);
    }
    // Back to the default, so a change that does not name its source looks the names up and does
    // not reuse a stale 0 or 2.
    zrodloZmiany_ = 1;
    // The inputs level has no list of its own, so the grid rows and their keys stay untouched.
    if (nowy == N::kNormy) {
        ladowacz_->Start(true);
        return;
    }
    if (nowy == N::kKatalogi) k_.zbiorWyk->GetLista().KasujZnaczniki();
    k_.gridWybor->SetRowCount(1);
    for (int c = 0; c < 4; ++c) k_.gridWybor->SetCells(c, 0, "");
    k_.gridWybor->SetCells(1, 0, "Wczytywanie danych...");
    k_.gridWybor->SetRow(0);
    // The placeholder gets a key too, keeping `klucze_` as long as the grid. Its empty first cell
    // is the sign by which `WstawDoListy` overwrites it and `DoczytajListe` sees that nothing has
    // arrived.
    klucze_.assign(1, {-2, ""});
    ladowacz_->Start(false);
    k_.hdrWybor->SetColumns({"Symbol", NaglowekNazwyTrybu(nowy, param), "Jednostka", "Cena"});
    okno_.UlozKontrolki();
    k_.hdrWybor->update();
}

// The first 4 characters of the symbol name the catalogue and the first 7 the chapter. Each label
// is set only below its own level, so the comparisons rely on the order of the mode constants.
void TKnrNormyPoziomy::PokazNazwyPoziomu(int mode, const std::string& param) {
    auto nazwa = [this](const std::string& s) { return ToQ(Trim(k_.zbiorNazPom->NazwaSymbolu(s))); };
    if (mode > N::kKatalogi) k_.lblKatalog->setText(nazwa(param.substr(0, 4)));
    if (mode > N::kRozdzialy) k_.lblRozdzial->setText(nazwa(param.substr(0, 7)));
    if (mode > N::kWariantyTablic) k_.lblTabela->setText(nazwa(param));
}

void TKnrNormyPoziomy::PoZmianieTrybu() {
    const int mode = okno_.Tryb();
    k_.tabs->setCurrentIndex(ZakladkaTrybu(mode, okno_.Warianty()));
    if (mode == N::kNormy) {
        if (okno_.PokazCeny()) okno_.PoszerzDlaCen();
        // The name comes with the inputs: a norm read again without any keeps the labels it has.
        TZbNorCen& z = *k_.zbiorNor;
        if (!okno_.CzytanieNakladow() || !z.IsEmpty()) {
            k_.lblNorma->setText(ToQKodWewn(z.NazwaNormy()));
            const std::string jm = z.Active() && !z.IsEmpty() ? z.Pole(10).AsString() : "";
            k_.lblNorNazJM->setText(ToQKodWewn(Trim(jm).empty() ? std::string() : NazwaJednostki(jm)));
        }
        okno_.NowaNormaPoZmianie();
    }
    okno_.UlozKontrolki();
    okno_.UaktualnijWidok();
    if (const auto& zmiana = LurFormServices().ZmianaKontekstu) zmiana(&forma_);
    if (mode == N::kNormy || ListaKompletna()) {
        forma_.hb->SetTextLeft("");
    } else {
        forma_.hb->SetTextLeft("wczytuję..."_cp);
    }
}

// ------------------------------------------------------------------------------ the level list
std::string TKnrNormyPoziomy::SymbolWiersza() const {
    int row = k_.gridWybor->Row();
    // A heading row in the catalogue list has a single space for its symbol, so the row after it
    // answers: with a heading selected in row 3, the symbol comes from row 4.
    if (okno_.Tryb() == N::kKatalogi && k_.gridWybor->Cells(0, row) == " " && row + 1 < k_.gridWybor->RowCount()) ++row;
    return k_.gridWybor->Cells(0, row);
}

void TKnrNormyPoziomy::ZapamietajSymbol(const std::string& symbol, int mode) {
    symbolDoZaznaczenia_ = WzorWiersza(symbol, mode);
}

bool TKnrNormyPoziomy::ListaKompletna() const { return ladowacz_->Kompletna(); }

// One step of the loader: true after a group has been added, false once the data set has no more.
bool TKnrNormyPoziomy::DoczytajListe() {
    std::string symbol, nazwa, jm;
    if (!k_.zbiorNor->NastepnaGrupa(symbol, nazwa, jm)) {
        // Still empty at the end means that no group came: the catalogue level says so, while a
        // deeper level goes back up.
        if (k_.gridWybor->Cells(0, 0).empty()) {
            if (okno_.Tryb() == N::kKatalogi) k_.gridWybor->SetCells(1, 0, "Brak danych");
            else Wstecz();
        }
        ApplyBusyCursor();
        forma_.hb->SetTextLeft("");
        return false;
    }
    TLockUpdateScope<TLurForm> lock(forma_);
    int klucz = -2;
    if (okno_.Tryb() == N::kKatalogi) {
        TWykLista& lista = k_.zbiorWyk->GetLista();
        int poz = -1, pozNaglowka = -1;
        if (TWykLista::TWpis* n = lista.NaglowekKatalogu(symbol.substr(0, 4), poz, pozNaglowka)) {
            const bool naPierwszym = k_.gridWybor->Row() == 0;
            WstawDoListy(" ", NaKodWewn(n->Nazwa), "", "", pozNaglowka);
            // A selection on the first row stays there when a heading is inserted, so the list
            // does not start with its top heading out of sight.
            if (naPierwszym) k_.gridWybor->SetRow(0);
        }
        // A catalogue is sorted by its position in the list, and one not found there gets the
        // list's count, which puts it after those listed. On other levels the key stays -2 for
        // each row, leaving the symbol to decide.
        klucz = poz >= 0 ? poz : lista.IndeksKatalogu(symbol.substr(0, 4));
        if (klucz < 0) klucz = lista.Licznik();
    }
    // The data set names the unit already; a level without one (tables) reads "brak".
    WstawDoListy(symbol, nazwa, jm == "brak" ? std::string() : jm, "", klucz);
    okno_.UlozKontrolki();
    return true;
}

void TKnrNormyPoziomy::DoczytajWszystko() { ladowacz_->DoKonca(); }

void TKnrNormyPoziomy::WstawDoListy(const std::string& symbol, const std::string& nazwa, const std::string& jm,
                                    const std::string& cena, int klucz) {
    TLurGrid* g = k_.gridWybor;
    int row = 0;
    if (!g->Cells(0, 0).empty()) {
        const int n = g->RowCount();
        // The place is worked out from the keys before either container grows. The row is added at
        // the end and then moved: with 5 rows and place 2, row 5 of the enlarged grid moves to 2,
        // and the key is inserted at 2 as well.
        row = MiejsceWiersza(klucze_, klucz, symbol);
        g->SetRowCount(n + 1);
        klucze_.insert(klucze_.begin() + row, {klucz, symbol});
        if (row < n) {
            g->MoveRowTo(n, row);
            // With 20 rows visible, the top at 0 and row 6 selected, a row inserted at 6 or above
            // brings the view to the top, since 6 is less than 10.
            if (row <= g->Row() && g->Row() - g->TopRow() < g->VisibleRowCount() / 2) g->SetTopRow(0);
        }
    } else {
        klucze_.assign(1, {klucz, symbol});
    }
    g->SetCells(0, row, symbol);
    g->SetCells(1, row, nazwa);
    g->SetCells(2, row, jm);
    g->SetCells(3, row, cena);
    // Rows that arrive above the selected one must not stay hidden above the view while the
    // list below them leaves room: the view scrolls only as far as the list needs.
    const int najwyzej = std::max(0, g->RowCount() - g->VisibleRowCount());
    // With 30 rows and 20 visible, the top row may be at most 10.
    if (g->TopRow() > najwyzej) g->SetTopRow(najwyzej);
    if (!symbolDoZaznaczenia_.empty() && symbolDoZaznaczenia_ != " " && symbol != " " &&
        WierszPasuje(symbol, symbolDoZaznaczenia_)) {
        g->SetRow(row);
        g->MakeRowVisible(row);
        // Cleared after the first match, so later rows do not pull the selection back from where
        // the user has moved it.
        symbolDoZaznaczenia_.clear();
    }
}

}  // namespace lurax
