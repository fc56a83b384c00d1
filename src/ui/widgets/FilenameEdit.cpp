#include "ui/widgets/FilenameEdit.h"

#include "ui/system/SystemLibrary.h"

namespace ui {

std::function<bool(OPENFILENAMEA&)> TFilenameEdit::OpenDialog = [](OPENFILENAMEA& ofn) {
    static const auto open = SystemFunction<decltype(::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    return open && open(&ofn) != FALSE;
};

namespace {
// The table's rectangle holds the edit and, at its right end, a square browse button.
RECT EditPart(const RECT& rect)
{
    RECT edit = rect;
    edit.right -= rect.bottom - rect.top;
    return edit;
}

RECT ButtonPart(const RECT& rect) { return RECT{EditPart(rect).right, rect.top, rect.right, rect.bottom}; }
} // namespace

void TFilenameEdit::Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id)
{
    TEdit::Create(form, parent, EditPart(rect), caption, id);
    RECT button = ButtonPart(rect);
    button_.OnClick = [this] { Browse(); };
    button_.Create(form, parent, button, "...", 0x7000 + id);
    button_.SetEnabled(enabled_);
    button_.SetVisible(visible_);
}

void TFilenameEdit::DpiChanged(const RECT& rect)
{
    TEdit::DpiChanged(EditPart(rect));
    button_.DpiChanged(ButtonPart(rect));
}

void TFilenameEdit::SetEnabled(bool enabled)
{
    TEdit::SetEnabled(enabled);
    button_.SetEnabled(enabled);
}

void TFilenameEdit::SetVisible(bool visible)
{
    TEdit::SetVisible(visible);
    button_.SetVisible(visible);
}

std::string TFilenameEdit::FileName() const
{
    std::string s = Text();
    if (!s.empty() && s.front() == '"') {
        size_t close = s.find('"', 1);
        return s.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return s;
}

void TFilenameEdit::SetFileName(const std::string& name)
{
    bool quote = name.find(' ') != std::string::npos && (name.empty() || name.front() != '"');
    SetText(quote ? "\"" + name + "\"" : name);
}

bool TFilenameEdit::Browse()
{
    std::string filter = Filter;
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    filter.append(2, '\0');

    std::string current = FileName();
    std::string file(32768, '\0');
    std::string dir;
    size_t slash = current.find_last_of("\\/");
    if (slash != std::string::npos) {
        dir = current.substr(0, slash);
        current = current.substr(slash + 1);
    }
    current.copy(file.data(), file.size() - 1);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = form_ ? form_->Handle() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = DialogTitle.empty() ? nullptr : DialogTitle.c_str();
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (HideReadOnly)
        ofn.Flags |= OFN_HIDEREADONLY;
    if (MustExist)
        ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!OpenDialog || !OpenDialog(ofn))
        return false;
    FilterIndex = static_cast<int>(ofn.nFilterIndex);
    SetFileName(ofn.lpstrFile);
    // A file chosen in the dialog is the user's change.
    if (OnChange)
        OnChange();
    return true;
}

} // namespace ui
