// The resource prices window's comparison sources, marks and transfer of marked prices.
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/prices/CenyZrodla.h"
#include "estimate/KosztorysOkno.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/grid/GridHeader.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lurax {

namespace {

// Chooses the two comparison sources, keeps the marks on prices and copies the marked prices to a
// target column. Source n is shown in column n + 2, so 1 and 2 are columns 3 and 4, and column 6
// is the estimate's own price. A choice goes through WybierzZrodloBool() and UstawZrodlo() to
// PoZmianieZrodla(), which loads the prices and drops the marks that no longer fit. Przerzut()
// writes the marked prices, reloads both sources and may start a short preview, during which
// podglad_ turns away clicks and marking until KoniecPodgladu().
constexpr int kPodgladWlasnychMs = 2000;

// The list symbols of the side's price levels that a source starts from.
std::string SymbolPoziomu(const TPoziomyCen& p, int zrodlo, bool sprzet) {
    // Source 1 takes symbol 10 for materials and 11 for equipment, source 2 takes 13 and 14.
    return p.getSymbol(zrodlo == 1 ? (sprzet ? 11 : 10) : (sprzet ? 14 : 13));
}

// Counts the window's waits for the service (see `pobieranie_`).
class TPobieranie {
public:
    // A count and not a flag, because the waits nest: from 0, UstawZrodlo() raises it to 1 and
    // PoZmianieZrodla() inside it to 2. The destructor lowers it again on early returns and
    // exceptions too.
    explicit TPobieranie(int& licznik) : l_(licznik) { ++l_; }
    ~TPobieranie() { --l_; }
    TPobieranie(const TPobieranie&) = delete;
    TPobieranie& operator=(const TPobieranie&) = delete;

private:
    int& l_;
};

}  // namespace

// Two chains are searched, the QObject owners first and then the parent forms of the direct owner;
// null means neither holds an estimate window.
TLurForm* TKosztCeny::OknoKosztorysu() const {
    for (QObject* o = Owner(); o; o = o->parent())
        if (auto* f = dynamic_cast<TLurForm*>(o); f && dynamic_cast<IKosztorysOkno*>(f)) return f;
    if (auto* f = dynamic_cast<TLurForm*>(Owner()))
        for (TLurForm* p = f->ParentForm(); p; p = p->ParentForm())
            if (dynamic_cast<IKosztorysOkno*>(p)) return p;
    return nullptr;
}

void TKosztCeny::Przyciski(QFrame*) {
    wybCenyM = new TWybPozCen(this);
    wybCenyM->Tytul = "Wybierz cennik materiałów"_cp;
    wybCenyS = new TWybPozCen(this);
    wybCenyS->Tytul = "Wybierz cennik sprzętu"_cp;
    for (TWybPozCen* w : {wybCenyM, wybCenyS}) w->PozWzgl = grid;
    timerPrzywrocPodglad = TimerFactory().CreateTimer([this] {
        // Stopping itself makes the timer a single shot; Przerzut() starts it again for the next
        // preview.
        timerPrzywrocPodglad->SetEnabled(false);
        KoniecPodgladu();
    });
    timerPrzywrocPodglad->SetInterval(kPodgladWlasnychMs);
    QObject::connect(bWybPoz, &QPushButton::clicked, this, [this] {
        bWybPoz->setDown(true);
        // The flag is on only during the call, which is enough: WybierzKosztorys() copies it
        // before returning. On success the button stays pressed until the message for source 2 is
        // handled.
        f9_ = true;
        const bool wybrano = WybierzZrodloBool(1);
        f9_ = false;
        if (wybrano) PostFormMessage(this, FormMessageType(kMsgDrugieZrodlo), 0);
        else bWybPoz->setDown(false);
    });
    QObject::connect(bPrzerzut, &QPushButton::clicked, this, [this] { PrzerzutKlik(); });
    QObject::connect(bPokaz, &QPushButton::clicked, this, [this] { Wystapienia(); });
    QObject::connect(bWymien, &QPushButton::clicked, this, [this] { Wymien(); });
    QObject::connect(bBledy, &QPushButton::clicked, this, [this] { OtworzBledy(pozycjaBledow_); });
}

// ---------------------------------------------------------------- sources

void TKosztCeny::PierwszeZrodla() {
    const TPoziomyCen& p = stronaT_ ? mgr_->getWermat().PoziomyCenT() : mgr_->getWermat().PoziomyCenI();
    UstawZrodlo(1, SymbolPoziomu(p, 1, false), SymbolPoziomu(p, 1, true));
    UstawZrodlo(2, "MA0000", "SP0000");
    OdswiezNaglowki();
}

void TKosztCeny::OdswiezNaglowki() {
    std::vector<std::string> naglowki;
    for (int i = 0; i < 11; ++i) naglowki.push_back(kolumny_[i].Naglowek);
    if (zrodla_) {
        naglowki[3] = zrodla_->Naglowek(1);
        naglowki[4] = zrodla_->Naglowek(2);
    }
    hdr->SetColumns(naglowki);
    hdr->update();
}

void TKosztCeny::UstawZrodlo(int n, const std::string& symbolM, const std::string& symbolS) {
    if (!zrodla_) return;
    TBusyCursorScope klepsydra;
    TPobieranie czekanie(pobieranie_);
    bool zmiana = false;
    try {
        zmiana = zrodla_->Ustaw(n, symbolM, symbolS);
    } catch (...) {
        zmiana = true;
        // After a failure the source is still reloaded and the headings redrawn, before the
        // message shows, since how far the change got is unknown here.
        PoZmianieZrodla(n);
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    if (zmiana) PoZmianieZrodla(n);
}

void TKosztCeny::PoZmianieZrodla(int n) {
    TPobieranie czekanie(pobieranie_);
    try {
        zrodla_->Wczytaj(n);
    } catch (...) {
        // A failed load does not stop the rest: marks, headings and grid must still follow the new
        // source.
        LurApplication::HandleException(this, std::current_exception());
    }
    if (zazn_) {
        zazn_->Zrodla[n - 1] = zrodla_->Opis(n);
        // The marks of this column referred to prices of the former source. For n = 2 the two
        // lines touch Zrodla[1] and column 4.
        zazn_->UsunZaznaczenia(wiersze_.Wiersze, n + 2);
    }
    OdswiezNaglowki();
    grid->InvalidateGrid();
    PostFormMessage(this, FormMessageType(kMsgStan));
}

// Returns true once the lists went to UstawZrodlo(), whether or not that changed anything, and
// false when the user gave up in the materials list or went to the estimate list, whose answer
// comes later. With typ set to material or equipment only that list is asked for.
bool TKosztCeny::WybierzZrodloBool(int n, int typ, int y) {
    if (!zrodla_ || !mgr_) return false;
    const TPoziomyCen& p = stronaT_ ? mgr_->getWermat().PoziomyCenT() : mgr_->getWermat().PoziomyCenI();
    // Below the column's header, or below the band that was clicked.
    int x = 0;
    for (int i = 0; i < 3; ++i) x += grid->ColWidths(i);
    // A hidden comparison column has no width, so the width of column 3 stands in.
    const int szer = grid->ColWidths(n + 2) > 0 ? grid->ColWidths(n + 2) : grid->ColWidths(3);
    for (TWybPozCen* w : {wybCenyM, wybCenyS}) {
        w->PozycjaX = x + (n == 2 && grid->ColWidths(4) == 0 ? szer : 0);
        w->PozycjaY = y < 0 ? 0 : y;
        w->Szerokosc = szer;
    }
    // A list not chosen anew stays as the source has it, or the level's when it has none (an
    // estimate source has no lists).
    std::string m = zrodla_->SymbolM(n), s = zrodla_->SymbolS(n);
    if (m.empty()) m = SymbolPoziomu(p, n, false);
    if (s.empty()) s = SymbolPoziomu(p, n, true);
    // The side's own price-level lists, as the price levels window offers them.
    wybCenyM->Typ = stronaT_ ? wpcMaterTrad : wpcMater;
    wybCenyS->Typ = stronaT_ ? wpcSprzetTrad : wpcSprzet;
    const std::string inny = WindowFactory().Jest("TKosztWykaz") ? "Ceny z innego kosztorysu (dla M i S)"_cp : "";
    if (typ != kTypSprzet) {
        wybCenyM->DodWybor = inny;
        wybCenyM->Wybrany = m;
        // Negative means cancelled. 0 is the extra entry only when one was offered; without it, 0
        // is an ordinary choice.
        const int i = wybCenyM->Execute();
        if (i < 0) return false;
        if (i == 0 && !inny.empty()) return WybierzKosztorys(n);
        // Wybrany may carry more than the symbol, which is its first six characters, as in MA0000.
        m = wybCenyM->Wybrany.substr(0, 6);
    }
    if (typ != kTypMaterial) {
        // After the materials list the estimate entry is not offered again, as one estimate serves
        // both kinds.
        wybCenyS->DodWybor = typ == kTypSprzet ? inny : std::string();
        wybCenyS->Wybrany = s;
        const int i = wybCenyS->Execute();
        if (i == 0 && !wybCenyS->DodWybor.empty()) return WybierzKosztorys(n);
        // Cancelling here keeps the equipment list as it was but still applies the materials list
        // chosen before.
        if (i >= 0) s = wybCenyS->Wybrany.substr(0, 6);
    }
    UstawZrodlo(n, m, s);
    return true;
}

void TKosztCeny::WybierzZrodlo(int n, int typ, int y) { WybierzZrodloBool(n, typ, y); }

// Does not repaint, so callers do it. One failure ends the reading: if source 1 throws, source 2
// is not read.
void TKosztCeny::WczytajPorownawcze() {
    if (!zrodla_) return;
    TPobieranie czekanie(pobieranie_);
    try {
        zrodla_->Wczytaj(1);
        zrodla_->Wczytaj(2);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

// ---------------------------------------------------------------- marks

void TKosztCeny::Zaznacz(int wiersz, int kol, bool wlacz) {
    if (!zazn_ || wiersz < 0 || wiersz >= static_cast<int>(wiersze_.Wiersze.size())) return;
    if (!zazn_->Zaznacz(wiersze_.Wiersze[wiersz].Cena, kol, wlacz)) return;
    grid->InvalidateRow(wiersz);
    PostFormMessage(this, FormMessageType(kMsgStan));
}

void TKosztCeny::PrzelaczZaznaczenie() {
    if (!zazn_ || podglad_) return;
    const int r = grid->Row();
    if (r < 0 || r >= static_cast<int>(wiersze_.Wiersze.size())) return;
    zazn_->Przelacz(wiersze_.Wiersze[r].Cena);
    grid->InvalidateRow(r);
    // Moves on so that repeated presses mark successive rows; on the last row it stays.
    if (r + 1 < grid->RowCount()) grid->SetRow(r + 1);
    PostFormMessage(this, FormMessageType(kMsgStan));
}

void TKosztCeny::ZaznaczKolumne(int kol, int typ) {
    if (!zazn_ || podglad_) return;
    zazn_->ZaznaczWszystkie(wiersze_.Wiersze, kol, typ);
    grid->InvalidateGrid();
    PostFormMessage(this, FormMessageType(kMsgStan));
}

void TKosztCeny::RysujZaznaczenie(QPainter& c, const TWierszCen& w, int kol, QRect r, bool wybrany) {
    if (!w.Cena || (kol != 3 && kol != 4 && kol != 6)) return;
    // A mark wins over the pale tint of the target column, which Przerzut() switches on while it
    // asks.
    if (zazn_ && zazn_->Cokolwiek() && TZaznaczenia::Zaznaczony(*w.Cena, kol)) {
        c.fillRect(r, QColor(255, 255, 0));
        // The yellow fill hides the selection colour, so the selected cell gets a frame 3 wide
        // instead.
        if (wybrany) {
            c.setPen(QPen(grid->palette().highlight().color(), 3));
            c.setBrush(Qt::NoBrush);
            c.drawRect(r.adjusted(1, 1, -2, -2));
        }
        c.setPen(Qt::black);
    } else if (podswietlona_ == kol && !wybrany) {
        c.fillRect(r, QColor(255, 255, 204));
    }
}

// ---------------------------------------------------------------- mouse

void TKosztCeny::gridMouseDown(Qt::MouseButton b, TShiftState shift, int x, int y) {
    if (b != Qt::RightButton || !zazn_ || podglad_) return;
    const int kol = grid->Layout().ColAt(x), wiersz = grid->Layout().RowAt(y);
    if ((kol != 3 && kol != 4 && kol != 6) || wiersz < 0 || wiersz >= static_cast<int>(wiersze_.Wiersze.size())) return;
    const TWierszCen& w = wiersze_.Wiersze[wiersz];
    if (!w.MaObiekt()) {
        if (w.Kod == "M" || w.Kod == "S") ZaznaczKolumne(kol, w.Kod == "M" ? kTypMaterial : kTypSprzet);
        return;
    }
    if (!w.Cena) return;
    // The clicked cell decides for the whole Shift range: if it is unmarked, the rows all get
    // marked instead of being toggled one by one.
    const bool wlacz = !TZaznaczenia::Zaznaczony(*w.Cena, kol);
    if (shift & ssShift) {
        // ile is the last row, not a count: with row 7 selected and row 3 clicked the range is 3
        // to 7.
        const int od = std::min(grid->Row(), wiersz), ile = std::max(grid->Row(), wiersz);
        for (int i = od; i <= ile; ++i) Zaznacz(i, kol, wlacz);
    } else {
        Zaznacz(wiersz, kol, wlacz);
    }
    // Comes last, because the range above starts from the row selected before the click.
    grid->SetRow(wiersz);
}

void TKosztCeny::gridMouseUp(Qt::MouseButton b, TShiftState, int x, int y) {
    if (b != Qt::LeftButton || podglad_) return;
    const int kol = grid->Layout().ColAt(x), wiersz = grid->Layout().RowAt(y);
    if ((kol != 3 && kol != 4) || wiersz < 0 || wiersz >= static_cast<int>(wiersze_.Wiersze.size())) return;
    const TWierszCen& w = wiersze_.Wiersze[wiersz];
    if (w.MaObiekt() || (w.Kod != "M" && w.Kod != "S")) return;
    // The choice opens right under the clicked M or S heading row, for its kind alone; column 4
    // gives source 2.
    const TGridRect r = grid->CellRect(kol, wiersz);
    WybierzZrodlo(kol - 2, w.Kod == "M" ? kTypMaterial : kTypSprzet, r.Bottom);
}

namespace {

// The material markers as the grid's hints tell them: column 8 the marker, column 9 what the
// bulk and own-rate markers keep there.
std::string PodpowiedzWyroznika(std::uint8_t wm) {
    switch (wm) {
        case 1: return "Wyróżnik materiału (@ = materiał masowy)"_cp;
        case 2: return "Wyróżnik materiału (% = indywidualna stawka Kz)"_cp;
        case 3: return "Wyróżnik materiału (# = mat.inw. + Kz)"_cp;
        case 4: return "Wyróżnik materiału ($ = mat.inw. bez Kz)"_cp;
        default: return "Wyróżnik materiału (_,@,%,#,$)"_cp;
    }
}

std::string PodpowiedzStawkiWyroznika(std::uint8_t wm) {
    if (wm == 1) return "Cena jednostkowa za transport";
    if (wm == 2) return "Indywidualna stawka za transport";
    return {};
}

}  // namespace

void TKosztCeny::gridMouseMove(int x, int y) {
    if (!zazn_ || zazn_->Cokolwiek() || podglad_ || (edit && edit->isVisible())) return;
    const int kol = grid->Layout().ColAt(x), wiersz = grid->Layout().RowAt(y);
    // A cell without a hint of its own shows the window's resting hint, never the hint of the
    // cell the mouse left.
    const bool zCena =
        wiersz >= 0 && wiersz < static_cast<int>(wiersze_.Wiersze.size()) && wiersze_.Wiersze[wiersz].Cena;
    const std::string t = zCena ? PodpowiedzKomorki(*wiersze_.Wiersze[wiersz].Cena, kol) : std::string();
    hb->SetTextCenter(t.empty() ? std::string("ENTER - Poprawianie") : t);
}

// The casts rely on the side: with stronaT_ the material prices are TSrCenaT, otherwise TSrCenaI.
// An empty result lets gridMouseMove() show its resting hint.
std::string TKosztCeny::PodpowiedzKomorki(TSrCena& c, int kol) const {
    const std::uint8_t typ = c.Srodek()->Typ() & 0x7F;
    const bool mat = typ == kTypMaterial;
    std::string t;
    switch (kol) {
        case 0: t = "Symbol środka"_cp; break;
        case 1: t = "Nazwa środka"_cp; break;
        case 2: t = "Jednostka miary"; break;
        case 3:
        case 4:
            // Labour has no comparison price: its cells there stay empty.
            if (!zrodla_ || typ == kTypRobocizna) break;
            // An empty SymbolK() means the source is a price list; otherwise the prices come from
            // another estimate.
            t = zrodla_->SymbolK(kol - 2).empty() ? "Cena środka ze zbioru "_cp + zrodla_->Tabela(kol - 2, !mat)
                                                  : "Cena środka z kosztorysu "_cp + zrodla_->SymbolKosztorysu(kol - 2);
            break;
        case 5: t = "Ilość środka w tym kosztorysie"_cp; break;
        case 6: t = "Cena środka w tym kosztorysie"_cp; break;
        case 7: t = "Wartość środka w kosztorysie"_cp; break;
        case 8:
            if (!mat) break;
            if (stronaT_) t = PodpowiedzWyroznika(static_cast<TSrCenaT&>(c).WM());
            else
                t = static_cast<TSrCenaI&>(c).WliczoneKZ() ? "Koszty zakupu są wliczone w cenę materiału"_cp
                                                           : "Stawka kosztów zakupu (transportu)"_cp;
            break;
        case 9:
            if (mat && stronaT_) t = PodpowiedzStawkiWyroznika(static_cast<TSrCenaT&>(c).WM());
            else if (mat && static_cast<TSrCenaI&>(c).MatInw()) t = "Materiał inwestora"_cp;
            break;
        case 10:
            if (c.Zamrozona()) t = "Cena indywidualna. Aby usunąć znacznik, popraw cenę w kosztorysie"_cp;
            break;
        default: break;
    }
    return t;
}

// ---------------------------------------------------------------- transfer

void TKosztCeny::PrzerzutKlik() {
    if (!zazn_ || !zazn_->Cokolwiek() || podglad_) return;
    int kol = 0;
    try {
        kol = zazn_->KolumnaDocelowa();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    // 0 means the marks do not settle the target, so the user picks: the first line gives column
    // 3, the second 4.
    if (kol == 0) {
        std::vector<std::string> linie = {"1 - " + zrodla_->OpisKolumny(1), "2 - " + zrodla_->OpisKolumny(2)};
        TXListBoxWybor lista(this);
        lista.Setup(&linie, 300, "Cennik docelowy:", "Wybierz kolumnę docelową"_cp, 0);
        int wybor = -1;
        if (!lista.Execute(wybor) || wybor < 0) return;
        kol = wybor == 0 ? 3 : 4;
    }
    Przerzut(kol);
}

void TKosztCeny::Przerzut(int kol) {
    if (!zazn_ || !mgr_) return;
    try {
        if (!zazn_->MoznaPrzerzucic(kol)) throw ESafeException("Nie można przerzucić cen do tej kolumny!"_cp);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    const std::string cel = kol == 6 ? "bieżącego kosztorysu"_cp : "cennika " + zrodla_->OpisKolumny(kol - 2);
    podswietlona_ = kol;
    grid->InvalidateGrid();
    const TGridRect r = grid->CellRect(kol, grid->Row());
    const bool tak =
        OkienkoOkAnulujXY("Potwierdź"_cp, "Przerzucić zaznaczone ceny\rdo "_cp + cel + " ?", grid, r.Left, r.Bottom);
    // Cleared before the answer is looked at, so a refusal does not leave the column tinted.
    podswietlona_ = 0;
    grid->InvalidateGrid();
    if (!tak) return;
    TWermat2& k = mgr_->getWermat();
    TZaznaczenia::TWynik w;
    {
        TPobieranie czekanie(pobieranie_);
        try {
            TBusyCursorScope klepsydra;
            // If this throws, w keeps its initial values and the steps below still run, so any
            // prices written before the failure are reloaded and shown.
            w = zazn_->Przerzut(k, wiersze_.Wiersze, kol, k.Zbior(zbMater));
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        sesja_->Zmiana(w.Zmiana);
        WczytajPorownawcze();
    }
    if (w.PodgladWlasnych) {
        // The own lists with their new prices stay on view for a moment.
        podglad_ = true;
        // The disabled frame and the busy cursor last until the timer fires after 2000 ms;
        // KoniecPodgladu() undoes both, so each must stay paired with it.
        pFrame->setEnabled(false);
        BusyCursor(true);
        timerPrzywrocPodglad->SetEnabled(true);
    }
    // Rows are built after the reload, so they show the new comparison prices; the warning comes
    // last, over a finished grid.
    BudujWiersze();
    UaktualnijStan();
    if (w.Ostrzezenie)
        OkienkoBlad("Uwaga", "Nie można zapisać w wybranym cenniku\rcen z wliczonymi kosztami zakupu !"_cp);
}

void TKosztCeny::KoniecPodgladu() {
    // The busy cursor may be released only once per preview, so a second call does nothing.
    if (!podglad_) return;
    podglad_ = false;
    BusyCursor(false);
    // Enabled before setFocus() below, as Qt gives no focus to a disabled widget.
    pFrame->setEnabled(true);
    if (zazn_) zazn_->KoniecPodgladu();
    grid->setFocus();
    UaktualnijStan();
}

}  // namespace lurax
