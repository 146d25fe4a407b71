// A plain main window that stands in until the full main window exists: it shows the
// program's title, its temporary folder and service address, and lists the files it was
// asked to open. Main thread only.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace lurax {

class MinimalMainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MinimalMainWindow(QWidget* parent = nullptr);

    // A file given on the command line or handed over by another copy.
    void OtworzPlik(const QString& file);
    QStringList Pliki() const;

private:
    QLabel* info_;
    QListWidget* files_;
};

}  // namespace lurax
