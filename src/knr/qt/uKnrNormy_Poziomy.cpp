// The norms window: moving between levels (typed symbol, down, up, tabs, variants, next and
// previous, range chooser) and the level list filled in idle time.
#include "knr/qt/uKnrNormy.h"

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
#include "ui/vcl/VclText.h"

#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace lurax {

using N = TZbNorm;

// ------------------------------------------------------------------------------ moving
void TKnrNormy::ZmienTryb(int mode, const std::string& param) { zbiorNor->ZmienTryb(mode, param); }

bool TKnrNormy::PokazSymbol(const std::string& symbol, bool otworzNaklady) {
    const std::string szukany = SymbolDoSzukania(symbol, Warianty());
    std::string znaleziony;
    zbiorNor->SzukajSymbolu(szukany, znaleziony);
    bool dokladny = false;
    int mode = TrybDlaSymbolu(szukany, znaleziony, Warianty(), otworzNaklady, dokladny);
    // A new own norm typed whole: its empty inputs level is where it is made (named, copied
    // from a pattern or taken from an estimate), not the catalogue's nearest norm.
    if (!TrybWyboru && NowaNormaWlasna(szukany, znaleziony)) {
        mode = N::kNormy;
        znaleziony = szukany;
    }
    ZrodloZmiany = 1;
    ZapamietajSymbol(znaleziony, mode);
    ZmienTryb(mode, znaleziony);
    return dokladny;
}

bool TKnrNormy::PokazZnaleziona(const std::string& symbol) {
    if (cbWarianty->isChecked()) {
        cbWarianty->setChecked(false);
        cbWariantyClick();
    }
    PokazSymbol(symbol, true);
    poSzukaniu_ = true;
    const std::string teraz =
        Tryb() == N::kNormy || gridWybor->Cells(0, gridWybor->Row()).empty() ? edSymbol->Text() : SymbolWiersza();
    return SymbNormyPasuje(teraz, symbol);
}

void TKnrNormy::bWejdzClick() {
    const std::string s = SymbolWiersza();
    if (s.empty()) return;
    const int mode = TrybWejdz(Tryb(), Warianty());
    ZapamietajSymbol(s, mode);
    ZrodloZmiany = 2;
    ZmienTryb(mode, s);
}

void TKnrNormy::bWsteczClick() {
    const std::string s = edSymbol->Text();
    const int mode = TrybWstecz(Tryb(), Warianty());
    ZapamietajSymbol(s, mode);
    ZrodloZmiany = 0;
    ZmienTryb(mode, s);
}

void TKnrNormy::tabsChange(bool zUzytkownika, bool zWariantow) {
    const int cel = TrybZakladki(tabs->currentIndex(), Warianty());
    if (zUzytkownika && PoziomTrybu(cel) > PoziomTrybu(Tryb())) {
        bWejdzClick();
        tabs->setCurrentIndex(ZakladkaTrybu(Tryb(), Warianty()));
        return;
    }
    std::string param = Tryb() == N::kNormy ? edSymbol->Text() : SymbolWiersza();
    if (zWariantow && !Warianty()) param = ParametrBezWariantow(param, tabs->currentIndex());
    ZapamietajSymbol(param, cel);
    ZrodloZmiany = 2;
    ZmienTryb(cel, param);
}

void TKnrNormy::cbWariantyClick() {
    const bool w = Warianty();
    if (w && tabs->count() == 5) {
        tabs->insertTab(4, "Warianty");
    } else if (!w && tabs->count() == 6) {
        if (tabs->currentIndex() == 4) tabs->setCurrentIndex(3);
        tabs->removeTab(4);
    }
    if (!wOtwarciu_ && zbiorNor->ZbiorTryb() >= N::kKatalogi) tabsChange(false, true);
}

void TKnrNormy::bPlusClick() {
    if (Tryb() == N::kKolumny || Tryb() == N::kKolumna) return;
    zbiorNor->PrzejdzDalej(edSymbol->Text());
}

void TKnrNormy::bMinusClick() {
    if (Tryb() == N::kKolumny || Tryb() == N::kKolumna) return;
    zbiorNor->PrzejdzWstecz(edSymbol->Text());
}

void TKnrNormy::bWyborClick() {
    if (Edycja()) {
        WyborWEdytorze();
        return;
    }
    if (edWzorzec->hasFocus()) {
        WyborWzorca();
        return;
    }
    if (edNorJM->hasFocus()) {
        ListaJednostekNormy();
        return;
    }
    if (edSymbol->hasFocus()) {
        ZrodloZmiany = 1;
        ZmienTryb(N::kKatalogi, "");
        return;
    }
    if (!wybZakres) {
        wybZakres = new TWybZakres(this);
        wybZakres->OnAkceptuj = [this](QObject*) {
            tabs->setCurrentIndex(wybZakres->Wybrany());
            tabsChange(true);
            UaktualnijWidok();
        };
        wybZakres->OnAnuluj = [this](QObject*) { UaktualnijWidok(); };
    }
    wybZakres->SetWiersze(WierszeZakresu(SymbolWiersza(), Warianty()));
    wybZakres->SetWybrany(tabs->currentIndex());
    wybZakres->move(tabs->mapTo(this, QPoint(20, tabs->height())));
    wybZakres->Popup();
    hb->ShowInfo("Wybierz zakres przeglądania"_cp);
}

// ------------------------------------------------------------------------------ level changes
void TKnrNormy::PrzedZmianaTrybu() {
    const int nowy = zbiorNor->ZbiorNowyTryb();
    const std::string param = zbiorNor->ZbiorTrybParam();
    edSymbol->SetText(ZamienZnak(param, '.', ' '));
    btnRozwinNazwy->setChecked(nowy != N::kNormy);
    if (ZrodloZmiany == 2) {
        const std::string nazwa = gridWybor->Cells(1, gridWybor->Row());
        if (nowy == N::kRozdzialy) lblKatalog->setText(ToQKodWewn(nazwa));
        else if (nowy == N::kTablice || nowy == N::kWariantyTablic) lblRozdzial->setText(ToQKodWewn(nazwa));
        else if (nowy == N::kNormyWariantu || nowy == N::kKolumny) lblTabela->setText(ToQKodWewn(nazwa));
    } else if (ZrodloZmiany == 1) {
        PokazNazwyPoziomu(nowy, param);
    }
    ZrodloZmiany = 1;
    if (nowy == N::kNormy) {
        ladowacz_->Start(true);
        return;
    }
    if (nowy == N::kKatalogi) zbiorWyk->GetLista().KasujZnaczniki();
    gridWybor->SetRowCount(1);
    for (int c = 0; c < 4; ++c) gridWybor->SetCells(c, 0, "");
    gridWybor->SetCells(1, 0, "Wczytywanie danych...");
    gridWybor->SetRow(0);
    klucze_.assign(1, {-2, ""});
    ladowacz_->Start(false);
    hdrWybor->SetColumns({"Symbol", NaglowekNazwyTrybu(nowy, param), "Jednostka", "Cena"});
    UlozKontrolki();
    hdrWybor->update();
}

void TKnrNormy::PokazNazwyPoziomu(int mode, const std::string& param) {
    auto nazwa = [this](const std::string& s) { return ToQ(Trim(zbiorNazPom->NazwaSymbolu(s))); };
    if (mode > N::kKatalogi) lblKatalog->setText(nazwa(param.substr(0, 4)));
    if (mode > N::kRozdzialy) lblRozdzial->setText(nazwa(param.substr(0, 7)));
    if (mode > N::kWariantyTablic) lblTabela->setText(nazwa(param));
}

void TKnrNormy::PoZmianieTrybu() {
    const int mode = Tryb();
    tabs->setCurrentIndex(ZakladkaTrybu(mode, Warianty()));
    if (mode == N::kNormy) {
        if (PokazCeny()) ceny_.Poszerz();
        // The name comes with the inputs: a norm read again without any keeps the labels it has.
        if (!czytanieNakladow_ || !zbiorNor->IsEmpty()) {
            lblNorma->setText(ToQKodWewn(zbiorNor->NazwaNormy()));
            const std::string jm = zbiorNor->Active() && !zbiorNor->IsEmpty() ? zbiorNor->Pole(10).AsString() : "";
            lblNorNazJM->setText(ToQKodWewn(Trim(jm).empty() ? std::string() : NazwaJednostki(jm)));
        }
        NowaNormaPoZmianie();
    }
    UlozKontrolki();
    UaktualnijWidok();
    if (const auto& zmiana = LurFormServices().ZmianaKontekstu) zmiana(this);
    if (mode == N::kNormy || ListaKompletna()) {
        hb->SetTextLeft("");
    } else {
        hb->SetTextLeft("wczytuję..."_cp);
    }
}

// ------------------------------------------------------------------------------ the level list
std::string TKnrNormy::SymbolWiersza() const {
    int row = gridWybor->Row();
    if (Tryb() == N::kKatalogi && gridWybor->Cells(0, row) == " " && row + 1 < gridWybor->RowCount()) ++row;
    return gridWybor->Cells(0, row);
}

void TKnrNormy::ZapamietajSymbol(const std::string& symbol, int mode) {
    SymbolDoZaznaczenia = WzorWiersza(symbol, mode);
}

bool TKnrNormy::DoczytajListe() {
    std::string symbol, nazwa, jm;
    if (!zbiorNor->NastepnaGrupa(symbol, nazwa, jm)) {
        if (gridWybor->Cells(0, 0).empty()) {
            if (Tryb() == N::kKatalogi) gridWybor->SetCells(1, 0, "Brak danych");
            else bWsteczClick();
        }
        ApplyBusyCursor();
        hb->SetTextLeft("");
        return false;
    }
    TLockUpdateScope<TLurForm> lock(*this);
    int klucz = -2;
    if (Tryb() == N::kKatalogi) {
        TWykLista& lista = zbiorWyk->GetLista();
        int poz = -1, pozNaglowka = -1;
        if (TWykLista::TWpis* n = lista.NaglowekKatalogu(symbol.substr(0, 4), poz, pozNaglowka)) {
            const bool naPierwszym = gridWybor->Row() == 0;
            WstawDoListy(" ", NaKodWewn(n->Nazwa), "", "", pozNaglowka);
            if (naPierwszym) gridWybor->SetRow(0);
        }
        klucz = poz >= 0 ? poz : lista.IndeksKatalogu(symbol.substr(0, 4));
        if (klucz < 0) klucz = lista.Licznik();
    }
    // The data set names the unit already; a level without one (tables) reads "brak".
    WstawDoListy(symbol, nazwa, jm == "brak" ? std::string() : jm, "", klucz);
    UlozKontrolki();
    return true;
}

void TKnrNormy::DoczytajWszystko() { ladowacz_->DoKonca(); }

void TKnrNormy::WstawDoListy(const std::string& symbol, const std::string& nazwa, const std::string& jm,
                             const std::string& cena, int klucz) {
    int row = 0;
    if (!gridWybor->Cells(0, 0).empty()) {
        const int n = gridWybor->RowCount();
        row = MiejsceWiersza(klucze_, klucz, symbol);
        gridWybor->SetRowCount(n + 1);
        klucze_.insert(klucze_.begin() + row, {klucz, symbol});
        if (row < n) {
            gridWybor->MoveRowTo(n, row);
            if (row <= gridWybor->Row() && gridWybor->Row() - gridWybor->TopRow() < gridWybor->VisibleRowCount() / 2)
                gridWybor->SetTopRow(0);
        }
    } else {
        klucze_.assign(1, {klucz, symbol});
    }
    gridWybor->SetCells(0, row, symbol);
    gridWybor->SetCells(1, row, nazwa);
    gridWybor->SetCells(2, row, jm);
    gridWybor->SetCells(3, row, cena);
    // Rows that arrive above the selected one must not stay hidden above the view while the
    // list below them leaves room: the view scrolls only as far as the list needs.
    const int najwyzej = std::max(0, gridWybor->RowCount() - gridWybor->VisibleRowCount());
    if (gridWybor->TopRow() > najwyzej) gridWybor->SetTopRow(najwyzej);
    if (!SymbolDoZaznaczenia.empty() && SymbolDoZaznaczenia != " " && symbol != " " &&
        WierszPasuje(symbol, SymbolDoZaznaczenia)) {
        gridWybor->SetRow(row);
        gridWybor->MakeRowVisible(row);
        SymbolDoZaznaczenia.clear();
    }
}

}  // namespace lurax
