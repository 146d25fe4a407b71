/*
 * Runs one export of an estimate's bill from start to finish. The modal box settles the
 * destination, TWykopPrzedmiaru then writes the result to a file, and that file is either copied
 * to the chosen folder or attached to a mail. The ATH and plain variants share this path but
 * remember their folders separately, through optional callbacks of the shared services.
 */
#include "estimate/dialogs/small/uPrzedmiarWykop.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_EMail.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "estimate/KosztWykop.h"
#include "estimate/dialogs/small/PrzedmiarWykop.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"
#include "ui/dialogs/uXZapiszWyslij.h"

#include <QRadioButton>

#include <filesystem>

namespace lurax {
namespace {

// A remembered folder that does not exist here (the old default "C:\") proposes the home
// folder: the program's own folder is not writable once installed.
std::string Proponowany(const std::function<std::string()>& zapamietany) {
    std::string k = zapamietany ? zapamietany() : std::string();
    std::error_code ec;
    // The error code form returns false where the other would throw, so an unreadable path also
    // ends in the fallback.
    if (k.empty() || !std::filesystem::is_directory(k, ec)) k = platform::XdgDocumentsFolder();
    return k;
}

}  // namespace

void WykopiujPrzedmiar(QWidget* okno, TWermat2& otwarty, bool ath) {
    TUslugiBlokowe& u = UslugiBlokowe();
    TXZapiszWyslij dlg(okno);
    dlg.PokazNazwe(ath);
    if (ath) {
        dlg.SetCaption("Eksport przedmiaru do formatu ATH");
        dlg.SetExtension(".ATH");
        dlg.SetFileName("Przedmiar_" + ToUtf8(otwarty.getSymbol()));
        dlg.SetFolder(Proponowany(u.KatExportATH));
    } else {
        dlg.SetCaption("Wykopiowanie samego przedmiaru");
        dlg.SetFolder(Proponowany(u.KatWykopKoszt));
    }
    if (dlg.exec() != QDialog::Accepted) return;
    // Stays empty when sending was chosen; after the export that alone decides between copying and
    // mail.
    std::string katalog;
    if (!dlg.rbWyslij->isChecked()) {
        katalog = dlg.GetFolder();
        if (ath && u.UstawKatExportATH) u.UstawKatExportATH(katalog);
        if (!ath && u.UstawKatWykopKoszt) u.UstawKatWykopKoszt(katalog);
    }
    TWykopPrzedmiaru wykop(ath, ath ? dlg.GetFileName() : std::string());
    std::string wynik;
    {
        // The inner block ends the busy cursor before the copy or the mail starts.
        TBusyCursorScope klepsydra;
        wynik = wykop.Wykonaj(otwarty);
    }
    if (!katalog.empty()) {
        KopiujPlikDoKatalogu(wynik, katalog);
        return;
    }
    WyslijEMail({}, wykop.Temat(SymbKosZKreskami(otwarty.SymbolBezKresek())), wynik, {}, wykop.Tresc());
}

}  // namespace lurax
