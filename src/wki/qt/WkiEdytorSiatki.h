// The grid's row editor as the columns of an investment cost table see it (IWkiEdytor): the
// values and descriptions of its fields, the field being edited with its text, caret and
// mask, the error balloon, and an F4 posted to the field. Main (GUI) thread only.
#pragma once

#include "wki/WkiEdytor.h"

namespace lurax {

class TLurGridEdit;

class TWkiEdytorSiatki : public IWkiEdytor {
public:
    explicit TWkiEdytorSiatki(TLurGridEdit& edytor) : edytor_(edytor) {}

    void UstawPole(int i, const std::string& wartosc, const std::string& opis) override;
    std::string TekstPola() const override;
    void UstawTekstPola(const std::string& tekst) override;
    int Kursor() const override;
    void UstawKursor(int pozycja) override;
    void UstawMaske(const std::string& maska) override;
    bool PoleMaFokus() const override;
    void BladPola(const std::string& komunikat) override;
    void PrzesunPole(int piksele) override;
    void WyslijF4() override;

private:
    TLurGridEdit& edytor_;
};

}  // namespace lurax
