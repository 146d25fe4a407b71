/*
 * Shows who changed an estimate, when and for how long, and lets its formatted comment be edited.
 * The estimate comes through one handle, kosztorys_, which is either given by a caller or pointed
 * at a copy the window reads for itself. The tool row and the editor follow each other: a button
 * or list merges one property into the text, and each cursor or selection change copies the text's
 * format back into the row. The document's modified flag drives the rest, since it brings up the
 * accept caption, without which the accept does nothing, and it decides whether closing asks
 * first. The source must be chosen before the first show, because FormInit does the loading.
 */
#include "estimate/dialogs/title/uKosztInfo.h"

#include "estimate/KosztorysOtwieranie.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/WermatMgr.h"
#include "net/net_Errors.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lurax {
namespace {

constexpr int kTabKolumny[] = {150, 300};  // x of "nazwa użytkownika" and "czas pracy" in the list

// The history lines carry tabs; each part is drawn at its column caption.
class TDelegatHistorii : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the item's background through the style, then splits the text at the tabs and draws
    // the parts itself. A line with fewer than three parts leaves the remaining columns blank;
    // parts past the third are not drawn.
    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        QStyleOptionViewItem o = opcje;
        initStyleOption(&o, indeks);
        const QStringList czesci = o.text.split(QLatin1Char('\t'));
        o.text.clear();
        const QStyle* styl = o.widget ? o.widget->style() : QApplication::style();
        styl->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, o.widget);
        p->save();
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The offsets count from the item's left edge, so the columns move with the list when it
        // scrolls sideways.
        const int x[] = {o.rect.left() + 2, o.rect.left() + kTabKolumny[0], o.rect.left() + kTabKolumny[1]};
        for (int i = 0; i < czesci.size() && i < 3; ++i)
            p->drawText(QRect(x[i], o.rect.top(), o.rect.right() - x[i], o.rect.height()), Qt::AlignVCenter, czesci[i]);
        p->restore();
    }
};

// Pads on the left, so the numbers line up at their right end: "5m" with n = 4 becomes "  5m".
// Text already n bytes long or longer comes back whole, never cut.
std::string Dopelniony(const std::string& s, std::size_t n) {
    return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

// TColor keeps red in the lowest byte and blue in the third, the reverse of the usual RGB hex
// order: red 255, green 128, blue 0 gives 0x0080FF.
TColor ZQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// The captions of the two parts (and the total time) stand out in bold.
QLabel* TytulCzesci(QWidget* rodzic, const std::string& tekst) {
    auto* l = new QLabel(ToQ(tekst), rodzic);
    l->setFont(VclFont("Tahoma", 13, fsBold));
    return l;
}

}  // namespace

// The lines and the total run over different ranges. With a count of 2, entries 0 and 1 are
// listed, while the total adds the times of entries 1 and 2.
THistoriaInfo LinieHistorii(const THistZmian& h) {
    THistoriaInfo wynik;
    const int n = h.GetCount();
    for (int i = 0; i < n; ++i) {
        std::string linia = DateTimeStr(h.getData(i)) + "\t" + h.getUzytkownik(i) + "\t";
        // The first entry has no time worked, so its line ends with the tab and the third column
        // stays empty.
        if (i >= 1) linia += Dopelniony(CzasTrwaniaStr(h.getCzas(i)), 12);
        wynik.Linie.push_back(std::move(linia));
    }
    // The bound includes n, one past the last listed entry: that entry has no line of its own, but
    // its time belongs to the total.
    for (int i = 1; i <= n; ++i) wynik.Razem += h.getCzas(i);
    return wynik;
}

// Weighs the three channels into a brightness from 0 to 255; the weights 74, 150 and 31 add up to
// 255. Pure green gives 150, above 127, so the caption is black; pure red gives 74, so it is
// white.
TColor KolorNapisu(TColor tlo) {
    const int r = tlo & 0xFF, g = (tlo >> 8) & 0xFF, b = (tlo >> 16) & 0xFF;
    return r * 74 / 255 + g * 150 / 255 + b * 31 / 255 > 127 ? clBlack : clWhite;
}

// Returns a reference to the shared hook itself, so assigning through it changes the answer for
// the whole program.
std::function<bool(const std::string&)>& TKosztInfo::KosztorysOtwarty() { return KosztorysWOknie(); }

// The constructor and destructor are defined here because wlasny_ is a unique_ptr to a type the
// header only declares; deleting it needs the full TWermat2.
TKosztInfo::TKosztInfo() = default;
TKosztInfo::~TKosztInfo() = default;

// ---------------------------------------------------------------- creation

void TKosztInfo::FormCreate() {
    SetMinWidth(400);
    SetMinHeight(400);
    // The colour is written back only when the dialog is confirmed; after a cancel, k keeps the
    // value it came with.
    WybierzKolor = [this](TColor& k) {
        const QColor c = QColorDialog::getColor(ToQColor(k), this, QString(), QColorDialog::DontUseNativeDialog);
        if (!c.isValid()) return false;
        k = ZQColor(c);
        return true;
    };
    // The controls must exist before the lines below, which set up edKomentarz.
    Zbuduj();
    hb->SetAcceptHint("Alt+A - Zamknięcie i zapisanie wprowadzonych zmian"_cp);
    hb->SetCancelHint("Esc - Zamknięcie okienka"_cp);
    // No accept caption at the start: hbAccept takes the empty caption as "nothing to save", and
    // PokazAkceptuj sets it at the first change.
    hb->SetTextAccept({});
    CenterWindow(400, 400);
    // The editor starts in its own font, left-aligned and empty. The font is sized in pixels;
    // text is kept in whole points, the size the tool row shows: saved in the pixels' exact
    // points it would come back half a point larger, with another size in the row.
    QFont czcionka = edKomentarz->font();
    // A font sized in pixels reports a point size that is not positive, so the size it really gets
    // is asked of QFontInfo and rounded: 9.75 points become 10. The lower bound of 1 keeps
    // setPointSize from getting a zero.
    if (czcionka.pointSizeF() <= 0)
        czcionka.setPointSize(std::max(1, static_cast<int>(std::lround(QFontInfo(czcionka).pointSizeF()))));
    edKomentarz->setFont(czcionka);
    QTextCharFormat f;
    f.setFont(czcionka);
    f.setForeground(ToQColor(clBlack));
    edKomentarz->setCurrentCharFormat(f);
    edKomentarz->document()->setDefaultFont(czcionka);
    edKomentarz->setAlignment(Qt::AlignLeft);
    edKomentarz->clear();
}

// The history goes into the splitter first and the comment second; the indexes 0 and 1 in the
// stretch factors below rely on that order.
void TKosztInfo::Zbuduj() {
    splitter = new QSplitter(Qt::Vertical, pFrame);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    SetAlign(splitter, alClient);
    ZbudujHistorie();
    ZbudujKomentarz();
    // When the window grows, the history keeps its height and the comment takes the added room.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({150, 250});

    // The row has to be refreshed on both signals, as the cursor can move without a selection and
    // a selection can change the format shown.
    edKomentarz->OnSelectionChange = [this](QObject*) { StanPaska(); };
    QObject::connect(edKomentarz, &QTextEdit::cursorPositionChanged, this, [this] { StanPaska(); });
    // The flag passed by the signal is ignored; PokazAkceptuj asks the document itself.
    QObject::connect(edKomentarz->document(), &QTextDocument::modificationChanged, this,
                     [this](bool) { PokazAkceptuj(); });
}

void TKosztInfo::ZbudujHistorie() {
    pHistoria = new TPanelEx(splitter);
    pHistoria->SetBevelOuter(bvNone);
    auto* lh = new QVBoxLayout(pHistoria);
    lh->setContentsMargins(2, 2, 2, 2);
    lh->setSpacing(1);
    lh->addWidget(TytulCzesci(pHistoria, " Historia modyfikacji kosztorysu "));
    auto* kolumny = new QWidget(pHistoria);
    kolumny->setFixedHeight(16);
    const std::string podpisy[] = {"data / godzina", "nazwa użytkownika"_cp, "czas pracy"};
    // The captions take their x from the same table as the delegate, so a changed column width
    // moves both together.
    const int x[] = {4, kTabKolumny[0] + 2, kTabKolumny[1] + 2};
    for (int i = 0; i < 3; ++i) (new QLabel(ToQ(podpisy[i]), kolumny))->move(x[i], 0);
    lh->addWidget(kolumny);
    lbHistoria = new QListWidget(pHistoria);
    lbHistoria->setObjectName(QStringLiteral("lbHistoria"));
    // A view does not own its delegate, so the list is made its parent and deletes it.
    lbHistoria->setItemDelegate(new TDelegatHistorii(lbHistoria));
    lh->addWidget(lbHistoria, 1);
    auto* dol = new QWidget(pHistoria);
    auto* ld = new QHBoxLayout(dol);
    ld->setContentsMargins(4, 0, 4, 0);
    ld->addStretch(1);
    ld->addWidget(new QLabel(ToQ("Łączny czas pracy:"_cp), dol));
    // The zeros stay on show until Wczytaj puts in the total, and remain if there is no estimate
    // to read.
    lblCzasPracy = TytulCzesci(dol, "000g 00m 00s");
    lblCzasPracy->setObjectName(QStringLiteral("lblCzasPracy"));
    ld->addWidget(lblCzasPracy);
    lh->addWidget(dol);
    pHistoria->resize(pHistoria->width(), 150);
}

void TKosztInfo::ZbudujKomentarz() {
    pKomentarz = new TPanelEx(splitter);
    pKomentarz->SetBevelOuter(bvNone);
    pKomentarz->setMinimumHeight(120);
    auto* lk = new QVBoxLayout(pKomentarz);
    lk->setContentsMargins(2, 2, 2, 2);
    lk->setSpacing(2);
    lk->addWidget(TytulCzesci(pKomentarz, " Komentarz / notatka do kosztorysu "));
    auto* pasek = new QWidget(pKomentarz);
    pasek->setFixedHeight(24);
    ZbudujPasek(pasek);
    lk->addWidget(pasek);
    edKomentarz = new TRWRichEdit(pKomentarz);
    edKomentarz->setObjectName(QStringLiteral("edKomentarz"));
    edKomentarz->document()->setDocumentMargin(3);
    lk->addWidget(edKomentarz, 1);
}

// Builds the row at fixed positions. None of the buttons takes the focus, so a click leaves the
// cursor and the selection in the editor, where the format is then applied.
void TKosztInfo::ZbudujPasek(QWidget* p) {
    auto przycisk = [p](const char* nazwa, const char* opis, const std::string& podp, int x, int w, unsigned styl) {
        auto* b = new TLurBtn(p);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetTyp(sbWlasny);
        b->SetMargines(-1);
        b->SetOpis(opis);
        b->setToolTip(ToQ(podp));
        b->setFont(VclFont("Times New Roman", 15, styl | fsBold));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 1, w, 22);
        return b;
    };
    btnKolor = przycisk("btnKolor", "Kolor", "Kolor tekstu", 2, 50, 0);
    btnKolor->setFont(VclFont("Tahoma", 12, fsBold));
    // Painted from kolor_, so whoever changes kolor_ must also call update() on the button, as
    // StanPaska and btnKolorClick do.
    btnKolor->OnPaint = [this](QObject*, QPainter& g, QRect r) {
        g.fillRect(r.adjusted(2, 2, -2, -2), ToQColor(kolor_));
        g.setPen(ToQColor(KolorNapisu(kolor_)));
        g.setFont(btnKolor->font());
        g.drawText(r, Qt::AlignCenter, QStringLiteral("Kolor"));
    };
    btnBold = przycisk("btnBold", "B", "Ctrl+B - pogrubienie tekstu", 56, 23, 0);
    btnItalic = przycisk("btnItalic", "I", "Ctrl+I - pochylenie tekstu (kursywa)", 80, 23, fsItalic);
    btnUnderline = przycisk("btnUnderline", "U", "Ctrl+U - podkreślenie tekstu"_cp, 104, 23, fsUnderline);
    btnKolor->OnClick = [this](QObject*) { btnKolorClick(); };
    btnBold->OnClick = [this](QObject*) { Styl(btnBold, fsBold); };
    btnItalic->OnClick = [this](QObject*) { Styl(btnItalic, fsItalic); };
    btnUnderline->OnClick = [this](QObject*) { Styl(btnUnderline, fsUnderline); };
    cbFontNames = new QComboBox(p);
    cbFontNames->setObjectName(QStringLiteral("cbFontNames"));
    cbFontNames->setGeometry(132, 1, 150, 22);
    cbFontSize = new QComboBox(p);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    cbFontSize->setGeometry(286, 1, 48, 22);
    // Merging changes only the properties set in f: choosing a size leaves the family, the colour
    // and the weight alone. The focus returns to the editor unless the drop-down is still open,
    // where taking the focus would disturb the choice.
    auto zastosuj = [this](QComboBox* lista, const QTextCharFormat& f) {
        edKomentarz->mergeCurrentCharFormat(f);
        if (!lista->view()->isVisible()) edKomentarz->setFocus();
    };
    QObject::connect(cbFontNames, &QComboBox::activated, this, [this, zastosuj](int i) {
        // While StanPaska is setting the lists from the text, a choice must not be written back
        // into the text.
        if (stan_) return;
        QTextCharFormat f;
        f.setFontFamilies({cbFontNames->itemText(i)});
        zastosuj(cbFontNames, f);
    });
    QObject::connect(cbFontSize, &QComboBox::activated, this, [this, zastosuj](int i) {
        if (stan_) return;
        QTextCharFormat f;
        f.setFontPointSize(cbFontSize->itemText(i).toDouble());
        zastosuj(cbFontSize, f);
    });
}

// ---------------------------------------------------------------- what it works on

void TKosztInfo::UstawPlik(const std::string& symbol) { symbol_ = symbol; }

void TKosztInfo::UstawKosztorys(TWermat2* kosztorys) { kosztorys_ = TUchwytKosztorysu::Staly(kosztorys); }

// With no manager the handle is empty; Wczytaj then loads nothing and the accept has nowhere to
// write.
void TKosztInfo::UstawMenedzer(TWermatMgr* menedzer) {
    kosztorys_ = menedzer ? TUchwytKosztorysu(*menedzer) : TUchwytKosztorysu();
}

// Needs the controls built by FormCreate, so it is called after the window is created and before
// it is shown.
void TKosztInfo::TylkoKomentarz() {
    tylkoKomentarz_ = true;
    pHistoria->hide();
    // FormCreate set a minimum height of 400, above the 300 asked for below, so it is lowered
    // first.
    SetMinHeight(300);
    if (ParentForm()) CenterOver(ParentForm(), 400, 300);
    else CenterWindow(400, 300);
}

// Relies on the flag being cleared after loading and after saving, as FormInit and hbAccept do.
bool TKosztInfo::Zmieniony() const { return edKomentarz->document()->isModified(); }

// Only ever brings the caption up. If undo takes the text back to its unmodified state, the
// caption stays.
void TKosztInfo::PokazAkceptuj() {
    if (Zmieniony() && hb->TextAccept().empty()) hb->SetTextAccept("&Akceptuj");
}

// ---------------------------------------------------------------- first show

void TKosztInfo::FormInit() {
    // A failed load is reported, yet the rest still runs, so the window opens with its lists
    // filled and whatever was read so far.
    TBusyCursorScope zajety;
    try {
        Wczytaj();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    QStringList rodziny = QFontDatabase::families();
    rodziny.sort(Qt::CaseInsensitive);
    // Filled only after the text is loaded: StanPaska returns at once while this list is empty, so
    // the cursor signals sent during loading cost nothing.
    cbFontNames->addItems(rodziny);
    for (int r = 6; r <= 36; ++r) cbFontSize->addItem(QString::number(r));
    // The last line is selected, which also scrolls the list down to it.
    if (lbHistoria->count() > 0) lbHistoria->setCurrentRow(lbHistoria->count() - 1);
    StanPaska();
    // Putting the stored text into the editor may have marked the document as modified and brought
    // up the accept caption. Both are reset here, so only the user's own changes count.
    edKomentarz->document()->setModified(false);
    hb->SetTextAccept({});
    edKomentarz->setFocus();
}

// A symbol set by UstawPlik wins over a handle given earlier: the estimate is read into wlasny_
// and the handle is pointed at it. That wlasny_ is set later tells hbAccept to save through the
// store.
void TKosztInfo::Wczytaj() {
    if (!symbol_.empty()) {
        wlasny_ = std::make_unique<TWermat2>(symbol_);
        wlasny_->Wczytaj(symbol_);
        kosztorys_ = TUchwytKosztorysu::Staly(*wlasny_);
    }
    if (!kosztorys_) return;
    SetCaption("Kosztorys: " + kosztorys_->getSymbol());
    const THistoriaInfo h = LinieHistorii(kosztorys_->HistZmian());
    for (const std::string& l : h.Linie) lbHistoria->addItem(ToQ(l));
    lblCzasPracy->setText(ToQ(CzasTrwaniaStr(h.Razem)));
    const std::string komentarz = kosztorys_->Nazwy().getKomentarz();
    // An empty comment is skipped, which leaves the editor with the font and colour prepared in
    // FormCreate.
    if (!komentarz.empty()) edKomentarz->SetRtfText(komentarz);
}

// ---------------------------------------------------------------- the tool row

void TKosztInfo::StanPaska() {
    // stan_ stops the row from re-entering itself through signals raised by its own changes; the
    // guard below clears it on every way out.
    if (stan_ || cbFontNames->count() == 0) return;
    stan_ = true;
    auto koniec = qScopeGuard([this] { stan_ = false; });
    const QTextCharFormat f = edKomentarz->currentCharFormat();
    const QFont domyslna = edKomentarz->document()->defaultFont();
    // Text with no family of its own shows the family of the document's default font.
    const QString rodzina = f.fontFamilies().toStringList().value(0, domyslna.family());
    int i = cbFontNames->findText(rodzina, Qt::MatchFixedString);
    // A family missing from the list may be drawn with a substitute; the second search looks for
    // the one really used. If that fails too, index -1 leaves the box blank.
    if (i < 0) i = cbFontNames->findText(QFontInfo(QFont(rodzina)).family(), Qt::MatchFixedString);
    cbFontNames->setCurrentIndex(i);
    // A font sized in pixels has no point size of its own: the size shown is what it makes.
    const qreal pt = f.fontPointSize() > 0 ? f.fontPointSize() : QFontInfo(domyslna).pointSizeF();
    // The list holds whole sizes from 6 to 36: 9.75 shows as 10, while 48 is not found and leaves
    // the box blank.
    cbFontSize->setCurrentIndex(cbFontSize->findText(QString::number(std::lround(pt))));
    btnBold->SetDown(f.fontWeight() >= QFont::DemiBold);
    btnItalic->SetDown(f.fontItalic());
    btnUnderline->SetDown(f.fontUnderline());
    // Text without a colour of its own has no brush, and the colour read from it would mean
    // nothing, so black is shown.
    kolor_ = f.foreground().style() == Qt::NoBrush ? clBlack : ZQColor(f.foreground().color());
    btnKolor->update();
}

// Turns one property on or off. The starting state is read from the button, which StanPaska keeps
// in step with the text at the cursor, and only that property is merged, so bold does not disturb
// italic.
void TKosztInfo::Styl(TLurBtn* b, int styl) {
    const bool wlacz = !b->Down();
    b->SetDown(wlacz);
    QTextCharFormat f;
    if (styl == fsBold) f.setFontWeight(wlacz ? QFont::Bold : QFont::Normal);
    else if (styl == fsItalic) f.setFontItalic(wlacz);
    else f.setFontUnderline(wlacz);
    edKomentarz->mergeCurrentCharFormat(f);
    edKomentarz->setFocus();
}

// Works on a copy of the colour, so a cancelled dialog changes neither the text nor the button.
void TKosztInfo::btnKolorClick() {
    TColor k = kolor_;
    if (!WybierzKolor || !WybierzKolor(k)) return;
    QTextCharFormat f;
    f.setForeground(ToQColor(k));
    edKomentarz->mergeCurrentCharFormat(f);
    kolor_ = k;
    btnKolor->update();
    edKomentarz->setFocus();
}

void TKosztInfo::FormKeyDown(int& key, TShiftState shift) {
    // The format keys go to the buttons before the editor sees them (Ctrl+I would type a tab).
    if (shift == ssCtrl && (key == Qt::Key_B || key == Qt::Key_I || key == Qt::Key_U)) {
        Styl(key == Qt::Key_B   ? btnBold
             : key == Qt::Key_I ? btnItalic
                                : btnUnderline,
             key == Qt::Key_B   ? fsBold
             : key == Qt::Key_I ? fsItalic
                                : fsUnderline);
        // A zeroed key counts as used up, so nothing further acts on it.
        key = 0;
        return;
    }
    // Enter breaks lines in the comment.
    if (shift == 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) return;
    TLurForm::FormKeyDown(key, shift);
}

// ---------------------------------------------------------------- accepting and closing

void TKosztInfo::hbAccept(QObject*) {
    // The empty caption means the text was never changed, so Alt+A neither saves nor closes.
    if (hb->TextAccept().empty()) return;
    if (kosztorys_) {
        const std::string rtf = edKomentarz->GetRtfText();
        if (wlasny_) {
            // The store comes first: if the save is refused or fails, the exception leaves here
            // with the document still marked as modified and the window open. The window's own
            // copy is updated only after success.
            ZapiszWMagazynie();
            wlasny_->Nazwy().setKomentarz(rtf);
        } else {
            kosztorys_->Nazwy().setKomentarz(rtf);
        }
    }
    // Cleared before closing, or FormCloseQuery would ask about abandoning text that has just been
    // saved.
    edKomentarz->document()->setModified(false);
    close();
}

// The comment is saved into the estimate as the store holds it now, taken under its lock:
// a copy read earlier without the lock may be out of date, and another window's lock must
// never be released from here. Refused, the window stays with the text.
void TKosztInfo::ZapiszWMagazynie() {
    const std::string brak =
        "Brak dostępu do pliku "_cp + kosztorys_->getSymbol() + "\r" + "Sprawdź, czy kosztorys nie jest otwarty."_cp;
    // Asked before the store is touched; with no hook set, the lock taken below is the only check.
    if (KosztorysOtwarty() && KosztorysOtwarty()(symbol_)) {
        OkienkoBlad("Bład"_cp, brak);
        Abort();
    }
    TWermatMgr mgr;
    try {
        mgr.Otworz(symbol_);
    } catch (const ENetServError& e) {
        // Only a locked file gets the friendly message; every other server error goes on to the
        // caller unchanged.
        if (e.ServiceCode() != kElFileLocked) throw;
        OkienkoBlad("Bład"_cp, brak);
        Abort();
    }
    // Anything failing below still lets the lock go, keeping the store's version.
    auto zwolnij = qScopeGuard([&mgr] {
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
    });
    // Only the comment is replaced in the estimate just opened, so all its other data stays as the
    // store holds it.
    mgr.getWermat().Nazwy().setKomentarz(edKomentarz->GetRtfText());
    mgr.ZapiszIZamknij();
}

// Closes without a question when nothing is modified, which includes the close that ends a
// successful accept.
bool TKosztInfo::FormCloseQuery() {
    if (!Zmieniony()) return true;
    return PokazOkienko("Anulować zmiany ?"_cp,
                        "Tekst komentarza był modyfikowany.\rCzy na pewno wyjść bez zapisu tych zmian ?"_cp, mbQuestion,
                        mbTak | mbNie) == mrTak;
}

}  // namespace lurax
