#pragma once

#include <QWidget>

class QDockWidget;
class QLabel;
class QToolButton;

// Title bar of a tool dock: a narrow grip at the left while the dock sits
// in its row, a caption with a close button while it floats. Mouse presses
// pass through to the dock widget, which drags, floats and re-docks it.
class DockTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit DockTitleBar(QDockWidget* dock);

    void setFloatingLook(bool floating);
    bool isFloatingLook() const { return floating_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDockWidget* dock_;
    QLabel* caption_;
    QToolButton* closeButton_;
    bool floating_ = false;
};
