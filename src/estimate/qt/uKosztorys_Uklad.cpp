// The estimate window's layout: captions, which panels show in a mode, the flow of the top
// panels' buttons, the trees and the active look.
#include "estimate/qt/uKosztorys_Uklad.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Typ.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace lurax {

// Arranges the estimate window for its current mode. PokazTryb leads: it sets the title, decides
// which panels show, and then runs the layout of those that are visible. The decisions come from
// functions fed with a snapshot of the state (TytulTrybu, UkladWybor, UkladAkt, Przeplyw), and the
// code here applies their results to the widgets. The steps depend on their order, since later
// ones read positions and visibility set by earlier ones. WygladAktywny colours the window by its
// activity and then hands control to the mode machine's refresh.
bool TKosztorysUklad::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

int TKosztorysUklad::Tryb() const { return tryb_.Biezacy(); }

TKosztorysUklad::TKosztorysUklad(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci)
    : m_(m), forma_(m.Forma), okno_(okno), k_(m.K), tryb_(m.Tryb), c_(czesci), tryby_(czesci.tryby) {}

bool TKosztorysUklad::Kompaktowy() const { return m_.Kompaktowy(); }

// Adds the frame's own margins to those of its layout. With margins of 2 and 3 pixels on each
// side, a frame 800 wide leaves 800 - 5 - 5 = 790.
int TKosztorysUklad::SzerokoscPaneli() const {
    // The top panels lie inside the frame's margins; their buttons end at the panel's edge.
    QMargins m = forma_.pFrame->contentsMargins();
    if (const QLayout* l = forma_.pFrame->layout()) m += l->contentsMargins();
    return forma_.pFrame->width() - m.left() - m.right();
}

// ---------------------------------------------------------------- captions

void TKosztorysUklad::UstawTytul(const TTytul& t) {
    // Some states leave the title alone; then the captions and their geometry both stay as they
    // were.
    if (!t.Zmien) return;
    const bool rozliczanie = okno_.Rozliczanie();
    // A second view says so: two windows of one estimate side by side must be told apart.
    const bool duplikat = okno_.Menedzer() && okno_.Menedzer()->Glowny();
    const std::string s = (okno_.OknoSamouczka() ? "szkółka"_cp : k_.edSym->Text()) + (duplikat ? " Kopia" : "");
    // Extra room for " Kopia" after the symbol. b below is where the symbol starts, further right
    // for the longer word "Rozliczanie:".
    const int a = duplikat ? 50 : 0;
    const int b = rozliczanie ? 90 : 80;
    const int przyciski = forma_.pCaptionBtns->x();
    const int ikona = forma_.pCapIkona->width();
    const int wysokosc = forma_.pCapText->height();
    // A plain estimate wants 0 + 80 + 100 = 180 pixels, a second view of a settlement 50 + 90 +
    // 100 = 240. The strip gets less when the caption buttons leave less room, and not below zero.
    const int szer = std::max(0, std::min(a + b + 100, przyciski - ikona));
    k_.pCapMain->setGeometry(0, 0, szer, wysokosc);
    // When the strip is cut short, the symbol covers it from the left edge, over the main caption,
    // because the symbol tells windows apart.
    if (szer < a + b + 100) k_.pCapSymbol->setGeometry(0, 0, szer, wysokosc);
    else k_.pCapSymbol->setGeometry(b, 0, szer - b, wysokosc);
    k_.pCapMain->SetCaption(rozliczanie && t.Main == "Kosztorys:" ? "Rozliczanie:" : t.Main);
    k_.pCapTryb->SetCaption(t.Tryb);
    k_.pCapTryb2->SetCaption(t.Tryb2);
    if (t.ShowSymbol) {
        forma_.SetCaption((rozliczanie ? "Rozliczanie: " : "Kosztorys: ") + s);
        k_.pCapSymbol->SetCaption(s);
        k_.pCapSymbol->show();
    } else {
        // Reads back the caption set a few lines above, so pCapMain has to be filled first.
        forma_.SetCaption(k_.pCapMain->Caption());
        k_.pCapSymbol->hide();
    }
    // The estimate type shows only next to a symbol and in a frame at least 771 pixels wide.
    const bool typ = t.ShowSymbol && t.ShowKind && forma_.pFrame->width() > 770;
    if (typ && JestWermat()) {
        const TWermat2& k = okno_.Menedzer()->getWermat();
        k_.pCapTypKoszt->SetCaption(" Typ kosztorysu:  " +
                                    NazwaTypuKosztorysu(k.getTypKosztorysu(), rozliczanie, k.getTrybPrzedmiar()));
    }
    k_.pCapTypKoszt->setVisible(typ);
    const int lewaTryb = szer + 4;
    // The mode caption takes up to 230 pixels, less the 50 already given to a second view. The
    // value may go negative in a narrow window, so it is clamped for the geometry, while the test
    // for more than 120 hides the caption.
    const int wTryb = std::min(230 - a, przyciski - ikona - lewaTryb);
    k_.pCapTryb->setGeometry(lewaTryb, 0, std::max(0, wTryb), wysokosc);
    k_.pCapTryb->setVisible(wTryb > 120);
    const int lewa2 = lewaTryb + std::max(0, wTryb);
    const int w2 = przyciski - ikona - lewa2 - 10;
    k_.pCapTryb2->setGeometry(lewa2, 0, std::max(0, w2), wysokosc);
    // The second caption and the estimate type compete for the same space, and the type wins.
    k_.pCapTryb2->setVisible(w2 > 120 && !typ);
    // Uklad receives the text width plus 16 and returns the width including the key button, or the
    // same width if the type dialog is unavailable. With a caption 24 high, the button adds 24 + 2
    // = 26.
    const int wTyp =
        c_.typ.Uklad(QFontMetrics(k_.pCapTypKoszt->font()).horizontalAdvance(ToQ(k_.pCapTypKoszt->Caption())) + 16);
    // Aligned to the right, 4 pixels before the caption buttons, but not further left than the end
    // of the mode caption.
    k_.pCapTypKoszt->setGeometry(std::max(lewa2, przyciski - ikona - wTyp - 4), 0, wTyp, wysokosc);
}

// Collects what TytulTrybu needs. JestWermat() stands first in each test so that getWermat() is
// not reached without an estimate.
TStanTytulu TKosztorysUklad::StanTytulu() const {
    TStanTytulu s;
    s.Tryb = Tryb();
    s.Rozliczanie = okno_.Rozliczanie();
    s.ImportATH = m_.CzekaATH();
    s.Nowy = JestWermat() && okno_.Menedzer()->JestNowy();
    s.TrybPrzegladania = JestWermat() && okno_.Menedzer()->getWermat().TrybPrzegladania();
    s.WyborRusztowania = okno_.Zaznaczanie().WyborRusztowania;
    s.ZaznaczanieDoKopii = okno_.Zaznaczanie().ZaznaczanieDoKopii;
    s.DomenaILogin = (UslugiKosztorysu().DomenaILogin ? UslugiKosztorysu().DomenaILogin() : std::string());
    return s;
}

// ---------------------------------------------------------------- PokazTryb

void TKosztorysUklad::PokazTryb() {
    // Updating without an estimate has nothing to lay out; the mode machine's refresh leaves that
    // state by itself.
    if (Tryb() == kTrybAktualizacja && !JestWermat()) return;
    forma_.LockUpdate(true);
    // Releases the lock on every return and on an exception, so the window cannot stay frozen.
    auto odblokuj = qScopeGuard([this] { forma_.LockUpdate(false); });
    UstawTytul(TytulTrybu(StanTytulu()));
    const int t = Tryb();
    THintBar* hb = forma_.hb;
    QWidget* ramka = forma_.pFrame;
    // Visibility is set for all the panels first, because the flows below run only for visible
    // ones. In Qt isVisible() is also false while a parent is hidden, so a window not yet shown
    // skips the flows.
    k_.pGoraWyb->setVisible(TrybWyboru(t));
    k_.pGoraAkt->setVisible(t >= kTrybOtwieranie && t <= kTrybAktualizacja);
    k_.pGoraWyd->setVisible(t == kTrybWydruki);
    k_.pSymbol->setVisible(t >= kTrybNowy && t <= kTrybNazwy);
    k_.pGrid->setVisible(TrybWyboru(t) || (t >= kTrybOtwieranie && t <= kTrybAktualizacja));
    k_.pWydruki->setVisible(t == kTrybWydruki);
    if (k_.pSymbol->isVisible()) UkladSymbolu();
    // Must come before UkladSiatki, which places the date checkbox by this panel's bevel and
    // height.
    if (k_.pGoraWyb->isVisible()) PrzeplywWybor();
    // Must come before PrzeplywAkt, which shows the scroll buttons according to the visibility of
    // the grid and its header.
    if (k_.pGrid->isVisible()) UkladSiatki();
    else k_.cbKostreeDaty->hide();  // it lives on the frame, not on the hidden grid panel
    if (k_.pGoraAkt->isVisible()) PrzeplywAkt();
    // The bottom panel needs a frame of at least 761 by 501, an estimate that is not in przedmiar
    // mode, and no marking for copying in progress.
    k_.pDolnyKos->setVisible(t == kTrybAktualizacja && !okno_.Zaznaczanie().ZaznaczanieDoKopii &&
                             ramka->height() >= 501 && ramka->width() >= 761 && JestWermat() &&
                             !okno_.Menedzer()->getWermat().getTrybPrzedmiar());
    k_.pKosTreeNazwa->hide();
    // PrzeplywAkt decides on this button when its panel shows. It sits on the hint bar and would
    // otherwise remain there in other modes.
    if (!k_.pGoraAkt->isVisible()) k_.bAktOpcje->hide();
    // The progress strip leaves room for the print-at-once box after it, which stays clear of
    // the bar's buttons (mode 32).
    const int pasek = std::max(
        0, hb->width() - 3 * hb->BtnWidth() - 18 - (t == kTrybAktualizacja ? k_.pDrukujZaraz->width() + 5 : 0));
    // With a bar 800 wide, buttons of 100 and a print box of 80, updating gives a strip of 800 -
    // 300 - 18 - 85 = 397, so the box starts at 100 + 4 + 397 + 5 = 506.
    int zaraz = hb->BtnWidth() + 4 + pasek + 5;
    // isVisibleTo() looks only as far as the bar, so the answer is right even while the window is
    // hidden. The box then ends at least 4 pixels before the options button.
    if (k_.bAktOpcje->isVisibleTo(hb)) zaraz = std::min(zaraz, k_.bAktOpcje->x() - k_.pDrukujZaraz->width() - 4);
    k_.pDrukujZaraz->move(zaraz, (hb->height() - k_.pDrukujZaraz->height()) / 2);
    // The aligned panels keep the heights the flows gave them only after a new layout pass.
    for (QWidget* w : {ramka, static_cast<QWidget*>(k_.pGrid)})
        if (QLayout* l = w->layout()) {
            l->invalidate();
            l->activate();
        }
    // Placed after the layout pass, when the bottom panel has its new width.
    k_.bAktTES->move(k_.pDolnyKos->width() - k_.bAktTES->width() - 4, 0);
}

void TKosztorysUklad::UkladSymbolu() {
    const int w = forma_.pFrame->width();
    const bool waski = w < 351;
    const bool importATH = m_.CzekaATH();
    TLurEdit* edSym = k_.edSym;
    // One row of 45 pixels is enough for names, and for a new estimate in a frame up to 350 wide;
    // otherwise the panel is 90 high. At 351 pixels a new estimate gets the full height.
    k_.pSymbol->resize(k_.pSymbol->width(), Tryb() == kTrybNazwy || (Tryb() == kTrybNowy && waski) ? 45 : 90);
    edSym->move(waski ? 82 : 202, edSym->y());
    edSym->setEnabled(Tryb() == kTrybNowy || Tryb() == kTrybWzorzec);
    k_.pbSymInfo->setVisible(Tryb() == kTrybNowy && w > 350 && !importATH);
    k_.pWzorzec->setVisible(Tryb() == kTrybWzorzec);
    // Templates are offered only in a frame of 701 pixels or more, with estimates in the tree and
    // no import waiting.
    const bool wzorzec = Tryb() == kTrybNowy && w >= 701 && !k_.kostree->IsEmpty() && !importATH;
    k_.cbWzorzec->setVisible(wzorzec);
    // The checkbox can be visible yet disabled: it needs the template window's class to be
    // registered.
    k_.cbWzorzec->setEnabled(WindowFactory().Jest("TKosztWzorzec"));
    k_.pImportATH->setVisible(Tryb() == kTrybNowy && importATH);
    // Right of the symbol edit, as wide as the window leaves it.
    const int x = edSym->x() + edSym->width() + 16;
    // Uses the height given to pSymbol above. With x at 318, a frame of 700 gives 382 pixels and a
    // frame of 900 stops at the limit of 420.
    k_.pImportATH->setGeometry(x, 0, std::max(0, std::min(420, w - x)), k_.pSymbol->height());
    for (QLabel* l : k_.pImportATH->findChildren<QLabel*>())
        l->resize(std::max(0, k_.pImportATH->width() - 20), l->height());
    QListWidget* lista = k_.lbWzorzecLista;
    // The list appears once it holds a template, and the label switches with it from an
    // instruction to a heading.
    const bool widoczna = Tryb() == kTrybWzorzec && lista->count() > 0;
    lista->setVisible(widoczna);
    if (widoczna) lista->move(k_.pWzorzec->x() + 209, k_.pSymbol->y() + 50);
    k_.lblWzorzecInfo->setText(
        ToQ(widoczna ? "Lista wybranych kosztorysów :"_cpv : "Wybierz kosztorysy wzorcowe..."_cpv));
}

void TKosztorysUklad::UkladSiatki() {
    // The trees come first, because showing the date checkbox depends on the tree's width.
    UstawDrzewa();
    const int t = Tryb();
    QCheckBox* daty = k_.cbKostreeDaty;
    daty->setVisible(t == kTrybWybor && k_.kostree->width() > 800);
    if (daty->isVisible()) {
        daty->adjustSize();
        daty->move(k_.BevelGoraWyb->geometry().right() - 90, k_.pGoraWyb->y() + k_.pGoraWyb->height() - 18);
        // The checkbox is a child of the frame, so it has to be lifted above the panel it is drawn
        // over.
        daty->raise();
    }
    // A new estimate counts as having rows only from its second group on, so with a single group
    // the header stays hidden. An existing one counts at once.
    const bool wiersze = JestWermat() && (!m_.NowyWTymOknie || okno_.Menedzer()->getWermat().Grupy().GetCount() > 1);
    k_.gridHdr->setVisible(t >= kTrybOtwieranie && t <= kTrybAktualizacja && forma_.pFrame->height() >= 501 &&
                           !Kompaktowy() && wiersze);
    // In names mode the grid shows only for an estimate with groups. UstawDrzewa hides the trees
    // on the same condition, so exactly one of the two fills the panel.
    k_.grid->setVisible((t >= kTrybOtwieranie && t <= kTrybAktualizacja) ||
                        (t == kTrybNazwy && JestWermat() && !okno_.Menedzer()->getWermat().BrakGrup()));
    // Modes left out here, such as opening and names, show the panel without accepting input.
    // UstawFokus relies on this when it asks whether the grid is enabled.
    k_.pGrid->setEnabled(t == kTrybWybor || TrybZaznaczania(t) || t == kTrybNowy || t == kTrybWzorzec ||
                         t == kTrybAktualizacja);
    c_.naglowek.UkladZakladek();
}

// ---------------------------------------------------------------- flows

namespace {

// Lists only the controls that the flow treats in a special way; a name missing from the map is
// handled as an ordinary button.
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

// Computes a flow for one panel and applies it. Przeplyw works on names and widths alone; the
// widgets are found again through k_.Kontrolki, so a name in the lists has to match its key there.
TWynikPrzeplywu TKosztorysUklad::Rozloz(QWidget* panel, const TListy& listy, int szerokosc, int R, int G) {
    // Built on the first call and kept, since the kinds do not depend on the window.
    static const std::map<std::string, TRodzajKontrolki> rodzaje = Rodzaje();
    std::map<std::string, int> szer;
    for (const auto& [n, w] : k_.Kontrolki) szer[n] = w->width();
    const TWynikPrzeplywu wynik = Przeplyw(listy, szer, rodzaje, szerokosc, R, G);
    for (const auto& [n, w] : k_.Kontrolki) {
        // Controls of other panels are skipped, as are the five whose places the flow methods set
        // themselves; without the exception they would be hidden below for having no place.
        if (w->parentWidget() != panel || n == "bWybWyswietlArch" || n == "bWybTop" || n == "bWybBtm" ||
            n == "bAktTop" || n == "bAktBtm")
            continue;
        const auto it = wynik.Miejsca.find(n);
        // No place in the result means the mode does not use the control, so one left over from an
        // earlier mode is hidden.
        if (it == wynik.Miejsca.end()) {
            w->hide();
            continue;
        }
        const TMiejsce& m = it->second;
        const auto r = rodzaje.find(n);
        // Labels and separators take their size from the flow: a separator is 2 pixels wide, a
        // label at least 10. Buttons keep their size, are only moved, and may be hidden when they
        // do not fit.
        const bool etykieta = r != rodzaje.end() && r->second != TRodzajKontrolki::Ukryty;
        if (etykieta)
            w->setGeometry(m.Lewa, r->second == TRodzajKontrolki::Bevel ? 2 : 1,
                           r->second == TRodzajKontrolki::Bevel ? 2 : std::max(m.Szerokosc, 10), w->height());
        else w->move(m.Lewa, m.Gora);
        w->setVisible(etykieta ? true : m.Widoczny);
    }
    // Only the height follows the flow. PokazTryb activates the layouts afterwards so that the
    // neighbouring panels make room.
    panel->resize(panel->width(), wynik.Wysokosc);
    return wynik;
}

void TKosztorysUklad::PrzeplywWybor() {
    const int w = forma_.pFrame->width();
    TLurBtn* top = k_.bWybTop;
    TLurBtn* btm = k_.bWybBtm;
    // The arrows are placed first, as the bevel and the flow's right limit are measured from them.
    // With 790 pixels and a button 20 wide, x is 769.
    btm->move(SzerokoscPaneli() - 1 - btm->width(), 19);
    top->move(SzerokoscPaneli() - 1 - top->width(), 2);
    k_.BevelGoraWyb->setGeometry(0, 0, top->x(), k_.pGoraWyb->height());
    const bool strzalki = true;
    top->setVisible(strzalki);
    btm->setVisible(strzalki);
    TStanWyboru s{Tryb(), w, okno_.Rozliczanie(), m_.WyborDlaWki};
    // The right group ends at the arrows but not beyond 675, so a wide window does not pull it
    // away from the rest.
    const int R = std::min(top->x(), 675);
    const TWynikPrzeplywu wynik = Rozloz(k_.pGoraWyb, UkladWybor(s), k_.BevelGoraWyb->width(), R, 5);
    const bool zazn = TrybZaznaczania(Tryb());
    k_.pWybArch->setVisible(Tryb() == kTrybArchiwum);
    // The archive choice widens the strip when its captions need more than the usual width.
    const int szerZazn = k_.pWybArch->isVisible() ? std::max(403, 250 + k_.pWybArch->width() + 4) : 243;
    // The strip starts where the left group ends. Outside the archive mode it is 243 wide; in it,
    // an archive panel of 160 needs 250 + 160 + 4 = 414, while one of 100 keeps the usual 403.
    k_.pWybZazn->setGeometry(wynik.KoniecA, 1, szerZazn, 36);
    k_.pWybArch->move(250, 1);
    // The strip shows only if it ends before the right group. With KoniecA at 300 and M at 560,
    // the 243-wide strip ends at 543 and fits, and a 403-wide one does not.
    k_.pWybZazn->setVisible(zazn && wynik.KoniecA + szerZazn < wynik.M);
    TLurBtn* arch = k_.bWybWyswietlArch;
    arch->move(wynik.KoniecA + szerZazn + 12, 7);
    // This button follows the strip and shows only with it, and only if its right edge stays
    // inside the bevel.
    arch->setVisible(k_.pWybArch->isVisible() && k_.pWybZazn->isVisible() &&
                     arch->geometry().right() < k_.BevelGoraWyb->width());
    if (k_.pWybZazn->isVisible()) k_.pWybZazn->raise();
}

void TKosztorysUklad::PrzeplywAkt() {
    TStanAkt s;
    s.Szerokosc = forma_.pFrame->width();
    s.Wysokosc = forma_.pFrame->height();
    s.UkladKompaktowy = Kompaktowy();
    // The copy source belongs to the host and may be this window, another one or none. The three
    // cases choose different buttons and a different hint in pAktInfo.
    TLurForm* zrodlo = forma_.Host() ? forma_.Host()->ZrodloKopii() : nullptr;
    s.JestZrodlo = zrodlo != nullptr;
    s.ToOknoZrodlem = zrodlo == &forma_;
    s.Zaznaczanie = okno_.Zaznaczanie().ZaznaczanieDoKopii || okno_.Zaznaczanie().WyborRusztowania;
    s.Rozmieszczone = (UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone());
    // The scroll buttons take their place first: the right group ends at them. Without them
    // the row ends 46 pixels short of the frame's edge (754 at the smallest width), so a wider
    // window shows the buttons that fit.
    TLurBtn* top = k_.bAktTop;
    TLurBtn* btm = k_.bAktBtm;
    top->move(SzerokoscPaneli() - 1 - top->width(), 2);
    btm->move(SzerokoscPaneli() - 1 - btm->width(), 19);
    // The scroll buttons stand in for the header: they appear when the grid shows without it.
    top->setVisible(k_.grid->isVisible() && !k_.gridHdr->isVisible());
    btm->setVisible(top->isVisible());
    // Without the scroll buttons, a frame of 900 gives 900 - 46 = 854, and one of 790 stays at the
    // minimum of 754.
    const int R = top->isVisible() ? top->x() : std::max(754, s.Szerokosc - 46);
    const TWynikPrzeplywu wynik = Rozloz(k_.pGoraAkt, UkladAkt(s), SzerokoscPaneli(), R, 3);
    // The options button keeps off the middle of the hint, which a narrow bar needs whole.
    const QRect tekst = forma_.hb->TextArea();
    k_.bAktOpcje->setGeometry(tekst.right() - 60, 1, 56, forma_.hb->height() - 2);
    // The button is 56 wide, so the text area must have at least 168 pixels for it to appear.
    k_.bAktOpcje->setVisible(tekst.width() >= 3 * k_.bAktOpcje->width());
    k_.pAktInfo->setVisible(s.JestZrodlo);
    // Called after the line that shows the panel, because it may hide it again when the text does
    // not fit.
    if (s.JestZrodlo) UstawInfoZrodla(wynik, s.ToOknoZrodlem);
}

void TKosztorysUklad::UstawInfoZrodla(const TWynikPrzeplywu& wynik, bool toOkno) {
    TPanelEx* info = k_.pAktInfo;
    QLabel* etykieta = k_.lblAktInfo;
    // Fills the gap between the left and right button groups with 3 pixels to spare on each side.
    // From 400 to 610 the panel starts at 403 and is 204 wide, its label 200.
    info->setGeometry(wynik.KoniecA + 3, 3, std::max(0, wynik.M - wynik.KoniecA - 6), 34);
    etykieta->setGeometry(2, 0, std::max(0, info->width() - 4), 34);
    // Below 201 pixels the short wording is used; the final width check is made on whichever
    // wording was chosen.
    const bool waski = info->width() < 201;
    const QString t =
        ToQLinie(toOkno ? (waski ? "PRAWY przycisk\r- zaznaczanie danych"
                                 : "PRAWY przycisk myszy\r- zaznaczanie danych do skopiowania/przeniesienia")
                        : (waski ? "PRAWY przycisk\r- wklejanie danych"
                                 : "PRAWY przycisk myszy\r- wklejanie zaznaczonych obok danych"));
    etykieta->setText(t);
    // A strip too narrow even for the short text (the half-screen strip beside another
    // estimate) stays hidden rather than cut.
    int potrzeba = 0;
    for (const QString& linia : t.split(QLatin1Char('\n')))
        potrzeba = std::max(potrzeba, etykieta->fontMetrics().horizontalAdvance(linia));
    // The widest line decides, since the text has two lines and the label does not grow.
    info->setVisible(potrzeba <= etykieta->width());
    info->raise();
}

// ---------------------------------------------------------------- trees

void TKosztorysUklad::UstawDrzewa() {
    const int t = Tryb();
    TKosTree* kostree = k_.kostree;
    TKosTree* kostree0 = k_.kostree0;
    // Names mode shows the tree only while the estimate has no groups; with groups the grid takes
    // its place.
    const bool drzewa =
        TrybWyboru(t) && !(t == kTrybNazwy && JestWermat() && !okno_.Menedzer()->getWermat().BrakGrup());
    if (!drzewa) {
        kostree->hide();
        kostree0->hide();
        return;
    }
    kostree0->SetColor(0xE7FDFF);
    kostree0->ColorUnfocusedSelected = clYellow;
    kostree0->setVisible(t == kTrybWzorzec);
    // The second tree only displays the new estimate's place, so it takes no input in any mode.
    kostree0->setEnabled(false);
    const TColor kolor = TrybZaznaczania(t) ? clWhite : t == kTrybWzorzec ? TColor(0xFFF0F0) : TColor(0xE7FDFF);
    kostree->SetColor(kolor);
    // Using the background colour makes the selection disappear when the tree loses the focus. In
    // names mode the tree is disabled, so its selection is kept visible in yellow.
    kostree->ColorUnfocusedSelected = t == kTrybNazwy ? clYellow : kolor;
    kostree->show();
    kostree->setEnabled(t != kTrybNazwy);
    // The dates need more than 900 pixels, while their checkbox appears above 800, so at 850 the
    // box shows without the dates.
    kostree->SetWyswietlDaty(t == kTrybWybor && kostree->width() > 900 && k_.cbKostreeDaty->isChecked());
    kostree->SetWyswietlIkonke(t == kTrybWybor && kostree->width() > 700);
}

// ---------------------------------------------------------------- looks

void TKosztorysUklad::WygladAktywny() {
    // Colours the captions and the information panels for an active or inactive window. An
    // inactive or blocked one ends early, without a refresh of the mode.
    const bool aktywne = forma_.Active();
    TStanZaznaczania& stan = okno_.Zaznaczanie();
    // A transfer from this window completed: marking ends when the user comes back.
    if (aktywne && stan.ZaznaczanieDoKopii && stan.AnulujPoPrzerzucie)
        QTimer::singleShot(0, &forma_, [this] {
            // Asked again when the timer fires, because the marking may have ended in the meantime
            // and Esc would then act on the estimate itself.
            if (m_.Stan.AnulujPoPrzerzucie && m_.Stan.ZaznaczanieDoKopii) m_.Anuluj();
        });
    for (TPanelEx* p : {k_.pCapMain, k_.pCapSymbol, k_.pCapTryb, k_.pCapTryb2}) p->SetColor(forma_.pCaption->Color());
    k_.pCapTypKoszt->SetColor(aktywne ? 0xB1EDFE : 0xC0C0C0);
    k_.pCapMain->SetFontColor(aktywne ? clYellow : TColor(0xC0C0C0));
    k_.pCapSymbol->SetFontColor(aktywne ? clYellow : TColor(0xC0C0C0));
    if (!aktywne || forma_.Blocked()) {
        k_.pCapTryb->SetFontColor(0xC0C0C0);
        k_.pCapTryb2->SetFontColor(0x808080);
        k_.pCapTypKoszt->SetFontColor(0x808080);
        k_.pAktInfo->SetColor(clWindow);
        k_.pDrukujZaraz->SetColor(clGrayText);
        // Stopped while the window is inactive or blocked. The refresh at the end of this method
        // starts it again if the mode is updating.
        k_.timerGridSel->stop();
        return;
    }
    k_.pCapTryb->SetFontColor(clWhite);
    k_.pCapTryb2->SetFontColor(0xC0C0C0);
    k_.pCapTypKoszt->SetFontColor(clBlack);
    k_.pAktInfo->SetColor(clYellow);
    k_.pDrukujZaraz->SetColor(clRed);
    // Skipped for a negative mode; otherwise coming back to the window also carries out a planned
    // mode or close.
    if (Tryb() >= 0) tryby_.OdswiezStan();
}

void TKosztorysUklad::Przerysuj() {
    k_.gridHdr->update();
    k_.grid->InvalidateGrid();
}

// Brings the window in line with a new copy source. Only updating with an estimate shows anything
// that depends on it, so other modes are left alone.
void TKosztorysUklad::ZrodloZmienione() {
    TLurForm* zrodlo = forma_.Host() ? forma_.Host()->ZrodloKopii() : nullptr;
    if (zrodlo && zrodlo != &forma_) k_.pAktInfo->setProperty("tag", 1);
    if (Tryb() == kTrybAktualizacja && JestWermat()) {
        // A full layout is needed because the source changes the set of buttons and with it the
        // panel's height. The hint bar follows, as its texts also depend on whether another window
        // is the source.
        PokazTryb();
        tryby_.UstawHintBar();
    }
}

}  // namespace lurax
