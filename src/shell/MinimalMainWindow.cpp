/*
 * Shows the program's temporary folder and service address above a list of file names; OtworzPlik
 * only adds a row there, and Pliki reads the rows back in the same order.
 */
#include "shell/MinimalMainWindow.h"

#include "core/CommandLine.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace lurax {

namespace {

// A full address wins over host and port, and a port without a host is ignored. Host "srv" with
// port "8080" gives "srv:8080".
QString ServiceText() {
    const TParametryUslugi& u = ParametryStartu().Usluga;
    if (!u.Url.empty()) return QString::fromStdString(u.Url);
    if (!u.Host.empty()) return QString::fromStdString(u.Host + (u.Port.empty() ? "" : ":" + u.Port));
    return QStringLiteral("(domyślna)");
}

}  // namespace

MinimalMainWindow::MinimalMainWindow(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    info_ = new QLabel(this);
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label shows rich text, so both values are escaped. The two-argument arg() fills both
    // places in one pass, so a "%2" inside the folder's path stays as it is.
    info_->setText(QStringLiteral("<b>Zenoliks LURAX</b><br>Katalog tymczasowy: %1<br>Usługa: %2")
                       .arg(QString::fromStdString(KatalogTmp).toHtmlEscaped(), ServiceText().toHtmlEscaped()));
    layout->addWidget(info_);
    layout->addWidget(new QLabel(QStringLiteral("Pliki do otwarcia:"), this));
    files_ = new QListWidget(this);
    layout->addWidget(files_);
    resize(800, 600);
}

void MinimalMainWindow::OtworzPlik(const QString& file) { files_->addItem(file); }

QStringList MinimalMainWindow::Pliki() const {
    QStringList out;
    for (int i = 0; i < files_->count(); ++i) out << files_->item(i)->text();
    return out;
}

}  // namespace lurax
