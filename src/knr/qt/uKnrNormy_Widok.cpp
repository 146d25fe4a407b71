// The norms window: the state display (caption, panels, focus, key buttons, hints), the
// layout of its columns and panels, and the texts of the inputs grid.
#include "knr/qt/uKnrNormy.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/ZachowajFokus.h"
#include "ui/bajery.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace lurax {

using N = TZbNorm;

namespace {
constexpr int kWaskie = 660;
}

// ------------------------------------------------------------------------------ state display
void TKnrNormy::UaktualnijWidok() {
    if (!edSymbol || wOtwarciu_) return;
    const int mode = Tryb();
    const bool wybor = TrybWyboru || mode != N::kNormy;
    SetCaption(PrefiksTytulu + (wybor ? "NORMY - Wybór"_cp : "NORMY - Aktualizacja") + SufiksTytulu);
    // The grid of the new level takes the keyboard from the one it replaces before that one
    // hides: a hidden grid would hand it on to the symbol.
    const bool lista = mode >= N::kKatalogi && mode < N::kNormy, naklady = mode == N::kNormy;
    QWidget* fokus = QApplication::focusWidget();
    const bool zListy = fokus && !lista && pGridWybor->isVisible() && pGridWybor->isAncestorOf(fokus);
    const bool zNakladow = fokus && !naklady && pGridNorma->isVisible() && pGridNorma->isAncestorOf(fokus);
    if (lista) pGridWybor->setVisible(true);
    if (naklady) pGridNorma->setVisible(true);
    if (zListy && naklady) gridNorma->setFocus();
    if (zNakladow && lista) gridWybor->setFocus();
    if (!lista) pGridWybor->setVisible(false);
    if (!naklady) pGridNorma->setVisible(false);
    lblInfoNowaNorma->setVisible(edSymbol->hasFocus() && !lblInfoWklej->isVisible());
    pWartosci->setVisible(pGridNorma->isVisible() && PokazCeny());
    PokazNowaNorme();
    const bool zakres = wybZakres && wybZakres->isVisible();
    // The search closed with Enter at a hit: the keyboard comes back to the hit, where Enter
    // takes it, not to the symbol it was started from.
    if (poSzukaniu_ && !(szukaj_ && szukaj_->isVisible()) && Active() && !Blocked()) {
        poSzukaniu_ = false;
        if (edSymbol->hasFocus()) {
            if (pGridWybor->isVisible()) gridWybor->setFocus();
            else if (pGridNorma->isVisible()) gridNorma->setFocus();
        }
    }
    // The search window working for this one keeps the keyboard while this one shows its hits.
    if (!zakres && !edSymbol->hasFocus() && !pPozCen->isVisible() && !Edycja() && !lbJM->isVisible() && Active() &&
        !FokusWInnymOknie(*this)) {
        QWidget* f = QApplication::focusWidget();
        // Enter in the symbol gives the keyboard to the window itself while it shows the
        // symbol: the window is no control, the grid shown takes the keyboard from it.
        if ((!f || f == this || !isAncestorOf(f) || !f->isVisible()) && !FokusNowejNormy()) {
            if (pGridWybor->isVisible()) gridWybor->setFocus();
            else if (pGridNorma->isVisible()) gridNorma->setFocus();
        }
    }
    btnRozwinNazwyClick();
    PokazPrzyciski();
    PokazHinty();
    ShowTips();
}

void TKnrNormy::PokazPrzyciski() {
    TStanNorm s;
    s.Gotowe = Active() && !Blocked();
    s.Lista = gridWybor->hasFocus();
    s.Naklady = gridNorma->hasFocus();
    s.Symbol = edSymbol->hasFocus();
    s.Tryb = Tryb();
    s.PrzerzutNaKazdymPoziomie = PrzerzutNaKazdymPoziomie;
    s.Plus = edSymbol->Text().find('+') != std::string::npos;
    s.Serwis = Serwis();
    s.EdytorSymbolu = Edycja() && (editor->ActiveField == 1 || editor->ActiveField == 3);
    const TPrzyciskiNorm p = PrzyciskiNorm(s);
    const TWindowFactory& f = WindowFactory();
    bWybor->setEnabled(p.Wybor || (s.Gotowe && (edWzorzec->hasFocus() || edNorJM->hasFocus())));
    // A search can start wherever the keyboard is, the symbol field too.
    bSzukaj->setEnabled(s.Gotowe);
    bPlus->setEnabled(p.PlusMinus);
    bMinus->setEnabled(p.PlusMinus);
    bWstecz->setEnabled(p.Wstecz);
    bWejdz->setEnabled(p.Wejdz);
    bOpis->setEnabled(p.Opis && f.Jest("TKnrOpisy2"));
    bPrzerzut->setEnabled(p.Przerzut);
    bPopraw->setEnabled(p.PoprawDodaj && !Edycja());
    bDodaj->setEnabled(p.PoprawDodaj && !Edycja());
    bUsun->setEnabled(p.Usun && !Edycja());
    bWydruk->setEnabled(p.Wydruk && f.Jest("TKnrNorDruk"));
}

void TKnrNormy::PokazHinty() {
    const int mode = Tryb();
    const bool lista = gridWybor->hasFocus(), naklady = gridNorma->hasFocus(), symbol = edSymbol->hasFocus();
    hb->SetTextAccept(TrybWyboru && mode == N::kNormy ? "Przerzut" : "");
    const bool wzorzec = edWzorzec->hasFocus(), nazwa = edNorma->hasFocus(), jm = edNorJM->hasFocus();
    hb->SetTextCancel(symbol ? "Zamknij" : Edycja() || wzorzec || nazwa || jm ? "Anuluj" : "Cofnij");
    bWybor->setToolTip(ToQ(lista || naklady ? "F4 - Zmiana zakresu"
                           : symbol         ? "F4 - Powrót do wykazu katalogów"_cp
                           : wzorzec        ? "F4 - Wybór normy ze zbioru"_cp
                           : jm             ? "F4 - Wybór jednostki"_cp
                                            : ""));
    const THintyRuchu h = HintyRuchu(mode);
    bPlus->setToolTip(ToQ(h.Plus));
    bMinus->setToolTip(ToQ(h.Minus));
    bWstecz->setToolTip(ToQ(h.Wstecz));
    bWejdz->setToolTip(ToQ(h.Wejdz));
    if (Edycja()) {
        static constexpr std::string_view pola[] = {"Podaj rodzaj środka (R, M, S)"_cpv,
                                                    "",
                                                    "",
                                                    "Podaj symbol jednostki miary (F4-Wybór)"_cpv,
                                                    "Podaj ilość"_cpv,
                                                    "^ - nie liczy procentów materiałów pomocniczych"_cpv};
        const int f = editor->ActiveField;
        std::string t = f >= 0 && f < 6 ? std::string(pola[f]) : std::string();
        if (f == 1)
            t = EdytorSrodkow() && EdytorSrodkow()->Rodzaj == 'S' ? "Podaj symbol sprzętu (F4-Wybór)"_cp
                                                                  : "Podaj symbol materiału (F4-Wybór)"_cp;
        hb->ShowInfo(t);
    } else if (wybZakres && wybZakres->isVisible()) {
        hb->ShowInfo("Wybierz zakres przeglądania"_cp);
    } else if (wzorzec || nazwa || jm) {
        hb->ShowInfo(wzorzec ? "Podaj symbol normy wzorcowej (F4-Wybór, ESC-Rezygnacja)"_cp
                     : nazwa ? "Podaj nazwę normy"_cp
                             : "Podaj jednostkę normy (F4-Wybór)"_cp);
    } else if (symbol) {
        hb->ShowInfo(lblInfoWklej->isVisible() ? "Wpisz symbol tworzonej normy,  ENTER - Dalej"
                                               : "Wpisz symbol katalogu/rozdziału/tabelki/normy"_cp);
    } else if (lista) {
        bool zmien = true;
        const std::string t = HintListy(mode, zmien);
        if (zmien) hb->ShowInfo(t);
    } else if (naklady) {
        hb->ShowInfo(TrybWyboru ? "F11 - Przerzut normy do kosztorysu" : "");
    }
    hb->SetTextLeft(!pGridWybor->isVisible() || ListaKompletna() ? "" : "wczytuję..."_cp);
}

void TKnrNormy::btnRozwinNazwyClick() {
    const bool wcisniety = btnRozwinNazwy->isChecked();
    btnRozwinNazwy->setText(ToQ(wcisniety ? "Zwiń"_cp : "Rozwiń"_cp));
    btnRozwinNazwy->setToolTip(ToQ(wcisniety ? "Schowanie nazw" : "Pokazanie nazw"));
    const int poziom = PoziomTrybu(Tryb());
    btnRozwinNazwy->setVisible(poziom == 6 && !edSymbol->hasFocus() && !edWzorzec->hasFocus());
    pNazwaN->setVisible(poziom == 6);
    const int wys = poziom <= 1 ? 0 : poziom == 2 ? 20 : poziom == 3 ? 40 : pNazwaN->isVisible() ? 57 : 60;
    pNazwyKRT->setVisible(poziom > 1 && wcisniety);
    pNazwyKRT->resize(pNazwyKRT->width(), wys);
    lblKatalog->setGeometry(6, 2, pNazwyKRT->width() - 12, 18);
    lblRozdzial->setGeometry(6, 20, pNazwyKRT->width() - 12, 18);
    lblTabela->setGeometry(6, 38, pNazwyKRT->width() - 12, wys > 40 ? wys - 38 : 0);
    lblRozdzial->setVisible(poziom > 2);
    lblTabela->setVisible(poziom > 3);
    // The panels above the grids changed height: the frame lays its controls out again now.
    if (QLayout* l = pFrame->layout()) {
        l->invalidate();
        l->activate();
    }
    UlozKontrolki();
}

// ------------------------------------------------------------------------------ layout
void TKnrNormy::UlozKontrolki() {
    if (!gridWybor) return;
    QWidget* gora = tabs->parentWidget();
    pCeny->setVisible(PoziomTrybu(Tryb()) == 6 && width() > kWaskie);
    tabs->resize(tabs->sizeHint().width(), tabs->height());
    btnRozwinNazwy->move(tabs->x() + tabs->width() + 5, tabs->y() + 2);
    pCeny->move(gora->width() - pCeny->width() - 4, tabs->y());
    if (pGridWybor->isVisible() || !pGridNorma->isVisible()) KolumnyListy();
    else KolumnyNaklady();
    // Key buttons share the row: the "+" and "-" keys narrow, the others alike.
    QWidget* rzad = bWybor->parentWidget();
    std::vector<TLurBtn*> widoczne;
    int zOpisem = 0;
    for (TLurBtn* b :
         {bWydruk, bWybor, bSzukaj, bOpis, bMinus, bPlus, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bPrzerzut})
        if (!b->isHidden()) {
            widoczne.push_back(b);
            zOpisem += !b->Opis().empty();
        }
    const int waskie = static_cast<int>(widoczne.size()) - zOpisem;
    const int szeroki = std::max(40, (rzad->width() - 4 - 34 * waskie) / std::max(1, zOpisem));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        b->setGeometry(x, 2, b->Opis().empty() ? 34 : szeroki, rzad->height() - 4);
        x += b->width();
    }
    // Name and unit of the norm.
    const int prawa = pCeny->isVisible() ? pCeny->x() - 5 : hdrNorma->GetTotalWidth();
    lblNorNazJM->setGeometry(prawa - 90, 4, 90, 16);
    lblJednostka->setGeometry(lblNorNazJM->x() - 65, 4, 60, 16);
    const int szer = std::max(50, lblJednostka->x() - 10 - 6);
    lblNorma->setGeometry(6, 4, szer, lblNorma->heightForWidth(szer) > 0 ? lblNorma->heightForWidth(szer) : 16);
    pNazwaN->resize(pNazwaN->width(), lblNorma->height() + 10);
    UlozNowaNorme();
    PokazWartosciNormy();
}

void TKnrNormy::KolumnyListy() {
    const int poziom = PoziomTrybu(Tryb());
    const int dawna = gridWybor->ColWidths(1);
    gridWybor->SetColWidths(3, 0);
    gridWybor->SetColWidths(2, poziom >= 3 && poziom <= 5 ? 80 : 0);
    gridWybor->SetColWidths(0, 200);
    const int klient = gridWybor->viewport()->width();
    gridWybor->SetColWidths(1, std::max(40, klient - gridWybor->ColWidths(0) - gridWybor->ColWidths(2) - 3));
    if (gridWybor->ColWidths(1) != dawna) hdrWybor->update();
    hdrWybor->SetButtons(klient < gridWybor->width());
}

void TKnrNormy::KolumnyNaklady() {
    const bool ceny = PokazCeny() && width() > kWaskie;
    gridNorma->SetColWidths(4, ceny ? 70 : 80);
    gridNorma->SetColWidths(6, ceny ? 75 : 0);
    gridNorma->SetColWidths(7, ceny ? 85 : 0);
    gridNorma->SetColWidths(8, ceny ? 90 : 0);
    int reszta = 0;
    for (int c = 0; c < 9; ++c)
        if (c != 2) reszta += gridNorma->ColWidths(c) + 1;  // hidden columns keep their line
    gridNorma->SetColWidths(2, std::max(60, gridNorma->viewport()->width() - reszta - 3));
    hdrNorma->update();
    hdrNorma->SetButtons(gridNorma->viewport()->width() < gridNorma->width());
}

// ------------------------------------------------------------------------------ inputs grid
std::string TKnrNormy::TekstKomorki(int kolumna, bool& pogrubiony, TColor& kolor) {
    pogrubiony = false;
    kolor = clBlack;
    if (!zbiorNor->Active() || zbiorNor->IsEmpty()) return {};
    const std::string rodzaj = zbiorNor->RodzajSrodka();
    const TColor kolorRodzaju = rodzaj == "M"   ? 0x004AD5
                                : rodzaj == "R" ? 0xFF0000
                                : rodzaj == "S" ? 0x008000
                                                : clBlack;
    switch (kolumna) {
        case 0: kolor = kolorRodzaju; return rodzaj;
        case 1: return zbiorNor->FieldByName("IND_SR").AsString();
        case 2: return zbiorNor->NazwaSrodka();
        case 3: {
            const std::string kod = rodzaj == "S" ? std::string("148") : zbiorNor->FieldByName("KOD_SWW").AsString();
            // Unit names are in the display letter code (superscripts); the grid draws them so.
            return Trim(kod).empty() ? std::string() : NazwaJednostki(kod);
        }
        case 4: return FixStr3(zbiorNor->FieldByName("IL_SR").AsFloat());
        case 5: return zbiorNor->FieldByName("WYR").AsString();
        default: break;
    }
    if (!PokazCeny() || !zbiorNor->JestDaneSrodka()) return {};
    const TNorDaneSrodka& d = *zbiorNor->DaneSrodka();
    std::string t;
    if (kolumna == 6) t = zbiorNor->FieldByName("WS").AsString() == "D" ? std::string() : FixStr2(d.Cena);
    else if (kolumna == 7) t = FixStr2(d.Wartosc);
    else if (kolumna == 8 && d.PierwszyWRodzaju) {
        const int k = rodzaj == "R" ? TZbNorCen::kR : rodzaj == "M" ? TZbNorCen::kM : TZbNorCen::kS;
        t = NumStr2(zbiorNor->CenaSkladnika(k));
        pogrubiony = true;
        return t;
    }
    if (kolumna == 6 || kolumna == 7) {
        kolor = kolorRodzaju;
        if (t == "0,00") {
            pogrubiony = true;
            kolor = 0x0000FF;
        }
    }
    return t;
}

}  // namespace lurax
