// The update panel's lists and collapse buttons: the undo list, the saved versions, the
// recently opened estimates, and collapsing or expanding the estimate by levels, all inputs,
// all measurement lines or down to the table of groups.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"

#include <QGuiApplication>
#include <QScreen>

namespace lurax {

int TKosztorys::WybierzZListy(TLurBtn* przycisk, const std::string& tytul, const std::vector<std::string>& linie,
                              bool wLewo, int szerokosc) {
    TWybPozCen w(this);
    wpc = &w;
    struct TKoniec {
        TWybPozCen*& w;
        ~TKoniec() { w = nullptr; }
    } koniec{wpc};
    w.Typ = wpcWlasny;
    w.Tytul = tytul;
    w.Items = linie;
    w.Kierunek = wLewo ? TLewoPrawo::wLewo : TLewoPrawo::wPrawo;
    w.PozWzgl = przycisk;
    w.PozycjaX = wLewo ? przycisk->width() - szerokosc : 0;
    w.PozycjaY = 0;
    w.Szerokosc = szerokosc;
    w.Wysokosc = przycisk->height();
    if (szerokosc < 300 && przycisk == bAktOst) w.MinSzer = 300;
    return w.Execute();
}

void TKosztorys::OdswiezPoCofnieciu(int tryb) {
    ApplyColors();
    UstawTryb(tryb);
}

void TKosztorys::bAktCofnijClick() {
    if (!JestWermat() || EdytorPracuje()) return;
    std::vector<std::string> linie;
    WermatMgr->ListaKopii(linie);
    const bool wLewo = bAktCofnij->mapToGlobal(QPoint(0, 0)).x() >= 300;
    const int n = WybierzZListy(bAktCofnij, "Ostatnie operacje:", linie, wLewo, bAktCofnij->width());
    if (n < 0) return;
    const bool tak = n == 0
                         ? OkienkoTakNie("Cofanie ostatniej operacji",
                                         "Czy na pewno chcesz przywrócić stan sprzed ostatnio wykonanej operacji ?"_cp)
                         : OkienkoTakNie("Cofanie ostatnich " + std::to_string(n + 1) + " operacji",
                                         "UWAGA:\rWybrana operacja oraz wszystkie,\rktóre wykonano później zostaną\r"
                                         "bezpowrotnie utracone !\rCzy chcesz kontynuować ?"_cp);
    if (!tak) return;
    WermatMgr->PrzywrocKopie(WermatMgr->IloscKopii() - n - 1);
    OdswiezPoCofnieciu(kTrybAktualizacja);
}

void TKosztorys::bAktPopClick() {
    if (!JestWermat() || EdytorPracuje()) return;
    std::vector<std::string> linie;
    WermatMgr->ListaKopiiZapasowych(linie);
    const int n = WybierzZListy(bAktPop, "Poprzednie wersje kosztorysu:", linie, false, 150);
    if (n < 0) return;
    if (!OkienkoTAK("Przywracanie poprzedniej wersji pliku",
                    "Czy chcesz przywrócić wybraną\rwersję zbioru z dysku ?"_cp))
        return;
    const std::string& linia = linie[static_cast<std::size_t>(n)];
    const int numer = std::atoi(linia.substr(0, linia.find('.')).c_str());
    grid->Reset();
    WermatMgr->PrzywrocKopieZapasowa(numer);
    OdswiezPoCofnieciu(kTrybOtwarty);
}

void TKosztorys::bAktOstClick() {
    std::vector<std::string> linie = OstatnieKosztorysy ? OstatnieKosztorysy() : std::vector<std::string>{};
    if (!OstatnieKosztorysy && DM) DM->Ostatnie.PobierzListe(linie, false);
    if (linie.size() > 10) linie.resize(10);
    const int n = WybierzZListy(bAktOst, "Ostatnio otwierane kosztorysy:", linie, false, 150);
    if (n < 0) return;
    const std::string symbol = SymbKosBezKresek(linie[static_cast<std::size_t>(n)].substr(0, 10));
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    if (k && k->Utworz) k->Utworz(TZadanieOkna("Otworz", symbol));
}

// ---------------------------------------------------------------- collapsing

void TKosztorys::bAktGrupyClick() {
    if (!JestWermat()) return;
    // Shift reverses the order: expand by a level first, collapse everything second.
    const bool odwrotnie = Wcisniete() & ssShift;
    if (WermatMgr->ZwinRozwinStopniowo(*Kosztorys(), !odwrotnie, true, false, false)) return;
    const int g = odwrotnie ? -1 : 1;
    WermatMgr->ZwinRozwinWszystko(g, g, -1, -1, -1, true);
}

void TKosztorys::bAktRozwinClick() {
    if (!JestWermat()) return;
    if (WermatMgr->ZwinRozwinWszystko(1, 1, 1, 0, -1, true)) return;
    WermatMgr->ZwinRozwinWszystko(0, -1, -1, 0, -1, true);
}

void TKosztorys::bAktObmiarClick() {
    if (!JestWermat()) return;
    if (WermatMgr->ZwinRozwinWszystko(1, 0, 0, 1, 0, true)) return;
    WermatMgr->ZwinRozwinWszystko(0, 0, 0, -1, 0, true);
}

void TKosztorys::bAktTabelaClick() {
    if (!JestWermat()) return;
    if (WermatMgr->ZwinRozwinWszystko(-1, 0, 0, 0, 0, true)) return;
    WermatMgr->ZwinRozwinWszystko(1, 0, 0, 0, 0, true);
}

}  // namespace lurax
