#include "app/paths.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace hobong {

namespace {

// Where the packaged build's resources live (see hobong_embed_seed).
const QString RESOURCE_DIR = QStringLiteral(":/hobong");

}  // namespace

#if defined(_WIN32)
QString executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (size == 0) {
            throw std::runtime_error("GetModuleFileNameW failed");
        }
        if (size < buffer.size()) {
            return QString::fromWCharArray(buffer.data(), size);
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
}
#else
QString executable_path() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) {
            throw std::runtime_error("cannot read /proc/self/exe");
        }
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            return QFile::decodeName(buffer.c_str());
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
}
#endif

QString executable_dir() {
    return QFileInfo(executable_path()).absolutePath();
}

std::string library_path(const QString& path) {
#if defined(_WIN32)
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// A run is packaged when the program carries the seed store as a resource,
// not when a compile-time switch says so: one build tree can then hold both
// the development program and the packaged one, and each finds its own files.
bool is_packaged_run() {
    return QFileInfo(RESOURCE_DIR).isDir();
}

QString app_base_dir() {
    return is_packaged_run() ? executable_dir() : QStringLiteral(HOBONG_SOURCE_DIR);
}

std::optional<QString> app_resource_dir() {
    if (!is_packaged_run()) {
        return std::nullopt;
    }
    return RESOURCE_DIR;
}

}  // namespace hobong
