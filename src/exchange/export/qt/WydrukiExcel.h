// The spreadsheet exports of an open estimate as the estimate window and the resource-limit
// dialog start them: a file name and folder (or sending by e-mail) asked in the save-or-send
// box, the file written as .xls or .xlsx under the busy cursor, then the mail prepared or the
// file offered to be opened. The whole estimate is always a .xlsx workbook. Paths are UTF-8,
// texts cp1250. Writers' errors pass to the caller. Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

namespace lurax {

class TWermat2;
class TXZapiszWyslij;
class TWermatLimit;
class TWermatMgr;

void EksportCalegoKosztorysuDoExcela(TWermat2& kosztorys);
void EksportTabeliDoExcela(TWermat2& kosztorys);
void EksportKalkulacjiDoExcela(TWermatMgr& mgr);
void EksportPrzedmiaruDoExcela(TWermatMgr& mgr);
void EksportLimituDoExcela(TWermat2& kosztorys, TWermatLimit& limit);
// The name the estimate window's menus use for the whole estimate.
inline void EksportKosztorysuDoExcela(TWermat2& kosztorys) { EksportCalegoKosztorysuDoExcela(kosztorys); }

// The save-or-send box "Eksport " + word + " do Excela": `plik` holds the proposed name on
// entry and the full path on OK; `wyslij` whether mailing was chosen. Without the kind choice
// the file is a .xlsx workbook. False when cancelled.
bool DialogEksportuExcel(const std::string& slowo, std::string& plik, bool& wyslij, bool wyborRodzaju = true);
// That box made ready to show, not shown (the caller owns it).
std::unique_ptr<TXZapiszWyslij> UtworzDialogEksportu(const std::string& slowo, const std::string& plik,
                                                     bool wyborRodzaju);
bool JestPlikXls(const std::string& plik);
void PokazWyeksportowany(const std::string& plik);
void WyslijEksport(const std::string& temat, const std::string& rodzaj, const std::string& plik);

// The folder of the last saved export (kept in the settings), empty before one (tests reset
// it); the box proposes it, else the user's documents folder.
std::string& KatalogOstatniegoEksportu();

}  // namespace lurax
