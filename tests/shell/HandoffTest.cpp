/*
 * Sends file names over a local socket to a TSingleInstance receiver and checks both the returned
 * code and what the receiver passes on. The fixture starts a receiver on a socket in a temporary
 * folder and collects accepted names in a list. Offer sends from a second thread while this one
 * pumps events, because the receiver can only answer from the event loop.
 */
#include "shell/SingleInstance.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace lurax {
namespace {

// The receiver runs on this thread's event loop; each offer is sent from another thread,
// since the sender waits without one.
class Handoff : public ::testing::Test {
protected:
    void SetUp() override {
        socket = QString::fromStdString(dir / "handoff.sock");
        ASSERT_TRUE(receiver.Start(socket));
        receiver.OnOtworzPlik = [this](const QString& f) { received << f; };
    }

    std::uint32_t Offer(const QByteArray& payload, const QString& path = {}) {
        const QString target = path.isEmpty() ? socket : path;
        // The lambda captures by copy, so the sending thread has its own target and payload.
        auto answer = std::async(std::launch::async, [=] { return WyslijPrzekazanie(target, payload, 3000); });
        // The limit of 4000 ms lies above the sender's own 3000 ms, so a sender without an answer
        // gives up first and get() does not wait long.
        QDeadlineTimer deadline(4000);
        while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return answer.get();
    }

    test::TempDir dir;
    QString socket;
    TSingleInstance receiver;
    QStringList received;
};

TEST_F(Handoff, ExistingFileOfTheProgramIsTaken) {
    const std::string file = dir.Write("Kosztorys Ą.LUZ");
    EXPECT_EQ(Offer(QByteArray::fromStdString(file)), kKodPrzyjety);
    EXPECT_EQ(received, QStringList{QString::fromStdString(file)});
}

TEST_F(Handoff, BadOffersAreRefused) {
    const std::string notes = dir.Write("notatki.txt");
    const std::string folder = dir.Path() + "/folder.lur";
    std::filesystem::create_directory(folder);
    dir.Write("relative.lur");
    const QByteArray cases[] = {
        QByteArray::fromStdString(dir / "missing.lur"),                        // no such file
        QByteArray::fromStdString(notes),                                      // foreign extension
        QByteArray::fromStdString(folder),                                     // not a file
        QByteArray("relative.lur"),                                            // names only make sense whole
        QByteArray::fromStdString(dir / "a.lur") + QByteArray(1, '\0') + "x",  // hidden NUL
        QByteArray("/") + QByteArray(kMaxNazwaPrzekazania, 'a') + ".lur",      // oversized
        QByteArray(),
    };
    for (const auto& payload : cases) {
        SCOPED_TRACE(payload.left(60).toStdString());
        EXPECT_EQ(Offer(payload), kKodOdrzucony);
    }
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(Handoff, OnlyARealSocketIsSpokenTo) {
    const std::string link = dir / "link.sock";
    std::filesystem::create_symlink(socket.toStdString(), link);
    const std::string file = dir.Write("a.lur");
    // The link leads to the listening socket, so a sender that followed it would have the valid
    // file accepted. The result 0 and the empty list show that nothing was delivered.
    EXPECT_EQ(Offer(QByteArray::fromStdString(file), QString::fromStdString(link)), 0u);
    EXPECT_TRUE(received.isEmpty());
}

}  // namespace
}  // namespace lurax
