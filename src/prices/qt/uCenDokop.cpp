// Adding price-level files from another folder.
#include "prices/qt/uCenDokop.h"

#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <filesystem>

namespace lurax {

namespace {
// Puts a backslash before A and C so that the edit mask built in Popraw takes these letters of the
// prefix as themselves and not as mask codes. "CA" gives "\C\A"; other characters pass through
// unchanged.
std::string Maska(const std::string& prefiks) {
    std::string m;
    for (char c : prefiks) {
        if (c == 'A' || c == 'C') m += '\\';
        m += c;
    }
    return m;
}
}  // namespace

// The grid and the editor get the same parent panel because Popraw lays the editor over a row with
// coordinates taken from the grid's own position in that parent.
void TCenDokop::FormCreate() {
    SetMinWidth(525);
    SetMinHeight(300);
    CenterWindow(560, 480);
    ZbudujGoreDokop();
    auto* p = new TPanelEx(pFrame);
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    ZbudujSiatkeDokop(p);
    ZbudujEdytorDokop(p);
    hb->SetTextAccept("&Dokopiuj");
    hb->SetTextCancel("Cofnij");
}

// What is copied from where, and the button to choose other files.
void TCenDokop::ZbudujGoreDokop() {
    auto* gora = new TPanelEx(pFrame);
    gora->SetBevelOuter(bvNone);
    gora->resize(560, 52);
    SetAlign(gora, alTop);
    lblInfo1 = new QLabel(gora);
    lblInfo1->setFont(VclFont("MS Sans Serif", 11, fsBold));
    lblInfo1->setGeometry(8, 4, 380, 18);
    lblInfo2 = new QLabel(gora);
    lblInfo2->setFont(VclFont("MS Sans Serif", 11));
    lblInfo2->setGeometry(8, 26, 380, 18);
    // Choosing again replaces the whole list together with the symbols and names typed so far. A
    // cancelled choice leaves the list as it was, since WybierzPliki touches the rows only after
    // it has new ones.
    bPonownie = PrzyciskKatalogu(gora, "Ponowny wybór plików"_cp, sbPusty, [this] {
        if (WybierzPliki()) grid->setFocus();
    });
    bPonownie->setToolTip(ToQ("Wybór innego katalogu źródłowego"_cp));
    bPonownie->setGeometry(390, 12, 160, 26);
}

// The source files with the new level's symbol and name each.
void TCenDokop::ZbudujSiatkeDokop(QWidget* p) {
    gridhdr = new TGridHeader(p);
    gridhdr->resize(560, 34);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(p);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    grid->SetColCount(4);
    grid->SetRowCount(1);
    grid->SetColWidths(kPlik, 80);
    grid->SetColWidths(kSymbol, 70);
    // The status column stays closed until Dokopiuj widens it to 40 pixels; FormResize takes its
    // current width into account.
    grid->SetColWidths(kStatus, 0);
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns({"Plik|źródłowy"_cp, "Nowy|poziom", "Nazwa", ""});
    grid->OnDblClick = [this](QObject*) { Popraw(); };
}

// The editor of a row's symbol and name; a symbol another row took is refused.
void TCenDokop::ZbudujEdytorDokop(QWidget* p) {
    editor = new TLurGridEdit(p);
    editor->setObjectName("editor");
    editor->SetGrid(grid);
    editor->PolaKoduWewn = {kNazwa};
    editor->hide();
    // Checks the symbol as the user leaves its field, passing the row's number along with all
    // rows. The name field is not checked here.
    editor->OnFieldExit = [this](QObject*) {
        if (editor->ActiveField != kSymbol) return;
        const std::string b = BladWierszaDokop(rodzaj_, Wiersze, grid->Row(), Trim(editor->WartosciPol()[kSymbol]));
        if (!b.empty()) {
            editor->SetFieldError(b);
            editor->FieldRejected = true;
        }
    };
    // Stores the edited values in Wiersze, which is the source for both the grid and the copying.
    // The symbol is trimmed on both sides, the name only on the right, so its leading spaces stay.
    editor->OnAccept = [this](QObject*) {
        const int r = grid->Row();
        if (r < 0 || r >= static_cast<int>(Wiersze.size())) return;
        Wiersze[static_cast<std::size_t>(r)].Symbol = Trim(editor->WartosciPol()[kSymbol]);
        Wiersze[static_cast<std::size_t>(r)].Nazwa = TrimRight(editor->WartosciPol()[kNazwa]);
        // The refresh waits for the event loop so that the editor can finish its own accept first.
        // The selection then moves one row down and stops at the last: with 3 rows, accepting row
        // 2 stays on row 2.
        QTimer::singleShot(0, this, [this, r] {
            PokazWiersze();
            grid->SetRow(std::min(r + 1, static_cast<int>(Wiersze.size()) - 1));
        });
    };
    editor->OnCancel = [this](QObject*) { QTimer::singleShot(0, this, [this] { grid->setFocus(); }); };
}

// The kind must be 0 to 5, because it indexes the title table without a check. The caption, filter
// and file test are set before show(), so they are ready when FormInit runs the chooser.
void TCenDokop::Otworz(int rodzaj) {
    static const std::string_view tytuly[6] = {"STAWKI ROBOCIZNY", "NARZUTY KOSZTÓW"_cpv, "CENNIK ROBÓT"_cpv,
                                               "MATERIAŁY"_cpv,    "SPRZĘT"_cpv,          "KOSZTY JEDN. SPRZĘTU"_cpv};
    const std::string prefiks = PrefiksPoziomu(rodzaj);
    rodzaj_ = rodzaj;
    SetCaption(std::string(tytuly[rodzaj]) + " - Dokopiowanie plików cenowych ("_cp + prefiks + "xxxx)");
    Explorer.SetCaption("Wybór plików do dokopiowania"_cp);
    Explorer.Hint = "Odszukaj pliki cenowe, które chcesz dokopiować"_cp;
    Explorer.SetFiltr(prefiks + "????.DBF");
    Explorer.SetWyborPliku(true);
    Explorer.SetMultiWybor(true);
    Explorer.SzerOpisow = 260;
    // A file is offered only when it opens as a level table of the kind.
    Explorer.OnDodajPlik = [this](const std::string& plik, std::string& opis, bool& akceptuj) {
        // The kind is read from rodzaj_ when the chooser asks. An accepted file is described by
        // the default level name for the symbol taken from its path.
        akceptuj = PlikDoDokopiowania(rodzaj_, plik);
        if (akceptuj) opis = DomyslnaNazwaPozCen(SymbolPlikuDokop(plik));
    };
    show();
}

// The window has no use without files, so a cancelled chooser, or a choice with no usable file,
// closes it at once.
void TCenDokop::FormInit() {
    if (!WybierzPliki()) {
        close();
        return;
    }
    grid->setFocus();
}

// Collects the new rows in a local list and moves it into Wiersze only when at least one file
// qualifies. Every return of false therefore leaves the rows, labels and remembered folder
// untouched.
bool TCenDokop::WybierzPliki() {
    Explorer.SetKatalog(FolderDokopiowania(*UstawieniaSprzet().KatDokopPozCen));
    std::vector<std::string> pliki;
    if (!WykonajWybor(Explorer, pliki)) return false;
    std::vector<TWierszDokop> w;
    // The files are tested again because WykonajWybor can be replaced and its answer need not have
    // passed the chooser's own test. Files that fail are dropped without a message.
    for (const std::string& p : pliki)
        if (PlikDoDokopiowania(rodzaj_, p)) w.push_back(WierszDokop(p));
    // This return also guards the reading of w.front() below, which supplies the folder remembered
    // for next time.
    if (w.empty()) return false;
    *UstawieniaSprzet().KatDokopPozCen = std::filesystem::path(w.front().Sciezka).parent_path().string();
    Wiersze = std::move(w);
    const long long n = static_cast<long long>(Wiersze.size());
    lblInfo1->setText(ToQ("Wybrałeś "_cp + std::to_string(n) + " " + Odmiana(n, "plik", "pliki", "plików"_cpv) +
                          " do dokopiowania."));
    // The endings follow the number: one file gives "tworzonego poziomu", two or more give
    // "tworzonych poziomów".
    lblInfo2->setText(ToQ("Ustaw symbol i nazwę dla tworzon"_cp + (n == 1 ? "ego" : "ych") + " poziom"_cp +
                          (n == 1 ? "u" : "ów"_cp)));
    PokazWiersze();
    hb->SetTextCenter("ENTER - poprawianie");
    return true;
}

void TCenDokop::PokazWiersze() {
    // The grid keeps at least one row, so an empty list shows as one blank line. Code that turns a
    // grid row into an index must check it against Wiersze.size(), as Popraw does.
    grid->SetRowCount(std::max<int>(1, static_cast<int>(Wiersze.size())));
    for (std::size_t i = 0; i < Wiersze.size(); ++i) {
        const int r = static_cast<int>(i);
        grid->SetCells(kPlik, r, Wiersze[i].Plik);
        grid->SetCells(kSymbol, r, Wiersze[i].Symbol);
        // The names are kept in the internal letter code (their editor's); the grid draws cp1250.
        grid->SetCells(kNazwa, r, ZKoduWewn(Wiersze[i].Nazwa));
        grid->SetCells(kStatus, r, Wiersze[i].Status);
    }
    FormResize();
    grid->InvalidateGrid();
}

bool TCenDokop::Edycja() const { return editor && editor->isVisible(); }

// Opens the editor over the selected row. A row with a status is refused, as Dokopiuj skips such
// rows and an edit would have no effect.
void TCenDokop::Popraw() {
    const int r = grid->Row();
    if (r < 0 || r >= static_cast<int>(Wiersze.size()) || !Wiersze[static_cast<std::size_t>(r)].Status.empty()) return;
    const TWierszDokop& w = Wiersze[static_cast<std::size_t>(r)];
    // The mask is the escaped prefix and four free characters. For kind 2 the fourth is replaced
    // by the symbol's sixth character: "XX123B" ends the mask with "aaaB". The symbol must have at
    // least five characters there, or substr throws.
    const std::string prefiks = PrefiksPoziomu(rodzaj_);
    // A works list keeps its variant letter whatever is typed.
    const std::string maska =
        rodzaj_ == 2 ? "T M X " + Maska(prefiks) + "aaa" + w.Symbol.substr(5, 1) : "T M X " + Maska(prefiks) + "aaaa";
    // The fields stand in the order of the grid's columns, which lets the editor's handlers use
    // kSymbol and kNazwa as indexes into WartosciPol().
    editor->SetOpisPol({"N T 0 12", maska, "T T 0 40", "N T 0 4"});
    editor->SetWartosciPol({w.Plik, w.Symbol, w.Nazwa, w.Status});
    // The cell rectangle is relative to the grid's inside, so the grid's position and border are
    // added. The editor overlaps the row by one pixel on each side: a row 18 pixels high gets an
    // editor of 20.
    const TGridRect rr = grid->CellRect(0, r);
    editor->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + rr.Top - 1,
                        grid->viewport()->width() + 2, rr.Bottom - rr.Top + 2);
    editor->ActiveField = kSymbol;
    editor->StartEdit();
}

// Copies the rows one by one, then reports and closes the window. An open editor blocks the run,
// so half-typed values are not passed over.
void TCenDokop::Dokopiuj() {
    if (Edycja()) return;
    if (grid->ColWidths(kStatus) == 0) {
        grid->SetColWidths(kStatus, 40);
        FormResize();
    }
    int skopiowane = 0;
    {
        // The inner block ends the busy cursor before the closing message is shown.
        TBusyCursorScope busy;
        for (std::size_t i = 0; i < Wiersze.size(); ++i) {
            TWierszDokop& w = Wiersze[i];
            if (!w.Status.empty()) continue;
            hb->ShowInfoNow("Trwa dokopiowanie poziomów cen: "_cp + w.Symbol);
            // An Exception in one row is shown and the loop goes on, so one bad file does not stop
            // the others.
            try {
                if (DokopiujPoziom(w)) ++skopiowane;
            } catch (const Exception& e) {
                OkienkoBlad("Błąd przy kopiowaniu"_cp, e.Message());
            }
            PokazWiersze();
        }
        hb->ShowInfoNow("");
    }
    // Completeness is judged by the statuses and not by the count. With 3 rows, 2 copied and the
    // third without a status, the last branch reports 2 and says the rest were left out.
    bool wszystkie = true;
    for (const TWierszDokop& w : Wiersze) wszystkie = wszystkie && !w.Status.empty();
    if (skopiowane == 0) {
        OkienkoBlad("Dokopiowanie przerwane", "Nie został dokopiowany żaden poziom cen"_cp);
    } else if (wszystkie) {
        OkienkoInfo("Dokopiowanie zakończone"_cp, "Wszystkie wybrane poziomy cen zostały pomyślnie dokopiowane."_cp);
    } else {
        OkienkoBlad("Dokopiowanie zakończone"_cp,
                    "Dokopiowanio pomyślnie "_cp + std::to_string(skopiowane) + " " +
                        Odmiana(skopiowane, "poziom cen", "poziomy cen", "poziomów cen"_cpv) +
                        ".\rPozostałe zostały opuszczone."_cp);
        hb->SetTextCancel("Zakończ"_cp);
    }
    close();
}

void TCenDokop::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before FormCreate has made the grid.
    if (!grid) return;
    // The name column takes what the others leave, but at least 100 pixels. A viewport of 556
    // gives 402 with the status column closed and 362 once it is 40 wide.
    grid->SetColWidths(kNazwa, std::max(100, grid->viewport()->width() - 80 - 70 - grid->ColWidths(kStatus) - 4));
}

// Enter and Escape are taken here only while the grid has the focus, so in the editor they go on
// to the base class. Setting key to 0 marks the key as used.
void TCenDokop::FormKeyDown(int& key, TShiftState shift) {
    if (grid->hasFocus() && shift == 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        key = 0;
        Popraw();
        return;
    }
    if (grid->hasFocus() && shift == 0 && key == Qt::Key_Escape) {
        key = 0;
        close();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// While a row is being edited the bar's accept button confirms the editor; copying starts only
// with the editor closed. hbCancel divides its work the same way.
void TCenDokop::hbAccept(QObject*) {
    if (Edycja()) return editor->Accept();
    Dokopiuj();
}

void TCenDokop::hbCancel(QObject* sender) {
    if (Edycja()) return editor->Cancel();
    TLurForm::hbCancel(sender);
}

}  // namespace lurax
