// The estimate window read by the assistant's conditions, anchors and actions, and the
// tutorial's estimate window behind the lessons' preparations.
#include "estimate/qt/uKosztorys_Asystent.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztEdytor.h"
#include "estimate/KosztWymiary.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Szkolka.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurListBox.h"
#include "ui/uLurForm.h"

#include <QObject>
#include <QPointer>
#include <QRect>

namespace lurax {
namespace {

// A child of its window, so it goes with it; the window may start closing while the
// assistant still reads it, hence the guarded pointer.
class TKosztorysAsystenta final : public QObject, public IKosztorysOknaAsystenta {
public:
    explicit TKosztorysAsystenta(IOknoAsystenta& k) : QObject(&k.FormaOkna()), forma_(&k.FormaOkna()), k_(&k) {}

    int BiezacyWiersz() override { return Wiersze() ? Siatka().Row() : -1; }
    int LiczbaWierszy() override { return Wiersze() ? Siatka().RowCount() : 0; }
    int WierszGrupy(int numer) override { return Okno() ? Okno()->CzescSzkolki().WierszGrupy(numer) : -1; }
    void PokazWiersz(int wiersz) override {
        if (Wiersze()) Siatka().MakeRowVisible(wiersz);
    }
    std::optional<TPozycjaAsystenta> PozycjaWWierszu(int wiersz) override;
    std::string RodzajWiersza(int wiersz) override;
    bool EdytorOtwarty() override {
        IKosztEdytor* ed = Okno() ? Okno()->EdytorWierszy() : nullptr;
        return ed && ed->Pracuje() && Okno()->EdytorSiatkiJesli();
    }
    std::string RodzajEdytowanego() override {
        return EdytorOtwarty() ? std::string(NazwaRodzajuWiersza(Okno()->EdytorWierszy()->RodzajEdytowany()))
                               : std::string();
    }
    bool ListaEdytora() override { return KontrolkaEdytora("kosztedlb") != nullptr; }
    int StanEdycji() override { return EdytorOtwarty() ? Okno()->EdytorWierszy()->TrybEdytora() : -1; }
    int BiezacePole() override { return EdytorOtwarty() ? Okno()->EdytorWierszy()->Pole() : 0; }
    // The editor keeps the estimate's letter code; scripts compare in the program's.
    std::string TekstPolaEdytora(int pole) override {
        return Okno() ? ZKoduWewn(Okno()->CzescSzkolki().TekstPolaEdytora(pole)) : std::string();
    }
    QWidget* KontrolkaEdytora(const std::string& nazwa) override;
    QRect KomorkaWiersza(int wiersz) override;

private:
    // The window's face while the window lasts.
    IOknoAsystenta* Okno() const { return forma_ ? k_ : nullptr; }
    TLurGrid& Siatka() const { return *k_->KontrolkiOkna().grid; }
    // The rows exist only while an estimate shows in the grid.
    bool Wiersze() const { return Okno() && k_->WierszeSiatki() && k_->Kosztorys(); }

    QPointer<TLurForm> forma_;
    IOknoAsystenta* k_;
};

std::optional<TPozycjaAsystenta> TKosztorysAsystenta::PozycjaWWierszu(int wiersz) {
    const TPozycja* p = Wiersze() ? k_->CzescSzkolki().PozycjaWWierszu(wiersz) : nullptr;
    if (!p) return std::nullopt;
    TPozycjaAsystenta a;
    a.RozwPoz = !p->getFlaga(0);  // bit 0 marks a collapsed item
    a.RozwSkl = p->getFlaga(1);
    a.RozwOpis = p->getFlaga(2);
    a.Typ = p->getLiteraTypu();
    a.Sym = ZKoduWewn(TrimRight(p->Symbol()));
    return a;
}

std::string TKosztorysAsystenta::RodzajWiersza(int wiersz) {
    if (!Wiersze() || wiersz < 0 || wiersz >= Siatka().RowCount()) return {};
    TRodzajWiersza rodzaj = rwNull;
    TWermatObj* obiekt = nullptr;
    k_->WierszeSiatki()->RodzajWiersza(wiersz, rodzaj, obiekt);
    return rodzaj == rwNull ? std::string() : std::string(NazwaRodzajuWiersza(rodzaj));
}

QWidget* TKosztorysAsystenta::KontrolkaEdytora(const std::string& nazwa) {
    if (!EdytorOtwarty()) return nullptr;
    if (nazwa == "kosztedytor") return k_->EdytorSiatkiJesli()->Kontrolka();
    if (nazwa == "kosztedlb") {
        TLurListBox* lista = k_->EdytorSiatkiJesli()->Lista();
        return lista && lista->isVisible() ? lista : nullptr;
    }
    return nullptr;
}

QRect TKosztorysAsystenta::KomorkaWiersza(int wiersz) {
    if (!Wiersze() || wiersz < 0 || wiersz >= Siatka().RowCount()) return {};
    return ToQRect(Siatka().CellRect(0, wiersz));
}

class TSzkolkaOkna final : public ISzkolkaKosztorysu {
public:
    void OtworzKosztorysSzkolki(const std::string& plik, const std::string& opcje) override {
        if (plik.empty()) {
            OtworzSzkolkeKosztorysu(nullptr, {});
            return;
        }
        // Read whole before the window opens it: the lesson's file may be gone by the time
        // the window's posted steps run.
        TPamiecKontenera tresc;
        tresc.LoadFromFile(plik);
        tresc.SetPosition(0);
        OtworzSzkolkeKosztorysu(&tresc, opcje);
    }
    void ZamknijKosztorysSzkolki() override { TKosztorysSzkolka::Zamknij(); }
};

}  // namespace

IKosztorysOknaAsystenta* KosztorysAsystenta(QWidget* okno) {
    auto* k = dynamic_cast<IOknoAsystenta*>(okno);
    if (!k || k->FormaOkna().Destroying()) return nullptr;
    for (QObject* c : k->FormaOkna().children())
        if (auto* a = dynamic_cast<TKosztorysAsystenta*>(c)) return a;
    return new TKosztorysAsystenta(*k);
}

ISzkolkaKosztorysu& SzkolkaOknaKosztorysu() {
    static TSzkolkaOkna szkolka;
    return szkolka;
}

}  // namespace lurax
