// The RTF editor's toolbar and bottom panel: the controls, their pictures, the state that
// follows the selection and the clipboard, and what each control does.
#include "ui/rtf/uXRtfEditor.h"

#include "core/CpLiteral.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "platform/CodePage.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfFormat.h"
#include "ui/rtf/RtfParser.h"
#include "ui/rtf/RtfReader.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <cstring>

namespace lurax {
namespace {

// The numbers pass through Przycisk and Ikona to the switch in RysujIkone, so their order is free.
// A new value needs its own case there, or its button gets an empty picture; Przycisk takes a
// negative number to mean no picture.
enum TIkona {
    ikLewo,
    ikSrodek,
    ikPrawo,
    ikJustuj,
    ikZaznacz,
    ikWytnij,
    ikKopiuj,
    ikWklej,
    ikObrazek,
    ikCofnij,
    ikPonow,
    ikStrona
};

// The undo arrow; redo's is its mirror image.
void RysujStrzalkeCofania(QPainter& p, bool ponow) {
    p.save();
    if (ponow) {
        // The mirror maps x to 16 - x, so the tail at x = 13 lands at 3. It adds to the shift
        // Ikona has set for the grey half, where the same point lands at 19; save and restore keep
        // that shift for the caller.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.drawArc(3, 4, 10, 9, 0, 180 * 16);
    p.drawLine(13, 8, 13, 12);
    p.drawLine(1, 6, 3, 9);
    p.drawLine(3, 9, 6, 7);
    p.restore();
}

// One half of a button picture: 16 x 16 in `kolor` on the key colour of the top-left pixel.
void RysujIkone(QPainter& p, int ikona, const QColor& kolor) {
    p.setPen(kolor);
    p.setBrush(Qt::NoBrush);
    // Four rows of text at y = 3, 6, 9 and 12; od holds where each starts and dl how many pixels
    // it takes. drawLine paints both end points, hence the - 1: a start of 2 and a length of 12
    // run from 2 to 13.
    auto linie = [&](const int(&od)[4], const int(&dl)[4]) {
        for (int i = 0; i < 4; ++i) p.drawLine(od[i], 3 + 3 * i, od[i] + dl[i] - 1, 3 + 3 * i);
    };
    switch (ikona) {
        case ikLewo: linie({2, 2, 2, 2}, {12, 8, 12, 8}); break;
        case ikSrodek: linie({2, 4, 2, 4}, {12, 8, 12, 8}); break;
        case ikPrawo: linie({2, 6, 2, 6}, {12, 8, 12, 8}); break;
        case ikJustuj: linie({2, 2, 2, 2}, {12, 12, 12, 8}); break;
        case ikZaznacz:
            p.setPen(QPen(kolor, 1, Qt::DotLine));
            p.drawRect(2, 2, 11, 11);
            break;
        case ikWytnij:
            p.drawEllipse(2, 10, 4, 4);
            p.drawEllipse(9, 10, 4, 4);
            p.drawLine(5, 10, 10, 1);
            p.drawLine(10, 10, 5, 1);
            break;
        case ikKopiuj:
            p.drawRect(2, 2, 7, 9);
            p.fillRect(6, 5, 8, 10, Qt::white);
            p.drawRect(6, 5, 7, 9);
            break;
        case ikWklej:
            p.drawRect(2, 3, 11, 11);
            p.fillRect(5, 1, 6, 4, kolor);
            p.drawLine(5, 8, 10, 8);
            p.drawLine(5, 11, 10, 11);
            break;
        case ikObrazek:
            p.drawRect(1, 2, 13, 11);
            p.drawLine(2, 12, 6, 7);
            p.drawLine(6, 7, 9, 10);
            p.drawLine(9, 10, 11, 8);
            p.drawLine(11, 8, 13, 11);
            p.drawEllipse(10, 4, 2, 2);
            break;
        case ikCofnij:
        case ikPonow: RysujStrzalkeCofania(p, ikona == ikPonow); break;
        case ikStrona:
            p.drawRect(3, 1, 9, 13);
            p.setPen(QPen(QColor(Qt::red), 1, Qt::DashLine));
            p.drawLine(1, 8, 14, 8);
            break;
        default: break;
    }
}

// Both halves of a button picture: enabled and grey.
QImage Ikona(int ikona) {
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    RysujIkone(p, ikona, Qt::black);
    p.translate(16, 0);
    RysujIkone(p, ikona, QColor(128, 128, 128));
    p.end();
    img.setPixel(0, 0, qRgb(255, 0, 255));
    img.setPixel(16, 0, qRgb(255, 0, 255));
    return img;
}

// The size of a metafile in twips from its own header; 0 when the header says nothing.
void RozmiarMetapliku(const QByteArray& d, bool emf, int& szer, int& wys) {
    // Both readers give 0 for a field that runs past the end of the data, so a header cut short is
    // not read out of bounds. memcpy is used because a field need not be aligned in the buffer.
    auto i32 = [&](int o) {
        std::int32_t v = 0;
        if (o + 4 <= d.size()) std::memcpy(&v, d.constData() + o, 4);
        return v;
    };
    auto i16 = [&](int o) {
        std::int16_t v = 0;
        if (o + 2 <= d.size()) std::memcpy(&v, d.constData() + o, 2);
        return static_cast<int>(v);
    };
    szer = wys = 0;
    if (emf) {  // the frame in hundredths of a millimetre
        // An inch is 2540 hundredths of a millimetre and 1440 twips, so a frame 5080 wide gives
        // 2880. The subtraction and the product are done in long long, since two 32-bit edges can
        // overflow an int.
        szer = static_cast<int>((static_cast<long long>(i32(32)) - i32(24)) * 1440 / 2540);
        wys = static_cast<int>((static_cast<long long>(i32(36)) - i32(28)) * 1440 / 2540);
    } else if (static_cast<std::uint32_t>(i32(0)) == 0x9AC6CDD7u && i16(14) > 0) {
        // The header gives the box in its own units and, at offset 14, the number of units in an
        // inch: a box 500 wide at 1000 to the inch gives 720 twips. The test above keeps that
        // divisor above zero.
        szer = (i16(10) - i16(6)) * 1440 / i16(14);
        wys = (i16(12) - i16(8)) * 1440 / i16(14);
    }
    // The two sides stand or fall together: if either is zero or negative, both become 1440 twips,
    // one inch, so the picture does not go into the RTF without a size.
    if (szer <= 0 || wys <= 0) szer = wys = 1440;
}

}  // namespace

// Makes one button on the top panel, with a picture when ikona is 0 or more and with the caption
// opis when it is negative. NoFocus keeps the keyboard in the editor while the button is clicked.
// The place on the panel is not set here.
TLurBtn* TXRtfEditor::Przycisk(const std::string& opis, const std::string& hint, int ikona, int szer) {
    auto* b = new TLurBtn(pTop);
    b->SetTyp(sbWlasny);
    b->resize(szer, 22);
    b->setToolTip(ToQ(hint));
    b->setFocusPolicy(Qt::NoFocus);
    if (ikona >= 0) {
        b->SetIkonka(Ikona(ikona));
        b->SetMargines(3);
    } else {
        b->SetMargines(-1);
        b->SetOpis(opis);
    }
    return b;
}

// The order of the steps matters: ZbudujPrzyciskiPaska lists the two combo boxes in pasek_, so
// they must exist by then, and PodlaczPrzyciskiPaska writes to the buttons that the step before it
// has made.
void TXRtfEditor::ZbudujPasek() {
    cbFontNames = new QComboBox(pTop);
    QStringList rodziny = QFontDatabase::families();
    rodziny.sort(Qt::CaseInsensitive);
    cbFontNames->addItems(rodziny);
    cbFontNames->resize(150, 21);
    cbFontNames->setToolTip(ToQ("Rodzaj czcionki"));
    cbFontSize = new QComboBox(pTop);
    for (int r = 6; r <= 36; ++r) cbFontSize->addItem(QString::number(r));
    cbFontSize->resize(44, 21);
    cbFontSize->setToolTip(ToQ("Rozmiar tekstu"));
    // Qt sends activated for a choice made by the user and not for setCurrentIndex, so StanPaska
    // can move both combo boxes without changing the text. The merged format names the family
    // alone, which leaves size, colour and style as they were.
    connect(cbFontNames, &QComboBox::activated, this, [this](int i) {
        QTextCharFormat f;
        f.setFontFamilies({cbFontNames->itemText(i)});
        editor->mergeCurrentCharFormat(f);
        editor->setFocus();
    });
    connect(cbFontSize, &QComboBox::activated, this, [this](int i) {
        QTextCharFormat f;
        f.setFontPointSize(cbFontSize->itemText(i).toDouble());
        editor->mergeCurrentCharFormat(f);
        editor->setFocus();
    });
    ZbudujPrzyciskiPaska();
    PodlaczPrzyciskiPaska();
}

void TXRtfEditor::ZbudujPrzyciskiPaska() {
    btnFontStyleB = Przycisk("B", "Ctrl+B - pogrubienie tekstu", -1);
    btnFontStyleI = Przycisk("I", "Ctrl+I - pochylenie tekstu (kursywa)", -1);
    btnFontStyleU = Przycisk("U", "Ctrl+U - podkreślenie tekstu"_cp, -1);
    btnFontStyleB->setFont(VclFont("Times New Roman", 15, fsBold));
    btnFontStyleI->setFont(VclFont("Times New Roman", 15, fsItalic | fsBold));
    btnFontStyleU->setFont(VclFont("Times New Roman", 15, fsUnderline | fsBold));
    btnKolor = Przycisk({}, "Kolor tekstu", -1, 44);
    // The caption is drawn in kolor_ and so doubles as a sample of the current colour; StanPaska
    // changes kolor_ and then asks for a repaint.
    btnKolor->OnPaint = [this](QObject*, QPainter& p, QRect r) {
        p.setPen(kolor_);
        p.setFont(btnKolor->font());
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Kolor"));
    };
    btnAlignL = Przycisk({}, "Ctrl+L - wyrównanie akapitu do lewej"_cp, ikLewo);
    btnAlignC = Przycisk({}, "Ctrl+E - wyśrodkowanie akapitu"_cp, ikSrodek);
    btnAlignR = Przycisk({}, "Ctrl+R - wyrównanie akapitu do prawej"_cp, ikPrawo);
    btnAlignJ = Przycisk({}, "Ctrl+J - wyjustowanie akapitu (do lewej i prawej)"_cp, ikJustuj);
    btnZaznacz = Przycisk({}, "Ctrl+A - zaznaczenie całości"_cp, ikZaznacz);
    btnWytnij = Przycisk({}, "Ctrl+X - wycięcie zaznaczonego fragmentu do schowka"_cp, ikWytnij);
    btnKopiuj = Przycisk({}, "Ctrl+C - skopiowanie zaznaczonego fragmentu do schowka", ikKopiuj);
    btnWklej = Przycisk({}, "Ctrl+V - wklejenie zawartość systemowego schowka"_cp, ikWklej);
    btnObrazek = Przycisk({}, "Wstaw obrazek z pliku...", ikObrazek);
    btnUndo = Przycisk({}, "Ctrl+Z - cofnięcie ostatniej operacji"_cp, ikCofnij);
    btnRedo = Przycisk({}, "Ctrl+Shift+Z - anulowanie cofnięcia"_cp, ikPonow);
    btnStrona = Przycisk({}, "Wymuszenie końca strony"_cp, ikStrona);

    pasek_ = {{cbFontNames, gpCzcionki},   {cbFontSize, gpCzcionki},    {btnFontStyleB, gpCzcionki},
              {btnFontStyleI, gpCzcionki}, {btnFontStyleU, gpCzcionki}, {btnKolor, gpKolor},
              {btnAlignL, gpWyrownanie},   {btnAlignC, gpWyrownanie},   {btnAlignR, gpWyrownanie},
              {btnAlignJ, gpWyrownanie},   {btnZaznacz, gpSchowek},     {btnWytnij, gpSchowek},
              {btnKopiuj, gpSchowek},      {btnWklej, gpSchowek},       {btnObrazek, gpObrazek},
              {btnUndo, gpCofanie},        {btnRedo, gpCofanie},        {btnStrona, gpStrona}};
}

void TXRtfEditor::PodlaczPrzyciskiPaska() {
    // Wraps an action so that the editor has the focus again once it is done, which matters after
    // the colour and picture dialogs. The action is moved into the stored handler because it has
    // to outlive this function.
    auto klik = [this](TLurBtn* b, std::function<void()> akcja) {
        b->OnClick = [this, akcja = std::move(akcja)](QObject*) {
            akcja();
            editor->setFocus();
        };
    };
    klik(btnFontStyleB, [this] { Styl(btnFontStyleB, fsBold); });
    klik(btnFontStyleI, [this] { Styl(btnFontStyleI, fsItalic); });
    klik(btnFontStyleU, [this] { Styl(btnFontStyleU, fsUnderline); });
    klik(btnKolor, [this] { WybierzKolor(); });
    klik(btnAlignL, [this] { Wyrownanie(Qt::AlignLeft); });
    klik(btnAlignC, [this] { Wyrownanie(Qt::AlignHCenter); });
    klik(btnAlignR, [this] { Wyrownanie(Qt::AlignRight); });
    klik(btnAlignJ, [this] { Wyrownanie(Qt::AlignJustify); });
    klik(btnZaznacz, [this] { editor->selectAll(); });
    klik(btnWytnij, [this] { WyslijKlawisz(Qt::Key_X, Qt::ControlModifier); });
    klik(btnKopiuj, [this] { editor->copy(); });
    klik(btnWklej, [this] { editor->paste(); });
    klik(btnObrazek, [this] { WybierzObrazek(); });
    klik(btnUndo, [this] { editor->undo(); });
    klik(btnRedo, [this] { editor->redo(); });
    klik(btnStrona, [this] { editor->InsertPageBreak(); });
}

void TXRtfEditor::ZbudujDol() {
    lblBottom = new QLabel(pBottom);
    lblBottom->setFont(VclFont("MS Sans Serif", 11));
    SetTextColor(lblBottom, clLime);
    auto przycisk = [this](const std::string& opis, const std::string& hint, int szer) {
        auto* b = new TLurBtn(pBottom);
        b->SetTyp(sbWlasny);
        b->SetMargines(-1);
        b->setText(ToQ(opis));  // the Alt+letter; the caption itself is drawn yellow below
        b->resize(szer, 19);
        b->setToolTip(ToQ(hint));
        b->setFocusPolicy(Qt::NoFocus);
        // b is captured by value, as the local variable is gone by the time of the first paint.
        // TextShowMnemonic turns the & into an underline under the next letter.
        b->OnPaint = [b](QObject*, QPainter& p, QRect r) {
            p.setPen(ToQColor(clYellow));
            p.setFont(b->font());
            p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
        };
        return b;
    };
    btnAkceptuj = przycisk("&Akceptuj", "Alt+A", 70);
    btnAnuluj = przycisk("Anuluj", "Esc", 60);
    btnAkceptuj->OnClick = [this](QObject*) { accept(); };
    btnAnuluj->OnClick = [this](QObject*) { reject(); };
}

// ---- State.

void TXRtfEditor::StanPaska() {
    // Setting the controls below may lead back here; stan_ makes such a nested call return at
    // once. It has to be cleared on the way out, so an early return added further down must clear
    // it too.
    if (stan_) return;
    stan_ = true;
    const QTextCharFormat f = editor->currentCharFormat();
    const QFont domyslna = editor->document()->defaultFont();
    // A format without a family of its own takes the one of the document's default font; the size
    // below does the same when the format gives none.
    const QString rodzina = f.fontFamilies().toStringList().value(0, domyslna.family());
    // A face that is not installed shows as the family that stands in for it.
    int i = cbFontNames->findText(rodzina, Qt::MatchFixedString);
    if (i < 0) i = cbFontNames->findText(QFontInfo(QFont(rodzina)).family(), Qt::MatchFixedString);
    cbFontNames->setCurrentIndex(i);
    const qreal pt = f.fontPointSize() > 0 ? f.fontPointSize() : domyslna.pointSizeF();
    // The list holds whole sizes from 6 to 36, so 10.5 points shows as 11, while 48 finds nothing
    // and empties the box.
    cbFontSize->setCurrentIndex(cbFontSize->findText(QString::number(std::lround(pt))));
    btnFontStyleB->SetDown(f.fontWeight() >= QFont::DemiBold);
    btnFontStyleI->SetDown(f.fontItalic());
    btnFontStyleU->SetDown(f.fontUnderline());
    kolor_ = f.foreground().style() == Qt::NoBrush ? editor->palette().color(QPalette::Text) : f.foreground().color();
    btnKolor->update();
    const QTextBlockFormat b = editor->textCursor().blockFormat();
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    // A paragraph marked with kWyjustowany may have left alignment, as Wyrownanie sets it, so the
    // mark counts as much as the alignment. The other three buttons give way to it, or such a
    // paragraph would light the left button.
    const bool justuj = (a & Qt::AlignJustify) || b.boolProperty(rtf::kWyjustowany);
    btnAlignJ->SetDown(justuj);
    btnAlignC->SetDown(!justuj && (a & Qt::AlignHCenter));
    btnAlignR->SetDown(!justuj && (a & Qt::AlignRight));
    btnAlignL->SetDown(!justuj && !(a & (Qt::AlignHCenter | Qt::AlignRight)));
    const bool zaznaczenie = editor->textCursor().hasSelection();
    btnWytnij->setEnabled(zaznaczenie);
    btnKopiuj->setEnabled(zaznaczenie);
    stan_ = false;
}

// Redo is offered whenever there is something to redo.
void TXRtfEditor::StanZmian() {
    btnWklej->setEnabled(editor->canPaste());
    btnUndo->setEnabled(editor->document()->isUndoAvailable());
    btnRedo->setEnabled(editor->document()->isRedoAvailable());
}

// ---- Actions.

void TXRtfEditor::Styl(TLurBtn* b, int styl) {
    // The button's old state decides: up turns the style on, down turns it off. StanPaska then
    // reads the format back from the text, so the button ends up showing what the text has. A styl
    // other than bold or italic counts as underline.
    const bool wlacz = !b->Down();
    b->SetDown(wlacz);
    QTextCharFormat f;
    if (styl == fsBold) f.setFontWeight(wlacz ? QFont::Bold : QFont::Normal);
    else if (styl == fsItalic) f.setFontItalic(wlacz);
    else f.setFontUnderline(wlacz);
    editor->mergeCurrentCharFormat(f);
    StanPaska();
}

void TXRtfEditor::Wyrownanie(Qt::Alignment a) {
    // While the control shows justified paragraphs left (in place), a justified paragraph
    // shows left too and keeps its mark, as the loaded ones do.
    const bool znak = a == Qt::AlignJustify && !editor->Justify();
    QTextBlockFormat f;
    f.setAlignment(znak ? Qt::AlignLeft : a);
    // The mark is written even when it is false, because a merge leaves alone the properties it
    // does not name. Without that, a justified paragraph that is then centred would keep its mark,
    // and StanPaska would go on showing it as justified.
    f.setProperty(rtf::kWyjustowany, znak);
    editor->textCursor().mergeBlockFormat(f);
    StanPaska();
}

void TXRtfEditor::WybierzKolor() {
    const QColor c = QColorDialog::getColor(kolor_, this, QString(), QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return;
    QTextCharFormat f;
    f.setForeground(c);
    editor->mergeCurrentCharFormat(f);
    StanPaska();
}

void TXRtfEditor::WybierzObrazek() {
    ImageExplorer.SetKatalog(KatalogStartowy(OstatnieKatalogi().Obrazki));
    if (!ImageExplorer.Execute()) return;
    OstatnieKatalogi().Obrazki = ImageExplorer.Katalog();
    // Shift is read after the dialog has closed, so what counts is whether it is held while the
    // file is being confirmed.
    WstawObrazek(ImageExplorer.Plik(), QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Pictures go straight into the text. Metafiles, which Qt cannot draw, go in as RTF pictures
// that keep their bytes; the rest as images. Icons and, with Shift, bitmaps are put on the
// editor's background first, their transparent parts taking its colour.
void TXRtfEditor::WstawObrazek(const std::string& plik, bool przezroczysty) {
    TBusyCursorScope zajety;
    const QString sciezka = QString::fromStdString(plik);
    const QString rozsz = QFileInfo(sciezka).suffix().toLower();
    if (rozsz == QLatin1String("wmf") || rozsz == QLatin1String("emf")) {
        QFile f(sciezka);
        if (!f.open(QIODevice::ReadOnly)) {
            OkienkoBlad("Błąd"_cp, "Błąd odczytu pliku: \r"_cp + FromUtf8(plik));
            return;
        }
        QByteArray dane = f.read(TRtfLimity{}.Obrazek);
        const bool emf = rozsz == QLatin1String("emf");
        int szer = 0, wys = 0;
        RozmiarMetapliku(dane, emf, szer, wys);
        // The size has to be read first, because it lies in the 22 bytes removed here; the picture
        // data in the RTF starts after them. 0xD7 is the lowest byte of the key tested in
        // RozmiarMetapliku, and so the first one in the file.
        if (!emf && dane.size() > 22 && static_cast<unsigned char>(dane[0]) == 0xD7) dane.remove(0, 22);
        std::string rtf = "{\\rtf1{\\pict" + std::string(emf ? "\\emfblip" : "\\wmetafile8") + "\\picwgoal" +
                          std::to_string(szer) + "\\pichgoal" + std::to_string(wys) + " " + dane.toHex().toStdString() +
                          "}}";
        QTextCursor c = editor->textCursor();
        WstawRtf(ParsujRtf(rtf), c);
        editor->setTextCursor(c);
        return;
    }
    QImageReader czytnik(sciezka);
    QImage img = czytnik.read();
    if (img.isNull()) {
        OkienkoBlad("Błąd"_cp, "Błąd odczytu pliku: \r"_cp + FromUtf8(plik));
        return;
    }
    const QColor tlo = editor->palette().color(QPalette::Base);
    const bool ikona = rozsz == QLatin1String("ico");
    if (ikona || (przezroczysty && rozsz == QLatin1String("bmp"))) {
        QImage obraz = img.convertToFormat(QImage::Format_ARGB32);
        if (!ikona) {
            // The bottom left pixel gives the transparent colour, (0, 31) in a bitmap 32 high. It
            // is copied before the loop, which clears that pixel too. Value 0 has no opacity,
            // which is why the image was converted to ARGB32 first.
            const QRgb klucz = obraz.pixel(0, obraz.height() - 1);
            for (int y = 0; y < obraz.height(); ++y)
                for (int x = 0; x < obraz.width(); ++x)
                    if (obraz.pixel(x, y) == klucz) obraz.setPixel(x, y, 0);
        }
        // The result has no transparency left: the editor's background of this moment is painted
        // into the picture and does not follow a later change of colour.
        QImage nowy(obraz.size(), QImage::Format_RGB32);
        nowy.fill(tlo);
        QPainter p(&nowy);
        p.drawImage(0, 0, obraz);
        p.end();
        img = nowy;
    }
    QTextDocument* doc = editor->document();
    // The counter lives on the document; a missing property reads as 0, so the names run
    // rtfpict:1, rtfpict:2 and so on. A repeated name would replace the resource of an earlier
    // picture.
    const int numer = doc->property("rtfpict").toInt() + 1;
    doc->setProperty("rtfpict", numer);
    const QString nazwa = QStringLiteral("rtfpict:%1").arg(numer);
    // The text stores just the name, so the image is registered under it before the insertion for
    // the document to find it.
    doc->addResource(QTextDocument::ImageResource, QUrl(nazwa), img);
    QTextImageFormat f;
    f.setName(nazwa);
    f.setWidth(img.width());
    f.setHeight(img.height());
    editor->textCursor().insertImage(f);
}

}  // namespace lurax
