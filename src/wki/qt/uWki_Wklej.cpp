// TWki's paste of rows from a neighbouring aggregated table or works price list, the
// collecting of rows from a window it opens itself, the row colours that show what a paste
// touches, and the windows a table window opens (title data, printout, pickers).
#include "wki/qt/uWki.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kolory.h"
#include "core/ext_Tekst.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Tabela.h"
#include "core/ext_Czekanie.h"
#include "ui/IChildHost.h"
#include "ui/Przerzut.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabele.h"
#include "wki/WkiWydruk.h"
#include "wki/WkiZrodlo.h"
#include "wki/qt/uWkiNazwy.h"

#include <QMenu>

namespace lurax {

namespace {

constexpr TColor kMagenta = 0x00FF00FF;

}  // namespace

// Reached both through the callback handed to UstawWkiDokop and by direct calls from Dokopiuj and
// Wklej. The shared collecting is therefore ended only while this window still holds it, while the
// tag and the source display are reset in either case.
void TWki::KoniecDokopiowania() {
    if (WkiDokop() == this) ZakonczWkiDokop();
    DokopTag = 0;
    SourceWindowChanged();
}

// ---------------------------------------------------------------- opening other windows

TLurForm* TWki::AktualneOkno(const char* klasa) const {
    // The open sub-window counts only if the class is registered, supplies a JestKlasy test and
    // that test accepts it; otherwise the result is null.
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    TLurForm* sub = SubForm();
    return k && sub && k->JestKlasy && k->JestKlasy(sub) ? sub : nullptr;
}

// Null means the class is not registered, has no creator, or its creation was broken off with
// EAbort; other exceptions pass through. Callers must test the result before placing the window.
// Zrodlo in the caller's request is overwritten with this window.
TLurForm* TWki::OtworzOkno(const char* klasa, TZadanieOkna& z) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return nullptr;
    z.Zrodlo = this;
    try {
        return k->Utworz(z);
    } catch (const EAbort&) {
        return nullptr;
    }
}

void TWki::PokazNazwy(bool nowa) {
    auto* d = TLurForm::Create<TWkiNazwy>(this);
    d->Tabela = Tabela.get();
    d->SetCaption(IkonaOkna + " " + SymbolTabeli() + " - NAZWY");
    // For a new table, accepting opens it by its symbol and cancelling closes it; for an open
    // table, accepting only refreshes the view. The callbacks run later, so they hold a QPointer
    // and do nothing once this window is gone.
    if (nowa) {
        QPointer<TWki> ja(this);
        // Copied now, so acceptance opens the table under the symbol it had when the dialog was
        // created.
        const std::string symbol = SymbolTabeli();
        d->PoAkceptacji = [ja, symbol] {
            if (ja) ja->OtworzTabele(symbol);
        };
        d->PoAnulowaniu = [ja] {
            if (ja) ja->Tabela->Zamknij(false);
        };
    } else {
        QPointer<TWki> ja(this);
        d->PoAkceptacji = [ja] {
            if (ja && ja->pTabela->isVisible()) ja->UstawWidok();
        };
    }
    d->show();
    if (Host()) Host()->ActivateChild(d);
}

// The column list of the open table, with each column's visibility; accepting changes nothing.
void TWki::PokazKolumny() {
    if (!Tabela) return;
    auto* d = TLurForm::Create<TWkiEdKol>(this);
    d->Kolumny = &Tabela->Kolumny;
    d->show();
    if (Host()) Host()->ActivateChild(d);
}

void TWki::Wydruk() {
    auto wydruk = std::make_shared<TWkiWydruk>(TytulOkna, *Tabela);
    TZadanieOkna z(kPodgladSzerokoscStrony);
    z.Tytul = IkonaOkna + " " + SymbolTabeli() + " - Wydruk";
    z.Dane = std::shared_ptr<TWydruk>(wydruk);
    if (TLurForm* okno = OtworzOkno(kWkiKlasaPodglad, z)) okno->PlaceInside(this, 30);
}

// ---------------------------------------------------------------- collecting

void TWki::Dokopiuj(QAction* pozycja) {
    // Only one collecting runs at a time, whichever window holds it, and never while the row
    // editor is open.
    if (JestWkiDokop() || Edycja()) return;
    const int tag = pozycja == mDokopTabela ? 1 : pozycja == mDokopCennik ? 2 : 0;
    if (tag == 0) return;
    const char* klasa = tag == 1 ? kWkiKlasaKosztorys : kWkiKlasaCennik;
    if (!WindowFactory().Jest(klasa)) return;
    IChildHost* host = Host();
    if (host) host->LockUpdate(true);
    // Releases the host's update lock on every way out, the early returns and the rethrown
    // exception included.
    struct TOdblokuj {
        IChildHost* h;
        ~TOdblokuj() {
            if (h) h->LockUpdate(false);
        }
    } odblokuj{host};
    QPointer<TWki> ja(this);
    // The collecting is claimed before the neighbour exists, hence the null source; the second
    // call below fills in the window. If the claim is refused, nothing has been opened and there
    // is nothing to undo.
    if (!UstawWkiDokop(this, nullptr, [ja] {
            if (ja) ja->KoniecDokopiowania();
        }))
        return;
    DokopTag = tag;
    if (Uslugi().JestRozmieszczenie && Uslugi().JestRozmieszczenie() && Uslugi().Rozmiesc) Uslugi().Rozmiesc();
    TZadanieOkna z(tag == 1 ? "WyborDlaWki" : "DokopWki", tag == 1 ? Tabela->Budowa() : std::string("A301"));
    TLurForm* okno = nullptr;
    try {
        const TKlasaOkna* k = WindowFactory().Klasa(klasa);
        // No source: the neighbour belongs to the main window, which stands it beside this
        // one; owned by this window it would be its sub-window, laid over it and never tiled.
        okno = k->Utworz(z);
    } catch (...) {
        // The claim made above has to be given back before the exception leaves, or this window
        // would stay marked as collecting with no source.
        KoniecDokopiowania();
        throw;
    }
    if (!okno) {
        KoniecDokopiowania();
        return;
    }
    UstawWkiDokop(this, okno, [ja] {
        if (ja) ja->KoniecDokopiowania();
    });
    SourceWindowChanged();
    if (Uslugi().Rozmiesc) Uslugi().Rozmiesc();
}

// ---------------------------------------------------------------- paste menu and paste

namespace {

// The list of a paste holds untyped pointers, and the kind alone tells what they point to: 0 is a
// table row, anything else is handled by the callers as TZaznObj. The kind must come from the same
// source as the pointers.
const TWierszTabeli* JakoWiersz(std::uint8_t rodzaj, void* obj) {
    return rodzaj == 0 ? static_cast<const TWierszTabeli*>(obj) : nullptr;
}

// The position number a paste matches rows by, as the LP column would fill it.
std::string LpObiektu(std::uint8_t rodzaj, void* obj) {
    // All JestMatInw rows share the number "xx", so it cannot tell one from another; WklejWiersz
    // and WierszDocelowy never treat it as a row to cover.
    if (const TWierszTabeli* w = JakoWiersz(rodzaj, obj)) return w->JestMatInw() ? "xx" : Trim(w->Symbol);
    return static_cast<TZaznObj*>(obj)->GetField(1);
}

TWkiZrodlo Zrodlo(std::uint8_t rodzaj, void* obj) {
    if (const TWierszTabeli* w = JakoWiersz(rodzaj, obj)) return TWkiZrodlo(*w);
    return TWkiZrodlo::PozycjaCennika(static_cast<TZaznObj*>(obj)->Text());
}

// The aggregated table hands over summary rows (kind 0), the works price list its marked
// positions (kind 1).
bool ZrodloWklejania(IChildHost* host) {
    TLurForm* z = host ? host->ZrodloKopii() : nullptr;
    if (!z) return false;
    for (const char* klasa : {kWkiKlasaZbiorczy, kWkiKlasaCennik}) {
        const TKlasaOkna* k = WindowFactory().Klasa(klasa);
        if (k && k->JestKlasy && k->JestKlasy(z)) return true;
    }
    return false;
}

}  // namespace

void TWki::MenuWklejania(QPoint punkt, bool myszka) {
    if (editor->isVisible()) return;
    if (myszka) {
        int r = gridTabela->RowAt(punkt.x(), punkt.y());
        // A click on the sum row or below the rows selects the last real row: with 5 rows, the sum
        // row's index 5 becomes 4. With no rows r is -1 and the selection stays.
        if (r < 0 || r >= static_cast<int>(wiersze_.size())) r = static_cast<int>(wiersze_.size()) - 1;
        if (r >= 0) gridTabela->SetRow(r);
    } else {
        punkt = QPoint(gridTabela->viewport()->width() / 3, GridRowTop(*gridTabela) + gridTabela->DefaultRowHeight());
    }
    if (!ZrodloWklejania(Host())) return;
    bool pojedynczy = false;
    try {
        // The kind is kept for Wklej, where each cast of a source pointer depends on it, so this
        // check must come before the paste. EAbort from the source means no menu.
        RodzajZrodla = Host()->ZrodloKopii()->PrzerzutSprawdz(pojedynczy, true);
    } catch (const EAbort&) {
        return;
    }
    mWklejX->setEnabled(BiezacyWiersz() != nullptr);
    mWklejLuzem->setVisible(Rozszerzenie != "WKI");
    QAction* a =
        Uslugi().WyborMenu ? Uslugi().WyborMenu(mWklej) : mWklej->exec(gridTabela->viewport()->mapToGlobal(punkt));
    // Enabled and visible are tested again on the result, so an entry switched off above does
    // nothing whichever way the menu was shown. Mode 2 pastes under the current row, mode 3 at the
    // top level.
    if (a == mWklejX && mWklejX->isEnabled()) Wklej(2);
    else if (a == mWklejLuzem && mWklejLuzem->isVisible()) Wklej(3);
}

void TWki::Wklej(int tryb) {
    TrybWklejania = tryb;
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    if (!zrodlo) return;
    TBusyCursorScope zajety;
    TPrzerzutLista lista;
    zrodlo->PrzerzutPobierz(RodzajZrodla, lista);
    TWkiWiersz* r = tryb == 2 ? BiezacyWiersz() : nullptr;
    if (tryb == 2 && !r) return;
    // Pasting under a row takes two passes: this one only marks the existing rows that the source
    // would cover, so the user can be asked before anything is copied.
    if (r) {
        r->setRozwiniety(true);
        // Marks left by an earlier paste would otherwise raise the question again.
        Tabela->UstawZnacznik(1, false);
        for (void* o : lista)
            if (CzyWklejacWiersz(o)) WklejWiersz(*r, o);
        // The marking may have expanded rows, so the grid is rebuilt first to bring them on
        // screen. The colour mode follows the rebuild, and repaint draws at once, before the
        // question opens.
        if (Tabela->JestZnacznik(1)) {
            PrzebudujSiatke();
            TrybKolorow = 2;
            KolorZnaczenia = clRed;
            gridTabela->viewport()->repaint();
            const int odp = PokazOkienko(
                "Wklejanie do wiersza",
                "\vCzy pokryć powtarzające się wiersze ?\r Tak - pokrywa wyróżnione wiersze\r Nie - dodaje tylko nowe kosztorysy"_cp,
                mbQuestion, mbTak | mbNie | mbAnuluj);
            TrybKolorow = 0;
            if (odp == mrAnuluj) {
                gridTabela->viewport()->update();
                return;
            }
            Pokrywaj = odp == mrTak;
        }
    }
    // Mark 2 is cleared so that magenta shows the rows of this paste alone.
    Tabela->UstawZnacznik(2, false);
    for (void* o : lista) {
        if (!CzyWklejacWiersz(o)) continue;
        // A null target skips the source row together with everything below it.
        if (TWkiWiersz* t = WierszDocelowy(r, o, 2)) KopiujWiersz(*t, o, false);
    }
    PrzebudujSiatke();
    // Set after the copying and the rebuild, because Zmiana and a move to another row both drop
    // the colour mode.
    TrybKolorow = 3;
    KolorZnaczenia = kMagenta;
    gridTabela->viewport()->update();
    zrodlo->PrzerzutWykonany();
    if (JestWkiDokop() && WkiDokop() == this &&
        PokazOkienko("Wklejanie", "Czy zakończyć dokopiowanie ?"_cp, mbQuestion, mbTak | mbNie) == mrTak) {
        if (TLurForm* z = WkiDokopZrodlo()) z->close();
        // The main window ends the collecting when the source goes; a host that does not
        // (or a source that stays) must not leave this window collecting.
        if (WkiDokop() == this) KoniecDokopiowania();
        if (Uslugi().JestRozmieszczenie && Uslugi().JestRozmieszczenie() && Uslugi().Rozmiesc) Uslugi().Rozmiesc();
    }
}

// Price-list positions all pass. A table row needs a symbol, except a JestMatInw row, which needs
// a blank one and a total above 500; exactly 500 is left out.
bool TWki::CzyWklejacWiersz(void* obj) {
    const TWierszTabeli* w = JakoWiersz(RodzajZrodla, obj);
    if (!w) return true;
    if (w->JestMatInw()) return Trim(w->Symbol).empty() && w->Wartosci.Ogolem > 500;
    return !Trim(w->Symbol).empty();
}

// Copies nothing: it sets mark 1 on the sub-row with the same position number and goes down
// through the source's children, counted from 1. It stops at the first number not found, since
// nothing below a new row can be covered.
void TWki::WklejWiersz(TWkiWiersz& wiersz, void* obj) {
    const std::string p = LpObiektu(RodzajZrodla, obj);
    const int i = wiersz.Podwiersze().ZnajdzLp(p);
    if (i < 0 || p == "xx") return;
    TWkiWiersz& pod = wiersz.Podwiersze().Wiersz(i);
    pod.UstawZnacznik(1, true);
    wiersz.setRozwiniety(true);
    if (const TWierszTabeli* w = JakoWiersz(RodzajZrodla, obj))
        for (int k = 1; k <= w->GetCount(); ++k)
            if (CzyWklejacWiersz(w->GetWiersz(k))) WklejWiersz(pod, w->GetWiersz(k));
}

// Without a parent each object gets a new top-level row; under a parent, an unknown number gets a
// new sub-row. A number already there yields null unless covering was agreed to, and "xx" yields
// null even then.
TWkiWiersz* TWki::WierszDocelowy(TWkiWiersz* wiersz, void* obj, int) {
    if (!wiersz) return &Tabela->Wiersze.Dodaj();
    const std::string p = LpObiektu(RodzajZrodla, obj);
    wiersz->setRozwiniety(true);
    const int i = wiersz->Podwiersze().ZnajdzLp(p);
    if (i < 0) return &wiersz->Podwiersze().Dodaj();
    if (p == "xx" || !Pokrywaj) return nullptr;
    TWkiWiersz& pod = wiersz->Podwiersze().Wiersz(i);
    // Only table rows clear the covered row first; a price-list position is filled over what is
    // there. The flag is false just for a number exactly SymbKos2 characters long.
    if (JakoWiersz(RodzajZrodla, obj)) pod.Wyczysc(static_cast<int>(p.size()) != SymbKos2);
    return &pod;
}

// Fills the row, then sends each accepted child through WierszDocelowy, so the covering rule holds
// at every depth. Mark 2 is what colour mode 3 later shows.
void TWki::KopiujWiersz(TWkiWiersz& wiersz, void* obj, bool bezLp) {
    wiersz.UstawZnacznik(2, true);
    wiersz.Wypelnij(Zrodlo(RodzajZrodla, obj), bezLp);
    if (const TWierszTabeli* w = JakoWiersz(RodzajZrodla, obj)) {
        for (int k = 1; k <= w->GetCount(); ++k) {
            TWierszTabeli* d = w->GetWiersz(k);
            if (!CzyWklejacWiersz(d)) continue;
            if (TWkiWiersz* t = WierszDocelowy(&wiersz, d, 2)) KopiujWiersz(*t, d, false);
        }
    }
}

// ---------------------------------------------------------------- row colours

void TWki::KolorWiersza(TWkiKolumna& kolumna, int gridRow) {
    TWkiWiersz* w = WierszSiatki(gridRow);
    if (!w) return;
    // RysujKomorke calls this just before drawing each cell, so a mode takes effect only with a
    // repaint. Mode 1 colours a span of grid rows, 2 the rows with mark 1, 3 those with mark 2.
    switch (TrybKolorow) {
        case 1:
            // DoWiersza itself is outside the span. Rows deeper than the marked one get the
            // adjusted shade.
            if (gridRow >= OdWiersza && gridRow < DoWiersza)
                kolumna.KolorJednorazowy = w->Poziom() == PoziomZnaczenia
                                               ? KolorZnaczenia
                                               : static_cast<TColor>(AdjustColor(KolorZnaczenia, 30));
            break;
        case 2:
            if (w->Znacznik(1)) kolumna.KolorJednorazowy = KolorZnaczenia;
            break;
        case 3:
            if (w->Znacznik(2)) kolumna.KolorJednorazowy = KolorZnaczenia;
            break;
        default: break;
    }
}

void TWki::ZaznaczZakres(int gridRow, TColor kolor) {
    TWkiWiersz* w = WierszSiatki(gridRow);
    if (!w) return;
    TrybKolorow = 1;
    KolorZnaczenia = kolor;
    OdWiersza = gridRow;
    PoziomZnaczenia = w->Poziom();
    DoWiersza = static_cast<int>(wiersze_.size());
    // The span ends at the next sibling of the row or, failing that, of its nearest ancestor that
    // has one. With A, A1, A2, B at 0 to 3, marking A gives 0 to 2, and marking A2 climbs to A,
    // finds B at 3 and covers row 2 alone. If none has one, the span runs to the last row, without
    // the sum row.
    for (TWkiWiersz* a = w; a; a = a->Nadrzedny()) {
        if (a->Indeks() + 1 < a->Lista().Count()) {
            DoWiersza = a->Lista().Wiersz(a->Indeks() + 1).PozycjaWidoku();
            break;
        }
    }
}

void TWki::ResetKolorow() {
    // Called on each change of the current row, so it repaints only when colours were showing.
    if (TrybKolorow == 0) return;
    TrybKolorow = 0;
    gridTabela->viewport()->update();
}

}  // namespace lurax
