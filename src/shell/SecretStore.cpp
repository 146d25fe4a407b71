/*
 * Turns QtKeychain's asynchronous jobs into blocking calls that give up after a time limit.
 * Saving, reading and deleting first pass an availability probe, whose result the object keeps, so
 * later calls neither repeat it nor notice a change in the service. A module-wide pointer selects
 * the store in use; while it is null, a fallback that refuses everything answers instead.
 */
#include "shell/SecretStore.h"

#include "platform/CodePage.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <cstdlib>
#include <memory>

namespace lurax {

namespace {

constexpr const char* kUsluga = "lurax";

class TBrak final : public ISecretStore {
public:
    bool Dostepny() override { return false; }
    bool Zapisz(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> Czytaj(const std::string&) override { return std::nullopt; }
    bool Usun(const std::string&) override { return false; }
};

// Not owned: nothing here deletes it, so an installed store must outlive its use or be replaced
// with null first.
ISecretStore* g_store = nullptr;

// Runs a job and waits for it, bounded; the job deletes itself when it ends, also after
// the wait gave up on it.
struct TWynik {
    bool skonczone = false;
    // Starts as an error so that a job that never reported back cannot look like a success.
    QKeychain::Error blad = QKeychain::OtherError;
    QByteArray dane;
};

TWynik Wykonaj(QKeychain::Job* job) {
    // Shared with the handler, which may run after a timeout has ended this function; the guarded
    // pointer to the loop is null by then.
    auto wynik = std::make_shared<TWynik>();
    QEventLoop loop;
    QPointer<QEventLoop> petla(&loop);
    QObject::connect(job, &QKeychain::Job::finished, [wynik, petla](QKeychain::Job* j) {
        wynik->skonczone = true;
        wynik->blad = j->error();
        if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j)) wynik->dane = r->binaryData();
        if (petla) petla->quit();
    });
    QTimer::singleShot(TKeychainSecretStore::kSekretCzas, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // A job that ends inside start() has called quit() on a loop not yet running, which has no
    // effect, so exec() would wait out the whole limit. User input is held back, but other events
    // still run during the wait.
    if (!wynik->skonczone) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *wynik;
}

}  // namespace

bool TKeychainSecretStore::Dostepny() {
    if (stan_ >= 0) return stan_ == 1;
    // Without a session bus no secret service can answer; asking would only wait.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        stan_ = 0;
        return false;
    }
    // A read of a key that may be absent tells whether a service answers at all.
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kUsluga));
    job->setKey(QStringLiteral("probe"));
    const TWynik w = Wykonaj(job);
    // A missing entry still proves that a service answered. A timeout is stored as 0, like a
    // refusal.
    stan_ = w.skonczone && (w.blad == QKeychain::NoError || w.blad == QKeychain::EntryNotFound) ? 1 : 0;
    return stan_ == 1;
}

bool TKeychainSecretStore::Zapisz(const std::string& klucz, const std::string& sekret) {
    if (!Dostepny()) return false;
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kUsluga));
    job->setKey(QString::fromStdString(klucz));
    job->setBinaryData(QByteArray::fromStdString(sekret));
    const TWynik w = Wykonaj(job);
    return w.skonczone && w.blad == QKeychain::NoError;
}

std::optional<std::string> TKeychainSecretStore::Czytaj(const std::string& klucz) {
    if (!Dostepny()) return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kUsluga));
    job->setKey(QString::fromStdString(klucz));
    const TWynik w = Wykonaj(job);
    if (!w.skonczone || w.blad != QKeychain::NoError) return std::nullopt;
    return w.dane.toStdString();
}

bool TKeychainSecretStore::Usun(const std::string& klucz) {
    if (!Dostepny()) return false;
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kUsluga));
    job->setKey(QString::fromStdString(klucz));
    const TWynik w = Wykonaj(job);
    // Removing a key that is not there counts as success, so a repeated call also gives true.
    return w.skonczone && (w.blad == QKeychain::NoError || w.blad == QKeychain::EntryNotFound);
}

void SetSecretStore(ISecretStore* store) { g_store = store; }

ISecretStore& SecretStore() {
    static TBrak brak;
    return g_store ? *g_store : brak;
}

}  // namespace lurax
