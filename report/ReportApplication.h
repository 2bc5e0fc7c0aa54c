#pragma once

#include <memory>

class QApplication;

namespace veltrix {

// Qt Charts draws through widgets, which need a QApplication. This one is
// made when none runs, for the time a report is drawn, and on Qt's offscreen
// platform unless QT_QPA_PLATFORM names another: a report never shows a
// window, so it needs no display, also where one is set.
class ReportApplication {
public:
    ReportApplication();
    ~ReportApplication();
    ReportApplication(const ReportApplication&) = delete;
    ReportApplication& operator=(const ReportApplication&) = delete;

private:
    std::unique_ptr<QApplication> application_;
};

} // namespace veltrix
