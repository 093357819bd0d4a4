// "Help": the program's help file shown in a window of its own. The file is
// looked for in the install directory first, then among the installed files
// beside the program (share/kov/kovgc/).
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace kov::gui {

inline constexpr const char* kInstalledHelpFolder = "/../share/kov/kovgc/";

// The first of the candidate paths that exists, or an empty text.
QString findHelpFile(const std::string& installPath);

// Shows the file (Markdown) in a modeless window; false when it cannot be read.
bool showHelp(const QString& path, QWidget* owner);

}  // namespace kov::gui
