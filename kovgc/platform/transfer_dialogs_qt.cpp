/*
 * Builds the file-transfer dialogs and runs them. The two factory functions return owned
 * QFileDialogs that are set up but not yet shown, so a caller can run one with runFileDialog,
 * which blocks until the user closes it and turns the outcome into a path or nothing.
 * DownloadNameDialog is a plain dialog around one line edit; name() gives its text as it stands,
 * so it is read once the dialog has been accepted.
 */
#include "kovgc/platform/transfer_dialogs_qt.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "kovgc/session/file_transfer.h"
#include "kovgc/session/window_seam.h"

namespace kov::gui {

DownloadNameDialog::DownloadNameDialog(QWidget* parent) : QDialog(parent), field_(new QLineEdit(this)) {
    setWindowTitle(kDownloadDialogTitle);
    // The field refuses typing past kDownloadNameLimit characters, so the name never needs cutting
    // afterwards.
    field_->setMaxLength(static_cast<int>(kDownloadNameLimit));
    // About 50 average characters wide in the field's own font, whatever that font's size.
    field_->setMinimumWidth(field_->fontMetrics().averageCharWidth() * 50);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(buttons);
}

std::string DownloadNameDialog::name() const { return field_->text().toStdString(); }

std::unique_ptr<QFileDialog> makeUploadDialog(QWidget* parent, const std::string& folder) {
    auto dialog = std::make_unique<QFileDialog>(parent, kUploadDialogTitle,
                                                folder.empty() ? QDir::currentPath() : QString::fromStdString(folder),
                                                kUploadFilter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog rather than the platform's, so the options set here behave alike everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

std::unique_ptr<QFileDialog> makeFolderDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, kFolderDialogTitle, QDir::currentPath(), kFolderFilter);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Whatever name is typed, only its folder is kept: no question about replacing.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

std::optional<std::string> runFileDialog(QFileDialog& dialog) {
    // Cancel, or an accept that left nothing selected, gives nothing; otherwise only the first
    // selected path is taken.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace kov::gui
