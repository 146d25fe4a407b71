// The materials window's view: the grid and its columns, cell texts and drawing, the browse
// modes, the price columns and their levels, the names shown, and the service levels.
#include "prices/qt/uCenMater.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "prices/CenMater.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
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

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

namespace lurax {

namespace {

// A missing field and a null one both come back as an empty string, so cells can ask for NAZWA2 or
// an extra index without first checking that the catalogue has that field.
std::string PoleWidoku(const TDataSet& z, const char* nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}
}  // namespace

void TCenMater::ZbudujWidok() {
    // An entry's position is its column number, so inserting or moving one shifts the k...
    // constants and the literal 0, 1 and 3 passed to SetSelected in PoZmianieTrybu. Extra columns
    // are appended behind these ten, from kDodatkowe on. Widths here are only starting values;
    // UlozKolumny sets them again.
    static constexpr TKolumnaSiatki kolumny[] = {{65, taLeftJustify, "Indeks"},    {0, taLeftJustify, ""},
                                                 {80, taLeftJustify, "Jednostka"}, {290, taLeftJustify, "Nazwa"},
                                                 {0, taLeftJustify, "Nazwa2"},     {70, taRightJustify, " BRAK"},
                                                 {70, taRightJustify, " BRAK"},    {0, taLeftJustify, "sym"},
                                                 {0, taRightJustify, "wsp"},       {70, taRightJustify, " BRAK"}};
    ZbudujSiatke(
        kolumny,
        {"99-9-99-99", "__        |Gałęzie"_cp, "..._      |Grupy", ".....__   |Asortymenty", "........__|Artykuły"_cp},
        {"BRAK     - kolumna wyłączona"_cp, "INDE_OLD - nasz dotychczasowy indeks",
         "INDE_NEW - nasz przyszłościowy indeks"_cp, "INDEOLD  - indeks Ministerialny", "SEKOC    - indeks Sekocenbud",
         "SYMMAT   - indeks Min.Gosp.Mat.", "SWW      - dawny indeks urzędowy"_cp},
        70, wpcMater);
}

// Setting drawText to false tells the caller that the text is already painted. The name and unit
// columns do this because their text is in the internal letter code and has to go through
// ToQKodWewn; the other columns hand their text back for the caller to draw.
void TCenMater::RysujKomorke(QPainter& c, const QRect& r, int kol, bool wybrany, std::string& text, bool& drawText) {
    text = TekstKomorki(kol);
    RysujNadrzedny(c, r, wybrany);
    if (kol == kSym) c.setPen(ToQColor(wybrany ? clSilver : clGray));
    if (kol == kNazwa || kol == kNazwa2) {
        // With the Naz2 option on, both names have their own column, so an empty name stays empty
        // there.
        if (text.empty() && kol == kNazwa && !Naz2()) {
            // An empty name shows the record's other name in grey.
            const std::string inna = NoweNazwy() ? PoleWidoku(*Zbior(), "NAZWA") : PoleWidoku(*Zbior(), "NAZWA2");
            if (inna.empty()) return;
            QFont f = VclFont("MS Sans Serif", 12, fsBold);
            c.setFont(f);
            c.setPen(ToQColor(wybrany ? clSilver : clGray));
            c.drawText(r.left() + grid->Margines(), r.top() + 4, r.width(), r.height(), Qt::AlignLeft | Qt::AlignTop,
                       ToQKodWewn((NoweNazwy() ? "stare: " : "nowe: ") + NaKodWewn2(inna)));
            drawText = false;
            return;
        }
        c.drawText(r.adjusted(grid->Margines(), 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
        drawText = false;
    } else if (kol == kJednostka) {
        c.drawText(r.adjusted(grid->Margines(), 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
        drawText = false;
    }
}

// The column is worked out from the cursor position, and the outcomes are tried in order: edit the
// clicked field, else edit the record if the Popraw button is usable, else enter the record as the
// Wejdz button would.
void TCenMater::PodwojnyKlik() {
    const QPoint p = grid->mapFromGlobal(QCursor::pos());
    const int kol = grid->ColAt(p.x(), p.y());
    const bool pole = kol == kNazwa2 || kol == kSym || kol == kWsp || kol >= kDodatkowe ||
                      (kol == kDodIndeks && IndeX()) || ((kol == kDodIndeks || kol == kNazwa) && Naz2());
    // The sym column is cut from the index and has no field of its own, so a double click on it
    // edits the coefficient instead.
    if (pole) Popraw(kol == kSym ? kWsp : kol, true);
    else if (bPopraw->isVisible() && bPopraw->isEnabled()) Popraw();
    else bWejdz->PerformClick();
}

// ------------------------------------------------------------------------------ cells
std::string TCenMater::TekstKomorki(int kol) const {
    // Values come from the data set's current record, not from a row number, so the set must
    // already stand on the record whose cell is wanted.
    if (!Zbior()->Active() || Zbior()->IsEmpty()) return {};
    switch (kol) {
        case kIndeks: return Trim(PoleWidoku(*Zbior(), "INDE"));
        case kDodIndeks:
            return DodatkowyIndeks.empty() ? std::string() : Trim(PoleWidoku(*Zbior(), DodatkowyIndeks.c_str()));
        case kJednostka: {
            // A unit is shown only from the kPodgrupy mode up, and only for a record whose level
            // equals the level of the mode.
            if (Tryb() < TZbMater::kPodgrupy || Zbior()->Poziom() != Zbior()->PoziomTrybu()) return {};
            const std::string kod = Trim(PoleWidoku(*Zbior(), "SJM"));
            return kod.empty() ? std::string()
                               : NazwaJednostki(kod);  // unit names are in the internal letter code already
        }
        // With new names chosen this column reads NAZWA2, but once Naz2 gives NAZWA2 its own
        // column it goes back to NAZWA, so the two columns don't show the same text.
        case kNazwa: return NaKodWewn2(TrimRight(PoleWidoku(*Zbior(), NoweNazwy() && !Naz2() ? "NAZWA2" : "NAZWA")));
        case kNazwa2: return NaKodWewn2(TrimRight(PoleWidoku(*Zbior(), "NAZWA2")));
        case kCena1:
        case kCena2:
        case kCena3: {
            const int n = kol == kCena1 ? 1 : kol == kCena2 ? 2 : 3;
            std::string t = Zbior()->CenaTekst(n);
            // The test is on the formatted text, so only a price written exactly as 0,00 is
            // blanked.
            if (t == "0,00" && *UstawieniaMater().UkryjZeroweCeny) t.clear();
            return t;
        }
        case kSym:
            // The symbol is the first five characters of the trimmed index, shown only beside a
            // coefficient, so records without one leave both columns empty.
            return Zbior()->WspolczynnikTekst().empty() ? std::string()
                                                        : Trim(PoleWidoku(*Zbior(), "INDE")).substr(0, 5);
        case kWsp: return Zbior()->WspolczynnikTekst();
        default: {
            // Column numbers not handled above are taken as extra columns counted from kDodatkowe;
            // one outside the field list gives an empty cell.
            const int i = kol - kDodatkowe;
            if (i < 0 || i >= Zbior()->LiczbaPolDodatkowych()) return {};
            TField& f = Zbior()->PoleDodatkowe(i);
            return f.IsNull() ? std::string() : TrimRight(f.DisplayText());
        }
    }
}

// ------------------------------------------------------------------------------ layout
void TCenMater::UlozKolumny(bool dopasuj) {
    // Width 0 is how a column gets hidden here, so this method decides visibility as well as size.
    // With dopasuj the window width is refitted too, but only in the article modes.
    if (!grid) return;
    const int m = Tryb();
    const bool n2 = Naz2();
    grid->SetColWidths(kIndeks, SzerokoscIndeksu());
    // At service level 2 an unused extra index keeps a 6-pixel strip, which leaves a heading to
    // right-click for choosing one; with an index chosen it widens to 75.
    grid->SetColWidths(kDodIndeks, PoziomSerwisowy < 2 ? 0 : DodatkowyIndeks.empty() ? 6 : 75);
    grid->SetColWidths(kSym, Wsp() ? 45 : 0);
    grid->SetColWidths(kWsp, Wsp() ? 45 : 0);
    grid->SetColWidths(kNazwa2, n2 ? 570 : 0);
    const bool artykuly = m > TZbMater::kPodgrupy;
    grid->SetColWidths(kJednostka, artykuly || m == TZbMater::kPodgrupy ? 80 : 0);
    grid->SetColWidths(kCena1, artykuly && !n2 ? 70 : 0);
    grid->SetColWidths(kCena2, artykuly && !n2 ? 70 : 0);
    grid->SetColWidths(kCena3, artykuly ? (n2 ? 60 : 70) : 0);
    // The flag matters because grid columns from kDodatkowe on exist only after
    // ZbudujKolumnyDodatkowe has run.
    for (int i = 0; i < Zbior()->LiczbaPolDodatkowych() && kolumnyDodatkowe_; ++i) {
        TField& f = Zbior()->PoleDodatkowe(i);
        const bool widoczna = PoziomSerwisowy == 2 && f.Visible;
        // Width follows the field size with a floor of 20 pixels: size 10 gives 76, while size 1
        // would give 13 and becomes 20.
        grid->SetColWidths(kDodatkowe + i, widoczna ? std::max(20, f.Size() * 7 + 6) : 0);
    }
    if (dopasuj && artykuly) {
        // The name column gets a fixed 290 first so that the sum below measures the wanted window
        // width; the real name width is worked out afterwards from the room left.
        grid->SetColWidths(kNazwa, 290);
        const int calosc =
            grid->ColumnsWidth() + grid->verticalScrollBar()->sizeHint().width() + (width() - grid->width()) + 4;
        if (!n2) {
            // The maximum is raised before the resize, otherwise the old limit could hold the
            // window back.
            SetMaxWidth(std::max(width(), calosc));
            if (!Maximized()) resize(std::min(calosc, std::max(width(), calosc)), height());
        } else {
            SetMaxWidth(0);
        }
    }
    // What remains after the other columns goes to the names. One extra pixel is taken per column,
    // hidden ones included.
    int wolne = grid->viewport()->width() - 1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c != kNazwa && c != kNazwa2) wolne -= grid->ColWidths(c) + 1;
    wolne -= 2;
    if (n2) {
        // The first name gets 40 percent, between 150 and 290 pixels, and the second the rest.
        // With 600 free that is 240 and 359; with 1000 it is 290 and 709. With 300 both stop at
        // 150, so the columns can exceed the room.
        const int w3 = std::max(150, std::min(wolne * 4 / 10, 290));
        grid->SetColWidths(kNazwa, w3);
        grid->SetColWidths(kNazwa2, std::max(150, wolne - w3 - 1));
    } else {
        grid->SetColWidths(kNazwa, std::max(150, wolne));
    }
    gridhdr->update();
    // The open editor sits over a cell, so it is placed again only once the widths are final.
    if (Edycja()) PolozEdytor();
    // Mode-dependent placement of the boxes at the top.
    pTrybNazwy->setVisible(!n2);
    pTrybNazwy->move(8, 3);
    pSerwis->move(8, 2);
    if (QWidget* tryb = rbAktual->parentWidget()) tryb->move(pGora->width() - tryb->width() - 4, 3);
    // Both boxes occupy the same corner, so the name switch gives way whenever the service box is
    // visible.
    if (pSerwis->isVisible()) pTrybNazwy->hide();
}

// ------------------------------------------------------------------------------ modes
void TCenMater::PoZmianieTrybu() {
    const int m = Tryb();
    {
        // Signals are blocked so that moving the tab to match the mode doesn't come back as a tab
        // change made by the user.
        QSignalBlocker blok(tabs);
        // Modes above 3 share the fourth tab.
        tabs->setCurrentIndex(std::min(m, 3));
    }
    gridhdr->SetSelected(m == TZbMater::kIndeksWszystko ? 1 : m == TZbMater::kNazwa ? 3 : 0);
    // Ordered by the old names, the old names are shown; the preference comes back with the index.
    const bool pref = *UstawieniaMater().MaterNoweNazwy;
    if (m == TZbMater::kNazwa) rbStare->setChecked(true);
    else rbNowe->setChecked(pref), rbStare->setChecked(!pref);
    // Price entry ends on leaving the article modes, except at service level 2 with the
    // coefficient or index option on.
    if (wpisCen_ && m <= TZbMater::kPodgrupy && !(PoziomSerwisowy == 2 && (Wsp() || IndeX()))) UstawWpisCen(false);
    UlozKolumny(false);
    PoZmianieTrybuKoniec();
}

// The preference is stored first because PoZmianieTrybu reads it back to set the radio buttons.
// Choosing new names while ordered by name also leaves that order, since it belongs to the old
// names.
void TCenMater::UstawNoweNazwy(bool nowe) {
    *UstawieniaMater().MaterNoweNazwy = nowe;
    rbNowe->setChecked(nowe);
    rbStare->setChecked(!nowe);
    if (nowe && Tryb() == TZbMater::kNazwa) UstawTryb(TZbMater::kIndeks);
    else PoZmianieTrybu();
}

void TCenMater::bPorzClick() {
    AnulujEdycje();
    // The index is remembered before the switch, which may move the current record.
    const std::string inde = BiezacyIndeks();
    UstawTryb(Tryb() == TZbMater::kIndeks ? TZbMater::kNazwa : TZbMater::kIndeks);
    if (!inde.empty() && Zbior()->Active())
        Zbior()->FindKey({Tryb() == TZbMater::kNazwa ? AnsiUpperCase(PoleWidoku(*Zbior(), "NAZWA")) : inde});
}

void TCenMater::bWyborClick() {
    // The unit cell has its own pick list; other cells use the base class's choice.
    if (Edycja() && editor->ActiveField == kJednostka) {
        ListaJednostek();
        return;
    }
    TCenKatalog::bWyborClick();
}

// ------------------------------------------------------------------------------ price columns
void TCenMater::NaglowekKlik(int kol, bool prawy) {
    const int m = Tryb();
    // The click is consumed at any service level, but the list opens only at level 2.
    if (prawy && kol == kDodIndeks) {
        if (PoziomSerwisowy == 2) WybierzDodatkowyIndeks();
        return;
    }
    // The right clicks of column 0 are taken and do nothing.
    if (prawy && kol == kIndeks) return;
    // From here on the button no longer matters: a right click on the remaining columns acts like
    // a left one. An edit in progress is dropped before the mode or price level changes.
    AnulujEdycje();
    if (kol == kIndeks && m > TZbMater::kPodgrupy) UstawTryb(TZbMater::kIndeks);
    else if (kol == kDodIndeks && !DodatkowyIndeks.empty()) UstawTryb(TZbMater::kIndeksWszystko);
    else if (kol == kNazwa && m > TZbMater::kPodgrupy) UstawTryb(TZbMater::kNazwa);
    else if (kol == kCena1 || kol == kCena2 || kol == kCena3) WybierzPoziom(kol == kCena1 ? 1 : kol == kCena2 ? 2 : 3);
    else if (kol >= kDodatkowe && PoziomSerwisowy == 2) {
        // Extra columns are recognised by heading, which ZbudujKolumnyDodatkowe writes in lower
        // case, so the comparisons must stay in lower case too.
        const std::string h = gridhdr->Columns()[static_cast<std::size_t>(kol)];
        if (h == "w2") {
            Plus = Plus.empty() ? "+" : "";
            gridhdr->update();
        } else if (h == "w1" || h == "w0") {
            AktualizujZnaczniki();
        }
    }
}

// ------------------------------------------------------------------------------ service levels
void TCenMater::UstawPoziomSerwisowy(int poziom) {
    AnulujEdycje();
    if (poziom == 2) TCustomLurEdit::DoBeep();
    // The level must be set before the rebuilding below, since ZbudujKolumnyDodatkowe and
    // UlozKolumny both read it.
    PoziomSerwisowy = poziom;
    PokazEtykieteSerwisowa(poziom,
                           "\r    * usuwa również ceny w otwartych cennikach !\r - obsługa dodatkowych kolumn ze "
                           "zbioru\r - poprawianie głównego indeksu\r"_cp);
    pSerwis->setVisible(poziom == 2);
    bLiczenie->setVisible(poziom == 2);
    if (poziom == 2) {
        if (!cbNAZ2->isChecked() && !cbINDE->isChecked()) {
            cbWSP->setChecked(true);
            // setChecked does not emit clicked, so the handler is called by hand to add the
            // coefficient and untick the box if that fails.
            cbWSPClick();
        }
        if (width() < 720 && !Maximized()) {
            SetMaxWidth(std::max(MaxWidth(), 720));
            resize(720, height());
        }
    } else {
        DodatkowyIndeks.clear();
        for (QCheckBox* c : {cbWSP, cbNAZ2, cbINDE}) c->setChecked(false);
    }
    // Columns are built before the layout, which needs them in the grid and reads their Visible
    // flags.
    ZbudujKolumnyDodatkowe();
    UlozKolumny(false);
    PokazPrzyciski();
    PokazHinty();
    grid->InvalidateGrid();
}

// The three option boxes exclude one another, but the other two are cleared only once the field
// has been added; on failure they keep their state. The layout is redone either way. A chosen
// extra index stays, unlike in cbNAZ2Click.
void TCenMater::cbWSPClick() {
    if (cbWSP->isChecked()) {
        if (!Zbior()->DodajWspolczynnik()) {
            PokazOkienko("Błąd"_cp, "Brak w zbiorze pola WSP_" + Zbior()->KwartalCennika() + " !", mbError, mbOk);
            cbWSP->setChecked(false);
        } else {
            cbNAZ2->setChecked(false);
            cbINDE->setChecked(false);
        }
    }
    UlozKolumny(true);
    PokazPrzyciski();
    PokazHinty();
}

void TCenMater::cbNAZ2Click() {
    if (cbNAZ2->isChecked()) {
        if (!Zbior()->DodajNazwe2()) {
            PokazOkienko("Błąd"_cp, "Brak w zbiorze pola NAZWA2 !", mbError, mbOk);
            cbNAZ2->setChecked(false);
        } else {
            cbWSP->setChecked(false);
            cbINDE->setChecked(false);
            DodatkowyIndeks.clear();
        }
    }
    UlozKolumny(true);
    PokazPrzyciski();
    PokazHinty();
}

void TCenMater::cbINDEClick() {
    if (cbINDE->isChecked()) {
        cbWSP->setChecked(false);
        cbNAZ2->setChecked(false);
        // Definitions are read only when none are loaded yet, so fields can be looked up by name
        // without adding them to the data set.
        if (!Zbior()->DefinicjeWczytane() && Zbior()->FieldDefs.empty()) Zbior()->WczytajDefinicje();
        auto jest = [this](const char* n) {
            for (const TDefinicjaPola& d : Zbior()->FieldDefs)
                if (AnsiSameText(d.Nazwa, n)) return true;
            return false;
        };
        // INDE_NEW wins when the catalogue has both.
        if (jest("INDE_NEW")) UstawDodatkowyIndeks("INDE_NEW");
        else if (jest("INDE_OLD")) UstawDodatkowyIndeks("INDE_OLD");
        else {
            // Adding the column would rewrite the service's catalogue.
            PokazOkienko("Informacja", TekstTylkoDoOdczytu(), mbInfo, mbOk);
            DodatkowyIndeks.clear();
            cbINDE->setChecked(false);
        }
    } else {
        DodatkowyIndeks.clear();
    }
    UlozKolumny(true);
    PokazPrzyciski();
    PokazHinty();
}

void TCenMater::WybierzDodatkowyIndeks() {
    wybind->PozWzgl = grid;
    wybind->PozycjaX = grid->ColWidths(kIndeks) + 1;
    wybind->PozycjaY = 0;
    wybind->Wybrany = DodatkowyIndeks;
    hb->SetTextCenter("Wybierz dodatkowy indeks");
    wybind->Execute();
    const std::string w = wybind->Wybrany;
    // An empty choice leaves the current index alone; switching the column off takes the BRAK
    // entry.
    if (!w.empty()) UstawDodatkowyIndeks(w);
    PokazHinty();
}

void TCenMater::UstawDodatkowyIndeks(const std::string& nazwa) {
    // List entries carry a description after the name, so only the part before the first space
    // counts: "INDE_OLD - ..." gives INDE_OLD. A bare name has no space and passes whole.
    std::string n = nazwa.substr(0, nazwa.find(' '));
    if (n == "BRAK") n.clear();
    if (!n.empty()) {
        if (!Zbior()->DefinicjeWczytane() && Zbior()->FieldDefs.empty()) Zbior()->WczytajDefinicje();
        // A field may be defined in the catalogue without being in the data set yet. Such a field
        // is accepted and added below; one found in neither place is reported and the column is
        // switched off.
        bool jest = Zbior()->FindField(n) != nullptr;
        for (const TDefinicjaPola& d : Zbior()->FieldDefs) jest = jest || AnsiSameText(d.Nazwa, n);
        if (!jest) {
            PokazOkienko("Błąd"_cp, "Brak w zbiorze pola " + n + "!", mbError, mbOk);
            n.clear();
        } else if (!Zbior()->FindField(n)) {
            Zbior()->DodajPolaDodatkowe();
        }
    }
    DodatkowyIndeks = n;
    std::vector<std::string> h = gridhdr->Columns();
    h[kDodIndeks] = AnsiLowerCase(n);
    gridhdr->SetColumns(h);
    // The box stands only for INDE_OLD and INDE_NEW, so picking another index or none unticks it.
    if (cbINDE->isChecked() && n != "INDE_OLD" && n != "INDE_NEW") cbINDE->setChecked(false);
    UlozKolumny(true);
}

void TCenMater::ZbudujKolumnyDodatkowe() {
    // The columns are built once, on first reaching level 2. Later calls skip to the end and only
    // carry the menu's ticks into the fields and the saved setting.
    if (PoziomSerwisowy < 2 && !kolumnyDodatkowe_) return;
    if (!kolumnyDodatkowe_) {
        kolumnyDodatkowe_ = true;
        Zbior()->DodajPolaDodatkowe();
        // Headings, grid columns and menu actions are added in the same field order, because they
        // are later matched purely by position.
        std::vector<std::string> h = gridhdr->Columns();
        for (int i = 0; i < Zbior()->LiczbaPolDodatkowych(); ++i) {
            TField& f = Zbior()->PoleDodatkowe(i);
            grid->AddColumn({}, 0);
            h.push_back(AnsiLowerCase(f.FieldName()));
        }
        gridhdr->SetColumns(h);
        tsKolPopup = new QMenu(this);
        const std::string zapis = *UstawieniaMater().DodKolumnyMA;
        for (int i = 0; i < Zbior()->LiczbaPolDodatkowych(); ++i) {
            TField& f = Zbior()->PoleDodatkowe(i);
            QAction* a = tsKolPopup->addAction(ToQ(f.FieldName()));
            a->setCheckable(true);
            // The leading space and trailing comma make the match exact: " W1," is not found
            // inside " W10,".
            a->setChecked(zapis.find(" " + f.FieldName() + ",") != std::string::npos);
            // A menu closes after a pick, so it is opened again to let several columns be ticked
            // in a row. Setting the initial ticks does not emit triggered.
            QObject::connect(a, &QAction::triggered, this, [this] {
                ZbudujKolumnyDodatkowe();
                UlozKolumny(true);
                PokazPopupKolumn();
            });
        }
    }
    // The menu's ticks decide which fields are visible, and the saved text is rebuilt from them on
    // each pass.
    std::string zapis;
    const QList<QAction*> akcje = tsKolPopup->actions();
    for (int i = 0; i < Zbior()->LiczbaPolDodatkowych() && i < akcje.size(); ++i) {
        TField& f = Zbior()->PoleDodatkowe(i);
        f.Visible = akcje[i]->isChecked();
        if (f.Visible) zapis += " " + f.FieldName() + ",";
    }
    *UstawieniaMater().DodKolumnyMA = zapis;
}

void TCenMater::PokazPopupKolumn() {
    ZbudujKolumnyDodatkowe();
    // The menu does not exist until service level 2 has been entered once.
    if (!tsKolPopup || !isVisible()) return;
    tsKolPopup->popup(bInneKol->mapToGlobal(QPoint(0, bInneKol->height())));
}

void TCenMater::AktualizujZnaczniki() {
    // The markers live in the service's catalogue, which this program does not rewrite.
    PokazOkienko("Informacja", TekstTylkoDoOdczytu(), mbInfo, mbOk);
}

}  // namespace lurax
