/*
 * Lets the user pick a font face from the installed families and, where allowed, its colour and
 * bold or italic style, with a live sample. Przygotuj copies Czcionka into the working font
 * podglad_ at each show; the list, the buttons and the Ctrl shortcuts change only that copy and
 * then call PokazPodglad, which refreshes the sample, the buttons and the list from it. Akceptuj
 * writes the copy back, so until then Czcionka stays as the caller set it.
 */
#include "ui/dialogs/uXFontWybor.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace lurax {

namespace {

// The face comes apart from the rest of the font so that the delegate can draw each row in its own
// family. Wysokosc is taken as a pixel size, which Qt requires to be above zero.
QFont FontZ(const TCzcionka& c, const QString& nazwa) {
    QFont f(nazwa);
    f.setPixelSize(c.Wysokosc);
    f.setBold(c.Styl & fsBold);
    f.setItalic(c.Styl & fsItalic);
    f.setUnderline(c.Styl & fsUnderline);
    f.setStrikeOut(c.Styl & fsStrikeOut);
    return f;
}

// Each face is drawn in itself, in the preview's size, colour and style.
class TFontDelegate : public QStyledItemDelegate {
public:
    TFontDelegate(QObject* parent, const TCzcionka* podglad) : QStyledItemDelegate(parent), p_(podglad) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        const bool wybrany = opt.state & QStyle::State_Selected;
        p->fillRect(opt.rect, wybrany ? opt.palette.highlight() : QBrush(Qt::white));
        const QString nazwa = index.data().toString();
        TCzcionka c = *p_;
        // Rows are 22 pixels high and the text starts 2 pixels down, so a face of 18 still fits.
        c.Wysokosc = std::min(c.Wysokosc, 18);
        p->setFont(FontZ(c, nazwa));
        // A selected row drops the chosen colour, which might not be readable on the highlight.
        p->setPen(wybrany ? opt.palette.color(QPalette::HighlightedText) : ToQColor(p_->Kolor));
        p->drawText(opt.rect.adjusted(5, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, nazwa);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {10, 22}; }

private:
    // Not owned. It points at the dialog's working font, so a repaint shows the current style and
    // colour without the delegate being told.
    const TCzcionka* p_;
};

}  // namespace

// Weighs the channels by perceived brightness; red is the low byte of a TColor. The weights add up
// to 255, so the sum runs from 0 to 255 and 128 splits it in half. Pure red gives 74, so a white
// caption; pure green gives 150, so a black one.
bool CzarnyNapisNa(TColor background) {
    const TColor c = ColorToRGB(background);
    const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r * 74 / 255 + g * 150 / 255 + b * 31 / 255 >= 128;
}

TXFontWybor::TXFontWybor(QWidget* parent) : TXDialog(parent) {
    SetCaption("Wybór czcionki"_cp);
    pTop = new TPanelEx(Tresc());
    pTop->setGeometry(0, 0, 380, 80);
    auto przycisk = [this](const char* caption, const std::string& hint, int x, int w) {
        auto* b = new TLurBtn(pTop);
        b->SetOpis(caption);
        b->SetTyp(sbPusty);
        b->setToolTip(ToQ(hint));
        b->setGeometry(x, 6, w, 26);
        return b;
    };
    // The colour button wears the chosen colour, so its caption needs its own contrast.
    btnKolor = KitButton(pTop, "Kolor", "Ctrl+K - Zmiana koloru czcionki");
    btnKolor->setGeometry(8, 6, 80, 26);
    btnBold = przycisk("B", "Ctrl+B - Pogrubienie", 96, 40);
    btnItalic = przycisk("I", "Ctrl+I - Kursywa", 140, 40);
    QObject::connect(btnKolor, &QPushButton::clicked, this, [this] { ZmienKolor(); });
    btnBold->OnClick = [this](QObject*) { PrzelaczStyl(fsBold); };
    btnItalic->OnClick = [this](QObject*) { PrzelaczStyl(fsItalic); };
    pPodglad = new TPanelEx(pTop);
    pPodglad->SetColor(clWhite);
    pPodglad->setToolTip(ToQ("Przykładowy tekst"_cp));
    pPodglad->setGeometry(8, 38, 364, 38);
    lb = new QListWidget(Tresc());
    lb->setGeometry(0, 80, 380, 296);
    lb->setSortingEnabled(true);
    lb->setItemDelegate(new TFontDelegate(lb, &podglad_));
    QObject::connect(lb, &QListWidget::currentTextChanged, this, [this](const QString& nazwa) {
        // The name is empty when no row is current; the working font then keeps its face.
        if (nazwa.isEmpty()) return;
        podglad_.Nazwa = FromQ(nazwa);
        hb->SetTextLeft(podglad_.Nazwa);
        PokazPodglad();
    });
    UstawRozmiar(380, 400);
}

void TXFontWybor::showEvent(QShowEvent* e) {
    TXDialog::showEvent(e);
    Przygotuj();
}

void TXFontWybor::Przygotuj() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out. Qt stacks override cursors, so each set
    // needs exactly one restore.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    btnKolor->setEnabled(KolorDozwolony);
    btnBold->setEnabled(StylDozwolony);
    btnItalic->setEnabled(StylDozwolony);
    lb->clear();
    lb->addItems(QFontDatabase::families(QFontDatabase::Latin));
    // Must come before setCurrentItem below, whose signal writes the selected row's name into
    // podglad_; copying later would undo that.
    podglad_ = Czcionka;
    // The sample has a fixed size; the real height stays in Czcionka for Akceptuj to keep.
    podglad_.Wysokosc = 18;
    // MatchFixedString compares the whole name without regard to case.
    auto znalezione = lb->findItems(ToQ(Czcionka.Nazwa), Qt::MatchFixedString);
    if (znalezione.isEmpty()) {
        // A design face is shown by the family that stands for it.
        const QStringList rodziny = MapFontFamilies(Czcionka.Nazwa);
        if (!rodziny.isEmpty()) znalezione = lb->findItems(rodziny.front(), Qt::MatchFixedString);
    }
    if (!znalezione.isEmpty()) lb->setCurrentItem(znalezione.front());
    // Needed even after a selection attempt: when no row matched, the list's handler has not run
    // and the sample would still be stale.
    PokazPodglad();
}

void TXFontWybor::PokazPodglad() {
    // The Baltic set shows the sample in the internal letter code, the code of its own fonts.
    const std::string przyklad = "AaĄąBbCcĆć 0123456789"_cp;
    const QString napis = podglad_.Charset == BALTIC_CHARSET ? ToQKodWewn(NaKodWewn(przyklad)) : ToQ(przyklad);
    pPodglad->setFont(FontZ(podglad_, ToQ(podglad_.Nazwa)));
    pPodglad->SetCaption(FromQ(napis));
    pPodglad->SetFontColor(podglad_.Kolor);
    btnBold->SetDown(podglad_.Styl & fsBold);
    btnItalic->SetDown(podglad_.Styl & fsItalic);
    const TColor kolorNapisu = CzarnyNapisNa(podglad_.Kolor) ? clBlack : clWhite;
    btnKolor->setStyleSheet(QString("QPushButton { background: %1; color: %2; font-weight: bold; }")
                                .arg(ToQColor(podglad_.Kolor).name(), ToQColor(kolorNapisu).name()));
    // The list does not know that the font behind its delegate has changed, so the repaint is
    // asked for here.
    lb->viewport()->update();
}

// Ctrl+K comes straight here past the disabled button, hence the check. WybierzKolor, when set,
// replaces the Qt colour dialog; an empty result from either leaves the colour alone.
void TXFontWybor::ZmienKolor() {
    if (!KolorDozwolony) return;
    std::optional<TColor> c;
    if (WybierzKolor) c = WybierzKolor(podglad_.Kolor);
    else if (const QColor q = QColorDialog::getColor(ToQColor(podglad_.Kolor), this); q.isValid()) c = FromQColor(q);
    if (!c) return;
    podglad_.Kolor = *c;
    PokazPodglad();
}

void TXFontWybor::PrzelaczStyl(unsigned bit) {
    if (!StylDozwolony) return;
    // Flips one bit and keeps the others: italic becomes bold italic, and a second press gives
    // italic again.
    podglad_.Styl ^= bit;
    PokazPodglad();
}

void TXFontWybor::keyPressEvent(QKeyEvent* e) {
    // The modifiers must be Ctrl alone; Ctrl+Shift+K, for one, goes on to the base class.
    if (e->modifiers() == Qt::ControlModifier) {
        if (e->key() == Qt::Key_K) return ZmienKolor();
        if (e->key() == Qt::Key_B) return PrzelaczStyl(fsBold);
        if (e->key() == Qt::Key_I) return PrzelaczStyl(fsItalic);
    }
    TXDialog::keyPressEvent(e);
}

// With no row selected the dialog stays open. The height is carried around the copy because
// podglad_ holds the sample's 18: a font that came in at 24 goes out at 24 with the new face,
// style and colour.
void TXFontWybor::Akceptuj() {
    if (!lb->currentItem()) return;
    const int wysokosc = Czcionka.Wysokosc;
    Czcionka = podglad_;
    Czcionka.Wysokosc = wysokosc;
    accept();
}

}  // namespace lurax
