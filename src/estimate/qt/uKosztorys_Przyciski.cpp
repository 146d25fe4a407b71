// The estimate window's update panel for the current row: it gathers the state of the row,
// the estimate, the editor and the layout, applies the decision of KosztorysPrzyciski.h
// to the buttons, prepares the balloons of names too long for their column, and gives the
// hint bar the row's key text.
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>
#include <QScopeGuard>

#include <map>

namespace lurax {

bool TKosztorysPrzyciski::EdytorPracuje() const {
    const IKosztEdytor* e = przyciski_.EdytorWierszy();
    return e && e->Pracuje();
}

TStanAktualizacji TKosztorysPrzyciski::Stan(int Row) const {
    TStanAktualizacji s;
    s.Aktywne = okno_.Aktywne();
    s.Zablokowane = forma_.Blocked();
    s.Tryb = okno_.Tryb();
    s.ZaznaczanieDoKopii = okno_.Zaznaczanie().ZaznaczanieDoKopii;
    s.WyborRusztowania = okno_.Zaznaczanie().WyborRusztowania;
    s.Rozliczanie = okno_.Rozliczanie();
    s.KopiaKonwersji = przyciski_.JestKopiaKonwersji();
    if (EdytorPracuje()) {
        const IKosztEdytor* Edytor = przyciski_.EdytorWierszy();
        s.EdytorPracuje = true;
        s.TrybEdytora = Edytor->TrybEdytora();
        s.MoznaWybrac = Edytor->MoznaWybrac();
        s.OpisWyboru = Edytor->OpisWyboru();
        s.PoleOpisu = Edytor->PoleOpisu();
        s.PoleRMS = Edytor->PoleRMS();
        s.EdytorRusztowanie = Edytor->JestRusztowanie();
        s.EdytorLitera = Edytor->LiteraTypu();
    }
    TWermatMgr* WermatMgr = okno_.Menedzer();
    const TKosztorysWiersze* wiersze = przyciski_.WierszeSiatki();
    if (TWermat2* k = okno_.Kosztorys()) {
        s.TrybPrzegladania = k->TrybPrzegladania();
        s.Przedmiar = k->getTrybPrzedmiar();
        s.MaGrupy = !k->BrakGrup();
        s.MaPozycje = !k->BrakPozycji();
        s.OkresyWKosztorysie = k->OkresyWKosztorysie();
        s.MaBledy = k->getPoziomBledow() != 0;
        s.LiczbaKopii = WermatMgr->IloscKopii();
    }
    s.Duplikat = WermatMgr->Duplikat() || WermatMgr->Glowny();
    s.Waski = wiersze->Wymiary().Waski();
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze->RodzajWiersza(Row, r, o);
    s.Rodzaj = r;
    if (TPozycja* p = r == rwGrupa || r == rwNagKoszt ? nullptr : wiersze->PozycjaWiersza(Row)) {
        s.JestPozycja = true;
        s.Wypelniona = !p->JestPusta();
        s.LiteraPozycji = p->getLiteraTypu();
        s.PozycjaBrakWZbiorze = BrakWZbiorze(p->Symbol());
        s.PozycjaRusztowanie = p->JestRusztowaniem();
    }
    if (r == rwSrodek || r == rwSrPozRMS)
        if (const auto* u = dynamic_cast<const TPozSrodek*>(o); u && u->Srodek()) {
            const int typ = u->Srodek()->Typ() & 0x7F;
            s.UzycieIcb = typ == kTypMaterial || typ == kTypSprzet;
        }
    return s;
}

void TKosztorysPrzyciski::Ustaw(int Row) {
    const int tryb = okno_.Tryb();
    if (tryb < kTrybOtwieranie || tryb > kTrybAktualizacja || !przyciski_.WierszeSiatki()) return;
    forma_.LockUpdate(true);
    auto odblokuj = qScopeGuard([this] { forma_.LockUpdate(false); });
    const TPrzyciskiAktualizacji z = PrzyciskiWiersza(Stan(Row));
    for (const auto& [nazwa, wl] : z.Wlaczone) {
        const auto kontrolka = k_.Kontrolki->find(nazwa);
        QWidget* w = nazwa == "pCapTypKoszt"            ? k_.pCapTypKoszt
                     : nazwa == "btnTypKoszt"           ? k_.btnTypKoszt
                     : nazwa == "bAktOpcje"             ? k_.bAktOpcje
                     : nazwa == "bAktTES"               ? k_.bAktTES
                     : kontrolka != k_.Kontrolki->end() ? kontrolka->second
                                                        : nullptr;
        if (!w) continue;
        // Buttons of windows not built yet stay off whatever the row allows.
        static const std::map<std::string, std::string> okna = {
            {"bAktTES", "TKosztTES"},        {"bAktLP", "TKosztPrzenum"},        {"bAktWsp", "TKosztWspRMS"},
            {"bAktPozCen", "TKosztPoziomy"}, {"bAktNazwy", "TKosztNazwyEdycja"}, {"bAktOpcje", "TKosztOpcje"},
            {"bAktBledy", "TKosztPokaz"},    {"btnTypKoszt", "TKosztTyp"},       {"pCapTypKoszt", "TKosztTyp"}};
        const auto okno = okna.find(nazwa);
        const bool dostepny = okno == okna.end() || WindowFactory().Jest(okno->second);
        w->setEnabled(wl && dostepny);
    }
    if (z.KolorWybor >= 0) {
        k_.bAktWybor->SetKolor(z.KolorWybor);
        k_.bAktWybor->setToolTip(ToQLinie(z.PodpWybor));
    }
    if (z.KolorLimit >= 0) k_.bAktLimit->SetKolor(z.KolorLimit);
    if (z.KolorBledy >= 0) k_.bAktBledy->SetKolor(z.KolorBledy);
    k_.bAktSklad->SetOpis(z.OpisSklad);
    k_.bAktSklad->setToolTip(ToQLinie(z.PodpSklad));
    if (z.EdytorBezczynny) {
        if (okno_.Tryb() == kTrybAktualizacja) przyciski_.WartosciWiersza(Row);
        if (z.PodpPopraw) k_.bAktPopraw->setToolTip(ToQLinie(*z.PodpPopraw));
        if (z.PodpDodaj) k_.bAktDodaj->setToolTip(ToQLinie(*z.PodpDodaj));
        k_.bAktUsun->setToolTip(ToQLinie(z.PodpUsun));
        DlugieNazwy(Row);
        if (z.Wskazowki) PostFormMessage(&forma_, FormMsg::FormTips);
    }
    k_.btnTypKoszt->update();
    if (LurFormServices().ZmianaKontekstu) LurFormServices().ZmianaKontekstu(&forma_);
}

// ---------------------------------------------------------------- long names

void TKosztorysPrzyciski::DlugieNazwy(int Row) {
    const TKosztorysWiersze* wiersze = przyciski_.WierszeSiatki();
    TLurGrid* grid = &wiersze->grid();
    TPanelEx* pDlugaNazwa = k_.pDlugaNazwa;
    TPanelEx* pDlugaNazwa2 = k_.pDlugaNazwa2;
    for (TPanelEx* d : {pDlugaNazwa, pDlugaNazwa2}) {
        d->hide();
        d->setProperty("tag", 0);
    }
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze->RodzajWiersza(Row, r, o);
    if (!o) return;
    const TKosztWymiary& w = wiersze->Wymiary();
    const TGridRect komorka = grid->CellRect(0, Row);
    auto przygotuj = [&](TPanelEx* d, TZakres z, int tekstY, const std::string& tekst, bool gruby) {
        QFont f = grid->font();
        f.setBold(gruby);
        d->setFont(f);
        d->setGeometry(komorka.Left + z.L - 3, komorka.Top + tekstY - 4, z.R - z.L + 7, 20);
        const std::string t = ZKoduWewn(UsunZnacznikBraku(tekst));
        d->SetCaption(t);
        const QFontMetrics fm(f);
        const QRect potrzeba = fm.boundingRect(QRect(0, 0, d->width() - 6, 10000), Qt::TextWordWrap, ToQ(t));
        if (potrzeba.height() + 4 > 30) {
            d->setProperty("tag", 1);
            const int szer = std::max(d->width(), 300);
            d->resize(szer, fm.boundingRect(QRect(0, 0, szer - 6, 10000), Qt::TextWordWrap, ToQ(t)).height() + 6);
        }
    };
    switch (r) {
        case rwGrupa: {
            auto* g = static_cast<TGrupa*>(o);
            przygotuj(pDlugaNazwa, w.Grupa.Nazwa, w.Grupa.TekstY, g->getNazwa(), true);
            break;
        }
        case rwPozycja: {
            auto* p = static_cast<TPozycja*>(o);
            int poziom = 0;
            for (TPozycja* q = p->Nadrzedna(); q; q = q->Nadrzedna()) ++poziom;
            TZakres z = w.Pozycja.Nazwa;
            z.L += poziom * w.WcieciePozycji();
            przygotuj(pDlugaNazwa, z, w.Pozycja.TekstY, p->getNazwa(), false);
            break;
        }
        case rwSrodek: {
            auto* u = dynamic_cast<TPozSrodek*>(o);
            if (u && u->Srodek()) przygotuj(pDlugaNazwa, w.Srodek.Nazwa, w.Srodek.TekstY, u->Srodek()->Nazwa(), false);
            break;
        }
        case rwSkladnik: {
            auto* s = dynamic_cast<TSkladnik*>(o);
            if (!s) break;
            przygotuj(pDlugaNazwa, w.Skladnik.Nazwa, w.Skladnik.TekstY, s->Nazwa(), false);
            przygotuj(pDlugaNazwa2, w.Skladnik.Wzor, w.Skladnik.TekstY, s->getOpisWyniku(), false);
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- the row's key text

std::string TKosztorysPrzyciski::Podpowiedz(int Row) const {
    const TKosztorysWiersze* wiersze = przyciski_.WierszeSiatki();
    if (EdytorPracuje() || !wiersze) return {};
    TStanPodpowiedzi s;
    s.Rozliczanie = okno_.Rozliczanie();
    s.UkladOkresow = wiersze->Wymiary().UkladOkresow();
    s.Waski = wiersze->Wymiary().Waski();
    s.KopiaKonwersji = przyciski_.JestKopiaKonwersji();
    s.SzerokoscKlienta = forma_.pFrame->width();
    if (TWermat2* k = okno_.Kosztorys()) {
        s.Flaga5 = k->getFlagi(TWermat2::kFlagaATH);
        s.Przedmiar = k->getTrybPrzedmiar();
    }
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze->RodzajWiersza(Row, r, o);
    s.Rodzaj = r;
    if (r == rwPozycja) {
        auto* p = static_cast<TPozycja*>(o);
        s.PoliczonaJako = p->PoliczonaJako;
        const char litera = p->getLiteraTypu();
        s.Normowa = litera == ' ' || litera == 0;
        s.Symbol = p->Symbol();
        s.SymbolWymiany = !Trim(p->Symbol2()).empty();
        s.BrakWZbiorze = BrakWZbiorze(p->Symbol());
        s.MaOpis = p->MaOpis();
        s.OpisPokazany = p->getFlaga(2);
    }
    return lurax::PodpowiedzWiersza(s);
}

}  // namespace lurax
