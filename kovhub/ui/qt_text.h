// The core's texts are UTF-8 bytes; Qt's are QStrings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kov::hub {

inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string coreText(const QString& text) { return text.toStdString(); }

}  // namespace kov::hub
