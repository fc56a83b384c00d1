// Every control of the window layer, for the forms that place them: the plain ones share
// StdControls.h; each control with machinery of its own has its own file.
#pragma once
#include "ui/CheckListBox.h"
#include "ui/FilenameEdit.h"
#include "ui/PageControl.h"
#include "ui/SpeedButton.h"
#include "ui/StdControls.h"
#include "ui/UpDown.h"
