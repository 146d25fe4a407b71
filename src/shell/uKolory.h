// Screen colours kept in the settings file: the named colour schemes of the catalogue windows
// (section "KOLORY", one line per kind of data set) and the palette of the estimate window
// (section "KoloryKosztorys", the variables of Ustawienia.h), the ".kol" files of that palette,
// the one-time offer of new default colours after an update and the palette dialog
// `TKoloryKoszt`. Main (GUI) thread only.
#pragma once

#include "shell/Ustawienia.h"
#include "ui/uLurForm.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QWidget;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TPanelEx;

// ---- Catalogue colour schemes

// One scheme: six text fields as the settings file keeps them.
struct TKolRek {
    std::string Kolor, Czcionka, Tekst, Tlo, Zaznaczenie, Reszta;
};

// A scheme's header font: face, size in points, style bits (1 bold, 2 italic, 4 underline,
// 8 strike-out), character set.
struct TCzcionkaSchematu {
    std::string Nazwa;
    int Rozmiar = 9;
    unsigned Styl = 0;
    int Charset = 238;
};

// A colour field: an integer in the settings notation; anything else is white.
TColor KolorPola(const std::string& field);
TCzcionkaSchematu CzcionkaPola(const std::string& field);
// The line value "colour~font~text~background~selection~rest" and back.
TKolRek RozbierzSchemat(const std::string& value);
std::string ZlozSchemat(const TKolRek& rek);

// The names in their order and their built-in values.
const std::vector<std::pair<std::string, std::string>>& DomyslneSchematy();

// Rebuilds the list from section "KOLORY" (built-in values for missing lines).
void LoadColourSchemes(TMyIniFile& ini);
void LoadColourSchemes();
// Writes every scheme of the list back, also those added on demand.
void SaveColourSchemes(TMyIniFile& ini);
void SaveColourSchemes();
// The scheme of a name; an unknown name gets an empty scheme added under it.
TKolRek& SchematKolorow(const std::string& name);
// Applies a scheme to a grid header and/or a grid (either may be null).
void UstawKoloryGrida(TGridHeader* header, QWidget* grid, const std::string& name);
TColor KolorZaznaczenia(const std::string& name);

// ---- The estimate palette

struct TKolorPalety {
    const char* Klucz;
    std::int32_t TKoloryKosztorys::*Pole;
};
// The seventeen colours in the order of the ".kol" file.
const std::array<TKolorPalety, 17>& PaletaKosztorysu();
TColor KolorPalety(const TKoloryKosztorys& k, const std::string& key);

// A ".kol" file: section "KOLORY" with the seventeen colours as decimal numbers.
void ZapiszPlikKolorow(const std::string& file, const TKoloryKosztorys& k);
// Reads the keys present into `k`; a missing key keeps its colour.
void CzytajPlikKolorow(const std::string& file, TKoloryKosztorys& k);
// The folder where ".kol" files are offered: the one last used for them, else the user's
// documents folder (UTF-8, ends with '/').
std::string KatalogPlikowKolorow();

// The one-time offer of the new default palette after an update.
void CheckColourDefaults(const std::string& version);

// What the palette dialog asks for from outside; tests replace them.
struct TKoloryUslugi {
    // The colour dialog starting at a colour; nullopt when cancelled.
    std::function<std::optional<TColor>(TColor start)> WybierzKolor;
    // The file to write (UTF-8 path) or nullopt; the file to read likewise.
    std::function<std::optional<std::string>()> PlikDoZapisu;
    std::function<std::optional<std::string>()> PlikDoOdczytu;
    // Every open window applies its colours again.
    std::function<void()> ZastosujKolory;
};
TKoloryUslugi& KoloryUslugi();

// ---- The palette dialog

struct TKolorCzcionki {
    std::string Opis;
    int Rodzaj = 0;  // 0 both colours, 1 text only, 2 background only
    const char* KluczTla = nullptr;
    const char* KluczTekstu = nullptr;
    TColor Tlo = clWhite, Tekst = clBlack;
};

// The dialog's working copy of the palette.
class TKoloryCzcionek {
public:
    TKoloryCzcionek();
    std::vector<TKolorCzcionki> Pozycje;
    bool Zmienione = false;
    void Wczytaj(const TKoloryKosztorys& k);
    void Zastosuj(TKoloryKosztorys& k) const;
    void UstawTlo(int i, TColor c);
    void UstawTekst(int i, TColor c);
};

class TKoloryKoszt : public TLurForm {
public:
    TKoloryCzcionek Lista;

    TPanelEx* PanelKTla;
    QLabel* FontTest;
    QListWidget* ListBoxOpis;
    QGroupBox *KolorBoxTlo, *KolorBoxFont;
    QLabel *SwatchTlo, *SwatchFont;
    QComboBox *ColorComboBoxTlo, *ColorComboBoxFont;
    TLurBtn *btnZapisz, *btnCzytaj, *btnDomyslne;

    void PokazPozycje();
    void Domyslne();       // asks first
    void UstawDomyslne();  // every entry to the built-in palette
    void Zapisz();
    void Czytaj();
    void Zastosuj();
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,UstawKolory"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    QGroupBox* Grupa(const std::string& caption, const std::string& more, int top, QLabel*& swatch, QComboBox*& combo,
                     bool tlo);
    void KolorZCombo(int index, bool tlo);
    void Wiecej(bool tlo);
    void UstawKolor(bool tlo, TColor c);
    bool wPokazie_ = false;
};

void RejestrujOknoKolorow();

}  // namespace lurax
