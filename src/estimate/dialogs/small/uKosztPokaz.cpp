// The error and occurrence lists.
#include "estimate/dialogs/small/uKosztPokaz.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/small/KosztPokazLinie.h"
#include "estimate/dialogs/small/uMiejsce.h"
#include "estimate/qt/PodgladWydruku.h"
#include "estimate/KosztorysOkno.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/PoZamknieciu.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <algorithm>

namespace lurax {
namespace {

constexpr int kPrzyciskPaska = 80;

// Lines drawn red in the list: a red background when selected, red text otherwise.
class TDelegatLinii : public QStyledItemDelegate {
public:
    TDelegatLinii(TKosztPokaz* okno, QObject* parent) : QStyledItemDelegate(parent), okno_(okno) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        const bool wybrana = opcje.state & QStyle::State_Selected;
        // The colour is found by row number, so the rows of the list and linie_ must stay in the
        // same order.
        const bool czerwona = okno_->Czerwona(indeks.row());
        p->save();
        QColor tlo = opcje.palette.color(QPalette::Base), tekst = opcje.palette.color(QPalette::Text);
        if (wybrana) {
            tlo = czerwona ? QColor(Qt::red) : opcje.palette.color(QPalette::Highlight);
            tekst = opcje.palette.color(QPalette::HighlightedText);
        } else if (czerwona) {
            tekst = QColor(Qt::red);
        }
        p->fillRect(opcje.rect, tlo);
        p->setPen(tekst);
        p->setFont(opcje.font);
        // The base class is not asked to paint, so whatever a line is to show has to be drawn
        // here.
        p->drawText(opcje.rect.adjusted(5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, indeks.data().toString());
        p->restore();
    }

private:
    TKosztPokaz* okno_;
};

}  // namespace

TKosztPokaz::TKosztPokaz() = default;
TKosztPokaz::~TKosztPokaz() = default;

void TKosztPokaz::FormCreate() {
    SetMinWidth(500);
    SetMinHeight(120);
    SetMaxWidth(800);
    SetMaxHeight(500);
    SetDefWidth(700);
    CloseOnOutsideClick = true;
    hb->SetBtnWidth(kPrzyciskPaska);
    // There is no accept button at first; the printing step and the list for several estimates
    // give it a text later.
    hb->SetTextAccept({});
    pBtns = new TPanelEx(pFrame);
    pBtns->SetBevelOuter(bvNone);
    pBtns->setFixedHeight(36);
    SetAlign(pBtns, alTop);
    btnPokaz = new TLurBtn(pBtns);
    btnPokaz->setObjectName(QStringLiteral("btnPokaz"));
    btnPokaz->SetTyp(sbEnter);
    btnPokaz->SetOpis("Pokaż"_cp);
    // The buttons never take the focus, so the arrow keys stay with the list; Enter and F2 reach
    // the buttons through FormKeyDown.
    btnPokaz->setFocusPolicy(Qt::NoFocus);
    btnPokaz->setGeometry(0, 2, 140, 32);
    btnPokaz->OnClick = [this](QObject*) { btnPokazClick(); };
    btnWydruk = new TLurBtn(pBtns);
    btnWydruk->setObjectName(QStringLiteral("btnWydruk"));
    btnWydruk->SetTyp(sbF2);
    btnWydruk->SetOpis("Wydruk");
    btnWydruk->setFocusPolicy(Qt::NoFocus);
    btnWydruk->setGeometry(2, 2, 80, 32);
    btnWydruk->setEnabled(JestPodgladWydruku());
    btnWydruk->OnClick = [this](QObject*) { Drukuj(); };
    lb = new QListWidget(pFrame);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setFrameShape(QFrame::NoFrame);
    lb->setFont(VclFont("Courier New", 13));
    lb->setItemDelegate(new TDelegatLinii(this, lb));
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    SetAlign(lb, alClient);
    QObject::connect(lb, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        // The list for several estimates hides this button, and a double click then does nothing.
        if (btnPokaz->isVisible()) btnPokazClick();
    });
    cbIgnorujBledy = new QCheckBox(ToQ("&Ignoruj błędy"_cp), hb);
    cbIgnorujBledy->setObjectName(QStringLiteral("cbIgnorujBledy"));
    cbIgnorujBledy->setToolTip(
        ToQLinie("Zaznacz, jeśli nie chcesz aby program automatycznie wyświetlał listę "
                 "błędów \r\nprzy każdej okazji (np. otwieranie lub zmiana typu kosztorysu, "
                 "zmiana cen ind.)"_cp));
    // The hint bar is dark: the box's caption is drawn light on it.
    cbIgnorujBledy->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    cbIgnorujBledy->setFont(VclFont("MS Sans Serif", 13, fsBold));
    cbIgnorujBledy->adjustSize();
    cbIgnorujBledy->hide();
    QObject::connect(cbIgnorujBledy, &QCheckBox::clicked, this, [this](bool stan) {
        if (IKosztorysOkno* k = OknoKosztorysu()) k->UstawIgnorujBledy(stan);
        // Focus goes back to the list, so that it can be worked with the keys straight after the
        // tick.
        lb->setFocus();
    });
    SetBounds(0, 0, 700, 300);
    PlaceInParent(0);
}

// Climbs from the owner through the parent forms to the nearest estimate window, so a list opened
// from one of its dialogs still finds it. Null when there is none on the way.
IKosztorysOkno* TKosztPokaz::OknoKosztorysu() const {
    for (auto* f = dynamic_cast<TLurForm*>(Owner()); f; f = f->ParentForm())
        if (auto* k = dynamic_cast<IKosztorysOkno*>(f)) return k;
    return nullptr;
}

void TKosztPokaz::UstawCheckbox() {
    IKosztorysOkno* k = OknoKosztorysu();
    // With no estimate window there is no switch to show, and the box stays hidden.
    if (!k) return;
    // Set without its click: only the user's tick changes the estimate window's switch.
    const QSignalBlocker blokada(cbIgnorujBledy);
    cbIgnorujBledy->setChecked(k->BledyIgnorowane());
    cbIgnorujBledy->show();
    Rozmiesc();
}

void TKosztPokaz::Wypelnij(std::vector<TLinia> linie) {
    TBusyCursorScope klepsydra;
    lb->setUpdatesEnabled(false);
    // Drawing is switched on again on every way out, an exception included; otherwise the list
    // would stay frozen.
    auto wznow = qScopeGuard([this] { lb->setUpdatesEnabled(true); });
    std::vector<std::string> teksty;
    teksty.reserve(linie.size());
    for (const TLinia& l : linie) teksty.push_back(l.Tekst);
    // The columns can be lined up only with all the texts together, so they are copied out,
    // aligned and put back by index.
    WyrownajTabulatory(teksty);
    for (std::size_t i = 0; i < linie.size(); ++i) linie[i].Tekst = std::move(teksty[i]);
    // Stored before the rows are added, because the delegate asks Czerwona about linie_ when it
    // paints. From here on row i of the list is linie_[i].
    linie_ = std::move(linie);
    lb->clear();
    for (const TLinia& l : linie_) lb->addItem(ToQKodWewn(l.Tekst));
}

void TKosztPokaz::BledyKosztorysu(TWermatMgr& mgr, bool druk) { BledyKosztorysu(mgr.getWermat(), druk); }

void TKosztPokaz::BledyKosztorysu(TWermat2& k, bool druk) {
    tryb_ = kPokazBledyKosztorysu;
    ZamykajZKosztorysem(*this);
    // Beside the estimate the list only points at errors: the next dialog the estimate opens
    // (price levels, names...) takes its place. As a printing step it holds the estimate.
    LooseSubForm = !druk;
    SetCaption("Lista błędów w kosztorysie"_cp);
    btnPokaz->SetOpis("Pokaż błąd"_cp);
    btnPokaz->resize(140, btnPokaz->height());
    std::vector<TLinia> linie;
    // The order of the estimate's own error list is kept, as btnPokazClick passes on nothing but
    // the row number.
    for (const TBlad& b : k.getBledy().Wszystkie()) linie.push_back({b.Linia, b.Kod, b.Obiekt});
    Wypelnij(std::move(linie));
    if (druk) {
        hb->SetTextAccept("&Dalej");
        hb->SetAcceptHint("Alt+D");
    }
    // Comes after the accept text is set: placing the box depends on how many buttons the hint bar
    // has.
    UstawCheckbox();
}

// Returns false, after a message, when no price is missing; the list is then left unfilled and the
// caller should not show it.
bool TKosztPokaz::BledyCen(TWermat2& k, int linia) {
    tryb_ = kPokazBledyCen;
    ZamykajZKosztorysem(*this);
    SetCaption("Lista błędów w cenach"_cp);
    btnPokaz->SetOpis("Pokaż błąd"_cp);
    btnPokaz->resize(140, btnPokaz->height());
    std::vector<std::pair<std::string, TWermatObj*>> braki;
    {
        // The inner block ends the busy cursor before the message box can open.
        TBusyCursorScope klepsydra;
        k.Srodki().BrakiCen(&braki);
    }
    if (braki.empty()) {
        OkienkoInfo("Brak błędów"_cp, "Brak błędów cenowych"_cp);
        return false;
    }
    std::vector<TLinia> linie;
    // The texts are moved out, so braki must not be read after this loop. The code is 0 because
    // red lines exist only in the estimate error list.
    for (auto& [tekst, obiekt] : braki) linie.push_back({std::move(tekst), 0, obiekt});
    Wypelnij(std::move(linie));
    // Only remembered here; FormShow selects the line once it can check it against the number of
    // rows.
    liniaStartowa_ = linia;
    UstawCheckbox();
    return true;
}

void TKosztPokaz::WystapieniaSrodka(TSrCena* cena, TPozCena* pozCena) {
    tryb_ = kPokazWystapienia;
    ZamykajZKosztorysem(*this);
    SetCaption("Miejsca występowania środka w kosztorysie"_cp);
    btnPokaz->SetOpis("Pokaż w kosztorysie"_cp);
    btnPokaz->resize(185, btnPokaz->height());
    // The resource price wins if both are given; with neither the list stays empty.
    TPozycjeX* lista = cena      ? static_cast<TPozycjeX*>(&cena->Pozycje())
                       : pozCena ? static_cast<TPozycjeX*>(&pozCena->ListaPozycji())
                                 : nullptr;
    std::vector<TLinia> linie;
    // PozycjaBaza counts from 1, so the last index equals GetCount().
    for (int i = 1; lista && i <= lista->GetCount(); ++i) {
        auto* p = dynamic_cast<TPozycja*>(lista->PozycjaBaza(i));
        // Entries that are not items are passed over, so a row number may be lower than the index
        // in the source list.
        if (!p) continue;
        // The tabs part the group, number and name into columns, which Wypelnij then lines up.
        linie.push_back({p->Grupa().getSymbolPelny() + "\t  " + p->getNumerPelny() + "\t   " + p->getNazwa(), 0, p});
    }
    Wypelnij(std::move(linie));
}

void TKosztPokaz::BledyKosztorysow(const std::vector<std::string>& linie) {
    tryb_ = kPokazBledyKosztorysow;
    SetCaption("Lista błędów w kosztorysach"_cp);
    // These lines carry no object to go to. Hiding the button also turns off the double click and
    // leaves Enter to the base form.
    btnPokaz->hide();
    hb->SetTextAccept("&Dalej");
    hb->SetAcceptHint("Alt+D");
    hb->SetTextCancel("Cofnij");
    std::vector<TLinia> l;
    for (const std::string& t : linie) l.push_back({t, 0, nullptr});
    Wypelnij(std::move(l));
}

bool TKosztPokaz::Czerwona(int linia) const {
    // The bounds test covers a row for which linie_ has no line.
    return tryb_ == kPokazBledyKosztorysu && linia >= 0 && linia < static_cast<int>(linie_.size()) &&
           LiniaCzerwona(linie_[static_cast<std::size_t>(linia)].Kod);
}

void TKosztPokaz::FormShow() {
    TLurForm::FormShow();
    // An empty list has no row to measure and Qt answers -1, so 16 pixels are assumed.
    const int wysokosc =
        WysokoscListy(static_cast<int>(linie_.size()), lb->sizeHintForRow(0) > 0 ? lb->sizeHintForRow(0) : 16);
    QRect r = geometry();
    // The window only shrinks to fit its lines: from 300, a needed 180 gives 180, while a needed
    // 420 leaves 300 and the list scrolls.
    if (wysokosc < r.height()) r.setHeight(wysokosc);
    // The lower edge goes 50 pixels above the owner's bottom, but the top never above 0. With the
    // bottom at 700 and a height of 300 the top is 350; with the bottom at 200 it would be -150
    // and becomes 0. The list for several estimates keeps its place.
    if (tryb_ != kPokazBledyKosztorysow)
        r.moveTop(std::max(
            0, PunktWlasciciela(this, Owner(), QPoint(0, WysokoscWlasciciela(this, Owner()))).y() - 50 - r.height()));
    SetBounds(r);
    if (!linie_.empty()) {
        const int start =
            tryb_ == kPokazBledyCen && liniaStartowa_ >= 0 && liniaStartowa_ < lb->count() ? liniaStartowa_ : 0;
        lb->setCurrentRow(start);
    }
    lb->setFocus();
    Rozmiesc();
}

void TKosztPokaz::FormResize() {
    TLurForm::FormResize();
    Rozmiesc();
}

void TKosztPokaz::Rozmiesc() {
    if (!btnPokaz) return;
    // The button's width differs by mode (140 or 185), so its left side is worked out from the
    // right edge, 5 pixels in.
    btnPokaz->move(pBtns->width() - btnPokaz->width() - 5, btnPokaz->y());
    // Cancel always takes one place, and accept a second one when it has a text. With a bar 700
    // wide, a box 120 wide and two buttons of 80 the box starts at 700 - 120 - 15 - 160 = 405.
    const int przyciski = hb->TextAccept().empty() ? 1 : 2;
    cbIgnorujBledy->move(hb->width() - cbIgnorujBledy->width() - 15 - przyciski * hb->BtnWidth(),
                         (hb->height() - cbIgnorujBledy->height()) / 2);
}

void TKosztPokaz::FormKeyDown(int& key, TShiftState shift) {
    if (!(shift & (ssShift | ssAlt | ssCtrl))) {
        // Enter shows the selected error even when "&Dalej" is there, so in the printing step it
        // does not move the printing on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btnPokaz->isVisible()) {
            key = 0;
            btnPokaz->PerformClick();
            return;
        }
        if (key == Qt::Key_F2) {
            // F2 is used up even when printing is not available, and so never reaches the base
            // form.
            key = 0;
            if (btnWydruk->isEnabled()) btnWydruk->PerformClick();
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztPokaz::hbAccept(QObject*) {
    // The owner and the mode are copied before close(), since the form may not outlast it; the
    // guarded pointer also notices an owner that goes away meanwhile.
    QPointer<QObject> wlasciciel = Owner();
    const int tryb = tryb_;
    close();
    if (!wlasciciel) return;
    // Only these two modes have an accept button with a next step; the other lists just close.
    if (tryb == kPokazBledyKosztorysu) PostFormMessage(wlasciciel, FormMessageType(kMsgKrokDruku), 2);
    else if (tryb == kPokazBledyKosztorysow) PostFormMessage(wlasciciel, FormMessageType(kMsgDalejKosztorysy));
}

void TKosztPokaz::btnPokazClick() {
    const int linia = lb->currentRow();
    // A current row may exist without being selected, so both are checked before anything is
    // shown.
    if (linia < 0 || linia >= static_cast<int>(linie_.size()) || !lb->currentItem() || !lb->currentItem()->isSelected())
        return;
    // Worked out before close(), while tryb_ can still be read.
    const TKomunikatPokaz m = KomunikatPokaz(tryb_, linia);
    QPointer<QObject> wlasciciel = Owner();
    close();
    // Posted rather than called, so the owner acts on it after this list has closed. A zero
    // message means there is nothing to show.
    if (wlasciciel && m.Msg) PostFormMessage(wlasciciel, FormMessageType(static_cast<int>(m.Msg)), m.Parametr);
}

}  // namespace lurax
