// The estimate window's mode machine: switching modes, refreshing the current one, Enter and
// Esc per mode, and the private messages that carry the long steps.
#include "estimate/qt/uKosztorys.h"

#include "exchange/ath/uKosztorysATH.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "ui/grid/LurGrid.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/IChildHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

namespace lurax {

void TKosztorys::Wyslij(TKomunikat k, std::intptr_t wParam) { PostFormMessage(this, Komunikat(k), wParam); }

std::string TKosztorys::Symbol() const {
    std::string s = SymbKosBezKresek(edSym->Text());
    std::erase(s, ' ');
    return s;
}

bool TKosztorys::JestWermat() const { return WermatMgr && WermatMgr->JestWermat(); }

// ---------------------------------------------------------------- UstawTryb

void TKosztorys::UstawTryb(int n) {
    const int stary = tryb_.Zmien(n);
    if (OnZmianaTrybu) OnZmianaTrybu(n);
    const bool rozmieszczany = n != kTrybSzkolka && n != kTrybWzorzec;
    SetTileable(rozmieszczany);
    SetMinWidth(IsTileable() && !ParentForm() ? 210 : 796);
    try {
        WejdzDoTrybu(n, stary);
        OdswiezStan();
    } catch (...) {
        SetContextName(KontekstTrybu(n));
        throw;
    }
    if (LurFormServices().Podpowiedzi && !LurFormServices().Podpowiedzi()) CloseHintPanels();
    SetContextName(KontekstTrybu(n));
}

void TKosztorys::WejdzDoTrybu(int n, int stary) {
    switch (n) {
        case kTrybStart:
            if (FRozliczanie) {
                pCapIkona->SetCaption("R");
                pCapIkona->SetColor(0x9999CC);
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
            if (stary == kTrybZaznaczanie && n != kTrybZaznaczanie) {
                // Marked first, operation chosen afterwards: it runs at once.
                OdswiezStan();
                hbAccept(nullptr);
                return;
            }
            kostree->ZaznaczWszystkie(false);
            kostree->Zaznaczanie = true;
            break;
        case kTrybWzorzec: WejdzDoWzorca(); break;
        case kTrybNazwy: WejdzDoNazw(stary); break;
        case kTrybOtwieranie:
            grid->update();
            if (WyborDlaWki) SetMaximized(true);
            OdswiezStan();
            repaint();
            Otwieranie();
            break;
        case kTrybOtwarty: SprawdzOtwarty(); break;
        case kTrybWydruki:
            naglowek_.UstawTypyWydruku();
            Wyslij(TKomunikat::Drukuj, 5);  // the printout is prepared once the mode shows
            break;
        case kTrybAktualizacja: WejdzDoAktualizacji(stary); break;
        default: break;
    }
}

void TKosztorys::WejdzDoWzorca() {
    kostree0->KopiujUstawienia(*kostree);
    kostree0->SetWyswietlNowe(true);
    kostree0->Odswiez();
    kostree0->UstawSymbol(Symbol());
    kostree->ZaznaczWszystkie(false);
    kostree->Zaznaczanie = true;
    lbWzorzecLista->clear();
    edSymWzorzec->SetText(edSym->Text());
    pFrame->setFocus();
}

void TKosztorys::WejdzDoAktualizacji(int stary) {
    if (stary == kTrybOtwarty) PierwszaPodpowiedz = true;
    if (JestWermat()) WermatMgr->Przelicz();
    Stan.WierszeNieaktualne = true;
    if (!PoleceniaCzekaja.empty())
        QTimer::singleShot(0, this, [this] { PoleceniaSzkolki(std::exchange(PoleceniaCzekaja, std::string())); });
}

void TKosztorys::WejdzDoWyboru(int n) {
    if (n == kTrybWybor) PoWyborze = true;
    bWybNowy->SetDown(n == kTrybNowy);
    kostree->Zaznaczanie = false;
    UstawDrzewa();
    if (kostree->isVisible() || !kostree->Dane().Wczytane) {
        if (!kostree->Dane().Wczytane) {
            kostree->SetWyswietlNowe(false);
            kostree->Odswiez();
            if (kostree->Dane().Count() < 50) {
                kostree->Dane().RozwinWszystko(true);
                kostree->PokazWybrany();
            }
        }
    }
    kostree->UstawSymbol(Symbol());
    if (n == kTrybNowy) {
        pFrame->setFocus();
        cbWzorzec->setChecked(false);
    }
}

void TKosztorys::WejdzDoNazw(int stary) {
    if (JestWermat() && !WermatMgr->getWermat().BrakGrup()) {
        WermatMgr->ZwinRozwinWszystko(-1, -1, -1, -1, -1, false);
        Stan.WierszeNieaktualne = true;
    } else if (stary != kTrybWzorzec) {
        kostree->SetWyswietlNowe(true);
        kostree->Odswiez();
        kostree->UstawSymbol(Symbol());
    }
    Wyslij(TKomunikat::Nazwy);
}

// ---------------------------------------------------------------- OdswiezStan

void TKosztorys::OdswiezStan() {
    if (!Blocked() && !pFrame->isEnabled()) {
        UpdateActiveLook();
        return;
    }
    if (Tryb() == kTrybSzkolka) return;
    if (tryb_.Zaplanowany() == TKosztorysTryb::kZamkniecie) {
        tryb_.Zaplanuj(TKosztorysTryb::kBezZmiany);
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (tryb_.Zaplanowany() != TKosztorysTryb::kBezZmiany) {
        UstawTryb(tryb_.WezZaplanowany());
        return;
    }
    const bool gotowe = (Tryb() == kTrybWybor || Tryb() == kTrybNowy) ? kostree->Dane().Wczytane
                        : Tryb() == kTrybAktualizacja                 ? JestWermat()
                                                                      : true;
    if (!gotowe) {
        bWybNowyClick(nullptr);
        return;
    }
    // A rebuild would drop the row editor's temporary row; the end of the edit rebuilds.
    if (Tryb() == kTrybAktualizacja && Stan.WierszeNieaktualne && !EdytorPracuje()) ZmianaKosztorysu();
    FormResize();
    if (Tryb() == kTrybAktualizacja) timerGridSel->start();
    else timerGridSel->stop();
    UstawFokus();
    if (TrybWyboru(Tryb()) && Tryb() != kTrybNazwy) wybor_.ZmianaDrzewa();
    if (Tryb() == kTrybWzorzec) lbWzorzecLista->setEnabled(false);
    // Each step of the row editor ends here: its field decides what the buttons do.
    if (Tryb() >= kTrybOtwieranie && Tryb() <= kTrybAktualizacja) UstawPrzyciskiWiersza(grid->Row());
    UstawHintBar();
    ShowTips();
    if (Tryb() == kTrybOtwarty && OtwarcieUdane) KomunikatOdswiez();
    if (Tryb() == kTrybAktualizacja && PokazLimit) Wyslij(TKomunikat::Limit);
    druk_.OdswiezWidok();
}

void TKosztorys::UstawFokus() {
    const bool aktywne = Active() && !Blocked();
    if (TrybZaznaczania(Tryb()) || Tryb() == kTrybWybor) {
        if (aktywne) kostree->setFocus();
    } else if (Tryb() == kTrybNowy) {
        if (!(kostree->hasFocus() && !kostree->IsEmpty())) edSym->setFocus();
    } else if (Tryb() == kTrybWzorzec) {
        if (!kostree->hasFocus()) edSymWzorzec->setFocus();
    } else if (Tryb() == kTrybAktualizacja) {
        // The row editor keeps the focus in its control while it works.
        if (grid->isVisible() && grid->isEnabled() && !EdytorPracuje()) grid->setFocus();
    }
}

void TKosztorys::KomunikatOdswiez() {
    // While a check's message waits, refreshes must not run the next step ahead of it.
    if (!NazwySprawdzone) {
        NazwySprawdzone = true;
        OtwarcieUdane = false;
        Wyslij(TKomunikat::SprawdzNazwy);
    } else if (PoziomySprawdzone) {
        OtwarcieUdane = false;  // the checks are done: a second refresh posts nothing more
        WermatMgr->UsunKopie(0);
        wybor_.PorzucATH();
        PokazLimit = true;
        Wyslij(TKomunikat::UstawTryb, kTrybAktualizacja);
        if (WermatMgr->getWermat().BrakGrup()) Wyslij(TKomunikat::PierwszaGrupa);
        else if (!MiejsceZnalezienia.empty()) Wyslij(TKomunikat::Znaleziony);
        else if (!Szkolka) Wyslij(TKomunikat::ListaBledow);
    } else {
        PoziomySprawdzone = true;
        OtwarcieUdane = false;
        Wyslij(TKomunikat::PoziomyCen);
    }
}

// ---------------------------------------------------------------- the hint bar

void TKosztorys::UstawHintBar() {
    TStanPaska s;
    s.Tryb = Tryb();
    s.EdytorPracuje = EdytorPracuje();
    s.WyborDlaWki = WyborDlaWki;
    s.ImportATH = CzekaImportATH();
    s.FokusWSymbolu = Tryb() == kTrybWzorzec ? edSymWzorzec->hasFocus() : edSym->hasFocus();
    s.DrzewoPuste = kostree->IsEmpty();
    s.WzorceNaLiscie = lbWzorzecLista->count() > 0;
    s.WyborRusztowania = Stan.WyborRusztowania;
    s.ZaznaczanieDoKopii = Stan.ZaznaczanieDoKopii;
    s.UkladKompaktowy = UkladKompaktowy();
    s.UkladWaski = pFrame->width() <= 500;
    s.OknaRozmieszczone = UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone();
    s.TrybPrzegladania = JestWermat() && WermatMgr->getWermat().TrybPrzegladania();
    s.InneZrodlo = Host() && Host()->ZrodloKopii() && Host()->ZrodloKopii() != this;
    s.DrukDostepny = OknoDostepne("TKosztDrukMenu");
    if (Tryb() == kTrybAktualizacja && JestWermat()) s.TekstWiersza = przyciski_.Podpowiedz(grid->Row());
    const TPasek p = PasekTrybu(s);
    pDrukujZaraz->setVisible(p.DrukujZaraz);
    if (!p.Ustaw) return;
    if (p.ZmienAkceptuj) hb->SetTextAccept(p.Akceptuj);
    hb->SetAcceptHint(p.AkceptujPodp);
    if (p.ZmienAnuluj) hb->SetTextCancel(p.Anuluj);
    hb->SetCancelHint(p.AnulujPodp);
    // The editor's field prompt stays in the middle.
    if (!s.EdytorPracuje) hb->SetTextCenter(p.Srodek);
    hb->SetTextRight(p.DrukujZaraz ? "     " : "");
}

// ---------------------------------------------------------------- Enter and Esc

void TKosztorys::hbAccept(QObject*) {
    if (hb->TextAccept().empty() && Tryb() != kTrybNazwy) return;
    switch (Tryb()) {
        case kTrybNazwy:
            if (JestWermat() && !WermatMgr->getWermat().BrakGrup()) {
                TWermat2& k = WermatMgr->getWermat();
                k.setFlagi(TWermat2::kFlagaNowy, false);
                k.setFlagi(TWermat2::kFlagaPokazPC, true);
                WermatMgr->Zapisz();
            }
            tryb_.Zaplanuj(kTrybOtwarty);
            OdswiezStan();
            break;
        case kTrybAktualizacja:
            if (Stan.WyborRusztowania) {
                sklad_.AkceptujWybor();
                break;
            }
            Wyslij(TKomunikat::Drukuj, 1);
            break;
        case kTrybWydruki: druk_.Akceptuj(); break;
        case kTrybWzorzec: wybor_.KopiujZWzorcow(); break;
        default:
            // The operations on marked estimates, templates and printing open windows of other
            // families, which keep their buttons disabled until they exist.
            OperacjaNaZaznaczonych(*this);
            break;
    }
}

void TKosztorys::hbCancel(QObject*) {
    // The form takes Esc before the controls: the row editor's Esc goes back or cancels.
    if (EdytorPracuje() && EdytorOkna) {
        EdytorOkna->Esc();
        return;
    }
    switch (Tryb()) {
        case kTrybWybor: close(); break;
        case kTrybWykop:
        case kTrybArchiwum:
        case kTrybUsuwanie:
        case kTrybEksportATH:
        case kTrybEksportExcel:
        case kTrybLimit:
        case kTrybTabela:
        case kTrybZaznaczanie:
            kostree->ZaznaczWszystkie(false);
            UstawTryb(kTrybWybor);
            break;
        case kTrybNowy:
            if (CzekaImportATH()) {
                wybor_.PorzucATH();
                UstawTryb(kTrybNowy);
            } else {
                close();
            }
            break;
        case kTrybWzorzec:
            WermatMgr->ZamknijNowyBezZapisu();
            kostree->Dane().Wczytane = false;
            UstawTryb(kTrybNowy);
            break;
        case kTrybNazwy:
            if (JestWermat()) {
                if (WermatMgr->JestNowy()) WermatMgr->ZamknijNowyBezZapisu();
                else WermatMgr->ZamknijBezZapisu();
            }
            kostree->Dane().Wczytane = false;
            tryb_.Zaplanuj(bWybNowy->Down() ? kTrybNowy : kTrybWybor);
            OdswiezStan();
            break;
        case kTrybAktualizacja: ZamknijKosztorysEsc(); break;
        case kTrybWydruki:
            druk_.Przerwij();
            UstawTryb(kTrybAktualizacja);
            break;
        default: break;
    }
}

void TKosztorys::ZamknijKosztorysEsc() {
    if (Stan.WyborRusztowania) {
        Stan.WyborRusztowania = false;
        ApplyColors();
        sklad_.KoniecWyboru(false);
        return;
    }
    if (Stan.ZaznaczanieDoKopii) {
        Stan.ZaznaczanieDoKopii = false;
        if (Host() && Host()->ZrodloKopii() == this) Host()->SetZrodloKopii(nullptr);
        ApplyColors();
        OdswiezStan();
        return;
    }
    WermatMgr->ZamknijPytaj(true);
    if (JestWermat()) return;
    grid->update();
    if (WyborDlaWki) SetMaximized(false);
    if (PoWyborze) PowrotDoWyboru();
    else QTimer::singleShot(0, this, [this] { close(); });
}

void TKosztorys::PowrotDoWyboru() {
    if (Host()) Host()->LockUpdate(true);
    auto odblokuj = qScopeGuard([this] {
        if (Host()) Host()->LockUpdate(false);
    });
    if (Host())
        for (int i = 0; i < Host()->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<TKosztorys*>(Host()->GetChild(i));
                k && k != this && k->FRozliczanie == FRozliczanie && k->Tryb() == kTrybWybor)
                QTimer::singleShot(0, k, [k] { k->close(); });
    if (!WermatMgr->ZamknietyBezZmian()) kostree->Dane().Wczytane = false;
    UstawTryb(kTrybWybor);
}

void TKosztorys::bWybNowyClick(QObject* sender) {
    if (sender) bWybNowy->SetDown(!bWybNowy->Down());
    UstawTryb(bWybNowy->Down() ? kTrybNowy : kTrybWybor);
}

void TKosztorys::PoziomyAnulowane() {
    grid->update();
    const bool glowneZamyka = UslugiKosztorysu().MainClosing && UslugiKosztorysu().MainClosing();
    if (!bWybNowy->Down()) {
        if (JestWermat()) WermatMgr->ZamknijBezZapisu();
        tryb_.Zaplanuj(kostree->Dane().Wczytane ? kTrybWybor : TKosztorysTryb::kZamkniecie);
    } else if (UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC()) {
        tryb_.Zaplanuj(kTrybNazwy);
    } else {
        if (JestWermat()) WermatMgr->ZamknijNowyBezZapisu();
        kostree->Dane().Wczytane = false;
        tryb_.Zaplanuj(kTrybNowy);
    }
    if (glowneZamyka) tryb_.Zaplanuj(TKosztorysTryb::kZamkniecie);
}

// ---------------------------------------------------------------- messages

bool TKosztorys::event(QEvent* e) {
    if (e->type() > QEvent::User && e->type() < QEvent::MaxUser && dynamic_cast<TFormMessage*>(e)) {
        if (Komunikat(e)) return true;
    }
    return TLurForm::event(e);
}

bool TKosztorys::Komunikat(QEvent* e) {
    auto* m = static_cast<TFormMessage*>(e);
    const auto k = static_cast<TKomunikat>(e->type() - QEvent::User);
    try {
        switch (k) {
            case TKomunikat::Start: return false;  // the base form's first-show message: FormInit runs the start
            case TKomunikat::UstawTryb: UstawTryb(static_cast<int>(m->WParam)); return true;
            case TKomunikat::ListaZamknieta:
                if (!(m->WParam & 1)) kostree->Dane().Wczytane = false;
                bWybNowyClick(nullptr);
                return true;
            case TKomunikat::ZmianaDrzewa:
                ZmianaDrzewaCzeka = false;
                wybor_.ZmianaDrzewa();
                return true;
            case TKomunikat::Nazwy: OtworzNazwy(); return true;
            case TKomunikat::SprawdzNazwy:
                OtwarcieUdane = true;
                OdswiezStan();
                return true;
            case TKomunikat::PoziomyCen: OknoPoziomow(); return true;
            case TKomunikat::Znaleziony: PokazZnalezioneMiejsce(); return true;
            case TKomunikat::Limit: PodpowiedzLimitu(); return true;
            case TKomunikat::Drukuj: druk_.Krok(static_cast<int>(m->WParam)); return true;
            default: return KomunikatAkcji(k, *m);
        }
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return true;
    }
}

void TKosztorys::OtworzNazwy() {
    if (OknoDostepne("TKosztNazwyEdycja") && UslugiKosztorysu().OtworzOkno) {
        UslugiKosztorysu().OtworzOkno("TKosztNazwyEdycja", this);
        return;
    }
    // Without the names window a new estimate goes on as if its names were accepted.
    tryb_.Zaplanuj(kTrybOtwarty);
    OdswiezStan();
}

void TKosztorys::OknoPoziomow() {
    OtwarcieUdane = true;
    if (OknoDostepne("TKosztPoziomy") && UslugiKosztorysu().OtworzOkno) {
        if (TLurForm* f = UslugiKosztorysu().OtworzOkno("TKosztPoziomy", this)) {
            const TPoziomyCen& p = WermatMgr->getWermat().getPoziomyCen();
            f->SetCaption(p.getStan(TPoziomyCen::kBylyUstalone) && !NowyWTymOknie &&
                                  !WermatMgr->getWermat().getFlagi(TWermat2::kFlagaPokazPC)
                              ? "Popraw brakujące Poziomy Cen"_cp
                              : "Wprowadź Poziomy Cen"_cp);
            f->PlaceInParent(120);
            return;
        }
    }
    // Until the price-levels window exists an existing estimate opens read-only, with the hint
    // telling what is missing. A new one stays open for changes: read-only it could never be
    // saved, and closing would drop it without a question.
    if (!NowyWTymOknie) WermatMgr->getWermat().setTrybPrzegladania(true);
    KomunikatOdswiez();
}

}  // namespace lurax
