// The estimate manager: undo copies, autosave and the disk copies in the work folder.
#include "engine/WermatMgr.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Timers.h"
#include "core/ext_Czekanie.h"
#include "core/ext_System.h"
#include "engine/KopiaAwaryjna.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_ZapisKopii.h"
#include "engine/WermatMgr_Przygotowanie.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>
#include <vector>
#include <filesystem>

namespace fs = std::filesystem;

namespace lurax {

TWermatKopia::TWermatKopia(TWermat2& kosztorys, std::string opis, std::int64_t rozmiar, const TWermatKopia* poprzednia)
    : Opis(std::move(opis)) {
    // Reserving the size of the previous copy spares the regrowing of the buffer, which for
    // a large estimate costs more than the writing itself. The room is not cleared: the
    // writer fills it.
    if (rozmiar > 0) Dane.Rezerwuj(rozmiar);
    // An installed writer of whole estimates writes every copy itself, in full.
    if (SerializacjaDomyslna()) {
        const bool zMapa = poprzednia && poprzednia->fMapa;
        fMapa = ZapiszKopie(kosztorys, Dane, zMapa ? poprzednia->fMapa.get() : nullptr,
                            zMapa ? poprzednia->Dane.Memory() : nullptr);
    } else {
        SerializacjaWermata().Zapisz(kosztorys, Dane);
    }
    const std::int64_t n = Dane.Position();
    Dane.SetSize(n);
    // A copy of an estimate that shrank a lot must not hold the old reserve for as long as
    // it is kept.
    if (rozmiar > 2 * n) {
        Dane.Przytnij();
        Dane.SetPosition(n);
    }
    Zmieniony = kosztorys.fZmieniony;
}

TWermatKopia::TWermatKopia() = default;

TWermatKopia::~TWermatKopia() = default;

void TWermatKopia::ZwolnijMape() { fMapa.reset(); }

int TWermatKopia::CzesciPrzeniesione() const { return fMapa ? fMapa->Przeniesione : 0; }

bool TWermatKopia::TeSameBajty(TWermatKopia& inna) {
    const std::int64_t n = Dane.Size();
    return n == inna.Dane.Size() && std::memcmp(Dane.Memory(), inna.Dane.Memory(), static_cast<std::size_t>(n)) == 0;
}

void TWermatKopia::PrzejmijMape(TWermatKopia& inna) { fMapa = std::move(inna.fMapa); }

// ---- Undo copies.

namespace {

// Fewer than one copy would leave nothing to free when the list is full.
std::size_t LimitKopii() { return static_cast<std::size_t>(std::max(1, MaxKopieWermata)); }

}  // namespace

void TWermatMgr::DodajKopie(const std::string& opis) {
    TWermatMgr& m = Ja();
    TWermat2& k = m.getWermat();
    TBusyCursorScope kursor;
    // The new copy is taken while the last one still stands, to take its unchanged parts
    // (from the copy written in idle time when there is one: it is the later).
    TWermatKopia* ostatnia = m.fKopie.empty() ? nullptr : m.fKopie.back().get();
    TWermatKopia* wzor = m.fKopiaNastepna && m.fKopiaNastepna->MaMape() ? m.fKopiaNastepna.get() : ostatnia;
    std::shared_ptr<TWermatKopia> kopia = m.KopiaKroku(std::make_shared<TWermatKopia>(k, opis, m.fRozmiarKopii, wzor));
    if (ostatnia) ostatnia->ZwolnijMape();
    while (m.fKopie.size() >= LimitKopii()) m.fKopie.erase(m.fKopie.begin());
    m.fKopie.push_back(std::move(kopia));
    m.PoZmianieKopii();
    m.fRozmiarKopii = m.fKopie.back()->Dane.Size();
    // The memory a restore of this copy will build in, made ready while the user works. Once
    // restores are prepared ahead (the window asks in its idle time), the restore of this
    // copy is prepared at once: the thread reads and calculates it while the step that
    // follows runs, and an undo pressed straight after the step waits for what is left
    // instead of all of it, and a second restore of it is begun after the first
    // (`PrzygotujDrugie`). The memory is then the dropped preparation's (asked for as well,
    // it would hold a third estimate's worth).
    if (m.fPrzygotowanie) {
        PrzygotujNajnowsza();
        m.PrzygotujDrugie();
    } else {
        PrzygotujPrzywrocenie();
    }
    m.DoKopia(true, m.fKopie.back().get());
}

int TWermatMgr::IloscKopii() const { return static_cast<int>(Ja().fKopie.size()); }

TWermatKopia& TWermatMgr::getKopia(int index) const {
    const TWermatMgr& m = Ja();
    TWermatKopia& kopia = m.Kopia(index);
    // The caller may change the copy: the threads must be done reading it.
    for (TPrzygotowanieCofniecia* p : {m.fPrzygotowanie.get(), m.fPrzygotowanieDrugie.get()}) {
        if (!p || !p->Przygotowuje(kopia)) continue;
        p->Czekaj();
        p->Porzuc();
    }
    return kopia;
}

TWermatKopia& TWermatMgr::Kopia(int index) const {
    const auto& kopie = Ja().fKopie;
    if (index < 0 || index >= static_cast<int>(kopie.size())) {
        char bufor[96];
        std::snprintf(bufor, sizeof bufor, "TWermatMgr - przekroczenie indeksu kopii (%d/%d)", index + 1,
                      static_cast<int>(kopie.size()));
        throw EWermatMgr(bufor);
    }
    return *kopie[static_cast<std::size_t>(index)];
}

void TWermatMgr::PrzygotujCofniecie() {
    // An estimate only browsed takes no copies.
    const TWermatMgr& m = Ja();
    if (m.fNastepnaZOtwarcia && m.fWermat && m.fWermat->TrybPrzegladania()) PorzucNastepna();
    PrzygotujNajnowsza();
    PrzygotujNastepna();
}

void TWermatMgr::PrzygotujNajnowsza() {
    TWermatMgr& m = Ja();
    // An installed reader of whole estimates reads every restore itself.
    if (!m.fWermat || !SerializacjaDomyslna()) return;
    try {
        if (!m.fPrzygotowanie) {
            m.fPrzygotowanie = std::make_unique<TPrzygotowanieCofniecia>();
            // Asked before the first step (the window's idle time after opening): the first
            // copy is then prepared as soon as it is taken, like every later one, and the
            // memory its restores build in (the first and the second, `PrzygotujDrugie`) is
            // made ready now, while the user reads the estimate. Otherwise the first undo of a
            // process waited for the system to clear every page of a second estimate (over a
            // second at 50 000 items). An estimate only browsed takes no copies.
            // A restore being built from the opening's bytes is the first: the memory in use
            // then holds about two estimates, and only the second restore's is made ready.
            if (m.fKopie.empty() && !m.fWermat->TrybPrzegladania()) {
                if (m.fNastepnaZOtwarcia) PrzygotujPrzywrocenie(1, 2);
                else PrzygotujPrzywrocenie(2);
                // Its thread's heap as well (WermatMgr_Przygotowanie.cpp): the steps that follow
                // hand the preparations round, and this one's first build comes with an undo.
                m.fPrzygotowanie->Rozgrzej();
            }
        }
        if (m.fKopie.empty()) return;
        const std::shared_ptr<TWermatKopia>& kopia = m.fKopie.back();
        if (m.fPrzygotowanie->Przygotowuje(*kopia)) return;
        m.fPrzygotowanie->Zacznij(kopia, std::make_unique<TWermat2>(m.fWermat->SymbolBezKresek()));
    } catch (const std::exception&) {
        // Only ahead of time: the undo reads the copy itself.
    }
}

// What tells whether the estimate changed since the copy for the next step was written: only
// whether writing it again is worth it (the step compares the bytes).
TWermatMgr::TStanNastepnej TWermatMgr::StanNastepnej(const TWermat2& k) {
    const THistZmian& h = k.HistZmian();
    return TStanNastepnej{k.IdKopii(),
                          k.ZmianyPozaGrupamiKopii(),
                          k.LicznikStruktury(),
                          k.LicznikCichychZmian(),
                          h.GetCount() >= 0 ? static_cast<double>(h.getDataZmiany()) : 0.0,
                          PoziomZaokraglania};
}

// Begun as the undo begins, with the estimate about to be replaced (the restored one keeps its
// browse mode and symbol): the second restore of the copy then runs beside the undo itself,
// and whatever the spare thread was preparing for the step that is being undone stops at once.
// The marks are taken once the restored estimate stands (`Przywroc`).
void TWermatMgr::NastepnaZPrzywroconej(std::shared_ptr<TWermatKopia> kopia) {
    PorzucNastepna();
    const TWermat2& k = *fWermat;
    if (k.TrybPrzegladania()) return;
    // Its map describes the estimate about to be replaced.
    kopia->ZwolnijMape();
    if (fPrzygotowanieDrugie && fPrzygotowanieDrugie->Przygotowuje(*kopia)) {
        std::swap(fPrzygotowanieNastepnej, fPrzygotowanieDrugie);
        fKopiaNastepna = std::move(kopia);
        return;
    }
    try {
        if (!fPrzygotowanieNastepnej) fPrzygotowanieNastepnej = std::make_unique<TPrzygotowanieCofniecia>();
        // For later: the undo about to wait for the newest copy's restore must not share the
        // kept threads with it.
        std::shared_ptr<const std::atomic<bool>> poBudowie;
        if (fPrzygotowanie && fPrzygotowanie->Przygotowuje(*kopia)) poBudowie = fPrzygotowanie->Buduje();
        if (!fPrzygotowanieNastepnej->Zacznij(kopia, std::make_unique<TWermat2>(k.SymbolBezKresek()), poBudowie))
            return;
        fKopiaNastepna = std::move(kopia);
    } catch (const std::exception&) {
        // Only ahead of time, as in idle time.
    }
}

// A step undone at once and another step taken from the restored estimate (a user trying a
// change and taking it back) gives that step the undone one's copy, the same bytes, which the
// restored copy's second restore stands for. Begun only as the undo began, that restore had
// the time of the next step alone, and the next step's undo waited for the rest of it (a read,
// a calculation and a check of the whole estimate). Begun with the step, beside the first
// restore, it has the time of both.
void TWermatMgr::PrzygotujDrugie() {
    if (fPrzygotowanie && !fKopie.empty()) PrzygotujDrugie(fKopie.back(), *fPrzygotowanie);
}

void TWermatMgr::PrzygotujDrugie(const std::shared_ptr<TWermatKopia>& kopia, TPrzygotowanieCofniecia& pierwsze) {
    if (!fWermat || fWermat->TrybPrzegladania() || !pierwsze.Przygotowuje(*kopia)) return;
    try {
        if (!fPrzygotowanieDrugie) fPrzygotowanieDrugie = std::make_unique<TPrzygotowanieCofniecia>();
        if (fPrzygotowanieDrugie->Przygotowuje(*kopia)) return;
        // Its thread may still be reading a copy dropped by the undo before (the bytes it
        // took cannot be left halfway); the spare one is free when the step took its copy.
        TPrzygotowanieCofniecia* wolne = fPrzygotowanieNastepnej.get();
        if (!fKopiaNastepna && wolne && !wolne->Zajete() && fPrzygotowanieDrugie->Zajete())
            std::swap(fPrzygotowanieDrugie, fPrzygotowanieNastepnej);
        // Not while the restore an undo asks for next is built, even one begun for later: two
        // builds beside each other share the kept threads, and the one needed first took up
        // to twice as long (the slowest undos of a process).
        pierwsze.Najnowsza();
        fPrzygotowanieDrugie->Zacznij(kopia, std::make_unique<TWermat2>(fWermat->SymbolBezKresek()), pierwsze.Buduje(),
                                      pierwsze.Otwiera());
    } catch (const std::exception&) {
        // Only ahead of time, as the first.
    }
}

// Written only once the estimate is calculated (a calculation sets item prices without a
// notice, which the step's copy would then not match) and changed since the last time, and
// not while the newest copy is still being prepared, once or twice: an undo pressed now waits
// for that one, and the next idle time (the user moving to the next step) comes soon enough.
void TWermatMgr::PrzygotujNastepna() {
    TWermatMgr& m = Ja();
    if (!m.fPrzygotowanie || !m.fWermat || !SerializacjaDomyslna() || m.fPrzygotowanie->Zajete()) return;
    if (m.fPrzygotowanieDrugie && m.fPrzygotowanieDrugie->Zajete()) return;
    TWermat2& k = *m.fWermat;
    if (k.TrybPrzegladania() || !k.fPoliczony) return;
    const TStanNastepnej stan = StanNastepnej(k);
    if (m.fKopiaNastepna && !m.fNastepnaZOtwarcia && m.fStanNastepnej == stan) return;
    const bool zOtwarcia = std::exchange(m.fNastepnaZOtwarcia, false);
    // Its preparation is dropped by the next one's start.
    m.PorzucDrugaNastepnej();
    m.fKopiaNastepna.reset();
    try {
        TBusyCursorScope kursor;
        TWermatKopia* wzor = m.fKopie.empty() ? nullptr : m.fKopie.back().get();
        auto kopia = std::make_shared<TWermatKopia>(k, std::string(), m.fRozmiarKopii, wzor);
        if (zOtwarcia && m.fPrzygotowanieNastepnej &&
            m.fPrzygotowanieNastepnej->Przejmij(kopia, std::make_unique<TWermat2>(k.SymbolBezKresek()))) {
            m.fKopiaNastepna = std::move(kopia);
            m.fStanNastepnej = stan;
            // The step straight after opening takes this copy, and a step undone at once and
            // made again (or another step) needs its second restore: begun now, not with the
            // step, it is not read when the second undo of the process comes.
            m.PrzygotujDrugie(m.fKopiaNastepna, *m.fPrzygotowanieNastepnej);
            return;
        }
        if (!m.fPrzygotowanieNastepnej) m.fPrzygotowanieNastepnej = std::make_unique<TPrzygotowanieCofniecia>();
        if (!m.fPrzygotowanieNastepnej->Zacznij(kopia, std::make_unique<TWermat2>(k.SymbolBezKresek()))) return;
        m.fKopiaNastepna = std::move(kopia);
        m.fStanNastepnej = stan;
    } catch (const std::exception&) {
        // Only ahead of time: the step takes its copy itself.
    }
}

std::shared_ptr<TWermatKopia> TWermatMgr::KopiaKroku(std::shared_ptr<TWermatKopia> kopia) {
    TWermatMgr& m = Ja();
    std::shared_ptr<TWermatKopia> nastepna = std::move(m.fKopiaNastepna);
    if (std::exchange(m.fNastepnaZOtwarcia, false)) {
        // The opening's copy may still be being written: its thread compares then.
        if (!nastepna || !m.fPrzygotowanieNastepnej ||
            !m.fPrzygotowanieNastepnej->Przejmij(kopia, std::make_unique<TWermat2>(m.fWermat->SymbolBezKresek()))) {
            PorzucNastepna();
            return kopia;
        }
        std::swap(m.fPrzygotowanie, m.fPrzygotowanieNastepnej);
        if (m.fPrzygotowanieNastepnej) m.fPrzygotowanieNastepnej->Porzuc();
        return kopia;
    }
    // Only the same bytes: a change that moved no mark, or the estimate calculated since,
    // gives other bytes, and the preparation of those would restore something else.
    if (!nastepna || !m.fPrzygotowanieNastepnej || !nastepna->TeSameBajty(*kopia)) {
        PorzucNastepna();
        return kopia;
    }
    nastepna->Opis = std::move(kopia->Opis);
    nastepna->Zmieniony = kopia->Zmieniony;
    nastepna->PrzejmijMape(*kopia);
    // The preparation of the newest copy becomes the spare: a newer copy drops it anyway.
    std::swap(m.fPrzygotowanie, m.fPrzygotowanieNastepnej);
    m.fPrzygotowanieNastepnej->Porzuc();
    return nastepna;
}

const TWermatKopia* TWermatMgr::KopiaNastepna() const { return Ja().fKopiaNastepna.get(); }

void TWermatMgr::PorzucDrugaNastepnej() {
    if (fKopiaNastepna && fPrzygotowanieDrugie && fPrzygotowanieDrugie->Przygotowuje(*fKopiaNastepna))
        fPrzygotowanieDrugie->Porzuc();
}

void TWermatMgr::PorzucNastepna() {
    TWermatMgr& m = Ja();
    m.PorzucDrugaNastepnej();
    m.fKopiaNastepna.reset();
    m.fNastepnaZOtwarcia = false;
    if (m.fPrzygotowanieNastepnej) m.fPrzygotowanieNastepnej->Porzuc();
}

void TWermatMgr::PoZmianieKopii() {
    TWermatMgr& m = Ja();
    for (TPrzygotowanieCofniecia* p : {m.fPrzygotowanie.get(), m.fPrzygotowanieDrugie.get()}) {
        if (!p) continue;
        if (m.fKopie.empty() || !p->Przygotowuje(*m.fKopie.back())) p->Porzuc();
    }
}

std::unique_ptr<TWermat2> TWermatMgr::Odtworz(TWermatKopia& kopia, const TWermat2& stary) {
    TWermatMgr& m = Ja();
    if (m.fPrzygotowanie)
        if (std::unique_ptr<TWermat2> gotowy = m.fPrzygotowanie->Wez(kopia, stary.SymbolBezKresek())) return gotowy;
    auto nowy = std::make_unique<TWermat2>(stary.SymbolBezKresek());
    // Also when another reader is installed: the copy builds the whole estimate.
    pula::TZakresBudowy budowa;
    kopia.Dane.SetPosition(0);
    SerializacjaWermata().Wczytaj(*nowy, kopia.Dane);
    nowy->HistZmian().UsunOstatnia();
    // Calculated as a prepared restore is, so that an undo gives the same whichever way it
    // went.
    try {
        nowy->Przelicz();
    } catch (const std::exception&) {
        // The estimate's own problem, not the restore's: the window's next calculation meets
        // it and says why, as after any step.
    }
    return nowy;
}

void TWermatMgr::PrzywrocKopie(int index) { Przywroc(index, false); }

void TWermatMgr::Przywroc(int index, bool doTymczasowego) {
    TWermatMgr& m = Ja();
    TWermatKopia& kopia = m.Kopia(index);
    std::shared_ptr<TWermatKopia> przywrocona = m.fKopie[static_cast<std::size_t>(index)];
    TWermat2& stary = m.getWermat();
    TBusyCursorScope kursor;
    const std::int64_t sekundy = stary.HistZmian().CzasSesji();
    std::unique_ptr<TWermat2> nowy;
    const bool nastepna = m.fPrzygotowanie && SerializacjaDomyslna();
    if (nastepna) m.NastepnaZPrzywroconej(przywrocona);
    try {
        nowy = m.Odtworz(kopia, stary);
    } catch (const std::exception& e) {
        // The estimate in use stays, and so do the copies: a later undo may still work.
        if (nastepna) m.PorzucNastepna();
        OkienkoBlad("Błąd"_cp, "Nie udało się przywrócić kopii kosztorysu.\r"_cp + e.what());
        throw EAbort();
    }
    nowy->HistZmian().UstawCzasSesji(sekundy);
    nowy->fZmieniony = kopia.Zmieniony;
    nowy->setTrybPrzegladania(stary.TrybPrzegladania());
    for (int z = 0; z < kZbiorowKosztorysu; ++z)
        nowy->setZbior(static_cast<TZbiorKosztorysu>(z), stary.Zbior(static_cast<TZbiorKosztorysu>(z)));
    m.PodlaczWermat(*nowy);
    // The replaced estimate is freed on a thread of its own: for a large estimate that was a
    // quarter of a restore, spent touching every object once more. No copy, list or view of
    // the manager's refers into it (views follow `getWermat` and the structure count), and
    // `stary` is not used past this point. Kept as the working copy it is a copy no longer.
    std::unique_ptr<TWermat2> zastapiony = std::exchange(m.fWermat, std::move(nowy));
    if (doTymczasowego) {
        zastapiony->OnChange = nullptr;
        zastapiony->OnPoliczony = nullptr;
        zastapiony->OnProgress = nullptr;
        ++zastapiony->Liczniki()->Struktura;
        zastapiony = std::exchange(m.fWermatTymczasowy, std::move(zastapiony));
    }
    if (zastapiony) ZwolnijWTle(std::move(zastapiony));
    // Views of the old estimate must notice even when the copy added and freed nothing; the
    // restored estimate's count is its own, so views of other estimates keep their maps.
    ++m.fWermat->Liczniki()->Struktura;
    m.WermatZmieniony();
    m.DoKopia(false, &kopia);
    m.UsunKopie(index);
    if (!nastepna) {
        m.PorzucNastepna();
        return;
    }
    if (m.fKopiaNastepna != przywrocona) return;
    // Without a calculation the next step's copy (taken after one, which sets item prices
    // silently) would not match it.
    if (m.fWermat->fPoliczony) m.fStanNastepnej = StanNastepnej(*m.fWermat);
    else m.PorzucNastepna();
}

void TWermatMgr::Cofnij() {
    const int n = IloscKopii();
    if (n == 0) throw EWermatMgr("TWermatMgr - przekroczenie indeksu kopii (0/0)");
    PrzywrocKopie(n - 1);
}

void TWermatMgr::CofnijDoTymczasowego() {
    const int n = IloscKopii();
    if (n == 0) throw EWermatMgr("TWermatMgr - przekroczenie indeksu kopii (0/0)");
    Przywroc(n - 1, true);
}

TParamWydruku& TWermatMgr::CofnijZachowajWydruk() {
    const std::uint16_t maska = getWermat().ParamWydruku().ZmienioneWyd;
    Cofnij();
    TParamWydruku& p = getWermat().ParamWydruku();
    p.ZmienioneWyd = maska;
    return p;
}

void TWermatMgr::UsunKopie(int od) {
    auto& kopie = Ja().fKopie;
    while (static_cast<int>(kopie.size()) > std::max(od, 0)) kopie.pop_back();
    PoZmianieKopii();
}

void TWermatMgr::UsunOstatniaKopie() {
    auto& kopie = Ja().fKopie;
    if (!kopie.empty()) kopie.pop_back();
    PoZmianieKopii();
}

void TWermatMgr::ListaKopii(std::vector<std::string>& linie) const {
    linie.clear();
    const auto& kopie = Ja().fKopie;
    for (auto it = kopie.rbegin(); it != kopie.rend(); ++it) linie.push_back((*it)->Opis);
}

// ---- Autosave.

namespace {

std::mutex& OtwarteMutex() {
    static std::mutex m;
    return m;
}

std::set<TWermatMgr*>& Otwarte() {
    static std::set<TWermatMgr*> s;
    return s;
}

}  // namespace

// Keeps the estimate as an emergency copy on this computer (a save the store refused); true
// when the copy is written.
bool TWermatMgr::ZapiszAwaryjnie(TWermat2& k) {
    try {
        TMemoryStream tresc;
        k.BeginUpdate();
        try {
            SerializacjaWermata().Zapisz(k, tresc);
        } catch (...) {
            k.EndUpdateBezZmian();
            throw;
        }
        k.EndUpdateBezZmian();
        return ZapiszKopieAwaryjna(k.SymbolBezKresek(),
                                   std::string(tresc.Memory(), static_cast<std::size_t>(tresc.Size())));
    } catch (const std::exception&) {
        return false;  // the failure of the save itself is what the user is told about
    }
}

// Called inside the handler of a failed save or autosave: the store did not take the
// estimate, so its changes are kept on this computer until a save succeeds, and the estimate
// stays open and marked changed. A refusal in words (too large, no room) also says so, so
// that nobody takes the work for stored.
void TWermatMgr::ZapisNieudany() {
    fOpisPostepu.clear();
    if (!fWermat) throw;
    const bool kopia = ZapiszAwaryjnie(*fWermat);
    try {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const ESafeException& e) {
        if (!kopia) throw;
        throw ESafeException(e.Message() +
                             "\r\rKosztorys pozostaje otwarty i niezapisany. Zmiany zachowano w kopii "
                             "awaryjnej na tym komputerze."_cp);
    }
    throw;  // still inside the caller's handler
}

void TWermatMgr::ZarejestrujOtwarty(TWermatMgr* mgr, bool otwarty) {
    std::lock_guard lock(OtwarteMutex());
    if (otwarty) Otwarte().insert(mgr);
    else Otwarte().erase(mgr);
}

void TWermatMgr::ZapiszAwaryjnieOtwarte() {
    std::lock_guard lock(OtwarteMutex());
    for (TWermatMgr* mgr : Otwarte()) {
        if (mgr->fGlowny || mgr->fZPliku || !mgr->fWermat) continue;  // a duplicate shares its main one's
        TWermat2& k = *mgr->fWermat;
        // The words run on a thread of their own: no progress may reach the windows from it.
        mgr->fOpisPostepu.clear();
        k.OnProgress = nullptr;
        if (k.fZmieniony && !k.TrybPrzegladania()) ZapiszAwaryjnie(k);
    }
}

void TWermatMgr::Autozapis() {
    if (fGlowny) SprawdzDuplikat(true, false);
    if (fZPliku || fAutozapisany || !fWermat) return;
    TWermat2& k = *fWermat;
    if (k.TrybPrzegladania()) return;
    TBusyCursorScope kursor;
    fOpisPostepu = "Autozapis kosztorysu";
    try {
        ZapiszWSieci(k.SymbolBezKresek(), false, false, true);
    } catch (...) {
        ZapisNieudany();
    }
    fOpisPostepu.clear();
    fAutozapisany = true;
}

TAutozapisMgr::TAutozapisMgr(TWermatMgr& mgr)
    : fMgr(mgr), fTimer(TimerFactory().CreateTimer([this] {
          fNalezny = true;
          fTimer->SetEnabled(false);
      })) {}

TAutozapisMgr::~TAutozapisMgr() = default;

void TAutozapisMgr::Start() {
    fTimer->SetEnabled(false);
    fNalezny = false;
    if (CoIleAutoZapis <= 0 || fMgr.Glowny()) return;
    fTimer->SetInterval(CoIleAutoZapis * 60 * 1000);
    fTimer->SetEnabled(true);
}

void TAutozapisMgr::Zatrzymaj() {
    fTimer->SetEnabled(false);
    fNalezny = false;
}

bool TAutozapisMgr::Dziala() const { return fTimer->Enabled(); }

void TAutozapisMgr::Bezczynnosc() {
    if (!fNalezny || fMgr.Glowny()) return;
    // A failed save must not leave the estimate without autosave for the rest of the session.
    struct TPonownie {
        TAutozapisMgr& a;
        ~TPonownie() { a.Start(); }
    } ponownie{*this};
    fMgr.Autozapis();
}

// ---- Disk copies.

std::string TWermatMgr::NazwaKopiiDysk(const std::string& symbol, int n) {
    std::string nazwa = KatalogRob() + symbol + ".S";
    if (n >= 0) nazwa += std::to_string(n);
    return nazwa;
}

namespace {

bool Istnieje(const std::string& plik) {
    std::error_code ec;
    return fs::exists(plik, ec);
}

// A missing file counts as the earliest date.
fs::file_time_type Data(const std::string& plik) {
    std::error_code ec;
    const auto t = fs::last_write_time(plik, ec);
    return ec ? fs::file_time_type::min() : t;
}

void Usun(const std::string& plik) {
    std::error_code ec;
    fs::remove(plik, ec);
}

void PrzeniesPlik(const std::string& z, const std::string& na) {
    std::error_code ec;
    fs::rename(z, na, ec);
}

void UtworzKatalogRob() {
    std::error_code ec;
    const std::string katalog = KatalogRob();
    if (!katalog.empty() && !fs::exists(katalog, ec)) fs::create_directory(katalog, ec);
}

void OdblokujKopieDysk(const std::string& symbol) {
    for (int n = -1; n < MaxKopieDysk; ++n) {
        const std::string plik = TWermatMgr::NazwaKopiiDysk(symbol, n);
        if (Istnieje(plik)) ResetFileAttributes(plik);
    }
}

void UporzadkujKopieDysk(const std::string& symbol) {
    const int m = MaxKopieDysk;
    for (int i = 1; i < m; ++i) {
        int j = i;
        while (j < m && !Istnieje(TWermatMgr::NazwaKopiiDysk(symbol, j))) ++j;
        if (j < m && j > i) PrzeniesPlik(TWermatMgr::NazwaKopiiDysk(symbol, j), TWermatMgr::NazwaKopiiDysk(symbol, i));
    }
}

void WstawKopieDysk(const std::string& symbol, const std::string& plik) {
    if (!Istnieje(plik)) return;
    const int m = MaxKopieDysk;
    const auto t = Data(plik);
    int a = 1;
    while (Istnieje(TWermatMgr::NazwaKopiiDysk(symbol, a)) && Data(TWermatMgr::NazwaKopiiDysk(symbol, a)) >= t) ++a;
    if (a >= m)
        for (int n = m; n <= a; ++n) Usun(TWermatMgr::NazwaKopiiDysk(symbol, n));
    for (int d = m - 1; d >= a; --d) {
        const std::string kopia = TWermatMgr::NazwaKopiiDysk(symbol, d);
        if (!Istnieje(kopia)) continue;
        Usun(TWermatMgr::NazwaKopiiDysk(symbol, d + 1));
        PrzeniesPlik(kopia, TWermatMgr::NazwaKopiiDysk(symbol, d + 1));
    }
    PrzeniesPlik(plik, TWermatMgr::NazwaKopiiDysk(symbol, a));
    if (Istnieje(plik))
        throw EWermatMgr("Nie udało się przenieść pliku:\r"_cp + plik + "\r" +
                         "Sprawdź prawa dostępu do pliku/katalogu."_cp);
}

}  // namespace

void TWermatMgr::RotujKopieDysk(const std::string& symbol, bool zS, bool zS0) {
    UtworzKatalogRob();
    OdblokujKopieDysk(symbol);
    UporzadkujKopieDysk(symbol);
    if (zS0) WstawKopieDysk(symbol, NazwaKopiiDysk(symbol, 0));
    if (zS) WstawKopieDysk(symbol, NazwaKopiiDysk(symbol, -1));
}

}  // namespace lurax
