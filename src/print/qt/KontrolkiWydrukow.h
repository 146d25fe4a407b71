// The controls the print windows (printing, print options, sending printouts) build one by
// one, in the windows' own face (MS Sans Serif, 11 pixels unless said otherwise), each
// placed where the form places it. Main (GUI) thread only.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace lurax {

QFont CzcionkaWydrukow(int rozmiar = 11, unsigned styl = 0);

// A group box with a bold caption.
QGroupBox* GrupaWydrukow(QWidget* rodzic, const std::string& opis, QRect r);
// A check box; a non-empty `hint` (with the program's line breaks) is its tool tip.
QCheckBox* PoleWydrukow(QWidget* rodzic, const std::string& opis, QRect r, const std::string& hint = {});
QRadioButton* RadioWydrukow(QWidget* rodzic, const std::string& opis, QRect r);
QPushButton* PrzyciskWydrukow(QWidget* rodzic, const std::string& opis, QRect r);
QLabel* EtykietaWydrukow(QWidget* rodzic, const QString& tekst, QRect r, int rozmiar = 11);
QLineEdit* LiniaWydrukow(QWidget* rodzic, QRect r);

}  // namespace lurax
