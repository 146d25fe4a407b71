/*
 * Carries out the spreadsheet exports by one shared path. Each export function fills a TEksport
 * with its texts and passes Eksportuj a lambda that picks the writer. Eksportuj then asks for the
 * target in the save-or-send box, runs the lambda with the chosen path, and either mails the file
 * or offers to show it. The lambdas capture by reference, which holds because Eksportuj calls them
 * before it returns. The folder chosen for a saved file is kept in the settings and proposed the
 * next time.
 */
#include "exchange/export/qt/WydrukiExcel.h"

#include "core/CpLiteral.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_EMail.h"
#include "core/ext_System.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "exchange/export/WydrukiExcel1.h"
#include "exchange/export/WydrukiExcel2.h"
#include "exchange/export/qt/EksportPostepOkno.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"
#include "ui/dialogs/uXZapiszWyslij.h"

#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace lurax {

namespace {

namespace fs = std::filesystem;

// What tells the five exports apart.
struct TEksport {
    const char* przyrostek;  // after the symbol in the proposed name
    std::string slowo;       // in the box's caption
    std::string temat;       // the mail subject's beginning
    std::string rodzaj;      // in the mail body
};

std::string KatalogPoczatkowy() { return platform::ProposedFolder({KatalogOstatniegoEksportu()}); }

std::string Kreski() { return std::string(65, '-') + "\r\n"; }

// Asks, writes with the writer the file's kind calls for, then mails or offers the file.
void Eksportuj(const TEksport& e, const std::string& symbol, bool wyborRodzaju,
               const std::function<void(const std::string& plik, bool xls)>& zapisz) {
    // For a symbol "K12" and the suffix "_Tabela" the box proposes "K12_Tabela"; on OK the box's
    // full path replaces it in the same variable.
    std::string plik = symbol + e.przyrostek;
    bool wyslij = false;
    if (!DialogEksportuExcel(e.slowo, plik, wyslij, wyborRodzaju)) return;
    {
        // The inner block ends the busy cursor before the mail or the question comes up. If the
        // writer throws, control leaves here and the file is neither mailed nor offered.
        TBusyCursorScope kursor;
        zapisz(plik, JestPlikXls(plik));
    }
    if (wyslij) WyslijEksport(e.temat + symbol, e.rodzaj, plik);
    else PokazWyeksportowany(plik);
}

std::string Symbol(const TWermat2& k) { return k.getSymbol(); }

}  // namespace

// Gives a reference into the stored folders, so assigning to the result changes the setting
// itself.
std::string& KatalogOstatniegoEksportu() { return OstatnieKatalogi().EksportExcel; }

std::unique_ptr<TXZapiszWyslij> UtworzDialogEksportu(const std::string& slowo, const std::string& plik,
                                                     bool wyborRodzaju) {
    auto d = std::make_unique<TXZapiszWyslij>();
    d->SetCaption("Eksport "_cp + slowo + " do Excela");
    if (wyborRodzaju) d->PokazFormatExcel(true);
    else d->SetExtension(".xlsx");
    // The proposed name is built from the estimate's symbol, a cp1250 text, so it is converted
    // here; paths coming back from the box are already UTF-8.
    d->SetFileName(ToUtf8(plik));
    d->SetFolder(KatalogPoczatkowy());
    return d;
}

bool DialogEksportuExcel(const std::string& slowo, std::string& plik, bool& wyslij, bool wyborRodzaju) {
    const std::unique_ptr<TXZapiszWyslij> okno = UtworzDialogEksportu(slowo, plik, wyborRodzaju);
    TXZapiszWyslij& d = *okno;
    // On cancel `plik` and `wyslij` keep the caller's values.
    if (d.exec() != QDialog::Accepted) return false;
    // isHidden() reports an explicit hide, so it still answers correctly after exec() has closed
    // the box, when isVisible() would be false. A hidden mail button counts as not chosen even if
    // it is checked.
    wyslij = !d.rbWyslij->isHidden() && d.rbWyslij->isChecked();
    plik = d.GetFullPath();
    // Mailing leaves the remembered folder alone.
    if (!wyslij) KatalogOstatniegoEksportu() = d.GetFolder();
    UpdateAllForms();
    return true;
}

// Compares the last extension exactly: "a.xls" gives true, "a.xlsx" gives false.
bool JestPlikXls(const std::string& plik) { return fs::path(plik).extension().string() == ".xls"; }

void PokazWyeksportowany(const std::string& plik) {
    // The question is a cp1250 text, so the UTF-8 path is converted for display, while ShellOpen
    // gets it unchanged.
    if (!OkienkoTakNie("Export zakończony."_cp,
                       "Plik został zapisany jako:\r"_cp + FromUtf8(plik) + "\r" + "Czy mam go teraz wyświetlić ?"_cp))
        return;
    TBusyCursorScope kursor;
    ShellOpen(plik);
}

void WyslijEksport(const std::string& temat, const std::string& rodzaj, const std::string& plik) {
    // With the subject start "Wydruk limitu K12" and a .xlsx file this gives "Wydruk limitu K12
    // (Excel2007)".
    const std::string t = temat + (JestPlikXls(plik) ? "  (Excel95)" : "  (Excel2007)");
    const std::string tresc = "\r\n\r\n\r\n" + Kreski() + " Do maila załączono plik \""_cp +
                              FromUtf8(fs::path(plik).filename().string()) + "\"\r\n" + " Jest to " + rodzaj +
                              " wyeksportowany z programu Lurax,\r\n" +
                              " który możesz otworzyć np. w programie MS Excel albo OpenOffice\r\n"_cp + Kreski();
    WyslijEMail("", t, plik, {}, tresc);
}

void EksportCalegoKosztorysuDoExcela(TWermat2& k) {
    const TEksport e{"", "CAŁEGO KOSZTORYSU"_cp, "Wydruk całego kosztorysu "_cp, "CAŁY KOSZTORYS"_cp};
    // Only a workbook holds all four sheets: the kind is not asked.
    Eksportuj(e, Symbol(k), false, [&](const std::string& plik, bool) {
        // The progress window lives inside the lambda, so it is closed when the writer returns or
        // throws, before Eksportuj goes on to the mail or the question.
        TEksportPostepOkno postep;
        ZapiszKosztorysXlsx(plik, k, postep);
    });
}

void EksportTabeliDoExcela(TWermat2& k) {
    const TEksport e{"_Tabela", "TABELI EL.SCAL.", "Wydruk tabeli elem. scalonych ", "TABELA ELEM.SCAL."};
    Eksportuj(e, Symbol(k), true, [&](const std::string& plik, bool xls) {
        // The .xls writer takes no progress object, so it returns before the window is created.
        if (xls) return ZapiszTabeleXls(plik, k);
        TEksportPostepOkno postep;
        ZapiszTabeleXlsx(plik, k, postep);
    });
}

void EksportKalkulacjiDoExcela(TWermatMgr& mgr) {
    const TEksport e{"_Kosztorys", "KALKULACJI", "Wydruk kalkulacji ", "WYDRUK KALKULACJI"};
    // The symbol comes from the manager's estimate, but the writers get the manager itself.
    Eksportuj(e, Symbol(mgr.getWermat()), true, [&](const std::string& plik, bool xls) {
        if (xls) return ZapiszKalkulacjeXls(plik, mgr);
        TEksportPostepOkno postep;
        ZapiszKalkulacjeXlsx(plik, mgr, postep);
    });
}

void EksportPrzedmiaruDoExcela(TWermatMgr& mgr) {
    const TEksport e{"_Przedmiar", "PRZEDMIARU", "Wydruk przedmiaru ", "WYDRUK PRZEDMIARU"};
    Eksportuj(e, Symbol(mgr.getWermat()), true, [&](const std::string& plik, bool xls) {
        if (xls) return ZapiszPrzedmiarXls(plik, mgr);
        TEksportPostepOkno postep;
        ZapiszPrzedmiarXlsx(plik, mgr, postep);
    });
}

void EksportLimituDoExcela(TWermat2& k, TWermatLimit& limit) {
    const TEksport e{"_Limit", "LIMITU", "Wydruk limitu ", "WYDRUK LIMITU"};
    Eksportuj(e, Symbol(k), true, [&](const std::string& plik, bool xls) {
        if (xls) return ZapiszLimitXls(plik, k, limit);
        TEksportPostepOkno postep;
        ZapiszLimitXlsx(plik, k, limit, postep);
    });
}

}  // namespace lurax
