// The measurement list of an item: its lines, the notices of its changes and its stored form.
#include "engine/Wermat2_Obiekty_Skladniki.h"

#include "core/BlkStream.h"
#include "core/Granice.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"

#include <memory>
#include <vector>

namespace lurax {

TSkladniki::TSkladniki(TPozycja& pozycja) : TWermatLista("#SKL#", true), fPozycja(pozycja) {
    NalezyDo(LicznikiKosztorysu(pozycja.Kosztorys()));
}

TSkladniki::~TSkladniki() {
    // The quiet flag goes up before the lines are removed, so a `Zmiana` reached while emptying
    // sends no notice. An item that holds this list in place is itself being destroyed at that
    // moment.
    fZmienne.reset();
    fCisza = true;
    Clear();
}

std::unique_ptr<TSkladniki> TSkladniki::CreateKopia(TPozycja& pozycja, const TSkladniki& z) {
    auto lista = std::make_unique<TSkladniki>(pozycja);
    for (int i = 1; i <= z.GetCount(); ++i) lista->Add(TSkladnik::CreateKopia(pozycja, *z.GetItem(i)));
    // Both flags are cleared, unlike after `Wczytaj`: the total of the copied lines still has to
    // be worked out and taken to the item.
    lista->fPoliczoneWart = lista->fPoliczoneDoPoz = false;
    return lista;
}

void TSkladniki::Zastap(const TSkladniki& z) {
    // All copies are made before the first old line goes. Copying can raise on a unit conversion,
    // which must leave the list untouched, and `z` may be this very list, whose lines would be
    // gone after `Clear`.
    std::vector<std::unique_ptr<TSkladnik>> linie;
    linie.reserve(static_cast<std::size_t>(z.GetCount()));
    for (int i = 1; i <= z.GetCount(); ++i) linie.push_back(TSkladnik::CreateKopia(fPozycja, *z.GetItem(i)));
    // As the list's destructor empties it: the variables first, the lines without notices.
    fZmienne.reset();
    // The earlier state is kept and restored rather than set to false, so a list that was already
    // quiet stays quiet.
    const bool cisza = fCisza;
    fCisza = true;
    Clear();
    fCisza = cisza;
    fLiczy = false;
    fWartosc = 0;
    fMnozJM = fMnozNS = 1;
    fMnozJMstr.clear();
    fMnozNSstr.clear();
    setFlagi(0);
    // `Add` is used instead of `Dodaj`, which would run `Zmiana` and notify the item for each
    // line.
    for (auto& linia : linie) Add(linia.release());
    fPoliczoneWart = fPoliczoneDoPoz = false;
}

// A line added, removed or moved changes which variables the lines after it see; then
// every line is recalculated.
void TSkladniki::Zmiana(bool wszystkieLinie) {
    // Without a change of variables the other lines keep their cached values and only the sum is
    // stale. Adding "2*3" leaves them alone; adding "V1=2" does not.
    if (wszystkieLinie) KasujWartosci();
    fPoliczoneWart = false;
    // The quiet flag holds back only the notice; the list is marked stale either way.
    if (!fCisza) fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8);
}

TSkladnik* TSkladniki::Dodaj(TSkladnik* linia) {
    Add(linia);
    Zmiana(linia->getRodzaj() == TSkladnik::kZmienna);
    return linia;
}

// The new line is empty, so adding it leaves the other lines' values current. If it later becomes
// a definition, its own setters make them stale.
TSkladnik* TSkladniki::DodajNowy() { return Dodaj(new TSkladnik(fPozycja)); }

TSkladnik* TSkladniki::DodajKopie(const TSkladnik& zrodlo, bool przelicz) {
    TWermatUpdate update(fPozycja.Kosztorys());
    TSkladnik* s = DodajNowy();
    try {
        s->Assign(zrodlo, przelicz);
    } catch (...) {
        // The half-filled line already belongs to the list and is taken out through `Usun`, which
        // also notifies the item. Positions start at 1, so 0 means the line is not there.
        if (const int i = IndexOf(s); i > 0) Usun(i);
        throw;
    }
    return s;
}

void TSkladniki::Usun(int index) {
    // The kind is read before the removal, because the line may no longer exist afterwards.
    const bool zmienna = GetItem(index)->getRodzaj() == TSkladnik::kZmienna;
    TWermatLista::Usun(index);
    Zmiana(zmienna);
}

void TSkladniki::Sortuj() {
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        return static_cast<const TSkladnik*>(a)->Numer() < static_cast<const TSkladnik*>(b)->Numer();
    });
    // Order decides which definitions a line sees. If "V1=2" has number 5 and "V1*3" number 1,
    // sorting puts the use before the definition.
    Zmiana(true);
}

// Returns the first match in list order. Passing a line as `oprocz` lets its own number be checked
// for duplicates without finding itself.
TSkladnik* TSkladniki::SzukajNumeru(std::int32_t numer, const TSkladnik* oprocz) const {
    for (int i = 1; i <= GetCount(); ++i) {
        TSkladnik* s = GetItem(i);
        if (s != oprocz && s->Numer() == numer) return s;
    }
    return nullptr;
}

bool TSkladniki::MaLinieIlosci() const {
    for (int i = 1; i <= GetCount(); ++i)
        if (GetItem(i)->getRodzaj() == TSkladnik::kIlosc) return true;
    return false;
}

void TSkladniki::KasujWartosci() {
    for (int i = 1; i <= GetCount(); ++i) GetItem(i)->KasujWartosc();
    fPoliczoneWart = false;
}

// ---- Stored form

void TSkladniki::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    fCisza = true;
    Clear();
    fCisza = false;
    const std::int32_t n = BlkGetInt(stream);
    // Each line record takes far more than one byte: a count beyond the bytes left is damage.
    if (!MiesciSie(n, 1, Zostalo(stream))) throw EWermatReadError("Plik jest uszkodzony !");
    for (int i = 0; i < n; ++i) Add(TSkladnik::CreateFromStream(fPozycja, wersja, stream));
    // The stored flag is read only to move the stream past it, since `Zapisz` writes it last.
    BlkGetBool(stream);
    fZmienne.reset();
    fPoliczoneWart = false;
    fPoliczoneDoPoz = true;
}

void TSkladniki::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, GetCount());
    for (int i = 1; i <= GetCount(); ++i) GetItem(i)->Zapisz(stream);
    BlkWriteBool(stream, fPoliczoneWart);
}

void TSkladniki::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatLista::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaStr("MnozJMstr ", fMnozJMstr));
    linia(OpisPolaStr("MnozNSstr ", fMnozNSstr));
    // The variables appear only if an evaluation has left them here; describing the list does not
    // start one.
    if (fZmienne) {
        std::string t;
        for (const std::string& l : fZmienne->Linie()) DolaczPoPrzecinku(t, l);
        linia(OpisPolaStr("fZmienne", t));
    }
    linia(OpisPolaBool("fPoliczoneWart ", fPoliczoneWart));
    linia(OpisPolaBool("fPoliczoneDoPoz", fPoliczoneDoPoz));
    linia(OpisPolaExt("fWartosc       ", fWartosc));
}

}  // namespace lurax
