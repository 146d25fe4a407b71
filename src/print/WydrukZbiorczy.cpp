/*
 * Writes the documents of several elements as one printout file. Each document enters `fStyle`
 * once, and its place there is its number; `DolaczTekst` also joins its content to `fTekst`.
 * `Zapisz` writes the settings, then the styles, then the joined tree, with the number as prefix
 * in both. The documents are borrowed and must outlive their stay here, which ends with
 * `Oproznij`.
 */
#include "print/WydrukZbiorczy.h"

#include "core/BlkStream.h"
#include "print/CzytnikWydruku.h"
#include "print/Jednostki.h"
#include "print/Wydruki.h"
#include "print/WydrukiWermat_Fabryka.h"

#include <algorithm>

namespace lurax {
namespace {

TMLineWydruk& Dokument(IElementWydruku& element) {
    TWydruk* w = WydrukElementu(element);
    if (!w) throw EWriteError("Element wydruku bez dokumentu");
    return w->Tekst();
}

}  // namespace

// The joined blocks belong to other documents, so they are detached before `fTekst` is destroyed.
TWydrukZbiorczy::~TWydrukZbiorczy() { Oproznij(); }

void TWydrukZbiorczy::DodajStyle(IElementWydruku& element) { DodajStyle(Dokument(element)); }

void TWydrukZbiorczy::DolaczTekst(IElementWydruku& element, const std::string& tytul) {
    DolaczTekst(Dokument(element), tytul);
}

void TWydrukZbiorczy::DodajStyle(TMLineWydruk& dokument) {
    if (std::find(fStyle.begin(), fStyle.end(), &dokument) == fStyle.end()) fStyle.push_back(&dokument);
}

void TWydrukZbiorczy::DolaczTekst(TMLineWydruk& dokument, const std::string& tytul) {
    // Registering first gives the document its number, which `Przedrostek` needs when the blocks
    // are saved.
    DodajStyle(dokument);
    fTekst.DolaczWydruk(dokument, tytul);
}

// The first document gets "1.", the second "2."; one not in the list would get the number after
// the last.
std::string TWydrukZbiorczy::Przedrostek(const TMLineWydruk& dokument) const {
    const auto it = std::find(fStyle.begin(), fStyle.end(), &dokument);
    return std::to_string(it - fStyle.begin() + 1) + ".";
}

void TWydrukZbiorczy::Zapisz(TStream& s) const {
    // Spacing, offset and lines per page are the program's print settings, the same in
    // every element; the first element's stand for all.
    const TMLineWydruk& wzor = fStyle.empty() ? fTekst : *fStyle.front();
    BlkWriteByte(s, kWersjaWydruku);
    BlkWriteInt(s, Wydruki_WspMM());
    BlkWriteSingle(s, wzor.OdstepLinii);
    BlkWriteSingle(s, wzor.PrzesuniecieX);
    BlkWriteByte(s, 0);
    BlkWriteInt(s, wzor.LiniiNaStrone());
    std::int32_t n = 0;
    // Style 0 of each document is left out, here and in the loop below, and the two must agree:
    // documents with 5 and 8 styles give 4 + 7 = 11 records.
    for (const TMLineWydruk* d : fStyle) n += d->Style.Count() - 1;
    BlkWriteInt(s, n);
    for (const TMLineWydruk* d : fStyle)
        for (int i = 1; i < d->Style.Count(); ++i)
            const_cast<TMLineWydruk*>(d)->Style.Items(i).Zapisz(s, Przedrostek(*d));

    TMLine& korzen = const_cast<TMLineWydruk&>(fTekst).Korzen();
    BlkWriteByte(s, znacznik::kBlok);
    korzen.Wstepne.Zapisz(s);
    korzen.Naglowek.Zapisz(s);
    BlkWriteByte(s, znacznik::kPodbloki);
    BlkWriteInt(s, korzen.IloscBlokow());
    for (int i = 0; i < korzen.IloscBlokow(); ++i) {
        TMLine& b = korzen.Blok(i);
        // The prefix comes from the block's own document, so its fields name the styles written
        // above for that document.
        b.Zapisz(s, Przedrostek(b.Dokument()));
    }
    korzen.Zarezerwowane.Zapisz(s, {}, true);
    korzen.Stopka.Zapisz(s);
    BlkWriteByte(s, znacznik::kKoniecBloku);
    WydrukPiszStr(s, korzen.Nazwa);
    BlkWriteBool(s, korzen.NowaStrona);
}

void TWydrukZbiorczy::ZapiszDoPliku(const std::string& plik) {
    ZapiszPlikWydruku(plik, [this](TStream& s) { Zapisz(s); });
}

void TWydrukZbiorczy::Oproznij() {
    fTekst.OdlaczWydruki();
    fStyle.clear();
}

}  // namespace lurax
