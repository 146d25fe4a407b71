// Emergency copies of estimates the online store could not take: when an autosave fails
// (the service is down, the network gone), the estimate's bytes are kept in the user's lasting
// data folder ("$XDG_DATA_HOME/lurax/AWARYJNE/SYMBOL.LUR", owner-only), so that a crash while
// the service is away loses nothing. A later successful save of the estimate removes its
// copy; a copy left at the next start is offered back as a recovered estimate (never written
// over the stored one). Each account keeps its copies apart ("AWARYJNE/<account folder>/")
// once the program knows who signed in. Writes go to a temporary name, are synced and renamed.
// Any thread; the folder is the user's own.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace lurax {

struct TKopiaAwaryjna {
    std::string symbol;
    std::string sciezka;
    std::time_t czas = 0;  // when it was written
};

// The signed-in account's folder name (as its data folder is named); empty: no account.
void UstawKontoKopiiAwaryjnych(const std::string& folderKonta);
// The folder of the copies (made 0700 when missing), with a closing '/'.
std::string KatalogKopiiAwaryjnych();
// Keeps the bytes as the estimate's copy; false when the disk refused them.
bool ZapiszKopieAwaryjna(const std::string& symbol, const std::string& bytes);
// Removes the estimate's copy, if any.
void UsunKopieAwaryjna(const std::string& symbol);
// The copies present, oldest first.
std::vector<TKopiaAwaryjna> KopieAwaryjne();
// A copy's bytes; false when it cannot be read.
bool CzytajKopieAwaryjna(const TKopiaAwaryjna& kopia, std::string& bytes);

}  // namespace lurax
