#include "engine/net/WermatMgr_Net.h"

#include "core/CpLiteral.h"
#include "core/MainThread.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Ext.h"
#include "engine/WermatMgr.h"
#include "net/net_Store.h"
#include "net/net_Thread.h"

#include <zip.h>

#include <algorithm>
#include <cctype>

namespace lurax {

namespace {

// The locked store stream of an estimate open for editing.
class TStrumienNet final : public IStrumienMagazynu {
public:
    TStrumienNet(const std::string& symbol, bool utworz, bool calosc) : fStrumien(symbol) {
        fStrumien.OpenForEdit(utworz, calosc);
        Sprawdz(utworz);
    }
    // Locked for bytes held here: a new estimate is made empty; an existing one is asked for
    // its head, which a locking open answers with the status line alone.
    explicit TStrumienNet(const std::string& symbol, bool istnieje) : fStrumien(symbol) {
        fStrumien.OpenFile(istnieje ? "loadHdr" : "create", true);
        Sprawdz(!istnieje);
    }
    TStream& Dane() override { return fZastepcze ? *fZastepcze : fStrumien; }
    // The replacing bytes become the stream's data and are sent from there.
    void Zastap(std::unique_ptr<TMemoryStream> bajty) {
        fStrumien.Clear();  // whatever the open brought is not the estimate any more
        fZastepcze = std::move(bajty);
        fZastepcze->SetPosition(0);
        fStrumien.SaveFile(*fZastepcze, true, true);
    }
    // Sent by the stream that holds the lock (no other stream of this session may save the
    // symbol while it does); the bytes fetched at opening stay as they were.
    void Zapisz(TStream& tresc, bool utworz, bool kopia) override { fStrumien.SaveFile(tresc, utworz, kopia); }
    void UsunPrzyZamknieciu() override { fStrumien.SetDeleteOnClose(); }
    void PrzywrocPrzyZamknieciu() override { fStrumien.SetRestoreOnClose(); }

private:
    void Sprawdz(bool utworz) const {
        // A missing estimate is no exception of the store; for opening it is one.
        if (!utworz && !fStrumien.Exists()) throw EWermatMgr("Kosztorys " + fStrumien.Symbol() + " nie istnieje");
    }

    TNetLurMemStream fStrumien;
    std::unique_ptr<TMemoryStream> fZastepcze;  // bytes that replaced the stored ones
};

TWermatStoreNet g_store;
TMagazynKosztorysowNet g_magazyn;

std::string BazowaNazwa(const std::string& nazwa) {
    const auto p = nazwa.find_last_of("/\\");
    return p == std::string::npos ? nazwa : nazwa.substr(p + 1);
}

[[noreturn]] void Nieprawidlowa(const std::string& nazwa) {
    throw EWermatMgr("Nieprawidłowa zawartość pliku .luz\r"_cp + nazwa);
}

struct TZamknijZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZamknijPlikZip {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

std::unique_ptr<IStrumienMagazynu> TWermatStoreNet::OtworzDoEdycji(const std::string& symbol, bool utworz,
                                                                   bool calosc) {
    return std::make_unique<TStrumienNet>(symbol, utworz, calosc);
}

std::unique_ptr<IStrumienMagazynu> TWermatStoreNet::Zastap(const std::string& symbol, bool istnieje,
                                                           std::unique_ptr<TMemoryStream> bajty) {
    auto s = std::make_unique<TStrumienNet>(symbol, istnieje);
    try {
        s->Zastap(std::move(bajty));
    } catch (...) {
        if (!istnieje) s->UsunPrzyZamknieciu();
        throw;
    }
    return s;
}

std::vector<TKopiaWMagazynie> TWermatStoreNet::ListaKopii(const std::string& symbol) {
    std::vector<TKopiaWMagazynie> wynik;
    auto lista = ListaPlikowPop(symbol);
    for (int i = 0; i < lista->Count(); ++i) {
        const TNetLurFileObj& o = lista->PodajPlik(i);
        wynik.push_back({o.Numer, o.Data, o.IloscPozycji});
    }
    return wynik;
}

void TWermatStoreNet::PrzywrocKopie(const std::string& symbol, std::int32_t numer) {
    lurax::PrzywrocKopie(symbol, numer);
}

void TMagazynKosztorysowNet::Otworz(const std::string& symbol, bool calosc, TPamiecKontenera& cel) {
    TNetLurMemStream s(symbol);
    s.OpenForRead(calosc);
    if (!s.Exists()) throw EWermatError("Kosztorys " + symbol + " nie istnieje");
    s.SetPosition(0);
    cel.Clear();
    cel.LoadFromStream(s);
    cel.SetPosition(0);
}

void TMagazynKosztorysowNet::Zapisz(const std::string& symbol, TPamiecKontenera& tresc, bool kopia) {
    TNetLurMemStream s(symbol);
    s.SaveFile(tresc, true, kopia);
}

bool TMagazynKosztorysowNet::Istnieje(const std::string& symbol) { return IstniejeKosztorys(symbol); }

void TMagazynKosztorysowNet::Usun(const std::string& symbol, int kopie) {
    TNetLurMemStream s(symbol);
    s.RemoveFile(kopie);
}

bool TMagazynKosztorysowNet::Zablokowany(const std::string& symbol) { return KosztorysZablokowany(symbol); }

std::string RozpakujPlikLuz(const std::string& plik, std::string& nazwa, std::int64_t maxRozmiar) {
    int blad = 0;
    std::unique_ptr<zip_t, TZamknijZip> zip(zip_open(plik.c_str(), ZIP_RDONLY, &blad));
    if (!zip) Nieprawidlowa(BazowaNazwa(plik));
    if (zip_get_num_entries(zip.get(), 0) != 1) {
        const char* pierwszy = zip_get_num_entries(zip.get(), 0) > 0 ? zip_get_name(zip.get(), 0, 0) : nullptr;
        Nieprawidlowa(pierwszy ? BazowaNazwa(pierwszy) : BazowaNazwa(plik));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
        Nieprawidlowa(BazowaNazwa(plik));
    nazwa = BazowaNazwa(st.name);
    std::string rozszerzenie = nazwa.size() > 4 ? nazwa.substr(nazwa.size() - 4) : std::string();
    std::transform(rozszerzenie.begin(), rozszerzenie.end(), rozszerzenie.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string symbol = nazwa.size() > 4 ? nazwa.substr(0, nazwa.size() - 4) : std::string();
    if (rozszerzenie != ".lur" || symbol.size() != 8 || !SymbKosPoprawny(symbol) ||
        st.size > static_cast<zip_uint64_t>(maxRozmiar))
        Nieprawidlowa(nazwa);
    std::unique_ptr<zip_file_t, TZamknijPlikZip> f(zip_fopen_index(zip.get(), 0, 0));
    if (!f) Nieprawidlowa(nazwa);
    // The declared size is the archive's word only: the read is bounded by it and by the cap.
    std::string dane(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t przeczytane = 0;
    while (przeczytane < static_cast<zip_int64_t>(dane.size())) {
        const zip_int64_t n =
            zip_fread(f.get(), dane.data() + przeczytane, dane.size() - static_cast<std::size_t>(przeczytane));
        if (n <= 0) break;
        przeczytane += n;
    }
    char nadmiar;
    if (przeczytane != static_cast<zip_int64_t>(dane.size()) || zip_fread(f.get(), &nadmiar, 1) != 0)
        Nieprawidlowa(nazwa);
    return dane;
}

void ZainstalujWermatMgrNet() {
    UstawWermatStore(&g_store);
    UstawMagazynKosztorysow(&g_magazyn);
    RozpakujLuz = [](const std::string& plik, std::string& nazwa) { return RozpakujPlikLuz(plik, nazwa); };
    // The estimates belong to the thread that installs this (the program's window thread).
    // When that very thread is stuck freeing a request nothing else changes them while the
    // copies are written; when another thread is (the ping, a download), the window thread
    // writes them between its events.
    SetHttpLastWords([owner = std::this_thread::get_id()](std::thread::id freeing) {
        if (freeing == owner) TWermatMgr::ZapiszAwaryjnieOtwarte();
        else Synchronize([] { TWermatMgr::ZapiszAwaryjnieOtwarte(); });
    });
}

}  // namespace lurax
