// A window probe for the tests that drive the real program through the X server: when the
// environment variable LURAX_SONDA names a socket path, the program answers there what a
// person would see: which window and control hold the keyboard, the open windows, the text
// of a control, the open estimate's rows, the estimate windows, the current record of a
// catalogue grid, the lines of a list and its current line, where a grid is scrolled and how
// wide its columns are, the rows of the scaffolding working time, the hint bar's texts, the
// keys the window with the keyboard advertises, where a control or an item of the start panel
// lies, where the balloons lie, the window classes registered, the folder an open file chooser
// shows, a picture of the screen. It reads and changes nothing else, answers only its own user
// (the socket is made owner-only) and does not exist without the variable. Main (GUI) thread
// only.
#pragma once

#include <QObject>

#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace lurax {

class TMainForm;

class TSondaOkien : public QObject {
public:
    // The probe the environment asks for, or none.
    static std::unique_ptr<TSondaOkien> ZeSrodowiska(TMainForm* main);
    TSondaOkien(TMainForm* main, const QString& sciezka);
    ~TSondaOkien() override;

    // The answer to one request line (without its line end); lines of the answer end with
    // "\n", and the answer with an empty line.
    std::string Odpowiedz(const std::string& prosba) const;

private:
    void Czytaj(QLocalSocket* s);

    TMainForm* main_;
    QLocalServer* serwer_;
};

}  // namespace lurax
