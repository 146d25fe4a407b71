// Scaffolding links, the scaffolding list with its working time and stored block, and the
// item's side of both (copying a list, forgetting removed items).
#include "engine/Wermat2_Obiekty_Ruszt.h"

#include "core/BlkStream.h"
#include "core/Granice.h"
#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

// A replaceable step that brings an item up to date before its labour hours are read. It may be
// left empty, and then getRoboczogodziny uses the hours as they stand.
std::function<void(TPozycja&)> PrzeliczeniePozycji = [](TPozycja& p) { p.Przelicz(); };

namespace {

constexpr std::uint16_t kBlokRusztowania = 303;
// Blocks with this id hold the automatic flag inverted and no own quantity in the links;
// CzytajBlok handles both differences.
constexpr std::uint16_t kBlokRusztowaniaStary = 302;

// The item of `k` that stands where `z` stands in its own estimate, with the groups shifted.
TPozycja& OdpowiedniaPozycja(TWermat2& k, int przesuniecie, const TPozycja& z) {
    // With a shift of 3, an item in group 2 of its own estimate is looked up in group 5 of k at
    // the same index. The groups and items of k must already be in place.
    const int grupa = z.Kosztorys().Grupy().IndexOf(&z.Grupa());
    return *k.Grupy().Grupa(grupa + przesuniecie)->Pozycje().GetItem(z.getIndeks());
}

// The result may be null. CzytajBlok rejects that for the owner and for links, but accepts it for
// the norm item.
TPozycja* CzytajPozycje(TStream& stream, TWermat2& k) {
    TPozycjaBaza* p = nullptr;
    CzytajOdwolaniePozycji(stream, k, p);
    return static_cast<TPozycja*>(p);
}

// True for the removed item itself and for anything nested in it, found by climbing through the
// parents. A null p gives false, so a missing norm item can be passed in.
bool Wewnatrz(const TPozycja* p, const TPozycja& usuwana) {
    for (; p; p = p->Nadrzedna())
        if (p == &usuwana) return true;
    return false;
}

// Calls f for each item before descending into its PozycjeScal, so nested items are reached at any
// depth.
template <typename F>
void KazdaPozycjaRusztu(TPozycje& lista, const F& f) {
    for (int i = 1; i <= lista.GetCount(); ++i) {
        TPozycja* p = lista.GetItem(i);
        f(*p);
        KazdaPozycjaRusztu(p->PozycjeScal(), f);
    }
}

}  // namespace

// ---- Link

std::unique_ptr<TRusztPozycja> TRusztPozycja::CreateKopia(TWermat2& k, int przesuniecie, const TRusztPozycja& z) {
    auto r = std::make_unique<TRusztPozycja>(OdpowiedniaPozycja(k, przesuniecie, *z.fPozycja));
    r->IloscWlasna = z.IloscWlasna;
    r->SkladZespolu = z.SkladZespolu;
    r->WspPrzestoju = z.WspPrzestoju;
    return r;
}

// An IloscWlasna of 0 means the whole quantity of the item, so the link follows later changes of
// that quantity. The result is converted from SJM to SJMjedn.
Extended TRusztPozycja::getIlosc() const {
    const Extended x = IloscWlasna != 0 ? IloscWlasna : fPozycja->Ilosc();
    return PrzeliczIlosc(fPozycja->SJM(), fPozycja->getSJMjedn(), x);
}

// Converts back to the item's SJM and stores 0, the whole item, when x equals or exceeds the
// item's quantity. For an item of 100 in the same unit, 40 is kept while 100 and 120 both become
// 0; negative quantities are limited likewise.
void TRusztPozycja::setIlosc(Extended x) {
    Extended y = PrzeliczIlosc(fPozycja->getSJMjedn(), fPozycja->SJM(), x);
    const Extended cala = fPozycja->Ilosc();
    if (Rowne(y, cala) || (y > 0 && y - cala > 0.000001L) || (y < 0 && cala - y > 0.000001L)) y = 0;
    IloscWlasna = y;
}

Extended TRusztPozycja::getRoboczogodziny() const {
    // A scaffolding's quantity is itself worked out from the hours of its linked items, so
    // following a link to another scaffolding could go round in circles.
    if (fPozycja->JestRusztowaniem())
        throw EWermatError("TRusztPozycja - Zapętlenie przy liczeniu czasu pracy rusztowań !"_cp);
    if (PrzeliczeniePozycji) PrzeliczeniePozycji(*fPozycja);
    Extended h = fPozycja->WartosciPoz().IloscRoboczogodzin;
    // Takes the share of the hours that falls to the own quantity: 80 hours for 100 units give 20
    // for 25. With an item quantity of zero the division is skipped and all the hours count.
    if (IloscWlasna != 0 && Rozne(fPozycja->Ilosc(), 0)) h = h * IloscWlasna / fPozycja->Ilosc();
    return h;
}

// A crew or a factor of zero gives no time instead of a division by zero. For 20 hours, a crew of
// 4 and a factor of 0.5 the result is 20 / 2 = 10, rounded to 0.001.
Extended TRusztPozycja::getCzasPracy() const {
    Extended t = 0;
    if (!Rowne(SkladZespolu, 0) && !Rowne(WspPrzestoju, 0))
        t = getRoboczogodziny() / (static_cast<Extended>(SkladZespolu) * WspPrzestoju);
    ZaokraglijDo(t, 0.001L);
    return t;
}

void TRusztPozycja::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaStr("Pozycja     ", fPozycja->getNumerPelny()));
    linia(OpisPolaExt("IloscWlasna ", IloscWlasna));
    linia(OpisPolaExt("SkladZespolu", SkladZespolu));
    linia(OpisPolaExt("WspPrzestoju", WspPrzestoju));
}

// ---- List

std::unique_ptr<TRusztLista> TRusztLista::CreateKopia(TPozycja& pozycja, int przesuniecie, const TRusztLista& z,
                                                      TWermat2& k) {
    auto r = std::make_unique<TRusztLista>(pozycja);
    r->Automatyczna = z.Automatyczna;
    r->CzasPracy = z.CzasPracy;
    r->Ilosc = z.Ilosc;
    // The getters give the values in force, so the copy has the norm item's unit and quantity as
    // its own even before it is linked to its counterpart.
    r->fSJMwlasna = z.getSJM();
    r->fIloscNorWlasna = z.getIloscNor();
    if (z.fPozycjaNor) r->fPozycjaNor = &OdpowiedniaPozycja(k, przesuniecie, *z.fPozycjaNor);
    for (int i = 1; i <= z.GetCount(); ++i)
        r->Add(TRusztPozycja::CreateKopia(k, przesuniecie, *z.GetItem(i)).release());
    return r;
}

TRusztPozycja* TRusztLista::Add(TRusztPozycja* link) {
    TWermatLista::Add(link);
    return link;
}

// Group symbols are compared as text, so "10" comes before "2"; within a group the item number
// decides.
void TRusztLista::Sortuj() {
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        const TPozycja& x = static_cast<const TRusztPozycja*>(a)->Pozycja();
        const TPozycja& y = static_cast<const TRusztPozycja*>(b)->Pozycja();
        const std::string gx = x.Grupa().getSymbolPelny(), gy = y.Grupa().getSymbolPelny();
        if (gx != gy) return gx < gy;
        return x.Numer() < y.Numer();
    });
}

// Positions count from 1, which leaves 0 free to mean that no link leads to the item.
int TRusztLista::IndeksPozycji(const TPozycja* pozycja) const {
    for (int i = 1; i <= GetCount(); ++i)
        if (&GetItem(i)->Pozycja() == pozycja) return i;
    return 0;
}

// Dropping the norm item first keeps its unit and quantity as the list's own, so the values in
// force do not jump. The old item must therefore still exist at the time of the call.
void TRusztLista::setPozycjaNor(TPozycja* pozycja) {
    if (!pozycja && fPozycjaNor) {
        fSJMwlasna = fPozycjaNor->SJMnor();
        fIloscNorWlasna = fPozycjaNor->IloscNor();
    }
    fPozycjaNor = pozycja;
}

std::string TRusztLista::getSJM() const { return fPozycjaNor ? fPozycjaNor->SJMnor() : fSJMwlasna; }

Extended TRusztLista::getIloscNor() const { return fPozycjaNor ? fPozycjaNor->IloscNor() : fIloscNorWlasna; }

// Setting the unit already in force keeps the link to the norm item. Otherwise setPozycjaNor has
// to come first, as it overwrites fSJMwlasna; the norm item's quantity is kept as the own one.
void TRusztLista::setSJM(const std::string& jm) {
    if (jm == getSJM()) return;
    setPozycjaNor(nullptr);
    fSJMwlasna = jm;
}

void TRusztLista::setIloscNor(Extended x) {
    if (!Rozne(x, getIloscNor())) return;
    setPozycjaNor(nullptr);
    fIloscNorWlasna = x;
}

// Adds up the working times of the links and multiplies them by the norm quantity: times of 10 and
// 2.5 with a quantity of 120 give 12.5 and 1500. Lists that are not automatic keep the values they
// have.
void TRusztLista::Policz() {
    if (!Automatyczna) return;
    try {
        Extended czas = 0;
        for (int i = 1; i <= GetCount(); ++i) czas += GetItem(i)->getCzasPracy();
        ZaokraglijDo(czas, 0.001L);
        Extended ilosc = getIloscNor() * czas;
        ZaokraglijDo(ilosc, 0.001L);
        const Extended iloscNor = PrzeliczIlosc(fPozycja.fSJM, fPozycja.fSJMnor, ilosc);
        // Assigned once everything is computed, so an exception from a link leaves both the list
        // and its item with their previous figures.
        CzasPracy = czas;
        Ilosc = ilosc;
        fPozycja.fIlosc = ilosc;
        fPozycja.fIloscNor = iloscNor;
        // The item's quantity has changed, so its last calculation no longer holds.
        fPozycja.fPoliczona = false;
        fPozycja.fSJMjedn.clear();
    } catch (...) {
        if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
    }
}

// ---- Stored block

void TRusztLista::ZapiszBlok(TStream& stream) const {
    // CzytajBlok depends on this order of fields, with the count standing before the links. The
    // norm item may be null, which the reader accepts.
    BlkBeginBlock(stream, kBlokRusztowania);
    ZapiszOdwolaniePozycji(stream, &fPozycja);
    BlkWriteBool(stream, Automatyczna);
    ZapiszOdwolaniePozycji(stream, fPozycjaNor);
    BlkWriteStr(stream, fSJMwlasna);
    BlkWriteExtended(stream, fIloscNorWlasna);
    BlkWriteInt(stream, GetCount());
    for (int i = 1; i <= GetCount(); ++i) {
        const TRusztPozycja& r = *GetItem(i);
        ZapiszOdwolaniePozycji(stream, &r.Pozycja());
        BlkWriteExtended(stream, r.IloscWlasna);
        BlkWriteSingle(stream, r.SkladZespolu);
        BlkWriteSingle(stream, r.WspPrzestoju);
    }
    BlkEndBlock(stream);
}

void TRusztLista::CzytajBlok(TStream& stream, TWermat2& k, std::uint16_t id) {
    const bool stary = id == kBlokRusztowaniaStary;
    TPozycja* wlasciciel = CzytajPozycje(stream, k);
    if (!wlasciciel) throw EWermatReadError("Nieprawidłowe dane\r(-1)"_cp);
    auto lista = std::make_unique<TRusztLista>(*wlasciciel);
    // For an old block the stored flag is turned round: true is read as not automatic, false as
    // automatic.
    lista->Automatyczna = BlkGetBool(stream) != stary;
    lista->fPozycjaNor = CzytajPozycje(stream, k);
    BlkReadStr(stream, lista->fSJMwlasna);
    BlkReadExtended(stream, lista->fIloscNorWlasna);
    const std::int32_t n = BlkGetInt(stream);
    // A link takes at least 16 bytes: a count beyond the bytes left is damage.
    if (!MiesciSie(n, 16, Zostalo(stream))) throw EWermatReadError("Plik jest uszkodzony !");
    for (int i = 0; i < n; ++i) {
        TPozycja* p = CzytajPozycje(stream, k);
        if (!p) throw EWermatReadError("Nieprawidłowe dane\r(-1)"_cp);
        auto r = std::make_unique<TRusztPozycja>(*p);
        // Links of an old block have no own quantity; it stays at the value a new link starts
        // with.
        if (!stary) BlkReadExtended(stream, r->IloscWlasna);
        BlkReadSingle(stream, r->SkladZespolu);
        BlkReadSingle(stream, r->WspPrzestoju);
        lista->Add(r.release());
    }
    // The owner gets the list after the last link is read. If damaged data throws earlier, the
    // half-read list is freed and the owner's scaffolding stays as it was.
    wlasciciel->fRusztowanie = std::move(lista);
}

void TRusztLista::KopiujRusztowania(TWermat2& cel, const TWermat2& zrodlo) {
    // Takes the source's groups to be the last ones in the target: with 5 groups there and 2 in
    // the source the shift is 3, so source group 1 matches group 4. They must have been copied in
    // before this call.
    const int przesuniecie = cel.Grupy().GetCount() - zrodlo.Grupy().GetCount();
    TWermatUpdate update(cel);
    for (int g = 1; g <= zrodlo.Grupy().GetCount(); ++g) {
        TPozycje& pozycje = zrodlo.Grupy().Grupa(g)->Pozycje();
        for (int i = 1; i <= pozycje.GetCount(); ++i) {
            const TPozycja& z = *pozycje.GetItem(i);
            if (!z.JestRusztowaniem()) continue;
            TPozycja& p = *cel.Grupy().Grupa(g + przesuniecie)->Pozycje().GetItem(i);
            p.setRusztowanie(z.Rusztowanie());
            // The quantities are taken over as they stand in the source instead of being worked
            // out again from the links.
            p.fIlosc = z.fIlosc;
            p.fIloscNor = z.fIloscNor;
        }
    }
}

// Must run while the removed item is still in place, because the test climbs through parents and
// dropping a norm item reads its unit and quantity. Scaffoldings inside the removed item are
// passed over.
void UsunOdwolaniaRusztowan(TWermat2& k, const TPozycja& usuwana) {
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        KazdaPozycjaRusztu(k.Grupy().Grupa(g)->Pozycje(), [&](TPozycja& p) {
            TRusztLista* r = p.Rusztowanie();
            if (!r || Wewnatrz(&p, usuwana)) return;
            if (Wewnatrz(r->PozycjaNor(), usuwana)) r->setPozycjaNor(nullptr);
            // Goes backwards so that removing a link does not shift those still to be checked.
            for (int i = r->GetCount(); i >= 1; --i)
                if (Wewnatrz(&r->GetItem(i)->Pozycja(), usuwana)) r->Usun(i);
        });
    }
}

}  // namespace lurax
