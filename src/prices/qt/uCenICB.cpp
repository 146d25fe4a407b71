// The price search window: its controls, layout, view refresh, keys and help keys. The
// search, the source and the transfer are in uCenICB_Szukaj.cpp, the settings panel in
// uCenICB_Ustawienia.cpp.
#include "prices/qt/uCenICB.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"
#include "ui/platform/ext_Czcionki.h"
#include "prices/IcbSzukanie.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace lurax {

namespace {

constexpr TColor kKolorKryterium = 0x80FFFF;  // a criterion in use: light yellow

// The order must match kSzerokosci and the column numbers given to KomorkaIcb. PokazWyniki takes
// the first five headings, or all seven when the results carry the additional prices.
const std::vector<std::string>& NaglowkiKolumn() {
    static const std::vector<std::string> n = {"Symbol",          "Nazwa",        "Jednostka",      "Producent",
                                               "Cena|producenta", "Cena|hurtowa", "Cena|końcowa"_cp};
    return n;
}
// Our proportional face runs wider than the original one: symbol, unit and producer get room.
constexpr int kSzerokosci[7] = {66, 200, 80, 100, 80, 70, 70};

}  // namespace

// lblPostep is created after all the panels, and Rozmiesc, UpdateActiveLook and eventFilter take
// its presence as the sign that every control exists. A control they use must therefore be built
// before it.
void TCenICB::FormCreate() {
    SetCaption("Wyszukiwanie cen w bazie InterCenBud");
    SetMinWidth(650);
    SetMinHeight(250);
    ust_ = CzytajUstawieniaIcb();
    ZbudujGore();
    ZbudujKryteria();
    ZbudujWyniki();
    ZbudujInfo();
    ZbudujUstawienia();
    lblPostep = KitLabel(hb, {}, VclFont("MS Sans Serif", 11, fsBold), clNavy);
    lblPostep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPostep->hide();
    hb->SetBtnWidth(90);
    // The signal reports focus changes in the whole program, so the handler answers only when the
    // focus lands in this window and no operation is running.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!Zajety && FormOf(now) == this) PodpowiedzKryterium(now);
    });
    CenterWindow(760, 500);
}

void TCenICB::ZbudujGore() {
    pTop = new TPanelEx(pFrame);
    pTop->SetBevelOuter(bvNone);
    pTop->setFixedHeight(34);
    SetAlign(pTop, alTop);
    lblZrodlo = KitLabel(pTop, {}, VclFont("MS Sans Serif", 11, fsBold), clNavy);
    lblZrodlo->setObjectName("lblZrodlo");
    lblZrodlo->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter catches the mouse release on it.
    lblZrodlo->installEventFilter(this);
    btnUstaw = new TLurBtn(pTop);
    btnUstaw->SetOpis("Zmiana &ustawień..."_cp);
    btnUstaw->SetTyp(sbU);
    btnUstaw->OnClick = [this](QObject*) { PokazUstawienia(); };
}

void TCenICB::ZbudujKryteria() {
    pKryteria = new TPanelEx(pFrame);
    pKryteria->SetBevelOuter(bvNone);
    pKryteria->setFixedHeight(46);
    SetAlign(pKryteria, alTop);
    // Each button carries its own fixed kind, and UstawRodzaj keeps the two exclusive.
    auto rodzaj = [this](const std::string& opis, TLurBtnTyp typ, bool material) {
        auto* b = new TLurBtn(pKryteria);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->OnClick = [this, material](QObject*) { UstawRodzaj(material); };
        return b;
    };
    btnM = rodzaj("M", sbM, true);
    btnS = rodzaj("S", sbS, false);
    btnM->setToolTip(ToQ("Szukanie wśród materiałów"_cp));
    btnS->setToolTip(ToQ("Szukanie wśród sprzętu"_cp));
    // Materials are the starting kind. Materialy() looks only at btnS, so the two buttons have to
    // be kept in step.
    btnM->SetDown(true);
    const QFont opis = VclFont("MS Sans Serif", 11);
    auto pole = [&](QLabel*& lbl, const std::string& podpis, int maks, const char* nazwa) {
        lbl = KitLabel(pKryteria, podpis, opis, clBlack);
        auto* e = new TLurEdit(pKryteria);
        e->setObjectName(nazwa);
        e->SetBorderStyle(bsSingle);
        e->SetColor(clWindow);
        e->SetMaxLength(maks);
        // The edit is captured by value because the local pointer is gone by the time the text
        // changes. Any change, also one made by code that triggers OnChange, colours the field and
        // drops the results found with the old criteria.
        e->OnChange = [this, e](QObject*) {
            e->SetColor(e->Text().empty() ? clWindow : kKolorKryterium);
            ZmianaKryteriow();
        };
        return e;
    };
    edNazwa = pole(lblNazwa, "Nazwa:", 199, "edNazwa");
    edSymbol = pole(lblSymbol, "Symbol:", 20, "edSymbol");
    edProducent = pole(lblProducent, "Producent:", 15, "edProducent");
    lblPodpowiedzNazwy = KitLabel(pKryteria, "(pozostaw najistotniejszą część, usuń resztę)"_cp, opis, clRed);
    lblPodpowiedzNazwy->hide();
}

void TCenICB::ZbudujWyniki() {
    pWyniki = new TPanelEx(pFrame);
    pWyniki->SetBevelOuter(bvNone);
    SetAlign(pWyniki, alClient);
    hdr = new TGridHeader(pWyniki);
    hdr->setFixedHeight(32);
    SetAlign(hdr, alTop);
    grid = new TLurGrid(pWyniki);
    SetAlign(grid, alClient);
    QFont f;
    SetStdFontCE(f, 1, false);
    // Replaces the size set by SetStdFontCE. The same font serves the cells and the long-name
    // label, so the height measured for the label suits the text in the grid.
    f.setPixelSize(13);
    grid->setFont(f);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    // The results are drawn in the standard proportional face, prices right-aligned.
    grid->OnDrawCell = [this, f](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState) {
        // The cell is filled with the brush the painter arrives with, then the text is drawn with
        // 3 pixels of margin. Columns from 4 on are the prices and go to the right.
        c.fillRect(r, c.brush());
        c.setFont(f);
        const QRect t = r.adjusted(3, 0, -3, 0);
        c.drawText(t, Qt::AlignVCenter | (col >= 4 ? Qt::AlignRight : Qt::AlignLeft), ToQ(grid->Cells(col, row)));
    };
    grid->SetDefaultRowHeight(18);
    grid->SetColCount(5);
    grid->SetRowCount(1);
    hdr->SetGrid(grid);
    // The name column, number 1, absorbs the spare width whenever FitColumns runs.
    hdr->SetColAutoSize(1);
    hdr->OnClick = [this](QObject*, int kol) { Sortuj(kol); };
    hdr->OnBtnFirst = [this](QObject*) { grid->SetRow(0); };
    hdr->OnBtnLast = [this](QObject*) { grid->SetRow(grid->RowCount() - 1); };
    // The handler can still refuse the move, so the grid's current row is not settled yet. The
    // work waits for the event loop, and the comparison drops calls overtaken by a later move, as
    // when an arrow key is held down.
    grid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        QTimer::singleShot(0, this, [this, row] {
            if (row == grid->Row()) PrzygotujDlugaNazwe();
        });
    };
    // Double-click does the same as the accept button, but only where a price can be transferred
    // and there is a row to take it from.
    grid->OnDblClick = [this](QObject*) {
        if (TrybPrzerzutu() && !Wyniki.empty()) hbAccept(nullptr);
    };
    // Without mouse tracking Qt sends moves only while a button is held, and the long name could
    // not appear on hovering.
    grid->viewport()->installEventFilter(this);
    grid->viewport()->setMouseTracking(true);
    // The panel lies inside the viewport, so cell coordinates place it directly. It lets mouse
    // events through; otherwise it would cover the cell, take the moves itself and disturb the
    // hover test in eventFilter.
    pDlugaNazwa = new TPanelEx(grid->viewport());
    pDlugaNazwa->SetColor(clInfoBk);
    pDlugaNazwa->SetBevelOuter(bvNone);
    pDlugaNazwa->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblDlugaNazwa = KitLabel(pDlugaNazwa, {}, f, clBlack);
    lblDlugaNazwa->setWordWrap(true);
    pDlugaNazwa->hide();
    // pWyniki and pInfo both fill the client area, and Odswiez shows one of them at a time.
    pWyniki->hide();
}

void TCenICB::ZbudujInfo() {
    pInfo = new TPanelEx(pFrame);
    pInfo->SetBevelOuter(bvLowered);
    pInfo->SetColor(clWindow);
    SetAlign(pInfo, alClient);
    const QFont f = VclFont("MS Sans Serif", 13);
    lblInfo1 = KitLabel(pInfo, "Wprowadź powyżej wybrane kryteria i potwierdź Enterem lub przyciskiem \"Szukaj\"."_cp,
                        f, clBlack);
    lblInfo2 = KitLabel(pInfo,
                        "Klikając przycisk \"Zmiana ustawień\" możesz wybrać sposób dostępu do bazy\r\n"
                        "oraz wprowadzić swoją nazwę użytkownika i hasło (dla dostępu przez Internet)."_cp,
                        f, clBlack);
    lblInfo3 = KitLabel(pInfo,
                        "\r\nBezpłatnie można korzystać z bazy tylko przez przeglądarkę internetową.\r\n"
                        "Kliknij \"Pomoc\", aby poznać szczegóły. "_cp,
                        f, clBlack);
    // The address travels in the label's "adres" property. eventFilter opens the page of any label
    // that has it, so a new link needs no further code.
    auto link = [&](const std::string& tekst, const std::string& adres) {
        QLabel* l = KitLabel(pInfo, tekst, VclFont("MS Sans Serif", 13, fsUnderline), clBlue);
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("adres", ToQ(adres));
        l->installEventFilter(this);
        return l;
    };
    lnkOferta = link("Aktualna oferta", kStronaOfertyIcb);
    lnkIcb = link(std::string(kStronaIcb).substr(8), kStronaIcb);
    lblUwaga =
        KitLabel(pInfo,
                 "Uwaga: \r\nAdministratorem bazy Intercenbud oraz autorem modułu realizującego komunikację z bazą\r\n"
                 "jest firma Athenasoft i to ona odpowiada za funkcjonowanie tych elementów."_cp,
                 VclFont("MS Sans Serif", 11), clGray);
}

// ---------------------------------------------------------------------------- layout

void TCenICB::FormResize() {
    TLurForm::FormResize();
    Rozmiesc();
}

void TCenICB::Rozmiesc() {
    // Resizing can start before FormCreate is done, when the controls used below are still null.
    if (!lblPostep) return;
    const int w = pTop->width();
    btnUstaw->setGeometry(w - 150, 2, 146, 30);
    lblZrodlo->setGeometry(6, 2, std::max(0, w - 150 - 12), 30);
    const int prawa = pKryteria->width();
    btnM->setGeometry(4, 4, 34, 38);
    btnS->setGeometry(40, 4, 34, 38);
    // The fields are placed from the right edge and the name takes the rest. At a width of 760 the
    // producer starts at 645, the symbol at 530, and the name runs from 84 for 431 pixels.
    const int xProd = prawa - 115, xSym = xProd - 115, xNaz = 84;
    auto ustaw = [](QLabel* l, TLurEdit* e, int x, int szer) {
        l->setGeometry(x, 2, std::max(10, szer), 16);
        e->setGeometry(x, 19, std::max(10, szer), 22);
    };
    ustaw(lblProducent, edProducent, xProd, 110);
    ustaw(lblSymbol, edSymbol, xSym, 110);
    ustaw(lblNazwa, edNazwa, xNaz, xSym - 15 - xNaz);
    // The hint shares the line of the name's caption, so it starts 50 pixels further right to
    // leave "Nazwa:" readable.
    lblPodpowiedzNazwy->setGeometry(xNaz + 50, 2, std::max(10, xSym - 15 - xNaz - 50), 16);
    const QRect t = hb->TextArea();
    lblPostep->setGeometry(t.right() - 160, 2, 156, hb->height() - 4);
    // The columns are fitted before PrzygotujDlugaNazwe, which takes its width from the name
    // column.
    hdr->FitColumns();
    RozmiescInfo();
    PrzygotujDlugaNazwe();
}

// The texts are stacked down from the top by their own heights, while the grey note is anchored 8
// pixels above the bottom. Hiding the offer and the note in a low window keeps the two groups from
// meeting.
void TCenICB::RozmiescInfo() {
    const int w = pInfo->width() - 24;
    int y = 12;
    for (QLabel* l : {lblInfo1, lblInfo2}) {
        l->setGeometry(12, y, w, l->sizeHint().height());
        y += l->height() + 8;
    }
    lblInfo3->setGeometry(12, y, w, lblInfo3->sizeHint().height());
    const int yLinkow = y + lblInfo3->height() + 4;
    lnkOferta->setGeometry(12, yLinkow, lnkOferta->sizeHint().width(), 18);
    lnkIcb->setGeometry(24 + lnkOferta->width(), yLinkow, lnkIcb->sizeHint().width(), 18);
    // The offer and its links only when they end more than 15 pixels above the bottom.
    const bool mieszcza = yLinkow + 18 < pInfo->height() - 15;
    for (QWidget* c :
         {static_cast<QWidget*>(lblInfo3), static_cast<QWidget*>(lnkOferta), static_cast<QWidget*>(lnkIcb)})
        c->setVisible(mieszcza);
    const int hUwagi = lblUwaga->sizeHint().height();
    lblUwaga->setGeometry(12, pInfo->height() - hUwagi - 8, w, hUwagi);
    lblUwaga->setVisible(pInfo->height() > 240);
}

// Measures and places the full name over the current row's name cell but leaves it hidden;
// eventFilter shows it on hovering. It has to run again after a change of row or column width.
void TCenICB::PrzygotujDlugaNazwe() {
    pDlugaNazwa->hide();
    const TMyIcbRMS* e = Biezacy();
    if (!e || grid->ColCount() < 2) return;
    const TGridRect r = grid->CellRect(1, grid->Row());
    const int szer = r.Right - r.Left;
    if (szer <= 0) return;
    lblDlugaNazwa->setText(ToQ(e->Nazwa));
    const int wys = lblDlugaNazwa->heightForWidth(szer - 4) + 4;
    lblDlugaNazwa->setGeometry(2, 2, szer - 4, wys - 4);
    pDlugaNazwa->setGeometry(r.Left, r.Top, szer, wys);
    pDlugaNazwa->setProperty("potrzebny", wys > 30);
}

// ---------------------------------------------------------------------------- view

bool TCenICB::UstawieniaWidoczne() const { return !pUstawienia->isHidden(); }

// Brings the enabled state and the kind buttons in line with the settings panel, the running
// operation and the source, then refreshes the texts.
void TCenICB::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!lblPostep) return;
    pKryteria->setEnabled(!UstawieniaWidoczne() && !Zajety);
    pWyniki->setEnabled(!UstawieniaWidoczne());
    // A price file holds both kinds: neither is chosen.
    btnM->setEnabled(!PlikIcb);
    btnS->setEnabled(!PlikIcb);
    // A price file raises both buttons. When another source is chosen later, neither is down, and
    // the second branch goes back to materials.
    if (PlikIcb) {
        btnM->SetDown(false);
        btnS->SetDown(false);
    } else if (!btnM->Down() && !btnS->Down()) {
        btnM->SetDown(true);
    }
    // During an operation the bar holds the texts set by RozpocznijOperacje, which must stay.
    if (!Zajety) Odswiez();
}

// Sets the caption, the bar and the visible panel for one of three states, tested in this order:
// settings open, results present, criteria waiting for a search. It can be called at any time and
// does nothing during an operation.
void TCenICB::Odswiez() {
    if (Zajety) return;
    lblZrodlo->setText(ToQ(ust_.Lokalnie ? "Wyszukiwanie w bazie lokalnej:  " + FromUtf8(ust_.Plik)
                                         : "Wyszukiwanie w bazie internetowej:  " + ust_.Adres));
    if (UstawieniaWidoczne()) {
        SetCaption("Wyszukiwanie cen w bazie InterCenBud - Ustawienia");
        // The panel has its own bar; this one stays empty.
        hb->SetHelpButton(false);
        hb->SetTextCenter({});
        hb->SetTextAccept({});
        hb->SetTextCancel({});
        return;
    }
    hb->SetHelpButton(true);
    const bool saWyniki = !Wyniki.empty();
    pWyniki->setVisible(saWyniki);
    pInfo->setVisible(!saWyniki);
    // The name column takes the rest once the panel has its size.
    if (saWyniki) QTimer::singleShot(0, this, [this] { hdr->FitColumns(); });
    if (saWyniki) {
        SetCaption("Wyszukiwanie cen w bazie InterCenBud" + OpisWczytanychIcb(static_cast<int>(Wyniki.size())));
        // The sorting hint appears from ten rows up; with nine or fewer the list is short enough
        // to read as it is.
        const bool duzo = Wyniki.size() > 9;
        if (TrybPrzerzutu()) {
            hb->SetTextCenter(duzo ? "Kliknij nagłówek by zmienić kolejność,  ENTER - Przerzut"_cp
                                   : "ENTER - Przerzut ceny ");
            hb->SetTextAccept("Przerzut");
        } else {
            hb->SetTextCenter(duzo ? "Kliknij nagłówek wybranej kolumny by zmienić kolejność"_cp : std::string());
            hb->SetTextAccept({});
        }
        hb->SetTextCancel("Cofnij");
        QWidget* f = QApplication::focusWidget();
        // The list takes the focus unless the user is in a criterion, where moving it would
        // interrupt the typing.
        if (f != edNazwa && f != edSymbol && f != edProducent && isVisible()) grid->setFocus();
        return;
    }
    SetCaption("Wyszukiwanie cen w bazie InterCenBud");
    hb->SetTextAccept("SZUKAJ");
    hb->SetTextCancel("Zamknij");
    QWidget* f = QApplication::focusWidget();
    if (f != edNazwa && f != edSymbol && f != edProducent) {
        if (isVisible()) edNazwa->setFocus();
        // The hint is chosen for the name field even when the window is not visible yet and the
        // focus could not be moved.
        f = edNazwa;
    }
    PodpowiedzKryterium(f);
}

void TCenICB::PodpowiedzKryterium(QWidget* fokus) {
    // The hints belong to the criteria state only; in the others the middle of the bar has its own
    // text. A control that is not a criterion leaves the text unchanged.
    if (Zajety || UstawieniaWidoczne() || !Wyniki.empty()) return;
    if (fokus == edSymbol) hb->SetTextCenter("Podaj przynajmniej początek symbolu,    ENTER - Szukaj"_cp);
    else if (fokus == edProducent) hb->SetTextCenter("Podaj nazwę (kod) producenta,   ENTER - Szukaj"_cp);
    else if (fokus == edNazwa) hb->SetTextCenter("Podaj charakterystyczną część nazwy,    ENTER - Szukaj"_cp);
}

// Opens a long operation and must be matched by ZakonczOperacje, which restores the cursor and the
// bar. Without MoznaPrzerwac the cancel button gets no text.
void TCenICB::RozpocznijOperacje(const std::string& Tekst, bool MoznaPrzerwac) {
    BusyCursor(true);
    hb->SetTextLeft(MoznaPrzerwac ? Tekst + "    ESC - przerwij" : Tekst);
    hb->SetTextCenter({});
    hb->SetTextRight({});
    hb->SetTextAccept({});
    hb->SetTextCancel(MoznaPrzerwac ? "Przerwij" : std::string());
    // The flag blocks refreshing, sorting and changes of kind or criteria until the end. It also
    // carries the request to stop: hbCancel and FormCloseQuery clear it during the operation.
    Zajety = true;
    pKryteria->setEnabled(false);
}

// Closes what RozpocznijOperacje opened, also when the operation was interrupted and Zajety is
// already false.
void TCenICB::ZakonczOperacje() {
    BusyCursor(false);
    Zajety = false;
    hb->SetTextLeft({});
    lblPostep->hide();
    lblPostep->clear();
    // The criteria are enabled before Odswiez because it may move the focus to the name field, and
    // a disabled control cannot take it. Zajety is cleared earlier for a like reason: Odswiez
    // returns at once while it is set.
    pKryteria->setEnabled(!UstawieniaWidoczne());
    Odswiez();
    // Carries out a close that FormCloseQuery put off. It waits for the event loop, so the code
    // that ran the operation can return before the window closes.
    if (ZamknijPoKoncu) {
        ZamknijPoKoncu = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// Also true when neither button is down, which is the case with a price file.
bool TCenICB::Materialy() const { return !btnS->Down(); }

void TCenICB::UstawRodzaj(bool materialy) {
    if (PlikIcb || Zajety) return;
    // Choosing the kind already set changes nothing, so the results are kept.
    if (btnM->Down() == materialy && btnS->Down() == !materialy) return;
    btnM->SetDown(materialy);
    btnS->SetDown(!materialy);
    ZmianaKryteriow();
}

// Results must match the criteria on screen, so the first change removes them and brings back the
// search view. Later keystrokes find the list empty and return at once.
void TCenICB::ZmianaKryteriow() {
    if (Zajety || Wyniki.empty()) return;
    UsunWyniki();
    Odswiez();
}

// Returns null for the blank row that the grid keeps when there are no results, so callers must
// test the pointer.
const TMyIcbRMS* TCenICB::Biezacy() const {
    const int r = grid->Row();
    return r >= 0 && r < static_cast<int>(Wyniki.size()) ? Wyniki[static_cast<std::size_t>(r)] : nullptr;
}

void TCenICB::Sortuj(int kolumna) {
    if (Wyniki.empty() || Zajety) return;
    // Wyniki holds pointers, and sorting moves only these. The remembered pointer still names the
    // same entry afterwards, and the loop below finds its new row: an entry moved from row 0 to
    // row 4 stays selected.
    const TMyIcbRMS* biezacy = Biezacy();
    // Set before PokazWyniki, which marks this column in the header.
    sortKolumna_ = kolumna;
    SortujWynikiIcb(Wyniki, kolumna);
    PokazWyniki();
    for (std::size_t i = 0; i < Wyniki.size(); ++i)
        if (Wyniki[i] == biezacy) grid->SetRow(static_cast<int>(i));
}

// Rebuilds the grid from Wiersze's counterpart here, Wyniki, with painting held back until the
// function returns. The column count comes first, since widths and cells refer to it, and the
// fitting comes last, after the widths have been reset to their defaults.
void TCenICB::PokazWyniki() {
    TPaintSuspended bez(*grid);
    const int kolumn = SaCenyDodatkowe ? 7 : 5;
    grid->SetColCount(kolumn);
    std::vector<std::string> naglowki(NaglowkiKolumn().begin(), NaglowkiKolumn().begin() + kolumn);
    for (int c = 0; c < kolumn; ++c) grid->SetColWidths(c, kSzerokosci[c]);
    hdr->SetColumns(naglowki);
    hdr->SetSelected(sortKolumna_);
    grid->SetRowCount(std::max<int>(1, static_cast<int>(Wyniki.size())));
    for (std::size_t r = 0; r < Wyniki.size(); ++r)
        for (int c = 0; c < kolumn; ++c) grid->SetCells(c, static_cast<int>(r), KomorkaIcb(*Wyniki[r], c));
    hdr->FitColumns();
}

// ---------------------------------------------------------------------------- keys

void TCenICB::FormKeyDown(int& key, TShiftState shift) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // With the settings open, Enter, Escape and F4 belong to the panel and must be handled before
    // the base class sees them. With Shift, Alt or Ctrl held they take the usual way.
    if (UstawieniaWidoczne() && !(shift & (ssShift | ssAlt | ssCtrl))) {
        if (enter) {
            key = 0;
            AkceptujUstawienia();
            return;
        }
        if (key == Qt::Key_Escape) {
            key = 0;
            UkryjUstawienia();
            return;
        }
        if (key == Qt::Key_F4 && QApplication::focusWidget() == edPlik) {
            key = 0;
            WybierzPlik();
            return;
        }
    }
    // The focus is read before the base class handles the key, because that may move it, for
    // example from a criterion to the results. The test after the call needs the control where the
    // key was pressed.
    QWidget* f = QApplication::focusWidget();
    // The letters on the buttons' keys act in the results list; in the criteria they are typed.
    if (f == grid && shift == 0 && KlawiszLiteryPrzycisku(key)) {
        key = 0;
        return;
    }
    const bool wKryterium = f == edNazwa || f == edSymbol || f == edProducent;
    TLurForm::FormKeyDown(key, shift);
    // What the window did not take from a criterion is not the edit's either.
    if (wKryterium && (enter || key == Qt::Key_Escape)) key = 0;
}

// Steps back one stage at a time: a running operation is asked to stop, results are cleared for a
// new search, and an empty window closes. When stopping, only the flag changes; the tidying up is
// left to ZakonczOperacje.
void TCenICB::hbCancel(QObject*) {
    if (Zajety) {
        Zajety = false;
    } else if (!Wyniki.empty()) {
        UsunWyniki();
        Odswiez();
        edNazwa->setFocus();
    } else {
        close();
    }
}

// The window cannot go away under a running operation. The close is refused, the operation is
// asked to stop, and ZamknijPoKoncu makes ZakonczOperacje close the window afterwards.
bool TCenICB::FormCloseQuery() {
    if (!Zajety) return true;
    Zajety = false;
    ZamknijPoKoncu = true;
    return false;
}

bool TCenICB::eventFilter(QObject* watched, QEvent* e) {
    // Events can arrive while FormCreate is still building, before the grid and labels compared
    // below exist.
    if (!lblPostep) return TLurForm::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == lblZrodlo && !Zajety) {
            // A click on the source line opens the settings for a local base and the change of
            // address for the internet one.
            if (ust_.Lokalnie) PokazUstawienia();
            else ZmienAdres();
            return true;
        }
        if (auto* l = qobject_cast<QLabel*>(watched); l && l->property("adres").isValid()) {
            OtworzStrone(FromQ(l->property("adres").toString()));
            return true;
        }
    }
    if (watched == grid->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // The full name shows only over the name cell of the current row, the one
            // PrzygotujDlugaNazwe measured, and only when it does not fit.
            const bool nad = grid->ColAt(p.x(), p.y()) == 1 && grid->RowAt(p.x(), p.y()) == grid->Row() &&
                             pDlugaNazwa->property("potrzebny").toBool();
            pDlugaNazwa->setVisible(nad);
        } else if (e->type() == QEvent::Leave) {
            pDlugaNazwa->hide();
        }
    }
    return TLurForm::eventFilter(watched, e);
}

// A control with its own topic comes first; otherwise the window's state decides. The name field
// gives "CenICB,edNazwa", while the results list gives "CenICB,Rezultaty" when it holds entries
// and the settings are closed.
void TCenICB::GetHelpTopic(QWidget* control, std::string& key) {
    std::string temat;
    if (control == btnUstaw) temat = "btnUstaw";
    else if (control == btnM || control == btnS) temat = "btnTyp";
    else if (control == edNazwa) temat = "edNazwa";
    else if (control == edSymbol) temat = "edSymbol";
    else if (control == edProducent) temat = "edProducent";
    else if (UstawieniaWidoczne()) temat = "Ustawienia";
    else if (!Wyniki.empty()) temat = "Rezultaty";
    else temat = "Main";
    key = "CenICB," + temat;
}

}  // namespace lurax
