// The main window's pictures at the sizes its DPI asks for.
#include "forms/MainDinglet.h"
#include "resources/resource.h"
#include "ui/Dpi.h"

void TDinglet::LoadPictures()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    std::vector<ui::UniqueIcon> icons;
    auto load = [&](int id, int size) {
        icons.emplace_back(static_cast<HICON>(
            LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
        return icons.back().Get();
    };
    const int image = Scale(16);
    DeleteButton.SetImages(load(IDB_DELETE, image), load(IDB_DELETE_DISABLED, image));
    const int tray = ui::SystemMetricForDpi(SM_CXSMICON, Dpi());
    HICON still = load(IDI_TRAY_STILL, tray);
    std::vector<HICON> frames;
    for (int i = 0; i < 9; ++i)
        frames.push_back(load(IDI_TRAY_FRAME1 + i, tray));
    TrayIcon.SetPictures(still, std::move(frames));
    // The button and the icon show the new pictures: the old ones may go.
    icons_ = std::move(icons);
}
