// The hand-off of a file to a copy of the program that is already running. Each copy listens
// on "handoff.sock" in its temporary slot (inside the private 0700 base folder, so only the
// same user can reach it; the peer's user id is checked as well). A message is framed: the
// code 9001 and the length of the name as 32-bit little-endian numbers, then the file name
// (UTF-8, absolute). The receiver answers 9901 when it took the file, 9900 when it refused it.
// Only an existing file with one of the program's extensions is taken, and a name longer
// than `kMaxNazwaPrzekazania` is refused unread. Main thread only.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace lurax {

inline constexpr std::uint32_t kKodPrzekazania = 9001;
inline constexpr std::uint32_t kKodPrzyjety = 9901;
inline constexpr std::uint32_t kKodOdrzucony = 9900;
inline constexpr std::uint32_t kMaxNazwaPrzekazania = 4096;
inline constexpr int kCzasPrzekazaniaMs = 5000;
inline constexpr const char* kNazwaGniazda = "handoff.sock";

// Offers the file (an absolute UTF-8 path) to the copies running in the private base folder
// `base`, slot by slot; a copy that does not answer within 5000 ms is skipped. True when one
// answered 9901 (it then brings itself to the front).
bool PrzekazDoUruchomionej(const std::string& base, const std::string& file);

// One offer to one socket: the answer code, or 0 when there was none in time.
std::uint32_t WyslijPrzekazanie(const QString& socketPath, const QByteArray& payload,
                                int timeoutMs = kCzasPrzekazaniaMs);

// The receiver's test of a handed name: absolute, no NUL, valid UTF-8, an existing regular
// file with one of the program's extensions.
bool PlikDoPrzekazaniaPoprawny(const QByteArray& name);

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Listens on the socket path; false (and the reason) when it cannot.
    bool Start(const QString& socketPath, QString* error = nullptr);

    // Called with each accepted file, before the sender gets its answer.
    std::function<void(const QString& file)> OnOtworzPlik;

private:
    void Accept();
    void Read(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, std::uint32_t code);

    QLocalServer* server_ = nullptr;
    int open_ = 0;  // connections being served
};

}  // namespace lurax
