// The estimate settings window ("Ustawienia kosztorysu"): what new and opened estimates show,
// how items are added, row numbering, undo copies, backup versions and the autosave interval,
// kept in section "UstawieniaKosztorys" of the settings file. The rounding and palette
// windows open from it as its sub-windows. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRect;
class QSpinBox;

namespace lurax {

class TLurBtn;

// What the settings windows tell the open estimate windows (through the main window);
// until estimate windows exist nobody answers.
struct TSygnalyUstawien {
    // The estimate settings changed: autosave interval (minutes, 0 off) and rows again.
    std::function<void()> ZmianaUstawien;
    // The rounding level changed: every open estimate is calculated again.
    std::function<void(int level)> ZmianaZaokraglenia;
};
TSygnalyUstawien& SygnalyUstawien();

// Writes the settings into the settings object and saves the file now (only when this run
// read them: defaults must never overwrite the user's file).
void ZapiszUstawieniaTeraz();

class TUstawKoszt : public TLurForm {
public:
    ~TUstawKoszt() override;

    QCheckBox *cbPokazNAZiPC, *cbSprawdzajNazwy, *cbSzybkieDopis, *cbKopiujCalySymbol, *cbModyfikacje,
        *cbPodsumowaniaPozI;
    QSpinBox *edKopieDysk, *edKopiePamiec, *edAutozapis, *edNumKosztorys, *edNumSkladniki;
    QLabel* lblWylaczony;
    TLurBtn *btnKolory, *btnZaokraglenia;

    // The controls Enter walks through, in order.
    std::vector<QWidget*> Kolejnosc() const;
    void hbAccept(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,UstawKoszt"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    // The option groups are built from small builders: a framed group, a check box and a
    // number field in it, each with the hint the bar shows while it has the focus.
    QGroupBox* Grupa(QWidget* rodzic, const std::string& tytul, const QRect& r);
    QCheckBox* Pole(QGroupBox* g, const std::string& tytul, int y, bool stan, const std::string& hint);
    QSpinBox* Liczba(QGroupBox* g, const std::string& tytul, int y, int od, int doo, int wartosc,
                     const std::string& hint);
    void ZbudujOpcje(QWidget* w);
    void ZbudujLiczby(QWidget* w);
    void ZbudujPrzyciski(QWidget* w);
    void Podpowiedz(QWidget* now);
    // A number typed outside its field's range takes the nearest bound and says so.
    bool PoprawZakres(QSpinBox* e);
    std::map<QWidget*, std::string> podpowiedzi_;
    QMetaObject::Connection fokus_;
};

// Registers the settings windows (estimate settings and the palette).
void RejestrujOknaUstawien();

class TMainForm;
class TStart;
// The colours in the program's life: the catalogue schemes read with the start's settings
// and written back before the settings file at the end, the new default palette offered
// after an update, and accepted colours applied by every open window.
void PodlaczKolory(TMainForm& main, TStart& start);

}  // namespace lurax
