#include "components/ExeVersion.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "engine/VersionText.h"
#include "ui/framework/Application.h"
#include "ui/system/Text.h"

TExeVersion::TExeVersion(ui::TComponent* owner) : ui::TComponent(owner), FileName(ui::TApplication::ExeName()) {}

TExeVersion::~TExeVersion() = default;

int GetFileVersionField(const char* fileName, const char* fieldName, char* buffer, int bufferSize)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName, &ignored);
    if (size == 0)
        return 0;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(fileName, 0, size, block.data()))
        return 0;

    void* translation = nullptr;
    UINT translationLength = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &translationLength) ||
        translationLength < 2 * sizeof(WORD))
        return 0;
    const WORD* pair = static_cast<const WORD*>(translation);
    const unsigned long langCodePage = static_cast<unsigned long>(pair[0]) * 65536UL + pair[1];

    // wsprintfA's output is limited to 1024 characters; a field name longer than fits is no field.
    char query[1100];
    if (std::strlen(fieldName) > 1000)
        return 0;
    wsprintfA(query, "\\StringFileInfo\\%08lx\\%s", langCodePage, fieldName);

    void* value = nullptr;
    UINT valueLength = 0;
    if (!VerQueryValueA(block.data(), query, &value, &valueLength) || !value)
        return 0;
    // The reported length need not include a NUL; never read past it.
    const char* text = static_cast<const char*>(value);
    const int length = static_cast<int>(strnlen(text, valueLength));

    if (buffer && bufferSize > 0) {
        // A field cut to the buffer ends where a character ends.
        const int copied = static_cast<int>(
            ui::CutToField(std::string_view(text, static_cast<std::size_t>(length)), static_cast<std::size_t>(bufferSize - 1))
                .size());
        std::memcpy(buffer, text, static_cast<std::size_t>(copied));
        buffer[copied] = '\0';
        buffer[bufferSize - 1] = '\0';
    }
    return length;
}

std::string TExeVersion::ReadField(const char* field) const
{
    char buffer[MaxFieldLength + 1] = {};
    GetFileVersionField(FileName.c_str(), field, buffer, sizeof(buffer));
    return engine::TrimControlAndBlank(buffer);
}

std::string TExeVersion::GetCompanyName() const { return ReadField("CompanyName"); }
std::string TExeVersion::GetFileDescription() const { return ReadField("FileDescription"); }
std::string TExeVersion::GetFileVersion() const { return ReadField("FileVersion"); }
std::string TExeVersion::GetInternalName() const { return ReadField("InternalName"); }
std::string TExeVersion::GetLegalCopyright() const { return ReadField("LegalCopyright"); }
std::string TExeVersion::GetLegalTrademarks() const { return ReadField("LegalTrademarks"); }
std::string TExeVersion::GetOriginalFilename() const { return ReadField("OriginalFilename"); }
std::string TExeVersion::GetProductName() const { return ReadField("ProductName"); }
std::string TExeVersion::GetProductVersion() const { return ReadField("ProductVersion"); }
std::string TExeVersion::GetComments() const { return ReadField("Comments"); }

std::string TExeVersion::GetMajorVersion() const { return engine::VersionMajor(GetFileVersion()); }
std::string TExeVersion::GetMinorVersion() const { return engine::VersionToken(GetFileVersion(), 1); }
std::string TExeVersion::GetRelease() const { return engine::VersionToken(GetFileVersion(), 2); }
std::string TExeVersion::GetBuild() const { return engine::VersionToken(GetFileVersion(), 3); }
