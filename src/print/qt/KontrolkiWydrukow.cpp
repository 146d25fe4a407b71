/*
 * Builds the print windows' controls: each function creates one Qt widget as a child of `rodzic`
 * and passes it through one helper that gives it its font and place. Rectangles count from the
 * parent's top left corner. The parent deletes its children, so the caller must not delete the
 * returned control; with a null parent the caller owns it.
 */
#include "print/qt/KontrolkiWydrukow.h"

#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lurax {

namespace {

template <class T>
T* UmiescKontrolkeWydrukow(T* kontrolka, QRect r, const QFont& czcionka = CzcionkaWydrukow()) {
    kontrolka->setFont(czcionka);
    kontrolka->setGeometry(r);
    return kontrolka;
}

}  // namespace

QFont CzcionkaWydrukow(int rozmiar, unsigned styl) { return VclFont("MS Sans Serif", rozmiar, styl); }

QGroupBox* GrupaWydrukow(QWidget* rodzic, const std::string& opis, QRect r) {
    // Qt hands a parent's font down to children that have none of their own; the helper's explicit
    // font keeps this bold out of controls placed inside the group.
    return UmiescKontrolkeWydrukow(new QGroupBox(ToQ(opis), rodzic), r, CzcionkaWydrukow(11, fsBold));
}

QCheckBox* PoleWydrukow(QWidget* rodzic, const std::string& opis, QRect r, const std::string& hint) {
    auto* cb = UmiescKontrolkeWydrukow(new QCheckBox(ToQ(opis), rodzic), r);
    if (!hint.empty()) cb->setToolTip(ToQLinie(hint));
    return cb;
}

QRadioButton* RadioWydrukow(QWidget* rodzic, const std::string& opis, QRect r) {
    return UmiescKontrolkeWydrukow(new QRadioButton(ToQ(opis), rodzic), r);
}

QPushButton* PrzyciskWydrukow(QWidget* rodzic, const std::string& opis, QRect r) {
    return UmiescKontrolkeWydrukow(new QPushButton(ToQ(opis), rodzic), r);
}

QLabel* EtykietaWydrukow(QWidget* rodzic, const QString& tekst, QRect r, int rozmiar) {
    return UmiescKontrolkeWydrukow(new QLabel(tekst, rodzic), r, CzcionkaWydrukow(rozmiar));
}

QLineEdit* LiniaWydrukow(QWidget* rodzic, QRect r) { return UmiescKontrolkeWydrukow(new QLineEdit(rodzic), r); }

}  // namespace lurax
