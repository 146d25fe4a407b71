/*
 * Runs two pop-up calculators over a field and gives the result back only when it was accepted.
 * Tkalk applies one operator to a number field's value and a typed operand, offering the last
 * operand accepted for that operator; TKalkulator evaluates a whole formula typed into one line.
 * Both block their caller in a local event loop until the window is hidden. As events run
 * meanwhile, the window may be freed together with its field, so the loop's result has to be
 * tested before anything in the window is read.
 */
#include "ui/edit/kalk.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Liczby.h"
#include "core/ext_Wzor.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/edit/EditGeometry.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace lurax {

namespace {

constexpr std::string_view kPrzezZero = "Przez zero się nie dzieli !!!"_cpv;

QRect ScreenOf(QWidget* w) {
    // Works without a widget or a screen: it falls back to the primary screen, then to a fixed
    // rectangle.
    QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

QRect ScreenRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Runs the window's events until it is hidden (accepted, cancelled or closed by a click
// outside it). False when the window was freed meanwhile (its field went away).
bool RunUntilHidden(QWidget* window) {
    // The pointer becomes null if an event deletes the window, so it is tested before each
    // isVisible call and decides the result.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return guard;
}

// Frees a pop-up that its field may already have freed.
template <class T>
struct TPopupOwner {
    QPointer<T> window;
    ~TPopupOwner() { delete window.data(); }
};

TLurLiczba* OperandEdit(QWidget* parent, bool enabled) {
    auto* e = new TLurLiczba(parent);
    e->SetColor(clWhite);
    e->setFont(VclFont("MS Sans Serif", 16, fsBold));
    e->SetBorderStyle(bsSingle);
    e->ValOnExit = false;
    e->JestKalkulator = false;
    // The operand typed to its last decimal waits for the Enter the user types after it, which
    // would otherwise reach the field's window once the calculator is gone.
    e->LeaveWhenFull = false;
    e->setEnabled(enabled);
    // Only a starting size: Przygotuj sets the width from the digit counts and keeps this height.
    e->resize(45, 22);
    return e;
}

}  // namespace

// Returns a reference, so Przygotuj reads and Execute writes the same slot. An operator other than
// the first three shares the slot of minus.
Single& TPamiecKalk::Dla(char op) {
    switch (op) {
        case '*': return Mnoz;
        case '/': return Dziel;
        case '+': return Plus;
        default: return Minus;
    }
}

TPamiecKalk& PamiecKalk() {
    // One memory for the whole process, so an operand accepted in one field is offered in the
    // others too.
    static TPamiecKalk pamiec;
    return pamiec;
}

// Returns false only for a division by zero and then leaves result untouched. An unknown operator
// gives the value back and ignores the operand.
bool KalkOblicz(char op, Extended value, Extended operand, Extended& result) {
    switch (op) {
        case '*': result = value * operand; return true;
        case '+': result = value + operand; return true;
        case '-': result = value - operand; return true;
        case '/':
            if (operand == 0) return false;
            result = value / operand;
            return true;
        default: result = value; return true;
    }
}

// ------------------------------------------------------------------------------ Tkalk
Tkalk::Tkalk(TLurLiczba* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
    setWindowTitle("Kalkulator");
    resize(130, 39);
    Panel1 = new TPanelEx(this);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetBevelInner(bvLowered);
    Panel1->SetBorderWidth(2);
    Panel1->SetColor(clSilver);
    l1 = OperandEdit(Panel1, false);
    l1->move(8, 8);
    znak = KitLabel(Panel1, std::string(), VclFont("Courier New", 22, fsBold), clBlack);
    znak->setAlignment(Qt::AlignCenter);
    znak->setGeometry(55, 8, 15, 22);
    l2 = OperandEdit(Panel1, true);
    l2->move(72, 8);
    // The operand is validated before the window is hidden, because Execute reads it with Liczba()
    // once the loop ends.
    l2->OnLeaveRight = [this](QObject*) {
        l2->ValidateEdit();
        Finish(true);
    };
    l2->OnCancel = [this](QObject*) { Finish(false); };
}

// Hiding the window is what ends the loop in Execute; ok_ then tells acceptance from cancelling.
void Tkalk::Finish(bool ok) {
    ok_ = ok;
    hide();
}

bool Tkalk::Execute(char op, TLurLiczba* edit) {
    // Validated before Przygotuj copies the field's value into l1.
    edit->ValidateEdit();
    Przygotuj(op, edit);
    // A click outside hides the pop-up without going through Finish, so it counts as cancelled
    // through this reset.
    ok_ = false;
    show();
    l2->setFocus(Qt::PopupFocusReason);
    // The order matters: after a false result this object may be gone, and ok_ must not be read.
    if (!RunUntilHidden(this) || !ok_) return false;
    Extended result = 0;
    if (!KalkOblicz(op, edit->Liczba(), l2->Liczba(), result)) {
        edit->OneTimeError = std::string(kPrzezZero);
        edit->ValidateError();
    }
    edit->SetLiczba(result);
    // Stored only after acceptance, so a cancelled operand does not replace the remembered one.
    PamiecKalk().Dla(op) = Single(l2->Liczba());
    return true;
}

void Tkalk::Przygotuj(char op, TLurLiczba* edit) {
    const int przed = edit->PrzedPrzecinkiem(), po = edit->PoPrzecinku();
    // Eight pixels per character plus six, with one character for the decimal separator if there
    // are decimals: 6 and 2 digits give 9 * 8 + 6 = 78, 6 and 0 give 54.
    const int w = (po > 0 ? przed + po + 1 : przed) * 8 + 6;
    for (TLurLiczba* l : {l1, l2}) {
        l->SetPrzedPrzecinkiem(przed);
        l->SetPoPrzecinku(po);
        l->resize(w, l->height());
    }
    l1->SetLiczba(edit->Liczba());
    l2->SetUjemne(edit->Ujemne());
    l2->SetLiczba(PamiecKalk().Dla(op));
    // Each position follows from the one before, so l1 must have its width already. With a width
    // of 78 the sign goes to 88, l2 to 106, and the window becomes 106 + 78 + 10 = 194 wide.
    znak->move(l1->width() + 10, znak->y());
    l2->move(znak->x() + 18, l2->y());
    resize(l2->x() + l2->width() + 10, 39);
    Panel1->setGeometry(rect());
    znak->setText(QString(QChar(op)));
    const TEditBorder border = edit->BorderStyle() == bsNone ? TEditBorder::None
                               : edit->Ctl3D()               ? TEditBorder::Single3D
                                                             : TEditBorder::Single;
    // Comes last because KalkPos is given the final window size and the final place and size of
    // l1.
    move(KalkPos(ScreenOf(edit), ScreenRect(edit), size(), l1->pos() + Panel1->pos(), l1->size(),
                 edit->GridEditHost() != nullptr, edit->y(), border));
}

// ------------------------------------------------------------------------------ calculator
TKalkulator::TKalkulator(QWidget* near, Extended value) : QWidget(near, Qt::Popup | Qt::FramelessWindowHint) {
    setWindowTitle("Kalkulator");
    auto* panel = new TPanelEx(this);
    panel->SetBevelInner(bvLowered);
    panel->SetBorderWidth(2);
    panel->SetColor(clSilver);
    QLabel* caption =
        KitLabel(panel, "Kalkulator - wpisz wzór, Enter oblicza"_cp, VclFont("MS Sans Serif", 11), clBlack);
    caption->setGeometry(8, 5, 240, 16);
    Linia = new TLurEdit(panel);
    Linia->SetColor(clWhite);
    Linia->SetBorderStyle(bsSingle);
    Linia->setFont(VclFont("MS Sans Serif", 16, fsBold));
    Linia->SetAlignment(taRightJustify);
    Linia->setGeometry(8, 22, 240, 24);
    // The line opens with the current value, which can be extended into a formula.
    Linia->SetText(ObetnijZera(FixStr(18, value)));
    Linia->OnLeaveRight = [this](QObject*) { Oblicz(); };
    // Cancelling hides the window without setting Ok, so Kalkulator leaves the caller's value
    // alone.
    Linia->OnCancel = [this](QObject*) { hide(); };
    resize(256, 54);
    panel->setGeometry(rect());
}

void TKalkulator::Oblicz() {
    // Handlers are tried from the top, so the narrower types stand before Exception; a broader
    // type placed first would also take those derived from it.
    try {
        Wynik = ObliczWzor(Linia->Text());
    } catch (const EZeroDivide&) {
        Linia->OneTimeError = std::string(kPrzezZero);
        Linia->ValidateError();
    } catch (const EMathError&) {
        Linia->OneTimeError = "Wynik poza zakresem"_cp;
        Linia->ValidateError();
    } catch (const Exception& e) {
        Linia->OneTimeError = e.Message();
        Linia->ValidateError();
    }
    Ok = true;
    hide();
}

// The field must not be null, since ScreenRect uses it directly. The value is overwritten only
// after an accepted formula.
bool Kalkulator(QWidget* near, Extended& value) {
    const TPopupOwner<TKalkulator> owner{new TKalkulator(near, value)};
    TKalkulator* okno = owner.window;
    okno->move(ErrorPopupPos(ScreenOf(near), ScreenRect(near), okno->size()));
    okno->show();
    okno->Linia->setFocus(Qt::PopupFocusReason);
    if (!RunUntilHidden(okno) || !okno->Ok) return false;
    value = okno->Wynik;
    return true;
}

bool UruchomTkalk(char op, TLurLiczba* edit) {
    // Each call builds a new window and frees it on return, also if an exception leaves Execute;
    // only PamiecKalk carries over to the next call.
    const TPopupOwner<Tkalk> owner{new Tkalk(edit)};
    return owner.window->Execute(op, edit);
}

}  // namespace lurax
