// The page editor's insert panel: its buttons (one per kind, "at most one" kinds disabled
// while on the page), the row list under the price levels, values and signatures buttons,
// and placing new blocks where the page is clicked.
#include "print/qt/editor/uEdytorStrony.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "print/Szablony_Types.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace lurax {

namespace {

constexpr int kSzerokoscPanelu = 224;
constexpr int kWysokoscPrzycisku = 24;

bool MaListe(int rodzaj) { return rodzaj == kBlokPoziomy || rodzaj == kBlokWartosci || rodzaj == kBlokPodpis; }

// The kinds whose buttons keep "Wstaw blok" useful.
bool Danych(int rodzaj) { return rodzaj != kBlokStempel && rodzaj != kBlokMiejsce; }

}  // namespace

void TEdytorStrony::BudujPanelWstawiania() {
    pPola = new TPanelEx(Panel3);
    pPola->setObjectName("pPola");
    pPola->resize(kSzerokoscPanelu, 400);
    pPola->hide();
    fPrzewijanie = new QScrollArea(pPola);
    fPrzewijanie->setFrameShape(QFrame::NoFrame);
    fPrzewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fPrzewijanie->setWidgetResizable(false);
    fStos = new QWidget;
    fPrzewijanie->setWidget(fStos);
    for (const TRodzajWstawiany& r : RodzajeWstawiane()) {
        auto* b = new TLurBtn(fStos);
        b->setObjectName(QString::fromLatin1(r.Nazwa.data(), static_cast<int>(r.Nazwa.size())));
        b->SetMargines(4);
        b->SetOpis(std::string(r.Opis));
        if (!r.Podpowiedz.empty()) b->setToolTip(ToQ(r.Podpowiedz));
        b->resize(kSzerokoscPanelu - 12, kWysokoscPrzycisku);
        const int rodzaj = r.Rodzaj;
        b->OnClick = [this, rodzaj](QObject*) { PrzyciskWstawiania(rodzaj); };
        PrzyciskiWstawiania.push_back(b);
    }
    cblZakres = new QListWidget(fStos);
    cblZakres->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cblZakres->setObjectName("cblZakres");
    cblZakres->setFont(VclFont("MS Sans Serif", 11));
    cblZakres->hide();
    QObject::connect(cblZakres, &QListWidget::itemChanged, this, [this] {
        const int rodzaj = RodzajWcisniety();
        if (rodzaj == kBlokPoziomy) {
            fMaskaPoziomow = MaskaZListyPoziomow(cblZakres);
            if (recBlok* b = fBloki->BlokRodzaju(kBlokPoziomy)) b->WierszeBloku = fMaskaPoziomow;
        } else if (rodzaj == kBlokWartosci) {
            fMaskaWartosci = MaskaZListyWartosci(cblZakres);
            if (recBlok* b = fBloki->BlokRodzaju(kBlokWartosci)) b->WartosciBloku = fMaskaWartosci;
        }
    });
    lblWstaw = new QLabel(
        ToQLinie("Wybierz rodzaj bloku (wyżej), a następnie\r\nkliknij po prawej w wybrane miejsce strony"_cp), pPola);
    lblWstaw->setFont(VclFont("MS Sans Serif", 10));
    lblWstaw->resize(kSzerokoscPanelu - 8, 32);
    btnZamknij = new TLurBtn(pPola);
    btnZamknij->setObjectName("btnZamknij");
    btnZamknij->SetMargines(-2);
    btnZamknij->SetOpis("&Zamknij");
    btnZamknij->setToolTip(ToQ("Powrót do edycji (rezygnacja ze wstawiania bloku)"_cp));
    btnZamknij->resize(90, kWysokoscPrzycisku);
    btnZamknij->OnClick = [this](QObject*) { ZamknijWstawianie(); };
}

TLurBtn* TEdytorStrony::PrzyciskRodzaju(int rodzaj) const {
    const auto& r = RodzajeWstawiane();
    for (std::size_t i = 0; i < r.size() && i < PrzyciskiWstawiania.size(); ++i)
        if (r[i].Rodzaj == rodzaj) return PrzyciskiWstawiania[i];
    return nullptr;
}

int TEdytorStrony::RodzajWcisniety() const {
    const auto& r = RodzajeWstawiane();
    for (std::size_t i = 0; i < PrzyciskiWstawiania.size(); ++i)
        if (PrzyciskiWstawiania[i]->Down()) return r[i].Rodzaj;
    return -1;
}

// The visible buttons one under another from y 8, the row list right under the pressed one.
// What does not fit above the note at the bottom scrolls.
void TEdytorStrony::UlozPrzyciskiWstawiania(int zLista) {
    const auto& rodzaje = RodzajeWstawiane();
    const bool lista = zLista >= 0 && cblZakres->count() > 0;
    const int wysokoscListy = lista ? cblZakres->count() * cblZakres->sizeHintForRow(0) + 3 : 0;
    int wysokosc = 8 + wysokoscListy + 4;
    for (std::size_t i = 0; i < PrzyciskiWstawiania.size(); ++i) {
        const bool widoczny = !rodzaje[i].Projektant || Projektant();
        PrzyciskiWstawiania[i]->setVisible(widoczny);
        if (widoczny) wysokosc += PrzyciskiWstawiania[i]->height();
    }
    const QRect obszar(0, 0, pPola->width(), std::max(0, pPola->height() - 76));
    fPrzewijanie->setGeometry(obszar);
    const int pasek = wysokosc > obszar.height() ? fPrzewijanie->verticalScrollBar()->sizeHint().width() : 0;
    fStos->resize(obszar.width() - pasek, wysokosc);
    int y = 8;
    for (std::size_t i = 0; i < PrzyciskiWstawiania.size(); ++i) {
        TLurBtn* b = PrzyciskiWstawiania[i];
        if (!b->isVisibleTo(pPola)) continue;
        b->setGeometry(6, y, fStos->width() - 12, b->height());
        y += b->height();
        if (lista && rodzaje[i].Rodzaj == zLista) {
            cblZakres->setGeometry(6, y, b->width(), wysokoscListy);
            y += wysokoscListy;
        }
    }
    lblWstaw->move(6, pPola->height() - 70);
    btnZamknij->move(pPola->width() - 5 - btnZamknij->width(), pPola->height() - 30);
}

void TEdytorStrony::Wstaw() {
    if (!btnWstaw->isEnabled()) return;
    cblZakres->hide();
    pPola->setGeometry(0, 0, kSzerokoscPanelu, Panel3->height());
    pPola->show();
    pPola->raise();
    pTlo->move(pPola->width(), pTlo->y());
    WlaczPrzyciski();
    UlozPrzyciskiWstawiania(-1);
    UstawKontrolki();
}

void TEdytorStrony::ZamknijWstawianie() {
    cblZakres->hide();
    pPola->hide();
    pTlo->move(0, pTlo->y());
    for (TLurBtn* b : PrzyciskiWstawiania) b->SetDown(false);
    UstawKontrolki();
}

void TEdytorStrony::PrzyciskWstawiania(int rodzaj) {
    TLurBtn* przycisk = PrzyciskRodzaju(rodzaj);
    if (!przycisk) return;
    for (TLurBtn* b : PrzyciskiWstawiania)
        if (b != przycisk) b->SetDown(false);
    przycisk->SetDown(!przycisk->Down());
    PokazZakres(przycisk->Down() && MaListe(rodzaj) ? rodzaj : -1);
}

void TEdytorStrony::WlaczPrzyciski() {
    const bool przedmiar = fWermat && fWermat->getTrybPrzedmiar();
    bool jakis = false;
    const auto& rodzaje = RodzajeWstawiane();
    for (std::size_t i = 0; i < PrzyciskiWstawiania.size(); ++i) {
        const int r = rodzaje[i].Rodzaj;
        const bool wlaczony = !(rodzaje[i].JedenNaStronie && RodzajNaStronie(*fBloki, r)) &&
                              !(przedmiar && (r == kBlokPoziomy || r == kBlokWartosci));
        PrzyciskiWstawiania[i]->setEnabled(wlaczony);
        if (!wlaczony) PrzyciskiWstawiania[i]->SetDown(false);
        jakis = jakis || (wlaczony && Danych(r));
    }
    fWstawMozliwe = jakis;
    if (!jakis && Wstawianie()) ZamknijWstawianie();
}

// ---- Placing new blocks

void TEdytorStrony::WstawBlok(int x, int y) {
    const int rodzaj = RodzajWcisniety();
    if (rodzaj < 0) return;
    PrzyciskRodzaju(rodzaj)->SetDown(false);
    fBloki->WierszePoziomow = fMaskaPoziomow;
    fBloki->WierszeWartosci = fMaskaWartosci;
    if (rodzaj == kBlokPodpis) {
        // The checks are read first: placing the first signature closes the list.
        std::vector<int> warianty;
        for (int i = 0; i < cblZakres->count(); ++i)
            if (cblZakres->item(i)->checkState() == Qt::Checked)
                warianty.push_back(cblZakres->item(i)->data(Qt::UserRole).toInt());
        for (std::size_t k = 0; k < warianty.size(); ++k)
            PolozBlok(x + static_cast<int>(k) * kOdstepPodpisow, y, warianty[k]);
    } else {
        PolozBlok(x, y, rodzaj);
    }
    Zmiana();
}

void TEdytorStrony::PolozBlok(int x, int y, int wariant) {
    if (x == -1) x = 1;
    if (y == -1) y = 1;
    const int rodzaj = wariant >= 100 ? kBlokPodpis : wariant;
    const TRodzajWstawiany* opis = RodzajWstawiany(rodzaj);
    if (!opis) return;
    fBloki->OdznaczWszystkie();
    recBlok& b = fBloki->DodajBlok();
    TPanelEx* panel = NowyPanel(b, {x, y, 1, 1});
    b.Zaznaczony = true;
    b.Rodzaj = rodzaj;
    b.RodzajNowy = wariant;
    b.Szerokosc = opis->Szerokosc;
    // The rows chosen under the button are what the printout shows as well: a block placed
    // with rows the template's switches then left out would print other rows than it shows.
    if (rodzaj == kBlokPoziomy) {
        b.WierszeBloku = fMaskaPoziomow;
        UstawMaskePoziomow(*fSzablon, fMaskaPoziomow);
    }
    if (rodzaj == kBlokWartosci) {
        b.WartosciBloku = fMaskaWartosci;
        UstawMaskeWartosci(*fSzablon, fMaskaWartosci);
    }
    b.CzcionkaOpisu = opis->CzcionkaOpisu;
    b.CzcionkaWartosci = opis->CzcionkaWartosci;
    if (rodzaj == kBlokCPV) b.Tekst = "CPV:";
    fBloki->RysujBlok(fBloki->IndeksBloku(&b), false);
    panel->resize(b.Szerokosc, b.Wysokosc);
    panel->SetMinWidth(MinimalnaSzerokoscBloku(rodzaj));
    panel->show();
    if (panel->x() + b.Szerokosc > kPrawaNowego) panel->move(kPrawaNowego - b.Szerokosc, panel->y());
    fBloki->OdswiezPanele(nullptr);
    UstawBelke();
    WlaczPrzyciski();
    ZamknijWstawianie();
    PrzyciagnijDoSiatki(panel);
    fBloki->UstalProstokaty();
    if (fBloki->Koliduje(b.Prostokat, &b)) fBloki->Rozsun(&b);
    fBloki->OdswiezPanele(nullptr);
    UstawBelke();
    fOstatniPanel = panel;
    fOstatniaPozycja = panel->pos();
}

// ---- Row lists

void TEdytorStrony::WypelnijListeZakresu(QListWidget* lista, int rodzaj) {
    const QSignalBlocker cisza(lista);
    lista->clear();
    const bool stronaT = !fWermat || fWermat->JestT();
    for (const TWierszZakresu& w : WierszeZakresu(rodzaj, stronaT)) {
        auto* item = new QListWidgetItem(ToQ(w.Tekst), lista);
        item->setData(Qt::UserRole, static_cast<int>(w.Bit));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
}

namespace {

std::vector<TWierszZakresu> Wiersze(QListWidget* lista) {
    std::vector<TWierszZakresu> w;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* it = lista->item(i);
        w.push_back({FromQ(it->text()), static_cast<std::uint16_t>(it->data(Qt::UserRole).toInt()),
                     it->checkState() == Qt::Checked, (it->flags() & Qt::ItemIsEnabled) != 0});
    }
    return w;
}

}  // namespace

void TEdytorStrony::UstawListeZakresu(QListWidget* lista, int rodzaj) {
    std::vector<TWierszZakresu> w = Wiersze(lista);
    const std::uint16_t maska = rodzaj == kBlokPoziomy ? fMaskaPoziomow : fMaskaWartosci;
    const std::uint16_t dane = rodzaj == kBlokPoziomy ? fBloki->MaskaPoziomow() : fBloki->MaskaWartosci();
    UstawZakres(w, rodzaj, maska, dane);
    const QSignalBlocker cisza(lista);
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* it = lista->item(i);
        const TWierszZakresu& r = w[static_cast<std::size_t>(i)];
        it->setFlags(r.Wlaczony ? (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled) : Qt::ItemIsUserCheckable);
        it->setCheckState(r.Zaznaczony ? Qt::Checked : Qt::Unchecked);
    }
}

std::uint16_t TEdytorStrony::MaskaZListyPoziomow(QListWidget* lista) const {
    return MaskaZWierszyPoziomow(Wiersze(lista));
}

std::uint8_t TEdytorStrony::MaskaZListyWartosci(QListWidget* lista) const {
    return MaskaZWierszyWartosci(Wiersze(lista));
}

void TEdytorStrony::PokazZakres(int rodzaj) {
    cblZakres->hide();
    {
        const QSignalBlocker cisza(cblZakres);
        cblZakres->clear();
    }
    if (MaListe(rodzaj)) WypelnijListeZakresu(cblZakres, rodzaj);
    UlozPrzyciskiWstawiania(MaListe(rodzaj) ? rodzaj : -1);
    if (!MaListe(rodzaj)) return;
    cblZakres->show();
    cblZakres->raise();
    UstawListeZakresu(cblZakres, rodzaj);
}

}  // namespace lurax
