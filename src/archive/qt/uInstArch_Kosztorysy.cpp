// The estimates tab of the archive window: the tree of the archive folder, the marked list,
// the restore of marked estimates and their deletion, and the search over the tree.
#include "archive/qt/uInstArch.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "estimate/qt/kostree/KosTree.h"
#include "platform/CodePage.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QScopeGuard>

#include <filesystem>

namespace fs = std::filesystem;

namespace lurax {

// A failure to create the folder is not reported here because the error goes into ec, which nobody
// reads. The label and the tree are set to the configured path either way.
void TInstArch::OdswiezKosztorysy() {
    std::error_code ec;
    fs::create_directories(miejsca_.KatalogKosztorysow, ec);
    lblKatArch->setText(QString::fromStdString(miejsca_.KatalogKosztorysow));
    kosTree->SetKatalog(miejsca_.KatalogKosztorysow);
    kosTree->Odswiez();
    // The tree takes the keyboard at once: Enter and F8 act on its first row without a Down first.
    if (!kosTree->Dane().Wybrany() && kosTree->Dane().Pierwszy()) kosTree->Wybierz(kosTree->Dane().Pierwszy());
    // RozwinacDrzewo decides from the number of items whether the tree opens fully. Opening it
    // moves the rows below each branch, so the selected row is brought back into view afterwards.
    if (archiwum::RozwinacDrzewo(kosTree->Dane().Count())) {
        kosTree->Dane().RozwinWszystko(true);
        kosTree->PokazWybrany();
        kosTree->viewport()->update();
    }
}

// Returns one line per marked estimate: symbol, three spaces, name. The same lines are shown for
// confirmation and then handed to the restore and to the deletion, so a change of this format
// reaches all of them.
std::vector<std::string> TInstArch::ZaznaczoneKosztorysy() {
    TKosTreeDane& d = kosTree->Dane();
    bool zaznaczony = false;
    d.Dla([&](TKTElement* e) { zaznaczony = zaznaczony || e->Zaznaczony; });
    // With nothing marked, the current row stands in for the marked list. It really becomes
    // marked, and stays so if the user then cancels the confirmation.
    if (!zaznaczony && d.Wybrany()) d.UstawZaznaczenie(d.Wybrany(), true);
    kosTree->viewport()->update();
    std::vector<std::string> lista;
    std::unique_ptr<TKTNodes> q = d.GetZaznaczone();
    for (int i = 0; i < q->Count(); ++i) {
        TKTNode* n = (*q)[i];
        // The marked nodes may include ones that are not estimates. They are left out, so marks on
        // such nodes alone end in the exception below.
        if (!n->JestKosztorysem()) continue;
        std::string nazwa = n->GetNazwa();
        // One leading \x01 is cut from the name: symbol "K12" with name "\x01Dom" gives "K12
        // Dom".
        if (!nazwa.empty() && nazwa.front() == '\x01') nazwa.erase(0, 1);
        lista.push_back(n->GetSymbol() + "   " + nazwa);
    }
    // Callers rely on this exception and do not test for an empty list themselves.
    if (lista.empty()) throw ESafeException("Nie zaznaczono żadnego kosztorysu !"_cp);
    return lista;
}

void TInstArch::PotwierdzListe(const std::vector<std::string>& lista, const std::string& tytul,
                               const std::string& pytanie, const std::string& naglowek) {
    // The callers go straight on to restoring or deleting after this call and get no result to
    // test, so a refusal must leave through Abort and not by a plain return.
    if (!Dialogi.Lista(tytul, naglowek, pytanie, lista, 400, 200)) Abort();
}

bool TInstArch::PrzywrocKosztorys(const std::string& symbol) {
    try {
        archiwum::PrzywrocKosztorys(miejsca_.KatalogKosztorysow, symbol, miejsca_.KatalogDanych, miejsca_.KatalogTmp);
    } catch (const ESafeException& e) {
        OkienkoBlad("BŁĄD !"_cp, e.Message());
        return false;
    }
    return true;
}

namespace {

// An answer other than Tak, Nie or Wszystkie counts as Anuluj, so an unexpected result of the box
// never leads to overwriting.
archiwum::TOdpowiedzPokryj PytaniePokryj(const std::string& symbol) {
    const int r =
        PokazOkienko("Kosztorys już istnieje !"_cp, "Kosztorys "_cp + symbol + " już istnieje.\rCzy mam go pokryć ?"_cp,
                     mbQuestion, mbTak | mbNie | mbAnuluj | mbWszystkie);
    if (r == mrTak) return archiwum::TOdpowiedzPokryj::Tak;
    if (r == mrNie) return archiwum::TOdpowiedzPokryj::Nie;
    if (r == mrWszystkie) return archiwum::TOdpowiedzPokryj::Wszystkie;
    return archiwum::TOdpowiedzPokryj::Anuluj;
}

}  // namespace

void TInstArch::PrzywrocKosztorysy() {
    const std::vector<std::string> lista = ZaznaczoneKosztorysy();
    PotwierdzListe(lista, "Przywracanie kosztorysów"_cp, "Czy rozpocząć przywracanie ?"_cp,
                   "Wybrano do odtworzenia następujące kosztorysy:"_cp);
    wdlg->JestPostepLbl2 = true;
    wdlg->Start("Odtwarzanie kosztorysów z archiwum"_cp, false, true);
    wdlg->SetProgressMax(std::max<int>(static_cast<int>(lista.size()), 1));
    // Closes the progress window when the restore throws. On the normal path Close has already run
    // before this guard fires, so it must stay harmless when repeated.
    auto zamknij = qScopeGuard([this] { wdlg->Close(); });
    TBusyCursorScope zajety;
    archiwum::TPrzywracanieKosztorysow u;
    u.pokryc = PytaniePokryj;
    u.powtorz = PytanieBrakDostepu;
    u.blad = [this](const std::exception& e) { Blad(e); };
    u.postep = [this](int i, int, const std::string& s) {
        wdlg->SetPostep2(s);
        wdlg->SetPosition(i);
        wdlg->RepaintThrottled();
    };
    u.wMagazynie = miejsca_.Istnieje;
    u.zablokowany = miejsca_.Zablokowany;
    u.doMagazynu = miejsca_.Zapisz;
    const int ile = archiwum::PrzywrocKosztorysy(lista, miejsca_.KatalogKosztorysow, miejsca_.KatalogDanych,
                                                 miejsca_.KatalogTmp, u);
    // Closed by hand so that the progress window is gone before the final message opens.
    wdlg->Close();
    // When nothing was restored there is no message, and the window stays open with its marks for
    // another try.
    if (ile == 0) return;
    OkienkoInfo("Informacja", "Przywracanie kosztorysów zakończone."_cp);
    close();
}

void TInstArch::bKosztUsunClick() {
    const std::vector<std::string> lista = ZaznaczoneKosztorysy();
    PotwierdzListe(lista, "Usuwanie kosztorysów"_cp, "Czy rozpocząć usuwanie ?"_cp,
                   "Wybrano do usunięcia następujące kosztorysy:"_cp);
    const int n = static_cast<int>(lista.size());
    // A second question after the list, this time with the count and the folder. Refusing it is a
    // plain return.
    if (!OkienkoTAK("Potwierdź usuwanie"_cp, archiwum::TekstPytaniaUsuwania(n, FromUtf8(miejsca_.KatalogKosztorysow))))
        return;
    int ile = 0;
    {
        // The block ends the busy cursor before the message box opens.
        TBusyCursorScope zajety;
        ile = archiwum::UsunKosztorysy(lista, miejsca_.KatalogKosztorysow);
    }
    OkienkoInfo("Usuwanie zakończone"_cp, archiwum::TekstUsunieto(ile));
    kosTree->Odswiez();
}

void TInstArch::bKosztSzukajClick() {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztSzukaj");
    // Without a registered window class the button does nothing.
    if (!k) return;
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = kosTree;
    k->Utworz(z);
}

}  // namespace lurax
