/*
 * Takes a printout, given by the opener or read from a file, through pagination and display, then
 * passes its pages to the print window. FormInit chooses the source; both ways end in Stronicuj,
 * which writes the program-wide settings into the document, paginates it and sets the bar's accept
 * text. That text doubles as the ready flag read by Gotowy. Progress callbacks run the event loop
 * in the middle of the work, so the window can be closed there, and zamykanie_ tells the later
 * steps to stop. UpdateActiveLook derives the enabled controls from the ready flag and the options
 * panel's visibility.
 */
#include "print/qt/estimate/uWydrukiPodglad.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/ext_Czekanie.h"
#include "platform/CodePage.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "print/UstawieniaPodgladu.h"
#include "print/Wydruki.h"
#include "print/WydrukiDrukuj.h"
#include "print/WydrukiWyslij.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabBar>

namespace lurax {

// Compares the settings with what the document was last given, not with earlier settings.
// Stronicuj writes all three values into the document, so the result is false right after it; a
// change from 60 to 70 lines makes it true.
bool PodgladTrzebaStronicowac(const TMLineWydruk& d, const TUstawieniaPodgladu& u, bool siatka) {
    return d.LiniiNaStrone() != u.LiniiNaStr || d.PierwszaStrona() != u.PierwszaStrona || d.Siatka() != siatka;
}

// The chosen file is written to `plik` and remembered only after the dialog is accepted; a cancel
// leaves `plik` as it was.
std::function<bool(TLurForm*, std::string&)> TWydrukiPodglad::WybierzPlik = [](TLurForm*, std::string& plik) {
    TExplorer e;
    e.SetCaption("Wybierz plik wydruku (*.wyd)");
    e.Hint = "Wybierz dysk, katalog oraz plik";
    e.SetFiltr("*.wyd");
    e.SetWyborPliku(true);
    e.SetSzukanie(true);
    e.SetKatalog(KatalogOtwieraniaWydrukow());
    if (!e.Execute()) return false;
    plik = e.Plik();
    ZapamietajOtwarcieWydruku(plik);
    return true;
};

TWydrukiPodglad::~TWydrukiPodglad() {
    // The viewer lets go of the pages before the printout that made them goes.
    if (widok) widok->wydPodglad->Wyczysc();
}

void TWydrukiPodglad::FormCreate() {
    SetCaption("Podgląd wydruków"_cp);
    SetMinWidth(505);
    SetMinHeight(400);
    SetTileable(true);
    hb->SetTextAccept("");
    pBtns = new TPanelEx(pFrame);
    pBtns->resize(pBtns->width(), 39);
    SetAlign(pBtns, alTop);
    auto przycisk = [&](const std::string& opis, TLurBtnTyp typ, const std::string& hint, int x) {
        auto* b = new TLurBtn(pBtns);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQLinie(hint));
        b->setGeometry(x, 3, 96, 33);
        return b;
    };
    bWydOtworz = przycisk("Otwórz"_cp, sbF6, "F6 - Otwarcie wcześniej zapisanego wydruku"_cp, 4);
    bWydWyslij =
        przycisk("Zapisz/Wyślij"_cp, sbF7, "F7 - Zapis wydruku do pliku (i ewentualna wysyłka e-mailem)"_cp, 100);
    bWydOpcje = przycisk("Opcje", sbF3, "F3 - Ustawienia marginesów, gęstości wydruku"_cp, 196);
    bWydOtworz->OnClick = [this](QObject*) { bWydOtworzClick(true); };
    bWydWyslij->OnClick = [this](QObject*) { bWydWyslijClick(); };
    bWydOpcje->OnClick = [this](QObject*) { bWydOpcjeClick(); };
    auto* pWydZoom = new TPanelEx(pBtns);
    auto* pWydStrona = new TPanelEx(pBtns);
    pWydStrona->setObjectName(QStringLiteral("pWydStrona"));
    widok = new TWidokWydrukow(pFrame);
    widok->Zakladki = false;
    widok->wydZakladki->hide();
    widok->wydPodglad->SetMarg(1, 0);
    widok->wydPodglad->SetMarg(3, 0);
    SetAlign(widok, alClient);
    widok->ZbudujPanele(pWydStrona, pWydZoom, {bWydOtworz, bWydWyslij, bWydOpcje});

    pPostep = new TPanelEx(hb);
    pPostep->SetBevelOuter(bvNone);
    auto* l = new QLabel(pPostep);
    l->setGeometry(4, 2, 200, 16);
    lblPostep = l;
    auto* g = new QProgressBar(pPostep);
    g->setRange(0, 100);
    g->setTextVisible(false);
    g->setGeometry(210, 4, 150, 12);
    gPostep = g;
    pPostep->hide();
    BudujOpcje();
    const QRect obszar = ClientArea();
    CenterWindow(790, obszar.height());
    // Needs the viewer, so it follows the building of the controls. The accept text is still empty
    // here, so it sets the margins and does not paginate.
    UstawMarginesy();
}

void TWydrukiPodglad::BudujOpcje() {
    pOpcje = new TPanelEx(pFrame);
    pOpcje->SetColor(clBtnFace);
    pOpcje->setGeometry(4, 42, 232, 232);
    auto pole = [&](const std::string& opis, int y, int od, int doo, int krok) {
        auto* l = new QLabel(ToQ(opis), pOpcje);
        l->setGeometry(8, y + 3, 150, 16);
        auto* e = new QSpinBox(pOpcje);
        // QSpinBox clamps values to this range: a document with 50 lines a page would show as 60
        // in the 60 to 150 field, and accepting would paginate it at 60.
        e->setRange(od, doo);
        e->setSingleStep(krok);
        e->setGeometry(160, y, 60, 22);
        return e;
    };
    edMargT = pole("Margines górny:"_cp, 8, 0, 99, 5);
    edMargB = pole("Margines dolny:", 34, 0, 99, 5);
    edMargL = pole("Margines lewy:", 60, 0, 99, 5);
    edMargR = pole("Margines prawy:", 86, 0, 99, 5);
    edLiniiNaStr = pole("Ilość linii na stronie:"_cp, 112, 60, 150, 10);
    edNumerujOd = pole("Numeracja stron od:", 138, 1, 999, 1);
    auto przycisk = [&](const std::string& opis, QRect r) {
        auto* b = new TLurBtn(pOpcje);
        b->SetOpis(opis);
        b->SetTyp(sbPusty);
        b->setGeometry(r);
        return b;
    };
    bOpcjeDomyslne = przycisk("Przywróć &domyślne"_cp, {8, 166, 140, 26});
    bOpcjeWiecej = przycisk("więcej..."_cp, {152, 166, 70, 26});
    bOpcjeGrid = przycisk("grid", {240, 8, 60, 26});
    bOpcjeGrid->hide();
    bOpcjeDomyslne->OnClick = [this](QObject*) { OpcjeDomyslne(); };
    bOpcjeWiecej->OnClick = [this](QObject*) {
        // The frame button sits at x 240, outside the 232 pixel panel, until the panel is widened
        // here.
        pOpcje->resize(460, pOpcje->height());
        bOpcjeWiecej->hide();
        bOpcjeGrid->show();
    };
    bOpcjeGrid->OnClick = [this](QObject*) { bOpcjeGrid->SetDown(!bOpcjeGrid->Down()); };
    hbOpcje = new THintBar(pOpcje);
    hbOpcje->SetTextAccept("OK");
    hbOpcje->SetTextCancel("Anuluj");
    hbOpcje->SetHelpButton(false);
    SetAlign(hbOpcje, alBottom);
    hbOpcje->OnAccept = [this](QObject*) { OpcjeOK(); };
    hbOpcje->OnCancel = [this](QObject*) { OpcjeAnuluj(); };
    pOpcje->hide();
}

bool TWydrukiPodglad::Gotowy() const { return !hb->TextAccept().empty(); }

// ---------------------------------------------------------------- building and paginating

void TWydrukiPodglad::FormInit() {
    // With no printout handed over, the loading path runs instead and does its own pagination. If
    // the user cancels the chooser there is still no printout, and the window closes.
    TLurForm::FormInit();
    if (!Wydruk) {
        bWydOtworzClick(false);
        if (!Wydruk) close();
        return;
    }
    PodlaczWydruk();
    TBusyCursorScope kursor;
    PokazPrzygotowanie();
    try {
        Wydruk->Przygotuj();
    } catch (...) {
        // The window is closed before the error goes on, as there are no pages to show.
        close();
        throw;
    }
    // Progress calls during the preparation run the event loop, which can close the window;
    // paginating then would go on with an abandoned printout.
    if (zamykanie_) return;
    Stronicuj();
}

// Must run before the printout is prepared, loaded or paginated, so that its progress reaches
// Postep and it knows its viewer.
void TWydrukiPodglad::PodlaczWydruk() {
    Wydruk->OnProgress = [this](TWydruk&, bool, int procent) { Postep(procent); };
    Wydruk->Viewer = widok->wydPodglad;
}

void TWydrukiPodglad::Postep(int procent) {
    // The processEvents call below lets the user close the window during the work. The next
    // progress call then sees the flag and breaks the printout off instead of touching the gauge.
    if (QApplication::closingDown()) zamykanie_ = true;
    if (zamykanie_) {
        Wydruk->Przerwij();
        return;
    }
    static_cast<QProgressBar*>(gPostep)->setValue(procent);
    QApplication::processEvents();
}

void TWydrukiPodglad::PokazPrzygotowanie() {
    hb->SetTextAccept("");
    static_cast<QLabel*>(lblPostep)->setText(ToQ("Przygotowywanie wydruku"));
    static_cast<QProgressBar*>(gPostep)->setValue(0);
    gPostep->show();
    pPostep->show();
    // repaint draws at once; an update request would wait for the event loop while the work holds
    // the thread.
    hb->repaint();
}

// Needs a printout. The old pages leave the viewer before the document is paginated anew, and the
// settings go in before Paginuj, which works from them. They come from the shared settings, except
// the frame, which is taken from the state of its button.
void TWydrukiPodglad::Stronicuj() {
    static_cast<QLabel*>(lblPostep)->setText(ToQ("Drukowanie stron"));
    static_cast<QProgressBar*>(gPostep)->setValue(0);
    hb->repaint();
    widok->wydPodglad->Wyczysc();
    const TUstawieniaPodgladu& u = UstawieniaPodgladu();
    TMLineWydruk& d = Wydruk->Tekst();
    d.SetLiniiNaStrone(u.LiniiNaStr);
    d.SetPierwszaStrona(u.PierwszaStrona);
    d.SetSiatka(bOpcjeGrid->Down());
    Wydruk->Paginuj();
    if (zamykanie_) return;
    pPostep->hide();
    hb->SetTextAccept("Drukuj");
    Odswiez();
}

// Changing the left margin from 5 to 10 ends with the viewer; changing the first page number from
// 1 to 3 also leads to Stronicuj. Without a ready printout only the viewer is set, which lets
// FormCreate call this early.
void TWydrukiPodglad::UstawMarginesy() {
    const TUstawieniaPodgladu& u = UstawieniaPodgladu();
    TEmfViewer* v = widok->wydPodglad;
    v->SetMarg(3, u.MargT);
    v->SetMarg(4, u.MargB);
    v->SetMarg(1, u.MargL);
    v->SetMarg(2, u.MargR);
    if (Wydruk && Gotowy() && PodgladTrzebaStronicowac(Wydruk->Tekst(), u, bOpcjeGrid->Down())) Stronicuj();
}

void TWydrukiPodglad::FormClose(TCloseAction& action) {
    // Set before the interruption, so that steps still on the stack beneath processEvents return
    // instead of going on to the next stage.
    zamykanie_ = true;
    if (Wydruk && Wydruk->Etap() != 0) Wydruk->Przerwij();
    TLurForm::FormClose(action);
}

// ---------------------------------------------------------------- open, print, send

void TWydrukiPodglad::bWydOtworzClick(bool przycisk) {
    if (PlikWydruku.empty() || przycisk) {
        std::string plik;
        if (!WybierzPlik || !WybierzPlik(this, plik)) return;
        PlikWydruku = plik;
    }
    if (Wydruk) {
        // The printout object is reused, and the viewer is emptied before the text its pages were
        // made from.
        widok->wydPodglad->Wyczysc();
        Wydruk->Tekst().Wyczysc();
    } else {
        Wydruk = std::make_shared<TWydruk>();
    }
    PodlaczWydruk();
    TBusyCursorScope kursor;
    hb->SetTextAccept("");
    static_cast<QLabel*>(lblPostep)->setText(ToQ("Otwieranie pliku..."));
    SetCaption("Podgląd wydruku: "_cp + FromUtf8(PlikWydruku));
    gPostep->hide();
    pPostep->show();
    hb->repaint();
    try {
        Wydruk->Wczytaj(PlikWydruku);
    } catch (const EStreamError& e) {
        pPostep->hide();
        Odswiez();
        // A file chosen that holds no printout, or cannot be read, is the user's choice to
        // tell about, not a fault of the program.
        throw ESafeException(e.Message());
    } catch (...) {
        pPostep->hide();
        Odswiez();
        throw;
    }
    PokazPrzygotowanie();
    Stronicuj();
}

void TWydrukiPodglad::hbAccept(QObject*) {
    if (!Gotowy() || !Wydruk) return;
    const TKlasaOkna* klasa = WindowFactory().Klasa("TWydrukiDrukuj");
    if (!klasa) return;
    TEmfViewer* v = widok->wydPodglad;
    TZadanieDruku d;
    d.Tytul = Wydruk->Tytul();
    for (int i = 0; i < v->IloscStron(); ++i) d.Strony.push_back(v->Strona(i));
    d.PageNr = v->PageNr();
    d.Marginesy = {v->MargLeft(), v->MargTop(), v->MargRight(), v->MargBottom()};
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    klasa->Utworz(z);
}

void TWydrukiPodglad::bWydWyslijClick() {
    if (const TKlasaOkna* klasa = WindowFactory().Klasa("TWydrukiWyslij")) {
        TZadanieOkna z;
        z.Zrodlo = this;
        klasa->Utworz(z);
    }
}

// ---------------------------------------------------------------- options panel

void TWydrukiPodglad::bWydOpcjeClick() {
    if (!Wydruk) return;
    TEmfViewer* v = widok->wydPodglad;
    // The fields show what is in force in the viewer and the document rather than the stored
    // settings, so values left in them by a cancelled visit are overwritten here.
    edMargT->setValue(v->MargTop());
    edMargB->setValue(v->MargBottom());
    edMargL->setValue(v->MargLeft());
    edMargR->setValue(v->MargRight());
    edLiniiNaStr->setValue(Wydruk->Tekst().LiniiNaStrone());
    edNumerujOd->setValue(Wydruk->Tekst().PierwszaStrona());
    bOpcjeGrid->SetDown(Wydruk->Tekst().Siatka());
    // Under the row of buttons, which stay in sight (disabled while the options are open).
    pOpcje->move(pOpcje->x(), pBtns->geometry().bottom() + 4);
    pOpcje->raise();
    pOpcje->show();
    Odswiez();
    edMargT->setFocus();
}

void TWydrukiPodglad::OpcjeDomyslne() {
    // Fills the fields only; nothing is stored until OpcjeOK, so a cancel drops the defaults too.
    const TParamWydruku& d = DomyslneParamWydruku();
    edMargT->setValue(d.getParametr(TParamWydruku::kMargGorny));
    edMargB->setValue(d.getParametr(TParamWydruku::kMargDolny));
    edMargL->setValue(d.getParametr(TParamWydruku::kMargLewy));
    edMargR->setValue(d.getParametr(TParamWydruku::kMargPrawy));
    edLiniiNaStr->setValue(d.getParametr(TParamWydruku::kLiniiNaStr));
    edNumerujOd->setValue(1);
}

void TWydrukiPodglad::OpcjeOK() {
    TUstawieniaPodgladu& u = UstawieniaPodgladu();
    u.MargT = edMargT->value();
    u.MargB = edMargB->value();
    u.MargL = edMargL->value();
    u.MargR = edMargR->value();
    u.LiniiNaStr = edLiniiNaStr->value();
    u.PierwszaStrona = edNumerujOd->value();
    // Hidden before UstawMarginesy, because that can reach UpdateActiveLook, which takes a visible
    // panel to mean that the options are still open.
    pOpcje->hide();
    UstawMarginesy();
    Odswiez();
}

void TWydrukiPodglad::OpcjeAnuluj() {
    pOpcje->hide();
    Odswiez();
}

// ---------------------------------------------------------------- look and keys

void TWydrukiPodglad::Odswiez() { UpdateActiveLook(); }

void TWydrukiPodglad::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!pOpcje) return;
    const bool opcje = pOpcje->isVisible();
    const bool gotowy = Gotowy();
    const bool wolne = Wydruk && !opcje;
    bWydOpcje->setEnabled(wolne && gotowy);
    bWydOtworz->setEnabled(wolne && gotowy && MoznaOtwierac);
    bWydWyslij->setEnabled(wolne && gotowy && MoznaWysylac);
    for (QLabel* l : {widok->lblWydZoom, widok->lblWydStrona})
        if (l) l->parentWidget()->setEnabled(wolne);  // the zoom and page panels of the row
    widok->wydPodglad->setEnabled(!opcje);
    hb->SetActive(Active() && !opcje);
    // With the options open the focus must stay in their fields, so the viewer is neither
    // refreshed nor given the focus.
    if (opcje) return;
    widok->wydPodgladChange();
    widok->wydPodgladZoom();
    if (Active()) widok->wydPodglad->setFocus();
}

void TWydrukiPodglad::FormKeyDown(int& key, TShiftState shift) {
    if (shift == 0) {
        // Enter and Esc belong to the options panel while it is open; the key is zeroed and the
        // base handler skipped, so they do not also act on the window.
        if (pOpcje->isVisible() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
            if (key == Qt::Key_Escape) OpcjeAnuluj();
            else OpcjeOK();
            key = 0;
            return;
        }
        TLurBtn* b = key == Qt::Key_F3   ? bWydOpcje
                     : key == Qt::Key_F6 ? bWydOtworz
                     : key == Qt::Key_F7 ? bWydWyslij
                                         : nullptr;
        if (b) {
            key = 0;
            // Calling OnClick directly passes by the button's disabled state, hence the check. The
            // key is used up even when the button is off.
            if (b->isEnabled() && b->OnClick) b->OnClick(b);
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TWydrukiPodglad::FormResize() {
    TLurForm::FormResize();
    if (!widok) return;  // the base sizes the window before its controls exist
    // The panel starts to the right of the accept button. A bar 790 wide gives it 550 pixels; one
    // narrower than 240 gives 0 rather than a negative width.
    pPostep->setGeometry(hb->BtnWidth() + 8, 2, std::max(0, hb->width() - 240), hb->height() - 4);
}

}  // namespace lurax
