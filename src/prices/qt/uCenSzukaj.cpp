// The price search window.
#include "prices/qt/uCenSzukaj.h"

#include "catalogs/zbKatalogCen.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "prices/CenSprzet.h"
#include "ui/HintBar.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace lurax {

namespace {

// A job's text and the keystroke it came from.
class TDaneJobu : public TThreadData {
public:
    // The value of pokolenie_ when the job began. PoZadaniu compares the two and drops the result
    // when the text has changed since.
    std::uint64_t Pokolenie = 0;
};

// The note of the search by words: a balloon beside the edit, so that the letters typed after
// the one that chose this mode go on into the edit (a message box took them). Its "Nie
// pokazuj więcej" also clears the setting the settings file keeps under the same key.
class TPodpowiedzSlow : public TInfoPanel {
public:
    // Holds a reference to the setting itself, so the setting must outlive the panel.
    TPodpowiedzSlow(QWidget* owner, bool& pokaz) : TInfoPanel(owner), pokaz_(pokaz) {}
    void NiePokazujWiecej() override {
        pokaz_ = false;
        TInfoPanel::NiePokazujWiecej();
    }

private:
    bool& pokaz_;
};

// Two switches can keep the balloon away: the setting, whose pointer may be null, and the panel's
// own key.
void PokazPodpowiedzSlow(QWidget* okno, TLurEdit* edit) {
    bool* pokaz = UstawieniaSprzet().CenSzukajPodpowiedz;
    if (!pokaz || !*pokaz) return;
    auto* p = new TPodpowiedzSlow(okno, *pokaz);
    if (!p->UseKey("cenSzukajPodpowiedz")) return;
    p->SetPlacement(8);
    QPoint przy;
    AnchorPoint(edit, 7, przy);
    p->MoveTo(przy);
    p->SetTitle("Możesz podać kilka słów, oddziel je spacją."_cp);
    p->WatchControls({edit});
    p->CloseOnKey(edit);
    p->ShowNow();
}
}  // namespace

TCenSzukaj::TCenSzukaj() = default;

// These callbacks capture this, so they are detached before the job is cancelled; otherwise a late
// call could reach a window being destroyed. The two left in place capture nothing.
TCenSzukaj::~TCenSzukaj() {
    threadMgr.OnJobAfter = nullptr;
    threadMgr.OnJobBefore = nullptr;
    threadMgr.OnProgress = nullptr;
    threadMgr.OnException = nullptr;
    threadMgr.CancelJob();
}

void TCenSzukaj::FormCreate() {
    SetCaption("SZUKANIE");
    LooseSubForm = true;
    SetFixedWidth(310);
    SetFixedHeight(180);
    const QFont font = VclFont("MS Sans Serif", 11);
    pTresc = new TPanelEx(pFrame);
    pTresc->SetBevelOuter(bvNone);
    SetAlign(pTresc, alClient);
    rbTryb = new QGroupBox(ToQ(" Tryb szukania "), pTresc);
    rbTryb->setFont(font);
    rbTryb->setGeometry(4, 2, 296, 70);
    const std::string_view opisy[3] = {"&1. Po indeksie/symbolu", "&2. Po nazwie - tylko początkowe znaki"_cpv,
                                       "&3. Po nazwie - dowolny fragment (wolniej)"};
    for (int i = 0; i < 3; ++i) {
        rb[i] = new QRadioButton(ToQ(opisy[i]), rbTryb);
        rb[i]->setGeometry(6, 14 + i * 18, 226, 18);
        // Clicking a mode leaves the focus in the edit, so typing can go on.
        rb[i]->setFocusPolicy(Qt::NoFocus);
        // The button's number is the mode itself: it also indexes rb and the prompts in
        // PokazPrzyciski.
        QObject::connect(rb[i], &QRadioButton::clicked, this, [this, i] { UstawTryb(i); });
    }
    edSzukaj = new TLurEdit(pTresc);
    edSzukaj->setObjectName("edSzukaj");
    edSzukaj->SetColor(clYellow);
    edSzukaj->setGeometry(4, 76, 296, 22);
    edSzukaj->OnChange = [this](QObject*) { Zmiana(); };
    // UstawTryb leaves the index selected from its start, so a letter typed straight away meets
    // the condition. The switch removes the digit mask before the letter is entered. Character 8
    // is Backspace and must not change the mode.
    edSzukaj->OnKeyPress = [this](QObject*, char& ch) {
        // A letter at the start of an index switches to the search by words.
        if (tryb_ == kSzukajIndeks && edSzukaj->SelStart() == 0 && !(ch >= '0' && ch <= '9') && ch != 8) UstawTryb(2);
    };
    btnNastepny = PrzyciskKatalogu(pTresc, "Następny"_cp, sbF3, [this] { Nastepny(true); });
    btnNastepny->setGeometry(4, 102, 90, 26);
    btnLista = PrzyciskKatalogu(pTresc, "Lista", sbF4, [this] { Lista(); });
    btnLista->setGeometry(98, 102, 70, 26);
    btnLista->hide();
    ZbudujWyniki();
    hb->SetTextCancel("Zamknij");
    hb->SetCancelHint("Zamyka okienko szukania");
    hb->SetHelpButton(false);

    threadMgr.OnThreadCreate = [](TThreadMgr*, TJobThread* t) { t->Data = std::make_unique<TDaneJobu>(); };
    // Copies the input into the thread's own data, so that the job works without touching the
    // window. It reads the edit and sets buttons, so it has to run on the GUI thread.
    threadMgr.OnJobBefore = [this](TThreadMgr*, TJobThread* t) {
        auto* d = t->DataAs<TDaneJobu>();
        d->Tryb = tryb_;
        d->Tekst = Trim(edSzukaj->Text());
        d->Tabela = tabela_;
        d->Indeksy.clear();
        d->Pokolenie = pokolenie_;
        PokazPrzyciski(true);
    };
    // Captures no window: the search sees just the copy made in OnJobBefore, and polls the cancel
    // flag through the function passed to it.
    threadMgr.OnJobExecute = [](TThreadMgr*, TJobThread* t) {
        t->DataAs<TDaneJobu>()->Wykonaj([t] { return t->Cancelled(); });
    };
    threadMgr.OnJobAfter = [this](TThreadMgr*, TJobThread* t) { PoZadaniu(t); };
    threadMgr.OnException = [this](TThreadMgr*, std::exception_ptr e) { LurApplication::HandleException(this, e); };
    threadMgr.OnProgress = [this](TThreadMgr*) { PokazPrzyciski(); };
}

void TCenSzukaj::ZbudujWyniki() {
    pWyniki = new TPanelEx(pTresc);
    pWyniki->SetBevelOuter(bvNone);
    pWyniki->setGeometry(0, 140, 420, 200);
    pWyniki->hide();
    tabs = new QTabBar(pWyniki);
    tabs->setDrawBase(false);
    tabs->setFocusPolicy(Qt::NoFocus);
    // The first tab added also emits currentChanged, so WypelnijListe already runs inside
    // UstawZbior. The grid must exist by then.
    QObject::connect(tabs, &QTabBar::currentChanged, this, [this](int) { WypelnijListe(); });
    hdr = new TGridHeader(pWyniki);
    lbox = new TLurGrid(pWyniki);
    lbox->setObjectName("lbox");
    lbox->SetFixedRows(0);
    lbox->SetFixedCols(0);
    lbox->SetOptions(goRowSelect | goAlwaysShowSelection);
    lbox->SetColCount(2);
    lbox->SetRowCount(1);
    lbox->SetColWidths(0, 70);
    lbox->SetColWidths(1, 300);
    hdr->SetGrid(lbox);
    hdr->SetColumns({"Indeks", "Nazwa"});
    lbox->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        // The grid keeps one row even when the list is empty, so row 0 may have no entry behind
        // it.
        if (row < 0 || row >= static_cast<int>(lista_.size())) return;
        const int i = lista_[static_cast<std::size_t>(row)];
        const TSearchResults::TWpis& w = Wyniki.Wpis(i);
        const int zakladka = tabs->currentIndex();
        // Entries above the level of the open tab are blue, and those two or more levels above it
        // are bold as well. On tab 2, level 2 is black, level 1 is blue and level 0 is blue and
        // bold.
        const bool powyzej = w.Poziom < zakladka;
        QFont f = c.font();
        f.setBold(w.Poziom < zakladka - 1);
        c.setFont(f);
        if (st & gdSelected) {
            c.fillRect(r, ToQColor(powyzej ? clBlue : clGray));
            c.setPen(Qt::white);
        } else {
            c.fillRect(r, Qt::white);
            c.setPen(powyzej ? ToQColor(clBlue) : QColor(Qt::black));
        }
        // The names are read from the catalogue after the painting: a read waits for the
        // service, and the wait paints the window again from inside this paint.
        if (col != 0 && !w.NazwaWczytana) DoczytajNazwy(i);
        const std::string& t = col == 0 ? w.Indeks : w.Nazwa;
        c.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, col == 0 ? ToQ(t) : ToQKodWewn(t));
    };
    // The move waits for the event loop because NaWpis leads to Nastepny, which sets the grid's
    // row again, and the grid should finish this selection first.
    lbox->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (row >= 0 && row < static_cast<int>(lista_.size()))
            QTimer::singleShot(0, this, [this, row] { NaWpis(row); });
    };
    // Acts as a key press: Right opens the next tab, and on the last tab Return closes the window
    // if no job is running.
    lbox->OnDblClick = [this](QObject*) {
        int key = tabs->currentIndex() == tabs->count() - 1 ? Qt::Key_Return : Qt::Key_Right;
        FormKeyDown(key, 0);
    };
    lblInfo = new QLabel(pWyniki);
    btnCofnij = PrzyciskKatalogu(pWyniki, "Nowe szukanie", sbBackspace, [this] { Lista(); });
    btnCofnij->setToolTip(ToQ("Backspace - zmiana parametrów szukania"_cp));
}

// Binds the window to a catalogue and shows it; without an owner or a set it does nothing. Tabs
// are appended, so call it once per window. Wyniki is replaced before the tabs are added, because
// adding the first one already fills the list from it.
void TCenSzukaj::UstawZbior(TLurForm* wlasciciel, TZbKatalogCen* zbior) {
    if (!wlasciciel || !zbior) return;
    zb_ = zbior;
    tabela_ = zb_->ZbiorKatalog() + "\\" + zb_->ZbiorTabela();
    sprzet_ = TabelaSprzetu(tabela_);
    Wyniki = TSearchResults(tabela_);
    const std::string_view zakladki[4] = {"Gałęzie"_cpv, "Grupy", "Asortymenty", "Artykuły"_cpv};
    const std::string_view zakladkiS[3] = {"Grupy", "Podgrupy", "Jednostki"};
    if (sprzet_)
        for (auto t : zakladkiS) tabs->addTab(ToQ(t));
    else
        for (auto t : zakladki) tabs->addTab(ToQ(t));
    // Over a materials or equipment catalogue "Nast." and "Lista" stand beside the modes.
    btnNastepny->SetOpis("Nast.");
    btnNastepny->setGeometry(238, 6, 63, 30);
    btnLista->setGeometry(238, 38, 63, 30);
    btnLista->show();
    rbTryb->setGeometry(4, 2, 230, 70);
    const QWidget* w = wlasciciel;
    PlaceRect(const_cast<QWidget*>(w), w->width() - 340, w->height() - 220, 310, 180);
    // Shown before the mode is set, because UstawTryb opens the balloon only over a visible
    // window.
    show();
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    // Shift held at opening chooses the search by words. Otherwise the mode follows the
    // catalogue's present order: by name gives 1, anything else gives 0.
    UstawTryb(shift ? 2 : zb_->Tryb() == TrybNazwy() ? 1 : 0);
}

// Numbers of the set's orders, which differ between equipment and materials. A search by index
// needs this order in place before FindKey.
int TCenSzukaj::TrybIndeksu() const { return sprzet_ ? 2 : 3; }
int TCenSzukaj::TrybNazwy() const { return sprzet_ ? 3 : 5; }

void TCenSzukaj::UstawTryb(int tryb) {
    tryb_ = tryb;
    {
        QSignalBlocker b(rb[tryb]);
        rb[tryb]->setChecked(true);
    }
    // Keeps Zmiana quiet while the mask and text are replaced, so that no job starts from them.
    // TKoniec lowers the flag on leaving, also after an exception.
    wZmianie_ = true;
    struct TKoniec {
        bool& f;
        ~TKoniec() { f = false; }
    } koniec{wZmianie_};
    // Since Zmiana is held back, pokolenie_ does not grow here; a job still running is rejected by
    // its cancelled state.
    threadMgr.CancelJob();
    if (tryb == kSzukajIndeks) {
        if (zb_ && zb_->Tryb() != TrybIndeksu()) zb_->UstawIndeks(static_cast<std::uint8_t>(TrybIndeksu()));
        edSzukaj->SetEditMask(sprzet_ ? "99999#;0;_" : "9999999#;0;_");
        // Starts from the index of the current row, all selected, so that the first digit typed
        // replaces it. A closed or empty set gives an empty edit.
        const std::string inde =
            zb_ && zb_->Active() && !zb_->IsEmpty() ? Trim(zb_->FieldByName("INDE").AsString()) : "";
        edSzukaj->SetText(inde);
        edSzukaj->SelectAll();
    } else {
        edSzukaj->SetEditMask("");
        edSzukaj->SetText("");
        // Cleared here by hand, because PokazPrzyciski(true) leaves Indeksy alone while wZmianie_
        // is set.
        Indeksy.clear();
        Wyniki.Clear();
    }
    PokazPrzyciski(true);
    edSzukaj->setFocus();
    if (tryb == kSzukajFragment && Trim(edSzukaj->Text()).empty() && isVisible()) PokazPodpowiedzSlow(this, edSzukaj);
}

void TCenSzukaj::Zmiana() {
    if (wZmianie_) return;
    // Raised before the text is looked at, so that clearing the edit also outdates a finished job
    // not yet delivered. A job begun at 5 is dropped once the field is 6.
    ++pokolenie_;
    PokazPrzyciski(true);
    if (Trim(edSzukaj->Text()).empty()) threadMgr.CancelJob();
    else threadMgr.StartJob(tryb_ == kSzukajFragment ? 2 : 1);
}

// Takes over a finished job. By index, the catalogue itself is positioned here; by name, the job's
// indexes are loaded into Wyniki and the first hit is shown afterwards.
void TCenSzukaj::PoZadaniu(TJobThread* watek) {
    auto* d = watek->DataAs<TDaneJobu>();
    // A job a later keystroke has overtaken brings nothing.
    if (watek->Cancelled() || d->Pokolenie != pokolenie_) return;
    ++Wyniki_Przyjete;
    znaleziono_ = false;
    if (d->Tryb == kSzukajIndeks) {
        if (zb_->Tryb() != TrybIndeksu()) zb_->UstawIndeks(static_cast<std::uint8_t>(TrybIndeksu()));
        znaleziono_ = zb_->FindKey({d->Tekst});
    } else {
        Indeksy = d->Indeksy;
        Wyniki.Wczytaj(Indeksy);
        znaleziono_ = !Indeksy.empty();
        // Runs after this handler has returned. Nastepny checks the mode and the number of hits
        // again, as both may have changed by then.
        if (znaleziono_) QTimer::singleShot(0, this, [this] { Nastepny(true); });
    }
    PokazPrzyciski();
    if (!znaleziono_) hb->ShowTimedHint("Nie znaleziono \"" + d->Tekst + "\"", 0, 5000);
}

// With przesun it steps to the next hit, without it it shows the current one again. Either way the
// catalogue moves to that index, and the hint bar gives the hit's number and the total, as in
// (2/15).
void TCenSzukaj::Nastepny(bool przesun) {
    if (tryb_ == kSzukajIndeks || Wyniki.Trafienia() == 0) return;
    const int i = przesun ? Wyniki.Nastepny() : Wyniki.Biezacy();
    if (i < 0) return;
    const TSearchResults::TWpis& w = Wyniki.Wpis(i);
    char t[96];
    std::snprintf(t, sizeof t, "Indeks: %s  (%d/%d)", w.Indeks.c_str(), w.NrTrafienia, Wyniki.Trafienia());
    hb->SetTextLeft(t);
    if (zb_->Tryb() != TrybIndeksu()) zb_->UstawIndeks(static_cast<std::uint8_t>(TrybIndeksu()));
    zb_->FindKey({w.Indeks});
    // The hit may be missing from the open tab's list; the selected row then stays where it was.
    for (std::size_t r = 0; r < lista_.size(); ++r)
        if (lista_[r] == i) lbox->SetRow(static_cast<int>(r));
    PokazPrzyciski();
    lbox->InvalidateGrid();
}

void TCenSzukaj::DoczytajNazwy(int i) {
    QTimer::singleShot(0, this, [this, i] {
        // Reading waits and lets the window paint, which queues more requests, so one read runs at
        // a time. The entry is checked again because the results may have changed since the paint.
        // Requests dropped here are not lost: the repaint after the read asks again for names
        // still missing.
        if (nazwyWToku_ || i >= Wyniki.Count() || Wyniki.Wpis(i).NazwaWczytana) return;
        nazwyWToku_ = true;
        struct TKoniec {
            bool& f;
            ~TKoniec() { f = false; }
        } koniec{nazwyWToku_};
        Wyniki.Nazwa(i, [this](const std::vector<std::string>& ind) { return PobierzNazwy(tabela_, ind); });
        // The list's cells are drawn on its view: the grid's own frame holds none of them.
        lbox->viewport()->update();
    });
}

// The row must lie within lista_. The entry may stand above the article level, so TrafienieOd
// supplies the hit to show, and a negative answer leaves everything as it was.
void TCenSzukaj::NaWpis(int row) {
    const int i = Wyniki.TrafienieOd(lista_[static_cast<std::size_t>(row)]);
    if (i < 0) return;
    Wyniki.UstawBiezacy(i);
    Nastepny(false);
}

// Toggles between the small search box and the box with results, keeping the bottom right corner
// in place.
void TCenSzukaj::Lista() {
    const QRect r = geometry();
    if (!pWyniki->isVisible()) {
        // The fixed size is released first, or the window could not grow to the new bounds.
        SetFixedWidth(0);
        SetFixedHeight(0);
        SetMinWidth(400);
        SetMaxWidth(500);
        SetMinHeight(200);
        QWidget* w = qobject_cast<QWidget*>(Owner());
        const int h = std::max(360, w ? w->height() * 2 / 5 : 360);
        // QRect's right is left + width - 1, hence the + 1. A box at 660, 310 wide, has right 969;
        // the new left is 550, and 550 + 420 - 1 is 969 again.
        SetBounds(r.right() - 420 + 1, r.bottom() - h + 1, 420, h);
        std::string info = sprzet_ ? "Sprzęt zawierający w nazwie "_cp : "Materiały zawierające w nazwie "_cp;
        bool pierwsze = true;
        std::string w1;
        // The added space closes the last word, and repeated spaces are skipped. The text "rura
        // pcv" gives "rura" + "pcv", each word in its own quotes.
        for (char c : Trim(edSzukaj->Text()) + " ") {
            if (c != ' ') {
                w1 += c;
                continue;
            }
            if (w1.empty()) continue;
            info += (pierwsze ? "\"" : " + \"") + w1 + "\"";
            pierwsze = false;
            w1.clear();
        }
        lblInfo->setText(ToQ(info));
        pWyniki->show();
        // Must follow show(), because FormResize lays out the results only while they are visible.
        FormResize();
        tabs->setCurrentIndex(tabs->count() - 1);
        // Called directly, since setCurrentIndex emits nothing when the last tab is already open.
        WypelnijListe();
        lbox->setFocus();
    } else {
        pWyniki->hide();
        // The limits go first: 310 by 180 lies below the minimum of 400 by 200 set for the list.
        SetMinWidth(0);
        SetMaxWidth(0);
        SetMinHeight(0);
        SetBounds(r.right() - 310 + 1, r.bottom() - 180 + 1, 310, 180);
        SetFixedWidth(310);
        SetFixedHeight(180);
        edSzukaj->setFocus();
    }
    PokazPrzyciski();
}

void TCenSzukaj::FormResize() {
    TLurForm::FormResize();
    // A resize may come before FormCreate has built the panel.
    if (!pWyniki || !pWyniki->isVisible()) return;
    pWyniki->setGeometry(0, 102, pTresc->width(), std::max(60, pTresc->height() - 102));
    const int szer = pWyniki->width() - 8;
    lblInfo->setGeometry(4, 0, szer, 16);
    tabs->setGeometry(4, 18, szer, 24);
    hdr->setGeometry(4, 44, szer, 20);
    // The 96 covers the 64 above the list and 32 for the button below. In a panel 258 high the
    // list is 162, ends at 226, and the button starts at 228.
    lbox->setGeometry(4, 64, szer, std::max(20, pWyniki->height() - 96));
    btnCofnij->setGeometry(4, pWyniki->height() - 30, 120, 26);
    lbox->SetColWidths(1, std::max(100, lbox->viewport()->width() - 72));
}

// Rebuilds the rows for the open tab and selects the current hit again if it is among them.
// Without tabs the index is -1, taken as 0.
void TCenSzukaj::WypelnijListe() {
    Wyniki.Zakladka = std::max(0, tabs->currentIndex());
    lista_ = Wyniki.DoListy(Wyniki.Zakladka);
    lbox->SetRowCount(std::max<int>(1, static_cast<int>(lista_.size())));
    lbox->SetColWidths(1, std::max(100, lbox->viewport()->width() - 72));
    for (std::size_t r = 0; r < lista_.size(); ++r)
        if (lista_[r] == Wyniki.Biezacy()) lbox->SetRow(static_cast<int>(r));
    lbox->InvalidateGrid();
}

// Sets buttons and prompts from the present state; wyczysc first forgets the last result.
void TCenSzukaj::PokazPrzyciski(bool wyczysc) {
    if (wyczysc) {
        znaleziono_ = false;
        if (tryb_ != kSzukajIndeks && !wZmianie_) Indeksy.clear();
    }
    const bool wyniki = pWyniki->isVisible();
    if (wyniki) {
        // FormKeyDown tests these same states, so F3 and F4 are also off while the list is open.
        btnNastepny->setEnabled(false);
        btnLista->setEnabled(false);
        btnCofnij->setEnabled(true);
    } else {
        const bool nazwa = tryb_ != kSzukajIndeks;
        btnNastepny->setEnabled(nazwa && Wyniki.NastepnyIndeks() >= 0);
        btnLista->setEnabled(nazwa && Wyniki.Trafienia() > 0);
        btnCofnij->setEnabled(false);
    }
    // When a result stands and no search is running, neither branch applies, and the hit's text
    // set by Nastepny stays.
    if (threadMgr.State() == 2) {
        hb->SetTextLeft("Szukam...");
        hb->SetTextCenter("");
    } else if (!znaleziono_) {
        static constexpr std::string_view srodek[3] = {"Podaj indeks", "Podaj początek nazwy"_cpv,
                                                       "Podaj fragment nazwy"};
        hb->SetTextLeft("");
        hb->SetTextCenter(std::string(srodek[tryb_]));
    }
}

void TCenSzukaj::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // Coming back to the window returns the focus to the edit, except when the list is open.
    if (Active() && edSzukaj && !pWyniki->isVisible()) {
        PokazPrzyciski();
        edSzukaj->setFocus();
    }
}

void TCenSzukaj::FormKeyDown(int& key, TShiftState shift) {
    if (shift == 0) {
        const bool wyniki = pWyniki->isVisible();
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter goes one tab deeper and closes the window from the last tab, or at once
                // without the list. While a job is not idle it closes nothing, but the key is
                // still consumed.
                if (wyniki && tabs->currentIndex() < tabs->count() - 1) tabs->setCurrentIndex(tabs->currentIndex() + 1);
                else if (threadMgr.State() == 0) close();
                key = 0;
                return;
            case Qt::Key_Backspace:
                if (wyniki) {
                    Lista();
                    key = 0;
                    return;
                }
                // Without the list, Backspace and the arrows go on to the base class, as they are
                // editing keys.
                break;
            case Qt::Key_Left:
            case Qt::Key_Right:
                if (wyniki) {
                    const int t = tabs->currentIndex() + (key == Qt::Key_Left ? -1 : 1);
                    // The arrows stop at the first and last tab instead of wrapping round.
                    if (t >= 0 && t < tabs->count()) tabs->setCurrentIndex(t);
                    key = 0;
                    return;
                }
                break;
            case Qt::Key_F3:
                key = 0;
                if (btnNastepny->isEnabled()) Nastepny(true);
                return;
            case Qt::Key_F4:
                key = 0;
                if (btnLista->isEnabled()) Lista();
                return;
            default: break;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

}  // namespace lurax
