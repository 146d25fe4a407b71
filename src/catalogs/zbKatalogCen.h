// What the materials and the equipment catalogues share: a browse mode with its own index and
// level condition, up to three price columns shown from price lists chosen by the user, the
// search in the full-index mode, and the state kept while another window borrows the
// catalogue.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbCen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lurax {

class TZbKatalogCen : public TZbior {
public:
    using TZmianaCennika = std::function<void(TDataSet& sender, int nr)>;

    explicit TZbKatalogCen(int pageSize = 50) : TZbior(pageSize) {}
    ~TZbKatalogCen() override;

    // Fired after a price column got another list (nr 1..3; 4 for the one-off costs).
    TZmianaCennika OnZmianaCennika;
    // Fired by `UstawIndeks` (this class's own event, not the base's mode events).
    TNotify OnZmianaTrybu;

    std::uint8_t Tryb() const { return tryb_; }
    // Stores the mode, sets its index and level condition and fires `OnZmianaTrybu`.
    void UstawIndeks(std::uint8_t mode);

    // The table of the price list behind column n (empty when none); a column that does not
    // exist raises the field error of the data-set base.
    virtual std::string GetCennik(int n) const;
    // Attaches the list of the table to column n (empty: detaches it). A list shown in
    // another column moves to this one.
    void SetCennik(int n, const std::string& table);
    // The price columns read anew from their levels (written meanwhile by another window).
    void OdswiezCenniki();
    virtual bool JestCennik(int n) const;
    // The price list behind column n, none when detached.
    TZbCenMS* CennikKolumny(int n) const;

    // Finds an index in the full-index mode, returning to the current mode afterwards.
    bool ZnajdzWPelnymIndeksie(const std::string& index);

    // The record's level in the hierarchy its index codes, and the level the mode lists.
    virtual int Poziom() const = 0;
    virtual int PoziomTrybu() const = 0;

    void ZapamietajStan();
    void PrzywrocStan();
    bool StanZapamietany() const { return zapamietany_; }

protected:
    struct TIndeksTrybu {
        const char* Nazwa;
        const char* Pola;
    };
    virtual TIndeksTrybu IndeksTrybu(int mode) const = 0;
    virtual std::uint8_t PelnyTryb() const = 0;
    virtual std::unique_ptr<TZbCenMS> NowyCennik() const = 0;
    // A price column's field was given a list: a catalogue may switch other columns.
    virtual void PoPodlaczeniu(int /*n*/) {}
    // Trimmed INDE of the current record.
    std::string Indeks() const;

    std::unique_ptr<TZbCenMS> cenniki_[3];

private:
    void Odlacz(int n);

    std::uint8_t tryb_ = 0;
    struct TStan {
        TNotify AfterScroll, OnAfterZmianaTrybu, OnBeforeZmianaTrybu, OnZmianaTrybu;
        TZmianaCennika OnZmianaCennika;
        std::uint8_t Tryb = 0;
    } stan_;
    bool zapamietany_ = false;
};

}  // namespace lurax
