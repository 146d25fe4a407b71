// The rich-text control of every window that edits or shows formatted text (norm
// descriptions, estimate comments, printout attachments, help pages). Beyond a QTextEdit it
// keeps its text as RTF (RtfReader/RtfWriter), shows page breaks as protected red marker lines
// while the text is edited, turns "[[identifier;text]]" into links with the identifier kept,
// scrolls instead of moving a caret when read-only, has a passive mode for the assistant's
// pane, scrolls in steps of 25 pixels and renders its whole text into a recorded picture.
//
// Protected text: our own character property (ui/rtf/RtfFormat.h). Keys, cut, paste and drop
// that would change it are refused unless the control changes its own text (loading) or the
// change removes whole page-break markers; other cases are left to `OnProtectChange`, which
// refuses when unset.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPicture;

namespace lurax {

struct THyperLink {
    std::string ID;     // cp1250
    std::string Tekst;  // the visible text followed by the link's 4-digit number, cp1250
};

using TRWRichEditURLClickWithID =
    std::function<void(QObject* Sender, const std::string& URLText, const std::string& URLID, Qt::MouseButton Button)>;

class TRWRichEdit : public QTextEdit {
public:
    static constexpr const char* kZnacznik = "--- KONIEC STRONY ---";
    static constexpr const char* kZastepnik = "$PaGe#BrEaK#wAs#HeRe$";
    static constexpr int kKrok = 25;  // pixels per scroll step

    explicit TRWRichEdit(QWidget* parent = nullptr);
    ~TRWRichEdit() override;

    std::string GetRtfText() const;
    void SetRtfText(const std::string& rtf);  // throws ERtfError for an oversized text
    int GetTextLength() const;
    std::string PlainText() const;  // cp1250, paragraphs end with CR LF but the last

    void InsertPageBreak();
    void ConvertPageBreaks(bool ToMarkers);
    bool MarkersShown() const { return markery_; }

    void ParseLinks();
    std::string LinkID(const std::string& URLText) const;
    const std::vector<THyperLink>& Links() const { return linki_; }

    // The whole text drawn at the control's width; Width and Height get its size in pixels.
    std::unique_ptr<QPicture> RenderToMetafile(int& Width, int& Height);

    bool Justify() const { return justify_; }
    void SetJustify(bool Value);
    bool Assist() const { return assist_; }
    void SetAssist(bool Value);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value);

    // Whether a change of the characters [start, end) may go ahead (end == start: typing at
    // start). Used by the keys, cut, paste and drop; public so that editors ask the same.
    bool ChangeAllowed(int start, int end, bool wholeMarkers = false);

    TRWRichEditURLClickWithID OnURLClickWithID;
    // Asked for a change of protected text that the control's own rules do not settle.
    std::function<bool(QObject* Sender, int start, int end)> OnProtectChange;
    // The height in pixels the text asks for (frame included), after every change of layout.
    std::function<void(QObject* Sender, int height)> OnResizeRequest;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    class Loading;

    bool KeyReadOnly(QKeyEvent* e);
    bool KeyProtected(QKeyEvent* e);
    bool DeleteSelection(bool cut);
    bool IsProtected(int pos) const;
    void WidenSelection();
    void MarkersToBreaks();
    void BreaksToMarkers();
    void ApplyJustify();
    std::string LinkTextAt(const QPoint& pos) const;
    void ClickLink(QMouseEvent* e);

    bool justify_ = false;
    bool assist_ = false;
    bool markery_ = false;
    bool ladowanie_ = false;
    bool poszerzanie_ = false;
    int licznikLinkow_ = 0;
    std::vector<THyperLink> linki_;
    QPoint nacisk_;
};

}  // namespace lurax
