// The modal editor of formatted texts kept as RTF: in place over a grid cell (the detailed
// description of an estimate item), a frameless window shaped to its toolbar, editor and
// buttons that grows with its text; or a large window an A4 page wide (printout attachments,
// regulation texts). Page breaks show as marker lines while the text is edited. A toolbar of
// seven groups that callers switch on or off, keys for the formats, files and the default text.
// Texts are cp1250, RTF as bytes, file paths UTF-8. Main (GUI) thread only.
#pragma once

#include "ui/dialogs/explorator.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace lurax {

class TClipboardMonitor;
class TLurBtn;
class TRWRichEdit;

// The toolbar's groups, in their order on the toolbar.
enum TGrupaPaska : int { gpCzcionki, gpKolor, gpWyrownanie, gpSchowek, gpObrazek, gpCofanie, gpStrona };
constexpr int kGrupPaska = 7;

// One control of the toolbar for its layout.
struct TElementPaska {
    int Szerokosc = 0;
    int Grupa = 0;
    bool Widoczny = true;
    int OdstepWGrupie = 1;  // from the previous control of the same group
};

// The x of each control (-1 for a hidden one): the first of a group 5 px after the previous
// control, the others their own gap after it; a hidden control takes no room.
std::vector<int> UlozPasek(const std::vector<TElementPaska>& elementy);

// An RTF file read whole, within the reader's size limit; false when it cannot be read.
bool CzytajPlikRtf(const std::string& plik, std::string& rtf);
// Written under a temporary name and renamed over the old file; false on failure, and the old
// file then stays as it was.
bool ZapiszPlikRtf(const std::string& plik, const std::string& rtf);

class TXRtfEditor : public QDialog {
public:
    explicit TXRtfEditor(QWidget* owner = nullptr);
    ~TXRtfEditor() override;

    QWidget *pTop, *pBottom, *pEditor;
    QComboBox *cbFontNames, *cbFontSize;
    TLurBtn *btnFontStyleB, *btnFontStyleI, *btnFontStyleU, *btnKolor;
    TLurBtn *btnAlignL, *btnAlignC, *btnAlignR, *btnAlignJ;
    TLurBtn *btnZaznacz, *btnWytnij, *btnKopiuj, *btnWklej, *btnObrazek, *btnUndo, *btnRedo, *btnStrona;
    QLabel* lblBottom;
    TLurBtn *btnAkceptuj, *btnAnuluj;
    TRWRichEdit* editor;
    TClipboardMonitor* ClipboardMonitor;
    TExplorer ImageExplorer;

    // The text F10 loads (RTF); none when empty.
    std::string DomyslnyTekst;
    int MinWysokosc = 20, MaxWysokosc = 200;
    bool AutoWysokosc() const { return autoWysokosc_; }
    void SetAutoWysokosc(bool v) { autoWysokosc_ = v; }
    bool Duze() const { return duze_; }
    bool Grupa(TGrupaPaska g) const { return grupy_[static_cast<std::size_t>(g)]; }
    void SetGrupa(TGrupaPaska g, bool on);

    void DuzeOkno(const std::string& Caption);
    // `Rect` in `Grid`'s coordinates.
    void NadKomorka(QWidget* Grid, const QRect& Rect);
    void SetBottomText(const std::string& Text);
    // Modal editing; true when accepted, and `Rtf` then holds the text (empty for no text).
    bool Execute(std::string& Rtf);
    void WczytajTekst(const std::string& Rtf);

    // Puts a picture file into the text at the caret; with `przezroczysty` a bitmap's
    // background colour (its bottom-left pixel) becomes the editor's.
    void WstawObrazek(const std::string& plik, bool przezroczysty);
    // Saves the text to a file (markers turned into page breaks unless `zZnacznikami`).
    void ZapiszDoPliku(const std::string& plik, bool zZnacznikami);
    void WczytajZPliku(const std::string& plik);

    // The file the open (false) or save (true) dialog gives, UTF-8; empty when cancelled.
    // Tests replace it.
    std::function<std::string(bool zapis)> WybierzPlik;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ZbudujPasek();
    void ZbudujPrzyciskiPaska();
    void PodlaczPrzyciskiPaska();
    void ZbudujDol();
    TLurBtn* Przycisk(const std::string& opis, const std::string& hint, int ikona, int szer = 23);
    void UlozKontrolki();
    void UlozDol();
    void UstawRegion();
    void ZmianaWysokosci(int wysokosc);
    void StanPaska();
    void StanZmian();
    bool Klawisz(int key, Qt::KeyboardModifiers mod);
    void Styl(TLurBtn* b, int styl);
    void Wyrownanie(Qt::Alignment a);
    void WybierzKolor();
    void WybierzObrazek();
    void WyslijKlawisz(int key, Qt::KeyboardModifiers mod);
    std::string DomyslnyWybor(bool zapis);

    std::array<bool, kGrupPaska> grupy_{true, true, false, true, false, false, false};
    std::vector<std::pair<QWidget*, TGrupaPaska>> pasek_;
    bool duze_ = false;
    bool autoWysokosc_ = true;
    bool stan_ = false;  // the toolbar is being set from the selection
    QColor kolor_ = Qt::black;
    int szerKomorki_ = 0;  // width of the in-place window before the toolbar widened it
};

}  // namespace lurax
