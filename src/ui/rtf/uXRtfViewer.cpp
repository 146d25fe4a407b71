/*
 * Shows one RTF file read-only in a child window and lets it be edited in a separate editor
 * window. The factory function makes the window, gives it the path and shows it; FormInit loads
 * the file, or reports the failure and closes. Ctrl+F9 posts an event to the window itself, and
 * its handler runs EdytujPlik, which passes the text through TXRtfEditor and writes an accepted
 * result back to the same path.
 */
#include "ui/rtf/uXRtfViewer.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "platform/CodePage.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/uXRtfEditor.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclAlignLayout.h"

#include <QCoreApplication>

namespace lurax {
namespace {

// Posted by Ctrl+F9, so that the editor opens after the key's handlers have returned.
constexpr QEvent::Type kEdycjaPliku = FormMessageType(0x7F2);

std::string NazwaPliku(const std::string& plik) { return FromUtf8(plik); }

}  // namespace

void TXRtfViewer::FormCreate() {
    SetCaption("Przeglądarka"_cp);
    SetBorderIcons(biMinimize | biMaximize);
    hb->SetHelpButton(false);
    auto* wnetrze = new TPanelEx(pFrame);
    wnetrze->SetBevelOuter(bvNone);
    SetAlign(wnetrze, alClient);
    richedit = new TRWRichEdit(wnetrze);
    SetAlign(richedit, alClient);
    richedit->SetReadOnly(true);
    richedit->SetJustify(true);
    SetMinWidth(700);
    SetMinHeight(400);
    const QRect obszar = ClientArea();
    // The height is that of the client area less 20, held between 400 and 600: an area 500 high
    // gives 480, and one 300 high still gives 400.
    CenterWindow(800, std::max(400, std::min(600, obszar.height() - 20)));
}

bool TXRtfViewer::Wczytaj() {
    std::string rtf;
    if (!CzytajPlikRtf(plik_, rtf)) return false;
    richedit->SetRtfText(rtf);
    return true;
}

void TXRtfViewer::FormInit() {
    if (Wczytaj()) {
        richedit->setFocus();
        return;
    }
    OkienkoBlad("Błąd"_cp, "Błąd odczytu pliku: \r"_cp + NazwaPliku(plik_));
    close();
}

void TXRtfViewer::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (Active() && richedit && !richedit->hasFocus()) richedit->setFocus();
}

void TXRtfViewer::FormKeyDown(int& key, TShiftState shift) {
    if (key == Qt::Key_F9 && (shift & (ssCtrl | ssShift | ssAlt)) == ssCtrl) {
        QCoreApplication::postEvent(this, new QEvent(kEdycjaPliku));
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

bool TXRtfViewer::event(QEvent* e) {
    if (e->type() != kEdycjaPliku) return TLurForm::event(e);
    EdytujPlik();
    return true;
}

void TXRtfViewer::EdytujPlik() {
    TXRtfEditor ed(this);
    ed.DuzeOkno("Edycja pliku: "_cp + NazwaPliku(plik_));
    // The text comes from the control and not from the file. After acceptance it is shown first
    // and saved second, so a failed save leaves the new text on the screen.
    std::string rtf = richedit->GetRtfText();
    if (!ed.Execute(rtf)) return;
    richedit->SetRtfText(rtf);
    if (!ZapiszPlikRtf(plik_, rtf)) OkienkoBlad("Błąd"_cp, "Błąd zapisu pliku: \r"_cp + NazwaPliku(plik_));
}

void RejestrujOknaRtf() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
        auto* f = TLurForm::Create<TXRtfViewer>(owner);
        if (!z.Tytul.empty()) f->SetCaption(z.Tytul);
        // The path must be set before FormInit reads it.
        f->SetPlik(z.Plik);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TXRtfViewer*>(f) != nullptr; };
    // Every request opens a viewer of its own file.
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TXRtfViewer", k);
}

}  // namespace lurax
