// The composite elements window's row editor over items and inputs, the modified copies it
// asks for first, deleting rows, the unit list and the pickers of the symbol column.
#include "knr/qt/uKnrNScal.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "core/ext_Wzor.h"
#include "core/ext_Zaokr.h"
#include "catalogs/zbWlasne.h"
#include "knr/qt/uKnrNScalWsp.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/VclColor.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>

#include <algorithm>

namespace lurax {

namespace {

QRect RectWiersza(const TGridCore& g, int wiersz) {
    const TGridRect r = g.CellRect(0, wiersz);
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

}  // namespace

// The editor works through callbacks: leaving a field goes to WyjsciePola, accepting the row to
// editorAccept, and cancelling to KoniecEdycji. The edited values themselves live in edytor_,
// which ZacznijEdycje creates for one edit.
void TKnrNScal::ZbudujEdytor() {
    editor = new TLurGridEdit(pTresc);
    editor->setObjectName("editor");
    editor->setFont(VclFont("Courier New", 15));
    editor->SetGrid(grid2);
    editor->hide();
    editor->OnFieldEnter = [this](QObject*) {
        PokazHint();
        PokazPrzyciski();
    };
    editor->OnFieldExit = [this](QObject*) {
        TBusyCursorScope busy;
        if (!WyjsciePola(editor->ActiveField)) editor->FieldRejected = true;
    };
    editor->OnAccept = [this](QObject*) { editorAccept(); };
    editor->OnCancel = [this](QObject*) {
        anulowanoDodawanie_ = editor->NewRowMode();
        KoniecEdycji();
    };
    // Losing the keyboard cancels the row, except while the unit list, a block of the window or
    // the excavation dialog has taken it on the edit's behalf; without these exceptions choosing a
    // unit would throw the row away.
    editor->OnExit = [this](QObject*) {
        if (lbJM->isVisible() || Blocked() || wOknieWykopu_) return;
        editor->NextField = -1;
        editor->Cancel();
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { editorKeyDown(key, shift); };
    ZbudujListeJednostek();
}

// F4 chooses the symbol or the unit, F11 opens the quantity's formula, F10 brings the default
// name back.
void TKnrNScal::editorKeyDown(int& key, TShiftState shift) {
    if (shift != 0 || !edytor_) return;
    const int sym = pozycje_ ? kPozSymbol : kSrSymbol, jm = pozycje_ ? kPozJm : kSrJm;
    if (key == Qt::Key_F4 && (editor->ActiveField == sym || editor->ActiveField == jm)) {
        key = 0;
        WyborWEdytorze();
    } else if (key == Qt::Key_F11 && pozycje_ && editor->ActiveField == kPozIlosc) {
        key = 0;
        // The formula column may have no width yet, so it is opened and the field descriptions are
        // rebuilt first. The posted Enter then leaves the quantity in the usual way, with its
        // checks, and NextField sends the editor to the formula.
        kolumnaWzoru_ = true;
        PokazTresc();
        editor->SetOpisPol(edytor_->Opisy(true));
        editor->NextField = kPozWzor;
        PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
    } else if (key == Qt::Key_F10 && pozycje_ && editor->ActiveField == kPozNazwa) {
        // The default name comes back: the row's own name goes.
        key = 0;
        // The view's key names the level shown, and the row's number goes into the next LP field:
        // at an element, with depth 0, that is LP1. TYP and SYMB are added for NazwaPozycji below.
        TWierszNS r = WierszKlucza(KluczWidoku());
        r["LP" + std::to_string(KluczWidoku().Glebokosc() + 1)] = edytor_->W[kPozNumer];
        r["TYP"] = edytor_->W[kPozTyp];
        r["SYMB"] = TrimRight(SymbNormyBezKresek(PadRight(edytor_->W[kPozSymbol], 17)));
        try {
            magazyn_->Usun("NORSN", r);
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        editor->SetEditText(NaKodWewn(NazwaPozycji(*magazyn_, r, {})));
    }
}

void TKnrNScal::ZbudujListeJednostek() {
    lbJM = new TLurListBox(pTresc);
    lbJM->setObjectName("lbJM");
    lbJM->CharCount = 3;
    lbJM->hide();
    lbJM->OnAccept = [this](QObject*) {
        const std::string kod = lbJM->GetSelectedKey().substr(0, 3);
        lbJM->hide();
        if (Edycja()) {
            editor->StartEdit();
            editor->SetEditText(kod);
            PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
        } else {
            edJm->SetText(kod);
            edJm->setFocus();
            PostujKlawisz(edJm, Qt::Key_Return);
        }
    };
    lbJM->OnCancel = [this](QObject*) {
        lbJM->hide();
        if (Edycja()) editor->StartEdit();
        else edJm->setFocus();
    };
}

// ------------------------------------------------------------------------------ copies
bool TKnrNScal::PotwierdzModyfikacje(bool glebiej) {
    // Asks, when needed, for the user's own copy of the content shown and tells whether that
    // content may now be changed. False means the user refused or the element is read-only;
    // callers must stop then. After a true answer that needed a copy, the level has been reloaded,
    // so row references taken earlier are void.
    if (zmodyfikowany_) return true;
    if (!Edytowalny()) return false;
    // An item is identified by at most three numbers, LP1 to LP3. On the third item level they are
    // all used up, so items listed there have no number left for a copy.
    if (poziom_ == kNScPoz3 && pozycje_)
        throw ESafeException(
            "Modyfikacja elementu scalonego\rna tym poziomie jest niemożliwa\r(ograniczenie struktury zbioru)"_cp);
    std::string pytanie;
    if (poziom_ == kNScElement)
        pytanie = "Póki co, wyświetlona pozycja jest pobierana z "_cp + TrimRight(odwolanie_) + "\r" +
                  "Modyfikacja zawartości spowoduje utworzenie w zbiorze jej KOPII."_cp;
    else if (glebiej)
        pytanie =
            "Czy utworzyć KOPIĘ wyświetlonej pozycji (znacznik \"M\") ?\rBez tego wejście stąd głębiej jest niemożliwe (ograniczenie programu)."_cp;
    else
        pytanie =
            "Czy utworzyć KOPIĘ oryginalnej zawartości (znacznik \"M\") ?\rJest to niezbędne do rozpoczęcia jej modyfikacji."_cp;
    if (PokazOkienko("Potwierdź modyfikację pozycji"_cp, pytanie, mbConfirm, mbOk | mbAnuluj) != mrOk) return false;
    // The selected row is remembered by its values, not its index, because the copy and the reload
    // below rebuild wiersze_.
    const int wiersz = grid2->Row();
    std::string numer, ws, inde;
    if (wiersz >= 0 && wiersz < static_cast<int>(wiersze_.size())) {
        const TWierszNS& r = wiersze_[static_cast<std::size_t>(wiersz)];
        numer = pozycje_ ? WartoscKolumny(0, wiersz) : std::string();
        ws = Pole(r, "WS");
        inde = Trim(Pole(r, "INDE"));
    }
    TBusyCursorScope busy;
    TKopieNScal kopie(*magazyn_);
    if (poziom_ == kNScElement) {
        // The reference is copied in under this symbol with the three numbers blank, since the
        // target is the element itself and not one of its items.
        kopie.KopiujElement(odwolanie_, {symbol_, "", "", ""}, "");
    } else {
        const TKluczNS k = KluczWidoku();
        const TWierszNS* pozycja = nullptr;
        const auto wszystkie = magazyn_->Wiersze("NORS", KluczNScal(symbol_));
        for (const TWierszNS& r : wszystkie)
            if (TenSamKlucz("NORS", r, WierszKlucza(k))) pozycja = &r;
        if (!pozycja) throw ESafeException("Nie znaleziono rekordu w zbiorze NORS !?");
        TWierszNS r = *pozycja;
        const TWierszNS stary = r;
        r["MOD"] = "M";
        TZmianaNS z(*magazyn_);
        z.Zapisz("NORS", r, &stary);
        z.Wykonaj();
        kopie.ZastosujModyfikacje(r);
    }
    UstawPoziom(poziom_, symbol_, lp3_, lp2_, lp1_);
    WrocDoWiersza(numer, ws, inde);
    // zmodyfikowany_ was worked out again by UstawPoziom from what is stored, so the answer
    // reflects the reload, not just the user's consent.
    return zmodyfikowany_;
}

// Items are recognised by the number in column 0, inputs by WS together with INDE. The loop does
// not stop at a hit, so among equal rows the last is selected; with no hit the selection stays as
// it was.
void TKnrNScal::WrocDoWiersza(const std::string& numer, const std::string& ws, const std::string& inde) {
    for (std::size_t i = 0; i < wiersze_.size(); ++i) {
        const bool jest = pozycje_ ? WartoscKolumny(0, static_cast<int>(i)) == numer
                                   : Pole(wiersze_[i], "WS") == ws && Trim(Pole(wiersze_[i], "INDE")) == inde;
        if (jest) grid2->SetRow(static_cast<int>(i));
    }
}

void TKnrNScal::bModyfClick() {
    if (!grid2->hasFocus() || PoziomListy(poziom_) || !pozycje_ || wiersze_.empty() || poziom_ >= kNScPoz3) return;
    const int w = grid2->Row();
    const TWierszNS r = wiersze_[static_cast<std::size_t>(w)];
    const char t = PierwszyZnak(Pole(r, "TYP"));
    if (t != ' ' && t != 'A' && t != 'W') return;
    // Read before the confirmation, because making a copy reloads wiersze_ and teksty_.
    const std::string numer = WartoscKolumny(0, w);
    try {
        // A catalogue element's item shows its reference's content; deeper than that only
        // the user's own copy can go.
        if (!zmodyfikowany_ && poziom_ > kNScElement) {
            if (!PotwierdzModyfikacje(true)) return;
        } else if (!zmodyfikowany_ && !Edytowalny() && poziom_ == kNScElement && !Trim(odwolanie_).empty()) {
            return;
        }
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    // The item's number becomes the first free one of the view's key: item 3 of an element opens
    // with LP1 = 3, item 1 inside it with LP1 = 3 and LP2 = 1. UstawPoziom takes the numbers
    // deepest first, LP3, LP2, LP1.
    TKluczNS k = KluczWidoku();
    k.LP(k.Glebokosc() + 1) = numer;
    UstawPoziom(poziom_ + 1, symbol_, k.LP3, k.LP2, k.LP1);
}

// ------------------------------------------------------------------------------ the editor
bool TKnrNScal::ZacznijEdycje(bool nowy, int kolumna) {
    // Returns true only when the editor really opened. The confirmation comes before the row index
    // is read, since a copy reloads the grid.
    if (Edycja() || PoziomListy(poziom_)) return false;
    if (!nowy && wiersze_.empty()) return false;
    try {
        if (!PotwierdzModyfikacje(false)) return false;
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return false;
    }
    const int index = wiersze_.empty() ? -1 : grid2->Row();
    edytor_ = std::make_unique<TEdytorNScal>(*magazyn_, wiersze_, KluczWidoku(), pozycje_, wykop_);
    edytor_->Wzor = [this](const std::string& w) { return wykop_ ? PoliczWzorWykopu(w, false) : ObliczWzor(w); };
    edytor_->Zacznij(index, nowy);
    daneWykopuEd_.reset();
    // For an existing excavation item its stored parameters are read in now, and editorAccept
    // writes them back with the row. With no NORSB record for the key the object stays as
    // constructed.
    if (pozycje_ && !wykop_ && !nowy && edytor_->Typ() == 'W') {
        daneWykopuEd_ = std::make_unique<TDaneNorB>();
        TKluczNS k = KluczWidoku();
        k.LP(k.Glebokosc() + 1) = edytor_->W[kPozNumer];
        for (TWierszNS& b : magazyn_->Wiersze("NORSB", KluczNScal(symbol_)))
            if (TenSamKlucz("NORSB", b, WierszKlucza(k))) {
                TRekordNorBNS rek(b, PadRight(edytor_->W[kPozSymbol], 17));
                daneWykopuEd_->WczytajZNormy(rek);
            }
    }
    kolumnaStartu_ = kolumna;
    editor->SetNewRowMode(nowy);
    UstawPolaEdytora();
    const QRect r = RectWiersza(*grid2, std::max(0, grid2->Row()));
    const int wys = grid2->DefaultRowHeight();
    // In an empty grid the editor sits at the top. Otherwise it covers the current row, or for a
    // new row the place one row height below it.
    const int top = wiersze_.empty() ? 0 : r.top() + (nowy ? wys : 0);
    editor->setGeometry(grid2->x() + grid2->BorderOffset() - 1, grid2->y() + grid2->BorderOffset() + top - 1,
                        std::min(grid2->width(), 2000), wys + 2);
    editor->ActiveField = kolumna >= 0 ? kolumna : nowy ? 0 : 1;
    editor->NextField = -1;
    editor->show();
    editor->raise();
    editor->StartEdit();
    if (!editor->Editing()) {
        KoniecEdycji();
        return false;
    }
    OdswiezStan();
    // An excavation item opened at its symbol goes on into the excavation dialog at once.
    if (pozycje_ && kolumna == kPozSymbol && edytor_->Typ() == 'W')
        OtworzParametryWykopu(edytor_->W[kPozSymbol], false);
    return true;
}

void TKnrNScal::UstawPolaEdytora() {
    // The values are copied so that turning the name into the internal code touches only what the
    // editor gets; WyjsciePola and editorAccept turn it back with ZKoduWewn.
    std::vector<std::string> w = edytor_->W;
    const int nazwa = pozycje_ ? kPozNazwa : kSrNazwa;
    w[static_cast<std::size_t>(nazwa)] = NaKodWewn(w[static_cast<std::size_t>(nazwa)]);
    // The name goes in in the internal letter code: the editor shows and takes it so.
    editor->PolaKoduWewn = {nazwa};
    editor->SetOpisPol(edytor_->Opisy(kolumnaWzoru_));
    editor->SetWartosciPol(w);
}

void TKnrNScal::bPoprawClick(int kolumna) { ZacznijEdycje(false, kolumna); }

void TKnrNScal::bDodajClick() { ZacznijEdycje(true, -1); }

// True lets the editor leave the field, false keeps it there. The order is fixed: the editor's
// texts go to edytor_, Wyjdz checks and completes them, and UstawPolaEdytora shows the outcome.
bool TKnrNScal::WyjsciePola(int pole) {
    if (!edytor_) return true;
    edytor_->W = editor->WartosciPol();
    const int nazwa = pozycje_ ? kPozNazwa : kSrNazwa;
    edytor_->W[static_cast<std::size_t>(nazwa)] = ZKoduWewn(edytor_->W[static_cast<std::size_t>(nazwa)]);
    const TWyjscieNScal w = edytor_->Wyjdz(pole);
    if (w.ParametryWykopu) {
        const std::string s = edytor_->W[kPozSymbol];
        // The dialog opens only after this field exit has returned. By then the edit may have
        // ended, so edytor_ is tested again; the second argument tells whether the symbol differs
        // from the one before, trailing blanks aside.
        OtworzPoKlawiszu(this, [this, s] {
            OtworzParametryWykopu(s, TrimRight(s) != TrimRight(edytor_ ? edytor_->StarySymbol : s));
        });
        UstawPolaEdytora();
        return false;
    }
    if (!w.Ok) {
        UstawPolaEdytora();
        editor->SetFieldError(w.Blad.empty() ? " " : w.Blad);
        if (w.ListaJednostek) OtworzPoKlawiszu(this, [this] { WyborWEdytorze(); });
        return false;
    }
    // The value belongs to a row already in the list, so the edit is dropped for a jump to it. The
    // jump is put off because PrzejdzDoWiersza destroys edytor_, which this exit is still using.
    if (w.Istniejacy >= 0) {
        const int i = w.Istniejacy;
        OtworzPoKlawiszu(this, [this, i] { PrzejdzDoWiersza(i); });
        return true;
    }
    UstawPolaEdytora();
    // An edit opened at one chosen column ends there: leaving that field accepts the row instead
    // of walking through the rest.
    if (kolumnaStartu_ >= 0 && pole == kolumnaStartu_) editor->AcceptAfterField = true;
    return true;
}

void TKnrNScal::PrzejdzDoWiersza(int i) {
    editor->NextField = -1;
    KoniecEdycji();
    editor->hide();
    if (i >= 0 && i < grid2->RowCount()) grid2->SetRow(i);
    grid2->setFocus();
    OdswiezStan();
}

void TKnrNScal::editorAccept() {
    if (!edytor_) return;
    edytor_->W = editor->WartosciPol();
    const int nazwa = pozycje_ ? kPozNazwa : kSrNazwa;
    edytor_->W[static_cast<std::size_t>(nazwa)] = ZKoduWewn(edytor_->W[static_cast<std::size_t>(nazwa)]);
    const bool nowy = editor->NewRowMode();
    const std::string numer = pozycje_ ? edytor_->W[kPozNumer] : std::string();
    const std::string inde = pozycje_ ? std::string() : Trim(edytor_->W[kSrSymbol]);
    bool wejdz = false;
    try {
        TBusyCursorScope busy;
        wejdz = edytor_->Akceptuj();
        if (pozycje_ && edytor_->Typ() == 'W' && daneWykopuEd_) {
            TKluczNS k = KluczWidoku();
            k.LP(k.Glebokosc() + 1) = numer;
            TWierszNS b = WierszKlucza(k);
            TRekordNorBNS rek(b, PadRight(edytor_->W[kPozSymbol], 17));
            daneWykopuEd_->ZapiszDoNorSB(rek);
            magazyn_->Zapisz("NORSB", b);
        }
    } catch (...) {
        // After a failure the edit is dropped and the level is read again, so the grid shows what
        // is stored and not the rejected values.
        editor->hide();
        edytor_.reset();
        LurApplication::HandleException(this, std::current_exception());
        UstawPoziom(poziom_, symbol_, lp3_, lp2_, lp1_);
        return;
    }
    editor->hide();
    kolumnaStartu_ = -1;
    UstawPoziom(poziom_, symbol_, lp3_, lp2_, lp1_);
    WrocDoWiersza(numer, {}, inde);
    // WrocDoWiersza was given a blank WS, which input rows with a WS do not match, so an input is
    // looked for by INDE alone.
    if (!pozycje_)
        for (std::size_t i = 0; i < wiersze_.size(); ++i)
            if (Trim(Pole(wiersze_[i], "INDE")) == inde) grid2->SetRow(static_cast<int>(i));
    grid2->setFocus();
    // After the editor has closed the row; what opens next takes what is typed meanwhile.
    if (wejdz) OtworzPoKlawiszu(this, [this] { bModyfClick(); });
    else if (nowy) OtworzPoKlawiszu(this, [this] { bDodaj->PerformClick(); });
    OdswiezStan();
}

// The common end of an edit: cancel, a failed start and the jump to another row pass here. Nothing
// is saved. The keyboard goes to the grid only on an open window that shows content, as on a level
// list grid2 is hidden.
void TKnrNScal::KoniecEdycji() {
    kolumnaStartu_ = -1;
    edytor_.reset();
    daneWykopuEd_.reset();
    editor->hide();
    lbJM->hide();
    if (otwarty_ && !PoziomListy(poziom_)) {
        grid2->setFocus();
        OdswiezStan();
    }
}

void TKnrNScal::ListaJednostek(const std::string& filtr) {
    std::vector<TPozycjaJednostki> lista;
    lurax::ListaJednostek(lista, filtr);
    std::vector<std::string> linie;
    for (const TPozycjaJednostki& p : lista) linie.push_back(p.Tekst);
    lbJM->SetItems(linie);
    if (Edycja()) {
        const int k = pozycje_ ? kPozJm : kSrJm;
        lbJM->setParent(static_cast<QWidget*>(pTresc));
        lbJM->setGeometry(editor->x() + editor->FieldLeft(k), editor->y() + editor->height(), 180, 160);
        lbJM->LocateText(
            Trim(editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[static_cast<std::size_t>(k)]));
    } else {
        // A child widget is clipped to its parent, and pNazwy is just as high as its lines, so the
        // list is placed on the panel's parent, right under edJm.
        lbJM->setParent(pNazwy->parentWidget());
        const QPoint p = edJm->mapTo(pNazwy->parentWidget(), QPoint(0, edJm->height()));
        lbJM->setGeometry(p.x(), p.y(), 180, 160);
        lbJM->LocateText(Trim(edJm->Text()));
    }
    lbJM->show();
    lbJM->raise();
    lbJM->setFocus();
}

void TKnrNScal::WyborWEdytorze() {
    if (!edytor_) return;
    const int pole = editor->ActiveField;
    if (pole == (pozycje_ ? kPozJm : kSrJm)) {
        edytor_->W = editor->WartosciPol();
        ListaJednostek({});
        return;
    }
    if (pole != (pozycje_ ? kPozSymbol : kSrSymbol)) return;
    const std::string tekst = editor->GetEditText();
    const char t = edytor_->Typ();
    const std::string prefiks = "ELEMENTY SCALONE - ";
    // The row type and the typed text choose the catalogue. A 'W' row with "A300..." opens the
    // excavation chooser, with other "A" symbols the composite one, and with a symbol not starting
    // with "A" the TKnrNormy window.
    if ((t == ' ' || t == 'W') && !tekst.starts_with("A")) OtworzPicker("TKnrNormy", "Wybor", tekst, nullptr);
    else if (t == 'A' || t == 'W')
        OtworzPicker("TKnrNScal", tekst.starts_with("A300") ? "WyborWykopy" : "Wybor", tekst, nullptr);
    else if (t == 'M') OtworzPicker("TCenMater", "Wybor", tekst, nullptr);
    else if (t == 'S') OtworzPicker("TCenSprzet", "Wybor", tekst, nullptr);
}

void TKnrNScal::OtworzPicker(const char* klasa, const char* tryb, const std::string& symbol, TLurNorma* pole) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return;
    // The choice may arrive after this window is gone, so the callback holds a QPointer and tests
    // it before touching anything of the window, pole included.
    QPointer<TKnrNScal> ja(this);
    TZadanieOkna z(tryb, symbol);
    z.Zrodlo = this;
    z.Tytul = pole ? std::string() : "ELEMENTY SCALONE - ";
    z.Dane = pole ? "  (wybór wzorca)"_cp : std::string();
    z.PoWyborze = [ja, pole](const std::vector<std::string>& pola) {
        if (!ja || pola.empty()) return;
        if (pole) {
            pole->SetText(pola[0]);
            pole->setFocus();
            PostujKlawisz(pole, Qt::Key_Return);
            return;
        }
        if (!ja->Edycja() || !ja->edytor_) return;
        // Clearing StarySymbol makes the chosen symbol count as a change, even when it equals the
        // one that was there.
        ja->edytor_->StarySymbol.clear();
        ja->editor->StartEdit();
        ja->editor->SetEditText(pola[0]);
        PostujKlawisz(ja->editor->FieldEditor(), Qt::Key_Return);
    };
    try {
        if (TLurForm* f = k->Utworz(z)) f->PlaceInParent(22);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

// ------------------------------------------------------------------------------ deleting
void TKnrNScal::bUsunClick() {
    if (PoziomListy(poziom_)) {
        UsunTabeleLubElement();
        return;
    }
    if (wiersze_.empty()) return;
    try {
        if (!PotwierdzModyfikacje(false)) return;
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    // The copy reloads the rows, so emptiness is tested again before Row() is used as an index.
    if (wiersze_.empty()) return;
    const TWierszNS r = wiersze_[static_cast<std::size_t>(grid2->Row())];
    const bool znak = pozycje_ && Pole(r, "MOD") == "M";
    const std::string pytanie = "Czy na pewno chcesz usunąć ten rekord"_cp +
                                (znak ? "\r(razem ze zmodyfikowaną zawartością)"_cp : std::string()) + " ?";
    if (!PotwierdzUsuniecie(*grid2, pytanie)) return;
    try {
        TBusyCursorScope busy;
        // An item with content of its own loses that first: the record is stored without the mark,
        // ZastosujModyfikacje gets it in that state, and only then is the item itself deleted.
        if (znak) {
            TWierszNS bez = r;
            bez["MOD"] = "";
            TZmianaNS z(*magazyn_);
            z.Zapisz("NORS", bez, &r);
            z.Wykonaj();
            TKopieNScal(*magazyn_).ZastosujModyfikacje(bez);
        }
        const std::string tabela = pozycje_ ? "NORS" : "NORSM";
        magazyn_->Usun(tabela, r);
        if (pozycje_) {
            // The item's own name and excavation data go with it.
            for (const char* t : {"NORSN", "NORSB"})
                for (const TWierszNS& w : magazyn_->Wiersze(t, Pole(r, "SYMBOL")))
                    if (TenSamKlucz(t, w, r)) magazyn_->Usun(t, w);
        }
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    UstawPoziom(poziom_, symbol_, lp3_, lp2_, lp1_);
    grid2->setFocus();
}

void TKnrNScal::UsunTabeleLubElement() {
    const std::string wiersz = SymbolListy();
    const std::string pytanie =
        "Czy na pewno usunąć całą "_cp + (poziom_ == kNScElementyTablicy ? "normę"_cp : "*tablicę*"_cp) + " ?";
    if (!PotwierdzUsuniecie(*grid1, pytanie)) return;
    // The key is turned into a prefix: dots become blanks and trailing blanks go, so that a
    // table's key matches the elements under it.
    std::string klucz = KluczNScal(wiersz);
    std::replace(klucz.begin(), klucz.end(), '.', ' ');
    klucz = TrimRight(klucz);
    // A catalogue symbol has four characters; a shorter prefix would take in several catalogues,
    // so it is refused.
    if (klucz.size() < 4) return;
    bool serwisowe = false;
    try {
        TBusyCursorScope busy;
        for (const char* t : {"NORS", "NORSM", "NORSN", "NORSB"}) {
            for (const TWierszNS& w : magazyn_->WlasneOdPrefiksu(t, klucz)) magazyn_->Usun(t, w);
        }
        if (PokazOkienko("Potwierdź"_cp, "Usunąć również z nazw norm?"_cp, mbConfirm, mbTak | mbNie) == mrTak) {
            std::string jm, n;
            for (const TWierszNS& w : magazyn_->WlasneOdPrefiksu("NAZNORM2", klucz))
                magazyn_->UsunNazwe(Pole(w, "SYMBOL"));
        }
        // The user's rows are gone by now, so what is still found belongs to the read-only set. A
        // key ending in "+" gives no warning.
        serwisowe = !magazyn_->Wiersze("NORS", klucz).empty() && !klucz.ends_with("+");
        zbiorNorS_->KasujIndeks(wiersz, true);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    // The maker's rows under the key stay: the store keeps them read-only.
    if (serwisowe) OkienkoBlad("Uwaga!", TekstTylkoDoOdczytu());
    UstawPoziom(poziom_, symbol_);
    DoczytajWszystko();
}

// ------------------------------------------------------------------------------ coefficients
void TKnrNScal::bWspRMSClick() {
    if (PoziomListy(poziom_) || wiersze_.empty()) return;
    TWierszNS pozycja;
    if (pozycje_) {
        pozycja = wiersze_[static_cast<std::size_t>(grid2->Row())];
    } else {
        // On the inputs level the coefficients belong to the item being shown, which is not among
        // wiersze_, so its record is looked up by the view's key.
        for (const TWierszNS& r : magazyn_->Wiersze("NORS", KluczNScal(symbol_)))
            if (TenSamKlucz("NORS", r, WierszKlucza(KluczWidoku()))) pozycja = r;
        if (pozycja.empty()) return;
    }
    auto* d = TLurForm::Create<TKnrNScalWsp>(this);
    Extended w[3];
    const char* pola[] = {"WSPR", "WSPM", "WSPS"};
    for (int i = 0; i < 3; ++i) {
        w[i] = PoleLiczba(pozycja, pola[i]);
        // A zero coefficient is shown as 1, so accepting the dialog untouched stores 1 for it.
        if (Rowne(w[i], 0)) w[i] = 1;
    }
    d->UstawWartosci(w[0], w[1], w[2]);
    const QRect r = RectWiersza(*grid2, grid2->Row());
    d->move(grid2->mapTo(this, QPoint(40, r.bottom() + 2)));
    if (Edytowalny()) {
        const std::string numer = pozycje_ ? WartoscKolumny(0, grid2->Row()) : std::string();
        QPointer<TKnrNScal> ja(this);
        // numer and pozycja are captured by value, since the dialog stays open while the grid may
        // be reloaded. The callback runs after the dialog has closed.
        d->OnAkceptuj = [ja, numer, pozycja](Extended r_, Extended m_, Extended s_) {
            if (!ja) return;
            try {
                if (ja->pozycje_ && !ja->PotwierdzModyfikacje(false)) return;
                TWierszNS p = pozycja;
                // After a copy the row lives under the element's own key.
                for (const TWierszNS& w : ja->wiersze_)
                    if (ja->pozycje_ &&
                        Trim(Pole(w, "LP" + std::to_string(ja->KluczWidoku().Glebokosc() + 1))) == numer)
                        p = w;
                // Taken after the search above, so that the old record given to Zapisz is the one
                // stored now and not the one from before the copy.
                const TWierszNS stary = p;
                p["WSPR"] = TekstLiczby(r_);
                p["WSPM"] = TekstLiczby(m_);
                p["WSPS"] = TekstLiczby(s_);
                TZmianaNS z(*ja->magazyn_);
                z.Zapisz("NORS", p, &stary);
                z.Wykonaj();
            } catch (...) {
                LurApplication::HandleException(ja, std::current_exception());
            }
            ja->UstawPoziom(ja->poziom_, ja->symbol_, ja->lp3_, ja->lp2_, ja->lp1_);
        };
    }
    d->show();
}

}  // namespace lurax
