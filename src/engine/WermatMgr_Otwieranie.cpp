// The estimate manager: opening, saving and closing, the working copy, store backups and
// duplicates.
#include "engine/WermatMgr.h"
#include "engine/WermatLimity.h"
#include "engine/KopiaAwaryjna.h"

#include "core/BufStream.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr_Przygotowanie.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace lurax {

namespace {

constexpr std::string_view kWczytywanie = "Wczytywanie kosztorysu";
constexpr std::string_view kZapisywanie = "Zapisywanie kosztorysu";

// A memory stream that is neither a plain memory stream nor a file: what an unpacked or
// fetched estimate is read from (no display flags, no file date).
class TPamiecObca : public TMemoryStream {
public:
    TStreamKind Kind() const override { return TStreamKind::Other; }
};

bool KoncowkaLuz(const std::string& plik) {
    const std::string ext = std::filesystem::path(plik).extension().string();
    return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'l' && (ext[2] | 0x20) == 'u' &&
           (ext[3] | 0x20) == 'z';
}

}  // namespace

TWermatMgr::TWermatMgr(std::function<void()> zwolnijWlasciciela) : fZwolnijWlasciciela(std::move(zwolnijWlasciciela)) {
    UtworzElementy();
    ZarejestrujOtwarty(this, true);
}

TWermatMgr::~TWermatMgr() {
    ZarejestrujOtwarty(this, false);
    if (fDuplikat) {
        TWermatMgr* d = fDuplikat;
        fDuplikat = nullptr;
        d->fGlowny = nullptr;
        if (d->fZwolnijWlasciciela) Chron(d->fZwolnijWlasciciela);
    }
    if (fGlowny) {
        fGlowny->fDuplikat = nullptr;
        fGlowny = nullptr;
        *fKotwica = nullptr;
        return;
    }
    try {
        Zamknij();
    } catch (...) {
        if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
    }
    // The windows' handles answer "no estimate" from now on.
    *fKotwica = nullptr;
}

TWermatMgr& TWermatMgr::Ja() { return fGlowny ? *fGlowny : *this; }
const TWermatMgr& TWermatMgr::Ja() const { return fGlowny ? *fGlowny : *this; }

IWermatStore& TWermatMgr::Store() const {
    IWermatStore* s = WermatStore();
    if (!s) throw EWermatMgr("TWermatMgr - Brak magazynu kosztorysów"_cp);
    return *s;
}

// ---- Queries.

bool TWermatMgr::JestWermat() const { return Ja().fWermat != nullptr; }

TWermat2& TWermatMgr::getWermat() const {
    if (!Ja().fWermat) throw EWermatMgr("TWermatMgr - Brak wermata");
    return *Ja().fWermat;
}

bool TWermatMgr::JestWermatTymczasowy() const { return Ja().fWermatTymczasowy != nullptr; }

TWermat2& TWermatMgr::getWermatTymczasowy() const {
    if (!Ja().fWermatTymczasowy) throw EWermatMgr("TWermatMgr - Brak wermata tymczasowego");
    return *Ja().fWermatTymczasowy;
}

bool TWermatMgr::JestNowy() const { return Ja().fNowoUtworzony; }

bool TWermatMgr::ZamknietyBezZmian() const {
    if (JestWermat()) throw EWermatMgr("TWermatMgr.ZamknietyBezZmian - Wermat wciąż otwarty ?!"_cp);
    return Ja().fZamknietyBezZmian;
}

bool TWermatMgr::ZPliku() const { return Ja().fZPliku; }
bool TWermatMgr::Autozapisany() const { return Ja().fAutozapisany; }

void TWermatMgr::SprawdzDuplikat(bool jestDuplikatem, bool maDuplikat) const {
    if (jestDuplikatem && fGlowny)
        throw EWermatError("Nieprawidłowa operacja - To jest duplikat kosztorysu z innego okna."_cp);
    if (maDuplikat && fDuplikat)
        throw EWermatError("Nieprawidłowa operacja - Istnieje duplikat kosztorysu w innym oknie."_cp);
}

// ---- Internal steps.

std::unique_ptr<TWermat2> TWermatMgr::NowyWermat(const std::string& symbol) {
    auto k = std::make_unique<TWermat2>(symbol);
    PodlaczWermat(*k);
    return k;
}

void TWermatMgr::PodlaczWermat(TWermat2& k) {
    k.OnChange = [this](TWermat2&) { WermatZmieniony(); };
    k.OnPoliczony = [this](TWermat2&) { WermatPoliczony(); };
    k.OnProgress = [this](TWermat2&, int postep) { WermatPostep(postep); };
}

void TWermatMgr::UtworzWermat(const std::string& symbol) {
    SprawdzDuplikat(true, false);
    UsunWermat();
    fWermat = NowyWermat(symbol);
}

void TWermatMgr::UsunWermat() { fWermat.reset(); }

void TWermatMgr::OtworzStrumien(const std::string& symbol, bool utworz, bool calosc) {
    SprawdzDuplikat(true, false);
    ZamknijStrumien();
    fStrumien = Store().OtworzDoEdycji(symbol, utworz, calosc);
}

void TWermatMgr::ZamknijStrumien() {
    PuscBajtyOtwarcia();
    fStrumien.reset();
}

void TWermatMgr::PrzygotujOtwierany() {
    if (!fOdOtwarcia || !fStrumien || !fWermat || !SerializacjaDomyslna() || IsShiftDown()) return;
    // Read where they lie: only bytes held in memory, read as from a stream of their kind.
    auto* bajty = dynamic_cast<TMemoryStream*>(&fStrumien->Dane());
    if (!bajty || bajty->Size() <= 0 || bajty->Position() != 0) return;
    const TStreamKind rodzaj = bajty->Kind();
    if (rodzaj != TStreamKind::Memory && rodzaj != TStreamKind::Other) return;
    try {
        if (!fPrzygotowanieNastepnej) fPrzygotowanieNastepnej = std::make_unique<TPrzygotowanieCofniecia>();
        auto kopia = std::make_shared<TWermatKopia>();
        if (!fPrzygotowanieNastepnej->ZacznijOdOtwarcia(bajty->Memory(), bajty->Size(), rodzaj, kopia,
                                                        std::make_unique<TWermat2>(fWermat->SymbolBezKresek())))
            return;
        fKopiaNastepna = std::move(kopia);
        fNastepnaZOtwarcia = true;
    } catch (const std::exception&) {
        // Only ahead of time: the first idle time writes the copy.
    }
}

void TWermatMgr::PoprawOtwierany(std::function<void(TWermat2&)> zmiana) {
    TWermatMgr& m = Ja();
    if (m.fNastepnaZOtwarcia && m.fPrzygotowanieNastepnej) m.fPrzygotowanieNastepnej->Popraw(std::move(zmiana));
}

void TWermatMgr::PuscBajtyOtwarcia() {
    for (TPrzygotowanieCofniecia* p : {fPrzygotowanie.get(), fPrzygotowanieNastepnej.get(), fPrzygotowanieDrugie.get()})
        if (p) p->PuscBajty();
}

void TWermatMgr::ZapiszWSieci(const std::string& symbol, bool zamknijStrumien, bool kopiaZapasowa, bool bezFlagiNowy) {
    SprawdzDuplikat(true, false);
    if (!fStrumien) throw EWermatMgr("TWermatMgr - Kosztorys nie jest otwarty w magazynie");
    (void)symbol;  // the stream was opened under the estimate's symbol
    TWermat2& k = getWermat();
    const bool nowy = k.getFlagi(TWermat2::kFlagaNowy);
    const bool zmieniony = k.fZmieniony;
    // The flag is dropped only for the stored form: in memory the estimate stays new (the
    // window clears the flag when the user confirms it) and this is no change of the user's.
    k.BeginUpdate();
    try {
        if (bezFlagiNowy) k.setFlagi(TWermat2::kFlagaNowy, false);
        TMemoryStream& tresc = BuforZapisu(k);
        SerializacjaWermata().Zapisz(k, tresc);
        tresc.SetPosition(0);
        PuscBajtyOtwarcia();
        fStrumien->Zapisz(tresc, true, kopiaZapasowa);
    } catch (...) {
        if (nowy) k.setFlagi(TWermat2::kFlagaNowy, true);
        k.EndUpdateBezZmian();
        k.fZmieniony = zmieniony;
        throw;
    }
    if (nowy) k.setFlagi(TWermat2::kFlagaNowy, true);
    k.EndUpdateBezZmian();
    k.fZmieniony = zmieniony;
    // The store has it: a copy kept while it could not is obsolete.
    UsunKopieAwaryjna(k.SymbolBezKresek());
    if (zamknijStrumien) ZamknijStrumien();
}

// Saves and autosaves write into one buffer kept with the manager: the room of the last
// save is there for the next, so a large estimate is not written into fresh pages each time.
TMemoryStream& TWermatMgr::BuforZapisu(const TWermat2& k) {
    if (!fBuforZapisu) fBuforZapisu = std::make_unique<TPamiecObca>();
    fBuforZapisu->SetSize(0);
    fBuforZapisu->Rezerwuj(std::max(k.RozmiarKontenera(), fRozmiarKopii));
    return *fBuforZapisu;
}

// ---- Opening.

void TWermatMgr::Nowy(const std::string& symbol) {
    SprawdzDuplikat(true, true);
    TBusyCursorScope kursor;
    try {
        Zamknij();
        fZPliku = false;
        OtworzStrumien(symbol, true, false);
        UtworzWermat(symbol);
        TWermat2& k = *fWermat;
        {
            TWermatUpdate u(k);
            k.setFlagi(TWermat2::kFlagaNowy, true);
            k.setParamWydruku(DomyslneParamWydruku());
            if (DomyslneBezZaokr) k.setBezZaokraglen(true);
        }
        fOpisPostepu.clear();
        ZapiszWSieci(symbol, true, false, false);
        std::error_code ec;
        std::filesystem::remove(NazwaKopiiDysk(symbol, -1), ec);
        Otworz(symbol);
        if (fWermat) fWermat->HistZmian().UsunOstatnia();
    } catch (...) {
        fNowoUtworzony = true;
        throw;
    }
    fNowoUtworzony = true;
}

void TWermatMgr::Otworz(const std::string& symbol) {
    OtworzZMagazynu(symbol, [this, &symbol] { OtworzStrumien(symbol, false, true); });
}

void TWermatMgr::OtworzPrzyjety(const std::string& symbol, std::unique_ptr<IStrumienMagazynu> strumien) {
    OtworzZMagazynu(symbol, [this, &strumien] {
        SprawdzDuplikat(true, false);
        ZamknijStrumien();
        fStrumien = std::move(strumien);
    });
}

void TWermatMgr::OtworzZMagazynu(const std::string& symbol, const std::function<void()>& otworzStrumien) {
    SprawdzDuplikat(true, true);
    TBusyCursorScope kursor;
    try {
        Zamknij();
        fZPliku = false;
        try {
            otworzStrumien();
            UtworzWermat(symbol);
            PrzygotujOtwierany();
            WczytajWermat([this](TWermat2& k) { SerializacjaWermata().Wczytaj(k, fStrumien->Dane()); });
            if (fNastepnaZOtwarcia) {
                // The second read's copy is written with this one's session.
                const THistZmian& h = fWermat->HistZmian();
                const int n = h.GetCount();
                if (n >= 0 && fPrzygotowanieNastepnej)
                    fPrzygotowanieNastepnej->SesjaOtwarcia(
                        THistZmian::TWpis{h.getData(n), h.getUzytkownik(n), h.getCzas(n)});
                else PorzucNastepna();
            }
            // The first undo copy reserves about the stored size (a copy also keeps each
            // object's flags, hence the margin) rather than regrowing from nothing.
            const std::int64_t zapisany = fStrumien->Dane().Size();
            fRozmiarKopii = zapisany + zapisany / 4;
        } catch (...) {
            Zamknij();
            throw;
        }
        if (zbiorOstatnie) zbiorOstatnie->Otwarto(symbol);
        DoOtwarcie();
    } catch (...) {
        fNowoUtworzony = false;
        throw;
    }
    fNowoUtworzony = false;
}

// Reads into the new estimate inside one change bracket, with the progress text shown
// meanwhile; Shift held reads tolerantly (what can be read of a damaged estimate is kept).
void TWermatMgr::WczytajWermat(const std::function<void(TWermat2&)>& czytaj) {
    TWermat2& k = *fWermat;
    TWermatUpdate zmiany(k);
    struct TOpis {
        std::string& tekst;
        ~TOpis() { tekst.clear(); }
    } opis{fOpisPostepu};
    fOpisPostepu = std::string(kWczytywanie);
    k.CzytanieTolerancyjne = IsShiftDown();
    czytaj(k);
}

void TWermatMgr::CzytajZPliku(const std::string& plik, TWermat2& k) {
    if (KoncowkaLuz(plik)) {
        if (!RozpakujLuz) throw EWermatMgr("Nieprawidłowa zawartość pliku .luz\r"_cp + plik);
        std::string nazwa;
        TPamiecObca dane;
        const std::string bajty = RozpakujLuz(plik, nazwa);
        if (static_cast<std::int64_t>(bajty.size()) > kMaxRozmiarKosztorysu)
            throw EWermatMgr("Nieprawidłowa zawartość pliku .luz\r"_cp + nazwa);
        dane.WriteBuffer(bajty.data(), static_cast<std::int64_t>(bajty.size()));
        dane.SetPosition(0);
        SerializacjaWermata().Wczytaj(k, dane);
        return;
    }
    // Read-only: the manager never writes an estimate read from a file. One read of the
    // whole file, then the reader works in memory (through the file its small reads were
    // each a system call).
    TPlikWPamieci f(plik);
    SerializacjaWermata().Wczytaj(k, f);
}

void TWermatMgr::OtworzZPliku(const std::string& plik) {
    SprawdzDuplikat(true, true);
    TBusyCursorScope kursor;
    try {
        Zamknij();
        fZPliku = true;
        try {
            UtworzWermat(std::string());
            WczytajWermat([this, &plik](TWermat2& k) { CzytajZPliku(plik, k); });
        } catch (...) {
            Zamknij();
            throw;
        }
        DoOtwarcie();
    } catch (...) {
        fNowoUtworzony = false;
        throw;
    }
    fNowoUtworzony = false;
}

void TWermatMgr::OtworzZeStrumienia(TStream& strumien) {
    SprawdzDuplikat(true, true);
    TBusyCursorScope kursor;
    Zamknij();
    fZPliku = true;
    fNowoUtworzony = false;
    try {
        UtworzWermat(std::string());
        WczytajWermat([&strumien](TWermat2& k) { SerializacjaWermata().Wczytaj(k, strumien); });
    } catch (...) {
        Zamknij();
        throw;
    }
    DoOtwarcie();
}

// ---- Saving.

void TWermatMgr::Zapisz() {
    SprawdzDuplikat(true, false);
    TWermat2& k = getWermat();
    if (k.TrybPrzegladania() || fZPliku) return;
    TBusyCursorScope kursor;
    fOpisPostepu = std::string(kZapisywanie);
    try {
        ZapiszWSieci(k.SymbolBezKresek(), false, true, true);
        if (k.getFlagi(TWermat2::kFlagaNowy)) fNowyZapisany = true;
    } catch (...) {
        ZapisNieudany();
    }
    fOpisPostepu.clear();
}

void TWermatMgr::ZapiszTylko() {
    Zapisz();
    getWermat().fZmieniony = false;
    UsunKopie(0);
}

void TWermatMgr::ZapiszZmiany() {
    SprawdzDuplikat(true, false);
    TWermat2& k = getWermat();
    if (k.TrybPrzegladania() || fZPliku) return;
    Zapisz();
    k.fZmieniony = false;
    // Going back to a copy after this save leaves the estimate unlike the stored one, so
    // closing must still ask.
    for (auto& kopia : fKopie) kopia->Zmieniony = true;
}

void TWermatMgr::ZapiszIZamknij() {
    SprawdzDuplikat(true, false);
    if (fZPliku) {
        Zamknij();
        return;
    }
    TBusyCursorScope kursor;
    const std::string symbol = getWermat().SymbolBezKresek();
    fOpisPostepu = std::string(kZapisywanie);
    try {
        ZapiszWSieci(symbol, true, true, true);
    } catch (...) {
        ZapisNieudany();
    }
    fOpisPostepu.clear();
    Zamknij();
    std::error_code ec;
    std::filesystem::remove(NazwaKopiiDysk(symbol, -1), ec);
    try {
        RotujKopieDysk(symbol, false, true);
    } catch (...) {
        if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
    }
}

// ---- Closing.

void TWermatMgr::ZamknijBezZapisu() {
    SprawdzDuplikat(true, false);
    if (fZPliku) {
        Zamknij();
        return;
    }
    if (fStrumien) fStrumien->PrzywrocPrzyZamknieciu();
    Zamknij();
    fZamknietyBezZmian = true;
}

void TWermatMgr::ZamknijNowyBezZapisu(bool takzeZapisany) {
    SprawdzDuplikat(true, false);
    // Once the user saved it, the store holds the user's estimate: only the changes since go.
    if (fNowyZapisany && !takzeZapisany) {
        ZamknijBezZapisu();
        return;
    }
    if (!fZPliku && fStrumien) fStrumien->UsunPrzyZamknieciu();
    Zamknij();
}

void TWermatMgr::Zamknij() {
    PrzerwijDrukowanie();
    DoZamkniecie();
    fKopie.clear();
    PoZmianieKopii();
    PorzucNastepna();
    UsunWermatTymczasowy();
    UsunWermat();
    ZamknijStrumien();
    fBuforZapisu.reset();  // the room of a large estimate is not kept once it is closed
    fZamknietyBezZmian = false;
    fNowyZapisany = false;
}

void TWermatMgr::ZamknijPytaj(bool zTylkoZapisz) {
    // The question's own loop runs what waits in the queue (a posted key, a message): a close
    // asked again from there would free the estimate this call still answers for.
    if (fPytanieOZamkniecie) return;
    fPytanieOZamkniecie = true;
    struct TKoniec {
        bool& f;
        ~TKoniec() { f = false; }
    } koniec{fPytanieOZamkniecie};
    const std::string tytul = "Zamykanie kosztorysu "_cp + getWermat().getSymbol();
    if (fDuplikat) fDuplikat->ZamknijPytaj(false);
    if (fGlowny) {
        fGlowny->fDuplikat = nullptr;
        fGlowny = nullptr;
        if (fZwolnijWlasciciela) fZwolnijWlasciciela();
        return;
    }
    TWermat2& k = *fWermat;
    if (fZPliku) {
        // Nothing is ever saved for a file estimate, so no question may offer it: changes are
        // dropped only after the typed confirmation, unless the assistant drives the windows
        // (outside its correction script), which closes without a question.
        const bool bezPytania =
            !k.fZmieniony || IsCtrlShiftDown() || (AssistExists() && !GetAssist()->SkryptAktywny("18.nakl_popraw"));
        if (bezPytania || PokazOkienko(tytul, "Czy na pewno chcesz wyjść\rbez zapisywania zmian ?"_cp, mbConfirm,
                                       mbTak | mbNie) == mrTak)
            Zamknij();
        return;
    }
    if (k.TrybPrzegladania() || !k.fZmieniony) {
        ZamknijBezZapisu();
        return;
    }
    const bool nowy = k.getFlagi(TWermat2::kFlagaNowy);
    const std::string pytanie =
        nowy ? "Czy chcesz zapisać ten nowy kosztorys ?"_cp : "Czy chcesz zachować dokonane zmiany ?"_cp;
    int przyciski = mbTak | mbNie | mbAnuluj;
    if (zTylkoZapisz) przyciski |= mbExtra;
    const int wynik = zTylkoZapisz
                          ? PokazOkienkoZPrzyciskiem(tytul, pytanie, mbQuestion, przyciski, "Tylko &zapisz", 100)
                          : PokazOkienko(tytul, pytanie, mbQuestion, przyciski);
    if (wynik == mrTak) {
        ZapiszIZamknij();
    } else if (zTylkoZapisz && wynik == mrExtra) {
        ZapiszTylko();
    } else if (wynik == mrNie) {
        const bool pytaj = !IsCtrlShiftDown() && !(nowy && k.BrakPozycji());
        if (pytaj && PokazOkienko(tytul, "Czy na pewno chcesz wyjść\rbez zapisywania zmian ?"_cp, mbConfirm,
                                  mbTak | mbNie) != mrTak)
            return;
        if (nowy) ZamknijNowyBezZapisu();
        else ZamknijBezZapisu();
    }
}

void TWermatMgr::ZamknijPrzyKoncu() {
    if (fDuplikat) fDuplikat->ZamknijPrzyKoncu();
    if (fGlowny) {
        fGlowny->fDuplikat = nullptr;
        fGlowny = nullptr;
        if (fZwolnijWlasciciela) fZwolnijWlasciciela();
        return;
    }
    if (!fWermat) return;
    const TWermat2& k = *fWermat;
    if (fZPliku) {
        Zamknij();
    } else if (k.fZmieniony && !k.TrybPrzegladania()) {
        try {
            ZapiszIZamknij();
        } catch (...) {
            // The failed save kept the changes in the emergency copy; the lock still goes now,
            // while the session lives, or it would be let go only after the session ended.
            ZamknijStrumien();
            throw;
        }
    } else {
        ZamknijBezZapisu();
    }
}

// ---- The working copy.

void TWermatMgr::Kopiuj(TWermat2& zrodlo, TWermat2& cel) {
    TMemoryStream s;
    s.Rezerwuj(zrodlo.RozmiarKontenera());
    SerializacjaWermata().Zapisz(zrodlo, s);
    s.SetPosition(0);
    SerializacjaWermata().Wczytaj(cel, s);
}

void TWermatMgr::UtworzWermatTymczasowy() {
    TWermatMgr& m = Ja();
    m.UsunWermatTymczasowy();
    if (!m.fWermat) return;
    try {
        TWermat2& k = *m.fWermat;
        auto kopia = std::make_unique<TWermat2>(k.SymbolBezKresek());
        Kopiuj(k, *kopia);
        kopia->fZmieniony = k.fZmieniony;
        kopia->Wartosci().athWartosc = k.Wartosci().athWartosc;
        kopia->Wartosci().athZMatInw = k.Wartosci().athZMatInw;
        for (int z = 0; z < kZbiorowKosztorysu; ++z)
            kopia->setZbior(static_cast<TZbiorKosztorysu>(z), k.Zbior(static_cast<TZbiorKosztorysu>(z)));
        kopia->Przelicz();
        m.fWermatTymczasowy = std::move(kopia);
    } catch (...) {
        m.fWermatTymczasowy.reset();
        throw EWermatMgr("Nie można utworzyć kopii Wermata"_cp);
    }
}

void TWermatMgr::UsunWermatTymczasowy() { Ja().fWermatTymczasowy.reset(); }

void TWermatMgr::ZatwierdzWermatTymczasowy() {
    TWermatMgr& m = Ja();
    TWermat2& kopia = m.getWermatTymczasowy();
    TWermat2& stary = m.getWermat();
    // The copy takes the estimate's place (as a restored undo copy does): writing it back
    // through the container would read the whole estimate once more. The estimate it
    // replaces stays behind as the working copy until that is deleted.
    kopia.HistZmian().UstawCzasSesji(stary.HistZmian().CzasSesji());
    kopia.setTrybPrzegladania(stary.TrybPrzegladania());
    stary.OnChange = nullptr;
    stary.OnPoliczony = nullptr;
    stary.OnProgress = nullptr;
    m.PodlaczWermat(kopia);
    std::swap(m.fWermat, m.fWermatTymczasowy);
    // Views of either estimate must notice even when the structure looks the same; other
    // estimates' views keep their maps.
    ++kopia.Liczniki()->Struktura;
    ++stary.Liczniki()->Struktura;
    m.WermatZmieniony();
}

// ---- Backups in the store.

void TWermatMgr::ListaKopiiZapasowych(std::vector<std::string>& linie) {
    TBusyCursorScope kursor;
    linie.clear();
    const std::string symbol = getWermat().SymbolBezKresek();
    for (const TKopiaWMagazynie& kopia : Store().ListaKopii(symbol)) {
        if (kopia.Numer <= 0 || kopia.IloscPozycji < 0) continue;
        char bufor[32];
        std::snprintf(bufor, sizeof bufor, "%d. ", kopia.Numer);
        linie.push_back(bufor + kopia.Opis + " (" + std::to_string(kopia.IloscPozycji) + " " +
                        Odmiana(kopia.IloscPozycji, "pozycja", "pozycje", "pozycji") + ")");
    }
}

void TWermatMgr::PrzywrocKopieZapasowa(int numer) {
    if (fGlowny) {
        fGlowny->PrzywrocKopieZapasowa(numer);
        return;
    }
    const std::string symbol = getWermat().SymbolBezKresek();
    TBusyCursorScope kursor;
    if (fWermat->fZmieniony) ZapiszIZamknij();
    else ZamknijBezZapisu();
    if (numer > 0) Store().PrzywrocKopie(symbol, numer);
    Otworz(symbol);
}

// ---- Duplicates.

TWermatMgr& TWermatMgr::UstawDuplikat(TWermatMgr& glowny) {
    SprawdzDuplikat(true, true);
    Zamknij();
    fKopie.clear();
    PoZmianieKopii();
    PorzucNastepna();
    for (auto& e : fElementy) e.reset();
    fGlowny = &glowny;
    glowny.fDuplikat = this;
    return glowny;
}

}  // namespace lurax
