// Where each group's record starts in a container's groups' list, found without reading it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lurax {

// The groups' records are not framed: a group, its items and their parts carry no lengths,
// only texts and counts. This pass steps over `n` group records as the container's writer
// lays them (version `wersja`; `flagi`: the stream carries the display flags, as
// StrumienZFlagami says), from the first record's first byte at `bajty`, checking each
// object's tag and that every length and count stays inside the bytes, building nothing.
// It gives the offset of each record from `bajty`, then the offset past the last (n + 1
// entries), so that parts of the list can be read apart; or nothing where the bytes do not
// step over (damage, or a container older than tagged objects): the one-thread read then
// reads them and says what is wrong.
std::optional<std::vector<std::int64_t>> PoczatkiGrup(std::span<const char> bajty, int n, int wersja, bool flagi);

// The same from the resources' list, which the container lays right before the groups' list:
// `bajty` starts at the resources' list header. Steps over the resources, their one-off costs
// and price variants as TSrodki::Wczytaj reads them, then the groups' list header.
struct TPoczatkiZaSrodkami {
    std::int32_t Grup = 0;               // the groups' count
    std::int64_t Pierwsza = 0;           // the first group record's offset from `bajty`
    std::vector<std::int64_t> Poczatki;  // from the first record, as PoczatkiGrup gives them
};
std::optional<TPoczatkiZaSrodkami> PoczatkiGrupZaSrodkami(std::span<const char> bajty, int wersja, bool flagi);

}  // namespace lurax
