/*
 * Searches the estimates of a tree as the user types and takes the chosen hit back to that tree.
 * Each change of the text or of the content check box starts a background job; its hits go to
 * `wyniki_`, which the list draws row by row. Choosing a row starts a second job that fetches the
 * names shown under the list. Accepting selects the node in the tree, closes the window and asks
 * the owning window to show the place of the hit. `Otworz` has to hand over the tree first,
 * because the opening text, the search and the accept all read `tree_`.
 */
#include "estimate/qt/uKosztSzukaj.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "estimate/KosztWykop.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace lurax {

namespace {

// Belongs to one search thread: the request is filled in before the job, worked on by the thread,
// and its results are moved out afterwards.
struct TDaneSzukania : TJobData {
    TZadanieSzukania z;
};

// The names job's own copy of the request, with the text it builds from it, so the window can
// prepare the next request in `nazwy_` meanwhile.
struct TDaneNazw : TJobData {
    TNazwyWybranego w;
    std::string tekst;
};

const std::pair<const char*, std::string_view> kLegenda[] = {
    {"bud:", "- nazwa budowy"},
    {"ob:", "- nazwa obiektu"},
    {"rr:", "- rodzaj robót"_cpv},
    {"naz:", "- nazwa kosztorysu (bez podziału)"_cpv},
    {"adr:", "- lokalizacja robót "_cpv},
    {"zam:", "- dane zamawiającego/inwestora"_cpv},
    {"wyk:", "- dane wykonawcy"},
    {"spo:", "- dane sporządzającego"_cpv},
    {"kom:", "- komentarz/notatka do kosztorysu"},
    {"cpv:", "- kod i nazwa CPV dla kosztorysu"},
    {"gr:", "- nazwa grupy/działu w kosztorysie"_cpv},
    {"poz:", "- nazwa lub opis pozycji w kosztorysie"},
    {"rms:", "- symbol i nazwa środka w kosztorysie"_cpv},
};

// Draws a text whose matches lie between chr(1) and chr(2) in the highlight colour.
void TekstZeZnacznikami(QPainter& p, int x, const QRect& r, const std::string& tekst, const QColor& kolor,
                        const QColor& wyroznienie) {
    // Collects characters until a marker, then draws the piece in the colour valid so far and
    // moves `x` past it. With `ab`, chr(1), `cd`, chr(2), `e`, the pieces `ab` and `e` get the
    // plain colour and `cd` the highlight. The markers themselves are not drawn, and a highlight
    // that is never closed runs to the end.
    std::string kawalek;
    bool wyr = false;
    auto wypisz = [&] {
        if (kawalek.empty()) return;
        const QString q = ToQ(kawalek);
        p.setPen(wyr ? wyroznienie : kolor);
        p.drawText(QRect(x, r.top(), std::max(r.right() - x, 0), r.height()), Qt::AlignVCenter | Qt::AlignLeft, q);
        x += p.fontMetrics().horizontalAdvance(q);
        kawalek.clear();
    };
    for (char c : tekst) {
        if (c == kZnacznikOd || c == kZnacznikDo) {
            wypisz();
            wyr = c == kZnacznikOd;
        } else {
            kawalek += c;
        }
    }
    wypisz();
}

}  // namespace

TKosztSzukaj::~TKosztSzukaj() {
    // Qt drops this connection by itself only in the QObject destructor, after the child widgets
    // are gone. A focus change while they are being deleted would otherwise reach the handler,
    // which uses the legend. The job callbacks capture the window too, hence the cancelling.
    QObject::disconnect(fokus_);
    szukThread.CancelJob();
    kosztThread.CancelJob();
}

void TKosztSzukaj::FormCreate() {
    SetCaption("Szukanie Kosztorysów"_cp);
    SetMinWidth(550);
    SetMinHeight(300);
    CenterWindow(700, 500);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    ZbudujSzukanie(w);
    ZbudujKosztorys(w);
    lbox = new TListaRysowana(w);
    lbox->WysokoscLinii = 17;
    lbox->OnRysuj = [this](QPainter& p, int i, const QRect& r, bool wybrana) { RysujLinie(p, i, r, wybrana); };
    lbox->OnZmiana = [this] { AktualizujInfo(); };
    lbox->OnAkceptuj = [this] { hbAccept(nullptr); };
    SetAlign(lbox, alClient);
    ZbudujLegende(w);
    // The filters come after the controls are built, since `eventFilter` uses both `edit` and the
    // legend.
    pLegenda->installEventFilter(this);
    pSzukaj->installEventFilter(this);
    edit->OnChange = [this](QObject*) { Szukaj(); };
    // `clicked` comes from the user's click and not from `setChecked`, so setting the box in code
    // does not write the setting back.
    QObject::connect(cbox, &QCheckBox::clicked, this, [this](bool v) {
        if (!isVisible()) return;
        edit->setFocus();
        if (UslugiBlokowe().UstawKosztSzukPelne) UslugiBlokowe().UstawKosztSzukPelne(v);
        Szukaj();
    });
    // Hides the legend once the focus goes anywhere outside it, including to no widget at all when
    // the application loses the focus.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* teraz) {
        if (pLegenda->isVisible() && teraz != pLegenda && !pLegenda->isAncestorOf(teraz) && teraz != btnLegenda)
            PokazLegende(false);
    });
    hb->SetTextAccept({});
    PodlaczZadania();
}

// The text searched for and whether the estimates' content is searched too.
void TKosztSzukaj::ZbudujSzukanie(QWidget* w) {
    pSzukaj = new TPanelEx(w);
    pSzukaj->SetBevelOuter(bvNone);
    pSzukaj->setFixedHeight(78);
    SetAlign(pSzukaj, alTop);
    lblEdit =
        KitLabel(pSzukaj, "Podaj symbol kosztorysu lub fragment nazwy:"_cp, VclFont("MS Sans Serif", 11), clBlack);
    lblEdit->setGeometry(12, 4, 400, 16);
    // The width given here is only a start: `eventFilter` fits the field to the panel on each
    // resize.
    edit = new TLurEdit(pSzukaj);
    edit->setFont(VclFont("Courier New", 16, fsBold));
    edit->SetColor(clYellow);
    edit->setGeometry(12, 22, 500, 26);
    cbox = new QCheckBox(ToQ("przeszukuj &treść kosztorysów (wolniej)"_cpv), pSzukaj);
    cbox->setGeometry(12, 52, 400, 22);
    cbox->setChecked(UslugiBlokowe().KosztSzukPelne && UslugiBlokowe().KosztSzukPelne());
}

// The estimate of the chosen line (shown with a line chosen).
void TKosztSzukaj::ZbudujKosztorys(QWidget* w) {
    pKosztorys = new TPanelEx(w);
    pKosztorys->SetBevelOuter(bvNone);
    pKosztorys->setFixedHeight(76);
    SetAlign(pKosztorys, alBottom);
    lblKosztSymb = KitLabel(pKosztorys, "", VclFont("Courier New", 14, fsBold), clNavy);
    lblKosztSymb->setGeometry(12, 4, 200, 18);
    lblKosztNaz = KitLabel(pKosztorys, "", VclFont("Tahoma", 13), clBlack);
    // Only the position is set here; `UlozInfo` gives the label its width and height, which depend
    // on the wrapped text.
    lblKosztNaz->setWordWrap(true);
    lblKosztNaz->move(12, 24);
    btnLegenda = new TLurBtn(pKosztorys);
    btnLegenda->SetOpis("&Legenda");
    // Without this a click would take the focus from the open legend, the focus handler would hide
    // it, and the click would then find it hidden and show it again.
    btnLegenda->setFocusPolicy(Qt::NoFocus);
    btnLegenda->OnClick = [this](QObject*) { PokazLegende(pLegenda->isHidden()); };
    pKosztorys->hide();
}

// The legend of the line kinds' tags.
void TKosztSzukaj::ZbudujLegende(QWidget* w) {
    pLegenda = new TPanelEx(w);
    pLegenda->SetColor(clInfoBk);
    // The legend must be able to hold the focus, because losing it is what closes the legend.
    pLegenda->setFocusPolicy(Qt::StrongFocus);
    int y = 6;
    for (const auto& [tag, opis] : kLegenda) {
        KitLabel(pLegenda, tag, VclFont("Courier New", 13, fsBold), clGray)->setGeometry(8, y, 50, 16);
        KitLabel(pLegenda, std::string(opis), VclFont("Tahoma", 13), clBlack)->setGeometry(58, y, 300, 16);
        y += 16;
    }
    auto* uwaga = KitLabel(
        pLegenda, "Możesz dodać taki skrót do pola wyszukiwania,\r\nby ograniczyć wyniki do danego typu wierszy."_cp,
        VclFont("Tahoma", 13, fsBold), clMaroon);
    uwaga->setText(
        ToQLinie("Możesz dodać taki skrót do pola wyszukiwania,\r\nby ograniczyć wyniki do danego typu wierszy."_cp));
    uwaga->setGeometry(8, y + 6, 340, 34);
    // The 13 entries of 16 pixels take `y` from 6 to 214, so the note stands at 220 to 254 and the
    // panel is 260 high.
    pLegenda->resize(360, y + 46);
    pLegenda->hide();
}

void TKosztSzukaj::Otworz(TKosTree& tree) {
    // Set before `show()`, so that the tree is known by the time the window starts up.
    tree_ = &tree;
    show();
}

void TKosztSzukaj::FormInit() {
    if (tree_) {
        // The symbol current at opening; `PoSzukaniu` puts the selection on its first hit.
        symbolStartowy_ = tree_->GetSymbol();
        edit->SetText(tree_->Dane().OstatnieSzukanie);
    }
    // With the previous search selected, typing replaces it.
    edit->selectAll();
    edit->setFocus();
    Podpowiedz();
}

void TKosztSzukaj::Podpowiedz() {
    auto* info = new TInfoPanel(this);
    if (!info->UseKey("kosSzukajPodpowiedz")) return;
    info->SetTitle("Możesz podać kilka słów (fragmentów słów) oddzielonych spacją."_cp);
    info->SetText(
        "Zaznacz \"przeszukuj treść\", aby wyszukiwać również: grupy, pozycje, nakłady\r"
        "wewnątrz kosztorysów (normalnie sprawdza tylko nazwę robót, inwestora itp.)"_cp);
    QPoint p;
    ControlPoint(edit, 6, p, 2, 30);
    info->SetPlacement(7);
    info->MoveTo(p);
    info->WatchControls({edit, cbox});
    info->CloseOnKey(edit);
    info->ShowAfter(0);
}

// ---------------------------------------------------------------- the jobs

void TKosztSzukaj::PodlaczZadania() {
    szukThread.OnThreadCreate = [](TThreadMgr*, TJobThread* t) { t->Data = std::make_unique<TDaneSzukania>(); };
    szukThread.OnJobBefore = [this](TThreadMgr*, TJobThread* t) {
        TZadanieSzukania& z = t->DataAs<TDaneSzukania>()->z;
        // The nodes and the controls' values are gathered here, before the job starts, so the
        // thread itself does not read widgets.
        z.Wezly = tree_ ? tree_->GetWszystkie() : std::make_unique<TKTNodes>();
        // Travels with the request and ends up in `trzymaj_`, beside the results that point to the
        // tree's nodes.
        z.Trzymaj = tree_ ? tree_->Dane().Trzymaj() : nullptr;
        z.Zapytanie = edit->Text();
        z.Tresc = cbox->isChecked();
        z.OnPostep = [this, t](const std::vector<TWynikSzukania>& wyniki, int procent) {
            // Called from the running job, so the display is updated through `Synchronizuj`. The
            // lambda borrows `kopia` by reference and must therefore have finished before this
            // function returns.
            std::vector<TWynikSzukania> kopia = wyniki;
            t->Synchronizuj([&] {
                // The job may have been cancelled while the update waited; its partial hits must
                // not replace those of a newer search.
                if (t->Cancelled()) return;
                PokazWyniki(kopia);
                hb->SetTextLeft("Szukam...  (" + std::to_string(procent) + " %)");
            });
        };
        hb->SetTextLeft("Szukam...");
        pKosztorys->hide();
        PokazWyniki({});
    };
    szukThread.OnJobExecute = [](TThreadMgr*, TJobThread* t) {
        t->DataAs<TDaneSzukania>()->z.Wykonaj([t] { return t->Cancelled(); });
    };
    szukThread.OnJobAfter = [this](TThreadMgr*, TJobThread* t) {
        TZadanieSzukania& z = t->DataAs<TDaneSzukania>()->z;
        // Taken over before the results are stored, so the nodes they point to are held from the
        // start.
        trzymaj_ = z.Trzymaj;
        PoSzukaniu(std::move(z.Wyniki));
    };
    kosztThread.OnThreadCreate = [](TThreadMgr*, TJobThread* t) { t->Data = std::make_unique<TDaneNazw>(); };
    // The request is handed over on the main thread just before the job starts, never while
    // an earlier job still reads it.
    kosztThread.OnJobBefore = [this](TThreadMgr*, TJobThread* t) { t->DataAs<TDaneNazw>()->w = nazwy_; };
    // Works only on the thread's copy: `AktualizujInfo` may be rewriting `nazwy_` at the same
    // time.
    kosztThread.OnJobExecute = [](TThreadMgr*, TJobThread* t) {
        TDaneNazw& d = *t->DataAs<TDaneNazw>();
        d.tekst = TekstNazw(d.w, CzytajKosztorysZrodla);
    };
    kosztThread.OnJobAfter = [this](TThreadMgr*, TJobThread* t) {
        lblKosztNaz->setText(ToQLinie(t->DataAs<TDaneNazw>()->tekst));
        UlozInfo();
    };
}

// Blank text cancels the running search and empties the list. Otherwise only the start is given
// here: the job reads the text and the check box itself in `OnJobBefore`.
void TKosztSzukaj::Szukaj() {
    if (Trim(edit->Text()).empty()) {
        szukThread.CancelJob();
        hb->ShowInfo("Wprowadź szukane słowa lub symbol..."_cp);
        hb->SetTextAccept({});
        pKosztorys->hide();
        PokazWyniki({});
        return;
    }
    szukThread.StartJob(0);
}

void TKosztSzukaj::PokazWyniki(const std::vector<TWynikSzukania>& wyniki) {
    // Replaced before the row count is set, because `RysujLinie` indexes `wyniki_` by row without
    // a range check. The explicit update repaints rows whose content changed while their number
    // did not.
    wyniki_ = wyniki;
    lbox->UstawIlosc(static_cast<int>(wyniki_.size()));
    lbox->viewport()->update();
}

void TKosztSzukaj::PoSzukaniu(std::vector<TWynikSzukania> wyniki) {
    PokazWyniki(wyniki);
    hb->SetTextLeft({});
    if (wyniki_.empty()) {
        hb->ShowError("Nie znaleziono!");
        hb->SetTextAccept({});
        pKosztorys->hide();
        return;
    }
    hb->SetTextCenter(wyniki_.size() == 1 ? "Enter - Wybór"_cp : "góra/dół, Enter - Wybór"_cp);
    hb->SetTextAccept("Wybierz");
    // The first hit of the estimate that was current at opening, or the first row when it has
    // none.
    int start = 0;
    for (std::size_t i = 0; i < wyniki_.size(); ++i)
        if (wyniki_[i].Wezel && wyniki_[i].Wezel->Symbol == symbolStartowy_) {
            start = static_cast<int>(i);
            break;
        }
    pKosztorys->show();
    UlozInfo();
    lbox->UstawIndeks(start);
    // Emptied so that `AktualizujInfo` does not take the symbol for unchanged and skip loading the
    // names, as it would when the same estimate is chosen again.
    lblKosztSymb->clear();
    AktualizujInfo();
}

// ---------------------------------------------------------------- the names of the selection

void TKosztSzukaj::AktualizujInfo() {
    const int i = lbox->Indeks();
    if (i < 0 || i >= static_cast<int>(wyniki_.size()) || !wyniki_[static_cast<std::size_t>(i)].Wezel) return;
    TKTNode* n = wyniki_[static_cast<std::size_t>(i)].Wezel;
    const QString symbol = ToQ(n->GetSymbol());
    // One estimate can have several lines in a row; moving between them does not start the names
    // job again.
    if (symbol == lblKosztSymb->text()) return;
    lblKosztSymb->setText(symbol);
    lblKosztNaz->setText("...");
    // The node keeps its symbol without the dashes of its display form.
    const std::string s = TrimRight(n->Symbol);
    if (!tree_) return;
    TNazwyWybranego& w = nazwy_;
    // Cleared first, so a building or object not found in the tree stays null instead of keeping
    // the previous selection's node.
    w = {};
    w.Symbol = s;
    w.Typ = tree_->Typ();
    w.Katalog = tree_->Katalog();
    w.Trzymaj = tree_->Dane().Trzymaj();
    // The symbol's leading parts lead to its parent nodes. With lengths 3 and 2, `ABCDEFG` looks
    // up `ABC` and then `ABCDE`, while `AB` looks up `AB` and skips the object. The `max` keeps a
    // negative length from becoming a huge unsigned one.
    const std::size_t bud = static_cast<std::size_t>(std::max(SymbKos1, 0));
    const std::size_t ob = static_cast<std::size_t>(std::max(SymbKos1 + SymbKos2, 0));
    if (TKTElement* e = tree_->ZnajdzSymbol(s.substr(0, std::min(bud, s.size())))) w.Budowa = e->Wezel;
    if (s.size() >= ob)
        if (TKTElement* e = tree_->ZnajdzSymbol(s.substr(0, ob))) w.Obiekt = e->Wezel;
    kosztThread.StartJob(0);
}

void TKosztSzukaj::UlozInfo() {
    // The width must be fixed before `adjustSize`, which then finds the height of the wrapped
    // text. A label 80 high starting at 24 has its bottom at 103 and makes the panel 106 high; a
    // short one leaves it at 76.
    lblKosztNaz->setFixedWidth(std::max(width() - 22, 50));
    lblKosztNaz->adjustSize();
    pKosztorys->setFixedHeight(std::max(lblKosztNaz->geometry().bottom() + 3, 76));
    btnLegenda->setGeometry(pKosztorys->width() - 92, 1, 84, 22);  // above the names, which start at 24
}

void TKosztSzukaj::resizeEvent(QResizeEvent* e) {
    TLurForm::resizeEvent(e);
    // A resize can arrive before `FormCreate` has built the controls.
    if (!edit) return;
    lbox->viewport()->update();
    UlozInfo();
}

bool TKosztSzukaj::eventFilter(QObject* o, QEvent* e) {
    if (o == pSzukaj && e->type() == QEvent::Resize) edit->resize(std::max(pSzukaj->width() - 30, 50), edit->height());
    // A click on the legend hides it again.
    if (o == pLegenda && e->type() == QEvent::MouseButtonPress) PokazLegende(false);
    return TLurForm::eventFilter(o, e);
}

void TKosztSzukaj::PokazLegende(bool pokaz) {
    if (!pokaz) {
        // Hidden before the edit takes the focus, so the focus handler finds the legend already
        // invisible and does not call back here.
        pLegenda->hide();
        edit->setFocus();
        // The caret goes to the end with nothing selected, so a tag typed next is added to the
        // text.
        edit->setCursorPosition(edit->text().size());
        return;
    }
    const QPoint dol = btnLegenda->mapTo(pLegenda->parentWidget(), QPoint(0, 0));
    // The legend's bottom meets the button's top: a button at 425 puts a legend 260 high at 165.
    // In a low window it stops at the upper edge.
    pLegenda->move(lbox->geometry().left() + 75, std::max(dol.y() - pLegenda->height(), 0));
    pLegenda->raise();
    pLegenda->show();
    pLegenda->setFocus();
}

// ---------------------------------------------------------------- drawing

void TKosztSzukaj::RysujLinie(QPainter& p, int i, const QRect& r, bool wybrana) {
    const TWynikSzukania& w = wyniki_[static_cast<std::size_t>(i)];
    p.fillRect(r, wybrana ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    const QColor szary(0x80, 0x80, 0x80);
    p.setFont(VclFont("Courier New", 14));
    if (!w.Wezel) {
        p.setPen(szary);
        p.drawText(QRect(4, r.top(), 81, r.height()), Qt::AlignVCenter | Qt::AlignLeft, "...");
    } else {
        // Only the first of consecutive lines of one estimate has its symbol in blue; the
        // following ones are black, which shows them as a group.
        const bool kolejna = i > 0 && wyniki_[static_cast<std::size_t>(i - 1)].Wezel &&
                             wyniki_[static_cast<std::size_t>(i - 1)].Wezel->Symbol == w.Wezel->Symbol;
        p.setPen(kolejna ? QColor(Qt::black) : QColor(Qt::blue));
        p.drawText(QRect(4, r.top(), 81, r.height()), Qt::AlignVCenter | Qt::AlignLeft, ToQ(w.Wezel->GetSymbol()));
    }
    std::string tag, tekst = w.Linia;
    // A line is a tag and a text split by the first tab; without a tab it is all text and the tag
    // column stays empty.
    if (const auto tab = w.Linia.find('\t'); tab != std::string::npos) {
        tag = w.Linia.substr(0, tab);
        tekst = w.Linia.substr(tab + 1);
    }
    p.setFont(VclFont("Courier New", 13));
    TekstZeZnacznikami(p, 85, r, tag, szary, QColor(0x80, 0, 0));
    p.setFont(VclFont("Tahoma", 14));
    // The text column starts at 115, so this is what remains up to the row's right edge.
    const int szerokosc = r.right() - 115;
    tekst = SkrocTekst(tekst, szerokosc, p.fontMetrics().horizontalAdvance(QChar('A')));
    TekstZeZnacznikami(p, 115, r, tekst, w.Wezel ? QColor(Qt::black) : szary, QColor(Qt::red));
}

// ---------------------------------------------------------------- keys and accepting

void TKosztSzukaj::FormKeyDown(int& key, TShiftState shift) {
    if (key == Qt::Key_Escape && pLegenda->isVisible()) {
        PokazLegende(false);
        key = 0;
        return;
    }
    const Qt::KeyboardModifiers mods = (shift & ssCtrl) ? Qt::ControlModifier : Qt::NoModifier;
    // The list gets the keys first while the focus stays in the edit field, so the user can move
    // through the hits without leaving the text. A key it uses is set to 0 and goes no further.
    if (!pLegenda->isVisible() && lbox->Klawisz(key, mods)) {
        key = 0;
        return;
    }
    // With no row chosen, Enter is swallowed here and does not reach the base form.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lbox->Indeks() < 0) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztSzukaj::hbCancel(QObject*) {
    if (pLegenda->isVisible()) {
        PokazLegende(false);
        return;
    }
    close();
}

void TKosztSzukaj::hbAccept(QObject*) {
    const int i = lbox->Indeks();
    if (i < 0 || i >= static_cast<int>(wyniki_.size())) return;
    // Copied, as are the values below, because after `close()` the window and its results can no
    // longer be relied on.
    const TWynikSzukania w = wyniki_[static_cast<std::size_t>(i)];
    if (!w.Wezel || !tree_) return;
    TKosTree* tree = tree_;
    // A node without an item in the tree is reached by its symbol instead.
    if (w.Wezel->Item) tree->Wybierz(w.Wezel->Item);
    else tree->UstawSymbol(w.Wezel->Symbol);
    // Offered again by `FormInit` at the next opening.
    tree->Dane().OstatnieSzukanie = edit->Text();
    auto* okno = dynamic_cast<IOknoDrzewaKosztorysow*>(Owner());
    const bool kosztorys = w.Wezel->JestKosztorysem();
    const std::string symbol = w.Wezel->Symbol;
    close();
    // For a node that is not an estimate, or an owner without the tree interface, selecting it in
    // the tree is all there is to do.
    if (!kosztorys || !okno) return;
    const TCelTrafienia cel = CelTrafienia(w.Linia);
    switch (cel.Rodzaj) {
        case TCelTrafienia::Pozycja:
        case TCelTrafienia::Grupa: okno->PokazTrafienie(symbol, cel.Gdzie, cel.Szczegol, false); break;
        case TCelTrafienia::Srodek: okno->PokazTrafienie(symbol, cel.Gdzie, cel.Szczegol, true); break;
        default:
            // No particular place to show: the tree gets an Enter as if pressed by the user,
            // posted so that it is handled after this method has returned.
            QCoreApplication::postEvent(tree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            break;
    }
}

// ---------------------------------------------------------------- registration

namespace {

// Over the estimate window's tree, or over the tree another window hands in (`Dane`).
TLurForm* UtworzSzukanie(const TZadanieOkna& z) {
    TKosTree* tree = nullptr;
    if (auto* okno = dynamic_cast<IOknoDrzewaKosztorysow*>(z.Zrodlo)) tree = &okno->DrzewoKosztorysow();
    else if (auto* t = std::any_cast<TKosTree*>(&z.Dane)) tree = *t;
    if (!tree || !z.Zrodlo) throw ESafeException("Brak drzewa kosztorysów."_cp);
    auto* w = TLurForm::Create<TKosztSzukaj>(z.Zrodlo);
    w->Otworz(*tree);
    return w;
}

}  // namespace

void RejestrujOknoSzukania() {
    TKlasaOkna k;
    k.Utworz = UtworzSzukanie;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztSzukaj*>(f) != nullptr; };
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TKosztSzukaj", k);
}

}  // namespace lurax
