/*
 * Keeps small named values under slash-separated key paths in one QSettings INI file. OpenKey
 * remembers a normalised path in key_, and the value methods work beneath it, so a key must be
 * opened before values are read or written. With no key open, writes do nothing, ReadString gives
 * an empty text and ReadInteger throws. The destructor and Flush both write the file and then
 * narrow its mode.
 */
#include "shell/UserRegistry.h"

#include "core/Exceptions.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"
#include "ui/vcl/VclText.h"

#include <QSettings>
#include <QString>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace lurax {

namespace {

LURAX_EXCEPTION(ERegistryException, Exception);

// "Software\LuraxNET\wndpos" and "Software/LuraxNET/wndpos/" name the same key.
std::string KluczRejestru(std::string path) {
    // "\Software\LuraxNET\" becomes "Software/LuraxNET": QSettings takes the slash as its group
    // separator.
    for (char& c : path)
        if (c == '\\') c = '/';
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

}  // namespace

std::string KatalogKonfiguracji() { return platform::XdgProgramFolder(platform::XdgKind::Config); }

// The file name is appended directly, so KatalogKonfiguracji must end in a slash.
TUserRegistry::TUserRegistry(const std::string& file)
    : settings_(std::make_unique<QSettings>(
          QString::fromStdString(file.empty() ? KatalogKonfiguracji() + "registry.ini" : file), QSettings::IniFormat)) {
}

TUserRegistry::~TUserRegistry() { Flush(); }

bool TUserRegistry::KeyExists(const std::string& path) const {
    const QString key = ToQ(KluczRejestru(path));
    // Each beginGroup needs its endGroup, or later full paths would resolve beneath this group.
    settings_->beginGroup(key);
    const bool any = !settings_->allKeys().isEmpty();
    settings_->endGroup();
    return any || settings_->contains(key + "/.key");
}

bool TUserRegistry::OpenKey(const std::string& path, bool create) {
    const std::string key = KluczRejestru(path);
    if (!KeyExists(key)) {
        if (!create) return false;
        // QSettings has no empty groups, so the ".key" marker makes a new key last.
        settings_->setValue(ToQ(key) + "/.key", 1);  // an empty key exists too
    }
    key_ = key;
    open_ = true;
    return true;
}

void TUserRegistry::CloseKey() {
    open_ = false;
    key_.clear();
}

bool TUserRegistry::DeleteKey(const std::string& path) {
    const std::string key = KluczRejestru(path);
    if (!KeyExists(key)) return false;
    settings_->remove(ToQ(key));
    // Without this, later writes would recreate the deleted key.
    if (open_ && key_ == key) CloseKey();
    return true;
}

bool TUserRegistry::ValueExists(const std::string& name) const {
    return open_ && settings_->contains(ToQ(key_ + "/" + name));
}

bool TUserRegistry::DeleteValue(const std::string& name) {
    if (!ValueExists(name)) return false;
    settings_->remove(ToQ(key_ + "/" + name));
    return true;
}

std::string TUserRegistry::ReadString(const std::string& name) const {
    if (!open_) return {};
    return FromQ(settings_->value(ToQ(key_ + "/" + name)).toString());
}

std::int32_t TUserRegistry::ReadInteger(const std::string& name) const {
    bool ok = false;
    const int v = open_ ? settings_->value(ToQ(key_ + "/" + name)).toString().toInt(&ok) : 0;
    // An absent value reads as empty text, which toInt rejects, so it ends here like a non-number.
    if (!ok) throw ERegistryException("Invalid data type for '" + name + "'");
    return v;
}

void TUserRegistry::WriteString(const std::string& name, const std::string& value) {
    if (open_) settings_->setValue(ToQ(key_ + "/" + name), ToQ(value));
}

void TUserRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    if (open_) settings_->setValue(ToQ(key_ + "/" + name), value);
}

void TUserRegistry::Flush() {
    settings_->sync();
    // The mode is set after sync because sync may create the file.
    const std::string file = settings_->fileName().toStdString();
    ::chmod(file.c_str(), 0600);
}

}  // namespace lurax
