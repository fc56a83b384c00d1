// The page control and its sheets.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/Control.h"
#include "ui/system/Handles.h"

namespace ui {

class TTabSheet;

// Tabs on the left edge, several rows allowed, highlighted under the mouse. Its sheets are the
// windows that hold the pages' controls, placed over the tabs' page area as their siblings. The pages live in the window, so choosing and
// reading the active page needs it (Control.h). A sheet made when first needed has its tab from
// the start and its window from the first time it is shown.
class TPageControl : public TControl {
public:
    std::function<void()> OnChange;
    const std::vector<TTabSheet*>& Sheets() const { return sheets_; }
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* sheet);
    bool Notify(NMHDR& header, LRESULT& result) override;
    void AddSheet(TTabSheet* sheet);
    // The form calls this when it is shown: the visible sheet is shown with it.
    void FormShown();
    // The tabs' font and padding for the new DPI, and every made sheet over the new page area.
    void DpiChanged(const RECT& rect) override;

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override;
    void Created() override;

private:
    RECT PageRect() const;   // in the coordinates of the page control's parent
    void PlaceSheet(TTabSheet* sheet);
    void ShowOnly(int index);
    void SetTabsFont();
    std::vector<TTabSheet*> sheets_;
    UniqueGdi verticalFont_;
};

class TTabSheet : public TWinContainer {
public:
    // Runs each time the sheet becomes visible.
    std::function<void()> OnShow;
    void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id) override;
    void Reserve(Form& form, HWND parent, const std::string& caption, int id) override;
    TPageControl* PageControl() const { return pageControl_; }
    // Its page control places it; the table gives it no place of its own.
    void DpiChanged(const RECT&) override {}

private:
    TPageControl* pageControl_ = nullptr;
};

} // namespace ui
