/*
 * Makes a uniquely named folder under the system's temporary path; QTemporaryDir replaces the X's.
 * A failure is reported without stopping the test.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>

namespace hobong::test {

TempDir::TempDir() : dir_(QDir::tempPath() + QStringLiteral("/hobong-test-XXXXXX")) {
    if (!dir_.isValid()) {
        ADD_FAILURE() << "cannot create a temporary folder: " << dir_.errorString().toStdString();
    }
}

QString TempDir::file(const QString& name) const {
    return dir_.filePath(name);
}

}  // namespace hobong::test
