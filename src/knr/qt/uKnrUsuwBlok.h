// "Usuwanie Blokowe norm i nazw norm": deletes a range of the user's own norm catalogue
// records (norms, names, descriptions, composite elements) between two symbols. The maker's
// catalogue is read-only, so its records are offered but never deleted. The pickers are the
// norms window or, when a composite table is checked, the composite elements window.
// Main (GUI) thread only.
#pragma once

#include "knr/KnrUsuwBlok.h"
#include "ui/uLurForm.h"

#include <string>

class QCheckBox;
class QLabel;

namespace lurax {

class TLurNorma;

class TKnrUsuwBlok : public TLurForm {
public:
    TLurNorma *edSymbOd = nullptr, *edSymbDo = nullptr;
    QLabel *lblNazwaOd = nullptr, *lblNazwaDo = nullptr;
    QCheckBox *cbBezPlusa = nullptr, *cbZPlusem = nullptr;
    QCheckBox *cbNormy = nullptr, *cbNazwy = nullptr, *cbOpisy = nullptr;
    QCheckBox *cbNors = nullptr, *cbNorsN = nullptr, *cbNorsM = nullptr, *cbNorsB = nullptr;

    // The field that opened the last picker, forgotten when the window is activated.
    TLurNorma* PoleWyboru = nullptr;

    TOpcjeUsuwania Opcje() const;
    void edSymbOdExit();
    // Validates both fields, asks, deletes and shows the summary.
    void Usun();
    // Opens the picker for a field (F4 or its drop button).
    void OtworzWybor(TLurNorma* pole);
    void PrzejmijSymbol(const std::string& symbol);

protected:
    void FormCreate() override;
    void FormInit() override;
    void UpdateActiveLook() override;
    void hbAccept(QObject* sender) override;

private:
    TLurNorma* PoleSymbolu(QWidget* panel, const char* nazwa, const std::string& opis, int y, QLabel*& lblNazwa);
    void PokazNazwe(TLurNorma* pole, QLabel* lbl);
    bool SprawdzKatalog(TLurNorma* pole);
};

// Registers "TKnrUsuwBlok".
void RejestrujOknaUsuwaniaBlokowego();

}  // namespace lurax
