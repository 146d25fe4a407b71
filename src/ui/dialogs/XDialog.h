// The frame the kit's small dialogs share: a plain application-modal dialog centred on the
// screen, with the kit's hint bar at the bottom whose accept and cancel end it with OK or
// Cancel (after the dialog's own check in `Akceptuj`). Main (GUI) thread only.
#pragma once

#include "ui/HintBar.h"

#include <QDialog>

#include <string>

namespace lurax {

class TXDialog : public QDialog {
public:
    explicit TXDialog(QWidget* parent = nullptr);

    THintBar* hb;
    void SetCaption(const std::string& text);
    // The area above the hint bar, where the dialog puts its controls.
    QWidget* Tresc() const { return tresc_; }
    // Sizes the dialog to a client area (the hint bar included).
    void UstawRozmiar(int width, int height);

    // Accept: the dialog's check, then OK. A refusal raises or returns quietly.
    virtual void Akceptuj() { accept(); }
    virtual void Anuluj() { reject(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Runs an action as the application runs handlers: an error goes to its handler.
    void Bezpiecznie(const std::function<void()>& f);

private:
    QWidget* tresc_;
};

}  // namespace lurax
