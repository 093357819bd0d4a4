#include "kovhub/log/qt_settings_store.h"

#include <QSettings>
#include <QString>
#include <optional>
#include <string>

namespace kov::hub {

namespace {

constexpr char kOrganisation[] = "Pellmor, Inc.";
constexpr char kApplication[] = "Kov-Net";

// Looks in one scope only: QSettings would otherwise also consult the
// organisation-wide entries, which belong to no product.
std::optional<std::string> readInScope(QSettings::Scope scope, const QString& key) {
    QSettings settings(QSettings::NativeFormat, scope, kOrganisation, kApplication);
    settings.setFallbacksEnabled(false);
    QVariant value = settings.value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

}  // namespace

std::string QtSettingsStore::readString(std::string_view name) const {
    const QString key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (auto value = readInScope(QSettings::UserScope, key)) return *value;
    return readInScope(QSettings::SystemScope, key).value_or(std::string());
}

}  // namespace kov::hub
