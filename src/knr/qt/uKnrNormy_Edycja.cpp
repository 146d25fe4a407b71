// The norms window's input editor: correcting, adding and deleting the inputs of a norm at
// the inputs level, the pickers and unit list of its fields, and deleting a whole norm or
// table of the user's own records in the service mode. The field rules are
// `TEdytorSrodkow`'s; the records go to the user's own store, which refuses the maker's.
#include "knr/qt/uKnrNormy.h"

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
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace lurax {

namespace {

using N = TZbNorm;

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
    std::optional<TPozycjaSlownika> Material(const std::string& s) const override {
        return Szukaj("SELECT NAZWA,SJM FROM MATER WHERE (INDE = " + CytujSql(s) + ")", "");
    }
    std::optional<TPozycjaSlownika> Sprzet(const std::string& s) const override {
        return Szukaj("SELECT NAZWA FROM SPRZET WHERE (INDE = " + CytujSql(s) + ")", "148");
    }

private:
    static std::optional<TPozycjaSlownika> Szukaj(const std::string& sql, const std::string& jednostka) {
        if (Trim(sql).empty()) return std::nullopt;
        IZrodloZapytan& z = MagazynWlasny() ? MagazynWlasny()->Scalone(ZrodloZapytan()) : ZrodloZapytan();
        auto a = z.Wykonaj(sql, true, false);
        if (!a || a->Blad || a->Dane.empty() || a->Dane[0].empty()) return std::nullopt;
        const auto& w = a->Dane[0];
        TPozycjaSlownika p{TrimRight(w[0].value_or("")), jednostka};
        if (jednostka.empty() && w.size() > 1) p.Jednostka = Trim(w[1].value_or(""));
        return p;
    }
};

std::string Pole(TDataSet& z, const char* nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

TRekordWlasny RekordNormy(const std::string& klucz, const TSrodekNormy& s) {
    return {
        {"SYMBOL", klucz}, {"WS", s.Ws}, {"IND_SR", s.IndSr}, {"KOD_SWW", s.KodSww}, {"IL_SR", SqlLiczbaTekst(s.Ilosc)},
        {"WYR", s.Wyr}};
}

}  // namespace

// ------------------------------------------------------------------------------ building
void TKnrNormy::ZbudujEdytor() {
    slownik_ = std::make_unique<TSlownikZapytan>();
    editor = new TLurGridEdit(pGridNorma);
    editor->setObjectName("editor");
    editor->setFont(VclFontSrodkow());
    editor->SetGrid(gridNorma);
    editor->hide();
    editor->OnFieldEnter = [this](QObject*) {
        if (editor->ActiveField == kKolNorSymbol) UstawOpisy();
        OdswiezJednostke();
        PokazHinty();
    };
    editor->OnFieldExit = [this](QObject*) {
        TBusyCursorScope busy;
        if (!WyjsciePola(editor->ActiveField)) editor->FieldRejected = true;
    };
    editor->OnAccept = [this](QObject*) { editorAccept(); };
    editor->OnCancel = [this](QObject*) { KoniecEdycji(); };
    editor->OnExit = [this](QObject*) {
        if (lbJM->isVisible() || Blocked() || wyborSrodka_) return;
        editor->NextField = -1;
        editor->Cancel();
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (key == Qt::Key_F4 && shift == 0 &&
            (editor->ActiveField == kKolNorSymbol || editor->ActiveField == kKolNorJednostka)) {
            key = 0;
            PostFormClick(bWybor);
        }
    };
    editor->OnPrzedostZnak = [this](QObject*) {
        if (editor->ActiveField != kKolNorSymbol || !edytor_) return;
        const std::string t = TrimRight(editor->GetEditText());
        const bool jest = edytor_->Rodzaj == 'S' ? slownik_->Sprzet(t).has_value() : slownik_->Material(t).has_value();
        if (jest) PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
    };
    editor->OnPaintAfter = [this](QObject*, QPainter& c, int pole, QRect r, int, int) {
        if (pole != kKolNorJednostka || nazwaJednostkiEd_.empty()) return;
        const bool edytowane = editor->Editing() && editor->ActiveField == kKolNorJednostka;
        c.drawText(r.adjusted(edytowane ? 30 : 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ToQKodWewn(nazwaJednostkiEd_));
    };
    lbJM = ListaJednostekEdytora(pGridNorma, editor);
}

QFont TKnrNormy::VclFontSrodkow() { return VclFont("Courier New", 16, fsBold); }

bool TKnrNormy::Edycja() const { return editor && editor->isVisible(); }

std::string TKnrNormy::KluczNormy() const { return KluczSymbolu(edSymbol->Text()); }

// ------------------------------------------------------------------------------ starting
void TKnrNormy::PrzeczytajNaklady() {
    // The inputs are asked again: a write to the store shows only in a new answer.
    const int n = zbiorNor->ActiveRecNo();
    const bool byl = std::exchange(czytanieNakladow_, true);
    const auto przywroc = qScopeGuard([&] { czytanieNakladow_ = byl; });
    ZmienTryb(N::kNormy, zbiorNor->ZbiorTrybParam());
    if (n >= 0 && !zbiorNor->IsEmpty()) zbiorNor->IdzDoNumeru(std::min(n, zbiorNor->RecordCount() - 1));
}

void TKnrNormy::WczytajSrodki() {
    srodki_.clear();
    TZbNorCen& z = *zbiorNor;
    const int biezacy = z.ActiveRecNo();
    {
        TBezKontrolek wylacz(z);
        for (z.First(); !z.Eof(); z.Next()) {
            TSrodekNormy s;
            s.Ws = Trim(Pole(z, "WS"));
            s.IndSr = TrimRight(Pole(z, "IND_SR"));
            s.KodSww = Trim(Pole(z, "KOD_SWW"));
            s.Wyr = Trim(Pole(z, "WYR"));
            s.Nazwa = ZKoduWewn(zbiorNor->NazwaSrodka());
            TField* il = z.FindField("IL_SR");
            s.Ilosc = il && !il->IsNull() ? il->AsFloat() : 0.0L;
            srodki_.push_back(std::move(s));
        }
        if (biezacy >= 0) z.IdzDoNumeru(biezacy);
    }
}

bool TKnrNormy::ZacznijEdycje(bool nowy) {
    if (!zbiorNor->Active() || Tryb() != N::kNormy) return false;
    PrzeczytajNaklady();
    if (!nowy && zbiorNor->IsEmpty()) return false;
    WczytajSrodki();
    const int index = zbiorNor->IsEmpty() ? -1 : zbiorNor->ActiveRecNo();
    poprawiany_ = nowy ? -1 : index;
    if (poprawiany_ >= 0) poprawianyRekord_ = srodki_[static_cast<std::size_t>(index)];
    edytor_ = std::make_unique<TEdytorSrodkow>(srodki_, *slownik_);
    try {
        edytor_->Zacznij(index, nowy, KluczNormy().ends_with("+"), Serwis());
    } catch (...) {
        edytor_.reset();
        LurApplication::HandleException(this, std::current_exception());
        return false;
    }
    PrzygotujEdytor(nowy);
    return true;
}

void TKnrNormy::UstawOpisy() {
    const char r = edytor_ ? edytor_->Rodzaj : ' ';
    const bool nowy = editor->NewRowMode();
    auto e = [](bool on) { return std::string(on ? "T" : "N"); };
    std::vector<std::string> o(9, "N L");
    o[kKolNorRodzaj] = e(nowy) + " M X l;0;_";
    o[kKolNorSymbol] = e(edytor_ && edytor_->SymbolEdytowalny()) + (r == 'S' ? " M X 99999c;0;_" : " M X cc99999c;0;_");
    o[kKolNorNazwa] = "N T 1 40";
    o[kKolNorJednostka] = e(edytor_ && edytor_->JednostkaEdytowalna()) + " M X 999;0;_";
    o[kKolNorIlosc] = "T L - 4 3";
    o[kKolNorZnak] = e(edytor_ && edytor_->ZnakEdytowalny()) + " M X C;0;_";
    editor->SetOpisPol(o);
}

void TKnrNormy::PrzygotujEdytor(bool nowy) {
    editor->SetNewRowMode(nowy);
    std::vector<std::string> w(9);
    const TEdytorSrodkow& e = *edytor_;
    w[kKolNorRodzaj] = e.Rodzaj == ' ' ? std::string() : std::string(1, e.Rodzaj);
    w[kKolNorSymbol] = e.Symbol;
    w[kKolNorNazwa] = e.Nazwa;
    w[kKolNorJednostka] = e.Jednostka;
    w[kKolNorIlosc] = nowy ? std::string() : FixStr3(e.Ilosc);
    w[kKolNorZnak] = e.Znak;
    if (!nowy) {
        bool b;
        TColor k;
        for (int c = 6; c < 9; ++c) w[static_cast<std::size_t>(c)] = TekstKomorki(c, b, k);
    }
    UstawOpisy();
    editor->SetWartosciPol(w);
    OdswiezJednostke();
    // The new row lies under the current one: the strip covers the row after it.
    UlozEdytorWiersza(editor, *gridNorma, nowy && !zbiorNor->IsEmpty());
}

void TKnrNormy::StartEdytora() {
    editor->ActiveField = editor->NewRowMode() ? kKolNorRodzaj : kKolNorSymbol;
    editor->NextField = -1;
    editor->show();
    editor->raise();
    editor->StartEdit();
    if (!editor->Editing()) KoniecEdycji();
    UaktualnijWidok();
}

void TKnrNormy::bPoprawClick() {
    if (Edycja() || !ZacznijEdycje(false)) return;
    if (TrybWyboru) OkienkoInfoRaz(infoModyfikacji_, "Uwaga:\rWywołano modyfikację w głównym zbiorze norm !"_cp);
    StartEdytora();
}

void TKnrNormy::bDodajClick() {
    if (Edycja() || !ZacznijEdycje(true)) return;
    edytor_->OstatniRodzaj = edytor_->Rodzaj;
    StartEdytora();
}

// ------------------------------------------------------------------------------ fields
void TKnrNormy::OdswiezJednostke() {
    std::string kod;
    if (editor->Editing() && editor->ActiveField == kKolNorJednostka && editor->FieldEditor()) {
        kod = editor->GetEditText();
    } else {
        editor->SetFieldEditable(kKolNorJednostka, edytor_ && edytor_->JednostkaEdytowalna());
        kod = editor->WartosciPol().size() > kKolNorJednostka ? editor->WartosciPol()[kKolNorJednostka] : std::string();
    }
    kod = Trim(kod);
    nazwaJednostkiEd_ = kod.size() == 3 ? NazwaJednostki(kod) : std::string();
    editor->update();
}

void TKnrNormy::PrzejdzDoSrodka(int index) {
    editor->NextField = -1;
    KoniecEdycji();
    editor->hide();
    if (index >= 0 && index < zbiorNor->RecordCount()) zbiorNor->IdzDoNumeru(index);
    gridNorma->setFocus();
}

bool TKnrNormy::WyjsciePola(int pole) {
    if (!edytor_) return true;
    const std::string v = editor->WartosciPol()[static_cast<std::size_t>(pole)];
    TWyjsciePola w;
    switch (pole) {
        case kKolNorRodzaj: w = edytor_->PoleRodzaj(v.empty() ? ' ' : static_cast<char>(AnsiUpCase(v[0]))); break;
        case kKolNorSymbol: w = edytor_->PoleSymbol(v); break;
        case kKolNorJednostka:
            w = edytor_->PoleJednostka(Trim(v));
            if (!w.Ok) QTimer::singleShot(0, this, [this] { ListaJednostek(); });
            break;
        case kKolNorIlosc: {
            Extended x = 0;
            try {
                x = StrToFloatOrZero(Trim(v));
            } catch (...) {}
            w = edytor_->PoleIlosc(x);
            break;
        }
        case kKolNorZnak: w = edytor_->PoleZnak(v); break;
        default: return true;
    }
    if (!w.Ok) {
        if (pole == kKolNorRodzaj) editor->SetFieldValue(kKolNorRodzaj, " ");
        editor->SetFieldError(w.Blad.empty() ? " " : w.Blad);
        return false;
    }
    if (w.Istniejacy >= 0) {
        // No duplicate input: the editing ends on the one there is.
        const int i = w.Istniejacy;
        QTimer::singleShot(0, this, [this, i] { PrzejdzDoSrodka(i); });
        return true;
    }
    editor->SetFieldValue(kKolNorRodzaj, edytor_->Rodzaj == ' ' ? "" : std::string(1, edytor_->Rodzaj));
    editor->SetFieldValue(kKolNorSymbol, edytor_->Symbol);
    editor->SetFieldValue(kKolNorNazwa, NaKodWewn(edytor_->Nazwa));
    editor->SetFieldValue(kKolNorJednostka, edytor_->Jednostka);
    editor->SetFieldValue(kKolNorZnak, edytor_->Znak);
    UstawOpisy();
    OdswiezJednostke();
    return true;
}

// ------------------------------------------------------------------------------ accepting
void TKnrNormy::editorAccept() {
    if (!edytor_) return;
    TBusyCursorScope busy;
    const bool nowy = editor->NewRowMode();
    const int przed = edytor_->Akceptuj();
    const std::string klucz = KluczNormy();
    const TSrodekNormy& s = srodki_[static_cast<std::size_t>(przed)];
    std::optional<TRekordWlasny> stary;
    if (!nowy && poprawiany_ >= 0) stary = RekordNormy(klucz, poprawianyRekord_);
    MagazynWlasny()->Zapisz("NORMA", stary ? &*stary : nullptr, RekordNormy(klucz, s));
    const std::string ind = s.IndSr, ws = s.Ws;
    edytor_.reset();
    editor->hide();
    PrzeczytajNaklady();
    // The record written becomes the current one, so the next new input follows it.
    int gdzie = -1, i = 0;
    for (zbiorNor->First(); !zbiorNor->Eof(); zbiorNor->Next(), ++i)
        if (Trim(Pole(*zbiorNor, "WS")) == ws && TrimRight(Pole(*zbiorNor, "IND_SR")) == ind) gdzie = i;
    if (gdzie >= 0) zbiorNor->IdzDoNumeru(gdzie);
    gridNorma->setFocus();
    if (nowy) PostujKlawisz(gridNorma, Qt::Key_F7);
    else if (gdzie >= 0 && gdzie + 1 < zbiorNor->RecordCount()) zbiorNor->IdzDoNumeru(gdzie + 1);
    UaktualnijWidok();
}

void TKnrNormy::KoniecEdycji() {
    edytor_.reset();
    lbJM->hide();
    QTimer::singleShot(0, this, [this] {
        if (!editor->Editing()) editor->hide();
        UaktualnijWidok();
    });
}

// ------------------------------------------------------------------------------ pickers
void TKnrNormy::WyborWEdytorze() {
    if (!edytor_) return;
    if (editor->ActiveField == kKolNorJednostka) {
        ListaJednostek();
        return;
    }
    if (editor->ActiveField != kKolNorSymbol) return;
    const char* klasa = edytor_->Rodzaj == 'S' ? "TCenSprzet" : "TCenMater";
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k) return;
    TZadanieOkna z("Wybor", TrimRight(editor->GetEditText()));
    z.Zrodlo = this;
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
    okno->PlaceInside(this, 22);
    okno->PoWyborze = [this](TOknoKatalogu* w) {
        const std::string symbol = w->SymbolWybrany;
        QTimer::singleShot(0, this, [this, symbol] {
            if (!edytor_) return;
            editor->StartEdit();
            editor->SetEditText(TrimRight(symbol));
            PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
        });
    };
    okno->PoZamknieciu = [this](void*, TOknoKatalogu*) {
        wyborSrodka_ = false;
        QTimer::singleShot(0, this, [this] {
            if (edytor_ && !editor->FieldEditor()) editor->StartEdit();
        });
    };
}

void TKnrNormy::ListaJednostek() {
    if (!edytor_) return;
    PokazListeJednostek(lbJM, editor, kKolNorJednostka, editor->x() + editor->FieldLeft(kKolNorJednostka),
                        edytor_->Rodzaj == 'R' ? "R" : "");
}

// ------------------------------------------------------------------------------ deleting
void TKnrNormy::bUsunClick() {
    if (Edycja()) return;
    if (Tryb() == N::kNormy) {
        UsunSrodek();
        return;
    }
    if (Serwis() && Tryb() >= N::kTablice && Tryb() <= N::kKolumny) UsunNormeLubTablice();
}

void TKnrNormy::UsunSrodek() {
    PrzeczytajNaklady();
    if (zbiorNor->IsEmpty()) return;
    const int i = zbiorNor->ActiveRecNo();
    WczytajSrodki();
    if (!PotwierdzUsuniecie(*gridNorma, "Czy na pewno usunąć ten środek ?"_cp)) return;
    try {
        MagazynWlasny()->Usun("NORMA", RekordNormy(KluczNormy(), srodki_[static_cast<std::size_t>(i)]));
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    PrzeczytajNaklady();
    if (!zbiorNor->IsEmpty()) zbiorNor->IdzDoNumeru(std::min(i, zbiorNor->RecordCount() - 1));
    UaktualnijWidok();
}

int TKnrNormy::UsunWlasne(const std::string& tabela, const std::string& klucz) {
    TMagazynWlasny* m = MagazynWlasny();
    auto dane = m ? m->Dane(tabela) : nullptr;
    if (!dane) return 0;
    const int kol = dane->Kolumna("SYMBOL");
    if (kol < 0) return 0;
    std::vector<TRekordWlasny> doUsuniecia;
    for (const auto& w : dane->wiersze) {
        const std::string s = w[static_cast<std::size_t>(kol)].Tekst();
        if (!s.starts_with(klucz) || !s.ends_with("+")) continue;
        TRekordWlasny r;
        for (std::size_t c = 0; c < dane->kolumny.size() && c < w.size(); ++c)
            r[dane->kolumny[c]] = w[c].JestNull() ? std::nullopt : std::optional(w[c].Tekst());
        doUsuniecia.push_back(std::move(r));
    }
    for (const auto& r : doUsuniecia) m->Usun(tabela, r);
    return static_cast<int>(doUsuniecia.size());
}

void TKnrNormy::UsunNormeLubTablice() {
    const std::string wiersz = SymbolWiersza();
    const std::string pytanie = std::string("Czy na pewno usunąć całą "_cp) +
                                (Tryb() == N::kNormyWariantu ? "normę"_cp : "*tablicę*"_cp) + " ?";
    if (!PotwierdzUsuniecie(*gridWybor, pytanie)) return;
    std::string klucz = SymbNormyNaKlucz(SymbNormyBezKresek(wiersz));
    std::replace(klucz.begin(), klucz.end(), '.', ' ');
    klucz = TrimRight(klucz);
    if (klucz.size() < 4) return;
    const int mode = Tryb();
    try {
        TBusyCursorScope busy;
        UsunWlasne("NORMA", klucz);
        zbiorNor->KasujIndeks(wiersz, true);
        if (PokazOkienko("Potwierdź"_cp, "Usunąć również z nazw norm?"_cp, mbConfirm, mbTak | mbNie) == mrTak)
            UsunWlasne("NAZNORM2", klucz);
        // The maker's records under the key stay: the store keeps them read-only.
        auto reszta = ZrodloZapytan().Wykonaj(
            "SELECT COUNT(*) FROM NORMA WHERE (SYMBOL LIKE " + CytujSql(klucz + "%") + ")", false, false);
        if (reszta && !reszta->Blad && !reszta->Dane.empty() && !reszta->Dane[0].empty() &&
            reszta->Dane[0][0].value_or("0") != "0")
            throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    ZapamietajSymbol(wiersz, mode);
    ZmienTryb(mode, zbiorNor->ZbiorTrybParam());
    DoczytajWszystko();
}

}  // namespace lurax
