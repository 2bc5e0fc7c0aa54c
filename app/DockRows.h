#pragma once

#include <QList>
#include <QObject>

class QMainWindow;
class ToolDock;

// The dock along the top of the window: tool bars and tool windows in rows,
// each row left to right. Rows are stacked in the top dock area and the
// docks of a row placed side by side in it. A dock that comes back from
// floating gets its design size again.
class DockRows : public QObject {
    Q_OBJECT
public:
    explicit DockRows(QMainWindow* window);

    // Adds a row below the existing ones.
    void addRow(const QList<ToolDock*>& docks);
    const QList<QList<ToolDock*>>& rows() const { return rows_; }

private:
    void fitDocked(ToolDock* dock);

    QMainWindow* window_;
    QList<QList<ToolDock*>> rows_;
};
