/*
 * Reads estimates on a background thread and turns each into a node's record, heading lines and,
 * when asked for, content search lines. Requests enter kolejka_ under lock_; Execute takes them
 * from the front, and CzytajWezel loads the estimate into one scratch TWermat2, fills the node and
 * reports through OnNodeUpdate. A building or object has no data of its own, so it is put back
 * behind a child whose reading names it. The flags dziala_ and stop_, both changed under the same
 * lock, decide whether a new thread may start.
 */
#include "estimate/KosTreeCzytnik.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/MainThread.h"
#include "core/WatekPracy.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr_Uslugi.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace lurax {

namespace {

// The folder's file of that name in any case: the tree lists "ABC01001.lur" as ABC01001, and
// the system's names are case-sensitive.
std::string Sciezka(const std::string& katalog, const std::string& nazwa) {
    std::string k = katalog;
    // A folder may be written with backslashes, which are no separators on a case-sensitive
    // system; after this the path ends in one slash unless it is empty.
    std::replace(k.begin(), k.end(), '\\', '/');
    if (!k.empty() && k.back() != '/') k += '/';
    std::error_code ec;
    // The exact name is tried first, which spares the walk through the folder.
    if (std::filesystem::exists(k + nazwa, ec)) return k + nazwa;
    const std::string szukana = DuzeAscii(nazwa);
    // With the error code a folder that cannot be opened gives an empty range instead of an
    // exception, and the name comes back as it was asked for.
    for (const auto& e : std::filesystem::directory_iterator(k.empty() ? "." : k, ec))
        if (DuzeAscii(e.path().filename().string()) == szukana) return k + e.path().filename().string();
    return k + nazwa;
}

// Fills the estimate from bytes held in memory, whole or header only; the position goes back to 0
// so that reading begins at the first byte.
void CzytajZPamieci(TWermat2& k, const std::string& dane, bool calosc) {
    TPamiecKontenera s;
    s.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
    s.SetPosition(0);
    if (calosc) k.WczytajStrumien(s);
    else k.WczytajNaglowekKosztorysu(s);
}

}  // namespace

// Gives true only after a load call has returned. A failed load leaves by exception, so false
// means just that this type has no estimates to read.
bool CzytajKosztorysZrodla(TWermat2& k, TKosTreeType typ, const std::string& katalog, const std::string& symbol,
                           bool calosc) {
    switch (typ) {
        case TKosTreeType::kttLurax2001: k.WczytajZPliku(Sciezka(katalog, symbol + ".LUR"), calosc); return true;
        case TKosTreeType::kttLurax2001zip: {
            // Unpacked in memory: no file of the symbol in a shared folder where two readers meet.
            const std::string archiwum = symbol + ".LUZ";
            std::string dane, wpis;
            try {
                // A missing unpacker is thrown inside the try on purpose of one message: the
                // handler replaces "brak" with the text that names the archive, for example
                // ABC01001.LUZ.
                if (!RozpakujLuz) throw Exception("brak");
                dane = RozpakujLuz(Sciezka(katalog, archiwum), wpis);
            } catch (const std::exception&) {
                throw Exception("Nie można rozpakowac pliku: "_cp + archiwum);
            }
            // Outside the try, so an error in the unpacked estimate keeps its own message and is
            // not reported as a failed unpacking.
            CzytajZPamieci(k, dane, calosc);
            return true;
        }
        case TKosTreeType::kttLuraxNET: k.WczytajZSieci(symbol, calosc); return true;
        default: return false;
    }
}

// An estimate with a building and object takes only its kind of works as its name and leaves Adres
// empty; NazwijRodzicow gives that address to the building instead.
TKTNodeRec RekordKosztorysu(const TWermat2& k, bool& samodzielny) {
    const TNazwyKoszt& n = k.Nazwy();
    TKTNodeRec r;
    samodzielny = !n.PodzialBudObRR();
    if (samodzielny) {
        r.Nazwa = n.getPole(TNazwyKoszt::kProstaNazwa);
        r.Adres = n.getLokalizacja();
    } else {
        r.Nazwa = n.getPole(TNazwyKoszt::kRodzajRobot);
    }
    r.DataUtw = k.HistZmian().TekstUtworzenia();
    r.DataMod = k.HistZmian().TekstZmiany();
    r.Zamawiajacy = n.getFirma(TNazwyKoszt::kZamawNazwa1);
    r.Wykonawca = n.getFirma(TNazwyKoszt::kWykonNazwa1);
    r.Sporzadzajacy = n.getFirma(TNazwyKoszt::kSporzNazwa1);
    return r;
}

// Builds the lines in a fixed order: title data, then each group followed by its items, then the
// resources. Empty results of LiniaSzukania are dropped, so the number of lines says nothing about
// the number of fields.
std::vector<std::string> LinieTresci(const TWermat2& k, const std::function<std::string(std::string_view)>& rtf) {
    std::vector<std::string> linie;
    auto dodaj = [&](std::string_view tag, std::string_view prefiks, std::string_view tekst) {
        std::string l = LiniaSzukania(tag, prefiks, tekst);
        if (!l.empty()) linie.push_back(std::move(l));
    };
    auto tekstRtf = [&](const std::string& s) { return rtf ? rtf(s) : s; };
    const TNazwyKoszt& n = k.Nazwy();
    if (n.PodzialBudObRR()) {
        dodaj("bud", {}, n.getPole(TNazwyKoszt::kBudowa));
        dodaj("ob", {}, n.getPole(TNazwyKoszt::kObiekt));
        dodaj("rr", {}, n.getPole(TNazwyKoszt::kRodzajRobot));
    } else {
        dodaj("naz", {}, n.getPole(TNazwyKoszt::kProstaNazwa));
    }
    dodaj("adr", {}, n.getLokalizacja());
    dodaj("zam", {}, n.getFirma(TNazwyKoszt::kZamawNazwa1));
    dodaj("wyk", {}, n.getFirma(TNazwyKoszt::kWykonNazwa1));
    dodaj("spo", {}, n.getFirma(TNazwyKoszt::kSporzNazwa1));
    if (!n.getKomentarz().empty()) dodaj("kom", {}, tekstRtf(n.getKomentarz()));
    dodaj("cpv", n.getCPVsymbol(), n.getCPVnazwa());
    const TGrupy& grupy = k.Grupy();
    // The engine's lists count from 1 up to and including GetCount().
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        const TGrupa& g = *grupy.Grupa(i);
        const std::string symbol = g.getSymbolPelny();
        if (!g.BrakNazwy()) dodaj("gr", symbol, ZKoduWewn(g.getNazwa()));
        const TPozycje& pozycje = g.Pozycje();
        for (int j = 1; j <= pozycje.GetCount(); ++j) {
            const TPozycja& p = *pozycje.GetItem(j);
            // An item is labelled with its group's full symbol too: group "1" and item "2" give
            // "1. 2", and the description's line gets "1. 2(opis)".
            const std::string numer = symbol + ". " + p.getNumerPelny();
            if (!p.NazwaWlasna().empty()) dodaj("poz", numer, ZKoduWewn(p.NazwaWlasna()));
            // The plain text is made first and the internal codes are converted after it, so
            // ZKoduWewn works on the converter's result, not on RTF source.
            if (p.MaOpis()) dodaj("poz", numer + "(opis)", ZKoduWewn(tekstRtf(p.Opis())));
        }
    }
    const TSrodki& srodki = k.Srodki();
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        const TSrodek& s = *srodki.Srodek(i);
        // A resource whose name holds the character \x01 anywhere gives no line.
        if (s.Nazwa().find('\x01') != std::string::npos) continue;
        dodaj("rms", TrimRight(s.Symbol()), ZKoduWewn(s.Nazwa()));
    }
    return linie;
}

// ---------------------------------------------------------------- the reader

TKTDataThread::TKTDataThread(TKosTreeDane& tree) : tree_(tree), glowny_(std::this_thread::get_id()) {}

// The thread must be joined before the members go: it uses them, and destroying a joinable
// std::thread ends the program.
TKTDataThread::~TKTDataThread() { StopWatku(); }

// Only queues the node; no thread is started here, unlike in WczytajWezel.
void TKTDataThread::Dodaj(TKTNode* node) {
    std::lock_guard lock(lock_);
    kolejka_.PushFront(node);
}

bool TKTDataThread::Pobierz(TKTNode*& node) {
    std::lock_guard lock(lock_);
    node = kolejka_.Pop();
    return node != nullptr;
}

// Looks only at nodes still in the queue, from the front, and gives the first match without
// removing it. The lock is released on return, so a caller can push afterwards.
TKTNode* TKTDataThread::ZnajdzDziecko(const TKTNode* node) {
    std::lock_guard lock(lock_);
    for (int i = 0; i < kolejka_.Count(); ++i) {
        TKTNode* n = kolejka_[i];
        // Only a child without a record can name its parents; one whose content fails to read
        // stays unloaded and would be found again and again.
        if (n->Nadrzedny.load(std::memory_order_acquire) == node && !n->MaDane()) return n;
    }
    return nullptr;
}

bool TKTDataThread::Dziala() const {
    std::lock_guard lock(lock_);
    return dziala_;
}

// Under the lock: the thread that ended before is joined (it no longer needs the lock) and a
// new one starts.
void TKTDataThread::Uruchom(std::unique_lock<std::mutex>&) {
    // stop_ refuses a start while StopWatku is waiting for the old thread. dziala_ is set before
    // the thread exists, so the next request under the lock cannot start a second one.
    if (dziala_ || stop_) return;
    if (watek_.joinable()) watek_.join();
    dziala_ = true;
    watek_ = std::thread([this] { Execute(); });
}

void TKTDataThread::StartWatku() {
    // The rows are walked before the lock is taken, and the nodes go behind requests already
    // waiting.
    std::unique_ptr<TKTNodes> wszystkie = tree_.GetWszystkie();
    std::unique_lock lock(lock_);
    for (int i = 0; i < wszystkie->Count(); ++i) kolejka_.PushBack((*wszystkie)[i]);
    Uruchom(lock);
}

// A node may end up in the queue twice, once in tree order and once at the front. That does no
// harm, because Execute passes over a node that is loaded.
void TKTDataThread::WczytajWezel(TKTNode* node, bool wait) {
    {
        std::unique_lock lock(lock_);
        // A node of a load the tree has dropped is never read: it may be freed at any time.
        if (node->Pokolenie != tree_.Pokolenie() || stop_) return;
        // An idle reader with an empty queue gets the whole tree again, so loading goes on after
        // this node. Only the main thread may do it, since GetWszystkie walks the rows.
        if (!dziala_ && std::this_thread::get_id() == glowny_ && kolejka_.Count() == 0) {
            std::unique_ptr<TKTNodes> wszystkie = tree_.GetWszystkie();
            for (int i = 0; i < wszystkie->Count(); ++i) kolejka_.PushBack((*wszystkie)[i]);
        }
        kolejka_.PushFront(node);
        Uruchom(lock);
    }
    if (!wait) return;
    // The reader's requests may need the main thread (a question about a failed request).
    while (!node->Zaladowany() && Dziala()) {
        // The main thread runs waiting synchronized calls here, otherwise a reader waiting for it
        // and this loop would wait for each other. Dziala() ends the wait for a node that stays
        // unloaded once the reader has gone.
        if (!IsMainThread() || !RunSynchronizedCalls()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void TKTDataThread::StopWatku() {
    std::thread watek;
    {
        std::lock_guard lock(lock_);
        stop_ = true;
        kolejka_.Clear();
        // The thread object is taken out under the lock but joined without it: Execute needs the
        // lock to see stop_, so joining while holding it would never end.
        watek = std::move(watek_);
    }
    DolaczWatek(watek);
    // The flags are cleared only after the join; until then Uruchom starts nothing. From here a
    // new request may start the reader again.
    std::lock_guard lock(lock_);
    dziala_ = false;
    stop_ = false;
}

void TKTDataThread::Execute() {
    // One scratch estimate serves all nodes of this run, so between reads it still holds the
    // estimate read last.
    TWermat2 k;
    for (;;) {
        TKTNode* node = nullptr;
        {
            std::lock_guard lock(lock_);
            node = stop_ ? nullptr : kolejka_.Pop();
            if (!node) {
                // Ending and the test for more work share the lock with every push, so a
                // node pushed from here on starts the next thread.
                dziala_ = false;
                break;
            }
        }
        try {
            // Passes over nodes queued twice and parents named meanwhile by a child.
            if (node->Zaladowany()) continue;
            int flagi = 0;
            if (node->MaDane() || node->JestKosztorysem()) {
                CzytajWezel(node, k, flagi);
            } else if (TKTNode* dziecko = ZnajdzDziecko(node)) {
                std::lock_guard lock(lock_);
                // The child is pushed last and so is read first. For building B, object O and
                // estimate E the queue becomes O, B, then E, O, B; reading E names O and B before
                // their turn comes again.
                kolejka_.PushFront(node);
                kolejka_.PushFront(dziecko);
                continue;
            } else {
                // No queued child without a record is left to give a name, so the row gets 59 dots
                // instead.
                node->UstawDane(std::string(59, '.'), {});
                if (OnNodeUpdate) OnNodeUpdate(node, 0);
            }
        } catch (const std::exception&) {
            // One node's failure never ends the reader.
        }
        std::this_thread::yield();
    }
}

void TKTDataThread::CzytajWezel(TKTNode* node, TWermat2& k, int& flagi) {
    const bool mialDane = node->MaDane();
    // A null content slot means the texts are asked for but not there yet; kNiezadany means nobody
    // has asked. Only the first makes the reader load the whole estimate.
    const bool tresc = node->Slot(1) == nullptr;
    std::uint8_t rodzaj = node->Rodzaj;
    TKTNodeRec rekord;
    std::vector<std::string> linieTresci;
    bool przeczytany = false;
    try {
        // A node that has its record and needs no content is not read from the source again.
        if (tresc || !mialDane) {
            ++odczyty_;
            przeczytany = Czytaj && Czytaj(k, tree_.Typ, tree_.Katalog, node->Symbol, tresc);
        }
        if (przeczytany) {
            bool samodzielny = false;
            rekord = RekordKosztorysu(k, samodzielny);
            // Only the local kind changes, for the heading lines. The node's own Rodzaj is changed
            // on the main thread, when the tree gets kKTSamodzielny and moves the row.
            if (samodzielny && rodzaj == kRodzajKosztorys) {
                rodzaj = kRodzajSamodzielny;
                flagi |= kKTSamodzielny;
            }
            if (tresc) linieTresci = LinieTresci(k, RtfNaTekst);
        } else if (mialDane) {
            // Nothing was read, so the heading lines are made from the record the node already
            // has.
            node->KopiaDanych(rekord);
        }
    } catch (const std::exception& e) {
        // The content stays asked for: the next request reads the estimate again.
        if (mialDane) return;
        // Drops whatever was filled before the failure; the error text becomes the node's name,
        // marked by a leading \x01.
        rekord = TKTNodeRec{};
        rekord.Nazwa = std::string(1, '\x01') + "BŁĄD ODCZYTU: "_cp + TekstWyjatku(e);
        node->SetDane(rekord);
        if (node->Slot(0) == TKTNode::kNiezadany)
            node->UstawSlot(0, TKTNode::NowaLista(TKTNode::LinieNaglowka(rodzaj, rekord)));
        if (OnNodeUpdate) OnNodeUpdate(node, 0);
        return;
    }
    if (!mialDane) node->SetDane(rekord);
    if (node->Slot(0) == TKTNode::kNiezadany)
        node->UstawSlot(0, TKTNode::NowaLista(TKTNode::LinieNaglowka(rodzaj, rekord)));
    // The content slot stays not requested until a search asks for it.
    if (tresc) node->UstawSlot(1, TKTNode::NowaLista(linieTresci));
    // The tree was told about this node when it got its record; new search texts alone are not
    // reported.
    if (mialDane) return;
    // Without a successful read the scratch estimate may hold another node's data, which must not
    // name these parents. A standalone estimate has no building or object to name.
    if (rodzaj == kRodzajKosztorys && przeczytany) NazwijRodzicow(node, k, flagi);
    if (OnNodeUpdate) OnNodeUpdate(node, flagi);
}

// Gives the object and the building their names from the estimate just read, stopping at the first
// parent already loaded. The first estimate of a new building sets both flags, 2 + 4 = 6; the
// first one of a second object there sets only 2.
void TKTDataThread::NazwijRodzicow(TKTNode* node, TWermat2& k, int& flagi) {
    TKTNode* obiekt = node->Nadrzedny.load(std::memory_order_acquire);
    if (!obiekt || obiekt->Zaladowany()) return;
    const TNazwyKoszt& n = k.Nazwy();
    obiekt->UstawDane(n.getPole(TNazwyKoszt::kObiekt), {});
    flagi |= kKTNazwaRodzica;
    TKTNode* budowa = obiekt->Nadrzedny.load(std::memory_order_acquire);
    if (!budowa || budowa->Zaladowany()) return;
    budowa->UstawDane(n.getPole(TNazwyKoszt::kBudowa), n.getLokalizacja());
    flagi |= kKTNazwaDziadka;
}

}  // namespace lurax
