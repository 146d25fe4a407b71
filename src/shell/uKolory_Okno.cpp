// The estimate palette dialog.
#include "shell/RejestracjaOkien.h"
#include "shell/uKolory.h"

#include "core/CpLiteral.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "shell/uMain.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

namespace lurax {

namespace {

// The colour box's sixteen colours; index 16 is the user's own colour.
constexpr TColor kKoloryBoxu[16] = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                    clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
// Runs parallel to kKoloryBoxu: name i belongs to colour i, and the combo index is used for both.
constexpr std::string_view kNazwyKolorow[16] = {
    "Czarny",  "Bordowy",  "Zielony",   "Oliwkowy",  "Granatowy", "Purpurowy", "Morski",       "Szary",
    "Srebrny", "Czerwony", "Limonkowy", "Żółty"_cpv, "Niebieski", "Fuksja",    "Błękitny"_cpv, "Biały"_cpv};
// Must equal the position of the "Inny..." entry, which Grupa adds after the sixteen named
// colours.
constexpr int kWlasny = 16;

// A label paints its Window colour only with auto-fill on, so both settings are needed.
void Wypelnij(QLabel* swatch, TColor c) {
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    swatch->setPalette(p);
}

// The box shows the colour when it is one of its own, else its custom entry.
void UstawCombo(QComboBox* combo, TColor c) {
    // Holds back the combo's signals while its index is set from code, so that showing a colour
    // does not look like a choice.
    const QSignalBlocker blokada(combo);
    int indeks = kWlasny;
    for (int i = 0; i < 16; ++i)
        if (kKoloryBoxu[i] == c) indeks = i;
    combo->setCurrentIndex(indeks);
}

std::optional<TColor> OknoKoloru(TColor start) {
    const QColor c = QColorDialog::getColor(ToQColor(start), nullptr);
    // Qt returns an invalid colour when the dialog is cancelled.
    if (!c.isValid()) return std::nullopt;
    return FromQColor(c);
}

// The built-in choice of a target file, used when no hook is set. The folder is remembered only
// after the user accepts, so cancelling leaves the last one in place.
std::optional<std::string> PlikDoZapisu() {
    TXZapiszWyslij d;
    d.SetCaption("Zapisanie kolorów kosztorysu"_cp);
    d.SetSendOption(false);
    d.SetExtension(".kol");
    d.SetFolder(KatalogPlikowKolorow());
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    OstatnieKatalogi().Kolory = d.GetFolder();
    return d.GetFullPath();
}

// Counterpart of PlikDoZapisu for reading. Both share the remembered folder, so a file just saved
// is offered from the same place.
std::optional<std::string> PlikDoOdczytu() {
    TExplorer e;
    e.SetCaption("Wybór pliku z kolorami kosztorysu"_cp);
    e.SetFiltr("*.kol");
    e.SetWyborPliku(true);
    e.SetKatalog(KatalogPlikowKolorow());
    if (!e.Execute()) return std::nullopt;
    OstatnieKatalogi().Kolory = e.Katalog();
    return e.Plik();
}

}  // namespace

// Builds one colour box and hands its swatch and combo back through the reference parameters. It
// looks up its parent by the object name "tresc", so FormCreate must create and name that panel
// before calling it. `tlo` is captured by both handlers and decides which of the entry's two
// colours they change.
QGroupBox* TKoloryKoszt::Grupa(const std::string& caption, const std::string& more, int top, QLabel*& swatch,
                               QComboBox*& combo, bool tlo) {
    auto* g = new QGroupBox(ToQ(caption), pFrame->findChild<TPanelEx*>("tresc"));
    g->setGeometry(226, top, 200, 86);
    swatch = new QLabel(g);
    swatch->setFrameShape(QFrame::Box);
    swatch->setGeometry(10, 24, 26, 22);
    combo = new QComboBox(g);
    combo->setGeometry(44, 24, 146, 22);
    for (int i = 0; i < 16; ++i) {
        QPixmap px(14, 12);
        px.fill(ToQColor(kKoloryBoxu[i]));
        combo->addItem(QIcon(px), ToQ(kNazwyKolorow[i]));
    }
    combo->addItem(ToQ("Inny..."));
    // `activated` reports the user's choice even when the same entry is picked again, so "Inny..."
    // can reopen the colour dialog. It is not sent when code sets the index.
    QObject::connect(combo, &QComboBox::activated, this, [this, tlo](int i) { KolorZCombo(i, tlo); });
    QPushButton* b = KitButton(g, more);
    b->setGeometry(44, 54, 90, 24);
    QObject::connect(b, &QPushButton::clicked, this, [this, tlo] { Wiecej(tlo); });
    return g;
}

void TKoloryKoszt::FormCreate() {
    SetCaption("Kolory kosztorysu");
    SetBorderIcons(biHelp);
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Anuluj");
    hb->SetBtnWidth(90);
    auto* w = new TPanelEx(pFrame);
    w->setObjectName("tresc");
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    const QFont font = VclFont("MS Sans Serif", 11);

    KitLabel(w, "Wybierz element do zmiany:", font, clBlack)->setGeometry(10, 8, 200, 16);
    ListBoxOpis = new QListWidget(w);
    ListBoxOpis->setFont(font);
    ListBoxOpis->setGeometry(10, 26, 206, 270);
    // Row number and index in Lista.Pozycje are the same; the methods below rely on this.
    for (const TKolorCzcionki& p : Lista.Pozycje) ListBoxOpis->addItem(ToQ(p.Opis));
    // No row may be selected before the rest of this method has run, because PokazPozycje uses the
    // panel, swatches and boxes created further down. FormInit makes the first selection.
    QObject::connect(ListBoxOpis, &QListWidget::currentRowChanged, this, [this] { PokazPozycje(); });

    PanelKTla = new TPanelEx(w);
    PanelKTla->setGeometry(226, 26, 200, 60);
    FontTest = KitLabel(PanelKTla, "Przykładowy tekst"_cp, VclFont("MS Sans Serif", 13, fsBold), clBlack);
    FontTest->setAlignment(Qt::AlignCenter);
    FontTest->setGeometry(0, 0, 200, 60);
    KolorBoxTlo = Grupa(" Kolor tła "_cp, "&Więcej"_cp, 100, SwatchTlo, ColorComboBoxTlo, true);
    KolorBoxFont = Grupa(" Kolor czcionki ", "W&ięcej"_cp, 200, SwatchFont, ColorComboBoxFont, false);

    // Makes the three bottom buttons, which differ only in caption, type, position and action.
    auto przycisk = [w](const char* caption, TLurBtnTyp typ, int x, std::function<void()> klik) {
        auto* b = new TLurBtn(w);
        b->SetOpis(caption);
        b->SetTyp(typ);
        b->setGeometry(x, 312, 136, 30);
        b->OnClick = [klik](QObject*) { klik(); };
        return b;
    };
    btnZapisz = przycisk("&Zapisz", sbZ, 10, [this] { Zapisz(); });
    btnCzytaj = przycisk("&Czytaj", sbC, 150, [this] { Czytaj(); });
    // Static storage keeps the pointer from c_str() valid after this method returns.
    static const std::string domyslne = "Przywróć &Domyślne"_cp;
    btnDomyslne = przycisk(domyslne.c_str(), sbF2, 290, [this] { Domyslne(); });

    Lista.Wczytaj(KoloryKosztorys);
    SetFixedWidth(437);
    SetFixedHeight(408);
    CenterWindow(437, 408);
}

// Called explicitly, PokazPozycje refreshes the view even if row 0 was already current and no
// signal came. Zmienione is cleared last, because loading the palette in FormCreate may have set
// it, and hbCancel would then ask about changes the user never made.
void TKoloryKoszt::FormInit() {
    ListBoxOpis->setCurrentRow(0);
    ListBoxOpis->setFocus();
    PokazPozycje();
    Lista.Zmienione = false;
}

// Brings the preview, swatches and combos in line with the selected entry. Each method that
// changes the working copy ends here, so the widgets hold no colours of their own to keep in step.
void TKoloryKoszt::PokazPozycje() {
    const int i = ListBoxOpis->currentRow();
    // The row is -1 when nothing is selected.
    if (i < 0) return;
    const TKolorCzcionki& p = Lista.Pozycje[static_cast<std::size_t>(i)];
    PanelKTla->SetColor(p.Tlo);
    SetTextColor(FontTest, p.Tekst);
    Wypelnij(SwatchTlo, p.Tlo);
    Wypelnij(SwatchFont, p.Tekst);
    UstawCombo(ColorComboBoxTlo, p.Tlo);
    UstawCombo(ColorComboBoxFont, p.Tekst);
    // Hides the box of a colour that the entry does not own: kind 2 has no text colour, and kind 1
    // only borrows its background.
    KolorBoxFont->setVisible(p.Rodzaj != 2);
    KolorBoxFont->setEnabled(p.Rodzaj != 2);
    KolorBoxTlo->setVisible(p.Rodzaj != 1);
    KolorBoxTlo->setEnabled(p.Rodzaj != 1);
}

void TKoloryKoszt::UstawKolor(bool tlo, TColor c) {
    const int i = ListBoxOpis->currentRow();
    if (i < 0) return;
    if (tlo) Lista.UstawTlo(i, c);
    else Lista.UstawTekst(i, c);
    PokazPozycje();
}

// The last entry stands for no fixed colour and leads to the colour dialog; other valid indexes
// pick straight from the table.
void TKoloryKoszt::KolorZCombo(int i, bool tlo) {
    if (i == kWlasny) {
        Wiecej(tlo);
        return;
    }
    if (i >= 0 && i < 16) UstawKolor(tlo, kKoloryBoxu[i]);
}

void TKoloryKoszt::Wiecej(bool tlo) {
    const int i = ListBoxOpis->currentRow();
    if (i < 0) return;
    const TKolorCzcionki& p = Lista.Pozycje[static_cast<std::size_t>(i)];
    auto& wybierz = KoloryUslugi().WybierzKolor;
    // The hook takes the place of the built-in dialog; either one starts at the entry's present
    // colour.
    const std::optional<TColor> c = wybierz ? wybierz(tlo ? p.Tlo : p.Tekst) : OknoKoloru(tlo ? p.Tlo : p.Tekst);
    // After a cancel the combo may still stand on "Inny...", so the view is refreshed to show the
    // real colour again.
    if (c) UstawKolor(tlo, *c);
    else PokazPozycje();
}

// Changes the working copy only; the live palette keeps its colours until Zastosuj.
void TKoloryKoszt::UstawDomyslne() {
    Lista.Wczytaj(TKoloryKosztorys{});
    PokazPozycje();
}

void TKoloryKoszt::Domyslne() {
    if (PokazOkienko("Uwaga", "Czy chcesz przywrócić domyślne kolory"_cp, mbQuestion, mbTak | mbNie) != mrTak) return;
    UstawDomyslne();
}

// Saves what the dialog shows, including changes not yet applied. They are laid over a copy of the
// live palette, so saving neither alters that palette nor clears Zmienione.
void TKoloryKoszt::Zapisz() {
    auto& wybierz = KoloryUslugi().PlikDoZapisu;
    const std::optional<std::string> plik = wybierz ? wybierz() : PlikDoZapisu();
    if (!plik) return;
    TKoloryKosztorys k = KoloryKosztorys;
    Lista.Zastosuj(k);
    ZapiszPlikKolorow(*plik, k);
}

// The file is read over the dialog's present colours, so a key missing from it keeps the colour
// shown, not the live one. The result goes back into the working copy and still has to be applied.
void TKoloryKoszt::Czytaj() {
    auto& wybierz = KoloryUslugi().PlikDoOdczytu;
    const std::optional<std::string> plik = wybierz ? wybierz() : PlikDoOdczytu();
    if (!plik) return;
    TKoloryKosztorys k = KoloryKosztorys;
    Lista.Zastosuj(k);
    CzytajPlikKolorow(*plik, k);
    Lista.Wczytaj(k);
    PokazPozycje();
}

// The palette must be updated before the hook runs, since the hook makes open windows apply their
// colours again. Clearing the flag marks the copy as equal to the live palette.
void TKoloryKoszt::Zastosuj() {
    Lista.Zastosuj(KoloryKosztorys);
    if (auto& z = KoloryUslugi().ZastosujKolory) z();
    Lista.Zmienione = false;
}

void TKoloryKoszt::hbAccept(QObject*) {
    Zastosuj();
    close();
}

// Asks only when there are unapplied changes. Any answer but yes drops them, and the window closes
// either way.
void TKoloryKoszt::hbCancel(QObject*) {
    if (Lista.Zmienione &&
        PokazOkienko("Uwaga !", "Czy zastosować zmienione kolory?"_cp, mbQuestion, mbTak | mbNie) == mrTak)
        Zastosuj();
    close();
}

// The base class sees the key first, and a key of 0 afterwards means it is used up. Combinations
// with Shift, Alt or Ctrl are left alone, so only plain C, Z and F2 press the buttons.
void TKoloryKoszt::FormKeyDown(int& key, TShiftState shift) {
    TLurForm::FormKeyDown(key, shift);
    if (key == 0 || (shift & (ssShift | ssAlt | ssCtrl))) return;
    TLurBtn* b = key == Qt::Key_C    ? btnCzytaj
                 : key == Qt::Key_Z  ? btnZapisz
                 : key == Qt::Key_F2 ? btnDomyslne
                                     : nullptr;
    if (!b) return;
    // Marks the key as used before the click, which may open a dialog.
    key = 0;
    b->PerformClick();
}

void RejestrujOknoKolorow() { RejestrujProsteOkno<TKoloryKoszt>("TKoloryKoszt"); }

}  // namespace lurax
