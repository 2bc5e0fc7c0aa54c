#include "DockTitleBar.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kGripWidth = 9;
constexpr int kCaptionHeight = 16;

} // namespace

DockTitleBar::DockTitleBar(QDockWidget* dock)
    : QWidget(dock), dock_(dock), caption_(new QLabel(this)), closeButton_(new QToolButton(this))
{
    setObjectName(dock->objectName() + QStringLiteral("_TitleBar"));
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setText(dock->windowTitle());
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_->setForegroundRole(QPalette::HighlightedText);
    connect(dock, &QDockWidget::windowTitleChanged, caption_, &QLabel::setText);

    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setAutoRaise(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton_->setIconSize(QSize(10, 10));
    closeButton_->setFixedSize(kCaptionHeight - 2, kCaptionHeight - 2);
    closeButton_->setToolTip(tr("Close"));
    connect(closeButton_, &QToolButton::clicked, dock, &QDockWidget::close);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(caption_, 1);
    layout->addWidget(closeButton_);
    setFloatingLook(false);
}

void DockTitleBar::setFloatingLook(bool floating)
{
    floating_ = floating;
    caption_->setVisible(floating);
    closeButton_->setVisible(floating);
    updateGeometry();
    update();
}

QSize DockTitleBar::sizeHint() const
{
    if (!floating_)
        return {kGripWidth, kGripWidth};
    const int width = caption_->sizeHint().width() + closeButton_->width() + 8;
    return {width, kCaptionHeight};
}

void DockTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (floating_) {
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
        return;
    }
    // Two raised bars, the grip to drag the dock by.
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    for (int x : {2, 5}) {
        const QRect bar(x, 2, 3, height() - 4);
        painter.setPen(light);
        painter.drawLine(bar.topLeft(), bar.bottomLeft());
        painter.drawLine(bar.topLeft(), bar.topRight() - QPoint(1, 0));
        painter.setPen(dark);
        painter.drawLine(bar.topRight(), bar.bottomRight());
        painter.drawLine(bar.bottomLeft() + QPoint(1, 0), bar.bottomRight());
    }
}
