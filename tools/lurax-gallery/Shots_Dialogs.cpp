// The kit's small dialogs (each shown as it opens, on a small temporary tree where it needs
// files) and the settings windows in a host the size of a small main window.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "shell/uKolory.h"
#include "shell/uUstawKoszt.h"
#include "shell/uUstawZaokr.h"
#include "testhost/TestHost.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/dialogs/uXFontWybor.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/edit/LurEdit.h"
#include "platform/CodePage.h"
#include "ui/vcl/FontMap.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>

namespace lurax {

namespace {

// A folder with a few subfolders and files, kept for the run.
std::string Drzewo() {
    // The folder name is fixed, so later runs reuse the same tree under the temporary directory
    // instead of piling up new ones. mkpath also succeeds on folders that already exist.
    const QString base = QDir::tempPath() + "/lurax-gallery-tree";
    // mkpath creates missing parents as well, so the first entry alone gives Kosztorysy, 2024 and
    // the school's folder.
    for (const char* d : {"Kosztorysy/2024/Szkoła", "Kosztorysy/2025", "Kolory", "Obrazki"})
        QDir().mkpath(base + "/" + d);
    for (const char* f : {"Kolory/biuro.kol", "Kolory/domyslne.kol", "Kolory/kontrast.kol", "Kolory/stare.kol"}) {
        QFile plik(base + "/" + f);
        // WriteOnly truncates, so a file left by an earlier run again holds just this one section
        // line. A file that cannot be opened is skipped and the shot goes on without it.
        if (plik.open(QIODevice::WriteOnly)) plik.write("[KOLORY]\r\n");
    }
    // The closing slash lets callers append a folder name directly, as in Drzewo() + "Kolory".
    return base.toStdString() + "/";
}

QWidget* ExplorerShot() {
    auto* d = new TExplorerDlg;
    d->SetCaption("Wybór pliku z kolorami kosztorysu"_cp);
    d->WyborPliku = true;
    d->Filtr = "*.kol";
    d->TabPlikow = 180;
    // The description goes back through the opis reference, and the bool argument is left as it
    // came. domyslne.kol gets the program's text, while biuro.kol and the other two get the
    // user's.
    d->OnDodajPlik = [](const std::string& plik, std::string& opis, bool&) {
        opis = plik.find("domyslne") != std::string::npos ? "zestaw programu" : "zestaw użytkownika"_cp;
    };
    d->hb->SetTextCenter("Wskaż plik i kliknij \"Wybierz\""_cp);
    d->UstawRozmiar(674, 400);
    // The filter and the description callback are set before the folder is chosen, so both are in
    // place when the dialog turns to it. All four files made by Drzewo() match *.kol.
    d->UstawKatalog(Drzewo() + "Kolory");
    d->panImg->hide();
    return d;
}

QWidget* XEdytujShot() {
    auto* d = new TXEdytuj;
    d->SetCaptions("Zmiana nazwy pliku", "Nowa nazwa:");
    d->UstawPodpowiedz("Popraw nazwę i naciśnij Enter"_cp);
    d->edit->SetText("Kosztorys szkoły - etap II.kol"_cp);
    return d;
}

QWidget* XZapiszWyslijShot() {
    auto* d = new TXZapiszWyslij;
    d->SetExtension(".xlsx");
    // The name is converted from the literal's code page to UTF-8 here, the encoding that the
    // folder path from Drzewo() also has.
    d->SetFileName(ToUtf8("Zestawienie materiałów"_cp));
    d->SetFolder(Drzewo() + "Kosztorysy");
    d->PokazFormatExcel(true);
    return d;
}

QWidget* XFontWyborShot() {
    auto* d = new TXFontWybor;
    d->Czcionka.Nazwa = "Arial";
    d->Czcionka.Kolor = clNavy;
    d->Czcionka.Styl = fsBold;
    return d;
}

// The host has no parent. The settings shots return it rather than the form inside, so whoever
// takes the shot holds the whole small window.
TTestHost* Host(QSize s) { return new TTestHost(s); }

QWidget* KoloryKosztShot() {
    auto* host = Host(QSize(480, 450));
    auto* f = TLurForm::Create<TKoloryKoszt>(host);
    f->show();
    return host;
}

QWidget* UstawKosztShot() {
    auto* host = Host(QSize(680, 380));
    auto* f = TLurForm::Create<TUstawKoszt>(host);
    f->show();
    return host;
}

QWidget* UstawZaokrShot() {
    auto* host = Host(QSize(540, 460));
    auto* f = TLurForm::Create<TUstawZaokr>(host);
    f->show();
    // The level is chosen once the form is shown, which gives the sample for level 2 instead of
    // the state the form opens in.
    f->UstawPoziom(2);
    return host;
}

}  // namespace

// The entries hold only function pointers, so no dialog or temporary tree is made until a shot's
// make is called.
std::vector<GalleryShot> DialogShots() {
    return {
        {"explorer", "file chooser: volumes, folder tree, files with descriptions", ExplorerShot},
        {"xedytuj", "one-line box renaming a file", XEdytujShot},
        {"xzapiszwyslij", "save or send with the spreadsheet format", XZapiszWyslijShot},
        {"xfontwybor", "font choice: faces drawn in themselves, colour button in navy", XFontWyborShot},
        {"kolorykoszt", "estimate palette dialog", KoloryKosztShot},
        {"ustawkoszt", "estimate settings window", UstawKosztShot},
        {"ustawzaokr", "rounding levels with the sample at level 2", UstawZaokrShot},
    };
}

}  // namespace lurax
