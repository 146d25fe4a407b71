// An estimate store in memory with the service's rules: a new estimate may not exist yet;
// the lock belongs to one holder (`sesja`); a save with backup keeps the old bytes as a
// backup and makes the new ones the restore point; a restoring release goes back to it.
#pragma once

#include "core/Classes.h"
#include "engine/WermatMgr.h"

#include <map>
#include <string>
#include <vector>

namespace lurax::test {

// Keeps each estimate's bytes, restore point, backups and lock in `wpisy`, and takes the place of
// the installed store until destroyed. Opening an estimate locks it and hands out a stream with
// its own copy of the bytes; changes reach the store only through Zapisz, and destroying the
// stream releases the lock and logs how it ended. Streams refer back to the store, so they must go
// first.
class FakeWermatStore final : public IWermatStore {
public:
    struct Wpis {
        std::string dane, punkt;
        std::vector<std::string> kopie;  // oldest first
        std::string blokada;
    };
    struct Blad : Exception {
        using Exception::Exception;
    };

    FakeWermatStore() : poprzedni_(UstawWermatStore(this)) {}
    ~FakeWermatStore() override { UstawWermatStore(poprzedni_); }

    std::unique_ptr<IStrumienMagazynu> OtworzDoEdycji(const std::string& symbol, bool utworz, bool calosc) override {
        (void)calosc;
        auto it = wpisy.find(symbol);
        if (utworz) {
            if (it != wpisy.end()) throw Blad("exists");
            it = wpisy.emplace(symbol, Wpis{}).first;
        } else if (it == wpisy.end()) {
            throw Blad("not found");
        }
        // The same `sesja` may open the estimate again, which moves the restore point to the bytes
        // stored now.
        if (!it->second.blokada.empty() && it->second.blokada != sesja) throw Blad("ELURAX_FILE_LOCKED");
        it->second.blokada = sesja;
        it->second.punkt = it->second.dane;
        return std::make_unique<Strumien>(*this, symbol);
    }
    std::unique_ptr<IStrumienMagazynu> Zastap(const std::string& symbol, bool istnieje,
                                              std::unique_ptr<TMemoryStream> bajty) override {
        auto s = OtworzDoEdycji(symbol, !istnieje, false);
        // The reference is taken before the pointer moves into the stream, since `bajty` is null
        // afterwards while the object itself stays in place.
        TMemoryStream& dane = *bajty;
        static_cast<Strumien&>(*s).zastepcze_ = std::move(bajty);
        dane.SetPosition(0);
        try {
            s->Zapisz(dane, true, true);
        } catch (...) {
            // A failed save of a new estimate must not leave the empty entry made by
            // OtworzDoEdycji; the mark takes effect when `s` is destroyed on the way out.
            if (!istnieje) s->UsunPrzyZamknieciu();
            throw;
        }
        dane.SetPosition(0);
        return s;
    }
    std::vector<TKopiaWMagazynie> ListaKopii(const std::string& symbol) override {
        std::vector<TKopiaWMagazynie> lista;
        const auto& kopie = wpisy.at(symbol).kopie;
        // Numbers count back from the newest: three backups are listed as 3, 2, 1, oldest first.
        for (std::size_t i = 0; i < kopie.size(); ++i)
            lista.push_back({static_cast<std::int32_t>(kopie.size() - i), "kopia", static_cast<std::int32_t>(i)});
        return lista;
    }
    void PrzywrocKopie(const std::string& symbol, std::int32_t numer) override {
        Wpis& w = wpisy.at(symbol);
        // Copied out first, because the push_back below may reallocate the vector. The replaced
        // bytes become backup 1, so the earlier numbers each rise by one.
        const std::string dane = w.kopie.at(w.kopie.size() - static_cast<std::size_t>(numer));
        w.kopie.push_back(w.dane);
        w.dane = dane;
    }

    std::map<std::string, Wpis> wpisy;
    // Changing this makes later opens come from another holder.
    std::string sesja = "A";
    int zapisy = 0;
    int bledyZapisu = 0;                  // so many saves fail before the next one succeeds
    std::vector<std::string> zamkniecia;  // "symbol:plain|restore|delete"

private:
    // Like the online store's stream, not a plain memory stream: no display flags.
    class Pamiec final : public TMemoryStream {
    public:
        TStreamKind Kind() const override { return TStreamKind::Other; }
    };
    class Strumien final : public IStrumienMagazynu {
    public:
        Strumien(FakeWermatStore& m, std::string symbol) : m_(m), symbol_(std::move(symbol)) {
            const std::string& d = m_.wpisy.at(symbol_).dane;
            dane_.WriteBuffer(d.data(), static_cast<std::int64_t>(d.size()));
            dane_.SetPosition(0);
        }
        ~Strumien() override {
            auto it = m_.wpisy.find(symbol_);
            if (it == m_.wpisy.end()) return;
            // Deletion wins when both marks are set.
            if (usun_) {
                m_.wpisy.erase(it);
                m_.zamkniecia.push_back(symbol_ + ":delete");
                return;
            }
            if (przywroc_) it->second.dane = it->second.punkt;
            it->second.blokada.clear();
            m_.zamkniecia.push_back(symbol_ + (przywroc_ ? ":restore" : ":plain"));
        }
        TStream& Dane() override { return zastepcze_ ? *zastepcze_ : static_cast<TStream&>(dane_); }
        void Zapisz(TStream& tresc, bool utworz, bool kopia) override {
            (void)utworz;
            if (m_.bledyZapisu > 0) {
                --m_.bledyZapisu;
                throw Blad("save failed");
            }
            Wpis& w = m_.wpisy.at(symbol_);
            std::string bajty(static_cast<std::size_t>(tresc.Size()), '\0');
            tresc.SetPosition(0);
            tresc.ReadBuffer(bajty.data(), tresc.Size());
            // Empty or unchanged content gives no backup. Saving "b" over "a" with `kopia` keeps
            // "a" and sets the restore point to "b"; saving "c" without it leaves that point, so a
            // restoring release returns to "b".
            if (kopia && !w.dane.empty() && w.dane != bajty) w.kopie.push_back(w.dane);
            w.dane = bajty;
            if (kopia) w.punkt = bajty;
            ++m_.zapisy;
        }
        void UsunPrzyZamknieciu() override { usun_ = true; }
        void PrzywrocPrzyZamknieciu() override { przywroc_ = true; }

        std::unique_ptr<TMemoryStream> zastepcze_;

    private:
        FakeWermatStore& m_;
        std::string symbol_;
        Pamiec dane_;
        bool usun_ = false, przywroc_ = false;
    };

    IWermatStore* poprzedni_;
};

}  // namespace lurax::test
