// The font choice: a list of the installed faces, each drawn in itself, a preview, and key
// buttons for colour, bold and italic. The caller sets `Czcionka` before showing the box and
// reads it after OK. Texts are cp1250. Main (GUI) thread only.
#pragma once

#include "ui/dialogs/XDialog.h"
#include "ui/vcl/VclTypes.h"

#include <functional>
#include <optional>
#include <string>

class QListWidget;
class QPushButton;

namespace lurax {

class TLurBtn;
class TPanelEx;

struct TCzcionka {
    std::string Nazwa = "MS Sans Serif";
    int Wysokosc = 13;  // pixels
    unsigned Styl = 0;  // fsBold, fsItalic...
    TColor Kolor = clBlack;
    int Charset = 238;
};

// The caption on a coloured button is black when the colour is light enough, else white.
bool CzarnyNapisNa(TColor background);

class TXFontWybor : public TXDialog {
public:
    explicit TXFontWybor(QWidget* parent = nullptr);

    TPanelEx* pTop;
    QPushButton* btnKolor;
    TLurBtn *btnBold, *btnItalic;
    TPanelEx* pPodglad;
    QListWidget* lb;
    TCzcionka Czcionka;
    bool KolorDozwolony = true, StylDozwolony = true;
    // The colour dialog; tests replace it.
    std::function<std::optional<TColor>(TColor)> WybierzKolor;

    // The preview's font (what OK copies into `Czcionka`).
    const TCzcionka& Podglad() const { return podglad_; }
    void ZmienKolor();
    void PrzelaczStyl(unsigned bit);
    void Akceptuj() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Przygotuj();
    void PokazPodglad();
    TCzcionka podglad_;
};

}  // namespace lurax
