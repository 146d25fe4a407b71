#include "estimate/KosztorysOtwieranie.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr_Uslugi.h"
#include "net/net_Errors.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

namespace lurax {

// ---------------------------------------------------------------- failed opening

TBladOtwarcia BladZablokowanego() {
    return {true, "BŁĄD - Brak dostępu do zbioru !"_cp,
            "Sprawdź, czy kosztorys nie jest już otwarty\r(w innym oknie lub na innym komputerze)."_cp};
}

TBladOtwarcia BladOtwarcia(std::exception_ptr e) {
    const std::string brakDostepu = "BŁĄD - Brak dostępu do zbioru !"_cp;
    const std::string bladOdczytu = "BŁĄD ODCZYTU !"_cp;
    try {
        std::rethrow_exception(e);
    } catch (const ENetServError& x) {
        if (x.ServiceCode() == kElFileLocked) return BladZablokowanego();
    } catch (const EFOpenError&) {
        return {
            true, brakDostepu,
            "Nie można wczytać zbioru kosztorysu.\rSprawdź prawa dostępu i czy nie jest on już otwarty\r(w innym oknie lub na innym komputerze)."_cp};
    } catch (const EWermatReadError& x) {
        return {true, bladOdczytu, "Nie można otworzyć kosztorysu !\r"_cp + x.Message()};
    } catch (const EReadError&) {
        return {true, bladOdczytu, "Nie można otworzyć kosztorysu !\rZbiór jest prawdopodobnie uszkodzony"_cp};
    } catch (...) {}
    return {};
}

// ---------------------------------------------------------------- estimates held open

std::function<bool(const std::string&)>& KosztorysWOknie() {
    static std::function<bool(const std::string&)> f;
    return f;
}

namespace {

// The store's form of a symbol, given with or without its dashes.
std::string BezKresek(std::string symbol) {
    symbol.erase(std::remove(symbol.begin(), symbol.end(), '-'), symbol.end());
    return symbol;
}

bool OtwartyWOknie(const std::string& symbol) { return KosztorysWOknie() && KosztorysWOknie()(BezKresek(symbol)); }

}  // namespace

std::function<TWermat2*(const std::string&)>& KosztorysZOkna() {
    static std::function<TWermat2*(const std::string&)> f;
    return f;
}

void WczytajJakWidoczny(TWermat2& k, const std::string& symbol) {
    TWermat2* otwarty = KosztorysZOkna() ? KosztorysZOkna()(BezKresek(symbol)) : nullptr;
    if (!otwarty) {
        k.Wczytaj(symbol);
        return;
    }
    // The window's estimate is written as a stored copy would be and read into the caller's
    // object, which the run may strip and recalculate without touching the window.
    TPamiecKontenera kopia;
    otwarty->ZapiszStrumien(kopia);
    kopia.SetPosition(0);
    k.WczytajStrumien(kopia);
}

void SprawdzCzyNieOtwarty(const std::string& symbol) {
    if (OtwartyWOknie(symbol)) throw ESafeException(TekstZablokowanego(symbol));
}

std::string TekstZablokowanego(const std::string& symbol) {
    const std::string kto =
        OtwartyWOknie(symbol) ? "w oknie tego programu !\rZamknij go najpierw."_cp : "przez innego użytkownika !"_cp;
    return "Kosztorys "_cp + SymbKosZKreskami(BezKresek(symbol)) + " jest otwarty " + kto;
}

std::exception_ptr BladKosztorysu(std::exception_ptr e, const std::string& symbol) {
    try {
        std::rethrow_exception(e);
    } catch (const ENetServError& x) {
        if (x.ServiceCode() == kElFileLocked)
            return std::make_exception_ptr(ESafeException(TekstZablokowanego(symbol)));
    } catch (...) {}
    return e;
}

// ---------------------------------------------------------------- price levels

namespace {

TPoziomyCen& Domyslne(const TPoziomyCen& p) {
    if (p.JestT()) return DomyslnePoziomyCenT();
    return DomyslnePoziomyCenI();
}

}  // namespace

void PrzywrocStawki(TPoziomyCen& p, const TPoziomyCen& z) {
    for (const int n : {TPoziomyCen::kStawkaR, TPoziomyCen::kStawkaKz, TPoziomyCen::kStawkaDopR,
                        TPoziomyCen::kStawkaDopl, TPoziomyCen::kStawkaVAT})
        p.setStawka(n, z.getStawka(n));
    // The file's R, M and S coefficients are its own as much as its rates.
    for (int n = 1; n <= 3; ++n) p.setWsp(n, z.getWsp(n));
    p.setOdCzegoDopl(3, z.getOdCzegoDopl(3));
    p.NarzutyKo().Kopiuj(z.NarzutyKo(), false);
    p.NarzutyZysk().Kopiuj(z.NarzutyZysk(), false);
    p.VATzwolniony = z.VATzwolniony;
    p.KwotaKosztow = z.KwotaKosztow;
    p.KwotaZysku = z.KwotaZysku;
}

namespace {

void UzupelnijNowe(TWermat2& k, const TKontekstPoziomow& c) {
    TPoziomyCen& p = k.getPoziomyCen();
    if (!c.Nowy || k.getTrybPrzedmiar() || p.getStan(TPoziomyCen::kUstalone)) return;
    if (c.NowyKosPokazNAZiPC || c.Szkolka) return;
    // An estimate imported from an ATH file keeps the file's rates: the defaults bring the
    // price lists only.
    std::unique_ptr<TPoziomyCen> zPliku;
    if (k.getFlagi(TWermat2::kFlagaATH) && p.getStan(TPoziomyCen::kBylyUstalone)) {
        if (p.JestT()) zPliku = std::make_unique<TPoziomyCenT>();
        else zPliku = std::make_unique<TPoziomyCenI>();
        zPliku->Assign(p);
    }
    p.Assign(Domyslne(p));
    if (zPliku) PrzywrocStawki(p, *zPliku);
    std::string blok = p.getSymbol(1);
    blok.erase(std::remove(blok.begin(), blok.end(), ' '), blok.end());
    // A price block still to be expanded leaves the levels to the user; the file's levels
    // stay set all the same, so that its prices are not taken for levels never set (which
    // take every price from the lists without asking).
    p.setStan(TPoziomyCen::kUstalone, blok.empty());
    p.setStan(TPoziomyCen::kBylyUstalone, blok.empty() || zPliku);
    // The stored new estimate has no levels yet: these are a change the user saves.
    k.fZmieniony = true;
}

void UzupelnijBraki(TPoziomyCen& p, const TKontekstPoziomow& c) {
    if (!p.getStan(TPoziomyCen::kUstalone)) return;
    if (p.getSymbol(15).empty()) {
        const TPoziomyCen& d = Domyslne(p);
        p.setSymbol(15, d.getSymbol(15));
        p.setNazwa(15, d.getNazwa(15));
    }
    if (p.getSymbol(13) == "MA????" && c.SymbolMA3) p.setSymbol(13, c.SymbolMA3());
    if (p.getSymbol(14) == "SP????" && c.SymbolSP3) p.setSymbol(14, c.SymbolSP3());
}

bool Ustalone(TWermat2& k, const TKontekstPoziomow& c) {
    if (k.getFlagi(TWermat2::kFlagaPokazPC)) return false;
    if (k.getTrybPrzedmiar() || k.TrybPrzegladania()) return true;
    if (!k.getPoziomyCen().SaUstalone()) return false;
    UzupelnijBraki(k.PoziomyCenT(), c);
    UzupelnijBraki(k.PoziomyCenI(), c);
    try {
        if (c.OtworzCenniki) c.OtworzCenniki();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // The levels name a list that cannot be opened: the user sets them again.
        return false;
    }
    return true;
}

}  // namespace

bool SprawdzPoziomy(TWermat2& k, const TKontekstPoziomow& c) {
    UzupelnijNowe(k, c);
    if (Ustalone(k, c)) return true;
    if (!c.ZnalezionyCzeka) return false;
    // A search hit is shown read-only rather than sending the user to the levels first.
    k.setTrybPrzegladania(true);
    return true;
}

// ---------------------------------------------------------------- import

namespace {

const std::string kTytulImportu = "Otwieranie kosztorysu z innego katalogu...";

[[noreturn]] void Blad(const std::string& tekst) {
    OkienkoBlad("BŁĄD !"_cp, tekst);
    Abort();
}

std::string Male(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The symbol a file name gives ("abc12345.lur" -> "ABC12345"); the name must be a symbol.
std::string SymbolPliku(const std::string& nazwa, bool luz) {
    const std::string symbol = DuzeAscii(std::filesystem::path(nazwa).stem().string());
    if (!SymbKosPoprawny(symbol) || Male(std::filesystem::path(nazwa).extension().string()) != ".lur")
        Blad((luz ? "Nieprawidłowa zawartość pliku .luz\r"_cp : "Nazwa pliku nie jest symbolem kosztorysu:\r"_cp) +
             FromUtf8(nazwa));
    return symbol;
}

// Whether the symbol is taken (the user agreed to overwrite it).
bool Pokryj(const std::string& symbol) {
    if (!TWermat2::IstniejeWSieci(symbol)) return false;
    if (PokazOkienko(kTytulImportu, "Plik: \"" + symbol + "\"\rjuż istnieje! Czy na pewno pokryć ?"_cp, mbQuestion,
                     mbTak | mbNie) != mrTak)
        Abort();
    while (TWermat2::ZablokowanyWSieci(symbol)) {
        const std::string tekst =
            "\vNie można usunąć pliku:\r\""_cp + symbol + "\"\r\fSprawdź, czy kosztorys ten nie jest wciąż otwarty."_cp;
        if (PokazOkienko("BŁĄD !"_cp, tekst, mbError, mbOk | mbAnuluj) != mrOk) Abort();
    }
    return true;
}

// The file's bytes go to the store as they are when they are a current container, and stay
// in the locked store stream that is returned: the window reads the estimate from those very
// bytes, nothing comes back from the store. Only an older version is read and written in the
// current one (no stream then: the window fetches what was stored).
std::unique_ptr<IStrumienMagazynu> Zapisz(const std::string& symbol, bool istnieje, const std::string& dane,
                                          const std::string& plik) {
    auto bajty = std::make_unique<TPamiecKontenera>();  // a file's bytes: no display flags, as in the file
    TPamiecKontenera& s = *bajty;
    if (plik.empty()) s.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
    else s.LoadFromFile(plik);
    s.SetPosition(0);
    IWermatStore* store = WermatStore();
    if (store && TWermat2::KontenerAktualny(s)) {
        s.SetPosition(0);
        return store->Zastap(symbol, istnieje, std::move(bajty));
    }
    if (TWermat2::ZapiszKontenerBezZmian(s, symbol)) return nullptr;
    TWermat2 k(symbol);
    if (plik.empty()) {
        s.SetPosition(0);
        k.WczytajStrumien(s);
    } else {
        k.WczytajZPliku(plik, true);  // the file's date starts the history of an old file
    }
    k.ZapiszDoSieci(symbol, true);
    return nullptr;
}

}  // namespace

std::string ImportujPlikDoMagazynu(const std::string& plik, const std::string& miejsce) {
    std::unique_ptr<IStrumienMagazynu> przyjety;
    return ImportujPlikDoMagazynu(plik, miejsce, przyjety);
}

std::string ImportujPlikDoMagazynu(const std::string& plik, const std::string& miejsce,
                                   std::unique_ptr<IStrumienMagazynu>& przyjety) {
    przyjety.reset();
    const std::string nazwaPliku = FromUtf8(plik);
    if (PokazOkienko(kTytulImportu,
                     "\vPotwierdź dokopiowanie pliku:\r\""_cp + nazwaPliku + "\"\fdo katalogu: \"" + miejsce + "\"",
                     mbConfirm, mbOk | mbAnuluj) != mrOk)
        Abort();
    const bool luz = Male(std::filesystem::path(plik).extension().string()) == ".luz";
    std::string dane, wpis = std::filesystem::path(plik).filename().string();
    if (luz) {
        if (!RozpakujLuz) Blad("Nie udało sie rozpakować pliku!"_cp);
        try {
            dane = RozpakujLuz(plik, wpis);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            Blad(e.Message());
        }
    }
    const std::string symbol = SymbolPliku(wpis, luz);
    const bool istnieje = Pokryj(symbol);
    try {
        przyjety = Zapisz(symbol, istnieje, dane, luz ? std::string() : plik);
    } catch (const ESafeException&) {
        throw;  // a refusal in words (too large, no room on the service) says itself why
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        Blad(luz ? "Nie udało sie rozpakować pliku!"_cp : "Nie udało sie przekopiować pliku!"_cp);
    }
    return symbol;
}

}  // namespace lurax
