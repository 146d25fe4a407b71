// The materials and equipment windows' body: the controls they share, their life, their keys,
// the browse modes, the button strip and the hints they share.
#include "prices/qt/uCenKatalog.h"

#include "catalogs/zbKatalogCen.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenPoziomy.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace lurax {

namespace {
// TColor holds blue in its high byte, so 0xCC0000 is a blue of 204 with no red or green.
constexpr TColor kNiebieskiKatalogu = 0xCC0000;

// The key cap of Shift+Tab, which has no key face of the kit's own: the cap with the back-tab
// arrow, enabled on the left half and grey on the right, as an own icon is laid out.
QImage KlawiszShiftTab(int kolor) {
    // Both states sit in one image twice a cap's width: the enabled cap starts at x 0, the grey
    // one a full cap width further right.
    QImage img(kKeyCapSize.width() * 2, kKeyCapSize.height(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so whatever the caps leave uncovered must be cleared
    // first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    QFont font;
    font.setFamilies({"DejaVu Sans", "Liberation Sans"});
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    for (const bool wlaczony : {true, false}) {
        const QPoint gdzie(wlaczony ? 0 : kKeyCapSize.width(), 0);
        p.drawPixmap(gdzie, LurBtnKeyCap(kolor, wlaczony));
        p.setPen(wlaczony ? QColor(255, 255, 255) : QColor(224, 224, 224));
        p.drawText(QRect(gdzie + QPoint(1, 2), kKeyFaceSize), Qt::AlignCenter, QString::fromUtf8("\u21E4"));
    }
    return img;
}

}  // namespace

// ------------------------------------------------------------------------------ building
void TCenKatalog::ZbudujPrzyciski() {
    // The short name tells the search window which catalogue it serves: kind 3 gives "MA", any
    // other kind "SP".
    const std::string skrot = opis_.Rodzaj == 3 ? "MA" : "SP";
    // Each entry carries the address of a button member, not its value, because the buttons do not
    // exist yet. The strip fills the members in, so none of them may be used before
    // PasekPrzyciskow has run.
    std::vector<TOpisPrzycisku> lista = {
        {&bWydruk, "Wydruk", sbF2, {}, [this] { Drukuj(); }},
        {&bAktPoz, "Akt.Poz", sbF3, {}, [this] { OtworzOkno("TCenPoziomy", std::to_string(opis_.Rodzaj)); }},
        {&bWybor, "Wybór"_cp, sbF4, {}, [this] { bWyborClick(); }},
        {&bSzukaj,
         "Szukaj",
         sbF5,
         {},
         [this, skrot] {
             // A row still being edited is cancelled before the search window opens, so that no
             // half-typed row stays open behind it.
             AnulujEdycje();
             OtworzOkno("TCenSzukaj", skrot);
         }},
        {&bPorz, "Porz.", sbF6, {}, [this] { bPorzClick(); }},
        {&bWstecz, "Wstecz", sbBackspace, {}, [this] { bWsteczClick(); }},
        {&bWejdz, "Wejdź"_cp, sbEnter, {}, [this] { bWejdzClick(); }},
        {&bPopraw, "Popraw", sbEnter, {}, [this] { Popraw(); }},
        {&bDodaj, "Dodaj", sbF7, {}, [this] { Dodaj(); }},
        {&bUsun, "Usuń"_cp, sbF8, {}, [this] { Usun(); }},
        {&bWybPoz, "W.Poz.", sbF9, {}, [this] { bWybPozClick(); }},
        {&bPrzerzut, "Przerzut", sbF11, {}, [this] { bPrzerzutClick(); }},
        // In price entry the editor's Shift+Tab and Tab, for the mouse.
        {&bPoprzKol,
         "Poprzednia kolumna cen"_cp,
         sbWlasny,
         {},
         [this] {
             // The field editor is there to take the key only during editing; outside it the click
             // does nothing.
             if (Edycja()) PostujKlawisz(editor->FieldEditor(), Qt::Key_Backtab);
         }},
        {&bNastKol,
         "Następna kolumna cen"_cp,
         sbTab,
         {},
         [this] {
             if (Edycja()) PostujKlawisz(editor->FieldEditor(), Qt::Key_Tab);
         }},
    };
    // The derived window must add its buttons before the list is moved into the strip; later the
    // list is gone.
    PrzyciskiWlasne(lista);
    PasekPrzyciskow(pFrame, opis_.Szerokosc, std::move(lista));
    // The price field's keys that do the same as the column buttons, on their caps.
    bPoprzKol->SetIkonka(KlawiszShiftTab(bPoprzKol->Kolor()));
}

// The place is found by comparing the address of the button member, which identifies an entry even
// while the member is still null. When `przed` is not in the list the search ends at its end, and
// the new button is appended as the last one.
void WstawPrzycisk(std::vector<TOpisPrzycisku>& lista, TLurBtn** przed, TOpisPrzycisku przycisk) {
    auto it =
        std::find_if(lista.begin(), lista.end(), [przed](const TOpisPrzycisku& o) { return o.Przycisk == przed; });
    lista.insert(it, std::move(przycisk));
}

// A tab's position is used directly as the browse mode, so `zakladki` must follow the order of the
// modes from 0. The window's frame and caption bar must exist already, since the panel and the
// service label are placed on them.
void TCenKatalog::ZbudujGore(const std::vector<std::string>& zakladki, int szerokoscZakladek) {
    pGora = new TPanelEx(pFrame);
    pGora->setObjectName("pGora");
    pGora->SetBevelOuter(bvNone);
    pGora->resize(opis_.Szerokosc, 48);
    SetAlign(pGora, alTop);
    const QFont font = VclFont("MS Sans Serif", 11);
    tabs = ZakladkiPoziomow(pGora, font, zakladki, QRect(4, 24, szerokoscZakladek, 24), [this](int index) {
        // A tab signal during opening must not change the index of a data set that is not open
        // yet.
        if (wOtwarciu_) return;
        AnulujEdycje();
        UstawTryb(index);
    });
    auto* pTryb = new TPanelEx(pGora);
    pTryb->setObjectName("pTrybWpisu");
    pTryb->SetBevelOuter(bvNone);
    pTryb->resize(200, 20);
    auto radio = [&](const std::string& text, int x) {
        auto* r = new QRadioButton(ToQ(text), pTryb);
        r->setFont(font);
        // Without focus of their own, the switches leave the keyboard with the grid or the row
        // editor when clicked.
        r->setFocusPolicy(Qt::NoFocus);
        r->setGeometry(x, 0, 100, 18);
        return r;
    };
    rbAktual = radio("Aktualizacja", 0);
    rbWpisCen = radio("Wpis. cen", 100);
    rbAktual->setChecked(true);
    // `clicked` comes from the user's action and not from setChecked, so UstawWpisCen can set the
    // buttons itself without being called again. The second argument makes it report the change of
    // context.
    QObject::connect(rbAktual, &QRadioButton::clicked, this, [this] { UstawWpisCen(false, true); });
    QObject::connect(rbWpisCen, &QRadioButton::clicked, this, [this] { UstawWpisCen(true, true); });
    ts = EtykietaSerwisowa(pCapText, "TOP SECRET");
}

// Creates the grid before anything that measures or refers to it; ZbudujEdytor and ZbudujKlawisze
// need it as well and so must come later. The order of `kolumny` fixes the column numbers that the
// drawing and header callbacks receive, and the order of `zakresy` fixes the modes the range
// chooser picks.
void TCenKatalog::ZbudujSiatke(std::span<const TKolumnaSiatki> kolumny, const std::vector<std::string>& zakresy,
                               std::vector<std::string> dodatkoweIndeksy, int szerokoscCeny, TTypWPC typPoziomow) {
    auto* p = new TPanelEx(pFrame);
    p->setObjectName("pSiatka");
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    gridhdr = new TGridHeader(p);
    gridhdr->resize(opis_.Szerokosc, 20);
    SetAlign(gridhdr, alTop);
    grid = new TLurDBGrid(p);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    std::vector<std::string> naglowki;
    for (const TKolumnaSiatki& k : kolumny) {
        grid->AddColumn({}, k.Szerokosc, k.Wyrownanie);
        naglowki.emplace_back(k.Naglowek);
    }
    // Replaces the width just given to column 0, because the index column depends on the grid's
    // font and can be measured only once the grid exists.
    grid->SetColWidths(0, SzerokoscIndeksu());
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns(naglowki);
    DodajSiatke(gridhdr, grid);
    gridhdr->OnClick = [this](QObject*, int kol) { NaglowekKlik(kol, false); };
    gridhdr->OnRightClick = [this](QObject*, int kol) { NaglowekKlik(kol, true); };
    // `text` and `drawText` go through by reference, so the derived window can alter the text or
    // draw it itself.
    grid->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int kol, TGridDrawState st, TAlignment&,
                              std::string& text,
                              bool& drawText) { RysujKomorke(c, r, kol, st & gdSelected, text, drawText); };
    grid->OnDblClick = [this](QObject*) { PodwojnyKlik(); };
    wybZakres = new TWybZakres(p);
    wybZakres->SetWiersze(zakresy);
    wybZakres->hide();
    wybZakres->OnAkceptuj = [this](QObject*) {
        const int m = wybZakres->Wybrany();
        wybZakres->hide();
        grid->setFocus();
        // The row number is the mode; a negative one means no row was chosen, and the mode stays.
        if (m >= 0) UstawTryb(m);
    };
    wybZakres->OnAnuluj = [this](QObject*) {
        wybZakres->hide();
        grid->setFocus();
        PokazHinty();
    };
    wpc = new TWybPozCen(this);
    wpc->Typ = typPoziomow;
    wpc->DodWybor = "BRAK   (kolumna wyłączona)"_cp;
    wpc->Kierunek = wLewo;
    wpc->Szerokosc = szerokoscCeny;
    wybind = new TWybPozCen(this);
    wybind->Typ = wpcWlasny;
    wybind->Tytul = "Dodatkowe indeksy";
    wybind->Kierunek = wPrawo;
    wybind->Items = std::move(dodatkoweIndeksy);
}

// The larger of the fixed least width and the measured one wins. With digits 8 pixels wide and
// room for 10 of them the measure is 10 * 8 + 8 = 88, so a least width of 70 gives 88 and one of
// 100 stays 100.
int TCenKatalog::SzerokoscIndeksu() const {
    return std::max(opis_.SzerokoscIndeksu,
                    QFontMetrics(grid->font()).horizontalAdvance(QString(opis_.ZnakiIndeksu, u'9')) + 8);
}

// Only prepares the painter with font, pen and background, so it has to run before the cell's text
// is drawn. A smaller level number is higher in the catalogue: while browsing level 3, a record of
// level 1 or 2 is marked and one of level 3 is left alone. A selected row gets white on blue,
// except where the grid's selection colour is red: there only the bold font is applied.
void TCenKatalog::RysujNadrzedny(QPainter& c, const QRect& r, bool wybrany) const {
    if (zbKat_->Poziom() >= zbKat_->PoziomTrybu()) return;
    c.setFont(VclFont("Courier New", 13, fsBold));
    if (!wybrany) c.setPen(ToQColor(kNiebieskiKatalogu));
    else if (grid->SelColor() != clRed) {
        c.fillRect(r, ToQColor(kNiebieskiKatalogu));
        c.setPen(Qt::white);
    }
}

void TCenKatalog::ZbudujEdytor() {
    editor = new TLurGridEdit(grid->parentWidget());
    editor->setObjectName("editor");
    editor->SetGrid(grid);
    editor->hide();
    editor->OnAccept = [this](QObject*) { Zapisz(); };
    // The inserted row is withdrawn first, then the derived window's hook runs, and only then is
    // the grid redrawn, so it no longer shows the abandoned row.
    editor->OnCancel = [this](QObject*) {
        zbKat_->AnulujWstawienie();
        PoAnulowaniuWiersza();
        grid->InvalidateGrid();
        // The refresh waits for the event loop, so the buttons and hints are worked out after the
        // editor's cancelling call has returned. With the window as context, the call is dropped
        // if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            PokazPrzyciski();
            PokazHinty();
        });
    };
    editor->OnFieldEnter = [this](QObject*) {
        PokazPrzyciski();
        PokazHinty();
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { EdytorKlawisz(key, shift); };
}

// The table copies the button pointers as they are now, so the buttons and the grid must be built
// before this. Backspace and Left both go back a level, Right enters one, and Escape closes the
// window from the grid.
void TCenKatalog::ZbudujKlawisze() {
    QWidget* g = grid;
    klawisze_.Siatki({g});
    const std::pair<int, TLurBtn*> k[] = {
        {Qt::Key_F2, bWydruk},    {Qt::Key_F3, bAktPoz},        {Qt::Key_F4, bWybor},    {Qt::Key_F5, bSzukaj},
        {Qt::Key_F6, bPorz},      {Qt::Key_F7, bDodaj},         {Qt::Key_F8, bUsun},     {Qt::Key_F9, bWybPoz},
        {Qt::Key_F11, bPrzerzut}, {Qt::Key_Backspace, bWstecz}, {Qt::Key_Left, bWstecz}, {Qt::Key_Right, bWejdz}};
    for (const auto& [key, btn] : k) klawisze_.Dodaj(key, {g}, btn);
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { close(); });
}

// ------------------------------------------------------------------------------ life
void TCenKatalog::FormInit() {
    PokazPrzyciski();
    PokazHinty();
    repaint();
    TBusyCursorScope busy;
    hb->ShowInfoNow(opis_.Otwieranie);
    if (!OtworzZbioryOkna(*this, [&] {
            zbKat_->ResetBuffer();
            zbKat_->UstawIndeks(opis_.TrybIndeksu);
            PodlaczZbior();
            grid->SetDataSet(zbKat_);
            zbKat_->Open();
            zmianyPoziomow_ = ZmianyPoziomow();
            // From here the guards on this flag let refreshes through, so it is cleared only once
            // the data set is open, and before the index is set again and the chosen record looked
            // up.
            wOtwarciu_ = false;
            zbKat_->UstawIndeks(opis_.TrybIndeksu);
            // A symbol that is blank after trimming starts no search.
            if (!Trim(SymbolWybrany).empty()) zbKat_->FindKey({Trim(SymbolWybrany)});
        }))
        return;
    grid->setFocus();
    UlozKolumny(true);
    PokazPrzyciski();
    PokazHinty();
}

void TCenKatalog::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before the grid is built. The window is not fitted to the columns here,
    // as that would answer one resize with another.
    if (grid) UlozKolumny(false);
}

// Each cancel undoes only the innermost state: price entry under edit, then an ordinary row edit,
// then the open range chooser, and the window itself last. The price-entry test must precede the
// plain edit test, which would otherwise catch it and leave the mode on.
void TCenKatalog::hbCancel(QObject*) {
    // Esc in a price field ends price entry.
    if (Edycja() && wpisCen_) {
        UstawWpisCen(false, true);
        return;
    }
    if (Edycja()) {
        AnulujEdycje();
        return;
    }
    // The window's key preview sees Esc before the level panel: it closes the panel alone,
    // and the grid keeps the keyboard.
    if (wybZakres->isVisible()) {
        wybZakres->Anuluj();
        return;
    }
    close();
}

void TCenKatalog::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!grid || wOtwarciu_) return;
    if (Active() && !Blocked()) {
        PokazPrzyciski();
        PokazHinty();
    }
}

void TCenKatalog::FokusZmieniony() {
    if (wOtwarciu_) return;
    PokazPrzyciski();
    PokazHinty();
}

// Keys are offered in a fixed order: the open range chooser, the service chords, the grid's own
// keys, the key buttons, and finally the base form. Setting `key` to 0 marks it as used.
void TCenKatalog::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    // The level panel answers its own keys; only Esc is the window's, which closes it alone.
    if (wybZakres->isVisible() && wybZakres->isAncestorOf(fokus) && key != Qt::Key_Escape) return;
    if (fokus == grid && !TrybWyboru && !wpisCen_) {
        // Any non-zero result consumes the key, but only a positive one applies a level, with
        // level 2 taking precedence over level 1 and neither giving 0. The chords are not followed
        // while picking or in price entry.
        const int akord = Akordy.Klawisz(key, shift);
        if (akord != 0) {
            if (akord > 0) UstawPoziomSerwisowy(Akordy.Poziom2() ? 2 : Akordy.Poziom1() ? 1 : 0);
            key = 0;
            return;
        }
    }
    if ((fokus == grid && KlawiszSiatki(key, shift)) || klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// ------------------------------------------------------------------------------ modes
void TCenKatalog::UstawTryb(int mode) {
    // The range check also protects the narrowing below, where -1 would turn into 255.
    if (mode < 0 || mode > opis_.OstatniTryb) return;
    TBusyCursorScope busy;
    zbKat_->UstawIndeks(static_cast<std::uint8_t>(mode));
}

// While the window is opening only the grid is redrawn; the buttons, the hints and the context
// report wait until the data set is ready.
void TCenKatalog::PoZmianieTrybuKoniec() {
    if (!wOtwarciu_) {
        PokazPrzyciski();
        PokazHinty();
        if (const auto& zmiana = LurFormServices().ZmianaKontekstu) zmiana(this);
    }
    grid->InvalidateGrid();
}

void TCenKatalog::bWejdzClick() {
    const int m = Tryb();
    if (m > opis_.OstatniaGrupa) return;
    TBusyCursorScope busy;
    // Read before the index changes, as the current record may differ afterwards; the same record
    // is then sought in the next mode.
    const std::string inde = BiezacyIndeks();
    zbKat_->UstawIndeks(static_cast<std::uint8_t>(m + 1));
    if (!inde.empty()) zbKat_->FindKey({inde});
}

// Every record mode goes back to the last group mode rather than to its neighbour. With 1 as the
// last group mode, modes 2 and 3 both lead to 1, then 1 leads to 0, and 0 stays.
void TCenKatalog::bWsteczClick() {
    const int m = Tryb();
    if (m > 0) UstawTryb(m > opis_.OstatniaGrupa ? opis_.OstatniaGrupa : m - 1);
}

void TCenKatalog::bPrzerzutClick() {
    if (!TrybWyboru) return;
    // On a group row there is nothing to transfer, so the key moves to the next row instead.
    if (JestPozycja()) Wybierz(BiezacyIndeks());
    else zbKat_->Next();
}

void TCenKatalog::bWyborClick() {
    // The record modes share one row of the chooser: with 1 as the last group mode, modes 2 and 3
    // both mark row 2.
    wybZakres->SetWybrany(std::min(Tryb(), opis_.OstatniaGrupa + 1));
    wybZakres->move(grid->x() + 20, grid->y() + 10);
    // Its list takes the keyboard (Up, Down, a digit, Enter), not the panel's frame.
    wybZakres->Popup();
    PokazHinty();
}

// ------------------------------------------------------------------------------ buttons and hints
std::vector<std::pair<const TLurBtn*, int>> TCenKatalog::PrzyciskiKolumn() const {
    // The two column buttons of price entry carry long captions and take their width; the
    // other buttons share the rest alike.
    const QFontMetrics fm(bPoprzKol->font());
    // The 12 pixels are added to the measured caption as margin. The buttons must exist by now,
    // since both font and captions are read from them.
    return {{bPoprzKol, fm.horizontalAdvance(ToQ(bPoprzKol->Opis())) + 12},
            {bNastKol, fm.horizontalAdvance(ToQ(bNastKol->Opis())) + 12}};
}

void TCenKatalog::TytulOkna() {
    std::string tytul = PrefiksTytulu + std::string(opis_.Tytul);
    // Price entry takes precedence over picking, and a group mode reads as choosing even outside
    // the picker.
    if (wpisCen_) tytul += "Wpisywanie Cen";
    else if (TrybWyboru || Tryb() <= opis_.OstatniaGrupa) tytul += "Wybór"_cp;
    else tytul += "Aktualizacja";
    SetCaption(tytul + SufiksTytulu);
    // The word matches what hbCancel would do: drop the edit, leave the picker or close the
    // window.
    hb->SetTextCancel(Edycja() ? "Anuluj" : TrybWyboru ? "Cofnij" : "Zamknij");
    if (TrybWyboru) bPopraw->setToolTip(ToQ("Poprawianie pozycji"));
}

bool TCenKatalog::BezPoziomowWpisu() const {
    return wpisCen_ && Poziom(1).empty() && Poziom(2).empty() && Poziom(3).empty();
}

std::string TCenKatalog::PodpowiedzWpisu() const {
    // The missing level comes first, because in price entry there is no column to type into until
    // one is chosen.
    if (BezPoziomowWpisu()) return "W celu edycji cen wybierz przynajmniej jeden ich poziom";
    if (TrybWyboru && !wpisCen_) return "F11 - Przerzut do kosztorysu   F12 - Wpisywanie cen";
    return "F12 - zmiana trybu: aktualizacja/wpisywanie cen";
}

void TCenKatalog::PokazEtykieteSerwisowa(int poziom, const std::string& dodatekPoziomu2) {
    ts->setText(poziom == 2 ? "TOP SECRET" : "SERWIS");
    ts->adjustSize();
    // The label must have its new text and size first, since its place depends on its width: in a
    // bar of 600 pixels a label of 80 starts at 516, leaving 4 at the right.
    ts->move(pCapText->width() - ts->width() - 4, 1);
    ts->setVisible(poziom > 0);
    const std::string h1 = " - dodawanie, usuwanie pozycji bez plusa";
    ts->setToolTip(ToQ(poziom == 2 ? h1 + dodatekPoziomu2 : h1));
}

}  // namespace lurax
