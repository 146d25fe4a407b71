// The update panel's lists and collapse buttons: the undo list, the saved versions, the
// recently opened estimates, and collapsing or expanding the estimate by levels, all inputs,
// all measurement lines or down to the table of groups.
#include "estimate/qt/uKosztorys_Edycja.h"

#include "estimate/qt/uKosztorys_Model.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"

#include <QGuiApplication>
#include <QScreen>

namespace lurax {

// Runs the list modally against the given button and returns the chosen index; the callers take a
// negative result as nothing chosen. With wLewo the right edges of list and button line up: a
// button 80 wide and a list of 150 give PozycjaX = 80 - 150 = -70.
int TKosztorysEdycja::WybierzZListy(TLurBtn* przycisk, const std::string& tytul, const std::vector<std::string>& linie,
                                    bool wLewo, int szerokosc, int minSzer) {
    TWybPozCen w(&forma_);
    m_.ListaWyboru = &w;
    // The model holds a pointer to a local object while Execute runs. This guard is declared after
    // the list, so it is destroyed first and clears the pointer before the list goes, on an
    // exception too.
    struct TKoniec {
        TModelKosztorysu& m;
        ~TKoniec() { m.ListaWyboru = nullptr; }
    } koniec{m_};
    w.Typ = wpcWlasny;
    w.Tytul = tytul;
    w.Items = linie;
    w.Kierunek = wLewo ? TLewoPrawo::wLewo : TLewoPrawo::wPrawo;
    w.PozWzgl = przycisk;
    w.PozycjaX = wLewo ? przycisk->width() - szerokosc : 0;
    w.PozycjaY = 0;
    w.Szerokosc = szerokosc;
    w.Wysokosc = przycisk->height();
    if (szerokosc < minSzer) w.MinSzer = minSzer;
    return w.Execute();
}

void TKosztorysEdycja::OdswiezPoCofnieciu(int tryb) {
    forma_.ApplyColors();
    m_.WejdzWTryb(tryb);
}

void TKosztorysEdycja::Cofnij() {
    if (!JestWermat() || EdytorPracuje()) return;
    TWermatMgr& m = *okno_.Menedzer();
    std::vector<std::string> linie;
    m.ListaKopii(linie);
    // A button whose left edge is at screen x 300 or more gets its list towards the left, a nearer
    // one towards the right.
    const bool wLewo = k_.bAktCofnij->mapToGlobal(QPoint(0, 0)).x() >= 300;
    const int n = WybierzZListy(k_.bAktCofnij, "Ostatnie operacje:", linie, wLewo, k_.bAktCofnij->width());
    if (n < 0) return;
    // Index n stands for n + 1 operations undone together, so picking the third line (n = 2) asks
    // about 3 operations.
    const bool tak = n == 0
                         ? OkienkoTakNie("Cofanie ostatniej operacji",
                                         "Czy na pewno chcesz przywrócić stan sprzed ostatnio wykonanej operacji ?"_cp)
                         : OkienkoTakNie("Cofanie ostatnich " + std::to_string(n + 1) + " operacji",
                                         "UWAGA:\rWybrana operacja oraz wszystkie,\rktóre wykonano później zostaną\r"
                                         "bezpowrotnie utracone !\rCzy chcesz kontynuować ?"_cp);
    if (!tak) return;
    // The list runs from the newest operation while copies are numbered from the oldest. With 5
    // copies, n = 0 restores copy 4 and n = 2 restores copy 2.
    m.PrzywrocKopie(m.IloscKopii() - n - 1);
    // The restore's events have measured the restored estimate and rebuilt its rows: in the
    // update mode already, entering it again only did both a second time (two fifths of an
    // undo at 50 000 items), so the window just refreshes its state.
    if (okno_.Tryb() != kTrybAktualizacja) return OdswiezPoCofnieciu(kTrybAktualizacja);
    forma_.ApplyColors();
    okno_.OdswiezStan();
}

void TKosztorysEdycja::PoprzedniaWersja() {
    if (!JestWermat() || EdytorPracuje()) return;
    TWermatMgr& m = *okno_.Menedzer();
    std::vector<std::string> linie;
    m.ListaKopiiZapasowych(linie);
    const int n = WybierzZListy(k_.bAktPop, "Poprzednie wersje kosztorysu:", linie, false, 150);
    if (n < 0) return;
    if (!OkienkoTAK("Przywracanie poprzedniej wersji pliku",
                    "Czy chcesz przywrócić wybraną\rwersję zbioru z dysku ?"_cp))
        return;
    const std::string& linia = linie[static_cast<std::size_t>(n)];
    // The manager takes the number printed before the first dot, not the list index: a line
    // starting "12." gives 12 wherever it stands in the list.
    const int numer = std::atoi(linia.substr(0, linia.find('.')).c_str());
    k_.grid->Reset();
    m.PrzywrocKopieZapasowa(numer);
    OdswiezPoCofnieciu(kTrybOtwarty);
}

// Works with no estimate open, unlike the other lists. At most ten entries are offered, and the
// first ten characters of the chosen line carry the symbol.
void TKosztorysEdycja::OstatnieKosztorysy() {
    std::vector<std::string> linie = m_.Ostatnie();
    if (linie.size() > 10) linie.resize(10);
    const int n = WybierzZListy(k_.bAktOst, "Ostatnio otwierane kosztorysy:", linie, false, 150, 300);
    if (n < 0) return;
    const std::string symbol = SymbKosBezKresek(linie[static_cast<std::size_t>(n)].substr(0, 10));
    // The window is created through the factory by class name; if the class is not registered, the
    // choice does nothing.
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    if (k && k->Utworz) k->Utworz(TZadanieOkna("Otworz", symbol));
}

// ---------------------------------------------------------------- collapsing

void TKosztorysEdycja::Grupy() {
    if (!JestWermat()) return;
    TWermatMgr& m = *okno_.Menedzer();
    // Shift reverses the order: expand by a level first, collapse everything second.
    const bool odwrotnie = m_.Wcisniete() & ssShift;
    if (m.ZwinRozwinStopniowo(*okno_.Kosztorys(), !odwrotnie, true, false, false)) return;
    // Reached only when the stepwise call returned false. 1 expands and -1 collapses, so a plain
    // click that has no level left to collapse expands everything.
    const int g = odwrotnie ? -1 : 1;
    m.ZwinRozwinWszystko(g, g, -1, -1, -1, true);
}

// A toggle without stored state: a true result from the expanding call ends the click, and only
// false leads to the collapsing one.
void TKosztorysEdycja::Rozwin() {
    if (!JestWermat()) return;
    TWermatMgr& m = *okno_.Menedzer();
    if (m.ZwinRozwinWszystko(1, 1, 1, 0, -1, true)) return;
    m.ZwinRozwinWszystko(0, -1, -1, 0, -1, true);
}

void TKosztorysEdycja::Obmiary() {
    if (!JestWermat()) return;
    TWermatMgr& m = *okno_.Menedzer();
    // The fourth argument is the one that turns from 1 to -1 here; the first is 1 only while
    // expanding, and the fallback passes 0 for it.
    if (m.ZwinRozwinWszystko(1, 0, 0, 1, 0, true)) return;
    m.ZwinRozwinWszystko(0, 0, 0, -1, 0, true);
}

void TKosztorysEdycja::Tabela() {
    if (!JestWermat()) return;
    TWermatMgr& m = *okno_.Menedzer();
    // Collapsing is tried first here, the reverse of Rozwin and Obmiary, and only the first
    // argument is ever nonzero.
    if (m.ZwinRozwinWszystko(-1, 0, 0, 0, 0, true)) return;
    m.ZwinRozwinWszystko(1, 0, 0, 0, 0, true);
}

}  // namespace lurax
