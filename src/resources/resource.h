// Resource identifiers, shared by the .rc scripts and the code.
#pragma once

// Program icon and version: 1-99
#define IDI_MAINICON 1

// Notification-area pictures: the still clock face, then the nine animation frames.
#define IDI_TRAY_STILL 200
#define IDI_TRAY_FRAME1 201 // ... IDI_TRAY_FRAME1 + 8
// The still clock face with a pause mark, while a countdown is paused.
#define IDI_TRAY_PAUSED 210

// Window-layer images (Delete button: normal and disabled)
#define IDB_DELETE 300
#define IDB_DELETE_DISABLED 301
