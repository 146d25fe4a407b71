#include "shell/SondaOkien.h"
#include "shell/SondaOkien_Kosztorysy.h"
#include "shell/SondaOkien_Pola.h"

#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"
#include "estimate/dialogs/item/uKosztRusztowanie.h"
#include "estimate/KosTreeWezly.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/qt/kostree/KosTree.h"
#include "shell/uMain.h"
#include "shell/uMainFormMenu.h"
#include "ui/HintBar.h"
#include "ui/HintKeys.h"
#include "ui/HintTagParser.h"
#include "ui/ListaRysowana.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/grid/GridCore.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTreeView>
#include <QVariant>

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

namespace lurax {

namespace {

// The kit's forms carry no meta-object of their own: they are told apart by their C++ type.
std::string Klasa(const QObject* o) {
    if (!o) return "-";
    int status = 0;
    char* nazwa = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
    std::string wynik = status == 0 && nazwa ? nazwa : typeid(*o).name();
    std::free(nazwa);
    if (wynik.rfind("lurax::", 0) == 0) wynik.erase(0, 7);
    return wynik;
}

// The window a control lives in: its kit form, else its top-level window. A dialog opened
// over a form (the PDF file of a print run) is a window of its own, as its keys are.
const QWidget* OknoKontrolki(const QWidget* w) {
    if (const TLurForm* f = TLurForm::FormOf(const_cast<QWidget*>(w))) return f;
    return w ? w->window() : nullptr;
}

std::string Tekst(const QWidget* w) {
    if (!w) return {};
    // Memos and rich texts keep theirs as "plainText".
    QVariant t = w->property("text");
    if (!t.isValid()) t = w->property("plainText");
    QString s = t.isValid() ? t.toString() : w->windowTitle();
    // The probe answers one line per control: a caption's line breaks become spaces.
    for (QChar& c : s)
        if (c == u'\n' || c == u'\r') c = u' ';
    return s.toStdString();
}

std::string Nazwa(const QWidget* w) { return w && !w->objectName().isEmpty() ? w->objectName().toStdString() : "-"; }

// "window|control class|control name|text" of the control that has the keyboard.
std::string Fokus() {
    const QWidget* f = QApplication::focusWidget();
    if (!f) return "-|-|-|";
    return Klasa(OknoKontrolki(f)) + "|" + Klasa(f) + "|" + Nazwa(f) + "|" + Tekst(f);
}

const QWidget* Szukaj(const std::string& nazwa) {
    const QString n = QString::fromStdString(nazwa);
    if (QWidget* m = QApplication::activeModalWidget())
        if (auto* w = m->findChild<QWidget*>(n)) return w;
    if (QWidget* f = QApplication::focusWidget())
        if (const QWidget* okno = OknoKontrolki(f))
            if (auto* w = okno->findChild<QWidget*>(n)) return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = top->findChild<QWidget*>(n); w && w->isVisible()) return w;
    return nullptr;
}

// The window of the keyboard, or the modal one, whose tick boxes and radio buttons are read.
const QWidget* OknoPrzyciskow() {
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return OknoKontrolki(QApplication::focusWidget());
}

// A caption as the user reads it: without the "&" of its Alt letter.
QString BezAmpersandu(QString s) {
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return s;
}

// A tick box or radio button: the one with the keyboard (no argument), else by its name, else
// by its caption in the window of the keyboard (most carry no name of their own).
const QAbstractButton* Przycisk(const std::string& nazwa) {
    if (nazwa.empty()) return dynamic_cast<const QAbstractButton*>(QApplication::focusWidget());
    if (const auto* b = dynamic_cast<const QAbstractButton*>(Szukaj(nazwa))) return b;
    const QWidget* okno = OknoPrzyciskow();
    if (!okno) return nullptr;
    const QString tekst = QString::fromStdString(nazwa);
    for (const QAbstractButton* b : okno->findChildren<QAbstractButton*>())
        if (b->isCheckable() && BezAmpersandu(b->text()) == tekst) return b;
    return nullptr;
}

// Every tick box and radio button shown in the window of the keyboard, in their order:
// "name|caption|tak" or "...|nie" (checked or not), one a line, and the key buttons held
// down as a choice of several (the print dialog's modes) as "name|caption|wcisniety";
// "brak" when there is none.
std::string Przyciski() {
    const QWidget* okno = OknoPrzyciskow();
    std::string s;
    if (okno)
        for (const QAbstractButton* b : okno->findChildren<QAbstractButton*>()) {
            if (!b->isVisible()) continue;
            if (b->isCheckable())
                s += Nazwa(b) + "|" + BezAmpersandu(b->text()).toStdString() + "|" + (b->isChecked() ? "tak" : "nie") +
                     "\n";
            else if (const auto* l = dynamic_cast<const TLurBtn*>(b); l && l->Down())
                s += Nazwa(b) + "|" + BezAmpersandu(b->text()).toStdString() + "|wcisniety\n";
        }
    return s.empty() ? "brak\n" : s;
}

// Where every button shown in the window of the keyboard lies on the screen, the hint bar's
// among them: "name|caption|x y width height", one a line; a button laid over another shows.
std::string MiejscaPrzyciskow() {
    const QWidget* okno = OknoPrzyciskow();
    std::string s;
    if (okno)
        for (const QAbstractButton* b : okno->findChildren<QAbstractButton*>()) {
            if (!b->isVisible()) continue;
            const QPoint p = b->mapToGlobal(QPoint(0, 0));
            s += Nazwa(b) + "|" + BezAmpersandu(b->text()).toStdString() + "|" + std::to_string(p.x()) + " " +
                 std::to_string(p.y()) + " " + std::to_string(b->width()) + " " + std::to_string(b->height()) + "\n";
        }
    return s.empty() ? "brak\n" : s;
}

// Whether the text field with the keyboard shows the beginning of its text: "caly" when all
// of it fits, "poczatek" when its first letter shows and the rest runs past the field's end,
// "dalszy" when the text is scrolled so that its beginning is out of sight; "brak" for no field.
std::string PoczatekPola() {
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(QApplication::focusWidget())) {
        const QScrollBar* s = m->verticalScrollBar();
        return s->maximum() == 0 ? "caly\n" : s->value() == 0 ? "poczatek\n" : "dalszy\n";
    }
    const auto* e = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    if (!e) return "brak\n";
    const QFontMetrics fm(e->font());
    const int miejsce = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
    if (fm.horizontalAdvance(e->displayText()) <= miejsce) return "caly\n";
    // The caret's place in the field against its place in the text: the difference is what
    // scrolled out of sight at the left.
    const int przesuniecie = fm.horizontalAdvance(e->displayText().left(e->cursorPosition())) -
                             e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    return przesuniecie > fm.averageCharWidth() ? "dalszy\n" : "poczatek\n";
}

std::string Okna(TMainForm* main) {
    std::string s;
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (TLurForm* f = main->GetChild(i); f && f->isVisible())
            s += Klasa(f) + "|" + ToQ(f->Caption()).toStdString() + "\n";
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != main && top->isVisible()) s += "top:" + Klasa(top) + "|" + top->windowTitle().toStdString() + "\n";
    return s;
}

// The current record of a catalogue grid (the named one, else the one with the keyboard):
// "FIELD=text" of each field of its data set (windows draw their columns themselves).
std::string Wiersz(const std::string& nazwa) {
    const auto* g = dynamic_cast<const TLurDBGrid*>(nazwa.empty() ? QApplication::focusWidget() : Szukaj(nazwa));
    const TDataSet* d = g && g->LinkActive() ? g->DataSet() : nullptr;
    if (!d) return "brak\n";
    std::string s;
    for (int i = 0; i < d->FieldCount(); ++i) {
        const TField& f = d->Fields(i);
        s += (i ? "|" : "") + f.FieldName() + "=" +
             ToQ(f.IsBlob() ? f.AsString() : f.DisplayText()).trimmed().toStdString();
    }
    return s + "\n";
}

// The column whose span the header over a grid shows selected (-1 when none; "" when the grid
// has no header): a window that orders its rows by the span clicked shows the order there.
std::string NaglowekSiatki(const TGridCore* g) {
    const QWidget* okno = OknoKontrolki(g);
    if (!okno) return {};
    // The header declares no meta-object of its own: it is told apart by its C++ type.
    for (const QWidget* w : okno->findChildren<QWidget*>())
        if (const auto* h = dynamic_cast<const TGridHeader*>(w); h && h->Grid() == g)
            return " naglowek=" + std::to_string(h->Selected());
    return {};
}

// Where a grid (the named one, else the one with the keyboard) stands: its current row and
// column, its top row, fixed rows and rows, the rows the view holds, the span its header
// shows selected, and the first two cells of the top row of a plain grid ("brak" when there is
// no such grid).
std::string Siatka(const std::string& nazwa) {
    const auto* g = dynamic_cast<const TGridCore*>(nazwa.empty() ? QApplication::focusWidget() : Szukaj(nazwa));
    if (!g) return "brak\n";
    std::string s = "wiersz=" + std::to_string(g->Row()) + " kolumna=" + std::to_string(g->Col()) +
                    " gora=" + std::to_string(g->TopRow()) + " stale=" + std::to_string(g->FixedRows()) +
                    " wiersze=" + std::to_string(g->RowCount()) + " top=" + std::to_string(g->TopRow()) +
                    " wierszy=" + std::to_string(g->RowCount()) +
                    " widocznych=" + std::to_string(g->VisibleRowCount()) + NaglowekSiatki(g);
    if (const auto* l = dynamic_cast<const TLurGrid*>(g); l && g->TopRow() < g->RowCount())
        s += " tekst=" + ToQ(l->Cells(0, g->TopRow())).toStdString() + "|" +
             ToQKodWewn(l->Cells(1, g->TopRow())).toStdString();
    return s + "\n";
}

// The widths of a grid's columns in pixels (the named grid, else the one with the keyboard),
// separated by blanks ("brak" when there is no such grid).
std::string Kolumny(const std::string& nazwa) {
    const auto* g = dynamic_cast<const TGridCore*>(nazwa.empty() ? QApplication::focusWidget() : Szukaj(nazwa));
    if (!g) return "brak\n";
    std::string s;
    for (int c = 0; c < g->ColCount(); ++c) s += (c ? " " : "") + std::to_string(g->ColWidths(c));
    return s + "\n";
}

// Where the list, tree or grid with the keyboard stands: its current row, its first row (after
// the fixed ones) and how far it is scrolled from its top ("brak" when the keyboard is in no
// list). A window that opens scrolled hides its first rows from a user who reads from the top.
std::string ListaZFokusem() {
    QWidget* f = QApplication::focusWidget();
    auto wynik = [](int biezacy, int pierwszy, int przewiniecie) {
        return "biezacy=" + std::to_string(biezacy) + " pierwszy=" + std::to_string(pierwszy) +
               " przewiniecie=" + std::to_string(przewiniecie) + "\n";
    };
    if (const auto* g = dynamic_cast<const TGridCore*>(f))
        return wynik(g->Row(), g->FixedRows(), g->TopRow() - g->FixedRows());
    if (const auto* v = dynamic_cast<const QAbstractItemView*>(f)) {
        const QScrollBar* s = v->verticalScrollBar();
        return wynik(v->currentIndex().row(), 0, s->value() - s->minimum());
    }
    if (const auto* d = dynamic_cast<const TKosTree*>(f)) {
        const QScrollBar* s = d->verticalScrollBar();
        const std::unique_ptr<TKTNodes> wezly = d->GetWszystkie();
        const std::string wybrany = d->GetSymbol();
        int biezacy = -1;
        for (int i = 0; wezly && i < wezly->Count() && biezacy < 0; ++i)
            if ((*wezly)[i]->GetSymbol() == wybrany) biezacy = i;
        return wynik(biezacy, 0, s->value() - s->minimum());
    }
    return "brak\n";
}

// Where a row of a named grid lies on the screen, "x y width height" over its visible cells,
// or one cell of it ("NAME ROW" or "NAME ROW COLUMN"; "brak" when not shown). What a row shows
// is then read from a picture of the screen.
std::string MiejsceWiersza(const std::string& argument) {
    std::istringstream in(argument);
    std::string nazwa;
    int wiersz = -1, kolumna = -1;
    in >> nazwa >> wiersz >> kolumna;
    const auto* g = dynamic_cast<const TGridCore*>(Szukaj(nazwa));
    if (!g || !g->isVisible() || g->ColCount() == 0) return "brak\n";
    const TGridRect a = g->CellRect(kolumna >= 0 ? kolumna : 0, wiersz);
    const TGridRect b = kolumna >= 0 ? a : g->CellRect(g->ColCount() - 1, wiersz);
    if (a.Empty()) return "brak\n";
    const int prawa = std::min(b.Empty() ? g->viewport()->width() : b.Right, g->viewport()->width());
    const QPoint p = g->viewport()->mapToGlobal(QPoint(a.Left, a.Top));
    return std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + std::to_string(prawa - a.Left) + " " +
           std::to_string(a.Bottom - a.Top) + "\n";
}

// Every row of a plain grid (the named one, else the one with the keyboard): its first two
// cells, one row a line ("brak" when there is no such grid).
std::string Wiersze(const std::string& nazwa) {
    const auto* g = dynamic_cast<const TLurGrid*>(nazwa.empty() ? QApplication::focusWidget() : Szukaj(nazwa));
    if (!g) return "brak\n";
    std::string s;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r)
        s += ToQ(g->Cells(0, r)).toStdString() + "|" + ToQKodWewn(g->Cells(1, r)).toStdString() + "\n";
    return s.empty() ? "puste\n" : s;
}

// The scaffolding working time window: every row as it paints its nine cells, the current row,
// and the row editor open with its field and values ("brak" when no such window shows).
std::string Rusztowanie() {
    const TKosztRusztowanie* okno = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> wszystkie = top->findChildren<QWidget*>();
        wszystkie.push_back(top);
        for (const QWidget* w : wszystkie)
            if (const auto* f = dynamic_cast<const TKosztRusztowanie*>(w); f && f->isVisible()) okno = f;
    }
    if (!okno) return "brak\n";
    std::string s;
    const int wierszy = okno->LiczbaLinkow() + 3;
    for (int w = 0; w < wierszy; ++w) {
        for (int k = 0; k < 9; ++k) s += (k ? "|" : "") + ToQKodWewn(okno->TekstKomorki(k, w)).trimmed().toStdString();
        s += "\n";
    }
    s += "wiersz=" + std::to_string(okno->grid->Row());
    for (const TLurGridEdit* e : {okno->edPoz, okno->edWlk}) {
        if (!e->Editing()) continue;
        s += std::string(" edytor=") + (e == okno->edPoz ? "edPoz" : "edWlk") +
             " pole=" + std::to_string(e->ActiveField) + " wartosci=";
        // The editable fields: the quantity and everything right of it.
        for (std::size_t k = 4; k < e->WartosciPol().size(); ++k)
            s += ToQ(e->WartosciPol()[k]).trimmed().toStdString() + ";";
    }
    return s + "\n";
}

// An estimates' tree (the named one, else the one with the keyboard): "wybrany=" and the symbol
// of its selected row, then the symbol of every node it holds, one a line ("brak" when there is
// no such tree).
std::string Drzewo(const std::string& nazwa) {
    auto* d = dynamic_cast<const TKosTree*>(nazwa.empty() ? QApplication::focusWidget() : Szukaj(nazwa));
    if (!d) return "brak\n";
    std::string s = "wybrany=" + d->GetSymbol() + "\n";
    const std::unique_ptr<TKTNodes> wezly = d->GetWszystkie();
    for (int i = 0; wezly && i < wezly->Count(); ++i) s += (*wezly)[i]->GetSymbol() + "\n";
    return s;
}

// The rows a tree view shows (its collapsed branches left out), each a blank deeper per level.
void WierszeDrzewa(const QTreeView& t, const QModelIndex& rodzic, int glebokosc, std::string& s, int& ile) {
    const QAbstractItemModel* m = t.model();
    for (int i = 0; m && i < m->rowCount(rodzic); ++i) {
        const QModelIndex w = m->index(i, 0, rodzic);
        s += std::string(static_cast<std::size_t>(glebokosc), ' ') + w.data().toString().toStdString() + "\n";
        ++ile;
        if (t.isExpanded(w)) WierszeDrzewa(t, w, glebokosc + 1, s, ile);
    }
}

// A list (the named one, else the one with the keyboard): "wybrany=" and its current line, then
// every line; a list its owner paints gives its lines as it draws them, a check-list box adds
// "|tak" or "|nie" to each line; a tree view says how many rows it shows ("widocznych=") before
// them ("brak" when there is no such list).
std::string Lista(const std::string& nazwa) {
    const QWidget* w = nazwa.empty() ? QApplication::focusWidget() : Szukaj(nazwa);
    if (const auto* t = dynamic_cast<const QTreeView*>(w)) {
        std::string wiersze;
        int ile = 0;
        WierszeDrzewa(*t, t->rootIndex(), 0, wiersze, ile);
        return "wybrany=" + t->currentIndex().data().toString().toStdString() + "\nwidocznych=" + std::to_string(ile) +
               "\n" + wiersze;
    }
    if (const auto* l = dynamic_cast<const TListaRysowana*>(w)) {
        auto linia = [l](int i) { return l->OnTekst && i >= 0 && i < l->Ilosc() ? l->OnTekst(i).toStdString() : ""; };
        std::string s = "wybrany=" + linia(l->Indeks()) + "\n";
        for (int i = 0; i < l->Ilosc(); ++i) s += linia(i) + "\n";
        return s;
    }
    const auto* l = dynamic_cast<const QListWidget*>(w);
    if (!l) return "brak\n";
    std::string s = "wybrany=" + (l->currentItem() ? l->currentItem()->text().toStdString() : "") + "\n";
    for (int i = 0; i < l->count(); ++i) {
        const QListWidgetItem* it = l->item(i);
        s += it->text().toStdString();
        if (it->flags() & Qt::ItemIsUserCheckable) s += it->checkState() == Qt::Checked ? "|tak" : "|nie";
        s += "\n";
    }
    return s;
}

// The hint bar of the window that has the keyboard: its left, centre and right texts.
std::string Podpowiedz() {
    const QWidget* f = QApplication::focusWidget();
    const QWidget* okno = OknoKontrolki(f);
    const auto* forma = dynamic_cast<const TLurForm*>(okno);
    // A plain dialog (the login) keeps its bar as an ordinary child; the bar declares no
    // meta-object of its own, so it is told apart by its C++ type.
    const THintBar* pasek = forma ? forma->hb : nullptr;
    if (!forma && okno)
        for (const QWidget* w : okno->findChildren<QWidget*>())
            if ((pasek = dynamic_cast<const THintBar*>(w))) break;
    if (!pasek) return "brak\n";
    const THintBar& hb = *pasek;
    return ToQJednaLinia(hb.TextLeft() + "|" + hb.TextCenter() + "|" + hb.TextRight()).toStdString() + "\n";
}

// The key a key button's cap shows, in the X spelling ("" for a cap of its own picture).
std::string KlawiszPrzycisku(TLurBtnTyp typ) {
    static const char* const litery[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                                         "l", "m", "n", "o", "p", "r", "s", "t", "u", "w", "z"};
    if (typ >= sbA && typ <= sbZ) return litery[typ - sbA];
    if (typ >= sbF1 && typ <= sbF12) return "F" + std::to_string(typ - sbF1 + 1);
    switch (typ) {
        case sbBackspace: return "BackSpace";
        case sbEnter: return "Return";
        case sbPlus: return "plus";
        case sbMinus: return "minus";
        case sbTab: return "Tab";
        case sbGwiazdka: return "asterisk";
        case sbAltBkspc: return "alt+BackSpace";
        case sb1: return "1";
        case sbSlash: return "slash";
        case sbCtrlC: return "ctrl+c";
        default: return {};
    }
}

// The Alt letter a caption underlines ("&Dalej": "alt+d"), "" when none.
std::string KlawiszAlt(const QString& tekst) {
    for (qsizetype i = 0; i + 1 < tekst.size(); ++i) {
        if (tekst[i] != u'&') continue;
        if (tekst[i + 1] == u'&') {
            ++i;
            continue;
        }
        return "alt+" + tekst.mid(i + 1, 1).toLower().toStdString();
    }
    return {};
}

// The keys the window with the keyboard advertises, one a line in the X spelling: those its
// hint bar names in its texts and by its buttons (Enter accepts, Esc cancels, F1 helps), then
// the key caps and underlined Alt letters of its buttons shown and enabled ("brak" when no
// window has the keyboard).
std::string KlawiszeOkna() {
    const QWidget* okno = OknoKontrolki(QApplication::focusWidget());
    if (!okno) return "brak\n";
    std::vector<std::string> klawisze;
    auto dodaj = [&klawisze](const std::string& k) {
        if (!k.empty() && std::find(klawisze.begin(), klawisze.end(), k) == klawisze.end()) klawisze.push_back(k);
    };
    const auto* forma = dynamic_cast<const TLurForm*>(okno);
    const THintBar* hb = forma && forma->hb && forma->hb->isVisible() ? forma->hb : nullptr;
    if (hb) {
        for (const std::string& t : {hb->TextLeft(), hb->TextCenter(), hb->TextRight()})
            for (const std::string& k : KlawiszeWTekscie(StripHintTags(t))) dodaj(k);
        if (hb->AcceptButton()->isVisible()) dodaj("Return");
        if (hb->CancelButton()->isVisible()) dodaj("Escape");
        if (hb->HelpButtonWidget()->isVisible()) dodaj("F1");
    }
    for (const QAbstractButton* b : okno->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || OknoKontrolki(b) != okno || (hb && hb->isAncestorOf(b))) continue;
        if (const auto* l = dynamic_cast<const TLurBtn*>(b)) dodaj(KlawiszPrzycisku(l->Typ()));
        dodaj(KlawiszAlt(b->text()));
    }
    std::string s;
    for (const std::string& k : klawisze) s += k + "\n";
    return s.empty() ? "brak\n" : s;
}

// Where an item of the start panel lies on the screen ("x y width height"), for a click.
std::string MiejscePanelu(TMainForm* main, const std::string& nazwa) {
    auto* panel = dynamic_cast<TMainFormMenu*>(main->StartPanel);
    QRect r = panel && panel->isVisible() ? panel->ProstokatElementu(nazwa) : QRect();
    // "kod:63": any item by its code.
    if (panel && panel->isVisible() && nazwa.rfind("kod:", 0) == 0)
        if (const TMainFormMenu::TElement* e = panel->Element(std::atoi(nazwa.c_str() + 4)); e && e->Widoczny)
            r = QRect(panel->mapToGlobal(e->Prostokat.topLeft()), e->Prostokat.size());
    if (r.isEmpty()) return "brak\n";
    return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height()) + "\n";
}

// The menu that is open (the main menu's drop-down or a submenu): every item shown, one a
// line, "caption|wl" or "...|wyl" (enabled or grey), "|tak"/"|nie" added to a check item and
// "|>" to one that opens a submenu; the item under the keyboard first as "aktywna=caption"
// ("brak" when no menu is open).
std::string MenuOtwarte() {
    const auto* m = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    if (!m) return "brak\n";
    const QAction* aktywna = m->activeAction();
    std::string s = "aktywna=" + (aktywna ? BezAmpersandu(aktywna->text()).toStdString() : std::string()) + "\n";
    for (const QAction* a : m->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        s += BezAmpersandu(a->text()).toStdString() + "|" + (a->isEnabled() ? "wl" : "wyl");
        if (a->isCheckable()) s += a->isChecked() ? "|tak" : "|nie";
        if (a->menu()) s += "|>";
        s += "\n";
    }
    return s;
}

// The start panel's items, one a line: "code|caption|wl" or "...|wyl", the caption as drawn (no "&": the
// menu bar owns the Alt letters), then the context text as "kontekst=..." ("brak": the panel is hidden).
std::string PanelStartowy(TMainForm* main) {
    auto* panel = dynamic_cast<TMainFormMenu*>(main->StartPanel);
    if (!panel || !panel->isVisible()) return "brak\n";
    std::string s;
    for (const TElementProjektu& p : ElementyPanelu())
        if (const TMainFormMenu::TElement* e = panel->Element(p.Kod); e && e->Widoczny && e->Projekt == &p)
            s += std::to_string(p.Kod) + "|" + ToQJednaLinia(e->Napis).remove(QLatin1Char('&')).toStdString() + "|" +
                 (e->Aktywny ? "wl" : "wyl") + "\n";
    const TMainFormMenu::TElement* kontekst = panel->Element(5);
    return s + "kontekst=" + (kontekst ? ToQJednaLinia(kontekst->Napis).toStdString() : std::string()) + "\n";
}

// Where a control lies on the screen ("x y width height"): a control by its name, "okno" for
// the front child window, "fokus" for the control with the keyboard, "pasek" for the hint bar
// of its window, "formularz" for that window itself; for a click through the X server.
std::string Prostokat(TMainForm* main, const std::string& nazwa) {
    const auto* okno = dynamic_cast<const TLurForm*>(OknoKontrolki(QApplication::focusWidget()));
    const QWidget* w = nazwa == "okno"        ? (main->GetChildCount() ? main->GetChild(0) : nullptr)
                       : nazwa == "fokus"     ? QApplication::focusWidget()
                       : nazwa == "pasek"     ? (okno ? okno->hb : nullptr)
                       : nazwa == "formularz" ? okno
                       : nazwa == "modal"     ? QApplication::activeModalWidget()
                                              : Szukaj(nazwa);
    if (!w || !w->isVisible()) return "brak\n";
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + std::to_string(w->width()) + " " +
           std::to_string(w->height()) + "\n";
}

// Where the balloons shown lie on the screen ("x y width height", one a line), "brak" when
// none shows: a tip at a field is checked against the field and the screen.
std::string Dymki() {
    std::string s;
    QSet<const QWidget*> byly;  // a floating balloon is a top-level window and its form's child
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> wszystkie = top->findChildren<QWidget*>();
        wszystkie.push_back(top);
        for (QWidget* w : wszystkie)
            if (const auto* d = dynamic_cast<const THintPanel*>(w); d && d->isVisible() && !byly.contains(d)) {
                byly.insert(d);
                const QPoint p = d->mapToGlobal(QPoint());
                s += std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + std::to_string(d->width()) + " " +
                     std::to_string(d->height()) + "\n";
            }
    }
    return s.empty() ? "brak\n" : s;
}

// The window classes the program registered, one a line: what the menus and keys can open.
std::string KlasyOkien() {
    std::string s;
    for (const auto& [nazwa, klasa] : WindowFactory().Klasy()) s += nazwa + "\n";
    return s.empty() ? "brak\n" : s;
}

bool Zrzut(const std::string& plik) {
    QScreen* ekran = QGuiApplication::primaryScreen();
    return ekran && ekran->grabWindow(0).save(QString::fromStdString(plik));
}

// A control of a window placed where the window's own caption strip covers it.
std::string PodTytulem(const TLurForm* f) {
    std::string s;
    if (!f->isVisible() || !f->pCaption->isVisible()) return s;
    for (const QWidget* w : f->pFrame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != f->pCaption && w->isVisible() && w->geometry().intersects(f->pCaption->geometry()))
            s += "pod tytulem " + Klasa(f) + ": " +
                 (w->objectName().isEmpty() ? Klasa(w) : w->objectName().toStdString()) + "\n";
    return s;
}

// What a person would find wrong with the layout of the windows on the screen, one finding a
// line ("ok" when none): a balloon not whole on the screen or cut by its window, a list
// showing fewer than its rows (at least three), a hint bar text wider than its room, a
// control under its window's caption strip.
std::string Uklad() {
    std::string s;
    auto nazwa = [](const QWidget* w) { return w->objectName().isEmpty() ? Klasa(w) : w->objectName().toStdString(); };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        QList<QWidget*> wszystkie = top->findChildren<QWidget*>();
        wszystkie.push_back(top);
        for (QWidget* w : wszystkie) {
            const auto* d = dynamic_cast<const THintPanel*>(w);
            if (!d || !d->isVisible()) continue;
            const QRect r(d->mapToGlobal(QPoint()), d->size());
            if (d->isWindow() && d->screen() && !d->screen()->availableGeometry().contains(r))
                s += "dymek poza ekranem " + std::to_string(r.x()) + " " + std::to_string(r.y()) + "\n";
            else if (!d->isWindow() && d->parentWidget() && !d->parentWidget()->rect().contains(d->geometry()))
                s += "dymek uciety przez " + nazwa(d->parentWidget()) + "\n";
        }
        for (QAbstractItemView* v : top->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !v->model()) continue;
            const int wierszy = v->model()->rowCount(v->rootIndex()), wys = v->sizeHintForRow(0);
            if (wierszy == 0 || wys <= 0) continue;
            const int widac = v->viewport()->height() / wys;
            if (widac < std::min(wierszy, 3))
                s += "lista " + nazwa(v) + " " + std::to_string(widac) + " z " + std::to_string(wierszy) + "\n";
        }
        for (const QWidget* w : wszystkie)
            if (const auto* f = dynamic_cast<const TLurForm*>(w)) s += PodTytulem(f);
        const QFontMetrics boczna(VclFont("Arial", 16, fsBold)), srodek(VclFont("MS Sans Serif", 12, fsBold));
        for (QWidget* w : wszystkie) {
            const auto* hb = dynamic_cast<const THintBar*>(w);
            if (!hb || !hb->isVisible()) continue;
            const bool czasowa = hb->TimedHint().Shown();
            const std::string tekst = czasowa ? hb->TimedHint().Text() : StripHintTags(hb->TextCenter());
            int potrzeba = srodek.horizontalAdvance(ToQ(tekst));
            if (!czasowa)
                for (const std::string& t : {hb->TextLeft(), hb->TextRight()})
                    if (!t.empty()) potrzeba += boczna.horizontalAdvance(ToQ(t));
            if (potrzeba > hb->TextArea().width())
                s += "pasek uciety " + std::to_string(potrzeba) + " z " + std::to_string(hb->TextArea().width()) +
                     ": " + ToQJednaLinia(tekst).toStdString() + "\n";
        }
    }
    return s.empty() ? "ok\n" : s;
}

}  // namespace

std::unique_ptr<TSondaOkien> TSondaOkien::ZeSrodowiska(TMainForm* main) {
    const QString sciezka = qEnvironmentVariable("LURAX_SONDA");
    if (sciezka.isEmpty()) return nullptr;
    return std::make_unique<TSondaOkien>(main, sciezka);
}

TSondaOkien::TSondaOkien(TMainForm* main, const QString& sciezka) : main_(main), serwer_(new QLocalServer(this)) {
    serwer_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(sciezka);
    if (!serwer_->listen(sciezka)) {
        std::fprintf(stderr, "lurax: the window probe cannot listen: %s\n",
                     serwer_->errorString().toUtf8().constData());
        return;
    }
    connect(serwer_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = serwer_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] { Czytaj(s); });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

TSondaOkien::~TSondaOkien() = default;

void TSondaOkien::Czytaj(QLocalSocket* s) {
    while (s->canReadLine()) {
        const std::string prosba = s->readLine().trimmed().toStdString();
        std::string odp;
        try {
            odp = Odpowiedz(prosba);
        } catch (const std::exception& e) {
            odp = std::string("blad ") + e.what() + "\n";
        }
        if (odp.empty() || odp.back() != '\n') odp += '\n';
        s->write(QByteArray::fromStdString(odp + "\n"));
        s->flush();
    }
}

std::string TSondaOkien::Odpowiedz(const std::string& prosba) const {
    const std::size_t spacja = prosba.find(' ');
    const std::string polecenie = prosba.substr(0, spacja);
    const std::string argument = spacja == std::string::npos ? std::string() : prosba.substr(spacja + 1);
    if (polecenie == "fokus") return Fokus() + "\n";
    if (polecenie == "okna") return Okna(main_);
    if (polecenie == "aktywne") return Klasa(QApplication::activeWindow()) + "\n";
    if (polecenie == "modal") {
        const QWidget* m = QApplication::activeModalWidget();
        const QWidget* p = QApplication::activePopupWidget();
        return Klasa(m) + "|" + (m ? m->windowTitle().toStdString() : "") + "|" + Klasa(p) + "\n";
    }
    if (polecenie == "tekst") {
        const QWidget* w = Szukaj(argument);
        return w ? Tekst(w) + "|" + (w->isEnabled() ? "wl" : "wyl") + "|" + (w->isVisible() ? "widoczny" : "ukryty") +
                       "\n"
                 : "brak\n";
    }
    if (polecenie == "podpowiedz-kontrolki") {
        // The hint a control shows under the mouse (a key button's says what its key does).
        const QWidget* w = Szukaj(argument);
        if (!w) return "brak\n";
        QString s = w->toolTip();
        for (QChar& c : s)
            if (c == u'\n' || c == u'\r') c = u' ';
        return s.toStdString() + "|" + (w->isEnabled() ? "wl" : "wyl") + "\n";
    }
    if (polecenie == "napis") {
        // A panel's caption (the estimate window's caption bar is made of such panels).
        const auto* p = dynamic_cast<const TPanelEx*>(Szukaj(argument));
        return p ? ToQJednaLinia(p->Caption()).toStdString() + "|" + (p->isVisible() ? "widoczny" : "ukryty") + "\n"
                 : "brak\n";
    }
    if (polecenie == "zakladka") {
        // The title on the tab of the open pick list, and whether all of it shows there.
        const auto* p = dynamic_cast<const TPopupWindow*>(QApplication::activePopupWidget());
        return p ? p->Tytul().toStdString() + "|" + (p->TytulCaly() ? "caly" : "uciety") + "\n" : "brak\n";
    }
    if (polecenie == "wybor") {
        // The folder the open file or folder chooser shows.
        const auto* d = dynamic_cast<const TExplorerDlg*>(QApplication::activeModalWidget());
        return d ? "katalog=" + d->Katalog() + "\n" : "brak\n";
    }
    if (polecenie == "zaznaczony") {
        const QAbstractButton* b = Przycisk(argument);
        return b ? (b->isChecked() ? "tak\n" : "nie\n") : "brak\n";
    }
    if (polecenie == "przyciski") return Przyciski();
    if (polecenie == "miejsca-przyciskow") return MiejscaPrzyciskow();
    if (polecenie == "poczatek-pola") return PoczatekPola();
    if (polecenie == "kosztorys") return SondaKosztorys(main_);
    if (polecenie == "kosztorysy") return SondaKosztorysy(main_);
    if (polecenie == "edytor") return SondaEdytor(main_);
    if (polecenie == "mapa") return SondaMapaWierszy(main_);
    if (polecenie == "tryby") return SondaTryby(main_);
    if (polecenie == "wiersz") return Wiersz(argument);
    if (polecenie == "siatka") return Siatka(argument);
    if (polecenie == "wiersze") return Wiersze(argument);
    if (polecenie == "miejsce-wiersza") return MiejsceWiersza(argument);
    if (polecenie == "kolumny") return Kolumny(argument);
    if (polecenie == "fokus-listy") return ListaZFokusem();
    if (polecenie == "drzewo") return Drzewo(argument);
    if (polecenie == "lista") return Lista(argument);
    if (polecenie == "podpowiedz") return Podpowiedz();
    if (polecenie == "klawisze") return KlawiszeOkna();
    if (polecenie == "pola") return PolaOknaZFokusem();
    if (polecenie == "wspolne-litery") return WspolneLiteryOkna();
    if (polecenie == "rusztowanie") return Rusztowanie();
    if (polecenie == "miejsce") return MiejscePanelu(main_, argument);
    if (polecenie == "menu") return MenuOtwarte();
    if (polecenie == "panel") return PanelStartowy(main_);
    if (polecenie == "prostokat") return Prostokat(main_, argument);
    if (polecenie == "klasy") return KlasyOkien();
    if (polecenie == "dymki") return Dymki();
    if (polecenie == "uklad") return Uklad();
    if (polecenie == "zrzut") return Zrzut(argument) ? "ok\n" : "blad\n";
    // Keys and clicks that arrive while the program waits for the service are dropped, as the
    // wait drops every user input: a driver asks first, as a person waits for the hourglass.
    if (polecenie == "czeka") return MainThreadWaiting() ? "tak\n" : "nie\n";
    return "nieznane\n";
}

}  // namespace lurax
