#pragma once

#include <QFileDialog>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;

// The picture file dialog of Open Image and Save Screen: Qt's own dialog
// with the five picture filters, a preview beside the file list, no default
// extension and no question before a file is replaced. It remembers the
// last confirmed path and filter and starts from them on its next run.
class PictureDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureDialog(AcceptMode mode, QWidget* parent = nullptr);

    // The five filter entries, each a description with its patterns in
    // parentheses, separated by ";".
    static const QStringList& filters();
    // The patterns of a filter entry: "a (*.x;*.y)" gives {"*.x", "*.y"}.
    static QStringList patternsOf(const QString& filter);

    // Runs the dialog modally; true when the user confirmed a file.
    bool run();
    // The path confirmed last, exactly as the dialog gave it.
    QString fileName() const { return confirmedPath_; }

private:
    void useFilter(int index);
    void showPreview(const QString& path);
    void closeLeftoverPopups();

    QComboBox* filterBox_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QLabel* preview_ = nullptr;
    QString typedName_;
    QString confirmedPath_;
    int confirmedFilter_ = 0;
};
