// Shots of the rich-text control (a text with formats, a page-break marker and a link, in
// the editing control and read-only beside it), of the RTF editor in its large window and in
// place over a grid cell, and of RTF text drawn into grid rows and pages.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurGrid.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfRoutines.h"
#include "ui/rtf/uXRtfEditor.h"
#include "ui/rtf/uXRtfViewer.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace lurax {
namespace {

// Polish letters as RTF escapes, a centred bold heading, colour, a page break and two links.
constexpr const char* kTekst = R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fswiss\fcharset238 Liberation Sans;}})"
                               R"({\colortbl ;\red0\green0\blue160;\red160\green0\blue0;})"
                               R"(\pard\qc\b\fs28 Opis rob\'f3t\b0\fs20\par)"
                               R"(\pard\qj Mur z ceg\'b3y pe\'b3nej na zaprawie {\cf1 cementowo-wapiennej}, )"
                               R"(grubo\'9c\'e6 {\i 1 ceg\'b3a}. Zobacz [[norma,KNR 2-02;tablic\'ea norm]].\par)"
                               R"(\page\pard {\cf2\ul Uwagi:} [[pomoc]] do obmiaru.\par})";

TRWRichEdit* Edit(QWidget* board, QRect r, bool readOnly) {
    auto* e = new TRWRichEdit(board);
    e->setGeometry(r);
    e->SetRtfText(kTekst);
    e->ConvertPageBreaks(true);
    e->ParseLinks();
    e->SetJustify(true);
    e->SetReadOnly(readOnly);
    return e;
}

QWidget* RtfMarkersShot() {
    auto* board = new QWidget;
    board->resize(640, 200);
    board->setAutoFillBackground(true);
    Edit(board, QRect(4, 4, 314, 192), false);
    Edit(board, QRect(322, 4, 314, 192), true);
    return board;
}

// A description of works as the estimate window keeps it.
constexpr const char* kOpis =
    R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\froman\fcharset238 Times New Roman;}}\f0\fs20 )"
    R"(Wykonanie {\b muru z ceg\'b3y} pe\'b3nej na zaprawie cementowo-wapiennej, )"
    R"(z {\i wyprowadzeniem naro\'bfnik\'f3w} i {\ul zbrojeniem} co trzecia warstwa.})";

QWidget* EditorDuzeShot() {
    auto* ed = new TXRtfEditor;
    ed->DuzeOkno("Edycja załącznika"_cp);
    ed->SetBottomText("Aby zatwierdzić, naciśnij Alt+A"_cp);
    ed->WczytajTekst(kTekst);
    ed->resize(ed->width(), std::min(ed->height(), 420));
    return ed;
}

// The grid below, the editor over one of its cells as a child of the board so that the
// picture holds both; its shape is the one it has as a window of its own.
QWidget* EditorKomorkaShot() {
    auto* board = new QWidget;
    board->resize(640, 260);
    board->setAutoFillBackground(true);
    auto* grid = new TLurGrid(board);
    grid->setGeometry(0, 0, 640, 260);
    grid->SetColCount(3);
    grid->SetRowCount(12);
    grid->SetDefaultRowHeight(20);
    const int widths[] = {40, 100, 480};
    for (int c = 0; c < 3; ++c) grid->SetColWidths(c, widths[c]);
    for (int r = 0; r < 12; ++r) {
        grid->SetCells(0, r, std::to_string(r + 1));
        grid->SetCells(1, r, "KNR 2-02 0" + std::to_string(101 + r));
        grid->SetCells(2, r, "Mury z cegieł pełnych, pozycja "_cp + std::to_string(r + 1));
    }
    auto* ed = new TXRtfEditor(board);
    ed->SetGrupa(gpKolor, false);
    ed->NadKomorka(grid, QRect(142, 62, 470, 20));
    ed->SetBottomText("F10 - Domyślne wyszczególnienie robót ze zbioru"_cp);
    const QRect r = ed->geometry();
    ed->setParent(board, Qt::Widget);
    ed->setGeometry(r.translated(-board->mapToGlobal(QPoint(0, 0))));
    ed->WczytajTekst(kOpis);
    return board;
}

// Grid rows sized by measuring their descriptions (max(20, height + 2)), one of them selected
// in the pen's colour, and one text run over two pages from the character the first left.
QImage RtfNaKanwieObraz() {
    QImage img(640, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    int y = 4;
    const int szer[] = {300, 200, 150};
    for (int i = 0; i < 3; ++i) {
        const QRect komorka(4, y, szer[i], 200);
        const int h = std::max(20, RtfNaKanwieProste(p, komorka, kOpis, true, false) + 2);
        const bool wybrany = i == 1;
        p.fillRect(QRect(4, y, szer[i], h), wybrany ? QColor(0, 0, 128) : QColor(255, 255, 220));
        p.setPen(wybrany ? Qt::white : Qt::black);
        RtfNaKanwieProste(p, QRect(4, y + 1, szer[i], h - 2), kOpis, !wybrany, true);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(QRect(4, y, szer[i], h).adjusted(0, 0, -1, -1));
        y += h + 6;
    }
    int znak = 0;
    for (int strona = 0; strona < 2; ++strona) {
        const QRect r(330 + strona * 155, 4, 150, 60);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        p.setPen(Qt::black);
        RtfNaKanwie(p, r, kOpis, &znak, 1, true, true);
    }
    RtfNaKanwie(p, QRect(330, 80, 150, 200), kOpis, nullptr, 1.5, true, true);
    return img;
}

QWidget* RtfNaKanwieShot() {
    auto* l = new QLabel;
    l->setPixmap(QPixmap::fromImage(RtfNaKanwieObraz()));
    l->resize(640, 300);
    return l;
}

// A regulation text as the program carries it: a centred heading and justified paragraphs.
constexpr const char* kRozporzadzenie =
    R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\froman\fcharset238 Times New Roman;}}\f0\fs24 )"
    R"(\pard\qc\b Rozdzia\'b3 3\par Planowane koszty rob\'f3t budowlanych\b0\par)"
    R"(\pard\qj\fs22 \'a7 11. 1. Podstaw\'b9 obliczenia planowanych koszt\'f3w rob\'f3t budowlanych jest )"
    R"(warto\'9c\'e6 kosztorysowa inwestycji, obliczona jako suma iloczyn\'f3w ilo\'9cci jednostek )"
    R"(przedmiarowych element\'f3w i cen jednostkowych tych element\'f3w.\par)"
    R"( 2. Ceny jednostkowe okre\'9cla si\'ea na podstawie powszechnie stosowanych )"
    R"(katalog\'f3w i cennik\'f3w lub na podstawie analizy indywidualnej.\par)"
    R"(\'a7 12. Planowane koszty rob\'f3t budowlanych ustala si\'ea w podziale na grupy, klasy )"
    R"(i kategorie rob\'f3t wed\'b3ug Wsp\'f3lnego S\'b3ownika Zam\'f3wie\'f1.\par})";

// The viewer holds a file of its own: the folder goes with the shot.
class TKatalogShot : public QObject {
public:
    QTemporaryDir dir;
};

QWidget* ViewerShot() {
    auto* host = new TTestHost(QSize(820, 420));
    auto* kat = new TKatalogShot;
    kat->setParent(host);
    const std::string plik = (kat->dir.path() + QStringLiteral("/R2PKRB.RTF")).toStdString();
    ZapiszPlikRtf(plik, kRozporzadzenie);
    auto* f = TLurForm::Create<TXRtfViewer>(host);
    f->SetCaption("PKRB: Rozporządzenie z 18.05.2004 r. - rozdział 3"_cp);
    f->SetPlik(plik);
    f->SetBounds(10, 10, 800, 400);
    f->show();
    return host;
}

}  // namespace

std::vector<GalleryShot> RtfShots() {
    return {{"rtf-markers", "rich text: formats, a page-break marker and links; editing and read-only", RtfMarkersShot},
            {"rtfeditor-duze", "RTF editor in its large window with every toolbar group", EditorDuzeShot},
            {"rtfeditor-komorka", "RTF editor in place over a grid cell, shaped to its parts", EditorKomorkaShot},
            {"rtf-na-kanwie", "RTF drawn into measured grid rows, over two pages and at scale 1.5", RtfNaKanwieShot},
            {"rtfviewer", "RTF file viewer with a regulation text, read-only and justified", ViewerShot}};
}

}  // namespace lurax
