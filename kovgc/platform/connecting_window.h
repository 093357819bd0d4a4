// The modeless "Connecting to %s" window shown while a connect attempt runs;
// its Cancel (or closing it) cancels the attempt.
#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

class QLabel;

namespace kov::gui {

class ConnectingWindow final : public QDialog {
public:
    ConnectingWindow(QWidget* owner, std::function<void()> cancel);

    // Title and text are both the connecting text.
    void showFor(std::string_view text);
    // Closed on the program's request: no cancel.
    void closeQuietly();

protected:
    void reject() override;

private:
    std::function<void()> cancel_;
    QLabel* text_;
};

}  // namespace kov::gui
