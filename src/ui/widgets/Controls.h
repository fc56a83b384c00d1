// Every control of the window layer, for the forms that place them: the plain ones share
// StdControls.h; each control with machinery of its own has its own file.
#pragma once
#include "ui/widgets/CheckListBox.h"
#include "ui/widgets/FilenameEdit.h"
#include "ui/widgets/HotKey.h"
#include "ui/widgets/PageControl.h"
#include "ui/widgets/SpeedButton.h"
#include "ui/widgets/StdControls.h"
#include "ui/widgets/UpDown.h"
