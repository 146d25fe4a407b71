// The norms window's input k_.editor: correcting, adding and deleting the inputs of a norm at
// the inputs level, the pickers and unit list of its fields, and deleting a whole norm or
// table of the user's own records in the service mode. The field rules are
// `TEdytorSrodkow`'s; the records go to the user's own store, which refuses the maker's.
#include "knr/qt/uKnrNormy_Edycja.h"

#include "knr/qt/uKnrNormy_Elementy.h"
#include "knr/qt/uKnrNormy_Okno.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"
#include "knr/KnrSearchResults.h"
#include "core/SysUtils.h"
#include "catalogs/zb_SqlLokalny.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/bajery.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace lurax {

namespace {

using N = TZbNorm;

// Positions of the editor's fields, used as indexes into its values and descriptions. The editor
// has nine fields: these six carry the entry, and 6 to 8 are display cells filled from the
// window's own cell text, so a change of the numbering must keep all of them in step with the
// grid's columns.
enum : int {
    kKolNorRodzaj = 0,
    kKolNorSymbol = 1,
    kKolNorNazwa = 2,
    kKolNorJednostka = 3,
    kKolNorIlosc = 4,
    kKolNorZnak = 5
};

// Materials and equipment looked up among the service's and the user's own.
class TSlownikZapytan : public ISlownikSrodkow {
public:
    // The empty unit passed here makes `Szukaj` take the unit from the second column of the
    // answer.
    std::optional<TPozycjaSlownika> Material(const std::string& s) const override {
        return Szukaj("SELECT NAZWA,SJM FROM MATER WHERE (INDE = " + CytujSql(s) + ")", "");
    }
    // Equipment is asked for its name alone; the unit is the fixed code passed along.
    std::optional<TPozycjaSlownika> Sprzet(const std::string& s) const override {
        return Szukaj("SELECT NAZWA FROM SPRZET WHERE (INDE = " + CytujSql(s) + ")", "148");
    }

private:
    // Takes the first row of the answer. A failed query and an unknown symbol both give no value,
    // so the caller cannot tell them apart.
    static std::optional<TPozycjaSlownika> Szukaj(const std::string& sql, const std::string& jednostka) {
        if (Trim(sql).empty()) return std::nullopt;
        // With the user's store present, the query runs on its merge with the service's source;
        // without a store the service's source answers alone.
        IZrodloZapytan& z = MagazynWlasny() ? MagazynWlasny()->Scalone(ZrodloZapytan()) : ZrodloZapytan();
        auto a = z.Wykonaj(sql, true, false);
        if (!a || a->Blad || a->Dane.empty() || a->Dane[0].empty()) return std::nullopt;
        const auto& w = a->Dane[0];
        TPozycjaSlownika p{TrimRight(w[0].value_or("")), jednostka};
        // A fixed unit wins over the answer; a null unit in the answer becomes empty text.
        if (jednostka.empty() && w.size() > 1) p.Jednostka = Trim(w[1].value_or(""));
        return p;
    }
};

// A field the data set does not have and a null one both read as empty text.
std::string Pole(TDataSet& z, const char* nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// Builds the record written as well as the old record given for a replacement or a deletion. Both
// sides must be formatted alike, so a change here affects how a stored record is named to the
// store.
TRekordWlasny RekordNormy(const std::string& klucz, const TSrodekNormy& s) {
    return {
        {"SYMBOL", klucz}, {"WS", s.Ws}, {"IND_SR", s.IndSr}, {"KOD_SWW", s.KodSww}, {"IL_SR", SqlLiczbaTekst(s.Ilosc)},
        {"WYR", s.Wyr}};
}

}  // namespace

TKnrNormyEdycja::TKnrNormyEdycja(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k)
    : forma_(forma), okno_(okno), k_(k) {}

TKnrNormyEdycja::~TKnrNormyEdycja() = default;

// ------------------------------------------------------------------------------ building
void TKnrNormyEdycja::Zbuduj() {
    // Made before any editing, because `ZacznijEdycje` hands it to the rules by reference and the
    // symbol handler below uses it too.
    slownik_ = std::make_unique<TSlownikZapytan>();
    k_.editor = new TLurGridEdit(k_.pGridNorma);
    k_.editor->setObjectName("k_.editor");
    k_.editor->setFont(VclFontSrodkow());
    k_.editor->SetGrid(k_.gridNorma);
    // The resource's name is shown as the catalogue gives it, in the internal letter code.
    k_.editor->PolaKoduWewn = {kKolNorNazwa};
    k_.editor->hide();
    // The symbol's mask and its right to be edited depend on the kind chosen a field earlier, so
    // the descriptions are set again on entering the symbol.
    k_.editor->OnFieldEnter = [this](QObject*) {
        if (k_.editor->ActiveField == kKolNorSymbol) UstawOpisy();
        OdswiezJednostke();
        okno_.PokazHinty();
    };
    // The field rules run here, on leaving a field; a refusal is passed back to the editor through
    // `FieldRejected`.
    k_.editor->OnFieldExit = [this](QObject*) {
        TBusyCursorScope busy;
        if (!WyjsciePola(k_.editor->ActiveField)) k_.editor->FieldRejected = true;
    };
    k_.editor->OnAccept = [this](QObject*) { editorAccept(); };
    k_.editor->OnCancel = [this](QObject*) { KoniecEdycji(); };
    k_.editor->OnExit = [this](QObject*) {
        // The focus also leaves the editor for its own unit list, for a picker window or while the
        // form is blocked. Cancelling then would drop the entry the user is still working on.
        if (k_.lbJM->isVisible() || forma_.Blocked() || wyborSrodka_) return;
        k_.editor->NextField = -1;
        k_.editor->Cancel();
    };
    k_.editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (key == Qt::Key_F4 && shift == 0 &&
            (k_.editor->ActiveField == kKolNorSymbol || k_.editor->ActiveField == kKolNorJednostka)) {
            // The key is consumed here and the button pressed afterwards from a queued call, so
            // the picker does not open inside the handling of F4.
            key = 0;
            OtworzPoKlawiszu(&forma_, [this] { k_.bWybor->PerformClick(); });
        }
    };
    // Once the typed symbol is a known one, Enter is posted for the user. The entry then leaves
    // the field the usual way, through `WyjsciePola`; an unknown symbol just waits for more
    // typing.
    k_.editor->OnPrzedostZnak = [this](QObject*) {
        if (k_.editor->ActiveField != kKolNorSymbol || !edytor_) return;
        const std::string t = TrimRight(k_.editor->GetEditText());
        const bool jest = edytor_->Rodzaj == 'S' ? slownik_->Sprzet(t).has_value() : slownik_->Material(t).has_value();
        if (jest) PostujKlawisz(k_.editor->FieldEditor(), Qt::Key_Return);
    };
    // Draws the unit's name beside its code. The name is prepared by `OdswiezJednostke`, so
    // painting makes no lookup.
    k_.editor->OnPaintAfter = [this](QObject*, QPainter& c, int pole, QRect r, int, int) {
        if (pole != kKolNorJednostka || nazwaJednostkiEd_.empty()) return;
        const bool edytowane = k_.editor->Editing() && k_.editor->ActiveField == kKolNorJednostka;
        const std::string kod = k_.editor->WartosciPol()[kKolNorJednostka];
        const int lewa = LewaNazwyJednostki(c.font(), kod, edytowane, k_.editor->Margines);
        c.drawText(r.adjusted(lewa, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQKodWewn(nazwaJednostkiEd_));
    };
    // Built after the editor, which it is given.
    k_.lbJM = ListaJednostekEdytora(k_.pGridNorma, k_.editor);
}

QFont TKnrNormyEdycja::VclFontSrodkow() { return VclFont("Courier New", 16, fsBold); }

// While the code is typed the name starts at a fixed 30 pixels, past the field editor. Otherwise
// it follows the text: a margin of 2 and a code 29 pixels wide give 2 + 1 + 29 + 3 = 35.
int TKnrNormyEdycja::LewaNazwyJednostki(const QFont& font, const std::string& kod, bool edytowane, int margines) {
    if (edytowane) return 30;
    // The code is drawn a margin and a pixel in from the field's edge.
    return margines + 1 + QFontMetrics(font).horizontalAdvance(ToQ(kod)) + 3;
}

// Goes by visibility, not by an open field editor, so it stays true after `KoniecEdycji` until the
// queued call there hides the strip.
bool TKnrNormyEdycja::Edycja() const { return k_.editor && k_.editor->isVisible(); }

std::string TKnrNormyEdycja::KluczNormy() const { return KluczSymbolu(k_.edSymbol->Text()); }

// ------------------------------------------------------------------------------ starting
void TKnrNormyEdycja::PrzeczytajNaklady() {
    // The inputs are asked again: a write to the store shows only in a new answer.
    const int n = k_.zbiorNor->ActiveRecNo();
    // The former value is put back on leaving, even by an exception, so a nested reading does not
    // clear the flag early. `TKnrNormyNowa::PoZmianie` stops while the window reports such a
    // reading, so a norm merely read again does not start the entry of a name.
    const bool byl = std::exchange(czytanieNakladow_, true);
    const auto przywroc = qScopeGuard([&] { czytanieNakladow_ = byl; });
    okno_.ZmienTryb(N::kNormy, k_.zbiorNor->ZbiorTrybParam());
    // The same norm asked again keeps the prices computed before the write: they are computed
    // anew, so an added, changed or deleted input shows in its price and in the totals.
    k_.zbiorNor->WyczyscDane();
    if (k_.cbCeny->isChecked() && !k_.zbiorNor->IsEmpty()) k_.zbiorNor->PoliczCene();
    // The place is restored by number and kept within the new answer: with number 4 of five
    // records current and one deleted, min(4, 3) gives 3, the new last record.
    if (n >= 0 && !k_.zbiorNor->IsEmpty()) k_.zbiorNor->IdzDoNumeru(std::min(n, k_.zbiorNor->RecordCount() - 1));
}

// Fills `srodki_` in the data set's order, so the index of an input equals its record number.
// `ZacznijEdycje` and `UsunSrodek` rely on this when they index it with `ActiveRecNo`.
void TKnrNormyEdycja::WczytajSrodki() {
    srodki_.clear();
    TZbNorCen& z = *k_.zbiorNor;
    const int biezacy = z.ActiveRecNo();
    {
        TBezKontrolek wylacz(z);
        for (z.First(); !z.Eof(); z.Next()) {
            TSrodekNormy s;
            s.Ws = Trim(Pole(z, "WS"));
            s.IndSr = TrimRight(Pole(z, "IND_SR"));
            s.KodSww = Trim(Pole(z, "KOD_SWW"));
            s.Wyr = Trim(Pole(z, "WYR"));
            s.Nazwa = k_.zbiorNor->NazwaSrodka();  // cp1250, as the data set gives it
            TField* il = z.FindField("IL_SR");
            // A missing or null quantity counts as 0.
            s.Ilosc = il && !il->IsNull() ? il->AsFloat() : 0.0L;
            srodki_.push_back(std::move(s));
        }
        // The walk ends past the last record, so the current one is set again.
        if (biezacy >= 0) z.IdzDoNumeru(biezacy);
    }
}

// Reads the inputs anew, copies them and opens the rules over the copy, in that order, so the
// indexes match the store's present state. False means that no editing began: the wrong level,
// nothing to correct, or a refusal by the rules, which has then been shown.
bool TKnrNormyEdycja::ZacznijEdycje(bool nowy) {
    if (!k_.zbiorNor->Active() || okno_.Tryb() != N::kNormy) return false;
    PrzeczytajNaklady();
    if (!nowy && k_.zbiorNor->IsEmpty()) return false;
    WczytajSrodki();
    // An empty norm has no current input, which -1 tells the rules.
    const int index = k_.zbiorNor->IsEmpty() ? -1 : k_.zbiorNor->ActiveRecNo();
    poprawiany_ = nowy ? -1 : index;
    // A copy, not a reference: accepting changes `srodki_`, while the store must be given the
    // record as it was before.
    if (poprawiany_ >= 0) poprawianyRekord_ = srodki_[static_cast<std::size_t>(index)];
    // The rules work on `srodki_` itself and `editorAccept` reads the result there, so the list
    // must not be loaded again while they are open.
    edytor_ = std::make_unique<TEdytorSrodkow>(srodki_, *slownik_);
    try {
        // A plus at the end of the key marks a norm of the user's own.
        edytor_->Zacznij(index, nowy, KluczNormy().ends_with("+"), okno_.Serwis());
    } catch (...) {
        // The handlers test `edytor_` to learn whether an entry is open, so a refused start must
        // leave none behind.
        edytor_.reset();
        LurApplication::HandleException(&forma_, std::current_exception());
        return false;
    }
    PrzygotujEdytor(nowy);
    return true;
}

// The first letter of a description says whether the field can be edited, T or N. The kind can be
// chosen in a new row alone, and kind S gets the shorter symbol mask. Fields 6 to 8 keep the
// closed description.
void TKnrNormyEdycja::UstawOpisy() {
    const char r = edytor_ ? edytor_->Rodzaj : ' ';
    const bool nowy = k_.editor->NewRowMode();
    auto e = [](bool on) { return std::string(on ? "T" : "N"); };
    std::vector<std::string> o(9, "N L");
    o[kKolNorRodzaj] = e(nowy) + " M X l;0;_";
    o[kKolNorSymbol] = e(edytor_ && edytor_->SymbolEdytowalny()) + (r == 'S' ? " M X 99999c;0;_" : " M X cc99999c;0;_");
    o[kKolNorNazwa] = "N T 1 40";
    o[kKolNorJednostka] = e(edytor_ && edytor_->JednostkaEdytowalna()) + " M X 999;0;_";
    o[kKolNorIlosc] = "T L - 4 3";
    o[kKolNorZnak] = e(edytor_ && edytor_->ZnakEdytowalny()) + " M X C;0;_";
    k_.editor->SetOpisPol(o);
}

void TKnrNormyEdycja::PrzygotujEdytor(bool nowy) {
    // Set first, because `UstawOpisy` below reads the mode back from the editor.
    k_.editor->SetNewRowMode(nowy);
    std::vector<std::string> w(9);
    const TEdytorSrodkow& e = *edytor_;
    w[kKolNorRodzaj] = e.Rodzaj == ' ' ? std::string() : std::string(1, e.Rodzaj);
    w[kKolNorSymbol] = e.Symbol;
    w[kKolNorNazwa] = NaKodWewn(e.Nazwa);
    w[kKolNorJednostka] = e.Jednostka;
    // A new input starts with an empty quantity, not with a written zero.
    w[kKolNorIlosc] = nowy ? std::string() : FixStr3(e.Ilosc);
    w[kKolNorZnak] = e.Znak;
    if (!nowy) {
        // The cell's text is all that is needed here; these two outputs are dropped.
        bool b;
        TColor k;
        for (int c = 6; c < 9; ++c) w[static_cast<std::size_t>(c)] = okno_.TekstKomorki(c, b, k);
    }
    UstawOpisy();
    k_.editor->SetWartosciPol(w);
    OdswiezJednostke();
    // The new row lies under the current one: the strip covers the row after it.
    UlozEdytorWiersza(k_.editor, *k_.gridNorma, nowy && !k_.zbiorNor->IsEmpty());
}

void TKnrNormyEdycja::StartEdytora() {
    // The kind of an existing input is closed, so correcting starts at the symbol.
    k_.editor->ActiveField = k_.editor->NewRowMode() ? kKolNorRodzaj : kKolNorSymbol;
    k_.editor->NextField = -1;
    k_.editor->show();
    k_.editor->raise();
    k_.editor->StartEdit();
    // The editor may refuse to open a field; the rules are then dropped and the strip hidden, or
    // `Edycja` would go on blocking the commands.
    if (!k_.editor->Editing()) KoniecEdycji();
    okno_.UaktualnijWidok();
}

void TKnrNormyEdycja::Popraw() {
    if (Edycja() || !ZacznijEdycje(false)) return;
    // Comes after a successful start, so a refused correction does not bring up the notice too.
    if (forma_.TrybWyboru) OkienkoInfoRaz(infoModyfikacji_, "Uwaga:\rWywołano modyfikację w głównym zbiorze norm !"_cp);
    StartEdytora();
}

void TKnrNormyEdycja::Dodaj() {
    if (Edycja() || !ZacznijEdycje(true)) return;
    edytor_->OstatniRodzaj = edytor_->Rodzaj;
    StartEdytora();
}

// ------------------------------------------------------------------------------ fields
void TKnrNormyEdycja::OdswiezJednostke() {
    // The code being typed is taken from the field editor, otherwise from the stored values. The
    // field's right to be edited is renewed in the second case alone, leaving an open field
    // untouched.
    std::string kod;
    if (k_.editor->Editing() && k_.editor->ActiveField == kKolNorJednostka && k_.editor->FieldEditor()) {
        kod = k_.editor->GetEditText();
    } else {
        k_.editor->SetFieldEditable(kKolNorJednostka, edytor_ && edytor_->JednostkaEdytowalna());
        kod = k_.editor->WartosciPol().size() > kKolNorJednostka ? k_.editor->WartosciPol()[kKolNorJednostka]
                                                                 : std::string();
    }
    kod = Trim(kod);
    // A partly typed code shows no name: "14" gives empty text, "148" is looked up.
    nazwaJednostkiEd_ = kod.size() == 3 ? NazwaJednostki(kod) : std::string();
    k_.editor->update();
}

void TKnrNormyEdycja::PrzejdzDoSrodka(int index) {
    k_.editor->NextField = -1;
    KoniecEdycji();
    // `KoniecEdycji` hides the strip in a later call; here it must go at once, before the grid
    // takes the focus.
    k_.editor->hide();
    // This runs from a queued call, so the index is checked against the records present now.
    if (index >= 0 && index < k_.zbiorNor->RecordCount()) k_.zbiorNor->IdzDoNumeru(index);
    k_.gridNorma->setFocus();
}

// Passes the field's value to its rule and shows what the rule made of it. False keeps the user in
// the field with an error. With no rules open any field may be left, since the editing has already
// ended.
bool TKnrNormyEdycja::WyjsciePola(int pole) {
    if (!edytor_) return true;
    const std::string v = k_.editor->WartosciPol()[static_cast<std::size_t>(pole)];
    TWyjsciePola w;
    switch (pole) {
        // An empty kind reaches the rule as a space, the same sign the rules use for no kind.
        case kKolNorRodzaj: w = edytor_->PoleRodzaj(v.empty() ? ' ' : static_cast<char>(AnsiUpCase(v[0]))); break;
        case kKolNorSymbol: w = edytor_->PoleSymbol(v); break;
        case kKolNorJednostka:
            w = edytor_->PoleJednostka(Trim(v));
            // The unit list opens after this handler; the refusal below still runs, so the field
            // is not left with an unknown unit.
            if (!w.Ok) OtworzPoKlawiszu(&forma_, [this] { ListaJednostek(); });
            break;
        case kKolNorIlosc: {
            Extended x = 0;
            try {
                // An entry that cannot be read leaves `x` at 0, and `PoleIlosc` decides about it.
                x = StrToFloatOrZero(Trim(v));
            } catch (...) {}
            w = edytor_->PoleIlosc(x);
            break;
        }
        case kKolNorZnak: w = edytor_->PoleZnak(v); break;
        default: return true;
    }
    if (!w.Ok) {
        if (pole == kKolNorRodzaj) k_.editor->SetFieldValue(kKolNorRodzaj, " ");
        // A refusal without a message still sets an error, with a space as its text.
        k_.editor->SetFieldError(w.Blad.empty() ? " " : w.Blad);
        return false;
    }
    if (w.Istniejacy >= 0) {
        // No duplicate input: the editing ends on the one there is.
        const int i = w.Istniejacy;
        // Queued, because this code runs inside the editor's own exit event and the jump closes
        // that editor.
        OtworzPoKlawiszu(&forma_, [this, i] { PrzejdzDoSrodka(i); });
        return true;
    }
    // One field's rule can change the others, as a symbol brings its name and unit, so they are
    // all written back. The quantity is left out and stays as typed.
    k_.editor->SetFieldValue(kKolNorRodzaj, edytor_->Rodzaj == ' ' ? "" : std::string(1, edytor_->Rodzaj));
    k_.editor->SetFieldValue(kKolNorSymbol, edytor_->Symbol);
    k_.editor->SetFieldValue(kKolNorNazwa, NaKodWewn(edytor_->Nazwa));
    k_.editor->SetFieldValue(kKolNorJednostka, edytor_->Jednostka);
    k_.editor->SetFieldValue(kKolNorZnak, edytor_->Znak);
    UstawOpisy();
    OdswiezJednostke();
    return true;
}

// ------------------------------------------------------------------------------ accepting
void TKnrNormyEdycja::editorAccept() {
    if (!edytor_) return;
    TBusyCursorScope busy;
    const bool nowy = k_.editor->NewRowMode();
    // The result is the index in `srodki_` of the accepted input.
    const int przed = edytor_->Akceptuj();
    const std::string klucz = KluczNormy();
    const TSrodekNormy& s = srodki_[static_cast<std::size_t>(przed)];
    std::optional<TRekordWlasny> stary;
    // With the old record given, the store can replace it even when the symbol, part of the
    // record, has changed. None is given for a new input.
    if (!nowy && poprawiany_ >= 0) stary = RekordNormy(klucz, poprawianyRekord_);
    // If the store throws, nothing below runs: the rules stay and the strip remains open with the
    // entry.
    MagazynWlasny()->Zapisz("NORMA", stary ? &*stary : nullptr, RekordNormy(klucz, s));
    // Kept to find the record in the new answer, where its number may differ.
    const std::string ind = s.IndSr, ws = s.Ws;
    edytor_.reset();
    k_.editor->hide();
    PrzeczytajNaklady();
    // The record written becomes the current one, so the next new input follows it.
    int gdzie = -1, i = 0;
    // An input is recognised by `WS` and symbol together; if several match, the last one is taken.
    for (k_.zbiorNor->First(); !k_.zbiorNor->Eof(); k_.zbiorNor->Next(), ++i)
        if (Trim(Pole(*k_.zbiorNor, "WS")) == ws && TrimRight(Pole(*k_.zbiorNor, "IND_SR")) == ind) gdzie = i;
    if (gdzie >= 0) k_.zbiorNor->IdzDoNumeru(gdzie);
    k_.gridNorma->setFocus();
    // After a correction the next input becomes current, so a list can be corrected row by row:
    // number 2 of five moves to 3, while the last one stays.
    if (!nowy && gdzie >= 0 && gdzie + 1 < k_.zbiorNor->RecordCount()) k_.zbiorNor->IdzDoNumeru(gdzie + 1);
    okno_.UaktualnijWidok();
    // The next new input opens after the accepting key's event and takes what is typed meanwhile.
    if (nowy) OtworzPoKlawiszu(&forma_, [this] { k_.bDodaj->PerformClick(); });
}

// The rules go at once but the strip is hidden in a queued call, since this also runs from the
// editor's own cancel event. If an editing has begun again by then, the strip stays.
void TKnrNormyEdycja::KoniecEdycji() {
    edytor_.reset();
    k_.lbJM->hide();
    QTimer::singleShot(0, &forma_, [this] {
        if (!k_.editor->Editing()) k_.editor->hide();
        okno_.UaktualnijWidok();
    });
}

// ------------------------------------------------------------------------------ pickers
void TKnrNormyEdycja::Wybor() {
    if (!edytor_) return;
    if (k_.editor->ActiveField == kKolNorJednostka) {
        ListaJednostek();
        return;
    }
    if (k_.editor->ActiveField != kKolNorSymbol) return;
    // Kind S is chosen from the equipment catalogue, other kinds from the materials.
    const char* klasa = edytor_->Rodzaj == 'S' ? "TCenSprzet" : "TCenMater";
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k) return;
    TZadanieOkna z("Wybor", TrimRight(k_.editor->GetEditText()));
    z.Zrodlo = &forma_;
    // Set before the window is created: it may take the focus, and the editor's `OnExit` would
    // then cancel the entry. Each way out without a picker clears it again, or later exits would
    // be ignored.
    wyborSrodka_ = true;
    TLurForm* f = nullptr;
    try {
        f = k->Utworz(z);
    } catch (...) {
        wyborSrodka_ = false;
        throw;
    }
    auto* okno = dynamic_cast<TOknoKatalogu*>(f);
    if (!okno) {
        wyborSrodka_ = false;
        return;
    }
    okno->PrefiksTytulu = "NORMY - ";
    okno->UstawKolory("Normy", kIkonaNorm);
    okno->PlaceInside(&forma_, 22);
    // The symbol is copied out now because the queued call runs later, without relying on the
    // picker. The posted Enter sends it through the same rules as a typed symbol.
    okno->PoWyborze = [this](TOknoKatalogu* w) {
        const std::string symbol = w->SymbolWybrany;
        OtworzPoKlawiszu(&forma_, [this, symbol] {
            // The entry may have ended before the queued call runs.
            if (!edytor_) return;
            k_.editor->StartEdit();
            k_.editor->SetEditText(TrimRight(symbol));
            PostujKlawisz(k_.editor->FieldEditor(), Qt::Key_Return);
        });
    };
    okno->PoZamknieciu = [this](void*, TOknoKatalogu*) {
        wyborSrodka_ = false;
        OtworzPoKlawiszu(&forma_, [this] {
            // Closing the picker without a choice returns to the entry; a field editor already
            // open is left as it is.
            if (edytor_ && !k_.editor->FieldEditor()) k_.editor->StartEdit();
        });
    };
}

void TKnrNormyEdycja::ListaJednostek() {
    if (!edytor_) return;
    // `FieldLeft` counts from the editor's edge, so the editor's own position is added to place
    // the list in the panel.
    PokazListeJednostek(k_.lbJM, k_.editor, kKolNorJednostka, k_.editor->x() + k_.editor->FieldLeft(kKolNorJednostka),
                        edytor_->Rodzaj == 'R' ? "R" : "");
}

// ------------------------------------------------------------------------------ deleting
void TKnrNormyEdycja::Usun() {
    // Deleting would read the inputs again under an open entry, so it waits until the editing
    // ends.
    if (Edycja()) return;
    if (okno_.Tryb() == N::kNormy) {
        UsunSrodek();
        return;
    }
    if (okno_.Serwis() && okno_.Tryb() >= N::kTablice && okno_.Tryb() <= N::kKolumny) UsunNormeLubTablice();
}

void TKnrNormyEdycja::UsunSrodek() {
    PrzeczytajNaklady();
    if (k_.zbiorNor->IsEmpty()) return;
    // The number is taken after the new reading and matches `srodki_`, loaded next from the same
    // records.
    const int i = k_.zbiorNor->ActiveRecNo();
    WczytajSrodki();
    if (!PotwierdzUsuniecie(*k_.gridNorma, "Czy na pewno usunąć ten środek ?"_cp)) return;
    try {
        // The whole record is given, not just the symbol, built as it is for writing.
        MagazynWlasny()->Usun("NORMA", RekordNormy(KluczNormy(), srodki_[static_cast<std::size_t>(i)]));
    } catch (...) {
        // A refusal is shown and the inputs are read again all the same, so the grid shows what
        // the store holds.
        LurApplication::HandleException(&forma_, std::current_exception());
    }
    PrzeczytajNaklady();
    if (!k_.zbiorNor->IsEmpty()) k_.zbiorNor->IdzDoNumeru(std::min(i, k_.zbiorNor->RecordCount() - 1));
    okno_.UaktualnijWidok();
}

// Deletes the user's own records whose symbol starts with the key and returns their number; no
// store, table or symbol column gives 0. For the key "AB01", "AB0102+" is deleted, while "AB0102"
// has no plus and "AB02+" another beginning.
int TKnrNormyEdycja::UsunWlasne(const std::string& tabela, const std::string& klucz) {
    TMagazynWlasny* m = MagazynWlasny();
    auto dane = m ? m->Dane(tabela) : nullptr;
    if (!dane) return 0;
    const int kol = dane->Kolumna("SYMBOL");
    if (kol < 0) return 0;
    // Collected first and deleted afterwards, so the rows are not walked while the store changes.
    std::vector<TRekordWlasny> doUsuniecia;
    for (const auto& w : dane->wiersze) {
        const std::string s = w[static_cast<std::size_t>(kol)].Tekst();
        if (!s.starts_with(klucz) || !s.ends_with("+")) continue;
        TRekordWlasny r;
        // The record is rebuilt with all its columns and nulls kept as nulls; a row shorter than
        // the column list gives just the columns it has.
        for (std::size_t c = 0; c < dane->kolumny.size() && c < w.size(); ++c)
            r[dane->kolumny[c]] = w[c].JestNull() ? std::nullopt : std::optional(w[c].Tekst());
        doUsuniecia.push_back(std::move(r));
    }
    for (const auto& r : doUsuniecia) m->Usun(tabela, r);
    return static_cast<int>(doUsuniecia.size());
}

void TKnrNormyEdycja::UsunNormeLubTablice() {
    const std::string wiersz = okno_.SymbolWiersza();
    const std::string pytanie = std::string("Czy na pewno usunąć całą "_cp) +
                                (okno_.Tryb() == N::kNormyWariantu ? "normę"_cp : "*tablicę*"_cp) + " ?";
    if (!PotwierdzUsuniecie(*k_.gridWybor, pytanie)) return;
    std::string klucz = SymbNormyNaKlucz(SymbNormyBezKresek(wiersz));
    // Unfilled places at the end fall away and leave a prefix: "AB01.." becomes "AB01" followed by
    // two spaces, then "AB01", which covers all that begins with it.
    std::replace(klucz.begin(), klucz.end(), '.', ' ');
    klucz = TrimRight(klucz);
    // A shorter key would reach far beyond one table, so nothing is deleted.
    if (klucz.size() < 4) return;
    // Remembered now, because the view is later opened again at this same level.
    const int mode = okno_.Tryb();
    try {
        TBusyCursorScope busy;
        UsunWlasne("NORMA", klucz);
        k_.zbiorNor->KasujIndeks(wiersz, true);
        // Asked after the inputs are gone: answering no keeps the names and does not bring the
        // inputs back.
        if (PokazOkienko("Potwierdź"_cp, "Usunąć również z nazw norm?"_cp, mbConfirm, mbTak | mbNie) == mrTak)
            UsunWlasne("NAZNORM2", klucz);
        // The maker's records under the key stay: the store keeps them read-only.
        auto reszta = ZrodloZapytan().Wykonaj(
            "SELECT COUNT(*) FROM NORMA WHERE (SYMBOL LIKE " + CytujSql(klucz + "%") + ")", false, false);
        // The count arrives as text. Anything but "0" means records remain under the key, and the
        // exception goes to the handler just below, which shows the read-only message; the user's
        // records deleted above stay deleted. A failed count passes silently.
        if (reszta && !reszta->Blad && !reszta->Dane.empty() && !reszta->Dane[0].empty() &&
            reszta->Dane[0][0].value_or("0") != "0")
            throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    } catch (...) {
        LurApplication::HandleException(&forma_, std::current_exception());
    }
    // Runs after a failure too, since part of the records may be gone: the level is read anew,
    // with the row's symbol remembered first.
    okno_.ZapamietajSymbol(wiersz, mode);
    okno_.ZmienTryb(mode, k_.zbiorNor->ZbiorTrybParam());
    okno_.DoczytajWszystko();
}

}  // namespace lurax
