#include "components/RegistryHelpers.h"

std::string ReadRegString(ui::TRegistry* reg, const std::string& name, const std::string& defaultValue)
{
    if (!reg || !reg->ValueExists(name))
        return defaultValue;
    return reg->ReadString(name);
}

bool ReadRegBool(ui::TRegistry* reg, const std::string& name, bool defaultValue)
{
    if (!reg || !reg->ValueExists(name))
        return defaultValue;
    return reg->ReadBool(name);
}

int ReadRegInteger(ui::TRegistry* reg, const std::string& name, int defaultValue)
{
    if (!reg || !reg->ValueExists(name))
        return defaultValue;
    return reg->ReadInteger(name);
}

void WriteRegString(ui::TRegistry* reg, const std::string& name, const std::string& value)
{
    if (reg)
        reg->WriteString(name, value);
}
