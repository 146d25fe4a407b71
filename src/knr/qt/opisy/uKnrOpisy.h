// The list of works window ("Wyszczególnienie robót"): the old plain-text descriptions
// of a catalogue, its chapters and tables, read and edited directly. A saved text goes to the
// user's own records under its key; a key without a record shows an empty text and gets a
// record when saved. Other windows open it by class name "TKnrOpisy" with mode "Opis" and the
// catalogue, chapter and table keys joined (4 + 2 + 3 characters) as the symbol.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <memory>
#include <string>

class QPlainTextEdit;
class QToolButton;

namespace lurax {

class TZbNOpis;

class TKnrOpisy : public TLurForm {
public:
    QToolButton *btnKat = nullptr, *btnRoz = nullptr, *btnTab = nullptr, *btnZapisz = nullptr;
    QPlainTextEdit* memo = nullptr;

    std::string Kat, Roz, Tab;

    ~TKnrOpisy() override;

    // Shows the text of a key (catalogue, catalogue + chapter, or all three). False when the
    // user chose to stay with a pending change.
    bool PokazPoziom(const std::string& klucz);
    void Zapisz();
    bool Zmieniony() const { return zmieniony_; }
    const std::string& Klucz() const { return klucz_; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool FormCloseQuery() override;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    void UpdateActiveLook() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Rozstrzygnij();
    void UstawZmieniony(bool z);
    void UlozZapisz();
    void Rozmiesc(int poziom);

    std::unique_ptr<TZbNOpis> zbior_;
    std::string klucz_;
    bool zmieniony_ = false;
    bool ladowanie_ = false;
};

}  // namespace lurax
