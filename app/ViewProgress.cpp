#include "ViewProgress.h"

#include "PictureView.h"

ViewProgress::ViewProgress(PictureView& frameView, PictureView& screenView)
    : frameView_(frameView)
    , screenView_(screenView)
{
}

void ViewProgress::frameRebuilt(const veltrix::Image& frame)
{
    frameView_.showImage(frame);
    frameView_.repaint();
}

void ViewProgress::patternChanged(const veltrix::Image& pattern, const veltrix::IterationProgress&)
{
    screenView_.showImage(pattern);
    screenView_.repaint();
}

void ViewProgress::screenFinished(const veltrix::Image& screen)
{
    screenView_.showImage(screen);
    screenView_.repaint();
}
