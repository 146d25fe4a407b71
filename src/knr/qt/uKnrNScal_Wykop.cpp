// The composite elements window's excavations: the excavation data of the displayed key,
// item quantities from formulas, and the excavation parameters dialog (another library's
// window, opened by class name) for an element or item and for the editor's symbol.
#include "knr/qt/uKnrNScal.h"

#include "catalogs/zbNorBSW.h"
#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "estimate/ZadaniaPozycji.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/vcl/LurApplication.h"

#include <QPushButton>
#include <QTimer>

namespace lurax {

namespace {

// The catalogue sets the excavation dialog reads, over the window's store.
class TNorBNScal : public IZbiorNormB {
public:
    explicit TNorBNScal(IMagazynNScal& m) : m_(m) {}
    // Gives the first NORSB row under the symbol whose LP1 is blank; rows with an LP1 are passed
    // over. The returned record belongs to this object and lasts until the next successful search
    // replaces it. A miss returns null.
    IRekordNorB* Znajdz(const std::string& symbol) override {
        for (TWierszNS& w : m_.Wiersze("NORSB", KluczNScal(symbol)))
            if (Trim(Pole(w, "LP1")).empty()) {
                // The record works on the row it is given, so the row is copied into a member that
                // lives as long as the record.
                wiersz_ = w;
                rekord_ = std::make_unique<TRekordNorBNS>(wiersz_, PadRight(symbol, 17));
                return rekord_.get();
            }
        return nullptr;
    }

private:
    IMagazynNScal& m_;
    TWierszNS wiersz_;
    // Declared after wiersz_, so it is destroyed before the row it was built on.
    std::unique_ptr<TRekordNorBNS> rekord_;
};

class TSzerokosciNScal : public ITabelaBSW {
public:
    // On a miss wiersz is left untouched, so the caller must look at the result before using the
    // widths.
    bool ZnajdzWierszBSW(char litera, Single d, TWierszBSW& wiersz) override {
        if (!zbior_.Active()) zbior_.Open();
        if (!TZbNorBSW::ZnajdzWierszBSW(zbior_, std::string(1, litera), d)) return false;
        wiersz.SP = zbior_.FieldByName("SP").AsFloat();
        wiersz.SS = zbior_.FieldByName("SS").AsFloat();
        wiersz.H = zbior_.FieldByName("H").AsFloat();
        return true;
    }

private:
    TZbNorBSW zbior_;
};

class TNazwyNScal : public IZbiorNorm {
public:
    explicit TNazwyNScal(IMagazynNScal& m) : m_(m) {}
    bool SzukajNormy(const std::string& symbol, std::string& pole3) override {
        std::string jm;
        return m_.Nazwa(KluczNScal(symbol), jm, pole3);
    }

private:
    IMagazynNScal& m_;
};

// What the dialog works on, kept alive as long as the dialog may call back.
struct TZbioryDialogu {
    // TZadanieNorB gets plain pointers to these members, so the callbacks that capture the
    // shared_ptr are what keeps them valid.
    explicit TZbioryDialogu(IMagazynNScal& m) : NorB(m), Nazwy(m) {}
    TNorBNScal NorB;
    TSzerokosciNScal Szerokosci;
    TNazwyNScal Nazwy;
    TDaneNorB Dane;
};

}  // namespace

// Reads the data once and then answers from daneWykopu_. When no row matches, the empty object is
// kept as well, so the store is not asked again while it is set.
TDaneNorB& TKnrNScal::WczytajWykop() {
    if (daneWykopu_) return *daneWykopu_;
    daneWykopu_ = std::make_unique<TDaneNorB>();
    const TKluczNS k = KluczWidoku();
    // The store narrows the rows by symbol only; TenSamKlucz then picks those of the displayed
    // key.
    for (TWierszNS& w : magazyn_->Wiersze("NORSB", KluczNScal(symbol_)))
        if (TenSamKlucz("NORSB", w, WierszKlucza(k))) {
            // An element goes by its own symbol, other levels by odwolanie_. PoParametrach chooses
            // the same way, so reading and saving must change together.
            TRekordNorBNS rek(w, poziom_ == kNScElement ? PadRight(symbol_, 17) : PadRight(odwolanie_, 17));
            daneWykopu_->WczytajZNormy(rek);
        }
    return *daneWykopu_;
}

Extended TKnrNScal::PoliczWzorWykopu(const std::string& wzor, bool cicho) {
    // The lurax:: prefix is needed: the bare name would find this method, which hides the free
    // function.
    return lurax::PoliczWzorWykopu(wzor, WczytajWykop(), cicho);
}

void TKnrNScal::btnParamWykClick() {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztNorB");
    if (!k || !k->Utworz || !wykop_ || PoziomListy(poziom_)) return;
    KasujWykop();
    // Shared by the OnDalej callback and the handler of the dialog's destruction, so the data
    // outlives this call until both are gone.
    auto zb = std::make_shared<TZbioryDialogu>(*magazyn_);
    // The dialog works on a copy, so leaving it without acceptance does not alter the cached data.
    zb->Dane.Kopiuj(WczytajWykop());
    const std::string symbol = poziom_ == kNScElement ? TrimRight(symbol_) : TrimRight(odwolanie_);
    TZadanieNorB d;
    d.ZbiorNormB = &zb->NorB;
    d.ZbiorSzerokosci = &zb->Szerokosci;
    d.ZbiorNazw = &zb->Nazwy;
    // A symbol starting with A300-00 gives 1 | 2 = 3, other symbols give 1; the road from the
    // editor passes 0.
    d.Blokady = symbol.starts_with("A300-00") ? 1 | 2 : 1;
    d.Symbol = PadRight(symbol, 17);
    d.Wyprowadz = Rowne(zb->Dane.getZmienna(TDaneNorB::kS), 0);
    d.Dane = &zb->Dane;
    d.PodaneMiejsce = true;
    const QPoint p = grid2->mapTo(Owner() ? static_cast<QWidget*>(this) : this, QPoint(10, 150));
    d.X = p.x();
    d.Y = p.y();
    // Only here does the dialog get a target and a way back. Otherwise Cel and OnDalej stay unset
    // and nothing returns to PoParametrach.
    if (Edytowalny() && (poziom_ == kNScElement || zmodyfikowany_)) {
        d.Cel = &zb->Dane;
        QPointer<TKnrNScal> ja(this);
        d.OnDalej = [ja, zb](bool, const std::string&) {
            if (ja) ja->PoParametrach(zb->Dane);
        };
    }
    TZadanieOkna z("Wykop");
    z.Zrodlo = this;
    z.Dane = d;
    // PoParametrach saves under the key displayed when it is called, so the symbol field and names
    // panel are disabled meanwhile. The dialog's destruction, a null result and an exception must
    // each undo this, or the controls stay disabled.
    wOknieWykopu_ = true;
    edSymbol->setEnabled(false);
    pNazwy->setEnabled(false);
    try {
        TLurForm* f = k->Utworz(z);
        QPointer<TKnrNScal> ja(this);
        if (f)
            QObject::connect(f, &QObject::destroyed, this, [ja, zb] {
                if (!ja) return;
                ja->wOknieWykopu_ = false;
                ja->edSymbol->setEnabled(true);
                ja->pNazwy->setEnabled(true);
            });
        else {
            wOknieWykopu_ = false;
            edSymbol->setEnabled(true);
            pNazwy->setEnabled(true);
        }
    } catch (...) {
        wOknieWykopu_ = false;
        edSymbol->setEnabled(true);
        pNazwy->setEnabled(true);
        LurApplication::HandleException(this, std::current_exception());
    }
}

// Writes the accepted parameters to the NORSB row of the displayed key, creating the row if there
// is none.
void TKnrNScal::PoParametrach(const TDaneNorB& dane) {
    try {
        const TKluczNS k = KluczWidoku();
        // Starts from a row holding just the key; a stored row found below replaces it, so its
        // other fields are kept on saving.
        TWierszNS w = WierszKlucza(k);
        for (const TWierszNS& b : magazyn_->Wiersze("NORSB", KluczNScal(symbol_)))
            if (TenSamKlucz("NORSB", b, w)) w = b;
        TRekordNorBNS rek(w, poziom_ == kNScElement ? PadRight(symbol_, 17) : PadRight(odwolanie_, 17));
        dane.ZapiszDoNorSB(rek);
        magazyn_->Zapisz("NORSB", w);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    // Runs after a failed save too, with the level and key unchanged.
    UstawPoziom(poziom_, symbol_, lp3_, lp2_, lp1_);
}

void TKnrNScal::OtworzParametryWykopu(const std::string& symbol, bool zmiana) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztNorB");
    if (!edytor_) return;
    if (!k || !k->Utworz) {
        // Without the dialog the symbol is taken as it is.
        edytor_->PoParametrach = true;
        // A separate copy, because PoParametrachWykopu copies its argument into daneWykopuEd_ and
        // must not get that same object as its source.
        TDaneNorB dane;
        if (daneWykopuEd_) dane.Kopiuj(*daneWykopuEd_);
        PoParametrachWykopu(false, symbol, dane);
        return;
    }
    auto zb = std::make_shared<TZbioryDialogu>(*magazyn_);
    if (daneWykopuEd_) zb->Dane.Kopiuj(*daneWykopuEd_);
    TZadanieNorB d;
    d.ZbiorNormB = &zb->NorB;
    d.ZbiorSzerokosci = &zb->Szerokosci;
    d.ZbiorNazw = &zb->Nazwy;
    d.Blokady = 0;
    d.Symbol = PadRight(symbol, 17);
    d.Nazwa = edytor_->W[kPozNazwa];
    d.Wyprowadz = zmiana;
    d.Dane = &zb->Dane;
    d.Cel = &zb->Dane;
    d.PodaneMiejsce = true;
    const QPoint p = editor->mapTo(this, QPoint(20, editor->height() - 2));
    d.X = p.x();
    d.Y = p.y();
    QPointer<TKnrNScal> ja(this);
    d.OnDalej = [ja, zb](bool zmieniono, const std::string& s) {
        if (ja) ja->PoParametrachWykopu(zmieniono, s, zb->Dane);
    };
    TZadanieOkna z("Wykop");
    z.Zrodlo = this;
    z.Dane = d;
    wOknieWykopu_ = true;
    try {
        TLurForm* f = k->Utworz(z);
        if (f)
            QObject::connect(f, &QObject::destroyed, this, [ja, zb] {
                if (ja) ja->wOknieWykopu_ = false;
            });
        else wOknieWykopu_ = false;
    } catch (...) {
        wOknieWykopu_ = false;
        LurApplication::HandleException(this, std::current_exception());
    }
}

void TKnrNScal::PoParametrachWykopu(bool zmiana, const std::string& symbol, const TDaneNorB& dane) {
    // Cleared here as well as on the dialog's destruction, since the editor resumes work at once.
    wOknieWykopu_ = false;
    if (!edytor_ || !Edycja()) return;
    if (!daneWykopuEd_) daneWykopuEd_ = std::make_unique<TDaneNorB>();
    daneWykopuEd_->Kopiuj(dane);
    // The typed values are collected before the symbol and name are changed in W, so the other
    // fields keep what the user entered.
    edytor_->W = editor->WartosciPol();
    // Trailing blanks are ignored because the dialog gets the symbol padded to 17 characters. Only
    // a really different symbol drops the old name.
    if (zmiana && TrimRight(symbol) != TrimRight(edytor_->StarySymbol)) {
        edytor_->W[kPozNazwa].clear();
        edytor_->StarySymbol.clear();
    }
    edytor_->W[kPozSymbol] = TrimRight(symbol);
    edytor_->PoParametrach = true;
    UstawPolaEdytora();
    editor->ActiveField = kPozSymbol;
    editor->StartEdit();
    // Return is posted to the symbol's field editor, so the symbol is accepted the same way as one
    // typed by hand. The field must be active and in editing first.
    PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
}

}  // namespace lurax
