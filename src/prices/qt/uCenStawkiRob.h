// The labour-rates window "Stawki Robocizny" (the groups of one "RO" level: base rate and the
// three wage additions) and the overheads window "Narzuty kosztów" (the groups of one "NA"
// level: Kz, Ko and Z with the bases of Ko and Z, set by the base buttons R, M, S, T, K),
// both on the common base of the rate windows. Main (GUI) thread only.
#pragma once

#include "prices/qt/uCenStawkiBaza.h"

class QPushButton;

namespace lurax {

class TCenStawkiRob : public TCenStawkiBaza {
public:
    TCenStawkiRob();
    std::string TekstKomorki(int kolumna) const override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    std::string Tytul() const override { return "Stawki Robocizny"; }
    std::string EtykietaPoziomu() const override { return "Wybrany poziom stawek robocizny:"; }
    std::string* Domyslny() const override;
    void Kolumny(std::vector<std::string>& naglowek, std::vector<int>& szerokosci, std::string& prawe) const override;
    std::vector<std::string> OpisPol(bool nowy) const override;
    std::string Podpowiedz(int pole) const override;
    TRekordWlasny Rekord(const std::vector<std::string>& pola) const override;
    int OstatniaKolumnaWyboru() const override { return 5; }
};

class TCenNarzuty : public TCenStawkiBaza {
public:
    TCenNarzuty();
    std::string TekstKomorki(int kolumna) const override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

    TPanelEx* pOd = nullptr;
    QPushButton *bOdR = nullptr, *bOdM = nullptr, *bOdS = nullptr, *bOdT = nullptr, *bOdK = nullptr;
    TLurBtn* bBlokowe = nullptr;

protected:
    void FormCreate() override;
    std::string Tytul() const override;
    std::string EtykietaPoziomu() const override;
    std::string* Domyslny() const override;
    void Kolumny(std::vector<std::string>& naglowek, std::vector<int>& szerokosci, std::string& prawe) const override;
    std::vector<std::string> OpisPol(bool nowy) const override;
    std::string Podpowiedz(int pole) const override;
    TRekordWlasny Rekord(const std::vector<std::string>& pola) const override;
    void PoczatekNowego(std::vector<std::string>& pola) const override;
    int OstatniaKolumnaWyboru() const override { return 6; }
    void PoWejsciuPola() override;
    void PoWyjsciuPola() override;
    bool KlawiszPola(int& key, TShiftState shift) override;
};

}  // namespace lurax
