// The materials and equipment windows' price columns, level chooser, openers and data set.
#include "prices/qt/uCenKatalog.h"

#include "catalogs/zbKatalogCen.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenMater.h"
#include "prices/CenPoziomy.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/WybPozCen.h"

#include <QApplication>

namespace lurax {

// Visible buttons are laid out from left to right; those listed in stale keep their own width and
// the rest share what is left. In a row 720 wide with one fixed at 100 and five others, each of
// the five gets (716 - 100) / 5 = 123 pixels. The row is the first visible button's parent, so the
// buttons must share one parent.
void UlozPrzyciski(const std::vector<TLurBtn*>& przyciski, int minSzer,
                   const std::vector<std::pair<const TLurBtn*, int>>& stale) {
    std::vector<TLurBtn*> widoczne;
    for (TLurBtn* b : przyciski)
        if (!b->isHidden()) widoczne.push_back(b);
    if (widoczne.empty()) return;
    auto stala = [&](const TLurBtn* b) -> const int* {
        for (const auto& [przycisk, szer] : stale)
            if (przycisk == b) return &szer;
        return nullptr;
    };
    int zajete = 0, krotkie = 0;
    for (const TLurBtn* b : widoczne)
        if (const int* w = stala(b)) zajete += *w;
        else ++krotkie;
    QWidget* rzad = widoczne.front()->parentWidget();
    // The divisor is at least 1 for the case where each visible button has a fixed width. minSzer
    // takes precedence over fitting, so in a narrow row the last buttons can run past its edge.
    const int szer = std::max(minSzer, (rzad->width() - 4 - zajete) / std::max(1, krotkie));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        const int* stalaSzer = stala(b);
        const int w = stalaSzer ? *stalaSzer : szer;
        b->setGeometry(x, 2, w, rzad->height() - 4);
        x += w;
    }
}

TCenKatalog::TCenKatalog(const TOpisOknaCen& opis, TZbKatalogCen* zbior) : opis_(opis), zbKat_(zbior) {}

TCenKatalog::~TCenKatalog() { QObject::disconnect(focusConn_); }

int TCenKatalog::Tryb() const { return zbKat_->Tryb(); }

bool TCenKatalog::Edycja() const { return editor && editor->isVisible(); }

// Items lie one level below the last group: with OstatniaGrupa 2, a row at level 3 is an item and
// lower numbers are groups.
bool TCenKatalog::JestPozycja() const { return zbKat_->Poziom() == opis_.OstatniaGrupa + 1; }

// ------------------------------------------------------------------------------ data set
bool TCenKatalog::PrzejmijZbior(TZbKatalogCen* zbior) {
    // False means nothing was taken over: the data set was null or already in use here.
    if (!zbior || zbior == zbKat_) return false;
    OdlaczZbior();
    zbKat_ = zbior;
    // The state is saved before the conditions, order and open state are changed, since
    // ZwolnijZbior later restores it for the opener. The data set is left closed and without this
    // window's handlers, which PodlaczZbior attaches.
    zbior->ZapamietajStan();
    zbior->OnAfterZmianaTrybu = nullptr;
    zbior->OnBeforeZmianaTrybu = nullptr;
    zbior->WyczyscWarunki();
    zbior->UstawIndeks(opis_.TrybIndeksu);
    if (zbior->Active()) zbior->Close();
    return true;
}

// The handlers are detached before the data set closes or returns to its saved state, so neither
// step calls into this window. Errors are swallowed to let the release finish.
void TCenKatalog::ZwolnijZbior(TZbKatalogCen* wlasny) {
    ZakonczWybor();
    OdlaczZbior();
    // A window's own data set closes; an opener's gets back the state it came with.
    try {
        if (zbKat_ == wlasny) zbKat_->Close();
        else if (zbKat_->StanZapamietany()) zbKat_->PrzywrocStan();
    } catch (...) {}
}

void TCenKatalog::PodlaczZbior() {
    zbKat_->AfterScroll = [this](TDataSet&) { PrzewinWpis(); };
    zbKat_->OnZmianaCennika = [this](TDataSet&, int n) {
        // Price lists 1 to 3 have a column here; a change of another one is ignored. KolumnyCen
        // counts from 0, so list n uses entry n - 1.
        if (n < 1 || n > 3) return;
        std::vector<std::string> h = gridhdr->Columns();
        const auto kol = static_cast<std::size_t>(opis_.KolumnyCen[n - 1]);
        const std::string s = zbKat_->GetCennik(n);
        if (kol < h.size()) h[kol] = s.empty() ? " BRAK" : s;
        gridhdr->SetColumns(h);
    };
    zbKat_->OnZmianaTrybu = [this](TDataSet&) { PoZmianieTrybu(); };
}

void TCenKatalog::OdlaczZbior() {
    if (!zbKat_) return;
    zbKat_->AfterScroll = nullptr;
    zbKat_->OnZmianaCennika = nullptr;
    zbKat_->OnZmianaTrybu = nullptr;
}

// ------------------------------------------------------------------------------ price columns

std::string TCenKatalog::Poziom(int n) const { return zbKat_->GetCennik(n); }

std::string TCenKatalog::BiezacyIndeks() const {
    if (!zbKat_->Active() || zbKat_->IsEmpty()) return {};
    return Trim(zbKat_->FieldByName("INDE").AsString());
}

void TCenKatalog::UstawPoziom(int n, const std::string& symbol) {
    if (n < 1 || n > 3) return;
    TBusyCursorScope busy;
    std::vector<std::string> lista;
    // Positions in the list count from 1. PoziomKolumny receives the symbols in list order with
    // the column number and decides which level the column gets.
    const TListaPozCen& l = ListaPozCen(opis_.Rodzaj);
    for (int i = 1; i <= l.Count(); ++i) lista.push_back(l.Pozycja(i)->Symbol);
    zbKat_->SetCennik(n, PoziomKolumny(lista, n, symbol));
    std::vector<std::string> h = gridhdr->Columns();
    // The three headings are reread from the data set, so they show what it really holds and not
    // the symbol asked for.
    for (int k = 1; k <= 3; ++k) {
        const std::string c = zbKat_->GetCennik(k);
        const auto kol = static_cast<std::size_t>(opis_.KolumnyCen[k - 1]);
        if (kol < h.size()) h[kol] = c.empty() ? " BRAK" : c;
    }
    gridhdr->SetColumns(h);
    // An opener that fills the columns before showing the window keeps the program's choice.
    if (!isVisible()) ZapamietujPoziomy = false;
    // UstawieniePoziomu may return null, in which case that column's level is not stored.
    if (ZapamietujPoziomy)
        for (int k = 1; k <= 3; ++k)
            if (std::string* u = UstawieniePoziomu(k)) *u = zbKat_->GetCennik(k);
    grid->InvalidateGrid();
}

// One level may stand in several columns, so the loop goes on after a match and clears each of
// them.
void TCenKatalog::ZwolnijPoziom(const std::string& symbol) {
    for (int n = 1; n <= 3; ++n)
        if (!symbol.empty() && zbKat_->GetCennik(n) == symbol) UstawPoziom(n, "BRAK");
}

void TCenKatalog::WybierzPoziom(int n) {
    AnulujEdycje();
    if (bWybPoz) bWybPoz->SetDown(true);
    // The destructor releases the button and restores the buttons and hints on every way out,
    // including an exception from the chooser.
    struct TPusc {
        TCenKatalog* f;
        ~TPusc() {
            if (f->bWybPoz) f->bWybPoz->SetDown(false);
            f->PokazPrzyciski();
            f->PokazHinty();
        }
    } pusc{this};
    wpc->Tytul = "Poziom cen " + std::to_string(n);
    wpc->PozWzgl = grid;
    int x = 0;
    // The chooser is placed at the left edge of the price column. A hidden column of width 0 adds
    // no grid line: widths 50, 0 and 300 give 51 + 0 + 301 = 352.
    for (int c = 0; c < opis_.KolumnyCen[n - 1]; ++c) x += grid->ColWidths(c) + (grid->ColWidths(c) > 0 ? 1 : 0);
    wpc->PozycjaX = x;
    wpc->PozycjaY = 0;
    wpc->Wybrany = zbKat_->GetCennik(n);
    hb->SetTextCenter(opis_.Rodzaj == 3 ? "Wybierz poziom cen do wyświetlania w tej kolumnie"_cp
                                        : "Wybierz poziom cen do wyświetlania"_cp);
    wpc->Execute();
    const std::string wybor = Trim(wpc->Wybrany.substr(0, std::min<std::size_t>(6, wpc->Wybrany.size())));
    // An empty choice leaves the column's level as it was.
    if (!wybor.empty()) UstawPoziom(n, wybor);
}

void TCenKatalog::bWybPozClick() {
    // The chooser opens three times, from the third price column back to the first, and an empty
    // choice in one does not stop the next.
    for (int n = 3; n >= 1; --n) WybierzPoziom(n);
}

TLurForm* TCenKatalog::OtworzOkno(const char* klasa, const std::string& tryb) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k) return nullptr;
    TZadanieOkna z(tryb, BiezacyIndeks());
    z.Zrodlo = this;
    return k->Utworz(z);
}

void TCenKatalog::PodlaczAktywacje() {
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || !isAncestorOf(now)) return;
        // The reload runs when focus enters from outside, once opening has finished, while
        // FokusZmieniony also follows moves inside the window.
        if ((!old || !isAncestorOf(old)) && !wOtwarciu_) PoAktywacji();
        FokusZmieniony();
    });
}

void TCenKatalog::PoAktywacji() {
    // An edit in progress is left alone: prices and rows are reread only in browse state.
    if (zbKat_->Active() && zbKat_->State() == TDataSetState::dsBrowse) {
        // Prices written by a window over this one (a transfer, a multiplication) show at once.
        if (const unsigned z = ZmianyPoziomow(); z != zmianyPoziomow_) {
            zmianyPoziomow_ = z;
            zbKat_->OdswiezCenniki();
        }
        zbKat_->Refresh();
    }
    // Reloaded from the names table (a scan of the folder alone would drop the service's
    // levels), so levels added or deleted meanwhile show in the chooser.
    ListaPozCen(opis_.Rodzaj) = TListaPozCen(static_cast<std::uint8_t>(opis_.Rodzaj));
    ListaPozCen(opis_.Rodzaj).Wczytaj(nullptr);
}

}  // namespace lurax
