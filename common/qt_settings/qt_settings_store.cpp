#include "common/qt_settings/qt_settings_store.h"

#include <QSettings>
#include <QString>

namespace kov {

namespace {

QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One scope only: QSettings would otherwise also consult the
// organisation-wide entries, which belong to no product.
std::optional<std::string> readInScope(QSettings::Scope scope, const std::string& application, const QString& key) {
    QSettings settings(QSettings::NativeFormat, scope, kSettingsOrganisation, qtText(application));
    settings.setFallbacksEnabled(false);
    const QVariant value = settings.value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

}  // namespace

std::optional<std::string> QtSettingsStore::get(std::string_view name) const {
    const QString key = qtText(name);
    if (auto value = readInScope(QSettings::UserScope, application_, key)) return value;
    return readInScope(QSettings::SystemScope, application_, key);
}

void QtSettingsStore::set(std::string_view name, std::string_view value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation, qtText(application_));
    settings.setValue(qtText(name), qtText(value));
    // A settings write never stops the program; failures are not reported.
    settings.sync();
}

}  // namespace kov
