// The level selector of the norm catalogue windows: a pop-up panel listing the levels
// (catalogues, chapters, tables, columns) and showing over a sample norm symbol which
// positions each level takes in. `Wiersze`: line 0 the sample symbol, then one line per level,
// its pattern ("_" the positions the level adds, "." those it takes over, blanks those it
// leaves out), "|" and its label. Digits 1-9 pick a level at once. Main (GUI) thread only;
// the merge of a pattern with the sample is a plain function (any thread).
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QFrame>
#include <QPointer>

#include <string>
#include <vector>

class QListWidget;

namespace lurax {

// The sample with the positions the pattern leaves out blanked (only when both are as long).
std::string ScalWzorZProbka(const std::string& pattern, const std::string& sample);

class TWybZakres : public QFrame {
public:
    explicit TWybZakres(QWidget* parent = nullptr);

    const std::vector<std::string>& Wiersze() const { return wiersze_; }
    void SetWiersze(std::vector<std::string> lines);
    int Wybrany() const;
    void SetWybrany(int index);  // clamped to the last level
    QListWidget* Lista() const { return list_; }

    TNotifyEvent OnAkceptuj, OnAnuluj, OnEnter, OnExit;

    void Popup();
    // Folds it as Esc does (the keyboard back where it was), then tells the owner.
    void Anuluj();
    // The sample shown (line 0, or the default when it is empty).
    std::string Probka() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Przebuduj();
    void Akceptuj();
    void Zwin();
    std::string Wzor(int level) const;  // the pattern of level line `level` (from 1)

    std::vector<std::string> wiersze_;
    QListWidget* list_;
    QPointer<QWidget> poprzedni_;  // where the keyboard was before the chooser dropped down
};

}  // namespace lurax
