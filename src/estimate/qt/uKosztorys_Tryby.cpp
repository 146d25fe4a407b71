// The estimate window's mode machine: switching modes, refreshing the current one, Enter and
// Esc per mode, the hint bar, and the opening's checks carried by posted messages.
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Model.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysPrzyciski.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Druk.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Wybor.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScopeGuard>
#include <QTimer>

namespace lurax {

// Runs the estimate window as a state machine. UstawTryb records a mode, performs its entry steps
// and calls OdswiezStan. That refresh either lays the window out or, when a mode is planned in the
// model's record, calls UstawTryb again, so the two call each other until no plan is left. Steps
// that have to wait for the current call to unwind go out as messages through Wyslij. The
// opening's checks advance one refresh at a time under the flags in kroki_. Akceptuj and Anuluj
// translate Enter and Esc into a direct switch, a planned mode followed by a refresh, or a
// message.
TKosztorysTryby::TKosztorysTryby(IKosztorysOkno& okno, IOknoDrzewaKosztorysow& drzewo, TCzesci czesci)
    : forma_(czesci.model.Forma), okno_(okno), drzewo_(drzewo), k_(czesci.model.K), c_(czesci) {}

std::string TKosztorysTryby::Symbol() const { return c_.model.SymbolNowego(); }

void TKosztorysTryby::Wyslij(TKomunikat k, std::intptr_t wParam) { c_.model.Wyslij(k, wParam); }

namespace {
// Another family's window can be opened for the window (its class is registered and the
// program opens windows).
bool MoznaOtworzyc(const std::string& klasa) { return KlasaOknaDostepna(klasa) && UslugiKosztorysu().OtworzOkno; }
}  // namespace

// The service is called without a test here, so a caller has to ask MoznaOtworzyc about the same
// class first, as both callers below do.
TLurForm* TKosztorysTryby::OtworzOknoKlasy(const std::string& klasa) {
    return UslugiKosztorysu().OtworzOkno(klasa, &forma_);
}

// A true result also means that Menedzer() is not null, which is why callers may go straight on to
// getWermat() after it.
bool TKosztorysTryby::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

// Read from the record on each call and not kept in a local, because a nested UstawTryb can change
// the mode in the middle of a method.
int TKosztorysTryby::Tryb() const { return c_.model.Tryb.Biezacy(); }

// ---------------------------------------------------------------- UstawTryb

void TKosztorysTryby::UstawTryb(int n) {
    // The record changes before any entry step, so everything called from here on already sees n
    // through Tryb(). The mode being left survives only in stary.
    const int stary = c_.model.Tryb.Zmien(n);
    // The listener hears of the mode before the entry steps, so when those steps enter a further
    // mode the notices arrive in the order of entry.
    if (onZmiana_) onZmiana_(n);
    const bool rozmieszczany = n != kTrybSzkolka && n != kTrybWzorzec;
    forma_.SetTileable(rozmieszczany);
    // The small minimum of 210 holds only for a window that may be tiled and has no parent form.
    // Template mode, for example, is not tileable and therefore needs 796 either way.
    forma_.SetMinWidth(forma_.IsTileable() && !forma_.ParentForm() ? 210 : 796);
    try {
        WejdzDoTrybu(n, stary);
        OdswiezStan();
    } catch (...) {
        // The mode was recorded before the steps ran, so the context name is set on this path too,
        // and then the exception goes on to the caller.
        forma_.SetContextName(KontekstTrybu(n));
        throw;
    }
    // Runs after the refresh because ShowTips is called there. Without the Podpowiedzi service the
    // panels are left as they are.
    if (LurFormServices().Podpowiedzi && !LurFormServices().Podpowiedzi()) CloseHintPanels();
    forma_.SetContextName(KontekstTrybu(n));
}

// Does what is particular to entering mode n; stary is the mode being left and matters for marking
// and names. UstawTryb refreshes the window afterwards, so a case calls OdswiezStan itself only
// when a later step of that case needs the refreshed window.
void TKosztorysTryby::WejdzDoTrybu(int n, int stary) {
    switch (n) {
        case kTrybStart:
            if (okno_.Rozliczanie()) {
                forma_.pCapIkona->SetCaption("R");
                forma_.pCapIkona->SetColor(0x9999CC);
            }
            break;
        case kTrybWybor:
        case kTrybNowy: WejdzDoWyboru(n); break;
        case kTrybWykop:
        case kTrybArchiwum:
        case kTrybUsuwanie:
        case kTrybEksportATH:
        case kTrybEksportExcel:
        case kTrybLimit:
        case kTrybTabela:
        case kTrybZaznaczanie:
            // Going from plain marking to a concrete operation keeps the marks and returns early.
            // Falling through to the lines below would clear the marks the operation is to work
            // on.
            if (stary == kTrybZaznaczanie && n != kTrybZaznaczanie) {
                // Marked first, operation chosen afterwards: it runs at once.
                OdswiezStan();
                // The refresh just before this sets the hint bar for mode n. Akceptuj does nothing
                // while the bar's accept text is empty, so the two calls cannot change places.
                Akceptuj();
                return;
            }
            // Entered from any other mode, marking starts with nothing marked.
            k_.kostree->ZaznaczWszystkie(false);
            k_.kostree->Zaznaczanie = true;
            break;
        case kTrybWzorzec: WejdzDoWzorca(); break;
        case kTrybNazwy: WejdzDoNazw(stary); break;
        case kTrybOtwieranie:
            k_.grid->InvalidateGrid();
            if (c_.model.WyborDlaWki) forma_.SetMaximized(true);
            OdswiezStan();
            // repaint() paints at once instead of waiting for the event loop, so the opening look
            // is on the screen before Otwieranie() starts its work.
            forma_.repaint();
            c_.model.Otwieranie();
            break;
        case kTrybOtwarty: c_.model.SprawdzOtwarty(); break;
        case kTrybWydruki:
            c_.naglowek.UstawTypyWydruku();
            Wyslij(TKomunikat::Drukuj, 5);  // the printout is prepared once the mode shows
            break;
        case kTrybAktualizacja: WejdzDoAktualizacji(); break;
        default: break;
    }
}

// Sets up two trees: kostree0 shows the new estimate's symbol among the new ones, while kostree
// becomes the tree in which templates are marked. The settings of kostree0 are made before
// Odswiez, and the symbol is applied last, to the refreshed tree.
void TKosztorysTryby::WejdzDoWzorca() {
    TKosTree& drzewo = *k_.kostree0;
    drzewo.KopiujUstawienia(*k_.kostree);
    drzewo.SetWyswietlNowe(true);
    drzewo.Odswiez();
    drzewo.UstawSymbol(Symbol());
    k_.kostree->ZaznaczWszystkie(false);
    k_.kostree->Zaznaczanie = true;
    // The layout and the hint bar both test this list's count, so clearing it makes them start
    // from "no template chosen".
    k_.lbWzorzecLista->clear();
    k_.edSymWzorzec->SetText(k_.edSym->Text());
    // Takes the focus off kostree. UstawFokus leaves a focused tree alone, so without this step
    // edSymWzorzec would not receive the focus.
    forma_.pFrame->setFocus();
}

void TKosztorysTryby::WejdzDoAktualizacji() {
    if (JestWermat()) okno_.Menedzer()->Przelicz();
    // The refresh that follows in UstawTryb sees this flag and rebuilds the rows through
    // ZmianaKosztorysu, unless the row editor is working.
    okno_.Zaznaczanie().WierszeNieaktualne = true;
    c_.model.PoOtwarciu();
}

// Serves both the choice and the new-estimate mode. The tree is read again only when its data is
// marked as not loaded, so code that makes the list out of date sets Wczytane to false before
// entering either mode.
void TKosztorysTryby::WejdzDoWyboru(int n) {
    TKosTree& drzewo = *k_.kostree;
    // Set here and not reset by the methods below, so once the window has shown the choice, Esc on
    // an estimate leads back there instead of closing the window.
    if (n == kTrybWybor) poWyborze_ = true;
    // The button remembers which of the two modes the user came from. NowyLubWybor, Anuluj and
    // PoziomyAnulowane read it later to decide where to return.
    k_.bWybNowy->SetDown(n == kTrybNowy);
    drzewo.Zaznaczanie = false;
    c_.model.UkladDrzew();
    if (!drzewo.Dane().Wczytane) {
        drzewo.SetWyswietlNowe(false);
        drzewo.Odswiez();
        // Short lists open fully expanded: 49 entries are expanded, 50 are left as they came.
        if (drzewo.Dane().Count() < 50) {
            drzewo.Dane().RozwinWszystko(true);
            drzewo.PokazWybrany();
        }
    }
    drzewo.UstawSymbol(Symbol());
    if (n == kTrybNowy) {
        // Moves the focus away from the tree, because UstawFokus would leave it in a non-empty
        // tree and edSym would not be ready for typing.
        forma_.pFrame->setFocus();
        k_.cbWzorzec->setChecked(false);
    }
}

void TKosztorysTryby::WejdzDoNazw(int stary) {
    TWermatMgr* m = okno_.Menedzer();
    // An estimate with groups shows its rows, so they are collapsed. Otherwise the tree stands in
    // their place and is refreshed with the new symbol, except when coming from template mode.
    if (JestWermat() && !m->getWermat().BrakGrup()) {
        m->ZwinRozwinWszystko(-1, -1, -1, -1, -1, false);
        okno_.Zaznaczanie().WierszeNieaktualne = true;
    } else if (stary != kTrybWzorzec) {
        k_.kostree->SetWyswietlNowe(true);
        k_.kostree->Odswiez();
        k_.kostree->UstawSymbol(Symbol());
    }
    // Sent as a message so that UstawTryb can finish its refresh in names mode before the names
    // step begins.
    Wyslij(TKomunikat::Nazwy);
}

// ---------------------------------------------------------------- OdswiezStan

void TKosztorysTryby::OdswiezStan() {
    // The form is no longer blocked but its frame is still disabled: only the look is updated. A
    // planned mode is not touched and stays for a later refresh.
    if (!forma_.Blocked() && !forma_.pFrame->isEnabled()) {
        forma_.UpdateActiveLook();
        return;
    }
    if (Tryb() == kTrybSzkolka) return;
    if (c_.model.Tryb.Zaplanowany() == TKosztorysTryb::kZamkniecie) {
        // The plan is cleared before the close is queued, so another refresh in between does not
        // queue a second one.
        c_.model.Tryb.Zaplanuj(TKosztorysTryb::kBezZmiany);
        TLurForm* f = &forma_;
        // A zero timer closes the form after the current calls have returned. With f as the
        // context object, Qt drops the call if the form is destroyed first.
        QTimer::singleShot(0, f, [f] { f->close(); });
        return;
    }
    if (c_.model.Tryb.Zaplanowany() != TKosztorysTryb::kBezZmiany) {
        // The plan must leave the record here, because UstawTryb refreshes again and would
        // otherwise meet it once more. For example, Akceptuj in names mode plans kTrybOtwarty,
        // this line enters it, and the inner refresh does the rest of the work, so the outer one
        // returns.
        UstawTryb(c_.model.Tryb.WezZaplanowany());
        return;
    }
    // A mode whose data is missing cannot be shown: the two tree modes need a loaded tree,
    // updating needs an estimate. Other modes count as ready.
    const bool gotowe = (Tryb() == kTrybWybor || Tryb() == kTrybNowy) ? k_.kostree->Dane().Wczytane
                        : Tryb() == kTrybAktualizacja                 ? JestWermat()
                                                                      : true;
    if (!gotowe) {
        // Re-enters the choice or the new-estimate mode by the button, where WejdzDoWyboru loads
        // the tree.
        NowyLubWybor(false);
        return;
    }
    // A rebuild would drop the row editor's temporary row; the end of the edit rebuilds.
    if (Tryb() == kTrybAktualizacja && okno_.Zaznaczanie().WierszeNieaktualne && !c_.model.EdytorPracuje())
        c_.model.ZmianaKosztorysu();
    // Layout comes before focus, because UstawFokus asks whether the grid is visible and enabled.
    c_.model.UkladOkna();
    if (Tryb() == kTrybAktualizacja) k_.timerGridSel->start();
    else k_.timerGridSel->stop();
    // Focus comes before the hint bar, because UstawHintBar reads which symbol field has it.
    UstawFokus();
    if (TrybWyboru(Tryb()) && Tryb() != kTrybNazwy) c_.wybor.ZmianaDrzewa();
    if (Tryb() == kTrybWzorzec) k_.lbWzorzecLista->setEnabled(false);
    // Each step of the row editor ends here: its field decides what the buttons do.
    if (Tryb() >= kTrybOtwieranie && Tryb() <= kTrybAktualizacja) c_.przyciski.Ustaw(k_.grid->Row());
    UstawHintBar();
    forma_.ShowTips();
    // This drives the opening's checks: a refresh takes the next step only after the previous one
    // reported success in OtwarcieUdane.
    if (Tryb() == kTrybOtwarty && kroki_.OtwarcieUdane) KomunikatOdswiez();
    if (Tryb() == kTrybAktualizacja && pokazLimit_) Wyslij(TKomunikat::Limit);
    c_.druk.OdswiezWidok();
}

// Tree and marking modes take the focus only in an active, unblocked form, so a window refreshed
// in the background does not pull it over.
void TKosztorysTryby::UstawFokus() {
    const bool aktywne = forma_.Active() && !forma_.Blocked();
    if (TrybZaznaczania(Tryb()) || Tryb() == kTrybWybor) {
        if (aktywne) k_.kostree->setFocus();
    } else if (Tryb() == kTrybNowy) {
        // A user already working in a filled tree stays there; a focused but empty tree gives the
        // focus up to the symbol field.
        if (!(k_.kostree->hasFocus() && !k_.kostree->IsEmpty())) k_.edSym->setFocus();
    } else if (Tryb() == kTrybWzorzec) {
        if (!k_.kostree->hasFocus()) k_.edSymWzorzec->setFocus();
    } else if (Tryb() == kTrybAktualizacja) {
        // The row editor keeps the focus in its control while it works.
        if (k_.grid->isVisible() && k_.grid->isEnabled() && !c_.model.EdytorPracuje()) k_.grid->setFocus();
    }
}

// Takes one step per call. With both flags false it posts the names check, with only
// NazwySprawdzone set it posts the price levels, and with both set it moves on to updating. Each
// branch clears OtwarcieUdane, so the handler of the posted step has to set it again before a
// refresh can continue.
void TKosztorysTryby::KomunikatOdswiez() {
    // While a check's message waits, refreshes must not run the next step ahead of it.
    if (!kroki_.NazwySprawdzone) {
        kroki_.NazwySprawdzone = true;
        kroki_.OtwarcieUdane = false;
        Wyslij(TKomunikat::SprawdzNazwy);
    } else if (kroki_.PoziomySprawdzone) {
        kroki_.OtwarcieUdane = false;  // the checks are done: a second refresh posts nothing more
        TWermatMgr* m = okno_.Menedzer();
        m->UsunKopie(0);
        c_.model.PorzucATH();
        // Makes the refreshes in updating mode post the limit message; UstawPokazLimit switches it
        // off again.
        pokazLimit_ = true;
        // Posted and not entered directly, since this usually runs inside OdswiezStan. The message
        // chosen below is posted after it and so expects to find the window in updating.
        Wyslij(TKomunikat::UstawTryb, kTrybAktualizacja);
        if (m->getWermat().BrakGrup()) Wyslij(TKomunikat::PierwszaGrupa);
        else if (!c_.model.Znalezione.empty()) Wyslij(TKomunikat::Znaleziony);
        else if (!okno_.OknoSamouczka()) Wyslij(TKomunikat::ListaBledow);
    } else {
        kroki_.PoziomySprawdzone = true;
        kroki_.OtwarcieUdane = false;
        Wyslij(TKomunikat::PoziomyCen);
    }
}

// ---------------------------------------------------------------- the hint bar

void TKosztorysTryby::UstawHintBar() {
    // Everything the bar depends on is gathered into one record, and PasekTrybu picks the texts
    // from it; below that call the result is only applied.
    TStanPaska s;
    s.Tryb = Tryb();
    s.EdytorPracuje = c_.model.EdytorPracuje();
    s.WyborDlaWki = c_.model.WyborDlaWki;
    s.ImportATH = c_.model.CzekaATH();
    s.FokusWSymbolu = Tryb() == kTrybWzorzec ? k_.edSymWzorzec->hasFocus() : k_.edSym->hasFocus();
    s.DrzewoPuste = k_.kostree->IsEmpty();
    s.WzorceNaLiscie = k_.lbWzorzecLista->count() > 0;
    s.WyborRusztowania = okno_.Zaznaczanie().WyborRusztowania;
    s.ZaznaczanieDoKopii = okno_.Zaznaczanie().ZaznaczanieDoKopii;
    s.UkladKompaktowy = c_.model.Kompaktowy();
    s.UkladWaski = forma_.pFrame->width() <= 500;
    s.OknaRozmieszczone = (UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone());
    s.TrybPrzegladania = JestWermat() && okno_.Menedzer()->getWermat().TrybPrzegladania();
    IChildHost* host = forma_.Host();
    // True only when the host's copy source is another window; this window being the source does
    // not count.
    s.InneZrodlo = host && host->ZrodloKopii() && host->ZrodloKopii() != &forma_;
    s.DrukDostepny = WindowFactory().Jest("TKosztDrukMenu");
    if (Tryb() == kTrybAktualizacja && JestWermat()) s.TekstWiersza = c_.przyciski.Podpowiedz(k_.grid->Row());
    const TPasek p = PasekTrybu(s);
    // Set before the early return, so the print box follows the mode even when the bar's texts are
    // to stay.
    k_.pDrukujZaraz->setVisible(p.DrukujZaraz);
    if (!p.Ustaw) return;
    THintBar& hb = *forma_.hb;
    // An unchanged accept text is kept on purpose: Akceptuj reads it to tell whether Enter is
    // available.
    if (p.ZmienAkceptuj) hb.SetTextAccept(p.Akceptuj);
    hb.SetAcceptHint(p.AkceptujPodp);
    if (p.ZmienAnuluj) hb.SetTextCancel(p.Anuluj);
    hb.SetCancelHint(p.AnulujPodp);
    // The editor's field prompt stays in the middle.
    if (!s.EdytorPracuje) hb.SetTextCenter(p.Srodek);
    hb.SetTextRight(p.DrukujZaraz ? "     " : "");
}

// ---------------------------------------------------------------- Enter and Esc

void TKosztorysTryby::Akceptuj() {
    // An empty accept text means Enter has nothing to do. Names mode is exempt and goes on
    // regardless.
    if (forma_.hb->TextAccept().empty() && Tryb() != kTrybNazwy) return;
    switch (Tryb()) {
        case kTrybNazwy:
            // Accepting the names ends the "new" state and saves, but only for an estimate that
            // already has groups.
            if (JestWermat() && !okno_.Menedzer()->getWermat().BrakGrup()) {
                TWermat2& k = okno_.Menedzer()->getWermat();
                k.setFlagi(TWermat2::kFlagaNowy, false);
                k.setFlagi(TWermat2::kFlagaPokazPC, true);
                okno_.Menedzer()->Zapisz();
            }
            // Planning and refreshing, instead of calling UstawTryb, lets the mode wait if the
            // frame is still disabled.
            c_.model.Tryb.Zaplanuj(kTrybOtwarty);
            OdswiezStan();
            break;
        case kTrybAktualizacja:
            // While a scaffolding choice is pending, Enter confirms that choice and does not
            // print.
            if (okno_.Zaznaczanie().WyborRusztowania) {
                c_.sklad.AkceptujWybor();
                break;
            }
            Wyslij(TKomunikat::Drukuj, 1);
            break;
        case kTrybWydruki: c_.druk.Akceptuj(); break;
        case kTrybWzorzec: c_.wybor.KopiujZWzorcow(); break;
        default:
            // The operations on marked estimates, templates and printing open windows of other
            // families, which keep their buttons disabled until they exist.
            OperacjaNaZaznaczonych(drzewo_);
            break;
    }
}

void TKosztorysTryby::Anuluj() {
    // The form takes Esc before the controls: the row editor's Esc goes back or cancels.
    if (c_.model.EdytorPracuje()) {
        if (TKosztEdytorOkno* e = c_.model.EdytorOkna.get()) {
            e->Esc();
            return;
        }
    }
    TWermatMgr* m = okno_.Menedzer();
    switch (Tryb()) {
        case kTrybWybor: forma_.close(); break;
        case kTrybWykop:
        case kTrybArchiwum:
        case kTrybUsuwanie:
        case kTrybEksportATH:
        case kTrybEksportExcel:
        case kTrybLimit:
        case kTrybTabela:
        case kTrybZaznaczanie:
            k_.kostree->ZaznaczWszystkie(false);
            UstawTryb(kTrybWybor);
            break;
        case kTrybNowy:
            // With an import waiting, the first Esc drops it and re-enters this mode; the next Esc
            // closes the window.
            if (c_.model.CzekaATH()) {
                c_.model.PorzucATH();
                UstawTryb(kTrybNowy);
            } else {
                forma_.close();
            }
            break;
        case kTrybWzorzec:
            m->ZamknijNowyBezZapisu();
            // Forces WejdzDoWyboru to read the list again, now that the new estimate has been
            // closed without saving.
            k_.kostree->Dane().Wczytane = false;
            UstawTryb(kTrybNowy);
            break;
        case kTrybNazwy:
            if (JestWermat()) {
                if (m->JestNowy()) m->ZamknijNowyBezZapisu();
                else m->ZamknijBezZapisu();
            }
            k_.kostree->Dane().Wczytane = false;
            c_.model.Tryb.Zaplanuj(k_.bWybNowy->Down() ? kTrybNowy : kTrybWybor);
            OdswiezStan();
            break;
        case kTrybAktualizacja: ZamknijKosztorysEsc(); break;
        case kTrybWydruki:
            // The printout is stopped before the window goes back to updating.
            c_.druk.Przerwij();
            UstawTryb(kTrybAktualizacja);
            break;
        default: break;
    }
}

// One Esc undoes one level: first a scaffolding choice, then marking for copying, and only then
// the estimate itself.
void TKosztorysTryby::ZamknijKosztorysEsc() {
    TStanZaznaczania& stan = okno_.Zaznaczanie();
    if (stan.WyborRusztowania) {
        stan.WyborRusztowania = false;
        forma_.ApplyColors();
        c_.sklad.KoniecWyboru(false);
        return;
    }
    if (stan.ZaznaczanieDoKopii) {
        stan.ZaznaczanieDoKopii = false;
        IChildHost* host = forma_.Host();
        // The host's copy source is released only if it is this window; another window's source
        // must stay.
        if (host && host->ZrodloKopii() == &forma_) host->SetZrodloKopii(nullptr);
        forma_.ApplyColors();
        OdswiezStan();
        return;
    }
    okno_.Menedzer()->ZamknijPytaj(true);
    // The question may end with the estimate still open, so the result is read from the manager
    // and not assumed.
    if (JestWermat()) {
        // "Tylko zapisz" saved the estimate and dropped its undo copies: Cofnij has nothing left.
        c_.przyciski.Ustaw(k_.grid->Row());
        return;
    }
    k_.grid->InvalidateGrid();
    if (c_.model.WyborDlaWki) forma_.SetMaximized(false);
    if (poWyborze_) {
        PowrotDoWyboru();
    } else {
        TLurForm* f = &forma_;
        QTimer::singleShot(0, f, [f] { f->close(); });
    }
}

void TKosztorysTryby::PowrotDoWyboru() {
    IChildHost* host = forma_.Host();
    if (host) host->LockUpdate(true);
    // The guard unlocks the host on every way out, including an exception, so its painting cannot
    // stay locked.
    auto odblokuj = qScopeGuard([host] {
        if (host) host->LockUpdate(false);
    });
    // Another window of the same role waiting in the choice gives way to this one.
    for (int i = 0; host && i < host->GetChildCount(); ++i) {
        TLurForm* f = host->GetChild(i);
        auto* k = dynamic_cast<IKosztorysOkno*>(f);
        if (k && k != &okno_ && k->Rozliczanie() == okno_.Rozliczanie() && k->Tryb() == kTrybWybor)
            QTimer::singleShot(0, f, [f] { f->close(); });
    }
    // The tree is read again only when the estimate was closed with changes; otherwise the loaded
    // list still holds.
    if (!okno_.Menedzer()->ZamknietyBezZmian()) k_.kostree->Dane().Wczytane = false;
    UstawTryb(kTrybWybor);
}

// The button's state decides the mode. With przelacz true it is flipped first: raised in the
// choice, it goes down and kTrybNowy is entered.
void TKosztorysTryby::NowyLubWybor(bool przelacz) {
    if (przelacz) k_.bWybNowy->SetDown(!k_.bWybNowy->Down());
    UstawTryb(k_.bWybNowy->Down() ? kTrybNowy : kTrybWybor);
}

// Only plans the next mode; a later refresh enters it. From the choice the estimate is closed and
// the tree shown again, or the window closes if no tree was loaded. From a new estimate the names
// come back with the estimate kept, or it is dropped and kTrybNowy starts over.
void TKosztorysTryby::PoziomyAnulowane() {
    k_.grid->InvalidateGrid();
    TWermatMgr* m = okno_.Menedzer();
    const bool glowneZamyka = (UslugiKosztorysu().MainClosing && UslugiKosztorysu().MainClosing());
    if (!k_.bWybNowy->Down()) {
        if (JestWermat()) m->ZamknijBezZapisu();
        c_.model.Tryb.Zaplanuj(k_.kostree->Dane().Wczytane ? kTrybWybor : TKosztorysTryb::kZamkniecie);
    } else if ((UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC())) {
        c_.model.Tryb.Zaplanuj(kTrybNazwy);
    } else {
        if (JestWermat()) m->ZamknijNowyBezZapisu();
        k_.kostree->Dane().Wczytane = false;
        c_.model.Tryb.Zaplanuj(kTrybNowy);
    }
    // Comes last so that closing the main window overrides whichever mode was planned above.
    if (glowneZamyka) c_.model.Tryb.Zaplanuj(TKosztorysTryb::kZamkniecie);
}

// ---------------------------------------------------------------- names and price levels

void TKosztorysTryby::OtworzNazwy() {
    if (MoznaOtworzyc("TKosztNazwyEdycja")) {
        OtworzOknoKlasy("TKosztNazwyEdycja");
        return;
    }
    // Without the names window a new estimate goes on as if its names were accepted.
    c_.model.Tryb.Zaplanuj(kTrybOtwarty);
    OdswiezStan();
}

void TKosztorysTryby::OknoPoziomow() {
    kroki_.OtwarcieUdane = true;
    TWermatMgr* m = okno_.Menedzer();
    if (MoznaOtworzyc("TKosztPoziomy")) {
        // A null window falls through to the same path as an unavailable class.
        if (TLurForm* f = OtworzOknoKlasy("TKosztPoziomy")) {
            // "Popraw" needs all three: levels set before, not a new estimate, and kFlagaPokazPC
            // off. With the flag on, even previously set levels give "Wprowadź".
            const TPoziomyCen& p = m->getWermat().getPoziomyCen();
            f->SetCaption(p.getStan(TPoziomyCen::kBylyUstalone) && !c_.model.NowyWTymOknie &&
                                  !m->getWermat().getFlagi(TWermat2::kFlagaPokazPC)
                              ? "Popraw brakujące Poziomy Cen"_cp
                              : "Wprowadź Poziomy Cen"_cp);
            f->PlaceInParent(120);
            return;
        }
    }
    // Until the price-levels window exists an existing estimate opens read-only, with the hint
    // telling what is missing. A new one stays open for changes: read-only it could never be
    // saved, and closing would drop it without a question.
    if (!c_.model.NowyWTymOknie) m->getWermat().setTrybPrzegladania(true);
    // Called directly, as there is no window whose closing would refresh. PoziomySprawdzone was
    // set when the message was posted, so this goes on to updating.
    KomunikatOdswiez();
}

}  // namespace lurax
