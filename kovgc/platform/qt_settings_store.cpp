#include "kovgc/platform/qt_settings_store.h"

#include <QSettings>
#include <QString>

#include "kovgc/session/app_settings.h"

namespace kov::gui {

namespace {

QString keyOf(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// One scope only: QSettings would otherwise also consult the
// organisation-wide entries, which belong to no product.
std::optional<std::string> readInScope(QSettings::Scope scope, const QString& key) {
    QSettings settings(QSettings::NativeFormat, scope, settings::kOrganisation, settings::kProductKey);
    settings.setFallbacksEnabled(false);
    const QVariant value = settings.value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

}  // namespace

std::optional<std::string> QtSettingsStore::get(std::string_view name) const {
    const QString key = keyOf(name);
    if (auto value = readInScope(QSettings::UserScope, key)) return value;
    return readInScope(QSettings::SystemScope, key);
}

void QtSettingsStore::set(std::string_view name, std::string_view value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, settings::kOrganisation, settings::kProductKey);
    settings.setValue(keyOf(name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    // A settings write never stops the program; failures are not reported.
    settings.sync();
}

}  // namespace kov::gui
