// An edit for a file name with a browse button.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

#include "ui/widgets/StdControls.h"

namespace ui {

// The browse button beside the edit opens the standard Open dialog.
class TFilenameEdit : public TEdit {
public:
    std::string DefaultExt;
    std::string Filter = "All files (*.*)|*.*";   // pairs of description|pattern
    int FilterIndex = 1;
    std::string DialogTitle;
    bool HideReadOnly = true;
    bool MustExist = false;   // an existing file in an existing folder

    // The file name: the text without the double quotes that surround a name with a space.
    std::string FileName() const;
    // Raises nothing, as SetText.
    void SetFileName(const std::string& name);
    // Opens the dialog; a chosen file replaces the text and raises OnChange, as typing it would.
    // True when a file was chosen.
    bool Browse();
    // The dialog itself; tests put their own here.
    static std::function<bool(OPENFILENAMEA&)> OpenDialog;

    void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void DpiChanged(const RECT& rect) override;
    HWND ButtonHandle() const { return button_.Handle(); }

private:
    class BrowseButton : public TButton {
    protected:
        DWORD WindowStyle() const override { return BS_PUSHBUTTON; }
    };
    BrowseButton button_;
};

} // namespace ui
