// One-call reads and writes of a named value in the registry object's open key, with the
// caller's default for a value that is not there. None of them opens or closes keys, and no
// reader writes its default back. Errors of the registry object (wrong kind, unreadable,
// refused write) pass through as ui::ERegistryException.
#pragma once
#include <string>

#include "ui/system/Registry.h"

std::string ReadRegString(ui::TRegistry* reg, const std::string& name, const std::string& defaultValue);
bool ReadRegBool(ui::TRegistry* reg, const std::string& name, bool defaultValue);
int ReadRegInteger(ui::TRegistry* reg, const std::string& name, int defaultValue);
void WriteRegString(ui::TRegistry* reg, const std::string& name, const std::string& value);
