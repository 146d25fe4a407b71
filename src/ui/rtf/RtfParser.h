// Parsing of RTF text into a plain model of paragraphs and runs, without Qt: the reading half
// of the rich-text codec (RtfReader turns the model into a QTextDocument). RTF comes from
// outside (catalogue descriptions, estimate files, files the user opens), so every length,
// count and nesting depth is bounded by `TRtfLimity`; a damaged text is read as far as it
// makes sense and flagged, never refused, and only a text over the total size is refused.
// Any thread, on a parser of its own.
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// An RTF text over the total size of TRtfLimity: shown to the user as a plain message.
LURAX_EXCEPTION(ERtfError, ESafeException);

struct TRtfLimity {
    std::size_t Rozmiar = 64u << 20;  // whole text, bytes
    int Glebokosc = 200;              // group nesting; deeper groups are skipped
    std::size_t Obrazek = 32u << 20;  // one picture's data, bytes (hex or \bin)
    std::size_t Nazwa = 256;          // a font name or a field instruction
    int Tablica = 4096;               // entries of the font and colour tables
};

enum class TRtfWyrownanie { Lewo, Srodek, Prawo, Obustronnie };

struct TRtfZnaki {
    std::u16string Czcionka;  // family name; empty: the default
    int Rozmiar = 24;         // half-points
    bool Pogrubienie = false, Kursywa = false, Podkreslenie = false, Przekreslenie = false;
    std::optional<std::uint32_t> Kolor;  // 0xRRGGBB; none: automatic
    std::optional<std::uint32_t> Tlo;    // background (\cb or \highlight)
    bool Chronione = false;
    bool Ukryte = false;
    std::u16string Link;  // identifier of a HYPERLINK field's result

    bool operator==(const TRtfZnaki&) const = default;
};

struct TRtfObrazek {
    enum Rodzaj { Png, Jpeg, Inny };  // Inny: metafiles and bitmaps Qt cannot draw
    Rodzaj Typ = Inny;
    std::string Dane;
    std::string Slowo;                    // the type word as read ("wmetafile8"), to write back
    int PikseleX = 0, PikseleY = 0;       // \picw \pich
    int SzerokoscTw = 0, WysokoscTw = 0;  // the goal size in twips; 0 when not given
};

struct TRtfFragment {
    std::u16string Tekst;  // UTF-16; a tab is character 9
    TRtfZnaki Znaki;
    int Obrazek = -1;  // index into TRtfDokument::Obrazki, Tekst empty
};

struct TRtfAkapit {
    TRtfWyrownanie Wyrownanie = TRtfWyrownanie::Lewo;
    int Lewe = 0, Prawe = 0, Pierwsza = 0;  // \li \ri \fi, twips
    int Przed = 0, Po = 0;                  // \sb \sa, twips
    bool NowaStrona = false;                // a page break stands before the paragraph
    std::vector<int> Tabulatory;            // \tx \tb, twips, at most 32
    std::vector<TRtfFragment> Fragmenty;
};

struct TRtfDokument {
    std::vector<TRtfAkapit> Akapity;  // at least one
    std::vector<TRtfObrazek> Obrazki;
    bool Uszkodzony = false;  // something was skipped or cut off
};

// Throws ERtfError for a text over the total size; anything else is read.
TRtfDokument ParsujRtf(std::string_view rtf, const TRtfLimity& limity = {});

}  // namespace lurax
