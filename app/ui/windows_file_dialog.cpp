#include "app/ui/windows_file_dialog.h"

// windows.h comes before the shell's interfaces, which need its types.
#include <windows.h>

#include <shobjidl.h>

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <memory>
#include <stdexcept>
#include <string>

namespace hobong {

namespace {

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

void check(HRESULT result, const char* call) {
    if (FAILED(result)) {
        throw std::runtime_error(std::string(call) + " failed with HRESULT " +
                                 std::to_string(static_cast<unsigned long>(result)));
    }
}

// COM for the dialog's time. Qt's Windows platform has set it up for the
// thread already; under another platform (offscreen) the dialog does.
class ComScope {
public:
    ComScope()
        : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }

private:
    HRESULT result_;
};

template <class Interface>
ComPtr<Interface> create_dialog(const CLSID& kind) {
    Interface* dialog = nullptr;
    check(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)),
          "CoCreateInstance");
    return ComPtr<Interface>(dialog);
}

// The window the dialog is modal to: the owner's, when Qt shows its windows
// through Windows (not under the offscreen platform).
HWND owner_window(QWidget* owner) {
    if (owner == nullptr || QGuiApplication::platformName() != QLatin1String("windows")) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(owner->window()->winId());
}

// The patterns of a filter as Qt writes it, "엑셀 파일 (*.xlsx)", as Windows
// takes them: "*.xlsx" (several separated by semicolons).
std::wstring patterns_of(const QString& filter) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\(([^)]*)\\)\\s*$")).match(filter);
    QString patterns = match.hasMatch() ? match.captured(1).simplified() : QStringLiteral("*");
    patterns.replace(QLatin1Char(' '), QLatin1Char(';'));
    return patterns.toStdWString();
}

// Shows the prepared dialog; the chosen file, or nothing when cancelled.
std::optional<QString> show(IFileDialog& dialog, QWidget* owner, const QString& title,
                            const QString& filter, FILEOPENDIALOGOPTIONS wanted) {
    const std::wstring title_text = title.toStdWString();
    const std::wstring type_name = filter.toStdWString();
    const std::wstring type_patterns = patterns_of(filter);
    const COMDLG_FILTERSPEC types[] = {{type_name.c_str(), type_patterns.c_str()}};
    check(dialog.SetTitle(title_text.c_str()), "IFileDialog::SetTitle");
    check(dialog.SetFileTypes(1, types), "IFileDialog::SetFileTypes");
    FILEOPENDIALOGOPTIONS options = 0;
    check(dialog.GetOptions(&options), "IFileDialog::GetOptions");
    check(dialog.SetOptions(options | wanted | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST),
          "IFileDialog::SetOptions");
    const HRESULT shown = dialog.Show(owner_window(owner));
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return std::nullopt;
    }
    check(shown, "IFileDialog::Show");
    IShellItem* chosen = nullptr;
    check(dialog.GetResult(&chosen), "IFileDialog::GetResult");
    const ComPtr<IShellItem> item(chosen);
    PWSTR name = nullptr;
    check(item->GetDisplayName(SIGDN_FILESYSPATH, &name), "IShellItem::GetDisplayName");
    const QString path = QDir::fromNativeSeparators(QString::fromWCharArray(name));
    CoTaskMemFree(name);
    return path;
}

}  // namespace

std::optional<QString> windows_save_path(QWidget* owner, const QString& title,
                                         const QString& suffix, const QString& suggested_name,
                                         const QString& filter) {
    const ComScope com;
    const ComPtr<IFileSaveDialog> dialog = create_dialog<IFileSaveDialog>(CLSID_FileSaveDialog);
    const std::wstring suffix_text = suffix.toStdWString();
    const std::wstring name_text = suggested_name.toStdWString();
    check(dialog->SetDefaultExtension(suffix_text.c_str()), "IFileDialog::SetDefaultExtension");
    check(dialog->SetFileName(name_text.c_str()), "IFileDialog::SetFileName");
    return show(*dialog, owner, title, filter, FOS_OVERWRITEPROMPT);
}

std::optional<QString> windows_open_path(QWidget* owner, const QString& title,
                                         const QString& filter) {
    const ComScope com;
    const ComPtr<IFileOpenDialog> dialog = create_dialog<IFileOpenDialog>(CLSID_FileOpenDialog);
    return show(*dialog, owner, title, filter, FOS_FILEMUSTEXIST);
}

}  // namespace hobong
