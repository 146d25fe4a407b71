// Shots of the rich-text control: a text with formats, a page-break marker and a link, in
// the editing control and read-only beside it.
#include "Shots.h"

#include "ui/rtf/RWRichEdit.h"

#include <QApplication>

namespace lurax {
namespace {

// Polish letters as RTF escapes, a centred bold heading, colour, a page break and two links.
constexpr const char* kTekst =
    R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fswiss\fcharset238 Liberation Sans;}})"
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

}  // namespace

std::vector<GalleryShot> RtfShots() {
    return {{"rtf-markers", "rich text: formats, a page-break marker and links; editing and read-only", RtfMarkersShot}};
}

}  // namespace lurax
