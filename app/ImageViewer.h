#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// A window of its own that shows one picture, zoomed by steps (Zoom In,
// Zoom Out, 1:1, Fit, Ctrl and the mouse wheel) and scrolled. Pictures of
// few pixels, such as a halftoned tile, are enlarged without smoothing so
// every pixel stays a sharp square.
class ImageViewer : public QDialog {
    Q_OBJECT
public:
    // save, when given, adds a "Save…" button that calls it.
    ImageViewer(const QString& title, QImage picture, std::function<void()> save, QWidget* parent);

    const QImage& picture() const { return picture_; }
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void fitToWindow();

protected:
    // The first showing fits the picture to the window's real size.
    void showEvent(QShowEvent* event) override;
    // Ctrl and the wheel zoom over the picture instead of scrolling it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
    double zoom_ = 1.0;
    bool fitted_ = false;
    QScrollArea* scroll_;
    QLabel* view_;
    QLabel* zoomLabel_;
};
