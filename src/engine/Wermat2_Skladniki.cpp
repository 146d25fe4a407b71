/*
 * Copies, reads and writes an item's measurement lines and its TDaneNorB data. A list writes its
 * header, a count, each line in list order and a closing flag, and reading takes them back in the
 * same sequence. The stream carries no field names, so each Wczytaj must match its Zapisz in order
 * and type. Copying goes field by field and leaves the source untouched.
 */
#include "engine/Wermat2_Skladniki.h"

#include "core/BlkStream.h"
#include "engine/Wermat2_Ext.h"

namespace lurax {
namespace {
// Leading spaces stay; a text of spaces alone comes back empty, so MaLinieIlosci treats such a
// formula as none.
std::string BezKoncowychSpacji(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

void TSkladnik::Kopiuj(const TSkladnik& z) {
    Numer = z.Numer;
    Typ = z.Typ;
    Nazwa = z.Nazwa;
    Wzor = z.Wzor;
    Dlugosc = z.Dlugosc;
    Szerokosc = z.Szerokosc;
    Wysokosc = z.Wysokosc;
    Krotnosc = z.Krotnosc;
}

void TSkladnik::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    BlkReadInt(stream, Numer);
    BlkReadByte(stream, Typ);
    Nazwa = BezKoncowychSpacji(BlkGetStr(stream));
    Wzor = BezKoncowychSpacji(BlkGetStr(stream));
    for (Extended* x : {&Dlugosc, &Szerokosc, &Wysokosc, &Krotnosc}) BlkReadExtended(stream, *x);
}

void TSkladnik::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, Numer);
    BlkWriteByte(stream, Typ);
    BlkWriteStr(stream, Nazwa);
    BlkWriteStr(stream, Wzor);
    for (Extended x : {Dlugosc, Szerokosc, Wysokosc, Krotnosc}) BlkWriteExtended(stream, x);
}

std::unique_ptr<TSkladniki> TSkladniki::CreateKopia(TPozycja& pozycja, const TSkladniki& z) {
    auto lista = std::make_unique<TSkladniki>(pozycja);
    for (int i = 1; i <= z.GetCount(); ++i) {
        auto* s = new TSkladnik(pozycja);
        s->Kopiuj(*z.GetItem(i));
        lista->Add(s);
    }
    // The copy belongs to another item, so neither computed state carries over.
    lista->fPoliczoneWart = lista->fPoliczoneDoPoz = false;
    return lista;
}

// A dimension line always yields a quantity; a formula line unless it is empty or defines
// a variable.
bool TSkladniki::MaLinieIlosci() const {
    for (int i = 1; i <= GetCount(); ++i) {
        const TSkladnik* s = GetItem(i);
        if (s->Typ == 0) return true;
        // With Typ other than 0, "2*3" counts, while "a=2*3" and an empty formula do not.
        if (!s->Wzor.empty() && s->Wzor.find('=') == std::string::npos) return true;
    }
    return false;
}

void TSkladniki::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    Clear();
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    for (int i = 0; i < n; ++i) {
        // Held here until fully read, so a read that throws frees the unfinished line; those
        // already added stay in the list.
        auto s = std::make_unique<TSkladnik>(fPozycja);
        s->Wczytaj(stream, wersja);
        Add(s.release());
    }
    // Read only to move the stream past the stored flag; its value is dropped.
    BlkGetBool(stream);
    fPoliczoneWart = false;
    fPoliczoneDoPoz = true;
}

void TSkladniki::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, GetCount());
    for (int i = 1; i <= GetCount(); ++i) GetItem(i)->Zapisz(stream);
    BlkWriteBool(stream, fPoliczoneWart);
}

void TDaneNorB::Kopiuj(const TDaneNorB& z) {
    for (int i = 0; i < 6; ++i) Wymiary[i] = z.Wymiary[i];
    Wzor = z.Wzor;
    Typ = z.Typ;
}

void TDaneNorB::Wczytaj(TStream& stream, int wersja) {
    for (Single& w : Wymiary) BlkReadSingle(stream, w);
    // A version 5 stream gives Wzor but not Typ; a field that is not read keeps its earlier value.
    if (wersja >= 5) BlkReadStr(stream, Wzor);
    if (wersja >= 6) BlkReadStr(stream, Typ);
}

void TDaneNorB::Zapisz(TStream& stream) const {
    for (Single w : Wymiary) BlkWriteSingle(stream, w);
    BlkWriteStr(stream, Wzor);
    BlkWriteStr(stream, Typ);
}

}  // namespace lurax
