#pragma once

#include "Image.h"

#include <QImage>
#include <QWidget>

// A picture view: shows a snapshot of a working image, taken when the image
// is handed over, and takes the size of the picture. Later changes of the
// working image reach the view only when it is handed over again.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QSize designSize, QWidget* parent = nullptr);

    void showImage(const veltrix::Image& image);
    const QImage& picture() const { return picture_; }

    // A deep copy of a 24-bit image (or of a 32-bit one's bytes as RGB32).
    static QImage toQImage(const veltrix::Image& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
