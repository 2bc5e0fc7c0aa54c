#pragma once

#include <QString>
#include <QValidator>

// Whether a number field accepts text as it stands after an edit. Leading
// blanks are ignored and letters compared in lower case; the empty text is
// accepted; "$" goes on with hexadecimal digits, "%" with binary and "&"
// with octal ones; anything else is a decimal number with an optional sign,
// "." as the decimal separator and an optional exponent. Text that is still
// being typed counts ("-", "1.", "1e", "$"), since every number is typed
// through it. The value must lie within +-1.7e308.
bool isNumIOText(const QString& text);

// Validator of a number field: an edit whose text isNumIOText refuses is
// undone before anyone sees it, the last accepted text coming back with the
// caret one place left of where the edit left it.
class NumIOValidator : public QValidator {
    Q_OBJECT
public:
    explicit NumIOValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    mutable QString lastAccepted_;
};
