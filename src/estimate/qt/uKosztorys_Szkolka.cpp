// The estimate window's tutorial part: the tutorial window's role, the lesson's estimate and
// commands, and the services the assistant reads (the row editor, a row's position, a
// group's row, the editor's field texts).
#include "estimate/qt/uKosztorys_Szkolka.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Uklad.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Uslugi.h"
#include "estimate/KosztEdytor.h"
#include "estimate/qt/uKosztEdytor.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"

#include <QPointer>
#include <QTimer>

#include <charconv>
#include <stdexcept>
#include <utility>

namespace lurax {

namespace {

// The tutorial window and its part; the pointer follows the window's life.
struct TOknoSzkolki {
    QPointer<TLurForm> forma;
    TKosztorysSzkolka* czesc = nullptr;
};

TOknoSzkolki& OknoSzkolki() {
    static TOknoSzkolki okno;
    return okno;
}

// The two digits after a command's word: the 1-based index of a position of the estimate.
TPozycja* PozycjaNr(TWermat2& k, const std::string& slowo, std::size_t dlugosc) {
    int n = 0;
    const char* b = slowo.data() + dlugosc;
    const auto [koniec, blad] = std::from_chars(b, slowo.data() + slowo.size(), n);
    if (blad != std::errc() || koniec == b) return nullptr;
    TPozycjeRO& p = k.getPozycje();
    if (n < 1 || n > p.GetCount()) return nullptr;
    return static_cast<TPozycja*>(p.GetItem(n));
}

}  // namespace

TKosztorysSzkolka::TKosztorysSzkolka(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysPodokna& podokna,
                                     TKosztorysUklad& uklad)
    : m_(m), forma_(m.Forma), okno_(okno), k_(m.K), tryb_(m.Tryb), podokna_(podokna), uklad_(uklad) {}

TKosztorysSzkolka::~TKosztorysSzkolka() {
    if (OknoSzkolki().czesc == this) OknoSzkolki() = {};
}

bool TKosztorysSzkolka::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

// ---------------------------------------------------------------- the tutorial window

TLurForm* TKosztorysSzkolka::Okno() { return OknoSzkolki().forma ? OknoSzkolki().forma.data() : nullptr; }

void TKosztorysSzkolka::Zamknij() {
    const TOknoSzkolki o = std::exchange(OknoSzkolki(), {});
    if (!o.forma) return;
    TLurForm* f = o.forma;
    f->close();
    // Closing asked about the user's own estimate and the user kept it.
    if (o.forma && !f->Destroying() && f->isVisible()) o.czesc->Opusc();
}

void TKosztorysSzkolka::Zostan() {
    if (Okno() && Okno() != &forma_) Zamknij();
    m_.Szkolka = true;
    // The lesson types the whole symbol and goes on to its next step without Enter.
    k_.edSym->LeaveWhenFull = true;
    OknoSzkolki() = {&forma_, this};
}

// The window keeps the user's estimate as an ordinary estimate window.
void TKosztorysSzkolka::Opusc() {
    m_.Szkolka = false;
    k_.edSym->LeaveWhenFull = false;
    if (OknoSzkolki().czesc == this) OknoSzkolki() = {};
    uklad_.PokazTryb();
}

// An estimate of the store in the tutorial window is the user's own work (one chosen there
// with Esc and the tree, or created through a lesson): it is closed only as the window's own
// close would, asking to keep changes; false when the user keeps it open.
bool TKosztorysSzkolka::Zwolnij() {
    if (m_.EdytorPracuje()) m_.EdytorOkna.get()->Edytor().Przerwij();
    // A dialog over the estimate works on its working copy: it goes before the estimate.
    podokna_.Usun();
    if (!JestWermat()) return true;
    TWermatMgr* m = okno_.Menedzer();
    if (m->ZPliku()) {
        m->ZamknijBezZapisu();
        return true;
    }
    if (tryb_.Biezacy() == kTrybWzorzec || tryb_.Biezacy() == kTrybNazwy) m->ZamknijNowyBezZapisu();
    else m->ZamknijPytaj(false);
    return !JestWermat();
}

bool TKosztorysSzkolka::Dalej() {
    if (!okno_.OknoSamouczka() || !AssistExists() || !GetAssist()->SkryptAktywny("01.nowy")) return false;
    GetAssist()->PokazKrok("02.nazwy");
    return true;
}

void TKosztorysSzkolka::PrzygotujKosztorys(TWermat2& w) {
    TWermatUpdate zmiana(w);
    // The tutorial's estimate carries its levels marked set; it prices with the user's.
    // Marked set as the opening's check reads them: set, and set before this opening.
    if (w.PoziomyCenT().getStan(TPoziomyCen::kUstalone)) {
        w.setPoziomyCenT(DomyslnePoziomyCenT());
        w.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        w.PoziomyCenT().setStan(TPoziomyCen::kBylyUstalone, true);
    }
    if (w.PoziomyCenI().getStan(TPoziomyCen::kUstalone)) {
        w.setPoziomyCenI(DomyslnePoziomyCenI());
        w.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);
        w.PoziomyCenI().setStan(TPoziomyCen::kBylyUstalone, true);
    }
    if (w.BrakGrup()) {
        w.setDokladnosc(1, 3);
        w.setDokladnosc(2, 2);
    }
}

// ---------------------------------------------------------------- the lesson's commands

void TKosztorysSzkolka::PoOtwarciu() {
    if (polecenia_.empty()) return;
    QTimer::singleShot(0, &forma_, [this] { Polecenia(std::exchange(polecenia_, std::string())); });
}

void TKosztorysSzkolka::Polecenia(const std::string& polecenia) {
    TKosztorysWiersze* wiersze = m_.Wiersze.get();
    if (!JestWermat() || !wiersze) return;
    TWermatMgr* m = okno_.Menedzer();
    TWermat2& k = m->getWermat();
    if (polecenia == "\x01") {
        // No position yet: the first row is started at once.
        m_.Wyslij(TKomunikat::DalszeDopisywanie, 0);
        return;
    }
    wiersze->PrzebudujWiersze(false);
    std::string reszta = polecenia;
    while (!reszta.empty()) {
        const std::string slowo = Trim(WytnijDo(reszta, " "));
        if (slowo == "lastrow") {
            m_.PokazWiersz(k_.grid->RowCount() - 1);
        } else if (slowo == "lastpoz") {
            m_.PokazWiersz(wiersze->ZnajdzWiersz(k_.grid->RowCount(), true, nullptr, Rodzaje({rwPozycja})));
        } else if (slowo.rfind("rozwpoz", 0) == 0 || slowo.rfind("rozwskl", 0) == 0) {
            if (TPozycja* p = PozycjaNr(k, slowo, 7)) m->ZwinRozwin(*p, slowo[4] == 'p' ? 0 : 1, 1);
        } else if (slowo.rfind("usunpoz", 0) == 0) {
            TPozycja* p = PozycjaNr(k, slowo, 7);
            if (!p) continue;
            m->DodajKopie("Usunięcie pozycji"_cp);
            try {
                p->getLista().Usun(p->getIndeks());
            } catch (...) {
                m->Cofnij();
                throw;
            }
            m_.ZmianaKosztorysu();
        } else if (slowo == "wydr") {
            m_.Wyslij(TKomunikat::Drukuj, 5);
        }
    }
}

// ---------------------------------------------------------------- services of the assistant

TPozycja* TKosztorysSzkolka::PozycjaWWierszu(int row) const {
    TKosztorysWiersze* wiersze = m_.Wiersze.get();
    if (!wiersze || row < 0 || row >= k_.grid->RowCount()) return nullptr;
    return wiersze->PozycjaWiersza(row);
}

int TKosztorysSzkolka::WierszGrupy(int n) const {
    TKosztorysWiersze* wiersze = m_.Wiersze.get();
    if (!wiersze || !JestWermat()) return -1;
    TGrupy& g = okno_.Menedzer()->getWermat().Grupy();
    if (n < 1 || n > g.GetCount()) return -1;
    return wiersze->ZnajdzWiersz(-1, false, g.Grupa(n), Rodzaje({rwGrupa}));
}

std::string TKosztorysSzkolka::TekstPolaEdytora(int n) const {
    TKosztEdytorOkno* okno = m_.EdytorOkna.get();
    if (!m_.EdytorPracuje() || !okno) return {};
    TKosztEdytor& e = okno->Edytor();
    if (n <= 0) n = e.Pole();
    try {
        return e.Wartosc(n);
    } catch (const std::out_of_range&) {
        return {};
    }
}

}  // namespace lurax
