// The estimate window's layout: captions, which panels show in a mode, the flow of the top
// panels' buttons, the trees, the active look, colours and the half-screen rectangle.
#include "estimate/qt/uKosztorys.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace lurax {

namespace {
constexpr int kDockLewo = 1, kDockPrawo = 2;
}  // namespace

bool TKosztorys::UkladKompaktowy() const { return pFrame->width() <= 250; }

int TKosztorys::SzerokoscPaneli() const {
    // The top panels lie inside the frame's margins; their buttons end at the panel's edge.
    QMargins m = pFrame->contentsMargins();
    if (const QLayout* l = pFrame->layout()) m += l->contentsMargins();
    return pFrame->width() - m.left() - m.right();
}

// ---------------------------------------------------------------- captions

void TKosztorys::UstawTytul(const TTytul& t) {
    if (!t.Zmien) return;
    const std::string s = Szkolka ? "szkółka"_cp : edSym->Text();
    const int a = 0;
    const int b = FRozliczanie ? 90 : 80;
    const int przyciski = pCaptionBtns->x();
    const int ikona = pCapIkona->width();
    const int szer = std::max(0, std::min(a + b + 100, przyciski - ikona));
    pCapMain->setGeometry(0, 0, szer, pCapText->height());
    if (szer < a + b + 100) pCapSymbol->setGeometry(0, 0, szer, pCapText->height());
    else pCapSymbol->setGeometry(b, 0, szer - b, pCapText->height());
    pCapMain->SetCaption(FRozliczanie && t.Main == "Kosztorys:" ? "Rozliczanie:" : t.Main);
    pCapTryb->SetCaption(t.Tryb);
    pCapTryb2->SetCaption(t.Tryb2);
    if (t.ShowSymbol) {
        SetCaption((FRozliczanie ? "Rozliczanie: " : "Kosztorys: ") + s);
        pCapSymbol->SetCaption(s);
        pCapSymbol->show();
    } else {
        SetCaption(pCapMain->Caption());
        pCapSymbol->hide();
    }
    const bool typ = t.ShowSymbol && t.ShowKind && pFrame->width() > 770;
    if (typ && JestWermat()) {
        const TWermat2& k = WermatMgr->getWermat();
        pCapTypKoszt->SetCaption(" Typ kosztorysu:  " +
                                 NazwaTypuKosztorysu(k.getTypKosztorysu(), FRozliczanie, k.getTrybPrzedmiar()));
    }
    pCapTypKoszt->setVisible(typ);
    const int lewaTryb = szer + 4;
    const int wTryb = std::min(230 - a, przyciski - ikona - lewaTryb);
    pCapTryb->setGeometry(lewaTryb, 0, std::max(0, wTryb), pCapText->height());
    pCapTryb->setVisible(wTryb > 120);
    const int lewa2 = lewaTryb + std::max(0, wTryb);
    const int w2 = przyciski - ikona - lewa2 - 10;
    pCapTryb2->setGeometry(lewa2, 0, std::max(0, w2), pCapText->height());
    pCapTryb2->setVisible(w2 > 120 && !typ);
    const int wTyp =
        typ_.Uklad(QFontMetrics(pCapTypKoszt->font()).horizontalAdvance(ToQ(pCapTypKoszt->Caption())) + 16);
    pCapTypKoszt->setGeometry(std::max(lewa2, przyciski - ikona - wTyp - 4), 0, wTyp, pCapText->height());
}

TStanTytulu TKosztorys::StanTytulu() const {
    TStanTytulu s;
    s.Tryb = Tryb();
    s.Rozliczanie = FRozliczanie;
    s.ImportATH = CzekaImportATH();
    s.Nowy = JestWermat() && WermatMgr->JestNowy();
    s.TrybPrzegladania = JestWermat() && WermatMgr->getWermat().TrybPrzegladania();
    s.WyborRusztowania = Stan.WyborRusztowania;
    s.ZaznaczanieDoKopii = Stan.ZaznaczanieDoKopii;
    if (UslugiKosztorysu().DomenaILogin) s.DomenaILogin = UslugiKosztorysu().DomenaILogin();
    return s;
}

// ---------------------------------------------------------------- PokazTryb

void TKosztorys::PokazTryb() {
    if (Tryb() == kTrybAktualizacja && !JestWermat()) return;
    LockUpdate(true);
    auto odblokuj = qScopeGuard([this] { LockUpdate(false); });
    UstawTytul(TytulTrybu(StanTytulu()));
    const int t = Tryb();
    pGoraWyb->setVisible(TrybWyboru(t));
    pGoraAkt->setVisible(t >= kTrybOtwieranie && t <= kTrybAktualizacja);
    pGoraWyd->setVisible(t == kTrybWydruki);
    pSymbol->setVisible(t >= kTrybNowy && t <= kTrybNazwy);
    pGrid->setVisible(TrybWyboru(t) || (t >= kTrybOtwieranie && t <= kTrybAktualizacja));
    pWydruki->setVisible(t == kTrybWydruki);
    if (pSymbol->isVisible()) UkladSymbolu();
    if (pGoraWyb->isVisible()) PrzeplywWybor();
    if (pGrid->isVisible()) UkladSiatki();
    else cbKostreeDaty->hide();  // it lives on the frame, not on the hidden grid panel
    if (pGoraAkt->isVisible()) PrzeplywAkt();
    pDolnyKos->setVisible(t == kTrybAktualizacja && !Stan.ZaznaczanieDoKopii && pFrame->height() >= 501 &&
                          pFrame->width() >= 761 && JestWermat() && !WermatMgr->getWermat().getTrybPrzedmiar());
    pKosTreeNazwa->hide();
    if (!pGoraAkt->isVisible()) bAktOpcje->hide();
    // The progress strip leaves room for the print-at-once box after it, which stays clear of
    // the bar's buttons (mode 32).
    const int pasek =
        std::max(0, hb->width() - 3 * hb->BtnWidth() - 18 - (t == kTrybAktualizacja ? pDrukujZaraz->width() + 5 : 0));
    int zaraz = hb->BtnWidth() + 4 + pasek + 5;
    if (bAktOpcje->isVisibleTo(hb)) zaraz = std::min(zaraz, bAktOpcje->x() - pDrukujZaraz->width() - 4);
    pDrukujZaraz->move(zaraz, (hb->height() - pDrukujZaraz->height()) / 2);
    // The aligned panels keep the heights the flows gave them only after a new layout pass.
    for (QWidget* w : {static_cast<QWidget*>(pFrame), static_cast<QWidget*>(pGrid)})
        if (QLayout* l = w->layout()) {
            l->invalidate();
            l->activate();
        }
    bAktTES->move(pDolnyKos->width() - bAktTES->width() - 4, 0);
}

void TKosztorys::UkladSymbolu() {
    const int w = pFrame->width();
    const bool waski = w < 351;
    pSymbol->resize(pSymbol->width(), Tryb() == kTrybNazwy || (Tryb() == kTrybNowy && waski) ? 45 : 90);
    edSym->move(waski ? 82 : 202, edSym->y());
    edSym->setEnabled(Tryb() == kTrybNowy || Tryb() == kTrybWzorzec);
    pbSymInfo->setVisible(Tryb() == kTrybNowy && w > 350 && !CzekaImportATH());
    pWzorzec->setVisible(Tryb() == kTrybWzorzec);
    const bool wzorzec = Tryb() == kTrybNowy && w >= 701 && !kostree->IsEmpty() && !CzekaImportATH();
    cbWzorzec->setVisible(wzorzec);
    cbWzorzec->setEnabled(OknoDostepne("TKosztWzorzec"));
    pImportATH->setVisible(Tryb() == kTrybNowy && CzekaImportATH());
    // Right of the symbol edit, as wide as the window leaves it.
    const int x = edSym->x() + edSym->width() + 16;
    pImportATH->setGeometry(x, 0, std::max(0, std::min(420, w - x)), pSymbol->height());
    for (QLabel* l : pImportATH->findChildren<QLabel*>()) l->resize(std::max(0, pImportATH->width() - 20), l->height());
    const bool lista = Tryb() == kTrybWzorzec && lbWzorzecLista->count() > 0;
    lbWzorzecLista->setVisible(lista);
    if (lista) lbWzorzecLista->move(pWzorzec->x() + 209, pSymbol->y() + 50);
    lblWzorzecInfo->setText(ToQ(lista ? "Lista wybranych kosztorysów :"_cpv : "Wybierz kosztorysy wzorcowe..."_cpv));
}

void TKosztorys::UkladSiatki() {
    UstawDrzewa();
    const int t = Tryb();
    cbKostreeDaty->setVisible(t == kTrybWybor && kostree->width() > 800);
    if (cbKostreeDaty->isVisible()) {
        cbKostreeDaty->adjustSize();
        cbKostreeDaty->move(BevelGoraWyb->geometry().right() - 90, pGoraWyb->y() + pGoraWyb->height() - 18);
        cbKostreeDaty->raise();
    }
    const bool wiersze = JestWermat() && (!NowyWTymOknie || WermatMgr->getWermat().Grupy().GetCount() > 1);
    gridHdr->setVisible(t >= kTrybOtwieranie && t <= kTrybAktualizacja && pFrame->height() >= 501 &&
                        !UkladKompaktowy() && wiersze);
    grid->setVisible((t >= kTrybOtwieranie && t <= kTrybAktualizacja) ||
                     (t == kTrybNazwy && JestWermat() && !WermatMgr->getWermat().BrakGrup()));
    pGrid->setEnabled(t == kTrybWybor || TrybZaznaczania(t) || t == kTrybNowy || t == kTrybWzorzec ||
                      t == kTrybAktualizacja);
    naglowek_.UkladZakladek();
}

// ---------------------------------------------------------------- flows

namespace {

std::map<std::string, TRodzajKontrolki> Rodzaje() {
    std::map<std::string, TRodzajKontrolki> r;
    for (const char* n : {"bWybKonw", "bWybArch", "bWybNazwy"}) r[n] = TRodzajKontrolki::Ukryty;
    for (const char* n : {"lblAktOtwieran", "lblAktZwijanie", "lblAktAktualiz", "lblAktPodstCen", "lblAktPozostal"})
        r[n] = TRodzajKontrolki::Etykieta;
    for (const char* n : {"bvlAkt1", "bvlAkt2", "bvlAkt3", "bvlAkt4", "bvlAkt5", "bvlAkt6"})
        r[n] = TRodzajKontrolki::Bevel;
    return r;
}

}  // namespace

TWynikPrzeplywu TKosztorys::Rozloz(QWidget* panel, const TListy& listy, int szerokosc, int R, int G) {
    static const std::map<std::string, TRodzajKontrolki> rodzaje = Rodzaje();
    std::map<std::string, int> szer;
    for (const auto& [n, w] : Kontrolki) szer[n] = w->width();
    const TWynikPrzeplywu wynik = Przeplyw(listy, szer, rodzaje, szerokosc, R, G);
    for (auto& [n, w] : Kontrolki) {
        if (w->parentWidget() != panel || n == "bWybWyswietlArch" || n == "bWybTop" || n == "bWybBtm" ||
            n == "bAktTop" || n == "bAktBtm")
            continue;
        const auto it = wynik.Miejsca.find(n);
        if (it == wynik.Miejsca.end()) {
            w->hide();
            continue;
        }
        const TMiejsce& m = it->second;
        const auto r = rodzaje.find(n);
        const bool etykieta = r != rodzaje.end() && r->second != TRodzajKontrolki::Ukryty;
        if (etykieta)
            w->setGeometry(m.Lewa, r->second == TRodzajKontrolki::Bevel ? 2 : 1,
                           r->second == TRodzajKontrolki::Bevel ? 2 : std::max(m.Szerokosc, 10), w->height());
        else w->move(m.Lewa, m.Gora);
        w->setVisible(etykieta ? true : m.Widoczny);
    }
    panel->resize(panel->width(), wynik.Wysokosc);
    return wynik;
}

void TKosztorys::PrzeplywWybor() {
    const int w = pFrame->width();
    bWybBtm->move(SzerokoscPaneli() - 1 - bWybBtm->width(), 19);
    bWybTop->move(SzerokoscPaneli() - 1 - bWybTop->width(), 2);
    BevelGoraWyb->setGeometry(0, 0, bWybTop->x(), pGoraWyb->height());
    const bool strzalki = true;
    bWybTop->setVisible(strzalki);
    bWybBtm->setVisible(strzalki);
    TStanWyboru s{Tryb(), w, FRozliczanie, WyborDlaWki};
    const int R = std::min(bWybTop->x(), 675);
    const TWynikPrzeplywu wynik = Rozloz(pGoraWyb, UkladWybor(s), BevelGoraWyb->width(), R, 5);
    const bool zazn = TrybZaznaczania(Tryb());
    pWybArch->setVisible(Tryb() == kTrybArchiwum);
    // The archive choice widens the strip when its captions need more than the usual width.
    const int szerZazn = pWybArch->isVisible() ? std::max(403, 250 + pWybArch->width() + 4) : 243;
    pWybZazn->setGeometry(wynik.KoniecA, 1, szerZazn, 36);
    pWybArch->move(250, 1);
    pWybZazn->setVisible(zazn && wynik.KoniecA + szerZazn < wynik.M);
    bWybWyswietlArch->move(wynik.KoniecA + szerZazn + 12, 7);
    bWybWyswietlArch->setVisible(pWybArch->isVisible() && pWybZazn->isVisible() &&
                                 bWybWyswietlArch->geometry().right() < BevelGoraWyb->width());
    if (pWybZazn->isVisible()) pWybZazn->raise();
}

void TKosztorys::PrzeplywAkt() {
    TStanAkt s;
    s.Szerokosc = pFrame->width();
    s.Wysokosc = pFrame->height();
    s.UkladKompaktowy = UkladKompaktowy();
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    s.JestZrodlo = zrodlo != nullptr;
    s.ToOknoZrodlem = zrodlo == this;
    s.Zaznaczanie = Stan.ZaznaczanieDoKopii || Stan.WyborRusztowania;
    s.Rozmieszczone = UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone();
    // The scroll buttons take their place first: the right group ends at them. Without them
    // the row ends 46 pixels short of the frame's edge (754 at the smallest width), so a wider
    // window shows the buttons that fit.
    bAktTop->move(SzerokoscPaneli() - 1 - bAktTop->width(), 2);
    bAktBtm->move(SzerokoscPaneli() - 1 - bAktBtm->width(), 19);
    bAktTop->setVisible(grid->isVisible() && !gridHdr->isVisible());
    bAktBtm->setVisible(bAktTop->isVisible());
    const int R = bAktTop->isVisible() ? bAktTop->x() : std::max(754, s.Szerokosc - 46);
    const TWynikPrzeplywu wynik = Rozloz(pGoraAkt, UkladAkt(s), SzerokoscPaneli(), R, 3);
    // The options button keeps off the middle of the hint, which a narrow bar needs whole.
    const QRect tekst = hb->TextArea();
    bAktOpcje->setGeometry(tekst.right() - 60, 1, 56, hb->height() - 2);
    bAktOpcje->setVisible(tekst.width() >= 3 * bAktOpcje->width());
    pAktInfo->setVisible(s.JestZrodlo);
    if (s.JestZrodlo) UstawInfoZrodla(wynik, s.ToOknoZrodlem);
}

void TKosztorys::UstawInfoZrodla(const TWynikPrzeplywu& wynik, bool toOkno) {
    pAktInfo->setGeometry(wynik.KoniecA + 3, 3, std::max(0, wynik.M - wynik.KoniecA - 6), 34);
    lblAktInfo->setGeometry(2, 0, std::max(0, pAktInfo->width() - 4), 34);
    const bool waski = pAktInfo->width() < 201;
    const QString t =
        ToQLinie(toOkno ? (waski ? "PRAWY przycisk\r- zaznaczanie danych"
                                 : "PRAWY przycisk myszy\r- zaznaczanie danych do skopiowania/przeniesienia")
                        : (waski ? "PRAWY przycisk\r- wklejanie danych"
                                 : "PRAWY przycisk myszy\r- wklejanie zaznaczonych obok danych"));
    lblAktInfo->setText(t);
    // A strip too narrow even for the short text (the half-screen strip beside another
    // estimate) stays hidden rather than cut.
    int potrzeba = 0;
    for (const QString& linia : t.split(QLatin1Char('\n')))
        potrzeba = std::max(potrzeba, lblAktInfo->fontMetrics().horizontalAdvance(linia));
    pAktInfo->setVisible(potrzeba <= lblAktInfo->width());
    pAktInfo->raise();
}

// ---------------------------------------------------------------- trees

void TKosztorys::UstawDrzewa() {
    const int t = Tryb();
    const bool drzewa = TrybWyboru(t) && !(t == kTrybNazwy && JestWermat() && !WermatMgr->getWermat().BrakGrup());
    if (!drzewa) {
        kostree->hide();
        kostree0->hide();
        return;
    }
    kostree0->SetColor(0xE7FDFF);
    kostree0->ColorUnfocusedSelected = clYellow;
    kostree0->setVisible(t == kTrybWzorzec);
    kostree0->setEnabled(false);
    const TColor kolor = TrybZaznaczania(t) ? clWhite : t == kTrybWzorzec ? TColor(0xFFF0F0) : TColor(0xE7FDFF);
    kostree->SetColor(kolor);
    kostree->ColorUnfocusedSelected = t == kTrybNazwy ? clYellow : kolor;
    kostree->show();
    kostree->setEnabled(t != kTrybNazwy);
    kostree->SetWyswietlDaty(t == kTrybWybor && kostree->width() > 900 && cbKostreeDaty->isChecked());
    kostree->SetWyswietlIkonke(t == kTrybWybor && kostree->width() > 700);
}

// ---------------------------------------------------------------- looks

void TKosztorys::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    const bool aktywne = Active();
    // A transfer from this window completed: marking ends when the user comes back.
    if (aktywne && Stan.ZaznaczanieDoKopii && Stan.AnulujPoPrzerzucie)
        QTimer::singleShot(0, this, [this] {
            if (Stan.AnulujPoPrzerzucie) KoniecZaznaczania();
        });
    for (TPanelEx* p : {pCapMain, pCapSymbol, pCapTryb, pCapTryb2}) p->SetColor(pCaption->Color());
    pCapTypKoszt->SetColor(aktywne ? 0xB1EDFE : 0xC0C0C0);
    pCapMain->SetFontColor(aktywne ? clYellow : TColor(0xC0C0C0));
    pCapSymbol->SetFontColor(aktywne ? clYellow : TColor(0xC0C0C0));
    if (!aktywne || Blocked()) {
        pCapTryb->SetFontColor(0xC0C0C0);
        pCapTryb2->SetFontColor(0x808080);
        pCapTypKoszt->SetFontColor(0x808080);
        pAktInfo->SetColor(clWindow);
        pDrukujZaraz->SetColor(clGrayText);
        timerGridSel->stop();
        return;
    }
    pCapTryb->SetFontColor(clWhite);
    pCapTryb2->SetFontColor(0xC0C0C0);
    pCapTypKoszt->SetFontColor(clBlack);
    pAktInfo->SetColor(clYellow);
    pDrukujZaraz->SetColor(clRed);
    if (Tryb() >= 0) OdswiezStan();
}

void TKosztorys::ApplyColors() {
    gridHdr->update();
    grid->update();
}

void TKosztorys::SourceWindowChanged() {
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    if (zrodlo && zrodlo != this) pAktInfo->setProperty("tag", 1);
    if (Tryb() == kTrybAktualizacja && JestWermat()) {
        PokazTryb();
        UstawHintBar();
    }
}

void TKosztorys::GetHalfRect(QRect& rect) {
    TLurForm::GetHalfRect(rect);
    auto* partner = dynamic_cast<TKosztorys*>(DockPartner());
    if (!partner) return;
    // Two estimate windows side by side: the left one becomes the narrow strip for picking.
    if (DockSide() == kDockLewo) {
        if (partner->KopiaKonwersji) rect.setRight(rect.right() + 40);
        else rect.setRight(240 - 1);
    } else if (DockSide() == kDockPrawo) {
        if (KopiaKonwersji) rect.setLeft(rect.left() - 40);
        else rect.setLeft(240);
    }
}

void TKosztorys::FormResize() {
    TLurForm::FormResize();
    if (Tryb() < 0) return;
    // The mode's layout reads the client's new size: the frame takes it first.
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
    }
    PokazTryb();
}

}  // namespace lurax
