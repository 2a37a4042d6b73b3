// A file's bytes, read or written whole; a file that cannot be read or
// written fails the test.
#pragma once

#include <QByteArray>
#include <QString>

namespace hobong::test {

QByteArray read_bytes(const QString& path);
void write_bytes(const QString& path, const QByteArray& bytes);

}  // namespace hobong::test
