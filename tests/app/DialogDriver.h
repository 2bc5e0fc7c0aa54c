#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Plays the user's part in the modal dialogs a command opens: it answers
// file dialogs from a queue (types a path and accepts, or cancels) and
// dismisses message boxes with OK, keeping what each box showed.
class DialogDriver : public QObject {
    Q_OBJECT
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        bool onlyOk = false;
    };

    DialogDriver();

    void typePath(const QString& path) { answers_.append(path); }
    void cancel() { answers_.append(QString()); }

    const QList<Box>& boxes() const { return boxes_; }
    QStringList messages() const;
    int fileDialogsSeen() const { return fileDialogsSeen_; }
    // File dialogs that came without an answer queued (they were cancelled).
    int unexpectedFileDialogs() const { return unexpected_; }

private:
    void poll();

    QTimer timer_;
    QStringList answers_;
    QList<Box> boxes_;
    int fileDialogsSeen_ = 0;
    int unexpected_ = 0;
};
