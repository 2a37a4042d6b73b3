#include "tests/support/file_tree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

#include "tests/support/file_bytes.h"

namespace hobong::test {

namespace {

std::string shown_bytes(const QByteArray& bytes) {
    if (bytes.size() <= 64) {
        return bytes.toStdString();
    }
    return std::to_string(bytes.size()) + " bytes, SHA-1 " +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString();
}

}  // namespace

std::map<QString, std::string> file_tree(const QString& root) {
    std::map<QString, std::string> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries[QDir(root).relativeFilePath(path)] =
            it.fileInfo().isDir() ? std::string("(folder)") : shown_bytes(read_bytes(path));
    }
    return entries;
}

}  // namespace hobong::test
