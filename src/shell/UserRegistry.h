// The per-user registry of the program: small values kept under key paths such as
// "Software/LuraxNET/wndpos", in an INI file at $XDG_CONFIG_HOME/lurax/registry.ini
// (else ~/.config/lurax/registry.ini), readable by the user only. No secret is ever kept
// here: passwords belong to the desktop's secret store. Texts are cp1250 in the program and
// UTF-8 in the file. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QSettings;

namespace lurax {

// The folder of the user's configuration files: $XDG_CONFIG_HOME/lurax/ (else
// ~/.config/lurax/), created with mode 0700.
std::string KatalogKonfiguracji();

class TUserRegistry {
public:
    // `file` empty: the user's registry file.
    explicit TUserRegistry(const std::string& file = {});
    ~TUserRegistry();

    // Opens a key (backslashes or slashes between its parts); false when it does not exist
    // and `create` is off.
    bool OpenKey(const std::string& path, bool create);
    void CloseKey();
    bool KeyExists(const std::string& path) const;
    bool DeleteKey(const std::string& path);

    bool ValueExists(const std::string& name) const;
    // Removes one value of the open key; false when it was not there.
    bool DeleteValue(const std::string& name);
    std::string ReadString(const std::string& name) const;  // empty when absent
    // Raises ERegistryException when the value is absent or no number.
    std::int32_t ReadInteger(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, std::int32_t value);
    // Writes the file now (it is also written when the registry object goes away).
    void Flush();

private:
    std::unique_ptr<QSettings> settings_;
    std::string key_;
    bool open_ = false;
};

}  // namespace lurax
