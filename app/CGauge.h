#pragma once

#include <QWidget>

// A horizontal gauge from 0 to 100: a black bar on white in a single-line
// border, with the value written as "N%" in its centre.
class CGauge : public QWidget {
    Q_OBJECT
public:
    explicit CGauge(QWidget* parent = nullptr);

    int progress() const { return progress_; }
    // Clamps value to 0..100; repaints at once when the shown value changes.
    void setProgress(int value);

    QSize sizeHint() const override { return { 100, 32 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int progress_ = 0;
};
