// The rich-text control: its text as RTF, page-break markers, links, rendering.
#include "ui/rtf/RWRichEdit.h"

#include "core/CpLiteral.h"
#include "ui/rtf/RtfFormat.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"
#include "ui/vcl/VclText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

namespace lurax {

// The control changes its own text: protection does not apply, no change event leaves.
class TRWRichEdit::Loading {
public:
    // Keeps the earlier flag so that guards can nest: when ApplyJustify returns to SetRtfText, the
    // flag is still set for the cursor move that follows.
    explicit Loading(TRWRichEdit& e) : e_(e), byl_(e.ladowanie_) { e_.ladowanie_ = true; }
    ~Loading() { e_.ladowanie_ = byl_; }

private:
    TRWRichEdit& e_;
    bool byl_;
};

namespace {

void ZamienWszystko(std::string& s, std::string_view co, std::string_view na) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty.
    for (std::size_t p = s.find(co); p != std::string::npos; p = s.find(co, p + na.size())) s.replace(p, co.size(), na);
}

// "\page" becomes the placeholder together with the blank that ends the control word, which
// would otherwise turn into text before the next line.
void ZamienPodzialy(std::string& s) {
    const std::string_view zastepnik = TRWRichEdit::kZastepnik;
    for (std::size_t p = s.find("\\page"); p != std::string::npos; p = s.find("\\page", p + zastepnik.size())) {
        // In "a\page b" six characters go, giving "a", the placeholder and "b"; when no blank
        // follows the word, only its five characters go.
        const std::size_t dl = p + 5 < s.size() && s[p + 5] == ' ' ? 6 : 5;
        s.replace(p, dl, zastepnik);
    }
}

QTextCharFormat FormatZnacznika() {
    QTextCharFormat f;
    f.setForeground(QColor(Qt::red));
    f.setFontWeight(QFont::Bold);
    // MarkersToBreaks relies on this protection to tell an inserted marker from the same
    // characters typed by the user.
    rtf::UstawChronione(f, true);
    return f;
}

}  // namespace

TRWRichEdit::TRWRichEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    verticalScrollBar()->setSingleStep(kKrok);
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        // Widening comes first, so the handler sees the selection as it is afterwards.
        WidenSelection();
        if (OnSelectionChange) OnSelectionChange(this);
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { WidenSelection(); });
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!ladowanie_ && OnChange) OnChange(this);
    });
    // This follows the layout of the document present now; giving the control another document
    // would need a new connection. The height is rounded up and includes both frame edges: 100.2
    // with a frame of 1 reports 103.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                if (OnResizeRequest)
                    OnResizeRequest(this, static_cast<int>(std::ceil(size.height())) + 2 * frameWidth());
            });
}

TRWRichEdit::~TRWRichEdit() {
    OnSelectionChange = nullptr;
    OnChange = nullptr;
    OnResizeRequest = nullptr;
}

// ---- Text.

std::string TRWRichEdit::GetRtfText() const { return ZapiszRtf(*document()); }

void TRWRichEdit::SetRtfText(const std::string& rtf) {
    Loading l(*this);
    CzytajRtf(rtf, *document());
    // An undo after loading must not step back into the previous text.
    document()->clearUndoRedoStacks();
    ApplyJustify();
    setTextCursor(QTextCursor(document()));
}

// Qt counts the final paragraph separator as a character, so an empty document has a count of 1
// and a length of 0.
int TRWRichEdit::GetTextLength() const { return std::max(0, document()->characterCount() - 1); }

std::string TRWRichEdit::PlainText() const {
    QString s = document()->toPlainText();
    // Each paragraph break is two characters here but one in GetTextLength and in cursor
    // positions, so offsets into this string do not match positions in the control.
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(s);
}

// ---- Page breaks.

void TRWRichEdit::InsertPageBreak() {
    Loading l(*this);
    QTextCursor c = textCursor();
    c.clearSelection();
    // One edit block makes the blank, the marker and both line breaks a single undo step.
    c.beginEditBlock();
    c.insertText(QStringLiteral(" "));
    c.insertBlock(c.blockFormat(), QTextCharFormat());
    c.insertText(QString::fromLatin1(kZnacznik), FormatZnacznika());
    // The empty character format keeps the text after the marker from inheriting its red, bold and
    // protected look.
    c.insertBlock(c.blockFormat(), QTextCharFormat());
    c.endEditBlock();
    setTextCursor(c);
    setCurrentCharFormat(QTextCharFormat());
}

void TRWRichEdit::ConvertPageBreaks(bool ToMarkers) {
    const QTextCursor zaznaczenie = textCursor();
    // The control's signals stay silent through the intermediate texts; the earlier state is put
    // back, in case a caller had blocked them already.
    const bool sygnaly = blockSignals(true);
    if (ToMarkers) BreaksToMarkers();
    else MarkersToBreaks();
    blockSignals(sygnaly);
    // An undo must not bring the placeholder back as text.
    document()->clearUndoRedoStacks();
    QTextCursor c(document());
    // The new text may be shorter, and QTextCursor refuses a position past its end. Setting the
    // anchor before the position preserves the direction of the selection.
    c.setPosition(std::min(zaznaczenie.anchor(), GetTextLength()));
    c.setPosition(std::min(zaznaczenie.position(), GetTextLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
    markery_ = ToMarkers;
}

// Each break becomes a marker line of its own in place of the placeholder.
void TRWRichEdit::BreaksToMarkers() {
    std::string rtf = GetRtfText();
    // Breaks are swapped in the RTF source before it is read, so that each arrives in the document
    // as plain text that `find` can locate.
    ZamienPodzialy(rtf);
    SetRtfText(rtf);
    Loading l(*this);
    const QString zastepnik = QString::fromLatin1(kZastepnik);
    for (QTextCursor c = document()->find(zastepnik, 0, QTextDocument::FindCaseSensitively); !c.isNull();
         c = document()->find(zastepnik, c, QTextDocument::FindCaseSensitively)) {
        c.beginEditBlock();
        c.removeSelectedText();
        // A break in the middle of a paragraph first splits it; at a paragraph's start a split
        // would leave an empty line above the marker.
        if (!c.atBlockStart()) c.insertBlock(c.blockFormat(), QTextCharFormat());
        c.insertText(QString::fromLatin1(kZnacznik), FormatZnacznika());
        c.insertBlock(c.blockFormat(), QTextCharFormat());
        c.endEditBlock();
    }
}

// A protected marker goes with its line breaks; a typed one stays text.
void TRWRichEdit::MarkersToBreaks() {
    {
        Loading l(*this);
        const QString znacznik = QString::fromLatin1(kZnacznik);
        for (QTextCursor c = document()->find(znacznik, 0, QTextDocument::FindCaseSensitively); !c.isNull();
             c = document()->find(znacznik, c, QTextDocument::FindCaseSensitively)) {
            if (!IsProtected(c.selectionStart())) continue;
            // One character more on each side takes in the paragraph separators around the marker,
            // so "a", marker, "b" on three lines become one paragraph with the placeholder between
            // "a" and "b". The limits cover a marker at either end of the text.
            const int od = std::max(0, c.selectionStart() - 1);
            const int doo = std::min(GetTextLength(), c.selectionEnd() + 1);
            c.setPosition(od);
            c.setPosition(doo, QTextCursor::KeepAnchor);
            c.insertText(QString::fromLatin1(kZastepnik), QTextCharFormat());
        }
    }
    std::string rtf = GetRtfText();
    // The blank ends the control word; without it, letters that follow would be read as part of
    // its name.
    ZamienWszystko(rtf, kZastepnik, "\\page ");
    // The longer word has to go first, otherwise removing "\protect" would leave its "0" behind as
    // text. Protection disappears from the whole text, not only from the markers.
    ZamienWszystko(rtf, "\\protect0", "");
    ZamienWszystko(rtf, "\\protect", "");
    SetRtfText(rtf);
}

// ---- Links.

void TRWRichEdit::ParseLinks() {
    // For "[[12;Opis]]" as the first link, the text becomes "Opis0000" with the last four
    // characters hidden, the anchor target is "12", and the list gets the pair "12" and
    // "Opis0000". Without a semicolon the inner text serves as both identifier and caption. An
    // opening without a closing pair ends the scan.
    Loading l(*this);
    linki_.clear();
    licznikLinkow_ = 0;
    QTextDocument* d = document();
    const bool aktualizacje = updatesEnabled();
    setUpdatesEnabled(false);
    QTextCursor start = d->find(QStringLiteral("[["), 0);
    while (!start.isNull()) {
        const int a = start.selectionStart();
        QTextCursor koniec = d->find(QStringLiteral("]]"), a + 2);
        if (koniec.isNull()) break;
        int b = koniec.selectionStart();
        // With three closing brackets the first belongs to the caption: "[[a]]]" has the inner
        // text "a]".
        if (d->characterAt(b + 2) == QLatin1Char(']')) ++b;
        QTextCursor c(d);
        c.setPosition(a + 2);
        c.setPosition(b, QTextCursor::KeepAnchor);
        const QString wnetrze = c.selectedText();
        const qsizetype sr = wnetrze.indexOf(QLatin1Char(';'));
        const QString id = sr < 0 ? wnetrze : wnetrze.left(sr);
        const QString widoczny = sr < 0 ? wnetrze : wnetrze.mid(sr + 1);
        c.beginEditBlock();
        // The closing brackets become the hidden number.
        c.setPosition(b);
        c.setPosition(b + 2, QTextCursor::KeepAnchor);
        QTextCharFormat ukryty = c.charFormat();
        rtf::UstawUkryte(ukryty, true);
        char numer[16];
        // Padding to four digits matches the 4 added to the length below. The number also keeps
        // two links with the same caption apart in LinkID.
        std::snprintf(numer, sizeof numer, "%.4d", licznikLinkow_);
        c.insertText(QString::fromLatin1(numer), ukryty);
        // The opening brackets go, with the identifier when one was given.
        c.setPosition(a);
        c.setPosition(a + 2 + (sr < 0 ? 0 : static_cast<int>(sr) + 1), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        const int dlugosc = static_cast<int>(widoczny.size()) + 4;
        c.setPosition(a);
        c.setPosition(a + dlugosc, QTextCursor::KeepAnchor);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(id);
        link.setFontUnderline(true);
        link.setForeground(QColor(Qt::blue));
        c.mergeCharFormat(link);
        c.setPosition(a + dlugosc - 4);
        c.setPosition(a + dlugosc, QTextCursor::KeepAnchor);
        QTextCharFormat bezLinii;
        bezLinii.setFontUnderline(false);
        c.mergeCharFormat(bezLinii);
        c.endEditBlock();
        linki_.push_back({FromQ(id), FromQ(widoczny + QString::fromLatin1(numer))});
        ++licznikLinkow_;
        // The scan goes on behind the finished link, so its caption is not searched again.
        start = d->find(QStringLiteral("[["), a + dlugosc);
    }
    setUpdatesEnabled(aktualizacje);
    QTextCursor c(d);
    setTextCursor(c);
}

std::string TRWRichEdit::LinkID(const std::string& URLText) const {
    // The text passed in must include the hidden number, as stored by ParseLinks; text of no known
    // link is returned unchanged as its own identifier.
    for (const THyperLink& l : linki_)
        if (l.Tekst == URLText) return l.ID;
    return URLText;
}

// ---- Rendering.

std::unique_ptr<QPicture> TRWRichEdit::RenderToMetafile(int& Width, int& Height) {
    auto pic = std::make_unique<QPicture>();
    const int szer = std::max(1, viewport()->width() - 1);
    const int dpiX = pic->logicalDpiX(), dpiY = pic->logicalDpiY();
    // Sizes pass through twips, 1440 to the inch: 480 pixels at 96 dpi are 7200 twips.
    const int szerTw = szer * 1440 / dpiX;
    // Margin and width are changed on a clone, so the document being edited keeps its layout.
    std::unique_ptr<QTextDocument> kopia(document()->clone());
    kopia->setDocumentMargin(0);
    kopia->setTextWidth(szerTw * dpiX / 1440.0);
    int dolTw = document()->isEmpty() ? 0 : static_cast<int>(kopia->size().height() * 1440 / dpiY);
    // The height is capped at 32767 twips, about 2184 pixels at 96 dpi, and the drawing rectangle
    // below uses the same limit.
    dolTw = std::min(dolTw, 32767);
    QPainter p(pic.get());
    kopia->drawContents(&p, QRectF(0, 0, szerTw * dpiX / 1440.0, 32767.0 * dpiY / 1440));
    p.end();
    Width = szer;
    // An empty document still reports a height of 1.
    Height = std::max(1, dolTw * dpiY / 1440);
    return pic;
}

// ---- Justification: justified paragraphs show left-aligned while it is off.

void TRWRichEdit::SetJustify(bool Value) {
    if (Value == justify_) return;
    justify_ = Value;
    ApplyJustify();
}

void TRWRichEdit::ApplyJustify() {
    Loading l(*this);
    QTextCursor c(document());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        // A paragraph shown left-aligned while justification is off carries the property as its
        // only trace of being justified; checking both lets it return when justification is
        // switched on. Other paragraphs are left alone.
        const bool wyjustowany = (f.alignment() & Qt::AlignJustify) || f.boolProperty(rtf::kWyjustowany);
        if (!wyjustowany) continue;
        f.setAlignment(justify_ ? Qt::AlignJustify : Qt::AlignLeft);
        if (justify_) f.clearProperty(rtf::kWyjustowany);
        else f.setProperty(rtf::kWyjustowany, true);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
}

}  // namespace lurax
