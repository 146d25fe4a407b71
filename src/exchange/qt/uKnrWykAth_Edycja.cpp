// Editing the mapping table from its window: correcting, adding and deleting rows, new
// catalogues from the catalogue list, and the check for repeated symbols.
#include "exchange/qt/uKnrWykAth.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "exchange/wykath/WykAthSprawdz.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"

namespace lurax {

namespace {

constexpr TColor kKolorZaznaczenia = 8421504;
constexpr TColor kUsuwanie = 255;

// Gives the grid its grey selection back however the question ends.
class TCzerwoneZaznaczenie {
public:
    explicit TCzerwoneZaznaczenie(TLurDBGrid& g) : g_(g) { g_.SetSelColor(kUsuwanie); }
    ~TCzerwoneZaznaczenie() { g_.SetSelColor(kKolorZaznaczenia); }
    TCzerwoneZaznaczenie(const TCzerwoneZaznaczenie&) = delete;
    TCzerwoneZaznaczenie& operator=(const TCzerwoneZaznaczenie&) = delete;

private:
    TLurDBGrid& g_;
};

}  // namespace

void TKnrWykAth::PolozEdytor() {
    const QRect r = Grid->CurrentRowRect();
    Edytor->setGeometry(Grid->x() + Grid->BorderOffset() - 1, Grid->y() + Grid->BorderOffset() + r.top() - 1,
                        Grid->ColumnsWidth() + 2, r.height() + 2);
}

void TKnrWykAth::StartEdytora() {
    PolozEdytor();
    Edytor->ActiveField = 0;
    Edytor->NextField = 0;
    Edytor->StartEdit();
    OdswiezKontrolki();
}

void TKnrWykAth::Popraw() {
    zb_->Refresh();
    if (zb_->RecordCount() == 0) return;
    std::vector<std::string> w;
    for (int i = 1; i <= 8; ++i) w.push_back(zb_->PoleStr(i));
    Edytor->SetNewRowMode(false);
    Edytor->SetWartosciPol(w);
    zb_->Edit();
    StartEdytora();
}

void TKnrWykAth::Dodaj() {
    std::vector<std::string> w(8);
    if (zb_->RecordCount() > 0)
        for (int i = 1; i <= 8; ++i) w[static_cast<std::size_t>(i - 1)] = zb_->PoleStr(i);
    Edytor->SetWartosciPol(w);
    Edytor->SetNewRowMode(true);
    zb_->WstawPo();
    Grid->InvalidateGrid();
    StartEdytora();
}

void TKnrWykAth::Akceptuj() {
    const bool nowy = Edytor->NewRowMode();
    {
        TBusyCursorScope kursor;
        try {
            for (int i = 1; i <= 8; ++i) zb_->UstawPoleStr(i, Edytor->WartosciPol()[static_cast<std::size_t>(i - 1)]);
            zb_->Post();
        } catch (...) {
            // A refused row leaves the table as it was and the grid where it came from.
            zb_->AnulujWstawienie();
            Edytor->hide();
            Grid->setFocus();
            throw;
        }
    }
    Edytor->hide();
    Grid->setFocus();
    // The editor closes its row after this returns: the next addition opens after that and
    // takes what is typed meanwhile.
    if (nowy) return OtworzPoKlawiszu(this, [this] { Dodaj(); });
    zb_->Next();
    OdswiezKontrolki();
}

void TKnrWykAth::Anuluj() {
    zb_->AnulujWstawienie();
    Edytor->hide();
    Grid->setFocus();
    Grid->InvalidateGrid();
    OdswiezKontrolki();
}

void TKnrWykAth::Usun() {
    if (zb_->RecordCount() == 0) return;
    TCzerwoneZaznaczenie czerwone(*Grid);
    Grid->InvalidateGrid();
    if (!OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz usunąć ten rekord ?"_cp)) return;
    try {
        zb_->Delete();
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
    }
}

void TKnrWykAth::DodNowe() {
    if (!OkienkoTakNie("Dopisanie nowych katalogów"_cp,
                       "Czy uzupełnić automatycznie o nowe katalogi ze zbioru WYK.DBF ?"_cp))
        return;
    int dodane = 0;
    {
        TBusyCursorScope kursor;
        TBezKontrolek bez(*zb_);
        TZbWyk wyk;
        dodane = DodajNoweKatalogi(*zb_, wyk);
        UstawPorzadek(0);
    }
    OkienkoInfo("Informacja", dodane > 0 ? "Dodano katalogów: "_cp + std::to_string(dodane)
                                         : "Nie znaleziono żadnych\rnowych katalogów"_cp);
}

void TKnrWykAth::Sprawdz() {
    TPowtorzenia p;
    {
        TBusyCursorScope kursor;
        p = SprawdzPowtorzenia(*zb_);
    }
    UstawPorzadek(zb_->Tryb());
    OkienkoInfo("Informacja", TekstPowtorzen(p));
}

void RejestrujOknaWymiany() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        // Without a source window the host owns it: a window of the program like the others,
        // activated with the keyboard in its grid.
        auto* f = TLurForm::Create<TKnrWykAth>(WlascicielOkna(z));
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrWykAth*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrWykAth", k);
}

}  // namespace lurax
