// The data-set tab of the archive window: the list of archives, a new archive, copying out
// and in, deleting, the individual choice and the restore of tables.
#include "archive/qt/uInstArch.h"

#include "archive/ArchiwumZip.h"
#include "core/CpLiteral.h"
#include "core/DBProgress.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "ui/ListaRysowana.h"
#include "platform/CodePage.h"
#include "ui/HintBar.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// localtime_r fills the caller's own structure, so the result does not depend on the static buffer
// that localtime shares.
std::tm Teraz() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Paths are UTF-8, the boxes show cp1250.
std::string Pokaz(const std::string& sciezka) { return FromUtf8(sciezka); }

}  // namespace

// Gives the full path of the selected archive, or an empty string when no valid row is selected;
// the callers take the empty string as "nothing to do". Folder and name are joined without a
// separator, so KatalogZbiorow has to end with one.
std::string TInstArch::WybraneArchiwum() const {
    const int i = lbZbiory->Indeks();
    if (i < 0 || i >= static_cast<int>(archiwa_.size())) return {};
    return miejsca_.KatalogZbiorow + archiwa_[static_cast<std::size_t>(i)].nazwa;
}

// Takes a snapshot of the controls. The categories and the individual names are filled in for each
// mode, and tryb says which was chosen; if neither the second nor the third button is checked, the
// mode is Wszystkie.
archiwum::TWybor TInstArch::Wybor() const {
    archiwum::TWybor w;
    w.tryb = rbZbiory2->isChecked()   ? archiwum::TTrybWyboru::Katalogi
             : rbZbiory3->isChecked() ? archiwum::TTrybWyboru::Indywidualne
                                      : archiwum::TTrybWyboru::Wszystkie;
    w.kategorie = {cbZbKatCen->isChecked(), cbZbKatKnr->isChecked(), cbZbKatKart->isChecked()};
    w.zbiory = Indywidualne;
    return w;
}

void TInstArch::OdswiezArchiwa(const std::string& wybrany) {
    std::error_code ec;
    fs::create_directories(miejsca_.KatalogZbiorow, ec);
    lblKatArch->setText(QString::fromStdString(miejsca_.KatalogZbiorow));
    // archiwa_ has to be replaced before the list gets its new count, because RysujArchiwum and
    // WybraneArchiwum use the row number as an index into it.
    archiwa_ = archiwum::ListaArchiwow(miejsca_.KatalogZbiorow);
    lbZbiory->UstawIlosc(static_cast<int>(archiwa_.size()));
    lbZbiory->UstawIndeks(archiwum::WybranaLinia(archiwa_, wybrany));
    // Called directly so that the description and the individual choice match the new selection
    // even if setting the index sends no click.
    lbZbioryClick();
    lbZbiory->viewport()->update();
}

void TInstArch::lbZbioryClick() {
    // The picked names belong to the archive that was selected before, so each click drops them.
    // OdswiezArchiwa comes through here too, and so a refresh also clears the choice.
    Indywidualne.clear();
    std::string komentarz;
    if (const std::string plik = WybraneArchiwum(); !plik.empty()) {
        try {
            komentarz = archiwum::KomentarzZip(plik);
        } catch (const archiwum::EArchiwumZip&) {
            komentarz.clear();  // an unreadable archive shows no description
        }
    }
    lblZbInfo->setText(ToQLinie(komentarz));
    UpdateActiveLook();
}

void TInstArch::RysujArchiwum(QPainter& p, int i, const QRect& r, bool wybrana) {
    // Pure blue behind the selected line (the original's BGR $FF0000).
    p.fillRect(r, wybrana ? QColor(0, 0, 255) : QColor(Qt::white));
    p.setPen(wybrana ? Qt::white : Qt::black);
    const std::string linia = archiwa_.at(static_cast<std::size_t>(i)).Linia();
    // The line is split at its first '|': "A1.zip|data" draws "A1.zip" on the left and "data" in
    // the second column. Without a '|' the whole line is the name and the second column stays
    // empty.
    const auto kreska = linia.find('|');
    const QString nazwa = QString::fromStdString(linia.substr(0, kreska));
    const QString data = QString::fromStdString(kreska == std::string::npos ? "" : linia.substr(kreska + 1));
    // The name takes 148 pixels from offset 2 and so ends at 150; the second column starts at 152,
    // which leaves a gap of two pixels.
    p.drawText(QRect(r.left() + 2, r.top(), 148, r.height()), Qt::AlignLeft | Qt::AlignVCenter, nazwa);
    p.drawText(QRect(r.left() + 152, r.top(), r.width() - 152, r.height()), Qt::AlignLeft | Qt::AlignVCenter, data);
}

// ---------------------------------------------------------------- a new archive

std::string TInstArch::NastepnaNazwa() { return archiwum::NastepnaNazwa(miejsca_.KatalogZbiorow); }

// Turns the typed name into the full path of the new file. An empty name takes the next free one
// from NastepnaNazwa; "kopia" becomes the archive folder followed by "kopia.zip". The typed text
// is converted to UTF-8 because paths are kept in it.
std::string TInstArch::NazwaNowego(const std::string& wpisana) {
    if (wpisana.empty()) return NastepnaNazwa();
    // A typed name stays a file of the archive root.
    if (!archiwum::NazwaWpisuBezpieczna(wpisana) || wpisana == ".")
        throw ESafeException("Błędna nazwa archiwum:\r"_cp + wpisana);
    return miejsca_.KatalogZbiorow + ToUtf8(wpisana) + ".zip";
}

void TInstArch::btnZbNoweClick() {
    std::string opis = archiwum::OpisDomyslny(Teraz());
    std::string nazwa;
    // The name is asked for only with Shift held, and a program that gives no Shift callback never
    // asks. Otherwise nazwa stays empty and NazwaNowego picks one. A name that Trim reduces to
    // nothing ends the same way.
    if (Dialogi.Shift && Dialogi.Shift()) {
        nazwa = archiwum::NazwaZDaty(Teraz());
        if (!Dialogi.Nazwa(nazwa)) return;
        nazwa = Trim(nazwa);
    }
    if (!Dialogi.Opis(opis)) return;
    opis = Trim(opis);
    std::error_code ec;
    fs::create_directories(miejsca_.KatalogZbiorow, ec);
    // A rejected name throws here, before the window is disabled and before any archive is
    // written.
    const std::string plik = NazwaNowego(nazwa);
    {
        QWidget* glowne = window();
        glowne->setEnabled(false);
        // The window must not stay disabled when the archiving fails or throws, so a guard enables
        // it again. The block ends before the list is refreshed.
        auto wlacz = qScopeGuard([glowne] { glowne->setEnabled(true); });
        // UtworzArchiwum has told the user about the failure already, so nothing is added here and
        // the list stays as it was.
        if (!UtworzArchiwum(plik, archiwum::KomentarzArchiwum(opis))) return;
    }
    OdswiezArchiwa(fs::path(plik).filename().string());
}

// Returns false only for an EArchiwumZip, after showing its code. Other exceptions pass to the
// caller, and the guard closes the progress window on their way out.
bool TInstArch::UtworzArchiwum(const std::string& plik, const std::string& komentarz) {
    const archiwum::TFoldery foldery = miejsca_.Foldery();
    wdlg->JestPostepLbl2 = true;
    wdlg->Start("Trwa archiwizacja zbiorów"_cp, false, true);
    auto zamknij = qScopeGuard([this] { wdlg->Close(); });
    try {
        archiwum::UtworzArchiwum(plik, komentarz, foldery, [this](int i, int razem, const std::string& p) {
            // The total is known only inside the callback, so the range is set anew at each step.
            // It is kept at 1 or more so that a total of zero gives no empty range.
            wdlg->SetProgressMax(std::max(razem, 1));
            wdlg->SetPosition(i);
            wdlg->SetPostep2(Pokaz(fs::path(p).filename().string()));
            wdlg->RepaintThrottled();
        });
    } catch (const archiwum::EArchiwumZip& e) {
        // The progress window goes before the error box opens; the guard then closes it a second
        // time.
        wdlg->Close();
        OkienkoBlad("Błąd"_cp, "Błąd przy tworzeniu archiwum !\r(kod błędu: "_cp + std::to_string(e.Kod()) + ")");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- copy out, in, delete

void TInstArch::btnZbWykopClick() {
    const std::string plik = WybraneArchiwum();
    std::string katalog;
    // The order matters: with no archive selected the folder dialog does not open at all.
    if (plik.empty() || !Dialogi.KatalogDocelowy(katalog)) return;
    try {
        archiwum::WykopiujArchiwum(plik, katalog);
    } catch (const ESafeException& e) {
        OkienkoBlad("Błąd"_cp, e.Message());
        return;
    }
    OkienkoInfo("Informacja", "Wykopiowanie zakończone"_cp);
}

void TInstArch::btnZbDokopClick() {
    std::string zrodlo;
    if (!Dialogi.PlikZrodlowy(zrodlo)) return;
    std::string cel;
    try {
        // The copy may get a name other than that of the source. The message and the new selection
        // are therefore taken from the returned path.
        cel = archiwum::DokopiujArchiwum(zrodlo, miejsca_.KatalogZbiorow);
    } catch (const ESafeException& e) {
        OkienkoBlad("Błąd"_cp, e.Message());
        return;
    }
    const std::string nazwa = fs::path(cel).filename().string();
    OkienkoInfo("Informacja",
                "Dokopiowanie zakończone pomyślnie.\r(archiwum zapisano z nazwą: "_cp + Pokaz(nazwa) + ")");
    OdswiezArchiwa(nazwa);
}

void TInstArch::btnZbUsunClick() {
    const std::string plik = WybraneArchiwum();
    if (plik.empty() || !OkienkoTAK("Potwierdź"_cp, "Czy na pewno usunąć zbiór: \r"_cp + Pokaz(plik))) return;
    const bool usuniety = archiwum::OperacjeSystemowe().usun(plik);
    // The list is read again before a failure is reported, so it shows the real state of the
    // folder in both cases. No archive name is passed on, since the selected one may be gone.
    OdswiezArchiwa({});
    if (!usuniety) throw ESafeException("Nie można usunąć zbioru\r"_cp + Pokaz(plik));
}

// ---------------------------------------------------------------- the individual choice

void TInstArch::btnZbWybierzClick() {
    const std::string plik = WybraneArchiwum();
    if (plik.empty()) return;
    std::array<std::vector<std::string>, 3> listy;
    {
        TBusyCursorScope zajety;
        // The reading is done inside its own block, so the busy cursor ends before the panel is
        // shown.
        listy = archiwum::ZbioryWArchiwum(archiwum::WpisyZip(plik));
    }
    // The order of the boxes must match the order of the three lists from ZbioryWArchiwum, because
    // they are paired by index.
    QListWidget* pola[] = {lbZbWybor1, lbZbWybor2, lbZbWybor3};
    for (std::size_t k = 0; k < 3; ++k) {
        pola[k]->clear();
        for (const std::string& n : listy[k]) {
            // An item created with a list as its parent inserts itself there and belongs to it, so
            // clear() above also deletes the items of an earlier opening.
            auto* it = new QListWidgetItem(QString::fromStdString(n), pola[k]);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // The marks come from the last accepted choice. Opening the panel again therefore
            // shows what was accepted before, as long as the archive was not clicked or the list
            // refreshed in between.
            it->setCheckState(Indywidualne.count(n) ? Qt::Checked : Qt::Unchecked);
            it->setSizeHint(QSize(0, 16));
        }
    }
    pZbWybor->show();
    pZbWybor->raise();
    UpdateActiveLook();
}

// The choice is rebuilt from the marks of all three lists, so a name unmarked now drops out.
// Hiding the panel through UkryjWybor alone leaves the earlier choice in force.
void TInstArch::btnZbWyborOKClick() {
    Indywidualne.clear();
    for (QListWidget* lb : {lbZbWybor1, lbZbWybor2, lbZbWybor3})
        for (int i = 0; i < lb->count(); ++i)
            if (lb->item(i)->checkState() == Qt::Checked) Indywidualne.insert(lb->item(i)->text().toStdString());
    UkryjWybor();
}

void TInstArch::UkryjWybor() {
    pZbWybor->hide();
    UpdateActiveLook();
    // The list that had the keyboard went with the panel: it comes back to the archives, once
    // they are enabled again.
    lbZbiory->setFocus();
}

// ---------------------------------------------------------------- restore

void TInstArch::OdbudujIndeksy(const std::vector<std::string>& plikiDbf) {
    // With no tables, or with no rebuild supplied by the program, not even the progress display
    // appears.
    if (plikiDbf.empty() || !miejsca_.OdbudujIndeksy) return;
    TDBProgressScope postep("Uzupełnianie indeksów zbiorów"_cp);
    miejsca_.OdbudujIndeksy(plikiDbf);
}

// True means try again, false gives up. The restore of estimates, the restore of tables and the
// deletion with retry all ask through this one function.
bool PytanieBrakDostepu(const std::string& tekst) { return OkienkoPowtorzAnuluj("Brak dostępu"_cp, tekst); }

bool TInstArch::UsunPlikZPowtorzeniem(const std::string& plik) {
    return archiwum::UsunPlikZPowtorzeniem(plik, PytanieBrakDostepu);
}

// Checks the choice, resolves the entries, asks twice, replaces the tables and then rebuilds their
// indexes. Nothing is replaced before both questions are answered with yes.
void TInstArch::PrzywrocZbiory() {
    const std::string plik = WybraneArchiwum();
    const archiwum::TWybor wybor = Wybor();
    // The result is not looked at here, so only an exception can stop an invalid choice.
    archiwum::SprawdzWybor(!plik.empty(), wybor);
    std::vector<archiwum::TPlikDoOdtworzenia> pliki;
    {
        TBusyCursorScope zajety;
        // The targets are worked out once. The list shown to the user and the restore both use
        // this vector, so what is confirmed is what gets replaced.
        pliki = archiwum::WybraneWpisy(archiwum::WpisyZip(plik), wybor, miejsca_.Foldery());
    }
    std::vector<std::string> linie;
    for (const auto& p : pliki) linie.push_back(Pokaz(p.cel));
    if (!Dialogi.Lista("Przywracanie zbiorów z archiwum"_cp, "Następujące zbiory zostaną odtworzone z archiwum:"_cp, {},
                       linie, 350, 200))
        return;
    if (!OkienkoTakNie("Potwierdź"_cp,
                       "Uwaga !\rAktualne zbiory zostaną *zastąpione*\rwybranymi zbiorami z archiwum.\r"
                       "Czy na pewno kontynuować ?"_cp))
        return;
    // Declared outside the block because the progress window has to be closed before the message
    // and the index rebuild, which has a progress display of its own.
    std::vector<std::string> odtworzone;
    {
        wdlg->JestPostepLbl2 = true;
        wdlg->Start("Odtwarzanie zbiorów z archiwum"_cp, false, true);
        wdlg->SetProgressMax(std::max<int>(static_cast<int>(pliki.size()), 1));
        auto zamknij = qScopeGuard([this] { wdlg->Close(); });
        TBusyCursorScope zajety;
        try {
            odtworzone = archiwum::PrzywrocZbiory(plik, pliki, miejsca_.KatalogTmp, PytanieBrakDostepu,
                                                  [this](int i, int, const std::string& p) {
                                                      wdlg->SetPosition(i);
                                                      wdlg->SetPostep2(Pokaz(fs::path(p).filename().string()));
                                                      wdlg->RepaintThrottled();
                                                  });
        } catch (const archiwum::EOdtwarzaniePrzerwane& e) {
            // The tables replaced before the user gave up get their indexes all the same.
            wdlg->Close();
            OdbudujIndeksy(e.Odtworzone);
            // Rethrown as it came, so the caller still learns of the interruption after the
            // indexes are done.
            throw;
        }
    }
    // An empty result gives no message and leaves the window open.
    if (odtworzone.empty()) return;
    OkienkoInfo("Informacja",
                "Przywracanie zbiorów z archiwum zakończone.\rProgram uzupełni teraz brakujące pliki indeksów."_cp);
    OdbudujIndeksy(odtworzone);
    // The indexes are ready before the window closes and the program is told. miejsca_ is still
    // read after close(), so closing must not destroy this object at once.
    close();
    if (miejsca_.PoOdtworzeniuZbiorow) miejsca_.PoOdtworzeniuZbiorow();
}

}  // namespace lurax
