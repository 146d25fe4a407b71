/*
 * Draws the kit's basic controls and base forms in their various states, and gathers the shots of
 * the whole gallery into one list. Each picture has a builder that makes a new board or host on
 * every call, fills it through small helpers and returns it to the caller. Controls are children
 * of their board, so deleting the board deletes them too. The list holds the builders and not the
 * widgets, so putting it together draws nothing. It is filled once, on the first request, with the
 * shots of this unit ahead of those from the other units.
 */
#include "Shots.h"

#include "core/CpLiteral.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace lurax {
namespace {

// The board has no parent, so it belongs to whoever receives it. The filled background makes it
// paint its palette's window colour, which the balloon shot changes to grey.
QWidget* Board(int w, int h) {
    auto* board = new QWidget;
    board->resize(w, h);
    board->setAutoFillBackground(true);
    return board;
}

// Bars are 24 high and callers space them 28 apart, which leaves a gap of 4. The width matches the
// 640 of the board.
THintBar* Bar(QWidget* parent, int y) {
    auto* bar = new THintBar(parent);
    bar->setGeometry(0, y, 640, 24);
    return bar;
}

// Six bars, one state each: the last starts at 140 and ends at 164, inside the board's height of
// 168.
QWidget* HintBarShot() {
    QWidget* board = Board(640, 6 * 28);
    THintBar* a = Bar(board, 0);
    a->SetTextCancel("Zamknij");
    a->SetTextCenter("F7 - Dopisanie nowej pozycji");
    THintBar* b = Bar(board, 28);
    b->SetTextAccept("Wybierz");
    b->SetTextCancel("Anuluj");
    b->SetTextLeft("Lewy");
    b->SetTextRight("Prawy");
    b->SetTextCenter("Prawy klik - zaznacza  #YELLOW#(z Shiftem - przenosi)");
    THintBar* c = Bar(board, 56);
    c->SetTextCancel("Zamknij");
    // A colour or face tag holds until #NORMAL#. The hex escape ends only because # is not a hex
    // digit; a digit or a letter from a to f right after it would be read as part of the same
    // escape.
    c->SetTextCenter("#RED#Ins#NORMAL# zaznacza,  #WHITE#Enter#NORMAL# wybiera  #WINGDINGS#\xE8#NORMAL# dalej");
    THintBar* d = Bar(board, 84);
    d->SetTextCancel("Zamknij");
    d->ShowError("Błąd: nieprawidłowa wartość !"_cp);
    THintBar* e = Bar(board, 112);
    e->SetTextCancel("Zamknij");
    e->SetTextCenter("Nieaktywne okno  #YELLOW#(tekst szary)");
    e->SetActive(false);
    THintBar* f = Bar(board, 140);
    f->SetHelpButton(false);
    f->SetTextCenter("F7 - Dopisanie nowej pozycji");
    f->ShowTimedHint("Ctrl+C - kopiuj zaznaczone pozycje do schowka", 0, 100000);
    return board;
}

// The caption is passed on as it is, so a text with Polish letters must already be in the
// program's code page.
TLurBtn* Btn(QWidget* parent, QRect r, TLurBtnTyp typ, int kolor, const char* opis) {
    auto* b = new TLurBtn(parent);
    b->setGeometry(r);
    b->SetTyp(typ);
    b->SetKolor(kolor);
    b->SetOpis(opis);
    return b;
}

QWidget* LurBtnShot() {
    QWidget* board = Board(560, 200);
    // Every key colour, stacked and side by side.
    const char* names[] = {"&Dopisz", "&Popraw", "&Usuń", "&Szukaj", "&Koniec"};
    const TLurBtnTyp typs[] = {sbF7, sbF4, sbF8, sbF9, sbEnter};
    for (int i = 0; i < 5; ++i) {
        // The names are UTF-8 here and are converted to the program's code page first. The
        // temporary string lives until the end of the statement, so its pointer is valid for the
        // whole call.
        Btn(board, QRect(4 + i * 84, 4, 80, 33), typs[i], i, FromQ(QString::fromUtf8(names[i])).c_str());
        // Takes every third type from sbA on, up to sbA + 12 for the last button. The lower height
        // of 24 gives the side by side layout, against 33 above.
        Btn(board, QRect(4 + i * 84, 42, 80, 24), TLurBtnTyp(sbA + i * 3), i, "Opis");
    }
    // States: disabled, down, without frame, without picture, and a vertical one.
    Btn(board, QRect(4, 74, 80, 33), sbF7, 4, "Dopisz")->setEnabled(false);
    Btn(board, QRect(88, 74, 80, 33), sbTab, 1, "Tab")->SetDown(true);
    Btn(board, QRect(172, 74, 80, 33), sbF2, 3, "Bez ramki")->SetShowFrame(false);
    TLurBtn* noPic = Btn(board, QRect(256, 74, 120, 24), sbF1, 0, "Bez obrazka");
    noPic->SetMargines(-2);
    // Much taller than wide, which gives the vertical layout. It ends at 114, just above the key
    // faces that start at 120.
    Btn(board, QRect(520, 4, 24, 110), sbF12, 2, "Pionowy");
    // Every key face.
    for (int t = 0; t < kLurBtnTypCount; ++t) {
        // 23 faces to a row, so t = 25 stands in column 2 of the second row, at x 52 and y 156.
        // The board's height of 200 has room for two such rows; more than 46 types would need a
        // taller board.
        TLurBtn* k = Btn(board, QRect(4 + (t % 23) * 24, 120 + (t / 23) * 36, 24, 33), TLurBtnTyp(t), t % 5, "");
        if (t == sbWlasny) {
            // This type shows a picture supplied by the caller: two halves of 16 by 16 side by
            // side, the coloured one on the left and the grey one on the right, both on magenta.
            QImage icon(32, 16, QImage::Format_RGB32);
            icon.fill(Qt::magenta);
            QPainter p(&icon);
            p.fillRect(2, 2, 12, 12, QColor(200, 160, 0));
            p.fillRect(18, 2, 12, 12, QColor(160, 160, 160));
            // Painting is finished before the image is handed to the button.
            p.end();
            k->SetIkonka(icon);
        }
    }
    return board;
}

// Balloons in every beak placement, laid out on a grey board so their shapes show.
QWidget* BalloonShot() {
    // Four columns of 250 and four rows of 185, plus margins, hold the 13 balloons.
    QWidget* board = Board(1030, 750);
    QPalette pal = board->palette();
    pal.setColor(QPalette::Window, ToQColor(clGray));
    board->setPalette(pal);
    const int cols = 4;
    for (int placement = 0; placement <= 12; ++placement) {
        auto* b = new THintPanel(board);
        b->SetTitle(placement == 0 ? "Bez dzioba"_cp : "Dziób "_cp + std::to_string(placement));
        b->SetText("Podpowiedź w dymku z dziobem."_cp);
        // Placements 1, 4, 7 and 10 get the closing text, 2, 5, 8 and 11 lose the cross, and the
        // rest keep the default look.
        if (placement % 3 == 1) b->SetCloseText("Nie pokazuj więcej"_cp);
        if (placement % 3 == 2) b->SetCloseButton(false);
        b->SetPlacement(placement);
        // The balloon without a beak goes to the last cell, 12, and placements 1 to 12 fill cells
        // 0 to 11 in order.
        const int i = placement == 0 ? 12 : placement - 1;
        // The layout has to be worked out after the texts and the placement are set and before the
        // offset is read for the move. Placement 6, for instance, is in cell 5, so its anchor is
        // at 260, 195 on the board plus that offset, turned into global coordinates.
        b->LayoutNow();
        // Each balloon in its own cell: the anchor where its beak (or centre) must go.
        b->MoveTo(board->mapToGlobal(QPoint(10 + (i % cols) * 250, 10 + (i / cols) * 185) + b->Geometry().Offset));
        b->SetColor(placement == 0 ? 0xDDFFDD : placement % 2 ? clWhite : 0xEEFFEE);
        b->ShowNow();
    }
    return board;
}

// Coordinates are fixed by hand: panels on the left, arrows and marking pictures from x 320 on,
// dotted lines below.
QWidget* BajeryShot() {
    QWidget* board = Board(520, 220);
    auto* caption = new TPanelEx(board);
    caption->setGeometry(4, 4, 300, 21);
    // VCL colours keep blue in the highest of the three bytes, so this is a dark blue and not a
    // red.
    caption->SetColor(0xC00000);
    caption->SetFontColor(clWhite);
    caption->SetBevelOuter(bvLowered);
    caption->SetBorderWidth(1);
    caption->SetAlignment(taLeftJustify);
    caption->setFont(VclFont("MS Sans Serif", 11, fsBold));
    caption->SetCaption(" Kosztorys - okno"_cp);
    auto* raised = new TPanelEx(board);
    raised->setGeometry(4, 30, 140, 40);
    raised->SetBevelWidth(2);
    raised->SetBevelInner(bvLowered);
    raised->SetCaption("Panel");
    auto* second = new TPanelEx(board);
    second->setGeometry(150, 30, 154, 40);
    second->SetBorderWidth(4);
    second->SetColor(clInfoBk);
    // The height of 40 given above is only a start: the panel fits itself to the wrapped second
    // caption.
    second->SetAutoHeight(true);
    second->SetCaption2("Druga etykieta zawijana w słowach, a panel dopasowuje wysokość."_cp);
    const TRodzajStrzalki kinds[] = {rsWPrawo, rsWLewo, rsWGore, rsWDol};
    for (int i = 0; i < 4; ++i) {
        auto* a = new TStrzalka(board);
        a->SetRodzaj(kinds[i]);
        a->SetColor(i % 2 ? clRed : clNavy);
        // The first two arrows point sideways and are 20 by 9; the other two point up and down, so
        // their sides are swapped.
        a->setGeometry(320 + i * 30, 10, i < 2 ? 20 : 9, i < 2 ? 9 : 20);
    }
    new TImgZazn(board);
    // Finds the picture just made as the last widget among the board's children. This has to
    // follow its creation directly, since a widget added in between would be moved instead.
    board->findChildren<QWidget*>().last()->move(320, 40);
    auto* disabled = new TImgZazn(board);
    disabled->move(320, 80);
    disabled->setEnabled(false);
    struct Dots : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
            // With a height of 90 the lines fall at 4, 20 and so on to 84, six in all; the columns
            // below run from 10 to 290, eight in all.
            for (int y = 4; y < height(); y += 16) GetDotLines().HLine(p, clGray, width(), 3, y, clWhite);
            for (int x = 10; x < width(); x += 40) GetDotLines().VLine(p, clNavy, height(), 0, x, clWhite);
        }
    };
    auto* dots = new Dots(board);
    dots->setGeometry(4, 120, 300, 90);
    return board;
}

// A window of the kit with a few controls, to show how the looks reach them.
class TGalleryForm : public TLurForm {
protected:
    // Fills the form when the base class calls it, at a point where the frame and the hint bar
    // must already exist, as both are used here.
    void FormCreate() override {
        auto* inner = new TPanelEx(pFrame);
        inner->SetBevelOuter(bvNone);
        SetAlign(inner, alClient);
        // Plain Qt widgets need a QString, so the code page text is converted back; the kit's own
        // controls take it directly.
        auto* label = new QLabel(ToQ("Symbol kosztorysu:"_cp), inner);
        label->setGeometry(10, 12, 120, 16);
        auto* edit = new QLineEdit("ABC-01-001", inner);
        edit->setGeometry(130, 10, 120, 21);
        auto* btn = new TLurBtn(inner);
        btn->setGeometry(10, 44, 90, 33);
        btn->SetTyp(sbF7);
        btn->SetOpis("Dopisz");
        auto* btn2 = new TLurBtn(inner);
        btn2->setGeometry(104, 44, 90, 33);
        btn2->SetTyp(sbF4);
        btn2->SetKolor(1);
        btn2->SetOpis("Popraw");
        hb->SetTextAccept("Wybierz");
        hb->SetTextCenter("F7");
    }
};

// Takes the caption in UTF-8 and converts it itself, so callers pass plain literals without _cp.
// Icons, caption and place are set before the form is shown. The owner may be the host or another
// form, and the latter makes a sub-window.
TGalleryForm* GalleryForm(QObject* owner, const char* caption, QRect bounds, unsigned icons = biHelp) {
    auto* f = TLurForm::Create<TGalleryForm>(owner);
    f->SetBorderIcons(icons);
    f->SetCaption(FromQ(QString::fromUtf8(caption)));
    f->PlaceRect(nullptr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    f->show();
    return f;
}

// The host and its windows become visible together; each window activates itself when
// first shown, so the last one created ends up active.
QWidget* FormsShot() {
    auto* host = new TTestHost(QSize(760, 420));
    GalleryForm(host, "Nieaktywne okno", QRect(10, 10, 360, 200), biHelp | biMaximize);
    GalleryForm(host, "Zablokowany właściciel", QRect(350, 10, 400, 300));
    // Which window this gives depends on the host's children at this moment, when only the first
    // two exist, so it must stay ahead of the windows made below. The sub-window is then created
    // with this form as its owner, which is what blocks the owner.
    TLurForm* owner = host->GetChild(0);
    GalleryForm(owner, "Aktywne podokno", QRect(400, 120, 340, 210));
    GalleryForm(host, "Drugie nieaktywne", QRect(30, 214, 300, 200))->lower();
    return host;
}

QWidget* DockedShot() {
    auto* host = new TTestHost(QSize(760, 360));
    // Both windows get the same bounds, since it is docking that sets them side by side.
    TGalleryForm* left =
        GalleryForm(host, "Zadokowane z lewej (nieaktywne)", QRect(0, 0, 300, 200), biHelp | biMaximize);
    TGalleryForm* right =
        GalleryForm(host, "Zadokowane z prawej (aktywne)", QRect(0, 0, 300, 200), biHelp | biMaximize);
    // Both windows are made tileable before either is docked. Side 1 is the left and side 2 the
    // right.
    for (TGalleryForm* f : {left, right}) f->SetTileable(true);
    left->SetDockSide(1, true);
    right->SetDockSide(2, true);
    return host;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the reference and its
// entries stay valid. The lambda lets the vector be filled step by step and still be const
// afterwards.
const std::vector<GalleryShot>& GalleryShots() {
    static const std::vector<GalleryShot> shots = [] {
        std::vector<GalleryShot> all = {
            {"hintbar", "hint bar: plain, tags, symbol face, error, inactive, timed hint", HintBarShot},
            {"lurbtn", "key buttons: colours, layouts, states and every key face", LurBtnShot},
            {"balloon", "balloons: no beak and the twelve beak placements, close cross and text", BalloonShot},
            {"bajery", "panels with bevels and a second caption, arrows, marking picture, dotted lines", BajeryShot},
            {"forms", "base forms: inactive, blocked owner with its active sub-window, caption buttons", FormsShot},
            {"docked", "two base forms docked side by side, the right one active", DockedShot},
        };
        // Each call returns a temporary vector that lives through its loop while the entries are
        // copied. A new unit's shots reach the gallery only through a loop of this kind, and the
        // order of the loops is the order of the list. Names are not checked for duplicates.
        for (const GalleryShot& s : EditShots()) all.push_back(s);
        for (const GalleryShot& s : RtfShots()) all.push_back(s);
        for (const GalleryShot& s : GridGalleryShots()) all.push_back(s);
        for (const GalleryShot& s : KitShots()) all.push_back(s);
        for (const GalleryShot& s : ShellShots()) all.push_back(s);
        for (const GalleryShot& s : DialogShots()) all.push_back(s);
        for (const GalleryShot& s : EstimateShots()) all.push_back(s);
        for (const GalleryShot& s : BlockOpsShots()) all.push_back(s);
        for (const GalleryShot& s : EstimateListShots()) all.push_back(s);
        for (const GalleryShot& s : AssistShots()) all.push_back(s);
        for (const GalleryShot& s : EstimateGridShots()) all.push_back(s);
        for (const GalleryShot& s : EstimateWindowShots()) all.push_back(s);
        // Listing these shots does not start the reference service they need; their builders do
        // that when the picture is made.
        for (const GalleryShot& s : RowEditorShots()) all.push_back(s);
        for (const GalleryShot& s : RowEditorContentShots()) all.push_back(s);
        for (const GalleryShot& s : ExchangeShots()) all.push_back(s);
        for (const GalleryShot& s : PriceShots()) all.push_back(s);
        for (const GalleryShot& s : EngineShots()) all.push_back(s);
        for (const GalleryShot& s : PrintShots()) all.push_back(s);
        for (const GalleryShot& s : EdytorStronyShots()) all.push_back(s);
        for (const GalleryShot& s : OpcjeWydrukuShots()) all.push_back(s);
        for (const GalleryShot& s : WydrukiKosztorysuShots()) all.push_back(s);
        for (const GalleryShot& s : KnrShots()) all.push_back(s);
        for (const GalleryShot& s : KnrSzukajShots()) all.push_back(s);
        for (const GalleryShot& s : KnrNScalShots()) all.push_back(s);
        for (const GalleryShot& s : KnrDrukShots()) all.push_back(s);
        for (const GalleryShot& s : KnrNazDrukShots()) all.push_back(s);
        for (const GalleryShot& s : CenMatDrukShots()) all.push_back(s);
        for (const GalleryShot& s : KnrNScDrukShots()) all.push_back(s);
        for (const GalleryShot& s : KnrUsuwBlokShots()) all.push_back(s);
        for (const GalleryShot& s : KnrWklejShots()) all.push_back(s);
        for (const GalleryShot& s : KnrNowaNormaShots()) all.push_back(s);
        for (const GalleryShot& s : MaterShots()) all.push_back(s);
        for (const GalleryShot& s : PoziomyShots()) all.push_back(s);
        for (const GalleryShot& s : SprzetShots()) all.push_back(s);
        for (const GalleryShot& s : RobotyShots()) all.push_back(s);
        for (const GalleryShot& s : TitleShots()) all.push_back(s);
        for (const GalleryShot& s : WkiShots()) all.push_back(s);
        for (const GalleryShot& s : ItemShots()) all.push_back(s);
        for (const GalleryShot& s : InstArchShots()) all.push_back(s);
        for (const GalleryShot& s : MaleShots()) all.push_back(s);
        for (const GalleryShot& s : LimitShots()) all.push_back(s);
        for (const GalleryShot& s : CenyShots()) all.push_back(s);
        for (const GalleryShot& s : TypShots()) all.push_back(s);
        for (const GalleryShot& s : PrzerzutShots()) all.push_back(s);
        for (const GalleryShot& s : G7Shots()) all.push_back(s);
        for (const GalleryShot& s : DrobneShots()) all.push_back(s);
        return all;
    }();
    return shots;
}

}  // namespace lurax
