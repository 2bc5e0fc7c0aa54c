// Loaded into the real program with LD_PRELOAD: as soon as its event loop
// runs, closes the main window the way a user's click on the close box
// does, and says which window it closed on standard error.
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

void closeMainWindowOnceRunning()
{
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<QMainWindow*>(widget);
            if (window && window->isVisible()) {
                std::fprintf(stderr, "closing '%s'\n", window->windowTitle().toUtf8().constData());
                window->close();
            }
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(closeMainWindowOnceRunning)
