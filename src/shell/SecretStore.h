// Remembered passwords live only in the desktop's secret store, never in the user registry
// or a settings file. `ISecretStore` is what the login and proxy dialogs use; the program
// installs the store of the desktop (QtKeychain), tests a fake. Without a secret service
// answering (no D-Bus session, or none offering secrets) the store says it is unavailable
// and nothing is written anywhere else: only the login name is then remembered.
// Main (GUI) thread only.
#pragma once

#include <optional>
#include <string>

namespace lurax {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // False when no secret service can keep secrets now.
    virtual bool Dostepny() = 0;
    // Texts are cp1250 bytes. False when the secret could not be kept or removed.
    virtual bool Zapisz(const std::string& klucz, const std::string& sekret) = 0;
    // nullopt when the store holds nothing under the key (or cannot be asked).
    virtual std::optional<std::string> Czytaj(const std::string& klucz) = 0;
    virtual bool Usun(const std::string& klucz) = 0;
};

// The desktop's secret store through QtKeychain, under the service name "lurax". Each call
// waits for its job at most `kSekretCzas` ms (events keep being processed).
class TKeychainSecretStore final : public ISecretStore {
public:
    static constexpr int kSekretCzas = 5000;
    bool Dostepny() override;
    bool Zapisz(const std::string& klucz, const std::string& sekret) override;
    std::optional<std::string> Czytaj(const std::string& klucz) override;
    bool Usun(const std::string& klucz) override;

private:
    int stan_ = -1;  // -1 not yet probed, 0 unavailable, 1 available
};

// The installed store; without one installed, a store that is never available.
void SetSecretStore(ISecretStore* store);
ISecretStore& SecretStore();

// The keys of the two remembered passwords.
inline constexpr const char* kSekretLogowania = "login";
inline constexpr const char* kSekretProxy = "proxy";

}  // namespace lurax
