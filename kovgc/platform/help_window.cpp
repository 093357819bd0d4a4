/*
 * Finds the help file and shows it as Markdown in a modeless dialog that deletes itself on close.
 * findHelpFile tries the given install path first, then the share folder relative to the
 * executable. showHelp takes its result, so an empty path from a failed search makes it return
 * false without opening anything.
 */
#include "kovgc/platform/help_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "kovgc/session/session_driver.h"

namespace kov::gui {

QString findHelpFile(const std::string& installPath) {
    const QString candidates[] = {
        QString::fromStdString(installPath),
        QCoreApplication::applicationDirPath() + kInstalledHelpFolder + kHelpFileName,
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

bool showHelp(const QString& path, QWidget* owner) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    auto* window = new QDialog(owner);
    // Nothing keeps the pointer, so the window frees itself when closed. Each call opens a new
    // window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString(kHelpFileName) + " Help");
    auto* browser = new QTextBrowser(window);
    browser->setMarkdown(QString::fromUtf8(file.readAll()));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    window->resize(640, 560);
    window->show();
    return true;
}

}  // namespace kov::gui
