// The block price levels window.
#include "prices/qt/uCenPozBlok.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zb_net.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "prices/qt/uCenStawkiBaza.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace lurax {

namespace {

// A TColor holds blue, green and red from the high byte down, so this is blue 80, green 80 and red
// 0 in hex.
constexpr TColor kTeal = 0x808000;
// Data set fields by grid column. The empty name at 6 is the computed rate, and the table ends at
// 10, so TekstKomorki has to deal with the columns after that before it indexes here.
const char* const kPolaBloku[] = {"POZ", "NAZWA", "P_CR", "P_CS", "P_RO", "P_RO2", "", "P_MA", "P_SP", "P_NA", "P_NA2"};

// The pattern must take exactly one double. The comma replaces the point in the number before
// reszta is added, so that text stays untouched: "%5.1f%% " with 12.5 and "od R+S" gives " 12,5%
// od R+S".
std::string Proc(const char* wzor, Extended x, const std::string& reszta = {}) {
    char b[64];
    std::snprintf(b, sizeof b, wzor, static_cast<double>(x));
    std::string s = b;
    for (char& c : s)
        if (c == '.') c = ',';
    return s + reszta;
}

}  // namespace

TCenPozBlok::TCenPozBlok()
    : zPozBlok(std::make_unique<TZbBlok>()),
      zbiorRO(std::make_unique<TZbCenRO>()),
      zbiorNA(std::make_unique<TZbCenNA>()) {}

TCenPozBlok::~TCenPozBlok() {
    ZakonczWybor();
    QObject::disconnect(focusConn_);
    // The scroll callback and the focus connection both lead back into this window, so they are
    // cut before the sets are closed.
    zPozBlok->AfterScroll = nullptr;
    for (TDataSet* z : std::initializer_list<TDataSet*>{zPozBlok.get(), zbiorRO.get(), zbiorNA.get()}) {
        // An exception must not leave a destructor, and a separate try for each set lets the
        // remaining ones close after one has failed.
        try {
            z->Close();
        } catch (...) {}
    }
}

void TCenPozBlok::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,Main"; }

// Builds the controls and ties the keys to them; the block levels are opened later, in FormInit.
// The grid has to exist before the keys are registered for it.
void TCenPozBlok::FormCreate() {
    SetCaption("Poziomy Blokowe");
    SetMinWidth(796);
    SetMaxWidth(796);
    SetMinHeight(250);
    CenterWindow(796, 450);
    auto* p = PanelPrzyciskow(pFrame, 796);
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, const std::string& hint, std::function<void()> klik) {
        TLurBtn* b = PrzyciskKatalogu(p, opis, typ, std::move(klik));
        b->setToolTip(ToQ(hint));
        return b;
    };
    bTrad = przycisk("Trad", sbT, "T - Poziomy tradycyjne (ofertowe)", [this] { UstawTyp('T'); });
    bInw = przycisk("Inw", sbI, "I - Poziomy inwestorskie", [this] { UstawTyp('I'); });
    // Restoring the standard block levels has no action of its own: its button and F5 stay hidden.
    bKopiuj = przycisk("Kopiuj Pozblok", sbF5, "Przywrócenie standardowych poziomów blokowych"_cp, [] {});
    bKopiuj->hide();
    bPopraw = przycisk("Popraw", sbEnter, "Enter - Poprawianie pozycji", [this] { bPoprawClick(); });
    bDodaj = przycisk("Dodaj", sbF7, "F7 - Dopisanie nowej pozycji", [this] { bDodajClick(); });
    bUsun = przycisk("Usuń"_cp, sbF8, "F8 - Usunięcie wybranej pozycji"_cp, [this] { bUsunClick(); });
    bNarzuty = przycisk("Narzuty", sbF11, "F11 - Powrót do okna \"Narzuty kosztów\""_cp,
                        [this] { PrzejdzDoOkna("TCenNarzuty", this); });
    ZbudujSiatke();
    ZbudujEdytor();
    QWidget* g = grid;
    klawisze_.Siatki({g});
    // Keys are bound to buttons, not to handlers. Qt reports the main Enter and the one on the
    // numeric pad as different keys, hence two entries for bPopraw.
    const std::pair<int, TLurBtn*> k[] = {{Qt::Key_Return, bPopraw}, {Qt::Key_Enter, bPopraw}, {Qt::Key_F7, bDodaj},
                                          {Qt::Key_F8, bUsun},       {Qt::Key_T, bTrad},       {Qt::Key_I, bInw},
                                          {Qt::Key_F11, bNarzuty}};
    for (const auto& [key, btn] : k) klawisze_.Dodaj(key, {g}, btn);
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { close(); });
    if (pCapIkona) pCapIkona->setToolTip("BL");
    UstawKolory("Cenniki", kIkonaCennikow);
    gridhdr->hide();
    // Focus that comes in from outside the window, with no row being edited, makes the blocks be
    // read and computed again, so changes made in another window show up. Focus moving inside the
    // window just updates the buttons. While the window is opening, nothing is done.
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || !isAncestorOf(now) || wOtwarciu_) return;
        if ((!old || !isAncestorOf(old)) && !Edycja()) {
            TBusyCursorScope busy;
            zPozBlok->Refresh();
            LiczWszystkie();
        }
        PokazPrzyciski();
    });
}

void TCenPozBlok::ZbudujSiatke() {
    auto* p = new TPanelEx(pFrame);
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    gridhdr = new TGridHeader(p);
    gridhdr->resize(796, 34);
    gridhdr->setFont(VclFont("Courier New", 11, fsBold));
    SetAlign(gridhdr, alTop);
    grid = new TLurDBGrid(p);
    grid->setObjectName("grid");
    grid->setFont(VclFont("Courier New", 12));
    SetAlign(grid, alClient);
    // Fifteen widths, matched by index with the fifteen header titles below and with the cases in
    // TekstKomorki.
    const int szer[] = {20, 165, 55, 55, 37, 20, 55, 55, 55, 37, 20, 40, 40, 40, 12};
    for (int i = 0; i < 15; ++i)
        grid->AddColumn({}, szer[i], i == kStawka || (i >= kKz && i <= kZ) ? taRightJustify : taLeftJustify);
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns({"_Poziom blokowy|TRADYCYJNY (OFERTOWY)", "", "Cennik|Robót"_cp, "Cennik|Scalony",
                         "__Robocizna|  Poz   Stawka", "", "", "Mater", "Sprzęt"_cp,
                         "____Narzuty kosztów|   Poz    Kz    Ko    Z   "_cp, "", "", "", "", " "});
    DodajSiatke(gridhdr, grid);
    grid->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int kol, TGridDrawState st, TAlignment&,
                              std::string& text, bool& drawText) {
        // The narrow level columns take four characters of the grid's own font, also when selected.
        QFont f = grid->font();
        f.setBold(st & gdSelected);
        c.setFont(f);
        text = TekstKomorki(kol);
        // The rate and the three overhead figures come from Bufor, not from the block's own row;
        // they are set apart by colour, light grey in the selected row.
        if (kol == kStawka || (kol >= kKz && kol <= kZ)) c.setPen(ToQColor(st & gdSelected ? 0xC0C0C0 : kTeal));
        // The name is in the internal letter code and needs its own conversion, so it is drawn
        // here, and drawText = false keeps the grid from drawing it a second time.
        if (kol == kNazwa) {
            c.drawText(r.adjusted(grid->Margines(), 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQKodWewn(text));
            drawText = false;
        }
    };
    grid->OnDblClick = [this](QObject*) { bPopraw->PerformClick(); };
    btnSzczegoly = new QPushButton("...", p);
    btnSzczegoly->setObjectName("btnSzczegoly");
    btnSzczegoly->setToolTip(ToQ("Wyświetlenie szczegółów"_cp));
    // Clicking the button leaves the focus in the grid. The details panel below is the opposite:
    // it must be able to take focus, because eventFilter closes it on a key, a click or the loss
    // of focus.
    btnSzczegoly->setFocusPolicy(Qt::NoFocus);
    btnSzczegoly->resize(14, 16);
    btnSzczegoly->hide();
    QObject::connect(btnSzczegoly, &QPushButton::clicked, this, [this] { PokazSzczegoly(); });
    pSzczegoly = new QLabel(p);
    pSzczegoly->setObjectName("pSzczegoly");
    pSzczegoly->setFont(VclFont("MS Sans Serif", 11));
    pSzczegoly->setAutoFillBackground(true);
    pSzczegoly->setFrameShape(QFrame::Box);
    pSzczegoly->setFocusPolicy(Qt::StrongFocus);
    pSzczegoly->installEventFilter(this);
    pSzczegoly->hide();
    wpc = new TWybPozCen(this);
}

void TCenPozBlok::ZbudujEdytor() {
    editor = new TLurGridEdit(grid->parentWidget());
    editor->setObjectName("editor");
    editor->SetGrid(grid);
    // The level's name comes from the grid in the internal letter code and goes back from it.
    editor->PolaKoduWewn = {kNazwa};
    editor->hide();
    editor->OnAccept = [this](QObject*) { Zapisz(); };
    editor->OnCancel = [this](QObject*) {
        // Hiding waits for the event loop, after the cancelling has run its course. By then
        // editing may have started again, which is why Editing() is asked first.
        QTimer::singleShot(0, this, [this] {
            if (!editor->Editing()) editor->hide();
            PokazPrzyciski();
        });
    };
    editor->OnFieldEnter = [this](QObject*) { PokazPrzyciski(); };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        const int f = editor->ActiveField;
        // F4 works in the fields that hold a level or group code. The computed rate lies between
        // the two ranges and is left out. WybierzDoPola relies on this check, as its map knows
        // just these fields.
        if (key == Qt::Key_F4 && !(shift & ssShift) && ((f >= kCR && f <= kRO2) || (f >= kMA && f <= kNA2))) {
            key = 0;
            OtworzPoKlawiszu(this, [this] { WybierzDoPola(); });
        }
    };
    editor->OnExit = [this](QObject*) {
        // Leaving the editor drops the row, but the level list opened by F4 also takes the focus
        // away, and a row must survive that, as it must while the window is blocked.
        if (Blocked() || wpc->Running()) return;
        editor->NextField = -1;
        editor->Cancel();
    };
}

void TCenPozBlok::FormInit() {
    // If the opening does not succeed, the grid gets no data set and wOtwarciu_ stays as it was,
    // so the focus handler and the details button remain inactive.
    if (!OtworzZbioryOkna(*this, [&] {
            TBusyCursorScope busy;
            hb->ShowInfoNow("Otwieranie zbiorów"_cp);
            zPozBlok->Open();
            hb->ShowInfoNow("Sprawdzanie poziomów cen..."_cp);
            // Reads the level lists of kinds 0 to 5; Szczegoly takes the names for kinds 2, 3 and
            // 4 from them.
            for (int r = 0; r < 6; ++r) {
                ListaPozCen(r) = TListaPozCen(static_cast<std::uint8_t>(r));
                ListaPozCen(r).Wczytaj(nullptr);
            }
        }))
        return;
    grid->SetDataSet(zPozBlok.get());
    zPozBlok->AfterScroll = [this](TDataSet&) { UlozPrzyciskSzczegolow(); };
    // Has to come before UstawTyp, which ends by placing the details button, and that stays hidden
    // while this flag is set.
    wOtwarciu_ = false;
    UstawTyp('T');
    gridhdr->show();
    UlozKolumny();
    // Done once more from the event loop, since the viewport's width may still change while the
    // window is being shown.
    QTimer::singleShot(0, this, [this] { UlozKolumny(); });
    grid->setFocus();
    PokazPrzyciski();
}

void TCenPozBlok::UlozKolumny() {
    // The name column takes the grid's free width.
    int wolne = grid->viewport()->width() - 1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c != kNazwa) wolne -= grid->ColWidths(c) + 1;
    // With the other columns as built, 541 pixels plus 14 dividing lines make 555. A viewport of
    // 780 then leaves 779 - 555 = 224, and the name gets 222. It does not go below 100.
    grid->SetColWidths(kNazwa, std::max(100, wolne - 2));
    gridhdr->update();
    UlozPrzyciskSzczegolow();
}

void TCenPozBlok::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before ZbudujSiatke has made the grid, as FormCreate sizes the window
    // first.
    if (grid) UlozKolumny();
}

// ------------------------------------------------------------------------------ family and entries
void TCenPozBlok::UstawTyp(char typ) {
    // The family must not change under an open editor: Zapisz writes the current typ_ into the
    // record.
    if (Edycja()) return;
    TBusyCursorScope busy;
    hb->ShowInfoNow("Wczytywanie danych...");
    typ_ = typ;
    bTrad->setDown(typ == 'T');
    bInw->setDown(typ == 'I');
    // The key of a block starts with its family letter, so one key part is enough to select the
    // family.
    zPozBlok->FiltrujKlucz({std::string(1, typ)});
    std::vector<std::string> k = gridhdr->Columns();
    k[0] = typ == 'T' ? "_Poziom blokowy|TRADYCYJNY (OFERTOWY)" : "_Poziom blokowy|INWESTORSKI";
    gridhdr->SetColumns(k);
    LiczWszystkie();
    hb->ShowInfoNow("");
    PokazPrzyciski();
}

std::string TCenPozBlok::Pole(const char* nazwa) const { return Trim(zPozBlok->FieldByName(nazwa).AsString()); }

// Family letter and level code in one string, for example "T" and "01" as "T01". An empty result
// means there is no current row, and the other methods use it as that test.
std::string TCenPozBlok::Klucz() const {
    if (!zPozBlok->Active() || zPozBlok->IsEmpty()) return {};
    return Pole("TYP") + Pole("POZ");
}

// Computes the current block and keeps the result in Bufor under its key. P_RO and P_NA choose the
// level to open, P_RO2 and P_NA2 the group inside it. A group that is not found, or a level that
// fails to open, leaves its optional empty, and the block is still passed on to LiczWpisBloku.
void TCenPozBlok::LiczWpis() {
    if (Klucz().empty()) return;
    std::optional<TGrupaRO> ro;
    std::optional<TGrupaNA> na;
    try {
        zbiorRO->SetCennik("RO" + Pole("P_RO"));
        // The set is opened on first use and after that just pointed at another level.
        if (!zbiorRO->Active()) zbiorRO->Open();
        if (zbiorRO->FindKey({Pole("P_RO2")}))
            ro = TGrupaRO{zbiorRO->FieldByName("SZ_A").AsFloat(), zbiorRO->FieldByName("SZ_B").AsFloat(),
                          zbiorRO->FieldByName("SZ_C").AsFloat(), zbiorRO->FieldByName("SZG_01").AsFloat()};
    } catch (...) {}
    try {
        zbiorNA->SetCennik("NA" + Pole("P_NA"));
        if (!zbiorNA->Active()) zbiorNA->Open();
        if (zbiorNA->FindKey({Pole("P_NA2")}))
            na = TGrupaNA{zbiorNA->FieldByName("GC_T").AsFloat(), zbiorNA->FieldByName("GC_KO").AsFloat(),
                          zbiorNA->FieldByName("GC_Z").AsFloat(),
                          static_cast<long long>(zbiorNA->FieldByName("OD_K").AsFloat()),
                          static_cast<long long>(zbiorNA->FieldByName("OD_Z").AsFloat())};
    } catch (...) {}
    LiczWpisBloku(Bufor.Wpis(Klucz()), typ_, ro, na);
}

void TCenPozBlok::LiczWszystkie() {
    if (!zPozBlok->Active()) return;
    // The walk below moves the current row, so its key is remembered. The family letter is one
    // character, which lets the key be split again: "T01" becomes "T" and "01".
    const std::string byl = Klucz();
    // Emptied first, so that results of blocks no longer in the list do not stay behind.
    Bufor.Wyczysc();
    for (zPozBlok->First(); !zPozBlok->Eof(); zPozBlok->Next()) LiczWpis();
    if (!byl.empty()) zPozBlok->FindKey({byl.substr(0, 1), byl.substr(1)});
    else zPozBlok->First();
    grid->InvalidateGrid();
}

std::string TCenPozBlok::TekstKomorki(int k) const {
    if (Klucz().empty()) return {};
    // Null when the block has not been computed; its figures are then blank.
    const TWpisBloku* w = Bufor.Znajdz(Klucz());
    switch (k) {
        case kNazwa: return NaKodWewn2(TrimRight(zPozBlok->FieldByName("NAZWA").AsString()));
        case kStawka: return w ? FixStr2(w->Stawka) : std::string();
        case kKz: return w ? FixStr1(w->Kz) : std::string();
        case kKo: return w ? FixStr1(w->Ko) : std::string();
        case kZ: return w ? FixStr1(w->Z) : std::string();
        // The last column has no data. Without this case the default would read past the end of
        // kPolaBloku.
        case 14: return {};
        default: return Pole(kPolaBloku[k]);
    }
}

// ------------------------------------------------------------------------------ details
std::string TCenPozBlok::Szczegoly() const {
    // zly tells which kind of price list is wrong here: 1 refuses a combined one, 2 refuses one
    // that is not, 0 skips the check. Problems come back as text in place of the name, so the
    // panel can always be filled.
    auto nazwa = [](int rodzaj, const std::string& s, int zly) {
        if (zly == 1 && CennikScalony(s)) return "Nieprawidłowy symbol poziomu: \""_cp + s + "\" !";
        if (zly == 2 && !CennikScalony(s)) return "Nieprawidłowy symbol poziomu: \""_cp + s + "\" !";
        const TPlikPozCen* p = ListaPozCen(rodzaj).Znajdz(s);
        return p ? TrimRight(p->Nazwa) : "Brak poziomu \"" + s + "\" !";
    };
    // Points the shared set at the given level and looks up the group. If the group is missing,
    // the level is shown without its two-letter prefix, so "ROAB" gives "AB"; an exception gives
    // the message about a missing level.
    auto grupa = [this](TZbCen& z, const std::string& poziom, const std::string& gc) {
        try {
            z.SetCennik(poziom);
            if (!z.Active()) z.Open();
            if (z.FindKey({gc})) return gc + " - " + TrimRight(z.FieldByName("NAZWA_GC").AsString());
            return poziom.substr(2);
        } catch (...) {
            return "Brak poziomu \"" + poziom + "\" !";
        }
    };
    std::string t = "Cennik robót:  "_cp + nazwa(2, "CR" + Pole("P_CR"), 1) + "\n";
    t += "Cennik scalony:  " + nazwa(2, "CR" + Pole("P_CS"), 2) + "\n";
    t += "Materiały:  "_cp + nazwa(3, "MA" + Pole("P_MA"), 0) + "\n";
    t += "Sprzęt:  "_cp + nazwa(4, "SP" + Pole("P_SP"), 0) + "\n";
    t += "Robocizna:  " + grupa(*zbiorRO, "RO" + Pole("P_RO"), Pole("P_RO2")) + "\n";
    t += " Narzuty kosztów : "_cp + grupa(*zbiorNA, "NA" + Pole("P_NA"), Pole("P_NA2")) + "\n";
    const TWpisBloku* w = Bufor.Znajdz(Klucz());
    t += "Koszty zakupu:  " + (w ? Proc("%5.1f%%", w->Kz) : std::string()) + "\n";
    t += "Koszty ogólne:  "_cp + (w ? Proc("%5.1f%% ", w->Ko, OpisOdCzego(w->OdKo, false)) : std::string()) + "\n";
    t += "Zysk:  " + (w ? Proc("%5.1f%% ", w->Z, OpisOdCzego(w->OdZ, false)) : std::string());
    return t;
}

void TCenPozBlok::PokazSzczegoly() {
    if (Klucz().empty() || Edycja()) return;
    pSzczegoly->setText(ToQ(Szczegoly()));
    const QRect r = grid->CurrentRowRect();
    const int w = 420, h = pSzczegoly->heightForWidth(w) + 10;
    int y = grid->y() + grid->BorderOffset() + r.bottom() + 2;
    // When the panel would run past the bottom it goes above the row, though not higher than the
    // top edge of the parent.
    if (y + h > grid->parentWidget()->height()) y = std::max(0, grid->y() + r.top() - h);
    pSzczegoly->setGeometry(grid->x() + 200, y, w, std::max(h, 150));
    pSzczegoly->show();
    pSzczegoly->raise();
    // Focus comes last, with the panel already visible, as losing it is one of the things that
    // close the panel.
    pSzczegoly->setFocus();
}

void TCenPozBlok::UlozPrzyciskSzczegolow() {
    // Runs after each scroll and each update of the buttons, so the small button follows the
    // current row and disappears when there is none or while one is edited.
    const bool widoczny = !wOtwarciu_ && !Klucz().empty() && !Edycja();
    btnSzczegoly->setVisible(widoczny);
    if (!widoczny) return;
    const QRect r = grid->CurrentRowRect();
    btnSzczegoly->move(grid->x() + grid->BorderOffset() + grid->ColumnsWidth() - 14,
                       grid->y() + grid->BorderOffset() + r.top());
    btnSzczegoly->raise();
}

bool TCenPozBlok::eventFilter(QObject* watched, QEvent* e) {
    if (watched == pSzczegoly &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusOut)) {
        // A FocusOut that arrives when the panel is already hidden does nothing.
        if (pSzczegoly->isVisible()) {
            pSzczegoly->hide();
            grid->setFocus();
        }
        // The key or click that closes the panel is used up and does not reach the label; a
        // FocusOut goes on to its normal handling.
        return e->type() != QEvent::FocusOut;
    }
    return TOknoKatalogu::eventFilter(watched, e);
}

// ------------------------------------------------------------------------------ editing
void TCenPozBlok::OtworzEdytor(bool nowy) {
    std::vector<std::string> w;
    // Read from the current row in both modes, so a new block starts with the texts of the block
    // it was opened on, or with blanks in an empty list.
    for (int k = 0; k < 15; ++k) w.push_back(TekstKomorki(k));
    const std::string poziom = "T M X aaaa";
    editor->SetOpisPol({std::string(nowy ? "T" : "N") + " M X 00", "T T 1 30", poziom, poziom, poziom, "T M X 99",
                        "N T", poziom, poziom, poziom, "T M X 99", "N T", "N T", "N T", "N T"});
    editor->SetNewRowMode(nowy);
    editor->SetWartosciPol(w);
    UlozEdytorWiersza(editor, *grid, nowy && !zPozBlok->IsEmpty());
    // Remembers the key under which Zapisz finds the old record; empty for a new row.
    pozEdytowany_ = nowy ? std::string() : Pole("POZ");
    editor->ActiveField = nowy ? kPoz : kNazwa;
    editor->NextField = -1;
    btnSzczegoly->hide();
    editor->show();
    editor->raise();
    editor->StartEdit();
    PokazPrzyciski();
}

void TCenPozBlok::WybierzDoPola() {
    if (!Edycja()) return;
    TBusyCursorScope busy;
    const int f = editor->ActiveField;
    const std::vector<std::string>& w = editor->WartosciPol();
    static const std::map<int, TTypWPC> typy = {{kCR, wpcCenRobStd}, {kCS, wpcCenRobScal}, {kRO, wpcRoboc},
                                                {kRO2, wpcRoboc2},   {kMA, wpcMater},      {kSP, wpcSprzet},
                                                {kNA, wpcNarzuty},   {kNA2, wpcNarzuty2}};
    // at() throws for a field without a list, so ActiveField has to be one of the eight above.
    wpc->Typ = typy.at(f);
    wpc->Zbior = nullptr;
    try {
        // The list of groups depends on the level in the neighbouring field, so the set is first
        // pointed at the level entered there, even if the row is not saved yet.
        if (f == kRO2) {
            zbiorRO->SetCennik("RO" + Trim(w[kRO]));
            wpc->Zbior = zbiorRO.get();
        } else if (f == kNA2) {
            zbiorNA->SetCennik("NA" + Trim(w[kNA]));
            wpc->Zbior = zbiorNA.get();
        }
        wpc->Items.clear();
        wpc->WczytajPoziomy();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    const bool grupa = f == kRO2 || f == kNA2;
    // Text still being typed is found in the field editor, not yet in the row's values.
    const std::string wpisany =
        TrimRight(editor->FieldEditor() ? editor->GetEditText() : w[static_cast<std::size_t>(f)]);
    wpc->Wybrany.clear();
    // Levels are listed with a two-letter prefix that the field does not show, so comparing starts
    // at position 2; groups are compared from the start. The size check keeps that position inside
    // the string. An empty field matches the first item long enough.
    for (const std::string& l : wpc->Items)
        if (l.size() > (grupa ? 0u : 2u) && l.compare(grupa ? 0 : 2, wpisany.size(), wpisany) == 0) {
            wpc->Wybrany = l;
            break;
        }
    int x = 0;
    for (int c = 0; c < f; ++c) x += grid->ColWidths(c) + 1;
    wpc->PozWzgl = grid->parentWidget();
    wpc->PozycjaX = x;
    wpc->PozycjaY = editor->y() + editor->height();
    wpc->Szerokosc = grid->ColWidths(f);
    wpc->Kierunek = f >= kMA ? wLewo : wPrawo;
    // A negative result ends the choice with the field unchanged.
    if (wpc->Execute() < 0) return;
    const std::string l = wpc->Wybrany;
    // A group gives its first two characters, a level up to four after the prefix: "05 - abc"
    // gives "05" and "ROABCD" gives "ABCD".
    const std::string kod =
        grupa ? l.substr(0, std::min<std::size_t>(2, l.size())) : (l.size() > 2 ? l.substr(2, 4) : std::string());
    editor->StartEdit();
    editor->SetEditText(Trim(kod));
    // The posted Enter makes the editor take the chosen code as if it had been typed and
    // confirmed.
    PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
}

void TCenPozBlok::Zapisz() {
    const bool nowy = editor->NewRowMode();
    // A copy, because the code is needed again after the write, when the row is looked up.
    const std::vector<std::string> w = editor->WartosciPol();
    TRekordWlasny r{{"TYP", std::string(1, typ_)}};
    // Just the ten stored fields are written. The rate and the three overhead figures are left
    // out, being computed from the chosen groups.
    for (int k : {kPoz, kNazwa, kCR, kCS, kRO, kRO2, kMA, kSP, kNA, kNA2})
        r[kPolaBloku[k]] =
            k == kNazwa ? ZKoduWewn2(TrimRight(w[static_cast<std::size_t>(k)])) : Trim(w[static_cast<std::size_t>(k)]);
    try {
        TBusyCursorScope busy;
        // Having no store raises the same exception as a store that refuses the write, so both end
        // in one message and leave before anything is read again.
        if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
        const TRekordWlasny stary{{"TYP", std::string(1, typ_)}, {"POZ", pozEdytowany_}};
        // A null old record means a new block; otherwise the old one is identified by family and
        // code.
        MagazynWlasny()->Zapisz("BLOK", nowy ? nullptr : &stary, r, &ZrodloZapytan());
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
        return;
    }
    Przeczytaj(Trim(w[kPoz]));
    // Przeczytaj has moved to the saved row, so computing that one entry is enough; the other
    // results in Bufor are still valid.
    LiczWpis();
    // After the editor has closed the row; an added level goes on to the next new one, which
    // takes what is typed meanwhile.
    OtworzPoKlawiszu(this, [this, nowy] {
        grid->setFocus();
        if (nowy) bDodajClick();
        else zPozBlok->Next();
        PokazPrzyciski();
    });
}

void TCenPozBlok::bUsunClick() {
    if (Edycja() || Klucz().empty()) return;
    if (!PotwierdzUsuniecie(*grid, "Czy na pewno chcesz usunąć tę pozycję ?"_cp)) return;
    try {
        if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
        const TRekordWlasny r{{"TYP", Pole("TYP")}, {"POZ", Pole("POZ")}};
        // The user's blocks start as a copy of the service's: a deletion makes that copy first.
        if (MagazynWlasny()->Zasieg("BLOK") == TZasiegWlasny::Brak) {
            // The row is saved with its own key as the old record and its own values as the new
            // ones, so this step changes no data of the block itself.
            TRekordWlasny caly = r;
            for (const char* p : {"NAZWA", "P_RO", "P_RO2", "P_CR", "P_CS", "P_MA", "P_SP", "P_NA", "P_NA2"})
                caly[p] = TrimRight(zPozBlok->FieldByName(p).AsString());
            MagazynWlasny()->Zapisz("BLOK", &r, caly, &ZrodloZapytan());
        }
        MagazynWlasny()->Usun("BLOK", r);
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
    }
    // The rows in memory still include the deleted one, so its code can be read here. Pole returns
    // a string of its own, which outlives the closing of the set. After a refusal the same call
    // returns to the row that stayed.
    Przeczytaj(Pole("POZ"));
    PokazPrzyciski();
}

void TCenPozBlok::Przeczytaj(const std::string& poz) {
    // The store was written beside the data set: it reads the family's rows again.
    TBusyCursorScope busy;
    zPozBlok->Close();
    zPozBlok->Open();
    // The filter is set again after reopening and before the search, so the list stays within the
    // current family.
    zPozBlok->FiltrujKlucz({std::string(1, typ_)});
    if (!poz.empty()) zPozBlok->FindKey({std::string(1, typ_), poz});
}

// ------------------------------------------------------------------------------ keys, buttons
void TCenPozBlok::PokazPrzyciski() {
    // The buttons work when the grid has the focus, no row is edited and the window is not
    // blocked. A window not yet shown counts as active.
    const bool aktywne = (Active() || !isVisible()) && !Blocked() && grid->hasFocus() && !Edycja();
    for (TLurBtn* b : {bTrad, bInw, bPopraw, bDodaj, bUsun}) b->setEnabled(aktywne);
    bNarzuty->setEnabled(aktywne && WindowFactory().Jest("TCenNarzuty"));
    bKopiuj->setEnabled(false);
    // The key buttons share the strip.
    QWidget* rzad = bTrad->parentWidget();
    TLurBtn* const kolejne[] = {bTrad, bInw, bPopraw, bDodaj, bUsun, bNarzuty};
    // Six equal shares, at least 40 pixels each: a strip 796 wide gives 792 / 6 = 132.
    const int szer = std::max(40, (rzad->width() - 4) / 6);
    int x = 2;
    for (TLurBtn* b : kolejne) {
        b->setGeometry(x, 2, szer, rzad->height() - 4);
        x += szer;
    }
    hb->SetTextCancel(Edycja() ? "Anuluj" : "Zamknij");
    if (Edycja()) {
        static const std::map<int, std::string> h = {{kPoz, "Podaj 2-cyfrowy kod poziomu blokowego"},
                                                     {kNazwa, "Podaj nazwę poziomu blokowego"_cp},
                                                     {kCR, "Podaj symbol poziomu cennika robót  (F4 - Wybór)"_cp},
                                                     {kCS, "Podaj symbol poziomu cennika scalonego  (F4 - Wybór)"_cp},
                                                     {kRO, "Podaj symbol poziomu stawek robocizny  (F4 - Wybór)"_cp},
                                                     {kMA, "Podaj symbol poziomu cen materiałów  (F4 - Wybór)"_cp},
                                                     {kSP, "Podaj symbol poziomu cen sprzętu  (F4 - Wybór)"_cp},
                                                     {kNA, "Podaj symbol poziomu narzutów kosztów  (F4 - Wybór)"_cp}};
        // The group fields kRO2 and kNA2 have no text in the map; for them the hint is not
        // touched.
        if (auto it = h.find(editor->ActiveField); it != h.end()) hb->ShowInfo(it->second);
    } else if (aktywne) {
        // The main key and the way over to the other family.
        hb->SetTextCenter("Enter - Poprawianie pozycji     "_cp +
                          (typ_ == 'T' ? "I - Poziomy inwestorskie" : "T - Poziomy tradycyjne (ofertowe)"));
    }
    UlozPrzyciskSzczegolow();
}

void TCenPozBlok::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (grid && !wOtwarciu_ && Active()) {
        // The focus returns to the grid before the buttons are updated, as PokazPrzyciski enables
        // them by it. An open editor or details panel keeps the focus.
        if (!Edycja() && !pSzczegoly->isVisible() && !grid->hasFocus()) grid->setFocus();
        PokazPrzyciski();
    }
}

}  // namespace lurax
