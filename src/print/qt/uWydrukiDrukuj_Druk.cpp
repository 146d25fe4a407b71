// The print dialog's runs: the target of the chosen entry, the printer's properties, the
// print run with its progress and stop, the test print and the registration.
#include "print/qt/uWydrukiDrukuj.h"

#include "core/CpLiteral.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "core/ext_Tekst.h"
#include "ui/bajery.h"
#include "platform/CodePage.h"
#include "print/qt/CelDrukuQt.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <random>

namespace lurax {

namespace {

// Busy cursor, the window blocked against input but for closing, while a run goes.
struct TStanDruku {
    TWydrukiDrukuj& okno;
    bool& drukuje;
    // The frame is disabled rather than the whole form, so a close request still reaches
    // FormCloseQuery during the run.
    TStanDruku(TWydrukiDrukuj& o, bool& d) : okno(o), drukuje(d) {
        drukuje = true;
        okno.pFrame->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Being a destructor, this undoes the state on each way out of Uruchom, exceptions included.
    ~TStanDruku() {
        QApplication::restoreOverrideCursor();
        okno.pFrame->setEnabled(true);
        drukuje = false;
    }
};

// Gives a number from 0 to n - 1, so n must be at least 1. The generator is seeded once, on the
// first call, and keeps its state between calls.
int LosujDomyslnie(int n) {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(gen);
}

}  // namespace

// A null result has two meanings, told apart by fKolejka. For a queue the target is kept in
// fKolejka and null sends Uruchom there; for the PDF entry null means the save dialog was
// cancelled, and fKolejka is then empty because WybranoDrukarke reset it.
std::unique_ptr<ICelDruku> TWydrukiDrukuj::CelDomyslny(const TPozycjaDrukarki& p) {
    if (!p.Kolejka.empty()) {
        // An existing target is reused, since it carries what the user set in Wlasciwosci.
        if (!fKolejka) fKolejka = std::make_unique<TCelKolejka>(QPrinterInfo::printerInfo(ToQ(p.Kolejka)));
        return nullptr;  // the queue target stays with the window
    }
    TXZapiszWyslij d(this);
    d.SetCaption("Zapis wydruku do pliku PDF"_cp);
    d.SetSendOption(false);
    d.SetExtension(".pdf");
    d.SetFileName(Tytul.empty() ? "wydruk" : Tytul);
    // This is a reference into the shared record of folders, so the assignment after an accepted
    // dialog is what remembers the folder; a cancelled dialog leaves it alone.
    std::string& ostatni = OstatnieKatalogi().ZapisPdf;
    d.SetFolder(KatalogStartowy(ostatni));
    if (d.exec() != QDialog::Accepted) return nullptr;
    ostatni = d.GetFolder();
    return std::make_unique<TCelPdf>(d.GetFullPath());
}

void TWydrukiDrukuj::WybranoDrukarke() {
    // The target belongs to the entry chosen before. If it stayed, the next run would go to the
    // old queue.
    fKolejka.reset();
    const int i = cbDrukarki->currentIndex();
    const bool kolejka = i >= 0 && !Drukarki[static_cast<std::size_t>(i)].Kolejka.empty();
    btnWlasciwosci->setEnabled(kolejka);
    // A PDF file is read from its first page: the reversed order is a printer's output stack
    // matter only, and is never applied to a file.
    if (!kolejka && cbOdwrotnie->isEnabled()) {
        // The enabled state doubles as the mark that the tick is already stored: choosing the PDF
        // entry again skips this branch and can't overwrite the stored tick with the cleared one.
        // That is why setEnabled comes after both tests.
        cbOdwrotnie->setProperty("odwrDrukarki", cbOdwrotnie->isChecked());
        cbOdwrotnie->setChecked(false);
    } else if (kolejka && !cbOdwrotnie->isEnabled()) {
        cbOdwrotnie->setChecked(cbOdwrotnie->property("odwrDrukarki").toBool());
    }
    cbOdwrotnie->setEnabled(kolejka);
    // Another printer starts from the safe modes.
    if (fOtwarty && fWybrana >= 0 && fWybrana != i) {
        cbNoAbortProc->setChecked(false);
        rbEmfMode->setChecked(true);
    }
    fWybrana = i;
}

void TWydrukiDrukuj::Wlasciwosci() {
    const int i = cbDrukarki->currentIndex();
    if (i < 0 || Drukarki[static_cast<std::size_t>(i)].Kolejka.empty()) return;
    const TPozycjaDrukarki& p = Drukarki[static_cast<std::size_t>(i)];
    if (!fKolejka) fKolejka = std::make_unique<TCelKolejka>(QPrinterInfo::printerInfo(ToQ(p.Kolejka)));
    // The cast holds because CelDomyslny and this method both fill fKolejka with a TCelKolejka.
    QPrinter& d = static_cast<TCelKolejka&>(*fKolejka).Drukarka();
    if (!d.isValid()) {
        OkienkoBlad("BŁĄD !"_cp, "Brak dostępu do drukarki!\rSprawdź, czy jest podłączona."_cp);
        return;
    }
    // The check box sets the colour mode the page dialog starts from; on the way back only a grey
    // mode is carried over, by clearing the box.
    d.setColorMode(cbKolorowy->isChecked() ? QPrinter::Color : QPrinter::GrayScale);
    QPageSetupDialog dlg(&d, this);
    if (dlg.exec() == QDialog::Accepted && d.colorMode() == QPrinter::GrayScale) cbKolorowy->setChecked(false);
}

// The settings are read at this moment, so Uruchom calls Zapamietaj before it builds the loop.
TPetlaDruku TWydrukiDrukuj::Petla(ICelDruku& cel, std::vector<std::shared_ptr<const TStronaWydruku>> strony) const {
    TPetlaDruku p(cel, std::move(strony));
    p.Opcje = UstawieniaDrukarki;
    p.Marginesy = fMarginesy;
    return p;
}

// Common frame of the real run and the test print: it picks the target, wires progress and stop,
// calls `praca` with the ready loop and turns exceptions into messages. True comes back only when
// `praca` itself returned true.
template <class F>
bool TWydrukiDrukuj::Uruchom(F&& praca) {
    Zapamietaj();
    const int i = cbDrukarki->currentIndex();
    if (i < 0) return false;
    const TPozycjaDrukarki& wpis = Drukarki[static_cast<std::size_t>(i)];
    std::unique_ptr<ICelDruku> wlasny = Cel ? Cel(wpis) : CelDomyslny(wpis);
    // A target returned by the call above is owned by this function and dies with it; the queue
    // target stays owned by the window for further runs.
    ICelDruku* cel = wlasny ? wlasny.get() : fKolejka.get();
    if (!cel) return false;
    // Set only after the target is known, so the PDF save dialog still works with a normal cursor
    // and an enabled window.
    TStanDruku stan(*this, fDrukuje);
    // A stop left over from an earlier run would otherwise end this one at once.
    fStop = false;
    TWorkingDlg praca2(this);
    praca2.JestPostepBar = true;
    auto petla = std::make_unique<TPetlaDruku>(Petla(*cel, fStrony));
    petla->Tytul = Tytul;
    // The progress window opens on the first report, so a run that fails before any progress shows
    // none.
    petla->OnPostep = [&praca2](int zrobione, int razem) {
        if (!praca2.IsOpen()) praca2.Start("Trwa przesyłanie wydruku do kolejki drukarki"_cp, false, true);
        praca2.SetProgressMax(1);
        // Percent done: 3 of 12 gives 25. The wide type keeps the product from overflowing, and
        // the lower bound of 1 avoids dividing by zero.
        praca2.SetPosition(static_cast<std::int64_t>(zrobione) * 100 / std::max(1, razem));
        praca2.Repaint();
        // Lets a close request in during the run: FormCloseQuery then sets fStop, which the loop
        // reads through Zatrzymaj.
        QApplication::processEvents();
    };
    petla->Zatrzymaj = [this] { return fStop; };
    try {
        const bool zrobione = praca(*petla);
        // The wait is over before the box that says where the file went.
        praca2.Close();
        if (zrobione) PowiedzGdzieZapisano(cel);
        return zrobione;
    } catch (const EAbort&) {
        // An abort is silent: no box is shown, and the caller just gets false.
        return false;
    } catch (const EPrintDlgError& e) {
        praca2.Close();
        OkienkoBlad("Błąd w podanym zestawie stron !"_cp, e.Message());
        if (rbStrony3->isChecked()) edStrony->setFocus();
        return false;
    } catch (const ESafeException& e) {
        praca2.Close();
        OkienkoBlad("BŁĄD !"_cp, e.Message());
        return false;
    }
}

// A file written leaves no trace on screen otherwise: the user is told where to find it.
void TWydrukiDrukuj::PowiedzGdzieZapisano(ICelDruku* cel) {
    // The cast gives null for a queue target, so only a PDF run gets past the next line.
    const auto* pdf = dynamic_cast<const TCelPdf*>(cel);
    if (!pdf || pdf->Zapisane().empty()) return;
    std::string pliki;
    for (const std::string& p : pdf->Zapisane()) pliki += "\r\"" + FromUtf8(p) + "\"";
    OkienkoInfo("Zapis wydruku do pliku PDF"_cp,
                (pdf->Zapisane().size() > 1 ? "Wydruk zapisano w plikach:"_cp : "Wydruk zapisano w pliku:"_cp) + pliki);
}

bool TWydrukiDrukuj::Drukuj(bool interaktywny, const std::string& tytul, const std::string& zestaw) {
    // Uruchom and CelDomyslny read the title from the member, so it is replaced for one run, and
    // the local guard puts the old one back even if an exception passes through.
    const std::string zachowany = Tytul;
    Tytul = tytul;
    struct TPrzywroc {
        std::string& t;
        std::string v;
        ~TPrzywroc() { t = v; }
    } przywroc{Tytul, zachowany};
    return Uruchom([&](TPetlaDruku& p) { return p.Drukuj(interaktywny, zestaw); });
}

// Turns the chosen radio button into the text of a page set: with 12 pages, "all" becomes "1-12".
void TWydrukiDrukuj::hbAccept(QObject*) {
    std::string zestaw;
    if (rbStrony1->isChecked()) zestaw = "1-" + std::to_string(fStrony.size());
    else if (rbStrony2->isChecked()) zestaw = std::to_string(fPageNr);
    else zestaw = Trim(FromQ(edStrony->text()));
    // The window stays open when nothing was printed. On success TStanDruku has already cleared
    // fDrukuje, so FormCloseQuery lets it close.
    if (Drukuj(true, Tytul, zestaw)) close();
}

void TWydrukiDrukuj::WydrukProbny() {
    // The result is dropped on purpose of the flow: the window stays open after a test print,
    // whether it succeeded or not.
    Uruchom([this](TPetlaDruku& p) { return p.WydrukProbny(Losuj ? Losuj : LosujDomyslnie); });
}

bool TWydrukiDrukuj::FormCloseQuery() {
    if (!fDrukuje) return true;
    // Closing is refused because this call comes from inside Uruchom, which still uses the window.
    // After the run stops, the window needs another close request.
    fStop = true;  // the run ends after the current sheet side
    return false;
}

void RejestrujOknaDruku() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo;
        auto* f = TLurForm::Create<TWydrukiDrukuj>(owner);
        // The pointer form of any_cast gives null for other or empty data instead of throwing; the
        // window then opens without pages. With a job, the data is filled in before show().
        if (const auto* d = std::any_cast<TZadanieDruku>(&z.Dane)) {
            f->Tytul = d->Tytul;
            f->UstawStrony(d->Strony, d->PageNr, d->Marginesy);
            for (const auto& [nazwa, ilosc] : d->Elementy) f->DodajElement(nazwa, ilosc);
        }
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TWydrukiDrukuj*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TWydrukiDrukuj", k);
}

}  // namespace lurax
