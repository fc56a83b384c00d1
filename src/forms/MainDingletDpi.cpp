// The main window's pictures at the sizes its DPI asks for.
#include "forms/MainDinglet.h"
#include "resources/resource.h"
#include "ui/Dpi.h"

namespace {
// Loads into `icons` and hands back the picture, still owned there.
HICON LoadPicture(std::vector<ui::UniqueIcon>& icons, int id, int size)
{
    icons.emplace_back(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    return icons.back().Get();
}
} // namespace

void TDinglet::LoadDeletePictures()
{
    std::vector<ui::UniqueIcon> icons;
    const int image = Scale(16);
    DeleteButton.SetImages(LoadPicture(icons, IDB_DELETE, image), LoadPicture(icons, IDB_DELETE_DISABLED, image));
    // The button shows the new pictures: the old ones may go.
    deleteIcons_ = std::move(icons);
}

void TDinglet::LoadTrayPictures()
{
    std::vector<ui::UniqueIcon> icons;
    const int tray = ui::SystemMetricForDpi(SM_CXSMICON, Dpi());
    HICON still = LoadPicture(icons, IDI_TRAY_STILL, tray);
    std::vector<HICON> frames;
    for (int i = 0; i < 9; ++i)
        frames.push_back(LoadPicture(icons, IDI_TRAY_FRAME1 + i, tray));
    TrayIcon.SetPictures(still, std::move(frames));
    trayIcons_ = std::move(icons);
}

void TDinglet::ReloadPictures()
{
    if (!deleteIcons_.empty())
        LoadDeletePictures();
    if (!trayIcons_.empty())
        LoadTrayPictures();
}
