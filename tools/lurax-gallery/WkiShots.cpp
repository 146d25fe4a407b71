// The investment cost table windows: the choice list, a new table, a table with its tree and
// sum row, the title-data and column dialogs, and the PKPP code list under the row editor.
#include "Shots.h"

#include "catalogs/zbioryInne2.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "wki/WkiTabele.h"
#include "wki/qt/uWkiInw.h"
#include "wki/qt/uWkiNazwy.h"

#include <QApplication>
#include <QTemporaryDir>

namespace lurax {

namespace {

// The shots' folder of tables, made once per run of the gallery.
const std::string& Folder() {
    static QTemporaryDir dir;
    // The initialiser runs on the first call only and sets both global folders as a side effect,
    // so a builder has to call Folder() before it reads KatalogWKI or KatalogSys. The closing "/"
    // is needed because file names are appended straight to the path.
    static const std::string path = [] {
        const std::string p = dir.path().toStdString() + "/";
        KatalogWKI = p;
        KatalogSys = p;
        return p;
    }();
    return path;
}

// Handling one event can post further ones, so a single pass may leave a window half laid out. The
// count is fixed, so events that keep posting themselves cannot hang a shot.
void Uspokoj() {
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Each pair is a field index and its text; fields that are not named keep what they had.
void Wiersz(TWkiWiersz& w, const std::vector<std::pair<int, std::string>>& pola) {
    for (const auto& [i, t] : pola) w.UstawTekst(i, t);
}

// A construction-cost table: two objects with works below them, one expanded.
void TabelaKrb(const std::string& symbol) {
    Folder();
    TWkiTabPkrb t;
    const std::string plik = KatalogWKI + symbol + ".KRB";
    // Several shots build a table under the same symbol in one run of the gallery, so the file
    // left by an earlier shot is removed before a new one is opened.
    std::remove(plik.c_str());
    t.Otworz(true, plik);
    t.setNazwa("Szkoła podstawowa nr 3 - rozbudowa"_cp);
    t.setLokalizacja("Kraków, ul. Długa 1"_cp);
    t.setLokalizacja2("działka nr 123/4"_cp);
    t.setCPVsymbol("45214200-2");
    t.setCPVnazwa("Roboty budowlane w zakresie budynków szkolnych"_cp);
    TWkiWiersz& a = t.Wiersze.Dodaj();
    Wiersz(a, {{1, "45214200-2"}, {2, NaKodWewn("Budynek dydaktyczny"_cp)}});
    TWkiWiersz& a1 = a.Podwiersze().Dodaj();
    // Works with a unit fill fields 3 to 5 and leave 6 unset, while "Ściany konstrukcyjne" and
    // "Ogrodzenie terenu" fill only 6 beside the name, so the table shows both ways of filling a
    // row.
    Wiersz(a1, {{2, NaKodWewn("Roboty ziemne"_cp)}, {3, "m3"}, {4, "420,0"}, {5, "38"}});
    TWkiWiersz& a2 = a.Podwiersze().Dodaj();
    Wiersz(a2, {{2, NaKodWewn("Fundamenty żelbetowe"_cp)}, {3, "m3"}, {4, "96,5"}, {5, "640"}});
    TWkiWiersz& a3 = a.Podwiersze().Dodaj();
    Wiersz(a3, {{2, NaKodWewn("Ściany konstrukcyjne"_cp)}, {6, "385000,0"}});
    a.setRozwiniety(true);
    TWkiWiersz& b = t.Wiersze.Dodaj();
    Wiersz(b, {{1, "45212221-1"}, {2, NaKodWewn("Boisko wielofunkcyjne"_cp)}});
    TWkiWiersz& b1 = b.Podwiersze().Dodaj();
    Wiersz(b1, {{2, NaKodWewn("Nawierzchnia poliuretanowa"_cp)}, {3, "m2"}, {4, "800,0"}, {5, "145"}});
    TWkiWiersz& c = t.Wiersze.Dodaj();
    Wiersz(c, {{2, NaKodWewn("Ogrodzenie terenu"_cp)}, {6, "64000,0"}});
    // The object ends with this function and the windows find the table by its symbol in the
    // folder, so it has to be closed before a window opens it.
    t.Zamknij(true);
}

// Creates a window of type T on its choice list and brings it to the front. The host owns the
// form, which is why the shots return the host alone; the form is activated after both are shown,
// and the events are drained so that the caller can work on a settled window.
template <class T>
T* Okno(TTestHost* host) {
    T* f = TLurForm::Create<T>(host);
    f->PokazWybor();
    f->show();
    host->show();
    host->ActivateChild(f);
    Uspokoj();
    return f;
}

QWidget* WyborShot() {
    TabelaKrb("SZK-1");
    TabelaKrb("ABC");
    auto* host = new TTestHost(QSize(860, 420));
    Okno<TWkiPkrb>(host);
    return host;
}

QWidget* NowyShot() {
    TabelaKrb("SZK-1");
    auto* host = new TTestHost(QSize(860, 420));
    auto* f = Okno<TWkiInw>(host);
    // The window may already be in its new-table state, so the button is pressed only when it is
    // not.
    if (!f->NowaTabela) f->bWybNowy->PerformClick();
    // This differs from the symbol of the table saved above, so the new table does not take a name
    // already in use.
    f->edNowySymbol->SetText("SZK-2");
    Uspokoj();
    return host;
}

QWidget* TabelaShot() {
    TabelaKrb("SZK-1");
    auto* host = new TTestHost(QSize(920, 420));
    auto* f = Okno<TWkiPkrb>(host);
    f->OtworzTabele("SZK-1");
    Uspokoj();
    // The row is chosen after the events of opening have run, so that they cannot move the
    // selection afterwards.
    f->gridTabela->SetRow(2);
    Uspokoj();
    return host;
}

QWidget* NazwyShot() {
    TabelaKrb("SZK-1");
    auto* host = new TTestHost(QSize(920, 320));
    auto* f = Okno<TWkiPkrb>(host);
    f->OtworzTabele("SZK-1");
    Uspokoj();
    f->bTabNazwy->PerformClick();
    Uspokoj();
    return host;
}

QWidget* EdKolShot() {
    TabelaKrb("SZK-1");
    auto* host = new TTestHost(QSize(920, 380));
    auto* f = Okno<TWkiPkrb>(host);
    f->OtworzTabele("SZK-1");
    Uspokoj();
    // A width of -1 gives the hidden column this shot is about. It is set before the dialog is
    // shown, and the dialog gets a pointer to the window's own columns, so the table window must
    // outlive it.
    f->Tabela->Kolumny.Kolumna(1).Szerokosc = -1;
    auto* d = TLurForm::Create<TWkiEdKol>(f);
    d->Kolumny = &f->Tabela->Kolumny;
    d->show();
    host->ActivateChild(d);
    Uspokoj();
    return host;
}

// Writes a small code table anew. Folder() must have run first, since the path is taken from
// KatalogSys.
void TabelaPkpp() {
    TPkppDBF t;
    const std::string dbf = KatalogSys + "PKPP.DBF";
    std::remove(dbf.c_str());
    t.UtworzZbior();
    t.Aktywuj();
    auto dodaj = [&](const std::string& kod, const std::string& opis, const char* kat, const char* katMax, int prog,
                     Extended min) {
        t.Append();
        t.UstawPoleStr(TPkppDBF::KOD, kod);
        t.UstawPoleStr(TPkppDBF::OPIS, opis);
        t.UstawPoleStr(TPkppDBF::KAT_PODST, kat);
        t.UstawPoleStr(TPkppDBF::KAT_MAX, katMax);
        t.UstawPoleInt(TPkppDBF::WART_MIN, prog);
        t.UstawPoleFloat(TPkppDBF::WSK_MIN, min);
        t.Post();
    };
    // Each category gets two records that differ by threshold: for k = 2 the value is 7.0 from 0
    // and 6.0 from 1000, for k = 4 it is 9.0 and 8.0. The leading space keeps these keys apart
    // from the building codes below.
    for (int k = 1; k <= 6; ++k) {
        dodaj(" kat" + std::to_string(k), "", "", "", 0, 5.0L + k);
        dodaj(" kat" + std::to_string(k), "", "", "", 1000, 4.0L + k);
    }
    // The dots give the depth of a code. Only the deepest ones carry a lowest and a highest
    // category; the headings above them leave both empty.
    dodaj("1", "Obiekty kubaturowe", "", "", 0, 0);
    dodaj("1.01", "Budynki mieszkalne", "", "", 0, 0);
    dodaj("1.01.1", "Budynki jednorodzinne", "1", "3", 0, 0);
    dodaj("1.01.2", "Budynki wielorodzinne", "2", "4", 0, 0);
    dodaj("1.01.3", "Budynki zamieszkania zbiorowego", "3", "6", 0, 0);
    dodaj("2", "Obiekty liniowe", "", "", 0, 0);
}

QWidget* KodyShot() {
    Folder();
    TabelaPkpp();
    {
        // The inner block ends the table object before the window opens the same file.
        TWkiTabPkpp t;
        const std::string plik = KatalogWKI + "PRJ.KPP";
        std::remove(plik.c_str());
        t.Otworz(true, plik);
        t.setNazwa("Przedszkole - projekt"_cp);
        TWkiWiersz& w = t.Wiersze.Dodaj();
        w.UstawTekst(2, NaKodWewn("Budynek przedszkola"_cp));
        w.UstawTekst(3, "2500000,0");
        t.Zamknij(true);
    }
    auto* host = new TTestHost(QSize(900, 440));
    auto* f = Okno<TWkiPkpp>(host);
    f->OtworzTabele("PRJ");
    Uspokoj();
    f->gridTabela->SetRow(0);
    // Set before PoprawWiersz(), so that it is in place when the row editor opens.
    f->editor->NextField = 4;
    f->PoprawWiersz();
    Uspokoj();
    f->editor->SetEditText("1");
    // This is the text that stays; it matches a record of TabelaPkpp() with the categories 2 and
    // 4.
    f->editor->SetEditText("1.01.2");
    f->PokazKody(true, false);
    Uspokoj();
    return host;
}

}  // namespace

// Only function pointers are stored here, so listing the names creates no window and no folder.
std::vector<GalleryShot> WkiShots() {
    return {
        {"wki-wybor", "PKRB window: the choice list of saved tables", WyborShot},
        {"wki-nowy", "WKI window: a new table, its symbol, layout and the list of buildings", NowyShot},
        {"wki-tabela", "PKRB window: a table as a tree with computed cells and the sum row", TabelaShot},
        {"wki-nazwy", "the title-data dialog over a table", NazwyShot},
        {"wki-edkol", "the column dialog with a hidden column", EdKolShot},
        {"pkpp-kody", "PKPP window: the code list under the row editor's code field", KodyShot},
    };
}

}  // namespace lurax
