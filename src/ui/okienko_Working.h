// The wait window of long operations: the message box's form without buttons, with an
// animation, an optional progress label, a second progress line and a progress bar. It is
// shown without taking the focus and repainted at once, so an operation that blocks the
// main thread still shows where it is. Texts are cp1250. Main (GUI) thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>

namespace lurax {

class TMsgOkienko;

// What the zip component reports to its progress event.
enum class TZipProgressType { NewFile, ProgressUpdate, EndOfBatch, TotalFiles2Process, TotalSize2Process };

class TWorkingDlg : public QObject {
public:
    // The owner places the window: centred over it when it is a window, else over the
    // active window. The window is freed with the component.
    explicit TWorkingDlg(QObject* owner = nullptr);
    ~TWorkingDlg() override;

    std::string Caption;  // " Zaczekaj chwilę..." unless set
    std::string Tekst;
    bool JestPostepLbl = false;
    bool JestPostepLbl2 = false;
    bool JestPostepBar = false;
    bool ScreenCenter = false;
    int ProgressMax = 100;  // the unit of SetPosition
    int ZipAllSize32k = 0;
    int Podniesienie = 0;  // pixels the window stands above its usual place

    void Start(const std::string& tekst, bool jestPostepLbl, bool jestPostepBar);
    void Open();   // closes an open window first
    void Close();  // frees the window when open
    bool IsOpen() const { return okno_ != nullptr; }
    TMsgOkienko* Okno() const { return okno_; }

    void Repaint();
    void RepaintThrottled() { RepaintEvery(50); }
    // Repaints only when at least `ms` passed since the last throttled repaint of any wait
    // window.
    void RepaintEvery(int ms);

    void SetPostep(const std::string& text);   // " " + text + "  "
    void SetPostep2(const std::string& text);  // " " + text
    void SetPosition(std::int64_t n);          // Trunc(n / ProgressMax * 100)
    void StepIt();                             // one ProgressMax unit further
    void SetProgressMax(int value);
    int Position() const;

    // The zip component's progress event; true when the component's last error code should
    // be cleared (a batch ended with everything processed).
    bool ZipProgress(TZipProgressType type, const std::string& fileName, std::int64_t fileSize);
    // A file download's progress: its rate in bytes per second and the received per cent
    // (0 while no size was announced).
    void DownloadProgress(double bytesPerSecond, int percent);

private:
    QPointer<TMsgOkienko> okno_;
};

}  // namespace lurax
