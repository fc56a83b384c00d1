// The main window's pictures at the sizes its DPI asks for, and the notification area's at the
// taskbar's.
#include "forms/MainDinglet.h"
#include "resources/resource.h"
#include "ui/system/Dpi.h"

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
    Advanced.DeleteButton.SetImages(LoadPicture(icons, IDB_DELETE, image), LoadPicture(icons, IDB_DELETE_DISABLED, image));
    // The button shows the new pictures: the old ones may go.
    deleteIcons_ = std::move(icons);
}

ui::TTrayPictures TDinglet::LoadTrayPictures(std::vector<ui::UniqueIcon>& icons)
{
    // The shell draws the notification area at the system's DPI, the scale of the monitor the
    // taskbar was on when the user logged on, whichever monitor the main window is on.
    const int tray = ui::SystemMetricForDpi(SM_CXSMICON, ui::SystemDpi());
    ui::TTrayPictures pictures;
    pictures.Still = LoadPicture(icons, IDI_TRAY_STILL, tray);
    for (int i = 0; i < 9; ++i)
        pictures.Frames.push_back(LoadPicture(icons, IDI_TRAY_FRAME1 + i, tray));
    pictures.Paused = LoadPicture(icons, IDI_TRAY_PAUSED, tray);
    return pictures;
}

void TDinglet::ReloadPictures()
{
    if (!deleteIcons_.empty())
        LoadDeletePictures();
}
