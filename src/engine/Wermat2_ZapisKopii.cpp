// Undo copies that reuse the unchanged groups' parts of the last copy (see the header).
#include "engine/Wermat2_ZapisKopii.h"

#include "core/BlkStream.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace lurax {

void CzescGrupy(TWermat2& k, TStream& s, TCzescGrupy czesc, int g, const std::function<void()>& zapisz) {
    if (ICzesciGrup* c = k.CzesciZapisu()) c->Czesc(s, czesc, g, zapisz);
    else zapisz();
}

std::uint8_t CechaGrupy(TWermat2& k, TCzescGrupy czesc, int g, const std::function<std::uint8_t()>& licz) {
    if (ICzesciGrup* c = k.CzesciZapisu()) return c->Cecha(czesc, g, licz);
    return licz();
}

void KluczCzesci(TWermat2& k, TCzescGrupy czesc, std::uint64_t klucz) {
    if (ICzesciGrup* c = k.CzesciZapisu()) c->Klucz(czesc, klucz);
}

void CzescWspolna(TWermat2& k, TStream& s, TCzescWspolna czesc, const std::function<void()>& zapisz) {
    if (ICzesciGrup* c = k.CzesciZapisu()) c->Wspolna(s, czesc, zapisz);
    else zapisz();
}

namespace {
thread_local TZakresCechPozycji* tCechyPozycji = nullptr;
}  // namespace

TZakresCechPozycji::TZakresCechPozycji(const TWermat2& k) : fK(k), fPoprzedni(tCechyPozycji) { tCechyPozycji = this; }

TZakresCechPozycji::~TZakresCechPozycji() { tCechyPozycji = fPoprzedni; }

std::uint8_t* TZakresCechPozycji::Miejsce(const TWermat2& k, int g, int n) {
    TZakresCechPozycji* z = tCechyPozycji;
    if (!z || &z->fK != &k || g < 1 || n < 0) return nullptr;
    const auto i = static_cast<std::size_t>(g);
    if (z->fOd.size() <= i) z->fOd.resize(i + 1, -1);
    z->fOd[i] = static_cast<std::int64_t>(z->fCechy.size());
    z->fCechy.resize(z->fCechy.size() + static_cast<std::size_t>(n));
    return z->fCechy.data() + z->fOd[i];
}

const std::uint8_t* TZakresCechPozycji::Cechy(const TWermat2& k, int g) {
    const TZakresCechPozycji* z = tCechyPozycji;
    if (!z || &z->fK != &k || g < 1 || static_cast<std::size_t>(g) >= z->fOd.size()) return nullptr;
    const std::int64_t od = z->fOd[static_cast<std::size_t>(g)];
    return od < 0 ? nullptr : z->fCechy.data() + od;
}

namespace {

// Every resource followed by its T and I variants, each list closed by a null: a use's
// record names its resource and variants by these positions.
std::vector<const void*> OdciskSrodkow(TWermat2& k) {
    std::vector<const void*> odcisk;
    TSrodki& srodki = k.Srodki();
    odcisk.reserve(static_cast<std::size_t>(srodki.GetCount()) * 6);
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        const TSrodek* s = srodki.Srodek(i);
        odcisk.push_back(s);
        for (int j = 1; j <= s->CenyT().GetCount(); ++j) odcisk.push_back(s->CenyT().GetItem(j));
        odcisk.push_back(nullptr);
        for (int j = 1; j <= s->CenyI().GetCount(); ++j) odcisk.push_back(s->CenyI().GetItem(j));
        odcisk.push_back(nullptr);
    }
    return odcisk;
}

class TZapisKopii : public ICzesciGrup {
public:
    TZapisKopii(TWermat2& k, TMemoryStream& s, const TMapaKopii* poprzednia, const char* bajty, TMapaKopii& mapa)
        : fK(k), fS(s), fMapa(mapa) {
        fMapa.Kosztorys = k.IdKopii();
        fMapa.Zaokraglanie = PoziomZaokraglania;
        fMapa.Srodki = OdciskSrodkow(k);
        fMapa.Grupy.resize(static_cast<std::size_t>(k.Grupy().GetCount()));
        if (poprzednia && bajty && Zgodna(*poprzednia)) {
            fPoprzednia = poprzednia;
            fBajty = bajty;
            UstalCzyste();
        }
    }

    // True when the write reused a part although an estimate-wide record changed: the copy
    // must then be written again in full.
    bool DoPowtorzenia() const { return fUzyto && fWspolneRozne; }

    // What the next copy needs to know of the state this one was written from. Read after
    // the write: writing marks the estimate as one with tagged blocks.
    void Zakoncz() {
        fMapa.ZmianyPoza = fK.ZmianyPozaGrupamiKopii();
        fMapa.Flagi = fK.LicznikCichychZmian();
        TGrupy& grupy = fK.Grupy();
        const bool policzony = fK.fPoliczony;
        for (int g = 1; g <= grupy.GetCount(); ++g) {
            const TGrupa& grupa = *grupy.Grupa(g);
            TMapaKopii::TGrupaKopii& w = fMapa.Grupy[static_cast<std::size_t>(g - 1)];
            w.Znacznik = grupa.ZnacznikKopii();
            w.Trwala = Czysta(g) || (policzony && grupa.fPoliczona && !grupa.ZRusztowaniem());
        }
    }

    void Czesc(TStream& s, TCzescGrupy czesc, int g, const std::function<void()>& zapisz) override {
        // Only the copy's own stream has a map (a writer may put a part through another).
        if (&s != &fS) return zapisz();
        TOdcinekKopii& nowy = Wpis(g).Czesci[czesc];
        if (MoznaUzyc(czesc, g)) {
            Przenies(s, Poprzedni(g).Czesci[czesc], nowy);
            return;
        }
        ZapiszOdcinek(s, nowy, zapisz);
    }

    std::uint8_t Cecha(TCzescGrupy czesc, int g, const std::function<std::uint8_t()>& licz) override {
        std::int16_t& cecha = Wpis(g).Cechy[czesc];
        if (Czysta(g) && Poprzedni(g).Cechy[czesc] >= 0) cecha = Poprzedni(g).Cechy[czesc];
        else cecha = licz();
        return static_cast<std::uint8_t>(cecha);
    }

    void Klucz(TCzescGrupy czesc, std::uint64_t klucz) override { fMapa.Klucze[czesc] = klucz; }

    void Wspolna(TStream& s, TCzescWspolna czesc, const std::function<void()>& zapisz) override {
        if (&s != &fS) {
            fWspolneRozne = true;
            return zapisz();
        }
        TOdcinekKopii& nowy = fMapa.Wspolne[czesc];
        ZapiszOdcinek(s, nowy, zapisz);
        if (!fPoprzednia) return;
        if (Rowne(fPoprzednia->Wspolne[czesc], nowy)) return;
        fWspolneRozne = true;
        // The groups' inherited overhead sets come from the price levels' sets.
        if (czesc == kWspolneNarzuty) fNarzutyRozne = true;
    }

private:
    bool Zgodna(const TMapaKopii& p) const {
        return p.Kosztorys == fK.IdKopii() && p.ZmianyPoza == fK.ZmianyPozaGrupamiKopii() &&
               p.Flagi == fK.LicznikCichychZmian() && p.Zaokraglanie == fMapa.Zaokraglanie &&
               p.Grupy.size() == fMapa.Grupy.size() && p.Srodki == fMapa.Srodki;
    }

    // A group is clean when no group of its top-level tree changed or was left stale by the
    // last copy. Parents stand before their children in the group list.
    void UstalCzyste() {
        TGrupy& grupy = fK.Grupy();
        const int n = grupy.GetCount();
        std::unordered_map<const TGrupa*, int> indeksy;
        indeksy.reserve(static_cast<std::size_t>(n));
        std::vector<int> korzen(static_cast<std::size_t>(n) + 1, 0);
        std::vector<char> brudny(static_cast<std::size_t>(n) + 1, 0);
        for (int g = 1; g <= n; ++g) {
            const TGrupa* grupa = grupy.Grupa(g);
            indeksy.emplace(grupa, g);
            const auto rodzic = grupa->Nadrzedna() ? indeksy.find(grupa->Nadrzedna()) : indeksy.end();
            // A parent after its child is no shape to reason about: nothing is clean then.
            if (grupa->Nadrzedna() && rodzic == indeksy.end()) return;
            const int k = rodzic == indeksy.end() ? g : korzen[static_cast<std::size_t>(rodzic->second)];
            korzen[static_cast<std::size_t>(g)] = k;
            const TMapaKopii::TGrupaKopii& p = Poprzedni(g);
            if (!p.Trwala || p.Znacznik != grupa->ZnacznikKopii()) brudny[static_cast<std::size_t>(k)] = 1;
        }
        fCzyste.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int g = 1; g <= n; ++g)
            fCzyste[static_cast<std::size_t>(g)] =
                !brudny[static_cast<std::size_t>(korzen[static_cast<std::size_t>(g)])];
    }

    bool Czysta(int g) const { return !fCzyste.empty() && fCzyste[static_cast<std::size_t>(g)]; }

    bool MoznaUzyc(TCzescGrupy czesc, int g) const {
        if (!Czysta(g) || fPoprzednia->Klucze[czesc] != fMapa.Klucze[czesc] || !Poprzedni(g).Czesci[czesc].Jest())
            return false;
        return !(fNarzutyRozne && (czesc == kCzescNarzuty104 || czesc == kCzescNarzuty106));
    }

    TMapaKopii::TGrupaKopii& Wpis(int g) { return fMapa.Grupy.at(static_cast<std::size_t>(g - 1)); }
    const TMapaKopii::TGrupaKopii& Poprzedni(int g) const {
        return fPoprzednia->Grupy.at(static_cast<std::size_t>(g - 1));
    }

    static void ZapiszOdcinek(TStream& s, TOdcinekKopii& nowy, const std::function<void()>& zapisz) {
        std::vector<std::int64_t> konce;
        nowy.Od = s.Position();
        {
            BlkEndFields zbior(konce);
            zapisz();
        }
        nowy.Dlugosc = s.Position() - nowy.Od;
        nowy.Konce.reserve(konce.size());
        for (std::int64_t p : konce) nowy.Konce.push_back(static_cast<std::int32_t>(p - nowy.Od));
    }

    // Whether a stretch came out as in the last copy, block ends moved with it.
    bool Rowne(const TOdcinekKopii& stary, const TOdcinekKopii& nowy) const {
        if (!stary.Jest() || stary.Dlugosc != nowy.Dlugosc || stary.Konce != nowy.Konce) return false;
        const char* a = fBajty + stary.Od;
        const char* b = fS.Memory() + nowy.Od;
        std::int64_t od = 0;
        for (std::int32_t koniec : nowy.Konce) {
            if (std::memcmp(a + od, b + od, static_cast<std::size_t>(koniec - od)) != 0) return false;
            std::int32_t x, y;
            std::memcpy(&x, a + koniec, sizeof x);
            std::memcpy(&y, b + koniec, sizeof y);
            if (static_cast<std::int64_t>(y) - x != nowy.Od - stary.Od) return false;
            od = koniec + static_cast<std::int64_t>(sizeof x);
        }
        return std::memcmp(a + od, b + od, static_cast<std::size_t>(nowy.Dlugosc - od)) == 0;
    }

    // The last copy's bytes of a part, with the ends of the blocks inside moved along.
    void Przenies(TStream& s, const TOdcinekKopii& stary, TOdcinekKopii& nowy) {
        nowy.Od = s.Position();
        nowy.Dlugosc = stary.Dlugosc;
        nowy.Konce = stary.Konce;
        BlkWrite(s, fBajty + stary.Od, stary.Dlugosc);
        fUzyto = true;
        ++fMapa.Przeniesione;
        const std::int64_t przesuniecie = nowy.Od - stary.Od;
        if (przesuniecie == 0) return;
        char* pamiec = fS.Memory();
        for (std::int32_t koniec : nowy.Konce) {
            char* pole = pamiec + nowy.Od + koniec;
            std::int32_t wartosc;
            std::memcpy(&wartosc, pole, sizeof wartosc);
            const std::int64_t nowa = wartosc + przesuniecie;
            if (nowa < 0 || nowa > std::numeric_limits<std::int32_t>::max())
                throw EWriteError("Block stream larger than 2 GB");
            wartosc = static_cast<std::int32_t>(nowa);
            std::memcpy(pole, &wartosc, sizeof wartosc);
        }
    }

    TWermat2& fK;
    TMemoryStream& fS;
    TMapaKopii& fMapa;
    const TMapaKopii* fPoprzednia = nullptr;
    const char* fBajty = nullptr;
    std::vector<char> fCzyste;
    bool fUzyto = false;
    bool fWspolneRozne = false;
    bool fNarzutyRozne = false;
};

// Puts the hooks in place for one write, whatever happens in it.
class TZakresZapisu {
public:
    TZakresZapisu(TWermat2& k, ICzesciGrup& c) : fK(k) { fK.setCzesciZapisu(&c); }
    ~TZakresZapisu() { fK.setCzesciZapisu(nullptr); }
    TZakresZapisu(const TZakresZapisu&) = delete;
    TZakresZapisu& operator=(const TZakresZapisu&) = delete;

private:
    TWermat2& fK;
};

std::unique_ptr<TMapaKopii> Zapisz(TWermat2& k, TMemoryStream& s, const TMapaKopii* poprzednia, const char* bajty,
                                   bool& powtorz) {
    auto mapa = std::make_unique<TMapaKopii>();
    TZapisKopii zapis(k, s, poprzednia, bajty, *mapa);
    {
        TZakresZapisu zakres(k, zapis);
        k.ZapiszStrumien(s);
    }
    zapis.Zakoncz();
    powtorz = zapis.DoPowtorzenia();
    return mapa;
}

// With LURAX_SPRAWDZ_KOPIE set (a developer's switch for running whole test suites), every
// copy that took parts over is compared with a full write, and a difference stops the
// program: a change that reaches no change mark must not go unnoticed.
void Sprawdz(TWermat2& k, TMemoryStream& s, std::int64_t poczatek, const TMapaKopii& mapa) {
    static const bool wlaczone = std::getenv("LURAX_SPRAWDZ_KOPIE") != nullptr;
    if (!wlaczone || mapa.Przeniesione == 0) return;
    TMemoryStream pelna;
    k.ZapiszStrumien(pelna);
    const std::int64_t n = pelna.Position();
    const bool rowne = s.Position() - poczatek == n &&
                       std::memcmp(pelna.Memory(), s.Memory() + poczatek, static_cast<std::size_t>(n)) == 0;
    if (rowne) return;
    std::fprintf(stderr, "LURAX_SPRAWDZ_KOPIE: the undo copy differs from a full write\n");
    std::abort();
}

}  // namespace

std::unique_ptr<TMapaKopii> ZapiszKopie(TWermat2& k, TMemoryStream& s, const TMapaKopii* poprzednia,
                                        const char* bajty) {
    const std::int64_t poczatek = s.Position();
    bool powtorz = false;
    auto mapa = Zapisz(k, s, poprzednia, bajty, powtorz);
    if (powtorz) {
        s.SetPosition(poczatek);
        mapa = Zapisz(k, s, nullptr, nullptr, powtorz);
    }
    Sprawdz(k, s, poczatek, *mapa);
    return mapa;
}

}  // namespace lurax
