/*
 * Shows a modeless window holding one label and a Cancel button while a connect attempt runs.
 * showFor gives the title and the label the same text and brings the window forward. closeQuietly
 * only hides it, while reject (Cancel, Escape or closing the window) hides it and then runs the
 * cancel callback.
 */
#include "kovgc/platform/connecting_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kov::gui {

ConnectingWindow::ConnectingWindow(QWidget* owner, std::function<void()> cancel)
    : QDialog(owner), cancel_(std::move(cancel)), text_(new QLabel(this)) {
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    text_->setMinimumWidth(260);
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConnectingWindow::reject);
}

void ConnectingWindow::showFor(std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    setWindowTitle(shown);
    text_->setText(shown);
    show();
    raise();
}

void ConnectingWindow::closeQuietly() { hide(); }

// Every route by which the user dismisses the window runs the callback, so the attempt is
// cancelled. The program's own closing goes through closeQuietly instead, which never runs it.
void ConnectingWindow::reject() {
    hide();
    if (cancel_) cancel_();
}

}  // namespace kov::gui
