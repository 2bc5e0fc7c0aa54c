#pragma once

#include <QLineEdit>

// A number field: a line edit that only ever holds the empty text or text
// that reads as a number (see NumIOValidator). The text stays exactly as
// typed; readers convert it themselves.
class NumIO : public QLineEdit {
    Q_OBJECT
public:
    explicit NumIO(const QString& text, QWidget* parent = nullptr);
};
