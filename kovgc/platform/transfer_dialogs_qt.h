// The file-transfer dialogs: "Select file to upload" (open a file),
// "File to download" (one text field of up to 100 characters) and
// "Select download directory" (a save-file dialog whose folder counts).
// Made here and run by the terminal window; the screenshot program shows
// them without running them.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;

namespace kov::gui {

class DownloadNameDialog final : public QDialog {
public:
    explicit DownloadNameDialog(QWidget* parent);
    std::string name() const;
    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
};

std::unique_ptr<QFileDialog> makeUploadDialog(QWidget* parent, const std::string& folder);
std::unique_ptr<QFileDialog> makeFolderDialog(QWidget* parent);

// Runs a dialog made above; the chosen path, or none for Cancel.
std::optional<std::string> runFileDialog(QFileDialog& dialog);

}  // namespace kov::gui
