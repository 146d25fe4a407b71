// Shots of the edit controls: the fields in their forms, the error balloon, the norm layout
// drawn in a balloon, and the operand window with the calculator. Balloons and pop-ups are
// windows of their own: each shot draws them into one picture where the screen shows them.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/edit/LurNorma.h"
#include "ui/KitControls.h"
#include "ui/edit/kalk.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace lurax {
namespace {

// Makes a parentless widget that the shot returns or hands to Composite. The automatic fill paints
// the palette's background, so the grabbed picture has an even ground behind the fields.
QWidget* Board(int w, int h) {
    auto* board = new QWidget;
    board->resize(w, h);
    board->setAutoFillBackground(true);
    return board;
}

// The label is a child of the board and goes away with it. Its height of 18 is also what EditsShot
// counts on when it centres captions beside the fields.
QLabel* Caption(QWidget* board, int x, int y, int w, const std::string& text) {
    QLabel* l = KitLabel(board, text, board->font(), clBlack);
    l->setGeometry(x, y, w, 18);
    return l;
}

// Creates any edit control that takes a parent in its constructor. With white set to false the
// control keeps its own colour and border, which is how EditsShot shows the frameless field.
template <class T>
T* Field(QWidget* board, QRect r, bool white = true) {
    auto* e = new T(board);
    e->setGeometry(r);
    if (white) {
        e->SetColor(clWhite);
        e->SetBorderStyle(bsSingle);
    }
    return e;
}

// Shows the board on the (headless) screen so that fields can take the focus.
void Present(QWidget* board) {
    board->show();
    board->activateWindow();
    // Showing and activating are completed through events, so they are handled here before a
    // caller asks for the focus.
    QApplication::processEvents();
}

// Makes a field refuse its content as it would for a user. ValidateError ends in EAbort, which is
// expected and swallowed here; any other exception passes on. The balloon stays behind as the
// field's CurrentPopup, which the shots then give to Composite.
void Refuse(TCustomLurEdit* edit, const std::string& message) {
    edit->OneTimeError = message;
    edit->ErrorShown = 0;
    try {
        edit->ValidateError();
    } catch (const EAbort&) {}
}

// The board with the given top-level pop-ups drawn in at their places.
QWidget* Composite(QWidget* board, const std::vector<QWidget*>& popups) {
    // The picture has the board's size, so whatever part of a pop-up reaches beyond the board is
    // cut off. Shots with balloons therefore use boards with spare room below the fields.
    QPixmap picture = board->grab();
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // label takes it.
        QPainter p(&picture);
        const QPoint origin = board->mapToGlobal(QPoint(0, 0));
        for (QWidget* w : popups) {
            // A null entry is allowed: a field that has no pop-up open simply adds nothing to the
            // picture.
            if (!w) continue;
            // Pop-ups are top-level, so pos() is in screen coordinates and the board's origin is
            // taken off. With the board at 100, 100 a balloon at 170, 130 is drawn at 70, 30.
            p.drawPixmap(w->pos() - origin, w->grab());
            w->hide();
        }
    }
    auto* shot = new QLabel;
    shot->setPixmap(picture);
    shot->resize(picture.size());
    board->hide();
    // The board becomes a hidden child of the label, so it and its fields are destroyed together
    // with the shot.
    board->setParent(shot);
    return shot;
}

QWidget* EditsShot() {
    QWidget* board = Board(560, 300);
    int y = 8;
    // Hands out the rows from top to bottom and moves y on by the height plus a gap of 8. The
    // first row is at 8 and the second at 37. For the 36-high memo the caption is lowered by (36 -
    // 18) / 2 = 9 to sit at mid-height.
    auto row = [&](const std::string& caption, int height = 21) {
        Caption(board, 8, y + (height - 18) / 2, 250, caption);
        const QRect r(262, y, 200, height);
        y += height + 8;
        return r;
    };
    auto* masked = Field<TLurEdit>(board, row("TLurEdit z maską 999-99-999"_cp));
    masked->SetEditMask("999-99-999");
    masked->SetText("123-45-678");
    auto* button = Field<TLurEdit>(board, row("TLurEdit z przyciskiem (F4)"_cp));
    button->SetText("Wybierz z listy");
    button->SetBtnWidth(16);
    auto* plain = Field<TLurEdit>(board, row("TLurEdit bez ramki (kolor formy)"_cp), false);
    plain->SetText("Tekst w polu");
    auto* password = Field<TLurEdit>(board, row("TLurEdit hasło"_cp));
    password->SetPasswordMode(true);
    password->SetText("tajne");
    auto* tekst = Field<TLurTekst>(board, row("TLurTekst, pierwsza litera wielka"_cp));
    tekst->SetWielkieLitery(1);
    tekst->SetText("Roboty ziemne");
    auto* memo = Field<TLurTekst>(board, row("TLurTekst wielowierszowy"_cp, 36));
    memo->SetMaxLength(-1);
    memo->SetText("Opis pozycji w dwóch\r\nwierszach"_cp);
    auto* liczba = Field<TLurLiczba>(board, row("TLurLiczba bez fokusu"_cp));
    liczba->SetLiczba(1234.5L);
    auto* focused = Field<TLurLiczba>(board, row("TLurLiczba z fokusem (maska)"_cp));
    focused->SetLiczba(-12.5L);
    auto* norma = Field<TLurNorma>(board, row("TLurNorma"_cp));
    norma->SetText("K123-45-67-89-00");
    auto* wykopy = Field<TLurNorma>(board, row("TLurNorma tylko wykopy"_cp));
    wykopy->SetTylkoWykopy(true);
    // The height follows the rows: nine of 21 and one of 36, each with its gap, take y from 8 to
    // 313, so the board grows past its initial 300.
    board->resize(board->width(), y);
    Present(board);
    focused->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The cursor is placed after the focus events have been handled, so that nothing they do to it
    // overrides position 4.
    focused->SetCursor(4);
    return board;
}

// Refuses two fields in turn and shows both balloons in one picture. Only the first field has the
// focus; the second is refused without it.
QWidget* BalloonEditShot() {
    QWidget* board = Board(520, 150);
    Caption(board, 8, 10, 60, "Ilość:"_cp);
    auto* ilosc = Field<TLurEdit>(board, QRect(70, 8, 90, 21));
    ilosc->SetEditMask("000;1;_");
    Caption(board, 250, 10, 70, "Symbol:"_cp);
    auto* symbol = Field<TLurEdit>(board, QRect(320, 8, 150, 21));
    symbol->SetEditMask("c999-99-99;1;_");
    Present(board);
    ilosc->setFocus();
    QApplication::processEvents();
    Refuse(ilosc, "Błędna wartość"_cp);
    Refuse(symbol, "Niepełny symbol !|Uzupełnij wszystkie cyfry| c999-99-99"_cp);
    return Composite(board, {ilosc->CurrentPopup(), symbol->CurrentPopup()});
}

QWidget* NormaSchemaShot() {
    QWidget* board = Board(460, 250);
    Caption(board, 8, 10, 90, "Podstawa:"_cp);
    auto* norma = Field<TLurNorma>(board, QRect(100, 8, 150, 21));
    norma->SetPlus(true);
    norma->SetText("K12");
    Present(board);
    norma->setFocus();
    QApplication::processEvents();
    // The message is not written by hand: the symbol is judged from the field's own text and
    // options, so the layout in the balloon agrees with how the field is set up, including
    // SetPlus.
    const TNormaOcena r = OcenSymbolNormy(FromQ(norma->EditText()), norma->Opcje(), true);
    Refuse(norma, r.Komunikat);
    return Composite(board, {norma->CurrentPopup()});
}

QWidget* KalkShot() {
    QWidget* board = Board(420, 190);
    Caption(board, 8, 30, 90, "Ilość:"_cp);
    auto* ilosc = Field<TLurLiczba>(board, QRect(100, 28, 80, 21));
    ilosc->SetLiczba(12.5L);
    Caption(board, 8, 100, 90, "Cena:"_cp);
    auto* cena = Field<TLurLiczba>(board, QRect(100, 98, 80, 21));
    cena->SetLiczba(3.75L);
    Present(board);
    auto* kalk = new Tkalk(ilosc);
    // This memory is shared and outlives the shot, so the 2 remains for later operand windows. It
    // is stored before Przygotuj prepares the multiplication.
    PamiecKalk().Mnoz = 2;
    kalk->Przygotuj('*', ilosc);
    auto* kalkulator = new TKalkulator(cena, cena->Liczba());
    kalkulator->Linia->SetText("3,75*(1+0,23)");
    // Puts the calculator's corner directly under the price field, at board point 100, 119.
    // Neither window is shown here, since grab() can also render a hidden widget.
    kalkulator->move(cena->mapToGlobal(QPoint(0, cena->height())));
    return Composite(board, {kalk, kalkulator});
}

}  // namespace

std::vector<GalleryShot> EditShots() {
    return {
        {"edits", "edit controls: masked, with a button, password, text, multi-line, number, norm symbol", EditsShot},
        {"edit-balloon", "red balloons under refused fields: one line, and text with a code line", BalloonEditShot},
        {"norma-schemat", "norm-symbol field refusing an incomplete symbol: the layout with its brackets",
         NormaSchemaShot},
        {"kalk", "operand window over a number field, and the Shift+F9 calculator", KalkShot},
    };
}

}  // namespace lurax
