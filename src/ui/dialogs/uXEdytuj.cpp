/*
 * Runs a small modal box that edits one line of text or one number and hands the result back
 * through a reference. The free routines at the end each build a box on the stack, set its
 * captions and limits and call Edytuj or EdytujLiczbe, which write the caller's variable only
 * after an accepted exec. Both editors exist from construction, the number one hidden; which of
 * them is hidden steers the layout, the focus and the test in Akceptuj.
 */
#include "ui/dialogs/uXEdytuj.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "ui/KitControls.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include <cmath>

namespace lurax {

TXEdytuj::TXEdytuj(QWidget* parent) : TXDialog(parent) {
    SetCaption("Edycja");
    hb->SetTextCenter("Popraw i naciśnij Enter"_cp);
    QWidget* w = Tresc();
    bvl = new QFrame(w);
    bvl->setFrameShape(QFrame::StyledPanel);
    bvl->setFrameShadow(QFrame::Sunken);
    lbl = KitLabel(w, "Popraw:", VclFont("MS Sans Serif", 11), clBlack);
    lbl->setObjectName(QStringLiteral("lbl"));
    edit = new TLurEdit(w);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setFont(VclFont("MS Sans Serif", 11));
    // Odrzucane is read at every key press, so the set may be filled after construction, as
    // XZmienNazwePliku does.
    edit->OnKeyPress = [this](QObject*, char& c) {
        if (c != 0 && Odrzucane.find(c) != std::string::npos) c = 0;
    };
    edit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        // Only the bare keys accept or cancel; combinations with Shift, Ctrl or Alt are left
        // alone.
        if (shift & (ssShift | ssCtrl | ssAlt)) return;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            hb->OnAccept(edit);
        } else if (key == Qt::Key_Escape) {
            key = 0;
            hb->OnCancel(edit);
        }
    };
    edLiczba = new TLurLiczba(w);
    edLiczba->setObjectName(QStringLiteral("edLiczba"));
    edLiczba->SetBtnWidth(0);
    edLiczba->JestKalkulator = false;
    edLiczba->hide();
    edLiczba->OnLeaveRight = [this](QObject*) { hb->OnAccept(edLiczba); };
    edLiczba->OnCancel = [this](QObject*) { hb->OnCancel(edLiczba); };
    UstawRozmiar(400, 90);
}

void TXEdytuj::SetCaptions(const std::string& caption, const std::string& prompt) {
    SetCaption(caption);
    lbl->setText(ToQ(prompt));
    lbl->adjustSize();
    Rozmiesc();
}

void TXEdytuj::UstawPodpowiedz(const std::string& text) { hb->SetTextCenter(text); }

// QRect::right() is x + width - 1, hence the + 1 to reach the true edge. A 400 by 90 content area
// gives a frame of 390 by 80 at (5, 5), prawy = 395 - 13 = 382 and y = 5 + 58 / 2 = 34.
void TXEdytuj::Rozmiesc() {
    const int w = Tresc()->width(), h = Tresc()->height();
    bvl->setGeometry(5, 5, w - 10, h - 10);
    const int prawy = bvl->geometry().right() + 1 - 13;
    const int y = 5 + (h - 10 - 22) / 2;
    lbl->adjustSize();
    lbl->move(18, y + (22 - lbl->height()) / 2);
    // Without a prompt the edit starts where the label would, at 18.
    const int lewy = lbl->text().isEmpty() ? lbl->x() : lbl->geometry().right() + 1 + 5;
    edit->setGeometry(lewy, y, prawy - lewy, 22);
    // isHidden() tells the editor's own state even before the dialog is shown, when isVisible()
    // would be false for both; SetCaptions already calls this early.
    if (!edLiczba->isHidden()) {
        const int szer = std::min(edLiczba->sizeHint().width(), prawy - lewy);
        edLiczba->setGeometry(prawy - szer, y, szer, 22);
    }
}

void TXEdytuj::showEvent(QShowEvent* e) {
    TXDialog::showEvent(e);
    // EdytujLiczbe swaps the editors after SetCaptions has done its layout, so the number edit
    // gets its place here.
    Rozmiesc();
    if (!edit->isHidden()) edit->setFocus();
    else edLiczba->setFocus();
}

void TXEdytuj::resizeEvent(QResizeEvent* e) {
    TXDialog::resizeEvent(e);
    Rozmiesc();
}

// Returning without accept() keeps the box open. Blank text is refused, and so is a number below
// 1e-6 in magnitude unless ZeroDozwolone is set: 0.0000005 counts as zero.
void TXEdytuj::Akceptuj() {
    if (!edit->isHidden() && Trim(edit->Text()).empty()) return;
    if (!edLiczba->isHidden() && !ZeroDozwolone && std::fabs(static_cast<double>(edLiczba->Liczba())) < 1e-6) return;
    accept();
}

bool TXEdytuj::Edytuj(std::string& text) {
    edit->SetText(text);
    if (exec() != QDialog::Accepted) return false;
    text = Trim(edit->Text());
    return true;
}

bool TXEdytuj::EdytujLiczbe(Extended& value) {
    // The swap must precede exec(), since showEvent and Akceptuj pick their branch by it. Nothing
    // here swaps back, so the box stays a number box.
    edit->hide();
    edLiczba->show();
    edLiczba->SetLiczba(value);
    if (exec() != QDialog::Accepted) return false;
    value = edLiczba->Liczba();
    return true;
}

namespace {

QWidget* Wlasciciel() { return QApplication::activeWindow(); }

}  // namespace

bool XEdytujTekst(const std::string& caption, const std::string& prompt, std::string& text) {
    TXEdytuj d(Wlasciciel());
    d.SetCaptions(caption, prompt);
    if (text.empty()) d.UstawPodpowiedz("Podaj i naciśnij Enter"_cp);
    return d.Edytuj(text);
}

bool XEdytujMaske(const std::string& caption, const std::string& prompt, const std::string& mask, std::string& text) {
    TXEdytuj d(Wlasciciel());
    d.SetCaptions(caption, prompt);
    if (text.empty()) d.UstawPodpowiedz("Podaj i naciśnij Enter"_cp);
    d.edit->SetEditMask(mask);
    return d.Edytuj(text);
}

// ZeroDozwolone keeps its default here, so Akceptuj refuses zero.
bool XEdytujLiczbe(const std::string& caption, const std::string& prompt, int digitsBefore, Extended& value,
                   int digitsAfter) {
    TXEdytuj d(Wlasciciel());
    d.SetCaptions(caption, prompt);
    d.edLiczba->SetPrzedPrzecinkiem(digitsBefore);
    d.edLiczba->SetPoPrzecinku(digitsAfter);
    return d.EdytujLiczbe(value);
}

bool XZmienNazwePliku(std::string& name) {
    TXEdytuj d(Wlasciciel());
    d.SetCaptions("Zmiana nazwy pliku", "Nowa nazwa:");
    d.UstawPodpowiedz("Popraw nazwę i naciśnij Enter"_cp);
    d.Odrzucane = kZnakiZleWNazwie;
    return d.Edytuj(name);
}

}  // namespace lurax
