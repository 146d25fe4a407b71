/*
 * Asks for the printer, the pages, the mode and the options of a printout. The page list, and the
 * named elements if there are any, must be given before the window opens; opening fills the
 * controls from the shared settings, and the destructor writes them back however the window was
 * closed. Changes of the mode, of the reverse and duplex boxes and of the element panel end in
 * Odswiez, which brings the dependent controls into agreement. Ticked elements are turned into
 * text in the page field, where the user can still edit it.
 */
#include "print/qt/uWydrukiDrukuj.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/KontrolkiWydrukow.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>

#include <cstdio>

namespace lurax {

// Gives "Biuro  [Parter]" for the name Biuro in Parter, and the bare name without a place. The
// text is also the key by which the saved printer is found again, so changing its form loses the
// users' saved choice.
std::string OpisDrukarki(const std::string& nazwa, const std::string& miejsce) {
    return miejsce.empty() ? nazwa : nazwa + "  [" + miejsce + "]";
}

std::vector<TPozycjaDrukarki> ListaDrukarek() {
    std::vector<TPozycjaDrukarki> lista;
    // The queue's device address may carry a user and password: it is never shown.
    for (const QPrinterInfo& q : QPrinterInfo::availablePrinters()) {
        const QString miejsce = q.location().isEmpty() ? q.description() : q.location();
        lista.push_back({OpisDrukarki(FromQ(q.printerName()), FromQ(miejsce)), FromQ(q.printerName())});
    }
    // The PDF file comes last and has an empty queue name, so the list has an entry even where no
    // printer is installed.
    lista.push_back({"Plik PDF", {}});
    return lista;
}

TWydrukiDrukuj::~TWydrukiDrukuj() {
    // Cut off first: focus can still move while the controls are being destroyed, and the handler
    // would then touch them.
    QObject::disconnect(fFokus);
    // A window that failed to open holds no real choices, so it must not overwrite the settings.
    if (fOtwarty) Zapamietaj();
}

// Takes shared ownership of the viewer's pages, so they stay alive here even if the viewer lets
// them go.
void TWydrukiDrukuj::UstawStrony(const TEmfViewer& v) {
    std::vector<std::shared_ptr<const TStronaWydruku>> strony;
    for (int i = 0; i < v.IloscStron(); ++i) strony.push_back(v.Strona(i));
    UstawStrony(std::move(strony), v.PageNr(), {v.MargLeft(), v.MargTop(), v.MargRight(), v.MargBottom()});
}

void TWydrukiDrukuj::UstawStrony(std::vector<std::shared_ptr<const TStronaWydruku>> strony, int pageNr,
                                 const TMarginesyDruku& marginesy) {
    fStrony = std::move(strony);
    // Tells a list that was never set from one that is empty; opening reports the two as different
    // errors.
    fJestLista = true;
    fPageNr = pageNr;
    fMarginesy = marginesy;
}

// Elements follow one another without gaps and must be added in page order: 3 pages and then 2
// give the ranges 1-3 and 4-5. An element of 0 pages after them gets 6-5, and the next one starts
// at 6 again. Their boxes are made on opening, so add them before it.
void TWydrukiDrukuj::DodajElement(const std::string& nazwa, int iloscStron) {
    const int pierwsza = fElementy.empty() ? 1 : fElementy.back().Ostatnia + 1;
    fElementy.push_back({nazwa, pierwsza, pierwsza + iloscStron - 1, true});
}

void TWydrukiDrukuj::FormCreate() {
    SetCaption("Wybierz drukarkę i parametry drukowania"_cp);
    hb->SetTextAccept("Drukuj");
    hb->SetAcceptHint("Alt+D");
    // The bar draws its captions as they are: the accept's Alt+D is a shortcut of the window.
    auto* altD = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), this);
    // Lets the shortcut work with the focus in any control of this window, but not in another
    // window.
    altD->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(altD, &QShortcut::activated, this, [this] { hb->OnAccept(nullptr); });
    hb->SetTextCancel("Anuluj");
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    // In the order of the form: the Tab key follows the order of creation.
    UtworzDrukarkeIStrony(w);
    UtworzTryby(w);
    UtworzOpcje(w);
    UtworzZaawansowane(w);
    // The panel floats over the other groups, so it needs a filled background to hide what lies
    // beneath. Its size is set on opening, when the number of elements is known.
    pElementy = new QFrame(w);
    pElementy->setFrameShape(QFrame::Box);
    pElementy->setAutoFillBackground(true);
    pElementy->hide();
    Rozmiar(false);
    // Comes last because the connections use the controls created above.
    Polacz();
}

void TWydrukiDrukuj::UtworzDrukarkeIStrony(QWidget* w) {
    QGroupBox* gDr = GrupaWydrukow(w, "Drukarka", {8, 4, 560, 50});
    cbDrukarki = new QComboBox(gDr);
    cbDrukarki->setFont(CzcionkaWydrukow());
    cbDrukarki->setGeometry(10, 20, 420, 22);
    btnWlasciwosci = PrzyciskWydrukow(gDr, "Wł&aściwości..."_cp, {438, 19, 112, 24});

    QGroupBox* gStr = GrupaWydrukow(w, "Strony", {8, 58, 276, 136});
    rbStrony1 = RadioWydrukow(gStr, "&Całość"_cp, {10, 20, 256, 20});
    rbStrony2 = RadioWydrukow(gStr, "&Bieżąca strona"_cp, {10, 42, 256, 20});
    rbStrony3 = RadioWydrukow(gStr, "Wybrane &strony: ", {10, 64, 120, 20});
    edStrony = new QLineEdit(gStr);
    edStrony->setFont(CzcionkaWydrukow());
    edStrony->setGeometry(130, 63, 136, 22);
    EtykietaWydrukow(gStr, ToQ("(np.:  5-10, 12, 15)"), {130, 86, 136, 14}, 10);
    btnWyborElemWydr = PrzyciskWydrukow(gStr, "Wybór elementów wydruku..."_cp, {10, 104, 256, 24});
}

void TWydrukiDrukuj::UtworzTryby(QWidget* w) {
    QGroupBox* gTryb = GrupaWydrukow(w, "Tryb wydruku", {292, 58, 276, 136});
    auto tryb = [&](const std::string& opis, TLurBtnTyp typ, int y, int nr, const std::string& hint) {
        auto* b = new TLurBtn(gTryb);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setGeometry(10, y, 256, 28);
        b->setToolTip(ToQLinie(hint));
        // The number is captured by value, since the handler outlives this call. The pressed look
        // of all three buttons is set by UstawTryb, not by the click itself.
        b->OnClick = [this, nr](QObject*) { UstawTryb(nr); };
        return b;
    };
    btnNormalne = tryb("&Normalnie", sbN, 20, kTrybNormalny, "Standardowy tryb drukowania.");
    btnZmniejszone = tryb("&Zmniejszone", sbZ, 56, kTrybZmniejszony,
                          "Wydruk zmniejszony - każda kartka podzielona jest na dwie części\r\n"
                          "tak, że mieszczą się obok siebie dwie kolejne strony."_cp);
    btnKsiazeczka = tryb("&Książeczka"_cp, sbK, 92, kTrybKsiazeczka,
                         "W tym trybie, na każdej kartce, po obu jej stronach, zamieszczane są \r\n"
                         "odpowiednie dwie strony wydruku - w taki sposób, że powstały w efekcie \r\n"
                         "plik kartek można zgiąć po środku, otrzymując wygodną książeczkę."_cp);
}

void TWydrukiDrukuj::UtworzOpcje(QWidget* w) {
    QGroupBox* gOpcje = GrupaWydrukow(w, "Opcje", {8, 198, 560, 118});
    cbOdwrotnie = PoleWydrukow(gOpcje, "Odwrotna ko&lejność"_cp, {10, 20, 260, 20},
                               "Zaznacz, gdy drukarka sama zmienia kolejność w pliku kartek\r\n"
                               "(jeśli \"wyrzuca\" kartki stroną zadrukowaną na wierzchu)."_cp);
    cbOdwrotnie2 = PoleWydrukow(gOpcje, "Odwróć wszystko"_cp, {30, 40, 240, 20});
    cbDwustronnie = PoleWydrukow(gOpcje, "D&ruk dwustronny", {10, 62, 260, 20},
                                 "Przy druku dwustronnym najpierw zostaną wydrukowane strony nieparzyste,\r\n"
                                 "a pozostałe - dopiero po przełożeniu tych samych kartek na drugą stronę."_cp);
    // Left empty here: Odswiez fills it with the text for the current mode.
    lblDwustronnie = EtykietaWydrukow(gOpcje, {}, {30, 82, 250, 30}, 10);
    lblDwustronnie->setWordWrap(true);
    btnTest = PrzyciskWydrukow(gOpcje, "Wydruk &próbny"_cp, {290, 16, 120, 24});
    QLabel* lblKopie = EtykietaWydrukow(gOpcje, ToQ("Liczba &egzemplarzy"), {290, 52, 150, 20});
    edKopie = new QSpinBox(gOpcje);
    edKopie->setFont(CzcionkaWydrukow());
    // The same range limits the saved number on opening; change both together.
    edKopie->setRange(1, 99);
    edKopie->setGeometry(450, 50, 60, 22);
    // Makes the label's Alt+E move the focus to the number field.
    lblKopie->setBuddy(edKopie);
    cbKolorowy = PoleWydrukow(gOpcje, "W&ydruk kolorowy", {290, 80, 260, 20},
                              "Zaznacz, by otrzymać wydruk w kolorze - dokładnie, jak na ekranie.\r\n"
                              "W przeciwnym wypadku wydruk będzie czarno-biały. "_cp);
}

void TWydrukiDrukuj::UtworzZaawansowane(QWidget* w) {
    btnZaawansowane = PrzyciskWydrukow(w, "&Opcje zaawansowane (rozwiązywanie problemów)"_cp, {8, 322, 560, 24});
    pZaawansowane = new QFrame(w);
    pZaawansowane->setFrameShape(QFrame::StyledPanel);
    pZaawansowane->setGeometry(8, 350, 560, 150);
    auto opis = [&](const std::string& t, QRect r) { EtykietaWydrukow(pZaawansowane, ToQLinie(t), r, 10); };
    opis(
        "Zaznacz, jeśli powstają całkiem zaczernione kartki\r\n"
        "(wszystko zostaje nadrukowane na tej samej stronie)."_cp,
        {10, 4, 540, 30});
    cbNoAbortProc = PoleWydrukow(pZaawansowane, "Tryb kompatybilności z drukarką HP1000"_cp, {10, 34, 540, 20});
    rbEmfMode = RadioWydrukow(pZaawansowane, "Wydruk w formie metapliku (EMF)", {10, 58, 540, 20});
    opis(
        "Standardowy tryb drukowania w Luraxie - w większości\r\n"
        "przypadków szybszy i wymagający mniej pamięci dla programu."_cp,
        {30, 78, 520, 30});
    rbBmpMode = RadioWydrukow(pZaawansowane, "Wydruk w formie bitmapy", {10, 108, 540, 20});
    opis("Spróbuj tego ustawienia, jeśli poprzednie sprawia problemy."_cp, {30, 128, 520, 16});
    pZaawansowane->hide();
}

void TWydrukiDrukuj::Polacz() {
    QObject::connect(btnWlasciwosci, &QPushButton::clicked, this, [this] { Wlasciwosci(); });
    // This signal comes only from the user's choice, not from setting the index in code, which is
    // why Otworz calls WybranoDrukarke itself.
    QObject::connect(cbDrukarki, &QComboBox::activated, this, [this] { WybranoDrukarke(); });
    QObject::connect(rbStrony3, &QRadioButton::clicked, edStrony, [this] { edStrony->setFocus(); });
    QObject::connect(btnWyborElemWydr, &QPushButton::clicked, this, [this] { PokazElementy(); });
    QObject::connect(btnTest, &QPushButton::clicked, this, [this] { WydrukProbny(); });
    QObject::connect(btnZaawansowane, &QPushButton::clicked, this, [this] {
        // Asks for the panel's own hidden state, which does not depend on whether the window
        // itself is on screen.
        const bool pokaz = pZaawansowane->isHidden();
        pZaawansowane->setVisible(pokaz);
        btnZaawansowane->setText(ToQ(pokaz ? "Schowaj zaawansowane &opcje drukowania"_cpv
                                           : "&Opcje zaawansowane (rozwiązywanie problemów)"_cpv));
        Rozmiar(pokaz);
    });
    // The toggled signal also comes when the code changes a box, and Odswiez relies on that to run
    // again.
    for (QCheckBox* cb : {cbOdwrotnie, cbDwustronnie})
        QObject::connect(cb, &QCheckBox::toggled, this, [this] { Odswiez(); });
    fFokus = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* teraz) {
        // Entering the page field, by mouse or by Tab, also selects the choice of pages it belongs
        // to.
        if (teraz == edStrony) rbStrony3->setChecked(true);
        // The element panel stays open only while the focus is inside it. A null widget means that
        // the application has lost the focus, and that closes it too.
        if (pElementy->isVisible() && (!teraz || !pElementy->isAncestorOf(teraz))) {
            pElementy->hide();
            Odswiez();
        }
    });
}

// The mode buttons' key caps (N, Z, K) choose the mode, but in the fields that take the
// letters typed.
void TWydrukiDrukuj::FormKeyDown(int& key, TShiftState shift) {
    const QWidget* f = QApplication::focusWidget();
    // The spin box has an inner editor which may hold the focus, so its children count as the
    // field as well.
    const bool pole = f && (f == edStrony || f == edKopie || edKopie->isAncestorOf(f));
    // Letters with Shift, Alt or Ctrl are left to the base class, so the captions' Alt shortcuts
    // keep working. A letter taken by a button is zeroed and goes no further.
    if (!pole && !(shift & (ssShift | ssAlt | ssCtrl)) && KlawiszLiteryPrzycisku(key)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TWydrukiDrukuj::Rozmiar(bool zaawansowane) {
    SetFixedWidth(596);
    SetFixedHeight(zaawansowane ? 572 : 420);
}

void TWydrukiDrukuj::FormInit() {
    try {
        Otworz();
    } catch (...) {
        // A window that could not be filled must not stay open; the error still goes on to the
        // caller.
        close();
        throw;
    }
}

void TWydrukiDrukuj::Otworz() {
    if (!fJestLista) throw EPrintDlgError("Nie ustawiono listy stron !"_cp);
    if (fStrony.empty()) throw EPrintDlgError("Liczba stron jest równa zeru !"_cp);
    // A list set beforehand is kept; the system is asked only when there is none.
    if (Drukarki.empty()) Drukarki = ListaDrukarek();
    if (Drukarki.empty()) throw ESafeException("Brak zainstalowanej drukarki !"_cp);
    const TUstawieniaDrukarki& u = UstawieniaDrukarki;
    int wybrana = -1;
    const std::string domyslna = FromQ(QPrinterInfo::defaultPrinterName());
    for (std::size_t i = 0; i < Drukarki.size(); ++i) {
        cbDrukarki->addItem(ToQ(Drukarki[i].Opis));
        // The saved printer wins wherever it stands. With the default A listed before the saved B,
        // A is taken first and B then replaces it; with B first, the index is no longer negative
        // and A is passed over. With neither found, the first entry is chosen.
        if (Drukarki[i].Opis == u.NazDr) wybrana = static_cast<int>(i);
        if (wybrana < 0 && !domyslna.empty() && Drukarki[i].Kolejka == domyslna) wybrana = static_cast<int>(i);
    }
    cbDrukarki->setCurrentIndex(std::max(0, wybrana));
    cbOdwrotnie->setChecked(u.Odwr);
    cbOdwrotnie2->setChecked(u.Odwr && u.Odwr2);
    cbDwustronnie->setChecked(u.DwieStrony);
    cbNoAbortProc->setChecked(u.NoAbort);
    rbEmfMode->setChecked(!u.NoEMF);
    rbBmpMode->setChecked(u.NoEMF);
    cbKolorowy->setChecked(u.Kolor);
    edKopie->setValue(std::clamp(u.Kopie, 1, 99));
    const int n = static_cast<int>(fStrony.size());
    char b[128];
    std::snprintf(b, sizeof b, "&Całość (%d %s)"_cp.c_str(), n, Odmiana(n, "strona", "strony", "stron").c_str());
    rbStrony1->setText(ToQ(b));
    std::snprintf(b, sizeof b, "&Bieżąca strona (%d)"_cp.c_str(), fPageNr);
    rbStrony2->setText(ToQ(b));
    // A page number of 0 means there is no current page to print.
    rbStrony2->setEnabled(fPageNr > 0);
    rbStrony1->setChecked(true);
    btnWyborElemWydr->setVisible(!fElementy.empty());
    // Each element takes 20 pixels and the frame 8, so three elements make the panel 68 high.
    pElementy->setGeometry(16, 190, 268, 20 * static_cast<int>(fElementy.size()) + 8);
    for (std::size_t i = 0; i < fElementy.size(); ++i) {
        auto* cb = new QCheckBox(ToQ(fElementy[i].Nazwa), pElementy);
        cb->setGeometry(6, 4 + 20 * static_cast<int>(i), 256, 20);
        // Set before the connection, so that filling the boxes does not run ElementyZmienione
        // while the list of boxes is incomplete.
        cb->setChecked(fElementy[i].Wybrany);
        QObject::connect(cb, &QCheckBox::toggled, this, [this] { ElementyZmienione(); });
        // Box i stands for element i; ElementyZmienione copies the ticks by this shared index.
        cbElementy.push_back(cb);
    }
    // From here on the controls hold the settings, so the destructor may save them.
    fOtwarty = true;
    // A saved mode outside 1 to 3 is brought to the nearest valid one. This call also runs Odswiez
    // over the boxes filled above.
    UstawTryb(std::clamp(u.Tryb, 1, 3));
    WybranoDrukarke();
}

void TWydrukiDrukuj::Zapamietaj() {
    TUstawieniaDrukarki& u = UstawieniaDrukarki;
    // Saves the shown description, the same text that Otworz compares with, not the queue name.
    if (cbDrukarki->currentIndex() >= 0) u.NazDr = FromQ(cbDrukarki->currentText());
    u.Tryb = fTryb;
    // While the PDF file is chosen the box stands unticked; the printers' choice is kept.
    u.Odwr = cbOdwrotnie->isEnabled() ? cbOdwrotnie->isChecked() : cbOdwrotnie->property("odwrDrukarki").toBool();
    u.Odwr2 = u.Odwr && cbOdwrotnie2->isChecked();
    // Duplex forced by the booklet mode is not the user's choice and is not saved: whoever had it
    // off finds it off again on going back to the normal mode.
    u.DwieStrony = cbDwustronnie->isChecked() && !fWymuszonyDuplex;
    u.NoAbort = cbNoAbortProc->isChecked();
    u.NoEMF = rbBmpMode->isChecked();
    u.Kolor = cbKolorowy->isChecked();
    u.Kopie = edKopie->value();
}

void TWydrukiDrukuj::UstawTryb(int tryb) {
    fTryb = tryb;
    btnNormalne->SetDown(tryb == kTrybNormalny);
    btnZmniejszone->SetDown(tryb == kTrybZmniejszony);
    btnKsiazeczka->SetDown(tryb == kTrybKsiazeczka);
    Odswiez();
}

// Settles duplex first and only then the controls that depend on it. Choosing the booklet with the
// box unticked sets the flag and ticks the box; the signal calls this method again, which now
// finds the box ticked and goes on to the rest.
void TWydrukiDrukuj::Odswiez() {
    const bool ksiazeczka = fTryb == kTrybKsiazeczka;
    if (ksiazeczka && !cbDwustronnie->isChecked()) {
        fWymuszonyDuplex = true;
        cbDwustronnie->setChecked(true);
        return;  // the box's toggle comes back here
    }
    if (!ksiazeczka && fWymuszonyDuplex) {
        // Cleared before the box is changed: with the flag still set, the nested call would return
        // here too and the rest would not be refreshed. A tick the user made himself never sets
        // the flag, so it survives leaving the booklet.
        fWymuszonyDuplex = false;
        cbDwustronnie->setChecked(false);
        return;
    }
    // Locked in the booklet mode, so that the user cannot untick what the mode needs.
    cbDwustronnie->setEnabled(!ksiazeczka);
    lblDwustronnie->setText(ToQ(ksiazeczka ? "W trybie \"książeczki\" druk dwustronny musi być włączony."_cpv
                                           : "Zaznacz, jeśli chcesz wykorzystać obie strony każdej kartki."_cpv));
    const bool duplex = cbDwustronnie->isChecked();
    btnTest->setVisible(duplex);
    cbOdwrotnie2->setVisible(duplex && cbOdwrotnie->isChecked());
    btnWyborElemWydr->setText(
        ToQ(pElementy->isVisible() ? "Ukryj elementy wydruku"_cpv : "Wybór elementów wydruku..."_cpv));
}

void TWydrukiDrukuj::PokazElementy() {
    rbStrony3->setChecked(true);
    // With the panel already open, moving the focus to the page field is enough: the focus handler
    // then hides it. Without elements there is nothing to show.
    if (pElementy->isVisible() || cbElementy.empty()) {
        edStrony->setFocus();
        return;
    }
    edStrony->setText(ToQ(ZestawElementow(fElementy)));
    pElementy->show();
    pElementy->raise();
    // The focus must move into the panel, and only after it is shown, since a hidden widget cannot
    // take it. From then on, leaving the panel closes it.
    cbElementy.front()->setFocus();
    Odswiez();
}

// Reads all the boxes again and replaces the whole page field, including anything typed there by
// hand.
void TWydrukiDrukuj::ElementyZmienione() {
    for (std::size_t i = 0; i < cbElementy.size(); ++i) fElementy[i].Wybrany = cbElementy[i]->isChecked();
    edStrony->setText(ToQ(ZestawElementow(fElementy)));
}

}  // namespace lurax
