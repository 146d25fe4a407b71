/*
 * Keeps a copied set of printout pages in its own child window and hands them to the print window
 * on request. FormCreate builds the top strip and the viewer, and Ustaw must come after it, since
 * it copies the pages into that viewer and places the window by its number. The estimate window is
 * held through a QPointer, so the later calls to it, on closing and on F11, are skipped once it is
 * gone.
 */
#include "print/qt/estimate/uKosztWydruk.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/WydrukiDrukuj.h"
#include "print/qt/EmfViewer.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QLabel>

#include <algorithm>
#include <cstdio>

namespace lurax {

// The step repeats every five numbers, so windows 1 and 6 coincide. In a 1200 by 800 area with a
// minimum of 300 by 350, number 3 has step 2 and goes to 410, 90 with size 790 by 710. In an area
// 400 wide, number 1 would start at 133 but is held at 100 to keep its 300 pixels; in an area
// narrower than the minimum the outer max keeps x at 0.
QRect PolozenieOknaWydruku(int numer, int szerokosc, int wysokosc, int minSzer, int minWys) {
    const int krok = (numer - 1) % 5;
    int x = szerokosc / 3 + krok * 5, y = krok * 20 + 50;
    x = std::max(0, std::min(x, szerokosc - minSzer));
    y = std::max(0, std::min(y, wysokosc - minWys));
    return {x, y, szerokosc - x, wysokosc - y};
}

TKosztWydruk::~TKosztWydruk() {
    if (viewer) viewer->UsunStrony();
    // A null QPointer gives a null cast, so the notice goes out only while the estimate window
    // exists.
    if (auto* k = dynamic_cast<IKosztorysWydruki*>(kosztorys_.data())) k->OknoWydrukuZamkniete(this);
}

void TKosztWydruk::FormCreate() {
    SetMinWidth(300);
    SetMinHeight(350);
    SetMaxWidth(0);
    SetMaxHeight(0);
    SetBorderIcons(biMaximize | biHelp);
    SetTileable(true);
    hb->SetTextAccept("Drukuj");
    hb->SetBtnWidth(90);
    hb->SetHelpButton(false);
    hb->SetTextCenter("lewy klik - powiększa    prawy - pomniejsza"_cp);
    pTop = new TPanelEx(pFrame);
    pTop->resize(pTop->width(), 30);
    SetAlign(pTop, alTop);
    btnDoKoszt = new TLurBtn(pTop);
    btnDoKoszt->SetTyp(sbF11);
    btnDoKoszt->SetOpis("Przełącz do kosztorysu"_cp);
    btnDoKoszt->setGeometry(3, 2, 170, 26);
    btnDoKoszt->OnClick = [this](QObject*) { DoKosztorysu(); };
    lblZmieniony = new QLabel(ToQ("Kosztorys zmodyfikowany - wydruk jest nieaktualny !"), pTop);
    lblZmieniony->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblZmieniony->setGeometry(182, 7, 400, 16);
    lblZmieniony->hide();
    pViewer = new TPanelEx(pFrame);
    pViewer->SetBevelOuter(bvNone);
    SetAlign(pViewer, alClient);
    viewer = new TEmfViewer(pViewer);
    viewer->SetZoomLevel(TEmfZoomLevel::zoomPageH);
    viewer->SetMarg(1, 5);
    viewer->SetMarg(2, 5);
    viewer->SetMarg(3, 5);
    viewer->SetMarg(4, 10);
    SetAlign(viewer, alClient);
    CenterWindow(0, 0);
}

void TKosztWydruk::Ustaw(TLurForm* kosztorys, int numer) {
    auto* k = dynamic_cast<IKosztorysWydruki*>(kosztorys);
    if (!k || !k->PodgladWydrukow()) throw Exception("TKosztWydruk - brak kosztorysu");
    kosztorys_ = kosztorys;
    numer_ = numer;
    std::string tytul = kosztorys->Caption() + " - Wydruk";
    if (numer > 1) {
        char bufor[24];
        std::snprintf(bufor, sizeof bufor, " (%d)", numer);
        tytul += bufor;
    }
    SetCaption(tytul);
    viewer->Kopiuj(*k->PodgladWydrukow(), true);
    const QRect obszar = ClientArea();
    // The place is reckoned from a zero corner, then shifted to where the client area starts.
    SetBounds(PolozenieOknaWydruku(numer, obszar.width(), obszar.height(), MinWidth(), MinHeight())
                  .translated(obszar.topLeft()));
    KeepInClient();
}

void TKosztWydruk::OznaczNieaktualny() { lblZmieniony->show(); }

void TKosztWydruk::hbAccept(QObject*) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TWydrukiDrukuj");
    if (!klasa) return;
    TZadanieDruku d;
    d.Tytul = Caption();
    for (int i = 0; i < viewer->IloscStron(); ++i) d.Strony.push_back(viewer->Strona(i));
    d.PageNr = viewer->PageNr();
    // The order here is left, top, right, bottom, unlike SetMarg, which numbers them left, right,
    // top, bottom from 1 to 4.
    d.Marginesy = {viewer->MargLeft(), viewer->MargTop(), viewer->MargRight(), viewer->MargBottom()};
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    klasa->Utworz(z);
}

void TKosztWydruk::DoKosztorysu() {
    if (kosztorys_ && Host()) Host()->ActivateChild(kosztorys_);
}

void TKosztWydruk::FormKeyDown(int& key, TShiftState shift) {
    if (key == Qt::Key_F11 && shift == 0) {
        key = 0;
        DoKosztorysu();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztWydruk::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (Active() && viewer) viewer->setFocus();
}

}  // namespace lurax
