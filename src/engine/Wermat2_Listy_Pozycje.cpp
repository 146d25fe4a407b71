// The owning item lists: the items of a group and the sub-items of a composite item.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_ZapisKopii.h"
#include "engine/WermatLimity.h"

#include "core/BlkStream.h"

#include <cstdio>

namespace lurax {

void TPozycjeRO::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    char buf[160];
    for (int i = 1; i <= GetCount(); ++i) {
        const auto* p = dynamic_cast<const TPozycja*>(GetItem(i));
        if (!p) continue;
        std::snprintf(buf, sizeof buf, "Grupa: %s   Pozycja: %4d", p->Grupa().getSymbolPelny().c_str(), p->Numer());
        callback(node, buf, nullptr);
    }
}

TPozycje::TPozycje(TGrupa& grupa, TPozycja* pozycja) : TPozycjeX("#POZYCJE#", true), fGrupa(grupa), fPozycja(pozycja) {
    NalezyDo(LicznikiKosztorysu(grupa.Kosztorys()));
    // An item read is followed by its uses, which go back unread while the whole estimate
    // goes (TPozSrodki::ZwolnijZWlascicielem), and it ends with members its destructor never
    // reads: asking for those too spent the memory's bandwidth on lines never used.
    ZwalnianeBajtyWpisu(static_cast<std::size_t>(TPozycja::BajtyZwalniane()));
}

TPozycje::~TPozycje() {
    // The owner is going: its items leave without notices. While it goes this list's `Usun`
    // adds nothing to the base one, so the base list's destructor frees them in one pass.
    fNiszczenie = true;
}

void TPozycje::ZwolnijZWlascicielem() {
    fNiszczenie = true;
    ZwolnijWszystkie();
}

void TPozycje::Zmiana() {
    if (fNiszczenie) return;
    if (fPozycja) fPozycja->Changed(this, kZmianaPozycji, kMaskaEl1do8);
    else fGrupa.Changed(this, kZmianaPozycji, kMaskaEl1do8);
}

TPozycja* TPozycje::Dodaj(TPozycja* pozycja) { return Wstaw(GetCount() + 1, pozycja); }

TPozycja* TPozycje::Wstaw(int index, TPozycja* pozycja) {
    // Every edit that makes or copies a sub-item passes here: one deeper than the reader
    // takes is refused before it exists.
    if (fPozycja) {
        const int poziom = PoziomPozycji(*fPozycja) + 1 + GlebokoscPodpozycji(*pozycja);
        if (poziom > kMaxPoziomPodpozycji) {
            delete pozycja;
            SprawdzPoziomPodpozycji(poziom);
        }
    }
    TWermatLista::Wstaw(index, pozycja);
    Zmiana();
    return pozycja;
}

TPozycja* TPozycje::DodajNowa() { return Dodaj(new TPozycja(fGrupa, fPozycja)); }

TPozycja* TPozycje::WstawNowa(int index) { return Wstaw(index, new TPozycja(fGrupa, fPozycja)); }

TPozycja* TPozycje::DodajKopie(const TPozycja& zrodlo, int tryb) {
    TWermatUpdate update(fGrupa.Kosztorys());
    TPozycja* p = DodajNowa();
    try {
        p->Assign(zrodlo, tryb);
    } catch (...) {
        if (const int i = IndexOf(p); i > 0) Usun(i);
        throw;
    }
    return p;
}

void TPozycje::PrzesunPozycje(int z, int na) {
    if (z == na) {
        GetItem(z);
        return;
    }
    TWermatLista::Przesun(z, na);
    Zmiana();
}

void TPozycje::Usun(int index) {
    if (fNiszczenie) {
        TWermatLista::Usun(index);
        return;
    }
    TWermatUpdate update(fGrupa.Kosztorys());
    // No scaffolding list may keep a link to the item once it is gone.
    if (!fGrupa.Kosztorys().Czyszczenie()) UsunOdwolaniaRusztowan(fGrupa.Kosztorys(), *GetItem(index));
    TWermatLista::Usun(index);
    Zmiana();
}

bool TPozycje::Przenumeruj(int od, int numer) {
    TWermatUpdate update(fGrupa.Kosztorys());
    bool zmiana = false;
    for (int i = od; i <= GetCount(); ++i, ++numer) {
        TPozycja* p = GetItem(i);
        if (p->fNumer == numer) continue;
        p->fNumer = numer;
        zmiana = true;
    }
    if (zmiana) Zmiana();
    return zmiana;
}

void TPozycje::Sortuj() {
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        return static_cast<const TPozycja*>(a)->Numer() < static_cast<const TPozycja*>(b)->Numer();
    });
}

TPozycja* TPozycje::SzukajNumeru(std::int32_t numer, const TPozycja* oprocz) const {
    for (int i = 1; i <= GetCount(); ++i) {
        TPozycja* p = GetItem(i);
        if (p != oprocz && p->Numer() == numer) return p;
    }
    return nullptr;
}

void TPozycje::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    // An item's record takes far more than 16 bytes: a damaged count reserves no more than
    // the bytes that remain could hold.
    Rezerwuj(GetCount() + static_cast<int>(std::min<std::int64_t>(n, (stream.Size() - stream.Position()) / 16)));
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<TPozycja>(fGrupa, fPozycja);
        p->Wczytaj(stream, wersja);
        Dodaj(p.release());
    }
}

void TPozycje::Zapisz(TStream& stream, std::uint8_t* cechy) const {
    ZapiszNaglowek(stream);
    const int n = GetCount();
    BlkWriteInt(stream, n);
    // Writing waits on memory, and each object is found through the one before (item, its
    // parts, its uses, their resources and prices...). So the writer runs ahead as a
    // pipeline: while item i is written, item i + 1 takes the last step of asking, item
    // i + 2 the one before, and so on; each step finds what the previous one asked for
    // already arrived.
    constexpr int kEtapy = TPozSrodki::kEtapyZapowiedzi;
    constexpr int kNaprzod = kEtapy + 2;
    const auto jest = [n](int j) { return j >= 1 && j <= n; };
    for (int i = 1 - kNaprzod; i <= n; ++i) {
        // The record reads most of the item's first lines (texts, parts, prices, rate,
        // quantities), not only its header.
        if (jest(i + kNaprzod)) {
            const TPozycja* p = GetItem(i + kNaprzod);
            ZapowiedzDoPola(p, p->fIloscNor);
        }
        if (jest(i + kNaprzod - 1)) GetItem(i + kNaprzod - 1)->ZapowiedzCzesci();
        for (int etap = 0; etap < kEtapy; ++etap)
            if (jest(i + kEtapy - etap)) GetItem(i + kEtapy - etap)->Srodki().Zapowiedz(etap);
        if (i < 1) continue;
        GetItem(i)->Zapisz(stream);
        // Taken while the item is at hand: the blocks after the records need no other visit.
        if (cechy) cechy[i - 1] = CechyPozycji(*GetItem(i));
    }
}

void TPozycje::ZapiszBloki(TStream& stream, const std::uint8_t* cechy) const {
    for (int i = 1; i <= GetCount(); ++i)
        if (!cechy || (cechy[i - 1] & kCechaBloki)) GetItem(i)->ZapiszBloki(stream);
}

}  // namespace lurax
