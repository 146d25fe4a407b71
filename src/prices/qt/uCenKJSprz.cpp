// The one-off equipment costs window.
#include "prices/qt/uCenKJSprz.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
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
#include <QTimer>

namespace lurax {

namespace {
// VCL colours are stored as blue, green, red, so 0xCC0000 is a blue; read as RGB it would be red.
constexpr TColor kNiebieskiCC = 0xCC0000;
// Cost fields in the order of the grid columns from kMont on. TekstKomorki and Zapisz index the
// table with column minus kMont, so kTra1 (4) gives entry 2, "TRA1". Reordering the enum, the grid
// columns or this table alone would show and save costs under the wrong heading.
const char* const kPola[4] = {"MONT", "ZALA", "TRA1", "TRA2"};
}  // namespace

TCenKJSprz::TCenKJSprz() : zbSprzet(std::make_unique<TZbSprzet>()) {}

// The focus connection and the data set's handlers capture this window, so they go before Close,
// which could otherwise call into a window being torn down. Qt would drop the connection by itself
// only in the QObject base destructor, after zbSprzet is gone. An exception from Close is
// swallowed because one leaving a destructor ends the program.
TCenKJSprz::~TCenKJSprz() {
    ZakonczWybor();
    QObject::disconnect(focusConn_);
    zbSprzet->AfterScroll = nullptr;
    zbSprzet->OnZmianaCennika = nullptr;
    try {
        zbSprzet->Close();
    } catch (...) {}
}

// The editor's visibility is the edit flag; there is no separate one. The null test covers calls
// made before ZbudujEdytor has created it.
bool TCenKJSprz::Edycja() const { return editor && editor->isVisible(); }

// The order of the builders matters: the editor takes its parent from the grid, and the key table
// copies the grid and button pointers, so both must exist by then. UstawPoziom needs the label and
// the grid and therefore comes after them.
void TCenKJSprz::FormCreate() {
    SetCaption("SPRZĘT - Koszty jednorazowe"_cp);
    SetMinWidth(720);
    SetMaxWidth(720);
    SetMinHeight(260);
    CenterWindow(720, 400);
    ZbudujPrzyciski();
    lblPoziom = new QLabel(pFrame);
    lblPoziom->setObjectName("lblPoziom");
    lblPoziom->setFont(VclFont("MS Sans Serif", 11, fsBold));
    lblPoziom->resize(700, 20);
    lblPoziom->setCursor(Qt::PointingHandCursor);
    SetAlign(lblPoziom, alTop);
    lblPoziom->installEventFilter(this);
    ZbudujSiatke();
    ZbudujEdytor();
    ZbudujKlawisze();
    if (pCapIkona) pCapIkona->setToolTip("SJ");
    // The list of levels is replaced and loaded before UstawPoziom looks the remembered symbol up
    // in it; with a stale list a known level could be taken for an unknown one.
    ListaPozCen(5) = TListaPozCen(5);
    ListaPozCen(5).Wczytaj(nullptr);
    UstawPoziom(*UstawieniaSprzet().PozCenSJ);
    // UstawPoziom clears this flag when it runs on a window not yet visible, so it is set again
    // after the remembered level is applied. An opener that sets a level before showing the window
    // clears it once more, and that choice is then not written to the settings.
    ZapamietujPoziomy = true;
    UstawKolory("Cenniki", kIkonaCennikow);
    // The heading stays hidden until FormInit has opened the data set.
    gridhdr->hide();
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || !isAncestorOf(now)) return;
        // Data and levels are reloaded only when focus comes in from outside the window, since
        // another window may have changed them. Moves between this window's own controls go
        // straight to the button update.
        if ((!old || !isAncestorOf(old)) && !wOtwarciu_) {
            // Refresh is limited to browse state so that a correction in progress is not
            // disturbed.
            if (zbSprzet->Active() && zbSprzet->State() == TDataSetState::dsBrowse) zbSprzet->Refresh();
            ListaPozCen(5) = TListaPozCen(5);
            ListaPozCen(5).Wczytaj(nullptr);
        }
        if (!wOtwarciu_) PokazPrzyciski();
    });
}

void TCenKJSprz::ZbudujPrzyciski() {
    auto szukaj = [this] {
        if (Edycja()) editor->Cancel();
        Otworz("TCenSzukaj", "SJ");
    };
    auto porzadek = [this] {
        if (Edycja()) editor->Cancel();
        // The index is read before the order changes, as the cursor may stand elsewhere
        // afterwards; ZnajdzSprzet then goes back to the same unit. With an empty index the search
        // is skipped.
        const std::string inde = TekstKomorki(kIndeks);
        zbSprzet->UstawIndeks(zbSprzet->Tryb() == TZbSprzet::kIndeks ? TZbSprzet::kNazwa : TZbSprzet::kIndeks);
        if (!inde.empty()) zbSprzet->ZnajdzSprzet(inde);
        PokazPrzyciski();
    };
    auto sprzet = [this] {
        const TKlasaOkna* k = WindowFactory().Klasa("TCenSprzet");
        if (!k) return;
        const TZadanieOkna z({}, TekstKomorki(kIndeks));
        IChildHost* host = ChildHost();
        // An open equipment window that accepts the request is reused and brought forward; a new
        // one is created only when the loop finds none. A class without Przyjmuje accepts the
        // request in whichever of its windows comes first.
        for (int i = 0; host && i < host->GetChildCount(); ++i) {
            TLurForm* f = host->GetChild(i);
            if (!k->JestKlasy(f) || (k->Przyjmuje && !k->Przyjmuje(f, z))) continue;
            if (k->Wykonaj) k->Wykonaj(f, z);
            host->ActivateChild(f);
            return;
        }
        k->Utworz(z);
    };
    auto przerzut = [this] {
        if (!TrybWyboru) return;
        // A unit is handed back to the opener; on a row that is not a unit the button just moves
        // one row down.
        if (zbSprzet->JestSprzetem()) Wybierz(TekstKomorki(kIndeks));
        else zbSprzet->Next();
    };
    PasekPrzyciskow(pFrame, 720,
                    {{&bAktPoz, "Akt.Poz", sbF3, "", [this] { Otworz("TCenPoziomy", "5"); }},
                     {&bSzukaj, "Szukaj", sbF5, "", szukaj},
                     {&bPorzadek, "Porządek"_cp, sbF6, "", porzadek},
                     {&bWybPoz, "Wyb.Poz.", sbF9, "", [this] { WybierzPoziom(false); }},
                     {&bSprzet, "Sprzęt"_cp, sbS, "", sprzet},
                     {&bPopraw, "Popraw", sbEnter, "", [this] { Popraw(); }},
                     {&bPrzerzut, "Przerzut", sbF11, "", przerzut}});
}

void TCenKJSprz::ZbudujKlawisze() {
    QWidget* g = grid;
    klawisze_.Siatki({g});
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
    // bound to the same button.
    const std::pair<int, TLurBtn*> k[] = {{Qt::Key_F3, bAktPoz},     {Qt::Key_F5, bSzukaj},    {Qt::Key_F6, bPorzadek},
                                          {Qt::Key_F9, bWybPoz},     {Qt::Key_F11, bPrzerzut}, {Qt::Key_S, bSprzet},
                                          {Qt::Key_Return, bPopraw}, {Qt::Key_Enter, bPopraw}};
    for (const auto& [key, btn] : k) klawisze_.Dodaj(key, {g}, btn);
    klawisze_.Dodaj(Qt::Key_Down, {g}, [this] { zbSprzet->NastepnySprzet(); });
    klawisze_.Dodaj(Qt::Key_Up, {g}, [this] { zbSprzet->PoprzedniSprzet(); });
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { close(); });
}

void TCenKJSprz::ZbudujSiatke() {
    auto* p = new TPanelEx(pFrame);
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    gridhdr = new TGridHeader(p);
    gridhdr->resize(720, 34);
    SetAlign(gridhdr, alTop);
    grid = new TLurDBGrid(p);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    // Starting widths. The 300 for the name is provisional, because UlozKolumny recalculates that
    // column from the free space.
    const int szer[] = {50, 300, 80, 80, 80, 80};
    for (int i = 0; i < 6; ++i) grid->AddColumn({}, szer[i], i >= kMont ? taRightJustify : taLeftJustify);
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns(
        {"Indeks", "Nazwa", "Montaż"_cp, "Załadunek"_cp, "Transport|do 10 km", "Transp. za|nast. 5 km"});
    DodajSiatke(gridhdr, grid);
    // The index and name headings change the sort order, while a click on a cost heading opens the
    // level chooser over the cost columns.
    gridhdr->OnClick = [this](QObject*, int kol) {
        if (Edycja()) editor->Cancel();
        if (kol == kIndeks) zbSprzet->UstawIndeks(TZbSprzet::kIndeks);
        else if (kol == kNazwa) zbSprzet->UstawIndeks(TZbSprzet::kNazwa);
        else WybierzPoziom(true);
        PokazPrzyciski();
    };
    grid->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int kol, TGridDrawState st, TAlignment&,
                              std::string& text, bool& drawText) {
        text = TekstKomorki(kol);
        // Rows that are not units are drawn bold in blue. When selected, the colours swap to white
        // on a blue fill, as blue text could be lost on the selection.
        if (!zbSprzet->JestSprzetem()) {
            c.setFont(VclFont("Courier New", 13, fsBold));
            if (!(st & gdSelected)) c.setPen(ToQColor(kNiebieskiCC));
            else {
                c.fillRect(r, ToQColor(kNiebieskiCC));
                c.setPen(Qt::white);
            }
        }
        // The name is in the internal letter code and needs ToQKodWewn, so it is painted here and
        // drawText is cleared to keep the grid from drawing the text a second time.
        if (kol == kNazwa) {
            c.drawText(r.adjusted(grid->Margines(), 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            drawText = false;
        }
    };
    grid->OnDblClick = [this](QObject*) { bPopraw->PerformClick(); };
    wpc = new TWybPozCen(this);
    wpc->Typ = wpcKJSprz;
    wpc->Tytul = "Poziomy kosztów jednorazowych sprzętu"_cp;
    wpc->DodWybor = "BRAK   (kolumna wyłączona)"_cp;
    wpc->Kierunek = wLewo;
    wpc->Wysokosc = 15;
}

void TCenKJSprz::ZbudujEdytor() {
    editor = new TLurGridEdit(grid->parentWidget());
    editor->setObjectName("editor");
    editor->SetGrid(grid);
    // The equipment's name is shown from the grid's internal letter code.
    editor->PolaKoduWewn = {kNazwa};
    editor->hide();
    editor->OnAccept = [this](QObject*) { Zapisz(); };
    // The button update waits for the event loop, so it runs after the editor has returned from
    // this handler; PokazHinty chooses its texts by whether the editor is still visible.
    editor->OnCancel = [this](QObject*) {
        zbSprzet->AnulujWstawienie();
        QTimer::singleShot(0, this, [this] { PokazPrzyciski(); });
    };
    editor->OnFieldEnter = [this](QObject*) { PokazHinty(); };
    // Leaving the editor drops the typed values; saving happens through OnAccept.
    editor->OnExit = [this](QObject*) { editor->Cancel(); };
}

// Serves the painting, the editor's starting values and the index passed to other windows, so a
// change of format here reaches all three. A closed or empty data set gives an empty string.
std::string TCenKJSprz::TekstKomorki(int kol) const {
    if (!zbSprzet->Active() || zbSprzet->IsEmpty()) return {};
    switch (kol) {
        case kIndeks: return Trim(zbSprzet->FieldByName("INDE").AsString());
        case kNazwa: return NaKodWewn2(TrimRight(zbSprzet->FieldByName("NAZWA").AsString()));
        default: {
            // Costs show on units only, and only while a level is set.
            if (!zbSprzet->JestSprzetem() || Poziom().empty()) return {};
            // This branch expects a column from kMont to kTra2; another number would index outside
            // kPola. A null cost gives an empty string instead of a formatted number.
            const TField& f = zbSprzet->FieldByName(kPola[kol - kMont]);
            return f.IsNull() ? std::string() : FixStr2(f.AsFloat());
        }
    }
}

void TCenKJSprz::FormInit() {
    bPrzerzut->setVisible(TrybWyboru);
    PokazPrzyciski();
    // When opening fails, FormInit stops here and the heading stays hidden. The handlers are
    // attached before Open, but wOtwarciu_ keeps scrolling from updating the buttons until the
    // grid has its data set.
    if (!OtworzZbioryOkna(*this, [&] {
            TBusyCursorScope busy;
            zbSprzet->AfterScroll = [this](TDataSet&) {
                if (!wOtwarciu_) PokazPrzyciski();
            };
            // A cost table changed directly on the data set is passed through UstawPoziom, so the
            // label and the grid follow it.
            zbSprzet->OnZmianaCennika = [this](TDataSet&, int n) {
                if (n == TZbSprzet::kCennikKJS) UstawPoziom(Poziom().empty() ? "BRAK" : Poziom());
            };
            if (!zbSprzet->Active()) {
                hb->ShowInfoNow("Otwieranie zbioru SPRZET.DBF");
                zbSprzet->UstawIndeks(TZbSprzet::kIndeks);
                zbSprzet->Open();
            }
            grid->SetDataSet(zbSprzet.get());
            wOtwarciu_ = false;
            // The search uses the order by index chosen before Open, so it has to come after it.
            if (!Trim(SymbolWybrany).empty()) zbSprzet->FindKey({Trim(SymbolWybrany)});
        }))
        return;
    gridhdr->show();
    UlozKolumny();
    grid->setFocus();
    PokazPrzyciski();
}

// The symbol is stored even when the window cannot search yet; FormInit then looks for it after
// opening the data set.
void TCenKJSprz::Pokaz(const std::string& inde) {
    SymbolWybrany = inde;
    if (isVisible() && zbSprzet->Active() && !inde.empty()) zbSprzet->FindKey({inde});
}

// The name column takes what the others leave, with one pixel of grid line counted for each. With
// a 700 pixel viewport and the starting widths, 699 less 51 less 4 times 81 is 324, and the name
// gets 322. Below 120 it stops shrinking.
void TCenKJSprz::UlozKolumny() {
    int wolne = grid->viewport()->width() - 1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c != kNazwa) wolne -= grid->ColWidths(c) + 1;
    grid->SetColWidths(kNazwa, std::max(120, wolne - 2));
    gridhdr->update();
}

void TCenKJSprz::FormResize() {
    TLurForm::FormResize();
    // FormCreate sizes the window before the grid exists, so a resize may find it null.
    if (grid) UlozKolumny();
}

// ------------------------------------------------------------------------------ the level
void TCenKJSprz::UstawPoziom(const std::string& symbol) {
    TBusyCursorScope busy;
    std::string s = Trim(symbol);
    if (s == "BRAK") s.clear();
    const TListaPozCen& lista = ListaPozCen(5);
    // Positions in the list count from 1, so Count() is the last entry. An empty list turns "?"
    // into no level.
    if (s == "?") s = lista.Count() > 0 ? lista.Pozycja(lista.Count())->Symbol : std::string();
    // A level nobody knows has no table to read: its costs stay blank.
    const bool znany = s.empty() || lista.Znajdz(s) || PoziomWlasny(s);
    const std::string tabela = znany ? s : std::string();
    if (zbSprzet->CennikKJS() != tabela) {
        // The change handler itself calls UstawPoziom, so it is set aside during the switch to
        // prevent a nested call, then put back.
        auto zdarzenie = std::move(zbSprzet->OnZmianaCennika);
        zbSprzet->OnZmianaCennika = nullptr;
        zbSprzet->SetCennikKJS(tabela);
        zbSprzet->OnZmianaCennika = std::move(zdarzenie);
    }
    // The label is also read back: ZwolnijPoziom and WybierzPoziom take its first six characters
    // as the symbol, so the symbol must stay at the front of the text.
    if (s.empty()) lblPoziom->setText({});
    else if (const TPlikPozCen* p = lista.Znajdz(s)) lblPoziom->setText(ToQ(s + " - " + TrimRight(p->Nazwa)));
    else lblPoziom->setText(ToQ(s + " - BRAK NAZWY !"));
    if (!isVisible()) ZapamietujPoziomy = false;
    if (ZapamietujPoziomy) *UstawieniaSprzet().PozCenSJ = s;
    grid->InvalidateGrid();
    if (!wOtwarciu_) PokazPrzyciski();
}

void TCenKJSprz::ZwolnijPoziom(const std::string& symbol) {
    if (!symbol.empty() && ToQ(symbol) == lblPoziom->text().left(6)) UstawPoziom("BRAK");
}

void TCenKJSprz::WybierzPoziom(bool zNaglowka) {
    if (Edycja()) editor->Cancel();
    hb->SetTextCenter("Wybierz poziom cen do wyświetlania"_cp);
    // From a heading the chooser covers the cost columns: with index and name at 50 and 322 it
    // starts at 374, the 2 being their grid lines. From F9 or the label it spans the button row.
    if (zNaglowka) {
        wpc->PozWzgl = grid;
        wpc->PozycjaX = grid->ColWidths(kIndeks) + grid->ColWidths(kNazwa) + 2;
        wpc->PozycjaY = 0;
        wpc->Szerokosc = grid->ColumnsWidth() - wpc->PozycjaX;
    } else {
        wpc->PozWzgl = bWybPoz->parentWidget();
        wpc->PozycjaX = 0;
        wpc->PozycjaY = 0;
        wpc->Szerokosc = bWybPoz->parentWidget()->width();
    }
    wpc->Wybrany = lblPoziom->text().left(6).toStdString();
    wpc->Execute();
    // The first six characters count as the symbol. "BRAK   (kolumna wyłączona)" is cut and
    // trimmed to "BRAK", which UstawPoziom reads as no level, while an empty result leaves the
    // current level alone.
    const std::string w = Trim(wpc->Wybrany.substr(0, std::min<std::size_t>(6, wpc->Wybrany.size())));
    if (!w.empty()) UstawPoziom(w);
    PokazHinty();
}

// ------------------------------------------------------------------------------ correcting
void TCenKJSprz::Popraw() {
    if (!zbSprzet->Active() || zbSprzet->IsEmpty() || Poziom().empty()) return;
    // The row is reread first so the editor starts from the stored costs, and the unit test
    // follows because the refresh may change the row under the cursor.
    zbSprzet->Refresh();
    if (!zbSprzet->JestSprzetem()) return;
    std::vector<std::string> w(6);
    for (int k = 0; k < 6; ++k) w[static_cast<std::size_t>(k)] = TekstKomorki(k);
    // Spaces are removed from the costs before editing, so a text such as "1 250.00" enters the
    // editor as "1250.00".
    for (int k = kMont; k <= kTra2; ++k) {
        std::string& v = w[static_cast<std::size_t>(k)];
        v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    }
    editor->SetOpisPol({"N T", "N T", "T L + 5 2", "T L + 4 2", "T L + 5 2", "T L + 4 2"});
    editor->SetWartosciPol(w);
    UlozEdytorWiersza(editor, *grid, false);
    zbSprzet->Edit();
    // Entry starts at the first of the four columns that Zapisz writes back.
    editor->ActiveField = kMont;
    editor->StartEdit();
    PokazPrzyciski();
}

void TCenKJSprz::Zapisz() {
    const std::vector<std::string>& w = editor->WartosciPol();
    try {
        TBusyCursorScope busy;
        // Fields can be set only in edit state, so Edit is called again if the data set has gone
        // back to browsing since Popraw.
        if (zbSprzet->State() == TDataSetState::dsBrowse) zbSprzet->Edit();
        // Just the four costs are written; the index and name in the editor's values are ignored.
        for (int k = kMont; k <= kTra2; ++k)
            zbSprzet->FieldByName(kPola[k - kMont]).SetAsFloat(StrToFloatOrZero(w[static_cast<std::size_t>(k)]));
        zbSprzet->Post();
    } catch (const EKatalogTylkoDoOdczytu& e) {
        // The service's level keeps its costs.
        zbSprzet->Cancel();
        OkienkoInfo("Informacja", e.Message());
    }
    // The step to the next unit runs after the editor's handler has returned, and also after a
    // save refused as read-only.
    QTimer::singleShot(0, this, [this] {
        zbSprzet->NastepnySprzet();
        PokazPrzyciski();
    });
}

// ------------------------------------------------------------------------------ keys, buttons
void TCenKJSprz::PokazPrzyciski() {
    // Buttons work only while the grid has focus, so they go grey during editing. A window not yet
    // visible counts as active here.
    const bool aktywne = (Active() || !isVisible() || IsFocusedForm()) && grid->hasFocus();
    const TWindowFactory& f = WindowFactory();
    bPopraw->setEnabled(aktywne && !Poziom().empty());
    bSprzet->setEnabled(aktywne && !TrybWyboru && f.Jest("TCenSprzet"));
    bAktPoz->setEnabled(aktywne && f.Jest("TCenPoziomy"));
    bSzukaj->setEnabled(aktywne && f.Jest("TCenSzukaj"));
    bPorzadek->setEnabled(aktywne);
    bWybPoz->setEnabled(aktywne);
    bPrzerzut->setVisible(TrybWyboru);
    bPrzerzut->setEnabled(aktywne);
    QWidget* rzad = bPopraw->parentWidget();
    std::vector<TLurBtn*> widoczne;
    // isHidden tells whether a button was hidden itself, so the layout is also right before the
    // window is shown, when isVisible would be false for them all. bPrzerzut must have its
    // visibility set before this loop.
    for (TLurBtn* b : {bAktPoz, bSzukaj, bPorzadek, bWybPoz, bSprzet, bPopraw, bPrzerzut})
        if (!b->isHidden()) widoczne.push_back(b);
    // In a row 720 wide, six visible buttons get 716 / 6 = 119 pixels each, and seven in a picker
    // get 102.
    const int szer = std::max(40, (rzad->width() - 4) / std::max<int>(1, static_cast<int>(widoczne.size())));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        b->setGeometry(x, 2, szer, rzad->height() - 4);
        x += szer;
    }
    PokazHinty();
}

void TCenKJSprz::PokazHinty() {
    SetCaption(PrefiksTytulu + "SPRZĘT - Koszty jednorazowe"_cp + SufiksTytulu);
    hb->SetTextCancel(Edycja() ? "Anuluj" : TrybWyboru ? "Cofnij" : "Zamknij");
    static constexpr std::string_view pola[4] = {"Podaj koszty montażu"_cpv, "Podaj koszty załadunku"_cpv,
                                                 "Podaj koszty transportu (za pierwsze 10 km)",
                                                 "Podaj koszty transportu (za każde kolejne 5 km)"_cpv};
    // The prompts start at kMont, so field 2 takes entry 0 and field 5 entry 3.
    if (Edycja() && editor->ActiveField >= kMont) hb->SetTextCenter(std::string(pola[editor->ActiveField - kMont]));
    else hb->SetTextCenter(TrybWyboru ? "F11 - Przerzut do kosztorysu" : "");
}

void TCenKJSprz::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // Activation can arrive before the controls are built or while the data set is opening;
    // PokazPrzyciski uses the grid and buttons without null tests.
    if (grid && !wOtwarciu_ && Active()) PokazPrzyciski();
}

void TCenKJSprz::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,SprzetKJ"; }

void TCenKJSprz::FormKeyDown(int& key, TShiftState shift) {
    // The window's key table goes first, and a zeroed key marks the press as used. Other keys pass
    // to the base form.
    if (klawisze_.Obsluz(QApplication::focusWidget(), key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TCenKJSprz::hbCancel(QObject* sender) {
    // During a correction, cancel ends just the correction; the next one reaches the base form.
    if (Edycja()) return editor->Cancel();
    TLurForm::hbCancel(sender);
}

bool TCenKJSprz::FormCloseQuery() {
    // Closing during a correction first abandons it and keeps the window open, unless the whole
    // program is ending.
    if (Edycja()) {
        editor->Cancel();
        if (!ProgramKonczy()) return false;
    }
    return true;
}

bool TCenKJSprz::eventFilter(QObject* watched, QEvent* e) {
    // A click on the level's label chooses the level, as F9 does.
    if (watched == lblPoziom && e->type() == QEvent::MouseButtonRelease) {
        // The chooser is started from the event loop, after the label has finished with its mouse
        // event.
        QTimer::singleShot(0, this, [this] { WybierzPoziom(false); });
        return true;
    }
    return TOknoKatalogu::eventFilter(watched, e);
}

TLurForm* TCenKJSprz::Otworz(const char* klasa, const std::string& tryb) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k) return nullptr;
    // The new window receives the current index and this window as its source; a class the factory
    // does not know gives null.
    TZadanieOkna z(tryb, TekstKomorki(kIndeks));
    z.Zrodlo = this;
    return k->Utworz(z);
}

}  // namespace lurax
