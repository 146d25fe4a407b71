// The estimate window's update panel for the current row: it gathers the state of the row,
// the estimate, the editor and the layout, applies the decision of KosztorysPrzyciski.h
// to the buttons, prepares the balloons of names too long for their column, and gives the
// hint bar the row's key text.
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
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

bool TKosztorysPrzyciski::EdytorPracuje() const { return m_.EdytorPracuje(); }

// Takes a snapshot of everything the button decision reads, so that the decision needs no access
// to the window. Parts that do not apply (no estimate, idle editor, row without a position) keep
// the struct's defaults. The rows part must exist; `Ustaw` checks that before calling.
TStanAktualizacji TKosztorysPrzyciski::Stan(int Row) const {
    TStanAktualizacji s;
    s.Aktywne = m_.Forma.Active();
    s.Zablokowane = m_.Forma.Blocked();
    s.Tryb = m_.Tryb.Biezacy();
    s.ZaznaczanieDoKopii = m_.Stan.ZaznaczanieDoKopii;
    s.WyborRusztowania = m_.Stan.WyborRusztowania;
    s.Rozliczanie = m_.Rozliczanie;
    s.KopiaKonwersji = m_.KopiaKonwersji;
    // The editor pointer is followed only behind this test; with an idle editor none of its fields
    // are read.
    if (EdytorPracuje()) {
        const IKosztEdytor* Edytor = m_.Edytor;
        s.EdytorPracuje = true;
        s.TrybEdytora = Edytor->TrybEdytora();
        s.MoznaWybrac = Edytor->MoznaWybrac();
        s.OpisWyboru = Edytor->OpisWyboru();
        s.PoleOpisu = Edytor->PoleOpisu();
        s.PoleRMS = Edytor->PoleRMS();
        s.EdytorRusztowanie = Edytor->JestRusztowanie();
        s.EdytorLitera = Edytor->LiteraTypu();
    }
    TWermatMgr* WermatMgr = m_.WermatMgr.get();
    const TKosztorysWiersze* wiersze = m_.Wiersze.get();
    if (TWermat2* k = m_.Kosztorys()) {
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
    // Group and header rows are never asked for a position. For other rows the position is the one
    // the row belongs to, so a resource row also reports its owner's letter and symbol; null
    // leaves `JestPozycja` unset.
    if (TPozycja* p = r == rwGrupa || r == rwNagKoszt ? nullptr : wiersze->PozycjaWiersza(Row)) {
        s.JestPozycja = true;
        s.Wypelniona = !p->JestPusta();
        s.LiteraPozycji = p->getLiteraTypu();
        s.PozycjaBrakWZbiorze = BrakWZbiorze(p->Symbol());
        s.PozycjaRusztowanie = p->JestRusztowaniem();
    }
    if (r == rwSrodek || r == rwSrPozRMS)
        if (const auto* u = dynamic_cast<const TPozSrodek*>(o); u && u->Srodek()) {
            // The top bit of the type byte is masked off before the comparison, so a type with and
            // without it counts the same: 0x83 and 0x03 both give 3. Only material and equipment
            // uses set the flag.
            const int typ = u->Srodek()->Typ() & 0x7F;
            s.UzycieIcb = typ == kTypMaterial || typ == kTypSprzet;
        }
    return s;
}

// Applies the decision for the row to the controls. Outside the opening-to-update range of modes,
// or before the rows part is built, it returns without touching anything. The form stays locked
// until the end, so the changes appear together.
void TKosztorysPrzyciski::Ustaw(int Row) {
    const int tryb = m_.Tryb.Biezacy();
    if (tryb < kTrybOtwieranie || tryb > kTrybAktualizacja || !m_.Wiersze.get()) return;
    m_.Forma.LockUpdate(true);
    auto odblokuj = qScopeGuard([this] { m_.Forma.LockUpdate(false); });
    const TPrzyciskiAktualizacji z = PrzyciskiWiersza(Stan(Row));
    for (const auto& [nazwa, wl] : z.Wlaczone) {
        const auto kontrolka = m_.K.Kontrolki.find(nazwa);
        // Four controls have fields of their own and are matched by name first; the rest come from
        // the map of controls. A name found in neither place gives null and is skipped.
        QWidget* w = nazwa == "pCapTypKoszt"             ? m_.K.pCapTypKoszt
                     : nazwa == "btnTypKoszt"            ? m_.K.btnTypKoszt
                     : nazwa == "bAktOpcje"              ? m_.K.bAktOpcje
                     : nazwa == "bAktTES"                ? m_.K.bAktTES
                     : kontrolka != m_.K.Kontrolki.end() ? kontrolka->second
                                                         : nullptr;
        if (!w) continue;
        // Buttons of windows not built yet stay off whatever the row allows.
        static const std::map<std::string, std::string> okna = {
            {"bAktTES", "TKosztTES"},        {"bAktLP", "TKosztPrzenum"},        {"bAktWsp", "TKosztWspRMS"},
            {"bAktPozCen", "TKosztPoziomy"}, {"bAktNazwy", "TKosztNazwyEdycja"}, {"bAktOpcje", "TKosztOpcje"},
            {"bAktBledy", "TKosztPokaz"},    {"btnTypKoszt", "TKosztTyp"},       {"pCapTypKoszt", "TKosztTyp"}};
        const auto okno = okna.find(nazwa);
        // Both conditions must hold. With `bAktLP` allowed by the row but `TKosztPrzenum` not
        // registered, the button is disabled; a name missing from the table depends on the row
        // alone.
        const bool dostepny = okno == okna.end() || WindowFactory().Jest(okno->second);
        w->setEnabled(wl && dostepny);
    }
    // A negative colour means that the decision has nothing to say about this button, so its
    // present look stays, and for this one its hint too. The limit and errors buttons follow the
    // same rule.
    if (z.KolorWybor >= 0) {
        m_.K.bAktWybor->SetKolor(z.KolorWybor);
        m_.K.bAktWybor->setToolTip(ToQLinie(z.PodpWybor));
    }
    if (z.KolorLimit >= 0) m_.K.bAktLimit->SetKolor(z.KolorLimit);
    if (z.KolorBledy >= 0) m_.K.bAktBledy->SetKolor(z.KolorBledy);
    m_.K.bAktSklad->SetOpis(z.OpisSklad);
    m_.K.bAktSklad->setToolTip(ToQLinie(z.PodpSklad));
    // Row values, edit hints and long-name balloons follow the row only while the editor is idle.
    // During editing they keep what they showed before.
    if (z.EdytorBezczynny) {
        if (m_.Tryb.Biezacy() == kTrybAktualizacja) m_.WartosciWiersza(Row);
        // These two hints are optional: an empty one leaves the earlier text in place. The delete
        // hint is set each time.
        if (z.PodpPopraw) m_.K.bAktPopraw->setToolTip(ToQLinie(*z.PodpPopraw));
        if (z.PodpDodaj) m_.K.bAktDodaj->setToolTip(ToQLinie(*z.PodpDodaj));
        m_.K.bAktUsun->setToolTip(ToQLinie(z.PodpUsun));
        DlugieNazwy(Row);
        if (z.Wskazowki) PostFormMessage(&m_.Forma, FormMsg::FormTips);
    }
    m_.K.btnTypKoszt->update();
    if (LurFormServices().ZmianaKontekstu) LurFormServices().ZmianaKontekstu(&m_.Forma);
}

// ---------------------------------------------------------------- long names

void TKosztorysPrzyciski::DlugieNazwy(int Row) {
    // Prepares the balloons but does not show them. Both are first hidden with tag 0, so nothing
    // remains from the previous row; tag 1 then marks a text that does not fit and needs its
    // balloon.
    const TKosztorysWiersze* wiersze = m_.Wiersze.get();
    TLurGrid* grid = &wiersze->grid();
    TPanelEx* pDlugaNazwa = m_.K.pDlugaNazwa;
    TPanelEx* pDlugaNazwa2 = m_.K.pDlugaNazwa2;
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
    // Places one balloon over its text in column `z` of the row and measures whether the text
    // fits. The font must match the painted one, bold for groups, or the measurement would be
    // wrong.
    auto przygotuj = [&](TPanelEx* d, TZakres z, int tekstY, const std::string& tekst, bool gruby) {
        QFont f = grid->font();
        f.setBold(gruby);
        d->setFont(f);
        // The box is slightly larger than the column so that its text falls over the painted one.
        // A column from 100 to 300 gives a box starting 97 pixels into the cell and 207 wide.
        d->setGeometry(komorka.Left + z.L - 3, komorka.Top + tekstY - 4, z.R - z.L + 7, 20);
        // The missing mark and the internal text codes are removed first, so that only visible
        // characters are measured.
        const std::string t = ZKoduWewn(UsunZnacznikBraku(tekst));
        d->SetCaption(t);
        const QFontMetrics fm(f);
        const QRect potrzeba = fm.boundingRect(QRect(0, 0, d->width() - 6, 10000), Qt::TextWordWrap, ToQ(t));
        // The height is that of the text wrapped to the box. With 16-pixel lines, one line gives
        // 20 and passes as fitting, while two give 36 and set the tag.
        if (potrzeba.height() + 4 > 30) {
            d->setProperty("tag", 1);
            // A narrow balloon is widened to 300 pixels, so the text is wrapped and measured again
            // for the new width; the first height would be too large.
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
            // Counts the positions above this one. Nesting moves only the left edge of the name,
            // so the room shrinks with depth: with an indent of 10, a position two levels down
            // loses 20 pixels.
            int poziom = 0;
            for (TPozycja* q = p->Nadrzedna(); q; q = q->Nadrzedna()) ++poziom;
            TZakres z = w.Pozycja.Nazwa;
            z.L += poziom * w.WcieciePozycji();
            przygotuj(pDlugaNazwa, z, w.Pozycja.TekstY, p->getNazwa(), false);
            break;
        }
        case rwSrodek: {
            auto* u = dynamic_cast<TPozSrodek*>(o);
            // A use without a resource has no name to show, and its balloon stays hidden with tag
            // 0.
            if (u && u->Srodek()) przygotuj(pDlugaNazwa, w.Srodek.Nazwa, w.Srodek.TekstY, u->Srodek()->Nazwa(), false);
            break;
        }
        case rwSkladnik: {
            auto* s = dynamic_cast<TSkladnik*>(o);
            if (!s) break;
            przygotuj(pDlugaNazwa, w.Skladnik.Nazwa, w.Skladnik.TekstY, s->Nazwa(), false);
            // A component row has two texts that can be cut off, so it uses the second balloon for
            // the description of the result.
            przygotuj(pDlugaNazwa2, w.Skladnik.Wzor, w.Skladnik.TekstY, s->getOpisWyniku(), false);
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- the row's key text

std::string TKosztorysPrzyciski::Podpowiedz(int Row) const {
    // Gathers what the key text depends on and leaves the wording to `PodpowiedzWiersza`. It
    // returns an empty text while the editor works or before the rows part exists.
    const TKosztorysWiersze* wiersze = m_.Wiersze.get();
    if (EdytorPracuje() || !wiersze) return {};
    TStanPodpowiedzi s;
    s.Rozliczanie = m_.Rozliczanie;
    s.UkladOkresow = wiersze->Wymiary().UkladOkresow();
    s.Waski = wiersze->Wymiary().Waski();
    s.KopiaKonwersji = m_.KopiaKonwersji;
    s.SzerokoscKlienta = m_.Forma.pFrame->width();
    if (TWermat2* k = m_.Kosztorys()) {
        s.Flaga5 = k->getFlagi(TWermat2::kFlagaATH);
        s.Przedmiar = k->getTrybPrzedmiar();
    }
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze->RodzajWiersza(Row, r, o);
    s.Rodzaj = r;
    // Only position rows fill these fields; for other kinds the text is chosen from the row kind
    // and the layout alone.
    if (r == rwPozycja) {
        auto* p = static_cast<TPozycja*>(o);
        s.PoliczonaJako = p->PoliczonaJako;
        const char litera = p->getLiteraTypu();
        // A blank and a zero type letter are treated alike.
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
