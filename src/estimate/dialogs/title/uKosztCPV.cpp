/*
 * Shows the CPV vocabulary in a one-column grid, as a tree or as a search result, and hands the
 * chosen code and name to whoever opened the window. `lista_` holds the nodes, the view and the
 * selection, and the grid mirrors it. An action changes `lista_` first; `Odswiez` then copies
 * rows, heights and selection to the grid, and `UstawStan` brings buttons and hints into line.
 * `Kod` is both the starting position and, after the transfer, the result.
 */
#include "estimate/dialogs/title/uKosztCPV.h"

#include "catalogs/zbCpv.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "estimate/qt/PodgladWydruku.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace lurax {
namespace {

// These tables are indexed by level, 0 to 4, and read through `PoPoziomie`. Colours keep blue in
// the high byte, so 0xA00000 is a dark blue.
constexpr int kWysokosci[] = {30, 26, 22, 20, 19};
constexpr int kWciecia[] = {0, 20, 40, 45, 52};
constexpr int kWysNazwy[] = {21, 19, 18, 16, 16};
constexpr TColor kKolory[] = {0x408000, 0xA00000, 0x000080, 0x000000, 0x606060};
constexpr int kKod = 75;  // the short code's column

// Guards the tables against a level out of range: with `kWysokosci` and 16, level 4 gives 19 while
// level 5 or -1 gives 16.
template <class T, std::size_t N>
T PoPoziomie(const T (&t)[N], int poziom, T inny) {
    return poziom >= 0 && poziom < static_cast<int>(N) ? t[poziom] : inny;
}

// `RysujWiersz` draws with this font and `DlugaNazwa` measures with it; if the two differed, the
// tip would appear for names that fit or stay away from ones that do not.
QFont CzcionkaNazwy(int poziom) {
    const int wys = PoPoziomie(kWysNazwy, poziom, 14);
    QFont f = VclFont(poziom <= 2 ? "Times New Roman" : "Tahoma", wys, poziom <= 3 ? unsigned(fsBold) : 0u);
    return f;
}

}  // namespace

// Reads the whole table into memory: field 1 is the level, 2 the code, 3 the name. The result is
// in code order, as `WczytajListe` requires. Codes share one fixed width, so comparing them as
// text orders them by number.
std::vector<TRekordCPV> WczytajRekordyCPV(const std::string& tabela) {
    TZbCpv zbior;
    zbior.SetZbiorTabela(tabela);
    zbior.SetCacheEnabled(false);
    zbior.Open();
    std::vector<TRekordCPV> wynik;
    for (zbior.First(); !zbior.Eof(); zbior.Next())
        wynik.push_back({static_cast<int>(zbior.PoleInt(1)), zbior.PoleStr(2), zbior.PoleStr(3)});
    // The catalogue's index orders them already; a table without one still reads in order.
    std::stable_sort(wynik.begin(), wynik.end(),
                     [](const TRekordCPV& a, const TRekordCPV& b) { return a.Kod < b.Kod; });
    return wynik;
}

// When the code is not found, `kod` and `nazwa` keep what the caller had in them.
bool SzukajKoduCPV(const std::string& kod8, std::string& kod, std::string& nazwa) {
    TZbCpv zbior;
    zbior.SetCacheEnabled(false);
    zbior.Open();
    if (!zbior.ZnajdzKod(kod8)) return false;
    kod = zbior.PoleStr(2);
    nazwa = zbior.PoleStr(3);
    return true;
}

// A function-local static, so the phrase is shared by all windows of this class and lasts as long
// as the program runs.
std::string& TKosztCPV::OstatniaFraza() {
    static std::string fraza;
    return fraza;
}

// ---------------------------------------------------------------- creation

void TKosztCPV::FormCreate() {
    SetCaption("Wspólny Słownik Zamówień (CPV)"_cp);
    SetMinWidth(600);
    SetMinHeight(300);
    // The prompt, the beep and the clock are replaceable functions. Their callers test them first,
    // so an unset one disables a search, silences the beep or gives time 0.
    PodajFraze = [](std::string& fraza) {
        return XEdytujTekst("Szukanie", "Podaj dowolny fragment nazwy robót..."_cp, fraza);
    };
    Beep = [] { QApplication::beep(); };
    Zegar = [] { return static_cast<std::int64_t>(QDateTime::currentMSecsSinceEpoch()); };
    // The controls must exist before `UstawStan`, which uses the buttons, the search strip and the
    // hint bar. With no rows yet, it disables the buttons that need data.
    Zbuduj();
    const QRect obszar = ClientArea();
    CenterWindow(900, std::max(300, obszar.height()));
    UstawStan();
}

void TKosztCPV::Zbuduj() {
    pGora = new TPanelEx(pFrame);
    pGora->SetBevelOuter(bvNone);
    pGora->resize(pGora->width(), 39);
    SetAlign(pGora, alTop);
    // A button is as wide as its caption plus 12 pixels, but at least 38: a 50-pixel caption gives
    // 62, a 20-pixel one 38.
    auto przycisk = [this](const char* nazwa, const std::string& opis, TLurBtnTyp typ, const std::string& podp) {
        auto* b = new TLurBtn(pGora);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQLinie(podp));
        b->resize(std::max(38, QFontMetrics(b->font()).horizontalAdvance(ToQ(opis)) + 12), 33);
        return b;
    };
    bWydruk = przycisk("bWydruk", "Drukuj", sbF2, "F2 - Wydruk");
    bSzukaj = przycisk("bSzukaj", "Szukaj", sbF5, "F5 - Szukanie po fragmencie nazwy");
    bRozwin = przycisk("bRozwin", "Rozwiń"_cp, sbGwiazdka, "Rozwinięcie wszystkich klas (45xx)"_cp);
    bPrzerzut = przycisk("bPrzerzut", "Przerzut", sbF11, "F11 - Przerzut wybranego kodu");
    bInneDzialy =
        przycisk("bInneDzialy", "&Wczytaj inne działy"_cp, sbWlasny, "Wczytanie wszystkich działów słownika CPV"_cp);
    bInneDzialy->resize(bInneDzialy->width() + 10, 33);
    bWydruk->setEnabled(false);
    bWydruk->OnClick = [this](QObject*) { Drukuj(); };
    // The buttons stand in a row from x = 4 with 2 pixels between them, so a longer caption pushes
    // the later ones right. The button for other divisions follows after a wider gap.
    int x = 4;
    for (TLurBtn* b : {bWydruk, bSzukaj, bRozwin, bPrzerzut}) {
        b->move(x, 3);
        x += b->width() + 2;
    }
    bInneDzialy->move(x + 20, 3);
    bSzukaj->OnClick = [this](QObject*) { bSzukajClick(); };
    bRozwin->OnClick = [this](QObject*) { bRozwinClick(); };
    bPrzerzut->OnClick = [this](QObject*) { bPrzerzutClick(); };
    bInneDzialy->OnClick = [this](QObject*) { bInneDzialyClick(); };
    ZbudujPasekSzukania();
    ZbudujSiatke();
}

void TKosztCPV::ZbudujPasekSzukania() {
    pSzuk = new TPanelEx(pFrame);
    pSzuk->SetBevelOuter(bvNone);
    pSzuk->resize(pSzuk->width(), 24);
    pSzuk->SetAlignment(taLeftJustify);
    pSzuk->setFont(VclFont("Tahoma", 15, fsBold));
    pSzuk->SetFontColor(clNavy);
    SetAlign(pSzuk, alTop);
    pSzuk->hide();
}

void TKosztCPV::ZbudujSiatke() {
    grid = new TLurGrid(pFrame);
    grid->setObjectName(QStringLiteral("grid"));
    grid->SetColCount(1);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetRowCount(1);
    grid->SetColor(clWhite);
    SetAlign(grid, alClient);
    grid->OnDrawCell = [this](QObject*, QPainter& p, int, int row, QRect r, TGridDrawState s) {
        RysujWiersz(p, row, r, s & gdSelected);
    };
    // Writes the grid's selection back to `lista_`, which keys and transfer read. The long-name
    // tip belonged to the former row, so it is hidden.
    grid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        lista_.UstawWybrany(row);
        if (pDlugaNazwa) pDlugaNazwa->hide();
    };
    grid->OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState, int x, int y) {
        if (b != Qt::LeftButton) return;
        const int row = grid->RowAt(x, y);
        const auto& w = lista_.Wiersze();
        if (row < 0 || row >= static_cast<int>(w.size())) return;
        const TWezelCPV& n = lista_.Wezly()[static_cast<std::size_t>(w[static_cast<std::size_t>(row)])];
        const int xn = XNazwy(n.Poziom);
        // The hit range matches the 9-pixel box drawn by `RysujWiersz`: for a division the name
        // starts at 77 and x from 65 to 73 counts. Height within the row is not tested.
        if (n.Rozwijalny() && x >= xn - 12 && x < xn - 3) {
            // The clicked row must be selected first, because `Przelacz` acts on the selected
            // node.
            lista_.UstawWybrany(row);
            Przelacz(TListaCPV::kPrzelacz);
        }
    };
    grid->setMouseTracking(true);
    // Grid and viewport are both watched, since a mouse move may be delivered to either;
    // `eventFilter` brings them to the same coordinates.
    grid->installEventFilter(this);
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
    pDlugaNazwa = new TPanelEx(grid);
    pDlugaNazwa->SetColor(clInfoBk);
    pDlugaNazwa->hide();
    auto* etykieta = new QLabel(pDlugaNazwa);
    etykieta->setObjectName(QStringLiteral("lblDlugaNazwa"));
    etykieta->setWordWrap(true);
    etykieta->setTextFormat(Qt::PlainText);
}

// The left edge of a name, used for drawing, for clicks on the box and for the tip. Level 0 gives
// 75 + 0 + 2 = 77, level 2 gives 117, and a level outside the table gives 137.
int TKosztCPV::XNazwy(int poziom) const { return kKod + PoPoziomie(kWciecia, poziom, 60) + 2; }

// ---------------------------------------------------------------- loading

void TKosztCPV::FormInit() { Wczytanie(); }

// Used for the first load and again when the full table replaces the short one. An error,
// including an empty table, is reported to the user, and the window then closes.
void TKosztCPV::Wczytanie() {
    try {
        TBusyCursorScope zajety;
        hb->ShowInfoNow("Wczytywanie zbioru "_cp + tabela_);
        const std::vector<TRekordCPV> rekordy = Wczytaj(tabela_);
        // An empty starting code would stop `Pokaz` at its first check on an empty list, so
        // division 45 is taken instead.
        if (Kod.empty()) Kod = "45";
        lista_.WczytajListe(rekordy, Kod);
        if (!Pokaz(Kod, {})) throw ESafeException("Zbiór "_cp + tabela_ + " jest pusty!?");
        hb->ShowInfoNow({});
        grid->setFocus();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        // The zero timer puts the closing off until control is back in the event loop, so the
        // window is not closed from inside its own loading.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// The one route for changing between tree and search result. An empty `kod` keeps the selected
// node, an empty `fraza` asks for the tree, and false means no rows are shown.
bool TKosztCPV::Pokaz(const std::string& kod, const std::string& fraza) {
    if (lista_.Widok() == TListaCPV::kNiewczytany && lista_.Wezly().empty() && kod.empty()) return false;
    TLockUpdateScope<TLurForm> blokada(*this);
    // The old view and the row's distance from the top are read before `lista_.Pokaz`, which may
    // change both the view and the selection.
    const bool pierwszy = lista_.Widok() == TListaCPV::kNiewczytany;
    // With row 20 selected and row 15 on top the distance is 5; if the node is row 42 in the new
    // view, the top becomes 37. For new row 3 it would be -2 and is raised to 0.
    const int staraGora = grid->Row() - grid->TopRow();
    const bool jest = lista_.Pokaz(kod, fraza);
    if (!fraza.empty()) pSzuk->SetCaption("  Wynik wyszukiwania frazy \""_cp + fraza + "\"");
    Odswiez();
    // The chosen row stays where it was on the screen when the list allows.
    if (pierwszy) grid->SetTopRow(0);
    else if (lista_.Wybrany() >= 0) grid->SetTopRow(std::max(0, lista_.Wybrany() - std::max(0, staraGora)));
    if (lista_.Wybrany() >= 0) grid->SetRow(lista_.Wybrany());
    UstawStan();
    return jest;
}

void TKosztCPV::Odswiez() {
    const auto& w = lista_.Wiersze();
    // The grid keeps at least one row. When the list is empty, `RysujWiersz` fills that row with
    // background and draws no text.
    grid->SetRowCount(std::max<int>(1, static_cast<int>(w.size())));
    for (std::size_t r = 0; r < w.size(); ++r)
        grid->SetRowHeights(static_cast<int>(r),
                            PoPoziomie(kWysokosci, lista_.Wezly()[static_cast<std::size_t>(w[r])].Poziom, 16));
    grid->SetColWidths(0, std::max(100, grid->viewport()->width()));
    if (lista_.Wybrany() >= 0) grid->SetRow(lista_.Wybrany());
    grid->InvalidateGrid();
}

void TKosztCPV::UstawStan() {
    const bool dane = !lista_.Wiersze().empty();
    const bool szukanie = lista_.Widok() == TListaCPV::kWyszukiwanie;
    // Printing needs rows and also an available print preview.
    bWydruk->setEnabled(dane && JestPodgladWydruku());
    bSzukaj->setEnabled(dane);
    bPrzerzut->setEnabled(dane);
    bRozwin->setEnabled(dane && !szukanie);
    pSzuk->setVisible(szukanie);
    // The full table can be asked for once: after `bInneDzialyClick` changes `tabela_`, this stays
    // disabled.
    bInneDzialy->setEnabled(tabela_ == "CPV");
    // The caption and tip name what the next press will do: states 1-2 open classes, 3-4 open
    // categories, 5 closes everything.
    const int stan = lista_.StanRozwin();
    bRozwin->SetOpis(stan == 5 ? "Zwiń"_cp : "Rozwiń"_cp);
    bRozwin->setToolTip(ToQ(stan <= 2   ? "Rozwinięcie wszystkich klas (45xx)"_cp
                            : stan <= 4 ? "Rozwinięcie wszystkich kategorii (45xxx)"_cp
                                        : "Zwinięcie wszystkich kategorii i klas"_cp));
    if (szukanie) {
        hb->SetTextCenter("Escape - Koniec wyszukiwania,   F11 - Przerzut");
        hb->SetTextAccept("OK");
        hb->SetTextCancel("Cofnij");
    } else {
        hb->SetTextCenter("Wybierz rodzaj robót,   F11 - Przerzut"_cp);
        hb->SetTextAccept({});
        hb->SetTextCancel("Zamknij");
    }
}

// ---------------------------------------------------------------- actions

void TKosztCPV::Przelacz(TListaCPV::TJak jak) {
    TLockUpdateScope<TLurForm> blokada(*this);
    lista_.Przelacz(jak);
    Odswiez();
    UstawStan();
}

void TKosztCPV::bRozwinClick() {
    // The asterisk key comes here too, without passing through the button, so the button's state
    // is tested. It is disabled in a search result, where there is no tree to expand.
    if (!bRozwin->isEnabled()) return;
    TLockUpdateScope<TLurForm> blokada(*this);
    lista_.Rozwin();
    Odswiez();
    UstawStan();
}

void TKosztCPV::bSzukajClick() {
    if (!bSzukaj->isEnabled() || !PodajFraze) return;
    std::string fraza = OstatniaFraza();
    if (!PodajFraze(fraza) || fraza.empty()) return;
    // Stored before the search, so a phrase that finds nothing is still offered next time.
    OstatniaFraza() = fraza;
    const TWezelCPV* w = lista_.WybranyWezel();
    // The code is copied, because `w` points into `lista_` and showing another view may change the
    // selection.
    const std::string kod = w ? w->Kod : Kod;
    if (!Pokaz(kod, fraza)) {
        // The failed search has already switched the view to an empty result. The tree is put back
        // at the same code before the message appears, so the user does not see an empty list
        // behind it.
        Pokaz(kod, {});
        OkienkoInfo("Informacja", "Nie znaleziono pasujących pozycji."_cp);
    }
    grid->setFocus();
}

void TKosztCPV::bPrzerzutClick() {
    const TWezelCPV* w = lista_.WybranyWezel();
    if (!w || !bPrzerzut->isEnabled()) return;
    // The fields are filled before `OnWybor`, which receives just the window and reads the choice
    // from it.
    Kod = w->Kod;
    Nazwa = w->Nazwa;
    if (OnWybor) OnWybor(this);
    close();
}

void TKosztCPV::bInneDzialyClick() {
    if (tabela_ != "CPV") return;
    tabela_ = "CPV_FULL";
    // The selected code becomes the starting position, so the larger list opens at the same place.
    // `tabela_` must already be changed, as `Wczytanie` reads from it.
    if (const TWezelCPV* w = lista_.WybranyWezel()) Kod = w->Kod;
    Wczytanie();
}

void TKosztCPV::hbAccept(QObject*) {
    if (lista_.Widok() != TListaCPV::kWyszukiwanie) return;
    // Accept leaves a search result for the tree; the empty code keeps the found node selected. In
    // the tree, accept does nothing.
    Pokaz(std::string(), {});
}

void TKosztCPV::hbCancel(QObject* sender) {
    // Cancel in a search result goes back to the tree. In the tree it gets the base form's
    // handling.
    if (lista_.Widok() == TListaCPV::kWyszukiwanie) Pokaz(std::string(), {});
    else TLurForm::hbCancel(sender);
}

// The one column is as wide as the list.
void TKosztCPV::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before `Zbuduj` has made the grid, hence the null check.
    if (grid) grid->SetColWidths(0, std::max(100, grid->viewport()->width()));
}

// ---------------------------------------------------------------- keys

void TKosztCPV::FormKeyDown(int& key, TShiftState shift) {
    const bool wSiatce = QApplication::focusWidget() == grid;
    if (shift == 0) {
        switch (key) {
            case Qt::Key_F2:
                // A zeroed key counts as handled. It is zeroed even when the button is disabled,
                // so the base form does not act on the key either.
                key = 0;
                if (bWydruk->isEnabled()) Drukuj();
                return;
            case Qt::Key_F5:
                key = 0;
                bSzukajClick();
                return;
            case Qt::Key_F11:
                key = 0;
                bPrzerzutClick();
                return;
            default: break;
        }
    }
    // Enter belongs to the list in the tree, which has no accept.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool znak = key == Qt::Key_Plus || key == Qt::Key_Asterisk;
    // Plus and asterisk are accepted with Shift, as many keyboards need it to type them. Enter in
    // a search result is left to the base form instead of moving the selection down the list.
    if (wSiatce && (shift == 0 || (shift == ssShift && znak)) &&
        !(enter && lista_.Widok() == TListaCPV::kWyszukiwanie) && KlawiszSiatki(key)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// Returns true when the key was used up. The selection is read once at the top; `w` is null when
// no row is selected, and the arrow branches then just move the selection.
bool TKosztCPV::KlawiszSiatki(int key) {
    const TWezelCPV* w = lista_.WybranyWezel();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Turns the key code into a character: `Key_7` - `Key_0` is 7, which gives '7'. A digit
        // that matches no code beeps but still counts as handled.
        if (lista_.WpiszCyfre(static_cast<char>('0' + (key - Qt::Key_0)), Zegar ? Zegar() : 0)) Odswiez();
        else if (Beep) Beep();
        return true;
    }
    switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Left:
            // The first press collapses an open node, the next moves to its parent, so repeated
            // presses climb the tree. Moving changes just the selection, so `UstawStan` is not
            // needed.
            if (w && w->Znak == '-') Przelacz(TListaCPV::kZwin);
            else {
                lista_.WybierzRodzica();
                Odswiez();
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
            // The counterpart of Left: a collapsed node is opened, and from any other row the
            // selection moves one row down.
            if (w && w->Znak == '+') Przelacz(TListaCPV::kRozwin);
            else {
                lista_.UstawWybrany(lista_.Wybrany() + 1);
                Odswiez();
            }
            return true;
        case Qt::Key_Plus: Przelacz(TListaCPV::kRozwin); return true;
        case Qt::Key_Minus: Przelacz(TListaCPV::kZwin); return true;
        case Qt::Key_Asterisk: bRozwinClick(); return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- view key and tip

void TKosztCPV::GetViewKey(std::string& key) {
    key.clear();
    // The key stays empty before loading and in a search result; the tree gives one of three keys
    // by how far it is expanded.
    if (lista_.Widok() != TListaCPV::kDrzewo) return;
    const int stan = lista_.StanRozwin();
    key = stan <= 2 ? "klasy" : stan <= 4 ? "kategorie" : "wszystko";
}

void TKosztCPV::ShowFirstTip(bool immediate) {
    CloseHintPanels();
    // The tip is anchored to the transfer button, so it is left out while that button is hidden or
    // disabled. Earlier tips have been closed by then.
    if (!bPrzerzut->isVisible() || !bPrzerzut->isEnabled()) return;
    auto* panel = THintPanel::CreateAt(this, 8, bPrzerzut);
    QPoint p;
    AnchorPoint(bPrzerzut, 7, p);
    panel->MoveTo(p);
    panel->SetTitle("Wybierz wiersz i naciśnij \"F11\" - Przerzut,\raby przenieść kod CPV."_cp);
    if (immediate) panel->ShowNow();
    else panel->ShowAfter(1000);
}

// ---------------------------------------------------------------- drawing

void TKosztCPV::RysujWiersz(QPainter& p, int row, QRect r, bool wybrany) {
    const auto& w = lista_.Wiersze();
    p.fillRect(r, wybrany ? ToQColor(clHighlight) : Qt::white);
    // Catches the blank row the grid keeps when the list is empty, before it is used as an index.
    if (row < 0 || row >= static_cast<int>(w.size())) return;
    const TWezelCPV& n = lista_.Wezly()[static_cast<std::size_t>(w[static_cast<std::size_t>(row)])];
    const QColor kolor = wybrany ? ToQColor(clHighlightText) : ToQColor(PoPoziomie(kKolory, n.Poziom, clBlack));
    const int podniesienie = n.Poziom == 0 ? 3 : 0;
    const QRect tekst(r.left(), r.top(), r.width(), r.height() - podniesienie);
    p.setPen(kolor);
    p.setFont(VclFont("Courier New", 17, fsBold));
    p.drawText(QRect(tekst.left() + 2, tekst.top(), kKod - 2, tekst.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ToQ(n.Prefiks()));
    const int xn = r.left() + XNazwy(n.Poziom);
    QFont f = CzcionkaNazwy(n.Poziom);
    // Underlines the division whose code begins with "45"; groups and lower levels under it also
    // begin so, hence the test for level 0.
    f.setUnderline(n.Poziom == 0 && n.Kod.compare(0, 2, "45") == 0);
    p.setFont(f);
    p.drawText(QRect(xn, tekst.top(), r.right() - xn, tekst.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ToQJednaLinia(n.Nazwa));
    if (n.Znak == ' ') return;
    // The box is placed from the row's lower edge. A division row is 30 high, so its box starts at
    // 30 - 13 = 17; a class row of 22 gives 22 - 19 = 3.
    const int dol = r.bottom() + 1 - (n.Poziom == 0 ? 13 : 19);
    const QRect pudelko(xn - 12, dol, 9, 9);
    p.fillRect(pudelko, Qt::white);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay inside the 9 by 9 box.
    p.drawRect(pudelko.adjusted(0, 0, -1, -1));
    // The minus stroke is shared by both signs, and '+' adds the upright below. An 'x' node keeps
    // an empty box, which does not react to clicks.
    if (n.Znak == '+' || n.Znak == '-')
        p.drawLine(pudelko.left() + 2, pudelko.top() + 4, pudelko.left() + 6, pudelko.top() + 4);
    if (n.Znak == '+') p.drawLine(pudelko.left() + 4, pudelko.top() + 2, pudelko.left() + 4, pudelko.top() + 6);
}

// The whole name of the chosen row while the mouse is over its name, when one line is short.
void TKosztCPV::DlugaNazwa(int x, int y) {
    const int row = grid->RowAt(x, y);
    const TWezelCPV* n = lista_.WybranyWezel();
    if (!n || row != lista_.Wybrany() || x < XNazwy(n->Poziom)) {
        pDlugaNazwa->hide();
        return;
    }
    const int xn = XNazwy(n->Poziom);
    // The tip runs from the name's left edge to 4 pixels short of the list's right edge, but is at
    // least 50 wide. Text is measured at 8 less, the width the label gets below.
    const int szer = std::max(50, grid->viewport()->width() - xn - 4);
    const QFontMetrics fm(CzcionkaNazwy(n->Poziom));
    const QRect potrzebne = fm.boundingRect(QRect(0, 0, szer - 8, 10000), Qt::TextWordWrap, ToQJednaLinia(n->Nazwa));
    if (potrzebne.height() + 6 <= 30) {
        pDlugaNazwa->hide();
        return;
    }
    auto* etykieta = pDlugaNazwa->findChild<QLabel*>(QStringLiteral("lblDlugaNazwa"));
    etykieta->setFont(CzcionkaNazwy(n->Poziom));
    etykieta->setText(ToQJednaLinia(n->Nazwa));
    const TGridRect komorka = grid->CellRect(0, row);
    pDlugaNazwa->setGeometry(xn, komorka.Top, szer, potrzebne.height() + 6);
    etykieta->setGeometry(4, 3, szer - 8, potrzebne.height());
    pDlugaNazwa->show();
    pDlugaNazwa->raise();
}

bool TKosztCPV::eventFilter(QObject* watched, QEvent* e) {
    // The filter is installed before `pDlugaNazwa` is created, so events can arrive while it is
    // still null.
    if (!grid || !pDlugaNazwa) return TLurForm::eventFilter(watched, e);
    if ((watched == grid || watched == grid->viewport()) && e->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // Moves over the viewport are converted to the grid's coordinates, which `RowAt` and
        // `XNazwy` are used with elsewhere.
        const QPoint p =
            watched == grid ? m->position().toPoint() : grid->viewport()->mapTo(grid, m->position().toPoint());
        DlugaNazwa(p.x(), p.y());
    } else if (watched == grid && e->type() == QEvent::Leave) {
        pDlugaNazwa->hide();
    }
    // Events go on to the base form after the tip is updated, so watching the mouse does not
    // consume them.
    return TLurForm::eventFilter(watched, e);
}

}  // namespace lurax
