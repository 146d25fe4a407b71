#include "Shots.h"

#include "core/CpLiteral.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPainter>

namespace lurax {
namespace {

QWidget* Board(int w, int h) {
    auto* board = new QWidget;
    board->resize(w, h);
    board->setAutoFillBackground(true);
    return board;
}

THintBar* Bar(QWidget* parent, int y) {
    auto* bar = new THintBar(parent);
    bar->setGeometry(0, y, 640, 24);
    return bar;
}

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
    b->SetTextCenter("Prawy klik - zaznacza,  Lewy - wkleja  #YELLOW#(z Shiftem - przenosi)");
    THintBar* c = Bar(board, 56);
    c->SetTextCancel("Zamknij");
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
        Btn(board, QRect(4 + i * 84, 4, 80, 33), typs[i], i, FromQ(QString::fromUtf8(names[i])).c_str());
        Btn(board, QRect(4 + i * 84, 42, 80, 24), TLurBtnTyp(sbA + i * 3), i, "Opis");
    }
    // States: disabled, down, without frame, without picture, and a vertical one.
    Btn(board, QRect(4, 74, 80, 33), sbF7, 4, "Dopisz")->setEnabled(false);
    Btn(board, QRect(88, 74, 80, 33), sbTab, 1, "Tab")->SetDown(true);
    Btn(board, QRect(172, 74, 80, 33), sbF2, 3, "Bez ramki")->SetShowFrame(false);
    TLurBtn* noPic = Btn(board, QRect(256, 74, 120, 24), sbF1, 0, "Bez obrazka");
    noPic->SetMargines(-2);
    Btn(board, QRect(520, 4, 24, 110), sbF12, 2, "Pionowy");
    // Every key face.
    for (int t = 0; t < kLurBtnTypCount; ++t) {
        TLurBtn* k = Btn(board, QRect(4 + (t % 23) * 24, 120 + (t / 23) * 36, 24, 33), TLurBtnTyp(t), t % 5, "");
        if (t == sbWlasny) {
            QImage icon(32, 16, QImage::Format_RGB32);
            icon.fill(Qt::magenta);
            QPainter p(&icon);
            p.fillRect(2, 2, 12, 12, QColor(200, 160, 0));
            p.fillRect(18, 2, 12, 12, QColor(160, 160, 160));
            p.end();
            k->SetIkonka(icon);
        }
    }
    return board;
}

}  // namespace

const std::vector<GalleryShot>& GalleryShots() {
    static const std::vector<GalleryShot> shots = {
        {"hintbar", "hint bar: plain, tags, symbol face, error, inactive, timed hint", HintBarShot},
        {"lurbtn", "key buttons: colours, layouts, states and every key face", LurBtnShot},
    };
    return shots;
}

}  // namespace lurax
