// The estimate store of the online service. `TNetLurMemStream` is an estimate in memory
// under its symbol: opening fetches it (whole, or for a header read) and may lock it for
// this session; saving sends its bytes back, creating the estimate or keeping a backup of
// the previous version; freeing a locked stream releases the lock, deleting the estimate or
// restoring its version from before the editing when asked to. `TNetLurFileList` reads the
// lists of the account's estimates, of the recently used ones and of the backups.
// The store's stream is not a plain memory stream (`Kind` is Other): estimates written into
// it carry no display flags, as files do not.
// One lock per symbol and session: the service lets a session take a lock it holds again
// (a repeated open whose first answer was lost must succeed), so the client itself refuses
// a second stream's lock of a symbol that a live stream of this session holds, and that
// stream's save, restore or deletion, with the locked answer of the service
// (`ENetServError` "ELURAX_FILE_LOCKED"): two windows never both edit one estimate.
// Threads: a stream or list belongs to the thread that made it; the requests go through
// that thread's HTTP worker.
#pragma once

#include "core/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lurax {

class TNetLurMemStream : public TMemoryStream {
public:
    explicit TNetLurMemStream(std::string symbol);
    // Releases a lock it holds (errors of that release go to the asynchronous error handler).
    ~TNetLurMemStream() override;

    TStreamKind Kind() const override { return TStreamKind::Other; }

    // "Lur_open" in the mode ("create", "loadAll", "open", "loadHdr", "check"): the stream
    // holds what followed the status line, positioned at 0.
    void OpenFile(const std::string& mode, bool lock);
    void OpenForEdit(bool create, bool all);  // with the lock
    void OpenForRead(bool all);               // without it
    void Check();                             // the status line only

    bool Exists() const;    // the status line is not exactly "not found"
    bool IsLocked() const;  // an item of the status line begins with "locked"
    // The rest of the first item beginning with the key, after the key and one character.
    bool ReplyValue(const std::string& key, std::string& value) const;

    // "Lur_save" with the whole stream; the answer's text becomes the reply.
    void SaveFile(bool create, bool backup);
    // "Lur_save" with the whole of `data` in place of this stream's bytes (which stay as they
    // were): an estimate held elsewhere is sent without a copy into this stream first.
    void SaveFile(TStream& data, bool create, bool backup);
    void Save(bool create, bool backup) { SaveFile(create, backup); }
    // "Lur_close": releases the lock, deleting (wins) or restoring when asked.
    void CloseFile(bool erase, bool restore);
    void SetDeleteOnClose(bool value = true) { deleteOnClose_ = value; }
    void SetRestoreOnClose(bool value = true) { restoreOnClose_ = value; }
    // "Lur_restore": only for a signed-in user (ESafeException otherwise, nothing sent).
    void RestoreBackup(std::int32_t number);
    // "Lur_del" with backups 0 (all) or 2 (keep the backups); nothing sent when not signed in.
    void RemoveFile(std::int32_t backups);

    const std::string& Symbol() const { return symbol_; }
    const std::string& Reply() const { return reply_; }
    bool Locked() const { return locked_; }

private:
    std::string symbol_;
    std::string reply_;
    bool locked_ = false;
    bool deleteOnClose_ = false;
    bool restoreOnClose_ = false;
};

// Plain operations on a symbol.
bool IstniejeKosztorys(const std::string& symbol);
void PrzywrocKopie(const std::string& symbol, std::int32_t number);
void UsunKosztorys(const std::string& symbol, bool all);
// Someone else holds the estimate's lock: another session, or a stream of this one (another
// window of the program).
bool KosztorysZablokowany(const std::string& symbol);
// A stream of this session holds the estimate's lock.
bool KosztorysTrzymany(const std::string& symbol);
// A restored session ("reConnect") keeps the locks of the one it replaces, here as in the
// service.
void PrzeniesBlokady(const std::string& staraSesja, const std::string& nowaSesja);

// One entry of a store list (texts cp1250; multi-line texts joined by CR).
struct TNetLurFileObj {
    std::int32_t Numer = -1;  // backup number, -1 for the current version
    std::string Symbol;
    bool Opisany = false;  // split description (construction / object / kind of works)
    std::string Nazwa;
    std::string Uwagi;
    std::string Budowa;
    std::string Obiekt;
    std::string Para1;  // date and time (created)
    std::string Para2;  // date and time (changed)
    std::string Data;
    std::string Blok1;  // ordering party
    std::string Blok2;  // contractor
    std::string Blok3;  // preparer
    std::int32_t IloscPozycji = -1;

    // From the decoded cells of a list row (at least 30).
    static TNetLurFileObj FromCells(const std::vector<std::string>& cells);
};

class TNetLurFileList {
public:
    // "Lur_list" in the mode ("std", "ost", "pop"), with the symbol when not empty.
    // Raises Exception "Błędna odpowiedź serwera" for an unreadable answer and
    // "Błąd pobierania danych: " with the service's message for a reported error.
    TNetLurFileList(const std::string& mode, const std::string& symbol);

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Strings(int index) const { return entries_.at(static_cast<std::size_t>(index)).first; }
    // The entry at the index (from 0); raises for an index outside the list.
    const TNetLurFileObj& PodajPlik(int index) const;
    // The entry at the iterator, which moves on; false after the last.
    bool Nastepny(const TNetLurFileObj*& entry);

private:
    std::vector<std::pair<std::string, std::unique_ptr<TNetLurFileObj>>> entries_;
    std::size_t position_ = 0;
};

std::unique_ptr<TNetLurFileList> ListaPlikowStd();
std::unique_ptr<TNetLurFileList> ListaPlikowOst();
std::unique_ptr<TNetLurFileList> ListaPlikowPop(const std::string& symbol);

}  // namespace lurax
