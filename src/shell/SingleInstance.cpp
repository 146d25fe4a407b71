/*
 * Passes a file name from one process to another of the same user over a local socket, and holds
 * both ends of the exchange. The sender tries the socket in each slot folder in turn and stops at
 * the first that accepts. The receiver reads one frame per connection, checks the name, hands it
 * to OnOtworzPlik and replies with a four-byte code before disconnecting. Both ends check the
 * peer's user id before they exchange data.
 */
#include "shell/SingleInstance.h"

#include "core/CommandLine.h"
#include "platform/TempSlots.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {

namespace {

constexpr int kMaxPolaczen = 8;
constexpr int kNaglowek = 8;

// The kernel supplies the peer's user id, so it does not depend on anything the peer sends. A
// descriptor of -1, as on an unconnected socket, gives false.
bool PeerIsUs(qintptr fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return fd >= 0 && getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
           cred.uid == getuid();
}

// Only a socket that the user owns is spoken to (never through a link).
bool OurSocket(const QString& path) {
    struct stat st {};
    return lstat(path.toLocal8Bit().constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

// The header is the code, then the payload length, both 32-bit little-endian. A 5-byte name gives
// 13 bytes, with 5 stored at offset 4.
QByteArray Frame(std::uint32_t code, const QByteArray& payload) {
    QByteArray out(kNaglowek, '\0');
    qToLittleEndian<quint32>(code, out.data());
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), out.data() + 4);
    return out + payload;
}

}  // namespace

// Gives the receiver's code, or 0 when no answer came. One deadline covers all the steps: with
// 1000 ms, a connection that takes 300 leaves 700 for writing and for the reply.
std::uint32_t WyslijPrzekazanie(const QString& socketPath, const QByteArray& payload, int timeoutMs) {
    if (!OurSocket(socketPath)) return 0;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return 0;
    if (!PeerIsUs(socket.socketDescriptor())) return 0;
    socket.write(Frame(kKodPrzekazania, payload));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return 0;
    while (socket.bytesAvailable() < 4)
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return 0;
    char answer[4];
    socket.read(answer, 4);
    return qFromLittleEndian<quint32>(answer);
}

bool PrzekazDoUruchomionej(const std::string& base, const std::string& file) {
    if (base.empty() || file.empty()) return false;
    const QByteArray payload = QByteArray::fromStdString(file);
    // A slot without a socket of this user fails before any connection is tried, so it costs no
    // waiting. A refusal moves on to the next slot.
    for (int n = 0; n < platform::kLiczbaSlotow; ++n) {
        const QString path = QString::fromStdString(base + platform::SlotFolderName(n) + "/" + kNazwaGniazda);
        if (WyslijPrzekazanie(path, payload) == kKodPrzyjety) return true;
    }
    return false;
}

bool PlikDoPrzekazaniaPoprawny(const QByteArray& name) {
    // The NUL test must come before stat(), which would stop at the first NUL and check a
    // different, shorter name.
    if (name.isEmpty() || name.front() != '/' || name.contains('\0')) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(name);
    if (utf8.hasError()) return false;
    struct stat st {};
    if (stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return MaRozszerzenieProgramu(name.toStdString());
}

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent) {}

// The server and its connections go first, while the counter they update still exists.
TSingleInstance::~TSingleInstance() { delete server_; }

bool TSingleInstance::Start(const QString& socketPath, QString* error) {
    // Starting again drops the old server together with its connections, which are its children;
    // their destruction brings open_ back down.
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxPolaczen);
    if (!server_->listen(socketPath)) {
        if (error) *error = server_->errorString();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    return true;
}

void TSingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Refused sockets are skipped before the count goes up and before the handler that lowers
        // it is connected, so open_ stays balanced.
        if (open_ >= kMaxPolaczen || !PeerIsUs(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        // Must hold the largest allowed frame whole, because Read waits until all of it is
        // buffered; it also caps what a sender can make this process store.
        socket->setReadBufferSize(kNaglowek + kMaxNazwaPrzekazania);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Counted down on destruction, not on disconnection, so that normal ends, timeouts and
        // deletion of the server all pass through here once.
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // A sender that stalls is dropped instead of holding a connection for ever.
        QTimer::singleShot(kCzasPrzekazaniaMs, socket, [socket] { socket->abort(); });
        // Data may have arrived before readyRead was connected, and no further signal need follow
        // for it.
        Read(socket);
    }
}

// Reads no more than the frame announces; the name is read only when its length is allowed.
void TSingleInstance::Read(QLocalSocket* socket) {
    if (socket->property("answered").toBool()) return;
    if (socket->bytesAvailable() < kNaglowek) return;
    char header[kNaglowek];
    // Peeking leaves the header in the buffer, so an incomplete frame can be examined afresh on
    // the next call. A length of 20 needs 28 bytes before anything is consumed.
    socket->peek(header, kNaglowek);
    const quint32 code = qFromLittleEndian<quint32>(header);
    const quint32 length = qFromLittleEndian<quint32>(header + 4);
    if (code != kKodPrzekazania || length == 0 || length > kMaxNazwaPrzekazania) {
        Answer(socket, kKodOdrzucony);
        return;
    }
    if (socket->bytesAvailable() < kNaglowek + static_cast<qint64>(length)) return;
    socket->skip(kNaglowek);
    const QByteArray name = socket->read(length);
    const bool ok = PlikDoPrzekazaniaPoprawny(name);
    if (ok && OnOtworzPlik) OnOtworzPlik(QString::fromUtf8(name));
    Answer(socket, ok ? kKodPrzyjety : kKodOdrzucony);
}

void TSingleInstance::Answer(QLocalSocket* socket, std::uint32_t code) {
    // Set first, so that further data on this socket is ignored and it gets a single reply.
    socket->setProperty("answered", true);
    char out[4];
    qToLittleEndian<quint32>(code, out);
    socket->write(out, 4);
    socket->flush();
    // Lets unsent bytes go out before closing; the disconnected signal then has the socket
    // deleted.
    socket->disconnectFromServer();
}

}  // namespace lurax
