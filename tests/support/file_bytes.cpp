/*
 * Reads or writes a whole file through QFile. Failures are reported without stopping the test:
 * after a failed read the caller goes on with empty bytes.
 */
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace hobong::test {

QByteArray read_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

}  // namespace hobong::test
