#include "MainFormSource.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("veltrix"));
    createImages();
    MatrixSize = 8;
}
