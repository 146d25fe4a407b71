// A norm description document as the descriptions tables store it: a sequence of blocks of
// the block stream (paragraph 100, table 200, end 900), turned into rich text for display.
// This is the reading side only: paragraphs with their settings and runs, tables kept by
// their symbol and title (the rich text shows a placeholder line where a table stands).
// Threads: any thread, on a document of its own.
#pragma once

#include "core/Classes.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lurax {

class TKnrOpis {
public:
    // Attribute bits of a run.
    enum : std::uint8_t { kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kRed = 0x08, kFont2 = 0x10 };

    struct TTekst {
        std::uint8_t Atrybuty = 0;
        std::string Tekst;  // cp1250, a tab is character 9
    };
    struct TAkapit {
        bool Wysrodkowany = false;
        std::int16_t WcieciePierwszejLinii = 0;  // points, relative to the left indent
        std::uint16_t WciecieZLewej = 0;
        std::uint16_t WciecieZPrawej = 0;
        std::uint8_t OdstepPrzed = 0;
        std::int16_t Tabulatory[5] = {-1, -1, -1, -1, -1};  // -1 = unused
        std::vector<TTekst> Teksty;
    };
    struct TTabelka {
        std::string Symbol;
        std::string Tytul;
    };
    using TElement = std::variant<TAkapit, TTabelka>;

    static constexpr const char* kZnacznikTabelki = "###T*A*B*E*L*K*A###";

    TKnrOpis() = default;

    // Replaces the contents by the description read from the stream's current position.
    // A stream that ends before the end block ends the reading with what was read; damaged
    // blocks raise the block stream's read error.
    void WczytajZeStrumienia(TStream& stream);
    // The whole description as RTF; the font size is in half-points.
    std::string TekstRtf(int fontHalfPoints = 20) const;

    bool Pusty() const { return elementy_.empty(); }
    const std::vector<TElement>& Elementy() const { return elementy_; }

private:
    std::vector<TElement> elementy_;
};

}  // namespace lurax
