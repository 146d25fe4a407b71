// One list window in four modes: the problems of an open estimate (also a step of printing
// it), the price errors of its resources, the places where a resource is used, and the
// problems of several estimates. A line leads back to its place in the opening window through
// a message posted to that window, which checks it on arrival.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;

namespace lurax {

class IKosztorysOkno;
class TLurBtn;
class TPozCena;
class TSrCena;
class TWermat2;
class TWermatMgr;
class TWermatObj;

class TKosztPokaz : public TLurForm {
public:
    struct TLinia {
        std::string Tekst;             // cp1250
        std::uint8_t Kod = 0;          // mode 10: the problem code
        TWermatObj* Obiekt = nullptr;  // not owned
    };

    TKosztPokaz();
    ~TKosztPokaz() override;

    TPanelEx* pBtns = nullptr;
    TLurBtn *btnPokaz = nullptr, *btnWydruk = nullptr;
    QListWidget* lb = nullptr;
    QCheckBox* cbIgnorujBledy = nullptr;

    // Each sets the window up right after creation; on an error the caller frees the window.
    void BledyKosztorysu(TWermatMgr& mgr, bool druk);
    void BledyKosztorysu(TWermat2& k, bool druk);
    // False (after "Brak błędów cenowych") when no resource lacks a price.
    bool BledyCen(TWermat2& k, int linia);
    void WystapieniaSrodka(TSrCena* cena, TPozCena* pozCena);
    void BledyKosztorysow(const std::vector<std::string>& linie);

    int Tryb() const { return tryb_; }
    const std::vector<TLinia>& Linie() const { return linie_; }
    // Whether the line (0-based) is drawn red.
    bool Czerwona(int linia) const;
    void btnPokazClick();
    // F2: the list's printout in the preview (uKosztPokaz_Wydruk.cpp).
    void Drukuj();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;

private:
    void Wypelnij(std::vector<TLinia> linie);
    void UstawCheckbox();
    void Rozmiesc();
    IKosztorysOkno* OknoKosztorysu() const;

    int tryb_ = 0;
    int liniaStartowa_ = 0;
    std::vector<TLinia> linie_;
};

}  // namespace lurax
