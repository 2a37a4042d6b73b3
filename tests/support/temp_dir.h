// A fresh temporary folder for one test, removed with it.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace hobong::test {

class TempDir {
public:
    TempDir();
    // The full path of a file name inside the folder.
    QString file(const QString& name) const;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace hobong::test
