#include "PictureView.h"

#include <QPainter>

#include <cstring>

PictureView::PictureView(QSize designSize, QWidget* parent)
    : QWidget(parent)
{
    resize(designSize);
}

void PictureView::showImage(const veltrix::Image& image)
{
    picture_ = toQImage(image);
    resize(picture_.size());
    update();
}

QImage PictureView::toQImage(const veltrix::Image& image)
{
    if (image.isEmpty())
        return {};
    const bool gray24 = image.pixelFormat() == veltrix::PixelFormat::Bits24;
    QImage result(image.width(), image.height(), gray24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
    const auto rowBytes = static_cast<std::size_t>(image.rowBytes());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(result.scanLine(y), image.scanLine(y), rowBytes);
    return result;
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
