// The one error of the workbook code, shared by the template writer and the
// reader of filled workbooks: a Korean message for the clerk and the
// technical cause for the report.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <utility>

namespace hobong {

// A workbook that could not be read or written. what() and message() are the
// Korean description for the clerk; detail() the technical cause, for
// standard error.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message, std::string detail = {})
        : std::runtime_error(message.toStdString()), detail_(std::move(detail)) {}
    QString message() const { return QString::fromUtf8(what()); }
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// A filled workbook could not be read: what the reader throws.
class ReadError : public WorkbookError {
public:
    using WorkbookError::WorkbookError;
};

}  // namespace hobong
