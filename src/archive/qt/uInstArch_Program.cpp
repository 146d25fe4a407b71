// What the archive window takes from the running program: its folders, the online store for
// restored estimates, the index rebuild and the start message after a restore of tables, and
// the program's dialogs for the modal steps.
#include "archive/qt/uInstArch.h"

#include "archive/IndeksyZbiorow.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_System.h"
#include "engine/Wermat2.h"
#include "platform/XdgDirs.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/vcl/FormMessages.h"

namespace lurax {

TMiejscaArchiwum MiejscaProgramu() {
    TMiejscaArchiwum m;
    m.KatalogZbiorow = archiwum::KatalogArchiwum();
    m.KatalogKosztorysow = archiwum::KatalogArchiwumKosztorysow();
    m.KatalogTmp = KatalogTmp;
    m.KatalogDanych = KatalogDanych;
    m.Foldery = archiwum::FolderyProgramu;
    // The user's estimates live in the online store; the data folder of the copy goes at exit.
    m.Istnieje = [](const std::string& s) { return TWermat2::IstniejeWSieci(s); };
    m.Zablokowany = [](const std::string& s) { return TWermat2::ZablokowanyWSieci(s); };
    m.Zapisz = [](const std::string& plik, const std::string& s) { TWermat2::KopiujPlikDoSieci(plik, s); };
    m.OdbudujIndeksy = archiwum::OdbudujIndeksy;
    m.PoOdtworzeniuZbiorow = [] {
        if (auto* glowne = dynamic_cast<QObject*>(ChildHost())) PostFormMessage(glowne, FormMsg::Start, 1);
    };
    return m;
}

namespace {

bool Lista(const std::string& caption, const std::string& naglowek, const std::string& pytanie,
           const std::vector<std::string>& lista, int minSzer, int minWys) {
    TXListBoxWybor d;
    // Negative sizes are minimums: the list may make the window larger.
    d.Setup(&lista, -minSzer, naglowek, caption, -minWys);
    d.hb->SetTextAccept("OK");
    d.hb->SetTextCancel("Anuluj");
    if (!pytanie.empty()) d.hb->ShowInfo(pytanie);
    int i = 0;
    return d.Execute(i);
}

bool Opis(std::string& opis) {
    TXEdytuj d;
    d.SetCaptions("Tworzenie nowego archiwum wszystkich zbiorów"_cp, "Opis: ");
    d.UstawPodpowiedz("Twój ewentualny komentarz..."_cp);
    return d.Edytuj(opis);
}

bool KatalogDocelowy(std::string& katalog) {
    TExplorer e;
    e.SetCaption("Wskaż docelowy katalog"_cp);
    e.SetKatalog(platform::XdgDocumentsFolder());
    e.SetWyborKatalogu(true);
    if (!e.Execute()) return false;
    katalog = e.Katalog();
    return true;
}

bool PlikZrodlowy(std::string& plik) {
    TExplorer e;
    e.SetCaption("Wskaź źródłowy plik archiwum"_cp);
    e.SetFiltr("LURARCH*.ZIP");
    e.SetKatalog(platform::XdgDocumentsFolder());
    e.SetWyborPliku(true);
    e.SzerPlikow = 200;
    if (!e.Execute()) return false;
    plik = e.Plik();
    return !plik.empty();
}

}  // namespace

TDialogiArchiwum DialogiProgramu() {
    TDialogiArchiwum d;
    d.Nazwa = [](std::string& n) { return XEdytujTekst("Tworzenie nowego archiwum", "Nazwa archiwum:", n); };
    d.Opis = Opis;
    d.Lista = Lista;
    d.KatalogDocelowy = KatalogDocelowy;
    d.PlikZrodlowy = PlikZrodlowy;
    d.Shift = [] { return IsShiftDown(); };
    d.OtworzFolder = [](const std::string& f) { ShellOpen(f); };
    return d;
}

}  // namespace lurax
