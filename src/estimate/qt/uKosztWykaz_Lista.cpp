// The estimate list window's confirmation grid and its runs, the names of mode 1, and the
// window's registration with the window factory.
#include "estimate/qt/uKosztWykaz.h"

#include "catalogs/zbInne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "estimate/SlownikNazw.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace lurax {

namespace {

// VCL colours keep red in the lowest byte, so this is red at half strength (128 of 255). It marks
// a colliding symbol on the grey selected row, where RysujKomorke uses it in place of clRed.
constexpr TColor kBordowy = 0x000080;

}  // namespace

// ---------------------------------------------------------------- the grid

void TKosztWykaz::UtworzSiatke() {
    // The panel stays hidden until the member UtworzListe has rows to confirm; it and the tree
    // take turns in the same client area.
    pGrid = new TPanelEx(pFrame);
    pGrid->SetBevelOuter(bvNone);
    SetAlign(pGrid, alClient);
    pGrid->hide();
    UtworzGoreSiatki();
    gridhdr = new TGridHeader(pGrid);
    gridhdr->resize(740, 20);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(pGrid);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    // The headings live in the separate gridhdr, so the grid needs no fixed row and a grid row
    // number is directly an index into Wiersze. RysujKomorke, WierszSiatki and the editor rely on
    // that.
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    grid->SetColCount(4);
    grid->SetRowCount(1);
    gridhdr->SetGrid(grid);
    // The two empty headings belong to kZrodlo and kIstnieje, which UstawKolumny gives zero width.
    gridhdr->SetColumns({"", "Symbol", "Nazwa", ""});
    grid->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        RysujKomorke(c, col, row, r, st & gdSelected);
    };
    // A double click while the editor is open is ignored, because bGridPoprawClick would load the
    // row's stored values over what the user has typed.
    grid->OnDblClick = [this](QObject*) {
        if (!EdytorSiatki()) bGridPoprawClick();
    };
    UtworzEdytorSiatki();
}

// The bar over the grid: the button that corrects the chosen row, and what the red rows mean.
void TKosztWykaz::UtworzGoreSiatki() {
    pGoraGrid = new TPanelEx(pGrid);
    pGoraGrid->SetBevelOuter(bvNone);
    pGoraGrid->resize(740, 40);
    SetAlign(pGoraGrid, alTop);
    bGridPopraw = new TLurBtn(pGoraGrid);
    bGridPopraw->SetOpis("Popraw");
    bGridPopraw->SetTyp(sbEnter);
    bGridPopraw->setToolTip(ToQ("Enter - Zmiana symbolu przedmiaru"));
    bGridPopraw->setGeometry(6, 6, 80, 28);
    pGridInfo = new TPanelEx(pGoraGrid);
    pGridInfo->SetBevelOuter(bvNone);
    pGridInfo->setGeometry(94, 2, 630, 36);
    auto* info = new QLabel(ToQLinie("Czerwonym kolorem zaznaczono pokrywające się symbole kosztorysów.\r\nAby zmienić "
                                     "symbol, ustaw belkę na wybranym wierszu i naciśnij Enter."_cp),
                            pGridInfo);
    info->setGeometry(0, 0, 630, 36);
    info->setStyleSheet(QStringLiteral("color: #FF0000"));
}

// The editor of the target symbol: only an 8-character symbol is taken, and the row is
// checked again against the network store.
void TKosztWykaz::UtworzEdytorSiatki() {
    gridedit = new TLurGridEdit(pGrid);
    gridedit->setObjectName("gridedit");
    gridedit->setFont(VclFont("Courier New", 13, fsBold));
    gridedit->SetGrid(grid);
    gridedit->hide();
    // Only leaving the kCel field is checked. A symbol that SymbolCeluPoprawny refuses gets an
    // error text, and FieldRejected tells the editor that the value was not taken.
    gridedit->OnFieldExit = [this](QObject*) {
        if (gridedit->ActiveField != kCel || SymbolCeluPoprawny(gridedit->WartosciPol()[kCel])) return;
        gridedit->SetFieldError("Podaj 8-znakowy symbol kosztorysu !");
        gridedit->FieldRejected = true;
    };
    // Dashes and outer spaces are removed before the store is asked, so CzyIstnieje gets the bare
    // symbol, while the row keeps the form with dashes that the grid shows. Only Cel and Istnieje
    // change here; the source and the name stay as they were.
    gridedit->OnAccept = [this](QObject*) {
        const int r = grid->Row();
        if (r < 0 || r >= static_cast<int>(Wiersze.size())) return;
        std::string s = Trim(gridedit->WartosciPol()[kCel]);
        std::erase(s, '-');
        TWierszWykazu& w = Wiersze[static_cast<std::size_t>(r)];
        w.Cel = SymbKosZKreskami(s);
        w.Istnieje = CzyIstnieje(s);
        WierszSiatki(r);
        // Aktualizuj is put off to the next turn of the event loop, so that it runs after the
        // editor has returned from this handler. With this as the context object, the call is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { Aktualizuj(); });
    };
    gridedit->OnCancel = [this](QObject*) { QTimer::singleShot(0, this, [this] { Aktualizuj(); }); };
}

bool TKosztWykaz::CzyIstnieje(const std::string& symbol) const { return TWermat2::IstniejeWSieci(symbol); }

// The null check lets this be asked before UtworzSiatke has built the editor.
bool TKosztWykaz::EdytorSiatki() const { return gridedit && gridedit->Editing(); }

// Copies one row of Wiersze into the grid cells; r must be a valid index, as it is not checked
// here. One colliding row is enough to bring up the explanation, which the member UtworzListe
// hides before it fills the grid.
void TKosztWykaz::WierszSiatki(int r) {
    const TWierszWykazu& w = Wiersze[static_cast<std::size_t>(r)];
    grid->SetCells(kZrodlo, r, w.Zrodlo);
    grid->SetCells(kCel, r, w.Cel);
    grid->SetCells(kNazwa, r, w.Nazwa);
    grid->SetCells(kIstnieje, r, w.Istnieje ? "*" : "");
    if (w.Istnieje) pGridInfo->show();
    grid->InvalidateGrid();
}

// The name column takes what the symbol column leaves, but at least 100 pixels. With a viewport of
// 500 it gets 398, the sum is 498 and the header buttons stay off; below 200 the minimum wins, for
// example 100 + 100 against 180, and the buttons come on.
void TKosztWykaz::UstawKolumny() {
    if (!grid) return;
    grid->SetColWidths(kZrodlo, 0);
    grid->SetColWidths(kIstnieje, 0);
    grid->SetColWidths(kCel, 100);
    grid->SetColWidths(kNazwa, std::max(100, grid->viewport()->width() - 102));
    gridhdr->SetButtons(grid->ColWidths(kCel) + grid->ColWidths(kNazwa) > grid->viewport()->width());
}

// Draws from Wiersze, not from the cells. The range check matters because the grid is created with
// one row while Wiersze is still empty. A colliding symbol is bold red, or dark red on the
// selected row; other text is white on the selected row and the normal window colour elsewhere.
void TKosztWykaz::RysujKomorke(QPainter& p, int col, int row, QRect r, bool wybrana) {
    if (row < 0 || row >= static_cast<int>(Wiersze.size())) return;
    const TWierszWykazu& w = Wiersze[static_cast<std::size_t>(row)];
    p.fillRect(r, ToQColor(wybrana ? clGray : clWindow));
    const bool czerwony = col == kCel && w.Istnieje;
    p.setFont(VclFont("Courier New", 13, wybrana || czerwony ? unsigned(fsBold) : 0u));
    p.setPen(ToQColor(czerwony ? (wybrana ? kBordowy : clRed) : wybrana ? clWhite : clWindowText));
    // The conditional yields a temporary string, and binding it to a const reference keeps it
    // alive until the function ends.
    const std::string& t = col == kCel ? w.Cel : col == kNazwa ? w.Nazwa : std::string();
    p.drawText(r.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQ(t));
}

// Switches from marking in the tree to confirming in the grid. The free function of the same name
// fills Wiersze from the tree's data and asks CzyIstnieje about symbols; when it returns false the
// tree stays in view and potwierdzenie_ is left alone.
void TKosztWykaz::UtworzListe() {
    pGridInfo->hide();
    // The lurax:: qualifier is required: without it the name would resolve to this member
    // function.
    const bool jest = lurax::UtworzListe(
        tree->Dane(), [this](const std::string& s) { return CzyIstnieje(s); }, Wiersze);
    tree->viewport()->update();
    if (!jest) return;
    grid->SetRowCount(static_cast<int>(Wiersze.size()));
    for (int r = 0; r < static_cast<int>(Wiersze.size()); ++r) WierszSiatki(r);
    grid->SetRow(0);
    potwierdzenie_ = true;
    pGoraDokop->hide();
    pGoraKat->hide();
    tree->hide();
    pGrid->show();
    // The widths are computed from the grid's viewport, so this follows showing the panel.
    UstawKolumny();
    grid->setFocus();
    Aktualizuj();
}

// Goes back from the grid to the tree. Wiersze keeps its rows, but with potwierdzenie_ cleared
// bGridPoprawClick does nothing, so they can't be edited until the list is built again.
void TKosztWykaz::ZamknijListe() {
    potwierdzenie_ = false;
    pGrid->hide();
    tree->show();
    tree->setFocus();
    Aktualizuj();
}

// Opens the editor over the selected row. The field descriptions and the values must both follow
// the column order kZrodlo, kCel, kNazwa, kIstnieje, because the handlers in UtworzEdytorSiatki
// read the result by those indexes.
void TKosztWykaz::bGridPoprawClick() {
    const int r = grid->Row();
    if (!potwierdzenie_ || r < 0 || r >= static_cast<int>(Wiersze.size())) return;
    const TWierszWykazu& w = Wiersze[static_cast<std::size_t>(r)];
    gridedit->SetOpisPol({"N T 0 8", OpisPolaSymbolu(), "N T 0 250", "N T 0 1"});
    gridedit->SetWartosciPol({w.Zrodlo, w.Cel, w.Nazwa, w.Istnieje ? "*" : ""});
    const TGridRect rr = grid->CellRect(0, r);
    // The editor and the grid share the parent pGrid, so grid coordinates can be used directly.
    // The frame is one pixel larger than the row on each side: minus 1 on the position, plus 2 on
    // the size.
    gridedit->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + rr.Top - 1,
                          grid->viewport()->width() + 2, rr.Bottom - rr.Top + 2);
    gridedit->ActiveField = kCel;
    gridedit->StartEdit();
    Aktualizuj();
}

// ---------------------------------------------------------------- runs

namespace {

// The wait window and the frame of a run: the frame disabled and the busy cursor on while
// it lasts, whatever ends it.
class TRamaPrzebiegu {
public:
    // The hooks hold references to czekaj and to this object, so p may call them only while the
    // frame exists.
    TRamaPrzebiegu(TLurForm& okno, TWorkingDlg& czekaj, TPrzebiegWykazu& p) : okno_(okno) {
        okno_.pFrame->setEnabled(false);
        // Raised, so the list of estimates being copied stays readable under it.
        czekaj.Podniesienie = 150;
        p.Postep.Otworz = [&czekaj](const std::string& tekst, int kroki) {
            czekaj.Start(tekst, true, true);
            // A run that reports zero steps still gets a maximum of 1, so the bar's range is never
            // empty.
            czekaj.SetProgressMax(std::max(kroki, 1));
            czekaj.Open();
        };
        p.Postep.Pozycja = [&czekaj](const std::string& symbol) {
            czekaj.SetPostep(symbol);
            czekaj.Repaint();
            // The run occupies the GUI thread, so pending events are handled here to let windows
            // repaint. User input is excluded and stays queued, so a click can't start something
            // else in the middle of a run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        p.Postep.Krok = [&czekaj] { czekaj.StepIt(); };
        p.Postep.Zamknij = [&czekaj] { czekaj.Close(); };
        p.Wyjatek = [this](std::exception_ptr e) { LurApplication::HandleException(&okno_, e); };
    }
    ~TRamaPrzebiegu() { okno_.pFrame->setEnabled(true); }
    TRamaPrzebiegu(const TRamaPrzebiegu&) = delete;
    TRamaPrzebiegu& operator=(const TRamaPrzebiegu&) = delete;

private:
    TLurForm& okno_;
    // Members are destroyed after the destructor's body, so the frame is enabled first and the
    // cursor restored after it.
    TBusyCursorScope kursor_;
};

}  // namespace

// The inner block ends the frame before Podsumowanie, so the summary comes with the window enabled
// and the normal cursor.
void TKosztWykaz::Dokopiuj() {
    TDokopiowanie d;
    d.Typ = tree->Typ();
    d.Katalog = tree->Katalog();
    d.Wiersze = Wiersze;
    d.Aktualizuj = [this] { slownik->Aktualizuj(); };
    {
        TRamaPrzebiegu rama(*this, *WorkingDlg, d);
        d.Wykonaj();
    }
    d.Podsumowanie();
    Zakoncz();
}

void TKosztWykaz::Konwertuj() {
    TKonwersjaDOS dos;
    TKonwersja2000 inna;
    // TKonwersjaDOS derives from TKonwersja2000, so one reference covers both runs and the common
    // setup below is written once.
    TKonwersja2000& k = tryb_ == kWykazKonwersjaDOS ? dos : inna;
    if (tryb_ == kWykazKonwersjaDOS) {
        const TUslugiWykazu& u = UslugiWykazu();
        dos.Program = u.KonwerterDOS ? u.KonwerterDOS() : std::string();
        dos.KatalogDanych = tree->Zrodla().KatalogLurDOS;
    }
    k.Katalog = tree->Zrodla().KatalogKALold;
    k.Wiersze = Wiersze;
    TZbKart karty;
    TSlownikNazw nazwy(*slownik, karty);
    // Names go to the run only when the dictionary is open. k.Slownik points at a local object, so
    // nazwy and karty have to outlive Wykonaj and Podsumowanie.
    if (slownik->Active()) k.Slownik = &nazwy;
    k.Aktualizuj = [this] { slownik->Aktualizuj(); };
    {
        TRamaPrzebiegu rama(*this, *WorkingDlg, k);
        k.Wykonaj();
    }
    k.Podsumowanie();
    Zakoncz();
}

// ---------------------------------------------------------------- names

bool TKosztWykaz::EdycjaNazwy() const { return edit && !edit->isHidden(); }

// Renaming works only in mode 1, with a row selected and marking for deletion off. The edit has to
// be shown before PolozEdycje, which returns at once while it is hidden.
void TKosztWykaz::bNazwyPoprawClick() {
    TKTElement* e = tree->Dane().Wybrany();
    if (tryb_ != kWykazNazwy || !e || tree->Zaznaczanie) return;
    edytowany_ = e;
    edit->SetText(e->Wezel->GetNazwa());
    edit->show();
    PolozEdycje();
    edit->setFocus();
    edit->selectAll();
    Aktualizuj();
}

// Lays the edit over the name column of the edited row. With NazwaOd 100 and PraweOd 300 it starts
// at 98 and is 203 wide. If the row has no rectangle, the edit keeps its last place.
void TKosztWykaz::PolozEdycje() {
    if (!EdycjaNazwy() || !edytowany_) return;
    const QRect r = tree->ProstokatWiersza(edytowany_);
    if (r.isEmpty()) return;
    const TKosTreeKolumny k = tree->ObliczKolumny(edytowany_);
    edit->setGeometry(k.NazwaOd - 2, r.top(), k.PraweOd + 1 - (k.NazwaOd - 2), r.height());
}

void TKosztWykaz::ZapiszEdycje() {
    TKTElement* e = edytowany_;
    if (!e) return UkryjEdycje();
    const std::uint8_t rodzaj = e->Wezel->Rodzaj;
    if (rodzaj != kRodzajBudowa && rodzaj != kRodzajObiekt) return;  // other rows keep the edit open
    const std::string nazwa = edit->Text();
    // The dictionary is written before the tree node, so if saving throws, the node keeps its old
    // name and the edit stays open. The dictionary takes kind 1 for a building and 3 for an
    // object.
    ZapiszNazwe(e->Wezel->Symbol, rodzaj == kRodzajBudowa ? 1 : 3, nazwa);
    e->Wezel->SetNazwa(nazwa);
    UkryjEdycje();
}

// edytowany_ is cleared together with hiding the edit, so the pointer to a tree element doesn't
// outlast the editing.
void TKosztWykaz::UkryjEdycje() {
    if (!EdycjaNazwy()) return;
    edytowany_ = nullptr;
    edit->hide();
    tree->setFocus();
    tree->viewport()->update();
    Aktualizuj();
}

// Works in two presses: the first turns marking on, the second removes the marked names. When
// UsunZaznaczoneNazwy returns false, marking stays on and the tree is not reloaded.
void TKosztWykaz::bNazwyUsuwClick() {
    if (!tree->Zaznaczanie) {
        tree->Zaznaczanie = true;
        Aktualizuj();
        return;
    }
    {
        TBusyCursorScope kursor;
        if (!UsunZaznaczoneNazwy(tree->Dane(), UsunNazwe)) return;
    }
    tree->Zaznaczanie = false;
    Wczytaj();
}

void TKosztWykaz::bNazwyWydrukClick() {
    const TKlasaOkna* k = WindowFactory().Klasa("TWydrukiPodglad");
    // Without a registered preview window the button does nothing.
    if (!k || !k->Utworz) return;
    auto wydruk = std::make_shared<TWydrukSlownik>(tree->Dane());
    TZadanieOkna z("Slownik");
    z.Tytul = Caption() + " - WYDRUK";
    z.Zrodlo = this;
    // The printout is handed over as a shared pointer to its base type, so it doesn't depend on
    // this method's local variable staying alive.
    z.Dane = std::shared_ptr<TWydruk>(wydruk);
    k->Utworz(z);
}

// ---------------------------------------------------------------- registration

namespace {

// A caller without a window of its own (the main menu) leaves the list to the main window.
QObject* WlascicielWykazu(const TZadanieOkna& z) {
    if (z.Zrodlo) return z.Zrodlo;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainForm")) return w;
    return nullptr;
}

// The mode is set before show, as the window requires, and an unknown mode name means choosing an
// estimate. The unique_ptr owns the window until release, so an exception on the way destroys it.
TLurForm* UtworzWykaz(const TZadanieOkna& z) {
    std::unique_ptr<TKosztWykaz> w(TLurForm::Create<TKosztWykaz>(WlascicielWykazu(z)));
    if (z.Tryb == "Dokopiowanie") w->TrybDokopiowanie();
    else if (z.Tryb == "Nazwy") w->TrybNazwy();
    else if (z.Tryb == "Konwersja2000") w->TrybKonwersja2000();
    else if (z.Tryb == "KonwersjaDOS") w->TrybKonwersjaDOS();
    else w->TrybWybor();
    if (z.PoWyborze) {
        // The callback is copied because the window outlives the request z.
        auto wybrano = z.PoWyborze;
        w->OnWybrano = [wybrano](TKosztWykaz* okno) { wybrano({okno->tree->GetSymbol()}); };
    }
    w->show();
    return w.release();
}

}  // namespace

void RejestrujOknoWykazu() {
    TKlasaOkna k;
    k.Utworz = UtworzWykaz;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztWykaz*>(f) != nullptr; };
    // Every caller gets a list of its own, opened on the store of the moment.
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TKosztWykaz", k);
}

}  // namespace lurax
