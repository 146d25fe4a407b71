// "Parametry wykopu": the small pop-up in which the user picks the type of a trench by six
// groups of radio buttons and types its dimensions. It shows the volumes the type's formulas
// give, keeps the excavation norm symbol in step with the choice and hands the symbol and
// the parameters back to its caller ("Dalej"). It works on its own copy of the parameters;
// closing it any other way leaves the caller's data unchanged. Main (GUI) thread only.
#pragma once

#include "estimate/ZadaniaPozycji.h"
#include "ui/uLurForm.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QRadioButton;

namespace lurax {

class TLurEdit;
class TLurLiczba;
class TCustomLurEdit;
class TPanelEx;
class TZbioryWykopu;

class TKosztNorB : public TLurForm {
public:
    TKosztNorB();
    ~TKosztNorB() override;
    static constexpr TColor kCzerwony = 8421631;
    // `Blokady` bits.
    static constexpr int kTypStaly = 1, kWykopBazowy = 2;

    // Set by the caller before `UstawDane`.
    IZbiorNormB* ZbiorNormB = nullptr;
    ITabelaBSW* ZbiorSzerokosci = nullptr;
    IZbiorNorm* ZbiorNazw = nullptr;
    int Blokady = 0;
    // Runs after "Dalej" closed the window; without it "Dalej" is disabled.
    std::function<void(TKosztNorB&)> OnDalej;

    // The three sets over an estimate window's data module, kept by the window.
    void UstawZbiory(TKosztDM& dm);

    // `nazwa` is in the internal letter code, as the item keeps it; `dane` may be none.
    void UstawDane(const std::string& symbol, const std::string& nazwa, bool wyprowadz, const TDaneNorB* dane);
    // Gives the caller the window's symbol and parameters; true when the parameters differ
    // from the ones the caller had.
    static bool PobierzDane(const TKosztNorB& okno, std::string& symbol, TDaneNorB& dane);

    const std::string& Symbol() const { return symbol_; }
    const std::string& Nazwa() const { return nazwa_; }
    const TDaneNorB& Dane() const { return dane_; }

    std::array<TPanelEx*, 6> pGrupa{};
    std::array<TLurLiczba*, 6> ed{};  // d, H, S, m, po, ob
    TLurEdit* ed_Wy = nullptr;
    std::array<QLabel*, 6> lblPole{};
    QLabel* lblWy = nullptr;
    std::array<QLabel*, 10> lblWynik{};  // W, Wy, Wyp, Wo, Z, Zr, Zs, Px, Hw, hr
    QPushButton *btnRysunek = nullptr, *btnDalej = nullptr;
    TPanelEx *pCapNazwa = nullptr, *pCapInfo = nullptr;
    QRadioButton* Przycisk(int grupa, char kod) const;
    bool GrupaOznaczona(int grupa) const { return oznaczone_[grupa - 1]; }

    void Odswiez();
    void Dalej();
    void PokazRysunek();

protected:
    void FormCreate() override;
    void FormInit() override;
    void UpdateActiveLook() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void UtworzGrupy(QWidget* panel);
    void UtworzPola(QWidget* panel);
    void UtworzNaglowek();
    void Wybrano(QRadioButton* rb);
    void NazwaNormy();
    void Szerokosc();
    bool Poprawne(QWidget* pole) const;
    void KolorPola(QWidget* pole, bool wejscie);
    // Takes a field's value as leaving it forwards does; false when it was refused.
    bool PrzejmijPole(QWidget* pole);
    void WyjdzDalej(QWidget* pole);
    void ZachowajPole(QWidget* pole);

    std::unique_ptr<TZbioryWykopu> zbiory_;
    TDaneNorB dane_;
    std::string symbol_, nazwa_;
    std::array<bool, 6> oznaczone_{};
    bool tlumRadio_ = false;
};

}  // namespace lurax
