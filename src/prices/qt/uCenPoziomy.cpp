// The price-level files window.
#include "prices/qt/uCenPoziomy.h"

#include "prices/qt/uCenKatalog.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/okienko.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

namespace lurax {

namespace {

// Caption text and scheme name for one kind of level; the table in Opis holds one entry for each
// kind.
struct TOpisRodzaju {
    std::string_view tytul;
    const char* schemat;
};

const TOpisRodzaju& Opis(int rodzaj) {
    // The position in this table is the kind number itself, so kind 3 gives the MATERIAŁY caption.
    // The index is used as it comes and must be 0 to 5; Otworz has PrefiksPoziomu refuse other
    // values before it asks for the caption.
    static const TOpisRodzaju opisy[6] = {
        {"STAWKI ROBOCIZNY - Poziomy"_cpv, "Inne"}, {"NARZUTY KOSZTÓW - Poziomy"_cpv, "Inne"},
        {"CENNIK ROBÓT - Poziomy"_cpv, "CenRob"},   {"MATERIAŁY - Poziomy cen"_cpv, "Mater"},
        {"SPRZĘT - Poziomy cen"_cpv, "Sprzet"},     {"KOSZTY JEDNORAZOWE SPRZĘTU - Poziomy cen"_cpv, "Sprzet"},
    };
    return opisy[rodzaj];
}

// The symbol mask: the kind's letters fixed ("A" and "C" are mask characters), four letters
// or digits after them.
std::string MaskaPoziomu(const std::string& prefiks) {
    std::string m;
    for (char c : prefiks) {
        // A prefix "CR", for instance, would give the mask "\CRaaaa": the C is escaped, the R
        // passes as it is, and the four free places follow.
        if (c == 'A' || c == 'C') m += '\\';
        m += c;
    }
    return m + "aaaa";
}

}  // namespace

void TCenPoziomy::FormCreate() {
    SetMinWidth(450);
    SetMinHeight(300);
    resize(520, 360);
    auto* p = PanelPrzyciskow(pFrame, 520);
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, std::function<void()> klik) {
        return PrzyciskKatalogu(p, opis, typ, std::move(klik));
    };
    bPrzenies = przycisk("Przenieś"_cp, sbF3, [this] { OtworzNaPoziomach("TCenPrzenies"); });
    bDokop = przycisk("Dokop.", sbF6, [this] { OtworzNaPoziomach("TCenDokop"); });
    bPopraw = przycisk("Popraw", sbEnter, [this] { Popraw(); });
    bDodaj = przycisk("Dodaj", sbF7, [this] { Dodaj(); });
    bUsun = przycisk("Usuń"_cp, sbF8, [this] { Usun(); });
    bPopraw->setToolTip(ToQ("Enter - Poprawianie nazwy"));
    ZbudujSiatkePoziomow();
    // Each key is bound together with the grid, and FormKeyDown passes the focused widget along
    // with the key, so Enter or Esc typed in the row editor is not taken for a grid command.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) klawisze_.Dodaj(key, {grid}, bPopraw);
    klawisze_.Dodaj(Qt::Key_F7, {grid}, bDodaj);
    klawisze_.Dodaj(Qt::Key_F8, {grid}, bUsun);
    klawisze_.Dodaj(Qt::Key_F3, {grid}, bPrzenies);
    klawisze_.Dodaj(Qt::Key_F6, {grid}, bDokop);
    klawisze_.Dodaj(Qt::Key_Escape, {grid}, [this] { close(); });
}

// The window that moves or copies price levels of this kind.
void TCenPoziomy::OtworzNaPoziomach(const char* klasa) {
    // Nothing opens when the class is not registered; UaktualnijPrzyciski disables the two buttons
    // by the same registry. The kind travels as decimal text, "3" for kind 3.
    if (const TKlasaOkna* k = WindowFactory().Klasa(klasa)) {
        TZadanieOkna z(std::to_string(rodzaj_));
        z.Zrodlo = this;
        k->Utworz(z);
    }
}

// The header, the grid and the editor share one parent panel, because PolozEdytor places the
// editor by the grid's own x and y.
void TCenPoziomy::ZbudujSiatkePoziomow() {
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);
    gridhdr = new TGridHeader(panel);
    gridhdr->resize(520, 20);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(panel);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    // With no fixed rows, grid row i is Poziomy[i]; Biezacy and WczytajListe depend on that.
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    grid->SetColCount(3);
    grid->SetRowCount(1);
    grid->SetColWidths(kSymbol, 68);
    grid->SetColWidths(kUwagi, 70);
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns({"Symbol", "Nazwa", "Uwagi"});
    // Queued rather than called directly, so that Biezacy reads the row after the selection has
    // settled.
    grid->OnSelectCell = [this](QObject*, int, int, bool&) {
        QTimer::singleShot(0, this, [this] { UaktualnijPrzyciski(); });
    };
    grid->OnDblClick = [this](QObject*) { bPopraw->PerformClick(); };

    editor = new TLurGridEdit(panel);
    editor->setObjectName("editor");
    editor->SetGrid(grid);
    // The name is edited in the internal code: Popraw and Dodaj convert it with NaKodWewn and
    // Zapisz converts it back. The three must stay in step with this list.
    editor->PolaKoduWewn = {kNazwa};
    editor->hide();
    editor->OnAccept = [this](QObject*) { Zapisz(); };
    editor->OnCancel = [this](QObject*) { AnulujEdytor(); };
    // A bad symbol keeps the user in the symbol field; leaving the other fields is not checked
    // here.
    editor->OnFieldExit = [this](QObject*) {
        if (editor->ActiveField == kSymbol && !SprawdzSymbol()) editor->FieldRejected = true;
    };
    editor->OnFieldEnter = [this](QObject*) { UaktualnijPrzyciski(); };
}

// A failure at any step, an unknown kind included, deletes the window instead of passing the
// exception on, so the caller gets no error.
void TCenPoziomy::Otworz(int rodzaj) {
    try {
        PrefiksPoziomu(rodzaj);  // refuses an unknown kind
        rodzaj_ = rodzaj;
        // Only kinds 3 and 4 can be transferred; TCenPrzenies::Otworz throws for the others.
        bPrzenies->setVisible(rodzaj == 3 || rodzaj == 4);
        SetCaption(std::string(Opis(rodzaj).tytul));
        if (pCapIkona) pCapIkona->setToolTip(ToQ(PrefiksPoziomu(rodzaj)));
        if (QWidget* w = dynamic_cast<QWidget*>(Owner())) {
            const QPoint p = w->pos();
            // Cascaded 10 pixels to the right of the owner, with the top never above 0: an owner
            // at (100, -8) puts this window at (110, 0).
            move(p.x() + 10, std::max(0, p.y()));
        }
        show();
    } catch (...) {
        deleteLater();
    }
}

void TCenPoziomy::FormInit() {
    UaktualnijPrzyciski();
    repaint();
    TBusyCursorScope busy;
    if (!OtworzZbioryOkna(*this, [&] {
            hb->ShowInfoNow("Otwieranie zbioru NAZWYPC.DBF");
            hb->ShowInfoNow("Wczytywanie listy poziomów"_cp);
            WczytajListe({});
            // Set only after the first load, since UpdateActiveLook reloads the list on activation
            // once this is true.
            otwarte_ = true;
        }))
        return;
    grid->setFocus();
    UaktualnijPrzyciski();
}

void TCenPoziomy::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,MaterPoz"; }

// The pointer leads into Poziomy and dies when WczytajListe replaces the vector, so copy the
// symbol before any reload. It is null for an empty list and also for the extra row Dodaj appends,
// whose index equals Poziomy.size().
const TPoziomCen* TCenPoziomy::Biezacy() const {
    const int r = grid->Row();
    return r >= 0 && r < static_cast<int>(Poziomy.size()) ? &Poziomy[static_cast<std::size_t>(r)] : nullptr;
}

bool TCenPoziomy::Edycja() const { return editor && editor->isVisible(); }

// Makes the level with the given symbol current, or the first row when the symbol is empty or no
// longer listed. If reading fails, the error is shown and the grid is filled again from the list
// held before.
void TCenPoziomy::WczytajListe(const std::string& symbol) {
    TBusyCursorScope busy;
    try {
        Poziomy = PoziomyRodzaju(rodzaj_);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    // The grid keeps one row even without levels, and clearing row 0 below leaves it blank then.
    grid->SetRowCount(std::max<int>(1, static_cast<int>(Poziomy.size())));
    int biezacy = 0;
    for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, "");
    for (std::size_t i = 0; i < Poziomy.size(); ++i) {
        const TPoziomCen& p = Poziomy[i];
        const int r = static_cast<int>(i);
        grid->SetCells(kSymbol, r, p.Symbol);
        // The grid draws its cells as cp1250; the level's name is one already.
        grid->SetCells(kNazwa, r, p.Nazwa);
        grid->SetCells(kUwagi, r, p.Wlasny ? std::string() : "serwis");
        if (p.Symbol == symbol) biezacy = r;
    }
    grid->SetRow(biezacy);
    grid->InvalidateGrid();
    QTimer::singleShot(0, this, [this] { UaktualnijPrzyciski(); });
}

// Sets the buttons and hints for one of two states, editing or browsing. It has to run after each
// change of the editor's visibility, the current row or the list.
void TCenPoziomy::UaktualnijPrzyciski() {
    if (Edycja()) {
        for (TLurBtn* b : {bPopraw, bDodaj, bUsun, bPrzenies, bDokop}) b->setEnabled(false);
        hb->SetTextCenter(editor->ActiveField == kSymbol ? "Podaj symbol poziomu" : "Podaj nazwę poziomu"_cp);
        hb->SetTextCancel("Anuluj");
        return;
    }
    const TPoziomCen* p = Biezacy();
    // Only the user's own levels are renamed and deleted.
    bPopraw->setEnabled(p && p->Wlasny);
    bUsun->setEnabled(p && p->Wlasny);
    bDodaj->setEnabled(true);
    bDokop->setEnabled(WindowFactory().Jest("TCenDokop"));
    // A transfer needs a source and a different target, hence at least two levels.
    bPrzenies->setEnabled(Poziomy.size() >= 2 && WindowFactory().Jest("TCenPrzenies"));
    if (p) hb->SetTextCenter("Enter - Poprawianie nazwy");
    else hb->ShowError("Brak poziomów cen"_cp);
    hb->SetTextCancel("Cofnij");
    // Focus returns to the grid only when this window has it, so a queued update does not pull it
    // from another window.
    if (IsFocusedForm() && !grid->hasFocus()) grid->setFocus();
    FormResize();
}

void TCenPoziomy::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before FormCreate has built the grid.
    if (!grid) return;
    UlozPrzyciski({bPopraw, bDodaj, bUsun, bPrzenies, bDokop});
    // The name column takes what the two fixed columns leave: a viewport of 520 gives 379, and one
    // of 241 or less gives the minimum of 100.
    grid->SetColWidths(kNazwa, std::max(100, grid->viewport()->width() - 68 - 70 - 3));
    if (Edycja()) PolozEdytor();
}

void TCenPoziomy::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // Levels added or deleted elsewhere show when the window is active again.
    if (otwarte_ && Active() && !Blocked() && !Edycja()) {
        const TPoziomCen* p = Biezacy();
        // The conditional yields a copy of the symbol, so the argument stays valid while the
        // reload replaces the vector p points into.
        WczytajListe(p ? p->Symbol : std::string());
    }
}

void TCenPoziomy::FormKeyDown(int& key, TShiftState shift) {
    if (klawisze_.Obsluz(QApplication::focusWidget(), key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// While a row is edited, cancel ends only the edit; the next one reaches the form.
void TCenPoziomy::hbCancel(QObject* sender) {
    if (Edycja()) return editor->Cancel();
    TLurForm::hbCancel(sender);
}

// Closing during an edit drops the edit and leaves the window open, unless the whole program is
// ending.
bool TCenPoziomy::FormCloseQuery() {
    if (Edycja()) {
        editor->Cancel();
        if (!ProgramKonczy()) return false;
    }
    return true;
}

// ------------------------------------------------------------------------------ editing
void TCenPoziomy::PolozEdytor() {
    // The cell rectangle is relative to the grid, so the grid's position and border are added. The
    // editor overlaps the row by a pixel on each side: a row from 20 to 40 gets a height of 22.
    const TGridRect r = grid->CellRect(0, grid->Row());
    editor->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + r.Top - 1,
                        grid->viewport()->width() + 2, r.Bottom - r.Top + 2);
}

void TCenPoziomy::Popraw() {
    const TPoziomCen* p = Biezacy();
    if (!p || !p->Wlasny) return;
    dodawanie_ = false;
    editor->SetOpisPol({"N M X " + MaskaPoziomu(PrefiksPoziomu(rodzaj_)), "T T 0 40", "N T 0 20"});
    editor->SetWartosciPol({p->Symbol, NaKodWewn(p->Nazwa), ""});
    editor->SetNewRowMode(false);
    PolozEdytor();
    editor->ActiveField = kNazwa;
    editor->StartEdit();
    // Called after StartEdit, because Edycja goes by the editor being visible.
    UaktualnijPrzyciski();
}

void TCenPoziomy::Dodaj() {
    dodawanie_ = true;
    // Read before the grid grows, as Biezacy returns null on the new row. The current level's
    // symbol and name serve as a starting point; an empty list offers just the prefix.
    const TPoziomCen* p = Biezacy();
    const std::string symbol = p ? p->Symbol : PrefiksPoziomu(rodzaj_);
    const std::string nazwa = p ? NaKodWewn(p->Nazwa) : std::string();
    przedDodaniem_ = p ? p->Symbol : std::string();
    // With five levels the grid gets six rows and row 5 becomes current. An empty list already has
    // its blank row 0, which is used instead.
    if (!Poziomy.empty()) {
        grid->SetRowCount(static_cast<int>(Poziomy.size()) + 1);
        grid->SetRow(static_cast<int>(Poziomy.size()));
    }
    editor->SetOpisPol({"T M X " + MaskaPoziomu(PrefiksPoziomu(rodzaj_)), "T T 0 40", "N T 0 20"});
    editor->SetWartosciPol({symbol, nazwa, ""});
    editor->SetNewRowMode(true);
    PolozEdytor();
    editor->ActiveField = kSymbol;
    editor->StartEdit();
    UaktualnijPrzyciski();
}

bool TCenPoziomy::SprawdzSymbol() {
    const std::string prefiks = PrefiksPoziomu(rodzaj_);
    const std::string s = Trim(editor->WartosciPol()[kSymbol]);
    // The first two characters are taken as the prefix and only the rest is checked; a text of two
    // characters or fewer is checked as empty.
    const std::string cztery = s.size() > 2 ? s.substr(2) : std::string();
    const std::string blad = BladSymboluPoziomu(rodzaj_, cztery);
    if (!blad.empty()) {
        editor->SetFieldError(blad);
        return false;
    }
    // A level that is listed already becomes current instead.
    for (std::size_t i = 0; i < Poziomy.size(); ++i)
        if (Poziomy[i].Symbol == prefiks + cztery) {
            const std::string symbol = Poziomy[i].Symbol;
            // Put off because this runs inside the editor's field-exit handler. The symbol is
            // stored first, since the cancel leads to AnulujEdytor, which reloads the list at
            // przedDodaniem_.
            OtworzPoKlawiszu(this, [this, symbol] {
                przedDodaniem_ = symbol;
                if (Edycja()) editor->Cancel();
                WczytajListe(symbol);
            });
            return true;
        }
    return true;
}

// Only trailing blanks are cut from the name, while the symbol is trimmed at both ends.
void TCenPoziomy::Zapisz() {
    const std::string symbol = Trim(editor->WartosciPol()[kSymbol]);
    const std::string nazwa = ZKoduWewn(TrimRight(editor->WartosciPol()[kNazwa]));
    TBusyCursorScope busy;
    try {
        if (dodawanie_) DodajPoziom(symbol, nazwa);
        else ZmienNazwePoziomu(symbol, nazwa);
    } catch (...) {
        // The reload is queued before the rethrow, so the list shows what is really stored even
        // after a failed save.
        OtworzPoKlawiszu(this, [this] { WczytajListe({}); });
        throw;
    }
    // The list is read anew once the editor has closed; the keys typed meanwhile act on it then.
    OtworzPoKlawiszu(this, [this, symbol] { WczytajListe(symbol); });
}

void TCenPoziomy::AnulujEdytor() {
    // The new row is the current one while it is being added; it goes with the cancel.
    const TPoziomCen* p = Biezacy();
    // During adding Biezacy cannot name the earlier level, so the remembered symbol is used. The
    // flag is cleared only after this choice has read it.
    const std::string symbol = dodawanie_ ? przedDodaniem_ : p ? p->Symbol : std::string();
    dodawanie_ = false;
    OtworzPoKlawiszu(this, [this, symbol] { WczytajListe(symbol); });
}

void TCenPoziomy::Usun() {
    const TPoziomCen* p = Biezacy();
    if (!p || !p->Wlasny) return;
    // A copy, because the question and the deletion come before its last use and p is only good
    // until the list changes.
    const std::string symbol = p->Symbol;
    const std::string pytanie =
        "Czy na pewno chcesz usunąć poziom:\r"_cp + symbol + " - " + ZKoduWewn2(NaKodWewn(p->Nazwa)) + " ?";
    if (!PotwierdzUsuniecie(*grid, pytanie)) return;
    bool usuniety = false;
    {
        TBusyCursorScope busy;
        usuniety = UsunPoziom(symbol);
    }
    // The deleted symbol can't be found again, so the first row becomes current. When UsunPoziom
    // returns false, the list and the row stay as they were.
    if (usuniety) WczytajListe({});
}

}  // namespace lurax
