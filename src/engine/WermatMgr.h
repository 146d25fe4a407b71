// The estimate manager (`TWermatMgr`): through it a window holds one open estimate. It
// creates a new estimate in the online store, opens one there and keeps it locked while it
// is open, reads an estimate from a local file (a zipped one is unpacked first) for
// viewing, saves it back with or without a backup, and closes it asking whether to keep the
// changes. It keeps a working copy for dialogs that preview changes, undo copies (whole
// serialised estimates in memory), saves by itself in idle time (autosave), tidies the disk
// copies in the work folder, keeps the display flags that the window draws from, drives the
// printout elements with continuous page numbers, and tells its window what happens
// through its events. A second window may show the same estimate as a duplicate.
//
// Implementation: WermatMgr_Otwieranie.cpp (opening, saving, closing, working copy,
// duplicates), WermatMgr_Kopie.cpp (undo copies, autosave, disk copies),
// WermatMgr_Zdarzenia.cpp (events, recalculation, display flags), WermatMgr_Wydruki.cpp
// (printing). What it needs from outside: WermatMgr_Uslugi.h.
//
// Main thread only.
#pragma once

#include "core/Classes.h"
#include "core/Exceptions.h"
#include "engine/WermatMgr_Uslugi.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class ITimer;
class TParamWydruku;
class TPrzygotowanieCofniecia;
class TWermat2;
class TWermatObj;
struct TMapaKopii;

LURAX_EXCEPTION(EWermatMgr, Exception);

// One undo copy: the whole estimate written into a plain memory stream (so the display
// flags travel with it), its label and the estimate's modified flag at that moment.
class TWermatKopia {
public:
    // `rozmiar`: the expected size, reserved up front so taking a copy does not regrow.
    // `poprzednia`: the last copy of the same estimate, whose unchanged groups' parts are
    // taken over instead of written again (Wermat2_ZapisKopii.h); the bytes come out the same.
    TWermatKopia(TWermat2& kosztorys, std::string opis, std::int64_t rozmiar = 0,
                 const TWermatKopia* poprzednia = nullptr);
    // Empty: its bytes are written elsewhere (an opening's copy, WermatMgr_Przygotowanie.h).
    TWermatKopia();
    ~TWermatKopia();

    // Only the newest copy is asked for its parts: the older ones let their maps go.
    void ZwolnijMape();
    // How many group parts the copy took over from the previous one.
    int CzesciPrzeniesione() const;
    bool TeSameBajty(TWermatKopia& inna);
    // Takes the map of `inna`, a copy of the same bytes taken later.
    void PrzejmijMape(TWermatKopia& inna);
    bool MaMape() const { return fMapa != nullptr; }

    std::string Opis;
    TMemoryStream Dane;
    bool Zmieniony = false;
    // The grid row the window was on when the copy was taken (-1: none), for the window to
    // select again when the copy is restored.
    int Wiersz = -1;

private:
    std::unique_ptr<TMapaKopii> fMapa;
};

// The recent-estimates data set, as the manager tells it about an opened estimate.
class IZbiorOstatnie {
public:
    virtual ~IZbiorOstatnie() = default;
    virtual void Otwarto(const std::string& symbol) = 0;
};

class TWermatMgr {
public:
    static constexpr int kElementow = 11;

    using TZdarzenie = std::function<void(TWermatMgr& sender)>;
    using TWydrukProgress = std::function<void(TWermatMgr& sender, int wydruk, int postep, bool drukowanie)>;
    using TWydrukNextPage = std::function<void(TWermatMgr& sender, int wydruk, TStronaWydruku*& strona)>;
    using TKopiaZdarzenie = std::function<void(TWermatMgr& sender, bool tworzenie, TWermatKopia* kopia)>;
    using TProgress = std::function<void(TWermatMgr& sender, int postep, const std::string& msg)>;

    // `wlasciciel` is the window; `zwolnijWlasciciela` releases it (a duplicate's window is
    // closed together with its primary manager's window).
    explicit TWermatMgr(std::function<void()> zwolnijWlasciciela = {});
    ~TWermatMgr();
    TWermatMgr(const TWermatMgr&) = delete;
    TWermatMgr& operator=(const TWermatMgr&) = delete;

    // ---- Published.
    TZbWyk* zbiorWyk = nullptr;      // catalogue list for elements 3, 4 and 7
    TZbNorma* zbiorNorma = nullptr;  // norm data set for element 4
    IZbiorOstatnie* zbiorOstatnie = nullptr;
    TZdarzenie OnOtwarcie, OnZamkniecie, OnZmieniony, OnPoliczony, OnWydrukStart, OnWydrukStop, OnZwijanie;
    TWydrukProgress OnWydrukProgress;
    TWydrukNextPage OnWydrukNextPage;
    TKopiaZdarzenie OnKopia;
    TProgress OnProgress;

    // ---- Queries (a duplicate answers for its primary manager).
    bool JestWermat() const;
    TWermat2& getWermat() const;  // EWermatMgr "TWermatMgr - Brak wermata"
    bool JestWermatTymczasowy() const;
    TWermat2& getWermatTymczasowy() const;
    bool JestNowy() const;
    bool ZamknietyBezZmian() const;  // raises while an estimate is open
    bool ZPliku() const;
    bool Autozapisany() const;
    TWermatMgr* Duplikat() const { return fDuplikat; }
    TWermatMgr* Glowny() const { return fGlowny; }
    // What a window's estimate handle (UchwytKosztorysu.h) keeps: it points at this manager
    // until the manager is freed, then at null.
    std::shared_ptr<const TWermatMgr* const> Kotwica() const { return fKotwica; }

    // ---- Opening and closing (WermatMgr_Otwieranie.cpp).
    void Nowy(const std::string& symbol);
    void Otworz(const std::string& symbol);
    // The estimate under the symbol from a store stream already opened for editing (a handed
    // file's bytes just sent with `IWermatStore::Zastap`): read from those bytes, nothing
    // fetched again. The manager takes the stream and its lock.
    void OtworzPrzyjety(const std::string& symbol, std::unique_ptr<IStrumienMagazynu> strumien);
    // A ".luz" file is unpacked first (one estimate entry with a valid symbol as its name).
    void OtworzZPliku(const std::string& plik);
    // An estimate read from a stream (the assistant's tutorial), never saved to the store.
    void OtworzZeStrumienia(TStream& strumien);
    void Zapisz();       // with a backup, keeping the lock; the undo copies stay
    void ZapiszTylko();  // Zapisz, marked unchanged, undo copies dropped
    // Zapisz, marked unchanged; the undo copies stay, each now differing from what is stored.
    void ZapiszZmiany();
    void ZapiszIZamknij();
    void ZamknijBezZapisu();
    // takzeZapisany: the estimate goes from the store even after the user saved it (its last
    // group deleted), not only when it was never saved.
    void ZamknijNowyBezZapisu(bool takzeZapisany = false);
    // The window's close: asks when there are changes; `zTylkoZapisz` adds "Tylko &zapisz".
    void ZamknijPytaj(bool zTylkoZapisz);
    // The program is stopped without its questions (a stop signal, a failed start) while the
    // session still lives: changes are saved as "Tak" to the close question would save them
    // (the stored version before them stays as a backup), a file estimate is never saved,
    // and the lock is let go. A duplicate only lets go of its primary.
    void ZamknijPrzyKoncu();
    void Zamknij();

    void UtworzWermatTymczasowy();
    void UsunWermatTymczasowy();
    // The working copy becomes the estimate; the estimate it replaces is the working copy
    // until that is deleted.
    void ZatwierdzWermatTymczasowy();

    void ListaKopiiZapasowych(std::vector<std::string>& linie);
    void PrzywrocKopieZapasowa(int numer);

    TWermatMgr& UstawDuplikat(TWermatMgr& glowny);
    void SprawdzDuplikat(bool jestDuplikatem, bool maDuplikat) const;

    // ---- Undo copies, autosave, disk copies (WermatMgr_Kopie.cpp).
    void DodajKopie(const std::string& opis);
    int IloscKopii() const;
    // The copy, for the caller to read or change: a restore prepared from it is dropped.
    TWermatKopia& getKopia(int index) const;
    // While the user does nothing (the window's idle time): the restore of the newest copy
    // is read and calculated on a thread of its own (WermatMgr_Przygotowanie.h), so that the
    // undo swaps it in at once. Does nothing when it is prepared or being prepared already.
    // Once asked, every copy taken after is prepared as soon as it is taken; asked before any
    // copy, it makes ready the memory the first restore will build in.
    // In that idle time the estimate as it stands is also written as the next step's copy
    // would be, and its restore prepared on a second thread: the step's own copy, when its
    // bytes are the same, takes that preparation over, begun long before the step. Each copy
    // taken is prepared a second time on a third thread once the first is read: should the
    // step be undone, that restore stands for the next step's.
    void PrzygotujCofniecie();
    // Asked by a window that prepares undo (`PrzygotujCofniecie`): each estimate opened from
    // the store from now on is read a second time beside the opening, from the same bytes,
    // into the restore its first step's copy will need, so that the first undo after opening
    // does not wait for a build begun only in the window's first idle time.
    void PrzygotowujOdOtwarcia() { fOdOtwarcia = true; }
    // The copy written in the last idle time, while it may still be taken (nullptr: none).
    const TWermatKopia* KopiaNastepna() const;
    // Reads the copy into a fresh estimate and swaps it in only when that succeeded; a copy
    // that cannot be read leaves the estimate and all copies as they were: the user is told
    // and the operation ends with a silent abort.
    void PrzywrocKopie(int index);
    void Cofnij();
    // As `Cofnij`, but the estimate it replaces becomes the working copy instead of being
    // freed: a window that wrote its working copy back gets it again when that step is undone.
    void CofnijDoTymczasowego();
    TParamWydruku& CofnijZachowajWydruk();
    void UsunKopie(int od);
    void UsunOstatniaKopie();
    void ListaKopii(std::vector<std::string>& linie) const;
    void Autozapis();
    // Keeps every open estimate changed since its last save as an emergency copy: the last
    // thing the program does when it must end at once (a request stuck past its release).
    // Any thread: the estimates are read as they stand.
    static void ZapiszAwaryjnieOtwarte();

    static std::string NazwaKopiiDysk(const std::string& symbol, int n);
    static void RotujKopieDysk(const std::string& symbol, bool zS, bool zS0);

    // ---- Events, recalculation, display flags (WermatMgr_Zdarzenia.cpp).
    void Przelicz();
    void ZwinRozwin(TWermatObj& obiekt, int bit, int tryb);
    bool ZwinRozwinWszystko(int grupy, int zlozone, int pozostale, int szczegoly1, int szczegoly2, bool zglos);
    // `obiekt` is the estimate, a group, an item or a list of items.
    bool ZwinRozwinStopniowo(TWermatObj& obiekt, bool zwin, bool opcjaRodzaj, bool opcjaSzczegoly1,
                             bool opcjaSzczegoly2);
    void ZglosZwijanie();
    void WyczyscFlage(int bit);
    static void UstawFlage(TWermatObj& obiekt, int bit);

    // ---- Printing (WermatMgr_Wydruki.cpp).
    void Drukuj();
    void PrzerwijDrukowanie();
    bool Drukowanie() const { return fDrukowanie; }
    bool WydrukiGotowe() const;
    int WydrukiIlosc() const;
    int WydrukiRodzaj(int i) const;
    int WydrukiStrona(int i) const;
    int WydrukiLiczbaStron(int i) const;
    void WydrukiOpis(int i, std::string& tekst) const;
    int WydrukNaStronie(int strona) const;
    void WydrukiZapisz(const std::string& plik, std::uint16_t elementy);
    IElementWydruku* Element(int element) const;  // 1..11

private:
    struct TWydrukInfo {
        int element = 0, pierwszaStrona = 0, liczbaStron = 0;
    };

    TWermatMgr& Ja();
    const TWermatMgr& Ja() const;
    void Przywroc(int index, bool doTymczasowego);
    TWermatKopia& Kopia(int index) const;
    // The restore read from the copy, prepared or read now; raises what the read raised.
    std::unique_ptr<TWermat2> Odtworz(TWermatKopia& kopia, const TWermat2& stary);
    // After the copies changed: a prepared restore of a copy no longer the newest is dropped.
    void PoZmianieKopii();
    void PrzygotujNajnowsza();
    void PrzygotujNastepna();
    // The copy the step about to begin takes: the one written in idle time when it holds the
    // same bytes (with its preparation), otherwise `kopia`.
    std::shared_ptr<TWermatKopia> KopiaKroku(std::shared_ptr<TWermatKopia> kopia);
    void PorzucNastepna();
    void UstawElementy(TWermat2& k);
    void PrzygotujElementy(TParamWydruku& p, std::uint16_t zakres, int kolejnosci);
    void OdtworzElementy(const TParamWydruku& p, std::uint16_t zakres, int kolejnosci);
    IWermatStore& Store() const;
    std::unique_ptr<TWermat2> NowyWermat(const std::string& symbol);
    void UtworzWermat(const std::string& symbol);
    void PodlaczWermat(TWermat2& k);
    void UsunWermat();
    void OtworzStrumien(const std::string& symbol, bool utworz, bool calosc);
    // Opens the store stream with the given step, then reads the estimate from its bytes.
    void OtworzZMagazynu(const std::string& symbol, const std::function<void()>& otworzStrumien);
    void ZamknijStrumien();
    void ZapiszWSieci(const std::string& symbol, bool zamknijStrumien, bool kopiaZapasowa, bool bezFlagiNowy);
    [[noreturn]] void ZapisNieudany();
    static bool ZapiszAwaryjnie(TWermat2& k);
    TMemoryStream& BuforZapisu(const TWermat2& k);
    void CzytajZPliku(const std::string& plik, TWermat2& k);
    void WczytajWermat(const std::function<void(TWermat2&)>& czytaj);
    static void Kopiuj(TWermat2& zrodlo, TWermat2& cel);
    void UtworzElementy();

    // The managers alive, for `ZapiszAwaryjnieOtwarte`.
    static void ZarejestrujOtwarty(TWermatMgr* mgr, bool otwarty);
    void WermatZmieniony();
    void WermatPoliczony();
    void WermatPostep(int postep);
    void Chron(const std::function<void()>& f) const;
    void DoOtwarcie();
    void DoZamkniecie();
    void DoZmieniony();
    void DoPoliczony();
    void DoWydrukStart();
    void DoWydrukProgress(int wydruk, int postep, bool drukowanie);
    void DoWydrukNextPage(int wydruk, TStronaWydruku*& strona);
    void DoWydrukStop();
    void DoKopia(bool tworzenie, TWermatKopia* kopia);
    void DoProgress(int postep, const std::string& msg);
    void DoZwijanie();

    void WydrukPostep(IElementWydruku& element, bool drukowanie, int postep);
    void WydrukNowaStrona(TStronaWydruku* strona);
    void SprawdzIndeksWydruku(const char* nazwa, int i) const;

    std::function<void()> fZwolnijWlasciciela;
    std::unique_ptr<IStrumienMagazynu> fStrumien;
    bool fZPliku = false;
    std::unique_ptr<TWermat2> fWermat;
    std::unique_ptr<TWermat2> fWermatTymczasowy;
    // Shared with the thread that prepares the newest one's restore while it reads it.
    std::vector<std::shared_ptr<TWermatKopia>> fKopie;
    std::unique_ptr<TPrzygotowanieCofniecia> fPrzygotowanie;
    // The estimate as it stood in the last idle time, with the marks it was written under,
    // and its restore's preparation.
    struct TStanNastepnej {
        std::uint64_t Kosztorys = 0, ZmianyPoza = 0, Struktura = 0, Ciche = 0;
        double Stempel = 0;  // the change history's stamp, set at the end of every change
        int Zaokraglanie = 0;
        bool operator==(const TStanNastepnej&) const = default;
    };
    std::shared_ptr<TWermatKopia> fKopiaNastepna;
    TStanNastepnej fStanNastepnej;
    std::unique_ptr<TPrzygotowanieCofniecia> fPrzygotowanieNastepnej;
    static TStanNastepnej StanNastepnej(const TWermat2& k);
    // After an undo the estimate holds what the restored copy holds: that copy stands for the
    // next step's and is prepared again on the spare thread, instead of being written anew on
    // the main thread in the next idle time. The second restore begun with the step takes
    // that part; otherwise it is begun as the undo begins.
    void NastepnaZPrzywroconej(std::shared_ptr<TWermatKopia> kopia);
    // A second restore of the newest copy, begun as the copy is taken: the one that stands
    // for the next step should the step be undone (`NastepnaZPrzywroconej`).
    std::unique_ptr<TPrzygotowanieCofniecia> fPrzygotowanieDrugie;
    void PrzygotujDrugie();
    // The same of `kopia`, whose first restore `pierwsze` prepares.
    void PrzygotujDrugie(const std::shared_ptr<TWermatKopia>& kopia, TPrzygotowanieCofniecia& pierwsze);
    // The second restore of the next step's copy is dropped with it.
    void PorzucDrugaNastepnej();
    // The opening's second read, begun before its own (`PrzygotowujOdOtwarcia`): the copy it
    // writes stands as the next step's, `fNastepnaZOtwarcia` set until a copy takes it over
    // or it is dropped.
    void PrzygotujOtwierany();
    // A change of the display flags made to the opened estimate before its first copy,
    // made to the restore read beside the opening as well.
    void PoprawOtwierany(std::function<void(TWermat2&)> zmiana);
    // Before the store's bytes change or go: no thread reads them any longer.
    void PuscBajtyOtwarcia();
    bool fOdOtwarcia = false;
    bool fNastepnaZOtwarcia = false;
    // The size of the last undo copy taken, kept after undo took it away: the next copy
    // reserves it rather than regrowing its buffer step by step.
    std::int64_t fRozmiarKopii = 0;
    std::unique_ptr<TMemoryStream> fBuforZapisu;
    bool fNowoUtworzony = false;
    // A new estimate the user saved (Zapisz) is in the store as the user's: closing it without
    // saving goes back to that save instead of deleting the estimate.
    bool fNowyZapisany = false;
    bool fZamknietyBezZmian = false;
    bool fPytanieOZamkniecie = false;  // the close question is open
    std::string fOpisPostepu;
    bool fAutozapisany = false;
    std::array<std::unique_ptr<IElementWydruku>, kElementow> fElementy;
    int fIloscWydrukow = 0;
    std::array<TWydrukInfo, kElementow> fWydruki{};
    std::uint16_t fOstatniZakres = 0;
    bool fDrukowanie = false;
    bool fPrzerwano = false;
    TWermatMgr* fDuplikat = nullptr;
    TWermatMgr* fGlowny = nullptr;
    std::shared_ptr<const TWermatMgr*> fKotwica = std::make_shared<const TWermatMgr*>(this);
};

// The autosave clock of an estimate window: "CoIleAutoZapis" minutes (0: never) after it
// starts it marks an autosave as due and stops; the window's idle step (`Bezczynnosc`) then
// runs `Autozapis` and starts the clock again, also when the save failed. A duplicate's
// window has none running. Store errors pass to the window's idle step.
class TAutozapisMgr {
public:
    explicit TAutozapisMgr(TWermatMgr& mgr);
    ~TAutozapisMgr();
    // Restarts the clock from the current setting (after opening or a settings change).
    void Start();
    void Zatrzymaj();  // the estimate closed
    bool Nalezny() const { return fNalezny; }
    bool Dziala() const;
    void Bezczynnosc();

private:
    TWermatMgr& fMgr;
    std::unique_ptr<ITimer> fTimer;
    bool fNalezny = false;
};

}  // namespace lurax
