// The common base of the overhead and labour-rate level windows.
#include "prices/qt/uCenStawkiBaza.h"

#include "catalogs/zb_net.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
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
#include <QTimer>

namespace lurax {

// Runs a window on one price level, of overheads for kind 1 and of labour rates otherwise, with
// its rows corrected, added and deleted. Rows are read through zbCen but written through
// MagazynWlasny, by level and group code, so Przeczytaj reopens the data set after a write. An
// edit goes from OtworzEdytor through the editor's events to Zapisz, while a change of level goes
// through UstawPoziom. Derived windows supply titles, columns, field descriptions and the record
// to store. The free function in front moves from one window to another, reusing an open one of
// the wanted class.
void PrzejdzDoOkna(const char* klasa, TLurForm* zamykane) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    IChildHost* host = ChildHost();
    if (zamykane) zamykane->close();
    if (!k) return;
    for (int i = 0; host && i < host->GetChildCount(); ++i) {
        TLurForm* f = host->GetChild(i);
        // The window just closed may still be among the host's children, so it is passed over even
        // when it is of the wanted class.
        if (f == zamykane || !k->JestKlasy(f)) continue;
        host->ActivateChild(f);
        return;
    }
    k->Utworz(TZadanieOkna());
}

// Takes ownership of the data set, which must not be null: the destructor and most methods use it
// unchecked.
TCenStawkiBaza::TCenStawkiBaza(std::unique_ptr<TZbCen> zb, int rodzaj) : zbCen(std::move(zb)), rodzaj_(rodzaj) {}

TCenStawkiBaza::~TCenStawkiBaza() {
    ZakonczWybor();
    // Qt would cut this connection only in the QObject destructor, after the members its handler
    // uses are gone.
    QObject::disconnect(focusConn_);
    // The handler writes to the window's label, so it is taken off before Close can cause a call.
    zbCen->OnZmianaCennika = nullptr;
    // An exception leaving a destructor would end the program, so a failed close is swallowed.
    try {
        zbCen->Close();
    } catch (...) {}
}

void TCenStawkiBaza::FormCreate() {
    SetCaption(Tytul());
    // Used as both the smallest and the largest width: only the height can be changed by the user.
    const int szerokosc = rodzaj_ == 1 ? 640 : 600;
    SetMinWidth(szerokosc);
    SetMaxWidth(szerokosc);
    SetMinHeight(250);
    CenterWindow(szerokosc, rodzaj_ == 1 ? 400 : 0);
    ZbudujPrzyciski(szerokosc);
    ZbudujPasekPoziomu(szerokosc);
    // The editor takes its parent from the grid, and the key table takes the grid and the buttons,
    // so this order has to stay.
    ZbudujSiatke();
    ZbudujEdytor();
    ZbudujKlawisze();
    if (pCapIkona) pCapIkona->setToolTip(rodzaj_ == 1 ? "NA" : "RO");
    // Set after the level bar is built, because OpisPoziomu writes to its label.
    zbCen->OnZmianaCennika = [this](TDataSet&) { OpisPoziomu(); };
    {
        TBusyCursorScope busy;
        // The shared list of this kind is started afresh, so levels added or removed since it was
        // last read are seen.
        ListaPozCen(rodzaj_) = TListaPozCen(static_cast<std::uint8_t>(rodzaj_));
        ListaPozCen(rodzaj_).Wczytaj(nullptr);
        UstawPoziom(*Domyslny());
    }
    // UstawPoziom clears this flag while the window is hidden, so the level restored above is not
    // written back to the setting; from here on a choice is remembered.
    ZapamietujPoziomy = true;
    UstawKolory("Cenniki", kIkonaCennikow);
    // The header stays hidden until FormInit has opened the data.
    gridhdr->hide();
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus leaving the program, going to another window or moving during opening is of no
        // interest here.
        if (!now || !isAncestorOf(now) || wOtwarciu_) return;
        // Only focus coming in from outside rereads the rows and the level list, as another window
        // may have changed them. Moves inside the window just update the buttons.
        if (!old || !isAncestorOf(old)) {
            // An open edit keeps its row: a refresh could move the data set from under it.
            if (!Edycja() && zbCen->Active()) zbCen->Refresh();
            ListaPozCen(rodzaj_) = TListaPozCen(static_cast<std::uint8_t>(rodzaj_));
            ListaPozCen(rodzaj_).Wczytaj(nullptr);
        }
        PokazPrzyciski();
    });
}

void TCenStawkiBaza::ZbudujPrzyciski(int szerokosc) {
    auto poziomy = [this] {
        const TKlasaOkna* k = WindowFactory().Klasa("TCenPoziomy");
        if (!k) return;
        // The levels window is told the kind as text and gets this window as the source of the
        // request.
        TZadanieOkna z(std::to_string(rodzaj_));
        z.Zrodlo = this;
        k->Utworz(z);
    };
    // Each entry carries the address of a button pointer to be filled, so ZbudujKlawisze can use
    // the pointers only after this.
    panelPrzyciskow_ =
        PasekPrzyciskow(pFrame, szerokosc,
                        {{&bAktPoz, "Akt.Poz", sbF3, "F3 - Aktualizacja poziomów cen"_cp, poziomy},
                         {&bSzukaj, "Szukaj", sbF5, "F5 - Szukanie", [] {}},
                         {&bWybPoz, "W.Poz.", sbF9, "F9 - Wybór poziomu cen"_cp, [this] { WybierzPoziom(false); }},
                         {&bPopraw, "Popraw", sbEnter, "Enter - Poprawianie pozycji", [this] { bPoprawClick(); }},
                         {&bDodaj, "Dodaj", sbF7, "F7 - Dopisanie nowej pozycji", [this] { bDodajClick(); }},
                         {&bUsun, "Usuń"_cp, sbF8, "F8 - Usunięcie wybranej pozycji"_cp, [this] { bUsunClick(); }}});
}

void TCenStawkiBaza::ZbudujPasekPoziomu(int szerokosc) {
    auto* pasek = new TPanelEx(pFrame);
    pasek->SetBevelOuter(bvLowered);
    pasek->resize(szerokosc, 24);
    SetAlign(pasek, alTop);
    auto* opis = new QLabel(ToQ(EtykietaPoziomu()), pasek);
    opis->setFont(VclFont("MS Sans Serif", 11));
    opis->setGeometry(6, 4, 210, 16);
    lblPoziom = new QLabel(pasek);
    lblPoziom->setObjectName("lblPoziom");
    lblPoziom->setFont(VclFont("MS Sans Serif", 11, fsBold));
    lblPoziom->setGeometry(218, 4, szerokosc - 230, 16);
    lblPoziom->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so mouse releases on it are caught in eventFilter.
    lblPoziom->installEventFilter(this);
}

void TCenStawkiBaza::ZbudujKlawisze() {
    QWidget* g = grid;
    klawisze_.Siatki({g});
    // Qt reports the main Enter and the keypad one as different keys, hence both.
    const std::pair<int, TLurBtn*> k[] = {{Qt::Key_F3, bAktPoz},   {Qt::Key_F5, bSzukaj}, {Qt::Key_F7, bDodaj},
                                          {Qt::Key_F8, bUsun},     {Qt::Key_F9, bWybPoz}, {Qt::Key_Return, bPopraw},
                                          {Qt::Key_Enter, bPopraw}};
    for (const auto& [key, btn] : k) {
        klawisze_.Dodaj(key, {g}, btn);
        // The same keys work with Shift held.
        klawisze_.Dodaj(key, {g}, btn, ssShift);
    }
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { close(); });
}

void TCenStawkiBaza::ZbudujSiatke() {
    auto* p = new TPanelEx(pFrame);
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    gridhdr = new TGridHeader(p);
    gridhdr->resize(width(), 34);
    SetAlign(gridhdr, alTop);
    grid = new TLurDBGrid(p);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    std::vector<std::string> nagl;
    std::vector<int> szer;
    std::string prawe;
    // prawe lists the right-aligned columns as digits: "23" means columns 2 and 3. One character
    // per column, so it serves columns 0 to 9.
    Kolumny(nagl, szer, prawe);
    for (std::size_t i = 0; i < szer.size(); ++i)
        grid->AddColumn({}, szer[i],
                        prawe.find(static_cast<char>('0' + i)) != std::string::npos ? taRightJustify : taLeftJustify);
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns(nagl);
    DodajSiatke(gridhdr, grid);
    gridhdr->OnClick = [this](QObject*, int kol) {
        // Columns from 2 on show the level's values, so their header opens the level choice. It
        // waits for the next turn of the event loop, letting the header finish its click before
        // the picker takes over.
        if (kol >= 2 && !Edycja()) QTimer::singleShot(0, this, [this] { WybierzPoziom(true); });
    };
    grid->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int kol, TGridDrawState, TAlignment& a, std::string& text,
                              bool& drawText) {
        text = TekstKomorki(kol);
        if (kol == 1) {
            // Column 1 holds the group's name in the internal letter code, which needs its own
            // conversion; the grid's own drawing is then switched off.
            c.drawText(r.adjusted(grid->Margines(), 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQKodWewn(text));
            drawText = false;
        }
        (void)a;
    };
    grid->OnDblClick = [this](QObject*) { bPopraw->PerformClick(); };
    wpc = new TWybPozCen(this);
    wpc->Typ = rodzaj_ == 1 ? wpcNarzuty : wpcRoboc;
    wpc->Tytul = "Poziom cen";
}

void TCenStawkiBaza::ZbudujEdytor() {
    editor = new TLurGridEdit(grid->parentWidget());
    editor->setObjectName("editor");
    editor->SetGrid(grid);
    // The group's name comes from the grid in the internal letter code and goes back from it.
    editor->PolaKoduWewn = {1};
    editor->hide();
    editor->OnAccept = [this](QObject*) { Zapisz(); };
    editor->OnCancel = [this](QObject*) {
        // Hiding waits until the editor is done with the cancel, and is skipped if another row has
        // been opened in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (!editor->Editing()) editor->hide();
            PokazPrzyciski();
        });
    };
    editor->OnFieldEnter = [this](QObject*) {
        PoWejsciuPola();
        PokazPrzyciski();
    };
    editor->OnFieldExit = [this](QObject*) {
        // The code is checked only for a new group. A rejected one returns before PoWyjsciuPola,
        // so derived windows do not act on it.
        if (editor->ActiveField == 0 && editor->NewRowMode() && !SprawdzKod()) {
            editor->FieldRejected = true;
            return;
        }
        PoWyjsciuPola();
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        // A key used by the derived window is zeroed so that the editor does not handle it as
        // well.
        if (KlawiszPola(key, shift)) key = 0;
    };
    editor->OnExit = [this](QObject*) {
        // While the window is blocked, as by a message on top of it, losing focus does not cancel
        // the row.
        if (Blocked()) return;
        editor->NextField = -1;
        editor->Cancel();
    };
}

void TCenStawkiBaza::FormInit() {
    PokazPrzyciski();
    // If opening fails, the method leaves with wOtwarciu_ still set, and the focus handling stays
    // off.
    if (!OtworzZbioryOkna(*this, [&] {
            TBusyCursorScope busy;
            // Without a chosen level the data set stays closed; WybierzPoziom opens it once there
            // is one. The grid is attached either way.
            if (!zbCen->Active() && !Poziom().empty()) {
                hb->ShowInfoNow("Otwieranie zbioru...");
                zbCen->Open();
            }
            grid->SetDataSet(zbCen.get());
        }))
        return;
    // Cleared before the grid takes the focus, since the focus handler and UpdateActiveLook do
    // nothing while it is set.
    wOtwarciu_ = false;
    gridhdr->show();
    UlozKolumny();
    grid->setFocus();
    PokazPrzyciski();
}

void TCenStawkiBaza::UlozKolumny() {
    // The name in column 1 takes the space the others leave, each costing its width plus 1. With a
    // viewport of 600 and other columns of 40 and 80: 599 - 41 - 81 = 477, less 2 gives 475. The
    // least is 100.
    int wolne = grid->viewport()->width() - 1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c != 1) wolne -= grid->ColWidths(c) + 1;
    grid->SetColWidths(1, std::max(100, wolne - 2));
    gridhdr->update();
    QWidget* rzad = panelPrzyciskow_;
    std::vector<TLurBtn*> widoczne;
    // Asks isHidden rather than isVisible, which is false for all children until the window itself
    // is shown.
    for (QObject* o : rzad->children())
        if (auto* b = dynamic_cast<TLurBtn*>(o); b && !b->isHidden()) widoczne.push_back(b);
    // Equal shares of the row: 600 wide with 6 buttons gives 596 / 6 = 99 each. The inner maximum
    // avoids a division by zero when no button shows.
    const int szer = std::max(40, (rzad->width() - 4) / std::max<int>(1, static_cast<int>(widoczne.size())));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        b->setGeometry(x, 2, szer, rzad->height() - 4);
        x += szer;
    }
}

void TCenStawkiBaza::FormResize() {
    TLurForm::FormResize();
    // A resize may come before FormCreate has built the grid.
    if (grid) UlozKolumny();
}

// ------------------------------------------------------------------------------ the level
void TCenStawkiBaza::UstawPoziom(const std::string& symbol) {
    TBusyCursorScope busy;
    std::string s = Trim(symbol);
    // "BRAK" is the word for no level.
    if (s == "BRAK") s.clear();
    const TListaPozCen& lista = ListaPozCen(rodzaj_);
    // "?" asks for the last level on the list. Positions count from 1, so Count() is the last one;
    // an empty list gives no level.
    if (s == "?") s = lista.Count() > 0 ? lista.Pozycja(lista.Count())->Symbol : std::string();
    // A symbol of another kind or form never names a table.
    const std::string przedrostek = rodzaj_ == 1 ? "NA" : "RO";
    // For kind 1 a symbol beginning with "RO" is emptied here, and for the other kind one
    // beginning with "NA".
    if (!s.empty() && (!SymbolCennikaPoprawny(s) || s.compare(0, 2, przedrostek) != 0)) s.clear();
    if (!s.empty() && s != Poziom()) zbCen->SetCennik(s);
    // A level set while the window is hidden must not replace the user's remembered one.
    if (!isVisible()) ZapamietujPoziomy = false;
    if (ZapamietujPoziomy) *Domyslny() = s;
    OpisPoziomu();
}

void TCenStawkiBaza::OpisPoziomu() {
    const std::string s = Poziom();
    // The symbol has to stand first in the label: ZwolnijPoziom and WybierzPoziom read its first
    // six characters back as the current level. A symbol not on the list is shown with a note in
    // place of the name.
    if (s.empty()) lblPoziom->setText({});
    else if (const TPlikPozCen* p = ListaPozCen(rodzaj_).Znajdz(s))
        lblPoziom->setText(ToQ(s + " - " + TrimRight(p->Nazwa)));
    else lblPoziom->setText(ToQ(s + " - BRAK NAZWY !"));
}

void TCenStawkiBaza::ZwolnijPoziom(const std::string& symbol) {
    // The check for an empty symbol matters, as it would match an empty label.
    if (!symbol.empty() && ToQ(symbol) == lblPoziom->text().left(6)) UstawPoziom("BRAK");
}

void TCenStawkiBaza::WybierzPoziom(bool zNaglowka) {
    // The level cannot change under a row being edited, which is stored under the current level.
    if (Edycja()) return;
    // The button stays pressed while the picker is open and is released once the choice is
    // handled.
    bWybPoz->setDown(true);
    hb->ShowInfo("Wybierz poziom cen do wyświetlania"_cp);
    if (zNaglowka) {
        wpc->PozWzgl = grid;
        // The left edge of column 2, counting a line of 1 after each column: widths 40 and 300
        // give 342.
        wpc->PozycjaX = grid->ColWidths(0) + grid->ColWidths(1) + 2;
        int x = 0;
        for (int c = 0; c <= OstatniaKolumnaWyboru(); ++c) x += grid->ColWidths(c) + 1;
        // Spans column 2 to the last one of the choice. With two more columns of 80, x is 41 + 301
        // + 81 + 81 = 504, and 504 - 342 = 162.
        wpc->Szerokosc = x - wpc->PozycjaX;
    } else {
        wpc->PozWzgl = lblPoziom->parentWidget();
        wpc->PozycjaX = 0;
        wpc->Szerokosc = lblPoziom->parentWidget()->width();
    }
    wpc->PozycjaY = 0;
    wpc->Wybrany = lblPoziom->text().left(6).toStdString();
    wpc->Execute();
    // Only the first six characters, the symbol, are taken. An empty choice leaves the level as it
    // is.
    const std::string w = Trim(wpc->Wybrany.substr(0, std::min<std::size_t>(6, wpc->Wybrany.size())));
    if (!w.empty()) {
        UstawPoziom(w);
        if (!zbCen->Active() && !Poziom().empty()) zbCen->Open();
    }
    bWybPoz->setDown(false);
    PokazPrzyciski();
}

// ------------------------------------------------------------------------------ editing
void TCenStawkiBaza::OtworzEdytor(bool nowy) {
    std::vector<std::string> w;
    // A new row also starts from the current row's texts; PoczatekNowego then adjusts them.
    for (int k = 0; k < grid->ColCount(); ++k) w.push_back(TekstKomorki(k));
    // From column 2 on the blanks inside numbers are removed for editing: "1 234,50" becomes
    // "1234,50".
    for (std::size_t k = 2; k < w.size(); ++k) w[k].erase(std::remove(w[k].begin(), w[k].end(), ' '), w[k].end());
    if (nowy) PoczatekNowego(w);
    editor->SetNewRowMode(nowy);
    editor->SetOpisPol(OpisPol(nowy));
    editor->SetWartosciPol(w);
    UlozEdytorWiersza(editor, *grid, nowy && !zbCen->IsEmpty());
    // The code the row had on opening is kept as the key by which Zapisz finds the old record; a
    // new row has none.
    gcEdytowany_ = nowy ? std::string() : Trim(zbCen->FieldByName("GC").AsString());
    // A new row begins at its code, an existing one at the name.
    editor->ActiveField = nowy ? 0 : 1;
    editor->NextField = -1;
    editor->show();
    editor->raise();
    editor->StartEdit();
    PokazPrzyciski();
}

bool TCenStawkiBaza::SprawdzKod() {
    // The new group's code is looked up apart, so the pending row stays in the editor.
    const std::string gc = Trim(editor->WartosciPol()[0]);
    // A code has exactly two characters after trimming; a shorter or longer one is refused before
    // any lookup.
    if (gc.size() != 2) {
        editor->SetFieldError(" ");
        return false;
    }
    // The second data set is made on the first check, of the class that fits the kind, and kept
    // for later ones.
    if (!zbSprawdz_) {
        zbSprawdz_ = rodzaj_ == 1 ? std::unique_ptr<TZbCen>(std::make_unique<TZbCenNA>())
                                  : std::unique_ptr<TZbCen>(std::make_unique<TZbCenRO>());
    }
    // The window may have moved to another level since the last check.
    if (zbSprawdz_->Cennik() != Poziom()) zbSprawdz_->SetCennik(Poziom());
    if (!zbSprawdz_->Active()) zbSprawdz_->Open();
    // Writes go past this data set, so without a refresh a code added a moment ago would seem
    // free.
    zbSprawdz_->Refresh();
    if (zbSprawdz_->FindKey({gc})) {
        editor->SetFieldError("Kod \""_cp + gc + "\" jest już w użyciu!"_cp);
        return false;
    }
    return true;
}

void TCenStawkiBaza::Zapisz() {
    const bool nowy = editor->NewRowMode();
    // A copy, as the values are needed through the whole store.
    const std::vector<std::string> w = editor->WartosciPol();
    const std::string gc = Trim(w[0]);
    try {
        TBusyCursorScope busy;
        // Having no own store is treated like a read-only level, so both cases end in the same
        // message.
        if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
        const TRekordWlasny stary{{"GC", gcEdytowany_}};
        // A null old record means adding; otherwise the record with the code from the opening is
        // replaced.
        MagazynWlasny()->Zapisz(Poziom(), nowy ? nullptr : &stary, Rekord(w));
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
        return;
    }
    // Leaves the grid on the stored group, from which the step to the next row is made.
    Przeczytaj(gc);
    // After the editor has closed the row; an added group goes on to the next new one, which
    // takes what is typed meanwhile.
    OtworzPoKlawiszu(this, [this, nowy] {
        grid->setFocus();
        PokazPrzyciski();
        if (nowy) bDodaj->PerformClick();
        else zbCen->Next();
        PokazPrzyciski();
    });
}

void TCenStawkiBaza::bUsunClick() {
    // Nothing to delete from a closed or empty level, and a row being edited must be finished
    // first.
    if (Edycja() || !zbCen->Active() || zbCen->IsEmpty()) return;
    if (!PotwierdzUsuniecie(*grid, "Czy na pewno chcesz usunąć tę pozycję ?"_cp)) return;
    try {
        if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
        MagazynWlasny()->Usun(Poziom(), {{"GC", Trim(zbCen->FieldByName("GC").AsString())}});
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
    }
    // The code is read while the old row is still current, before Przeczytaj closes the data set.
    // This runs after a refusal too, and then returns to the same row.
    Przeczytaj(Trim(zbCen->FieldByName("GC").AsString()));
    PokazPrzyciski();
}

void TCenStawkiBaza::Przeczytaj(const std::string& gc) {
    // The store was written beside the data set: it reads its rows again.
    TBusyCursorScope busy;
    zbCen->Close();
    zbCen->Open();
    // With an empty code the position stays where opening leaves it.
    if (!gc.empty()) zbCen->FindKey({gc});
}

// ------------------------------------------------------------------------------ keys, buttons
void TCenStawkiBaza::PokazPrzyciski() {
    // The buttons need the focus in the grid and no open editor, so they go off during editing. A
    // window not yet shown counts as active.
    const bool aktywne = (Active() || !isVisible()) && !Blocked() && grid->hasFocus() && !Edycja();
    // With no open level the rows cannot be touched, but a level can still be chosen or the levels
    // window opened.
    const bool poziom = zbCen->Active();
    bWybPoz->setEnabled(aktywne);
    bPopraw->setEnabled(aktywne && poziom);
    bDodaj->setEnabled(aktywne && poziom);
    bUsun->setEnabled(aktywne && poziom);
    bAktPoz->setEnabled(aktywne && WindowFactory().Jest("TCenPoziomy"));
    // The search has no action of its own.
    bSzukaj->setEnabled(false);
    SetCaption(PrefiksTytulu + Tytul());
    hb->SetTextCancel(Edycja() ? "Anuluj" : "Zamknij");
    if (Edycja()) {
        // An empty hint from the derived window leaves the text on the bar alone.
        const std::string h = Podpowiedz(editor->ActiveField);
        if (!h.empty()) hb->ShowInfo(h);
    }
}

void TCenStawkiBaza::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (grid && !wOtwarciu_ && Active()) {
        // Coming back to the window puts the focus in the grid, without which its keys and buttons
        // would be off; an open editor keeps the focus.
        if (!Edycja() && !grid->hasFocus()) grid->setFocus();
        PokazPrzyciski();
    }
}

bool TCenStawkiBaza::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lblPoziom && e->type() == QEvent::MouseButtonRelease) {
        // The picker opens after this event has been dealt with, since WybierzPoziom does not
        // return until the choice is made.
        QTimer::singleShot(0, this, [this] { WybierzPoziom(false); });
        return true;
    }
    return TOknoKatalogu::eventFilter(watched, e);
}

}  // namespace lurax
