// The norms window: the state display (caption, panels, focus, key buttons, hints), the
// layout of its columns and panels, and the texts of the inputs grid.
#include "knr/qt/uKnrNormy_Widok.h"

#include "knr/qt/uKnrNormy_Elementy.h"
#include "knr/qt/uKnrNormy_Okno.h"
#include "knr/uKnrNormyTryby.h"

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
#include "ui/katalog/OknoKatalogu.h"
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
// Width limit in pixels: price columns and the price panel need a window wider than this, so at
// exactly 660 the narrow layout still applies.
constexpr int kWaskie = 660;
}

// ------------------------------------------------------------------------------ state display
void TKnrNormyWidok::UaktualnijWidok() {
    // Nothing can be shown before the symbol field exists, and while the window is opening the
    // whole refresh is skipped.
    if (!k_.edSymbol || okno_.Otwierane()) return;
    const int mode = okno_.Tryb();
    // Every level above the norm itself counts as choosing, so the second caption appears just at
    // the norm level of a window not opened for selection.
    const bool wybor = forma_.TrybWyboru || mode != N::kNormy;
    forma_.SetCaption(forma_.PrefiksTytulu + (wybor ? "NORMY - Wybór"_cp : "NORMY - Aktualizacja") +
                      forma_.SufiksTytulu);
    // The grid of the new level takes the keyboard from the one it replaces before that one
    // hides: a hidden grid would hand it on to the symbol.
    const bool lista = mode >= N::kKatalogi && mode < N::kNormy, naklady = mode == N::kNormy;
    // The focus and both flags are read before any panel changes visibility. Once the old grid is
    // hidden, its isVisible() is false and the move would no longer be recognised.
    QWidget* fokus = QApplication::focusWidget();
    const bool zListy = fokus && !lista && k_.pGridWybor->isVisible() && k_.pGridWybor->isAncestorOf(fokus);
    const bool zNakladow = fokus && !naklady && k_.pGridNorma->isVisible() && k_.pGridNorma->isAncestorOf(fokus);
    if (lista) k_.pGridWybor->setVisible(true);
    if (naklady) k_.pGridNorma->setVisible(true);
    if (zListy && naklady) k_.gridNorma->setFocus();
    if (zNakladow && lista) k_.gridWybor->setFocus();
    // The old panel hides after the focus has moved. When neither level group applies, both panels
    // end up hidden.
    if (!lista) k_.pGridWybor->setVisible(false);
    if (!naklady) k_.pGridNorma->setVisible(false);
    k_.lblInfoNowaNorma->setVisible(k_.edSymbol->hasFocus() && !k_.lblInfoWklej->isVisible());
    // Depends on the inputs panel's visibility, so it has to follow the show and hide steps above.
    k_.pWartosci->setVisible(k_.pGridNorma->isVisible() && okno_.PokazCeny());
    okno_.PokazNowaNorme();
    const bool zakres = k_.wybZakres && k_.wybZakres->isVisible();
    // The search closed with Enter at a hit: the keyboard comes back to the hit, where Enter
    // takes it, not to the symbol it was started from.
    if (poSzukaniu_ && !okno_.SzukanieWidoczne() && forma_.Active() && !forma_.Blocked()) {
        // The flag is spent on the first refresh after the search has gone, even when the symbol
        // has no focus. Otherwise a later, deliberate visit to the symbol field would lose the
        // keyboard.
        poSzukaniu_ = false;
        if (k_.edSymbol->hasFocus()) {
            if (k_.pGridWybor->isVisible()) k_.gridWybor->setFocus();
            else if (k_.pGridNorma->isVisible()) k_.gridNorma->setFocus();
        }
    }
    // The search window working for this one keeps the keyboard while this one shows its hits.
    if (!zakres && !k_.edSymbol->hasFocus() && !k_.pPozCen->isVisible() && !okno_.Edycja() && !k_.lbJM->isVisible() &&
        forma_.Active() && !FokusWInnymOknie(forma_)) {
        // The grid takes the keyboard just when nobody useful has it: no focus widget, the window
        // itself, a widget outside it or a hidden one. A visible control inside the window keeps
        // it.
        QWidget* f = QApplication::focusWidget();
        // Enter in the symbol gives the keyboard to the window itself while it shows the
        // symbol: the window is no control, the grid shown takes the keyboard from it.
        if ((!f || f == &forma_ || !forma_.isAncestorOf(f) || !f->isVisible()) && !okno_.FokusNowejNormy()) {
            if (k_.pGridWybor->isVisible()) k_.gridWybor->setFocus();
            else if (k_.pGridNorma->isVisible()) k_.gridNorma->setFocus();
        }
    }
    // These steps run last because they read the state settled above: the names fix the panel
    // heights and the layout, while the buttons and hints go by which control has the focus now.
    RozwinNazwy();
    PokazPrzyciski();
    PokazHinty();
    forma_.ShowTips();
}

// Collects the window's state into one record, lets PrzyciskiNorm decide from it, and then narrows
// the answer by what the record leaves out: which windows the factory can open and whether the
// inputs grid is being edited.
void TKnrNormyWidok::PokazPrzyciski() {
    TStanNorm s;
    s.Gotowe = forma_.Active() && !forma_.Blocked();
    s.Lista = k_.gridWybor->hasFocus();
    s.Naklady = k_.gridNorma->hasFocus();
    s.Symbol = k_.edSymbol->hasFocus();
    s.Tryb = okno_.Tryb();
    s.PrzerzutNaKazdymPoziomie = przerzutNaKazdymPoziomie_;
    s.Plus = k_.edSymbol->Text().find('+') != std::string::npos;
    s.Serwis = okno_.Serwis();
    // Fields 1 and 3 of the editor are the ones whose hints in PokazHinty offer F4, so the rule
    // must know that one of them is active.
    s.EdytorSymbolu = okno_.Edycja() && (k_.editor->ActiveField == 1 || k_.editor->ActiveField == 3);
    const TPrzyciskiNorm p = PrzyciskiNorm(s);
    const TWindowFactory& f = WindowFactory();
    // The pattern and unit fields have their own F4 action, but the record above does not tell
    // that they have the focus, so they are added here.
    k_.bWybor->setEnabled(p.Wybor || (s.Gotowe && (k_.edWzorzec->hasFocus() || k_.edNorJM->hasFocus())));
    // A search can start wherever the keyboard is, the symbol field too.
    k_.bSzukaj->setEnabled(s.Gotowe);
    k_.bPlus->setEnabled(p.PlusMinus);
    k_.bMinus->setEnabled(p.PlusMinus);
    k_.bWstecz->setEnabled(p.Wstecz);
    k_.bWejdz->setEnabled(p.Wejdz);
    k_.bOpis->setEnabled(p.Opis && f.Jest("TKnrOpisy2"));
    k_.bPrzerzut->setEnabled(p.Przerzut);
    // While a cell is being edited, changing, adding and deleting stay off whatever the rule says,
    // because an edit is still open on the row.
    k_.bPopraw->setEnabled(p.PoprawDodaj && !okno_.Edycja());
    k_.bDodaj->setEnabled(p.PoprawDodaj && !okno_.Edycja());
    k_.bUsun->setEnabled(p.Usun && !okno_.Edycja());
    k_.bWydruk->setEnabled(p.Wydruk && f.Jest("TKnrNorDruk"));
}

void TKnrNormyWidok::PokazHinty() {
    const int mode = okno_.Tryb();
    const bool lista = k_.gridWybor->hasFocus(), naklady = k_.gridNorma->hasFocus(), symbol = k_.edSymbol->hasFocus();
    // An empty text is set outside selection mode and above the norm level, so a label from an
    // earlier state does not stay.
    forma_.hb->SetTextAccept(forma_.TrybWyboru && mode == N::kNormy ? "Przerzut" : "");
    const bool wzorzec = k_.edWzorzec->hasFocus(), nazwa = k_.edNorma->hasFocus(), jm = k_.edNorJM->hasFocus();
    // The symbol field is tested first: there the cancel key closes, even if another condition
    // holds too. In an edit or one of the three norm fields it cancels, elsewhere it goes back.
    forma_.hb->SetTextCancel(symbol ? "Zamknij" : okno_.Edycja() || wzorzec || nazwa || jm ? "Anuluj" : "Cofnij");
    // F4 does something else in each place. The name field has no F4 action, so it falls through
    // to an empty hint.
    k_.bWybor->setToolTip(ToQ(lista || naklady ? "F4 - Zmiana zakresu"
                              : symbol         ? "F4 - Powrót do wykazu katalogów"_cp
                              : wzorzec        ? "F4 - Wybór normy ze zbioru"_cp
                              : jm             ? "F4 - Wybór jednostki"_cp
                                               : ""));
    const THintyRuchu h = HintyRuchu(mode);
    k_.bPlus->setToolTip(ToQ(h.Plus));
    k_.bMinus->setToolTip(ToQ(h.Minus));
    k_.bWstecz->setToolTip(ToQ(h.Wstecz));
    k_.bWejdz->setToolTip(ToQ(h.Wejdz));
    if (okno_.Edycja()) {
        // Indexed by the editor's active field. Entry 1 is empty because its text depends on the
        // kind of input and is chosen below; entry 2 has no hint.
        static constexpr std::string_view pola[] = {"Podaj rodzaj środka (R, M, S)"_cpv,
                                                    "",
                                                    "",
                                                    "Podaj symbol jednostki miary (F4-Wybór)"_cpv,
                                                    "Podaj ilość"_cpv,
                                                    "^ - nie liczy procentów materiałów pomocniczych"_cpv};
        const int f = k_.editor->ActiveField;
        // The range check also covers a field number below zero, when no field is active: the text
        // is then empty and clears the line. The bound 6 must follow the length of the table.
        std::string t = f >= 0 && f < 6 ? std::string(pola[f]) : std::string();
        if (f == 1)
            t = okno_.RodzajEdytowany() == 'S' ? "Podaj symbol sprzętu (F4-Wybór)"_cp
                                               : "Podaj symbol materiału (F4-Wybór)"_cp;
        forma_.hb->ShowInfo(t);
    } else if (k_.wybZakres && k_.wybZakres->isVisible()) {
        forma_.hb->ShowInfo("Wybierz zakres przeglądania"_cp);
    } else if (wzorzec || nazwa || jm) {
        forma_.hb->ShowInfo(wzorzec ? "Podaj symbol normy wzorcowej (F4-Wybór, ESC-Rezygnacja)"_cp
                            : nazwa ? "Podaj nazwę normy"_cp
                                    : "Podaj jednostkę normy (F4-Wybór)"_cp);
    } else if (symbol) {
        forma_.hb->ShowInfo(k_.lblInfoWklej->isVisible() ? "Wpisz symbol tworzonej normy,  ENTER - Dalej"
                                                         : "Wpisz symbol katalogu/rozdziału/tabelki/normy"_cp);
    } else if (lista) {
        // HintListy gets the flag by name and can turn it off; the hint line then keeps the text
        // it has.
        bool zmien = true;
        const std::string t = HintListy(mode, zmien);
        if (zmien) forma_.hb->ShowInfo(t);
    } else if (naklady) {
        forma_.hb->ShowInfo(forma_.TrybWyboru ? "F11 - Przerzut normy do kosztorysu" : "");
    }
    // The loading note needs both a visible list and an unfinished one. In the inputs view the
    // text is cleared even if the list is still incomplete.
    forma_.hb->SetTextLeft(!k_.pGridWybor->isVisible() || okno_.ListaKompletna() ? "" : "wczytuję..."_cp);
}

// Sets the name panels for the level, then makes the layout settle and calls UlozKontrolki, so a
// caller needs no separate layout call.
void TKnrNormyWidok::RozwinNazwy() {
    const bool wcisniety = k_.btnRozwinNazwy->isChecked();
    k_.btnRozwinNazwy->setText(ToQ(wcisniety ? "Zwiń"_cp : "Rozwiń"_cp));
    k_.btnRozwinNazwy->setToolTip(ToQ(wcisniety ? "Schowanie nazw" : "Pokazanie nazw"));
    const int poziom = PoziomTrybu(okno_.Tryb());
    // The button shows at level 6 alone, but its pressed state still decides at levels 2 to 5
    // whether the name panel is open.
    k_.btnRozwinNazwy->setVisible(poziom == 6 && !k_.edSymbol->hasFocus() && !k_.edWzorzec->hasFocus());
    k_.pNazwaN->setVisible(poziom == 6);
    // The height grows with the number of names: each label takes 18 pixels and starts at 2, 20 or
    // 38. Level 2 gives 20, level 3 gives 40, level 4 gives 60. It is 57 when the norm's name
    // panel is really on screen below it.
    const int wys = poziom <= 1 ? 0 : poziom == 2 ? 20 : poziom == 3 ? 40 : k_.pNazwaN->isVisible() ? 57 : 60;
    k_.pNazwyKRT->setVisible(poziom > 1 && wcisniety);
    k_.pNazwyKRT->resize(k_.pNazwyKRT->width(), wys);
    k_.lblKatalog->setGeometry(6, 2, k_.pNazwyKRT->width() - 12, 18);
    k_.lblRozdzial->setGeometry(6, 20, k_.pNazwyKRT->width() - 12, 18);
    // The third label gets what is left under the first two: 60 - 38 = 22, or 57 - 38 = 19. At 40
    // or less it gets no height.
    k_.lblTabela->setGeometry(6, 38, k_.pNazwyKRT->width() - 12, wys > 40 ? wys - 38 : 0);
    k_.lblRozdzial->setVisible(poziom > 2);
    k_.lblTabela->setVisible(poziom > 3);
    // The panels above the grids changed height: the frame lays its controls out again now.
    if (QLayout* l = forma_.pFrame->layout()) {
        // Activating the layout at once, instead of waiting for the event loop, gives
        // UlozKontrolki the final sizes to measure.
        l->invalidate();
        l->activate();
    }
    UlozKontrolki();
}

// ------------------------------------------------------------------------------ layout
void TKnrNormyWidok::UlozKontrolki() {
    // A resize can come before the grids are built; there is nothing to lay out then.
    if (!k_.gridWybor) return;
    QWidget* gora = k_.tabs->parentWidget();
    // Set before the name and unit are placed below, because their right edge depends on whether
    // this panel is visible.
    k_.pCeny->setVisible(PoziomTrybu(okno_.Tryb()) == 6 && forma_.width() > kWaskie);
    // The tab bar shrinks to its tabs first, so that the expand button can stand right after the
    // last one.
    k_.tabs->resize(k_.tabs->sizeHint().width(), k_.tabs->height());
    k_.btnRozwinNazwy->move(k_.tabs->x() + k_.tabs->width() + 5, k_.tabs->y() + 2);
    k_.pCeny->move(gora->width() - k_.pCeny->width() - 4, k_.tabs->y());
    // With neither grid on screen the list's columns are set, so one of the two branches runs in
    // each layout.
    if (k_.pGridWybor->isVisible() || !k_.pGridNorma->isVisible()) KolumnyListy();
    else KolumnyNaklady();
    // Key buttons share the row: the "+" and "-" keys narrow, the others alike.
    QWidget* rzad = k_.bWybor->parentWidget();
    // isHidden() tells whether a button was hidden on purpose. isVisible() would also be false for
    // every button while the window is not on screen yet, and the row would be laid out empty.
    std::vector<TLurBtn*> widoczne;
    int zOpisem = 0;
    for (TLurBtn* b : {k_.bWydruk, k_.bWybor, k_.bSzukaj, k_.bOpis, k_.bMinus, k_.bPlus, k_.bWstecz, k_.bWejdz,
                       k_.bPopraw, k_.bDodaj, k_.bUsun, k_.bPrzerzut})
        if (!b->isHidden()) {
            widoczne.push_back(b);
            zOpisem += !b->Opis().empty();
        }
    const int waskie = static_cast<int>(widoczne.size()) - zOpisem;
    // Buttons without a caption take 34 pixels and the others share the rest. With a row of 800,
    // ten captioned and two narrow: (800 - 4 - 68) / 10 = 72. The inner maximum prevents division
    // by zero; the outer one keeps 40 pixels even if the row then overflows.
    const int szeroki = std::max(40, (rzad->width() - 4 - 34 * waskie) / std::max(1, zOpisem));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        b->setGeometry(x, 2, b->Opis().empty() ? 34 : szeroki, rzad->height() - 4);
        x += b->width();
    }
    // Name and unit of the norm.
    const int prawa = k_.pCeny->isVisible() ? k_.pCeny->x() - 5 : k_.hdrNorma->GetTotalWidth();
    // Placed from the right edge leftwards. With prawa at 600 the unit starts at 510, its label at
    // 445, and the name gets 445 - 16 = 429 pixels.
    k_.lblNorNazJM->setGeometry(prawa - 90, 4, 90, 16);
    k_.lblJednostka->setGeometry(k_.lblNorNazJM->x() - 65, 4, 60, 16);
    const int szer = std::max(50, k_.lblJednostka->x() - 10 - 6);
    // The name wraps, so its height follows from the width just computed. Qt returns -1 for a
    // widget without such a dependency, and one line of 16 is used then.
    k_.lblNorma->setGeometry(6, 4, szer,
                             k_.lblNorma->heightForWidth(szer) > 0 ? k_.lblNorma->heightForWidth(szer) : 16);
    // The panel follows the wrapped name: 4 pixels above it and 6 below.
    k_.pNazwaN->resize(k_.pNazwaN->width(), k_.lblNorma->height() + 10);
    okno_.UlozNowaNorme();
    okno_.PokazWartosciNormy();
}

void TKnrNormyWidok::KolumnyListy() {
    const int poziom = PoziomTrybu(okno_.Tryb());
    // Remembered so that the header is repainted just when the width of the name column really
    // changes.
    const int dawna = k_.gridWybor->ColWidths(1);
    k_.gridWybor->SetColWidths(3, 0);
    // The third column appears at levels 3 to 5; elsewhere it has no width and the name gains its
    // 80 pixels.
    k_.gridWybor->SetColWidths(2, poziom >= 3 && poziom <= 5 ? 80 : 0);
    k_.gridWybor->SetColWidths(0, 200);
    const int klient = k_.gridWybor->viewport()->width();
    // The name takes the remainder of the viewport, which excludes a scroll bar. For 700 pixels
    // with the third column shown: 700 - 200 - 80 - 3 = 417, but at least 40.
    k_.gridWybor->SetColWidths(1, std::max(40, klient - k_.gridWybor->ColWidths(0) - k_.gridWybor->ColWidths(2) - 3));
    if (k_.gridWybor->ColWidths(1) != dawna) k_.hdrWybor->update();
    k_.hdrWybor->SetButtons(klient < k_.gridWybor->width());
}

void TKnrNormyWidok::KolumnyNaklady() {
    // The same width limit as for the price panel, so the columns and the panel disappear together
    // when the window narrows.
    const bool ceny = okno_.PokazCeny() && forma_.width() > kWaskie;
    k_.gridNorma->SetColWidths(4, ceny ? 70 : 80);
    k_.gridNorma->SetColWidths(6, ceny ? 75 : 0);
    k_.gridNorma->SetColWidths(7, ceny ? 85 : 0);
    k_.gridNorma->SetColWidths(8, ceny ? 90 : 0);
    int reszta = 0;
    for (int c = 0; c < 9; ++c)
        if (c != 2) reszta += k_.gridNorma->ColWidths(c) + 1;  // hidden columns keep their line
    // The name column is set last, from the sum of the others. If they take 350 with their lines
    // and the viewport is 700, it gets 347; below 60 it stops shrinking.
    k_.gridNorma->SetColWidths(2, std::max(60, k_.gridNorma->viewport()->width() - reszta - 3));
    k_.hdrNorma->update();
    k_.hdrNorma->SetButtons(k_.gridNorma->viewport()->width() < k_.gridNorma->width());
}

// ------------------------------------------------------------------------------ inputs grid
std::string TKnrNormyWidok::TekstKomorki(int kolumna, bool& pogrubiony, TColor& kolor) {
    // Both outputs get their defaults before any return, so the caller can use them for an empty
    // cell too.
    pogrubiony = false;
    kolor = clBlack;
    // Without a current record no field may be read.
    if (!k_.zbiorNor->Active() || k_.zbiorNor->IsEmpty()) return {};
    const std::string rodzaj = k_.zbiorNor->RodzajSrodka();
    // Colours are in VCL order, blue in the high byte and red in the low one, so 0xFF0000 is blue
    // and 0x0000FF further down is red.
    const TColor kolorRodzaju = rodzaj == "M"   ? 0x004AD5
                                : rodzaj == "R" ? 0xFF0000
                                : rodzaj == "S" ? 0x008000
                                                : clBlack;
    switch (kolumna) {
        case 0: kolor = kolorRodzaju; return rodzaj;
        case 1: return k_.zbiorNor->FieldByName("IND_SR").AsString();
        case 2: return k_.zbiorNor->NazwaSrodka();
        case 3: {
            // For kind S the unit code is fixed and the record's own field is not read.
            const std::string kod = rodzaj == "S" ? std::string("148") : k_.zbiorNor->FieldByName("KOD_SWW").AsString();
            // Unit names are in the display letter code (superscripts); the grid draws them so.
            return Trim(kod).empty() ? std::string() : NazwaJednostki(kod);
        }
        case 4: return FixStr3(k_.zbiorNor->FieldByName("IL_SR").AsFloat());
        case 5: return k_.zbiorNor->FieldByName("WYR").AsString();
        default: break;
    }
    // Columns 0 to 5 have returned by now. The pointer below is dereferenced just after this
    // check, so the check must stay ahead of it.
    if (!okno_.PokazCeny() || !k_.zbiorNor->JestDaneSrodka()) return {};
    const TNorDaneSrodka& d = *k_.zbiorNor->DaneSrodka();
    std::string t;
    // A record with "D" in WS shows no price; its value in column 7 is still shown.
    if (kolumna == 6) t = k_.zbiorNor->FieldByName("WS").AsString() == "D" ? std::string() : FixStr2(d.Cena);
    else if (kolumna == 7) t = FixStr2(d.Wartosc);
    else if (kolumna == 8 && d.PierwszyWRodzaju) {
        // The total of a kind stands just at its first row. In the other rows column 8 falls
        // through to the end and stays empty.
        const int k = rodzaj == "R" ? TZbNorCen::kR : rodzaj == "M" ? TZbNorCen::kM : TZbNorCen::kS;
        t = NumStr2(k_.zbiorNor->CenaSkladnika(k));
        pogrubiony = true;
        return t;
    }
    if (kolumna == 6 || kolumna == 7) {
        kolor = kolorRodzaju;
        // The formatted text is compared, not the number, so an amount that merely rounds to 0,00
        // is marked as well.
        if (t == "0,00") {
            pogrubiony = true;
            kolor = 0x0000FF;
        }
    }
    return t;
}

}  // namespace lurax
