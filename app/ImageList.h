#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

// A list of equally sized images for item views to draw icons from.
class ImageList : public QObject {
    Q_OBJECT
public:
    ImageList(QSize imageSize, QObject* parent = nullptr);

    QSize imageSize() const { return imageSize_; }
    const QList<QPixmap>& images() const { return images_; }

private:
    QSize imageSize_;
    QList<QPixmap> images_;
};
