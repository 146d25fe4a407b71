// The RTF editor's keys and its files: formats and alignment from the keyboard, undo and
// redo, the default text, loading and saving RTF files.
#include "ui/rtf/uXRtfEditor.h"

#include "core/CpLiteral.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/rtf/RtfParser.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QSaveFile>

namespace lurax {

bool CzytajPlikRtf(const std::string& plik, std::string& rtf) {
    QFile f(QString::fromStdString(plik));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const auto limit = static_cast<qint64>(TRtfLimity{}.Rozmiar);
    const QByteArray dane = f.read(limit + 1);
    if (dane.size() > limit) return false;
    rtf = dane.toStdString();
    return true;
}

bool ZapiszPlikRtf(const std::string& plik, const std::string& rtf) {
    QSaveFile f(QString::fromStdString(plik));
    return f.open(QIODevice::WriteOnly) && f.write(rtf.data(), static_cast<qint64>(rtf.size())) >= 0 && f.commit();
}

bool TXRtfEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editor && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
        if (e->type() == QEvent::ShortcutOverride) {
            // The editor's own shortcuts would take these keys first.
            if (mod & Qt::ControlModifier) e->accept();
            return false;
        }
        if (Klawisz(k->key(), mod)) return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TXRtfEditor::keyPressEvent(QKeyEvent* e) {
    if (Klawisz(e->key(), e->modifiers() & ~Qt::KeypadModifier)) return;
    QDialog::keyPressEvent(e);
}

// Ctrl+I is taken here before the editor sees it, so no tab is ever typed for it.
bool TXRtfEditor::Klawisz(int key, Qt::KeyboardModifiers mod) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    if (mod == ctrl) {
        switch (key) {
            case Qt::Key_B: Styl(btnFontStyleB, fsBold); return true;
            case Qt::Key_I: Styl(btnFontStyleI, fsItalic); return true;
            case Qt::Key_U: Styl(btnFontStyleU, fsUnderline); return true;
            case Qt::Key_E: Wyrownanie(Qt::AlignHCenter); return true;
            case Qt::Key_J: Wyrownanie(Qt::AlignJustify); return true;
            case Qt::Key_L: Wyrownanie(Qt::AlignLeft); return true;
            case Qt::Key_R: Wyrownanie(Qt::AlignRight); return true;
            case Qt::Key_Z: editor->undo(); return true;
            default: return false;
        }
    }
    if (mod == ctrlShift && key == Qt::Key_Z) {
        editor->redo();
        return true;
    }
    if (mod == ctrlShift && (key == Qt::Key_L || key == Qt::Key_S)) {
        const std::string plik = WybierzPlik(key == Qt::Key_S);
        if (plik.empty()) return true;
        if (key == Qt::Key_L) WczytajZPliku(plik);
        else ZapiszDoPliku(plik, false);
        return true;
    }
    if (mod == (ctrlShift | Qt::AltModifier) && key == Qt::Key_S) {
        const std::string plik = WybierzPlik(true);
        if (!plik.empty()) ZapiszDoPliku(plik, true);
        return true;
    }
    // Alt+A is also the button's own letter; taken here it works wherever the focus is.
    if (mod == Qt::AltModifier && key == Qt::Key_A) {
        accept();
        return true;
    }
    if (mod == Qt::NoModifier && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (mod == Qt::NoModifier && key == Qt::Key_F10 && !DomyslnyTekst.empty()) {
        WczytajTekst(DomyslnyTekst);
        return true;
    }
    return false;
}

// A key the editor handles itself (cut keeps the page-break markers whole).
void TXRtfEditor::WyslijKlawisz(int key, Qt::KeyboardModifiers mod) {
    QKeyEvent e(QEvent::KeyPress, key, mod);
    editor->removeEventFilter(this);
    QApplication::sendEvent(editor, &e);
    editor->installEventFilter(this);
}

// ---- Files.

std::string TXRtfEditor::DomyslnyWybor(bool zapis) {
    QFileDialog d(this, ToQ(zapis ? "Zapisz tekst do pliku..." : "Wczytaj tekst z pliku..."));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setNameFilter(QStringLiteral("*.rtf"));
    d.setAcceptMode(zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (zapis) d.setDefaultSuffix(QStringLiteral("rtf"));
    // Without a folder the dialog would open in the working folder, often "/".
    d.setDirectory(QString::fromStdString(platform::ProposedFolder({OstatnieKatalogi().Teksty})));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    OstatnieKatalogi().Teksty = d.directory().absolutePath().toStdString() + "/";
    return d.selectedFiles().front().toStdString();
}

void TXRtfEditor::WczytajZPliku(const std::string& plik) {
    std::string rtf;
    if (!CzytajPlikRtf(plik, rtf)) {
        OkienkoBlad("Błąd"_cp, "Błąd odczytu pliku: \r"_cp + FromUtf8(plik));
        return;
    }
    editor->SetRtfText(rtf);
    editor->ConvertPageBreaks(true);
    StanPaska();
    StanZmian();
}

// The file is written whole under a temporary name and then renamed over the old one.
void TXRtfEditor::ZapiszDoPliku(const std::string& plik, bool zZnacznikami) {
    std::string rtf;
    if (zZnacznikami) {
        rtf = editor->GetRtfText();
    } else {
        editor->ConvertPageBreaks(false);
        rtf = editor->GetRtfText();
        editor->ConvertPageBreaks(true);
    }
    if (!ZapiszPlikRtf(plik, rtf)) OkienkoBlad("Błąd"_cp, "Błąd zapisu pliku: \r"_cp + FromUtf8(plik));
}

}  // namespace lurax
