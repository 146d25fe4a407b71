// The coefficients dialog of a composite element's norm item.
#include "knr/qt/uKnrNScalWsp.h"

#include "core/CpLiteral.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>

namespace lurax {

void TKnrNScalWsp::FormCreate() {
    SetCaption("Współczynniki RMS"_cp);
    resize(250, 145);
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);
    int y = 10;
    // y is captured by reference, so each call puts its row 26 pixels under the last: the fields
    // stand at 10, 36 and 62, in the order R, M, S.
    auto pole = [&](const std::string& opis) {
        QLabel* l = KitLabel(panel, opis, font, clBlack);
        l->setGeometry(20, y + 2, 60, 18);
        auto* e = new TLurLiczba(panel);
        e->SetPrzedPrzecinkiem(2);
        e->SetPoPrzecinku(3);
        e->SetUjemne(false);
        e->setStyleSheet("background: yellow");
        e->setGeometry(90, y, 80, 21);
        y += 26;
        return e;
    };
    edR = pole("Wsp. R:");
    edM = pole("Wsp. M:");
    edS = pole("Wsp. S:");
}

void TKnrNScalWsp::FormInit() {
    // Whether OnAkceptuj is set decides the mode here, so the owner must assign it before this
    // runs; without it the fields are disabled and no accept text is shown.
    const bool zapis = static_cast<bool>(OnAkceptuj);
    for (TLurLiczba* e : {edR, edM, edS}) e->setEnabled(zapis);
    hb->SetTextAccept(zapis ? "Akceptuj" : "");
    hb->SetTextCancel(zapis ? "Anuluj" : "Cofnij");
    if (zapis) edR->setFocus();
}

void TKnrNScalWsp::UstawWartosci(Extended r, Extended m, Extended s) {
    edR->SetLiczba(r);
    edM->SetLiczba(m);
    edS->SetLiczba(s);
}

// The text typed into the focused field becomes its number: Enter is taken before the field
// sees it, and a click on "Akceptuj" does not leave the field.
void TKnrNScalWsp::PrzyjmijWpis() {
    if (auto* e = dynamic_cast<TLurLiczba*>(QApplication::focusWidget())) e->ValidateEdit();
}

void TKnrNScalWsp::Akceptuj() {
    if (!OnAkceptuj) return;
    PrzyjmijWpis();
    // The callback and the three numbers are copied out before close(), so nothing after it reads
    // the form's members.
    auto cb = OnAkceptuj;
    const Extended r = edR->Liczba(), m = edM->Liczba(), s = edS->Liczba();
    close();
    cb(r, m, s);
}

void TKnrNScalWsp::FormKeyDown(int& key, TShiftState shift) {
    // Enter steps R, M, S and from S, or from any other focus, accepts. Each step takes the typed
    // text first, and key is zeroed so that nothing else handles it. Without OnAkceptuj the key
    // goes on to the base form.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == 0 && OnAkceptuj) {
        QWidget* f = QApplication::focusWidget();
        key = 0;
        PrzyjmijWpis();
        if (f == edR) edM->setFocus();
        else if (f == edM) edS->setFocus();
        else Akceptuj();
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        close();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKnrNScalWsp::hbAccept(QObject*) { Akceptuj(); }

void TKnrNScalWsp::hbCancel(QObject*) { close(); }

}  // namespace lurax
