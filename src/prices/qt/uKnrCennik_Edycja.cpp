// The works price list's row editor (prices corrected, own records added with their price
// in the shown column's level, own records deleted with that price), the choice of a norm,
// marking for the transfer, the search and the range chooser.
#include "prices/qt/uKnrCennik.h"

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
#include "knr/KnrSzukajSql.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace lurax {

namespace {

// Turns the fields of the row editor into records of the user's own store, and the list's current
// row into a chosen or marked norm. PrzygotujEdytor fills the fields and decides which can be
// edited, the field exits wired in ZbudujEdytor normalise what was typed, and editorAccept writes
// the result and has Przeczytaj reread the list. Accepting and deleting both key their records
// with KluczRekordu or the trimmed key of the row, so names and prices meet under one symbol.
// Choosing and marking share PobierzBiezacy, whose fields feed either the closing window or the
// objects held in Zaznaczone.
constexpr const char* kNajnizszy = " 000-10-00-00-00";

// The stored key of a typed or shown symbol: dots as blanks, key order, trailing blanks cut.
std::string KluczRekordu(std::string symbol) {
    // Dots stand for the open column places of a table symbol, as in "-..-" built by
    // WyjscieSymbolu. They become blanks before the key is made, so a symbol typed with dots and
    // one typed with blanks give the same key.
    std::replace(symbol.begin(), symbol.end(), '.', ' ');
    std::string k = SymbNormyNaKlucz(SymbNormyBezKresek(symbol));
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return k;
}

// Prices are stored as text with two decimals, so 12.5 is written as "12.50" under the C locale.
std::string LiczbaCeny(Extended x) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2Lf", x);
    return b;
}

// A missing store is turned into the read-only exception here, so callers can use the reference
// without a null check. editorAccept shows it as an information box, bUsunClick passes it to the
// general handler.
TMagazynWlasny& Magazyn() {
    if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    return *MagazynWlasny();
}

}  // namespace

void TKnrCennik::ZbudujEdytor() {
    ZbudujEdytorWiersza([this] { editorAccept(); });
    // The symbol is edited with blanks in place of dots, the form in which WyjscieSymbolu cuts it
    // by position.
    editor->OnFieldEnter = [this](QObject*) {
        if (editor->ActiveField == kSymbol) {
            std::string v = editor->WartosciPol()[kSymbol];
            std::replace(v.begin(), v.end(), '.', ' ');
            editor->SetFieldValue(kSymbol, v);
        }
        UaktualnijWidok();
    };
    // Only a false result rejects the exit. WyjscieSymbolu also returns true when it has scheduled
    // the cancelling of the whole row, so true doesn't mean that the symbol was accepted.
    editor->OnFieldExit = [this](QObject*) {
        TBusyCursorScope busy;
        const bool ok = editor->ActiveField == kSymbol ? WyjscieSymbolu()
                        : editor->ActiveField == kJedn ? WyjscieJednostki()
                                                       : true;
        if (!ok) editor->FieldRejected = true;
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (key == Qt::Key_F4 && shift == 0 && editor->ActiveField == kJedn) {
            // Zeroing the key marks F4 as used up before the list is opened.
            key = 0;
            OtworzPoKlawiszu(this, [this] { ListaJednostek(); });
        }
    };
    editor->OnPaintAfter = [this](QObject*, QPainter& c, int pole, QRect r, int, int) {
        if (pole != kJedn) return;
        // While the unit is being edited its name must follow the text in the field editor, not
        // the value stored in the row. A code that isn't exactly three characters long, such as
        // one half typed, gets no name beside it.
        const bool edytowane = editor->Editing() && editor->ActiveField == kJedn;
        const std::string kod =
            Trim(edytowane && editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[kJedn]);
        if (kod.size() != 3) return;
        c.drawText(r.adjusted(edytowane ? 30 : 27, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ToQKodWewn(NazwaJednostki(kod)));
    };
}

// ------------------------------------------------------------------------------ the editor
bool TKnrCennik::CenaEdytowalna(const std::string& symbol) const {
    // The test for an empty level matters beyond this answer: ZapiszCene reads the last character
    // of the level and relies on this method having refused a column that is switched off.
    const int k = Podglad->Pokazana;
    return RodzajSymbolu(symbol) == kCRNormy && !Podglad->Poziom(k).empty() && CenaWKolumnie(symbol, k, KatalogiBezCen);
}

void TKnrCennik::PrzygotujEdytor(bool nowy) {
    // The editor works on the price for the norm's unit, whatever the window shows, so the switch
    // is turned on while the texts are taken and then put back. The price cache is dropped on both
    // sides of that, or a text made under one setting could be reused under the other.
    const bool jn = PokazJednostkeNormy;
    PokazJednostkeNormy = true;
    Podglad->Wyczysc();
    std::vector<std::string> w = {TekstKolumny(kSymbol), TekstKolumny(kNazwa),
                                  zbiorNaz->IsEmpty() ? std::string() : Trim(zbiorNaz->FieldByName("SJM").AsString()),
                                  TekstKolumny(kCena)};
    PokazJednostkeNormy = jn;
    Podglad->Wyczysc();
    // Blanks inside the shown price are taken out for the number field, so "1 234.50" would be
    // edited as "1234.50".
    w[kCena].erase(std::remove(w[kCena].begin(), w[kCena].end(), ' '), w[kCena].end());
    editor->SetNewRowMode(nowy);
    const std::string plus = zbiorNaz->IsEmpty() ? std::string() : Trim(zbiorNaz->CzescSymbolu(7));
    // An existing price can be corrected on a norm with the "+" mark, or on any norm in service
    // mode, and then only if the shown column can hold it. A new row starts with the price locked,
    // because its symbol isn't known yet; WyjscieSymbolu unlocks it.
    const bool cena = !nowy && (plus == "+" || TrybSerwisowy) && JestNorma() && CenaEdytowalna(w[kSymbol]);
    if (nowy) {
        w[kCena].clear();
        // A new row is offered the current symbol as its pattern, but not one that sorts below the
        // lowest symbol allowed for added norms.
        if (KluczRekordu(w[kSymbol]) < KluczRekordu(kNajnizszy)) w[kSymbol] = kNajnizszy;
    }
    auto e = [](bool on) { return std::string(on ? "T" : "N"); };
    // The first letter of each description says whether the field can be edited: "T" yes, "N" no.
    // OtworzEdytor and ZapiszCene read that letter back, so it must stay in front.
    editor->SetOpisPol({e(nowy) + " N F +", e(nowy) + " T 1 59",
                        e(nowy && RodzajSymbolu(w[kSymbol]) > kCRRozdzialy) + " M X 999;1;_", e(cena) + " L + 7 2"});
    editor->PolaKoduWewn = {kNazwa};
    editor->SetWartosciPol(w);
}

void TKnrCennik::StartEdytora(int pole) {
    // The row is laid out and its field chosen before the editor is shown and editing starts. The
    // last argument is true only for a new row in a list that has records.
    UlozEdytorWiersza(editor, *gridNaz, editor->NewRowMode() && !zbiorNaz->IsEmpty());
    editor->ActiveField = pole;
    editor->NextField = -1;
    editor->show();
    editor->raise();
    editor->StartEdit();
    UaktualnijWidok();
}

bool TKnrCennik::BrakRekordu() {
    // Refreshing first lets a record that has gone since the last read count as missing.
    if (!zbiorNaz->IsEmpty()) zbiorNaz->Refresh();
    return zbiorNaz->IsEmpty();
}

// A correction edits the price alone, and only where the price can be written.
void TKnrCennik::OtworzEdytor(bool nowy) {
    PrzygotujEdytor(nowy);
    // For a correction the decision is already in the price description made by PrzygotujEdytor;
    // when it says "N", no editor opens.
    if (nowy) StartEdytora(kSymbol);
    else if (editor->OpisPol()[kCena][0] == 'T') StartEdytora(kCena);
}

bool TKnrCennik::WyjscieSymbolu() {
    std::string v = editor->WartosciPol()[kSymbol];
    while (!v.empty() && v.back() == ' ') v.pop_back();
    // The first character may be a blank, as in " 000-10-00-00-00", but the second must be filled.
    // An empty symbol is refused too.
    if (v.empty() || (v.size() > 1 && v[1] == ' ')) {
        editor->SetFieldError(" ");
        return false;
    }
    std::string s = v;
    // Padding to 17 characters keeps the cuts below within the text, however short the typed
    // symbol is.
    s.resize(17, ' ');
    const int r = RodzajSymbolu(v);
    std::string k;
    // Each kind keeps a fixed length: 4 characters for a catalogue, 7 for a chapter, 16 for a
    // table or a norm. For a table the column places are overwritten, so " 202-01-05-03-01" cut as
    // a table would become " 202-01-05-..-0.". A "+" typed at the 17th place falls off here and is
    // added again below.
    if (r == kCRKatalogi) k = s.substr(0, 4);
    else if (r == kCRRozdzialy) k = s.substr(0, 7);
    else if (r == kCRTablice) k = s.substr(0, 10) + "-..-" + s.substr(14, 1) + ".";
    else {
        k = TrimRight(s.substr(0, 16));
        if (KluczRekordu(k) < KluczRekordu(kNajnizszy)) {
            editor->SetFieldError("Nie można dopisywać pozycji poniżej \" 000-10-00-00-00\""_cp);
            return false;
        }
    }
    while (!k.empty() && k.back() == ' ') k.pop_back();
    // Outside service mode each added symbol ends with one "+", the mark that later lets its owner
    // correct the price or delete the record.
    if (!TrybSerwisowy && (k.empty() || k.back() != '+')) k += "+";
    // A norm of the key in the norms table keeps the record from being added: the table is
    // opened first, so the check never runs on a closed table.
    bool jest = false;
    {
        TBusyCursorScope busy;
        jest = zbiorNor->PokazNorme(k);
    }
    if (jest) {
        editor->NextField = -1;
        // Cancelling waits for the event loop, because this code runs inside the editor's own
        // field exit. By then the editing may have ended, hence the second check.
        QTimer::singleShot(0, this, [this] {
            if (Edycja()) editor->Cancel();
        });
        return true;
    }
    editor->SetFieldValue(kSymbol, k);
    // The kind is taken again from the finished symbol, since cutting and the "+" may have changed
    // it. Units belong to tables and norms, prices to norms alone.
    const int rk = RodzajSymbolu(k);
    editor->SetFieldEditable(kJedn, rk > kCRRozdzialy);
    editor->SetFieldEditable(kCena, rk == kCRNormy && CenaEdytowalna(k));
    return true;
}

bool TKnrCennik::WyjscieJednostki() {
    const std::string v = Trim(editor->WartosciPol()[kJedn]);
    if (JednostkaPasuje("", v)) return true;
    // A unit that doesn't match keeps the user in the field and offers the list to choose from.
    OtworzPoKlawiszu(this, [this] { ListaJednostek(); });
    editor->SetFieldError(" ");
    return false;
}

void TKnrCennik::ListaJednostek() {
    // The list can be asked for from a key, from a failed exit or from bWyborClick, so the state
    // is checked here and not by the callers.
    if (!Edycja() || editor->ActiveField != kJedn) return;
    PokazListeJednostek(lbJM, editor, kJedn, editor->x() + editor->FieldLeft(kJedn));
}

void TKnrCennik::Przeczytaj(const std::string& klucz) {
    Podglad->Wyczysc();
    // Setting the mode that is already active makes the data set read its records again. With an
    // empty key the position it gives is left alone.
    zbiorNaz->ZmienTryb(zbiorNaz->TrybRozszerzony(), "");
    if (!klucz.empty()) zbiorNaz->FindKey({klucz});
}

void TKnrCennik::ZapiszCene(const std::string& tekst) {
    const std::string symbol = editor->WartosciPol()[kSymbol];
    // Both tests are needed: the symbol must suit the shown column, and the field must have been
    // open for editing. Otherwise an accepted name leaves the prices alone.
    if (!CenaEdytowalna(symbol) || !editor->OpisPol()[kCena].starts_with("T")) return;
    const std::string poziom = Podglad->Poziom(Podglad->Pokazana);
    // The last letter of the level picks the price field: a level ending in "I" keeps its price in
    // WARTI, the others in WART.
    const std::string pole = poziom.back() == 'I' ? "WARTI" : "WART";
    const TRekordWlasny cena{{"SYMBOL", KluczRekordu(symbol)}, {pole, LiczbaCeny(StrToFloatOrZero(tekst))}};
    Magazyn().Zapisz(poziom, nullptr, cena);
}

void TKnrCennik::editorAccept() {
    const bool nowy = editor->NewRowMode();
    // The values are copied before anything is written, as they're still needed after the editor
    // is hidden.
    const auto w = editor->WartosciPol();
    const std::string klucz = KluczRekordu(w[kSymbol]);
    try {
        TBusyCursorScope busy;
        if (nowy) {
            const bool tablica = RodzajSymbolu(w[kSymbol]) > kCRRozdzialy;
            // The name goes in before the price, so a read-only store stops both. Catalogues and
            // chapters get an empty unit.
            Magazyn().Zapisz("NAZNORM2", nullptr,
                             {{"SYMBOL", klucz},
                              {zbiorNaz->DrugieNazwy ? "NAZWA2" : "NAZWA", ZKoduWewn(TrimRight(w[kNazwa]))},
                              {"SJM", tablica ? Trim(w[kJedn]) : std::string()}});
        }
        ZapiszCene(w[kCena]);
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
    }
    editor->hide();
    // Everything from here on also runs after the read-only message: the editor closes and the
    // list shows what is really stored. The index entry is dropped before the reread.
    zbiorNaz->KasujIndeks(w[kSymbol], false);
    Przeczytaj(klucz);
    gridNaz->setFocus();
    if (nowy) PostujKlawisz(gridNaz, Qt::Key_F7);
    else zbiorNaz->Next();
    UaktualnijWidok();
}

// ------------------------------------------------------------------------------ deleting
void TKnrCennik::bUsunClick() {
    if (Edycja() || Poziom() != kCRNormy || TrybZaznaczania) return;
    if (!zbiorNaz->IsEmpty()) zbiorNaz->Refresh();
    if (zbiorNaz->IsEmpty()) return;
    // Symbol and key are taken now, while the record is still current; the deletion and the reread
    // need them later.
    const std::string symbol = zbiorNaz->SymbolPelny();
    const std::string klucz = TrimRight(zbiorNaz->SymbolKlucza());
    if (Trim(zbiorNaz->CzescSymbolu(7)).empty() && !TrybSerwisowy) {
        OkienkoInfo("Błąd !"_cp, "Można usuwać tylko ceny robót dodane przez siebie\r(z plusem na końcu symbolu)"_cp);
        return;
    }
    bool jestNorma = false;
    {
        TBusyCursorScope busy;
        hb->ShowInfoNow("Otwieranie zbioru NORMA");
        // Finding a norm under this symbol doesn't forbid the deletion, it only changes the
        // question to a warning.
        jestNorma = zbiorNor->PokazNorme(symbol);
        hb->ShowInfoNow("");
    }
    const std::string pytanie =
        jestNorma ? "UWAGA: Istnieje norma o tym symbolu !!!\rCzy na pewno chcesz usunąć jej nazwę ?"_cp
                  : "Czy na pewno usunąć wybraną nazwę ?"_cp;
    if (PotwierdzUsuniecie(*gridNaz, pytanie)) {
        try {
            zbiorNaz->KasujIndeks(symbol, false);
            Magazyn().Usun("NAZNORM2", {{"SYMBOL", klucz}});
            // The price added with the record goes with it, from an own level only.
            const std::string poziom = Podglad->Poziom(Podglad->Pokazana);
            const TRekordWlasny cena{{"SYMBOL", klucz}};
            if (!poziom.empty() && Magazyn().Wolno(poziom, cena)) Magazyn().Usun(poziom, cena);
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        // The reread stands outside the try block, so the list is brought up to date after a
        // failed deletion as well.
        Przeczytaj(klucz);
    }
    UaktualnijWidok();
}

// ------------------------------------------------------------------------------ choice and marks
bool TKnrCennik::PobierzBiezacy() {
    // CzyWybrano is set first, so a row that isn't a norm also withdraws an earlier choice. The
    // price is asked for the norm's unit, independent of PokazJednostkeNormy.
    CzyWybrano = JestNorma();
    if (!CzyWybrano) return false;
    SymbolWybrany = zbiorNaz->SymbolPelny();
    NazwaWybrana = NaKodWewn(TrimRight(zbiorNaz->NazwaPelna()));
    JednostkaWybrana = NazwaJednostki(Trim(zbiorNaz->FieldByName("SJM").AsString()));
    CenaWybrana = Podglad->CenaNormy(*zbiorNaz, true);
    return true;
}

void TKnrCennik::bPrzerzutClick() {
    if (!TrybWyboru || TrybZaznaczania || Edycja()) return;
    if (PobierzBiezacy()) close();
    else zbiorNaz->Next();
}

void TKnrCennik::ZaznaczWiersz() {
    if (!TrybZaznaczania || Poziom() != kCRNormy || Edycja() || !JestNorma()) return;
    IChildHost* host = Host();
    if (Zaznaczone.empty() && host) {
        // The first mark makes this window the transfer source, unless another one is.
        if (host->ZrodloKopii() && host->ZrodloKopii() != this) throw EAbort();
        host->SetZrodloKopii(this);
    }
    // A second call on the same norm takes its mark off. Removing the last mark leaves this window
    // as the transfer source, which is why PrzerzutSprawdz tests for an empty set too.
    const std::string klucz = SymbNormyBezKresek(zbiorNaz->SymbolPelny());
    if (auto it = Zaznaczone.find(klucz); it != Zaznaczone.end()) {
        Zaznaczone.erase(it);
    } else {
        // PobierzBiezacy is borrowed for its texts only; its flag is put back, because marking a
        // norm isn't the same as choosing it.
        const bool byl = CzyWybrano;
        PobierzBiezacy();
        CzyWybrano = byl;
        Zaznaczone.emplace(klucz, std::make_unique<TZaznObj>(std::vector<std::string>{SymbolWybrany, NazwaWybrana,
                                                                                      JednostkaWybrana, CenaWybrana}));
    }
    gridNaz->InvalidateGrid();
}

std::uint8_t TKnrCennik::PrzerzutSprawdz(bool& single, bool) {
    IChildHost* host = Host();
    if (!host || host->ZrodloKopii() != this || Zaznaczone.empty()) throw EAbort();
    single = Zaznaczone.size() == 1;
    return 1;
}

void TKnrCennik::PrzerzutPobierz(std::uint8_t, TPrzerzutLista& items) {
    // The list receives bare pointers, valid only while the marks stay in Zaznaczone. They come in
    // the order of the symbols, not in the order of marking.
    for (auto& [klucz, obj] : Zaznaczone) items.push_back(obj.get());
}

bool TKnrCennik::eventFilter(QObject* watched, QEvent* e) {
    // The press is checked first: the viewport's last events come while the grid is going.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
        TrybZaznaczania && (watched == gridNaz || watched == gridNaz->viewport())) {
        // The right button marks the row under it: the grid moves there as on a left click.
        const QPointF p = static_cast<QMouseEvent*>(e)->position();
        // The substitute events pass through this filter again, but with the left button, so they
        // go on to the base class and don't loop. The release completes the click before the row
        // is marked.
        QMouseEvent klik(QEvent::MouseButtonPress, p, static_cast<QMouseEvent*>(e)->globalPosition(), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(gridNaz->viewport(), &klik);
        QMouseEvent puszczenie(QEvent::MouseButtonRelease, p, static_cast<QMouseEvent*>(e)->globalPosition(),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(gridNaz->viewport(), &puszczenie);
        try {
            ZaznaczWiersz();
        } catch (const EAbort&) {}
        // The original right press stops here, even when marking was refused because another
        // window is the transfer source.
        return true;
    }
    return TOknoKatalogu::eventFilter(watched, e);
}

// ------------------------------------------------------------------------------ search and range
// The norm search is the norms library's window, reached by its class name; the one it made
// is kept and asked again, so its mode and hits stay between two searches.
void TKnrCennik::bSzukajClick() {
    const TKlasaOkna* k = WindowFactory().Klasa("TKnrSzukaj");
    if (!k) return;
    TZadanieSzukaniaNorm d;
    d.Zakres = kZakresNazwy;
    d.Katalog = zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->CzescSymbolu(1);
    d.TylkoScalone = Scalone();
    // IdzDoSymbolu returns nothing, so success is judged by whether the list now stands on a
    // matching symbol.
    d.OnZnaleziono = [this](const std::string& symbol, const std::string&) {
        IdzDoSymbolu(symbol);
        return !zbiorNaz->IsEmpty() && SymbNormyPasuje(zbiorNaz->SymbolPelny(), symbol);
    };
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = std::move(d);
    // The guarded pointer becomes null when the search window is destroyed, and the next search
    // then makes a new one.
    if (szukaj_ && k->Wykonaj) k->Wykonaj(szukaj_, z);
    else szukaj_ = k->Utworz(z);
}

void TKnrCennik::bWyborClick() {
    if (Edycja()) {
        ListaJednostek();
        return;
    }
    PokazWyborZakresu(SymbolWiersza(), [this](int t) {
        // The row is read again when the range is picked. On the first tab a row without a symbol
        // borrows the one from the row below, if there is one.
        std::string s = SymbolWiersza();
        if (tabs->currentIndex() == 0 && s.empty() && gridKnr->Row() + 1 < gridKnr->RowCount())
            s = gridKnr->Cells(0, gridKnr->Row() + 1);
        PokazPoziom(t == 0 ? kCRKatalogi : t == 1 ? kCRRozdzialy : t == 2 ? kCRTablice : kCRNormy, s);
    });
}

}  // namespace lurax
