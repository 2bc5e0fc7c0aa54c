#include "ExceptionDisplay.h"
#include "MainFormSource.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veltrix"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(ExceptionDisplay::kTitle));

    ExceptionDisplay::run([] {
        QApplication::setFont(TMainForm::windowFont());
        TMainForm form;
        MainForm = &form;
        form.show();
        QApplication::exec();
        MainForm = nullptr;
    });
    MainForm = nullptr;
    return 0;
}
