// "Współczynniki RMS do pozycji": the labour, materials and equipment coefficients of one
// estimate item, each typed as one number or built as a product of up to eight factors. The
// window works on its own copy of the coefficients; after an accept it hands that copy to
// its caller when it is freed. Main (GUI) thread only.
#pragma once

#include "estimate/ZadaniaPozycji.h"
#include "ui/uLurForm.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QFrame;

namespace lurax {

class TLurBtn;
class TLurLiczba;

class TKosztWspRMS : public TLurForm {
public:
    static constexpr int kRodzaje = 3;  // R, M, S
    static constexpr TColor kKolorSumy = 0x00FFFF;
    static constexpr TColor kKolorCzynnika = 10930928;

    ~TKosztWspRMS() override;

    // Set by the caller before the window is shown: the coefficients to start from, which
    // totals are shown (the item uses resources of that kind) and what to do after an
    // accept. The callback runs when the window is freed; it may keep the copy.
    void UstawWspolczynniki(const TWspRMS& zrodlo);
    void UstawWidoczny(int rodzaj, bool widoczny) { widoczne_[rodzaj - 1] = widoczny; }
    std::function<void(std::unique_ptr<TWspRMS>)> OnAkceptacja;
    // Under the grid row (given in the coordinates of `wlasciciel`) when the row's bottom
    // lies in the grid's upper half, else over it; 120 pixels from the grid's left edge.
    void UmiescPrzyWierszu(QWidget* wlasciciel, const TMiejsceWiersza& m);

    const TWspRMS& Wspolczynniki() const { return *wsp_; }
    bool Zmieniony() const { return zmieniony_; }
    bool Przekroczenie() const { return przekroczenie_; }

    // Controls (index 0..2 = R, M, S; factors 0..7).
    std::array<QLabel*, kRodzaje> lbl{}, lbl0{};
    std::array<TLurLiczba*, kRodzaje> ed{};
    std::array<std::array<TLurLiczba*, TWspRMS::kCzesci>, kRodzaje> edx{};
    std::array<std::array<QLabel*, TWspRMS::kCzesci - 1>, kRodzaje> lblx{};
    std::array<QFrame*, kRodzaje> bvl{};
    TLurBtn* btnF4 = nullptr;

    void Odswiez();
    void Akceptuj();

protected:
    void FormCreate() override;
    void FormInit() override;
    void UpdateActiveLook() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void UtworzWiersz(int k, int y);
    // Which kind and which factor (0: the total) a control is; false for another control.
    bool Pole(QWidget* w, int& k, int& i) const;
    TLurLiczba* PoleFokusu(int& k, int& i) const;
    bool CzynnikMaFokus(int k) const;
    bool RownaWidoczne(int k) const;
    void WejscieSumy(int k);
    void WyjscieSumy(int k);
    void SumaOpuszczona(int k);
    void WyjscieCzynnika(int k, int i);
    void F4();
    void Zwin(int k);
    void UstawSume(int k, Extended x);
    void DoRodzaju(int k, int krok);
    void PrzejmijPole();
    void KolorPola(TLurLiczba* e, bool edycja);

    QWidget* panel_ = nullptr;
    std::unique_ptr<TWspRMS> wsp_;
    std::array<bool, kRodzaje> widoczne_{true, true, true};
    Extended zapamietana_ = 1;
    bool zmieniony_ = false, przekroczenie_ = false, zaakceptowany_ = false;
    bool wOdswiezaniu_ = false;
    QMetaObject::Connection fokus_;
};

}  // namespace lurax
