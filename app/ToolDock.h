#pragma once

#include <QDockWidget>

class DockTitleBar;

// A tool bar or tool window of the window's top dock. Docked it shows a
// grip at its left and keeps the size of its contents; floating it shows
// its caption and a close button. A floating tool window can be resized
// down to a 32 x 32 client area; a floating tool bar keeps its size.
// Floating docks are hidden while another application is active, like tool
// palettes, and come back with the application.
class ToolDock : public QDockWidget {
    Q_OBJECT
public:
    enum class Kind { Toolbar, ToolWindow };

    // clientSize is the design size of contents, the dock's client area.
    ToolDock(const QString& name, const QString& caption, Kind kind, QWidget* contents, QSize clientSize,
        QWidget* parent);

    Kind kind() const { return kind_; }
    DockTitleBar* titleBar() const { return titleBar_; }
    // The size of the dock in its row: the grip plus the design client area.
    QSize dockedSize() const;

    static constexpr int kSmallestClientSide = 32;
    // How long the application must stay inactive before floating docks
    // hide: focus passes through "no window" for a moment when it moves
    // between our own windows, for instance while a dock is dragged off.
    static constexpr int kInactiveDelayMs = 250;

    void followApplicationState(Qt::ApplicationState state);

private:
    void followFloating(bool floating);
    void hideWhileInactive();

    Kind kind_;
    QSize clientSize_;
    DockTitleBar* titleBar_;
    Qt::ApplicationState applicationState_ = Qt::ApplicationActive;
    bool hiddenWhileInactive_ = false;
};
