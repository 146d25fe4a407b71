// The PKPP window: the design-cost table, its list of work-kind codes with their indicators
// shown under the row editor's code field, the indicator panel and the regulation texts.
#include "wki/qt/uWkiInw.h"
#include "wki/WkiPkppTabela.h"
#include "catalogs/zbWlasne.h"

#include "catalogs/zbioryInne2.h"
#include "engine/Wermat2_Tabela.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "wki/WkiTabele.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace lurax {

namespace {

// The row height in pixels, used both by the delegate and by UlozListeKodow to work out the
// panel's height; the two must agree or rows get cut off.
constexpr int kWysokoscPozycji = 18;

// The parts of a list item: "code", "description", "values" joined by the character 1.
std::string Czesc(const std::string& s, int n) {
    // Steps past n separators, then reads up to the next one. In "1.2", "Mosty", "3" joined this
    // way the separators are at 3 and 9, so n = 1 starts at 4 and takes 5 characters, "Mosty". For
    // the last part the search fails and the huge length simply takes the rest; a part that is not
    // there gives an empty string.
    std::size_t p = 0;
    for (int i = 0; i < n; ++i) {
        p = s.find('\x01', p);
        if (p == std::string::npos) return {};
        ++p;
    }
    return s.substr(p, s.find('\x01', p) - p);
}

// Cuts the elements off a copy one after another and returns the last one cut, so n = 1 on "1.2.3"
// gives "2".
std::string ElementKodu(const std::string& kod, int n) {
    std::string reszta = kod;
    std::string e;
    for (int i = 0; i <= n; ++i) e = WytnijDo(reszta, ".");
    return e;
}

// Draws a code item: the code column by level, the description, the values by their kind.
class TRysujKod : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, kWysokoscPozycji}; }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const std::string tekst = FromQ(i.data(Qt::UserRole + 1).toString());
        const int tag = i.data(Qt::UserRole).toInt();
        // The tag packs three things: bits 0-1 the kind of values, bits 2-3 the level, bit 4 the
        // heading mark. For example 23 = 16 + 4 + 3 is a heading of level 1 with values of kind 3.
        const int poziom = (tag >> 2) & 3, wartosci = tag & 3;
        const bool naglowek = tag & 16, wybrany = o.state & QStyle::State_Selected;
        const QRect r = o.rect;
        p->save();
        p->fillRect(r, wybrany ? ToQColor(clYellow) : QColor(Qt::white));
        const std::string kod = Czesc(tekst, 0);
        QFont f = o.font;
        f.setBold(poziom < 2);
        p->setFont(f);
        std::string k;
        TColor kolor = clBlack;
        // TColor keeps blue in the high byte and red in the low one, so 0x00008000 is green and
        // 0x00800000 is navy.
        if (poziom == 0) k = ElementKodu(kod, 0) + ".", kolor = 0x00008000;
        else if (poziom == 1) k = " " + ElementKodu(kod, 1) + ".", kolor = 0x00800000;
        else k = "    " + ElementKodu(kod, 2);
        p->setPen(ToQColor(kolor));
        p->drawText(QRect(r.left() + 2, r.top(), 33, r.height()), Qt::AlignVCenter | Qt::AlignLeft, ToQ(k));
        // The space kept free on the right, so that the description is shortened before it runs
        // into the values: six columns of 36 pixels (216) for kind 3, one field of 100 for other
        // kinds, nothing for 0.
        const int prawy = wartosci == 3 ? 216 : wartosci != 0 ? 100 : 0;
        p->setPen(Qt::black);
        f.setBold(false);
        p->setFont(f);
        p->drawText(QRect(r.left() + 37, r.top(), r.width() - 37 - prawy, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                    p->fontMetrics().elidedText(ToQ(Czesc(tekst, 1)), Qt::ElideRight, r.width() - 37 - prawy));
        const std::string w = Czesc(tekst, 2);
        if (naglowek && poziom == 1 && !kod.empty() && kod[0] == '1') {
            QFont m("Lucida Console");
            m.setPixelSize(10);
            m.setUnderline(true);
            p->setFont(m);
            // "kat:" and the six category numbers over their columns, whatever the face's widths.
            p->drawText(QRect(r.right() - 252, r.top(), 36, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                        QString("kat:"));
            for (int c = 0; c < 6; ++c)
                p->drawText(QRect(r.right() - 216 + c * 36, r.top(), 36, r.height()), Qt::AlignCenter,
                            QString::number(c + 1));
        } else if (wartosci == 3) {
            bool pierwsza = true;
            // The values text holds six fields of 5 characters, so column 2 reads characters 10 to
            // 14. The start is limited to the text's length because substr throws beyond it; a
            // short text just leaves the last columns blank.
            for (int c = 0; c < 6; ++c) {
                const std::string v =
                    Trim(w.substr(std::min<std::size_t>(w.size(), static_cast<std::size_t>(c) * 5), 5));
                const QRect cell(r.right() - 216 + c * 36, r.top(), 36, r.height());
                if (v.empty()) continue;
                // Only the selected row shows its numbers. Other rows show a dot for each filled
                // column, the first solid and the following ones hollow.
                if (wybrany) {
                    p->drawText(cell.adjusted(0, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, ToQ(v));
                } else {
                    p->setBrush(pierwsza ? QColor(Qt::black) : QColor(Qt::transparent));
                    p->drawEllipse(cell.center(), 3, 3);
                    pierwsza = false;
                }
            }
        } else if (wartosci != 0) {
            f.setBold(true);
            p->setFont(f);
            p->drawText(QRect(r.right() - 100, r.top(), 100, r.height()), Qt::AlignCenter, ToQ(w));
        }
        // Pairs with the save() above: the view uses the same painter for its other rows, which
        // must not inherit this font, pen or brush.
        p->restore();
    }
};

}  // namespace

TWkiPkpp::~TWkiPkpp() = default;

// BudujRozporz has to come before the lines that widen `pBtnsRozporz` and add the third button,
// because it makes that panel. The indicator table is only created here; PoOdswiezeniu or the
// first filling of the list opens it.
void TWkiPkpp::FormCreate() {
    TWki::FormCreate();
    IkonaOkna = "PKPP";
    TytulOkna = "Planowanie Kosztów Prac Projektowych"_cp;
    Rozszerzenie = "KPP";
    Tabela = std::make_unique<TWkiTabPkpp>();
    SetCaption(IkonaOkna);
    gornaRozporz_ = 200;
    BudujRozporz("F6 - Załączniki z rozporządzenia dotyczące PKPP"_cp);
    zbPkpp = std::make_unique<TPkppDBF>();
    pBtnsRozporz->resize(pBtnsRozporz->width() + 134, pBtnsRozporz->height());
    bWskazniki = PrzyciskRozporz("&Tabela wskaźników"_cp, "Wczytanie własnej tabeli wskaźników PKPP (plik DBF)"_cp, 232,
                                 130, [this] { WczytajWskazniki(); });
    BudujKody();
    SetMinWidth(600);
    SetMinHeight(300);
    PlaceCascaded(850);
}

// Builds the hidden panel that drops down from the code field: the list of codes above, and below
// it the line that multiplies an indicator by a factor. It is a child of the grid's panel, so
// UlozListeKodow can place it in the same coordinates as the row editor.
void TWkiPkpp::BudujKody() {
    pKody = new TPanelEx(pGridTabela);
    pKody->SetBevelOuter(bvRaised);
    pKody->SetColor(clWhite);
    pKody->hide();
    pKody->OnHitTest = [this](QObject*, int x, int, int& wynik) {
        if (x < 4) wynik = 10;                         // left sizing border
        else if (x >= pKody->width() - 4) wynik = 11;  // right sizing border
    };
    pKodyWsk = new TPanelEx(pKody);
    pKodyWsk->SetBevelOuter(bvNone);
    pKodyWsk->SetColor(clBtnFace);
    pKodyWsk->resize(300, 52);
    SetAlign(pKodyWsk, alBottom);
    lbKody = new QListWidget(pKody);
    SetAlign(lbKody, alClient);
    lbKody->setItemDelegate(new TRysujKod(lbKody));
    lbKody->setFont(VclFont("MS Sans Serif", 11));
    lbKody->setUniformItemSizes(true);
    QObject::connect(lbKody, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* it) { WybierzKod(lbKody->row(it)); });
    const QFont font = VclFont("MS Sans Serif", 11);
    lblKodyInfo = KitLabel(pKodyWsk, "", font, clNavy);
    lblKodyInfo->setGeometry(4, 2, 500, 16);
    KitLabel(pKodyWsk, "Interpoluj:", font, clBlack)->setGeometry(4, 26, 64, 16);
    // The three number edits share this maker: entering one updates the hint, cancelling returns
    // to the row editor, and F6 is handled here so the regulation text opens from these fields
    // too.
    auto liczba = [&](int x, int przed, int po) {
        auto* e = new TLurLiczba(pKodyWsk);
        e->setGeometry(x, 23, 52, 21);
        e->SetPrzedPrzecinkiem(przed);
        e->SetPoPrzecinku(po);
        e->OnEnter = [this](QObject*) { UstawHinty(); };
        e->OnCancel = [this](QObject*) { editor->StartEdit(); };
        e->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
            if (key == Qt::Key_F6 && shift == 0) {
                key = 0;
                PokazOpis();
            }
        };
        return e;
    };
    edWsk1 = liczba(70, 2, 2);
    KitLabel(pKodyWsk, "x", font, clBlack)->setGeometry(126, 26, 10, 16);
    edWsk2 = liczba(138, 1, 2);
    KitLabel(pKodyWsk, "=", font, clBlack)->setGeometry(194, 26, 10, 16);
    edWsk3 = liczba(206, 2, 2);
    // Either factor changing recomputes the result, so 2.50 and 1.20 give 3.00.
    const auto przelicz = [this](QObject*) { edWsk3->SetLiczba(edWsk1->Liczba() * edWsk2->Liczba()); };
    edWsk1->OnChange = przelicz;
    edWsk2->OnChange = przelicz;
    edWsk3->OnLeaveRight = [this](QObject*) { Dalej(); };
    btnKodyDalej = new TLurBtn(pKodyWsk);
    btnKodyDalej->SetOpis("Dalej");
    btnKodyDalej->SetTyp(sbPusty);
    btnKodyDalej->resize(70, 24);
    btnKodyDalej->OnClick = [this](QObject*) { Dalej(); };
    pKody->OnPanelResize = [this](QObject*, QRect& r) {
        // The button keeps 5 pixels from the right edge while the panel is resized; UlozListeKodow
        // places it by the same numbers.
        btnKodyDalej->move(r.width() - btnKodyDalej->width() - 5, 22);
        lbKody->viewport()->update();
    };
}

void TWkiPkpp::FormKeyDown(int& key, TShiftState shift) {
    // Esc in the indicator edits goes back to the row editor, not to the window's cancel.
    if (key == Qt::Key_Escape && shift == 0 && pKodyWsk->isAncestorOf(QApplication::focusWidget())) {
        key = 0;
        editor->StartEdit();
        return;
    }
    TWkiRozporz::FormKeyDown(key, shift);
}

void TWkiPkpp::PoOdswiezeniu() {
    try {
        // Opens the table once; later refreshes find it active and leave it alone.
        if (!zbPkpp->Active()) OtworzWskazniki();
    } catch (const Exception&) {
        // Without the indicator table the list stays empty; codes cannot then be chosen.
    }
}

bool TWkiPkpp::OtworzWskazniki() {
    // The answer is kept because WczytajListeKodow needs it at each filling to decide whether to
    // show the notice about example data.
    przyklad_ = OtworzTabelePkpp(*zbPkpp, KatalogKonta, KatalogBibliotek);
    return przyklad_;
}

void TWkiPkpp::WczytajWskazniki() {
    TExplorer e;
    e.SetCaption("Wybierz własną tabelę wskaźników PKPP"_cp);
    e.Hint = "Zaznacz plik DBF o polach KOD, OPIS, KAT_PODST, KAT_MAX, WART_MIN, WSK_MIN, WSK_MAX"_cp;
    e.SetKatalog(KatalogStartowy(std::string()));
    e.SetFiltr("*.DBF");
    e.SetWyborPliku(true);
    if (e.Execute()) WczytajWskaznikiZ(e.Plik());
}

void TWkiPkpp::WczytajWskaznikiZ(const std::string& plik) {
    // The table is the user's: it goes where the account's data lasts, never the temporary slot.
    if (KatalogKonta.empty()) throw ESafeException("Własną tabelę wskaźników można wczytać po zalogowaniu."_cp);
    // The table is closed before the user's file is taken over and opened again after it. If
    // taking it over throws, the table stays closed, and the next refresh or filling of the list
    // opens it again.
    zbPkpp->Zamknij();
    WczytajWlasnaTabelePkpp(plik, KatalogKonta);
    OtworzWskazniki();
    pKody->SetCaption(std::string());  // the list is filled again from the new table
    if (pKody->isVisible()) PokazKody(true, false);
}

int TWkiPkpp::KolumnaKodu() const { return Tabela->Kolumny.Szukaj<TWkiKolPkppKod>(); }

// The column is checked for being present as well, so that a negative "not found" cannot match a
// negative active field.
bool TWkiPkpp::WPoluKodu() const { return Edycja() && editor->ActiveField == KolumnaKodu() && KolumnaKodu() >= 0; }

// The code list and the indicator panel take the focus while a row is being edited, although they
// lie outside the editor; this override makes them known as such. No focus at all gives false.
bool TWkiPkpp::FokusPozaEdytorem(QWidget* f) {
    return f && (f == lbKody || pKodyWsk->isAncestorOf(f) || pKody->isAncestorOf(f));
}

// Shows the list for the code now in the row editor and, when `zWskaznikiem` is set and the code
// is found, the indicator line as well. Does nothing without an edited row or when the table lacks
// the code or the works' value column.
void TWkiPkpp::PokazKody(bool odswiez, bool zWskaznikiem) {
    if (!edytowany_) return;
    const int kk = KolumnaKodu();
    const int wrb = Tabela->Kolumny.Szukaj<TWkiKolPkppWrb>();
    if (kk < 0 || wrb < 0) return;
    // While a field editor is open its text is newer than the stored field values, so it is
    // preferred; otherwise the stored value of the code column is used.
    const std::string kod =
        editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[static_cast<std::size_t>(kk)];
    auto& kolWrb = static_cast<TWkiKolPkppWrb&>(edytowany_->Komorka(wrb));
    const Extended w = static_cast<Extended>(kolWrb.WartoscTys());
    const std::string k = TrimRight(kod);
    const std::size_t kropka = kod.rfind('.');
    // The prefix is all before the last dot: "1.2.3" gives "1.2", and "2" gives an empty prefix.
    const std::string prefiks = kropka == std::string::npos ? std::string() : kod.substr(0, kropka);
    int wybrany = -1;
    // The panel's caption remembers the prefix the list was filled for. While the prefix stays the
    // same only the selected row is looked up again, which spares reading the table at each
    // keystroke.
    if (prefiks != pKody->Caption() || odswiez || lbKody->count() == 0) {
        wybrany = WczytajListeKodow(prefiks, kod, w);
    } else {
        // The search starts at row 2, so the first two rows are never picked here.
        for (int i = 2; i < lbKody->count(); ++i)
            if (Czesc(FromQ(lbKody->item(i)->data(Qt::UserRole + 1).toString()), 0) == k) wybrany = i;
    }
    lbKody->setCurrentRow(wybrany);
    if (wybrany < 0) lbKody->clearSelection();
    pKodyWsk->setVisible(wybrany >= 0 && zWskaznikiem);
    UlozListeKodow();
    // A child widget counts as visible only when its parent is shown, so this test has to follow
    // UlozListeKodow, which shows `pKody`.
    if (pKodyWsk->isVisible()) {
        try {
            edWsk1->SetLiczba(WskaznikPkpp(*zbPkpp, kod, w));
        } catch (const Exception&) {
            // An indicator that cannot be worked out starts at 0 and leaves the number to the
            // user. The factor then starts at 1, so the result equals the proposed indicator.
            edWsk1->SetLiczba(0);
        }
        edWsk2->SetLiczba(1);
        edWsk3->SetLiczba(edWsk1->Liczba());
        edWsk1->setFocus();
    }
}

// The codes under the typed code's prefix, for the works' value `w`, with their heading and
// the list's width; the row of the typed code, or -1.
int TWkiPkpp::WczytajListeKodow(const std::string& prefiks, const std::string& kod, Extended w) {
    const std::string k = TrimRight(kod);
    int wybrany = -1;
    // Records the prefix that PokazKody compares against. If the reading below fails, the list
    // ends up empty, and PokazKody fills an empty list again whatever the caption says.
    pKody->SetCaption(prefiks);
    std::vector<TLiniaPkpp> lista;
    std::string info;
    try {
        if (!zbPkpp->Active()) OtworzWskazniki();
        wybrany = ListaPkpp(*zbPkpp, kod, w, info, lista);
    } catch (const Exception&) {
        // A failure may leave some lines already added; they are dropped. `wybrany` is still -1
        // then, as the assignment never happened.
        lista.clear();
    }
    lbKody->clear();
    for (const TLiniaPkpp& l : lista) {
        auto* it = new QListWidgetItem(lbKody);
        // The delegate draws from these two roles alone: the tag with its bits under UserRole, the
        // joined text under the next one.
        it->setData(Qt::UserRole, l.Obiekt);
        it->setData(Qt::UserRole + 1, ToQ(l.Tekst));
    }
    // An empty code gets 300 pixels and other codes at least 500. A code such as "1.2.3" (five
    // characters or more, starting with 1, the fourth not a blank) widens to the editor, up to
    // 700: an editor of 900 gives 700. The present width is the lower limit for a non-empty code,
    // so the panel neither jumps narrower during typing nor loses a width dragged by the user. The
    // length test also keeps `kod[3]` in range.
    int szer = 300;
    if (kod.size() >= 5 && kod[0] == '1' && kod[3] != ' ')
        szer = std::max(pKody->width(), std::min(700, editor->width()));
    else if (!k.empty()) szer = std::max(pKody->width(), 500);
    pKody->resize(szer, pKody->height());
    std::string opis = info.empty() ? std::string() : "(w tabelce - wskaźniki dla wartości robót "_cp + info + ")";
    // The example's numbers are made up: the list says so while it is in use.
    if (przyklad_) opis = "PRZYKŁADOWA tabela wskaźników (nie z rozporządzenia)  "_cp + opis;
    lblKodyInfo->setText(ToQ(opis));
    lblKodyInfo->setVisible(!opis.empty());
    return wybrany;
}

// The list under the edited cell, or above it when the cell is in the lower half and the list
// would not fit below.
void TWkiPkpp::UlozListeKodow() {
    int wys = lbKody->count() * kWysokoscPozycji + 10 + (pKodyWsk->isVisible() ? pKodyWsk->height() : 0);
    // The panel's right edge is lined up with the editor's; the limit of 0 below keeps a panel
    // wider than that from starting left of the grid.
    const int x = editor->x() + editor->width() - pKody->width();
    int y = editor->y() + editor->height();
    // In a grid 400 high, with 8 rows taking 154, an editor ending at 320 would need 474; it ends
    // below the middle (200), so the list goes above it. An editor ending at 120 stays in the
    // upper half, and a list of 370 is cut to the 280 left below.
    if (y + wys > pGridTabela->height()) {
        if (editor->y() + editor->height() > pGridTabela->height() / 2) y = std::max(0, editor->y() - wys);
        else wys = pGridTabela->height() - y;
    }
    pKody->setGeometry(std::max(0, x), y, pKody->width(), wys);
    btnKodyDalej->move(pKody->width() - btnKodyDalej->width() - 5, 22);
    pKody->show();
    pKody->raise();
}

// Puts the clicked row's code into the code field and shows the list again for it, this time
// asking for the indicator line. Clicks are ignored when no row is being edited.
void TWkiPkpp::WybierzKod(int item) {
    if (item < 0 || item >= lbKody->count() || !Edycja()) return;
    std::string c = Czesc(FromQ(lbKody->item(item)->data(Qt::UserRole + 1).toString()), 0);
    std::string pole = editor->GetEditText();
    if (const auto b = pole.find(' '); b != std::string::npos) pole.resize(b);
    // A clicked code shorter than the typed one leads back up to its first element: with "1.2.3"
    // in the field, clicking "1.2" gives "1", while "1.2.4" is taken whole.
    if (c.size() < pole.size()) c = c.substr(0, c.find('.'));
    editor->SetEditText(c);
    PokazKody(false, true);
    // PokazKody moves the focus to the first indicator edit when it shows them; otherwise typing
    // goes on in the row editor.
    if (!edWsk1->hasFocus()) editor->StartEdit();
}

void TWkiPkpp::Dalej() {
    if (!edytowany_ || !Edycja()) return;
    edWsk3->SetLiczba(edWsk1->Liczba() * edWsk2->Liczba());
    const int kk = KolumnaKodu();
    const int wsk = Tabela->Kolumny.Szukaj<TWkiKolPkppWsk>();
    // Both columns are needed, since the code and its indicator are written to the row together.
    if (kk < 0 || wsk < 0) return;
    const std::string kod = editor->GetEditText();
    TWkiWiersz* w = edytowany_;
    w->Komorka(kk).UstawTekst(kod);
    w->Komorka(wsk).UstawTekst(FixStr2(edWsk3->Liczba()));
    pKody->hide();
    editor->StartEdit();
    akceptacja_ = true;
    // The guard clears `akceptacja_` on leaving the method, also when Accept throws; a flag left
    // set would outlast this acceptance.
    struct TKoniec {
        bool& f;
        ~TKoniec() { f = false; }
    } koniec{akceptacja_};
    editor->Accept();
}

bool TWkiPkpp::CzyWklejacWiersz(void* obj) {
    // The cast holds only for source kind 0, so the kind must be tested first. Rows for which
    // JestMatInw is true are refused at once; the rest is left to the base class.
    if (RodzajZrodla == 0 && static_cast<const TWierszTabeli*>(obj)->JestMatInw()) return false;
    return TWki::CzyWklejacWiersz(obj);
}

// After the base class has acted, event 1 switches off `WyborF4` in the name column, and event 301
// brings the code list up to date. The latter asks for the indicator line if the event carries
// text or the line is already open.
void TWkiPkpp::ZdarzenieKolumny(TWkiKolumna& k, int kod, const std::string& tekst) {
    TWki::ZdarzenieKolumny(k, kod, tekst);
    if (kod == 1) {
        const int n = Tabela->Kolumny.Szukaj<TWkiKolNazwa>();
        if (n >= 0) static_cast<TWkiKolNazwa&>(Tabela->Kolumny.Kolumna(n)).WyborF4 = false;
    } else if (kod == 301) {
        PokazKody(false, !tekst.empty() || pKodyWsk->isVisible());
    }
}

// Besides the hint this decides whether the list is seen: it is filled afresh when the code field
// is active, and hidden when neither that field nor an indicator edit is. `pKody` is tested
// because hints may be set before BudujKody has run.
void TWkiPkpp::UstawHinty() {
    TWki::UstawHinty();
    QWidget* f = QApplication::focusWidget();
    if (f == edWsk1) hb->ShowInfo("Podaj wybrany wskaźnik"_cp);
    else if (f == edWsk2) hb->ShowInfo("Podaj ewentualny mnożnik"_cp);
    else if (f == edWsk3) hb->ShowInfo("Podaj ostateczną wartość wskaźnika"_cp);
    else if (WPoluKodu()) PokazKody(true, false);
    else if (pKody) pKody->hide();
}

void TWkiPkpp::PokazOpis() {
    if (!bOpis->isEnabled()) return;
    // A viewer already open is brought forward instead of opening a second one.
    if (TLurForm* okno = AktualneOkno("TKnrOpisy2")) {
        if (Host()) Host()->ActivateChild(okno);
        return;
    }
    TZadanieOkna z("Plik", {}, KatalogBibliotek + "R2PKPP.RTX");
    z.Tytul = "PKPP: Rozporządzenie z 18.05.2004 r. - rozdział 4 + załączniki"_cp;
    // The viewer starts 350 pixels above this window's bottom but at least 30 from its top: a
    // height of 600 gives 250, a height of 300 gives 30.
    if (TLurForm* okno = OtworzOkno("TKnrOpisy2", z)) okno->PlaceInside(this, std::max(30, height() - 350));
}

}  // namespace lurax
