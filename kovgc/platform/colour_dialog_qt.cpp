/*
 * Builds a modal dialog over an AttributeDesign model with one column per design colour: a
 * caption, a button painted in that colour, and three read-only spin controls for its components.
 * Each button click or spin arrow goes to the model. refresh then reads every colour and the count
 * line back from it, so the widgets only mirror the model and keep no state of their own.
 * runAttributeDesign shows the dialog and returns when it closes.
 */
#include "kovgc/platform/colour_dialog_qt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <functional>

namespace kov::gui {

namespace {

// A spin control whose arrows are clicks for the model: each step moves the
// component by the model's 10, the shown value follows the model. Typing in
// it does nothing.
class ComponentSpin final : public QSpinBox {
public:
    ComponentSpin(QWidget* parent, std::function<void(int steps)> clicked)
        : QSpinBox(parent), clicked_(std::move(clicked)) {
        setRange(0, 255);
        // Read-only means typed text never changes anything; only stepBy reaches the model.
        lineEdit()->setReadOnly(true);
    }
    // Overriding stepBy replaces QSpinBox's own value change, so each arrow becomes a model click.
    // steps is negative for down and may be larger than one.
    void stepBy(int steps) override { clicked_(steps); }

protected:
    // Pads to three characters so values such as 5 and 255 take the same width.
    QString textFromValue(int value) const override { return QString::asprintf("%3d", value); }

private:
    std::function<void(int)> clicked_;
};

class DesignWindow final : public QDialog {
public:
    DesignWindow(gc::AttributeDesign& design, QWidget* owner) : QDialog(owner), design_(design) {
        setWindowTitle(gc::kAttributeDesignTitle);
        auto* grid = new QGridLayout;
        for (int button = 0; button < gc::kDesignColours; ++button) {
            const gc::DesignButton& labels = gc::kDesignButtons[static_cast<std::size_t>(button)];
            auto* caption = new QLabel(labels.caption, this);
            caption->setAlignment(Qt::AlignCenter);
            grid->addWidget(caption, 0, button);
            buttons_[button] = new QPushButton(labels.label, this);
            // Capturing button by value ties each lambda to its own column.
            connect(buttons_[button], &QPushButton::clicked, this, [this, button] {
                design_.choose(button);
                refresh();
            });
            grid->addWidget(buttons_[button], 1, button);
            for (int component = 0; component < 3; ++component) {
                auto* spin = new ComponentSpin(this, [this, button, component](int steps) {
                    const auto direction = steps > 0 ? gc::SpinDirection::Up : gc::SpinDirection::Down;
                    // The model spins once per step, so a stepBy of -3 makes three Down spins.
                    // Choosing the button afterwards makes the spun colour the current one.
                    for (int i = 0; i < std::abs(steps); ++i) design_.spin(button, component, direction);
                    design_.choose(button);
                    refresh();
                });
                spins_[button][component] = spin;
                grid->addWidget(spin, 2 + component, button);
            }
        }
        count_ = new QLabel(this);
        auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
        // The Close button emits rejected; routing it to accept ends exec normally.
        connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addWidget(count_);
        layout->addWidget(close);
        refresh();
    }

private:
    void refresh() {
        for (int button = 0; button < gc::kDesignColours; ++button) {
            const gc::Rgb colour = design_.colour(button);
            const int red = gc::componentOf(colour, 0);
            const int green = gc::componentOf(colour, 1);
            const int blue = gc::componentOf(colour, 2);
            // A colour is light when its components sum to more than 384. For (200, 200, 200) the
            // sum is 600, so the label text is black.
            const bool light = red + green + blue > 3 * 128;
            buttons_[button]->setStyleSheet(QString("background-color: rgb(%1,%2,%3); color: %4;")
                                                .arg(red)
                                                .arg(green)
                                                .arg(blue)
                                                .arg(light ? "black" : "white"));
            for (int component = 0; component < 3; ++component) {
                // Blocks valueChanged while the shown value is set from the model.
                QSignalBlocker quiet(spins_[button][component]);
                spins_[button][component]->setValue(gc::componentOf(colour, component));
            }
        }
        count_->setText(QString::fromStdString(design_.countLine()));
    }

    gc::AttributeDesign& design_;
    std::array<QPushButton*, gc::kDesignColours> buttons_{};
    std::array<std::array<ComponentSpin*, 3>, gc::kDesignColours> spins_{};
    QLabel* count_;
};

}  // namespace

void runAttributeDesign(gc::AttributeDesign& design, QWidget* owner) {
    // The dialog lives on the stack and holds a reference to design, which must outlive exec. exec
    // blocks until the dialog closes.
    DesignWindow window(design, owner);
    window.exec();
}

}  // namespace kov::gui
