#pragma once

#include "WorkingState.h"

#include <QMainWindow>

// The main window; its layout arrives with its own change.
class TMainForm : public QMainWindow, public veltrix::WorkingState {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};

extern TMainForm* MainForm;
